#pragma once

#include "app_localizations.h"

#include <QColor>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace porlu::core {

// The server's product categories as the wire carries them, shaped like the REST client's generated
// vocabularies (value(), wireText(), fromWireText(), values()), so that the generated ProductCategoryEnum
// replaces this one by a using-declaration once the products API declares it.
class ProductCategoryEnum
{
public:
    enum Value : quint16 {
        ELECTRONICS,
        MOBILE,
        CLOTHING,
        SHOES,
        BAGS,
        BEAUTY,
        HEALTH,
        FOOD,
        HOME,
        FURNITURE,
        BABY,
        TOYS,
        PET_SUPPLIES,
        SPORTS,
        OUTDOOR,
        AUTOMOTIVE,
        BOOKS,
        SECOND_HAND,
        DIGITAL_SERVICE,
        CREATOR_SUBSCRIPTION,
        OTHER,
        unknown_default_open_api,
    };

    constexpr ProductCategoryEnum() = default;
    constexpr ProductCategoryEnum(Value value)
        : m_value(value)
    {} // NOLINT(google-explicit-constructor)
    constexpr Value value() const { return m_value; }
    QString wireText() const;
    QString toString() const { return wireText(); }
    size_t hashCode() const { return size_t(m_value) + 1; }
    static std::optional<ProductCategoryEnum> fromWireText(QStringView text);
    static const QList<ProductCategoryEnum> &values();
    friend constexpr bool operator==(ProductCategoryEnum, ProductCategoryEnum) = default;

private:
    Value m_value = unknown_default_open_api;
};

// One category row. The icon is the name of its Material Symbols glyph (the UI kit draws it).
struct ProductCategory {
    QString name;
    QString displayName;
    QString icon;
    QColor color;
    std::optional<ProductCategoryEnum> enumValue; // none only for the "all" row

    // "ProductCategory(name: 電子產品, enumValue: ELECTRONICS)"; null for the "all" row.
    QString toString() const;

    // Name and server value decide; display name, icon and colour do not.
    friend bool operator==(const ProductCategory &a, const ProductCategory &b)
    {
        return a.name == b.name && a.enumValue == b.enumValue;
    }
};

size_t qHash(const ProductCategory &category, size_t seed = 0);

// The client's fixed table of product categories (21 rows, "all" first; DIGITAL_SERVICE has none) and
// the names under which stored data and filters refer to them.
class ProductCategories
{
public:
    // The rows with their keys ("petSupplies") as names and the current locale's texts as display names.
    static QList<ProductCategory> getLocalizedCategories(const l10n::AppLocalizations &l10n);
    // The rows with their Traditional Chinese names as names and display names.
    static const QList<ProductCategory> &fixedCategories();
    // The fixed names in table order, beginning with "全部".
    static const QStringList &categoryNames();

    static std::optional<ProductCategory> getByName(const QString &name);
    // None gives the "全部" row; a value without a row gives none.
    static std::optional<ProductCategory> getByEnum(std::optional<ProductCategoryEnum> value);
    // Fixed names, Simplified Chinese and alternative names, then the keys in any letter case.
    static std::optional<ProductCategoryEnum> getEnum(const QString &name);
    // The generic category glyph for an unknown name.
    static QString getIcon(const QString &name);
    static std::optional<QString> getLocalizedDisplayName(const l10n::AppLocalizations &l10n, const QString &name);
    // The value's wire text for a value without a text of its own.
    static QString getLocalizedCategoryNameByEnum(const l10n::AppLocalizations &l10n, ProductCategoryEnum value);
};

} // namespace porlu::core
