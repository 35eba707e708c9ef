// The public storefront home offscreen through the router against the fake marketplace server: a published
// home shown only through the renderer, as text; failures and blank homes on the not-published panel with
// its reload; no sign-out on a rejected authorization; and its renders.
#include "api_barrier.h"
#include "store_test_support.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_card.h"
#include "core/utils/logger_config.h"
#include "core/widgets/storefront_html_preview.h"
#include "features/store/presentation/public_storefront_home_page.h"
#include "features/store/presentation/widgets/storefront_home_platform_renderer.h"

#include "localizations_scope.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

using namespace porlu::core;
using namespace porlu::features::store;
using porlu::test::catalog;
using porlu::test::requestsTo;
using porlu::test::runTask;
using Shown = porlu::core::LoadState;

namespace {

// The id 1002 in this path has to match the sellerId in homeJson() and the route that openHome()
// opens. Replies are registered and requests counted under this exact path.
const QByteArray kHomePath = "/storefront/home/1002";
// It carries a heading, a script and an image, so any of them being interpreted would show as a
// difference from plain source. It has no product list tag, which is why a page showing it must
// not search for products.
const QString kHtml =
    u"<h1>Mumu <b>Select</b></h1>\n<script>alert(1)</script>\n<img src='http://127.0.0.1:1/x.png'>"_qs;

QByteArray homeJson()
{
    return porlu::test::wire({{"sellerId", 1002}, {"html", kHtml.toStdString()}});
}

// A missing root or label gives "(none)" instead of a null dereference, so a comparison in a test
// fails with readable text.
QString publicStorefrontHomeMessageOf(QWidget *root)
{
    auto *label = root ? root->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs) : nullptr;
    return label ? label->text() : u"(none)"_qs;
}

} // namespace

