#include "core/services/sse/sse_service.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/async/detached_task.h"
#include "core/services/device_id_service.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "porlu/api/errors.h"
#include "porlu/api/json_parse.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace porlu::core {

using api::Json;

namespace {
// A reply with an error status has its error queued on the way: aborting it meanwhile sets a second error,
// which Qt reports as an internal problem. Only a reply still delivering without an error is aborted; one
// that is let go is deleted, which ends its request as well.
void abortIfRunning(QNetworkReply *reply)
{
    if (reply && !reply->isFinished() && reply->error() == QNetworkReply::NoError
        && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() < 400)
        reply->abort();
}

QString kindName(const Json &v)
{
    if (v.is_null())
        return QStringLiteral("Null");
    if (v.is_boolean())
        return QStringLiteral("bool");
    if (v.is_number_integer())
        return QStringLiteral("int");
    if (v.is_number())
        return QStringLiteral("double");
    if (v.is_string())
        return QStringLiteral("String");
    if (v.is_array())
        return QStringLiteral("List<dynamic>");
    return QStringLiteral("_Map<String, dynamic>");
}
} // namespace

const QHash<QString, SseEventType> &SseService::eventTypeCache()
{
    static const QHash<QString, SseEventType> cache = [] {
        QHash<QString, SseEventType> c;
        for (const auto &v : SseEventType::values())
            c.insert(v.wireText(), v);
        c.insert(SseEventType(SseEventType::unknown_default_open_api).wireText(),
                 SseEventType::unknown_default_open_api);
        LoggerConfig::getLogger(QStringLiteral("SseService"))
            .fine(QStringLiteral("✅ EventType cache initialized with ") + QString::number(c.size())
                  + QStringLiteral(" types"));
        return c;
    }();
    return cache;
}

SseService::SseService(UserPreferences &preferences, DeviceIdService &deviceIds, GlobalEventBus &bus,
                       QString apiBaseUrl, Lookup<ICallEngineLink> callEngine, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_deviceIds(deviceIds)
    , m_bus(bus)
    , m_callEngine(std::move(callEngine))
    , m_log(LoggerConfig::getLogger(QStringLiteral("SseService")))
    , m_apiBaseUrl(std::move(apiBaseUrl))
{
    while (m_apiBaseUrl.endsWith(u'/'))
        m_apiBaseUrl.chop(1);
    eventTypeCache();
    m_idleTimer.setSingleShot(true);
    QObject::connect(&m_idleTimer, &QTimer::timeout, this, [this]() {
        if (!m_reply)
            return;
        m_log.warning(QStringLiteral("No data from the event stream for ")
                      + QString::number(m_timing.idleTimeoutMs / 1000)
                      + QStringLiteral(" s; treating the connection as lost"));
        abortIfRunning(m_reply); // finished() follows and handles the loss
    });
    m_reconnectTimer.setSingleShot(true);
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this]() {
        startDetached(reconnectAfterLoss(m_attempts.generation()), QStringLiteral("SSE reconnect"));
    });
    QObject::connect(&m_preferences, &UserPreferences::tokenStored, this, &SseService::onTokenStored);
}

void SseService::onTokenStored(const QString &token)
{
    // A refusal stops the attempts until the token changes; a refresh or a sign-in that stores a new one
    // does not always tell the stream, so the store itself does.
    if (!m_isAuthRejected || m_disconnectedOnPurpose || m_isConnected || m_isConnecting)
        return;
    if (m_rejectedToken && *m_rejectedToken == token)
        return;
    m_token = token;
    m_isAuthRejected = false;
    m_log.info(u"A new token was stored; trying the event stream again"_qs);
    // Later, so the storing caller finishes first and any layer that also asks joins this attempt.
    QTimer::singleShot(0, this, [this]() {
        startDetached(reconnectAfterLoss(m_attempts.generation()), QStringLiteral("SSE connect after a new token"));
    });
}

SseService::~SseService()
{
    m_attempts.restart();
    cancelOwnedWaits();
    if (m_reply) {
        m_reply->disconnect(this);
        abortIfRunning(m_reply);
    }
}

