#pragma once

#include "core/services/product/store_purchase_views.h"

namespace porlu::features::product {

// What the store page shows of the product pages' purchase views: PurchaseConfirmPopup on the kit's bottom sheet
// and the product sign-in prompt.
class ProductStorePurchaseViews final : public core::IStorePurchaseViews
{
public:
    QCoro::Task<std::optional<core::ProductSelection>> chooseSpecification(QWidget *context,
                                                                           api::Product product) override;
    void showSignInPrompt(QWidget *context, const QString &actionLabel) override;
    bool isSignInFailure(const std::exception_ptr &failure) const override;
};

} // namespace porlu::features::product
