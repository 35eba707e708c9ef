#include "core/router/admin_route_guard.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include <QPointer>
#include <QTimer>

#include <stdexcept>

namespace porlu::core {

namespace {

QCoro::Task<> redirect(QPointer<AppRouter> router, QString path, QString success, QString failure)
{
    static Logger &logger = LoggerConfig::getLogger(u"AdminRouteGuard"_qs);
    if (!router)
        co_return;
    const auto shown = co_await attempt(router->redirectPath(path));
    if (shown)
        logger.info(success);
    else
        logger.severe(failure + shown.describeForLog());
}

QCoro::Task<QString> currentRole(UserPreferences *preferences)
{
    if (!preferences)
        throw std::runtime_error("UserPreferences is not available");
    const QString role = co_await preferences->getCurrentUserRole();
    co_return role;
}

} // namespace

AdminRouteGuard::AdminRouteGuard(UserPreferences *preferences)
    : m_preferences(preferences)
    , m_log(LoggerConfig::getLogger(u"AdminRouteGuard"_qs))
{}

const QStringList &AdminRouteGuard::adminRouteNames()
{
    static const QStringList names = {
        u"AdminShellRoute"_qs,
        u"UserManagementRoute"_qs,
        u"AdminMessageRoute"_qs,
        u"AdminProductManagementRoute"_qs,
        u"StoreManagementRoute"_qs,
        u"OrderManagementRoute"_qs,
        u"WithdrawManagementRoute"_qs,
        u"RechargeManagementRoute"_qs,
        u"StakeManagementRoute"_qs,
        u"DisputeManagementRoute"_qs,
        u"CustomerIssueManagementRoute"_qs,
        u"DeliveryManagementRoute"_qs,
        u"ReviewManagementRoute"_qs,
        u"StatisticsRoute"_qs,
        u"DeliveryServiceManagementRoute"_qs,
        u"AutoReplyConfigRoute"_qs,
        u"FileManagementRoute"_qs,
        u"AppVersionManagementRoute"_qs,
        u"UserDetailRoute"_qs,
        u"AdminTransactionDetailRoute"_qs,
        u"DisputeDetailRoute"_qs,
        u"DeliveryDetailRoute"_qs,
        u"ReviewDetailRoute"_qs,
        u"AdminReportsRoute"_qs,
        u"AdminPromoCodesEntryRoute"_qs,
        u"BettingMarketsManagementRoute"_qs,
        u"BettingRecordsManagementRoute"_qs,
        u"KnowledgeManagementRoute"_qs,
        u"TGGroupMonitorRoute"_qs,
        u"TGActivityManagementRoute"_qs,
        u"AdminDemandPoolRoute"_qs,
    };
    return names;
}

bool AdminRouteGuard::isAdminRoute(const QString &routeName)
{
    return adminRouteNames().contains(routeName);
}

bool AdminRouteGuard::isSellerRoute(const QString &routeName)
{
    return routeName.contains(QLatin1String("Seller")) || routeName.contains(QLatin1String("Product"));
}

void AdminRouteGuard::redirectLater(AppRouter &router, QString path, QString success, QString failure)
{
    // Not cancelled by later navigations: it replaces whatever is current when it fires.
    QTimer::singleShot(kRedirectDelayMs, this, [router = QPointer<AppRouter>(&router), path, success, failure] {
        startDetached(redirect(router, path, success, failure), u"admin guard redirect"_qs);
    });
}

QCoro::Task<> AdminRouteGuard::onNavigation(std::shared_ptr<NavigationResolver> resolver, AppRouter &router)
{
    const QString target = resolver->route().name();
    m_log.info(u"🛡️ [ADMIN_GUARD] Checking navigation: "_qs + router.currentRouteName() + u" -> "_qs + target);
    const auto storedRole = co_await attempt(currentRole(m_preferences));
    // A role that cannot be read is no administrator's: the console stays shut, the rest is open as to anyone.
    const QString role = storedRole ? *storedRole : QString();
    if (!storedRole)
        m_log.severe(u"❌ [ADMIN_GUARD] Admin route guard check failed, treating the user as no administrator: "_qs
                     + storedRole.describeForLog());
    if (storedRole)
        m_log.info(u"🛡️ [ADMIN_GUARD] User role: "_qs + role);
    if (role == QLatin1String("ADMIN")) {
        if (isAdminRoute(target) || isSellerRoute(target)) {
            m_log.info(u"✅ [ADMIN_GUARD] Admin accessing allowed route, allowing: "_qs + target);
            resolver->next(true);
        } else {
            m_log.warning(u"⚠️ [ADMIN_GUARD] Admin trying to access non-admin route, redirecting to /admin: "_qs
                          + target);
            resolver->next(true);
            redirectLater(router, u"/admin"_qs, u"✅ [ADMIN_GUARD] Successfully navigated to /admin"_qs,
                          u"❌ [ADMIN_GUARD] Navigation to /admin failed: "_qs);
        }
    } else if (isAdminRoute(target)) {
        m_log.warning(u"⚠️ [ADMIN_GUARD] Non-admin trying to access admin route, redirecting to /home: "_qs
                      + target);
        resolver->next(false);
        redirectLater(router, u"/home"_qs, u"✅ [ADMIN_GUARD] Successfully redirected non-admin to /home"_qs,
                      u"❌ [ADMIN_GUARD] Navigation to /home failed: "_qs);
    } else {
        m_log.info(u"✅ [ADMIN_GUARD] Non-admin accessing non-admin route, allowing: "_qs + target);
        resolver->next(true);
    }
}

} // namespace porlu::core
