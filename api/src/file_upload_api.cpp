/*
 * Uploads a file as a multipart form and reports the outcome as a FileUploadResult. uploadFile()
 * checks the token, gathers and validates headers, builds the form, posts it and waits; for status
 * 200, resultOfOk() reads the JSON envelope through the strict readers. Exceptions raised inside
 * its try block end up as an error result with code -1, so callers look at the result instead of
 * catching them. The records also convert to JSON, text and hash values, and their field order in
 * fromJson() must match the key table.
 */
#include "porlu/api/file_upload_api.h"

#include "porlu/api/errors.h"
#include "porlu/api/record_codec.h"
#include "porlu/api/reply_wait.h"

#include <QCoroTimer>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace porlu::api {

namespace {

// ---- strict readers: absent or null gives no value, any other type raises -------------------------------

[[noreturn]] void wrongType(const char *record, const char *key, const char *expected, const Json &value)
{
    // Names the place and the JSON type but not the value, for example
    // "FileUploadResponse.fileSize: expected an integer, got string".
    throw TypeError(
        QStringLiteral("%1.%2: expected %3, got %4")
            .arg(QLatin1String(record), QLatin1String(key), QLatin1String(expected), QLatin1String(value.type_name())));
}

bool absent(const Json *v)
{
    return !v || v->is_null();
}

std::optional<QString> strictText(const Json *v, const char *record, const char *key)
{
    if (absent(v))
        return std::nullopt;
    if (!v->is_string())
        wrongType(record, key, "a string", *v);
    return jsonString(*v);
}

std::optional<qint64> strictInt(const Json *v, const char *record, const char *key)
{
    if (absent(v))
        return std::nullopt;
    // 3.0 is a decimal on the wire, not an integer.
    if (!v->is_number_integer())
        wrongType(record, key, "an integer", *v);
    // JSON integers may be unsigned 64-bit. 9223372036854775808 is one above the qint64 maximum
    // and would turn negative in the conversion below, so it is refused.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
        throw RangeError(QStringLiteral("%1.%2: integer out of range").arg(QLatin1String(record), QLatin1String(key)));
    return v->get<qint64>();
}

std::optional<bool> strictBool(const Json *v, const char *record, const char *key)
{
    if (absent(v))
        return std::nullopt;
    if (!v->is_boolean())
        wrongType(record, key, "a boolean", *v);
    return v->get<bool>();
}

std::optional<WireDateTime> strictDateTime(const Json *v, const char *record, const char *key)
{
    if (absent(v))
        return std::nullopt;
    if (!v->is_string())
        wrongType(record, key, "a string", *v);
    return WireDateTime::parse(jsonString(*v));
}

// ---- the upload ----------------------------------------------------------------------------------------

// A failure whose text becomes the message after "Upload failed: ".
class UploadFailure : public std::runtime_error
{
public:
    // toStdString() writes UTF-8 and logTextOf() reads what() as UTF-8, so paths with non-ASCII
    // characters survive the trip into the error message.
    explicit UploadFailure(const QString &text)
        : std::runtime_error(text.toStdString())
    {}
};

// Quoted header values cannot be ended early by a quote or a line break in a file name.
QByteArray quotedHeaderText(const QString &text)
{
    QString out = text;
    // The pair has to go first: "a\r\nb" then gives one "%0D%0A", whereas replacing single
    // characters first would give two.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("%0D%0A"));
    out.replace(QLatin1Char('\r'), QStringLiteral("%0D%0A"));
    out.replace(QLatin1Char('\n'), QStringLiteral("%0D%0A"));
    out.replace(QLatin1Char('"'), QStringLiteral("%22"));
    return out.toUtf8();
}

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

// name goes into the header unescaped, so it must be a plain literal without quotes, as the
// callers here pass. The value belongs to the body and needs no escaping.
QHttpPart formField(const char *name, const QString &value)
{
    QHttpPart field;
    field.setRawHeader("Content-Disposition", QByteArray("form-data; name=\"") + name + '"');
    // Without a charset a server may read the text as Latin-1.
    if (!isAscii(value))
        field.setRawHeader("Content-Type", "text/plain; charset=utf-8");
    field.setBody(value.toUtf8());
    return field;
}

// The form body sets these itself; a default of the same name would corrupt the framing.
bool isFramingHeader(const QString &name)
{
    return name.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("Content-Length"), Qt::CaseInsensitive) == 0;
}