QCoro::Task<std::optional<QString>> SseService::getAuthToken()
{
    auto stored = co_await attempt(m_preferences.getToken());
    if (!stored) {
        m_isAuthRejected = true;
        m_log.warning(u"Failed to get JWT token for SSE connection: "_qs + stored.describeForLog());
        std::optional<QString> held = m_token;
        if (held && held->isEmpty())
            held.reset();
        co_return held;
    }
    std::optional<QString> token = std::move(*stored);
    if (!token || token->isEmpty()) {
        m_isAuthRejected = true;
        m_log.warning(u"No JWT token available for SSE connection"_qs);
        co_return std::nullopt;
    }
    m_token = token;
    co_return token;
}

QCoro::Task<> SseService::connect(std::optional<QString> userId)
{
    if (m_isConnected) {
        m_log.info(u"SSE is already connected"_qs);
        co_return;
    }
    if (m_isConnecting) {
        m_log.info(u"SSE connection is already in progress"_qs);
        // A copy: the attempt's outcome outlives the service.
        const Completer<bool> running = m_attemptDone;
        co_await running.value();
        co_return;
    }
    if (m_reconnectTimer.isActive() && !m_disconnectedOnPurpose) {
        m_log.info(QStringLiteral("Reconnecting the event stream in ")
                   + QString::number(m_reconnectTimer.remainingTime()) + QStringLiteral(" ms"));
        co_return;
    }
    QPointer<SseService> self(this);
    const quint64 generation = m_attempts.generation();
    m_isConnecting = true;
    m_attemptDone = Completer<bool>();
    m_disconnectedOnPurpose = false;
    // getAuthToken reports its own failures and never throws.
    const auto token = co_await getAuthToken();
    if (!self)
        co_return;
    if (!m_attempts.isCurrent(generation))
        co_return; // a disconnect ended this attempt and released its waiters
    if (!token) {
        m_log.warning(u"No auth token available; skipping SSE connection"_qs);
        finishAttempt();
        co_return;
    }
    if (m_rejectedToken && *m_rejectedToken == *token) {
        // The server refused this token; only a new one is worth a request.
        m_isAuthRejected = true;
        m_log.warning(u"SSE connection rejected by authentication; background connection will stay disabled"_qs);
        finishAttempt();
        co_return;
    }
    m_isAuthRejected = false;
    const auto established = co_await attempt(establishSseConnection(userId.value_or(QString()), generation));
    if (!established) {
        if (self) {
            m_log.severe(u"❌ [SSE] Connection failed: "_qs + established.describeForLog());
            if (m_attempts.isCurrent(generation))
                finishAttempt();
        }
        established.rethrowIfFailed();
    }
    if (!self || !m_attempts.isCurrent(generation))
        co_return;
    if (m_isConnected)
        m_log.info(u"✅ [SSE] Connection process completed successfully"_qs);
    else if (m_isAuthRejected)
        m_log.warning(u"SSE connection rejected by authentication; background connection will stay disabled"_qs);
    else
        m_log.warning(u"SSE connection was not established; skipping heartbeat and lifecycle monitors"_qs);
    finishAttempt();
}

void SseService::finishAttempt()
{
    m_isConnecting = false;
    Completer<bool> done = m_attemptDone;
    done.complete(m_isConnected);
}

int SseService::jittered(int ms) const
{
    const double r = m_random ? m_random() : QRandomGenerator::global()->generateDouble();
    const double spread = std::clamp(r, 0.0, 1.0) * 2.0 - 1.0; // -1 .. 1
    const double factor = 1.0 + spread * std::max(0, m_timing.jitterPercent) / 100.0;
    return std::max(0, static_cast<int>(ms * factor));
}

int SseService::failureDelayMs() const
{
    // 1, 2, 4 … units after the first, second, third failure, never beyond the limit.
    qint64 delay = std::max(1, m_timing.retryDelayUnitMs);
    for (int n = 1; n < m_failures && delay < m_timing.reconnectMaxMs; ++n)
        delay *= 2;
    return static_cast<int>(std::min<qint64>(delay, m_timing.reconnectMaxMs));
}

