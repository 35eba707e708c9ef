#pragma once

#include "core/product/domain/product_sku_helper.h"

#include "porlu/api/model/cart_item_response.h"
#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QString>

#include <exception>
#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::core {

// The one-unit add of a product card to the cart, for pages of other areas that show product cards. The
// product area registers the implementation.
class IProductQuickActions
{
public:
    virtual ~IProductQuickActions() = default;

    // Not a creator subscription, and in stock or allowed to go below it.
    virtual bool canQuickPurchase(const api::Product &product) const = 0;
    // The server's cart line, or none (a guest's add, or an empty answer); a refusal or failure raises.
    virtual QCoro::Task<std::optional<api::CartItemResponse>> addOneToCart(
        api::Product product, std::optional<ProductSelection> selection) const = 0;
    // The buyer's text for a failure of a quick add.
    virtual QString messageForError(const std::exception_ptr &error, const l10n::AppLocalizations &l) const = 0;
};

} // namespace porlu::core
