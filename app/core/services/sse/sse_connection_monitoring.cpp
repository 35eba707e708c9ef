/*
 * Brings the live event stream up for a signed-in user and renews it when it is found dead. The
 * coordinator runs one start at a time: later callers wait for it, and a session number raised at
 * sign-out tells whether a finished start still belongs to the current user. The detector and the
 * manager both force a new connection in fixed steps with waits between them, then read the
 * connection state to learn the outcome. Failures are caught with attempt and end up in the log,
 * but the coordinator also passes a failed start on to its callers.
 */
#include "core/services/sse/sse_connection_monitoring.h"

#include "core/async/attempt.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/live_event_hooks.h"
#include "core/services/sse/sse_event_handler.h"
#include "core/services/sse/sse_provider.h"
#include "core/services/sse/sse_service.h"
#include "core/utils/logger_config.h"

#include "localizations_scope.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QPointer>
#include <QRegularExpression>

#include <chrono>

namespace porlu::core {

using api::Json;

namespace {
// Suspends the coroutine while the event loop keeps running, so the stream can progress during the
// wait. The timer lives in the coroutine's frame, and a negative wait counts as 0.
QCoro::Task<> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(std::max(0, ms));
    co_await timer;
}

// Whether an answer's "sseStatus" says the stream went offline; a status that is not text is refused.
bool reportsOffline(const Json &response)
{
    const auto it = response.find("sseStatus");
    if (it == response.end() || it->is_null())
        return false;
    if (!it->is_string())
        throw std::invalid_argument("\"sseStatus\" is not text");
    return it->get_ref<const std::string &>() == "AUTO_REPLY_OFFLINE";
}

// Whether the object inside an error text carries the offline status.
bool errorTextConfirmsOffline(const LogText &errorText)
{
    // The greedy pattern takes everything from the first "{" to the last "}" on one line, so
    // nested objects stay whole: from 'failed: {"a":{"b":1}} end' it captures {"a":{"b":1}}.
    static const QRegularExpression objectPattern(QStringLiteral("\\{.*\\}"));
    const auto match = errorText.match(objectPattern);
    if (!match.hasMatch())
        return false;
    const Json parsed = api::parseJson(match.captured(0));
    if (!parsed.is_object())
        return false;
    const auto it = parsed.find("sseStatus");
    return it != parsed.end() && it->is_string() && it->get_ref<const std::string &>() == "AUTO_REPLY_OFFLINE";
}
} // namespace

SseInitializationCoordinator::SseInitializationCoordinator(SseCoordinatorLinks links, QObject *parent)
    : QObject(parent)
    , m_links(std::move(links))
    , m_log(LoggerConfig::getLogger(QStringLiteral("SseInitializationCoordinator")))
{}

void SseInitializationCoordinator::setWaits(int afterConnectMs, int afterReconnectMs)
{
    m_afterConnectMs = afterConnectMs;
    m_afterReconnectMs = afterReconnectMs;
}

// Does not stop a start that is under way; it makes that start stale. When it finishes, its
// session no longer equals m_session, so it leaves m_initialized false for the next user.
void SseInitializationCoordinator::resetForSignOut()
{
    ++m_session;
    m_initialized = false;
}

QCoro::Task<> SseInitializationCoordinator::initializationComplete()
{
    QPointer<SseInitializationCoordinator> self(this);
    // Checked before waiting, because a run that has finished does not emit runFinished again and
    // the wait would not end.
    if (!m_runDone)
        co_await qCoro(this, &SseInitializationCoordinator::runFinished);
    // Every waiter gets the same failure as the caller that started the run. If the coordinator
    // died during the wait, its members are not touched.
    if (self && m_runError)
        std::rethrow_exception(m_runError);
}

QCoro::Task<> SseInitializationCoordinator::initialize(QString userId)
{
    if (m_initializing) {
        m_log.info(u"🔄 SSE initialization already in progress, waiting..."_qs);
        if (m_runSession == m_session) {
            co_await initializationComplete();
            co_return;
        }
        // The running start belongs to the user before a sign-out: this user's own follows it, whatever
        // became of the earlier one.
        QPointer<SseInitializationCoordinator> self(this);
        const quint64 session = m_session;
        // The outcome of the earlier user's start is dropped here, so its failure does not reach
        // this user's caller.
        co_await attempt(initializationComplete());
        // Suppose session 1 is starting, a sign-out makes it 2, and this call waits. If another
        // sign-out makes it 3 meanwhile, this request is dropped. Otherwise it passes through all
        // the checks again, so that of several waiters the first starts a run and the others join
        // it.
        if (self && session == m_session)
            co_await initialize(userId);
        co_return;
    }
    if (m_initialized) {
        m_log.info(u"✅ SSE already initialized, skipping..."_qs);
        co_return;
    }
    co_await run(userId);
}

