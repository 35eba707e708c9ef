#pragma once

class QThreadPool;

namespace porlu::api {

// The pool the program's own background work runs on (decoding answers and pictures), never
// QThreadPool::globalInstance(): Qt's raster engine splits a large fill over that pool and waits for the
// pieces on the UI thread, so a decode holding its threads would hold up the frame.
QThreadPool &workerPool();

} // namespace porlu::api
