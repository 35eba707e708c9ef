/*
 * Checks the product category tables and the lookups built on them. The fixed list carries Chinese
 * names and the localized list carries keys with translated texts; both are walked by the same
 * index, so a row's position is what ties them together. Lookups then go from a name to an enum
 * value, icon or text, and from an enum value back to a row. The "all" row has no enum value, so
 * an empty optional can mean either that row or no match, depending on the lookup. Texts come from
 * one English localization object that all tests share.
 */
#include "core/constants/product_categories.h"

#include "app_localizations.h"

#include <QSet>
#include <QtTest>

using porlu::core::ProductCategories;
using porlu::core::ProductCategory;
using porlu::core::ProductCategoryEnum;
using porlu::l10n::AppLocalizations;

// Lets the optional travel through QtTest's data table in getEnum, where addColumn and QFETCH need
// a known metatype. The macro specializes a Qt template, so it stays outside the unnamed
// namespace.
Q_DECLARE_METATYPE(std::optional<ProductCategoryEnum>)

namespace {

// Returns the optional as parsed, which is the very type of the "expected" column in getEnum_data.
std::optional<ProductCategoryEnum> wire(const char *text)
{
    return ProductCategoryEnum::fromWireText(QString::fromUtf8(text));
}

} // namespace

class TestProductCategories : public QObject
{
    Q_OBJECT

private:
    // Built together with the test object, before any test function runs. Tests only read from it,
    // so their order doesn't matter.
    std::unique_ptr<AppLocalizations> m_en = porlu::l10n::lookupAppLocalizations(u"en");

private Q_SLOTS:
    void tablesHoldTwentyOneRowsInOrder()
    {
        const QStringList names = ProductCategories::categoryNames();
        QCOMPARE(names.size(), 21);
        QCOMPARE(names.first(), u"全部"_qs);
        QCOMPARE(names.last(), u"其他"_qs);
        QCOMPARE(names.at(13), u"寵物用品"_qs);

        const QList<ProductCategory> localized = ProductCategories::getLocalizedCategories(*m_en);
        QCOMPARE(localized.size(), 21);
        // A set drops duplicates, so ending with 21 entries proves that no two rows share an icon.
        QSet<QString> icons;
        for (qsizetype i = 0; i < localized.size(); ++i) {
            const ProductCategory &fixed = ProductCategories::fixedCategories().at(i);
            QCOMPARE(fixed.name, names.at(i));
            // In the fixed list the name doubles as the display text. The localized list separates
            // them, as in petSupplies and "Pet Supplies".
            QCOMPARE(fixed.displayName, fixed.name);
            // Same row, same look, same server value, in both lists.
            QCOMPARE(localized.at(i).enumValue, fixed.enumValue);
            QCOMPARE(localized.at(i).icon, fixed.icon);
            QCOMPARE(localized.at(i).color, fixed.color);
            QVERIFY(fixed.color.isValid());
            icons.insert(fixed.icon);
            // The "all" row passes too, because an empty optional is unequal to every value.
            QVERIFY(fixed.enumValue != ProductCategoryEnum::DIGITAL_SERVICE);
        }
        QCOMPARE(icons.size(), 21);
        QCOMPARE(localized.at(0).name, u"all"_qs);
        QCOMPARE(localized.at(0).displayName, u"All"_qs);
        QCOMPARE(localized.at(13).name, u"petSupplies"_qs);
        QCOMPARE(localized.at(13).displayName, u"Pet Supplies"_qs);
        QCOMPARE(localized.at(15).displayName, u"Outdoor & Travel"_qs);
        QCOMPARE(localized.at(19).name, u"creatorSubscription"_qs);
        QCOMPARE(localized.at(19).displayName, u"Creator Subscription"_qs);
    }

