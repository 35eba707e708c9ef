#pragma once

#include <QAbstractScrollArea>
#include <QMargins>

#include <functional>
#include <map>
#include <vector>

namespace porlu::core {

// A virtualised list of widget rows: only the rows in and near the viewport exist, built on demand by the
// builder and deleted when they scroll far away. Row heights are measured once built and estimated before.
class LazyListView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    using RowBuilder = std::function<QWidget *(int row)>;
    // The height a row will have, for rows not built yet; below 0: not known, the list estimates it.
    using RowHeightHint = std::function<int(int row)>;

    explicit LazyListView(QWidget *parent = nullptr);

    void setRowBuilder(RowBuilder builder);
    // Drops every live row and its measured heights; rows are built anew.
    void setRowCount(int count);
    // New row contents and count, keeping the measured heights of rows that stay and the scroll offset.
    void resetRows(int count);
    // As resetRows, but rows before firstChangedRow keep their live widgets as well: only the rows from it on
    // are built anew, so appending to a long list costs what the rows near the viewport cost.
    void resetRowsFrom(int count, int firstChangedRow);
    // As resetRows, but only the rows listed (and rows from the old count on) are built anew: a row that
    // changed in its place (a count in a header) leaves the rows after it as they are.
    void resetChangedRows(int count, const std::vector<int> &changedRows);
    // `count` new rows before row `first`: the rows already built keep their widgets and heights and move
    // down by `count`; only the new rows are built (when in sight), so a row arriving at the top of a long
    // list costs one row, not the list.
    void insertRows(int first, int count);
    void setRowHeightHint(RowHeightHint hint);
    int rowCount() const { return m_count; }
    void setPadding(QMargins padding);
    QMargins padding() const { return m_padding; }
    // Row 0 at the bottom, growing upwards (the chat).
    void setReversed(bool reversed);
    bool isReversed() const { return m_reversed; }
    void setOverscan(int pixels) { m_overscan = pixels; }
    // Rows of the overscan after the sight are built for at most this long in one pass of the event loop and
    // the rest in the passes after it, so that a long batch of new rows never holds up a frame; the rows in
    // sight and before it are always built at once. 0 (the default): every row at once.
    void setOverscanBuildBudget(int milliseconds) { m_overscanBudgetMs = milliseconds; }
    // Likewise for the rows in sight below the first one built: once a pass has spent this long, they come in the
    // passes after it, top first, so that a screenful of costly rows (a first page of results) shows a row at a
    // time instead of holding up the frame. Rows before the sight are always built at once. 0 (the default): the
    // rows in sight all at once.
    void setSightBuildBudget(int milliseconds) { m_sightBudgetMs = milliseconds; }
    // Rows in the overscan waiting for a later pass.
    bool hasDeferredRows() const { return m_deferredPending; }

    int liveRowCount() const { return static_cast<int>(m_live.size()); }
    QWidget *liveRow(int row) const;
    int builtRowTotal() const { return m_builtTotal; }
    // The top of a row in content coordinates (after padding), as currently measured or estimated.
    int rowTop(int row) const;
    int contentHeight() const;
    void scrollToRow(int row);
    // The scroll offset in the list's own sense: 0 at its start (the bottom when reversed), maxOffset at its end.
    int scrollOffset() const;
    int maxScrollOffset() const;
    void setScrollOffset(int offset);
    void relayout();

Q_SIGNALS:
    // After every scroll event (value change, or a wheel turn at either edge).
    void scrolled(int offset, int maxOffset);
    // A wheel turn upwards while the list is at its visual top.
    void overscrolledAtTop();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    int rowHeight(int row) const;
    void recomputeOffsets() const;
    int measure(QWidget *widget) const;
    void layoutRows();
    void scheduleDeferredRows();

    RowBuilder m_builder;
    RowHeightHint m_heightHint;
    int m_count = 0;
    QMargins m_padding;
    bool m_reversed = false;
    int m_overscan = 400;
    int m_overscanBudgetMs = 0;
    int m_sightBudgetMs = 0;
    bool m_deferredPending = false;
    bool m_deferredPass = false; // the relayout running is the one the deferred rows waited for
    bool m_builtInSight = false; // by the relayout running
    bool m_builtAny = false;
    int m_estimate = 48;
    int m_builtTotal = 0;
    bool m_layingOut = false;
    std::vector<int> m_heights; // -1: not measured
    mutable std::vector<int> m_offsets;
    mutable bool m_offsetsDirty = true;
    std::map<int, QWidget *> m_live;
    int m_lastWidth = -1;
};

} // namespace porlu::core
