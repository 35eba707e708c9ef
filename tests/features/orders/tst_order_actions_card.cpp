// The order actions card in server and status mode, its header, blocked notices and button layout; the
// order detail dialogs (reject reason, partial-refund offer with its countdown, the AI verdict); and the
// dispute window and refund-offer failure texts. Real widgets, offscreen, with a clock the test moves.
#include "orders_test_support.h"

#include "features/orders/presentation/widgets/user_order_detail/order_actions_card.h"
#include "features/orders/presentation/widgets/user_order_detail/order_detail_dialogs.h"
#include "features/orders/presentation/widgets/user_order_detail/user_order_detail_helpers.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/model/order_action_state.h"
#include "porlu/api/model/order_next_step.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace porlu::core;
using namespace porlu::features::orders;
using porlu::api::Json;
using porlu::test::orderOf;
using porlu::test::OrderWire;
using porlu::test::recordOf;

namespace {

// Empty bytes give an empty list without reaching the parser, because an empty string is not a
// JSON document. Rows can therefore leave the available or blocked column blank instead of writing
// "[]".
QList<porlu::api::OrderActionState> actionsOf(const QByteArray &json)
{
    if (json.isEmpty())
        return {};
    return porlu::api::OrderActionState::listFromJson(Json::parse(json.toStdString()));
}

// Keeps the order of the list, so comparing the result with a row's names checks the order of the
// buttons as well as which ones there are.
QStringList namesOf(const QList<QPushButton *> &buttons)
{
    QStringList names;
    for (const QPushButton *button : buttons)
        names << button->objectName();
    return names;
}

// Reads fullText() and not text(), because text() holds each "&" doubled. The static_cast has no
// runtime check: it is valid only while the card builds each action button as an
// OrderActionButton.
QStringList labelsOf(const QList<QPushButton *> &buttons)
{
    QStringList labels;
    for (const QPushButton *button : buttons)
        labels << static_cast<const OrderActionButton *>(button)->fullText();
    return labels;
}

// Expected texts come from the catalogue, so a reworded translation doesn't break the rows. The
// data slots call this while building their rows, which works in English because initTestCase()
// has already set the locale.
const porlu::l10n::AppLocalizations &orderActionsCardL10n()
{
    return porlu::l10n::catalogue();
}

// The trailing "Z" makes the result a UTC time, so expiry and window sums don't depend on the
// machine's time zone.
QDateTime orderActionsCardAt(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

} // namespace

// Qt Test runs initTestCase() once, then for each test calls its _data slot and runs the test once
// per row. One object serves all of them, so m_now, m_ticks and m_presses carry over from row to
// row: a test that changes the time puts it back, and one that counts presses starts from zero.
class OrderActionsCardTest : public QObject
{
    Q_OBJECT

    QDateTime m_now = orderActionsCardAt("2026-02-01T12:00:00Z");
    // Drives the timer ticks, while m_now is the time that is read. The two are independent:
    // advancing the ticks doesn't move m_now, so a test of a running countdown has to change both.
    ManualKitClock m_ticks;

    // Builds a card from wire JSON. An empty available list selects status mode, where the buttons
    // follow the order's status; entries in it select server mode, where they follow the codes.
    // The defaults describe a buyer who may open a dispute and has nothing blocked. The card has
    // no parent, so the returned pointer owns it and it goes at the end of the test.
    std::unique_ptr<OrderActionsCard> card(const Json &order, const QByteArray &available,
                                           const QByteArray &blocked = {}, bool showConfirm = false,
                                           bool canDispute = true,
                                           std::optional<porlu::api::OrderNextStep> next = std::nullopt)
    {
        OrderActionHandlers handlers;
        // All handlers share one counter, so m_presses says how many presses reached a handler,
        // not which handler it was.
        const auto count = [this] { ++m_presses; };
        handlers.openSellerChat = count;
        handlers.cancelOrder = count;
        handlers.cancelDigitalOrder = count;
        handlers.runAiProofValidation = count;
        handlers.confirmDeliveryProof = count;
        handlers.rejectDeliveryProof = count;
        handlers.rateOrder = count;
        handlers.confirmReceive = count;
        handlers.requestReturn = count;
        handlers.updateReturnShipping = count;
        handlers.viewRefundDetail = count;
        handlers.createDispute = count;
        handlers.viewPartialRefundOffer = count;
        // The constructor takes its arguments in another order than this helper: canDispute and
        // the handlers come before showConfirm and the two action lists.
        return std::make_unique<OrderActionsCard>(orderOf(order), canDispute, handlers, showConfirm,
                                                  actionsOf(available), actionsOf(blocked), std::move(next));
    }

    // Raised by the handlers that card() installs. It outlives the single row, so buttons() clears
    // it before clicking.
    int m_presses = 0;

private Q_SLOTS:
    // Runs before the first data slot. The locale must be set here, since the rows store finished
    // texts from the catalogue, and the clock must be in place before a widget asks for the time.
    void initTestCase()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // The lambda reads m_now at each call, so assigning to m_now takes effect at once, without
        // setting the clock again.
        OrderDetailClock::set([this] { return m_now; }, &m_ticks);
    }

