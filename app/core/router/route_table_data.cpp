#include "core/router/route_table.h"

#include "core/router/routes.h"

namespace porlu::core {

namespace {

RouteEntry route(const char *path, const PageInfo &page, RouteGuards guards, bool initial = false,
                 QList<RouteEntry> children = {})
{
    RouteEntry e;
    e.path = QString::fromLatin1(path);
    e.page = &page;
    e.guards = guards;
    e.initial = initial;
    e.children = std::move(children);
    return e;
}

RouteEntry redirect(const char *path, const char *target)
{
    RouteEntry e;
    e.path = QString::fromLatin1(path);
    e.redirectTo = QString::fromLatin1(target);
    return e;
}

} // namespace

const QList<RouteEntry> &routeTable()
{
    static const QList<RouteEntry> entries = {
        route("/login", LoginRoute::page(), RouteGuards::Account, true),
        route("/reset-password", ResetPasswordRoute::page(), RouteGuards::None),
        route("/forgot-password", ForgotPasswordRoute::page(), RouteGuards::None),
        route("/oauth2-callback", OAuth2CallbackRoute::page(), RouteGuards::None),
        route("/orders", OrdersTabRoute::page(), RouteGuards::Account),
        route("/products/:productId", UserProductDetailRoute::page(), RouteGuards::None),
        route("/store/:sellerId", UserStoreRoute::page(), RouteGuards::None),
        route("/preview/products/:productId", PublicProductPreviewRoute::page(), RouteGuards::None),
        route("/preview/store/:sellerId", PublicStorePreviewRoute::page(), RouteGuards::None),
        route("/storefront/home/:sellerId", PublicStorefrontHomeRoute::page(), RouteGuards::None),
        route("/seller/product", SellerProductRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/product/import", ProductImportRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/product/import-pc", ProductImportPCRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/product/ai-import-setup", AiProductImportSetupRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/application", SellerApplicationRoute::page(), RouteGuards::AccountAdmin),
        route("/delivery/register", DeliveryRegisterRoute::page(), RouteGuards::AccountAdmin),
        route("/delivery/orders/:orderId", DeliveryOrderDetailRoute::page(), RouteGuards::AccountAdmin),
        route("/delivery/history-orders", HistoryOrdersRoute::page(), RouteGuards::AccountAdmin),
        route("/edit-profile", EditProfileRoute::page(), RouteGuards::Account),
        route("/avatar-edit", AvatarEditRoute::page(), RouteGuards::Account),
        route("/address", MyAddressesRoute::page(), RouteGuards::Account),
        route("/promo-code", MyPromoCodeRoute::page(), RouteGuards::Account),
        route("/creator-subscriptions", CreatorSubscriptionsRoute::page(), RouteGuards::Account),
        route("/demands", BuyerDemandPoolRoute::page(), RouteGuards::Account),
        route("/betting", BettingMarketsRoute::page(), RouteGuards::Account),
        route("/betting/:marketId", BettingMarketDetailRoute::page(), RouteGuards::Account),
        route("/my-bets", MyBetsRoute::page(), RouteGuards::Account),
        route("/address/add", AddAddressRoute::page(), RouteGuards::Account),
        route("/security", SecuritySettingsRoute::page(), RouteGuards::Account),
        route("/account-bindings", AccountBindingsRoute::page(), RouteGuards::Account),
        route("/messages", MessageCenterRoute::page(), RouteGuards::Account),
        route("/help", HelpCenterRoute::page(), RouteGuards::Account),
        route("/help/chatgpt-mcp", ChatGptMcpGuideRoute::page(), RouteGuards::Account),
        route("/help/mcp-tools", McpToolsCatalogRoute::page(), RouteGuards::Account),
        route("/customer-issues", CustomerIssueRoute::page(), RouteGuards::Account),
        route("/about", AboutUsRoute::page(), RouteGuards::Account),
        route("/app-download", AppDownloadRoute::page(), RouteGuards::None),
        route("/tg/group/admin", TgGroupAdminRoute::page(), RouteGuards::Account),
        route("/web-push-settings", WebPushSettingsRoute::page(), RouteGuards::Account),
        route("/wallet/deposit", DepositRoute::page(), RouteGuards::Account),
        route("/wallet/withdraw", WithdrawRoute::page(), RouteGuards::Account),
        route("/wallet/stake-form", StakeFormRoute::page(), RouteGuards::Account),
        route("/delivery", DeliveryRoute::page(), RouteGuards::AccountAdmin),
        route("/privacy-policy", PrivacyPolicyRoute::page(), RouteGuards::Account),
        route("/user-agreement", UserAgreementRoute::page(), RouteGuards::Account),
        route("/chat", ChatSessionListRoute::page(), RouteGuards::Account),
        redirect("/chats", "/chat"),
        route("/chat/:sessionId", ChatRoute::page(), RouteGuards::Account),
        route("/chat/new/:receiverId", NewChatRoute::page(), RouteGuards::Account),
        route("/search", ProductSearchRoute::page(), RouteGuards::None),
        route("/home", UserHomeRoute::page(), RouteGuards::None),
        route("/admin/demands", AdminDemandPoolRoute::page(), RouteGuards::AccountAdmin),
        route("/admin", AdminShellRoute::page(), RouteGuards::AccountAdmin, false,
              {route("statistics", StatisticsRoute::page(), RouteGuards::AccountAdmin, true)}),
        route("/admin/reports", AdminReportsRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/promo-codes", AdminPromoCodesEntryRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/disputes", DisputeManagementRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/reviews", ReviewManagementRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/betting-markets", BettingMarketsManagementRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/knowledge", KnowledgeManagementRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/customer-issues", CustomerIssueManagementRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/tg/group-monitor", TGGroupMonitorRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/users", UserManagementRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/stores", StoreManagementRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/products", AdminProductManagementRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/orders", OrderManagementRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/withdraws", WithdrawManagementRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/delivery", DeliveryManagementRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/messages", AdminMessageRoute::page(), RouteGuards::AccountAdmin),
        route("/admin/files", FileManagementRoute::page(), RouteGuards::AccountAdmin),
        route("/orders/:orderId", UserOrderDetailRoute::page(), RouteGuards::Account),
        route("/orders/:id/rating", OrderRatingRoute::page(), RouteGuards::Account),
        route("/orders/:orderId/refund", RefundDetailRoute::page(), RouteGuards::Account),
        route("/orders/:orderId/refund/request", RefundRequestRoute::page(), RouteGuards::Account),
        route("/orders/:orderId/dispute/request", DisputeRequestRoute::page(), RouteGuards::Account),
        route("/orders/:orderId/refund/review", SellerRefundReviewRoute::page(), RouteGuards::Account),
        route("/orders/:orderId/refund/shipping", ReturnShippingRoute::page(), RouteGuards::Account),
        route("/seller", SellerHomeRoute::page(), RouteGuards::AccountAdmin, false,
              {route("home", SellerHomeRoute::page(), RouteGuards::AccountAdmin, false),
               route("products", SellerProductManagementRoute::page(), RouteGuards::AccountAdmin, false),
               route("messages", SellerMessageRoute::page(), RouteGuards::AccountAdmin, false),
               route("orders", SellerOrderManagementRoute::page(), RouteGuards::AccountAdmin, false),
               route("wallet", SellerWalletRoute::page(), RouteGuards::AccountAdmin, false)}),
        route("/seller/analytics", SellerAnalyticsRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/store-settings", SellerStoreSettingsRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/storefront-home", SellerStorefrontHomeRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/storefront-home/edit", SellerStorefrontHomeEditRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/storefront-home/preview", SellerStorefrontHomePreviewRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/orders/:orderId", SellerOrderDetailRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/guidelines", SellerGuidelinesRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/rating", SellerRatingRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/creator-contents", SellerCreatorContentsRoute::page(), RouteGuards::AccountAdmin),
        route("/seller/demands", SellerDemandPoolRoute::page(), RouteGuards::AccountAdmin),
        route("/transactions", TransactionHistoryRoute::page(), RouteGuards::Account),
        route("/transactions/:id", TransactionDetailRoute::page(), RouteGuards::Account),
        route("/checkout", CheckoutRoute::page(), RouteGuards::Account),
        route("/purchase-confirm", ProductPurchaseConfirmRoute::page(), RouteGuards::Account),
        route("/pickup-address-setting", PickupAddressSettingRoute::page(), RouteGuards::Account),
        route("/cart", CartRoute::page(), RouteGuards::None),
        route("/favorites", FavoritesRoute::page(), RouteGuards::Account),
        routeEntry<NotFoundRoute>(),
        redirect("/games", "/not-found"),
        route("/games/:gameId", SlotGameRoute::page(), RouteGuards::Account),
        redirect("*", "/not-found")};
    return entries;
}

} // namespace porlu::core
