/*
 * Binds the partner centre's route to its page and hands that page its two API clients and the
 * launch address, looked up in the service locator when the page is built.
 */
#include "features/community_partner/community_partner_feature.h"

#include "features/community_partner/presentation/tg_group_admin_page.h"

#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/launch_address.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/community_partner_api.h"

namespace porlu::features::community_partner {

using namespace core;

void registerCommunityPartner(ServiceLocator &locator, PageRegistry &pages)
{
    // A LaunchAddress registered earlier stays in place; this one only fills the gap.
    if (!locator.isRegistered<LaunchAddress>())
        locator.registerLazySingleton<LaunchAddress>([] { return std::make_unique<LaunchAddress>(); });
    pages.registerPage<TgGroupAdminRoute>([&locator](AppRouter &, QWidget *parent) -> QWidget * {
        // The lambda holds the locator by reference, so the locator must outlive the registered
        // builder.
        return new TgGroupAdminPage(
            TgGroupAdminServices{
                .auth = locator.get<api::AuthApi>(),
                .partners = locator.get<api::CommunityPartnerApi>(),
                .launchAddress = locator.get<LaunchAddress>().current(),
            },
            parent);
    });
}

} // namespace porlu::features::community_partner
