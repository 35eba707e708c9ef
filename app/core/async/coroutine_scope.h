#pragma once

#include <QCoroTask>

#include <QString>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace porlu::core {

// Raised into a coroutine that its scope no longer wants resumed: the scope ended with its owner, or a newer load
// began. Nothing reports it: attempt() passes it on, startDetached and CoroutineScope::launch end quietly on it.
class Cancelled final : public std::exception
{
public:
    const char *what() const noexcept override { return "cancelled"; }
};

// True when `failure` is a cancellation (which is not an error to show or report).
bool isCancellation(const std::exception_ptr &failure);

// The owner of a page's coroutines, held by value as a member. Every await a coroutine makes through guard()
// resumes it only while the scope lives: once the owner is destroyed, the code after the await never runs, so it
// needs no check that its page is still there. restart() drops what began before it, which is how only the newest
// of several loads applies its answer.
//
//     m_load.restart();
//     auto reply = co_await m_load.guard(attempt(m_api.getProduct(id)));
//     // this page lives and no newer load began
class CoroutineScope
{
public:
    CoroutineScope();
    ~CoroutineScope();
    CoroutineScope(const CoroutineScope &) = delete;
    CoroutineScope &operator=(const CoroutineScope &) = delete;

    // Awaits `task`, then resumes the caller with its outcome, or raises Cancelled when the scope ended or was
    // restarted meanwhile. The task runs to its end either way; only its caller is dropped.
    template<typename T>
    QCoro::Task<T> guard(QCoro::Task<T> task)
    {
        return guarded(std::move(task), m_state, m_state->generation);
    }

    // Starts a task that nobody awaits, owned by this scope: a cancellation ends it quietly; any other failure
    // goes to the uncaught-error handler, unless the scope ended first.
    void launch(QCoro::Task<> task, QString context);

    // Drops every guarded await begun before this call.
    void restart();

    // Whether an await begun at `generation` would still resume (for code that cannot await through guard()).
    quint64 generation() const { return m_state->generation; }
    bool isCurrent(quint64 generation) const { return m_state->alive && generation == m_state->generation; }

private:
    struct State {
        bool alive = true;
        quint64 generation = 0;
    };

    template<typename T>
    static QCoro::Task<T> guarded(QCoro::Task<T> task, std::shared_ptr<const State> state, quint64 generation)
    {
        const auto wanted = [&state, generation] { return state->alive && state->generation == generation; };
        // A failure that arrives after the owner went is a cancellation too: a caller's catch must not run
        // on a dead object either.
        if constexpr (std::is_void_v<T>) {
            try {
                co_await std::move(task);
            } catch (...) {
                if (!wanted())
                    throw Cancelled();
                throw;
            }
            if (!wanted())
                throw Cancelled();
        } else {
            std::optional<T> value;
            try {
                value.emplace(co_await std::move(task));
            } catch (...) {
                if (!wanted())
                    throw Cancelled();
                throw;
            }
            if (!wanted())
                throw Cancelled();
            co_return std::move(*value);
        }
    }

    static QCoro::Task<> runLaunched(QCoro::Task<> task, QString context, std::shared_ptr<const State> state);

    std::shared_ptr<State> m_state;
};

} // namespace porlu::core
