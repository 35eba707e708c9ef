// The desktop import workbench over the fake marketplace: a retailer file through the scripted file picker into
// the table, search and category filter, the batch import with its progress, toast and result card, the
// templates (logs, failures, new, delete, export), deletion and editing with the source prices, the preview,
// the narrow-window notice, the shared price and shipping helpers in both forms, and renders of the views.
#include "features/product_import/domain/import_error.h"
#include "features/product_import/domain/import_helpers.h"
#include "features/product_import/domain/javascript_template_executor.h"
#include "features/product_import/domain/pc_helpers.h"
#include "features/product_import/domain/product_import_json.h"
#include "features/product_import/domain/template_storage.h"
#include "features/product_import/presentation/import_result_card.h"
#include "features/product_import/presentation/narrow/mobile_helpers.h"
#include "features/product_import/presentation/narrow/mobile_import_logic.h"
#include "features/product_import/presentation/product_edit_dialog.h"
#include "features/product_import/presentation/templates/pc_template_selector_drawer.h"
#include "features/product_import/presentation/templates/template_editor_page.h"
#include "features/product_import/presentation/workbench/pc_dialogs.h"
#include "features/product_import/presentation/workbench/pc_import_views.h"
#include "features/product_import/presentation/workbench/pc_product_table.h"
#include "features/product_import/presentation/workbench/product_import_pc_page.h"
#include "features/product_import/services/js_engine.h"

#include "core/router/app_router.h"
#include "core/router/router_view.h"
#include "core/services/key_value_store.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/product_preview_dialog.h"
#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "localizations_scope.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/json.h"
#include "porlu/config/service_settings.h"
#include "product_file_picker_twin.h"
#include "test_paths.h"
#include "wire_fixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace porlu::features::product_import;
using namespace porlu::core;
using porlu::api::Json;
using porlu::api::ProductCreateParam;
using porlu::http::HttpReply;
using porlu::test::runTask;

namespace {

// The same constant keys the queued replies and filters the recorded requests, so a change of the
// endpoint has to be made here once for both sides to stay in step.
const QByteArray kProductImportWorkbenchBatchPath = "/products/batch-create";

// Returns the catalogue as it stands for the current locale. Tests that switch the locale take it
// after the switch; the _data functions take it while their rows are built, so they rely on
// earlier tests having put the locale back to "en".
const auto &productImportWorkbenchTexts()
{
    return porlu::l10n::catalogue();
}

// Searches the whole object tree below root by object name and type. It returns null when either
// does not match, and callers that chain a call straight onto the result need the widget to exist
// at that moment.
template<class T>
T *productImportWorkbenchChild(QObject *root, const QString &name)
{
    // The null check lets lookups be nested: when an outer widget is not found, the inner search
    // yields null as well instead of being called on nothing.
    return root ? root->findChild<T *>(name) : nullptr;
}

// A retailer's product entry: a snack at 1299 TWD with one picture.
Json retailerEntry(int n, double price = 1299, const QString &currency = u"TWD"_qs)
{
    // The entry has no category and a relative picture address, so a converter has to supply the
    // first. The number n ends up in the name, which lets a test tell from a title alone which
    // entry of the file it is looking at.
    Json entry = Json::object();
    entry["name"] = (u"kirkland snack mix %1"_qs.arg(n)).toStdString();
    entry["description"] = "<p>roasted nuts</p>";
    // The price is an object of value and currencyIso. The tests on unreadable prices replace or
    // leave out just this member, and keep the rest of the entry valid so that the price is the
    // one possible cause.
    entry["basePrice"] = Json{{"value", price}, {"currencyIso", currency.toStdString()}};
    entry["images"] =
        Json::array({Json{{"format", "product"}, {"url", (u"/images/products/%1.png"_qs.arg(n)).toStdString()}}});
    entry["stock"] = 20;
    return entry;
}

// Writes the JSON into the test's own temporary directory and returns the full path, or an empty
// string when the file cannot be opened. An existing file of that name is overwritten.
QString productImportWorkbenchWriteFile(const QTemporaryDir &dir, const QString &name, const Json &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The data is flushed and the file closed when the QFile goes out of scope on return, so the
    // page can read the whole content as soon as the caller has the path.
    file.write(QByteArray::fromStdString(content.dump()));
    return path;
}

// Entries are numbered from 1, in file order, so that entry n carries the same number as its
// serial in the table. The list sits under "products", where the decoder finds it without a path
// from a template.
Json retailerFile(int count)
{
    Json products = Json::array();
    for (int i = 1; i <= count; ++i)
        products.push_back(retailerEntry(i));
    return Json{{"products", products}};
}

// Builds the reply to one batch: an array with one product for each created record, with ids
// counting up from 7000. With held set, the fake server keeps the answer back until
// releaseHeldReplies(), which freezes an import between two batches.
HttpReply productImportWorkbenchCreatedProducts(int count, bool held = false)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(porlu::test::ProductWire(7000 + i).json());
    HttpReply reply{200, QByteArray::fromStdString(list.dump())};
    reply.held = held;
    return reply;
}

// Makes a template in memory without storing it. A test that needs it in the page's list has to
// save it through TemplateStorage first; useTemplate() takes it directly. The id matters, as it
// forms the storage key, "template_t1" for "t1".
Template storedTemplate(const QString &id, const QString &name, const QString &code)
{
    Template value;
    value.id = id;
    value.name = name;
    value.description = u"Stored"_qs;
    value.code = code;
    // A fixed moment rather than the clock keeps the serialised template the same from run to run.
    value.createdAt = porlu::api::WireDateTime::fromMicrosecondsSinceEpoch(1714550400000000, true);
    value.updatedAt = value.createdAt;
    return value;
}

// The u prefix of the first piece applies to the whole run of adjacent literals, and so does the
// _qs suffix. Logging is switched on here with the text "true", while the failing template uses
// the boolean, so both spellings pass through the config reader. The title comes from the entry;
// price, currency and stock are constants.
const QString kLoggingTemplate = u"// template-name: Logged\n"
                                 "// config: {\"enableLogging\": \"true\"}\n"
                                 "function convert(sourceData, params) {\n"
                                 "  return { title: sourceData.name, price: 5, currency: 'USDT', stock: 3,\n"
                                 "           description: 'plain', category: 'FOOD' };\n"
                                 "}\n"_qs;
// Throws on every entry, so no product results. Although logging is on, the workbench is expected
// to report the failure and to open no log dialog.
const QString kFailingTemplate = u"// template-name: Broken\n"
                                 "// config: {\"enableLogging\": true}\n"
                                 "function convert(sourceData, params) {\n"
                                 "  throw new Error('no title here');\n"
                                 "}\n"_qs;

// A minimal record for the helpers that work without a page. The currency has to be a wire text
// the enum knows, because the optional from fromWireText() is dereferenced unchecked. The stock of
// 5 is what the edit dialog's "stock x keeps the stock" row expects to find again.
ProductCreateParam productImportWorkbenchProduct(double price, const QString &currency, const QString &title = u"p"_qs)
{
    ProductCreateParam record;
    record.title = title;
    record.price = price;
    record.currency = *porlu::api::ProductCreateParamCurrencyEnum::fromWireText(currency);
    record.stock = 5;
    return record;
}

// Grabs the widget into a PNG below the test output directory. A failing QVERIFY leaves just this
// function: the test is marked as failed, but its caller runs on to its next line.
void productImportWorkbenchSaveRender(QWidget *widget, const QString &name)
{
    // QImage::save() does not create directories, so the folder has to exist first; mkpath() also
    // succeeds when it is already there.
    QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
    const QImage image = widget->grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(porlu::test::outputPath(u"renders/%1.png"_qs.arg(name))));
}

} // namespace

