// The add and edit address form as a buyer uses it against the fake server: how it opens from its arguments,
// the service cards, the checks on save, the Bangkok preset, a store from the store search, the records the
// server receives, the failure texts, one request per save, the shipping selector's round trip, and renders.
#include "api_barrier.h"
#include "core/async/detached_task.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/geocoder.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/widgets/map_address_picker.h"
#include "core/widgets/shipping_selector.h"
#include "core/widgets/simple_map_address_picker.h"
#include "features/address/address_feature.h"
#include "features/address/presentation/add_address_page.h"
#include "features/address/presentation/widgets/pickup_store_search_dialog.h"
#include "features/address/presentation/widgets/taiwan_address_selector.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "fake_position_source.h"
#include "localizations_scope.h"

#include "porlu/api/api/pickup_stores_api.h"
#include "porlu/api/api_client.h"
#include "porlu/config/app_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::address;
using porlu::api::Json;
using porlu::features::address::AddAddressPage;
using porlu::features::address::AddAddressPageArgs;
using porlu::features::address::AddAddressPageServices;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::FakePositionSource;

namespace {

// Types any text, one key event a character (QTest::keyClicks takes ASCII only).
void typeText(QWidget *widget, const QString &text)
{
    // The character travels as the event's text and the key code says nothing, so 中 goes in the
    // same way as A. The events go straight to the given widget, which is why callers pass the
    // inner line edit and not the field around it. The loop steps by UTF-16 unit, so a character
    // outside the basic plane would arrive as two halves.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// These paths serve twice: as the key of a canned reply and as the expected path of a recorded
// request. A save that went to create where update was due therefore fails on the path check.
const QByteArray kCreatePath = "/user-addresses/create";
const QByteArray kUpdatePath = "/user-addresses/update";
const QByteArray kSearchPath = "/pickup-stores/search";

// Answers both create and update. Its id 77 differs from the 0, 42 and 43 that the requests carry,
// and the id checks read the request's body, so this reply cannot make one of them pass.
const QByteArray kSavedAddress = R"({"id":77,"userId":7,"recipientName":"Ann","recipientPhone":"","postalCode":"",
  "city":"","district":"","detailedAddress":"","isDefault":false,"isActive":true,
  "createdAt":"2025-01-02T08:00:00Z","updatedAt":"2025-01-02T08:00:00Z"})";

// The three store fields are filled and isDefault is on, so a form that loses one of them while
// opening shows it as an empty field or an unset switch. The same filled fields let the type
// switch test tell keeping from clearing.
const QByteArray kFamilyMartAddress = R"({"id":42,"userId":7,"recipientName":"Ann","recipientPhone":"0912345678",
  "postalCode":"","city":"台北市","district":"大安區","detailedAddress":"","serviceType":"FAMILY_MART",
  "storeName":"全家 大安店","storeCode":"F01234","storeAddress":"台北市大安區復興南路一段300號","isDefault":true,
  "isActive":true,"createdAt":"2025-01-02T08:00:00Z","updatedAt":"2025-01-02T08:00:00Z",
  "fullAddress":"全家 大安店 (F01234)\n台北市大安區復興南路一段300號"})";

// The coordinates are JSON numbers here but text in the form: 121.51 has to appear as "121.51" in
// the longitude field and go back to the server as the same number.
const QByteArray kHomeAddress = R"({"id":42,"userId":7,"recipientName":"Ann","recipientPhone":"0912345678",
  "postalCode":"100","city":"台北市","district":"中正區","detailedAddress":"重慶南路一段122號",
  "longitude":121.51,"latitude":25.04,"serviceType":"HOME_DELIVERY","isDefault":false,"isActive":true,
  "createdAt":"2025-01-02T08:00:00Z","updatedAt":"2025-01-02T08:00:00Z","fullAddress":"重慶南路一段122號"})";

// Postal code, city and district are empty, and each would fail the home checks. A save that goes
// through with this record thus proves that those checks were skipped.
const QByteArray kPlatformAddress = R"({"id":43,"userId":7,"recipientName":"Ann","recipientPhone":"0912345678",
  "postalCode":"","city":"","district":"","detailedAddress":"Hall 3","serviceType":"PLATFORM_DELIVERY",
  "isDefault":false,"isActive":true,"createdAt":"2025-01-02T08:00:00Z","updatedAt":"2025-01-02T08:00:00Z",
  "fullAddress":"Hall 3"})";

// A search result with exactly one store, which is the count pickStoreThroughTheSearch waits for.
// The address is put into the JSON unescaped, so it must hold no quote or backslash. An empty
// address gives "storeAddress":"", not a missing member.
QByteArray storesPage(const char *storeAddress)
{
    return QStringLiteral(
               R"({"content":[{"id":2,"storeType":"SEVEN_ELEVEN","storeCode":"886002","storeName":"7-ELEVEN 中正門市",)"
               R"("storeAddress":"%1","city":"台北市","district":"中正區","isActive":true,)"
               R"("createdAt":"2025-01-02T08:00:00Z","updatedAt":"2025-01-02T08:00:00Z"}]})")
        .arg(QString::fromUtf8(storeAddress))
        .toUtf8();
}

// An empty answer means no toast, or a toast without words. Tests poll this with QTRY_COMPARE
// where the toast follows a server reply, and read it once where the click itself must raise it.
QString toastText(QWidget *context)
{
    AppToastWidget *toast = AppToast::current(context);
    return toast ? toast->message() : QString();
}