QCoro::Task<> SseService::establishSseConnection(QString userId, quint64 generation)
{
    QPointer<SseService> self(this);
    // The id goes into the request path: only what a user id can hold is let through.
    static const QRegularExpression idPattern(u"^[A-Za-z0-9_-]+$"_qs);
    if (userId.isEmpty() || !idPattern.match(userId).hasMatch()) {
        m_log.warning(u"Cannot establish SSE connection: Invalid userId"_qs);
        co_return;
    }
    const QString deviceId = co_await m_deviceIds.getDeviceId();
    if (!self || !m_attempts.isCurrent(generation))
        co_return;
    m_clientId = u"user_"_qs + userId + u"_"_qs + deviceId;
    m_http = std::make_unique<QNetworkAccessManager>();
    // The stream's token never follows a redirect: a 3xx is a failed attempt like any other status.
    m_http->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_log.info(u"Connectivity monitoring started"_qs);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const QString token = m_token.value_or(QString());
        AttemptOutcome outcome = co_await sendAttempt(token);
        if (!self || !m_attempts.isCurrent(generation)) {
            if (outcome.reply)
                outcome.reply->deleteLater();
            co_return;
        }
        QString failure = outcome.failure;
        if (failure.isEmpty()) {
            if (outcome.status == 200) {
                m_isAuthRejected = false;
                m_rejectedToken.reset();
                setConnected(true);
                Json payload = Json::object();
                payload["type"] = "CONNECTED";
                payload["message"] = "SSE connection established successfully";
                payload["userId"] = userId.toStdString();
                payload["clientId"] = m_clientId->toStdString();
                m_bus.emitEvent(u"CONNECTION_RESTORED"_qs, payload, u"SseService"_qs);
                QTimer::singleShot(0, this, [this, userId]() { autoInitializeWebRTCService(userId); });
                startListening(outcome.reply);
                m_log.info(u"Heartbeat monitoring started"_qs);
                m_log.info(u"App lifecycle monitoring started"_qs);
                co_return;
            }
            if (outcome.reply) {
                outcome.reply->disconnect(this);
                outcome.reply->deleteLater();
            }
            if (outcome.status == 401 || outcome.status == 403) {
                const bool sameAsBefore = m_rejectedToken && *m_rejectedToken == token;
                m_isAuthRejected = true;
                m_rejectedToken = token;
                m_log.warning(u"SSE connection rejected with auth status: "_qs + QString::number(outcome.status));
                const std::optional<QString> stored = m_preferences.getTokenSync();
                if (stored && !stored->isEmpty() && *stored != token) {
                    // A newer token was stored while this attempt ran: that one is worth a request.
                    QTimer::singleShot(0, this, [this, next = *stored]() { onTokenStored(next); });
                } else if (!sameAsBefore) {
                    // Once this attempt is over, so a token stored in answer finds the stream ready to retry.
                    QTimer::singleShot(0, this, [this, token]() { Q_EMIT authorizationRejected(token); });
                }
                co_return;
            }
            failure = outcome.status >= 300 && outcome.status < 400
                          ? u"SSE connection answered with a redirect, not followed; status: "_qs
                                + QString::number(outcome.status)
                          : u"SSE connection failed with status: "_qs + QString::number(outcome.status);
        }
        ++m_failures;
        m_log.warning(u"Failed to connect SSE (attempt "_qs + QString::number(attempt) + u"/"_qs
                      + QString::number(kMaxAttempts) + u"): "_qs + failure);
        const QStringList authWords{u"403"_qs, u"401"_qs, u"Unauthorized"_qs, u"auth"_qs, u"token"_qs};
        const bool authFailure = std::any_of(authWords.begin(), authWords.end(),
                                             [&failure](const QString &w) { return failure.contains(w); });
        if (authFailure) {
            m_isAuthRejected = true;
            m_log.info(u"SSE connection failed due to authentication, skipping retries"_qs);
            co_return;
        }
        if (attempt == kMaxAttempts) {
            m_log.warning(u"Max retry attempts reached, giving up"_qs);
            // This run is over; the owner's schedule carries on with a longer wait.
            scheduleReconnect();
            co_return;
        }
        const bool waited = co_await sleepOwned(jittered(failureDelayMs()));
        if (!self || !waited || !m_attempts.isCurrent(generation))
            co_return;
    }
}

