// The shipping selector as a buyer uses it: the option cards of a map, the chosen mark, choosing, adding an
// address through the router, the automatic first choice, the empty panel, fee and date texts, and a render.
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/date_time_formatter.h"
#include "core/widgets/shipping_selector.h"

#include "coro_test.h"
#include "localizations_scope.h"

#include "porlu/api/json.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QVBoxLayout>

#include <memory>

using namespace porlu::core;
using porlu::api::Json;
using porlu::api::ShippingAddressOption;
using ServiceType = porlu::api::ShippingAddressOptionServiceTypeEnum;

namespace {

// Each call builds a new object, even from the same text. The tests for a new map and for the same
// map rely on that, since the shared pointer is what differs.
ShippingOptionsMap mapOf(const char *json)
{
    return std::make_shared<const Json>(Json::parse(json));
}

// Sets just the two fields by which a card is recognised as the chosen one; the rest of the option
// stays unset.
ShippingAddressOption chosenAt(qint64 addressId, ServiceType type)
{
    ShippingAddressOption option;
    option.addressId = addressId;
    option.serviceType = type;
    return option;
}

// Cards are read from the layout, in the order the buyer sees them.
QList<QWidget *> cardsOf(ShippingSelector *selector)
{
    QList<QWidget *> cards;
    // Looks at direct children only. Without a content widget the list stays empty, which the
    // tests see as no cards.
    auto *content = selector->findChild<QWidget *>(u"shippingSelectorContent"_qs, Qt::FindDirectChildrenOnly);
    if (!content)
        return cards;
    QLayout *layout = content->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *w = layout->itemAt(i)->widget();
        // The widget is null for layout items such as spacers. Other widgets in the layout, which
        // are not cards, are passed over too.
        if (w && (qobject_cast<ShippingOptionCard *>(w) || w->objectName() == u"shippingNeedsAddressCard"_qs))
            cards.append(w);
    }
    return cards;
}

// A missing label and an empty one both give an empty string, so a test can expect an absent badge
// by comparing with QString().
QString labelText(QWidget *card, const QString &name)
{
    auto *label = card->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

// "SEVEN_ELEVEN 12 60.00 USDT", with " chosen" for the marked card; "needs HOME_DELIVERY <remark>".
QString shippingSelectorDescribe(QWidget *card)
{
    // The type of the widget tells the two kinds apart: an option card has an address, a fee and a
    // mark, the other kind just a service type and a remark.
    if (auto *option = qobject_cast<ShippingOptionCard *>(card))
        return option->property("serviceType").toString() + u' ' + option->property("addressId").toString() + u' '
               + labelText(card, u"shippingOptionFee"_qs) + (option->isChosen() ? u" chosen"_qs : QString());
    return u"needs "_qs + card->property("serviceType").toString() + u' '
           + labelText(card, u"shippingNeedsAddressRemark"_qs);
}

// As texts, the order, kind, fee and mark of all cards are checked by one comparison, and a
// failure shows the differing text.
QStringList describeCards(ShippingSelector *selector)
{
    QStringList out;
    for (QWidget *card : cardsOf(selector))
        out.append(shippingSelectorDescribe(card));
    return out;
}

// Needs both values, because one address id can appear under several chains. If two carriers of a
// chain offer the same address, the first card in display order is returned. The result is null
// when nothing matches, so callers look up cards their map is known to hold.
ShippingOptionCard *addressCard(ShippingSelector *selector, const QString &serviceType, qint64 addressId)
{
    for (QWidget *card : cardsOf(selector)) {
        auto *option = qobject_cast<ShippingOptionCard *>(card);
        if (option && option->property("serviceType").toString() == serviceType
            && option->property("addressId").toLongLong() == addressId)
            return option;
    }
    return nullptr;
}

// Address 7 stands under two chains, so a mark set by the id alone would show on both cards. The
// fees 60, 0 and 12.5 are not in ascending order, so the sorting shows, and home delivery supplies
// the card without an address.
const char *const kEveryKind = R"({
  "sevenEleven":[{"shippingCompany":"SEVEN_ELEVEN","shippingFee":60,"estimatedDays":3,"addresses":[
    {"addressId":7,"recipientName":"Ann","recipientPhone":"0912345678","fullAddress":"7-ELEVEN Xinyi store, No. 1 City Hall Rd, Taipei"}]}],
  "familyMart":[{"shippingCompany":"FAMILY_MART","shippingFee":0,"estimatedDays":2,"addresses":[
    {"addressId":7,"recipientName":"Ann","fullAddress":"FamilyMart Daan store, Taipei"}]}],
  "homeDelivery":[{"shippingCompany":"BLACK_CAT","shippingFee":12.5,"estimatedDays":4,"addresses":[],"needsAddress":true}]
})";

} // namespace

