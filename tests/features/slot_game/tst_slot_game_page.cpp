// The slot game's page behind its route, offscreen against the fake marketplace server: the notice on the
// dark background, the token check, the forced profile read and the odds-table request without a bearer
// header, the back area, an empty odds answer, failures that never reach the user, and a render.
#include "auth_test_support.h"
#include "router_view_test_support.h"

#include "features/slot_game/data/slot_service.h"
#include "features/slot_game/presentation/pages/slot_game_page.h"
#include "features/slot_game/slot_game_feature.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"

#include "porlu/api/json.h"
#include "porlu/config/app_settings.h"

#include "test_paths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::slot_game;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// totalRtpPct is a JSON string while multiplier is a number, and the first test compares them with
// Json("96.50") and Json(50). The quotes are therefore part of what is checked.
const QByteArray kOdds =
    R"({"totalCombinations":1000,"totalRtpPct":"96.50",)"
    R"("entries":[{"symbolId":1,"combo":"apple apple apple","multiplier":50,"probability":0.001}]})";

} // namespace

class SlotGamePageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_auth;
    std::unique_ptr<RouterView> m_view;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    AppRouter &router() { return locator().get<AppRouter>(); }

    // Shows the routes in `below` and then pushes `path` on top. An empty path pushes nothing, for
    // the case where the game page is itself in `below`. Null means that the view, the guard clock
    // or the page did not get ready, so callers check it first.
    SlotGamePage *openByPath(const QList<PageRouteInfo> &below, const QString &path)
    {
        m_view = porlu::test::showRouterView(below, QSize(900, 700));
        if (!m_view || !m_auth.guardClock.passTheLoopWindow())
            return nullptr;
        // The push is started without waiting for its task; the polling below watches for the page
        // it brings up.
        if (!path.isEmpty())
            startDetached(pushSlotPath(path), u"SlotGamePageTest.push"_qs);
        SlotGamePage *page = nullptr;
        // The lambda assigns `page` on each poll, so the pointer returned is the one from the last
        // look. Visibility is part of the condition because findChild() also finds a page that is
        // still hidden.
        if (!porlu::test::waitFor([&] { return (page = m_view->findChild<SlotGamePage *>()) && page->isVisible(); }))
            return nullptr;
        return page;
    }
    // The path is taken by value so that the coroutine keeps its own copy. It runs detached, and a
    // reference could outlive the caller's string.
    QCoro::Task<> pushSlotPath(QString path) { co_await router().pushPath(path); }
    // Waits for both preparations to end, whether they succeed or fail. A failed profile read also
    // sets a balance, 0.0, and a failed odds request ends the loading without a table.
    static bool settled(SlotGamePage *page)
    {
        return porlu::test::waitFor([page] { return page->balance().has_value() && !page->isOddsTableLoading(); });
    }

