// The seller's product form driven with QTest offscreen: the first fill of a new form over the saved defaults,
// the fill from an existing product and its one report after the first turn, fee edits, the coupling of
// category and product type both ways, platform delivery switched off, the image count and its limit, removal
// and Restore as the host sees them, the digital-service texts across a type round trip, one report per
// category choice, the host's own values, and the field checks the host can run.
#include "product_form_test_support.h"

#include "features/product_import/presentation/product_edit_dialog.h"
#include "features/seller/domain/seller_product_field_checks.h"
#include "features/seller/presentation/product_form/basic_info_section.h"
#include "features/seller/presentation/product_form/image_section.h"
#include "features/seller/presentation/product_form/inventory_section.h"
#include "features/seller/presentation/product_form/platform_delivery_section.h"
#include "features/seller/presentation/product_form/product_form_parts.h"
#include "features/seller/presentation/product_form/product_type_section.h"
#include "features/seller/presentation/product_form/shipping_section.h"
#include "features/store/presentation/store_settings/store_edit_dialogs.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/widgets/simple_map_address_picker.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>

using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::core::AppTextField;
using porlu::core::AppToast;
using porlu::core::AppToastWidget;
using porlu::test::ProductFormRig;
using porlu::test::sellerProduct;

#include "test_metatypes.h"

namespace {

// JSON as the wire carries it, for comparisons that print what differs.
QString wireText(const Json &value)
{
    // Both sides of a comparison go through the same dump. The expected side is built with the
    // type the record uses: amounts as doubles such as 100.0, counts of days as integers such as
    // 30.
    return QString::fromStdString(porlu::api::dumpJson(value));
}

using ProductType = porlu::api::ProductCreateParamProductTypeEnum;
using Currency = porlu::api::ProductCreateParamCurrencyEnum;
using TextsByName = QMap<QString, QString>;

// Reads the catalogue of the current locale at each call. Checks made through it follow a change
// of wording, while the literals in this file hold for English, which initTestCase() sets.
const porlu::l10n::AppLocalizations &sellerProductFormTexts()
{
    return porlu::l10n::catalogue();
}

// The 27 texts of the form by their controllers' names.
QMap<QString, QString> formTexts(ProductFormControllers &c)
{
    // The keys are the same names that the data rows use in their "field" and "shownTexts"
    // columns. The map is a copy taken at the time of the call, so a later edit needs a new call.
    return {
        {u"title"_qs, c.titleController().text()},
        {u"description"_qs, c.descriptionController().text()},
        {u"price"_qs, c.priceController().text()},
        {u"stock"_qs, c.stockController().text()},
        {u"pickupAddress"_qs, c.pickupAddressController().text()},
        {u"pickupTimeStart"_qs, c.pickupTimeStartController().text()},
        {u"pickupTimeEnd"_qs, c.pickupTimeEndController().text()},
        {u"pickupLongitude"_qs, c.pickupLongitudeController().text()},
        {u"pickupLatitude"_qs, c.pickupLatitudeController().text()},
        {u"brand"_qs, c.brandController().text()},
        {u"minStock"_qs, c.minStockController().text()},
        {u"tags"_qs, c.tagsController().text()},
        {u"purchaseUrl"_qs, c.purchaseUrlController().text()},
        {u"shippingPreparationHours"_qs, c.shippingPreparationHoursController().text()},
        {u"dailyShippingDeadline"_qs, c.dailyShippingDeadlineController().text()},
        {u"shippingDescription"_qs, c.shippingDescriptionController().text()},
        {u"estimatedDeliveryDays"_qs, c.estimatedDeliveryDaysController().text()},
        {u"freeShippingThreshold"_qs, c.freeShippingThresholdController().text()},
        {u"stockAlertThreshold"_qs, c.stockAlertThresholdController().text()},
        {u"skus"_qs, c.skusController().text()},
        {u"sourceRegion"_qs, c.sourceRegionController().text()},
        {u"sourcePlatform"_qs, c.sourcePlatformController().text()},
        {u"serviceLeadTimeHours"_qs, c.serviceLeadTimeHoursController().text()},
        {u"maxConcurrentOrders"_qs, c.maxConcurrentOrdersController().text()},
        {u"dataResidencyNotice"_qs, c.dataResidencyNoticeController().text()},
        {u"subscriptionDurationDays"_qs, c.subscriptionDurationDaysController().text()},
        {u"subscriptionAccessNote"_qs, c.subscriptionAccessNoteController().text()},
    };
}

// What a new form shows when nothing is saved.
QMap<QString, QString> builtInTexts()
{
    // QMap compares keys as well as values, so this map needs the same keys as formTexts(), with
    // the empty texts written out. Comparing the whole map also shows a default that landed in the
    // wrong field. The pickup address is a real text of the form, not a placeholder.
    return {
        {u"title"_qs, QString()},
        {u"description"_qs, QString()},
        {u"price"_qs, u"100"_qs},
        {u"stock"_qs, u"100"_qs},
        {u"pickupAddress"_qs, u"No default pickup address"_qs},
        {u"pickupTimeStart"_qs, u"09:00"_qs},
        {u"pickupTimeEnd"_qs, u"18:00"_qs},
        {u"pickupLongitude"_qs, QString()},
        {u"pickupLatitude"_qs, QString()},
        {u"brand"_qs, QString()},
        {u"minStock"_qs, u"5"_qs},
        {u"tags"_qs, u"New,Hot"_qs},
        {u"purchaseUrl"_qs, QString()},
        {u"shippingPreparationHours"_qs, u"24"_qs},
        {u"dailyShippingDeadline"_qs, u"18:00"_qs},
        {u"shippingDescription"_qs, QString()},
        {u"estimatedDeliveryDays"_qs, u"3"_qs},
        {u"freeShippingThreshold"_qs, u"1000"_qs},
        {u"stockAlertThreshold"_qs, u"10"_qs},
        {u"skus"_qs, QString()},
        {u"sourceRegion"_qs, QString()},
        {u"sourcePlatform"_qs, QString()},
        {u"serviceLeadTimeHours"_qs, QString()},
        {u"maxConcurrentOrders"_qs, QString()},
        {u"dataResidencyNotice"_qs, QString()},
        {u"subscriptionDurationDays"_qs, u"30"_qs},
        {u"subscriptionAccessNote"_qs, QString()},
    };
}

// Writes the services in the order the form holds them, so a changed order fails the comparison as
// well. QString::number() drops needless decimals: a fee of 100.0 reads "100" and 52.5 stays
// "52.5", as in "SEVEN_ELEVEN on 45".
QString serviceSummary(const ProductForm &form)
{
    QStringList out;
    for (const auto &[key, on] : form.shippingServiceEnabled())
        out.append(key + (on ? u" on "_qs : u" off "_qs) + QString::number(form.shippingServiceFees().value(key)));
    return out.join(u", "_qs);
}

// No toast gives an empty text, so the helper can be polled with QTRY_COMPARE while the message is
// still on its way.
QString sellerProductFormToastText(QWidget *context)
{
    AppToastWidget *toast = AppToast::current(context);
    return toast ? toast->message() : QString();
}

// Keeps the order of the list, which matters for image addresses and service keys. Each item must
// be a JSON string, as get<std::string>() reads no other kind.
QStringList sellerProductFormTextsOf(const Json &list)
{
    QStringList out;
    for (const Json &item : list)
        out.append(QString::fromStdString(item.get<std::string>()));
    return out;
}

} // namespace

// Each test function, and each data row, builds its own ProductFormRig, so saved defaults, the
// fake picker's answer and the recorded calls start fresh. Within one test the lists reports,
// chosenCategories and imageChanges keep growing until the test clears them, so a count includes
// what the setup caused.
class SellerProductFormTest : public QObject
{
    Q_OBJECT