// HTTP header names ignore case, so "authorization" replaces "Authorization".
void putHeader(HeaderMap &headers, const QString &name, const QString &value)
{
    // Only other spellings are removed here; the exact name is left to the insert below.
    for (const QString &key : headers.keys())
        if (key != name && key.compare(name, Qt::CaseInsensitive) == 0)
            headers.remove(key);
    headers.insert(name, value);
}

bool isTokenChar(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    // The range test must precede the cast: U+0121 narrowed to char would be 0x21, "!", and pass
    // as a token character.
    return u < 0x80 && QByteArrayView("!#$%&'*+-.^_`|~").contains(char(u));
}

// A line break in a value would start a header of its own. The message names the header only: values
// carry the token.
void checkHeader(const QString &name, const QString &value)
{
    // all_of() is true for an empty range, so the empty name needs its own test.
    if (name.isEmpty() || !std::all_of(name.cbegin(), name.cend(), isTokenChar))
        throw UploadFailure(QStringLiteral("Invalid HTTP header field name"));
    for (const QChar c : value)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            throw UploadFailure(QStringLiteral("Invalid HTTP header field value for \"%1\"").arg(name));
}

// Qt reports HTTP error statuses as errors too; only these mean no complete response arrived.
bool isTransportError(QNetworkReply::NetworkError error)
{
    // Connection and proxy errors lie between these two enum values. A 404 arrives as
    // ContentNotFoundError, beyond that range, so its status and body are still reported.
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
           || error == QNetworkReply::ProtocolFailure;
}

QString decodeUtf8(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of holding it back for a next
    // call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The conversion happens on assignment to the QString, so hasError() means something only
    // after this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw FormatException(QStringLiteral("Invalid UTF-8 data in the response body"));
    return text;
}

// Decides what a 200 means. The envelope must have success set to true and carry data to count as
// an upload; otherwise its own code and message become the error.
FileUploadResult resultOfOk(const QString &text, const QString &fileName, qint64 fileSize)
{
    std::optional<ApiResponseFileUploadResponse> envelope;
    try {
        envelope = ApiResponseFileUploadResponse::fromJson(parseJson(text));
    } catch (const ProgrammingError &) {
        // When reading the envelope raises one of these three kinds, the 200 still counts as a
        // success: the raw body serves as file id, and the name and size come from the request.
        return FileUploadResult::success(text, fileName, fileSize);
    } catch (const FormatException &) {
        return FileUploadResult::success(text, fileName, fileSize);
    } catch (const Json::exception &) {
        return FileUploadResult::success(text, fileName, fileSize);
    }
    // An unset success compares unequal to true, so it is handled like false. Fields the server
    // left out fall back to the local name and size, or to an empty id.
    if (envelope && envelope->success == true && envelope->data) {
        const FileUploadResponse &data = *envelope->data;
        return FileUploadResult::success(data.objectName.value_or(QString()), data.originalFileName.value_or(fileName),
                                         data.fileSize.value_or(fileSize), data.fileUrl, data.businessType,
                                         data.contentType, data.uploadTime, data.isPublic);
    }
    // The envelope's code is text: "1001" gives 1001, while "E42" or no code leaves 500.
    int code = 500;
    if (envelope && envelope->code) {
        bool ok = false;
        const int parsed = envelope->code->toInt(&ok, 10);
        if (ok)
            code = parsed;
    }
    if (envelope && envelope->message)
        return FileUploadResult::error(code, *envelope->message);
    return FileUploadResult::error(code, QStringLiteral("Upload failed: Invalid response format"));
}

} // namespace

// ---- records ---------------------------------------------------------------------------------------------

