#include "core/async/failure_words.h"

#include "core/utils/api_error_parser.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

namespace porlu::core {

namespace {

// The transport failure behind the failure, when no answer came.
const api::TransportException *transportFailureOf(const std::exception_ptr &failure)
{
    if (!failure)
        return nullptr;
    try {
        std::rethrow_exception(failure);
    } catch (const api::TransportException &e) {
        return &e;
    } catch (const api::ApiException &e) {
        return e.hasInner() ? transportFailureOf(e.innerException()) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// A server's words are text: an object or a list that a server put in `details` is not for users.
bool isServerWords(const std::optional<QString> &text)
{
    if (!text)
        return false;
    const QString trimmed = text->trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('{')) && !trimmed.startsWith(QLatin1Char('['));
}

const api::ApiException *apiFailureOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const api::ApiException &e) {
        return &e;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

QString describeFailure(const std::exception_ptr &failure, const QString &fallback)
{
    if (!failure)
        return fallback;
    if (api::isRedirectRefusal(failure))
        return l10n::catalogue().serverAnsweredWithRedirect();
    if (const auto *transport = transportFailureOf(failure))
        return describeTransportFailure(*transport);
    // Only a server's answer carries its words (also when a wrapper re-raised it under a prefix of its own); a
    // REST failure with an inner one is the client's own.
    const auto *apiError = apiFailureOf(failure);
    if (const auto response = !apiError || !apiError->hasInner() ? ApiErrorParser::parse(failure) : std::nullopt) {
        if (isServerWords(response->details))
            return response->details->trimmed();
        // A failed server's `message` that names its own fault ("Internal error") is words for no user.
        const bool serverFault = apiError && ApiErrorParser::isServerFaultMessage(*response, apiError->code());
        if (!serverFault && isServerWords(response->message))
            return response->message->trimmed();
    }
    return fallback;
}

QString describeTransportFailure(const api::TransportException &failure)
{
    if (failure.timedOut())
        return l10n::catalogue().failureServerTimedOut();
    if (failure.neverSent())
        return l10n::catalogue().failureServerUnreachable();
    return l10n::catalogue().failureConnectionLost();
}

QString describeWriteFailure(const std::exception_ptr &failure, const QString &fallback)
{
    const auto *transport = transportFailureOf(failure);
    if (transport && !transport->timedOut() && writeMayHaveBeenDone(failure))
        return l10n::catalogue().failureWriteMayHaveBeenDone();
    return describeFailure(failure, fallback);
}

bool writeMayHaveBeenDone(const std::exception_ptr &failure)
{
    const auto *transport = transportFailureOf(failure);
    return transport && !transport->neverSent() && !api::isRedirectRefusal(failure);
}

LogText describeFailureForLog(const std::exception_ptr &failure)
{
    return api::describeFailureForLog(failure);
}

bool isUnansweredFailure(const std::exception_ptr &failure)
{
    return transportFailureOf(failure) != nullptr && !api::isRedirectRefusal(failure);
}

} // namespace porlu::core
