/*
 * Keeps widgets for only the rows near the viewport of a vertical list. Setters and events adjust
 * the row count, heights and live widgets, then call relayout(), which sets the scroll range and
 * runs layoutRows() until measured heights stop changing, at most four times. layoutRows() finds
 * the row window in the offsets table, deletes rows outside it, builds missing ones, then measures
 * and places what is live. Rows held back by a time budget return through a zero timer that calls
 * relayout() again. The heights vector must hold one entry per row before any layout, and a
 * changed height must mark the offsets dirty.
 */
#include "core/ui_kit/lazy_list_view.h"

#include "core/ui_kit/turn_clock.h"

#include <QElapsedTimer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace porlu::core {

LazyListView::LazyListView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(u"lazyListView"_qs);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(24);
    viewport()->setAutoFillBackground(false);
}

void LazyListView::setRowBuilder(RowBuilder builder)
{
    m_builder = std::move(builder);
    setRowCount(m_count);
}

void LazyListView::setRowCount(int count)
{
    for (auto &[row, widget] : m_live)
        delete widget;
    m_live.clear();
    m_count = qMax(0, count);
    m_heights.assign(static_cast<std::size_t>(m_count), -1);
    m_offsetsDirty = true;
    relayout();
    // A reversed list has row 0 at the bar's maximum, so a fresh one opens there.
    if (m_reversed)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void LazyListView::resetRows(int count)
{
    // Read before the relayout: in a reversed list the offset is a distance from the bar's
    // maximum, which moves with the range.
    const int offset = scrollOffset();
    for (auto &[row, widget] : m_live)
        delete widget;
    m_live.clear();
    m_count = qMax(0, count);
    m_heights.resize(static_cast<std::size_t>(m_count), -1);
    m_offsetsDirty = true;
    relayout();
    setScrollOffset(offset);
}

void LazyListView::resetRowsFrom(int count, int firstChangedRow)
{
    const int offset = scrollOffset();
    // Clamped so that begin() + keep below stays valid: with count 10 and firstChangedRow 50, keep
    // is 10 and the fill touches nothing; a negative row gives 0 and rebuilds all.
    const int keep = qBound(0, firstChangedRow, qMax(0, count));
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (it->first >= keep) {
            delete it->second;
            it = m_live.erase(it);
        } else {
            ++it;
        }
    }
    m_count = qMax(0, count);
    m_heights.resize(static_cast<std::size_t>(m_count), -1);
    std::fill(m_heights.begin() + keep, m_heights.end(), -1);
    m_offsetsDirty = true;
    relayout();
    setScrollOffset(offset);
}

void LazyListView::resetChangedRows(int count, const std::vector<int> &changedRows)
{
    const int offset = scrollOffset();
    const int oldCount = m_count;
    m_count = qMax(0, count);
    std::vector<bool> changed(static_cast<std::size_t>(m_count), false);
    for (int row : changedRows) {
        if (row >= 0 && row < m_count)
            changed[static_cast<std::size_t>(row)] = true;
    }
    for (int row = oldCount; row < m_count; ++row)
        changed[static_cast<std::size_t>(row)] = true;
    for (auto it = m_live.begin(); it != m_live.end();) {
        // The bounds test must come first, since `changed` has no entry for rows past the new
        // count.
        if (it->first >= m_count || changed[static_cast<std::size_t>(it->first)]) {
            delete it->second;
            it = m_live.erase(it);
        } else {
            ++it;
        }
    }
    m_heights.resize(static_cast<std::size_t>(m_count), -1);
    for (int row = 0; row < m_count; ++row) {
        if (changed[static_cast<std::size_t>(row)])
            m_heights[static_cast<std::size_t>(row)] = -1;
    }
    m_offsetsDirty = true;
    relayout();
    setScrollOffset(offset);
}

