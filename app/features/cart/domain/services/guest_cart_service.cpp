/*
 * Keeps the cart of a user without an account as a list of JSON texts under one key of the
 * preference store. Every change follows the same path: take a turn, wait for the change before
 * it, read the stored lines, edit them in memory, write the whole list back. The turn must come
 * before the read, or two overlapping changes would start from the same list and the later write
 * would undo the earlier one. No lines are cached, so after a failed write the next read shows
 * what the store holds.
 */
#include "features/cart/domain/services/guest_cart_service.h"

#include "core/cart/domain/cart_amounts.h"
#include "core/product/domain/product_price_helper.h"
#include "core/services/key_value_store.h"
#include "core/utils/listing_price.h"
#include "core/utils/purchase_money_formatter.h"

#include "porlu/api/json_parse.h"

#include <algorithm>
#include <limits>

namespace porlu::features::cart {

using api::CartItemResponse;
using api::Json;

namespace {

// Keeps the low 29 bits, so guest ids have a magnitude of at most 536870911.
constexpr quint64 kIdMask = 0x1FFFFFFF;

// The value under `key` read with the type the stored form gives it. Missing and null read as no value;
// a value of another type makes the whole line unreadable (false).
bool readInteger(const Json &object, const char *key, std::optional<qint64> &out)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    // Unsigned has to be tested first, because is_number_integer is also true for unsigned values.
    // 9223372036854775808 is one above the signed maximum and is refused instead of turning
    // negative.
    if (it->is_number_unsigned()) {
        const auto value = it->get<quint64>();
        if (value > quint64(std::numeric_limits<qint64>::max()))
            return false;
        out = qint64(value);
        return true;
    }
    // A floating value such as 3.0 is refused too, although it is whole.
    if (!it->is_number_integer())
        return false;
    out = it->get<qint64>();
    return true;
}

// Whole numbers stay whole and floating ones stay floating. Unlike readInteger, an unsigned value
// beyond the signed range is accepted as a double, with a possible loss of precision.
bool readNumber(const Json &object, const char *key, std::optional<api::Number> &out)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (it->is_number_unsigned()) {
        const auto value = it->get<quint64>();
        out = value > quint64(std::numeric_limits<qint64>::max()) ? api::Number(double(value))
                                                                  : api::Number(qint64(value));
        return true;
    }
    if (it->is_number_integer()) {
        out = api::Number(it->get<qint64>());
        return true;
    }
    if (!it->is_number_float())
        return false;
    out = api::Number(it->get<double>());
    return true;
}

// On a missing or null entry `out` is left untouched, so the caller must pass it in empty.
bool readText(const Json &object, const char *key, std::optional<QString> &out)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    if (!it->is_string())
        return false;
    out = api::jsonString(*it);
    return true;
}

bool readBool(const Json &object, const char *key, std::optional<bool> &out)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return true;
    // No conversion: 1 or "true" is not taken as a boolean and makes the line unreadable.
    if (!it->is_boolean())
        return false;
    out = it->get<bool>();
    return true;
}

// An absent value is stored as null, which the readers above take as no value, so absence survives
// a round trip. The overloads below do the same for their types.
Json orNull(const std::optional<qint64> &value)
{
    return value ? Json(*value) : Json();
}

Json orNull(const std::optional<api::Number> &value)
{
    return value ? value->toJson() : Json();
}

Json orNull(const std::optional<QString> &value)
{
    return value ? Json(value->toStdString()) : Json();
}

Json orNull(const std::optional<bool> &value)
{
    return value ? Json(*value) : Json();
}

} // namespace

GuestCartStorageException::GuestCartStorageException()
    : std::runtime_error("The guest cart could not be saved")
{}

// Remembers the change that was last in line and puts its own marker there for the next one.
// Constructing turns in call order is what orders the changes.
GuestCartService::ChangeTurn::ChangeTurn(GuestCartService &service)
    : m_previous(service.m_lastChange)
{
    service.m_lastChange = m_mine;
}

