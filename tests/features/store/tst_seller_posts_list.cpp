// A store's post list offscreen against the fake marketplace server: ten posts a page with "Load more",
// the search record it sends, an optimistic like that a refusal takes back, one request for quick clicks,
// the image grids, the empty panel and the card's fallbacks.
#include "store_test_support.h"

#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/utils/logger_config.h"
#include "features/store/presentation/widgets/seller_post_card.h"
#include "features/store/presentation/widgets/seller_posts_list.h"

#include "porlu/api/api/default_api.h"

#include "localizations_scope.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::store;
using porlu::api::Json;
using porlu::test::catalog;
using porlu::test::postPage;
using porlu::test::postWire;
using porlu::test::requestsTo;

namespace {

// The 1002 has to match the store id that show() gives to the list.
const QByteArray kPostsPath = "/posts/store/1002";

// Ids run on from the first one: postsFrom(9001, 10) gives 9001 to 9010, and postsFrom(9011, 2)
// continues with 9011 and 9012 without a gap or a duplicate.
QList<Json> postsFrom(qint64 first, int count)
{
    QList<Json> posts;
    for (int i = 0; i < count; ++i)
        posts << postWire(first + i);
    return posts;
}

// The search record as the server received it in the one query value "param".
QString paramOf(const porlu::test::RecordedRequest &request)
{
    const QList<std::pair<QByteArray, QByteArray>> pairs = request.rawQueryPairs();
    // Anything other than exactly one pair named "param" gives a marker text, so a record split
    // over several query values fails the comparison visibly.
    if (pairs.size() != 1 || pairs.first().first != "param")
        return u"(not one param)"_qs;
    QByteArray value = pairs.first().second;
    // A plus stands for a space in the query and must be replaced before percent decoding. In the
    // other order a real plus, sent as %2B, would be decoded first and then turned into a space
    // too.
    value.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
}

// Each address is distinct, so no two cells share a picture. The grid test looks at the number,
// position and size of the cells, not at loaded images.
Json imagesOf(int count)
{
    Json urls = Json::array();
    for (int i = 0; i < count; ++i)
        urls.push_back("http://127.0.0.1:9/post-" + std::to_string(i) + ".png");
    return urls;
}

} // namespace

