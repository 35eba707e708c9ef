#pragma once

#include "features/admin/commerce/delivery_service_management_state.h"
#include "features/admin/commerce/rider_administration.h"

#include "features/admin/framework/presentation/base_management_page.h"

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
    QList<api::Deliveryer> dataList() const override { return m_state.rows(); }
    bool isLoading() const override { return m_state.isLoading(); }
    QList<AdminCell> buildDataRowCells(const api::Deliveryer &rider) override;
    QWidget *buildCard(const api::Deliveryer &rider, QWidget *parent) override;
    QWidget *buildActionButtons(const api::Deliveryer &rider, QWidget *parent) override;
    QCoro::Task<> onRefresh() override;

    static QString riderStatus(const api::Deliveryer &rider)
    {
        return DeliveryServiceManagementState::riderStatus(rider);
    }
    static std::optional<bool> enabledFromStatus(const QString &status)
    {
        return DeliveryServiceManagementState::enabledFromStatus(status);
    }
    static std::optional<bool> isDeliveringFromStatus(const QString &status)
    {
        return DeliveryServiceManagementState::isDeliveringFromStatus(status);
    }
    static QString locationText(const api::Deliveryer &rider)
    {
        return DeliveryServiceManagementState::locationText(rider);
    }
    static QString areasText(const api::Deliveryer &rider) { return DeliveryServiceManagementState::areasText(rider); }

    api::DeliveryerSearchParam searchParam() const { return m_state.searchParam(); }
    const QList<api::Deliveryer> &riders() const { return m_state.rows(); }
    DeliveryServiceManagementState &state() { return m_state; }
    void onSearch();
    void onClear();
    void setDateRange(const QDateTime &start, const QDateTime &end);

    void openRiderForm(const api::Deliveryer &rider);
    void setRiderEnabled(const api::Deliveryer &rider, bool enabled);
    void revokeRider(const api::Deliveryer &rider);

private:
    void snack(const QString &message, core::ToastKind kind);

    DeliveryServiceManagementState m_state;
};

} // namespace porlu::features::admin
