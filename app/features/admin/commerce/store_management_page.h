#pragma once

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/utils/admin_list_load.h"
#include "features/admin/framework/utils/timed_stat_cache.h"

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/admin_store_search_param.h"
#include "porlu/api/model/store_response_dto.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace porlu::api {
class AdminStoresApi;
} // namespace porlu::api

namespace porlu::features::admin {

struct AdminStoresServices {
    api::AdminStoresApi &stores;
};

class StoreManagementPage : public BaseManagementPage<api::StoreResponseDTO>
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    StoreManagementPage(AdminStoresServices services, QWidget *parent = nullptr,
                        std::shared_ptr<AdminPageState> state = nullptr, Clock clock = {});
    ~StoreManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::StoreResponseDTO> dataList() const override;
    QList<AdminCell> buildDataRowCells(const api::StoreResponseDTO &store) override;
    QWidget *buildCard(const api::StoreResponseDTO &store, QWidget *parent) override;
    QWidget *buildActionButtons(const api::StoreResponseDTO &store, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    // The body of the next search, from the filters the bar shows.
    api::AdminStoreSearchParam searchParam() const;
    const QList<api::StoreResponseDTO> &stores() const { return m_stores; }
    void onSearch();
    void onClear();
    void setDateRange(const QDateTime &start, const QDateTime &end);
    void setStatus(std::optional<bool> active);

    // The figures of the three cards: all loaded stores, the enabled and the disabled ones.
    qint64 totalStores();
    qint64 enabledStores();
    qint64 disabledStores();

    // "Active", "Disabled" or "-" for a store without a status.
    static QString statusText(const std::optional<bool> &active);
    // The label of a status in the filter, the status choice and the form.
    static QString statusLabel(bool active);
    static QString ratingText(const std::optional<double> &rating);
    // The form's owner and e-mail rules: the message, or none when the text passes.
    static std::optional<QString> ownerIdError(const QString &text);
    static std::optional<QString> emailError(const QString &text);

    void showStoreDetails(const api::StoreResponseDTO &store);
    void changeStatus(const api::StoreResponseDTO &store);
    void deleteStore(const api::StoreResponseDTO &store);
    // No store: the create form.
    void openStoreForm(const std::optional<api::StoreResponseDTO> &store);
    QDialog *openDialog() const { return m_dialog; }

private:
    QCoro::Task<> loadData();
    QCoro::Task<> runStatusChange(api::StoreResponseDTO store);
    QCoro::Task<> runDelete(api::StoreResponseDTO store);
    QCoro::Task<> runForm(std::optional<api::StoreResponseDTO> store);
    void computeStats();
    QWidget *statusCell(const api::StoreResponseDTO &store, const QString &prefix, QWidget *parent);

    AdminStoresServices m_services;
    Clock m_clock;
    AdminListLoad m_load;
    QList<api::StoreResponseDTO> m_stores;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    std::optional<bool> m_status;
    TimedStatCache m_stats;
    QPointer<QDialog> m_dialog;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
