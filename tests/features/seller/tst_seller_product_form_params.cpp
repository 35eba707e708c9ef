// The product form's widget-free helpers as tables: the record the form reports for each product type (which
// keys carry a value, which are null and which are empty), the number and text parsers, the image addresses,
// the buyer-information fields and their JSON, the shipping conversion, the category table and saved defaults,
// the field checks, and the two kit helpers the form shares with other areas: the currency names and the
// optional text.
#include "features/seller/domain/seller_buyer_info_field.h"
#include "features/seller/domain/seller_product_field_checks.h"
#include "features/seller/domain/seller_product_form_defaults.h"
#include "features/seller/domain/seller_product_form_params.h"
#include "features/seller/domain/seller_product_shipping.h"

#include "core/services/key_value_store.h"
#include "core/utils/currency_display_name.h"
#include "core/utils/parse_string_or_null.h"

#include "api_test_support.h"
#include "app_localizations.h"
#include "localizations_scope.h"
#include "product_form_record_fixtures.h"

#include "porlu/api/json.h"

#include <QTest>

using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::api::OrderShippingCompanyEnum;
using porlu::api::ProductCreateParamCurrencyEnum;
using porlu::api::ProductCreateParamProductTypeEnum;
using porlu::test::normalisedJson;
using namespace porlu::test;

// QTest columns keep their values in QVariant, so a type used with addColumn and QFETCH must be
// known to the meta-type system. The declarations stand at global scope, ahead of the test class,
// because the macro specialises a Qt template and has to be seen before that template is first
// used for the type.
Q_DECLARE_METATYPE(porlu::api::ProductCreateParamProductTypeEnum)
Q_DECLARE_METATYPE(porlu::api::ProductCreateParamCurrencyEnum)
#include "order_metatypes.h"
#include "test_metatypes.h"
Q_DECLARE_METATYPE(std::optional<QStringList>)

namespace {

// JSON as the wire carries it, for comparisons that print what differs.
QString sellerProductFormParamsWireText(const Json &value)
{
    // The expected value goes through this same dump, so both sides share one way of writing
    // numbers. Callers pick Json(0) or Json(0.0) to match the kind of number the field holds.
    return QString::fromStdString(porlu::api::dumpJson(value));
}

using SellerProductFormParamsServiceType = porlu::api::ProductCreateParamPickupServiceTypesEnum;
using StoredTexts = QHash<QString, QString>;

// Asks for the catalogue at each call instead of keeping a reference, so that a test that has just
// changed the locale gets the texts of the new language.
const porlu::l10n::AppLocalizations &sellerProductFormParamsTexts()
{
    return porlu::l10n::catalogue();
}

// A form in which every field holds something, shipping, pickup and digital-service values included.
SellerProductFormValues filledForm(ProductCreateParamProductTypeEnum type)
{
    // With no field left blank, a null in an expected record can be put down to the product type
    // and not to missing input. Tests that need a blank or odd value overwrite that one field
    // afterwards.
    SellerProductFormValues v;
    v.title = u"Pour-over kettle"_qs;
    v.description = u"Copper, 600 ml"_qs;
    v.price = u"12.5"_qs;
    // The blanks around this and several other values are deliberate: they put the trimming of
    // numbers and texts under test together with the record itself.
    v.stock = u" 7 "_qs;
    v.pickupAddress = u"No. 1 Roosevelt Rd"_qs;
    v.pickupTimeStart = u"09:00"_qs;
    v.pickupTimeEnd = u"18:00"_qs;
    v.brand = u" Hario "_qs;
    v.minStock = u" 5 "_qs;
    v.tags = u"New,Hot"_qs;
    v.purchaseUrl = u" https://shop.example/kettle "_qs;
    v.shippingPreparationHours = u"24"_qs;
    v.dailyShippingDeadline = u" 18:00 "_qs;
    v.shippingDescription = u"No weekend shipping"_qs;
    v.estimatedDeliveryDays = u"3"_qs;
    v.freeShippingThreshold = u"1000"_qs;
    v.stockAlertThreshold = u"10"_qs;
    // Holds a gap, a repeat and loose blanks. Under the rule that commaSeparatedSet checks, such a
    // text comes down to Red and Blue.
    v.skus = u"Red, Blue,,Red "_qs;
    v.sourceRegion = u" JP "_qs;
    v.sourcePlatform = u"Rakuten"_qs;
    v.serviceLeadTimeHours = u"48"_qs;
    v.maxConcurrentOrders = u"3"_qs;
    v.dataResidencyNotice = u"Data kept in Japan"_qs;
    // 45 lies inside the accepted 1 to 366 and differs from the fallback of 30, so a record
    // showing 45 proves that the text was really read.
    v.subscriptionDurationDays = u"45"_qs;
    v.subscriptionAccessNote = u" Members read all posts "_qs;
    // The form holds the buyer fields as finished JSON text. This one has no "type" member, which
    // is how a plain text field is stored.
    v.buyerInfoRequiredJson = uR"([{"key":"apple_id","label":"Apple ID","required":true}])"_qs;
    v.category = porlu::api::ProductCategoryEnum::HOME;
    v.currency = ProductCreateParamCurrencyEnum::JPY;
    v.productType = type;
    v.allowNegativeStock = true;
    v.enablePlatformDelivery = true;
    v.pickupLatitude = 25.03;
    v.pickupLongitude = 121.56;
    v.pickupServiceTypes = {SellerProductFormParamsServiceType::HOME_DELIVERY,
                            SellerProductFormParamsServiceType::SEVEN_ELEVEN};
    // Fees are keyed by the wire text of the service type, so these keys have to match the two
    // members listed just above.
    v.pickupServiceTypeFees.insert(u"HOME_DELIVERY"_qs, porlu::api::Number(100.0));
    v.pickupServiceTypeFees.insert(u"SEVEN_ELEVEN"_qs, porlu::api::Number(60.0));
    // One web address and one path on the device, the two kinds of entry an image list can hold
    // before saving.
    v.imageUrls = {u"https://cdn.example/a.png"_qs, u"/home/seller/b.png"_qs};
    return v;
}

QByteArray recordJson(const SellerProductFormValues &values)
{
    // The result is compared as bytes, so the order of the keys counts as well as their values. A
    // key that moves in the record changes this text even when nothing else does.
    return QByteArray::fromStdString(porlu::api::dumpJson(buildSellerProductCreateParam(values).toJson()));
}

} // namespace

