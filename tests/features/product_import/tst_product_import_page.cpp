// The narrow product import page over the fake marketplace and a fake outside picture host: a retailer file
// through the scripted picker, its pictures fetched and re-hosted before the batches, the batch card, a failed
// batch, the picker cancelled, deletion, clearing, the source currency, an edit that reaches its batch; and the
// AI-assistant setup page: the copied instructions, the connector address, the manual import by width and a
// copy that outlives its page. Renders of both at 600 wide.
#include "features/product_import/domain/pc_helpers.h"
#include "features/product_import/presentation/ai_product_import_setup_page.h"
#include "features/product_import/presentation/import_result_card.h"
#include "features/product_import/presentation/narrow/mobile_import_panels.h"
#include "features/product_import/presentation/narrow/mobile_preview_section.h"
#include "features/product_import/presentation/narrow/product_import_page.h"
#include "features/product_import/presentation/product_edit_dialog.h"

#include "core/async/completer.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/services/file_upload_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/lazy_list_view.h"

#include "app_localizations.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "localizations_scope.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/file_upload_api.h"
#include "porlu/api/json.h"
#include "porlu/config/app_settings.h"
#include "porlu/config/service_settings.h"
#include "product_file_picker_twin.h"
#include "test_paths.h"
#include "wire_fixtures.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

using namespace porlu::features::product_import;
using namespace porlu::core;
using porlu::api::Json;
using porlu::http::HttpReply;
using porlu::test::runTask;

namespace {

// Given to UserPreferences in init(), from which the upload service is built.
const QString kPageToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI3In0.c2ln");
// Used both to script the marketplace's answers and to pick the batches out of its recorded
// requests, so the two cannot drift apart.
const QByteArray kBatchCreatePath = "/products/batch-create";

// Expected texts are taken from the same catalogue as the page's own, so a changed wording does
// not break these tests; what they check is which message is shown and with which numbers.
const auto &catalogueTexts()
{
    return porlu::l10n::catalogue();
}

// Searches all descendants by object name and type. The result is null when the root is null, the
// name is missing or the type differs, so callers check it with QVERIFY before use unless a crash
// is acceptable.
template<class T>
T *named(QObject *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}

// At least the eight signature bytes, filled up with 'p' to `size`. The import passes these bytes
// on without decoding them; a test that shows the picture needs a real one, as in
// editDialogShowsThePictureHeldInMemory().
QByteArray narrowPng(qsizetype size)
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += QByteArray(std::max<qsizetype>(0, size - bytes.size()), 'p');
    return bytes;
}

// A held reply is kept back by the server until releaseHeldReplies(), which lets a test look at
// the page while a transfer is under way.
HttpReply pictureReply(qsizetype size, bool held = false)
{
    HttpReply reply{200, narrowPng(size)};
    reply.contentType = "image/png";
    reply.held = held;
    return reply;
}

// Unlike the batch answer below, an upload answer is wrapped in an envelope with "success" and
// "data". The id in fileUrl keeps the uploaded addresses apart.
HttpReply uploadReply(int id)
{
    const QByteArray url = "https://files.market.example/uploads/" + QByteArray::number(id) + ".png";
    return HttpReply{200, R"({"success":true,"message":"ok","code":"200","data":{"originalFileName":"x.png",)"
                          R"("objectName":"o","fileSize":9,"fileUrl":")"
                              + url + R"(","contentType":"image/png","businessType":"product","isPublic":true}})"};
}

// The body is a bare array with one created product for each one sent, numbered from 9000. Callers
// pass the size of the batch they expect, for example 50, 50 and 20 for 120 products.
HttpReply createdReply(int count, bool held = false)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(porlu::test::ProductWire(9000 + i).json());
    HttpReply reply{200, QByteArray::fromStdString(list.dump())};
    reply.held = held;
    return reply;
}

// A retailer file: product i at 1299 in `currency` (none: no currency given) with the given picture.
Json narrowFile(int count, const std::function<QString(int)> &picture,
                const std::optional<QString> &currency = u"TWD"_qs)
{
    Json products = Json::array();
    // Counting starts at 1, so `picture` is called with 1 to count and the product at list index 0
    // is "trail shoe 1".
    for (int i = 1; i <= count; ++i) {
        Json entry = Json::object();
        entry["name"] = (u"trail shoe %1"_qs.arg(i)).toStdString();
        Json price = Json{{"value", 1299}};
        if (currency)
            price["currencyIso"] = currency->toStdString();
        entry["basePrice"] = price;
        // Json::array() is spelled out so that the single object stays wrapped in a list; the
        // plain braces inside it build an object from key and value pairs.
        entry["images"] = Json::array({Json{{"format", "product"}, {"url", picture(i).toStdString()}}});
        entry["stock"] = 5;
        products.push_back(entry);
    }
    return Json{{"products", products}};
}

