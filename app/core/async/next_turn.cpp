/*
 * Suspends the caller on a zero-length single-shot timer until the event loop fires it.
 */
#include "core/async/next_turn.h"

#include <QCoroTimer>

#include <QTimer>

namespace porlu::core {

QCoro::Task<> nextTurn()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

} // namespace porlu::core
