// The administrators' check and the table of their answers: every request under "/api/admin/" passes the
// check first, so no admin answer can leave it out.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

namespace porlu::sandbox {

using http::HttpReply;
using http::HttpRequest;

const SandboxMarketplace::Account *SandboxMarketplace::adminAccount(const HttpRequest &request, Reply *refusal) const
{
    const std::optional<TokenClaims> claims = bearer(request);
    const Account *admin = claims ? account(claims->userId) : nullptr;
    if (!admin) {
        *refusal = unauthorized();
        return nullptr;
    }
    if (admin->role != u"ADMIN") {
        *refusal = errorReply(403, "FORBIDDEN", QStringLiteral("Only an administrator may do this"));
        return nullptr;
    }
    return admin;
}

HttpReply SandboxMarketplace::routeAdmin(const HttpRequest &request, const QByteArray &path)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    using Handler = HttpReply (SandboxMarketplace::*)(const HttpRequest &);
    struct AdminRoute {
        const char *method;
        const char *path;
        Handler handler;
    };
    // Each admin topic adds its answers here.
    static const std::vector<AdminRoute> routes = {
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
        // Products and product reports.
        {"POST", "/admin/products/search", &SandboxMarketplace::adminSearchProducts},
        {"POST", "/admin/products/{productId}/update", &SandboxMarketplace::adminUpdateProduct},
        {"GET", "/admin/reports/stats", &SandboxMarketplace::adminReportStats},
        {"GET", "/admin/reports", &SandboxMarketplace::adminListReports},
        {"POST", "/admin/reports/{reportId}/resolve", &SandboxMarketplace::adminResolveReport},
        {"POST", "/admin/reports/{reportId}/dismiss", &SandboxMarketplace::adminDismissReport},
    };
    for (const AdminRoute &entry : routes) {
        if (request.method == entry.method && (path == entry.path || matchesPattern(entry.path, path)))
            return (this->*entry.handler)(request);
    }
    return errorReply(
        404, "NOT_FOUND",
        QStringLiteral("No endpoint %1 %2").arg(QString::fromLatin1(request.method), QString::fromLatin1(path)));
}

} // namespace porlu::sandbox
