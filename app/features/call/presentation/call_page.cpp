/*
 * Runs one voice call on screen, from ringing to the way back. initializeCall() hooks the page
 * into the call manager and then either adopts the call already under way or places one. News
 * comes in by two routes, the manager's callbacks and the event bus; both end in m_callState,
 * m_awaitingAnswer and m_notice, from which render() redraws the page. The page's own ways back go
 * through goBackAfter(), and m_hasNavigatedBack makes sure that it goes back once. Work started by
 * the page runs in m_actions, apart from what must outlive it.
 */
#include "features/call/presentation/call_page.h"

#include "features/call/presentation/webrtc_manager.h"
#include "features/call/presentation/widgets/call_page_parts.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/utils/logger_config.h"

#include "porlu/api/errors.h"
#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QPainter>
#include <QPointer>

namespace porlu::features::call {

namespace {

constexpr int kCallHeaderInset = 20;
constexpr int kCallControlsLift = 40;

// Opens the buyer's home in place of the whole stack, else in place of the top page.
QCoro::Task<> callPageGoHome(QPointer<core::AppRouter> router)
{
    core::Logger &logger = core::LoggerConfig::getLogger(u"CallPage"_qs);
    QList<core::PageRouteInfo> home;
    home.append(core::UserHomeRoute::of(core::UserHomeRouteArgs()));
    // Two kinds of failure are told apart: an attempt without a value threw, while a value of
    // false means that the router refused.
    auto all = co_await core::attempt(router->replaceAll(std::move(home)));
    if (all && *all) {
        logger.info(u"Navigated to home page after call ended"_qs);
        co_return;
    }
    logger.warning(u"Failed to navigate back: "_qs + (all ? QStringLiteral("refused") : all.describeForLog()));
    // The router may have been destroyed during the wait, and the QPointer then reads null.
    if (!router)
        co_return;
    auto top = co_await core::attempt(router->replacePath(u"/home"_qs));
    if (top && *top)
        logger.info(u"Navigated to home page in place of the call page"_qs);
    else
        logger.severe(u"All navigation methods failed: "_qs + (top ? QStringLiteral("refused") : top.describeForLog()));
}

// A missing key and a JSON null both give an empty string. Values that are not strings, such as a
// numeric callId, are turned into text instead of being dropped.
QString callJsonText(const api::Json &event, const char *key)
{
    const auto it = event.find(key);
    if (it == event.end() || it->is_null())
        return {};
    return it->is_string() ? api::jsonString(*it) : api::jsonTextForm(*it);
}

} // namespace

CallPage::CallPage(core::AppRouter &router, quint64 entryId, CallPageServices services, core::CallPartner partner,
                   QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_entryId(entryId)
    , m_services(services)
    , m_partner(std::move(partner))
    , m_logger(core::LoggerConfig::getLogger(u"CallPage"_qs))
{
    setObjectName(u"callPage"_qs);
    m_remote = new CallRemoteView(m_partner.avatar, m_partner.name, this);
    m_header = new CallerInfoHeader(m_partner.name, this);
    m_controls = new CallControlBar([this] { toggleAudio(); }, [this] { endCall(); }, this);
    render();
    // The three parts must exist by now: a QCoro task runs straight away up to its first
    // suspension, so initializeCall() can call render() before the constructor is done.
    m_actions.launch(initializeCall(), u"CallPage.initializeCall"_qs);
    initializeEventBusListening();
}

CallPage::~CallPage()
{
    // Also renders, which the child widgets still allow: QWidget's destructor deletes them after
    // this body.
    stopCallTimer();
    m_eventBusSubscription.cancel();
    m_logger.info(u"🎬 [CallPage] EventBus subscription cleaned up"_qs);
    // Closing the page always ends the call here: an active one is hung up first.
    if (m_services.manager)
        core::startDetached(m_services.manager->reset(), u"CallPage.reset"_qs);
}

// Gives at least eight characters, hours first: 3725 seconds are 1 hour, 2 minutes and 5 seconds,
// so "1:02:05" is padded to "01:02:05". From 100 hours on the text grows to nine, as in
// "100:00:00", and a negative count shows as zero.
QString CallPage::durationText(qint64 seconds)
{
    const qint64 total = qMax<qint64>(0, seconds);
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'))
        .rightJustified(8, QLatin1Char('0'));
}

// No auth service, a failed request and a profile without an id all come out as an empty result; a
// failed request is also logged. The id is returned as text, the form the manager's initialize()
// takes.
QCoro::Task<std::optional<QString>> CallPage::getCurrentUserId()
{
    if (!m_services.auth)
        co_return std::nullopt;
    auto profile = co_await m_actions.guard(core::attempt(m_services.auth->getProfile()));
    if (!profile) {
        m_logger.severe(u"Failed to get current user ID: "_qs + profile.describeForLog());
        co_return std::nullopt;
    }
    if (!*profile || !(*profile)->id)
        co_return std::nullopt;
    co_return QString::number(*(*profile)->id);
}

QCoro::Task<> CallPage::initializeCall()
{
    try {
        const std::optional<QString> userId = co_await getCurrentUserId();
        if (!userId) {
            m_logger.severe(u"Failed to get current user ID"_qs);
            setCallState(u"failed"_qs);
            co_return;
        }
        WebRTCManager *manager = m_services.manager;
        if (!manager) {
            m_logger.severe(u"Failed to initialize WebRTC Manager"_qs);
            setCallState(u"failed"_qs);
            co_return;
        }
        if (!manager->isInitialized()) {
            // Awaited in a statement of its own: a task made inside a short-circuit condition is freed twice.
            const bool initialized = co_await m_actions.guard(manager->initialize(*userId));
            if (!initialized) {
                m_logger.severe(u"Failed to initialize WebRTC Manager"_qs);
                setCallState(u"failed"_qs);
                co_return;
            }
        }
        // The manager keeps these after the page closed, until the next page sets its own.
        const QPointer<CallPage> page(this);
        manager->onRemoteStream = [page](const RtcMediaStream &stream) {
            if (page)
                page->onRemoteStream(stream);
        };
        manager->onCallStateChange = [page](const QString &state) {
            if (page)
                page->onCallStateChange(state);
        };
        manager->onCallEnded = [page](const QString &callId) {
            if (page)
                page->onCallEnded(callId);
        };
        if (manager->isCallActive()) {
            if (manager->isCallConnected()) {
                // Answered on the card, or answered before the page showed: the time counts from now.
                setCallState(u"connected"_qs);
                startCallTimer();
            } else {
                // Placed by the conversation and still ringing at the other end.
                setCallState(u"initiated"_qs);
                awaitAnswer();
            }
            co_return;
        }
        setCallState(u"connecting"_qs);
        // A start that succeeds is not yet an answer: the ringing wait begins unless the
        // connection came up during the start.
        const bool started = co_await m_actions.guard(manager->startAudioCall(m_partner.userId));
        if (!started)
            setCallState(u"failed"_qs);
        else if (!manager->isCallConnected())
            awaitAnswer();
    } catch (const core::Cancelled &) {
        // Cancellation passes through, so that it is not mistaken for a failed call and shown as
        // one.
        throw;
    } catch (...) {
        m_logger.severe(u"Failed to initialize call: "_qs + api::describeFailureForLog(std::current_exception()));
        setCallState(u"failed"_qs);
    }
}

void CallPage::initializeEventBusListening()
{
    m_eventBusSubscription = m_services.bus.on(u"WEBRTC_STATE_CHANGE"_qs)
                                 .listen([this](const api::Json &event) { onBusStateChange(event); }, {}, this);
}

void CallPage::onBusStateChange(const api::Json &event)
{
    if (!event.is_object())
        return;
    const QString state = callJsonText(event, "state");
    const QString callId = callJsonText(event, "callId");
    m_logger.info(u"📊 [CallPage EventBus] Received state change: "_qs + state + u" for call: "_qs + callId);
    // Any call's end counts: the page follows the one call the user can be in.
    if (state == u"ended" || state == u"call_ended") {
        // This check alone does not stop doubles: the flag is set once the delay is over, so
        // goBackLater() checks it again.
        if (m_hasNavigatedBack) {
            m_logger.info(u"📞 [CallPage EventBus] Already navigated back, skipping duplicate navigation"_qs);
            return;
        }
        m_logger.info(u"Call ended: "_qs + callId);
        stopAwaitingAnswer();
        stopCallTimer();
        goBackAfter(kBackAfterBusMs, u"✅ [CallPage] Navigated back after EventBus call ended"_qs);
    } else if (state == u"rejected") {
        // The notice is for the caller who was still waiting; a call rejected in any other state
        // goes back without it.
        if (m_awaitingAnswer)
            tellDeclined();
        if (m_hasNavigatedBack) {
            m_logger.info(u"🚫 [CallPage EventBus] Already navigated back, skipping duplicate navigation"_qs);
            return;
        }
        stopCallTimer();
        goBackAfter(kBackAfterBusMs, u"✅ [CallPage] Navigated back after EventBus call rejected"_qs);
    } else if (state == u"connected" || state == u"failed") {
        // Just the state: the timer and the ringing wait are left to onCallStateChange().
        setCallState(state);
    } else {
        m_logger.fine(u"📊 [CallPage EventBus] State change ignored: "_qs + state);
    }
}

void CallPage::onRemoteStream(const RtcMediaStream &stream)
{
    m_logger.info(u"Remote stream attached: "_qs + stream.id);
    m_hasRemoteStream = true;
    // A stream alone does not count as an answer. The ringing flag stays as it is here, so
    // render() keeps showing the calling line until onCallStateChange() clears it.
    setCallState(u"connected"_qs);
}

void CallPage::onCallStateChange(const QString &state)
{
    m_logger.info(u"Call state changed: "_qs + state);
    // The other party declined while it rang here: the caller is told, not just sent back.
    if (state == u"rejected" && m_awaitingAnswer)
        tellDeclined();
    setCallState(state);
    if (state == u"connected" || state == u"accepted") {
        // The connection starts the time, on both sides alike.
        stopAwaitingAnswer();
        // Both "accepted" and "connected" may arrive for one call; the second start finds the
        // timer running and keeps the count.
        startCallTimer();
        return;
    }
    if (state == u"ended" || state == u"rejected" || state == u"failed") {
        stopAwaitingAnswer();
        stopCallTimer();
        // "ended" goes back through onCallEnded.
        if (state != u"ended" && !m_hasNavigatedBack)
            goBackAfter(kBackAfterStateMs, u"Navigated back after state change: "_qs + state);
    }
}

void CallPage::onCallEnded(const QString &callId)
{
    m_logger.info(u"Call ended: "_qs + callId);
    stopCallTimer();
    if (m_hasNavigatedBack) {
        m_logger.info(u"Already navigated back, skipping duplicate navigation"_qs);
        return;
    }
    // The one way back with the home fallback: if the page cannot be popped, the stack is replaced
    // by the home page.
    goBackAfter(kBackAfterStateMs, u"Navigated back after call ended"_qs, true);
}

void CallPage::startCallTimer()
{
    if (m_timer)
        return;
    m_timer = m_services.clock.createTimer(this);
    connect(m_timer, &core::KitTimer::timeout, this, &CallPage::onTick);
    m_timer->start(kTickMs);
}

void CallPage::awaitAnswer()
{
    m_awaitingAnswer = true;
    if (!m_noAnswerTimer) {
        m_noAnswerTimer = m_services.clock.createTimer(this);
        connect(m_noAnswerTimer, &core::KitTimer::timeout, this, &CallPage::onNoAnswer);
    }
    m_noAnswerTimer->start(kNoAnswerMs);
    render();
}

void CallPage::stopAwaitingAnswer()
{
    if (m_noAnswerTimer) {
        m_noAnswerTimer->stop();
        // deleteLater() because onNoAnswer() gets here from this timer's own timeout signal.
        // Clearing the pointer makes the next awaitAnswer() create a fresh timer.
        m_noAnswerTimer->deleteLater();
        m_noAnswerTimer = nullptr;
    }
    if (!m_awaitingAnswer)
        return;
    m_awaitingAnswer = false;
    render();
}

void CallPage::onNoAnswer()
{
    if (!m_awaitingAnswer)
        return;
    m_logger.info(u"No answer within the ringing time: ending the call"_qs);
    // The wait is closed first, so a "rejected" that arrives during the hang-up below is not
    // announced as a decline. The notice stays on the state line while the call ends.
    stopAwaitingAnswer();
    m_notice = l10n::catalogue().callNoAnswer();
    core::AppToast::info(this, *m_notice);
    render();
    endCall();
}

void CallPage::tellDeclined()
{
    stopAwaitingAnswer();
    // A notice already shown is kept, so the first reason given to the user stands; the bus and
    // the manager can both report one decline.
    if (m_notice)
        return;
    m_notice = l10n::catalogue().callDeclined();
    core::AppToast::info(this, *m_notice);
    render();
}

void CallPage::stopCallTimer()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    // Reset even without a timer, so a later startCallTimer() counts from zero.
    m_callSeconds = 0;
    render();
}

void CallPage::onTick()
{
    // A tick that comes after stopCallTimer() is dropped, since there is no timer left to arm
    // again.
    if (!m_timer)
        return;
    // Counted in ticks, not read from a clock.
    ++m_callSeconds;
    m_timer->start(kTickMs);
    render();
}

void CallPage::answerCall(bool accept)
{
    const QString action = accept ? u"accept"_qs : u"reject"_qs;
    WebRTCManager *manager = m_services.manager;
    m_logger.info(u"📞 [CallPage] Attempting to "_qs + action + u" call, isAnswering="_qs
                  + (m_isAnswering ? u"true"_qs : u"false"_qs) + u", callState="_qs + m_callState);
    if (m_isAnswering) {
        m_logger.warning(u"🚫 [CallPage] Already answering, ignoring duplicate request"_qs);
        return;
    }
    if (m_callState == u"accepted" || m_callState == u"connected" || m_callState == u"ended") {
        m_logger.warning(u"🚫 [CallPage] Call already in final state: "_qs + m_callState);
        return;
    }
    if (!manager || (!manager->isIncomingCall() && !manager->currentCallId())) {
        m_logger.warning(u"❗ [CallPage] No incoming call to answer (isIncomingCall="_qs
                         + (manager && manager->isIncomingCall() ? u"true"_qs : u"false"_qs) + u", currentCallId="_qs
                         + (manager ? manager->currentCallId().value_or(u"null"_qs) : u"null"_qs) + u")"_qs);
        return;
    }
    m_logger.info(u"✅ [CallPage] Proceeding with "_qs + action + u" action"_qs);
    // Set before the launch: answerSteps() may run to its end at once, and it clears the flag
    // there. Set afterwards, the flag could stay true and block further answers.
    m_isAnswering = true;
    m_actions.launch(answerSteps(accept), u"CallPage.answerCall"_qs);
}

QCoro::Task<> CallPage::answerSteps(bool accept)
{
    try {
        const bool answered = co_await m_actions.guard(m_services.manager->answerCall(accept));
        // Accepting turns the manager's result into connected or failed; rejecting goes back
        // whatever the result was.
        if (accept) {
            if (answered) {
                m_logger.info(u"✅ [CallPage] Answer successful, setting state to connected"_qs);
                setCallState(u"connected"_qs);
            } else {
                m_logger.warning(u"⚠️ [CallPage] Answer failed"_qs);
                setCallState(u"failed"_qs);
            }
        } else {
            goBackAfter(kBackAfterHangUpMs, u"✅ [CallPage] Navigated back after rejecting call"_qs);
        }
    } catch (const core::Cancelled &) {
        throw;
    } catch (...) {
        m_logger.severe(u"❌ [CallPage] Error during answer call: "_qs
                        + api::describeFailureForLog(std::current_exception()));
        setCallState(u"failed"_qs);
    }
    m_logger.info(u"🏁 [CallPage] Answer call attempt completed, _isAnswering = false"_qs);
    m_isAnswering = false;
    render();
}

void CallPage::endCall()
{
    stopCallTimer();
    // A failing hang-up is reported like any task nobody awaits; the page stays and can be tried again.
    m_actions.launch(endCallSteps(), u"CallPage.endCall"_qs);
}

QCoro::Task<> CallPage::endCallSteps()
{
    if (m_services.manager)
        co_await m_actions.guard(m_services.manager->endCall());
    goBackAfter(kBackAfterHangUpMs, u"Navigated back after end call"_qs);
}

void CallPage::toggleAudio()
{
    if (!m_services.manager)
        return;
    try {
        m_isAudioEnabled = m_services.manager->toggleAudio();
    } catch (...) {
        // The button keeps its state; the failure is reported like any unawaited task's.
        core::reportUncaughtError(std::current_exception(), u"CallPage.toggleAudio"_qs);
    }
    render();
}

void CallPage::goBackAfter(int ms, QString log, bool homeFallback)
{
    if (m_hasNavigatedBack)
        return;
    m_actions.launch(goBackLater(ms, std::move(log), homeFallback), u"CallPage.goBack"_qs);
}

QCoro::Task<> CallPage::goBackLater(int ms, QString log, bool homeFallback)
{
    co_await m_actions.guard(callDelay(m_services.clock, ms, this));
    // Several of these waits can overlap, say from the bus and from the manager for the same end.
    // The first to run out goes back; the others stop here.
    if (m_hasNavigatedBack)
        co_return;
    m_hasNavigatedBack = true;
    // The pop may destroy the page, so what is used after it does not come from the members: the
    // logger and the router are taken out beforehand, and log belongs to the coroutine.
    core::Logger &logger = m_logger;
    const QPointer<core::AppRouter> router(&m_router);
    if (popThisPage()) {
        logger.info(log);
        co_return;
    }
    if (homeFallback) {
        // Detached rather than run in m_actions, because the navigation takes away the page that
        // owns m_actions.
        core::startDetached(callPageGoHome(router), u"CallPage.goHome"_qs);
        co_return;
    }
    logger.warning(u"Failed to navigate back: the call page is not on top"_qs);
}

bool CallPage::popThisPage()
{
    const auto &stack = m_router.stack();
    // Another page may lie on top, or this one may already be gone; popping then would close the
    // wrong page. The check for an empty stack has to come first, since last() needs an entry.
    if (stack.isEmpty() || stack.last().id != m_entryId || !m_router.canPop())
        return false;
    return m_router.pop();
}

void CallPage::setCallState(const QString &state)
{
    m_callState = state;
    render();
}

void CallPage::render()
{
    if (!m_header)
        return;
    const bool connected = m_callState == u"connected" && !m_awaitingAnswer;
    // The state line takes the first that applies: a notice, the calling text, the running time,
    // or the bare state word such as "failed".
    if (m_notice)
        m_header->setStateLine(*m_notice);
    else if (m_awaitingAnswer)
        m_header->setStateLine(l10n::catalogue().callCalling());
    else
        m_header->setStateLine(connected ? durationText(m_callSeconds) : m_callState);
    m_remote->setConnected(connected, m_hasRemoteStream);
    m_controls->setAudioEnabled(m_isAudioEnabled);
    const bool ringing = m_callState == u"incoming";
    if (ringing && !m_incoming) {
        m_incoming = new CallIncomingOverlay(
            m_partner.name, m_partner.avatar, [this] { answerCall(true); }, [this] { answerCall(false); }, this);
        m_incoming->show();
    } else if (!ringing && m_incoming) {
        m_incoming->hide();
        // deleteLater() because this can run from a press on the overlay's own buttons, through
        // answerCall() and setCallState().
        m_incoming->deleteLater();
        m_incoming = nullptr;
    }
    placeParts();
}

void CallPage::placeParts()
{
    m_remote->move((width() - m_remote->width()) / 2, (height() - m_remote->height()) / 2);
    m_header->adjustSize();
    m_header->move(kCallHeaderInset, kCallHeaderInset);
    // At least as wide as its text, and otherwise the page less both insets: a width of 400 gives
    // 400 - 2 * 20 = 360.
    m_header->resize(qMax(m_header->sizeHint().width(), width() - 2 * kCallHeaderInset), m_header->sizeHint().height());
    const int barHeight = m_controls->sizeHint().height();
    // Full width, with its lower edge kCallControlsLift above the bottom: a bar 72 high on a page
    // of 800 starts at 800 - 40 - 72 = 688.
    m_controls->setGeometry(0, height() - kCallControlsLift - barHeight, width(), barHeight);
    if (m_incoming) {
        m_incoming->setGeometry(rect());
        m_incoming->raise();
    }
}

void CallPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The parts are placed by hand, not by a layout, so a change of size has to move them here.
    placeParts();
}

void CallPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

} // namespace porlu::features::call

#include "moc_call_page.cpp"
