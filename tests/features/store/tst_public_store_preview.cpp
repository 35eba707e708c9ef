// The public store preview offscreen through the router against the fake marketplace server: its error panel
// with the server's explanation and no sign-out, the fixed texts of a store without name or rating, the cover
// as the avatar, the sign-in card for everybody, registration, the products without quick add, the reloads
// that follow the window with the newest one winning, and its renders.
#include "store_test_support.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/product_card.h"
#include "core/utils/logger_config.h"
#include "features/store/presentation/public_store_preview_page.h"
#include "features/store/presentation/widgets/seller_posts_list.h"

#include "localizations_scope.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::store;
using porlu::api::Json;
using porlu::test::catalog;
using porlu::test::productPage;
using porlu::test::ProductWire;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

const QByteArray kStorePath = "/stores/1002";

// Encodes an 8 by 8 square of one colour as PNG in memory, so the image requests get a body that
// really decodes. QBuffer writes straight into `bytes`, which therefore has to be declared before
// it.
QByteArray png(QColor colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns "(none)" when the root or its message label is missing. A comparison then fails with a
// readable text where the test would otherwise dereference null.
QString messageOf(QWidget *root)
{
    auto *label = root ? root->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs) : nullptr;
    return label ? label->text() : u"(none)"_qs;
}

} // namespace

class PublicStorePreviewTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::StorePagesHarness m_pages;
    // Not owned: the page lives in the harness's router view and goes with it. init() sets the
    // pointer back to null, so a test does not start with the page of the one before.
    PublicStorePreviewPage *m_page = nullptr;

    QString url(const char *path) const { return m_server.baseUrl() + QLatin1String(path); }
    QList<porlu::test::RecordedRequest> searches() const { return porlu::test::storeSearches(m_server); }

    // Signs in the given user, or nobody, opens store 1002 and waits until store and products have
    // stopped loading. The posts are not part of the wait, so tests that need them wait again. The
    // window size matters, because its width decides how many products are asked for.
    bool openPreview(std::optional<qint64> signedInUser = std::nullopt, QSize size = QSize(900, 800))
    {
        if (!m_pages.setUp(m_server, signedInUser, size))
            return false;
        m_pages.open(u"/preview/store/1002"_qs);
        return porlu::test::waitFor([this] {
            // The page is looked up again on each poll because the push runs detached and the page
            // may not exist yet. The null check comes before the loading flags for the same
            // reason.
            m_page = m_pages.page<PublicStorePreviewPage>();
            return m_page && !m_page->isLoading() && !m_page->isProductLoading();
        });
    }