private Q_SLOTS:
    // The server listens before its base URL is read into the settings. The locale is fixed
    // because the notice is compared with its English text.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        qApp->setPalette(AppTheme::lightTheme().palette());
    }

    // Tests replace the standard answers, so each one starts by registering them again. The token,
    // the stored user and the /auth/me answer share the id 7. The requests are cleared last, so
    // the set-up's own traffic does not enter the counts.
    void init()
    {
        m_server.clearReplies();
        m_server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","role":"USER","balance":42.5})");
        m_server.onJson("GET", "/slot/rtp", kOdds);
        QHash<QString, QString> secrets{{u"auth_token"_qs, porlu::test::makeJwt(7)}};
        QVERIFY(m_auth.setUp(m_server, secrets));
        QVERIFY(runTask(locator().get<UserPreferences>().setUserId(7)).ok());
        registerSlotGame(locator(), PageRegistry::instance());
        m_server.clearRequests();
    }

    // The order matters: held replies are let go first, then the view is destroyed while the
    // router it shows is still set up, and the harness comes down last.
    void cleanup()
    {
        m_server.releaseHeldReplies();
        m_view.reset();
        m_auth.tearDown();
    }

    void theRouteShowsTheNoticeAndPreparesTheGame()
    {
        // A cached profile is there, and the page still asks the server.
        QVERIFY(runTask(locator().get<IAuthService>().getProfile()).ok());
        // The profile read above went to /auth/me too. Without this line the count of 1 further
        // down would include it.
        m_server.clearRequests();
        SlotGamePage *page = openByPath({UserHomeRoute()}, u"/games/lantern_reel"_qs);
        QVERIFY(page);
        QCOMPARE(page->gameId(), u"lantern_reel"_qs);
        QCOMPARE(page->notice()->text(), u"Slot games are currently supported in the web app."_qs);
        QCOMPARE(page->notice()->palette().color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(page->palette().color(QPalette::Window), QColor::fromRgba(SlotGamePage::kBackground));
        QVERIFY(settled(page));
        QCOMPARE(static_cast<int>(requestsTo(m_server, "/auth/me").size()), 1);
        const auto odds = requestsTo(m_server, "/slot/rtp");
        QCOMPARE(odds.size(), 1);
        QCOMPARE(odds.first().query, QByteArray("gameId=lantern_reel"));
        QVERIFY(!odds.first().hasHeader("Authorization"));
        // The profile request carries the header, so a token was at hand. Its absence from the
        // odds request is thus a property of that request and not of a signed-out session.
        QVERIFY(requestsTo(m_server, "/auth/me").first().hasHeader("Authorization"));
        QVERIFY(page->hasToken());
        QCOMPARE(page->balance(), std::optional<double>(42.5));
        QVERIFY(page->oddsTable());
        QVERIFY((*page->oddsTable())["totalRtpPct"] == Json("96.50"));
        QVERIFY((*page->oddsTable())["entries"][0]["multiplier"] == Json(50));
        // Nothing prepared is shown.
        QCOMPARE(page->findChildren<QLabel *>().size(), 1);

        // Laying out one widget can post a new layout request for its parent. Several rounds let
        // such requests settle before the view is grabbed.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        QVERIFY(m_view->grab().toImage().save(porlu::test::outputPath(u"renders/slot_game_notice.png"_qs)));
    }

    void theBackArea_data()
    {
        QTest::addColumn<bool>("alone");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("above home") << false << QStringList{UserHomeRoute::name.toString()};
        QTest::newRow("alone") << true << QStringList{UserHomeRoute::name.toString()};
    }

    // The pushed page sits on a stack of 2 and a click returns to home beneath it. The lone page
    // has a stack of 1 with nothing beneath, yet the click must end at home as well, which the
    // path check confirms.
    void theBackArea()
    {
        QFETCH(bool, alone);
        QFETCH(QStringList, after);
        SlotGamePage *page = nullptr;
        if (alone) {
            page = openByPath({SlotGameRoute(u"lantern_reel"_qs)}, QString());
        } else {
            page = openByPath({UserHomeRoute()}, u"/games/lantern_reel"_qs);
        }
        QVERIFY(page);
        QVERIFY(settled(page));
        QCOMPARE(router().stack().size(), alone ? 1 : 2);
        QWidget *area = page->backArea();
        QCOMPARE(area->size(), QSize(75, 108));
        // QRect::bottom() is top + height - 1, hence the -1. On a page 700 high, the area of 108
        // starts at y = 592 and its bottom is 699.
        QCOMPARE(area->geometry().bottomLeft(), QPoint(0, page->height() - 1));
        QVERIFY(m_auth.guardClock.passTheLoopWindow());
        // The point is in the area's own coordinates, so (10, 100) lies near its lower left
        // corner, within 75 by 108.
        QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(10, 100));
        QTRY_COMPARE(router().stackNames(), after);
        if (alone)
            QCOMPARE(router().stack().first().data.path, u"/home"_qs);
    }

    // The service turns an answer without body or content type into a success with empty data. The
    // page then holds a table that exists but has no entries, unlike the failure case, where there
    // is no table.
    void anEmptyOddsAnswerIsAnEmptyTable()
    {
        CannedReply empty;
        empty.body = {};
        empty.contentType = {};
        m_server.on("GET", "/slot/rtp", empty);
        SlotService service;
        const auto answer = runTask(service.getRtpTable(u"lantern_reel"_qs));
        QVERIFY(answer.ok());
        QVERIFY(*answer.value == Json::parse(R"({"success":true,"data":{}})"));
        SlotGamePage *page = openByPath({UserHomeRoute()}, u"/games/lantern_reel"_qs);
        QVERIFY(page);
        QVERIFY(settled(page));
        QVERIFY(page->oddsTable());
        QVERIFY(page->oddsTable()->empty());
    }

    void failuresNeverReachTheUser()
    {
        m_server.onJson("GET", "/slot/rtp", R"({"message":"no such game"})", 404);
        m_server.onJson("GET", "/auth/me", R"({"message":"busy"})", 503);
        // Both replies are replaced before the page opens, so its first requests already fail. The
        // page still has to appear, keep the game id from the path and show the usual notice.
        SlotGamePage *page = openByPath({UserHomeRoute()}, u"/games/unknown_game"_qs);
        QVERIFY(page);
        QVERIFY(settled(page));
        QCOMPARE(page->gameId(), u"unknown_game"_qs);
        QCOMPARE(requestsTo(m_server, "/slot/rtp").first().query, QByteArray("gameId=unknown_game"));
        QCOMPARE(page->balance(), std::optional<double>(0.0));
        QVERIFY(!page->oddsTable());
        QCOMPARE(page->notice()->text(), u"Slot games are currently supported in the web app."_qs);
    }
};

QTEST_MAIN(SlotGamePageTest)
#include "tst_slot_game_page.moc"
