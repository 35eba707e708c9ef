#include "program/startup.h"

#include "core/app/app_foreground_notifier.h"
#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/di/service_locator.h"
#include "core/error/unified_403_handler.h"
#include "core/providers/avatar_provider.h"
#include "core/providers/language_provider.h"
#include "core/router/app_router.h"
#include "core/services/deep_link_channel.h"
#include "core/services/image_cache/product_image_cache_service.h"
#include "core/services/key_value_store.h"
#include "core/services/runtime/global_service_manager.h"
#include "core/services/sse/sse_service.h"
#include "core/services/version_check_service.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/modal_backdrop.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/wheel_focus_guard.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "program/app_widget.h"
#include "program/desktop_identity.h"
#include "program/locator_setup.h"
#include "program/on_first_use.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QEvent>
#include <QImageReader>
#include <QTimer>

namespace porlu::core {

namespace {

Logger &mainLog()
{
    static Logger &logger = LoggerConfig::getLogger(u"main"_qs);
    return logger;
}

QCoro::Task<> openInitialRoute(AppRouter &router)
{
    co_await router.start();
}

// The window pauses, resumes and closes the event stream only once something has opened it (the sign-in
// or the background start): until then there is nothing to follow, and the stream is not built for it.
void followEventStreamOnceBuilt(AppWidget &window, ServiceLocator &locator)
{
    const OnFirstUse<SseService> stream(locator);
    if (!stream.isAvailable())
        return;
    AppLifecycleHooks hooks = window.lifecycleHooks();
    hooks.isStreamConnected = [stream] {
        const SseService *built = stream.ifBuilt();
        return built && built->isConnected();
    };
    hooks.pauseStream = [stream] {
        if (SseService *built = stream.ifBuilt())
            startDetached(built->pauseConnection(), QStringLiteral("pause the event stream"));
    };
    hooks.resumeStream = [stream] {
        if (SseService *built = stream.ifBuilt())
            startDetached(built->resumeConnection(), QStringLiteral("resume the event stream"));
    };
    hooks.disconnectStream = [stream] {
        if (SseService *built = stream.ifBuilt())
            startDetached(built->disconnect(), QStringLiteral("disconnect the event stream"));
    };
    window.setLifecycleHooks(std::move(hooks));
}

} // namespace

AppWidgetServices appWidgetServices(ServiceLocator &locator)
{
    // In the order the window used to look them up, so they are built in the same order.
    UserPreferences &preferences = locator.get<UserPreferences>();
    LanguageProvider *language = locator.tryGet<LanguageProvider>();
    AppWidgetServices services{preferences, locator.get<AppRouter>()};
    services.language = language;
    services.preferenceStore = locator.tryGet<IKeyValueStore>();
    services.globalServices = locator.tryGet<GlobalServiceManager>();
    services.foreground = locator.tryGet<AppForegroundNotifier>();
    services.registerNavigatorKey = [&locator] {
        if (locator.isRegistered<RootNavigatorKey>())
            return false;
        locator.registerLazySingleton<RootNavigatorKey>([] {
            auto key = std::make_unique<RootNavigatorKey>();
            key->key = AppRouter::globalNavigatorKey();
            return key;
        });
        locator.get<RootNavigatorKey>();
        return true;
    };
    return services;
}

AppStartup::AppStartup(ServiceLocator &locator, StartupHooks hooks, QObject *parent)
    : QObject(parent)
    , m_locator(locator)
    , m_hooks(std::move(hooks))
{}

AppStartup::~AppStartup()
{
    delete m_appWidget;
}

void AppStartup::installUncaughtErrorHandler()
{
    QPointer<AppStartup> self(this);
    setUncaughtErrorHandler([self](std::exception_ptr error, const QString &) {
        if (self)
            startDetached(self->handleUncaught(error), u"uncaught error handler"_qs);
    });
}

QCoro::Task<> AppStartup::handleUncaught(std::exception_ptr error)
{
    mainLog().severe(u"Uncaught error: "_qs + describeFailureForLog(error), describeFailureForLog(error));
    if (m_hooks.handleZoneError) {
        const auto handled = co_await attempt(m_hooks.handleZoneError(error));
        if (!handled)
            mainLog().warning(u"Zone error handling failed: "_qs + handled.describeForLog());
    }
    if (Unified403Handler::is403Error(error))
        startDetached(Unified403Handler::handle403Error(nullptr, false), u"authorization failure"_qs);
}

QCoro::Task<> AppStartup::run(std::function<LocatorStores()> stores)
{
    LoggerConfig::configure();
    mainLog().info(u"Application starting..."_qs);
    const auto started = co_await attempt(bringUp(std::move(stores)));
    if (!started) {
        mainLog().severe(u"Application startup failed: "_qs + started.describeForLog(), started.describeForLog());
        // Without the root view nothing could ever close the process: end it once the error is reported.
        if (!m_appWidget && m_quitWithoutWindow)
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        started.rethrowIfFailed();
    }
}

QCoro::Task<> AppStartup::bringUp(std::function<LocatorStores()> stores)
{
    // The decoded-image cache of the whole process: 160 images, 80 MiB.
    ProductImageCacheService::configureMemoryCache();
    co_await setupLocator(m_locator, stores());
    co_await AppVersionService::instance().initialize();
    // Errors the services show become the kit's toasts.
    static AppToastErrorPresenter presenter;
    ErrorDisplayHelper::setPresenter(&presenter);
    // A paste key on a single-line field while the clipboard holds no text leaves its selection.
    installPasteGuard();
    if (m_hooks.registerPages)
        m_hooks.registerPages(m_locator);
    // Before any page exists, so every combo box, spin box and slider of the program follows it.
    WheelFocusGuard::install();
    ModalBackdrop::install();
    applyDesktopIdentity();
    m_appWidget = new AppWidget(appWidgetServices(m_locator));
    followEventStreamOnceBuilt(*m_appWidget, m_locator);
    if (m_hooks.onWindow)
        m_hooks.onWindow(*m_appWidget);
    // The initial route goes in before the window shows, so the first frame is its page whenever the
    // guards decide at once; a guard waiting on the server (a token renewal) must not keep the window
    // hidden meanwhile.
    startDetached(openInitialRoute(m_locator.get<AppRouter>()), u"initial route"_qs);
    if (m_appWidget) {
        // A page that paints its whole area leaves the root view itself nothing to paint, so the
        // first frame is the first paint of any widget in the window.
        qApp->installEventFilter(this);
        m_appWidget->show();
    }
}

bool AppStartup::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_firstFrameSeen && event->type() == QEvent::Paint && m_appWidget && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_appWidget) {
        m_firstFrameSeen = true;
        qApp->removeEventFilter(this);
        // After the frame is on screen, not inside its painting.
        QTimer::singleShot(0, this, [this] {
            Q_EMIT firstFrame();
            // Decoding the icon's pictures loads the image-format plugins: after the frame and what waits for it.
            applyWindowIcon();
            if (m_hooks.afterFirstFrame)
                QTimer::singleShot(0, this, [this] { m_hooks.afterFirstFrame(); });
            QTimer::singleShot(m_backgroundDelayMs, this,
                               [this] { startDetached(backgroundStart(), u"background start"_qs); });
        });
    }
    return QObject::eventFilter(watched, event);
}

