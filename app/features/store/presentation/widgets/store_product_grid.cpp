/*
 * Turns products into card data and lays cards or placeholders out in a masonry grid for the store
 * pages. Both factories wrap the grid in a GridHeightBox, which answers the layout's height
 * questions by asking the grid. The box asks for a new layout pass when its height and the grid's
 * differ, so the page around it can do all the scrolling.
 */
#include "features/store/presentation/widgets/store_product_grid.h"

#include "core/ui_kit/masonry_grid.h"
#include "core/utils/listing_price.h"

#include "core/product/domain/product_price_helper.h"
#include <algorithm>

namespace porlu::features::store {

int storeProductGridColumns(int availableWidth)
{
    // The widest limit is tested first and each limit belongs to the larger count: 1024 gives 4
    // columns, 1023 gives 3.
    if (availableWidth >= 1440)
        return 5;
    if (availableWidth >= 1024)
        return 4;
    if (availableWidth >= 720)
        return 3;
    return 2;
}

core::UIProductCardData storeProductCardData(const api::Product &product, std::function<void()> onTap)
{
    core::UIProductCardData data;
    data.name = product.title;
    // first() needs a non-empty list; a product without images leaves imageUrl at its default.
    if (!product.imageUrls.isEmpty())
        data.imageUrl = product.imageUrls.items().first();
    data.price = core::ProductPriceHelper::getUsdtPrice(product);
    data.currency = core::listingPriceCurrency(product);
    if (product.rating)
        data.rating = product.rating->toDouble();
    data.reviewCount = product.reviewCount;
    data.viewCount = product.viewCount;
    data.stock = product.stock;
    data.enablePlatformDelivery = product.enablePlatformDelivery;
    data.isDigitalService = product.productType == api::ProductProductTypeEnum::DIGITAL_SERVICE;
    data.isCreatorSubscription = product.productType == api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION;
    data.onTap = std::move(onTap);
    // The id makes the key distinct per product: id 42 gives productItem_42.
    data.key = u"productItem_"_qs + QString::number(product.id);
    return data;
}

GridHeightBox::GridHeightBox(core::MasonryGrid *grid, QWidget *parent)
    : QWidget(parent)
    , m_grid(grid)
{
    // The box becomes the grid's parent and so deletes it. The grid must not be null, as it is
    // used here and in every height query.
    m_grid->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int GridHeightBox::heightForWidth(int width) const
{
    return m_grid->heightForWidth(width);
}

QSize GridHeightBox::sizeHint() const
{
    // The width can still be 0 before the first layout pass, so the grid is asked for at least 1.
    const int width = std::max(QWidget::width(), 1);
    return QSize(width, heightForWidth(width));
}

void GridHeightBox::resizeEvent(QResizeEvent *)
{
    const int wanted = heightForWidth(width());
    // The grid gets the height it wants even while the box has another one.
    m_grid->setGeometry(0, 0, width(), wanted);
    // The cards' heights settle once they are polished; the column asks again.
    if (wanted != height())
        updateGeometry();
}

void GridHeightBox::showEvent(QShowEvent *event)
{
    // Heights asked for before showing may be out of date, so the layout is made to ask once more.
    QWidget::showEvent(event);
    updateGeometry();
}

QWidget *makeStoreProductGrid(const QList<core::UIProductCardData> &cards, int columns, QWidget *parent)
{
    QList<QWidget *> children;
    for (const core::UIProductCardData &card : cards)
        children.append(new core::UIProductCard(card));
    auto *box = new GridHeightBox(new core::MasonryGrid(children, columns, 12, 12, QMarginsF(), false), parent);
    box->setObjectName(u"storeProductGrid"_qs);
    return box;
}

QWidget *makeStoreProductGridSkeleton(int count, int columns, QWidget *parent)
{
    auto *box = new GridHeightBox(core::makeProductGridSkeleton(count, columns, QMarginsF()), parent);
    box->setObjectName(u"storeProductGridSkeleton"_qs);
    return box;
}

} // namespace porlu::features::store

#include "moc_store_product_grid.cpp"