    void getEnum_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<ProductCategoryEnum>>("expected");
        QTest::newRow("fixed name") << "電子產品" << wire("ELECTRONICS");
        QTest::newRow("simplified") << "电子产品" << wire("ELECTRONICS");
        QTest::newRow("alternative") << "运动健身" << wire("SPORTS");
        QTest::newRow("traditional creator in the alternatives") << "創作者訂閱" << wire("CREATOR_SUBSCRIPTION");
        // Keys match regardless of case: the key is petSupplies, and SECONDHAND below works the
        // same way.
        QTest::newRow("key with capital P") << "PetSupplies" << wire("PET_SUPPLIES");
        QTest::newRow("key upper case") << "SECONDHAND" << wire("SECOND_HAND");
        // The creator category also accepts a blank or an underscore between its words. This is no
        // general rule, as "Pet Supplies" further down finds nothing.
        QTest::newRow("creator with a blank") << "Creator Subscription" << wire("CREATOR_SUBSCRIPTION");
        QTest::newRow("creator with underscore") << "creator_subscription" << wire("CREATOR_SUBSCRIPTION");
        // The result is empty because this row has no enum value, which looks exactly like an
        // unknown name. A caller that must tell them apart needs getByName.
        QTest::newRow("all, fixed") << "全部" << std::optional<ProductCategoryEnum>();
        QTest::newRow("all, key") << "all" << std::optional<ProductCategoryEnum>();
        QTest::newRow("English text with a blank") << "Pet Supplies" << std::optional<ProductCategoryEnum>();
        // Wire texts are not names: this one matches no key and the value has no row.
        QTest::newRow("wire text of a value without row") << "DIGITAL_SERVICE" << std::optional<ProductCategoryEnum>();
        QTest::newRow("empty") << "" << std::optional<ProductCategoryEnum>();
        // Names are not trimmed, so one trailing blank is enough to miss a name that matches
        // without it.
        QTest::newRow("simplified with a trailing blank") << "电子产品 " << std::optional<ProductCategoryEnum>();
    }
    void getEnum()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<ProductCategoryEnum>, expected);
        QCOMPARE(ProductCategories::getEnum(name), expected);
    }

    void getIcon()
    {
        QCOMPARE(ProductCategories::getIcon(u"寵物用品"_qs), ProductCategories::fixedCategories().at(13).icon);
        // Guards the comparison above: if row 13 had the fallback icon, a failed lookup would pass
        // unnoticed. Unknown names fall back to the icon of the "all" row.
        QVERIFY(ProductCategories::getIcon(u"寵物用品"_qs) != ProductCategories::getIcon(u"nothing"_qs));
        QCOMPARE(ProductCategories::getIcon(u"nothing"_qs), ProductCategories::getIcon(u"全部"_qs));
    }

    void getLocalizedDisplayName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("sports") << "運動用品"
                                << "Sports & Outdoor";
        // This lookup has texts of its own: the name that belongs to OUTDOOR gives "Sports &
        // Fitness", although the localized list contains an "Outdoor & Travel".
        QTest::newRow("outdoor shows sports and fitness") << "戶外與旅遊"
                                                          << "Sports & Fitness";
        QTest::newRow("automotive") << "汽機車與配件"
                                    << "Auto Accessories";
        QTest::newRow("books") << "书籍"
                               << "Books & Stationery";
        QTest::newRow("mobile") << "手机"
                                << "Mobile & Accessories";
        QTest::newRow("food by key") << "foodandbeverage"
                                     << "Food & Beverage";
        QTest::newRow("creator") << "創作者訂閱"
                                 << "Creator Subscription";
        // No text comes back for "all", though the localized list shows that row as "All".
        QTest::newRow("all") << "全部"
                             << "";
        QTest::newRow("unknown") << "Gadgets"
                                 << "";
    }
    void getLocalizedDisplayName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const auto text = ProductCategories::getLocalizedDisplayName(*m_en, name);
        // Presence is compared first, so an optional holding an empty string would fail where no
        // text is expected.
        QCOMPARE(text.has_value(), !expected.isEmpty());
        if (text)
            QCOMPARE(*text, expected);
    }

    void valuesWithoutTextShowTheirWireText()
    {
        // A value without a translation shows its wire text, so the result is never blank for
        // these two. OTHER is the counter-check that a translated value doesn't take that path.
        QCOMPARE(ProductCategories::getLocalizedCategoryNameByEnum(*m_en, ProductCategoryEnum::DIGITAL_SERVICE),
                 u"DIGITAL_SERVICE"_qs);
        QCOMPARE(
            ProductCategories::getLocalizedCategoryNameByEnum(*m_en, ProductCategoryEnum::unknown_default_open_api),
            u"unknown_default_open_api"_qs);
        QCOMPARE(ProductCategories::getLocalizedCategoryNameByEnum(*m_en, ProductCategoryEnum::OTHER), u"Other"_qs);
    }

    void getByEnumAndName()
    {
        // Here the empty optional is a search key that matches the "all" row; a value without a
        // row gives an empty result instead.
        const auto all = ProductCategories::getByEnum(std::nullopt);
        QVERIFY(all);
        QCOMPARE(all->name, u"全部"_qs);
        QVERIFY(!ProductCategories::getByEnum(ProductCategoryEnum::DIGITAL_SERVICE));
        QVERIFY(!ProductCategories::getByEnum(ProductCategoryEnum::unknown_default_open_api));
        QCOMPARE(ProductCategories::getByEnum(ProductCategoryEnum::OUTDOOR)->name, u"戶外與旅遊"_qs);
        QCOMPARE(ProductCategories::getByName(u"服飾"_qs)->enumValue, wire("CLOTHING"));
        // Only the fixed Chinese name matches. Keys are refused, unlike in getEnum.
        QVERIFY(!ProductCategories::getByName(u"clothing"_qs));
    }

    void recordEqualityHashAndText()
    {
        // Equality rests on name and enum value: a and b differ in display text, icon and colour
        // yet are equal, while c differs from a in its enum value and is not.
        const ProductCategory a{u"服飾"_qs, u"Clothing"_qs, u"checkroom"_qs, QColor(Qt::green),
                                ProductCategoryEnum::CLOTHING};
        const ProductCategory b{u"服飾"_qs, u"服飾"_qs, u"other_icon"_qs, QColor(Qt::red),
                                ProductCategoryEnum::CLOTHING};
        const ProductCategory c{u"服飾"_qs, u"服飾"_qs, u"checkroom"_qs, QColor(Qt::green), ProductCategoryEnum::SHOES};
        QCOMPARE(a, b);
        // Equal records must hash alike, or a QSet could keep both.
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(!(a == c));
        QCOMPARE(a.toString(), u"ProductCategory(name: 服飾, enumValue: CLOTHING)"_qs);
        QCOMPARE(ProductCategories::fixedCategories().first().toString(),
                 u"ProductCategory(name: 全部, enumValue: null)"_qs);
        // Three records go in, b merges with a, and c stays, which leaves 2.
        QCOMPARE(QSet<ProductCategory>({a, b, c}).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestProductCategories)
#include "tst_product_categories.moc"
