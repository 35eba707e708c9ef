// The stored file records and the published app versions for the administrators. The records come from
// admin_file_records.json, and every upload since the start adds one; a seeded record marked "unused" is what
// the clean-up finds. POST /files/records/search filters and pages them (page counted from 0), DELETE
// /files/{objectName} removes one (the name is one percent-encoded segment), POST /files/auto-clean?dryRun=
// lists the unused ones or removes them. The app versions are a copy of app_versions.json kept in memory, from
// which DELETE /tovin/deployment/versions/{versionId} removes one.
#include "sandbox_images.h"
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QDateTime>

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Every success carries the code "200" whatever `status` says, while a failure repeats its HTTP
// status as text: a refusal with 404 goes out as HTTP 404 with the string "404" in the body.
// `data` is null on the failures sent from here.
HttpReply fileEnvelope(Json data, bool success = true, const QString &message = QStringLiteral("ok"), int status = 200)
{
    Json body = Json::object();
    body["success"] = success;
    body["code"] = success ? "200" : std::to_string(status);
    body["message"] = message.toStdString();
    body["data"] = std::move(data);
    return jsonReply(body, status);
}

// A filter value of the search body: none when absent or null; `ok` false when it has the wrong type.
std::optional<qint64> fileSearchInteger(const Json &body, const char *key, bool *ok)
{
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    // Only a JSON integer passes: 20 is taken, while 20.0 and "20" count as the wrong type.
    if (!found->is_number_integer()) {
        *ok = false;
        return std::nullopt;
    }
    return found->get<qint64>();
}

std::optional<QString> fileSearchText(const Json &body, const char *key, bool *ok)
{
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string()) {
        *ok = false;
        return std::nullopt;
    }
    // Text that is blank after trimming counts as no filter, so a form may send its empty fields
    // as they are.
    const QString text = QString::fromStdString(found->get<std::string>()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The date and clock are read as written and then labelled UTC without a shift, so "2024-05-01
// 08:00:00" means 08:00 UTC in whatever zone the server runs. Text of another shape gives an
// invalid QDateTime, which the caller has to test for.
QDateTime fileSearchTime(const QString &text)
{
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return at.isValid() ? QDateTime(at.date(), at.time(), Qt::UTC) : QDateTime();
}

// The record as the server sends it: the seed's own marker left out.
Json fileRecordOut(const Json &record)
{
    Json out = record;
    out.erase("unused");
    return out;
}

// The short form the clean-up lists. A key the record lacks is left out rather than sent as null.
Json fileRecordInfo(const Json &record)
{
    Json info = Json::object();
    for (const char *key : {"id", "objectName", "originalFilename", "fileSize", "businessType", "uploaderId"}) {
        if (record.contains(key))
            info[key] = record[key];
    }
    return info;
}

} // namespace

// Fills the list that searching, deleting, serving and cleaning all work on. On failure it returns
// false, and writes the reason only when `error` is given.
bool SandboxMarketplace::loadAdminFilesSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed =
        readSeedFile(m_options.seedDir + QStringLiteral("/admin_file_records.json"), &reason);
    if (!seed || !seed->is_array()) {
        if (error)
            *error = seed ? QStringLiteral("admin_file_records.json is not a list") : reason;
        return false;
    }
    m_fileRecords = *seed;
    m_nextFileRecordId = 1;
    for (const Json &record : m_fileRecords) {
        // The other methods find a record by its object name, and the id feeds the counter below,
        // so a seed lacking either is refused as a whole.
        if (!record.is_object() || textOf(record, "objectName").isEmpty() || !integerOf(record, "id")) {
            if (error)
                *error = QStringLiteral("admin_file_records.json: a record without id or objectName");
            return false;
        }
        // The counter ends one above the largest id, in whatever order they stand: 3, 9, 5 gives
        // 10, and an empty list leaves 1. Uploads can then not take a seeded id.
        m_nextFileRecordId = std::max(m_nextFileRecordId, *integerOf(record, "id") + 1);
    }
    // Drops the copy in memory, so the next use reads the versions from the seed again and deleted
    // ones return.
    m_appVersions.reset();
    return true;
}

