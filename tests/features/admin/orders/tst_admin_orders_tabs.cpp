// The administrators' orders, disputes and customer-issue pages with real widgets against the fake server:
// the request bodies each filter sends, the statistic cards, the detail dialogs, the judgement and the reply
// flows, the three routes standing alone, and renders of each page and dialog.
#include "admin_test_support.h"
#include "wire_fixtures.h"

#include "features/admin/framework/admin_data_table.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_pager.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/orders/admin_order_detail_dialog.h"
#include "features/admin/orders/customer_issue_management_page.h"
#include "features/admin/orders/dispute_detail_dialog.h"
#include "features/admin/orders/dispute_management_page.h"
#include "features/admin/orders/judge_dispute_dialog.h"
#include "features/admin/orders/order_display.h"
#include "features/admin/orders/order_management_page.h"
#include "features/admin/orders/process_issue_dialog.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/product_cached_image.h"

#include "app_localizations.h"

#include "localizations_scope.h"
#include "thai_line_ends.h"
#include <QPointer>

#include "porlu/api/api/admin_orders_api.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTimeZone>
#include <QToolButton>
#include <QtMath>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;
using porlu::test::OrderWire;

namespace {

// Returns the JSON bodies of the requests recorded for one path, in the server's order, so callers
// can take first(), last() or the count. The method is not compared. A body that is no JSON object
// still counts, as an empty object, so size() is always the number of requests.
QList<QJsonObject> bodiesTo(const test::FakeMarketplaceServer &server, const QByteArray &path)
{
    QList<QJsonObject> bodies;
    for (const test::RecordedRequest &request : server.requests()) {
        if (request.path == path)
            bodies.append(QJsonDocument::fromJson(request.body).object());
    }
    return bodies;
}

// Counts by method and path together. Tests often take this count before an action and compare it
// afterwards, either with one more for a reload or with the same number to show that nothing was
// sent.
int requestsTo(const test::FakeMarketplaceServer &server, const QByteArray &method, const QByteArray &path)
{
    int count = 0;
    for (const test::RecordedRequest &request : server.requests()) {
        if (request.method == method && request.path == path)
            ++count;
    }
    return count;
}

// Builds a list reply. The total is given apart from the rows, so ten rows can claim a total of 25
// and make further pages exist. The page number and size are left out unless given; the
// customer-issue test passes them to see the pager follow the answer instead of the request.
QByteArray adminOrdersTabsPageJson(const QList<api::Json> &rows, qint64 total,
                                   std::optional<qint64> number = std::nullopt,
                                   std::optional<qint64> size = std::nullopt)
{
    api::Json content = api::Json::array();
    for (const api::Json &row : rows)
        content.push_back(row);
    api::Json page = {{"content", content}, {"totalElements", total}};
    if (number)
        page["number"] = *number;
    if (size)
        page["size"] = *size;
    return test::wire(page);
}

// A null reply leaves sellerReply out altogether, while an empty string is written as one; the
// dispute list has to treat both as unanswered, so the two must stay distinguishable here. The
// markup in the description is deliberate input: the detail dialog is expected to show it
// literally.
api::Json disputeJson(const std::string &id, const std::string &status, api::Json reply = nullptr)
{
    api::Json dispute = {{"id", id},
                         {"version", 1},
                         {"buyerId", 7},
                         {"sellerId", 1002},
                         {"status", status},
                         {"description", "Broken <b>lid</b>"},
                         {"createdAt", "2026-01-20T10:00:00Z"},
                         {"updatedAt", "2026-01-21T10:00:00Z"}};
    if (!reply.is_null())
        dispute["sellerReply"] = reply;
    return dispute;
}

// The user is "buyer" in every issue built here, which is what the detail test expects back when
// the fetched record names no user.
api::Json adminOrdersTabsIssueJson(const std::string &id, const std::string &status,
                                   const std::string &type = "ORDER_ISSUE")
{
    return {{"id", id},
            {"userId", 7},
            {"username", "buyer"},
            {"issueType", type},
            {"content", "Where is my parcel?"},
            {"status", status},
            {"createdAt", "2026-01-20T10:00:00Z"},
            {"updatedAt", "2026-01-20T10:00:00Z"}};
}

// Wraps the JSON so that a fixture can be adjusted inline with with() and then passed wherever an
// api::Json is wanted, through the implicit conversion. with() returns a new value and leaves the
// one it is called on unchanged.
struct DeliveryWire {
    api::Json json;
    DeliveryWire with(test::WireKeys keys) const { return {test::withKeys(json, keys)}; }
    operator api::Json() const { return json; }
};

// Bound to order A7, the order whose detail dialog the tests open; only the delivery status varies
// by argument, and further keys go through with().
DeliveryWire deliveryJson(const char *status)
{
    return {{{"orderId", "A7"},
             {"shippingAddress", "No. 1 Road"},
             {"status", status},
             {"createdAt", "2026-01-20T10:00:00Z"},
             {"updatedAt", "2026-01-20T10:00:00Z"}}};
}

// Whether the body carries the key with a value (the client writes an unset member as null).
bool carries(const QJsonObject &body, const char *key)
{
    // Absent and null count as the same thing, so a test for a filter that was not set holds
    // whichever way the client writes it. An empty array or an empty string counts as carried.
    return body.contains(QLatin1String(key)) && !body.value(QLatin1String(key)).isNull();
}

// Polls until the current page is of the wanted type. The cast tells the new page from one of
// another type that may still be showing after a route change. The result of the wait is dropped,
// so a timeout shows up as a null pointer, which callers check before going on.
template<class Page>
Page *waitForPage(AdminHarness &h)
{
    Page *page = nullptr;
    (void)porlu::test::waitFor([&] {
        page = qobject_cast<Page *>(h.currentPage());
        return page != nullptr;
    });
    return page;
}

// Null when the page has no such field at the moment. The tests use that as a check of its own,
// for instance for the time range field, which exists only while a date type is chosen.
template<class Field>
Field *field(QWidget *page, const QString &name)
{
    return page->findChild<Field *>(name);
}

// A missing card gives a text that no card is expected to show, so the comparison fails with a
// readable message instead of the test crashing on a null pointer.
QString cardValue(QWidget *page, const QString &name)
{
    auto *card = page->findChild<AdminStatCard *>(name);
    return card ? card->value() : u"<none>"_qs;
}

// Gives an empty text while no toast is up, so it can be polled with QTRY_VERIFY and a prefix: the
// check stays false until the toast appears.
QString adminOrdersTabsToastText(QWidget *page)
{
    core::AppToastWidget *toast = core::AppToast::current(page);
    return toast ? toast->message() : QString();
}

// Picks an entry as a user would. setCurrentIndex() alone does not emit activated(), the signal
// QComboBox reserves for a choice made by the user, so it is emitted by hand. The text must match
// an entry in the current locale; if it is not found, the message names it and nothing is chosen.
void chooseEntry(QueryComboField *combo, const QString &text)
{
    QComboBox *box = combo->comboBox();
    const int at = box->findText(text);
    QVERIFY2(at >= 0, qPrintable(text));
    box->setCurrentIndex(at);
    Q_EMIT box->activated(at);
}

// Clears first, so the field ends up with just the given text, then sends key events instead of
// calling setText(), so that whatever listens to or limits typing takes part.
void adminOrdersTabsTypeInto(TextInputField *input, const QString &text)
{
    input->lineEdit()->clear();
    QTest::keyClicks(input->lineEdit(), text);
}

} // namespace

