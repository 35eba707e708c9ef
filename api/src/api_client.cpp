#include "porlu/api/api_client.h"

#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/record_registry.h"
#include "porlu/api/reply_wait.h"
#include "porlu/config/app_settings.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <cstring>

namespace porlu::api {

namespace {

QString trimTrailingSlash(QString path)
{
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

const char *kindPrefix(TransportException::Kind kind)
{
    switch (kind) {
    case TransportException::Kind::Socket: return "Socket operation failed: ";
    case TransportException::Kind::Tls: return "TLS/SSL communication failed: ";
    case TransportException::Kind::Io: return "I/O operation failed: ";
    case TransportException::Kind::HttpClient: return "HTTP connection failed: ";
    }
    return "Exception occurred: ";
}

const char *kindName(TransportException::Kind kind)
{
    switch (kind) {
    case TransportException::Kind::Socket: return "SocketException";
    case TransportException::Kind::Tls: return "TlsException";
    case TransportException::Kind::Io: return "IOException";
    case TransportException::Kind::HttpClient: return "ClientException";
    }
    return "Exception";
}

// Failures that come before the connection is made: nothing of the request reached the server.
bool neverSent(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError: return true;
    default: return false;
    }
}

TransportException::Kind classify(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ContentReSendError: return TransportException::Kind::Socket;
    case QNetworkReply::SslHandshakeFailedError: return TransportException::Kind::Tls;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::ProxyAuthenticationRequiredError: return TransportException::Kind::HttpClient;
    default: return TransportException::Kind::Io;
    }
}

// A request body the network layer can read once. Qt's HTTP/1 channel sends a request again on a new connection
// when its connection closes before the answer, after rewinding the body; this body refuses to rewind, so the
// request fails (ContentReSendError) instead of going out twice. Sequential, so Qt cannot seek it either.
class OneShotBody final : public QIODevice
{
public:
    explicit OneShotBody(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_offset + QIODevice::bytesAvailable(); }
    bool atEnd() const override { return m_offset >= m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 count = std::min(maxSize, m_bytes.size() - m_offset);
        if (count <= 0)
            return -1;
        std::memcpy(data, m_bytes.constData() + m_offset, size_t(count));
        m_offset += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_offset = 0;
};

// A redirect that the manager did not follow.
bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool hasHeaderIgnoringCase(const HeaderMap &headers, QLatin1String name)
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString decodeStrict(const QByteArray &bytes, QStringConverter::Encoding encoding, const char *charset)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw FormatException(QStringLiteral("Invalid %1 data in the response body").arg(QLatin1String(charset)));
    return text;
}

QString charsetOf(const QString &contentType)
{
    const auto params = QStringView(contentType).split(QLatin1Char(';'));
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QStringView param = params[i].trimmed();
        const qsizetype eq = param.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (param.left(eq).trimmed().compare(QLatin1String("charset"), Qt::CaseInsensitive) != 0)
            continue;
        QStringView value = param.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value.toString().toLower();
    }
    return QString();
}

// Items of a "Set<...>" decode keep first-seen order; equal primitive items collapse.
bool sameItem(const std::any &a, const std::any &b)
{
    if (a.type() != b.type())
        return false;
    if (const auto *s = std::any_cast<QString>(&a))
        return *s == *std::any_cast<QString>(&b);
    if (const auto *i = std::any_cast<qint64>(&a))
        return *i == *std::any_cast<qint64>(&b);
    if (const auto *d = std::any_cast<double>(&a))
        return *d == *std::any_cast<double>(&b);
    if (const auto *v = std::any_cast<bool>(&a))
        return *v == *std::any_cast<bool>(&b);
    return false;
}

} // namespace

TransportException::TransportException(Kind kind, const QString &detail, bool timedOut, bool sentNothing)
    : std::runtime_error((QLatin1String(kindName(kind)) + QStringLiteral(": ") + detail).toStdString())
    , m_kind(kind)
    , m_timedOut(timedOut)
    , m_neverSent(sentNothing)
{}

RedirectRefused::RedirectRefused(int status, const QString &target)
    : TransportException(Kind::HttpClient,
                         QStringLiteral("redirect (%1) to another origin not followed: %2").arg(status).arg(target))
    , m_status(status)
    , m_target(target)
{}

bool isRedirectRefusal(const std::exception_ptr &failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const RedirectRefused &) {
        return true;
    } catch (const ApiException &e) {
        return e.hasInner() && isRedirectRefusal(e.innerException());
    } catch (...) {
        return false;
    }
}

bool requestNeverSent(const std::exception_ptr &failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const TransportException &e) {
        return e.neverSent();
    } catch (const ApiException &e) {
        return e.hasInner() && requestNeverSent(e.innerException());
    } catch (...) {
        return false;
    }
}

