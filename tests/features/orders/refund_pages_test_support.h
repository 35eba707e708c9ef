/*
 * Runs a test against a local server with user 7 signed in: initTestCase() starts the server once,
 * init() signs in and puts the home route on the stack, open() pushes a route and waits for its
 * page, and cleanup() undoes it all. The router, the page registry, the error presenter and the
 * theme are shared by the whole process, so init() and cleanup() must stay paired. The free
 * functions build replies, read request bodies and find rows, labels and dialogs in the widget
 * tree.
 */
#pragma once

// What the after-sales page tests share: a signed-in buyer against the fake marketplace server, the
// program's router shown in a router view, the order pages registered, and readers of the cards' rows.

#include "auth_test_support.h"
#include "orders_test_support.h"
#include "test_patience.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/route_guard.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/error_display_helper.h"
#include "features/orders/orders_feature.h"
#include "features/orders/presentation/widgets/user_order_detail/user_order_detail_helpers.h"

#include "porlu/config/app_settings.h"

#include "localizations_scope.h"
#include "test_paths.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace porlu::test {

// A null order leaves the "order" key out instead of writing null. The extra keys are laid on
// last, so an "order" among them would replace the first argument.
inline QByteArray queryResultOf(const api::Json &order, const api::Json &extra = api::Json::object())
{
    api::Json result = api::Json::object();
    if (!order.is_null())
        result["order"] = order;
    for (auto it = extra.begin(); it != extra.end(); ++it)
        result[it.key()] = it.value();
    return QByteArray::fromStdString(api::dumpJson(result));
}

// A reply made with `held` set is let go by releaseHeldReplies(), which cleanup() calls before
// anything else.
inline CannedReply cannedReply(QByteArray body, int status = 200, bool held = false)
{
    CannedReply canned;
    canned.status = status;
    canned.body = std::move(body);
    canned.held = held;
    return canned;
}

// A body that does not parse gives a null Json, so the test fails at its comparison and not here.
inline api::Json bodyJson(const RecordedRequest &request)
{
    return api::tryParseJson(request.body).value_or(api::Json());
}

// The value of the first info row with that label under `root`; none without one.
inline std::optional<QString> rowValue(const QWidget *root, const QString &label)
{
    // The search covers all descendants, and a row that lacks either label is passed over.
    for (QWidget *row : root->findChildren<QWidget *>(QStringLiteral("orderInfoRow"))) {
        auto *name = row->findChild<core::ElidedLabel *>(QStringLiteral("orderInfoRowLabel"));
        auto *value = row->findChild<QLabel *>(QStringLiteral("orderInfoRowValue"));
        if (name && value && name->text() == label)
            return value->text();
    }
    // Kept apart from an empty string, which means the row exists with no text.
    return std::nullopt;
}

// The texts of the labels of that name under `root`, in order.
inline QStringList labelTexts(const QWidget *root, const QString &name)
{
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>(name))
        texts.append(label->text());
    return texts;
}

// Returns null when no visible dialog of that class has the name; a hidden one still waiting for
// its deletion does not count.
template<class Dialog = QDialog>
Dialog *openDialog(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<Dialog *>(widget); found && found->objectName() == name && found->isVisible())
            return found;
    }
    // Finds a dialog embedded as a plain child widget, which is not among the top-level ones.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *found = qobject_cast<Dialog *>(widget); found && found->objectName() == name && found->isVisible())
            return found;
    }
    return nullptr;
}

// The route is taken by value because the coroutine frame must own it after the caller has
// returned; the router is a bare pointer and has to outlive the task.
inline QCoro::Task<> pushRoute(core::AppRouter *router, core::PageRouteInfo route)
{
    co_await router->push(std::move(route));
}

// The signed-in buyer, the program's router in a view and the order pages.
class RefundPagesHarness
{
public:
    FakeMarketplaceServer server;
    AuthHarness auth;
    core::AppToastErrorPresenter presenter;
    // Created by the first showView() of a test and destroyed in cleanup(). As the last member it
    // also goes first on destruction, before the presenter, `auth` and the server.
    std::unique_ptr<core::RouterView> view;

