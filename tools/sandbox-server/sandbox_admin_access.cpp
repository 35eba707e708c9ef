// The administrators' check and the table of their answers: every request under "/api/admin/" passes the
// check first, so no admin answer can leave it out.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

namespace porlu::sandbox {

using http::HttpReply;
using http::HttpRequest;

// Decides who may use the admin endpoints and hands each request to its handler. routeAdmin asks
// adminAccount before it looks at the table, so a caller without the role gets the same refusal
// for an unknown path as for a real one. The table is then searched from top to bottom, and the
// first row whose method and path both fit answers. Handlers receive the whole request and have to
// take ids and action words from its path themselves. A new endpoint needs only a row here and a
// member function of the right form.
const SandboxMarketplace::Account *SandboxMarketplace::adminAccount(const HttpRequest &request, Reply *refusal) const
{
    const std::optional<TokenClaims> claims = bearer(request);
    // The token only says who is calling; the role comes from the account as it stands now. A role
    // changed in the account therefore counts from the next request on, even with a token issued
    // before. A valid token whose account can't be found leaves the pointer null.
    const Account *admin = claims ? account(claims->userId) : nullptr;
    // No usable token and a token without an account get the same answer, which tells the client
    // to sign in. A signed-in account with another role gets 403 below, where signing in again as
    // the same user would not help.
    if (!admin) {
        *refusal = unauthorized();
        // The refusal is filled in exactly when null is returned, so a caller has to test the
        // pointer before it uses the reply.
        return nullptr;
    }
    // An exact, case-sensitive comparison: "admin" or an empty role is refused. It stands after
    // the null test because it reads through the pointer.
    if (admin->role != u"ADMIN") {
        *refusal = errorReply(403, "FORBIDDEN", QStringLiteral("Only an administrator may do this"));
        return nullptr;
    }
    // On success the refusal is left as the caller passed it. The account is const, so a handler
    // that uses this check to learn who is acting can't change the administrator through it.
    return admin;
}

// The table's paths start with "/admin", so the path passed in has to come without its "/api"
// part. It serves only to choose the row and to word the 404; the handler gets the request
// unchanged.
HttpReply SandboxMarketplace::routeAdmin(const HttpRequest &request, const QByteArray &path)
{
    Reply refusal;
    // Only the yes or no is used here and the account is dropped. A handler that needs to know
    // which administrator is acting has to look it up again from the request.
    if (!adminAccount(request, &refusal))
        return refusal;
    using Handler = HttpReply (SandboxMarketplace::*)(const HttpRequest &);
    // The table is static: it is built on the first admin request and then shared by all later
    // ones. That is why a row holds a pointer to a member function and no object; the object is
    // supplied at the call. The texts are string literals, which last as long as the program, so
    // plain pointers to them are enough.
    struct AdminRoute {
        // Compared by content and with case, so the rows spell the method in capitals as HTTP
        // does. One path may have several rows with different methods: GET and PUT on
        // "/admin/staking/config" lead to two handlers.
        const char *method;
        // Either a fixed path or a pattern with names in braces. The names serve the reader of the
        // table: nothing here passes the matched values on to the handler.
        const char *path;
        // A handler must be a non-const member that takes the request and returns an HttpReply; a
        // const member function does not convert to this type. Several rows may share one:
        // approve, reject and disable of a storefront home all call adminReviewStorefrontHome,
        // which can tell them apart only by the request's path. Renaming such an action in the
        // table means changing the handler as well.
        Handler handler;
    };
    // Each admin topic adds its answers here.
    static const std::vector<AdminRoute> routes = {
        // Stores (sandbox_admin_stores_logistics.cpp).
        {"POST", "/admin/stores/search", &SandboxMarketplace::adminSearchStores},
        {"POST", "/admin/stores", &SandboxMarketplace::adminCreateStore},
        {"POST", "/admin/stores/{storeId}/update", &SandboxMarketplace::adminUpdateStore},
        {"POST", "/admin/stores/{storeId}/enable", &SandboxMarketplace::adminEnableStore},
        {"POST", "/admin/stores/{storeId}/disable", &SandboxMarketplace::adminDisableStore},
        {"DELETE", "/admin/stores/{storeId}", &SandboxMarketplace::adminDeleteStore},
        {"POST", "/admin/delivery/deliveryers/search", &SandboxMarketplace::adminSearchRiders},
        {"PUT", "/admin/delivery/deliveryers/{deliveryerId}", &SandboxMarketplace::adminUpdateRider},
        {"POST", "/admin/delivery/deliveryers/{deliveryerId}/status", &SandboxMarketplace::adminSetRiderStatus},
        {"DELETE", "/admin/delivery/deliveryers/{deliveryerId}", &SandboxMarketplace::adminRevokeRider},
        // Orders, disputes and customer issues (sandbox_admin_orders.cpp).
        {"POST", "/admin/orders/search", &SandboxMarketplace::adminSearchOrders},
        {"GET", "/admin/orders/{orderId}", &SandboxMarketplace::adminOrderDetail},
        {"GET", "/admin/disputes/statistics", &SandboxMarketplace::adminDisputeStatistics},
        {"POST", "/admin/disputes/search", &SandboxMarketplace::adminSearchDisputes},
        {"GET", "/admin/disputes/{disputeId}", &SandboxMarketplace::adminDisputeDetail},
        {"POST", "/admin/disputes/{disputeId}/judge", &SandboxMarketplace::adminJudgeDispute},
        // The demand pool's review.
        {"POST", "/admin/demands/search", &SandboxMarketplace::adminSearchDemands},
        {"GET", "/admin/demands/{demandId}", &SandboxMarketplace::adminDemandDetail},
        {"GET", "/admin/demands/{demandId}/missing-requirements", &SandboxMarketplace::adminMissingRequirements},
        {"POST", "/admin/demands/{demandId}/status", &SandboxMarketplace::adminDemandStatus},
        {"POST", "/admin/demands/{demandId}/link-product", &SandboxMarketplace::adminLinkProduct},
        {"POST", "/admin/demands/{demandId}/offers/{offerId}/review", &SandboxMarketplace::adminReviewOffer},
        // Registration and slot-game traffic.
        {"GET", "/admin/traffic/registrations/overview", &SandboxMarketplace::adminRegistrationOverview},
        {"GET", "/admin/traffic/registrations/today", &SandboxMarketplace::adminTodayRegistrations},
        {"GET", "/admin/traffic/slot/overview", &SandboxMarketplace::adminSlotOverview},
        // Staking interest payouts (sandbox_admin_wallets_markets.cpp).
        {"POST", "/admin/staking/interest-records", &SandboxMarketplace::adminInterestRecords},
        {"GET", "/admin/staking/config", &SandboxMarketplace::adminStakingConfig},
        {"PUT", "/admin/staking/config", &SandboxMarketplace::adminUpdateStakingConfig},
        {"GET", "/admin/staking/next-interest-estimate", &SandboxMarketplace::adminNextInterestEstimate},
        {"POST", "/admin/exchange-rate-range/all", &SandboxMarketplace::adminExchangeRateRanges},
        // The community partner programme.
        {"GET", "/admin/community-partners", &SandboxMarketplace::adminListPartners},
        {"POST", "/admin/community-partners/telegram-group", &SandboxMarketplace::adminUpsertPartner},
        {"GET", "/admin/community-partners/applications", &SandboxMarketplace::adminListPartnerApplications},
        {"POST", "/admin/community-partners/applications/{applicationId}/approve",
         &SandboxMarketplace::adminApprovePartnerApplication},
        {"POST", "/admin/community-partners/applications/{applicationId}/reject",
         &SandboxMarketplace::adminRejectPartnerApplication},
        {"GET", "/admin/community-partners/invitations", &SandboxMarketplace::adminListPartnerInvitations},
        {"POST", "/admin/community-partners/invitations", &SandboxMarketplace::adminCreatePartnerInvitation},
        {"POST", "/admin/community-partners/invitations/{invitationId}/cancel",
         &SandboxMarketplace::adminCancelPartnerInvitation},
        {"GET", "/admin/community-partners/group-evaluations", &SandboxMarketplace::adminListGroupEvaluations},
        {"POST", "/admin/community-partners/group-evaluations", &SandboxMarketplace::adminEvaluateGroup},
        {"POST", "/admin/community-partners/{partnerId}/status", &SandboxMarketplace::adminPartnerStatus},
        // The knowledge base, its waiting questions and the auto-reply rules (sandbox_admin_operations.cpp).
        {"GET", "/admin/knowledge", &SandboxMarketplace::adminListKnowledge},
        {"POST", "/admin/knowledge", &SandboxMarketplace::adminAddKnowledge},
        {"GET", "/admin/knowledge/search", &SandboxMarketplace::adminSearchKnowledge},
        {"GET", "/admin/knowledge/count", &SandboxMarketplace::adminCountKnowledge},
        {"GET", "/admin/knowledge/pending", &SandboxMarketplace::adminListPendingQuestions},
        {"GET", "/admin/knowledge/pending/count", &SandboxMarketplace::adminCountPendingQuestions},
        {"POST", "/admin/knowledge/pending/{id}/resolve", &SandboxMarketplace::adminResolvePendingQuestion},
        {"POST", "/admin/knowledge/pending/{id}/ignore", &SandboxMarketplace::adminIgnorePendingQuestion},
        {"DELETE", "/admin/knowledge/{id}", &SandboxMarketplace::adminDeleteKnowledge},
        {"POST", "/admin/auto-reply/configs/search", &SandboxMarketplace::adminSearchAutoReplies},
        {"POST", "/admin/auto-reply/configs", &SandboxMarketplace::adminCreateAutoReply},
        {"PUT", "/admin/auto-reply/configs/{id}/toggle", &SandboxMarketplace::adminToggleAutoReply},
        {"PUT", "/admin/auto-reply/configs/{id}", &SandboxMarketplace::adminUpdateAutoReply},
        {"DELETE", "/admin/auto-reply/configs/{id}", &SandboxMarketplace::adminDeleteAutoReply},
        {"GET", "/admin/auto-reply/stats", &SandboxMarketplace::adminAutoReplyStats},
        {"POST", "/admin/auto-reply/stats/reset", &SandboxMarketplace::adminResetAutoReplyStats},
        // The Telegram group monitor (sandbox_admin_tg_groups.cpp).
        {"GET", "/admin/telegram-monitor/groups", &SandboxMarketplace::adminTgGroups},
        {"GET", "/admin/telegram-monitor/routing-status", &SandboxMarketplace::adminTgRoutingStatus},
        {"GET", "/admin/telegram-monitor/groups/{groupId}/detail", &SandboxMarketplace::adminTgGroupDetail},
        {"POST", "/admin/telegram-monitor/groups/{groupId}/edit", &SandboxMarketplace::adminTgEditGroup},
        {"POST", "/admin/telegram-monitor/groups/{groupId}/ai-simulate", &SandboxMarketplace::adminTgSimulate},
        // Products and product reports.
        {"POST", "/admin/products/search", &SandboxMarketplace::adminSearchProducts},
        {"POST", "/admin/products/{productId}/update", &SandboxMarketplace::adminUpdateProduct},
        {"GET", "/admin/reports/stats", &SandboxMarketplace::adminReportStats},
        {"GET", "/admin/reports", &SandboxMarketplace::adminListReports},
        {"POST", "/admin/reports/{reportId}/resolve", &SandboxMarketplace::adminResolveReport},
        {"POST", "/admin/reports/{reportId}/dismiss", &SandboxMarketplace::adminDismissReport},
        // Member accounts (sandbox_admin_members.cpp).
        {"POST", "/admin/members/search", &SandboxMarketplace::adminSearchMembers},
        {"POST", "/admin/members/create-user", &SandboxMarketplace::adminCreateMember},
        {"POST", "/admin/members/{memberId}/update", &SandboxMarketplace::adminUpdateMember},
        {"POST", "/admin/members/{memberId}/status", &SandboxMarketplace::adminUpdateMemberStatus},
        {"POST", "/admin/members/{memberId}/reset-password", &SandboxMarketplace::adminResetMemberPassword},
        // Catalogue governance: classification suggestions, taxonomy proposals, the dry run.
        {"GET", "/admin/product-taxonomy/classification-suggestions", &SandboxMarketplace::adminListSuggestions},
        {"POST", "/admin/product-taxonomy/classification-suggestions/{id}/apply",
         &SandboxMarketplace::adminSuggestionAction},
        {"POST", "/admin/product-taxonomy/classification-suggestions/{id}/override",
         &SandboxMarketplace::adminSuggestionAction},
        {"POST", "/admin/product-taxonomy/classification-suggestions/{id}/ignore",
         &SandboxMarketplace::adminSuggestionAction},
        {"POST", "/admin/product-taxonomy/proposals/dry-run", &SandboxMarketplace::adminDryRunRecategorization},
        {"GET", "/admin/product-taxonomy/proposals", &SandboxMarketplace::adminListProposals},
        {"POST", "/admin/product-taxonomy/proposals/{id}/review", &SandboxMarketplace::adminProposalAction},
        {"POST", "/admin/product-taxonomy/proposals/{id}/implemented", &SandboxMarketplace::adminProposalAction},
        // Scheduled jobs and the entrances' maintenance switches (sandbox_admin_system.cpp).
        {"GET", "/admin/scheduler/job-types", &SandboxMarketplace::adminSchedulerJobTypes},
        {"POST", "/admin/scheduler/execute", &SandboxMarketplace::adminExecuteSchedulerJob},
        {"GET", "/admin/system-config/maintenance", &SandboxMarketplace::adminMaintenanceStatus},
        {"PUT", "/admin/system-config/maintenance/seller", &SandboxMarketplace::adminSetSellerMaintenance},
        {"PUT", "/admin/system-config/maintenance/delivery", &SandboxMarketplace::adminSetDeliveryMaintenance},
        // Storefront homes in review and the product list's carousel (sandbox_admin_storefront.cpp).
        {"GET", "/admin/storefront-homes/reviewing", &SandboxMarketplace::adminReviewingStorefrontHomes},
        {"POST", "/admin/storefront-homes/{sellerId}/approve", &SandboxMarketplace::adminReviewStorefrontHome},
        {"POST", "/admin/storefront-homes/{sellerId}/reject", &SandboxMarketplace::adminReviewStorefrontHome},
        {"POST", "/admin/storefront-homes/{sellerId}/disable", &SandboxMarketplace::adminReviewStorefrontHome},
        {"GET", "/admin/marketplace-ui/product-list-carousel", &SandboxMarketplace::adminProductListCarousel},
        {"PATCH", "/admin/marketplace-ui/product-list-carousel/items/status",
         &SandboxMarketplace::adminCarouselItemStatus},
        {"PUT", "/admin/marketplace-ui/product-list-carousel/items", &SandboxMarketplace::adminUpsertCarouselItem},
    };
    // The order of the rows counts where a fixed path and a pattern have the same shape. GET
    // "/admin/disputes/statistics" stands before "/admin/disputes/{disputeId}", so it is found
    // first whatever the placeholder accepts. New fixed paths belong above such a pattern too.
    for (const AdminRoute &entry : routes) {
        // The method is tested first, which spares the pattern match for rows that can't fit.
        // DELETE on "/admin/stores/7" passes over the POST rows for stores and reaches
        // adminDeleteStore. Plain equality settles the fixed paths, and matchesPattern is tried
        // only when that fails.
        if (request.method == entry.method && (path == entry.path || matchesPattern(entry.path, path)))
            return (this->*entry.handler)(request);
    }
    // Also the answer for a known path with the wrong method, such as PATCH on "/admin/stores";
    // the message names both so the mismatch can be seen. Latin-1 gives every byte a character, so
    // odd bytes in the path can't break the text, and filling both markers in one pass leaves a
    // "%2" inside the path as it is.
    return errorReply(
        404, "NOT_FOUND",
        QStringLiteral("No endpoint %1 %2").arg(QString::fromLatin1(request.method), QString::fromLatin1(path)));
}

} // namespace porlu::sandbox
