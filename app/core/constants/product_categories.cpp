/*
 * Maps product categories between wire texts, names, icons, colors and translated texts. One table
 * of rows feeds both the fixed list, built once with Traditional Chinese names, and the localized
 * list, built anew for the translations passed in. getEnum is the widest way in from text: it
 * tries fixed names, then alternative names, then lower-case keys. getByName and getIcon know the
 * fixed names alone. Product pages take their wording from a separate switch, so a category's
 * translated text has two sources to keep in step.
 */
#include "core/constants/product_categories.h"

#include <QHash>

#include <array>

namespace porlu::core {

namespace {

using E = ProductCategoryEnum;
using l10n::AppLocalizations;

// The order is part of the meaning: wireText() uses the enum's number as an index, and
// fromWireText() and values() turn an index back into the enum. Entries must therefore follow the
// enum's own order, starting at 0 without gaps. Swapping two lines would exchange two categories
// on the wire without a build error, and too few entries would leave empty texts at the end.
constexpr std::array<QStringView, 22> kWireTexts = {
    u"ELECTRONICS",
    u"MOBILE",
    u"CLOTHING",
    u"SHOES",
    u"BAGS",
    u"BEAUTY",
    u"HEALTH",
    u"FOOD",
    u"HOME",
    u"FURNITURE",
    u"BABY",
    u"TOYS",
    u"PET_SUPPLIES",
    u"SPORTS",
    u"OUTDOOR",
    u"AUTOMOTIVE",
    u"BOOKS",
    u"SECOND_HAND",
    u"DIGITAL_SERVICE",
    u"CREATOR_SUBSCRIPTION",
    u"OTHER",
    u"unknown_default_open_api",
};

// One category as both lists need it. `fixedName` becomes the name in the fixed list and `key` the
// name in the localized one. `text` points to a member function rather than holding a text, so the
// table can exist before any language is chosen. A row without `value` stands for no single
// category.
struct Row {
    QStringView fixedName;
    QStringView key;
    QString (AppLocalizations::*text)() const;
    QStringView icon;
    QRgb color;
    std::optional<E> value;
};

// Material palette shades.
constexpr QRgb grey = 0xFF9E9E9E, blue = 0xFF2196F3, indigo = 0xFF3F51B5, green = 0xFF4CAF50, teal = 0xFF009688,
               brown = 0xFF795548, pink = 0xFFE91E63, red = 0xFFF44336, orange = 0xFFFF9800, amber = 0xFFFFC107,
               deepOrange = 0xFFFF5722, lightBlue = 0xFF03A9F4, purple = 0xFF9C27B0, lime = 0xFFCDDC39,
               blueGrey = 0xFF607D8B, deepPurple = 0xFF673AB7;

// The order of the rows is the order of every list built from them. The first row, for all
// categories, is the only one without an enum value, and getByEnum relies on that. Wire texts
// DIGITAL_SERVICE and unknown_default_open_api have no row, so they appear in neither list and
// getByEnum finds nothing for them.
const std::array<Row, 21> kRows = {{
    {u"全部", u"all", &AppLocalizations::all, u"category", grey, std::nullopt},
    {u"電子產品", u"electronics", &AppLocalizations::electronics, u"devices", blue, E::ELECTRONICS},
    {u"手機與配件", u"mobileAndAccessories", &AppLocalizations::mobileAndAccessories, u"smartphone", indigo, E::MOBILE},
    {u"服飾", u"clothing", &AppLocalizations::clothing, u"checkroom", green, E::CLOTHING},
    {u"鞋子", u"shoes", &AppLocalizations::shoes, u"sports_soccer", teal, E::SHOES},
    {u"包包與配件", u"bagsAndAccessories", &AppLocalizations::bagsAndAccessories, u"work", brown, E::BAGS},
    {u"美妝", u"beauty", &AppLocalizations::beauty, u"face", pink, E::BEAUTY},
    {u"保健與保養", u"healthAndWellness", &AppLocalizations::healthAndWellness, u"favorite", red, E::HEALTH},
    {u"食品與飲料", u"foodAndBeverage", &AppLocalizations::foodAndBeverage, u"restaurant", orange, E::FOOD},
    {u"家居生活", u"homeAndLiving", &AppLocalizations::homeAndLiving, u"home", amber, E::HOME},
    {u"家具與裝飾", u"furnitureAndDecoration", &AppLocalizations::furnitureAndDecoration, u"chair", deepOrange,
     E::FURNITURE},
    {u"嬰幼兒用品", u"babyProducts", &AppLocalizations::babyProducts, u"child_care", lightBlue, E::BABY},
    {u"玩具與遊戲", u"toysAndGames", &AppLocalizations::toysAndGames, u"toys", purple, E::TOYS},
    {u"寵物用品", u"petSupplies", &AppLocalizations::petSupplies, u"pets", lime, E::PET_SUPPLIES},
    {u"運動用品", u"sports", &AppLocalizations::sports, u"sports_basketball", red, E::SPORTS},
    {u"戶外與旅遊", u"outdoorAndTravel", &AppLocalizations::outdoorAndTravel, u"landscape", green, E::OUTDOOR},
    {u"汽機車與配件", u"automotive", &AppLocalizations::automotive, u"directions_car", grey, E::AUTOMOTIVE},
    {u"書籍與文具", u"booksAndStationery", &AppLocalizations::booksAndStationery, u"book", indigo, E::BOOKS},
    {u"二手商品", u"secondHand", &AppLocalizations::secondHand, u"recycling", blueGrey, E::SECOND_HAND},
    {u"創作者訂閱", u"creatorSubscription", &AppLocalizations::creatorSubscriptionCategory, u"workspace_premium",
     deepPurple, E::CREATOR_SUBSCRIPTION},
    {u"其他", u"other", &AppLocalizations::other, u"more_horiz", grey, E::OTHER},
}};

constexpr QStringView kGenericIcon = u"category";

ProductCategory makeCategory(const Row &row, QString name, QString displayName)
{
    // fromRgba keeps the alpha byte, so a shade needs its leading 0xFF to be opaque.
    return ProductCategory{std::move(name), std::move(displayName), row.icon.toString(), QColor::fromRgba(row.color),
                           row.value};
}

// Simplified Chinese and alternative names found in stored data and filters.
const QHash<QString, E> &alternativeNames()
{
    // Looked up exactly as written, with no trimming or change of script, so each spelling needs
    // an entry of its own.
    static const QHash<QString, E> names = {
        {QStringLiteral("电子产品"), E::ELECTRONICS},
        {QStringLiteral("手机"), E::MOBILE},
        {QStringLiteral("手机与配件"), E::MOBILE},
        {QStringLiteral("服饰"), E::CLOTHING},
        {QStringLiteral("服装鞋帽"), E::CLOTHING},
        {QStringLiteral("鞋子"), E::SHOES},
        {QStringLiteral("包包"), E::BAGS},
        {QStringLiteral("包包与配件"), E::BAGS},
        {QStringLiteral("美妆"), E::BEAUTY},
        {QStringLiteral("美妆护理"), E::BEAUTY},
        {QStringLiteral("保健与保养"), E::HEALTH},
        {QStringLiteral("健康"), E::HEALTH},
        {QStringLiteral("食品与饮料"), E::FOOD},
        {QStringLiteral("食品饮料"), E::FOOD},
        {QStringLiteral("食品"), E::FOOD},
        {QStringLiteral("居家"), E::HOME},
        {QStringLiteral("家居生活"), E::HOME},
        {QStringLiteral("家居用品"), E::HOME},
        {QStringLiteral("家具"), E::FURNITURE},
        {QStringLiteral("家具与装饰"), E::FURNITURE},
        {QStringLiteral("婴儿用品"), E::BABY},
        {QStringLiteral("婴幼儿用品"), E::BABY},
        {QStringLiteral("玩具"), E::TOYS},
        {QStringLiteral("玩具与游戏"), E::TOYS},
        {QStringLiteral("宠物用品"), E::PET_SUPPLIES},
        {QStringLiteral("运动"), E::SPORTS},
        {QStringLiteral("运动用品"), E::SPORTS},
        {QStringLiteral("运动健身"), E::SPORTS},
        {QStringLiteral("户外"), E::OUTDOOR},
        {QStringLiteral("户外与旅游"), E::OUTDOOR},
        {QStringLiteral("汽车用品"), E::AUTOMOTIVE},
        {QStringLiteral("汽机车与配件"), E::AUTOMOTIVE},
        {QStringLiteral("书籍"), E::BOOKS},
        {QStringLiteral("书籍与文具"), E::BOOKS},
        {QStringLiteral("图书文具"), E::BOOKS},
        {QStringLiteral("二手商品"), E::SECOND_HAND},
        {QStringLiteral("创作者订阅"), E::CREATOR_SUBSCRIPTION},
        {QStringLiteral("創作者訂閱"), E::CREATOR_SUBSCRIPTION},
        {QStringLiteral("其他"), E::OTHER},
    };
    return names;
}

// The keys of the localized list (and a few spellings of them), compared in lower case.
const QHash<QString, E> &lowerCaseKeys()
{
    // Keys must be all lower case, because getEnum lowers the name it is given:
    // "mobileAndAccessories" is looked up as "mobileandaccessories". An entry with a capital
    // letter could never match.
    static const QHash<QString, E> keys = {
        {QStringLiteral("electronics"), E::ELECTRONICS},
        {QStringLiteral("mobileandaccessories"), E::MOBILE},
        {QStringLiteral("clothing"), E::CLOTHING},
        {QStringLiteral("shoes"), E::SHOES},
        {QStringLiteral("bagsandaccessories"), E::BAGS},
        {QStringLiteral("beauty"), E::BEAUTY},
        {QStringLiteral("healthandwellness"), E::HEALTH},
        {QStringLiteral("foodandbeverage"), E::FOOD},
        {QStringLiteral("homeandliving"), E::HOME},
        {QStringLiteral("furnitureanddecoration"), E::FURNITURE},
        {QStringLiteral("babyproducts"), E::BABY},
        {QStringLiteral("toysandgames"), E::TOYS},
        {QStringLiteral("petsupplies"), E::PET_SUPPLIES},
        {QStringLiteral("sports"), E::SPORTS},
        {QStringLiteral("outdoorandtravel"), E::OUTDOOR},
        {QStringLiteral("automotive"), E::AUTOMOTIVE},
        {QStringLiteral("booksandstationery"), E::BOOKS},
        {QStringLiteral("secondhand"), E::SECOND_HAND},
        {QStringLiteral("creatorsubscription"), E::CREATOR_SUBSCRIPTION},
        {QStringLiteral("creator_subscription"), E::CREATOR_SUBSCRIPTION},
        {QStringLiteral("creator subscription"), E::CREATOR_SUBSCRIPTION},
        {QStringLiteral("other"), E::OTHER},
    };
    return keys;
}

} // namespace

QString ProductCategoryEnum::wireText() const
{
    return kWireTexts[m_value].toString();
}

std::optional<ProductCategoryEnum> ProductCategoryEnum::fromWireText(QStringView text)
{
    // The comparison is exact and minds letter case: "MOBILE" is found at index 1 and becomes the
    // value 1, while "mobile" gives none.
    for (size_t i = 0; i < kWireTexts.size(); ++i)
        if (kWireTexts[i] == text)
            return ProductCategoryEnum(Value(i));
    return std::nullopt;
}

const QList<ProductCategoryEnum> &ProductCategoryEnum::values()
{
    // Built on the first call and shared afterwards. It holds every wire text's value, including
    // unknown_default_open_api, so a caller offering choices has to leave that one out itself.
    static const QList<ProductCategoryEnum> all = [] {
        QList<ProductCategoryEnum> out;
        for (size_t i = 0; i < kWireTexts.size(); ++i)
            out.append(ProductCategoryEnum(Value(i)));
        return out;
    }();
    return all;
}

QString ProductCategory::toString() const
{
    return QStringLiteral("ProductCategory(name: ") + name + QStringLiteral(", enumValue: ")
           + (enumValue ? enumValue->wireText() : QStringLiteral("null")) + u')';
}

size_t qHash(const ProductCategory &category, size_t seed)
{
    // Only the name and the value count, so the same category with display names in two languages
    // hashes alike. A category without a value adds 0.
    const size_t valueHash = category.enumValue ? category.enumValue->hashCode() : 0;
    return (qHash(category.name) ^ valueHash) ^ seed;
}

QList<ProductCategory> ProductCategories::getLocalizedCategories(const AppLocalizations &l10n)
{
    QList<ProductCategory> out;
    out.reserve(qsizetype(kRows.size()));
    // The name is the row's key, such as "shoes", not its fixed name. Such a name leads back to
    // its enum value through getEnum, whereas getByName does not know it.
    for (const Row &row : kRows)
        out.append(makeCategory(row, row.key.toString(), (l10n.*row.text)()));
    return out;
}

const QList<ProductCategory> &ProductCategories::fixedCategories()
{
    // Can be kept for the whole run because it depends on no language; the display name simply
    // repeats the fixed name.
    static const QList<ProductCategory> all = [] {
        QList<ProductCategory> out;
        for (const Row &row : kRows)
            out.append(makeCategory(row, row.fixedName.toString(), row.fixedName.toString()));
        return out;
    }();
    return all;
}

const QStringList &ProductCategories::categoryNames()
{
    // Follows the rows as fixedCategories() does, so an index into one list fits the other.
    static const QStringList names = [] {
        QStringList out;
        for (const Row &row : kRows)
            out.append(row.fixedName.toString());
        return out;
    }();
    return names;
}

std::optional<ProductCategory> ProductCategories::getByName(const QString &name)
{
    for (const ProductCategory &category : fixedCategories())
        if (category.name == name)
            return category;
    return std::nullopt;
}

std::optional<ProductCategory> ProductCategories::getByEnum(std::optional<ProductCategoryEnum> value)
{
    // Two empty optionals compare equal, so asking with no value returns the row for all
    // categories rather than nothing.
    for (const ProductCategory &category : fixedCategories())
        if (category.enumValue == value)
            return category;
    return std::nullopt;
}

std::optional<ProductCategoryEnum> ProductCategories::getEnum(const QString &name)
{
    // A fixed name settles the answer even when its row has no value: "全部" returns none here
    // without trying the other tables. An empty result therefore means either all categories or an
    // unknown name.
    if (const auto category = getByName(name))
        return category->enumValue;
    if (const auto it = alternativeNames().constFind(name); it != alternativeNames().cend())
        return *it;
    // The last try is the only one that ignores letter case: "Creator Subscription" becomes
    // "creator subscription" and is found.
    if (const auto it = lowerCaseKeys().constFind(name.toLower()); it != lowerCaseKeys().cend())
        return *it;
    return std::nullopt;
}

QString ProductCategories::getIcon(const QString &name)
{
    const auto category = getByName(name);
    // "書籍與文具" gives "book"; a name that is not a fixed one gets the generic icon, the same one the
    // row for all categories uses.
    return category ? category->icon : kGenericIcon.toString();
}

std::optional<QString> ProductCategories::getLocalizedDisplayName(const AppLocalizations &l10n, const QString &name)
{
    const auto value = getEnum(name);
    // The name for all categories ends here too, as it has no enum value; a caller has to supply
    // the text for it.
    if (!value)
        return std::nullopt;
    return getLocalizedCategoryNameByEnum(l10n, *value);
}

QString ProductCategories::getLocalizedCategoryNameByEnum(const AppLocalizations &l10n, ProductCategoryEnum value)
{
    // Differs from the localized list for SPORTS, OUTDOOR, AUTOMOTIVE and BOOKS, as product pages show them.
    switch (value.value()) {
    case E::FOOD: return l10n.foodAndBeverage();
    case E::ELECTRONICS: return l10n.electronics();
    // Reads a different translation entry from the one in the localized list, so a change of
    // wording has to be made in both.
    case E::MOBILE: return l10n.categoryMobileAndAccessories();
    case E::CLOTHING: return l10n.clothing();
    case E::SHOES: return l10n.shoes();
    case E::BAGS: return l10n.bagsAndAccessories();
    case E::BEAUTY: return l10n.beauty();
    case E::HEALTH: return l10n.healthAndWellness();
    case E::HOME: return l10n.homeAndLiving();
    case E::FURNITURE: return l10n.furnitureAndDecoration();
    case E::BABY: return l10n.babyProducts();
    case E::TOYS: return l10n.toysAndGames();
    case E::PET_SUPPLIES: return l10n.petSupplies();
    case E::SPORTS: return l10n.sportsOutdoor();
    case E::OUTDOOR: return l10n.productSportsFitness();
    case E::AUTOMOTIVE: return l10n.productAutoAccessories();
    case E::BOOKS: return l10n.booksStationery();
    case E::SECOND_HAND: return l10n.secondHand();
    case E::CREATOR_SUBSCRIPTION: return l10n.creatorSubscriptionCategory();
    case E::OTHER: return l10n.other();
    // Values without a case show their wire text untranslated, as DIGITAL_SERVICE does. Because of
    // this branch the compiler does not have to warn about a new enum value, so its case must be
    // added by hand.
    default: return value.wireText();
    }
}

} // namespace porlu::core
