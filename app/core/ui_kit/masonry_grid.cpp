/*
 * Places cards in equal columns, either all at once or row by row on demand. StaggeredGridLayout
 * does the arithmetic without touching a widget. StaggeredProductGrid asks its children for their
 * heights, feeds them to that arithmetic and applies the rectangles on each resize.
 * VirtualMasonryGrid borrows only the item width from it and hands a LazyListView a row builder
 * and a row count, leaving heights to the row layouts. Its m_itemWidth doubles as state: the width
 * the present row builder was made for, or -1 when the next rebuild() must not be skipped.
 */
#include "core/ui_kit/masonry_grid.h"

#include "core/ui_kit/lazy_list_view.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::core {

qreal StaggeredGridLayout::itemWidthFor(int crossAxisCount, qreal parentWidth, qreal windowWidth, QMarginsF padding,
                                        qreal spacing)
{
    const int columns = clampColumns(crossAxisCount);
    const qreal width = (parentWidth > 0 && std::isfinite(parentWidth)) ? parentWidth : windowWidth;
    // Two columns in a width of 360 with 16 of padding at each side and a spacing of 12: 328 is
    // usable, less one gap of 12 leaves 316, so each item is 158 wide.
    const qreal usable = qMax<qreal>(0, width - padding.left() - padding.right());
    // Narrower than the gaps: items of no width rather than negative ones.
    return qMax<qreal>(0, (usable - (columns - 1) * spacing) / columns);
}

StaggeredGridLayout StaggeredGridLayout::compute(int crossAxisCount, qreal parentWidth, qreal windowWidth,
                                                 QMarginsF padding, const QList<qreal> &itemHeights,
                                                 qreal mainAxisSpacing, qreal crossAxisSpacing)
{
    StaggeredGridLayout layout;
    layout.columns = clampColumns(crossAxisCount);
    layout.itemWidth = itemWidthFor(crossAxisCount, parentWidth, windowWidth, padding, crossAxisSpacing);
    layout.rects.reserve(itemHeights.size());
    qreal y = padding.top();
    qreal rowHeight = 0;
    for (int i = 0; i < itemHeights.size(); ++i) {
        const int column = i % layout.columns;
        // A row's height is known only once its last item is seen, so y moves on when the next row
        // starts. With two columns, a top padding of 10, gaps of 12 and heights 100, 140 and 90,
        // the third item lands at 10 + 140 + 12 = 162.
        if (column == 0 && i > 0) {
            y += rowHeight + mainAxisSpacing;
            rowHeight = 0;
        }
        const qreal x = padding.left() + column * (layout.itemWidth + crossAxisSpacing);
        layout.rects.append(QRectF(x, y, layout.itemWidth, itemHeights[i]));
        rowHeight = qMax(rowHeight, itemHeights[i]);
    }
    // The last row is never closed by the loop, so its height is added here, without a gap after
    // it.
    layout.height = (itemHeights.isEmpty() ? padding.top() : y + rowHeight) + padding.bottom();
    return layout;
}

StaggeredProductGrid::StaggeredProductGrid(QList<QWidget *> children, int crossAxisCount, qreal mainAxisSpacing,
                                           qreal crossAxisSpacing, QMarginsF padding, bool scrollable, QWidget *parent)
    : QWidget(parent)
    , m_children(std::move(children))
    , m_crossAxisCount(crossAxisCount)
    , m_mainSpacing(mainAxisSpacing)
    , m_crossSpacing(crossAxisSpacing)
    , m_padding(padding)
    , m_scrollable(scrollable)
{
    setObjectName(u"masonryGrid"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_canvas = new QWidget;
    m_canvas->setObjectName(u"masonryGridCanvas"_qs);
    // The canvas becomes the children's parent and so deletes them; m_children only keeps their
    // order.
    for (QWidget *child : m_children)
        child->setParent(m_canvas);
    if (scrollable) {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(u"masonryGridScroll"_qs);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The scroll area leaves the canvas's size alone, so apply() has to resize it.
        scroll->setWidgetResizable(false);
        scroll->setWidget(m_canvas);
        outer->addWidget(scroll);
    } else {
        m_canvas->setParent(this);
        outer->addWidget(m_canvas);
    }
    setSizePolicy(QSizePolicy::Expanding, scrollable ? QSizePolicy::Expanding : QSizePolicy::Preferred);
}

StaggeredGridLayout StaggeredProductGrid::layoutFor(qreal width) const
{
    const qreal windowWidth = window() ? window()->width() : width;
    const qreal itemWidth =
        StaggeredGridLayout::itemWidthFor(m_crossAxisCount, width, windowWidth, m_padding, m_crossSpacing);
    QList<qreal> heights;
    heights.reserve(m_children.size());
    for (QWidget *child : m_children) {
        // Heights are asked for at the rounded width, since widgets have whole-pixel sizes. A
        // child without a height for its width gives its size hint's, and an invalid hint of -1
        // counts as 0.
        const int w = qRound(itemWidth);
        const int h = child->hasHeightForWidth() ? child->heightForWidth(w) : child->sizeHint().height();
        heights.append(qMax(0, h));
    }
    return StaggeredGridLayout::compute(m_crossAxisCount, width, windowWidth, m_padding, heights, m_mainSpacing,
                                        m_crossSpacing);
}

int StaggeredProductGrid::heightForWidth(int width) const
{
    return qRound(layoutFor(width).height);
}

QSize StaggeredProductGrid::sizeHint() const
{
    const int width = qMax(QWidget::width(), 1);
    return QSize(width, heightForWidth(width));
}

void StaggeredProductGrid::apply()
{
    // When scrollable, 16 pixels of the grid's width are kept out of the canvas and of the item
    // widths.
    const qreal width = m_scrollable ? qMax(0, QWidget::width() - 16) : QWidget::width();
    const StaggeredGridLayout layout = layoutFor(width);
    m_itemWidth = layout.itemWidth;
    for (int i = 0; i < m_children.size(); ++i)
        m_children[i]->setGeometry(layout.rects[i].toRect());
    // Without a scroll area this minimum is what makes the outer layout give the canvas the height
    // of all its rows.
    m_canvas->setMinimumHeight(qRound(layout.height));
    if (m_scrollable)
        m_canvas->resize(qRound(width), qRound(layout.height));
}

void StaggeredProductGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    apply();
}

