/*
 * Builds a product creation record from one JSON product entry, reading each value leniently and
 * putting a default where the entry has none. The order inside convert() matters: title and
 * description decide the category, and the category then picks the row of shipping defaults. The
 * helpers above it answer a missing or wrongly typed field with null, nullopt or a fallback value
 * rather than an exception. The converter itself holds only the web address, so one instance can
 * serve many entries.
 */
#include "features/product_import/domain/converters/costco_product_converter.h"

#include "features/product_import/domain/import_error.h"
#include "features/product_import/domain/import_value_readers.h"

#include "porlu/api/json.h"
#include "porlu/config/service_settings.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <initializer_list>

namespace porlu::features::product_import {

using api::Json;
using api::ProductCreateParam;
using CostcoCategory = api::ProductCreateParamCategoryEnum;
using CostcoCurrency = api::ProductCreateParamCurrencyEnum;
using CostcoServiceType = api::ProductCreateParamPickupServiceTypesEnum;

namespace {

// One row of shop defaults for a category. The text pointers refer to string literals, which live
// as long as the program. The order of `services` matters: convert() copies it to the record, and
// the import preview takes its shipping fee from the first service.
struct CostcoShippingDefaults {
    const char16_t *tags;
    qint64 preparationHours;
    qint64 deliveryDays;
    double freeShippingThreshold;
    QList<std::pair<CostcoServiceType, double>> services;
    const char16_t *description;
};

// The rows are built once and handed out by reference. A category without a row of its own gets
// `other`, so there is a result for every value.
const CostcoShippingDefaults &costcoShippingDefaults(CostcoCategory category)
{
    static const CostcoShippingDefaults electronics{
        u"電子產品,3C,科技",
        24,
        2,
        1000.0,
        {{CostcoServiceType::HOME_DELIVERY, 150}, {CostcoServiceType::SEVEN_ELEVEN, 60}},
        u"電子產品，包裝完善，快速配送。"};
    static const CostcoShippingDefaults health{
        u"保健,健康,營養",
        12,
        2,
        800.0,
        {{CostcoServiceType::HOME_DELIVERY, 120}, {CostcoServiceType::SEVEN_ELEVEN, 60}},
        u"保健產品，品質保證，快速配送。"};
    static const CostcoShippingDefaults food{
        u"食品,美食,新鮮",
        6,
        1,
        500.0,
        {{CostcoServiceType::HOME_DELIVERY, 120}, {CostcoServiceType::SEVEN_ELEVEN, 60}},
        u"新鮮食品，快速配送，請盡早食用。"};
    static const CostcoShippingDefaults clothing{
        u"服飾,時尚,穿搭",
        12,
        2,
        600.0,
        {{CostcoServiceType::SEVEN_ELEVEN, 60}, {CostcoServiceType::FAMILY_MART, 60}},
        u"時尚服飾，包裝精美，快速配送。"};
    static const CostcoShippingDefaults home{
        u"居家,生活,用品",
        24,
        3,
        1200.0,
        {{CostcoServiceType::HOME_DELIVERY, 150}, {CostcoServiceType::FAMILY_MART, 60}},
        u"高品質居家用品，提升生活品質。"};
    static const CostcoShippingDefaults other{
        u"新品,熱銷", 24, 2, 500.0, {{CostcoServiceType::SEVEN_ELEVEN, 60}}, u"商品將在指定時間內出貨。"};
    switch (category.value()) {
    case CostcoCategory::ELECTRONICS: return electronics;
    case CostcoCategory::HEALTH: return health;
    case CostcoCategory::FOOD: return food;
    case CostcoCategory::CLOTHING: return clothing;
    case CostcoCategory::HOME: return home;
    default: return other;
    }
}

// Null means the key is absent; a key holding a JSON null still gives a pointer, so callers check
// the type as well. The pointer refers into `entry` and must not outlive it.
const Json *costcoField(const Json &entry, const char *key)
{
    const auto found = entry.find(key);
    return found == entry.end() ? nullptr : &*found;
}

// The order of the keys is their precedence. A blank or non-text value counts as missing: with
// {"name": "  ", "englishName": "Lamp"} the keys name, englishName give "Lamp". The result is
// trimmed and never empty.
std::optional<QString> costcoFirstNonBlank(const Json &entry, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json *value = costcoField(entry, key);
        if (value && value->is_string()) {
            const QString text = api::jsonString(*value).trimmed();
            if (!text.isEmpty())
                return text;
        }
    }
    return std::nullopt;
}

QString costcoCleanHtml(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QString cleaned = text;
    // A tag becomes a space, not nothing, so that words on either side of it stay apart:
    // "<p>Red</p><p>Lamp</p>" ends as "Red Lamp" once the blanks are merged and trimmed.
    cleaned.replace(tag, QStringLiteral(" "));
    cleaned.replace(blanks, QStringLiteral(" "));
    return cleaned.trimmed();
}

// The comparison is case-sensitive and the rule words are in lower case, so the caller must pass
// lower-cased text. The first matching row wins, whatever the position in the text: "food
// supplement" gives HEALTH, because that row stands before FOOD.
CostcoCategory costcoCategory(const QString &words)
{
    struct Rule {
        std::array<const char16_t *, 4> words;
        CostcoCategory category;
    };
    static const std::array<Rule, 5> rules{{
        {{u"tv", u"電視", u"monitor", u"顯示器"}, CostcoCategory::ELECTRONICS},
        {{u"vitamin", u"維生素", u"supplement", u"保健"}, CostcoCategory::HEALTH},
        {{u"food", u"食物", u"snack", u"零食"}, CostcoCategory::FOOD},
        {{u"clothing", u"衣服", u"shoes", u"鞋子"}, CostcoCategory::CLOTHING},
        {{u"kitchen", u"廚房", u"appliance", u"家電"}, CostcoCategory::HOME},
    }};
    for (const Rule &rule : rules) {
        for (const char16_t *word : rule.words) {
            if (words.contains(QStringView(word)))
                return rule.category;
        }
    }
    return CostcoCategory::OTHER;
}

// Only the exact wire text of a known currency is accepted, including its case. A missing,
// non-text or unrecognised value gives USDT; the enum's placeholder for unknown values is skipped
// so that it can't enter a record.
CostcoCurrency costcoCurrency(const Json *value)
{
    if (value && value->is_string()) {
        const QString text = api::jsonString(*value);
        for (const CostcoCurrency currency : CostcoCurrency::values()) {
            if (currency != CostcoCurrency::unknown_default_open_api && currency.wireText() == text)
                return currency;
        }
    }
    return CostcoCurrency::USDT;
}

// Both sides are lower-cased for the search, but the list's own spelling is returned: "SONY
// headphones" gives "Sony". When a title names several brands, the one listed first wins.
std::optional<QString> costcoKnownBrand(const QString &title)
{
    static const std::array<const char16_t *, 12> brands{u"Philips",   u"Samsung",  u"LG",         u"Sony",
                                                         u"Apple",     u"Dyson",    u"KitchenAid", u"Vitamix",
                                                         u"Nespresso", u"Kirkland", u"Honeywell",  u"Zojirushi"};
    const QString lowered = title.toLower();
    for (const char16_t *brand : brands) {
        const QString name = QString::fromUtf16(brand);
        if (lowered.contains(name.toLower()))
            return name;
    }
    return std::nullopt;
}

} // namespace

