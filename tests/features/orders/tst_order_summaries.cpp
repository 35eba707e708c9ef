// The order-line summaries (items, title snapshot, live product) with their exact amounts, and the order
// status texts and colours in light and dark, as the seller's and administrators' screens rely on them.
#include "orders_test_support.h"

#include "core/order/domain/order_item_summary.h"
#include "core/theme/app_theme.h"
#include "core/utils/purchase_money_formatter.h"
#include "features/orders/presentation/widgets/order_detail_common.h"
#include "features/orders/presentation/widgets/order_status_helpers.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <array>

using namespace porlu::core;
using namespace porlu::features::orders;
using porlu::api::Json;
using porlu::api::OrderStatusEnum;
using porlu::test::OrderWire;

#include "order_metatypes.h"

namespace {

// The parameter type turns one brace list of key and value pairs into one finished Json value.
// Json::array() then receives complete elements, and nested braces are not left open to being read
// as further arrays.
Json orderSummariesItem(Json fields)
{
    return fields;
}

// Amounts are compared as the text a screen would show, with two decimals, so a rounding
// difference shows up in the expected string.
QString amountText(const OrderItemSummaryLine &line)
{
    return PurchaseMoneyFormatter::value(line.amountUsdt);
}

} // namespace

// Two halves share the class: the first slots turn orders into summary lines and totals, the later
// ones check status texts, their colours and the info rows that show them.
class OrderSummariesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected texts such as "2 Items" and "Delivered" are written out in English, so the locale
    // must be set before any check reads the catalogue.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    void summaryLines_data()
    {
        QTest::addColumn<porlu::api::Order>("order");
        QTest::addColumn<QStringList>("titles");
        // QFETCH needs the very type the column was added with, so quantities stay qint64 here and
        // in the fetching slot.
        QTest::addColumn<QList<qint64>>("quantities");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("firstImage"); // "-" for none

        // The first item has a title with spaces around it and a blank image. The second has no
        // title text, and its 3 pieces at 2.50 would make 7.50, but it carries its own line amount
        // of 1.25.
        const Json twoItems = Json::array(
            {orderSummariesItem(
                 {{"productTitle", "  Mug  "}, {"productImage", "  "}, {"quantity", 3}, {"lineAmountUsdt", 4.5}}),
             orderSummariesItem(
                 {{"productTitle", ""}, {"quantity", 3}, {"unitPriceUsdt", 2.5}, {"lineAmountUsdt", 1.25}})});
        // The summary counts lines, not pieces: two lines of 3 give "2 Items", not 6. The blank
        // image of an item is passed on as it is, unlike a blank cover in the snapshot rows below.
        QTest::newRow("items: trimmed, placeholder, line amount wins, lines counted")
            << OrderWire("1").lines(twoItems).record() << QStringList{u"Mug"_qs, u"商品資訊載入中"_qs}
            << QList<qint64>{3, 3} << QStringList{u"4.50"_qs, u"1.25"_qs} << u"Mug · 2 Items"_qs << u"  "_qs;
        // A missing quantity counts as 1 and missing prices give 0.00. With a single line the
        // summary is the bare title, without a count.
        QTest::newRow("item without quantity and prices")
            << OrderWire("2").lines(Json::array({orderSummariesItem({{"productTitle", "Pen"}})})).record()
            << QStringList{u"Pen"_qs} << QList<qint64>{1} << QStringList{u"0.00"_qs} << u"Pen"_qs << u"-"_qs;
        // Without a line amount the unit price is multiplied: 4 times 2.50 is 10.00.
        QTest::newRow("item with the unit price only")
            << OrderWire("3")
                   .lines(Json::array(
                       {orderSummariesItem({{"productTitle", "Cup"}, {"quantity", 4}, {"unitPriceUsdt", 2.5}})}))
                   .record()
            << QStringList{u"Cup"_qs} << QList<qint64>{4} << QStringList{u"10.00"_qs} << u"Cup"_qs << u"-"_qs;
        // An item count of 0 is treated as not given, so the quantity 2 is used. The amount is 2
        // times 1.10, which is 2.20, and the order's own amount of 9 is ignored.
        QTest::newRow("snapshot: item count 0 takes the quantity, price times quantity")
            << OrderWire("4")
                   .title(" Tea ")
                   .with({{"itemCount", 0}, {"quantity", 2}, {"productPrice", 1.1}})
                   .amount(9)
                   .with("orderCoverImage", "https://img/x.png")
                   .record()
            << QStringList{u"Tea"_qs} << QList<qint64>{2} << QStringList{u"2.20"_qs} << u"Tea"_qs
            << u"https://img/x.png"_qs;
        // The count of 3 wins over the quantity of 1. Price times quantity would cover one piece
        // (2.00) and price times count would give 6.00, so the order amount 7.25 is shown instead.
        QTest::newRow("snapshot: quantity below the item count takes the order amount")
            << OrderWire("5")
                   .title("Tea")
                   .with({{"itemCount", 3}, {"quantity", 1}, {"productPrice", 2}})
                   .amount(7.25)
                   .record()
            << QStringList{u"Tea"_qs} << QList<qint64>{3} << QStringList{u"7.25"_qs} << u"Tea"_qs << u"-"_qs;
        // A price of 0 counts as missing; multiplied, it would show 0.00 for an order of 5.00.
        QTest::newRow("snapshot: price 0 takes the order amount, a blank cover is no image")
            << OrderWire("6").title("Tea").with("productPrice", 0).amount(5).with("orderCoverImage", "   ").record()
            << QStringList{u"Tea"_qs} << QList<qint64>{1} << QStringList{u"5.00"_qs} << u"Tea"_qs << u"-"_qs;
        // Two images, so that the row below can tell that the first one is taken.
        const Json product =
            porlu::test::ProductWire(5001).title(" Tea ").price(1).currency("USDT").priceUsdt(1).images(
                {"https://img/p.png", "https://img/q.png"});
        // A blank order title falls through to the product's trimmed title, and the item count of
        // 3 goes into the title text. The quantity stays 2, so the amount is 2 times 1.50, which
        // is 3.00.
        QTest::newRow("live product with several items")
            << OrderWire("7")
                   .title("  ")
                   .with({{"itemCount", 3}, {"quantity", 2}, {"productPrice", 1.5}})
                   .product(product)
                   .record()
            << QStringList{u"Tea 等 3 件商品"_qs} << QList<qint64>{2} << QStringList{u"3.00"_qs}
            << u"Tea 等 3 件商品"_qs << u"https://img/p.png"_qs;
        // A null title and no product leave the placeholder. The row sets no amount itself: 3.50
        // is what OrderWire fills in, so changing that default changes this expectation.
        QTest::newRow("no items, title or product: the placeholder")
            << OrderWire("8").title(nullptr).record() << QStringList{u"商品資訊載入中"_qs} << QList<qint64>{1}
            << QStringList{u"3.50"_qs} << u"商品資訊載入中"_qs << u"-"_qs;
    }

    void summaryLines()
    {
        QFETCH(porlu::api::Order, order);
        QFETCH(QStringList, titles);
        QFETCH(QList<qint64>, quantities);
        QFETCH(QStringList, amounts);
        QFETCH(QString, summary);
        QFETCH(QString, firstImage);
        // The lines are built once and split into plain lists, because a list comparison reports
        // the first index that differs.
        const QList<OrderItemSummaryLine> lines = orderItemSummaryLines(order);
        QStringList shownTitles, shownAmounts;
        QList<qint64> shownQuantities;
        // The total is added up from the lines themselves, so orderItemSummaryTotalQuantity() is
        // held to the same quantities the lines show, not to a separate column.
        qint64 total = 0;
        for (const OrderItemSummaryLine &line : lines) {
            shownTitles << line.title;
            shownQuantities << line.quantity;
            shownAmounts << amountText(line);
            total += line.quantity;
        }
        QCOMPARE(shownTitles, titles);
        QCOMPARE(shownQuantities, quantities);
        QCOMPARE(shownAmounts, amounts);
        QCOMPARE(orderItemsSummary(order, porlu::l10n::catalogue()), summary);
        // first() needs a non-empty list. Each row expects at least one title, so an empty result
        // has already failed at the titles. The "-" keeps an absent image apart from a blank one.
        QCOMPARE(lines.first().imageUrl.value_or(u"-"_qs), firstImage);
        QCOMPARE(orderItemSummaryTotalQuantity(order), total);
    }

    void totalsAreExact_data()
    {
        QTest::addColumn<QStringList>("lineAmounts");
        QTest::addColumn<QString>("total");
        QTest::newRow("three lines of 0.1") << QStringList{u"0.1"_qs, u"0.1"_qs, u"0.1"_qs} << u"0.30"_qs;
        // The nearest double to 1.005 lies slightly below it and would round to 1.00. Getting 1.01
        // shows that the amount is handled as decimal text.
        QTest::newRow("one line of 1.005") << QStringList{u"1.005"_qs} << u"1.01"_qs;
        QTest::newRow("0.1 and 0.2") << QStringList{u"0.1"_qs, u"0.2"_qs} << u"0.30"_qs;
    }

    void totalsAreExact()
    {
        QFETCH(QStringList, lineAmounts);
        QFETCH(QString, total);
        // Written as the server writes them, so each amount is its shortest decimal text.
        Json items = Json::array();
        // The amount is pasted in without quotes, so it becomes a JSON number spelled exactly as
        // in the row. Entries must therefore be valid JSON numbers.
        for (const QString &amount : lineAmounts)
            items.push_back(
                porlu::api::parseJson("{\"productTitle\":\"x\",\"lineAmountUsdt\":" + amount.toUtf8() + "}"));
        const porlu::api::Order order = OrderWire("9").lines(items).record();
        // The sum is formatted after adding, so rounding happens once on the total and not on the
        // single lines.
        QCOMPARE(PurchaseMoneyFormatter::value(orderItemsAmountUsdt(order)), total);
    }

    void statusTable_data()
    {
        // An int column can hold -1 for "no status" beside the enum's numeric values. The role is
        // stored as an int for the same reason of plain comparison.
        QTest::addColumn<int>("status"); // -1: absent
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("role");
        using R = OrderStatusColorRole;
        const auto row = [](const char *name, int status, const QString &text, R role) {
            QTest::newRow(name) << status << text << static_cast<int>(role);
        };
        row("PENDING_SHIPMENT", OrderStatusEnum::PENDING_SHIPMENT, u"Pending Shipment"_qs, R::primary);
        row("SHIPPED", OrderStatusEnum::SHIPPED, u"Shipped"_qs, R::primary);
        // The loop relies on the transit statuses having consecutive numbers. A status inserted
        // between these two ends would be expected to read "Delivering" as well.
        for (int s = OrderStatusEnum::DELIVERY_ASSIGNING; s <= OrderStatusEnum::DELIVERY_DELIVERY_DELAYED; ++s)
            QTest::addRow("in transit %d", s) << s << u"Delivering"_qs << static_cast<int>(R::primary);
        // Failed and returning deliveries share the error colour though their texts differ.
        row("DELIVERY_FAILED", OrderStatusEnum::DELIVERY_FAILED, u"Delivery failed"_qs, R::error);
        row("DELIVERY_RETURNING", OrderStatusEnum::DELIVERY_RETURNING, u"Returning"_qs, R::error);
        row("DELIVERY_COMPLETED", OrderStatusEnum::DELIVERY_COMPLETED, u"Delivered"_qs, R::tertiary);
        row("PURCHASE_IN_PROGRESS", OrderStatusEnum::PURCHASE_IN_PROGRESS, u"Purchase in Progress"_qs, R::primary);
        row("PROOF_SUBMITTED", OrderStatusEnum::PROOF_SUBMITTED, u"Proof Submitted"_qs, R::secondary);
        // Has the same text and role as COMPLETED_FINAL below: a buyer's confirmation already
        // reads as completed.
        row("BUYER_CONFIRMED", OrderStatusEnum::BUYER_CONFIRMED, u"Completed"_qs, R::tertiary);
        row("RETURN_REQUESTED", OrderStatusEnum::RETURN_REQUESTED, u"Return requested"_qs, R::secondary);
        row("RETURN_REJECTED", OrderStatusEnum::RETURN_REJECTED, u"Return rejected"_qs, R::error);
        row("RETURN_APPROVED", OrderStatusEnum::RETURN_APPROVED, u"Return approved"_qs, R::secondary);
        row("RETURN_SHIPPED_BY_BUYER", OrderStatusEnum::RETURN_SHIPPED_BY_BUYER, u"Return in progress"_qs,
            R::secondary);
        row("RETURN_SHIPPING_DELAYED", OrderStatusEnum::RETURN_SHIPPING_DELAYED, u"Return in progress"_qs,
            R::secondary);
        row("RETURN_RECEIVED", OrderStatusEnum::RETURN_RECEIVED, u"Return received"_qs, R::secondary);
        row("REFUND_NO_RETURN_OFFERED", OrderStatusEnum::REFUND_NO_RETURN_OFFERED, u"Refund proposal"_qs, R::secondary);
        row("REFUND_NO_RETURN_PARTIAL_OFFERED", OrderStatusEnum::REFUND_NO_RETURN_PARTIAL_OFFERED,
            u"Refund proposal"_qs, R::secondary);
        row("REFUNDED", OrderStatusEnum::REFUNDED, u"Refunded"_qs, R::secondary);
        row("DISPUTE_OPENED", OrderStatusEnum::DISPUTE_OPENED, u"Disputed"_qs, R::error);
        // The three dispute statuses share one text, so colour is the one thing that sets this one
        // apart: it is neutral while the other two use the error colour.
        row("DISPUTE_RESPONDED", OrderStatusEnum::DISPUTE_RESPONDED, u"Disputed"_qs, R::onSurfaceVariant);
        row("DISPUTE_RESOLVED", OrderStatusEnum::DISPUTE_RESOLVED, u"Disputed"_qs, R::error);
        // "Cancelled", as the orders tab and the cancel toast name it.
        row("CANCELLED_BY_BUYER", OrderStatusEnum::CANCELLED_BY_BUYER, u"Cancelled"_qs, R::error);
        row("CANCELLED_BY_SELLER", OrderStatusEnum::CANCELLED_BY_SELLER, u"Cancelled"_qs, R::error);
        row("CANCELLED_BY_PLATFORM", OrderStatusEnum::CANCELLED_BY_PLATFORM, u"Cancelled"_qs, R::error);
        row("COMPLETED_FINAL", OrderStatusEnum::COMPLETED_FINAL, u"Completed"_qs, R::tertiary);
        // A status the client does not know and one that is absent must look the same, hence the
        // equal expectations in these two rows.
        row("unknown", OrderStatusEnum::unknown_default_open_api, u"Order status pending"_qs, R::onSurfaceVariant);
        row("absent", -1, u"Order status pending"_qs, R::onSurfaceVariant);
    }

    void statusTable()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(int, role);
        // Stays empty for -1, which is how the "absent" row reaches the helpers.
        std::optional<OrderStatusEnum> value;
        if (status >= 0)
            value = OrderStatusEnum(static_cast<OrderStatusEnum::Value>(status));
        QCOMPARE(orderStatusText(value, porlu::l10n::catalogue()), text);
        QCOMPARE(static_cast<int>(orderStatusColorRole(value)), role);
        // The role is fixed per status, but the colour behind it differs per theme, so both
        // schemes are checked with the same role.
        for (const AppThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
            const AppColorScheme &s = theme.colorScheme;
            // The role's number is the index into this array, so the colours must stand in the
            // order of OrderStatusColorRole. A new role needs its colour added here, since
            // operator[] does not check the bounds.
            const QColor expected = std::array<QColor, 5>{s.primary, s.secondary, s.tertiary, s.error,
                                                          s.onSurfaceVariant}[static_cast<std::size_t>(role)];
            QCOMPARE(orderStatusColor(s, value), expected);
        }
        // The detail screens' wrapper has to give the same text without a context widget, so null
        // is a valid argument here.
        QCOMPARE(OrderDetailCommon::getStatusText(value, nullptr), text);
    }

    // Covers schemes that leave a colour unset: tertiary falls back to secondary, and
    // onSurfaceVariant falls back to onSurface.
    void schemeWithoutTertiaryOrVariant()
    {
        // A copy, so clearing colours here does not touch the theme other tests read.
        AppColorScheme scheme = AppTheme::lightTheme().colorScheme;
        // A default-constructed QColor is invalid, which is how an unset colour is expressed.
        scheme.tertiary = QColor();
        scheme.onSurfaceVariant = QColor();
        QCOMPARE(orderStatusColor(scheme, OrderStatusEnum::BUYER_CONFIRMED), scheme.secondary);
        QCOMPARE(orderStatusColor(scheme, OrderStatusEnum::COMPLETED_FINAL), scheme.secondary);
        QCOMPARE(orderStatusColor(scheme, OrderStatusEnum::DISPUTE_RESPONDED), scheme.onSurface);
        // An absent status has the onSurfaceVariant role, so it takes the same fallback as the
        // responded dispute above.
        QCOMPARE(orderStatusColor(scheme, std::nullopt), scheme.onSurface);
    }

    void infoRows()
    {
        QWidget context;
        // Set before the row is built, so that the colour compared below is the light theme's and
        // not that of the desktop the test runs on.
        context.setPalette(AppTheme::lightTheme().palette());
        QWidget *total = OrderDetailCommon::buildInfoRow(&context, u"Total"_qs, u"12.00 USDT"_qs, true);
        // The parts are found by object name, so renaming one of these objects breaks this test
        // even if the row looks the same.
        auto *value = total->findChild<QLabel *>(u"orderInfoRowValue"_qs);
        QVERIFY(value);
        QCOMPARE(value->text(), u"12.00 USDT"_qs);
        QCOMPARE(value->font().weight(), QFont::DemiBold);
        QCOMPARE(value->palette().color(QPalette::WindowText), AppTheme::lightTheme().colorScheme.primary);
        // The row is never shown in this test, so the label's width must already hold once it is
        // built.
        QCOMPARE(total->findChild<QWidget *>(u"orderInfoRowLabel"_qs)->width(), 104);

        // The callback captures this counter by reference, so it has to outlive the click.
        // Counting calls shows that one click copies once, without reading the system clipboard.
        int copies = 0;
        QWidget *copyable = buildCopyableInfoRow(&context, u"Order"_qs, u"A-1"_qs, [&copies] { ++copies; });
        auto *button = copyable->findChild<QAbstractButton *>(u"orderInfoRowCopyButton"_qs);
        QVERIFY(button);
        QCOMPARE(button->size(), QSize(32, 32));
        // The tooltip is composed from the row's label: "Order" gives "Copy Order".
        QCOMPARE(button->toolTip(), u"Copy Order"_qs);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(copies, 1);
    }
};

// Widgets, fonts and palettes need an application object, which this main function creates before
// the slots run.
QTEST_MAIN(OrderSummariesTest)
#include "tst_order_summaries.moc"
