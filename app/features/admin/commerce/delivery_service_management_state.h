#pragma once

#include "features/admin/commerce/rider_administration.h"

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
class DeliveryServiceManagementState : public RiderListState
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
    // The search the status filter and the range ask for.
    api::DeliveryerSearchParam searchParam() const;
    // Asks for the current page with the loading flag set; only the newest load applies its answer. A failure
    // keeps the rows.
    QCoro::Task<> load();
    void reload();
    // Back to the first page, then loads.
    void search();

private:
    ErrandQueryForm m_form;
};

} // namespace porlu::features::admin