// QTest runs the private slots in the order they are declared and pairs each test with the slot of
// the same name ending in _data, which supplies its rows. The tests share one piece of state, the
// locale of the LocalizationsScope singleton, so a test that changes it must set it back to
// English before it can fail.
class SellerProductFormParamsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before the first data slot, which matters because several tables take their expected
    // messages from the catalogue while the rows are built. Other tests compare with English
    // literals and would fail under another locale.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    // Every key is written, in the record's order; what the product type keeps decides the rest.
    void recordPerProductType_data()
    {
        // The name given here must match the variable name in QFETCH, and the type must be the
        // same in both places. A mismatch shows up when the test runs, not when it is built.
        QTest::addColumn<ProductCreateParamProductTypeEnum>("type");
        QTest::addColumn<QByteArray>("expected");
        // The value is converted explicitly because the row operator takes its type from the
        // argument, and that type must be exactly the one declared for the column.
        QTest::newRow("physical") << ProductCreateParamProductTypeEnum(ProductCreateParamProductTypeEnum::PHYSICAL)
                                  << QByteArray(kPhysicalRecord);
        QTest::newRow("digital service") << ProductCreateParamProductTypeEnum(
            ProductCreateParamProductTypeEnum::DIGITAL_SERVICE)
                                         << QByteArray(kDigitalServiceRecord);
        QTest::newRow("creator subscription")
            << ProductCreateParamProductTypeEnum(ProductCreateParamProductTypeEnum::CREATOR_SUBSCRIPTION)
            << QByteArray(kCreatorSubscriptionRecord);
    }
    void recordPerProductType()
    {
        QFETCH(ProductCreateParamProductTypeEnum, type);
        QFETCH(QByteArray, expected);
        // The expected text is normalised first, so the fixtures can be laid out for reading while
        // the comparison still works on compact bytes.
        QCOMPARE(recordJson(filledForm(type)), normalisedJson(expected));
    }

    // Texts that read as no number: price and stock fall to 0, the optional numbers to null.
    void numbersThatDoNotParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << u"abc"_qs;
        QTest::newRow("blank") << u"   "_qs;
        QTest::newRow("empty") << QString();
        QTest::newRow("not finite") << u"inf"_qs;
    }
    void numbersThatDoNotParse()
    {
        QFETCH(QString, text);
        SellerProductFormValues v = filledForm(ProductCreateParamProductTypeEnum::DIGITAL_SERVICE);
        // One text goes into nine fields over these two lines, so a single row covers the required
        // numbers and the optional ones together.
        v.price = v.stock = v.minStock = v.freeShippingThreshold = v.stockAlertThreshold = text;
        v.shippingPreparationHours = v.estimatedDeliveryDays = v.serviceLeadTimeHours = v.maxConcurrentOrders = text;
        const Json record = buildSellerProductCreateParam(v).toJson();
        // Price and stock have no null form in the record, hence the zeros. Price is expected as a
        // floating number and stock as an integer, which is why the two literals differ.
        QCOMPARE(sellerProductFormParamsWireText(record["price"]), sellerProductFormParamsWireText(Json(0.0)));
        QCOMPARE(sellerProductFormParamsWireText(record["stock"]), sellerProductFormParamsWireText(Json(0)));
        for (const char *key : {"minStock", "freeShippingThreshold", "stockAlertThreshold", "shippingPreparationHours",
                                "estimatedDeliveryDays", "serviceLeadTimeHours", "maxConcurrentOrders"})
            QVERIFY2(record[key].is_null(), key);
    }

    void negativeNumbersPassThrough()
    {
        // Building the record does not clamp or reject a sign: what was typed is what is sent.
        // Limits on the values belong to the field checks, which run separately from this
        // conversion.
        SellerProductFormValues v = filledForm(ProductCreateParamProductTypeEnum::PHYSICAL);
        v.stock = u"-5"_qs;
        v.minStock = u"-3"_qs;
        v.freeShippingThreshold = u"-1"_qs;
        const Json record = buildSellerProductCreateParam(v).toJson();
        QCOMPARE(sellerProductFormParamsWireText(record["stock"]), sellerProductFormParamsWireText(Json(-5)));
        QCOMPARE(sellerProductFormParamsWireText(record["minStock"]), sellerProductFormParamsWireText(Json(-3)));
        QCOMPARE(sellerProductFormParamsWireText(record["freeShippingThreshold"]),
                 sellerProductFormParamsWireText(Json(-1.0)));
    }

    // The category travels by its wire value; the optional texts of blanks are null.
    void categoryAndBlankTexts()
    {
        // MOBILE has no id of its own in the category table, where it maps to 1 like ELECTRONICS.
        // Seeing "MOBILE" here shows that the record takes the enum directly and does not pass it
        // through the ids.
        SellerProductFormValues v = filledForm(ProductCreateParamProductTypeEnum::PHYSICAL);
        v.category = porlu::api::ProductCategoryEnum::MOBILE;
        // Two blanks and not an empty string, so the null can only come from trimming the text
        // before testing it for emptiness.
        v.brand = v.tags = v.purchaseUrl = v.dailyShippingDeadline = v.shippingDescription = u"  "_qs;
        const Json record = buildSellerProductCreateParam(v).toJson();
        QCOMPARE(sellerProductFormParamsWireText(record["category"]), sellerProductFormParamsWireText(Json("MOBILE")));
        for (const char *key : {"brand", "tags", "purchaseUrl", "dailyShippingDeadline", "shippingDescription"})
            QVERIFY2(record[key].is_null(), key);
        // A form nobody has touched still needs a category, and a default-constructed one reports
        // ELECTRONICS, the same member the id table falls back to.
        QCOMPARE(buildSellerProductCreateParam(SellerProductFormValues{}).category.wireText(), u"ELECTRONICS"_qs);
    }

    void subscriptionDays_data()
    {
        // Two different corrections are at work. Text that is not an integer gives the default of
        // 30 days, while an integer outside 1 to 366 is moved to the nearer end of that range.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("days");
        QTest::newRow("blank") << u"  "_qs << qint64(30);
        QTest::newRow("letters") << u"month"_qs << qint64(30);
        // Zero parses, so it is clamped to 1 and does not get the default of 30. The same holds
        // for -5.
        QTest::newRow("zero") << u"0"_qs << qint64(1);
        QTest::newRow("negative") << u"-5"_qs << qint64(1);
        // The upper end is 366, so a leap year fits whole: 400 comes down to 366, and 366 itself
        // stays as it is.
        QTest::newRow("above the year") << u"400"_qs << qint64(366);
        QTest::newRow("the last day") << u"366"_qs << qint64(366);
        QTest::newRow("blanks around") << u"  45 "_qs << qint64(45);
        // A fraction is not rounded or cut to 7. It counts as unreadable and gives 30.
        QTest::newRow("a fraction") << u"7.5"_qs << qint64(30);
    }
    void subscriptionDays()
    {
        QFETCH(QString, text);
        QFETCH(qint64, days);
        QCOMPARE(parseSubscriptionDurationDays(text), days);
    }

    void commaSeparatedSet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        // Split at the commas, the text gives "a", " b ", "", " a " and " ". Trimmed, these are a,
        // b, empty, a and empty. The empties are dropped and the second a is a repeat, which
        // leaves a and b in the order of first appearance.
        QTest::newRow("repeats and gaps") << u"a, b ,, a , "_qs << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("only commas") << u" , ,"_qs << QStringList();
        QTest::newRow("one") << u" Large "_qs << QStringList{u"Large"_qs};
        // Repeats are found by exact comparison, so two spellings that differ in case are two
        // items.
        QTest::newRow("case kept") << u"Red,red"_qs << QStringList{u"Red"_qs, u"red"_qs};
    }
    void commaSeparatedSet()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        // Although the result is a set, its items come back as an ordered list, and the comparison
        // depends on that order.
        QCOMPARE(parseCommaSeparatedSet(text).items(), items);
    }

    void pickupCoordinate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // The blanks, sign and decimals are handled here, but no range is checked: the parser does
        // not know whether it is reading a latitude or a longitude.
        QTest::newRow("number") << u"121.5"_qs << 121.5;
        QTest::newRow("blanks around") << u" 25.017 "_qs << 25.017;
        QTest::newRow("negative") << u"-33.9"_qs << -33.9;
        QTest::newRow("empty") << QString() << -1.0;
        QTest::newRow("letters") << u"north"_qs << -1.0;
    }
    void pickupCoordinate()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // The caller supplies the fallback. -1.0 is used because none of the readable rows has
        // that value, so a result of -1.0 can only mean that the text was not read.
        QCOMPARE(parsePickupCoordinate(text, -1.0), value);
    }

    void imageAddresses_data()
    {
        QTest::addColumn<QSet<QString>>("deleted");
        QTest::addColumn<std::optional<QStringList>>("stored");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("expected");
        // Two of the four entries are real addresses. "temp_1.png" and "web_image_2" stand for
        // images still pending, and they are recognised by their text alone, since nothing else in
        // the list marks them.
        const QStringList stored = {u"https://cdn/a.png"_qs, u"temp_1.png"_qs, u"https://cdn/b.png"_qs,
                                    u"web_image_2"_qs};
        // An absent stored list means that there is no saved product yet. The result is then just
        // the picked files.
        QTest::newRow("new product") << QSet<QString>() << std::optional<QStringList>() << QStringList{u"/p/1.png"_qs}
                                     << QStringList{u"/p/1.png"_qs};
        QTest::newRow("pending addresses left out")
            << QSet<QString>() << std::optional<QStringList>(stored) << QStringList()
            << QStringList{u"https://cdn/a.png"_qs, u"https://cdn/b.png"_qs};
        // Of the four stored entries a.png goes because it was removed and two go because they are
        // pending, which leaves b.png. The picked files follow in the order they were picked.
        QTest::newRow("removed left out, picked after")
            << QSet<QString>{u"https://cdn/a.png"_qs} << std::optional<QStringList>(stored)
            << QStringList{u"/p/1.png"_qs, u"/p/2.png"_qs}
            << QStringList{u"https://cdn/b.png"_qs, u"/p/1.png"_qs, u"/p/2.png"_qs};
        // The same file picked twice is listed once, and a stored address keeps its place ahead of
        // the picked ones.
        QTest::newRow("each once") << QSet<QString>()
                                   << std::optional<QStringList>(QStringList{u"https://cdn/a.png"_qs})
                                   << QStringList{u"/p/1.png"_qs, u"/p/1.png"_qs}
                                   << QStringList{u"https://cdn/a.png"_qs, u"/p/1.png"_qs};
    }
    void imageAddresses()
    {
        QFETCH(QSet<QString>, deleted);
        QFETCH(std::optional<QStringList>, stored);
        QFETCH(QStringList, picked);
        QFETCH(QStringList, expected);
        QCOMPARE(buildProductFormImageUrls(deleted, stored, picked).items(), expected);
    }

    // Only fields with a key are written, each {"key","label","required"} and "type" only when not "text".
    void buyerInfoSerialised_data()
    {
        // The three lists run in parallel, one entry per field. They have to be equally long
        // within a row, as the test walks them by the length of keys.
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<std::optional<QString>>("expected");
        // Having nothing to ask the buyer is reported as no value at all, not as the text "[]".
        QTest::newRow("no fields") << QStringList() << QStringList() << QStringList() << std::optional<QString>();
        // Blank keys lead to the same absent value as an empty list, so the choice between null
        // and text is made after the unusable fields are dropped.
        QTest::newRow("all keys blank") << QStringList{u"  "_qs, QString()} << QStringList{u"a"_qs, u"b"_qs}
                                        << QStringList{u"text"_qs, u"text"_qs} << std::optional<QString>();
        // " apple_id " is trimmed and kept, " " is dropped together with its label, and "region"
        // stays although its label is empty. Only the last one carries "type", because "select"
        // differs from the default "text".
        QTest::newRow("trimmed, blank key dropped, empty label kept")
            << QStringList{u" apple_id "_qs, u" "_qs, u"region"_qs} << QStringList{u" Apple ID "_qs, u"x"_qs, QString()}
            << QStringList{u"text"_qs, u"text"_qs, u"select"_qs}
            << std::optional<QString>(
                   uR"([{"key":"apple_id","label":"Apple ID","required":false},{"key":"region","label":"","required":false,"type":"select"}])"_qs);
    }
    void buyerInfoSerialised()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, types);
        QFETCH(std::optional<QString>, expected);
        // The fields are held by unique_ptr, so the list cannot be copied into a QTest column. It
        // is built here from plain texts instead.
        SellerBuyerInfoFields fields;
        for (qsizetype i = 0; i < keys.size(); ++i)
            fields.push_back(std::make_unique<SellerBuyerInfoField>(keys[i], labels[i], false, types[i]));
        QCOMPARE(serializeSellerBuyerInfoFields(fields), expected);
    }

    void buyerInfoParsed_data()
    {
        // Stored text may be absent, damaged or of the wrong shape. In those cases the parser
        // answers with an empty list, so the form can still open.
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QStringList>("shape"); // key|label|required|type per field
        QTest::newRow("none") << std::optional<QString>() << QStringList();
        QTest::newRow("blank") << std::optional<QString>(u"  "_qs) << QStringList();
        // The text breaks off in the middle of an object. The parse error has to stay inside the
        // function, since nothing in the test catches it.
        QTest::newRow("not JSON") << std::optional<QString>(u"[{\"key\":"_qs) << QStringList();
        // Valid JSON is not enough: the outermost value must be an array, and a lone object is not
        // taken as a list of one.
        QTest::newRow("an object, not an array")
            << std::optional<QString>(uR"({"key":"apple_id","label":"Apple ID"})"_qs) << QStringList();
        QTest::newRow("missing type is text")
            << std::optional<QString>(uR"([{"key":"apple_id","label":"Apple ID","required":true}])"_qs)
            << QStringList{u"apple_id|Apple ID|true|text"_qs};
        // Only a JSON true makes a field required. The text "true" counts as false, while the
        // other members of the same object are still used.
        QTest::newRow("required as a text is not required")
            << std::optional<QString>(uR"([{"key":"k","label":"l","required":"true","type":"email"}])"_qs)
            << QStringList{u"k|l|false|email"_qs};
        // The number, the text and the null are skipped because they are not objects. In the next
        // element the key 7 becomes the text "7", the null label becomes empty and the numeric
        // type falls back to text. The empty object still yields a field, though its blank key
        // would keep it out when the fields are written again.
        QTest::newRow("other elements skipped, odd members")
            << std::optional<QString>(uR"([1,"x",null,{"key":7,"label":null,"type":3},{}])"_qs)
            << QStringList{u"7||false|text"_qs, u"||false|text"_qs};
    }
    void buyerInfoParsed()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QStringList, shape);
        const SellerBuyerInfoFields fields = parseSellerBuyerInfoFields(stored);
        // Each field is flattened into one line of text, so a failure prints the differing field
        // and not just a mismatch between pointers.
        QStringList actual;
        for (const auto &field : fields) {
            actual.append(field->keyController().text() + u'|' + field->labelController().text() + u'|'
                          + (field->required() ? u"true"_qs : u"false"_qs) + u'|' + field->type());
        }
        QCOMPARE(actual, shape);
    }

    // A stored field without a type comes back as text and goes out again without one, key order kept.
    void buyerInfoRoundTrip()
    {
        // The comparison is on the exact text, so it also holds the writer to compact output and
        // to the member order key, label, required.
        const QString stored = uR"([{"key":"apple_id","label":"Apple ID Email","required":true}])"_qs;
        QCOMPARE(serializeSellerBuyerInfoFields(parseSellerBuyerInfoFields(stored)), std::optional<QString>(stored));
    }

    void shippingConversion_data()
    {
        // Position i in both lists belongs to entry i of sellerProductShippingServiceKeys(), so a
        // change in that order changes the meaning of these rows.
        QTest::addColumn<QList<bool>>("enabled"); // the five services in their order
        // A list of doubles cannot have an empty place, so a negative number marks the fee to
        // leave out. The number itself does not reach the code under test.
        QTest::addColumn<QList<double>>("fees");  // the five fees; a negative value leaves the fee out
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QByteArray>("typeFees");
        // The fees are given although no service is on. The empty result shows that a fee alone
        // does not enable anything.
        QTest::newRow("none on") << QList<bool>{false, false, false, false, false} << QList<double>{100, 60, 60, 60, 60}
                                 << QStringList() << QByteArray("{}");
        // A service that is on without a fee gets a default: 100 for home delivery here, and 60
        // for a store in the next row.
        QTest::newRow("home delivery without a fee")
            << QList<bool>{true, false, false, false, false} << QList<double>{-1, 60, 60, 60, 60}
            << QStringList{u"HOME_DELIVERY"_qs} << QByteArray(R"({"HOME_DELIVERY":100.0})");
        QTest::newRow("a store without a fee")
            << QList<bool>{false, false, true, false, false} << QList<double>{100, 60, -1, 60, 60}
            << QStringList{u"FAMILY_MART"_qs} << QByteArray(R"({"FAMILY_MART":60.0})");
        QTest::newRow("all on with their fees")
            << QList<bool>{true, true, true, true, true} << QList<double>{120, 65, 70, 55, 50}
            << QStringList{u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs, u"HILIFE"_qs, u"OK_MART"_qs}
            << QByteArray(
                   R"({"HOME_DELIVERY":120.0,"SEVEN_ELEVEN":65.0,"FAMILY_MART":70.0,"HILIFE":55.0,"OK_MART":50.0})");
    }
    void shippingConversion()
    {
        QFETCH(QList<bool>, enabled);
        QFETCH(QList<double>, fees);
        QFETCH(QStringList, types);
        QFETCH(QByteArray, typeFees);
        porlu::api::OrderedMap<bool> on;
        porlu::api::OrderedMap<double> feeMap;
        for (int i = 0; i < 5; ++i) {
            const QString key = sellerProductShippingServiceKeys()[i];
            on.insert(key, enabled[i]);
            // The key is left out of the map instead of being stored with a marker value, because
            // it is the missing key that brings in the default fee.
            if (fees[i] >= 0)
                feeMap.insert(key, fees[i]);
        }
        // Platform delivery is not a switch of this table and adds nothing.
        on.insert(u"PLATFORM_DELIVERY"_qs, true);
        // The single home-delivery switch stands for this whole list of carriers, and the caller
        // decides which they are. PLATFORM_DELIVERY is placed among them to show that it stays in
        // the company list and yet receives no fee.
        const QList<OrderShippingCompanyEnum> homeCarriers = {OrderShippingCompanyEnum::BLACK_CAT,
                                                              OrderShippingCompanyEnum::HCT,
                                                              OrderShippingCompanyEnum::KERRY,
                                                              OrderShippingCompanyEnum::SF_EXPRESS,
                                                              OrderShippingCompanyEnum::PLATFORM_DELIVERY,
                                                              OrderShippingCompanyEnum::TAIWAN_HOME_DELIVERY,
                                                              OrderShippingCompanyEnum::HOME_DELIVERY_EXPRESS};
        const SellerProductShippingServices shipping = processSellerProductShippingServices(homeCarriers, on, feeMap);
        // enabled[0] is the home-delivery switch. When it is on, the seven carriers must come
        // first and in the order given, with the stores behind them.
        if (enabled[0]) {
            QCOMPARE(shipping.companies.mid(0, 7), homeCarriers);
            QVERIFY(!shipping.feesByCompany.contains(u"PLATFORM_DELIVERY"_qs));
            QVERIFY(shipping.feesByCompany.contains(u"BLACK_CAT"_qs));
        }
        // Now the way back: up to seven home carriers must fold into one HOME_DELIVERY entry,
        // while the stores keep one entry each. Comparing with the switches that were set proves
        // that the two conversions fit together.
        QStringList actualTypes;
        for (const SellerProductFormParamsServiceType type : porlu::features::seller::convertShippingCompaniesToServiceTypes(shipping.companies))
            actualTypes.append(type.wireText());
        QCOMPARE(actualTypes, types);
        // Starting from an empty object matters for the row with no service on. A default Json
        // value would be null and would not dump as "{}".
        Json actualFees = Json::object();
        for (const auto &[key, fee] : convertShippingFeesToServiceTypeFees(shipping.feesByCompany, shipping.companies))
            actualFees[key.toStdString()] = fee.toJson();
        QCOMPARE(QByteArray::fromStdString(porlu::api::dumpJson(actualFees)), normalisedJson(typeFees));
    }

    void carrierToServiceType_data()
    {
        QTest::addColumn<OrderShippingCompanyEnum>("carrier");
        QTest::addColumn<QString>("type");
        // The rows come from the enum itself, so a carrier added to it later is tested without a
        // change here and is expected to count as home delivery unless it is one of the four
        // stores.
        for (const OrderShippingCompanyEnum carrier : OrderShippingCompanyEnum::values()) {
            const QString wire = carrier.wireText();
            const bool store =
                wire == u"SEVEN_ELEVEN" || wire == u"FAMILY_MART" || wire == u"HILIFE" || wire == u"OK_MART";
            // The wire text serves as the row name. qPrintable points into a temporary, which is
            // fine because newRow copies the name before the statement ends.
            QTest::newRow(qPrintable(wire)) << carrier << (store ? wire : u"HOME_DELIVERY"_qs);
        }
    }
    void carrierToServiceType()
    {
        QFETCH(OrderShippingCompanyEnum, carrier);
        QFETCH(QString, type);
        QCOMPARE(convertCompanyToServiceType(carrier).wireText(), type);
    }

    // The first home-delivery carrier's fee speaks for home delivery; a carrier without a fee adds nothing.
    void feesByFirstCarrier()
    {
        porlu::api::OrderedMap<double> fees;
        // HCT goes in first on purpose, against the order of the carrier list below. If the map's
        // order decided, the answer would be 80.
        fees.insert(u"HCT"_qs, 80.0);
        fees.insert(u"BLACK_CAT"_qs, 90.0);
        // PLATFORM_DELIVERY leads the list but has no fee, so it is passed over. BLACK_CAT is the
        // next carrier with one, and its 90 becomes the fee for home delivery. HCT comes too late
        // to change it.
        const auto converted = convertShippingFeesToServiceTypeFees(fees, {OrderShippingCompanyEnum::PLATFORM_DELIVERY,
                                                                           OrderShippingCompanyEnum::BLACK_CAT,
                                                                           OrderShippingCompanyEnum::HCT});
        QCOMPARE(converted.keys(), QStringList{u"HOME_DELIVERY"_qs});
        QCOMPARE(converted.value(u"HOME_DELIVERY"_qs).toDouble(), 90.0);
    }

    void serviceNamesAndIcons_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::newRow("home") << u"HOME_DELIVERY"_qs << sellerProductFormParamsTexts().shippingHomeDelivery()
                              << u"home"_qs;
        QTest::newRow("7-11") << u"SEVEN_ELEVEN"_qs << sellerProductFormParamsTexts().shippingSevenElevenPickup()
                              << u"storefront"_qs;
        QTest::newRow("family") << u"FAMILY_MART"_qs << sellerProductFormParamsTexts().familyMart() << u"storefront"_qs;
        QTest::newRow("hilife") << u"HILIFE"_qs << sellerProductFormParamsTexts().hilife() << u"storefront"_qs;
        QTest::newRow("ok") << u"OK_MART"_qs << sellerProductFormParamsTexts().okMart() << u"storefront"_qs;
        // A key without a name of its own is shown as it stands, with the general delivery icon.
        // PLATFORM_DELIVERY is treated just like the invented "DRONE" in the next row.
        QTest::newRow("platform") << u"PLATFORM_DELIVERY"_qs << u"PLATFORM_DELIVERY"_qs << u"local_shipping"_qs;
        QTest::newRow("unknown") << u"DRONE"_qs << u"DRONE"_qs << u"local_shipping"_qs;
    }
    void serviceNamesAndIcons()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        QCOMPARE(getShippingServiceName(sellerProductFormParamsTexts(), key), name);
        QCOMPARE(getShippingServiceIcon(key), icon);
        // The expected names come from the same catalogue as the actual ones, so they would agree
        // in any language. This one literal makes sure that the catalogue in use is the English
        // one.
        QVERIFY(sellerProductFormParamsTexts().shippingHomeDelivery() == u"Home delivery");
    }

    void categoryTable()
    {
        // Listed in the order of the ids, which start at 1, so the member for id n stands at index
        // n - 1.
        const QStringList expected = {u"ELECTRONICS"_qs,
                                      u"CLOTHING"_qs,
                                      u"FOOD"_qs,
                                      u"HOME"_qs,
                                      u"BEAUTY"_qs,
                                      u"SPORTS"_qs,
                                      u"BOOKS"_qs,
                                      u"TOYS"_qs,
                                      u"PET_SUPPLIES"_qs,
                                      u"OTHER"_qs,
                                      u"CREATOR_SUBSCRIPTION"_qs};
        // Checks both directions at once: id to member against the list, then the member back to
        // the same id.
        for (int id = 1; id <= 11; ++id) {
            QCOMPARE(categoryEnumFromId(id).wireText(), expected[id - 1]);
            QCOMPARE(categoryIdFromEnum(categoryEnumFromId(id)), id);
        }
        // 0 and 12 lie just outside the table on either side. Both give the first category instead
        // of failing.
        QCOMPARE(categoryEnumFromId(0).wireText(), u"ELECTRONICS"_qs);
        QCOMPARE(categoryEnumFromId(12).wireText(), u"ELECTRONICS"_qs);
        // The enum has members the table does not list, and these map to id 1. Going from member
        // to id and back therefore turns MOBILE into ELECTRONICS, so the ids cannot stand in for
        // the enum.
        QCOMPARE(categoryIdFromEnum(porlu::api::ProductCategoryEnum::MOBILE), 1);
        QCOMPARE(categoryIdFromEnum(porlu::api::ProductCategoryEnum::DIGITAL_SERVICE), 1);
        const auto options = sellerProductFormCategoryOptions(sellerProductFormParamsTexts());
        QCOMPARE(options.size(), 11);
        // Options follow the ids, so index 3 carries id 4, the HOME category. Position 10 is the
        // last of the eleven.
        QCOMPARE(options[3].id, 4);
        QCOMPARE(options[3].name, sellerProductFormParamsTexts().homeAndLiving());
        QCOMPARE(options[10].name, sellerProductFormParamsTexts().creatorSubscriptionCategory());
    }

    void savedDefaults_data()
    {
        QTest::addColumn<StoredTexts>("stored");
        QTest::addColumn<QStringList>("expected");
        // These are the values used when nothing is stored, in the order of the keys checked in
        // the test. Brand has no default and stays empty, and the category is held as the text
        // "1".
        const QStringList builtIn = {u"No default pickup address"_qs,
                                     u"09:00"_qs,
                                     u"18:00"_qs,
                                     u"24"_qs,
                                     u"18:00"_qs,
                                     u"3"_qs,
                                     u"1000"_qs,
                                     u"10"_qs,
                                     u"5"_qs,
                                     u"New,Hot"_qs,
                                     QString(),
                                     u"1"_qs};
        QTest::newRow("empty store") << QHash<QString, QString>() << builtIn;
        // Each stored value differs from the built-in one at its place, so a key that is misspelt
        // in the loader shows up as the default coming through.
        QTest::newRow("every key") << QHash<QString, QString>{{u"seller_default_pickup_address"_qs, u"Dock 4"_qs},
                                                              {u"seller_default_pickup_time_start"_qs, u"08:30"_qs},
                                                              {u"seller_default_pickup_time_end"_qs, u"17:00"_qs},
                                                              {u"seller_default_shipping_prep_hours"_qs, u"12"_qs},
                                                              {u"seller_default_shipping_deadline"_qs, u"16:00"_qs},
                                                              {u"seller_default_delivery_days"_qs, u"2"_qs},
                                                              {u"seller_default_free_shipping_threshold"_qs, u"500"_qs},
                                                              {u"seller_default_stock_alert_threshold"_qs, u"4"_qs},
                                                              {u"seller_default_min_stock"_qs, u"2"_qs},
                                                              {u"seller_default_tags"_qs, u"Sale"_qs},
                                                              {u"seller_default_brand"_qs, u"Mumu"_qs},
                                                              {u"seller_default_category"_qs, u"7"_qs}}
                                   << QStringList{u"Dock 4"_qs, u"08:30"_qs, u"17:00"_qs, u"12"_qs,
                                                  u"16:00"_qs,  u"2"_qs,     u"500"_qs,   u"4"_qs,
                                                  u"2"_qs,      u"Sale"_qs,  u"Mumu"_qs,  u"7"_qs};
        // "HOME" is a category name, not an id. It is replaced by the default "1", and the other
        // eleven entries are not affected.
        QStringList noInteger = builtIn;
        QTest::newRow("a category that is no integer")
            << QHash<QString, QString>{{u"seller_default_category"_qs, u"HOME"_qs}} << noInteger;
    }
    void savedDefaults()
    {
        // The alias is needed here: written out, the comma inside QHash<QString, QString> would
        // split the type into two macro arguments.
        QFETCH(StoredTexts, stored);
        QFETCH(QStringList, expected);
        const porlu::core::MemoryKeyValueStore store(stored);
        const auto defaults = loadSellerProductFormPreferences(store);
        // The extra parentheses keep the commas of the braced list from being read as further
        // arguments of QCOMPARE. The keys are checked in order, which is what lets the values
        // below be compared by position.
        QCOMPARE(defaults.keys(),
                 (QStringList{u"defaultPickupAddress"_qs, u"defaultPickupTimeStart"_qs, u"defaultPickupTimeEnd"_qs,
                              u"defaultShippingPreparationHours"_qs, u"defaultDailyShippingDeadline"_qs,
                              u"defaultEstimatedDeliveryDays"_qs, u"defaultFreeShippingThreshold"_qs,
                              u"defaultStockAlertThreshold"_qs, u"defaultMinStock"_qs, u"defaultTags"_qs,
                              u"defaultBrand"_qs, u"defaultCategory"_qs}));
        QStringList values;
        for (const auto &[key, value] : defaults)
            values.append(value);
        QCOMPARE(values, expected);
    }

    void fieldChecks_data()
    {
        // Names the check to run, so one table can serve seven functions. The platformDelivery
        // column matters for the three pickup checks and is ignored by the others.
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("platformDelivery");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: valid
        const auto &l = sellerProductFormParamsTexts();
        QTest::newRow("title empty") << u"title"_qs << false << QString() << l.pleaseEnterProductNameHint();
        // The title is tested for emptiness without trimming, so two blanks count as a title here.
        QTest::newRow("title of blanks passes") << u"title"_qs << false << u"  "_qs << QString();
        QTest::newRow("description empty")
            << u"description"_qs << false << QString() << l.sellerProductFormDescriptionRequired();
        QTest::newRow("price empty") << u"price"_qs << false << QString() << l.sellerProductFormPriceRequired();
        QTest::newRow("price letters") << u"price"_qs << false << u"ten"_qs << l.sellerProductFormPriceInvalid();
        QTest::newRow("price decimal") << u"price"_qs << false << u"9.99"_qs << QString();
        QTest::newRow("stock empty") << u"stock"_qs << false << QString() << l.sellerProductFormStockRequired();
        QTest::newRow("stock decimal") << u"stock"_qs << false << u"1.5"_qs << l.sellerProductFormStockInvalid();
        QTest::newRow("stock whole") << u"stock"_qs << false << u"12"_qs << QString();
        // The pickup fields are required only while platform delivery is on. The row after this
        // one has the same empty text with the switch off and passes.
        QTest::newRow("address needed") << u"address"_qs << true << QString()
                                        << l.sellerProductFormPickupAddressRequired();
        QTest::newRow("address not needed when off") << u"address"_qs << false << QString() << QString();
        QTest::newRow("start needed") << u"start"_qs << true << QString() << l.sellerProductFormStartTimeRequired();
        QTest::newRow("end needed") << u"end"_qs << true << QString() << l.sellerProductFormEndTimeRequired();
        QTest::newRow("start not needed when off") << u"start"_qs << false << QString() << QString();
        // Hours end at 23, so midnight has to be written as 0:00 or 00:00.
        QTest::newRow("24:00") << u"start"_qs << true << u"24:00"_qs << l.sellerProductFormTimeFormatInvalid();
        // Minutes need two digits, though the hour may have one: "9:5" is refused and "9:05"
        // further down passes.
        QTest::newRow("9:5") << u"end"_qs << true << u"9:5"_qs << l.sellerProductFormTimeFormatInvalid();
        // Times are matched as typed, without trimming, unlike the price, where blanks around the
        // number are accepted.
        QTest::newRow("leading blank") << u"start"_qs << true << u" 09:00"_qs << l.sellerProductFormTimeFormatInvalid();
        // Switching delivery off lifts the need for a time but not the rule for its format. A text
        // that is present is still checked.
        QTest::newRow("bad even when off") << u"end"_qs << false << u"7pm"_qs << l.sellerProductFormTimeFormatInvalid();
        QTest::newRow("9:05") << u"start"_qs << true << u"9:05"_qs << QString();
        QTest::newRow("23:59") << u"end"_qs << true << u"23:59"_qs << QString();
    }
    void fieldChecks()
    {
        QFETCH(QString, field);
        QFETCH(bool, platformDelivery);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const auto &l = sellerProductFormParamsTexts();
        // A check returns no value when the field is fine and the message otherwise.
        std::optional<QString> result;
        if (field == u"title")
            result = validateProductTitle(l, text);
        else if (field == u"description")
            result = validateProductDescription(l, text);
        else if (field == u"price")
            result = validateProductPrice(l, text);
        else if (field == u"stock")
            result = validateProductStock(l, text);
        else if (field == u"address")
            result = validatePickupAddress(l, platformDelivery, text);
        else if (field == u"start")
            result = validatePickupStartTime(l, platformDelivery, text);
        else
            result = validatePickupEndTime(l, platformDelivery, text);
        // Turning an absent message into an empty string lets the table use plain texts, where an
        // empty message column stands for a valid field.
        QCOMPARE(result.value_or(QString()), message);
        // The category is not part of the table. It is checked along with each row because it
        // takes an optional id instead of text: no id is an error, and 3 is accepted.
        QCOMPARE(validateProductCategory(l, std::nullopt),
                 std::optional<QString>(l.sellerProductFormCategoryRequired()));
        QCOMPARE(validateProductCategory(l, 3), std::optional<QString>());
    }

    // The price is an amount of money: digits, one point, at most the currency's decimals, above zero. Text
    // that is no number is named as such, never as a price of 0.
    void priceCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("currency");
        QTest::addColumn<QString>("message"); // empty: valid
        const auto &l = sellerProductFormParamsTexts();
        const std::optional<QString> usdt = u"USDT"_qs;
        const std::optional<QString> yen = u"JPY"_qs;
        // An empty field asks for a price, while the row of two blanks further down is told that
        // its price is invalid. The test for emptiness therefore comes before any trimming.
        QTest::newRow("empty") << QString() << usdt << l.sellerProductFormPriceRequired();
        QTest::newRow("letters") << u"abc"_qs << usdt << l.sellerProductFormPriceInvalid();
        QTest::newRow("12a") << u"12a"_qs << usdt << l.sellerProductFormPriceInvalid();
        QTest::newRow("1.2.3") << u"1.2.3"_qs << usdt << l.sellerProductFormPriceInvalid();
        QTest::newRow("point alone") << u"."_qs << usdt << l.sellerProductFormPriceInvalid();
        QTest::newRow("blanks") << u"  "_qs << usdt << l.sellerProductFormPriceInvalid();
        QTest::newRow("exponent") << u"1e3"_qs << usdt << l.sellerProductFormPriceInvalid();
        QTest::newRow("plus sign") << u"+5"_qs << usdt << l.sellerProductFormPriceInvalid();
        QTest::newRow("comma") << u"12,50"_qs << usdt << l.sellerProductFormPriceInvalid();
        // These two characters are the full-width forms of 1 and 2. Unicode counts them as digits,
        // so a test with QChar::isDigit would let them through; only the ASCII digits are
        // accepted.
        QTest::newRow("full-width digits") << u"\uFF11\uFF12"_qs << usdt << l.sellerProductFormPriceInvalid();
        // A minus sign is still read as part of a number, so the message concerns the amount and
        // not the format.
        QTest::newRow("-5") << u"-5"_qs << usdt << l.productPriceMustBeGreaterThanZero();
        QTest::newRow("0") << u"0"_qs << usdt << l.productPriceMustBeGreaterThanZero();
        QTest::newRow("0.00") << u"0.00"_qs << usdt << l.productPriceMustBeGreaterThanZero();
        // The amount is above zero, so the complaint is about its three decimals and not about its
        // size. That keeps it apart from "0.00", which has an allowed number of decimals but no
        // value.
        QTest::newRow("0.001") << u"0.001"_qs << usdt << l.sellerProductFormDecimalsInvalid(2);
        QTest::newRow("12.345") << u"12.345"_qs << usdt << l.sellerProductFormDecimalsInvalid(2);
        QTest::newRow("12.50") << u"12.50"_qs << usdt << QString();
        // A point with nothing after it is accepted when the currency has decimals, as is one with
        // nothing before it. At least one digit is needed, which is why the point alone fails
        // above.
        QTest::newRow("12.") << u"12."_qs << usdt << QString();
        QTest::newRow(".5") << u".5"_qs << usdt << QString();
        QTest::newRow("blanks around") << u" 12.50 "_qs << usdt << QString();
        // Without a currency the limit is two decimals, the same as for USDT.
        QTest::newRow("no currency: two decimals") << u"9.99"_qs << std::optional<QString>() << QString();
        QTest::newRow("yen 1500") << u"1500"_qs << yen << QString();
        QTest::newRow("yen 12.5") << u"12.5"_qs << yen << l.sellerProductFormDecimalsInvalid(0);
        // The same shape passes for USDT. For a currency without decimals the point itself is
        // already too much, even with no digit behind it.
        QTest::newRow("yen 12.") << u"12."_qs << yen << l.sellerProductFormDecimalsInvalid(0);
    }
    void priceCheck()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, currency);
        QFETCH(QString, message);
        QCOMPARE(validateProductPrice(sellerProductFormParamsTexts(), text, currency).value_or(QString()), message);
    }

    // Each language says what is wrong in its own words.
    void priceMessagesInEveryLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("invalid");
        QTest::addColumn<QString>("twoDecimals");
        QTest::addColumn<QString>("noDecimals");
        // The last two texts come from the same kind of error with different limits: with none
        // allowed, the message asks for a whole amount instead of speaking of 0 decimal places.
        QTest::newRow("en") << u"en"_qs << u"Enter a valid price"_qs << u"Enter at most 2 decimal places"_qs
                            << u"Enter a whole amount, without decimals"_qs;
        QTest::newRow("zh") << u"zh"_qs << u"请输入有效的价格"_qs << u"最多只能输入 2 位小数"_qs
                            << u"请输入整数金额，不要带小数"_qs;
        QTest::newRow("zh_TW") << u"zh_TW"_qs << u"請輸入有效的價格"_qs << u"最多只能輸入 2 位小數"_qs
                               << u"請輸入整數金額，不要帶小數"_qs;
        QTest::newRow("th") << u"th"_qs << u"กรอกราคาที่ถูกต้อง"_qs << u"กรอกทศนิยมได้ไม่เกิน 2 ตำแหน่ง"_qs
                            << u"กรอกจำนวนเงินเต็มจำนวน ไม่มีทศนิยม"_qs;
    }
    void priceMessagesInEveryLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, invalid);
        QFETCH(QString, twoDecimals);
        QFETCH(QString, noDecimals);
        auto &scope = porlu::l10n::LocalizationsScope::instance();
        scope.setLocale(locale);
        // Fetched after setLocale, so that the checks below speak the language of this row.
        const auto &l = porlu::l10n::catalogue();
        const QString letters = validateProductPrice(l, u"12a"_qs, u"USDT"_qs).value_or(QString());
        const QString cents = validateProductPrice(l, u"0.001"_qs, u"USDT"_qs).value_or(QString());
        const QString yen = validateProductPrice(l, u"12.5"_qs, u"JPY"_qs).value_or(QString());
        // The three messages are collected first and the locale is restored before the first
        // comparison. A failing QCOMPARE leaves the function at once, and the tests after it would
        // then run in the wrong language.
        scope.setLocale(u"en"_qs);
        QCOMPARE(letters, invalid);
        QCOMPARE(cents, twoDecimals);
        QCOMPARE(yen, noDecimals);
    }

    void currencyNames_data()
    {
        QTest::addColumn<ProductCreateParamCurrencyEnum>("currency");
        QTest::addColumn<QString>("name");
        // Keyed by wire text. USDT and THB are shown as bare codes, the others as code and name,
        // and the catch-all has a phrase of its own in place of a code.
        const QHash<QString, QString> english = {
            {u"USDT"_qs, u"USDT"_qs},
            {u"USD"_qs, u"USD (US Dollar)"_qs},
            {u"TWD"_qs, u"TWD (New Taiwan Dollar)"_qs},
            {u"THB"_qs, u"THB"_qs},
            {u"CNY"_qs, u"CNY (Chinese Yuan)"_qs},
            {u"JPY"_qs, u"JPY (Japanese Yen)"_qs},
            {u"EUR"_qs, u"EUR (Euro)"_qs},
            {u"GBP"_qs, u"GBP (British Pound)"_qs},
            {u"KRW"_qs, u"KRW (Korean Won)"_qs},
            {u"SGD"_qs, u"SGD (Singapore Dollar)"_qs},
            {u"HKD"_qs, u"HKD (Hong Kong Dollar)"_qs},
            {u"AUD"_qs, u"AUD (Australian Dollar)"_qs},
            {u"unknown_default_open_api"_qs, u"Currency pending confirmation"_qs},
        };
        // Every member of the vocabulary, the catch-all among them.
        QList<ProductCreateParamCurrencyEnum> all = ProductCreateParamCurrencyEnum::values();
        // Whether values() lists the catch-all is left open here. It is added only when absent, so
        // it gets one row and not two with the same name.
        if (!all.contains(ProductCreateParamCurrencyEnum::unknown_default_open_api))
            all.append(ProductCreateParamCurrencyEnum::unknown_default_open_api);
        // A currency missing from the table above gets an empty expected name, since QHash::value
        // returns a default string. The first check in the test turns that into a failure, so a
        // new currency cannot slip by unnoticed.
        for (const ProductCreateParamCurrencyEnum currency : all)
            QTest::newRow(qPrintable(currency.wireText())) << currency << english.value(currency.wireText());
    }
    void currencyNames()
    {
        QFETCH(ProductCreateParamCurrencyEnum, currency);
        QFETCH(QString, name);
        // Catches a currency without an entry in the table before its name is compared with an
        // empty text.
        QVERIFY(!name.isEmpty());
        QCOMPARE(porlu::core::getCurrencyDisplayName(currency, sellerProductFormParamsTexts()), name);
    }

    // In another language the names follow it; USDT and THB stay their codes.
    void currencyNamesFollowTheLanguage()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"zh"_qs);
        // The result is kept as a QString, so it can be examined after the locale has gone back to
        // English.
        const QString yen =
            porlu::core::getCurrencyDisplayName(ProductCreateParamCurrencyEnum::JPY, sellerProductFormParamsTexts());
        const QString usdt =
            porlu::core::getCurrencyDisplayName(ProductCreateParamCurrencyEnum::USDT, sellerProductFormParamsTexts());
        const QString baht =
            porlu::core::getCurrencyDisplayName(ProductCreateParamCurrencyEnum::THB, sellerProductFormParamsTexts());
        // Restored before the checks, because a failing one returns at once and would leave the
        // following tests in Chinese.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // The exact translation is not fixed here. It is enough that the name differs from the
        // English one and still starts with the code.
        QVERIFY(yen != u"JPY (Japanese Yen)");
        QVERIFY(yen.startsWith(u"JPY"));
        QCOMPARE(usdt, u"USDT"_qs);
        QCOMPARE(baht, u"THB"_qs);
    }

    void stringOrNull_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("value");
        QTest::newRow("empty") << QString() << std::optional<QString>();
        // Tabs and line ends count as blanks too, so a text made up of them is absent and not
        // empty.
        QTest::newRow("blanks") << u" \t\n "_qs << std::optional<QString>();
        QTest::newRow("trimmed") << u"  Hario  "_qs << std::optional<QString>(u"Hario"_qs);
        // Trimming works on the ends alone. The two blanks between a and b stay, as they are part
        // of what was typed.
        QTest::newRow("inner blanks kept") << u" a  b "_qs << std::optional<QString>(u"a  b"_qs);
        QTest::newRow("plain") << u"x"_qs << std::optional<QString>(u"x"_qs);
    }
    void stringOrNull()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, value);
        // Comparing optionals tells an absent value from an empty string, a difference that
        // value_or would hide.
        QCOMPARE(porlu::core::parseStringOrNull(text), value);
    }
};

// Starts the tests with a QCoreApplication, which is enough because the helpers need no widgets or
// display. The include after it brings in the generated meta-object code, needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SellerProductFormParamsTest)
#include "tst_seller_product_form_params.moc"
