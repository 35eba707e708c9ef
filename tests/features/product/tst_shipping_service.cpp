// The shipping service: the selector's map, the delivery options of a product or cart line, the default option
// and its fee, and a forced refresh against the fake server.
#include "features/product/services/shipping_service.h"

#include "api_test_support.h"
#include "auth_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "localizations_scope.h"
#include "product_test_support.h"

#include "porlu/api/api/products_api.h"
#include "porlu/api/json_parse.h"

#include <QTest>

using namespace porlu::features::product;
using porlu::api::Json;
using porlu::api::ShippingAddressOption;
using porlu::api::ShippingOptions;
using porlu::test::runTask;
using porlu::test::thaiTea;

namespace {

// Json::parse rejects text that is not valid JSON, and empty bytes are not valid, so callers with
// nothing to parse must not come here; productWith checks for that first.
std::optional<ShippingOptions> optionsFrom(const QByteArray &wire)
{
    return ShippingOptions::fromJson(Json::parse(wire.toStdString()));
}

// One option as "SERVICE:addressId:fee:remark:available:default", "-" for no value.
QString shippingServiceDescribe(const ShippingAddressOption &option)
{
    // Generic over the optional's content, so one lambda serves ids, fees, remarks and flags. Each
    // call instantiates its own copy of the body.
    const auto orDash = [](const auto &value) -> QString {
        // This tests for presence, not truth: a stored false still prints "false" and a stored 0
        // prints "0", so the tables can tell them from a field that was not given.
        if (!value)
            return u"-"_qs;
        // The choice has to be made with if constexpr, because a branch such as value->toString()
        // would not compile for the other types. decay_t strips the const reference that *value
        // yields. The bool case must stay ahead of the final else, which would print a flag as a
        // number.
        if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, QString>)
            return *value;
        else if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, bool>)
            return *value ? u"true"_qs : u"false"_qs;
        else if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, porlu::api::Number>)
            return value->toString();
        else
            return QString::number(*value);
    };
    // An address 5 of sevenEleven with fee 60 and nothing else said reads
    // "SEVEN_ELEVEN:5:60:-:-:-".
    return (option.serviceType ? option.serviceType->wireText() : u"-"_qs) + u':' + orDash(option.addressId) + u':'
           + orDash(option.shippingFee) + u':' + orDash(option.remark) + u':' + orDash(option.isAvailable) + u':'
           + orDash(option.isDefault);
}

// Keeps the order and any duplicates, so comparing two lists also checks how many options there
// are and in what sequence.
QStringList describeAll(const QList<ShippingAddressOption> &options)
{
    QStringList out;
    for (const ShippingAddressOption &option : options)
        out.append(shippingServiceDescribe(option));
    return out;
}

// Joins option, fee and message with " | ", as in "none | 50 | This item has no delivery options
// yet". The fee is printed separately from the option's own because a result without an option can
// still carry one.
QString shippingServiceDescribe(const ShippingResult &result)
{
    return (result.selectedOption ? shippingServiceDescribe(*result.selectedOption) : u"none"_qs) + u" | "_qs
           + result.shippingFee.toString() + u" | "_qs + result.errorMessage.value_or(u"-"_qs);
}

// Builds on the thaiTea record, with `more` overriding single fields. Empty `shippingOptions`
// leaves the record's own value alone, and the rows without offers rely on that value holding
// none.
porlu::api::Product productWith(const QByteArray &shippingOptions,
                                std::initializer_list<std::pair<const char *, Json>> more = {})
{
    porlu::api::Product product = thaiTea().with(more).record();
    if (!shippingOptions.isEmpty())
        product.shippingOptions = optionsFrom(shippingOptions);
    return product;
}

} // namespace

