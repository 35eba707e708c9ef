// The profile pages that load from the server own their loads: a load overtaken by a newer one never shows its
// answer, and a page closed while its reply is held neither crashes nor writes anything once the reply comes.
#include "profile_routes_fixture.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_service.h"
#include "core/auth/oauth2_service.h"
#include "core/auth/unified_auth_manager.h"
#include "core/services/url_launcher.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/refresh_indicator.h"
#include "features/profile/presentation/pages/account_bindings_page.h"
#include "features/profile/presentation/pages/app_download_page.h"
#include "features/profile/presentation/pages/edit_profile_page.h"
#include "features/profile/presentation/pages/security_settings_page.h"

#include "porlu/api/api/tovin_deployment_api.h"
#include "porlu/api/api_client.h"
#include "porlu/config/app_settings.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

#include <optional>

using namespace porlu::core;
using namespace porlu::features::profile;
using porlu::test::CannedReply;
using porlu::test::runTask;
using porlu::test::toastText;

namespace {

// A held reply stays open on the server until releaseHeldReplies(), which lets a test choose the
// moment the older answer arrives. Status 200 and an immediate answer are the defaults.
CannedReply profilePageLoadsJsonReply(QByteArray body, int status = 200, bool held = false)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.held = held;
    return reply;
}

// The email is the one value that differs between two answers, and telegramSubtitle() reads it
// back from the page. It goes into the JSON unescaped, so it must hold no quote or backslash.
QByteArray telegramBinding(const QByteArray &email)
{
    return "{\"oauthBindings\":[{\"provider\":\"TELEGRAM_BOT\",\"email\":\"" + email + "\"}]}";
}

// A list of one entry in which just the version varies, since shownAnswer() tells two answers
// apart by the version of the first entry. The version is not escaped either.
QByteArray versionList(const QByteArray &version)
{
    return "[{\"id\":1,\"version\":\"" + version
           + "\",\"platform\":\"windows\",\"fileName\":\"porlu.zip\",\"objectName\":\"apps/porlu.zip\","
             "\"downloadUrl\":\"https://downloads.example.test/porlu.zip\",\"fileSize\":1024,"
             "\"createdAt\":\"2026-01-01T00:00:00Z\"}]";
}

// Every request of the REST client has been answered and its reply consumed.
bool networkIdle()
{
    // A reply is a child of the manager that made it and stays in this list until it is deleted,
    // so a reply that has arrived but has not been disposed of still counts as traffic.
    return porlu::api::ApiClient::defaultApiClient().networkAccessManager()->findChildren<QNetworkReply *>().isEmpty();
}

QString telegramSubtitle(QWidget *page)
{
    QWidget *item = page->findChild<QWidget *>(u"telegramBindingItem"_qs);
    QLabel *subtitle = item ? item->findChild<QLabel *>(u"providerSubtitle"_qs) : nullptr;
    return subtitle ? subtitle->text() : QString();
}

// What a page shows of the answer it loaded; empty while it shows none.
QString shownAnswer(const QString &kind, QWidget *page)
{
    // The kind must be the one the page was built with in build(), because the casts below are
    // unchecked. While the page is loading its subtitle is ignored, so a text left from before the
    // load is not taken for the answer.
    if (kind == u"bindings"_qs) {
        auto *bindings = static_cast<AccountBindingsPage *>(page);
        return bindings->isLoading() ? QString() : telegramSubtitle(page);
    }
    auto *download = static_cast<AppDownloadPage *>(page);
    // The empty check has to come before first() below, which needs at least one entry.
    if (download->isLoadingVersions() || download->appVersions().isEmpty())
        return QString();
    return download->appVersions().first().version;
}

} // namespace

