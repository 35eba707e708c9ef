/*
 * Registers a factory that builds the promo code page on request, with a repository over the
 * located API and a back action.
 */
#include "features/promo/promo_feature.h"

#include "features/promo/presentation/my_promo_code_page.h"

#include "core/data/repositories/admin_promo_code_repository.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "porlu/api/api/promo_codes_api.h"

#include <QPointer>

namespace porlu::features::promo {

using namespace core;

void registerPromo(ServiceLocator &locator, PageRegistry &pages)
{
    // The locator is captured by reference and used at each page creation, so it must outlive the
    // registered factory.
    pages.registerPage<MyPromoCodeRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        QPointer<AppRouter> root(&router);
        return new MyPromoCodePage(
            AdminPromoCodeRepository::create(locator.get<api::PromoCodesApi>()),
            [root] {
                // The guarded pointer turns null once the router is destroyed, making a late back
                // action harmless.
                if (root)
                    root->pop();
            },
            parent);
    });
}

} // namespace porlu::features::promo
