// The product's discussion board inside the real product page, offscreen against the fake marketplace
// server: deferred loading, the requests and their queries, paging, sorting with late answers dropped, a
// change of product, likes, replies, posts, the signed-out viewer, reports, the views and renders.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "product_test_support.h"

#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/favorite_service.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/logger_config.h"
#include "features/features.h"
#include "features/product/presentation/pages/user_product_detail_page.h"
#include "features/product/presentation/widgets/product_board_section.h"

#include "porlu/api/api/product_board_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/json.h"
#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocument>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::requestsTo;
using porlu::test::runTask;

#include "test_metatypes.h"

namespace {

constexpr qint64 kProductBoardSectionProduct = 42;
const QByteArray kPosts = "/products/42/board/posts";

Json productBoardSectionProductJson(qint64 id, bool signedIn, bool tall = false)
{
    std::string description = "A short description.";
    if (tall) {
        description.clear();
        for (int i = 0; i < 480; ++i)
            description += "A line of a long description. ";
    }
    return porlu::test::ProductWire(id).description(description).price(890).with("viewerLoggedIn", signedIn);
}

Json postJson(qint64 id, porlu::test::WireKeys keys = {})
{
    return porlu::test::boardPostWire(id, kProductBoardSectionProduct, keys);
}

Json replyJson(qint64 id, qint64 postId, const std::string &body = "A reply")
{
    return {{"id", id},
            {"postId", postId},
            {"productId", kProductBoardSectionProduct},
            {"authorUsername", "seller"},
            {"authorBadge", "SELLER"},
            {"body", body},
            {"likeCount", 0},
            {"viewerLiked", false},
            {"createdAt", "2026-01-11T03:00:00Z"}};
}

Json pageJson(qint64 firstId, int count, std::optional<bool> last = std::nullopt)
{
    Json content = Json::array();
    for (int i = 0; i < count; ++i)
        content.push_back(postJson(firstId + i));
    Json page = {{"content", content}, {"size", 5}, {"number", 0}};
    if (last)
        page["last"] = *last;
    return page;
}

CannedReply productBoardSectionReply(const Json &json, bool held = false, int status = 200)
{
    CannedReply canned;
    canned.body = QByteArray::fromStdString(json.dump());
    canned.held = held;
    canned.status = status;
    return canned;
}

CannedReply status(int code, bool held = false)
{
    CannedReply canned;
    canned.status = code;
    canned.body = code == 204 ? QByteArray() : QByteArray("{\"message\":\"boom\"}");
    canned.held = held;
    return canned;
}

QStringList productBoardSectionLabelTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root->window()))
            texts << label->text();
    }
    return texts;
}

QString productBoardSectionToastText(const QWidget *context)
{
    AppToastWidget *toast = AppToast::current(context);
    return toast ? toast->message() : QString();
}

} // namespace

class ProductBoardSectionTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    std::unique_ptr<QWidget> m_window;
    MemoryKeyValueStore m_favoritesStore;
    std::unique_ptr<FavoriteService> m_favorites;
    QPointer<UserProductDetailPage> m_page;

    ServiceLocator &locator() { return ServiceLocator::instance(); }
    AppRouter &router() { return locator().get<AppRouter>(); }

    int postRequests(const QByteArray &path = kPosts) const { return requestsTo(m_server, path).size(); }

    // The product page of product 42 in a window; a short page asks for its board at once, a tall one only
    // once scrolled near it.
    ProductBoardSection *openBoard(bool signedIn, bool tall = false, int width = 1200, int height = 1400)
    {
        m_server.on(
            "GET", "/products/42",
            productBoardSectionReply(productBoardSectionProductJson(kProductBoardSectionProduct, signedIn, tall)));
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        const KitServices *kit = locator().tryGet<KitServices>();
        ServiceLocator *where = &locator();
        m_page =
            new UserProductDetailPage(router(), kProductBoardSectionProduct, std::nullopt,
                                      UserProductDetailPageServices{
                                          .products = locator().get<porlu::api::ProductsApi>(),
                                          .preferences = locator().get<UserPreferences>(),
                                          .favorites = *m_favorites,
                                          .recommendations = porlu::test::productRecommendations(),
                                          .tokens = nullptr,
                                          .kit = kit ? *kit : KitServices{},
                                          .boardApi = [where] { return where->tryGet<porlu::api::ProductBoardApi>(); },
                                      });
        layout->addWidget(m_page);
        m_window->resize(width, height);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        if (!porlu::test::waitFor([this] { return m_page->finishedLoads() == 1 && m_page->boardSection(); }))
            return nullptr;
        return m_page->boardSection();
    }

    // A signed-in board showing the first page of five posts.
    ProductBoardSection *openLoadedBoard(bool signedIn = true, int count = 5)
    {
        m_server.on("GET", kPosts, productBoardSectionReply(pageJson(1, count)));
        ProductBoardSection *board = openBoard(signedIn);
        if (!board || !porlu::test::waitFor([board, count] { return board->postCards().size() == count; }))
            return nullptr;
        return board;
    }

    // A click once the views that were just built are laid out, as a person would see them.
    static bool click(QAbstractButton *button)
    {
        QPointer<QAbstractButton> target(button);
        if (!porlu::test::waitFor([target] { return !target || target->height() > 0; }) || !target)
            return false;
        QTest::mouseClick(target, Qt::LeftButton);
        return true;
    }

    QDialog *waitForReportDialog(ProductBoardSection *board)
    {
        QDialog *dialog = nullptr;
        const bool open = porlu::test::waitFor([&] {
            dialog = board->findChild<QDialog *>(u"boardReportDialog"_qs);
            return dialog && dialog->isVisible();
        });
        return open ? dialog : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        m_server.clearReplies();
        m_server.onJson("GET", "/products/recommendations", R"({"scene":"DETAIL","items":[]})");
        QVERIFY(m_harness.setUp(m_server));
        porlu::features::registerFeatures(locator(), PageRegistry::instance());
        m_favorites = std::make_unique<FavoriteService>(m_favoritesStore);
        QVERIFY(runTask(router().replaceAll({UserProductDetailRoute(kProductBoardSectionProduct)})).ok());
        m_server.clearRequests();
    }

    void cleanup()
    {
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        m_window.reset();
        QTest::qWait(20);
        m_harness.tearDown(50);
        m_favorites.reset();
        DateTimeFormatter::setTimeZone(QTimeZone());
    }

    // ---- deferred loading ----

    void nothingIsFetchedUntilAsked_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("load button") << u"load"_qs;
        QTest::newRow("refresh") << u"refresh"_qs;
        QTest::newRow("sort pill") << u"sort"_qs;
        QTest::newRow("new post") << u"post"_qs;
    }
    void nothingIsFetchedUntilAsked()
    {
        QFETCH(QString, trigger);
        m_server.on("GET", kPosts, productBoardSectionReply(pageJson(1, 2)));
        m_server.on("POST", kPosts, productBoardSectionReply(postJson(77)));
        ProductBoardSection *board = openBoard(true, true, 600, 700);
        QVERIFY(board);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(!m_page->boardSectionRequested());
        QCOMPARE(postRequests(), 0);
        QVERIFY(board->findChild<QWidget *>(u"boardDeferredPanel"_qs));
        QVERIFY(productBoardSectionLabelTexts(board).contains(u"留言稍後載入"_qs));
        if (trigger == u"load") {
            auto *button = board->findChild<QWidget *>(u"boardDeferredPanel"_qs)->findChild<QPushButton *>();
            QCOMPARE(button->text(), u"載入留言"_qs);
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (trigger == u"refresh") {
            QVERIFY(board->header()->refreshButton()->isEnabled());
            QTest::mouseClick(board->header()->refreshButton(), Qt::LeftButton);
        } else if (trigger == u"sort") {
            QTest::mouseClick(board->header()->sortControls()->hotPill(), Qt::LeftButton);
        } else {
            // Typed without focus, which would scroll the board into reach.
            board->composerController()->setPlainText(u"First!"_qs);
            board->postButton()->click();
        }
        if (trigger == u"post") {
            QTRY_COMPARE(board->postCards().size(), 1);
            QCOMPARE(*board->posts().first().id, 77);
            QCOMPARE(postRequests(), 1);
            QCOMPARE(requestsTo(m_server, kPosts).first().method, QByteArray("POST"));
        } else {
            QTRY_COMPARE(board->postCards().size(), 2);
            QCOMPARE(postRequests(), 1);
            QCOMPARE(requestsTo(m_server, kPosts).first().method, QByteArray("GET"));
        }
    }

    void shouldLoadGoingTrueLoadsOnce()
    {
        m_server.on("GET", kPosts, productBoardSectionReply(pageJson(1, 3)));
        ProductBoardSection *board = openBoard(true, true, 600, 700);
        QVERIFY(board);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(postRequests(), 0);
        // Scrolled near: the page hands shouldLoad to the board.
        QScrollBar *bar = m_page->scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QTRY_VERIFY(m_page->boardSectionRequested());
        QTRY_COMPARE(board->postCards().size(), 3);
        QCOMPARE(postRequests(), 1);
        QVERIFY(board->inputs().shouldLoad);
        for (bool load : {false, true, false, true})
            board->setInputs({kProductBoardSectionProduct, true, load});
        bar->setValue(0);
        bar->setValue(bar->maximum());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(postRequests(), 1);
    }

    // ---- requests ----

    void pagesAreAskedWithTheirQueries()
    {
        m_server.on("GET", kPosts + "?page=1&size=5&sort=latest", productBoardSectionReply(pageJson(1, 5)));
        m_server.on("GET", kPosts + "?page=2&size=5&sort=latest", productBoardSectionReply(pageJson(6, 3)));
        ProductBoardSection *board = openBoard(true);
        QTRY_COMPARE(board->postCards().size(), 5);
        QCOMPARE(requestsTo(m_server, kPosts).first().query, QByteArray("page=1&size=5&sort=latest"));
        QVERIFY(board->loadMoreButton()->isVisible());
        QTest::mouseClick(board->loadMoreButton(), Qt::LeftButton);
        QTRY_COMPARE(board->postCards().size(), 8);
        QCOMPARE(requestsTo(m_server, kPosts).at(1).query, QByteArray("page=2&size=5&sort=latest"));
        QList<qint64> ids;
        for (const auto &post : board->posts())
            ids << *post.id;
        QCOMPARE(ids, (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(board->page(), 2);
        QVERIFY(!board->loadMoreButton()->isVisible());
    }

    void theLoadMoreButton_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<Json>("last");
        QTest::addColumn<bool>("shown");
        QTest::newRow("5, no last") << 5 << Json() << true;
        QTest::newRow("4, no last") << 4 << Json() << false;
        QTest::newRow("3, last false") << 3 << Json(false) << true;
        QTest::newRow("5, last true") << 5 << Json(true) << false;
    }
    void theLoadMoreButton()
    {
        QFETCH(int, count);
        QFETCH(Json, last);
        QFETCH(bool, shown);
        m_server.on("GET", kPosts,
                    productBoardSectionReply(
                        pageJson(1, count, last.is_null() ? std::nullopt : std::optional<bool>(last.get<bool>()))));
        ProductBoardSection *board = openBoard(true);
        QTRY_COMPARE(board->postCards().size(), count);
        QCOMPARE(board->loadMoreButton()->isVisible(), shown);
        QCOMPARE(board->loadMoreButton()->text(), u"載入更多留言"_qs);
    }

    void aFailedPageShowsTheErrorPanelAndRetries()
    {
        m_server.enqueue("GET", kPosts, status(500));
        m_server.enqueue("GET", kPosts, productBoardSectionReply(pageJson(1, 2)));
        ProductBoardSection *board = openBoard(true);
        QTRY_VERIFY(board->findChild<QWidget *>(u"boardErrorPanel"_qs));
        QVERIFY(productBoardSectionLabelTexts(board).contains(u"留言載入失敗"_qs));
        auto *retry = board->findChild<QWidget *>(u"boardErrorPanel"_qs)->findChild<QPushButton *>();
        QCOMPARE(retry->text(), u"重試"_qs);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(board->postCards().size(), 2);
        QCOMPARE(requestsTo(m_server, kPosts).last().query, QByteArray("page=1&size=5&sort=latest"));
    }

    // ---- sorting ----

    void theSelectedPillSendsNothing()
    {
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        QVERIFY(board->header()->sortControls()->latestPill()->isSelectedPill());
        QTest::mouseClick(board->header()->sortControls()->latestPill(), Qt::LeftButton);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(postRequests(), 1);
    }

    void theOtherPillReloadsShowingNothingOld()
    {
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        m_server.on("GET", kPosts + "?page=1&size=5&sort=hot", productBoardSectionReply(pageJson(30, 2), true));
        QTest::mouseClick(board->header()->sortControls()->hotPill(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(requestsTo(m_server, kPosts).last().query, QByteArray("page=1&size=5&sort=hot"));
        QVERIFY(board->header()->sortControls()->hotPill()->isSelectedPill());
        QVERIFY(!board->header()->sortControls()->latestPill()->isSelectedPill());
        QVERIFY(board->findChild<QWidget *>(u"boardLoadingPanel"_qs)->isVisible());
        QVERIFY(!board->findChild<QWidget *>(u"boardPostList"_qs)->isVisible());
        QVERIFY(!productBoardSectionLabelTexts(board).contains(u"Post 1"_qs));
        QVERIFY(!board->header()->refreshButton()->isEnabled());
        m_server.releaseHeldReplies();
        QTRY_COMPARE(board->postCards().size(), 2);
        QCOMPARE(*board->posts().first().id, 30);
    }

    void anAnswerOfTheOldSortReleasedLastIsDropped()
    {
        m_server.on("GET", kPosts + "?page=1&size=5&sort=latest", productBoardSectionReply(pageJson(1, 5), true));
        m_server.on("GET", kPosts + "?page=1&size=5&sort=hot", productBoardSectionReply(pageJson(30, 2)));
        ProductBoardSection *board = openBoard(true);
        QVERIFY(m_server.waitForHeldReplies(1));
        // The hot answer would queue behind the held one on a shared connection: it goes over its own.
        board->changeSort(u"hot"_qs);
        QTRY_COMPARE(postRequests(), 2);
        QTRY_COMPARE(board->postCards().size(), 2);
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        QVERIFY(replies.waitFor(kPosts));
        QCOMPARE(board->posts().size(), 2);
        QCOMPARE(*board->posts().first().id, 30);
        QCOMPARE(board->sort(), u"hot"_qs);
    }

    void aNextPageArrivingAfterAResetIsDropped()
    {
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        m_server.on("GET", kPosts + "?page=2&size=5&sort=latest", productBoardSectionReply(pageJson(6, 5), true));
        QTest::mouseClick(board->loadMoreButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(board->loadingMore());
        QVERIFY(!board->loadMoreButton()->isEnabled());
        m_server.on("GET", kPosts + "?page=1&size=5&sort=hot", productBoardSectionReply(pageJson(30, 5)));
        board->changeSort(u"hot"_qs);
        QTRY_COMPARE(*board->posts().first().id, 30);
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        QVERIFY(replies.waitFor(kPosts));
        QCOMPARE(board->posts().size(), 5);
        QCOMPARE(board->page(), 1);
    }

    // ---- a change of product ----

    void anotherProductClearsPostsAndKeepsSortAndComposer()
    {
        m_server.on("GET", "/product-board/posts/1/replies",
                    productBoardSectionReply({{"content", Json::array({replyJson(501, 1)})}}));
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        QVERIFY(click(board->cardFor(1)->repliesButton()));
        QTRY_COMPARE(board->cardFor(1)->replyTiles().size(), 1);
        board->replyControllerFor(1)->setPlainText(u"half a reply"_qs);
        QTest::keyClicks(board->composerEditor(), u"draft"_qs);
        m_server.on("GET", kPosts + "?page=1&size=5&sort=hot", productBoardSectionReply(pageJson(30, 1)));
        board->changeSort(u"hot"_qs);
        QTRY_COMPARE(board->postCards().size(), 1);
        m_server.on("GET", "/products/43/board/posts", productBoardSectionReply(pageJson(60, 2), true));
        board->setInputs({43, true, true});
        QVERIFY(board->posts().isEmpty());
        QVERIFY(board->repliesByPost().isEmpty());
        QVERIFY(board->expandedPostIds().isEmpty());
        QVERIFY(board->replyControllers().isEmpty());
        QCOMPARE(board->sort(), u"hot"_qs);
        QCOMPARE(board->composerController()->toPlainText(), u"draft"_qs);
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(requestsTo(m_server, "/products/43/board/posts").first().query, QByteArray("page=1&size=5&sort=hot"));
        m_server.releaseHeldReplies();
        QTRY_COMPARE(board->postCards().size(), 2);
    }

    // ---- likes ----

    void likingAPost_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("the post") << u"post"_qs;
        QTest::newRow("empty") << u"empty"_qs;
        QTest::newRow("failure") << u"failure"_qs;
    }
    void likingAPost()
    {
        QFETCH(QString, answer);
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        const QByteArray like = "/product-board/posts/2/like";
        if (answer == u"post")
            m_server.on("POST", like,
                        productBoardSectionReply(postJson(2, {{"likeCount", 2}, {"viewerLiked", true}}), true));
        else if (answer == u"empty")
            m_server.on("POST", like, status(204, true));
        else
            m_server.on("POST", like, status(500, true));
        const auto before = board->posts().at(1);
        QVERIFY(click(board->cardFor(2)->likeButton()));
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(board->pendingActions().contains(u"like-post-2"_qs));
        // The second tap while the first waits sends nothing.
        QVERIFY(click(board->cardFor(2)->likeButton()));
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(requestsTo(m_server, like).size(), 1);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(board->pendingActions().isEmpty());
        if (answer == u"post") {
            QCOMPARE(board->cardFor(2)->likeButton()->text(), u"2"_qs);
            QCOMPARE(board->cardFor(2)->likeButton()->accessibleDescription(), u"selected"_qs);
        } else {
            QCOMPARE(board->posts().at(1), before);
            QCOMPARE(board->cardFor(2)->likeButton()->text(), u"1"_qs);
        }
        if (answer == u"failure")
            QTRY_COMPARE(productBoardSectionToastText(board), u"按讚失敗"_qs);
    }

    void likingAReplyReplacesIt()
    {
        m_server.on("GET", "/product-board/posts/1/replies",
                    productBoardSectionReply({{"content", Json::array({replyJson(501, 1), replyJson(502, 1)})}}));
        Json liked = replyJson(502, 1);
        liked["likeCount"] = 4;
        liked["viewerLiked"] = true;
        m_server.on("POST", "/product-board/replies/502/like", productBoardSectionReply(liked));
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        QVERIFY(click(board->cardFor(1)->repliesButton()));
        QTRY_COMPARE(board->cardFor(1)->replyTiles().size(), 2);
        QVERIFY(click(board->cardFor(1)->replyTiles().at(1)->likeButton()));
        QTRY_COMPARE(requestsTo(m_server, "/product-board/replies/502/like").size(), 1);
        QTRY_VERIFY(board->pendingActions().isEmpty());
        QTRY_COMPARE(board->cardFor(1)->replyTiles().at(1)->likeButton()->text(), u"4"_qs);
        QCOMPARE(board->cardFor(1)->replyTiles().at(0)->likeButton()->text(), u"0"_qs);
    }

    // ---- replies ----

    void repliesLoadOnceAndReopenWithoutARequest()
    {
        const QByteArray path = "/product-board/posts/3/replies";
        m_server.on(
            "GET", path,
            productBoardSectionReply({{"content", Json::array({replyJson(501, 3, "first"), replyJson(502, 3)})}}));
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        QVERIFY(click(board->cardFor(3)->repliesButton()));
        QTRY_COMPARE(board->cardFor(3)->replyTiles().size(), 2);
        QCOMPARE(requestsTo(m_server, path).first().query, QByteArray("page=1&size=20&sort=latest"));
        QVERIFY(click(board->cardFor(3)->repliesButton()));
        QTRY_VERIFY(!board->cardFor(3)->model().expanded);
        QCOMPARE(board->cardFor(3)->replyTiles().size(), 0);
        QVERIFY(click(board->cardFor(3)->repliesButton()));
        QTRY_COMPARE(board->cardFor(3)->replyTiles().size(), 2);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(requestsTo(m_server, path).size(), 1);
    }

    void aFailedReplyLoadRetriesAndAReplyAfterItStandsAlone()
    {
        const QByteArray path = "/product-board/posts/3/replies";
        m_server.on("GET", path, status(500));
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        QVERIFY(click(board->cardFor(3)->repliesButton()));
        QTRY_COMPARE(productBoardSectionToastText(board), u"回覆載入失敗"_qs);
        QTRY_VERIFY(!board->cardFor(3)->model().loadingReplies);
        QVERIFY(!board->repliesByPost().contains(3));
        // Closed and opened again: it tries again.
        QVERIFY(click(board->cardFor(3)->repliesButton()));
        QTRY_VERIFY(!board->cardFor(3)->model().expanded);
        QVERIFY(click(board->cardFor(3)->repliesButton()));
        QTRY_COMPARE(requestsTo(m_server, path).size(), 2);
        QTRY_VERIFY(!board->cardFor(3)->model().loadingReplies);
        // A reply sent now makes a list of just that reply.
        m_server.on("POST", path, productBoardSectionReply(replyJson(900, 3, "mine")));
        QVERIFY(board->cardFor(3)->composer());
        QTest::keyClicks(board->cardFor(3)->composer()->editor(), u"mine"_qs);
        QVERIFY(click(board->cardFor(3)->composer()->submitButton()));
        QTRY_COMPARE(board->repliesByPost().value(3).size(), 1);
        QCOMPARE(*board->repliesByPost().value(3).first().id, 900);
        QCOMPARE(board->posts().at(2).replyCount, 1);
        QVERIFY(board->posts().at(2).lastReplyAt);
        QVERIFY(Json::parse(requestsTo(m_server, path).last().body.toStdString()) == Json({{"body", "mine"}}));
        QTRY_COMPARE(productBoardSectionToastText(board), u"已回覆"_qs);
        QCOMPARE(board->replyControllerFor(3)->toPlainText(), QString());
        QVERIFY(click(board->cardFor(3)->repliesButton()));
        QVERIFY(click(board->cardFor(3)->repliesButton()));
        QTRY_COMPARE(board->cardFor(3)->replyTiles().size(), 1);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(requestsTo(m_server, path).size(), 3);
    }

    // ---- posts ----

    void aBlankPostWarnsAndSendsNothing()
    {
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        QTest::keyClicks(board->composerEditor(), u"   "_qs);
        QTest::mouseClick(board->postButton(), Qt::LeftButton);
        QTRY_COMPARE(productBoardSectionToastText(board), u"請先輸入留言內容"_qs);
        QCOMPARE(AppToast::current(board)->kind(), ToastKind::warning);
        QCOMPARE(postRequests(), 1);
    }

    void sendingAPost_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("the post") << u"post"_qs;
        QTest::newRow("204") << u"204"_qs;
        QTest::newRow("failure") << u"failure"_qs;
    }
    void sendingAPost()
    {
        QFETCH(QString, answer);
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        if (answer == u"post")
            m_server.on("POST", kPosts, productBoardSectionReply(postJson(99, {{"body", "  hello board  "}}), true));
        else
            m_server.on("POST", kPosts, status(answer == u"204" ? 204 : 500, true));
        m_server.on("GET", kPosts, productBoardSectionReply(pageJson(20, 2)));
        QTest::keyClicks(board->composerEditor(), u"  hello board  "_qs);
        QTest::mouseClick(board->postButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(board->posting());
        QVERIFY(!board->postButton()->isEnabled());
        const auto sent = requestsTo(m_server, kPosts).last();
        QCOMPARE(sent.method, QByteArray("POST"));
        QVERIFY(Json::parse(sent.body.toStdString()) == Json({{"body", "hello board"}}));
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!board->posting());
        QVERIFY(board->postButton()->isEnabled());
        if (answer == u"post") {
            QCOMPARE(board->postCards().size(), 6);
            QCOMPARE(*board->posts().first().id, 99);
            QCOMPARE(postRequests(), 2); // the first load and the post
            QCOMPARE(productBoardSectionToastText(board), u"留言已送出"_qs);
            QCOMPARE(board->composerController()->toPlainText(), QString());
        } else if (answer == u"204") {
            QTRY_COMPARE(board->postCards().size(), 2);
            QCOMPARE(requestsTo(m_server, kPosts).last().method, QByteArray("GET"));
            QCOMPARE(requestsTo(m_server, kPosts).last().query, QByteArray("page=1&size=5&sort=latest"));
            QTRY_COMPARE(productBoardSectionToastText(board), u"留言已送出"_qs);
        } else {
            QTRY_COMPARE(productBoardSectionToastText(board), u"留言送出失敗"_qs);
            QCOMPARE(board->composerController()->toPlainText(), u"  hello board  "_qs);
            QCOMPARE(board->postCards().size(), 5);
        }
    }

    // Posting keeps the page where it was: the pressed button, disabled while the post is sent, hands the keys
    // to the field above it instead of to the next control down the page, which the page would scroll to.
    void postingKeepsThePageWhereItWas()
    {
        m_server.on("GET", kPosts, productBoardSectionReply(pageJson(1, 5)));
        ProductBoardSection *board = openBoard(true, true, 1000, 700);
        QVERIFY(board);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QAbstractScrollArea *page = nullptr;
        for (QWidget *up = board->parentWidget(); up && !page; up = up->parentWidget())
            page = qobject_cast<QAbstractScrollArea *>(up);
        QVERIFY(page);
        // The composer in view, the page scrolled down to it.
        QTRY_VERIFY(page->verticalScrollBar()->maximum() > 0);
        QWidget *composer = board->findChild<QWidget *>(u"boardComposer"_qs);
        QVERIFY(composer);
        if (auto *area = qobject_cast<QScrollArea *>(page))
            area->ensureWidgetVisible(composer, 0, 50);
        QTRY_COMPARE(board->postCards().size(), 5);
        QTRY_VERIFY(page->verticalScrollBar()->value() > 0);
        const int before = page->verticalScrollBar()->value();

        m_server.on("POST", kPosts, productBoardSectionReply(postJson(99, {{"body", "hello"}}), true));
        QTest::mouseClick(board->composerEditor()->viewport(), Qt::LeftButton);
        QTest::keyClicks(board->composerEditor(), u"hello"_qs);
        QTest::mouseClick(board->postButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(!board->postButton()->isEnabled());
        QCOMPARE(page->verticalScrollBar()->value(), before);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(board->composerEditor()));
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!board->posting());
        QTRY_COMPARE(board->postCards().size(), 6);
        // Whatever the new card's layout posts (the page's size, the scroll range) runs before the position is read.
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QVERIFY2(qAbs(page->verticalScrollBar()->value() - before) <= 60,
                 qPrintable(u"from %1 to %2"_qs.arg(before).arg(page->verticalScrollBar()->value())));
        // The new post, right under the composer, shows.
        QWidget *newest = board->postCards().first();
        const QRect shown(newest->mapTo(page->viewport(), QPoint(0, 0)), newest->size());
        QVERIFY(page->viewport()->rect().intersects(shown));
    }

    // Under the program's style sheet the field is as high as its styled frame needs for its two lines, and
    // a post only makes the same composer busy and then ready again.
    void theComposerKeepsItsSizeAndItselfThroughAPost()
    {
        porlu::core::applyAppTheme(AppTheme::lightTheme());
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        QPointer<BoardTextEditor> editor = board->composerEditor();
        QPointer<QPushButton> button = board->postButton();
        QPointer<QWidget> composer = board->findChild<QWidget *>(u"boardComposer"_qs);
        QVERIFY(editor && button && composer);
        QTRY_VERIFY(editor->isVisible() && editor->height() > 0);
        QVERIFY2(editor->height() >= editor->sizeHint().height(),
                 qPrintable(u"%1 < %2"_qs.arg(editor->height()).arg(editor->sizeHint().height())));
        QVERIFY2(editor->viewport()->height() >= 2 * editor->fontMetrics().lineSpacing(),
                 qPrintable(u"a viewport of %1"_qs.arg(editor->viewport()->height())));
        QVERIFY(composer->height() >= composer->sizeHint().height());
        const int composerHeight = composer->height();

        m_server.on("POST", kPosts, productBoardSectionReply(postJson(99, {{"body", "hello"}}), true));
        QTest::keyClicks(editor, u"hello"_qs);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(board->posting());
        QCOMPARE(board->composerEditor(), editor.data());
        QCOMPARE(board->postButton(), button.data());
        QVERIFY(!button->isEnabled());
        auto *spinner = button->findChild<QWidget *>(u"boardPosting"_qs);
        QVERIFY(spinner && spinner->isVisible());
        QCOMPARE(composer->height(), composerHeight);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!board->posting());
        QVERIFY(editor && button && composer);
        QCOMPARE(board->composerEditor(), editor.data());
        QCOMPARE(board->findChild<QWidget *>(u"boardComposer"_qs), composer.data());
        QVERIFY(button->isEnabled());
        QVERIFY(!spinner->isVisible());
        QCOMPARE(button->text(), u"發留言"_qs);
        QTRY_COMPARE(composer->height(), composerHeight);
        QTRY_COMPARE(board->postCards().size(), 6);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"product_board_renders"_qs);
        QDir().mkpath(out);
        QVERIFY(board->grab().save(QDir(out).filePath(u"product_board_composer.png"_qs)));
    }

    void theFiveHundredFirstCharacterIsRefused()
    {
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        BoardTextEditor *editor = board->composerEditor();
        editor->setPlainText(QString(499, u'a'));
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, u"bc"_qs);
        QCOMPARE(editor->toPlainText().size(), 500);
        QVERIFY(editor->toPlainText().endsWith(u"ab"_qs));
        editor->insertPlainText(u"more"_qs);
        QCOMPARE(editor->toPlainText().size(), 500);
        // The reply field has no limit.
        QVERIFY(click(board->cardFor(1)->repliesButton()));
        QTRY_VERIFY(board->cardFor(1)->composer());
        board->cardFor(1)->composer()->editor()->setPlainText(QString(800, u'r'));
        QCOMPARE(board->replyControllerFor(1)->toPlainText().size(), 800);
    }

    // ---- the signed-out viewer ----

    void aSignedOutViewerIsSentToSignIn_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("like") << u"like"_qs;
        QTest::newRow("report") << u"report"_qs;
        QTest::newRow("登入") << u"login"_qs;
    }
    void aSignedOutViewerIsSentToSignIn()
    {
        QFETCH(QString, control);
        ProductBoardSection *board = openLoadedBoard(false);
        QVERIFY(board);
        QVERIFY(!board->composerEditor());
        QVERIFY(productBoardSectionLabelTexts(board).contains(u"登入後可以留言、回覆與按讚。"_qs));
        QCOMPARE(board->signInButton()->text(), u"登入"_qs);
        QVERIFY(board->cardFor(1)->likeButton()->isEnabled());
        QVERIFY(board->cardFor(1)->reportButton()->isEnabled());
        const int before = m_server.requests().size();
        if (control == u"like")
            QVERIFY(click(board->cardFor(1)->likeButton()));
        else if (control == u"report")
            QVERIFY(click(board->cardFor(1)->reportButton()));
        else
            QTest::mouseClick(board->signInButton(), Qt::LeftButton);
        QTRY_COMPARE(router().currentRouteName(), LoginRoute::name.toString());
        QCOMPARE(router().stack().last().data.path, u"/login"_qs);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(m_server.requests().size(), before);
        QVERIFY(!board->findChild<QDialog *>(u"boardReportDialog"_qs));
    }

    void anExpandedCardAsksASignedOutViewerToSignIn()
    {
        m_server.on("GET", "/product-board/posts/1/replies", productBoardSectionReply({{"content", Json::array()}}));
        ProductBoardSection *board = openLoadedBoard(false);
        QVERIFY(board);
        QVERIFY(click(board->cardFor(1)->repliesButton()));
        QTRY_VERIFY(productBoardSectionLabelTexts(board->cardFor(1)).contains(u"還沒有回覆"_qs));
        QVERIFY(productBoardSectionLabelTexts(board->cardFor(1)).contains(u"登入後可以回覆留言"_qs));
        QVERIFY(!board->cardFor(1)->composer());
    }

    // ---- reports ----

    void cancellingAReportSendsNothing()
    {
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        QVERIFY(click(board->cardFor(2)->reportButton()));
        QDialog *dialog = waitForReportDialog(board);
        QVERIFY(dialog);
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->windowTitle(), u"檢舉內容"_qs);
        auto *reason = dialog->findChild<QComboBox *>(u"boardReportReason"_qs);
        QCOMPARE(reason->currentText(), u"其他"_qs);
        QCOMPARE(reason->count(), 3);
        QCOMPARE(reason->itemText(1), u"垃圾訊息"_qs);
        QCOMPARE(reason->itemText(2), u"不當內容"_qs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"boardReportCancel"_qs), Qt::LeftButton);
        QTRY_VERIFY(!board->findChild<QDialog *>(u"boardReportDialog"_qs));
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(requestsTo(m_server, "/product-board/posts/2/report").isEmpty());
    }

    void sendingAReport_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("reasonIndex");
        QTest::addColumn<QString>("note");
        QTest::addColumn<Json>("body");
        QTest::newRow("post, no note") << u"post"_qs << 0 << QString()
                                       << Json({{"reason", "OTHER"}, {"description", ""}});
        QTest::newRow("reply, spam with a note") << u"reply"_qs << 1 << u"  buy now links  "_qs
                                                 << Json({{"reason", "SPAM"}, {"description", "buy now links"}});
    }
    void sendingAReport()
    {
        QFETCH(QString, target);
        QFETCH(int, reasonIndex);
        QFETCH(QString, note);
        QFETCH(Json, body);
        m_server.on("GET", "/product-board/posts/2/replies",
                    productBoardSectionReply({{"content", Json::array({replyJson(501, 2)})}}));
        const Json report = {{"id", 1},
                             {"targetType", "POST"},
                             {"targetId", 2},
                             {"productId", kProductBoardSectionProduct},
                             {"reporterUserId", 3001},
                             {"status", "PENDING"}};
        Json replyReport = report;
        replyReport["targetType"] = "REPLY";
        replyReport["targetId"] = 501;
        m_server.on("POST", "/product-board/posts/2/report", productBoardSectionReply(report));
        m_server.on("POST", "/product-board/replies/501/report", productBoardSectionReply(replyReport));
        ProductBoardSection *board = openLoadedBoard();
        QVERIFY(board);
        QByteArray path = "/product-board/posts/2/report";
        if (target == u"post") {
            QVERIFY(click(board->cardFor(2)->reportButton()));
        } else {
            path = "/product-board/replies/501/report";
            QVERIFY(click(board->cardFor(2)->repliesButton()));
            QTRY_COMPARE(board->cardFor(2)->replyTiles().size(), 1);
            QVERIFY(click(board->cardFor(2)->replyTiles().first()->reportButton()));
        }
        QDialog *dialog = waitForReportDialog(board);
        QVERIFY(dialog);
        dialog->findChild<QComboBox *>(u"boardReportReason"_qs)->setCurrentIndex(reasonIndex);
        if (!note.isEmpty())
            QTest::keyClicks(dialog->findChild<BoardTextEditor *>(u"boardReportNote"_qs), note);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"boardReportSend"_qs), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_server, path).size(), 1);
        QVERIFY(Json::parse(requestsTo(m_server, path).first().body.toStdString()) == body);
        QTRY_COMPARE(productBoardSectionToastText(board), u"已送出檢舉"_qs);
    }

    // ---- views ----

    void theHeaderLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneRow");
        QTest::newRow("519") << 519 << false;
        QTest::newRow("520") << 520 << true;
    }
    void theHeaderLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, oneRow);
        BoardSectionHeader header(u"latest"_qs, {});
        header.resize(width, header.heightForWidth(width));
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        QCOMPARE(header.isOneRow(), oneRow);
        QCOMPARE(header.sortStrip()->isVisible(), !oneRow);
        const QWidget *pills = header.sortControls();
        const QPoint at = pills->mapTo(&header, QPoint(0, 0));
        if (oneRow) {
            QCOMPARE(at.y(), 0);
            QVERIFY(at.x() > width / 2);
        } else {
            QVERIFY(at.y() >= 40 + 8);
            QCOMPARE(at.x(), 56);
        }
        QCOMPARE(header.refreshButton()->toolTip(), u"重新整理留言"_qs);
        QVERIFY(!header.refreshButton()->isEnabled());
    }

    void aPostCardShows_data()
    {
        QTest::addColumn<Json>("post");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("likes");
        QTest::addColumn<QString>("replies");
        QTest::newRow("blank name, body, no badge")
            << postJson(1, {{"authorUsername", "   "}, {"body", "  "}, {"authorBadge", nullptr}})
            << QStringList{u"匿名用戶"_qs, u"留言內容不可見"_qs, u"用戶"_qs} << u"1"_qs << u"0 回覆"_qs;
        QTest::newRow("trimmed name, seller, pinned")
            << postJson(2, {{"authorUsername", "  Mumu  "}, {"authorBadge", "SELLER"}, {"pinned", true}})
            << QStringList{u"Mumu"_qs, u"賣家"_qs, u"置頂"_qs} << u"1"_qs << u"0 回覆"_qs;
        QTest::newRow("purchased buyer, no counts")
            << postJson(3, {{"authorBadge", "PURCHASED_BUYER"}, {"likeCount", nullptr}, {"replyCount", nullptr}})
            << QStringList{u"已購買"_qs} << u"0"_qs << u"0 回覆"_qs;
        QTest::newRow("admin, counts") << postJson(4, {{"authorBadge", "ADMIN"}, {"likeCount", 7}, {"replyCount", 3}})
                                       << QStringList{u"管理員"_qs} << u"7"_qs << u"3 回覆"_qs;
        QTest::newRow("unknown badge, no time") << postJson(5, {{"authorBadge", "ROBOT"}, {"createdAt", nullptr}})
                                                << QStringList{u"用戶"_qs} << u"1"_qs << u"0 回覆"_qs;
    }
    void aPostCardShows()
    {
        QFETCH(Json, post);
        QFETCH(QStringList, shown);
        QFETCH(QString, likes);
        QFETCH(QString, replies);
        PostCardModel model;
        model.post = *porlu::api::ProductBoardPostResponse::fromJson(post);
        PostCard card(model, {});
        const QStringList texts = productBoardSectionLabelTexts(&card);
        for (const QString &text : shown)
            QVERIFY2(texts.contains(text), qPrintable(texts.join(u'|')));
        QCOMPARE(card.likeButton()->text(), likes);
        QCOMPARE(card.repliesButton()->text(), replies);
        QCOMPARE(card.findChildren<BadgeChip *>().size(), model.post.pinned == true ? 2 : 1);
        QCOMPARE(card.findChild<QLabel *>(u"boardPostTime"_qs) != nullptr, post.contains("createdAt"));
        // Without an id there is nothing to report.
        QVERIFY(!card.reportButton()->isEnabled());
    }

    void aReplyTileShows()
    {
        Json json = replyJson(1, 1, "   ");
        json["authorUsername"] = "";
        json.erase("authorBadge");
        ReplyTile tile(*porlu::api::ProductBoardReplyResponse::fromJson(json), {}, {});
        const QStringList texts = productBoardSectionLabelTexts(&tile);
        QVERIFY(texts.contains(u"匿名用戶"_qs));
        QVERIFY(texts.contains(u"回覆內容不可見"_qs));
        QVERIFY(texts.contains(u"用戶"_qs));
        QCOMPARE(tile.reportButton()->toolTip(), u"檢舉回覆"_qs);
        QCOMPARE(tile.likeButton()->text(), u"0"_qs);
    }

    void bodiesArePlainText()
    {
        PostCardModel model;
        model.post = *porlu::api::ProductBoardPostResponse::fromJson(
            postJson(1, {{"body", "<a href=\"http://127.0.0.1:9/\">link</a> <b>bold</b>"}}));
        PostCard card(model, {});
        auto *body = card.findChild<QLabel *>(u"boardPostBody"_qs);
        QCOMPARE(body->textFormat(), Qt::PlainText);
        QVERIFY(!body->openExternalLinks());
        QCOMPARE(body->text(), u"<a href=\"http://127.0.0.1:9/\">link</a> <b>bold</b>"_qs);
    }

    void timesAreLocalInFixedDigits_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("utc");
        QTest::newRow("Taipei") << QByteArray("Asia/Taipei") << u"2025-12-31T16:00:00Z"_qs;
        QTest::newRow("New York") << QByteArray("America/New_York") << u"2026-01-01T05:00:00Z"_qs;
    }
    void timesAreLocalInFixedDigits()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, utc);
        DateTimeFormatter::setTimeZone(QTimeZone(zone));
        const auto instant = QDateTime::fromString(utc, Qt::ISODate);
        QCOMPARE(formatTime(porlu::api::WireDateTime::fromQDateTime(instant)), u"2026/01/01 00:00"_qs);
        QCOMPARE(formatTime(std::nullopt), QString());
        PostCardModel model;
        model.post = *porlu::api::ProductBoardPostResponse::fromJson(postJson(1, {{"createdAt", utc.toStdString()}}));
        PostCard card(model, {});
        QCOMPARE(card.findChild<QLabel *>(u"boardPostTime"_qs)->text(), u"2026/01/01 00:00"_qs);
    }

    // ---- renders ----

    void rendersIntoTheBuildTree_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rendersIntoTheBuildTree()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        Json page = pageJson(1, 3, false);
        page["content"][0] = postJson(1, {{"authorUsername", "木木選物"},
                                          {"authorBadge", "SELLER"},
                                          {"pinned", true},
                                          {"body", "置頂說明：本壺為 600ml，出貨前皆試水。"},
                                          {"replyCount", 2}});
        page["content"][1] = postJson(2, {{"authorBadge", "PURCHASED_BUYER"}, {"body", "出水很穩，推薦！"}});
        m_server.on("GET", kPosts, productBoardSectionReply(page));
        m_server.on("GET", "/product-board/posts/1/replies",
                    productBoardSectionReply(
                        {{"content", Json::array({replyJson(501, 1, "謝謝支持！"), replyJson(502, 1, "已補貨")})}}));
        ProductBoardSection *board = openBoard(false, false, 900, 1400);
        QVERIFY(board);
        QTRY_COMPARE(board->postCards().size(), 3);
        QVERIFY(click(board->cardFor(1)->repliesButton()));
        QTRY_COMPARE(board->cardFor(1)->replyTiles().size(), 2);
        QTest::qWait(250);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"product_board_renders"_qs);
        QDir().mkpath(out);
        const QImage image = board->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QDir(out).filePath(u"product_board_%1.png"_qs.arg(dark ? u"dark"_qs : u"light"_qs))));
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

QTEST_MAIN(ProductBoardSectionTest)
#include "tst_product_board_section.moc"
