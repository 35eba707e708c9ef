#pragma once

#include "features/cart/cart_sign_in_prompt.h"

namespace porlu::core {
class ServiceLocator;
}

namespace porlu::features::product {

// The cart's sign-in prompt: the product sign-in toast.
class ProductCartSignInPrompt final : public cart::ICartSignInPrompt
{
public:
    void showSignInPrompt(QWidget *context, const QString &actionLabel) override;
};

// Registers ProductCartSignInPrompt for the cart page, unless a prompt is registered already.
void registerCartSignInPrompt(core::ServiceLocator &locator);

} // namespace porlu::features::product
