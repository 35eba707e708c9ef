#pragma once

// Shared set-up of the admin console's tests: an account of a chosen role signed in against the fake server,
// the console or an admin page opened through the router, and renders of it into PNG files.

#include "auth_test_support.h"
#include "test_paths.h"
#include "test_patience.h"

#include "features/admin/shell/admin_shell_page.h"
#include "features/features.h"

#include "core/async/detached_task.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"

#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <memory>

namespace porlu::test {

class AdminHarness
{
public:
    static constexpr qint64 kAdminId = 9001;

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

    static QByteArray accountJson(const QString &role, const QString &username = u"admin"_qs)
    {
        return "{\"id\":" + QByteArray::number(kAdminId) + ",\"username\":\"" + username.toUtf8() + "\",\"role\":\""
               + role.toUtf8() + "\"}";
    }

    // Signs in as an account of the role and shows the router's view at that width; `prepare` registers the
    // test's twins first.
    bool start(const QString &role = u"ADMIN"_qs, int width = 1280, int height = 800)
    {
        server.onJson("GET", "/auth/me", accountJson(role));
        server.onJson("POST", "/auth/logout", "{}");
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, makeJwt(kAdminId, 3600, role));
        if (!auth.setUp(server, secrets))
            return false;
        core::UserPreferences &preferences = locator().get<core::UserPreferences>();
        if (!runTask(preferences.setUserId(kAdminId)).ok()
            || !runTask(preferences.setUserInfo(api::parseJson(accountJson(role)))).ok())
            return false;
        features::registerFeatures(locator(), core::PageRegistry::instance());
        view = std::make_unique<core::RouterView>(router());
        view->resize(width, height);
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }

    void stop()
    {
        view.reset();
        server.releaseHeldReplies();
        server.clearReplies();
        auth.tearDown(200);
    }

    QWidget *currentPage() const { return view ? view->currentPage() : nullptr; }

    // Opens a route through the router (its guards run) without waiting for it to be popped.
    void open(core::PageRouteInfo route)
    {
        core::startDetached(pushed(&router(), std::move(route)), u"admin test navigation"_qs);
    }

    // The console opened through the router, once it shows.
    features::admin::AdminShellPage *openShell()
    {
        open(core::AdminShellRoute());
        const auto shell = [this] { return qobject_cast<features::admin::AdminShellPage *>(currentPage()); };
        if (!porlu::test::waitFor([&shell] { return shell() && shell()->tabPage(); }))
            return nullptr;
        return shell();
    }

    // The widget as a PNG under renders/ in the build tree, in the light or the dark theme.
    static bool render(QWidget *widget, const QString &name)
    {
        QDir().mkpath(outputPath(u"renders"_qs));
        QTest::qWait(50);
        const QImage image = widget->grab().toImage();
        return !image.isNull() && image.save(outputPath(u"renders/%1.png"_qs.arg(name)));
    }
    // The rows of a render test: a wide and a narrow window, each light and dark ("width", "dark").
    static void addRenderRows()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("wide light") << 1280 << false;
        QTest::newRow("wide dark") << 1280 << true;
        QTest::newRow("narrow light") << 560 << false;
        QTest::newRow("narrow dark") << 560 << true;
    }
    static void useTheme(bool dark)
    {
        const core::AppThemeData theme = dark ? core::AppTheme::darkTheme() : core::AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
    }

private:
    static QCoro::Task<> pushed(core::AppRouter *router, core::PageRouteInfo route)
    {
        co_await router->push(std::move(route));
    }
};

} // namespace porlu::test