void LazyListView::insertRows(int first, int count)
{
    if (count <= 0)
        return;
    const int at = qBound(0, first, m_count);
    const int offset = scrollOffset();
    // The keys move into a second map, so a shifted row cannot collide with one not yet shifted.
    // Inserting 3 rows at 2 turns row 2 into 5 and leaves row 1 alone.
    std::map<int, QWidget *> moved;
    for (const auto &[row, widget] : m_live)
        moved.emplace(row >= at ? row + count : row, widget);
    m_live = std::move(moved);
    m_heights.insert(m_heights.begin() + at, static_cast<std::size_t>(count), -1);
    m_count += count;
    m_offsetsDirty = true;
    relayout();
    setScrollOffset(offset);
}

void LazyListView::setRowHeightHint(RowHeightHint hint)
{
    m_heightHint = std::move(hint);
    m_offsetsDirty = true;
    relayout();
}

void LazyListView::setPadding(QMargins padding)
{
    m_padding = padding;
    // Padding narrows the width rows are measured at, so no earlier height can be kept.
    m_heights.assign(static_cast<std::size_t>(m_count), -1);
    for (auto &[row, widget] : m_live)
        delete widget;
    m_live.clear();
    m_offsetsDirty = true;
    relayout();
}

void LazyListView::setReversed(bool reversed)
{
    m_reversed = reversed;
    relayout();
}

QWidget *LazyListView::liveRow(int row) const
{
    const auto it = m_live.find(row);
    return it == m_live.end() ? nullptr : it->second;
}

// A measured height wins, even 0, then a hint of 0 or more, then the shared estimate. The row must
// be within 0 to m_count - 1; there is no check here.
int LazyListView::rowHeight(int row) const
{
    const int h = m_heights[static_cast<std::size_t>(row)];
    if (h >= 0)
        return h;
    if (m_heightHint) {
        const int hinted = m_heightHint(row);
        if (hinted >= 0)
            return hinted;
    }
    return m_estimate;
}

void LazyListView::recomputeOffsets() const
{
    if (!m_offsetsDirty)
        return;
    // One entry more than there are rows: heights 30, 48 and 20 give 0, 30, 78, 98. Entry i + 1 is
    // thus the bottom of row i, and the last entry is the height of all rows.
    m_offsets.resize(static_cast<std::size_t>(m_count) + 1);
    int y = 0;
    for (int i = 0; i < m_count; ++i) {
        m_offsets[static_cast<std::size_t>(i)] = y;
        y += rowHeight(i);
    }
    m_offsets[static_cast<std::size_t>(m_count)] = y;
    m_offsetsDirty = false;
}

int LazyListView::rowTop(int row) const
{
    recomputeOffsets();
    return m_offsets[static_cast<std::size_t>(qBound(0, row, m_count))];
}

int LazyListView::contentHeight() const
{
    return rowTop(m_count) + m_padding.top() + m_padding.bottom();
}

// Uses the same width layoutRows() gives the row. A widget without a height for that width falls
// back to its size hint, and its minimum height is the floor.
int LazyListView::measure(QWidget *widget) const
{
    const int width = qMax(0, viewport()->width() - m_padding.left() - m_padding.right());
    int h = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    if (h < 0)
        h = widget->sizeHint().height();
    return qMax(h, widget->minimumHeight());
}

int LazyListView::maxScrollOffset() const
{
    return verticalScrollBar()->maximum();
}

int LazyListView::scrollOffset() const
{
    // Reversed, with a maximum of 1000, a bar value of 900 is offset 100. setScrollOffset() is the
    // inverse.
    const int value = verticalScrollBar()->value();
    return m_reversed ? verticalScrollBar()->maximum() - value : value;
}

void LazyListView::setScrollOffset(int offset)
{
    verticalScrollBar()->setValue(m_reversed ? verticalScrollBar()->maximum() - offset : offset);
}

void LazyListView::scrollToRow(int row)
{
    const int top = rowTop(row) + m_padding.top();
    if (!m_reversed) {
        verticalScrollBar()->setValue(top);
    } else {
        setScrollOffset(top);
    }
}