// Tests build a selector with show(), act on it by mouse, accessibility or setInputs(), and then
// compare the card texts, the recorded callbacks or the router's stack. The router lives through
// the whole run, while the window and the records are new for each test.
class ShippingSelectorTest : public QObject
{
    Q_OBJECT

    AppRouter m_router{nullptr, nullptr};
    // Owns the selector through the widget tree. Replacing or resetting the window deletes the
    // selector with it.
    std::unique_ptr<QWidget> m_window;
    // Options the selector reported, in order, with repeats kept.
    QList<ShippingAddressOption> m_told;
    int m_added = 0;

    // Both callbacks write into this object. The map is handed on as the same shared pointer, so a
    // caller that passes one map twice really passes the same object.
    ShippingSelector::Inputs inputs(ShippingOptionsMap map, std::optional<ShippingAddressOption> selected = {})
    {
        return ShippingSelector::Inputs{
            .selectedOption = std::move(selected),
            .onOptionSelected = [this](const ShippingAddressOption &option) { m_told.append(option); },
            .onAddressAdded = [this] { ++m_added; },
            .shippingOptionsMap = std::move(map),
        };
    }

    // Returns null when the window does not get exposed in time, which is why the tests verify the
    // pointer before using it.
    ShippingSelector *show(ShippingOptionsMap map, std::optional<ShippingAddressOption> selected = {})
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 640);
        auto *layout = new QVBoxLayout(m_window.get());
        auto *selector = new ShippingSelector(m_router, inputs(std::move(map), std::move(selected)), m_window.get());
        layout->addWidget(selector);
        // Takes up the spare height, so the selector is not stretched over the whole window.
        layout->addStretch(1);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return selector;
    }

    // The add-address route on top of the stack and its preset service type ("none" without one).
    QString pushedAddAddress() const
    {
        // The three outcomes have their own texts, so a failed comparison shows whether the page
        // is absent, was opened without a preset, or has another one.
        if (m_router.stack().isEmpty() || m_router.currentRouteName() != AddAddressRoute::name)
            return u"(not pushed)"_qs;
        const auto *args = m_router.stack().last().data.route.argsAs<AddAddressRouteArgs>();
        if (!args)
            return u"none"_qs;
        return args->initialServiceType.value_or(u"none"_qs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // The page under the selector's page: what a pushed page goes back to.
        const auto started = porlu::test::runTask(m_router.start());
        QVERIFY(started.ok() && *started.value);
        QCOMPARE(m_router.stack().size(), 1);
        // Zone and clock are fixed together because the date texts depend on both. The clock's
        // fields are in UTC: 02:00 there is 10:00 in Taipei, on the same day.
        DateTimeFormatter::setTimeZone(QTimeZone(QByteArrayLiteral("Asia/Taipei")));
        // 1 March 2026, 10:00 in Taipei.
        DateTimeFormatter::setClock(
            [] { return porlu::api::WireDateTime::fromFields(2026, 3, 1, 2, 0, 0, 0, 0, true); });
    }

    void cleanupTestCase()
    {
        // The formatter's clock and zone are static, so they would otherwise outlast this test
        // object.
        DateTimeFormatter::setClock({});
        DateTimeFormatter::setTimeZone(QTimeZone());
    }

    void init()
    {
        m_told.clear();
        m_added = 0;
    }

    void cleanup()
    {
        // The window goes first, so no selector is left to react when the pages above the first
        // one are closed.
        m_window.reset();
        // Ends when pop() returns false. The first page has to survive this, since later tests
        // count on a stack of one page.
        while (m_router.pop()) {
        }
        // theEstimatedRange() changes the locale and leaves it so; the other tests compare English
        // texts.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void theCardsOfAMap_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QStringList>("cards");
        // Same chain, same carrier and same address give one card. The first group's 60 stays and
        // the later 65 is dropped.
        QTest::newRow("one address twice in one chain keeps the first group's fee")
            << QByteArray(R"({"sevenEleven":[
                 {"shippingCompany":"SEVEN_ELEVEN","shippingFee":60,"addresses":[{"addressId":12,"fullAddress":"A"}]},
                 {"shippingCompany":"SEVEN_ELEVEN","shippingFee":65,"addresses":[{"addressId":12,"fullAddress":"A"}]}]})")
            << QStringList{u"SEVEN_ELEVEN 12 60.00 USDT"_qs};
        // The carrier is part of what makes a card distinct. HCT is written second but comes
        // first, as 70 is below 80.
        QTest::newRow("another carrier is another card")
            << QByteArray(R"({"homeDelivery":[
                 {"shippingCompany":"BLACK_CAT","shippingFee":80,"addresses":[{"addressId":3,"fullAddress":"H"}]},
                 {"shippingCompany":"HCT","shippingFee":70,"addresses":[{"addressId":3,"fullAddress":"H"}]}]})")
            << QStringList{u"HOME_DELIVERY 3 70.00 USDT"_qs, u"HOME_DELIVERY 3 80.00 USDT"_qs};
        QTest::newRow("one address under two chains gives two cards")
            << QByteArray(R"({"sevenEleven":[{"shippingFee":60,"addresses":[{"addressId":12,"fullAddress":"A"}]}],
                 "familyMart":[{"shippingFee":45,"addresses":[{"addressId":12,"fullAddress":"A"}]}]})")
            << QStringList{u"FAMILY_MART 12 45.00 USDT"_qs, u"SEVEN_ELEVEN 12 60.00 USDT"_qs};
        // A missing fee sorts like 0 but is written "0.00 USDT", while a real 0 reads "Free
        // Shipping". FamilyMart and Hi-Life tie at 0 and keep their build order. The two OK Mart
        // groups without an address give a single card.
        QTest::newRow("by fee, no fee as 0, equal fees in build order")
            << QByteArray(R"({"sevenEleven":[{"shippingFee":60,"addresses":[{"addressId":1,"fullAddress":"A"}]}],
                 "familyMart":[{"addresses":[{"addressId":2,"fullAddress":"B"}]}],
                 "hilife":[{"shippingFee":0,"addresses":[{"addressId":3,"fullAddress":"C"}]}],
                 "okMart":[{"shippingFee":12.5,"needsAddress":true},{"shippingFee":12.5,"needsAddress":true}]})")
            << QStringList{u"FAMILY_MART 2 0.00 USDT"_qs, u"HILIFE 3 Free Shipping"_qs,
                           u"needs OK_MART Please add an OK Mart pickup address first"_qs,
                           u"SEVEN_ELEVEN 1 60.00 USDT"_qs};
        // The server's message takes the place of the built-in remark, which the OK Mart row above
        // shows.
        QTest::newRow("the server's message on a missing address")
            << QByteArray(R"({"hilife":[{"needsAddress":true,"message":"Add a Hi-Life store near you"}]})")
            << QStringList{u"needs HILIFE Add a Hi-Life store near you"_qs};
    }
    void theCardsOfAMap()
    {
        QFETCH(QByteArray, map);
        QFETCH(QStringList, cards);
        ShippingSelector *selector = show(mapOf(map.constData()));
        QVERIFY(selector);
        QCOMPARE(describeCards(selector), cards);
        QVERIFY(selector->findChild<QPushButton *>(u"viewAllShippingMethodsButton"_qs));
        // Cards and the empty panel exclude each other; theEmptyPanel() checks the opposite case.
        QVERIFY(!selector->findChild<FrontstageStatePanel *>());
    }

    void theChosenMarkIsOnTheRightChain()
    {
        ShippingSelector *selector = show(mapOf(kEveryKind), chosenAt(7, ServiceType::SEVEN_ELEVEN));
        QVERIFY(selector);
        // Sorted by fee: 0, then 12.5, then 60. The FamilyMart card has the same address id 7 and
        // must stay unmarked.
        QCOMPARE(describeCards(selector),
                 (QStringList{u"FAMILY_MART 7 Free Shipping"_qs,
                              u"needs HOME_DELIVERY Please add a home delivery address first"_qs,
                              u"SEVEN_ELEVEN 7 60.00 USDT chosen"_qs}));
        ShippingOptionCard *seven = addressCard(selector, u"SEVEN_ELEVEN"_qs, 7);
        ShippingOptionCard *family = addressCard(selector, u"FAMILY_MART"_qs, 7);
        QAccessibleInterface *sevenNode = QAccessible::queryAccessibleInterface(seven);
        QAccessibleInterface *familyNode = QAccessible::queryAccessibleInterface(family);
        QVERIFY(sevenNode && familyNode);
        QCOMPARE(sevenNode->role(), QAccessible::Button);
        QCOMPARE(sevenNode->text(QAccessible::Name), u"Select shipping method 7-ELEVEN"_qs);
        QCOMPARE(familyNode->text(QAccessible::Name), u"Select shipping method FamilyMart"_qs);
        // The mark has to reach assistive tools as well, through the selected state and not just
        // in the drawing.
        QVERIFY(sevenNode->state().selected);
        QVERIFY(!familyNode->state().selected);
        // Name and phone are joined by a separator. FamilyMart's address has no phone, so the next
        // line expects the bare name with nothing trailing.
        QCOMPARE(labelText(seven, u"shippingRecipient"_qs), u"Ann・0912345678"_qs);
        QCOMPARE(labelText(family, u"shippingRecipient"_qs), u"Ann"_qs);
        // Three days after 1 March is 4 March, and the range ends two days later.
        QCOMPARE(labelText(seven, u"shippingEstimatedArrival"_qs), u"Estimated arrival Mar 4 - Mar 6"_qs);
    }

    void theHeaderAndServerTexts()
    {
        ShippingSelector *selector =
            show(mapOf(R"({"sevenEleven":[{"shippingFee":60,"addresses":[{"addressId":1,"recipientName":"<b>Ann</b>",
                "fullAddress":"<a href='x'>Road</a>"}]}],"okMart":[{"needsAddress":true,"message":"<i>Add</i>"}]})"));
        QVERIFY(selector);
        auto *title = selector->findChild<QLabel *>(u"shippingMethodTitle"_qs);
        QVERIFY(title);
        QCOMPARE(title->text(), u"Shipping method"_qs);
        auto *viewAll = selector->findChild<QPushButton *>(u"viewAllShippingMethodsButton"_qs);
        QVERIFY(viewAll);
        QCOMPARE(viewAll->text(), u"View All"_qs);
        QCOMPARE(viewAll->accessibleName(), u"View all shipping methods"_qs);
        QVERIFY(viewAll->isEnabled());
        // Taken before the click to show that the button leaves the cards, the choice and the
        // route as they were.
        const QStringList before = describeCards(selector);
        QTest::mouseClick(viewAll, Qt::LeftButton);
        QCOMPARE(describeCards(selector), before);
        QVERIFY(m_told.isEmpty());
        QCOMPARE(m_router.stack().size(), 1);
        // What the server wrote is shown as it stands, never as markup.
        ShippingOptionCard *card = addressCard(selector, u"SEVEN_ELEVEN"_qs, 1);
        auto *recipient = card->findChild<QLabel *>(u"shippingRecipient"_qs);
        QCOMPARE(recipient->text(), u"<b>Ann</b>"_qs);
        // The format is checked besides the text, because a QLabel's default format detects markup
        // by itself: text() would return the same string even if the label drew it in bold.
        QCOMPARE(recipient->textFormat(), Qt::PlainText);
        auto *address = card->findChild<ElidedLabel *>(u"shippingFullAddress"_qs);
        QVERIFY(address);
        QCOMPARE(address->text(), u"<a href='x'>Road</a>"_qs);
        // The OK Mart card comes first, as its missing fee sorts as 0, before the 60 of 7-ELEVEN.
        auto *remark = cardsOf(selector).first()->findChild<QLabel *>(u"shippingNeedsAddressRemark"_qs);
        QVERIFY(remark);
        QCOMPARE(remark->text(), u"<i>Add</i>"_qs);
        QCOMPARE(remark->textFormat(), Qt::PlainText);
    }

    void aTapChoosesAndTellsThePageEachTime()
    {
        ShippingSelector *selector = show(mapOf(kEveryKind), chosenAt(7, ServiceType::SEVEN_ELEVEN));
        QVERIFY(selector);
        QTest::mouseClick(addressCard(selector, u"FAMILY_MART"_qs, 7), Qt::LeftButton);
        QCOMPARE(m_told.size(), 1);
        // Both cards have address id 7, so the service type is what proves that the tapped card
        // was reported.
        QCOMPARE(m_told.last().serviceType, std::optional<ServiceType>(ServiceType::FAMILY_MART));
        QCOMPARE(m_told.last().addressId, std::optional<qint64>(7));
        // The option in the callback carries the address data of the map, not just the two fields
        // that identify it.
        QCOMPARE(m_told.last().fullAddress, std::optional<QString>(u"FamilyMart Daan store, Taipei"_qs));
        // Cards are looked up again after a choice instead of keeping the earlier pointers, so the
        // test holds even if the selector rebuilds them.
        QVERIFY(addressCard(selector, u"FAMILY_MART"_qs, 7)->isChosen());
        QVERIFY(!addressCard(selector, u"SEVEN_ELEVEN"_qs, 7)->isChosen());
        // Choosing the chosen card again tells the page again.
        QTest::mouseClick(addressCard(selector, u"FAMILY_MART"_qs, 7), Qt::LeftButton);
        QCOMPARE(m_told.size(), 2);
        QCOMPARE(m_told.at(1), m_told.at(0));
        // An assistive press chooses as a tap does.
        QAccessible::queryAccessibleInterface(addressCard(selector, u"SEVEN_ELEVEN"_qs, 7))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        // The third report comes from the accessibility press, which runs through the same choice
        // as the mouse.
        QCOMPARE(m_told.size(), 3);
        QCOMPARE(m_told.last().serviceType, std::optional<ServiceType>(ServiceType::SEVEN_ELEVEN));
        QCOMPARE(selector->chosenOption(), std::optional<ShippingAddressOption>(m_told.last()));
    }

    void theNeedsAddressCardOpensTheAddAddressPage_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("thailandHelp");
        QTest::addColumn<bool>("freeBadge");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("serviceType");
        QTest::newRow("home delivery") << QByteArray(
            R"({"homeDelivery":[{"shippingFee":80,"estimatedDays":4,"addresses":[],"needsAddress":true}]})")
                                       << u"Please add a home delivery address first"_qs << true << false
                                       << u"Estimated delivery in 4 days"_qs << u"HOME_DELIVERY"_qs;
        // A fee of 0 shows the badge. There are no estimated days in the map, so that label's text
        // is expected to be empty.
        QTest::newRow("free 7-ELEVEN pickup")
            << QByteArray(R"({"sevenEleven":[{"shippingFee":0,"needsAddress":true}]})")
            << u"Please add a 7-ELEVEN pickup address first"_qs << false << true << QString() << u"SEVEN_ELEVEN"_qs;
        // A missing fee is sorted as 0 elsewhere but does not count as free here, so no badge is
        // shown.
        QTest::newRow("no fee, no badge") << QByteArray(R"({"okMart":[{"needsAddress":true,"message":"Add a store"}]})")
                                          << u"Add a store"_qs << false << false << QString() << u"OK_MART"_qs;
    }
    void theNeedsAddressCardOpensTheAddAddressPage()
    {
        QFETCH(QByteArray, map);
        QFETCH(QString, remark);
        QFETCH(bool, thailandHelp);
        QFETCH(bool, freeBadge);
        QFETCH(QString, days);
        QFETCH(QString, serviceType);
        ShippingSelector *selector = show(mapOf(map.constData()));
        QVERIFY(selector);
        const QList<QWidget *> cards = cardsOf(selector);
        QCOMPARE(cards.size(), 1);
        QWidget *card = cards.first();
        // The card is of another type than the option cards and so has no chosen mark to ask for.
        QVERIFY(!qobject_cast<ShippingOptionCard *>(card));
        QCOMPARE(labelText(card, u"shippingNeedsAddressRemark"_qs), remark);
        // The help label is looked up by name, and its mere presence is compared.
        QCOMPARE(bool(card->findChild<QLabel *>(u"homeDeliveryThailandHelp"_qs)), thailandHelp);
        QCOMPARE(labelText(card, u"shippingFreeBadge"_qs), freeBadge ? u"Free"_qs : QString());
        QCOMPARE(labelText(card, u"shippingEstimatedDays"_qs), days);
        auto *button = card->findChild<QPushButton *>(u"addDeliveryAddressButton"_qs);
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), u"Add delivery address"_qs);
        // Only the button reacts: a tap on the card chooses nothing.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(m_told.isEmpty());
        QTest::mouseClick(button, Qt::LeftButton);
        // Polled, as the page may be pushed after the click has returned. The preset service type
        // tells the page which kind of address to start with.
        QTRY_COMPARE(pushedAddAddress(), serviceType);
        QCOMPARE(m_router.stack().size(), 2);
    }

    void anAddedAddressIsReportedOnlyForTrue_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("closeSelector");
        QTest::addColumn<int>("added");
        QTest::newRow("saved") << QVariant(true) << false << 1;
        QTest::newRow("left without result") << QVariant() << false << 0;
        QTest::newRow("false") << QVariant(false) << false << 0;
        // QVariant would convert this text to true, so the row shows that the type of the result
        // is checked and not just its converted value.
        QTest::newRow("the text true") << QVariant(u"true"_qs) << false << 0;
        // The selector is deleted while the page is open. The late result must then neither call
        // back nor touch the deleted widget.
        QTest::newRow("saved after the selector went away") << QVariant(true) << true << 0;
    }
    void anAddedAddressIsReportedOnlyForTrue()
    {
        QFETCH(QVariant, result);
        QFETCH(bool, closeSelector);
        QFETCH(int, added);
        ShippingSelector *selector = show(mapOf(R"({"familyMart":[{"needsAddress":true}]})"));
        QVERIFY(selector);
        QTest::mouseClick(selector->findChild<QPushButton *>(u"addDeliveryAddressButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(pushedAddAddress(), u"FAMILY_MART"_qs);
        // Deleting a child removes it from its parent, so the window does not delete it a second
        // time in cleanup().
        if (closeSelector)
            delete selector;
        // The add-address page closes with its result.
        QVERIFY(m_router.pop(result));
        // The result may arrive through the event loop. Without these turns the rows that expect 0
        // would pass before anything had a chance to run.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(m_added, added);
        QVERIFY(m_told.isEmpty());
    }

    void theEmptyPanel_data()
    {
        QTest::addColumn<QByteArray>("map");
        // An empty array stands for a null map pointer. The row with "{}" is not empty and so
        // passes a real map without groups.
        QTest::newRow("no map") << QByteArray();
        // The group has a fee but no address and no needsAddress flag, so it makes no card, and
        // the result is the same panel as for no map.
        QTest::newRow("a group that neither lists nor needs an address")
            << QByteArray(R"({"sevenEleven":[{"shippingFee":60,"addresses":[]}]})");
        QTest::newRow("an empty map") << QByteArray("{}");
    }
    void theEmptyPanel()
    {
        QFETCH(QByteArray, map);
        ShippingSelector *selector = show(map.isEmpty() ? nullptr : mapOf(map.constData()));
        QVERIFY(selector);
        auto *panel = selector->findChild<FrontstageStatePanel *>();
        QVERIFY(panel);
        QVERIFY(cardsOf(selector).isEmpty());
        // The header with its title and button is left out along with the cards.
        QVERIFY(!selector->findChild<QWidget *>(u"shippingSelectorHeader"_qs));
        QStringList texts;
        for (QLabel *label : panel->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY2(texts.contains(u"No shipping options"_qs), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(u"This product does not currently support shipping."_qs));
        auto *button = selector->findChild<QPushButton *>(u"addDeliveryAddressButton"_qs);
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), u"Add delivery address"_qs);
        // The button spans the full width of the panel.
        QCOMPARE(button->width(), panel->width());
        QTest::mouseClick(button, Qt::LeftButton);
        // Without a group there is no service type to preset, so the page opens with none.
        QTRY_COMPARE(pushedAddAddress(), u"none"_qs);
    }

    void theFirstChoiceComesWithANewMapOnly_data()
    {
        QTest::addColumn<bool>("newMap");
        QTest::addColumn<bool>("alreadyChosen");
        // Written as service type and address id, with "-" for a missing id. An empty text means
        // that the page must be told nothing.
        QTest::addColumn<QString>("told");
        // The cheapest option still needs an address; it is chosen all the same.
        QTest::newRow("a new map without choice") << true << false << u"HOME_DELIVERY -"_qs;
        // The selector is given the identical pointer, so a redraw of the page alone does not
        // choose for the buyer.
        QTest::newRow("the same map object") << false << false << QString();
        // An option is already chosen, so a new map must not replace it with the cheapest one.
        QTest::newRow("a new map with a choice") << true << true << QString();
    }
    void theFirstChoiceComesWithANewMapOnly()
    {
        QFETCH(bool, newMap);
        QFETCH(bool, alreadyChosen);
        QFETCH(QString, told);
        const char *json = R"({"sevenEleven":[{"shippingFee":60,"addresses":[{"addressId":7,"fullAddress":"A"}]}],
            "homeDelivery":[{"shippingFee":0,"needsAddress":true}]})";
        const ShippingOptionsMap first = mapOf(json);
        const std::optional<ShippingAddressOption> selected =
            alreadyChosen ? std::optional(chosenAt(7, ServiceType::SEVEN_ELEVEN)) : std::nullopt;
        ShippingSelector *selector = show(first, selected);
        QVERIFY(selector);
        // Nothing is chosen at creation.
        QTest::qWait(0);
        QVERIFY(m_told.isEmpty());
        // The page redraws: the same content, as another object or the same one.
        selector->setInputs(inputs(newMap ? mapOf(json) : first, selected));
        QVERIFY(m_told.isEmpty()); // not before the frame
        // The absence of a callback cannot be polled for, so these rows give the selector 20 ms of
        // event handling and then look once more.
        if (told.isEmpty()) {
            QTest::qWait(20);
            QVERIFY(m_told.isEmpty());
            return;
        }
        QTRY_COMPARE(m_told.size(), 1);
        QCOMPARE(m_told.first().serviceType->wireText() + u' '
                     + (m_told.first().addressId ? QString::number(*m_told.first().addressId) : u"-"_qs),
                 told);
        // The remark goes along with the option, so the page can tell that an address is still
        // needed.
        QCOMPARE(m_told.first().remark, std::optional<QString>(u"Please add a home delivery address first"_qs));
        QVERIFY(selector->chosenOption());
    }

    void aNewSelectedOptionOnlyWinsWithAnotherAddress()
    {
        // One map object is used throughout, so no automatic first choice mixes with the changes
        // tested here.
        const ShippingOptionsMap map = mapOf(kEveryKind);
        ShippingSelector *selector = show(map, chosenAt(7, ServiceType::SEVEN_ELEVEN));
        QVERIFY(selector);
        // From now on the selector's own choice differs from the page's option in its chain, but
        // not in its address id.
        QTest::mouseClick(addressCard(selector, u"FAMILY_MART"_qs, 7), Qt::LeftButton);
        // The same address id again: the selector keeps its own choice.
        selector->setInputs(inputs(map, chosenAt(7, ServiceType::SEVEN_ELEVEN)));
        // The page's option changed neither before nor now, as its id is 7 both times. The buyer's
        // tap on FamilyMart therefore stands.
        QCOMPARE(selector->chosenOption()->serviceType, std::optional<ServiceType>(ServiceType::FAMILY_MART));
        // No option now: another id than before, so the choice follows it and nothing is marked.
        selector->setInputs(inputs(map, std::nullopt));
        QVERIFY(!selector->chosenOption());
        QVERIFY(!addressCard(selector, u"FAMILY_MART"_qs, 7)->isChosen());
        QVERIFY(!addressCard(selector, u"SEVEN_ELEVEN"_qs, 7)->isChosen());
        // Address 7 again: the page's option is the chosen one.
        selector->setInputs(inputs(map, chosenAt(7, ServiceType::FAMILY_MART)));
        QVERIFY(addressCard(selector, u"FAMILY_MART"_qs, 7)->isChosen());
        // Just the tap was reported. A choice taken over from the page is not told back to it.
        QCOMPARE(m_told.size(), 1);
    }

    void feeTexts_data()
    {
        QTest::addColumn<QByteArray>("fee");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << QByteArray("0") << u"Free Shipping"_qs;
        QTest::newRow("zero as a decimal") << QByteArray("0.0") << u"Free Shipping"_qs;
        // No fee at all is not free: it is written as an amount, unlike the two zero rows above.
        QTest::newRow("none") << QByteArray("null") << u"0.00 USDT"_qs;
        QTest::newRow("whole") << QByteArray("60") << u"60.00 USDT"_qs;
        QTest::newRow("one decimal keeps its cents") << QByteArray("1.9") << u"1.90 USDT"_qs;
        // Rounding to whole units would give 13 here, and 2 for the 2.49 of the next row.
        QTest::newRow("a half is not rounded up") << QByteArray("12.5") << u"12.50 USDT"_qs;
        QTest::newRow("below a half is not rounded down") << QByteArray("2.49") << u"2.49 USDT"_qs;
        // As a double 1.005 lies slightly below its written value, so plain rounding to two
        // decimals would give 1.00. The expected 1.01 follows from rounding the decimal digits.
        QTest::newRow("a cent tie on its written digits") << QByteArray("1.005") << u"1.01 USDT"_qs;
        QTest::newRow("almost nothing") << QByteArray("0.01") << u"0.01 USDT"_qs;
    }
    void feeTexts()
    {
        QFETCH(QByteArray, fee);
        QFETCH(QString, text);
        const Json value = Json::parse(fee.toStdString());
        std::optional<porlu::api::Number> number;
        // Whole and fractional values are built from their own types. For JSON null neither branch
        // applies, and the number stays empty.
        if (value.is_number_integer())
            number = porlu::api::Number(value.get<qint64>());
        else if (value.is_number())
            number = porlu::api::Number(value.get<double>());
        QCOMPARE(shippingFeeText(number), text);
    }

    void theEstimatedRange_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("range");
        // The range starts the given number of days after the fixed 1 March and ends two days
        // later: 3 gives the 4th to the 6th, and 0 begins today.
        QTest::newRow("en") << u"en"_qs << qint64(3) << u"Mar 4 - Mar 6"_qs;
        QTest::newRow("en today") << u"en"_qs << qint64(0) << u"Mar 1 - Mar 3"_qs;
        QTest::newRow("zh_TW") << u"zh_TW"_qs << qint64(3) << u"3月4日 - 3月6日"_qs;
        QTest::newRow("zh") << u"zh"_qs << qint64(0) << u"3月1日 - 3月3日"_qs;
        QTest::newRow("th") << u"th"_qs << qint64(3) << u"4 มี.ค. - 6 มี.ค."_qs;
        // 1 March plus 30 days is 31 March, and two more days lead into April, so both ends need
        // their own month name.
        QTest::newRow("across the month") << u"en"_qs << qint64(30) << u"Mar 31 - Apr 2"_qs;
    }
    void theEstimatedRange()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, days);
        QFETCH(QString, range);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        // Called without a selector: the text depends on the days, the locale and the formatter's
        // clock and zone.
        QCOMPARE(ShippingSelector::getEstimatedDeliveryDateRange(days), range);
    }

    void rendersEveryCardKind_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rendersEveryCardKind()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme are set before the selector is created, so its widgets are built and
        // drawn with them.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        ShippingSelector *selector = show(mapOf(kEveryKind), chosenAt(7, ServiceType::SEVEN_ELEVEN));
        QVERIFY(selector);
        // A second selector without a map puts the empty panel into the same picture. The window
        // is then made taller to hold both.
        auto *empty = new ShippingSelector(m_router, inputs(nullptr), m_window.get());
        m_window->layout()->addWidget(empty);
        m_window->resize(420, 1000);
        // Lets the new layout and size take effect before the picture is taken.
        QCoreApplication::processEvents();
        const QString directory = QCoreApplication::applicationDirPath() + u"/rendered"_qs;
        QDir().mkpath(directory);
        const QImage image = m_window->grab().toImage();
        // The light theme comes back before the checks, because a failing QVERIFY leaves the
        // function at once and would pass the dark theme on to later tests.
        QApplication::setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
        QVERIFY(image.save(directory + u"/shipping_selector"_qs + (dark ? u"_dark.png"_qs : u"_light.png"_qs)));
        // The chosen card's green is drawn somewhere.
        bool green = false;
        // Both loop conditions test the flag, so the search stops at the first match. The colour
        // must match exactly and be fully opaque, so blended edge pixels do not count.
        for (int y = 0; y < image.height() && !green; y += 1)
            for (int x = 0; x < image.width() && !green; x += 1)
                green = image.pixel(x, y) == 0xFF4CAF50;
        QVERIFY(green);
    }
};

QTEST_MAIN(ShippingSelectorTest)
#include "tst_shipping_selector.moc"
