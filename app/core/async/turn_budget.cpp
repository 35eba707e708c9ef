/*
 * Queues pieces of work and drains them from a zero-delay timer. post appends and schedules, drain
 * runs pieces until the budget is spent, then schedules itself again if any are left.
 */
#include "core/async/turn_budget.h"

#include <QTimer>

#include <utility>

namespace porlu::core {

TurnBudget &TurnBudget::instance()
{
    static TurnBudget budget;
    return budget;
}

TurnBudget::TurnBudget(std::chrono::nanoseconds budget, Clock clock)
    : m_budget(budget)
    , m_clock(std::move(clock))
{
    m_elapsed.start();
}

std::chrono::nanoseconds TurnBudget::now() const
{
    return m_clock ? m_clock() : std::chrono::nanoseconds(m_elapsed.nsecsElapsed());
}

void TurnBudget::post(QObject *context, std::function<void()> work)
{
    m_queue.push_back(Piece{QPointer<QObject>(context), std::move(work)});
    schedule();
}

void TurnBudget::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, &m_timerContext, [this] { drain(); });
}

void TurnBudget::drain()
{
    // Cleared before any piece runs, so a post made inside a piece can schedule the next turn.
    m_scheduled = false;
    const std::chrono::nanoseconds start = now();
    bool ran = false;
    // Only what was posted before this turn: a piece that posts more cannot keep the turn going.
    for (std::size_t count = m_queue.size(); count > 0 && !m_queue.empty(); --count) {
        Piece piece = std::move(m_queue.front());
        // Taken off the queue before it runs, because the piece may itself post and change the
        // queue.
        m_queue.pop_front();
        if (!piece.context)
            continue;
        ran = true;
        piece.work();
        // Checked after each piece, so one long piece still runs whole: with 6 ms and pieces of 4
        // ms, two run.
        if (now() - start >= m_budget)
            break;
    }
    if (ran)
        ++m_turns;
    if (!m_queue.empty())
        schedule();
}

} // namespace porlu::core
