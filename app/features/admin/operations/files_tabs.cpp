/*
 * Shows file records to an administrator as a paged, filterable list, with upload, preview, delete
 * and clean-up. The filter and pagination bars hold no search logic: they report through callbacks
 * to the page, which keeps the filter values and page number, builds the request from them and
 * loads it. A finished load flows back through followRecords, which updates cards, rows, buttons
 * and pagination from the same fields. Loads are launched on m_load, user actions on m_actions.
 * Reports from chips, combo boxes and page buttons are queued, because the answer destroys the
 * clicked widget.
 */
#include "features/admin/operations/files_tabs.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/presentation/widgets/admin_dialogs.h"
#include "features/admin/framework/presentation/widgets/admin_stat_card.h"
#include "features/admin/operations/app_versions_page.h"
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

#include "porlu/api/api/file_management_api.h"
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

namespace {

Q_LOGGING_CATEGORY(lcFilePage, "FileManagementPage")
Q_LOGGING_CATEGORY(lcFileThumbnail, "FileThumbnail")

const QColor kFileBlue{0x21, 0x96, 0xF3};
const QColor kFileGreen{0x4C, 0xAF, 0x50};
const QColor kFileOrange{0xFF, 0x98, 0x00};
const QColor kFileRed{0xF4, 0x43, 0x36};
const QColor kFilePurple{0x9C, 0x27, 0xB0};
const QColor kFileGrey{0x9E, 0x9E, 0x9E};

// Pause in milliseconds between a successful upload and the reload of the list; runUpload waits it
// out through waitOnClock, so the time comes from the page's clock.
constexpr int kFileReloadDelayMs = 2000;

// Puts a caption above a field and returns the box that holds both. The field may be created
// without a parent: it is handed to the box here, which owns it from then on. The caption also
// becomes the accessible name, since a screen reader would not link the separate label to the
// field.
QWidget *fileLabelled(const QString &label, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(makePlainLabel(label, themeTextStyle(box, TextStyle::labelSmall), box));
    field->setParent(box);
    field->setAccessibleName(label);
    column->addWidget(field);
    return box;
}

// Reads a whole number, ignoring blanks around it: " 42 " gives 42. Empty text, "4.5", "12a" and a
// value too large for 64 bits all give nullopt, which the filter bar reports as a cleared filter.
std::optional<qint64> fileWholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Returns the label of the first entry whose value matches. A key the table does not hold is
// returned as it is, so an unknown type still shows as readable text in its chip and not as an
// empty one.
QString fileLabelOf(const QList<std::pair<QString, QString>> &table, const QString &key)
{
    for (const auto &[value, label] : table) {
        if (value == key)
            return label;
    }
    return key;
}

} // namespace

// Converts to the viewer's time zone before formatting. The table row and the card both use it, so
// the same record shows the same time in either layout.
QString fileLocalTime(const api::WireDateTime &at)
{
    return at.toQDateTime().toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
}

