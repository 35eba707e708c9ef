/*
 * Turns a product into an admin edit form and the filled form back into an update record.
 * applyProductShippingInitialData first fills the carrier flags and fee fields,
 * buildAdminProductFormConfig then wraps them with the other fields, validators and initial
 * values, and buildAdminProductUpdateParam reads the form state and merges in what the form does
 * not show. Carriers pass through three vocabularies on the way: form keys, shipping companies and
 * service types. A change of status alone skips the form and builds its record from the product.
 */
#include "features/admin/commerce/admin_product_form.h"

#include "features/admin/framework/admin_number_text.h"

#include "core/utils/logger_config.h"
#include "core/utils/parse_string_or_null.h"

#include "localizations_scope.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace porlu::features::admin {

using api::OrderShippingCompanyEnum;
using api::ProductStatusEnum;
using api::ProductUpdateParam;
using UpdateServiceType = api::ProductUpdateParamPickupServiceTypesEnum;
using UpdateCurrency = api::ProductUpdateParamCurrencyEnum;

namespace {

const core::Logger &adminProductLog()
{
    return core::LoggerConfig::getLogger(u"AdminProductManagement"_qs);
}

// Fee keys the form shows through one of its carriers: the carriers themselves and the home-delivery firms.
bool isFormCarrierFeeKey(const QString &key)
{
    // Has to hold each key of homeDeliveryFeeKeys(). A key missing here would count as one the
    // form cannot show, and buildAdminProductUpdateParam would copy its old fee back beside the
    // HOME_DELIVERY fee from the form.
    static const QStringList keys{
        u"HOME_DELIVERY"_qs,       u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs, u"HILIFE"_qs,     u"OK_MART"_qs,
        u"BLACK_CAT"_qs,           u"HCT"_qs,          u"KERRY"_qs,       u"SF_EXPRESS"_qs, u"HOME_DELIVERY_EXPRESS"_qs,
        u"TAIWAN_HOME_DELIVERY"_qs};
    return keys.contains(key);
}

const QStringList &homeDeliveryFeeKeys()
{
    // Used as a membership test, so the order here does not rank the firms. Where a product has
    // several of these fees, the order of its own fee map decides which one is shown.
    static const QStringList keys{u"BLACK_CAT"_qs,
                                  u"HCT"_qs,
                                  u"KERRY"_qs,
                                  u"SF_EXPRESS"_qs,
                                  u"HOME_DELIVERY_EXPRESS"_qs,
                                  u"TAIWAN_HOME_DELIVERY"_qs,
                                  u"HOME_DELIVERY"_qs};
    return keys;
}

// The fee a carrier the product offers without one is ticked at: 100 home delivery, 60 a store.
QString usualCarrierFeeText(const QString &key)
{
    // Kept as text because it goes straight into a fee field. buildAdminProductUpdateParam later
    // compares it as a number, so "100.0" and a typed "100" count as the same fee.
    return key == u"HOME_DELIVERY" ? u"100.0"_qs : u"60"_qs;
}

// Whether the product's own fee map has a fee the form shows on this carrier.
bool productHasCarrierFee(const api::Product &product, const QString &key)
{
    // A store carrier has its fee under its own key. HOME_DELIVERY stands for a group, so a fee
    // under BLACK_CAT alone already counts as its fee.
    if (key != u"HOME_DELIVERY")
        return product.pickupServiceTypeFees.contains(key);
    for (const auto &[feeKey, fee] : product.pickupServiceTypeFees) {
        if (homeDeliveryFeeKeys().contains(feeKey))
            return true;
    }
    return false;
}

// A whole number stays an integer and so keeps its exact value; anything else goes through a
// double.
api::Number numberOfDecimal(const AdminNumber &number)
{
    if (number.integer)
        return api::Number(*number.integer);
    return api::Number(number.decimal.toDouble());
}

QString plainNumberText(const api::Number &value)
{
    // Fifteen significant digits hide the binary remainder of a double: 0.1 reads 0.1 and not
    // 0.10000000000000001. The format also drops trailing zeros, so 19.90 reads 19.9.
    return value.isInteger() ? QString::number(value.toInt()) : QString::number(value.toDouble(), 'g', 15);
}

// Measures the text without outer spaces; a text of exactly the limit passes.
std::optional<QString> lengthAbove(const QVariant &value, int limit, const QString &message)
{
    return value.toString().trimmed().size() > limit ? std::optional<QString>(message) : std::nullopt;
}

} // namespace

// Built anew on each call, so the labels come from the localisation in force at that moment. The
// order is also the order of the form's status menu.
QList<std::pair<ProductStatusEnum, QString>> ProductStatusConfig::statusLabels()
{
    const auto &l = l10n::catalogue();
    return {
        {ProductStatusEnum::ON_SALE, l.productStatusOnSale()},
        {ProductStatusEnum::OFF_SALE, l.productStatusOffSale()},
        {ProductStatusEnum::PENDING_REVIEW, l.productStatusPendingReview()},
        {ProductStatusEnum::DELETED, l.productStatusDeleted()},
    };
}

