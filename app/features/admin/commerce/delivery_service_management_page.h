#pragma once

#include "features/admin/commerce/rider_administration.h"

#include "features/admin/framework/presentation/base_management_page.h"
#include "features/admin/framework/utils/admin_list_load.h"

#include "core/ui_kit/app_toast.h"

#include "porlu/api/model/deliveryer.h"
#include "porlu/api/model/deliveryer_search_param.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace porlu::features::admin {

// The riders again, as the errand service sees them: its own statuses, columns and card.
class DeliveryServiceManagementPage : public BaseManagementPage<api::Deliveryer>
{
    Q_OBJECT

public:
    DeliveryServiceManagementPage(AdminDeliveryServices services, QWidget *parent = nullptr,
                                  std::shared_ptr<AdminPageState> state = nullptr);
    ~DeliveryServiceManagementPage() override;

    QString pageTitle() const override;
    QList<QWidget *> statisticsCards(QWidget *parent) override;
    QList<QWidget *> queryFormBar(QWidget *parent) override;
    QStringList statusList() const override;
    QList<AdminDataTableColumn> columns() override;
    QList<api::Deliveryer> dataList() const override { return m_riders; }
    bool isLoading() const override { return m_loading; }
    QList<AdminCell> buildDataRowCells(const api::Deliveryer &rider) override;
    QWidget *buildCard(const api::Deliveryer &rider, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Deliveryer &rider, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    // "已停用", "配送中" or "待命".
    static QString riderStatus(const api::Deliveryer &rider);
    static std::optional<bool> enabledFromStatus(const QString &status);
    static std::optional<bool> isDeliveringFromStatus(const QString &status);
    // The card's location and areas, "Unknown" when missing.
    static QString locationText(const api::Deliveryer &rider);
    static QString areasText(const api::Deliveryer &rider);

    api::DeliveryerSearchParam searchParam() const;
    const QList<api::Deliveryer> &riders() const { return m_riders; }
    void onSearch();
    void onClear();
    void setDateRange(const QDateTime &start, const QDateTime &end);

    void openRiderForm(const api::Deliveryer &rider);
    void setRiderEnabled(const api::Deliveryer &rider, bool enabled);
    void revokeRider(const api::Deliveryer &rider);

private:
    QCoro::Task<> loadData();
    void reload();
    void snack(const QString &message, core::ToastKind kind);

    AdminDeliveryServices m_services;
    AdminListLoad m_load;
    QList<api::Deliveryer> m_riders;
    bool m_loading = true;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    RiderActions m_riderActions;
};

} // namespace porlu::features::admin
