/*
 * Turns a role into a titled list of shortcuts and shows them as tiles in one menu section.
 * configForRole builds plain data, in which each entry carries a function that takes the router;
 * the constructor makes a tile of each entry and supplies the router when it is tapped. Texts are
 * read from the catalogue while the data is built, so an existing panel keeps the language it was
 * made in.
 */
#include "features/profile/presentation/pages/profile/profile_role_context_panel.h"

#include "features/profile/presentation/pages/profile_widgets/profile_list_tiles.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QPointer>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

using Home = api::UserInfoDefaultHomePageEnum;

namespace {

// The route is captured by value, so the returned function can run long after the caller's
// temporary route is gone.
std::function<void(AppRouter &)> opens(PageRouteInfo route)
{
    return [route](AppRouter &router) { openRoute(router, route, u"ProfileRoleContextPanel"_qs); };
}

// The variant for targets given as a path with a query, such as the demand pool, where view and
// role travel in the address.
std::function<void(AppRouter &)> opensPath(QString path)
{
    return [path](AppRouter &router) { openRoute(router, path, u"ProfileRoleContextPanel"_qs); };
}

} // namespace

// Seller and deliverer are tested by name; every other value falls through to the buyer's list at
// the end, so a new role shows the buyer's shortcuts until it gets its own branch.
RoleContextConfig ProfileRoleContextPanel::configForRole(Home shellRole)
{
    const auto &l = l10n::catalogue();
    if (shellRole.value() == Home::SELLER) {
        return {u"storefront"_qs,
                l.sellerWorkspace(),
                {
                    {u"sellerStoreContextAction"_qs, u"tune"_qs, l.storeSettingsTitle(),
                     l.sellerStoreSettingsSubtitle(), opens(SellerStoreSettingsRoute())},
                    {u"sellerRatingContextAction"_qs, u"star_outline"_qs, l.ratingAndTrust(),
                     l.ratingAndTrustSubtitle(), opens(SellerRatingRoute())},
                    {u"sellerPublicDemandPoolContextAction"_qs, u"groups"_qs, l.demandPoolTitle(),
                     l.sellerDemandPoolSubtitle(), opensPath(u"/demands?view=open&role=seller"_qs)},
                }};
    }
    if (shellRole.value() == Home::DELIVERYER) {
        return {u"electric_scooter"_qs,
                l.deliveryWorkspace(),
                {
                    {u"deliveryHistoryContextAction"_qs, u"history"_qs, l.deliveryHistory(),
                     l.deliveryHistorySubtitle(), opens(HistoryOrdersRoute())},
                    {u"deliveryRegisterContextAction"_qs, u"badge"_qs, l.deliveryProfile(), l.deliveryProfileSubtitle(),
                     opens(DeliveryRegisterRoute())},
                }};
    }
    return {u"shopping_bag"_qs,
            l.buyerWorkspace(),
            {
                {u"buyerFavoritesContextAction"_qs, u"favorite_border"_qs, l.favoriteProducts(),
                 l.favoriteProductsSubtitle(), opens(FavoritesRoute())},
                {u"buyerPublicDemandPoolContextAction"_qs, u"groups"_qs, l.demandPoolTitle(),
                 l.buyerDemandPoolSubtitle(), opensPath(u"/demands?view=open&role=buyer"_qs)},
                {u"buyerAddressesContextAction"_qs, u"home_outlined"_qs, l.shippingAddress(),
                 l.shippingAddressSubtitle(), opens(MyAddressesRoute())},
                {u"buyerPromoContextAction"_qs, u"card_giftcard"_qs, l.myPromoCode(), l.myPromoCodeSubtitle(),
                 opens(MyPromoCodeRoute())},
                {u"buyerCreatorSubscriptionsContextAction"_qs, u"workspace_premium_outlined"_qs,
                 l.creatorSubscriptionsTitle(), l.creatorSubscriptionsSubtitle(), opens(CreatorSubscriptionsRoute())},
            }};
}

ProfileRoleContextPanel::ProfileRoleContextPanel(Home shellRole, AppRouter &router, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"profileRoleContextPanel"_qs);
    const RoleContextConfig config = configForRole(shellRole);
    // Taps come later than construction, and the router may be destroyed by then. The guarded
    // pointer turns null in that case and the tap does nothing.
    QPointer<AppRouter> target(&router);
    QList<QWidget *> tiles;
    for (qsizetype i = 0; i < config.actions.size(); ++i) {
        const RoleContextAction &action = config.actions[i];
        // Copied because action refers into config, a local that ends with the constructor, while
        // the tile's callback lives on.
        auto onTap = action.onTap;
        // The last argument is true for each tile but the final one: with the buyer's five entries
        // it is true for i = 0 to 3 and false for i = 4.
        auto *tile = new SecurityListTile(
            action.icon, action.title, action.subtitle,
            [target, onTap] {
                if (target)
                    onTap(*target);
            },
            i + 1 < config.actions.size());
        tile->setObjectName(action.id);
        tiles.append(tile);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MenuSection(config.title, config.icon, tiles, this));
}

} // namespace porlu::features::profile

#include "moc_profile_role_context_panel.cpp"
