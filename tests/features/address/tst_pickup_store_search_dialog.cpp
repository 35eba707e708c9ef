// The pickup-store search as a buyer uses it against the fake server: the title per chain, what each kind of
// search sends, the city and district boxes, the four result states, failures, choosing a store, closing, a late
// answer, and a render.
#include "api_barrier.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/frontstage_card.h"
#include "features/address/presentation/widgets/pickup_store_search_dialog.h"

#include "address_test_support.h"
#include "api_test_support.h"
#include "fake_marketplace_server.h"
#include "localizations_scope.h"

#include "porlu/api/api/pickup_stores_api.h"
#include "porlu/api/api_client.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::address;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::addressWire::pageOf;
using porlu::test::addressWire::storeJson;
using PickupStoreSearchDialogServiceType = porlu::api::UserAddressServiceTypeEnum;

namespace {

// Types any text, one key event a character (QTest::keyClicks takes ASCII only).
void pickupStoreSearchDialogTypeText(QWidget *widget, const QString &text)
{
    // Key_unknown carries no key meaning, so the field takes the event's text. The loop goes by
    // UTF-16 unit, which is one event for each character used in these tests. Empty text sends
    // nothing, so callers need no check for unused fields.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// All searches go to this one path whatever their criteria, so tests tell them apart by body or by
// order.
const QByteArray kPickupStoreSearchDialogSearchPath = "/pickup-stores/search";

// The fake server returns both stores for any criteria, so "results: 2" shows that an answer was
// applied, not that it was filtered. The codes differ in the last digit, which lets tests tell
// which store was chosen.
const QByteArray kTwoStores = pageOf({storeJson(1, "886001", "信義門市", "台北市信義區市府路45號"),
                                      storeJson(2, "886002", "中正門市", "台北市中正區重慶南路一段122號")});

} // namespace

// The server, the client and the API object live as long as the test object, while the window and
// its dialog are new for each test. Most tests script a reply, open the dialog, fill in criteria,
// start a search and wait until stateText() reports the outcome, then inspect the dialog or the
// recorded request.
class PickupStoreSearchDialogTest : public QObject
{
    Q_OBJECT

    FakeMarketplaceServer m_server;
    // The declaration order matters: members are destroyed from last to first, so the dialog goes
    // before the API object it uses, and that before the client it was built on.
    std::unique_ptr<porlu::api::ApiClient> m_client;
    std::unique_ptr<porlu::api::PickupStoresApi> m_api;
    std::unique_ptr<QWidget> m_window;

    // Gives null if either window is not exposed in time, which callers check. The window's 800 by
    // 900 is part of the title test: 0.9 x 800 and 0.8 x 900 both give the 720 expected there.
    PickupStoreSearchDialog *open(
        PickupStoreSearchDialogServiceType type = PickupStoreSearchDialogServiceType::SEVEN_ELEVEN)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 900);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        auto *dialog = new PickupStoreSearchDialog(*m_api, type, m_window.get());
        // open() returns at once, whereas exec() would block here until the dialog closed. The
        // dialog is a child of m_window and is deleted with it.
        dialog->open();
        if (!QTest::qWaitForWindowExposed(dialog))
            return nullptr;
        return dialog;
    }

    // The body of the last search as the server received it.
    Json lastBody() const { return porlu::test::parse(m_server.lastRequest().body); }

    // An empty city stands for the first entry, "All". A city that is not in the box gives index
    // -1, which selects nothing.
    static void chooseCity(PickupStoreSearchDialog *dialog, const QString &city)
    {
        QComboBox *box = dialog->cityBox();
        const int index = city.isEmpty() ? 0 : box->findData(city);
        box->setCurrentIndex(index);
        // QComboBox emits activated only when a user picks an entry, not from setCurrentIndex(),
        // so the helper sends it. The index is set first, so a slot that reads the box already
        // finds the new choice.
        Q_EMIT box->activated(index);
    }

    // Needs a city chosen beforehand, as the box has no districts to find until then. The box is
    // asked for anew on each call, because a change of city changes it.
    static void chooseDistrict(PickupStoreSearchDialog *dialog, const QString &district)
    {
        QComboBox *box = dialog->districtBox();
        const int index = district.isEmpty() ? 0 : box->findData(district);
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }

    // Turns the state and its detail into one text, such as "results: 2", so a single comparison
    // checks both and a failure prints what the dialog really showed. theResultStates() relies on
    // the exact "error: " prefix.
    static QString stateText(PickupStoreSearchDialog *dialog)
    {
        switch (dialog->resultsState()) {
        case PickupStoreSearchDialog::ResultsState::searching: return u"searching"_qs;
        case PickupStoreSearchDialog::ResultsState::error:
            return u"error: "_qs + dialog->errorText().value_or(QString());
        case PickupStoreSearchDialog::ResultsState::results:
            return u"results: "_qs + QString::number(dialog->results().size());
        case PickupStoreSearchDialog::ResultsState::prompt: return u"prompt"_qs;
        }
        // Reached only by a value outside the enum. The switch has no default, so a compiler can
        // warn when a new state is not handled.
        return {};
    }

