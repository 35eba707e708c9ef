#pragma once

// Orders in the wire format for the order tests; a null value removes a key.

#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"
#include "porlu/api/model/order.h"

#include <QByteArray>
#include <QList>

#include <initializer_list>
#include <string>
#include <utility>

namespace porlu::test {

using OrderKeys = std::initializer_list<std::pair<const char *, api::Json>>;

inline api::Json orderWire(const std::string &id, OrderKeys keys = {})
{
    api::Json json = {{"id", id},
                      {"version", 1},
                      {"productId", 5001},
                      {"buyerId", 7},
                      {"sellerId", 1002},
                      {"quantity", 1},
                      {"itemCount", 1},
                      {"orderTitle", "Tea " + id},
                      {"shippingFee", 0},
                      {"productPrice", 3.5},
                      {"orderAmount", 3.5},
                      {"currency", "USDT"},
                      {"status", "PENDING_SHIPMENT"},
                      {"createdAt", "2026-01-20T10:00:00Z"},
                      {"updatedAt", "2026-01-20T10:00:00Z"}};
    for (const auto &[key, value] : keys) {
        if (value.is_null())
            json.erase(key);
        else
            json[key] = value;
    }
    return json;
}

inline api::Order orderOf(const api::Json &json)
{
    return api::Order::fromJson(json).value();
}

// A page of orders; `last` absent when not given.
inline QByteArray orderPage(const QList<api::Json> &orders, std::optional<bool> last = std::nullopt)
{
    api::Json content = api::Json::array();
    for (const api::Json &order : orders)
        content.push_back(order);
    api::Json page = {{"content", content}, {"numberOfElements", orders.size()}};
    if (last)
        page["last"] = *last;
    return QByteArray::fromStdString(api::dumpJson(page));
}

inline api::Json withKeys(api::Json json, OrderKeys keys)
{
    for (const auto &[key, value] : keys) {
        if (value.is_null())
            json.erase(key);
        else
            json[key] = value;
    }
    return json;
}

// A product with the record's required keys; a null value removes a key.
inline api::Json orderProductWire(qint64 id, OrderKeys keys = {})
{
    api::Json json = {{"id", id},
                      {"title", "Product " + std::to_string(id)},
                      {"description", "d"},
                      {"price", 100},
                      {"stock", 5},
                      {"category", "HOME"},
                      {"sellerId", 1002},
                      {"enablePlatformDelivery", false},
                      {"status", "ON_SALE"},
                      {"reviewCount", 0},
                      {"viewCount", 0},
                      {"salesCount", 0},
                      {"minStock", 0},
                      {"productType", "PHYSICAL"},
                      {"reportCount", 0}};
    return withKeys(std::move(json), keys);
}

inline api::Json deliveryDetailWire(OrderKeys keys = {})
{
    api::Json json = {{"orderId", "1"},
                      {"shippingAddress", "No. 1, Zhongshan Rd, Taipei"},
                      {"createdAt", "2026-01-20T10:00:00Z"},
                      {"updatedAt", "2026-01-20T10:00:00Z"},
                      {"status", "PENDING"}};
    return withKeys(std::move(json), keys);
}

inline api::Json returnRecordWire(OrderKeys keys = {})
{
    api::Json json = {{"id", "r1"},
                      {"buyerId", 7},
                      {"sellerId", 1002},
                      {"reason", "NOT_AS_DESCRIBED"},
                      {"requestedAt", "2026-01-21T10:00:00Z"},
                      {"updatedAt", "2026-01-21T10:00:00Z"}};
    return withKeys(std::move(json), keys);
}

inline api::Json disputeWire(OrderKeys keys = {})
{
    api::Json json = {{"id", "d1"},
                      {"version", 1},
                      {"buyerId", 7},
                      {"sellerId", 1002},
                      {"status", "PENDING"},
                      {"description", "The parcel arrived empty."},
                      {"createdAt", "2026-01-22T02:30:00Z"},
                      {"updatedAt", "2026-01-23T04:45:00Z"}};
    return withKeys(std::move(json), keys);
}

template<typename Record>
Record recordOf(const api::Json &json)
{
    return Record::fromJson(json).value();
}

} // namespace porlu::test