void LazyListView::relayout()
{
    // Setting the range or value below can call scrollContentsBy(), which comes back here. The
    // nested call does nothing, and the running loop reads the new bar value.
    if (m_layingOut)
        return;
    m_layingOut = true;
    m_builtInSight = false;
    m_builtAny = false;
    // Measuring rows changes the offsets; a few passes settle them.
    for (int pass = 0; pass < 4; ++pass) {
        // Must be read before the range changes. If a reversed list at 500 of 500 grows by 100,
        // the value follows to 600 and row 0 stays in view.
        const bool atEndBefore = m_reversed && verticalScrollBar()->value() == verticalScrollBar()->maximum();
        const int total = contentHeight();
        const int page = viewport()->height();
        verticalScrollBar()->setPageStep(page);
        verticalScrollBar()->setRange(0, qMax(0, total - page));
        if (atEndBefore)
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        const std::vector<int> before = m_heights;
        layoutRows();
        if (before == m_heights)
            break;
    }
    m_layingOut = false;
}

void LazyListView::layoutRows()
{
    const int viewHeight = viewport()->height();
    const int width = qMax(0, viewport()->width() - m_padding.left() - m_padding.right());
    if (m_count == 0 || !m_builder || viewHeight <= 0)
        return;
    const int total = contentHeight();
    const int value = verticalScrollBar()->value();
    // Content-space (unreversed) window of interest.
    int windowTop;
    // Reversed content runs upwards from the bottom, so the window is counted from the bar's far
    // end. With total 1000, view 300 and no padding, value 700 gives a window from 0 to 300, and
    // value 600 one from 100 to 400.
    if (!m_reversed)
        windowTop = value - m_padding.top();
    else
        windowTop = (total - value - viewHeight) - m_padding.bottom();
    const int lo = windowTop - m_overscan;
    const int hi = windowTop + viewHeight + m_overscan;

    recomputeOffsets();
    // First row whose bottom is below lo.
    int first = 0;
    {
        // Binary search on row bottoms; a row ending exactly at lo is left out. With offsets 0,
        // 30, 78, 98 and lo 30, first is 1.
        int a = 0, b = m_count;
        while (a < b) {
            const int mid = (a + b) / 2;
            if (m_offsets[static_cast<std::size_t>(mid) + 1] <= lo)
                a = mid + 1;
            else
                b = mid;
        }
        first = a;
    }
    int last = first;
    while (last < m_count && m_offsets[static_cast<std::size_t>(last)] < hi)
        ++last;

    // Deleted rows keep their entries in m_heights, so the offsets do not jump when they leave.
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (it->first < first || it->first >= last) {
            delete it->second;
            it = m_live.erase(it);
        } else {
            ++it;
        }
    }
    // The rows to build: those in sight first, then the overscan's, nearest first.
    const int viewTop = windowTop;
    const int viewBottom = windowTop + viewHeight;
    // 0 for a row that overlaps the view, otherwise the gap plus 1, so a row merely touching the
    // edge sorts behind those in sight. For a view from 100 to 400, a row from 400 to 450 gets 1.
    const auto distance = [this, viewTop, viewBottom](int row) {
        const int top = m_offsets[static_cast<std::size_t>(row)];
        const int bottom = m_offsets[static_cast<std::size_t>(row) + 1];
        return bottom <= viewTop ? viewTop - bottom + 1 : (top >= viewBottom ? top - viewBottom + 1 : 0);
    };
    std::vector<int> missing;
    for (int row = first; row < last; ++row) {
        if (!liveRow(row))
            missing.push_back(row);
    }
    std::stable_sort(missing.begin(), missing.end(), [&distance](int a, int b) { return distance(a) < distance(b); });
    bool deferred = false;
    for (int row : missing) {
        // Only rows in and after the sight wait: a row before it, built late, would move what shows. The budget is
        // the pass's, not this layout's: the pass may have built rows in other layouts, or other things, already.
        // Each layout still builds its first row in sight, and the pass the rows waited for its first row, so the
        // rows keep coming.
        const int top = m_offsets[static_cast<std::size_t>(row)];
        // A row cut by the view's top edge is neither `after` nor `inSight`, so it never waits.
        // For a view from 100 to 400, that is a row from 60 to 140.
        const bool after = top >= viewBottom;
        const bool inSight = !after && top >= viewTop;
        // With a sight budget of 8 ms and 12 ms already spent, the first row starting in sight is
        // still built and the second is deferred.
        const bool owed = (inSight && !m_builtInSight) || (m_deferredPass && !m_builtAny);
        if (!owed && (inSight || after) && (m_overscanBudgetMs > 0 || m_sightBudgetMs > 0)) {
            const qint64 spent = turn_clock::elapsedMs();
            if ((m_overscanBudgetMs > 0 && after && spent >= m_overscanBudgetMs)
                || (m_sightBudgetMs > 0 && spent >= m_sightBudgetMs)) {
                deferred = true;
                // Not a break: a row before the view may still follow in the sorted order and must
                // be built now.
                continue;
            }
        }
        m_builtInSight = m_builtInSight || inSight;
        m_builtAny = true;
        QWidget *widget = m_builder(row);
        if (!widget)
            widget = new QWidget;
        // The viewport now owns the row. Reparenting also hides a widget, hence the show() at the
        // end.
        widget->setParent(viewport());
        m_live[row] = widget;
        ++m_builtTotal;
    }
    if (deferred)
        scheduleDeferredRows();
    bool changed = false;
    for (auto &[row, widget] : m_live) {
        if (row < first || row >= last)
            continue;
        const int h = measure(widget);
        if (m_heights[static_cast<std::size_t>(row)] != h) {
            m_heights[static_cast<std::size_t>(row)] = h;
            // The first measured height replaces the starting estimate, which must match the
            // initial value in the header. The floor of 1 matters: at 0, unmeasured rows would
            // take no space and all fall inside the window.
            if (m_estimate == 48)
                m_estimate = qMax(1, h);
            changed = true;
        }
    }
    // The window was chosen with the old offsets, while placement below uses the new ones;
    // relayout() sees the changed heights and runs another pass to correct the window.
    if (changed)
        m_offsetsDirty = true;
    recomputeOffsets();
    const int totalNow = contentHeight();
    // Reversed rows shorter than the view sit at its bottom, the newest right above what follows the list.
    const int reversedSlack = m_reversed ? qMax(0, viewport()->height() - totalNow) : 0;
    for (auto &[row, widget] : m_live) {
        const int top = m_offsets[static_cast<std::size_t>(row)];
        const int h = rowHeight(row);
        int y;
        if (!m_reversed)
            y = m_padding.top() + top - value;
        else
            y = reversedSlack + (totalNow - m_padding.bottom() - top - h) - value;
        widget->setGeometry(m_padding.left(), y, width, h);
        widget->show();
    }
}

