#pragma once

#include "core/ui_kit/product_preview_dialog.h"

namespace porlu::features::product {

// The product page's gallery, information block and shipping summary, for the kit's preview dialog.
class ProductDetailViews final : public core::IProductDetailViews
{
public:
    QWidget *productImages(const api::Product &product, int selectedIndex,
                           std::function<void(int)> onSelected) override;
    QWidget *productInfo(const api::Product &product, std::function<QString(const api::Number &)> formatPrice) override;
    QWidget *shippingInfo(const api::Product &product,
                          std::function<QString(const api::Number &)> formatPrice) override;
};

} // namespace porlu::features::product
