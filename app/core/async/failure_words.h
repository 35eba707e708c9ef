#pragma once

#include "porlu/api/log_text.h"

#include <QString>

#include <exception>

namespace porlu::api {
class TransportException;
}

namespace porlu::core {

// What a user reads of a failure, in the user's language: the server's details, else its message, else
// `fallback` (the page's own failure text); when no answer came, what became of the request (see
// describeTransportFailure); a refused redirect as such. Never an exception's own text: that is
// describeFailureForLog.
QString describeFailure(const std::exception_ptr &failure, const QString &fallback);

// The words for a request that got no answer, from what the transport knows of it: "took too long" when the
// answer limit ran out, "could not reach the server" only when nothing was sent, else that the connection broke
// after the request left.
QString describeTransportFailure(const api::TransportException &failure);

// What a user reads of a failed write (a message, a review, a save, a confirm): as describeFailure, except that a
// write whose connection broke after it left may have been carried out, and says so (the page then reads the
// server's state again: see writeMayHaveBeenDone).
QString describeWriteFailure(const std::exception_ptr &failure, const QString &fallback);

// True when no answer came to a request that left (its connection broke or the answer limit ran out): the server
// may have carried it out. False for a server's answer, a refused redirect and a request never sent.
bool writeMayHaveBeenDone(const std::exception_ptr &failure);

// The program's own text of the failure, for logs only.
LogText describeFailureForLog(const std::exception_ptr &failure);

// True when the failure is that no answer came from the server (unreachable, dropped or timed out).
bool isUnansweredFailure(const std::exception_ptr &failure);

} // namespace porlu::core
