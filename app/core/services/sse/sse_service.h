#pragma once

#include "core/async/completer.h"
#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_event_handler.h"
#include "core/services/sse/sse_frame_parser.h"

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace porlu::core {

class DeviceIdService;
class Logger;
class UserPreferences;

// Waits and limits of the event stream; tests scale them down.
struct SseTiming {
    int headTimeoutMs = 15000;   // to the response head, per attempt
    int retryDelayUnitMs = 2000; // wait after the first failed attempt, doubled after each further one
    int reconnectBaseMs = 2000;  // wait after losing a stream that delivered bytes
    int reconnectMaxMs = 60000;  // no wait grows beyond this
    int jitterPercent = 20;      // each wait varies by up to this much, so a fleet does not retry in step
    int idleTimeoutMs = 90000;   // no bytes this long counts as a lost connection
};

// A number in [0, 1) for the jitter of the waits; tests pin it.
using SseRandomSource = std::function<double()>;

// The one live connection to the server's event stream for the signed-in user on this device, and the one
// owner of connection attempts: every other layer asks it to connect and waits for the attempt in flight,
// so at most one attempt and one open stream exist. Failed attempts back off; a 401/403 stops them until
// the token changes.
class SseService : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxAttempts = 3;

    // `callEngine` is told the user id once the stream is open.
    SseService(UserPreferences &preferences, DeviceIdService &deviceIds, GlobalEventBus &bus, QString apiBaseUrl,
               Lookup<ICallEngineLink> callEngine = {}, QObject *parent = nullptr);
    ~SseService() override;

    // Opens the stream, or waits for the attempt in flight; while a retry is scheduled the schedule answers.
    QCoro::Task<> connect(std::optional<QString> userId);
    // Asks for the stream of the stored user through the same schedule.
    QCoro::Task<> reconnect();
    QCoro::Task<> disconnect();
    QCoro::Task<> updateUserId(QString userId);
    QCoro::Task<> updateToken(QString token);
    EventStream getEventStream(const QString &type);
    api::Json getConnectionHealth() const;
    QCoro::Task<> forceResetConnection();
    QCoro::Task<> pauseConnection();
    QCoro::Task<> resumeConnection();
    QCoro::Task<> markOutgoingMessage();
    QCoro::Task<> markResponseReceived();

    bool isConnected() const { return m_isConnected; }
    bool isConnecting() const { return m_isConnecting; }
    std::optional<QString> clientId() const { return m_clientId; }
    bool isAuthRejected() const { return m_isAuthRejected; }
    bool isReconnectScheduled() const { return m_reconnectTimer.isActive(); }
    const QString &apiBaseUrl() const { return m_apiBaseUrl; }

    void setTiming(const SseTiming &timing) { m_timing = timing; }
    const SseTiming &timing() const { return m_timing; }
    void setRandomSource(SseRandomSource random) { m_random = std::move(random); }
    // Failed attempts since a stream last delivered bytes.
    int consecutiveFailures() const { return m_failures; }

    // One frame's text, as cut from the stream: parse, repair, route and dispatch.
    void processSseMessage(const QString &frame);

    static const QHash<QString, SseEventType> &eventTypeCache();
    static bool needsEncodingFix(const QString &content);
    // The repaired text, or nothing when the Latin-1 bytes are not valid UTF-8 (then the text is real).
    static std::optional<QString> fixContentEncoding(const QString &content);
    static bool isImportantEvent(const QString &type);

Q_SIGNALS:
    void connectionStateChanged(bool connected);
    // The server refused the stream this token (401 or 403); told once per refused token, so whoever can
    // mend the session (a refresh, else the sign-in) does so once.
    void authorizationRejected(const QString &token);

private:
    struct AttemptOutcome {
        int status = 0;  // HTTP status, 0 when none arrived
        QString failure; // set when the attempt failed without a usable status
        // Guarded: a disconnect or a newer connect drops the client, and with it the reply, while the
        // attempt's outcome still waits to be read.
        QPointer<QNetworkReply> reply;
    };

    QCoro::Task<> establishSseConnection(QString userId, quint64 generation);
    QCoro::Task<AttemptOutcome> sendAttempt(QString token);
    QCoro::Task<bool> sleepOwned(int ms); // false when a disconnect cut it short
    QCoro::Task<std::optional<QString>> getAuthToken();
    QCoro::Task<> reconnectAfterLoss(quint64 generation);
    void onTokenStored(const QString &token);
    void startListening(QNetworkReply *reply);
    void onStreamBytes();
    void onStreamFinished(QNetworkReply *reply);
    void handleConnectionLoss();
    void scheduleReconnect();
    int jittered(int ms) const;
    int failureDelayMs() const;
    void finishAttempt();
    void dispatchEvent(const QString &type, const api::Json &data);
    void autoInitializeWebRTCService(QString userId);
    void setConnected(bool connected);
    void cancelOwnedWaits();
    void dropReply();

    UserPreferences &m_preferences;
    DeviceIdService &m_deviceIds;
    GlobalEventBus &m_bus;
    Lookup<ICallEngineLink> m_callEngine;
    Logger &m_log;
    QString m_apiBaseUrl;
    SseTiming m_timing;

    std::unique_ptr<QNetworkAccessManager> m_http;
    QPointer<QNetworkReply> m_reply;
    SseFrameParser m_parser;
    QTimer m_idleTimer;
    QTimer m_reconnectTimer;
    SseRandomSource m_random;
    int m_failures = 0;
    std::optional<QString> m_rejectedToken; // the token last answered 401/403
    Completer<bool> m_attemptDone;          // the attempt in flight; completed with whether it connected
    std::vector<std::pair<QPointer<QTimer>, std::function<void(bool)>>> m_ownedWaits;

    std::optional<QString> m_clientId;
    std::optional<QString> m_token;
    bool m_isConnected = false;
    bool m_isConnecting = false;
    bool m_isAuthRejected = false;
    bool m_disconnectedOnPurpose = false;
    // Restarted by a disconnect: an attempt, a wait or a frame loop begun before it stops at its next check.
    CoroutineScope m_attempts;
};

} // namespace porlu::core
