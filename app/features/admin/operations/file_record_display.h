#pragma once

#include "porlu/api/model/file_record.h"

#include <QColor>
#include <QLoggingCategory>
#include <QString>

#include <optional>

class QToolButton;
class QWidget;

namespace porlu::features::admin {

// How the file pages show a record: its size, type colour and icon, picture address and times.

Q_DECLARE_LOGGING_CATEGORY(lcFileThumbnail)

extern const QColor kFileBlue;
extern const QColor kFileGreen;
extern const QColor kFileOrange;
extern const QColor kFileRed;
extern const QColor kFilePurple;
extern const QColor kFileGrey;

// Sizes as the file pages show them: bytes below 1024, then KB, MB and GB of 1024 with one decimal.
QString formatFileSize(qint64 bytes);
// The server's own size text when it sent one, else formatFileSize.
QString fileRecordSizeText(const api::FileRecord &record);
// By the record's flag, then its MIME type ("image/", case kept), then its name's image ending.
bool isFileRecordImage(const api::FileRecord &record);
// Where an image record is shown from: its own address, else the file-serving prefix and its object name.
std::optional<QString> imageUrlFor(const api::FileRecord &record);
// Colour and icon of a MIME type (none: grey, the generic file).
QColor fileTypeColorFor(const std::optional<QString> &contentType);
QString fileIconFor(const std::optional<QString> &contentType);
// An address as logs carry it: without its query, which may hold a signature.
QString fileAddressForLog(const QString &address);
// Whether an address may be loaded as a picture: http or https only.
bool isFileWebAddress(const QString &address);
// A date-time in local time, "yyyy-MM-dd HH:mm:ss".
QString fileLocalTime(const api::WireDateTime &at);
// A small icon button of the file pages' rows (16 px).
QToolButton *fileIconButton(const QString &icon, const QColor &color, const QString &tooltip,
                            const QString &accessibleName, QWidget *parent);

} // namespace porlu::features::admin
