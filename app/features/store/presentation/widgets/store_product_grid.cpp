#include "features/store/presentation/widgets/store_product_grid.h"

#include "core/ui_kit/masonry_grid.h"
#include "features/product/utils/product_price_helper.h"

namespace porlu::features::store {

int storeProductGridColumns(int availableWidth)
{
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
    if (!product.imageUrls.isEmpty())
        data.imageUrl = product.imageUrls.items().first();
    data.price = product::ProductPriceHelper::getUsdtPrice(product);
    if (product.rating)
        data.rating = product.rating->toDouble();
    data.reviewCount = product.reviewCount;
    data.viewCount = product.viewCount;
    data.stock = product.stock;
    data.enablePlatformDelivery = product.enablePlatformDelivery;
    data.isDigitalService = product.productType == api::ProductProductTypeEnum::DIGITAL_SERVICE;
    data.isCreatorSubscription = product.productType == api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION;
    data.onTap = std::move(onTap);
    data.key = u"productItem_"_qs + QString::number(product.id);
    return data;
}

core::MasonryGrid *makeStoreProductGrid(const QList<core::UIProductCardData> &cards, int columns, QWidget *parent)
{
    QList<QWidget *> children;
    for (const core::UIProductCardData &card : cards)
        children.append(new core::UIProductCard(card));
    auto *grid = new core::MasonryGrid(children, columns, 12, 12, QMarginsF(), false, parent);
    grid->setObjectName(u"storeProductGrid"_qs);
    return grid;
}

} // namespace porlu::features::store