// The parameters are taken by value because they must live in the coroutine's frame while the push
// is suspended, which lasts until the page is popped. The shared pointers keep the result and the
// flag alive even after the test object has moved on to new ones. The result is written before the
// flag, so whoever sees done as true can read the result.
QCoro::Task<> pushAndRecord(AppRouter *router, PageRouteInfo route, std::shared_ptr<QVariant> result,
                            std::shared_ptr<bool> done)
{
    *result = co_await router->push(std::move(route));
    *done = true;
}

// The member of the body as text: strings as they stand, anything else in JSON form.
QString member(const Json &body, const char *key)
{
    // A number, boolean or null comes out as its JSON text: 42 as "42", false as "false", null as
    // "null". The JSON type is lost on the way, so the string "100" and the number 100 compare
    // equal here. The key has to be in the body, because at() on a missing one raises an error
    // instead of giving null.
    const Json &value = body.at(key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

} // namespace

// One server and one router serve the whole run, while each test builds its own window and page.
// cleanup is what keeps tests apart: it drops the window, the pushed routes, the canned replies
// and the request log. Members are destroyed in reverse order, so the window and the page in it go
// before the services the page was given.
class AddAddressPageTest : public QObject
{
    Q_OBJECT

    FakeMarketplaceServer m_server;
    AppRouter m_router{nullptr, nullptr};
    // Created in initTestCase, once the base URL points at the fake server. services()
    // dereferences it, so no page can be opened before that.
    std::unique_ptr<porlu::api::PickupStoresApi> m_stores;
    FakePositionSource m_positions;
    NoForwardGeocoder m_forward;
    NoReverseGeocoder m_reverse;
    std::unique_ptr<QWidget> m_window;
    // open() replaces this and m_popped for each push, and a push still waiting from before keeps
    // its own pair. The shipping selector test does not go through open(), so there the two say
    // nothing about its route.
    std::shared_ptr<QVariant> m_result;
    std::shared_ptr<bool> m_popped;

    // The page gets the test's own objects and not copies made for it, so a pop by the page acts
    // on the router the tests inspect. The tile address points at the fake server too, which means
    // that opening a map adds requests to the same log that the save tests count.
    AddAddressPageServices services()
    {
        return AddAddressPageServices{.router = m_router,
                                      .pickupStores = *m_stores,
                                      .positions = m_positions,
                                      .forwardGeocoder = m_forward,
                                      .reverseGeocoder = m_reverse,
                                      .tileUrlTemplate = m_server.baseUrl() + u"/tiles/{z}/{x}/{y}.png"_qs,
                                      .tileCacheDirectory = QDir::tempPath() + u"/porlu-add-address-tiles"_qs};
    }

    // The form as the route opens it: on top of the stack, its result recorded.
    AddAddressPage *open(const QByteArray &editAddress = {}, const QString &initialServiceType = {})
    {
        // An empty argument becomes nullopt, so the route and the page see "not given" and not an
        // empty record or an empty type name.
        std::optional<Json> edit;
        if (!editAddress.isEmpty())
            edit = porlu::test::parse(editAddress);
        std::optional<QString> initial;
        if (!initialServiceType.isEmpty())
            initial = initialServiceType;
        // Both are made afresh before the push, so the coroutine takes its share of this test's
        // pair and a late end of an older push cannot set this test's flag.
        m_result = std::make_shared<QVariant>();
        m_popped = std::make_shared<bool>(false);
        // The push only puts the route on the stack; the page for it is built by hand below from
        // the same two values. When that page pops the router, it is this push that ends, and its
        // result lands in m_result.
        startDetached(pushAndRecord(&m_router, AddAddressRoute(edit, initial), m_result, m_popped), u"test push"_qs);
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 1400);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new AddAddressPage(services(), AddAddressPageArgs::fromWire(edit, initial), m_window.get());
        layout->addWidget(page);
        m_window->show();
        // A null return tells the caller that the window never came up, hence the QVERIFY(page)
        // after each call. Clicks and isVisible() checks depend on a shown window. The page
        // belongs to the window, so its pointer is good only until cleanup.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return page;
    }

    // Cards are told apart by their serviceType property, which holds the wire name, so the lookup
    // does not depend on the language or the order of the cards. It gives null when the form
    // offers no such card, as with a fixed service type.
    static FrontstageCard *card(AddAddressPage *page, const QString &type)
    {
        for (FrontstageCard *card : page->serviceCards()) {
            if (card->property("serviceType").toString() == type)
                return card;
        }
        return nullptr;
    }

    // The names of the selected cards are joined, so two cards selected at once give
    // "FAMILY_MARTHILIFE", which matches no expected value. A loop that stopped at the first hit
    // would miss that.
    static QString chosenCard(AddAddressPage *page)
    {
        QString chosen;
        for (FrontstageCard *card : page->serviceCards()) {
            if (card->isSelected())
                chosen += card->property("serviceType").toString();
        }
        return chosen;
    }

    // The answers "both" and "none" make a wrong mix of sections fail with a readable word.
    // isVisible() is also false while a parent is hidden, so this is meaningful only after open()
    // has shown the window.
    static QString shownSection(AddAddressPage *page)
    {
        if (page->storeSection()->isVisible())
            return page->homeSection()->isVisible() ? u"both"_qs : u"store"_qs;
        return page->homeSection()->isVisible() ? u"home"_qs : u"none"_qs;
    }

    // Searches through the page's store search and taps the first store.
    bool pickStoreThroughTheSearch(AddAddressPage *page, const char *storeAddress)
    {
        // The reply is in place before the dialog opens, so a search finds it whenever it is sent.
        m_server.onJson("POST", kSearchPath, storesPage(storeAddress));
        QTest::mouseClick(page->findChild<QPushButton *>(u"searchPickupStoreButton"_qs), Qt::LeftButton);
        // Read directly after the click, so the button has to open the dialog without blocking; a
        // dialog with its own event loop would hold up the click and this line would not be
        // reached.
        PickupStoreSearchDialog *dialog = page->storeSearchDialog();
        if (!dialog || !QTest::qWaitForWindowExposed(dialog))
            return false;
        dialog->startSearch();
        if (!porlu::test::waitFor([dialog] { return dialog->resultCards().size() == 1; }))
            return false;
        QTest::mouseClick(dialog->resultCards().first(), Qt::LeftButton);
        // The caller reads the store fields next, so the helper waits until the page has let go of
        // the dialog. A false at any of the waits fails the caller's QVERIFY.
        return porlu::test::waitFor([page] { return !page->storeSearchDialog(); });
    }

    void fillHome(AddAddressPage *page, const QString &postalCode, const QString &street)
    {
        // Name and phone are typed and so add to what the field already holds: on a form that was
        // opened with Ann the name would become AnnAnn. Use this on new forms only. The other
        // fields are set outright, with blanks and odd digits passed on untouched, so the form's
        // own trimming and checks get to see them.
        typeText(page->nameField()->lineEdit(), u"Ann"_qs);
        typeText(page->phoneField()->lineEdit(), u"0912345678"_qs);
        page->postalCodeField()->setText(postalCode);
        page->cityField()->setText(u"台北市"_qs);
        page->districtField()->setText(u"中正區"_qs);
        page->streetText()->setText(street);
    }

    // Needs a request that has already arrived, so wait for it first. It reads whichever request
    // came last, and a store search or a map tile counts as one.
    Json lastBody() const { return porlu::test::parse(m_server.lastRequest().body); }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected labels, errors and toasts are written in English, so the language is fixed
        // for the whole run.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // Set before the default client is used for the stores API, so that its calls go to the
        // fake server.
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        m_stores = std::make_unique<porlu::api::PickupStoresApi>(porlu::api::ApiClient::defaultApiClient());
        const auto started = porlu::test::runTask(m_router.start());
        // Two things are checked: that the start task finished without an error, and that the
        // router answered true.
        QVERIFY(started.ok() && *started.value);
    }

    void cleanup()
    {
        // The window goes first, so no page is still there to react while its route is popped
        // below.
        m_window.reset();
        // pop() answers false once there is nothing left to remove. Tests that end without a save
        // leave their route on the stack, and popping it also ends their waiting push.
        while (m_router.pop()) {
        }
        m_server.clearReplies();
        m_server.clearRequests();
    }

    void theFormOpensFromItsArguments_data()
    {
        // A type given in advance is fixed: no cards, and one display card with its name.
        // Otherwise the form offers five cards and has no display card. The cards, chosen and
        // display columns describe these two shapes.
        QTest::addColumn<QByteArray>("edit");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("cards");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("phoneLabel");
        QTest::newRow("a preselected store type")
            << QByteArray() << u"SEVEN_ELEVEN"_qs << u"Add Address"_qs << 0 << u""_qs << u"7-ELEVEN pickup"_qs
            << u"store"_qs << u"Contact Phone (Optional)"_qs;
        // The record being edited wins over the preselection: the form shows the five cards with
        // FAMILY_MART chosen, although home delivery was asked for.
        QTest::newRow("editing a FamilyMart address with another preselection")
            << kFamilyMartAddress << u"HOME_DELIVERY"_qs << u"Edit Address"_qs << 5 << u"FAMILY_MART"_qs << u""_qs
            << u"store"_qs << u"Contact Phone (Optional)"_qs;
        // The id is text where a number belongs, so the record is refused as a whole. The form
        // opens as a new one and does not take over even the readable name Ann.
        QTest::newRow("an address to edit that does not decode")
            << QByteArray(R"({"id":"x","recipientName":"Ann"})") << u""_qs << u"Add Address"_qs << 5 << u""_qs << u""_qs
            << u"none"_qs << u"Contact Phone"_qs;
        // A type name the form does not know counts as none given, so the five cards appear and
        // the user chooses.
        QTest::newRow("an unknown service type") << QByteArray() << u"CARRIER_PIGEON"_qs << u"Add Address"_qs << 5
                                                 << u""_qs << u""_qs << u"none"_qs << u"Contact Phone"_qs;
        QTest::newRow("a preselected home delivery")
            << QByteArray() << u"HOME_DELIVERY"_qs << u"Add Address"_qs << 0 << u""_qs << u"Home delivery"_qs
            << u"home"_qs << u"Contact Phone"_qs;
    }
    void theFormOpensFromItsArguments()
    {
        QFETCH(QByteArray, edit);
        QFETCH(QString, initial);
        QFETCH(QString, title);
        QFETCH(int, cards);
        QFETCH(QString, chosen);
        QFETCH(QString, display);
        QFETCH(QString, section);
        QFETCH(QString, phoneLabel);
        AddAddressPage *page = open(edit, initial);
        QVERIFY(page);
        QCOMPARE(page->findChild<QLabel *>(u"appBarTitle"_qs)->text(), title);
        QCOMPARE(page->serviceCards().size(), cards);
        QCOMPARE(chosenCard(page), chosen);
        // Checks both directions: a display card where one is expected, and none where the row
        // names none.
        QCOMPARE(page->displayCard() != nullptr, !display.isEmpty());
        if (page->displayCard()) {
            QCOMPARE(page->displayCard()->findChild<QLabel *>(u"serviceTypeName"_qs)->text(), display);
            QVERIFY(!page->displayCard()->isTappable());
            QVERIFY(!page->displayCard()->isSelected());
        }
        QCOMPARE(shownSection(page), section);
        QCOMPARE(page->phoneField()->findChild<QLabel *>(u"appTextFieldLabel"_qs)->text(), phoneLabel);
        // Picks out the FamilyMart row. The record that does not decode also has an edit argument
        // and five cards, but no chosen card, so it is left to the check at the end.
        if (!edit.isEmpty() && cards == 5 && !chosen.isEmpty()) {
            QCOMPARE(page->nameField()->text(), u"Ann"_qs);
            QCOMPARE(page->storeNameField()->text(), u"全家 大安店"_qs);
            QCOMPARE(page->storeCodeField()->text(), u"F01234"_qs);
            QVERIFY(page->defaultSwitch()->isChecked());
            QCOMPARE(card(page, u"FAMILY_MART"_qs)->accessibleName(), u"Select FamilyMart pickup"_qs);
        }
        // Applies to the rows that end as a blank form. For the record that does not decode, this
        // is the proof that its name was not copied.
        if (chosen.isEmpty() && display.isEmpty())
            QCOMPARE(page->nameField()->text(), QString());
    }

    void switchingTypesClearsOrKeepsTheStoreFields_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("storeName");
        QTest::addColumn<QString>("section");
        // Store details survive a change between pickup chains even though they name a shop of the
        // old one: after HILIFE is clicked, the name is still 全家 大安店.
        QTest::newRow("another chain keeps the store") << u"HILIFE"_qs << u"全家 大安店"_qs << u"store"_qs;
        QTest::newRow("home delivery empties it") << u"HOME_DELIVERY"_qs << u""_qs << u"home"_qs;
    }
    void switchingTypesClearsOrKeepsTheStoreFields()
    {
        QFETCH(QString, type);
        QFETCH(QString, storeName);
        QFETCH(QString, section);
        AddAddressPage *page = open(kFamilyMartAddress);
        QVERIFY(page);
        QTest::mouseClick(card(page, type), Qt::LeftButton);
        QCOMPARE(chosenCard(page), type);
        QCOMPARE(page->storeNameField()->text(), storeName);
        // Code and address are compared by emptiness only: they have to be kept or emptied
        // together with the name, never one without the others.
        QCOMPARE(page->storeCodeField()->text().isEmpty(), storeName.isEmpty());
        QCOMPARE(page->storeAddressField()->text().isEmpty(), storeName.isEmpty());
        QCOMPARE(shownSection(page), section);
    }

    void theHomeChecksOnSave_data()
    {
        QTest::addColumn<QString>("postalCode");
        QTest::addColumn<QString>("error");
        QTest::newRow("five digits") << u"10110"_qs << u""_qs;
        QTest::newRow("four digits") << u"1000"_qs << u""_qs;
        // Blanks around the code are dropped before it is measured, so " 100 " counts as three
        // digits, and the request carries "100".
        QTest::newRow("padded three digits") << u" 100 "_qs << u""_qs;
        QTest::newRow("two digits") << u"12"_qs << u"Enter a 3 to 10 digit postal code"_qs;
        // The length of five is fine, so only the letter can cause this error.
        QTest::newRow("a letter among five") << u"12a45"_qs << u"Enter a 3 to 10 digit postal code"_qs;
        QTest::newRow("eleven digits") << u"12345678901"_qs << u"Enter a 3 to 10 digit postal code"_qs;
        // These are full-width digits. They are three characters long and Unicode counts them as
        // digits, so a check by QChar::isDigit would let them through. The form has to accept 0 to
        // 9 only.
        QTest::newRow("other digits") << u"１２３"_qs << u"Enter a 3 to 10 digit postal code"_qs;
        // After trimming nothing is left, so the message is the one for a missing code and not the
        // one for a malformed code.
        QTest::newRow("blanks alone") << u"   "_qs << u"Please enter postal code"_qs;
    }
    void theHomeChecksOnSave()
    {
        QFETCH(QString, postalCode);
        QFETCH(QString, error);
        m_server.onJson("POST", kCreatePath, kSavedAddress);
        AddAddressPage *page = open({}, u"HOME_DELIVERY"_qs);
        QVERIFY(page);
        fillHome(page, postalCode, u"市府路1號"_qs);
        // Nothing is checked before the save.
        QVERIFY(!page->postalCodeField()->errorText());
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // Read right after the click without waiting, so the checks have to run within the click.
        // For an accepted code both sides are empty.
        QCOMPARE(page->postalCodeField()->errorText().value_or(QString()), error);
        if (!error.isEmpty()) {
            // An empty request list proves nothing if a request could still be on its way. The
            // barrier is crossed first, so that one sent by mistake would be in the list by now.
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QVERIFY(m_server.requests().isEmpty());
            QVERIFY(toastText(page).isEmpty());
            return;
        }
        QVERIFY(m_server.waitForRequests(1));
        QCOMPARE(member(lastBody(), "postalCode"), postalCode.trimmed());
        // Waits until the reply is handled and the page has popped, so the save is not still
        // running when cleanup removes the window.
        QTRY_VERIFY(*m_popped);
    }

    // A home address is chosen on a map titled for a delivery address, not a pickup point.
    void homeAddressMapSaysDelivery()
    {
        AddAddressPage *page = open({}, u"HOME_DELIVERY"_qs);
        QVERIFY(page);
        page->mapField()->chooseOnMap();
        QVERIFY(page->mapField()->mapLayer());
        QVERIFY(page->mapField()->mapPicker());
        QCOMPARE(page->mapField()->mapPicker()->titleLabel()->text(), u"Select Delivery Address"_qs);
        QCOMPARE(page->mapField()->mapLayer()->windowTitle(), u"Select Delivery Address"_qs);
        // The field forgets the map layer as soon as it is cancelled, but the dialog object may
        // live on until the event loop deletes it. The QPointer turns null at that moment, which
        // is what the wait below looks for.
        QPointer<QDialog> layer = page->mapField()->mapLayer();
        QTest::mouseClick(page->mapField()->mapPicker()->cancelButton(), Qt::LeftButton);
        QVERIFY(!page->mapField()->mapLayer());
        // The map's tile loads end with it; none of them reaches the next test.
        QTRY_VERIFY(!layer);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        m_server.clearRequests();
    }

    void everyFieldShowsItsMessage()
    {
        AddAddressPage *page = open({}, u"HOME_DELIVERY"_qs);
        QVERIFY(page);
        // One click on an untouched form has to mark every one of these fields; a check that
        // stopped at the first mistake would leave the later messages empty.
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QCOMPARE(page->nameField()->errorText().value_or(QString()), u"Please enter recipient name"_qs);
        QCOMPARE(page->phoneField()->errorText().value_or(QString()), u"Please enter contact phone"_qs);
        QCOMPARE(page->cityField()->errorText().value_or(QString()), u"Please select city"_qs);
        QCOMPARE(page->districtField()->errorText().value_or(QString()), u"Please select district"_qs);
        QCOMPARE(page->mapField()->field()->errorText().value_or(QString()), u"Please enter detailed address"_qs);
        // Blanks pass the name and phone checks: they are not trimmed.
        typeText(page->nameField()->lineEdit(), u"  "_qs);
        typeText(page->phoneField()->lineEdit(), u"  "_qs);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(!page->nameField()->errorText());
        QVERIFY(!page->phoneField()->errorText());
        // City, district and street are still empty, so this second save is refused as well. It
        // clears the two errors above but must not send anything.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(m_server.requests().isEmpty());
    }

    void aPlatformDeliveryAddressSkipsTheHomeChecks()
    {
        m_server.onJson("POST", kUpdatePath, kSavedAddress);
        AddAddressPage *page = open(kPlatformAddress);
        QVERIFY(page);
        QCOMPARE(shownSection(page), u"home"_qs);
        // The form has no card for this type, so none is selected, yet the type is kept: the
        // request below still carries PLATFORM_DELIVERY.
        QCOMPARE(chosenCard(page), QString());
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(!page->postalCodeField()->errorText());
        QVERIFY(!page->cityField()->errorText());
        QVERIFY(m_server.waitForRequests(1));
        // A record that was opened for editing goes to update with its own id, 43, where a new one
        // goes to create with id 0.
        QCOMPARE(m_server.lastRequest().path, QByteArray(kUpdatePath));
        const Json body = lastBody();
        QCOMPARE(member(body, "id"), u"43"_qs);
        QCOMPARE(member(body, "serviceType"), u"PLATFORM_DELIVERY"_qs);
        QCOMPARE(member(body, "detailedAddress"), u"Hall 3"_qs);
        QTRY_COMPARE(toastText(m_window.get()), u"Address updated successfully"_qs);
        QTRY_VERIFY(*m_popped);
        // The popped page hands true to whoever pushed it, which is how the opener learns that an
        // address was saved.
        QCOMPARE(*m_result, QVariant(true));
    }

    void theBangkokPreset_data()
    {
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("after");
        // Two blanks count as an empty street, so the preset may fill it. Text the user has
        // entered is left alone, while city, district and postal code are overwritten in both
        // rows.
        QTest::newRow("an empty street takes the example") << u"  "_qs << u"Bangkok, Thailand 10110"_qs;
        QTest::newRow("a street stays") << u"99 Sukhumvit Rd"_qs << u"99 Sukhumvit Rd"_qs;
    }
    void theBangkokPreset()
    {
        QFETCH(QString, street);
        QFETCH(QString, after);
        AddAddressPage *page = open({}, u"HOME_DELIVERY"_qs);
        QVERIFY(page);
        page->streetText()->setText(street);
        auto *preset = page->findChild<QPushButton *>(u"useBangkokThailandExampleButton"_qs);
        QCOMPARE(preset->accessibleName(), u"Use Bangkok / Thailand example"_qs);
        QTest::mouseClick(preset, Qt::LeftButton);
        QCOMPARE(page->cityField()->text(), u"Bangkok"_qs);
        QCOMPARE(page->districtField()->text(), u"Thailand"_qs);
        QCOMPARE(page->postalCodeField()->text(), u"10110"_qs);
        QCOMPARE(page->streetText()->text(), after);
        // The street is held in streetText and shown in the map field; both have to carry the same
        // text after the preset.
        QCOMPARE(page->mapField()->field()->text(), after);
        QCOMPARE(page->serviceType()->wireText(), u"HOME_DELIVERY"_qs);
    }

    void theTaiwanSelectorFillsTheHomeFields()
    {
        AddAddressPage *page = open({}, u"HOME_DELIVERY"_qs);
        QVERIFY(page);
        // The selector exists only while its tile is open, so this pointer is null before the
        // first click and must be fetched again after each one.
        QVERIFY(!page->taiwanSelector());
        QCOMPARE(page->taiwanTile()->header()->accessibleName(), u"Traditional address selection"_qs);
        QTest::mouseClick(page->taiwanTile()->header(), Qt::LeftButton);
        TaiwanAddressSelector *selector = page->taiwanSelector();
        QVERIFY(selector);
        QCOMPARE(selector->cityField()->findChild<QLabel *>(u"appTextFieldLabel"_qs)->text(), u"City"_qs);
        QLineEdit *postal = selector->postalCodeField()->lineEdit();
        postal->setFocus();
        typeText(postal, u"100"_qs);
        // Return commits the typed code. From 100 the selector finds 中正區 in 台北市 and passes the
        // three values on to the form's own fields.
        QTest::keyClick(postal, Qt::Key_Return);
        QTRY_COMPARE(page->districtField()->text(), u"中正區"_qs);
        QCOMPARE(page->cityField()->text(), u"台北市"_qs);
        QCOMPARE(page->postalCodeField()->text(), u"100"_qs);
        // Collapsing discards the selector; expanding builds it anew from the chosen values.
        QTest::mouseClick(page->taiwanTile()->header(), Qt::LeftButton);
        QTRY_VERIFY(!page->taiwanSelector());
        QTest::mouseClick(page->taiwanTile()->header(), Qt::LeftButton);
        QVERIFY(page->taiwanSelector());
        QCOMPARE(page->taiwanSelector()->districtField()->text(), u"中正區"_qs);
    }

    void aChosenStoreFillsTheStoreFields_data()
    {
        QTest::addColumn<QByteArray>("storeAddress");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with its address")
            << QByteArray("台北市中正區重慶南路一段122號") << u"台北市中正區重慶南路一段122號"_qs;
        // With an empty store address the form falls back to city and district joined without a
        // space, 台北市 + 中正區.
        QTest::newRow("without an address: city and district") << QByteArray() << u"台北市中正區"_qs;
    }
    void aChosenStoreFillsTheStoreFields()
    {
        QFETCH(QByteArray, storeAddress);
        QFETCH(QString, shown);
        AddAddressPage *page = open({}, u"SEVEN_ELEVEN"_qs);
        QVERIFY(page);
        QVERIFY(pickStoreThroughTheSearch(page, storeAddress.constData()));
        QCOMPARE(page->storeNameField()->text(), u"7-ELEVEN 中正門市"_qs);
        QCOMPARE(page->storeCodeField()->text(), u"886002"_qs);
        QCOMPARE(page->storeAddressField()->text(), shown);
        // The clear button empties its own field only.
        auto *clear = page->findChild<QToolButton *>(u"clearStoreCode"_qs);
        QVERIFY(clear->isVisible());
        QCOMPARE(clear->accessibleName(), u"Clear store code"_qs);
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(page->storeCodeField()->text(), QString());
        QCOMPARE(page->storeNameField()->text(), u"7-ELEVEN 中正門市"_qs);
        // The name and the address of the store are still filled, so the message checked below
        // comes from the emptied code alone.
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QCOMPARE(page->storeCodeField()->errorText().value_or(QString()), u"Please enter convenience store code"_qs);
    }

    void aStoreAddressIsSavedWithItsStore()
    {
        m_server.onJson("POST", kCreatePath, kSavedAddress);
        AddAddressPage *page = open({}, u"SEVEN_ELEVEN"_qs);
        QVERIFY(page);
        // The blanks are there on purpose: the recipient's name is sent as typed, " Ann ", unlike
        // the postal code, which is trimmed.
        typeText(page->nameField()->lineEdit(), u" Ann "_qs);
        QVERIFY(pickStoreThroughTheSearch(page, "台北市中正區重慶南路一段122號"));
        // The store search has already been logged as a request. Without this, the wait below
        // would be satisfied by it and the last request might not yet be the save.
        m_server.clearRequests();
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForRequests(1));
        QCOMPARE(m_server.lastRequest().path, QByteArray(kCreatePath));
        const Json body = lastBody();
        // Lists compare place by place and this one is not alphabetical, so it fixes the order of
        // the members as well as their names. Fields without a value, such as longitude here, are
        // sent as null and not left out.
        QCOMPARE(porlu::test::keysOf(body), (QStringList{u"id"_qs,
                                                         u"userId"_qs,
                                                         u"recipientName"_qs,
                                                         u"recipientPhone"_qs,
                                                         u"postalCode"_qs,
                                                         u"city"_qs,
                                                         u"district"_qs,
                                                         u"detailedAddress"_qs,
                                                         u"remark"_qs,
                                                         u"longitude"_qs,
                                                         u"latitude"_qs,
                                                         u"serviceType"_qs,
                                                         u"storeName"_qs,
                                                         u"storeCode"_qs,
                                                         u"storeAddress"_qs,
                                                         u"isDefault"_qs,
                                                         u"isActive"_qs,
                                                         u"createdAt"_qs,
                                                         u"updatedAt"_qs,
                                                         u"homeDelivery"_qs,
                                                         u"formattedAddress"_qs,
                                                         u"fullAddress"_qs,
                                                         u"logisticsDescription"_qs,
                                                         u"recipientInfo"_qs,
                                                         u"convenienceStorePickup"_qs}));
        QCOMPARE(member(body, "id"), u"0"_qs);
        QCOMPARE(member(body, "userId"), u"0"_qs);
        QCOMPARE(member(body, "recipientName"), u" Ann "_qs);
        // The phone was left empty and the save still went through: for store pickup it is
        // optional.
        QCOMPARE(member(body, "recipientPhone"), QString());
        // City and district were not entered by hand; they come from the store picked in the
        // search.
        QCOMPARE(member(body, "city"), u"台北市"_qs);
        QCOMPARE(member(body, "district"), u"中正區"_qs);
        QCOMPARE(member(body, "serviceType"), u"SEVEN_ELEVEN"_qs);
        QCOMPARE(member(body, "storeCode"), u"886002"_qs);
        // Built from the three store fields as name, code in brackets, line break, address. A home
        // address has its street alone here.
        QCOMPARE(member(body, "fullAddress"), u"7-ELEVEN 中正門市 (886002)\n台北市中正區重慶南路一段122號"_qs);
        QCOMPARE(member(body, "longitude"), u"null"_qs);
        QCOMPARE(member(body, "isActive"), u"true"_qs);
        QCOMPARE(member(body, "isDefault"), u"false"_qs);
        QTRY_COMPARE(toastText(m_window.get()), u"Address created successfully"_qs);
        QTRY_VERIFY(*m_popped);
        QCOMPARE(*m_result, QVariant(true));
    }

    void aHomeAddressIsSavedAsTheServerReceivesIt_data()
    {
        QTest::addColumn<QByteArray>("edit");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QByteArray>("path");
        // Each entry is "member=value" in the form that member() gives, so a row lists only what
        // it is about.
        QTest::addColumn<QStringList>("expected");
        // The street and the postal code are entered with blanks around them, and the expected
        // values show that both are trimmed.
        QTest::newRow("a new address with coordinates")
            << QByteArray() << u"121.5645"_qs << u"25.0375"_qs << kCreatePath
            << QStringList{u"id=0"_qs,
                           u"postalCode=100"_qs,
                           u"detailedAddress=市府路1號"_qs,
                           u"longitude=121.5645"_qs,
                           u"latitude=25.0375"_qs,
                           u"storeName=null"_qs,
                           u"fullAddress=市府路1號"_qs,
                           u"serviceType=HOME_DELIVERY"_qs};
        QTest::newRow("a new address without coordinates")
            << QByteArray() << u""_qs << u""_qs << kCreatePath
            << QStringList{u"id=0"_qs, u"longitude=null"_qs, u"latitude=null"_qs};
        // The record came with userId 7 but is sent with 0, while its id 42 is kept: the form does
        // not pass the owner on.
        QTest::newRow("an edited address keeps its id")
            << kHomeAddress << u"121.51"_qs << u"25.04"_qs << kUpdatePath
            << QStringList{u"id=42"_qs, u"userId=0"_qs, u"longitude=121.51"_qs, u"recipientName=Ann"_qs,
                           u"detailedAddress=重慶南路一段122號"_qs};
    }
    void aHomeAddressIsSavedAsTheServerReceivesIt()
    {
        QFETCH(QByteArray, edit);
        QFETCH(QString, longitude);
        QFETCH(QString, latitude);
        QFETCH(QByteArray, path);
        QFETCH(QStringList, expected);
        m_server.onJson("POST", path, kSavedAddress);
        AddAddressPage *page = open(edit, edit.isEmpty() ? u"HOME_DELIVERY"_qs : QString());
        QVERIFY(page);
        if (edit.isEmpty())
            fillHome(page, u" 100 "_qs, u" 市府路1號 "_qs);
        // Checked before the fields are set below, since afterwards the text would match whether
        // or not the form had loaded it.
        if (!edit.isEmpty())
            QCOMPARE(page->longitudeText()->text(), longitude);
        page->longitudeText()->setText(longitude);
        page->latitudeText()->setText(latitude);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForRequests(1));
        QCOMPARE(m_server.lastRequest().path, path);
        const Json body = lastBody();
        for (const QString &pair : std::as_const(expected)) {
            // Only the part before the first equals sign is the key. Comparing the whole pair then
            // makes a failure name the member along with its value.
            const QString key = pair.section(u'=', 0, 0);
            QCOMPARE(key + u'=' + member(body, key.toUtf8().constData()), pair);
        }
        QTRY_VERIFY(*m_popped);
    }

    void saveFailuresKeepTheForm_data()
    {
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("toast");
        // For a 500 the user gets a fixed text, and the server's own word "boom" must not appear.
        // For the 400 below, the server's message is passed on.
        QTest::newRow("status 500")
            << u""_qs << 500 << QByteArray(R"({"code":"INTERNAL","message":"boom"})")
            << u"We could not save this address right now. Please try again later or contact support if it continues."_qs;
        QTest::newRow("status 400") << u""_qs << 400 << QByteArray(R"({"message":"Phone is not valid"})")
                                    << u"Operation failed: Phone is not valid"_qs;
        // With no message to pass on, a general hint takes its place. The HTML page in the next
        // row ends in the same text, so an unreadable reply is not shown raw.
        QTest::newRow("status 400 without words") << u""_qs << 400 << QByteArray(R"({"code":"BAD_REQUEST"})")
                                                  << u"Operation failed: Please try again later"_qs;
        QTest::newRow("a page that is no JSON") << u""_qs << 502 << QByteArray("<html>Bad Gateway</html>")
                                                << u"Operation failed: Please try again later"_qs;
        // The text "east" is refused while the request is being made up, so the good reply set
        // here is never asked for and the request count stays 0.
        QTest::newRow("a coordinate that is no number")
            << u"east"_qs << 200 << kSavedAddress
            << u"The map position of this address could not be read. Pick the place on the map again."_qs;
    }
    void saveFailuresKeepTheForm()
    {
        QFETCH(QString, longitude);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, toast);
        m_server.onJson("POST", kCreatePath, reply, status);
        AddAddressPage *page = open({}, u"HOME_DELIVERY"_qs);
        QVERIFY(page);
        fillHome(page, u"100"_qs, u"市府路1號"_qs);
        page->longitudeText()->setText(longitude);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(toastText(m_window.get()), toast);
        QCOMPARE(m_server.requests().size(), longitude.isEmpty() ? 1 : 0);
        // The button was disabled for the save and has to come back after a failure, or the user
        // could not try again with the values still in the form.
        QVERIFY(page->saveButton()->isEnabled());
        QVERIFY(!*m_popped);
        QCOMPARE(page->nameField()->text(), u"Ann"_qs);
        QCOMPARE(page->postalCodeField()->text(), u"100"_qs);
    }

    void aSaveWithoutServiceTypeChecksNothing()
    {
        AddAddressPage *page = open();
        QVERIFY(page);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // Read once, without waiting, so the toast has to be raised by the click itself.
        QCOMPARE(toastText(m_window.get()), u"Please select service type"_qs);
        // The name is empty and would fail its check, so a missing error shows that the save
        // stopped at the service type before looking at the fields.
        QVERIFY(!page->nameField()->errorText());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(m_server.requests().isEmpty());
    }

    void aDoubleClickOnSaveSendsOneRequest()
    {
        CannedReply held;
        held.body = kSavedAddress;
        // Holding the reply keeps the first save unfinished for as long as the test needs, so the
        // further attempts surely fall within it.
        held.held = true;
        m_server.on("POST", kCreatePath, held);
        AddAddressPage *page = open({}, u"HOME_DELIVERY"_qs);
        QVERIFY(page);
        fillHome(page, u"100"_qs, u"市府路1號"_qs);
        QCOMPARE(page->saveButton()->accessibleName(), u"Save address"_qs);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(!page->saveButton()->isEnabled());
        QTest::mouseDClick(page->saveButton(), Qt::LeftButton);
        // The disabled button stops the mouse, but not a direct call. This line requires
        // saveAddress() itself to refuse a second run while one is open.
        page->saveAddress();
        QVERIFY(m_server.waitForHeldReplies(1));
        // A second request would have arrived by the time the barrier is crossed, so the count of
        // 1 is final and not just early.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(m_server.requests().size(), 1);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(*m_popped);
        QCOMPARE(m_server.requests().size(), 1);
    }

    void theShippingSelectorsAddButtonRoundTrip()
    {
        ServiceLocator locator;
        // Here the page is built through the registry, so its services come from this locator and
        // not from services().
        locator.registerInstance<porlu::api::PickupStoresApi>(*m_stores);
        locator.registerInstance<IPositionSource>(m_positions);
        locator.registerInstance<IForwardGeocoder>(m_forward);
        locator.registerInstance<IReverseGeocoder>(m_reverse);
        PageRegistry pages;
        porlu::features::address::registerAddress(locator, pages);
        QVERIFY(pages.hasPage<AddAddressRoute>());
        m_server.onJson("POST", kCreatePath, kSavedAddress);

        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 1400);
        auto *layout = new QVBoxLayout(m_window.get());
        int added = 0;
        ShippingSelector::Inputs inputs;
        inputs.onAddressAdded = [&added] { ++added; };
        // One home delivery option that has no address yet but needs one, which is the case in
        // which the selector is asked for its add button.
        inputs.shippingOptionsMap =
            std::make_shared<const Json>(Json::parse(R"({"homeDelivery":[{"shippingCompany":"BLACK_CAT",)"
                                                     R"("shippingFee":80,"addresses":[],"needsAddress":true}]})"));
        auto *selector = new ShippingSelector(m_router, std::move(inputs), m_window.get());
        layout->addWidget(selector);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTest::mouseClick(selector->findChild<QPushButton *>(u"addDeliveryAddressButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(m_router.currentRouteName(), AddAddressRoute::name.toString());

        // The page the program's registry builds for the pushed route.
        QWidget *built = pages.build(AddAddressRoute::page(), m_router.stack().last().data, m_router, m_window.get());
        auto *page = qobject_cast<AddAddressPage *>(built);
        QVERIFY(page);
        layout->addWidget(page);
        QCOMPARE(page->serviceType()->wireText(), u"HOME_DELIVERY"_qs);
        // A display card means that the type came with the route: the buyer who adds an address
        // for home delivery is not asked for the type again.
        QVERIFY(page->displayCard());
        fillHome(page, u"100"_qs, u"市府路1號"_qs);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForRequests(1));
        // The callback follows from the page popping with its result, and has to run exactly once
        // for one saved address.
        QTRY_COMPARE(added, 1);
        QCOMPARE(m_router.currentRouteName() == AddAddressRoute::name.toString(), false);
    }

    void rendersTheForms_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("type");
        QTest::newRow("home, light") << false << u"HOME_DELIVERY"_qs;
        QTest::newRow("home, dark") << true << u"HOME_DELIVERY"_qs;
        QTest::newRow("store, light") << false << u"FAMILY_MART"_qs;
        QTest::newRow("store, dark") << true << u"FAMILY_MART"_qs;
    }
    void rendersTheForms()
    {
        QFETCH(bool, dark);
        QFETCH(QString, type);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // Opened after the theme is applied, so the widgets are created under the colours that the
        // picture is to show.
        AddAddressPage *page = open(type == u"FAMILY_MART"_qs ? kFamilyMartAddress : kHomeAddress);
        QVERIFY(page);
        // Opens the folded selector so that it is in the picture too; the store form has no use
        // for it.
        if (type == u"HOME_DELIVERY"_qs)
            QTest::mouseClick(page->taiwanTile()->header(), Qt::LeftButton);
        QTest::qWait(50);
        const QImage image = m_window->grab().toImage();
        // The light theme is put back before the file is checked, because a failed QVERIFY leaves
        // the function at once and the dark colours would carry over into later tests.
        QApplication::setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
        const QString directory = QCoreApplication::applicationDirPath() + u"/rendered"_qs;
        QDir().mkpath(directory);
        const QString name = type == u"HOME_DELIVERY"_qs ? u"/add_address_home"_qs : u"/add_address_store"_qs;
        // Only the writing of the file is checked. The picture is not compared with anything, so a
        // change in looks has to be judged by eye, for example in add_address_home_dark.png. A new
        // run overwrites the files.
        QVERIFY(image.save(directory + name + (dark ? u"_dark.png"_qs : u"_light.png"_qs)));
    }
};

// The test class has Q_OBJECT and is defined in a .cpp file, so its generated moc code has to be
// included after it; without that the program does not link.
QTEST_MAIN(AddAddressPageTest)
#include "tst_add_address_page.moc"