// Builds the flat 16 pixel icon button shared by the chips, the pagination bar and the row
// actions. The button has no text, so the accessible name is the one thing that tells a screen
// reader what it does; callers pass a name that includes the record or filter where several such
// buttons appear.
QToolButton *fileIconButton(const QString &icon, const QColor &color, const QString &tooltip,
                            const QString &accessibleName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(kitIcon(icon, color, 16));
    button->setIconSize(QSize(16, 16));
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(accessibleName);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// ---- sizes, types and addresses ----------------------------------------------------------------------

QString formatFileSize(qint64 bytes)
{
    // Units step by 1024, and each limit belongs to the larger unit: 1023 gives "1023 B", 1024
    // gives "1.0 KB", 1536 gives "1.5 KB" and 1048576 gives "1.0 MB". GB is the last unit, so 5 TB
    // reads "5120.0 GB".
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

// Prefers the size text that came with the record and computes one from the byte count when that
// text is missing or empty.
QString fileRecordSizeText(const FileRecord &record)
{
    if (record.fileSizeFormatted && !record.fileSizeFormatted->isEmpty())
        return *record.fileSizeFormatted;
    return formatFileSize(record.fileSize);
}

// Decides whether a record is treated as a picture, for the thumbnail, the preview and the image
// count. Three tests run in order and the first hit wins: the flag, a content type starting with
// "image/", then the name's ending. A flag of false does not settle it: such a record with type
// "image/png" still counts as an image, and so does "a.PNG" with no type at all.
bool isFileRecordImage(const FileRecord &record)
{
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
    // Lower case is needed because endsWith compares case-sensitively here, and the endings in the
    // list are lower case.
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

// Finds the address to load a picture from, or nullopt for a record that is not an image or has
// neither address nor name. The result is not checked for its form: FileThumbnail tests it with
// isFileWebAddress before loading, while showImagePreview tests only that it is not empty.
std::optional<QString> imageUrlFor(const FileRecord &record)
{
    if (!isFileRecordImage(record))
        return std::nullopt;
    if (!record.fileUrl.isEmpty()) {
        qCInfo(lcFileThumbnail).noquote() << "[FileManagement] Using fileUrl for file" << record.objectName << ":"
                                          << fileAddressForLog(record.fileUrl);
        return record.fileUrl;
    }
    if (!record.objectName.isEmpty()) {
        // The two parts are joined as they are, with no slash put between them, so the configured
        // serving address has to end the way the object name expects.
        const QString address = config::ServiceSettings::fileServingUrl() + record.objectName;
        qCInfo(lcFileThumbnail).noquote() << "[FileManagement] Using constructed URL for file" << record.objectName
                                          << ":" << fileAddressForLog(address);
        return address;
    }
    qCWarning(lcFileThumbnail).noquote() << "[FileManagement] No valid URL found for file" << record.originalFilename;
    return std::nullopt;
}

// Picks a colour by looking for words anywhere in the content type, in this order,
// case-sensitively. A type such as
// "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet" is blue because
// "officedocument" contains "document"; "text/plain" matches nothing and is grey. fileIconFor runs
// the same tests in the same order, so a new type should be added to both, or its colour and icon
// will disagree.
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

// Gives the icon name for the same groups as fileTypeColorFor. A PDF has its own icon here
// although it shares its red with video.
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

// Prepares an address for the log by dropping the query, fragment and user part, where access keys
// and passwords are carried: "a.png?key=x" is logged as "a.png". An address that cannot be parsed
// is replaced by a fixed text, because its parts could not be told apart and removed.
QString fileAddressForLog(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid())
        return u"<invalid address>"_qs;
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

// Accepts an absolute http or https address with a host. A bare path such as "images/a.png" is a
// valid QUrl but has no host or scheme, so it is refused and the thumbnail shows its grey icon
// without trying to load.
bool isFileWebAddress(const QString &address)
{
    const QUrl url(address);
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http"_qs || url.scheme() == u"https"_qs);
}

// ---- thumbnail ---------------------------------------------------------------------------------------

namespace {

// The veil with the zoom icon over an image thumbnail, drawn above the picture.
class FileThumbnailVeil : public QWidget
{
public:
    explicit FileThumbnailVeil(QWidget *parent)
        : QWidget(parent)
    {
        // The veil covers the whole thumbnail, so without this attribute it would take the clicks
        // that FileThumbnail handles in mouseReleaseEvent.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The size is taken once and not followed later. That is enough because the thumbnail
        // fixes its own size before it creates the veil.
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(path, QColor(0, 0, 0, 60));
        // The icon takes half the width but at least 10 pixels, and is centred: on a 32 pixel
        // thumbnail it is 16 wide and starts at 8. The pixmap is made for the screen's pixel ratio
        // to stay sharp.
        const int side = std::max(10, width() / 2);
        painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side),
                           kitIconPixmap(u"zoom_in"_qs, Qt::white, side, devicePixelRatioF()));
    }
};

} // namespace

// Builds a square preview of one record. An image gets a loaded picture with a veil above it and
// reacts to clicks; another file gets a type icon on a tinted box and ignores them. Whether it is
// an image is decided once, in m_image, and the painting and mouse handling rely on that value.
FileThumbnail::FileThumbnail(const FileRecord &record, int size, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_image(isFileRecordImage(record))
    , m_color(fileTypeColorFor(record.contentType))
    , m_onTap(std::move(onTap))
{
    setObjectName(u"fileThumbnail"_qs);
    setFixedSize(size, size);
    qCInfo(lcFileThumbnail).noquote() << "[FileManagement] Thumbnail of" << record.objectName
                                      << "type:" << record.contentType.value_or(u"none"_qs)
                                      << "url:" << fileAddressForLog(record.fileUrl).left(50) + u"..."_qs;
    auto *layout = new QVBoxLayout(this);
    // One pixel on each side stays free for the border that paintEvent draws; the picture below is
    // therefore made two pixels smaller than the thumbnail.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setAlignment(Qt::AlignCenter);
    if (!m_image) {
        layout->addWidget(new IconLabel(fileIconFor(record.contentType), size / 2, m_color, this), 0, Qt::AlignCenter);
        // Leaving here means a file that is no image has no hand cursor, no picture and no veil;
        // m_onTap is kept but mouseReleaseEvent does not call it.
        return;
    }
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(record.objectName);
    const std::optional<QString> address = imageUrlFor(record);
    const QColor grey(0xEE, 0xEE, 0xEE);
    // Makes the grey square used both when there is no usable address and when the download fails.
    // The icon takes 40 percent of the size, at least 8 pixels: 12 for a 32 pixel thumbnail, 19
    // for one of 48.
    const auto greyIcon = [this, size, grey](const QString &icon) {
        auto *box = core::makeTextLabel(this);
        box->setAlignment(Qt::AlignCenter);
        box->setStyleSheet(u"background: %1; border-radius: 5px;"_qs.arg(cssColor(grey)));
        box->setPixmap(kitIconPixmap(icon, kFileGrey, std::max(8, int(size * 0.4)), devicePixelRatioF()));
        return box;
    };
    // Without a usable web address nothing is requested and the plain image icon stands in. The
    // broken image icon in the other branch is handed to the picture widget together with the
    // spinner.
    if (!address || address->isEmpty() || !isFileWebAddress(*address)) {
        m_picture = greyIcon(u"image"_qs);
    } else {
        auto *spinner = new ProgressSpinner(std::max(10, size / 3), 2, this);
        CachedNetworkImage::Options options;
        options.url = *address;
        options.width = size - 2;
        options.height = size - 2;
        options.fit = ImageFit::cover;
        // Decoded at the square's size, so a page of pictures holds small pixmaps only.
        options.decodeWidth = int((size - 2) * devicePixelRatioF());
        options.objectStorageHeaders = false;
        options.borderRadius = 5;
        m_picture = new CachedNetworkImage(options, spinner, greyIcon(u"broken_image"_qs), this);
    }
    m_picture->setObjectName(u"fileThumbnailPicture"_qs);
    m_picture->setFixedSize(size - 2, size - 2);
    layout->addWidget(m_picture);
    // Created after the picture, because Qt stacks later siblings on top; created earlier, it
    // would be hidden behind the picture. It is owned by the thumbnail and is not part of the
    // layout, which would otherwise place it beside the picture.
    new FileThumbnailVeil(this);
}

void FileThumbnail::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Acts on release, and only inside the square: Qt keeps sending the mouse to the pressed
    // widget, so pressing here and dragging away before letting go cancels the click.
    if (m_image && m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}

void FileThumbnail::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the outline half a pixel inward, so that the one pixel pen runs along pixel centres
    // and is not blurred or cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!m_image) {
        painter.setPen(QPen(withOpacity(m_color, 0.3), 1));
        painter.setBrush(withOpacity(m_color, 0.1));
        painter.drawRoundedRect(box, 6, 6);
        return;
    }
    painter.setPen(QPen(kitScheme(this).outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, 6, 6);
}

// ---- filter bar --------------------------------------------------------------------------------------

bool FileFilterValues::hasActiveFilters() const
{
    // Tests whether a value is present, not what it is, so a size or uploader of 0 still counts as
    // an active filter. rebuild uses the answer to decide whether the box with the chips is shown.
    return businessType || contentType || uploaderId || startDate || endDate || minSizeKb || maxSizeKb;
}

// Pairs of request value and shown label. The combo box stores the first as item data and shows
// the second; chipTexts looks the label up again through fileLabelOf.
const QList<std::pair<QString, QString>> &FileFilterBar::businessTypes()
{
    static const QList<std::pair<QString, QString>> types{
        {u"product"_qs, u"商品"_qs}, {u"store"_qs, u"商店"_qs},   {u"user"_qs, u"用戶"_qs},
        {u"order"_qs, u"訂單"_qs},   {u"dispute"_qs, u"糾紛"_qs}, {u"delivery"_qs, u"物流"_qs},
        {u"temp"_qs, u"臨時"_qs},    {u"system"_qs, u"系統"_qs},  {u"other"_qs, u"其他"_qs},
    };
    return types;
}

const QList<std::pair<QString, QString>> &FileFilterBar::contentTypes()
{
    // Two different values carry the same label for Word documents, one for the older and one for
    // the newer format, so a search must use the stored value and not the label.
    static const QList<std::pair<QString, QString>> types{
        {u"image/jpeg"_qs, u"JPEG圖片"_qs},
        {u"image/jpg"_qs, u"JPG圖片"_qs},
        {u"image/png"_qs, u"PNG圖片"_qs},
        {u"image/gif"_qs, u"GIF圖片"_qs},
        {u"image/bmp"_qs, u"BMP圖片"_qs},
        {u"image/webp"_qs, u"WebP圖片"_qs},
        {u"application/pdf"_qs, u"PDF文檔"_qs},
        {u"application/msword"_qs, u"Word文檔"_qs},
        {u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_qs, u"Word文檔"_qs},
        {u"text/plain"_qs, u"純文本"_qs},
        {u"video/mp4"_qs, u"MP4視頻"_qs},
        {u"audio/mpeg"_qs, u"MP3音頻"_qs},
    };
    return types;
}

// Takes three reports: a changed value, a wish to search and a wish to reset. The bar calls them
// without checking, so all three have to be set. It does not change m_values itself; new values
// come back from the owner through setValues.
FileFilterBar::FileFilterBar(ChangeHandler onChanged, std::function<void()> onSearch, std::function<void()> onReset,
                             QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
    , m_onSearch(std::move(onSearch))
    , m_onReset(std::move(onReset))
{
    setObjectName(u"fileFilterBar"_qs);
    rebuild();
}

// Replaces the shown values and builds the whole bar again. This destroys the field being typed
// into, which is why the page does not call it for each typed digit. Whether the advanced part is
// open is kept in m_expanded and survives.
void FileFilterBar::setValues(const FileFilterValues &values)
{
    m_values = values;
    rebuild();
}

void FileFilterBar::toggleExpanded()
{
    m_expanded = !m_expanded;
    rebuild();
}

// Reports first and searches second, because the search reads the values the page holds and would
// otherwise run with the old date.
void FileFilterBar::pickDate(const QString &key, const QDate &date)
{
    m_onChanged(key, date);
    m_onSearch();
}

// Lists the active filters as text in a fixed order. rebuild pairs these texts with its list of
// keys by position, so a filter added here must be added there at the same place and under the
// same condition.
QStringList FileFilterBar::chipTexts() const
{
    QStringList texts;
    if (m_values.businessType && *m_values.businessType != u"all"_qs)
        texts << u"業務類型: "_qs + fileLabelOf(businessTypes(), *m_values.businessType);
    if (m_values.contentType)
        texts << u"內容類型: "_qs + fileLabelOf(contentTypes(), *m_values.contentType);
    if (m_values.uploaderId)
        texts << u"上傳者ID: "_qs + QString::number(*m_values.uploaderId);
    if (m_values.startDate)
        texts << u"開始日期: "_qs + m_values.startDate->toString(u"yyyy-MM-dd"_qs);
    if (m_values.endDate)
        texts << u"結束日期: "_qs + m_values.endDate->toString(u"yyyy-MM-dd"_qs);
    if (m_values.minSizeKb)
        texts << u"最小文件大小: "_qs + QString::number(*m_values.minSizeKb) + u" KB"_qs;
    if (m_values.maxSizeKb)
        texts << u"最大文件大小: "_qs + QString::number(*m_values.maxSizeKb) + u" KB"_qs;
    return texts;
}

// Builds one chip whose close button clears the filter named by key. The chips are children of
// m_chips, so that widget must exist before this is called.
QWidget *FileFilterBar::makeChip(const QString &text, const QString &key)
{
    auto *chip = new QFrame(m_chips);
    chip->setObjectName(u"fileFilterChip_"_qs + key);
    const AppColorScheme &scheme = kitScheme(this);
    chip->setStyleSheet(u"QFrame#%1 { background: %2; border-radius: 14px; }"_qs.arg(
        chip->objectName(), cssColor(withOpacity(scheme.primary, 0.12))));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 2, 4, 2);
    row->setSpacing(4);
    row->addWidget(makePlainLabel(text, themeTextStyle(chip, TextStyle::labelMedium), chip));
    QToolButton *remove = fileIconButton(u"close"_qs, scheme.onSurfaceVariant, u"移除"_qs, u"移除 "_qs + text, chip);
    remove->setObjectName(u"fileFilterChipDelete_"_qs + key);
    connect(remove, &QToolButton::clicked, this, [this, key] {
        // Reported after this click has finished: the report rebuilds the bar and this chip with it.
        QMetaObject::invokeMethod(
            this,
            [this, key] {
                // An invalid QVariant is the signal to clear a filter; onFilterChanged turns it
                // into an absent value. The search follows as a separate step, since a change
                // alone loads nothing.
                m_onChanged(key, QVariant());
                m_onSearch();
            },
            Qt::QueuedConnection);
    });
    row->addWidget(remove);
    return chip;
}

// Opens the calendar for one of the two dates and returns at once; the choice arrives later
// through the accepted signal. Cancelling ends in rejected, which nothing here listens to, so the
// filter keeps its value.
void FileFilterBar::openDatePicker(const QString &key)
{
    const std::optional<QDate> &given = key == u"startDate"_qs ? m_values.startDate : m_values.endDate;
    // The dialog is a child of the bar, and rebuild leaves dialogs alone, so a rebuild while the
    // calendar is open does not close it.
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"fileFilterDatePicker"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(key == u"startDate"_qs ? u"開始日期"_qs : u"結束日期"_qs);
    auto *column = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(u"fileFilterCalendar"_qs);
    calendar->setMinimumDate(QDate(2020, 1, 1));
    calendar->setMaximumDate(QDate::currentDate());
    calendar->setSelectedDate(given.value_or(QDate::currentDate()));
    column->addWidget(calendar);
    // A double click or Enter on a day accepts the dialog, just as the confirm button does. A
    // single click merely selects, and that selection is what confirm then takes.
    connect(calendar, &QCalendarWidget::activated, dialog, [dialog] { dialog->accept(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l10n::catalogue().cancel(), dialog);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *ok = makeFilledButton(l10n::catalogue().confirm(), dialog);
    ok->setObjectName(u"fileFilterCalendarConfirm"_qs);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    // Reading the calendar here works although the dialog is closing: deletion on close is
    // deferred until control returns to the event loop, so the calendar still exists while
    // accepted is handled.
    connect(dialog, &QDialog::accepted, this, [this, key, calendar] { pickDate(key, calendar->selectedDate()); });
    dialog->open();
}

// Builds the bar from m_values and m_expanded alone, throwing away what was there. It has three
// parts: the main row, the advanced fields when expanded, and the chips when a filter is active.
// Text that has not been reported to the page would be lost, which is why number fields report
// each edit.
void FileFilterBar::rebuild()
{
    // The old layout has to go first, as a widget that already has one does not accept another.
    // Deleting it leaves its widgets alive, so they are removed in the loop below.
    delete layout();
    for (QObject *child : children()) {
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !qobject_cast<QDialog *>(widget)) {
            // Hidden at once but deleted later: the old widgets vanish before the new ones appear,
            // yet one that is still handling its own event is not destroyed under its own code.
            widget->hide();
            widget->deleteLater();
        }
    }
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setStyleSheet(u"QWidget#fileFilterBar { border: 1px solid %1; border-radius: 12px; }"_qs.arg(
        cssColor(withOpacity(scheme.outline, 0.4))));
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);

    auto *main = new FlowLayout(nullptr, 12, 8, false);
    m_businessBox = new QComboBox;
    m_businessBox->setObjectName(u"fileFilterBusinessType"_qs);
    // This entry has no data, so choosing it reports an invalid QVariant and clears the filter.
    m_businessBox->addItem(u"全部"_qs);
    for (const auto &[key, label] : businessTypes())
        m_businessBox->addItem(label, key);
    // findData gives -1 for a value that is not in the list; the max turns that into entry 0,
    // which shows "全部" and not an empty box.
    m_businessBox->setCurrentIndex(m_values.businessType ? std::max(0, m_businessBox->findData(*m_values.businessType))
                                                         : 0);
    m_businessBox->setMinimumWidth(200);
    // activated fires for a choice by the user and not for setCurrentIndex, so filling the box
    // during a rebuild does not start a search.
    connect(m_businessBox, &QComboBox::activated, this, [this](int index) {
        const QVariant key = m_businessBox->itemData(index);
        // The key is read before queueing, because by the time the queued call runs m_businessBox
        // may point to another box. The call is queued because the change makes the page rebuild
        // this bar.
        QMetaObject::invokeMethod(
            this,
            [this, key] {
                m_onChanged(u"businessType"_qs, key);
                m_onSearch();
            },
            Qt::QueuedConnection);
    });
    main->addWidget(fileLabelled(l.businessType2(), m_businessBox, this));
    QPushButton *search = makeFilledButton(u"搜尋"_qs, this, u"search"_qs);
    search->setObjectName(u"fileFilterSearch"_qs);
    search->setAccessibleName(u"搜尋文件記錄"_qs);
    connect(search, &QPushButton::clicked, this, [this] { m_onSearch(); });
    main->addWidget(search);
    QPushButton *reset = makeOutlinedButton(u"重置"_qs, this, u"clear"_qs);
    reset->setObjectName(u"fileFilterReset"_qs);
    reset->setAccessibleName(u"重置文件篩選條件"_qs);
    connect(reset, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { m_onReset(); }, Qt::QueuedConnection);
    });
    main->addWidget(reset);
    // Caption and icon describe what the next click does. The bar's rebuild refreshes both, so
    // they cannot drift from m_expanded.
    QPushButton *expand =
        makeTextButton(m_expanded ? u"收起"_qs : u"展開"_qs, this, m_expanded ? u"expand_less"_qs : u"expand_more"_qs);
    expand->setObjectName(u"fileFilterExpand"_qs);
    connect(expand, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { toggleExpanded(); }, Qt::QueuedConnection);
    });
    main->addWidget(expand);
    column->addLayout(main);

    // The widget this pointed to is already marked for deletion, so it is cleared even when the
    // advanced part stays closed.
    m_advanced = nullptr;
    if (m_expanded) {
        m_advanced = new QWidget(this);
        m_advanced->setObjectName(u"fileFilterAdvanced"_qs);
        auto *grid = new FlowLayout(m_advanced, 16, 8, false);
        m_contentBox = new QComboBox;
        m_contentBox->setObjectName(u"fileFilterContentType"_qs);
        m_contentBox->addItem(u"全部"_qs);
        for (const auto &[type, label] : contentTypes())
            m_contentBox->addItem(label, type);
        m_contentBox->setCurrentIndex(m_values.contentType ? std::max(0, m_contentBox->findData(*m_values.contentType))
                                                           : 0);
        m_contentBox->setMinimumWidth(200);
        connect(m_contentBox, &QComboBox::activated, this, [this](int index) {
            const QVariant type = m_contentBox->itemData(index);
            QMetaObject::invokeMethod(
                this,
                [this, type] {
                    m_onChanged(u"contentType"_qs, type);
                    m_onSearch();
                },
                Qt::QueuedConnection);
        });
        grid->addWidget(fileLabelled(l.contentType(), m_contentBox, m_advanced));
        // Each entry holds the filter key, the caption, the hint and the object name. The keys
        // must match those compared in onFilterChanged, which ignores a key it does not know.
        const QList<std::tuple<QString, QString, QString, QString>> numbers{
            {u"uploaderId"_qs, l.uploaderId(), l.enterUploaderId(), u"fileFilterUploader"_qs},
            {u"minFileSize"_qs, l.minFileSizeKb(), l.eG100(), u"fileFilterMinSize"_qs},
            {u"maxFileSize"_qs, l.maxFileSizeKb(), l.eG1024(), u"fileFilterMaxSize"_qs},
        };
        const QList<std::pair<QString, QString>> dates{{u"startDate"_qs, u"開始日期"_qs},
                                                       {u"endDate"_qs, u"結束日期"_qs}};
        for (int at = 0; at < numbers.size(); ++at) {
            const auto &[key, label, hint, name] = numbers[at];
            auto *edit = new QLineEdit;
            edit->setObjectName(name);
            edit->setPlaceholderText(hint);
            edit->setInputMethodHints(Qt::ImhDigitsOnly);
            edit->setMinimumWidth(160);
            // A rebuild (another filter changed, a search) shows what the page holds, so a value typed here and
            // still applied is never shown as an empty field.
            const std::optional<qint64> &held = key == u"uploaderId"_qs    ? m_values.uploaderId
                                                : key == u"minFileSize"_qs ? m_values.minSizeKb
                                                                           : m_values.maxSizeKb;
            if (held)
                edit->setText(QString::number(*held));
            // Each edit reports at once and never searches.
            // Captured by a copy of its own: clang 14 cannot capture a structured binding.
            connect(edit, &QLineEdit::textEdited, this, [this, key = key](const QString &text) {
                // Text that is no whole number reports a cleared filter. Typing "12" and then
                // "12a" first sets 12 and then removes it, while the field keeps showing "12a".
                const std::optional<qint64> value = fileWholeNumber(text);
                m_onChanged(key, value ? QVariant(*value) : QVariant());
            });
            grid->addWidget(fileLabelled(label, edit, m_advanced));
            // The date fields are added right after the uploader, so the reading order is
            // uploader, start date, end date, smallest size, largest size.
            if (at == 0) {
                for (const auto &[dateKey, dateLabel] : dates) {
                    auto *field = new QLineEdit;
                    field->setObjectName(dateKey == u"startDate"_qs ? u"fileFilterStartDate"_qs
                                                                    : u"fileFilterEndDate"_qs);
                    // Read-only, because a date is chosen in the calendar and not typed. That
                    // leaves pickDate as the one way a date enters the filter.
                    field->setReadOnly(true);
                    field->setMinimumWidth(160);
                    field->addAction(kitIcon(u"calendar_today"_qs, scheme.onSurfaceVariant, 18),
                                     QLineEdit::TrailingPosition);
                    const std::optional<QDate> &given =
                        dateKey == u"startDate"_qs ? m_values.startDate : m_values.endDate;
                    field->setText(given ? given->toString(u"yyyy-MM-dd"_qs) : QString());
                    // A QLineEdit has no click signal, so the bar watches its events. The property
                    // set next tells eventFilter which date was clicked and marks the field as one
                    // of the two it should act on.
                    field->installEventFilter(this);
                    field->setProperty("porluDateKey", dateKey);
                    (dateKey == u"startDate"_qs ? m_startField : m_endField) = field;
                    grid->addWidget(fileLabelled(dateLabel, field, m_advanced));
                }
            }
        }
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        column->addWidget(line);
        column->addWidget(m_advanced);
    }

    m_chipBox = nullptr;
    m_chips = nullptr;
    if (m_values.hasActiveFilters()) {
        m_chipBox = new QFrame(this);
        m_chipBox->setObjectName(u"fileFilterActive"_qs);
        m_chipBox->setStyleSheet(u"QFrame#fileFilterActive { background: %1; border-radius: 8px; }"_qs.arg(
            cssColor(withOpacity(scheme.primary, 0.05))));
        auto *box = new QVBoxLayout(m_chipBox);
        box->setContentsMargins(12, 8, 12, 8);
        auto *header = new QHBoxLayout;
        header->addWidget(new IconLabel(u"filter_list"_qs, 16, scheme.primary, m_chipBox));
        QLabel *title =
            makePlainLabel(u"當前搜尋條件:"_qs, themeTextStyle(m_chipBox, TextStyle::labelLarge), m_chipBox);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        header->addWidget(title);
        header->addStretch(1);
        box->addLayout(header);
        m_chips = new QWidget(m_chipBox);
        auto *flow = new FlowLayout(m_chips, 8, 6, false);
        const QStringList keys{u"businessType"_qs, u"contentType"_qs, u"uploaderId"_qs, u"startDate"_qs,
                               u"endDate"_qs,      u"minFileSize"_qs, u"maxFileSize"_qs};
        // Must mirror the conditions in chipTexts, entry by entry. With only a content type and a
        // largest size set, chipTexts returns two texts; positions 1 and 6 are true here, so key 1
        // takes text 0 and key 6 takes text 1. A condition changed in one place alone would put a
        // text on the wrong chip.
        const QList<bool> shown{m_values.businessType && *m_values.businessType != u"all"_qs,
                                bool(m_values.contentType),
                                bool(m_values.uploaderId),
                                bool(m_values.startDate),
                                bool(m_values.endDate),
                                bool(m_values.minSizeKb),
                                bool(m_values.maxSizeKb)};
        const QStringList texts = chipTexts();
        qsizetype text = 0;
        for (qsizetype at = 0; at < keys.size(); ++at) {
            // The text index moves on only for filters that are shown, as chipTexts leaves the
            // others out.
            if (shown[at])
                flow->addWidget(makeChip(texts.value(text++), keys[at]));
        }
        box->addWidget(m_chips);
        column->addWidget(m_chipBox);
    }
}

