// The prediction-market pages offscreen against the fake marketplace server: the bet dialog's limits and
// checks, the bet's body and its outcome (placed, a status outside the vocabulary, a refusal), the option
// card's share and odds, the bet cards' fallbacks and states, a bet filter changed while the previous answer
// is held, the detail's back to the markets, and renders.
#include "auth_test_support.h"
#include "fault_proxy.h"
#include "router_view_test_support.h"

#include "features/betting/betting_feature.h"
#include "features/betting/presentation/betting_format.h"
#include "features/betting/presentation/betting_market_detail_page.h"
#include "features/betting/presentation/betting_markets_page.h"
#include "features/betting/presentation/my_bets_page.h"
#include "features/betting/presentation/place_bet_dialog.h"

#include "core/async/detached_task.h"
#include "core/data/repositories/betting_repository.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_services.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"
#include "core/widgets/outcome_unclear_dialog.h"

#include "porlu/api/api/betting_api.h"
#include "porlu/api/api/betting_markets_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"
#include "porlu/config/app_settings.h"

#include "test_paths.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::betting;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// Builds the JSON of one market as the server would send it. limits is a raw run of members
// without its closing comma, which is added here; an empty one drops those members altogether. The
// default options differ on purpose: the second has no totalBets or totalParticipants, so a page
// reading it also meets missing numbers. Other optional members, such as endTime, can travel in
// through limits too.
QByteArray marketWire(qint64 id, const QByteArray &limits = R"("minBetAmount":1,"maxBetAmount":100)",
                      const QByteArray &options =
                          R"([{"id":3,"description":"Yes","currentOdds":1.8,"oddsPercentage":55,)"
                          R"("totalBets":550,"totalParticipants":11},)"
                          R"({"id":4,"description":"No","currentOdds":2.2,"oddsPercentage":45}])")
{
    return R"({"id":)" + QByteArray::number(id)
           + R"(,"title":"Will it rain on Friday?","description":"<b>Taipei</b> weather","type":"BINARY",)"
             R"("status":"OPEN","creatorId":1,"totalPool":1000,"category":"Weather","isFeatured":true,)"
             R"("totalParticipants":20,)"
           + (limits.isEmpty() ? QByteArray() : limits + ",") + R"("options":)" + options + "}";
}

// One bet as JSON, fixed to user 7, market 7 and option 3. extra is pasted just before the closing
// brace, so it must start with its own comma, as in ,"oddsAtBet":1.8.
QByteArray betWire(qint64 id, const QByteArray &status, const QByteArray &extra = {})
{
    return R"({"id":)" + QByteArray::number(id) + R"(,"userId":7,"marketId":7,"optionId":3,"betAmount":12.5,)"
           + R"("status":")" + status + R"(","createdAt":"2026-01-20T08:30:00Z")" + extra + "}";
}

// Wraps items in the content array of a paged answer. The comma goes in front of each item but the
// first, so an empty list gives {"content":[]}, which is the empty page the tests need.
QByteArray bettingPagesPageOf(const QList<QByteArray> &items)
{
    QByteArray body = R"({"content":[)";
    for (int i = 0; i < items.size(); ++i)
        body += (i ? "," : "") + items[i];
    return body + "]}";
}

// A reply with full control over status and body. With held set, the server keeps the answer back
// until releaseHeldReplies(), which lets a test look at the page while a request is still open.
CannedReply bettingPagesCanned(QByteArray body, int status = 200, bool held = false)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    // Reads reply.body, not body, because body has been moved from by now. An empty body goes out
    // without a content type.
    reply.contentType = reply.body.isEmpty() ? QByteArray() : QByteArray("application/json");
    reply.held = held;
    return reply;
}

// Takes the route by value so that it lives in the coroutine's own frame: the callers start this
// detached and their temporary route is gone before the push ends.
QCoro::Task<> pushBettingRoute(AppRouter *router, PageRouteInfo route)
{
    co_await router->push(std::move(route));
}

} // namespace

