// What a new product starts with and follows: each category's defaults and its name in the toast (the nine
// categories of their own and the twelve others named "Other"), the two carrier conversions, the record a new
// product's page starts with, the record after a category choice (a creator subscription chosen and left again),
// the quick fill, and a loaded product read as the record the page saves.
#include "features/seller/domain/seller_category_defaults.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "wire_fixtures.h"

#include "porlu/api/json_parse.h"

#include <QTest>

using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::api::Number;
using porlu::api::OrderedMap;
using Category = porlu::api::ProductCategoryEnum;
using Carrier = porlu::api::OrderShippingCompanyEnum;
using SellerProductPageDefaultsServiceType = porlu::api::ProductCreateParamPickupServiceTypesEnum;
using RecordCategory = porlu::api::ProductCreateParamCategoryEnum;
using RecordType = porlu::api::ProductCreateParamProductTypeEnum;

// Two JSON values equal as JSON (a number equal whatever its kind); a failure prints both.
#define JSON_COMPARE(actual, expected)                                                                                 \
    do {                                                                                                               \
        const porlu::api::Json shownValue(actual);                                                                     \
        const porlu::api::Json wantedValue(expected);                                                                  \
        QVERIFY2(shownValue == wantedValue, (shownValue.dump() + " != " + wantedValue.dump()).c_str());                \
    } while (false)

