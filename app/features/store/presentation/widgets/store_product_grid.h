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
core::MasonryGrid *makeStoreProductGrid(const QList<core::UIProductCardData> &cards, int columns,
                                        QWidget *parent = nullptr);

} // namespace porlu::features::store
