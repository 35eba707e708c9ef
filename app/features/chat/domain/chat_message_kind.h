#pragma once

#include "porlu/api/json_fwd.h"
#include "porlu/api/model/chat_message.h"

#include <QString>

#include <optional>

namespace porlu::features::chat {

// How a message is shown, decided from its content alone.
enum class ChatMessageType {
    text,
    file,
    image,
};

// "ChatMessageType.text", ...
QString toString(ChatMessageType type);

// The content of a file message: one JSON object of six keys.
struct FileMessageData {
    QString fileName;
    QString fileUrl;
    std::optional<QString> fileId;
    qint64 fileSize = 0;
    QString fileType;
    std::optional<QString> thumbnailUrl;

    // Every text field takes the text form of whatever stands under its key; a size that is no whole number is 0.
    static FileMessageData fromJson(const api::Json &object);
    api::Json toJson() const;

    friend bool operator==(const FileMessageData &, const FileMessageData &) = default;
};

ChatMessageType messageTypeOf(const QString &content);
inline ChatMessageType messageType(const api::ChatMessage &message)
{
    return messageTypeOf(message.content);
}

// The file data of a file message's content; none for any other kind or content that does not read.
std::optional<FileMessageData> fileDataOf(const QString &content);
inline std::optional<FileMessageData> fileData(const api::ChatMessage &message)
{
    return fileDataOf(message.content);
}

// The one line that stands for a message in notices, in the current language.
QString displayContentOf(const QString &content);
inline QString displayContent(const api::ChatMessage &message)
{
    return displayContentOf(message.content);
}

// An image address: starts with "http" and names a picture extension (both case-sensitive).
bool looksLikeImageAddress(const QString &content);

// The content read as a JSON object that carries "fileType"; none otherwise.
std::optional<api::Json> fileMessageObject(const QString &content);

// The Material icon of a file type (a MIME type or an extension), by substring of its lower-case form.
QString fileTypeIconName(const QString &fileType);
bool isImageFileType(const QString &fileType);

// 512 B, 1.5 KB, 1.0 MB, 2.3 GB.
QString fileSizeText(qint64 bytes);

} // namespace porlu::features::chat
