// The admin product form's rules without a page: validators over their values and boundaries, the initial values,
// the carriers read both ways, the SKU parsing, the status record and the change summary's lines.
#include "admin_test_support.h"
#include "log_capture.h"
#include "wire_fixtures.h"

#include "features/admin/commerce/update_confirmation_dialog.h"
#include "features/admin/commerce/admin_product_form.h"

#include "core/utils/logger_config.h"

#include "porlu/api/json.h"

using namespace porlu;
using namespace porlu::features::admin;

namespace {

// The required members of a product, then the fixture's own; no currency unless the fixture gives one.
api::Product productFrom(const QByteArray &json)
{
    // Starts from a complete product on the wire and lets the fixture's members replace those of
    // the same name. The replacement is whole: a list or an object given by the fixture is not
    // merged with the one it replaces. The currency is taken out first, so a product has one only
    // if its fixture says so. The result is dereferenced unchecked, hence a fixture must parse as
    // a product.
    api::Json merged = porlu::test::ProductWire().json();
    merged.erase("currency");
    const api::Json given = api::parseJson(json);
    for (const auto &[key, value] : given.items())
        merged[key] = value;
    return *api::Product::fromJson(merged);
}

// Leaves out the currency, the carriers and all shipping settings, so it shows what the form fills
// in by itself.
const QByteArray kPlainProduct =
    R"({"id":7,"title":"Desk lamp","description":"A lamp for the desk, warm light","price":12.5,
  "stock":12,"category":"HOME","sellerId":3,"status":"ON_SALE","salesCount":3})";

// The services and the fees disagree on purpose. HOME_DELIVERY is offered but its fee stands under
// BLACK_CAT, and PLATFORM_DELIVERY is a service the form has no box for. Both have to survive
// being read into the form and written back.
const QByteArray kCarrierProduct = R"({"id":8,"title":"Kettle","description":"Boils water in a minute","price":30,
  "currency":"TWD","stock":5,"category":"HOME","sellerId":3,"status":"OFF_SALE","skus":["k-1","k-2"],
  "imageUrls":["/images/kettle.png"],"pickupServiceTypes":["HOME_DELIVERY","SEVEN_ELEVEN","PLATFORM_DELIVERY"],
  "pickupServiceTypeFees":{"BLACK_CAT":80,"SEVEN_ELEVEN":65,"PLATFORM_DELIVERY":40}})";

// Does the part of the widgets: a text field becomes a controller holding its initial text, empty
// if there is none, and a dropdown an entry among the other values. Fields of other types are
// passed over, which is why the two shipping maps are copied separately below.
FormStateData formOf(const FormConfig &config)
{
    FormStateData data;
    for (const FormFieldConfig &field : config.fields) {
        if (field.type == FieldType::text)
            data.controllers.insert(
                field.key, std::make_shared<FormTextController>(config.initialValues.value(field.key).toString()));
        else if (field.type == FieldType::dropdown)
            data.otherValues.insert(field.key, config.initialValues.value(field.key));
    }
    data.otherValues.insert(u"shippingCompanies_checkboxes"_qs,
                            config.initialValues.value(u"shippingCompanies_checkboxes"_qs));
    data.otherValues.insert(u"shippingCompanies_controllers"_qs,
                            config.initialValues.value(u"shippingCompanies_controllers"_qs));
    return data;
}

// The fee controllers are shared pointers, the same ones in fees and in data, so setting a text
// through fees is seen by the next build(). The ticks are copied as values; changing flags later
// has no effect on data, and a test that alters ticks must put a new map into data.
struct FormFixture {
    FormCheckboxMap flags;
    FormControllerMap fees;
    FormConfig config;
    FormStateData data;

