#pragma once

// What generated endpoint methods share: turning a raw response into the method's result.

#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"

#include <QCoroTask>

#include <any>
#include <optional>
#include <typeinfo>

namespace porlu::api::endpoint {

// Status 400 or more raises ApiException with the status and the body text.
void throwOnError(const HttpResponse &response);
inline bool hasNoContent(const HttpResponse &response)
{
    return response.bodyBytes.isEmpty() || response.statusCode == 204;
}

template<typename T>
T recordCast(std::any &&value, const char *typeName)
{
    if (T *p = std::any_cast<T>(&value))
        return std::move(*p);
    throw TypeError(QStringLiteral("Expected a %1 in the response, got %2")
                        .arg(QLatin1String(typeName),
                             value.has_value() ? QLatin1String("another value") : QLatin1String("no value")));
}

template<typename T>
QList<T> listCast(std::any &&value, const char *typeName)
{
    auto *items = std::any_cast<QList<std::any>>(&value);
    if (!items)
        throw TypeError(QStringLiteral("Expected a list of %1 in the response").arg(QLatin1String(typeName)));
    QList<T> out;
    out.reserve(items->size());
    for (auto &item : *items)
        out.append(recordCast<T>(std::move(item), typeName));
    return out;
}

// A text path value travels percent-encoded as one segment, but an empty value, or one with a "." or ".."
// part between its "/", would name another resource on a server that decodes "%2F" or drops dot parts.
bool climbsOutOfSegment(QStringView value);
// A request that is never sent: awaiting it raises ArgumentError naming the parameter.
QCoro::Task<HttpResponse> refusedPathValue(QString parameter, QString value);

QCoro::Task<void> expectNoResult(QCoro::Task<HttpResponse> pending);
QCoro::Task<std::optional<QString>> decodeRawText(QCoro::Task<HttpResponse> pending);

template<typename T>
QCoro::Task<std::optional<T>> decodeValue(QCoro::Task<HttpResponse> pending, const ApiClient *client,
                                          const char *typeName)
{
    const HttpResponse response = co_await std::move(pending);
    throwOnError(response);
    if (hasNoContent(response))
        co_return std::nullopt;
    std::any decoded = client->deserialize(_decodeBodyBytes(response), QString::fromLatin1(typeName));
    co_return recordCast<T>(std::move(decoded), typeName);
}

template<typename T>
QCoro::Task<std::optional<QList<T>>> decodeList(QCoro::Task<HttpResponse> pending, const ApiClient *client,
                                                const char *itemTypeName)
{
    const HttpResponse response = co_await std::move(pending);
    throwOnError(response);
    if (hasNoContent(response))
        co_return std::nullopt;
    std::any decoded = client->deserialize(_decodeBodyBytes(response),
                                           QStringLiteral("List<") + QLatin1String(itemTypeName) + QLatin1Char('>'));
    co_return listCast<T>(std::move(decoded), itemTypeName);
}

} // namespace porlu::api::endpoint
