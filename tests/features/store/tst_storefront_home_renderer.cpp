// The storefront-home renderer offscreen against the fake marketplace server: each block's search and when it
// searches again, its loading, empty and error states, late answers of older searches, custom cards with their
// filled templates and action buttons, the heights and columns by width, every seller text as plain source
// text, and renders of a sample home at two widths in both themes.
#include "api_barrier.h"
#include "store_test_support.h"

#include "core/di/service_locator.h"
#include "core/services/product/product_quick_actions.h"
#include "core/services/product/store_purchase_views.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/product_card.h"
#include "core/utils/logger_config.h"
#include "core/widgets/storefront_html_preview.h"
#include "features/store/presentation/widgets/storefront_home_platform_renderer.h"

#include "porlu/api/api/products_api.h"

#include "localizations_scope.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::store;
using porlu::test::bodyOf;
using porlu::test::catalog;
using porlu::test::ProductWire;
using porlu::test::RecordedRequest;
using porlu::test::runTask;

namespace {

// The title and price tests hand over bytes built by ProductWire. Both the JSON parse and the
// conversion to a product are unwrapped with value() and no check, so the input has to be
// well-formed product JSON.
porlu::api::Product rendererProduct(const QByteArray &wire)
{
    return porlu::api::Product::fromJson(porlu::api::tryParseJson(wire).value()).value();
}

// The template carries two actions with labels of their own, so this card shows "Look" and "Buy
// now" in place of the default pair. rendersASampleHome() puts it after a plain list, which gives
// both kinds of card in one picture.
const QString kCustomBlock =
    u"<porlu-product-list limit=\"3\" card=\"custom\"><template><div class=\"card\">{{product.title}} "
    u"{{product.priceUsdt}} USDT</div><porlu-action type=\"open-product\">Look</porlu-action>"
    u"<porlu-action type=\"add-to-cart\">Buy now</porlu-action></template></porlu-product-list>"_qs;

} // namespace

// One server listens for the whole run, while the page harness and the host window are made anew
// around each test. A test sets its replies first, then calls show(), and follows the block
// through isLoading(), errorText() and the requests the server recorded.
class StorefrontHomeRendererTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::StorePagesHarness m_pages;
    // Owns the renderer through Qt's parent chain. The renderer holds plain pointers to the API
    // and the router, so this window has to be destroyed before the harness is torn down.
    std::unique_ptr<QWidget> m_host;

    // Looks everything up afresh at each call, because the harness is set up and torn down around
    // each test and a stored pointer would go stale. The quick actions are passed as a callable
    // and looked up when a button needs them; the lambda may outlive this call, as the reference
    // it captures is to the singleton locator.
    StorefrontHomeRendererServices services()
    {
        ServiceLocator &locator = ServiceLocator::instance();
        return StorefrontHomeRendererServices{
            .products = &locator.get<porlu::api::ProductsApi>(),
            .router = &m_pages.router(),
            .purchaseViews = locator.tryGet<IStorePurchaseViews>(),
            .quickActions = [&locator] { return locator.tryGet<IProductQuickActions>(); },
        };
    }

    // Replaces the previous window, so renderer and block pointers from an earlier call are dead
    // afterwards. Returns null when the window is not exposed in time, which is why callers check
    // the result before they touch a block. The default seller, 1002, differs from the signed-in
    // buyer, 1001, so a search sent for the wrong one of the two would be noticed.
    StorefrontHomePlatformRenderer *show(const QString &html, std::optional<qint64> sellerId = 1002,
                                         QSize size = QSize(1100, 900))
    {
        m_host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_host.get());
        // Without margins the renderer is exactly as wide as the window, which the cases at 640,
        // 641 and 1048 pixels depend on.
        layout->setContentsMargins(0, 0, 0, 0);
        auto *renderer = new StorefrontHomePlatformRenderer(html, size.height(), sellerId, true, services());
        layout->addWidget(renderer);
        m_host->resize(size);
        m_host->show();
        // Widths, columns and heights are settled by layout once the window is up, so the tests
        // get their renderer after that point.
        if (!QTest::qWaitForWindowExposed(m_host.get()))
            return nullptr;
        return renderer;
    }

    QList<RecordedRequest> searches() const { return porlu::test::storeSearches(m_server); }