QCoro::Task<SseService::AttemptOutcome> SseService::sendAttempt(QString token)
{
    QNetworkRequest request(QUrl(m_apiBaseUrl + u"/sse/connect/"_qs + m_clientId.value_or(QString())));
    request.setRawHeader("Authorization", (u"Bearer "_qs + token).toUtf8());
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Connection", "keep-alive");
    request.setRawHeader("User-Agent", "PorluMarket-Tovin/1.0");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(0); // the stream stays open; the head has its own limit below

    QNetworkReply *reply = m_http->get(request);
    Completer<AttemptOutcome> done;
    auto *headTimer = new QTimer(reply);
    headTimer->setSingleShot(true);
    const auto statusOf = [reply]() {
        const QVariant v = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return v.isValid() ? v.toInt() : 0;
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [done, reply, statusOf, headTimer]() mutable {
        const int status = statusOf();
        if (status > 0) {
            headTimer->stop();
            done.complete(AttemptOutcome{status, {}, reply});
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [done, reply, statusOf, headTimer]() mutable {
        headTimer->stop();
        const int status = statusOf();
        if (status > 0)
            done.complete(AttemptOutcome{status, {}, reply});
        else
            done.complete(AttemptOutcome{0, reply->errorString(), reply});
    });
    QObject::connect(headTimer, &QTimer::timeout, reply, [done, reply]() mutable {
        if (done.complete(AttemptOutcome{0, QStringLiteral("SSE connection timeout"), nullptr})) {
            reply->disconnect();
            abortIfRunning(reply);
            reply->deleteLater();
        }
    });
    // A disconnect drops the client and its replies unfinished: the attempt must still end.
    QObject::connect(reply, &QObject::destroyed, [done]() mutable {
        done.complete(AttemptOutcome{0, QStringLiteral("SSE connection closed"), nullptr});
    });
    headTimer->start(m_timing.headTimeoutMs);
    AttemptOutcome outcome = co_await done.value();
    if (outcome.reply && !outcome.failure.isEmpty()) {
        outcome.reply->deleteLater();
        outcome.reply = nullptr;
    }
    co_return outcome;
}

QCoro::Task<bool> SseService::sleepOwned(int ms)
{
    Completer<bool> done;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, this, [done, timer]() mutable {
        done.complete(true);
        timer->deleteLater();
    });
    m_ownedWaits.emplace_back(timer, [done](bool value) mutable { done.complete(value); });
    timer->start(std::max(0, ms));
    const bool result = co_await done.value();
    co_return result;
}

void SseService::cancelOwnedWaits()
{
    auto waits = std::move(m_ownedWaits);
    m_ownedWaits.clear();
    for (auto &[timer, complete] : waits) {
        if (timer)
            timer->deleteLater(), timer->stop();
        complete(false);
    }
}

void SseService::startListening(QNetworkReply *reply)
{
    dropReply();
    m_parser.reset();
    m_reply = reply;
    reply->setParent(this);
    QObject::connect(reply, &QNetworkReply::readyRead, this, &SseService::onStreamBytes);
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply]() { onStreamFinished(reply); });
    m_idleTimer.start(m_timing.idleTimeoutMs);
    if (reply->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &SseService::onStreamBytes);
    if (reply->isFinished())
        QTimer::singleShot(0, this, [this, reply]() { onStreamFinished(reply); });
}

