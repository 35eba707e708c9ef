// The checks before a product is saved: a new product's list of what is missing in its order, the negative
// values set to zero with the note, the stock left alone; an edit's checks one by one and which comes first, the
// empty SKUs saved as "default"; and, with platform delivery on, the pickup address, its coordinates and the
// pickup times in both modes. Through the page's validators, the toasts they show.
#include "features/seller/domain/seller_category_defaults.h"
#include "features/seller/domain/seller_product_validators.h"
#include "features/seller/presentation/product/seller_product_validation.h"

#include "core/ui_kit/app_toast.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QPushButton>
#include <QTest>

#include <functional>

#include "test_metatypes.h"

using namespace porlu::features::seller;
using porlu::api::Number;
using porlu::api::ProductCreateParam;
using porlu::core::AppToast;
using porlu::core::AppToastWidget;
using porlu::core::ToastKind;
using RecordType = porlu::api::ProductCreateParamProductTypeEnum;
using SellerProductPageValidatorsServiceType = porlu::api::ProductCreateParamPickupServiceTypesEnum;

namespace {

// Expected texts come from the same catalogue the validators are given, so the comparisons check
// which message is chosen and in what order, not its wording.
const porlu::l10n::AppLocalizations &sellerProductPageValidatorsL10n()
{
    return porlu::l10n::catalogue();
}

// A record that passes every check.
ProductCreateParam validRecord()
{
    // The defaults go in first and only what they leave open is written over them. The delivery
    // services and their fee are left as the defaults set them, and the edit rows that clear one
    // of the two rely on the other still being there.
    ProductCreateParam record = defaultSellerProductRecord(sellerProductPageValidatorsL10n());
    record.title = u"Pour-over kettle"_qs;
    record.description = u"Copper, 600 ml"_qs;
    record.price = Number(12.5);
    // Any name but "default" will do here: it lets the edit tests tell SKUs that were kept from
    // SKUs that were filled in.
    record.skus = porlu::api::TextSet{u"Red"_qs};
    return record;
}

// Takes the record by value and returns the changed copy. The map coordinates are not among the
// fields set here; they reach the validators as a separate argument, see kMapPoint.
ProductCreateParam withPlatformDelivery(ProductCreateParam record)
{
    record.enablePlatformDelivery = true;
    record.pickupAddress = u"No. 1 Roosevelt Rd"_qs;
    record.pickupTimeStart = u"09:00"_qs;
    record.pickupTimeEnd = u"18:00"_qs;
    return record;
}

// Two texts that both read as numbers, so a row that uses them cannot be refused for its
// coordinates.
const SellerProductPickupTexts kMapPoint{u"121.5"_qs, u"25.03"_qs};

using RecordChange = std::function<void(ProductCreateParam &)>;

} // namespace

// QTest keeps each data cell as a variant, so addColumn and QFETCH need this type registered. The
// macro has to stand at global scope, outside the unnamed namespace, and before the first use of
// the type.
Q_DECLARE_METATYPE(RecordChange)

class SellerProductPageValidatorsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;

    // Looks the toast up anew at each call, so a test that validates twice reads the one now
    // showing. Null when the window has none, which is what the tests for silence check.
    AppToastWidget *toast() const { return AppToast::current(m_window.get()); }

