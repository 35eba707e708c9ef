// The public product preview offscreen through the router against the fake marketplace server: the not-found
// and error panels, the carousel with one and with three pictures, addresses that are no web address, the
// description and the sign-in prompt, the back button of a page opened first, the share text, and its renders.
#include "../store/store_test_support.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/carousel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/utils/logger_config.h"
#include "features/product/presentation/pages/public_product_preview/preview_widgets.h"
#include "features/product/presentation/pages/public_product_preview_page.h"

#include "localizations_scope.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::api::Json;
using porlu::test::catalog;
using porlu::test::ProductWire;
using porlu::test::requestsTo;
using porlu::test::runTask;
using Shown = porlu::core::LoadState;

namespace {

// The id 5001 also stands in ProductWire(5001), in the route the tests open and in the link the
// share test looks for. Change them together, or the page asks for a path that has no answer.
const QByteArray kPreviewProductPath = "/products/5001";

// Fills a 16 by 16 picture with one colour and encodes it as PNG in memory, so the image widget
// decodes real picture data and can reach its loaded state.
QByteArray publicProductPreviewPng(QColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Keeps the shared text instead of showing a sheet. The coroutine has nothing to wait for, so the
// text is in the list as soon as share has run.
class RecordingShareSheet final : public IShareSheet
{
public:
    QStringList texts;
    QCoro::Task<> share(QString text, QWidget *) override
    {
        texts.append(text);
        co_return;
    }
};

} // namespace

// One server listens for the whole run, while the pages are built and torn down for each test.
// init puts the default answers in place, a test changes them where it needs to, and openPreview
// then builds and loads the page.
class PublicProductPreviewTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::StorePagesHarness m_pages;
    // Borrowed, and set by waitForPage. init clears it so that a test does not start with the page
    // of the one before.
    PublicProductPreviewPage *m_page = nullptr;
    // Borrowed, since the locator owns the sheet. It is set while setUp runs, so read it after the
    // page was opened.
    RecordingShareSheet *m_sheet = nullptr;

    // Builds an absolute address, because a bare path such as /relative/p.png counts as no image.
    // The server must already listen, as the address starts with its base URL.
    std::string url(const char *path) const { return (m_server.baseUrl() + QLatin1String(path)).toStdString(); }

    // The keys are applied last, so they replace what the builder set: {"imageUrls", ...} takes
    // the place of the single picture. A later call replaces the answer for the same path, which
    // lets a test override what init served or mend a failed load before a retry.
    void serveProduct(porlu::test::WireKeys keys = {})
    {
        m_server.onJson("GET", kPreviewProductPath,
                        ProductWire(5001)
                            .title("手沖咖啡壺 600ml")
                            .price(480)
                            .priceUsdt(15.2)
                            .description("Stainless steel, 600 ml.")
                            .images({url("/p1.png")})
                            .with(keys)
                            .wire());
    }

    // Installs the hook that registers the recording sheet, then builds the pages without opening
    // one. A test that needs its own route stack calls this instead of openPreview.
    bool setUp(QSize size = QSize(900, 800))
    {
        m_pages.auth.prepare = [this](ServiceLocator &locator) {
            // The shared pointer around the unique one keeps the factory lambda copyable; a lambda
            // that captured the unique pointer itself could only be moved.
            auto sheet =
                std::make_shared<std::unique_ptr<RecordingShareSheet>>(std::make_unique<RecordingShareSheet>());
            m_sheet = sheet->get();
            // The factory moves the sheet out, so it can deliver it once; a second call would
            // return null. m_sheet was read before the move and still points at the same object
            // afterwards.
            locator.registerLazySingleton<IShareSheet>(
                [sheet]() mutable { return std::unique_ptr<IShareSheet>(std::move(*sheet)); });
            // Made at once, so the locator owns it whether or not a test shares.
            locator.get<IShareSheet>();
        };
        return m_pages.setUp(m_server, std::nullopt, size);
    }

