#pragma once

#include <QCoroTask>

#include <QString>

namespace porlu::core {

// What the live-event services need of subsystems that register themselves later. Each is looked up in
// the service locator only when registered; without it the step is skipped.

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
