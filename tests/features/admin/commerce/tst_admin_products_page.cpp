// The admin products page with real widgets offscreen against the fake marketplace server: the search body of
// each filter and the filters kept by paging, Clear, the three cards and their 60 s cache, sorting, the status
// change, deletion, the edit through its confirmation, and the AI draft flow; renders in both themes.
#include "admin_test_support.h"
#include "api_barrier.h"
#include "wire_fixtures.h"

#include "features/admin/commerce/admin_product_form.h"
#include "features/admin/commerce/admin_product_management_page.h"
#include "features/admin/commerce/ai_draft_dialog.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/product/presentation/product_detail_views.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"

#include "porlu/api/api/admin_products_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/json.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

// Starts from the shared wire fixture and overrides just the fields these tests compare, so a
// product keeps the full wire shape. The expected orders, bodies and counts further down are
// worked out from these values; a change here has to be carried over to them.
api::Json adminProductsPageProductJson(qint64 id, const QString &title, const char *status, double price, qint64 stock,
                                       qint64 sales, const QString &createdAt)
{
    api::Json product = porlu::test::ProductWire(id).json();
    product["title"] = title.toStdString();
    product["description"] = "A product of the test's fixture";
    product["status"] = status;
    product["price"] = price;
    product["stock"] = stock;
    product["salesCount"] = sales;
    // Ties the seller to the id, 101 for product 1 and 104 for product 4, so sorting by seller
    // gives the id order.
    product["sellerId"] = 100 + id;
    product["createdAt"] = createdAt.toStdString();
    product["skus"] = api::Json::array({"s-" + std::to_string(id)});
    // The two lists disagree on purpose for the tests: home delivery has its fee under BLACK_CAT.
    // A status change must send that key back as it came, while an edit through the form sends the
    // fee under HOME_DELIVERY.
    product["pickupServiceTypes"] = api::Json::array({"HOME_DELIVERY", "PLATFORM_DELIVERY"});
    product["pickupServiceTypeFees"] = api::Json{{"BLACK_CAT", 80}, {"PLATFORM_DELIVERY", 30}};
    return product;
}

// Four products around midnight of 2026-03-10 (local time): two made that day, one just before it.
QByteArray adminProductsPagePageJson(int total = 4)
{
    // The rows are picked so that a wrong comparison shows. The lower-case "apple" sorts last by
    // character code, stock 12 comes before 2 as text, and products 1 and 3 share a status, which
    // shows whether equal rows keep their order.
    api::Json content = api::Json::array({
        adminProductsPageProductJson(1, u"Banana"_qs, "ON_SALE", 12.5, 12, 3, u"2026-03-10T00:05:00"_qs),
        adminProductsPageProductJson(2, u"apple"_qs, "OFF_SALE", 3, 2, 10, u"2026-03-09T23:30:00"_qs),
        adminProductsPageProductJson(3, u"Cherry"_qs, "ON_SALE", 100, 5, 0, u"2026-03-10T23:59:00"_qs),
        adminProductsPageProductJson(4, u"Date"_qs, "PENDING_REVIEW", 7.25, 0, 1, u"2026-02-01T10:00:00"_qs),
    });
    // The total is set apart from the rows sent, so a reply can claim more products than its page
    // holds.
    return QByteArray::fromStdString(api::Json{{"content", content}, {"totalElements", total}}.dump());
}

// A page of ten products from `firstId` on, of 25 in all, each titled `title` and its id.
QByteArray adminProductsTurnPageJson(qint64 firstId, const QString &title)
{
    // Ids run without a gap, so page one started at 1 holds 1 to 10 and page two started at 11
    // holds 11 to 20. The first row's id is enough to tell which page is loaded.
    api::Json content = api::Json::array();
    for (qint64 id = firstId; id < firstId + 10; ++id)
        content.push_back(adminProductsPageProductJson(id, title + QString::number(id), "ON_SALE", 10, 5, 1,
                                                       u"2026-03-01T10:00:00"_qs));
    return QByteArray::fromStdString(api::Json{{"content", content}, {"totalElements", 25}}.dump());
}

// Returns the widths as a list so that two moments can be compared with one QCOMPARE, which names
// the first column that differs.
QList<int> adminProductsColumnWidths(const QHeaderView *header)
{
    QList<int> widths;
    for (int at = 0; at < header->count(); ++at)
        widths.append(header->sectionSize(at));
    return widths;
}

// The body is parsed instead of compared as text, so key order and spacing play no part in the
// checks.
api::Json adminProductsPageBodyOf(const porlu::test::RecordedRequest &request)
{
    return api::parseJson(request.body);
}

// Stands in for the AI service. It has no co_await, so the answer is ready as soon as the
// coroutine runs, and the test depends on no timing of its own.
class RecordingDraftGenerator final : public IAdminAiDraftGenerator
{
public:
    // Kept across calls until cleanup() clears it, so a test can count how many drafts were asked
    // for as well as read what was sent.
    QList<api::ProductDraftRequest> requests;
    QCoro::Task<api::ProductDraftResponse> generateDraft(api::ProductDraftRequest request) override
    {
        requests.append(request);
        api::ProductDraftResponse draft;
        draft.title = u"Waterproof earbuds"_qs;
        co_return draft;
    }
};

} // namespace

