/*
 * Decides from a message's text alone how it is shown, and supplies the texts and icons for that.
 * messageTypeOf is the central choice: fileMessageObject recognises file messages,
 * looksLikeImageAddress picture addresses, and the rest is plain text. fileDataOf and
 * displayContentOf build on that choice, so they agree with it. Nothing is cached, so each call
 * parses the content again.
 */
#include "features/chat/domain/chat_message_kind.h"

#include "porlu/api/json.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <array>

namespace porlu::features::chat {

using api::Json;

namespace {

const std::array<QStringView, 5> kChatImageExtensions = {u".jpg", u".jpeg", u".png", u".gif", u".webp"};

// The text form of whatever stands under the key; none when it is missing or null.
std::optional<QString> fileFieldText(const Json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    return api::jsonTextForm(*found);
}

// Holds views only, so the texts must outlive the row; string literals in a static table do.
struct FileIconRow {
    std::initializer_list<QStringView> needles;
    QStringView icon;
};

} // namespace

QString toString(ChatMessageType type)
{
    switch (type) {
    case ChatMessageType::text: return u"ChatMessageType.text"_qs;
    case ChatMessageType::file: return u"ChatMessageType.file"_qs;
    case ChatMessageType::image: return u"ChatMessageType.image"_qs;
    }
    return {};
}

// Never fails on odd input: a value that is no object gives the defaults, and a missing or null
// key gives an empty text or no value.
FileMessageData FileMessageData::fromJson(const Json &object)
{
    FileMessageData data;
    if (!object.is_object())
        return data;
    data.fileName = fileFieldText(object, "fileName").value_or(QString());
    data.fileUrl = fileFieldText(object, "fileUrl").value_or(QString());
    data.fileId = fileFieldText(object, "fileId");
    data.fileType = fileFieldText(object, "fileType").value_or(QString());
    data.thumbnailUrl = fileFieldText(object, "thumbnailUrl");
    const auto size = object.find("fileSize");
    if (size != object.end() && size->is_number_integer()) {
        // Whole JSON numbers are taken directly. Other non-null values go through their text form,
        // so 1.5 does not parse as an integer and gives 0.
        data.fileSize = size->get<qint64>();
    } else if (size != object.end() && !size->is_null()) {
        bool ok = false;
        const qint64 parsed = api::jsonTextForm(*size).toLongLong(&ok);
        data.fileSize = ok ? parsed : 0;
    }
    return data;
}

// Writes all six keys, with absent optionals as null, which fromJson reads back as absent.
Json FileMessageData::toJson() const
{
    Json object = Json::object();
    object["fileName"] = fileName.toStdString();
    object["fileUrl"] = fileUrl.toStdString();
    object["fileId"] = fileId ? Json(fileId->toStdString()) : Json(nullptr);
    object["fileSize"] = fileSize;
    object["fileType"] = fileType.toStdString();
    object["thumbnailUrl"] = thumbnailUrl ? Json(thumbnailUrl->toStdString()) : Json(nullptr);
    return object;
}

std::optional<Json> fileMessageObject(const QString &content)
{
    if (content.isEmpty())
        return std::nullopt;
    const std::string text = content.toStdString();
    // With exceptions turned off, malformed text comes back as a discarded value. That matters
    // because ordinary chat messages pass through here and most are not JSON.
    Json decoded = Json::parse(text, nullptr, false);
    if (decoded.is_discarded() || !decoded.is_object() || !decoded.contains("fileType"))
        return std::nullopt;
    return decoded;
}

// The extension may stand anywhere in the text, so an address with a query after ".png" still
// counts.
bool looksLikeImageAddress(const QString &content)
{
    if (!content.startsWith(u"http"))
        return false;
    for (QStringView extension : kChatImageExtensions) {
        if (content.contains(extension))
            return true;
    }
    return false;
}

// The two tests cannot both hold, as a JSON object never starts with "http". An object without
// "fileType", such as {"a":1}, stays text.
ChatMessageType messageTypeOf(const QString &content)
{
    if (content.isEmpty())
        return ChatMessageType::text;
    if (fileMessageObject(content))
        return ChatMessageType::file;
    if (looksLikeImageAddress(content))
        return ChatMessageType::image;
    return ChatMessageType::text;
}

std::optional<FileMessageData> fileDataOf(const QString &content)
{
    const std::optional<Json> object =
        messageTypeOf(content) == ChatMessageType::file ? fileMessageObject(content) : std::nullopt;
    if (!object)
        return std::nullopt;
    return FileMessageData::fromJson(*object);
}

QString displayContentOf(const QString &content)
{
    const auto &l = l10n::catalogue();
    switch (messageTypeOf(content)) {
    case ChatMessageType::text: return content;
    case ChatMessageType::file: {
        const std::optional<FileMessageData> data = fileDataOf(content);
        return u"📎 "_qs + (data ? data->fileName : l.file());
    }
    case ChatMessageType::image: return u"🖼️ "_qs + l.image();
    }
    return content;
}

QString fileTypeIconName(const QString &fileType)
{
    // Rows are tried from the top and the first needle found wins: "application/pdf" passes the
    // image row and stops at the second. An unknown or empty type falls through to the general
    // file icon.
    static const FileIconRow rows[] = {
        {{u"image", u"jpg", u"jpeg", u"png", u"gif", u"webp"}, u"image"},
        {{u"pdf"}, u"picture_as_pdf"},
        {{u"doc", u"docx"}, u"description"},
        {{u"xls", u"xlsx"}, u"table_chart"},
        {{u"ppt", u"pptx"}, u"slideshow"},
        {{u"txt"}, u"text_snippet"},
        {{u"zip", u"rar", u"7z"}, u"archive"},
        {{u"mp3", u"wav", u"flac"}, u"audiotrack"},
        {{u"mp4", u"avi", u"mov"}, u"videocam"},
    };
    const QString lower = fileType.toLower();
    for (const FileIconRow &row : rows) {
        for (QStringView needle : row.needles) {
            if (lower.contains(needle))
                return row.icon.toString();
        }
    }
    return u"insert_drive_file"_qs;
}

// Relies on "image" being the icon of the first row alone; giving that icon to another row would
// make its types count as pictures.
bool isImageFileType(const QString &fileType)
{
    return fileTypeIconName(fileType) == u"image";
}

// Units are steps of 1024 and each limit belongs to the larger unit: 1023 gives "1023 B", 1024
// gives "1.0 KB", 1536 gives "1.5 KB". Gigabytes are the last step, so larger sizes just grow in
// number.
QString fileSizeText(qint64 bytes)
{
    constexpr qint64 kKilo = 1024;
    constexpr qint64 kMega = kKilo * 1024;
    constexpr qint64 kGiga = kMega * 1024;
    const auto oneDecimal = [](qint64 n, qint64 unit) { return QString::number(double(n) / double(unit), 'f', 1); };
    if (bytes < kKilo)
        return QString::number(bytes) + u" B"_qs;
    if (bytes < kMega)
        return oneDecimal(bytes, kKilo) + u" KB"_qs;
    if (bytes < kGiga)
        return oneDecimal(bytes, kMega) + u" MB"_qs;
    return oneDecimal(bytes, kGiga) + u" GB"_qs;
}

} // namespace porlu::features::chat
