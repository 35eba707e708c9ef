// The address book as a buyer uses it against the fake server: loading, its failures and "Retry", setting the
// default, deleting after a confirmation, opening the form, overlapping reloads, and renders.
#include "animation_settle.h"
#include "api_barrier.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_toast.h"
#include "features/address/presentation/my_addresses_page.h"
#include "features/address/presentation/widgets/unified_address_management_selector.h"

#include "address_test_support.h"
#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "localizations_scope.h"

#include "porlu/config/app_settings.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::address;
using porlu::features::address::MyAddressesPage;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::addressWire::addressJson;

namespace {

// Both the scripted replies and listRequests() use this text, and the latter compares it with the
// whole recorded path, so the two must stay the same.
const QByteArray kMyAddressesPageListPath = "/user-addresses/list";

// Record 2 is the one the tests act on: it is not the default and is the first card of the
// familyMart section. Its store name comes back in the edit test as proof that the right record
// reached the form.
const QByteArray kTwo = "[" + addressJson(1, "Ann", true) + "," + addressJson(2, "Bo", false, "全家 大安店") + "]";
// What kTwo becomes once record 2 is deleted, so a reload that returns it shows Ann alone.
const QByteArray kOne = "[" + addressJson(1, "Ann", true) + "]";

// A delayed reply goes out by itself after delayMs. A held one waits for releaseHeldReplies(),
// which lets a test look at the loading state for as long as it needs.
CannedReply myAddressesPageReply(const QByteArray &body, int status = 200, int delayMs = 0, bool held = false)
{
    CannedReply canned;
    canned.status = status;
    canned.body = body;
    canned.headDelayMs = delayMs;
    canned.held = held;
    return canned;
}

// Gives an empty string while no toast is up, so a QTRY_COMPARE can poll it from before the toast
// appears.
QString myAddressesPageToastText(QWidget *context)
{
    AppToastWidget *toast = AppToast::current(context);
    return toast ? toast->message() : QString();
}

// Keeps the order of the page's list, so comparisons check order as well as content. The list is
// dereferenced unchecked: call this only after the page has loaded one.
QStringList names(const MyAddressesPage *page)
{
    QStringList out;
    for (const auto &a : *page->addresses())
        out.append(a.recipientName);
    return out;
}

} // namespace

// One server and one router serve all the tests, while each test gets its own window and page. The
// page sends its first list request by itself, so a test scripts its replies before open(), then
// acts on the page and reads the outcome from the page, the toast, the router's stack or the
// recorded requests. Request counts are exact, which is why cleanup() has to empty the shared
// objects.
class MyAddressesPageTest : public QObject
{
    Q_OBJECT

    FakeMarketplaceServer m_server;
    // Declared before m_window and so destroyed after it: the page is handed this router and must
    // not outlive it.
    AppRouter m_router{nullptr, nullptr};
    // Owns the page through Qt's parent link, so resetting it destroys the page too.
    std::unique_ptr<QWidget> m_window;

    // Returns null when the window is never exposed, and callers check that with QVERIFY. The
    // macro can't be used in here, as it expands to a plain return and this method has a result.
    MyAddressesPage *open()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 1000);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new MyAddressesPage(m_router, m_window.get());
        layout->addWidget(page);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return page;
    }

    // Counts list loads only. A set-default or delete request is left out, so 2 means the first
    // load plus one reload.
    int listRequests() const
    {
        int n = 0;
        for (const auto &request : m_server.requests())
            n += request.path == kMyAddressesPageListPath ? 1 : 0;
        return n;
    }

    // Triggers the menu's action directly, so no popup has to be shown or clicked. The action is
    // found by its object name and used unchecked: item must name an action of that card's menu,
    // and card must be a valid index in the section.
    static void chooseFromMenu(MyAddressesPage *page, const QString &provider, int card, const QString &item)
    {
        page->selector()->toggle(provider);
        QMenu *menu = page->selector()->menuFor(page->selector()->cards(provider).at(card));
        menu->findChild<QAction *>(item)->trigger();
    }

