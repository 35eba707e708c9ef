#pragma once

#include "program/app_widget.h"

#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace porlu::core {

class DeepLinkChannel;
class ServiceLocator;
struct LocatorStores;

// The parts of the start that the sign-in, live-event and feature areas provide; an empty one is skipped.
struct StartupHooks {
    // Starts the client-log upload and hooks the toolkit's error callback; logs its own failure.
    std::function<QCoro::Task<>()> initializeErrorInterceptor;
    // Searches the start-up arguments for the OAuth2 callback and completes the sign-in.
    std::function<QCoro::Task<>()> checkOAuth2CallbackOnStartup;
    // Starts the app-wide services in their order.
    std::function<QCoro::Task<>()> initializeGlobalServices;
    // Hands an uncaught error to the interceptor (de-duplication, the in-app ring, the upload queue).
    std::function<QCoro::Task<>(std::exception_ptr)> handleZoneError;
    // Called once the deep-link channel is listening.
    std::function<void(DeepLinkChannel &)> onDeepLinkChannel;
    // Called once the locator is filled, before the window is built (the feature areas add their pages).
    std::function<void(ServiceLocator &)> registerPages;
    // Called with the window once it exists.
    std::function<void(AppWidget &)> onWindow;
    // Work that must not hold up the first frame, started as soon as the frame is on screen (long before the
    // background start).
    std::function<void()> afterFirstFrame;
};

// The window's services as the locator has them (building the ones not built yet). The event stream is
// not among them: the start-up lets the window follow it once something has built it.
AppWidgetServices appWidgetServices(ServiceLocator &locator);

// Brings the program up in its fixed order, under the one handler of uncaught errors.
class AppStartup : public QObject
{
    Q_OBJECT

public:
    // How long after the first frame the background start waits, unless set otherwise.
    static constexpr int kDefaultBackgroundDelayMs = 1200;

    AppStartup(ServiceLocator &locator, StartupHooks hooks, QObject *parent = nullptr);
    ~AppStartup() override;

    // Installs the top-level handler of every error that escapes a task of the program.
    void installUncaughtErrorHandler();

    // The start-up body: logging, the locator, the root view, and the background start after the first
    // frame. A failure is logged as "Application startup failed: " and rethrown.
    QCoro::Task<> run(std::function<LocatorStores()> stores);

    AppWidget *appWidget() const { return m_appWidget; }
    bool backgroundStarted() const { return m_backgroundStarted; }
    // Tests keep the event loop when the start-up fails.
    void setQuitWithoutWindow(bool quit) { m_quitWithoutWindow = quit; }
    // Read when the first frame is on screen; tests start the background at once.
    void setBackgroundDelayMs(int ms) { m_backgroundDelayMs = ms; }
    int backgroundDelayMs() const { return m_backgroundDelayMs; }

Q_SIGNALS:
    void firstFrame();
    void backgroundFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> bringUp(std::function<LocatorStores()> stores);
    QCoro::Task<> backgroundStart();
    void openDeepLinkChannel();
    QCoro::Task<> startBackgroundServices();
    QCoro::Task<> handleUncaught(std::exception_ptr error);

    ServiceLocator &m_locator;
    StartupHooks m_hooks;
    QPointer<AppWidget> m_appWidget;
    std::unique_ptr<DeepLinkChannel> m_deepLinks;
    bool m_firstFrameSeen = false;
    bool m_backgroundStarted = false;
    bool m_quitWithoutWindow = true;
    int m_backgroundDelayMs = kDefaultBackgroundDelayMs;
};

} // namespace porlu::core
