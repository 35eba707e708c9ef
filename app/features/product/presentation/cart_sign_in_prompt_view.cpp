#include "features/product/presentation/cart_sign_in_prompt_view.h"

#include "core/di/service_locator.h"
#include "features/product/presentation/utils/product_auth_prompt.h"

namespace porlu::features::product {

void ProductCartSignInPrompt::showSignInPrompt(QWidget *context, const QString &actionLabel)
{
    showProductAuthRequiredToast(context, actionLabel);
}

void registerCartSignInPrompt(core::ServiceLocator &locator)
{
    if (!locator.isRegistered<cart::ICartSignInPrompt>())
        locator.registerLazySingleton<cart::ICartSignInPrompt>(
            [] { return std::make_unique<ProductCartSignInPrompt>(); });
}

} // namespace porlu::features::product
