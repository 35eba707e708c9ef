/*
 * One fractional number, m_position, drives the pages: place() turns it into geometry, and the
 * slide, a drag and a jump all work by changing it. goTo either slides or jumps, and both end in
 * settle(), which records the index and announces a change. The pages' pointer events, caught by
 * the event filter, and the carousel's own feed the same three pointer methods. The dots are not
 * connected to the carousel here; they show the index given to setCurrent.
 */
#include "core/ui_kit/carousel.h"

#include "core/ui_kit/kit_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace porlu::core {

Carousel::Carousel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    m_slide = new QVariantAnimation(this);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toReal();
        place();
    });
    // Only a slide that reaches its end emits finished; stop() does not, so a slide cut short by a
    // drag or another goTo never settles on its old target.
    connect(m_slide, &QVariantAnimation::finished, this, [this] { settle(m_slideTarget); });
}

void Carousel::setPages(QList<QWidget *> pages)
{
    // The slide and the press belong to the old pages; left running, the slide would carry the new
    // ones towards the old target.
    m_slide->stop();
    m_pressed = m_dragging = false;
    // The old pages are deleted at once, so the new list must not contain any of them.
    qDeleteAll(m_pages);
    m_pages = std::move(pages);
    for (QWidget *page : std::as_const(m_pages)) {
        page->setParent(this);
        watch(page);
    }
    // Index 2 stays with three new pages and falls back to 0 with two. An empty list keeps
    // nothing, so currentChanged(0) is emitted even if the index was already 0.
    const bool kept = m_index < count();
    m_index = kept ? m_index : 0;
    m_position = m_index;
    place();
    if (!kept)
        Q_EMIT currentChanged(m_index);
}

void Carousel::watch(QWidget *widget)
{
    // A press on a page may become a swipe: the pages' pointer events pass by here first.
    widget->installEventFilter(this);
    // Descendants of any depth are found here; later ones arrive through ChildAdded in
    // eventFilter.
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void Carousel::goTo(int index, bool animated)
{
    if (m_pages.isEmpty())
        return;
    // Relies on the empty check above: without pages the upper bound would be -1, below the lower
    // one.
    index = std::clamp(index, 0, count() - 1);
    m_slide->stop();
    if (!animated || m_pageMs <= 0 || !isVisible()) {
        m_position = index;
        place();
        settle(index);
        return;
    }
    // Set before the start, because step() and the finished handler read it while m_index still
    // names the page being left.
    m_slideTarget = index;
    m_slide->setDuration(m_pageMs);
    // Starting from the present position lets an interrupted slide or a released drag go on
    // without a jump. Both ends must be qreal, as QVariantAnimation interpolates between values of
    // one type.
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(static_cast<qreal>(index));
    m_slide->start();
}

void Carousel::step(int delta)
{
    if (count() <= 1)
        return;
    // During a slide the count goes from its target, so two quick steps from page 0 lead to page
    // 2, not to page 1 twice.
    const int from = m_slide->state() == QAbstractAnimation::Running ? m_slideTarget : m_index;
    // The second modulo handles negative results: with three pages, -1 from page 0 gives (-1 + 3)
    // % 3 = 2.
    const int target = ((from + delta) % count() + count()) % count();
    goTo(target, true);
}

bool Carousel::isMoving() const
{
    return m_slide->state() == QAbstractAnimation::Running || m_dragging;
}

void Carousel::setAutoPlayInterval(int ms)
{
    m_autoPlayMs = std::max(0, ms);
    if (m_autoPlayMs == 0) {
        delete m_autoPlay;
        m_autoPlay = nullptr;
        return;
    }
    if (!m_autoPlay) {
        m_autoPlay = new QTimer(this);
        connect(m_autoPlay, &QTimer::timeout, this, [this] {
            // A held pointer skips the turn; the timer keeps running and tries again after the
            // next interval.
            if (!m_pressed)
                step(1);
        });
    }
    m_autoPlay->start(m_autoPlayMs);
}

// Every finished move ends here, even one back to the same page, which emits nothing. The state is
// complete before the signal, so a listener reads the new index, and auto-play waits a full
// interval from this point.
void Carousel::settle(int index)
{
    const bool changed = index != m_index;
    m_index = index;
    m_position = index;
    place();
    if (m_autoPlay)
        m_autoPlay->start(m_autoPlayMs);
    if (changed)
        Q_EMIT currentChanged(m_index);
}

void Carousel::place()
{
    const int w = width();
    for (int i = 0; i < count(); ++i) {
        QWidget *page = m_pages[i];
        // At width 400 and position 1.25, page 1 stands at -100 and page 2 at 300, while page 0 at
        // -500 is hidden. At width 0 no page passes the test below.
        const qreal offset = (i - m_position) * w;
        // Only the pages in view exist on screen, so an idle carousel paints one page.
        const bool inView = std::abs(offset) < w;
        if (inView) {
            page->setGeometry(static_cast<int>(std::lround(offset)), 0, w, height());
            page->show();
        } else {
            page->hide();
        }
    }
}

void Carousel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Only notes where the press began and returns false, so the page still gets it. A running slide
// goes on until the press becomes a drag.
bool Carousel::pointerPressed(QPointF global)
{
    m_pressed = true;
    m_dragging = false;
    m_pressAt = global;
    m_pressPosition = m_position;
    return false;
}

bool Carousel::pointerMoved(QPointF global)
{
    if (!m_pressed || count() <= 1 || width() <= 0)
        return false;
    // Global coordinates, since the events come from different widgets and the pages move under
    // the pointer.
    const qreal dx = global.x() - m_pressAt.x();
    if (!m_dragging && std::abs(dx) < kDragThresholdPx)
        return false;
    if (!m_dragging) {
        m_dragging = true;
        m_slide->stop();
        // Taken again because a slide may have moved the pages since the press.
        m_pressPosition = m_position;
    }
    // A little give past either end, as a bouncing page view has.
    m_position = std::clamp(m_pressPosition - dx / width(), -0.25, count() - 0.75);
    place();
    return true;
}

bool Carousel::pointerReleased(QPointF global)
{
    const bool wasDragging = m_dragging;
    m_pressed = false;
    m_dragging = false;
    if (!wasDragging)
        return false;
    const qreal dx = global.x() - m_pressAt.x();
    int target = static_cast<int>(std::lround(m_position));
    // Past a fifth of the width the swipe turns one page from its start, otherwise the nearest
    // page wins. At width 400 from page 1, dx -100 gives ceil(1.01) = 2 and dx 100 gives
    // floor(0.99) = 0; without the 0.01 both would stay at 1. goTo clamps a target beyond the
    // ends.
    if (std::abs(dx) > width() * 0.2)
        target = dx < 0 ? static_cast<int>(std::ceil(m_pressPosition + 0.01))
                        : static_cast<int>(std::floor(m_pressPosition - 0.01));
    goTo(target, true);
    // The press that became a swipe is no tap of the page below it.
    return true;
}

// Returning true keeps the event from the page, which happens only for moves and the release of a
// real swipe.
bool Carousel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            pointerPressed(static_cast<QMouseEvent *>(event)->globalPosition());
        break;
    case QEvent::MouseMove:
        if (m_pressed)
            return pointerMoved(static_cast<QMouseEvent *>(event)->globalPosition());
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressed && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            return pointerReleased(static_cast<QMouseEvent *>(event)->globalPosition());
        break;
    case QEvent::ChildAdded:
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            watch(child);
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void Carousel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pointerPressed(event->globalPosition());
    // Accepting makes the carousel the receiver of the moves and the release that follow.
    event->accept();
}