// No status, and a status the list above does not hold, such as the enum's unknown placeholder,
// both end at the "unknown" text.
QString ProductStatusConfig::getStatusText(std::optional<ProductStatusEnum> status)
{
    if (status) {
        for (const auto &[value, label] : statusLabels()) {
            if (value == *status)
                return label;
        }
    }
    return l10n::catalogue().transactionUnknown();
}

QString ProductStatusConfig::getStatusText(const QString &statusCode)
{
    // A code that cannot be read arrives as an empty or unlisted status and so gets the "unknown"
    // text as well.
    return getStatusText(ProductStatusEnum::fromWireText(statusCode));
}

QString ProductStatusConfig::getCategoryText(const QString &categoryCode)
{
    const auto &l = l10n::catalogue();
    // The codes match those of productCategoryOptions(), but the labels here are localised while
    // the ones there are fixed. A new category needs an entry in both lists, or it shows as
    // unknown here or is missing from the form's menu.
    const QList<std::pair<QString, QString>> labels{
        {u"ELECTRONICS"_qs, l.categoryElectronics()},
        {u"MOBILE"_qs, l.categoryMobile()},
        {u"CLOTHING"_qs, l.categoryClothing()},
        {u"SHOES"_qs, l.categoryShoes()},
        {u"BAGS"_qs, l.categoryBags()},
        {u"BEAUTY"_qs, l.categoryBeauty()},
        {u"HEALTH"_qs, l.categoryHealth()},
        {u"FOOD"_qs, l.categoryFood()},
        {u"HOME"_qs, l.categoryHome()},
        {u"FURNITURE"_qs, l.categoryFurniture()},
        {u"BABY"_qs, l.categoryBaby()},
        {u"TOYS"_qs, l.categoryToys()},
        {u"PET_SUPPLIES"_qs, l.categoryPetSupplies()},
        {u"SPORTS"_qs, l.categorySports()},
        {u"OUTDOOR"_qs, l.categoryOutdoor()},
        {u"AUTOMOTIVE"_qs, l.categoryAutomotive()},
        {u"BOOKS"_qs, l.categoryBooks()},
        {u"SECOND_HAND"_qs, l.categorySecondHand()},
        {u"SERVICE"_qs, l.categoryService()},
        {u"OTHER"_qs, l.categoryOther()},
    };
    for (const auto &[code, label] : labels) {
        if (code == categoryCode)
            return label;
    }
    return l.transactionUnknown();
}

const QList<ProductCategoryConfig> &productCategoryOptions()
{
    // The first entry has no code and is not a category; buildAdminProductFormConfig leaves it out
    // of the menu. The codes are the wire texts that the update record sends.
    static const QList<ProductCategoryConfig> options{
        {u"全部"_qs, QString()},
        {u"電子產品"_qs, u"ELECTRONICS"_qs},
        {u"手機"_qs, u"MOBILE"_qs},
        {u"服飾"_qs, u"CLOTHING"_qs},
        {u"鞋子"_qs, u"SHOES"_qs},
        {u"包包"_qs, u"BAGS"_qs},
        {u"美妝"_qs, u"BEAUTY"_qs},
        {u"健康"_qs, u"HEALTH"_qs},
        {u"食品"_qs, u"FOOD"_qs},
        {u"居家"_qs, u"HOME"_qs},
        {u"家具"_qs, u"FURNITURE"_qs},
        {u"嬰兒用品"_qs, u"BABY"_qs},
        {u"玩具"_qs, u"TOYS"_qs},
        {u"寵物用品"_qs, u"PET_SUPPLIES"_qs},
        {u"運動"_qs, u"SPORTS"_qs},
        {u"戶外"_qs, u"OUTDOOR"_qs},
        {u"汽車用品"_qs, u"AUTOMOTIVE"_qs},
        {u"書籍"_qs, u"BOOKS"_qs},
        {u"二手商品"_qs, u"SECOND_HAND"_qs},
        {u"跑腿服務"_qs, u"SERVICE"_qs},
        {u"其他"_qs, u"OTHER"_qs},
    };
    return options;
}

// These keys tie the form together: they index the flags and the fee fields, set the order in
// which the carriers are read, and become the keys of the saved fees.
const QStringList &adminCarrierKeys()
{
    static const QStringList keys{u"HOME_DELIVERY"_qs, u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs, u"HILIFE"_qs,
                                  u"OK_MART"_qs};
    return keys;
}

QList<OrderShippingCompanyEnum> adminCarrierCompanies(const QString &carrierKey)
{
    using C = OrderShippingCompanyEnum;
    // Home delivery is one line in the form but covers seven companies. The other carrier keys are
    // read as the wire text of a single company, and a key that cannot be read gives an empty
    // list.
    if (carrierKey == u"HOME_DELIVERY")
        return {C::BLACK_CAT,           C::HCT, C::KERRY, C::SF_EXPRESS, C::PLATFORM_DELIVERY, C::HOME_DELIVERY_EXPRESS,
                C::TAIWAN_HOME_DELIVERY};
    if (const std::optional<C> company = C::fromWireText(carrierKey))
        return {*company};
    return {};
}