void LazyListView::scheduleDeferredRows()
{
    if (m_deferredPending)
        return;
    m_deferredPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the relayout so that rows deferred once more can schedule the next timer.
        m_deferredPending = false;
        m_deferredPass = true;
        relayout();
        m_deferredPass = false;
    });
}

void LazyListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Heights depend on the width alone, so a purely vertical resize keeps them. Live widgets stay
    // and are measured again.
    if (viewport()->width() != m_lastWidth) {
        m_lastWidth = viewport()->width();
        std::fill(m_heights.begin(), m_heights.end(), -1);
        m_offsetsDirty = true;
    }
    relayout();
}

void LazyListView::scrollContentsBy(int, int)
{
    // The deltas are not needed, since rows are placed from the bar's absolute value.
    relayout();
    Q_EMIT scrolled(scrollOffset(), maxScrollOffset());
}

void LazyListView::wheelEvent(QWheelEvent *event)
{
    const int before = verticalScrollBar()->value();
    QAbstractScrollArea::wheelEvent(event);
    // When the value did move, scrollContentsBy() has already emitted scrolled().
    if (verticalScrollBar()->value() == before) {
        // An overscroll: the list was already at an edge.
        if (event->angleDelta().y() > 0 && before == verticalScrollBar()->minimum())
            Q_EMIT overscrolledAtTop();
        Q_EMIT scrolled(scrollOffset(), maxScrollOffset());
    }
    // Accepted even at an edge, so the turn does not go on to scroll a parent.
    event->accept();
}

bool LazyListView::viewportEvent(QEvent *event)
{
    // Qt posts this to the viewport when a row's size hint changes, so live rows are measured
    // again.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace porlu::core
