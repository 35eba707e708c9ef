#pragma once

#include "core/services/product/cart_sign_in_prompt.h"

namespace porlu::features::product {

// The cart's sign-in prompt: the product sign-in toast.
class ProductCartSignInPrompt final : public core::ICartSignInPrompt
{
public:
    void showSignInPrompt(QWidget *context, const QString &actionLabel) override;
};

} // namespace porlu::features::product