void Carousel::mouseMoveEvent(QMouseEvent *event)
{
    pointerMoved(event->globalPosition());
}

void Carousel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pointerReleased(event->globalPosition());
}

// ---- dots ----

CarouselDots::CarouselDots(int count, int current, QString dotKeyPrefix, QWidget *parent)
    : QWidget(parent)
    , m_current(current)
    , m_previous(current)
{
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_currentColor = kitScheme(this).primary;
    m_otherColor = withOpacity(kitScheme(this).onSurfaceVariant, 0.35);
    for (int i = 0; i < count; ++i) {
        auto *dot = new QWidget(this);
        dot->setObjectName(dotKeyPrefix + QString::number(i));
        dot->setAttribute(Qt::WA_StyledBackground);
        m_dots.append(dot);
    }
    m_change = new QVariantAnimation(this);
    m_change->setDuration(kAnimationMs);
    m_change->setStartValue(0.0);
    m_change->setEndValue(1.0);
    connect(m_change, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        place();
    });
    place();
}

void CarouselDots::setColors(QColor current, QColor other)
{
    m_currentColor = current;
    m_otherColor = other;
    place();
}

void CarouselDots::setCurrent(int current)
{
    if (current == m_current)
        return;
    // The old dot shrinks while the new one grows; start() has no effect on a running animation,
    // hence the stop first.
    m_previous = m_current;
    m_current = current;
    m_progress = 0;
    m_change->stop();
    m_change->start();
}

void CarouselDots::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// Runs on each animation step. Halfway, both changing dots are 12 wide, so their sum stays about
// 24 and the row hardly shifts; three dots at rest take 18 + 6 + 6 + 2 * 6 = 42. The colour
// follows the index at once, without a blend.
void CarouselDots::place()
{
    QList<int> widths;
    int total = 0;
    for (int i = 0; i < m_dots.size(); ++i) {
        qreal w = kDotWidth;
        if (i == m_current)
            w = kDotWidth + (kCurrentDotWidth - kDotWidth) * m_progress;
        else if (i == m_previous)
            w = kCurrentDotWidth - (kCurrentDotWidth - kDotWidth) * m_progress;
        widths.append(static_cast<int>(std::lround(w)));
        total += widths.last() + (i > 0 ? kGap : 0);
    }
    int x = (width() - total) / 2;
    const int y = (height() - kDotHeight) / 2;
    for (int i = 0; i < m_dots.size(); ++i) {
        QWidget *dot = m_dots[i];
        dot->setGeometry(x, y, widths[i], kDotHeight);
        const QColor colour = i == m_current ? m_currentColor : m_otherColor;
        const QString sheet = QStringLiteral("background: %1; border-radius: 3px;").arg(cssColor(colour));
        // Setting a style sheet restyles the widget, so an unchanged one is skipped.
        if (dot->styleSheet() != sheet)
            dot->setStyleSheet(sheet);
        x += widths[i] + kGap;
    }
}

} // namespace porlu::core
