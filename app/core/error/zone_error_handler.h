#pragma once

#include "core/error/global_error_interceptor.h"

#include <QCoroTask>

#include <QString>

#include <exception>
#include <functional>

namespace porlu::core {

// Receives every uncaught asynchronous error of the program.
class ZoneErrorHandler
{
public:
    // Finds the interceptor when an error arrives; nullptr while there is none.
    using InterceptorLookup = std::function<GlobalErrorInterceptor *()>;

    // `interceptor` may be nullptr: the error is then only logged.
    static QCoro::Task<> handleError(GlobalErrorInterceptor *interceptor, ErrorDescription error, QString stackTrace);
    // Routes the failures of detached tasks here (setUncaughtErrorHandler).
    static void install(InterceptorLookup interceptor);
};

} // namespace porlu::core
