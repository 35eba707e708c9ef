#pragma once

#include "core/services/user_preferences.h"

#include <QCoroTask>

#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace porlu::core {

class AppForegroundNotifier;
class AppRouter;
class GlobalServiceManager;
class IAutoUpdateInfoReader;
class IKeyValueStore;
class LanguageProvider;
class LeanToolkitTranslator;
class RouterView;
class SseService;

// What the window does with the event stream and the sign-in callback when the application's state
// changes; the live-events and sign-in areas fill these in.
struct AppLifecycleHooks {
    std::function<bool()> isStreamConnected;
    std::function<void()> pauseStream;
    std::function<void()> resumeStream;
    std::function<void()> disconnectStream;
    // The OAuth2 callback check re-run on every return to the foreground.
    std::function<QCoro::Task<>()> checkOAuth2Callback;
};

enum class AppLifecycleState {
    detached,
    resumed,
    inactive,
    hidden,
    paused
};

// The process-wide handle of the root navigator, registered once by the window.
struct RootNavigatorKey {
    QPointer<QObject> key;
};

// What the window shows and follows, handed over by the start-up. A service left out is not shown (no
// update notification without a preference store) or not followed.
struct AppWidgetServices {
    UserPreferences &preferences;
    AppRouter &router;
    LanguageProvider *language = nullptr;
    IKeyValueStore *preferenceStore = nullptr;
    SseService *eventStream = nullptr;
    // Disposed with the window.
    GlobalServiceManager *globalServices = nullptr;
    // Told when the window is restored from minimised or shown again after being hidden.
    AppForegroundNotifier *foreground = nullptr;
    // Makes the window the process-wide root navigator; true when this registered it for the first time.
    std::function<bool()> registerNavigatorKey;
};

// The root of the user interface: the window titled "Porlu Market" holding the router's pages, the
// light or dark theme the preferences choose, the user's language, and the update notices floating above every page.
class AppWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kOAuth2RecheckDelayMs = 500;
    // The smallest window; pages, skeletons and state views never raise it.
    static constexpr int kMinimumWidth = 320;
    static constexpr int kMinimumHeight = 480;

    explicit AppWidget(AppWidgetServices services, QWidget *parent = nullptr);
    ~AppWidget() override;

    RouterView *routerView() const { return m_routerView; }

    // Replaces the hooks (the window fills the event-stream ones from its event stream).
    void setLifecycleHooks(AppLifecycleHooks hooks) { m_hooks = std::move(hooks); }
    const AppLifecycleHooks &lifecycleHooks() const { return m_hooks; }
    void handleLifecycleState(AppLifecycleState state);

    // The theme and locale in effect after the last rebuild.
    bool isDarkApplied() const { return m_darkApplied; }
    QLocale appliedLocale() const { return m_appliedLocale; }
    // A new theme or language waits for the next turn of the event loop.
    bool isAppearancePending() const { return m_appearancePending; }

    // Follows the theme mode and language the preferences give; runs on every change of the preferences
    // and the language. Only a new theme or language does anything: it is applied once, on the next turn of
    // the event loop (so a dialog that chose it is closed first and several changes cost one), with the
    // open pages released around it.
    void rebuild();

    // Builds the two update notices that float above every page. They are no part of the first page, so the
    // window builds them once its first frame is on screen; a second call does nothing.
    void addUpdateNotices();
    bool hasUpdateNotices() const { return m_noticesAdded; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // A back key with no focused widget under the pages reaches the window: the pages go back.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onApplicationStateChanged(Qt::ApplicationState state);
    void registerNavigatorKey();
    bool wantsDark() const;
    QLocale wantedLocale() const;
    void applyPendingAppearance();
    void applyAppearance(bool dark, const QLocale &locale);

    AppWidgetServices m_services;
    UserPreferences &m_preferences;
    LanguageProvider *m_language = nullptr;
    RouterView *m_routerView;
    AppLifecycleHooks m_hooks;
    QPalette m_systemPalette;
    bool m_darkApplied = false;
    QLocale m_appliedLocale;
    std::unique_ptr<LeanToolkitTranslator> m_toolkitTranslator;
    std::unique_ptr<IAutoUpdateInfoReader> m_updateReader;
    bool m_translatorInstalled = false;
    bool m_appearanceApplied = false;
    bool m_appearancePending = false;
    bool m_noticesAdded = false;
    bool m_waitingForFirstFrame = false;
};

} // namespace porlu::core
