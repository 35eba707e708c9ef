// The order items card, the five order detail info cards and the progress card, each built from orders in
// the wire format and read back from the real widgets.
#include "orders_test_support.h"

#include "features/orders/presentation/widgets/user_order_detail/order_detail_helpers.h"
#include "features/orders/presentation/widgets/user_order_detail/order_detail_info_cards.h"
#include "features/orders/presentation/widgets/user_order_detail/order_status_card.h"

#include "core/order/presentation/widgets/order_items_card.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/utils/date_time_formatter.h"

#include "porlu/api/model/delivery_detail.h"
#include "porlu/api/model/order_return_record.h"
#include "porlu/api/model/product.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::orders;
using porlu::api::Json;
using porlu::test::deliveryDetailWire;
using porlu::test::orderOf;
using porlu::test::OrderWire;
using porlu::test::ProductWire;
using porlu::test::recordOf;
using porlu::test::returnRecordWire;

#include "order_metatypes.h"
#include "test_metatypes.h"
// The data tables stream these types into columns and QFETCH reads them back through the meta-type
// system, so each one has to be declared at global scope before the test class uses it.
Q_DECLARE_METATYPE(std::optional<porlu::api::Product>)
Q_DECLARE_METATYPE(std::optional<QList<porlu::api::OrderItem>>)
Q_DECLARE_METATYPE(std::optional<porlu::api::DeliveryDetail>)
Q_DECLARE_METATYPE(std::optional<porlu::api::OrderReturnRecord>)
Q_DECLARE_METATYPE(std::optional<porlu::api::OrderShippingCompanyEnum>)
Q_DECLARE_METATYPE(std::optional<porlu::api::OrderStatusEnum>)

namespace {

// Expected title when an order has no product to name. It stays Chinese although initTestCase
// switches the locale to "en", so it is compared as a literal and not looked up in the catalogue.
const QString kPlaceholder = QString::fromUtf8("商品資訊載入中");

// Reads text from either label class used by the cards. A null pointer fails both casts, so a
// child that was not found yields an empty string just like a widget of another type.
QString orderDetailCardsTextOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *elided = qobject_cast<const ElidedLabel *>(widget))
        return elided->text();
    return QString();
}

// "label=value" for every info row of a widget, in reading order.
QStringList detailCardRowsOf(const QWidget *card)
{
    QStringList rows;
    // findChildren searches the whole subtree by object name and follows the order of the child
    // lists, not screen positions. The expected rows therefore depend on the order in which a card
    // creates them.
    for (const QWidget *row : card->findChildren<QWidget *>(u"orderInfoRow"_qs)) {
        rows << orderDetailCardsTextOf(row->findChild<QWidget *>(u"orderInfoRowLabel"_qs)) + u'='
                    + orderDetailCardsTextOf(row->findChild<QWidget *>(u"orderInfoRowValue"_qs));
    }
    return rows;
}

// Collects the texts of all descendants with the given object name. An empty list means no such
// widget exists, which is how the tests below assert that a panel, hint or SKU is absent.
QStringList texts(const QWidget *root, const QString &name)
{
    QStringList out;
    for (const QWidget *widget : root->findChildren<QWidget *>(name))
        out << orderDetailCardsTextOf(widget);
    return out;
}

// Builds the array by pushing onto Json::array(), so a list with a single object still becomes a
// one-element array and is not merged into the object itself.
Json orderDetailCardsItems(std::initializer_list<Json> list)
{
    Json array = Json::array();
    for (const Json &item : list)
        array.push_back(item);
    return array;
}

// An order from the wire defaults with the given keys laid over them. Expected values that a row
// does not set come from those defaults, such as the 3.50 USDT total of orders "2", "3" and "4".
porlu::api::Order order(const std::string &id, porlu::test::WireKeys keys = {})
{
    return OrderWire(id).with(keys).record();
}

// A product with the given SKU list, wrapped in an optional so it fits the "product" column
// directly. Without a "title" key its title is expected to be "Product 5001".
std::optional<porlu::api::Product> orderDetailCardsProduct(Json skus, porlu::test::WireKeys keys = {})
{
    return ProductWire(5001).with(keys).skus(std::move(skus)).record();
}

// A delivery detail from the wire defaults plus the given keys. The defaults already hold the
// shipping address that the receiver rows expect, so a test for blanks has to overwrite it.
std::optional<porlu::api::DeliveryDetail> detailCardDelivery(porlu::test::WireKeys keys = {})
{
    return recordOf<porlu::api::DeliveryDetail>(deliveryDetailWire(keys));
}

} // namespace

