// The program as main() brings it up: its own start-up hooks and every real service against the fake
// server; the sign-in page as the first page, the background start after the first frame, then a
// password sign-in through that page to the buyer home with the real event stream connected. Up to the
// first frame only what the sign-in page uses is built; the other areas' services wait for their first use.
#include "porlu/config/app_settings.h"
#include "program_test_support.h"
#include "test_paths.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/error/unified_403_handler.h"
#include "core/router/router_view.h"
#include "core/services/call/call_manager.h"
#include "core/services/device_id_service.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_services.h"
#include "features/auth/presentation/login_page.h"
#include "features/call/services/call_media_startup.h"
#include "features/cart/domain/services/guest_cart_service.h"
#include "features/cart/domain/services/guest_cart_transfer.h"
#include "program/on_first_use.h"
#include "program/program_hooks.h"
#include "program/startup.h"

#include "localizations_scope.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <limits>

using namespace porlu::core;
using porlu::features::auth::LoginPage;
using porlu::features::call::RtcMediaModuleLoader;
using porlu::features::cart::GuestCartService;
using porlu::features::cart::GuestCartTransfer;
using porlu::test::child;
using porlu::test::currentPath;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// Whether the calls' media module, or GStreamer, is loaded in this process.
bool programStartupMediaMapped()
{
    QFile maps(u"/proc/self/maps"_qs);
    if (!maps.open(QIODevice::ReadOnly))
        return true;
    const QByteArray mapped = maps.readAll();
    return mapped.contains(RtcMediaModuleLoader::fileName().toUtf8()) || mapped.contains("libgstreamer-1.0");
}

} // namespace

class ProgramStartupTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;

    // The window carries the installed entry's name and icon: a taskbar shows the program's icon, and a
    // compositor matches the window to the entry that the package installs and the AppStream text launches.
    static void checkTheWindowNamesItsDesktopEntry(const QWidget &window)
    {
        const QString name = QGuiApplication::desktopFileName();
        QCOMPARE(name, u"porlu-market"_qs);
        const QIcon icon = window.windowIcon();
        QVERIFY(!icon.isNull());
        for (const int size : {16, 32, 48}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
            QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
        }
        const QDir packaging(porlu::test::folderFromEnvironment("PORLU_PACKAGING_DIR"));
        QFile entry(packaging.filePath(name + u".desktop"_qs));
        QVERIFY2(entry.open(QIODevice::ReadOnly), qPrintable(entry.fileName()));
        QVERIFY(entry.readAll().split('\n').contains("Icon=" + name.toUtf8()));
        QFile metainfo(packaging.filePath(u"com.porlumarket.PorluMarket.metainfo.xml"_qs));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        QVERIFY(
            metainfo.readAll().contains("<launchable type=\"desktop-id\">" + name.toUtf8() + ".desktop</launchable>"));
        QVERIFY(QFile::exists(packaging.filePath(u"icons/hicolor/scalable/apps/"_qs + name + u".svg"_qs)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        porlu::test::useProgramTestTimings();
        porlu::test::MessageCapture::install();
    }

    void cleanupTestCase()
    {
        porlu::test::MessageCapture::uninstall();
        ServiceLocator::instance().reset();
    }

    void aHolderBuildsItsServiceOnceOnFirstUse()
    {
        ServiceLocator locator;
        int builds = 0;
        locator.registerLazySingleton<QObject>([&builds] {
            ++builds;
            return std::make_unique<QObject>();
        });
        const OnFirstUse<QObject> window(locator), page(locator);
        QVERIFY(window.isAvailable());
        QVERIFY(!window.ifBuilt());
        QCOMPARE(builds, 0);
        QObject &built = page.get();
        QCOMPARE(builds, 1);
        QCOMPARE(window.ifBuilt(), &built);
        QCOMPARE(&window.get(), &built);
        QCOMPARE(builds, 1);
        QVERIFY(!OnFirstUse<QTimer>(locator).isAvailable());
        QVERIFY(!OnFirstUse<QTimer>(locator).ifBuilt());
    }

    void theFirstFrameBuildsOnlyWhatTheSignInPageUses()
    {
        m_server.onJson("GET", "/auth/login-methods", R"({"success":true,"data":[]})");
        ServiceLocator &locator = ServiceLocator::instance();
        locator.reset();
        AppStartup startup(locator, programStartupHooks());
        startup.setQuitWithoutWindow(false);
        // The background start, which opens the app-wide services on purpose, stays out of this test.
        startup.setBackgroundDelayMs(std::numeric_limits<int>::max());
        bool framed = false;
        bool mediaAtFirstFrame = true;
        bool mediaModuleAtFirstFrame = true;
        bool noticesAtFirstFrame = true;
        connect(&startup, &AppStartup::firstFrame, this, [&] {
            framed = true;
            noticesAtFirstFrame = startup.appWidget()->hasUpdateNotices();
            mediaAtFirstFrame = locator.isCreated<ICallMediaStartup>();
            mediaModuleAtFirstFrame = programStartupMediaMapped();
        });
        QVERIFY(runTask(startup.run([] { return porlu::test::memoryStores(); })).ok());
        QVERIFY(startup.appWidget());
        QTRY_VERIFY(framed);
        QVERIFY(qobject_cast<LoginPage *>(startup.appWidget()->routerView()->currentPage()));
        // The update notices are no part of the sign-in page: they are built after its frame.
        QVERIFY(!noticesAtFirstFrame);
        QTRY_VERIFY(startup.appWidget()->hasUpdateNotices());
        checkTheWindowNamesItsDesktopEntry(*startup.appWidget());
        QVERIFY(locator.isCreated<IAuthService>());
        QVERIFY(!locator.isCreated<SseService>());
        QVERIFY(!locator.isCreated<DeviceIdService>());
        QVERIFY(!locator.isCreated<GuestCartService>());
        QVERIFY(!locator.isCreated<GuestCartTransfer>());
        // The calls' media engine starts once the frame is on screen: its module, and GStreamer with it, is
        // loaded then, not by the program's start.
        QVERIFY(!mediaAtFirstFrame);
        QVERIFY(!mediaModuleAtFirstFrame);
        QTRY_VERIFY(locator.isCreated<ICallMediaStartup>());
        QTRY_VERIFY(locator.isCreated<RtcMediaModuleLoader>());
        const RtcMediaModuleLoader &mediaModule = locator.get<RtcMediaModuleLoader>();
        // Mapped on a worker thread first: on a busy machine that takes a while.
        QTRY_VERIFY_WITH_TIMEOUT(mediaModule.wasTried(), 30000);
        QVERIFY2(mediaModule.isLoaded(), qPrintable(mediaModule.failure()));
        QVERIFY(programStartupMediaMapped());

        // Following the window's life does not build the stream it would pause or close.
        AppWidget &window = *startup.appWidget();
        window.handleLifecycleState(AppLifecycleState::hidden);
        window.handleLifecycleState(AppLifecycleState::paused);
        QVERIFY(!window.lifecycleHooks().isStreamConnected());
        window.handleLifecycleState(AppLifecycleState::detached);
        QVERIFY(!locator.isCreated<SseService>());

        // The sign-in page's move of the guest cart builds the cart's services on its first run, once.
        IGuestCartTransfer &transfer = locator.get<IGuestCartTransfer>();
        QVERIFY(!locator.isCreated<GuestCartTransfer>());
        QCOMPARE(*runTask(transfer.moveToAccountCart()).value, 0);
        QVERIFY(locator.isCreated<GuestCartTransfer>());
        QVERIFY(locator.isCreated<GuestCartService>());
        GuestCartTransfer *built = &locator.get<GuestCartTransfer>();
        QCOMPARE(*runTask(transfer.moveToAccountCart()).value, 0);
        QCOMPARE(&locator.get<GuestCartTransfer>(), built);
        delete startup.appWidget();
        locator.reset();
    }

    void signInThroughTheProgram()
    {
        const QString token = porlu::test::makeJwt(42);
        m_server.onJson("GET", "/auth/login-methods", R"({"success":true,"data":[]})");
        m_server.onJson("POST", "/auth/login", porlu::test::loginResultJson(42, token, u"USER"_qs));
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(42, u"USER"_qs));
        m_server.onJson("POST", "/auth/logout", "{}");
        m_server.onJson("GET", "/notifications/list", R"({"content":[],"totalElements":0})");
        // Signed out, the first page is the sign-in page; the background start follows the first frame.
        porlu::test::RunningProgram program;
        QVERIFY(program.start());
        QTRY_VERIFY(qobject_cast<LoginPage *>(program.currentPage()));
        QCOMPARE(currentPath(), u"/login"_qs);

        const QString device = *runTask(ServiceLocator::instance().get<DeviceIdService>().getDeviceId()).value;
        porlu::test::CannedReply stream;
        stream.holdOpen = true;
        stream.contentType = "text/event-stream";
        const QByteArray streamPath = "/sse/connect/user_42_" + device.toUtf8();
        m_server.on("GET", streamPath, stream);

        ServiceLocator::instance().get<SseInitializationCoordinator>().setWaits(30, 30);
        QVERIFY(porlu::test::signInThroughLoginPage(program.currentPage(), u"alice"_qs, u"s3cret"_qs));

        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 5000);
        QVERIFY(m_server.waitForStream(5000));
        const auto streams = requestsTo(m_server, streamPath);
        QVERIFY(!streams.isEmpty());
        QCOMPARE(streams.first().header("Authorization"), ("Bearer " + token).toUtf8());
        for (const QString &message : std::as_const(porlu::test::MessageCapture::messages()))
            QVERIFY2(!message.contains(u"Uncaught error"_qs), qPrintable(message));

        // The stream's set-up after sign-in runs to its end before the sign-out.
        QTRY_VERIFY_WITH_TIMEOUT(ServiceLocator::instance().get<SseService>().isConnected(), 5000);
        // Signed out, the stream is closed and the sign-in page is back.
        const int openStream = m_server.openStreams().value(0);
        QVERIFY(runTask(Unified403Handler::handle403Error(nullptr, false)).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 5000);
        QVERIFY(m_server.waitForStreamClosed(openStream, 5000));
        QCOMPARE(requestsTo(m_server, "/auth/logout").size(), 1);
        QTRY_VERIFY(qobject_cast<LoginPage *>(program.currentPage()));
        program.stop();
    }
};

QTEST_MAIN(ProgramStartupTest)
#include "tst_program_startup.moc"
