#pragma once

#include <QCoroTask>

namespace porlu::core {

// Resumes on a later turn of the event loop. A step that would otherwise chain a costly build onto the
// work of a reply splits here, so the window paints and takes input in between.
QCoro::Task<> nextTurn();

} // namespace porlu::core