GuestCartService::ChangeTurn::~ChangeTurn()
{
    // Runs on every way out of a change, an exception from a refused write included, so a failed
    // change does not block those queued behind it.
    m_mine.complete(true);
}

GuestCartService::GuestCartService(core::IKeyValueStore &store)
    : m_store(store)
{
    // Nothing precedes the first change, so its predecessor counts as finished from the start.
    m_lastChange.complete(true);
}

// ---- reading and writing ---------------------------------------------------------------------------------

QList<CartItemResponse> GuestCartService::readItems() const
{
    QList<CartItemResponse> items;
    const std::optional<QStringList> texts = m_store.getStringList(kStorageKey.toString());
    if (!texts)
        return items;
    items.reserve(texts->size());
    for (const QString &text : *texts) {
        // A text that does not decode is left out, so one bad entry does not cost the user the
        // other lines. The next save writes only the lines that were read.
        if (std::optional<CartItemResponse> item = decodeItem(text))
            items.append(std::move(*item));
    }
    return items;
}

// Replaces the whole stored list, so the caller must pass all lines, not just the changed ones,
// and must hold the turn since its read.
QCoro::Task<> GuestCartService::saveItems(QList<CartItemResponse> items)
{
    QStringList texts;
    texts.reserve(items.size());
    for (const CartItemResponse &item : std::as_const(items))
        texts.append(QString::fromStdString(api::dumpJson(encodeItem(item))));
    // A refused write must not look like a kept one: the cart page then shows its old view again.
    if (!co_await m_store.setStringList(kStorageKey.toString(), std::move(texts)))
        throw GuestCartStorageException();
}

// Defines the stored form together with decodeItem. A field that should survive a save has to be
// written here and read there under the same key.
Json GuestCartService::encodeItem(const CartItemResponse &item)
{
    Json specifications = Json::object();
    for (const auto &[name, value] : item.selectedSpecifications)
        specifications[name.toStdString()] = value.toStdString();
    Json json = Json::object();
    json["id"] = orNull(item.id);
    json["productId"] = orNull(item.productId);
    json["productTitle"] = orNull(item.productTitle);
    json["productDescription"] = orNull(item.productDescription);
    json["productImage"] = orNull(item.productImage);
    json["quantity"] = orNull(item.quantity);
    json["unitPrice"] = orNull(item.unitPrice);
    json["currency"] = orNull(item.currency);
    json["subtotal"] = orNull(item.subtotal);
    json["totalPrice"] = orNull(item.totalPrice);
    json["sellerId"] = orNull(item.sellerId);
    json["selectedSpecifications"] = std::move(specifications);
    json["sku"] = orNull(item.sku);
    json["availableStock"] = orNull(item.availableStock);
    json["isInStock"] = orNull(item.isInStock);
    json["canPurchase"] = orNull(item.canPurchase);
    json["purchaseRestrictionReason"] = orNull(item.purchaseRestrictionReason);
    return json;
}

