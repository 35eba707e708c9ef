#pragma once

#include <QCoroSignal>
#include <QCoroTask>

#include <QObject>

#include <memory>
#include <optional>
#include <utility>

namespace porlu::core {

namespace detail {
class CompletionNotifier : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void done();
};
} // namespace detail

// A value that arrives once. Any number of coroutines may await `value()` before or after it arrives;
// the first `complete` wins and later ones are ignored. Copies share the same state, so the awaiting
// side keeps it alive even when the completing side is gone.
template<class T>
class Completer
{
public:
    Completer()
        : m_state(std::make_shared<State>())
    {}

    bool isCompleted() const { return m_state->value.has_value(); }

    // Returns whether this call completed it.
    bool complete(T value)
    {
        // The awaiting side resumes inside the emission and may let this completer go: the state stays alive until
        // the emission has returned.
        const std::shared_ptr<State> state = m_state;
        if (state->value)
            return false;
        state->value = std::move(value);
        Q_EMIT state->notifier.done();
        return true;
    }

    QCoro::Task<T> value() const { return awaitState(m_state); }

private:
    struct State {
        detail::CompletionNotifier notifier;
        std::optional<T> value;
    };

    static QCoro::Task<T> awaitState(std::shared_ptr<State> state)
    {
        if (!state->value)
            co_await qCoro(&state->notifier, &detail::CompletionNotifier::done);
        T result = *state->value;
        co_return result;
    }

    std::shared_ptr<State> m_state;
};

} // namespace porlu::core
