/*
 * Answers every push request with false without suspending; the three that would change or
 * re-check a subscription also log a warning, while the isSubscribed() query stays silent.
 */
#include "core/services/web_push_placeholder.h"

#include <QLoggingCategory>

namespace porlu::core {

namespace {
Q_LOGGING_CATEGORY(lcWebPush, "WebPushService")

void warnUnsupported()
{
    qCWarning(lcWebPush) << "❌ [WEB_PUSH] 非 Web 環境，不支援推送通知";
}
} // namespace

QCoro::Task<bool> WebPushService::isSubscribed()
{
    co_return false;
}

QCoro::Task<bool> WebPushService::subscribe()
{
    warnUnsupported();
    co_return false;
}

QCoro::Task<bool> WebPushService::unsubscribe()
{
    warnUnsupported();
    co_return false;
}

QCoro::Task<bool> WebPushService::checkPermissionResult()
{
    warnUnsupported();
    co_return false;
}

} // namespace porlu::core
