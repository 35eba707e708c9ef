#pragma once

// The seller workspace opened through the router against the fake server, signed in as a seller, with
// stand-in pages for the tabs whose pages come from other areas.
#include "auth_test_support.h"
#include "test_patience.h"

#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "features/features.h"
#include "features/seller/presentation/seller_home_page.h"
#include "features/seller/presentation/seller_home_tab_page.h"

#include "porlu/config/app_settings.h"

#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace porlu::test {

inline constexpr qint64 kSellerId = 42;

inline QByteArray sellerProfileJson(const QByteArray &storeName = "\"Mumu Select\"", qint64 unread = 0,
                                    bool maintenance = false)
{
    return "{\"id\":42,\"username\":\"mumu\",\"role\":\"SELLER\",\"storeName\":" + storeName
           + ",\"unreadMessageCount\":" + QByteArray::number(unread)
           + ",\"sellerMaintenance\":" + (maintenance ? "true" : "false") + "}";
}

inline QByteArray sellerStatsJson(qint64 pending, qint64 underway, qint64 total)
{
    return "{\"pendingOrders\":" + QByteArray::number(pending) + ",\"inProgressOrders\":" + QByteArray::number(underway)
           + ",\"totalOrders\":" + QByteArray::number(total) + "}";
}

inline CannedReply sellerReply(QByteArray body, int status = 200, bool held = false)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.held = held;
    return reply;
}

// A page standing in for another area's page on a child route of the shell.
template<class Route>
void registerStandIn(const QString &objectName)
{
    core::PageRegistry::instance().registerPage<Route>([objectName](core::AppRouter &, QWidget *parent) -> QWidget * {
        auto *page = new QWidget(parent);
        page->setObjectName(objectName);
        return page;
    });
}

class SellerWorkspaceHarness
{
public:
    FakeMarketplaceServer server;
    AuthHarness auth;
    std::unique_ptr<core::RouterView> view;

    core::ServiceLocator &locator() { return core::ServiceLocator::instance(); }
    core::AppRouter &router() { return locator().get<core::AppRouter>(); }

    bool initialise()
    {
        if (!server.listen())
            return false;
        config::AppSettings::setApiBaseUrl(server.baseUrl());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        return true;
    }

    // Signs in as the seller and shows the router's view; `standIns` registers pages for the products, orders
    // and messages children (the wallet keeps none).
    bool start(int width = 1200, const QByteArray &profile = sellerProfileJson(),
               const QByteArray &stats = sellerStatsJson(2, 1, 5), bool standIns = true)
    {
        server.onJson("GET", "/auth/me", profile);
        server.onJson("GET", "/orders/seller/stats", stats);
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, makeJwt(kSellerId, 3600, u"SELLER"_qs));
        if (!auth.setUp(server, secrets))
            return false;
        if (!runTask(locator().get<core::UserPreferences>().setUserId(kSellerId)).ok())
            return false;
        features::registerFeatures(locator(), core::PageRegistry::instance());
        if (standIns) {
            registerStandIn<core::SellerProductManagementRoute>(u"standInProducts"_qs);
            registerStandIn<core::SellerOrderManagementRoute>(u"standInOrders"_qs);
            registerStandIn<core::SellerMessageRoute>(u"standInMessages"_qs);
        }
        view = std::make_unique<core::RouterView>(router());
        view->resize(width, 900);
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }

    void stop()
    {
        view.reset();
        server.releaseHeldReplies();
        server.clearReplies();
        auth.tearDown(300);
    }

    bool openPath(const QString &path)
    {
        QList<core::PageRouteInfo> stack;
        stack.append(core::ChatSessionListRoute());
        if (!runTask(router().replaceAll(stack)).ok() || !rest())
            return false;
        return runTask(router().replacePath(path)).ok() && porlu::test::waitFor([this] { return shell(); }) && rest();
    }

    // The session guard drops a navigation that follows another too closely: its clock moves past that.
    [[nodiscard]] bool rest() { return auth.guardClock.passTheLoopWindow(); }

    features::seller::SellerHomePage *shell() const
    {
        return view ? qobject_cast<features::seller::SellerHomePage *>(view->currentPage()) : nullptr;
    }

    // The page the shell's scaffold shows now, inside its tab holder.
    QWidget *shownTab() const
    {
        features::seller::SellerHomePage *page = shell();
        return page ? page->tabPage(page->selectedIndex()) : nullptr;
    }

    features::seller::SellerHomeTabPage *dashboard() const
    {
        return qobject_cast<features::seller::SellerHomeTabPage *>(shownTab());
    }
};

} // namespace porlu::test