private Q_SLOTS:
    // The server has to listen before its base URL goes into the settings. The English locale is
    // needed by the tests that compare literal texts, such as "Store name unavailable".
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
        m_server.clearRequests();
        // The standard store has both a cover and a logo, each with its own colour and path, so a
        // test can tell which of them the avatar uses.
        m_server.onJson("GET", kStorePath,
                        porlu::test::wire(porlu::test::storeWire({{"coverImageUrl", url("/cover.png").toStdString()},
                                                                  {"logoUrl", url("/logo.png").toStdString()}})));
        m_server.on("GET", "/cover.png", porlu::test::CannedReply{200, png(Qt::darkCyan), "image/png"});
        m_server.on("GET", "/logo.png", porlu::test::CannedReply{200, png(Qt::darkRed), "image/png"});
        // The ids are out of numeric order on purpose for the comparison: a page that sorted them
        // would show 1, 2, 3 and fail the order test.
        m_server.onJson("POST", "/products/search", productPage({ProductWire(3), ProductWire(1), ProductWire(2)}));
        m_server.onJson("GET", "/posts/store/1002", porlu::test::postPage({porlu::test::postWire(9001)}, true));
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER"})");
        m_page = nullptr;
    }

    // Overrides go first, then the held replies are released so that no request stays open. The
    // router returns to home while the services still exist, which closes the preview before the
    // harness comes down. Without a view the set-up ended early, and the router step is skipped.
    void cleanup()
    {
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        if (m_pages.view) {
            QList<PageRouteInfo> home;
            home.append(UserHomeRoute());
            runTask(m_pages.router().replaceAll(home));
        }
        m_pages.tearDown();
    }

    // The rows fix which text wins. A body with `details` shows that and not its `message`, a body
    // without it shows `message`, and a 200 without a body counts as a failure with the default
    // text.
    void aFailedStoreShowsTheErrorPanelAndSignsNobodyOut_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("403: the server's message")
            << 403 << QByteArray(R"({"code":"FORBIDDEN","message":"Access denied"})") << u"Access denied"_qs;
        QTest::newRow("the error body's details")
            << 404
            << QByteArray(R"({"code":"NOT_FOUND","message":"Not found","details":"Seller 1002 closed the store"})")
            << u"Seller 1002 closed the store"_qs;
        QTest::newRow("an empty answer: the default") << 200 << QByteArray() << u"Failed to load store data"_qs;
    }
    // Uses the harness directly instead of openPreview(), because it waits for an error text and
    // not for the end of both loads. The second half checks that the same page recovers through
    // its retry button.
    void aFailedStoreShowsTheErrorPanelAndSignsNobodyOut()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_server.onJson("GET", kStorePath, body, status);
        QVERIFY(m_pages.setUp(m_server, 1001));
        m_pages.open(u"/preview/store/1002"_qs);
        // The assignment inside the condition runs on each try, so m_page is looked up until the
        // page exists and has its error.
        QTRY_VERIFY((m_page = m_pages.page<PublicStorePreviewPage>()) && m_page->errorText());
        QCOMPARE(*m_page->errorText(), message);
        QWidget *panel = m_page->currentView();
        QCOMPARE(panel->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs)->text(), catalog().storeLoadFailedTitle());
        QCOMPARE(messageOf(panel), message);
        // The message comes from the server. As plain text, markup characters in it are displayed
        // as they are and not interpreted.
        QCOMPARE(panel->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs)->textFormat(), Qt::PlainText);
        auto *retry = panel->findChild<QPushButton *>(u"publicStorePreviewRetryButton"_qs);
        QCOMPARE(retry->text(), catalog().retry());
        QCOMPARE(retry->accessibleName(), catalog().reloadStoreData());
        // The product search waits for the store: after a failed store request there is none, and
        // the successful retry below brings the first one.
        QVERIFY(searches().isEmpty());

        // Still signed in and still here.
        QVERIFY(m_pages.preferences().getTokenSync().has_value());
        QVERIFY(requestsTo(m_server, "/auth/logout").isEmpty());
        QCOMPARE(m_pages.router().currentRouteName(), PublicStorePreviewRoute::name.toString());

        // The good answer is registered before the click so that the retry meets it. Two store
        // requests are then expected, the failed one and the retry.
        m_server.onJson("GET", kStorePath, porlu::test::wire(porlu::test::storeWire()));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(m_page->store() && !m_page->errorText() && m_page->signInCard());
        QCOMPARE(requestsTo(m_server, kStorePath).size(), qsizetype(2));
        QTRY_COMPARE(searches().size(), qsizetype(1));
    }

    void aStoreWithoutNameOrRatingShowsTheFixedTexts()
    {
        m_server.onJson("GET", kStorePath,
                        porlu::test::wire(porlu::test::storeWire(
                            {{"name", nullptr}, {"rating", nullptr}, {"ratingCount", nullptr}})));
        QVERIFY(openPreview());
        QCOMPARE(m_page->nameLabel()->text(), u"Store name unavailable"_qs);
        QCOMPARE(m_page->shareButton()->options().title, u"Store name unavailable"_qs);
        // storeWire() answers with the id 77, so the 1002 here is the seller id from the route.
        // Sharing has to keep that one, not the id in the store's body.
        QCOMPARE(m_page->shareButton()->options().id, qint64(1002));
        QCOMPARE(m_page->ratingLabel()->text(), u"0.0"_qs);
        // With ratingCount missing, the label uses the catalogue's text for a count of zero
        // instead of staying empty.
        QCOMPARE(m_page->reviewCountLabel()->text(), catalog().storeRatingReviewCount(0));
        QCOMPARE(m_page->backButton()->accessibleName(), catalog().previousPage());
    }

    void theCoverNotTheLogoIsTheAvatar_data()
    {
        QTest::addColumn<bool>("withCover");
        QTest::newRow("cover and logo: the cover") << true;
        QTest::newRow("a logo only: the store icon") << false;
    }
    // The logo-only row replaces the store answer with one that has a logoUrl and no
    // coverImageUrl. The logo must not step in for the cover, so the icon appears.
    void theCoverNotTheLogoIsTheAvatar()
    {
        QFETCH(bool, withCover);
        if (!withCover)
            m_server.onJson("GET", kStorePath,
                            porlu::test::wire(porlu::test::storeWire({{"logoUrl", url("/logo.png").toStdString()}})));
        QVERIFY(openPreview());
        auto *image = m_page->avatar()->findChild<CachedNetworkImage *>(u"publicStoreAvatarImage"_qs);
        auto *icon = m_page->avatar()->findChild<QWidget *>(u"publicStoreAvatarIcon"_qs);
        if (withCover) {
            // findChild() gives null for an absent widget, so this checks that the image exists
            // and that the icon was not built behind it.
            QVERIFY(image && !icon);
            // The picture is fetched after the store has loaded, so its state needs a wait of its
            // own before the URL is compared.
            QTRY_COMPARE(image->state(), CachedNetworkImage::State::loaded);
            QCOMPARE(image->shownUrl(), url("/cover.png"));
        } else {
            QVERIFY(icon && !image);
        }
    }

    void everybodySeesTheSignInCard_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("a guest") << false;
        QTest::newRow("a signed-in visitor") << true;
    }
    void everybodySeesTheSignInCard()
    {
        QFETCH(bool, signedIn);
        QVERIFY(openPreview(signedIn ? std::optional<qint64>(1001) : std::nullopt));
        // isVisibleTo() asks whether the card would show if the page did. It looks at the widgets
        // between the card and the page and leaves out the windows above them.
        QVERIFY(m_page->signInCard()->isVisibleTo(m_page));
        QCOMPARE(m_page->loginButton()->text(), catalog().login());
        QCOMPARE(m_page->loginButton()->accessibleName(), catalog().login());
        QCOMPARE(m_page->registerButton()->accessibleName(), catalog().register_());
        QVERIFY(m_page->signInCard()->findChild<QLabel *>());
        QStringList texts;
        for (QLabel *label : m_page->signInCard()->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(catalog().storeSignInPromptTitle()));
        QVERIFY(texts.contains(catalog().storeSignInPromptDescription()));
        // The click is tried for the guest alone; the row of the signed-in visitor ends with the
        // card's texts.
        if (!signedIn) {
            QTest::mouseClick(m_page->loginButton(), Qt::LeftButton);
            QTRY_COMPARE(m_pages.router().currentRouteName(), LoginRoute::name.toString());
        }
    }

    void registerOpensTheExternalRegistration()
    {
        QVERIFY(openPreview());
        // Forgets what was recorded while the page opened, so the count of 1 below belongs to the
        // click.
        m_pages.auth.launcher->opened.clear();
        QTest::mouseClick(m_page->registerButton(), Qt::LeftButton);
        QTRY_COMPARE(m_pages.auth.launcher->opened.size(), qsizetype(1));
        const QUrl opened = m_pages.auth.launcher->opened.first();
        QVERIFY2(opened.path().endsWith(u"register.html"_qs), qPrintable(opened.toString()));
        QVERIFY(opened.query().contains(u"source=mobile_app"_qs));
    }

    // At the default width of 900 the first search asks for page 0 with 16 products. Keyword and
    // category stay null, so the seller id alone selects them.
    void theProductsKeepTheServersOrderWithoutQuickAdd()
    {
        QVERIFY(openPreview());
        const Json body = porlu::test::bodyOf(searches().first());
        QCOMPARE(body["page"].get<int>(), 0);
        QCOMPARE(body["size"].get<int>(), 16);
        QCOMPARE(body["sellerId"].get<qint64>(), qint64(1002));
        QVERIFY(body["keyword"].is_null() && body["category"].is_null());
        QList<qint64> ids;
        for (const auto &product : m_page->shownPage()->content)
            ids << product.id;
        QCOMPARE(ids, QList<qint64>({3, 1, 2}));
        QCOMPARE(m_page->productsSection()->findChild<QLabel *>(u"publicStoreProductsTitle"_qs)->text(),
                 catalog().storeProductsTitle());
        const QList<UIProductCard *> cards = m_page->productsSection()->findChildren<UIProductCard *>();
        QCOMPARE(cards.size(), 3);
        for (UIProductCard *card : cards)
            QVERIFY(!card->quickAddButton());
        // The posts sit in their 400 high box.
        QCOMPARE(m_page->postsList()->parentWidget()->height(), PublicStorePreviewPage::kPostsHeight);
        // openPreview() does not wait for the posts, so the single post of the standard answer may
        // still be on its way here.
        QTRY_COMPARE(m_page->postsList()->posts().size(), qsizetype(1));

        // The card's name carries the product id and not its position: productItem_1 is the second
        // card in the order 3, 1, 2.
        QTest::mouseClick(m_page->productsSection()->findChild<UIProductCard *>(u"productItem_1"_qs), Qt::LeftButton);
        QTRY_COMPARE(m_pages.router().currentRouteName(), UserProductDetailRoute::name.toString());
    }

    // An empty product list is a normal answer and not an error. It uses the same state panel
    // widgets as a failed store, which is why messageOf() can read its text too.
    void aStoreWithoutPublicProductsSaysSo()
    {
        m_server.onJson("POST", "/products/search", productPage({}));
        QVERIFY(openPreview());
        QCOMPARE(m_page->productsSection()->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs)->text(),
                 catalog().productNoResults());
        QCOMPARE(messageOf(m_page->productsSection()), catalog().storeNoPublicProducts());
    }

    // The products load again when the window crosses a band; of overlapping reloads the newest wins.
    void reloadsFollowTheWindowAndTheNewestWins()
    {
        // Widths and page sizes used here: 600 asks for 10 products, 1200 for 24 and 800 for 16.
        // The product ids in the two replies below repeat the page size they belong to, so the
        // shown id tells whose answer won.
        QVERIFY(openPreview(std::nullopt, QSize(600, 800)));
        QCOMPARE(porlu::test::bodyOf(searches().last())["size"].get<int>(), 10);
        // The next search gets this held reply and the one after it gets the enqueued answer. The
        // older request thus stays open while the newer one finishes.
        m_server.on("POST", "/products/search", porlu::test::heldJson(productPage({ProductWire(24)})));
        m_server.enqueue("POST", "/products/search",
                         porlu::test::CannedReply{200, productPage({ProductWire(16)}), "application/json"});
        m_pages.view->resize(1200, 800);
        // The wide search must have reached the server before the window changes again. Otherwise
        // the two resizes could run together and there would be no overlap to test.
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(porlu::test::bodyOf(searches().last())["size"].get<int>(), 24);
        m_pages.view->resize(800, 800);
        // Three searches in total: the first load at 600, the held one at 1200 and this one at
        // 800.
        QTRY_COMPARE(searches().size(), qsizetype(3));
        QCOMPARE(porlu::test::bodyOf(searches().last())["size"].get<int>(), 16);
        QTRY_VERIFY(m_page->shownPage() && m_page->shownPage()->content.value(0).id == 16);

        // Connected before the release, because a reply that finished earlier would not be
        // counted.
        porlu::test::DeliveredReplies delivered("/products/search");
        m_server.releaseHeldReplies();
        // Once the count is 1, the late answer has been handed to the page. Without this wait the
        // next check could pass merely because the old reply had not arrived yet.
        QTRY_COMPARE(delivered.count(), 1);
        QCOMPARE(m_page->shownPage()->content.value(0).id, qint64(16));
        QVERIFY(m_page->productsSection()->findChild<UIProductCard *>(u"productItem_16"_qs));
        // The store was requested once, so the resizes reloaded the products and left the store
        // alone.
        QCOMPARE(requestsTo(m_server, kStorePath).size(), qsizetype(1));
    }

    void rendersNarrowAndWideInBothThemes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        // Two widths times two themes give four rows. The row name, such as "600 dark", uses the
        // same two values as the picture's file name.
        for (const int width : {600, 1280}) {
            QTest::newRow(qPrintable(u"%1 light"_qs.arg(width))) << width << false;
            QTest::newRow(qPrintable(u"%1 dark"_qs.arg(width))) << width << true;
        }
    }
    void rendersNarrowAndWideInBothThemes()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        // The theme is applied before the page is opened, so its widgets are built with it;
        // kitIsDark() further down confirms that the page took it over.
        porlu::core::applyAppTheme(theme);
        QList<Json> products;
        // Gives four products with the ids 5001 to 5004 and the titles numbered 1 to 4, enough to
        // fill a row or wrap, depending on the width.
        for (int i = 0; i < 4; ++i)
            products << ProductWire(5001 + i).title("陶瓷濾杯 Dripper " + std::to_string(i + 1)).with("rating", 4.4);
        m_server.onJson("POST", "/products/search", productPage(products));
        QVERIFY(openPreview(std::nullopt, QSize(width, 1000)));
        // The posts load on their own, and without this wait the picture could show their loading
        // state.
        QTRY_COMPARE(m_page->postsList()->load().state(), LoadState::content);
        QCOMPARE(kitIsDark(m_page), dark);
        QTest::qWait(50);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"store_renders"_qs);
        QDir().mkpath(out);
        const QImage image = m_pages.view->grab().toImage();
        QVERIFY(image.save(
            QDir(out).filePath(u"public_store_preview_%1_%2.png"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs))));
        // Samples the background near the lower left corner, 4 pixels in. Lightness runs from 0 to
        // 255, so a value of 30 counts as dark and 240 as light, and the result has to match the
        // row's theme.
        QCOMPARE(image.pixelColor(4, image.height() - 4).lightness() < 128, dark);
        // Style sheet and palette belong to the application and outlast the page, so they are put
        // back for whatever runs next.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

QTEST_MAIN(PublicStorePreviewTest)
#include "tst_public_store_preview.moc"
