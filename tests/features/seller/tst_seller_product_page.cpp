// The seller's product page against the fake server: a new product saved, its toast and the page closing with
// true 300 ms later; an edit loaded and saved through the update with the switched status; the bar's busy
// notices and a failed save freeing it; an id that is no number, an empty answer and a failed load (with its
// Retry) leaving save disabled; the fields an update does not carry shown read-only; a chosen category's
// defaults in the form's own fields, in the saved body with the seller's images and SKUs, and kept by the next
// keystroke; a creator subscription given another category; quick fill; the bar's labels in every language;
// the route building the page; a late answer after the page closed.
#include "api_barrier.h"
#include "product_form_test_support.h"
#include "seller_tools_test_support.h"

#include "features/seller/domain/seller_category_defaults.h"
#include "features/seller/presentation/product/seller_product_page.h"
#include "features/seller/presentation/product_form/basic_info_section.h"
#include "features/seller/presentation/product_form/image_section.h"
#include "features/seller/presentation/product_form/product_form_controllers.h"
#include "features/seller/presentation/product_form/product_form_parts.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/file_upload_service.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/api/products_api.h"
#include "porlu/api/json_parse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::catalog;
using porlu::test::ProductWire;
using porlu::test::RecordedRequest;
using porlu::test::sellerReply;

namespace {

// The push completes when the pushed page is popped, so the flag tells a test that the page has
// closed. The result is written before the flag; a test that sees the flag set may read the result
// at once. Both are shared pointers taken by value, so a push still open when its test ends keeps
// its own targets alive.
QCoro::Task<> sellerProductPagePushAndRecord(AppRouter *router, PageRouteInfo route, std::shared_ptr<QVariant> result,
                                             std::shared_ptr<bool> done)
{
    *result = co_await router->push(std::move(route));
    *done = true;
}

// The url is spliced into the JSON as it stands, without escaping, so it must hold no quote or
// backslash.
porlu::test::CannedReply sellerProductPageStoredPicture(const QByteArray &url)
{
    porlu::test::CannedReply reply;
    reply.body = R"({"success":true,"message":"ok","code":"200","data":{"originalFileName":"a.png","objectName":"9",)"
                 R"("fileSize":99,"fileUrl":")"
                 + url + R"(","contentType":"image/png","businessType":"product","isPublic":true}})";
    return reply;
}

// A product of the seller that an update accepts as it loads: home delivery with its fee, a deadline.
QByteArray editableProduct(const char *status = "ON_SALE")
{
    // The values given to with() are the ones later tests read back: one picture that already has
    // a URL and one SKU. The status is a parameter so that the switch test can start from either
    // side.
    return ProductWire(5001)
        .with({{"status", status},
               {"pickupServiceTypes", Json::array({"HOME_DELIVERY"})},
               {"pickupServiceTypeFees", Json{{"HOME_DELIVERY", 120}}},
               {"dailyShippingDeadline", "18:00"},
               {"imageUrls", Json::array({"https://cdn.example/kettle.png"})},
               {"skus", Json::array({"KETTLE-1"})}})
        .wire();
}

// Whatever is not an array, a null included, gives an empty list. An array element that is not a
// string makes get throw, which fails the test instead of being skipped.
QStringList productPageTextsOf(const Json &list)
{
    QStringList out;
    if (list.is_array()) {
        for (const Json &item : list)
            out << QString::fromStdString(item.get<std::string>());
    }
    return out;
}

// Text comes back without its quotes, while other values come back as their JSON text: the number
// 30 as "30", null as "null". A wrong type therefore shows up as a readable difference in QCOMPARE
// and not as an exception.
QString textOf(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

} // namespace