// Runs ShippingService against a fake server shared by all tests. Most tests are table driven: a
// _data slot supplies wire JSON and the expected text, and the slot of the same name without the
// suffix runs once per row. Each test makes its own service over the shared products API, while
// init() wipes canned replies and the request log, so request counts hold for a single row.
class ShippingServiceTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Members are destroyed in reverse order, so the products API goes before the client it was
    // built from, and the client before the server. Keep the declarations in this order.
    std::unique_ptr<porlu::api::ApiClient> m_client;
    std::unique_ptr<porlu::api::ProductsApi> m_products;

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so they need not check that the
        // client and the API exist.
        QVERIFY(m_server.listen());
        m_client = porlu::test::apiClientOf(m_server);
        m_products = std::make_unique<porlu::api::ProductsApi>(*m_client);
        // The locale belongs to a shared instance, and the expected remarks and error messages
        // below are the English texts.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Qt Test calls this before every row, not just once per function.
    void init()
    {
        m_server.clearReplies();
        m_server.clearRequests();
    }

    // The first row also fixes the shape of the output: a fee sent as the string "60" comes out as
    // the number 60, absent fields appear as explicit nulls and an absent address list as an empty
    // array.
    void theMapKeepsTheServicesThatOfferSomething_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QByteArray>("map");
        QTest::newRow("key order, every entry, fees as decoded")
            << QByteArray(R"({"homeDelivery":[{"shippingCompany":"BLACK_CAT","shippingFee":12.5,"estimatedDays":3,
                 "addresses":[{"addressId":9,"fullAddress":"Taipei","isDefault":true}],"needsAddress":false}],
                 "okMart":[{"needsAddress":true,"message":"Add an OK Mart store"}],
                 "sevenEleven":[{"shippingCompany":"SEVEN_ELEVEN","shippingFee":"60","addresses":[
                 {"addressId":5,"recipientName":"Ann","recipientPhone":"0912","fullAddress":"Store A",
                 "storeName":"Xinyi","storeAddress":"Road 1","isAvailable":true,"isDefault":false,"remark":"r"}]}]})")
            << QByteArray(
                   R"({"sevenEleven":[{"shippingCompany":"SEVEN_ELEVEN","shippingFee":60,"estimatedDays":null,)"
                   R"("addresses":[{"addressId":5,"recipientName":"Ann","recipientPhone":"0912","fullAddress":"Store A",)"
                   R"("storeName":"Xinyi","storeAddress":"Road 1","isAvailable":true,"isDefault":false,"remark":"r"}],)"
                   R"("needsAddress":null,"message":null}],)"
                   R"("okMart":[{"shippingCompany":null,"shippingFee":null,"estimatedDays":null,"addresses":[],)"
                   R"("needsAddress":true,"message":"Add an OK Mart store"}],)"
                   R"("homeDelivery":[{"shippingCompany":"BLACK_CAT","shippingFee":12.5,"estimatedDays":3,)"
                   R"("addresses":[{"addressId":9,"recipientName":null,"recipientPhone":null,"fullAddress":"Taipei",)"
                   R"("storeName":null,"storeAddress":null,"isAvailable":null,"isDefault":true,"remark":null}],)"
                   R"("needsAddress":false,"message":null}]})");
        // Filtering is per service, not per group. The fee 40 group has no address and needs none,
        // so it would not qualify alone, but the fee 45 group has address 3 and carries the whole
        // key.
        QTest::newRow("a key whose second group qualifies keeps both")
            << QByteArray(R"({"familyMart":[{"shippingFee":40,"needsAddress":false},
                 {"shippingFee":45,"addresses":[{"addressId":3}]}]})")
            << QByteArray(R"({"familyMart":[{"shippingCompany":null,"shippingFee":40,"estimatedDays":null,)"
                          R"("addresses":[],"needsAddress":false,"message":null},)"
                          R"({"shippingCompany":null,"shippingFee":45,"estimatedDays":null,"addresses":[)"
                          R"({"addressId":3,"recipientName":null,"recipientPhone":null,"fullAddress":null,)"
                          R"("storeName":null,"storeAddress":null,"isAvailable":null,"isDefault":null,"remark":null}],)"
                          R"("needsAddress":null,"message":null}]})");
        // The group has an address and also needs one, either of which would keep another service,
        // so the empty map can only come from the key.
        QTest::newRow("postal is never converted")
            << QByteArray(R"({"postal":[{"shippingFee":30,"addresses":[{"addressId":1}],"needsAddress":true}]})")
            << QByteArray("{}");
        // A fee alone is no offer, nor is needsAddress false with an empty list. The result is an
        // empty object, which differs from having no map.
        QTest::newRow("groups that offer nothing")
            << QByteArray(R"({"sevenEleven":[{"shippingFee":30}],"hilife":[{"needsAddress":false,"addresses":[]}]})")
            << QByteArray("{}");
    }
    void theMapKeepsTheServicesThatOfferSomething()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QByteArray, map);
        ShippingService service(*m_products);
        const porlu::core::ShippingOptionsMap converted = service.convertShippingOptionsToMap(optionsFrom(wire));
        QVERIFY(converted);
        QVERIFY(converted->is_object());
        // Both sides pass through jsonText, so the layout of the expected literal does not matter.
        QCOMPARE(porlu::test::jsonText(*converted), porlu::test::jsonText(Json::parse(map.toStdString())));
        // Integers stay integers and decimals decimals, not one binary kind for both.
        if (converted->contains("sevenEleven")) {
            // A row whose map contains sevenEleven must therefore give it a whole fee, and must
            // also contain homeDelivery with a fractional fee in its first group.
            QVERIFY((*converted)["sevenEleven"][0]["shippingFee"].is_number_integer());
            QVERIFY((*converted)["homeDelivery"][0]["shippingFee"].is_number_float());
        }
    }

    void noOffersGiveNoMap()
    {
        ShippingService service(*m_products);
        // Absent options give no map at all, whereas options that are present but offer nothing
        // give "{}".
        QVERIFY(!service.convertShippingOptionsToMap(std::nullopt));
        QVERIFY(
            ShippingService::getAllAvailableShippingOptionsFromShippingOptions(std::nullopt, porlu::l10n::catalogue())
                .isEmpty());
    }

    void theOptionListHasOneOptionPerAddressAndMissingAddress_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QStringList>("options");
        // Each address takes the fee of its own group, so address 1 appears at 60 and again at 65.
        // Nothing is merged, and the unavailable one is still listed.
        QTest::newRow("two groups listing one address twice")
            << QByteArray(R"({"sevenEleven":[{"shippingFee":60,"addresses":[{"addressId":1},{"addressId":2}]},
                 {"shippingFee":65,"addresses":[{"addressId":1,"isAvailable":false}]}]})")
            << QStringList{u"SEVEN_ELEVEN:1:60:-:-:-"_qs, u"SEVEN_ELEVEN:2:60:-:-:-"_qs,
                           u"SEVEN_ELEVEN:1:65:-:false:-"_qs};
        // With no address to list, the group becomes one option without an id, marked available
        // and not default, whose remark asks for an address. The fee 0 stays 0 and is not treated
        // as missing.
        QTest::newRow("a group needing an address without message")
            << QByteArray(R"({"familyMart":[{"shippingFee":0,"needsAddress":true}]})")
            << QStringList{u"FAMILY_MART:-:0:Please add a FamilyMart pickup address first:true:false"_qs};
        // A message from the server takes the place of the catalogue text.
        QTest::newRow("the server's message")
            << QByteArray(R"({"okMart":[{"needsAddress":true,"message":"Add an OK Mart store"}]})")
            << QStringList{u"OK_MART:-:-:Add an OK Mart store:true:false"_qs};
        // The wire order is deliberately different from the expected one. sevenEleven adds nothing
        // because it has no address and needs none; postal adds nothing despite having an address.
        QTest::newRow("services in the list's order, postal left out")
            << QByteArray(R"({"okMart":[{"needsAddress":true}],"hilife":[{"needsAddress":true}],
                 "familyMart":[{"addresses":[{"addressId":3}]}],"homeDelivery":[{"needsAddress":true}],
                 "sevenEleven":[{"needsAddress":false}],"postal":[{"addresses":[{"addressId":4}]}]})")
            << QStringList{u"HOME_DELIVERY:-:-:Please add a home delivery address first:true:false"_qs,
                           u"FAMILY_MART:3:-:-:-:-"_qs,
                           u"HILIFE:-:-:Please add a Hi-Life pickup address first:true:false"_qs,
                           u"OK_MART:-:-:Please add an OK Mart pickup address first:true:false"_qs};
    }
    void theOptionListHasOneOptionPerAddressAndMissingAddress()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QStringList, options);
        QCOMPARE(describeAll(ShippingService::getAllAvailableShippingOptionsFromShippingOptions(
                     optionsFrom(wire), porlu::l10n::catalogue())),
                 options);
    }

    void theDefaultOptionIsTheDefaultSelectableOne_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QString>("result");
        // The default wins although sevenEleven is also selectable, and the result's fee follows
        // the chosen option.
        QTest::newRow("the default selectable option")
            << QByteArray(R"({"sevenEleven":[{"shippingFee":60,"addresses":[{"addressId":5,"fullAddress":"A"}]}],
                 "homeDelivery":[{"shippingFee":12.5,"addresses":[{"addressId":9,"fullAddress":"B","isDefault":true}]}]})")
            << u"HOME_DELIVERY:9:12.5:-:-:true | 12.5 | -"_qs;
        // Without a usable default the choice falls to another selectable option, and the fee
        // moves with it: 60, not 80.
        QTest::newRow("a default with an empty full address is passed over")
            << QByteArray(R"({"sevenEleven":[{"shippingFee":60,"addresses":[{"addressId":5,"fullAddress":"A"}]}],
                 "homeDelivery":[{"shippingFee":80,"addresses":[{"addressId":9,"fullAddress":"","isDefault":true}]}]})")
            << u"SEVEN_ELEVEN:5:60:-:-:- | 60 | -"_qs;
        // Only an explicit false rules an address out. Address 5 loses despite being the default,
        // and address 6, which says nothing about availability, is taken.
        QTest::newRow("an unavailable address is passed over, an unsaid one taken")
            << QByteArray(R"({"sevenEleven":[{"shippingFee":60,"addresses":[
                 {"addressId":5,"fullAddress":"A","isAvailable":false,"isDefault":true},
                 {"addressId":6,"fullAddress":"C"}]}]})")
            << u"SEVEN_ELEVEN:6:60:-:-:- | 60 | -"_qs;
        // A missing fee disqualifies an option, but a fee of 0 does not.
        QTest::newRow("an option without fee is not selectable")
            << QByteArray(R"({"sevenEleven":[{"addresses":[{"addressId":5,"fullAddress":"A"}]}],
                 "familyMart":[{"shippingFee":0,"addresses":[{"addressId":5,"fullAddress":"A"}]}]})")
            << u"FAMILY_MART:5:0:-:-:- | 0 | -"_qs;
        // Options exist here though none can be selected, so the fee is 0 rather than the
        // product's fallback of 50.
        QTest::newRow("only missing addresses: nothing yet, no message")
            << QByteArray(R"({"homeDelivery":[{"shippingFee":70,"needsAddress":true}]})") << u"none | 0 | -"_qs;
        // Postal yields no options, so this ends like a product without offers: the fee is the
        // defaultShippingFee of 50 that the test sets, and a message is given.
        QTest::newRow("postal only has no delivery options")
            << QByteArray(R"({"postal":[{"shippingFee":30,"addresses":[{"addressId":1,"fullAddress":"P"}]}]})")
            << u"none | 50 | This item has no delivery options yet"_qs;
        QTest::newRow("no offers at all") << QByteArray() << u"none | 50 | This item has no delivery options yet"_qs;
    }
    void theDefaultOptionIsTheDefaultSelectableOne()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QString, result);
        ShippingService service(*m_products);
        const auto outcome =
            runTask(service.initializeShippingOptions(productWith(wire, {{"defaultShippingFee", 50}}), false));
        QVERIFY(outcome.ok());
        QCOMPARE(shippingServiceDescribe(*outcome.value), result);
        // Without a forced refresh the product passed in is enough and the server is not
        // contacted.
        QVERIFY(m_server.requests().isEmpty());
    }

    // The order of preference is defaultShippingFee, then shippingFee, then 0. The text "null" is
    // parsed into a JSON null, so the field is set to null and not merely left out.
    void theFallbackFee_data()
    {
        QTest::addColumn<QByteArray>("defaultShippingFee");
        QTest::addColumn<QByteArray>("shippingFee");
        QTest::addColumn<QString>("fee");
        QTest::newRow("the default fee") << QByteArray("50") << QByteArray("80") << u"50"_qs;
        QTest::newRow("no default: the fee") << QByteArray("null") << QByteArray("80") << u"80"_qs;
        // Binary floating point cannot hold 0.1 exactly, so the row checks that the decimal
        // survives as text.
        QTest::newRow("an exact decimal") << QByteArray("null") << QByteArray("0.1") << u"0.1"_qs;
        QTest::newRow("neither") << QByteArray("null") << QByteArray("null") << u"0"_qs;
    }
    void theFallbackFee()
    {
        QFETCH(QByteArray, defaultShippingFee);
        QFETCH(QByteArray, shippingFee);
        QFETCH(QString, fee);
        ShippingService service(*m_products);
        const auto outcome = runTask(service.initializeShippingOptions(
            productWith({}, {{"defaultShippingFee", Json::parse(defaultShippingFee.toStdString())},
                             {"shippingFee", Json::parse(shippingFee.toStdString())}}),
            false));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->shippingFee.toString(), fee);
        QCOMPARE(outcome.value->errorMessage, std::optional<QString>(u"This item has no delivery options yet"_qs));
    }

    // A success status is not sufficient: an empty or unparsable body counts as a failed refresh
    // just like a 500.
    void aForcedRefreshThatFailsKeepsTheGivenProduct_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray(R"({"message":"boom"})");
        QTest::newRow("empty body") << 200 << QByteArray();
        QTest::newRow("no content") << 204 << QByteArray();
        QTest::newRow("not JSON") << 200 << QByteArray("{oops");
    }
    void aForcedRefreshThatFailsKeepsTheGivenProduct()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        porlu::test::CannedReply reply;
        reply.status = status;
        reply.body = body;
        m_server.on("GET", "/api/products/14030", reply);
        const QByteArray wire(
            R"({"homeDelivery":[{"shippingFee":12.5,"addresses":[{"addressId":9,"fullAddress":"B","isDefault":true}]}]})");
        ShippingService service(*m_products);
        // The unforced run is the baseline for the forced one.
        const auto without = runTask(service.initializeShippingOptions(productWith(wire), false));
        const auto forced = runTask(service.initializeShippingOptions(productWith(wire), true));
        QVERIFY(without.ok());
        // A failed refresh is not passed on to the caller as an error.
        QVERIFY(forced.ok());
        QCOMPARE(*forced.value, *without.value);
        // Equality alone would also hold if both runs were wrong in the same way, so the content
        // is pinned too.
        QCOMPARE(shippingServiceDescribe(*forced.value), u"HOME_DELIVERY:9:12.5:-:-:true | 12.5 | -"_qs);
        // One request in total: the forced run asks once without retrying, and the baseline run
        // sends none.
        QCOMPARE(porlu::test::requestsTo(m_server, "/api/products/14030").size(), 1);
    }

    void aForcedRefreshUsesTheServersProduct()
    {
        // The reply starts from a complete record and changes only the options, so the sole
        // difference from the given product is what the test looks for.
        Json fresh = thaiTea().record().toJson();
        fresh["shippingOptions"] =
            Json::parse(R"({"sevenEleven":[{"shippingFee":30,"addresses":[{"addressId":2,"fullAddress":"S"}]}]})");
        m_server.onJson("GET", "/api/products/14030", QByteArray::fromStdString(fresh.dump()));
        ShippingService service(*m_products);
        // The product passed in has no offers, so the fee of 30 can only have come from the reply.
        const auto forced = runTask(service.initializeShippingOptions(productWith({}), true));
        QVERIFY(forced.ok());
        QCOMPARE(shippingServiceDescribe(*forced.value), u"SEVEN_ELEVEN:2:30:-:-:- | 30 | -"_qs);
    }
};

// Provides an event loop without needing a display. The .moc include has to follow because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ShippingServiceTest)
#include "tst_shipping_service.moc"
