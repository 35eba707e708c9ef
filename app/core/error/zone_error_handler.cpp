#include "core/error/zone_error_handler.h"

#include "core/async/detached_task.h"
#include "core/utils/logger_config.h"

namespace porlu::core {

namespace {
// Never throws: every step below swallows its own failures.
QCoro::Task<> runGuarded(ZoneErrorHandler::InterceptorLookup interceptor, ErrorDescription error, QString stackTrace)
{
    try {
        GlobalErrorInterceptor *found = interceptor ? interceptor() : nullptr;
        co_await ZoneErrorHandler::handleError(found, std::move(error), std::move(stackTrace));
    } catch (...) {
    }
}
} // namespace

QCoro::Task<> ZoneErrorHandler::handleError(GlobalErrorInterceptor *interceptor, ErrorDescription error,
                                            QString stackTrace)
{
    LoggerConfig::getLogger(u"ZoneErrorHandler"_qs).severe(u"🔧 Zone錯誤: "_qs + error.text);
    if (interceptor)
        co_await interceptor->handleGeneralError(error, stackTrace);
    co_await ErrorHandler::handleError(error.text.rawLogText(), stackTrace);
}

void ZoneErrorHandler::install(InterceptorLookup interceptor)
{
    setUncaughtErrorHandler([interceptor = std::move(interceptor)](std::exception_ptr error, const QString &context) {
        // Not through startDetached: a failure here must not come back to this handler.
        auto task = runGuarded(interceptor, ErrorDescription::of(error), context);
        Q_UNUSED(task);
    });
}

} // namespace porlu::core