// Each test gets a freshly started harness and a new form rig, while the clock and the router live
// as long as the test object. The usual order is to register the server's replies, call open(),
// act on the widgets and then compare the toast, the page's state and the recorded requests. For
// an edit the reply must be registered before open(), because the page asks for its product as
// soon as it is opened.
class SellerProductPageTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;
    // It moves when a test calls advance(), so the close delay can be checked to the millisecond
    // without real waiting. It is not set back between tests; rely on differences, not on absolute
    // times.
    ManualKitClock m_clock;
    // The router the page closes itself through. It is not the harness's own router, which is used
    // where the page is built from its route.
    AppRouter m_router{nullptr, nullptr};
    std::unique_ptr<porlu::test::ProductFormRig> m_rig;
    // Declared after the clock, the router and the rig, so it is also destroyed before them: the
    // page inside is given pointers to the clock and to the rig's image picker.
    std::unique_ptr<QWidget> m_window;
    // Not owned here: the window deletes the page as its child. Whoever resets the window must
    // clear this pointer or call open() again before using a helper that reads it.
    SellerProductPage *m_page = nullptr;
    // open() makes new result and flag objects every time, so a push left over from an earlier
    // open() writes to its own pair and cannot mark the present page as closed.
    std::shared_ptr<QVariant> m_result;
    std::shared_ptr<bool> m_popped;

    // Needs the harness started and the rig built, which init() does before every test. The API
    // client and the upload service come from the harness, so their requests end at the fake
    // server, while the picker and the geocoders come from the rig.
    SellerProductPageServices services()
    {
        return SellerProductPageServices{
            .products = m_h.locator().get<porlu::api::ProductsApi>(),
            .uploads = m_h.locator().get<FileUploadService>(),
            .router = m_router,
            .form =
                ProductFormServices{
                    .preferences = m_rig->store,
                    .positions = m_rig->positions,
                    .forwardGeocoder = m_rig->forward,
                    .reverseGeocoder = m_rig->reverse,
                    .imagePicker = &m_rig->picker,
                    .tileUrlTemplate = QString(),
                    .tileCacheDirectory = m_rig->dir.path(),
                },
            .clock = &m_clock,
        };
    }

    // The page as the route opens it: pushed over a home page, its result recorded.
    SellerProductPage *open(std::optional<QString> productId = std::nullopt)
    {
        // The home page must be in place before the push, so that the product page has something
        // to return to: two entries while it is open, one after it closes.
        if (!porlu::test::runTask(m_router.replacePath(u"/home"_qs)).ok())
            return nullptr;
        m_result = std::make_shared<QVariant>();
        m_popped = std::make_shared<bool>(false);
        // Started detached because the push does not finish until the page is popped; waiting for
        // it here would hang the test.
        startDetached(sellerProductPagePushAndRecord(&m_router, SellerProductRoute(productId), m_result, m_popped),
                      u"test push"_qs);
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 1000);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The page in the window is built by hand with the test's services, and the push above
        // puts an entry on the same router. Saving in the visible page pops that entry, which is
        // how its result reaches m_result.
        m_page = new SellerProductPage(services(), productId, m_window.get());
        layout->addWidget(m_page);
        m_window->show();
        // The tests check isVisible(), set the focus and send mouse clicks, which need a window
        // that is really on screen. A null return makes the caller's QVERIFY stop the test.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return m_page;
    }

    bool loaded() const
    {
        // Meant for edits: a load that failed or was answered empty leaves product() null, so this
        // waits until its time runs out and returns false. Such tests wait for isLoading() to end
        // instead.
        return porlu::test::waitFor([this] { return m_page && !m_page->isLoading() && m_page->product(); });
    }

    QPushButton *submit() const { return m_page->submitBar()->button(); }

    QString toast() const { return porlu::test::toastShown(m_page); }
    std::optional<ToastKind> toastKind() const
    {
        // Looked up afresh on every call, since one toast replaces another during a test. With no
        // toast the kind is nullopt, which equals no ToastKind, so a comparison fails cleanly.
        AppToastWidget *shown = AppToast::current(m_page);
        return shown ? std::optional(shown->kind()) : std::nullopt;
    }
    QPushButton *toastAction() const
    {
        AppToastWidget *shown = AppToast::current(m_page);
        return shown ? shown->findChild<QPushButton *>(u"appToastAction"_qs) : nullptr;
    }

    // Null when no field has that object name, as findChild gives it; a renamed field shows up
    // here first.
    AppTextField *field(const QString &name) const { return m_page->findChild<AppTextField *>(name); }

    // Replaces the field's text key by key, as the seller types.
    bool type(const QString &name, const QString &text) const
    {
        AppTextField *shown = field(name);
        if (!shown)
            return false;
        // A single-line field has a line edit and a multi-line one has none, so the text edit is
        // used for the latter. Key events are sent instead of setText because a QLineEdit emits
        // textEdited for a user's input but not for text set by the program.
        if (QLineEdit *line = shown->lineEdit()) {
            line->setFocus();
            // Selecting first makes the first key replace the old text: a loaded price followed by
            // "1234" ends as exactly "1234". The comparison at the end catches keys that the field
            // refused or changed.
            line->selectAll();
            QTest::keyClicks(line, text);
            return line->text() == text;
        }
        QPlainTextEdit *multi = shown->textEdit();
        multi->setFocus();
        multi->selectAll();
        QTest::keyClicks(multi, text);
        return multi->toPlainText() == text;
    }

    // One key at the end of the field.
    bool append(const QString &name, const QString &key) const
    {
        AppTextField *shown = field(name);
        if (!shown || !shown->lineEdit())
            return false;
        shown->lineEdit()->setFocus();
        // Moves the cursor without marking, which also drops a selection, so the key is added to
        // the text and does not replace it. The caller has to check the resulting text, as true
        // means no more than that the field was there.
        shown->lineEdit()->end(false);
        QTest::keyClicks(shown->lineEdit(), key);
        return true;
    }

    QList<RecordedRequest> sent(const QByteArray &method, const QByteArray &path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : m_h.requests(path)) {
            // One path may be asked with several methods, so the method is checked too. The order
            // of the requests is kept, and lastBody() takes the last one as the newest.
            if (request.method == method)
                found.append(request);
        }
        return found;
    }

    // With no such request the answer is a null Json; the parser is not given an empty body.
    Json lastBody(const QByteArray &path) const
    {
        const QList<RecordedRequest> found = sent("POST", path);
        return found.isEmpty() ? Json() : porlu::api::parseJson(found.last().body);
    }

    // What the page holds now, before anything is sent. It can differ from the body of a save: a
    // picture just picked is a local path here and the uploaded URL in the body.
    Json record() const { return m_page->formData() ? m_page->formData()->toJson() : Json(); }

    // The seller chooses the category at that place of the list.
    void choose(int index) const { m_page->form()->basicInfoSection()->categoryChoice()->setCurrentIndex(index); }

    // What a new product needs before it saves: a title, a description and a price.
    bool fillTheRequired() const
    {
        // The chain stops at the first field that does not take its text, so a false return means
        // the form is only partly filled.
        return type(u"sellerProductTitleField"_qs, u"Oolong tea"_qs)
               && type(u"sellerProductDescriptionField"_qs, u"High mountain, spring picking"_qs)
               && type(u"sellerProductPriceField"_qs, u"450"_qs);
    }

