// The profile area's routed pages at the fake marketplace server: the locator over in-memory stores with
// account 42 signed in, the profile area's pages registered, the buyer home at the root of a shown router
// view, and the bindings page built by hand.
#pragma once

#include "auth_test_support.h"
#include "test_patience.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_service.h"
#include "core/auth/oauth2_service.h"
#include "core/auth/unified_auth_manager.h"
#include "core/router/page_registry.h"
#include "core/router/route_guard.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/url_launcher.h"
#include "core/ui_kit/app_toast.h"

#include "features/profile/presentation/pages/account_bindings_page.h"
#include "features/profile/profile_feature.h"

#include <QTest>

#include <memory>

namespace porlu::test {

// The text of the toast shown over the context's window; empty when none is shown.
inline QString toastText(QWidget *context)
{
    core::AppToastWidget *toast = core::AppToast::current(context);
    return toast ? toast->message() : QString();
}

class ProfileRoutesFixture
{
protected:
    FakeMarketplaceServer m_server;
    AuthHarness m_harness;
    std::unique_ptr<core::RouterView> m_view;

    core::ServiceLocator &locator() { return core::ServiceLocator::instance(); }
    core::AppRouter &router() { return locator().get<core::AppRouter>(); }

    bool start()
    {
        QHash<QString, QString> secrets;
        secrets.insert(QStringLiteral("auth_token"), makeJwt(42));
        if (!m_harness.setUp(m_server, secrets))
            return false;
        features::profile::registerProfile(locator(), core::PageRegistry::instance());
        QList<core::PageRouteInfo> root;
        root.append(core::UserHomeRoute());
        if (!runTask(router().replaceAll(root)).ok())
            return false;
        m_view = std::make_unique<core::RouterView>(router());
        m_view->resize(600, 1000);
        m_view->show();
        m_server.clearRequests();
        return QTest::qWaitForWindowExposed(m_view.get());
    }

    // An account bindings page over the locator's services in the view, shown; `clock` none: the system clock.
    features::profile::AccountBindingsPage *bindingsPage(core::KitClock *clock)
    {
        auto *page = new features::profile::AccountBindingsPage(
            features::profile::AccountBindingsServices{
                .auth = locator().get<core::AuthService>(),
                .unifiedAuth = locator().get<core::UnifiedAuthManager>(),
                .oauth2 = locator().get<core::OAuth2Service>(),
                .urlLauncher = locator().get<core::IUrlLauncher>(),
                .router = router(),
                .clock = clock,
            },
            m_view.get());
        page->resize(600, 1000);
        page->show();
        return page;
    }

    // The page the route opens, once it shows; null when it does not within five seconds.
    template<class Page>
    Page *open(core::PageRouteInfo route)
    {
        core::startDetached(push(&router(), std::move(route)), QStringLiteral("test push"));
        if (!porlu::test::waitFor([this] { return qobject_cast<Page *>(m_view->currentPage()) != nullptr; }, 5000))
            return nullptr;
        // The route guard refuses a second navigation that follows this closely.
        if (!m_harness.guardClock.letTheGuardRest())
            return nullptr;
        return qobject_cast<Page *>(m_view->currentPage());
    }

private:
    static QCoro::Task<> push(core::AppRouter *router, core::PageRouteInfo route)
    {
        co_await router->push(std::move(route));
    }
};

} // namespace porlu::test
