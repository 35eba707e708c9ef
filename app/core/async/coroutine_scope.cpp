#include "core/async/coroutine_scope.h"

#include "core/async/detached_task.h"

namespace porlu::core {

bool isCancellation(const std::exception_ptr &failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const Cancelled &) {
        return true;
    } catch (...) {
        return false;
    }
}

CoroutineScope::CoroutineScope()
    : m_state(std::make_shared<State>())
{}

CoroutineScope::~CoroutineScope()
{
    m_state->alive = false;
}

void CoroutineScope::restart()
{
    ++m_state->generation;
}

QCoro::Task<> CoroutineScope::runLaunched(QCoro::Task<> task, QString context, std::shared_ptr<const State> state)
{
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // A task whose owner is gone may fail for that very reason (its replies were aborted); nobody is left to tell.
    if (failure && state->alive && !isCancellation(failure))
        reportUncaughtError(failure, context);
}

void CoroutineScope::launch(QCoro::Task<> task, QString context)
{
    // The wrapper starts at once and keeps its own frame alive until the task ends.
    runLaunched(std::move(task), std::move(context), m_state);
}

} // namespace porlu::core
