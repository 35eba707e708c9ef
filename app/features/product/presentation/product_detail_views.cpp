/*
 * Builds three product widgets on request, each call making a new one. No parent is passed here,
 * so the caller has to put the result into its own widget tree or delete it.
 */
#include "features/product/presentation/product_detail_views.h"

#include "features/product/presentation/widgets/product_images_widget.h"
#include "features/product/presentation/widgets/product_info_widget.h"
#include "features/product/presentation/widgets/progressive_shipping_info_widget.h"

namespace porlu::features::product {

QWidget *ProductDetailViews::productImages(const api::Product &product, int selectedIndex,
                                           std::function<void(int)> onSelected)
{
    // The callback is moved into the widget and nothing is kept here, so one instance can serve
    // several dialogs at a time.
    return new ProductImagesWidget(product, selectedIndex, std::move(onSelected));
}

QWidget *ProductDetailViews::productInfo(const api::Product &product,
                                         std::function<QString(const api::Number &)> formatPrice)
{
    return new ProductInfoWidget(product, std::move(formatPrice));
}

QWidget *ProductDetailViews::shippingInfo(const api::Product &product,
                                          std::function<QString(const api::Number &)> formatPrice)
{
    return new ProgressiveShippingInfoWidget(product, std::move(formatPrice));
}

} // namespace porlu::features::product
