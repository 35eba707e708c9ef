// The cart arithmetic every cart and checkout screen shares: unit prices and subtotals by their precedence,
// currencies, quantities, the visible specification, the copy with a new quantity, the grouping by store,
// the pre-check's rules and texts (in English and Traditional Chinese), and the amounts as shown.
#include "core/cart/domain/cart_summary_helpers.h"
#include "core/utils/purchase_money_formatter.h"
#include "features/cart/presentation/cart_checkout_precheck.h"
#include "features/cart/presentation/cart_grouping_helpers.h"

#include "porlu/api/json_parse.h"

#include "app_localizations.h"

#include <QTest>

#include <limits>
#include <memory>
#include <vector>

using namespace porlu::features::cart;
using porlu::api::CartGroupBySeller;
using porlu::api::CartItemResponse;
using porlu::core::cartCheckoutGuidance;
using porlu::core::cartGroupCurrency;
using porlu::core::cartGroupSubtotal;
using porlu::core::cartItemCurrency;
using porlu::core::cartItemsQuantity;
using porlu::core::cartItemsTotal;
using porlu::core::cartItemSubtotal;
using porlu::core::cartItemUnitPrice;
using porlu::core::cartItemVisibleSpecification;
using porlu::core::cartItemWithQuantity;
using porlu::core::PurchaseMoneyFormatter;
using porlu::l10n::AppLocalizations;

namespace {

// Cart lines in the wire format.
QList<CartItemResponse> items(const QByteArray &json)
{
    // The text has to be a JSON array; "[]" gives an empty list, which the tests for totals and
    // the pre-check use as the empty cart.
    return CartItemResponse::listFromJson(porlu::api::parseJson(json));
}

CartItemResponse item(const QByteArray &json)
{
    // The result is dereferenced unchecked, so a fixture has to be JSON that the type accepts. An
    // empty object is such input: it gives a line with no field set, which several rows use to
    // reach the defaults.
    return *CartItemResponse::fromJson(porlu::api::parseJson(json));
}

// Line and group fixtures are both plain JSON objects, so the currency test can feed one text to
// this function and to item() and compare the two readings.
CartGroupBySeller group(const QByteArray &json)
{
    return *CartGroupBySeller::fromJson(porlu::api::parseJson(json));
}

// The pre-check's verdict on a line: "title: message", or "none".
QString verdict(const CartItemResponse &line, const AppLocalizations &l)
{
    // An absent issue means that the line passes. Folding title, message and "no issue" into one
    // string lets a single column of the rules table state the whole outcome.
    const std::optional<CartCheckoutPrecheckIssue> issue = cartItemCheckoutIssue(line, l);
    return issue ? issue->productTitle() + u": "_qs + issue->message() : u"none"_qs;
}

} // namespace

// Qt Test runs each slot ending in _data first and then calls the slot of the same name once per
// row, so a case is added by adding a row. Nearly all fixtures are wire JSON parsed as the program
// would parse it, which lets a row leave keys out and so test absent values as well as zeros and
// blanks. The rows share no state except the two text catalogues, which are only read.
class CartArithmeticTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppLocalizations> m_en = porlu::l10n::lookupAppLocalizations(u"en");
    std::unique_ptr<AppLocalizations> m_zhTw = porlu::l10n::lookupAppLocalizations(u"zh_TW");

    // Any locale other than "en" gives the Traditional Chinese catalogue, so a row has to spell
    // "en" exactly to be checked in English.
    const AppLocalizations &catalogue(const QString &locale) const { return locale == u"en" ? *m_en : *m_zhTw; }

