#pragma once

#include "core/services/location_service.h"

#include "porlu/api/model/delivery_detail.h"
#include "porlu/api/model/order_query_result.h"
#include "porlu/api/model/update_delivery_order_param.h"

#include <QColor>
#include <QString>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::core {
struct AppColorScheme;
}

namespace porlu::features::rider {

using DeliveryStatus = std::optional<api::DeliveryDetailStatusEnum>;
using DeliveryReportType = api::UpdateDeliveryOrderParamReportTypeEnum;

// What a delivery task asks of the rider in one status; built only by getDeliveryTaskUiCopy.
struct DeliveryTaskUiCopy {
    QString taskTitle;
    QString nextStepText;
    QString proofRequirement;
    QString exceptionRecovery;
    QString primaryActionLabel;
    bool canReportProgress = false; // picking up or delivering: the rider reports what comes next
};

// The texts and colour of a delivery status; a status outside the vocabulary, or none, takes the last row.
QString getDeliveryStatusText(const l10n::AppLocalizations &l, DeliveryStatus status);
QColor getDeliveryStatusColor(const core::AppColorScheme &scheme, DeliveryStatus status);
// A report reads like the status it leads to.
QString getReportTypeText(const l10n::AppLocalizations &l, std::optional<DeliveryReportType> type);
QString getDeliveryTaskTitle(const l10n::AppLocalizations &l, DeliveryStatus status);
QString getDeliveryNextStepText(const l10n::AppLocalizations &l, DeliveryStatus status);
DeliveryTaskUiCopy getDeliveryTaskUiCopy(const l10n::AppLocalizations &l, DeliveryStatus status);

// The one report a status offers: under way after pickup, delivered after that; none otherwise.
std::optional<DeliveryReportType> offeredReportType(DeliveryStatus status);

// ---- what the server's action states make of the task card ----

// The first available UPDATE_DELIVERY_ORDER action; none without a result or such an entry.
std::optional<api::OrderActionState> deliveryUpdateAction(const std::optional<api::OrderQueryResult> &result);
// Without server actions the status decides; with them, exactly the update action does.
bool canUpdateStatus(const std::optional<api::OrderQueryResult> &result, const DeliveryTaskUiCopy &copy);
// The first three blocked actions, one line each; none when there are none.
std::optional<QString> blockedActionText(const std::optional<api::OrderQueryResult> &result);
std::optional<QString> backendNextStepMessage(const std::optional<api::OrderQueryResult> &result);
// The copy's proof text, followed by the labels of the fields the server requires when it names any.
QString proofRequirementText(const l10n::AppLocalizations &l, const QString &copyText,
                             const std::optional<api::OrderActionState> &updateAction);
QString requiredFieldLabel(const l10n::AppLocalizations &l, const QString &fieldName);

// ---- positions ----

// Hong Kong Central: where the page stands when no position can be had.
inline constexpr core::GeoPosition kDefaultDeliveryPosition{22.3193, 114.1694};
bool isDefaultDeliveryPosition(const core::GeoPosition &position);
// Where the rider's position came from, as the location dialog says it.
QString getLocationSource(const l10n::AppLocalizations &l, const std::optional<core::GeoPosition> &position);
// "latitude, longitude" of a pair of coordinates; none when either is missing.
std::optional<QString> latLngString(std::optional<double> latitude, std::optional<double> longitude);

// The history's address: trimmed; "Address not provided" for none, blanks or "N/A".
QString displayHistoryAddress(const l10n::AppLocalizations &l, const std::optional<QString> &address);

} // namespace porlu::features::rider