// Gives a whole line or none: text that is no JSON object, or one field of the wrong type,
// discards the line. Missing fields are accepted.
std::optional<CartItemResponse> GuestCartService::decodeItem(const QString &text)
{
    const std::optional<Json> parsed = api::tryParseJson(text);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const Json &json = *parsed;
    CartItemResponse item;
    // These are read into locals because they have defaults to fill in; the other fields go
    // straight into the item, where they may stay empty.
    std::optional<qint64> quantity;
    std::optional<api::Number> unitPrice;
    std::optional<QString> currency;
    std::optional<api::Number> subtotal;
    std::optional<api::Number> totalPrice;
    const bool readable = readInteger(json, "id", item.id) && readInteger(json, "productId", item.productId)
                          && readText(json, "productTitle", item.productTitle)
                          && readText(json, "productDescription", item.productDescription)
                          && readText(json, "productImage", item.productImage)
                          && readInteger(json, "quantity", quantity) && readNumber(json, "unitPrice", unitPrice)
                          && readText(json, "currency", currency) && readNumber(json, "subtotal", subtotal)
                          && readNumber(json, "totalPrice", totalPrice) && readInteger(json, "sellerId", item.sellerId)
                          && readText(json, "sku", item.sku) && readInteger(json, "availableStock", item.availableStock)
                          && readBool(json, "isInStock", item.isInStock)
                          && readBool(json, "canPurchase", item.canPurchase)
                          && readText(json, "purchaseRestrictionReason", item.purchaseRestrictionReason);
    if (!readable)
        return std::nullopt;
    // A line without a quantity counts as one piece, without a price as zero and without a
    // currency as USDT.
    item.quantity = quantity.value_or(1);
    item.unitPrice = unitPrice.value_or(api::Number(qint64(0)));
    item.currency = currency.value_or(QStringLiteral("USDT"));
    // Stands in only for an absent amount: unit price 2 and quantity 3 give 6, while a stored
    // subtotal is kept as it is.
    const api::Number lineAmount = core::cartAmountTimes(*item.unitPrice, *item.quantity);
    item.subtotal = subtotal.value_or(lineAmount);
    item.totalPrice = totalPrice.value_or(lineAmount);
    const auto specifications = json.find("selectedSpecifications");
    // Specifications cannot make a line unreadable: if missing or not an object, the map is simply
    // empty.
    if (specifications != json.end())
        item.selectedSpecifications = stringMap(*specifications);
    return item;
}

api::OrderedMap<QString> GuestCartService::stringMap(const Json &value)
{
    api::OrderedMap<QString> map;
    if (!value.is_object())
        return map;
    // An entry that is not a string is kept as its JSON text instead of being dropped.
    for (const auto &[name, entry] : value.items())
        map.insert(QString::fromStdString(name), entry.is_string() ? api::jsonString(entry) : api::jsonTextForm(entry));
    return map;
}

// ---- new and changed lines -------------------------------------------------------------------------------

QString GuestCartService::skuStringFor(const api::Product &product,
                                       const std::optional<core::ProductSelection> &selection)
{
    // No selection is treated like an empty one. The result identifies the variant: it is compared
    // when a product is added again and is mixed into the line's id.
    return core::ProductSkuHelper::selectedOrDefaultSku(product, selection.value_or(core::ProductSelection()));
}

// Derives the id from product and variant, so the same pair gets the same id each time. Product 7
// with sku "AB" gives 7*31+65 = 282, then 282*31+66 = 8808, so the id is -8808; with an empty sku
// it is -7.
qint64 GuestCartService::guestItemId(qint64 productId, const QString &sku)
{
    // Unsigned arithmetic keeps the low bits of any product id without overflow; with no code unit to mix
    // in, the id's own magnitude is clamped.
    quint64 magnitude = 0;
    if (sku.isEmpty()) {
        // Adding one before negating avoids overflow for the smallest 64-bit number; -5 becomes 4
        // + 1 = 5.
        magnitude = productId < 0 ? quint64(-(productId + 1)) + 1 : quint64(productId);
    } else {
        quint64 h = quint64(productId);
        for (const QChar unit : sku)
            h = (h * 31 + unit.unicode()) & kIdMask;
        magnitude = h;
    }
    // The lower bound of 1 keeps the id from being zero, so a guest id is always negative.
    return -qint64(std::clamp<quint64>(magnitude, 1, kIdMask));
}