// Turns the upload's own JSON into a record of the seed's shape: fields it already has are carried
// over, some are renamed, and the rest are derived from the object name and content type.
void SandboxMarketplace::recordUploadedFile(const Json &upload, qint64 uploaderId, const QString &uploaderName,
                                            const QString &description, const QString &tags)
{
    Json record = upload;
    const QString type = textOf(upload, "contentType");
    const QString name = textOf(upload, "objectName");
    record["id"] = m_nextFileRecordId++;
    record["originalFilename"] = upload.value("originalFileName", std::string());
    record.erase("originalFileName");
    // The part after the last dot, in lower case: "photo.PNG" gives "png". A name without a dot
    // gives the whole name.
    record["fileExtension"] = name.section(u'.', -1).toLower().toStdString();
    record["uploaderId"] = uploaderId;
    record["uploaderName"] = uploaderName.toStdString();
    record["lastUpdated"] = upload.value("uploadTime", std::string());
    if (!description.isEmpty())
        record["description"] = description.toStdString();
    if (!tags.isEmpty())
        record["tags"] = tags.toStdString();
    record["image"] = type.startsWith(u"image/");
    record["document"] = type.startsWith(u"application/pdf") || type.startsWith(u"text/");
    record["archive"] = type.contains(u"zip");
    // Keeps adminAutoCleanFiles from ever picking an upload, since it takes only records where
    // this is true.
    record["unused"] = false;
    // Relative to this server, as the seed writes it.
    const QString url = textOf(upload, "fileUrl");
    if (url.startsWith(origin()))
        record["fileUrl"] = url.mid(origin().size()).toStdString();
    m_fileRecords.push_back(record);
}

HttpReply SandboxMarketplace::adminSearchFileRecords(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // One flag for all the filters: a single field of the wrong type refuses the whole search,
    // even where value_or has already put a default in its place.
    bool ok = true;
    const std::optional<qint64> uploaderId = fileSearchInteger(*body, "uploaderId", &ok);
    const std::optional<qint64> minSize = fileSearchInteger(*body, "minSize", &ok);
    const std::optional<qint64> maxSize = fileSearchInteger(*body, "maxSize", &ok);
    const qint64 page = fileSearchInteger(*body, "page", &ok).value_or(0);
    const qint64 size = fileSearchInteger(*body, "size", &ok).value_or(20);
    const std::optional<QString> businessType = fileSearchText(*body, "businessType", &ok);
    const std::optional<QString> contentType = fileSearchText(*body, "contentType", &ok);
    const std::optional<QString> startText = fileSearchText(*body, "startTime", &ok);
    const std::optional<QString> endText = fileSearchText(*body, "endTime", &ok);
    const QDateTime start = startText ? fileSearchTime(*startText) : QDateTime();
    const QDateTime end = endText ? fileSearchTime(*endText) : QDateTime();
    // A time that was given but could not be read is refused here instead of being dropped as a
    // filter. The lower limit on `size` also keeps the page division below from dividing by zero.
    if (!ok || page < 0 || size < 1 || size > 100 || (startText && !start.isValid()) || (endText && !end.isValid()))
        return fileEnvelope(nullptr, false, QStringLiteral("Invalid search request"), 400);
    std::vector<Json> matches;
    for (const Json &record : m_fileRecords) {
        const QDateTime uploaded = QDateTime::fromString(textOf(record, "uploadTime"), Qt::ISODateWithMs);
        const qint64 bytes = integerOf(record, "fileSize").value_or(0);
        // A record is dropped at the first filter it fails. One without an uploaderId never
        // matches a requested uploader, and one without a fileSize counts as 0 bytes, so a minSize
        // of 1 drops it. The business type "all" filters nothing. An end of "2024-05-01 00:00:00"
        // admits uploads until just before midnight on 2 May.
        if ((uploaderId && integerOf(record, "uploaderId") != uploaderId)
            || (businessType && *businessType != u"all" && textOf(record, "businessType") != *businessType)
            || (contentType && textOf(record, "contentType") != *contentType) || (minSize && bytes < *minSize)
            || (maxSize && bytes > *maxSize)
            || (start.isValid() && uploaded < start)
            // The end names a day: the whole of it counts.
            || (end.isValid() && uploaded >= end.addDays(1)))
            continue;
        matches.push_back(fileRecordOut(record));
    }
    // Newest first. The times are compared as text, which follows time order for ISO times of one
    // format and zone; equal times keep their stored order.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Json &a, const Json &b) { return textOf(a, "uploadTime") > textOf(b, "uploadTime"); });
    const qint64 total = qint64(matches.size());
    // Rounds up: 41 matches at size 20 give 60 / 20 = 3 pages, and no matches give 19 / 20 = 0.
    const qint64 pages = (total + size - 1) / size;
    Json content = Json::array();
    // Page 2 at size 20 of 41 matches runs from 40 to 41 and holds one record. A page beyond the
    // last starts past `total`, so it comes out empty and is no error.
    for (qint64 at = page * size; at < std::min(total, (page + 1) * size); ++at)
        content.push_back(matches[size_t(at)]);
    Json data = Json::object();
    // Counted before the next line moves `content` away.
    data["numberOfElements"] = content.size();
    data["content"] = withOrigin(std::move(content));
    data["totalElements"] = total;
    data["totalPages"] = pages;
    data["number"] = page;
    data["size"] = size;
    data["first"] = page == 0;
    // With no matches there are 0 pages, so page 0 is both first and last.
    data["last"] = page + 1 >= pages;
    data["empty"] = data["numberOfElements"] == 0;
    return fileEnvelope(std::move(data));
}

