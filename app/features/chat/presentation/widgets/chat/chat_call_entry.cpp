#include "features/chat/presentation/widgets/chat/chat_call_entry.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/json.h"

#include <QWidget>

#include <stdexcept>

namespace porlu::features::chat {

namespace {

constexpr int kCallEntryNoticeMs = 3000;

QCoro::Task<> chatCallDelay(core::KitClock &clock, int ms, QObject *context)
{
    // The timer goes with `context`: a wait whose owner is gone ends as cancelled instead of waiting forever.
    core::KitTimer *timer = clock.createTimer(context);
    core::Completer<bool> due;
    QObject::connect(timer, &core::KitTimer::timeout, timer, [due, timer]() mutable {
        due.complete(true);
        timer->deleteLater();
    });
    QObject::connect(timer, &QObject::destroyed, [due]() mutable { due.complete(false); });
    timer->start(ms);
    if (!co_await due.value())
        throw core::Cancelled();
}

QString chatCallField(const api::Json &call, const char *key, const QString &fallback)
{
    if (!call.is_object())
        return fallback;
    const auto it = call.find(key);
    if (it == call.end() || it->is_null())
        return fallback;
    return it->is_string() ? api::jsonString(*it) : api::jsonTextForm(*it);
}

// A failed call operation's own message for the user, else the general one.
QString chatCallFailureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const core::CallFailureMessage &call) {
        return call.friendlyMessage();
    } catch (...) {
    }
    return l10n::catalogue().voiceCallStartFailed();
}

} // namespace

ChatCallEntry::ChatCallEntry(ChatCallEntryLinks links, QWidget *view)
    : QObject(view)
    , m_links(std::move(links))
    , m_view(view)
    , m_clock(m_links.clock ? *m_links.clock : core::KitClock::system())
    , m_log(core::LoggerConfig::getLogger(u"ChatView"_qs))
{}

void ChatCallEntry::prepare()
{
    m_tasks.launch(initializeWebRTC(), u"ChatView.initializeWebRTC"_qs);
}

void ChatCallEntry::handleIncomingCall(const api::Json &call)
{
    // The card of the call area shows the call; the conversation only notes it.
    core::LoggerConfig::getLogger(u"ChatView"_qs)
        .info(u"📞 [ChatView] Incoming call from "_qs + chatCallField(call, "fromUserId", u"null"_qs) + u", type: "_qs
              + chatCallField(call, "callType", u"audio"_qs) + u", callId: "_qs
              + chatCallField(call, "callId", u"null"_qs));
}