CartItemResponse GuestCartService::cartItemFromProduct(const api::Product &product,
                                                       const std::optional<core::ProductSelection> &selection,
                                                       const QString &sku)
{
    // With stock 0 and no permission for negative stock the line is still built, but marked as not
    // in stock and not purchasable.
    const bool available = product.allowNegativeStock.value_or(false) || product.stock >= 1;
    CartItemResponse item;
    item.id = guestItemId(product.id, sku);
    item.productId = product.id;
    item.productTitle = product.title;
    item.productDescription = product.description;
    item.productImage = product.imageUrls.isEmpty() ? QString() : product.imageUrls.items().first();
    item.quantity = 1;
    // The listing's price as it stands: its USDT price, else its price in its own currency (a TWD price
    // stays TWD, never a USDT amount).
    item.unitPrice = core::ProductPriceHelper::getUsdtPrice(product);
    // Must name the currency of the price chosen above: pricedOutsideUsdt relies on it to decide
    // whether the line may be repriced later.
    item.currency = core::listingPriceCurrency(product);
    // The quantity is 1, so both amounts equal the unit price.
    item.subtotal = item.unitPrice;
    item.totalPrice = item.unitPrice;
    item.sellerId = product.sellerId;
    // A selection is recorded only for a product that requires one, even if the caller passed one.
    if (core::ProductSkuHelper::requiresSelection(product) && selection) {
        for (auto it = selection->cbegin(); it != selection->cend(); ++it)
            item.selectedSpecifications.insert(it.key(), it.value());
    }
    item.sku = sku;
    item.availableStock = product.stock;
    item.isInStock = available;
    item.canPurchase = available;
    if (!available)
        item.stockStatus = QStringLiteral("out_of_stock");
    return item;
}

// Both amounts are worked out anew from the unit price and old ones are discarded: price 4 with
// quantity 3 gives 12. The quantity is taken as given, so any lower limit is up to the caller.
CartItemResponse GuestCartService::copyCartItem(const CartItemResponse &item, qint64 quantity)
{
    CartItemResponse copy = item;
    const api::Number unitPrice = item.unitPrice.value_or(api::Number(qint64(0)));
    copy.quantity = quantity;
    copy.unitPrice = unitPrice;
    copy.subtotal = core::cartAmountTimes(unitPrice, quantity);
    copy.totalPrice = copy.subtotal;
    // Guest lines belong to no store and carry no settlement amounts.
    copy.storeId.reset();
    copy.storeName.reset();
    copy.storeLogoUrl.reset();
    copy.settlementCurrency.reset();
    copy.settlementUnitPrice.reset();
    copy.settlementShippingFee.reset();
    copy.settlementSubtotal.reset();
    copy.settlementTotalPrice.reset();
    return copy;
}

// ---- operations ------------------------------------------------------------------------------------------

QCoro::Task<QList<CartItemResponse>> GuestCartService::addProduct(api::Product product,
                                                                  std::optional<core::ProductSelection> selection)
{
    // Without a USDT price and with a currency outside the known ones the line could only be relabelled.
    if (core::listingPriceCurrency(product).isEmpty())
        throw core::GuestCartUnknownCurrency();
    // Comes after the currency check, so a refused product never joins the queue.
    const ChangeTurn turn(*this);
    co_await turn.ready();
    const QString sku = skuStringFor(product, selection);
    // Read only once the turn has come; an earlier read could miss the line a previous change has
    // just added.
    QList<CartItemResponse> items = readItems();
    // A line matches by product and variant together, so two variants of a product stay separate
    // lines. A missing sku compares equal to an empty one.
    const auto found = std::find_if(items.begin(), items.end(), [&](const CartItemResponse &item) {
        return item.productId == product.id && item.sku.value_or(QString()) == sku;
    });
    // The quantity is raised before the price is replaced, because takeUsdtPrice multiplies by the
    // line's quantity. Two pieces at 100 TWD become three, and with a USDT price of 3 the subtotal
    // is then 9.
    if (found != items.end()) {
        *found = copyCartItem(*found, core::cartQuantitySum(found->quantity.value_or(0), 1));
        // A line kept in the listing's own currency takes the USDT price the listing now names.
        if (product.priceUsdt && pricedOutsideUsdt(*found))
            takeUsdtPrice(*found, *product.priceUsdt);
    } else
        items.append(cartItemFromProduct(product, selection, sku));
    co_await saveItems(items);
    co_return items;
}

// The variant for callers that need no list back. An empty map still arrives as a selection, just
// one with no entries.
QCoro::Task<> GuestCartService::addProduct(api::Product product, QMap<QString, QString> selection)
{
    co_await addProduct(std::move(product), std::optional<core::ProductSelection>(std::move(selection)));
}

// A line with a settlement unit price does not count, whatever its currency says.
bool GuestCartService::pricedOutsideUsdt(const CartItemResponse &item)
{
    return !item.settlementUnitPrice && !core::PurchaseMoneyFormatter::isUsdt(item.currency);
}