private Q_SLOTS:
    // Test mode redirects the standard paths away from the user's own settings and data. The
    // locale is pinned to English so that the texts do not follow the machine's language.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        // The base address is read from the server after it has begun to listen, so these two
        // steps must keep their order.
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Forgets the replies and requests of the test before, so that counts of searches start from
    // nothing. The sign-in answer and a default page of three products are in place before the
    // harness starts; a test that wants another answer overrides it before calling show().
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER"})");
        m_server.onJson("POST", "/products/search",
                        porlu::test::productPage({ProductWire(5001), ProductWire(5002), ProductWire(5003)}));
        QVERIFY(m_pages.setUp(m_server, 1001));
    }

    // The window goes first, while the services its renderer points to still exist. Held replies
    // are then let go so that no request stays open, and the harness comes down last.
    void cleanup()
    {
        m_host.reset();
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        m_pages.tearDown();
    }

    // Two lists with free HTML between them give two blocks with one search each. A limit of 3 is
    // sent as it is, while 30 is cut to 24.
    void eachBlockSearchesItsOwnPage()
    {
        auto *renderer = show(u"<porlu-product-list limit=3></porlu-product-list><p>mid</p>"
                              u"<porlu-product-list limit='30'></porlu-product-list>"_qs);
        QVERIFY(renderer);
        QCOMPARE(renderer->blocks().size(), qsizetype(2));
        QTRY_COMPARE(searches().size(), qsizetype(2));
        QList<int> sizes;
        for (const RecordedRequest &request : searches()) {
            const auto body = bodyOf(request);
            // The fallbacks are values the test would reject: a body without a page reads as -1
            // and one without a seller as 0, so a missing field fails the comparison instead of
            // passing unnoticed.
            QCOMPARE(body.value("page", -1), 0);
            QCOMPARE(body.value("sellerId", qint64(0)), qint64(1002));
            QVERIFY(!body.contains("keyword") || body["keyword"].is_null());
            sizes << body.value("size", 0);
        }
        // The two searches run independently and may reach the server in either order, so their
        // sizes are compared sorted.
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, (QList<int>{3, 24}));
        QTRY_VERIFY(!renderer->blocks().at(1)->isLoading());
        // The second block asked for 24 and shows 3, because the fake server answers the same
        // three products to both searches.
        QCOMPARE(renderer->blocks().at(1)->products().size(), qsizetype(3));
    }

    // Without a seller there is nothing to search for, so the block must be in its empty state at
    // once, neither loading nor failed. This is checked directly after show(), with no waiting.
    void noSellerIdNoSearch()
    {
        auto *renderer = show(u"<porlu-product-list></porlu-product-list>"_qs, std::nullopt);
        QVERIFY(renderer);
        StorefrontProductListBlock *block = renderer->blocks().first();
        QVERIFY(!block->isLoading());
        QVERIFY(!block->errorText());
        QCOMPARE(block->stateView()->objectName(), u"storefrontProductListEmpty"_qs);
        QCOMPARE(block->stateView()->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs)->text(),
                 catalog().productNoResults());
        // An empty request list proves something only after a stray search has had time to arrive,
        // hence the barrier before the check.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(searches().isEmpty());
    }

    // The limit is part of the search request and the title and its colour are not. The parse
    // count goes 1, 2, 2 through the first steps, while the number of searches stays at 1 until
    // the limit moves from 3 to 5.
    void aLimitChangeSearchesAgainButAColourChangeDoesNot()
    {
        const QString before = u"<porlu-product-list limit=3 title-color=#112233></porlu-product-list>"_qs;
        auto *renderer = show(before);
        QVERIFY(renderer);
        QTRY_COMPARE(searches().size(), qsizetype(1));
        StorefrontProductListBlock *block = renderer->blocks().first();
        QTRY_VERIFY(!block->isLoading());
        QCOMPARE(renderer->parseCount(), 1);

        renderer->setInputs(u"<porlu-product-list limit=3 title-color=#445566 title='New'></porlu-product-list>"_qs,
                            1002);
        QCOMPARE(renderer->parseCount(), 2);
        // The same pointer means the block was updated in place and kept its products. The rest of
        // the test goes on using that pointer.
        QCOMPARE(renderer->blocks().first(), block);
        QCOMPARE(block->titleLabel()->text(), u"New"_qs);
        QVERIFY(!block->isLoading());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(searches().size(), qsizetype(1));

        // The same text again, and a resize: nothing parsed or searched again.
        renderer->setInputs(renderer->html(), 1002);
        // 700 is below the 720 where a third column begins, so two columns are expected whatever
        // the block takes off for its own spacing.
        m_host->resize(700, 900);
        QTRY_COMPARE(block->columns(), 2);
        QCOMPARE(renderer->parseCount(), 2);

        renderer->setInputs(u"<porlu-product-list limit=5 title-color=#445566></porlu-product-list>"_qs, 1002);
        QTRY_COMPARE(searches().size(), qsizetype(2));
        QCOMPARE(bodyOf(searches().last()).value("size", 0), 5);
    }

    // The three statuses must look the same to a visitor. The 401 row matters most, since a
    // refused public search must not end the session of the person looking at the page.
    void aFailureShowsTheErrorPanelAndReloadRetries_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("500") << 500;
        QTest::newRow("401 signs nobody out") << 401;
        QTest::newRow("403") << 403;
    }
    void aFailureShowsTheErrorPanelAndReloadRetries()
    {
        QFETCH(int, status);
        // The reply brings a message of its own, yet the panel is expected to show the catalogue's
        // sentence; "server text" must not surface.
        m_server.onJson("POST", "/products/search", R"({"code":"X","message":"server text"})", status);
        auto *renderer = show(u"<porlu-product-list></porlu-product-list>"_qs);
        QVERIFY(renderer);
        StorefrontProductListBlock *block = renderer->blocks().first();
        QTRY_VERIFY(!block->isLoading());
        QCOMPARE(block->errorText(), catalog().storefrontHomeProductsLoadFailed());
        QCOMPARE(block->stateView()->objectName(), u"storefrontProductListError"_qs);
        QCOMPARE(block->stateView()->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs)->text(),
                 catalog().storefrontHomeProductsLoadFailed());
        // A sign-out would follow the failed answer with some delay, so the token and the logout
        // requests are looked at after the barrier.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(m_pages.preferences().getTokenSync().has_value());
        QVERIFY(porlu::test::requestsTo(m_server, "/auth/logout").isEmpty());

        // The good answer has to be registered before the click, because the reload sends its
        // search straight away. Two searches in the end are the failed one and this one.
        m_server.onJson("POST", "/products/search", porlu::test::productPage({ProductWire(5001)}));
        auto *reload = block->stateView()->findChild<QPushButton *>(u"storefrontProductListReloadButton"_qs);
        QVERIFY(reload);
        QCOMPARE(reload->text(), catalog().reload());
        QTest::mouseClick(reload, Qt::LeftButton);
        QTRY_VERIFY(!block->isLoading() && !block->errorText());
        QCOMPARE(block->products().size(), qsizetype(1));
        QCOMPARE(searches().size(), qsizetype(2));
    }

    // The first search is held back, a second one is answered with product 8001, and then the
    // first answer, with 7001 and 7002, is let through. The block must still show 8001 alone.
    void anOlderSearchsLateAnswerIsDropped()
    {
        m_server.on("POST", "/products/search",
                    porlu::test::heldJson(porlu::test::productPage({ProductWire(7001), ProductWire(7002)})));
        auto *renderer = show(u"<porlu-product-list limit=2></porlu-product-list>"_qs);
        QVERIFY(renderer);
        QVERIFY(m_server.waitForHeldReplies(1));
        StorefrontProductListBlock *block = renderer->blocks().first();
        QVERIFY(block->isLoading());
        QCOMPARE(block->stateView()->objectName(), u"storefrontProductListSkeleton"_qs);
        // The new reply serves later requests; the held one keeps the two products it was given,
        // which is what makes the two answers tell apart.
        m_server.onJson("POST", "/products/search", porlu::test::productPage({ProductWire(8001)}));
        // The limit has to change here, from 2 to 1, since setting inputs with an unchanged limit
        // would start no second search.
        renderer->setInputs(u"<porlu-product-list limit=1></porlu-product-list>"_qs, 1002);
        QTRY_VERIFY(!block->isLoading());
        QCOMPARE(block->products().size(), qsizetype(1));
        QCOMPARE(block->products().first().id, qint64(8001));
        m_server.releaseHeldReplies();
        // Gives the released answer time to be handled, so that the unchanged product list below
        // is a result and not just an early look.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(block->products().size(), qsizetype(1));
        QCOMPARE(block->products().first().id, qint64(8001));
    }

    // Fields are a template, the product's JSON and the exact text after filling.
    void templatesAreFilledEscapedInOrder_data()
    {
        QTest::addColumn<QString>("tpl");
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<QString>("expected");
        // The five characters that matter in HTML are escaped in the value, while the square
        // brackets of the template around it stay as written.
        QTest::newRow("A&B <x>") << u"[{{product.title}}]"_qs << ProductWire(1).title("A&B <x> \"q\" 'a'").wire()
                                 << u"[A&amp;B &lt;x&gt; &quot;q&quot; &#39;a&#39;]"_qs;
        QTest::newRow("no rating") << u"r={{product.rating}};"_qs << ProductWire(1).wire() << u"r=;"_qs;
        // Ratings are written with one decimal, so 4.75 becomes 4.8.
        QTest::newRow("rating 4.75") << u"{{product.rating}}"_qs << ProductWire(1).with("rating", 4.75).wire()
                                     << u"4.8"_qs;
        QTest::newRow("12.5 gives 12.50")
            << u"{{product.priceUsdt}} {{product.id}}"_qs << ProductWire(42).priceUsdt(12.5).wire() << u"12.50 42"_qs;
        // The filling is done one placeholder after another, title before stock. A title of
        // "S={{product.stock}}" is put in first and its placeholder is then filled too, giving
        // "S=9"; changing the order would change this result.
        QTest::newRow("a title holding a later placeholder")
            << u"{{product.title}}"_qs << ProductWire(1).title("S={{product.stock}}").stock(9).wire() << u"S=9"_qs;
        // The first of the two images is used, the sales count that this row does not set comes
        // out as 0, and the unknown placeholder is left standing.
        QTest::newRow("image and counts")
            << u"{{product.imageUrl}}|{{product.viewCount}}|{{product.salesCount}}|{{other}}"_qs
            << ProductWire(1).images({"https://img/a.png", "https://img/b.png"}).with("viewCount", 7).wire()
            << u"https://img/a.png|7|0|{{other}}"_qs;
    }
    void templatesAreFilledEscapedInOrder()
    {
        QFETCH(QString, tpl);
        QFETCH(QByteArray, product);
        QFETCH(QString, expected);
        QCOMPARE(renderProductTemplate(tpl, rendererProduct(product)), expected);
    }

    // Fields are the product's type, its stock and whether stock may go below zero, then the
    // template, the labels expected in order, the icon of the add button and whether a click
    // reaches the cart.
    void actionButtons_data()
    {
        QTest::addColumn<QString>("productType");
        QTest::addColumn<int>("stock");
        QTest::addColumn<bool>("negativeStock");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("addIcon");
        QTest::addColumn<bool>("addsToCart");
        const auto &l = catalog();
        // A template without any action element gets the two default buttons, view first and then
        // add.
        QTest::newRow("default buttons") << u"PHYSICAL"_qs << 5 << false << u"<b>x</b>"_qs
                                         << QStringList{l.viewProductAction(), l.addToCart()} << u"add_shopping_cart"_qs
                                         << true;
        // One action in the template is enough to drop the default pair: the card has the single
        // button "Buy".
        QTest::newRow("own labels") << u"PHYSICAL"_qs << 5 << false
                                    << u"<porlu-action type=add-to-cart>Buy</porlu-action>"_qs << QStringList{u"Buy"_qs}
                                    << u"add_shopping_cart"_qs << true;
        // For a subscription the seller's label "Buy" gives way to the catalogue's subscribe
        // label, with another icon, and the click leads away from the cart.
        QTest::newRow("Subscribe") << u"CREATOR_SUBSCRIPTION"_qs << 5 << false
                                   << u"<porlu-action type=add-to-cart>Buy</porlu-action>"_qs
                                   << QStringList{l.creatorSubscriptionSubscribe()} << u"workspace_premium"_qs << false;
        // Sold out changes neither the buttons nor their labels; the difference shows in what the
        // click does.
        QTest::newRow("stock 0") << u"PHYSICAL"_qs << 0 << false << u"<p>x</p>"_qs
                                 << QStringList{l.viewProductAction(), l.addToCart()} << u"add_shopping_cart"_qs
                                 << false;
        QTest::newRow("stock 0, negative stock allowed")
            << u"PHYSICAL"_qs << 0 << true << u"<p>x</p>"_qs << QStringList{l.viewProductAction(), l.addToCart()}
            << u"add_shopping_cart"_qs << true;
    }
    // Draws one product in a custom card, compares its buttons and clicks the add button.
    // Depending on the row the click sends a cart request, opens the product's page or raises an
    // out-of-stock toast.
    void actionButtons()
    {
        QFETCH(QString, productType);
        QFETCH(int, stock);
        QFETCH(bool, negativeStock);
        QFETCH(QString, card);
        QFETCH(QStringList, labels);
        QFETCH(QString, addIcon);
        QFETCH(bool, addsToCart);
        m_server.onJson("POST", "/cart/add", R"({"id":1,"productId":5001,"quantity":1})");
        m_server.onJson("POST", "/products/search",
                        porlu::test::productPage({ProductWire(5001)
                                                      .productType(productType.toStdString())
                                                      .stock(stock)
                                                      .with("allowNegativeStock", negativeStock)}));
        const QString html =
            u"<porlu-product-list card='custom'><template>"_qs + card + u"</template></porlu-product-list>"_qs;
        auto *renderer = show(html);
        QVERIFY(renderer);
        StorefrontProductListBlock *block = renderer->blocks().first();
        QTRY_VERIFY(!block->isLoading());
        auto *cardView = block->findChild<CustomStorefrontProductCard *>();
        QVERIFY(cardView);
        QStringList shown;
        StorefrontActionButton *add = nullptr;
        // The add button is found by its object name because its label differs between rows: the
        // catalogue's, the seller's or the subscribe text.
        for (StorefrontActionButton *button : cardView->actionButtons()) {
            shown << button->button()->text();
            if (button->button()->objectName() == u"storefrontAddToCartAction")
                add = button;
        }
        QCOMPARE(shown, labels);
        QVERIFY(add);
        QCOMPARE(add->iconName(), addIcon);
        QCOMPARE(add->button()->height(), 42);
        QTest::mouseClick(add->button(), Qt::LeftButton);
        if (addsToCart) {
            QTRY_COMPARE(porlu::test::requestsTo(m_server, "/cart/add").size(), qsizetype(1));
        } else if (productType == u"CREATOR_SUBSCRIPTION") {
            QTRY_COMPARE(m_pages.router().currentRouteName(), UserProductDetailRoute::name.toString());
        } else {
            QTRY_VERIFY(AppToast::current(m_host.get()));
            QCOMPARE(AppToast::current(m_host.get())->message(), catalog().quickAddOutOfStock());
        }
        // By now the page or the toast has appeared, so the click has been handled. After the
        // barrier a cart request sent alongside it would have been recorded too.
        if (!addsToCart) {
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QVERIFY(porlu::test::requestsTo(m_server, "/cart/add").isEmpty());
        }
    }

    // 640 is the last width that takes the mobile height of 300; at 641 the ordinary height of 200
    // applies.
    void heightsByWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("640") << 640 << 300;
        QTest::newRow("641") << 641 << 200;
    }
    void heightsByWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        auto *renderer = show(u"<div data-porlu-preview-height=200 data-porlu-preview-height-mobile=300>x</div>"_qs,
                              1002, QSize(width, 800));
        QVERIFY(renderer);
        QCOMPARE(renderer->htmlPreviews().size(), qsizetype(1));
        QTRY_COMPARE(renderer->htmlPreviews().first()->minimumHeight(), height);
    }

    // Three columns begin at 720 and four at 1024, and the count is still four at 1280. Both sides
    // of each limit are checked, as an off-by-one in the comparison would show nowhere else.
    void columnsAndCellsByGridWidth()
    {
        QCOMPARE(StorefrontProductListBlock::columnsFor(719), 2);
        QCOMPARE(StorefrontProductListBlock::columnsFor(720), 3);
        QCOMPARE(StorefrontProductListBlock::columnsFor(1023), 3);
        QCOMPARE(StorefrontProductListBlock::columnsFor(1024), 4);
        QCOMPARE(StorefrontProductListBlock::columnsFor(1280), 4);
        QCOMPARE(StorefrontProductListBlock::customCellHeight(78, 641), 100.0);
        QCOMPARE(StorefrontProductListBlock::customCellHeight(46, 640), 100.0);
        // In a window: 1000 of room gives 3 columns, widening to the block's 1280 gives 4.
        auto *renderer = show(u"<porlu-product-list max-width=1280></porlu-product-list>"_qs, 1002, QSize(1048, 800));
        QVERIFY(renderer);
        StorefrontProductListBlock *block = renderer->blocks().first();
        QTRY_VERIFY(!block->isLoading());
        QTRY_COMPARE(block->columns(), 3);
        m_host->resize(1400, 800);
        QTRY_COMPARE(block->columns(), 4);
    }

    // Seller text reaches the page by three ways: free HTML between blocks, attributes of the
    // list, and the card template with the product's title filled in. For each the test compares
    // the text shown, character for character.
    void sellerTextIsShownAsItsLiteralSource()
    {
        m_server.onJson("POST", "/products/search",
                        porlu::test::productPage({ProductWire(5001).title("<b>bold</b><img src=\"file:///etc/x\">")}));
        const QString free = u"<b>b</b><script>alert(1)</script><img src=\"file:///etc/passwd\">"_qs;
        const QString html = free
                             + u"<porlu-product-list card=\"custom\" title=\"&lt;i&gt;T&lt;/i&gt;\" "
                               u"description=\"&lt;b&gt;D&lt;/b&gt;\">"
                               u"<template><img src=\"file:///tmp/a.png\">{{product.title}}</template>"
                               u"</porlu-product-list>"_qs;
        auto *renderer = show(html);
        QVERIFY(renderer);
        StorefrontProductListBlock *block = renderer->blocks().first();
        QTRY_VERIFY(!block->isLoading());
        QCOMPARE(renderer->htmlPreviews().first()->sourceText()->text(), free);
        // The attribute's entities are decoded once, so "&lt;i&gt;" becomes "<i>", and the label
        // then shows those characters instead of italics.
        QCOMPARE(block->titleLabel()->text(), u"<i>T</i>"_qs);
        QCOMPARE(block->descriptionLabel()->text(), u"<b>D</b>"_qs);
        QCOMPARE(block->titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(block->descriptionLabel()->textFormat(), Qt::PlainText);
        auto *card = block->findChild<CustomStorefrontProductCard *>();
        QVERIFY(card);
        // The template's own image tag stays as typed, while the title filled into it is escaped.
        // The two must not be mixed up: escaping the whole result would change the template, and
        // escaping nothing would let a product title add tags.
        QCOMPARE(card->preview()->sourceText()->text(),
                 u"<img src=\"file:///tmp/a.png\">&lt;b&gt;bold&lt;/b&gt;&lt;img src=&quot;file:///etc/x&quot;&gt;"_qs);
        // Sweeps the labels of the whole window, not just those named above, so a label added
        // later with Qt's automatic text format makes this test fail.
        const QList<QLabel *> labels = m_host->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(!label->openExternalLinks());
        }
    }

    // A long stretch of the seller's own text is shown in a scrolling text view, as typed, and the home still
    // draws its product list below it.
    void aLongSourceIsShownInATextView()
    {
        m_server.onJson("POST", "/products/search", porlu::test::productPage({ProductWire(5001)}));
        QString free = u"<img src=\"file:///etc/passwd\">"_qs;
        // Adds paragraphs until the text is longer than twenty times kLabelChars, well past the
        // length a label takes, whatever that constant is set to.
        while (free.size() <= StorefrontHtmlPreview::kLabelChars * 20)
            free += u"<p>Hand-made lamps from the old town, every one of them different.</p>\n"_qs;
        auto *renderer = show(free + u"<porlu-product-list></porlu-product-list>"_qs);
        QVERIFY(renderer);
        StorefrontHtmlPreview *preview = renderer->htmlPreviews().first();
        // A preview has one of the two views: with a long text sourceText() is null and
        // longSourceText() is set, so code that reads either must check it.
        QVERIFY(!preview->sourceText());
        QVERIFY(preview->longSourceText());
        // Equal plain text shows that the view received the source as text; read as rich text, the
        // tags would have vanished from it.
        QCOMPARE(preview->longSourceText()->toPlainText(), preview->html());
        QVERIFY(preview->html().startsWith(u"<img src=\"file:///etc/passwd\">"_qs));
        QVERIFY(preview->longSourceText()->isReadOnly());
        QCOMPARE(renderer->blocks().size(), 1);
    }

    // Wide and narrow, light and dark, give four pictures.
    void rendersASampleHome_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light 1280") << false << 1280;
        QTest::newRow("dark 1280") << true << 1280;
        QTest::newRow("light 600") << false << 600;
        QTest::newRow("dark 600") << true << 600;
    }
    void rendersASampleHome()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // The palette and the style are set before the renderer is built, so its widgets start out
        // in the theme of the row.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        m_server.onJson("POST", "/products/search",
                        porlu::test::productPage({ProductWire(5001).rated(), ProductWire(5002).title("Green tea"),
                                                  ProductWire(5003).stock(0)}));
        // Brings together free HTML, a default list, a frameless piece with a height of its own
        // and the custom list, so one picture covers the kinds of content a home can hold.
        const QString html =
            u"<section><h1>Mumu Select</h1><p>Hand-picked goods.</p></section>\n<h2>New arrivals</h2><p>Fresh "
            u"stock</p>\n<porlu-product-list limit=\"6\"></porlu-product-list>\n"
            u"<div data-porlu-preview-frame=\"none\" data-porlu-preview-height=\"120\">Frameless note</div>\n"_qs
            + kCustomBlock;
        auto *renderer = show(html, 1002, QSize(width, 1400));
        QVERIFY(renderer);
        for (StorefrontProductListBlock *block : renderer->blocks())
            QTRY_VERIFY(!block->isLoading());
        // Leaves the event loop a moment for layout and painting after the last block has loaded,
        // before the window is grabbed.
        QTest::qWait(50);
        // The pictures land in a folder beside the test program, under names such as
        // storefront_home_600_dark.png, and a later run overwrites them.
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"store_renders"_qs);
        QDir().mkpath(out);
        const QImage image = m_host->grab().toImage();
        QVERIFY(image.save(QDir(out).filePath(
            u"storefront_home_%1_%2.png"_qs.arg(QString::number(width), dark ? u"dark"_qs : u"light"_qs))));
        // The page and the platform block are white in either theme.
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
        // Two lists and no more: the free HTML around them must not count as a block. The custom
        // list comes last in the HTML, hence index 1.
        QCOMPARE(renderer->blocks().size(), qsizetype(2));
        QVERIFY(renderer->blocks().at(1)->findChild<CustomStorefrontProductCard *>());
        // Style sheet and palette belong to the application and not to the window, so they are put
        // back for the rows and tests that follow.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

// The test class is declared in this source file, so its generated moc code has to be included
// below it.
QTEST_MAIN(StorefrontHomeRendererTest)
#include "tst_storefront_home_renderer.moc"