// One server listens for the whole run, while the page harness is set up and torn down around each
// test. A test first registers the replies it needs, replacing the defaults from init(), then
// calls openHome(), because the page asks for its home as soon as the route opens.
class PublicStorefrontHomeTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::StorePagesHarness m_pages;
    // Borrowed from the view in m_pages and found again by each openHome(). It is valid only until
    // the harness is torn down, so init() sets it back to null.
    PublicStorefrontHomePage *m_page = nullptr;

    // The routed widget is the page itself.
    PublicStorefrontHomePage *shownPage() const
    {
        // Without a view this gives null, which the wait in openHome() treats as "not there yet".
        // The child search covers a page wrapped in another widget.
        QWidget *top = m_pages.view ? m_pages.view->currentPage() : nullptr;
        auto *page = qobject_cast<PublicStorefrontHomePage *>(top);
        return page ? page : (top ? top->findChild<PublicStorefrontHomePage *>() : nullptr);
    }

    // Signed out by default. It returns true once loading has ended, whether in content or in the
    // not-published panel, so a test of a failing reply can use it too and must check the state
    // itself.
    bool openHome(std::optional<qint64> signedInUser = std::nullopt, QSize size = QSize(900, 800))
    {
        if (!m_pages.setUp(m_server, signedInUser, size))
            return false;
        m_pages.open(u"/storefront/home/1002"_qs);
        // The page is looked up again on each poll because it may not exist on the first one. The
        // last lookup stays in m_page for the test to use.
        return porlu::test::waitFor([this] {
            m_page = shownPage();
            return m_page && !m_page->isLoading() && m_page->isVisible();
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode redirects the standard paths away from the user's own folders, so it is
        // switched on before anything else is set up.
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // The locale is fixed so that the texts compared do not depend on the language of the
        // machine.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // Both lists live in the shared server. Leftover replies would answer the next test, and
        // leftover requests would break its exact request counts.
        m_server.clearReplies();
        m_server.clearRequests();
        // These defaults give a signed-in user 1001, a search with no products and a published
        // home. Registering the same method and path again in a test overrides them.
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER"})");
        m_server.onJson("POST", "/products/search", porlu::test::productPage({}));
        m_server.onJson("GET", kHomePath, homeJson());
        m_page = nullptr;
    }

    void cleanup()
    {
        // Held replies are released here as well, so a test that stopped early does not leave a
        // request waiting while the harness goes down.
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        // The view is null if setting up never got that far. Otherwise the router leaves the
        // storefront page before the harness under it is taken apart.
        if (m_pages.view) {
            QList<PageRouteInfo> home;
            home.append(UserHomeRoute());
            runTask(m_pages.router().replaceAll(home));
        }
        m_pages.tearDown();
    }

    void aPublishedHomeShowsOnlyTheRendererWithItsMarkupAsText()
    {
        QVERIFY(openHome());
        QCOMPARE(m_page->load().state(), Shown::content);
        QVERIFY(!m_page->appBar());
        QVERIFY(!m_page->findChild<QWidget *>(u"appBar"_qs));
        StorefrontHomePlatformRenderer *renderer = m_page->renderer();
        QVERIFY(renderer);
        // The renderer itself is the current view, so no panel or spinner is shown in its place.
        QCOMPARE(m_page->currentView(), static_cast<QWidget *>(renderer));
        QVERIFY(renderer->isScrollable() && renderer->scrollArea());
        QCOMPARE(renderer->sellerId(), std::optional<qint64>(1002));
        const QString html = kHtml;
        QCOMPARE(renderer->html(), html);
        // No product block: the whole document is one box of source text, and nothing is searched.
        const QList<StorefrontHtmlPreview *> previews = renderer->htmlPreviews();
        QCOMPARE(previews.size(), qsizetype(1));
        QCOMPARE(previews.first()->sourceText()->text(), html);
        // The format needs its own check: a label's text() returns the same string whether it is
        // drawn as plain or rich text, so the comparison above would pass even if the tags were
        // interpreted.
        QCOMPARE(previews.first()->sourceText()->textFormat(), Qt::PlainText);
        QVERIFY(!previews.first()->sourceText()->openExternalLinks());
        QVERIFY(renderer->blocks().isEmpty());
        QCOMPARE(requestsTo(m_server, kHomePath).size(), qsizetype(1));
        QVERIFY(requestsTo(m_server, "/x.png").isEmpty());
        // An empty list of searches means little while a request could still be on its way, so the
        // barrier is crossed before looking.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(porlu::test::storeSearches(m_server).isEmpty());
    }

    void aHomeWithABlockListsTheStoresProducts()
    {
        // The limit of 6 in the tag is the value to follow: it must come out as "size" 6 in the
        // search body, with "page" 0 for the first page.
        const QString html = u"<h1>Hi</h1><porlu-product-list limit=\"6\"></porlu-product-list>"_qs;
        m_server.onJson("GET", kHomePath, porlu::test::wire({{"sellerId", 1002}, {"html", html.toStdString()}}));
        m_server.onJson("POST", "/products/search",
                        porlu::test::productPage({porlu::test::ProductWire(5001), porlu::test::ProductWire(5002)}));
        QVERIFY(openHome());
        StorefrontHomePlatformRenderer *renderer = m_page->renderer();
        QVERIFY(renderer);
        QCOMPARE(renderer->blocks().size(), qsizetype(1));
        StorefrontProductListBlock *block = renderer->blocks().first();
        // The block loads its products separately from the page, and openHome() waits for the page
        // alone.
        QTRY_VERIFY(!block->isLoading());
        QCOMPARE(block->products().size(), qsizetype(2));
        QVERIFY(block->findChild<UIProductCard *>());
        const QList<porlu::test::RecordedRequest> searches = porlu::test::storeSearches(m_server);
        QCOMPARE(searches.size(), qsizetype(1));
        const auto body = porlu::test::bodyOf(searches.first());
        // The fallbacks differ from the expected values, 0 against 6 here and -1 against 0 below,
        // so a missing key fails the test instead of passing as a match.
        QCOMPARE(body.value("size", 0), 6);
        QCOMPARE(body.value("page", -1), 0);
    }

    void nothingToShowGivesTheNotPublishedPanel_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failure");
        // "failure" selects the expected message: true for an error status, false for a 200 that
        // brings nothing to show. In the "blank html" row the \n is a JSON escape, so the page
        // receives spaces around a real line break and must still count that as blank.
        QTest::newRow("404") << 404 << QByteArray(R"({"code":"NOT_FOUND","message":"No home"})") << true;
        QTest::newRow("500") << 500 << QByteArray(R"({"code":"INTERNAL","message":"boom"})") << true;
        QTest::newRow("blank html") << 200 << QByteArray(R"({"sellerId":1002,"html":"  \n "})") << false;
        QTest::newRow("no html") << 200 << QByteArray(R"({"sellerId":1002})") << false;
        QTest::newRow("an empty body") << 200 << QByteArray() << false;
    }
    void nothingToShowGivesTheNotPublishedPanel()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, failure);
        m_server.onJson("GET", kHomePath, body, status);
        QVERIFY(openHome());
        // Even the 500 ends in notFound and not in an error state.
        QCOMPARE(m_page->load().state(), Shown::notFound);
        QVERIFY(m_page->appBar());
        QCOMPARE(m_page->appBar()->findChild<QLabel *>()->text(), catalog().publicStorefrontHomeTitle());
        QWidget *view = m_page->currentView();
        QCOMPARE(view->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs)->text(),
                 catalog().storefrontHomeNotPublishedTitle());
        // Whatever the failure, the same text; the server's own message is not shown.
        QCOMPARE(publicStorefrontHomeMessageOf(view), failure ? catalog().publishedStorefrontHomeNotFound()
                                                              : catalog().storefrontHomeNotPublishedDescription());
        QCOMPARE(m_page->reloadButton()->text(), catalog().reload());
        QVERIFY(!m_page->renderer());
    }

    void reloadShowsTheSpinnerThenTheResult()
    {
        m_server.onJson("GET", kHomePath, R"({"code":"NOT_FOUND","message":"No home"})", 404);
        QVERIFY(openHome());
        QCOMPARE(m_page->load().state(), Shown::notFound);
        // Holding the reply keeps the page in its loading state for as long as the checks below
        // need. With an immediate answer the spinner could be gone before it was looked at.
        m_server.on("GET", kHomePath, porlu::test::heldJson(homeJson()));
        QTest::mouseClick(m_page->reloadButton(), Qt::LeftButton);
        // Once the server holds the request, the click is known to have started a real reload.
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(m_page->load().state(), Shown::loading);
        QVERIFY(m_page->currentView()->findChild<ProgressSpinner *>());
        QVERIFY(!m_page->appBar());
        m_server.releaseHeldReplies();
        QTRY_COMPARE(m_page->load().state(), Shown::content);
        QVERIFY(!m_page->errorText());
        // The first 404 and the one reload make two; a further request would mean the page retried
        // by itself.
        QCOMPARE(requestsTo(m_server, kHomePath).size(), qsizetype(2));
    }

    void aRejectedAuthorizationSignsNobodyOut()
    {
        m_server.onJson("GET", kHomePath, R"({"code":"UNAUTHORIZED","message":"Token expired"})", 401);
        // The user must be signed in, otherwise there would be no token whose survival could be
        // checked.
        QVERIFY(openHome(1001));
        QCOMPARE(m_page->load().state(), Shown::notFound);
        QCOMPARE(publicStorefrontHomeMessageOf(m_page->currentView()), catalog().publishedStorefrontHomeNotFound());
        // The barrier comes before the check that no logout was sent, for the same reason as with
        // the searches: a late request must have had its chance to arrive.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(m_pages.preferences().getTokenSync().has_value());
        QVERIFY(requestsTo(m_server, "/auth/logout").isEmpty());
        QCOMPARE(m_pages.router().currentRouteName(), PublicStorefrontHomeRoute::name.toString());
    }

    void rendersInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("published");
        QTest::newRow("light published") << false << true;
        QTest::newRow("dark published") << true << true;
        QTest::newRow("light not published") << false << false;
        QTest::newRow("dark not published") << true << false;
    }
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(bool, published);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme are applied before the page is built, so it is created in the theme
        // under test.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        if (!published)
            m_server.onJson("GET", kHomePath, R"({"code":"NOT_FOUND","message":"No home"})", 404);
        QVERIFY(openHome(std::nullopt, QSize(800, 600)));
        QCOMPARE(kitIsDark(m_page), dark);
        // A short run of the event loop lets pending layout and painting finish before the picture
        // is taken.
        QTest::qWait(50);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"store_renders"_qs);
        QDir().mkpath(out);
        const QImage image = m_pages.view->grab().toImage();
        // The picture goes beside the test program, for example as
        // public_storefront_home_not_published_dark.png. It is saved before the pixel check, so it
        // can be looked at when that check fails.
        QVERIFY(image.save(QDir(out).filePath(u"public_storefront_home_%1_%2.png"_qs.arg(
            published ? u"published"_qs : u"not_published"_qs, dark ? u"dark"_qs : u"light"_qs))));
        // The published home is a white page in either theme.
        QCOMPARE(image.pixelColor(4, image.height() - 4).lightness() < 128, dark && !published);
        // Style sheet and palette belong to the whole application and would otherwise carry over
        // into the next row.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

// The macro supplies main() with the application object that widgets need. The moc file is
// included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(PublicStorefrontHomeTest)
#include "tst_public_storefront_home.moc"