// Price, currency and both amounts change together, so a line never shows an old amount under the
// new currency. A missing quantity yields zero amounts.
void GuestCartService::takeUsdtPrice(CartItemResponse &item, const api::Number &price)
{
    item.unitPrice = price;
    item.currency = QStringLiteral("USDT");
    item.subtotal = core::cartAmountTimes(price, item.quantity.value_or(0));
    item.totalPrice = item.subtotal;
}

// Names each product once, in order of first appearance, even when several variants are in the
// cart. The ids can serve as keys for the prices given to applyUsdtPrices.
QList<qint64> GuestCartService::productsPricedOutsideUsdt(const QList<CartItemResponse> &items)
{
    QList<qint64> products;
    for (const CartItemResponse &item : items) {
        if (item.productId && pricedOutsideUsdt(item) && !products.contains(*item.productId))
            products.append(*item.productId);
    }
    return products;
}

QCoro::Task<QList<CartItemResponse>> GuestCartService::applyUsdtPrices(QHash<qint64, api::Number> prices)
{
    const ChangeTurn turn(*this);
    co_await turn.ready();
    // The lines are read again and tested again below, as the cart may have changed while the
    // prices were being fetched.
    QList<CartItemResponse> items = readItems();
    bool changed = false;
    for (CartItemResponse &item : items) {
        // A line without a product id, or whose product has no entry in the map, keeps its price.
        const auto price = item.productId ? prices.constFind(*item.productId) : prices.constEnd();
        if (price == prices.constEnd() || !pricedOutsideUsdt(item))
            continue;
        takeUsdtPrice(item, *price);
        changed = true;
    }
    // Nothing is written when no line was repriced, so such a call cannot fail on a refused write.
    if (changed)
        co_await saveItems(items);
    co_return items;
}

QCoro::Task<QList<CartItemResponse>> GuestCartService::updateQuantity(qint64 itemId, qint64 quantity)
{
    const ChangeTurn turn(*this);
    co_await turn.ready();
    QList<CartItemResponse> items = readItems();
    const auto found =
        std::find_if(items.begin(), items.end(), [itemId](const CartItemResponse &item) { return item.id == itemId; });
    // An unknown id is not an error: the caller gets the current lines and the store is not
    // written. For a known id, quantities below 1 are raised to 1, so setting 0 does not remove
    // the line; removeItem does that.
    if (found == items.end())
        co_return items;
    *found = copyCartItem(*found, std::max<qint64>(quantity, 1));
    co_await saveItems(items);
    co_return items;
}

QCoro::Task<QList<CartItemResponse>> GuestCartService::removeItem(qint64 itemId)
{
    return removeItems(QSet<qint64>{itemId});
}

// The ids are taken by value because the coroutine still needs them after waiting for its turn,
// when the caller's set may be gone.
QCoro::Task<QList<CartItemResponse>> GuestCartService::removeItems(QSet<qint64> itemIds)
{
    const ChangeTurn turn(*this);
    co_await turn.ready();
    QList<CartItemResponse> items = readItems();
    // Ids that match nothing are ignored, and a line without an id is never removed here. The list
    // is saved in either case.
    items.removeIf([&itemIds](const CartItemResponse &item) { return item.id && itemIds.contains(*item.id); });
    co_await saveItems(items);
    co_return items;
}

// Takes no turn, so it returns the lines as last stored and does not wait for a change in
// progress.
QCoro::Task<QList<CartItemResponse>> GuestCartService::getItems() const
{
    co_return readItems();
}

// Counts pieces, not lines: quantities 2 and 3 give 5. The sum is kept in 64 bits and limited to
// the int range before the conversion, so a huge total does not wrap.
QCoro::Task<int> GuestCartService::getItemCount()
{
    qint64 count = 0;
    for (const CartItemResponse &item : readItems())
        count = core::cartQuantitySum(count, item.quantity.value_or(0));
    co_return int(std::clamp<qint64>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace porlu::features::cart