// Each test, and each data row of a test, gets its own server, client, store, router and directory
// from init() and loses them in cleanup(). A test opens the page with openPage(), feeds it a file
// through the scripted picker and then reads the result off the page, the table, the toast and the
// requests the server recorded. The page holds plain pointers to the services, so these have to
// outlive it.
class ProductImportWorkbenchTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<porlu::test::FakeMarketplaceServer> m_server;
    // The API object is built on a reference to this client, so the client is created before it
    // and released after it.
    std::unique_ptr<porlu::api::ApiClient> m_client;
    std::unique_ptr<porlu::api::ProductsApi> m_products;
    // An in-memory store, new for each test, so that templates saved by one test are not listed in
    // the next.
    std::unique_ptr<MemoryKeyValueStore> m_store;
    std::unique_ptr<AppRouter> m_router;
    // Shows the pages the router opens, such as the template editor. It is a window apart from the
    // import page, which is why editor lookups start from currentPage() and not from m_page.
    std::unique_ptr<RouterView> m_view;
    // A plain member whose address goes to the page. It lives through all the tests, so init() has
    // to clear the answer and the call count left by the one before.
    porlu::test::ScriptedProductFilePicker m_picker;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Empty until a test calls openPage(); tests of the free helpers and of the dialogs by
    // themselves leave it so.
    std::unique_ptr<ProductImportPCPage> m_page;
    // Registered with the global error display for the whole run and taken out again in
    // cleanupTestCase(), so that no pointer to it is left when this object goes away.
    AppToastErrorPresenter m_presenter;

    // Returns null when the window is not exposed in time, so callers wrap the call in QVERIFY.
    // The default width of 1200 lies above the 1100 at which the workbench starts to show instead
    // of the desktop-only notice.
    ProductImportPCPage *openPage(int width = 1200)
    {
        // The services go in by plain pointer and are not handed over. All of them have been
        // created by init() by the time a test body runs.
        m_page = std::make_unique<ProductImportPCPage>(ProductImportPcServices{
            .products = m_products.get(),
            .store = m_store.get(),
            .picker = &m_picker,
            .router = m_router.get(),
            .productViews = {},
        });
        // Sized before it is shown, so the first layout already has the width under test.
        m_page->resize(width, 800);
        m_page->show();
        // Visibility checks, mouse clicks and the thumbnail count depend on a window that is
        // really on screen, so the tests do not start before it is.
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }

    // Picks the file through the toolbar and waits until the page has converted it.
    bool loadFile(const QString &path)
    {
        // The answer has to be in place before the click, since the click is what asks the picker.
        m_picker.answerPath(path);
        productImportWorkbenchChild<QPushButton>(m_page.get(), u"pcToolbarSelectFileButton"_qs)->click();
        // Waits for both the end of loading and a list. Each test calls this on a page that has no
        // list yet, so a list seen here comes from this load. A load that fails never produces one
        // and costs the full ten seconds, so tests that expect a refusal call selectFile() and
        // wait for the toast instead.
        return porlu::test::waitFor([this] { return !m_page->isLoading() && m_page->products().has_value(); }, 10000);
    }

    // Gives an empty string when no toast is up. A toast stays readable after its cause is over,
    // so a test that provokes several failures in a row dismisses the old one before the next
    // step.
    QString toastText() const
    {
        AppToastWidget *toast = AppToast::current(m_page.get());
        return toast ? toast->message() : QString();
    }

    QString headerText() const { return m_page->table()->headerText(); }
    // The model the view shows, so its rows are those left by the search and the category filter.
    // With a filter that matches nothing it has 0 rows while the page still holds 120 products.
    QAbstractItemModel *tableModel() const { return m_page->table()->view()->model(); }
    // The row counts shown rows, not indexes into products(). The two agree as long as no search
    // or filter is active.
    QString cell(int row, int column) const { return tableModel()->index(row, column).data().toString(); }

    // Gives the number of records in each batch request, in the order the server received them. A
    // product sent again alone would show up as a batch of 1.
    QList<int> sentBatches() const
    {
        QList<int> sizes;
        for (const auto &request : m_server->requests()) {
            if (request.path == kProductImportWorkbenchBatchPath && request.method == "POST")
                sizes.append(int(porlu::api::parseJson(request.body).size()));
        }
        return sizes;
    }

    // Other requests (a refresh after the import) may land after the batch, so the batch is found by its path.
    Json lastSentBatch() const
    {
        // One copy is taken, so both ends of the loop belong to the same list even if further
        // requests arrive meanwhile.
        const auto requests = m_server->requests();
        for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
            if (it->path == kProductImportWorkbenchBatchPath && it->method == "POST")
                return porlu::api::parseJson(it->body);
        }
        return Json::array();
    }

    // Goes through a real mouse click on the table instead of calling the page, which tests the
    // hit areas and the mapping from row to product as well.
    void clickAction(int row, PcProductTable::Action action)
    {
        QTableView *view = m_page->table()->view();
        // The row is scrolled into view first: the click lands at viewport coordinates, and the
        // action's rectangle is asked for after the scrolling so that it matches.
        view->scrollTo(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, m_page->table()->actionRect(row, action).center());
    }

    // Looks for a visible dialog of that name below the page. A closed dialog can still exist as a
    // child, so finding the object is not enough, and null means that none is open.
    QDialog *shownDialog(const QString &name) const
    {
        for (QDialog *dialog : m_page->findChildren<QDialog *>(name)) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Makes the type known to Qt's meta-object system by name, so that a Template can travel
        // in a QVariant or a queued signal.
        qRegisterMetaType<Template>();
        ErrorDisplayHelper::setPresenter(&m_presenter);
    }
    void cleanupTestCase() { ErrorDisplayHelper::setPresenter(nullptr); }

    // The order follows the dependencies: the server gives the address, the client uses the
    // address, the API uses the client, and the view uses the router. The page is left to
    // openPage(), because not every test needs one and the widths differ.
    void init()
    {
        // Toasts and recent error messages are kept in static state, so without these two calls a
        // test could read the text of the one before.
        AppToast::dismissCurrent(nullptr);
        ErrorDisplayHelper::clearRecentMessages();
        m_server = std::make_unique<porlu::test::FakeMarketplaceServer>();
        m_client = std::make_unique<porlu::api::ApiClient>(m_server->baseUrl());
        m_products = std::make_unique<porlu::api::ProductsApi>(*m_client);
        // A process-wide setting. Each test has a new server with its own address, so it has to be
        // set again for the relative picture addresses to be asked of the live one.
        porlu::config::ServiceSettings::setRetailerWebUrl(m_server->baseUrl());
        m_store = std::make_unique<MemoryKeyValueStore>();
        m_router = std::make_unique<AppRouter>(nullptr, nullptr);
        m_view = std::make_unique<RouterView>(*m_router);
        m_view->resize(1000, 700);
        // Gives the router a known starting page, so the editor appearing later as the current
        // page is a change that the new-template test can wait for.
        QVERIFY(runTask(m_router->replacePath(u"/cart"_qs)).ok());
        // A new directory per test, which lets many tests use the same file name without reading
        // each other's content.
        m_dir = std::make_unique<QTemporaryDir>();
        // An empty answer counts as a cancelled choice. That is the state a test starts in until
        // it sets a path.
        m_picker.answer.reset();
        m_picker.calls = 0;
    }

    // Takes everything down against the order of creation. The page goes first, as it points to
    // the API, the store, the router and the picker; then the view before its router, the API
    // before its client, and the client before the server it talks to. QtTest calls this after a
    // failed test too.
    void cleanup()
    {
        m_page.reset();
        m_view.reset();
        m_router.reset();
        m_store.reset();
        m_products.reset();
        m_client.reset();
        m_server.reset();
        m_dir.reset();
    }

    // Follows one file of 120 products from the empty page to the result card. The batches hold at
    // most 50, so the import needs three requests of 50, 50 and 20; the second reply is held back
    // so that the running state can be inspected and the list changed under it.
    void importsARetailerFileInBatches()
    {
        QVERIFY(openPage());
        QVERIFY(productImportWorkbenchChild<PcImportEmptyState>(m_page.get(), u"pcImportEmptyState"_qs)->isVisible());
        QVERIFY(loadFile(productImportWorkbenchWriteFile(*m_dir, u"costco.json"_qs, retailerFile(120))));
        QCOMPARE(m_page->products()->size(), 120);
        // The first number is the rows shown, the second the products loaded. They part as soon as
        // a search or a filter is active.
        QCOMPARE(headerText(), productImportWorkbenchTexts().productImportPreviewHeader(120, 120));
        QCOMPARE(cell(0, PcProductTableModel::serialColumn), u"1"_qs);
        // The table groups thousands and writes two decimals for TWD. For JPY it writes none, as
        // the "850 JPY" further down shows.
        QCOMPARE(cell(0, PcProductTableModel::priceColumn), u"1,299.00 TWD"_qs);
        QCOMPARE(cell(0, PcProductTableModel::titleColumn), u"kirkland snack mix 1"_qs);
        // The file names no category, so FOOD is what the built-in converter chose for this entry.
        QCOMPARE(cell(0, PcProductTableModel::categoryColumn), importCategoryName(u"FOOD"_qs));
        // One source price per product, keyed by its index in the list.
        QCOMPARE(m_page->originalPrices().size(), 120);
        // Only the rows on screen asked for their pictures.
        QTRY_VERIFY(m_page->table()->model()->thumbnailRequests() > 0);
        // The bound leaves room for different row heights, but lies far below the 120 requests
        // that loading every row's picture would make.
        QVERIFY(m_page->table()->model()->thumbnailRequests() < 20);

        QLineEdit *search = m_page->toolbar()->searchField();
        // Typed in capitals against lower-case titles, so the match has to ignore case. It is a
        // substring match: "mix 11" is in 11 and in 110 to 119, which makes 11 rows.
        QTest::keyClicks(search, u"MIX 11"_qs);
        QCOMPARE(headerText(), productImportWorkbenchTexts().productImportPreviewHeader(11, 120)); // 11, 110..119
        // The serial belongs to the full list, so the first row shown carries 11 and not 1.
        QCOMPARE(cell(0, PcProductTableModel::serialColumn), u"11"_qs);
        productImportWorkbenchChild<QToolButton>(m_page.get(), u"pcToolbarClearSearchButton"_qs)->click();
        QCOMPARE(search->text(), QString());
        QCOMPARE(headerText(), productImportWorkbenchTexts().productImportPreviewHeader(120, 120));
        auto *filter = productImportWorkbenchChild<QComboBox>(m_page.get(), u"pcToolbarCategoryFilter"_qs);
        // Looks the entry up by its stored code instead of its translated label. Index 0 is the
        // entry for all categories, so a real category has to come after it.
        const int books = filter->findData(u"BOOKS"_qs);
        QVERIFY(books > 0);
        filter->setCurrentIndex(books);
        // QComboBox emits activated() for a choice by the user but not for setCurrentIndex(), so
        // the signal is sent by hand to reach the page's handler.
        Q_EMIT filter->activated(books);
        QCOMPARE(headerText(), productImportWorkbenchTexts().productImportPreviewHeader(0, 120));
        QCOMPARE(tableModel()->rowCount(), 0);
        // Only the signal is sent this time, and the rows come back, so the handler goes by the
        // index it is given and not by the box's current one.
        Q_EMIT filter->activated(0);
        QCOMPARE(headerText(), productImportWorkbenchTexts().productImportPreviewHeader(120, 120));

        // The replies are consumed in the order they are queued, one for each batch request. The
        // held one in the middle stops the import with 50 products done and 70 still open.
        m_server->enqueue("POST", kProductImportWorkbenchBatchPath, productImportWorkbenchCreatedProducts(50));
        m_server->enqueue("POST", kProductImportWorkbenchBatchPath, productImportWorkbenchCreatedProducts(50, true));
        m_server->enqueue("POST", kProductImportWorkbenchBatchPath, productImportWorkbenchCreatedProducts(20));
        auto *import = productImportWorkbenchChild<QPushButton>(m_page.get(), u"pcToolbarImportButton"_qs);
        QCOMPARE(import->text(), productImportWorkbenchTexts().productImportImportCount(120));
        import->click();
        // Once the server holds a reply, the second batch has been sent and the first one has been
        // counted or is about to be.
        QVERIFY(m_server->waitForHeldReplies(1));
        // 50 of 120 is 41.67 percent; the display cuts it to 41 instead of rounding up to 42.
        QTRY_COMPARE(productImportWorkbenchChild<QLabel>(m_page.get(), u"pcToolbarProgressText"_qs)->text(),
                     u"50 / 120 (41%)"_qs);
        // While an import runs the progress takes the place of the import button, but another file
        // may still be chosen.
        QVERIFY(!import->isVisible());
        QVERIFY(productImportWorkbenchChild<QPushButton>(m_page.get(), u"pcToolbarSelectFileButton"_qs)->isEnabled());
        // A deletion while the import runs: the import keeps the list it started with.
        m_page->deleteProduct(0);
        QCOMPARE(m_page->products()->size(), 119);
        m_server->releaseHeldReplies();
        QTRY_VERIFY(m_page->importResult().has_value());
        // The last batch still has 20 records and not 19, although a product was deleted after the
        // start.
        QCOMPARE(sentBatches(), (QList<int>{50, 50, 20}));
        // The first and last titles pin down the third batch: it covers products 101 to 120 of the
        // list as loaded, not shifted by the deletion.
        const Json lastBatch = lastSentBatch();
        QCOMPARE(QString::fromStdString(lastBatch[0]["title"].get<std::string>()), u"kirkland snack mix 101"_qs);
        QCOMPARE(QString::fromStdString(lastBatch[19]["title"].get<std::string>()), u"kirkland snack mix 120"_qs);
        QCOMPARE(m_page->importResult()->successCount, 120);
        QCOMPARE(toastText(), productImportWorkbenchTexts().productImportSuccessCount(120));
        auto *card = productImportWorkbenchChild<ImportResultCard>(m_page.get(), u"importResultCard"_qs);
        QVERIFY(card && card->isSuccess());
        // The row for failures is left out of the card altogether when there are none, instead of
        // showing a zero.
        QVERIFY(!productImportWorkbenchChild<QWidget>(card, u"importResultFailedRow"_qs));
        // An import does not empty the list. The 119 products that remain can be sent again, and
        // the button counts those and not the 120 just sent.
        QCOMPARE(m_page->products()->size(), 119);
        QVERIFY(import->isVisible() && import->isEnabled());
        QCOMPARE(import->text(), productImportWorkbenchTexts().productImportImportCount(119));
    }

    // The middle one of three batches is refused. The import then sends the products of that batch
    // one by one to learn which of them fail, and goes on with the third batch, so the total is 70
    // done and 50 failed.
    void partialImportListsTheFailures()
    {
        QVERIFY(openPage());
        QVERIFY(loadFile(productImportWorkbenchWriteFile(*m_dir, u"costco.json"_qs, retailerFile(120))));
        // The queue has to match the traffic exactly: one accepted batch, one refused batch, 50
        // refused single products and one accepted batch of 20. That is why the loop below runs 51
        // times, from 0 up to and including 50.
        m_server->enqueue("POST", kProductImportWorkbenchBatchPath, productImportWorkbenchCreatedProducts(50));
        // The second batch is refused, and so is each of its products sent again alone.
        for (int refusal = 0; refusal <= 50; ++refusal)
            m_server->enqueue("POST", kProductImportWorkbenchBatchPath,
                              HttpReply{400, "{\"code\":\"BAD_REQUEST\",\"message\":\"title missing\"}"});
        m_server->enqueue("POST", kProductImportWorkbenchBatchPath, productImportWorkbenchCreatedProducts(20));
        // Calls the page directly; the road through the toolbar button is covered by the test
        // above.
        m_page->importProducts();
        QTRY_VERIFY(m_page->importResult().has_value());
        QCOMPARE(toastText(), productImportWorkbenchTexts().productImportPartialResult(70, 50));
        // A mixed result is a warning, told apart from a full success by the kind of toast as well
        // as by its words.
        QCOMPARE(AppToast::current(m_page.get())->kind(), ToastKind::warning);
        auto *card = productImportWorkbenchChild<ImportResultCard>(m_page.get(), u"importResultCard"_qs);
        QVERIFY(card && !card->isSuccess());
        // The value label is searched for inside the failed row, because its object name is not
        // tied to that row and the other figures could match first.
        QCOMPARE(productImportWorkbenchChild<QLabel>(
                     productImportWorkbenchChild<QWidget>(card, u"importResultFailedRow"_qs), u"importStatValue"_qs)
                     ->text(),
                 u"50"_qs);
        // One label per failed product, so the card lists all 50 and does not shorten the list.
        const auto failed = card->findChildren<QLabel *>(u"importResultFailedError"_qs);
        QCOMPARE(failed.size(), 50);
        // Why, in the server's words: never the program's text of the failure.
        QCOMPARE(failed.first()->text(), u"title missing"_qs);
        // The first batch took products 1 to 50, so the failures start at 51, in list order.
        QCOMPARE(card->findChildren<QLabel *>(u"importResultFailedTitle"_qs).first()->text(),
                 u"kirkland snack mix 51"_qs);
        // The card has to be laid out before it is grabbed, or the picture could come out empty.
        QTRY_VERIFY(card->isVisible() && card->height() > 0);
        productImportWorkbenchSaveRender(card, u"workbench_partial_result"_qs);
        productImportWorkbenchChild<QToolButton>(card, u"importResultCloseButton"_qs)->click();
        // The card may be deleted through the event loop after the click, so its disappearance is
        // waited for.
        QTRY_VERIFY(!productImportWorkbenchChild<ImportResultCard>(m_page.get(), u"importResultCard"_qs));
        // Closing the card also clears the stored result, while the loaded list stays for another
        // attempt.
        QVERIFY(!m_page->importResult());
        QCOMPARE(m_page->products()->size(), 120);
    }

    // An import that fails as a whole says so in the program's language, unless the server said why.
    void aFailedImportIsToldInTheProgramsLanguage_data()
    {
        // The last row sets Thai but expects the English text: a reason that came from the server
        // is passed on as it is, whatever the session's language.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("fromServer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("en") << u"en"_qs << false << u"Import failed"_qs;
        QTest::newRow("th") << u"th"_qs << false << QString::fromUtf8("การนำเข้าล้มเหลว");
        QTest::newRow("zh") << u"zh"_qs << false << QString::fromUtf8("导入失败");
        QTest::newRow("zh_TW") << u"zh_TW"_qs << false << QString::fromUtf8("匯入失敗");
        QTest::newRow("the server's reason") << u"th"_qs << true << u"store closed"_qs;
    }
    void aFailedImportIsToldInTheProgramsLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(bool, fromServer);
        QFETCH(QString, shown);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        // The locale is a shared singleton. The guard puts it back even when the QCOMPARE below
        // leaves the function early, which keeps the other tests' English expectations valid.
        const auto english = qScopeGuard([] { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); });
        // The two kinds of failure: a server error whose JSON body carries a message, and a local
        // exception. The text "worker stopped" of the second must not reach the user; the
        // catalogue's general sentence stands in for it.
        const std::exception_ptr error =
            fromServer ? std::make_exception_ptr(porlu::api::ApiException(500, u"{\"message\":\"store closed\"}"_qs))
                       : std::make_exception_ptr(std::runtime_error("worker stopped"));
        // Called without a page, since the text depends on nothing but the exception and the
        // locale.
        QCOMPARE(ProductImportPCPage::importFailureText(error), shown);
    }

    // Three roads through one load: the built-in converter, a template that logs, and one that
    // throws on each entry. The columns say whether a list results and whether the log dialog
    // opens.
    void templatesLogFailAndSelect_data()
    {
        QTest::addColumn<QString>("code"); // empty: the built-in converter
        QTest::addColumn<bool>("converts");
        QTest::addColumn<bool>("logShown");
        QTest::newRow("built-in converter") << QString() << true << false;
        QTest::newRow("logging template") << kLoggingTemplate << true << true;
        QTest::newRow("failing template") << kFailingTemplate << false << false;
    }
    void templatesLogFailAndSelect()
    {
        QFETCH(QString, code);
        QFETCH(bool, converts);
        QFETCH(bool, logShown);
        QVERIFY(openPage());
        // Without this call the page keeps its built-in converter. The template is used without
        // being stored, so the load does not depend on the template list.
        if (!code.isEmpty())
            m_page->useTemplate(storedTemplate(u"t1"_qs, u"Mine"_qs, code));
        // selectFile() is used instead of loadFile(), because the failing row never gets a list
        // and would wait out the whole time limit.
        m_picker.answerPath(productImportWorkbenchWriteFile(*m_dir, u"costco.json"_qs, retailerFile(3)));
        m_page->selectFile();
        QTRY_VERIFY(!m_page->isLoading());
        // The toast is printed on a mismatch, as it carries the reason a conversion failed.
        QVERIFY2(m_page->products().has_value() == converts, qPrintable(toastText()));
        QCOMPARE(shownDialog(u"templateLogsDialog"_qs) != nullptr, logShown);
        if (logShown) {
            const QString log = productImportWorkbenchChild<QPlainTextEdit>(shownDialog(u"templateLogsDialog"_qs),
                                                                            u"templateLogsText"_qs)
                                    ->toPlainText();
            // The second entry's name has to be in the log, which shows that logging goes on past
            // the first entry.
            QVERIFY2(log.contains(u"kirkland snack mix 2"_qs), qPrintable(log));
            productImportWorkbenchChild<QPushButton>(shownDialog(u"templateLogsDialog"_qs),
                                                     u"templateLogsCopyButton"_qs)
                ->click();
            // The copied text is compared with what the dialog shows, so nothing may be added or
            // cut on the way to the clipboard.
            QCOMPARE(QGuiApplication::clipboard()->text(), log);
            QCOMPARE(toastText(), productImportWorkbenchTexts().productImportTemplateLogsCopied());
        }
        if (!converts) {
            // The sentence filled with an empty reason is the fixed part that comes before the
            // reason. Cutting it off the toast leaves the bare reason, which must have some
            // content and must not start with the name of an exception type.
            const QString prefix = productImportWorkbenchTexts().productImportFileParseFailed(QString());
            QVERIFY2(toastText().startsWith(prefix), qPrintable(toastText()));
            const QString reason = toastText().mid(prefix.size());
            QVERIFY2(!reason.isEmpty() && !reason.startsWith(u"Exception: "_qs)
                         && !reason.startsWith(u"FormatException: "_qs),
                     qPrintable(reason));
        }
    }

    // A template stopped at its time limit on every entry: the workbench says, in the session's language, that
    // nothing was converted and which limit stopped it.
    void aStoppedTemplateIsToldWithItsLimit_data()
    {
        // One row per language, named after its locale, so a missing translation shows up as the
        // failure of that row.
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en", "zh", "zh_TW", "th"})
            QTest::newRow(locale) << QString::fromUtf8(locale);
    }
    void aStoppedTemplateIsToldWithItsLimit()
    {
        QFETCH(QString, locale);
        // Set before the page is opened, so the widgets and the messages are made in the language
        // under test.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        const auto english = qScopeGuard([] { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); });
        // The executor shares one engine, so changed limits would apply to each later test. The
        // guard keeps a copy of the old limits and puts them back even after a failed check.
        JsEngine &engine = JavaScriptTemplateExecutor::engine();
        const JsEngineLimits defaults = engine.limits();
        const auto restore = qScopeGuard([&engine, defaults] { engine.setLimits(defaults); });
        JsEngineLimits limits = defaults;
        // A short limit keeps the test quick. It is also the figure the message has to name: 500
        // ms appears as "0.5" seconds.
        limits.deadline = std::chrono::milliseconds(500);
        engine.setLimits(limits);
        QVERIFY(openPage());
        // The loop never ends by itself, so the engine's deadline is the one way out of the
        // conversion.
        m_page->useTemplate(storedTemplate(u"t9"_qs, u"Endless"_qs,
                                           u"// template-name: Endless\nfunction convert(s) { while (true) {} }"_qs));
        m_picker.answerPath(productImportWorkbenchWriteFile(*m_dir, u"costco.json"_qs, retailerFile(1)));
        m_page->selectFile();
        // Longer than the default wait of QTRY_VERIFY, to leave room for the engine to start and
        // be stopped on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isLoading(), 15000);
        QVERIFY(!m_page->products());
        const auto &l = productImportWorkbenchTexts();
        // Three sentences are nested: the file could not be parsed, because nothing was converted,
        // because the time limit was reached. All three come from the catalogue, so the test fails
        // if one of them falls back to another language.
        QCOMPARE(toastText(), l.productImportFileParseFailed(l.templateExecutorNothingConvertedFirstError(
                                  l.jsTemplateStoppedTimeLimit(u"0.5"_qs))));
        QVERIFY2(!toastText().contains(u"Exception"_qs), qPrintable(toastText()));
    }

    // Three ways to end without a list: content that holds no product entries, a file without a
    // path, and a cancelled choice.
    void aFileThatCannotBeReadLeavesNoList()
    {
        QVERIFY(openPage());
        // Valid JSON, but the entries are numbers where objects are needed, so the failure comes
        // from the entries and not from the JSON syntax.
        m_picker.answerPath(productImportWorkbenchWriteFile(*m_dir, u"bad.json"_qs, Json::array({1, 2})));
        m_page->selectFile();
        QTRY_VERIFY(!m_page->isLoading());
        QVERIFY(!m_page->products());
        QVERIFY(toastText().startsWith(productImportWorkbenchTexts().productImportFileParseFailed(QString())));
        // A file the picker names without a path.
        AppToast::dismissCurrent(nullptr);
        // The name is given but the path is empty, so there is nothing to open and a message of
        // its own is expected.
        m_picker.answer = PickedProductFile{u"x.json"_qs, QString()};
        m_page->selectFile();
        QTRY_COMPARE(toastText(), productImportWorkbenchTexts().productImportFileParseFailed(
                                      productImportWorkbenchTexts().productImportReadFilePathFailed()));
        // Cancelled: nothing.
        AppToast::dismissCurrent(nullptr);
        m_picker.answer.reset();
        m_page->selectFile();
        QTRY_VERIFY(!m_page->isLoading());
        QVERIFY(!m_page->products());
    }

    // A file beyond the size is refused before it is read, one beyond the count before it is converted; each in
    // words that name the limit, with no list left. At the size limit a file loads.
    void aFileBeyondTheLimitsIsRefusedInWords_data()
    {
        // The expected sentences are built here, before the rows run, and so in the locale that is
        // set at this moment.
        const auto &l = productImportWorkbenchTexts();
        QTest::addColumn<qint64>("padding"); // blanks after the products, to make the file's size
        QTest::addColumn<int>("products");
        QTest::addColumn<QString>("refusal"); // empty: the file loads
        // Measured on the same JSON that the test writes, so that content plus padding comes to
        // the limit exactly. If the two differed by a byte, the edge would not be tested.
        const qint64 oneProduct = qint64(QByteArray::fromStdString(retailerFile(1).dump()).size());
        QTest::newRow("at the size limit") << kMaxProductFileBytes - oneProduct << 1 << QString();
        // One byte over the limit still reads as 20.0 at one decimal, so the message shows the
        // same figure for the size and for the limit.
        QTest::newRow("a byte beyond the size limit")
            << kMaxProductFileBytes - oneProduct + 1 << 1
            << l.productImportFileParseFailed(l.productImportFileTooLarge(u"20.0"_qs, 20));
        // No padding here: the file stays well inside the size limit, so that the count is what
        // stops it. The message names the count found first, then the limit.
        QTest::newRow("a product beyond the count limit")
            << qint64(0) << int(kMaxProductFileEntries) + 1
            << l.productImportFileParseFailed(
                   l.productImportTooManyProducts(int(kMaxProductFileEntries) + 1, int(kMaxProductFileEntries)));
    }

    void aFileBeyondTheLimitsIsRefusedInWords()
    {
        QFETCH(qint64, padding);
        QFETCH(int, products);
        QFETCH(QString, refusal);
        QVERIFY(openPage());
        // The products beyond the first are empty entries: the count is refused before any is converted.
        Json file = retailerFile(1);
        // Starts at 1 because retailerFile(1) has already put in the first product.
        for (int i = 1; i < products; ++i)
            file["products"].push_back(Json::object());
        const QString path = m_dir->filePath(u"large.json"_qs);
        {
            // The inner block closes the file, and so flushes it, before the page or QFileInfo
            // looks at it.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QVERIFY(out.write(QByteArray::fromStdString(file.dump())) > 0);
            // Blanks after the closing brace are valid JSON whitespace. They change the size and
            // leave the content alone.
            QVERIFY(out.write(QByteArray(padding, ' ')) == padding);
        }
        if (refusal.isEmpty()) {
            // Confirms that the file has exactly the allowed size; otherwise the load below would
            // prove nothing about the edge.
            QCOMPARE(QFileInfo(path).size(), kMaxProductFileBytes);
            QVERIFY(loadFile(path));
            QCOMPARE(m_page->products()->size(), 1);
            return;
        }
        m_picker.answerPath(path);
        // A refused file leaves no list, so the toast is the thing to wait for.
        m_page->selectFile();
        QTRY_COMPARE(toastText(), refusal);
        QVERIFY(!m_page->isLoading());
        QVERIFY(!m_page->products());
    }

    // The count holds at its edge for every road that decodes a product file.
    void theCountLimitHoldsAtItsEdge()
    {
        // The entries are bare here and wrapped in an object under "products" in the second
        // decode, so the count is enforced for both shapes of file.
        Json products = Json::array();
        for (qsizetype i = 0; i < kMaxProductFileEntries; ++i)
            products.push_back(Json::object());
        // Exactly the limit has to pass; only one more is too many.
        QCOMPARE(decodeProductImportJson(QString::fromStdString(products.dump())).products.size(),
                 kMaxProductFileEntries);
        products.push_back(Json::object());
        // The decoder reports through an ImportError whose message is already the sentence for the
        // user. QFAIL catches the case in which it returns normally, which would otherwise pass
        // unnoticed.
        try {
            decodeProductImportJson(QString::fromStdString(Json{{"products", products}}.dump()));
            QFAIL("a file beyond the count decoded");
        } catch (const ImportError &error) {
            QCOMPARE(error.message(), productImportWorkbenchTexts().productImportTooManyProducts(
                                          int(kMaxProductFileEntries) + 1, int(kMaxProductFileEntries)));
        }
    }

    // The template button in the app bar keeps a gap to the window's right edge, in either window width.
    void theTemplateButtonKeepsOffTheEdge_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1200") << 1200;
        QTest::newRow("1600") << 1600;
    }
    void theTemplateButtonKeepsOffTheEdge()
    {
        QFETCH(int, width);
        QVERIFY(openPage(width));
        auto *button = productImportWorkbenchChild<QToolButton>(m_page.get(), u"pcImportTemplateButton"_qs);
        QVERIFY(button && button->isVisible());
        // The button's right edge is mapped into the page's coordinates, as its own position is
        // relative to whichever bar contains it.
        const int right = button->mapTo(m_page.get(), QPoint(button->width(), 0)).x();
        // At least 12 pixels have to stay free. The gap measured is printed when the check fails.
        QVERIFY2(m_page->width() - right >= 12, qPrintable(QString::number(m_page->width() - right)));
    }

    // The editor opens as a page of the router, so both windows have to be up: the router view to
    // show it and the import page to receive the saved template.
    void aNewTemplateIsSavedAndSelected()
    {
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(openPage());
        m_page->showTemplateEditor();
        // Navigation finishes through the event loop, so the current page is waited for and
        // fetched again afterwards.
        QTRY_VERIFY(qobject_cast<TemplateEditorPage *>(m_view->currentPage()));
        auto *editor = qobject_cast<TemplateEditorPage *>(m_view->currentPage());
        // The editor fills in its starting code after it opens. Saving before that would be an
        // attempt to save an empty template.
        QTRY_VERIFY(!editor->code().isEmpty());
        productImportWorkbenchChild<QToolButton>(editor, u"templateEditorSaveButton"_qs)->click();
        QTRY_COMPARE(m_page->templates().size(), 1);
        // Copied out of the list, so the later checks do not depend on a reference into a
        // container the page may replace.
        const Template saved = m_page->templates().first();
        QCOMPARE(toastText(), productImportWorkbenchTexts().productImportTemplateSaved(saved.name));
        // The id of a stored template serves as the converter's id, so choosing a template and
        // choosing a converter are one and the same setting.
        QCOMPARE(m_page->selectedConverter(), saved.id);
        QCOMPARE(m_page->selectedTemplate()->id, saved.id);
    }

    // Goes through export and deletion of a template in use. The products it has already converted
    // must stay, and the page has to fall back to a converter that still exists.
    void deletingTheSelectedTemplateReturnsToTheBuiltInConverter()
    {
        const Template mine = storedTemplate(u"t1"_qs, u"Mine"_qs, kLoggingTemplate);
        // Saved before the page opens, so that the page finds the template when it reads the
        // store.
        QVERIFY(runTask(TemplateStorage(*m_store).saveTemplate(mine)).ok());
        QVERIFY(openPage());
        QTRY_COMPARE(m_page->templates().size(), 1);
        m_page->useTemplate(mine);
        QVERIFY(loadFile(productImportWorkbenchWriteFile(*m_dir, u"costco.json"_qs, retailerFile(2))));
        // This template logs, so the load opens its log dialog. It is closed before the next steps
        // put up dialogs of their own.
        if (QDialog *log = shownDialog(u"templateLogsDialog"_qs))
            log->reject();

        m_page->exportTemplate(mine);
        QTRY_COMPARE(toastText(), productImportWorkbenchTexts().productImportTemplateExported());
        // The export is the stored text itself, found under the key formed from "template_" and
        // the id.
        QCOMPARE(QGuiApplication::clipboard()->text(), *m_store->getString(u"template_t1"_qs));

        m_page->deleteTemplate(mine);
        QDialog *question = nullptr;
        // The assignment is inside the condition on purpose: QTRY_VERIFY evaluates it again and
        // again until the dialog is up, and the pointer is then ready for the next line.
        QTRY_VERIFY((question = shownDialog(u"pcDeleteTemplateDialog"_qs)));
        productImportWorkbenchChild<QPushButton>(question, u"pcDeleteTemplateDialogConfirmButton"_qs)->click();
        QTRY_COMPARE(toastText(), productImportWorkbenchTexts().productImportTemplateDeleted(u"Mine"_qs));
        // The id of the built-in converter, which needs no entry in the store and so is always
        // there to return to.
        QCOMPARE(m_page->selectedConverter(), u"costco"_qs);
        QVERIFY(!m_page->selectedTemplate());
        // The list loaded through the deleted template is left alone; the deletion matters for the
        // next file.
        QCOMPARE(m_page->products()->size(), 2);
        QTRY_VERIFY(m_page->templates().isEmpty());
    }

    // Source prices are keyed by list index, so each deletion has to move down the keys behind it.
    // If it did not, the preview and the USDT conversion would take a neighbour's price.
    void deletionKeepsTheSourcePricesWithTheirProducts()
    {
        QVERIFY(openPage());
        Json products = Json::array();
        // Prices of 100 to 500 in steps of 100, so that any price found later names the product it
        // came from.
        for (int i = 0; i < 5; ++i)
            products.push_back(retailerEntry(i + 1, 100 * (i + 1)));
        QVERIFY(loadFile(productImportWorkbenchWriteFile(*m_dir, u"five.json"_qs, Json{{"products", products}})));
        // Removes the product at 300. Those at 400 and 500 move from indexes 3 and 4 to 2 and 3,
        // and the keys are left without a gap.
        clickAction(2, PcProductTable::Action::remove);
        QCOMPARE(m_page->products()->size(), 4);
        QCOMPARE(m_page->originalPrices().keys(), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(m_page->originalPrices().value(2).price, 400.0);
        QCOMPARE(m_page->originalPrices().value(3).price, 500.0);
        // The same row now holds the product at 400, and the hint has to name that price. This
        // follows the moved key as far as the dialog.
        clickAction(2, PcProductTable::Action::preview);
        QDialog *preview = nullptr;
        QTRY_VERIFY((preview = m_page->findChild<ProductPreviewDialog *>()) && preview->isVisible());
        QCOMPARE(productImportWorkbenchChild<QLabel>(preview, u"pcExchangeRateHintText"_qs)->text(),
                 productImportWorkbenchTexts().productImportExchangeRateHint(u"400.00"_qs, u"TWD"_qs));
        productImportWorkbenchChild<QPushButton>(preview, u"pcPreviewCloseButton"_qs)->click();
        QTRY_VERIFY(!m_page->findChild<ProductPreviewDialog *>());

        // Row 0 is removed four times, since the rest moves up after each deletion.
        for (int i = 0; i < 4; ++i)
            clickAction(0, PcProductTable::Action::remove);
        // An empty list is not the same as no list. The table and the import button stay in place,
        // the latter disabled, and the page does not go back to its empty state.
        QVERIFY(m_page->products().has_value());
        QVERIFY(m_page->products()->isEmpty());
        QCOMPARE(headerText(), productImportWorkbenchTexts().productImportPreviewHeader(0, 0));
        QVERIFY(m_page->table()->isVisible());
        auto *import = productImportWorkbenchChild<QPushButton>(m_page.get(), u"pcToolbarImportButton"_qs);
        QVERIFY(import->isVisible() && !import->isEnabled());
        PcTemplateSelectorDrawer *drawer = m_page->openTemplateDrawer();
        QVERIFY(drawer);
        // With no products there is nothing to convert, so the drawer leaves out its USDT
        // settings.
        QVERIFY(!drawer->findChild<QWidget *>(u"templateDrawerUsdtSettings"_qs));
        drawer->closeDrawer();
    }

    // The price is the source price divided by the rate and raised by the margin: 3200 / 32 * 1.25
    // = 125, and 3200 / 40 * 1.25 = 100. A margin of -100 percent gives 0, and a margin that is no
    // number counts as none. A rate that is not a positive, finite number changes nothing, so
    // price and currency stay at 3200 TWD.
    void convertsToUsdtFromTheDrawer_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<bool>("converted");
        QTest::addColumn<double>("price");
        QTest::newRow("32 and 25") << u"32"_qs << u"25"_qs << true << 125.0;
        QTest::newRow("40 and 25") << u"40"_qs << u"25"_qs << true << 100.0;
        QTest::newRow("margin -100") << u"32"_qs << u"-100"_qs << true << 0.0;
        QTest::newRow("margin NaN") << u"32"_qs << u"NaN"_qs << true << 100.0;
        QTest::newRow("rate 0") << u"0"_qs << u"25"_qs << false << 3200.0;
        QTest::newRow("rate -3") << u"-3"_qs << u"25"_qs << false << 3200.0;
        QTest::newRow("rate abc") << u"abc"_qs << u"25"_qs << false << 3200.0;
        QTest::newRow("rate inf") << u"inf"_qs << u"25"_qs << false << 3200.0;
        QTest::newRow("rate Infinity") << u"Infinity"_qs << u"25"_qs << false << 3200.0;
    }
    void convertsToUsdtFromTheDrawer()
    {
        QFETCH(QString, rate);
        QFETCH(QString, margin);
        QFETCH(bool, converted);
        QFETCH(double, price);
        QVERIFY(openPage());
        // One entry at 3200 TWD, a figure that divides evenly by both valid rates, so that the
        // results can be compared exactly.
        Json products = Json::array({retailerEntry(1, 3200)});
        QVERIFY(loadFile(productImportWorkbenchWriteFile(*m_dir, u"one.json"_qs, Json{{"products", products}})));
        PcTemplateSelectorDrawer *drawer = m_page->openTemplateDrawer();
        auto *rateField = drawer->findChild<QWidget *>(u"templateDrawerExchangeRateField"_qs);
        auto *marginField = drawer->findChild<QWidget *>(u"templateDrawerProfitMarginField"_qs);
        QVERIFY(rateField && marginField);
        // The named widget wraps the real input, so the line edit is searched for inside it.
        QLineEdit *rateLine = rateField->findChild<QLineEdit *>();
        QLineEdit *marginLine = marginField->findChild<QLineEdit *>();
        // The field may hold a preset value; selecting it makes the typed text replace it.
        rateLine->selectAll();
        QTest::keyClicks(rateLine, rate);
        marginLine->selectAll();
        QTest::keyClicks(marginLine, margin);
        // Each edit reaches the page at once, before the button is pressed, so a later dialog of
        // the page works with the same rate.
        QCOMPARE(m_page->exchangeRateText(), rate);
        productImportWorkbenchChild<QPushButton>(drawer, u"templateDrawerConvertButton"_qs)->click();
        const ProductCreateParam &first = m_page->products()->first();
        QCOMPARE(first.price.toDouble(), price);
        // The currency is checked as well as the price: a refused rate must not relabel the
        // product as USDT.
        QCOMPARE(first.currency.wireText(), converted ? u"USDT"_qs : u"TWD"_qs);
        QCOMPARE(toastText(), converted ? productImportWorkbenchTexts().productImportConvertedToUsdt(1)
                                        : productImportWorkbenchTexts().productImportInvalidExchangeRate());
        drawer->closeDrawer();
    }

    // The desktop function and the narrow one take the same input and have to give the same
    // numbers. Once converted, a product with a source price is worked out anew from that price,
    // while one without is left as it is.
    void usdtConversionInBothForms()
    {
        // 3200 TWD with a source price, then 40: recomputed from the source price.
        for (bool narrow : {false, true}) {
            // Two products, of which just the first has an entry in the source prices below.
            QList<ProductCreateParam> list{productImportWorkbenchProduct(3200, u"TWD"_qs),
                                           productImportWorkbenchProduct(10, u"USD"_qs)};
            const OriginalPrices prices{{0, OriginalPriceInfo{3200, u"TWD"_qs}}};
            QWidget context;
            // The desktop form returns a text when it refuses, so an empty result means success. A
            // QVERIFY failing in the lambda marks the test as failed but leaves only the lambda.
            const auto convert = [&](const QString &rate, const QString &margin) {
                if (narrow)
                    MobileImportLogic::convertAllToUSDT(&context, rate, {}, prices, list, margin);
                else
                    QVERIFY(!convertProductsToUSDT(list, rate, prices, margin));
            };
            // The first product becomes 3200 / 32 * 1.25 = 125. The second has no source price, so
            // its own 10 is divided instead: 10 / 32 * 1.25 = 0.390625.
            convert(u"32"_qs, u"25"_qs);
            QCOMPARE(list.at(0).price.toDouble(), 125.0);
            QCOMPARE(list.at(1).price.toDouble(), 10 / 32.0 * 1.25);
            // With the new rate the first becomes 3200 / 40 * 1.25 = 100. Dividing the converted
            // 125 once more would give about 3.9.
            convert(u"40"_qs, u"25"_qs);
            QCOMPARE(list.at(0).price.toDouble(), 100.0);
            QCOMPARE(list.at(1).price.toDouble(), 10 / 32.0 * 1.25); // in USDT already: stays
            // An empty margin counts as zero, so 10 at a rate of 2 gives 5.
            QList<ProductCreateParam> usd{productImportWorkbenchProduct(10, u"USD"_qs)};
            if (narrow)
                MobileImportLogic::convertAllToUSDT(&context, u"2"_qs, {}, {}, usd, QString());
            else
                QVERIFY(!convertProductsToUSDT(usd, u"2"_qs, {}, QString()));
            QCOMPARE(usd.first().price.toDouble(), 5.0);
            QCOMPARE(usd.first().currency.wireText(), u"USDT"_qs);
            for (const QString &bad : {u"0"_qs, u"-3"_qs, u"abc"_qs, u"inf"_qs, u"NaN"_qs}) {
                QList<ProductCreateParam> kept{productImportWorkbenchProduct(3200, u"TWD"_qs)};
                if (narrow) {
                    // The narrow form returns nothing here, so its refusal can be seen only in the
                    // record left unchanged.
                    MobileImportLogic::convertAllToUSDT(&context, bad, {}, prices, kept, u"25"_qs);
                } else {
                    const std::optional<QString> refused = convertProductsToUSDT(kept, bad, prices, u"25"_qs);
                    QCOMPARE(refused.value_or(QString()),
                             productImportWorkbenchTexts().productImportInvalidExchangeRate());
                }
                QCOMPARE(kept.first().price.toDouble(), 3200.0);
                QCOMPARE(kept.first().currency.wireText(), u"TWD"_qs);
            }
        }
    }

    void formatsPricesAndCompanies_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << u"0.00 USDT"_qs;
        QTest::newRow("1234.5") << 1234.5 << u"1,234.50 USDT"_qs;
        QTest::newRow("1234567.891") << 1234567.891 << u"1,234,567.89 USDT"_qs;
    }
    void formatsPricesAndCompanies()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(formatImportPrice(amount), text);
        using C = porlu::api::OrderShippingCompanyEnum;
        // Four companies give two service types: the repeated store is taken once, and the two
        // carriers share home delivery. The order is that of first appearance.
        const auto types =
            convertShippingCompaniesToServiceTypes({C::SEVEN_ELEVEN, C::BLACK_CAT, C::SEVEN_ELEVEN, C::HCT});
        QStringList wire;
        for (const auto type : types)
            wire << type.wireText();
        QCOMPARE(wire, (QStringList{u"SEVEN_ELEVEN"_qs, u"HOME_DELIVERY"_qs}));
        for (bool narrow : {false, true}) {
            QList<ProductCreateParam> list{productImportWorkbenchProduct(1, u"THB"_qs),
                                           productImportWorkbenchProduct(2, u"TWD"_qs)};
            // THB is relabelled as USDT with its amount unchanged, 1 staying 1, while a TWD record
            // is not touched.
            applyPriceConversionToProducts(list);
            QCOMPARE(list.at(0).currency.wireText(), u"USDT"_qs);
            QCOMPARE(list.at(0).price.toDouble(), 1.0);
            QCOMPARE(list.at(1).currency.wireText(), u"TWD"_qs);
            if (narrow)
                MobileImportLogic::applyShippingSettingsToProducts(list, importShippingCompanies());
            else
                applyShippingSettingsToProducts(list, importShippingCompanies());
            // Of the whole set of import companies a single service type is left, home delivery,
            // with a fee of 100 and free shipping from 1000.
            QCOMPARE(list.at(1).pickupServiceTypes.size(), 1);
            QCOMPARE(list.at(1).pickupServiceTypes.first().wireText(), u"HOME_DELIVERY"_qs);
            QCOMPARE(list.at(1).pickupServiceTypeFees.value(u"HOME_DELIVERY"_qs).toDouble(), 100.0);
            QCOMPARE(list.at(1).freeShippingThreshold->toDouble(), 1000.0);
        }
    }

    // The narrow helper returns new prices and a new list and leaves its arguments alone, so the
    // same two inputs serve for the second call.
    void deleteProductAtMovesThePrices()
    {
        QList<ProductCreateParam> five;
        OriginalPrices prices;
        for (int i = 0; i < 5; ++i) {
            five.append(productImportWorkbenchProduct(i, u"TWD"_qs, u"p%1"_qs.arg(i)));
            prices.insert(i, OriginalPriceInfo{double(i * 10), u"TWD"_qs});
        }
        // Index 2 is cut out of five. Product p3 and its price of 30 move to index 2, p4 and its
        // 40 to index 3.
        const auto [moved, list] = MobileImportLogic::deleteProductAt(2, prices, five);
        QVERIFY(list);
        QCOMPARE(list->size(), 4);
        QCOMPARE(list->at(2).title, u"p3"_qs);
        QCOMPARE(moved.keys(), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(moved.value(2).price, 30.0);
        QCOMPARE(moved.value(3).price, 40.0);
        // Index 5 is one past the end: both parts come back as they went in.
        const auto [outside, same] = MobileImportLogic::deleteProductAt(5, prices, five);
        QCOMPARE(same->size(), 5);
        QCOMPARE(outside, prices);
        // Deleting the last product gives no list at all, unlike the desktop page, which goes on
        // with an empty one.
        const auto [none, gone] = MobileImportLogic::deleteProductAt(0, {{0, OriginalPriceInfo{1, u"TWD"_qs}}},
                                                                     {productImportWorkbenchProduct(1, u"TWD"_qs)});
        QVERIFY(!gone);
        QVERIFY(none.isEmpty());
    }

    // A product without a price must not stop the reading of those after it, and the prices have
    // to keep the indexes of their entries: 1 and 2 here, not 0 and 1.
    void readsSourcePricesWithoutAFirstBasePrice()
    {
        const QString file = uR"({"products":[{"name":"a"},{"name":"b","basePrice":{"value":7}},
            {"name":"c","basePrice":{"value":9,"currencyIso":"JPY"}}]})"_qs;
        const Json parsed = porlu::api::parseJson(file.toUtf8());
        const Json &entries = parsed.at("products");
        // Copied into a QList because the desktop function takes the entries that way, while the
        // narrow one parses the file's text itself.
        const QList<Json> items(entries.begin(), entries.end());
        QCOMPARE(items.size(), 3);
        OriginalPrices desktop;
        // The return value is the file's currency. The first entry names none, so the default USD
        // is used, and the JPY of the third applies to that entry alone.
        QCOMPARE(extractOriginalPrices(items, 3, desktop, u"USD"_qs), u"USD"_qs);
        QCOMPARE(desktop.keys(), (QList<int>{1, 2}));
        QCOMPARE(desktop.value(1), (OriginalPriceInfo{7, u"USD"_qs}));
        QCOMPARE(desktop.value(2), (OriginalPriceInfo{9, u"JPY"_qs}));
        QList<ProductCreateParam> three{productImportWorkbenchProduct(1, u"TWD"_qs),
                                        productImportWorkbenchProduct(1, u"TWD"_qs),
                                        productImportWorkbenchProduct(1, u"TWD"_qs)};
        bool told = false;
        // No default is passed to this form, and the entry without a currency comes out as TWD.
        // The callback stands for an error message and must not be called.
        const OriginalPrices narrow = parseCostcoOriginalPrices(file, three, [&told](const QString &) { told = true; });
        QVERIFY(!told);
        QCOMPARE(narrow.value(1), (OriginalPriceInfo{7, u"TWD"_qs}));
        QCOMPARE(narrow.value(2), (OriginalPriceInfo{9, u"JPY"_qs}));
        // A price of the wrong type ahead of a good one: both forms leave that entry alone without a price.
        const QString wrong =
            uR"({"products":[{"basePrice":{"value":"x"}},{"basePrice":{"value":1}},{"basePrice":{"value":2}}]})"_qs;
        const QList<Json> wrongItems{Json{{"basePrice", Json{{"value", "x"}}}}, Json{{"basePrice", Json{{"value", 1}}}},
                                     Json{{"basePrice", Json{{"value", 2}}}}};
        OriginalPrices read;
        SourcePriceFaults faults;
        // The fault list is an optional out parameter, left out in the call further up. An entry
        // is in the prices or in the faults, so 1 and 2 are read and 0 is reported.
        QCOMPARE(extractOriginalPrices(wrongItems, 3, read, u"TWD"_qs, &faults), u"TWD"_qs);
        QCOMPARE(read.keys(), (QList<int>{1, 2}));
        QCOMPARE(faults, (SourcePriceFaults{{0, SourcePriceFault::valueNotNumber}}));
        QCOMPARE(parseCostcoOriginalPrices(wrong, three, {}).keys(), (QList<int>{1, 2}));
    }

    // The fault travels as an int, which needs no metatype registration for the enum; the test
    // casts it back.
    void leavesOutAnEntryWithAnUnreadablePrice_data()
    {
        QTest::addColumn<QString>("basePrice");
        QTest::addColumn<int>("fault");
        // The currency the row's words name, for a currency the import cannot convert.
        QTest::addColumn<QString>("named");
        QTest::newRow("value as text") << uR"({"value":"12.5","currencyIso":"TWD"})"_qs
                                       << int(SourcePriceFault::valueNotNumber) << QString();
        QTest::newRow("basePrice as text") << uR"("12")"_qs << int(SourcePriceFault::basePriceNotObject) << QString();
        QTest::newRow("basePrice as array")
            << uR"([12.5,"TWD"])"_qs << int(SourcePriceFault::basePriceNotObject) << QString();
        QTest::newRow("basePrice as number") << u"12"_qs << int(SourcePriceFault::basePriceNotObject) << QString();
        QTest::newRow("currencyIso as number")
            << uR"({"value":12.5,"currencyIso":5})"_qs << int(SourcePriceFault::currencyNotText) << QString();
        // THB 120 is no 120 USDT: the entry is named with its currency, not relabelled at thirty times its price.
        QTest::newRow("priced in THB") << uR"({"value":120,"currencyIso":"THB"})"_qs
                                       << int(SourcePriceFault::currencyNotConvertible) << u"THB"_qs;
        // A null value and a missing one are the same fault, kept apart from a value of the wrong
        // type.
        QTest::newRow("value null") << uR"({"value":null,"currencyIso":"TWD"})"_qs
                                    << int(SourcePriceFault::priceMissing) << QString();
        QTest::newRow("value missing") << uR"({"currencyIso":"TWD"})"_qs << int(SourcePriceFault::priceMissing)
                                       << QString();
    }

    // Three entries, the middle one's price of the wrong type: the other two load and import with their
    // prices; the middle one alone fails, with the catalogue's reason, in both forms and on the workbench.
    void leavesOutAnEntryWithAnUnreadablePrice()
    {
        QFETCH(QString, basePrice);
        QFETCH(int, fault);
        QFETCH(QString, named);
        const SourcePriceProblem expectedFault(SourcePriceFault(fault), named);
        // The expected reason comes from the same catalogue function, so the test checks that this
        // sentence reaches the toast and the card, not how it is worded.
        const QString reason = sourcePriceFaultWords(expectedFault, productImportWorkbenchTexts());
        QVERIFY(!reason.isEmpty());
        // Where the fault concerns a certain currency, its code has to be in the sentence, or the
        // user could not tell what to change.
        QVERIFY(named.isEmpty() || reason.contains(named));
        Json file{{"products", Json::array({retailerEntry(1), retailerEntry(2), retailerEntry(3, 850, u"JPY"_qs)})}};
        file["products"][1]["basePrice"] = porlu::api::parseJson(basePrice.toUtf8());
        // Kept aside for the last part of the test, which loads this entry on its own.
        const Json bad = file["products"][1];

        const QList<Json> items(file["products"].begin(), file["products"].end());
        OriginalPrices desktop;
        SourcePriceFaults desktopFaults;
        // USD is passed as the default but TWD comes back, since the first entry names its
        // currency and that becomes the file's.
        QCOMPARE(extractOriginalPrices(items, 3, desktop, u"USD"_qs, &desktopFaults), u"TWD"_qs);
        // At this stage the keys are still those of the file, 0 and 2 with a gap at 1. Closing the
        // gap is the page's work once it has dropped the entry.
        const OriginalPrices expectedPrices{{0, OriginalPriceInfo{1299, u"TWD"_qs}},
                                            {2, OriginalPriceInfo{850, u"JPY"_qs}}};
        QCOMPARE(desktop, expectedPrices);
        QCOMPARE(desktopFaults, (SourcePriceFaults{{1, expectedFault}}));
        const QList<ProductCreateParam> three{productImportWorkbenchProduct(1, u"TWD"_qs),
                                              productImportWorkbenchProduct(1, u"TWD"_qs),
                                              productImportWorkbenchProduct(1, u"TWD"_qs)};
        SourcePriceFaults narrowFaults;
        QCOMPARE(parseCostcoOriginalPrices(QString::fromStdString(file.dump()), three, {}, &narrowFaults),
                 expectedPrices);
        QCOMPARE(narrowFaults, desktopFaults);

        QVERIFY(openPage());
        QVERIFY(loadFile(productImportWorkbenchWriteFile(*m_dir, u"mixed.json"_qs, file)));
        QCOMPARE(m_page->products()->size(), 2);
        QCOMPARE(cell(0, PcProductTableModel::titleColumn), u"kirkland snack mix 1"_qs);
        QCOMPARE(cell(1, PcProductTableModel::titleColumn), u"kirkland snack mix 3"_qs);
        QCOMPARE(cell(1, PcProductTableModel::priceColumn), u"850 JPY"_qs);
        QCOMPARE(headerText(), productImportWorkbenchTexts().productImportPreviewHeader(2, 2));
        // The prices follow their products past the entry left out.
        QCOMPARE(m_page->originalPrices(),
                 (OriginalPrices{{0, OriginalPriceInfo{1299, u"TWD"_qs}}, {1, OriginalPriceInfo{850, u"JPY"_qs}}}));
        // The entry left out keeps its title and its reason, so that it can be listed later among
        // the failures of the import.
        const QList<FailedProduct> leftOut{FailedProduct{u"kirkland snack mix 2"_qs, reason}};
        QCOMPARE(m_page->leftOutEntries(), leftOut);
        QCOMPARE(toastText(), productImportWorkbenchTexts().productImportEntriesLeftOut(1));

        m_server->enqueue("POST", kProductImportWorkbenchBatchPath, productImportWorkbenchCreatedProducts(2));
        productImportWorkbenchChild<QPushButton>(m_page.get(), u"pcToolbarImportButton"_qs)->click();
        QTRY_VERIFY(m_page->importResult().has_value());
        // The entry left out is not sent: one request with two records is all the server sees.
        QCOMPARE(sentBatches(), (QList<int>{2}));
        const Json sent = lastSentBatch();
        QCOMPARE(QString::fromStdString(sent[1]["title"].get<std::string>()), u"kirkland snack mix 3"_qs);
        const ProductImportResult &result = *m_page->importResult();
        // The result counts all three entries of the file. The one dropped at loading is added to
        // the failures, which makes an otherwise complete import a partial one.
        QCOMPARE(result.totalCount, 3);
        QCOMPARE(result.successCount, 2);
        QCOMPARE(result.failedCount, 1);
        QCOMPARE(result.failedProducts, leftOut);
        QCOMPARE(toastText(), productImportWorkbenchTexts().productImportPartialResult(2, 1));
        auto *card = productImportWorkbenchChild<ImportResultCard>(m_page.get(), u"importResultCard"_qs);
        QVERIFY(card && !card->isSuccess());
        QCOMPARE(productImportWorkbenchChild<QLabel>(card, u"importResultFailedTitle"_qs)->text(),
                 u"kirkland snack mix 2"_qs);
        QCOMPARE(productImportWorkbenchChild<QLabel>(card, u"importResultFailedError"_qs)->text(), reason);

        // A file of that entry alone has nothing to import: the load fails with the same reason.
        m_picker.answerPath(
            productImportWorkbenchWriteFile(*m_dir, u"bad.json"_qs, Json{{"products", Json::array({bad})}}));
        // The wait is for the toast, as this load ends without a list.
        m_page->selectFile();
        QTRY_COMPARE(toastText(),
                     productImportWorkbenchTexts().productImportFileParseFailed(
                         productImportWorkbenchTexts().templateExecutorNothingConvertedFirstError(reason)));
        QVERIFY(!m_page->isLoading());
        QVERIFY(!m_page->products());
        // The entries left out belong to the list of the last good load. A failed one clears both,
        // so that the next import cannot report an old entry.
        QVERIFY(m_page->leftOutEntries().isEmpty());
    }

    // An entry the template cannot convert has no product: the prices and faults after it stay with their own
    // entries, so the entry left out for its price is the right one.
    void pricesFollowTheirEntriesPastAFailedConversion()
    {
        QVERIFY(openPage());
        // The template throws for the entry named b and gives the others a fixed price of 1, so
        // the 10, 30 and 50 found later can only have come from the file.
        m_page->useTemplate(storedTemplate(u"t3"_qs, u"Skips b"_qs,
                                           u"// template-name: Skips b\n"
                                           "function convert(s) {\n"
                                           "  if (s.name === 'b') throw new Error('not this one');\n"
                                           "  return { title: s.name, price: 1, currency: 'TWD', stock: 1,\n"
                                           "           description: 'plain', category: 'FOOD' };\n"
                                           "}\n"_qs));
        // Entry b fails in the template and has a bad price too; d converts but has a bad price.
        // Prices matched by position among the converted products, instead of by entry, would drop
        // the wrong one.
        const Json file{{"products", Json::array({Json{{"name", "a"}, {"basePrice", Json{{"value", 10}}}},
                                                  Json{{"name", "b"}, {"basePrice", Json{{"value", "x"}}}},
                                                  Json{{"name", "c"}, {"basePrice", Json{{"value", 30}}}},
                                                  Json{{"name", "d"}, {"basePrice", Json{{"value", "y"}}}},
                                                  Json{{"name", "e"}, {"basePrice", Json{{"value", 50}}}}})}};
        QVERIFY(loadFile(productImportWorkbenchWriteFile(*m_dir, u"skips.json"_qs, file)));
        // Left are a, c and e: five entries less the failed conversion and the one with the
        // unreadable price.
        QCOMPARE(m_page->products()->size(), 3);
        QCOMPARE(m_page->products()->at(1).title, u"c"_qs);
        QCOMPARE(m_page->products()->at(2).title, u"e"_qs);
        QCOMPARE(m_page->originalPrices(), (OriginalPrices{{0, OriginalPriceInfo{10, u"TWD"_qs}},
                                                           {1, OriginalPriceInfo{30, u"TWD"_qs}},
                                                           {2, OriginalPriceInfo{50, u"TWD"_qs}}}));
        // Just d is listed. Entry b produced no product, so its bad price is not reported here.
        QCOMPARE(m_page->leftOutEntries(),
                 (QList<FailedProduct>{FailedProduct{u"d"_qs, sourcePriceFaultWords(SourcePriceFault::valueNotNumber,
                                                                                    productImportWorkbenchTexts())}}));
    }

    void pricesComeFromTheTemplatesPath_data()
    {
        QTest::addColumn<bool>("alsoProducts");
        QTest::newRow("only under the template's path") << false;
        QTest::newRow("beside a products array") << true;
    }

    // A template that names its own products path: the file loads from that path alone and each product's
    // source price is its own converted entry's, whatever a "products" array beside it holds.
    void pricesComeFromTheTemplatesPath()
    {
        QFETCH(bool, alsoProducts);
        QVERIFY(openPage());
        Template nested = storedTemplate(u"t4"_qs, u"Nested"_qs,
                                         u"// template-name: Nested\n"
                                         "function convert(s) {\n"
                                         "  return { title: s.name, price: s.basePrice.value, currency: 'TWD',\n"
                                         "           stock: 1, description: 'plain', category: 'FOOD' };\n"
                                         "}\n"_qs);
        // The dotted path leads the loader to the array inside "data".
        nested.parameters = Json{{"productsArrayPath", "data.items"}};
        m_page->useTemplate(nested);
        // The second entry is in TWD and the first in JPY, though the template writes TWD for
        // both. The JPY found below therefore comes from the entry and not from the converted
        // product.
        Json file{{"data", Json{{"items", Json::array({retailerEntry(1, 100, u"JPY"_qs), retailerEntry(2, 200)})}}}};
        // A decoy with the same number of entries, so that prices read from the wrong array would
        // fit in number and be noticed only by their values.
        if (alsoProducts)
            file["products"] = Json::array({retailerEntry(7, 7, u"USD"_qs), retailerEntry(8, 8, u"USD"_qs)});
        QVERIFY2(loadFile(productImportWorkbenchWriteFile(*m_dir, u"nested.json"_qs, file)), qPrintable(toastText()));
        QCOMPARE(m_page->products()->size(), 2);
        QCOMPARE(m_page->products()->at(0).title, u"kirkland snack mix 1"_qs);
        QCOMPARE(m_page->originalPrices(),
                 (OriginalPrices{{0, OriginalPriceInfo{100, u"JPY"_qs}}, {1, OriginalPriceInfo{200, u"TWD"_qs}}}));
        QVERIFY(m_page->leftOutEntries().isEmpty());
    }

    // A blank currency code names no currency: the entry takes the file's or the default one, and a blank
    // first entry does not make the blank the file's currency.
    void aBlankCurrencyCodeIsNoCode()
    {
        // An empty code and one of two blanks are both tried. The value beside them has to be read
        // all the same.
        const Json blank{{"basePrice", Json{{"value", 5}, {"currencyIso", ""}}}};
        const Json spaces{{"basePrice", Json{{"value", 6}, {"currencyIso", "  "}}}};
        QVERIFY(!readSourcePrice(blank).currencyIso);
        QVERIFY(!readSourcePrice(spaces).currencyIso);
        QCOMPARE(readSourcePrice(blank).value, std::optional<double>(5));
        const QList<Json> items{blank, Json{{"basePrice", Json{{"value", 7}}}}, spaces,
                                Json{{"basePrice", Json{{"value", 8}, {"currencyIso", "JPY"}}}}};
        OriginalPrices prices;
        // Neither the blank at the front nor the JPY of the last entry becomes the file's
        // currency; the default does. The first three entries take it, and the fourth keeps its
        // own.
        QCOMPARE(extractOriginalPrices(items, 4, prices, u"TWD"_qs), u"TWD"_qs);
        QCOMPARE(prices, (OriginalPrices{{0, OriginalPriceInfo{5, u"TWD"_qs}},
                                         {1, OriginalPriceInfo{7, u"TWD"_qs}},
                                         {2, OriginalPriceInfo{6, u"TWD"_qs}},
                                         {3, OriginalPriceInfo{8, u"JPY"_qs}}}));
        const QList<ProductCreateParam> two{productImportWorkbenchProduct(1, u"TWD"_qs),
                                            productImportWorkbenchProduct(1, u"TWD"_qs)};
        bool told = false;
        // The narrow form on the same case, without a default passed in: both entries come out as
        // TWD and no error is told.
        const OriginalPrices narrow = parseCostcoOriginalPrices(
            uR"({"products":[{"basePrice":{"value":5,"currencyIso":""}},{"basePrice":{"value":7}}]})"_qs, two,
            [&told](const QString &) { told = true; });
        QVERIFY(!told);
        QCOMPARE(narrow, (OriginalPrices{{0, OriginalPriceInfo{5, u"TWD"_qs}}, {1, OriginalPriceInfo{7, u"TWD"_qs}}}));
    }

    void parsesTemplateConfigLines()
    {
        // All matching lines are merged in order, so the second "a" replaces the first and the
        // result is a = 2, b = true. An indented line counts; an array and text that is not JSON
        // are skipped without an error.
        const Json config = parseTemplateConfig(u"// config: {\"a\": 1}\n  // config: {\"a\": 2, \"b\": true}\n"
                                                "// config: [1, 2]\n// config: not json\nfunction convert() {}\n"_qs);
        QCOMPARE(QString::fromStdString(config.dump()), u"{\"a\":2,\"b\":true}"_qs);
        QCOMPARE(QString::fromStdString(parseTemplateConfig(u"// nothing"_qs).dump()), u"{}"_qs);
    }

    // A price in another currency is divided by the rate, 3200 / 32 = 100, and no margin is added.
    // A rate that is no positive number is replaced by 31 here, unlike in the conversion, which
    // refuses it. The hint needs both a source price and a record that is not in USDT yet.
    void previewsAProduct_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("original");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("hint");
        QTest::newRow("source price at 32") << u"TWD"_qs << true << u"32"_qs << 100.0 << true;
        QTest::newRow("no source price") << u"TWD"_qs << false << u"32"_qs << 100.0 << false;
        QTest::newRow("in USDT") << u"USDT"_qs << true << u"32"_qs << 3200.0 << false;
        QTest::newRow("rate 0 counts as 31") << u"TWD"_qs << true << u"0"_qs << 3200 / 31.0 << true;
        QTest::newRow("rate -5 counts as 31") << u"TWD"_qs << true << u"-5"_qs << 3200 / 31.0 << true;
        QTest::newRow("rate NaN counts as 31") << u"TWD"_qs << true << u"NaN"_qs << 3200 / 31.0 << true;
        QTest::newRow("rate abc counts as 31") << u"TWD"_qs << true << u"abc"_qs << 3200 / 31.0 << true;
    }
    void previewsAProduct()
    {
        QFETCH(QString, currency);
        QFETCH(bool, original);
        QFETCH(QString, rate);
        QFETCH(double, price);
        QFETCH(bool, hint);
        QWidget context;
        const ProductCreateParam record = productImportWorkbenchProduct(3200, currency);
        // Stored under 4 instead of 0, so that a function which ignored the index it is given
        // would find nothing.
        const OriginalPrices prices =
            original ? OriginalPrices{{4, OriginalPriceInfo{3200, u"TWD"_qs}}} : OriginalPrices();
        const porlu::api::Product shown = convertToProductForPreview(rate, 4, prices, record);
        QCOMPARE(shown.price.toDouble(), price);
        QCOMPARE(shown.currency->wireText(), u"USDT"_qs);
        // The builder returns null when no hint applies. The smart pointers are declared after the
        // context widget, so the hints are deleted first even if they are its children.
        std::unique_ptr<QWidget> box(buildExchangeRateHint(&context, 4, prices, record));
        QCOMPARE(box != nullptr, hint);
        // The overload for the narrow window, which takes the currency as text. It has to decide
        // the same way.
        std::unique_ptr<QWidget> narrowBox(buildExchangeRateHint(&context, currency, 4, prices));
        QCOMPARE(narrowBox != nullptr, hint);
        if (hint)
            QCOMPARE(box->findChild<QLabel *>(u"pcExchangeRateHintText"_qs)->text(),
                     productImportWorkbenchTexts().productImportExchangeRateHint(u"3200.00"_qs, u"TWD"_qs));
    }

    // The rows fit a limit at the greater of the threshold and 10, with the limit itself counted
    // as low: 8 is low in spite of a threshold of 5, 12 is not, and 10 without a threshold is.
    void previewFeeAndStock_data()
    {
        QTest::addColumn<int>("stock");
        QTest::addColumn<int>("threshold"); // -1: none
        QTest::addColumn<bool>("stockLow");
        QTest::addColumn<int>("fee"); // -1: an empty fee map
        QTest::addColumn<double>("shownFee");
        QTest::newRow("threshold 20 stock 15") << 15 << 20 << true << 60 << 60.0;
        QTest::newRow("threshold 5 stock 8") << 8 << 5 << true << 60 << 60.0;
        QTest::newRow("threshold 5 stock 12") << 12 << 5 << false << -1 << 100.0;
        QTest::newRow("no threshold stock 10") << 10 << -1 << true << -1 << 100.0;
    }
    void previewFeeAndStock()
    {
        QFETCH(int, stock);
        QFETCH(int, threshold);
        QFETCH(bool, stockLow);
        QFETCH(int, fee);
        QFETCH(double, shownFee);
        ProductCreateParam record = productImportWorkbenchProduct(10, u"USDT"_qs);
        record.stock = stock;
        // A row with -1 leaves the threshold unset, which is a different input from a threshold of
        // 0.
        if (threshold >= 0)
            record.stockAlertThreshold = threshold;
        record.pickupServiceTypes = {porlu::api::ProductCreateParamPickupServiceTypesEnum::HOME_DELIVERY};
        // The fees are keyed by the service type's wire text. With no entry in the map the preview
        // shows 100.
        if (fee >= 0)
            record.pickupServiceTypeFees.insert(u"HOME_DELIVERY"_qs, porlu::api::Number(fee));
        const porlu::api::Product shown = convertToProductForPreview(u"31"_qs, 0, {}, record);
        QCOMPARE(*shown.stockLow, stockLow);
        QCOMPARE(shown.shippingFee->toDouble(), shownFee);
        // The record names neither a category nor a product type, so these are the values the
        // preview falls back to.
        QCOMPARE(shown.category.wireText(), u"OTHER"_qs);
        QCOMPARE(shown.productType.wireText(), u"PHYSICAL"_qs);
    }

    // The edit dialog's price takes an amount as the product form's price does: a letter, a second point or a
    // third decimal is refused as it is typed and says why under the field; the next key the field takes clears it.
    void editDialogPriceTakesOnlyAnAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("refusal"); // empty: none shown
        const auto &l = productImportWorkbenchTexts();
        QTest::newRow("a letter") << u"x"_qs << QString() << l.moneyInputLetterRefused();
        QTest::newRow("a second point") << u"1.2."_qs << u"1.2"_qs << l.moneyInputSecondPointRefused();
        QTest::newRow("a third decimal") << u"1.234"_qs << u"1.23"_qs << l.sellerProductFormDecimalsInvalid(2);
        QTest::newRow("a sign") << u"-"_qs << QString() << l.moneyInputMinusRefused();
        QTest::newRow("an amount") << u"12.50"_qs << u"12.50"_qs << QString();
    }
    void editDialogPriceTakesOnlyAnAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, refusal);
        QWidget context;
        context.resize(800, 800);
        // Rate, margin, an empty third argument, the product's index, the save callback, the
        // source prices, the record and the parent. The callback does nothing here, as the test
        // never saves.
        ProductEditDialog dialog(
            u"31"_qs, u"0"_qs, {}, 0, [](int, const ProductCreateParam &, std::optional<OriginalPriceInfo>) {}, {},
            productImportWorkbenchProduct(3200, u"TWD"_qs, u"nuts"_qs), &context);
        auto *price = productImportWorkbenchChild<QLineEdit>(&dialog, u"productEditPriceField"_qs);
        auto *shown = productImportWorkbenchChild<QLabel>(&dialog, u"productEditPriceRefusal"_qs);
        QVERIFY(price && shown);
        // The dialog is not on screen, so isVisible() would be false for each of its children.
        // isVisibleTo() asks whether the label would be shown together with the dialog.
        QVERIFY(!shown->isVisibleTo(&dialog));
        // The field starts with the record's price, so it is emptied first to let the typed keys
        // stand alone.
        price->selectAll();
        QTest::keyClick(price, Qt::Key_Backspace);
        // Sent key by key, because the refusal happens while typing; setText() would put the whole
        // text in at once.
        QTest::keyClicks(price, typed);
        QCOMPARE(price->text(), kept);
        QCOMPARE(shown->isVisibleTo(&dialog), !refusal.isEmpty());
        if (!refusal.isEmpty())
            QCOMPARE(shown->text(), refusal);
    }

    // The check column names the saved member to look at, and each expected value is compared as
    // text, "none" standing for an unset optional. Text that is no number keeps the old price or
    // stock, while an emptied minimum stock or a blank brand is cleared.
    void editDialogSavesByItsRules_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        QTest::newRow("price abc keeps the price")
            << u"productEditPriceField"_qs << u"abc"_qs << u"price"_qs << u"3200"_qs;
        QTest::newRow("price NaN keeps the price")
            << u"productEditPriceField"_qs << u"NaN"_qs << u"price"_qs << u"3200"_qs;
        QTest::newRow("price 125") << u"productEditPriceField"_qs << u"125"_qs << u"price"_qs << u"125"_qs;
        QTest::newRow("min stock emptied")
            << u"productEditMinStockField"_qs << QString() << u"minStock"_qs << u"none"_qs;
        // Split at the commas, trimmed, the blank part dropped and the second A ignored. The
        // record's former entry OLD is replaced, not added to.
        QTest::newRow("skus") << u"productEditSkuField"_qs << u"A, B, , A ,C"_qs << u"skus"_qs << u"A|B|C"_qs;
        QTest::newRow("stock x keeps the stock") << u"productEditStockField"_qs << u"x"_qs << u"stock"_qs << u"5"_qs;
        QTest::newRow("empty title") << u"productEditTitleField"_qs << u"  "_qs << u"title"_qs << QString();
        QTest::newRow("brand blank is none") << u"productEditBrandField"_qs << u"  "_qs << u"brand"_qs << u"none"_qs;
    }
    void editDialogSavesByItsRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        QWidget context;
        context.resize(800, 800);
        ProductCreateParam record = productImportWorkbenchProduct(3200, u"TWD"_qs, u"nuts"_qs);
        record.brand = u"Kirkland"_qs;
        record.skus.insert(u"OLD"_qs);
        record.pickupServiceTypes = {porlu::api::ProductCreateParamPickupServiceTypesEnum::HOME_DELIVERY};
        record.supportsScheduledShipping = true;
        // An optional, so that a save which never happened is told apart from one that saved
        // default values.
        std::optional<ProductCreateParam> saved;
        ProductEditDialog dialog(
            u"31"_qs, u"0"_qs, {}, 0,
            [&saved](int, const ProductCreateParam &value, std::optional<OriginalPriceInfo>) { saved = value; }, {},
            record, &context);
        // The record has no minimum stock. The field offers 10 nevertheless, which is why the row
        // that empties it expects none to be saved.
        QCOMPARE(productImportWorkbenchChild<QLineEdit>(&dialog, u"productEditMinStockField"_qs)->text(), u"10"_qs);
        QCOMPARE(productImportWorkbenchChild<QLineEdit>(&dialog, u"productEditPriceField"_qs)->text(), u"3200.00"_qs);
        // Put in with setText(), which does not go through the keys, so the text that typing would
        // refuse reaches the save step and its own rules are tested.
        productImportWorkbenchChild<QLineEdit>(&dialog, field)->setText(typed);
        productImportWorkbenchChild<QPushButton>(&dialog, u"productEditSaveButton"_qs)->click();
        QVERIFY(saved);
        // The pickup types are not edited in the dialog and have to survive it, while the flag for
        // scheduled shipping is switched off by a save.
        QCOMPARE(saved->pickupServiceTypes, record.pickupServiceTypes);
        QVERIFY(!saved->supportsScheduledShipping);
        QString actual;
        if (check == u"price")
            actual = QString::number(saved->price.toDouble());
        else if (check == u"minStock")
            actual = saved->minStock ? QString::number(*saved->minStock) : u"none"_qs;
        else if (check == u"skus")
            actual = saved->skus.items().join(u'|');
        else if (check == u"stock")
            actual = QString::number(saved->stock);
        else if (check == u"title")
            actual = saved->title;
        else if (check == u"brand")
            actual = saved->brand.value_or(u"none"_qs);
        QCOMPARE(actual, expected);
    }

    // Reverses the conversion: 125 / 1.25 * 32 = 3200. Without a usable rate, or without a source
    // price to replace, the callback gets no entry and the page has nothing to overwrite.
    void editDialogComputesTheSourcePriceBack_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("hasOriginal");
        QTest::addColumn<double>("expected"); // -1: no new entry
        QTest::newRow("32 and 25") << u"32"_qs << true << 3200.0;
        QTest::newRow("rate 0") << u"0"_qs << true << -1.0;
        QTest::newRow("rate empty") << QString() << true << -1.0;
        QTest::newRow("no source price") << u"32"_qs << false << -1.0;
    }
    void editDialogComputesTheSourcePriceBack()
    {
        QFETCH(QString, rate);
        QFETCH(bool, hasOriginal);
        QFETCH(double, expected);
        QWidget context;
        // The stored 1000 differs on purpose from the 3200 expected, so a price passed on
        // unchanged would be noticed. The currency TWD is taken over from this entry.
        const OriginalPrices prices =
            hasOriginal ? OriginalPrices{{0, OriginalPriceInfo{1000, u"TWD"_qs}}} : OriginalPrices();
        std::optional<OriginalPriceInfo> entry;
        ProductEditDialog dialog(
            rate, u"25"_qs, {}, 0,
            [&entry](int, const ProductCreateParam &, std::optional<OriginalPriceInfo> price) { entry = price; },
            prices, productImportWorkbenchProduct(50, u"USDT"_qs), &context);
        productImportWorkbenchChild<QLineEdit>(&dialog, u"productEditPriceField"_qs)->setText(u"125"_qs);
        // The same address twice and a blank entry: saved once.
        productImportWorkbenchChild<QToolButton>(&dialog, u"productEditAddImageButton"_qs)->click();
        productImportWorkbenchChild<QToolButton>(&dialog, u"productEditAddImageButton"_qs)->click();
        productImportWorkbenchChild<QToolButton>(&dialog, u"productEditAddImageButton"_qs)->click();
        // Three clicks make the fields 0 to 2. The last one is waited for, since the fields may be
        // built a little after the click.
        QTRY_VERIFY(productImportWorkbenchChild<QLineEdit>(&dialog, u"productEditImageField_2"_qs));
        productImportWorkbenchChild<QLineEdit>(&dialog, u"productEditImageField_0"_qs)
            ->setText(u"https://x.example/a.png"_qs);
        productImportWorkbenchChild<QLineEdit>(&dialog, u"productEditImageField_1"_qs)
            ->setText(u"https://x.example/a.png"_qs);
        productImportWorkbenchChild<QLineEdit>(&dialog, u"productEditImageField_2"_qs)->setText(u"   "_qs);
        // The form keeps all three lines as typed; trimming, dropping the blank one and removing
        // the duplicate are done by savedRecord().
        QCOMPARE(dialog.fields().images.size(), 3);
        const ProductCreateParam saved =
            ProductEditDialog::savedRecord(dialog.fields(), productImportWorkbenchProduct(50, u"USDT"_qs));
        QCOMPARE(saved.imageUrls.items(), (QStringList{u"https://x.example/a.png"_qs}));
        // Saves directly instead of through the button, and the callback fills the entry checked
        // below.
        dialog.save();
        QCOMPARE(entry.has_value(), expected >= 0);
        if (entry)
            QCOMPARE(*entry, (OriginalPriceInfo{expected, u"TWD"_qs}));
    }

    void editFromThePageReplacesTheProduct()
    {
        QVERIFY(openPage());
        QVERIFY(loadFile(productImportWorkbenchWriteFile(*m_dir, u"costco.json"_qs, retailerFile(3))));
        // Set before the dialog opens, because the dialog is given the rate and the margin when it
        // is created.
        m_page->setExchangeRateText(u"32"_qs);
        m_page->setProfitMarginText(u"25"_qs);
        clickAction(1, PcProductTable::Action::edit);
        ProductEditDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_page->findChild<ProductEditDialog *>()) && dialog->isVisible());
        // The title counts from 1, so row 1 is product 2.
        QCOMPARE(dialog->windowTitle(), productImportWorkbenchTexts().productImportEditProductTitle(2));
        productImportWorkbenchSaveRender(dialog, u"workbench_edit_dialog"_qs);
        productImportWorkbenchChild<QLineEdit>(dialog, u"productEditTitleField"_qs)->setText(u"Edited"_qs);
        productImportWorkbenchChild<QLineEdit>(dialog, u"productEditPriceField"_qs)->setText(u"50"_qs);
        productImportWorkbenchChild<QPushButton>(dialog, u"productEditSaveButton"_qs)->click();
        QCOMPARE(m_page->products()->at(1).title, u"Edited"_qs);
        // The price typed is taken as a selling price and worked back to 50 / 1.25 * 32 = 1280.
        QCOMPARE(m_page->originalPrices().value(1).price, 50 / 1.25 * 32);
        QCOMPARE(cell(1, PcProductTableModel::titleColumn), u"Edited"_qs);
        QCOMPARE(toastText(), productImportWorkbenchTexts().productImportProductUpdated());
    }

    // Equal products are rows of their own: numbered 1, 2, 3 in order, and an action on one reaches that one.
    void equalProductsAreNumberedInOrder()
    {
        QVERIFY(openPage());
        // Three entries alike in each member, so any code that looks a product up by its value
        // would find the first one for all three rows.
        Json products = Json::array({retailerEntry(2), retailerEntry(2), retailerEntry(2)});
        QVERIFY(loadFile(productImportWorkbenchWriteFile(*m_dir, u"triplets.json"_qs, Json{{"products", products}})));
        QCOMPARE(cell(0, PcProductTableModel::serialColumn), u"1"_qs);
        QCOMPARE(cell(1, PcProductTableModel::serialColumn), u"2"_qs);
        QCOMPARE(cell(2, PcProductTableModel::serialColumn), u"3"_qs);
        clickAction(2, PcProductTable::Action::edit);
        ProductEditDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_page->findChild<ProductEditDialog *>()) && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), productImportWorkbenchTexts().productImportEditProductTitle(3));
        productImportWorkbenchChild<QLineEdit>(dialog, u"productEditTitleField"_qs)->setText(u"Third"_qs);
        productImportWorkbenchChild<QPushButton>(dialog, u"productEditSaveButton"_qs)->click();
        QCOMPARE(m_page->products()->at(2).title, u"Third"_qs);
        // The two untouched products still equal each other, so the edit went to the third alone.
        QCOMPARE(m_page->products()->at(0).title, m_page->products()->at(1).title);
        QVERIFY(m_page->products()->at(0).title != u"Third"_qs);
        // Removes the second of the twins. The edited product moves up to index 1 and is numbered
        // 2, which shows that serials follow the position and are not stored.
        clickAction(1, PcProductTable::Action::remove);
        QCOMPARE(m_page->products()->size(), 2);
        QCOMPARE(m_page->products()->at(1).title, u"Third"_qs);
        QCOMPARE(cell(1, PcProductTableModel::serialColumn), u"2"_qs);
    }

    // The limit is 1100: at that width the workbench shows, one pixel below it the notice does.
    void narrowWindowsShowTheDesktopOnlyNotice_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("notice");
        QTest::newRow("1099") << 1099 << true;
        QTest::newRow("1100") << 1100 << false;
    }
    void narrowWindowsShowTheDesktopOnlyNotice()
    {
        QFETCH(int, width);
        QFETCH(bool, notice);
        // Opened wide and loaded first, so the resize below shows that the notice covers a list
        // already loaded and does not discard it.
        QVERIFY(openPage(1200));
        QVERIFY(loadFile(productImportWorkbenchWriteFile(*m_dir, u"costco.json"_qs, retailerFile(2))));
        m_page->resize(width, 800);
        QTRY_COMPARE(m_page->showsDesktopOnlyNotice(), notice);
        QCOMPARE(productImportWorkbenchChild<QWidget>(m_page.get(), u"pcDesktopOnlyPanel"_qs)->isVisible(), notice);
        m_page->resize(1300, 800);
        QTRY_VERIFY(!m_page->showsDesktopOnlyNotice());
        QCOMPARE(m_page->products()->size(), 2);
    }

    // Saves pictures for a person to look at. What it checks is that each view opens, leads on to
    // the next and gives an image; the look is not compared with anything.
    void rendersTheViews()
    {
        QVERIFY(openPage());
        productImportWorkbenchSaveRender(m_page.get(), u"workbench_empty_state"_qs);
        QVERIFY(loadFile(productImportWorkbenchWriteFile(*m_dir, u"costco.json"_qs, retailerFile(6))));
        productImportWorkbenchSaveRender(m_page.get(), u"workbench_table"_qs);
        clickAction(0, PcProductTable::Action::preview);
        QDialog *preview = nullptr;
        QTRY_VERIFY((preview = m_page->findChild<ProductPreviewDialog *>()) && preview->isVisible());
        productImportWorkbenchSaveRender(preview, u"workbench_preview"_qs);
        // The edit button leads from the preview to the edit dialog, which is then closed without
        // saving.
        productImportWorkbenchChild<QPushButton>(preview, u"pcPreviewEditButton"_qs)->click();
        QTRY_VERIFY(m_page->findChild<ProductEditDialog *>());
        m_page->findChild<ProductEditDialog *>()->reject();
        // The call returns with the dialog open, so it can be grabbed before it is closed.
        QDialog *guide = showImportHelpDialog(m_page.get());
        productImportWorkbenchSaveRender(guide, u"workbench_import_guide"_qs);
        guide->reject();
    }
};

// Makes a main() with a QApplication, which the widgets need. The generated moc file is included
// after it because the Q_OBJECT class is declared in a .cpp file and not in a header.
QTEST_MAIN(ProductImportWorkbenchTest)
#include "tst_product_import_workbench.moc"
