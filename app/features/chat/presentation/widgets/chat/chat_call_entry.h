#pragma once

#include "core/async/completer.h"
#include "core/async/coroutine_scope.h"
#include "core/services/call/call_manager.h"

#include "porlu/api/model/chat_session.h"

#include <QCoroTask>

#include <QObject>

#include <functional>
#include <optional>

class QWidget;

namespace porlu::core {
class AppRouter;
class KitClock;
class Logger;
} // namespace porlu::core

namespace porlu::features::chat {

// What the conversation's call entry reads of its view.
struct ChatCallEntryLinks {
    // The call manager; null when calls are not available. Asked once, shared by every caller.
    std::function<QCoro::Task<core::IWebRTCManager *>()> callManager;
    core::AppRouter *router = nullptr; // where the call page opens; null: it does not
    core::KitClock *clock = nullptr;   // null: the event loop's timers
    std::function<const std::optional<api::ChatSession> &()> session;
    std::function<std::optional<qint64>()> receiver;
    std::function<void(bool starting)> setCallStarting;
};

// The conversation's voice-call entry: prepares the call manager shortly after the view opened, places the
// call when the input bar's button is pressed and opens the call page.
class ChatCallEntry : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPrepareDelayMs = 500;
    static constexpr int kStartingHoldMs = 2000;

    ChatCallEntry(ChatCallEntryLinks links, QWidget *view);

    // Prepares the manager for the current user after a short wait; started without waiting.
    void prepare();
    // The input bar's call action.
    void startAudioCall();
    bool isCallStarting() const { return m_isCallStarting; }

    QCoro::Task<core::IWebRTCManager *> ensureWebRTCManager();
    static void handleIncomingCall(const api::Json &call);

private:
    QCoro::Task<> initializeWebRTC();
    QCoro::Task<> startSteps();
    QCoro::Task<> holdStartingThenClear();
    void setCallStarting(bool starting);
    void notice(const QString &text, bool orange, int ms = -1);

    ChatCallEntryLinks m_links;
    QWidget *m_view;
    core::KitClock &m_clock;
    core::Logger &m_log;
    bool m_isCallStarting = false;
    core::IWebRTCManager *m_cachedCallManager = nullptr;
    std::optional<core::Completer<core::IWebRTCManager *>> m_pendingCallManager;
    core::CoroutineScope m_tasks;
};

} // namespace porlu::features::chat
