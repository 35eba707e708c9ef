#pragma once

#include <QList>
#include <QMarginsF>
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
    LazyListView *view() const { return m_view; }
    int liveItemCount() const;
    int columns() const { return StaggeredGridLayout::clampColumns(m_crossAxisCount); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    int m_crossAxisCount;
    QMarginsF m_padding;
    int m_count = 0;
    ItemBuilder m_builder;
    LazyListView *m_view;
    qreal m_itemWidth = -1;
};

} // namespace porlu::core
