#pragma once

#include <QtGlobal>

namespace porlu::core {

// How long the UI thread has been at work since it last went back to wait for events: the share of a frame that
// this pass of the event loop has already spent, whatever the work was. Work split over passes asks it, so that
// two pieces of it landing in one pass (two answers, a build and the paint of what it built) do not add up to a
// long stall. Outside a pass (the first call, a test's own code) the clock starts at the call.
namespace turn_clock {
qint64 elapsedMs();
} // namespace turn_clock

} // namespace porlu::core