private Q_SLOTS:
    // Runs before every data function too, so the messages stored in the rows are already in the
    // language the validators will answer in.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    // Runs before each test function and again before each data row, so a toast left by one row
    // cannot be taken for the result of the next.
    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(600, 800);
        m_window->show();
        // A failure here makes QTest skip the test body, so no test goes on with a window that
        // never appeared.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    // Everything missing in one warning, each on its own line after the intro, with "Got it".
    void createListsWhatIsMissing()
    {
        const auto &l = sellerProductPageValidatorsL10n();
        ProductCreateParam record = validRecord();
        // Blanks alone count as no title for a new product. An edit lets the same kind of title
        // through, as the last row of editChecks_data shows.
        record.title = u"   "_qs;
        record.description = QString();
        record.price = Number(0.0);
        record.productType = RecordType::CREATOR_SUBSCRIPTION;
        // One above the highest duration that passes: 366 is accepted, 367 is not.
        record.subscriptionDurationDays = 367;
        // The validator gets the record by reference and may write to it, so a copy is kept to
        // show that a refused create changes nothing.
        const ProductCreateParam before = record;
        QVERIFY(!validateForCreate(record, m_window.get()));
        QVERIFY(record == before);
        QVERIFY(toast());
        QCOMPARE(toast()->kind(), ToastKind::warning);
        // The joined order is the rule under test: title, description, price, then duration. The
        // line breaks stand only between entries, with none after the last.
        QCOMPARE(toast()->message(),
                 l.sellerProductRequiredInfoIncomplete(
                     QStringList{l.pleaseEnterProductNameHint(), l.sellerProductFormDescriptionRequired(),
                                 l.productPriceMustBeGreaterThanZero(), l.sellerProductSubscriptionDurationInvalid()}
                         .join(u'\n')));
        // The comparison above has the catalogue on both sides and would hold in any language.
        // This literal pins the words themselves, and the line break between the intro and the
        // first entry.
        QVERIFY(toast()->message().startsWith(
            u"Please complete the following required information:\nPlease enter product name\n"_qs));
        auto *gotIt = toast()->findChild<QPushButton *>(u"appToastAction"_qs);
        QVERIFY(gotIt);
        QCOMPARE(gotIt->text(), l.gotIt());
    }

    // A typed price that is no amount of money is named as such in both modes, not as a price of 0, which the
    // record carries for it; without the typed text, or for a typed 0, the price of 0 or less stays the message.
    void typedPriceNamedForWhatIsWrong_data()
    {
        // An optional text keeps three cases apart: no typed text handed over, a text handed over
        // but empty, and a text with something in it.
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<double>("recorded");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("message"); // empty: passes
        const auto &l = sellerProductPageValidatorsL10n();
        QTest::newRow("letters") << std::optional<QString>(u"abc"_qs) << 0.0 << u"USDT"_qs
                                 << l.sellerProductFormPriceInvalid();
        QTest::newRow("12a") << std::optional<QString>(u"12a"_qs) << 0.0 << u"USDT"_qs
                             << l.sellerProductFormPriceInvalid();
        QTest::newRow("1.2.3") << std::optional<QString>(u"1.2.3"_qs) << 0.0 << u"USDT"_qs
                               << l.sellerProductFormPriceInvalid();
        // The recorded 12.345 is above 0 and would pass the price check alone; it is the typed
        // text with its three decimals that gets it refused. The 2 in the message is the number of
        // decimals allowed for this currency.
        QTest::newRow("too many decimals")
            << std::optional<QString>(u"12.345"_qs) << 12.345 << u"USDT"_qs << l.sellerProductFormDecimalsInvalid(2);
        // The limit depends on the currency: one decimal is too many for JPY, where 0 are allowed,
        // while 12.50 passes for USDT in the last row.
        QTest::newRow("cents of a yen price")
            << std::optional<QString>(u"12.5"_qs) << 12.5 << u"JPY"_qs << l.sellerProductFormDecimalsInvalid(0);
        QTest::newRow("zero typed") << std::optional<QString>(u"0"_qs) << 0.0 << u"USDT"_qs
                                    << l.productPriceMustBeGreaterThanZero();
        // A minus sign still makes a readable amount, so the complaint is about its size and not
        // its form.
        QTest::newRow("-5 typed") << std::optional<QString>(u"-5"_qs) << -5.0 << u"USDT"_qs
                                  << l.productPriceMustBeGreaterThanZero();
        QTest::newRow("nothing typed") << std::optional<QString>(QString()) << 0.0 << u"USDT"_qs
                                       << l.productPriceMustBeGreaterThanZero();
        QTest::newRow("no typed text") << std::optional<QString>() << 0.0 << u"USDT"_qs
                                       << l.productPriceMustBeGreaterThanZero();
        QTest::newRow("an amount") << std::optional<QString>(u"12.50"_qs) << 12.5 << u"USDT"_qs << QString();
    }
    void typedPriceNamedForWhatIsWrong()
    {
        QFETCH(std::optional<QString>, typed);
        QFETCH(double, recorded);
        QFETCH(QString, currency);
        QFETCH(QString, message);
        const auto &l = sellerProductPageValidatorsL10n();
        ProductCreateParam record = validRecord();
        record.price = Number(recorded);
        record.currency = *porlu::api::ProductCreateParamCurrencyEnum::fromWireText(currency);
        // Create and edit each get their own copy, because both checks may write to the record and
        // the second must start from the same values as the first.
        ProductCreateParam created = record;
        QCOMPARE(validateForCreate(created, m_window.get(), std::nullopt, typed), message.isEmpty());
        if (message.isEmpty()) {
            // A create that passes may still show an info note, so only a warning counts as a
            // failure here.
            QVERIFY(!toast() || toast()->kind() != ToastKind::warning);
        } else {
            QVERIFY(toast());
            // Create wraps even a single problem in its intro text; the edit below gives the same
            // message bare.
            QCOMPARE(toast()->message(), l.sellerProductRequiredInfoIncomplete(message));
        }
        ProductCreateParam edited = record;
        const SellerProductCheckResult edit = checkSellerProductForEdit(edited, l, std::nullopt, typed);
        QCOMPARE(edit.passed, message.isEmpty());
        // A passing edit has no warning at all; value_or turns that into the empty text with which
        // the rows mark a pass.
        QCOMPARE(edit.warning.value_or(QString()), message);
    }

    // The allowed range is 1 to 366 with both ends included. The rows stand on each side of both
    // limits, and a missing duration is refused like a 0.
    void subscriptionDays_data()
    {
        QTest::addColumn<std::optional<qint64>>("days");
        QTest::addColumn<bool>("passes");
        QTest::newRow("none") << std::optional<qint64>() << false;
        QTest::newRow("0") << std::optional<qint64>(0) << false;
        QTest::newRow("1") << std::optional<qint64>(1) << true;
        QTest::newRow("366") << std::optional<qint64>(366) << true;
        QTest::newRow("367") << std::optional<qint64>(367) << false;
    }
    void subscriptionDays()
    {
        QFETCH(std::optional<qint64>, days);
        QFETCH(bool, passes);
        for (const bool edit : {false, true}) {
            ProductCreateParam record =
                applyCategoryDefaultsToRecord(validRecord(), porlu::api::ProductCategoryEnum::CREATOR_SUBSCRIPTION,
                                              sellerProductPageValidatorsL10n());
            // Set after the category defaults, so the row's value is the one checked whatever
            // duration they bring; the "none" row clears it.
            record.subscriptionDurationDays = days;
            const SellerProductCheckResult result =
                edit ? checkSellerProductForEdit(record, sellerProductPageValidatorsL10n())
                     : checkSellerProductForCreate(record, sellerProductPageValidatorsL10n());
            QCOMPARE(result.passed, passes);
            // Searched for rather than compared, because create puts its intro before the message
            // and edit does not.
            if (!passes)
                QVERIFY(result.warning->contains(
                    sellerProductPageValidatorsL10n().sellerProductSubscriptionDurationInvalid()));
        }
    }

    // Saving goes on with the negative values at zero, named in order in the note.
    void createSetsNegativesToZero()
    {
        const auto &l = sellerProductPageValidatorsL10n();
        ProductCreateParam record = validRecord();
        record.minStock = -3;
        record.freeShippingThreshold = Number(-1.0);
        record.stockAlertThreshold = -2;
        record.shippingPreparationHours = -4;
        record.estimatedDeliveryDays = -5;
        QVERIFY(validateForCreate(record, m_window.get()));
        // Compared with an optional holding 0: the field must still be there with a zero in it,
        // not be emptied.
        QCOMPARE(record.minStock, std::optional<qint64>(0));
        QCOMPARE(record.freeShippingThreshold->toDouble(), 0.0);
        QCOMPARE(record.stockAlertThreshold, std::optional<qint64>(0));
        QCOMPARE(record.shippingPreparationHours, std::optional<qint64>(0));
        QCOMPARE(record.estimatedDeliveryDays, std::optional<qint64>(0));
        QVERIFY(toast());
        // An info toast goes with a result of true: the note tells what was changed and does not
        // stop the save. A refusal shows a warning instead.
        QCOMPARE(toast()->kind(), ToastKind::info);
        // One line for each changed field, in the fixed order minimum stock, free shipping, stock
        // alert, preparation time, delivery days.
        QCOMPARE(toast()->message(), l.sellerProductAutoAdjustedFields(QStringList{
                                         l.sellerProductAutoAdjustedToZero(l.minStock()),
                                         l.sellerProductAutoAdjustedToZero(l.freeShippingThreshold()),
                                         l.sellerProductAutoAdjustedToZero(l.stockAlertThresholdLabel()),
                                         l.sellerProductAutoAdjustedToZero(l.sellerProductPreparationTimeLabel()),
                                         l.sellerProductAutoAdjustedToZero(l.estimatedDeliveryDaysLabel())}
                                                                           .join(u'\n')));
        QVERIFY(toast()->findChild<QPushButton *>(u"appToastAction"_qs));

        // Only some negative, absent ones absent.
        AppToast::dismissCurrent(m_window.get());
        ProductCreateParam two = validRecord();
        two.minStock = -3;
        two.freeShippingThreshold = Number(-1.0);
        // An absent threshold has to stay absent. Filling it with 0 would put a value in the
        // record that nobody entered, and would add a third line to the note.
        two.stockAlertThreshold.reset();
        // Called without a window, so the note is read from the result and no toast is involved.
        const SellerProductCheckResult result = checkSellerProductForCreate(two, l);
        QVERIFY(result.passed);
        QCOMPARE(*result.adjusted,
                 l.sellerProductAutoAdjustedFields(l.sellerProductAutoAdjustedToZero(l.minStock()) + u'\n'
                                                   + l.sellerProductAutoAdjustedToZero(l.freeShippingThreshold())));
        QVERIFY(!two.stockAlertThreshold);
    }

    // A new product's stock is neither checked nor changed; nothing to say means no toast.
    void createLeavesTheStock()
    {
        ProductCreateParam record = validRecord();
        // Create accepts this and keeps the -5 as it is, whereas an edit refuses a stock of -1,
        // see editChecks_data.
        record.stock = -5;
        QVERIFY(validateForCreate(record, m_window.get()));
        QCOMPARE(record.stock, qint64(-5));
        QVERIFY(!toast());
        QVERIFY(record.skus == porlu::api::TextSet{u"Red"_qs});
    }

    // Each row breaks a valid record through its change. The first rows break one field each and
    // so name the message for it; the later ones break several, and the message expected there
    // shows which check comes first.
    void editChecks_data()
    {
        QTest::addColumn<RecordChange>("change");
        QTest::addColumn<QString>("message");
        const auto &l = sellerProductPageValidatorsL10n();
        QTest::newRow("empty title") << RecordChange([](ProductCreateParam &r) { r.title.clear(); })
                                     << l.pleaseEnterProductNameHint();
        QTest::newRow("price 0") << RecordChange([](ProductCreateParam &r) { r.price = Number(0.0); })
                                 << l.productPriceMustBeGreaterThanZero();
        QTest::newRow("stock -1") << RecordChange([](ProductCreateParam &r) { r.stock = -1; })
                                  << l.productStockCannotBeNegative();
        // What create sets to zero, an edit refuses: this and the other negative values below stop
        // the save with a message of their own.
        QTest::newRow("min stock") << RecordChange([](ProductCreateParam &r) { r.minStock = -1; })
                                   << l.minStockCannotBeNegative();
        QTest::newRow("free shipping") << RecordChange([](ProductCreateParam &r) {
            r.freeShippingThreshold = Number(-0.5);
        }) << l.freeShippingThresholdCannotBeNegative();
        QTest::newRow("stock alert") << RecordChange([](ProductCreateParam &r) { r.stockAlertThreshold = -1; })
                                     << l.stockAlertThresholdCannotBeNegative();
        QTest::newRow("preparation") << RecordChange([](ProductCreateParam &r) { r.shippingPreparationHours = -1; })
                                     << l.preparationTimeCannotBeNegative();
        // A deadline that is present but empty is refused, while one that is absent passes, as in
        // the last row. The optional has to keep the two apart.
        QTest::newRow("empty deadline") << RecordChange([](ProductCreateParam &r) {
            r.dailyShippingDeadline = QString();
        }) << l.pleaseEnterDailyDeadline();
        QTest::newRow("delivery days") << RecordChange([](ProductCreateParam &r) { r.estimatedDeliveryDays = -1; })
                                       << l.estimatedDeliveryDaysCannotBeNegative();
        QTest::newRow("no fee, whatever the services")
            << RecordChange([](ProductCreateParam &r) { r.pickupServiceTypeFees = {}; }) << l.pleaseSelectShippingFee();
        // The fee from the defaults is still there, so its check passes and the one for the
        // services is reached. With both gone the fee is named, see the row "the fee before the
        // services".
        QTest::newRow("no services") << RecordChange([](ProductCreateParam &r) { r.pickupServiceTypes.clear(); })
                                     << l.pleaseSelectSupportedShippingCompanies();
        QTest::newRow("a stock of -1 and an empty title: the title") << RecordChange([](ProductCreateParam &r) {
            r.stock = -1;
            r.title.clear();
        }) << l.pleaseEnterProductNameHint();
        QTest::newRow("deadline before delivery days") << RecordChange([](ProductCreateParam &r) {
            r.estimatedDeliveryDays = -1;
            r.dailyShippingDeadline = QString();
        }) << l.pleaseEnterDailyDeadline();
        QTest::newRow("delivery days before the services") << RecordChange([](ProductCreateParam &r) {
            r.estimatedDeliveryDays = -1;
            r.pickupServiceTypes.clear();
            r.pickupServiceTypeFees = {};
        }) << l.estimatedDeliveryDaysCannotBeNegative();
        QTest::newRow("the fee before the services") << RecordChange([](ProductCreateParam &r) {
            r.pickupServiceTypes.clear();
            r.pickupServiceTypeFees = {};
        }) << l.pleaseSelectShippingFee();
        // The address is missing too, but the price is named: the pickup checks come after the
        // field checks.
        QTest::newRow("the field checks before the pickup") << RecordChange([](ProductCreateParam &r) {
            r.enablePlatformDelivery = true;
            r.pickupAddress = QString();
            r.price = Number(-1.0);
        }) << l.productPriceMustBeGreaterThanZero();
        // An edit is looser than a create: blanks do for a title, and the description is not asked
        // for.
        QTest::newRow("passes: a title of blanks, no description, no deadline")
            << RecordChange([](ProductCreateParam &r) {
                   r.title = u"  "_qs;
                   r.description.clear();
                   r.dailyShippingDeadline.reset();
               })
            << QString();
    }
    void editChecks()
    {
        QFETCH(RecordChange, change);
        QFETCH(QString, message);
        ProductCreateParam record = validRecord();
        change(record);
        const bool passed = validateForEdit(record, m_window.get());
        QCOMPARE(passed, message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(!toast());
            // Has to leave here, as a passing row has no toast for the lines below to read.
            return;
        }
        QVERIFY(toast());
        QCOMPARE(toast()->kind(), ToastKind::warning);
        QCOMPARE(toast()->message(), message);
        // An edit names a single problem, with no intro and no button to confirm it; the lists
        // from create carry one.
        QVERIFY(!toast()->findChild<QPushButton *>(u"appToastAction"_qs));
    }

    // A creator subscription skips both delivery-service checks.
    void editOfASubscriptionSkipsTheServices()
    {
        ProductCreateParam record = applyCategoryDefaultsToRecord(
            validRecord(), porlu::api::ProductCategoryEnum::CREATOR_SUBSCRIPTION, sellerProductPageValidatorsL10n());
        // Makes sure the category really emptied both fields. If it had left them filled, the pass
        // below would say nothing about the checks being skipped.
        QVERIFY(record.pickupServiceTypes.isEmpty() && record.pickupServiceTypeFees.isEmpty());
        QVERIFY(checkSellerProductForEdit(record, sellerProductPageValidatorsL10n()).passed);
    }

    void editSavesEmptySkusAsDefault()
    {
        ProductCreateParam record = validRecord();
        record.skus = {};
        // The check itself writes "default" into the record it is given, so the caller has to save
        // that same record and not a copy taken before.
        QVERIFY(checkSellerProductForEdit(record, sellerProductPageValidatorsL10n()).passed);
        QVERIFY(record.skus == porlu::api::TextSet{u"default"_qs});
        ProductCreateParam kept = validRecord();
        QVERIFY(checkSellerProductForEdit(kept, sellerProductPageValidatorsL10n()).passed);
        QVERIFY(kept.skus == porlu::api::TextSet{u"Red"_qs});
        // A refused edit leaves them.
        ProductCreateParam refused = validRecord();
        // The empty title refuses the edit, so the SKUs must still be empty afterwards: the
        // replacement is only made when the edit passes.
        refused.skus = {};
        refused.title.clear();
        QVERIFY(!checkSellerProductForEdit(refused, sellerProductPageValidatorsL10n()).passed);
        QVERIFY(refused.skus.isEmpty());
    }

    void pickupChecks_data()
    {
        QTest::addColumn<RecordChange>("change");
        QTest::addColumn<std::optional<SellerProductPickupTexts>>("pickup");
        QTest::addColumn<QStringList>("problems");
        const auto &l = sellerProductPageValidatorsL10n();
        const QString address = l.sellerProductFormPickupAddressRequired();
        const QString start = l.sellerProductFormStartTimeRequired();
        const QString end = l.sellerProductFormEndTimeRequired();
        const QString format = l.sellerProductFormTimeFormatInvalid();
        const RecordChange none = [](ProductCreateParam &) {};
        QTest::newRow("all given") << none << std::optional(kMapPoint) << QStringList{};
        // A single blank stands for a missing address, so the text is trimmed before it is judged.
        QTest::newRow("empty address") << RecordChange([](ProductCreateParam &r) { r.pickupAddress = u" "_qs; })
                                       << std::optional(kMapPoint) << QStringList{address};
        QTest::newRow("the placeholder counts as none")
            << RecordChange([](ProductCreateParam &r) { r.pickupAddress = u"No default pickup address"_qs; })
            << std::optional(kMapPoint) << QStringList{address};
        // The address text is there, but one coordinate is empty. That is reported as a missing
        // address, with no message of its own for the coordinates.
        QTest::newRow("coordinates that are no numbers")
            << none << std::optional(SellerProductPickupTexts{QString(), u"25.03"_qs}) << QStringList{address};
        // One time is empty and the other absent, and both count as not given, each with its own
        // message.
        QTest::newRow("no times") << RecordChange([](ProductCreateParam &r) {
            r.pickupTimeStart = QString();
            r.pickupTimeEnd.reset();
        }) << std::optional(kMapPoint)
                                  << QStringList{start, end};
        // 24:00 lies past the last time of a day, 23:59, and the leading blank of the second time
        // is not trimmed away. The message appears twice, once for each time, and is not merged.
        QTest::newRow("times not HH:MM") << RecordChange([](ProductCreateParam &r) {
            r.pickupTimeStart = u"24:00"_qs;
            r.pickupTimeEnd = u" 09:00"_qs;
        }) << std::optional(kMapPoint) << QStringList{format, format};
        // The order is address, start, end. "9:5" lacks the leading zeros and so is a wrong format
        // rather than a missing time.
        QTest::newRow("everything, in order") << RecordChange([](ProductCreateParam &r) {
            r.pickupAddress.reset();
            r.pickupTimeStart = u"9:5"_qs;
            r.pickupTimeEnd = QString();
        }) << std::optional(kMapPoint) << QStringList{address, format, end};
        // With delivery off nothing about the pickup is looked at, not even the coordinates, which
        // are both empty here.
        QTest::newRow("platform delivery off") << RecordChange([](ProductCreateParam &r) {
            r.enablePlatformDelivery = false;
            r.pickupAddress = QString();
            r.pickupTimeStart = QString();
        }) << std::optional(SellerProductPickupTexts{})
                                               << QStringList{};
    }
    void pickupChecks()
    {
        QFETCH(RecordChange, change);
        QFETCH(std::optional<SellerProductPickupTexts>, pickup);
        QFETCH(QStringList, problems);
        const auto &l = sellerProductPageValidatorsL10n();
        // Delivery is switched on before the row's change is applied, so the change can switch it
        // off again or overwrite the fields just filled in.
        ProductCreateParam record = withPlatformDelivery(validRecord());
        change(record);
        QCOMPARE(sellerProductPickupProblems(record, l, pickup), problems);

        // A new product lists them after the fields it misses.
        ProductCreateParam created = record;
        // The empty title makes create refuse every row, even those without a pickup problem, so
        // there is always a list to read. For "all given" it holds the title alone.
        created.title.clear();
        const bool createPassed = validateForCreate(created, m_window.get(), pickup);
        QVERIFY(!createPassed);
        QCOMPARE(toast()->message(), l.sellerProductRequiredInfoIncomplete(
                                         (QStringList{l.pleaseEnterProductNameHint()} + problems).join(u'\n')));

        // An edit shows the first.
        ProductCreateParam edited = record;
        QCOMPARE(validateForEdit(edited, m_window.get(), pickup), problems.isEmpty());
        // Only compared when the row has problems, because a passing edit has no message to match.
        // For "everything, in order" the address is shown and the two times are left out.
        if (!problems.isEmpty())
            QCOMPARE(toast()->message(), problems.first());
    }
};

// Supplies the main function with the application object that widgets need, then runs the private
// slots as tests. The moc include has to follow, because the class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_MAIN(SellerProductPageValidatorsTest)
#include "tst_seller_product_page_validators.moc"