private Q_SLOTS:
    // When this fails, Qt Test runs none of the test functions, so the others need not check the
    // harness's one-time setup.
    void initTestCase() { QVERIFY(m_h.initialise()); }

    void init()
    {
        QVERIFY(m_h.start());
        m_rig = std::make_unique<porlu::test::ProductFormRig>();
        // The toast clock is static and outlives a test, so it is set anew before each one.
        AppToast::setClock(nullptr);
    }

    void cleanup()
    {
        // The page goes before the things it uses: first the window with the page, then the rig
        // whose picker it points to, and last the harness that supplied its API client. Qt Test
        // calls cleanup() also after a failed check, so this order holds for a test that returned
        // early.
        m_page = nullptr;
        m_window.reset();
        m_rig.reset();
        // The language is held by one object for the whole process. It is set back here and not at
        // the end of the language test, because a failed check there would leave the next tests in
        // another language.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        m_h.stop();
    }

    void aNewProductIsSavedAndThePageClosesWithTrue()
    {
        m_h.server.onJson("POST", "/products/create", ProductWire(9001).wire());
        QVERIFY(open());
        const auto &l = catalog();
        QCOMPARE(m_page->titleLabel()->text(), l.addProduct());
        QCOMPARE(submit()->text(), l.sellerProductPublishProduct());
        QVERIFY(!m_page->skeleton()->isVisible());
        QVERIFY(m_page->formBody()->quickFillButton());
        QVERIFY(m_page->formBody()->quickFillButton()->isVisible());
        // Save is enabled while the fields are still empty: a new product has nothing to load, and
        // missing fields are reported when the seller saves.
        QVERIFY(submit()->isEnabled());
        QVERIFY(fillTheRequired());

        QTest::mouseClick(submit(), Qt::LeftButton);
        // The request and its answer run through the event loop, so the toast is waited for. Once
        // it shows, the request has been recorded and can be read without waiting.
        QTRY_COMPARE(toast(), l.productAddSuccess());
        QCOMPARE(toastKind(), ToastKind::success);
        QCOMPARE(sent("POST", "/products/create").size(), 1);
        const Json body = lastBody("/products/create");
        QCOMPARE(textOf(body["title"]), u"Oolong tea"_qs);
        QCOMPARE(body["price"].get<double>(), 450.0);
        // A new product's empty SKUs go out empty; only an edit fills them.
        QVERIFY(productPageTextsOf(body["skus"]).isEmpty());
        QVERIFY(!body.contains("status"));

        // The bar stays busy while the toast shows; the page closes 300 ms later with true.
        QVERIFY(m_page->submitBar()->isBusy());
        QVERIFY(!submit()->isEnabled());
        // With the delay of 300 ms this stands at 299, and running the events gives a close that
        // came too early the chance to show. The next single millisecond completes the delay.
        m_clock.advance(SellerProductPage::kCloseDelayMs - 1);
        QCoreApplication::processEvents();
        QVERIFY(!*m_popped);
        QCOMPARE(m_router.stack().size(), 2);
        m_clock.advance(1);
        QTRY_VERIFY(*m_popped);
        QCOMPARE(m_result->toBool(), true);
        QCOMPARE(m_router.stack().size(), 1);
        // Popping the route does not delete this page, since the test's window owns it, so the bar
        // can still be asked after the close.
        QVERIFY(!m_page->submitBar()->isBusy());
    }

    void anEditLoadsAndSavesThroughTheUpdate()
    {
        m_h.server.onJson("GET", "/products/5001", editableProduct());
        m_h.server.onJson("POST", "/products/update", ProductWire(5001).wire());
        QVERIFY(open(u"5001"_qs));
        QVERIFY(loaded());
        const auto &l = catalog();
        QCOMPARE(m_page->titleLabel()->text(), l.editProduct());
        QCOMPARE(submit()->text(), l.sellerProductSaveProductChanges());
        QVERIFY(!m_page->skeleton()->isVisible());
        // Either form is accepted for an edit: no quick fill button at all, or one that is hidden.
        QVERIFY(!m_page->formBody()->quickFillButton() || !m_page->formBody()->quickFillButton()->isVisible());
        QCOMPARE(m_page->pageLoad().state(), LoadState::content);
        QCOMPARE(field(u"sellerProductTitleField"_qs)->lineEdit()->text(), u"Product 5001"_qs);
        QVERIFY(submit()->isEnabled());

        QVERIFY(type(u"sellerProductPriceField"_qs, u"1234"_qs));
        QTest::mouseClick(submit(), Qt::LeftButton);
        QTRY_COMPARE(toast(), l.productUpdateSuccess());
        QCOMPARE(sent("POST", "/products/create").size(), 0);
        const Json body = lastBody("/products/update");
        QCOMPARE(body["price"].get<double>(), 1234.0);
        // The update carries the product's title as "name", whereas the create body carries it as
        // "title".
        QCOMPARE(textOf(body["name"]), u"Product 5001"_qs);
        // Untouched, the publishing switch sends the loaded status back.
        QCOMPARE(textOf(body["status"]), u"ON_SALE"_qs);
        QCOMPARE(productPageTextsOf(body["imageUrls"]), QStringList{u"https://cdn.example/kettle.png"_qs});
        // The loaded picture already has a URL, so the save passes it on as it is and uploads
        // nothing.
        QCOMPARE(sent("POST", "/files/upload").size(), 0);
        m_clock.advance(SellerProductPage::kCloseDelayMs);
        QTRY_VERIFY(*m_popped);
        QCOMPARE(m_result->toBool(), true);
    }

    void theSwitchedStatusIsSent_data()
    {
        QTest::addColumn<QByteArray>("loaded");
        QTest::addColumn<QString>("sentStatus");
        QTest::newRow("on sale switched off") << QByteArray("ON_SALE") << u"OFF_SALE"_qs;
        QTest::newRow("off sale switched on") << QByteArray("OFF_SALE") << u"ON_SALE"_qs;
    }
    void theSwitchedStatusIsSent()
    {
        QFETCH(QByteArray, loaded);
        QFETCH(QString, sentStatus);
        m_h.server.onJson("GET", "/products/5001", editableProduct(loaded.constData()));
        m_h.server.onJson("POST", "/products/update", ProductWire(5001).wire());
        QVERIFY(open(u"5001"_qs));
        // The fetched column named loaded hides the method of the same name in this function,
        // hence the explicit this.
        QVERIFY(this->loaded());
        auto *status = m_page->findChild<ProductFormSwitchRow *>(u"sellerProductStatusSwitch"_qs);
        QVERIFY(status);
        // The click turns the switch from where the load put it: ON_SALE becomes OFF_SALE and the
        // other way round. The form is checked before the save, so a failure tells whether the
        // switch or the request is at fault.
        status->switchControl()->click();
        QCOMPARE(m_page->form()->isOnSale(), sentStatus == u"ON_SALE"_qs);
        QTest::mouseClick(submit(), Qt::LeftButton);
        QTRY_COMPARE(toast(), catalog().productUpdateSuccess());
        QCOMPARE(textOf(lastBody("/products/update")["status"]), sentStatus);
    }

    void theBarAsksToWaitWhileBusy()
    {
        m_h.server.on("POST", "/products/create", sellerReply(ProductWire(9001).wire(), 200, true));
        QVERIFY(open());
        QVERIFY(fillTheRequired());
        QTest::mouseClick(submit(), Qt::LeftButton);
        // The server has the request and keeps its answer back, so the checks that follow run in
        // the middle of the save and do not depend on timing.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        SellerProductSubmitBar *bar = m_page->submitBar();
        QVERIFY(bar->isBusy());
        QVERIFY(!submit()->isEnabled());
        QVERIFY(bar->spinner()->isVisible());
        // A disabled button takes no mouse click, so the bar's press() is called directly to get
        // the notice.
        bar->press();
        QCOMPARE(toast(), catalog().savingPleaseWait());
        QCOMPARE(toastKind(), ToastKind::info);
        // A second save during the first must send nothing. An unwanted request would reach the
        // server a little later, so the barrier is crossed before the requests are counted.
        m_page->save();
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(sent("POST", "/products/create").size(), 1);

        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(toast(), catalog().productAddSuccess());
        m_clock.advance(SellerProductPage::kCloseDelayMs);
        QTRY_VERIFY(*m_popped);
        QVERIFY(!bar->isBusy());
        QCOMPARE(sent("POST", "/products/create").size(), 1);

        // While images go up the bar names them.
        bar->setState(SellerProductSubmitBar::State{.hasFormData = true,
                                                    .canSave = true,
                                                    .isSubmitting = false,
                                                    .isUploadingImages = true,
                                                    .submitText = catalog().addProduct()});
        // The save is over, and the state set above allows saving and is not submitting, so the
        // upload flag alone disables the button and chooses the notice.
        QVERIFY(!submit()->isEnabled());
        bar->press();
        QCOMPARE(toast(), catalog().uploadingImagesPleaseWait());
    }

    void aFailedSaveFreesTheBar()
    {
        m_h.server.onJson("POST", "/products/create", R"({"code":"BAD_REQUEST","message":"Title too long"})", 400);
        QVERIFY(open());
        QVERIFY(fillTheRequired());
        QTest::mouseClick(submit(), Qt::LeftButton);
        QTRY_COMPARE(m_h.presenter.errors.size(), 1);
        // The message of the server's 400 answer goes to the harness's error presenter, so this
        // test reads it there and not from the toast.
        QCOMPARE(m_h.presenter.errors.last(), u"Title too long"_qs);
        QTRY_VERIFY(!m_page->submitBar()->isBusy());
        QVERIFY(submit()->isEnabled());
        // Well past the 300 ms of a successful save, to show that a failed one has not scheduled
        // the close.
        m_clock.advance(1000);
        QCoreApplication::processEvents();
        QVERIFY(!*m_popped);
        QTest::mouseClick(submit(), Qt::LeftButton);
        QTRY_COMPARE(sent("POST", "/products/create").size(), 2);
        // The second request is counted when it reaches the server, which is before its answer is
        // handled. Waiting for the bar lets that failure finish before cleanup() takes the page
        // and the server away.
        QTRY_VERIFY(!m_page->submitBar()->isBusy());
    }

    void aRefusedRecordIsNotSent()
    {
        QVERIFY(open());
        QVERIFY(type(u"sellerProductTitleField"_qs, u"Oolong tea"_qs));
        // The title is good, the description is missing and the price is 0, so two of three rules
        // are broken. One toast names both problems and leaves the title out.
        QVERIFY(type(u"sellerProductPriceField"_qs, u"0"_qs));
        QTest::mouseClick(submit(), Qt::LeftButton);
        QTRY_VERIFY(!toast().isEmpty());
        QCOMPARE(toastKind(), ToastKind::warning);
        QVERIFY(toast().contains(catalog().sellerProductFormDescriptionRequired()));
        QVERIFY(toast().contains(catalog().productPriceMustBeGreaterThanZero()));
        QVERIFY(!toast().contains(catalog().pleaseEnterProductNameHint()));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(sent("POST", "/products/create").size(), 0);
        QVERIFY(!m_page->submitBar()->isBusy());
        QVERIFY(submit()->isEnabled());
    }

    void anIdThatIsNoNumberLeavesSaveDisabled()
    {
        QVERIFY(open(u"abc"_qs));
        QTRY_VERIFY(!m_page->isLoading());
        QTRY_COMPARE(toastKind(), ToastKind::error);
        QVERIFY(toastAction());
        QCOMPARE(toastAction()->text(), catalog().retry());
        QCOMPARE(m_page->pageLoad().state(), LoadState::error);
        // An id that cannot be a product number is refused before a request is made, yet it ends
        // in the same error state and with the same Retry as a failed load.
        QVERIFY(m_h.requests("/products/abc").isEmpty());
        QVERIFY(!submit()->isEnabled());
        QVERIFY(!m_page->product());
        m_page->submitBar()->press();
        QCOMPARE(toast(), catalog().pleaseFillProductInfoFirst());
        // Called past the disabled button: save() itself must refuse when no product was loaded,
        // since otherwise an update would go out for an edit that has no product behind it.
        m_page->save();
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(sent("POST", "/products/update").isEmpty());
    }

    void anEmptyAnswerLeavesSaveDisabled()
    {
        m_h.server.onJson("GET", "/products/5001", QByteArray());
        QVERIFY(open(u"5001"_qs));
        QTRY_COMPARE(toast(), catalog().productDataEmpty());
        QTRY_VERIFY(!m_page->isLoading());
        QCOMPARE(toastKind(), ToastKind::error);
        // A successful answer without a body counts as not found, which is kept apart from the
        // error state of a failed request.
        QCOMPARE(m_page->pageLoad().state(), LoadState::notFound);
        QVERIFY(!m_page->product());
        QVERIFY(!submit()->isEnabled());
        m_page->save();
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(sent("POST", "/products/update").isEmpty());
    }

    void aFailedLoadOffersRetry()
    {
        m_h.server.onJson("GET", "/products/5001", R"({"message":"boom"})", 500);
        QVERIFY(open(u"5001"_qs));
        QTRY_VERIFY(toastAction());
        QTRY_VERIFY(!m_page->isLoading());
        QCOMPARE(toastKind(), ToastKind::error);
        QCOMPARE(m_page->pageLoad().state(), LoadState::error);
        QVERIFY(!submit()->isEnabled());
        QCOMPARE(sent("GET", "/products/5001").size(), 1);

        // Registering the same method and path again replaces the earlier answer, so the retry
        // succeeds. The count going from 1 to 2 proves that Retry really asked the server again.
        m_h.server.onJson("GET", "/products/5001", editableProduct());
        QTest::mouseClick(toastAction(), Qt::LeftButton);
        QVERIFY(loaded());
        QCOMPARE(sent("GET", "/products/5001").size(), 2);
        QCOMPARE(m_page->pageLoad().state(), LoadState::content);
        QVERIFY(submit()->isEnabled());
        QCOMPARE(field(u"sellerProductTitleField"_qs)->lineEdit()->text(), u"Product 5001"_qs);
    }

    void aFailedLoadSaysSoInThePageOnceTheToastHasGone()
    {
        m_h.server.onJson("GET", "/products/5001", R"({"message":"The product service is resting"})", 500);
        QVERIFY(open(u"5001"_qs));
        QTRY_VERIFY(!m_page->isLoading());
        QCOMPARE(m_page->pageLoad().state(), LoadState::error);
        // In place of a form that could never be saved: why, and a retry that stays.
        auto *failure = m_page->findChild<QWidget *>(u"sellerProductLoadFailure"_qs);
        QVERIFY(failure && failure->isVisible());
        QVERIFY(!m_page->findChild<QWidget *>(u"sellerProductPageContent"_qs)->isVisible());
        QCOMPARE(failure->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs)->text(),
                 catalog().failedToLoadProduct());
        // The panel shows the server's own message under the page's general title, so the seller
        // can still read the reason when the toast is gone.
        QCOMPARE(failure->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs)->text(),
                 u"The product service is resting"_qs);
        auto *retry = failure->findChild<QPushButton *>(u"sellerProductRetryButton"_qs);
        QVERIFY(retry && retry->isVisible());
        m_h.server.onJson("GET", "/products/5001", editableProduct());
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(loaded());
        // The panel is hidden, not deleted, after a good load, which is why the pointer found
        // earlier can still be used.
        QVERIFY(!failure->isVisible());
        QVERIFY(m_page->findChild<QWidget *>(u"sellerProductPageContent"_qs)->isVisible());
        QVERIFY(submit()->isEnabled());
    }

    void theSkeletonShowsWhileTheProductLoads()
    {
        // The answer is held so that the loading state lasts until the test releases it; otherwise
        // the skeleton could be gone before it is looked at.
        m_h.server.on("GET", "/products/5001", sellerReply(editableProduct(), 200, true));
        QVERIFY(open(u"5001"_qs));
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(m_page->skeleton()->isVisible());
        QVERIFY(!m_page->skeleton()->findChildren<QWidget *>().isEmpty());
        QVERIFY(!m_page->form()->isVisible());
        QVERIFY(!submit()->isEnabled());
        m_h.server.releaseHeldReplies();
        QVERIFY(loaded());
        QVERIFY(!m_page->skeleton()->isVisible());
        QVERIFY(m_page->form()->isVisible());
    }

    void theFieldsAnUpdateLacksAreReadOnly_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("create") << false;
        QTest::newRow("edit") << true;
    }
    void theFieldsAnUpdateLacksAreReadOnly()
    {
        QFETCH(bool, edit);
        m_h.server.onJson("GET", "/products/5001", editableProduct());
        QVERIFY(open(edit ? std::optional(u"5001"_qs) : std::nullopt));
        if (edit)
            QVERIFY(loaded());
        QCOMPARE(m_page->form()->createOnlyFieldsReadOnly(), edit);
        // An update does not send these values, so a field left editable would take the seller's
        // text and then drop it silently on save.
        for (const QString &name : {u"sellerProductMinStockField"_qs, u"sellerProductTagsField"_qs,
                                    u"sellerProductDeliveryDaysField"_qs, u"sellerProductStockAlertField"_qs}) {
            AppTextField *shown = field(name);
            QVERIFY2(shown && shown->lineEdit(), qPrintable(name));
            QCOMPARE(shown->lineEdit()->isReadOnly(), edit);
        }
        auto *negative = m_page->findChild<ProductFormSwitchRow *>(u"sellerProductNegativeStockSwitch"_qs);
        QVERIFY(negative);
        // A switch is disabled here where a text field is made read-only. The title and the price
        // are checked afterwards to show that the lock does not spread to fields an update does
        // send.
        QCOMPARE(negative->switchControl()->isEnabled(), !edit);
        QVERIFY(!field(u"sellerProductTitleField"_qs)->lineEdit()->isReadOnly());
        QVERIFY(!field(u"sellerProductPriceField"_qs)->lineEdit()->isReadOnly());
    }

    // The form shows a chosen category's defaults; saving right away sends them with the seller's images and
    // SKUs; a keystroke keeps them.
    void aChosenCategoryShowsItsDefaultsAndSavesThem()
    {
        m_h.server.on("POST", "/files/upload", sellerProductPageStoredPicture("https://cdn.example/tea.png"));
        m_h.server.onJson("POST", "/products/create", ProductWire(9001).wire());
        QVERIFY(open());
        ProductForm *form = m_page->form();
        const QString picked = m_rig->picture(u"tea.png"_qs);
        // Stands for the file the seller picks in the dialog, so it has to be set before the click
        // that opens the picker.
        m_rig->picker.answer = QStringList{picked};
        QTest::mouseClick(form->imageSection()->addImagePlaceholder(), Qt::LeftButton);
        QTRY_COMPARE(form->selectedImages(), QStringList{picked});
        QVERIFY(fillTheRequired());
        // The comma separates two SKUs in one field. They are typed before the category is chosen,
        // so that defaults which overwrote the seller's input would be noticed.
        QVERIFY(type(u"sellerProductSkuField"_qs, u"TEA-50G,TEA-100G"_qs));

        choose(2); // food
        const auto &l = catalog();
        QCOMPARE(toast(), l.sellerProductCategoryDefaultsUpdated(l.foodAndBeverage()));
        QCOMPARE(toastKind(), ToastKind::info);
        ProductFormControllers &texts = form->controllers();
        QCOMPARE(texts.tagsController().text(), l.sellerCategoryDefaultTagsFood());
        QCOMPARE(texts.shippingPreparationHoursController().text(), u"6"_qs);
        QCOMPARE(texts.estimatedDeliveryDaysController().text(), u"1"_qs);
        QCOMPARE(texts.freeShippingThresholdController().text(), u"500"_qs);
        QCOMPARE(texts.shippingDescriptionController().text(), l.sellerCategoryDefaultShippingDescriptionFood());
        // find() gives a pointer that is null for a service without an entry. A service counts as
        // off when it is missing or false, which is why the last check accepts both.
        const bool *home = form->shippingServiceEnabled().find(u"HOME_DELIVERY"_qs);
        const bool *seven = form->shippingServiceEnabled().find(u"SEVEN_ELEVEN"_qs);
        const bool *family = form->shippingServiceEnabled().find(u"FAMILY_MART"_qs);
        QVERIFY(home && *home);
        QVERIFY(seven && *seven);
        QVERIFY(!family || !*family);

        // The page holds what the form shows.
        const Json held = record();
        QCOMPARE(textOf(held["category"]), u"FOOD"_qs);
        QCOMPARE(textOf(held["tags"]), l.sellerCategoryDefaultTagsFood());
        QCOMPARE(productPageTextsOf(held["pickupServiceTypes"]),
                 (QStringList{u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs}));
        // Still the local path: the picture is uploaded during the save, and the body then carries
        // the URL from the upload's answer.
        QCOMPARE(productPageTextsOf(held["imageUrls"]), QStringList{picked});

        QTest::mouseClick(submit(), Qt::LeftButton);
        QTRY_COMPARE(toast(), l.productAddSuccess());
        const Json body = lastBody("/products/create");
        QCOMPARE(textOf(body["category"]), u"FOOD"_qs);
        QCOMPARE(textOf(body["tags"]), l.sellerCategoryDefaultTagsFood());
        // The form holds the defaults as text and the body as numbers: "6" hours goes out as 6,
        // and "500" as 500.0.
        QCOMPARE(body["shippingPreparationHours"].get<qint64>(), 6);
        QCOMPARE(body["estimatedDeliveryDays"].get<qint64>(), 1);
        QCOMPARE(body["freeShippingThreshold"].get<double>(), 500.0);
        QCOMPARE(productPageTextsOf(body["pickupServiceTypes"]),
                 (QStringList{u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs}));
        // The test types no fee, so 120 and 60 reach the body through the category's defaults,
        // with one fee for each of the two services switched on.
        QCOMPARE(body["pickupServiceTypeFees"]["HOME_DELIVERY"].get<double>(), 120.0);
        QCOMPARE(body["pickupServiceTypeFees"]["SEVEN_ELEVEN"].get<double>(), 60.0);
        QCOMPARE(productPageTextsOf(body["imageUrls"]), QStringList{u"https://cdn.example/tea.png"_qs});
        QStringList skus = productPageTextsOf(body["skus"]);
        // Sorted because the order in which the SKUs are sent is not part of the rule. As text
        // "TEA-100G" comes before "TEA-50G", since "1" sorts before "5".
        skus.sort();
        QCOMPARE(skus, (QStringList{u"TEA-100G"_qs, u"TEA-50G"_qs}));
        QCOMPARE(sent("POST", "/files/upload").size(), 1);
    }

    void aKeystrokeKeepsTheDefaults()
    {
        QVERIFY(open());
        choose(6); // books
        const auto &l = catalog();
        QCOMPARE(toast(), l.sellerProductCategoryDefaultsUpdated(l.categoryBooks()));
        // The title is still empty, as the defaults do not write one, so a single key leaves
        // exactly "B". Typing makes the page take over the form's record again, and defaults that
        // had not reached the form's fields would be lost at this point.
        QVERIFY(append(u"sellerProductTitleField"_qs, u"B"_qs));
        const Json held = record();
        QCOMPARE(textOf(held["title"]), u"B"_qs);
        QCOMPARE(textOf(held["category"]), u"BOOKS"_qs);
        QCOMPARE(textOf(held["tags"]), l.sellerCategoryDefaultTagsBooks());
        QCOMPARE(held["shippingPreparationHours"].get<qint64>(), 12);
        QCOMPARE(held["estimatedDeliveryDays"].get<qint64>(), 2);
        QCOMPARE(productPageTextsOf(held["pickupServiceTypes"]), QStringList{u"SEVEN_ELEVEN"_qs});
        QCOMPARE(m_page->form()->controllers().tagsController().text(), l.sellerCategoryDefaultTagsBooks());
    }

    // Choosing the creator subscription keeps 30 days; another category then makes a physical product of it.
    void aCreatorSubscriptionGivenAnotherCategory()
    {
        QVERIFY(open());
        // Place 10 is the creator subscription, as the record below confirms; the toast calls it
        // by the text for "other".
        choose(10);
        const auto &l = catalog();
        QCOMPARE(toast(), l.sellerProductCategoryDefaultsUpdated(l.other()));
        QCOMPARE(m_page->form()->controllers().subscriptionDurationDaysController().text(), u"30"_qs);
        Json held = record();
        QCOMPARE(textOf(held["category"]), u"CREATOR_SUBSCRIPTION"_qs);
        QCOMPARE(textOf(held["productType"]), u"CREATOR_SUBSCRIPTION"_qs);
        QCOMPARE(held["subscriptionDurationDays"].get<qint64>(), 30);

        // The second choice has to undo what the first one set: the product type goes back to
        // PHYSICAL, and the tags, the delivery days and the pickup services become those of food.
        choose(2);
        held = record();
        QCOMPARE(textOf(held["category"]), u"FOOD"_qs);
        QCOMPARE(textOf(held["productType"]), u"PHYSICAL"_qs);
        QCOMPARE(textOf(held["tags"]), l.sellerCategoryDefaultTagsFood());
        QCOMPARE(held["estimatedDeliveryDays"].get<qint64>(), 1);
        QCOMPARE(productPageTextsOf(held["pickupServiceTypes"]),
                 (QStringList{u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs}));
        QCOMPARE(toast(), l.sellerProductCategoryDefaultsUpdated(l.foodAndBeverage()));
    }

    void anEditKeepsItsCategoryValues()
    {
        m_h.server.onJson("GET", "/products/5001", editableProduct());
        QVERIFY(open(u"5001"_qs));
        QVERIFY(loaded());
        // Remembered before the choice, because an edit changes the category alone: the tags stay
        // as loaded and no toast announces defaults, unlike the same choice on a new product.
        const QString tags = m_page->form()->controllers().tagsController().text();
        choose(2);
        QCOMPARE(textOf(record()["category"]), u"FOOD"_qs);
        QCOMPARE(m_page->form()->controllers().tagsController().text(), tags);
        QVERIFY(toast() != catalog().sellerProductCategoryDefaultsUpdated(catalog().foodAndBeverage()));
    }

    void quickFillWritesTheCoreFields()
    {
        QVERIFY(open());
        // Typed first, to show that quick fill writes into empty fields and leaves the seller's
        // own description alone.
        QVERIFY(type(u"sellerProductDescriptionField"_qs, u"Own words"_qs));
        QTest::mouseClick(m_page->formBody()->quickFillButton(), Qt::LeftButton);
        const auto &l = catalog();
        QCOMPARE(toast(), l.sellerProductCoreFieldsAutoFilled());
        QCOMPARE(toastKind(), ToastKind::success);
        ProductFormControllers &texts = m_page->form()->controllers();
        // The expected values come from the same functions run on a default record, so the test
        // need not repeat the texts. The check that the title is not empty keeps two empty results
        // from passing as equal.
        const porlu::api::ProductCreateParam filled = quickFillSellerProductRecord(defaultSellerProductRecord(l), l);
        QCOMPARE(texts.titleController().text(), filled.title);
        QCOMPARE(texts.descriptionController().text(), u"Own words"_qs);
        QVERIFY(!filled.title.isEmpty());
        Json held = record();
        QCOMPARE(textOf(held["title"]), filled.title);
        QCOMPARE(textOf(held["description"]), u"Own words"_qs);
        QVERIFY(held["price"].get<double>() > 0);

        // A key after quick fill shows that the filled values are in the fields themselves: the
        // title grows by one character, and the description and the price survive.
        QVERIFY(append(u"sellerProductTitleField"_qs, u"!"_qs));
        held = record();
        QCOMPARE(textOf(held["title"]), filled.title + u"!"_qs);
        QCOMPARE(textOf(held["description"]), u"Own words"_qs);
        QVERIFY(held["price"].get<double>() > 0);
    }

    void theBarSpeaksEveryLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        for (const QString &locale : {u"en"_qs, u"en_US"_qs, u"th"_qs, u"zh"_qs, u"zh_TW"_qs})
            QTest::newRow(qPrintable(locale)) << locale;
    }
    void theBarSpeaksEveryLanguage()
    {
        QFETCH(QString, locale);
        // Set before the page is opened and before catalog() is asked, so that the page's labels
        // and the expected texts are in the same language.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        m_h.server.onJson("GET", "/products/5001", editableProduct());
        QVERIFY(open());
        const auto &l = catalog();
        QCOMPARE(m_page->titleLabel()->text(), l.addProduct());
        QCOMPARE(submit()->text(), l.sellerProductPublishProduct());
        QCOMPARE(m_page->formBody()->quickFillButton()->text(), l.sellerProductQuickFillCoreFields());
        QVERIFY(!submit()->text().isEmpty());
        // The page for a new product is destroyed here, and m_page is not valid again until the
        // next open() sets it.
        m_window.reset();
        QVERIFY(open(u"5001"_qs));
        QVERIFY(loaded());
        QCOMPARE(m_page->titleLabel()->text(), l.editProduct());
        QCOMPARE(submit()->text(), l.sellerProductSaveProductChanges());
        QVERIFY(submit()->text() != l.sellerProductPublishProduct());
        // A change of language while the page shows follows.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale == u"en"_qs ? u"zh"_qs : u"en"_qs);
        // catalog() is asked again, because l was taken under the earlier language.
        QCOMPARE(submit()->text(), catalog().sellerProductSaveProductChanges());
        QCOMPARE(m_page->titleLabel()->text(), catalog().editProduct());
    }

    void theRouteBuildsThePage()
    {
        QCOMPARE(SellerProductRoute::path.toString(), u"/seller/product"_qs);
        m_h.server.onJson("GET", "/products/5001", editableProduct());
        PageRegistry &pages = PageRegistry::instance();
        QVERIFY(pages.hasPage<SellerProductRoute>());
        RouteData data;
        data.route = SellerProductRoute(u"5001"_qs);
        data.path = SellerProductRoute::path.toString();
        // The page is built by the registry with the harness's locator behind it, and not by
        // open(), so this covers the way from the route to the page. It has no parent, so the test
        // owns it.
        std::unique_ptr<QWidget> built(
            pages.build(SellerProductRoute::page(), data, m_h.locator().get<AppRouter>(), nullptr));
        // Null if the registry built some other kind of page, which the next check turns into a
        // failure.
        auto *route = qobject_cast<SellerProductRoutePage *>(built.get());
        QVERIFY(route);
        QCOMPARE(route->objectName(), u"sellerProductRoutePage"_qs);
        QVERIFY(route->page()->isEditMode());
        QCOMPARE(route->page()->productId().value_or(QString()), u"5001"_qs);
        QTRY_VERIFY(route->page()->product());
        QCOMPARE(route->page()->product()->id, 5001);

        RouteData create;
        create.route = SellerProductRoute();
        create.path = SellerProductRoute::path.toString();
        std::unique_ptr<QWidget> blank(
            pages.build(SellerProductRoute::page(), create, m_h.locator().get<AppRouter>(), nullptr));
        auto *fresh = qobject_cast<SellerProductRoutePage *>(blank.get());
        QVERIFY(fresh);
        QVERIFY(!fresh->page()->isEditMode());
    }

    void aLateAnswerAfterThePageClosed()
    {
        m_h.server.on("GET", "/products/5001", sellerReply(editableProduct(), 200, true));
        int reported = 0;
        setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &) { ++reported; });
        QVERIFY(open(u"5001"_qs));
        QVERIFY(m_h.server.waitForHeldReplies(1));
        m_page = nullptr;
        // The page is destroyed while its request is still waiting, and the answer is released
        // afterwards, so the load continues with no page to return to.
        m_window.reset();
        m_h.server.releaseHeldReplies();
        // The handler must still be counting when the late answer comes in, so the barrier is
        // crossed before it is taken away.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        setUncaughtErrorHandler({});
        QCOMPARE(reported, 0);
    }

    void everyIconShownIsInTheProgram()
    {
        // The label names the missing icon when the check fails, since the line number is the same
        // for all three.
        for (const QString &icon : {u"publish"_qs, u"save"_qs, u"auto_awesome"_qs})
            QVERIFY2(kitIconExists(icon), qPrintable(icon));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code is included below, after
// the full definition it needs.
QTEST_MAIN(SellerProductPageTest)
#include "tst_seller_product_page.moc"
