// The account's own profile: its update and the uploads it (and every other page) sends pictures through.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QRegularExpression>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Limits the file part alone, 10485760 bytes; the request around it may be slightly larger.
constexpr qsizetype kMaxUploadBytes = 10 * 1024 * 1024;

// One field of a form. The body holds raw bytes, line breaks included, so trimming is left to the
// reader of each field.
struct FormPart {
    QByteArray name;
    QByteArray fileName;
    QByteArray body;
};

// Cuts the header at semicolons and returns the value of the first piece that starts with the name
// and an equals sign, without its surrounding quotes; empty when there is none. In form-data;
// name="file"; filename="a.png" the name "name" gives file, since the filename piece starts
// differently.
QByteArray headerParameter(const QByteArray &header, const QByteArray &name)
{
    const QByteArray key = name + "=";
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        if (!piece.startsWith(key))
            continue;
        QByteArray value = piece.mid(key.size());
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// The parts of a multipart/form-data body; none when the body is not one.
std::optional<QList<FormPart>> formParts(const HttpRequest &request)
{
    const QByteArray type = request.header("Content-Type");
    // Only a copy is lowercased for the test; the boundary is case-sensitive and must be read from
    // the untouched header.
    if (!type.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const QByteArray boundary = headerParameter(type, "boundary");
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;
    QList<FormPart> parts;
    qsizetype at = request.body.indexOf(delimiter);
    // On each pass at stands on the first dash of a delimiter.
    while (at >= 0) {
        const qsizetype start = at + delimiter.size();
        if (request.body.mid(start, 2) == "--")
            return parts; // the closing delimiter
        // The line break before a delimiter belongs to the delimiter, so it is part of the search;
        // otherwise every file would end with two extra bytes.
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, start);
        // A body that breaks off before its closing delimiter is refused whole, so a truncated
        // upload never yields parts.
        if (next < 0)
            return std::nullopt;
        const QByteArray part = request.body.mid(start, next - start);
        // The first blank line divides the part's headers from its content; later ones belong to
        // the content.
        const qsizetype split = part.indexOf("\r\n\r\n");
        if (split < 0)
            return std::nullopt;
        FormPart field;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed()
        // removes.
        for (const QByteArray &line : part.left(split).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-disposition:")) {
                field.name = headerParameter(trimmed, "name");
                field.fileName = headerParameter(trimmed, "filename");
            }
        }
        // Skips the four bytes of the blank line and takes the rest unchanged, which binary files
        // need.
        field.body = part.mid(split + 4);
        parts.append(field);
        // Steps over the line break so that at is on the delimiter's dashes again.
        at = next + 2;
    }
    // Reached only when the body holds no delimiter at all.
    return std::nullopt;
}

// The picture formats the sandbox keeps, by their first bytes; empty for anything else.
QByteArray imageType(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "image/jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "image/gif";
    // RIFF is a container shared with other formats, so the name at bytes 8 to 11 decides; bytes 4
    // to 7 hold a size and are not compared.
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "image/webp";
    return {};
}

// An empty type also gives png. uploadFile then either replaces that extension, for an
// administrator, or refuses the file before using it.
const char *extensionOf(const QByteArray &type)
{
    if (type == "image/jpeg")
        return "jpg";
    if (type == "image/gif")
        return "gif";
    if (type == "image/webp")
        return "webp";
    return "png";
}

// Refusals carry the same four envelope fields as a successful upload, with data null. The code is
// text in the body, while status is the HTTP number.
HttpReply uploadRefused(int status, const char *code, const QString &message)
{
    Json body = Json::object();
    body["success"] = false;
    body["code"] = code;
    body["message"] = message.toStdString();
    body["data"] = nullptr;
    return jsonReply(body, status);
}

} // namespace

// Edits a copy of the user and stores it only after every field has passed, so one bad field
// leaves the whole profile as it was.
HttpReply SandboxMarketplace::updateProfile(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    auto owner = claims ? m_accounts.find(claims->userId) : m_accounts.end();
    if (owner == m_accounts.end())
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    static const QStringList homePages{QStringLiteral("BUYER"), QStringLiteral("SELLER"), QStringLiteral("DELIVERYER"),
                                       QStringLiteral("ADMIN")};
    Json changed = owner->second.user;
    // Only these four keys are read; anything else in the body is ignored, so other user fields
    // cannot be changed here. A null counts as not sent.
    for (const char *key : {"name", "phone", "avatar", "defaultHomePage"}) {
        const auto it = body->find(key);
        if (it == body->end() || it->is_null())
            continue;
        if (!it->is_string())
            return errorReply(400, "BAD_REQUEST", QStringLiteral("%1 must be a text").arg(QLatin1String(key)));
        const QString value = QString::fromStdString(it->get<std::string>());
        if (std::string_view(key) == "defaultHomePage" && !homePages.contains(value))
            return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown home page"));
        changed[key] = *it;
    }
    owner->second.user = changed;
    Q_EMIT logLine(QStringLiteral("profile of %1 updated").arg(owner->second.username));
    // The origin and the query time go into the answer only; the stored user stays without them.
    Json user = withOrigin(changed);
    user["queryTime"] = isoTime(now());
    return jsonReply(user);
}

