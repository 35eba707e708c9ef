#include "porlu/api/endpoint_support.h"

namespace porlu::api::endpoint {

void throwOnError(const HttpResponse &response)
{
    if (response.statusCode >= 400)
        throw ApiException(response.statusCode, _decodeBodyBytes(response));
}

bool climbsOutOfSegment(QStringView value)
{
    if (value.isEmpty())
        return true;
    for (const QStringView part : value.tokenize(u'/'))
        if (part == u"." || part == u"..")
            return true;
    return false;
}

QCoro::Task<HttpResponse> refusedPathValue(QString parameter, QString value)
{
    throw ArgumentError(QStringLiteral("Refused %1 \"%2\": it would leave its path segment").arg(parameter, value));
    co_return HttpResponse{};
}

QCoro::Task<void> expectNoResult(QCoro::Task<HttpResponse> pending)
{
    const HttpResponse response = co_await std::move(pending);
    throwOnError(response);
}

QCoro::Task<std::optional<QString>> decodeRawText(QCoro::Task<HttpResponse> pending)
{
    const HttpResponse response = co_await std::move(pending);
    throwOnError(response);
    if (hasNoContent(response))
        co_return std::nullopt;
    co_return _decodeBodyBytes(response);
}

} // namespace porlu::api::endpoint
