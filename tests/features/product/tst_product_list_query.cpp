// The feed's query logic without widgets or network: filters, location and page into search requests and
// first-page cache keys, category texts into wire categories, launch addresses into filters, answered
// items into products, repeated products dropped, and the paging state.
#include "features/product/presentation/pages/product_list/product_category_mapper.h"
#include "features/product/presentation/pages/product_list/product_list_deep_link_filters.h"
#include "features/product/presentation/pages/product_list/product_list_pagination_state.h"
#include "features/product/presentation/pages/product_list/product_list_parser.h"
#include "features/product/presentation/pages/product_list/product_list_query_builder.h"
#include "features/product/presentation/pages/product_search_filters.h"
#include "features/product/presentation/utils/product_deduper.h"

#include "porlu/api/json_parse.h"

#include "wire_fixtures.h"

#include <QTest>

using namespace porlu::features::product;
using porlu::api::Json;
using porlu::api::Product;
using porlu::core::UserLocation;

namespace {

const QString kNone = QStringLiteral("<none>");

std::optional<QString> optionalText(const QString &text)
{
    return text == kNone ? std::nullopt : std::optional<QString>(text);
}

QString shown(const std::optional<QString> &text)
{
    return text ? *text : kNone;
}

Json productListQueryProductJson(qint64 id, const QString &title)
{
    return porlu::test::ProductWire(id).title(title.toStdString());
}

Product productListQueryProduct(qint64 id)
{
    return porlu::test::ProductWire(id).record();
}

QList<qint64> productListQueryIdsOf(const QList<Product> &products)
{
    QList<qint64> ids;
    for (const Product &p : products)
        ids << p.id;
    return ids;
}

SearchFiltersPtr filters(SearchFilters value)
{
    return std::make_shared<const SearchFilters>(std::move(value));
}

UserLocation at(double latitude, double longitude)
{
    UserLocation location;
    location.latitude = latitude;
    location.longitude = longitude;
    return location;
}

} // namespace

class ProductListQueryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void categoryTextBecomesTheWireCategory_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("wire");
        QTest::newRow("all categories") << u"all"_qs << kNone;
        QTest::newRow("key of the fixed list") << u"electronics"_qs << u"ELECTRONICS"_qs;
        QTest::newRow("Traditional Chinese name") << u"電子產品"_qs << u"ELECTRONICS"_qs;
        QTest::newRow("wire value") << u"PET_SUPPLIES"_qs << u"PET_SUPPLIES"_qs;
        QTest::newRow("older Traditional Chinese name") << u"服裝鞋帽"_qs << u"CLOTHING"_qs;
        QTest::newRow("creator subscription key") << u"creatorSubscription"_qs << u"CREATOR_SUBSCRIPTION"_qs;
        QTest::newRow("unknown text") << u"Gadgets"_qs << kNone;
        QTest::newRow("blanks around a table name") << u" 鞋子 "_qs << kNone;
        QTest::newRow("no filter") << kNone << kNone;
    }
    void categoryTextBecomesTheWireCategory()
    {
        QFETCH(QString, filter);
        QFETCH(QString, wire);
        const auto mapped = productCategoryEnumFromFilter(optionalText(filter));
        QCOMPARE(mapped ? mapped->wireText() : kNone, wire);
        // The request sends it, and the cache key holds the category value, not the text.
        const SearchFiltersPtr given = filters({.category = optionalText(filter)});
        const porlu::api::ProductSeachParam param = buildProductListSearchParam(given, std::nullopt, 1, 24);
        QCOMPARE(param.category ? param.category->wireText() : kNone, wire);
        const porlu::core::ProductListCacheKey key = buildProductListCacheKey(given, std::nullopt, 24);
        QCOMPARE(key.category ? key.category->wireText() : kNone, wire);
    }

    void productTypeOutsideTheVocabularyIsNotSentButKeysApart()
    {
        const SearchFiltersPtr gadget = filters({.keyword = u"tea"_qs, .productType = u"GADGET"_qs});
        const SearchFiltersPtr plain = filters({.keyword = u"tea"_qs});
        const SearchFiltersPtr physical = filters({.keyword = u"tea"_qs, .productType = u"PHYSICAL"_qs});
        QVERIFY(!buildProductListSearchParam(gadget, std::nullopt, 1, 10).productType);
        QVERIFY(
            !buildProductListSearchParam(filters({.productType = u"physical"_qs}), std::nullopt, 1, 10).productType);
        QCOMPARE(buildProductListSearchParam(physical, std::nullopt, 1, 10).productType->wireText(), u"PHYSICAL"_qs);
        QCOMPARE(buildProductListSearchParam(gadget, std::nullopt, 1, 10),
                 buildProductListSearchParam(plain, std::nullopt, 1, 10));
        const auto gadgetKey = buildProductListCacheKey(gadget, std::nullopt, 10);
        QCOMPARE(gadgetKey.productType, std::optional<QString>(u"GADGET"_qs));
        QVERIFY(gadgetKey != buildProductListCacheKey(plain, std::nullopt, 10));
    }

    void requestCarriesTheFiltersAsHeld()
    {
        const SearchFiltersPtr given = filters({.keyword = u" tea "_qs,
                                                .category = u"petSupplies"_qs,
                                                .inStock = false,
                                                .productType = u"DIGITAL_SERVICE"_qs,
                                                .sourceRegion = u"TW"_qs,
                                                .sourcePlatform = u"COSTCO_TW"_qs});
        const porlu::api::ProductSeachParam param = buildProductListSearchParam(given, at(25.0330001, 121.56), 3, 16);
        QCOMPARE(param.page, std::optional<qint64>(3));
        QCOMPARE(param.size, std::optional<qint64>(16));
        QCOMPARE(param.keyword, std::optional<QString>(u" tea "_qs)); // no trimming here
        QCOMPARE(param.category->wireText(), u"PET_SUPPLIES"_qs);
        QCOMPARE(param.inStock, std::optional<bool>(false));
        QCOMPARE(param.productType->wireText(), u"DIGITAL_SERVICE"_qs);
        QCOMPARE(param.sourceRegion, std::optional<QString>(u"TW"_qs));
        QCOMPARE(param.sourcePlatform, std::optional<QString>(u"COSTCO_TW"_qs));
        QCOMPARE(param.latitude, std::optional<double>(25.033));
        QCOMPARE(param.longitude, std::optional<double>(121.56));
        // Nothing else: the server's own order, every status, every seller.
        QVERIFY(!param.sortBy && !param.sortDirection && !param.status && !param.sellerId && !param.tag);
        QVERIFY(!param.startDate && !param.endDate && !param.postalCode && !param.viewerCountryCode && !param.id);
        // Without filters only the page and the position go out.
        const porlu::api::ProductSeachParam bare = buildProductListSearchParam(nullptr, std::nullopt, 1, 10);
        QVERIFY(!bare.keyword && !bare.category && !bare.inStock && !bare.latitude && !bare.longitude);
        const auto bareKey = buildProductListCacheKey(nullptr, std::nullopt, 10);
        QVERIFY(!bareKey.keyword && !bareKey.category && !bareKey.inStock && !bareKey.lat && !bareKey.lng);
        QCOMPARE(bareKey.pageSize, 10);
    }

    void positionsEqualToSixDecimalsAskTheSame_data()
    {
        QTest::addColumn<double>("latitudeA");
        QTest::addColumn<double>("longitudeA");
        QTest::addColumn<double>("latitudeB");
        QTest::addColumn<double>("longitudeB");
        QTest::addColumn<bool>("same");
        QTest::newRow("differ beyond six decimals") << 25.0330001 << 121.5654001 << 25.0330004 << 121.5654004 << true;
        QTest::newRow("differ in the sixth decimal") << 25.033001 << 121.565400 << 25.033002 << 121.565400 << false;
        QTest::newRow("rounded up alike") << 25.0330006 << 121.5 << 25.0330014 << 121.5 << true;
    }
    void positionsEqualToSixDecimalsAskTheSame()
    {
        QFETCH(double, latitudeA);
        QFETCH(double, longitudeA);
        QFETCH(double, latitudeB);
        QFETCH(double, longitudeB);
        QFETCH(bool, same);
        const SearchFiltersPtr given = filters({.keyword = u"tea"_qs});
        const auto a = at(latitudeA, longitudeA);
        const auto b = at(latitudeB, longitudeB);
        QCOMPARE(buildProductListSearchParam(given, a, 1, 24) == buildProductListSearchParam(given, b, 1, 24), same);
        QCOMPARE(buildProductListCacheKey(given, a, 24) == buildProductListCacheKey(given, b, 24), same);
        QCOMPARE(roundedCoordinates(a).latitude == roundedCoordinates(b).latitude, same);
        // Without a location neither coordinate is there.
        const RoundedCoordinates none = roundedCoordinates(std::nullopt);
        QVERIFY(!none.latitude && !none.longitude);
    }

    void pageSizeIsPartOfTheKeyAndBrandIsNot()
    {
        const SearchFiltersPtr given = filters({.keyword = u"tea"_qs});
        QVERIFY(buildProductListCacheKey(given, std::nullopt, 10) != buildProductListCacheKey(given, std::nullopt, 24));
        QCOMPARE(buildProductListSearchParam(given, std::nullopt, 1, 10).size, std::optional<qint64>(10));

        // Brand, the location record and the distance change neither the request nor the key.
        const SearchFiltersPtr decorated =
            filters({.keyword = u"tea"_qs, .brand = u"Acme"_qs, .location = at(1, 2), .maxDistance = 5.0});
        QCOMPARE(buildProductListCacheKey(decorated, at(25, 121), 24),
                 buildProductListCacheKey(given, at(25, 121), 24));
        QCOMPARE(buildProductListSearchParam(decorated, at(25, 121), 2, 24),
                 buildProductListSearchParam(given, at(25, 121), 2, 24));
        QVERIFY(!buildProductListCacheKey(decorated, at(25, 121), 24).toString().contains(u"Acme"_qs));
    }

    void launchAddressGivesTheFirstFilters_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("none");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("productType");
        QTest::addColumn<QString>("sourceRegion");
        QTest::addColumn<QString>("sourcePlatform");
        QTest::addColumn<bool>("inStock");
        QTest::addColumn<QStringList>("warnings");
        const QString site = u"https://porlu.example/"_qs;
        QTest::newRow("inStock TRUE with blanks") << site + u"?inStock=+TRUE+"_qs << false << kNone << kNone << kNone
                                                  << kNone << kNone << true << QStringList();
        QTest::newRow("inStock yes") << site + u"?inStock=yes"_qs << true << kNone << kNone << kNone << kNone << kNone
                                     << false << QStringList();
        QTest::newRow("inStock false") << site + u"?inStock=false"_qs << true << kNone << kNone << kNone << kNone
                                       << kNone << false << QStringList();
        QTest::newRow("startapp catalogue")
            << site + u"?startapp=catalog_costco_tw_pet"_qs << false << kNone << u"PET_SUPPLIES"_qs << kNone << kNone
            << u"COSTCO_TW"_qs << true << QStringList();
        QTest::newRow("category over the route's")
            << site + u"?startapp=catalog_costco_tw_pet&category=BEAUTY"_qs << false << kNone << u"BEAUTY"_qs << kNone
            << kNone << u"COSTCO_TW"_qs << true << QStringList();
        QTest::newRow("catalogRoute over startapp")
            << site + u"?startapp=catalog_costco_tw_pet&catalogRoute=catalog_makro_th_household"_qs << false << kNone
            << kNone << kNone << kNone << u"MAKRO_TH"_qs << true << QStringList();
        QTest::newRow("blank catalogRoute leaves startapp")
            << site + u"?catalogRoute=%20&startapp=catalog_costco_tw_household"_qs << false << kNone << kNone << kNone
            << kNone << u"COSTCO_TW"_qs << true << QStringList();
        QTest::newRow("route outside the table") << site + u"?startapp=catalog_unknown"_qs << true << kNone << kNone
                                                 << kNone << kNone << kNone << false << QStringList();
        QTest::newRow("keyword trimmed") << site + u"?keyword=%20%20tea%20"_qs << false << u"tea"_qs << kNone << kNone
                                         << kNone << kNone << false << QStringList();
        QTest::newRow("blank keyword") << site + u"?keyword=%20%20"_qs << true << kNone << kNone << kNone << kNone
                                       << kNone << false << QStringList();
        QTest::newRow("fragment over the query") << site + u"?keyword=a#/home?keyword=b"_qs << false << u"b"_qs << kNone
                                                 << kNone << kNone << kNone << false << QStringList();
        QTest::newRow("fragment ending at its question mark")
            << site + u"?keyword=a#/home?"_qs << false << u"a"_qs << kNone << kNone << kNone << kNone << false
            << QStringList();
        QTest::newRow("plus in a value") << site + u"#/home?keyword=green+tea&sourceRegion=TW"_qs << false
                                         << u"green tea"_qs << kNone << kNone << u"TW"_qs << kNone << false
                                         << QStringList();
        QTest::newRow("escaped plus") << site + u"?keyword=c%2B%2B"_qs << false << u"c++"_qs << kNone << kNone << kNone
                                      << kNone << false << QStringList();
        QTest::newRow("product type and trimmed platform")
            << site + u"?productType=DIGITAL_SERVICE&sourcePlatform=%20COSTCO_TW%20"_qs << false << kNone << kNone
            << u"DIGITAL_SERVICE"_qs << kNone << u"COSTCO_TW"_qs << false << QStringList();
        QTest::newRow("unreadable fragment query keeps the address's")
            << site + u"?keyword=tea#/home?keyword=%FF&category=BEAUTY"_qs << false << u"tea"_qs << kNone << kNone
            << kNone << kNone << false << QStringList{u"Failed to parse route query"_qs};
        QTest::newRow("unreadable address query keeps the fragment's")
            << site + u"?keyword=%FF#/home?category=BEAUTY"_qs << false << kNone << u"BEAUTY"_qs << kNone << kNone
            << kNone << false << QStringList{u"Failed to parse launch query"_qs};
        QTest::newRow("address that cannot be read") << u"http://[::1/?keyword=tea"_qs << true << kNone << kNone
                                                     << kNone << kNone << kNone << false << QStringList();
        QTest::newRow("desktop working folder")
            << u"file:///C:/Porlu/"_qs << true << kNone << kNone << kNone << kNone << kNone << false << QStringList();
    }
    void launchAddressGivesTheFirstFilters()
    {
        QFETCH(QString, address);
        QFETCH(bool, none);
        QFETCH(QString, keyword);
        QFETCH(QString, category);
        QFETCH(QString, productType);
        QFETCH(QString, sourceRegion);
        QFETCH(QString, sourcePlatform);
        QFETCH(bool, inStock);
        QFETCH(QStringList, warnings);
        QStringList reported;
        const SearchFiltersPtr result =
            productListFiltersFromUri(address, [&reported](const QString &message) { reported << message; });
        QCOMPARE(reported, warnings);
        QCOMPARE(result == nullptr, none);
        if (!result)
            return;
        QCOMPARE(shown(result->keyword), keyword);
        QCOMPARE(shown(result->category), category);
        QCOMPARE(shown(result->productType), productType);
        QCOMPARE(shown(result->sourceRegion), sourceRegion);
        QCOMPARE(shown(result->sourcePlatform), sourcePlatform);
        // In stock is true or absent, never false.
        QCOMPARE(result->inStock, inStock ? std::optional<bool>(true) : std::nullopt);
        QVERIFY(!result->brand && !result->location && !result->maxDistance);
    }

    void fragmentQueryIsSplitAsAQueryString()
    {
        const QMap<QString, QString> parameters = productListQueryParametersFromUri(
            u"https://porlu.example/?a=1&b=2#/home?b=3&flag&=skipped&%E8%8C%B6=%E7%B6%A0+%E8%8C%B6"_qs, {});
        QMap<QString, QString> expected;
        expected.insert(u"a"_qs, u"1"_qs);
        expected.insert(u"b"_qs, u"3"_qs);
        expected.insert(u"flag"_qs, QString());
        expected.insert(u"茶"_qs, u"綠 茶"_qs);
        QCOMPARE(parameters, expected);
    }

    void pageItemsBecomeProducts()
    {
        Json broken = Json::object();
        broken["id"] = 3;
        broken["title"] = "Broken";
        const QList<ProductListItem> items{productListQueryProductJson(1, u"First"_qs), productListQueryProduct(2),
                                           broken, Json(5), productListQueryProductJson(4, u"Fourth"_qs)};
        QStringList errors;
        QList<bool> errorCarried;
        QStringList warnings;
        const QList<Product> products = parseProductListItems(
            items,
            [&](const QString &message, std::exception_ptr error) {
                errors << message;
                errorCarried << (error != nullptr);
            },
            [&](const QString &message) { warnings << message; });
        QCOMPARE(productListQueryIdsOf(products), (QList<qint64>{1, 2, 4}));
        QCOMPARE(products.first().title, u"First"_qs);
        QCOMPARE(errors, QStringList{u"Failed to parse product at index 2: Broken (ID: 3)"_qs});
        QCOMPARE(errorCarried, QList<bool>{true});
        QCOMPARE(warnings, QStringList{u"Unexpected item type at index 3: 5"_qs});
    }

    void repeatedProductsAreDropped_data()
    {
        QTest::addColumn<QList<qint64>>("shown");
        QTest::addColumn<QList<qint64>>("incoming");
        QTest::addColumn<QList<qint64>>("appended");
        QTest::newRow("shown and repeated in the page")
            << QList<qint64>{5} << QList<qint64>{5, 6, 6, 7} << QList<qint64>{6, 7};
        QTest::newRow("nothing shown yet") << QList<qint64>{} << QList<qint64>{3, 1, 3} << QList<qint64>{3, 1};
        QTest::newRow("all shown") << QList<qint64>{1, 2} << QList<qint64>{2, 1} << QList<qint64>{};
    }
    void repeatedProductsAreDropped()
    {
        QFETCH(QList<qint64>, shown);
        QFETCH(QList<qint64>, incoming);
        QFETCH(QList<qint64>, appended);
        QList<Product> shownProducts;
        for (qint64 id : shown)
            shownProducts << productListQueryProduct(id);
        QList<Product> incomingProducts;
        for (qint64 id : incoming)
            incomingProducts << productListQueryProduct(id);
        QCOMPARE(productListQueryIdsOf(filterNewProductsById(shownProducts, incomingProducts)), appended);
    }

    void pagingStateDecidesWhetherMoreFollow_data()
    {
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("last"); // -1: the answer does not say
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("full page, last not stated") << 24 << -1 << 24 << true;
        QTest::newRow("short page, not last") << 3 << 0 << 24 << true;
        QTest::newRow("empty page, last not stated") << 0 << -1 << 24 << false;
        QTest::newRow("short page, last not stated") << 3 << -1 << 24 << false;
        QTest::newRow("full page, last") << 24 << 1 << 24 << false;
    }
    void pagingStateDecidesWhetherMoreFollow()
    {
        QFETCH(int, received);
        QFETCH(int, last);
        QFETCH(int, pageSize);
        QFETCH(bool, hasMore);
        ProductListPaginationState state;
        state.resetForNewQuery();
        QCOMPARE(state.beginLoad(true), 1);
        state.finishSuccess(received, last < 0 ? std::nullopt : std::optional<bool>(last == 1), pageSize);
        QCOMPARE(state.hasMore, hasMore);
        QVERIFY(!state.isLoading && !state.isFetching);
        QCOMPARE(state.currentPage, 2);
    }

    void pagingStateThroughAQuery()
    {
        ProductListPaginationState state;
        QCOMPARE(state.currentPage, 1);
        QVERIFY(state.hasMore && !state.isLoading && !state.isFetching);
        state.resetForNewQuery();
        QCOMPARE(state.beginLoad(true), 1);
        QCOMPARE(state.currentPage, 2);
        QVERIFY(state.isLoading && state.isFetching);
        state.finishSuccess(24, std::nullopt, 24);
        QCOMPARE(state.beginLoad(false), 2);
        QCOMPARE(state.currentPage, 3);
        QVERIFY(!state.isLoading && state.isFetching);
        state.finishFailure(2);
        QCOMPARE(state.currentPage, 2);
        QVERIFY(!state.hasMore && !state.isLoading && !state.isFetching);
        // A new query starts over; the busy flags are left to the load.
        state.isFetching = true;
        state.resetForNewQuery();
        QCOMPARE(state.currentPage, 1);
        QVERIFY(state.hasMore && state.isFetching);
    }

    void debouncerRunsOnlyTheLastAction()
    {
        Debouncer debouncer;
        QCOMPARE(debouncer.delayMs(), 500);
        QVERIFY(!debouncer.isPending());
        QStringList ran;
        debouncer.run([&ran] { ran << u"first"_qs; });
        debouncer.run([&ran] { ran << u"second"_qs; });
        QVERIFY(debouncer.isPending());
        QTRY_COMPARE(ran, QStringList{u"second"_qs});
        QVERIFY(!debouncer.isPending());
        debouncer.run([&ran] { ran << u"third"_qs; });
        debouncer.dispose();
        QVERIFY(!debouncer.isPending());
        debouncer.run([&ran] { ran << u"fourth"_qs; });
        QTRY_COMPARE(ran, (QStringList{u"second"_qs, u"fourth"_qs}));
    }
};

QTEST_MAIN(ProductListQueryTest)
#include "tst_product_list_query.moc"
