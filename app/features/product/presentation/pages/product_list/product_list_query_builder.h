#pragma once

#include "core/services/location_service.h"
#include "core/services/product_list_cache.h"
#include "features/product/presentation/pages/product_search_filters.h"

#include "porlu/api/model/product_seach_param.h"

#include <optional>

namespace porlu::features::product {

struct RoundedCoordinates {
    std::optional<double> latitude;
    std::optional<double> longitude;
};

// The location's coordinates to six decimals, so positions that differ only beyond them ask the same;
// both absent without a location.
RoundedCoordinates roundedCoordinates(const std::optional<core::UserLocation> &location);

// The body of one feed page's search. Sends the keyword, category, stock, product type, source and the
// rounded position; brand, location record and distance never, and no sort (the server's order).
api::ProductSeachParam buildProductListSearchParam(const SearchFiltersPtr &filters,
                                                   const std::optional<core::UserLocation> &location, int page,
                                                   int pageSize);

// The key of the feed's cached first page: what the search sends, the raw product type and the page size.
core::ProductListCacheKey buildProductListCacheKey(const SearchFiltersPtr &filters,
                                                   const std::optional<core::UserLocation> &location, int pageSize);

} // namespace porlu::features::product