// One entry per batch request in the order of arrival, each the parsed list of products, so
// at(1)[5] is the sixth product of the second batch.
QList<Json> sentBatchBodies(const porlu::test::FakeMarketplaceServer &server)
{
    QList<Json> bodies;
    for (const auto &request : server.requests()) {
        if (request.path == kBatchCreatePath)
            bodies.append(porlu::api::parseJson(request.body));
    }
    return bodies;
}

void saveNarrowRender(QWidget *widget, const QString &name)
{
    QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
    const QImage image = widget->grab().toImage();
    // QVERIFY returns from this helper alone: the failure is recorded for the running test, but
    // the caller goes on with its next line.
    QVERIFY(!image.isNull());
    QVERIFY(image.save(porlu::test::outputPath(u"renders/%1.png"_qs.arg(name))));
}

} // namespace

// Runs the real page over two fake servers, one for the marketplace and one for the pictures, with
// a picker whose answer the tests script. Most import tests open the page, load a file through the
// picker, press the import button and then compare the page's state with the requests the
// marketplace recorded. Held replies freeze a run at a chosen point.
class ProductImportPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<porlu::test::FakeMarketplaceServer> m_market;
    std::unique_ptr<porlu::test::FakeMarketplaceServer> m_host;
    std::unique_ptr<porlu::api::ApiClient> m_client;
    std::unique_ptr<porlu::api::ProductsApi> m_products;
    std::unique_ptr<porlu::api::FileUploadApi> m_uploadApi;
    std::unique_ptr<MemoryKeyValueStore> m_store;
    std::unique_ptr<MemorySecureStore> m_secure;
    std::unique_ptr<UserPreferences> m_preferences;
    std::unique_ptr<FileUploadService> m_uploads;
    std::unique_ptr<AppRouter> m_router;
    // A plain member, so it outlives the single test; init() has to reset its answer and its call
    // count by hand.
    porlu::test::ScriptedProductFilePicker m_picker;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ProductImportPage> m_page;

    // Returns null when the window does not appear, so tests write QVERIFY(openPage()). The page
    // stays owned by m_page and gets plain pointers to the services, which must therefore live
    // longer than it does.
    ProductImportPage *openPage(int width = 600)
    {
        m_page = std::make_unique<ProductImportPage>(ProductImportServices{
            .products = m_products.get(),
            .uploads = m_uploads.get(),
            .picker = &m_picker,
            .router = m_router.get(),
            .productViews = {},
        });
        m_page->resize(width, 1400);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get()) ? m_page.get() : nullptr;
    }

    // Gives an empty path when the file cannot be opened. The content reaches the disk when `file`
    // is closed at the end of the function, before the caller hands the path to the picker.
    QString writeNarrowFile(const QString &name, const Json &content)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QByteArray::fromStdString(content.dump()));
        return path;
    }

    // Goes the way a user does, through the select button, and waits until loading has ended and a
    // list is there. After a cancelled pick or an unreadable file there is no list and this would
    // run into its timeout, so those tests click the button themselves.
    bool loadNarrowFile(const Json &content, const QString &name = u"costco.json"_qs)
    {
        m_picker.answerPath(writeNarrowFile(name, content));
        m_page->fileSelector()->selectButton()->click();
        return porlu::test::waitFor([this] { return !m_page->isLoading() && m_page->products(); }, 10000);
    }

    // The address is on the fake outside host, so the page fetches and re-hosts it. Paths such as
    // /images/products/1.png, used in the other tests, cause no transfer.
    QString hostPicture(int i) const { return m_host->baseUrl() + u"/pictures/%1.png"_qs.arg(i); }

    // Empty when no toast is shown, so a comparison with an empty string checks that there is
    // none.
    QString toastText() const
    {
        AppToastWidget *toast = AppToast::current(m_page.get());
        return toast ? toast->message() : QString();
    }

    // A missing label gives an empty text instead of a crash, and a comparison with an expected
    // wording then fails.
    QString labelText(const QString &name) const
    {
        auto *label = named<QLabel>(m_page.get(), name);
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    void init()
    {
        // The current toast is kept outside the page, so one left by the previous test has to go
        // before this test looks for its own.
        AppToast::dismissCurrent(nullptr);
        m_market = std::make_unique<porlu::test::FakeMarketplaceServer>();
        m_host = std::make_unique<porlu::test::FakeMarketplaceServer>();
        m_client = std::make_unique<porlu::api::ApiClient>(m_market->baseUrl());
        m_products = std::make_unique<porlu::api::ProductsApi>(*m_client);
        m_uploadApi = std::make_unique<porlu::api::FileUploadApi>(*m_client);
        m_store = std::make_unique<MemoryKeyValueStore>();
        m_secure = std::make_unique<MemorySecureStore>();
        m_preferences = std::make_unique<UserPreferences>(*m_store, *m_secure, kPageToken, std::nullopt);
        m_uploads = std::make_unique<FileUploadService>(*m_uploadApi, *m_preferences);
        // This setting is static and the picture host gets a new address in each test, so it is
        // set again every time.
        porlu::config::ServiceSettings::setRetailerWebUrl(m_host->baseUrl());
        m_router = std::make_unique<AppRouter>(nullptr, nullptr);
        // Puts the router on a known route, so that a later change of route can be told from the
        // starting point.
        QVERIFY(runTask(m_router->replacePath(u"/cart"_qs)).ok());
        m_dir = std::make_unique<QTemporaryDir>();
        m_picker.answer.reset();
        m_picker.calls = 0;
        // Successive uploads take these in order. No test needs more than two of them.
        for (int id = 1; id <= 6; ++id)
            m_market->enqueue("POST", "/files/upload", uploadReply(id));
    }

    void cleanup()
    {
        // Held replies go out first, so that nothing is left waiting on a server that is about to
        // disappear. Then the page goes before the router and services it points to, and each
        // service before the one it was built on.
        m_host->releaseHeldReplies();
        m_market->releaseHeldReplies();
        m_page.reset();
        m_router.reset();
        m_uploads.reset();
        m_preferences.reset();
        m_secure.reset();
        m_store.reset();
        m_uploadApi.reset();
        m_products.reset();
        m_client.reset();
        m_host.reset();
        m_market.reset();
        m_dir.reset();
    }

    void importReHostsThePicturesBeforeTheBatches()
    {
        QVERIFY(openPage());
        const auto &l = catalogueTexts();
        m_host->on("GET", "/pictures/1.png", pictureReply(120, true));
        m_host->on("GET", "/pictures/2.png", pictureReply(80));
        // Product 3 uses the address of product 2, so three products have two distinct pictures.
        // That is why the progress below runs to 2 and why two uploads are expected.
        QVERIFY(loadNarrowFile(narrowFile(3, [this](int i) { return hostPicture(i == 3 ? 2 : i); })));
        QCOMPARE(m_page->products()->size(), 3);
        QVERIFY(m_page->previewSection()->isVisible());
        QCOMPARE(m_page->previewSection()->list()->height(), MobilePreviewSection::kListHeight);
        QVERIFY(m_page->previewSection()->rowAt(0));
        QCOMPARE(labelText(u"mobilePreviewTitle"_qs), l.productImportPreviewCount(3));
        QCOMPARE(m_page->fileSelector()->selectButton()->text(), l.productImportReselectFile());

        // The first picture is on its way: the download card shows it.
        QVERIFY(m_host->waitForHeldReplies(1));
        QTRY_VERIFY(m_page->downloadCard()->isVisible());
        // The count includes the picture being fetched: the first of two is shown as 1 of 2 and
        // 50.0 while its answer is still held.
        QCOMPARE(labelText(u"downloadProgressText"_qs), l.productImportProgress(1, 2, u"50.0"_qs));
        QCOMPARE(named<QLabel>(m_page.get(), u"downloadProgressUrl"_qs)->toolTip(), hostPicture(1));

        // The import starts meanwhile; it fetches the first picture itself.
        m_market->enqueue("POST", kBatchCreatePath, createdReply(3));
        m_page->importButton()->button()->click();
        QVERIFY(m_page->isImporting() && m_page->isUploadingImages());
        // Two answers held for one address: one belongs to the download that began with the file,
        // the other to the import's own fetch, because the picture was not in the memory yet.
        QTRY_VERIFY(m_host->heldReplies() == 2);
        QVERIFY(m_page->importCard()->isVisible());
        QVERIFY(!m_page->importButton()->isVisible());
        QCOMPARE(labelText(u"importProgressTitle"_qs), l.productImportUploadingImages());
        QCOMPARE(labelText(u"importProgressText"_qs), l.productImportProgress(1, 2, u"50.0"_qs));
        m_page->scrollArea()->ensureWidgetVisible(m_page->importCard());
        saveNarrowRender(m_page.get(), u"product_import_narrow"_qs);

        m_host->releaseHeldReplies();
        QTRY_VERIFY_WITH_TIMEOUT(m_page->importResult().has_value(), 10000);
        QCOMPARE(m_page->importResult()->successCount, 3);
        QCOMPARE(toastText(), l.productImportSuccessCount(3));
        const QList<Json> batches = sentBatchBodies(*m_market);
        QCOMPARE(batches.size(), 1);
        // A set, because products 2 and 3 share an address: three products sent, two different
        // addresses. That all begin with the marketplace's file host shows that the batch was
        // built after the uploads, not before.
        QSet<QString> sent;
        for (const Json &product : batches.first())
            for (const Json &url : product["imageUrls"])
                sent.insert(QString::fromStdString(url.get<std::string>()));
        QVERIFY2(std::all_of(sent.cbegin(), sent.cend(),
                             [](const QString &url) { return url.startsWith(u"https://files.market.example/"_qs); }),
                 qPrintable(QStringList(sent.values()).join(u' ')));
        QCOMPARE(sent.size(), 2);
        // One upload per picture; the memory is emptied after the import and the list stays.
        int uploads = 0;
        for (const auto &request : m_market->requests())
            uploads += request.path == "/files/upload" ? 1 : 0;
        QCOMPARE(uploads, 2);
        // The memory is emptied but the list is not, so the user still sees what was imported next
        // to the result card.
        QCOMPARE(m_page->images().imageMemorySize(), qint64(0));
        QCOMPARE(m_page->products()->size(), 3);
        QVERIFY(m_page->importButton()->isVisible());
        auto *card = named<ImportResultCard>(m_page.get(), u"importResultCard"_qs);
        QVERIFY(card && card->isSuccess());
        QVERIFY(!m_page->errorCard()->isVisible());
        // The list is in the store now: pressed again, the button would create all three a second time.
        QVERIFY(!m_page->importButton()->button()->isEnabled());
        QTest::mouseClick(m_page->importButton()->button(), Qt::LeftButton);
        QVERIFY(!m_page->isImporting());
        // Gives a request that might have been started a chance to run before the batches are
        // counted again.
        QCoreApplication::processEvents();
        QCOMPARE(sentBatchBodies(*m_market).size(), 1);
        // A new file is a new list: it may be imported.
        QVERIFY(loadNarrowFile(narrowFile(2, [](int i) { return u"/images/products/%1.png"_qs.arg(i); })));
        QTRY_VERIFY(m_page->importButton()->isVisible() && m_page->importButton()->button()->isEnabled());
    }

    void batchCardShowsEachBatchBeforeItIsSent()
    {
        QVERIFY(openPage());
        // 120 products make batches of 50, 50 and 20. Their pictures are not on an outside host,
        // so the batches follow without an upload phase.
        QVERIFY(loadNarrowFile(narrowFile(120, [](int i) { return u"/images/products/%1.png"_qs.arg(i); })));
        // Each answer is held, so the page stops at every batch until the loop below lets it
        // continue.
        for (int batch = 1; batch <= 3; ++batch)
            m_market->enqueue("POST", kBatchCreatePath, createdReply(batch < 3 ? 50 : 20, true));
        m_page->importButton()->button()->click();
        // The card counts the batch under way as sent: 50 of 120 is 41.7 percent before the first
        // answer is in, 100 of 120 is 83.3, and 100.0 is shown while the last batch still waits.
        const QList<int> ends{50, 100, 120};
        const QStringList percents{u"41.7"_qs, u"83.3"_qs, u"100.0"_qs};
        for (int batch = 1; batch <= 3; ++batch) {
            QVERIFY(m_market->waitForHeldReplies(1));
            QCOMPARE(m_page->currentBatch(), batch);
            QCOMPARE(m_page->productsSent(), ends.at(batch - 1));
            QCOMPARE(m_page->batchTotal(), 3);
            QCOMPARE(labelText(u"importProgressBatch"_qs), catalogueTexts().productImportBatchProgress(batch, 3));
            QCOMPARE(labelText(u"importProgressText"_qs),
                     catalogueTexts().productImportProgress(ends.at(batch - 1), 120, percents.at(batch - 1)));
            m_market->releaseHeldReplies();
        }
        QTRY_VERIFY(m_page->importResult().has_value());
        QCOMPARE(m_page->importResult()->successCount, 120);
        // The total goes back to 0 once the run is over; the result is kept in importResult().
        QCOMPARE(m_page->batchTotal(), 0);
    }

    // A refused batch is a result, not an error of the page: its three products count as failed
    // and appear in the result card and the toast, while the error panel and errorText() stay
    // empty. The card has no close button on this page.
    void onlyBatchFailingGivesTheWarning()
    {
        QVERIFY(openPage());
        QVERIFY(loadNarrowFile(narrowFile(3, [](int) { return u"/images/products/1.png"_qs; })));
        m_market->on("POST", kBatchCreatePath, HttpReply{400, R"({"message":"refused"})"});
        m_page->importButton()->button()->click();
        QTRY_VERIFY(m_page->importResult().has_value());
        QCOMPARE(m_page->importResult()->failedCount, 3);
        QCOMPARE(toastText(), catalogueTexts().productImportPartialResult(0, 3));
        auto *card = named<ImportResultCard>(m_page.get(), u"importResultCard"_qs);
        QVERIFY(card && !card->isSuccess());
        QVERIFY(!named<QToolButton>(card, u"importResultCloseButton"_qs));
        QVERIFY(!m_page->errorCard()->isVisible());
        QVERIFY(!m_page->errorText().has_value());
    }

    // One row per way a price can be unusable. A null value counts as a missing price, not as a
    // wrong type, and THB is well formed but has no conversion. `currency` is filled only where
    // the reason names the currency.
    void leavesOutAnEntryWithAnUnreadablePrice_data()
    {
        QTest::addColumn<QString>("basePrice");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("currency");
        QTest::newRow("value as text") << uR"({"value":"12.5"})"_qs << int(SourcePriceFault::valueNotNumber)
                                       << QString();
        QTest::newRow("currencyIso as number")
            << uR"({"value":12.5,"currencyIso":5})"_qs << int(SourcePriceFault::currencyNotText) << QString();
        QTest::newRow("priced in THB") << uR"({"value":120,"currencyIso":"THB"})"_qs
                                       << int(SourcePriceFault::currencyNotConvertible) << u"THB"_qs;
        QTest::newRow("value null") << uR"({"value":null})"_qs << int(SourcePriceFault::priceMissing) << QString();
    }

    // The narrow page as the workbench: the middle entry alone is left out and fails with the catalogue's
    // reason; the other two load and are imported.
    void leavesOutAnEntryWithAnUnreadablePrice()
    {
        QFETCH(QString, basePrice);
        QFETCH(int, fault);
        QFETCH(QString, currency);
        const QString reason =
            sourcePriceFaultWords(SourcePriceProblem(SourcePriceFault(fault), currency), catalogueTexts());
        // Guards the test itself: if the catalogue's text did not contain the currency, the later
        // comparisons would pass without showing that it is named.
        QVERIFY(currency.isEmpty() || reason.contains(currency));
        QVERIFY(openPage());
        Json file = narrowFile(3, [](int i) { return u"/images/products/%1.png"_qs.arg(i); });
        // Index 1 is the middle entry, "trail shoe 2"; its neighbours stay untouched.
        file["products"][1]["basePrice"] = porlu::api::parseJson(basePrice.toUtf8());
        QVERIFY(loadNarrowFile(file));
        QCOMPARE(m_page->products()->size(), 2);
        QCOMPARE(m_page->products()->at(1).title, u"trail shoe 3"_qs);
        // The keys are positions in the loaded list, not in the file: "trail shoe 3" moves up to
        // index 1, and its price with it. Keys 0 and 2 would give the third product no original
        // price.
        QCOMPARE(m_page->originalPrices(),
                 (OriginalPrices{{0, OriginalPriceInfo{1299, u"TWD"_qs}}, {1, OriginalPriceInfo{1299, u"TWD"_qs}}}));
        const QList<FailedProduct> leftOut{FailedProduct{u"trail shoe 2"_qs, reason}};
        QCOMPARE(m_page->leftOutEntries(), leftOut);
        QCOMPARE(toastText(), catalogueTexts().productImportEntriesLeftOut(1));
        QVERIFY(!m_page->errorText().has_value());

        m_market->enqueue("POST", kBatchCreatePath, createdReply(2));
        m_page->importButton()->button()->click();
        QTRY_VERIFY(m_page->importResult().has_value());
        const QList<Json> sent = sentBatchBodies(*m_market);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(int(sent.first().size()), 2);
        // The entry left out at loading still counts in the result: 2 sent and 1 left out make 3,
        // so the outcome is a partial one although the marketplace accepted all it was sent.
        QCOMPARE(m_page->importResult()->totalCount, 3);
        QCOMPARE(m_page->importResult()->successCount, 2);
        QCOMPARE(m_page->importResult()->failedProducts, leftOut);
        QCOMPARE(toastText(), catalogueTexts().productImportPartialResult(2, 1));
        auto *card = named<ImportResultCard>(m_page.get(), u"importResultCard"_qs);
        QVERIFY(card && !card->isSuccess());
        QCOMPARE(named<QLabel>(card, u"importResultFailedError"_qs)->text(), reason);
    }

    void wheelOverTheList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("listAtEnd");
        QTest::addColumn<bool>("listMoves");
        // `listMoves` also stands for its opposite: exactly one of the list and the page may move,
        // so false means that the page must.
        QTest::newRow("short list: the page scrolls") << 3 << false << false;
        QTest::newRow("long list: the list scrolls") << 120 << false << true;
        QTest::newRow("long list at its end: the page scrolls") << 120 << true << false;
    }

    void wheelOverTheList()
    {
        QFETCH(int, count);
        QFETCH(bool, listAtEnd);
        QFETCH(bool, listMoves);
        QVERIFY(openPage());
        QVERIFY(loadNarrowFile(narrowFile(count, [](int i) { return u"/images/products/%1.png"_qs.arg(i); })));
        // The window is made lower after loading so that the page itself has something to scroll;
        // without that the rows expecting the page to move could not pass.
        m_page->resize(600, 700);
        QScrollBar *page = m_page->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(page->maximum() > 0);
        page->setValue(0);
        QScrollBar *list = m_page->previewSection()->list()->verticalScrollBar();
        if (listAtEnd)
            list->setValue(list->maximum());
        const int pageBefore = page->value();
        const int listBefore = list->value();
        QWidget *viewport = m_page->previewSection()->list()->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // An angle delta of -120 is one notch of a mouse wheel downwards, and NoScrollPhase is
        // what a plain wheel reports. The event goes to the list's viewport, as it would with the
        // pointer over a row.
        QWheelEvent turn(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &turn);
        QCOMPARE(list->value() > listBefore, listMoves);
        QCOMPARE(page->value() > pageBefore, !listMoves);
    }

    void cancelledPickerKeepsTheFileName()
    {
        QVERIFY(openPage());
        QVERIFY(loadNarrowFile(narrowFile(2, [](int) { return u"/images/products/1.png"_qs; }), u"first.json"_qs));
        // An empty answer is how the scripted picker reports that the user cancelled.
        m_picker.answer.reset();
        m_page->fileSelector()->selectButton()->click();
        QTRY_VERIFY(!m_page->isLoading());
        // Cancelling drops the list that was loaded before but keeps the file name, and the button
        // goes on offering to select again.
        QVERIFY(!m_page->products());
        QVERIFY(!m_page->previewSection()->isVisible());
        QCOMPARE(m_page->fileName(), std::optional<QString>(u"first.json"_qs));
        QCOMPARE(m_page->fileSelector()->selectButton()->text(), catalogueTexts().productImportReselectFile());
    }

    void unreadableFileShowsTheErrorPanel()
    {
        QVERIFY(openPage());
        // Valid JSON without a product list, so the failure comes from reading the content and not
        // from opening the file or parsing its syntax.
        m_picker.answerPath(writeNarrowFile(u"broken.json"_qs, Json{{"nothing", 1}}));
        m_page->fileSelector()->selectButton()->click();
        QTRY_VERIFY(m_page->errorText().has_value());
        QVERIFY(m_page->errorCard()->isVisible());
        // The text is formatted with an empty detail, which leaves the fixed beginning of the
        // message; the detail behind it is not compared.
        QVERIFY(m_page->errorText()->startsWith(catalogueTexts().productImportFileParseFailed(QString())));
        QCOMPARE(m_page->fileName(), std::optional<QString>(u"broken.json"_qs));
        QVERIFY(!m_page->products());
        QCOMPARE(toastText(), QString());
    }

    void deletingTheOnlyProductEmptiesTheMemory()
    {
        QVERIFY(openPage());
        m_host->on("GET", "/pictures/1.png", pictureReply(64));
        QVERIFY(loadNarrowFile(narrowFile(1, [this](int i) { return hostPicture(i); })));
        QTRY_COMPARE(m_page->images().imageMemorySize(), qint64(64));
        // The bytes are counted before the run reports its end, so the test also waits for that;
        // deleting during the download would be a different case.
        QTRY_VERIFY(!m_page->isDownloading());
        m_page->previewSection()->rowAt(0)->deleteButton()->click();
        // With the last product gone there is no list at all, not an empty one. The pictures are
        // dropped with it, but the file name stays.
        QTRY_VERIFY(!m_page->products());
        QCOMPARE(m_page->images().imageMemorySize(), qint64(0));
        QVERIFY(!m_page->previewSection()->isVisible());
        QVERIFY(!m_page->importButton()->isVisible());
        QCOMPARE(m_page->fileName(), std::optional<QString>(u"costco.json"_qs));
    }

    // The counterpart to deleting the only product: clearing forgets the list and the file name,
    // so the button offers a first selection again, but the 64 bytes already fetched stay in the
    // memory.
    void clearingTheFileKeepsThePictures()
    {
        QVERIFY(openPage());
        m_host->on("GET", "/pictures/1.png", pictureReply(64));
        QVERIFY(loadNarrowFile(narrowFile(1, [this](int i) { return hostPicture(i); })));
        QTRY_COMPARE(m_page->images().imageMemorySize(), qint64(64));
        named<QToolButton>(m_page.get(), u"mobileClearFileButton"_qs)->click();
        QVERIFY(!m_page->products());
        QVERIFY(!m_page->fileName());
        QCOMPARE(m_page->images().imageMemorySize(), qint64(64));
        QCOMPARE(m_page->fileSelector()->selectButton()->text(), catalogueTexts().productImportSelectJsonFile());
    }

    // A file that names no currency does not reset the source currency to a default: USD from the
    // first file stays, and the exchange line goes on showing it.
    void secondFileWithoutCurrencyKeepsTheFirst()
    {
        QVERIFY(openPage());
        QVERIFY(loadNarrowFile(narrowFile(
                                   1, [](int) { return u"/a.png"_qs; }, u"USD"_qs),
                               u"a.json"_qs));
        QCOMPARE(m_page->sourceCurrency(), u"USD"_qs);
        QVERIFY(loadNarrowFile(narrowFile(
                                   1, [](int) { return u"/a.png"_qs; }, std::nullopt),
                               u"b.json"_qs));
        QCOMPARE(m_page->sourceCurrency(), u"USD"_qs);
        QCOMPARE(labelText(u"mobileExchangeFormatText"_qs),
                 catalogueTexts().productImportExchangeRateFormat(u"USD"_qs, u"31.0"_qs));
    }

    void editBeforeItsBatchIsWhatTheServerGets()
    {
        QVERIFY(openPage());
        // 60 products make batches of 50 and 10. The first answer is held, so the second batch has
        // not been sent when the edit is made.
        QVERIFY(loadNarrowFile(narrowFile(60, [](int) { return u"/images/products/1.png"_qs; })));
        m_market->enqueue("POST", kBatchCreatePath, createdReply(50, true));
        m_market->enqueue("POST", kBatchCreatePath, createdReply(10));
        m_page->importButton()->button()->click();
        QVERIFY(m_market->waitForHeldReplies(1));
        // Index 55 is the sixth product of the second batch, 55 - 50 = 5. It carries the new title
        // only if each batch is taken from the list when its turn comes and not when the button is
        // pressed.
        m_page->showProductEdit(55);
        auto *dialog = named<ProductEditDialog>(m_page.get(), u"productEditDialog"_qs);
        QVERIFY(dialog);
        auto *title = named<QLineEdit>(dialog, u"productEditTitleField"_qs);
        QVERIFY(title);
        title->setText(u"edited while importing"_qs);
        dialog->save();
        m_market->releaseHeldReplies();
        QTRY_VERIFY(m_page->importResult().has_value());
        const QList<Json> batches = sentBatchBodies(*m_market);
        QCOMPARE(batches.size(), 2);
        QCOMPARE(QString::fromStdString(batches.at(1)[5]["title"].get<std::string>()), u"edited while importing"_qs);
    }

    void editDialogShowsThePictureHeldInMemory()
    {
        // A real picture, since the dialog has to decode it; the padded bytes of narrowPng() would
        // end up in the widget for broken pictures.
        QVERIFY(openPage());
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
        }
        HttpReply reply{200, png};
        reply.contentType = "image/png";
        m_host->on("GET", "/pictures/1.png", reply);
        QVERIFY(loadNarrowFile(narrowFile(1, [this](int i) { return hostPicture(i); })));
        QTRY_VERIFY(m_page->images().imageMemory().contains(hostPicture(1)));
        // Taken once the picture is in the memory; the same number after the dialog has opened
        // shows that it was drawn from there and not fetched again.
        const int fetched = int(m_host->requests().size());
        m_page->previewSection()->rowAt(0)->editButton()->click();
        auto *dialog = named<ProductEditDialog>(m_page.get(), u"productEditDialog"_qs);
        QVERIFY(dialog);
        QVERIFY(named<QWidget>(dialog, u"mobileHeldImagePreview"_qs));
        QVERIFY(!named<QWidget>(dialog, u"mobileHeldImageBroken"_qs));
        QCOMPARE(int(m_host->requests().size()), fetched);
        dialog->reject();
    }

    void progressPercentages_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("percent");
        QTest::newRow("one of three") << 1 << 3 << u"33.3"_qs;
        // A total of 0 must give 0.0 and not a division by zero; the card then hides the progress
        // text.
        QTest::newRow("no total") << 0 << 0 << u"0.0"_qs;
        QTest::newRow("all") << 3 << 3 << u"100.0"_qs;
    }

    void progressPercentages()
    {
        QFETCH(int, current);
        QFETCH(int, total);
        QFETCH(QString, percent);
        QCOMPARE(importProgressPercent(current, total), percent);
        DownloadProgressCard card;
        card.setInputs(total, current, std::nullopt, 0, &MobileImageLogic::formatBytes);
        // isVisible() is false for any child of a window that is not shown, so the card has to be
        // on screen before the check.
        card.show();
        QCOMPARE(named<QLabel>(&card, u"downloadProgressText"_qs)->isVisible(), total > 0);
        if (total > 0)
            QCOMPARE(named<QLabel>(&card, u"downloadProgressText"_qs)->text(),
                     catalogueTexts().productImportProgress(current, total, percent));
    }

    void setupCopiesTheInstructions()
    {
        porlu::config::AppSettings::setApiBaseUrl(u"http://127.0.0.1:4321/api"_qs);
        QStringList written;
        AiProductImportSetupPage page(AiProductImportSetupServices{
            .router = m_router.get(),
            .writeClipboard = [&written](QString text) -> QCoro::Task<> {
                written.append(text);
                return []() -> QCoro::Task<> { co_return; }();
            },
        });
        page.resize(600, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const auto &l = catalogueTexts();
        named<QPushButton>(&page, u"aiSetupCopyForAiButton"_qs)->click();
        QTRY_COMPARE(written.size(), 1);
        // Three blocks: the prefix with the address on the line below it, the prompt and the
        // runbook, with an empty line between the blocks. The single lines are checked first
        // because they make a failure easier to read than the comparison of the whole text.
        const QStringList lines = written.first().split(u'\n');
        QCOMPARE(lines.at(0), l.aiProductImportMcpPromptConnectorPrefix());
        QCOMPARE(lines.at(1), u"http://127.0.0.1:4321/api/mcp/user/v2"_qs);
        QCOMPARE(lines.at(2), QString());
        QCOMPARE(written.first(),
                 l.aiProductImportMcpPromptConnectorPrefix() + u"\nhttp://127.0.0.1:4321/api/mcp/user/v2\n\n"_qs
                     + l.aiProductImportMcpPromptText() + u"\n\n"_qs + l.aiProductImportMcpPromptRunbook());
        QTRY_COMPARE(AppToast::current(&page) ? AppToast::current(&page)->message() : QString(),
                     l.aiProductImportMcpSellerListCopied());
        named<QToolButton>(&page, u"aiSetupCopyConnectorUrlButton"_qs)->click();
        QTRY_COMPARE(written.size(), 2);
        QCOMPARE(written.at(1), u"http://127.0.0.1:4321/api/mcp/user/v2"_qs);
        QCOMPARE(named<QLabel>(&page, u"aiSetupConnectorUrl"_qs)->text(), written.at(1));
        saveNarrowRender(&page, u"ai_product_import_setup"_qs);
        // The setting is static and would carry over into the following tests.
        porlu::config::AppSettings::setApiBaseUrl(std::nullopt);
    }

    void connectorAddressFollowsTheSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("address");
        QTest::newRow("with a port") << u"http://127.0.0.1:8080/api"_qs << u"http://127.0.0.1:8080/api/mcp/user/v2"_qs;
        // The setting's path is replaced, not extended: /api/ does not lead to a double slash, and
        // /rest/v1 in the next row disappears altogether. Scheme, host and port are kept.
        QTest::newRow("trailing slash") << u"https://market.example/api/"_qs
                                        << u"https://market.example/api/mcp/user/v2"_qs;
        QTest::newRow("another path") << u"https://market.example/rest/v1"_qs
                                      << u"https://market.example/api/mcp/user/v2"_qs;
    }

    void connectorAddressFollowsTheSetting()
    {
        QFETCH(QString, setting);
        QFETCH(QString, address);
        porlu::config::AppSettings::setApiBaseUrl(setting);
        QCOMPARE(AiProductImportSetupPage::connectorUrl(), address);
        porlu::config::AppSettings::setApiBaseUrl(std::nullopt);
    }

    void manualImportFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("route");
        // The boundary from both sides: 1099 still opens the narrow import page, and from 1100 on
        // it is the wide one.
        QTest::newRow("1099") << 1099 << ProductImportRoute::name.toString();
        QTest::newRow("1100") << 1100 << ProductImportPCRoute::name.toString();
    }

    void manualImportFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, route);
        // The page has no parent here and its own width decides. The clipboard function stays
        // empty because this test copies nothing.
        AiProductImportSetupPage page(AiProductImportSetupServices{.router = m_router.get(), .writeClipboard = {}});
        page.resize(width, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        named<QPushButton>(&page, u"aiSetupManualImportButton"_qs)->click();
        QTRY_COMPARE(m_router->currentRouteName(), route);
    }

    void leavingBeforeTheCopyCompletesShowsNoToast()
    {
        // The page gets a parent window that outlives it, so there is still a place to look for a
        // toast after the page has been deleted.
        QWidget window;
        window.resize(600, 800);
        auto *page = new AiProductImportSetupPage(
            AiProductImportSetupServices{
                .router = m_router.get(),
                .writeClipboard = [](QString) -> QCoro::Task<> { return never(); },
            },
            &window);
        page->resize(600, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        named<QToolButton>(page, u"aiSetupCopyConnectorUrlButton"_qs)->click();
        // The copy is still waiting on s_copyDone here. Completing it afterwards resumes the
        // page's handler without its page, which must then neither touch the page nor show a
        // toast.
        delete page;
        s_copyDone.complete(true);
        QCoreApplication::processEvents();
        QCOMPARE(AppToast::current(&window), nullptr);
    }

private:
    // Static, so that the captureless clipboard lambda can reach it through never() and the
    // waiting coroutine does not depend on a local of the test.
    static inline Completer<bool> s_copyDone;
    // Despite its name it does finish: as soon as s_copyDone is completed. Until then the copy
    // counts as under way.
    static QCoro::Task<> never() { co_await s_copyDone.value(); }
};

// As the class with Q_OBJECT is defined in this .cpp, the moc output is included behind it.
QTEST_MAIN(ProductImportPageTest)
#include "tst_product_import_page.moc"
