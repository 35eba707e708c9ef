#pragma once

#include "porlu/api/json.h"

#include <QList>
#include <QString>

namespace porlu::api {
struct StoreAnalyticsDTO;
}

namespace porlu::features::seller {

// The store's figures the sales analysis shows; immutable once built. Its JSON form keys the fields by their
// names.
struct AnalyticsData {
    double totalSales = 0;
    qint64 totalOrders = 0;
    double averageOrderValue = 0;
    qint64 totalProducts = 0;
    double averageRating = 0;
    qint64 newCustomers = 0;
    qint64 repeatCustomers = 0;
    double averageCustomerValue = 0;
    // Each entry a JSON object; a top product may hold "name" (text), "sales" and "revenue" (numbers).
    QList<api::Json> salesTrend;
    QList<api::Json> topProducts;

    // Absent or null members give 0 and empty lists; a real where an integer belongs, a text where a number
    // belongs or a list item that is no object raises std::invalid_argument naming the member.
    static AnalyticsData fromJson(const api::Json &json);
    api::Json toJson() const;

    // The server's record: missing records and fields give 0, returning customers are the repeat ones; the
    // record carries no trend and no ranking.
    static AnalyticsData fromStoreAnalytics(const api::StoreAnalyticsDTO &record);
    // The same from the record's JSON as the server sent it, whose figures must be numbers of their kind
    // (a text or a real where a count belongs raises std::invalid_argument): an unreadable figure is no 0.
    static AnalyticsData fromStoreAnalyticsJson(const api::Json &json);

    friend bool operator==(const AnalyticsData &, const AnalyticsData &) = default;
};

// A number's plain text: an integer in decimal digits, a real in the shortest form that reads back to it,
// always with a fractional part ("0.0", "12.5", "3.0").
QString analyticsIntegerText(qint64 value);
QString analyticsRealText(double value);
// A JSON number in its own kind's form; anything else (absent included) as 0.
QString analyticsNumberText(const api::Json &value);

} // namespace porlu::features::seller
