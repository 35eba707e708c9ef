#pragma once

// GStreamer keeps the threads of finished streaming tasks parked in a pool for the life of the process.
// LeakSanitizer's check at exit misreads the dynamic TLS of such a parked thread now and then and stops
// with "Tracer caught signal 11", failing a test that passed; a media test ends with none of them.

#include <gst/gst.h>

#include <QThreadPool>

namespace porlu::test {

inline void drainGStreamerThreads()
{
    // Teardowns run on Qt's pool and may still hold a pipeline.
    QThreadPool::globalInstance()->waitForDone();
    gst_task_cleanup_all();
    g_thread_pool_stop_unused_threads();
}

} // namespace porlu::test