// Blank and malformed text both give none, so a caller cannot tell them apart. The form's
// validators are what reports a malformed entry.
std::optional<qint64> parseIntOrNull(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return readAdminInteger(text);
}

std::optional<double> parseDoubleOrNull(const QString &text, std::optional<double> fallback)
{
    // The fallback serves blank text alone. With a fallback of 121.5, "" gives 121.5 while "abc"
    // gives none.
    if (text.trimmed().isEmpty())
        return fallback;
    const std::optional<core::DecimalAmount> value = readAdminDecimal(text);
    // An amount beyond the range of a double would turn into infinity, so it is refused like
    // malformed text.
    if (!value || !std::isfinite(value->toDouble()))
        return std::nullopt;
    return value->toDouble();
}

api::TextSet parseSkus(const QString &text)
{
    api::TextSet skus;
    if (text.trimmed().isEmpty())
        return skus;
    // Empty pieces are passed over: "A1, ,B2," gives A1 and B2.
    for (const QString &piece : text.split(u',')) {
        const QString sku = piece.trimmed();
        if (!sku.isEmpty())
            skus.insert(sku);
    }
    return skus;
}

QString getCurrencyDisplayName(UpdateCurrency currency)
{
    if (currency == UpdateCurrency::unknown_default_open_api)
        return u"Unknown"_qs;
    return currency.wireText();
}

// Drops the enum's placeholder for unrecognised values, so the menu cannot offer it as a currency.
QList<UpdateCurrency> adminProductCurrencies()
{
    QList<UpdateCurrency> currencies;
    for (const UpdateCurrency currency : UpdateCurrency::values()) {
        if (currency != UpdateCurrency::unknown_default_open_api)
            currencies.append(currency);
    }
    return currencies;
}

// Reads the carrier part of the form into fees by carrier key and the companies behind them.
// Nothing is reported to the user: a problem goes to the log, and the carrier concerned is left
// out of both lists.
ParsedShippingCompanies parseShippingCompaniesFromForm(const FormStateData &data)
{
    ParsedShippingCompanies parsed;
    const QString flagsKey = u"shippingCompanies_checkboxes"_qs;
    const QString feesKey = u"shippingCompanies_controllers"_qs;
    // Both maps are needed, one telling which carriers are ticked and the other what they cost.
    // Without either the result is empty, which reads the same as a form with no carrier ticked.
    if (!data.otherValues.contains(flagsKey) || !data.otherValues.contains(feesKey)) {
        adminProductLog().severe(u"Missing shipping company data"_qs);
        return parsed;
    }
    const FormCheckboxMap flags = data.checkboxes(u"shippingCompanies"_qs);
    const FormControllerMap fees = data.feeControllers(u"shippingCompanies"_qs);
    // The form's display order, not the map's sorted one.
    for (const QString &key : adminCarrierKeys()) {
        // An unticked carrier is passed over even if its fee field still holds a number.
        if (!flags.value(key) || !fees.value(key))
            continue;
        const QString text = fees.value(key)->text().trimmed();
        if (text.isEmpty()) {
            adminProductLog().warning(u"Empty shipping fee for "_qs + key);
            continue;
        }
        const std::optional<double> fee = parseDoubleOrNull(text);
        // The fee has to be above zero, so a ticked carrier at 0 is left out with its companies.
        if (!fee || *fee <= 0) {
            adminProductLog().warning(u"Invalid shipping fee for "_qs + key + u": "_qs + text);
            continue;
        }
        parsed.fees.insert(key, *fee);
        // One fee can stand for several companies: HOME_DELIVERY at 100 and HILIFE at 60 give two
        // fees and eight companies.
        for (const OrderShippingCompanyEnum company : adminCarrierCompanies(key)) {
            if (!parsed.companies.contains(company))
                parsed.companies.append(company);
        }
    }
    return parsed;
}

QList<UpdateServiceType> convertShippingCompaniesToServiceTypes(const QList<OrderShippingCompanyEnum> &companies)
{
    QList<UpdateServiceType> types;
    for (const OrderShippingCompanyEnum company : companies) {
        // Home delivery is the starting value, and the switch changes it for the four store chains
        // alone. The seven companies of the home-delivery carrier therefore fall together into one
        // service type, as does a company the switch does not name.
        UpdateServiceType type = UpdateServiceType::HOME_DELIVERY;
        switch (company.value()) {
        case OrderShippingCompanyEnum::SEVEN_ELEVEN: type = UpdateServiceType::SEVEN_ELEVEN; break;
        case OrderShippingCompanyEnum::FAMILY_MART: type = UpdateServiceType::FAMILY_MART; break;
        case OrderShippingCompanyEnum::HILIFE: type = UpdateServiceType::HILIFE; break;
        case OrderShippingCompanyEnum::OK_MART: type = UpdateServiceType::OK_MART; break;
        default: break;
        }
        // Keeps each type once, at the place where it first came up.
        if (!types.contains(type))
            types.append(type);
    }
    return types;
}

