/*
 * Declares an admin page that shows disputes as table rows or cards, with filters, statistics and
 * dialogs for viewing and judging a single dispute. The rows and the statistics have separate
 * coroutines and separate fields, so either can be present without the other. The filter setters
 * and searchParam() share the optional filter fields, where an empty optional stands for no value
 * chosen.
 */
#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/base_management_page.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/dispute.h"
#include "porlu/api/model/dispute_search_param.h"
#include "porlu/api/model/dispute_statistics_dto.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>

namespace porlu::api {
class AdminDisputesApi;
}

namespace porlu::features::admin {

// Holds a reference, not ownership: the API object must outlive each page built from this struct.
struct AdminDisputesServices {
    api::AdminDisputesApi &disputes;
};

class DisputeManagementPage : public BaseManagementPage<api::Dispute>
{
    Q_OBJECT

public:
    DisputeManagementPage(AdminDisputesServices services, QWidget *parent = nullptr,
                          std::shared_ptr<AdminPageState> state = nullptr);
    ~DisputeManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::Dispute> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::Dispute &dispute) override;
    QWidget *buildCard(const api::Dispute &dispute, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Dispute &dispute, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    const QList<api::Dispute> &disputes() const { return m_disputes; }
    const std::optional<api::DisputeStatisticsDTO> &statistics() const { return m_statistics; }
    bool isStatisticsLoading() const { return m_statisticsLoading; }
    api::DisputeSearchParam searchParam() const;
    void onSearch();
    void onClear();
    // Takes the search parameter's own status enum, a different type from the DisputeStatusEnum
    // that statusText() reads.
    void setStatus(std::optional<api::DisputeSearchParamStatusEnum> status);
    void setBuyerText(const QString &text);
    void setDateRange(const QDateTime &start, const QDateTime &end);
    // The figure of a status card ("PENDING", "COMPLETED", "REJECTED") or the total ("").
    qint64 statusCount(const QString &status) const;
    QString resolutionRate() const;
    static QString statusText(const std::optional<api::DisputeStatusEnum> &status);
    void showDisputeDetails(const api::Dispute &dispute);
    void handleJudgeDispute(const api::Dispute &dispute);
    // Null when no dialog exists: the QPointer behind it clears itself once the dialog is
    // destroyed.
    QDialog *openDialog() const { return m_dialog; }

protected:
    void firstLoad() override;

private:
    QCoro::Task<> loadData();
    QCoro::Task<> loadStatistics();
    // The dispute is taken by value so the coroutine frame owns its copy; a reference could dangle
    // after the first suspension.
    QCoro::Task<> runDetails(api::Dispute dispute);
    QCoro::Task<> runJudge(api::Dispute dispute);
    void refreshCards();

    AdminDisputesServices m_services;
    AdminListLoad m_load;
    QList<api::Dispute> m_disputes;
    std::optional<api::DisputeStatisticsDTO> m_statistics;
    bool m_statisticsLoading = false;
    std::optional<api::DisputeSearchParamStatusEnum> m_status;
    std::optional<qint64> m_buyerId;
    std::optional<qint64> m_sellerId;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    // Guarded pointers, because a card can be deleted through its parent widget; check an entry
    // for null before using it.
    QList<QPointer<QWidget>> m_cards;
    QPointer<QDialog> m_dialog;
    // Members are destroyed in reverse order, so both scopes go before the data fields declared
    // above them.
    core::CoroutineScope m_statisticsScope;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
