#pragma once

#include <QList>
#include <QMarginsF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

namespace porlu::core {

class LazyListView;

// The grid's layout as a pure function: equal-width columns (1 to 12), rows as tall as their tallest item,
// items at the top of their row, gaps of `spacing` both ways, in order.
struct StaggeredGridLayout {
    int columns = 1;
    qreal itemWidth = 0;
    QList<QRectF> rects; // inside the padding's origin
    qreal height = 0;    // including the padding

    static int clampColumns(int crossAxisCount) { return qBound(1, crossAxisCount, 12); }
    // parentWidth <= 0 or not finite: the window's width.
    static qreal itemWidthFor(int crossAxisCount, qreal parentWidth, qreal windowWidth, QMarginsF padding,
                              qreal spacing = 12);
    static StaggeredGridLayout compute(int crossAxisCount, qreal parentWidth, qreal windowWidth, QMarginsF padding,
                                       const QList<qreal> &itemHeights, qreal mainAxisSpacing = 12,
                                       qreal crossAxisSpacing = 12);
};

// The product-card grid of given children; with `scrollable` inside a vertical scroll view.
class StaggeredProductGrid : public QWidget
{
    Q_OBJECT

public:
    StaggeredProductGrid(QList<QWidget *> children, int crossAxisCount, qreal mainAxisSpacing, qreal crossAxisSpacing,
                         QMarginsF padding, bool scrollable, QWidget *parent = nullptr);
    int columns() const { return StaggeredGridLayout::clampColumns(m_crossAxisCount); }
    qreal itemWidth() const { return m_itemWidth; }
    const QList<QWidget *> &items() const { return m_children; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    StaggeredGridLayout layoutFor(qreal width) const;
    void apply();

    QList<QWidget *> m_children;
    int m_crossAxisCount;
    qreal m_mainSpacing;
    qreal m_crossSpacing;
    QMarginsF m_padding;
    bool m_scrollable;
    QWidget *m_canvas = nullptr;
    qreal m_itemWidth = 0;
};

class MasonryGrid : public StaggeredProductGrid
{
    Q_OBJECT

public:
    using StaggeredProductGrid::StaggeredProductGrid;
};

// A grid of many items built on demand: only the rows near the viewport have live widgets.
class VirtualMasonryGrid : public QWidget
{
    Q_OBJECT

public:
    using ItemBuilder = std::function<QWidget *(int index, qreal itemWidth)>;

    VirtualMasonryGrid(int crossAxisCount, QMarginsF padding, QWidget *parent = nullptr);
    void setItems(int count, ItemBuilder builder);
    // A new count for the same builder: with `keepEarlierRows` the rows before the first changed one keep their
    // widgets (a page appended), else every live row is built anew; the scroll offset stays either way.
    void updateItems(int count, bool keepEarlierRows);
    // A full-width last row after the items (a list's end); none without a builder.
    void setFooter(std::function<QWidget *()> footer);
    void setCrossAxisCount(int crossAxisCount);
    // The list may be placed elsewhere (inside a pull-to-refresh); the grid follows its width wherever it is.
    LazyListView *view() const { return m_view; }
    int liveItemCount() const;
    int columns() const { return StaggeredGridLayout::clampColumns(m_crossAxisCount); }
    int itemCount() const { return m_count; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    int rowCountFor(int count) const;

    int m_crossAxisCount;
    QMarginsF m_padding;
    int m_count = 0;
    ItemBuilder m_builder;
    std::function<QWidget *()> m_footer;
    LazyListView *m_view;
    QPointer<QWidget> m_viewport;
    qreal m_itemWidth = -1;
};

} // namespace porlu::core