void SseService::onStreamBytes()
{
    if (!m_reply)
        return;
    const QByteArray bytes = m_reply->readAll();
    if (bytes.isEmpty())
        return;
    m_idleTimer.start(m_timing.idleTimeoutMs);
    m_failures = 0; // a stream that delivers is healthy: the next loss starts the back-off again
    const quint64 generation = m_attempts.generation();
    const auto frames = m_parser.feed(bytes);
    for (const QString &frame : frames) {
        processSseMessage(frame);
        if (!m_attempts.isCurrent(generation))
            return; // a handler disconnected
    }
}

void SseService::onStreamFinished(QNetworkReply *reply)
{
    if (reply != m_reply)
        return;
    if (reply->bytesAvailable() > 0)
        onStreamBytes();
    if (reply != m_reply)
        return;
    if (reply->error() == QNetworkReply::NoError)
        m_log.warning(QStringLiteral("Stream completed (connection lost)"));
    else
        m_log.severe(QStringLiteral("Stream error: ") + reply->errorString());
    m_log.warning(QStringLiteral("Handling connection loss"));
    handleConnectionLoss();
}

void SseService::handleConnectionLoss()
{
    dropReply();
    m_idleTimer.stop();
    setConnected(false);
    if (m_failures > 0)
        ++m_failures; // opened but never delivered: counts as one more failure
    scheduleReconnect();
}

void SseService::scheduleReconnect()
{
    if (m_disconnectedOnPurpose || m_isAuthRejected || m_reconnectTimer.isActive())
        return;
    const int delay =
        jittered(m_failures == 0 ? std::min(m_timing.reconnectBaseMs, m_timing.reconnectMaxMs) : failureDelayMs());
    m_log.info(QStringLiteral("Reconnecting the event stream in ") + QString::number(delay) + QStringLiteral(" ms"));
    m_reconnectTimer.start(delay);
}

QCoro::Task<> SseService::reconnectAfterLoss(quint64 generation)
{
    QPointer<SseService> self(this);
    if (m_disconnectedOnPurpose || m_isAuthRejected || m_isConnected || m_isConnecting
        || !m_attempts.isCurrent(generation))
        co_return;
    // A store that cannot be read counts as no stored session.
    std::optional<qint64> userId;
    std::optional<QString> token;
    auto storedId = co_await attempt(m_preferences.getUserId());
    if (!self)
        co_return;
    if (storedId) {
        userId = *storedId;
        auto storedToken = co_await attempt(m_preferences.getToken());
        if (storedToken)
            token = std::move(*storedToken);
    }
    if (!self || !m_attempts.isCurrent(generation) || m_disconnectedOnPurpose)
        co_return;
    if (!userId || !token || token->isEmpty()) {
        m_log.info(QStringLiteral("No stored session; the event stream stays closed"));
        co_return;
    }
    co_await connect(QString::number(*userId));
}

void SseService::dropReply()
{
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        reply->disconnect(this);
        reply->deleteLater();
    }
    m_reply = nullptr;
}

void SseService::setConnected(bool connected)
{
    if (m_isConnected == connected)
        return;
    m_isConnected = connected;
    Q_EMIT connectionStateChanged(connected);
}

QCoro::Task<> SseService::disconnect()
{
    const auto stopped = attemptNow([this] {
        m_attempts.restart(); // running attempts and waits see this and stop
        m_disconnectedOnPurpose = true;
        m_reconnectTimer.stop();
        m_failures = 0;
        m_idleTimer.stop();
        cancelOwnedWaits();
        dropReply();
        m_parser.reset();
        if (m_http)
            m_http.release()->deleteLater();
        m_clientId.reset();
        setConnected(false);
        finishAttempt(); // whoever waits for the ended attempt hears "not connected"
        m_log.info(u"SSE disconnected"_qs);
    });
    if (!stopped)
        m_log.severe(u"Error disconnecting SSE: "_qs + stopped.describeForLog());
    co_return;
}

