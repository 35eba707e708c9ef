#pragma once

#include "porlu/api/log_text.h"

#include <QString>

#include <exception>

namespace porlu::core {

// What a user reads of a failure, in the user's language: the server's details, else its message, else
// `fallback` (the page's own failure text); "could not reach the server" (or "took too long") when no
// answer came; a refused redirect as such. Never an exception's own text: that is describeFailureForLog.
QString describeFailure(const std::exception_ptr &failure, const QString &fallback);

// The program's own text of the failure, for logs only.
LogText describeFailureForLog(const std::exception_ptr &failure);

// True when the failure is that no answer came from the server (unreachable, dropped or timed out).
bool isUnansweredFailure(const std::exception_ptr &failure);

} // namespace porlu::core