// Each test runs between init(), which sets up the server's default replies and a signed-in user
// 7, and cleanup(), which takes the page down first and the harness after it. A test overrides a
// default reply before it opens its page, since opening the page is what sends the first read.
// After that it acts through real clicks and keys and compares labels, toasts and the requests the
// server recorded.
class BettingPagesTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    AppToastErrorPresenter m_presenter;
    // Owns the page under test. The helpers below look things up in it and answer null or an empty
    // string when there is none; tests that go through a router view leave it empty.
    std::unique_ptr<QWidget> m_page;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    AppRouter &router() { return locator().get<AppRouter>(); }
    // Built anew for each page from the two APIs in the locator; the page it is passed to becomes
    // its owner.
    std::unique_ptr<BettingRepository> repository()
    {
        return BettingRepository::create(locator().get<porlu::api::BettingMarketsApi>(),
                                         locator().get<porlu::api::BettingApi>());
    }
    // Number of requests to path recorded since the last clearRequests(). Tests that expect a
    // reload take this number first and compare with it plus one.
    int count(const QByteArray &path) const { return static_cast<int>(requestsTo(m_server, path).size()); }

    // Takes ownership of page, shows it and waits for its first load to end. Returns null if the
    // window is not exposed or loading does not finish in time, so callers check the result before
    // they use the page.
    template<class P>
    P *show(P *page, int width = 900)
    {
        // Ownership is taken before anything can fail, so a page that does not load is still
        // destroyed by cleanup(). An earlier page is deleted here.
        m_page.reset(page);
        page->resize(width, 900);
        page->show();
        if (!QTest::qWaitForWindowExposed(page) || !porlu::test::waitFor([page] { return !page->loading; }))
            return nullptr;
        return page;
    }
    // bets replaces the client used for placing bets alone; the market is still read through the
    // locator's API. The pointer must outlive the page, which keeps calling through it.
    BettingMarketDetailPage *openDetail(qint64 id = 7, porlu::api::BettingApi *bets = nullptr)
    {
        return show(new BettingMarketDetailPage(locator().get<porlu::api::BettingMarketsApi>(),
                                                bets ? *bets : locator().get<porlu::api::BettingApi>(), router(), id));
    }
    MyBetsPage *openBets() { return show(new MyBetsPage(repository(), router(), {})); }

    template<class W = QWidget>
    W *find(const QString &name) const
    {
        return m_page ? m_page->findChild<W *>(name) : nullptr;
    }
    // A missing root or label gives an empty string, so a comparison with an expected text fails
    // with a readable message instead of crashing.
    QString text(QWidget *root, const QString &name) const
    {
        auto *label = root ? root->findChild<QLabel *>(name) : nullptr;
        return label ? label->text() : QString();
    }
    // The message of the toast showing on the page, or an empty string when there is none. Since
    // toasts appear after an answer, tests poll this with QTRY_COMPARE.
    QString toast() const
    {
        AppToastWidget *shown = m_page ? AppToast::current(m_page.get()) : nullptr;
        return shown ? shown->message() : QString();
    }
    // QVERIFY returns from this helper only, not from the test: a null widget marks the test as
    // failed, but the caller runs on.
    static void click(QWidget *widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Opens the bet dialog from the option's button, types amount and presses confirm. option is
    // the row's position on the page, not the option's id: with the default market, 1 means the
    // option with id 4. It returns right after the click without waiting for an answer, and null
    // if the dialog did not open. A detail page must be showing. An accepted bet closes the
    // dialog, so the returned pointer is good for further use only when the amount was refused.
    PlaceBetDialog *betOn(int option, const QString &amount)
    {
        click(find<QPushButton>(u"bettingBetButton_"_qs + QString::number(option)));
        auto *page = qobject_cast<BettingMarketDetailPage *>(m_page.get());
        if (!porlu::test::waitFor([page] { return page->betDialog() && page->betDialog()->isVisible(); }))
            return nullptr;
        PlaceBetDialog *dialog = page->betDialog();
        // Key by key, as a user would type, so whatever the field does on input takes part in the
        // test.
        QTest::keyClicks(dialog->amountField()->lineEdit(), amount);
        click(dialog->findChild<QPushButton *>(u"bettingConfirmBetButton"_qs));
        return dialog;
    }
    // Writes a PNG of what the user would see: the modal dialog if one is open, otherwise the
    // page.
    void save(const QString &name)
    {
        // Laying out one widget can post new layout requests for others, so a single pass could
        // grab a half-arranged page.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        QWidget *target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_page.get();
        QVERIFY(target->grab().toImage().save(porlu::test::outputPath(u"renders/%1.png"_qs.arg(name))));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Redirects QStandardPaths to test locations, so the run does not touch the user's own
        // settings and data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // Expected texts such as "Min 5" or "20 participants" are written out in English in the
        // tests, so the language must not depend on the machine.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        qApp->setPalette(AppTheme::lightTheme().palette());
        // Times are compared as literal text, so they are shown in UTC wherever the tests run. A
        // test that needs another zone sets it and puts UTC back.
        DateTimeFormatter::setTimeZone(QTimeZone::utc());
    }

    // The formatter's zone is shared state; a default-made QTimeZone replaces the UTC set at the
    // start.
    void cleanupTestCase() { DateTimeFormatter::setTimeZone(QTimeZone()); }

    // Default replies come first because setting up the harness may already ask the server. A
    // later reply for the same path, registered by a test, takes the place of the default.
    void init()
    {
        m_server.clearReplies();
        m_server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","role":"USER","balance":50})");
        m_server.onJson("GET", "/markets/7", marketWire(7));
        // Market 8 has neither limits nor options, so the list is also drawn with a nearly bare
        // market.
        m_server.onJson("GET", "/markets/active", bettingPagesPageOf({marketWire(7), marketWire(8, {}, "[]")}));
        m_server.onJson("GET", "/bets/my", bettingPagesPageOf({betWire(1, "ACTIVE")}));
        // The token is made for user 7, the same id that /auth/me answers with and that the
        // preferences are set to below.
        QHash<QString, QString> secrets{{u"auth_token"_qs, porlu::test::makeJwt(7)}};
        QVERIFY(m_auth.setUp(m_server, secrets));
        QVERIFY(runTask(locator().get<UserPreferences>().setUserId(7)).ok());
        ErrorDisplayHelper::setPresenter(&m_presenter);
        // Messages remembered from the previous test would otherwise carry over into this one.
        ErrorDisplayHelper::clearRecentMessages();
        // Last, so that requests made while signing in do not count and each test starts from
        // zero.
        m_server.clearRequests();
    }

    // The order matters: held replies are let go first so no request stays open, then the page
    // goes while the services it refers to still exist, and the harness is torn down last.
    void cleanup()
    {
        m_server.releaseHeldReplies();
        m_page.reset();
        ErrorDisplayHelper::setPresenter(nullptr);
        qApp->setPalette(AppTheme::lightTheme().palette());
        m_auth.tearDown();
    }

    // ---- the bet dialog ----

    void theDialogChecksTheAmount_data()
    {
        // The expected messages come from the catalogue, which works here because initTestCase()
        // has set the locale before any data function runs.
        const auto &l = porlu::l10n::catalogue();
        QTest::addColumn<QByteArray>("limits");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("problem"); // empty: accepted
        // Only the maximum is sent, yet the hint expects "Min 1 / Max 100": a market without a
        // minimum is held to 1. That is why 0.5 is refused with the minimum message.
        const QByteArray upTo100 = R"("maxBetAmount":100)";
        QTest::newRow("0.5") << upTo100 << u"Min 1 / Max 100"_qs << u"0.5"_qs << l.bettingMinAmount(u"1"_qs);
        // The maximum itself is allowed: 100 passes, and 100.01 in the next row does not.
        QTest::newRow("100") << upTo100 << u"Min 1 / Max 100"_qs << u"100"_qs << QString();
        QTest::newRow("100.01") << upTo100 << u"Min 1 / Max 100"_qs << u"100.01"_qs << l.bettingMaxAmount(u"100"_qs);
        QTest::newRow("letters") << upTo100 << u"Min 1 / Max 100"_qs << u"abc"_qs << l.bettingInvalidAmount();
        QTest::newRow("-3") << upTo100 << u"Min 1 / Max 100"_qs << u"-3"_qs << l.bettingInvalidAmount();
        // NaN and the infinities are texts that number parsers often accept. NaN also compares
        // false with both limits, so a plain range check would let it through; the expected result
        // is the invalid-amount message.
        QTest::newRow("NaN") << upTo100 << u"Min 1 / Max 100"_qs << u"NaN"_qs << l.bettingInvalidAmount();
        QTest::newRow("inf") << upTo100 << u"Min 1 / Max 100"_qs << u"inf"_qs << l.bettingInvalidAmount();
        QTest::newRow("Infinity") << upTo100 << u"Min 1 / Max 100"_qs << u"Infinity"_qs << l.bettingInvalidAmount();
        // The reverse case: with a minimum alone there is no upper limit. The hint is just "Min
        // 5", 4.99 is refused, 5 passes, and so does 1000000, although the signed-in user's
        // balance is 50.
        QTest::newRow("min 5 alone, 4.99")
            << QByteArray(R"("minBetAmount":5)") << u"Min 5"_qs << u"4.99"_qs << l.bettingMinAmount(u"5"_qs);
        QTest::newRow("min 5 alone, 5") << QByteArray(R"("minBetAmount":5)") << u"Min 5"_qs << u"5"_qs << QString();
        QTest::newRow("min 5 alone, 1e6")
            << QByteArray(R"("minBetAmount":5)") << u"Min 5"_qs << u"1000000"_qs << QString();
    }

    // An accepted amount sends exactly one request and closes the dialog. A refused one leaves the
    // dialog open with the message at the field and sends nothing.
    void theDialogChecksTheAmount()
    {
        QFETCH(QByteArray, limits);
        QFETCH(QString, hint);
        QFETCH(QString, amount);
        QFETCH(QString, problem);
        m_server.onJson("GET", "/markets/7", marketWire(7, limits));
        m_server.on("POST", "/bets", bettingPagesCanned({}, 200));
        QVERIFY(openDetail());
        PlaceBetDialog *dialog = betOn(0, amount);
        QVERIFY(dialog);
        QCOMPARE(dialog->amountField()->lineEdit()->placeholderText(), hint);
        if (problem.isEmpty()) {
            QTRY_COMPARE(count("/bets"), 1);
            QTRY_VERIFY(!qobject_cast<BettingMarketDetailPage *>(m_page.get())->betDialog());
        } else {
            // Compared without waiting: the check runs within the click itself, so the error is
            // already there when betOn() returns.
            QCOMPARE(dialog->amountField()->errorText(), std::optional<QString>(problem));
            QVERIFY(dialog->isVisible());
            // Gives the event loop one turn, so that a request queued by the click would have a
            // chance to show up before the count is compared.
            QTest::qWait(0);
            QCOMPARE(count("/bets"), 0);
            dialog->reject();
        }
    }

    void aPlacedBetIsConfirmedAndTheMarketReloads()
    {
        m_server.onJson("POST", "/bets", betWire(50, "ACTIVE"));
        auto *page = openDetail();
        QVERIFY(page);
        // The opening read is already counted here; the reload after the bet must add exactly one
        // to it.
        const int reads = count("/markets/7");
        // Bets on the second option, so the body must carry optionId 4. The first option's id
        // would reveal a mix-up of row and id.
        QVERIFY(betOn(1, u"12.5"_qs));
        QTRY_COMPARE(toast(), porlu::l10n::catalogue().bettingPlacedSuccess(u"12.5"_qs));
        const auto sent = requestsTo(m_server, "/bets");
        QCOMPARE(sent.size(), 1);
        const Json body = porlu::api::parseJson(sent.first().body);
        // Compared as parsed JSON, so the order of the members does not matter, while a missing or
        // additional member fails. The amount must be the number 12.5, not a string.
        QVERIFY(body == Json::parse(R"({"marketId":7,"optionId":4,"betAmount":12.5})"));
        QTRY_COMPARE(count("/markets/7"), reads + 1);
        // The buttons are checked only after placing has ended, since they are disabled until
        // then.
        QTRY_VERIFY(!page->isPlacing());
        QVERIFY(find<QPushButton>(u"bettingBetButton_0"_qs)->isEnabled());
    }

    void anAnswerOutsideTheVocabularyIsStillPlaced()
    {
        // PENDING is not a status the app knows. The server did answer with success, so the bet
        // must be reported as placed and not as failed.
        m_server.onJson("POST", "/bets", betWire(50, "PENDING"));
        QVERIFY(openDetail());
        QVERIFY(betOn(0, u"5"_qs));
        // The toast formats the amount with a decimal: 5 typed becomes "5.0".
        QTRY_COMPARE(toast(), porlu::l10n::catalogue().bettingPlacedSuccess(u"5.0"_qs));
    }

    // A refusal is a definite answer, so the server's own words are shown and the market is not
    // read again.
    void aRefusalShowsTheServersMessage()
    {
        m_server.onJson("POST", "/bets", R"({"code":"MARKET_CLOSED","message":"This market is closed"})", 400);
        auto *page = openDetail();
        QVERIFY(page);
        const int reads = count("/markets/7");
        QVERIFY(betOn(0, u"5"_qs));
        QTRY_COMPARE(toast(), u"This market is closed"_qs);
        QTRY_VERIFY(!page->isPlacing());
        // Compared after placing has ended, when a reload started by the answer would have been
        // due.
        QCOMPARE(count("/markets/7"), reads);
        QVERIFY(toast() != porlu::l10n::catalogue().bettingPlacedSuccess(u"5.0"_qs));
    }

    // A bet that may have been placed (a server error, no answer in time, a connection closed after the server took
    // it) is no "Bet failed": the page says so, points to the bets, and reads the market again; it went out once.
    void aBetWithAnUnclearOutcomeSaysSo_data()
    {
        QTest::addColumn<int>("fault"); // 0 a 500, 1 no answer in time, 2 the connection closed after it was sent
        QTest::newRow("server error") << 0;
        QTest::newRow("no answer in time") << 1;
        QTest::newRow("connection closed after sending") << 2;
    }
    // Three ways to lose the answer must lead to the same result: the dialog about the unclear
    // outcome, one reload of the market and a single POST.
    void aBetWithAnUnclearOutcomeSaysSo()
    {
        QFETCH(int, fault);
        porlu::api::ApiClient &client = porlu::api::ApiClient::defaultApiClient();
        const porlu::api::AnswerLimits limits = client.answerLimits();
        // The default client is shared by the whole process. Without this, the 300 ms limit of the
        // timeout case would stay in force for the tests that follow.
        const auto restoreLimits = qScopeGuard([&client, limits] { client.setAnswerLimits(limits); });
        porlu::test::FaultProxy proxy(u"127.0.0.1"_qs, m_server.port());
        QVERIFY(proxy.listen());
        porlu::api::ApiClient proxied(proxy.baseUrl());
        // Requests through the proxy carry the same default headers as the normal client, so the
        // closed connection is the only difference.
        proxied.defaultHeaderMap() = client.defaultHeaderMap();
        porlu::api::BettingApi proxiedBets(proxied);
        // The page calls through this client: it closes before the client goes, on every way out.
        const auto closeThePageFirst = qScopeGuard([this] { m_page.reset(); });
        if (fault == 0) {
            m_server.onJson("POST", "/bets", R"({"code":"INTERNAL","message":"Internal error"})", 500);
        } else if (fault == 1) {
            // Only the limit for writes is shortened. The held reply outlasts 300 ms, so the bet
            // times out on the client although the server has received it.
            client.setAnswerLimits({.read = limits.read, .write = std::chrono::milliseconds(300)});
            m_server.on("POST", "/bets", bettingPagesCanned(betWire(50, "ACTIVE"), 200, true));
        } else {
            m_server.onJson("POST", "/bets", betWire(50, "ACTIVE"));
            // The proxy passes the POST on and then closes the connection, so the server has the
            // bet but its answer does not reach the page.
            proxy.closeAfterForwarding({"POST"});
        }
        auto *page = openDetail(7, fault == 2 ? &proxiedBets : nullptr);
        QVERIFY(page);
        const int reads = count("/markets/7");
        QVERIFY(betOn(0, u"5"_qs));
        QDialog *dialog = nullptr;
        // The assignment inside the condition is repeated on each poll, and so dialog holds the
        // found pointer once the check passes. The extra parentheses keep it one macro argument
        // and show that the assignment is meant.
        QTRY_VERIFY((dialog = m_page->findChild<QDialog *>(u"outcomeUnclearDialog"_qs)));
        const porlu::core::OutcomeUnclearTexts words = porlu::core::betOutcomeUnclearTexts();
        QCOMPARE(dialog->findChild<QLabel *>(u"outcomeUnclearText"_qs)->text(), words.message);
        QCOMPARE(dialog->findChild<QPushButton *>(u"outcomeUnclearCheck"_qs)->text(), words.checkLabel);
        QTRY_COMPARE(count("/markets/7"), reads + 1);
        QTRY_VERIFY(!page->isPlacing());
        // The most important check here: a silent second attempt could place the same bet twice.
        QCOMPARE(count("/bets"), 1);
        QVERIFY(toast() != porlu::l10n::catalogue().bettingBetFailed());
        // Also rules out a toast that starts with the failure text and goes on with details.
        QVERIFY(!toast().startsWith(porlu::l10n::catalogue().bettingBetFailed()));
        // Proves that the connection really was cut; otherwise the case could pass without testing
        // anything.
        if (fault == 2)
            QCOMPARE(proxy.closedConnections(), 1);
        // Closed here, while the page that shows it still exists.
        dialog->reject();
    }

    void theButtonsWaitWhileABetIsSent()
    {
        m_server.on("POST", "/bets", bettingPagesCanned(betWire(50, "ACTIVE"), 200, true));
        auto *page = openDetail();
        QVERIFY(page);
        QVERIFY(betOn(0, u"5"_qs));
        // From here on the server has the request and keeps its answer back, so the state of the
        // buttons can be checked without racing the reply.
        QVERIFY(m_server.waitForHeldReplies(1));
        QTRY_VERIFY(page->isPlacing());
        QVERIFY(!find<QPushButton>(u"bettingBetButton_0"_qs)->isEnabled());
        // The other option is locked too, not just the one being bet on: one bet at a time for the
        // whole page.
        QVERIFY(!find<QPushButton>(u"bettingBetButton_1"_qs)->isEnabled());
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!page->isPlacing());
    }

    // The dialog still opens for such an option; the refusal comes on confirming. It is shown as a
    // toast, and no request goes out.
    void anOptionWithoutIdCannotBeBetOn()
    {
        m_server.onJson("GET", "/markets/7", marketWire(7, {}, R"([{"description":"Maybe"}])"));
        QVERIFY(openDetail());
        QVERIFY(betOn(0, u"5"_qs));
        QTRY_COMPARE(toast(), porlu::l10n::catalogue().bettingInvalidOption());
        QCOMPARE(count("/bets"), 0);
    }

    // ---- cards ----

    void theOptionCardShowsItsShare_data()
    {
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<QString>("share");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("odds");
        // A share above 100 is shown as sent, "137.0%", but the bar stops at its end. The bar
        // counts in tenths of a percent, so full is 1000.
        QTest::newRow("137") << QByteArray(R"({"id":3,"oddsPercentage":137,"currentOdds":1.234})") << u"137.0%"_qs
                             << 1000 << u"1.23"_qs;
        // Missing numbers are shown as zeros and do not hide the labels.
        QTest::newRow("none") << QByteArray(R"({"id":3})") << u"0.0%"_qs << 0 << u"0.00"_qs;
        // Text and bar round differently. 55.55 is stored as a binary number slightly below its
        // decimal value, so one decimal gives "55.5%", while 55.55 times 10 comes out as 555.5 and
        // rounds up to 556.
        QTest::newRow("55.55") << QByteArray(R"({"id":3,"oddsPercentage":55.55,"currentOdds":2})") << u"55.5%"_qs << 556
                               << u"2.00"_qs;
    }

    void theOptionCardShowsItsShare()
    {
        QFETCH(QByteArray, option);
        QFETCH(QString, share);
        QFETCH(int, bar);
        QFETCH(QString, odds);
        m_server.onJson("GET", "/markets/7", marketWire(7, {}, "[" + option + "]"));
        QVERIFY(openDetail());
        auto *card = find(u"bettingOption_0"_qs);
        QVERIFY(card);
        QCOMPARE(text(card, u"bettingOptionShare"_qs), share);
        QCOMPARE(card->findChild<QProgressBar *>()->value(), bar);
        QCOMPARE(text(card, u"bettingOptionOdds"_qs), odds);
        // None of the rows gives the option a description, so what is checked here is the "-"
        // shown in its place.
        QCOMPARE(text(card, u"bettingOptionText"_qs), option.contains("description") ? u"Yes"_qs : u"-"_qs);
    }

    void theMarketCardShowsOnlyWhatItHas()
    {
        QVERIFY(openDetail());
        QCOMPARE(text(m_page.get(), u"bettingDetailParticipants"_qs), u"20 participants"_qs);
        QCOMPARE(text(m_page.get(), u"bettingDetailPool"_qs), u"Total pool 1,000.00 USDT"_qs);
        // The default market has no end time and no fee. Their labels must not exist at all,
        // rather than be there with an empty text.
        QVERIFY(!find(u"bettingDetailEnds"_qs));
        QVERIFY(!find(u"bettingDetailFee"_qs));
        // Texts from the server stay plain text.
        auto *description = find<QLabel>(u"bettingMarketDetailDescription"_qs);
        QCOMPARE(description->textFormat(), Qt::PlainText);
        QCOMPARE(description->text(), u"<b>Taipei</b> weather"_qs);
    }

    // The end shows its year only when it is not this year's in local time; the amount bet shows its USDT.
    void theDetailShowsTheEndsYearAndTheStakesCurrency_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("zoneOffset"); // seconds east of UTC
        QTest::addColumn<QByteArray>("endTime");
        QTest::addColumn<QByteArray>("option");
        QTest::addColumn<QString>("ends");
        QTest::addColumn<QString>("stats");
        const QString june = u"2026-06-15T12:00:00Z"_qs;
        QTest::newRow("this year, 300 bet") << june << 0 << QByteArray("2026-02-05T09:07:00Z")
                                            << QByteArray(R"({"id":3,"totalParticipants":12,"totalBets":300})")
                                            << u"Ends 2/5 09:07"_qs << u"12 people bet 300.00 USDT"_qs;
        // A year other than the clock's is put in front: 2027/2/5 against plain 2/5 in the row
        // above. An option without figures reads as 0 people and 0.00.
        QTest::newRow("next year, nothing bet")
            << june << 0 << QByteArray("2027-02-05T09:07:00Z") << QByteArray(R"({"id":3})") << u"Ends 2027/2/5 09:07"_qs
            << u"0 people bet 0.00 USDT"_qs;
        // Covers the singular "1 person", and an end that lies in the past, which gets its year in
        // the same way.
        QTest::newRow("last year, one person") << june << 0 << QByteArray("2025-12-31T23:30:00Z")
                                               << QByteArray(R"({"id":3,"totalParticipants":1,"totalBets":12.5})")
                                               << u"Ends 2025/12/31 23:30"_qs << u"1 person bet 12.50 USDT"_qs;
        // 2026-12-31 20:00 UTC is already 2027 at UTC+8, so an end early in 2027 is this year's there.
        QTest::newRow("this year in local time only")
            << u"2026-12-31T20:00:00Z"_qs << 8 * 3600 << QByteArray("2027-01-05T01:00:00Z")
            << QByteArray(R"({"id":3,"totalParticipants":2,"totalBets":0})") << u"Ends 1/5 09:00"_qs
            << u"2 people bet 0.00 USDT"_qs;
    }

    // Sets both clock and zone, because the year is decided from local dates. In the last row,
    // eight hours turn the clock into 2027-01-01 04:00 and the end into 2027-01-05 09:00: the same
    // year, so the text is "1/5 09:00" without it.
    void theDetailShowsTheEndsYearAndTheStakesCurrency()
    {
        QFETCH(QString, now);
        QFETCH(int, zoneOffset);
        QFETCH(QByteArray, endTime);
        QFETCH(QByteArray, option);
        QFETCH(QString, ends);
        QFETCH(QString, stats);
        const porlu::api::WireDateTime clock = *porlu::api::WireDateTime::parse(now);
        // The lambda holds its own copy of the time and does not depend on this function's
        // variables.
        DateTimeFormatter::setClock([clock] { return clock; });
        DateTimeFormatter::setTimeZone(QTimeZone(zoneOffset));
        // Back to the formatter's own clock and to UTC, the zone initTestCase() chose for the
        // whole class, also when a check below returns early.
        const auto restore = qScopeGuard([] {
            DateTimeFormatter::setClock({});
            DateTimeFormatter::setTimeZone(QTimeZone::utc());
        });
        // The end time goes in through the limits parameter, so this market has no betting limits.
        m_server.onJson("GET", "/markets/7", marketWire(7, R"("endTime":")" + endTime + R"(")", "[" + option + "]"));
        QVERIFY(openDetail());
        QCOMPARE(text(m_page.get(), u"bettingDetailEnds"_qs), ends);
        QCOMPARE(text(find(u"bettingOption_0"_qs), u"bettingOptionStats"_qs), stats);
        // The formatter is also called directly, to tie the label to formatMarketEnd() under the
        // same clock and zone.
        QCOMPARE(u"Ends "_qs + formatMarketEnd(*porlu::api::WireDateTime::parse(QString::fromLatin1(endTime))), ends);
    }

    void theMarketsListShowsTheCards()
    {
        auto *page = show(new BettingMarketsPage(repository(), router(), {}));
        QVERIFY(page);
        const auto sent = requestsTo(m_server, "/markets/active");
        QCOMPARE(sent.size(), 1);
        // The list is read with one request for up to 50 markets, starting at page 0.
        QCOMPARE(sent.first().query, QByteArray("page=0&size=50"));
        auto *card = find(u"bettingMarketCard_7"_qs);
        QVERIFY(card);
        QCOMPARE(text(card, u"bettingMarketHot"_qs), u"Hot"_qs);
        QCOMPARE(text(card, u"bettingMarketCategory"_qs), u"Weather"_qs);
        QCOMPARE(text(card, u"bettingMarketPool"_qs), u"Pool: 1,000.00 USDT"_qs);
        // The title comes from the server, so markup in it must be shown as typed and not
        // rendered.
        QCOMPARE(card->findChild<QLabel *>(u"bettingMarketTitle"_qs)->textFormat(), Qt::PlainText);
        save(u"betting_markets"_qs);
    }

    void noActiveMarketShowsTheEmptyPanel()
    {
        m_server.onJson("GET", "/markets/active", bettingPagesPageOf({}));
        auto *page = show(new BettingMarketsPage(repository(), router(), {}));
        QVERIFY(page);
        // An empty list is a state of its own, not an error and not a page that is still loading.
        QCOMPARE(page->pageLoad().state(), LoadState::empty);
        QVERIFY(find(u"bettingMarketsEmpty"_qs));
    }

    // Three bets cover the cases: one with ids only and a possible payout, one settled with
    // everything filled in, and one lost with nothing more than the basic members.
    void betCardsFallBackToIds()
    {
        m_server.onJson("GET", "/bets/my",
                        bettingPagesPageOf({betWire(1, "ACTIVE", R"(,"potentialPayout":22.5,"oddsAtBet":1.8)"),
                                            betWire(2, "WON",
                                                    R"(,"marketTitle":"Final score","optionDescription":"Home",)"
                                                    R"("actualPayout":30,"potentialPayout":30,"actualReturnRate":1.4,)"
                                                    R"("settledAt":"2026-01-21T10:00:00Z")"),
                                            betWire(3, "LOST")}));
        QVERIFY(openBets());
        auto *active = find(u"myBetCard_1"_qs);
        QVERIFY(active);
        // Without a title or option text the card falls back to the ids of the bet: market 7 and
        // option 3.
        QCOMPARE(text(active, u"myBetMarketTitle"_qs), u"Market #7"_qs);
        QCOMPARE(text(active, u"myBetOption"_qs), u"Option: #3"_qs);
        QCOMPARE(text(active, u"myBetStatus"_qs), u"Active"_qs);
        QCOMPARE(text(active, u"myBetAmount"_qs), u"12.50 USDT"_qs);
        QCOMPARE(text(active, u"myBetOdds"_qs), u"1.80"_qs);
        QCOMPARE(text(active, u"myBetPotentialPayout"_qs), u"22.50 USDT"_qs);
        QCOMPARE(active->findChild<QLabel *>(u"myBetPotentialPayout"_qs)->palette().color(QPalette::WindowText),
                 QColor::fromRgba(kBettingOrange));
        auto *won = find(u"myBetCard_2"_qs);
        QCOMPARE(text(won, u"myBetMarketTitle"_qs), u"Final score"_qs);
        QCOMPARE(text(won, u"myBetActualPayout"_qs), u"30.00 USDT"_qs);
        // The won bet was sent with both payouts; once there is an actual one, the possible one is
        // left out.
        QVERIFY(!won->findChild<QLabel *>(u"myBetPotentialPayout"_qs));
        // The rate is a factor, shown as a percentage: 1.4 becomes 140.0%.
        QCOMPARE(text(won, u"myBetReturnRate"_qs), u"140.0%"_qs);
        QCOMPARE(text(won, u"myBetTime"_qs), u"Bet time: 2026/01/20 08:30"_qs);
        QCOMPARE(text(won, u"myBetSettledTime"_qs), u"Settled time: 2026/01/21 10:00"_qs);
        QVERIFY(!active->findChild<QLabel *>(u"myBetSettledTime"_qs));
        QCOMPARE(text(find(u"myBetCard_3"_qs), u"myBetStatus"_qs), u"Lost"_qs);
        save(u"my_bets"_qs);
    }

    // Answers can arrive in another order than their requests. The answer for ACTIVE comes after
    // the user has moved on to LOST and must be dropped, or the list would show bets that do not
    // match the selected filter.
    void aFilterChangedWhileAnswerIsHeldShowsTheNewSelection()
    {
        auto *page = openBets();
        QVERIFY(page);
        // Registered after the page has loaded, and with the query in the path, so only the
        // filtered request is held.
        m_server.on("GET", "/bets/my?status=ACTIVE&page=0&size=100",
                    bettingPagesCanned(bettingPagesPageOf({betWire(10, "ACTIVE")}), 200, true));
        m_server.onJson("GET", "/bets/my?status=LOST&page=0&size=100", bettingPagesPageOf({}));
        click(find<QPushButton>(u"myBetsFilter_ACTIVE"_qs));
        // The first request must have reached the server before the filter changes again;
        // otherwise there would be no late answer to test.
        QVERIFY(m_server.waitForHeldReplies(1));
        click(find<QPushButton>(u"myBetsFilter_LOST"_qs));
        QTRY_COMPARE(page->pageLoad().state(), LoadState::empty);
        m_server.releaseHeldReplies();
        // Time for the late answer to arrive and do its damage, if it can. The checks below must
        // still find the empty LOST list.
        QTest::qWait(50);
        QCOMPARE(page->pageLoad().state(), LoadState::empty);
        QVERIFY(!find(u"myBetCard_10"_qs));
        QVERIFY(find(u"myBetsEmptyPanel"_qs));
        // The stored selection, the checked button and the last query sent must all agree on LOST.
        QCOMPARE(page->selectedStatus(), std::optional<QString>(u"LOST"_qs));
        QVERIFY(find<QPushButton>(u"myBetsFilter_LOST"_qs)->isChecked());
        const auto queries = requestsTo(m_server, "/bets/my");
        QCOMPARE(queries.last().query, QByteArray("status=LOST&page=0&size=100"));
    }

    // Back goes to the market list even though the list is not on the stack: from bets and detail,
    // the stack becomes the market list alone.
    void theDetailsBackLeadsToTheMarkets()
    {
        QVERIFY(runTask(router().replaceAll({MyBetsRoute(), BettingMarketDetailRoute(7)})).ok());
        QVERIFY(m_auth.guardClock.passTheLoopWindow());
        QVERIFY(openDetail());
        click(find<QToolButton>(u"bettingMarketDetailBackToMarketsButton"_qs));
        QTRY_COMPARE(router().stackNames(), QStringList{BettingMarketsRoute::name.toString()});
    }

    // A market opened from the list (itself opened from the profile): each back returns to the page before.
    void eachBackReturnsWhereTheMarketWasOpenedFrom()
    {
        // The router view builds its pages from the registry, so the feature must be registered
        // before the view is shown.
        registerBetting(locator(), PageRegistry::instance());
        auto view = porlu::test::showRouterView({MyBetsRoute()}, QSize(900, 700));
        QVERIFY(view);
        // By the way the user goes: the market list pushed over the page before, then a market over the list.
        QVERIFY(m_auth.guardClock.passTheLoopWindow());
        // Started detached so that the test carries on while the pushed page is open.
        startDetached(pushBettingRoute(&router(), BettingMarketsRoute()), u"test.markets"_qs);
        BettingMarketsPage *markets = nullptr;
        // Waits for the list to finish loading before the next push, so that the market is opened
        // over a settled page.
        QTRY_VERIFY((markets = view->findChild<BettingMarketsPage *>()) && markets->isVisible() && !markets->loading);
        QVERIFY(m_auth.guardClock.passTheLoopWindow());
        startDetached(pushBettingRoute(&router(), BettingMarketDetailRoute(7)), u"test.market"_qs);
        QTRY_COMPARE(router().stackNames(),
                     (QStringList{MyBetsRoute::name.toString(), BettingMarketsRoute::name.toString(),
                                  BettingMarketDetailRoute::name.toString()}));
        QToolButton *back = nullptr;
        QTRY_VERIFY((back = view->findChild<QToolButton *>(u"bettingMarketDetailBackToMarketsButton"_qs))
                    && back->isVisible());
        QVERIFY(m_auth.guardClock.passTheLoopWindow());
        click(back);
        QTRY_COMPARE(router().stackNames(),
                     (QStringList{MyBetsRoute::name.toString(), BettingMarketsRoute::name.toString()}));
        // The pointer was taken before the market was opened: the same list page must come back
        // into view, so it has to survive underneath.
        QTRY_VERIFY(markets->isVisible());
        QVERIFY(m_auth.guardClock.passTheLoopWindow());
        QToolButton *marketsBack = nullptr;
        // The list's back button is looked up by its looks, a visible tool button with an icon. If
        // several match, the last one found is used.
        for (QToolButton *button : markets->findChildren<QToolButton *>())
            if (button->isVisible() && !button->icon().isNull())
                marketsBack = button;
        QVERIFY(marketsBack);
        click(marketsBack);
        QTRY_COMPARE(router().stackNames(), QStringList{MyBetsRoute::name.toString()});
    }

    // With nothing beneath the list, back cannot pop, so it leads to the user's home, which then
    // is the only page on the stack.
    void theListLeftAloneGoesHome()
    {
        registerBetting(locator(), PageRegistry::instance());
        auto view = porlu::test::showRouterView({BettingMarketsRoute()}, QSize(900, 700));
        QVERIFY(view);
        QVERIFY(m_auth.guardClock.passTheLoopWindow());
        BettingMarketsPage *markets = nullptr;
        QTRY_VERIFY((markets = view->findChild<BettingMarketsPage *>()) && !markets->loading);
        QToolButton *back = nullptr;
        for (QToolButton *button : markets->findChildren<QToolButton *>())
            if (button->isVisible() && !button->icon().isNull())
                back = button;
        QVERIFY(back);
        click(back);
        QTRY_COMPARE(router().stackNames(), QStringList{UserHomeRoute::name.toString()});
    }

    void marketRenders()
    {
        QVERIFY(openDetail());
        save(u"betting_market_detail"_qs);
        click(find<QPushButton>(u"bettingBetButton_0"_qs));
        auto *page = qobject_cast<BettingMarketDetailPage *>(m_page.get());
        QTRY_VERIFY(page->betDialog() && page->betDialog()->isVisible());
        // 0.5 lies below the market's minimum of 1, so confirming leaves the dialog open and the
        // picture shows it with its error.
        QTest::keyClicks(page->betDialog()->amountField()->lineEdit(), u"0.5"_qs);
        click(page->betDialog()->findChild<QPushButton *>(u"bettingConfirmBetButton"_qs));
        // The dialog is the active modal widget at this point, so save() grabs it and not the page
        // behind it.
        save(u"betting_bet_dialog"_qs);
        page->betDialog()->reject();
    }
};

QTEST_MAIN(BettingPagesTest)
#include "tst_betting_pages.moc"