// Works in three passes, each overriding the one before: clear the carriers, tick the offered
// services at the usual fee, then put in the product's real fees. In another order the usual fee
// would cover the real one: a HILIFE service with a fee of 45 is first set to 60 and then to 45.
void applyProductShippingInitialData(FormCheckboxMap &flags, FormControllerMap &fees, const api::Product &product)
{
    for (const QString &key : adminCarrierKeys()) {
        flags.insert(key, false);
        // An existing field is reused and just emptied, so a view bound to it stays connected.
        // After this loop each carrier key has a field, which is why the later passes use it
        // without a test.
        if (!fees.value(key))
            fees.insert(key, std::make_shared<FormTextController>());
        fees.value(key)->setText(QString());
    }
    const api::OrderedMap<api::Number> &productFees = product.pickupServiceTypeFees;
    // A service the product offers without a fee is ticked at the usual fee (100 home delivery, 60 a store):
    // left unticked, an unchanged save would drop it.
    for (const api::ProductPickupServiceTypesEnum type : product.pickupServiceTypes) {
        const QString key = type.wireText();
        // A service without a line of its own in the form, such as platform delivery, is skipped
        // here; buildAdminProductUpdateParam carries that one over.
        if (!adminCarrierKeys().contains(key))
            continue;
        flags.insert(key, true);
        fees.value(key)->setText(usualCarrierFeeText(key));
    }
    if (productFees.isEmpty())
        return;
    for (const auto &[key, fee] : productFees) {
        // The first home-delivery fee in the product's map order fills the shared field and ends
        // the search. With BLACK_CAT at 90 ahead of HCT at 110 the form shows 90.
        if (!homeDeliveryFeeKeys().contains(key))
            continue;
        flags.insert(u"HOME_DELIVERY"_qs, true);
        fees.value(u"HOME_DELIVERY"_qs)->setText(AdminNumberText::withPoint(fee));
        break;
    }
    for (const QString &key : {u"SEVEN_ELEVEN"_qs, u"FAMILY_MART"_qs, u"HILIFE"_qs, u"OK_MART"_qs}) {
        if (const api::Number *fee = productFees.find(key)) {
            // A fee is enough to tick the carrier, even where the product's service types do not
            // list it.
            flags.insert(key, true);
            fees.value(key)->setText(plainNumberText(*fee));
        }
    }
}

