#pragma once

#include "core/async/coroutine_scope.h"
#include "core/async/failure_words.h"

#include <QCoroTask>

#include <QString>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace porlu::core {

// The failure as an E, or null when there is none or it is of another type. Points into the exception
// that `failure` keeps alive.
template<class E>
const E *failureAs(const std::exception_ptr &failure)
{
    if (!failure)
        return nullptr;
    try {
        std::rethrow_exception(failure);
    } catch (const E &e) {
        return &e;
    } catch (...) {
        return nullptr;
    }
}

// The failure side of an Outcome: empty on success.
class OutcomeFailure
{
public:
    const std::exception_ptr &failure() const { return m_failure; }
    // What the user reads: the server's words, else `fallback` (see describeFailure).
    QString describe(const QString &fallback) const { return describeFailure(m_failure, fallback); }
    // The exception's own text, for logs only.
    LogText describeForLog() const { return describeFailureForLog(m_failure); }
    // The failure as an E, or null (see failureAs).
    template<class E>
    const E *failureAs() const
    {
        return core::failureAs<E>(m_failure);
    }
    void rethrowIfFailed() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

protected:
    std::exception_ptr m_failure;
};

// What a step that may fail gave: its value, or the failure it raised. Converts to true on success.
//
//     auto reply = co_await attempt(m_api.getProduct(id));
//     if (!self)
//         co_return;
//     if (!reply) {
//         showError(reply.describe(l10n::catalogue().failedToLoadProduct()));
//         co_return;
//     }
//     show(*reply);
template<class T>
class Outcome : public OutcomeFailure
{
public:
    static Outcome success(T value)
    {
        Outcome outcome;
        outcome.m_value.emplace(std::move(value));
        return outcome;
    }
    static Outcome failed(std::exception_ptr failure)
    {
        Outcome outcome;
        outcome.m_failure = std::move(failure);
        return outcome;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    T &operator*() { return *m_value; }
    const T &operator*() const { return *m_value; }
    T *operator->() { return &*m_value; }
    const T *operator->() const { return &*m_value; }
    // The value, or the failure raised again.
    T &value()
    {
        rethrowIfFailed();
        return *m_value;
    }

private:
    std::optional<T> m_value;
};

template<>
class Outcome<void> : public OutcomeFailure
{
public:
    static Outcome success() { return Outcome(); }
    static Outcome failed(std::exception_ptr failure)
    {
        Outcome outcome;
        outcome.m_failure = std::move(failure);
        return outcome;
    }

    bool ok() const { return !m_failure; }
    explicit operator bool() const { return ok(); }
};

// Awaits `task` and hands back its value or its failure. The task is taken by value: it lives in this frame until
// it ends. A cancellation is not a failure to handle: it passes through, so the cancelled caller ends.
template<class T>
QCoro::Task<Outcome<T>> attempt(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            co_return Outcome<void>::success();
        } else {
            co_return Outcome<T>::success(co_await std::move(task));
        }
    } catch (const Cancelled &) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Outcome<T>::failed(std::move(failure));
}

// The same for a step that does not wait.
template<class F>
auto attemptNow(F &&step) -> Outcome<std::invoke_result_t<F>>
{
    // Not "T": a source of the same batch may give that name to something of its own.
    using StepResult = std::invoke_result_t<F>;
    try {
        if constexpr (std::is_void_v<StepResult>) {
            std::forward<F>(step)();
            return Outcome<void>::success();
        } else {
            return Outcome<StepResult>::success(std::forward<F>(step)());
        }
    } catch (...) {
        return Outcome<StepResult>::failed(std::current_exception());
    }
}

} // namespace porlu::core
