#pragma once

// Products and orders as the marketplace server sends them (api/openapi/products.yaml, orders.yaml), for the
// tests that feed them to the fake server or decode them into records. A builder starts from every required
// key with a plain value; its setters change one key, and a null value removes the key.

#include "porlu/api/json.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace porlu::api {
struct Order;
struct Product;
} // namespace porlu::api

namespace porlu::test {

using WireKeys = std::initializer_list<std::pair<const char *, api::Json>>;

// The keys over the object; a null value removes its key.
inline api::Json withKeys(api::Json json, WireKeys keys)
{
    for (const auto &[key, value] : keys) {
        if (value.is_null())
            json.erase(key);
        else
            json[key] = value;
    }
    return json;
}

inline QByteArray wire(const api::Json &json)
{
    return QByteArray::fromStdString(api::dumpJson(json));
}

// A list of texts (SKUs, image addresses).
inline api::Json skus(std::initializer_list<const char *> values)
{
    api::Json list = api::Json::array();
    for (const char *value : values)
        list.push_back(value);
    return list;
}

template<class Builder>
class WireBuilder
{
public:
    // Any key the named setters leave out; null removes it.
    Builder &with(const char *key, api::Json value)
    {
        if (value.is_null())
            m_json.erase(key);
        else
            m_json[key] = std::move(value);
        return static_cast<Builder &>(*this);
    }
    Builder &with(WireKeys keys)
    {
        m_json = withKeys(std::move(m_json), keys);
        return static_cast<Builder &>(*this);
    }

    const api::Json &json() const { return m_json; }
    operator api::Json() const { return m_json; }
    QByteArray wire() const { return test::wire(m_json); }

protected:
    explicit WireBuilder(api::Json json)
        : m_json(std::move(json))
    {}

    api::Json m_json;
};

// A product of seller 1002: "Product <id>", 100 TWD, five in stock, a physical HOME listing, no USDT price.
class ProductWire : public WireBuilder<ProductWire>
{
public:
    explicit ProductWire(qint64 id = 5001)
        : WireBuilder({{"id", id},
                       {"title", "Product " + std::to_string(id)},
                       {"description", "d"},
                       {"price", 100},
                       {"currency", "TWD"},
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
                       {"reportCount", 0}})
    {}

    ProductWire &title(api::Json value) { return with("title", std::move(value)); }
    ProductWire &description(api::Json value) { return with("description", std::move(value)); }
    // In the listing's currency.
    ProductWire &price(api::Json value) { return with("price", std::move(value)); }
    ProductWire &currency(api::Json value) { return with("currency", std::move(value)); }
    ProductWire &priceUsdt(api::Json value) { return with("priceUsdt", std::move(value)); }
    ProductWire &stock(api::Json value) { return with("stock", std::move(value)); }
    ProductWire &category(api::Json value) { return with("category", std::move(value)); }
    ProductWire &productType(api::Json value) { return with("productType", std::move(value)); }
    ProductWire &seller(qint64 sellerId) { return with("sellerId", sellerId); }
    ProductWire &skus(api::Json list) { return with("skus", std::move(list)); }
    ProductWire &skus(std::initializer_list<const char *> values) { return skus(test::skus(values)); }
    ProductWire &images(api::Json urls) { return with("imageUrls", std::move(urls)); }
    ProductWire &images(std::initializer_list<const char *> urls) { return images(test::skus(urls)); }
    // The store summary the server nests.
    ProductWire &store(api::Json summary) { return with("store", std::move(summary)); }
    // A listing people have bought and rated: 890 TWD (28.90 USDT), rated 4.7 by 12, a shipping fee of 60
    // and three days to deliver.
    ProductWire &rated()
    {
        return description("A short description.")
            .price(890)
            .priceUsdt(28.9)
            .with({{"rating", 4.7},
                   {"reviewCount", 12},
                   {"viewCount", 390},
                   {"salesCount", 27},
                   {"shippingFee", 60},
                   {"estimatedDeliveryDays", 3}});
    }

    // The decoded record; the caller includes "porlu/api/model/product.h".
    template<class Record = api::Product>
    Record record() const
    {
        return Record::fromJson(m_json).value();
    }
};

// An order of one line: product 5001 bought by 7 from seller 1002, "Tea <id>" for 3.5 USDT, awaiting shipment.
class OrderWire : public WireBuilder<OrderWire>
{
public:
    explicit OrderWire(const std::string &id = "1")
        : WireBuilder({{"id", id},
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
                       {"updatedAt", "2026-01-20T10:00:00Z"}})
    {}

    OrderWire &status(api::Json value) { return with("status", std::move(value)); }
    OrderWire &title(api::Json value) { return with("orderTitle", std::move(value)); }
    OrderWire &amount(api::Json value) { return with("orderAmount", std::move(value)); }
    // Its order items (orders.yaml, OrderItem).
    OrderWire &lines(api::Json items) { return with("orderItems", std::move(items)); }
    // The live product the server nests.
    OrderWire &product(api::Json value) { return with("product", std::move(value)); }

    // The decoded record; the caller includes "porlu/api/model/order.h".
    template<class Record = api::Order>
    Record record() const
    {
        return Record::fromJson(m_json).value();
    }
};

// A page of a product search holding these products.
inline QByteArray productPage(const QList<api::Json> &products, std::optional<qint64> totalElements = std::nullopt)
{
    api::Json content = api::Json::array();
    for (const api::Json &product : products)
        content.push_back(product);
    const qint64 total = totalElements.value_or(products.size());
    return wire({{"content", content},
                 {"totalElements", total},
                 {"totalPages", 1},
                 {"size", products.size()},
                 {"number", 0},
                 {"numberOfElements", products.size()},
                 {"first", true},
                 {"last", true},
                 {"empty", products.isEmpty()}});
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
    return wire(page);
}

} // namespace porlu::test
