/*
 * Forwards the cart's sign-in request to the product feature's toast, with the widget and the
 * action label unchanged.
 */
#include "features/product/presentation/cart_sign_in_prompt_view.h"

#include "features/product/presentation/utils/product_auth_prompt.h"

namespace porlu::features::product {

void ProductCartSignInPrompt::showSignInPrompt(QWidget *context, const QString &actionLabel)
{
    showProductAuthRequiredToast(context, actionLabel);
}

} // namespace porlu::features::product
