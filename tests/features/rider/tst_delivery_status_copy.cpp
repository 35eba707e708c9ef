// The rider's order detail decided without widgets: the status and report texts and colours, the task copy
// and when progress is reported, the report a status offers, what the server's action states make of the
// task card, where the position came from, and the history's address rule.
#include "features/rider/domain/delivery_status_copy.h"

#include "app_localizations.h"
#include "core/theme/app_theme.h"
#include "localizations_scope.h"

#include <QTest>

using namespace porlu::features::rider;
using Status = porlu::api::DeliveryDetailStatusEnum;
using Code = porlu::api::OrderActionStateCodeEnum;
using porlu::api::OrderActionState;
using porlu::api::OrderQueryResult;

#include "order_metatypes.h"

namespace {

// Calls the free functions behind the rider's order detail with values built by hand and compares
// what they return with English texts, theme colours or nullopt. No server or widget takes part.
// This helper builds one entry for a result's available or blocked actions; whatever a test leaves
// out stays unset, which is how the fallbacks are reached. The expected texts are literals, so
// they hold only under the locale that initTestCase sets.
OrderActionState actionState(std::optional<Code> code, std::optional<QString> label = {},
                             std::optional<QString> reason = {}, QList<QString> fields = {})
{
    OrderActionState state;
    state.code = code;
    state.label = std::move(label);
    state.reasonMessage = std::move(reason);
    state.requiredFields = std::move(fields);
    return state;
}

} // namespace

// Keeps no state between tests: results and colour schemes are locals, so the order of the tests
// does not matter.
class DeliveryStatusCopyTest : public QObject
{
    Q_OBJECT

