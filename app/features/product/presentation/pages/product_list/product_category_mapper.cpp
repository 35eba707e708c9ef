/*
 * Turns a filter text into a wire category by two lookups in a row: the app's own category list
 * first, then a fixed table of further names.
 */
#include "features/product/presentation/pages/product_list/product_category_mapper.h"

#include "core/constants/product_categories.h"

#include <array>
#include <utility>

namespace porlu::features::product {

namespace {

using C = api::ProductCategoryEnum;

// Compared exactly (letter case and blanks count), first match wins.
const std::array<std::pair<QStringView, C::Value>, 31> kFilterNames = {{
    {u"電子產品", C::ELECTRONICS},
    {u"服裝鞋帽", C::CLOTHING},
    {u"家居用品", C::HOME},
    {u"運動健身", C::SPORTS},
    {u"美妝護理", C::BEAUTY},
    {u"食品飲料", C::FOOD},
    {u"圖書文具", C::BOOKS},
    {u"汽車用品", C::AUTOMOTIVE},
    {u"手機與配件", C::MOBILE},
    {u"服飾", C::CLOTHING},
    {u"鞋子", C::SHOES},
    {u"包包與配件", C::BAGS},
    {u"美妝", C::BEAUTY},
    {u"保健與保養", C::HEALTH},
    {u"食品與飲料", C::FOOD},
    {u"家居生活", C::HOME},
    {u"家具與裝飾", C::FURNITURE},
    {u"嬰幼兒用品", C::BABY},
    {u"玩具與遊戲", C::TOYS},
    {u"寵物用品", C::PET_SUPPLIES},
    {u"PET_SUPPLIES", C::PET_SUPPLIES},
    {u"運動用品", C::SPORTS},
    {u"戶外與旅遊", C::OUTDOOR},
    {u"汽機車與配件", C::AUTOMOTIVE},
    {u"書籍與文具", C::BOOKS},
    {u"二手商品", C::SECOND_HAND},
    {u"創作者訂閱", C::CREATOR_SUBSCRIPTION},
    {u"创作者订阅", C::CREATOR_SUBSCRIPTION},
    {u"creatorSubscription", C::CREATOR_SUBSCRIPTION},
    {u"CREATOR_SUBSCRIPTION", C::CREATOR_SUBSCRIPTION},
    {u"其他", C::OTHER},
}};

} // namespace

std::optional<api::ProductCategoryEnum> productCategoryEnumFromFilter(const std::optional<QString> &filter)
{
    if (!filter)
        return std::nullopt;
    // A category found here still has to survive the step to the wire enum. If its text is not
    // known there, or gives the unknown default, the search goes on in the table instead of ending
    // without a result.
    if (const std::optional<core::ProductCategoryEnum> known = core::ProductCategories::getEnum(*filter)) {
        // The category list's own vocabulary holds the same wire texts.
        if (std::optional<C> value = C::fromWireText(known->wireText()); value && *value != C::unknown_default_open_api)
            return value;
    }
    // Several names may lead to one category, as 服飾 and 服裝鞋帽 both give CLOTHING, so the table
    // cannot be read backwards to get a single name.
    for (const auto &[name, value] : kFilterNames) {
        if (*filter == name)
            return C(value);
    }
    return std::nullopt;
}

} // namespace porlu::features::product
