#include "features/chat/presentation/widgets/chat/chat_avatar.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/product_cached_image.h"

#include <QPainter>
#include <QVBoxLayout>

namespace porlu::features::chat {

ChatAvatar::ChatAvatar(Kind kind, const QString &nameOrUrl, int radius, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_text(nameOrUrl)
    , m_radius(radius)
{
    setObjectName(u"chatAvatar"_qs);
    setFixedSize(radius * 2, radius * 2);
    if (kind == Kind::picture) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new core::AvatarImageWidget(nameOrUrl, radius * 2, this));
    }
}

ChatAvatar *ChatAvatar::initialOf(const QString &name, const QString &fallback, int radius, QWidget *parent)
{
    return new ChatAvatar(Kind::initial, name.isEmpty() ? fallback : name.left(1).toUpper(), radius, parent);
}

void ChatAvatar::paintEvent(QPaintEvent *)
{
    if (m_kind == Kind::picture)
        return;
    const auto &scheme = core::kitScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_kind == Kind::robot ? scheme.secondary : scheme.primary);
    painter.drawEllipse(rect());
    if (m_kind == Kind::robot) {
        const int size = m_radius * 10 / 9;
        const QPixmap icon = core::kitIconPixmap(u"smart_toy"_qs, scheme.onSecondary, size, devicePixelRatioF());
        painter.drawPixmap(QRect((width() - size) / 2, (height() - size) / 2, size, size), icon);
    } else if (m_kind == Kind::initial) {
        QFont bold = font();
        bold.setBold(true);
        bold.setPixelSize(m_radius >= 18 ? 16 : 12);
        painter.setFont(bold);
        painter.setPen(scheme.onPrimary);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }
}

} // namespace porlu::features::chat

#include "moc_chat_avatar.cpp"
