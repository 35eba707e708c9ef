/*
 * Holds the ordered list that paths are matched against and route names are looked up in. The
 * lookup takes the first entry that fits, so position is part of the meaning: moving a line can
 * change which page a path opens. Redirects stand among the routes under the same rule, and the
 * last of them catches whatever nothing above it took. Nested entries are tried only after their
 * parent has matched the front of the path.
 */
#include "core/router/route_table.h"

#include "core/router/routes.h"

namespace porlu::core {

namespace {

// Builds an entry with no page, guards or children, so code that walks the table must ask
// isRedirect() before it reads the page. It applies to the whole path only: "/chats" is
// redirected, but "/chats/5" has a segment left over and goes on to the entries below.
RouteEntry redirect(const char *path, const char *target)
{
    RouteEntry e;
    // Latin-1 reads one byte as one character, so both arguments should be plain ASCII; a UTF-8
    // letter outside it would turn into several characters.
    e.path = QString::fromLatin1(path);
    // The target must not be empty, since isRedirect() tests just that. With an empty one the
    // entry would pass for a route, and the lookup would follow its null page.
    e.redirectTo = QString::fromLatin1(target);
    return e;
}

} // namespace

// The entries in match order. Each route class states its own path and guards (routes.h); what this list adds
// is the order, the nesting of child routes, the initial entries and the redirects.
const QList<RouteEntry> &routeTable()
{
    // Put a fixed path before a parameter pattern that could also take it. "*" must stay last,
    // because it takes any path and hides what follows. An entry covering "/not-found" has to
    // stand before it, or "*" would lead back to itself until resolvePath gives up. The sign-in
    // entry is initial and answers the empty path. The admin shell's own path opens the statistics
    // child with it; the seller shell has no initial child, so its own path opens the shell alone.
    static const QList<RouteEntry> entries = {
        routeEntry<LoginRoute>(true),
        routeEntry<ResetPasswordRoute>(),
        routeEntry<ForgotPasswordRoute>(),
        routeEntry<OAuth2CallbackRoute>(),
        routeEntry<OrdersTabRoute>(),
        routeEntry<UserProductDetailRoute>(),
        routeEntry<UserStoreRoute>(),
        routeEntry<PublicProductPreviewRoute>(),
        routeEntry<PublicStorePreviewRoute>(),
        routeEntry<PublicStorefrontHomeRoute>(),
        routeEntry<SellerProductRoute>(),
        routeEntry<ProductImportRoute>(),
        routeEntry<ProductImportPCRoute>(),
        routeEntry<AiProductImportSetupRoute>(),
        routeEntry<SellerApplicationRoute>(),
        routeEntry<DeliveryRegisterRoute>(),
        routeEntry<DeliveryOrderDetailRoute>(),
        routeEntry<HistoryOrdersRoute>(),
        routeEntry<EditProfileRoute>(),
        routeEntry<AvatarEditRoute>(),
        routeEntry<MyAddressesRoute>(),
        routeEntry<MyPromoCodeRoute>(),
        routeEntry<CreatorSubscriptionsRoute>(),
        routeEntry<BuyerDemandPoolRoute>(),
        routeEntry<BettingMarketsRoute>(),
        routeEntry<BettingMarketDetailRoute>(),
        routeEntry<MyBetsRoute>(),
        routeEntry<AddAddressRoute>(),
        routeEntry<SecuritySettingsRoute>(),
        routeEntry<AccountBindingsRoute>(),
        routeEntry<MessageCenterRoute>(),
        routeEntry<HelpCenterRoute>(),
        routeEntry<ChatGptMcpGuideRoute>(),
        routeEntry<McpToolsCatalogRoute>(),
        routeEntry<CustomerIssueRoute>(),
        routeEntry<AboutUsRoute>(),
        routeEntry<AppDownloadRoute>(),
        routeEntry<TgGroupAdminRoute>(),
        routeEntry<WebPushSettingsRoute>(),
        routeEntry<DepositRoute>(),
        routeEntry<WithdrawRoute>(),
        routeEntry<StakeFormRoute>(),
        routeEntry<DeliveryRoute>(),
        routeEntry<PrivacyPolicyRoute>(),
        routeEntry<UserAgreementRoute>(),
        routeEntry<ChatSessionListRoute>(),
        redirect("/chats", "/chat"),
        routeEntry<ChatRoute>(),
        routeEntry<NewChatRoute>(),
        routeEntry<ProductSearchRoute>(),
        routeEntry<UserHomeRoute>(),
        routeEntry<AdminDemandPoolRoute>(),
        routeEntry<AdminShellRoute>(false, {routeEntry<StatisticsRoute>(true)}),
        routeEntry<AdminReportsRoute>(),
        routeEntry<AdminPromoCodesEntryRoute>(),
        routeEntry<DisputeManagementRoute>(),
        routeEntry<ReviewManagementRoute>(),
        routeEntry<BettingMarketsManagementRoute>(),
        routeEntry<KnowledgeManagementRoute>(),
        routeEntry<CustomerIssueManagementRoute>(),
        routeEntry<TGGroupMonitorRoute>(),
        routeEntry<UserManagementRoute>(),
        routeEntry<StoreManagementRoute>(),
        routeEntry<AdminProductManagementRoute>(),
        routeEntry<OrderManagementRoute>(),
        routeEntry<WithdrawManagementRoute>(),
        routeEntry<DeliveryManagementRoute>(),
        routeEntry<AdminMessageRoute>(),
        routeEntry<FileManagementRoute>(),
        routeEntry<UserOrderDetailRoute>(),
        routeEntry<OrderRatingRoute>(),
        routeEntry<RefundDetailRoute>(),
        routeEntry<RefundRequestRoute>(),
        routeEntry<DisputeRequestRoute>(),
        routeEntry<SellerRefundReviewRoute>(),
        routeEntry<ReturnShippingRoute>(),
        routeEntry<SellerHomeRoute>(false,
                                    {routeEntryAt<SellerHomeRoute>(u"home"), routeEntry<SellerProductManagementRoute>(),
                                     routeEntry<SellerMessageRoute>(), routeEntry<SellerOrderManagementRoute>(),
                                     routeEntry<SellerWalletRoute>()}),
        routeEntry<SellerAnalyticsRoute>(),
        routeEntry<SellerStoreSettingsRoute>(),
        routeEntry<SellerStorefrontHomeRoute>(),
        routeEntry<SellerStorefrontHomeEditRoute>(),
        routeEntry<SellerStorefrontHomePreviewRoute>(),
        routeEntry<SellerOrderDetailRoute>(),
        routeEntry<SellerGuidelinesRoute>(),
        routeEntry<SellerRatingRoute>(),
        routeEntry<SellerCreatorContentsRoute>(),
        routeEntry<SellerDemandPoolRoute>(),
        routeEntry<TransactionHistoryRoute>(),
        routeEntry<TransactionDetailRoute>(),
        routeEntry<CheckoutRoute>(),
        routeEntry<ProductPurchaseConfirmRoute>(),
        routeEntry<PickupAddressSettingRoute>(),
        routeEntry<CartRoute>(),
        routeEntry<FavoritesRoute>(),
        routeEntry<NotFoundRoute>(),
        redirect("/games", "/not-found"),
        routeEntry<SlotGameRoute>(),
        redirect("*", "/not-found")};
    // The list is built on the first call, and C++ makes that safe for several threads at once. It
    // is const and stays until the program ends, so the entry pointers that resolvePath and
    // entryForRoute return from it remain valid.
    return entries;
}

} // namespace porlu::core
