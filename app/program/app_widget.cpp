#include "program/app_widget.h"

#include "core/app/app_foreground_notifier.h"
#include "core/async/detached_task.h"
#include "core/providers/language_provider.h"
#include "core/router/app_router.h"
#include "core/router/router_view.h"
#include "core/services/key_value_store.h"
#include "core/services/runtime/global_service_manager.h"
#include "core/services/sse/sse_service.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/update_notices.h"
#include "core/utils/logger_config.h"
#include "program/lean_localizations.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace porlu::core {

namespace {

Logger &appLog()
{
    static Logger &logger = LoggerConfig::getLogger(QStringLiteral("AppWidget"));
    return logger;
}

QString stateName(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::detached: return QStringLiteral("AppLifecycleState.detached");
    case AppLifecycleState::resumed: return QStringLiteral("AppLifecycleState.resumed");
    case AppLifecycleState::inactive: return QStringLiteral("AppLifecycleState.inactive");
    case AppLifecycleState::hidden: return QStringLiteral("AppLifecycleState.hidden");
    case AppLifecycleState::paused: return QStringLiteral("AppLifecycleState.paused");
    }
    return {};
}

// Runs one event-stream action inside its own guard.
void guarded(const std::function<void()> &action, const QString &failure)
{
    if (!action)
        return;
    try {
        action();
    } catch (const std::exception &e) {
        appLog().warning(failure + logTextOf(e));
    } catch (...) {
        appLog().warning(failure + QStringLiteral("unknown error"));
    }
}

QCoro::Task<> recheckOAuth2(std::function<QCoro::Task<>()> check)
{
    try {
        co_await check();
    } catch (const std::exception &e) {
        appLog().warning(u"⚠️ [APP_WIDGET] 检查 OAuth2 回调失败: "_qs + logTextOf(e));
    }
}

} // namespace

