#include "features/admin/admin_feature.h"

#include "features/admin/commerce/ai_draft_dialog.h"
#include "features/admin/commerce/products_tabs.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_shell_page.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/current_user_provider.h"
#include "core/data/repositories/admin_reports_repository.h"
#include "core/di/service_locator.h"
#include "core/navigation/admin_tab_pages.h"
#include "core/router/routes.h"
#include "core/ui_kit/product_preview_dialog.h"

#include "porlu/api/api/admin_products_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/products_api.h"

namespace porlu::features::admin {

using namespace core;

void registerAdmin(ServiceLocator &locator, PageRegistry &pages)
{
    if (!locator.isRegistered<AdminTabRegistry>())
        locator.registerLazySingleton<AdminTabRegistry>([] { return std::make_unique<AdminTabRegistry>(); });
    AdminTabRegistry &tabs = locator.get<AdminTabRegistry>();

    // The demand area provides the demand-pool page; until it does, the tab shows its placeholder.
    tabs.registerTab(AdminNavType::demandPool, [&locator](const AdminTabContext &context, QWidget *parent) {
        auto *provider = locator.tryGet<IAdminDemandPoolTab>();
        return provider ? provider->createPage(context.router, parent) : nullptr;
    });

    // Each admin topic adds its tabs here, one call each: register<Topic>Tabs(locator, pages, tabs).
    // Products and product reports.
    if (!locator.isRegistered<AdminReportsRepository>()) {
        locator.registerLazySingleton<AdminReportsRepository>(
            [&locator] { return AdminReportsRepository::create(locator.get<api::DefaultApi>()); });
    }
    if (!locator.isRegistered<IAdminAiDraftGenerator>())
        locator.registerLazySingleton<IAdminAiDraftGenerator>(
            [] { return std::make_unique<UnavailableAiDraftGenerator>(); });
    registerCommerceProductTabs(
        [&locator] {
            return CommerceProductServices{
                .adminProducts = locator.get<api::AdminProductsApi>(),
                .products = locator.get<api::ProductsApi>(),
                .reports = locator.get<AdminReportsRepository>(),
                .productViews = locator.tryGet<IProductDetailViews>(),
                .draftGenerator = locator.tryGet<IAdminAiDraftGenerator>(),
            };
        },
        pages, tabs);

    AdminRoutes::registerPage<AdminShellRoute>(pages, [&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new AdminShellPage(router,
                                  AdminShellServices{
                                      .auth = locator.get<IAuthService>(),
                                      .currentUser = locator.tryGet<CurrentUserProvider>(),
                                      .tabs = locator.get<AdminTabRegistry>(),
                                  },
                                  parent);
    });
}

} // namespace porlu::features::admin
