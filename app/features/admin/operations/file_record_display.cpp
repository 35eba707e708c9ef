/*
 * Turns a file record's fields into what the user sees and what the log carries. The image test
 * comes first: imageUrlFor() yields an address only for records that pass isFileRecordImage(), and
 * isFileWebAddress() is a separate check that the caller makes before loading it. Colour and icon
 * are chosen independently of that test, from the MIME type alone. Addresses written to the log
 * pass through fileAddressForLog(). The functions keep no state, but the image test and the
 * address lookup log at each call.
 */
#include "features/admin/operations/file_record_display.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/operations/app_version_management_page.h"
#include "features/admin/operations/file_dialogs.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/file_upload_service.h"
#include "core/services/jwt_token_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/config/service_settings.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace porlu::features::admin {

using api::FileRecord;
using namespace core;

// The header declares this category, so the thumbnail widget logs to it too, and one filter rule
// on the name governs both.
Q_LOGGING_CATEGORY(lcFileThumbnail, "FileThumbnail")

const QColor kFileBlue{0x21, 0x96, 0xF3};
// A const at namespace scope is private to its source file by default. The extern declarations in
// the header are what let other files link to these colours.
const QColor kFileGreen{0x4C, 0xAF, 0x50};
const QColor kFileOrange{0xFF, 0x98, 0x00};
const QColor kFileRed{0xF4, 0x43, 0x36};
const QColor kFilePurple{0x9C, 0x27, 0xB0};
const QColor kFileGrey{0x9E, 0x9E, 0x9E};

// An invalid date-time gives an empty string, as QDateTime::toString() does.
QString fileLocalTime(const api::WireDateTime &at)
{
    return at.toQDateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
}