// Turns a mouse release on a date field into an open calendar and consumes that event. Fields
// without the property, and other events, go on to the normal handling. The opening is queued so
// the dialog appears after the field's event has been dealt with.
bool FileFilterBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const QString key = watched->property("porluDateKey").toString();
        if (!key.isEmpty()) {
            QMetaObject::invokeMethod(
                this, [this, key] { openDatePicker(key); }, Qt::QueuedConnection);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- pagination bar ----------------------------------------------------------------------------------

QStringList FilePaginationBar::buttonTexts(int currentPage, int totalPages)
{
    QStringList texts;
    const int from = currentPage - 2;
    const int to = currentPage + 2;
    if (from > 0) {
        texts << u"first 1"_qs;
        // The dots appear only where pages are really skipped. For page 3 the window starts at
        // index 1, directly after the first page, so "first 1" is followed by 2 with no dots
        // between.
        if (from > 1)
            texts << u"..."_qs;
    }
    for (int at = from; at <= to; ++at) {
        // The window may reach past either end, for example from -2 on the first page; positions
        // that do not exist are dropped here.
        if (at >= 0 && at < totalPages)
            texts << QString::number(at + 1);
    }
    if (to < totalPages - 1) {
        if (to < totalPages - 2)
            texts << u"..."_qs;
        texts << u"last "_qs + QString::number(totalPages);
    }
    return texts;
}

// Creates an empty bar with just a layout; the content comes with the first setPaging. The four
// callbacks are called without a check and so have to be set.
FilePaginationBar::FilePaginationBar(std::function<void()> onPrevious, std::function<void()> onNext,
                                     std::function<void(int page)> onOpenPage, std::function<void(int size)> onPageSize,
                                     QWidget *parent)
    : QWidget(parent)
    , m_onPrevious(std::move(onPrevious))
    , m_onNext(std::move(onNext))
    , m_onOpenPage(std::move(onOpenPage))
    , m_onPageSize(std::move(onPageSize))
{
    setObjectName(u"filePaginationBar"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

QString FilePaginationBar::positionText() const
{
    // The page is held from 0 and shown from 1.
    return u"第 %1 頁，共 %2 頁 (總計 %3 條記錄)"_qs.arg(m_paging.currentPage + 1)
        .arg(m_paging.totalPages)
        .arg(m_paging.totalElements);
}

void FilePaginationBar::setPaging(const Paging &paging)
{
    // Stored first, because positionText reads it while the new content is built.
    m_paging = paging;
    // Deleting the content directly also takes it out of the layout. This is possible because the
    // buttons inside report through queued calls, so none of them is still in its click handler
    // when a new paging arrives.
    delete m_content;
    m_content = nullptr;
    // Shown only when there is more than one page; the bar itself stays in its place, empty.
    if (paging.totalPages <= 1)
        return;
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    m_content = new QWidget(this);
    m_content->setObjectName(u"filePaginationContent"_qs);
    auto *flow = new FlowLayout(m_content, 16, 8, true);
    QLabel *position = makePlainLabel(positionText(), themeTextStyle(this, TextStyle::bodyMedium), m_content);
    position->setObjectName(u"filePaginationPosition"_qs);
    flow->addWidget(position);

    auto *navigation = new QWidget(m_content);
    auto *row = new QHBoxLayout(navigation);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QToolButton *previous =
        fileIconButton(u"chevron_left"_qs, scheme.onSurface, l.previous(), l.previous(), navigation);
    previous->setObjectName(u"filePaginationPrevious"_qs);
    previous->setEnabled(paging.hasPrevious);
    // Every report comes after the click has finished: the page answers it by giving this bar a new paging,
    // which deletes the button that was clicked.
    connect(
        previous, &QToolButton::clicked, this, [this] { m_onPrevious(); }, Qt::QueuedConnection);
    row->addWidget(previous);
    for (const QString &text : buttonTexts(paging.currentPage, paging.totalPages)) {
        if (text == u"..."_qs) {
            row->addWidget(makePlainLabel(text, themeTextStyle(this, TextStyle::bodyMedium), navigation));
            continue;
        }
        const bool jump = text.startsWith(u"first"_qs) || text.startsWith(u"last"_qs);
        // Takes the part after the last space, which covers all forms: "last 10" gives 10, "first
        // 1" gives 1, and "4" has no space and gives 4.
        const int number = text.section(u' ', -1).toInt();
        const QString label = u"跳轉到第 %1 頁"_qs.arg(number);
        QAbstractButton *button = nullptr;
        if (jump) {
            QToolButton *icon = fileIconButton(text.startsWith(u"first"_qs) ? u"first_page"_qs : u"last_page"_qs,
                                               scheme.onSurface, label, label, navigation);
            button = icon;
        } else {
            auto *numbered = new QPushButton(QString::number(number), navigation);
            numbered->setAccessibleName(label);
            numbered->setFlat(true);
            numbered->setFixedSize(36, 32);
            numbered->setCursor(Qt::PointingHandCursor);
            // The current page is drawn filled and stays clickable; clicking it loads the same
            // page again, as goToPage does not refuse it.
            if (number == paging.currentPage + 1) {
                numbered->setCheckable(true);
                numbered->setChecked(true);
                numbered->setStyleSheet(u"QPushButton { background: %1; color: %2; border-radius: 6px; }"_qs.arg(
                    cssColor(scheme.primary), cssColor(scheme.onPrimary)));
            }
            button = numbered;
        }
        button->setObjectName((jump ? text.section(u' ', 0, 0) + u"Page_"_qs : u"filePage_"_qs)
                              + QString::number(number));
        // The number on the button counts from 1, the callback expects a page from 0.
        connect(
            button, &QAbstractButton::clicked, this, [this, number] { m_onOpenPage(number - 1); },
            Qt::QueuedConnection);
        row->addWidget(button);
    }
    QToolButton *next = fileIconButton(u"chevron_right"_qs, scheme.onSurface, l.next(), l.next(), navigation);
    next->setObjectName(u"filePaginationNext"_qs);
    next->setEnabled(paging.hasNext);
    connect(
        next, &QToolButton::clicked, this, [this] { m_onNext(); }, Qt::QueuedConnection);
    row->addWidget(next);
    flow->addWidget(navigation);

    auto *sizes = new QWidget(m_content);
    auto *sizeRow = new QHBoxLayout(sizes);
    sizeRow->setContentsMargins(0, 0, 0, 0);
    sizeRow->addWidget(makePlainLabel(l.perPage2(), themeTextStyle(this, TextStyle::bodyMedium), sizes));
    auto *box = new QComboBox(sizes);
    box->setObjectName(u"filePaginationSize"_qs);
    box->setAccessibleName(l.perPage2());
    // The size is stored as item data and read from there, so the text could be changed without
    // affecting the request.
    for (int size : {10, 20, 50, 100})
        box->addItem(QString::number(size), size);
    // A page size that is not offered gives -1 from findData, and the max then selects the first
    // entry.
    box->setCurrentIndex(std::max(0, box->findData(paging.pageSize)));
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        const int size = box->itemData(index).toInt();
        QMetaObject::invokeMethod(
            this, [this, size] { m_onPageSize(size); }, Qt::QueuedConnection);
    });
    sizeRow->addWidget(box);
    flow->addWidget(sizes);
    layout()->addWidget(m_content);
}

// ---- the page ----------------------------------------------------------------------------------------

FileManagementPage::FileManagementPage(FileManagementServices services, QWidget *parent,
                                       std::shared_ptr<AdminPageState> state)
    : BaseManagementPage<FileRecord>(parent, std::move(state))
    , m_services(services)
    , m_load(this, nullptr, QString())
{
    setObjectName(u"fileManagementPage"_qs);
    m_paginationBar =
        new FilePaginationBar([this] { previousPage(); }, [this] { nextPage(); }, [this](int page) { goToPage(page); },
                              [this](int size) { changePageSize(size); }, this);
    replacePager(m_paginationBar);
}

FileManagementPage::~FileManagementPage() = default;

QString FileManagementPage::pageTitle() const
{
    return l10n::catalogue().adminNavFiles();
}

// A single entry for all statuses, as the search request built here has no status field to filter
// by.
QStringList FileManagementPage::statusList() const
{
    return {AdminPageState::allStatuses()};
}

// Two separate flags, because a list load can end while an action is still running. With one
// shared flag, the reload inside runDelete would unlock the buttons too early.
bool FileManagementPage::isLoading() const
{
    return m_listLoading || m_actionBusy;
}

// Builds three cards, or none when no records are loaded. The figures are counted over m_records,
// which holds the loaded page, not over all matches. The object names fileStat_0 to fileStat_2 are
// how followRecords finds the cards again, and it relies on this order.
QList<QWidget *> FileManagementPage::statisticsCards(QWidget *parent)
{
    if (m_records.isEmpty())
        return {};
    const auto &l = l10n::catalogue();
    const bool dark = kitIsDark(parent);
    const qsizetype images = std::count_if(m_records.begin(), m_records.end(), &isFileRecordImage);
    // Documents are all types under "application/", archives included. A file "a.png" typed
    // "application/octet-stream" counts as a document here and as an image by its name, so the two
    // figures may add up to more than the total.
    const qsizetype documents = std::count_if(m_records.begin(), m_records.end(), [](const FileRecord &record) {
        return record.contentType && record.contentType->startsWith(u"application/"_qs);
    });
    const QList<std::tuple<QString, QString, qsizetype, QColor>> specs{
        {u"folder"_qs, l.totalFiles(), m_records.size(), kFileBlue},
        {u"image"_qs, l.imageFile(), images, kFileGreen},
        {u"description"_qs, l.documentFile(), documents, kFileOrange},
    };
    QList<QWidget *> cards;
    for (int at = 0; at < specs.size(); ++at) {
        const auto &[icon, title, value, color] = specs[at];
        auto *card =
            new AdminStatCard(AdminStatCard::Style::tall, icon, title, QString::number(value), color, dark, parent);
        card->setObjectName(u"fileStat_%1"_qs.arg(at));
        cards.append(card);
    }
    return cards;
}

QList<QWidget *> FileManagementPage::actionButtonBar(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    QPushButton *upload = makeFilledButton(l.uploadFile(), parent, u"upload"_qs);
    upload->setObjectName(u"fileUploadButton"_qs);
    upload->setAccessibleName(l.adminFileUploadSemantics());
    upload->setStyleSheet(u"QPushButton { background: %1; color: white; }"_qs.arg(cssColor(kFileGreen)));
    connect(
        upload, &QPushButton::clicked, this, [this] { showFileUploadDialog(); }, Qt::QueuedConnection);
    QPushButton *cleanup = makeFilledButton(l.cleanUnusedFiles(), parent, u"delete_forever"_qs);
    cleanup->setObjectName(u"fileCleanupButton"_qs);
    cleanup->setAccessibleName(l.adminFileCleanupSemantics());
    cleanup->setStyleSheet(u"QPushButton { background: %1; color: white; }"_qs.arg(cssColor(kFileOrange)));
    connect(
        cleanup, &QPushButton::clicked, this, [this] { showSyncDialog(); }, Qt::QueuedConnection);
    // Remembered so followRecords can lock and unlock them without building the bar again. The
    // pointers turn null when the buttons are destroyed, and followRecords checks for that.
    m_busyButtons = {upload, cleanup};
    for (QPushButton *button : {upload, cleanup})
        button->setEnabled(!isLoading());
    return {upload, cleanup};
}

QList<QWidget *> FileManagementPage::queryFormBar(QWidget *parent)
{
    // Read from the previous bar before it is replaced, so that rebuilding the section does not
    // fold the advanced fields the user had opened. The filter values need no such care, since the
    // page holds them in m_filters.
    const bool expanded = m_filterBar && m_filterBar->isExpanded();
    m_filterBar = new FileFilterBar([this](const QString &key, const QVariant &value) { onFilterChanged(key, value); },
                                    [this] { searchRecords(); }, [this] { resetFilters(); }, parent);
    m_filterBar->setValues(m_filters);
    if (expanded)
        m_filterBar->toggleExpanded();
    return {m_filterBar};
}

// The order here has to match the cells in buildDataRowCells: name, size, uploader, time, actions.
QList<AdminDataTableColumn> FileManagementPage::columns()
{
    const auto &l = l10n::catalogue();
    // Marked sortable like the server's own list, but no header sorts: the order is the server's.
    return {
        {.label = l.fileName(), .width = 280, .fieldKey = u"fileName"_qs},
        {.label = l.fileSize2(), .width = 100, .fieldKey = u"fileSize"_qs},
        {.label = l.uploader(), .width = 120, .fieldKey = u"uploader"_qs},
        {.label = l.adminFileUploadTime(), .width = 150, .fieldKey = u"uploadTime"_qs},
        {.label = l.actions(), .width = 150, .fieldKey = u"actions"_qs},
    };
}

QList<AdminCell> FileManagementPage::buildDataRowCells(const FileRecord &row)
{
    return {
        AdminCell::widget([this, row](QWidget *parent) -> QWidget * {
            auto *cell = new QWidget(parent);
            auto *line = new QHBoxLayout(cell);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(8);
            line->addWidget(new FileThumbnail(
                row, 32, [this, row] { showImagePreview(row); }, cell));
            auto *name = new ElidedLabel(row.objectName, 1, cell);
            name->setObjectName(u"fileRowName"_qs);
            line->addWidget(name, 1);
            return cell;
        }),
        AdminCell::plain(fileRecordSizeText(row)),
        AdminCell::plain(row.uploaderName.value_or(u"N/A"_qs)),
        AdminCell::plain(fileLocalTime(row.uploadTime)),
        AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); }),
    };
}

