/*
 * Arranges items in lines that wrap at the available width. One routine, doLayout, walks the items
 * and returns the height they need; setGeometry calls it to place them, and heightForWidth calls
 * it as a dry run, so the promised height and the real placement follow the same rules. Hidden
 * items stay in the list but take neither room nor a gap.
 */
#include "core/ui_kit/flow_layout.h"

#include <QWidget>

namespace porlu::core {

FlowLayout::FlowLayout(QWidget *parent, int hSpacing, int vSpacing, bool centred)
    : QLayout(parent)
    , m_hSpacing(hSpacing)
    , m_vSpacing(vSpacing)
    , m_centred(centred)
{
    setContentsMargins(0, 0, 0, 0);
}

// Ends when takeAt returns null for the empty list. Deleting a layout item does not delete its
// widget, which belongs to its parent widget.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

// Ownership passes to the caller. The range check is needed because Qt empties a layout by taking
// items until it gets null, while QList::takeAt must not be given a bad index.
QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

// As narrow as the widest single item, since each item can have a line to itself.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// The size with everything on one line: visible items 100 and 50 wide with a gap of 12 ask for 162
// plus the margins.
QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + (width > 0 ? m_hSpacing : 0);
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    doLayout(rect, false);
}

int FlowLayout::doLayout(const QRect &rect, bool testOnly) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    int i = 0;
    const int n = static_cast<int>(m_items.size());
    while (i < n) {
        // Collect one line.
        int lineWidth = 0;
        int lineHeight = 0;
        int j = i;
        for (; j < n; ++j) {
            if (m_items[j]->isEmpty())
                continue;
            const QSize hint = m_items[j]->sizeHint();
            const int next = lineWidth + (lineWidth > 0 ? m_hSpacing : 0) + hint.width();
            // The first item of a line is taken even when it is too wide, so the walk moves on.
            // With 200 available, a gap of 12 and widths 90, 90 and 60, the line reaches 192; the
            // third item would make 264 and starts the next line.
            if (lineWidth > 0 && next > area.width())
                break;
            lineWidth = next;
            lineHeight = qMax(lineHeight, hint.height());
        }
        if (!testOnly) {
            // A line of 192 in an area of 200 starts 4 in when centred; the clamp keeps an
            // overwide line at the left edge.
            int x = area.x() + (m_centred ? qMax(0, (area.width() - lineWidth) / 2) : 0);
            for (int k = i; k < j; ++k) {
                if (m_items[k]->isEmpty())
                    continue;
                const QSize hint = m_items[k]->sizeHint();
                // An item wider than the area is cut to the area's width. Items in a line share
                // its top edge, whatever their heights.
                m_items[k]->setGeometry(QRect(QPoint(x, y), QSize(qMin(hint.width(), area.width()), hint.height())));
                x += hint.width() + m_hSpacing;
            }
        }
        if (j == i)
            ++j;
        y += lineHeight;
        i = j;
        // The gap goes between lines only, so the last line adds none below it.
        if (i < n)
            y += m_vSpacing;
    }
    const QMargins m = contentsMargins();
    return y - area.y() + m.top() + m.bottom();
}

} // namespace porlu::core
