#pragma once

#include "core/services/sse/live_event_hooks.h"

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace porlu::core {

class ChatUnreadStateManager;
class Logger;
class SseProvider;
class SseService;

// What a run of the coordinator reaches. Each is asked for when the run needs it, so that building the
// coordinator builds none of them.
struct SseCoordinatorLinks {
    std::function<SseService &()> sse;
    std::function<SseProvider &()> provider;
    std::function<ChatUnreadStateManager &()> unread;
    Lookup<ICallEngineLink> callEngine;
};

// Opens the stream after sign-in, then lets the unread counters and the call engine subscribe.
class SseInitializationCoordinator : public QObject
{
    Q_OBJECT
public:
    explicit SseInitializationCoordinator(SseCoordinatorLinks links, QObject *parent = nullptr);

    QCoro::Task<> initialize(QString userId);
    // The outcome of the current run (a new pending one when none has begun); rethrows a failed run.
    QCoro::Task<> initializationComplete();
    // Sign-out: the next sign-in opens the stream for its user.
    void resetForSignOut();

    bool isInitialized() const { return m_initialized; }
    bool isInitializing() const { return m_initializing; }
    // Waits standing in for a completion signal of connect; tests shorten them.
    void setWaits(int afterConnectMs, int afterReconnectMs);

Q_SIGNALS:
    void runFinished();

private:
    QCoro::Task<> run(QString userId);
    QCoro::Task<> openStream(QString userId);
    QCoro::Task<> subscribeCallEngine();

    SseCoordinatorLinks m_links;
    Logger &m_log;
    bool m_initialized = false;
    bool m_initializing = false;
    bool m_runDone = false;
    quint64 m_session = 0;    // counts sign-outs; a run of an earlier session marks nothing done
    quint64 m_runSession = 0; // the session of the current or last run
    std::exception_ptr m_runError;
    int m_afterConnectMs = 2000;
    int m_afterReconnectMs = 3000;
};

class SseConnectionDetector
{
public:
    explicit SseConnectionDetector(SseService &sse);
    bool checkConnection() const;
    QString getConnectionIssueDescription() const;
    QCoro::Task<bool> forceReconnect();
    void setWaits(int afterResetMs, int afterReconnectMs);

private:
    QCoro::Task<bool> resetAndReconnect();

    Logger &m_log;
    SseService &m_sse;
    int m_afterResetMs = 500;
    int m_afterReconnectMs = 3000;
};

class SseConnectionManager
{
public:
    explicit SseConnectionManager(SseService &sse);
    QCoro::Task<bool> handleMessageResponse(api::Json response);
    QCoro::Task<bool> handleErrorResponse(LogText errorText);
    void setWaits(int afterDisconnectMs, int afterReconnectMs);

private:
    QCoro::Task<> reconnectSse();
    QCoro::Task<> disconnectAndReconnect();

    Logger &m_log;
    SseService &m_sse;
    int m_afterDisconnectMs = 1000;
    int m_afterReconnectMs = 2000;
};

} // namespace porlu::core
