/*
 * Makes the game page reachable by route and provides the odds service it needs.
 */
#include "features/slot_game/slot_game_feature.h"

#include "features/slot_game/data/slot_service.h"
#include "features/slot_game/presentation/pages/slot_game_page.h"

#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"

namespace porlu::features::slot_game {

using namespace core;

void registerSlotGame(ServiceLocator &locator, PageRegistry &pages)
{
    // An existing registration is kept, so another SlotService can be put in place beforehand.
    if (!locator.isRegistered<SlotService>())
        locator.registerLazySingleton<SlotService>([] { return std::make_unique<SlotService>(); });
    // The services are looked up when a page is built, not here, so auth and tokens may be
    // registered later. The locator is captured by reference and must outlive the page
    // registration.
    pages.registerPage<SlotGameRoute>(
        [&locator](const SlotGameRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            return new SlotGameRoutePage(SlotGamePageServices{locator.get<IAuthService>(), locator.get<ITokenManager>(),
                                                              locator.get<SlotService>()},
                                         router, args.gameId, parent);
        });
}

} // namespace porlu::features::slot_game
