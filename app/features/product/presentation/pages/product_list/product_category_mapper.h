#pragma once

#include "porlu/api/model/product.h"

#include <QString>

#include <optional>

namespace porlu::features::product {

// The wire category of a feed filter text: a key or name the fixed category list knows, else one of
// the Chinese names and wire values that filters also arrive with. "all" and any other text give none: the whole catalogue.
std::optional<api::ProductCategoryEnum> productCategoryEnumFromFilter(const std::optional<QString> &filter);

} // namespace porlu::features::product
