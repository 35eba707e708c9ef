#pragma once

#include "features/admin/commerce/rider_administration.h"

#include "features/admin/framework/utils/admin_list_load.h"

#include "core/ui_kit/app_toast.h"

#include "porlu/api/model/deliveryer.h"
#include "porlu/api/model/deliveryer_search_param.h"

#include <QCoroTask>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace porlu::api {
class AdminDeliveryApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminPageState;

// The query form's creation range; the status filter is the page state's.
struct ErrandQueryForm {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
};

// What the errand service page knows and does apart from its widgets: the query form, the server page of
// riders, the loading flag, the load error in words, and a rider's status change, revocation and edit (told
// through notified()).
class DeliveryServiceManagementState : public QObject
{
    Q_OBJECT

public:
    // `dialogContext` is where the revocation's confirmation and the edit form open.
    DeliveryServiceManagementState(api::AdminDeliveryApi &delivery, std::shared_ptr<AdminPageState> pageState,
                                   QWidget *dialogContext = nullptr, QObject *parent = nullptr);
    ~DeliveryServiceManagementState() override;

    // The statuses of the filter, the first matching every rider.
    static QStringList statusList();
    // "已停用", "配送中" or "待命".
    static QString riderStatus(const api::Deliveryer &rider);
    static std::optional<bool> enabledFromStatus(const QString &status);
    static std::optional<bool> isDeliveringFromStatus(const QString &status);
    // The card's location and areas, "Unknown" when missing.
    static QString locationText(const api::Deliveryer &rider);
    static QString areasText(const api::Deliveryer &rider);

    ErrandQueryForm &form() { return m_form; }
    const ErrandQueryForm &form() const { return m_form; }
    // The range and the status filter back to all.
    void clearForm();
    const QList<api::Deliveryer> &rows() const { return m_rows; }
    bool isLoading() const { return m_loading; }
    // Why the last load failed, in words; none after a load that succeeded.
    const std::optional<QString> &loadError() const { return m_loadError; }
    AdminListLoad &listLoad() { return m_load; }

    // The search the status filter and the range ask for.
    api::DeliveryerSearchParam searchParam() const;
    // Asks for the current page with the loading flag set; only the newest load applies its answer. A failure
    // keeps the rows.
    QCoro::Task<> load();
    void reload();
    // Back to the first page, then loads.
    void search();

    // Each is told through notified() and reloads the riders once done.
    void setRiderEnabled(const api::Deliveryer &rider, bool enabled);
    void revokeRider(const api::Deliveryer &rider);
    void editRider(const api::Deliveryer &rider);

Q_SIGNALS:
    // A load began: the loading flag is set.
    void loadStarted();
    void rowsLoaded();
    // A load failed; loadError() says why.
    void loadFailed();
    // How an action ended, in words.
    void notified(const QString &message, core::ToastKind kind);

private:
    api::AdminDeliveryApi &m_delivery;
    std::shared_ptr<AdminPageState> m_pageState;
    AdminListLoad m_load;
    QList<api::Deliveryer> m_rows;
    ErrandQueryForm m_form;
    bool m_loading = true;
    std::optional<QString> m_loadError;
    RiderActions m_riderActions;
};

} // namespace porlu::features::admin