    // Lets the queued work of the event loop run (the zero-timer of an existing product's first report).
    static void settle()
    {
        // Several turns are made because work done in one turn can queue more for the next. The
        // tests call it before asserting that no further report came, since a late one would
        // otherwise go unseen.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode moves the standard writable locations away from the user's own, so a run
        // neither reads nor changes real settings.
        QStandardPaths::setTestModeEnabled(true);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // A new form over an empty store, and with each saved default: the key replaces its built-in value and
    // every other field keeps its own. Nothing reaches the host before the first change.
    void newFormInitialValues_data()
    {
        // An empty key leaves the store empty; that row checks the built-in values alone.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("field"); // the text it fills, or "category"
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty store") << QString() << QString() << QString() << QString();
        QTest::newRow("pickup address") << u"seller_default_pickup_address"_qs << u"Dock 4, Keelung"_qs
                                        << u"pickupAddress"_qs << u"Dock 4, Keelung"_qs;
        QTest::newRow("pickup start") << u"seller_default_pickup_time_start"_qs << u"08:30"_qs << u"pickupTimeStart"_qs
                                      << u"08:30"_qs;
        QTest::newRow("pickup end") << u"seller_default_pickup_time_end"_qs << u"17:00"_qs << u"pickupTimeEnd"_qs
                                    << u"17:00"_qs;
        QTest::newRow("preparation") << u"seller_default_shipping_prep_hours"_qs << u"12"_qs
                                     << u"shippingPreparationHours"_qs << u"12"_qs;
        QTest::newRow("deadline") << u"seller_default_shipping_deadline"_qs << u"16:00"_qs
                                  << u"dailyShippingDeadline"_qs << u"16:00"_qs;
        QTest::newRow("delivery days") << u"seller_default_delivery_days"_qs << u"2"_qs << u"estimatedDeliveryDays"_qs
                                       << u"2"_qs;
        QTest::newRow("free shipping") << u"seller_default_free_shipping_threshold"_qs << u"500"_qs
                                       << u"freeShippingThreshold"_qs << u"500"_qs;
        QTest::newRow("stock alert") << u"seller_default_stock_alert_threshold"_qs << u"4"_qs
                                     << u"stockAlertThreshold"_qs << u"4"_qs;
        QTest::newRow("min stock") << u"seller_default_min_stock"_qs << u"2"_qs << u"minStock"_qs << u"2"_qs;
        QTest::newRow("tags") << u"seller_default_tags"_qs << u"Sale,Local"_qs << u"tags"_qs << u"Sale,Local"_qs;
        QTest::newRow("brand") << u"seller_default_brand"_qs << u"Mumu"_qs << u"brand"_qs << u"Mumu"_qs;
        // The category is no text of the form, so its row takes a path of its own in the test: the
        // stored "7" must become the selected id 7.
        QTest::newRow("category") << u"seller_default_category"_qs << u"7"_qs << u"category"_qs << u"7"_qs;
        // A wire name is not an id. Text that cannot be read as an integer leaves the form at its
        // built-in category 1.
        QTest::newRow("category no integer")
            << u"seller_default_category"_qs << u"BOOKS"_qs << u"category"_qs << u"1"_qs;
    }
    void newFormInitialValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QHash<QString, QString> saved;
        if (!key.isEmpty())
            saved.insert(key, stored);
        // The saved values have to be in place before the form is opened, because the first fill
        // reads them.
        ProductFormRig rig(saved);
        ProductForm *form = rig.open();
        QVERIFY(form);
        QMap<QString, QString> expected = builtInTexts();
        // Just the one text named by the row is replaced in the expected map; the other 26 must
        // keep their built-in values.
        if (!field.isEmpty() && field != u"category")
            expected.insert(field, shown);
        QCOMPARE(formTexts(form->controllers()), expected);
        // For a category row the shown text is the id, so "7" gives 7. In the remaining rows the
        // first category, 1, is expected.
        QCOMPARE(form->selectedCategoryId(), field == u"category" ? shown.toInt() : 1);
        QCOMPARE(form->selectedCurrency(), Currency(Currency::USDT));
        QCOMPARE(form->productType(), ProductType(ProductType::PHYSICAL));
        QVERIFY(!form->isPlatformShipping());
        QVERIFY(form->isOnSale());
        // Two services start switched on, and the ones switched off carry a fee as well, which is
        // what a later switch-on will send.
        QCOMPARE(serviceSummary(*form), u"HOME_DELIVERY on 100, SEVEN_ELEVEN on 60, FAMILY_MART off 60, HILIFE off 60, "
                                        u"OK_MART off 60"_qs);
        // The fields show the texts.
        QCOMPARE(rig.find<AppTextField>(u"sellerProductPriceField"_qs)->text(), u"100"_qs);
        QCOMPARE(rig.find<AppTextField>(u"sellerProductTagsField"_qs)->text(), expected.value(u"tags"_qs));
        settle();
        // The first fill of a new form is silent. The event loop was given its turns just before,
        // so a queued report would have been counted here.
        QCOMPARE(rig.reports.size(), 0);

        // One key is typed on purpose: each text change makes a report, so a longer word would
        // give more than one.
        QTest::keyClicks(rig.find<AppTextField>(u"sellerProductTitleField"_qs)->lineEdit(), u"K"_qs);
        QCOMPARE(rig.reports.size(), 1);
        QCOMPARE(rig.last().record.title, u"K"_qs);
        // The form works with ids while the record carries wire names: 7 goes out as BOOKS and 1
        // as ELECTRONICS.
        QCOMPARE(wireText(rig.last().json()["category"]),
                 wireText(Json(field == u"category" && shown == u"7" ? "BOOKS" : "ELECTRONICS")));
        // With no image picked and none removed, both optional parts of the report stay unset
        // instead of being empty lists.
        QVERIFY(!rig.last().webImageFiles);
        QVERIFY(!rig.last().deletedImageUrls);
    }

    // An existing product fills the form as the product says, and reaches the host once after the first turn.
    void existingProduct_data()
    {
        QTest::addColumn<Json>("product");
        // Lists just the texts a row wants to check beyond the common ones in the test body; a
        // text left out of it is not checked for that row.
        QTest::addColumn<TextsByName>("shownTexts"); // the texts that differ from the product's plain ones
        QTest::addColumn<int>("categoryId");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("onSale");
        QTest::addColumn<QString>("services");
        // MOBILE has no entry of its own in the form and lands on category 1, which is reported as
        // ELECTRONICS. The unknown currency falls back to USDT, and the duration shows 30 as on a
        // new form. All services are off, unlike on a new form, where two are on.
        QTest::newRow("mobile, unknown currency, no days, off sale, no coordinates")
            << porlu::test::ProductWire(5001)
                   .with({{"category", "MOBILE"}, {"currency", "BTC"}, {"status", "OFF_SALE"}})
                   .json()
            << QMap<QString, QString>{{u"subscriptionDurationDays"_qs, u"30"_qs},
                                      {u"pickupLongitude"_qs, QString()},
                                      {u"pickupLatitude"_qs, QString()},
                                      {u"tags"_qs, u"New,Hot"_qs},
                                      {u"freeShippingThreshold"_qs, u"1000"_qs}}
            << 1 << u"USDT"_qs << false
            << u"HOME_DELIVERY off 100, SEVEN_ELEVEN off 60, FAMILY_MART off 60, HILIFE off 60, OK_MART off 60"_qs;
        // The listed services are switched on and take the product's fees, 45 and 52.5. HILIFE has
        // a fee of 30 but is not listed, so it stays off at 60. PLATFORM_DELIVERY gives no row
        // among the five. The latitude is sent as the integer 25 and shown as "25.0".
        QTest::newRow("books in yen, on sale, with coordinates and services")
            << porlu::test::ProductWire(5002)
                   .with({{"category", "BOOKS"},
                          {"currency", "JPY"},
                          {"price", 12.5},
                          {"pickupLongitude", 121.5},
                          {"pickupLatitude", 25},
                          {"subscriptionDurationDays", 45},
                          {"tags", "Used"},
                          {"freeShippingThreshold", 800.0},
                          {"pickupServiceTypes", Json::array({"SEVEN_ELEVEN", "PLATFORM_DELIVERY", "OK_MART"})},
                          {"pickupServiceTypeFees", Json{{"SEVEN_ELEVEN", 45}, {"OK_MART", 52.5}, {"HILIFE", 30}}}})
                   .json()
            << QMap<QString, QString>{{u"subscriptionDurationDays"_qs, u"45"_qs},
                                      {u"pickupLongitude"_qs, u"121.5"_qs},
                                      {u"pickupLatitude"_qs, u"25.0"_qs},
                                      {u"price"_qs, u"13"_qs}, // a yen has no decimals
                                      {u"tags"_qs, u"Used"_qs},
                                      {u"freeShippingThreshold"_qs, u"800"_qs}}
            << 7 << u"JPY"_qs << true
            << u"HOME_DELIVERY off 100, SEVEN_ELEVEN on 45, FAMILY_MART off 60, HILIFE off 60, OK_MART on 52.5"_qs;
        // Two decimals are shown for USDT: 41.903225806451616 becomes "41.90" and 386.4 becomes
        // "386.40". The price field accepts no more decimals than that, so the long number could
        // not stand in it.
        QTest::newRow("an imported price with the converter's digits")
            << porlu::test::ProductWire(5003)
                   .with({{"category", "BOOKS"},
                          {"currency", "USDT"},
                          {"price", 41.903225806451616},
                          {"freeShippingThreshold", 386.4}})
                   .json()
            << QMap<QString, QString>{{u"price"_qs, u"41.90"_qs}, {u"freeShippingThreshold"_qs, u"386.40"_qs}} << 7
            << u"USDT"_qs << true
            << u"HOME_DELIVERY off 100, SEVEN_ELEVEN off 60, FAMILY_MART off 60, HILIFE off 60, OK_MART off 60"_qs;
    }
    void existingProduct()
    {
        QFETCH(Json, product);
        QFETCH(TextsByName, shownTexts);
        QFETCH(int, categoryId);
        QFETCH(QString, currency);
        QFETCH(bool, onSale);
        QFETCH(QString, services);
        ProductFormRig rig;
        ProductForm *form = rig.open(porlu::api::Product::fromJson(product).value(), 900, false);
        QVERIFY(form);
        // Read before the event loop has turned, so it shows that the fill itself does not call
        // the host. The report must come later, when the host has finished opening the form.
        QCOMPARE(rig.reports.size(), 0);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTRY_COMPARE(rig.reports.size(), 1);
        settle();
        // QTRY_COMPARE stops as soon as the first report is there. The extra turns and this second
        // count show that no other one follows.
        QCOMPARE(rig.reports.size(), 1);

        const QMap<QString, QString> shown = formTexts(form->controllers());
        QCOMPARE(shown.value(u"title"_qs), QString::fromStdString(product["title"].get<std::string>()));
        QCOMPARE(shown.value(u"stock"_qs), u"5"_qs);
        // A product's own 0 and its empty pickup address are kept, where a new form would show "5"
        // and "No default pickup address". The saved and built-in defaults for these fields are
        // for new products.
        QCOMPARE(shown.value(u"minStock"_qs), u"0"_qs);
        QCOMPARE(shown.value(u"pickupAddress"_qs), QString());
        QCOMPARE(shown.value(u"shippingPreparationHours"_qs), u"24"_qs);
        for (auto it = shownTexts.cbegin(); it != shownTexts.cend(); ++it)
            QCOMPARE(shown.value(it.key()), it.value());
        QCOMPARE(form->selectedCategoryId(), categoryId);
        QCOMPARE(form->selectedCurrency().wireText(), currency);
        QCOMPARE(form->isOnSale(), onSale);
        // The switch on screen is checked next to the form's value, since the two could drift
        // apart while the fill runs.
        QCOMPARE(rig.find<ProductFormSwitchRow>(u"sellerProductStatusSwitch"_qs)->switchControl()->isChecked(), onSale);
        QCOMPARE(serviceSummary(*form), services);

        const Json record = rig.last().json();
        QCOMPARE(wireText(record["currency"]), wireText(Json(currency.toStdString())));
        QCOMPARE(wireText(record["category"]), wireText(Json(categoryId == 7 ? "BOOKS" : "ELECTRONICS")));
        // Collects the switched-on services in the form's order, which the record must repeat. The
        // fee map must hold just as many entries: in the yen row two services are on, so two fees
        // go out and those of the other three stay behind.
        QStringList types;
        for (const auto &[key, on] : form->shippingServiceEnabled())
            if (on)
                types.append(key);
        QCOMPARE(sellerProductFormTextsOf(record["pickupServiceTypes"]), types);
        QCOMPARE(record["pickupServiceTypeFees"].size(), static_cast<size_t>(types.size()));
    }