    // Replaces the lambda that captures this with an empty function, so the clock no longer
    // reaches into the test object once it is destroyed.
    void cleanupTestCase() { OrderDetailClock::set({}); }

    // The prefix of a row name tells the mode. Server-mode buttons are named after the code, as in
    // orderAction_CONFIRM_RECEIVED; status-mode buttons carry a camel-case name, as in
    // orderAction_confirmReceive. A row that mixes the two up fails on the names even if the
    // labels agree.
    void buttons_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("extra"); // JSON object of further order keys
        QTest::addColumn<QByteArray>("available");
        QTest::addColumn<QByteArray>("blocked");
        QTest::addColumn<bool>("showConfirm");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("labels");
        // Expected true just in the rows that offer both confirming receipt and requesting a
        // return; with one of them alone there is nothing to choose between.
        QTest::addColumn<bool>("hint");
        QTest::addColumn<QStringList>("notices");

        // Neither entry has a label, so both texts come from the catalogue, picked by code.
        QTest::newRow("server: confirm and return")
            << QByteArray("DELIVERY_COMPLETED") << QByteArray()
            << QByteArray(R"([{"code":"CONFIRM_RECEIVED"},{"code":"REQUEST_RETURN"}])") << QByteArray() << true
            << QStringList{u"orderAction_CONFIRM_RECEIVED"_qs, u"orderAction_REQUEST_RETURN"_qs}
            << QStringList{orderActionsCardL10n().orderConfirmReceipt(), orderActionsCardL10n().applyForReturn()} << true << QStringList();
        // SHIP_LOGISTICS has no button on this card. The entry is dropped, and with no button left
        // the heading over the actions must be missing too.
        QTest::newRow("server: only a seller's code")
            << QByteArray("PENDING_SHIPMENT") << QByteArray() << QByteArray(R"([{"code":"SHIP_LOGISTICS"}])")
            << QByteArray() << false << QStringList() << QStringList() << false << QStringList();
        // A label of two spaces is empty after trimming and counts as no label, so the catalogue
        // text is used.
        QTest::newRow("server: blank label")
            << QByteArray("PENDING_SHIPMENT") << QByteArray() << QByteArray(R"([{"code":"CANCEL_ORDER","label":"  "}])")
            << QByteArray() << false << QStringList{u"orderAction_CANCEL_ORDER"_qs} << QStringList{orderActionsCardL10n().cancelOrder()}
            << false << QStringList();
        // Two rules in one row: " Confirm " is shown as "Confirm", and the second entry, which has
        // a label but no code, makes no button.
        QTest::newRow("server: label trimmed")
            << QByteArray("PROOF_SUBMITTED") << QByteArray()
            << QByteArray(R"([{"code":"CONFIRM_DELIVERY_PROOF","label":" Confirm "},{"label":"No code"}])")
            << QByteArray() << false << QStringList{u"orderAction_CONFIRM_DELIVERY_PROOF"_qs}
            << QStringList{u"Confirm"_qs} << false << QStringList();
        // Tags stay visible as typed. The "&" also exercises the escaping check in buttons():
        // text() must hold "R&&D" where fullText() holds "R&D".
        QTest::newRow("server: label as plain text")
            << QByteArray("DELIVERY_COMPLETED") << QByteArray()
            << QByteArray(R"([{"code":"REQUEST_RETURN","label":"<b>R&D</b>"}])") << QByteArray() << false
            << QStringList{u"orderAction_REQUEST_RETURN"_qs} << QStringList{u"<b>R&D</b>"_qs} << false << QStringList();
        // An available list of "[]" selects status mode just like a blank column, even though
        // there are blocked entries. The notice joins the trimmed label and trimmed reason with a
        // full-width colon: " Cancel " and " Already shipped " become one text. Confirming is
        // offered without a return, so there is no hint.
        QTest::newRow("blocked only: status buttons and notices")
            << QByteArray("SHIPPED") << QByteArray(R"({"shippingCompany":"HCT"})") << QByteArray("[]")
            << QByteArray(R"([{"code":"CANCEL_ORDER","label":" Cancel ","reasonMessage":" Already shipped "}])") << true
            << QStringList{u"orderAction_contactSeller"_qs, u"orderAction_confirmReceive"_qs}
            << QStringList{orderActionsCardL10n().contactSeller(), orderActionsCardL10n().orderConfirmReceipt()} << false
            << QStringList{u"Cancel：Already shipped"_qs};
        // At most three notices are shown, so D and E are cut. The three that remain cover the
        // cases in turn: no label gives the catalogue's general text, a blank reason leaves just
        // the label "B", and a full entry gives label, colon and reason.
        QTest::newRow("five blocked: three notices")
            << QByteArray("CANCELLED_BY_SELLER") << QByteArray() << QByteArray()
            << QByteArray(
                   R"([{"code":"CANCEL_ORDER"},{"label":"B","reasonMessage":" "},{"label":"C","reasonMessage":"why"},)"
                   R"({"label":"D"},{"label":"E"}])")
            << false << QStringList() << QStringList() << false
            << QStringList{orderActionsCardL10n().temporarilyUnavailableAction(), u"B"_qs, u"C：why"_qs};
        // A cancelled order has neither buttons nor notices, so both headings must be absent.
        QTest::newRow("status: cancelled")
            << QByteArray("CANCELLED_BY_BUYER") << QByteArray() << QByteArray() << QByteArray() << false
            << QStringList() << QStringList() << false << QStringList();
        // The order has no reviewedAt, so the review button appears, between contacting the seller
        // and confirming receipt. Confirm and return together bring up the hint.
        QTest::newRow("status: delivered, not reviewed")
            << QByteArray("DELIVERY_COMPLETED") << QByteArray(R"({"shippingCompany":"HCT"})") << QByteArray()
            << QByteArray() << true
            << QStringList{u"orderAction_contactSeller"_qs, u"orderAction_productReview"_qs,
                           u"orderAction_confirmReceive"_qs, u"orderAction_requestReturn"_qs}
            << QStringList{orderActionsCardL10n().contactSeller(), orderActionsCardL10n().productReview(), orderActionsCardL10n().orderConfirmReceipt(),
                           orderActionsCardL10n().applyForReturn()}
            << true << QStringList();
        // Same order as the row before plus a reviewedAt: just the review button goes, and the
        // others keep their order.
        QTest::newRow("status: delivered, reviewed")
            << QByteArray("DELIVERY_COMPLETED")
            << QByteArray(R"({"shippingCompany":"HCT","reviewedAt":"2026-01-25T10:00:00Z"})") << QByteArray()
            << QByteArray() << true
            << QStringList{u"orderAction_contactSeller"_qs, u"orderAction_confirmReceive"_qs,
                           u"orderAction_requestReturn"_qs}
            << QStringList{orderActionsCardL10n().contactSeller(), orderActionsCardL10n().orderConfirmReceipt(), orderActionsCardL10n().applyForReturn()} << true
            << QStringList();
        // Received or completed: confirm receipt is never offered again, whatever the page's flag.
        QTest::newRow("server: confirmed, only a return left")
            << QByteArray("DELIVERY_COMPLETED") << QByteArray(R"({"shippingCompany":"HCT"})")
            << QByteArray(R"([{"code":"REQUEST_RETURN"}])") << QByteArray() << true
            << QStringList{u"orderAction_REQUEST_RETURN"_qs} << QStringList{orderActionsCardL10n().applyForReturn()} << false
            << QStringList();
        // After the buyer has confirmed, contacting the seller is the one action left.
        QTest::newRow("status: buyer confirmed")
            << QByteArray("BUYER_CONFIRMED") << QByteArray(R"({"shippingCompany":"HCT"})") << QByteArray()
            << QByteArray() << false << QStringList{u"orderAction_contactSeller"_qs}
            << QStringList{orderActionsCardL10n().contactSeller()} << false << QStringList();
        // A completed order loses the contact button as well, unlike BUYER_CONFIRMED with the same
        // shipping company.
        QTest::newRow("status: completed")
            << QByteArray("COMPLETED_FINAL") << QByteArray(R"({"shippingCompany":"HCT"})") << QByteArray()
            << QByteArray() << false << QStringList() << QStringList() << false << QStringList();
        // The four buttons of this status are also what buttonsWrapFrom520() lays out; if the set
        // changes here, its count of 4 has to change too.
        QTest::newRow("status: proof submitted")
            << QByteArray("PROOF_SUBMITTED") << QByteArray() << QByteArray() << QByteArray() << false
            << QStringList{u"orderAction_contactSeller"_qs, u"orderAction_aiAssistValidation"_qs,
                           u"orderAction_confirmDeliveryProof"_qs, u"orderAction_rejectDeliveryProof"_qs}
            << QStringList{orderActionsCardL10n().contactSeller(), orderActionsCardL10n().aiAssistValidation(), orderActionsCardL10n().confirmReceived(),
                           orderActionsCardL10n().reject()}
            << false << QStringList();
        // The dispute button relies on card() passing canDispute as true by default. Without it
        // the button would still be listed but disabled, and buttons() requires each one to be
        // enabled.
        QTest::newRow("status: return rejected")
            << QByteArray("RETURN_REJECTED") << QByteArray() << QByteArray() << QByteArray() << false
            << QStringList{u"orderAction_contactSeller"_qs, u"orderAction_viewRefundDetail"_qs,
                           u"orderAction_createDispute"_qs}
            << QStringList{orderActionsCardL10n().contactSeller(), orderActionsCardL10n().viewReturnDetails(), orderActionsCardL10n().createDispute()} << false
            << QStringList();
        // Differs from a rejected return in the last button: the refund plan takes the place of
        // the dispute.
        QTest::newRow("status: partial refund offered")
            << QByteArray("REFUND_NO_RETURN_PARTIAL_OFFERED") << QByteArray() << QByteArray() << QByteArray() << false
            << QStringList{u"orderAction_contactSeller"_qs, u"orderAction_viewRefundDetail"_qs,
                           u"orderAction_viewPartialRefundOffer"_qs}
            << QStringList{orderActionsCardL10n().contactSeller(), orderActionsCardL10n().viewReturnDetails(), orderActionsCardL10n().viewRefundPlan()} << false
            << QStringList();
    }

    // Compares what the card shows with the row, then presses each button. The headings are
    // checked by presence: each must exist exactly when its list is not empty.
    void buttons()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, extra);
        QFETCH(QByteArray, available);
        QFETCH(QByteArray, blocked);
        QFETCH(bool, showConfirm);
        QFETCH(QStringList, names);
        QFETCH(QStringList, labels);
        QFETCH(bool, hint);
        QFETCH(QStringList, notices);
        Json order = OrderWire("O1").status(status.toStdString());
        // Merges the row's further keys into the order, replacing a key that is already there. It
        // has to happen before card() turns the JSON into a typed order.
        if (!extra.isEmpty())
            order.update(Json::parse(extra.toStdString()));
        auto actions = card(order, available, blocked, showConfirm);
        actions->resize(700, 600);
        actions->show();
        QCOMPARE(namesOf(actions->actionButtons()), names);
        QCOMPARE(labelsOf(actions->actionButtons()), labels);
        QCOMPARE(actions->showsMutualExclusionHint(), hint);
        QCOMPARE(actions->blockedNoticeTexts(), notices);
        QCOMPARE(actions->findChild<QLabel *>(u"availableActionsHeading"_qs) != nullptr, !names.isEmpty());
        QCOMPARE(actions->findChild<QLabel *>(u"temporarilyUnavailableHeading"_qs) != nullptr, !notices.isEmpty());
        // Every button runs its handler.
        m_presses = 0;
        for (QPushButton *button : actions->actionButtons()) {
            // click() does nothing on a disabled button, so without this check a disabled one
            // would surface later as a count that is too low.
            QVERIFY(button->isEnabled());
            QCOMPARE(button->accessibleName(), static_cast<OrderActionButton *>(button)->fullText());
            // Shown as it stands: no "&" turns into a shortcut.
            QCOMPARE(QString(button->text()).replace(u"&&"_qs, u"&"_qs),
                     static_cast<OrderActionButton *>(button)->fullText());
            // click() runs the connected handler before it returns, so m_presses is up to date
            // when the loop ends.
            button->click();
        }
        QCOMPARE(m_presses, names.size());
        // Looks for the value inside the chip and not in the whole card, so the number has to sit
        // in the chip itself.
        QCOMPARE(actions->findChild<QWidget *>(u"orderNumberChip"_qs)
                     ->findChild<QLabel *>(u"orderNumberChipValue"_qs)
                     ->text(),
                 u"O1"_qs);
    }

    // Both modes need a row because they name the dispute button differently.
    void disputeButtonFollowsTheWindow_data()
    {
        QTest::addColumn<QByteArray>("available");
        QTest::addColumn<QString>("name");
        QTest::newRow("server") << QByteArray(R"([{"code":"OPEN_DISPUTE"}])") << u"orderAction_OPEN_DISPUTE"_qs;
        QTest::newRow("status") << QByteArray() << u"orderAction_createDispute"_qs;
    }

    // Outside the window the button stays on the card, greyed out. So it must be found for both
    // values of allowed, and only its enabled state changes.
    void disputeButtonFollowsTheWindow()
    {
        QFETCH(QByteArray, available);
        QFETCH(QString, name);
        // A new card is built for each value, since canDispute is handed over in the constructor.
        for (bool allowed : {true, false}) {
            auto actions = card(OrderWire("O1").status("RETURN_REJECTED"), available, {}, false, allowed);
            auto *button = actions->findChild<QPushButton *>(name);
            QVERIFY(button);
            QCOMPARE(button->isEnabled(), allowed);
        }
    }

    void nextStep_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("message"); // "<none>": no next step
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("icon");
        // A message from the server replaces the description, trimmed, and brings the general
        // title and the "route" icon with it. The status plays no part: the same PENDING_SHIPMENT
        // in the next row gives another title and icon.
        QTest::newRow("server message wins")
            << QByteArray("PENDING_SHIPMENT") << u" Wait for the seller "_qs << orderActionsCardL10n().sellerOrderNextStepTitle()
            << u"Wait for the seller"_qs << u"route"_qs;
        // One space trims to nothing, so title, description and icon all come from the status; no
        // part of the server variant may remain.
        QTest::newRow("blank message falls back")
            << QByteArray("PENDING_SHIPMENT") << u" "_qs << orderActionsCardL10n().buyerNextStepWaitShipmentTitle()
            << orderActionsCardL10n().buyerNextStepWaitShipmentDescription() << u"inventory_2"_qs;
        QTest::newRow("in transit") << QByteArray("DELIVERY_PICKED_UP") << u"<none>"_qs
                                    << orderActionsCardL10n().sellerOrderNextStepTrackShippingTitle()
                                    << orderActionsCardL10n().buyerNextStepTrackDeliveryDescription() << u"local_shipping"_qs;
        QTest::newRow("return rejected") << QByteArray("RETURN_REJECTED") << u"<none>"_qs
                                         << orderActionsCardL10n().buyerNextStepReturnRejectedTitle()
                                         << orderActionsCardL10n().buyerNextStepReturnRejectedDescription() << u"warning"_qs;
        QTest::newRow("cancelled") << QByteArray("CANCELLED_BY_BUYER") << u"<none>"_qs
                                   << orderActionsCardL10n().buyerNextStepOrderCancelledTitle()
                                   << orderActionsCardL10n().buyerNextStepOrderCancelledDescription() << u"cancel"_qs;
        // Stands for a status without a text of its own, which gets the general advice to keep
        // tracking and the "info" icon.
        QTest::newRow("other status") << QByteArray("DELIVERY_FAILED") << u"<none>"_qs
                                      << orderActionsCardL10n().buyerNextStepKeepTrackingTitle()
                                      << orderActionsCardL10n().buyerNextStepKeepTrackingDescription() << u"info"_qs;
    }

    void nextStep()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, icon);
        std::optional<porlu::api::OrderNextStep> next;
        if (message != u"<none>"_qs) {
            next.emplace();
            next->message = message;
        }
        auto actions = card(OrderWire("O1").status(status.toStdString()), {}, {}, false, true, next);
        QCOMPARE(actions->findChild<QLabel *>(u"orderNextStepTitle"_qs)->text(), title);
        QCOMPARE(actions->findChild<QLabel *>(u"orderNextStepDescription"_qs)->text(), description);
        QCOMPARE(actions->findChild<IconLabel *>(u"orderNextStepIcon"_qs)->iconName(), icon);
    }

    // The pixel on either side of the limit: 520 itself already wraps, 519 still stacks.
    void buttonsWrapFrom520_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("519") << 519 << false;
        QTest::newRow("520") << 520 << true;
    }

    // The limit applies to the width of the button area, not of the card, so the test first lays
    // the card out, measures the difference between the two and then resizes the card to bring the
    // area to the wanted width.
    void buttonsWrapFrom520()
    {
        QFETCH(int, width);
        QFETCH(bool, wraps);
        auto actions = card(OrderWire("O1").status("PROOF_SUBMITTED"), {});
        actions->resize(800, 600);
        actions->show();
        // Widths mean nothing until the window has been shown and laid out, and the resize below
        // is worked out from them.
        QVERIFY(QTest::qWaitForWindowExposed(actions.get()));
        OrderActionButtonsArea *area = actions->buttonsArea();
        QTRY_VERIFY(area->width() > 0);
        // Card width minus area width is the space taken by margins, which stays the same. If the
        // card is 800 and the area 760, the margins take 40, and a card of 559 leaves the area at
        // 519.
        actions->resize(actions->width() - area->width() + width, 600);
        // The layout may follow the resize only after events have run, so this waits. It also
        // makes sure the area has the exact width before wraps() is judged.
        QTRY_COMPARE(area->width(), width);
        QCOMPARE(area->wraps(), wraps);
        const QList<QPushButton *> buttons = area->buttons();
        QCOMPARE(buttons.size(), 4);
        // Equal y values for the first two buttons show that they share a row, which the stacked
        // layout never has.
        if (wraps) {
            // Two rows: 180 to 260 wide each, side by side.
            QCOMPARE(buttons.at(1)->y(), buttons.at(0)->y());
            for (QPushButton *button : buttons) {
                QVERIFY(button->width() >= OrderActionButtonsArea::kMinButton);
                QVERIFY(button->width() <= OrderActionButtonsArea::kMaxButton);
            }
        } else {
            // Below the limit the buttons are stacked, each as wide as the area.
            for (int i = 0; i < buttons.size(); ++i) {
                QCOMPARE(buttons.at(i)->width(), width);
                // QRect::bottom() is y + height - 1, so the 1 gives the first free pixel and the 8
                // is the gap. A button at y 0 with height 40 has its bottom at 39, and the next
                // one must start at 48.
                if (i > 0)
                    QCOMPARE(buttons.at(i)->y(), buttons.at(i - 1)->geometry().bottom() + 1 + 8);
            }
        }
    }

    // Text on a coloured button must use the colour the scheme pairs with its background. Magenta
    // stands for a colour without a partner, which falls back to onPrimary.
    void foregroundForEachActionColour()
    {
        // Exists only to look up the colour scheme, so it is never shown.
        QWidget context;
        const AppColorScheme &scheme = kitScheme(&context);
        QCOMPARE(OrderActionsCard::foregroundForActionColor(scheme, scheme.error), scheme.onError);
        QCOMPARE(OrderActionsCard::foregroundForActionColor(scheme, scheme.tertiary), scheme.onTertiary);
        QCOMPARE(OrderActionsCard::foregroundForActionColor(scheme, scheme.secondary), scheme.onSecondary);
        QCOMPARE(OrderActionsCard::foregroundForActionColor(scheme, scheme.primary), scheme.onPrimary);
        QCOMPARE(OrderActionsCard::foregroundForActionColor(scheme, QColor(Qt::magenta)), scheme.onPrimary);
    }

    // Separates an empty reason from no answer. Confirming blanks answers with an empty string;
    // cancelling answers with an empty optional, even when something was typed.
    void rejectDialogAnswersTheTrimmedReason_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("answer"); // "<none>": no answer
        QTest::newRow("blanks") << u"   "_qs << true << QString(u""_qs);
        QTest::newRow("reason") << u"  Blurry photo "_qs << true << u"Blurry photo"_qs;
        QTest::newRow("cancelled") << u"Blurry"_qs << false << u"<none>"_qs;
    }

    // Follows the dialog from showing to deletion and checks that the callback runs exactly once
    // with the right answer.
    void rejectDialogAnswersTheTrimmedReason()
    {
        QFETCH(QString, typed);
        QFETCH(bool, confirm);
        QFETCH(QString, answer);
        QWidget context;
        context.show();
        int calls = 0;
        std::optional<QString> got;
        // The QPointer turns null when the dialog is destroyed. The wait below depends on that; a
        // plain pointer would dangle instead.
        QPointer<QDialog> dialog = showRejectDeliveryProofDialog(&context, [&](std::optional<QString> reason) {
            ++calls;
            got = reason;
        });
        QVERIFY(dialog && dialog->isVisible());
        dialog->findChild<AppTextField *>(u"rejectionReasonField"_qs)->setText(typed);
        dialog
            ->findChild<QPushButton *>(confirm ? u"rejectDeliveryProofConfirmButton"_qs
                                               : u"rejectDeliveryProofCancelButton"_qs)
            ->click();
        // Waits until the closed dialog has really been deleted. Checking calls only afterwards
        // also catches a second answer given while it closes.
        QTRY_VERIFY(!dialog);
        QCOMPARE(calls, 1);
        QCOMPARE(got.value_or(u"<none>"_qs), answer);
    }

    // Seconds are counted from m_now; a negative number lies in the past.
    void countdown_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expired");
        // 86400 + 7200 + 180 + 59 seconds are 1 day, 2 hours and 3 minutes; the remaining 59
        // seconds are dropped, not rounded up to a fourth minute.
        QTest::newRow("1 d 2 h 3 m 59 s")
            << qint64(86400 + 2 * 3600 + 3 * 60 + 59) << orderActionsCardL10n().partialRefundOfferExpiresIn(1, 2, 3) << false;
        // The moment of expiry still counts as open: the text shows zeros, and the offer expires
        // only once that moment has passed, as the next row checks.
        QTest::newRow("exactly now") << qint64(0) << orderActionsCardL10n().partialRefundOfferExpiresIn(0, 0, 0) << false;
        QTest::newRow("one second past") << qint64(-1) << orderActionsCardL10n().depositExpiredStatus() << true;
    }

    void countdown()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(QString, text);
        QFETCH(bool, expired);
        const auto expiry =
            porlu::api::WireDateTime::fromMillisecondsSinceEpoch(m_now.toMSecsSinceEpoch() + secondsLeft * 1000, true);
        // Text, state and colour must be right straight after construction, since no tick is sent
        // here.
        CountdownTimerWidget countdown(expiry);
        QCOMPARE(countdown.text(), text);
        QCOMPARE(countdown.isExpired(), expired);
        QWidget context;
        // The colour is read from the widget's property, and it must change to the error colour
        // together with the expired text.
        QCOMPARE(countdown.property("textColor").value<QColor>(),
                 expired ? kitScheme(&context).error : OrderActionsCard::tertiaryOf(kitScheme(&context)));
    }

    // The offer has 60 seconds: first 1 minute left, then 0 minutes at 59 seconds, then expired at
    // 61. Only two ticks of one second are sent meanwhile, so the widget has to read the clock at
    // each tick; counting ticks down would leave 58 seconds.
    void countdownTicksEverySecond()
    {
        const auto expiry =
            porlu::api::WireDateTime::fromMillisecondsSinceEpoch(m_now.toMSecsSinceEpoch() + 60 * 1000, true);
        const QDateTime start = m_now;
        CountdownTimerWidget countdown(expiry);
        QCOMPARE(countdown.text(), orderActionsCardL10n().partialRefundOfferExpiresIn(0, 0, 1));
        // The time moves before the tick, because the tick is what makes the widget read it. The
        // other way round the text would still show the old minute.
        m_now = start.addSecs(59);
        m_ticks.advance(1000);
        QCOMPARE(countdown.text(), orderActionsCardL10n().partialRefundOfferExpiresIn(0, 0, 0));
        m_now = start.addSecs(61);
        m_ticks.advance(1000);
        QVERIFY(countdown.isExpired());
        QCOMPARE(countdown.text(), orderActionsCardL10n().depositExpiredStatus());
        // Puts the shared time back, so the slots that run later start from the same moment.
        m_now = start;
    }

    // Packs three outcomes into an int: 1 accepted, 0 rejected, -1 closed without a choice. The
    // last must not be taken for a rejection.
    void partialRefundDialog_data()
    {
        QTest::addColumn<QString>("button"); // empty: dismissed
        QTest::addColumn<int>("answer");     // -1 none, 0 false, 1 true
        QTest::newRow("accept") << u"partialRefundAcceptButton"_qs << 1;
        QTest::newRow("reject") << u"partialRefundRejectButton"_qs << 0;
        QTest::newRow("dismissed") << QString() << -1;
    }

    void partialRefundDialog()
    {
        QFETCH(QString, button);
        QFETCH(int, answer);
        QWidget context;
        context.show();
        int calls = 0;
        std::optional<bool> got;
        // An hour ahead, so the offer is still open and its buttons can be tried.
        const auto expiry =
            porlu::api::WireDateTime::fromMillisecondsSinceEpoch(m_now.toMSecsSinceEpoch() + 3600 * 1000, true);
        QPointer<QDialog> dialog =
            showPartialRefundOfferDialog(&context, expiry, 12.5, [&](std::optional<bool> accepted) {
                ++calls;
                got = accepted;
            });
        // The amount always has two decimals: 12.5 is shown as 12.50.
        QCOMPARE(dialog->findChild<QLabel *>(u"partialRefundAmount"_qs)->text(),
                 orderActionsCardL10n().partialRefundAmountValue(u"12.50 USDT"_qs));
        QVERIFY(dialog->findChild<CountdownTimerWidget *>());
        // reject() is what QDialog itself calls on Escape, so this takes the path of a user who
        // closes the dialog without pressing a button.
        if (button.isEmpty())
            dialog->reject();
        else
            dialog->findChild<QPushButton *>(button)->click();
        QTRY_VERIFY(!dialog);
        // Dismissal must answer too, and a button press must not answer a second time when the
        // dialog closes.
        QCOMPARE(calls, 1);
        QCOMPARE(got ? int(*got) : -1, answer);
    }

    // Confidence arrives as a fraction and is shown as a whole percentage.
    void aiResultDialog_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("recommendation");
        QTest::addColumn<QString>("confidence");
        QTest::addColumn<QString>("fallback"); // empty: no notice
        QTest::addColumn<int>("concerns");
        // 0.876 is 87.6 percent and is rounded to 88, not cut to 87.
        QTest::newRow("accept, 0.876") << QByteArray(R"({"recommendation":"ACCEPT","confidence":0.876})")
                                       << orderActionsCardL10n().aiRecommendationAccept() << u"88"_qs << QString() << 0;
        QTest::newRow("ask") << QByteArray(R"({"recommendation":"ASK_CLARIFICATION","confidence":0.5})")
                             << orderActionsCardL10n().aiRecommendationAskClarification() << u"50"_qs << QString() << 0;
        QTest::newRow("reject with concerns")
            << QByteArray(R"({"recommendation":"REJECT","confidence":0.1,"concerns":["Blurry","Wrong box"]})")
            << orderActionsCardL10n().aiRecommendationReject() << u"10"_qs << QString() << 2;
        // Two missing keys at once: without a confidence the dialog shows 0, and without a
        // provider the fallback notice puts "-" in its place.
        QTest::newRow("manual review, fallback without provider")
            << QByteArray(R"({"recommendation":"MANUAL_REVIEW","fallbackUsed":true})")
            << orderActionsCardL10n().aiRecommendationManualReview() << u"0"_qs << orderActionsCardL10n().aiValidationFallback(u"-"_qs) << 0;
        // A recommendation the app doesn't know is shown as no conclusion. A confidence of 1 is
        // the top of the range and gives 100.
        QTest::newRow("unknown") << QByteArray(R"({"recommendation":"SOMETHING_NEW","confidence":1})")
                                 << orderActionsCardL10n().aiRecommendationNoConclusion() << u"100"_qs << QString() << 0;
    }

    void aiResultDialog()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, recommendation);
        QFETCH(QString, confidence);
        QFETCH(QString, fallback);
        QFETCH(int, concerns);
        QWidget context;
        context.show();
        const auto response = recordOf<porlu::api::ProofAiValidationResponse>(Json::parse(json.toStdString()));
        QPointer<QDialog> dialog = showAiValidationResultDialog(&context, response);
        QCOMPARE(dialog->findChild<QLabel *>(u"aiRecommendationBadge"_qs)->text(), recommendation);
        QCOMPARE(dialog->findChild<QLabel *>(u"aiValidationConfidence"_qs)->text(),
                 orderActionsCardL10n().aiValidationConfidence(confidence));
        // Without a fallback the label isn't created at all. A null result is turned into an empty
        // string so that it matches the row's empty column.
        auto *notice = dialog->findChild<QLabel *>(u"aiValidationFallback"_qs);
        QCOMPARE(notice ? notice->text() : QString(), fallback);
        for (int i = 0; i < concerns; ++i)
            QVERIFY(dialog->findChild<QLabel *>(u"aiValidationConcern_"_qs + QString::number(i))
                        ->text()
                        .startsWith(u"• "_qs));
        // Concern labels are numbered from 0, so the one numbered with the count must not exist.
        // With two concerns that is _2; with none it is _0, which shows that the list is empty.
        QVERIFY(!dialog->findChild<QLabel *>(u"aiValidationConcern_"_qs + QString::number(concerns)));
        dialog->findChild<QPushButton *>(u"aiProofResultGotItButton"_qs)->click();
        QTRY_VERIFY(!dialog);
    }

    // Escape normally rejects a QDialog, but this one must stay open while the check runs.
    void aiLoadingDialogIgnoresEscape()
    {
        QWidget context;
        context.show();
        QPointer<QDialog> dialog = showAiProofLoadingDialog(&context);
        QVERIFY(dialog->isVisible());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog && dialog->isVisible());
        // The dialog still closes when code calls done(), and it is deleted afterwards like the
        // others.
        dialog->done(QDialog::Accepted);
        QTRY_VERIFY(!dialog);
    }

    // Seven days are 604800 seconds, and the window includes its last second. The processing time
    // of the return record decides; the order's update time counts only when there is no record.
    void disputeWindow_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<int>("processedSecondsAgo"); // -1: no return record
        QTest::addColumn<int>("updatedSecondsAgo");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("exactly 7 days") << QByteArray("RETURN_REJECTED") << 604800 << 0 << true;
        // The order was updated just now, yet the answer is no: a fresh update doesn't extend the
        // window when a record gives an older processing time.
        QTest::newRow("7 days and a second") << QByteArray("RETURN_REJECTED") << 604801 << 0 << false;
        QTest::newRow("no record: the update counts") << QByteArray("RETURN_REJECTED") << -1 << 604800 << true;
        QTest::newRow("no record, too late") << QByteArray("RETURN_REJECTED") << -1 << 604801 << false;
        // Ten seconds is well within the window, so here the status alone must refuse the dispute.
        QTest::newRow("another status") << QByteArray("RETURN_REQUESTED") << 10 << 10 << false;
    }

    void disputeWindow()
    {
        QFETCH(QByteArray, status);
        QFETCH(int, processedSecondsAgo);
        QFETCH(int, updatedSecondsAgo);
        QFETCH(bool, allowed);
        // Writes times in whole seconds. m_now has no fraction either, so the rows meet the limit
        // exactly.
        const auto iso = [this](int ago) { return m_now.addSecs(-ago).toString(Qt::ISODate).toStdString(); };
        const auto order =
            OrderWire("O1").status(status.toStdString()).with("updatedAt", iso(updatedSecondsAgo)).record();
        // Stays empty for -1, which is how the rows without a return record reach the fallback to
        // the update time.
        std::optional<porlu::api::OrderReturnRecord> record;
        if (processedSecondsAgo >= 0)
            record = recordOf<porlu::api::OrderReturnRecord>(
                porlu::test::returnRecordWire({{"processedAt", iso(processedSecondsAgo)}}));
        QCOMPARE(canCreateDisputeWithin7Days(order, record), allowed);
        // Without an order there is no dispute, whatever the record says.
        QVERIFY(!canCreateDisputeWithin7Days(std::nullopt, record));
    }

    // The code of an ApiException decides first; for other failures the status number or a network
    // word has to be found in the message. A number counts only when it stands alone.
    void refundOfferErrorText_data()
    {
        QTest::addColumn<int>("kind"); // 0: ApiException, 1: other failure
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text"); // "<generic>": operationFailedWithError, in words
        QTest::newRow("400") << 0 << 400 << u"bad"_qs << orderActionsCardL10n().refundOfferBadRequest();
        QTest::newRow("403") << 0 << 403 << u"no"_qs << orderActionsCardL10n().refundOfferPermissionDenied();
        QTest::newRow("404") << 0 << 404 << u"gone"_qs << orderActionsCardL10n().refundOfferOrderNotFound();
        // "14030" contains 403, but as part of a longer number. It must not be reported as a
        // missing permission.
        QTest::newRow("500 naming order 14030") << 0 << 500 << u"Order 14030 failed"_qs << u"<generic>"_qs;
        // Checks both kinds of neighbour: 4041 has a digit after 404, and 403x has a letter after
        // 403. Neither counts as a status.
        QTest::newRow("500 naming 4041") << 0 << 500 << u"code 4041 and 403x"_qs << u"<generic>"_qs;
        QTest::newRow("network") << 0 << 0 << u"Network unreachable"_qs << orderActionsCardL10n().refundOfferNetworkFailed();
        // No code is available here, so the 403 standing alone in the text gives the same message
        // as an ApiException with that code.
        QTest::newRow("text with 403") << 1 << 0 << u"HTTP 403 Forbidden"_qs << orderActionsCardL10n().refundOfferPermissionDenied();
        QTest::newRow("text with 14030") << 1 << 0 << u"order 14030"_qs << u"<generic>"_qs;
        QTest::newRow("timeout") << 1 << 0 << u"request timeout"_qs << orderActionsCardL10n().refundOfferNetworkFailed();
    }

    void refundOfferErrorText()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, text);
        // The function under test takes an exception_ptr, so the exceptions are wrapped without
        // being thrown. The code column is ignored for kind 1, because runtime_error carries only
        // text.
        std::exception_ptr error = kind == 0 ? std::make_exception_ptr(porlu::api::ApiException(code, message))
                                             : std::make_exception_ptr(std::runtime_error(message.toStdString()));
        const QString got = refundOfferErrorMessage(error, orderActionsCardL10n());
        // The general text is built around a plain request to try again later, so the raw message,
        // such as "order 14030", must not show up in it.
        if (text == u"<generic>"_qs)
            QCOMPARE(got, orderActionsCardL10n().operationFailedWithError(orderActionsCardL10n().pleaseTryAgainLater()));
        else
            QCOMPARE(got, text);
    }
};

// Supplies main() with the application object that the widgets need before they can be created,
// then runs the slots of the class.
QTEST_MAIN(OrderActionsCardTest)
#include "tst_order_actions_card.moc"