std::optional<FileUploadResponse> FileUploadResponse::fromJson(const Json &value)
{
    // A value that is not an object gives no record, whereas a field of the wrong type inside an
    // object raises.
    if (!value.is_object())
        return std::nullopt;
    // Built once and reused by later calls. A key's position here is its index in v below, so
    // adding or moving a key means changing the array size and the indexes with it.
    static const codec::KeyTable keys{"originalFileName", "objectName",    "fileSize",   "fileUrl",
                                      "contentType",      "businessType",  "uploaderId", "uploaderName",
                                      "uploadTime",       "fileExtension", "isPublic"};
    // The slots start as null, which the strict readers treat as an absent field. Filled ones
    // point into value, so they are used before this function returns.
    const Json *v[11] = {};
    keys.collect(value, v);
    constexpr const char *n = "FileUploadResponse";
    FileUploadResponse r;
    r.originalFileName = strictText(v[0], n, "originalFileName");
    r.objectName = strictText(v[1], n, "objectName");
    r.fileSize = strictInt(v[2], n, "fileSize");
    r.fileUrl = strictText(v[3], n, "fileUrl");
    r.contentType = strictText(v[4], n, "contentType");
    r.businessType = strictText(v[5], n, "businessType");
    r.uploaderId = strictInt(v[6], n, "uploaderId");
    r.uploaderName = strictText(v[7], n, "uploaderName");
    r.uploadTime = strictDateTime(v[8], n, "uploadTime");
    r.fileExtension = strictText(v[9], n, "fileExtension");
    r.isPublic = strictBool(v[10], n, "isPublic");
    return r;
}

// Writes the same key names that fromJson() reads; a renamed key has to change in both.
Json FileUploadResponse::toJson() const
{
    Json j;
    auto &o = codec::beginObject(j, 11);
    codec::put(o, "originalFileName", originalFileName);
    codec::put(o, "objectName", objectName);
    codec::put(o, "fileSize", fileSize);
    codec::put(o, "fileUrl", fileUrl);
    codec::put(o, "contentType", contentType);
    codec::put(o, "businessType", businessType);
    codec::put(o, "uploaderId", uploaderId);
    codec::put(o, "uploaderName", uploaderName);
    codec::put(o, "uploadTime", uploadTime);
    codec::put(o, "fileExtension", fileExtension);
    codec::put(o, "isPublic", isPublic);
    return j;
}

QString FileUploadResponse::toString() const
{
    return codec::TextForm("FileUploadResponse")
        .field("originalFileName", originalFileName)
        .field("objectName", objectName)
        .field("fileSize", fileSize)
        .field("fileUrl", fileUrl)
        .field("contentType", contentType)
        .field("businessType", businessType)
        .field("uploaderId", uploaderId)
        .field("uploaderName", uploaderName)
        .field("uploadTime", uploadTime)
        .field("fileExtension", fileExtension)
        .field("isPublic", isPublic)
        .finish();
}

// Unsigned addition wraps without harm. It also ignores order, so swapping the values of two
// fields of the same type gives the same hash.
size_t FileUploadResponse::hashCode() const
{
    size_t h = 0;
    h += codec::hashOf(originalFileName);
    h += codec::hashOf(objectName);
    h += codec::hashOf(fileSize);
    h += codec::hashOf(fileUrl);
    h += codec::hashOf(contentType);
    h += codec::hashOf(businessType);
    h += codec::hashOf(uploaderId);
    h += codec::hashOf(uploaderName);
    h += codec::hashOf(uploadTime);
    h += codec::hashOf(fileExtension);
    h += codec::hashOf(isPublic);
    return h;
}

std::optional<ApiResponseFileUploadResponse> ApiResponseFileUploadResponse::fromJson(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    static const codec::KeyTable keys{"success", "message", "code", "data"};
    const Json *v[4] = {};
    keys.collect(value, v);
    constexpr const char *n = "ApiResponseFileUploadResponse";
    ApiResponseFileUploadResponse r;
    r.success = strictBool(v[0], n, "success");
    r.message = strictText(v[1], n, "message");
    r.code = strictText(v[2], n, "code");
    // A data value that is neither null nor an object, such as 5, leaves r.data empty without
    // raising; resultOfOk() then takes its error branch.
    if (!absent(v[3]))
        r.data = FileUploadResponse::fromJson(*v[3]);
    return r;
}

Json ApiResponseFileUploadResponse::toJson() const
{
    Json j;
    auto &o = codec::beginObject(j, 4);
    codec::put(o, "success", success);
    codec::put(o, "message", message);
    codec::put(o, "code", code);
    codec::put(o, "data", data);
    return j;
}