// Describes the form: fields in display order with their validators, then the initial values under
// the same keys. Many validators hold a reference to `l` and look up their message when they run,
// so `l` has to outlive the returned config. The keys are read again by
// buildAdminProductUpdateParam and must stay the same in both.
FormConfig buildAdminProductFormConfig(const l10n::AppLocalizations &l, const api::Product &product,
                                       const FormCheckboxMap &flags, const FormControllerMap &fees)
{
    const QString basic = l.adminProductFormGroupBasicInfo();
    const QString shipping = l.adminProductFormGroupShipping();
    const QString location = l.adminProductFormGroupLocation();
    const QString skuGroup = l.adminProductFormGroupSku();
    using Check = std::function<std::optional<QString>(const QVariant &)>;
    const auto text = [](QString key, QString label, QString group, QString hint, bool required, Check check) {
        FormFieldConfig field;
        field.key = std::move(key);
        field.label = std::move(label);
        field.groupTitle = std::move(group);
        field.hint = std::move(hint);
        field.isRequired = required;
        field.validator = std::move(check);
        return field;
    };
    // The reference to the group title is used just during this call. The validator lives on in
    // the config, so it holds its own copy of the message.
    const auto dropdown = [&basic](QString key, QString label, QList<FormMenuItem> items, QString required) {
        FormFieldConfig field;
        field.key = std::move(key);
        field.label = std::move(label);
        field.type = FieldType::dropdown;
        field.groupTitle = basic;
        field.items = std::move(items);
        field.isRequired = true;
        field.validator = [required](const QVariant &value) -> std::optional<QString> {
            if (!value.isValid() || value.isNull() || value.toString().isEmpty())
                return required;
            return std::nullopt;
        };
        return field;
    };
    // A decimal field: blank passes unless required, then the number and its bounds.
    const auto decimalCheck = [](std::optional<QString> required, QString invalid, std::optional<double> min,
                                 QString belowMin, std::optional<double> max, QString aboveMax) -> Check {
        // Copies the bounds and messages, as the check runs long after this function has returned.
        // Both bounds are inclusive: with 0 and 999999, "0" and "999999" pass, "-1" gets the lower
        // message and "1000000" the upper one.
        return [=](const QVariant &value) -> std::optional<QString> {
            const QString entered = value.toString().trimmed();
            if (entered.isEmpty())
                return required;
            const std::optional<core::DecimalAmount> number = readAdminDecimal(entered);
            if (!number)
                return invalid;
            if (min && number->toDouble() < *min)
                return belowMin;
            if (max && number->toDouble() > *max)
                return aboveMax;
            return std::nullopt;
        };
    };

    FormConfig config;
    QList<FormFieldConfig> &fields = config.fields;
    fields.append(text(u"title"_qs, l.productName(), basic, l.enterProductName(), true,
                       [&l](const QVariant &value) -> std::optional<QString> {
                           // Measured without outer spaces, just as buildAdminProductUpdateParam
                           // trims the title before sending it. Lengths from 2 to 100 pass.
                           const qsizetype length = value.toString().trimmed().size();
                           if (length == 0)
                               return l.adminProductNameRequired();
                           if (length < 2)
                               return l.adminProductFormNameMinLength();
                           if (length > 100)
                               return l.adminProductFormNameMaxLength();
                           return std::nullopt;
                       }));
    fields.append(text(u"description"_qs, l.productDescription2(), basic, l.describeProductFeaturesAndFunctions(), true,
                       [&l](const QVariant &value) -> std::optional<QString> {
                           // Trimmed in the same way as the title; 10 to 1000 characters pass.
                           const qsizetype length = value.toString().trimmed().size();
                           if (length == 0)
                               return l.adminProductFormDescriptionRequired();
                           if (length < 10)
                               return l.adminProductFormDescriptionMinLength();
                           if (length > 1000)
                               return l.adminProductFormDescriptionMaxLength();
                           return std::nullopt;
                       }));
    // A price of zero is accepted, since the lower bound itself passes.
    fields.append(text(u"price"_qs, l.price(), basic, l.enterProductPrice(), true,
                       decimalCheck(l.adminProductFormPriceRequired(), l.adminProductFormPriceInvalid(), 0,
                                    l.adminProductFormPriceNegative(), 999999, l.adminProductFormPriceMax())));
    QList<FormMenuItem> currencies;
    // The menu's value is the wire text, which buildAdminProductUpdateParam turns back into the
    // enum; the display name is for the eye alone.
    for (const UpdateCurrency currency : adminProductCurrencies())
        currencies.append({currency.wireText(), getCurrencyDisplayName(currency)});
    fields.append(
        dropdown(u"currency"_qs, l.adminProductFormCurrencyLabel(), currencies, l.adminProductFormCurrencyRequired()));
    fields.append(text(u"stock"_qs, l.stock(), basic, l.adminProductFormStockHint(), true,
                       [&l](const QVariant &value) -> std::optional<QString> {
                           const QString entered = value.toString().trimmed();
                           if (entered.isEmpty())
                               return l.adminProductFormStockRequired();
                           // Read as an integer, so a text that is no whole number gets the
                           // "invalid" message before the range is looked at.
                           const std::optional<qint64> stock = readAdminInteger(entered);
                           if (!stock)
                               return l.adminProductFormStockInvalid();
                           if (*stock < 0)
                               return l.adminProductFormStockNegative();
                           // This limit is exclusive: 999999 passes and 1000000 does not.
                           if (*stock >= 1000000)
                               return l.adminProductFormStockMax();
                           return std::nullopt;
                       }));
    QList<FormMenuItem> categories;
    for (const ProductCategoryConfig &option : productCategoryOptions()) {
        // Leaves out the entry without a code, which would fail the required check of the dropdown
        // if it were picked.
        if (!option.value.isEmpty())
            categories.append({option.value, option.label});
    }
    fields.append(dropdown(u"category"_qs, l.category(), categories, l.adminProductFormCategoryRequired()));
    QList<FormMenuItem> statuses;
    for (const auto &[status, label] : ProductStatusConfig::statusLabels())
        statuses.append({status.wireText(), label});
    fields.append(dropdown(u"status"_qs, l.status(), statuses, l.adminProductFormStatusRequired()));
    fields.append(text(u"brand"_qs, l.brand(), basic, l.enterBrandNameOptional(), false,
                       [&l](const QVariant &value) { return lengthAbove(value, 50, l.adminProductFormBrandMax()); }));
    fields.append(text(u"purchaseUrl"_qs, l.adminProductFormPurchaseUrlLabel(), basic, l.eGHttpsExampleCom(), false,
                       [&l](const QVariant &value) -> std::optional<QString> {
                           const QString entered = value.toString().trimmed();
                           if (entered.isEmpty())
                               return std::nullopt;
                           if (!entered.startsWith(u"http://") && !entered.startsWith(u"https://"))
                               return l.adminProductFormPurchaseUrlInvalid();
                           return lengthAbove(value, 500, l.adminProductFormUrlMax());
                       }));
    FormFieldConfig shippingFee =
        text(u"shippingFee"_qs, l.shippingFee(), shipping, l.enterShippingFee(), false,
             decimalCheck(std::nullopt, l.adminProductFormShippingFeeInvalid(), 0,
                          l.adminProductFormShippingFeeNegative(), 9999, l.adminProductFormShippingFeeMax()));
    // The update record has no shipping fee: what is typed here could never be saved.
    shippingFee.readOnly = true;
    fields.append(shippingFee);
    fields.append(text(u"shippingPreparationHours"_qs, l.adminProductFormPreparationHoursLabel(), shipping,
                       l.adminProductFormPreparationHoursHint(), false,
                       [&l](const QVariant &value) -> std::optional<QString> {
                           const QString entered = value.toString().trimmed();
                           if (entered.isEmpty())
                               return std::nullopt;
                           const std::optional<qint64> hours = readAdminInteger(entered);
                           if (!hours)
                               return l.adminProductFormPreparationHoursInvalid();
                           if (*hours < 0)
                               return l.adminProductFormPreparationHoursNegative();
                           // The bounds are inclusive, so both 0 and 168 pass.
                           if (*hours > 168)
                               return l.adminProductFormPreparationHoursMax();
                           return std::nullopt;
                       }));
    fields.append(text(u"dailyShippingDeadline"_qs, l.adminProductFormDailyDeadlineLabel(), shipping, l.formatHhMmEG(),
                       false, [&l](const QVariant &value) -> std::optional<QString> {
                           // Takes hours with one or two digits but minutes with exactly two:
                           // "9:05" and "23:59" pass, "9:5" and "24:00" do not. Being static, the
                           // pattern is built once.
                           static const QRegularExpression cutoff(u"^([01]?[0-9]|2[0-3]):[0-5][0-9]$"_qs);
                           const QString entered = value.toString().trimmed();
                           if (entered.isEmpty() || cutoff.match(entered).hasMatch())
                               return std::nullopt;
                           return l.adminProductFormTimeFormatInvalid();
                       }));
    fields.append(text(
        u"shippingDescription"_qs, l.shippingDescription(), shipping, l.enterShippingNotes(), false,
        [&l](const QVariant &value) { return lengthAbove(value, 500, l.adminProductFormShippingDescriptionMax()); }));
    fields.append(text(u"freeShippingThreshold"_qs, l.freeShippingThreshold(), shipping, l.enterFreeShippingThreshold(),
                       false,
                       decimalCheck(std::nullopt, l.adminProductFormFreeShippingThresholdInvalid(), 0,
                                    l.adminProductFormFreeShippingThresholdNegative(), 999999,
                                    l.adminProductFormFreeShippingThresholdMax())));
    // Both bounds share one message, as the text names the whole range. The same goes for the
    // latitude below.
    fields.append(text(u"longitude"_qs, l.longitude(), location, l.enterLongitude(), false,
                       decimalCheck(std::nullopt, l.adminProductFormLongitudeInvalid(), -180,
                                    l.adminProductFormLongitudeRange(), 180, l.adminProductFormLongitudeRange())));
    fields.append(text(u"latitude"_qs, l.latitude(), location, l.enterLatitude(), false,
                       decimalCheck(std::nullopt, l.adminProductFormLatitudeInvalid(), -90,
                                    l.adminProductFormLatitudeRange(), 90, l.adminProductFormLatitudeRange())));
    fields.append(text(u"skus"_qs, l.adminProductFormSkuLabel(), skuGroup, l.enterSkusSeparatedByCommas(), false,
                       [&l](const QVariant &value) -> std::optional<QString> {
                           const QString entered = value.toString();
                           if (entered.trimmed().isEmpty())
                               return std::nullopt;
                           QStringList pieces;
                           for (const QString &piece : entered.split(u',')) {
                               // Splits as parseSkus does, so the check counts the pieces that
                               // would be saved and ignores stray commas. A repeated SKU counts
                               // each time here.
                               if (!piece.trimmed().isEmpty())
                                   pieces.append(piece.trimmed());
                           }
                           if (pieces.size() > 20)
                               return l.adminProductFormSkuCountMax();
                           for (const QString &piece : std::as_const(pieces)) {
                               if (piece.size() > 50)
                                   return l.adminProductFormSkuItemMax();
                           }
                           return std::nullopt;
                       }));
    // This field has no validator and no initial value under its own key. Its state lies in the
    // two entries whose keys add "_checkboxes" and "_controllers", and its fees are checked when
    // parseShippingCompaniesFromForm reads them.
    FormFieldConfig carriers;
    carriers.key = u"shippingCompanies"_qs;
    carriers.label = l.carrierShippingFeeSettings();
    carriers.type = FieldType::shippingCompanies;
    carriers.groupTitle = l.adminLogisticsConfig();
    fields.append(carriers);

    const auto numberOr = [](const std::optional<api::Number> &value, const QString &fallback) {
        return value ? plainNumberText(*value) : fallback;
    };
    // A missing coordinate becomes empty text and not 0, which would be a real place.
    const auto doubleOr = [](const std::optional<double> &value) {
        return value ? QString::number(*value, 'g', 15) : QString();
    };
    QVariantMap &initial = config.initialValues;
    initial.insert(u"title"_qs, product.title);
    initial.insert(u"description"_qs, product.description);
    initial.insert(u"price"_qs, plainNumberText(product.price));
    initial.insert(u"stock"_qs, QString::number(product.stock));
    // A product without a currency starts with an invalid value, which the dropdown's validator
    // refuses until the admin picks one.
    initial.insert(u"currency"_qs, product.currency ? QVariant(product.currency->wireText()) : QVariant());
    initial.insert(u"category"_qs, product.category.wireText());
    initial.insert(u"status"_qs, product.status.wireText());
    initial.insert(u"brand"_qs, product.brand.value_or(QString()));
    initial.insert(u"purchaseUrl"_qs, product.purchaseUrl.value_or(QString()));
    initial.insert(u"shippingFee"_qs, numberOr(product.shippingFee, QString()));
    // A product without preparation hours starts at 24, and the deadline below starts at 18:00.
    // These are ordinary field values, so a save sends them like typed ones.
    initial.insert(u"shippingPreparationHours"_qs,
                   product.shippingPreparationHours ? QString::number(*product.shippingPreparationHours) : u"24"_qs);
    initial.insert(u"dailyShippingDeadline"_qs, product.dailyShippingDeadline.value_or(u"18:00"_qs));
    initial.insert(u"shippingDescription"_qs, product.shippingDescription.value_or(QString()));
    // A missing threshold starts at 2000, while a missing shipping fee above stays blank.
    initial.insert(u"freeShippingThreshold"_qs, numberOr(product.freeShippingThreshold, u"2000"_qs));
    initial.insert(u"longitude"_qs, doubleOr(product.pickupLongitude));
    initial.insert(u"latitude"_qs, doubleOr(product.pickupLatitude));
    // Joined with a comma and a space; parseSkus splits at the comma and trims, so an unchanged
    // field gives the same SKUs back.
    initial.insert(u"skus"_qs, product.skus.items().join(u", "_qs));
    initial.insert(u"shippingCompanies_checkboxes"_qs, QVariant::fromValue(flags));
    // The map is copied, but its fields are shared pointers. What is typed into them is therefore
    // what parseShippingCompaniesFromForm reads later.
    initial.insert(u"shippingCompanies_controllers"_qs, QVariant::fromValue(fees));
    return config;
}

