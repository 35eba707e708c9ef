/*
 * Shows one chat picture in a fixed, rounded box and reports taps and long presses through
 * callbacks. The constructor takes an already decoded picture from the image cache or starts a
 * load that ends in the loaded or failed state, and painting follows that state. Mouse events
 * drive a single-shot timer and a pressed flag, which together decide whether a gesture is a tap,
 * a long press or a drag. Two animations feed the opacity and scale that the paint code reads.
 */
#include "features/chat/presentation/widgets/chat/chat_image_widget.h"

#include "core/async/attempt.h"
#include "core/services/image_cache/network_image_cache.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace porlu::features::chat {

namespace {
constexpr int kChatImageRadius = 8;
} // namespace

ChatImageWidget::ChatImageWidget(QString imageUrl, std::function<void()> onTap, std::function<void()> onLongPress,
                                 qreal maxWidth, qreal maxHeight, QString caption, QWidget *parent)
    : QWidget(parent)
    , m_url(std::move(imageUrl))
    , m_onTap(std::move(onTap))
    , m_onLongPress(std::move(onLongPress))
{
    setObjectName(u"chatImageWidget"_qs);
    // Caps each side at the widget's own box and keeps it at least 1, so a limit of zero or less
    // still gives a valid size.
    const int width = qMax(1, qMin(kBoxWidth, static_cast<int>(maxWidth)));
    const int height = qMax(1, qMin(kBoxHeight, static_cast<int>(maxHeight)));
    m_box = QSize(width, height);
    setFixedSize(m_box);
    setCursor(Qt::PointingHandCursor);
    const auto &l = l10n::catalogue();
    setAccessibleName(caption.isEmpty() ? l.chatViewImage() : l.chatViewImageWithCaption(caption));
    // The parent's ratio is preferred, since this widget has not been shown on a screen yet.
    const qreal ratio = parent ? parent->devicePixelRatioF() : devicePixelRatioF();
    // Decodes in device pixels, rounded up so the picture is not short of detail: a width of 150
    // at ratio 1.25 is 187.5 and becomes 188.
    m_decodeWidth = qCeil(width * ratio);

    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // Set before the callback so that the release which follows does not count as a tap as
        // well.
        m_longPressed = true;
        setPressed(false);
        if (m_onLongPress)
            m_onLongPress();
    });
    // Runs from the first show, not from the arrival of the picture: one that takes longer than
    // 300 ms to load appears at full opacity.
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(300);
    m_fade->setEasingCurve(QEasingCurve::InOutCubic);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        update();
    });
    m_press = new QVariantAnimation(this);
    m_press->setDuration(150);
    m_press->setEasingCurve(QEasingCurve::InOutCubic);
    m_press->setStartValue(1.0);
    m_press->setEndValue(0.95);
    connect(m_press, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toReal();
        update();
    });

    // A picture already decoded shows at once (a row built again while scrolling).
    if (std::optional<QImage> cached = core::NetworkImageCache::instance().peek(m_url, m_decodeWidth)) {
        m_image = *cached;
        m_state = State::loaded;
    } else {
        // Made before the load starts, because load() begins running as soon as it is called and
        // removes the spinner when it is done.
        m_spinner = new core::ProgressSpinner(20, 2, this);
        m_spinner->setColor(core::kitScheme(this).onSurfaceVariant);
        m_spinner->move((width - 20) / 2, (height - 20) / 2);
        m_load.launch(load(), u"ChatImageWidget.load"_qs);
    }
}

QCoro::Task<> ChatImageWidget::load()
{
    auto image = co_await m_load.guard(
        core::attempt(core::NetworkImageCache::instance().load(m_url, {}, m_decodeWidth, 0, nullptr)));
    if (m_spinner) {
        m_spinner->hide();
        m_spinner->deleteLater();
        m_spinner = nullptr;
    }
    // An empty result and a null image both count as failure. The widget starts its load just
    // once, so the failed state stays.
    if (image && !image->isNull()) {
        m_image = *image;
        m_state = State::loaded;
    } else {
        m_state = State::failed;
    }
    update();
}

void ChatImageWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again each time the widget is hidden and shown; the flag keeps the fade to
    // the first.
    if (!m_faded) {
        m_faded = true;
        m_fade->start();
    }
}

void ChatImageWidget::setPressed(bool pressed)
{
    // Repeated calls must not restart the animation: after a long press the release asks for false
    // a second time.
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    // Starting from the stopped state plays the full range in the chosen direction: 1.0 to 0.95
    // when pressed, 0.95 to 1.0 when let go.
    m_press->stop();
    m_press->setDirection(pressed ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_press->start();
}

void ChatImageWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressAt = event->position().toPoint();
    m_longPressed = false;
    setPressed(true);
    m_longPress.start();
    event->accept();
}

void ChatImageWidget::mouseMoveEvent(QMouseEvent *event)
{
    // A press that turns into a drag is no tap.
    if (m_pressed && (event->position().toPoint() - m_pressAt).manhattanLength() > 8) {
        // Distance is the sum of both axes: a move of 5 and 3 gives 8 and is still a press, 5 and
        // 4 gives 9 and is a drag. Stopping the timer keeps a drag from turning into a long press.
        m_longPress.stop();
        setPressed(false);
        m_longPressed = true;
    }
    QWidget::mouseMoveEvent(event);
}

void ChatImageWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_longPress.stop();
    // Worked out before setPressed(false), which clears the flag it reads. Letting go outside the
    // widget is no tap.
    const bool tap = m_pressed && !m_longPressed && rect().contains(event->position().toPoint());
    setPressed(false);
    event->accept();
    // Called last, after the press state is settled, so the callback may do as it likes with the
    // view.
    if (tap && m_onTap)
        m_onTap();
}

void ChatImageWidget::paintEvent(QPaintEvent *)
{
    const auto &scheme = core::kitScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF full = rect();
    // Shrinks around the centre: at 0.95 a 200 by 100 box becomes 190 by 95, inset by 5 and 2.5.
    QRectF box(QPointF(0, 0), full.size() * m_scale);
    box.moveCenter(full.center());
    QPainterPath clip;
    clip.addRoundedRect(box, kChatImageRadius, kChatImageRadius);
    painter.setClipPath(clip);
    // Painted in every state, so it is what stands behind the spinner while the picture loads.
    painter.fillRect(box, scheme.surfaceContainerHighest);
    if (m_state == State::failed) {
        const QPixmap icon = core::kitIconPixmap(u"broken_image"_qs, scheme.onSurfaceVariant, 48, devicePixelRatioF());
        painter.drawPixmap(QRectF(box.center() - QPointF(24, 24), QSizeF(48, 48)), icon, icon.rect());
        return;
    }
    // The null check also keeps the divisions below away from a source size of zero.
    if (m_state != State::loaded || m_image.isNull())
        return;
    // Cover: scale to fill the box, crop what stands out.
    const QSizeF source = m_image.size();
    // The larger factor fills both sides. A 400 by 400 picture in a 200 by 100 box gives 0.5 and
    // 0.25, so 0.5 is used; the crop is 400 by 200 and starts 100 down from the top.
    const qreal factor = qMax(box.width() / source.width(), box.height() / source.height());
    const QSizeF crop(box.width() / factor, box.height() / factor);
    const QRectF from(QPointF((source.width() - crop.width()) / 2, (source.height() - crop.height()) / 2), crop);
    // Set after the background is drawn, so just the picture fades in.
    painter.setOpacity(m_opacity);
    painter.drawImage(box, m_image, from);
}

} // namespace porlu::features::chat

#include "moc_chat_image_widget.cpp"