    core::AppRouter &router() { return core::ServiceLocator::instance().get<core::AppRouter>(); }

    bool initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!server.listen())
            return false;
        // Read after listen() has succeeded, so the address belongs to a running server.
        config::AppSettings::setApiBaseUrl(server.baseUrl());
        l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));
        return true;
    }

    bool init()
    {
        server.clearReplies();
        server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","role":"USER"})");
        // The token is made for id 7, the same user that /auth/me answers with.
        QHash<QString, QString> secrets{{QStringLiteral("auth_token"), makeJwt(7)}};
        if (!auth.setUp(server, secrets))
            return false;
        features::orders::registerOrders(core::ServiceLocator::instance(), core::PageRegistry::instance());
        core::ErrorDisplayHelper::setPresenter(&presenter);
        core::ErrorDisplayHelper::clearRecentMessages();
        QList<core::PageRouteInfo> home;
        home.append(core::UserHomeRoute());
        if (!runTask(router().replaceAll(home)).ok())
            return false;
        // Done after the sign-in and the first navigation, so a test counts just the requests it
        // causes itself.
        server.clearRequests();
        // The cache is static and would carry a refund from one test into the next.
        features::orders::RefundDetailCache::clearAll();
        return true;
    }

    // The order matters: the held replies go first so waiting calls can end, and the view goes
    // before the services behind its router are torn down.
    void cleanup()
    {
        server.releaseHeldReplies();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                widget->deleteLater();
        }
        QList<core::PageRouteInfo> home;
        home.append(core::UserHomeRoute());
        runTask(router().replaceAll(home));
        view.reset();
        // The presenter is a member of this harness, so the static helper must not keep its
        // address.
        core::ErrorDisplayHelper::setPresenter(nullptr);
        auth.tearDown();
        // Takes back a dark theme that useTheme(true) may have left on the application.
        qApp->setPalette(core::AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(core::AppTheme::lightTheme());
    }

    // The size counts at creation only: after a first open() at 900, a later one asking for 400
    // gets the same 900 wide view.
    bool showView(int width = 900, int height = 1000)
    {
        if (!view) {
            view = std::make_unique<core::RouterView>(router());
            view->resize(width, height);
            view->show();
            if (!QTest::qWaitForWindowExposed(view.get()))
                return false;
        }
        return true;
    }

    // Pushes the route and waits for a visible page of that class.
    template<class Page>
    Page *open(core::PageRouteInfo route, int width = 900)
    {
        if (!showView(width))
            return nullptr;
        // Started detached, since waiting for the push itself would block the test; the wait below
        // looks for the page instead.
        core::startDetached(pushRoute(&router(), std::move(route)), QStringLiteral("test push"));
        Page *page = nullptr;
        if (!porlu::test::waitFor([&] { return (page = shown<Page>()) && page->isVisible(); }))
            return nullptr;
        return page;
    }

    // Skips pages of the class that are in the view but covered, and gives null before a view
    // exists.
    template<class Page>
    Page *shown() const
    {
        if (!view)
            return nullptr;
        for (Page *page : view->findChildren<Page *>()) {
            if (page->isVisible())
                return page;
        }
        return nullptr;
    }

    // Empty both without a view and without a toast.
    QString toastText() const
    {
        core::AppToastWidget *toast = view ? core::AppToast::current(view.get()) : nullptr;
        return toast ? toast->message() : QString();
    }

    // Renders the view into the build tree's renders folder.
    bool render(const QString &name)
    {
        // Lets the event loop run for 100 ms so pending layout and painting are done before the
        // grab. A view must already be open.
        QTest::qWait(100);
        const QImage image = view->grab().toImage();
        if (image.isNull())
            return false;
        // QImage::save does not create folders.
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        return image.save(porlu::test::outputPath(QStringLiteral("renders/%1.png")).arg(name));
    }

    static void useTheme(bool dark)
    {
        const core::AppThemeData theme = dark ? core::AppTheme::darkTheme() : core::AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
    }

    // The guard refuses a navigation that follows the last one too closely.
    [[nodiscard]] bool letTheGuardRest() { return auth.guardClock.letTheGuardRest(); }
};

} // namespace porlu::test
