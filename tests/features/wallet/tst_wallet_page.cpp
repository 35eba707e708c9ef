// The buyer's and the seller's wallet pages offscreen against the fake marketplace server: the record's
// figures and reminder, the balance panel's two layouts, the transaction rows by amount and kind, the empty
// and failed lists, the compact reminder's route, the six live wallet events, "Refresh Balance" past the
// profile cache, the returns from the pages the actions open, the next user's transactions, authorization
// and server failures, and renders narrow and wide in both themes.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "sse_test_support.h"

#include "features/wallet/presentation/pages/seller_wallet_page.h"
#include "features/wallet/presentation/pages/wallet_page.h"
#include "features/wallet/presentation/providers/wallet_transactions_provider.h"
#include "features/wallet/presentation/widgets/total_assets_widget.h"
#include "features/wallet/wallet_feature.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_state.h"
#include "core/auth/current_user_provider.h"
#include "core/auth/token_manager.h"
#include "core/error/unified_403_handler.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include "porlu/config/app_settings.h"
#include "porlu/http/http_server.h"

#include "test_paths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::wallet;
using porlu::test::CannedReply;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// Opens the buyer's and the seller's wallet page as plain windows and drives them against a fake
// HTTP server that answers the profile and transaction list paths with canned JSON and records the
// requests. Before each test init() restores the default replies, signs in user 7 and forgets the
// requests made so far, so that request counts start at zero. A test then changes a reply, opens a
// page, acts on it, and checks the texts found by object name together with the number of
// requests. Record and transactions live in services of the locator that outlast a page, so
// closing and reopening a page within a test shows what was kept.
const QByteArray kWalletPageMe = "/auth/me";
const QByteArray kWalletPageList = "/transactions/list";

// The extra text is spliced in just before the closing brace, so it must be empty or begin with a
// comma, as in ,"stackingBalance":30.
QByteArray buyerRecord(const QByteArray &extra = {})
{
    return R"({"id":7,"username":"buyer","role":"USER","totalAssets":120.5,"balance":20,"freezeBalance":30)" + extra
           + "}";
}

// The amount and the creation time are pasted in as raw JSON: "12.5" arrives as a number, and a
// time must bring its own quotes. An empty time leaves the whole key out rather than sending an
// empty value. The amounts before and after stay 100 whatever the amount is.
QByteArray transactionWire(qint64 id, const QByteArray &type, const QByteArray &amount,
                           const QByteArray &createdAt = R"("2026-01-20T08:30:00Z")")
{
    return R"({"id":)" + QByteArray::number(id) + R"(,"userId":7,"currency":"USDT","type":")" + type
           + R"(","beforeAmount":100,"afterAmount":100,"amount":)" + amount
           + (createdAt.isEmpty() ? QByteArray() : ",\"createdAt\":" + createdAt) + "}";
}

// The comma goes in front of each row but the first, so an empty list gives
// {"content":[],"totalElements":0}. The total is the number of rows passed in.
QByteArray walletPagePageOf(const QList<QByteArray> &rows)
{
    QByteArray body = R"({"content":[)";
    for (int i = 0; i < rows.size(); ++i)
        body += (i ? "," : "") + rows[i];
    return body + R"(],"totalElements":)" + QByteArray::number(rows.size()) + "}";
}

// Ids count up from the first one, and deposits of 12.5 alternate with payments of -3. manyRows(3)
// gives deposit 100, payment 101 and deposit 102.
QList<QByteArray> manyRows(int count, qint64 first = 100)
{
    QList<QByteArray> rows;
    for (int i = 0; i < count; ++i)
        rows << transactionWire(first + i, i % 2 ? "PAYMENT" : "DEPOSIT", i % 2 ? "-3" : "12.5");
    return rows;
}

// A held reply stays with the server until releaseHeldReplies(), which lets a test look at the
// page while its request is still under way.
CannedReply walletPageReply(QByteArray body, int status = 200, bool held = false)
{
    CannedReply canned;
    canned.status = status;
    canned.body = std::move(body);
    canned.held = held;
    return canned;
}

} // namespace