QToolButton *fileIconButton(const QString &icon, const QColor &color, const QString &tooltip,
                            const QString &accessibleName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(kitIcon(icon, color, 16));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(core::plainToolTip(tooltip));
    // The button shows an icon and no text, so this name is what a screen reader has to announce.
    button->setAccessibleName(accessibleName);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// ---- sizes, types and addresses ----------------------------------------------------------------------

QString formatFileSize(qint64 bytes)
{
    // The unit is picked from the exact byte count before rounding: 1536 gives "1.5 KB", and
    // 1048575, one byte short of a megabyte, gives "1024.0 KB". GB is the last unit, so larger
    // sizes just grow in number.
    constexpr qint64 kKb = 1024;
    constexpr qint64 kMb = kKb * 1024;
    constexpr qint64 kGb = kMb * 1024;
    if (bytes < kKb)
        return QString::number(bytes) + u" B"_qs;
    if (bytes < kMb)
        return QString::number(double(bytes) / double(kKb), 'f', 1) + u" KB"_qs;
    if (bytes < kGb)
        return QString::number(double(bytes) / double(kMb), 'f', 1) + u" MB"_qs;
    return QString::number(double(bytes) / double(kGb), 'f', 1) + u" GB"_qs;
}

QString fileRecordSizeText(const FileRecord &record)
{
    // An empty text from the server counts as none, so the size is never shown blank.
    if (record.fileSizeFormatted && !record.fileSizeFormatted->isEmpty())
        return *record.fileSizeFormatted;
    return formatFileSize(record.fileSize);
}

bool isFileRecordImage(const FileRecord &record)
{
    // Only a true flag decides. A flag that is false or absent falls through to the type and the
    // name, so a false flag does not rule an image out.
    if (record.image.value_or(false)) {
        qCInfo(lcFileThumbnail).noquote()
            << "[FileManagement] File" << record.objectName << "identified as image by its flag";
        return true;
    }
    if (record.contentType && record.contentType->startsWith(u"image/"_qs)) {
        qCInfo(lcFileThumbnail).noquote() << "[FileManagement] File" << record.objectName
                                          << "identified as image by contentType:" << *record.contentType;
        return true;
    }
    // The name is lower-cased, so "PHOTO.JPG" counts as an image even when its type is missing or
    // generic.
    const QString name = record.objectName.toLower();
    for (const char *ending : {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp"}) {
        if (name.endsWith(QLatin1String(ending))) {
            qCInfo(lcFileThumbnail).noquote()
                << "[FileManagement] File" << record.objectName << "identified as image by its name";
            return true;
        }
    }
    qCInfo(lcFileThumbnail).noquote() << "[FileManagement] File" << record.objectName
                                      << "is NOT an image. contentType:" << record.contentType.value_or(u"none"_qs);
    return false;
}

std::optional<QString> imageUrlFor(const FileRecord &record)
{
    if (!isFileRecordImage(record))
        return std::nullopt;
    // The record's own address is returned as it stands, with no check of its scheme.
    if (!record.fileUrl.isEmpty()) {
        qCInfo(lcFileThumbnail).noquote() << "[FileManagement] Using fileUrl for file" << record.objectName << ":"
                                          << fileAddressForLog(record.fileUrl);
        return record.fileUrl;
    }
    if (!record.objectName.isEmpty()) {
        // The two parts are joined as they are and no slash is added between them.
        const QString address = config::ServiceSettings::fileServingUrl() + record.objectName;
        qCInfo(lcFileThumbnail).noquote() << "[FileManagement] Using constructed URL for file" << record.objectName
                                          << ":" << fileAddressForLog(address);
        return address;
    }
    // Reached when the flag or the type says image but both the address and the object name are
    // empty; an empty name cannot pass the ending test.
    qCWarning(lcFileThumbnail).noquote() << "[FileManagement] No valid URL found for file" << record.originalFilename;
    return std::nullopt;
}

// Matches substrings, case kept, and the first hit wins, so the order matters. Office types such
// as "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" contain "document" and
// come out blue, spreadsheets included; "application/gzip" contains "zip" and comes out purple.
QColor fileTypeColorFor(const std::optional<QString> &contentType)
{
    if (!contentType)
        return kFileGrey;
    const QString &type = *contentType;
    if (type.contains(u"image"_qs))
        return kFileGreen;
    if (type.contains(u"video"_qs))
        return kFileRed;
    if (type.contains(u"audio"_qs))
        return kFileOrange;
    if (type.contains(u"pdf"_qs))
        return kFileRed;
    if (type.contains(u"word"_qs) || type.contains(u"document"_qs))
        return kFileBlue;
    if (type.contains(u"zip"_qs) || type.contains(u"rar"_qs))
        return kFilePurple;
    return kFileGrey;
}

// Tests the same words in the same order as fileTypeColorFor(). A type added to one needs adding
// to the other, or its icon and colour will disagree.
QString fileIconFor(const std::optional<QString> &contentType)
{
    if (!contentType)
        return u"insert_drive_file"_qs;
    const QString &type = *contentType;
    if (type.contains(u"image"_qs))
        return u"image"_qs;
    if (type.contains(u"video"_qs))
        return u"video_file"_qs;
    if (type.contains(u"audio"_qs))
        return u"audiotrack"_qs;
    if (type.contains(u"pdf"_qs))
        return u"picture_as_pdf"_qs;
    if (type.contains(u"word"_qs) || type.contains(u"document"_qs))
        return u"description"_qs;
    if (type.contains(u"zip"_qs) || type.contains(u"rar"_qs))
        return u"archive"_qs;
    return u"insert_drive_file"_qs;
}

// Besides the query it drops the fragment and any user name and password: "a.png?sig=abc" logs as
// "a.png". An empty address is invalid to QUrl and logs as the placeholder.
QString fileAddressForLog(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid())
        return u"<invalid address>"_qs;
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

// The host is required as well as the scheme, so a relative path or "https:/a.png" is refused.
// QUrl lower-cases the scheme, so "HTTPS" passes.
bool isFileWebAddress(const QString &address)
{
    const QUrl url(address);
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http"_qs || url.scheme() == u"https"_qs);
}

} // namespace porlu::features::admin
