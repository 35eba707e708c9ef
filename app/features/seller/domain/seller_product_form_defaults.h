#pragma once

#include "porlu/api/model/product.h"

#include <QList>
#include <QString>

namespace porlu::core {
class IKeyValueStore;
}

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::seller {

// The seller's saved product defaults, all twelve entries in their order ("defaultPickupAddress" ...
// "defaultCategory"), each the stored text or its built-in value. The category is read as an integer: a stored
// text that is none gives "1".
api::OrderedMap<QString> loadSellerProductFormPreferences(const core::IKeyValueStore &store);

// One category the product form offers, with the integer id the form works with.
struct SellerProductFormCategory {
    int id = 0;
    api::ProductCategoryEnum category;
};

// The eleven categories of the form, ids 1 to 11, in the order they are offered.
const QList<SellerProductFormCategory> &sellerProductFormCategories();
// ELECTRONICS for an id outside the table.
api::ProductCategoryEnum categoryEnumFromId(int id);
// 1 for a category outside the table.
int categoryIdFromEnum(api::ProductCategoryEnum category);
// The id of the creator-subscription category.
inline constexpr int kCreatorSubscriptionCategoryId = 11;

// A category as the form offers it: its id and its name in the current language.
struct SellerProductFormCategoryOption {
    int id = 0;
    QString name;
};
QList<SellerProductFormCategoryOption> sellerProductFormCategoryOptions(const l10n::AppLocalizations &l10n);

// The placeholder a new product's pickup address starts with (a real text, not a hint, and never translated).
inline constexpr char16_t kNoDefaultPickupAddress[] = u"No default pickup address";
// Where riders go when a coordinate text is no number.
inline constexpr double kFallbackPickupLatitude = 25.017029;
inline constexpr double kFallbackPickupLongitude = 121.502496;

} // namespace porlu::features::seller
