#pragma once

#include "features/admin/commerce/rider_administration.h"

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/utils/admin_list_load.h"

#include "porlu/api/model/deliveryer.h"
#include "porlu/api/model/deliveryer_search_param.h"

#include <QDateTime>
#include <QPointer>

#include <memory>
#include <optional>

namespace porlu::features::admin {

class DeliveryManagementPage : public BaseManagementPage<api::Deliveryer>
{
    Q_OBJECT

public:
    DeliveryManagementPage(AdminDeliveryServices services, QWidget *parent = nullptr,
                           std::shared_ptr<AdminPageState> state = nullptr);
    ~DeliveryManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::Deliveryer> dataList() const override;
    bool isLoading() const override { return m_loading; }
    QList<AdminCell> buildDataRowCells(const api::Deliveryer &rider) override;
    QWidget *buildCard(const api::Deliveryer &rider, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Deliveryer &rider, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    // The status word of the filter to the search's two flags.
    static std::optional<bool> enabledFromStatus(const QString &status);
    static std::optional<bool> isDeliveringFromStatus(const QString &status);
    // Areas typed at commas of both widths and line breaks: trimmed, empty pieces and repeats dropped.
    static QStringList parseDeliveryAreas(const QString &text);
    static QString formatLocation(const api::Deliveryer &rider);
    static QString formatRiderDate(const api::WireDateTime &value);
    static QString statusWord(bool enabled);
    // The areas offered by the area filter; the first matches every rider.
    static QStringList serviceAreas();

    api::DeliveryerSearchParam searchParam() const;
    const QList<api::Deliveryer> &riders() const { return m_riders; }
    const std::optional<QString> &errorText() const { return m_error; }
    void onSearch();
    void onClear();
    void setServiceArea(const QString &area);
    void setUpdateRange(const QDateTime &start, const QDateTime &end);
    void setWorkingStatus(const QString &status);

    void openRiderForm(const api::Deliveryer &rider);
    void setRiderEnabled(const api::Deliveryer &rider, bool enabled);
    void revokeRider(const api::Deliveryer &rider);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> fetchDeliveryData(bool showLoading = true);
    void launchFetch(bool showLoading, const QString &context);
    void showErrorView();
    bool passesClientFilters(const api::Deliveryer &rider) const;

    AdminDeliveryServices m_services;
    AdminListLoad m_load;
    QList<api::Deliveryer> m_riders;
    bool m_loading = true;
    std::optional<QString> m_error;
    QString m_serviceArea;
    std::optional<QDateTime> m_startTime;
    std::optional<QDateTime> m_endTime;
    QPointer<QWidget> m_errorView;
    RiderActions m_riderActions;
};

} // namespace porlu::features::admin