class ProfilePageLoadsTest
    : public QObject
    , protected porlu::test::ProfileRoutesFixture
{
    Q_OBJECT

    ManualKitClock m_clock;
    // Errors that reached the uncaught-error handler set in init(). The tests expect 0, so a load
    // that fails after its page is gone shows up here even when nothing is visible.
    int m_reported = 0;

    // The kinds "editProfile" and "security" both fall through to "/auth/me", the route their
    // pages are expected to load from.
    QByteArray pathOf(const QString &kind) const
    {
        if (kind == u"bindings"_qs)
            return "/auth/bindings";
        if (kind == u"download"_qs)
            return "/tovin/deployment/apps";
        return "/auth/me";
    }
    QByteArray methodOf(const QString &kind) const { return kind == u"download"_qs ? "POST" : "GET"; }

    // The page's route answers `first` and then `later`; the other routes answer at once.
    void cannedReplies(const QString &kind, CannedReply first, CannedReply later)
    {
        // The replies left by init() go first, then the quick defaults are set, and the page's own
        // route comes last, so that `first` takes the place of the default for that route and
        // `later` queues up behind it.
        m_server.clearReplies();
        m_server.onJson("GET", "/auth/me", "{\"id\":42,\"username\":\"alice\",\"role\":\"USER\"}");
        m_server.onJson("GET", "/auth/bindings", "{}");
        m_server.onJson("POST", "/tovin/deployment/apps", "[]");
        m_server.on(methodOf(kind), pathOf(kind), std::move(first));
        m_server.enqueue(methodOf(kind), pathOf(kind), std::move(later));
    }

    // The pages get m_view as their parent, which is why closedWhileLoading() can look for
    // leftovers in the view after the page itself is deleted. The bindings page comes from the
    // fixture and returns before the resizing and showing below.
    QWidget *build(const QString &kind)
    {
        if (kind == u"bindings"_qs)
            return bindingsPage(&m_clock);
        QWidget *page = nullptr;
        if (kind == u"download"_qs) {
            page = new AppDownloadPage(
                AppDownloadServices{
                    .router = router(),
                    .deployment = locator().get<porlu::api::TovinDeploymentApi>(),
                    .urlLauncher = locator().get<IUrlLauncher>(),
                    .userAgent = {},
                },
                m_view.get());
        } else if (kind == u"editProfile"_qs) {
            page = new EditProfilePage(locator().get<AuthService>(), router(), m_view.get());
        } else {
            page = new SecuritySettingsPage(locator().get<AuthService>(), router(), m_view.get());
        }
        page->resize(600, 1000);
        page->show();
        return page;
    }

    // The same request as the page's, through the same layers: once it is answered, whatever the older reply
    // set going has run too.
    bool sentinelPasses(const QString &kind)
    {
        // The test asks for finished rather than ok(): the sentinel has to come to its end,
        // whatever its answer says.
        if (kind == u"bindings"_qs)
            return runTask(locator().get<AuthService>().getLoginBindings()).finished;
        if (kind == u"download"_qs)
            return runTask(locator().get<porlu::api::TovinDeploymentApi>().getApps(std::nullopt, std::nullopt))
                .finished;
        return runTask(locator().get<AuthService>().getProfile(true)).finished;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The server listens before its base URL is read, so the address handed to the client
        // belongs to a running server.
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // The count starts at 0 for each test or data row, as init() runs before each of them. The
        // handler captures this object, so cleanup() has to take it off again.
        m_reported = 0;
        setUncaughtErrorHandler([this](std::exception_ptr, const QString &) { ++m_reported; });
        // The three routes have answers before start(), because the sign-in may already ask for
        // them.
        m_server.onJson("GET", "/auth/me", "{\"id\":42,\"username\":\"alice\",\"role\":\"USER\"}");
        m_server.onJson("GET", "/auth/bindings", "{}");
        m_server.onJson("POST", "/tovin/deployment/apps", "[]");
        QVERIFY(start());
        // Whatever the sign-in set going has been answered before the page's replies are canned.
        QTRY_VERIFY(networkIdle());
    }

    void cleanup()
    {
        // Held replies are let go first so that no request is still waiting when the view and the
        // services go down. The error handler is removed last and so still covers the teardown.
        m_server.releaseHeldReplies();
        m_view.reset();
        m_harness.tearDown(200);
        m_server.clearReplies();
        setUncaughtErrorHandler({});
    }

    // The rows cover the two page types shownAnswer() can read. A further kind needs a branch
    // there and one where the test starts its reload.
    void overtakenLoadIsDropped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("olderAnswer");
        QTest::addColumn<QByteArray>("newerAnswer");
        QTest::addColumn<QString>("newerShown");
        QTest::newRow("account bindings")
            << u"bindings"_qs << telegramBinding("old@ex.com") << telegramBinding("new@ex.com") << u"new@ex.com"_qs;
        QTest::newRow("app download") << u"download"_qs << versionList("1.0.0") << versionList("2.0.0") << u"2.0.0"_qs;
    }
    void overtakenLoadIsDropped()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, olderAnswer);
        QFETCH(QByteArray, newerAnswer);
        QFETCH(QString, newerShown);
        // The older answer is held and the newer one is sent at once, so the two arrive in the
        // reverse of the order they were asked for.
        cannedReplies(kind, profilePageLoadsJsonReply(olderAnswer, 200, true), profilePageLoadsJsonReply(newerAnswer));
        QPointer<QWidget> page = build(kind);
        // The page's own load must have reached the server before the reload starts. Otherwise the
        // reload could be the request that takes the held reply and the roles would be swapped.
        QVERIFY(m_server.waitForHeldReplies(1));
        if (kind == u"bindings"_qs)
            startDetached(static_cast<AccountBindingsPage *>(page.data())->loadBindings(), u"test reload"_qs);
        else
            startDetached(static_cast<AppDownloadPage *>(page.data())->loadAppVersions(), u"test reload"_qs);
        QTRY_COMPARE(shownAnswer(kind, page), newerShown);

        // The older answer arrives here, after the newer one is on show. An idle network says its
        // reply was consumed, and the sentinel says the code waiting on it has run, so a late
        // overwrite would be visible in the comparison below.
        m_server.releaseHeldReplies();
        QTRY_VERIFY(networkIdle());
        QVERIFY(sentinelPasses(kind));
        QVERIFY(page);
        QCOMPARE(shownAnswer(kind, page), newerShown);
        // One request from building the page, one from the reload and one from the sentinel make
        // 3. A fourth would mean that the overtaken load had asked again.
        QCOMPARE(int(requestsTo(m_server, pathOf(kind)).size()), 3);
        QCOMPARE(m_reported, 0);
    }

    // A pull-to-refresh whose load a newer load overtakes still ends: the list can be pulled again.
    void overtakenRefreshEnds()
    {
        // The three loads get their answers in this order: 1.0.0 at once for the page, 2.0.0 held
        // for the pull, and 3.0.0 at once for the reload that overtakes it.
        cannedReplies(u"download"_qs, profilePageLoadsJsonReply(versionList("1.0.0")),
                      profilePageLoadsJsonReply(versionList("2.0.0"), 200, true));
        m_server.enqueue("POST", "/tovin/deployment/apps", profilePageLoadsJsonReply(versionList("3.0.0")));
        auto *page = static_cast<AppDownloadPage *>(build(u"download"_qs));
        QTRY_COMPARE(shownAnswer(u"download"_qs, page), u"1.0.0"_qs);
        auto *indicator = page->findChild<RefreshIndicator *>();
        QVERIFY(indicator);
        indicator->refresh();
        QVERIFY(m_server.waitForHeldReplies(1));
        // The indicator has to be busy here, or its coming to rest further down would prove
        // nothing.
        QVERIFY(indicator->isRefreshing());
        startDetached(page->loadAppVersions(), u"test reload"_qs);
        QTRY_COMPARE(shownAnswer(u"download"_qs, page), u"3.0.0"_qs);

        m_server.releaseHeldReplies();
        // The pull ends once its held reply is released, although its 2.0.0 is dropped and the
        // list stays at 3.0.0.
        QTRY_VERIFY(!indicator->isRefreshing());
        QCOMPARE(shownAnswer(u"download"_qs, page), u"3.0.0"_qs);
        QCOMPARE(m_reported, 0);
    }

    // The held reply is a failure: a page still there would show it or raise a toast.
    void closedWhileLoading_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("account bindings") << u"bindings"_qs;
        QTest::newRow("app download") << u"download"_qs;
        QTest::newRow("edit profile") << u"editProfile"_qs;
        QTest::newRow("security settings") << u"security"_qs;
    }
    void closedWhileLoading()
    {
        QFETCH(QString, kind);
        const QByteArray failure = R"({"code":"ERR","message":"down","details":"Storage offline"})";
        // The second reply goes to the sentinel and has the shape its route is read as: a list for
        // the versions, an object for the others.
        cannedReplies(kind, profilePageLoadsJsonReply(failure, 500, true),
                      profilePageLoadsJsonReply(kind == u"download"_qs ? "[]" : "{}"));
        // The sign-in may have asked for the same route already, so the page's request is proved
        // by a rise over this count and not by a fixed number.
        const int before = int(requestsTo(m_server, pathOf(kind)).size());
        QPointer<QWidget> page = build(kind);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(int(requestsTo(m_server, pathOf(kind)).size()) > before);
        // A direct delete, not deleteLater(): the page is gone before the failure is released, and
        // the cleared QPointer confirms it.
        delete page;
        QVERIFY(!page);

        m_server.releaseHeldReplies();
        QTRY_VERIFY(networkIdle());
        QVERIFY(sentinelPasses(kind));
        // The search starts from the view because the page no longer exists. A toast or an error
        // widget put there by the late failure would be found.
        QVERIFY(toastText(m_view.get()).isEmpty());
        QVERIFY(m_view->findChildren<QWidget *>(u"accountBindingsError"_qs).isEmpty());
        QVERIFY(m_view->findChildren<QWidget *>(u"windowsZipFailed"_qs).isEmpty());
        QCOMPARE(m_reported, 0);
    }
};

// Supplies main() with the application object that the widgets need. The moc include has to follow
// the class, since its Q_OBJECT is declared in a source file.
QTEST_MAIN(ProfilePageLoadsTest)
#include "tst_profile_page_loads.moc"
