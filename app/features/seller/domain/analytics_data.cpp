#include "features/seller/domain/analytics_data.h"

#include "porlu/api/model/store_analytics_dto.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace porlu::features::seller {

namespace {

using api::Json;

const Json *analyticsMember(const Json &json, const char *key)
{
    const auto found = json.find(key);
    return found == json.end() || found->is_null() ? nullptr : &*found;
}

[[noreturn]] void unreadableAnalytics(const char *key, const char *expected)
{
    throw std::invalid_argument(std::string("AnalyticsData.") + key + " is not " + expected);
}

double analyticsReal(const Json &json, const char *key)
{
    const Json *value = analyticsMember(json, key);
    if (!value)
        return 0;
    if (!value->is_number())
        unreadableAnalytics(key, "a number");
    return value->get<double>();
}

qint64 analyticsInteger(const Json &json, const char *key)
{
    const Json *value = analyticsMember(json, key);
    if (!value)
        return 0;
    if (!value->is_number_integer())
        unreadableAnalytics(key, "an integer");
    return value->get<qint64>();
}

QList<Json> analyticsEntries(const Json &json, const char *key)
{
    const Json *value = analyticsMember(json, key);
    if (!value)
        return {};
    if (!value->is_array())
        unreadableAnalytics(key, "a list");
    QList<Json> entries;
    for (const Json &item : *value) {
        if (!item.is_object())
            unreadableAnalytics(key, "a list of objects");
        entries.append(item);
    }
    return entries;
}

// The objects of a list beside the record, none when the key holds no list.
QList<Json> analyticsObjectsIfAny(const Json &json, const char *key)
{
    QList<Json> entries;
    const Json *value = analyticsMember(json, key);
    if (!value || !value->is_array())
        return entries;
    for (const Json &item : *value) {
        if (item.is_object())
            entries.append(item);
    }
    return entries;
}

Json analyticsList(const QList<Json> &entries)
{
    Json list = Json::array();
    for (const Json &entry : entries)
        list.push_back(entry);
    return list;
}

} // namespace

AnalyticsData AnalyticsData::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("AnalyticsData is not an object");
    AnalyticsData data;
    data.totalSales = analyticsReal(json, "totalSales");
    data.totalOrders = analyticsInteger(json, "totalOrders");
    data.averageOrderValue = analyticsReal(json, "averageOrderValue");
    data.totalProducts = analyticsInteger(json, "totalProducts");
    data.averageRating = analyticsReal(json, "averageRating");
    data.newCustomers = analyticsInteger(json, "newCustomers");
    data.repeatCustomers = analyticsInteger(json, "repeatCustomers");
    data.averageCustomerValue = analyticsReal(json, "averageCustomerValue");
    data.salesTrend = analyticsEntries(json, "salesTrend");
    data.topProducts = analyticsEntries(json, "topProducts");
    return data;
}

Json AnalyticsData::toJson() const
{
    Json json = Json::object();
    json["totalSales"] = totalSales;
    json["totalOrders"] = totalOrders;
    json["averageOrderValue"] = averageOrderValue;
    json["totalProducts"] = totalProducts;
    json["averageRating"] = averageRating;
    json["newCustomers"] = newCustomers;
    json["repeatCustomers"] = repeatCustomers;
    json["averageCustomerValue"] = averageCustomerValue;
    json["salesTrend"] = analyticsList(salesTrend);
    json["topProducts"] = analyticsList(topProducts);
    return json;
}

AnalyticsData AnalyticsData::fromStoreAnalytics(const api::StoreAnalyticsDTO &record)
{
    AnalyticsData data;
    if (const auto &sales = record.salesStats) {
        data.totalSales = sales->totalSales.value_or(0);
        data.totalOrders = sales->totalOrders.value_or(0);
        data.averageOrderValue = sales->averageOrderValue.value_or(0);
    }
    if (const auto &products = record.productStats) {
        data.totalProducts = products->totalProducts.value_or(0);
        data.averageRating = products->averageRating.value_or(0);
    }
    if (const auto &customers = record.customerStats) {
        data.newCustomers = customers->newCustomers.value_or(0);
        data.repeatCustomers = customers->returningCustomers.value_or(0);
        data.averageCustomerValue = customers->averageCustomerValue.value_or(0);
    }
    return data;
}

AnalyticsData AnalyticsData::fromStoreAnalyticsJson(const Json &json)
{
    struct Figures {
        const char *record;
        std::initializer_list<const char *> reals;
        std::initializer_list<const char *> integers;
    };
    static const Figures kinds[] = {
        {"salesStats", {"totalSales", "averageOrderValue"}, {"totalOrders"}},
        {"productStats", {"averageRating"}, {"totalProducts", "activeProducts", "inactiveProducts"}},
        {"customerStats", {"averageCustomerValue"}, {"newCustomers", "returningCustomers"}},
    };
    if (!json.is_object())
        throw std::invalid_argument("StoreAnalyticsDTO is not an object");
    for (const Figures &figures : kinds) {
        const Json *record = analyticsMember(json, figures.record);
        if (!record)
            continue;
        if (!record->is_object())
            unreadableAnalytics(figures.record, "an object");
        // Reading them checks their kind.
        for (const char *key : figures.reals)
            analyticsReal(*record, key);
        for (const char *key : figures.integers)
            analyticsInteger(*record, key);
    }
    const std::optional<api::StoreAnalyticsDTO> record = api::StoreAnalyticsDTO::fromJson(json);
    if (!record)
        throw std::invalid_argument("StoreAnalyticsDTO is not an object");
    AnalyticsData data = fromStoreAnalytics(*record);
    // The ranking is a member the generated record leaves out, and a server that traces the sales sends them
    // beside it too; the page shows them rather than "No product data" for products that sold. Anything else
    // under those keys is no list.
    data.topProducts = analyticsObjectsIfAny(json, "topProducts");
    data.salesTrend = analyticsObjectsIfAny(json, "salesTrend");
    return data;
}

QString analyticsIntegerText(qint64 value)
{
    return QString::number(value);
}

QString analyticsRealText(double value)
{
    return api::doubleTextForm(value);
}

QString analyticsNumberText(const Json &value)
{
    if (value.is_number_integer())
        return value.is_number_unsigned() ? QString::number(value.get<quint64>())
                                          : QString::number(value.get<qint64>());
    if (value.is_number())
        return analyticsRealText(value.get<double>());
    return QStringLiteral("0");
}

} // namespace porlu::features::seller