QString ApiResponseFileUploadResponse::toString() const
{
    return codec::TextForm("ApiResponseFileUploadResponse")
        .field("success", success)
        .field("message", message)
        .field("code", code)
        .field("data", data)
        .finish();
}

size_t ApiResponseFileUploadResponse::hashCode() const
{
    size_t h = 0;
    h += codec::hashOf(success);
    h += codec::hashOf(message);
    h += codec::hashOf(code);
    h += codec::hashOf(data);
    return h;
}

// Fields without a parameter here, such as uploadPath, tags and status, keep their initial values.
FileUploadResult FileUploadResult::success(QString fileId, QString fileName, qint64 fileSize,
                                           std::optional<QString> presignedUrl, std::optional<QString> businessType,
                                           std::optional<QString> contentType, std::optional<WireDateTime> uploadTime,
                                           std::optional<bool> isPublic)
{
    FileUploadResult r;
    r.isSuccess = true;
    r.fileId = std::move(fileId);
    r.fileName = std::move(fileName);
    r.fileSize = fileSize;
    r.presignedUrl = std::move(presignedUrl);
    r.businessType = std::move(businessType);
    r.contentType = std::move(contentType);
    r.uploadTime = uploadTime;
    r.isPublic = isPublic;
    return r;
}

// isSuccess is not touched here; toString() relies on it to choose between the two forms.
FileUploadResult FileUploadResult::error(int errorCode, QString errorMessage)
{
    FileUploadResult r;
    r.errorCode = errorCode;
    r.errorMessage = std::move(errorMessage);
    return r;
}

QString FileUploadResult::toString() const
{
    if (!isSuccess)
        return QStringLiteral("FileUploadResult.error(errorCode: ") + QString::number(errorCode)
               + QStringLiteral(", errorMessage: ") + errorMessage + QLatin1Char(')');
    QString out = QStringLiteral("FileUploadResult.success(fileId: ") + fileId;
    // Every field brings its own leading separator, which works because fileId has already been
    // written before the first call.
    const auto field = [&out](const char *name, const auto &value) {
        out += QLatin1String(", ");
        out += QLatin1String(name);
        out += QLatin1String(": ");
        codec::appendText(out, value);
    };
    field("fileName", fileName);
    field("fileSize", fileSize);
    field("uploadPath", uploadPath);
    field("presignedUrl", presignedUrl);
    field("businessType", businessType);
    field("businessId", businessId);
    field("contentType", contentType);
    field("uploadTime", uploadTime);
    field("description", description);
    field("tags", tags);
    field("isPublic", isPublic);
    field("status", status);
    out += QLatin1Char(')');
    return out;
}

// ---- the endpoint ----------------------------------------------------------------------------------------

QString FileUploadApi::uploadFileName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

