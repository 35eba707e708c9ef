#pragma once

// The store pages' tests: stores and posts in the wire format, and the program's locator with the
// product and store areas over the fake marketplace server, its router and a router view that shows them.

#include "auth_test_support.h"
#include "wire_fixtures.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_services.h"
#include "core/utils/error_display_helper.h"
#include "features/product/product_feature.h"
#include "features/store/store_feature.h"

#include "porlu/api/api_client.h"
#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"

#include "porlu/config/app_settings.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <utility>

namespace porlu::test {

// Counts the replies to one path that reached the program's API client. A reply is handed to the code that
// awaited it as it arrives, so once the count moved, that code has run on it (or was dropped).
class DeliveredReplies
{
public:
    explicit DeliveredReplies(QByteArray path)
    {
        QObject::connect(api::ApiClient::defaultApiClient().networkAccessManager(), &QNetworkAccessManager::finished,
                         &m_context, [this, path](QNetworkReply *reply) {
                             if (reply->url().path().endsWith(QString::fromLatin1(path)))
                                 ++m_count;
                         });
    }
    int count() const { return m_count; }

private:
    QObject m_context;
    int m_count = 0;
};

// A store as GET /stores/{sellerId} answers it; a null value removes the key.
inline api::Json storeWire(WireKeys keys = {})
{
    api::Json json = {{"id", 77},
                      {"name", "木木選物 Mumu Select"},
                      {"description", "居家與咖啡小物 Small-batch homeware"},
                      {"address", "台北市大安區復興南路一段 100 號"},
                      {"phone", "02-2700-0000"},
                      {"businessHours", "週一至週五 10:00-19:00"},
                      {"isActive", true},
                      {"rating", 4.8},
                      {"ratingCount", 212},
                      {"responseRate", 98},
                      {"productCount", 16},
                      {"viewCount", 15830}};
    return withKeys(std::move(json), keys);
}

// A post of store 1002; a null value removes the key.
inline api::Json postWire(qint64 id, WireKeys keys = {})
{
    api::Json json = {{"id", id},
                      {"title", "Post " + std::to_string(id)},
                      {"content", "Text of post " + std::to_string(id)},
                      {"storeId", 1002},
                      {"storeName", "木木選物 Mumu Select"},
                      {"authorName", "seller"},
                      {"likeCount", 3},
                      {"commentCount", 1},
                      {"viewCount", 40},
                      {"isTop", false},
                      {"tags", api::Json::array({"咖啡"})},
                      {"imageUrls", api::Json::array()},
                      {"createdAt", "2026-01-20T10:00:00Z"},
                      {"isLikedByCurrentUser", false}};
    return withKeys(std::move(json), keys);
}

inline QByteArray postPage(const QList<api::Json> &posts, bool last, qint64 number = 0)
{
    api::Json content = api::Json::array();
    for (const api::Json &post : posts)
        content.push_back(post);
    return wire({{"content", content},
                 {"number", number},
                 {"size", 10},
                 {"numberOfElements", posts.size()},
                 {"first", number == 0},
                 {"last", last},
                 {"empty", posts.isEmpty()}});
}

inline CannedReply heldJson(QByteArray body, int status = 200)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.held = true;
    return reply;
}

inline QCoro::Task<> pushPathAndForget(core::AppRouter *router, QString path)
{
    co_await router->pushPath(std::move(path));
}

// The program's locator at the fake server with the product and store areas, the home route below, and a
// router view of the given size that shows the router's pages.
class StorePagesHarness
{
public:
    AuthHarness auth;
    std::unique_ptr<core::RouterView> view;
    core::AppToastErrorPresenter errorPresenter;

    // `signedInUser`: signed in with a valid token and stored as the user, none for a guest (1002 is a seller).
    bool setUp(FakeMarketplaceServer &server, std::optional<qint64> signedInUser, QSize size = QSize(900, 800))
    {
        QHash<QString, QString> secrets;
        if (signedInUser)
            secrets.insert(u"auth_token"_qs,
                           makeJwt(*signedInUser, 3600, *signedInUser == 1002 ? u"SELLER"_qs : u"USER"_qs));
        if (!auth.setUp(server, secrets))
            return false;
        core::ServiceLocator &locator = core::ServiceLocator::instance();
        if (signedInUser && !runTask(preferences().setUserId(*signedInUser)).ok())
            return false;
        features::product::registerProduct(locator, core::PageRegistry::instance());
        features::store::registerStore(locator, core::PageRegistry::instance());
        core::ErrorDisplayHelper::setPresenter(&errorPresenter);
        core::ErrorDisplayHelper::clearRecentMessages();
        QList<core::PageRouteInfo> home;
        home.append(core::UserHomeRoute());
        if (!runTask(router().replaceAll(home)).ok())
            return false;
        view = std::make_unique<core::RouterView>(router());
        view->resize(size);
        view->show();
        return QTest::qWaitForWindowExposed(view.get());
    }

    void tearDown()
    {
        core::ErrorDisplayHelper::setPresenter(nullptr);
        view.reset();
        auth.tearDown();
    }

    core::AppRouter &router() { return core::ServiceLocator::instance().get<core::AppRouter>(); }
    core::UserPreferences &preferences() { return core::ServiceLocator::instance().get<core::UserPreferences>(); }

    void open(const QString &path)
    {
        core::startDetached(pushPathAndForget(&router(), path), u"test push of "_qs + path);
    }

    template<class Page>
    Page *page() const
    {
        QWidget *top = view ? view->currentPage() : nullptr;
        return top ? top->findChild<Page *>() : nullptr;
    }

    core::AppToastWidget *toast() const { return core::AppToast::current(view.get()); }
};

// The searches of store 1002's pages; the buyer home's feed under them searches too.
inline QList<RecordedRequest> storeSearches(const FakeMarketplaceServer &server)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : requestsTo(server, "/products/search")) {
        const auto body = bodyOf(request);
        const auto seller = body.is_object() ? body.find("sellerId") : body.end();
        if (seller != body.end() && seller->is_number_integer() && seller->get<qint64>() == 1002)
            found << request;
    }
    return found;
}

} // namespace porlu::test
