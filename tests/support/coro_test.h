#pragma once

// Running QCoro tasks from plain QtTest functions.
//
// QCoro 0.8 pitfalls this works around: QCoro::waitFor() never returns when the awaited task
// throws, and g++ 12 frees the frame of a capturing lambda coroutine twice. Write test
// coroutines as free functions (templates) that take their parameters by value.

#include "test_patience.h"
#include <QCoroTask>

#include <QEventLoop>
#include <QString>
#include <QTest>
#include <QTimer>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace porlu::test {

namespace detail {

struct OutcomeBase {
    bool finished = false; // false: the watchdog fired first
    std::exception_ptr error;

    bool failed() const { return error != nullptr; }
    bool ok() const { return finished && !error; }

    // what() of the exception, "" when there is none.
    QString errorText() const
    {
        if (!error)
            return {};
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("exception not derived from std::exception");
        }
    }

    // Points into the exception kept alive by `error`, so valid as long as this outcome is.
    template<class E>
    const E *errorAs() const
    {
        if (!error)
            return nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const E &e) {
            return &e;
        } catch (...) {
            return nullptr;
        }
    }

    template<class E>
    bool failedWith() const
    {
        return errorAs<E>() != nullptr;
    }
};

} // namespace detail

template<typename T>
struct TaskOutcome : detail::OutcomeBase {
    std::optional<T> value;
};

template<>
struct TaskOutcome<void> : detail::OutcomeBase {};

namespace detail {

template<typename T>
struct TaskState {
    TaskOutcome<T> outcome;
    QEventLoop *loop = nullptr; // null once runTask has returned
};

// Shares the state with runTask, so a task that outlives the watchdog writes into live memory.
template<typename T>
QCoro::Task<> driveTask(QCoro::Task<T> task, std::shared_ptr<TaskState<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            state->outcome.value.emplace(co_await task);
    } catch (...) {
        state->outcome.error = std::current_exception();
    }
    state->outcome.finished = true;
    if (state->loop)
        state->loop->quit();
}

} // namespace detail

// Spins an event loop until the task ends or timeoutMs passes. A task still running then is left
// to finish on a later event loop; it must not depend on objects the test destroys meanwhile.
template<typename T>
TaskOutcome<T> runTask(QCoro::Task<T> task, int timeoutMs = 5000)
{
    auto state = std::make_shared<detail::TaskState<T>>();
    QEventLoop loop;
    state->loop = &loop;
    auto driver = detail::driveTask<T>(std::move(task), state);
    if (!state->outcome.finished) {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
        watchdog.start(patience(timeoutMs));
        loop.exec();
    }
    state->loop = nullptr;
    return std::move(state->outcome);
}

} // namespace porlu::test

// QVERIFY and friends end in a plain `return`, which is ill-formed in a coroutine. These are for
// QCoro::Task<> test coroutines and co_return on failure.
#define CO_VERIFY(statement)                                                                                           \
    do {                                                                                                               \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__))                         \
            co_return;                                                                                                 \
    } while (false)

#define CO_VERIFY2(statement, description)                                                                             \
    do {                                                                                                               \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, static_cast<const char *>(description),          \
                            __FILE__, __LINE__))                                                                       \
            co_return;                                                                                                 \
    } while (false)

#define CO_COMPARE(actual, expected)                                                                                   \
    do {                                                                                                               \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__))                                \
            co_return;                                                                                                 \
    } while (false)

#define CO_FAIL(message)                                                                                               \
    do {                                                                                                               \
        QTest::qFail(static_cast<const char *>(message), __FILE__, __LINE__);                                          \
        co_return;                                                                                                     \
    } while (false)

// In a plain test function: run a test coroutine, failing on a timeout or an escaped exception.
#define VERIFY_TASK(task, ...)                                                                                         \
    do {                                                                                                               \
        const auto verifyTaskOutcome_ = ::porlu::test::runTask(task __VA_OPT__(, ) __VA_ARGS__);                       \
        QVERIFY2(verifyTaskOutcome_.finished, "task did not finish before the watchdog");                              \
        QVERIFY2(!verifyTaskOutcome_.failed(), qPrintable(verifyTaskOutcome_.errorText()));                            \
    } while (false)
