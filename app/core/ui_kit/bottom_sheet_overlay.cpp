/*
 * Shows a panel over a window as a modal-style bottom sheet and hands its outcome to a waiting
 * coroutine. open() lays the overlay across the context's window and waits on a copy of its
 * completer. finish(), dismiss(), an outside press and Escape end in close(), which completes that
 * wait once through the event loop; the destructor does so if the window goes first. Geometry
 * comes from panelTarget(), shifted down by relayout() according to the slide progress that the
 * animation drives.
 */
#include "core/ui_kit/bottom_sheet_overlay.h"

#include "core/ui_kit/kit_theme.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace porlu::core {

namespace {

// The awaiting coroutine resumes from the event loop: not inside the click or the destructor that closed
// the overlay, while the widgets around it are still being torn down.
void completeLater(Completer<std::optional<QVariant>> completer, std::optional<QVariant> result)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [completer, result]() mutable { completer.complete(std::move(result)); },
        Qt::QueuedConnection);
}

} // namespace

BottomSheetOverlay::BottomSheetOverlay(QWidget *window, QWidget *panel, qreal maxHeightFraction, BottomSheetStyle style)
    : QWidget(window)
    , m_panel(panel)
    , m_fraction(std::clamp(maxHeightFraction, 0.0, 1.0))
    , m_style(style)
{
    setObjectName(u"bottomSheetOverlay"_qs);
    // Without a focus policy the overlay would get no key presses, and Escape could not close it.
    setFocusPolicy(Qt::StrongFocus);
    if (m_panel) {
        m_panel->setParent(this);
        m_panel->show();
        if (m_style.anyClickCloses)
            watchPanel(m_panel);
    }
    // A child widget gets no event when its parent is resized, so the overlay watches the window
    // to keep covering it.
    window->installEventFilter(this);
    if (m_panel && m_style.slideInMs > 0) {
        m_slide = 0;
        auto *fade = new QGraphicsOpacityEffect(m_panel);
        fade->setOpacity(0);
        m_panel->setGraphicsEffect(fade);
        m_slideIn = new QVariantAnimation(this);
        m_slideIn->setDuration(m_style.slideInMs);
        m_slideIn->setStartValue(0.0);
        m_slideIn->setEndValue(1.0);
        m_slideIn->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_slideIn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_slide = value.toReal();
            if (m_panel) {
                // The effect is looked up on each tick rather than captured, since the panel owns
                // it and deletes it when it is replaced or removed.
                if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_panel->graphicsEffect()))
                    effect->setOpacity(m_slide);
            }
            relayout();
        });
        // Removing the effect deletes it and lets the panel paint directly again once it is
        // opaque.
        connect(m_slideIn, &QVariantAnimation::finished, this, [this] {
            if (m_panel)
                m_panel->setGraphicsEffect(nullptr);
        });
        m_slideIn->start();
    }
    relayout();
}

// A release accepted by a button never reaches its parents, so every descendant needs the filter.
// Installing it again on a watched widget does not make it run twice.
void BottomSheetOverlay::watchPanel(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

BottomSheetOverlay::~BottomSheetOverlay()
{
    if (!m_closing) {
        m_closing = true;
        completeLater(m_result, std::nullopt);
    }
}

QCoro::Task<std::optional<QVariant>> BottomSheetOverlay::open(QWidget *context, QWidget *panel, qreal maxHeightFraction,
                                                              BottomSheetStyle style)
{
    // The panel is taken over even on failure: without a context it is deleted here, so callers
    // must not use it afterwards.
    if (!context || !panel) {
        delete panel;
        co_return std::nullopt;
    }
    auto *overlay = new BottomSheetOverlay(context->window(), panel, maxHeightFraction, style);
    // The sheet belongs to the view that opened it and goes with it.
    connect(context, &QObject::destroyed, overlay, &BottomSheetOverlay::dismiss);
    overlay->QWidget::show();
    overlay->raise();
    overlay->setFocus();
    // The completer outlives the overlay, so this wait ends even when the window is destroyed meanwhile.
    const Completer<std::optional<QVariant>> result = overlay->m_result;
    co_return co_await result.value();
}

BottomSheetOverlay *BottomSheetOverlay::of(const QWidget *widget)
{
    for (const QWidget *at = widget; at; at = at->parentWidget()) {
        if (auto *overlay = qobject_cast<BottomSheetOverlay *>(const_cast<QWidget *>(at)))
            return overlay;
    }
    return nullptr;
}

// An invalid QVariant passed here still arrives as a present value, unlike the nullopt of a
// dismissal.
void BottomSheetOverlay::finish(QVariant result)
{
    close(std::move(result));
}

void BottomSheetOverlay::dismiss()
{
    close(std::nullopt);
}

void BottomSheetOverlay::close(std::optional<QVariant> result)
{
    // The first close wins. Later calls, such as a queued dismiss after finish(), change nothing,
    // and the destructor sees the flag and does not complete again.
    if (m_closing)
        return;
    m_closing = true;
    completeLater(m_result, std::move(result));
    hide();
    deleteLater();
}

// In window coordinates, centred and resting on the bottom edge. With a 1000x800 window, a maximum
// width of 640, a fraction of 0.5 and a wanted height of 600, the result is 640x400 at (180, 400).
// A maximum width of 0 or less means full width.
QRect BottomSheetOverlay::panelTarget() const
{
    QWidget *window = parentWidget();
    if (!window || !m_panel)
        return QRect();
    const int width = m_style.maxPanelWidth > 0 ? std::min(window->width(), m_style.maxPanelWidth) : window->width();
    const int wanted = m_panel->hasHeightForWidth() ? m_panel->heightForWidth(width) : m_panel->sizeHint().height();
    // A widget without a layout can hint a height of -1, which becomes 0 here.
    const int height = std::min(std::max(wanted, 0), int(window->height() * m_fraction));
    return QRect((window->width() - width) / 2, window->height() - height, width, height);
}

void BottomSheetOverlay::relayout()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    setGeometry(window->rect());
    if (!m_panel)
        return;
    const QRect target = panelTarget();
    // At progress 0 the panel sits just below the window, at 1 on its target. For a height of 400
    // and progress 0.25 it is 300 lower.
    m_panel->setGeometry(target.translated(0, static_cast<int>(std::lround((1 - m_slide) * target.height()))));
}

void BottomSheetOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(kitScheme(this).scrim, m_style.scrimOpacity));
}

void BottomSheetOverlay::mousePressEvent(QMouseEvent *event)
{
    // Presses that the panel's children ignore bubble up to here, so the position decides whether
    // the press was outside.
    if (!m_panel || !m_panel->geometry().contains(event->position().toPoint())) {
        event->accept();
        dismiss();
        return;
    }
    QWidget::mousePressEvent(event);
}

void BottomSheetOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool BottomSheetOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        relayout();
    // The window is filtered too, for its resizes, but clicks on it and children added to it must
    // not count as the panel's.
    if (m_style.anyClickCloses && watched != parentWidget()) {
        if (event->type() == QEvent::ChildAdded) {
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                watchPanel(child);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The panel's own control handles the click first; then the sheet goes.
            QMetaObject::invokeMethod(this, &BottomSheetOverlay::dismiss, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace porlu::core
