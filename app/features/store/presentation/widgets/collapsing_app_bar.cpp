/*
 * Shrinks a header bar as its page scrolls and keeps a second header directly under it. The scroll
 * area answers scroll, resize, style and layout events with one pass, relayout, which reads the
 * scroll bar and then sets the bar's height, the pinned header's position and the body's least
 * height. The bar is told its height through setCurrentHeight and moves its background to match.
 */
#include "features/store/presentation/widgets/collapsing_app_bar.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::store {

CollapsingAppBar::CollapsingAppBar(QWidget *background, QWidget *leading, QList<QWidget *> actions, QWidget *parent)
    : QWidget(parent)
    , m_background(background)
    , m_toolbar(new QWidget(this))
{
    setObjectName(u"collapsingAppBar"_qs);
    if (m_background)
        m_background->setParent(this);
    m_toolbar->setObjectName(u"collapsingAppBarToolbar"_qs);
    auto *row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    if (leading)
        row->addWidget(leading);
    row->addStretch(1);
    for (QWidget *action : std::as_const(actions))
        row->addWidget(action);
    // The background became a child after the toolbar, so without this it would lie over the
    // buttons.
    m_toolbar->raise();
    setFixedHeight(kExpandedHeight);
}

void CollapsingAppBar::setCurrentHeight(int height)
{
    const int bounded = std::clamp(height, kCollapsedHeight, kExpandedHeight);
    if (bounded == m_height)
        return;
    // Stored ahead of setFixedHeight, whose resize event runs place and reads m_height. The direct
    // call to place covers a hidden bar, for which Qt holds the resize event back.
    m_height = bounded;
    setFixedHeight(bounded);
    place();
}

void CollapsingAppBar::resizeEvent(QResizeEvent *)
{
    place();
}

void CollapsingAppBar::place()
{
    // At the collapsed height the offset is -(250 - 56) / 2 = -97, so the bar shows the middle
    // band of the background, rows 97 to 152. At 250 the offset is 0.
    if (m_background)
        m_background->setGeometry(0, -(kExpandedHeight - m_height) / 2, width(), kExpandedHeight);
    m_toolbar->setGeometry(0, 0, width(), kCollapsedHeight);
    m_toolbar->raise();
}

void CollapsingAppBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), core::kitScheme(this).surface);
}

QToolButton *makeAppBarIconButton(const QString &icon, const QString &label, const QString &objectName,
                                  QWidget *context)
{
    const core::AppColorScheme &scheme = core::kitScheme(context);
    auto *button = new QToolButton(context);
    button->setObjectName(objectName);
    button->setIcon(core::kitIcon(icon, scheme.onSurface, 16));
    button->setIconSize(QSize(16, 16));
    button->setProperty("iconName", icon);
    button->setToolTip(core::plainToolTip(label));
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QToolButton { padding: 8px; border: none; border-radius: 8px; background: %1; }"_qs.arg(
        core::cssColor(scheme.surfaceContainerHighest)));
    return button;
}

CollapsingHeaderScrollArea::CollapsingHeaderScrollArea(CollapsingAppBar *appBar, QWidget *parent)
    : QScrollArea(parent)
    , m_appBar(appBar)
    , m_content(new QWidget)
    , m_column(new QVBoxLayout)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->setObjectName(u"collapsingHeaderContent"_qs);
    auto *outer = new QVBoxLayout(m_content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addSpacing(CollapsingAppBar::kExpandedHeight);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    outer->addLayout(m_column);
    outer->addStretch(1);
    setWidget(m_content);
    m_appBar->setParent(this);
    m_appBar->raise();
    relayout();
}

void CollapsingHeaderScrollArea::setPinnedHeader(QWidget *header)
{
    // relayout tests only m_header and then uses m_headerPlace as well, so both must be set before
    // it runs.
    m_header = header;
    m_headerPlace = new QWidget(m_content);
    m_headerPlace->setObjectName(u"collapsingHeaderPinnedPlace"_qs);
    m_column->addWidget(m_headerPlace);
    // The column may move the place without the area hearing of it.
    m_headerPlace->installEventFilter(this);
    // A child of the viewport, so it does not move with the content and wheel events still scroll the area.
    m_header->setParent(viewport());
    // setParent hides a widget, so in an area already on screen the header would stay hidden
    // without this.
    m_header->show();
    relayout();
}

void CollapsingHeaderScrollArea::setBody(QWidget *body)
{
    // Kept only to set its minimum height; the caller puts the body into the column.
    m_body = body;
    relayout();
}

bool CollapsingHeaderScrollArea::event(QEvent *event)
{
    // The header's height follows its style sheet, which applies only when it is polished.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange
        || event->type() == QEvent::Polish)
        relayout();
    return QScrollArea::event(event);
}

bool CollapsingHeaderScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    const bool handled = QScrollArea::eventFilter(watched, event);
    if (watched == m_headerPlace && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        relayout();
    return handled;
}

void CollapsingHeaderScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

void CollapsingHeaderScrollArea::scrollContentsBy(int dx, int dy)
{
    // The base moves the content first, because relayout needs the new position of the header's
    // place.
    QScrollArea::scrollContentsBy(dx, dy);
    relayout();
}

void CollapsingHeaderScrollArea::relayout()
{
    // The steps below resize and move widgets, which can lead Qt back here through its events; the
    // nested call returns at once.
    if (m_relayingOut)
        return;
    const QScopedValueRollback guard(m_relayingOut, true);
    const QRect port = viewport()->geometry();
    // Scrolled by 100 the bar is 150 high; scrolled by 300 this is -50, and setCurrentHeight
    // bounds it to 56.
    const int shown = CollapsingAppBar::kExpandedHeight - verticalScrollBar()->value();
    m_appBar->setCurrentHeight(shown);
    m_appBar->setGeometry(port.x(), port.y(), port.width(), m_appBar->currentHeight());
    m_appBar->raise();

    int headerHeight = 0;
    if (m_header) {
        m_header->ensurePolished();
        headerHeight = m_header->sizeHint().height();
        if (m_headerPlace->height() != headerHeight || m_headerPlace->minimumHeight() != headerHeight)
            m_headerPlace->setFixedHeight(headerHeight);
        const int inPlace = m_headerPlace->mapTo(viewport(), QPoint(0, 0)).y();
        // With the header first in the column, a scroll of 100 puts its place at 150, just under
        // the bar. At 300 the place is at -50, so the bar's 56 wins and the header stays pinned.
        m_header->setGeometry(0, std::max(inPlace, m_appBar->currentHeight()), viewport()->width(), headerHeight);
        m_header->raise();
    }
    // A viewport 700 high with a header of 48 leaves 700 - 56 - 48 = 596. Content of 250 + 48 +
    // 596 = 894 can then scroll by 194, just enough to shrink the bar from 250 to 56.
    const int room = std::max(0, port.height() - CollapsingAppBar::kCollapsedHeight - headerHeight);
    if (m_body && m_body->minimumHeight() != room)
        m_body->setMinimumHeight(room);
    // m_bodyRoom starts at -1, so the constructor's pass already emits, before a listener can
    // connect; a listener reads bodyRoom() for the first value.
    if (room != m_bodyRoom) {
        m_bodyRoom = room;
        Q_EMIT bodyRoomChanged(room);
    }
}

} // namespace porlu::features::store

#include "moc_collapsing_app_bar.cpp"
