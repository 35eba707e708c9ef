// One status, one name, one next step: for every order status the list's badge, the detail's status pill,
// the progress line's current step and the detail's next step agree with each other.
#include "orders_test_support.h"

#include "features/orders/presentation/widgets/order_card_widget.h"
#include "features/orders/presentation/widgets/order_status_helpers.h"
#include "features/orders/presentation/widgets/user_order_detail/order_actions_card.h"
#include "features/orders/presentation/widgets/user_order_detail/order_status_card.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QSet>
#include <QTest>
#include <QWidget>

using namespace porlu::features::orders;
using porlu::api::OrderStatusEnum;
using porlu::test::orderOf;
using porlu::test::OrderWire;

namespace {

// Expected texts and the texts under test both come from this catalogue, so the table compares
// which entry is picked for a status, not the English wording. Rewording a translation does not
// break these rows.
const porlu::l10n::AppLocalizations &orderStatusNamesL10n()
{
    return porlu::l10n::catalogue();
}

} // namespace

// The _data slot lists what a status should show, the slot of the same name without _data runs
// once per row, and the private rows() gives the completeness check its list of wire texts.
class OrderStatusNamesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the data slots. The table stores finished strings, so the locale
    // has to be fixed before the first row is built.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    // Every status of the vocabulary has its row below.
    void everyStatusIsInTheTable()
    {
        // A set makes the lookup independent of the order of rows().
        QSet<QString> listed;
        for (const QString &row : rows())
            listed.insert(row);
        // The loop walks the enum itself, so a status added there fails here until rows() names
        // it. The expectations live in a second list, the _data slot, so a new status needs an
        // entry in both.
        for (const OrderStatusEnum &status : OrderStatusEnum::values()) {
            // The fallback member is no order status of its own, so no row is asked for it.
            if (status == OrderStatusEnum::unknown_default_open_api)
                continue;
            // The message is the wire text, so a failure names the missing status. The check stops
            // at the first one it finds.
            QVERIFY2(listed.contains(status.wireText()), qPrintable(status.wireText()));
        }
    }

    void oneStatusOneNameOneNextStep_data()
    {
        // Values are streamed into a row in the order the columns are added here, and QFETCH finds
        // them again by these names.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("name");    // the list's badge and the detail's pill
        QTest::addColumn<QString>("heading"); // the detail's next step
        QTest::addColumn<QString>("current"); // the progress line's step the order stands at
        const auto &l = orderStatusNamesL10n();
        const QString delivering = l.orderProgressStatusDelivering();
        const QString track = l.sellerOrderNextStepTrackShippingTitle();
        const QString keep = l.buyerNextStepKeepTrackingTitle();
        const QString done = l.buyerNextStepOrderCompletedTitle();
        // The wire text serves as the row's tag too, so a failure reads as the status it belongs
        // to, and a single status can be run by its tag.
        const auto row = [](const char *status, const QString &name, const QString &heading, const QString &current) {
            QTest::newRow(status) << QString::fromLatin1(status) << name << heading << current;
        };
        // Badge and progress line take their texts from separate catalogue entries. The next two
        // rows have their own names but stand at this same first step, because nothing is on its
        // way yet.
        row("PENDING_SHIPMENT", l.orderStatusPendingShipment(), l.buyerNextStepWaitShipmentTitle(),
            l.orderProgressStatusPendingShipment());
        row("PURCHASE_IN_PROGRESS", l.orderStatusPurchaseInProgress(), l.buyerNextStepWaitDigitalDeliveryTitle(),
            l.orderProgressStatusPendingShipment());
        row("PROOF_SUBMITTED", l.orderStatusProofSubmitted(), l.buyerNextStepReviewProofTitle(),
            l.orderProgressStatusPendingShipment());
        // The badge still says shipped while the progress line already stands at the delivering
        // step.
        row("SHIPPED", l.orderStatusShipped(), track, delivering);
        // Seven courier statuses collapse into one name, one heading and one step, so the buyer
        // sees no change while the order moves between them.
        for (const char *status :
             {"DELIVERY_ASSIGNING", "DELIVERY_ASSIGNED", "DELIVERY_EN_ROUTE_TO_PICKUP", "DELIVERY_PICKUP_DELAYED",
              "DELIVERY_PICKED_UP", "DELIVERY_EN_ROUTE_TO_BUYER", "DELIVERY_DELIVERY_DELAYED"})
            row(status, delivering, track, delivering);
        // Delivered is not the end for the buyer: the heading asks to confirm the result, and the
        // completed texts begin with the next row.
        row("DELIVERY_COMPLETED", l.orderDelivered(), l.buyerNextStepConfirmResultTitle(), l.orderDelivered());
        // Despite its name, completedOrdersCount() supplies the plain label "Completed" here,
        // without a number.
        row("BUYER_CONFIRMED", l.completedOrdersCount(), done, l.completedOrdersCount());
        row("COMPLETED_FINAL", l.completedOrdersCount(), done, l.completedOrdersCount());
        for (const char *status : {"CANCELLED_BY_BUYER", "CANCELLED_BY_SELLER", "CANCELLED_BY_PLATFORM"})
            row(status, l.cancelledStatus(), l.buyerNextStepOrderCancelledTitle(), l.orderProgressStatusCancelled());
        row("DELIVERY_FAILED", l.orderProgressStatusDeliveryFailed(), keep, l.orderProgressStatusDeliveryFailed());
        // A returning parcel has a name of its own, but its progress line stays at the failed
        // delivery, so name and current step differ on purpose in this row.
        row("DELIVERY_RETURNING", l.orderProgressStatusReturning(), keep, l.orderProgressStatusDeliveryFailed());
        row("RETURN_REQUESTED", l.orderProgressStatusReturnRequested(), l.buyerNextStepWaitReturnReviewTitle(),
            l.orderProgressStatusReturnRequested());
        row("RETURN_REJECTED", l.orderProgressStatusReturnRejected(), l.buyerNextStepReturnRejectedTitle(),
            l.orderProgressStatusReturnRejected());
        row("RETURN_APPROVED", l.orderProgressStatusReturnApproved(), l.buyerNextStepFillReturnShippingTitle(),
            l.orderProgressStatusReturnApproved());
        // Both return shipping statuses share one text, so a delay does not show in the name.
        row("RETURN_SHIPPED_BY_BUYER", l.returnInProgress(), keep, l.returnInProgress());
        row("RETURN_SHIPPING_DELAYED", l.returnInProgress(), keep, l.returnInProgress());
        row("RETURN_RECEIVED", l.orderProgressStatusReturnReceived(), keep, l.orderProgressStatusReturnReceived());
        row("REFUND_NO_RETURN_OFFERED", l.orderProgressStatusRefundProposal(), keep,
            l.orderProgressStatusRefundProposal());
        row("REFUND_NO_RETURN_PARTIAL_OFFERED", l.orderProgressStatusRefundProposal(), keep,
            l.orderProgressStatusRefundProposal());
        // The pill and the progress line use two different entries for refunded. The heading is
        // the completed one, although the name is not.
        row("REFUNDED", l.orderRefunded(), done, l.orderProgressStatusRefunded());
        row("DISPUTE_OPENED", l.disputed(), l.buyerNextStepHandleDisputeTitle(), l.disputed());
        row("DISPUTE_RESPONDED", l.disputed(), l.buyerNextStepHandleDisputeTitle(), l.disputed());
        // The name stays "disputed" after the resolution, and just the heading moves on to
        // completed.
        row("DISPUTE_RESOLVED", l.disputed(), done, l.disputed());
    }

    void oneStatusOneNameOneNextStep()
    {
        QFETCH(QString, status);
        QFETCH(QString, name);
        QFETCH(QString, heading);
        QFETCH(QString, current);
        // An unknown wire text would leave this empty. The check below stops a misspelled row
        // before the value reaches the widgets.
        const std::optional<OrderStatusEnum> value = OrderStatusEnum::fromWireText(status);
        QVERIFY(value);
        // The list's badge and the detail's pill are two separate functions. Comparing both with
        // one column is what ties them together.
        QCOMPARE(OrderCardWidget::badgeText(value, orderStatusNamesL10n()), name);
        QCOMPARE(orderStatusText(value, orderStatusNamesL10n()), name);
        QWidget context;
        QCOMPARE(OrderActionsCard::buyerNextStep(&context, value, std::nullopt).title, heading);
        // The order goes through its JSON form, so the steps are computed from a parsed order
        // rather than from the enum value used above.
        const QList<BuyerProgressStep> steps =
            OrderStatusCard::stepsFor(orderOf(OrderWire("1").status(status.toStdString()).json()));
        // Takes the label of the first step that is not done; later ones leave it alone. With the
        // states done, done, open, open, the third label is kept.
        QString at;
        for (const BuyerProgressStep &step : steps) {
            if (step.state != ProgressStepState::done)
                at = at.isEmpty() ? step.label : at;
        }
        // An order that ended with a passed step (a resolved dispute) stands at its last step.
        if (at.isEmpty() && !steps.isEmpty())
            at = steps.last().label;
        // An empty step list leaves the text empty, so it fails here against a row that expects a
        // label.
        QCOMPARE(at, current);
        // "Completed" is the current step only of a completed order.
        if (status != u"BUYER_CONFIRMED"_qs && status != u"COMPLETED_FINAL"_qs)
            QVERIFY(at != orderStatusNamesL10n().completedOrdersCount());
    }

