#pragma once

#include "porlu/api/api_helper.h"
#include "porlu/api/json.h"
#include "porlu/api/record_codec.h"
#include "porlu/api/reply_wait.h"
#include "porlu/api/wire_values.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <any>
#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace porlu::api {

// Header names compared exactly, in insertion order.
using HeaderMap = OrderedMap<QString>;

// What the transport hands back for any status: the whole body, already read.
struct HttpResponse {
    int statusCode = 0;
    OrderedMap<QString> headers; // names in lower case
    QByteArray bodyBytes;

    QString header(const QString &lowerCaseName) const { return headers.value(lowerCaseName); }
};

// The body as text: UTF-8 for "application/json", else the charset the content type names, else Latin-1.
// Bytes the charset cannot decode raise FormatException.
QString decodeBodyBytes(const HttpResponse &response);
// True when decodeBodyBytes reads the body as UTF-8.
bool bodyIsUtf8(const HttpResponse &response);

// How long a request may go without a byte moving either way before the client gives up on its answer: a read
// (GET, HEAD) as long as a person waits for a page, a write a little longer.
inline constexpr std::chrono::milliseconds kReadAnswerLimit{20000};
inline constexpr std::chrono::milliseconds kWriteAnswerLimit{30000};
struct AnswerLimits {
    std::chrono::milliseconds read = kReadAnswerLimit;
    std::chrono::milliseconds write = kWriteAnswerLimit;
};

// The header that names one request of one user action (a fresh random key for every request that is not a read):
// a server that remembers it answers a repeat with its first answer.
inline constexpr char kIdempotencyKeyHeader[] = "Idempotency-Key";

// The headers that name a request an attempt of the action `key` names (for an endpoint class's withHeaders).
inline HeaderMap idempotencyKeyHeaders(const QString &key)
{
    HeaderMap headers;
    headers.insert(QString::fromLatin1(kIdempotencyKeyHeader), key);
    return headers;
}

// The one transport of the marketplace API; one shared instance serves every endpoint class.
//
// A request that is not a read (POST, PUT, PATCH, DELETE) goes out at most once per call: when its connection
// closes before the answer, the network layer may not send it again on a new one (the call fails as a transport
// failure that is not neverSent: the server may have carried it out).
class ApiClient
{
public:
    ApiClient();
    explicit ApiClient(QString basePath);
    ~ApiClient();
    ApiClient(const ApiClient &) = delete;
    ApiClient &operator=(const ApiClient &) = delete;

    // Created on first use, never replaced or destroyed.
    static ApiClient &defaultApiClient();

    const QString &basePath() const { return m_basePath; }
    // The live map: sign-out removes "Authorization" from it directly.
    HeaderMap &defaultHeaderMap() { return m_defaultHeaderMap; }
    const HeaderMap &defaultHeaderMap() const { return m_defaultHeaderMap; }
    void addDefaultHeader(const QString &name, const QString &value) { m_defaultHeaderMap.insert(name, value); }

    // For requests started from now on; a timed-out request raises a TransportException with timedOut().
    void setAnswerLimits(AnswerLimits limits) { m_answerLimits = limits; }
    const AnswerLimits &answerLimits() const { return m_answerLimits; }

    // One request; completes with the response for any status. Transport failures raise ApiException 400,
    // a malformed URL raises FormatException, programming errors pass through unchanged.
    QCoro::Task<HttpResponse> invokeAPI(QString path, QString method, QList<QueryParam> queryParams,
                                        std::optional<Json> body, HeaderMap headerParams, HeaderMap formParams,
                                        std::optional<QString> contentType);

    template<typename T>
    QString serialize(const T &value) const
    {
        const Json json = codec::toJsonValue(value);
        if (json.is_null())
            return QString();
        return QString::fromStdString(dumpJson(json));
    }
    template<typename T>
    QCoro::Task<QString> serializeAsync(T value) const
    {
        co_return serialize(value);
    }

    // Decodes text under a type name: "String" (unchanged), "int", "double", "bool", "DateTime", a record
    // name, "List<...>", "Set<...>" and "Map<String,...>" of those. An empty std::any is no value.
    std::any deserialize(const QString &text, QString typeName) const;
    QCoro::Task<std::any> deserializeAsync(QString text, QString typeName) const;
    static std::any fromJson(const Json &value, const QString &typeName);

    // Made on first use, so a client whose manager was released at application exit can still be asked.
    QNetworkAccessManager *networkAccessManager();

private:
    static void releaseDefaultNetwork();
    // A manager of one write, whose connection ends with it.
    QNetworkAccessManager *makeWriteNetwork();

    QString m_basePath;
    HeaderMap m_defaultHeaderMap;
    AnswerLimits m_answerLimits;
    std::unique_ptr<QNetworkAccessManager> m_network;
    // A call that resumes after the client went away finds it expired.
    ObjectLifetime m_lifetime;
};

// A failure of the HTTP client, kept as the inner exception of the ApiException it becomes.
class TransportException : public std::runtime_error
{
public:
    enum class Kind {
        Socket,
        Tls,
        Io,
        HttpClient
    };
    TransportException(Kind kind, const QString &detail, bool timedOut = false, bool neverSent = false);
    Kind kind() const { return m_kind; }
    // The server did not answer in time (as opposed to refusing the connection or being unknown).
    bool timedOut() const { return m_timedOut; }
    // No byte of the request left: the connection was never made (refused, host or proxy unknown). Any other
    // failure may have reached the server, which may have carried the request out.
    bool neverSent() const { return m_neverSent; }

private:
    Kind m_kind;
    bool m_timedOut;
    bool m_neverSent;
};

// The server answered with a redirect to another origin (scheme, host and port). It is not followed: the
// request's token and body stay with the server they were meant for.
class RedirectRefused : public TransportException
{
public:
    RedirectRefused(int status, const QString &target);
    int status() const { return m_status; }
    const QString &target() const { return m_target; }

private:
    int m_status;
    QString m_target;
};

// True when the failure, or an ApiException's inner failure, is a refused redirect.
bool isRedirectRefusal(const std::exception_ptr &failure);

// True when the failure is a transport failure (or an ApiException holding one) that sent nothing.
bool requestNeverSent(const std::exception_ptr &failure);

} // namespace porlu::api