// Each test builds a new page through openPage() and acts on it as a user would, by buttons and
// dialogs found under the page by object name or type. Results are read from two sides: the
// requests the fake server recorded, and the state of the widgets. init() sets the clock before a
// test, and cleanup() takes the page and the server down after it.
class AdminProductsPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // The page is given a pointer to m_drafts and a clock that reads m_now through this object.
    // Both are declared after it and so are destroyed first, which is why cleanup() resets the
    // page explicitly instead of leaving it to the destructor.
    std::unique_ptr<AdminProductManagementPage> m_page;
    RecordingDraftGenerator m_drafts;
    // The page's idea of the present. Tests move it forward by hand, so the cache's minute passes
    // without waiting and "today" does not depend on the day the test runs.
    QDateTime m_now;

    // Matches method and path exactly and keeps the server's order, so first() is the earliest
    // matching request and last() the latest. The result is a copy; a later request does not show
    // up in it, so waiting loops call this again.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const porlu::test::RecordedRequest &request : m_h.server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    // Counts from the clearRequests() in openPage(), so the page's first load is search number 1
    // and a reload after a change is number 2.
    int searches() const { return int(requestsTo("POST", "/admin/products/search").size()); }
    // Needs at least one recorded search, as last() on an empty list is not allowed. Call it after
    // openPage() or after waiting for the count to rise.
    api::Json lastSearch() const
    {
        return adminProductsPageBodyOf(requestsTo("POST", "/admin/products/search").last());
    }

    // Answers false instead of failing the test itself, so callers wrap it in QVERIFY. The number
    // in `shown` has to match the rows in `reply`, or the final wait runs out: the default page
    // has 4 rows, the paging test passes 10 and the details test 1.
    bool openPage(IAdminAiDraftGenerator *generator = nullptr, int width = 1280,
                  core::IProductDetailViews *views = nullptr, const QByteArray &reply = adminProductsPagePageJson(),
                  int shown = 4)
    {
        m_h.server.onJson("POST", "/admin/products/search", reply);
        if (!m_h.start())
            return false;
        // Drops whatever starting the harness sent, so the counts begin with the page's own
        // requests. It has to come before the page is made, or the first search could be lost from
        // the count.
        m_h.server.clearRequests();
        auto &locator = m_h.locator();
        m_page = std::make_unique<AdminProductManagementPage>(AdminProductPageServices{
            .adminApi = locator.get<api::AdminProductsApi>(),
            .productsApi = locator.get<api::ProductsApi>(),
            .router = m_h.router(),
            .productViews = views,
            .draftGenerator = generator ? generator : &m_drafts,
            .clock = [this] { return m_now; },
        });
        m_page->resize(width, 800);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return false;
        // Waits for both conditions: the expected rows are there and the load has ended. A test
        // that acted earlier could click into a table still covered by its loading state.
        return porlu::test::waitFor(
            [this, shown] { return m_page->products().size() == shown && !m_page->pageState().isLoading(); });
    }
    QueryFormBar *queryBar() const { return m_page->findChild<QueryFormBar *>(u"adminProductQueryBar"_qs); }
    // Clicks Search, then waits first for the request and then for the end of loading. Asking
    // about loading alone could succeed before the click had started anything. A failing QTRY
    // macro leaves this helper but not the test that called it; the failure is still recorded.
    void search()
    {
        const int before = searches();
        QTest::mouseClick(queryBar()->searchButton(), Qt::LeftButton);
        QTRY_COMPARE(searches(), before + 1);
        QTRY_VERIFY(!m_page->pageState().isLoading());
    }
    // Polls until a child of the page with this name is visible, since a dialog may open some time
    // after the click that asked for it. The search covers the page's descendants, so the dialog
    // must have the page among its parents.
    template<class Dialog = QDialog>
    Dialog *dialogNamed(const QString &name) const
    {
        Dialog *found = nullptr;
        (void)porlu::test::waitFor([&] {
            found = m_page->findChild<Dialog *>(name);
            return found && found->isVisible();
        });
        return found;
    }
    // The table makes a row's buttons once the row is laid out.
    bool clickTool(const QString &name) const
    {
        // Assigned inside the polling lambda, so after a successful wait it already points at the
        // button found.
        QToolButton *button = nullptr;
        if (!porlu::test::waitFor([&] { return (button = m_page->findChild<QToolButton *>(name)) != nullptr; }))
            return false;
        // Calls click() directly instead of sending a mouse event, so the button works even when
        // its row is scrolled out of view. A disabled button would ignore the call.
        button->click();
        return true;
    }
    // Looks for the form by type, not by name, so it expects one edit form at a time under the
    // page. Returns null when the row's edit button never appears.
    FormDialog *openEdit(qint64 id)
    {
        if (!clickTool(u"adminProductEditButton_%1"_qs.arg(id)))
            return nullptr;
        FormDialog *form = nullptr;
        (void)porlu::test::waitFor([&] {
            form = m_page->findChild<FormDialog *>();
            return form && form->isVisible();
        });
        return form;
    }

