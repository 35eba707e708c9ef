/*
 * Answers which SKU applies to a product from its SKU list and the buyer's selection, without
 * keeping state.
 */
#include "core/product/domain/product_sku_helper.h"

namespace porlu::core {

bool ProductSkuHelper::requiresSelection(const api::Product &product)
{
    return product.skus.size() > 1;
}

ProductSelection ProductSkuHelper::defaultSelection(const api::Product &product)
{
    ProductSelection selection;
    if (!product.skus.isEmpty())
        selection.insert(kSkuSpecification.toString(), product.skus.items().first());
    return selection;
}

QString ProductSkuHelper::selectedOrDefaultSku(const api::Product &product, const ProductSelection &selection)
{
    // The emptiness checks must come first, because first() needs a non-empty container.
    if (!selection.isEmpty())
        return selection.first();
    if (!product.skus.isEmpty())
        return product.skus.items().first();
    return QString::number(product.id);
}

std::optional<QString> ProductSkuHelper::visibleBuyerSku(const api::Product &product, const ProductSelection &selection)
{
    // With one SKU this yields none even if the selection holds a value, while
    // selectedOrDefaultSku would return that value.
    if (requiresSelection(product) && !selection.isEmpty())
        return selection.first();
    return std::nullopt;
}

} // namespace porlu::core
