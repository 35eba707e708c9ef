/*
 * Builds a fixed-size square for a file record, as either a tappable picture or a plain type icon.
 * The constructor makes that choice once through isFileRecordImage(), and painting and mouse
 * handling follow the stored result. For an image it layers three things: the border that
 * paintEvent() draws, the picture one pixel inside it, and the veil on top. An address goes to the
 * image loader only after isFileWebAddress() accepts it; otherwise a grey icon takes the picture's
 * place.
 */
#include "features/admin/operations/file_thumbnail.h"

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

namespace {

// The veil with the zoom icon over an image thumbnail, drawn above the picture.
class FileThumbnailVeil : public QWidget
{
public:
    // Copies the parent's rectangle once and does not follow later resizes, so the parent must
    // already have its final size.
    explicit FileThumbnailVeil(QWidget *parent)
        : QWidget(parent)
    {
        // Lets clicks through to what lies beneath; otherwise the veil, which covers the whole
        // square, would be the widget they land on.
        setAttribute(Qt::WA_TransparentForMouseEvents);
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
        // Half the width, but at least 10 pixels, and centred: a 48-pixel square gets a 24-pixel
        // icon at offset 12.
        const int side = std::max(10, width() / 2);
        painter.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side),
                           kitIconPixmap(u"zoom_in"_qs, Qt::white, side, devicePixelRatioF()));
    }
};

} // namespace

FileThumbnail::FileThumbnail(const FileRecord &record, int size, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_image(isFileRecordImage(record))
    , m_color(fileTypeColorFor(record.contentType))
    , m_onTap(std::move(onTap))
{
    setObjectName(u"fileThumbnail"_qs);
    // Fixing the size comes before any child is made, since the veil takes its geometry from this
    // rectangle.
    setFixedSize(size, size);
    qCInfo(lcFileThumbnail).noquote() << "[FileManagement] Thumbnail of" << record.objectName
                                      << "type:" << record.contentType.value_or(u"none"_qs)
                                      << "url:" << fileAddressForLog(record.fileUrl).left(50) + u"..."_qs;
    auto *layout = new QVBoxLayout(this);
    // One pixel on each side stays free for the border, which is why the picture measures size -
    // 2.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setAlignment(Qt::AlignCenter);
    // A record that is no image ends here: picture() stays null, and there is no hand cursor and
    // no veil.
    if (!m_image) {
        layout->addWidget(new IconLabel(fileIconFor(record.contentType), size / 2, m_color, this), 0, Qt::AlignCenter);
        return;
    }
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(record.objectName);
    const std::optional<QString> address = imageUrlFor(record);
    const QColor grey(0xEE, 0xEE, 0xEE);
    // Makes the grey tile used both for an address that cannot be loaded and as the loader's
    // broken-image widget. The icon takes 0.4 of the square, at least 8 pixels: a size of 48 gives
    // 19.
    const auto greyIcon = [this, size, grey](const QString &icon) {
        auto *box = core::makeTextLabel(this);
        box->setAlignment(Qt::AlignCenter);
        box->setStyleSheet(u"background: %1; border-radius: 5px;"_qs.arg(cssColor(grey)));
        box->setPixmap(kitIconPixmap(icon, kFileGrey, std::max(8, int(size * 0.4)), devicePixelRatioF()));
        return box;
    };
    // For an image record the address is absent only when the record has neither an address nor an
    // object name.
    if (!address || address->isEmpty() || !isFileWebAddress(*address)) {
        m_picture = greyIcon(u"image"_qs);
    } else {
        auto *spinner = new ProgressSpinner(std::max(10, size / 3), 2, this);
        CachedNetworkImage::Options options;
        options.url = *address;
        // Width and height are logical pixels, while the decode width below is in device pixels: a
        // size of 48 on a screen of ratio 2 shows 46 and decodes 92.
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
    // Created last, because a later child is stacked above its siblings. It stays out of the
    // layout, and the parent owns and deletes it.
    new FileThumbnailVeil(this);
}

void FileThumbnail::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // The tap counts on release, and only inside the square, so dragging off before letting go
    // cancels it. An empty onTap is allowed.
    if (m_image && m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}

void FileThumbnail::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel pen on whole pixels, so the line stays sharp and
    // inside the widget: a size of 48 draws from 0.5 to 47.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!m_image) {
        painter.setPen(QPen(withOpacity(m_color, 0.3), 1));
        painter.setBrush(withOpacity(m_color, 0.1));
        painter.drawRoundedRect(box, 6, 6);
        return;
    }
    // The outline colour is looked up at each paint, whereas the type colour above was fixed at
    // construction. There is no fill, as the picture covers the inside.
    painter.setPen(QPen(kitScheme(this).outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, 6, 6);
}

} // namespace porlu::features::admin

#include "moc_file_thumbnail.cpp"