private:
    // Kept by hand and not derived from the enum, because a list built from
    // OrderStatusEnum::values() would make the completeness check compare the enum with itself.
    static QStringList rows()
    {
        return {u"PENDING_SHIPMENT"_qs,
                u"PURCHASE_IN_PROGRESS"_qs,
                u"PROOF_SUBMITTED"_qs,
                u"SHIPPED"_qs,
                u"DELIVERY_ASSIGNING"_qs,
                u"DELIVERY_ASSIGNED"_qs,
                u"DELIVERY_EN_ROUTE_TO_PICKUP"_qs,
                u"DELIVERY_PICKUP_DELAYED"_qs,
                u"DELIVERY_PICKED_UP"_qs,
                u"DELIVERY_EN_ROUTE_TO_BUYER"_qs,
                u"DELIVERY_DELIVERY_DELAYED"_qs,
                u"DELIVERY_COMPLETED"_qs,
                u"BUYER_CONFIRMED"_qs,
                u"COMPLETED_FINAL"_qs,
                u"CANCELLED_BY_BUYER"_qs,
                u"CANCELLED_BY_SELLER"_qs,
                u"CANCELLED_BY_PLATFORM"_qs,
                u"DELIVERY_FAILED"_qs,
                u"DELIVERY_RETURNING"_qs,
                u"RETURN_REQUESTED"_qs,
                u"RETURN_REJECTED"_qs,
                u"RETURN_APPROVED"_qs,
                u"RETURN_SHIPPED_BY_BUYER"_qs,
                u"RETURN_SHIPPING_DELAYED"_qs,
                u"RETURN_RECEIVED"_qs,
                u"REFUND_NO_RETURN_OFFERED"_qs,
                u"REFUND_NO_RETURN_PARTIAL_OFFERED"_qs,
                u"REFUNDED"_qs,
                u"DISPUTE_OPENED"_qs,
                u"DISPUTE_RESPONDED"_qs,
                u"DISPUTE_RESOLVED"_qs};
    }
};

// The checks create widgets, so the main function has to set up an application object first. The
// moc file is included below because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(OrderStatusNamesTest)
#include "tst_order_status_names.moc"