QCoro::Task<> AppStartup::backgroundStart()
{
    if (m_backgroundStarted)
        co_return;
    m_backgroundStarted = true;
    QPointer<AppStartup> self(this);

    if (const auto opened = attemptNow([this] { openDeepLinkChannel(); }); !opened)
        mainLog().warning(u"Failed to initialize deep link service: "_qs + opened.describeForLog());

    const auto initialized = co_await attempt(startBackgroundServices());
    if (!initialized)
        mainLog().severe(u"Failed to initialize background services: "_qs + initialized.describeForLog());
    if (self)
        Q_EMIT backgroundFinished();
}

void AppStartup::openDeepLinkChannel()
{
    auto channel = std::make_unique<DeepLinkChannel>();
    if (!channel->listen())
        throw std::runtime_error("another instance holds the deep-link channel");
    if (m_hooks.onDeepLinkChannel)
        m_hooks.onDeepLinkChannel(*channel);
    m_deepLinks = std::move(channel);
    mainLog().info(u"Deep link service initialized"_qs);
}

// The error interceptor, the OAuth2 callback of the start-up arguments and the app-wide services, in this
// order; a failed callback check does not stop the services.
QCoro::Task<> AppStartup::startBackgroundServices()
{
    QPointer<AppStartup> self(this);
    if (m_hooks.initializeErrorInterceptor)
        co_await m_hooks.initializeErrorInterceptor();
    mainLog().info(u"Global error interceptor initialized"_qs);
    if (!self)
        co_return;

    mainLog().info(u"🔍 [MAIN] 开始检查 OAuth2 回调..."_qs);
    mainLog().info(u"🔍 [MAIN] 平台: Desktop"_qs);
    if (m_hooks.checkOAuth2CallbackOnStartup) {
        const auto checked = co_await attempt(m_hooks.checkOAuth2CallbackOnStartup());
        if (!checked)
            mainLog().warning(u"Failed to check OAuth2 callback: "_qs + checked.describeForLog());
    } else {
        mainLog().info(u"🔍 [MAIN] checkCallbackOnStartup 返回结果: null"_qs);
    }
    if (!self)
        co_return;

    if (m_hooks.initializeGlobalServices)
        co_await m_hooks.initializeGlobalServices();
    mainLog().info(u"GlobalServiceManager initialized successfully in background"_qs);
}

} // namespace porlu::core
