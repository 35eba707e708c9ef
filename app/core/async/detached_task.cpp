/*
 * Runs tasks that have no awaiter inside wrapper coroutines which catch whatever the task raises.
 * startDetached sends a failure through reportUncaughtError to the handler held in handlerSlot,
 * while sendInBackground ends it as a warning in the log. Both wrappers drop cancellations, and
 * both own the task and its text by value, since they outlive the call that started them.
 */
#include "core/async/detached_task.h"

#include "core/async/coroutine_scope.h"

#include "core/utils/logger_config.h"

#include "porlu/api/errors.h"

#include <QDebug>

namespace porlu::core {

namespace {

UncaughtErrorHandler &handlerSlot()
{
    // Built on first use, so a handler may be set during static initialisation of another file.
    static UncaughtErrorHandler handler;
    return handler;
}

QCoro::Task<> runGuarded(QCoro::Task<> task, QString context)
{
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && !isCancellation(failure))
        reportUncaughtError(failure, context);
}

QCoro::Task<> runInBackground(QCoro::Task<> task, QString what)
{
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || isCancellation(failure))
        co_return;
    // Building or writing the line may itself throw; the plain warning below takes over, without
    // the failure's text.
    try {
        LoggerConfig::getLogger(u"Background"_qs)
            .warning(what + u" failed: "_qs + api::describeFailureForLog(failure).firstLine());
    } catch (...) {
        qWarning().noquote() << what << "failed";
    }
}

} // namespace

void setUncaughtErrorHandler(UncaughtErrorHandler handler)
{
    handlerSlot() = std::move(handler);
}

void reportUncaughtError(std::exception_ptr error, const QString &context)
{
    try {
        // An empty std::function tests false here; calling it would throw std::bad_function_call.
        if (handlerSlot()) {
            handlerSlot()(error, context);
            return;
        }
        qWarning().noquote() << "Uncaught error in" << context << ":" << api::describeFailureForLog(error);
    } catch (...) {
        qWarning().noquote() << "The uncaught-error handler failed for" << context;
    }
}

void sendInBackground(QCoro::Task<> task, QString what)
{
    runInBackground(std::move(task), std::move(what));
}

void startDetached(QCoro::Task<> task, QString context)
{
    // The wrapper starts at once and keeps its own frame alive until the task ends.
    runGuarded(std::move(task), std::move(context));
}

} // namespace porlu::core