CostcoProductConverter::CostcoProductConverter(QString webUrl)
    : m_webUrl(std::move(webUrl))
{}

// The setting is looked up at each call rather than stored at construction, so a converter
// registered early still uses the value in force when it converts.
QString CostcoProductConverter::webUrl() const
{
    return m_webUrl.isEmpty() ? config::ServiceSettings::retailerWebUrl() : m_webUrl;
}

ProductCreateParam CostcoProductConverter::convert(const Json &entry, const Json &parameters, QStringList *) const
{
    const QString site = webUrl();
    // Gives an empty text for a blank link, which the image code tests before inserting. With a
    // site S, "/a.jpg" becomes S + "/a.jpg" and "a.jpg" becomes S + "/a.jpg" too; S should
    // therefore have no slash at its end.
    const auto absolute = [&site](const QString &link) -> QString {
        const QString trimmed = link.trimmed();
        if (trimmed.isEmpty())
            return QString();
        if (trimmed.startsWith(u"http://") || trimmed.startsWith(u"https://"))
            return trimmed;
        if (trimmed.startsWith(u'/'))
            return site + trimmed;
        return site + u'/' + trimmed;
    };
    // Parameters that are not an object act as if no key were set, so the defaults below apply.
    const auto parameter = [&parameters](const char *key) -> const Json * {
        return parameters.is_object() ? costcoField(parameters, key) : nullptr;
    };

    ProductCreateParam record;
    record.title = costcoFirstNonBlank(entry, {"name", "englishName", "title"}).value_or(QStringLiteral("未命名商品"));
    record.description = costcoCleanHtml(costcoFirstNonBlank(entry, {"description", "desc"}).value_or(QString()));

    // An object in "basePrice" takes over completely: "price" is then not consulted, even if the
    // object has no "value". An unreadable or missing amount counts as 0.
    const Json *basePrice = costcoField(entry, "basePrice");
    const bool priceObject = basePrice && basePrice->is_object();
    const Json *priceValue = priceObject ? costcoField(*basePrice, "value") : costcoField(entry, "price");
    const double base = priceValue ? readImportReal(*priceValue).value_or(0.0) : 0.0;
    const Json *rateValue = parameter("exchangeRate");
    const Json *marginValue = parameter("profitMargin");
    const double rate = rateValue ? readImportReal(*rateValue).value_or(1.0) : 1.0;
    const double margin = marginValue ? readImportReal(*marginValue).value_or(0.0) : 0.0;
    // The margin is a percentage added after the exchange: a base of 10 at rate 32 with a margin
    // of 15 gives 10 * 32 * 1.15 = 368.
    const double price = base * rate * (1 + margin / 100);
    // Finite factors can still overflow when multiplied, and an infinite price must not reach the
    // record.
    if (!std::isfinite(price))
        throw formatError(QStringLiteral("The price is out of range"));
    record.price = price;
    record.category = costcoCategory((record.title + u' ' + record.description).toLower());
    // Taken from the same place as the amount, so that price and currency belong together.
    record.currency =
        costcoCurrency(priceObject ? costcoField(*basePrice, "currencyIso") : costcoField(entry, "currency"));

    const Json *entryStock = costcoField(entry, "stock");
    // The entry's stock comes first, then the "stock" parameter, then 100. A stock of 0 is a value
    // that was found, so it is kept and not replaced by a default.
    std::optional<qint64> stock = entryStock ? readImportInteger(*entryStock) : std::nullopt;
    if (!stock) {
        const Json *defaultStock = parameter("stock");
        stock = defaultStock ? readImportInteger(*defaultStock) : std::nullopt;
    }
    record.stock = stock.value_or(100);

    const Json *images = costcoField(entry, "images");
    if (images && images->is_array()) {
        QStringList plainLinks;
        QList<std::pair<QString, QString>> byFormat; // format, link; first position kept
        for (const Json &image : *images) {
            if (image.is_string()) {
                const QString link = api::jsonString(image).trimmed();
                if (!link.isEmpty())
                    plainLinks.append(link);
                continue;
            }
            if (!image.is_object())
                continue;
            const Json *url = costcoField(image, "url");
            if (!url || !url->is_string())
                continue;
            const Json *format = costcoField(image, "format");
            if (format && !format->is_null() && !format->is_string())
                throw typeError(QStringLiteral("type '%1' is not a subtype of type 'String?' in type cast")
                                    .arg(QString::fromUtf8(format->type_name())));
            // An absent and a null format both become the empty name, so such images share one
            // slot, in which the last url stays.
            const QString formatName = format && format->is_string() ? api::jsonString(*format) : QString();
            bool replaced = false;
            for (auto &recorded : byFormat) {
                if (recorded.first == formatName) {
                    recorded.second = api::jsonString(*url);
                    replaced = true;
                }
            }
            if (!replaced)
                byFormat.append({formatName, api::jsonString(*url)});
        }
        // Image objects contribute a single link: "product-webp" if present, else "product", else
        // the format met first. With the formats "thumbnail" and "product" the second is chosen
        // although it comes later. Plain text links are all added besides.
        std::optional<QString> mainImage;
        for (const char16_t *preferred : {u"product-webp", u"product"}) {
            for (const auto &recorded : byFormat) {
                if (!mainImage && recorded.first == QStringView(preferred))
                    mainImage = recorded.second;
            }
        }
        if (!mainImage && !byFormat.isEmpty())
            mainImage = byFormat.first().second;
        if (mainImage) {
            const QString link = absolute(*mainImage);
            if (!link.isEmpty())
                record.imageUrls.insert(link);
        }
        for (const QString &plain : std::as_const(plainLinks)) {
            const QString link = absolute(plain);
            if (!link.isEmpty())
                record.imageUrls.insert(link);
        }
    }

    if (const std::optional<QString> sku = costcoFirstNonBlank(entry, {"sku"}))
        record.skus.insert(*sku);
    const Json *skus = costcoField(entry, "skus");
    if (skus && skus->is_array()) {
        for (const Json &sku : *skus) {
            if (sku.is_string() && !api::jsonString(sku).trimmed().isEmpty())
                record.skus.insert(api::jsonString(sku));
        }
    }
    // Last resort: the last word of the name, so "Desk Lamp 12345" gives "12345". It reads the
    // name fields again instead of record.title, which may hold the placeholder for an unnamed
    // product.
    if (record.skus.isEmpty()) {
        if (const std::optional<QString> name = costcoFirstNonBlank(entry, {"name", "englishName"})) {
            static const QRegularExpression wordGap(QStringLiteral("\\s+"));
            const QString lastWord = name->split(wordGap).last();
            if (!lastWord.isEmpty())
                record.skus.insert(lastWord);
        }
    }

    record.brand = costcoFirstNonBlank(entry, {"brand"});
    // The title is searched only when the entry names no brand itself.
    if (!record.brand)
        record.brand = costcoKnownBrand(record.title);
    if (const std::optional<QString> link = costcoFirstNonBlank(entry, {"url", "purchaseUrl"}))
        record.purchaseUrl = absolute(*link);

    // From here to the deadline the values are fixed and do not depend on the entry or the
    // parameters.
    record.pickupLongitude = 0.0;
    record.pickupLatitude = 0.0;
    record.pickupTimeStart = QString();
    record.pickupTimeEnd = QString();
    record.pickupAddress = QString();
    record.enablePlatformDelivery = false;
    record.allowNegativeStock = false;
    record.minStock = 10;
    record.stockAlertThreshold = 10;
    record.dailyShippingDeadline = QStringLiteral("18:00");

    // Needs record.category, which must be set by now.
    const CostcoShippingDefaults &shipping = costcoShippingDefaults(record.category);
    record.tags = QString::fromUtf16(shipping.tags);
    record.shippingPreparationHours = shipping.preparationHours;
    record.estimatedDeliveryDays = shipping.deliveryDays;
    record.freeShippingThreshold = api::Number(shipping.freeShippingThreshold);
    // The list keeps the order of the services, and the fees are keyed by wire text, the key the
    // import preview looks up. For food the first service is HOME_DELIVERY, so the preview shows a
    // fee of 120.
    for (const auto &[service, fee] : shipping.services) {
        record.pickupServiceTypes.append(service);
        record.pickupServiceTypeFees.insert(service.wireText(), api::Number(fee));
    }
    record.shippingDescription = QString::fromUtf16(shipping.description);
    return record;
}

} // namespace porlu::features::product_import
