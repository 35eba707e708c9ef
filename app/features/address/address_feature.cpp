/*
 * Ties two routes to factories that build their pages when the registry calls them; registering
 * creates no page and resolves no service. The form's factory converts the route's wire values and
 * gathers services from the locator, while the address book needs just the router.
 */
#include "features/address/address_feature.h"

#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/geocoder.h"
#include "core/services/location_service.h"
#include "features/address/presentation/add_address_page.h"
#include "features/address/presentation/my_addresses_page.h"

#include "porlu/api/api/pickup_stores_api.h"
#include "porlu/config/service_settings.h"

namespace porlu::features::address {

using namespace core;

void registerAddress(ServiceLocator &locator, PageRegistry &pages)
{
    // The lambda keeps a reference to the locator and looks the services up at each opening, so
    // the locator must outlive this factory, and the services may be registered after this call.
    pages.registerPage<AddAddressRoute>(
        [&locator](const AddAddressRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            AddAddressPageArgs pageArgs = AddAddressPageArgs::fromWire(args.editAddress, args.initialServiceType);
            AddAddressPageServices services{
                .router = router,
                .pickupStores = locator.get<api::PickupStoresApi>(),
                .positions = locator.get<IPositionSource>(),
                .forwardGeocoder = locator.get<IForwardGeocoder>(),
                .reverseGeocoder = locator.get<IReverseGeocoder>(),
                .tileUrlTemplate = config::ServiceSettings::mapTileUrl(),
                .tileCacheDirectory = {},
            };
            return new AddAddressPage(std::move(services), std::move(pageArgs), parent);
        });
    // The route's shipping-company arguments are not used by the address book.
    pages.registerPage<MyAddressesRoute>(
        [](const MyAddressesRouteArgs &, AppRouter &router, QWidget *parent) -> QWidget * {
            return new MyAddressesPage(router, parent);
        });
}

} // namespace porlu::features::address