// Each test registers its replies, calls show() to build a list for store 1002 in a window of its
// own, and then waits for the list to settle, since show() returns without waiting for posts. The
// server and the error presenter last for the whole run; the window and the harness last for one
// test.
class SellerPostsListTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    // The error helper is given a bare pointer to this object, so cleanupTestCase() takes it back
    // before the object is destroyed.
    AppToastErrorPresenter m_presenter;
    // The window owns the list through the widget parent, so resetting it also deletes the list
    // that m_list points to.
    std::unique_ptr<QWidget> m_window;
    SellerPostsList *m_list = nullptr;

    QList<porlu::test::RecordedRequest> pageRequests() const { return requestsTo(m_server, kPostsPath); }

    // Signed in means that a token for user 1001 is already in the secret store when the harness
    // starts. Replies must be registered before this call, as the list loads its first page
    // without being asked by the test.
    void show(bool signedIn = true)
    {
        QHash<QString, QString> secrets;
        if (signedIn)
            secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(1001));
        QVERIFY(m_harness.setUp(m_server, secrets));
        m_window = std::make_unique<QWidget>();
        m_window->resize(700, 900);
        auto *layout = new QVBoxLayout(m_window.get());
        // The API comes from the service locator, so the harness has to be set up before the list
        // is made.
        m_list = new SellerPostsList(1002, ServiceLocator::instance().get<porlu::api::DefaultApi>(), false, false,
                                     m_window.get());
        layout->addWidget(m_list);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Posts and cards are matched by position, and the loop stops at the shorter of the two lists,
    // so it is usable while cards are still missing. It returns null for a post without a card,
    // which lets tests wait on it. The like tests look the card up again at each step instead of
    // keeping a pointer.
    SellerPostCard *cardOf(qint64 postId) const
    {
        const QList<porlu::api::PostResponse> &posts = m_list->posts();
        for (qsizetype i = 0; i < posts.size() && i < m_list->cards().size(); ++i) {
            if (posts.at(i).id == postId)
                return m_list->cards().at(i);
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        // The server is listening by now, so its address can be handed to the settings that the
        // API calls are built from.
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // Without a presenter in place, the refused like would have no route to the toast that its
        // test reads.
        ErrorDisplayHelper::setPresenter(&m_presenter);
    }

    void cleanupTestCase() { ErrorDisplayHelper::setPresenter(nullptr); }

    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        // The recent messages are kept by the helper and not by this object, so they would outlast
        // a test unless cleared here.
        ErrorDisplayHelper::clearRecentMessages();
        m_list = nullptr;
    }

    void cleanup()
    {
        m_server.clearReplies();
        // A reply still held by a test that stopped early is let go first. Then the window goes
        // before the harness, because the list in it uses the API that the harness provided.
        m_server.releaseHeldReplies();
        m_window.reset();
        m_harness.tearDown(50);
    }

    void twelvePostsShowTenThenAllTwelve()
    {
        // The two replies are served in turn: ten posts marked as not the last page, then two
        // marked as the last. That flag is what decides whether "Load more" is offered.
        m_server.on("GET", kPostsPath,
                    porlu::test::CannedReply{200, postPage(postsFrom(9001, 10), false), "application/json"});
        m_server.enqueue("GET", kPostsPath,
                         porlu::test::CannedReply{200, postPage(postsFrom(9011, 2), true, 1), "application/json"});
        show();
        QTRY_COMPARE(m_list->cards().size(), qsizetype(10));
        QCOMPARE(m_list->load().state(), porlu::core::LoadState::content);
        QPushButton *more = m_list->loadMoreButton();
        QVERIFY(more && more->isEnabled());
        QCOMPARE(more->text(), catalog().sellerPostsLoadMore());
        // The record is compared as a whole, with unset fields written out as null. It also fixes
        // that page numbers in requests start at 1, so the click below must ask for page=2.
        QCOMPARE(paramOf(pageRequests().first()),
                 u"PostSearchParam[page=1, size=10, startDate=null, endDate=null, keyword=null, sortBy=null, "
                 "sortDirection=desc, storeId=null, authorId=null, status=null, category=null, tag=null, "
                 "isFeatured=null, isTop=null]"_qs);

        QTest::mouseClick(more, Qt::LeftButton);
        QTRY_COMPARE(m_list->cards().size(), qsizetype(12));
        QVERIFY(paramOf(pageRequests().last()).startsWith(u"PostSearchParam[page=2, size=10,"_qs));
        QVERIFY(!m_list->hasMore());
        // After the last page the button is gone altogether, not just disabled.
        QVERIFY(!m_list->loadMoreButton());
        QCOMPARE(pageRequests().size(), qsizetype(2));
        QCOMPARE(m_list->cards().last()->post().title, u"Post 9012"_qs);
    }

    void aLikeShowsAtOnceAndARefusalTakesItBack()
    {
        m_server.onJson("GET", kPostsPath, postPage({postWire(9001, {{"likeCount", 3}})}, true));
        // The refusal is held back, which opens a gap between the click and the answer in which
        // the optimistic state can be checked.
        m_server.on("POST", "/posts/9001/like",
                    porlu::test::heldJson(R"({"code":"LIKE_REFUSED","message":"Likes are closed"})", 500));
        show();
        QTRY_VERIFY(cardOf(9001));
        QCOMPARE(cardOf(9001)->likeButton()->text(), u"3"_qs);
        QCOMPARE(cardOf(9001)->likeButton()->accessibleName(), catalog().likePost());

        // The count goes from 3 to 4 on the click alone, and back to 3 once the 500 arrives.
        QTest::mouseClick(cardOf(9001)->likeButton(), Qt::LeftButton);
        // At once, before the server has answered.
        QCOMPARE(cardOf(9001)->likeButton()->text(), u"4"_qs);
        QVERIFY(cardOf(9001)->isLiked());
        QCOMPARE(cardOf(9001)->likeButton()->property("iconName").toString(), u"favorite"_qs);
        QCOMPARE(cardOf(9001)->likeButton()->accessibleName(), catalog().unlikePost());
        // This shows that a request really went out, so the 4 above was not a purely local change.
        QVERIFY(m_server.waitForHeldReplies(1));

        m_server.releaseHeldReplies();
        // Icon and liked flag have to go back together with the number, or the card would show a
        // like the server never accepted.
        QTRY_COMPARE(cardOf(9001)->likeButton()->text(), u"3"_qs);
        QVERIFY(!cardOf(9001)->isLiked());
        QCOMPARE(cardOf(9001)->likeButton()->property("iconName").toString(), u"favorite_border"_qs);
        // The toast carries the message from the refusal's body, so the user learns why the like
        // disappeared.
        QTRY_VERIFY(AppToast::current(m_window.get()));
        QCOMPARE(AppToast::current(m_window.get())->message(), u"Likes are closed"_qs);
    }

    void twoQuickClicksSendOneRequest()
    {
        m_server.onJson("GET", kPostsPath, postPage({postWire(9001)}, true));
        // While this reply is held the first like stays unanswered, so the second click is sure to
        // land during a pending request.
        m_server.on("POST", "/posts/9001/like", porlu::test::heldJson(R"({"success":true,"code":"SUCCESS"})"));
        show();
        QTRY_VERIFY(cardOf(9001));
        QTest::mouseClick(cardOf(9001)->likeButton(), Qt::LeftButton);
        // This click must be ignored. Taken as an unlike, it would bring the count from 4 back to
        // 3 and send a second request.
        QTest::mouseClick(cardOf(9001)->likeButton(), Qt::LeftButton);
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(cardOf(9001)->likeButton()->text(), u"4"_qs);
        // The pending mark is kept per post id and lasts until the answer comes, which is what
        // blocks the second click.
        QVERIFY(m_list->isLikePending(9001));
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!m_list->isLikePending(9001));
        // The pending mark is gone: the next click is the unlike.
        m_server.onJson("POST", "/posts/9001/unlike", R"({"success":true,"code":"SUCCESS"})");
        QTest::mouseClick(cardOf(9001)->likeButton(), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_server, "/posts/9001/unlike").size(), qsizetype(1));
        // Still one like request at the end, so the ignored click was not queued and sent later
        // either.
        QCOMPARE(requestsTo(m_server, "/posts/9001/like").size(), qsizetype(1));
        QTRY_COMPARE(cardOf(9001)->likeButton()->text(), u"3"_qs);
    }

    void theImageGridShowsAtMostNineCells_data()
    {
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("more");
        // Twelve images fill nine cells in three columns, and 12 - 9 = 3 gives the "+3". Two
        // images get two columns, one gets a single cell, and neither has a label for more.
        QTest::newRow("twelve images: nine cells, the last +3") << 12 << 9 << 3 << u"+3"_qs;
        QTest::newRow("two images: two columns") << 2 << 2 << 2 << QString();
        QTest::newRow("one image: one picture 200 high") << 1 << 1 << 1 << QString();
    }
    void theImageGridShowsAtMostNineCells()
    {
        QFETCH(int, images);
        QFETCH(int, cells);
        QFETCH(int, columns);
        QFETCH(QString, more);
        m_server.onJson("GET", kPostsPath, postPage({postWire(9001, {{"imageUrls", imagesOf(images)}})}, true));
        show();
        QTRY_VERIFY(cardOf(9001));
        QWidget *grid = cardOf(9001)->findChild<QWidget *>(u"sellerPostImageGrid"_qs);
        QVERIFY(grid);
        const QList<CachedNetworkImage *> shown = grid->findChildren<CachedNetworkImage *>(u"sellerPostImageCell"_qs);
        QCOMPARE(shown.size(), cells);
        // Columns are counted as distinct x positions among the cells: nine cells in three columns
        // have nine entries but three different x values. It is a lambda so that the retrying
        // comparison below measures again on each try, as the layout may not have run yet.
        const auto columnsShown = [&shown] {
            QSet<int> xs;
            for (CachedNetworkImage *cell : shown)
                xs.insert(cell->x());
            return static_cast<int>(xs.size());
        };
        QTRY_COMPARE(columnsShown(), columns);
        auto *label = grid->findChild<QLabel *>(u"sellerPostMoreImagesText"_qs);
        // A missing label and an empty text compare as equal, so the rows with an empty "more"
        // pass when there is no label.
        QCOMPARE(label ? label->text() : QString(), more);
        // A single picture has a fixed height of 200, while cells in a grid of two or more are
        // square.
        if (images == 1)
            QTRY_COMPARE(shown.first()->height(), 200);
        else
            QTRY_COMPARE(shown.first()->height(), shown.first()->width());
    }

    void aStoreWithoutPostsSaysSo()
    {
        m_server.onJson("GET", kPostsPath, postPage({}, true));
        // This runs signed out, so it also shows that reading a store's posts needs no account.
        show(false);
        QTRY_COMPARE(m_list->load().state(), porlu::core::LoadState::empty);
        QWidget *empty = m_list->findChild<QWidget *>(u"sellerPostsEmpty"_qs);
        QCOMPARE(empty->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs)->text(), u"No posts yet"_qs);
        QCOMPARE(empty->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs)->text(),
                 u"This seller has not published any posts yet."_qs);
        // The panel's width is capped at 520, so it does not stretch over the 700 wide window.
        QVERIFY(empty->findChild<QWidget *>(u"frontstageStatePanel"_qs)->maximumWidth() <= 520);
    }

    void aFirstPageThatFailsSaysSoWithARetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // A message in the error body is shown as it stands; without a body the panel falls back
        // to a general text.
        QTest::newRow("the server's words")
            << 500 << QByteArray(R"({"code":"ERR","message":"Posts are resting"})") << u"Posts are resting"_qs;
        QTest::newRow("no body") << 502 << QByteArray() << u"Please try again later"_qs;
    }

    void aFirstPageThatFailsSaysSoWithARetry()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_server.onJson("GET", kPostsPath, body, status);
        show(false);
        QTRY_COMPARE(m_list->load().state(), porlu::core::LoadState::error);
        // Not the empty panel: the store may well have posts.
        QVERIFY(!m_list->findChild<QWidget *>(u"sellerPostsEmpty"_qs));
        QWidget *failed = m_list->findChild<QWidget *>(u"sellerPostsError"_qs);
        QVERIFY(failed);
        QCOMPARE(failed->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs)->text(), u"Failed to load posts"_qs);
        QCOMPARE(failed->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs)->text(), message);
        QTRY_VERIFY(m_list->retryButton() && m_list->retryButton()->isVisible());
        // The good reply replaces the failing one before the click, so the retry is the request
        // that receives it.
        m_server.onJson("GET", kPostsPath, postPage({postWire(9001)}, true));
        QTest::mouseClick(m_list->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(m_list->load().state(), porlu::core::LoadState::content);
        QCOMPARE(m_list->posts().size(), qsizetype(1));
        // One failed request and one retry make two, so the list does not try again on its own.
        QCOMPARE(pageRequests().size(), qsizetype(2));
    }

    void tappingAPostOpensItsTextInASheet()
    {
        // The title contains tags on purpose: the sheet has to show them as typed characters,
        // which the plain text format checked below ensures.
        m_server.onJson(
            "GET", kPostsPath,
            postPage({postWire(9001, {{"title", "<b>Opening</b> hours"}, {"content", "Long text"}})}, true));
        show();
        QTRY_VERIFY(cardOf(9001));
        QTest::mouseClick(cardOf(9001), Qt::LeftButton);
        BottomSheetOverlay *sheet = nullptr;
        // The assignment inside the macro is intended: the search is repeated until a sheet is
        // found, and that sheet is kept for the checks that follow.
        QTRY_VERIFY(sheet = m_window->findChild<BottomSheetOverlay *>());
        auto *title = sheet->findChild<QLabel *>(u"sellerPostDetailTitle"_qs);
        QCOMPARE(title->text(), u"<b>Opening</b> hours"_qs);
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(sheet->findChild<QLabel *>(u"sellerPostDetailContent"_qs)->text(), u"Long text"_qs);
        QVERIFY(!sheet->findChild<QWidget *>(u"sellerPostImageGrid"_qs));
        sheet->dismiss();
        // The sheet may outlive the dismiss() call for a while, so the test waits until the window
        // no longer contains one.
        QTRY_VERIFY(!m_window->findChild<BottomSheetOverlay *>());
    }

    // The store renamed and given a new logo after its posts went out: its page shows its posts under the name
    // and logo it has now; a post another store published keeps its own.
    void aRenamedStoresPostsShowItsNameOfToday()
    {
        // The store ids 77 and 78 are what matters here, not the 1002 the list was opened with:
        // the new identity applies to posts whose storeId is 77 and must leave the one with 78
        // alone.
        m_server.onJson("GET", kPostsPath,
                        postPage({postWire(9001, {{"storeId", 77},
                                                  {"storeName", "Old name"},
                                                  {"storeLogo", "http://127.0.0.1:9/old.png"}}),
                                  postWire(9002, {{"storeId", 78}, {"storeName", "Another store"}})},
                                 true));
        show();
        // The identity is set after the list is already shown and loading, so the new name has to
        // reach the cards whichever comes first, posts or identity.
        m_list->setStoreIdentity(77, u"New name"_qs, u"http://127.0.0.1:9/new.png"_qs);
        QTRY_VERIFY(cardOf(9001) && cardOf(9002));
        QCOMPARE(cardOf(9001)->findChild<QLabel *>(u"sellerPostAuthor"_qs)->text(), u"New name"_qs);
        QCOMPARE(cardOf(9002)->findChild<QLabel *>(u"sellerPostAuthor"_qs)->text(), u"Another store"_qs);
        // The logo is checked through the conversion because the card check above covers the name
        // alone.
        QCOMPARE(m_list->convertToSellerPost(m_list->posts().first()).authorAvatarUrl,
                 std::optional<QString>(u"http://127.0.0.1:9/new.png"_qs));
        QCOMPARE(m_list->convertToSellerPost(m_list->posts().last()).authorName, u"Another store"_qs);
    }

    void aCardFallsBackForMissingTexts()
    {
        // The texts are sent as explicit JSON nulls, so this covers fields that are present but
        // empty of a value.
        m_server.onJson("GET", kPostsPath,
                        postPage({postWire(9001, {{"title", nullptr},
                                                  {"storeName", nullptr},
                                                  {"authorName", nullptr},
                                                  {"createdAt", nullptr}})},
                                 true));
        show();
        QTRY_VERIFY(cardOf(9001));
        SellerPostCard *card = cardOf(9001);
        // Without a title, the accessible name is built from the post's content instead, so a
        // screen reader still has something to announce.
        QCOMPARE(card->accessibleName(), catalog().sellerPostViewSemantics(u"Text of post 9001"_qs));
        // The title label is left out entirely instead of being shown blank.
        QVERIFY(!card->findChild<QWidget *>(u"sellerPostTitle"_qs));
        QCOMPARE(card->findChild<QLabel *>(u"sellerPostAuthor"_qs)->text(), u"Seller name unavailable"_qs);
        // A post without a creation time reads "Just now".
        QCOMPARE(card->findChild<QLabel *>(u"sellerPostTime"_qs)->text(), u"Just now"_qs);
        // Sharing does nothing beyond this toast, and the click must not open the post's sheet
        // text in its place.
        QTest::mouseClick(card->shareButton(), Qt::LeftButton);
        QTRY_VERIFY(AppToast::current(m_window.get()));
        QCOMPARE(AppToast::current(m_window.get())->message(), u"Share feature pending"_qs);
    }
};

// This file has its own main() and moc include, so it builds as a test program separate from the
// storefront home one.
QTEST_MAIN(SellerPostsListTest)
#include "tst_seller_posts_list.moc"