// Checks sign-in, total size, form and fields in that order, then settles the type from the bytes,
// and only then stores and records the file. A refusal at any step leaves m_uploads untouched.
HttpReply SandboxMarketplace::uploadFile(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    // The extra 64 KiB leaves room for delimiters, part headers and the other fields. Checking
    // here spares parsing an oversized body.
    if (request.body.size() > kMaxUploadBytes + 64 * 1024)
        return uploadRefused(413, "413", QStringLiteral("The file is larger than 10 MB"));
    const std::optional<QList<FormPart>> parts = formParts(request);
    if (!parts)
        return uploadRefused(400, "400", QStringLiteral("The request is not a multipart form"));
    // Points into parts, so that list must stay alive and unchanged until the reply is built. If
    // the field is repeated, the last one counts.
    const FormPart *file = nullptr;
    QByteArray businessType;
    QByteArray businessId;
    QByteArray description;
    QByteArray tags;
    // A file is public unless the field is exactly false.
    bool isPublic = true;
    for (const FormPart &part : *parts) {
        if (part.name == "file")
            file = &part;
        else if (part.name == "businessType")
            businessType = part.body.trimmed();
        else if (part.name == "businessId")
            businessId = part.body.trimmed();
        else if (part.name == "isPublic")
            isPublic = part.body.trimmed() != "false";
        else if (part.name == "description")
            description = part.body;
        else if (part.name == "tags")
            tags = part.body;
    }
    if (!file || file->body.isEmpty() || businessType.isEmpty())
        return uploadRefused(400, "400", QStringLiteral("A file and its business type are required"));
    // The first size check let the allowance through; this one holds the file itself to the limit.
    if (file->body.size() > kMaxUploadBytes)
        return uploadRefused(413, "413", QStringLiteral("The file is larger than 10 MB"));
    QByteArray type = imageType(file->body);
    // An administrator's file of any type is kept as it came; its extension is taken from a fixed list.
    const Account *uploader = account(claims->userId);
    const bool byAdmin = uploader && uploader->role == u"ADMIN";
    QByteArray extension = extensionOf(type);
    if (type.isEmpty() && byAdmin) {
        static const QRegularExpression plainExtension(QStringLiteral("^[a-z0-9]{1,8}$"));
        const QString own = QString::fromUtf8(file->fileName).section(u'.', -1).toLower();
        // section() returns the whole name when it has no dot, which the comparison detects:
        // report.PDF gives pdf, README gives bin.
        extension = own != QString::fromUtf8(file->fileName).toLower() && plainExtension.match(own).hasMatch()
                        ? own.toLatin1()
                        : QByteArray("bin");
        // Other extensions keep their name but are served as plain bytes: page.html is stored as
        // html with type application/octet-stream.
        type = extension == "pdf"   ? QByteArray("application/pdf")
               : extension == "txt" ? QByteArray("text/plain")
               : extension == "zip" ? QByteArray("application/zip")
                                    : QByteArray("application/octet-stream");
    }
    if (type.isEmpty())
        return uploadRefused(400, "400", QStringLiteral("The sandbox keeps pictures only (PNG, JPEG, GIF, WebP)"));
    // The stored name is ours, so the uploader's file name never reaches a path, and random, so no one finds
    // a file by counting. A file that is not public is had from the stored files' road, with a sign-in.
    const QString objectName = randomHex(16) + u'.' + QString::fromLatin1(extension);
    // This path is also the key in m_uploads, and uploadedImage looks files up by it.
    const QString path = QStringLiteral("/images/uploads/") + objectName;
    m_uploads.insert(path, {file->body, type, claims->userId, QString::fromUtf8(businessType),
                            QString::fromUtf8(businessId), isPublic});
    Json data = Json::object();
    data["originalFileName"] = QString::fromUtf8(file->fileName).toStdString();
    data["objectName"] = objectName.toStdString();
    data["fileSize"] = file->body.size();
    // A public file is addressed by its stored path, a private one through the API's files route
    // under the same object name.
    data["fileUrl"] = (origin() + (isPublic ? path : QString::fromLatin1(kApiPrefix) + u"/files/"_qs + objectName))
                          .toStdString();
    data["contentType"] = type.toStdString();
    data["businessType"] = businessType.toStdString();
    data["isPublic"] = isPublic;
    data["uploadTime"] = isoTime(now());
    recordUploadedFile(data, claims->userId, uploader ? uploader->username : QString(), QString::fromUtf8(description),
                       QString::fromUtf8(tags));
    Json envelope = Json::object();
    envelope["success"] = true;
    envelope["code"] = "200";
    envelope["message"] = "ok";
    envelope["data"] = data;
    Q_EMIT logLine(QStringLiteral("upload %1 (%2 bytes)").arg(path).arg(file->body.size()));
    return jsonReply(envelope);
}