AppWidget::AppWidget(AppWidgetServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_preferences(m_services.preferences)
    , m_language(m_services.language)
    , m_systemPalette(QGuiApplication::palette())
    , m_toolkitTranslator(std::make_unique<LeanToolkitTranslator>())
{
    setObjectName(QStringLiteral("appWidget"));
    setWindowTitle(QStringLiteral("Porlu Market"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(1280, 800);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window's minimum is its own, never that of the page it shows.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_routerView = new RouterView(m_services.router, this);
    layout->addWidget(m_routerView);
    // The theme and language first: the pages, and later the notices, take their colours and texts when they are
    // built.
    rebuild();

    connect(m_routerView, &RouterView::teardownFinished, this, [this] {
        if (m_appearancePending)
            applyPendingAppearance();
    });
    connect(&m_preferences, &UserPreferences::changed, this, &AppWidget::rebuild);
    if (m_language)
        connect(m_language, &LanguageProvider::changed, this, &AppWidget::rebuild);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &AppWidget::onApplicationStateChanged);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { handleLifecycleState(AppLifecycleState::detached); });

    if (SseService *sse = m_services.eventStream) {
        QPointer<SseService> stream(sse);
        m_hooks.isStreamConnected = [stream] { return stream && stream->isConnected(); };
        m_hooks.pauseStream = [stream] {
            if (stream)
                startDetached(stream->pauseConnection(), QStringLiteral("pause the event stream"));
        };
        m_hooks.resumeStream = [stream] {
            if (stream)
                startDetached(stream->resumeConnection(), QStringLiteral("resume the event stream"));
        };
        m_hooks.disconnectStream = [stream] {
            if (stream)
                startDetached(stream->disconnect(), QStringLiteral("disconnect the event stream"));
        };
    }
    registerNavigatorKey();
    appLog().info(QStringLiteral("AppWidget initialized with lifecycle observer"));
}

void AppWidget::keyPressEvent(QKeyEvent *event)
{
    if (m_routerView && RouterView::isBackKey(event) && m_routerView->goBack()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

AppWidget::~AppWidget()
{
    // The pages first: what they do as they close (a conversation marks itself read) uses the global services,
    // which the children's own deletion would otherwise meet already disposed.
    delete m_routerView;
    m_routerView = nullptr;
    if (GlobalServiceManager *services = m_services.globalServices) {
        try {
            startDetached(services->dispose(), QStringLiteral("dispose global services"));
        } catch (const std::exception &e) {
            appLog().severe(QStringLiteral("Failed to dispose global services: ") + logTextOf(e));
        }
    }
    if (m_translatorInstalled)
        QCoreApplication::removeTranslator(m_toolkitTranslator.get());
    appLog().info(QStringLiteral("AppWidget disposed"));
}

void AppWidget::registerNavigatorKey()
{
    AppRouter::globalNavigatorKey() = this;
    if (m_services.registerNavigatorKey && m_services.registerNavigatorKey())
        appLog().info(QStringLiteral("Root navigator key registered"));
}

bool AppWidget::wantsDark() const
{
    // Theme mode: follow the system, else dark, else light.
    switch (m_preferences.themeModeCalculated()) {
    case ThemeMode::System: return m_systemPalette.color(QPalette::Window).lightness() < 128;
    case ThemeMode::Dark: return true;
    case ThemeMode::Light: return false;
    }
    return false;
}

QLocale AppWidget::wantedLocale() const
{
    // One of the four, zh_TW for anything else.
    return m_language ? m_language->currentLocale() : LanguageProvider::localeForCode(QString());
}

void AppWidget::rebuild()
{
    if (!m_appearanceApplied) {
        applyAppearance(wantsDark(), wantedLocale());
        m_appearanceApplied = true;
        return;
    }
    // Counts, the account record and the rest of the preferences change nothing here.
    if (m_appearancePending || (wantsDark() == m_darkApplied && wantedLocale() == m_appliedLocale))
        return;
    m_appearancePending = true;
    QTimer::singleShot(0, this, &AppWidget::applyPendingAppearance);
}

void AppWidget::applyPendingAppearance()
{
    // The last account's pages are still being torn down after a sign-out: the new look waits for them to be gone
    // rather than restyle them for nothing.
    if (m_routerView->isTearingDown())
        return;
    m_appearancePending = false;
    const bool dark = wantsDark();
    const QLocale locale = wantedLocale();
    if (dark == m_darkApplied && locale == m_appliedLocale)
        return;
    // The open pages took their texts and many of their colours when they were built: the page in view is
    // built again, the ones below it when they are shown. The pages that show the new theme or language in place
    // are kept; told of a new language, they take their texts again.
    const bool newLanguage = locale != m_appliedLocale;
    m_routerView->releasePages(!newLanguage);
    applyAppearance(dark, locale);
    if (newLanguage) {
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(this, &changed);
    }
    m_routerView->restorePages();
}

void AppWidget::applyAppearance(bool dark, const QLocale &locale)
{
    const bool firstTime = !m_appearanceApplied;
    if (qApp && (dark != m_darkApplied || firstTime)) {
        applyAppTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    }
    m_darkApplied = dark;

    if (locale != m_appliedLocale || firstTime) {
        m_appliedLocale = locale;
        QLocale::setDefault(locale);
        l10n::LocalizationsScope::instance().setLocale(locale.name());
        const bool chinese = LeanLocalizations::usesChineseTexts(locale);
        if (chinese && !m_translatorInstalled)
            m_translatorInstalled = QCoreApplication::installTranslator(m_toolkitTranslator.get());
        else if (!chinese && m_translatorInstalled)
            m_translatorInstalled = !QCoreApplication::removeTranslator(m_toolkitTranslator.get());
    }
}

void AppWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_services.foreground)
        m_services.foreground->windowStateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState(),
                                                  windowState());
}

void AppWidget::addUpdateNotices()
{
    if (m_noticesAdded)
        return;
    m_noticesAdded = true;
    // The two update notices float above every page, the banner at the top centre.
    if (IKeyValueStore *store = m_services.preferenceStore) {
        m_updateReader = std::make_unique<PreferenceAutoUpdateInfoReader>(*store);
        auto *notification = new AutoUpdateNotification(*m_updateReader, this);
        notification->raise();
    }
    auto *banner = new UpdateAvailableBanner(this);
    banner->raise();
}

