#pragma once

#include "features/store/store_purchase_views.h"

namespace porlu::core {
class ServiceLocator;
}

namespace porlu::features::product {

// What the store page shows of the product pages' purchase views: PurchaseConfirmPopup on the kit's bottom sheet
// and the product sign-in prompt.
class ProductStorePurchaseViews final : public store::IStorePurchaseViews
{
public:
    QCoro::Task<std::optional<ProductSelection>> chooseSpecification(QWidget *context, api::Product product) override;
    void showSignInPrompt(QWidget *context, const QString &actionLabel) override;
    bool isSignInFailure(const std::exception_ptr &failure) const override;
};

// Registers ProductStorePurchaseViews for the store pages, unless a view is registered already.
void registerStorePurchaseViews(core::ServiceLocator &locator);

} // namespace porlu::features::product