    const porlu::l10n::AppLocalizations &l() const { return porlu::l10n::catalogue(); }

private Q_SLOTS:
    // Has to come before the tables and tests, which spell out English texts; nothing later
    // changes the locale.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    void statusTable_data()
    {
        QTest::addColumn<DeliveryStatus>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("reports");
        // Wire text of the report type the status offers.
        QTest::addColumn<QString>("offered");
        QTest::newRow("pending") << DeliveryStatus(Status::PENDING) << "Pending"
                                 << "Waiting for acceptance"
                                 << "Waiting for task start" << false << "";
        // The offered report is the step that follows, not the current one: PICKING_UP offers
        // DELIVERING, and DELIVERING offers DELIVERED.
        QTest::newRow("picking up") << DeliveryStatus(Status::PICKING_UP) << "Picking up"
                                    << "Go to pickup"
                                    << "Report pickup completed" << true << "DELIVERING";
        QTest::newRow("delivering") << DeliveryStatus(Status::DELIVERING) << "Delivering"
                                    << "Go to dropoff"
                                    << "Report delivered" << true << "DELIVERED";
        QTest::newRow("delivered") << DeliveryStatus(Status::DELIVERED) << "Completed"
                                   << "Delivery completed"
                                   << "View next task" << false << "";
        QTest::newRow("cancelled") << DeliveryStatus(Status::CANCELLED) << "Canceled"
                                   << "Delivery cancelled"
                                   << "Back to list" << false << "";
        QTest::newRow("unknown") << DeliveryStatus(Status::unknown_default_open_api) << "Status pending confirmation"
                                 << "Track delivery task"
                                 << "Refresh" << false << "";
        QTest::newRow("none") << DeliveryStatus() << "Status pending confirmation"
                              << "Track delivery task"
                              << "Refresh" << false << "";
    }
    void statusTable()
    {
        QFETCH(DeliveryStatus, status);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, action);
        QFETCH(bool, reports);
        QFETCH(QString, offered);
        QCOMPARE(getDeliveryStatusText(l(), status), text);
        const DeliveryTaskUiCopy copy = getDeliveryTaskUiCopy(l(), status);
        QCOMPARE(copy.taskTitle, title);
        // The title and the next step can be had from the bundled copy or from a function of their
        // own; both ways must give the same text.
        QCOMPARE(copy.taskTitle, getDeliveryTaskTitle(l(), status));
        QCOMPARE(copy.nextStepText, getDeliveryNextStepText(l(), status));
        QCOMPARE(copy.primaryActionLabel, action);
        QCOMPARE(copy.canReportProgress, reports);
        // Only the presence of these two texts is checked for every status; their wording is left
        // open here.
        QVERIFY(!copy.proofRequirement.isEmpty() && !copy.exceptionRecovery.isEmpty());
        const std::optional<DeliveryReportType> type = offeredReportType(status);
        // A status may offer no report. The comparison then uses an empty QString and the type is
        // never dereferenced.
        QCOMPARE(type ? type->wireText() : QString(), offered);
        // A report reads like the status it leads to.
        if (type)
            QCOMPARE(getReportTypeText(l(), type), getDeliveryStatusText(l(), Status::fromWireText(offered)));
    }

    // A status the client does not know and a missing status must give the same proof and recovery
    // texts, which the table above checks only for being present.
    void unknownAndAbsentReadAlike()
    {
        const DeliveryTaskUiCopy none = getDeliveryTaskUiCopy(l(), std::nullopt);
        const DeliveryTaskUiCopy unknown = getDeliveryTaskUiCopy(l(), Status(Status::unknown_default_open_api));
        QCOMPARE(none.proofRequirement, unknown.proofRequirement);
        QCOMPARE(none.exceptionRecovery, unknown.exceptionRecovery);
        QCOMPARE(none.nextStepText, l().deliveryTaskUnknownNextStep());
        QCOMPARE(getReportTypeText(l(), std::nullopt), u"Status pending confirmation"_qs);
        // These two types are not offered by any status in the table, yet they need a readable
        // text as well.
        QCOMPARE(getReportTypeText(l(), DeliveryReportType(DeliveryReportType::PICKING_UP)), u"Picking up"_qs);
        QCOMPARE(getReportTypeText(l(), DeliveryReportType(DeliveryReportType::CANCELLED)), u"Canceled"_qs);
    }

    void statusColours()
    {
        // A copy of the light scheme, so clearing roles further down does not touch the theme
        // itself.
        porlu::core::AppColorScheme scheme = porlu::core::AppTheme::lightTheme().colorScheme;
        QCOMPARE(getDeliveryStatusColor(scheme, Status(Status::PENDING)), scheme.tertiary);
        // The three statuses from pickup to completion share one colour.
        for (const Status::Value value : {Status::PICKING_UP, Status::DELIVERING, Status::DELIVERED})
            QCOMPARE(getDeliveryStatusColor(scheme, Status(value)), scheme.primary);
        QCOMPARE(getDeliveryStatusColor(scheme, Status(Status::CANCELLED)), scheme.error);
        QCOMPARE(getDeliveryStatusColor(scheme, std::nullopt), scheme.onSurfaceVariant);
        // A theme without these roles falls back to its secondary and on-surface colours.
        scheme.tertiary = QColor();
        // A default-constructed QColor is invalid, and that is what marks a role as absent.
        scheme.onSurfaceVariant = QColor();
        QCOMPARE(getDeliveryStatusColor(scheme, Status(Status::PENDING)), scheme.secondary);
        QCOMPARE(getDeliveryStatusColor(scheme, Status(Status::unknown_default_open_api)), scheme.onSurface);
    }

    // Two rules meet in these rows. Without a result, or with an empty action list, the status
    // decides through canReportProgress. As soon as the server lists any action, only the presence
    // of UPDATE_DELIVERY_ORDER counts and the status no longer matters.
    void theUpdateButton_data()
    {
        QTest::addColumn<bool>("withResult");
        QTest::addColumn<QList<int>>("actions"); // codes of the available actions
        QTest::addColumn<DeliveryStatus>("status");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no result, picking up") << false << QList<int>() << DeliveryStatus(Status::PICKING_UP) << true;
        QTest::newRow("no result, delivered") << false << QList<int>() << DeliveryStatus(Status::DELIVERED) << false;
        QTest::newRow("no actions, delivering") << true << QList<int>() << DeliveryStatus(Status::DELIVERING) << true;
        // DELIVERED alone would hide the button, but the listed update action shows it.
        QTest::newRow("update listed, delivered") << true << QList<int>{Code::CANCEL_ORDER, Code::UPDATE_DELIVERY_ORDER}
                                                  << DeliveryStatus(Status::DELIVERED) << true;
        // The reverse case: PICKING_UP alone would show the button, but the server lists actions
        // without the update.
        QTest::newRow("other actions, picking up") << true << QList<int>{Code::CANCEL_ORDER, Code::CONFIRM_RECEIVED}
                                                   << DeliveryStatus(Status::PICKING_UP) << false;
    }
    void theUpdateButton()
    {
        QFETCH(bool, withResult);
        QFETCH(QList<int>, actions);
        QFETCH(DeliveryStatus, status);
        QFETCH(bool, shown);
        std::optional<OrderQueryResult> result;
        // No result and a result without actions are different inputs, so the optional is filled
        // only when the row asks for it.
        if (withResult) {
            result.emplace();
            // The table carries plain ints, so each one goes back through the nested Value enum to
            // become a Code.
            for (int code : actions)
                result->availableActions << actionState(Code(Code::Value(code)));
        }
        QCOMPARE(canUpdateStatus(result, getDeliveryTaskUiCopy(l(), status)), shown);
        // The lookup must find the update action exactly when the row lists it; rows without a
        // result list nothing and expect no action.
        QCOMPARE(deliveryUpdateAction(result).has_value(), actions.contains(Code::UPDATE_DELIVERY_ORDER));
    }

    // The proof text stays as it is unless the update action names required fields; then one more
    // line with their labels follows.
    void requiredFieldsFollowTheProofText()
    {
        const QString copy = getDeliveryTaskUiCopy(l(), Status(Status::PICKING_UP)).proofRequirement;
        QCOMPARE(proofRequirementText(l(), copy, std::nullopt), copy);
        // An update action with an empty field list adds no line, the same as having no action.
        QCOMPARE(proofRequirementText(l(), copy, actionState(Code::UPDATE_DELIVERY_ORDER)), copy);
        const OrderActionState update =
            actionState(Code::UPDATE_DELIVERY_ORDER, {}, {}, {u"verifyCode"_qs, u"remark"_qs, u"photo"_qs});
        // verifyCode and remark have labels of their own, while photo has none and appears under
        // its raw name. The labels keep the order of the field list.
        QCOMPARE(proofRequirementText(l(), copy, update),
                 copy + u"\nBackend required fields: Verification Code, Remark (Optional), photo"_qs);
        // The remaining fields with a label, asked for one by one.
        const QList<std::pair<QString, QString>> labels{
            {u"orderId"_qs, u"Order Number"_qs},
            {u"reportType"_qs, u"Report type"_qs},
            {u"currentLocationLatitude"_qs, u"Current latitude"_qs},
            {u"currentLocationLongitude"_qs, u"Current longitude"_qs},
        };
        for (const auto &[field, label] : labels)
            QCOMPARE(requiredFieldLabel(l(), field), label);
    }

    // Each blocked action becomes one line, in the server's order, and the text ends after three
    // lines.
    void blockedActionsShowThreeLines()
    {
        // The result exists but blocks nothing, which gives no text at all rather than an empty
        // one.
        std::optional<OrderQueryResult> result(std::in_place);
        QCOMPARE(blockedActionText(result), std::nullopt);
        result->blockedActions << actionState(Code::CANCEL_ORDER, u" Cancel "_qs, u" Rider on the way "_qs)
                               << actionState(Code::OPEN_DISPUTE, u"  "_qs, u""_qs) << actionState(std::nullopt)
                               << actionState(Code::REQUEST_RETURN, u"Return"_qs)
                               << actionState(Code::SHIP_PLATFORM, u"Ship"_qs);
        // Five actions go in and three lines come out. The first joins its trimmed label and
        // reason with a full-width colon, the second has only a blank label and falls back to its
        // code, and the third has no code either and gets the general text. Return and Ship are
        // cut off.
        QCOMPARE(blockedActionText(result),
                 std::optional<QString>(u"Cancel\uFF1ARider on the way\nOPEN_DISPUTE\nDelivery action"_qs));
        result->blockedActions[1].reasonMessage = u"Only after delivery"_qs;
        // The line breaks on both sides show that the reason stands alone on its line: the blank
        // label adds no colon, and the code is no longer used.
        QVERIFY(blockedActionText(result)->contains(u"\nOnly after delivery\n"_qs));
    }

    // A message counts only if something remains after trimming. A missing result, a missing next
    // step and a blank message all give nullopt, so callers have one case to handle.
    void theServersNextStep()
    {
        std::optional<OrderQueryResult> result(std::in_place);
        QCOMPARE(backendNextStepMessage(result), std::nullopt);
        result->nextStep.emplace();
        result->nextStep->message = u"   "_qs;
        QCOMPARE(backendNextStepMessage(result), std::nullopt);
        result->nextStep->message = u"  Hand over the parcel "_qs;
        QCOMPARE(backendNextStepMessage(result), std::optional(u"Hand over the parcel"_qs));
        QCOMPARE(backendNextStepMessage(std::nullopt), std::nullopt);
    }

    void whereThePositionCameFrom()
    {
        QCOMPARE(getLocationSource(l(), std::nullopt), u"Location not acquired yet"_qs);
        // The source is told from the coordinates alone: the default position is recognised by its
        // value, and the other position tried here reads as GPS.
        QCOMPARE(getLocationSource(l(), kDefaultDeliveryPosition), u"Default location (Hong Kong Central)"_qs);
        QCOMPARE(getLocationSource(l(), porlu::core::GeoPosition{25.033, 121.5654}), u"GPS location"_qs);
        QCOMPARE(latLngString(25.0408, 121.5437), std::optional(u"25.0408, 121.5437"_qs));
        // Small numbers must not turn into an exponent such as 1e-05, and whole numbers get no
        // decimals.
        QCOMPARE(latLngString(0.00001, -3), std::optional(u"0.00001, -3"_qs));
        // One missing coordinate is enough for there to be no text.
        QCOMPARE(latLngString(std::nullopt, 121.5), std::nullopt);
    }

    void historyAddresses_data()
    {
        QTest::addColumn<std::optional<QString>>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << std::optional<QString>() << "Address not provided";
        QTest::newRow("blanks") << std::optional<QString>(u"   "_qs) << "Address not provided";
        // The blanks are trimmed before the comparison, so this still counts as N/A and is treated
        // as a missing address.
        QTest::newRow("N/A with blanks") << std::optional<QString>(u"  N/A "_qs) << "Address not provided";
        QTest::newRow("an address") << std::optional<QString>(u"  台北市信義區 "_qs) << "台北市信義區";
    }
    void historyAddresses()
    {
        QFETCH(std::optional<QString>, address);
        QFETCH(QString, shown);
        // Missing, blank and N/A addresses share one text; a real address is shown trimmed but
        // otherwise unchanged.
        QCOMPARE(displayHistoryAddress(l(), address), shown);
    }
};

QTEST_MAIN(DeliveryStatusCopyTest)
#include "tst_delivery_status_copy.moc"