QCoro::Task<> SseInitializationCoordinator::run(QString userId)
{
    QPointer<SseInitializationCoordinator> self(this);
    // All run state is set before the first suspension, so a call that arrives while the stream
    // opens finds the run and its session.
    m_initializing = true;
    m_runDone = false;
    m_runError = nullptr;
    m_runSession = m_session;
    const quint64 session = m_session;
    const auto opened = co_await attempt(openStream(userId));
    // The coordinator is gone, so no member may be read or logged to; only the failure can still
    // be passed on.
    if (!self) {
        opened.rethrowIfFailed();
        co_return;
    }
    if (!opened) {
        m_log.severe(u"❌ SSE initialization failed: "_qs + opened.describeForLog());
        // The failure and both flags are stored before the signal, since a waiter resumed by it
        // reads them and may call initialize again straight away.
        m_runError = opened.failure();
        m_runDone = true;
        m_initializing = false;
        Q_EMIT runFinished();
        opened.rethrowIfFailed();
    }
    // Stays false when a sign-out came in between: a run begun in session 4 that ends in session 5
    // does not count as the new user's start.
    m_initialized = session == m_session;
    m_runDone = true;
    m_log.info(u"✅ SSE initialization coordinator completed successfully"_qs);
    m_initializing = false;
    Q_EMIT runFinished();
}

QCoro::Task<> SseInitializationCoordinator::openStream(QString userId)
{
    QPointer<SseInitializationCoordinator> self(this);
    SseService &sse = m_links.sse();
    SseProvider &provider = m_links.provider();
    // Handlers are in place before the connection opens, so the first events find them. A later
    // start keeps those already registered.
    if (SseEventHandlerFactory::instance().isEmpty())
        provider.registerHandlers();
    ChatUnreadStateManager &unread = m_links.unread();

    // Retries and streams of an earlier user end here, so nothing is sent with an old token; this user's
    // own attempt or scheduled retry carries on, and connect waits for it.
    const QString prefix = u"user_"_qs + userId + u"_"_qs;
    // The closing underscore in the prefix keeps ids apart: for user 12 it is "user_12_", which a
    // client id beginning "user_123_" does not match, so user 123's stream is disconnected.
    if (sse.clientId() && !sse.clientId()->startsWith(prefix)) {
        co_await sse.disconnect();
        if (!self)
            co_return;
    }
    co_await sse.connect(userId);
    if (!self)
        co_return;
    co_await pause(m_afterConnectMs);
    if (!self)
        co_return;
    // One second try, after which the start goes on even without a connection. An absent stream
    // therefore does not fail the start by itself.
    if (!sse.isConnected()) {
        m_log.warning(u"⚠️ SSE connection not established after wait, attempting reconnect..."_qs);
        co_await sse.reconnect();
        if (!self)
            co_return;
        co_await pause(m_afterReconnectMs);
        if (!self)
            co_return;
        if (!sse.isConnected())
            m_log.severe(u"❌ SSE connection failed, but continuing initialization..."_qs);
    }
    // Done whether or not the stream is connected.
    co_await unread.ensureEventSubscriptionsInitialized();
    if (!self)
        co_return;
    if (sse.isConnected()) {
        // A failure in the call engine is logged and goes no further, so it cannot fail the start
        // of the stream.
        const auto subscribed = co_await attempt(subscribeCallEngine());
        if (!self)
            co_return;
        if (!subscribed)
            m_log.warning(u"📞 WebRTCService not available for initialization: "_qs + subscribed.describeForLog());
    }
}

QCoro::Task<> SseInitializationCoordinator::subscribeCallEngine()
{
    // Both an unset lookup and one that answers null skip the step without an error.
    if (auto *engine = m_links.callEngine ? m_links.callEngine() : nullptr)
        co_await engine->ensureSSESubscriptionsInitialized();
}

SseConnectionDetector::SseConnectionDetector(SseService &sse)
    : m_log(LoggerConfig::getLogger(QStringLiteral("SseConnectionDetector")))
    , m_sse(sse)
{}

void SseConnectionDetector::setWaits(int afterResetMs, int afterReconnectMs)
{
    m_afterResetMs = afterResetMs;
    m_afterReconnectMs = afterReconnectMs;
}

bool SseConnectionDetector::checkConnection() const
{
    const Json health = m_sse.getConnectionHealth();
    // A health report without the flag counts as not connected.
    if (health.value("isConnected", false))
        return true;
    m_log.warning(QStringLiteral("SSE connection is not established"));
    return false;
}

