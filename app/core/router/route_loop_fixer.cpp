/*
 * Replaces what the router shows with a fixed destination, either the home after sign-in or the
 * list a detail page belongs to. Destinations given as route objects go through replaceAll, which
 * takes a whole new stack, and those given as paths with a tab query go through replacePath.
 * Nothing is kept between calls apart from a logger.
 */
#include "core/router/route_loop_fixer.h"

#include "core/async/attempt.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/utils/logger_config.h"

namespace porlu::core {

QCoro::Task<> RouteLoopFixer::safeNavigateToHome(AppRouter &router, std::optional<QString> defaultHomePage)
{
    static Logger &logger = LoggerConfig::getLogger(u"RouteLoopFixer"_qs);
    // The buyer's home stands unless a known value replaces it, so a missing or unknown default
    // page also ends there. Case does not matter: "seller" and "SELLER" both open the seller's
    // home.
    PageRouteInfo home = UserHomeRoute();
    if (defaultHomePage) {
        logger.info(u"🎯 根据 defaultHomePage 导航: "_qs + *defaultHomePage);
        const QString upper = defaultHomePage->toUpper();
        if (upper == QLatin1String("SELLER")) {
            home = SellerHomeRoute();
            logger.info(u"✅ 導航到賣家首頁"_qs);
        } else if (upper == QLatin1String("DELIVERYER")) {
            home = DeliveryRoute();
            logger.info(u"✅ 導航到外送員首頁"_qs);
        } else if (upper == QLatin1String("ADMIN")) {
            home = AdminShellRoute();
            logger.info(u"✅ 導航到管理員首頁"_qs);
        } else {
            logger.info(u"✅ 導航到買家首頁"_qs);
        }
    } else {
        logger.info(u"✅ 使用預設買家首頁"_qs);
    }
    QList<PageRouteInfo> stack;
    stack << home;
    const auto replaced = co_await attempt(router.replaceAll(std::move(stack)));
    // The failure ends here in the log; the caller gets no sign of it.
    if (!replaced) {
        logger.severe(u"❌ 安全導航失敗: "_qs + replaced.describeForLog());
        co_return;
    }
    logger.info(u"✅ 安全導航完成"_qs);
}

QCoro::Task<> DetailBackNavigation::toBuyerProducts(AppRouter &router)
{
    QList<PageRouteInfo> stack;
    stack << UserHomeRoute(UnifiedTabType::product);
    // Awaited without attempt, unlike safeNavigateToHome, so an exception reaches the caller.
    co_await router.replaceAll(std::move(stack));
}

QCoro::Task<> DetailBackNavigation::toSellerProducts(AppRouter &router)
{
    co_await router.replacePath(u"/seller?tab=products"_qs);
}

QCoro::Task<> DetailBackNavigation::toBuyerOrders(AppRouter &router)
{
    QList<PageRouteInfo> stack;
    stack << UserHomeRoute(UnifiedTabType::orders);
    co_await router.replaceAll(std::move(stack));
}

QCoro::Task<> DetailBackNavigation::toSellerOrders(AppRouter &router)
{
    co_await router.replacePath(u"/seller?tab=orders"_qs);
}

QCoro::Task<> DetailBackNavigation::toDeliveryOrders(AppRouter &router)
{
    co_await router.replacePath(u"/delivery?tab=orders"_qs);
}

QCoro::Task<> DetailBackNavigation::toWalletTransactions(AppRouter &router)
{
    QList<PageRouteInfo> stack;
    // The list runs from bottom to top: the wallet tab lies under the history, so going back from
    // the history lands on the wallet.
    stack << UserHomeRoute(UnifiedTabType::wallet) << TransactionHistoryRoute();
    co_await router.replaceAll(std::move(stack));
}

QCoro::Task<> DetailBackNavigation::toBettingMarkets(AppRouter &router)
{
    QList<PageRouteInfo> stack;
    stack << BettingMarketsRoute();
    co_await router.replaceAll(std::move(stack));
}

} // namespace porlu::core