private Q_SLOTS:
    // The expected texts are English and the page has to find the fake server, so locale and base
    // URL are set before any page exists. The router's start is a task: the check wants it both to
    // finish without error and to yield true.
    void initTestCase()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        const auto started = porlu::test::runTask(m_router.start());
        QVERIFY(started.ok() && *started.value);
    }

    // Runs after failed tests too, so it can't assume that a test popped its form or used up its
    // queued replies.
    void cleanup()
    {
        // The page goes first. Popping a form can make the page that opened it reload, and with
        // the page gone the loop below can't cause a request.
        m_window.reset();
        // pop() returns false when nothing is left to take off, which ends the loop.
        while (m_router.pop()) {
        }
        m_server.clearReplies();
        m_server.clearRequests();
    }

    // An empty banner text means that no banner is expected. The rows fix two rules: a 200 without
    // a body counts as an empty list, not as a failure, and a failed first load shows the empty
    // state together with the banner.
    void theFirstLoad_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<int>("shown");
        QTest::newRow("an empty body") << 200 << QByteArray() << u""_qs << int(LoadState::empty);
        QTest::newRow("a list") << 200 << kTwo << u""_qs << int(LoadState::content);
        // The server's details are shown word for word. The next row has no JSON to take them from
        // and gets the general text.
        QTest::newRow("a failure with details")
            << 500 << QByteArray(R"({"code":"E","message":"m","details":"Address service is down"})")
            << u"Address service is down"_qs << int(LoadState::empty);
        QTest::newRow("a failure without a JSON body")
            << 502 << QByteArray("bad gateway") << u"Failed to load data"_qs << int(LoadState::empty);
    }
    // The column holds the LoadState as an int, hence the casts in the comparisons.
    void theFirstLoad()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, banner);
        QFETCH(int, shown);
        m_server.on("GET", kMyAddressesPageListPath, myAddressesPageReply(body, status));
        MyAddressesPage *page = open();
        QVERIFY(page);
        QCOMPARE(page->shown(), LoadState::loading);
        QVERIFY(page->skeleton()->isVisible());
        QTRY_COMPARE(int(page->shown()), shown);
        QCOMPARE(page->errorBanner()->isVisible(), !banner.isEmpty());
        QCOMPARE(page->errorText()->text(), banner);
        QCOMPARE(page->emptyState()->isVisible(), shown == int(LoadState::empty));
        // The add button must be there after a failed load as well, so a buyer can still add an
        // address when the list can't be read.
        if (shown == int(LoadState::empty))
            QVERIFY(page->findChild<QPushButton *>(u"addressEmptyAddButton"_qs)->isVisible());
    }

    // Queued replies are used up in order: the first load gets the 500 and the retry gets the held
    // list.
    void retryShowsThePlaceholderUntilTheAnswer()
    {
        m_server.enqueue("GET", kMyAddressesPageListPath, myAddressesPageReply(R"({"details":"Address service is down"})", 500));
        m_server.enqueue("GET", kMyAddressesPageListPath, myAddressesPageReply(kTwo, 200, 0, true));
        MyAddressesPage *page = open();
        QVERIFY(page);
        QTRY_COMPARE(page->errorText()->text(), u"Address service is down"_qs);
        QCOMPARE(page->retryButton()->accessibleName(), u"Retry loading addresses"_qs);
        QTest::mouseClick(page->retryButton(), Qt::LeftButton);
        // Checked straight after the click with no waiting: the retry itself hides the banner and
        // brings back the placeholder, before any answer can come.
        QVERIFY(!page->errorBanner()->isVisible());
        QCOMPARE(page->shown(), LoadState::loading);
        // Once the server holds the reply, the request has certainly arrived, so the loading state
        // below is that of a page still waiting for its answer.
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(page->shown(), LoadState::loading);
        m_server.releaseHeldReplies();
        QTRY_COMPARE(page->shown(), LoadState::content);
        QCOMPARE(names(page), (QStringList{u"Ann"_qs, u"Bo"_qs}));
    }

    // Unlike a failed first load, which ends in the empty state, a failed reload leaves state and
    // list alone and only adds the banner. The body "oops" is not JSON, so the general text is
    // expected.
    void aFailedReloadKeepsTheOldList()
    {
        m_server.enqueue("GET", kMyAddressesPageListPath, myAddressesPageReply(kTwo));
        m_server.enqueue("GET", kMyAddressesPageListPath, myAddressesPageReply("oops", 500));
        MyAddressesPage *page = open();
        QVERIFY(page);
        QTRY_COMPARE(page->shown(), LoadState::content);
        page->loadAddresses();
        QTRY_VERIFY(page->errorBanner()->isVisible());
        QCOMPARE(page->errorText()->text(), u"Failed to load data"_qs);
        QCOMPARE(page->shown(), LoadState::content);
        QVERIFY(page->selector()->isVisible());
        QCOMPARE(names(page), (QStringList{u"Ann"_qs, u"Bo"_qs}));
    }

    // The loads column is the total of list requests: 2 when success causes a reload, 1 when a
    // failure leaves just the first load.
    void setDefault_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("loads");
        QTest::newRow("set") << 200 << addressJson(2, "Bo", true, "全家 大安店")
                             << u"Default address set successfully"_qs << 2;
        // Without details in the answer, its message is used after the "Operation failed: "
        // prefix.
        QTest::newRow("refused with a message") << 400 << QByteArray(R"({"message":"Address is inactive"})")
                                                << u"Operation failed: Address is inactive"_qs << 1;
        // Success needs the updated record in the body. An empty 200 is treated as a failure with
        // no text of its own, so the general "Operation failed" follows the same words in the
        // prefix.
        QTest::newRow("answered without a record")
            << 200 << QByteArray() << u"Operation failed: Operation failed"_qs << 1;
    }
    // The list reply is set with on() and not queued, so the first load and a possible reload get
    // the same answer.
    void setDefault()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        QFETCH(int, loads);
        m_server.on("GET", kMyAddressesPageListPath, myAddressesPageReply(kTwo));
        m_server.on("POST", "/user-addresses/2/set-default", myAddressesPageReply(body, status));
        MyAddressesPage *page = open();
        QVERIFY(page);
        QTRY_COMPARE(page->shown(), LoadState::content);
        chooseFromMenu(page, u"familyMart"_qs, 0, u"set_default"_qs);
        QTRY_COMPARE(myAddressesPageToastText(m_window.get()), toast);
        // Compared once, without polling, because the success toast comes after the reload: when
        // it is visible, the second list request has already been recorded.
        QCOMPARE(listRequests(), loads);
        QVERIFY(m_server.requests().size() >= 2);
        // Index 0 is the first load, so the change must be the very next request, ahead of any
        // reload.
        QCOMPARE(m_server.requests().at(1).method, QByteArray("POST"));
        // chooseFromMenu() opened this section, and the reload after a success leaves it closed.
        if (loads == 2)
            QVERIFY(!page->selector()->isExpanded(u"familyMart"_qs));
    }

    void deleting_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    // The second queued list, without Bo, is used only if the deletion is confirmed and the page
    // reloads.
    void deleting()
    {
        QFETCH(bool, confirm);
        m_server.enqueue("GET", kMyAddressesPageListPath, myAddressesPageReply(kTwo));
        m_server.enqueue("GET", kMyAddressesPageListPath, myAddressesPageReply(kOne));
        m_server.on("DELETE", "/user-addresses/2", myAddressesPageReply("{}"));
        MyAddressesPage *page = open();
        QVERIFY(page);
        QTRY_COMPARE(page->shown(), LoadState::content);
        chooseFromMenu(page, u"familyMart"_qs, 0, u"delete"_qs);
        // The dialog is there as soon as the action returns, so it does not block the caller and
        // the test can go on to click its buttons.
        QDialog *dialog = page->deleteDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QPushButton *>(u"cancelAddressDeletionButton"_qs)->accessibleName(),
                 u"Cancel address deletion"_qs);
        QCOMPARE(dialog->findChild<QPushButton *>(u"confirmAddressDeletionButton"_qs)->accessibleName(),
                 u"Confirm address deletion"_qs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(confirm ? u"confirmAddressDeletionButton"_qs
                                                                   : u"cancelAddressDeletionButton"_qs),
                          Qt::LeftButton);
        if (!confirm) {
            QTRY_VERIFY(!page->deleteDialog());
            // Having no request is proved only after the barrier: counted at once, a DELETE still
            // on its way would be missed. The single request left is the first load.
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QCOMPARE(m_server.requests().size(), 1);
            return;
        }
        QTRY_COMPARE(myAddressesPageToastText(m_window.get()), u"Address deleted successfully"_qs);
        // The expected order is GET, DELETE, GET, so index 1 is the deletion.
        QCOMPARE(m_server.requests().at(1).method, QByteArray("DELETE"));
        QCOMPARE(listRequests(), 2);
        QCOMPARE(names(page), QStringList{u"Ann"_qs});
    }

    // The text "none" stands for a form opened without a preset service type. For the section row,
    // from is also the provider key, used to open the section and to build the button's object
    // name.
    void theFormOpensFromTheBook_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("serviceType");
        QTest::addColumn<bool>("editing");
        QTest::newRow("the FamilyMart section's add button") << u"familyMart"_qs << u"FAMILY_MART"_qs << false;
        QTest::newRow("the empty state's button") << u"empty"_qs << u"none"_qs << false;
        QTest::newRow("edit") << u"edit"_qs << u"none"_qs << true;
    }
    // Each way in must push the same route and differ only in its arguments: a section presets its
    // service type, editing passes the record, and the empty state passes neither.
    void theFormOpensFromTheBook()
    {
        QFETCH(QString, from);
        QFETCH(QString, serviceType);
        QFETCH(bool, editing);
        m_server.on("GET", kMyAddressesPageListPath, myAddressesPageReply(from == u"empty"_qs ? QByteArray("[]") : kTwo));
        MyAddressesPage *page = open();
        QVERIFY(page);
        QTRY_VERIFY(page->shown() != LoadState::loading);
        if (from == u"empty"_qs) {
            QTest::mouseClick(page->findChild<QPushButton *>(u"addressEmptyAddButton"_qs), Qt::LeftButton);
        } else if (from == u"edit"_qs) {
            chooseFromMenu(page, u"familyMart"_qs, 0, u"edit"_qs);
        } else {
            page->selector()->toggle(from);
            // For familyMart the name becomes addServiceProviderAddress_familyMart.
            QTest::mouseClick(page->selector()->findChild<QToolButton *>(u"addServiceProviderAddress_"_qs + from),
                              Qt::LeftButton);
        }
        QTRY_COMPARE(m_router.currentRouteName(), AddAddressRoute::name.toString());
        // The form is the newest route, so its arguments sit on the last stack entry. They are
        // checked for null before use.
        const auto *args = m_router.stack().last().data.route.argsAs<AddAddressRouteArgs>();
        QVERIFY(args);
        QCOMPARE(args->initialServiceType.value_or(u"none"_qs), serviceType);
        QCOMPARE(args->editAddress.has_value(), editing);
        // The record travels as JSON. The store name identifies it as Bo's, since kTwo gives that
        // name to record 2.
        if (editing)
            QCOMPARE(args->editAddress->at("storeName").get<std::string>(), std::string("全家 大安店"));
        // Leaving the form without saving loads nothing.
        QVERIFY(m_router.pop());
        // As with a cancelled deletion, the count is taken after the barrier so that an unwanted
        // reload would be in it.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(listRequests(), 1);
    }

    // The counterpart to leaving without saving: popping with true reports a saved form, and that
    // alone makes the page load again.
    void aSavedFormReloads()
    {
        m_server.enqueue("GET", kMyAddressesPageListPath, myAddressesPageReply(kOne));
        m_server.enqueue("GET", kMyAddressesPageListPath, myAddressesPageReply(kTwo));
        MyAddressesPage *page = open();
        QVERIFY(page);
        QTRY_COMPARE(page->shown(), LoadState::content);
        // "courier" has no service type of its own, so the form must open with none preset instead
        // of failing.
        page->showAddEditDialogForServiceProvider(u"courier"_qs);
        QTRY_COMPARE(m_router.currentRouteName(), AddAddressRoute::name.toString());
        QVERIFY(!m_router.stack().last().data.route.argsAs<AddAddressRouteArgs>()->initialServiceType);
        QVERIFY(m_router.pop(true));
        QTRY_COMPARE(names(page), (QStringList{u"Ann"_qs, u"Bo"_qs}));
        QCOMPARE(listRequests(), 2);
    }

    // The requests run as GET, POST, GET (slow), DELETE, GET. The slow reload still lists Ann and
    // Bo but is older than the one that lists Ann alone, so its answer must be ignored when it
    // arrives.
    void onlyTheNewestReloadApplies()
    {
        m_server.enqueue("GET", kMyAddressesPageListPath, myAddressesPageReply(kTwo));
        // The first action's reload answers last, with the list from before the second change.
        m_server.enqueue("GET", kMyAddressesPageListPath, myAddressesPageReply(kTwo, 200, 1500));
        m_server.enqueue("GET", kMyAddressesPageListPath, myAddressesPageReply(kOne));
        m_server.on("POST", "/user-addresses/2/set-default", myAddressesPageReply(addressJson(2, "Bo", true, "全家 大安店")));
        m_server.on("DELETE", "/user-addresses/2", myAddressesPageReply("{}"));
        MyAddressesPage *page = open();
        QVERIFY(page);
        QTRY_COMPARE(page->shown(), LoadState::content);
        page->setDefaultAddress(2);
        // Three requests are the first load, the POST and its reload. Waiting for them ties the
        // slow reply to that reload; otherwise the deletion's reload could take it from the queue.
        QVERIFY(m_server.waitForRequests(3));
        page->deleteAddress(2);
        QTest::mouseClick(page->deleteDialog()->findChild<QPushButton *>(u"confirmAddressDeletionButton"_qs),
                          Qt::LeftButton);
        QTRY_COMPARE(myAddressesPageToastText(m_window.get()), u"Address deleted successfully"_qs);
        QCOMPARE(names(page), QStringList{u"Ann"_qs});
        // This toast follows the slow reload's answer, so it marks the moment when the old list
        // has arrived. Only then does the next check prove that the list was not overwritten. The
        // timeout leaves room for the 1500 ms delay.
        QTRY_COMPARE_WITH_TIMEOUT(myAddressesPageToastText(m_window.get()), u"Default address set successfully"_qs, 5000);
        QCOMPARE(names(page), QStringList{u"Ann"_qs});
        QCOMPARE(listRequests(), 3);
    }

    // Two themes by three states give six rows, with names such as "sections, dark".
    void rendersTheBook_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("state");
        for (const bool dark : {false, true}) {
            const QString theme = dark ? u"dark"_qs : u"light"_qs;
            for (const QString &state : {u"sections"_qs, u"empty"_qs, u"loading"_qs})
                QTest::addRow("%s, %s", qPrintable(state), qPrintable(theme)) << dark << state;
        }
    }
    // Writes pictures for a person to look at. Nothing is compared with a reference, so the test
    // fails only if a state is not reached or an image can't be saved.
    void rendersTheBook()
    {
        QFETCH(bool, dark);
        QFETCH(QString, state);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Set before open(), so the page is built with the theme it is drawn in.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        m_server.on("GET", kMyAddressesPageListPath,
                    myAddressesPageReply(state == u"empty"_qs ? QByteArray("[]") : kTwo, 200, 0, state == u"loading"_qs));
        MyAddressesPage *page = open();
        QVERIFY(page);
        // The held reply keeps the placeholder up while the picture is taken.
        if (state == u"loading"_qs) {
            QVERIFY(m_server.waitForHeldReplies(1));
        } else {
            QTRY_VERIFY(page->shown() != LoadState::loading);
            if (state == u"sections"_qs) {
                page->selector()->toggle(u"homeDelivery"_qs);
                page->selector()->toggle(u"familyMart"_qs);
                QVERIFY(porlu::test::waitForAnimations(page)); // the fade-in
            }
        }
        const QImage image = m_window->grab().toImage();
        // The theme is global to the process. It is put back before the remaining checks, so a
        // failed save can't leave later tests dark.
        QApplication::setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
        if (state == u"loading"_qs) {
            // The waiting request is finished here, so no held reply is carried into the next row.
            m_server.releaseHeldReplies();
            QTRY_VERIFY(page->shown() != LoadState::loading);
        }
        // Images land beside the test program, for example rendered/my_addresses_empty_dark.png.
        // mkpath() also succeeds when the directory is already there.
        const QString directory = QCoreApplication::applicationDirPath() + u"/rendered"_qs;
        QDir().mkpath(directory);
        QVERIFY(image.save(directory + u"/my_addresses_"_qs + state + (dark ? u"_dark.png"_qs : u"_light.png"_qs)));
    }
};

// QTEST_MAIN creates the QApplication before the test object, which the widgets need. The moc file
// is included by hand because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MyAddressesPageTest)
#include "tst_my_addresses_page.moc"
