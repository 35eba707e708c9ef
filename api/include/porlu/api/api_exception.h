#pragma once

#include "porlu/api/log_text.h"

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace porlu::api {

// The one failure of the REST client. Its text form is parsed elsewhere (the call wrapper and the error
// parser look for the server's JSON inside it), so its layout is fixed:
//   "ApiException <code>: <message>"
//   "ApiException <code>: <message> (Inner exception: <inner>)\n\n<stack trace>"
class ApiException : public std::runtime_error
{
public:
    ApiException(int code, QString message);
    static ApiException withInner(int code, QString message, std::exception_ptr inner, QString stackTrace);

    int code() const { return m_code; }
    // The server's answer as it came (for a server failure its body), or the client's own text: for logs
    // and the parsers that read the server's JSON in it.
    LogText message() const { return LogText(m_message); }
    const std::exception_ptr &innerException() const { return m_inner; }
    const QString &stackTrace() const { return m_stackTrace; }
    bool hasInner() const { return bool(m_inner); }
    // How long the server asked the client to wait before it tries again (its Retry-After), when it said.
    std::optional<qint64> retryAfterSeconds() const { return m_retryAfterSeconds; }
    void setRetryAfterSeconds(std::optional<qint64> seconds) { m_retryAfterSeconds = seconds; }
    LogText toString() const { return LogText(QString::fromStdString(what())); }

private:
    ApiException(int code, QString message, std::exception_ptr inner, QString stackTrace, QString text);

    int m_code;
    QString m_message;
    std::exception_ptr m_inner;
    QString m_stackTrace;
    std::optional<qint64> m_retryAfterSeconds;
};

// A short description of where a failure was caught: the call chain as far as the platform can tell.
QString captureStackTrace();

} // namespace porlu::api