QCoro::Task<> SseService::reconnect()
{
    QPointer<SseService> self(this);
    std::optional<QString> userId;
    const auto stored = co_await attempt(m_preferences.getUserId());
    if (!self)
        co_return;
    if (!stored)
        m_log.warning(u"Failed to retrieve userId from cache: "_qs + stored.describeForLog());
    else if (*stored)
        userId = QString::number(**stored);
    // Only a stream or schedule of another user is ended; otherwise this is one more request to the owner.
    if (m_clientId && (!userId || !m_clientId->startsWith(u"user_"_qs + *userId + u"_"_qs))) {
        co_await disconnect();
        if (!self)
            co_return;
    }
    co_await connect(userId);
}

QCoro::Task<> SseService::updateUserId(QString userId)
{
    if (m_token && !m_token->isEmpty()) {
        const auto connected = co_await attempt(connect(userId));
        if (!connected)
            m_log.severe(u"Failed to establish SSE connection after user ID update: "_qs + connected.describeForLog());
    } else {
        m_log.info(u"No token available, SSE connection will be established when token is set"_qs);
    }
}

QCoro::Task<> SseService::updateToken(QString token)
{
    QPointer<SseService> self(this);
    m_token = token;
    const auto userId = co_await attempt(m_preferences.getUserId());
    if (!self)
        co_return;
    if (!userId) {
        m_log.severe(u"Failed to establish SSE connection after token update: "_qs + userId.describeForLog());
        co_return;
    }
    if (!*userId || m_isConnected || m_isConnecting)
        co_return;
    const auto connected = co_await attempt(connect(QString::number(**userId)));
    if (!connected && self)
        m_log.severe(u"Failed to establish SSE connection after token update: "_qs + connected.describeForLog());
}

EventStream SseService::getEventStream(const QString &type)
{
    return m_bus.getEventStream(type);
}

Json SseService::getConnectionHealth() const
{
    Json health = Json::object();
    health["isConnected"] = m_isConnected;
    health["isConnecting"] = m_isConnecting;
    health["clientId"] = m_clientId ? Json(m_clientId->toStdString()) : Json(nullptr);
    return health;
}

QCoro::Task<> SseService::forceResetConnection()
{
    QPointer<SseService> self(this);
    co_await disconnect();
    if (self)
        m_log.info(u"Connection reset forced"_qs);
}

QCoro::Task<> SseService::pauseConnection()
{
    m_log.info(u"Pausing connection"_qs);
    co_return;
}

QCoro::Task<> SseService::resumeConnection()
{
    m_log.info(u"Resuming connection"_qs);
    co_return;
}

QCoro::Task<> SseService::markOutgoingMessage()
{
    m_log.info(u"Outgoing message marked"_qs);
    co_return;
}

QCoro::Task<> SseService::markResponseReceived()
{
    m_log.info(u"Response marked as received"_qs);
    co_return;
}

void SseService::autoInitializeWebRTCService(QString userId)
{
    try {
        if (auto *engine = m_callEngine ? m_callEngine() : nullptr)
            engine->setCurrentUserId(userId);
    } catch (const std::exception &e) {
        m_log.warning(QStringLiteral("WebRTC service auto-initialization failed: ") + logTextOf(e));
    }
}

bool SseService::needsEncodingFix(const QString &content)
{
    return content.contains(u'å') || content.contains(u'æ') || content.contains(u'ø');
}

std::optional<QString> SseService::fixContentEncoding(const QString &content)
{
    for (const QChar c : content) {
        if (c.unicode() > 0xFF)
            throw std::invalid_argument("text holds characters outside Latin-1");
    }
    const QByteArray bytes = content.toLatin1();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString repaired = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return repaired;
}

bool SseService::isImportantEvent(const QString &type)
{
    static const QStringList exact{QStringLiteral("CART_ITEM_ADDED"),   QStringLiteral("CART_ITEM_REMOVED"),
                                   QStringLiteral("PAYMENT_COMPLETED"), QStringLiteral("ORDER_STATUS_CHANGED"),
                                   QStringLiteral("MESSAGE_RECEIVED"),  QStringLiteral("DISPUTE_CREATED")};
    return exact.contains(type) || type.startsWith(QStringLiteral("PAYMENT_"))
           || type.startsWith(QStringLiteral("ORDER_")) || type.startsWith(QStringLiteral("MESSAGE_"))
           || type.startsWith(QStringLiteral("DISPUTE_"));
}

