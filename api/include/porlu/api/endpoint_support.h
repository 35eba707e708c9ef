#pragma once

// What generated endpoint methods share: turning a raw response into the method's result.

#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/record_codec.h"
#include "porlu/api/wire_json.h"

#include <QCoroTask>

#include <any>
#include <memory>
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

// One decode of an answer's body into a result: from the fast reader's view where the body is UTF-8 JSON
// it accepts, else (and whenever fromWire gives up) from the text as ApiClient::deserialize decodes it, so
// every failure keeps its usual type and text. Holds values only: it may run on a worker thread.
class BodyDecode
{
public:
    virtual ~BodyDecode() = default;
    // Any exception hands the body to fromText.
    virtual void fromWire(const WireValue &root) = 0;
    virtual void fromText(const QString &text) = 0;
};

// Bodies from this size up are decoded on a worker, so a large answer never holds up the UI thread;
// below it the hop costs more than the decode.
inline constexpr qsizetype kWorkerDecodeBytes = 64 * 1024;

// Runs job over the response's body, on a worker from kWorkerDecodeBytes up; the coroutine resumes on the
// calling thread. The decode's failure raises here.
QCoro::Task<void> decodeBody(std::shared_ptr<BodyDecode> job, HttpResponse response);
// The same, always on the calling thread.
void decodeBodyHere(BodyDecode &job, const HttpResponse &response);

// Records have both decoders; vocabularies and primitives are decoded by type name only.
template<typename T>
concept WireRecord = requires(const WireValue &v, const T &t)
{
    T::fromWire(v);
    t.hashCode();
}
&&!requires(const T &t)
{
    t.wireText();
};

template<typename T>
class RecordBodyDecode final : public BodyDecode
{
public:
    explicit RecordBodyDecode(const char *typeName)
        : m_typeName(typeName)
    {}
    void fromWire(const WireValue &root) override
    {
        std::optional<T> r = T::fromWire(root);
        if (!r)
            codec::wireFallback();
        result = std::move(*r);
    }
    void fromText(const QString &text) override
    {
        result = recordCast<T>(ApiClient::fromJson(parseJson(text), QString::fromLatin1(m_typeName)), m_typeName);
    }
    std::optional<T> result;

private:
    const char *m_typeName;
};

template<typename T>
class ListBodyDecode final : public BodyDecode
{
public:
    explicit ListBodyDecode(const char *itemTypeName)
        : m_itemTypeName(itemTypeName)
    {}
    void fromWire(const WireValue &root) override
    {
        if (!root.isArray())
            codec::wireFallback();
        QList<T> out;
        out.reserve(qsizetype(root.size()));
        for (const WireValue item : root.items()) {
            std::optional<T> r = T::fromWire(item);
            if (!r)
                codec::wireFallback();
            out.append(std::move(*r));
        }
        result = std::move(out);
    }
    void fromText(const QString &text) override
    {
        result =
            listCast<T>(ApiClient::fromJson(parseJson(text),
                                            QStringLiteral("List<") + QLatin1String(m_itemTypeName) + QLatin1Char('>')),
                        m_itemTypeName);
    }
    std::optional<QList<T>> result;

private:
    const char *m_itemTypeName;
};

template<typename T>
QCoro::Task<std::optional<T>> decodeValue(QCoro::Task<HttpResponse> pending, const ApiClient *client,
                                          const char *typeName)
{
    const HttpResponse response = co_await std::move(pending);
    throwOnError(response);
    if (hasNoContent(response))
        co_return std::nullopt;
    if constexpr (WireRecord<T>) {
        auto job = std::make_shared<RecordBodyDecode<T>>(typeName);
        co_await decodeBody(job, response);
        co_return std::move(job->result);
    } else {
        std::any decoded = client->deserialize(decodeBodyBytes(response), QString::fromLatin1(typeName));
        co_return recordCast<T>(std::move(decoded), typeName);
    }
}

template<typename T>
QCoro::Task<std::optional<QList<T>>> decodeList(QCoro::Task<HttpResponse> pending, const ApiClient *client,
                                                const char *itemTypeName)
{
    const HttpResponse response = co_await std::move(pending);
    throwOnError(response);
    if (hasNoContent(response))
        co_return std::nullopt;
    if constexpr (WireRecord<T>) {
        auto job = std::make_shared<ListBodyDecode<T>>(itemTypeName);
        co_await decodeBody(job, response);
        co_return std::move(job->result);
    } else {
        std::any decoded = client->deserialize(
            decodeBodyBytes(response), QStringLiteral("List<") + QLatin1String(itemTypeName) + QLatin1Char('>'));
        co_return listCast<T>(std::move(decoded), itemTypeName);
    }
}

} // namespace porlu::api::endpoint
