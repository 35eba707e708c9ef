#pragma once

#include "porlu/api/log_text.h"

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace porlu::core {

// A plain sign-in failure carrying the program's own text for the log; its text form is "Exception: "
// followed by the message, which the sign-in page strips again before it matches it.
class AuthException : public std::exception
{
public:
    // `cause`: the failure this one reports, kept so its kind is not lost in the text.
    explicit AuthException(const LogText &message, std::exception_ptr cause = {});
    LogText message() const { return LogText(m_message); }
    const std::exception_ptr &cause() const { return m_cause; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
    std::exception_ptr m_cause;
};

// A refusal of the OAuth2 endpoints; its text form is the message alone.
class OAuth2Exception : public std::exception
{
public:
    explicit OAuth2Exception(const LogText &message);
    LogText message() const { return LogText(m_message); }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// The message of an AuthException, OAuth2Exception or ApiException; otherwise the text form.
LogText authErrorMessage(const std::exception_ptr &error);
// The failure's text form without the stack trace a client failure carries ("ApiException <code>: <message>", and
// its inner failure's): what a check for a status or a word in it reads, since the trace's addresses change from run
// to run and may hold any digits.
LogText failureTextWithoutTrace(const std::exception_ptr &failure);
// The name of the failure's type, for the monitors.
QString authErrorTypeName(const std::exception_ptr &error);
// The text of a failure handed on beside the failure itself: enough for any message a server means to show.
inline constexpr qsizetype kFailureTextChars = 4096;

// What went wrong with a sign-in, as far as the user is told.
enum class SignInFailureKind {
    Rejected,   // the server refused what was sent (wrong credentials, a bad code)
    Server,     // the server failed or answered something that could not be read
    Network,    // the server could not be reached
    Redirected, // the server pointed elsewhere; nothing was sent there
    Locked,     // too many wrong attempts: the server takes none for a while (429)
};
SignInFailureKind classifySignInFailure(const std::exception_ptr &error);
// How long the server asked to wait before the next attempt (its Retry-After), when it said.
std::optional<qint64> signInRetryAfterSeconds(const std::exception_ptr &error);

// The text with every "Exception: " removed.
QString stripExceptionPrefix(QString text);
LogText stripExceptionPrefix(const LogText &text);

} // namespace porlu::core