// Builds the three buttons of a row. Refresh is locked while a load or action runs, whereas
// details and delete stay usable. The refresh button names the record in its label but reloads the
// whole list, since refreshFileUrl takes no record.
QWidget *FileManagementPage::buildActionButtons(const FileRecord &row, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const AppColorScheme &scheme = kitScheme(parent);
    QToolButton *refresh = fileIconButton(u"refresh"_qs, scheme.onSurfaceVariant, l.refreshUrl(),
                                          l.adminFileRefreshLinkSemantics(row.objectName), box);
    refresh->setObjectName(u"fileRefreshUrl"_qs);
    refresh->setEnabled(!isLoading());
    // Queued: the action redraws the rows, this button with them.
    connect(
        refresh, &QToolButton::clicked, this, [this] { refreshFileUrl(); }, Qt::QueuedConnection);
    QToolButton *details = fileIconButton(u"info"_qs, scheme.onSurfaceVariant, l.details3(),
                                          l.adminFileViewDetailsSemantics(row.objectName), box);
    details->setObjectName(u"fileDetails"_qs);
    connect(
        details, &QToolButton::clicked, this, [this, row] { showFileDetailDialog(row); }, Qt::QueuedConnection);
    QToolButton *remove =
        fileIconButton(u"delete"_qs, kFileRed, l.delete_(), l.adminFileDeleteRecordSemantics(row.objectName), box);
    remove->setObjectName(u"fileDelete"_qs);
    connect(
        remove, &QToolButton::clicked, this, [this, row] { deleteFileRecord(row); }, Qt::QueuedConnection);
    for (QToolButton *button : {refresh, details, remove})
        line->addWidget(button);
    line->addStretch(1);
    return box;
}