private Q_SLOTS:
    // Runs once before the tests; if it fails, Qt Test skips them all, since none can work without
    // the harness.
    void initTestCase() { QVERIFY(m_h.initialise()); }

    // The details read the listing as its row does: its own price and currency, and its sale status.
    void theDetailsShowThePriceAndStatusOfTheRow_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("currency");
        // The pairs vary status and currency together, so a details dialog that showed a fixed
        // currency or a fixed status would fail at least one row.
        QTest::newRow("off sale in TWD") << QByteArray("OFF_SALE") << QByteArray("TWD");
        QTest::newRow("on sale in USDT") << QByteArray("ON_SALE") << QByteArray("USDT");
    }
    void theDetailsShowThePriceAndStatusOfTheRow()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, currency);
        api::Json product =
            adminProductsPageProductJson(2, u"apple"_qs, status.constData(), 1199, 5, 10, u"2026-03-09T23:30:00"_qs);
        product["currency"] = currency.toStdString();
        // A page with this one product, which is why openPage() below is told to wait for a single
        // row.
        const QByteArray reply =
            QByteArray::fromStdString(api::Json{{"content", api::Json::array({product})}, {"totalElements", 1}}.dump());
        features::product::ProductDetailViews views;
        QVERIFY(openPage(nullptr, 1280, &views, reply, 1));
        // Takes the text from the same formatter as the expected value and also checks that it
        // ends in the product's currency. Without the second check, two equal but wrong texts
        // would pass.
        const QString rowPrice = formatAdminProductPrice(m_page->products().first());
        QVERIFY(rowPrice.endsWith(QString::fromLatin1(currency)));
        QVERIFY(clickTool(u"adminProductDetailsButton_2"_qs));
        QDialog *dialog = dialogNamed(u"productPreviewDialog"_qs);
        QVERIFY(dialog);
        auto *price = dialog->findChild<QLabel *>(u"productInfoPrice"_qs);
        QVERIFY(price);
        QCOMPARE(price->text(), rowPrice);
        auto *chip = dialog->findChild<ProductStatusChip *>(u"adminProductDetailsStatus"_qs);
        QVERIFY(chip);
        QCOMPARE(chip->config().label, ProductStatusConfig::getStatusText(QString::fromLatin1(status)));
        // The stock chip must exist but be hidden, because the sale status chip speaks for the
        // product here. isVisibleTo() asks whether it would show inside the dialog, whatever the
        // state of the dialog itself.
        auto *stock = dialog->findChild<QLabel *>(u"productInfoStatusChip"_qs);
        QVERIFY(stock && !stock->isVisibleTo(dialog));
        dialog->reject();
    }
    // Runs before each test and data row. Thirty seconds before midnight is chosen so that a step
    // of less than the cache's minute already crosses into the next day.
    void init() { m_now = QDateTime(QDate(2026, 3, 10), QTime(23, 59, 30)); }
    // Runs after each row, also after a failed one. The page goes first because it uses services
    // that belong to the harness, and stop() comes last.
    void cleanup()
    {
        m_page.reset();
        m_drafts.requests.clear();
        m_h.stop();
    }

    // Compares the column widths and the scroll position at three moments: at rest on page one,
    // while page two is loading, and once its rows are in.
    void turningThePageKeepsTheColumnsAndBringsTheNewRowsIntoView()
    {
        QVERIFY(openPage(nullptr, 1280, nullptr, adminProductsTurnPageJson(1, u"Tea "_qs), 10));
        // A lower window makes the content taller than the view. Without a scroll range, there
        // would be no position to keep or to restore.
        m_page->resize(1280, 600);
        AdminDataTable *table = m_page->dataView()->table();
        // The widths read below are the reference for page two, so the table has to be shown and
        // its widths asked for at least twice before they are noted.
        QTRY_VERIFY(table->isVisible() && table->widthRequests() >= 2);
        QScrollBar *bar = m_page->scroller()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        const QList<int> widths = adminProductsColumnWidths(table->header());
        // At the foot of the page, where the pager is.
        bar->setValue(bar->maximum());
        // Read back from the bar instead of assumed, together with the height, for comparison
        // during loading.
        const int scrolled = bar->value();
        const int viewHeight = m_page->dataView()->height();

        porlu::test::CannedReply held;
        held.body = adminProductsTurnPageJson(
            11,
            u"A much longer title for a product of the second page, one that no column is wide enough for, number "_qs);
        // The server records the request but keeps its reply back, so the loading state lasts as
        // long as the checks need. It ends at releaseHeldReplies().
        held.held = true;
        m_h.server.on("POST", "/admin/products/search", held);
        auto *next = m_page->pager()->findChild<QToolButton *>(u"adminPagerNext"_qs);
        QVERIFY(next);
        QTest::mouseClick(next, Qt::LeftButton);
        // Once the server has seen the search for page 2, the page is certainly waiting for the
        // held reply, so the loading checks can follow at once.
        QTRY_COMPARE(lastSearch().value("page", 0), 2);
        // While the next page loads, its placeholders take the rows' room: nothing moves.
        QVERIFY(m_page->pageState().isLoading());
        QCOMPARE(m_page->dataView()->height(), viewHeight);
        QCOMPARE(bar->value(), scrolled);
        m_h.server.releaseHeldReplies();

        // Id 11 is the first of the second page, so this cannot be satisfied by the old rows.
        QTRY_VERIFY(!m_page->products().isEmpty() && m_page->products().first().id == 11
                    && !m_page->pageState().isLoading());
        QTRY_VERIFY(table->isVisible());
        // The new titles are far longer than "Tea 1", so columns fitted to their content again
        // would have changed here.
        QCOMPARE(adminProductsColumnWidths(table->header()), widths);
        // Back up to the top of the new rows, not to the top of the page above the cards and the query bar.
        const int tableTop = m_page->dataView()->mapTo(m_page->scroller()->widget(), QPoint(0, 0)).y();
        QCOMPARE(bar->value(), tableTop - BaseManagementPageFrame::kPagingScrollMargin);
        // Rules out a plain jump to the very top, which would put the cards and the query bar back
        // in view instead of the rows.
        QVERIFY(bar->value() > 0);
        QVERIFY(m_page->pager()->isVisible());
        // The long titles are cut in their column, whole in their tooltips.
        const QModelIndex title = table->model()->index(0, 0);
        // Built by hand with just the cell's rectangle and its view, to ask the delegate whether
        // the text fits without painting it.
        QStyleOptionViewItem option;
        option.rect = table->view()->visualRect(title);
        option.widget = table->view();
        QVERIFY(AdminCellDelegate::isCellTextCut(option, title));
    }

    void theFirstLoadAsksForPageOneWithoutFilters()
    {
        QVERIFY(openPage());
        const api::Json body = lastSearch();
        QCOMPARE(body.value("page", 0), 1);
        QCOMPARE(body.value("size", 0), AdminPageState::kDefaultPageSize);
        // An absent key and a JSON null both count as "no filter". contains() is asked first
        // because a const object must not be indexed by a key it lacks; the key is passed as the
        // message, so a failure names it.
        for (const char *key : {"status", "category", "startDate", "endDate"})
            QVERIFY2(!body.contains(key) || body[key].is_null(), key);
    }

    void eachFilterGoesIntoTheSearchAndStaysForPaging_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sent"); // empty: the key is absent
        QTest::newRow("status") << "adminProductStatusField"
                                << "OFF_SALE"
                                << "status"
                                << "OFF_SALE";
        QTest::newRow("category") << "adminProductCategoryField"
                                  << "ELECTRONICS"
                                  << "category"
                                  << "ELECTRONICS";
        // The entry for all categories carries an empty string as its data; it must lead to no
        // category in the body, not to an empty one.
        QTest::newRow("every category") << "adminProductCategoryField"
                                        << ""
                                        << "category"
                                        << "";
        // SERVICE can be chosen in the field but is not sent as a category, so the body must look
        // as if none had been picked.
        QTest::newRow("errands") << "adminProductCategoryField"
                                 << "SERVICE"
                                 << "category"
                                 << "";
    }
    void eachFilterGoesIntoTheSearchAndStaysForPaging()
    {
        QFETCH(QString, field);
        QFETCH(QString, choice);
        QFETCH(QString, key);
        QFETCH(QString, sent);
        QVERIFY(openPage());
        auto *combo = m_page->findChild<QueryComboField *>(field)->comboBox();
        const int at = combo->findData(QVariant(choice));
        QVERIFY(at >= 0);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the next line emits it to complete the imitation.
        combo->setCurrentIndex(at);
        Q_EMIT combo->activated(at);
        search();
        // Page 1 is the search just made. Page 2 is then asked for without touching the fields, so
        // a filter found in its body was kept by the page.
        for (int page : {1, 2}) {
            if (page == 2) {
                const int before = searches();
                m_page->onPageChanged(2);
                QTRY_COMPARE(searches(), before + 1);
            }
            const api::Json body = lastSearch();
            QCOMPARE(body.value("page", 0), page);
            const std::string key8 = key.toStdString();
            if (sent.isEmpty())
                QVERIFY(!body.contains(key8) || body[key8].is_null());
            else
                QCOMPARE(QString::fromStdString(body[key8].get<std::string>()), sent);
        }
    }

    void aDateRangeIsSentAndClearDropsEveryFilter()
    {
        QVERIFY(openPage());
        m_page->setDateRange(QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                             QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59)));
        m_page->setStatusFilter(u"ON_SALE"_qs);
        search();
        api::Json body = lastSearch();
        // Compares the start of the text only, so whatever may follow the seconds, such as a
        // fraction or a zone, is left open.
        QVERIFY(QString::fromStdString(body["startDate"].get<std::string>()).startsWith(u"2026-03-01T00:00:00"_qs));
        QVERIFY(QString::fromStdString(body["endDate"].get<std::string>()).startsWith(u"2026-03-10T23:59:59"_qs));
        // Moves to page 2 first; otherwise page 1 after Clear would prove nothing about the page
        // number being reset.
        m_page->onPageChanged(2);
        QTRY_COMPARE(lastSearch().value("page", 0), 2);
        const int before = searches();
        QTest::mouseClick(queryBar()->clearButton(), Qt::LeftButton);
        QTRY_COMPARE(searches(), before + 1);
        body = lastSearch();
        QCOMPARE(body.value("page", 0), 1);
        for (const char *key : {"status", "category", "startDate", "endDate"})
            QVERIFY2(!body.contains(key) || body[key].is_null(), key);
        // The field itself must be empty too, or the bar would show a filter that the search no
        // longer carries.
        QVERIFY(!m_page->findChild<QueryComboField *>(u"adminProductStatusField"_qs)->value().isValid());
    }

    void theCardsCountThePageAndKeepTheirCountsForAMinute()
    {
        QVERIFY(openPage());
        const auto card = [this](const char *name) {
            return m_page->findChild<AdminStatCard *>(QString::fromLatin1(name))->value();
        };
        QCOMPARE(card("adminProductTotalCard"), u"4"_qs);
        QCOMPARE(card("adminProductNewTodayCard"), u"2"_qs); // 23:30 the day before does not count
        // Products 1 and 3; the one off sale and the one waiting for review are left out.
        QCOMPARE(card("adminProductOnSaleCard"), u"2"_qs);
        // Within a minute, after midnight: the kept counts stand.
        m_now = m_now.addSecs(45);
        // 23:59:30 plus 45 s is 00:00:15 on the 11th. A new count would find no product of that
        // day and give 0, so the 2 shows that the kept value was used.
        QCOMPARE(m_page->calculateStats(AdminProductManagementPage::StatType::newProducts), std::optional<qint64>(2));
        // A minute later they are counted again, for the new day.
        m_now = m_now.addSecs(30);
        // Now 75 s after the first count, past the 60 s limit. The clock reads 00:00:45 on the
        // 11th and none of the four products was made that day, hence 0.
        QCOMPARE(m_page->calculateStats(AdminProductManagementPage::StatType::newProducts), std::optional<qint64>(0));
    }

    void eachColumnSortsTheLoadedPage_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<qint64>>("ascending");
        QTest::addColumn<QList<qint64>>("descending"); // equal rows keep their order
        // Capitals sort before small letters: Banana, Cherry, Date, apple. A comparison that
        // ignored case would put product 2 first.
        QTest::newRow("title") << 0 << QList<qint64>{1, 3, 4, 2} << QList<qint64>{2, 4, 3, 1};
        QTest::newRow("price") << 1 << QList<qint64>{2, 4, 1, 3} << QList<qint64>{3, 1, 4, 2};
        QTest::newRow("seller") << 2 << QList<qint64>{1, 2, 3, 4} << QList<qint64>{4, 3, 2, 1};
        // Products 1 and 3 are both ON_SALE and stay in that order in both directions. Descending
        // is therefore 4, 1, 3, 2 and not the ascending list reversed, which would be 4, 3, 1, 2.
        QTest::newRow("status") << 3 << QList<qint64>{2, 1, 3, 4} << QList<qint64>{4, 1, 3, 2};
        // Stock decides here, compared as text: 0, 12, 2, 5. By number, 12 would come last and
        // product 1 with it.
        QTest::newRow("stock/sales as text") << 4 << QList<qint64>{4, 1, 2, 3} << QList<qint64>{3, 2, 1, 4};
    }
    void eachColumnSortsTheLoadedPage()
    {
        QFETCH(int, column);
        QFETCH(QList<qint64>, ascending);
        QFETCH(QList<qint64>, descending);
        QVERIFY(openPage());
        const QList<AdminDataTableColumn> columns = m_page->columns();
        for (const bool up : {true, false}) {
            // Calls the column's own sort handler, as the subject is the resulting order and not
            // the click on a header.
            columns[column].onSort(column, up);
            QList<qint64> ids;
            for (const api::Product &product : m_page->shownRows())
                ids.append(product.id);
            QCOMPARE(ids, up ? ascending : descending);
        }
    }

    void aStatusChangeKeepsSkusServicesAndFees()
    {
        QVERIFY(openPage());
        m_h.server.onJson("POST", "/admin/products/1/update", porlu::test::ProductWire(1).wire());
        QVERIFY(clickTool(u"productStatusEditButton_1"_qs));
        QDialog *dialog = dialogNamed(u"productStatusDialog"_qs);
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QRadioButton *>(u"productStatusChoice_ON_SALE"_qs)->isChecked());
        // Choosing a different status is the whole action; the update is sent without a further
        // button.
        dialog->findChild<QRadioButton *>(u"productStatusChoice_OFF_SALE"_qs)->click();
        QTRY_COMPARE(requestsTo("POST", "/admin/products/1/update").size(), 1);
        const api::Json body = adminProductsPageBodyOf(requestsTo("POST", "/admin/products/1/update").first());
        QCOMPARE(QString::fromStdString(body["status"].get<std::string>()), u"OFF_SALE"_qs);
        // The id must travel as a JSON string. get<std::string>() would throw on a number, so the
        // type is checked along with the value.
        QCOMPARE(QString::fromStdString(body["id"].get<std::string>()), u"1"_qs);
        QVERIFY(body["skus"] == api::Json::array({"s-1"}));
        QVERIFY(body["pickupServiceTypes"] == api::Json::array({"HOME_DELIVERY", "PLATFORM_DELIVERY"}));
        // BLACK_CAT comes back under its own key. The status change passes the stored fees through
        // untouched, unlike the edit form.
        QVERIFY(body["pickupServiceTypeFees"] == (api::Json{{"BLACK_CAT", 80}, {"PLATFORM_DELIVERY", 30}}));
        QTRY_COMPARE(searches(), 2); // the reload
    }

    void theSameStatusOrADismissedDialogSendsNothing()
    {
        QVERIFY(openPage());
        QVERIFY(clickTool(u"productStatusEditButton_1"_qs));
        QDialog *dialog = dialogNamed(u"productStatusDialog"_qs);
        QVERIFY(dialog);
        // Picks the status the product already has: the dialog closes as after a real choice, but
        // no update may follow.
        dialog->findChild<QRadioButton *>(u"productStatusChoice_ON_SALE"_qs)->click();
        QTRY_VERIFY(!m_page->findChild<QDialog *>(u"productStatusDialog"_qs));
        QVERIFY(clickTool(u"productStatusEditButton_1"_qs));
        dialog = dialogNamed(u"productStatusDialog"_qs);
        QVERIFY(dialog);
        dialog->reject();
        QTRY_VERIFY(!m_page->findChild<QDialog *>(u"productStatusDialog"_qs));
        // That nothing was sent can be judged only after a request already on its way would have
        // arrived, so the barrier stands before the count.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(requestsTo("POST", "/admin/products/1/update").isEmpty());
    }

    void deletion_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::newRow("confirmed") << true << 200;
        QTest::newRow("cancelled") << false << 200;
        // The server refuses with 500; the body stays the same as in the other rows, so the HTTP
        // status alone has to decide the outcome.
        QTest::newRow("failed") << true << 500;
    }
    void deletion()
    {
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QVERIFY(openPage());
        m_h.server.onJson("DELETE", "/products/2", R"({"success":true,"data":"2"})", status);
        QVERIFY(clickTool(u"adminProductDeleteButton_2"_qs));
        AdminConfirmDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_page->findChild<AdminConfirmDialog *>()) && dialog->isVisible());
        // The question must name the product, so that the user sees which row is about to go.
        QVERIFY(dialog->messageLabel()->text().contains(u"apple"_qs));
        if (!confirm) {
            dialog->cancelButton()->click();
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            QVERIFY(requestsTo("DELETE", "/products/2").isEmpty());
            // Still just the first load: a cancelled deletion must not reload the list.
            QCOMPARE(searches(), 1);
            return;
        }
        dialog->confirm();
        QTRY_COMPARE(requestsTo("DELETE", "/products/2").size(), 1);
        const auto &l = l10n::catalogue();
        // Waits for a toast to exist before its message is read, as current() is dereferenced in
        // both branches.
        QTRY_VERIFY(core::AppToast::current(m_page.get()));
        if (status == 200) {
            QTRY_COMPARE(core::AppToast::current(m_page.get())->message(), l.adminProductDeleted());
            QTRY_COMPARE(searches(), 2);
        } else {
            // The failure text is built with an empty reason and used as a prefix, so the test
            // does not fix the wording of the reason. This works as long as the reason stands at
            // the end of the text.
            QTRY_VERIFY(
                core::AppToast::current(m_page.get())->message().startsWith(l.adminProductDeleteFailed(QString())));
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            QCOMPARE(searches(), 1);
            // The row stays in the list, since the server did not delete it.
            QCOMPARE(m_page->products().size(), 4);
        }
        // Lets a reload come to its end before cleanup() destroys the page.
        QTRY_VERIFY(!m_page->pageState().isLoading());
    }

    // The second row takes a detour through the preview and must end in the same single request as
    // the direct way.
    void anEditIsConfirmedAgainstItsSummaryAndSentOnce_data()
    {
        QTest::addColumn<bool>("previewFirst");
        QTest::newRow("confirm") << false;
        QTest::newRow("preview, then confirm") << true;
    }
    void anEditIsConfirmedAgainstItsSummaryAndSentOnce()
    {
        QFETCH(bool, previewFirst);
        QVERIFY(openPage());
        m_h.server.onJson("POST", "/admin/products/1/update", porlu::test::ProductWire(1).wire());
        FormDialog *form = openEdit(1);
        QVERIFY(form);
        form->textField(u"title"_qs)->setText(u"Banana bunch"_qs);
        form->saveButton()->click();
        QDialog *confirm = dialogNamed(u"productUpdateConfirmDialog"_qs);
        QVERIFY(confirm);
        // The title is the one field changed, so its line is the first of the summary and shows
        // the old and the new value.
        const QString nameLine = confirm->findChild<QLabel *>(u"productChangeLine_0"_qs)->text();
        QCOMPARE(nameLine,
                 u"• "_qs + l10n::catalogue().adminProductChangeProductName() + u": Banana → Banana bunch"_qs);
        if (previewFirst) {
            confirm->findChild<QPushButton *>(u"productUpdatePreviewButton"_qs)->click();
            QPushButton *close = nullptr;
            QTRY_VERIFY((close = m_page->findChild<QPushButton *>(u"productUpdatePreviewCloseButton"_qs))
                        && close->isVisible());
            // The preview is only a look: nothing may reach the server until the confirmation's
            // own button is pressed.
            QVERIFY(requestsTo("POST", "/admin/products/1/update").isEmpty());
            close->click();
            // Looked up again instead of reusing the old pointer, since the confirmation shown
            // after the preview need not be the same object.
            confirm = dialogNamed(u"productUpdateConfirmDialog"_qs);
            QVERIFY(confirm);
        }
        confirm->findChild<QPushButton *>(u"productUpdateConfirmButton"_qs)->click();
        QTRY_COMPARE(requestsTo("POST", "/admin/products/1/update").size(), 1);
        const api::Json body = adminProductsPageBodyOf(requestsTo("POST", "/admin/products/1/update").first());
        // The field is called title in the form but travels as "name" in the update.
        QCOMPARE(QString::fromStdString(body["name"].get<std::string>()), u"Banana bunch"_qs);
        QCOMPARE(QString::fromStdString(body["currency"].get<std::string>()), u"TWD"_qs);
        QCOMPARE(body["price"].get<double>(), 12.5);
        QVERIFY(body["skus"] == api::Json::array({"s-1"}));
        // Platform delivery, which the form cannot show, goes back unchanged.
        QVERIFY(body["pickupServiceTypes"] == api::Json::array({"HOME_DELIVERY", "PLATFORM_DELIVERY"}));
        // The fixture's BLACK_CAT fee of 80 has become the HOME_DELIVERY fee on its way through
        // the form, while the platform fee of 30 is kept. 80.0 and 80 compare equal, so the
        // number's form does not matter.
        QVERIFY(body["pickupServiceTypeFees"] == (api::Json{{"HOME_DELIVERY", 80.0}, {"PLATFORM_DELIVERY", 30}}));
        QTRY_VERIFY(!m_page->findChild<FormDialog *>());
        QTRY_COMPARE(searches(), 2);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // Counted a second time after the barrier, because the earlier wait ended at the first
        // request and would not have noticed one that followed it.
        QCOMPARE(requestsTo("POST", "/admin/products/1/update").size(), 1);
    }

    void aCancelledConfirmationOrAFailedUpdateKeepsTheForm_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("server error") << false;
    }
    void aCancelledConfirmationOrAFailedUpdateKeepsTheForm()
    {
        QFETCH(bool, cancel);
        QVERIFY(openPage());
        // Used by the second row; in the cancelled one the confirmation is closed before an update
        // is asked for.
        m_h.server.onJson("POST", "/admin/products/1/update", R"({"message":"boom"})", 500);
        FormDialog *form = openEdit(1);
        QVERIFY(form);
        form->textField(u"title"_qs)->setText(u"Banana split"_qs);
        form->saveButton()->click();
        QDialog *confirm = dialogNamed(u"productUpdateConfirmDialog"_qs);
        QVERIFY(confirm);
        confirm->findChild<QPushButton *>(cancel ? u"productUpdateCancelButton"_qs : u"productUpdateConfirmButton"_qs)
            ->click();
        if (cancel) {
            QTRY_VERIFY(!m_page->findChild<QDialog *>(u"productUpdateConfirmDialog"_qs));
        } else {
            QTRY_COMPARE(requestsTo("POST", "/admin/products/1/update").size(), 1);
            QTRY_VERIFY(core::AppToast::current(m_page.get()));
            QVERIFY(core::AppToast::current(m_page.get())
                        ->message()
                        .startsWith(l10n::catalogue().adminProductUpdateFailedWithError(QString())));
        }
        // The form has to be usable again before its text is checked, so that the user can correct
        // the entry and save once more.
        QTRY_VERIFY(!form->isBusy());
        QVERIFY(form->isVisible());
        QCOMPARE(form->textField(u"title"_qs)->text(), u"Banana split"_qs);
        // No reload in either case: the stored product has not changed, and the count stays at the
        // first load.
        QCOMPARE(searches(), 1);
    }

    void theAiDraftSendsTheBuiltRequest()
    {
        QVERIFY(openPage());
        m_page->findChild<QPushButton *>(u"adminProductAiDraftButton"_qs)->click();
        QDialog *dialog = dialogNamed(u"aiDraftDialog"_qs);
        QVERIFY(dialog);
        auto *type = dialog->findChild<QComboBox *>(u"aiDraftTypeBox"_qs);
        type->setCurrentIndex(1);
        // The spaces around the hint are there to be trimmed; the request must carry the bare
        // words.
        dialog->findChild<QLineEdit *>(u"aiDraftTitleHintEdit"_qs)->setText(u"  waterproof earbuds  "_qs);
        dialog->findChild<QPushButton *>(u"aiDraftGenerateButton"_qs)->click();
        // One request reaches the recording generator, which openPage() uses when it is given no
        // other.
        QTRY_COMPARE(m_drafts.requests.size(), 1);
        const api::ProductDraftRequest &sent = m_drafts.requests.first();
        QCOMPARE(sent.productType.wireText(), u"DIGITAL_SERVICE"_qs);
        QCOMPARE(sent.titleHint, std::optional<QString>(u"waterproof earbuds"_qs));
        // No picture was added in the dialog, so the list must be empty.
        QVERIFY(sent.imageUrls.isEmpty());
        QTRY_VERIFY(!m_page->findChild<QDialog *>(u"aiDraftProgressDialog"_qs));
        QTRY_VERIFY(core::AppToast::current(m_page.get()));
        // The toast shows the title from the generator's answer, with its capital W, and not the
        // hint typed above.
        QCOMPARE(core::AppToast::current(m_page.get())->message(), u"Waterproof earbuds"_qs);
        // Cancel sends nothing.
        m_page->findChild<QPushButton *>(u"adminProductAiDraftButton"_qs)->click();
        dialog = dialogNamed(u"aiDraftDialog"_qs);
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(u"aiDraftCancelButton"_qs)->click();
        QTRY_VERIFY(!m_page->findChild<QDialog *>(u"aiDraftDialog"_qs));
        // The count stays at the one request from the first half of the test.
        QCOMPARE(m_drafts.requests.size(), 1);
    }

    void theDefaultGeneratorFailsWithItsReason()
    {
        // Takes the place of the recording generator for this test, so the failure comes from the
        // class itself and not from a reply set up here.
        UnavailableAiDraftGenerator unavailable;
        QVERIFY(openPage(&unavailable));
        m_page->findChild<QPushButton *>(u"adminProductAiDraftButton"_qs)->click();
        QDialog *dialog = dialogNamed(u"aiDraftDialog"_qs);
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(u"aiDraftGenerateButton"_qs)->click();
        QTRY_VERIFY(core::AppToast::current(m_page.get()));
        // The reason is wrapped in the general failure text, so both the outcome and its cause
        // have to reach the user.
        QCOMPARE(core::AppToast::current(m_page.get())->message(),
                 l10n::catalogue().adminAiDraftGenerationFailed(l10n::catalogue().adminAiDraftUnavailable()));
        // The progress dialog must be gone after a failure as well, or it would keep covering the
        // page.
        QVERIFY(!m_page->findChild<QDialog *>(u"aiDraftProgressDialog"_qs));
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void renders()
    {
        QFETCH(bool, dark);
        // Set before openPage(), so the widgets are created under the theme they are drawn in.
        AdminHarness::useTheme(dark);
        const QString theme = dark ? u"dark"_qs : u"light"_qs;
        QVERIFY(openPage());
        QVERIFY(AdminHarness::render(m_page.get(), u"admin_products_list_"_qs + theme));
        FormDialog *form = openEdit(1);
        QVERIFY(form);
        QVERIFY(AdminHarness::render(form, u"admin_products_form_"_qs + theme));
        // Changes the stock from 12 to 20, so the confirmation has a difference to list in its
        // picture.
        form->textField(u"stock"_qs)->setText(u"20"_qs);
        form->saveButton()->click();
        QDialog *confirm = dialogNamed(u"productUpdateConfirmDialog"_qs);
        QVERIFY(confirm);
        QVERIFY(AdminHarness::render(confirm, u"admin_products_confirm_"_qs + theme));
        // Closed from the top down: first the confirmation, then the form it was opened from, so
        // the list is free again for the last picture.
        confirm->reject();
        form->reject();
        m_page->resize(560, 800);
        // At 560 wide the page switches to its narrow layout; the picture waits for that, or it
        // could still show the table.
        QTRY_VERIFY(m_page->isNarrow());
        QVERIFY(AdminHarness::render(m_page.get(), u"admin_products_cards_"_qs + theme));
        // The theme is set through a static call and outlives the page, so it is put back to light
        // for whatever runs next.
        AdminHarness::useTheme(false);
    }
};

// Supplies main() with a QApplication, which the widgets need. The test class has Q_OBJECT in a
// .cpp file, so the moc output is included right after it; without that the test slots would have
// no meta-object code to link to.
QTEST_MAIN(AdminProductsPageTest)
#include "tst_admin_products_page.moc"