// Qt Test uses one object of this class for all test functions, so whatever a test leaves in the
// members is still there for the next one unless cleanup() empties them. The page pointers own
// their windows; the raw pointers that the helpers return are good only until the page is reset or
// opened again.
class WalletPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    // Built only by connectStream(), in the tests that push events; the others leave it alone and
    // open their pages with a null event service.
    porlu::test::TestStream m_stream;
    std::unique_ptr<WalletPage> m_page;
    std::unique_ptr<SellerWalletPage> m_seller;
    std::unique_ptr<RouterView> m_view;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    AppRouter &router() { return locator().get<AppRouter>(); }
    CurrentUserProvider &user() { return locator().get<CurrentUserProvider>(); }
    // Counts the requests on record for a path since the last clearRequests(), over all open pages
    // together. The cast gives QCOMPARE an int on both sides.
    int count(const QByteArray &path) const { return static_cast<int>(requestsTo(m_server, path).size()); }

    WalletPageServices services(SseService *events = nullptr)
    {
        return WalletPageServices{
            .user = user(),
            .transactions = locator().get<WalletTransactionsProvider>(),
            .profile = locator().tryGet<IProfileRefresher>(),
            .events = events,
        };
    }

    // Returns null when the window is not exposed in time, so that QVERIFY(openPage()) checks the
    // opening too. When a page is still open, the new one is built before the old one is
    // destroyed; tests of a second opening therefore reset m_page first.
    WalletPage *openPage(int width = 1200, SseService *events = nullptr)
    {
        m_page = std::make_unique<WalletPage>(router(), services(events));
        m_page->resize(width, 900);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get()) ? m_page.get() : nullptr;
    }

    // Works as openPage() does but fills m_seller, so both pages can be open side by side on the
    // same user and transaction providers.
    SellerWalletPage *openSeller(int width = 1200, SseService *events = nullptr)
    {
        m_seller = std::make_unique<SellerWalletPage>(
            router(), SellerWalletPageServices{user(), locator().get<WalletTransactionsProvider>(),
                                               locator().tryGet<IProfileRefresher>(), events});
        m_seller->resize(width, 900);
        m_seller->show();
        return QTest::qWaitForWindowExposed(m_seller.get()) ? m_seller.get() : nullptr;
    }

    // Searches the whole subtree, not just direct children, and passes a null root on as null.
    // That lets a caller poll with it before the widget exists.
    template<class W = QWidget>
    W *find(QWidget *root, const QString &name) const
    {
        return root ? root->findChild<W *>(name) : nullptr;
    }

    // A missing label reads the same as one without text, so this suits only comparisons with a
    // text that is not empty.
    QString text(QWidget *root, const QString &name) const
    {
        auto *label = find<QLabel>(root, name);
        return label ? label->text() : QString();
    }

    // The body the page shows now: its object name.
    static QString shownBody(QWidget *page, const char *stack)
    {
        auto *body = page->findChild<QStackedWidget *>(QString::fromLatin1(stack));
        QWidget *current = body ? body->currentWidget() : nullptr;
        if (!current)
            return QString();
        // The widget on top of the stack answers with its own name, unless it has none or is the
        // refresh indicator; then the scroll view inside it is reported, if there is one. A
        // loading buyer's page thus gives "walletLoadingSkeleton" and a loaded one
        // "walletScrollView".
        if (!current->objectName().isEmpty() && current->objectName() != u"walletRefreshIndicator")
            return current->objectName();
        auto *scroll = current->findChild<QWidget *>(u"walletScrollView"_qs);
        return scroll ? scroll->objectName() : current->objectName();
    }

    // Looks at the buyer's page only. The list is looked up anew on each try, since it does not
    // exist while the page is loading and may be replaced by a reload. The count must match
    // exactly, so a stale list of another length keeps it waiting.
    bool showsRows(int rows)
    {
        return porlu::test::waitFor([&] {
            auto *list = find(m_page.get(), u"walletTransactionList"_qs);
            return list && list->findChildren<FrontstageCard *>().size() == rows;
        });
    }

    // Has to run before the page is opened, because the page is handed m_stream.sse. The stream
    // reply is registered before connect() asks for it, and the wait at the end makes sure the
    // server has a stream to push to; an event pushed earlier would reach nobody. A failed QVERIFY
    // in here marks the test as failed but returns only from this helper.
    void connectStream()
    {
        m_server.on("GET", porlu::test::kStreamPath, porlu::test::openStreamReply());
        m_stream.build(m_server, porlu::test::streamTiming(2000, 1000, 60000));
        QVERIFY(runTask(m_stream.sse->connect(u"7"_qs)).ok());
        QVERIFY(m_server.waitForStream());
    }

    static void save(QWidget *page, const QString &name)
    {
        // The layouts' pending passes first, as the next frame on screen would have them.
        for (int i = 0; i < 3; ++i) {
            // Repeated because laying out one widget can post new layout requests for others,
            // which a single pass would leave in the queue.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        const QImage image = page->grab().toImage();
        QVERIFY(!image.isNull());
        // The picture is written for people to look at. The test checks that it could be taken and
        // saved, and compares it with nothing.
        QVERIFY(image.save(porlu::test::outputPath(u"renders/%1.png"_qs.arg(name))));
    }

private Q_SLOTS:
    // Test mode moves the standard paths away from the user's own directories, so it comes before
    // anything that might store settings. The base URL is read after listen(), once the server has
    // its address.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        qApp->setPalette(AppTheme::lightTheme().palette());
    }

    // Runs before each data row. The replies must stand before the services are set up, since
    // signing in and navigating may already send requests.
    void init()
    {
        m_server.clearReplies();
        m_server.onJson("GET", kWalletPageMe, buyerRecord());
        m_server.onJson("POST", kWalletPageList,
                        walletPagePageOf({transactionWire(1, "DEPOSIT", "12.5"), transactionWire(2, "PAYMENT", "-5")}));
        m_server.onJson("POST", "/auth/logout", R"({"success":true})");
        // The token is in the secret store before setUp(), so the services start with user 7
        // signed in.
        QHash<QString, QString> secrets{{u"auth_token"_qs, porlu::test::makeJwt(7)}};
        QVERIFY(m_auth.setUp(m_server, secrets));
        QVERIFY(runTask(locator().get<UserPreferences>().setUserId(7)).ok());
        registerWallet(locator(), PageRegistry::instance());
        // Gives the router a bottom route. The wallet pages are shown as windows of their own,
        // outside the router, so without this entry a pushed page would have nothing beneath it to
        // pop back to.
        QList<PageRouteInfo> base;
        base.append(ChatSessionListRoute());
        QVERIFY(runTask(router().replaceAll(base)).ok());
        // Moves the guard's clock on after this first navigation, so that it is not counted
        // together with the navigation of the test itself.
        QVERIFY(m_auth.guardClock.passTheLoopWindow());
        // Comes last, so that nothing asked during the set-up shows up in a test's counts.
        m_server.clearRequests();
    }

    // Held replies are let go first, so that no request is left waiting when its page goes. The
    // pages go before the stream and the services, because they were given references and pointers
    // to them. Palette and locale are global and are put back for the next test.
    void cleanup()
    {
        m_server.releaseHeldReplies();
        m_page.reset();
        m_seller.reset();
        m_view.reset();
        m_stream.release();
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        m_auth.tearDown();
    }

    void showsTheRecordsFiguresAndTheLatestRows()
    {
        QVERIFY(openPage());
        QCOMPARE(shownBody(m_page.get(), "walletBody"), u"walletLoadingSkeleton"_qs);
        QVERIFY(showsRows(2));
        QCOMPARE(shownBody(m_page.get(), "walletBody"), u"walletScrollView"_qs);
        // The total is the record's own totalAssets, not a sum: 20 available and 30 frozen make
        // 50, while the page shows 120.50. The large figure stands without a currency, unlike the
        // two beside it.
        QCOMPARE(text(m_page.get(), u"walletTotalAmount"_qs), u"120.50"_qs);
        QCOMPARE(text(m_page.get(), u"walletAvailableAmount"_qs), u"20.00 USDT"_qs);
        QCOMPARE(text(m_page.get(), u"walletFrozenAmount"_qs), u"30.00 USDT"_qs);
        // Each figure says what it is: the large one is the total, beside the available and the frozen amounts.
        QCOMPARE(text(m_page.get(), u"walletTotalCaption"_qs), u"Total Balance"_qs);
        // The ten latest USDT transactions, as the server lists them.
        const porlu::api::Json body = porlu::api::parseJson(requestsTo(m_server, kWalletPageList).first().body);
        QCOMPARE(body["token"].get<std::string>(), std::string("USDT"));
        QCOMPARE(body["page"].get<int>(), 1);
        QCOMPARE(body["size"].get<int>(), 10);
        // The default record carries no safety summary, and then the page shows no reminder at
        // all.
        QVERIFY(!find(m_page.get(), u"walletSafetyReminder"_qs));
        QCOMPARE(count(kWalletPageMe), 1);
        // A second opening shows what is known, asking for nothing.
        m_page.reset();
        QVERIFY(openPage());
        QCOMPARE(shownBody(m_page.get(), "walletBody"), u"walletScrollView"_qs);
        QVERIFY(showsRows(2));
        QCOMPARE(count(kWalletPageMe), 1);
        QCOMPARE(count(kWalletPageList), 1);
    }

    // The two rows sit on either side of the limit, which applies to the space inside the padding.
    // An inner width of 720 means a panel 752 wide, and 719 one of 751.
    void balancePanelStandsSideBySideFrom720_data()
    {
        QTest::addColumn<int>("inner");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("720") << 720 << true;
        QTest::newRow("719") << 719 << false;
    }

    void balancePanelStandsSideBySideFrom720()
    {
        QFETCH(int, inner);
        QFETCH(bool, sideBySide);
        // An empty record is enough, since only the arrangement is looked at and not the figures.
        TotalAssetsWidget panel(porlu::api::UserInfo{}, false, {});
        // 16 of padding on either side of the space inside the panel.
        panel.resize(inner + 32, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(panel.isSideBySide(), sideBySide);
        QWidget *hero = panel.findChild<QWidget *>(u"walletHeroAmount"_qs);
        QWidget *metrics = panel.findChild<QWidget *>(u"walletBalanceMetrics"_qs);
        // Before the first layout both parts lie at the origin and neither arrangement can be
        // told. Once the metrics have moved right or down, the positions can be compared.
        QTRY_VERIFY(metrics->geometry().top() > 0 || metrics->geometry().left() > 0);
        // The two checks are opposites: side by side, the metrics start to the right of the main
        // amount and not below it; stacked, they start below it and not to its right.
        QCOMPARE(metrics->geometry().left() > hero->geometry().left(), sideBySide);
        QCOMPARE(metrics->geometry().top() >= hero->geometry().bottom(), !sideBySide);
    }

    // The last four columns are parallel lists, one entry for each card from the top. Empty lists
    // switch the card checks off, which is how the rows without cards, and the one that only
    // counts them, use the same test.
    void rows_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("tones");
        QTest::addColumn<QStringList>("times");
        // Sign and tone follow the amount and not the kind: a deposit of 0 is neutral and
        // unsigned, -5 takes the error colour, and 12.5 gets a plus sign and the tertiary colour.
        QTest::newRow("three signs") << walletPagePageOf({transactionWire(11, "DEPOSIT", "0"),
                                                          transactionWire(12, "WITHDRAW", "-5"),
                                                          transactionWire(13, "INTEREST", "12.5")})
                                     << 200 << u"walletTransactionList"_qs
                                     << QStringList{u"0.00 USDT"_qs, u"-5.00 USDT"_qs, u"+12.50 USDT"_qs}
                                     << QStringList{u"Deposit"_qs, u"Withdraw"_qs, u"Interest"_qs}
                                     << QStringList{u"neutral"_qs, u"error"_qs, u"tertiary"_qs} << QStringList{};
        QTest::newRow("kinds named as the history names them")
            << walletPagePageOf({transactionWire(21, "BET_WIN", "3"), transactionWire(22, "RECEIVE", "4")}) << 200
            << u"walletTransactionList"_qs << QStringList{u"+3.00 USDT"_qs, u"+4.00 USDT"_qs}
            << QStringList{u"Bet Win"_qs, u"Receipt"_qs} << QStringList{u"tertiary"_qs, u"tertiary"_qs}
            << QStringList{};
        // The empty braces leave the creation time out of the record. The single empty string
        // expected for it means that the time label is still there, without text.
        QTest::newRow("no time") << walletPagePageOf({transactionWire(31, "PAYMENT", "-1", {})}) << 200
                                 << u"walletTransactionList"_qs << QStringList{u"-1.00 USDT"_qs}
                                 << QStringList{u"Payment"_qs} << QStringList{u"error"_qs} << QStringList{QString()};
        QTest::newRow("empty page") << walletPagePageOf({}) << 200 << u"walletTransactionsEmpty"_qs << QStringList{}
                                    << QStringList{} << QStringList{} << QStringList{};
        // Two more than the ten the page asks for: it shows every row the server sends and cuts
        // nothing off.
        QTest::newRow("twelve rows") << walletPagePageOf(manyRows(12)) << 200 << u"walletTransactionList"_qs
                                     << QStringList{} << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("failed") << QByteArray(R"({"message":"boom"})") << 500 << u"walletTransactionsFailed"_qs
                                << QStringList{} << QStringList{} << QStringList{} << QStringList{};
        // An answer without a body counts as a failed read, not as a wallet without transactions.
        QTest::newRow("no page") << QByteArray() << 204 << u"walletTransactionsFailed"_qs << QStringList{}
                                 << QStringList{} << QStringList{} << QStringList{};
    }

    void rows()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, tones);
        QFETCH(QStringList, times);
        m_server.on("POST", kWalletPageList, walletPageReply(answer, status));
        QVERIFY(openPage());
        // The three outcomes are told apart by object name: the list, the empty note or the
        // failure note. Waiting for the expected one also waits for the answer.
        QTRY_VERIFY(find(m_page.get(), shown));
        QWidget *section = find(m_page.get(), shown);
        if (shown == u"walletTransactionsEmpty")
            QCOMPARE(qobject_cast<QLabel *>(section)->text(), u"No transaction records"_qs);
        if (shown == u"walletTransactionsFailed")
            QCOMPARE(qobject_cast<QLabel *>(section)->text(), u"Failed to load transaction records"_qs);
        // The balance stays usable whatever the list did.
        QCOMPARE(text(m_page.get(), u"walletTotalAmount"_qs), u"120.50"_qs);
        // The empty and failed outcomes end here, as they have no cards to look into.
        if (shown != u"walletTransactionList")
            return;
        const QList<FrontstageCard *> cards = section->findChildren<FrontstageCard *>();
        if (QTest::currentDataTag() == QByteArray("twelve rows"))
            QCOMPARE(cards.size(), qsizetype(12));
        const AppColorScheme &scheme = kitScheme(m_page.get());
        for (int i = 0; i < amounts.size(); ++i) {
            FrontstageCard *card = cards.at(i);
            auto *amount = card->findChild<QLabel *>(u"walletTransactionAmount"_qs);
            QCOMPARE(amount->text(), amounts[i]);
            QCOMPARE(card->findChild<QLabel *>(u"walletTransactionTitle"_qs)->text(), titles[i]);
            // The tone is checked as the real colour of the text. Whatever is neither "error" nor
            // "tertiary" is expected in the neutral colour, the surface text at half opacity.
            const QColor expected = tones[i] == u"error"      ? scheme.error
                                    : tones[i] == u"tertiary" ? scheme.tertiary
                                                              : withOpacity(scheme.onSurface, 0.5);
            QCOMPARE(amount->palette().color(QPalette::WindowText), expected);
            // Most rows give no times, and then the time label is not looked at.
            if (i < times.size())
                QCOMPARE(card->findChild<QLabel *>(u"walletTransactionTime"_qs)->text(), times[i]);
        }
    }

    void aRowOpensItsDetail()
    {
        QVERIFY(openPage());
        QVERIFY(showsRows(2));
        auto *row = find<FrontstageCard>(m_page.get(), u"walletTransactionRow_2"_qs);
        // The spoken label is taken from the accessible name when that is set, and otherwise from
        // the "semanticLabel" property.
        QCOMPARE(row->accessibleName().isEmpty() ? row->property("semanticLabel").toString() : row->accessibleName(),
                 u"View transaction 2 details"_qs);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 20));
        // The path ends in the id of the row that was clicked, here transaction 2.
        QTRY_COMPARE(porlu::test::currentPath(), u"/transactions/2"_qs);
    }

    // A false showReminder hides the reminder even at severity WARNING, and severity HIDDEN hides
    // it even when showReminder is true. A missing severity does not hide it. Of the hints tried
    // here, only WITHDRAW leads to the withdrawal page; without a hint or with SECURITY the button
    // opens the security page.
    void compactReminder_data()
    {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("opens");
        QTest::newRow("not to show") << QByteArray(R"({"showReminder":false,"severity":"WARNING"})") << false
                                     << QString();
        QTest::newRow("hidden") << QByteArray(R"({"showReminder":true,"severity":"HIDDEN"})") << false << QString();
        QTest::newRow("no severity") << QByteArray(R"({"showReminder":true})") << true << u"/security"_qs;
        QTest::newRow("warning, withdraw hint") << QByteArray(
            R"({"showReminder":true,"severity":"WARNING","recommendedActions":[{"routeHint":"WITHDRAW"}]})")
                                                << true << u"/wallet/withdraw"_qs;
        QTest::newRow("critical, another hint")
            << QByteArray(R"({"showReminder":true,"severity":"CRITICAL","title":"Server title",)"
                          R"("recommendedActions":[{"label":"Go","routeHint":"SECURITY"}]})")
            << true << u"/security"_qs;
    }

    void compactReminder()
    {
        QFETCH(QByteArray, summary);
        QFETCH(bool, shown);
        QFETCH(QString, opens);
        m_server.onJson("GET", kWalletPageMe, buyerRecord(",\"walletSafetySummary\":" + summary));
        QVERIFY(openPage());
        QVERIFY(showsRows(2));
        QWidget *reminder = find(m_page.get(), u"walletSafetyReminder"_qs);
        QCOMPARE(reminder != nullptr, shown);
        if (!shown)
            return;
        // The compact reminder speaks with the catalogue's texts only.
        QCOMPARE(text(reminder, u"walletSafetyCompactTitle"_qs), u"Funds safety"_qs);
        // Without this check the loop below would pass on a reminder that has no labels at all.
        QVERIFY(!reminder->findChildren<QLabel *>().isEmpty());
        for (QLabel *label : reminder->findChildren<QLabel *>())
            QVERIFY(!label->text().contains(u"Server title"_qs));
        auto *button = find<QPushButton>(reminder, u"walletSafetySettingsButton"_qs);
        // The caption stays the same for every target, also where the hint sends the button to the
        // withdrawal page.
        QCOMPARE(button->text(), u"Security Settings"_qs);
        const int before = count(kWalletPageMe);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(porlu::test::currentPath(), opens);
        QVERIFY(router().pop());
        // The barrier is crossed before counting, so that a reload set off by the return would
        // already be in the count. Coming back from the reminder's page must not read the record
        // again.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(count(kWalletPageMe), before);
    }

    void everyWalletEventReloadsOnce_data()
    {
        QTest::addColumn<QByteArray>("type");
        // The rows come from the page's own list of event types, so a type added there is tested
        // without a change here.
        for (const QString &type : WalletPage::walletEventTypes())
            QTest::newRow(type.toLatin1().constData()) << type.toLatin1();
    }

    void everyWalletEventReloadsOnce()
    {
        QFETCH(QByteArray, type);
        connectStream();
        QVERIFY(openPage(1200, m_stream.sse.get()));
        QVERIFY(showsRows(2));
        // Forgets the reads of the opening, so that one reload shows as exactly one request on
        // each path.
        m_server.clearRequests();
        // The new record has another total, 99 instead of 120.5, so the page can show 99.00 only
        // after reading it again.
        m_server.onJson("GET", kWalletPageMe,
                        R"({"id":7,"username":"buyer","role":"USER","totalAssets":99,"balance":9})");
        m_server.pushToAllStreams(porlu::http::eventFrame(type, R"({"amount":1})"));
        QTRY_COMPARE(count(kWalletPageMe), 1);
        QTRY_COMPARE(count(kWalletPageList), 1);
        QTRY_COMPARE(text(m_page.get(), u"walletTotalAmount"_qs), u"99.00"_qs);
        QVERIFY(!AppToast::current(m_page.get()));
        // QTRY_COMPARE stops as soon as the count is 1 and would miss a second read shortly after.
        // The counts are therefore taken again behind the barrier.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(count(kWalletPageMe), 1);
        QCOMPARE(count(kWalletPageList), 1);
        // Closed, it hears nothing.
        m_page.reset();
        m_server.clearRequests();
        // The test listens on the bus itself. Only when its own listener has heard the event does
        // a count of zero show that the closed page ignored it, rather than that the event had not
        // arrived yet.
        int heard = 0;
        const EventSubscription seen =
            GlobalEventBus::instance().on(QString::fromLatin1(type)).listen([&heard](const porlu::api::Json &) {
                ++heard;
            });
        m_server.pushToAllStreams(porlu::http::eventFrame(type, R"({"amount":1})"));
        QVERIFY(porlu::test::waitFor([&heard] { return heard > 0; }));
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(count(kWalletPageMe), 0);
        QCOMPARE(count(kWalletPageList), 0);
    }

    // A flood of wallet events with both wallets open: the pages share their reads of the record, one for the
    // flood and one more for what changed while it ran, and show the server's last word.
    void aFloodOfWalletEventsSharesItsReads()
    {
        connectStream();
        QVERIFY(openPage(1200, m_stream.sse.get()));
        QVERIFY(showsRows(2));
        // Both pages hang on the same stream and the same providers, so each event reaches two
        // listeners that want the same record.
        QVERIFY(openSeller(1200, m_stream.sse.get()));
        QTRY_VERIFY(find(m_seller.get(), u"sellerWalletTotalBalance"_qs));
        m_server.clearRequests();
        m_server.onJson("GET", kWalletPageMe,
                        R"({"id":7,"username":"buyer","role":"USER","totalAssets":77,"balance":7})");
        // All 300 frames are joined and pushed in one go, so they arrive close together instead of
        // one reload apart. The index modulo the number of types makes the types take turns.
        QByteArray flood;
        for (int i = 0; i < 300; ++i) {
            const QString type = WalletPage::walletEventTypes().at(i % WalletPage::walletEventTypes().size());
            flood += porlu::http::eventFrame(type.toLatin1(), "{\"amount\":" + QByteArray::number(i) + "}");
        }
        m_server.pushToAllStreams(flood);
        QTRY_COMPARE(text(m_page.get(), u"walletTotalAmount"_qs), u"77.00"_qs);
        // Waits for the last reload to end before counting, as a second one may still run when the
        // first has already put 77.00 on the page.
        QTRY_VERIFY(!m_page->isRefreshing());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        // The limits hold for both pages together, because the server counts requests and not who
        // sent them. On a failure the message gives the real count.
        QVERIFY2(count(kWalletPageMe) >= 1 && count(kWalletPageMe) <= 2,
                 qPrintable(QString::number(count(kWalletPageMe))));
        QVERIFY2(count(kWalletPageList) >= 1 && count(kWalletPageList) <= 2,
                 qPrintable(QString::number(count(kWalletPageList))));
    }

    // The ten latest rows of a page whose content is no list: the failure's note, not "no records".
    void recentRowsThatAreNoListShowTheFailure()
    {
        m_server.onJson("POST", kWalletPageList, R"({"totalElements":4,"content":{"id":1}})");
        QVERIFY(openPage());
        QTRY_VERIFY(find(m_page.get(), u"walletTransactionsFailed"_qs));
        QVERIFY(!find(m_page.get(), u"walletTransactionsEmpty"_qs));
    }

    void refreshBalanceWaitsForTheRecordAndPassesTheCache()
    {
        QVERIFY(openPage());
        QVERIFY(showsRows(2));
        QCOMPARE(count(kWalletPageMe), 1);
        auto *refresh = find<QToolButton>(m_page.get(), u"walletRefreshBalanceButton"_qs);
        QVERIFY(refresh->isEnabled());
        QCOMPARE(refresh->toolTip(), u"Refresh Balance"_qs);
        // Held back, so that the state between the click and the answer can be examined below.
        m_server.on("GET", kWalletPageMe,
                    walletPageReply(R"({"id":7,"role":"USER","totalAssets":130,"balance":25})", 200, true));
        QTest::mouseClick(refresh, Qt::LeftButton);
        // Well within the five minutes of the profile cache, the record is asked of the server.
        QVERIFY(m_server.waitForHeldReplies(1));
        // While the record is under way the button is disabled, the progress shows, and the old
        // figure of 120.50 stays in place instead of giving way to a blank or a skeleton.
        QVERIFY(!refresh->isEnabled());
        QVERIFY(m_page->isRefreshing());
        QVERIFY(find(m_page.get(), u"walletRefreshProgress"_qs)->isVisible());
        QCOMPARE(text(m_page.get(), u"walletTotalAmount"_qs), u"120.50"_qs);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(refresh->isEnabled());
        // Compared without waiting: once the button is enabled again, the new figure must already
        // stand.
        QCOMPARE(text(m_page.get(), u"walletTotalAmount"_qs), u"130.00"_qs);
        QVERIFY(!find(m_page.get(), u"walletRefreshProgress"_qs)->isVisible());
        // The second read of the list; the first was made by the opening. It is waited for
        // separately, since the button is checked against the record only.
        QTRY_COMPARE(count(kWalletPageList), 2);
    }

    void aNewerReloadWins()
    {
        QVERIFY(openPage());
        QVERIFY(showsRows(2));
        // Drops the default replies, so that the two queued records are what the next two reads
        // get, in that order.
        m_server.clearReplies();
        m_server.enqueue("GET", kWalletPageMe, walletPageReply(R"({"id":7,"role":"USER","totalAssets":1})", 200, true));
        m_server.enqueue("GET", kWalletPageMe, walletPageReply(R"({"id":7,"role":"USER","totalAssets":2})"));
        m_server.onJson("POST", kWalletPageList, walletPagePageOf({transactionWire(3, "DEPOSIT", "1")}));
        // The first reload takes the held answer with a total of 1, and the second, started while
        // that one waits, gets the total of 2 at once.
        m_page->loadFreshData();
        QVERIFY(m_server.waitForHeldReplies(1));
        m_page->loadFreshData();
        QTRY_COMPARE(text(m_page.get(), u"walletTotalAmount"_qs), u"2.00"_qs);
        QTRY_VERIFY(!m_page->isRefreshing());
        // The older answer is let go only now, after the newer one is on screen. The figure must
        // still be 2.00 afterwards, so a late answer may not overwrite a newer one.
        m_server.releaseHeldReplies();
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(text(m_page.get(), u"walletTotalAmount"_qs), u"2.00"_qs);
    }

    void aPageClosedWhileItsAnswersAreHeldTakesThemQuietly()
    {
        m_server.on("GET", kWalletPageMe, walletPageReply(buyerRecord(), 200, true));
        m_server.on("POST", kWalletPageList, walletPageReply(walletPagePageOf(manyRows(3)), 200, true));
        QVERIFY(openPage());
        // Two held replies mean that both the record and the list have been asked for, so the page
        // is closed with both requests open.
        QVERIFY(m_server.waitForHeldReplies(2));
        m_page.reset();
        m_server.releaseHeldReplies();
        // The provider belongs to the locator and not to the page, so it still takes the answer in
        // after the page is gone.
        QTRY_VERIFY(user().hasSettled());
        // The answers are kept for the next opening, which asks for nothing.
        m_server.clearRequests();
        QVERIFY(openPage());
        QVERIFY(showsRows(3));
        QCOMPARE(count(kWalletPageMe) + count(kWalletPageList), 0);
    }

    // Coming back from a deposit or a withdrawal reads again, since either may have changed the
    // balance. The two ways into the history change nothing and must cost no request.
    void returningFromAnAction_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("deposit") << u"walletDepositButton"_qs << u"/wallet/deposit"_qs << true;
        QTest::newRow("withdrawal") << u"walletWithdrawButton"_qs << u"/wallet/withdraw"_qs << true;
        QTest::newRow("history") << u"walletHistoryButton"_qs << u"/transactions"_qs << false;
        QTest::newRow("view all") << u"walletViewAllButton"_qs << u"/transactions"_qs << false;
    }

    void returningFromAnAction()
    {
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(bool, reloads);
        QVERIFY(openPage());
        QVERIFY(showsRows(2));
        m_server.clearRequests();
        // Looked up by the common base class, so the test does not depend on which kind of button
        // each action uses.
        QTest::mouseClick(find<QAbstractButton>(m_page.get(), button), Qt::LeftButton);
        QTRY_COMPARE(porlu::test::currentPath(), path);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        // Opening the action page alone does not read the record; a reload belongs to the return.
        QCOMPARE(count(kWalletPageMe), 0);
        QVERIFY(router().pop());
        if (reloads) {
            QTRY_COMPARE(count(kWalletPageMe), 1);
            QTRY_COMPARE(count(kWalletPageList), 1);
        } else {
            // That nothing happens cannot be waited for, so the barrier is crossed first and the
            // counts are compared with zero after it.
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QCOMPARE(count(kWalletPageMe) + count(kWalletPageList), 0);
        }
    }

    void theNextUserSeesOwnTransactions_data()
    {
        QTest::addColumn<bool>("signOut"); // false: only another user id signs in
        QTest::newRow("sign-out, then another user") << true;
        QTest::newRow("another user's sign-in") << false;
    }

    void theNextUserSeesOwnTransactions()
    {
        QFETCH(bool, signOut);
        QVERIFY(openPage());
        QVERIFY(showsRows(2));
        // Closes the page while the first user's rows are still held by the provider, which is
        // what the next opening must not show.
        m_page.reset();
        if (signOut)
            QVERIFY(runTask(locator().get<IAuthService>().logout()).ok());
        // The server answers the next user's token with that user's record and ledger.
        const QString token = porlu::test::makeJwt(8);
        m_server.onJson("GET", kWalletPageMe, R"({"id":8,"username":"second","role":"USER","balance":3})");
        m_server.onJson("POST", kWalletPageList, walletPagePageOf({transactionWire(801, "REFUND", "3")}));
        // Token and user id are stored before AuthState is told of the login, so that whatever
        // reacts to the login already finds the new ones.
        QVERIFY(runTask(locator().get<TokenManager>().setTokens(token, u"r8"_qs)).ok());
        QVERIFY(runTask(locator().get<UserPreferences>().setUserId(8)).ok());
        locator().get<AuthState>().login(token, u"8"_qs, u"USER"_qs);
        if (!signOut) {
            // A sign-in stores its own record; the stand-in here drops the one before.
            locator().get<IProfileRefresher>().clearProfileCache();
            user().invalidate();
        }
        m_server.clearRequests();
        QVERIFY(openPage());
        // The former list had two rows and the new one has a single row, 801, so waiting for
        // exactly one card also rules out the old list.
        QVERIFY(showsRows(1));
        QVERIFY(find(m_page.get(), u"walletTransactionRow_801"_qs));
        QVERIFY(!find(m_page.get(), u"walletTransactionRow_1"_qs));
        const QList<porlu::test::RecordedRequest> lists = requestsTo(m_server, kWalletPageList);
        QCOMPARE(lists.size(), 1);
        // Shows that the list was asked for in the second user's name. Only the end of the header
        // is compared, which leaves the authorization scheme out of it.
        QVERIFY(lists.first().header("Authorization").endsWith(token.toLatin1()));
        QTRY_COMPARE(text(m_page.get(), u"walletAvailableAmount"_qs), u"3.00 USDT"_qs);
    }

    // A 401 for the record does more than fail the page: the router goes to the login page and the
    // stored token is removed. Both are waited for, as they happen after the answer arrives.
    void anExpiredSessionSignsOut()
    {
        m_server.onJson("GET", kWalletPageMe, R"({"message":"unauthorized"})", 401);
        QVERIFY(openPage());
        QTRY_COMPARE(porlu::test::currentPath(), u"/login"_qs);
        QTRY_VERIFY(!locator().get<UserPreferences>().getTokenSync().has_value());
    }

    // The server forgot the session while the wallet is open: the user is signed out, by the refusal of the
    // page's own list or by another path before the page reads again and is refused, and the same user signs in
    // again. The open page lists the transactions again by itself, read with the new session's token.
    void aNewSignInAfterAForcedSignOutListsTheTransactionsAgain_data()
    {
        QTest::addColumn<bool>("refusedAfterTheSignOut");
        QTest::newRow("the list's refusal signs out") << false;
        QTest::newRow("the list is refused after the sign-out") << true;
    }

    void aNewSignInAfterAForcedSignOutListsTheTransactionsAgain()
    {
        QFETCH(bool, refusedAfterTheSignOut);
        QVERIFY(openPage());
        QVERIFY(showsRows(2));
        auto &preferences = locator().get<UserPreferences>();
        // The provider's entry for the same query that the open page uses, so the test can see
        // when that very read has ended.
        auto &member = locator().get<WalletTransactionsProvider>().member(recentWalletTransactionsQuery());
        m_server.onJson("POST", kWalletPageList, R"({"message":"unauthorized"})", 401);
        // In this case the session is ended through the handler first, and the test waits until it
        // has finished. The refusal that follows the refresh then meets a session that is already
        // over.
        if (refusedAfterTheSignOut) {
            startDetached(Unified403Handler::handle403Error(nullptr, false), u"test sign-out"_qs);
            QTRY_VERIFY(Unified403Handler::hasEndedSession());
            QTRY_VERIFY(!Unified403Handler::isHandling());
        }
        m_server.clearRequests();
        // The user refreshes the balance; the server refuses the list.
        auto *refresh = find<QToolButton>(m_page.get(), u"walletRefreshBalanceButton"_qs);
        QVERIFY(refresh);
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTRY_COMPARE(count(kWalletPageList), 1);
        QTRY_COMPARE(porlu::test::currentPath(), u"/login"_qs);
        QTRY_VERIFY(!preferences.getTokenSync().has_value());
        QTRY_VERIFY(!Unified403Handler::isHandling());
        // The refused read must be over before the new login. Otherwise a list shown later could
        // not be told from the tail end of the old read.
        QTRY_VERIFY(!member.isComputing());

        // The same user signs in again.
        const QString token = porlu::test::makeJwt(7, 7200);
        m_server.onJson("POST", kWalletPageList, walletPagePageOf({transactionWire(3, "REFUND", "4")}));
        m_server.clearRequests();
        QVERIFY(runTask(locator().get<TokenManager>().setTokens(token, u"r7"_qs)).ok());
        QVERIFY(runTask(preferences.setUserId(7)).ok());
        locator().get<AuthState>().login(token, u"7"_qs, u"USER"_qs);
        // The page is neither reopened nor told to reload between the login and here, so the row
        // can only come from the page's own reaction to the new session.
        QVERIFY(showsRows(1));
        QVERIFY(find(m_page.get(), u"walletTransactionRow_3"_qs));
        QVERIFY(!find(m_page.get(), u"walletTransactionsFailed"_qs));
        const QList<porlu::test::RecordedRequest> lists = requestsTo(m_server, kWalletPageList);
        // One login, one read: the page must not ask for the list twice.
        QCOMPARE(lists.size(), 1);
        QVERIFY(lists.first().header("Authorization").endsWith(token.toLatin1()));
    }

    void aServerFailureShowsRetry()
    {
        m_server.onJson("GET", kWalletPageMe, R"({"message":"down"})", 500);
        QVERIFY(openPage());
        QTRY_COMPARE(shownBody(m_page.get(), "walletBody"), u"walletErrorContainer"_qs);
        auto *retry = find<QPushButton>(m_page.get(), u"walletRetryButton"_qs);
        QCOMPARE(retry->text(), u"Retry"_qs);
        QVERIFY(m_page->findChild<QLabel *>() != nullptr);
        // Held back, so that the page can be looked at between the click on Retry and the arrival
        // of the record.
        m_server.on("GET", kWalletPageMe, walletPageReply(buyerRecord(), 200, true));
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        // Retry keeps the error view until the record arrives.
        QCOMPARE(shownBody(m_page.get(), "walletBody"), u"walletErrorContainer"_qs);
        m_server.releaseHeldReplies();
        QTRY_COMPARE(shownBody(m_page.get(), "walletBody"), u"walletScrollView"_qs);
        QCOMPARE(text(m_page.get(), u"walletTotalAmount"_qs), u"120.50"_qs);
    }

    // Follows one seller's page through loading, a live event and two navigations, so each part
    // relies on the state that the one before it left behind.
    void sellerWallet()
    {
        // The seller's record has no total of its own. The page adds the available and the staked
        // amounts: 120.5 and 30 give 150.50, and after the event below 1 and 0.2 give 1.20.
        m_server.onJson("GET", kWalletPageMe, R"({"id":7,"role":"SELLER","balance":120.5,"stackingBalance":30})");
        m_server.onJson("POST", kWalletPageList, walletPagePageOf({}));
        connectStream();
        QVERIFY(openSeller(1200, m_stream.sse.get()));
        QTRY_COMPARE(text(m_seller.get(), u"sellerWalletTotalBalance"_qs), u"150.50 USDT"_qs);
        QCOMPARE(text(m_seller.get(), u"sellerWalletAvailableBalance"_qs), u"120.50 USDT"_qs);
        QCOMPARE(text(m_seller.get(), u"sellerWalletStakedAmount"_qs), u"30.00 USDT"_qs);
        // No records at all: the empty note, and only then.
        QTRY_COMPARE(text(m_seller.get(), u"walletTransactionsEmpty"_qs), u"No transaction records"_qs);
        QCOMPARE(count(kWalletPageList), 1);
        // A wallet event reads the record from the server, and the list with it.
        m_server.clearRequests();
        m_server.onJson("GET", kWalletPageMe, R"({"id":7,"role":"SELLER","balance":1,"stackingBalance":0.2})");
        m_server.onJson("POST", kWalletPageList, walletPagePageOf({transactionWire(41, "RECEIVE", "12.5")}));
        m_server.pushToAllStreams(porlu::http::eventFrame("RECHARGE_SUCCESS", "{}"));
        QTRY_COMPARE(text(m_seller.get(), u"sellerWalletTotalBalance"_qs), u"1.20 USDT"_qs);
        QTRY_VERIFY(find(m_seller.get(), u"walletTransactionRow_41"_qs));
        QVERIFY(!find(m_seller.get(), u"walletTransactionsEmpty"_qs));
        QCOMPARE(count(kWalletPageMe), 1);
        QVERIFY(!AppToast::current(m_seller.get()));
        QTest::mouseClick(find<QPushButton>(m_seller.get(), u"sellerWalletViewAllButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(porlu::test::currentPath(), u"/transactions"_qs);
        QVERIFY(router().pop());
        // Going back and on again at once puts two navigations close together. Moving the guard's
        // clock keeps the second from being counted with the first.
        QVERIFY(m_auth.guardClock.passTheLoopWindow());
        QTest::mouseClick(find<QAbstractButton>(m_seller.get(), u"sellerWalletStakeButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(porlu::test::currentPath(), u"/wallet/stake-form"_qs);
    }

    // The seller's section lists the latest records, as the buyer's does; a failed read is told, not shown
    // as an empty list.
    void sellerWalletListsTheLatestTransactions_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("rows");
        // Seven records from id 300 on, so the rows carry the ids 300 to 306 that the test looks
        // for.
        QTest::newRow("seven records") << walletPagePageOf(manyRows(7, 300)) << 200 << u"walletTransactionList"_qs << 7;
        QTest::newRow("none") << walletPagePageOf({}) << 200 << u"walletTransactionsEmpty"_qs << 0;
        QTest::newRow("a failed read") << QByteArray(R"({"message":"down"})") << 500 << u"walletTransactionsFailed"_qs
                                       << 0;
    }

    void sellerWalletListsTheLatestTransactions()
    {
        QFETCH(QByteArray, list);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(int, rows);
        m_server.onJson("GET", kWalletPageMe, R"({"id":7,"role":"SELLER","balance":120.5,"stackingBalance":30})");
        m_server.onJson("POST", kWalletPageList, list, status);
        QVERIFY(openSeller());
        QTRY_VERIFY(find(m_seller.get(), shown));
        int listed = 0;
        // Rows are found by their ids and added up, so all seven must be there for the full list,
        // and none of them when it is empty or failed.
        for (qint64 id = 300; id < 307; ++id)
            listed += find(m_seller.get(), u"walletTransactionRow_"_qs + QString::number(id)) ? 1 : 0;
        QCOMPARE(listed, rows);
        // Without rows, the list widget itself must be missing, after a failed read as well as for
        // an empty page. With rows, the empty note must be missing.
        if (rows == 0)
            QVERIFY(!find(m_seller.get(), u"walletTransactionList"_qs));
        else
            QVERIFY(!find(m_seller.get(), u"walletTransactionsEmpty"_qs));
    }

    void sellerWalletFailureAndRetry()
    {
        m_server.onJson("GET", kWalletPageMe, R"({"message":"down"})", 500);
        QVERIFY(openSeller());
        QTRY_COMPARE(shownBody(m_seller.get(), "sellerWalletBody"), u"sellerWalletErrorContainer"_qs);
        // The good reply is in place before the click, since Retry asks at once. The record has
        // neither balance nor stake, and both then read as 0.00 instead of failing the page.
        m_server.onJson("GET", kWalletPageMe, R"({"id":7,"role":"SELLER"})");
        QTest::mouseClick(find<QPushButton>(m_seller.get(), u"sellerWalletRetryButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(text(m_seller.get(), u"sellerWalletTotalBalance"_qs), u"0.00 USDT"_qs);
        QCOMPARE(text(m_seller.get(), u"sellerWalletStakedAmount"_qs), u"0.00 USDT"_qs);
    }

    // Both themes are drawn at both widths in English; the two other languages get one combination
    // each.
    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("locale");
        QTest::newRow("light narrow") << false << 600 << u"en"_qs;
        QTest::newRow("light wide") << false << 1280 << u"en"_qs;
        QTest::newRow("dark narrow") << true << 600 << u"en"_qs;
        QTest::newRow("dark wide") << true << 1280 << u"en"_qs;
        QTest::newRow("light narrow, Traditional Chinese") << false << 600 << u"zh_TW"_qs;
        QTest::newRow("dark wide, Thai") << true << 1280 << u"th"_qs;
    }

    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        QFETCH(QString, locale);
        // Locale and palette are set before the pages are built, so each picture shows the row's
        // language and theme from the start.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        qApp->setPalette((dark ? AppTheme::darkTheme() : AppTheme::lightTheme()).palette());
        m_server.onJson(
            "GET", kWalletPageMe,
            buyerRecord(R"(,"stackingBalance":30,"walletSafetySummary":{"showReminder":true,"severity":"WARNING"})"));
        // Positive, negative and zero amounts together bring all three tones into one picture.
        m_server.onJson("POST", kWalletPageList,
                        walletPagePageOf({transactionWire(1, "DEPOSIT", "250"), transactionWire(2, "PAYMENT", "-42.8"),
                                          transactionWire(3, "REFUND", "12.5"), transactionWire(4, "STAKING", "-100"),
                                          transactionWire(5, "BET_WIN", "0")}));
        QVERIFY(openPage(width));
        QVERIFY(showsRows(5));
        // Makes names such as wallet_page_light_600 and seller_wallet_page_dark_1280_th. The
        // language is added only when it is not English, so no two rows write to the same file.
        const QString suffix = (dark ? u"dark_"_qs : u"light_"_qs) + QString::number(width)
                               + (locale == u"en" ? QString() : u'_' + locale);
        save(m_page.get(), u"wallet_page_"_qs + suffix);
        m_page.reset();
        QVERIFY(openSeller(width));
        QTRY_VERIFY(find(m_seller.get(), u"sellerWalletTotalBalance"_qs));
        save(m_seller.get(), u"seller_wallet_page_"_qs + suffix);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }
};

// Supplies main() with the application object that widgets need. The generated moc code is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(WalletPageTest)
#include "tst_wallet_page.moc"