namespace {

// Asks the catalogue afresh on every call, so the texts belong to the locale set at that moment.
// Calling this again after a setLocale is how localizedDefaults gets texts of two languages.
const porlu::l10n::AppLocalizations &sellerProductPageDefaultsL10n()
{
    return porlu::l10n::catalogue();
}

// Turns the types into their wire names in list order, with repeats kept. Comparisons made through
// it therefore check order and count too, and a failure prints readable names.
QStringList serviceTexts(const QList<SellerProductPageDefaultsServiceType> &types)
{
    QStringList texts;
    for (const SellerProductPageDefaultsServiceType type : types)
        texts << type.wireText();
    return texts;
}

Json sellerProductPageDefaultsJsonText(const QByteArray &text)
{
    return porlu::api::parseJson(text);
}

// Writes each fee as a double under its wire name, so a fee map can be compared with a JSON text
// in the test data. Whether that text says 60 or 60.0 makes no difference, because JSON_COMPARE
// takes numbers as equal whatever their kind.
Json feesJson(const OrderedMap<Number> &fees)
{
    // Starting from an object makes an empty fee map come out as {}, which the "none" row of
    // carrierConversions expects; a default Json would be null and differ from it.
    Json json = Json::object();
    for (const auto &[key, fee] : fees)
        json[key.toStdString()] = fee.toDouble();
    return json;
}

// A record as a seller leaves it before choosing a category: their own texts, images and SKUs, platform
// delivery with a pickup, and tags and shipping values of their own.
porlu::api::ProductCreateParam sellersRecord()
{
    // Starts from the default record, so what is not set below keeps its new-product value:
    // category ELECTRONICS, type PHYSICAL, the service types SEVEN_ELEVEN and FAMILY_MART, and
    // free shipping from 1000. Tests that use this record rely on those as the state before the
    // change.
    porlu::api::ProductCreateParam record = defaultSellerProductRecord(sellerProductPageDefaultsL10n());
    record.title = u"Pour-over kettle"_qs;
    record.description = u"Copper, 600 ml"_qs;
    record.price = Number(12.5);
    record.stock = 7;
    // One web address and one local path, so the tests that expect the images unchanged cover both
    // forms.
    record.imageUrls = porlu::api::TextSet{u"https://cdn.example/a.png"_qs, u"/home/seller/b.png"_qs};
    record.skus = porlu::api::TextSet{u"Red"_qs, u"Blue"_qs};
    record.brand = u"Hario"_qs;
    record.tags = u"mine,own"_qs;
    record.enablePlatformDelivery = true;
    record.pickupAddress = u"No. 1 Roosevelt Rd"_qs;
    record.pickupTimeStart = u"09:00"_qs;
    record.pickupTimeEnd = u"17:00"_qs;
    record.pickupLongitude = 121.56;
    record.pickupLatitude = 25.03;
    // Differs from the 18:00 of a new product, so a deadline that was reset to the default would
    // be noticed.
    record.dailyShippingDeadline = u"16:30"_qs;
    // No category row uses 99 (they use 6, 12, 18 or 24), so after a category choice this number
    // can only mean that the hours were not replaced.
    record.shippingPreparationHours = 99;
    record.purchaseUrl = u"https://shop.example/kettle"_qs;
    return record;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. The tests build their own records and share only
// the locale, so a slot that changes the locale must put English back before it can return.
class SellerProductPageDefaultsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. Many expected texts are English literals, such as "Food &
    // Beverage" and "new,hot", so they match only while this locale is active.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    void categoryRows_data()
    {
        // The values of each row must follow the order and exact types of these columns, which is
        // why the whole numbers are wrapped in qint64; categoryRows fetches them by the same names
        // and types.
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<double>("freeFrom");
        QTest::addColumn<QStringList>("services");
        // Held as JSON text and parsed in the test, so a row can state a whole fee map in one
        // value.
        QTest::addColumn<QByteArray>("fees");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("name");
        const auto &l = sellerProductPageDefaultsL10n();
        // This row is also what a new product starts with: defaultRecord expects the same tags, 24
        // hours, 1 day, 1000 and the two stores.
        QTest::newRow("ELECTRONICS") << u"ELECTRONICS"_qs << u"electronics,digital,devices"_qs << qint64(24)
                                     << qint64(1) << 1000.0 << QStringList{u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs}
                                     << QByteArray(R"({"SEVEN_ELEVEN":60.0,"FAMILY_MART":60.0})")
                                     << l.sellerCategoryDefaultShippingDescriptionElectronics() << u"Electronics"_qs;
        QTest::newRow("CLOTHING") << u"CLOTHING"_qs << u"clothing,fashion,outfit"_qs << qint64(12) << qint64(2) << 800.0
                                  << QStringList{u"FAMILY_MART"_qs} << QByteArray(R"({"FAMILY_MART":60.0})")
                                  << l.sellerCategoryDefaultShippingDescriptionClothing() << u"Clothing"_qs;
        // The description is a literal here, while categoryChoiceKeepsTheSellersValues compares
        // the same default with the catalogue entry. A change to the English catalogue text
        // therefore has to be made in this row as well.
        QTest::newRow("FOOD") << u"FOOD"_qs << u"food,gourmet,fresh"_qs << qint64(6) << qint64(1) << 500.0
                              << QStringList{u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs}
                              << QByteArray(R"({"HOME_DELIVERY":120.0,"SEVEN_ELEVEN":60.0})")
                              << u"Fresh food with fast delivery. Please consume promptly."_qs << u"Food & Beverage"_qs;
        QTest::newRow("BOOKS") << u"BOOKS"_qs << u"books,reading,education"_qs << qint64(12) << qint64(2) << 300.0
                               << QStringList{u"SEVEN_ELEVEN"_qs} << QByteArray(R"({"SEVEN_ELEVEN":60.0})")
                               << l.sellerCategoryDefaultShippingDescriptionBooks() << u"Books"_qs;
        QTest::newRow("HOME") << u"HOME"_qs << u"home,living,goods"_qs << qint64(24) << qint64(3) << 1200.0
                              << QStringList{u"HOME_DELIVERY"_qs, u"FAMILY_MART"_qs}
                              << QByteArray(R"({"HOME_DELIVERY":150.0,"FAMILY_MART":60.0})")
                              << l.sellerCategoryDefaultShippingDescriptionHome() << u"Home"_qs;
        QTest::newRow("BEAUTY") << u"BEAUTY"_qs << u"beauty,skincare,care"_qs << qint64(12) << qint64(2) << 700.0
                                << QStringList{u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs}
                                << QByteArray(R"({"SEVEN_ELEVEN":60.0,"FAMILY_MART":60.0})")
                                << l.sellerCategoryDefaultShippingDescriptionBeauty() << u"Beauty"_qs;
        QTest::newRow("SPORTS") << u"SPORTS"_qs << u"sports,outdoor,fitness"_qs << qint64(18) << qint64(2) << 900.0
                                << QStringList{u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs}
                                << QByteArray(R"({"HOME_DELIVERY":100.0,"SEVEN_ELEVEN":60.0})")
                                << l.sellerCategoryDefaultShippingDescriptionSports() << u"Sports"_qs;
        QTest::newRow("TOYS") << u"TOYS"_qs << u"toys,games,fun"_qs << qint64(12) << qint64(2) << 600.0
                              << QStringList{u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs}
                              << QByteArray(R"({"SEVEN_ELEVEN":60.0,"FAMILY_MART":60.0})")
                              << l.sellerCategoryDefaultShippingDescriptionToys() << u"Toys"_qs;
        QTest::newRow("PET_SUPPLIES") << u"PET_SUPPLIES"_qs << u"pets,supplies,care"_qs << qint64(18) << qint64(2)
                                      << 800.0 << QStringList{u"HOME_DELIVERY"_qs, u"FAMILY_MART"_qs}
                                      << QByteArray(R"({"HOME_DELIVERY":100.0,"FAMILY_MART":60.0})")
                                      << l.sellerCategoryDefaultShippingDescriptionPetSupplies() << u"Pet Supplies"_qs;
        // The twelve others share the last row and are named "Other".
        for (const char *other : {"MOBILE", "SHOES", "BAGS", "HEALTH", "FURNITURE", "BABY", "OUTDOOR", "AUTOMOTIVE",
                                  "SECOND_HAND", "DIGITAL_SERVICE", "CREATOR_SUBSCRIPTION", "OTHER"}) {
            // The wire name doubles as the row name, so a failure says which of the shared
            // categories broke. A category that gets defaults of its own has to leave this list
            // and get its own row above.
            QTest::newRow(other) << QString::fromLatin1(other) << u"new,hot"_qs << qint64(24) << qint64(2) << 500.0
                                 << QStringList{u"SEVEN_ELEVEN"_qs} << QByteArray(R"({"SEVEN_ELEVEN":60.0})")
                                 << u"This item will ship within the specified preparation time."_qs << u"Other"_qs;
        }
    }
    void categoryRows()
    {
        QFETCH(QString, category);
        QFETCH(QString, tags);
        QFETCH(qint64, hours);
        QFETCH(qint64, days);
        QFETCH(double, freeFrom);
        QFETCH(QStringList, services);
        QFETCH(QByteArray, fees);
        QFETCH(QString, description);
        QFETCH(QString, name);
        // The row's text must be a wire name the enum knows, since value() is taken without a
        // check.
        const Category value = Category::fromWireText(category).value();
        const SellerCategoryDefaults defaults = getCategoryDefaults(value, sellerProductPageDefaultsL10n());
        QCOMPARE(defaults.tags, tags);
        QCOMPARE(defaults.shippingPreparationHours, hours);
        QCOMPARE(defaults.estimatedDeliveryDays, days);
        // QCOMPARE on doubles allows a tiny relative difference, so the threshold need not match
        // to the last bit.
        QCOMPARE(defaults.freeShippingThreshold, freeFrom);
        // Order counts here: FOOD must list HOME_DELIVERY before SEVEN_ELEVEN, not merely contain
        // both.
        QCOMPARE(serviceTexts(defaults.supportedServiceTypes), services);
        JSON_COMPARE(feesJson(defaults.serviceTypeFees), sellerProductPageDefaultsJsonText(fees));
        QCOMPARE(defaults.shippingDescription, description);
        // The display name is looked up apart from the defaults, by a second function, so a
        // category's row has to be right in both places.
        QCOMPARE(getCategoryDisplayName(value, sellerProductPageDefaultsL10n()), name);
    }

    // The texts follow the language.
    void localizedDefaults()
    {
        // From here to the switch back, both the values under test and the expected texts are read
        // in the second language and kept in locals, so they can be compared after English is
        // active again.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
        const SellerCategoryDefaults food = getCategoryDefaults(Category::FOOD, sellerProductPageDefaultsL10n());
        // MOBILE has no name of its own, so this checks that the shared name is translated too,
        // not just the texts of a category with its own row.
        const QString name = getCategoryDisplayName(Category::MOBILE, sellerProductPageDefaultsL10n());
        const QString tags = sellerProductPageDefaultsL10n().sellerCategoryDefaultTagsFood();
        const QString other = sellerProductPageDefaultsL10n().other();
        // English is restored before the first check because a failing QCOMPARE or QVERIFY returns
        // from the slot at once; with the checks first, a failure would leave the later tests
        // running in the wrong language.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        QCOMPARE(food.tags, tags);
        // The catalogue now answers in English, so this proves that the two languages have
        // different tags. Without it, the comparison above would also pass if the locale had no
        // effect.
        QVERIFY(food.tags != sellerProductPageDefaultsL10n().sellerCategoryDefaultTagsFood());
        QCOMPARE(name, other);
    }

    // Each row gives the carriers, their fees, and what the two conversions should make of them: a
    // list of service types and a fee map keyed by service type.
    void carrierConversions_data()
    {
        QTest::addColumn<QStringList>("carriers");
        QTest::addColumn<QByteArray>("feesByCarrier");
        QTest::addColumn<QStringList>("services");
        QTest::addColumn<QByteArray>("fees");
        // Four different fees, 60 to 75, so a fee that lands under the wrong store shows up.
        QTest::newRow("stores keep their names")
            << QStringList{u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs, u"HILIFE"_qs, u"OK_MART"_qs}
            << QByteArray(R"({"SEVEN_ELEVEN":60,"FAMILY_MART":65,"HILIFE":70,"OK_MART":75})")
            << QStringList{u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs, u"HILIFE"_qs, u"OK_MART"_qs}
            << QByteArray(R"({"SEVEN_ELEVEN":60,"FAMILY_MART":65,"HILIFE":70,"OK_MART":75})");
        // The two results treat repeats differently. The list keeps three HOME_DELIVERY entries,
        // one per carrier. The map has a single HOME_DELIVERY key: BLACK_CAT writes 120, HCT
        // overwrites it with 130, and PLATFORM_DELIVERY has no fee and changes nothing, so 130
        // remains. BLACK_CAT comes before HCT in both the carrier list and the fee object.
        QTest::newRow("every other carrier is home delivery, one entry each, the later fee stands")
            << QStringList{u"BLACK_CAT"_qs, u"HCT"_qs, u"PLATFORM_DELIVERY"_qs}
            << QByteArray(R"({"BLACK_CAT":120,"HCT":130})")
            << QStringList{u"HOME_DELIVERY"_qs, u"HOME_DELIVERY"_qs, u"HOME_DELIVERY"_qs}
            << QByteArray(R"({"HOME_DELIVERY":130})");
        // KERRY still yields the service type HOME_DELIVERY, but the fee map gets no such key, not
        // even a zero. Code that uses the two results together must expect a service type without
        // a fee.
        QTest::newRow("a carrier without a fee adds none")
            << QStringList{u"SEVEN_ELEVEN"_qs, u"KERRY"_qs} << QByteArray(R"({"SEVEN_ELEVEN":60})")
            << QStringList{u"SEVEN_ELEVEN"_qs, u"HOME_DELIVERY"_qs} << QByteArray(R"({"SEVEN_ELEVEN":60})");
        // Empty input gives an empty list and an empty map.
        QTest::newRow("none") << QStringList{} << QByteArray("{}") << QStringList{} << QByteArray("{}");
    }
    void carrierConversions()
    {
        QFETCH(QStringList, carriers);
        QFETCH(QByteArray, feesByCarrier);
        QFETCH(QStringList, services);
        QFETCH(QByteArray, fees);
        QList<Carrier> list;
        for (const QString &carrier : carriers)
            list << Carrier::fromWireText(carrier).value();
        // Rebuilds the fees as the ordered map the conversion takes, keyed by carrier wire name;
        // the result is keyed by service type wire name.
        OrderedMap<Number> given;
        const Json byCarrier = sellerProductPageDefaultsJsonText(feesByCarrier);
        for (const auto &[key, fee] : byCarrier.items())
            given.insert(QString::fromStdString(key), Number(fee.get<double>()));
        QCOMPARE(serviceTexts(category_defaults::convertShippingCompaniesToServiceTypes(list)), services);
        // The fee conversion takes the carrier list as well as the fees, and the rows include
        // carriers that have no entry in the fee map.
        const OrderedMap<Number> converted = category_defaults::convertShippingFeesToServiceTypeFees(given, list);
        JSON_COMPARE(feesJson(converted), sellerProductPageDefaultsJsonText(fees));
    }

    void defaultRecord()
    {
        // The record is checked through its JSON form, so the key names and the way empty values
        // are written are covered along with the defaults themselves.
        const porlu::api::ProductCreateParam record = defaultSellerProductRecord(sellerProductPageDefaultsL10n());
        const Json json = record.toJson();
        JSON_COMPARE(json["title"], Json(""));
        JSON_COMPARE(json["description"], Json(""));
        JSON_COMPARE(json["brand"], Json(""));
        // Against an expected 0.0 the tolerance of QCOMPARE shrinks to nothing, so only an exact
        // zero passes, here and for the two coordinates.
        QCOMPARE(json["price"].get<double>(), 0.0);
        JSON_COMPARE(json["currency"], Json("USDT"));
        JSON_COMPARE(json["stock"], Json(100));
        JSON_COMPARE(json["category"], Json("ELECTRONICS"));
        // Empty sets must be written as empty arrays, not as null; the optional fields at the end
        // of this test are the ones that read as null.
        JSON_COMPARE(json["imageUrls"], Json::array());
        JSON_COMPARE(json["skus"], Json::array());
        QCOMPARE(json["pickupLongitude"].get<double>(), 0.0);
        QCOMPARE(json["pickupLatitude"].get<double>(), 0.0);
        JSON_COMPARE(json["pickupTimeStart"], Json(""));
        JSON_COMPARE(json["pickupTimeEnd"], Json(""));
        JSON_COMPARE(json["pickupAddress"], Json(""));
        JSON_COMPARE(json["enablePlatformDelivery"], Json(false));
        JSON_COMPARE(json["allowNegativeStock"], Json(false));
        JSON_COMPARE(json["minStock"], Json(10));
        JSON_COMPARE(json["stockAlertThreshold"], Json(10));
        // From the tags to the pickup service types, these values must agree with the ELECTRONICS
        // row of categoryRows_data; changing that category's defaults means changing both.
        JSON_COMPARE(json["tags"], Json("electronics,digital,devices"));
        JSON_COMPARE(json["shippingPreparationHours"], Json(24));
        JSON_COMPARE(json["estimatedDeliveryDays"], Json(1));
        QCOMPARE(json["freeShippingThreshold"].get<double>(), 1000.0);
        JSON_COMPARE(
            json["shippingDescription"],
            Json(sellerProductPageDefaultsL10n().sellerCategoryDefaultShippingDescriptionElectronics().toStdString()));
        JSON_COMPARE(json["pickupServiceTypes"], Json::array({"SEVEN_ELEVEN", "FAMILY_MART"}));
        // The deadline is not among the values checked in the category rows; it is a starting
        // value of the record itself, and a later choice of category for a physical product leaves
        // it alone.
        JSON_COMPARE(json["dailyShippingDeadline"], Json("18:00"));
        JSON_COMPARE(json["productType"], Json("PHYSICAL"));
        // These must be null rather than empty or zero, so that a product that never set them
        // stays distinct from one that did. The key is passed as the failure message, which tells
        // which field was set.
        for (const char *unset :
             {"purchaseUrl", "sourceRegion", "sourcePlatform", "serviceLeadTimeHours", "maxConcurrentOrders",
              "buyerInfoRequiredJson", "dataResidencyNotice", "subscriptionDurationDays", "subscriptionAccessNote",
              "supportsScheduledShipping", "shippingDateRange"})
            QVERIFY2(json[unset].is_null(), unset);
    }

    // A physical product given FOOD: the row's values replace the shipping values and the tags; the seller's
    // own values stay, the deadline among them.
    void categoryChoiceKeepsTheSellersValues()
    {
        // Kept const and compared again below: the function hands back a new record, so the record
        // before the choice is still there to check against.
        const porlu::api::ProductCreateParam held = sellersRecord();
        const porlu::api::ProductCreateParam next =
            applyCategoryDefaultsToRecord(held, Category::FOOD, sellerProductPageDefaultsL10n());
        QCOMPARE(next.category, RecordCategory(RecordCategory::FOOD));
        // The service types are replaced, not merged. The record held SEVEN_ELEVEN and
        // FAMILY_MART; after FOOD, FAMILY_MART is gone and HOME_DELIVERY comes first. The fee map
        // likewise must have no FAMILY_MART entry left.
        QCOMPARE(serviceTexts(next.pickupServiceTypes), (QStringList{u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs}));
        JSON_COMPARE(feesJson(next.pickupServiceTypeFees), sellerProductPageDefaultsJsonText(R"({"HOME_DELIVERY":120.0,"SEVEN_ELEVEN":60.0})"));
        // The seller had set 99 hours by hand, and the category still overrides it with 6. The
        // same goes for the tags "mine,own" below.
        QCOMPARE(next.shippingPreparationHours, std::optional<qint64>(6));
        QCOMPARE(next.estimatedDeliveryDays, std::optional<qint64>(1));
        QCOMPARE(next.freeShippingThreshold->toDouble(), 500.0);
        QCOMPARE(next.tags, std::optional(u"food,gourmet,fresh"_qs));
        QCOMPARE(next.shippingDescription,
                 std::optional(sellerProductPageDefaultsL10n().sellerCategoryDefaultShippingDescriptionFood()));
        QCOMPARE(next.dailyShippingDeadline, std::optional(u"16:30"_qs));
        QCOMPARE(next.title, held.title);
        QCOMPARE(next.description, held.description);
        QVERIFY(next.price == held.price);
        QCOMPARE(next.stock, held.stock);
        QCOMPARE(next.imageUrls, held.imageUrls);
        QCOMPARE(next.skus, held.skus);
        QCOMPARE(next.brand, held.brand);
        QCOMPARE(next.purchaseUrl, held.purchaseUrl);
        QCOMPARE(next.pickupAddress, held.pickupAddress);
        QCOMPARE(next.pickupTimeEnd, held.pickupTimeEnd);
        QCOMPARE(next.pickupLongitude, held.pickupLongitude);
        // Platform delivery and the pickup place are untouched for a physical product; the switch
        // to a creator subscription is what clears them.
        QCOMPARE(next.enablePlatformDelivery, std::optional(true));
        QCOMPARE(next.productType, std::optional<RecordType>(RecordType::PHYSICAL));
        QVERIFY(!next.subscriptionDurationDays);

        // MOBILE has no row of its own.
        const porlu::api::ProductCreateParam mobile =
            applyCategoryDefaultsToRecord(held, Category::MOBILE, sellerProductPageDefaultsL10n());
        QCOMPARE(mobile.category, RecordCategory(RecordCategory::MOBILE));
        QCOMPARE(mobile.tags, std::optional(u"new,hot"_qs));
        QCOMPARE(serviceTexts(mobile.pickupServiceTypes), QStringList{u"SEVEN_ELEVEN"_qs});
    }

    // Covers the one shipping-free value that a creator subscription needs: its duration, which is
    // filled only when the record has none.
    void creatorSubscriptionChosen_data()
    {
        QTest::addColumn<std::optional<qint64>>("heldDays");
        QTest::addColumn<qint64>("days");
        // An empty optional becomes 30, whereas the 45 of the next row must come through
        // unchanged.
        QTest::newRow("no days yet: 30") << std::optional<qint64>() << qint64(30);
        QTest::newRow("the record's days stay") << std::optional<qint64>(45) << qint64(45);
    }
    void creatorSubscriptionChosen()
    {
        QFETCH(std::optional<qint64>, heldDays);
        QFETCH(qint64, days);
        porlu::api::ProductCreateParam held = sellersRecord();
        held.subscriptionDurationDays = heldDays;
        // Set so that the test can show the note surviving the switch into a subscription.
        held.subscriptionAccessNote = u"Members read all posts"_qs;
        const porlu::api::ProductCreateParam next =
            applyCategoryDefaultsToRecord(held, Category::CREATOR_SUBSCRIPTION, sellerProductPageDefaultsL10n());
        QCOMPARE(next.category, RecordCategory(RecordCategory::CREATOR_SUBSCRIPTION));
        QCOMPARE(next.productType, std::optional<RecordType>(RecordType::CREATOR_SUBSCRIPTION));
        QCOMPARE(next.subscriptionDurationDays, std::optional<qint64>(days));
        QCOMPARE(next.subscriptionAccessNote, held.subscriptionAccessNote);
        // The tags still come from the category's defaults, here the shared row, although the
        // shipping values of that same row are not applied.
        QCOMPARE(next.tags, std::optional(u"new,hot"_qs));
        // The cleared values take two forms. Pickup texts are present but empty strings, the
        // longitude is 0.0 and platform delivery is an explicit false, while the preparation
        // hours, delivery days, threshold, shipping description and deadline have no value at all.
        // Code that reads the record must not treat the two as the same.
        QCOMPARE(next.pickupAddress, std::optional(QString()));
        QCOMPARE(next.pickupTimeStart, std::optional(QString()));
        QCOMPARE(next.pickupLongitude, 0.0);
        QCOMPARE(next.enablePlatformDelivery, std::optional(false));
        QVERIFY(next.pickupServiceTypes.isEmpty());
        QVERIFY(next.pickupServiceTypeFees.isEmpty());
        QVERIFY(!next.shippingPreparationHours && !next.estimatedDeliveryDays && !next.freeShippingThreshold);
        QVERIFY(!next.shippingDescription && !next.dailyShippingDeadline);
        // What the seller wrote about the product itself outlives the change of type; only
        // delivery data is dropped.
        QCOMPARE(next.title, held.title);
        QCOMPARE(next.description, held.description);
        QVERIFY(next.price == held.price);
        QCOMPARE(next.imageUrls, held.imageUrls);
    }

    // A creator subscription given another category becomes a physical product of it, with its defaults, as
    // the form makes it; the subscription's own values go.
    void creatorSubscriptionLeft()
    {
        // Reaches the subscription state through the function under test rather than by setting
        // the type by hand, so the pickup and shipping values really are cleared before the next
        // choice.
        porlu::api::ProductCreateParam held = applyCategoryDefaultsToRecord(
            sellersRecord(), Category::CREATOR_SUBSCRIPTION, sellerProductPageDefaultsL10n());
        // Replaces the filled-in 30 with a number of the seller's own, to show that even a chosen
        // duration does not survive leaving the subscription.
        held.subscriptionDurationDays = 90;
        const porlu::api::ProductCreateParam next =
            applyCategoryDefaultsToRecord(held, Category::HOME, sellerProductPageDefaultsL10n());
        QCOMPARE(next.category, RecordCategory(RecordCategory::HOME));
        QCOMPARE(next.productType, std::optional<RecordType>(RecordType::PHYSICAL));
        QCOMPARE(next.tags, std::optional(u"home,living,goods"_qs));
        QCOMPARE(serviceTexts(next.pickupServiceTypes), (QStringList{u"HOME_DELIVERY"_qs, u"FAMILY_MART"_qs}));
        // The switch to a subscription had removed the delivery days, so the 3 of HOME shows that
        // the defaults are written into empty fields as well as over existing values.
        QCOMPARE(next.estimatedDeliveryDays, std::optional<qint64>(3));
        QVERIFY(!next.subscriptionDurationDays);
        QVERIFY(!next.subscriptionAccessNote);

        // A digital service keeps its type and values.
        porlu::api::ProductCreateParam digital = sellersRecord();
        // Only a creator subscription turns into a physical product on a category choice. Without
        // this case, a rule that made every product physical would pass the checks above.
        digital.productType = RecordType::DIGITAL_SERVICE;
        digital.sourceRegion = u"JP"_qs;
        const porlu::api::ProductCreateParam kept =
            applyCategoryDefaultsToRecord(digital, Category::BOOKS, sellerProductPageDefaultsL10n());
        QCOMPARE(kept.productType, std::optional<RecordType>(RecordType::DIGITAL_SERVICE));
        QCOMPARE(kept.sourceRegion, std::optional(u"JP"_qs));
    }

    // The first five columns are what the record holds before the fill, the filled ones what it
    // must hold afterwards. The tags are optional because a missing value and an empty one are
    // both tried.
    void quickFill_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<double>("price");
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<std::optional<QString>>("tags");
        QTest::addColumn<QString>("filledTitle");
        QTest::addColumn<QString>("filledDescription");
        QTest::addColumn<double>("filledPrice");
        QTest::addColumn<qint64>("filledStock");
        QTest::addColumn<QString>("filledTags");
        const QString title = u"New product"_qs;
        const QString description = u"Enter a detailed product description"_qs;
        // Each value counts as not filled in: the empty texts get the English placeholders, and
        // price and stock each become 100. The tags are "new, popular", not the "new,hot" of the
        // shared category row.
        QTest::newRow("empty") << QString() << QString() << 0.0 << qint64(0) << std::optional<QString>() << title
                               << description << 100.0 << qint64(100) << u"new, popular"_qs;
        // Values below zero are treated like zero, so -3.0 and -1 both become 100, and tags that
        // are present but empty are filled just like missing ones.
        QTest::newRow("negative, empty tags")
            << QString() << QString() << -3.0 << qint64(-1) << std::optional(QString()) << title << description << 100.0
            << qint64(100) << u"new, popular"_qs;
        // Emptiness is judged without trimming, so three blanks count as a title and stay. The
        // other values are all set and come back unchanged: 12.5, 3 and "own".
        QTest::newRow("a title of blanks stays")
            << u"   "_qs << u"Mine"_qs << 12.5 << qint64(3) << std::optional(u"own"_qs) << u"   "_qs << u"Mine"_qs
            << 12.5 << qint64(3) << u"own"_qs;
    }
    void quickFill()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(double, price);
        QFETCH(qint64, stock);
        QFETCH(std::optional<QString>, tags);
        porlu::api::ProductCreateParam held = sellersRecord();
        held.title = title;
        held.description = description;
        held.price = Number(price);
        held.stock = stock;
        held.tags = tags;
        // Both scheduling values are set beforehand, so finding them empty after the fill shows
        // that the fill clears them; a default record has neither.
        held.supportsScheduledShipping = true;
        held.shippingDateRange = 3;
        const porlu::api::ProductCreateParam next = quickFillSellerProductRecord(held, sellerProductPageDefaultsL10n());
        // QTEST compares with the named column of the current row, so the expected values need no
        // QFETCH of their own.
        QTEST(next.title, "filledTitle");
        QTEST(next.description, "filledDescription");
        QTEST(next.price.toDouble(), "filledPrice");
        QTEST(next.stock, "filledStock");
        QTEST(next.tags.value_or(QString()), "filledTags");
        QVERIFY(!next.supportsScheduledShipping && !next.shippingDateRange);
        // The fill does not invent images, SKUs or delivery options; it leaves these as the seller
        // had them.
        QCOMPARE(next.imageUrls, held.imageUrls);
        QCOMPARE(next.skus, held.skus);
        QCOMPARE(next.pickupServiceTypes, held.pickupServiceTypes);
    }

    void loadedProductAsRecord()
    {
        // The overrides mix values the record can hold with ones it cannot: a currency and a
        // service type with unknown names, and a scheduling flag that is not carried over.
        const porlu::api::Product product =
            porlu::test::ProductWire(77)
                .with({{"currency", "XYZ"},
                       {"category", "FOOD"},
                       {"productType", "DIGITAL_SERVICE"},
                       {"imageUrls", Json::array({"https://cdn.example/1.png", "temp_2.png"})},
                       {"skus", Json::array({"S", "M"})},
                       {"pickupServiceTypes", Json::array({"SEVEN_ELEVEN", "TELEPORT", "HOME_DELIVERY"})},
                       {"pickupServiceTypeFees", Json{{"SEVEN_ELEVEN", 60}, {"HOME_DELIVERY", 100}}},
                       {"minStock", 4},
                       {"tags", "a,b"},
                       {"sourceRegion", "JP"},
                       {"dailyShippingDeadline", "17:00"},
                       {"supportsScheduledShipping", true}})
                .record();
        const porlu::api::ProductCreateParam record = sellerProductRecordFromProduct(product);
        QCOMPARE(record.title, u"Product 77"_qs);
        QCOMPARE(record.currency.wireText(), u"USDT"_qs); // a currency outside the vocabulary
        QCOMPARE(record.category.wireText(), u"FOOD"_qs);
        QCOMPARE(record.productType, std::optional<RecordType>(RecordType::DIGITAL_SERVICE));
        // The overrides give no coordinates, and the record holds plain numbers for them, so they
        // read as 0.0.
        QCOMPARE(record.pickupLongitude, 0.0);
        QCOMPARE(record.pickupLatitude, 0.0);
        // The unknown TELEPORT is dropped without failing the whole product, and the two known
        // types keep their order around the gap.
        QCOMPARE(serviceTexts(record.pickupServiceTypes), (QStringList{u"SEVEN_ELEVEN"_qs, u"HOME_DELIVERY"_qs}));
        JSON_COMPARE(feesJson(record.pickupServiceTypeFees), sellerProductPageDefaultsJsonText(R"({"SEVEN_ELEVEN":60,"HOME_DELIVERY":100})"));
        // A name without a web address, such as temp_2.png, is passed on as it is, and the images
        // keep their order.
        QCOMPARE(record.imageUrls.items(), (QStringList{u"https://cdn.example/1.png"_qs, u"temp_2.png"_qs}));
        QCOMPARE(record.skus.items(), (QStringList{u"S"_qs, u"M"_qs}));
        QCOMPARE(record.minStock, std::optional<qint64>(4));
        QCOMPARE(record.tags, std::optional(u"a,b"_qs));
        QCOMPARE(record.sourceRegion, std::optional(u"JP"_qs));
        QCOMPARE(record.dailyShippingDeadline, std::optional(u"17:00"_qs));
        // Not among the overrides either; the record must hold an explicit false rather than an
        // empty optional.
        QCOMPARE(record.enablePlatformDelivery, std::optional(false));
        // The product says that it supports scheduled shipping, yet the record leaves that out, in
        // line with quickFill, which clears the same two values.
        QVERIFY(!record.supportsScheduledShipping && !record.shippingDateRange);

        // The counterpart of the first product: a known currency and given coordinates must come
        // through as they are, so the fallbacks to USDT and 0.0 apply only when they are needed.
        const porlu::api::Product known = porlu::test::ProductWire(78)
                                              .with({{"currency", "JPY"},
                                                     {"productType", "CREATOR_SUBSCRIPTION"},
                                                     {"category", "BOOKS"},
                                                     {"pickupLongitude", 121.5},
                                                     {"pickupLatitude", 25.0}})
                                              .record();
        const porlu::api::ProductCreateParam read = sellerProductRecordFromProduct(known);
        QCOMPARE(read.currency.wireText(), u"JPY"_qs);
        // Type and category are read separately. A creator subscription filed under BOOKS keeps
        // both, although choosing the subscription category on the page sets the two together.
        QCOMPARE(read.category.wireText(), u"BOOKS"_qs);
        QCOMPARE(read.productType, std::optional<RecordType>(RecordType::CREATOR_SUBSCRIPTION));
        QCOMPARE(read.pickupLongitude, 121.5);
        QCOMPARE(read.pickupLatitude, 25.0);
    }
};

// Runs the tests with a core application and no GUI, as nothing here opens a window. The moc file
// is included after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(SellerProductPageDefaultsTest)
#include "tst_seller_product_page_defaults.moc"