QString decodeBodyBytes(const HttpResponse &response)
{
    const QString contentType = response.header(QStringLiteral("content-type"));
    if (!contentType.isEmpty() && contentType.toLower().startsWith(QLatin1String("application/json"))) {
        if (response.bodyBytes.isEmpty())
            return QString();
        return decodeStrict(response.bodyBytes, QStringConverter::Utf8, "UTF-8");
    }
    const QString charset = charsetOf(contentType);
    if (charset == u"utf-8" || charset == u"utf8")
        return decodeStrict(response.bodyBytes, QStringConverter::Utf8, "UTF-8");
    if (charset == u"us-ascii" || charset == u"ascii" || charset == u"ansi_x3.4-1968" || charset == u"iso646-us") {
        for (const char c : response.bodyBytes)
            if (static_cast<unsigned char>(c) > 127)
                throw FormatException(QStringLiteral("Invalid US-ASCII data in the response body"));
        return QString::fromLatin1(response.bodyBytes);
    }
    return QString::fromLatin1(response.bodyBytes);
}

bool bodyIsUtf8(const HttpResponse &response)
{
    const QString contentType = response.header(QStringLiteral("content-type"));
    if (!contentType.isEmpty() && contentType.toLower().startsWith(QLatin1String("application/json")))
        return true;
    const QString charset = charsetOf(contentType);
    return charset == u"utf-8" || charset == u"utf8";
}

ApiClient::ApiClient()
    : ApiClient(config::AppSettings::apiBaseUrl())
{}

ApiClient::ApiClient(QString basePath)
    : m_basePath(trimTrailingSlash(std::move(basePath)))
{}

ApiClient::~ApiClient() = default;

ApiClient &ApiClient::defaultApiClient()
{
    // Shared by every endpoint class for the life of the process; deliberately never destroyed, so no
    // endpoint class outlives it during shutdown.
    static ApiClient *instance = [] {
        qAddPostRoutine(&ApiClient::releaseDefaultNetwork);
        return new ApiClient();
    }();
    return *instance;
}

void ApiClient::releaseDefaultNetwork()
{
    // The manager's connection thread must end while the application still exists: left to the exit of the
    // process it can still be handling a closed socket when the application object is gone.
    defaultApiClient().m_network.reset();
}

QNetworkAccessManager *ApiClient::networkAccessManager()
{
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        // The client keeps its own answer limits (invokeAPI) and never retries.
        m_network->setTransferTimeout(0);
        // The token and the body (a password, at sign-in) never follow a redirect to another server.
        m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }
    return m_network.get();
}

QNetworkAccessManager *ApiClient::makeWriteNetwork()
{
    QNetworkAccessManager *shared = networkAccessManager();
    // A child of the shared manager, which says it finished as for its own replies: the client has one face.
    auto *network = new QNetworkAccessManager(shared);
    network->setTransferTimeout(0);
    network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    QObject::connect(network, &QNetworkAccessManager::finished, shared, &QNetworkAccessManager::finished);
    return network;
}

namespace {

// A request given up with the client or its network manager, before any answer.
ApiException abortedRequest(const QString &method, const QString &path)
{
    const auto inner = std::make_exception_ptr(
        TransportException(TransportException::Kind::HttpClient, QStringLiteral("request aborted")));
    return ApiException::withInner(400, QStringLiteral("HTTP connection failed: ") + method + QLatin1Char(' ') + path,
                                   inner, captureStackTrace());
}

} // namespace