    // Letters are refused and a cleared field keeps the fee; a number sets it; a service switched off cannot be edited and
    // still hints its fee.
    void feeEdits()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open();
        ShippingSection *shipping = form->shippingSection();
        // The section starts folded on a new form, and its fields are reached by opening it the
        // way a seller does, with a click on its header.
        QTest::mouseClick(shipping->card()->header(), Qt::LeftButton);
        QVERIFY(form->shippingSettingsExpanded());
        QLineEdit *home = shipping->feeField(u"HOME_DELIVERY"_qs);
        QVERIFY(home && home->isEnabled());
        // The fee is shown as a placeholder over an empty text. Typing therefore starts a new
        // number: "1" gives a fee of 1 and is not added to the 100.
        QCOMPARE(home->text(), QString());
        QCOMPARE(home->placeholderText(), u"100.0"_qs);

        // Letters never reach the field: nothing changes and nothing is reported.
        const int beforeLetters = rig.reports.size();
        // The validity of a key is decided before the text changes, so neither the fee nor the
        // number of reports may move.
        QTest::keyClicks(home, u"ab"_qs);
        QCOMPARE(home->text(), QString());
        QCOMPARE(rig.reports.size(), beforeLetters);
        QCOMPARE(form->shippingServiceFees().value(u"HOME_DELIVERY"_qs), 100.0);
        QTest::keyClicks(home, u"1"_qs);
        QCOMPARE(form->shippingServiceFees().value(u"HOME_DELIVERY"_qs), 1.0);
        home->selectAll();
        QTest::keyClick(home, Qt::Key_Backspace);
        // An empty field is no fee of 0: the last number typed, 1, stays in force and goes on
        // being sent.
        QCOMPARE(form->shippingServiceFees().value(u"HOME_DELIVERY"_qs), 1.0);
        QTest::keyClicks(home, u"75"_qs);
        // Each key sets the fee at once, first 7 and then 75. The placeholder follows, so clearing
        // the field again would show 75.0.
        QCOMPARE(form->shippingServiceFees().value(u"HOME_DELIVERY"_qs), 75.0);
        QCOMPARE(wireText(rig.last().json()["pickupServiceTypeFees"]["HOME_DELIVERY"]), wireText(Json(75.0)));
        QCOMPARE(home->placeholderText(), u"75.0"_qs);

        QLineEdit *family = shipping->feeField(u"FAMILY_MART"_qs);
        QVERIFY(!family->isEnabled());
        QCOMPARE(family->placeholderText(), u"60.0"_qs);
        // The count is taken before the keys go to the disabled field, so the check covers reports
        // as well as the fee.
        const int before = rig.reports.size();
        QTest::keyClicks(family, u"9"_qs);
        QCOMPARE(rig.reports.size(), before);
        QCOMPARE(form->shippingServiceFees().value(u"FAMILY_MART"_qs), 60.0);

