/*
 * Builds the search request and the cache key from the same filters and position. Both take their
 * coordinates from roundedCoordinates, so a request and its key agree on the position. The request
 * leaves out a category or product type without a usable wire value. Null filters leave just the
 * position and the paging fields filled in.
 */
#include "features/product/presentation/pages/product_list/product_list_query_builder.h"

#include "features/product/presentation/pages/product_list/product_category_mapper.h"

namespace porlu::features::product {

namespace {

// Rounds by printing and reading back: 52.12345649 becomes the text 52.123456 and then that
// double, so positions with the same text give equal doubles.
double toSixDecimals(double value)
{
    return QString::number(value, 'f', 6).toDouble();
}

// No text, unrecognised text and the enum's fallback value all give nullopt, so the fallback is
// not sent as if it were a real type.
std::optional<api::ProductSeachParamProductTypeEnum> requestProductType(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const auto value = api::ProductSeachParamProductTypeEnum::fromWireText(*text);
    if (!value || *value == api::ProductSeachParamProductTypeEnum::unknown_default_open_api)
        return std::nullopt;
    return value;
}

} // namespace

RoundedCoordinates roundedCoordinates(const std::optional<core::UserLocation> &location)
{
    if (!location)
        return {};
    return {toSixDecimals(location->latitude), toSixDecimals(location->longitude)};
}

api::ProductSeachParam buildProductListSearchParam(const SearchFiltersPtr &filters,
                                                   const std::optional<core::UserLocation> &location, int page,
                                                   int pageSize)
{
    api::ProductSeachParam param;
    param.page = page;
    param.size = pageSize;
    const RoundedCoordinates coordinates = roundedCoordinates(location);
    param.latitude = coordinates.latitude;
    param.longitude = coordinates.longitude;
    if (!filters)
        return param;
    // The category passes from one enum to the other by its wire text; one that the search enum
    // does not know is left unassigned.
    if (const auto category = productCategoryEnumFromFilter(filters->category)) {
        const auto wire = api::ProductSeachParamCategoryEnum::fromWireText(category->wireText());
        if (wire && *wire != api::ProductSeachParamCategoryEnum::unknown_default_open_api)
            param.category = wire;
    }
    param.keyword = filters->keyword;
    param.inStock = filters->inStock;
    param.productType = requestProductType(filters->productType);
    param.sourceRegion = filters->sourceRegion;
    param.sourcePlatform = filters->sourcePlatform;
    return param;
}

core::ProductListCacheKey buildProductListCacheKey(const SearchFiltersPtr &filters,
                                                   const std::optional<core::UserLocation> &location, int pageSize)
{
    core::ProductListCacheKey key;
    const RoundedCoordinates coordinates = roundedCoordinates(location);
    key.lat = coordinates.latitude;
    key.lng = coordinates.longitude;
    key.pageSize = pageSize;
    if (!filters)
        return key;
    key.keyword = filters->keyword;
    key.category = productCategoryEnumFromFilter(filters->category);
    key.inStock = filters->inStock;
    // The text as given, not the request's enum: two unrecognised types send the same request but
    // give different values here.
    key.productType = filters->productType;
    key.sourceRegion = filters->sourceRegion;
    key.sourcePlatform = filters->sourcePlatform;
    return key;
}

} // namespace porlu::features::product