bool AppWidget::event(QEvent *event)
{
    // Each widget shown posts itself a repaint for later. When the window's paint is already queued (a spinner
    // turned, an animation stepped) before a page is built and shown, that paint draws the new page and then the
    // posted repaints draw all of it a second time. Taken in before this paint, they cost nothing more.
    if (event->type() == QEvent::UpdateRequest)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    return QWidget::event(event);
}

bool AppWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A page that paints its whole area leaves the window itself nothing to paint: the first frame is the first
    // paint of any widget in the window.
    if (m_waitingForFirstFrame && event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        m_waitingForFirstFrame = false;
        qApp->removeEventFilter(this);
        // After the frame is on screen, not inside its painting, and a turn later than what waits for the frame
        // (the start-up's signal of it), which this paint has queued too.
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &AppWidget::addUpdateNotices); });
    }
    return QWidget::eventFilter(watched, event);
}

void AppWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_noticesAdded && !m_waitingForFirstFrame) {
        m_waitingForFirstFrame = true;
        qApp->installEventFilter(this);
    }
    // Leaving and restoring minimised come as window-state changes.
    if (m_services.foreground && !isMinimized() && !event->spontaneous())
        m_services.foreground->windowCameBack();
}

void AppWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_services.foreground && !isMinimized() && !event->spontaneous())
        m_services.foreground->windowWentAway();
}

void AppWidget::onApplicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive: handleLifecycleState(AppLifecycleState::resumed); break;
    case Qt::ApplicationInactive: handleLifecycleState(AppLifecycleState::inactive); break;
    case Qt::ApplicationHidden: handleLifecycleState(AppLifecycleState::hidden); break;
    case Qt::ApplicationSuspended: handleLifecycleState(AppLifecycleState::paused); break;
    }
}

void AppWidget::handleLifecycleState(AppLifecycleState state)
{
    appLog().info(QStringLiteral("App lifecycle state changed: ") + stateName(state));
    auto pause = [this] {
        if (m_hooks.isStreamConnected && m_hooks.isStreamConnected()) {
            appLog().info(QStringLiteral("Pausing SSE connection due to app lifecycle"));
            guarded(m_hooks.pauseStream, QStringLiteral("Failed to pause SSE connection: "));
        }
    };
    switch (state) {
    case AppLifecycleState::resumed:
        appLog().info(QStringLiteral("App resumed - resuming SSE connection"));
        appLog().info(QStringLiteral("Resuming SSE connection due to app lifecycle"));
        guarded(m_hooks.resumeStream, QStringLiteral("Failed to resume SSE connection: "));
        appLog().info(QStringLiteral("🔍 [APP_WIDGET] 應用恢復，檢查 OAuth2 回撥..."));
        if (m_hooks.checkOAuth2Callback) {
            QTimer::singleShot(kOAuth2RecheckDelayMs, this, [check = m_hooks.checkOAuth2Callback] {
                startDetached(recheckOAuth2(check), QStringLiteral("OAuth2 re-check on resume"));
            });
        }
        break;
    case AppLifecycleState::inactive: appLog().info(QStringLiteral("App inactive - no action needed")); break;
    case AppLifecycleState::hidden:
        appLog().info(QStringLiteral("App hidden - pausing SSE connection"));
        pause();
        break;
    case AppLifecycleState::paused:
        appLog().info(QStringLiteral("App paused - pausing SSE connection"));
        pause();
        break;
    case AppLifecycleState::detached:
        appLog().info(QStringLiteral("App detached - disconnecting SSE"));
        appLog().info(QStringLiteral("Disconnecting SSE due to app lifecycle"));
        guarded(m_hooks.disconnectStream, QStringLiteral("Failed to disconnect SSE: "));
        break;
    }
}

} // namespace porlu::core