        // Switched on, the field opens and the service is sent with its fee.
        shipping->serviceSwitch(u"FAMILY_MART"_qs)->click();
        QVERIFY(family->isEnabled());
        QCOMPARE(sellerProductFormTextsOf(rig.last().json()["pickupServiceTypes"]),
                 (QStringList{u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs}));
        // The fee was never edited, so the built-in 60 goes out once the service is on. A
        // switched-off service leaves both the list and the fees, as HOME_DELIVERY does next.
        QCOMPARE(wireText(rig.last().json()["pickupServiceTypeFees"]["FAMILY_MART"]), wireText(Json(60.0)));
        shipping->serviceSwitch(u"HOME_DELIVERY"_qs)->click();
        QVERIFY(!home->isEnabled());
        QCOMPARE(sellerProductFormTextsOf(rig.last().json()["pickupServiceTypes"]),
                 (QStringList{u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs}));
    }

    // Category 11 makes the product a creator subscription without platform delivery; a physical type then
    // moves the category back to the first. The other way round the same.
    void categoryAndTypeCoupling()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open();
        QComboBox *category = form->basicInfoSection()->categoryChoice();
        QComboBox *type = form->basicInfoSection()->productTypeSection()->typeChoice();
        // Platform delivery is switched on first so that the category choice has something to
        // switch off. The reports this causes are cleared afterwards, to let the next count start
        // at zero.
        form->platformDeliverySection()->platformSwitch()->switchControl()->click();
        QVERIFY(form->isPlatformShipping());
        rig.reports.clear();

        // Choices are counted from zero and category ids from one, so index 10 is category 11. The
        // type choice runs 0 physical, 1 digital service, 2 creator subscription.
        category->setCurrentIndex(10);
        QCOMPARE(form->selectedCategoryId(), 11);
        QCOMPARE(form->productType(), ProductType(ProductType::CREATOR_SUBSCRIPTION));
        QVERIFY(!form->isPlatformShipping());
        QCOMPARE(type->currentIndex(), 2);
        // Shipping has no meaning for a subscription, so the whole block is hidden while the
        // subscription's own panel takes the stage.
        QVERIFY(!rig.find<QWidget>(u"sellerProductShippingBlock"_qs)->isVisible());
        QVERIFY(form->basicInfoSection()->productTypeSection()->creatorSubscriptionPanel()->isVisible());
        // The pickup texts stay, though the record carries none.
        QCOMPARE(form->controllers().pickupAddressController().text(), u"No default pickup address"_qs);
        // Category, type and platform delivery all changed, yet the host hears of it once, with
        // the final state. A report from each of the linked choices would show it states in
        // between.
        QCOMPARE(rig.reports.size(), 1);
        QCOMPARE(wireText(rig.last().json()["category"]), wireText(Json("CREATOR_SUBSCRIPTION")));
        QCOMPARE(wireText(rig.last().json()["productType"]), wireText(Json("CREATOR_SUBSCRIPTION")));
        QCOMPARE(wireText(rig.last().json()["subscriptionDurationDays"]), wireText(Json(30)));

        // Going back to physical resets the category to the first one, because category 11 belongs
        // to subscriptions. Platform delivery does not come back on by itself.
        type->setCurrentIndex(0);
        QCOMPARE(form->productType(), ProductType(ProductType::PHYSICAL));
        QCOMPARE(form->selectedCategoryId(), 1);
        QCOMPARE(category->currentIndex(), 0);
        QVERIFY(rig.find<QWidget>(u"sellerProductShippingBlock"_qs)->isVisible());
        QVERIFY(!form->isPlatformShipping());
        QCOMPARE(wireText(rig.last().json()["category"]), wireText(Json("ELECTRONICS")));

        // The coupling also runs from type to category. Both combo boxes have to follow without
        // setting each other off again.
        type->setCurrentIndex(2);
        QCOMPARE(form->selectedCategoryId(), 11);
        QCOMPARE(category->currentIndex(), 10);
        // Leaving category 11 for index 6, which is id 7, takes the type back to physical.
        category->setCurrentIndex(6);
        QCOMPARE(form->productType(), ProductType(ProductType::PHYSICAL));
        QCOMPARE(type->currentIndex(), 0);
        QCOMPARE(wireText(rig.last().json()["category"]), wireText(Json("BOOKS")));

        // A digital service keeps its category.
        type->setCurrentIndex(1);
        // A digital service may stand in an ordinary category, so id 7 is kept, where the change
        // from subscription to physical would have reset it.
        QCOMPARE(form->selectedCategoryId(), 7);
    }

    // Each category choice is one report; a new product also tells its host which category was chosen.
    void oneReportPerCategoryChoice_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new product") << false;
        QTest::newRow("existing product") << true;
    }
    void oneReportPerCategoryChoice()
    {
        QFETCH(bool, existing);
        ProductFormRig rig;
        ProductForm *form = rig.open(existing ? std::optional(sellerProduct({})) : std::nullopt);
        // An existing product makes one report of its own after the first turn. It has to arrive
        // before the list is cleared, or it would be counted with the first category choice.
        settle();
        rig.reports.clear();
        QComboBox *category = form->basicInfoSection()->categoryChoice();
        // Index 2 is FOOD and index 8 is PET_SUPPLIES. Two choices in a row show that the count
        // goes up by one at a time.
        category->setCurrentIndex(2);
        QCOMPARE(rig.reports.size(), 1);
        QCOMPARE(wireText(rig.last().json()["category"]), wireText(Json("FOOD")));
        category->setCurrentIndex(8);
        QCOMPARE(rig.reports.size(), 2);
        QCOMPARE(wireText(rig.last().json()["category"]), wireText(Json("PET_SUPPLIES")));
        // For an existing product the separate category callback stays silent and the host has the
        // record alone. For a new one both choices arrive, in the order they were made.
        if (existing) {
            QVERIFY(rig.chosenCategories.isEmpty());
        } else {
            QCOMPARE(rig.chosenCategories.size(), 2);
            QCOMPARE(rig.chosenCategories.first().wireText(), u"FOOD"_qs);
            QCOMPARE(rig.chosenCategories.last().wireText(), u"PET_SUPPLIES"_qs);
        }
    }

    // A type choice reaches the host twice (the section reports the change and then its edit).
    void productTypeChoiceReportsTwice()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open();
        form->basicInfoSection()->productTypeSection()->typeChoice()->setCurrentIndex(1);
        QCOMPARE(rig.reports.size(), 2);
        QCOMPARE(wireText(rig.reports[0].json()["productType"]), wireText(Json("DIGITAL_SERVICE")));
        // The second report repeats the first in full, so a host that keeps the last one ends up
        // with the same record.
        QCOMPARE(wireText(rig.reports[1].json()), wireText(rig.reports[0].json()));
        // The hint under the description depends on the type, and it must change back when the
        // type does.
        QCOMPARE(form->basicInfoSection()->descriptionField()->textEdit()->placeholderText(),
                 sellerProductFormTexts().sellerProductFormDigitalDescriptionHint());
        form->basicInfoSection()->productTypeSection()->typeChoice()->setCurrentIndex(0);
        QCOMPARE(form->basicInfoSection()->descriptionField()->textEdit()->placeholderText(),
                 sellerProductFormTexts().sellerProductFormDescriptionHint());
    }

    // Platform delivery off empties the five pickup texts, each a report of its own, and the last report sends
    // empty texts and coordinates 0; on again shows the fields empty.
    void platformDeliveryOff()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open();
        PlatformDeliverySection *section = form->platformDeliverySection();
        // Off is the starting state of a new form, so the pickup fields are hidden until the
        // switch is used.
        QVERIFY(!section->pickupFields()->isVisible());
        section->platformSwitch()->switchControl()->click();
        QVERIFY(form->isPlatformShipping());
        QVERIFY(section->card()->isExpanded());
        QVERIFY(section->pickupFields()->isVisible());
        QCOMPARE(section->card()->subtitle(), sellerProductFormTexts().sellerProductFormPlatformDeliveryEnabled());
        // The seller types the place; the map field's hidden texts carry the coordinates.
        AppTextField *address = section->addressPicker()->field();
        // The map picker's field and the address text are one value: what is set here arrives in
        // the record as pickupAddress. The address alone changes no coordinate.
        address->setText(u"No. 1 Roosevelt Rd"_qs);
        rig.find<QLineEdit>(u"sellerProductPickupLongitudeText"_qs)->setText(u"121.53"_qs);
        rig.find<QLineEdit>(u"sellerProductPickupLatitudeText"_qs)->setText(u"25.02"_qs);
        Json record = rig.last().json();
        QCOMPARE(wireText(record["pickupAddress"]), wireText(Json("No. 1 Roosevelt Rd")));
        // The coordinates are held as text and sent as numbers, "121.53" as 121.53.
        QCOMPARE(wireText(record["pickupLongitude"]), wireText(Json(121.53)));
        QCOMPARE(wireText(record["pickupLatitude"]), wireText(Json(25.02)));
        QCOMPARE(wireText(record["pickupTimeStart"]), wireText(Json("09:00")));
        QCOMPARE(wireText(record["enablePlatformDelivery"]), wireText(Json(true)));

        // All five pickup texts hold something at this point: the address and both coordinates
        // were just set, and the times still have 09:00 and 18:00. This matters for the next
        // count, because a text that was already empty would not change and so would not report.
        rig.reports.clear();
        section->platformSwitch()->switchControl()->click();
        // Five texts emptied one by one, plus one report for the switch itself, make 6.
        QCOMPARE(rig.reports.size(), 6);
        for (TextController *text :
             {&form->controllers().pickupAddressController(), &form->controllers().pickupTimeStartController(),
              &form->controllers().pickupTimeEndController(), &form->controllers().pickupLongitudeController(),
              &form->controllers().pickupLatitudeController()})
            QCOMPARE(text->text(), QString());
        // Empty texts and coordinates of 0.0 are sent, not left out, so the host receives the
        // cleared values explicitly.
        record = rig.last().json();
        QCOMPARE(wireText(record["pickupAddress"]), wireText(Json("")));
        QCOMPARE(wireText(record["pickupTimeStart"]), wireText(Json("")));
        QCOMPARE(wireText(record["pickupTimeEnd"]), wireText(Json("")));
        QCOMPARE(wireText(record["pickupLongitude"]), wireText(Json(0.0)));
        QCOMPARE(wireText(record["pickupLatitude"]), wireText(Json(0.0)));
        QCOMPARE(wireText(record["enablePlatformDelivery"]), wireText(Json(false)));
        QVERIFY(!section->pickupFields()->isVisible());
        QCOMPARE(section->card()->subtitle(), sellerProductFormTexts().sellerProductFormSellerDelivery());

        section->platformSwitch()->switchControl()->click();
        QVERIFY(section->pickupFields()->isVisible());
        // The old address and times are not remembered across the off state; the seller has to
        // enter them again.
        QCOMPARE(address->text(), QString());
        QCOMPARE(section->startTimeField()->text(), QString());
        // Coordinates that are no numbers fall back to the marketplace's point.
        address->setText(u"Somewhere"_qs);
        // The coordinate texts are still empty here. While platform delivery is on, that gives the
        // fixed point 25.017029, 121.502496, whereas off gave 0.0 for both.
        QCOMPARE(wireText(rig.last().json()["pickupLatitude"]), wireText(Json(25.017029)));
        QCOMPARE(wireText(rig.last().json()["pickupLongitude"]), wireText(Json(121.502496)));
        // The checks the host runs when saving.
        QCOMPARE(validatePickupStartTime(sellerProductFormTexts(), form->isPlatformShipping(),
                                         section->startTimeField()->text()),
                 std::optional<QString>(sellerProductFormTexts().sellerProductFormStartTimeRequired()));
        QVERIFY(!section->startTimeField()->validate());
        QCOMPARE(section->startTimeField()->errorText(),
                 std::optional<QString>(sellerProductFormTexts().sellerProductFormStartTimeRequired()));
    }

    // The count holds kept existing images and picked files, never pending or removed addresses.
    void imageCount_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<int>("count");
        // The addresses the record must carry, which are the kept ones in their stored order.
        QTest::addColumn<QStringList>("sent");
        // A product whose images are all still pending counts as having none, so the form shows
        // the large placeholder and sends an empty list.
        QTest::newRow("only pending") << QStringList{u"temp_1.png"_qs, u"web_image_2"_qs} << 0 << QStringList();
        QTest::newRow("kept and pending")
            << QStringList{u"https://cdn.example/a.png"_qs, u"temp_2.png"_qs, u"https://cdn.example/b.png"_qs} << 2
            << QStringList{u"https://cdn.example/a.png"_qs, u"https://cdn.example/b.png"_qs};
    }
    void imageCount()
    {
        QFETCH(QStringList, stored);
        QFETCH(int, count);
        QFETCH(QStringList, sent);
        ProductFormRig rig;
        // Built explicitly as an array, so that the value is a list before the first address is
        // added.
        Json images = Json::array();
        for (const QString &url : stored)
            images.push_back(url.toStdString());
        ProductForm *form = rig.open(sellerProduct({{"imageUrls", images}}));
        // The record for the last check comes from the product's own first report; no edit is made
        // in this test.
        QTRY_COMPARE(rig.reports.size(), 1);
        QCOMPARE(form->currentImageCount(), count);
        ImageSection *section = form->imageSection();
        QCOMPARE(section->count(), count);
        // The summary line names the count next to the limit of 5.
        QCOMPARE(section->rulesSummary()->text(), sellerProductFormTexts().productImagesRulesSummaryWithCount(
                                                      sellerProductFormTexts().productImagesRulesSummary(), count, 5));
        // The two ways to add an image exclude each other: the placeholder at zero images, the
        // smaller button from one on.
        QCOMPARE(section->addImagePlaceholder()->isVisible(), count == 0);
        QCOMPARE(section->addMoreButton()->isVisible(), count > 0);
        QCOMPARE(sellerProductFormTextsOf(rig.last().json()["imageUrls"]), sent);
    }

    // With three kept images and one picked, three more picked keep only the first and show the limit; the
    // record carries the picked paths after the kept addresses. A full form does not open the picker.
    void imageLimit()
    {
        ProductFormRig rig;
        // Four addresses are stored, but temp_x.png is pending and does not count, so the form
        // starts at three and has room for two.
        const QStringList stored = {u"https://cdn.example/a.png"_qs, u"https://cdn.example/b.png"_qs,
                                    u"https://cdn.example/c.png"_qs, u"temp_x.png"_qs};
        Json images = Json::array();
        for (const QString &url : stored)
            images.push_back(url.toStdString());
        ProductForm *form = rig.open(sellerProduct({{"imageUrls", images}}));
        QTRY_COMPARE(rig.reports.size(), 1);
        ImageSection *section = form->imageSection();

        const QString first = rig.picture(u"first.png"_qs);
        // The rig's fake picker gives back this answer when the form opens it. The paths are files
        // the rig creates, so they can really be decoded.
        rig.picker.answer = QStringList{first};
        QTest::mouseClick(section->addMoreButton(), Qt::LeftButton);
        // The answer is taken over in a later turn, hence the waiting comparison.
        QTRY_COMPARE(form->selectedImages(), QStringList{first});
        QVERIFY(rig.picker.lastMultiple);
        QCOMPARE(rig.imageChanges.size(), 1);
        QVERIFY(!rig.imageChanges.last());
        // Picked files travel in the same list as the stored addresses and stand behind them.
        QCOMPARE(sellerProductFormTextsOf(rig.last().json()["imageUrls"]).last(), first);
        // Tells files picked in this session from addresses the product already had, by their
        // path.
        QVERIFY(form->isSelectedImage(first));
        QVERIFY(!form->isSelectedImage(u"https://cdn.example/a.png"_qs));

        const QStringList three = {rig.picture(u"x.png"_qs), rig.picture(u"y.png"_qs), rig.picture(u"z.png"_qs)};
        rig.picker.answer = three;
        QTest::mouseClick(section->addMoreButton(), Qt::LeftButton);
        // Three kept and one picked leave one place below the limit of 5, so x.png is taken and
        // the other two are dropped. The pick is cut down, not refused as a whole.
        QTRY_COMPARE(form->selectedImages(), (QStringList{first, three[0]}));
        QCOMPARE(form->currentImageCount(), 5);
        QCOMPARE(sellerProductFormToastText(form), sellerProductFormTexts().productImagesLimitSnackBar());
        // One pick is one image change, however many files it brought.
        QCOMPARE(rig.imageChanges.size(), 2);
        QCOMPARE(sellerProductFormTextsOf(rig.last().json()["imageUrls"]),
                 (QStringList{stored[0], stored[1], stored[2], first, three[0]}));
        QCOMPARE(section->count(), 5);
        // The button stays enabled when the form is full, because a click on it is what shows the
        // seller the limit.
        QVERIFY(section->addMoreButton()->isEnabled());

        // The earlier toast carries the same words, so it is taken away first. Otherwise the next
        // comparison would pass on the old message.
        AppToast::dismissCurrent(form);
        const int calls = rig.picker.calls;
        QTest::mouseClick(section->addMoreButton(), Qt::LeftButton);
        QTRY_COMPARE(sellerProductFormToastText(form), sellerProductFormTexts().productImagesLimitSnackBar());
        // The limit is checked before the picker is opened, so the number of calls must not
        // change.
        QCOMPARE(rig.picker.calls, calls);
    }

    // A picked file is decoded at the tile's size, not at its own.
    void pickedFileDecodedAtTileSize()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open();
        // The picture is far larger than a tile, 1600 by 1200, so a decode at full size could not
        // pass the checks below.
        const QString big = rig.picture(u"big.png"_qs, QSize(1600, 1200), QColor(20, 120, 200));
        rig.picker.answer = QStringList{big};
        QTest::mouseClick(form->imageSection()->addImagePlaceholder(), Qt::LeftButton);
        QTRY_COMPARE(form->imageSection()->count(), 1);
        ProductImageTile *tile = form->imageSection()->tiles().first();
        QVERIFY(tile->isNew());
        // The tile is there before its picture: decoding finishes later and the image is null
        // until then.
        QTRY_VERIFY(!tile->decodedImage().isNull());
        // The tile size is given in logical pixels and is multiplied by the screen's ratio,
        // rounded up so that a fractional ratio never leaves the image a pixel short.
        const int side = static_cast<int>(std::ceil(ProductImageTile::kSize * tile->devicePixelRatioF()));
        QCOMPARE(tile->decodedImage().height(), side);
        // The height is fitted to the tile and the width follows the 4:3 shape, so it comes out
        // wider than the side but nowhere near 1600.
        QVERIFY(tile->decodedImage().width() < 200);
        QCOMPARE(tile->findChild<QLabel *>(u"sellerProductNewImageBadge"_qs)->text(),
                 sellerProductFormTexts().newImageBadge());
        // The tooltip is the short text; the accessible name is a separate one that also says what
        // is removed.
        QCOMPARE(tile->removeButton()->toolTip(), sellerProductFormTexts().removeImage());
        QCOMPARE(tile->removeButton()->accessibleName(), sellerProductFormTexts().removeProductImage());
    }

    // Removing an existing image puts it into the shared set the report carries; Restore takes it out again,
    // and the host sees that through the same set without a new report.
    void removeAndRestore()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open(
            sellerProduct({{"imageUrls", Json::array({"https://cdn.example/a.png", "https://cdn.example/b.png"})}}));
        QTRY_COMPARE(rig.reports.size(), 1);
        // The shared set does not exist in the report until something has been removed, so a host
        // has to expect a null pointer.
        QVERIFY(!rig.last().deletedImageUrls);
        ImageSection *section = form->imageSection();
        ProductImageTile *second = section->tiles()[1];
        QCOMPARE(second->source(), u"https://cdn.example/b.png"_qs);
        QTest::mouseClick(second->removeButton(), Qt::LeftButton);

        QCOMPARE(rig.reports.size(), 2);
        // The host's copy of the pointer is kept for the rest of the test. It must point at the
        // form's own set, not at a copy, since that is how the host learns of a Restore.
        const DeletedImageUrls held = rig.last().deletedImageUrls;
        QVERIFY(held);
        QCOMPARE(held.get(), form->deletedImageUrls().get());
        QCOMPARE(*held, QSet<QString>{u"https://cdn.example/b.png"_qs});
        // The removed address is missing from the record's list and present in the set, so the
        // host can tell a removal from an image that never existed.
        QCOMPARE(sellerProductFormTextsOf(rig.last().json()["imageUrls"]),
                 QStringList{u"https://cdn.example/a.png"_qs});
        QCOMPARE(rig.imageChanges.size(), 1);
        QVERIFY(!rig.imageChanges.last());
        // The tiles are rebuilt after the report has gone out, so the count is waited for. From
        // here on the pointer to the second tile is not used again.
        QTRY_COMPARE(section->count(), 1);
        AppToastWidget *toast = AppToast::current(form);
        QVERIFY(toast);
        QCOMPARE(toast->message(), sellerProductFormTexts().imageRemoved());
        // Restore lives in the toast as its action button.
        auto *restore = toast->findChild<QPushButton *>(u"appToastAction"_qs);
        QVERIFY(restore);
        QCOMPARE(restore->text(), sellerProductFormTexts().restore());

        QTest::mouseClick(restore, Qt::LeftButton);
        // The address is gone from the set in the host's hands, although the last record it
        // received still lacks the image. The host must read the set when it acts and not remember
        // what it held at the time of the report.
        QVERIFY(held->isEmpty());
        QCOMPARE(rig.reports.size(), 2);
        QTRY_COMPARE(section->count(), 2);
        // The image returns to its old place, second in the row, and is not added at the end.
        QCOMPARE(section->tiles()[1]->source(), u"https://cdn.example/b.png"_qs);
        // The next report carries the restored image again.
        QTest::keyClicks(rig.find<AppTextField>(u"sellerProductBrandField"_qs)->lineEdit(), u"H"_qs);
        QCOMPARE(sellerProductFormTextsOf(rig.last().json()["imageUrls"]).size(), 2);
    }

    // Removing the second picked file names index 1 and leaves the other files and the existing image alone.
    void removePickedFile()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open(sellerProduct({{"imageUrls", Json::array({"https://cdn.example/a.png"})}}));
        QTRY_COMPARE(rig.reports.size(), 1);
        const QStringList picked = {rig.picture(u"p1.png"_qs), rig.picture(u"p2.png"_qs), rig.picture(u"p3.png"_qs)};
        rig.picker.answer = picked;
        QTest::mouseClick(form->imageSection()->addMoreButton(), Qt::LeftButton);
        // One stored image and three picked files make 4, one below the limit, so all three are
        // taken.
        QTRY_COMPARE(form->imageSection()->count(), 4);
        QCOMPARE(form->imageSection()->rulesSummary()->text(),
                 sellerProductFormTexts().productImagesRulesSummaryWithCount(
                     sellerProductFormTexts().productImagesRulesSummary(), 4, 5));
        // The tile's name holds its place among the picked files, counted from zero. The stored
        // image has a series of its own and does not shift it.
        auto *tile = rig.find<ProductImageTile>(u"sellerProductNewImage_1"_qs);
        QVERIFY(tile);
        QCOMPARE(tile->source(), picked[1]);
        QTest::mouseClick(tile->removeButton(), Qt::LeftButton);
        // The list of files changes within the click, while the tiles catch up in a later turn.
        QCOMPARE(form->selectedImages(), (QStringList{picked[0], picked[2]}));
        QCOMPARE(sellerProductFormTextsOf(rig.last().json()["imageUrls"]),
                 (QStringList{u"https://cdn.example/a.png"_qs, picked[0], picked[2]}));
        // The pick was the first image change and the removal is the second.
        QCOMPARE(rig.imageChanges.size(), 2);
        QTRY_COMPARE(form->imageSection()->count(), 3);
        // The names are given out again after a removal: index 1 now stands for what was the third
        // file. A tile pointer from before must not be used for it.
        QCOMPARE(rig.find<ProductImageTile>(u"sellerProductNewImage_1"_qs)->source(), picked[2]);
        QCOMPARE(rig.find<ProductImageTile>(u"sellerProductExistingImage_0"_qs)->source(),
                 u"https://cdn.example/a.png"_qs);
    }

    // Leaving the digital service and coming back shows its texts and buyer-information rows again; while away
    // the record carries none of them.
    void digitalTextsAcrossATypeRoundTrip()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open();
        ProductTypeSection *types = form->basicInfoSection()->productTypeSection();
        types->typeChoice()->setCurrentIndex(1);
        // The type's own panel is shown by the choice itself, and its fields can be typed into at
        // once.
        QVERIFY(types->digitalServicePanel()->isVisible());
        QTest::keyClicks(rig.find<AppTextField>(u"sellerProductSourceRegionField"_qs)->lineEdit(), u"JP"_qs);
        QCOMPARE(wireText(rig.last().json()["sourceRegion"]), wireText(Json("JP")));
        // The hint for an empty list gives way as soon as the first row is added.
        QVERIFY(rig.find<QLabel>(u"sellerProductNoBuyerInfoFields"_qs)->isVisible());
        QTest::mouseClick(rig.find<QPushButton>(u"sellerProductAddBuyerInfoFieldButton"_qs), Qt::LeftButton);
        QVERIFY(!rig.find<QLabel>(u"sellerProductNoBuyerInfoFields"_qs)->isVisible());
        // The row's pointer is kept to find out later whether the very same widget is still there.
        QWidget *row = types->buyerInfoEditor()->row(0);
        QVERIFY(row);
        QVERIFY(!row->findChild<QCheckBox *>(u"sellerProductBuyerInfoRequired"_qs)->isChecked());
        QTest::keyClicks(row->findChild<QLineEdit *>(u"sellerProductBuyerInfoKey"_qs), u"apple_id"_qs);
        // The rows are sent as JSON text inside a string field, not as a nested list. An untouched
        // label goes out as an empty text and a new row is not required.
        QCOMPARE(wireText(rig.last().json()["buyerInfoRequiredJson"]),
                 wireText(Json(R"([{"key":"apple_id","label":"","required":false}])")));

        types->typeChoice()->setCurrentIndex(0);
        QVERIFY(!types->digitalServicePanel()->isVisible());
        // Null, not an empty text: for a physical product these fields are left without a value,
        // even though the form still holds what was typed.
        QVERIFY(rig.last().json()["sourceRegion"].is_null());
        QVERIFY(rig.last().json()["buyerInfoRequiredJson"].is_null());

        types->typeChoice()->setCurrentIndex(1);
        QVERIFY(types->digitalServicePanel()->isVisible());
        QCOMPARE(rig.find<AppTextField>(u"sellerProductSourceRegionField"_qs)->text(), u"JP"_qs);
        // The same row widget comes back, so the panel is hidden and shown and not built anew. The
        // typed key is kept for that reason too.
        QCOMPARE(types->buyerInfoEditor()->row(0), row);
        QCOMPARE(row->findChild<QLineEdit *>(u"sellerProductBuyerInfoKey"_qs)->text(), u"apple_id"_qs);
        QCOMPARE(wireText(rig.last().json()["sourceRegion"]), wireText(Json("JP")));
        QCOMPARE(wireText(rig.last().json()["buyerInfoRequiredJson"]),
                 wireText(Json(R"([{"key":"apple_id","label":"","required":false}])")));
    }

    // Rows of the buyer-information editor: the delete button names its one-based row, removal gives the
    // zero-based index, and the required box reaches the record.
    void buyerInfoRows()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open();
        ProductTypeSection *types = form->basicInfoSection()->productTypeSection();
        types->typeChoice()->setCurrentIndex(1);
        auto *add = rig.find<QPushButton>(u"sellerProductAddBuyerInfoFieldButton"_qs);
        // Each click appends one row at the end.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(add, Qt::LeftButton);
        BuyerInfoSchemaBuilder *editor = types->buyerInfoEditor();
        QCOMPARE(editor->rowCount(), 3);
        // Gives the rows the keys k0, k1 and k2, so the record shows afterwards which of them is
        // left.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClicks(editor->row(i)->findChild<QLineEdit *>(u"sellerProductBuyerInfoKey"_qs),
                             u"k"_qs + QString::number(i));
        }
        auto *remove = editor->row(1)->findChild<QToolButton *>(u"sellerProductDeleteBuyerInfoField"_qs);
        // The row at index 1 is the second one to a seller, so its button names 2.
        QCOMPARE(remove->toolTip(), sellerProductFormTexts().sellerProductFormDeleteBuyerInfoField(2));
        // Taken before the removal, when it is still row 2, in order to follow the widget to its
        // new place.
        QWidget *third = editor->row(2);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(editor->rowCount(), 2);
        QCOMPARE(editor->row(1), third);
        // The button said 3 before. The rows behind a removed one have to be numbered again, or
        // the tooltip would name a row that is no longer there.
        QCOMPARE(editor->row(1)->findChild<QToolButton *>(u"sellerProductDeleteBuyerInfoField"_qs)->toolTip(),
                 sellerProductFormTexts().sellerProductFormDeleteBuyerInfoField(2));
        // The controllers hold their own list of rows, which must shrink together with the
        // editor's.
        QCOMPARE(form->controllers().buyerInfoFields().size(), size_t(2));
        editor->row(1)->findChild<QCheckBox *>(u"sellerProductBuyerInfoRequired"_qs)->click();
        // k1 is gone and the order of the others is kept. The tick went to the row with the key
        // k2, which shows that the moved row still writes to its own entry.
        QCOMPARE(
            wireText(rig.last().json()["buyerInfoRequiredJson"]),
            wireText(Json(R"([{"key":"k0","label":"","required":false},{"key":"k2","label":"","required":true}])")));
    }

    // An edit of the source region alone reaches the host with the new value.
    void sourceRegionEditReported()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open();
        form->basicInfoSection()->productTypeSection()->typeChoice()->setCurrentIndex(1);
        // Choosing the digital type makes reports of its own, so they are dropped before the
        // single edit is counted.
        rig.reports.clear();
        // Set on the controller and not through the field, which checks both directions at once:
        // the host is told and the field shows the new text.
        form->controllers().sourceRegionController().setText(u"TW"_qs);
        QCOMPARE(rig.reports.size(), 1);
        QCOMPARE(wireText(rig.last().json()["sourceRegion"]), wireText(Json("TW")));
        QCOMPARE(rig.find<AppTextField>(u"sellerProductSourceRegionField"_qs)->text(), u"TW"_qs);
    }

    // The currency choice, the inventory switch and the publishing switch: the first two are reported, the
    // last is told apart and stays out of the record.
    void choicesAndSwitches()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open();
        QComboBox *currency = form->basicInfoSection()->currencyChoice();
        // The choices stand in a fixed order, and the indexes used below depend on it: 0 is USDT,
        // 3 THB, 5 JPY.
        QCOMPARE(currency->count(), 12);
        QCOMPARE(currency->itemText(0), u"USDT"_qs);
        QCOMPARE(currency->itemText(3), u"THB"_qs);
        currency->setCurrentIndex(5);
        QCOMPARE(wireText(rig.last().json()["currency"]), wireText(Json("JPY")));
        // The number so far is kept because the currency choice above has already reported.
        const int reports = rig.reports.size();
        QSignalSpy onSale(form, &ProductForm::onSaleChanged);
        auto *status = rig.find<ProductFormSwitchRow>(u"sellerProductStatusSwitch"_qs);
        QCOMPARE(status->subtitleLabel()->text(), sellerProductFormTexts().sellerProductFormStatusActive());
        status->switchControl()->click();
        // The publishing state goes to the host through onSaleChanged alone, so the number of
        // reports stays where it was.
        QCOMPARE(rig.reports.size(), reports);
        QCOMPARE(onSale.size(), 1);
        QVERIFY(!form->isOnSale());
        QCOMPARE(status->subtitleLabel()->text(), sellerProductFormTexts().sellerProductFormStatusInactive());
        form->inventorySection()->negativeStockSwitch()->switchControl()->click();
        // The stock switch, in contrast, is part of the record and is sent with the next report.
        QCOMPARE(wireText(rig.last().json()["allowNegativeStock"]), wireText(Json(true)));
    }

    // The money fields take digits, one point and the currency's decimals as they are typed: letters and a
    // second point never reach the text, and the price says why under the field.
    void priceTakesOnlyAnAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message"); // empty: none shown
        // The messages are read from the catalogue while the rows are made, which works because
        // initTestCase() has already set the locale.
        const auto &l = sellerProductFormTexts();
        QTest::newRow("letters") << u"abc"_qs << QString() << l.moneyInputLetterRefused();
        QTest::newRow("a letter after digits") << u"12a"_qs << u"12"_qs << l.moneyInputLetterRefused();
        // The refusal shows until the next key the field takes.
        QTest::newRow("a second point") << u"1.2."_qs << u"1.2"_qs << l.moneyInputSecondPointRefused();
        // The refused point leaves "1.2", and the 3 that follows is taken as its second decimal,
        // which gives "1.23" and clears the message.
        QTest::newRow("a second point, then a digit") << u"1.2.3"_qs << u"1.23"_qs << QString();
        QTest::newRow("a sign") << u"-"_qs << QString() << l.moneyInputMinusRefused();
        QTest::newRow("a blank") << u"1 "_qs << u"1"_qs << l.moneyInputCharacterRefused();
        QTest::newRow("a sign, then a digit") << u"-5"_qs << u"5"_qs << QString();
        // The first two zeros behind the point are taken and the 1 is refused, which leaves
        // "0.00". The reason shown is the refused decimal, not the price being zero.
        QTest::newRow("a third decimal") << u"0.001"_qs << u"0.00"_qs << l.sellerProductFormDecimalsInvalid(2);
        // No key is refused here. The message comes from the check of the amount itself.
        QTest::newRow("zero") << u"0"_qs << u"0"_qs << l.productPriceMustBeGreaterThanZero();
        QTest::newRow("an amount") << u"12.50"_qs << u"12.50"_qs << QString();
    }
    void priceTakesOnlyAnAmount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        ProductFormRig rig;
        ProductForm *form = rig.open();
        AppTextField *price = form->basicInfoSection()->priceField();
        QCOMPARE(price, rig.find<AppTextField>(u"sellerProductPriceField"_qs));
        // A new form already shows "100". It is cleared first, as the typed keys would otherwise
        // be added to it.
        price->lineEdit()->selectAll();
        QTest::keyClick(price->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(price->lineEdit(), typed);
        QCOMPARE(price->text(), kept);
        // The refused keys must not reach the controller either, since the record is made from it.
        QCOMPARE(form->controllers().priceController().text(), kept);
        QCOMPARE(price->errorText().value_or(QString()), message);
        auto *error = price->findChild<QLabel *>(u"appTextFieldError"_qs);
        // isVisibleTo() asks whether the label would show inside the price field, without
        // depending on the window around it. The label is hidden, not just blank, when there is no
        // message.
        QCOMPARE(error->isVisibleTo(price), !message.isEmpty());
        QCOMPARE(error->text(), message);
    }

    // The three fields that take a price or an amount of USDT share one filter: a key it refuses leaves the text
    // as it was and says why under the field, a paste that is no amount is refused whole, never cleaned into
    // another number, and the next edit the field takes clears the word.
    void moneyFieldsRefuseWithoutRewriting_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before"); // typed first, an amount
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("pasted"); // otherwise typed key by key
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("word"); // shown at each refusal; empty: nothing is refused
        const auto &l = sellerProductFormTexts();
        const QString letter = l.moneyInputLetterRefused();
        const QString minus = l.moneyInputMinusRefused();
        const QString point = l.moneyInputSecondPointRefused();
        const QString decimals = l.sellerProductFormDecimalsInvalid(2);
        // Three fields times nine inputs give 27 rows with the same expectations, so a field that
        // stops using the shared filter shows up by name.
        for (const QString &field : {u"product price"_qs, u"import price"_qs, u"free-shipping threshold"_qs}) {
            // Returns the new row by reference, so the values can be streamed into it directly.
            // addRow() formats the name from the field and the input.
            const auto row = [&field](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", qPrintable(field), name);
            };
            row("typed 12a") << field << QString() << u"12a"_qs << false << u"12"_qs << letter;
            row("typed -5") << field << QString() << u"-5"_qs << false << u"5"_qs << minus;
            row("typed 1.2.3") << field << QString() << u"1.2.3"_qs << false << u"1.23"_qs << point;
            // The 5 would be a third decimal and is refused, leaving 12.34. Nothing is rounded to
            // 12.35.
            row("typed 12.345") << field << QString() << u"12.345"_qs << false << u"12.34"_qs << decimals;
            // Pasted input starts over a "7". If the paste is refused the 7 is still there, which
            // could not be told from a cleared field if it had been empty.
            row("pasted 1.2.3") << field << u"7"_qs << u"1.2.3"_qs << true << u"7"_qs << point;
            row("pasted -5") << field << u"7"_qs << u"-5"_qs << true << u"7"_qs << minus;
            // This text breaks several rules at once: a letter, a second point and too many
            // decimals. The message about the letter is the one expected.
            row("pasted x1.2.345") << field << u"7"_qs << u"x1.2.345"_qs << true << u"7"_qs << letter;
            row("typed 12.50") << field << QString() << u"12.50"_qs << false << u"12.50"_qs << QString();
            row("pasted 12.50") << field << u"7"_qs << u"12.50"_qs << true << u"12.50"_qs << QString();
        }
    }
    void moneyFieldsRefuseWithoutRewriting()
    {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, input);
        QFETCH(bool, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, word);

        ProductFormRig rig;
        // Declared before the dialogs, so it is destroyed after them. The import dialog has this
        // widget as its parent and a unique_ptr as its owner; the pointer must delete it first, or
        // the parent would delete it a second time.
        QWidget context;
        context.resize(900, 900);
        std::unique_ptr<porlu::features::product_import::ProductEditDialog> importDialog;
        // A guarded pointer, because the dialog is made by the store's function and not owned
        // here. It turns null if the dialog is deleted.
        QPointer<porlu::features::store::StoreFieldDialog> storeDialog;
        QLineEdit *line = nullptr;
        // Each field shows its refusal in its own way, so each branch supplies a function that
        // gives the visible message, or an empty text when none is shown.
        std::function<QString()> shownWord;
        if (field == u"product price"_qs) {
            ProductForm *form = rig.open();
            QVERIFY(form);
            AppTextField *price = form->basicInfoSection()->priceField();
            line = price->lineEdit();
            shownWord = [price] {
                // A visible label without an error text behind it gives "?", which matches no
                // expected word and so fails the comparison.
                auto *error = price->findChild<QLabel *>(u"appTextFieldError"_qs);
                return error && error->isVisibleTo(price) ? price->errorText().value_or(u"?"_qs) : QString();
            };
        } else if (field == u"import price"_qs) {
            // The dialog needs a product to open with. Its amount does not matter to the result,
            // as the price field is cleared before the typing starts.
            porlu::api::ProductCreateParam product;
            product.title = u"nuts"_qs;
            product.price = 3200;
            product.currency = *Currency::fromWireText(u"TWD"_qs);
            product.stock = 5;
            importDialog = std::make_unique<porlu::features::product_import::ProductEditDialog>(
                u"31"_qs, u"0"_qs, porlu::features::product_import::ImportImageViewBuilder{}, 0,
                [](int, const porlu::api::ProductCreateParam &,
                   std::optional<porlu::features::product_import::OriginalPriceInfo>) {},
                porlu::features::product_import::OriginalPrices{}, product, &context);
            line = importDialog->findChild<QLineEdit *>(u"productEditPriceField"_qs);
            // The import dialog has a plain line edit, and its refusal stands in a label of its
            // own, not in the field.
            auto *label = importDialog->findChild<QLabel *>(u"productEditPriceRefusal"_qs);
            QVERIFY(label);
            shownWord = [label, dialog = importDialog.get()] {
                return label->isVisibleTo(dialog) ? label->text() : QString();
            };
        } else {
            context.show();
            storeDialog = porlu::features::store::showEditFreeShippingThresholdDialog(
                &context, std::nullopt, [](porlu::api::StoreResponseDTO) {});
            // Checked before its field is used, since the function may have opened nothing.
            QVERIFY(storeDialog && storeDialog->field());
            AppTextField *threshold = storeDialog->field();
            line = threshold->lineEdit();
            shownWord = [threshold] {
                auto *error = threshold->findChild<QLabel *>(u"appTextFieldError"_qs);
                return error && error->isVisibleTo(threshold) ? threshold->errorText().value_or(u"?"_qs) : QString();
            };
        }
        QVERIFY(line);
        // From here on the three fields are treated alike through their line edit. Clearing and
        // typing "before" gives each of them the same starting text.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, before);
        QCOMPARE(line->text(), before);
        // An empty price has its own "Enter a price" under it, no word of the filter.
        if (!before.isEmpty())
            QCOMPARE(shownWord(), QString());

        // Counted in both branches, so the end of the test can compare "something was refused"
        // with "the row names a word".
        int refusals = 0;
        if (pasted) {
            QGuiApplication::clipboard()->setText(input);
            // With the whole text selected an accepted paste replaces it, "7" becoming "12.50".
            // Without the selection it would be inserted next to the 7.
            line->selectAll();
            QTest::keySequence(line, QKeySequence::Paste);
            // An unchanged text is the sign of a refusal. That works because no row pastes the
            // same text the field already holds.
            if (line->text() == before)
                ++refusals;
            QCOMPARE(shownWord(), refusals ? word : QString());
        } else {
            // Keys go in one at a time so that the message can be read after each. For "-5" the
            // minus leaves the text empty and shows its word; the 5 is then taken and the word
            // disappears.
            for (const QChar key : input) {
                const QString previous = line->text();
                QTest::keyClicks(line, QString(key));
                // Refused: the text as it was, and the word; taken: no word left under it.
                const bool refused = line->text() == previous;
                refusals += refused ? 1 : 0;
                QCOMPARE(shownWord(), refused ? word : QString());
            }
        }
        QCOMPARE(line->text(), kept);
        // Rows without a word must pass with no refusal at all, and rows with one must have had at
        // least one.
        QCOMPARE(refusals > 0, !word.isEmpty());

        // The next edit the field takes clears the word.
        QTest::keyClick(line, Qt::Key_Home);
        QTest::keyClicks(line, u"1"_qs);
        QCOMPARE(line->text(), u"1"_qs + kept);
        QCOMPARE(shownWord(), QString());
        // Set in the threshold branch alone. The dialog was opened by the store's function, so it
        // is closed here before the context widget goes.
        if (storeDialog)
            storeDialog->reject();
    }

    // The decimals follow the currency: a yen price has none, and a price typed with cents says so when the
    // currency changes to one without them. The free-shipping threshold follows the same currency; the
    // shipping fees, in USDT, keep two decimals.
    void moneyDecimalsFollowTheCurrency()
    {
        const auto &l = sellerProductFormTexts();
        ProductFormRig rig;
        ProductForm *form = rig.open();
        AppTextField *price = form->basicInfoSection()->priceField();
        // Typing over the selection replaces the built-in 100, so no separate clearing is needed.
        price->lineEdit()->selectAll();
        QTest::keyClicks(price->lineEdit(), u"12.5"_qs);
        QVERIFY(!price->errorText());
        // The position of the yen is looked up in the section's own list, so this test does not
        // depend on the order of the choices.
        form->basicInfoSection()->currencyChoice()->setCurrentIndex(
            int(BasicInfoSection::currencyChoices().indexOf(Currency::JPY)));
        // The amount is left as typed. Cutting it to 12 or rounding it to 13 would change the
        // seller's price without a word, so the message asks for a whole amount.
        QCOMPARE(price->text(), u"12.5"_qs);
        QCOMPARE(price->errorText(), std::optional<QString>(l.sellerProductFormDecimalsInvalid(0)));
        QCOMPARE(l.sellerProductFormDecimalsInvalid(0), u"Enter a whole amount, without decimals"_qs);
        price->lineEdit()->selectAll();
        // With no decimals allowed even the point is refused, and its message is the one about
        // decimals, not the one about a second point.
        QTest::keyClicks(price->lineEdit(), u"1500."_qs);
        QCOMPARE(price->text(), u"1500"_qs);
        QCOMPARE(price->errorText(), std::optional<QString>(l.sellerProductFormDecimalsInvalid(0)));

        ShippingSection *shipping = form->shippingSection();
        QTest::mouseClick(shipping->card()->header(), Qt::LeftButton);
        AppTextField *threshold = shipping->thresholdField();
        threshold->lineEdit()->selectAll();
        // The threshold has not been touched since the currency changed, so this shows that its
        // filter was updated as well.
        QTest::keyClicks(threshold->lineEdit(), u"99."_qs);
        QCOMPARE(threshold->text(), u"99"_qs);
        QCOMPARE(threshold->errorText(), std::optional<QString>(l.sellerProductFormDecimalsInvalid(0)));
        QTest::keyClick(threshold->lineEdit(), Qt::Key_X);
        // The message is about the latest refused key and replaces the one before.
        QCOMPARE(threshold->errorText(), std::optional<QString>(l.moneyInputLetterRefused()));
        QTest::keyClick(threshold->lineEdit(), Qt::Key_0);
        // The 0 is taken at the end of "99", which makes 990 and clears the message.
        QCOMPARE(threshold->text(), u"990"_qs);
        QVERIFY(!threshold->errorText());
        QCOMPARE(form->controllers().freeShippingThresholdController().text(), u"990"_qs);

        QLineEdit *fee = shipping->feeField(u"HOME_DELIVERY"_qs);
        QTest::keyClicks(fee, u"7.255"_qs);
        // Two decimals are still allowed here although the price is in yen. The last 5 is refused,
        // so the fee is 7.25 and not a rounded 7.26.
        QCOMPARE(fee->text(), u"7.25"_qs);
        QCOMPARE(form->shippingServiceFees().value(u"HOME_DELIVERY"_qs), 7.25);
    }

    // Values the host shows reach the fields and are reported once, without a category notification.
    void hostValues()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open();
        // Just the members that are set here are written to the form; the rest of an update leaves
        // the form's values as they are.
        ProductFormUpdate update;
        update.tags = u"Kitchen"_qs;
        update.estimatedDeliveryDays = u"5"_qs;
        update.title = u"Kettle"_qs;
        update.shippingServiceEnabled.insert(u"FAMILY_MART"_qs, true);
        update.shippingServiceFees.insert(u"FAMILY_MART"_qs, 65.0);
        update.category = porlu::api::ProductCategoryEnum::HOME;
        form->applyValues(update);
        // Six values change and the host gets one report, where the same edits by hand would give
        // several.
        QCOMPARE(rig.reports.size(), 1);
        // The category callback is for a choice made by the seller. Calling it for the host's own
        // value would send the host's decision back to it.
        QVERIFY(rig.chosenCategories.isEmpty());
        QCOMPARE(rig.find<AppTextField>(u"sellerProductTagsField"_qs)->text(), u"Kitchen"_qs);
        QCOMPARE(rig.find<AppTextField>(u"sellerProductTitleField"_qs)->text(), u"Kettle"_qs);
        QCOMPARE(form->basicInfoSection()->categoryChoice()->currentIndex(), 3);
        // The service was off in a new form, so the switch has to follow the value given by the
        // host, and its fee of 65 goes into the record.
        QVERIFY(form->shippingSection()->serviceSwitch(u"FAMILY_MART"_qs)->isChecked());
        const Json record = rig.last().json();
        QCOMPARE(wireText(record["tags"]), wireText(Json("Kitchen")));
        QCOMPARE(wireText(record["estimatedDeliveryDays"]), wireText(Json(5)));
        QCOMPARE(wireText(record["category"]), wireText(Json("HOME")));
        QCOMPARE(wireText(record["pickupServiceTypeFees"]["FAMILY_MART"]), wireText(Json(65.0)));
        // The price the host left alone is the form's own.
        QCOMPARE(wireText(record["price"]), wireText(Json(100.0)));
    }

    // A product given later fills the form and is reported once; taking it away fills the new-product texts.
    void productGivenLater()
    {
        ProductFormRig rig;
        ProductForm *form = rig.open();
        form->setInitialProduct(sellerProduct({{"title", "Loaded kettle"}, {"price", 33}}));
        // The texts are filled within the call, but the report waits for a later turn. The next
        // two lines check both halves of that order.
        QCOMPARE(form->controllers().titleController().text(), u"Loaded kettle"_qs);
        QCOMPARE(rig.reports.size(), 0);
        QTRY_COMPARE(rig.reports.size(), 1);
        QCOMPARE(wireText(rig.last().json()["price"]), wireText(Json(33.0)));
        // A second product does not refill a form that already has one, so what the seller may
        // have typed is not overwritten.
        form->setInitialProduct(sellerProduct({{"title", "Other title"}}));
        QCOMPARE(form->controllers().titleController().text(), u"Loaded kettle"_qs);
        // Taking the product away does refill the form: the price is the built-in 100 again and
        // HOME_DELIVERY is back on.
        form->setInitialProduct(std::nullopt);
        QCOMPARE(form->controllers().titleController().text(), QString());
        QCOMPARE(form->controllers().priceController().text(), u"100"_qs);
        QVERIFY(form->shippingServiceEnabled().value(u"HOME_DELIVERY"_qs));
        settle();
        // Still the single report of the first product. Neither the ignored product nor the return
        // to a new form has added one.
        QCOMPARE(rig.reports.size(), 1);
    }

    // Below 420 the currency stands under the price, from 420 beside it; the section decides from its width.
    void priceRowBreakpoint_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        // The two widths lie well to either side of 420, so margins around the section cannot move
        // a row across the limit.
        QTest::newRow("narrow") << 380 << false;
        QTest::newRow("wide") << 720 << true;
    }
    void priceRowBreakpoint()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        ProductFormRig rig;
        ProductForm *form = rig.open(std::nullopt, width);
        // The section learns its width from the layout, which may take some turns after the form
        // is opened.
        QTRY_COMPARE(form->basicInfoSection()->priceRowIsSideBySide(), sideBySide);
        const QRect price = rig.find<QWidget>(u"sellerProductPriceField"_qs)->geometry();
        // The combo box sits in a wrapper, and geometry() is relative to the parent. The wrapper's
        // rectangle is therefore the one to set against the price field's.
        const QRect currency = form->basicInfoSection()->currencyChoice()->parentWidget()->geometry();
        if (sideBySide)
            QVERIFY(currency.left() > price.right());
        else
            QVERIFY(currency.top() > price.bottom());
    }

    // The section shows whatever services it is given: platform delivery as a row without a fee field, and the
    // five services, all off, for an empty map.
    void shippingSectionRows()
    {
        // Declared first so that it outlives both sections, which are given this controller.
        TextController threshold(u"1000"_qs);
        porlu::api::OrderedMap<bool> enabled;
        enabled.insert(u"HOME_DELIVERY"_qs, true);
        enabled.insert(u"PLATFORM_DELIVERY"_qs, true);
        // The fees are left empty and the section is asked to start open.
        ShippingSection withPlatform(enabled, {}, true, threshold, {});
        QVERIFY(withPlatform.serviceSwitch(u"PLATFORM_DELIVERY"_qs)->isChecked());
        // Its fee is worked out elsewhere, so the row has a fixed text in place of an input, and
        // feeField() gives null. Code that walks over the services has to allow for that.
        QVERIFY(!withPlatform.feeField(u"PLATFORM_DELIVERY"_qs));
        QCOMPARE(withPlatform.serviceName(u"PLATFORM_DELIVERY"_qs)->text(), u"PLATFORM_DELIVERY"_qs);
        QCOMPARE(withPlatform.findChild<QLabel *>(u"sellerProductShippingDynamic_PLATFORM_DELIVERY"_qs)->text(),
                 sellerProductFormTexts().sellerProductFormDynamicCalculation());
        // A service without a given fee hints 0.0. The 100 seen elsewhere comes from the form's
        // defaults and not from this section.
        QCOMPARE(withPlatform.feeField(u"HOME_DELIVERY"_qs)->placeholderText(), u"0.0"_qs);
        // A map with entries is taken as it is, and services missing from it get no row.
        QVERIFY(!withPlatform.serviceSwitch(u"SEVEN_ELEVEN"_qs));
        QVERIFY(withPlatform.card()->isExpanded());

        // An empty map is the special case: the five usual services are shown, all off and with
        // their fee fields disabled.
        ShippingSection empty({}, {}, false, threshold, {});
        for (const QString &key :
             {u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs, u"HILIFE"_qs, u"OK_MART"_qs}) {
            QVERIFY(empty.serviceSwitch(key));
            QVERIFY(!empty.serviceSwitch(key)->isChecked());
            QVERIFY(!empty.feeField(key)->isEnabled());
        }
        QVERIFY(!empty.card()->isExpanded());
    }

    // The image shell reads as its title, "，" and its description.
    void imageShellLabel()
    {
        ProductFormRig rig;
        rig.open();
        // The two texts are joined into one accessible name on the section's widget, so both are
        // read together. The comma between them is the full-width one, whatever the language.
        QCOMPARE(rig.find<QWidget>(u"sellerProductImagesSection"_qs)->accessibleName(),
                 sellerProductFormTexts().productImagesSectionTitle() + u"，"_qs
                     + sellerProductFormTexts().productImagesSectionDescription());
    }
};

// The macro creates the application object before the tests run, which widgets and the clipboard
// need. The moc file is included after it because the Q_OBJECT class is declared in a source file
// and not in a header.
QTEST_MAIN(SellerProductFormTest)
#include "tst_seller_product_form.moc"