HttpReply SandboxMarketplace::adminDeleteFileRecord(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    // The path is split while still encoded and only then is the last segment decoded, so a name
    // such as "order%2FSO20279%2Finvoice.pdf" stays whole and regains its slashes.
    const QList<QByteArray> segments = segmentsOf(request.path);
    const QString name =
        segments.isEmpty() ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(segments.last()));
    for (auto it = m_fileRecords.begin(); it != m_fileRecords.end(); ++it) {
        if (textOf(*it, "objectName") != name)
            continue;
        // An upload's bytes go together with its record. A seeded record has none under this key,
        // and the removal then does nothing.
        m_uploads.remove(u"/images/uploads/"_qs + name);
        // Erasing invalidates the iterator, so the loop has to be left right after it. `name` is a
        // string of its own and can still be logged.
        m_fileRecords.erase(it);
        Q_EMIT logLine(QStringLiteral("  admin deleted file record %1").arg(name));
        return fileEnvelope(QStringLiteral("File deleted").toStdString());
    }
    return fileEnvelope(nullptr, false, QStringLiteral("No file record %1").arg(name), 404);
}

// A stored file where the program asks for it, "/api/files/" and the record's object name: an upload's bytes,
// the record's own address when it has one, else drawn (a picture) or written (any other kind) for its name.
// One that is not public goes only to those storedFileRefusal lets through; a seeded one names its order or
// dispute in its object name ("order/SO20279/invoice.pdf").
HttpReply SandboxMarketplace::storedFile(const HttpRequest &request, const QByteArray &objectPath)
{
    const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(objectPath));
    const auto record = std::find_if(m_fileRecords.begin(), m_fileRecords.end(),
                                     [&name](const Json &each) { return textOf(each, "objectName") == name; });
    if (name.isEmpty() || record == m_fileRecords.end())
        return errorReply(404, "NOT_FOUND", QStringLiteral("No stored file %1").arg(name));
    const auto upload = m_uploads.constFind(u"/images/uploads/"_qs + name);
    const auto isPublic = record->find("isPublic");
    // Only a JSON true makes a file public; a missing, null or false value leads to the check.
    if (isPublic == record->end() || *isPublic != true) {
        const QString type = textOf(*record, "businessType");
        // An upload brings its business id along. For a seeded file the name is trusted only if
        // its first part equals the business type: "order/SO20279/invoice.pdf" of type "order"
        // gives "SO20279", of any other type an empty id.
        const QString business = upload != m_uploads.constEnd() ? upload->businessId
                                 : name.section(u'/', 0, 0) == type ? name.section(u'/', 1, 1)
                                                                     : QString();
        if (std::optional<HttpReply> refused =
                storedFileRefusal(request, integerOf(*record, "uploaderId").value_or(0), business, name))
            return *refused;
    }
    if (upload != m_uploads.constEnd())
        return uploadReply(*upload);
    const QString url = textOf(*record, "fileUrl");
    if (url.startsWith(u"/images/"))
        return image(url.toLatin1());
    const QString type = textOf(*record, "contentType");
    HttpReply reply;
    reply.contentType = (type.isEmpty() ? QStringLiteral("application/octet-stream") : type).toLatin1();
    if (type.startsWith(u"image/")) {
        const QString key = u"/api/files/"_qs + name;
        auto drawn = m_images.constFind(key);
        // Drawn at the first request and kept under its path, so later requests get the same bytes
        // without drawing again.
        if (drawn == m_images.constEnd())
            drawn = m_images.insert(key, drawSeedImage(name, textOf(*record, "originalFilename"), 400, 400));
        reply.body = *drawn;
        // The drawn bytes are PNG whatever the record says, so a record of image/jpeg must not
        // pass on its own type.
        reply.contentType = "image/png";
    } else if (type == u"application/pdf") {
        reply.body =
            "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj 2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
            "trailer<</Root 1 0 R>>\n%%EOF\n";
    } else if (type == u"application/zip") {
        // The 4-byte signature and 18 zero bytes form the 22-byte end record of a ZIP. The length
        // is given explicitly because the QByteArray is built from raw bytes.
        reply.body = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'); // an empty archive
    } else {
        reply.body = QStringLiteral("%1, a file of the sandbox\n").arg(name).toUtf8();
    }
    return reply;
}