// Expects the full stored path, as uploadFile built it. Public files skip the sign-in check.
HttpReply SandboxMarketplace::uploadedImage(const HttpRequest &request, const QByteArray &path)
{
    const auto found = m_uploads.constFind(QString::fromLatin1(path));
    if (found == m_uploads.constEnd())
        return errorReply(404, "NOT_FOUND", QStringLiteral("No such image"));
    if (!found->isPublic) {
        // sizeof counts the literal's terminating zero, hence the minus one: 16 characters are
        // cut, leaving the object name.
        const QString objectName = QString::fromLatin1(path.mid(static_cast<qsizetype>(sizeof("/images/uploads/") - 1)));
        if (std::optional<HttpReply> refused = storedFileRefusal(request, found->ownerId, found->businessId, objectName))
            return *refused;
    }
    return uploadReply(*found);
}

// 86400 seconds lets caches reuse a public file for one day.
HttpReply SandboxMarketplace::uploadReply(const Upload &upload) const
{
    HttpReply reply;
    reply.body = upload.bytes;
    reply.contentType = upload.contentType;
    // A shared cache keeps a public picture; one that is not public stays with the one who asked.
    reply.headers.append({QByteArray("Cache-Control"),
                          upload.isPublic ? QByteArray("public, max-age=86400") : QByteArray("private, no-store")});
    return reply;
}

// An empty result means access is granted. Callers without a sign-in get unauthorized, signed-in
// strangers get 403.
std::optional<HttpReply> SandboxMarketplace::storedFileRefusal(const HttpRequest &request, qint64 ownerId,
                                                               const QString &businessId, const QString &objectName)
{
    const Account *caller = signedInAccount(request);
    if (!caller)
        return unauthorized();
    // The party check comes last because it walks disputes, orders and messages; owners and
    // administrators never need it.
    if (caller->id == ownerId || caller->role == u"ADMIN" || isFileParty(caller->id, businessId, objectName))
        return std::nullopt;
    Q_EMIT logLine(QStringLiteral("  stored file refused to %1").arg(caller->username));
    return errorReply(403, "FORBIDDEN", QStringLiteral("This file is not shared with you"));
}

bool SandboxMarketplace::isFileParty(qint64 userId, const QString &businessId, const QString &objectName) const
{
    if (!businessId.isEmpty()) {
        // The buyer, the seller and the rider of its order, or of the order its dispute is about.
        QString orderId = businessId;
        // m_disputes is keyed by order id. A businessId that names a dispute is swapped for its
        // order; otherwise it is taken as the order id itself.
        for (const auto &[order, dispute] : m_disputes) {
            if (textOf(dispute, "id") == businessId)
                orderId = order;
        }
        for (const Json &order : m_orders) {
            if (textOf(order, "id") == orderId
                && (integerOf(order, "buyerId") == userId || integerOf(order, "sellerId") == userId))
                return true;
        }
        // Riders are kept apart from the orders, in a map keyed by order id, so they need their
        // own lookup.
        const auto delivery = m_riderDeliveries.find(orderId);
        if (delivery != m_riderDeliveries.end() && delivery->second.riderId == userId)
            return true;
    }
    // Both sides of a conversation that carries it.
    for (const Json &message : m_chatMessages) {
        // The name may stand anywhere in the message, so a full file address in the content counts
        // too. This applies even when the file has no businessId.
        if ((integerOf(message, "senderId") == userId || integerOf(message, "receiverId") == userId)
            && textOf(message, "content").contains(objectName))
            return true;
    }
    return false;
}

} // namespace porlu::sandbox