// The narrow form of a row: a 48 pixel thumbnail, the name, and one line with type, size and time.
// A missing type shows as "N/A".
QWidget *FileManagementPage::buildCard(const FileRecord &row, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(u"fileCard"_qs);
    const AppColorScheme &scheme = kitScheme(parent);
    card->setStyleSheet(u"QFrame#fileCard { background: %1; border: 1px solid %2; border-radius: 12px; }"_qs.arg(
        cssColor(scheme.surface), cssColor(withOpacity(scheme.outline, 0.4))));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(12, 10, 8, 10);
    line->setSpacing(12);
    line->addWidget(new FileThumbnail(
        row, 48, [this, row] { showImagePreview(row); }, card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new ElidedLabel(row.objectName, 1, card);
    title->setObjectName(u"fileCardTitle"_qs);
    texts->addWidget(title);
    auto *subtitle = new ElidedLabel(row.contentType.value_or(u"N/A"_qs) + u" - "_qs + fileRecordSizeText(row)
                                         + u" - "_qs + fileLocalTime(row.uploadTime),
                                     1, card);
    subtitle->setObjectName(u"fileCardSubtitle"_qs);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    // As on the server's own console: the card offers no actions of its own; an image's details open from its
    // preview.
    line->addWidget(new IconLabel(u"more_vert"_qs, 20, scheme.onSurfaceVariant, card));
    return card;
}

// Builds the request from the page's fields alone, so the filters, page number and page size must
// be up to date before it is called. Filters that are not set stay absent in the request.
api::FileRecordSearchRequest FileManagementPage::searchRequest() const
{
    api::FileRecordSearchRequest request;
    request.uploaderId = m_filters.uploaderId;
    request.businessType = m_filters.businessType;
    request.contentType = m_filters.contentType;
    // Local midnight of the picked day, written as it is held.
    if (m_filters.startDate)
        request.startTime = QDateTime(*m_filters.startDate, QTime(0, 0)).toString(u"yyyy-MM-dd HH:mm:ss"_qs);
    if (m_filters.endDate)
        request.endTime = QDateTime(*m_filters.endDate, QTime(0, 0)).toString(u"yyyy-MM-dd HH:mm:ss"_qs);
    // The form takes kilobytes and the request takes bytes: 100 becomes 102400.
    if (m_filters.minSizeKb)
        request.minSize = *m_filters.minSizeKb * 1024;
    if (m_filters.maxSizeKb)
        request.maxSize = *m_filters.maxSizeKb * 1024;
    request.page = m_currentPage;
    request.size = m_pageSize;
    return request;
}

// Stores one filter value under its key; an invalid value clears it. It does not load anything, so
// a caller that wants new results has to ask for a search afterwards. An unknown key changes
// nothing.
void FileManagementPage::onFilterChanged(const QString &key, const QVariant &value)
{
    const auto text = [&value]() -> std::optional<QString> {
        // An empty text is treated like no value, so it is not sent as a filter that matches an
        // empty type.
        return value.isValid() && !value.toString().isEmpty() ? std::optional<QString>(value.toString()) : std::nullopt;
    };
    const auto number = [&value]() -> std::optional<qint64> {
        return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
    };
    const auto date = [&value]() -> std::optional<QDate> {
        return value.isValid() && value.toDate().isValid() ? std::optional<QDate>(value.toDate()) : std::nullopt;
    };
    if (key == u"businessType"_qs)
        m_filters.businessType = text();
    else if (key == u"contentType"_qs)
        m_filters.contentType = text();
    else if (key == u"uploaderId"_qs)
        m_filters.uploaderId = number();
    else if (key == u"startDate"_qs)
        m_filters.startDate = date();
    else if (key == u"endDate"_qs)
        m_filters.endDate = date();
    else if (key == u"minFileSize"_qs)
        m_filters.minSizeKb = number();
    else if (key == u"maxFileSize"_qs)
        m_filters.maxSizeKb = number();
    else
        return;
    // The number fields keep their own text while typed into; the chips and choices follow.
    const bool typed = key == u"uploaderId"_qs || key == u"minFileSize"_qs || key == u"maxFileSize"_qs;
    // Rebuilding for a typed number would replace the field under the cursor. For these three keys
    // the bar catches up in runSearch, once the search has passed its checks; that also holds when
    // their chip is removed.
    if (m_filterBar && !typed)
        m_filterBar->setValues(m_filters);
}

// Starts the load on its own, while onRefresh hands the same load back as a task for its caller to
// await.
void FileManagementPage::firstLoad()
{
    m_load.launch(loadData(false, true), u"FileManagementPage.firstLoad"_qs);
}

QCoro::Task<> FileManagementPage::onRefresh()
{
    return loadData(false, true);
}

// Guards each user action: it returns true only for a stored token that still passes the validity
// test, and otherwise shows the message that the session has expired. The caller passes the scope
// that guards the wait and has to stop on false.
QCoro::Task<bool> FileManagementPage::checkToken(CoroutineScope &scope)
{
    const std::optional<QString> token = co_await scope.guard(m_services.preferences.getToken());
    if (token && JwtTokenService::isTokenValid(*token))
        co_return true;
    showSnackBar(l10n::catalogue().authSessionExpiredMessage(), true);
    co_return false;
}

// Empties the list after a failed load. With zero pages and both flags false, the pagination bar
// is empty and goToPage, nextPage and previousPage do nothing. The page number is left alone, so a
// refresh asks for the same page again.
void FileManagementPage::clearResults()
{
    m_records.clear();
    m_totalElements = 0;
    m_totalPages = 0;
    m_hasNext = false;
    m_hasPrevious = false;
}

// Brings the whole screen in line with the page's fields: cards, action buttons, rows and
// pagination. It is called after each change to the records or to the loading flags, and reads
// them only, so calling it twice is harmless.
void FileManagementPage::followRecords()
{
    const bool hadCards = findChild<AdminStatCard *>(u"fileStat_0"_qs) != nullptr;
    const bool wantsCards = !m_records.isEmpty();
    // Cards exist only while there are records, so going from empty to filled or back needs new
    // sections. Otherwise the three numbers are changed in place, which leaves the filter bar and
    // the text typed in it untouched.
    if (hadCards != wantsCards) {
        rebuildSections();
    } else {
        const qsizetype images = std::count_if(m_records.begin(), m_records.end(), &isFileRecordImage);
        const qsizetype documents = std::count_if(m_records.begin(), m_records.end(), [](const FileRecord &record) {
            return record.contentType && record.contentType->startsWith(u"application/"_qs);
        });
        // Same order and same counting as in statisticsCards; position 0 belongs to fileStat_0.
        const QList<qsizetype> values{m_records.size(), images, documents};
        for (int at = 0; at < values.size(); ++at) {
            if (auto *card = findChild<AdminStatCard *>(u"fileStat_%1"_qs.arg(at)))
                card->setValue(QString::number(values[at]));
        }
    }
    for (const QPointer<QWidget> &button : std::as_const(m_busyButtons)) {
        if (button)
            button->setEnabled(!isLoading());
    }
    refreshView();
    if (m_paginationBar) {
        m_paginationBar->setPaging({.currentPage = m_currentPage,
                                    .totalPages = m_totalPages,
                                    .totalElements = m_totalElements,
                                    .pageSize = m_pageSize,
                                    .hasPrevious = m_hasPrevious,
                                    .hasNext = m_hasNext});
    }
}

// The flag and the screen change together, so each action that sets it to true has to set it to
// false on its way out, also after an error.
void FileManagementPage::setActionBusy(bool busy)
{
    m_actionBusy = busy;
    followRecords();
}

// Loads the current page in four steps: check the token, mark the list as loading, send the
// request, take over the reply. resetPage goes back to the first page, as a new search needs.
// showLoading is false for reloads inside an action, where m_actionBusy already locks the buttons.
QCoro::Task<> FileManagementPage::loadData(bool resetPage, bool showLoading)
{
    const AdminListLoad::Ticket ticket = m_load.begin();
    // A load dropped for this one leaves its loading state to it.
    const bool endsLoading = showLoading || m_listLoading;
    const Outcome<std::optional<QString>> token = co_await m_load.awaitQuietly(m_services.preferences.getToken());
    // The order of the tests matters: the outcome is checked before the token inside it is read,
    // and the token's presence before its validity. The records already on screen stay when the
    // session has expired.
    if (!token || !*token || !JwtTokenService::isTokenValid(**token)) {
        showSnackBar(l10n::catalogue().authSessionExpiredMessage(), true);
        // The loading flag is on here only if an earlier load left it on, as this one has not set
        // it yet. Without this step the buttons would stay locked.
        if (endsLoading && m_listLoading) {
            m_listLoading = false;
            followRecords();
        }
        co_return;
    }
    if (showLoading) {
        m_listLoading = true;
        followRecords();
    }
    if (resetPage)
        m_currentPage = 0;
    // Built after the page number has been settled, since searchRequest reads m_currentPage.
    api::FileRecordSearchRequest request = searchRequest();
    const Outcome<std::optional<api::ApiResponsePageFileRecord>> reply =
        co_await m_load.awaitQuietly(m_services.files.searchFileRecords(std::move(request)));
    const auto &l = l10n::catalogue();
    // Three kinds of failure are told apart: the call failed, the reply was empty, or the server
    // reported no success or sent no data. Each shows its own message and clears the list, so old
    // rows are not shown beside an error.
    if (!reply) {
        qCCritical(lcFilePage).noquote() << "[FileManagement] Load data error:" << reply.describeForLog();
        showSnackBar(l.adminFileLoadFailed(reply.describe(l10n::catalogue().pleaseTryAgainLater())), true);
        clearResults();
    } else if (!*reply) {
        qCWarning(lcFilePage) << "[FileManagement] API response is null";
        showSnackBar(l.adminFileLoadNoResponse(), true);
        clearResults();
    } else if ((*reply)->success != true || !(*reply)->data) {
        const QString message = (*reply)->message.value_or(u"Failed to load file records"_qs);
        qCWarning(lcFilePage).noquote() << "[FileManagement] API returned error:" << message;
        showSnackBar(message.isEmpty() ? u"Failed to load file records"_qs : message, true);
        clearResults();
    } else {
        const api::PageFileRecord &page = *(*reply)->data;
        m_records = page.content;
        m_totalElements = page.totalElements.value_or(0);
        // The count arrives as a 64 bit number and is kept in an int. The clamp holds it between 0
        // and INT_MAX, so a huge or negative value cannot wrap around.
        m_totalPages = int(std::clamp<qint64>(page.totalPages.value_or(0), 0, INT_MAX));
        // A missing flag counts as being at the end, so the next and previous buttons stay locked
        // when the reply does not say.
        m_hasNext = !page.last.value_or(true);
        m_hasPrevious = !page.first.value_or(true);
    }
    if (endsLoading)
        m_listLoading = false;
    // Runs for success and failure alike, after the fields and the loading flag have been set, so
    // one redraw shows the final state.
    followRecords();
}

void FileManagementPage::searchRecords()
{
    m_actions.launch(runSearch(), u"FileManagementPage.search"_qs);
}

// Checks the session and the ranges, then starts a load from the first page. A refused range
// leaves both the list and the filters as they are.
QCoro::Task<> FileManagementPage::runSearch()
{
    if (!co_await checkToken(m_actions))
        co_return;
    const auto &l = l10n::catalogue();
    if (m_filters.startDate && m_filters.endDate && *m_filters.startDate > *m_filters.endDate) {
        showSnackBar(l.adminFileStartDateAfterEndDate(), true);
        co_return;
    }
    // A smallest size of 100 with a largest of 50 is refused, while equal values pass. The test
    // runs only when both ends are given.
    if (m_filters.minSizeKb && m_filters.maxSizeKb && *m_filters.maxSizeKb < *m_filters.minSizeKb) {
        showSnackBar(l.adminFileMinSizeGreaterThanMaxSize(), true);
        co_return;
    }
    // The chips and fields show what this search applies, typed values included.
    if (m_filterBar)
        m_filterBar->setValues(m_filters);
    m_load.launch(loadData(true, true), u"FileManagementPage.search"_qs);
}

// Clears the values and the bar before searching, so the search and the fields both start from an
// empty filter.
void FileManagementPage::resetFilters()
{
    m_filters = FileFilterValues();
    if (m_filterBar)
        m_filterBar->setValues(m_filters);
    searchRecords();
}

void FileManagementPage::goToPage(int page)
{
    // Pages count from 0, so with 10 pages the last valid one is 9. After a failed load there are
    // 0 pages and every number is refused.
    if (page < 0 || page >= m_totalPages)
        return;
    m_currentPage = page;
    m_load.launch(loadData(false, true), u"FileManagementPage.page"_qs);
}

void FileManagementPage::nextPage()
{
    if (!m_hasNext)
        return;
    // The number changes before the load starts, because the request takes it from m_currentPage.
    ++m_currentPage;
    m_load.launch(loadData(false, true), u"FileManagementPage.next"_qs);
}

void FileManagementPage::previousPage()
{
    if (!m_hasPrevious)
        return;
    --m_currentPage;
    m_load.launch(loadData(false, true), u"FileManagementPage.previous"_qs);
}

void FileManagementPage::changePageSize(int size)
{
    m_pageSize = size;
    // Back to the first page, since the old page number would point to other records under the new
    // size, or past the end.
    m_currentPage = 0;
    m_load.launch(loadData(false, true), u"FileManagementPage.pageSize"_qs);
}

void FileManagementPage::deleteFileRecord(const FileRecord &record)
{
    m_actions.launch(runDelete(record), u"FileManagementPage.delete"_qs);
}

// Asks for confirmation, deletes the file and reloads the list. The record is taken by value: the
// coroutine waits several times, and the row that held the original may be gone by then.
QCoro::Task<> FileManagementPage::runDelete(FileRecord record)
{
    if (!co_await checkToken(m_actions))
        co_return;
    const auto &l = l10n::catalogue();
    AdminConfirmSettings settings{
        .context = this,
        .title = l.confirmDeleteFileRecord(),
        .message = l.adminFileDeleteConfirmMessage(record.objectName),
        .confirmText = l.adminFileConfirmDelete(),
        .cancelText = l.cancel(),
        .destructive = true,
    };
    QCoro::Task<bool> dialog = showAdminConfirmDialog(std::move(settings));
    const bool yes = co_await m_actions.guard(std::move(dialog));
    if (!yes)
        co_return;
    // Set after the confirmation, so the buttons are not locked while the dialog is merely open.
    setActionBusy(true);
    QString objectName = record.objectName;
    const Outcome<std::optional<api::ApiResponseString>> done =
        co_await m_actions.guard(attempt(m_services.files.deleteFile(std::move(objectName))));
    if (!done) {
        // Also a name the endpoint refuses before sending anything: nothing changed, so nothing reloads.
        qCWarning(lcFilePage).noquote() << "[FileManagement] Delete failed:" << done.describeForLog();
        showSnackBar(l.adminFileDeleteFailed(done.describe(l10n::catalogue().pleaseTryAgainLater())), true);
        setActionBusy(false);
        co_return;
    }
    // Only a reply with success set to false is reported as a refusal, with the server's message
    // if there is one. The reload below follows in both cases.
    if (*done && (*done)->success == false) {
        const QString message = (*done)->message.value_or(QString());
        showSnackBar(l.adminFileDeleteFailed(message.isEmpty() ? u"success: false"_qs : message), true);
    } else {
        showSnackBar(l.adminFileDeleted());
    }
    // Either way the list shows what the server now holds.
    QCoro::Task<> reload = loadData(false, false);
    co_await m_actions.guard(std::move(reload));
    setActionBusy(false);
}

void FileManagementPage::refreshFileUrl()
{
    m_actions.launch(runRefreshUrl(), u"FileManagementPage.refreshUrl"_qs);
}

QCoro::Task<> FileManagementPage::runRefreshUrl()
{
    const bool allowed = co_await checkToken(m_actions);
    if (!allowed)
        co_return;
    setActionBusy(true);
    // Information: the server offers no refresh, the list is only read again.
    showInfo(l10n::catalogue().adminFileRefreshUrlUnavailable());
    QCoro::Task<> reload = loadData(false, false);
    co_await m_actions.guard(std::move(reload));
    // Cleared after the reload, so the buttons stay locked until the new rows are in place.
    setActionBusy(false);
}

// The dialog gets a way to trigger refreshFileUrl, so its refresh does the same as the button in
// the row.
void FileManagementPage::showFileDetailDialog(const FileRecord &record)
{
    openFileDetailDialog(this, record, [this] { refreshFileUrl(); });
}

void FileManagementPage::showImagePreview(const FileRecord &record)
{
    const std::optional<QString> address = imageUrlFor(record);
    if (!address || address->isEmpty()) {
        showSnackBar(u"Unable to get image preview"_qs, true);
        return;
    }
    openFileImagePreviewDialog(this, *address, record, [this, record] { showFileDetailDialog(record); });
}

void FileManagementPage::showSnackBar(const QString &text, bool isError)
{
    // A message for a page that is not visible is dropped, not kept for later. Actions can finish
    // after the user has moved to another tab, and their result would appear over the wrong
    // screen.
    if (!isVisible())
        return;
    if (isError)
        AppToast::error(this, text);
    else
        AppToast::success(this, text);
}

void FileManagementPage::showInfo(const QString &text)
{
    if (isVisible())
        AppToast::info(this, text);
}

// ---- upload ------------------------------------------------------------------------------------------

void FileManagementPage::showFileUploadDialog()
{
    m_actions.launch(runUploadDialog(), u"FileManagementPage.uploadDialog"_qs);
}

QCoro::Task<> FileManagementPage::runUploadDialog()
{
    if (!co_await checkToken(m_actions))
        co_return;
    // The dialog gets two callbacks: one starts the upload and yields whether it succeeded, the
    // other shows messages through the page.
    auto *dialog = new FileUploadDialog(
        this, m_services.chooser,
        [this](FileUploadParams params) -> QCoro::Task<bool> {
            // The upload belongs to the page: it goes on when the dialog is closed meanwhile.
            Completer<bool> done;
            // The same Completer is handed to runUpload and awaited below, so the dialog learns
            // the result from a task it does not own.
            m_actions.launch(runUpload(std::move(params), done), u"FileManagementPage.upload"_qs);
            return done.value();
        },
        [this](const QString &text, bool isError) { showSnackBar(text, isError); });
    dialog->open();
}

// Uploads the chosen files as one batch and reloads the list if at least one arrived. The
// parameters are taken by value because the dialog that filled them may close while the upload
// runs.
QCoro::Task<> FileManagementPage::runUpload(FileUploadParams params, Completer<bool> done)
{
    // The dialog waits for this, whichever way the upload ends (the page going too).
    FileUploadFinish finish(done);
    // Checked again although runUploadDialog did so before, as the dialog may have been open long
    // enough for the session to expire.
    if (!co_await checkToken(m_actions))
        co_return;
    qCInfo(lcFilePage).noquote() << "[FileManagement] Starting batch upload..." << params.files.size()
                                 << "files, business type" << params.businessType;
    const auto &l = l10n::catalogue();
    // Both refusals come before the page is marked busy, so these early exits have nothing to
    // unlock.
    if (params.businessType.isEmpty()) {
        showSnackBar(l.adminFileBusinessTypeRequired(), true);
        co_return;
    }
    if (!m_services.uploads) {
        showSnackBar(l.adminFileUploadError(u"no upload service"_qs), true);
        co_return;
    }
    setActionBusy(true);
    QList<UploadSource> sources;
    for (const QString &path : std::as_const(params.files))
        sources.append(UploadSource::fromPath(path));
    BatchUploadOptions options{.description = params.description, .tags = params.tags, .isPublic = params.isPublic};
    std::optional<QString> businessId = params.businessId;
    QString businessType = params.businessType;
    const Outcome<BatchUploadResult> outcome = co_await m_actions.guard(attempt(
        m_services.uploads->uploadFiles(std::move(businessId), std::move(businessType), sources, std::move(options))));
    // Unlocked as soon as the upload has ended, so the buttons are usable during the pause and the
    // reload that follow.
    setActionBusy(false);
    if (!outcome) {
        qCCritical(lcFilePage).noquote() << "[FileManagement] Upload error:" << outcome.describeForLog();
        showSnackBar(l.adminFileUploadError(outcome.describe(l10n::catalogue().pleaseTryAgainLater())), true);
        co_return;
    }
    const BatchUploadResult &result = *outcome;
    for (qsizetype at = 0; at < result.results.size(); ++at) {
        const FileUploadResult &one = result.results[at];
        // Results are matched to files by position. value returns an empty text if there are more
        // results than files, and section keeps the part after the last slash, so the log names
        // the file without its folder.
        qCInfo(lcFilePage).noquote() << "[FileManagement]" << params.files.value(at).section(u'/', -1)
                                     << (one.isSuccess ? u"uploaded"_qs : u"failed (%1)"_qs.arg(one.errorMessage));
    }
    // Only a batch without a single success counts as failed, and the list is then not reloaded.
    // With 2 of 3 files uploaded, the batch is reported as complete with 2 and 1, and the dialog
    // gets its success.
    if (result.successCount == 0) {
        showSnackBar(l.adminFileAllUploadsFailed(), true);
        co_return;
    }
    finish.uploaded();
    showSnackBar(l.adminFileBatchUploadComplete(result.successCount, result.failureCount));
    qCInfo(lcFilePage) << "[FileManagement] Waiting for database sync...";
    QCoro::Task<> pause = waitOnClock(kFileReloadDelayMs);
    co_await m_actions.guard(std::move(pause));
    QCoro::Task<> reload = loadData(false, false);
    co_await m_actions.guard(std::move(reload));
}

// Waits for the given time on the page's clock, or on the system clock when the services bring
// none, so the pause can be driven by another clock than the real one.
QCoro::Task<> FileManagementPage::waitOnClock(int ms)
{
    KitClock &clock = m_services.clock ? *m_services.clock : KitClock::system();
    QPointer<KitTimer> timer = clock.createTimer(this);
    Completer<bool> fired;
    connect(timer, &KitTimer::timeout, this, [fired]() mutable { fired.complete(true); });
    // The timer goes with the page: the wait ends then too, and the awaiting guard drops its caller.
    connect(timer, &QObject::destroyed, [fired]() mutable { fired.complete(false); });
    timer->start(ms);
    co_await fired.value();
    // The timer is already gone if the wait ended through its destruction; the QPointer is then
    // null and there is nothing to delete.
    if (timer)
        timer->deleteLater();
}

// ---- clean-up ----------------------------------------------------------------------------------------

void FileManagementPage::showSyncDialog()
{
    m_actions.launch(runSyncDialog(), u"FileManagementPage.syncDialog"_qs);
}

// Leads through the choice of mode, and for a real run through a second confirmation as well. A
// preview starts right after the choice.
QCoro::Task<> FileManagementPage::runSyncDialog()
{
    if (!co_await checkToken(m_actions))
        co_return;
    QCoro::Task<FileSyncMode> modeDialog = showFileSyncModeDialog(this);
    const FileSyncMode mode = co_await m_actions.guard(std::move(modeDialog));
    if (mode == FileSyncMode::none)
        co_return;
    if (mode == FileSyncMode::execute) {
        QCoro::Task<bool> confirmDialog = showFileSyncConfirmDialog(this);
        const bool confirmed = co_await m_actions.guard(std::move(confirmDialog));
        if (!confirmed)
            co_return;
    }
    QCoro::Task<> run = runSync(mode == FileSyncMode::preview);
    co_await m_actions.guard(std::move(run));
}

// Runs the clean-up or its preview and shows the outcome. The token is checked again, since the
// dialogs before it may have stayed open for a long time.
QCoro::Task<> FileManagementPage::runSync(bool dryRun)
{
    if (!co_await checkToken(m_actions))
        co_return;
    setActionBusy(true);
    qCInfo(lcFilePage) << "[FileManagement] Starting file cleanup...";
    qCInfo(lcFilePage) << "[FileManagement] Dry run mode:" << dryRun;
    // The progress dialog belongs to the real run; a preview only locks the buttons.
    if (!dryRun)
        m_progressDialog = showFileSyncProgressDialog(this);
    const Outcome<std::optional<api::ApiResponseFileSyncResponse>> reply =
        co_await m_actions.guard(attempt(m_services.files.syncFileRecords(dryRun)));
    // Removed before the reply is looked at, so it goes away on success and on each kind of
    // failure.
    if (m_progressDialog)
        m_progressDialog->deleteLater();
    const auto &l = l10n::catalogue();
    if (!reply) {
        qCCritical(lcFilePage).noquote() << "[FileManagement] Cleanup error:" << reply.describeForLog();
        showSnackBar(l.adminFileCleanupFailed(reply.describe(l10n::catalogue().pleaseTryAgainLater())), true);
    } else if (!*reply) {
        qCWarning(lcFilePage) << "[FileManagement] Cleanup response is null";
        showSnackBar(l.adminFileCleanupEmptyResponse(), true);
    } else if ((*reply)->success != true || !(*reply)->data) {
        const QString message = (*reply)->message.value_or(QString());
        qCWarning(lcFilePage).noquote() << "[FileManagement] Cleanup refused:" << message;
        showSnackBar(message.isEmpty() ? u"Failed to clean unused files"_qs : message, true);
    } else {
        const api::FileSyncResponse &result = *(*reply)->data;
        // A preview reports how many records were checked and the deletion count from the reply; a
        // real run reports the deletions, and shows the toast as an error once there is at least
        // one error. Counts missing from the reply are shown as 0.
        if (dryRun) {
            showSnackBar(
                l.adminFileCleanupPreviewComplete(result.totalChecked.value_or(0), result.deletedRecords.value_or(0)));
        } else if (result.errors.value_or(0) < 1) {
            showSnackBar(l.adminFileCleanupComplete(result.deletedRecords.value_or(0)));
        } else {
            showSnackBar(
                l.adminFileCleanupCompleteWithErrors(result.deletedRecords.value_or(0), result.errors.value_or(0)),
                true);
        }
        if (isVisible())
            showFileSyncResultDialog(this, result, dryRun);
        // The list is read again only after a real run.
        if (!dryRun) {
            QCoro::Task<> reload = loadData(false, false);
            co_await m_actions.guard(std::move(reload));
        }
    }
    setActionBusy(false);
}

// ---- registration ------------------------------------------------------------------------------------

void registerFilesTabs(FilesTabServices services, core::PageRegistry &pages, AdminTabRegistry &tabs)
{
    // The functions are copied into the factories, so they stay valid after services, a parameter
    // of this call, is gone. Each opened screen calls them anew.
    const auto files = services.files;
    tabs.registerTab(AdminNavType::files, [files](const AdminTabContext &, QWidget *parent) {
        return new FileManagementPage(files(), parent);
    });
    AdminRoutes::registerPage<core::FileManagementRoute>(
        pages, [files](core::AppRouter &, QWidget *parent) -> QWidget * {
            return new FileManagementPage(files(), parent, std::make_shared<AdminPageState>());
        });
    const auto versions = services.versions;
    tabs.registerTab(AdminNavType::appVersions, [versions](const AdminTabContext &, QWidget *parent) {
        return new AppVersionManagementPage(versions(), parent);
    });
}

} // namespace porlu::features::admin
