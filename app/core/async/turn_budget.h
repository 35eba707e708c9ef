#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <deque>
#include <functional>

namespace porlu::core {

// Spreads small pieces of UI work that become ready together (a feed's pictures arriving from the thread pool
// in one pass) over turns of the event loop: each turn runs pieces in the order they came until its budget is
// spent, and leaves the rest to the next turn, so the window paints and takes input in between.
class TurnBudget
{
public:
    using Clock = std::function<std::chrono::nanoseconds()>;
    static constexpr std::chrono::milliseconds kDefaultBudget{6};

    // The program's one queue, shared by every picture on screen.
    static TurnBudget &instance();

    explicit TurnBudget(std::chrono::nanoseconds budget = kDefaultBudget, Clock clock = {});
    TurnBudget(const TurnBudget &) = delete;
    TurnBudget &operator=(const TurnBudget &) = delete;

    // Runs `work` on a later turn, unless `context` is gone by then.
    void post(QObject *context, std::function<void()> work);

    int pending() const { return static_cast<int>(m_queue.size()); }
    // Turns that ran work, for tests and benchmarks.
    int turns() const { return m_turns; }

private:
    struct Piece {
        QPointer<QObject> context;
        std::function<void()> work;
    };

    void schedule();
    void drain();
    std::chrono::nanoseconds now() const;

    std::chrono::nanoseconds m_budget;
    Clock m_clock;
    QElapsedTimer m_elapsed;
    std::deque<Piece> m_queue;
    QObject m_timerContext;
    bool m_scheduled = false;
    int m_turns = 0;
};

} // namespace porlu::core
