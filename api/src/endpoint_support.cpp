#include "porlu/api/endpoint_support.h"

namespace porlu::api::endpoint {

void throwOnError(const HttpResponse &response)
{
    if (response.statusCode >= 400)
        throw ApiException(response.statusCode, _decodeBodyBytes(response));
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
