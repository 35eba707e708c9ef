#pragma once

#include <QCoroTask>

#include <QString>

#include <functional>

namespace porlu::core {

// What the live-event services need of areas that register themselves after them (the
// call engine, the profile). The wiring hands each over as a lookup, asked when the step runs; while it
// answers nullptr the step is skipped.
template<class T>
using Lookup = std::function<T *()>;

// The call engine's side of the event stream.
class ICallEngineLink
{
public:
    virtual ~ICallEngineLink() = default;
    // Stores the user id and renews the engine's event subscriptions.
    virtual void setCurrentUserId(QString userId) = 0;
    virtual QCoro::Task<> ensureSSESubscriptionsInitialized() = 0;
};

// The signed-in user's record as the handlers refresh it.
class IProfileRefresher
{
public:
    virtual ~IProfileRefresher() = default;
    // Re-reads the record from the server and stores it.
    virtual QCoro::Task<> refreshUserInfo() = 0;
    // Drops the cached record, so that the next read goes to the server.
    virtual void clearProfileCache() = 0;
};

} // namespace porlu::core
