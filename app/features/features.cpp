/*
 * Calls the register function of each feature area once, passing the same service locator and page
 * registry to all of them. It returns nothing and keeps no state of its own; what is registered
 * lives in those two objects.
 */
#include "features/features.h"

#include "features/address/address_feature.h"
#include "features/admin/admin_feature.h"
#include "features/auth/auth_feature.h"
#include "features/betting/betting_feature.h"
#include "features/call/call_feature.h"
#include "features/cart/cart_feature.h"
#include "features/chat/chat_feature.h"
#include "features/checkout/checkout_feature.h"
#include "features/community_partner/community_partner_feature.h"
#include "features/demand/demand_feature.h"
#include "features/help/help_feature.h"
#include "features/home/home_feature.h"
#include "features/orders/orders_feature.h"
#include "features/product/product_feature.h"
#include "features/product_import/product_import_feature.h"
#include "features/profile/profile_feature.h"
#include "features/promo/promo_feature.h"
#include "features/rider/rider_feature.h"
#include "features/seller/seller_feature.h"
#include "features/slot_game/slot_game_feature.h"
#include "features/store/store_feature.h"
#include "features/wallet/wallet_feature.h"

namespace porlu::features {

// A new area needs its header above and one call here. Both references are handed on, and an area
// may hold on to them: registerHelp() stores closures that refer to locator, so it must live as
// long as pages can be opened.
void registerFeatures(core::ServiceLocator &locator, core::PageRegistry &pages)
{
    address::registerAddress(locator, pages);
    admin::registerAdmin(locator, pages);
    auth::registerAuth(locator, pages);
    betting::registerBetting(locator, pages);
    call::registerCall(locator, pages);
    cart::registerCart(locator, pages);
    chat::registerChat(locator, pages);
    community_partner::registerCommunityPartner(locator, pages);
    checkout::registerCheckout(locator, pages);
    demand::registerDemand(locator, pages);
    // Looks up its services only when a page is built, so they need not be registered before this
    // call.
    help::registerHelp(locator, pages);
    home::registerHome(locator, pages);
    orders::registerOrders(locator, pages);
    product::registerProduct(locator, pages);
    product_import::registerProductImport(locator, pages);
    profile::registerProfile(locator, pages);
    promo::registerPromo(locator, pages);
    rider::registerRider(locator, pages);
    seller::registerSeller(locator, pages);
    slot_game::registerSlotGame(locator, pages);
    store::registerStore(locator, pages);
    wallet::registerWallet(locator, pages);
}

} // namespace porlu::features
