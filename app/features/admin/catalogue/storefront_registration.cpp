/*
 * Binds two console navigation entries to factories that build the storefront review page and the
 * banner page, asking the service getters for their service when a page is made.
 */
#include "features/admin/catalogue/storefront_registration.h"

#include "features/admin/catalogue/activity_banner_management_page.h"
#include "features/admin/catalogue/admin_storefront_home_review_page.h"
#include "features/admin/shell/admin_navigation_config.h"
#include "features/admin/shell/admin_tab_registry.h"

namespace porlu::features::admin {

void registerStorefrontTabs(StorefrontTabServices services, AdminTabRegistry &tabs)
{
    // Captured by value, so the getters outlive this call and the factory can run later.
    tabs.registerTab(AdminNavType::storefrontHomes, [services](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new AdminStorefrontHomeReviewPage(services.storefrontHomes(), parent);
    });
    tabs.registerTab(AdminNavType::activityBanners, [services](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new ActivityBannerManagementPage(services.marketplaceUi(), parent);
    });
}

} // namespace porlu::features::admin