QCoro::Task<FileUploadResult> FileUploadApi::uploadFile(UploadFileArgs args)
{
    // Tested before any file or network work, so a missing token costs nothing and gets 401
    // instead of the -1 used for failures below.
    if (!hasValidToken())
        co_return FileUploadResult::error(401,
                                          QStringLiteral("Authentication required: No valid access token provided"));

    try {
        // Let default headers installed in this turn of the event loop apply, as with the shared transport.
        const std::weak_ptr<const bool> uploaderLives = m_lifetime.watch();
        // The coroutine is suspended here and the uploader may be destroyed meanwhile. The watch
        // therefore had to be taken before this line, and members may be read again only after the
        // check that follows.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (uploaderLives.expired())
            throw UploadFailure(QStringLiteral("request aborted")); // nothing of it may be read now

        // Existence is tested before the kind of file so that a missing path and a directory get
        // different messages.
        const QFileInfo info(args.file);
        if (!info.exists())
            throw UploadFailure(
                QStringLiteral("Cannot retrieve length of file, path = '%1' (No such file or directory)")
                    .arg(args.file));
        if (!info.isFile())
            throw UploadFailure(
                QStringLiteral("Cannot retrieve length of file, path = '%1' (Not a regular file)").arg(args.file));
        // Size and name are kept as locals because they are needed again after the wait for the
        // reply.
        const qint64 fileSize = info.size();
        const QString fileName = uploadFileName(args.file);

        HeaderMap headers;
        // The token goes in first and the defaults after it, so a default "authorization" header
        // replaces the one set here.
        m_auth.applyToHeaders(headers);
        for (const auto &[name, value] : apiClient.defaultHeaderMap())
            if (!isFramingHeader(name))
                putHeader(headers, name, value);
        // Runs over the merged set, so the token and the defaults pass the same test before any of
        // them reaches the request.
        for (const auto &[name, value] : headers)
            checkHeader(name, value);

        const QString urlText = apiClient.basePath() + QStringLiteral("/files/upload");
        const QUrl url = QUrl::fromEncoded(urlText.toUtf8(), QUrl::StrictMode);
        // With an empty base path "/files/upload" would still parse as a relative URL, hence the
        // test for a scheme. Both texts go through one arg() call, so a "%20" in the URL is not
        // taken for a placeholder.
        if (!url.isValid() || url.scheme().isEmpty())
            throw UploadFailure(QStringLiteral("Invalid URL: %1 (%2)").arg(urlText, url.errorString()));

        // The unique_ptr frees the form, and the file attached to it, if anything below throws
        // before the reply takes over.
        auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
        form->append(formField("businessType", args.businessType));
        // Optional fields are sent only when set, so the server can tell an absent one from an
        // empty one; businessType and isPublic are always sent.
        if (args.businessId)
            form->append(formField("businessId", *args.businessId));
        if (args.description)
            form->append(formField("description", *args.description));
        if (args.tags)
            form->append(formField("tags", *args.tags));
        form->append(formField("isPublic", args.isPublic ? QStringLiteral("true") : QStringLiteral("false")));

        // Streamed from disk: the file is never held in memory whole.
        auto *file = new QFile(args.file, form.get());
        if (!file->open(QIODevice::ReadOnly))
            throw UploadFailure(
                QStringLiteral("Cannot open file, path = '%1' (%2)").arg(args.file, file->errorString()));
        QHttpPart fileField;
        fileField.setRawHeader("Content-Disposition",
                               "form-data; name=\"file\"; filename=\"" + quotedHeaderText(fileName) + '"');
        // The part is labelled as plain bytes whatever the file holds; nothing here inspects its
        // content.
        fileField.setRawHeader("Content-Type", "application/octet-stream");
        fileField.setBodyDevice(file);
        form->append(fileField);

        QNetworkRequest request(url);
        for (const auto &[name, value] : headers)
            request.setRawHeader(name.toUtf8(), value.toUtf8());

        // One manager per upload, gone with its connections when the upload ends.
        const LaterOwned<QNetworkAccessManager> network(new QNetworkAccessManager);
        // Zero switches off Qt's own transfer timeout, which leaves the time limit to
        // waitForReply() alone.
        network->setTransferTimeout(0);
        // A redirect is reported, not followed: following would resend the token to wherever it points.
        network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = network->post(request, form.get());
        // post() does not take ownership, and the form with its open file is read while sending.
        // Making it a child of the reply keeps it alive until the reply goes.
        form.release()->setParent(reply);

        // A silent server gives up the upload as a silent one gives up any write.
        if (co_await waitForReply(reply, apiClient.answerLimits().write) == ReplyEnd::gone)
            throw UploadFailure(QStringLiteral("request aborted"));

        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No status means no HTTP answer arrived. The second test covers a connection lost after
        // the status line: a 200 with half a body must not be read as a finished upload.
        if (!status.isValid() || isTransportError(reply->error()))
            throw UploadFailure(reply->errorString());
        // Decoded before the status is looked at, so invalid UTF-8 gives -1 even when the status
        // was 401.
        const QString text = decodeUtf8(reply->readAll());

        // Other statuses keep their own number and the body as message; an unfollowed redirect
        // such as 302 ends up there as well.
        switch (const int code = status.toInt()) {
        case 200: co_return resultOfOk(text, fileName, fileSize);
        case 401:
            co_return FileUploadResult::error(401, QStringLiteral("Authentication failed: Invalid or expired token"));
        default: co_return FileUploadResult::error(code, text);
        }
    } catch (...) {
        // An aborted request, for instance, reads "Upload failed: request aborted". Only locals
        // are used here, since the uploader may already be gone.
        co_return FileUploadResult::error(-1, QStringLiteral("Upload failed: ")
                                                  + describeFailureForLog(std::current_exception()).rawLogText());
    }
}

} // namespace porlu::api
