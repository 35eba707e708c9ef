/*
 * Wires the product pages to the service locator: it fills in a reports repository and a draft
 * generator where none is registered, then registers factories for the products tab, the products
 * route and the reports route. The page services are looked up when a page is built, not during
 * registration. The factories keep a reference to the locator, so it must still exist whenever one
 * of them runs.
 */
#include "features/admin/commerce/products_tabs.h"

#include "features/admin/commerce/admin_product_management_page.h"
#include "features/admin/commerce/admin_reports_page.h"
#include "features/admin/commerce/ai_draft_dialog.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/data/repositories/admin_reports_repository.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/ui_kit/product_preview_dialog.h"

#include "porlu/api/api/admin_products_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/products_api.h"

namespace porlu::features::admin {

using namespace core;

namespace {

// get is for what the page cannot do without, tryGet for what may be absent from the locator.
QWidget *makeAdminProductPage(ServiceLocator &locator, AppRouter &router, QWidget *parent)
{
    return new AdminProductManagementPage(
        AdminProductPageServices{
            .adminApi = locator.get<api::AdminProductsApi>(),
            .productsApi = locator.get<api::ProductsApi>(),
            .router = router,
            .productViews = locator.tryGet<IProductDetailViews>(),
            .draftGenerator = locator.tryGet<IAdminAiDraftGenerator>(),
            .clock = {},
        },
        parent);
}

} // namespace

void registerCommerceProductTabs(ServiceLocator &locator, PageRegistry &pages, AdminTabRegistry &tabs)
{
    // An earlier registration wins, so a program can put its own repository in place before
    // calling this. DefaultApi is looked up inside the factory, when the repository is first
    // needed, so it may be registered later than this call.
    if (!locator.isRegistered<AdminReportsRepository>()) {
        locator.registerLazySingleton<AdminReportsRepository>(
            [&locator] { return AdminReportsRepository::create(locator.get<api::DefaultApi>()); });
    }
    // With this fallback in place, the tryGet in makeAdminProductPage finds a generator even where
    // the program supplies none.
    if (!locator.isRegistered<IAdminAiDraftGenerator>()) {
        locator.registerLazySingleton<IAdminAiDraftGenerator>(
            [] { return std::make_unique<UnavailableAiDraftGenerator>(); });
    }
    tabs.registerTab(AdminNavType::products, [&locator](const AdminTabContext &context, QWidget *parent) {
        return makeAdminProductPage(locator, context.router, parent);
    });
    AdminRoutes::registerPage<AdminProductManagementRoute>(pages,
                                                           [&locator](AppRouter &router, QWidget *parent) -> QWidget * {
                                                               return makeAdminProductPage(locator, router, parent);
                                                           });
    AdminRoutes::registerPage<AdminReportsRoute>(pages, [&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new AdminReportsPage(locator.get<AdminReportsRepository>(), router, parent);
    });
}

} // namespace porlu::features::admin
