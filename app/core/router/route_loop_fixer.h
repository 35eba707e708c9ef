#pragma once

#include <QCoroTask>

#include <QString>

#include <optional>

namespace porlu::core {

class AppRouter;

// Ends a sign-in: throws the whole route stack away and shows the home of the default home page, so the
// sign-in page cannot be reached again by going back.
class RouteLoopFixer
{
public:
    // Never fails.
    static QCoro::Task<> safeNavigateToHome(AppRouter &router, std::optional<QString> defaultHomePage = std::nullopt);
};

// How detail pages return to their list: they replace the stack, or the top route, with a fixed list page.
class DetailBackNavigation
{
public:
    static QCoro::Task<> toBuyerProducts(AppRouter &router);
    static QCoro::Task<> toSellerProducts(AppRouter &router);
    static QCoro::Task<> toBuyerOrders(AppRouter &router);
    static QCoro::Task<> toSellerOrders(AppRouter &router);
    static QCoro::Task<> toDeliveryOrders(AppRouter &router);
    static QCoro::Task<> toWalletTransactions(AppRouter &router);
    static QCoro::Task<> toBettingMarkets(AppRouter &router);
};

} // namespace porlu::core
