#pragma once

#include <QCoroTask>

namespace porlu::core {

// Push to a closed client reaches only the web build, through the browser's push service. The desktop
// keeps the interface so the settings page and the chat's permission prompt work unchanged.
class IWebPushService
{
public:
    virtual ~IWebPushService() = default;
    virtual QCoro::Task<bool> isSubscribed() = 0;
    // False is a refused permission; the caller shows its own message.
    virtual QCoro::Task<bool> subscribe() = 0;
    // True when the subscription was removed.
    virtual QCoro::Task<bool> unsubscribe() = 0;
    // True when a permission granted outside the program has completed the subscription.
    virtual QCoro::Task<bool> checkPermissionResult() = 0;
};

// The desktop service: never subscribed, refuses every request with a warning, sends nothing.
class WebPushService final : public IWebPushService
{
public:
    QCoro::Task<bool> isSubscribed() override;
    QCoro::Task<bool> subscribe() override;
    QCoro::Task<bool> unsubscribe() override;
    QCoro::Task<bool> checkPermissionResult() override;
};

} // namespace porlu::core
