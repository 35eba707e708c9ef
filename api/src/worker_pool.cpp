#include "porlu/api/worker_pool.h"

#include <QThreadPool>

namespace porlu::api {

namespace {
// Waits for its last jobs when the process ends, as Qt's own pool does.
Q_GLOBAL_STATIC(QThreadPool, s_workerPool)
} // namespace

QThreadPool &workerPool()
{
    return *s_workerPool;
}

} // namespace porlu::api