private Q_SLOTS:
    // The client takes the server's address when it is built, and the API object takes the client,
    // so they are made in this order, once for all tests.
    void initTestCase()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        m_client = std::make_unique<porlu::api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<porlu::api::PickupStoresApi>(*m_client);
    }

    // The dialog goes first, before the replies it might still use. The locale is set again since
    // theTitleNamesTheChain() changes it, and the other tests compare English texts.
    void cleanup()
    {
        m_window.reset();
        m_server.clearReplies();
        m_server.clearRequests();
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // The type column holds wire texts, which the test converts without a check, so each row must
    // use one that the enum knows.
    void theTitleNamesTheChain_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::newRow("7-ELEVEN") << u"en"_qs << u"SEVEN_ELEVEN"_qs << u"Search 7-ELEVEN stores"_qs;
        // A locale with a region must give the same text as plain "en".
        QTest::newRow("7-ELEVEN in another language")
            << u"en_US"_qs << u"SEVEN_ELEVEN"_qs << u"Search 7-ELEVEN stores"_qs;
        QTest::newRow("FamilyMart") << u"en"_qs << u"FAMILY_MART"_qs << u"Search FamilyMart stores"_qs;
        QTest::newRow("Hi-Life") << u"en"_qs << u"HILIFE"_qs << u"Search Hi-Life stores"_qs;
        QTest::newRow("OK Mart") << u"en"_qs << u"OK_MART"_qs << u"Search OK Mart stores"_qs;
        // A service type that is not a store chain falls back to the general words "Convenience
        // store".
        QTest::newRow("any other") << u"en"_qs << u"HOME_DELIVERY"_qs << u"Search Convenience store stores"_qs;
    }
    void theTitleNamesTheChain()
    {
        QFETCH(QString, locale);
        QFETCH(QString, type);
        QFETCH(QString, title);
        // Set before the dialog is built, so its title is made in the row's language.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        PickupStoreSearchDialog *dialog = open(*PickupStoreSearchDialogServiceType::fromWireText(type));
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), title);
        QCOMPARE(PickupStoreSearchDialog::chainName(PickupStoreSearchDialogServiceType::SEVEN_ELEVEN), u"7-ELEVEN"_qs);
        // 90% by 80% of the window.
        QCOMPARE(dialog->size(), QSize(720, 720));
        // Opening alone starts no search: the dialog waits in the prompt state.
        QCOMPARE(stateText(dialog), u"prompt"_qs);
    }

    // Cities are picked in the order listed, and an empty entry means "All". Unused criteria are
    // sent as null, not as empty strings, and never left out.
    void eachSearchSendsItsCriteria_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("cities");
        QTest::addColumn<QString>("district");
        QTest::addColumn<QByteArray>("body");
        // These tests expect no paging, so each expected body ends in the same two nulls.
        const QByteArray rest = R"(,"page":null,"size":null})";
        // A store code overrides the rest: the chosen city and the keyword "station" both go out
        // as null. The blank before 886001 is kept, so the code is sent as typed.
        QTest::newRow("a store code with a leading blank, keyword ignored")
            << u" 886001"_qs << u"station"_qs << QStringList{u"台北市"_qs} << u""_qs
            << QByteArray(R"({"storeType":"SEVEN_ELEVEN","storeCode":" 886001","city":null,"district":null,)"
                          R"("keyword":null,"returnCountOnly":false)")
                   + rest;
        QTest::newRow("criteria with nothing chosen")
            << u""_qs << u""_qs << QStringList{} << u""_qs
            << QByteArray(R"({"storeType":"SEVEN_ELEVEN","storeCode":null,"city":null,"district":null,)"
                          R"("keyword":null,"returnCountOnly":false)")
                   + rest;
        // The keyword keeps its blanks on both sides, like the store code above.
        QTest::newRow("a city, a district and a keyword as typed")
            << u""_qs << u" 站 "_qs << QStringList{u"台北市"_qs} << u"中正區"_qs
            << QByteArray(R"({"storeType":"SEVEN_ELEVEN","storeCode":null,"city":"台北市","district":"中正區",)"
                          R"("keyword":" 站 ","returnCountOnly":false)")
                   + rest;
        // Going back to "All" must clear the city again: the body equals that of a search with
        // nothing chosen.
        QTest::newRow("a city and then All again")
            << u""_qs << u""_qs << QStringList{u"台北市"_qs, u""_qs} << u""_qs
            << QByteArray(R"({"storeType":"SEVEN_ELEVEN","storeCode":null,"city":null,"district":null,)"
                          R"("keyword":null,"returnCountOnly":false)")
                   + rest;
    }
    void eachSearchSendsItsCriteria()
    {
        QFETCH(QString, code);
        QFETCH(QString, keyword);
        QFETCH(QStringList, cities);
        QFETCH(QString, district);
        QFETCH(QByteArray, body);
        m_server.onJson("POST", kPickupStoreSearchDialogSearchPath, kTwoStores);
        PickupStoreSearchDialog *dialog = open();
        QVERIFY(dialog);
        pickupStoreSearchDialogTypeText(dialog->storeCodeField()->lineEdit(), code);
        pickupStoreSearchDialogTypeText(dialog->keywordField()->lineEdit(), keyword);
        // Cities come before the district, because choosing a city is what fills the district box.
        for (const QString &city : std::as_const(cities))
            chooseCity(dialog, city);
        if (!district.isEmpty())
            chooseDistrict(dialog, district);
        // With "All" chosen last there is no city to list districts for, so the box is empty and
        // disabled, just as its name changes to district-all.
        if (!cities.isEmpty() && cities.last().isEmpty()) {
            QVERIFY(!dialog->districtBox()->isEnabled());
            QCOMPARE(dialog->districtBox()->count(), 0);
            QCOMPARE(dialog->districtBox()->objectName(), u"district-all"_qs);
        }
        QTest::mouseClick(dialog->searchButton(), Qt::LeftButton);
        // Read right after the click, before the event loop can deliver the answer, so the
        // searching state and the disabled button are seen even with a fast server.
        QCOMPARE(stateText(dialog), u"searching"_qs);
        QVERIFY(!dialog->searchButton()->isEnabled());
        QCOMPARE(dialog->searchButton()->findChild<QLabel *>(u"pickupStoreSearchButtonText"_qs)->text(),
                 u"Searching..."_qs);
        QTRY_COMPARE(stateText(dialog), u"results: 2"_qs);
        // One click must send one request, and typing or choosing must send none.
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.lastRequest().method, QByteArray("POST"));
        // Both bodies are normalised first, so the row doesn't have to match the sent text byte
        // for byte.
        QCOMPARE(porlu::test::normalisedJson(m_server.lastRequest().body), porlu::test::normalisedJson(body));
        QVERIFY(dialog->searchButton()->isEnabled());
    }

    // Enter in the keyword field must do the same as the button. The test also follows the field's
    // clear button, which is visible only while there is text to clear.
    void enterInAFieldStartsASearch()
    {
        m_server.onJson("POST", kPickupStoreSearchDialogSearchPath, kTwoStores);
        PickupStoreSearchDialog *dialog = open();
        QVERIFY(dialog);
        pickupStoreSearchDialogTypeText(dialog->keywordField()->lineEdit(), u"門市"_qs);
        QVERIFY(dialog->findChild<QToolButton *>(u"clearKeyword"_qs)->isVisible());
        QTest::keyClick(dialog->keywordField()->lineEdit(), Qt::Key_Return);
        QTRY_COMPARE(stateText(dialog), u"results: 2"_qs);
        // The JSON holds UTF-8 and the field UTF-16, so the text is converted back before it is
        // compared.
        QCOMPARE(QString::fromStdString(lastBody()["keyword"].get<std::string>()), u"門市"_qs);
        QTest::mouseClick(dialog->findChild<QToolButton *>(u"clearKeyword"_qs), Qt::LeftButton);
        QCOMPARE(dialog->keywordField()->text(), QString());
        QVERIFY(!dialog->findChild<QToolButton *>(u"clearKeyword"_qs)->isVisible());
    }

    // No reply is scripted, as choosing a city or district alone starts no search.
    void anotherCityClearsTheDistrict()
    {
        PickupStoreSearchDialog *dialog = open();
        QVERIFY(dialog);
        QVERIFY(!dialog->districtBox()->isEnabled());
        QCOMPARE(dialog->districtBox()->placeholderText(), u"Select a city first"_qs);
        chooseCity(dialog, u"台北市"_qs);
        chooseDistrict(dialog, u"中正區"_qs);
        // value_or() turns a missing choice into an empty text, so a failure shows up as an
        // ordinary mismatch.
        QCOMPARE(dialog->selectedDistrict().value_or(QString()), u"中正區"_qs);
        chooseCity(dialog, u"新北市"_qs);
        QVERIFY(!dialog->selectedDistrict());
        QComboBox *box = dialog->districtBox();
        QCOMPARE(box->objectName(), u"district-新北市"_qs);
        QVERIFY(box->isEnabled());
        // Index -1 means that nothing is selected, so the placeholder shows. "All" is the first
        // entry but is not chosen by itself.
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->placeholderText(), u"Select district"_qs);
        QCOMPARE(box->itemText(0), u"All"_qs);
        QCOMPARE(box->itemText(1), u"板橋區"_qs);
        // The districts are replaced, not added to: one from the former city can't be found any
        // more.
        QCOMPARE(box->findData(u"中正區"_qs), -1);
    }

    // When nothing is found, the criteria decide the text: a store code is named in the error, a
    // keyword gives the general "No matching stores found", and with neither the dialog goes back
    // to its prompt.
    void theResultStates_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("state");
        QTest::newRow("a store code not found") << u"886001"_qs << u""_qs << 200 << QByteArray(R"({"content":[]})")
                                                << u"error: Store code not found: 886001"_qs;
        // A 200 without a body is handled like a page without stores, not like a failed search.
        QTest::newRow("an empty body is no page")
            << u"886001"_qs << u""_qs << 200 << QByteArray() << u"error: Store code not found: 886001"_qs;
        QTest::newRow("a keyword that finds nothing")
            << u""_qs << u"station"_qs << 200 << QByteArray(R"({"content":[]})")
            << u"error: No matching stores found"_qs;
        // Here the page has no content list at all, which also counts as nothing found.
        QTest::newRow("no keyword and nothing found") << u""_qs << u""_qs << 200 << QByteArray("{}") << u"prompt"_qs;
        QTest::newRow("a failure with details")
            << u""_qs << u""_qs << 400
            << QByteArray(R"({"code":"BAD_REQUEST","message":"Bad","details":"The chain is not served"})")
            << u"error: Search failed: The chain is not served"_qs;
        // Even with a store code entered, a failure is reported as a failed search and not as an
        // unknown code.
        QTest::newRow("a failure without a JSON body") << u"886001"_qs << u""_qs << 502 << QByteArray("gateway down")
                                                       << u"error: Search failed: Operation failed"_qs;
        // One store with missing fields fails the whole search; it is not skipped.
        QTest::newRow("a store that does not decode")
            << u""_qs << u""_qs << 200 << QByteArray(R"({"content":[{"id":1}]})")
            << u"error: Search failed: Operation failed"_qs;
    }
    // Both fields are always typed into, as an empty column sends no key events.
    void theResultStates()
    {
        QFETCH(QString, code);
        QFETCH(QString, keyword);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, state);
        CannedReply canned;
        canned.status = status;
        canned.body = reply;
        m_server.on("POST", kPickupStoreSearchDialogSearchPath, canned);
        PickupStoreSearchDialog *dialog = open();
        QVERIFY(dialog);
        pickupStoreSearchDialogTypeText(dialog->storeCodeField()->lineEdit(), code);
        pickupStoreSearchDialogTypeText(dialog->keywordField()->lineEdit(), keyword);
        dialog->startSearch();
        // Waits for the end of the search rather than for the expected text, so a wrong outcome
        // fails at once in the next comparison instead of after a timeout.
        QTRY_VERIFY(!dialog->isSearching());
        QCOMPARE(stateText(dialog), state);
        if (state.startsWith(u"error: "_qs)) {
            auto *label = dialog->findChild<QLabel *>(u"pickupStoreSearchError"_qs);
            QVERIFY(label->isVisible());
            // "error: " is seven characters long, so mid(7) leaves the text that the label itself
            // must show.
            QCOMPARE(label->text(), state.mid(7));
        } else {
            QVERIFY(dialog->findChild<QLabel *>(u"pickupStoreSearchPrompt"_qs)->isVisible());
        }
    }

    // The second card is used on purpose: a dialog that always returned its first store would give
    // 886001 and fail.
    void tappingACardClosesWithItsStore()
    {
        m_server.onJson("POST", kPickupStoreSearchDialogSearchPath, kTwoStores);
        PickupStoreSearchDialog *dialog = open();
        QVERIFY(dialog);
        // Connected before the click, since a spy records only what is emitted after it was made.
        QSignalSpy accepted(dialog, &QDialog::accepted);
        dialog->startSearch();
        QTRY_COMPARE(dialog->resultCards().size(), 2);
        FrontstageCard *second = dialog->resultCards().at(1);
        QCOMPARE(second->accessibleName(), u"Select store 中正門市"_qs);
        QCOMPARE(second->findChild<QLabel *>(u"pickupStoreCode"_qs)->text(), u"Store code: 886002"_qs);
        // Store names come from the server. As plain text, a name with markup in it is shown as
        // written and not interpreted.
        QCOMPARE(second->findChild<QLabel *>(u"pickupStoreName"_qs)->textFormat(), Qt::PlainText);
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
        // The dialog still exists after it has closed, because m_window owns it, so the chosen
        // store can be read from it now.
        QVERIFY(dialog->chosenStore());
        QCOMPARE(dialog->chosenStore()->storeCode, u"886002"_qs);
        QCOMPARE(dialog->chosenStore()->storeName, u"中正門市"_qs);
    }

    // Closing counts as a rejection and leaves no store, which is how a caller tells it from a
    // choice.
    void theCloseButtonClosesWithNone()
    {
        PickupStoreSearchDialog *dialog = open();
        QVERIFY(dialog);
        QSignalSpy rejected(dialog, &QDialog::rejected);
        QCOMPARE(dialog->closeButton()->accessibleName(), u"Close store search"_qs);
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QCOMPARE(rejected.count(), 1);
        QVERIFY(!dialog->chosenStore());
        QVERIFY(!dialog->isVisible());
    }

    // The held answer has one store and the quick one two, so the text would turn to "results: 1"
    // if the old answer were applied.
    void aLateAnswerIsDropped()
    {
        CannedReply slow;
        slow.body = pageOf({storeJson(9, "111111", "舊的門市", "old")});
        slow.held = true;
        CannedReply quick;
        quick.body = kTwoStores;
        m_server.enqueue("POST", kPickupStoreSearchDialogSearchPath, slow);
        m_server.enqueue("POST", kPickupStoreSearchDialogSearchPath, quick);
        PickupStoreSearchDialog *dialog = open();
        QVERIFY(dialog);
        QTest::keyClick(dialog->keywordField()->lineEdit(), Qt::Key_Return);
        // The first request must reach the server before the second is sent, so that it is the one
        // that takes the held reply from the queue.
        QVERIFY(m_server.waitForRequests(1));
        // Enter still starts a search while one runs.
        QTest::keyClick(dialog->keywordField()->lineEdit(), Qt::Key_Return);
        QVERIFY(m_server.waitForRequests(2));
        QTRY_COMPARE(stateText(dialog), u"results: 2"_qs);
        // The first answer comes last and changes nothing.
        porlu::test::ApiReplies replies(*m_client);
        // The watcher on the client was made before this release, so the late reply can't slip
        // past it unseen.
        m_server.releaseHeldReplies();
        // Without this wait the checks below would pass simply because the old answer had not
        // arrived yet.
        QVERIFY(replies.waitFor(kPickupStoreSearchDialogSearchPath));
        QCOMPARE(stateText(dialog), u"results: 2"_qs);
        // The count alone could hide a swap, so the first store is checked too: 886001, not the
        // late answer's 111111.
        QCOMPARE(dialog->results().first().storeCode, u"886001"_qs);
    }

    void rendersTheResults_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // Like the address book's render, this writes an image for a person to look at and compares it
    // with nothing.
    void rendersTheResults()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme are set before the dialog is built, so all of it is drawn in them.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        m_server.onJson("POST", kPickupStoreSearchDialogSearchPath, kTwoStores);
        PickupStoreSearchDialog *dialog = open();
        QVERIFY(dialog);
        // With a city chosen, the picture shows the district box enabled instead of greyed out.
        chooseCity(dialog, u"台北市"_qs);
        dialog->startSearch();
        QTRY_COMPARE(dialog->resultCards().size(), 2);
        // Lets pending layout and paint events for the new cards run before the picture is taken.
        QCoreApplication::processEvents();
        const QImage image = dialog->grab().toImage();
        // Restored before the save is checked, so a failure there doesn't pass the dark theme on
        // to the tests that follow.
        QApplication::setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
        // The two rows write pickup_store_search_light.png and pickup_store_search_dark.png,
        // replacing those of an earlier run.
        const QString directory = QCoreApplication::applicationDirPath() + u"/rendered"_qs;
        QDir().mkpath(directory);
        QVERIFY(image.save(directory + u"/pickup_store_search"_qs + (dark ? u"_dark.png"_qs : u"_light.png"_qs)));
    }
};

// The application object exists before the test object is made, so the members may use Qt's event
// loop and network classes from the start.
QTEST_MAIN(PickupStoreSearchDialogTest)
#include "tst_pickup_store_search_dialog.moc"