QCoro::Task<core::IWebRTCManager *> ChatCallEntry::ensureWebRTCManager()
{
    if (m_cachedCallManager)
        co_return m_cachedCallManager;
    if (m_pendingCallManager) {
        const core::Completer<core::IWebRTCManager *> pending = *m_pendingCallManager;
        co_return co_await m_tasks.guard(pending.value());
    }
    core::Completer<core::IWebRTCManager *> pending;
    m_pendingCallManager = pending;
    core::IWebRTCManager *manager = nullptr;
    std::exception_ptr failure;
    try {
        if (m_links.callManager)
            manager = co_await m_tasks.guard(m_links.callManager());
    } catch (const core::Cancelled &) {
        pending.complete(nullptr);
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    m_cachedCallManager = manager;
    // Without a manager the next press asks again.
    if (!manager)
        m_pendingCallManager.reset();
    pending.complete(manager);
    if (failure)
        std::rethrow_exception(failure);
    co_return manager;
}

QCoro::Task<> ChatCallEntry::initializeWebRTC()
{
    co_await m_tasks.guard(chatCallDelay(m_clock, kPrepareDelayMs, this));
    try {
        const std::optional<api::ChatSession> &session = m_links.session();
        if (!session)
            throw std::runtime_error("The session is not loaded yet");
        if (!session->currentUser) {
            m_log.warning(u"Cannot initialize WebRTC Manager: currentUserId is null"_qs);
            co_return;
        }
        const QString userId = QString::number(session->currentUser->id);
        core::IWebRTCManager *manager = co_await ensureWebRTCManager();
        if (!manager)
            throw std::runtime_error("No call manager is available");
        manager->setOnIncomingCall(&ChatCallEntry::handleIncomingCall);
        co_await m_tasks.guard(manager->initialize(userId));
    } catch (const core::Cancelled &) {
        throw;
    } catch (...) {
        m_log.severe(u"Failed to initialize WebRTC Manager: "_qs
                     + core::describeFailureForLog(std::current_exception()));
    }
}

void ChatCallEntry::startAudioCall()
{
    if (m_isCallStarting) {
        m_log.warning(u"🚫 [ChatView] Call already in progress, ignoring duplicate request"_qs);
        notice(l10n::catalogue().callInProgressWait(), true, ChatCallEntry::kStartingHoldMs);
        return;
    }
    setCallStarting(true);
    m_tasks.launch(startSteps(), u"ChatView.startAudioCall"_qs);
}

QCoro::Task<> ChatCallEntry::startSteps()
{
    const auto &l = l10n::catalogue();
    try {
        const std::optional<qint64> receiver = m_links.receiver ? m_links.receiver() : std::nullopt;
        if (!receiver)
            throw std::runtime_error("The conversation's receiver is not known");
        const QString receiverId = QString::number(*receiver);
        core::IWebRTCManager *manager = co_await ensureWebRTCManager();
        if (!manager)
            throw std::runtime_error("Calls are not available");
        bool ready = true;
        if (!manager->isInitialized()) {
            const std::optional<api::ChatSession> &session = m_links.session();
            if (!session || !session->currentUser) {
                m_log.severe(u"❌ [ChatView] Current user ID is null"_qs);
                notice(l.currentUserInfoUnavailableRelogin(), false);
                ready = false;
            } else if (!co_await m_tasks.guard(manager->initialize(QString::number(session->currentUser->id)))) {
                m_log.severe(u"❌ [ChatView] Failed to initialize WebRTC Manager"_qs);
                notice(l.webrtcInitializeFailed(), false);
                ready = false;
            }
        }
        if (ready) {
            if (!co_await m_tasks.guard(manager->startAudioCall(receiverId))) {
                m_log.warning(u"⚠️ [ChatView] Failed to start audio call to "_qs + receiverId);
                notice(l.voiceCallFailed(), false);
            } else if (m_links.router) {
                const std::optional<api::ChatSession> &session = m_links.session();
                core::CallPartner partner;
                partner.userId = receiverId;
                partner.avatar = session ? session->partnerAvatar : std::nullopt;
                const QString partnerId = session ? QString::number(session->partnerId) : receiverId;
                partner.name = session && session->partnerName && !session->partnerName->isEmpty()
                                   ? *session->partnerName
                                   : u"User "_qs + partnerId;
                core::startDetached(manager->openCallPage(*m_links.router, partner), u"ChatView.openCallPage"_qs);
            }
        }
    } catch (const core::Cancelled &) {
        throw;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        m_log.severe(u"❌ [ChatView] Failed to start audio call: "_qs + core::describeFailureForLog(failure));
        notice(chatCallFailureText(failure), false);
    }
    m_tasks.launch(holdStartingThenClear(), u"ChatView.callStartingHold"_qs);
}

QCoro::Task<> ChatCallEntry::holdStartingThenClear()
{
    co_await m_tasks.guard(chatCallDelay(m_clock, kStartingHoldMs, this));
    setCallStarting(false);
}

void ChatCallEntry::setCallStarting(bool starting)
{
    m_isCallStarting = starting;
    if (m_links.setCallStarting)
        m_links.setCallStarting(starting);
}

void ChatCallEntry::notice(const QString &text, bool orange, int ms)
{
    if (!m_view)
        return;
    core::AppToast::show(m_view, text, orange ? core::ToastKind::warning : core::ToastKind::error,
                         ms > 0 ? ms : kCallEntryNoticeMs);
}

} // namespace porlu::features::chat

#include "moc_chat_call_entry.cpp"