QCoro::Task<HttpResponse> ApiClient::invokeAPI(QString path, QString method, QList<QueryParam> queryParams,
                                               std::optional<Json> body, HeaderMap headerParams, HeaderMap formParams,
                                               std::optional<QString> contentType)
{
    // Let default headers installed in this turn of the event loop apply to the request.
    const std::weak_ptr<const bool> clientLives = m_lifetime.watch();
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (clientLives.expired())
        throw abortedRequest(method, path); // the client went away in that turn: nothing of it may be read

    HeaderMap headers = m_defaultHeaderMap;
    for (const auto &[name, value] : headerParams)
        headers.insert(name, value); // a per-call header wins over a default of the same name
    if (contentType)
        headers.insert(QStringLiteral("Content-Type"), *contentType);

    QString query;
    for (qsizetype i = 0; i < queryParams.size(); ++i) {
        query += (i == 0 ? QLatin1Char('?') : QLatin1Char('&'));
        query += queryParams[i].toString();
    }
    const QString urlText = m_basePath + path + query;
    const QUrl url = QUrl::fromEncoded(urlText.toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        throw FormatException(QStringLiteral("Invalid URL: %1 (%2)").arg(urlText, url.errorString()));

    QByteArray bodyText;
    if (contentType && *contentType == u"application/x-www-form-urlencoded") {
        QStringList pairs;
        for (const auto &[name, value] : formParams)
            pairs.append(encodeQueryComponent(name) + QLatin1Char('=') + encodeQueryComponent(value));
        bodyText = pairs.join(QLatin1Char('&')).toUtf8();
    } else if (body && !body->is_null()) {
        bodyText = QByteArray::fromStdString(dumpJson(*body));
    }

    const bool sendsBody = method == u"POST" || method == u"PUT" || method == u"DELETE" || method == u"PATCH";
    const bool bodiless = method == u"HEAD" || method == u"GET";
    if (!sendsBody && !bodiless)
        throw ApiException(400, QStringLiteral("Invalid HTTP operation: ") + method + QLatin1Char(' ') + path);

    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name.toUtf8(), value.toUtf8());
    // Qt labels nothing on its own; a text body without a type goes out as UTF-8 plain text.
    if (sendsBody && !hasHeaderIgnoringCase(headers, QLatin1String("Content-Type")))
        request.setRawHeader("Content-Type", "text/plain; charset=utf-8");

    // A write goes out once per call: its body can be read once (see OneShotBody), and its length is declared so
    // that Qt sends it from the body itself instead of from a copy it could rewind. HTTP/2 is off for it (Qt
    // allows HTTP/2 over TLS by default): the guarantee rests on the HTTP/1 channel's rewind before a resend, a
    // check Qt's HTTP/2 handler skips and leaves to its streams. Nor does a write follow a redirect, which would send
    // the body a second time.
    // Each call carries a fresh key, so a server that remembers keys can answer a repeat with its first answer.
    std::unique_ptr<OneShotBody> oneShotBody;
    if (sendsBody) {
        if (!hasHeaderIgnoringCase(headers, QLatin1String(kIdempotencyKeyHeader)))
            request.setRawHeader(kIdempotencyKeyHeader, QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
        request.setHeader(QNetworkRequest::ContentLengthHeader, bodyText.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        oneShotBody = std::make_unique<OneShotBody>(std::move(bodyText));
    }

    // A write rides a connection of its own that ends with it. On a kept-alive connection that the server closed
    // while it was idle, the write would fail unsent, and it cannot be sent again: its body does not rewind.
    LaterOwned<QNetworkAccessManager> writeNetwork;
    if (sendsBody)
        writeNetwork.reset(makeWriteNetwork());
    QNetworkAccessManager *network = sendsBody ? writeNetwork.get() : networkAccessManager();
    const QPointer<QNetworkAccessManager> networkGuard(network);
    QNetworkReply *reply = nullptr;
    if (method == u"POST")
        reply = network->post(request, oneShotBody.get());
    else if (method == u"PUT")
        reply = network->put(request, oneShotBody.get());
    else if (sendsBody)
        reply = network->sendCustomRequest(request, method.toLatin1(), oneShotBody.get());
    else if (method == u"GET")
        reply = network->get(request);
    else
        reply = network->head(request);

    LaterOwned<QNetworkReply> owner(reply);
    if (oneShotBody)
        oneShotBody.release()->setParent(reply); // read by the reply until it is gone

    // The answer limit counts from the last byte that moved either way; at its end the request is given up.
    const std::chrono::milliseconds limit = bodiless ? m_answerLimits.read : m_answerLimits.write;
    const ReplyEnd end = co_await waitForReply(reply, limit);
    if (end == ReplyEnd::gone) {
        // The network manager went away with the reply (only at shutdown).
        owner.release();
        if (!networkGuard)
            (void)writeNetwork.release();
        throw abortedRequest(method, path);
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (reply->error() == QNetworkReply::InsecureRedirectError || isRedirectStatus(status.toInt())) {
        const QString target = QString::fromUtf8(reply->rawHeader("Location"));
        const auto inner = std::make_exception_ptr(RedirectRefused(status.toInt(), target));
        throw ApiException::withInner(400,
                                      QStringLiteral("HTTP connection failed: ") + method + QLatin1Char(' ') + path,
                                      inner, captureStackTrace());
    }
    if (end == ReplyEnd::silent) {
        const auto inner = std::make_exception_ptr(
            TransportException(TransportException::Kind::Socket,
                               QStringLiteral("no answer within %1 ms").arg(qint64(limit.count())), true));
        throw ApiException::withInner(
            400, QLatin1String(kindPrefix(TransportException::Kind::Socket)) + method + QLatin1Char(' ') + path, inner,
            captureStackTrace());
    }
    if (!status.isValid()) {
        const auto kind = classify(reply->error());
        const QString detail = reply->error() == QNetworkReply::ContentReSendError
                                   ? QStringLiteral("the connection closed before the answer; not sent again")
                                   : reply->errorString();
        const bool timedOut =
            reply->error() == QNetworkReply::TimeoutError || reply->error() == QNetworkReply::ProxyTimeoutError;
        const auto inner =
            std::make_exception_ptr(TransportException(kind, detail, timedOut, neverSent(reply->error())));
        throw ApiException::withInner(400, QLatin1String(kindPrefix(kind)) + method + QLatin1Char(' ') + path, inner,
                                      captureStackTrace());
    }

    HttpResponse response;
    response.statusCode = status.toInt();
    for (const auto &[name, value] : reply->rawHeaderPairs()) {
        const QString key = QString::fromLatin1(name).toLower();
        const QString text = QString::fromUtf8(value);
        if (const QString *existing = response.headers.find(key))
            response.headers.insert(key, *existing + QStringLiteral(", ") + text);
        else
            response.headers.appendUnique(key, text);
    }
    response.bodyBytes = reply->readAll();
    co_return response;
}

std::any ApiClient::deserialize(const QString &text, QString typeName) const
{
    typeName.remove(QLatin1Char(' '));
    if (typeName == u"String")
        return text;
    const QByteArray utf8 = text.toUtf8();
    return fromJson(parseJson(std::string_view(utf8.constData(), size_t(utf8.size()))), typeName);
}

QCoro::Task<std::any> ApiClient::deserializeAsync(QString text, QString typeName) const
{
    co_return deserialize(text, std::move(typeName));
}

std::any ApiClient::fromJson(const Json &value, const QString &typeName)
{
    try {
        if (typeName == u"String") {
            if (value.is_string())
                return jsonString(value);
            return jsonTextForm(value);
        }
        if (typeName == u"int") {
            if (value.is_number_integer() && !value.is_number_unsigned())
                return qint64(value.get<qint64>());
            const Number n = Number::parse(jsonTextForm(value));
            if (!n.isInteger())
                throw FormatException(QStringLiteral("Invalid integer: %1").arg(jsonTextForm(value)));
            return n.toInt();
        }
        if (typeName == u"double") {
            if (value.is_number_float())
                return value.get<double>();
            return Number::parse(jsonTextForm(value)).toDouble();
        }
        if (typeName == u"bool") {
            if (value.is_boolean())
                return value.get<bool>();
            const QString t = jsonTextForm(value).toLower();
            return t == u"true" || t == u"1";
        }
        if (typeName == u"DateTime") {
            if (!value.is_string())
                throw TypeError(
                    QStringLiteral("DateTime: expected a string, got %1").arg(QLatin1String(value.type_name())));
            if (auto dt = WireDateTime::parse(jsonString(value)))
                return *dt;
            return std::any();
        }
        if (const RecordDecoder decoder = findRecordDecoder(typeName))
            return decoder(value);

        static const QRegularExpression regList(QStringLiteral("^List<(.*)>$"));
        static const QRegularExpression regSet(QStringLiteral("^Set<(.*)>$"));
        static const QRegularExpression regMap(QStringLiteral("^Map<String,(.*)>$"));
        if (value.is_array()) {
            auto match = regList.match(typeName);
            const bool isSet = !match.hasMatch() && (match = regSet.match(typeName)).hasMatch();
            if (match.hasMatch()) {
                const QString itemType = match.captured(1);
                QList<std::any> out;
                out.reserve(qsizetype(value.size()));
                for (const auto &item : value) {
                    std::any decoded = fromJson(item, itemType);
                    if (isSet && std::any_of(out.cbegin(), out.cend(), [&](const std::any &seen) {
                            return sameItem(seen, decoded);
                        }))
                        continue;
                    out.append(std::move(decoded));
                }
                return out;
            }
        }
        if (value.is_object()) {
            const auto match = regMap.match(typeName);
            if (match.hasMatch()) {
                const QString itemType = match.captured(1);
                OrderedMap<std::any> out;
                for (const auto &[key, item] : value.get_ref<const Json::object_t &>())
                    out.appendUnique(QString::fromStdString(key), fromJson(item, itemType));
                return out;
            }
        }
    } catch (const ProgrammingError &) {
        throw;
    } catch (const std::exception &) {
        throw ApiException::withInner(500, QStringLiteral("Exception during deserialization."),
                                      std::current_exception(), captureStackTrace());
    }
    throw ApiException(500, QStringLiteral("Could not find a suitable class for deserialization"));
}

} // namespace porlu::api