// Each private slot is a test, and a slot with a matching _data function runs once per row of that
// table. The checks find widgets by object name, so renaming one in a card makes its lookups here
// come back empty.
class OrderDetailCardsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all tests and their _data functions, so the tables may already read English
    // texts from the catalogue.
    void initTestCase()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // A fixed zone keeps the expected times independent of the machine. Taipei is UTC+8, so
        // 01:05 UTC reads as 09:05 in the summary card rows.
        DateTimeFormatter::setTimeZone(QTimeZone("Asia/Taipei"));
    }
    // The zone is static state of the formatter, so the Taipei setting is replaced by a
    // default-constructed QTimeZone once the last test has run.
    void cleanupTestCase() { DateTimeFormatter::setTimeZone(QTimeZone()); }

    // ---- the order items card

    void itemsCard_data()
    {
        // Column names must match the names given to QFETCH and QTEST in itemsCard, and each row
        // must stream its values in exactly this column order and type.
        QTest::addColumn<porlu::api::Order>("order");
        QTest::addColumn<std::optional<QList<porlu::api::OrderItem>>>("detailItems");
        QTest::addColumn<std::optional<porlu::api::Product>>("product");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("skus");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("shippingFee");
        QTest::addColumn<QString>("total");

        // The two items cover both sources of a line amount. Mug carries its own line amount of 4,
        // while Pen has only a unit price, giving 3 × 1.5 = 4.50. The quantities add up to 2 + 3 =
        // 5, and the padded " Mug " must come out trimmed.
        const Json orderItems = orderDetailCardsItems(
            {{{"productTitle", " Mug "}, {"selectedSku", "Blue"}, {"quantity", 2}, {"lineAmountUsdt", 4}},
             {{"productTitle", "Pen"}, {"selectedSku", "Black"}, {"quantity", 3}, {"unitPriceUsdt", 1.5}}});
        // The optional is set but holds an empty list, which must behave like no list at all. The
        // total is the order's own amount, 99.00, and not the sum 4.00 + 4.50 + 1.20 = 9.70.
        QTest::newRow("an empty detail list falls back to the order's items; item SKUs never shown")
            << order("1", {{"orderItems", orderItems}, {"shippingFee", 1.2}, {"orderAmount", 99}})
            << std::optional<QList<porlu::api::OrderItem>>(QList<porlu::api::OrderItem>())
            << std::optional<porlu::api::Product>() << QStringList{u"Mug"_qs, u"Pen"_qs} << QStringList()
            << QStringList{u"4.00 USDT"_qs, u"4.50 USDT"_qs} << u"5"_qs << u"1.20 USDT"_qs << u"99.00 USDT"_qs;
        // The Cup item has neither quantity nor price, so it counts as one piece at 0.00 USDT. The
        // total still comes from the order and stays at 3.50, whatever the lines add up to.
        QTest::newRow("the detail's own items win over the order's")
            << order("2", {{"orderItems", orderItems}})
            << std::optional<QList<porlu::api::OrderItem>>(porlu::api::OrderItem::listFromJson(
                   orderDetailCardsItems({{{"productTitle", "Cup"}, {"selectedSku", "Red"}}})))
            << std::optional<porlu::api::Product>() << QStringList{u"Cup"_qs} << QStringList()
            << QStringList{u"0.00 USDT"_qs} << u"1"_qs << u"0.00 USDT"_qs << u"3.50 USDT"_qs;
        // Without items the line is built from the order and product: 2 × 1.25 = 2.50. The
        // negative shipping fee of -3 is shown as 0.00, and the title and the selection both lose
        // their padding.
        QTest::newRow("a single product with three SKUs shows the trimmed selection")
            << order("3", {{"selectedSku", " Red "}, {"quantity", 2}, {"productPrice", 1.25}, {"shippingFee", -3}})
            << std::optional<QList<porlu::api::OrderItem>>()
            << orderDetailCardsProduct(Json::array({"Red", "Blue", "Green"}), {{"title", " Lamp "}})
            << QStringList{u"Lamp"_qs} << QStringList{u"Red"_qs} << QStringList{u"2.50 USDT"_qs} << u"2"_qs
            << u"0.00 USDT"_qs << u"3.50 USDT"_qs;
        // With one SKU there was nothing to choose, so the selection is left out even though the
        // order names it.
        QTest::newRow("a single product with one SKU shows none")
            << order("4", {{"selectedSku", "Red"}}) << std::optional<QList<porlu::api::OrderItem>>()
            << orderDetailCardsProduct(Json::array({"Red"})) << QStringList{u"Product 5001"_qs} << QStringList()
            << QStringList{u"3.50 USDT"_qs} << u"1"_qs << u"0.00 USDT"_qs << u"3.50 USDT"_qs;
        // The order's title snapshot must not stand in for the missing product. The line amount
        // and the total are also separate here: the line shows 3.50 while the total follows
        // orderAmount at 7.00.
        QTest::newRow("a title snapshot without a product shows the placeholder")
            << order("5", {{"orderTitle", "Snapshot tea"}, {"orderAmount", 7}})
            << std::optional<QList<porlu::api::OrderItem>>() << std::optional<porlu::api::Product>()
            << QStringList{kPlaceholder} << QStringList() << QStringList{u"3.50 USDT"_qs} << u"1"_qs << u"0.00 USDT"_qs
            << u"7.00 USDT"_qs;
    }
    void itemsCard()
    {
        QFETCH(porlu::api::Order, order);
        QFETCH(std::optional<QList<porlu::api::OrderItem>>, detailItems);
        QFETCH(std::optional<porlu::api::Product>, product);
        // The host is the card's parent and owns it, so the raw pointer returned below needs no
        // delete and stays valid until the host leaves scope.
        QWidget host;
        FrontstageCard *card = buildOrderItems(order, &host, detailItems, product);
        QCOMPARE(card->parentWidget(), &host);
        // QTEST compares with the column of that name in the current row, which is why the
        // expected columns are not fetched into variables above.
        QTEST(texts(card, u"orderLineTitle"_qs), "titles");
        QTEST(texts(card, u"orderLineSku"_qs), "skus");
        QTEST(texts(card, u"orderLineAmount"_qs), "amounts");
        QTEST(card->findChild<QLabel *>(u"orderItemsQuantityValue"_qs)->text(), "quantity");
        QTEST(card->findChild<QLabel *>(u"orderItemsShippingFeeValue"_qs)->text(), "shippingFee");
        QTEST(card->findChild<QLabel *>(u"orderItemsTotalValue"_qs)->text(), "total");
        // One divider between two tiles and one before the details.
        const qsizetype tiles = card->findChildren<OrderLineTile *>().size();
        // With n tiles there are n - 1 dividers between them plus the one before the details,
        // which makes n. Two tiles give 1 + 1 = 2, and a single tile gives 0 + 1 = 1.
        QCOMPARE(card->findChildren<QWidget *>(u"orderDivider"_qs).size(), tiles);
    }

    void itemLinesCarryNoSku()
    {
        const porlu::api::Order withItems =
            order("6", {{"orderItems", orderDetailCardsItems({{{"productTitle", "Mug"}, {"selectedSku", "Blue"}}})}});
        // The product passed in has two SKUs, which would show a selection on a single-product
        // line. The order's item must still win and leave the SKU unset.
        const QList<OrderLineData> lines =
            orderLines(withItems, std::nullopt, orderDetailCardsProduct(Json::array({"A", "B"})));
        QCOMPARE(lines.size(), 1);
        QVERIFY(!lines.first().sku);
        // The item has no "quantity" key, so this checks the default of one piece.
        QCOMPARE(lines.first().quantity, 1);
        // The single-product line's picture is the live product's first one.
        const QList<OrderLineData> single = orderLines(
            order("7", {{"orderCoverImage", "https://img/cover.png"}}), std::nullopt,
            orderDetailCardsProduct(Json::array({"A"}),
                                    {{"imageUrls", Json::array({"https://img/a.png", "https://img/b.png"})}}));
        // The product's first image is chosen even though the order has a cover image of its own.
        QCOMPARE(single.first().imageUrl, std::optional<QString>(u"https://img/a.png"_qs));
        // Without a product the line has no picture at all; the order's cover image is not used as
        // a fallback.
        QVERIFY(!orderLines(order("8", {{"orderCoverImage", "https://img/cover.png"}}), std::nullopt, std::nullopt)
                     .first()
                     .imageUrl);
    }

    // The two rows sit on either side of the switch: 419 is the widest stacked tile and 420 the
    // narrowest one with its parts side by side.
    void tileFollowsItsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("thumbnail");
        QTest::newRow("419 stacks at 76") << 419 << false << 76;
        QTest::newRow("420 side by side at 88") << 420 << true << 88;
    }
    void tileFollowsItsWidth()
    {
        QFETCH(int, width);
        // Both optional fields are left unset, so the tile has no picture to load and must show
        // the thumbnail's fallback.
        OrderLineTile tile(OrderLineData{u"Mug"_qs, std::nullopt, std::nullopt, 1, DecimalAmount()});
        tile.resize(width, 300);
        tile.show();
        // Geometry is only settled once the widget has been shown and laid out, so the positions
        // below are read after the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QTEST(tile.isWide(), "wide");
        QTEST(tile.thumbnail()->width(), "thumbnail");
        QVERIFY(tile.thumbnail()->showsFallback());
        const QWidget *info = tile.findChild<QWidget *>(u"orderLineInfo"_qs);
        // The info block starts after the thumbnail plus its gap: at x = 88 + 16 = 104 when side
        // by side, and at y = 76 + 8 = 84 when stacked.
        if (tile.isWide())
            QCOMPARE(info->x(), 88 + 16);
        else
            QCOMPARE(info->y(), 76 + 8);
        // The same tile follows a later width.
        tile.resize(width == 420 ? 419 : 420, 300);
        // Crosses the switch in the other direction: a tile that began at 420 must become stacked
        // at 419, and one that began at 419 must become wide. The retrying compare leaves time for
        // the layout to follow the resize.
        QTRY_COMPARE(tile.isWide(), width != 420);
    }

    // ---- the info cards

    void receiverCard_data()
    {
        QTest::addColumn<std::optional<porlu::api::DeliveryDetail>>("deliveryDetail");
        QTest::addColumn<std::optional<porlu::api::OrderPickupServiceTypeEnum>>("type");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("empty");
        using Type = porlu::api::OrderPickupServiceTypeEnum;
        QTest::newRow("no detail and no type: the empty panel only")
            << std::optional<porlu::api::DeliveryDetail>() << std::optional<Type>() << QStringList() << true;
        QTest::newRow("a 7-ELEVEN type alone")
            << std::optional<porlu::api::DeliveryDetail>() << std::optional<Type>(Type::SEVEN_ELEVEN)
            << QStringList{u"Pickup service type=7-ELEVEN store pickup"_qs} << false;
        // Shared by the next two rows so that only the service type differs between them. The name
        // is blank and must give no row, while the padded phone and code must appear trimmed.
        const porlu::test::WireKeys full = {{"receiverName", "  "},
                                            {"receiverPhone", " 0912 "},
                                            {"shippingPostalCode", "100"},
                                            {"verifyCode", " 4321 "}};
        QTest::newRow("home delivery: no verification code; blank name no row")
            << detailCardDelivery(full) << std::optional<Type>(Type::HOME_DELIVERY)
            << QStringList{u"Pickup service type=Home delivery"_qs, u"Receiver phone=0912"_qs,
                           u"Receiver address=No. 1, Zhongshan Rd, Taipei"_qs, u"Postal code=100"_qs}
            << false;
        QTest::newRow("platform delivery: the verification code last")
            << detailCardDelivery(full) << std::optional<Type>(Type::PLATFORM_DELIVERY)
            << QStringList{u"Pickup service type=Platform delivery"_qs, u"Receiver phone=0912"_qs,
                           u"Receiver address=No. 1, Zhongshan Rd, Taipei"_qs, u"Postal code=100"_qs,
                           u"Verification Code=4321"_qs}
            << false;
        // A verification code alone does not count as content when there is no service type to
        // show it for, so the card falls back to its empty panel.
        QTest::newRow("a detail of blanks is empty")
            << detailCardDelivery({{"shippingAddress", "  "}, {"verifyCode", "1"}}) << std::optional<Type>()
            << QStringList() << true;
        // An enum value this client does not know still produces a row, so the card is not treated
        // as empty.
        QTest::newRow("an unknown type reads as another method")
            << std::optional<porlu::api::DeliveryDetail>() << std::optional<Type>(Type::unknown_default_open_api)
            << QStringList{u"Pickup service type=Other method"_qs} << false;
    }
    void receiverCard()
    {
        QFETCH(std::optional<porlu::api::DeliveryDetail>, deliveryDetail);
        QFETCH(std::optional<porlu::api::OrderPickupServiceTypeEnum>, type);
        QFETCH(bool, empty);
        ReceiverInfoCard card(deliveryDetail, type);
        QTEST(detailCardRowsOf(&card), "rows");
        // Comparing whole lists checks the text and the presence together: exactly one panel when
        // empty, none otherwise.
        const QStringList emptyTexts = texts(&card, u"orderEmptyPanelText"_qs);
        QCOMPARE(emptyTexts, empty ? QStringList{u"No delivery information provided"_qs} : QStringList());
        // The section title stays in place in every row, including those that show only the empty
        // panel.
        QCOMPARE(texts(&card, u"orderSectionTitleText"_qs), QStringList{u"Delivery information"_qs});
    }

    void deliveryCard_data()
    {
        QTest::addColumn<std::optional<porlu::api::DeliveryDetail>>("deliveryDetail");
        QTest::addColumn<std::optional<porlu::api::OrderShippingCompanyEnum>>("carrier");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("hint");
        using Carrier = porlu::api::OrderShippingCompanyEnum;
        // The hint counts as content: there are no rows, yet the empty panel must not appear
        // beside it.
        QTest::newRow("platform delivery without supplement: the hint alone")
            << detailCardDelivery() << std::optional<Carrier>(Carrier::PLATFORM_DELIVERY) << QStringList() << false
            << true;
        QTest::newRow("platform delivery with a supplement: rows and the hint")
            << detailCardDelivery({{"pickupAddress", "Depot 3"}, {"pickupPostalCode", "104"}})
            << std::optional<Carrier>(Carrier::PLATFORM_DELIVERY)
            << QStringList{u"Pickup Address=Depot 3"_qs, u"Pickup postal code=104"_qs} << false << true;
        // Only a missing pickup address is skipped. A present empty string keeps its row with an
        // empty value, unlike the blank receiver fields above, which give no row.
        QTest::newRow("an empty pickup address still counts")
            << detailCardDelivery({{"pickupAddress", ""}}) << std::optional<Carrier>(Carrier::BLACK_CAT)
            << QStringList{u"Pickup Address="_qs} << false << false;
        QTest::newRow("no supplement, another carrier: the empty panel")
            << std::optional<porlu::api::DeliveryDetail>() << std::optional<Carrier>() << QStringList() << true
            << false;
    }
    void deliveryCard()
    {
        QFETCH(std::optional<porlu::api::DeliveryDetail>, deliveryDetail);
        QFETCH(std::optional<porlu::api::OrderShippingCompanyEnum>, carrier);
        QFETCH(bool, empty);
        QFETCH(bool, hint);
        DeliveryInfoCard card(deliveryDetail, carrier);
        QTEST(detailCardRowsOf(&card), "rows");
        QCOMPARE(texts(&card, u"orderEmptyPanelText"_qs),
                 empty ? QStringList{u"No delivery supplement information"_qs} : QStringList());
        QCOMPARE(texts(&card, u"platformDeliveryHintText"_qs),
                 hint
                     ? QStringList{u"Platform delivery is used. Check the order status above for delivery progress."_qs}
                     : QStringList());
    }

    void shippingCard_data()
    {
        QTest::addColumn<std::optional<porlu::api::OrderShippingCompanyEnum>>("carrier");
        QTest::addColumn<std::optional<QString>>("number");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("copyable");
        QTest::addColumn<bool>("webButton");
        using Carrier = porlu::api::OrderShippingCompanyEnum;
        // The padding around the number must be gone both in the row and in the value handed to
        // the web page callback.
        QTest::newRow("black cat: copyable and the web page")
            << std::optional<Carrier>(Carrier::BLACK_CAT) << std::optional<QString>(u"  9001 "_qs)
            << QStringList{u"Logistics provider=Black Cat Express"_qs, u"Tracking Number=9001"_qs} << true << true;
        // A number of spaces only is treated like no number: the row shows "-", and both the copy
        // button and the web page button are left out.
        QTest::newRow("blank number: '-' and no button, whatever the carrier")
            << std::optional<Carrier>(Carrier::BLACK_CAT) << std::optional<QString>(u"   "_qs)
            << QStringList{u"Logistics provider=Black Cat Express"_qs, u"Tracking Number=-"_qs} << false << false;
        // The number can be copied for any carrier, but the web page button also depends on the
        // carrier, and OTHER has none.
        QTest::newRow("OTHER: copyable, no button")
            << std::optional<Carrier>(Carrier::OTHER) << std::optional<QString>(u"X1"_qs)
            << QStringList{u"Logistics provider=Shipping company pending"_qs, u"Tracking Number=X1"_qs} << true
            << false;
        QTest::newRow("no carrier and no number")
            << std::optional<Carrier>() << std::optional<QString>()
            << QStringList{u"Logistics provider=-"_qs, u"Tracking Number=-"_qs} << false << false;
    }
    void shippingCard()
    {
        QFETCH(std::optional<porlu::api::OrderShippingCompanyEnum>, carrier);
        QFETCH(std::optional<QString>, number);
        QFETCH(bool, copyable);
        QFETCH(bool, webButton);
        // The callbacks capture these locals by reference, so they are declared before the card
        // and outlive it.
        int copies = 0;
        QList<std::pair<std::optional<porlu::api::OrderShippingCompanyEnum>, QString>> opened;
        ShippingInfoCard card(
            carrier, number, [&copies] { ++copies; },
            [&opened](std::optional<porlu::api::OrderShippingCompanyEnum> c, const QString &n) {
                opened.append({c, n});
            });
        QTEST(detailCardRowsOf(&card), "rows");
        auto *copy = card.findChild<QToolButton *>(u"orderInfoRowCopyButton"_qs);
        // The button's presence is checked first; the click below is then made only in rows where
        // the button exists.
        QCOMPARE(copy != nullptr, copyable);
        if (copy) {
            QTest::mouseClick(copy, Qt::LeftButton);
            QCOMPARE(copies, 1);
        }
        auto *open = card.findChild<QPushButton *>(u"openTrackingPageButton"_qs);
        QCOMPARE(open != nullptr, webButton);
        if (open) {
            QCOMPARE(open->text(), u"Open web page"_qs);
            QTest::mouseClick(open, Qt::LeftButton);
            // One click must report exactly once, with the carrier unchanged and the number
            // trimmed. Reading number here is fine because the only row that expects the button
            // sets it.
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened.first().first, carrier);
            QCOMPARE(opened.first().second, number->trimmed());
        }
    }

    void carrierNames()
    {
        using Carrier = porlu::api::OrderShippingCompanyEnum;
        const auto &l10n = porlu::l10n::catalogue();
        QCOMPARE(shippingCompanyDisplayNameLocalized(l10n, Carrier(Carrier::CHUNGHWA_POST)), u"Chunghwa Post"_qs);
        QCOMPARE(shippingCompanyDisplayNameLocalized(l10n, Carrier(Carrier::PLATFORM_DELIVERY)),
                 l10n.serviceProviderPlatformDelivery());
        // A carrier value unknown to this client gets the "pending" text, while a missing carrier
        // gives "-".
        QCOMPARE(shippingCompanyDisplayNameLocalized(l10n, Carrier(Carrier::unknown_default_open_api)),
                 l10n.shippingCompanyPending());
        QCOMPARE(shippingCompanyDisplayNameLocalized(l10n, std::nullopt), u"-"_qs);
    }

    void summaryCard_data()
    {
        QTest::addColumn<porlu::api::Order>("order");
        QTest::addColumn<bool>("showCompletedAt");
        QTest::addColumn<QStringList>("rows");
        const QString number = u"Order Number=9"_qs;
        // The creation time comes from the wire defaults and is already written in Taipei time, so
        // it depends on the zone set in initTestCase.
        const QString created = u"Created at=2026/01/20 18:00"_qs;
        // The dash is recognised after trimming, so " - " means no remark and the row is dropped.
        QTest::newRow("remark '-' hidden") << order("9", {{"remark", " - "}}) << false << QStringList{number, created};
        QTest::newRow("blank remark hidden") << order("9", {{"remark", "  "}}) << false << QStringList{number, created};
        // There is no separate completion time in this wire order; the row uses updatedAt, and
        // 01:05 UTC becomes 09:05 in Taipei. It appears only when showCompletedAt is set.
        QTest::newRow("completed time is the last update; a remark trimmed")
            << order("9", {{"remark", " Leave at the door "}, {"updatedAt", "2026-01-25T01:05:00Z"}}) << true
            << QStringList{number, created, u"Completed at=2026/01/25 09:05"_qs, u"Remark=Leave at the door"_qs};
    }
    void summaryCard()
    {
        QFETCH(porlu::api::Order, order);
        QFETCH(bool, showCompletedAt);
        int copies = 0;
        OrderSummaryCard card(order, showCompletedAt, [&copies] { ++copies; });
        QTEST(detailCardRowsOf(&card), "rows");
        QTest::mouseClick(card.findChild<QToolButton *>(u"orderInfoRowCopyButton"_qs), Qt::LeftButton);
        QCOMPARE(copies, 1);
    }

    void returnAddressCard_data()
    {
        QTest::addColumn<std::optional<porlu::api::OrderReturnRecord>>("record");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("none");
        QTest::addColumn<QString>("reply");
        using Record = std::optional<porlu::api::OrderReturnRecord>;
        QTest::newRow("no record") << Record() << QStringList() << true << QString();
        // The seller's reply is independent of the address: the card shows "No return address" and
        // the reply together.
        QTest::newRow("a record without recipient, phone and address, with a reply")
            << Record(recordOf<porlu::api::OrderReturnRecord>(returnRecordWire({{"sellerReply", "Send it back"}})))
            << QStringList() << true << u"Send it back"_qs;
        // The field being present is what counts, not its content, so an empty name still gives
        // "Recipient=" and suppresses the "No return address" text.
        QTest::newRow("a present but empty recipient gives a row")
            << Record(recordOf<porlu::api::OrderReturnRecord>(returnRecordWire({{"returnRecipientName", ""}})))
            << QStringList{u"Recipient="_qs} << false << QString();
        QTest::newRow("all three") << Record(recordOf<porlu::api::OrderReturnRecord>(returnRecordWire(
            {{"returnRecipientName", "Lin"}, {"returnRecipientPhone", "02-1234"}, {"returnAddress", "Depot"}})))
                                   << QStringList{u"Recipient=Lin"_qs, u"Phone=02-1234"_qs, u"Address=Depot"_qs}
                                   << false << QString();
    }
    void returnAddressCard()
    {
        QFETCH(std::optional<porlu::api::OrderReturnRecord>, record);
        QFETCH(bool, none);
        QFETCH(QString, reply);
        SellerReturnAddressCard card(record);
        QTEST(detailCardRowsOf(&card), "rows");
        QCOMPARE(texts(&card, u"noReturnAddressText"_qs), none ? QStringList{u"No return address"_qs} : QStringList());
        // An empty string in the "reply" column stands for no reply widget at all, not for a
        // widget with empty text.
        QCOMPARE(texts(&card, u"sellerReturnReplyText"_qs), reply.isEmpty() ? QStringList() : QStringList{reply});
    }

    // Names and remarks come from the server. A QLabel guesses the format by default and would
    // render this string as rich text, so the cards have to set PlainText on their value labels.
    void serverTextsArePlain()
    {
        const QString html = u"<b>bold</b> & <a href='x'>link</a>"_qs;
        const std::string raw = html.toStdString();
        ReceiverInfoCard receiver(detailCardDelivery({{"receiverName", raw}}), std::nullopt);
        OrderSummaryCard summary(order("10", {{"remark", raw}}), false, {});
        // The casts give both cards one common pointer type, which the braced list needs in order
        // to be deduced.
        for (const QWidget *card : {static_cast<QWidget *>(&receiver), static_cast<QWidget *>(&summary)}) {
            bool found = false;
            for (QLabel *label : card->findChildren<QLabel *>(u"orderInfoRowValue"_qs)) {
                if (label->text() == html) {
                    QCOMPARE(label->textFormat(), Qt::PlainText);
                    found = true;
                }
            }
            // Without this check the test would pass if no value label carried the text, since the
            // format is only compared on a match.
            QVERIFY(found);
        }
    }

    // ---- the progress card

    void progressSteps_data()
    {
        QTest::addColumn<std::optional<porlu::api::OrderStatusEnum>>("status");
        // One letter per step in order: d for done, a for active, p for pending. "ddapp" means two
        // steps done, the third active and two still to come.
        QTest::addColumn<QString>("states");
        using Status = porlu::api::OrderStatusEnum;
        QTest::newRow("PROOF_SUBMITTED") << std::optional<Status>(Status::PROOF_SUBMITTED) << u"dappp"_qs;
        QTest::newRow("DELIVERY_COMPLETED") << std::optional<Status>(Status::DELIVERY_COMPLETED) << u"dddap"_qs;
        // buildSteps sees only the status, so refunded and cancelled orders run to an active fifth
        // step here. The card itself shows them shortened, as the next test checks.
        QTest::newRow("REFUNDED") << std::optional<Status>(Status::REFUNDED) << u"dddda"_qs;
        QTest::newRow("CANCELLED_BY_SELLER") << std::optional<Status>(Status::CANCELLED_BY_SELLER) << u"dddda"_qs;
        QTest::newRow("SHIPPED") << std::optional<Status>(Status::SHIPPED) << u"ddapp"_qs;
        // An unknown status and a missing one both start at the first step, so the order still
        // shows a valid progress.
        QTest::newRow("unknown") << std::optional<Status>(Status::unknown_default_open_api) << u"apppp"_qs;
        QTest::newRow("none") << std::optional<Status>() << u"apppp"_qs;
    }
    void progressSteps()
    {
        QFETCH(std::optional<porlu::api::OrderStatusEnum>, status);
        QString states;
        for (const BuyerProgressStep &step : OrderStatusCard::buildSteps(status))
            states +=
                step.state == ProgressStepState::done ? u'd' : (step.state == ProgressStepState::active ? u'a' : u'p');
        QTEST(states, "states");
    }

    // A cancelled, failed or refunded order stops at the step it reached and ends in how it ended, in both
    // layouts of the card; it never reads "Completed".
    void anEndedOrderStopsWhereItEnded_data()
    {
        QTest::addColumn<Json>("wire");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("states");
        const auto &l = porlu::l10n::catalogue();
        const QString created = l.orderProgressStatusOrderCreated();
        const QString pending = l.orderProgressStatusPendingShipment();
        const QString delivering = l.orderProgressStatusDelivering();
        const QString delivered = l.orderDelivered();
        // The delivery time is what tells a refund after delivery from one before it: the same
        // REFUNDED status gives five steps with this detail and three without it.
        const Json deliveredDetail = porlu::test::deliveryDetailWire({{"deliveredTime", "2026-01-22T10:00:00Z"}});
        QTest::newRow("cancelled by the buyer before shipment")
            << OrderWire("11").status("CANCELLED_BY_BUYER").json()
            << QStringList{created, pending, l.orderProgressStatusCancelled()} << u"dds"_qs;
        QTest::newRow("cancelled by the seller")
            << OrderWire("11").status("CANCELLED_BY_SELLER").json()
            << QStringList{created, pending, l.orderProgressStatusCancelled()} << u"dds"_qs;
        // The tracking number shows that the parcel had left, so the delivering step is kept
        // before the cancelled one. The buyer's and seller's cancellations above have none and
        // stop after pending shipment.
        QTest::newRow("cancelled by the platform once shipped")
            << OrderWire("11").status("CANCELLED_BY_PLATFORM").with("trackingNumber", "T123").json()
            << QStringList{created, pending, delivering, l.orderProgressStatusCancelled()} << u"ddds"_qs;
        QTest::newRow("delivery failed") << OrderWire("11").status("DELIVERY_FAILED").json()
                                         << QStringList{created, pending, delivering,
                                                        l.orderProgressStatusDeliveryFailed()}
                                         << u"ddds"_qs;
        // A parcel on its way back reads as a failed delivery, with the same steps as
        // DELIVERY_FAILED.
        QTest::newRow("returning after a failed delivery")
            << OrderWire("11").status("DELIVERY_RETURNING").json()
            << QStringList{created, pending, delivering, l.orderProgressStatusDeliveryFailed()} << u"ddds"_qs;
        QTest::newRow("refunded before shipment")
            << OrderWire("11").status("REFUNDED").json()
            << QStringList{created, pending, l.orderProgressStatusRefunded()} << u"dds"_qs;
        QTest::newRow("refunded after delivery")
            << OrderWire("11").status("REFUNDED").with("deliveryDetail", deliveredDetail).json()
            << QStringList{created, pending, delivering, delivered, l.orderProgressStatusRefunded()} << u"dddds"_qs;
        // The contrast case: a completed order ends in an active step and not a stopped one, and
        // it is the only row where the completed label is expected.
        QTest::newRow("a completed order keeps the five steps")
            << OrderWire("11").status("COMPLETED_FINAL").json()
            << QStringList{created, pending, delivering, delivered, l.completedOrdersCount()} << u"dddda"_qs;
    }
    void anEndedOrderStopsWhereItEnded()
    {
        QFETCH(Json, wire);
        QFETCH(QStringList, labels);
        QFETCH(QString, states);
        // Derived from the expected letters: "dddda" ends in an active step and is a normal
        // completion, while the rows ending in s were stopped.
        const bool ended = !states.endsWith(u'a');
        OrderStatusCard card(orderOf(wire), {});
        card.resize(1000, 500);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // The part of the card's width that the steps cannot use. Adding it back when resizing
        // lets the test set the steps' own width exactly, which is the width the layout switch
        // looks at.
        const int chrome = card.width() - card.availableStepsWidth();
        // One width on each side of the switch between row and list, applied to the same card, so
        // the labels and states must survive the change of layout.
        for (const int available : {1000, 600}) {
            card.resize(available + chrome, 500);
            QTRY_COMPARE(card.availableStepsWidth(), available);
            QTRY_COMPARE(card.showsRow(), available >= OrderStatusCard::kRowFrom);
            QCOMPARE(texts(&card, u"progressStepLabel"_qs), labels);
            QString shown;
            for (const QWidget *step : card.findChildren<QWidget *>(u"progressStep"_qs)) {
                const QString state = step->property("stepState").toString();
                // Shortens each state to the letter used in the table, with s for a stopped step.
                shown += state == u"stopped" ? u's' : state.at(0);
            }
            QCOMPARE(shown, states);
            if (ended)
                QVERIFY(
                    !texts(&card, u"progressStepLabel"_qs).contains(porlu::l10n::catalogue().completedOrdersCount()));
        }
    }

    void progressCardLayout_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<bool>("row");
        // 719 is the last width that gives a list and 720 the first that gives a row, measured on
        // the space for the steps and not on the card.
        QTest::newRow("719: a list with four lines") << 719 << false;
        QTest::newRow("720: a row with four connectors") << 720 << true;
    }
    void progressCardLayout()
    {
        QFETCH(int, available);
        QFETCH(bool, row);
        int copies = 0;
        OrderStatusCard card(order("11", {{"status", "DELIVERY_COMPLETED"}}), [&copies] { ++copies; });
        card.resize(1000, 400);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const int chrome = card.width() - card.availableStepsWidth();
        card.resize(available + chrome, 400);
        QTRY_COMPARE(card.availableStepsWidth(), available);
        QTRY_COMPARE(card.showsRow(), row);
        // findChildren also returns hidden widgets, so exactly five means the card holds a single
        // set of steps after the resize and not one set per layout.
        QCOMPARE(card.findChildren<QWidget *>(u"progressStep"_qs).size(), 5);
        // Five steps leave four gaps. They are connectors in a row and lines in a list, and the
        // widgets of the other layout must be gone.
        QCOMPARE(card.findChildren<QWidget *>(u"progressStepConnector"_qs).size(), row ? 4 : 0);
        QCOMPARE(card.findChildren<QWidget *>(u"progressStepLine"_qs).size(), row ? 0 : 4);
        if (row) {
            // The connector before the pending last step is muted, the others are not.
            const QList<QWidget *> connectors = card.findChildren<QWidget *>(u"progressStepConnector"_qs);
            QCOMPARE(connectors.last()->property("stepState").toString(), u"pending"_qs);
            // A connector carries the state of the step it leads to: the one at index 2 joins the
            // third step to the active fourth, and the last one leads to the pending fifth.
            QCOMPARE(connectors.at(2)->property("stepState").toString(), u"active"_qs);
            QVERIFY(connectors.last()->property("connectorColor").value<QColor>()
                    != connectors.first()->property("connectorColor").value<QColor>());
        }
        QStringList states;
        for (const QWidget *step : card.findChildren<QWidget *>(u"progressStep"_qs))
            states << step->property("stepState").toString();
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(states, (QStringList{u"done"_qs, u"done"_qs, u"done"_qs, u"active"_qs, u"pending"_qs}));
        QCOMPARE(detailCardRowsOf(&card), QStringList{u"Order Number=11"_qs});
        QTest::mouseClick(card.findChild<QToolButton *>(u"orderInfoRowCopyButton"_qs), Qt::LeftButton);
        QCOMPARE(copies, 1);
    }
};

// Creates the QApplication that the widgets need and runs every slot. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(OrderDetailCardsTest)
#include "tst_order_detail_cards.moc"
