#pragma once

#include "core/ui_kit/product_card.h"

#include "porlu/api/model/product.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace porlu::core {
class MasonryGrid;
}

namespace porlu::features::store {

// The store pages' product grids have 5 columns from an available width of 1440, 4 from 1024, 3 from 720,
// else 2.
int storeProductGridColumns(int availableWidth);

// What a store page's card shows of a product: title, first image, USDT price, rating, reviews, views,
// stock and the three marks, and the tap that opens it. Quick add is the caller's to add.
core::UIProductCardData storeProductCardData(const api::Product &product, std::function<void()> onTap);

// The cards of the products in the order given, in a grid that leaves the scrolling to its page.
QWidget *makeStoreProductGrid(const QList<core::UIProductCardData> &cards, int columns, QWidget *parent = nullptr);
// Product-card placeholders in such a grid.
QWidget *makeStoreProductGridSkeleton(int count, int columns, QWidget *parent = nullptr);

// Holds a grid that does not scroll by itself inside a page's column: as high as the grid is for the width
// the column gives, which the column's layout asks of it.
class GridHeightBox : public QWidget
{
    Q_OBJECT

public:
    explicit GridHeightBox(core::MasonryGrid *grid, QWidget *parent = nullptr);
    core::MasonryGrid *grid() const { return m_grid; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    core::MasonryGrid *m_grid;
};

} // namespace porlu::features::store
