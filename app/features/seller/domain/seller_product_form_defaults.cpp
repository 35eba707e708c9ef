/*
 * Supplies the values a seller's product form starts from, and the table that ties the form's
 * integer category ids to the category enum. Saved preferences are read from the key-value store,
 * with a built-in value behind each, and come back as texts under the form's entry names. Both id
 * lookups and the localized option list walk the same category table, so a row added there reaches
 * all three.
 */
#include "features/seller/domain/seller_product_form_defaults.h"

#include "core/constants/product_categories.h"
#include "core/services/key_value_store.h"

#include "app_localizations.h"

namespace porlu::features::seller {

namespace {

using Category = api::ProductCategoryEnum;

// One text default: its name in the returned map, its key in the store, and the text used when the
// store has no value for that key.
struct SavedDefault {
    const char16_t *entry;
    const char16_t *key;
    const char16_t *builtIn;
};

// Rows are inserted in this order, and the category follows them as the last entry.
constexpr SavedDefault kSavedProductTextDefaults[] = {
    {u"defaultPickupAddress", u"seller_default_pickup_address", kNoDefaultPickupAddress},
    {u"defaultPickupTimeStart", u"seller_default_pickup_time_start", u"09:00"},
    {u"defaultPickupTimeEnd", u"seller_default_pickup_time_end", u"18:00"},
    {u"defaultShippingPreparationHours", u"seller_default_shipping_prep_hours", u"24"},
    {u"defaultDailyShippingDeadline", u"seller_default_shipping_deadline", u"18:00"},
    {u"defaultEstimatedDeliveryDays", u"seller_default_delivery_days", u"3"},
    {u"defaultFreeShippingThreshold", u"seller_default_free_shipping_threshold", u"1000"},
    {u"defaultStockAlertThreshold", u"seller_default_stock_alert_threshold", u"10"},
    {u"defaultMinStock", u"seller_default_min_stock", u"5"},
    {u"defaultTags", u"seller_default_tags", u"New,Hot"},
    {u"defaultBrand", u"seller_default_brand", u""},
};

} // namespace

api::OrderedMap<QString> loadSellerProductFormPreferences(const core::IKeyValueStore &store)
{
    api::OrderedMap<QString> defaults;
    for (const SavedDefault &saved : kSavedProductTextDefaults) {
        const QString key = QString::fromUtf16(saved.key);
        // The built-in text replaces only an absent value, so an empty text returned by the store
        // is kept.
        defaults.insert(QString::fromUtf16(saved.entry),
                        store.getString(key).value_or(QString::fromUtf16(saved.builtIn)));
    }
    // Read as an integer and therefore kept out of the text table, then turned into text so that
    // the map holds one type. The fallback "1" is the id of ELECTRONICS below.
    const std::optional<qint64> category = store.getInt(u"seller_default_category"_qs);
    defaults.insert(u"defaultCategory"_qs, category ? QString::number(*category) : u"1"_qs);
    return defaults;
}

const QList<SellerProductFormCategory> &sellerProductFormCategories()
{
    // Built on the first call and then shared by reference. Ids and categories must stay unique
    // because the lookups return the first match, and the last id must agree with
    // kCreatorSubscriptionCategoryId.
    static const QList<SellerProductFormCategory> categories = {
        {1, Category::ELECTRONICS},
        {2, Category::CLOTHING},
        {3, Category::FOOD},
        {4, Category::HOME},
        {5, Category::BEAUTY},
        {6, Category::SPORTS},
        {7, Category::BOOKS},
        {8, Category::TOYS},
        {9, Category::PET_SUPPLIES},
        {10, Category::OTHER},
        {11, Category::CREATOR_SUBSCRIPTION},
    };
    return categories;
}

Category categoryEnumFromId(int id)
{
    for (const SellerProductFormCategory &entry : sellerProductFormCategories()) {
        if (entry.id == id)
            return entry.category;
    }
    // An id such as 0 or 12 ends here. The reverse lookup falls back to 1, which is this same
    // category, so the two fallbacks agree.
    return Category::ELECTRONICS;
}

int categoryIdFromEnum(Category category)
{
    for (const SellerProductFormCategory &entry : sellerProductFormCategories()) {
        if (entry.category == category)
            return entry.id;
    }
    return 1;
}

QList<SellerProductFormCategoryOption> sellerProductFormCategoryOptions(const l10n::AppLocalizations &l10n)
{
    QList<SellerProductFormCategoryOption> options;
    for (const SellerProductFormCategory &entry : sellerProductFormCategories()) {
        // The localized names belong to the core enum, so the category crosses over by its wire
        // text. One that the core enum does not know is listed under that wire text.
        const std::optional<core::ProductCategoryEnum> kitCategory =
            core::ProductCategoryEnum::fromWireText(entry.category.wireText());
        options.append({entry.id, kitCategory
                                      ? core::ProductCategories::getLocalizedCategoryNameByEnum(l10n, *kitCategory)
                                      : entry.category.wireText()});
    }
    return options;
}

} // namespace porlu::features::seller