VirtualMasonryGrid::VirtualMasonryGrid(int crossAxisCount, QMarginsF padding, QWidget *parent)
    : QWidget(parent)
    , m_crossAxisCount(crossAxisCount)
    , m_padding(padding)
    , m_view(new LazyListView(this))
{
    setObjectName(u"virtualMasonryGrid"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setPadding(
        QMargins(qRound(padding.left()), qRound(padding.top()), qRound(padding.right()), qRound(padding.bottom())));
    // The viewport, not the list: the list resizes its viewport after its own resize event.
    m_viewport = m_view->viewport();
    m_viewport->installEventFilter(this);
}

void VirtualMasonryGrid::setItems(int count, ItemBuilder builder)
{
    m_count = count;
    m_builder = std::move(builder);
    // No computed width is negative, so -1 never matches in rebuild() and the new builder is taken
    // up even at an unchanged width.
    m_itemWidth = -1;
    rebuild();
}

int VirtualMasonryGrid::rowCountFor(int count) const
{
    const int columns = this->columns();
    // Rounds up to whole rows: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and a footer makes
    // 4. With no items only the footer's row is left.
    return (count + columns - 1) / columns + (m_footer ? 1 : 0);
}

void VirtualMasonryGrid::updateItems(int count, bool keepEarlierRows)
{
    const int before = m_count;
    m_count = count;
    if (m_itemWidth < 0 || m_view->rowCount() == 0) {
        rebuild();
        return;
    }
    // The row builder reads m_count when it runs, so a new count needs no new builder. Going from
    // 5 to 8 items in 2 columns keeps rows 0 and 1 and starts anew at 5 / 2 = 2, the half-filled
    // row; an old footer's row always lies at or after that point.
    if (keepEarlierRows) {
        // The last row of the old items may gain items; it and everything after it are built anew.
        m_view->resetRowsFrom(rowCountFor(count), qMin(before, count) / columns());
    } else {
        m_view->resetRows(rowCountFor(count));
    }
}

void VirtualMasonryGrid::setFooter(std::function<QWidget *()> footer)
{
    m_footer = std::move(footer);
    m_itemWidth = -1;
    rebuild();
}

void VirtualMasonryGrid::setCrossAxisCount(int crossAxisCount)
{
    if (crossAxisCount == m_crossAxisCount)
        return;
    m_crossAxisCount = crossAxisCount;
    m_itemWidth = -1;
    rebuild();
}

int VirtualMasonryGrid::liveItemCount() const
{
    int count = 0;
    // Leaves out the footer's row, whose children are not items.
    const int itemRows = (m_count + columns() - 1) / columns();
    for (int row = 0; row < qMin(itemRows, m_view->rowCount()); ++row) {
        if (QWidget *live = m_view->liveRow(row))
            count += static_cast<int>(live->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size());
    }
    return count;
}

void VirtualMasonryGrid::rebuild()
{
    const int viewportWidth = m_view->viewport()->width() + 0;
    const qreal itemWidth =
        StaggeredGridLayout::itemWidthFor(m_crossAxisCount, viewportWidth, window()->width(), m_padding);
    // Resizes that leave the item width as it was, such as a change of height alone, stop here and
    // keep the live rows. The 1 added to both sides is there because qFuzzyCompare is unreliable
    // near zero.
    if (qFuzzyCompare(itemWidth + 1, m_itemWidth + 1) && m_view->rowCount() > 0)
        return;
    m_itemWidth = itemWidth;
    const int columns = this->columns();
    // Columns and item width are copied into the builder, so a change of either needs a new one;
    // count, item builder and footer are read from the grid at each call.
    m_view->setRowBuilder([this, columns, itemWidth](int row) -> QWidget * {
        const int itemRows = (m_count + columns - 1) / columns;
        if (row >= itemRows && m_footer)
            return m_footer();
        auto *line = new QWidget;
        auto *layout = new QHBoxLayout(line);
        const bool last = row == itemRows - 1 && !m_footer;
        layout->setContentsMargins(0, 0, 0, last ? 0 : 12);
        // This gap must equal the default spacing of itemWidthFor(), which the item width was
        // computed with, or the columns no longer fill the row exactly.
        layout->setSpacing(12);
        for (int c = 0; c < columns; ++c) {
            const int index = row * columns + c;
            if (index >= m_count)
                break;
            // The item builder must return a widget, as it is used unchecked; adding it to the
            // layout makes the row its parent, so it is deleted with the row.
            QWidget *item = m_builder(index, itemWidth);
            item->setFixedWidth(qMax(0, qRound(itemWidth)));
            layout->addWidget(item, 0, Qt::AlignTop);
        }
        // Takes up the rest of a part-filled row, so its items stay in the left columns.
        layout->addStretch(1);
        return line;
    });
    m_view->setRowCount(rowCountFor(m_count));
}

void VirtualMasonryGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

bool VirtualMasonryGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Only the pointer is compared: the list may be on its way out when its viewport's last events come.
    if (watched == m_viewport && event->type() == QEvent::Resize)
        rebuild();
    return QWidget::eventFilter(watched, event);
}

} // namespace porlu::core
