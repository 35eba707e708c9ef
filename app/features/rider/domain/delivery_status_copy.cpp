/*
 * Turns a delivery's status and the server's order query result into what the rider reads and may
 * do. Status texts, colours and task copy come from switches over one normalised value, so a
 * missing status takes the same default branch as an unknown one. Whether progress can be reported
 * is decided first by the server's list of available actions, and by the local copy only when that
 * list is missing or empty. The remaining functions word blocked actions, required fields,
 * positions and addresses, with a fallback for absent or blank input.
 */
#include "features/rider/domain/delivery_status_copy.h"

#include "app_localizations.h"
#include "core/theme/app_theme.h"

#include <QStringList>

namespace porlu::features::rider {

using Status = api::DeliveryDetailStatusEnum;

namespace {

// The status's own value; every value outside the five, and none, reads as the vocabulary's unknown value.
Status::Value deliveryStatusValueOf(DeliveryStatus status)
{
    // Lets the switches below work on a plain value without checking for an empty optional each
    // time.
    return status ? status->value() : Status::unknown_default_open_api;
}

// Fixed notation, so the map's parser (no exponents) reads it back; trailing zeros dropped.
QString riderCoordinateText(double value)
{
    // Seven decimals are always written, so the loop stops at the decimal point at the latest and
    // can't eat zeros of the whole part: 120 becomes "120.0000000", then "120.", then "120". The
    // point must therefore be removed after the zeros. 22.28 ends as "22.28".
    QString text = QString::number(value, 'f', 7);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

// An invalid QColor means the scheme leaves that role unset, and the fallback takes its place.
QColor riderColourOr(const QColor &colour, const QColor &fallback)
{
    return colour.isValid() ? colour : fallback;
}

} // namespace

// Uses the same catalogue entries as getReportTypeText, so a status and the report leading to it
// read alike; change them together.
QString getDeliveryStatusText(const l10n::AppLocalizations &l, DeliveryStatus status)
{
    switch (deliveryStatusValueOf(status)) {
    case Status::PENDING: return l.pendingStatus();
    case Status::PICKING_UP: return l.deliveryStatusPickingUp();
    case Status::DELIVERING: return l.deliveringStatus();
    case Status::DELIVERED: return l.completedOrdersCount();
    case Status::CANCELLED: return l.deliveryStatusCancelled();
    default: return l.statusPendingConfirmation();
    }
}

// The three stages from picking up to delivered share one colour, so colour alone doesn't tell
// them apart.
QColor getDeliveryStatusColor(const core::AppColorScheme &scheme, DeliveryStatus status)
{
    switch (deliveryStatusValueOf(status)) {
    case Status::PENDING: return riderColourOr(scheme.tertiary, scheme.secondary);
    case Status::PICKING_UP:
    case Status::DELIVERING:
    case Status::DELIVERED: return scheme.primary;
    case Status::CANCELLED: return scheme.error;
    default: return riderColourOr(scheme.onSurfaceVariant, scheme.onSurface);
    }
}

// Report types are a separate enum from the statuses, hence a switch of its own with the same
// treatment of none as unknown.
QString getReportTypeText(const l10n::AppLocalizations &l, std::optional<DeliveryReportType> type)
{
    switch (type ? type->value() : DeliveryReportType::unknown_default_open_api) {
    case DeliveryReportType::PICKING_UP: return l.deliveryStatusPickingUp();
    case DeliveryReportType::DELIVERING: return l.deliveringStatus();
    case DeliveryReportType::DELIVERED: return l.completedOrdersCount();
    case DeliveryReportType::CANCELLED: return l.deliveryStatusCancelled();
    default: return l.statusPendingConfirmation();
    }
}

QString getDeliveryTaskTitle(const l10n::AppLocalizations &l, DeliveryStatus status)
{
    switch (deliveryStatusValueOf(status)) {
    case Status::PENDING: return l.deliveryTaskPendingTitle();
    case Status::PICKING_UP: return l.deliveryTaskPickingUpTitle();
    case Status::DELIVERING: return l.deliveryTaskDeliveringTitle();
    case Status::DELIVERED: return l.deliveryTaskDeliveredTitle();
    case Status::CANCELLED: return l.deliveryTaskCancelledTitle();
    default: return l.deliveryTaskTrackingTitle();
    }
}

QString getDeliveryNextStepText(const l10n::AppLocalizations &l, DeliveryStatus status)
{
    switch (deliveryStatusValueOf(status)) {
    case Status::PENDING: return l.deliveryTaskPendingNextStep();
    case Status::PICKING_UP: return l.deliveryTaskPickingUpNextStep();
    case Status::DELIVERING: return l.deliveryTaskDeliveringNextStep();
    case Status::DELIVERED: return l.deliveryTaskDeliveredNextStep();
    case Status::CANCELLED: return l.deliveryTaskCancelledNextStep();
    default: return l.deliveryTaskUnknownNextStep();
    }
}

// Combines the title and next step with the texts that depend on the status. Only picking up and
// delivering set canReportProgress; the other branches leave the struct's initial value. These are
// also the two statuses for which offeredReportType returns a type, so a new reportable status
// needs both places changed.
DeliveryTaskUiCopy getDeliveryTaskUiCopy(const l10n::AppLocalizations &l, DeliveryStatus status)
{
    DeliveryTaskUiCopy copy;
    copy.taskTitle = getDeliveryTaskTitle(l, status);
    copy.nextStepText = getDeliveryNextStepText(l, status);
    switch (deliveryStatusValueOf(status)) {
    case Status::PENDING:
        copy.proofRequirement = l.deliveryTaskPendingProofRequirement();
        copy.exceptionRecovery = l.deliveryTaskPendingExceptionRecovery();
        copy.primaryActionLabel = l.deliveryTaskPendingPrimaryAction();
        break;
    case Status::PICKING_UP:
        copy.proofRequirement = l.deliveryTaskPickingUpProofRequirement();
        copy.exceptionRecovery = l.deliveryTaskPickingUpExceptionRecovery();
        copy.primaryActionLabel = l.deliveryTaskPickingUpPrimaryAction();
        copy.canReportProgress = true;
        break;
    case Status::DELIVERING:
        copy.proofRequirement = l.deliveryTaskDeliveringProofRequirement();
        copy.exceptionRecovery = l.deliveryTaskDeliveringExceptionRecovery();
        copy.primaryActionLabel = l.deliveryTaskDeliveringPrimaryAction();
        copy.canReportProgress = true;
        break;
    case Status::DELIVERED:
        copy.proofRequirement = l.deliveryTaskDeliveredProofRequirement();
        copy.exceptionRecovery = l.deliveryTaskDeliveredExceptionRecovery();
        copy.primaryActionLabel = l.deliveryTaskDeliveredPrimaryAction();
        break;
    case Status::CANCELLED:
        copy.proofRequirement = l.deliveryTaskCancelledProofRequirement();
        copy.exceptionRecovery = l.deliveryTaskCancelledExceptionRecovery();
        copy.primaryActionLabel = l.backToList();
        break;
    default:
        copy.proofRequirement = l.deliveryTaskUnknownProofRequirement();
        copy.exceptionRecovery = l.deliveryTaskUnknownExceptionRecovery();
        copy.primaryActionLabel = l.refresh();
        break;
    }
    return copy;
}

// Offers the step that follows the current one: picking up leads to delivering, delivering to
// delivered. Pending, finished, cancelled and unknown deliveries get none, and cancellation is
// never offered here.
std::optional<DeliveryReportType> offeredReportType(DeliveryStatus status)
{
    switch (deliveryStatusValueOf(status)) {
    case Status::PICKING_UP: return DeliveryReportType(DeliveryReportType::DELIVERING);
    case Status::DELIVERING: return DeliveryReportType(DeliveryReportType::DELIVERED);
    default: return std::nullopt;
    }
}

// Returns a copy of the first matching action, so it stays usable after the result is gone.
// Actions without a code are passed over.
std::optional<api::OrderActionState> deliveryUpdateAction(const std::optional<api::OrderQueryResult> &result)
{
    if (!result)
        return std::nullopt;
    for (const api::OrderActionState &action : result->availableActions) {
        if (action.code && action.code->value() == api::OrderActionStateCodeEnum::UPDATE_DELIVERY_ORDER)
            return action;
    }
    return std::nullopt;
}

// A non-empty list from the server is final: if it holds other actions but no delivery update, the
// answer is false even while the status is delivering. With no result or an empty list, the same
// status gives true through the local copy.
bool canUpdateStatus(const std::optional<api::OrderQueryResult> &result, const DeliveryTaskUiCopy &copy)
{
    if (!result || result->availableActions.isEmpty())
        return copy.canReportProgress;
    return deliveryUpdateAction(result).has_value();
}

// Gives one line per blocked action, for the first three at most; five blocked actions still make
// three lines.
std::optional<QString> blockedActionText(const std::optional<api::OrderQueryResult> &result)
{
    if (!result || result->blockedActions.isEmpty())
        return std::nullopt;
    QStringList lines;
    for (const api::OrderActionState &action : result->blockedActions.mid(0, 3)) {
        const QString label = action.label.value_or(QString()).trimmed();
        const QString reason = action.reasonMessage.value_or(QString()).trimmed();
        // Label and reason are joined by a full-width colon; if just one of them is filled, it
        // stands alone without the colon. With neither, the action's code is shown as sent, and
        // failing that a fixed English phrase, so no line is left blank.
        if (!label.isEmpty() && !reason.isEmpty())
            lines << label + u"\uFF1A"_qs + reason;
        else if (!label.isEmpty() || !reason.isEmpty())
            lines << (label.isEmpty() ? reason : label);
        else
            lines << (action.code ? action.code->wireText() : u"Delivery action"_qs);
    }
    return lines.join(u'\n');
}

// A message of only spaces counts as none, so a returned text always has something to show.
std::optional<QString> backendNextStepMessage(const std::optional<api::OrderQueryResult> &result)
{
    if (!result || !result->nextStep || !result->nextStep->message)
        return std::nullopt;
    const QString message = result->nextStep->message->trimmed();
    // Wrapping the message in an optional gives both branches a common type; a bare QString beside
    // nullopt would not compile.
    return message.isEmpty() ? std::nullopt : std::optional(message);
}

// Extends the local text with the fields the server requires for the update. Without an action or
// required fields, the local text comes back unchanged.
QString proofRequirementText(const l10n::AppLocalizations &l, const QString &copyText,
                             const std::optional<api::OrderActionState> &updateAction)
{
    if (!updateAction || updateAction->requiredFields.isEmpty())
        return copyText;
    QStringList labels;
    for (const QString &field : updateAction->requiredFields)
        labels << requiredFieldLabel(l, field);
    return l.deliveryBackendRequiredFields(copyText, labels.join(l.listSeparator()));
}

// Matches the server's field names exactly, including case. An unlisted name is returned as it
// stands, so a new requirement still appears, though untranslated.
QString requiredFieldLabel(const l10n::AppLocalizations &l, const QString &fieldName)
{
    if (fieldName == u"orderId")
        return l.orderNumber();
    if (fieldName == u"reportType")
        return l.reportType();
    if (fieldName == u"currentLocationLatitude")
        return l.currentLatitude();
    if (fieldName == u"currentLocationLongitude")
        return l.currentLongitude();
    if (fieldName == u"verifyCode")
        return l.verifyCode();
    if (fieldName == u"remark")
        return l.remark();
    return fieldName;
}

// Exact comparison suits a position copied from the constant. Both coordinates must match; a
// measured position that differs even slightly is not the default.
bool isDefaultDeliveryPosition(const core::GeoPosition &position)
{
    return position.latitude == kDefaultDeliveryPosition.latitude
           && position.longitude == kDefaultDeliveryPosition.longitude;
}

QString getLocationSource(const l10n::AppLocalizations &l, const std::optional<core::GeoPosition> &position)
{
    if (!position)
        return l.deliveryLocationNotAcquired();
    // A saved position reads as GPS too: only the fallback is told apart.
    return isDefaultDeliveryPosition(*position) ? l.deliveryDefaultLocationHongKongCentral() : l.deliveryGpsLocation();
}

// One missing coordinate voids the pair, so no half position is produced. Latitude comes first:
// 22.28 and 114.158 give "22.28, 114.158".
std::optional<QString> latLngString(std::optional<double> latitude, std::optional<double> longitude)
{
    if (!latitude || !longitude)
        return std::nullopt;
    return riderCoordinateText(*latitude) + u", "_qs + riderCoordinateText(*longitude);
}

// Trimming comes before the test, so " N/A " is treated as missing too, while "n/a" in lower case
// is shown as an address.
QString displayHistoryAddress(const l10n::AppLocalizations &l, const std::optional<QString> &address)
{
    const QString trimmed = address.value_or(QString()).trimmed();
    return trimmed.isEmpty() || trimmed == u"N/A" ? l.addressNotProvided() : trimmed;
}

} // namespace porlu::features::rider
