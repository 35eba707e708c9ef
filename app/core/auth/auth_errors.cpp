/*
 * Defines the sign-in exceptions and the functions that read a std::exception_ptr by rethrowing it
 * and catching by type. Wrapped failures are followed inwards: an AuthException through its cause,
 * an ApiException through its inner exception, so the kind and the retry time come from the
 * failure at the bottom. A null pointer gets a plain result in each reader instead of being
 * rethrown.
 */
#include "core/auth/auth_errors.h"

#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include <typeinfo>

namespace porlu::core {

// The full text is built once and stored, because what() returns a pointer into it that must stay
// valid as long as the exception does.
AuthException::AuthException(const LogText &message, std::exception_ptr cause)
    : m_message(message.rawLogText())
    , m_what((u"Exception: "_qs + m_message).toStdString())
    , m_cause(std::move(cause))
{}

OAuth2Exception::OAuth2Exception(const LogText &message)
    : m_message(message.rawLogText())
    , m_what(m_message.toStdString())
{}

LogText authErrorMessage(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &e) {
        return e.message();
    } catch (const OAuth2Exception &e) {
        return e.message();
    } catch (const api::ApiException &e) {
        return e.message();
    } catch (...) {
        return api::describeFailureForLog(error);
    }
}

QString authErrorTypeName(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &) {
        return u"Exception"_qs;
    } catch (const OAuth2Exception &) {
        return u"OAuth2Exception"_qs;
    } catch (const api::ApiException &) {
        return u"ApiException"_qs;
    } catch (const std::exception &e) {
        // The text of typeid names depends on the compiler, so it is fit for telling types apart
        // in a report, not for matching.
        return QString::fromLatin1(typeid(e).name());
    } catch (...) {
        return u"unknown"_qs;
    }
}

SignInFailureKind classifySignInFailure(const std::exception_ptr &error)
{
    if (!error)
        return SignInFailureKind::Server;
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &e) {
        // A failure of our own making without a cause: the server answered, but not with a sign-in.
        return e.cause() ? classifySignInFailure(e.cause()) : SignInFailureKind::Server;
    } catch (const OAuth2Exception &) {
        return SignInFailureKind::Rejected;
    } catch (const api::RedirectRefused &) {
        return SignInFailureKind::Redirected;
    } catch (const api::TransportException &) {
        return SignInFailureKind::Network;
    } catch (const api::ApiException &e) {
        // With an inner failure the outer code is not looked at: the inner one decides, so a
        // wrapped TransportException becomes Network.
        if (e.hasInner())
            return classifySignInFailure(e.innerException());
        if (e.code() == 429)
            return SignInFailureKind::Locked;
        // Tested before the general 4xx rule, as 408 would otherwise count as Rejected. So 401
        // gives Rejected, 408 and 503 give Server, and 429 was taken as Locked above.
        if (e.code() >= 500 || e.code() == 408)
            return SignInFailureKind::Server;
        return e.code() >= 400 ? SignInFailureKind::Rejected : SignInFailureKind::Server;
    } catch (...) {
        // An answer that could not be read is the server's fault, not the user's.
        return SignInFailureKind::Server;
    }
}

LogText failureTextWithoutTrace(const std::exception_ptr &failure)
{
    if (!failure)
        return LogText();
    try {
        std::rethrow_exception(failure);
    } catch (const api::ApiException &e) {
        // Nested failures are added in brackets, for example "ApiException 400: x (Inner
        // exception: ...)", with the inner text made by the same function.
        LogText text = LogText(u"ApiException %1: "_qs).arg(e.code()) + e.message();
        if (e.hasInner())
            text += LogText(u" (Inner exception: "_qs) + failureTextWithoutTrace(e.innerException()) + u')';
        return text;
    } catch (...) {
        return api::describeFailureForLog(failure);
    }
}

std::optional<qint64> signInRetryAfterSeconds(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &e) {
        // Without a cause this passes null, which the check at the top turns into nullopt.
        return signInRetryAfterSeconds(e.cause());
    } catch (const api::ApiException &e) {
        return e.hasInner() ? signInRetryAfterSeconds(e.innerException()) : e.retryAfterSeconds();
    } catch (...) {
        return std::nullopt;
    }
}

QString stripExceptionPrefix(QString text)
{
    // Removes each occurrence, not just a leading one: "Exception: Exception: denied" becomes
    // "denied".
    return text.remove(u"Exception: "_qs);
}

LogText stripExceptionPrefix(const LogText &text)
{
    return LogText(stripExceptionPrefix(text.rawLogText()));
}

} // namespace porlu::core