    explicit FormFixture(const api::Product &product)
    {
        // The order matters: the flags and fees are filled from the product, the configuration
        // takes them in as initial values, and the form's data is read out of the configuration.
        applyProductShippingInitialData(flags, fees, product);
        config = buildAdminProductFormConfig(l10n::catalogue(), product, flags, fees);
        data = formOf(config);
    }
    // An unknown key stops the whole program through qFatal, so a misspelt name cannot pass for a
    // field without a validator. The reference points into config and lives as long as the fixture
    // does.
    const FormFieldConfig &field(const QString &key) const
    {
        for (const FormFieldConfig &candidate : config.fields) {
            if (candidate.key == key)
                return candidate;
        }
        qFatal("no field");
    }
    // Needs a product for which the record can be built, since the result is dereferenced
    // unchecked. A product without a currency yields an error instead of a record, so the test for
    // that case calls the builder directly.
    api::ProductUpdateParam build(const api::Product &product) const
    {
        const ProductUpdateBuildResult built =
            buildAdminProductUpdateParam([](const QString &failure) { return failure; }, data, product, u"missing"_qs);
        return *built.param;
    }
};

QString statusTextOf(std::optional<api::ProductStatusEnum> status)
{
    return ProductStatusConfig::getStatusText(status);
}

} // namespace

class AdminProductFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts are the English ones. They are read from the catalogue while the rows are
    // being set up, which happens after this, so the locale is already in place.
    void initTestCase()
    {
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        core::LoggerConfig::configure();
    }

    // Most limits are tried from both sides: a title of 1 character is too short and one of 2
    // passes, a description fails at 9 and passes at 10, a price of 1000000 is too high and 999999
    // is taken.
    void validatorsTakeAndRefuse_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error"); // empty: accepted
        const auto &l = l10n::catalogue();
        QTest::newRow("title one character") << "title"
                                             << "A" << l.adminProductFormNameMinLength();
        QTest::newRow("title two characters") << "title"
                                              << "Ab" << QString();
        QTest::newRow("title 101") << "title" << QString(101, u'x') << l.adminProductFormNameMaxLength();
        QTest::newRow("description 9") << "description"
                                       << "123456789" << l.adminProductFormDescriptionMinLength();
        QTest::newRow("description 10") << "description"
                                        << "1234567890" << QString();
        QTest::newRow("price -1") << "price"
                                  << "-1" << l.adminProductFormPriceNegative();
        QTest::newRow("price 1000000") << "price"
                                       << "1000000" << l.adminProductFormPriceMax();
        QTest::newRow("price 999999") << "price"
                                      << "999999" << QString();
        // NaN is neither below zero nor above the maximum in any comparison, so range checks alone
        // would let it through. Both it and Infinity must be refused as no number, ahead of the
        // range messages.
        QTest::newRow("price NaN") << "price"
                                   << "NaN" << l.adminProductFormPriceInvalid();
        QTest::newRow("price Infinity") << "price"
                                        << "Infinity" << l.adminProductFormPriceInvalid();
        QTest::newRow("price empty") << "price"
                                     << "" << l.adminProductFormPriceRequired();
        QTest::newRow("stock 1.5") << "stock"
                                   << "1.5" << l.adminProductFormStockInvalid();
        QTest::newRow("stock 1000000") << "stock"
                                       << "1000000" << l.adminProductFormStockMax();
        QTest::newRow("stock 999999") << "stock"
                                      << "999999" << QString();
        QTest::newRow("brand 51") << "brand" << QString(51, u'b') << l.adminProductFormBrandMax();
        QTest::newRow("url ftp") << "purchaseUrl"
                                 << "ftp://shop.example/x" << l.adminProductFormPurchaseUrlInvalid();
        QTest::newRow("url https") << "purchaseUrl"
                                   << "https://shop.example/x" << QString();
        QTest::newRow("hours 169") << "shippingPreparationHours"
                                   << "169" << l.adminProductFormPreparationHoursMax();
        QTest::newRow("hours 0") << "shippingPreparationHours"
                                 << "0" << QString();
        // The hour ends at 23 and the minute at 59, so each of these two is one step too far. An
        // hour of a single digit is accepted, as the third row shows.
        QTest::newRow("cutoff 24:00") << "dailyShippingDeadline"
                                      << "24:00" << l.adminProductFormTimeFormatInvalid();
        QTest::newRow("cutoff 9:60") << "dailyShippingDeadline"
                                     << "9:60" << l.adminProductFormTimeFormatInvalid();
        QTest::newRow("cutoff 9:05") << "dailyShippingDeadline"
                                     << "9:05" << QString();
        QTest::newRow("latitude 91") << "latitude"
                                     << "91" << l.adminProductFormLatitudeRange();
        QTest::newRow("longitude abc") << "longitude"
                                       << "abc" << l.adminProductFormLongitudeInvalid();
        QTest::newRow("longitude Infinity") << "longitude"
                                            << "Infinity" << l.adminProductFormLongitudeInvalid();
        // The 21 entries run from s0 to s20 and are all different, so dropping duplicates could
        // not bring the number down. The row after it has one entry that is too long, which keeps
        // the two limits apart.
        QStringList many;
        for (int at = 0; at < 21; ++at)
            many.append(u"s%1"_qs.arg(at));
        QTest::newRow("21 skus") << "skus" << many.join(u',') << l.adminProductFormSkuCountMax();
        QTest::newRow("sku 51") << "skus" << QString(51, u's') << l.adminProductFormSkuItemMax();
        QTest::newRow("threshold -1") << "freeShippingThreshold"
                                      << "-1" << l.adminProductFormFreeShippingThresholdNegative();
    }
    void validatorsTakeAndRefuse()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, error);
        const FormFixture form(productFrom(kPlainProduct));
        // A validator answers with nothing when it accepts. That is turned into an empty text here
        // so that it can be compared with the row's empty error.
        const std::optional<QString> found = form.field(key).validator(value);
        QCOMPARE(found.value_or(QString()), error);
    }

    void aProductWithoutOptionalFieldsOpensWithDefaultsAndSendsThem()
    {
        const api::Product product = productFrom(kPlainProduct);
        const FormFixture form(product);
        const QVariantMap &initial = form.config.initialValues;
        QCOMPARE(initial.value(u"longitude"_qs).toString(), QString());
        QCOMPARE(initial.value(u"shippingFee"_qs).toString(), QString());
        QCOMPARE(initial.value(u"shippingPreparationHours"_qs).toString(), u"24"_qs);
        QCOMPARE(initial.value(u"dailyShippingDeadline"_qs).toString(), u"18:00"_qs);
        QCOMPARE(initial.value(u"freeShippingThreshold"_qs).toString(), u"2000"_qs);
        // Invalid means that the value is absent and not merely blank: the form does not suggest a
        // currency of its own, even though the price text for the same product falls back to one.
        QVERIFY(!initial.value(u"currency"_qs).isValid());
        QVERIFY(form.field(u"shippingFee"_qs).readOnly);
        // No currency: the record cannot be built until one is chosen.
        const ProductUpdateBuildResult missing = buildAdminProductUpdateParam(
            [](const QString &failure) { return failure; }, form.data, product, u"missing"_qs);
        QCOMPARE(missing.error.value_or(QString()), u"missing"_qs);
        // Works on a copy, so the fixture's data stays without a currency. The text controllers
        // are shared between the two, which does no harm as their texts are not changed.
        FormStateData chosen = form.data;
        chosen.otherValues.insert(u"currency"_qs, u"USDT"_qs);
        const ProductUpdateBuildResult built = buildAdminProductUpdateParam(
            [](const QString &failure) { return failure; }, chosen, product, u"missing"_qs);
        QVERIFY(built.param);
        const api::Json body = built.param->toJson();
        QCOMPARE(body.value("shippingPreparationHours", 0), 24);
        QCOMPARE(QString::fromStdString(body.value("dailyShippingDeadline", std::string())), u"18:00"_qs);
        QCOMPARE(body.value("freeShippingThreshold", 0.0), 2000.0);
        // An optional left empty may be missing from the body or be null. The read-only shipping
        // fee is held to more: its key must not be there at all. The id goes out as text although
        // the product has it as a number.
        QVERIFY(!body.contains("shippingDescription") || body["shippingDescription"].is_null());
        QVERIFY(!body.contains("pickupLongitude") || body["pickupLongitude"].is_null());
        QVERIFY(!body.contains("shippingFee"));
        QCOMPARE(QString::fromStdString(body.value("id", std::string())), u"7"_qs);
    }

    void carriersReadBothWaysKeepingWhatTheFormCannotShow()
    {
        const api::Product product = productFrom(kCarrierProduct);
        const FormFixture form(product);
        QVERIFY(form.flags.value(u"HOME_DELIVERY"_qs));
        // The 80 comes from the BLACK_CAT fee, which the form shows under HOME_DELIVERY, here with
        // a decimal. The other carrier's 65 is written without one, so the expected texts differ
        // in form as well as in value.
        QCOMPARE(form.fees.value(u"HOME_DELIVERY"_qs)->text(), u"80.0"_qs);
        QVERIFY(form.flags.value(u"SEVEN_ELEVEN"_qs));
        QCOMPARE(form.fees.value(u"SEVEN_ELEVEN"_qs)->text(), u"65"_qs);
        QVERIFY(!form.flags.value(u"FAMILY_MART"_qs));
        const api::ProductUpdateParam param = form.build(product);
        QStringList types;
        for (const auto type : param.pickupServiceTypes)
            types.append(type.wireText());
        QCOMPARE(types, (QStringList{u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs, u"PLATFORM_DELIVERY"_qs}));
        // The fees go out under the names of the services, so BLACK_CAT is gone and its 80 stands
        // under HOME_DELIVERY. PLATFORM_DELIVERY has no field in the form; its 40 can only come
        // from the product that is passed to the builder.
        QCOMPARE(param.pickupServiceTypeFees.keys(),
                 (QStringList{u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs, u"PLATFORM_DELIVERY"_qs}));
        QCOMPARE(param.pickupServiceTypeFees.value(u"HOME_DELIVERY"_qs).toDouble(), 80.0);
        QCOMPARE(param.pickupServiceTypeFees.value(u"PLATFORM_DELIVERY"_qs).toDouble(), 40.0);
        // The fee keys changed (BLACK_CAT became HOME_DELIVERY), the services did not.
        const QStringList lines = buildChangeSummaryLines(param, &statusTextOf, product);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(l10n::catalogue().adminProductChangeLogisticsFees()));
    }

    void servicesWithoutFeesStayTickedAtTheUsualFees()
    {
        const api::Product product = productFrom(R"({"id":9,"title":"Bags","description":"Large trash bags, fifty",
          "price":10,"currency":"TWD","stock":2,"pickupServiceTypes":["HILIFE","HOME_DELIVERY"]})");
        const FormFixture form(product);
        QVERIFY(form.flags.value(u"HILIFE"_qs));
        // The product has no fees, so the form offers its usual ones, 60 and 100.0, and both
        // services stay ticked.
        QCOMPARE(form.fees.value(u"HILIFE"_qs)->text(), u"60"_qs);
        QCOMPARE(form.fees.value(u"HOME_DELIVERY"_qs)->text(), u"100.0"_qs);
        const api::ProductUpdateParam param = form.build(product);
        QStringList types;
        for (const auto type : param.pickupServiceTypes)
            types.append(type.wireText());
        // The services come out in another order than the product lists them. The summary further
        // down is still empty, so a different order alone must not count as a change.
        QCOMPARE(types, (QStringList{u"HOME_DELIVERY"_qs, u"HILIFE"_qs}));
        // The services stand; the usual fees the form shows are no change of the admin's: none goes out, none is
        // listed.
        QVERIFY(param.pickupServiceTypeFees.isEmpty());
        QVERIFY(buildChangeSummaryLines(param, &statusTextOf, product).isEmpty());
        // A fee the admin types over the usual one is a change, listed and sent.
        form.fees.value(u"HILIFE"_qs)->setText(u"65"_qs);
        const api::ProductUpdateParam changed = form.build(product);
        // Just the fee that was typed is sent. HOME_DELIVERY still shows its usual 100.0, which
        // was nobody's input, and stays out.
        QCOMPARE(changed.pickupServiceTypeFees.size(), 1);
        QCOMPARE(changed.pickupServiceTypeFees.value(u"HILIFE"_qs).toDouble(), 65.0);
        const QStringList lines = buildChangeSummaryLines(changed, &statusTextOf, product);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(l10n::catalogue().adminProductChangeLogisticsFees()));
        QVERIFY2(lines.first().endsWith(u"Hi-Life:65"_qs), qPrintable(lines.first()));
    }

    void aTickedCarrierWithoutFeeIsLeftOutAndLogged()
    {
        const api::Product product = productFrom(kCarrierProduct);
        FormFixture form(product);
        // One box is ticked whose fee text is empty, and one is unticked whose text still says 65.
        // Neither may appear among the fees: the first has nothing to send, the second is no
        // longer offered, whatever its field holds.
        FormCheckboxMap ticks = form.flags;
        ticks.insert(u"FAMILY_MART"_qs, true);
        ticks.insert(u"SEVEN_ELEVEN"_qs, false);
        form.data.otherValues.insert(u"shippingCompanies_checkboxes"_qs, QVariant::fromValue(ticks));
        // Has to exist before the record is built, since the message is written during the build.
        porlu::test::LogCapture log;
        const api::ProductUpdateParam param = form.build(product);
        QVERIFY(log.contains(u"Empty shipping fee for FAMILY_MART"_qs));
        QVERIFY(!param.pickupServiceTypeFees.contains(u"FAMILY_MART"_qs));
        QVERIFY(!param.pickupServiceTypeFees.contains(u"SEVEN_ELEVEN"_qs));
        const QStringList lines = buildChangeSummaryLines(param, &statusTextOf, product);
        // Looks through all lines, as the change in fees may put a line of its own beside the one
        // for the services.
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
            return line.startsWith(l10n::catalogue().adminProductChangePickupDeliveryServices());
        }));
    }

    void skuTextsParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("skus");
        // Split at the commas this gives a, b, an empty piece and a again. The blanks around each
        // are trimmed, the empty piece is dropped and the second a is left out, so a and b remain
        // in the order they first came.
        QTest::newRow("blanks and doubles") << " a, b,,a " << QStringList{u"a"_qs, u"b"_qs};
        QTest::newRow("blank") << "   " << QStringList();
        QTest::newRow("one") << "x-1" << QStringList{u"x-1"_qs};
    }
    void skuTextsParse()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, skus);
        QCOMPARE(parseSkus(text).items(), skus);
    }

    void numbersParseOrRefuse()
    {
        // The second argument is used for a blank text and for nothing else: "NaN" with the same
        // 4.5 at hand gives no value, so a mistyped number is not quietly replaced.
        QCOMPARE(parseDoubleOrNull(u" "_qs, 4.5), std::optional<double>(4.5));
        QCOMPARE(parseDoubleOrNull(u"NaN"_qs, 4.5), std::optional<double>());
        QCOMPARE(parseDoubleOrNull(u"Infinity"_qs), std::optional<double>());
        QCOMPARE(parseDoubleOrNull(u"-12.25"_qs), std::optional<double>(-12.25));
        QCOMPARE(parseIntOrNull(u"1.5"_qs), std::optional<qint64>());
        QCOMPARE(parseIntOrNull(u" 42 "_qs), std::optional<qint64>(42));
        QCOMPARE(getCurrencyDisplayName(api::ProductUpdateParamCurrencyEnum::unknown_default_open_api), u"Unknown"_qs);
        // Without a currency the price is shown in USDT, and with two decimals, so 12.5 reads
        // 12.50.
        QCOMPARE(formatAdminProductPrice(productFrom(kPlainProduct)), u"12.50 USDT"_qs);
    }

    void theStatusRecordKeepsSkusServicesAndFees()
    {
        const api::Product product = productFrom(kCarrierProduct);
        const api::Json body = buildAdminProductStatusUpdateParam(api::ProductStatusEnum::ON_SALE, product).toJson();
        QCOMPARE(QString::fromStdString(body["status"].get<std::string>()), u"ON_SALE"_qs);
        QVERIFY(body["skus"] == api::parseJson(QByteArray(R"(["k-1","k-2"])")));
        QVERIFY(body["pickupServiceTypes"]
                == api::parseJson(QByteArray(R"(["HOME_DELIVERY","SEVEN_ELEVEN","PLATFORM_DELIVERY"])")));
        // This record is made from the product without passing through the form, so the fees keep
        // the keys they came with. BLACK_CAT is still there, where the form's own build would have
        // moved it to HOME_DELIVERY.
        QVERIFY(body["pickupServiceTypeFees"]
                == api::parseJson(QByteArray(R"({"BLACK_CAT":80,"SEVEN_ELEVEN":65,"PLATFORM_DELIVERY":40})")));
        QCOMPARE(QString::fromStdString(body["currency"].get<std::string>()), u"TWD"_qs);
        const api::Json plain =
            buildAdminProductStatusUpdateParam(api::ProductStatusEnum::DELETED, productFrom(kPlainProduct)).toJson();
        // A status change goes through without a currency and falls back to USDT, whereas the
        // form's build reports an error for the same product.
        QCOMPARE(QString::fromStdString(plain["currency"].get<std::string>()), u"USDT"_qs);
        QVERIFY(plain["skus"].empty());
        QVERIFY(plain["pickupServiceTypes"].empty());
    }

    void theSummaryListsWhatChanged_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("lines");
        QTest::newRow("none") << QStringList() << 0;
        QTest::newRow("name") << QStringList{u"name"_qs} << 1;
        QTest::newRow("price") << QStringList{u"price"_qs} << 1;
        QTest::newRow("stock") << QStringList{u"stock"_qs} << 1;
        QTest::newRow("status") << QStringList{u"status"_qs} << 1;
        QTest::newRow("services") << QStringList{u"services"_qs} << 1;
        QTest::newRow("fees") << QStringList{u"fees"_qs} << 1;
        // A new description is a real change to the record but has no line in the summary.
        QTest::newRow("description only") << QStringList{u"description"_qs} << 0;
        QTest::newRow("all six") << QStringList{u"name"_qs,   u"price"_qs,    u"stock"_qs,
                                                u"status"_qs, u"services"_qs, u"fees"_qs}
                                 << 6;
    }
    void theSummaryListsWhatChanged()
    {
        QFETCH(QStringList, changes);
        QFETCH(int, lines);
        const api::Product product = productFrom(kCarrierProduct);
        // Starts from a record that repeats the product, its own status included, so a row differs
        // from it in just the members it names. The product is off sale, costs 30 and has a stock
        // of 5, hence each value set below is a different one.
        api::ProductUpdateParam param = buildAdminProductStatusUpdateParam(product.status, product);
        if (changes.contains(u"name"_qs))
            param.name = u"Kettle two"_qs;
        if (changes.contains(u"price"_qs))
            param.price = api::Number(31.5);
        if (changes.contains(u"stock"_qs))
            param.stock = 6;
        if (changes.contains(u"status"_qs))
            param.status = api::ProductUpdateParamStatusEnum::ON_SALE;
        if (changes.contains(u"services"_qs))
            param.pickupServiceTypes = {api::ProductUpdateParamPickupServiceTypesEnum::OK_MART};
        if (changes.contains(u"fees"_qs))
            param.pickupServiceTypeFees = api::OrderedMap<api::Number>{{u"OK_MART"_qs, api::Number(50)}};
        if (changes.contains(u"description"_qs))
            param.description = u"Another description of it"_qs;
        const QStringList found = buildChangeSummaryLines(param, &statusTextOf, product);
        QCOMPARE(found.size(), lines);
        QWidget parent;
        QWidget *view = buildChangeSummary(&parent, param, &statusTextOf, product);
        const int shownLines = view->findChildren<QLabel *>(QRegularExpression(u"^productChangeLine_"_qs)).size();
        // The builder of the lines returns all of them, while the view stops at five: for the row
        // with all six changes it is 6 against 5. The note that nothing changed appears when there
        // are no lines, and not otherwise.
        QCOMPARE(shownLines, std::min(lines, 5));
        QCOMPARE(view->findChild<QLabel *>(u"productChangeSummaryNone"_qs) != nullptr, lines == 0);
        // Restricted to the row where the price is the sole change, because in the row with all
        // six the first line need not be the price.
        if (changes.contains(u"price"_qs) && lines == 1)
            // The TWD product's prices in TWD, with its decimals, never as dollars.
            QCOMPARE(found.first(), l10n::catalogue().price() + u": 30.00 TWD → 31.50 TWD"_qs);
    }
};

QTEST_MAIN(AdminProductFormTest)
#include "tst_admin_product_form.moc"
