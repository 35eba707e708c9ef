#include "core/ui_kit/bottom_sheet_overlay.h"

#include "core/ui_kit/kit_theme.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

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

BottomSheetOverlay::BottomSheetOverlay(QWidget *window, QWidget *panel, qreal maxHeightFraction)
    : QWidget(window)
    , m_panel(panel)
    , m_fraction(std::clamp(maxHeightFraction, 0.0, 1.0))
{
    setObjectName(u"bottomSheetOverlay"_qs);
    setFocusPolicy(Qt::StrongFocus);
    if (m_panel) {
        m_panel->setParent(this);
        m_panel->show();
    }
    window->installEventFilter(this);
    relayout();
}

BottomSheetOverlay::~BottomSheetOverlay()
{
    if (!m_closing) {
        m_closing = true;
        completeLater(m_result, std::nullopt);
    }
}

QCoro::Task<std::optional<QVariant>> BottomSheetOverlay::open(QWidget *context, QWidget *panel, qreal maxHeightFraction)
{
    if (!context || !panel) {
        delete panel;
        co_return std::nullopt;
    }
    auto *overlay = new BottomSheetOverlay(context->window(), panel, maxHeightFraction);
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
    if (m_closing)
        return;
    m_closing = true;
    completeLater(m_result, std::move(result));
    hide();
    deleteLater();
}

void BottomSheetOverlay::relayout()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    setGeometry(window->rect());
    if (!m_panel)
        return;
    const int width = std::min(window->width(), kMaxPanelWidth);
    const int wanted = m_panel->hasHeightForWidth() ? m_panel->heightForWidth(width) : m_panel->sizeHint().height();
    const int height = std::min(std::max(wanted, 0), int(window->height() * m_fraction));
    m_panel->setGeometry((window->width() - width) / 2, window->height() - height, width, height);
}

void BottomSheetOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), withOpacity(kitScheme(this).scrim, kScrimOpacity));
}

void BottomSheetOverlay::mousePressEvent(QMouseEvent *event)
{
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
    return QWidget::eventFilter(watched, event);
}

} // namespace porlu::core
