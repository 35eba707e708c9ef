#pragma once

#include "core/error/global_error_interceptor.h"

#include <QCoroTask>

#include <QString>

#include <exception>

namespace porlu::core {

// Receives every uncaught asynchronous error of the program.
class ZoneErrorHandler
{
public:
    static QCoro::Task<> handleError(ErrorDescription error, QString stackTrace);
    // Routes the failures of detached tasks here (setUncaughtErrorHandler).
    static void install();
};

} // namespace porlu::core
