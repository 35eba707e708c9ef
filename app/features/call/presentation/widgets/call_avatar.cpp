/*
 * Shows a round avatar in a fixed square, either as a network image child or as a letter painted
 * on a disc. The constructor picks the image when there is an address, and a load error switches
 * to the painted letter for good.
 */
#include "features/call/presentation/widgets/call_avatar.h"

#include "core/ui_kit/product_cached_image.h"

#include <QPainter>

namespace porlu::features::call {

CallAvatar::CallAvatar(const std::optional<QString> &avatar, const QString &name, Look look, QWidget *parent)
    : QWidget(parent)
    , m_avatar(avatar && !avatar->trimmed().isEmpty() ? avatar : std::nullopt)
    , m_letter(initialOf(name))
    , m_look(look)
{
    const int side = m_look.radius * 2;
    setFixedSize(side, side);
    if (m_avatar) {
        core::CachedNetworkImage::Options options;
        options.url = m_avatar;
        options.width = side;
        options.height = side;
        options.circular = true;
        options.objectStorageHeaders = false;
        // May run while the image is still being constructed, when m_image is not assigned yet.
        // The null check covers that case, and the flag lets the constructor hide the image
        // afterwards.
        options.onError = [this] {
            m_imageFailed = true;
            if (m_image)
                m_image->hide();
            update();
        };
        m_image = new core::CachedNetworkImage(options, nullptr, nullptr, this);
        m_image->setObjectName(u"callAvatarImage"_qs);
        m_image->setGeometry(0, 0, side, side);
        if (m_imageFailed)
            m_image->hide();
    }
}

QString CallAvatar::initialOf(const QString &name)
{
    // " anna" gives "A", and a name of spaces only gives "U".
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? u"U"_qs : trimmed.left(1).toUpper();
}

bool CallAvatar::showsImage() const
{
    return m_image && !m_imageFailed;
}

void CallAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset on each side keeps the smoothed edge inside the widget.
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!showsImage()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_look.disc);
        painter.drawEllipse(circle);
        QFont font = painter.font();
        font.setPixelSize(m_look.letterSize);
        font.setBold(m_look.boldLetter);
        painter.setFont(font);
        painter.setPen(m_look.letter);
        painter.drawText(rect(), Qt::AlignCenter, m_letter);
    }
}

} // namespace porlu::features::call

#include "moc_call_avatar.cpp"
