// The cards of the seller's order detail: the action card's buttons from the server's codes and the order's
// pickup service, its buttons by status without the server's lists, when it shows at all, its two hints,
// the blocked list's lines and their texts, buttons in a row from 440 of width; and the information cards:
// the purchase link of a single line awaiting shipment, the buyer's rows, the delivery card's sections and
// rows, the verification code, the order number's copy and note, and the summary's shipping fee.
#include "../orders/orders_test_support.h"

#include "features/seller/presentation/order_detail/seller_order_action_card.h"
#include "features/seller/presentation/order_detail/seller_order_info_cards.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/json.h"
#include "porlu/api/model/delivery_detail.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::OrderWire;

#include "test_metatypes.h"

namespace {

// Expected texts that are not written out as literals come from this catalogue, so a reworded
// translation does not break those checks. The literals such as "Ship" hold because initTestCase
// has set the locale to "en" first.
const porlu::l10n::AppLocalizations &sellerOrderDetailCardsTexts()
{
    return porlu::l10n::catalogue();
}

// Every action in these tests goes through the JSON parser, so the card is given what a server
// answer would produce, including entries with a missing code or label.
QList<porlu::api::OrderActionState> sellerOrderDetailCardsActionsOf(const Json &list)
{
    return porlu::api::OrderActionState::listFromJson(list);
}

// The actions of these codes, with no label.
Json codes(std::initializer_list<const char *> names)
{
    // codes({"SHIP_LOGISTICS", "CANCEL_ORDER"}) gives
    // [{"code":"SHIP_LOGISTICS"},{"code":"CANCEL_ORDER"}]. As no label is sent, the buttons have
    // to show their own localized text.
    Json list = Json::array();
    for (const char *name : names)
        list.push_back(Json{{"code", name}});
    return list;
}

// A null pickup adds no key, so the wire's default stands, which the cards treat as having no
// pickup service. A ship button therefore needs a pickup passed here. The id SO-9 is what the
// recorded calls are compared with.
porlu::api::Order orderWith(const char *status, const Json &pickup = Json())
{
    OrderWire wire("SO-9");
    wire.status(status);
    if (!pickup.is_null())
        wire.with({{"pickupServiceType", pickup}});
    return wire.record();
}

QString styleName(SellerOrderActionStyle style)
{
    // There is no default label, so a compiler with switch warnings on can point at a style added
    // later. The return after the switch gives an empty name for a value outside the three.
    switch (style) {
    case SellerOrderActionStyle::primary: return u"primary"_qs;
    case SellerOrderActionStyle::danger: return u"danger"_qs;
    case SellerOrderActionStyle::dangerOutline: return u"dangerOutline"_qs;
    }
    return {};
}

// "style label", one per button, in order; an upload icon is marked with "+".
QStringList described(const QList<SellerOrderActionButton> &buttons)
{
    // One string carries style, icon and label, for example "primary+ Submit delivery proof" or
    // "danger Reply to dispute". Exactly one space follows the style and its mark; the server
    // button test relies on that to cut the label back out.
    QStringList out;
    for (const SellerOrderActionButton &button : buttons)
        out << styleName(button.style) + (button.uploadIcon ? u"+ "_qs : u" "_qs) + button.label;
    return out;
}

// What a card shows in order: "§section" for a section label, "label=value" for a row.
QStringList cardContent(const QWidget *card)
{
    // The order is that of the object tree, not of positions on the screen. A card that adds its
    // widgets in another order changes this list even when the layout looks the same.
    QStringList out;
    for (const QWidget *widget : card->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        if (name == u"sellerOrderFulfillmentSource" || name == u"sellerOrderBuyerDestination") {
            // The cast is unchecked, so both section names must stay on widgets that are QLabel.
            out << u"§"_qs + static_cast<const QLabel *>(widget)->text();
        } else if (name == u"orderInfoRow") {
            // Label and value are looked up inside the row by type and object name, so renaming
            // either in the row widget empties that half of "label=value".
            const auto *label = widget->findChild<ElidedLabel *>(u"orderInfoRowLabel"_qs);
            QString value;
            // The value may be either of two widget types under the same object name, so both are
            // tried. An empty value still yields a line, as in "Recipient=", which keeps a row
            // with empty text distinct from a row that is absent.
            if (const auto *plain = widget->findChild<QLabel *>(u"orderInfoRowValue"_qs))
                value = plain->text();
            else if (const auto *elided = widget->findChild<ElidedLabel *>(u"orderInfoRowValue"_qs))
                value = elided->text();
            out << (label ? label->text() : QString()) + u"="_qs + value;
        }
    }
    return out;
}

// Held through a shared_ptr, so the log lives as long as any callback that writes to it, whichever
// of the card and the test's own pointer goes first.
struct ActionCalls {
    QStringList calls;
};

SellerOrderActionCallbacks recordingCallbacks(std::shared_ptr<ActionCalls> calls)
{
    // Two lambdas in a row: the outer one fixes the name, the inner one is the callback and
    // appends "name:order id", such as "ship:SO-9". The name is kept as a bare pointer, which is
    // valid because string literals are passed.
    const auto record = [calls](const char *name) {
        return [calls, name](const porlu::api::Order &order) {
            calls->calls << QString::fromLatin1(name) + u":"_qs + order.id;
        };
    };
    // Designated initializers must follow the order in which the struct declares its fields. Each
    // operation gets its own word, so a button wired to the wrong callback shows up in the log.
    return SellerOrderActionCallbacks{
        .onSubmitDeliveryProof = record("proof"),
        .onShip = record("ship"),
        .onCancel = record("cancel"),
        .onReviewReturn = record("review"),
        .onReplyDispute = record("reply"),
        .onConfirmReturnReceived = record("received"),
    };
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and pairs each test with the
// slot of the same name plus "_data", whose rows it runs one by one. The tests build their own
// orders and cards; what they share is the locale set at the start.
class SellerOrderDetailCardsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots, the "_data" ones included. That matters because some rows
    // read the catalogue while they are being built, and would otherwise hold texts of another
    // language.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    // ---- the action card ----

    void serverButtonsFollowTheCodesAndThePickupService_data()
    {
        // Column names and types must match the QFETCH lines of the test exactly. A mismatch shows
        // when the test runs, not when it compiles.
        QTest::addColumn<Json>("available");
        QTest::addColumn<Json>("pickup");
        QTest::addColumn<QStringList>("buttons");
        // With both ship codes in the list a single Ship button is expected: the code that does
        // not fit the pickup service falls away, so the seller does not see two buttons with the
        // same text.
        const Json bothShips = codes({"SHIP_LOGISTICS", "SHIP_PLATFORM"});
        QTest::newRow("both ship codes, platform delivery")
            << bothShips << Json("PLATFORM_DELIVERY") << QStringList{u"primary Ship"_qs};
        QTest::newRow("both ship codes, home delivery")
            << bothShips << Json("HOME_DELIVERY") << QStringList{u"primary Ship"_qs};
        // A pickup service the vocabulary does not know reads as none.
        QTest::newRow("both ship codes, an unknown pickup service") << bothShips << Json("DRONE") << QStringList();
        // Without a pickup service neither ship code can be matched to a way of shipping, so both
        // go, while the cancel code between them stays.
        QTest::newRow("no pickup service: no ship button, the rest kept")
            << codes({"SHIP_LOGISTICS", "CANCEL_ORDER", "SHIP_PLATFORM"}) << Json()
            << QStringList{u"dangerOutline Cancel Order"_qs};
        // The code is judged against the service by itself: no logistics code stands beside it
        // here, and it is still dropped rather than shown as a general Ship button.
        QTest::newRow("platform code for a home delivery: dropped")
            << codes({"SHIP_PLATFORM", "PROCESS_RETURN"}) << Json("HOME_DELIVERY")
            << QStringList{u"primary Review return"_qs};
        // CANCEL_DIGITAL_ORDER and CANCEL_ORDER both give a Cancel Order button and equal buttons
        // are not merged, so six codes make six buttons. The order is always PENDING_SHIPMENT
        // here, which shows that the codes are not filtered by status.
        QTest::newRow("every code with a button, in the server's order")
            << codes({"RESPOND_DISPUTE", "SUBMIT_DELIVERY_PROOF", "CANCEL_DIGITAL_ORDER", "PROCESS_RETURN",
                      "CONFIRM_RETURN_RECEIVED", "CANCEL_ORDER"})
            << Json("HOME_DELIVERY")
            << QStringList{u"danger Reply to dispute"_qs,         u"primary+ Submit delivery proof"_qs,
                           u"dangerOutline Cancel Order"_qs,      u"primary Review return"_qs,
                           u"primary Confirm return received"_qs, u"dangerOutline Cancel Order"_qs};
        // The order is PENDING_SHIPMENT, which by status alone would offer Ship and Cancel Order.
        // The empty result shows that a server list with entries, even if none has a button, keeps
        // the status buttons from coming back. The last entry has a label but no code.
        QTest::newRow("codes without buttons") << Json::array(
            {Json{{"code", "CONFIRM_RECEIVED"}}, Json{{"code", "ADMIN_JUDGE_DISPUTE"}}, Json{{"code", "OPEN_DISPUTE"}},
             Json{{"code", "UPDATE_RETURN_SHIPPING"}}, Json{{"code", "SOMETHING_NEW"}}, Json{{"label", "No code"}}})
                                               << Json("HOME_DELIVERY") << QStringList();
        // "  Hand to carrier  " becomes "Hand to carrier", while "   " and "" count as no label
        // and give the localized text of the code.
        QTest::newRow("labels trimmed, blank ones fall back")
            << Json::array({Json{{"code", "SHIP_LOGISTICS"}, {"label", "  Hand to carrier  "}},
                            Json{{"code", "CANCEL_ORDER"}, {"label", "   "}},
                            Json{{"code", "PROCESS_RETURN"}, {"label", ""}}})
            << Json("HOME_DELIVERY")
            << QStringList{u"primary Hand to carrier"_qs, u"dangerOutline Cancel Order"_qs,
                           u"primary Review return"_qs};
    }

    void serverButtonsFollowTheCodesAndThePickupService()
    {
        QFETCH(Json, available);
        QFETCH(Json, pickup);
        QFETCH(QStringList, buttons);
        const porlu::api::Order order = orderWith("PENDING_SHIPMENT", pickup);
        const auto list = sellerOrderDetailCardsActionsOf(available);
        // The static function is checked first, with style and icon; the card built below from the
        // same order and list must then agree with it.
        QCOMPARE(described(SellerOrderActionCard::buttonsFor(order, list, {}, sellerOrderDetailCardsTexts())), buttons);
        // The card shows exactly those buttons, under its title.
        SellerOrderActionCard card(order, {}, list, {});
        QCOMPARE(card.findChild<QLabel *>(u"sellerOrderActionsTitle"_qs)->text(), u"Order actions"_qs);
        QStringList shown;
        // The wrap is null when there are no buttons, so it is tested before use; the last check
        // of this test pins that rule in both directions.
        if (card.buttonWrap()) {
            for (const QPushButton *button : card.buttonWrap()->buttons())
                shown << button->text();
        }
        // Cutting at the first space leaves the whole label, spaces included: "primary+ Submit
        // delivery proof" gives "Submit delivery proof".
        QStringList labels;
        for (const QString &button : buttons)
            labels << button.section(u' ', 1);
        QCOMPARE(shown, labels);
        QCOMPARE(card.buttonWrap() != nullptr, !buttons.isEmpty());
    }

    void aPlatformOrderKeepsOnlyThePlatformShipCode()
    {
        // Three codes go in and two come out: SHIP_LOGISTICS does not fit platform delivery, and
        // the other two keep the order they had on the server.
        const auto effective = SellerOrderActionCard::effectiveAvailableActions(
            orderWith("PENDING_SHIPMENT", "PLATFORM_DELIVERY"),
            sellerOrderDetailCardsActionsOf(codes({"SHIP_LOGISTICS", "CANCEL_ORDER", "SHIP_PLATFORM"})));
        QCOMPARE(effective.size(), 2);
        QCOMPARE(effective[0].code->wireText(), u"CANCEL_ORDER"_qs);
        QCOMPARE(effective[1].code->wireText(), u"SHIP_PLATFORM"_qs);
        // Without a ship code the list is the server's, untouched.
        const auto untouched = sellerOrderDetailCardsActionsOf(codes({"CONFIRM_RECEIVED", "CANCEL_ORDER"}));
        // This order has no pickup service, the case in which ship codes are dropped, so the equal
        // lists show that the filter touches nothing but ship codes.
        QCOMPARE(SellerOrderActionCard::effectiveAvailableActions(orderWith("PENDING_SHIPMENT"), untouched), untouched);
    }

    void theStatusButtonsWithoutTheServersLists_data()
    {
        // These rows run with both server lists empty, where the order's status decides the
        // buttons. The pickup service is HOME_DELIVERY throughout.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("purchase in progress")
            << u"PURCHASE_IN_PROGRESS"_qs << QStringList{u"primary+ Submit delivery proof"_qs};
        QTest::newRow("pending shipment")
            << u"PENDING_SHIPMENT"_qs << QStringList{u"primary Ship"_qs, u"dangerOutline Cancel Order"_qs};
        QTest::newRow("return requested") << u"RETURN_REQUESTED"_qs << QStringList{u"primary Review return"_qs};
        QTest::newRow("dispute opened") << u"DISPUTE_OPENED"_qs << QStringList{u"danger Reply to dispute"_qs};
        QTest::newRow("return shipped by the buyer")
            << u"RETURN_SHIPPED_BY_BUYER"_qs << QStringList{u"primary Confirm return received"_qs};
    }

    void theStatusButtonsWithoutTheServersLists()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, buttons);
        // The temporary byte array lives to the end of this full expression, long enough for
        // orderWith to build the record. Keeping the constData() pointer for a later statement
        // would leave it dangling.
        const porlu::api::Order order = orderWith(status.toLatin1().constData(), "HOME_DELIVERY");
        // A status that yields buttons must also make the card appear, or they could not be
        // reached; both are asked with the same empty lists.
        QVERIFY(SellerOrderActionCard::canShow(order, {}, {}));
        QCOMPARE(described(SellerOrderActionCard::buttonsFor(order, {}, {}, sellerOrderDetailCardsTexts())), buttons);
    }

    // A reply goes to the dispute's own record: without one the card offers none, whoever decides the buttons,
    // and its hint says why.
    void noDisputeRecordNoReply_data()
    {
        QTest::addColumn<Json>("available");
        QTest::addColumn<QStringList>("buttons");
        // An empty list leaves the choice to the status, whose one button for an open dispute is
        // the reply, so nothing remains. In the next row the server decides and its cancel button
        // survives.
        QTest::newRow("by status") << Json::array() << QStringList();
        QTest::newRow("by the server") << codes({"RESPOND_DISPUTE", "CANCEL_ORDER"})
                                       << QStringList{u"dangerOutline Cancel Order"_qs};
    }

    void noDisputeRecordNoReply()
    {
        QFETCH(Json, available);
        QFETCH(QStringList, buttons);
        const porlu::api::Order order = orderWith("DISPUTE_OPENED", "HOME_DELIVERY");
        const auto list = sellerOrderDetailCardsActionsOf(available);
        const auto &texts = sellerOrderDetailCardsTexts();
        // The last argument tells whether the dispute has a record. The call with true comes first
        // to prove that the reply would be offered otherwise, so its absence below is due to the
        // flag alone.
        QVERIFY(described(SellerOrderActionCard::buttonsFor(order, list, {}, texts, true))
                    .contains(u"danger Reply to dispute"_qs));
        QCOMPARE(described(SellerOrderActionCard::buttonsFor(order, list, {}, texts, false)), buttons);
        // The flag follows the parent in the constructor. Tests that leave it out get the usual
        // dispute hint, so its default stands for a record being there.
        SellerOrderActionCard card(order, {}, list, {}, nullptr, false);
        QStringList shown;
        if (card.buttonWrap()) {
            for (const QPushButton *button : card.buttonWrap()->buttons())
                shown << button->objectName();
        }
        // Matched by object name instead of text, so a changed label cannot hide a reply button
        // that is still there.
        QVERIFY2(!shown.contains(u"sellerOrderActionReplyDispute"_qs), qPrintable(shown.join(u", ")));
        // The hint stays even in the row where the server's list has the reply code but no reply
        // button is shown; its text changes to the one about the missing record.
        QVERIFY(card.disputeHint());
        QCOMPARE(card.disputeHint()->text(), texts.sellerOrderDisputeRecordMissingHint());
    }

    void onlyABlockedListGivesNoButtons()
    {
        const porlu::api::Order order = orderWith("PENDING_SHIPMENT", "HOME_DELIVERY");
        // By status this order would offer Ship and Cancel Order. One blocked entry with no
        // available list is enough to switch those off, since the server has then spoken about the
        // order's actions.
        const auto blocked =
            sellerOrderDetailCardsActionsOf(Json::array({Json{{"code", "SHIP_LOGISTICS"}, {"reasonMessage", "Held"}}}));
        QVERIFY(SellerOrderActionCard::buttonsFor(order, {}, blocked, sellerOrderDetailCardsTexts()).isEmpty());
        SellerOrderActionCard card(order, {}, {}, blocked);
        // The card has to be laid out before its geometry can be read, so it gets a size and is
        // shown first.
        card.resize(500, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QVERIFY(!card.buttonWrap());
        QVERIFY(card.blockedList());
        // 16 below the title when there are no buttons.
        const QLabel *title = card.findChild<QLabel *>(u"sellerOrderActionsTitle"_qs);
        // QRect::bottom() is the last row inside the rectangle, hence the extra minus one. With a
        // title from y 0 and 20 high, bottom is 19, and a list at 36 gives 36 - 19 - 1 = 16.
        QCOMPARE(card.blockedList()->geometry().top() - title->geometry().bottom() - 1, 16);
    }

    void whenTheCardShows_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<Json>("available");
        QTest::addColumn<Json>("blocked");
        QTest::addColumn<bool>("shows");
        // These are the five statuses that have buttons of their own, so the card appears without
        // any server list.
        for (const char *status : {"PENDING_SHIPMENT", "PURCHASE_IN_PROGRESS", "RETURN_SHIPPED_BY_BUYER",
                                   "RETURN_REQUESTED", "DISPUTE_OPENED"})
            QTest::newRow(status) << QString::fromLatin1(status) << Json::array() << Json::array() << true;
        // DISPUTE_RESPONDED is among the statuses that do not show the card by themselves,
        // although a card built directly for that status does carry the dispute hint.
        for (const char *status : {"DISPUTE_RESPONDED", "SHIPPED", "COMPLETED_FINAL", "CANCELLED_BY_SELLER"})
            QTest::newRow(status) << QString::fromLatin1(status) << Json::array() << Json::array() << false;
        // CONFIRM_RECEIVED has no button on this card, yet a list with an entry is enough to show
        // it. The rule looks at whether the lists are empty, not at what they would draw.
        QTest::newRow("shipped with an allowed action")
            << u"SHIPPED"_qs << codes({"CONFIRM_RECEIVED"}) << Json::array() << true;
        QTest::newRow("completed with a blocked action")
            << u"COMPLETED_FINAL"_qs << Json::array() << codes({"OPEN_DISPUTE"}) << true;
    }

    void whenTheCardShows()
    {
        QFETCH(QString, status);
        QFETCH(Json, available);
        QFETCH(Json, blocked);
        QFETCH(bool, shows);
        // The order carries no pickup service here, so PENDING_SHIPMENT shows the card even when
        // nothing says how the goods are to be shipped.
        QCOMPARE(SellerOrderActionCard::canShow(orderWith(status.toLatin1().constData()),
                                                sellerOrderDetailCardsActionsOf(available),
                                                sellerOrderDetailCardsActionsOf(blocked)),
                 shows);
    }

    void theHints_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<Json>("available");
        QTest::addColumn<Json>("blocked");
        QTest::addColumn<bool>("disputeHint");
        QTest::addColumn<bool>("returnHint");
        // With no available actions the status decides the dispute hint, both before and after the
        // seller's answer.
        QTest::newRow("disputed, no lists") << u"DISPUTE_OPENED"_qs << Json::array() << Json::array() << true << false;
        QTest::newRow("dispute answered, no lists")
            << u"DISPUTE_RESPONDED"_qs << Json::array() << Json::array() << true << false;
        // Once the server sends available actions they outrank the status: the dispute is still
        // open, but without a reply among them the hint would point to a button that is not there.
        QTest::newRow("disputed, the server offers no reply")
            << u"DISPUTE_OPENED"_qs << codes({"CANCEL_ORDER"}) << Json::array() << false << false;
        QTest::newRow("a reply offered whatever the status")
            << u"SHIPPED"_qs << codes({"RESPOND_DISPUTE"}) << Json::array() << true << false;
        QTest::newRow("return shipped, no lists")
            << u"RETURN_SHIPPED_BY_BUYER"_qs << Json::array() << Json::array() << false << true;
        // A blocked list does not displace the status for this hint, unlike for the buttons, where
        // a blocked entry alone removes them.
        QTest::newRow("return shipped, only blocked")
            << u"RETURN_SHIPPED_BY_BUYER"_qs << Json::array() << codes({"PROCESS_RETURN"}) << false << true;
        QTest::newRow("receipt offered") << u"SHIPPED"_qs << codes({"CONFIRM_RETURN_RECEIVED"}) << Json::array()
                                         << false << true;
        // The counterpart to the row above it: the status would give the hint, but the available
        // list lacks CONFIRM_RETURN_RECEIVED, so it goes.
        QTest::newRow("return shipped, other codes")
            << u"RETURN_SHIPPED_BY_BUYER"_qs << codes({"CONFIRM_RECEIVED"}) << Json::array() << false << false;
    }

    void theHints()
    {
        QFETCH(QString, status);
        QFETCH(Json, available);
        QFETCH(Json, blocked);
        QFETCH(bool, disputeHint);
        QFETCH(bool, returnHint);
        const porlu::api::Order order = orderWith(status.toLatin1().constData(), "HOME_DELIVERY");
        SellerOrderActionCard card(order, {}, sellerOrderDetailCardsActionsOf(available),
                                   sellerOrderDetailCardsActionsOf(blocked));
        // A hint that does not apply is null rather than hidden, which is why each is tested
        // before its text and colour are read.
        QCOMPARE(card.disputeHint() != nullptr, disputeHint);
        QCOMPARE(card.returnReceivedHint() != nullptr, returnHint);
        // The colours are taken from the scheme that applies to this card, so the checks hold for
        // whatever theme is active and do not fix any colour value.
        const AppColorScheme &scheme = kitScheme(&card);
        if (card.disputeHint()) {
            QCOMPARE(card.disputeHint()->text(), sellerOrderDetailCardsTexts().sellerOrderDisputeActionHint());
            QCOMPARE(card.disputeHint()->palette().color(QPalette::WindowText), scheme.error);
        }
        if (card.returnReceivedHint()) {
            QCOMPARE(card.returnReceivedHint()->text(),
                     sellerOrderDetailCardsTexts().sellerOrderReturnReceivedActionHint());
            QCOMPARE(card.returnReceivedHint()->palette().color(QPalette::WindowText), scheme.secondary);
        }
    }

    void theBlockedListShowsItsFirstThree()
    {
        // Each of the first three entries takes its text from another source: the label, the
        // reason and, with neither given, the code itself. The other two are there to be cut off.
        const Json blocked = Json::array({Json{{"code", "SHIP_LOGISTICS"}, {"label", "Ship"}},
                                          Json{{"code", "CANCEL_ORDER"}, {"reasonMessage", "Paid out"}},
                                          Json{{"code", "PROCESS_RETURN"}}, Json{{"code", "OPEN_DISPUTE"}},
                                          Json{{"code", "CONFIRM_RECEIVED"}}});
        SellerOrderActionCard card(orderWith("PENDING_SHIPMENT", "HOME_DELIVERY"), {},
                                   sellerOrderDetailCardsActionsOf(codes({"SHIP_LOGISTICS"})),
                                   sellerOrderDetailCardsActionsOf(blocked));
        SellerBlockedActionList *list = card.findChild<SellerBlockedActionList *>(u"sellerBlockedOrderActions"_qs);
        QVERIFY(list);
        QCOMPARE(list->lines(), (QStringList{u"Ship"_qs, u"Paid out"_qs, u"PROCESS_RETURN"_qs}));
        QCOMPARE(list->findChild<QLabel *>(u"sellerBlockedOrderActionsTitle"_qs)->text(),
                 sellerOrderDetailCardsTexts().temporarilyUnavailable());
        QCOMPARE(list->findChild<QLabel *>(u"sellerBlockedOrderAction_0"_qs)->font().pixelSize(), 12);
        // The line names count from zero, so index 3 would be the fourth line; its absence shows
        // that the cut applies to the widgets as well as to lines().
        QVERIFY(!list->findChild<QLabel *>(u"sellerBlockedOrderAction_3"_qs));
    }

    void aBlockedLine_data()
    {
        QTest::addColumn<Json>("action");
        QTest::addColumn<QString>("line");
        // Label and reason are joined by a full-width colon without spaces around it. The rows
        // below go down the fallbacks in turn: either one alone, then the code, then a general
        // text.
        QTest::newRow("label and reason")
            << Json{{"code", "SHIP_PLATFORM"}, {"label", "Ship"}, {"reasonMessage", "No rider"}}
            << u"Ship：No rider"_qs;
        QTest::newRow("both trimmed") << Json{{"label", "  Ship "}, {"reasonMessage", "\tNo rider  "}}
                                      << u"Ship：No rider"_qs;
        QTest::newRow("label only") << Json{{"code", "SHIP_PLATFORM"}, {"label", "Ship"}, {"reasonMessage", "  "}}
                                    << u"Ship"_qs;
        QTest::newRow("reason only") << Json{{"code", "SHIP_PLATFORM"}, {"label", ""}, {"reasonMessage", "No rider"}}
                                     << u"No rider"_qs;
        QTest::newRow("the code's wire text") << Json{{"code", "SHIP_PLATFORM"}, {"label", " "}} << u"SHIP_PLATFORM"_qs;
        // An empty object still parses to an action, so the list can hold an entry with no code,
        // label or reason, and its line must not be blank.
        QTest::newRow("nothing at all") << Json::object() << u"Order action"_qs;
        QTest::newRow("plain text") << Json{{"label", "<b>Ship</b>"}} << u"<b>Ship</b>"_qs;
    }

    void aBlockedLine()
    {
        QFETCH(Json, action);
        QFETCH(QString, line);
        const auto parsed = porlu::api::OrderActionState::fromJson(action);
        // The parser can return nothing, so this must pass before the result is dereferenced
        // below.
        QVERIFY(parsed);
        QCOMPARE(SellerOrderActionCard::blockedText(*parsed, sellerOrderDetailCardsTexts()), line);
        SellerOrderActionCard card(orderWith("SHIPPED"), {}, {}, QList<porlu::api::OrderActionState>{*parsed});
        const QLabel *shown = card.findChild<QLabel *>(u"sellerBlockedOrderAction_0"_qs);
        QCOMPARE(shown->text(), line);
        // text() returns the source string whatever the format, so comparing the text alone would
        // pass even if "<b>Ship</b>" were drawn in bold. The format has to be checked too.
        QCOMPARE(shown->textFormat(), Qt::PlainText);
    }

    void buttonsStandInARowFrom440_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("row");
        // 439 and 440 lie on either side of the limit, so a comparison that is off by one fails
        // one of the two rows.
        QTest::newRow("439") << 439 << false;
        QTest::newRow("440") << 440 << true;
    }

    void buttonsStandInARowFrom440()
    {
        QFETCH(int, width);
        QFETCH(bool, row);
        auto calls = std::make_shared<ActionCalls>();
        QWidget host;
        auto *column = new QVBoxLayout(&host);
        // The host adds no margins of its own, and the stretch below the card takes the spare
        // height. Without it the card could grow to fill the window and the height check further
        // down would fail.
        column->setContentsMargins(0, 0, 0, 0);
        auto *card = new SellerOrderActionCard(orderWith("PENDING_SHIPMENT", "HOME_DELIVERY"),
                                               recordingCallbacks(calls), {}, {}, &host);
        column->addWidget(card);
        column->addStretch(1);
        host.resize(600, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The button area is the card's inner width.
        SellerOrderActionButtonWrap *wrap = card->buttonWrap();
        QVERIFY(wrap);
        // The card's padding makes the wrap narrower than the host by a fixed amount, so the host
        // is changed by the difference. If the host is 600 and the wrap 568, a target of 440 gives
        // 600 + 440 - 568 = 472.
        host.resize(host.width() + width - wrap->width(), 400);
        // The resize reaches the wrap through the layout, which may need the event loop, so the
        // width is awaited instead of compared at once.
        QTRY_COMPARE(wrap->width(), width);
        QCOMPARE(wrap->isRow(), row);
        // Both server lists are empty, so the buttons are those of the status, with Ship before
        // Cancel Order.
        QPushButton *ship = wrap->buttons().at(0);
        QPushButton *cancel = wrap->buttons().at(1);
        if (row) {
            QCOMPARE(ship->y(), cancel->y());
            QCOMPARE(cancel->x() - ship->geometry().right() - 1, 16);
            // Equal halves may differ by one pixel when the width does not divide evenly. At 440
            // each gets (440 - 16) / 2 = 212, and the sum below makes sure no pixel is left over.
            QVERIFY(qAbs(ship->width() - cancel->width()) <= 1);
            QCOMPARE(ship->width() + cancel->width() + 16, width);
        } else {
            // Below the limit each button takes the full width and they stand 8 apart, half the
            // gap they have side by side.
            QCOMPARE(ship->width(), width);
            QCOMPARE(cancel->width(), width);
            QCOMPARE(cancel->y() - ship->geometry().bottom() - 1, 8);
        }
        // The real height must equal what the wrap reports for this width; otherwise a change
        // between row and column would leave a gap or cut off buttons.
        QCOMPARE(wrap->height(), wrap->heightForWidth(width));
        // Each button passes the card's order.
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Clicked in the reverse of their order on the card, so the log proves which button made
        // which call and not just that two calls came.
        QTest::mouseClick(ship, Qt::LeftButton);
        QCOMPARE(calls->calls, (QStringList{u"cancel:SO-9"_qs, u"ship:SO-9"_qs}));
        QCOMPARE(ship->accessibleName(), u"Ship"_qs);
    }

    void everyButtonCallsItsOperation()
    {
        auto calls = std::make_shared<ActionCalls>();
        // SHIPPED has no buttons of its own, so all six come from the server's codes.
        // HOME_DELIVERY is needed for SHIP_LOGISTICS to survive the filter.
        SellerOrderActionCard card(
            orderWith("SHIPPED", "HOME_DELIVERY"), recordingCallbacks(calls),
            sellerOrderDetailCardsActionsOf(codes({"SUBMIT_DELIVERY_PROOF", "SHIP_LOGISTICS", "CANCEL_DIGITAL_ORDER",
                                                   "PROCESS_RETURN", "RESPOND_DISPUTE", "CONFIRM_RETURN_RECEIVED"})),
            {});
        card.resize(400, 600);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        for (QPushButton *button : card.buttonWrap()->buttons())
            QTest::mouseClick(button, Qt::LeftButton);
        // The calls follow the order of the codes, one for each click. CANCEL_DIGITAL_ORDER
        // reaches the same cancel callback as an ordinary cancellation.
        QCOMPARE(calls->calls, (QStringList{u"proof:SO-9"_qs, u"ship:SO-9"_qs, u"cancel:SO-9"_qs, u"review:SO-9"_qs,
                                            u"reply:SO-9"_qs, u"received:SO-9"_qs}));
    }

    // ---- the information cards ----

    void thePurchaseLinkOfOneLineAwaitingShipment_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("product");
        QTest::addColumn<bool>("shown");
        // The link needs one line, the status PENDING_SHIPMENT and a product with a purchase
        // address, all together. Each row after this one changes a single condition and loses the
        // button.
        QTest::newRow("one line, pending shipment") << u"PENDING_SHIPMENT"_qs << 1 << true << true;
        QTest::newRow("one line, shipped") << u"SHIPPED"_qs << 1 << true << false;
        QTest::newRow("one line, purchase in progress") << u"PURCHASE_IN_PROGRESS"_qs << 1 << true << false;
        QTest::newRow("two lines, pending shipment") << u"PENDING_SHIPMENT"_qs << 2 << true << false;
        QTest::newRow("no product") << u"PENDING_SHIPMENT"_qs << 1 << false << false;
    }

    void thePurchaseLinkOfOneLineAwaitingShipment()
    {
        QFETCH(QString, status);
        QFETCH(int, lines);
        QFETCH(bool, product);
        QFETCH(bool, shown);
        // Every line has the same amount and quantity, so the amount check below holds whichever
        // line's label is found first.
        Json items = Json::array();
        for (int i = 0; i < lines; ++i)
            items.push_back(Json{{"productTitle", "Line " + std::to_string(i)},
                                 {"quantity", 2},
                                 {"lineAmountUsdt", 4.5},
                                 {"selectedSku", "Large"}});
        OrderWire wire("SO-3");
        wire.status(status.toStdString()).lines(items);
        if (product)
            wire.product(porlu::test::ProductWire(5001).with({{"purchaseUrl", "https://shop.example/p/1"}}).json());
        QStringList opened;
        // The callback writes to a local list by reference; the list is declared before the card
        // and so outlives it.
        SellerOrderProductInfoCard card(wire.record(), [&opened](const QString &url) { opened << url; });
        QCOMPARE(card.purchaseLinkButton() != nullptr, shown);
        // Dividers stand between lines and not after the last: none for one line, one for two.
        QCOMPARE(card.findChildren<QWidget *>(u"orderDivider"_qs).size(), lines - 1);
        // The amount 4.5 is shown with two decimals and the quantity behind it, and it stays the
        // line's amount: it is not multiplied by 2.
        QCOMPARE(card.findChild<QLabel *>(u"sellerOrderProductAmount"_qs)->text(), u"4.50 USDT · x2"_qs);
        if (shown) {
            QCOMPARE(card.purchaseLinkButton()->text(), sellerOrderDetailCardsTexts().openPurchaseLink());
            QTest::mouseClick(card.purchaseLinkButton(), Qt::LeftButton);
            QCOMPARE(opened, QStringList{u"https://shop.example/p/1"_qs});
        }
    }

    void theBuyersRows_data()
    {
        QTest::addColumn<Json>("name");
        QTest::addColumn<Json>("username");
        QTest::addColumn<QStringList>("rows");
        // The Buyer row takes the name, else the user name, else "Buyer ID" with the number, and
        // blanks count as missing.
        QTest::newRow("no name, a blank user name, id 42")
            << Json("") << Json("   ") << QStringList{u"Buyer=Buyer ID 42"_qs, u"Buyer ID=42"_qs};
        QTest::newRow("only a user name")
            << Json("") << Json("mumu") << QStringList{u"Buyer=mumu"_qs, u"Buyer ID=42"_qs};
        // The account row appears only when a name already fills the Buyer row; in the row above
        // the user name has moved up there, and a second line would repeat it.
        QTest::newRow("name and user name")
            << Json("  Lin  ") << Json(" lin88 ")
            << QStringList{u"Buyer=Lin"_qs, u"Buyer account=lin88"_qs, u"Buyer ID=42"_qs};
        QTest::newRow("neither") << Json() << Json() << QStringList{u"Buyer=Buyer ID 42"_qs, u"Buyer ID=42"_qs};
        QTest::newRow("markup stays text")
            << Json("<b>Lin</b>") << Json() << QStringList{u"Buyer=<b>Lin</b>"_qs, u"Buyer ID=42"_qs};
    }

    void theBuyersRows()
    {
        QFETCH(Json, name);
        QFETCH(Json, username);
        QFETCH(QStringList, rows);
        OrderWire wire("SO-4");
        // A null name or user name is sent as an explicit null, which must read the same as a
        // blank one.
        wire.with({{"buyerId", 42}, {"buyerName", name}, {"buyerUsername", username}});
        QList<qint64> contacted;
        SellerOrderBuyerInfoCard card(wire.record(),
                                      [&contacted](const porlu::api::Order &order) { contacted << order.buyerId; });
        QCOMPARE(cardContent(&card), rows);
        // Names are entered by buyers, so a label that guessed its format could draw them as
        // markup. The rows compare the text alone, which would not reveal that.
        for (const QLabel *value : card.findChildren<QLabel *>(u"orderInfoRowValue"_qs))
            QCOMPARE(value->textFormat(), Qt::PlainText);
        QCOMPARE(card.contactButton()->text(), sellerOrderDetailCardsTexts().contactBuyer());
        QCOMPARE(card.contactButton()->accessibleName(), sellerOrderDetailCardsTexts().contactBuyer());
        QVERIFY(card.contactButton()->minimumHeight() >= 44);
        QTest::mouseClick(card.contactButton(), Qt::LeftButton);
        // The button passes the whole order, from which the callback reads the buyer's id.
        QCOMPARE(contacted, QList<qint64>{42});
    }

    void theDeliveryCard_data()
    {
        QTest::addColumn<Json>("pickup");
        QTest::addColumn<Json>("detail");
        QTest::addColumn<QStringList>("content");
        // The default wire has a shipping address, so rows that want none must blank it. The
        // destination heading stays even then, here with the service type under it.
        QTest::newRow("only a pickup address")
            << Json("HOME_DELIVERY")
            << porlu::test::deliveryDetailWire({{"pickupAddress", "Shop, Lane 5"}, {"shippingAddress", ""}})
            << QStringList{u"§Fulfillment source"_qs, u"Pickup Address=Shop, Lane 5"_qs, u"§Buyer destination"_qs,
                           u"Pickup service type=Home delivery"_qs};
        // The pickup address is shown as it was sent, spaces included. No verification code row is
        // expected, since this is not platform delivery.
        QTest::newRow("everything") << Json("SEVEN_ELEVEN")
                                    << porlu::test::deliveryDetailWire({{"pickupAddress", " Shop "},
                                                                        {"pickupPostalCode", "106"},
                                                                        {"shippingAddress", "7-ELEVEN Songren"},
                                                                        {"shippingPostalCode", "110"},
                                                                        {"receiverName", "Lin"},
                                                                        {"receiverPhone", "0912"},
                                                                        {"trackingNumber", "TW1"}})
                                    << QStringList{u"§Fulfillment source"_qs,
                                                   u"Pickup Address= Shop "_qs,
                                                   u"Pickup postal code=106"_qs,
                                                   u"§Buyer destination"_qs,
                                                   u"Pickup service type=7-ELEVEN store pickup"_qs,
                                                   u"Shipping Address=7-ELEVEN Songren"_qs,
                                                   u"Postal code=110"_qs,
                                                   u"Recipient=Lin"_qs,
                                                   u"Phone=0912"_qs,
                                                   u"Tracking Number=TW1"_qs};
        // Blank and empty are treated differently by field: a blank pickup address removes its
        // whole section and an empty shipping address its row, but an empty receiver name keeps a
        // row with no value.
        QTest::newRow("a blank pickup address, an empty receiver name")
            << Json()
            << porlu::test::deliveryDetailWire({{"pickupAddress", "  "}, {"shippingAddress", ""}, {"receiverName", ""}})
            << QStringList{u"§Buyer destination"_qs, u"Recipient="_qs};
        // For platform delivery the code's row stays even when there is no code and then says
        // None, so the seller can see that it is still missing.
        QTest::newRow("platform delivery without a code")
            << Json("PLATFORM_DELIVERY") << porlu::test::deliveryDetailWire()
            << QStringList{u"§Buyer destination"_qs, u"Pickup service type=Platform Delivery"_qs,
                           u"Shipping Address=No. 1, Zhongshan Rd, Taipei"_qs, u"Verification Code=None"_qs};
        QTest::newRow("platform delivery with its code")
            << Json("PLATFORM_DELIVERY") << porlu::test::deliveryDetailWire({{"verifyCode", "482913"}})
            << QStringList{u"§Buyer destination"_qs, u"Pickup service type=Platform Delivery"_qs,
                           u"Shipping Address=No. 1, Zhongshan Rd, Taipei"_qs, u"Verification Code=482913"_qs};
    }

    void theDeliveryCard()
    {
        QFETCH(Json, pickup);
        QFETCH(Json, detail);
        QFETCH(QStringList, content);
        const porlu::api::Order order = orderWith("PENDING_SHIPMENT", pickup);
        const auto record = porlu::api::DeliveryDetail::fromJson(detail);
        QVERIFY(record);
        SellerOrderDeliveryInfoCard card(order, *record);
        QCOMPARE(cardContent(&card), content);
        // None of the rows sets a record status and the order awaits shipment, so the chip is the
        // pending one throughout.
        QCOMPARE(card.findChild<QLabel *>(u"sellerOrderDeliveryStatusChip"_qs)->text(),
                 sellerOrderDetailCardsTexts().deliveryPending());
    }

    // The chip says where the goods are: a delivery record still pending follows the order, so a delivered or
    // refunded order is not "Pending"; a record that has moved on speaks for itself.
    void theDeliveryChipFollowsTheOrder_data()
    {
        // Byte arrays are used because the test passes the status on as a plain C string, and the
        // array fetched there keeps it alive.
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("chip");
        const auto &l = sellerOrderDetailCardsTexts();
        QTest::newRow("waiting for shipment")
            << QByteArray("PENDING_SHIPMENT") << QByteArray("PENDING") << l.deliveryPending();
        QTest::newRow("shipped by a carrier") << QByteArray("SHIPPED") << QByteArray("PENDING") << l.deliveringOrders();
        QTest::newRow("a rider on the way")
            << QByteArray("DELIVERY_ASSIGNED") << QByteArray("PENDING") << l.pickingUpStatus();
        // Completed, refunded and being returned all count as delivered: in each case the record
        // was left at PENDING although the order is past its delivery.
        QTest::newRow("delivered") << QByteArray("DELIVERY_COMPLETED") << QByteArray("PENDING") << l.orderDelivered();
        QTest::newRow("refunded") << QByteArray("REFUNDED") << QByteArray("PENDING") << l.orderDelivered();
        QTest::newRow("a return on its way")
            << QByteArray("RETURN_SHIPPED_BY_BUYER") << QByteArray("PENDING") << l.orderDelivered();
        QTest::newRow("cancelled") << QByteArray("CANCELLED_BY_SELLER") << QByteArray("PENDING")
                                   << l.deliveryCancelled();
        // The order alone would say it is under way, as in the SHIPPED row above. The record's
        // DELIVERED wins because it is no longer PENDING.
        QTest::newRow("the record moved on") << QByteArray("SHIPPED") << QByteArray("DELIVERED") << l.orderDelivered();
    }

    void theDeliveryChipFollowsTheOrder()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, record);
        QFETCH(QString, chip);
        const auto detail =
            porlu::api::DeliveryDetail::fromJson(porlu::test::deliveryDetailWire({{"status", record.toStdString()}}));
        QVERIFY(detail);
        SellerOrderDeliveryInfoCard card(orderWith(status.constData(), Json("HOME_DELIVERY")), *detail);
        QCOMPARE(card.findChild<QLabel *>(u"sellerOrderDeliveryStatusChip"_qs)->text(), chip);
    }

    // The carrier a shipped order was handed to shows beside its tracking number.
    void theCarrierShowsAfterShipping()
    {
        // Carrier and tracking number are set on the order, not on the delivery detail. The
        // default detail has no tracking number, so the KE-1 in the card can come from nowhere
        // else.
        OrderWire wire("SO-9");
        wire.status("SHIPPED").with(
            {{"pickupServiceType", "HOME_DELIVERY"}, {"shippingCompany", "KERRY"}, {"trackingNumber", "KE-1"}});
        const auto detail = porlu::api::DeliveryDetail::fromJson(porlu::test::deliveryDetailWire());
        QVERIFY(detail);
        SellerOrderDeliveryInfoCard card(wire.record(), *detail);
        const QStringList content = cardContent(&card);
        // The carrier's code KERRY is expected as its display name. Contains is used because the
        // other rows do not matter here, and a failure prints the whole card.
        QVERIFY2(content.contains(u"Logistics company=Kerry Logistics"_qs), qPrintable(content.join(u" | "_qs)));
        QVERIFY2(content.contains(u"Tracking Number=KE-1"_qs), qPrintable(content.join(u" | "_qs)));
    }

    void theFulfilmentSourceStands16AboveADestination_data()
    {
        QTest::addColumn<Json>("detail");
        QTest::addColumn<int>("gap");
        QTest::newRow("with a destination")
            << porlu::test::deliveryDetailWire({{"pickupAddress", "Shop"}, {"status", "PICKING_UP"}}) << 16;
        // With an empty address and no pickup service the destination has no rows, so the space
        // before it falls away, while its heading widget can still be found.
        QTest::newRow("without one") << porlu::test::deliveryDetailWire(
            {{"pickupAddress", "Shop"}, {"shippingAddress", ""}, {"status", "PICKING_UP"}})
                                     << 0;
    }

    void theFulfilmentSourceStands16AboveADestination()
    {
        QFETCH(Json, detail);
        QFETCH(int, gap);
        SellerOrderDeliveryInfoCard card(orderWith("SHIPPED"), *porlu::api::DeliveryDetail::fromJson(detail));
        card.resize(500, 400);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // The first row in the tree is the pickup address, because the source section comes first
        // and has no other row here. A postal code would add a second one and the gap would be
        // measured from the wrong row.
        const QWidget *pickupRow = card.findChildren<QWidget *>(u"orderInfoRow"_qs).first();
        const QWidget *destination = card.findChild<QWidget *>(u"sellerOrderBuyerDestination"_qs);
        QCOMPARE(destination->y() - pickupRow->geometry().bottom() - 1, gap);
        QCOMPARE(card.findChild<QLabel *>(u"sellerOrderDeliveryStatusChip"_qs)->text(), u"Picking Up"_qs);
    }

    void theOrderNumberCopiesAndTheNoteShows_data()
    {
        QTest::addColumn<Json>("remark");
        QTest::addColumn<QStringList>("content");
        QTest::newRow("a note") << Json("Leave it at the door")
                                << QStringList{u"Order Number=SO-5"_qs, u"Note=Leave it at the door"_qs};
        // An empty note gives no row at all, the same as a missing one.
        QTest::newRow("an empty note") << Json("") << QStringList{u"Order Number=SO-5"_qs};
        QTest::newRow("no note") << Json() << QStringList{u"Order Number=SO-5"_qs};
    }

    void theOrderNumberCopiesAndTheNoteShows()
    {
        QFETCH(Json, remark);
        QFETCH(QStringList, content);
        OrderWire wire("SO-5");
        wire.with({{"remark", remark}});
        QStringList copied;
        // The card hands the text and its label to this callback, so the test reads the call and
        // leaves the system clipboard alone.
        SellerOrderInfoCard card(
            wire.record(), [&copied](const QString &text, const QString &label) { copied << text + u"|"_qs + label; });
        QCOMPARE(cardContent(&card), content);
        QToolButton *copy = card.findChild<QToolButton *>(u"orderInfoRowCopyButton"_qs);
        QCOMPARE(copy->toolTip(), u"Copy Order Number"_qs);
        QTest::mouseClick(copy, Qt::LeftButton);
        // The copied value is the bare order number; the label travels separately, and the tooltip
        // is built from that same label.
        QCOMPARE(copied, QStringList{u"SO-5|Order Number"_qs});
    }

    void theSummary_data()
    {
        QTest::addColumn<Json>("shippingFee");
        QTest::addColumn<Json>("refundAmount");
        QTest::addColumn<QStringList>("content");
        // The subtotal is the sum of the two lines, 1.1 + 2.2 = 3.30, while the total is the
        // order's own amount of 4.00. The two need not add up with the fee, as this row shows.
        QTest::newRow("no shipping fee") << Json(0) << Json()
                                         << QStringList{u"Items subtotal=3.30 USDT"_qs, u"Order Total=4.00 USDT"_qs};
        QTest::newRow("a zero decimal fee")
            << Json(0.0) << Json() << QStringList{u"Items subtotal=3.30 USDT"_qs, u"Order Total=4.00 USDT"_qs};
        QTest::newRow("a shipping fee") << Json(0.7) << Json()
                                        << QStringList{u"Items subtotal=3.30 USDT"_qs, u"Shipping fee=0.70 USDT"_qs,
                                                       u"Order Total=4.00 USDT"_qs};
        // After a refund the card says what went back and what the seller keeps.
        QTest::newRow("a partial refund")
            << Json(0.7) << Json(1.5)
            << QStringList{u"Items subtotal=3.30 USDT"_qs, u"Shipping fee=0.70 USDT"_qs, u"Order Total=4.00 USDT"_qs,
                           u"Refunded to buyer=1.50 USDT"_qs, u"You keep=2.50 USDT"_qs};
        QTest::newRow("a full refund") << Json(0) << Json(4)
                                       << QStringList{u"Items subtotal=3.30 USDT"_qs, u"Order Total=4.00 USDT"_qs,
                                                      u"Refunded to buyer=4.00 USDT"_qs, u"You keep=0.00 USDT"_qs};
        QTest::newRow("exact decimals") << Json(0) << Json(0.1)
                                        << QStringList{u"Items subtotal=3.30 USDT"_qs, u"Order Total=4.00 USDT"_qs,
                                                       u"Refunded to buyer=0.10 USDT"_qs, u"You keep=3.90 USDT"_qs};
        // 4.00 - 5.00 would be -1.00, so the kept amount stops at zero, while the refund row still
        // shows the full 5.00.
        QTest::newRow("more refunded than paid keeps nothing")
            << Json(0) << Json(5)
            << QStringList{u"Items subtotal=3.30 USDT"_qs, u"Order Total=4.00 USDT"_qs,
                           u"Refunded to buyer=5.00 USDT"_qs, u"You keep=0.00 USDT"_qs};
        // A refund of 0 counts like a missing one and hides both refund rows, so "You keep" does
        // not appear just to repeat the total.
        QTest::newRow("no refund is no row")
            << Json(0) << Json(0) << QStringList{u"Items subtotal=3.30 USDT"_qs, u"Order Total=4.00 USDT"_qs};
    }

    void theSummary()
    {
        QFETCH(Json, shippingFee);
        QFETCH(Json, refundAmount);
        QFETCH(QStringList, content);
        OrderWire wire("SO-6");
        // The amount is fixed at 4.0 for every row, so the fee and the refund are the only things
        // that vary.
        wire.amount(4.0)
            .with({{"shippingFee", shippingFee}, {"refundAmount", refundAmount}})
            .lines(Json::array({Json{{"productTitle", "Tea"}, {"quantity", 1}, {"lineAmountUsdt", 1.1}},
                                Json{{"productTitle", "Cup"}, {"quantity", 1}, {"lineAmountUsdt", 2.2}}}));
        SellerOrderSummaryCard card(wire.record());
        QCOMPARE(cardContent(&card), content);
        const QList<QWidget *> rows = card.findChildren<QWidget *>(u"orderInfoRow"_qs);
        // The total's emphasis is on the last row, which is "You keep" after a refund and "Order
        // Total" otherwise; the subtotal at the top must not have it.
        QVERIFY(rows.last()->property("isTotal").toBool());
        QVERIFY(!rows.first()->property("isTotal").toBool());
        // There is one divider in every case, so the fee and refund rows must not bring one of
        // their own.
        QCOMPARE(card.findChildren<QWidget *>(u"orderDivider"_qs).size(), 1);
    }
};

// The macro supplies main with the application object that widgets need. The include after it is
// required because a class with Q_OBJECT is defined in this source file, so its generated code has
// to be compiled along with it.
QTEST_MAIN(SellerOrderDetailCardsTest)
#include "tst_seller_order_detail_cards.moc"