private Q_SLOTS:
    // The rows fix an order of precedence. The subtotal comes from settlementSubtotal, then
    // settlementUnitPrice × quantity, then subtotal, then unitPrice × quantity. The unit price
    // comes from settlementUnitPrice, then unitPrice. The plain amounts count only when the
    // currency is USDT or blank; settlement amounts count whatever the currency says.
    void unitPriceAndSubtotal_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("subtotal");
        // Each competing key would give a different answer: 5 × 3 is 15, 12.5 × 3 is 37.5 and the
        // plain subtotal is 1. Only taking the settlement subtotal as it stands gives 12.5.
        QTest::newRow("the settlement subtotal is not multiplied")
            << QByteArray(R"({"settlementSubtotal":12.5,"settlementUnitPrice":5,"quantity":3,"subtotal":1})") << u"5"_qs
            << u"12.5"_qs;
        QTest::newRow("settlement unit price × quantity")
            << QByteArray(R"({"settlementUnitPrice":2.5,"quantity":3,"subtotal":1,"unitPrice":9})") << u"2.5"_qs
            << u"7.5"_qs;
        // The two results come from different keys: 9 is the given subtotal, while 4 × 3 would be
        // 12.
        QTest::newRow("the subtotal, not multiplied")
            << QByteArray(R"({"subtotal":9,"unitPrice":4,"quantity":3,"currency":"USDT"})") << u"4"_qs << u"9"_qs;
        QTest::newRow("unit price × quantity, currency usdt with blanks")
            << QByteArray(R"({"unitPrice":4,"quantity":3,"currency":"  usdt "})") << u"4"_qs << u"12"_qs;
        QTest::newRow("the same in TWD counts nothing")
            << QByteArray(R"({"unitPrice":4,"quantity":3,"currency":"TWD"})") << u"0"_qs << u"0"_qs;
        // A foreign subtotal is dropped rather than converted, and the calculation does not go on
        // to unitPrice × quantity, which is in the same foreign currency.
        QTest::newRow("a subtotal in EUR counts nothing")
            << QByteArray(R"({"subtotal":9,"unitPrice":4,"quantity":3,"currency":"eur"})") << u"0"_qs << u"0"_qs;
        // This also guards the decimal arithmetic: in binary floating point 1.1 × 3 comes out as
        // 3.3000000000000003, which would not match the expected text.
        QTest::newRow("no currency counts as USDT")
            << QByteArray(R"({"unitPrice":1.1,"quantity":3})") << u"1.1"_qs << u"3.3"_qs;
        QTest::newRow("an empty currency counts as USDT")
            << QByteArray(R"({"unitPrice":2,"quantity":2,"currency":"  "})") << u"2"_qs << u"4"_qs;
        QTest::newRow("the settlement price wins over a foreign price")
            << QByteArray(R"({"settlementUnitPrice":0.6,"unitPrice":19,"currency":"TWD","quantity":2})") << u"0.6"_qs
            << u"1.2"_qs;
        // A missing quantity counts as 0 in the product, not as 1, while the unit price is still
        // reported.
        QTest::newRow("no quantity: nothing") << QByteArray(R"({"unitPrice":4})") << u"4"_qs << u"0"_qs;
        QTest::newRow("nothing at all") << QByteArray("{}") << u"0"_qs << u"0"_qs;
    }
    void unitPriceAndSubtotal()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, unitPrice);
        QFETCH(QString, subtotal);
        // Comparing the decimal text rather than a floating point value makes a tiny rounding
        // error fail the test instead of slipping through a tolerance.
        QCOMPARE(cartItemUnitPrice(item(line)).toString(), unitPrice);
        QCOMPARE(cartItemSubtotal(item(line)).toString(), subtotal);
    }

    void totalsAndQuantities_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("total");
        QTest::addColumn<qint64>("quantity");
        QTest::newRow("no lines") << QByteArray("[]") << u"0"_qs << qint64(0);
        // The middle line adds nothing to either figure: 1 × 2 + 5 × 0 + 0.5 × 3 is 3.5, and 2 + 0
        // + 3 is 5.
        QTest::newRow("quantities 2, none and 3")
            << QByteArray(R"([{"unitPrice":1,"quantity":2},{"unitPrice":5},{"unitPrice":0.5,"quantity":3}])")
            << u"3.5"_qs << qint64(5);
        // The first quantity is already the largest qint64, so a plain addition of 1 would be
        // signed overflow, which is undefined in C++. The sum has to stop at the maximum. No line
        // has a price, hence the total of 0.
        QTest::newRow("quantities beyond 64 bits stay at the limit")
            << QByteArray(R"([{"quantity":9223372036854775807},{"quantity":1}])") << u"0"_qs
            << std::numeric_limits<qint64>::max();
    }
    void totalsAndQuantities()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, total);
        QFETCH(qint64, quantity);
        const QList<CartItemResponse> cart = items(lines);
        QCOMPARE(cartItemsTotal(cart).toString(), total);
        QCOMPARE(cartItemsQuantity(cart), quantity);
        // Any sequence of lines will do.
        const std::vector<CartItemResponse> copy(cart.begin(), cart.end());
        QCOMPARE(cartItemsTotal(copy).toString(), total);
        QCOMPARE(cartItemsQuantity(copy), quantity);
    }

    void currencies_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("currency");
        // THB and TWD are reported as USDT once blanks and case are evened out, while another code
        // such as EUR is kept in upper case.
        QTest::newRow("thb in lower case with blanks") << QByteArray(R"({"settlementCurrency":" thb "})") << u"USDT"_qs;
        QTest::newRow("twd") << QByteArray(R"({"settlementCurrency":"twd"})") << u"USDT"_qs;
        QTest::newRow("eur") << QByteArray(R"({"settlementCurrency":"eur"})") << u"EUR"_qs;
        QTest::newRow("empty") << QByteArray(R"({"settlementCurrency":""})") << u"USDT"_qs;
        // The plain currency key decides whether an amount counts, but not the currency in which
        // the result is labelled.
        QTest::newRow("no settlement currency, whatever the currency")
            << QByteArray(R"({"currency":"EUR"})") << u"USDT"_qs;
    }
    void currencies()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, currency);
        QCOMPARE(cartItemCurrency(item(line)), currency);
        // The same JSON is read once as a line and once as a group, so the two currency rules
        // cannot drift apart unnoticed.
        QCOMPARE(cartGroupCurrency(group(line)), currency);
    }

    void groupSubtotal_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("subtotal");
        // Here too the settlement amount wins, ahead of 99 from the seller and 1 from the lines.
        QTest::newRow("the settlement subtotal")
            << QByteArray(R"({"settlementSellerSubtotal":7.25,"sellerSubtotal":99,"items":[{"subtotal":1}]})")
            << u"7.25"_qs;
        QTest::newRow("the seller subtotal in USDT")
            << QByteArray(R"({"sellerSubtotal":99,"currency":"usdt","items":[{"subtotal":1}]})") << u"99"_qs;
        // A foreign seller subtotal gives 0 and does not fall through to the lines, which would
        // give 1. The lines are added up only when both seller amounts are absent.
        QTest::newRow("the seller subtotal in TWD counts nothing")
            << QByteArray(R"({"sellerSubtotal":99,"currency":"TWD","items":[{"subtotal":1}]})") << u"0"_qs;
        // The group's TWD does not matter on this path: each line is judged by its own currency,
        // and these have none, so both count. 0.1 + 0.2 has to be exactly 0.3.
        QTest::newRow("else the total of the lines")
            << QByteArray(R"({"currency":"TWD","items":[{"subtotal":0.1},{"subtotal":0.2}]})") << u"0.3"_qs;
    }
    void groupSubtotal()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, subtotal);
        QCOMPARE(cartGroupSubtotal(group(json)).toString(), subtotal);
    }

    void visibleSpecification_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        // Names and values are trimmed, and an entry with a blank value is left out along with its
        // separator. The SKU is shown without its name, whatever the case of the key.
        QTest::newRow("colour, a SKU alone, an empty size dropped")
            << QByteArray(R"({"selectedSpecifications":{" Color ":"  Red ","sku":"A-12","Size":"  "}})")
            << u"Color: Red / A-12"_qs;
        QTest::newRow("the description first")
            << QByteArray(R"({"specificationDescription":"  Large, blue ","selectedSpecifications":{"Size":"S"}})")
            << u"Large, blue"_qs;
        QTest::newRow("a blank description gives way")
            << QByteArray(R"({"specificationDescription":"   ","selectedSpecifications":{"Size":"S"}})")
            << u"Size: S"_qs;
        QTest::newRow("a value without a name") << QByteArray(R"({"selectedSpecifications":{" ":"XL"}})") << u"XL"_qs;
        // Qt compares a null and an empty QString as equal, so this row accepts either.
        QTest::newRow("nothing to show") << QByteArray("{}") << QString();
    }
    void visibleSpecification()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        QCOMPARE(cartItemVisibleSpecification(item(line)), text);
    }

    void lineWithAnotherQuantity_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<QByteArray>("expected"); // the keys that change, as the copy writes them
        // The copy works from the raw unit price: the test body gives the line the currency TWD,
        // yet 4 × 1 is written as 4. This differs from cartItemSubtotal, which would count a TWD
        // price as 0. A null in the expected keys demands that the copy has no settlement
        // subtotal.
        QTest::newRow("quantity 0 becomes 1")
            << QByteArray(R"({"unitPrice":4,"quantity":3})") << qint64(0)
            << QByteArray(R"({"quantity":1,"unitPrice":4,"subtotal":4,"totalPrice":4,"settlementSubtotal":null})");
        QTest::newRow("quantity -4 becomes 1")
            << QByteArray(R"({"unitPrice":2.5,"quantity":3})") << qint64(-4)
            << QByteArray(
                   R"({"quantity":1,"unitPrice":2.5,"subtotal":2.5,"totalPrice":2.5,"settlementSubtotal":null})");
        // The old subtotal of 9 belongs to quantity 3 and must not survive. With no price to
        // multiply, the new amounts are 0 instead of staying stale.
        QTest::newRow("no unit price: all 0")
            << QByteArray(R"({"quantity":3,"subtotal":9})") << qint64(2)
            << QByteArray(R"({"quantity":2,"unitPrice":0,"subtotal":0,"totalPrice":0,"settlementSubtotal":null})");
        // The plain and the settlement amounts are worked out separately: 30 × 3 is 90 and 1.1 × 3
        // is 3.3, the latter without binary rounding residue.
        QTest::newRow("exact settlement subtotal")
            << QByteArray(R"({"unitPrice":30,"settlementUnitPrice":1.1,"settlementSubtotal":1.1,"quantity":1})")
            << qint64(3)
            << QByteArray(R"({"quantity":3,"unitPrice":30,"subtotal":90,"totalPrice":90,"settlementSubtotal":3.3})");
        // Nothing is left to work the settlement amount out from, so 8 is kept as given while the
        // plain amounts follow the new quantity, 1 × 5.
        QTest::newRow("without a settlement unit price the settlement subtotal stays")
            << QByteArray(R"({"unitPrice":1,"settlementSubtotal":8,"quantity":1})") << qint64(5)
            << QByteArray(R"({"quantity":5,"unitPrice":1,"subtotal":5,"totalPrice":5,"settlementSubtotal":8})");
    }
    void lineWithAnotherQuantity()
    {
        QFETCH(QByteArray, line);
        QFETCH(qint64, quantity);
        QFETCH(QByteArray, expected);
        // Dropping the last character removes the closing brace so that more keys can be appended.
        // A row therefore has to end in "}" with no blank after it and hold at least one key,
        // since the added text starts with a comma. It should not repeat a key added here.
        const QByteArray full = line.chopped(1)
                                + R"(,"id":41,"productTitle":"Tea","currency":"TWD","shippingFee":3,"storeName":"S",)"
                                  R"("settlementShippingFee":1,"settlementTotalPrice":9,"sku":"A",)"
                                  R"("selectedSpecifications":{"SKU":"A"},"isInStock":true})";
        const CartItemResponse before = item(full);
        const CartItemResponse copy = cartItemWithQuantity(before, quantity);
        const porlu::api::Json written = copy.toJson();
        const porlu::api::Json wanted = porlu::api::parseJson(expected);
        // Only the keys named by the row are compared here. The failure message carries the key
        // and the value actually written, since QVERIFY2 would not show them by itself.
        for (const auto &[key, value] : wanted.items())
            QVERIFY2(written[key] == value, qPrintable(QString::fromStdString(key + ": " + written[key].dump())));
        // The line given has 1 and 9 in these fields, and the copy has to clear them. The plain
        // shipping fee, by contrast, is carried over with its value of 3.
        QVERIFY(!copy.settlementShippingFee && !copy.settlementTotalPrice);
        // Everything else is carried over, and the line given is not changed.
        QCOMPARE(copy.id, before.id);
        QCOMPARE(copy.productTitle, before.productTitle);
        QCOMPARE(copy.currency, before.currency);
        QCOMPARE(copy.shippingFee, before.shippingFee);
        QCOMPARE(copy.storeName, before.storeName);
        QCOMPARE(copy.sku, before.sku);
        QVERIFY(copy.selectedSpecifications == before.selectedSpecifications);
        QCOMPARE(copy.isInStock, before.isInStock);
        // A second parse of the same text serves as the reference, so a change to any field
        // covered by the comparison would show, not just to those checked above.
        QVERIFY(before == item(full));
    }

    void groupingByStore()
    {
        const QList<CartItemResponse> lines =
            items(R"([{"id":1,"storeId":7,"sellerId":3,"storeName":" Tea House ","sellerName":"Lin",)"
                  R"("storeLogoUrl":" ","subtotal":0.1,"settlementCurrency":"twd"},)"
                  R"({"id":2,"sellerId":3,"sellerName":"  Lin  ","storeLogoUrl":" logo.png ","subtotal":5},)"
                  R"({"id":3,"storeId":7,"subtotal":0.2},{"id":4,"subtotal":1.5}])");
        const QList<CartGroupBySeller> groups = cartGroupsFromItems(lines, u"Unnamed store"_qs);
        QCOMPARE(groups.size(), 3);
        const auto ids = [](const CartGroupBySeller &g) {
            QList<qint64> out;
            for (const CartItemResponse &line : g.items)
                out.append(line.id.value_or(0));
            return out;
        };
        // The extra parentheses are needed because the preprocessor splits macro arguments at
        // commas inside braces. The one-element lists further down have no comma and do without
        // them.
        QCOMPARE(ids(groups[0]), (QList<qint64>{1, 3}));
        QCOMPARE(groups[0].storeId, std::optional<qint64>(7));
        QCOMPARE(groups[0].sellerId, std::optional<qint64>(3));
        QCOMPARE(groups[0].storeName, std::optional<QString>(u"Tea House"_qs));
        QCOMPARE(groups[0].sellerName, std::optional<QString>(u"Lin"_qs));
        // A logo address of blanks only becomes an absent value, not an empty string.
        QCOMPARE(groups[0].storeLogoUrl, std::optional<QString>());
        // The line's settlement currency "twd" passes through the same rule as in the currency
        // test, so both currency fields of the group read USDT.
        QCOMPARE(groups[0].currency, std::optional<QString>(u"USDT"_qs));
        QCOMPARE(groups[0].settlementCurrency, std::optional<QString>(u"USDT"_qs));
        // Exact: 0.1 + 0.2 is 0.3 in all four totals.
        for (const auto &total : {groups[0].sellerSubtotal, groups[0].sellerTotal, groups[0].settlementSellerSubtotal,
                                  groups[0].settlementSellerTotal})
            QCOMPARE(total, std::optional<porlu::api::Number>(0.3));
        // The lines say nothing about the store's checkout permission or the seller's shipping
        // fees. The group leaves these unset, so a reader can tell "unknown" from "no" or 0.
        QVERIFY(!groups[0].storeCanCheckout && !groups[0].storeCheckoutWarning && !groups[0].sellerShippingFee
                && !groups[0].settlementSellerShippingFee);

        QCOMPARE(ids(groups[1]), QList<qint64>{2});
        QCOMPARE(groups[1].storeId, std::optional<qint64>());
        // With no store name, the trimmed seller name takes its place; the placeholder title is
        // used only when both are missing.
        QCOMPARE(groups[1].storeName, std::optional<QString>(u"Lin"_qs));
        QCOMPARE(groups[1].storeLogoUrl, std::optional<QString>(u"logo.png"_qs));
        QCOMPARE(groups[1].sellerSubtotal, std::optional<porlu::api::Number>(5));

        QCOMPARE(ids(groups[2]), QList<qint64>{4});
        QCOMPARE(groups[2].storeName, std::optional<QString>(u"Unnamed store"_qs));
        // The placeholder fills the store name alone. The seller name stays absent, so the
        // placeholder is not passed off as data.
        QCOMPARE(groups[2].sellerName, std::optional<QString>());
        QCOMPARE(groups[2].sellerTotal, std::optional<porlu::api::Number>(1.5));

        QVERIFY(cartGroupsFromItems({}, u"Unnamed store"_qs).isEmpty());
    }

    void groupKeysAndTitles_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QStringList>("titles"); // one per group, in order, with its line count
        QTest::newRow("by store name, trimmed")
            << QByteArray(R"([{"storeName":" A "},{"storeName":"A"},{"storeName":"B"}])")
            << QStringList{u"A ×2"_qs, u"B ×1"_qs};
        // A store name of blanks counts as missing, so both lines are matched by seller name,
        // which is trimmed before the comparison.
        QTest::newRow("by seller name when no store name")
            << QByteArray(R"([{"sellerName":"Lin"},{"storeName":"  ","sellerName":" Lin"}])")
            << QStringList{u"Lin ×2"_qs};
        // The first two lines belong together by id although their names differ, and the first
        // name becomes the title. The third line has the same name but no id, so it forms a second
        // group also titled "A".
        QTest::newRow("a store id before any name")
            << QByteArray(R"([{"storeId":1,"storeName":"A"},{"storeId":1,"storeName":"B"},{"storeName":"A"}])")
            << QStringList{u"A ×2"_qs, u"A ×1"_qs};
        // Lines with nothing to identify them are gathered in one group instead of getting one
        // each.
        QTest::newRow("blank names fall back")
            << QByteArray(R"([{"storeName":"  ","sellerName":""},{}])") << QStringList{u"Unnamed store ×2"_qs};
        // Lines -1 and -3 meet through seller 1002, while -2 stands alone. The seller id separates
        // the groups even though both show the same placeholder title.
        QTest::newRow("guest lines: by seller, fallback title")
            << QByteArray(R"([{"id":-1,"sellerId":1002},{"id":-2,"sellerId":1003},{"id":-3,"sellerId":1002}])")
            << QStringList{u"Unnamed store ×2"_qs, u"Unnamed store ×1"_qs};
    }
    void groupKeysAndTitles()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QStringList, titles);
        QStringList seen;
        // Joining title and line count shows in one comparison how the lines were split, what each
        // group is called and in which order the groups come.
        for (const CartGroupBySeller &g : cartGroupsFromItems(items(lines), m_en->cartUnnamedStore()))
            seen.append(g.storeName.value_or(u"(none)"_qs) + u" ×"_qs + QString::number(g.items.size()));
        QCOMPARE(seen, titles);
    }

    void precheckRules_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("expected");
        // The base line passes the pre-check by itself, so a verdict in a row built with the
        // lambda below is caused by the keys that row adds. Its quantity of 5 is what the stock
        // rows are measured against.
        const QByteArray good = R"("productTitle":"Tea","quantity":5,"unitPrice":2)";
        const auto with = [&good](const char *more) { return "{" + good + "," + more + "}"; };
        // The limit is inclusive: 5 in stock is enough for a quantity of 5.
        QTest::newRow("fine") << u"en"_qs << with(R"("availableStock":5)") << u"none"_qs;
        QTest::newRow("absent marks pass") << u"en"_qs << ("{" + good + "}") << u"none"_qs;
        QTest::newRow("a price of 0.001 is a price")
            << u"en"_qs << QByteArray(R"({"productTitle":"Tea","quantity":1,"unitPrice":0.001})") << u"none"_qs;
        QTest::newRow("stock 2 for 5") << u"en"_qs << with(R"("availableStock":2)")
                                       << u"Tea: Insufficient stock. 2 remaining."_qs;
        // Stock 0 is also less than 5, but the out-of-stock text has to win over "0 remaining".
        QTest::newRow("stock 0: out of stock first")
            << u"en"_qs << with(R"("availableStock":0)")
            << u"Tea: This product is out of stock. Remove it or try again later."_qs;
        QTest::newRow("not in stock, quantity 0: out of stock first")
            << u"en"_qs << QByteArray(R"({"productTitle":"Tea","isInStock":false,"quantity":0})")
            << u"Tea: This product is out of stock. Remove it or try again later."_qs;
        QTest::newRow("stock status sold out, any case")
            << u"en"_qs << with(R"("stockStatus":" SOLD_OUT ")")
            << u"Tea: This product is out of stock. Remove it or try again later."_qs;
        // Both the stock status and the purchase mark would block this line. The stock message
        // comes first, so the order of the checks matters to what the buyer reads.
        QTest::newRow("stock status unavailable")
            << u"en"_qs << with(R"("stockStatus":"unavailable","canPurchase":false)")
            << u"Tea: This product is out of stock. Remove it or try again later."_qs;
        QTest::newRow("another stock status passes") << u"en"_qs << with(R"("stockStatus":"low_stock")") << u"none"_qs;
        QTest::newRow("not purchasable, the reason trimmed")
            << u"en"_qs << with(R"("canPurchase":false,"purchaseRestrictionReason":"  Region locked  ")")
            << u"Tea: Region locked"_qs;
        QTest::newRow("not purchasable, a blank reason")
            << u"en"_qs << with(R"("canPurchase":false,"purchaseRestrictionReason":"   ")")
            << u"Tea: This product is not available. Refresh or remove it."_qs;
        QTest::newRow("quantity 0") << u"en"_qs << QByteArray(R"({"productTitle":"Tea","quantity":0,"unitPrice":2})")
                                    << u"Tea: Invalid item quantity. Refresh your cart."_qs;
        QTest::newRow("no quantity") << u"en"_qs << QByteArray(R"({"productTitle":"Tea","unitPrice":2})")
                                     << u"Tea: Invalid item quantity. Refresh your cart."_qs;
        QTest::newRow("price 0") << u"en"_qs << QByteArray(R"({"productTitle":"Tea","quantity":1,"unitPrice":0})")
                                 << u"Tea: Invalid product price. Refresh your cart."_qs;
        // The price check follows the unit price rule tested above: 90 in TWD counts as 0, so the
        // line is refused although the raw price is positive.
        QTest::newRow("a price in TWD only is none")
            << u"en"_qs << QByteArray(R"({"productTitle":"Tea","quantity":1,"unitPrice":90,"currency":"TWD"})")
            << u"Tea: Invalid product price. Refresh your cart."_qs;
        // The line has no price either, so this row also shows that the quantity is checked before
        // the price.
        QTest::newRow("a blank title") << u"en"_qs << QByteArray(R"({"productTitle":"   ","quantity":0})")
                                       << u"Unknown product: Invalid item quantity. Refresh your cart."_qs;
        QTest::newRow("zh_TW stock") << u"zh_TW"_qs << with(R"("availableStock":2)")
                                     << u"Tea: 庫存不足，目前剩餘 2 件"_qs;
        QTest::newRow("zh_TW out of stock")
            << u"zh_TW"_qs << with(R"("isInStock":false)") << u"Tea: 此商品已缺貨，請移除或稍後再試。"_qs;
        QTest::newRow("zh_TW unavailable")
            << u"zh_TW"_qs << with(R"("canPurchase":false)") << u"Tea: 此商品目前無法購買，請重新整理或移除。"_qs;
        QTest::newRow("zh_TW quantity") << u"zh_TW"_qs << QByteArray(R"({"productTitle":"Tea","unitPrice":1})")
                                        << u"Tea: 商品數量無效，請重新整理購物車。"_qs;
        QTest::newRow("zh_TW price") << u"zh_TW"_qs << QByteArray(R"({"productTitle":"Tea","quantity":1})")
                                     << u"Tea: 商品價格無效，請重新整理購物車。"_qs;
    }
    void precheckRules()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, line);
        QFETCH(QString, expected);
        QCOMPARE(verdict(item(line), catalogue(locale)), expected);
    }

    void precheckOfAList_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("issues");
        QTest::addColumn<QString>("first");
        // An empty list passes, because the result depends only on issues found. A caller has to
        // check for an empty cart separately.
        QTest::newRow("no lines") << u"en"_qs << QByteArray("[]") << 0 << u"Cart is ready for checkout"_qs;
        QTest::newRow("all fine") << u"en"_qs << QByteArray(R"([{"productTitle":"A","quantity":1,"unitPrice":1}])") << 0
                                  << u"Cart is ready for checkout"_qs;
        // A passes, the second line has no stock and C has quantity 0, which makes two issues. The
        // first message must come from the second line, with the placeholder standing in for its
        // blank title.
        QTest::newRow("the first issue, in line order")
            << u"en"_qs
            << QByteArray(R"([{"productTitle":"A","quantity":1,"unitPrice":1},)"
                          R"({"productTitle":" ","quantity":1,"unitPrice":1,"availableStock":0},)"
                          R"({"productTitle":"C","quantity":0,"unitPrice":1}])")
            << 2 << u"Unknown product: This product is out of stock. Remove it or try again later."_qs;
        QTest::newRow("zh_TW ready") << u"zh_TW"_qs << QByteArray("[]") << 0 << u"購物車已可結算"_qs;
        QTest::newRow("zh_TW unknown product") << u"zh_TW"_qs << QByteArray(R"([{"quantity":1,"unitPrice":0}])") << 1
                                               << u"未知商品: 商品價格無效，請重新整理購物車。"_qs;
    }
    void precheckOfAList()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, lines);
        QFETCH(int, issues);
        QFETCH(QString, first);
        const CartCheckoutPrecheckResult result = cartCheckoutPrecheck(items(lines), catalogue(locale));
        QCOMPARE(result.issues().size(), issues);
        // Permission to check out and the list of issues must agree: a single issue on any line
        // blocks the whole list.
        QCOMPARE(result.canCheckout(), issues == 0);
        QCOMPARE(result.firstMessageText(catalogue(locale)), first);
    }

    void checkoutGuidance_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("text");
        QTest::newRow("none selected") << u"en"_qs << 0
                                       << u"Select the items from the same store that you want to checkout."_qs;
        // The text does not mention the number; the rows only tell zero from a positive count.
        QTest::newRow("some selected") << u"en"_qs << 2
                                       << u"Next: checkout selected items. Unselected items will stay in your cart."_qs;
        QTest::newRow("zh_TW none selected") << u"zh_TW"_qs << 0 << u"請選擇同一商店中要結算的商品。"_qs;
        QTest::newRow("zh_TW one selected")
            << u"zh_TW"_qs << 1 << u"下一步：結算已選商品，未選商品將保留在購物車中。"_qs;
    }
    void checkoutGuidance()
    {
        QFETCH(QString, locale);
        QFETCH(int, selected);
        QFETCH(QString, text);
        QCOMPARE(cartCheckoutGuidance(catalogue(locale), selected), text);
    }

    void amountsAsShown_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.1 + 0.2") << QByteArray(R"([{"subtotal":0.1},{"subtotal":0.2}])") << u"0.30 USDT"_qs;
        // In binary floating point 1.005 is stored slightly below its decimal value and would
        // round to 1.00. Kept as a decimal it is an exact tie and goes up to 1.01; 2.675 below is
        // the same kind of case.
        QTest::newRow("1.005 rounds up") << QByteArray(R"([{"unitPrice":1.005,"quantity":1}])") << u"1.01 USDT"_qs;
        QTest::newRow("19.99 × 3") << QByteArray(R"([{"unitPrice":19.99,"quantity":3}])") << u"59.97 USDT"_qs;
        QTest::newRow("2.675, a tie in decimal") << QByteArray(R"([{"subtotal":2.675}])") << u"2.68 USDT"_qs;
        QTest::newRow("a negative tie, away from zero")
            << QByteArray(R"([{"settlementSubtotal":-0.125}])") << u"-0.13 USDT"_qs;
        // The amount and its label follow different keys: the plain EUR price is dropped, and with
        // no settlement currency the label falls back to USDT.
        QTest::newRow("EUR without a settlement amount counts 0, still USDT")
            << QByteArray(R"([{"unitPrice":5,"quantity":2,"currency":"EUR"}])") << u"0.00 USDT"_qs;
        QTest::newRow("a settlement amount in its own currency")
            << QByteArray(R"([{"settlementSubtotal":5,"settlementCurrency":"eur","unitPrice":150,"currency":"TWD"}])")
            << u"5.00 EUR"_qs;
        // 1.1 × 2 is 2.2, the TWD line adds 0, and the THB line counts through its settlement
        // price, 0.35 × 2 or 0.7. Together that is 2.9, shown with two decimals.
        QTest::newRow("a mixed cart counts only what is in USDT")
            << QByteArray(R"([{"unitPrice":1.1,"quantity":2},{"unitPrice":300,"quantity":1,"currency":"TWD"},)"
                          R"({"settlementUnitPrice":0.35,"unitPrice":11,"currency":"THB","quantity":2}])")
            << u"2.90 USDT"_qs;
    }
    void amountsAsShown()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, shown);
        const QList<CartItemResponse> cart = items(lines);
        // The first line's currency labels the whole total, so a row needs at least one line.
        QCOMPARE(PurchaseMoneyFormatter::amount(cartItemsTotal(cart), cartItemCurrency(cart.first())), shown);
    }
};

// The test class is declared in a source file, so the moc output has to be included after it for
// the Q_OBJECT code to be compiled in.
QTEST_MAIN(CartArithmeticTest)
#include "tst_cart_arithmetic.moc"