// All tests share one harness with its fake server. A test registers its replies first, then calls
// start() and opens a route, since opening a page already sends its first search. Replies arrive
// through the event loop, so whatever depends on one is awaited with a QTRY macro, while what must
// already hold is checked directly.
class AdminOrdersTabsTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;

    // The reply is registered before the route opens because the page searches on opening. A
    // failed QVERIFY leaves just this helper, so callers still check that they got a page.
    void openOrders(const QByteArray &reply = adminOrdersTabsPageJson({}, 0))
    {
        m_h.server.onJson("POST", "/admin/orders/search", reply);
        QVERIFY(m_h.start());
        m_h.open(core::OrderManagementRoute());
    }

    // A list of the one order A7, and its detail dialog opened by a click on the row's details button.
    void openOrderA7Detail(AdminOrderDetailDialog *&dialog)
    {
        // The caller must have registered the reply for GET /admin/orders/A7, as the click makes
        // the dialog ask for it. The dialog comes back through the parameter because the QVERIFY
        // macros need a function that returns void; callers set it to null first and check it,
        // which also covers an early exit here.
        openOrders(adminOrdersTabsPageJson({OrderWire("A7")}, 1));
        auto *page = waitForPage<OrderManagementPage>(m_h);
        QVERIFY(page);
        // The row's button exists only once the search reply has arrived and the table is built,
        // hence the wait before the click.
        QTRY_VERIFY(page->findChild<QToolButton *>(u"orderDetails_A7"_qs));
        QTest::mouseClick(page->findChild<QToolButton *>(u"orderDetails_A7"_qs), Qt::LeftButton);
        QTRY_VERIFY(page->openDialog());
        dialog = qobject_cast<AdminOrderDetailDialog *>(page->openDialog());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Harness set-up runs once for the whole class. Traditional Chinese is the base locale
        // that most expected texts are written in; a test that switches to English or Thai sets it
        // back before it ends.
        QVERIFY(m_h.initialise());
        l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
    }
    void cleanup()
    {
        // Runs after every test and every data row, failed ones included. The recorded requests
        // are dropped so that the absolute counts in the tests start at zero, and the theme goes
        // back to light for tests that do not set one.
        m_h.stop();
        m_h.server.clearRequests();
        AdminHarness::useTheme(false);
    }

    // ---- orders ---------------------------------------------------------------------------------------

    void ordersSearchBodyFollowsTheFilters_data()
    {
        // The expected object holds just the members that the filters decide; page, size and order
        // number are the same for all rows and are checked apart. A filter missing from it must be
        // missing from the body as well.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("seller");
        QTest::addColumn<QString>("dateType");
        QTest::addColumn<bool>("range");
        QTest::addColumn<QJsonObject>("expected");
        // With no status chosen the body still has the member, as an empty array, and not as null.
        QTest::newRow("nothing chosen") << QString() << QString() << QString() << QString() << false
                                        << QJsonObject{{"status", QJsonArray{}}};
        // Ids are typed as text but sent as JSON numbers: "0034" becomes 34. A string "34" would
        // not equal the expected value.
        QTest::newRow("status and integer ids")
            << u"BUYER_CONFIRMED"_qs << u"12"_qs << u"0034"_qs << QString() << false
            << QJsonObject{{"status", QJsonArray{"BUYER_CONFIRMED"}}, {"buyerId", 12}, {"sellerId", 34}};
        // Input that is no whole number does not block the search or reach the server; the id is
        // simply left out.
        QTest::newRow("ids that are no integers")
            << QString() << u"12a"_qs << u"1.5"_qs << QString() << false << QJsonObject{{"status", QJsonArray{}}};
        // A date type is sent even with no range given, and in that case no start date goes with
        // it.
        QTest::newRow("date type without range")
            << QString() << QString() << QString() << u"更新時間"_qs << false
            << QJsonObject{{"status", QJsonArray{}}, {"searchDateType", "UPDATED_TIME"}};
        QTest::newRow("date type with range")
            << QString() << QString() << QString() << u"創建時間"_qs << true
            << QJsonObject{{"status", QJsonArray{}}, {"searchDateType", "CREATED_TIME"}};
    }
    void ordersSearchBodyFollowsTheFilters()
    {
        QFETCH(QString, status);
        QFETCH(QString, buyer);
        QFETCH(QString, seller);
        QFETCH(QString, dateType);
        QFETCH(bool, range);
        QFETCH(QJsonObject, expected);
        openOrders();
        auto *page = waitForPage<OrderManagementPage>(m_h);
        QVERIFY(page);
        // Opening the page is the first search; the counts below build on this one.
        QTRY_COMPARE(bodiesTo(m_h.server, "/admin/orders/search").size(), 1);
        QVERIFY(!field<DateRangePickerField>(page, u"orderQueryTimeRange"_qs));
        // The row names the status as the server does, while the drop-down is searched by its
        // label, so the text goes through the enum to the label. Both optionals are dereferenced,
        // so a new row must use a known status that has a label.
        if (!status.isEmpty())
            chooseEntry(field<StatusDropdownField>(page, u"orderQueryStatus"_qs),
                        *adminOrderStatusLabel(*api::OrderStatusEnum::fromWireText(status)));
        if (!buyer.isEmpty())
            adminOrdersTabsTypeInto(field<TextInputField>(page, u"orderQueryBuyer"_qs), buyer);
        if (!seller.isEmpty())
            adminOrdersTabsTypeInto(field<TextInputField>(page, u"orderQuerySeller"_qs), seller);
        adminOrdersTabsTypeInto(field<TextInputField>(page, u"orderQueryNumber"_qs), u"A-1"_qs);
        if (!dateType.isEmpty()) {
            // Choosing a date type is what brings up the range field, so the range can be set only
            // after this.
            chooseEntry(field<StatusDropdownField>(page, u"orderQueryDateType"_qs), dateType);
            QTRY_VERIFY(field<DateRangePickerField>(page, u"orderQueryTimeRange"_qs));
        }
        // The bounds are in UTC, so the instants compared below do not depend on the time zone of
        // the machine.
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime end(QDate(2026, 1, 31), QTime(23, 59, 59), Qt::UTC);
        // The range is handed to the page directly instead of being picked in the field's
        // calendar.
        if (range)
            page->setTimeRange(start, end);
        QTest::mouseClick(page->findChild<QPushButton *>(u"orderQuerySearch"_qs), Qt::LeftButton);
        // Exactly two searches: changing the filters sends nothing by itself, only the button
        // does.
        QTRY_COMPARE(bodiesTo(m_h.server, "/admin/orders/search").size(), 2);
        const QJsonObject body = bodiesTo(m_h.server, "/admin/orders/search").last();
        // Order pages count from 1 on the wire; dispute pages count from 0.
        QCOMPARE(body.value("page").toInt(), 1);
        QCOMPARE(body.value("size").toInt(), 10);
        QCOMPARE(body.value("orderId").toString(), u"A-1"_qs);
        QCOMPARE(body.value("status"), expected.value("status"));
        // Presence is compared first, in both directions, then the value. QJsonValue comparison
        // includes the type, so an id sent as a string would fail.
        for (const char *key : {"buyerId", "sellerId", "searchDateType"}) {
            QCOMPARE(carries(body, key), expected.contains(QLatin1String(key)));
            if (carries(body, key))
                QCOMPARE(body.value(QLatin1String(key)), expected.value(QLatin1String(key)));
        }
        QCOMPARE(carries(body, "startDate"), range);
        if (range) {
            // The texts are parsed and compared as instants, which leaves the exact notation, such
            // as milliseconds or the zone suffix, open.
            QCOMPARE(QDateTime::fromString(body.value("startDate").toString(), Qt::ISODateWithMs), start);
            QCOMPARE(QDateTime::fromString(body.value("endDate").toString(), Qt::ISODateWithMs), end);
        }
        // These members must not carry a value in any of the rows, not even when a range is set:
        // the range travels as startDate and endDate, not as startTime and endTime.
        for (const char *absent : {"keyword", "sortBy", "sortDirection", "productId", "startTime", "endTime"})
            QVERIFY2(!carries(body, absent), absent);
    }

    void ordersPageTwoKeepsTheFiltersAndClearDropsThem()
    {
        QList<api::Json> rows;
        // Ten rows fill a page of ten, and the total of 25 makes three pages, so a second page
        // exists to go to.
        for (int at = 0; at < 10; ++at)
            rows.append(OrderWire(std::to_string(100 + at)));
        openOrders(adminOrdersTabsPageJson(rows, 25));
        auto *page = waitForPage<OrderManagementPage>(m_h);
        QVERIFY(page);
        QTRY_COMPARE(page->orders().size(), 10);
        chooseEntry(field<StatusDropdownField>(page, u"orderQueryStatus"_qs),
                    *adminOrderStatusLabel(api::OrderStatusEnum::PENDING_SHIPMENT));
        adminOrdersTabsTypeInto(field<TextInputField>(page, u"orderQueryBuyer"_qs), u"7"_qs);
        QTest::mouseClick(page->findChild<QPushButton *>(u"orderQuerySearch"_qs), Qt::LeftButton);
        QTRY_COMPARE(bodiesTo(m_h.server, "/admin/orders/search").size(), 2);
        // The page change is called directly, as the pager would; what matters is that the new
        // request still carries the status and buyer of the last search.
        page->onPageChanged(2);
        QTRY_COMPARE(bodiesTo(m_h.server, "/admin/orders/search").size(), 3);
        QJsonObject body = bodiesTo(m_h.server, "/admin/orders/search").last();
        QCOMPARE(body.value("page").toInt(), 2);
        QCOMPARE(body.value("status").toArray(), QJsonArray{"PENDING_SHIPMENT"});
        QCOMPARE(body.value("buyerId").toInt(), 7);

        // A date type is chosen but not searched for, so Clear has to drop an unsent filter too,
        // along with the range field that came up with it.
        chooseEntry(field<StatusDropdownField>(page, u"orderQueryDateType"_qs), u"創建時間"_qs);
        QTRY_VERIFY(field<DateRangePickerField>(page, u"orderQueryTimeRange"_qs));
        QTest::mouseClick(page->findChild<QPushButton *>(u"orderQueryClear"_qs), Qt::LeftButton);
        // Clear searches again by itself: the fourth request comes without a click on the search
        // button, and it goes back to page 1.
        QTRY_COMPARE(bodiesTo(m_h.server, "/admin/orders/search").size(), 4);
        body = bodiesTo(m_h.server, "/admin/orders/search").last();
        QCOMPARE(body.value("page").toInt(), 1);
        QCOMPARE(body.value("status").toArray(), QJsonArray{});
        QVERIFY(!carries(body, "buyerId"));
        QVERIFY(!carries(body, "orderId"));
        QVERIFY(!carries(body, "searchDateType"));
        QTRY_VERIFY(!field<DateRangePickerField>(page, u"orderQueryTimeRange"_qs));
        // The visible field must be emptied as well as the request; otherwise the form would show
        // a filter that is no longer applied.
        QCOMPARE(field<TextInputField>(page, u"orderQueryBuyer"_qs)->text(), QString());
    }

    void ordersCardsCountTheLoadedPageAndKeepTheirFiguresForAMinute()
    {
        // Two orders of 10 March and one of 3 March. Today's count is 2 and the volume 12.50 +
        // 9.25 = 21.75, so last week's 100 stays out of both. The pending card looks at the whole
        // loaded page: orders 1 and 3 await shipment, order 2 has shipped.
        m_h.server.onJson(
            "POST", "/admin/orders/search",
            adminOrdersTabsPageJson(
                {OrderWire("1").with({{"createdAt", "2026-03-10T08:00:00Z"}, {"orderAmount", 12.5}}),
                 OrderWire("2").with(
                     {{"createdAt", "2026-03-10T09:00:00Z"}, {"orderAmount", 9.25}, {"status", "SHIPPED"}}),
                 OrderWire("3").with({{"createdAt", "2026-03-03T09:00:00Z"}, {"orderAmount", 100}})},
                3));
        QVERIFY(m_h.start());
        // The page reads the time through the lambda below, which captures this variable by
        // reference, so changing it moves the page's clock. It is declared before the page's owner
        // and is therefore destroyed after the page.
        QDateTime now(QDate(2026, 3, 10), QTime(23, 59, 30));
        // The page is built by hand rather than opened by its route because this is where the
        // clock can be passed in. It gets a page state of its own.
        auto *page = new OrderManagementPage(AdminOrdersServices{m_h.locator().get<api::AdminOrdersApi>()}, nullptr,
                                             std::make_shared<AdminPageState>(), [&now] { return now; });
        // The page has no parent widget, so the pointer owns it and deletes it at the end, also
        // when a check fails on the way.
        std::unique_ptr<OrderManagementPage> owner(page);
        page->resize(1280, 800);
        page->show();
        QTRY_COMPARE(page->orders().size(), 3);
        QTRY_COMPARE(cardValue(page, u"orderStatToday"_qs), u"2"_qs);
        QCOMPARE(cardValue(page, u"orderStatVolume"_qs), u"$21.75"_qs);
        // The order of last week still awaits shipment.
        QCOMPARE(cardValue(page, u"orderStatPending"_qs), u"2"_qs);
        now = now.addSecs(40); // past midnight, within the minute: the kept figures
        QCOMPARE(page->todayOrders(), 2);
        now = now.addSecs(21); // a minute after computing: counted again for the new day
        // 40 + 21 seconds make 61 since the figures were computed at 23:59:30, so they are due
        // again at 00:00:31 on 11 March. None of the orders is from that day, while the pending
        // count does not depend on the date and stays 2.
        QCOMPARE(page->todayOrders(), 0);
        QCOMPARE(page->pendingOrders(), 2);
    }

    void ordersSortByAmountComparesNumbers()
    {
        // The amounts are chosen so that text and number order differ: as text "100.00" comes
        // before "12.50" and "9.50", as numbers the order is 9.5, 12.5, 100.
        openOrders(adminOrdersTabsPageJson(
            {OrderWire("1").amount(12.5), OrderWire("2").amount(9.5), OrderWire("3").amount(100)}, 3));
        auto *page = waitForPage<OrderManagementPage>(m_h);
        QVERIFY(page);
        QTRY_COMPARE(page->orders().size(), 3);
        // Index 4 is the amount column, and the handler gets the same index with true for
        // ascending. The order is read from shownRows(), the rows as displayed.
        page->columns()[4].onSort(4, true);
        QStringList ids;
        for (const api::Order &order : page->shownRows())
            ids.append(order.id);
        QCOMPARE(ids, (QStringList{u"2"_qs, u"1"_qs, u"3"_qs}));
        // Row 1 of the sorted rows is order 1, so its cell reads 12.50, with two decimals and the
        // currency.
        QCOMPARE(page->buildDataRowCells(page->shownRows()[1])[4].text, u"12.50 USDT"_qs);
    }

    // ---- order detail ---------------------------------------------------------------------------------

    void orderDetailShowsItsSections_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("actionCard");
        QTest::addColumn<bool>("recipientCard");
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("amount");

        // The shipping fee of 12.5 is there to show that the order amount is displayed alone: the
        // dialog must say 100.00, not 112.50. The empty remark must not produce a remark row.
        const api::Json order = OrderWire("A7").with({{"orderAmount", 100}, {"shippingFee", 12.5}, {"remark", ""}});
        // With neither a next step nor any action the action card is left out entirely, and
        // without a delivery so is the recipient card.
        QTest::newRow("no delivery, no next step, empty lists")
            << test::wire(
                   {{"order", order}, {"availableActions", api::Json::array()}, {"blockedActions", api::Json::array()}})
            << false << false << QStringList() << QStringList() << u"100.00 USDT"_qs;
        // Nine blocked actions go in and the first five are shown; the others are dropped without
        // a line of their own.
        api::Json nine = api::Json::array();
        for (int at = 0; at < 9; ++at)
            nine.push_back(
                {{"code", "SHIP_LOGISTICS"}, {"label", "Ship " + std::to_string(at)}, {"reasonCode", "NOT_PAID"}});
        QTest::newRow("nine blocked actions")
            << test::wire({{"order", order}, {"blockedActions", nine}}) << true << false
            << QStringList{u"Ship 0：NOT_PAID"_qs, u"Ship 1：NOT_PAID"_qs, u"Ship 2：NOT_PAID"_qs,
                           u"Ship 3：NOT_PAID"_qs, u"Ship 4：NOT_PAID"_qs}
            << QStringList() << u"100.00 USDT"_qs;
        // The fallbacks in order. For a label: the given label, then words for a known code, then
        // the bare code, which is why the blank label of CONFIRM_RECEIVED ends as the code. For a
        // reason: the message, then the trimmed code, then nothing, leaving the label without a
        // colon.
        QTest::newRow("blank labels, reason message over code")
            << test::wire({{"order", test::withKeys(order, {{"orderAmount", 12.5}})},
                           {"nextStep", {{"message", "  Wait for the rider  "}}},
                           {"availableActions",
                            {{{"code", "CONFIRM_RECEIVED"}, {"label", "  "}}, {{"code", "ADMIN_CANCEL_ORDER"}}}},
                           {"blockedActions",
                            {{{"label", "Ship"}, {"reasonMessage", "Not paid yet"}, {"reasonCode", "NOT_PAID"}},
                             {{"label", "Ship"}, {"reasonCode", " NOT_PAID "}},
                             {{"label", "Ship"}}}},
                           {"deliveryDetail", deliveryJson("DELIVERING").with({{"verifyCode", "4321"}})}})
            << true << true << QStringList{u"Ship：Not paid yet"_qs, u"Ship：NOT_PAID"_qs, u"Ship"_qs}
            << QStringList{u"CONFIRM_RECEIVED"_qs, u"Admin cancel order"_qs} << u"12.50 USDT"_qs;
        // A reason code the console knows reads as words, never as the code; an unknown one stays as given.
        QTest::newRow("known reason codes in words")
            << test::wire({{"order", order},
                           {"blockedActions",
                            {{{"code", "ADMIN_JUDGE_DISPUTE"}, {"reasonCode", "NO_PENDING_DISPUTE"}},
                             {{"code", "ADMIN_CANCEL_ORDER"}, {"reasonCode", " ORDER_FINISHED "}}}}})
            << true << false
            << QStringList{u"Judge dispute：No dispute is waiting for a decision"_qs,
                           u"Admin cancel order：The order is already settled"_qs}
            << QStringList() << u"100.00 USDT"_qs;
    }
    void orderDetailShowsItsSections()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, actionCard);
        QFETCH(bool, recipientCard);
        QFETCH(QStringList, blocked);
        QFETCH(QStringList, available);
        QFETCH(QString, amount);
        // The expected texts of all rows are in English, so the locale must change before the
        // dialog is built.
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        m_h.server.onJson("GET", "/admin/orders/A7", body);
        AdminOrderDetailDialog *dialog = nullptr;
        openOrderA7Detail(dialog);
        QVERIFY(dialog);
        // The dialog opens before its data is there, so its cards are looked for only after
        // loading has ended.
        QTRY_VERIFY(!dialog->isLoading());
        QTRY_VERIFY(dialog->findChild<QWidget *>(u"adminOrderInfoCard"_qs));
        // Converted to bool so that presence is compared with the row's expectation in both
        // directions: a card too many fails as well as one too few.
        QCOMPARE(bool(dialog->findChild<QWidget *>(u"adminOrderActionMetadataCard"_qs)), actionCard);
        QCOMPARE(bool(dialog->findChild<QWidget *>(u"adminOrderRecipientCard"_qs)), recipientCard);
        QVERIFY(dialog->findChild<QWidget *>(u"adminOrderItemsCard"_qs));
        // The lines are gathered in the order findChildren() returns them and compared as a list,
        // so a missing, extra or differently ordered line fails.
        QStringList blockedShown;
        for (QLabel *line : dialog->findChildren<QLabel *>(u"adminOrderBlockedAction"_qs))
            blockedShown.append(line->text());
        QCOMPARE(blockedShown, blocked);
        QStringList availableShown;
        for (QToolButton *chip : dialog->findChildren<QToolButton *>(u"adminOrderAvailableAction"_qs))
            availableShown.append(chip->text());
        QCOMPARE(availableShown, available);
        QString amountShown;
        bool remarkRow = false;
        // Value labels share one object name and carry their row's title as accessible name, which
        // is how a value is matched to its row.
        for (QLabel *value : dialog->findChildren<QLabel *>(u"orderDetailValue"_qs)) {
            if (value->accessibleName() == u"Order Amount"_qs)
                amountShown = value->text();
            remarkRow = remarkRow || value->accessibleName() == u"Remark (Optional)"_qs;
        }
        QCOMPARE(amountShown, amount);
        QVERIFY(!remarkRow);

        // Emptied first: an "A7" left by an earlier row would otherwise pass the check without
        // anything having been copied.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(dialog->findChild<QToolButton *>(u"adminOrderNumberCopy"_qs), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"A7"_qs);
        QCOMPARE(adminOrdersTabsToastText(dialog), u"Order Number copied to clipboard"_qs);
        dialog->reject();
        l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
    }

    // In Thai the labels' column widens for "หมายเลขคำสั่งซื้อ" rather than breaking it as "หมายเลขคำ / สั่งซื้อ";
    // no label's line ends inside a word. At a desktop's 11-point font, where the label is wider than 100.
    void orderDetailThaiLabelsKeepTheirWords()
    {
        const QFont before = QApplication::font();
        // The guard puts the application font back on every way out, including a QVERIFY that
        // leaves the test early; the font is global and would change the layout in later tests.
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        QFont desktop = before;
        desktop.setPointSizeF(11);
        QApplication::setFont(desktop);
        l10n::LocalizationsScope::instance().setLocale(u"th"_qs);
        // A remark, a next step and a delivery are included so that the optional rows and cards
        // appear and their labels are measured too.
        m_h.server.onJson("GET", "/admin/orders/A7",
                          test::wire({{"order", OrderWire("A7").with({{"orderAmount", 100}, {"remark", "ด่วน"}})},
                                      {"nextStep", {{"message", "รอผู้ขายจัดส่ง"}}},
                                      {"deliveryDetail", deliveryJson("DELIVERING")}}));
        AdminOrderDetailDialog *dialog = nullptr;
        openOrderA7Detail(dialog);
        QVERIFY(dialog);
        QTRY_VERIFY(!dialog->isLoading());
        QTRY_VERIFY(dialog->findChild<QWidget *>(u"adminOrderInfoCard"_qs));
        const QList<QLabel *> labels = dialog->findChildren<QLabel *>(u"adminOrderDetailLabel"_qs);
        QVERIFY(labels.size() > 8);
        // Bad line ends are collected over all labels and reported together, so one run names
        // every label that breaks.
        QStringList split;
        bool orderNumber = false;
        for (QLabel *label : labels) {
            // Makes sure that the long label this test is about was really among those checked;
            // otherwise the test could pass without having looked at it.
            orderNumber = orderNumber || label->text() == u"หมายเลขคำสั่งซื้อ"_qs;
            // Wrapping is worked out with the label's own font and actual inner width, so the
            // result depends on the width the layout gave the column.
            split << test::lineEndsInsideWords(
                label->text(), test::qtWrappedLines(label->text(), label->font(), label->contentsRect().width()));
        }
        QVERIFY(orderNumber);
        QVERIFY2(split.isEmpty(), qPrintable(split.join(u", "_qs)));
        dialog->reject();
        l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
    }

    void orderDetailOfAMissingOrderSaysSo()
    {
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // A 404 does not close the dialog: it stays open with a line saying that the order does
        // not exist, and the toast, which belongs to the dialog and not to the page, gives the
        // failure.
        m_h.server.onJson("GET", "/admin/orders/A7", R"({"message":"no such order"})", 404);
        AdminOrderDetailDialog *dialog = nullptr;
        openOrderA7Detail(dialog);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->findChild<QLabel *>(u"adminOrderDetailMissing"_qs));
        QCOMPARE(dialog->findChild<QLabel *>(u"adminOrderDetailMissing"_qs)->text(), u"Order does not exist"_qs);
        QVERIFY(adminOrdersTabsToastText(dialog).startsWith(u"Failed to load order details: "_qs));
        dialog->reject();
        l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
    }

    // ---- disputes -------------------------------------------------------------------------------------

    void disputesLoadFromPageZeroAndFallBackForMissingCounts()
    {
        // Three rows, two of them rejected, against statistics that count 8 disputes but say
        // nothing about rejected ones. This lets the test tell the server's figures from those
        // counted on the page. D2 has a reply, D3 an empty one.
        m_h.server.onJson("POST", "/admin/disputes/search",
                          adminOrdersTabsPageJson({disputeJson("D1", "PENDING"), disputeJson("D2", "REJECTED", "sorry"),
                                                   disputeJson("D3", "REJECTED", "")},
                                                  3));
        m_h.server.onJson("GET", "/admin/disputes/statistics",
                          R"({"totalDisputes":8,"disputesByStatus":{"PENDING":5,"COMPLETED":3}})");
        QVERIFY(m_h.start());
        m_h.open(core::DisputeManagementRoute());
        auto *page = waitForPage<DisputeManagementPage>(m_h);
        QVERIFY(page);
        QTRY_COMPARE(page->disputes().size(), 3);
        QTRY_VERIFY(page->statistics().has_value());
        const QJsonObject body = bodiesTo(m_h.server, "/admin/disputes/search").first();
        // The default of -1 matters: page 0 is the expected value, and toInt() alone would also
        // give 0 when the member is missing.
        QCOMPARE(body.value("page").toInt(-1), 0);
        QCOMPARE(body.value("size").toInt(), 10);
        QVERIFY(!carries(body, "buyerId"));
        QVERIFY(m_h.server.requests().last().path == "/admin/disputes/statistics"
                || requestsTo(m_h.server, "GET", "/admin/disputes/statistics") == 1);
        // With no range set the statistics are asked for without any query string, not with empty
        // dates.
        for (const test::RecordedRequest &request : m_h.server.requests()) {
            if (request.path == "/admin/disputes/statistics")
                QVERIFY(!request.hasQuery);
        }
        QTRY_COMPARE(cardValue(page, u"disputeStatTotal"_qs), u"8"_qs);
        QCOMPARE(cardValue(page, u"disputeStatPending"_qs), u"5"_qs);
        QCOMPARE(cardValue(page, u"disputeStatCompleted"_qs), u"3"_qs);
        // No REJECTED count from the server: the page's own rows.
        QCOMPARE(cardValue(page, u"disputeStatRejected"_qs), u"2"_qs);
        // 3 completed of 8 in total is 37.5%; both numbers are the server's, not those of the
        // three loaded rows.
        QCOMPARE(cardValue(page, u"disputeStatRate"_qs), u"37.5%"_qs);
        // An empty reply counts as unanswered, and only the pending dispute can be judged.
        QCOMPARE(page->buildDataRowCells(page->disputes()[2])[4].text, u"尚未回應"_qs);
        QTRY_VERIFY(page->findChild<QToolButton *>(u"disputeJudge_D1"_qs));
        QVERIFY(!page->findChild<QToolButton *>(u"disputeJudge_D2"_qs));

        // A range and a buyer that is no number: the statistics carry the dates, the search no buyer.
        page->setDateRange(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
                           QDateTime(QDate(2026, 1, 31), QTime(0, 0), Qt::UTC));
        adminOrdersTabsTypeInto(field<TextInputField>(page, u"disputeQueryBuyer"_qs), u"12a"_qs);
        // The pager counts from 1 and the dispute search from 0, so page 2 goes out as 1. Setting
        // the range and typing the buyer have sent nothing so far, which the count of two searches
        // confirms.
        page->onPageChanged(2);
        QTRY_COMPARE(bodiesTo(m_h.server, "/admin/disputes/search").size(), 2);
        QCOMPARE(bodiesTo(m_h.server, "/admin/disputes/search").last().value("page").toInt(), 1);
        QVERIFY(!carries(bodiesTo(m_h.server, "/admin/disputes/search").last(), "buyerId"));
        QTRY_COMPARE(requestsTo(m_h.server, "GET", "/admin/disputes/statistics"), 2);
        // Keeps the last matching request, which is the one sent with the range; the first one had
        // no query.
        const test::RecordedRequest stats = [&] {
            test::RecordedRequest found;
            for (const test::RecordedRequest &request : m_h.server.requests())
                if (request.path == "/admin/disputes/statistics")
                    found = request;
            return found;
        }();
        // The colons in the time may arrive percent-encoded or plain, and both are valid in a
        // query. Only the start is compared, so a zone or fraction after the seconds is left open.
        QVERIFY(stats.query.startsWith("startDate=2026-01-01T00%3A00%3A00")
                || stats.query.startsWith("startDate=2026-01-01T00:00:00"));
        QVERIFY(stats.query.contains("endDate="));
    }

    void disputeRatesAndFallbacksWithoutStatistics()
    {
        m_h.server.onJson("POST", "/admin/disputes/search", adminOrdersTabsPageJson({}, 0));
        // The statistics fail while the list loads. The cards then fall back on the page's own
        // rows, of which there are none, so the rate has a total of 0 to divide by and must read
        // "0%".
        m_h.server.onJson("GET", "/admin/disputes/statistics", R"({"message":"down"})", 500);
        QVERIFY(m_h.start());
        m_h.open(core::DisputeManagementRoute());
        auto *page = waitForPage<DisputeManagementPage>(m_h);
        QVERIFY(page);
        QTRY_VERIFY(adminOrdersTabsToastText(page).startsWith(u"加載統計數據失敗: "_qs));
        QCOMPARE(cardValue(page, u"disputeStatTotal"_qs), u"0"_qs);
        QCOMPARE(cardValue(page, u"disputeStatRate"_qs), u"0%"_qs);
    }

    void judgeDialogReturnsTheDecision_data()
    {
        // The amount is typed after the first choice, and thenFault, where given, is a second
        // choice made after that. For rows that are not enabled the test stops at the error text,
        // so their expected amount and note are not read.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("thenFault");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("expectedAmount");
        QTest::addColumn<QString>("expectedNote");
        // The note is trimmed at both ends before it is returned; one of blanks alone becomes
        // empty.
        QTest::newRow("seller fault") << u"SELLER_FAULT"_qs << QString() << QString() << u" full refund "_qs << true
                                      << QString() << u"full refund"_qs;
        QTest::newRow("buyer fault, blank note")
            << u"BUYER_FAULT"_qs << QString() << QString() << u"   "_qs << true << QString() << QString();
        QTest::newRow("partial with amount")
            << u"PARTIAL_FAULT"_qs << u"12.5"_qs << QString() << QString() << true << u"12.5"_qs << QString();
        // A missing amount does not block the dialog. Whether one is needed is the server's
        // answer, which aRefusedJudgementStaysInTheDialog() plays through.
        QTest::newRow("partial without amount")
            << u"PARTIAL_FAULT"_qs << QString() << QString() << QString() << true << QString() << QString();
        // An amount goes with a partial fault only: choosing another fault clears the field, so
        // the 12.5 typed before cannot be sent along with it.
        QTest::newRow("amount typed, then seller fault")
            << u"PARTIAL_FAULT"_qs << u"12.5"_qs << u"SELLER_FAULT"_qs << QString() << true << QString() << QString();
        // What is typed has to be a number above zero; "12a", "0" and "-3" each disable the
        // confirm button and show the error.
        QTest::newRow("unreadable amount")
            << u"PARTIAL_FAULT"_qs << u"12a"_qs << QString() << QString() << false << QString() << QString();
        QTest::newRow("zero amount") << u"PARTIAL_FAULT"_qs << u"0"_qs << QString() << QString() << false << QString()
                                     << QString();
        QTest::newRow("negative amount") << u"PARTIAL_FAULT"_qs << u"-3"_qs << QString() << QString() << false
                                         << QString() << QString();
    }
    void judgeDialogReturnsTheDecision()
    {
        QFETCH(QString, fault);
        QFETCH(QString, amount);
        QFETCH(QString, thenFault);
        QFETCH(QString, note);
        QFETCH(bool, enabled);
        QFETCH(QString, expectedAmount);
        QFETCH(QString, expectedNote);
        // Declared before the dialog on purpose: locals are destroyed in reverse order, so the
        // dialog goes before its parent. The other way round, the host would try to delete a child
        // that lives on the stack.
        QWidget host;
        host.show();
        JudgeDisputeDialog dialog(u"D1"_qs, &host);
        dialog.show();
        // No fault is preselected, so there is nothing to confirm until a choice has been made.
        QVERIFY(!dialog.confirmButton()->isEnabled());
        // The radio buttons are named by the fault's wire text, so a data row can use the same
        // value for the click and for the check of the result.
        dialog.findChild<QRadioButton *>(u"judgeFault_"_qs + fault)->click();
        if (!amount.isEmpty())
            QTest::keyClicks(dialog.amountField(), amount);
        if (!thenFault.isEmpty()) {
            dialog.findChild<QRadioButton *>(u"judgeFault_"_qs + thenFault)->click();
            QCOMPARE(dialog.amountField()->text(), QString());
        }
        QTest::keyClicks(dialog.noteField(), note);
        QCOMPARE(dialog.confirmButton()->isEnabled(), enabled);
        // The error shows exactly when the button is disabled. isVisible() is true only inside
        // shown windows, which is why both host and dialog are shown above.
        QCOMPARE(dialog.amountError()->isVisible(), !enabled);
        if (!enabled) {
            QCOMPARE(dialog.amountError()->text(), l10n::catalogue().refundAmountInvalid());
            return;
        }
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        QVERIFY(dialog.judgement().has_value());
        QCOMPARE(dialog.judgement()->faultType.wireText(), thenFault.isEmpty() ? fault : thenFault);
        // Without an amount the optional stays empty; it must not come back as zero, which would
        // be a different statement.
        QCOMPARE(dialog.judgement()->partialRefundAmount.has_value(), !expectedAmount.isEmpty());
        if (!expectedAmount.isEmpty())
            QCOMPARE(dialog.judgement()->partialRefundAmount->toString(), expectedAmount);
        QCOMPARE(dialog.judgement()->comment, expectedNote);
    }

    // A focused field of the judgement dialog shows its placeholder whole: the amount field is as tall as its
    // line needs and the note shows its three lines inside the theme's padding, focused or not.
    void theJudgeDialogsFocusedFieldShowsItsPlaceholderWhole_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void theJudgeDialogsFocusedFieldShowsItsPlaceholderWhole()
    {
        QFETCH(bool, dark);
        // The theme is set before the widgets are created, so the dialog gets its paddings from
        // the start; the height checks depend on them.
        AdminHarness::useTheme(dark);
        QWidget host;
        host.resize(1000, 800);
        host.show();
        JudgeDisputeDialog dialog(u"D1"_qs, &host);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Partial fault is chosen first because the amount goes with that choice.
        dialog.findChild<QRadioButton *>(u"judgeFault_PARTIAL_FAULT"_qs)->click();
        // Each field takes the focus in turn, and both heights are checked each time, since
        // focusing one field can shift the layout of the other.
        for (QWidget *field :
             {static_cast<QWidget *>(dialog.amountField()), static_cast<QWidget *>(dialog.noteField())}) {
            // A widget only gets the focus while its window is the active one, so the window is
            // activated before each setFocus().
            dialog.activateWindow();
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            // The focus change's relayout is posted: let it run before reading sizes.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QVERIFY(dialog.amountField()->height() >= dialog.amountField()->sizeHint().height());
            QPlainTextEdit *note = dialog.noteField();
            // The document margin lies above and below the text and is therefore counted twice:
            // with a line spacing of 16 and a margin of 4 the viewport needs 3 × 16 + 2 × 4 = 56.
            // It is rounded up because it may be fractional.
            const int margin = qCeil(note->document()->documentMargin());
            QVERIFY2(
                note->viewport()->height() >= 3 * note->fontMetrics().lineSpacing() + 2 * margin,
                qPrintable(u"%1 < 3 × %2"_qs.arg(note->viewport()->height()).arg(note->fontMetrics().lineSpacing())));
            // One picture for each field and theme; the field's object name is part of the file
            // name, so the second does not replace the first.
            QVERIFY(AdminHarness::render(
                &dialog, u"judge_dialog_%1_%2"_qs.arg(field->objectName(), dark ? u"dark"_qs : u"light"_qs)));
        }
        AdminHarness::useTheme(false);
    }

    void judgingAPendingDisputeSendsTheDecisionAndReloads()
    {
        m_h.server.onJson("POST", "/admin/disputes/search", adminOrdersTabsPageJson({disputeJson("D1", "PENDING")}, 1));
        m_h.server.onJson("GET", "/admin/disputes/statistics",
                          R"({"totalDisputes":1,"disputesByStatus":{"PENDING":1}})");
        // The order carries a buyer name here, so the dialog can show it;
        // disputeDetailShowsWhatTheServerSent() covers orders without one.
        m_h.server.onJson("GET", "/admin/disputes/D1",
                          test::wire({{"dispute", disputeJson("D1", "PENDING")},
                                      {"order", OrderWire("D1").with({{"buyerName", "Amy"}})}}));
        m_h.server.onJson("POST", "/admin/disputes/D1/judge", test::wire(disputeJson("D1", "COMPLETED")));
        QVERIFY(m_h.start());
        m_h.open(core::DisputeManagementRoute());
        auto *page = waitForPage<DisputeManagementPage>(m_h);
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QToolButton *>(u"disputeDetails_D1"_qs));
        QTest::mouseClick(page->findChild<QToolButton *>(u"disputeDetails_D1"_qs), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<DisputeDetailDialog *>(page->openDialog()));
        auto *detail = qobject_cast<DisputeDetailDialog *>(page->openDialog());
        QCOMPARE(detail->rowValue(u"買家名稱"_qs), u"Amy"_qs);
        QCOMPARE(detail->rowValue(u"訂單總額"_qs), u"3.50 USDT"_qs);
        QCOMPARE(detail->rowValue(u"賣家回覆"_qs), u"尚未回應"_qs);
        // The tags appear as characters: text from a user must not be interpreted as rich text.
        QCOMPARE(detail->rowValue(u"爭議描述"_qs), u"Broken <b>lid</b>"_qs);
        QVERIFY(detail->findChild<QWidget *>(u"disputeNoImages"_qs));
        QVERIFY(detail->judgeButton());
        // The judgement is started from the detail dialog. The page's open dialog then changes to
        // the judgement dialog, so it is fetched again and awaited by type.
        QTest::mouseClick(detail->judgeButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<JudgeDisputeDialog *>(page->openDialog()));
        auto *judge = qobject_cast<JudgeDisputeDialog *>(page->openDialog());
        judge->findChild<QRadioButton *>(u"judgeFault_PARTIAL_FAULT"_qs)->click();
        QTest::keyClicks(judge->amountField(), u"1.25"_qs);
        QTest::keyClicks(judge->noteField(), u"half"_qs);
        // Counted just before confirming, so that the reload can be checked as one more of each,
        // however many requests opening the page and the details took.
        const int searches = requestsTo(m_h.server, "POST", "/admin/disputes/search");
        const int stats = requestsTo(m_h.server, "GET", "/admin/disputes/statistics");
        QTest::mouseClick(judge->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_h.server, "POST", "/admin/disputes/D1/judge"), 1);
        const QJsonObject body = bodiesTo(m_h.server, "/admin/disputes/D1/judge").first();
        QCOMPARE(body.value("faultType").toString(), u"PARTIAL_FAULT"_qs);
        QCOMPARE(body.value("partialRefundAmount").toDouble(), 1.25);
        QCOMPARE(body.value("comment").toString(), u"half"_qs);
        QTRY_COMPARE(adminOrdersTabsToastText(page), u"爭議責任判定成功"_qs);
        // After a judgement both the list and the statistics are loaded again, once each, because
        // the dispute has changed its status and the cards count by status.
        QTRY_COMPARE(requestsTo(m_h.server, "POST", "/admin/disputes/search"), searches + 1);
        QTRY_COMPARE(requestsTo(m_h.server, "GET", "/admin/disputes/statistics"), stats + 1);
    }

    void aRefusedJudgementStaysInTheDialog_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QByteArray>("refusal");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("amountAsked");
        // The server's message is appended to the general text, and the missing amount is marked
        // at its own field as well.
        QTest::newRow("a partial refund without an amount")
            << QString() << QByteArray(R"({"code":"BAD_REQUEST","message":"partialRefundAmount is required"})")
            << u"判定爭議責任失敗: partialRefundAmount is required"_qs << true;
        // With no body there is no reason to quote, so the text ends without a colon. The amount
        // was given, and its field must not be blamed.
        QTest::newRow("an answer without a body") << u"1.25"_qs << QByteArray() << u"判定爭議責任失敗"_qs << false;
    }

    void aRefusedJudgementStaysInTheDialog()
    {
        QFETCH(QString, amount);
        QFETCH(QByteArray, refusal);
        QFETCH(QString, said);
        QFETCH(bool, amountAsked);
        m_h.server.onJson("POST", "/admin/disputes/search", adminOrdersTabsPageJson({disputeJson("D1", "PENDING")}, 1));
        m_h.server.onJson("GET", "/admin/disputes/statistics",
                          R"({"totalDisputes":1,"disputesByStatus":{"PENDING":1}})");
        m_h.server.onJson("POST", "/admin/disputes/D1/judge", refusal, 400);
        QVERIFY(m_h.start());
        m_h.open(core::DisputeManagementRoute());
        auto *page = waitForPage<DisputeManagementPage>(m_h);
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QToolButton *>(u"disputeJudge_D1"_qs));
        QTest::mouseClick(page->findChild<QToolButton *>(u"disputeJudge_D1"_qs), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<JudgeDisputeDialog *>(page->openDialog()));
        // A QPointer, because the dialog may be deleted once it closes; it then turns null, which
        // the last wait below accepts as closed.
        QPointer<JudgeDisputeDialog> judge = qobject_cast<JudgeDisputeDialog *>(page->openDialog());
        judge->findChild<QRadioButton *>(u"judgeFault_PARTIAL_FAULT"_qs)->click();
        // For the row without an amount this types nothing, and the dialog still lets the decision
        // be sent.
        QTest::keyClicks(judge->amountField(), amount);
        QTest::keyClicks(judge->noteField(), u"split the cost"_qs);
        QTest::mouseClick(judge->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_h.server, "POST", "/admin/disputes/D1/judge"), 1);
        // The dialog stays with what was typed and says why, in words.
        QTRY_VERIFY(judge && judge->refusalLabel()->isVisible());
        QVERIFY(judge->isVisible());
        QCOMPARE(judge->refusalLabel()->text(), said);
        QCOMPARE(judge->noteField()->toPlainText(), u"split the cost"_qs);
        QCOMPARE(judge->amountError()->isVisible(), amountAsked);
        if (amountAsked)
            QCOMPARE(judge->amountError()->text(), l10n::catalogue().refundAmountRequired());
        QVERIFY(judge->confirmButton()->isEnabled());
        // Given the amount, the next confirm is taken and the dialog closes.
        m_h.server.onJson("POST", "/admin/disputes/D1/judge", test::wire(disputeJson("D1", "COMPLETED")));
        // The reply for the path has just been replaced by an accepting one, so the second confirm
        // goes through.
        judge->amountField()->clear();
        QTest::keyClicks(judge->amountField(), u"2"_qs);
        // The error goes away as soon as a valid amount is typed, before anything is sent.
        QVERIFY(!judge->amountError()->isVisible());
        QTest::mouseClick(judge->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!judge || !judge->isVisible());
        // The note was not typed again, so finding it in the second request shows that it survived
        // the refusal.
        QCOMPARE(bodiesTo(m_h.server, "/admin/disputes/D1/judge").last().value("comment").toString(),
                 u"split the cost"_qs);
        QTRY_COMPARE(adminOrdersTabsToastText(page), u"爭議責任判定成功"_qs);
    }

    void disputeDetailShowsWhatTheServerSent_data()
    {
        QTest::addColumn<QByteArray>("detail");
        QTest::addColumn<bool>("judgeable");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("images");

        // Three addresses of which one is https; the file and ftp ones must neither be loaded nor
        // leave an empty picture, so one image is expected.
        const api::Json completed =
            test::withKeys(disputeJson("D1", "COMPLETED", "Sent a new one"),
                           {{"outcome", "PARTIAL_REFUND"},
                            {"adminComment", "Half back"},
                            {"resolvedAt", "2026-01-22T10:00:00Z"},
                            {"imageUrls", {"https://img.example/a.png", "file:///etc/passwd", "ftp://x/y.png"}}});
        // The order names no buyer, so the buyer's name is a dash. OrderWire's own status,
        // PENDING_SHIPMENT, is shown as the wire text.
        QTest::newRow("pending, with its order")
            << test::wire({{"dispute", disputeJson("D1", "PENDING")}, {"order", OrderWire("D1")}}) << true
            << QStringList{u"爭議狀態=待處理"_qs, u"訂單狀態=PENDING_SHIPMENT"_qs, u"買家名稱=-"_qs,
                           u"賣家回覆=尚未回應"_qs}
            << 0;
        // The list still says pending while the fetched record is completed. The record decides:
        // there is no judge button, although the row would have offered one. With no buyer name in
        // the order, the user name stands in.
        QTest::newRow("finished since the list loaded")
            << test::wire({{"dispute", completed},
                           {"order", OrderWire("D1").with({{"buyerUsername", "amy88"}})},
                           {"orderReturnRecord",
                            {{"id", "R1"},
                             {"buyerId", 7},
                             {"sellerId", 1002},
                             {"reason", "DAMAGED_OR_DEFECTIVE"},
                             {"requestedAt", "2026-01-19T10:00:00Z"},
                             {"updatedAt", "2026-01-19T10:00:00Z"},
                             {"description", "Cracked"}}}})
            << false << QStringList{u"爭議狀態=已完成"_qs,      u"爭議結果=PARTIAL_REFUND"_qs,
                                    u"買家名稱=amy88"_qs,       u"賣家回覆=Sent a new one"_qs,
                                    u"管理員備註=Half back"_qs, u"退貨原因=DAMAGED_OR_DEFECTIVE"_qs,
                                    u"退貨說明=Cracked"_qs}
            << 1;
        // A judged partial refund says how much went back, and the order number reads as the title does even
        // where the dispute's own id differs from its order's.
        QTest::newRow("a partial refund judged, the order under its own number")
            << test::wire(
                   {{"dispute", completed}, {"order", OrderWire("SO20320").amount(18.5).with({{"refundAmount", 5}})}})
            << false
            << QStringList{u"訂單編號=SO20320"_qs, u"爭議結果=PARTIAL_REFUND"_qs, u"退款金額=5.00 USDT"_qs,
                           u"管理員備註=Half back"_qs, u"訂單總額=18.50 USDT"_qs}
            << 1;
        // The buyer's id is 41 in the record and 7 in the list row, so showing 41 proves that the
        // fetched dispute is used even when there is no order.
        QTest::newRow("no order") << test::wire(
            {{"dispute", test::withKeys(disputeJson("D1", "PENDING"), {{"buyerId", 41}})}})
                                  << true << QStringList{u"訂單資訊=無訂單資訊"_qs, u"買家ID=41"_qs, u"賣家名稱=-"_qs}
                                  << 0;
        // An empty answer still opens the dialog. The number D1 and buyer 7 come from the list
        // row, but the status is unknown instead of the row's pending, and so the dispute cannot
        // be judged.
        QTest::newRow("neither dispute nor order")
            << test::wire(api::Json::object()) << false
            << QStringList{u"爭議狀態="_qs + l10n::catalogue().transactionUnknown(), u"訂單編號=D1"_qs, u"買家ID=7"_qs}
            << 0;
    }
    void disputeDetailShowsWhatTheServerSent()
    {
        QFETCH(QByteArray, detail);
        QFETCH(bool, judgeable);
        QFETCH(QStringList, rows);
        QFETCH(int, images);
        m_h.server.onJson("POST", "/admin/disputes/search", adminOrdersTabsPageJson({disputeJson("D1", "PENDING")}, 1));
        m_h.server.onJson("GET", "/admin/disputes/statistics", "{}");
        m_h.server.onJson("GET", "/admin/disputes/D1", detail);
        QVERIFY(m_h.start());
        m_h.open(core::DisputeManagementRoute());
        auto *page = waitForPage<DisputeManagementPage>(m_h);
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QToolButton *>(u"disputeDetails_D1"_qs));
        QTest::mouseClick(page->findChild<QToolButton *>(u"disputeDetails_D1"_qs), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<DisputeDetailDialog *>(page->openDialog()));
        auto *dialog = qobject_cast<DisputeDetailDialog *>(page->openDialog());
        // The loading flag has to be down again once the dialog is open, or the page behind it
        // would stay busy.
        QVERIFY(!page->pageState().isLoading());
        for (const QString &row : std::as_const(rows)) {
            // A row is written as label=value and split at the first sign. The label is put back
            // in front for the comparison, so a failure says which row was wrong.
            const QString label = row.section(u'=', 0, 0);
            QCOMPARE(label + u"="_qs + dialog->rowValue(label), row);
        }
        // The title and the order number row must agree, which matters where the order's number,
        // SO20320, differs from the dispute's id, D1.
        QVERIFY(dialog->windowTitle().endsWith(dialog->rowValue(u"訂單編號"_qs)));
        QCOMPARE(bool(dialog->judgeButton()), judgeable);
        // Only web addresses load as evidence.
        QCOMPARE(dialog->findChildren<core::CachedNetworkImage *>().size(), images);
        // The placeholder for missing evidence and the pictures exclude each other.
        QCOMPARE(bool(dialog->findChild<QWidget *>(u"disputeNoImages"_qs)), images == 0);
        dialog->reject();
    }

    void disputeFailuresShowTheirToasts_data()
    {
        QTest::addColumn<QByteArray>("detailBody");
        QTest::addColumn<int>("detailStatus");
        QTest::addColumn<QString>("toast");
        QTest::newRow("details fail") << QByteArray(R"({"message":"boom"})") << 500 << u"獲取爭議詳情失敗: "_qs;
        // A success status without a body counts as a failure here: there is nothing to show, so a
        // toast appears and no dialog.
        QTest::newRow("details empty") << QByteArray() << 204 << u"獲取爭議詳情失敗"_qs;
    }
    void disputeFailuresShowTheirToasts()
    {
        QFETCH(QByteArray, detailBody);
        QFETCH(int, detailStatus);
        QFETCH(QString, toast);
        m_h.server.onJson("POST", "/admin/disputes/search", adminOrdersTabsPageJson({disputeJson("D1", "PENDING")}, 1));
        m_h.server.onJson("GET", "/admin/disputes/statistics", "{}");
        // A CannedReply is used because the status varies by row and one row has no body at all.
        m_h.server.on("GET", "/admin/disputes/D1", test::CannedReply{.status = detailStatus, .body = detailBody});
        QVERIFY(m_h.start());
        m_h.open(core::DisputeManagementRoute());
        auto *page = waitForPage<DisputeManagementPage>(m_h);
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QToolButton *>(u"disputeDetails_D1"_qs));
        QTest::mouseClick(page->findChild<QToolButton *>(u"disputeDetails_D1"_qs), Qt::LeftButton);
        QTRY_VERIFY(adminOrdersTabsToastText(page).startsWith(toast));
        // No half-filled dialog opens on a failure, and the list behind keeps its row.
        QVERIFY(!page->openDialog());
        QCOMPARE(page->disputes().size(), 1);
    }

    void judgementFailureKeepsTheList()
    {
        m_h.server.onJson("POST", "/admin/disputes/search", adminOrdersTabsPageJson({disputeJson("D1", "PENDING")}, 1));
        m_h.server.onJson("GET", "/admin/disputes/statistics", "{}");
        // The dispute was settled elsewhere in the meantime. Unlike a success, the refusal must
        // not reload the list, which the unchanged search count at the end checks.
        m_h.server.onJson("POST", "/admin/disputes/D1/judge", R"({"message":"closed already"})", 409);
        QVERIFY(m_h.start());
        m_h.open(core::DisputeManagementRoute());
        auto *page = waitForPage<DisputeManagementPage>(m_h);
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QToolButton *>(u"disputeJudge_D1"_qs));
        QTest::mouseClick(page->findChild<QToolButton *>(u"disputeJudge_D1"_qs), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<JudgeDisputeDialog *>(page->openDialog()));
        auto *judge = qobject_cast<JudgeDisputeDialog *>(page->openDialog());
        judge->findChild<QRadioButton *>(u"judgeFault_BUYER_FAULT"_qs)->click();
        const int searches = requestsTo(m_h.server, "POST", "/admin/disputes/search");
        QTest::mouseClick(judge->confirmButton(), Qt::LeftButton);
        // The refusal shows in the dialog, which stays open.
        QTRY_VERIFY(judge->refusalLabel()->isVisible());
        QCOMPARE(judge->refusalLabel()->text(), u"判定爭議責任失敗: closed already"_qs);
        // Compared by address: it is still the same dialog, not a new one opened in its place. The
        // cast gives both sides the same type for QCOMPARE.
        QCOMPARE(page->openDialog(), static_cast<QDialog *>(judge));
        QVERIFY(!page->pageState().isLoading());
        QCOMPARE(requestsTo(m_h.server, "POST", "/admin/disputes/search"), searches);
    }

    // ---- customer issues ------------------------------------------------------------------------------

    void issuesOpenOnPendingAndClearReturnsThere()
    {
        // The answer says page 2, size 5 and total 23, although page 1 with size 10 was asked for.
        // The values differ on purpose, so the checks below can tell which of the two the pager
        // took.
        m_h.server.onJson("POST", "/customer-issues/search",
                          adminOrdersTabsPageJson({adminOrdersTabsIssueJson("I1", "PENDING"),
                                                   adminOrdersTabsIssueJson("I2", "REPLIED"),
                                                   adminOrdersTabsIssueJson("I3", "CLOSED")},
                                                  23, 2, 5));
        QVERIFY(m_h.start());
        m_h.open(core::CustomerIssueManagementRoute());
        auto *page = waitForPage<CustomerIssueManagementPage>(m_h);
        QVERIFY(page);
        QTRY_COMPARE(page->issues().size(), 3);
        QJsonObject body = bodiesTo(m_h.server, "/customer-issues/search").first();
        QCOMPARE(body.value("page").toInt(), 1);
        QCOMPARE(body.value("size").toInt(), 10);
        // The status filter is set from the start: the page opens on the pending issues and not on
        // all of them.
        QCOMPARE(body.value("status").toString(), u"PENDING"_qs);
        QVERIFY(!carries(body, "username"));
        // The pager follows the answer's number and size.
        QTRY_COMPARE(page->pageState().currentPage(), 2);
        QCOMPARE(page->pageState().pageSize(), 5);
        QCOMPARE(page->pageState().totalCount(), 23);
        // Two of the three loaded issues, the replied and the closed one, are no longer pending: 2
        // / 3 = 66.7%. The total of 23 plays no part in it.
        QCOMPARE(cardValue(page, u"issueStatRate"_qs), u"66.7%"_qs);
        // A pending issue is processed, the others closed.
        QTRY_VERIFY(page->findChild<QToolButton *>(u"issueProcess_I1"_qs));
        QVERIFY(!page->findChild<QToolButton *>(u"issueClose_I1"_qs));
        QVERIFY(page->findChild<QToolButton *>(u"issueClose_I2"_qs));
        QVERIFY(page->findChild<QToolButton *>(u"issueClose_I3"_qs));
        QVERIFY(!page->findChild<QToolButton *>(u"issueProcess_I3"_qs));

        chooseEntry(field<DropdownField>(page, u"issueQueryType"_qs), l10n::catalogue().issueTypeDeliveryIssue());
        chooseEntry(field<StatusDropdownField>(page, u"issueQueryStatus"_qs), u"已回覆"_qs);
        adminOrdersTabsTypeInto(field<TextInputField>(page, u"issueQueryUsername"_qs), u"amy"_qs);
        QTest::mouseClick(page->findChild<QPushButton *>(u"issueQuerySearch"_qs), Qt::LeftButton);
        QTRY_COMPARE(bodiesTo(m_h.server, "/customer-issues/search").size(), 2);
        body = bodiesTo(m_h.server, "/customer-issues/search").last();
        // The pager stood on page 2 after the first answer, so a new search has to go back to page
        // 1 explicitly.
        QCOMPARE(body.value("page").toInt(), 1);
        QCOMPARE(body.value("issueType").toString(), u"DELIVERY_ISSUE"_qs);
        QCOMPARE(body.value("status").toString(), u"REPLIED"_qs);
        QCOMPARE(body.value("username").toString(), u"amy"_qs);

        QTest::mouseClick(page->findChild<QPushButton *>(u"issueQueryClear"_qs), Qt::LeftButton);
        QTRY_COMPARE(bodiesTo(m_h.server, "/customer-issues/search").size(), 3);
        body = bodiesTo(m_h.server, "/customer-issues/search").last();
        // Clear restores the opening state, which includes the pending status; the type and the
        // user name are dropped.
        QCOMPARE(body.value("status").toString(), u"PENDING"_qs);
        QVERIFY(!carries(body, "issueType"));
        QVERIFY(!carries(body, "username"));
        QCOMPARE(body.value("page").toInt(), 1);
    }

    void replyingRefusesAnEmptyReplyAndSendsBlanksAsTyped()
    {
        m_h.server.onJson("POST", "/customer-issues/search",
                          adminOrdersTabsPageJson({adminOrdersTabsIssueJson("I1", "PENDING")}, 1));
        m_h.server.onJson("POST", "/customer-issues/I1/reply", test::wire(adminOrdersTabsIssueJson("I1", "REPLIED")));
        QVERIFY(m_h.start());
        m_h.open(core::CustomerIssueManagementRoute());
        auto *page = waitForPage<CustomerIssueManagementPage>(m_h);
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QToolButton *>(u"issueProcess_I1"_qs));
        QTest::mouseClick(page->findChild<QToolButton *>(u"issueProcess_I1"_qs), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ProcessIssueDialog *>(page->openDialog()));
        auto *dialog = qobject_cast<ProcessIssueDialog *>(page->openDialog());
        // An empty reply is refused in the dialog itself: the error shows at once and no request
        // goes out.
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(dialog->errorLabel()->isVisible());
        QCOMPARE(dialog->errorLabel()->text(), u"請輸入回覆內容"_qs);
        QCOMPARE(requestsTo(m_h.server, "POST", "/customer-issues/I1/reply"), 0);
        // Two blanks are not empty and are sent unchanged. This differs from the note of the
        // judgement dialog, which is trimmed.
        QTest::keyClicks(dialog->replyField(), u"  "_qs);
        const int searches = requestsTo(m_h.server, "POST", "/customer-issues/search");
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_h.server, "POST", "/customer-issues/I1/reply"), 1);
        QCOMPARE(bodiesTo(m_h.server, "/customer-issues/I1/reply").first().value("reply").toString(), u"  "_qs);
        QTRY_COMPARE(adminOrdersTabsToastText(page), u"問題已成功處理"_qs);
        // A sent reply reloads the list once, since the issue is no longer pending.
        QTRY_COMPARE(requestsTo(m_h.server, "POST", "/customer-issues/search"), searches + 1);
    }

    void closingAnAnsweredIssueAsksNothing()
    {
        m_h.server.onJson("POST", "/customer-issues/search",
                          adminOrdersTabsPageJson({adminOrdersTabsIssueJson("I2", "REPLIED")}, 1));
        m_h.server.onJson("POST", "/customer-issues/I2/close", test::wire(adminOrdersTabsIssueJson("I2", "CLOSED")));
        QVERIFY(m_h.start());
        m_h.open(core::CustomerIssueManagementRoute());
        auto *page = waitForPage<CustomerIssueManagementPage>(m_h);
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QToolButton *>(u"issueClose_I2"_qs));
        // Closing takes this one click: the request goes out without a confirmation, and no dialog
        // is open afterwards.
        QTest::mouseClick(page->findChild<QToolButton *>(u"issueClose_I2"_qs), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_h.server, "POST", "/customer-issues/I2/close"), 1);
        QVERIFY(!page->openDialog());
        QTRY_COMPARE(adminOrdersTabsToastText(page), u"問題已成功關閉"_qs);
    }

    void issueDetailsFallBackOnTheRow_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("action");
        // A star in place of a value means that the row must be there whatever it says; the shown
        // time may depend on the local time zone. The fetched status decides the button: a replied
        // issue offers closing.
        QTest::newRow("fetched and answered")
            << 200
            << test::wire(test::withKeys(
                   adminOrdersTabsIssueJson("I1", "REPLIED"),
                   {{"reply", "On its way"}, {"operatorName", "admin"}, {"processedAt", "2026-01-21T10:00:00Z"}}))
            << QStringList{u"問題狀態=已回覆"_qs, u"回覆內容=On its way"_qs, u"處理人員=admin"_qs, u"處理時間=*"_qs}
            << u"issueDetailCloseIssue"_qs;
        // A 204 is no failure here, unlike for disputes: the dialog opens with what the list row
        // holds.
        QTest::newRow("no record: the row's values")
            << 204 << QByteArray()
            << QStringList{u"工單號=I1"_qs, u"問題狀態=待處理"_qs, u"問題內容=Where is my parcel?"_qs}
            << u"issueDetailProcess"_qs;
        // The two sources are merged member by member: the content comes from the record, while
        // the status and the user name, missing there, come from the row.
        QTest::newRow("a record without a status keeps the row's")
            << 200 << test::wire({{"id", "I1"}, {"content", "Updated text"}})
            << QStringList{u"問題狀態=待處理"_qs, u"問題內容=Updated text"_qs, u"用戶名=buyer"_qs}
            << u"issueDetailProcess"_qs;
        // An empty action marks the case where no dialog is expected.
        QTest::newRow("failure") << 500 << QByteArray(R"({"message":"boom"})") << QStringList() << QString();
    }
    void issueDetailsFallBackOnTheRow()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, rows);
        QFETCH(QString, action);
        m_h.server.onJson("POST", "/customer-issues/search",
                          adminOrdersTabsPageJson({adminOrdersTabsIssueJson("I1", "PENDING")}, 1));
        m_h.server.on("GET", "/customer-issues/I1", test::CannedReply{.status = status, .body = body});
        QVERIFY(m_h.start());
        m_h.open(core::CustomerIssueManagementRoute());
        auto *page = waitForPage<CustomerIssueManagementPage>(m_h);
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QToolButton *>(u"issueDetails_I1"_qs));
        QTest::mouseClick(page->findChild<QToolButton *>(u"issueDetails_I1"_qs), Qt::LeftButton);
        // On a real failure the row's values are not used instead: the toast gives the reason and
        // no dialog opens.
        if (action.isEmpty()) {
            QTRY_VERIFY(adminOrdersTabsToastText(page).startsWith(u"獲取問題詳情失敗: "_qs));
            QVERIFY(!page->openDialog());
            QCOMPARE(page->issues().size(), 1);
            return;
        }
        QTRY_VERIFY(page->openDialog());
        QDialog *dialog = page->openDialog();
        QCOMPARE(dialog->windowTitle(), u"問題詳情 - I1"_qs);
        // Values are keyed by their accessible name, which is the title of their row.
        QHash<QString, QString> shown;
        for (QLabel *value : dialog->findChildren<QLabel *>(u"issueDetailValue"_qs))
            shown.insert(value->accessibleName(), value->text());
        for (const QString &row : std::as_const(rows)) {
            const QString label = row.section(u'=', 0, 0);
            const QString value = row.section(u'=', 1);
            // Checked apart from the value because QHash::value() returns an empty string for a
            // missing key, which would hide a row that is not there at all.
            QVERIFY2(shown.contains(label), qPrintable(label));
            if (value != u"*"_qs)
                QCOMPARE(shown.value(label), value);
        }
        QVERIFY(dialog->findChild<QPushButton *>(action));
        dialog->reject();
    }

    void issueWritesThatFailSayWhy_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("toast");
        // The status in the first column decides which button the row offers: a pending issue is
        // replied to in a dialog, a replied one is closed from the table.
        QTest::newRow("reply") << u"PENDING"_qs << QByteArray("/customer-issues/I1/reply") << u"處理問題失敗: "_qs;
        QTest::newRow("close") << u"REPLIED"_qs << QByteArray("/customer-issues/I1/close") << u"關閉問題失敗: "_qs;
    }
    void issueWritesThatFailSayWhy()
    {
        QFETCH(QString, status);
        QFETCH(QByteArray, path);
        QFETCH(QString, toast);
        m_h.server.onJson("POST", "/customer-issues/search",
                          adminOrdersTabsPageJson({adminOrdersTabsIssueJson("I1", status.toStdString())}, 1));
        m_h.server.onJson("POST", path, R"({"message":"locked"})", 409);
        QVERIFY(m_h.start());
        m_h.open(core::CustomerIssueManagementRoute());
        auto *page = waitForPage<CustomerIssueManagementPage>(m_h);
        QVERIFY(page);
        QTRY_COMPARE(page->issues().size(), 1);
        // Taken after the first list has arrived, so the check at the end can show that a failed
        // write does not reload it.
        const int searches = requestsTo(m_h.server, "POST", "/customer-issues/search");
        if (status == u"PENDING"_qs) {
            QTRY_VERIFY(page->findChild<QToolButton *>(u"issueProcess_I1"_qs));
            QTest::mouseClick(page->findChild<QToolButton *>(u"issueProcess_I1"_qs), Qt::LeftButton);
            QTRY_VERIFY(qobject_cast<ProcessIssueDialog *>(page->openDialog()));
            auto *dialog = qobject_cast<ProcessIssueDialog *>(page->openDialog());
            QTest::keyClicks(dialog->replyField(), u"Checked"_qs);
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            // The dialog stays with the reply and says why under it.
            QTRY_VERIFY(dialog->refusalLabel()->isVisible());
            QVERIFY(dialog->refusalLabel()->text().startsWith(toast));
            QVERIFY(dialog->refusalLabel()->text().contains(u"locked"_qs));
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->replyField()->toPlainText(), u"Checked"_qs);
            QVERIFY(dialog->confirmButton()->isEnabled());
        } else {
            // Closing has no dialog that could hold the message, so here the reason goes into a
            // toast on the page.
            QTRY_VERIFY(page->findChild<QToolButton *>(u"issueClose_I1"_qs));
            QTest::mouseClick(page->findChild<QToolButton *>(u"issueClose_I1"_qs), Qt::LeftButton);
            QTRY_VERIFY(adminOrdersTabsToastText(page).startsWith(toast));
            QVERIFY(adminOrdersTabsToastText(page).contains(u"locked"_qs));
        }
        // Whichever way the write failed, the page must be usable again, with its row still in
        // place.
        QVERIFY(!page->pageState().isLoading());
        QCOMPARE(requestsTo(m_h.server, "POST", "/customer-issues/search"), searches);
        QCOMPARE(page->issues().size(), 1);
    }

    // ---- lists that fail ------------------------------------------------------------------------------

    void aFailedListKeepsItsRowsAndSaysWhy_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QString>("toast");
        QTest::newRow("orders") << u"orders"_qs << QByteArray("/admin/orders/search")
                                << adminOrdersTabsPageJson({OrderWire("A7")}, 1) << u"加載訂單列表失敗: "_qs;
        QTest::newRow("disputes") << u"disputes"_qs << QByteArray("/admin/disputes/search")
                                  << adminOrdersTabsPageJson({disputeJson("D1", "PENDING")}, 1)
                                  << u"加載爭議列表失敗: "_qs;
        QTest::newRow("issues") << u"issues"_qs << QByteArray("/customer-issues/search")
                                << adminOrdersTabsPageJson({adminOrdersTabsIssueJson("I1", "PENDING")}, 1)
                                << u"加載客戶問題列表失敗: "_qs;
    }
    void aFailedListKeepsItsRowsAndSaysWhy()
    {
        QFETCH(QString, which);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, rows);
        QFETCH(QString, toast);
        // Two replies are queued for the same path, the first load taking the list and the refresh
        // the 503. The order of these two lines is therefore part of the test.
        m_h.server.enqueue("POST", path, test::CannedReply{.status = 200, .body = rows});
        m_h.server.enqueue("POST", path, test::CannedReply{.status = 503, .body = R"({"message":"maintenance"})"});
        // Needed by the disputes page, which also asks for its statistics; the other two rows do
        // not use it.
        m_h.server.onJson("GET", "/admin/disputes/statistics", "{}");
        QVERIFY(m_h.start());
        QWidget *page = nullptr;
        // Captures the page by reference, so it can be defined before the page exists. It answers
        // -1 for a null or unexpected page, which cannot be mistaken for an empty list.
        const auto shownRows = [&]() -> qsizetype {
            if (auto *orders = qobject_cast<OrderManagementPage *>(page))
                return orders->orders().size();
            if (auto *disputes = qobject_cast<DisputeManagementPage *>(page))
                return disputes->disputes().size();
            if (auto *issues = qobject_cast<CustomerIssueManagementPage *>(page))
                return issues->issues().size();
            return -1;
        };
        if (which == u"orders"_qs) {
            m_h.open(core::OrderManagementRoute());
            page = waitForPage<OrderManagementPage>(m_h);
        } else if (which == u"disputes"_qs) {
            m_h.open(core::DisputeManagementRoute());
            page = waitForPage<DisputeManagementPage>(m_h);
        } else {
            m_h.open(core::CustomerIssueManagementRoute());
            page = waitForPage<CustomerIssueManagementPage>(m_h);
        }
        QVERIFY(page);
        QTRY_COMPARE(shownRows(), 1);
        // All three pages share this frame, so refreshing and reading the page state need no case
        // for each type.
        auto *base = qobject_cast<BaseManagementPageFrame *>(page);
        QVERIFY(base);
        // The first load must be over before the refresh starts, so that the refresh is a request
        // of its own and gets the second reply.
        QTRY_VERIFY(!base->pageState().isLoading());
        base->launchRefresh();
        QTRY_VERIFY(adminOrdersTabsToastText(page).startsWith(toast));
        QVERIFY(adminOrdersTabsToastText(page).contains(u"maintenance"_qs));
        // The failed answer has no rows, and it must not replace the old ones: the row and the
        // total of 1 both stay.
        QCOMPARE(shownRows(), 1);
        QCOMPARE(base->pageState().totalCount(), 1);
        QVERIFY(!base->pageState().isLoading());
    }

    // ---- routes and renders ---------------------------------------------------------------------------

    void eachRouteStandsAloneWithItsOwnListState()
    {
        m_h.server.onJson("POST", "/admin/orders/search", adminOrdersTabsPageJson({}, 0));
        m_h.server.onJson("POST", "/admin/disputes/search", adminOrdersTabsPageJson({}, 0));
        m_h.server.onJson("GET", "/admin/disputes/statistics", "{}");
        QVERIFY(m_h.start());
        const std::shared_ptr<AdminPageState> console = adminPageStateProvider().watch();
        // The console's shared state is moved to page 4 with 50 rows. A route page that used it
        // would ask for 50 rows; the request below asks for 10.
        console->updatePagination(4, 50);
        m_h.open(core::OrderManagementRoute());
        auto *orders = waitForPage<OrderManagementPage>(m_h);
        QVERIFY(orders);
        // Compared by address: equal values would not prove that the two states are separate
        // objects.
        QVERIFY(&orders->pageState() != console.get());
        QTRY_COMPARE(bodiesTo(m_h.server, "/admin/orders/search").size(), 1);
        QCOMPARE(bodiesTo(m_h.server, "/admin/orders/search").first().value("size").toInt(), 10);
        QTRY_VERIFY(!orders->pageState().isLoading());
        QVERIFY(m_h.auth.guardClock.letTheGuardRest());
        m_h.open(core::DisputeManagementRoute());
        auto *disputes = waitForPage<DisputeManagementPage>(m_h);
        QVERIFY(disputes);
        QVERIFY(&disputes->pageState() != console.get());
        QVERIFY(&disputes->pageState() != &orders->pageState());
        // Opening the two routes must not have moved the console's own position either.
        QCOMPARE(console->currentPage(), 4);
    }

    void pagesAndDialogsRender_data()
    {
        // Each row draws all pages and dialogs once, at a wide and a narrow window and in both
        // themes.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("wide light") << 1280 << false;
        QTest::newRow("wide dark") << 1280 << true;
        QTest::newRow("narrow light") << 560 << false;
        QTest::newRow("narrow dark") << 560 << true;
    }
    void pagesAndDialogsRender()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        AdminHarness::useTheme(dark);
        // The suffix, such as _1280_dark, keeps the pictures of the four rows apart.
        const QString suffix = u"_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs);
        // All replies are registered before start(), as one run goes through the three pages in
        // turn.
        m_h.server.onJson(
            "POST", "/admin/orders/search",
            adminOrdersTabsPageJson(
                {OrderWire("A7").with({{"remark", "Leave at door"}}), OrderWire("A8").status("SHIPPED")}, 2));
        m_h.server.onJson("GET", "/admin/orders/A7",
                          test::wire({{"order", OrderWire("A7")},
                                      {"nextStep", {{"message", "Ship it"}}},
                                      {"blockedActions", {{{"label", "Refund"}, {"reasonCode", "NOT_DELIVERED"}}}},
                                      {"deliveryDetail", deliveryJson("PENDING")}}));
        m_h.server.onJson(
            "POST", "/admin/disputes/search",
            adminOrdersTabsPageJson({disputeJson("D1", "PENDING"), disputeJson("D2", "COMPLETED", "ok")}, 2));
        m_h.server.onJson("GET", "/admin/disputes/statistics", R"({"totalDisputes":2})");
        m_h.server.onJson(
            "POST", "/customer-issues/search",
            adminOrdersTabsPageJson(
                {adminOrdersTabsIssueJson("I1", "PENDING"), adminOrdersTabsIssueJson("I2", "CLOSED", "OTHER")}, 2));
        QVERIFY(m_h.start(u"ADMIN"_qs, width, 800));

        m_h.open(core::OrderManagementRoute());
        auto *orders = waitForPage<OrderManagementPage>(m_h);
        QVERIFY(orders);
        QTRY_COMPARE(orders->orders().size(), 2);
        QVERIFY(AdminHarness::render(m_h.view.get(), u"admin_orders"_qs + suffix));
        // The button is built again for the first order, with the page as parent, and clicked in
        // code; it need not be laid out in the table, so this works at either width.
        auto *button = qobject_cast<QToolButton *>(orders->buildActionButtons(orders->orders().first(), orders));
        QVERIFY(button);
        button->click();
        QTRY_VERIFY(orders->openDialog());
        auto *detail = qobject_cast<AdminOrderDetailDialog *>(orders->openDialog());
        // The picture is taken only after loading, or it would show the waiting state instead of
        // the cards.
        QTRY_VERIFY(!detail->isLoading());
        QVERIFY(AdminHarness::render(detail, u"admin_order_detail"_qs + suffix));
        detail->reject();

        QVERIFY(m_h.auth.guardClock.letTheGuardRest());
        m_h.open(core::DisputeManagementRoute());
        auto *disputes = waitForPage<DisputeManagementPage>(m_h);
        QVERIFY(disputes);
        QTRY_COMPARE(disputes->disputes().size(), 2);
        QVERIFY(AdminHarness::render(m_h.view.get(), u"admin_disputes"_qs + suffix));
        // Built directly instead of through the page's flow, since only its look matters here. It
        // lives on the stack with the page as parent, so it has to be gone before the page is.
        JudgeDisputeDialog judge(u"D1"_qs, disputes);
        judge.show();
        // Partial fault is chosen so that the picture shows the dialog in the state where an
        // amount can be entered.
        judge.chooseFault(api::DisputeJudgmentParamFaultTypeEnum::PARTIAL_FAULT);
        QVERIFY(AdminHarness::render(&judge, u"admin_judge_dispute"_qs + suffix));
        judge.reject();

        QVERIFY(m_h.auth.guardClock.letTheGuardRest());
        m_h.open(core::CustomerIssueManagementRoute());
        auto *issues = waitForPage<CustomerIssueManagementPage>(m_h);
        QVERIFY(issues);
        QTRY_COMPARE(issues->issues().size(), 2);
        QVERIFY(AdminHarness::render(m_h.view.get(), u"admin_customer_issues"_qs + suffix));
    }
};

// The pages are real widgets, so this main has to create a full QApplication, unlike the one for a
// test without a GUI.
QTEST_MAIN(AdminOrdersTabsTest)
#include "tst_admin_orders_tabs.moc"