void SseService::processSseMessage(const QString &frameText)
{
    try {
        const SseFrame frame = SseFrameParser::parseFrame(frameText);
        if (frame.commentOnly)
            return;
        if (!frame.isValid()) {
            m_log.warning(QStringLiteral("Invalid SSE message format: ") + logPreview(frameText));
            return;
        }
        Json data;
        try {
            data = api::parseJson(*frame.data);
        } catch (const api::JsonNestingException &e) {
            // Dropped without its payload, which may be large and is someone else's content.
            m_log.severe(
                QStringLiteral("Dropped event %1 of %2 bytes: ").arg(*frame.event).arg(frame.data->toUtf8().size())
                + e.message());
            return;
        } catch (const std::exception &e) {
            m_log.severe(QStringLiteral("Failed to decode JSON data: ") + logTextOf(e) + QStringLiteral("\nRaw data: ")
                         + logPreview(*frame.data));
            return;
        }
        const QString &event = *frame.event;
        if (!data.is_object()) {
            dispatchEvent(event, data);
            return;
        }
        const auto content = data.find("content");
        if (content != data.end() && content->is_string()) {
            const QString text = api::jsonString(*content);
            if (needsEncodingFix(text)) {
                try {
                    if (const auto repaired = fixContentEncoding(text))
                        *content = repaired->toStdString();
                } catch (const std::exception &e) {
                    m_log.warning(QStringLiteral("Failed to fix encoding: ") + logTextOf(e));
                }
            }
        }
        std::optional<QString> type;
        if (const auto t = data.find("type"); t != data.end() && !t->is_null()) {
            if (!t->is_string())
                throw std::invalid_argument("\"type\" is not text");
            type = api::jsonString(*t);
        }
        if (event.startsWith(QStringLiteral("WEBRTC_"))) {
            m_log.fine(QStringLiteral("Processing direct WebRTC event: ") + event);
            dispatchEvent(event, data);
        } else if (event == QStringLiteral("message")) {
            if (type && type->startsWith(QStringLiteral("WEBRTC_"))) {
                m_log.info(QStringLiteral("Redirecting WebRTC event from message: ") + *type);
                dispatchEvent(*type, data);
            } else if (type && *type == QStringLiteral("SYSTEM_TIME")) {
                return;
            } else {
                const auto c = data.find("content");
                if (c != data.end() && !c->is_null() && !api::jsonTextForm(*c).isEmpty())
                    dispatchEvent(event, data);
            }
        } else {
            dispatchEvent(event, data);
        }
    } catch (const std::exception &e) {
        m_log.severe(QStringLiteral("Failed to process SSE message: ") + logTextOf(e)
                     + QStringLiteral("\nRaw message: ") + logPreview(frameText));
    }
}

void SseService::dispatchEvent(const QString &type, const Json &data)
{
    const bool important = isImportantEvent(type);
    if (important)
        m_log.info(QStringLiteral("📤 Event: ") + type);
    try {
        if (!data.is_object()) {
            m_log.warning(QStringLiteral("⚠️ Event data is not Map<String, dynamic>, skipping. Type: ")
                          + kindName(data));
            return;
        }
        const auto &cache = eventTypeCache();
        const auto it = cache.constFind(type);
        if (it != cache.constEnd()) {
            try {
                SseEventHandlerFactory::instance().handle(*it, data);
            } catch (const std::exception &e) {
                m_log.warning(QStringLiteral("⚠️ Failed to invoke handlers: ") + logTextOf(e));
            }
        }
        m_bus.emitEvent(type, data, QStringLiteral("SSE"));
    } catch (const std::exception &e) {
        m_log.severe(QStringLiteral("Error [") + type + QStringLiteral("]: ") + logTextOf(e));
    }
    if (important)
        m_log.info(QStringLiteral("✅ Completed: ") + type);
}

} // namespace porlu::core