HttpReply SandboxMarketplace::adminAutoCleanFiles(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<QString> dryRunText = queryValue(request, "dryRun");
    // dryRun has no default: a request that leaves it out or misspells it is refused, so records
    // go only on an explicit "false".
    if (!dryRunText || (*dryRunText != u"true" && *dryRunText != u"false"))
        return fileEnvelope(nullptr, false, QStringLiteral("dryRun is true or false"), 400);
    const bool dryRun = *dryRunText == u"true";
    const std::string started = isoTime(now());
    Json found = Json::array();
    Json kept = Json::array();
    // One pass splits the records into both lists, and a dry run does the same work but leaves the
    // stored list alone. A marker that is missing or not a boolean counts as in use.
    for (const Json &record : m_fileRecords) {
        const auto unused = record.find("unused");
        if (unused != record.end() && unused->is_boolean() && unused->get<bool>())
            found.push_back(fileRecordInfo(record));
        else
            kept.push_back(record);
    }
    // Taken before the list is replaced, so it counts the removed ones too: 12 records with 3
    // unused report 12 checked and 3 deleted, in a dry run as well.
    const qint64 checked = qint64(m_fileRecords.size());
    if (!dryRun) {
        m_fileRecords = kept;
        Q_EMIT logLine(QStringLiteral("  admin cleaned %1 unused files").arg(found.size()));
    }
    Json data = Json::object();
    data["totalChecked"] = checked;
    data["newRecords"] = 0;
    data["updatedRecords"] = 0;
    data["deletedRecords"] = found.size();
    data["errors"] = 0;
    data["startTime"] = started;
    data["endTime"] = isoTime(now());
    data["durationMs"] = 0;
    data["errorDetails"] = Json::array();
    data["newFileRecords"] = Json::array();
    data["updatedFileRecords"] = Json::array();
    data["deletedFileRecords"] = found;
    return fileEnvelope(std::move(data));
}

// The published versions, read from the seed at their first use and kept from then on.
const Json *SandboxMarketplace::appVersions(QString *reason)
{
    if (!m_appVersions) {
        std::optional<Json> versions = readSeedFile(m_options.seedDir + QStringLiteral("/app_versions.json"), reason);
        if (!versions || !versions->is_array())
            return nullptr;
        m_appVersions = std::move(*versions);
    }
    return &*m_appVersions;
}

HttpReply SandboxMarketplace::adminDeleteAppVersion(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    // Segments count from 0, so 3 is the one after "versions".
    const std::optional<qint64> id = idSegment(request, 3);
    QString reason;
    // Has to come before the loop, because this call is what fills m_appVersions.
    if (!appVersions(&reason))
        return errorReply(500, "INTERNAL_ERROR", QStringLiteral("No published versions: %1").arg(reason));
    // Without this test an unreadable id would be an empty optional, equal to that of an entry
    // without an id, and would delete that entry. Such an id gets the 404 below instead.
    if (id) {
        for (auto it = m_appVersions->begin(); it != m_appVersions->end(); ++it) {
            if (integerOf(*it, "id") == id) {
                // Logged before the erase, while the iterator still points at the version.
                Q_EMIT logLine(QStringLiteral("  admin deleted app version %1").arg(textOf(*it, "version")));
                m_appVersions->erase(it);
                return fileEnvelope(QStringLiteral("Version deleted").toStdString());
            }
        }
    }
    return fileEnvelope(nullptr, false, QStringLiteral("No such version"), 404);
}

} // namespace porlu::sandbox