// Gives either an error text or a complete record. It tests that the required values are present
// and readable but not their ranges, so the form's validators have to run first. The product
// supplies what the form does not show: id, images, platform delivery and the fees of other
// services.
ProductUpdateBuildResult buildAdminProductUpdateParam(const std::function<QString(const QString &)> &onFailure,
                                                      const FormStateData &data, const api::Product &product,
                                                      const QString &missingValues)
{
    ProductUpdateBuildResult result;
    const QString title = data.get(u"title"_qs).trimmed();
    const QString description = data.get(u"description"_qs).trimmed();
    const std::optional<AdminNumber> price = readAdminNumber(data.get(u"price"_qs));
    const std::optional<qint64> stock = readAdminInteger(data.get(u"stock"_qs));
    const QString category = data.getDropdown<QString>(u"category"_qs).value_or(QString());
    const std::optional<ProductStatusEnum> status =
        ProductStatusEnum::fromWireText(data.getDropdown<QString>(u"status"_qs).value_or(QString()));
    const std::optional<UpdateCurrency> currency =
        UpdateCurrency::fromWireText(data.getDropdown<QString>(u"currency"_qs).value_or(QString()));
    // The placeholder for an unrecognised wire text is a value of the enum but no choice, so it
    // counts as missing here.
    const bool statusKnown = status && *status != ProductStatusEnum::unknown_default_open_api;
    const bool currencyKnown = currency && *currency != UpdateCurrency::unknown_default_open_api;
    // After this test price, stock, status and currency can be dereferenced below.
    if (title.isEmpty() || description.isEmpty() || !price || !stock || category.isEmpty() || !statusKnown
        || !currencyKnown) {
        result.error = missingValues;
        return result;
    }
    // The product and the update record have separate status enums, and the wire text is the
    // bridge between them. A status that the update side cannot read ends in an error and not in a
    // record without status.
    const std::optional<api::ProductUpdateParamStatusEnum> updateStatus =
        api::ProductUpdateParamStatusEnum::fromWireText(status->wireText());
    if (!updateStatus) {
        result.error = onFailure(u"unknown status "_qs + status->wireText());
        return result;
    }
    const ParsedShippingCompanies carriers = parseShippingCompaniesFromForm(data);

    ProductUpdateParam p;
    p.id = QString::number(product.id);
    p.name = title;
    p.price = numberOfDecimal(*price);
    p.currency = *currency;
    p.stock = *stock;
    p.description = description;
    p.category = category;
    // The form has no image field, so the product's own images go along.
    for (const QString &url : product.imageUrls)
        p.imageUrls.insert(url);
    // An emptied coordinate keeps the product's value, unlike the preparation hours and the
    // free-shipping threshold, which become none when emptied.
    p.pickupLongitude = parseDoubleOrNull(data.get(u"longitude"_qs), product.pickupLongitude);
    p.pickupLatitude = parseDoubleOrNull(data.get(u"latitude"_qs), product.pickupLatitude);
    p.status = *updateStatus;
    p.skus = parseSkus(data.get(u"skus"_qs));
    p.brand = core::parseStringOrNull(data.get(u"brand"_qs));
    p.shippingPreparationHours = parseIntOrNull(data.get(u"shippingPreparationHours"_qs));
    p.dailyShippingDeadline = core::parseStringOrNull(data.get(u"dailyShippingDeadline"_qs));
    p.shippingDescription = core::parseStringOrNull(data.get(u"shippingDescription"_qs));
    p.pickupServiceTypes = convertShippingCompaniesToServiceTypes(carriers.companies);
    for (const auto &[key, fee] : carriers.fees) {
        // The usual fee the form ticked an offered service at, left as it was, is no fee the admin set: the
        // product keeps having none.
        const QString service = key;
        // Example: the product offers HILIFE without a fee, and the form shows 60. Left at 60, the
        // service is sent without a fee; changed to 65, the fee is sent. A carrier the product did
        // not offer before and the admin ticks at 60 keeps that fee, because `offered` is false.
        const bool offered = std::any_of(product.pickupServiceTypes.begin(), product.pickupServiceTypes.end(),
                                         [&service](const api::ProductPickupServiceTypesEnum type) {
                                             return type.wireText() == service;
                                         });
        // The exact comparison of doubles holds because both sides come from parseDoubleOrNull, so
        // equal numbers give equal doubles.
        if (offered && !productHasCarrierFee(product, key) && parseDoubleOrNull(usualCarrierFeeText(key)) == fee)
            continue;
        p.pickupServiceTypeFees.insert(key, api::Number(fee));
    }
    // What the form cannot show (platform delivery, for one) goes back as the product has it, never dropped.
    for (const api::ProductPickupServiceTypesEnum type : product.pickupServiceTypes) {
        // Limited to platform delivery on purpose of the rule above: the other services have a
        // line in the form, and bringing them back here would undo an unticked box.
        if (type != api::ProductPickupServiceTypesEnum::PLATFORM_DELIVERY)
            continue;
        const std::optional<UpdateServiceType> kept = UpdateServiceType::fromWireText(type.wireText());
        if (kept && !p.pickupServiceTypes.contains(*kept))
            p.pickupServiceTypes.append(*kept);
    }
    for (const auto &[key, fee] : product.pickupServiceTypeFees) {
        // A fee under a form key is not restored, since its absence can mean that the admin
        // unticked the carrier. An old BLACK_CAT fee is not copied either: the form saves it under
        // HOME_DELIVERY.
        if (!isFormCarrierFeeKey(key) && !p.pickupServiceTypeFees.contains(key))
            p.pickupServiceTypeFees.insert(key, fee);
    }
    p.freeShippingThreshold = std::nullopt;
    // Blank text gives none, so emptying the field removes the threshold from the record. A
    // threshold goes out as a double, whereas the price keeps whole numbers as integers.
    if (const std::optional<double> threshold = parseDoubleOrNull(data.get(u"freeShippingThreshold"_qs)))
        p.freeShippingThreshold = api::Number(*threshold);
    p.purchaseUrl = core::parseStringOrNull(data.get(u"purchaseUrl"_qs));
    // Assigned at the very end, so the early returns above leave without a record.
    result.param = std::move(p);
    return result;
}