QString SseConnectionDetector::getConnectionIssueDescription() const
{
    // Shown to the user after the chat's own words, so in the user's language.
    const auto &l = l10n::catalogue();
    const Json health = m_sse.getConnectionHealth();
    if (!health.value("isConnected", false))
        return l.connectionIssueNotEstablished();
    if (health.value("isConnecting", false))
        return l.connectionIssueConnecting();
    return l.connectionIssueNormal();
}

// False covers two cases: a step threw, or all steps ran and the stream was still not connected
// after the last wait.
QCoro::Task<bool> SseConnectionDetector::forceReconnect()
{
    const auto reconnected = co_await attempt(resetAndReconnect());
    if (!reconnected) {
        m_log.severe(u"Force reconnect failed: "_qs + reconnected.describeForLog());
        co_return false;
    }
    co_return *reconnected;
}

QCoro::Task<bool> SseConnectionDetector::resetAndReconnect()
{
    m_log.info(u"Force reconnecting SSE connection..."_qs);
    co_await m_sse.forceResetConnection();
    co_await pause(m_afterResetMs);
    co_await m_sse.reconnect();
    co_await pause(m_afterReconnectMs);
    // Read once, after the wait, so a connection that comes up later than m_afterReconnectMs is
    // still reported as failed.
    const bool ok = m_sse.isConnected();
    m_log.info(u"Force reconnect result: "_qs + (ok ? u"success"_qs : u"failed"_qs));
    co_return ok;
}

SseConnectionManager::SseConnectionManager(SseService &sse)
    : m_log(LoggerConfig::getLogger(QStringLiteral("SseConnectionManager")))
    , m_sse(sse)
{}

void SseConnectionManager::setWaits(int afterDisconnectMs, int afterReconnectMs)
{
    m_afterDisconnectMs = afterDisconnectMs;
    m_afterReconnectMs = afterReconnectMs;
}

// Failures end here in the log, and no result is returned; callers that need the outcome must ask
// the service.
QCoro::Task<> SseConnectionManager::reconnectSse()
{
    const auto reconnected = co_await attempt(disconnectAndReconnect());
    if (!reconnected)
        m_log.severe(u"重新發起 SSE 連接時發生錯誤: "_qs + reconnected.describeForLog());
}

QCoro::Task<> SseConnectionManager::disconnectAndReconnect()
{
    m_log.info(u"開始重新發起 SSE 連接..."_qs);
    co_await m_sse.disconnect();
    co_await pause(m_afterDisconnectMs);
    co_await m_sse.reconnect();
    co_await pause(m_afterReconnectMs);
    if (m_sse.isConnected())
        m_log.info(u"SSE 重新連接成功"_qs);
    else
        m_log.warning(u"SSE 重新連接失敗"_qs);
}

// True means the answer reported the offline status and a reconnect was carried out, not that the
// stream is connected again, because reconnectSse logs its failures itself. A status that is not
// text makes reportsOffline throw, which is logged here and answered with false.
QCoro::Task<bool> SseConnectionManager::handleMessageResponse(Json response)
{
    const auto offline = attemptNow([&response] { return reportsOffline(response); });
    if (!offline) {
        m_log.warning(u"處理訊息響應時發生錯誤: "_qs + offline.describeForLog());
        co_return false;
    }
    if (!*offline)
        co_return false;
    m_log.warning(u"Detected AUTO_REPLY_OFFLINE status, need to reconnect SSE"_qs);
    const auto reconnected = co_await attempt(reconnectSse());
    if (!reconnected) {
        m_log.warning(u"處理訊息響應時發生錯誤: "_qs + reconnected.describeForLog());
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> SseConnectionManager::handleErrorResponse(LogText errorText)
{
    // A plain text search comes first, so ordinary errors skip the parsing. The word alone is not
    // enough: it must be the "sseStatus" of the object in the text, and "AUTO_REPLY_OFFLINE" in
    // bare prose gives false.
    if (!errorText.contains(u"AUTO_REPLY_OFFLINE"_qs))
        co_return false;
    m_log.warning(u"錯誤響應中包含 AUTO_REPLY_OFFLINE 狀態"_qs);
    const auto confirmed = attemptNow([&errorText] { return errorTextConfirmsOffline(errorText); });
    if (!confirmed)
        m_log.warning(u"解析錯誤響應失敗: "_qs + confirmed.describeForLog());
    // Text that could not be parsed is treated like an unconfirmed status, so neither causes a
    // reconnect.
    if (!confirmed || !*confirmed)
        co_return false;
    m_log.warning(u"確認需要重新連接 SSE"_qs);
    const auto reconnected = co_await attempt(reconnectSse());
    if (!reconnected) {
        m_log.warning(u"處理錯誤響應時發生錯誤: "_qs + reconnected.describeForLog());
        co_return false;
    }
    co_return true;
}

} // namespace porlu::core