    // Looks the page up again on each try, since the router may not have built it yet. A failed or
    // empty load also ends isLoading, so the error and not-found tests can wait here too.
    bool waitForPage()
    {
        return porlu::test::waitFor([this] {
            m_page = m_pages.page<PublicProductPreviewPage>();
            return m_page && !m_page->isLoading() && m_page->isVisible();
        });
    }

    // Answers must be registered before this call, because the page loads while it opens. It
    // reports failure through its result alone, so callers wrap it in QVERIFY.
    bool openPreview(QSize size = QSize(900, 800))
    {
        if (!setUp(size))
            return false;
        m_pages.open(u"/preview/products/5001"_qs);
        return waitForPage();
    }

private Q_SLOTS:
    // The server has to listen before its base URL can be handed to the settings. Test mode points
    // QStandardPaths at separate folders, which keeps the run away from the user's own files.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Clearing comes first, or it would wipe the defaults registered below it. The recorded
    // requests are cleared as well, so the request counts in a test start at zero.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("POST", "/products/search", porlu::test::productPage({}));
        // The three pictures look the same; the carousel tests tell pages apart by index.
        for (const char *path : {"/p1.png", "/p2.png", "/p3.png"})
            m_server.on("GET", path, porlu::test::CannedReply{200, publicProductPreviewPng(Qt::darkCyan), "image/png"});
        serveProduct();
        m_page = nullptr;
    }

    // Leaves the preview for the buyer home before the harness goes down. The view is null when a
    // test failed before building its pages, hence the check. The hook captures this test and is
    // dropped last; setUp installs it anew.
    void cleanup()
    {
        m_server.clearReplies();
        if (m_pages.view) {
            QList<PageRouteInfo> home;
            home.append(UserHomeRoute());
            runTask(m_pages.router().replaceAll(home));
        }
        m_pages.tearDown();
        m_pages.auth.prepare = {};
    }

    // An answer with an empty body has to end as notFound and not as an error. The panel may hold
    // no push button at all, so a retry under another name would fail here too.
    void anEmptyAnswerShowsNotFoundWithoutRetry()
    {
        m_server.onJson("GET", kPreviewProductPath, QByteArray());
        QVERIFY(openPreview());
        QCOMPARE(m_page->load().state(), Shown::notFound);
        QWidget *view = m_page->currentView();
        QCOMPARE(view->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs)->text(), catalog().productNotExist());
        QCOMPARE(view->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs)->text(),
                 catalog().productPreviewNotFoundDescription());
        QVERIFY(!m_page->retryButton());
        QVERIFY(view->findChildren<QPushButton *>().isEmpty());
    }

    // The rows go down the order in which the text is picked: details win over message, message
    // serves when there are no details, and a body that is not JSON falls back to the general
    // loading text.
    void aServerErrorShowsItsDetailsWithARetry_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("detail");
        QTest::newRow("details") << QByteArray(R"({"code":"X","message":"Not allowed","details":"Listing is hidden"})")
                                 << u"Listing is hidden"_qs;
        QTest::newRow("a message only") << QByteArray(R"({"code":"X","message":"Not allowed"})") << u"Not allowed"_qs;
        QTest::newRow("no error body") << QByteArray("gateway down") << catalog().failedToLoadProduct();
    }
    void aServerErrorShowsItsDetailsWithARetry()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, detail);
        m_server.onJson("GET", kPreviewProductPath, body, 500);
        QVERIFY(openPreview());
        QCOMPARE(m_page->load().state(), Shown::error);
        QCOMPARE(*m_page->errorText(), catalog().operationFailedWithError(detail));
        QWidget *view = m_page->currentView();
        QCOMPARE(view->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs)->text(), catalog().loadFailed());
        QCOMPARE(view->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs)->text(), *m_page->errorText());
        QVERIFY(m_page->retryButton());
        QCOMPARE(m_page->retryButton()->text(), catalog().retry());

        // The good answer is put in place before the click, so the retry fetches the product.
        serveProduct();
        QTest::mouseClick(m_page->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(m_page->load().state(), Shown::content);
        QVERIFY(!m_page->errorText());
        // One failed load and one retry make two requests; a click that loaded twice would give
        // three.
        QCOMPARE(requestsTo(m_server, kPreviewProductPath).size(), qsizetype(2));
    }

    // The first half proves that a single picture has no indicator and an interval of 0, which
    // means it does not turn. The second half needs another product and therefore a new page.
    void onePictureStaysAndThreeTurnAndLoop()
    {
        QVERIFY(openPreview());
        QVERIFY(m_page->carousel());
        QCOMPARE(m_page->carousel()->count(), 1);
        QVERIFY(!m_page->indicator());
        QCOMPARE(m_page->carousel()->autoPlayInterval(), 0);
        QTRY_COMPARE(qobject_cast<ProductCachedImage *>(m_page->carousel()->pages().first())->state(),
                     CachedNetworkImage::State::loaded);
        // Called by hand to end the first half, since Qt Test runs them only between test
        // functions. Without them openPreview would set up the harness over the one still in use,
        // and m_page would keep the old page.
        cleanup();
        init();

        serveProduct({{"imageUrls", Json::array({url("/p1.png"), url("/p2.png"), url("/p3.png")})}});
        QVERIFY(openPreview());
        QCOMPARE(m_page->carousel()->count(), 3);
        QVERIFY(m_page->indicator());
        QCOMPARE(m_page->indicator()->dots().size(), 3);
        // The real timings are checked before they are shortened below.
        QCOMPARE(m_page->carousel()->autoPlayInterval(), PublicProductPreviewPage::kAutoPlayMs);
        QCOMPARE(m_page->carousel()->pageDuration(), PublicProductPreviewPage::kTurnMs);
        // Shortened for the test: the order of pages is what counts, not the time.
        m_page->carousel()->setPageDuration(10);
        m_page->carousel()->setAutoPlayInterval(40);
        QTRY_COMPARE(m_page->currentImage(), 1);
        QCOMPARE(m_page->indicator()->current(), 1);
        QTRY_COMPARE(m_page->currentImage(), 2);
        // With three pictures the indexes run 1, 2 and then 0 again, so reaching 0 after 2 is the
        // proof that the carousel loops.
        QTRY_COMPARE(m_page->currentImage(), 0);
        QCOMPARE(m_page->indicator()->current(), 0);
    }

    void addressesThatAreNoWebAddressGiveNoImage()
    {
        // An empty text, blanks, a foreign scheme and a path without a host. httpfoo begins with
        // the letters http, so a check of the prefix alone would let it through.
        serveProduct({{"imageUrls", Json::array({"", "   ", "ftp://127.0.0.1/p.png", "httpfoo://127.0.0.1/p.png",
                                                 "/relative/p.png"})}});
        QVERIFY(openPreview());
        QVERIFY(!m_page->carousel());
        QVERIFY(m_page->noImagePlaceholder());
        QStringList texts;
        for (QLabel *label : m_page->noImagePlaceholder()->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(catalog().noImage()));
        // Asks the filter directly: the placeholder is there because no address was accepted, not
        // because a picture failed to load.
        QVERIFY(PublicProductPreviewPage::displayableImageUrls(*m_page->product()).isEmpty());
    }

    void theDescriptionAndTheSignInPrompt_data()
    {
        QTest::addColumn<std::string>("description");
        QTest::newRow("a description") << std::string("Stainless steel, 600 ml.");
        QTest::newRow("none") << std::string();
    }
    void theDescriptionAndTheSignInPrompt()
    {
        QFETCH(std::string, description);
        serveProduct({{"description", description}});
        QVERIFY(openPreview());
        // The section must exist exactly when there is text: the first row compares true with
        // true, the row with an empty description false with false.
        QCOMPARE(m_page->descriptionSection() != nullptr, !description.empty());
        QTRY_VERIFY(m_page->signInPrompt()->isVisible());
        QCOMPARE(m_page->currentView()->findChild<QLabel *>(u"publicProductPreviewPrice"_qs)->text(),
                 u"480.00 USDT"_qs);
        // The title comes from the server, so it must not be read as rich text.
        QCOMPARE(m_page->currentView()->findChild<QLabel *>(u"publicProductPreviewTitle"_qs)->textFormat(),
                 Qt::PlainText);
        QCOMPARE(m_page->loginButton()->accessibleName(), catalog().login());
        QCOMPARE(m_page->registerButton()->accessibleName(), catalog().register_());

        // Emptied so that the count of 1 below belongs to the click on the register button.
        m_pages.auth.launcher->opened.clear();
        QTest::mouseClick(m_page->registerButton(), Qt::LeftButton);
        QTRY_COMPARE(m_pages.auth.launcher->opened.size(), qsizetype(1));
        QVERIFY(m_pages.auth.launcher->opened.first().path().endsWith(u"register.html"_qs));
        // Registering opens an outside address and leaves the page where it is, while login moves
        // the router to another route. The login click therefore has to come last.
        QTest::mouseClick(m_page->loginButton(), Qt::LeftButton);
        QTRY_COMPARE(m_pages.router().currentRouteName(), LoginRoute::name.toString());
    }

    void openedFirstBackOpensTheBuyerHome()
    {
        QVERIFY(setUp());
        // The preview must be the sole entry of the stack. Then canPop is false, the back button
        // has nothing to return to, and the buyer home opens instead.
        QList<PageRouteInfo> only;
        only.append(PublicProductPreviewRoute(5001));
        QVERIFY(runTask(m_pages.router().replaceAll(only)).ok());
        QVERIFY(waitForPage());
        QVERIFY(!m_pages.router().canPop());
        QCOMPARE(m_page->backButton()->toolTip(), catalog().back());
        QTest::mouseClick(m_page->backButton(), Qt::LeftButton);
        QTRY_COMPARE(m_pages.router().currentRouteName(), UserHomeRoute::name.toString());
    }

    void theShareTextNamesTitlePriceAndLink()
    {
        QVERIFY(openPreview());
        QCOMPARE(m_page->shareButton()->options().title, u"手沖咖啡壺 600ml"_qs);
        QCOMPARE(m_page->shareButton()->options().priceText, std::optional<QString>(u"480.00 USDT"_qs));
        QTest::mouseClick(m_page->shareButton(), Qt::LeftButton);
        QTRY_COMPARE(m_sheet->texts.size(), qsizetype(1));
        const QString text = m_sheet->texts.first();
        QVERIFY2(text.contains(catalog().shareProductTitle(u"手沖咖啡壺 600ml"_qs)), qPrintable(text));
        QVERIFY2(text.contains(catalog().shareProductPrice(u"480.00 USDT"_qs)), qPrintable(text));
        // The link carries the same path that openPreview uses, so whoever follows it arrives at
        // this product.
        QVERIFY2(text.contains(u"/preview/products/5001"_qs), qPrintable(text));
    }

    void rendersInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        // The theme is applied before the page is built, so the page is styled with it from the
        // start.
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        serveProduct({{"imageUrls", Json::array({url("/p1.png"), url("/p2.png")})}});
        QVERIFY(openPreview(QSize(900, 900)));
        QTRY_COMPARE(qobject_cast<ProductCachedImage *>(m_page->carousel()->pages().first())->state(),
                     CachedNetworkImage::State::loaded);
        // Two pictures would turn by themselves; stopping them keeps the first, already loaded
        // picture in the render.
        m_page->carousel()->setAutoPlayInterval(0);
        QCOMPARE(kitIsDark(m_page), dark);
        QTest::qWait(50);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"product_renders"_qs);
        QDir().mkpath(out);
        const QImage image = m_pages.view->grab().toImage();
        QVERIFY(
            image.save(QDir(out).filePath(u"public_product_preview_%1.png"_qs.arg(dark ? u"dark"_qs : u"light"_qs))));
        // Samples a point near the lower left corner, 4 pixels from both edges. A lightness below
        // 128 counts as dark, so a page that kept the wrong background fails in either row.
        QCOMPARE(image.pixelColor(4, image.height() - 4).lightness() < 128, dark);
        // The style sheet and palette belong to the application, not to the page, and would
        // otherwise carry over into the next test.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

QTEST_MAIN(PublicProductPreviewTest)
#include "tst_public_product_preview.moc"