// Fills the record from the product and takes just the status from the caller. No form is
// involved, so nothing is validated and the usual carrier fees play no part.
ProductUpdateParam buildAdminProductStatusUpdateParam(ProductStatusEnum status, const api::Product &product)
{
    ProductUpdateParam p;
    p.id = QString::number(product.id);
    p.name = product.title;
    p.price = product.price;
    const std::optional<UpdateCurrency> currency =
        product.currency ? UpdateCurrency::fromWireText(product.currency->wireText()) : std::nullopt;
    // The record gets a definite currency: a missing or unrecognised one becomes USDT, where the
    // form build reports an error instead.
    p.currency = currency && *currency != UpdateCurrency::unknown_default_open_api ? *currency : UpdateCurrency::USDT;
    p.stock = product.stock;
    p.description = product.description;
    p.category = product.category.wireText();
    for (const QString &url : product.imageUrls)
        p.imageUrls.insert(url);
    p.pickupLongitude = product.pickupLongitude;
    p.pickupLatitude = product.pickupLatitude;
    // The conversion result is stored as it comes, without the check that the form build makes.
    p.status = api::ProductUpdateParamStatusEnum::fromWireText(status.wireText());
    for (const QString &sku : product.skus)
        p.skus.insert(sku);
    for (const api::ProductPickupServiceTypesEnum type : product.pickupServiceTypes) {
        // Converted through the wire text; a type that the update enum cannot read is left out.
        if (const std::optional<UpdateServiceType> kept = UpdateServiceType::fromWireText(type.wireText()))
            p.pickupServiceTypes.append(*kept);
    }
    // Taken over whole, so keys without a line in the form and separate home-delivery fees stay as
    // they are.
    p.pickupServiceTypeFees = product.pickupServiceTypeFees;
    return p;
}

QString formatAdminProductPrice(const api::Product &product)
{
    const std::optional<UpdateCurrency> currency =
        product.currency ? UpdateCurrency::fromWireText(product.currency->wireText()) : std::nullopt;
    // The same fallback as in buildAdminProductStatusUpdateParam, so the list shows the currency
    // that a status change would send.
    const UpdateCurrency shown =
        currency && *currency != UpdateCurrency::unknown_default_open_api ? *currency : UpdateCurrency::USDT;
    return AdminNumberText::fixed(product.price, 2) + u' ' + getCurrencyDisplayName(shown);
}

} // namespace porlu::features::admin
