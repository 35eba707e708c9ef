#pragma once

#include "porlu/api/json_fwd.h"

#include <QCoroTask>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace porlu::core {

class AppRouter;

// The other party of a call as the call screens show them.
struct CallPartner {
    std::optional<QString> avatar;
    QString userId; // decimal text
    QString name;
};

// What a failed call operation tells the user: the server's message when it gave one, else the operation's.
class CallFailureMessage
{
public:
    virtual ~CallFailureMessage() = default;
    virtual QString friendlyMessage() const = 0;
};

// The call facade as a conversation sees it; the call area provides it. Ids are decimal texts.
class IWebRTCManager
{
public:
    virtual ~IWebRTCManager() = default;

    virtual bool isInitialized() const = 0;
    // Binds the signed-in user and makes sure the event stream is up; false when it stays down.
    virtual QCoro::Task<bool> initialize(QString userId) = 0;
    // True when the call was placed.
    virtual QCoro::Task<bool> startAudioCall(QString otherUserId) = 0;
    // One handler of incoming calls ({"callId", "fromUserId", "toUserId", "callType", "timestamp"}); a new
    // one replaces the one before.
    virtual void setOnIncomingCall(std::function<void(const api::Json &call)> handler) = 0;
    // Puts the call page for `partner` on top of `router`'s stack; completes when it is closed again.
    virtual QCoro::Task<> openCallPage(AppRouter &router, CallPartner partner) = 0;
};

// The media engine's start, which can take seconds the first time (its plugins load); the call area provides
// it when that start runs in the background. Building the call manager before it is ready would wait for it.
class ICallMediaStartup
{
public:
    virtual ~ICallMediaStartup() = default;

    virtual bool isReady() const = 0;
    // Completes once the engine has started, successfully or not.
    virtual QCoro::Task<> ready() = 0;
};

// The signed-in user's chat partners as the incoming-call card names them; the chat area provides it.
class ICallerDirectory
{
public:
    virtual ~ICallerDirectory() = default;

    struct Caller {
        std::optional<QString> name;
        std::optional<QString> avatar;
    };
    // The partner with this id among the first `count` chat sessions; none when not among them. A failed
    // request is raised.
    virtual QCoro::Task<std::optional<Caller>> findCaller(QString userId, int count) = 0;
};

} // namespace porlu::core
