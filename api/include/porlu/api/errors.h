#pragma once

#include "porlu/api/log_text.h"

#include <QString>

#include <stdexcept>
#include <string>

namespace porlu::api {

// Two families of failure travel through the client. Recoverable conditions (bad text on the wire, an
// unreachable server, a refusal) derive from std::runtime_error and are wrapped into ApiException by the
// decoder and the transport. Programming errors (a required field that is missing, a value of the wrong
// type, a number out of range) derive from ProgrammingError and pass through every wrapper unchanged, so
// callers that must survive any failure catch both, and pages can still show the text.
class ProgrammingError : public std::logic_error
{
public:
    explicit ProgrammingError(const QString &message)
        : std::logic_error(message.toStdString())
    {}
    LogText message() const { return LogText(QString::fromUtf8(what())); }
};

// A required member was missing, JSON null, of the wrong type, or outside its vocabulary.
class NullCheckError : public ProgrammingError
{
public:
    using ProgrammingError::ProgrammingError;
};

// A value did not have the type its reader needed (a list item of another type, a non-object where a
// record is expected).
class TypeError : public ProgrammingError
{
public:
    using ProgrammingError::ProgrammingError;
};

// A number outside the representable range (for example epoch milliseconds beyond ±8.64e15).
class RangeError : public ProgrammingError
{
public:
    using ProgrammingError::ProgrammingError;
};

class ArgumentError : public ProgrammingError
{
public:
    using ProgrammingError::ProgrammingError;
};

// Text that does not have the expected format: malformed JSON, a number that does not parse, malformed
// UTF-8, an unparsable URL.
class FormatException : public std::runtime_error
{
public:
    explicit FormatException(const QString &message)
        : std::runtime_error((QStringLiteral("FormatException: ") + message).toStdString())
        , m_message(message)
    {}
    LogText message() const { return LogText(m_message); }

private:
    QString m_message;
};

// The program's own text of any caught failure (exception names, the server's JSON body, an inner failure's
// stack): for logs only. What a user reads is core::describeFailure.
LogText describeFailureForLog(const std::exception_ptr &failure);

} // namespace porlu::api
