// Checkout in the sandbox: the plan of a cart checkout, the previews of one line and of one store's order, the
// submission of a cart checkout and the order of one product. Amounts are USDT, converted at fixed rates; each
// buyer's delivery addresses come from checkout.json and live in memory; orders are paid from the account's wallet.
#include "sandbox_marketplace.h"
#include "sandbox_pricing.h"
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace porlu::sandbox {

namespace {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

// Half a cent of slack when an amount is held against a balance, since both are doubles: an amount
// of 10.00 that came out a hair higher still passes a balance of 10.00, while 10.01 does not.
constexpr double kCent = 0.005;
constexpr qint64 kEstimatedDeliveryDays = 3;
const QString kRequiredDeliveryCountry = QStringLiteral("TW");

// Text for messages only, always with two decimals (5 gives "5.00"); amounts in the JSON answers
// stay numbers.
QString usdt(double amount)
{
    return QString::number(roundCents(amount), 'f', 2);
}

// Any other product type counts as physical goods, which brings in the need for an address and a
// shipping fee.
bool isDigital(const Json &product)
{
    return textOf(product, "productType") == u"DIGITAL_SERVICE";
}

// A missing key or a value that is not a JSON boolean reads as false, so 1 or "true" does not
// count as a given consent.
bool flagOf(const Json &object, const char *key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

// The service types a product is delivered by; a product that names none goes by home delivery.
QStringList serviceTypesOf(const Json &product)
{
    // Entries that are not strings are skipped, and a list with nothing usable ends like no list
    // at all, so the result is never empty.
    QStringList types;
    const auto listed = product.find("pickupServiceTypes");
    if (listed != product.end() && listed->is_array()) {
        for (const Json &type : *listed) {
            if (type.is_string())
                types << QString::fromStdString(type.get<std::string>());
        }
    }
    if (types.isEmpty())
        types << QStringLiteral("HOME_DELIVERY");
    return types;
}

// Maps a service type to the key its offers go under in shippingOptions. The match is exact; a
// type outside the table gives null, which the caller must test before using it as a key.
const char *offerKeyOf(const QString &serviceType)
{
    static const std::pair<const char *, const char *> keys[] = {
        {"HOME_DELIVERY", "homeDelivery"},
        {"SEVEN_ELEVEN", "sevenEleven"},
        {"FAMILY_MART", "familyMart"},
        {"HILIFE", "hilife"},
        {"OK_MART", "okMart"},
    };
    for (const auto &[type, key] : keys) {
        if (serviceType == QLatin1String(type))
            return key;
    }
    return nullptr;
}

// What one line of a request stands for once the sandbox has looked it up.
struct Line {
    // Empty when the request names no cart line, which an order of one product may do.
    std::optional<qint64> cartItemId;
    qint64 productId = 0;
    // Borrowed from the product lookup, not owned. checkLine and planGroups dereference it
    // unchecked, so a line may reach them only once this is set.
    const Json *product = nullptr;
    qint64 quantity = 1;
    QString sku;
    bool acceptedDataResidency = false;
    bool acceptedNoRefundAfterProof = false;
    // Filled by checkLine; planGroups passes them on to the group.
    QStringList blockingReasons;
};

} // namespace

namespace {

// Expects the list made by checkoutAddressesOf, whose entries carry "addressId", and returns a
// copy, so the result outlives a temporary list.
std::optional<Json> addressOf(const Json &addresses, qint64 addressId)
{
    for (const Json &address : addresses) {
        if (integerOf(address, "addressId") == addressId)
            return address;
    }
    return std::nullopt;
}

// The first address flagged as default, otherwise the first in the list, otherwise nothing.
std::optional<qint64> defaultAddressId(const Json &addresses)
{
    for (const Json &address : addresses) {
        if (flagOf(address, "isDefault"))
            return integerOf(address, "addressId");
    }
    return addresses.empty() ? std::nullopt : integerOf(addresses.front(), "addressId");
}

// Empty when the product carries no store object.
QString sellerNameOf(const Json &product)
{
    const auto store = product.find("store");
    return store != product.end() && store->is_object() ? textOf(*store, "name") : QString();
}

// The checks of one line that do not depend on the address: on sale, stock, SKU and the digital terms.
void checkLine(Line &line)
{
    // Each failed check adds a reason and the checks go on, so the buyer learns of all obstacles
    // at once.
    const Json &product = *line.product;
    const QString title = textOf(product, "title");
    const QString status = textOf(product, "status");
    // A product without a status passes; only a status other than ON_SALE blocks.
    if (!status.isEmpty() && status != u"ON_SALE")
        line.blockingReasons << QStringLiteral("%1 is not on sale").arg(title);
    // A listing without a stock figure counts as zero. With 2 in stock, a quantity of 2 passes and
    // 3 is refused, unless the product allows negative stock.
    const qint64 stock = integerOf(product, "stock").value_or(0);
    if (!flagOf(product, "allowNegativeStock") && line.quantity > stock)
        line.blockingReasons << QStringLiteral("%1: only %2 left in stock").arg(title).arg(stock);
    // Compared only when the listing has SKUs and the line names one; a line without a SKU is not
    // held up here.
    const auto skus = product.find("skus");
    if (skus != product.end() && skus->is_array() && !skus->empty() && !line.sku.isEmpty()
        && std::none_of(skus->begin(), skus->end(), [&line](const Json &sku) {
               return sku.is_string() && QString::fromStdString(sku.get<std::string>()) == line.sku;
           }))
        line.blockingReasons << QStringLiteral("%1: the chosen SKU is no longer offered").arg(title);
    // The two consents are separate, so a digital line with neither gets two reasons.
    if (isDigital(product)) {
        if (!line.acceptedDataResidency)
            line.blockingReasons << QStringLiteral("%1: agree that its data may be stored cross-border").arg(title);
        if (!line.acceptedNoRefundAfterProof)
            line.blockingReasons << QStringLiteral("%1: agree to the refund rules after service proof").arg(title);
    }
}

// Why a physical product cannot go to that address; empty when it can.
QString addressProblem(const Json &product, const std::optional<Json> &address)
{
    // This has to come first, because the next check dereferences the address.
    if (!address)
        return QStringLiteral("Choose a delivery address you saved");
    // A product that lists only SEVEN_ELEVEN is refused for a HOME_DELIVERY address, and so is one
    // that lists nothing for a SEVEN_ELEVEN address.
    if (!serviceTypesOf(product).contains(textOf(*address, "serviceType")))
        return QStringLiteral("%1 cannot be delivered by the chosen delivery method").arg(textOf(product, "title"));
    return {};
}

// Shared by the plan and the preview of one store, which adds title and prices to it. Without a
// cart line cartItemId is null rather than left out.
Json itemOf(const Line &line)
{
    Json item = Json::object();
    item["cartItemId"] = line.cartItemId ? Json(*line.cartItemId) : Json();
    item["productId"] = line.productId;
    item["quantity"] = line.quantity;
    item["selectedSku"] = line.sku.toStdString();
    item["productType"] = isDigital(*line.product) ? "DIGITAL_SERVICE" : "PHYSICAL";
    return item;
}

// One planned order: the lines of one seller and one kind (goods or digital services).
struct PlannedGroup {
    QString id;
    qint64 sellerId = 0;
    QString sellerName;
    // Together with sellerId this is the key of the group: a seller's services never share an
    // order with the same seller's goods.
    bool digital = false;
    QList<Line> lines;
    // Stays empty for a digital group, and for goods when no address was found.
    std::optional<Json> address;
    double subtotal = 0;
    double shippingFee = 0;
    // The reasons of the lines first, then the address problems; the group can be ordered only
    // while this is empty.
    QStringList blockingReasons;

    // orderRecord rounds the same sum, so the amount shown here and the one stored in the order
    // agree: 12.30 and a fee of 2.50 give 14.80 in both.
    double amount() const { return roundCents(subtotal + shippingFee); }
    bool ready() const { return blockingReasons.isEmpty(); }
};

// Takes the lines by value because checkLine writes reasons into them; the caller's list stays as
// it was. Groups keep the order in which their first line appears: two goods and one service of
// seller 7 become S7-P with two lines and S7-D with one.
QList<PlannedGroup> planGroups(QList<Line> lines, const std::optional<Json> &address)
{
    QList<PlannedGroup> groups;
    for (Line &line : lines) {
        const qint64 sellerId = integerOf(*line.product, "sellerId").value_or(0);
        const bool digital = isDigital(*line.product);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const PlannedGroup &each) {
            return each.sellerId == sellerId && each.digital == digital;
        });
        if (group == groups.end()) {
            PlannedGroup created;
            // Built from the seller and the kind alone, so the plan and the later submission name
            // the same group alike.
            created.id = QStringLiteral("S%1-%2").arg(sellerId).arg(digital ? u"D" : u"P");
            created.sellerId = sellerId;
            created.sellerName = sellerNameOf(*line.product);
            created.digital = digital;
            groups.append(created);
            // Appending can move the list's storage, so the iterator has to be taken anew.
            group = groups.end() - 1;
        }
        checkLine(line);
        group->blockingReasons += line.blockingReasons;
        // Rounded after each line to keep the running sum at whole cents: two at 3.33 make 6.66,
        // and a further line of 1.50 makes 8.16.
        group->subtotal = roundCents(group->subtotal + unitPriceUsdt(*line.product) * double(line.quantity));
        group->lines.append(line);
    }
    // A second pass, because the fee is worked out from the subtotal, which is complete only once
    // every line has found its group.
    for (PlannedGroup &group : groups) {
        // Digital groups need no address and pay no shipping; their address and fee keep the
        // initial values.
        if (group.digital)
            continue;
        group.address = address;
        for (const Line &line : group.lines) {
            // Without an address each line yields the same text, so three goods would repeat it
            // three times; a problem already in the list is not added again.
            const QString problem = addressProblem(*line.product, address);
            if (!problem.isEmpty() && !group.blockingReasons.contains(problem))
                group.blockingReasons << problem;
        }
        // Goods of one seller travel together: one fee per order.
        if (address)
            group.shippingFee = shippingFeeUsdt(textOf(*address, "serviceType"), group.subtotal);
    }
    return groups;
}

Json groupJson(const PlannedGroup &group)
{
    Json json = Json::object();
    json["groupId"] = group.id.toStdString();
    json["sellerId"] = group.sellerId;
    json["sellerName"] = group.sellerName.toStdString();
    // Null for a digital group or when no address was found, as is the service type below.
    json["addressId"] = group.address ? (*group.address)["addressId"] : Json();
    json["serviceType"] = group.address ? (*group.address)["serviceType"] : Json();
    json["productType"] = group.digital ? "DIGITAL_SERVICE" : "PHYSICAL";
    json["productSubtotalUsdt"] = group.subtotal;
    json["shippingFeeUsdt"] = group.shippingFee;
    json["orderAmountUsdt"] = group.amount();
    json["canSubmit"] = group.ready();
    json["canCheckout"] = group.ready();
    json["canMerge"] = group.lines.size() > 1;
    Json items = Json::array();
    for (const Line &line : group.lines)
        items.push_back(itemOf(line));
    json["items"] = std::move(items);
    Json reasons = Json::array();
    for (const QString &reason : group.blockingReasons)
        reasons.push_back(reason.toStdString());
    json["blockingReasons"] = std::move(reasons);
    return json;
}

// Starting from an array makes an empty list come out as [] and not as null.
Json textList(const QStringList &texts)
{
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

// Meant for an amount above the balance. With 5 in the wallet and an amount of 12.5 it reads "USDT
// balance 5.00 is short of 12.50; top up 7.50 USDT first".
QString shortfall(double balance, double amount)
{
    return QStringLiteral("USDT balance %1 is short of %2; top up %3 USDT first")
        .arg(usdt(balance), usdt(amount), usdt(amount - balance));
}

} // namespace

// Turns the account's saved addresses into the options a checkout can use, built afresh on each
// call so that a changed address shows at once. A buyer without an account gets an empty array.
Json SandboxMarketplace::checkoutAddressesOf(qint64 buyerId)
{
    const auto owner = m_accounts.find(buyerId);
    if (owner == m_accounts.end())
        return Json::array();
    Json options = Json::array();
    for (const Json &address : addressesOf(owner->second)) {
        // An inactive address is left out of the list and thereby cannot be chosen by its id
        // either, since checkoutAddress searches this same list.
        if (!flagOf(address, "isActive"))
            continue;
        Json option = Json::object();
        // The saved "id" becomes "addressId", the key addressOf and defaultAddressId look for.
        option["addressId"] = address["id"];
        // An address saved without a service type counts as home delivery, so it can match a
        // product's service types later.
        const QString type = textOf(address, "serviceType");
        option["serviceType"] = (type.isEmpty() ? QStringLiteral("HOME_DELIVERY") : type).toStdString();
        option["recipientName"] = textOf(address, "recipientName").toStdString();
        option["recipientPhone"] = textOf(address, "recipientPhone").toStdString();
        // A pickup option has no fullAddress; withDeliveryOffers relies on that to tell it apart
        // and build the place from the store.
        if (flagOf(address, "convenienceStorePickup")) {
            option["storeName"] = textOf(address, "storeName").toStdString();
            option["storeAddress"] = textOf(address, "storeAddress").toStdString();
        } else {
            // The saved full address wins; otherwise city, district and detail are joined in that
            // order without separators.
            QString full = textOf(address, "fullAddress");
            if (full.isEmpty())
                full = textOf(address, "city") + textOf(address, "district") + textOf(address, "detailedAddress");
            option["fullAddress"] = full.toStdString();
        }
        option["isDefault"] = flagOf(address, "isDefault");
        // The default goes to the front, the others keep their order. The flag is written before
        // the option is moved, as the moved object can no longer be read.
        if (option["isDefault"].get<bool>())
            options.insert(options.begin(), std::move(option));
        else
            options.push_back(std::move(option));
    }
    return options;
}

// Searches only the buyer's own active addresses, so the id of someone else's address finds
// nothing.
std::optional<Json> SandboxMarketplace::checkoutAddress(qint64 buyerId, qint64 addressId)
{
    return addressOf(checkoutAddressesOf(buyerId), addressId);
}

// Works on its own copy of the line and returns it with shippingOptions added; when the product
// cannot be found, the line comes back unchanged.
Json SandboxMarketplace::withDeliveryOffers(qint64 buyerId, Json line)
{
    const Json *product = findProduct(integerOf(line, "productId").value_or(0));
    if (!product)
        return line;
    const Json addresses = checkoutAddressesOf(buyerId);
    Json offers = Json::object();
    // A product that lists HOME_DELIVERY and SEVEN_ELEVEN gets the keys homeDelivery and
    // sevenEleven, each with the buyer's addresses of that type.
    for (const QString &type : serviceTypesOf(*product)) {
        const char *key = offerKeyOf(type);
        if (!key)
            continue;
        Json group = Json::object();
        // Quoted for the service type alone; planGroups passes the subtotal of the order as well.
        group["shippingFee"] = isDigital(*product) ? 0.0 : shippingFeeUsdt(type);
        group["estimatedDays"] = kEstimatedDeliveryDays;
        Json listed = Json::array();
        for (const Json &address : addresses) {
            if (textOf(address, "serviceType") != type)
                continue;
            // A copy, since the list is walked again for the next service type. The type itself is
            // dropped because the key of the offer already tells it.
            Json entry = address;
            entry.erase("serviceType");
            // A pickup store's place is the store itself.
            if (!entry.contains("fullAddress") && entry.contains("storeName"))
                entry["fullAddress"] =
                    (textOf(address, "storeName") + u' ' + textOf(address, "storeAddress")).trimmed().toStdString();
            entry["isAvailable"] = true;
            entry["isDefault"] = flagOf(address, "isDefault");
            listed.push_back(std::move(entry));
        }
        // Must be read before the list is moved on the next line. It is true when the buyer has no
        // address for this method, even if there are some for others.
        group["needsAddress"] = listed.empty();
        group["addresses"] = std::move(listed);
        offers[key] = Json::array({std::move(group)});
    }
    line["shippingOptions"] = std::move(offers);
    return line;
}

namespace {

// The request's lines looked up in the buyer's cart; a line that is not there, or whose product is gone, is
// reported in `unmergeable`.
QList<Line> cartLines(const Json &items, const Json &cart, const std::function<const Json *(qint64)> &product,
                      Json &unmergeable)
{
    // Each object in the request ends up either in the returned lines or in `unmergeable`. Items
    // that are no array, or elements that are no objects, leave a trace in neither, so a caller
    // has to test for an empty result itself.
    QList<Line> lines;
    if (!items.is_array())
        return lines;
    for (const Json &item : items) {
        if (!item.is_object())
            continue;
        Line line;
        line.cartItemId = integerOf(item, "cartItemId");
        line.productId = integerOf(item, "productId").value_or(0);
        // Both the cart line's id and its product must match; a request line without a cartItemId
        // never does.
        const auto inCart = std::find_if(cart.begin(), cart.end(), [&line](const Json &each) {
            return line.cartItemId && integerOf(each, "id") == line.cartItemId
                   && integerOf(each, "productId") == line.productId;
        });
        // Looked up even when the cart line is missing, because the reason depends on it: a
        // product that is gone is reported as such, whether or not the line is still in the cart.
        line.product = product(line.productId);
        if (inCart == cart.end() || !line.product) {
            Json entry = Json::object();
            entry["cartItemId"] = line.cartItemId ? Json(*line.cartItemId) : Json();
            entry["productId"] = line.productId;
            entry["reasonCode"] = line.product ? "CART_ITEM_NOT_FOUND" : "PRODUCT_NOT_FOUND";
            entry["reasonMessage"] =
                line.product ? "This line is no longer in the cart" : "This product is no longer offered";
            unmergeable.push_back(std::move(entry));
            continue;
        }
        // The request's quantity comes first, then the cart's, then 1: with 3 in the cart, a
        // request for 2 buys 2 and one that names no quantity buys 3.
        line.quantity = integerOf(item, "quantity").value_or(integerOf(*inCart, "quantity").value_or(1));
        // An empty selectedSku in the request still counts as a choice and overrides the cart's;
        // only a missing or non-text one falls back to the cart.
        line.sku = item.contains("selectedSku") && item["selectedSku"].is_string() ? textOf(item, "selectedSku")
                                                                                   : textOf(*inCart, "sku");
        // Both consents are read from the request alone, so they have to be sent again with each
        // plan, preview and submission.
        line.acceptedDataResidency = flagOf(item, "acceptedDataResidency");
        line.acceptedNoRefundAfterProof = flagOf(item, "acceptedNoRefundAfterProof");
        lines.append(line);
    }
    return lines;
}

} // namespace

// Places no order and charges nothing. Lines that cannot be ordered are listed apart, and the rest
// is still planned.
HttpReply SandboxMarketplace::cartCheckoutPlan(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Json unmergeable = Json::array();
    const QList<Line> lines = cartLines(
        body->value("items", Json::array()), m_carts[owner->id], [this](qint64 id) { return findProduct(id); },
        unmergeable);
    const std::optional<qint64> addressId = integerOf(*body, "addressId");
    // The default steps in only when the request names no address. An id that is named but not
    // found gives no address at all, and the groups of goods are then blocked.
    const std::optional<Json> address =
        checkoutAddress(owner->id, addressId.value_or(defaultAddressId(checkoutAddressesOf(owner->id)).value_or(0)));
    Json groups = Json::array();
    double total = 0;
    for (const PlannedGroup &group : planGroups(lines, address)) {
        // Blocked groups are counted too, so the total is that of the whole plan and not only of
        // the orders that could be placed now.
        total += group.amount();
        groups.push_back(groupJson(group));
    }
    Json answer = Json::object();
    // Read before the groups are moved into the answer on the next line.
    answer["totalOrderCount"] = groups.size();
    answer["groups"] = std::move(groups);
    answer["unmergeableItems"] = std::move(unmergeable);
    answer["totalAmountUsdt"] = roundCents(total);
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::cartCheckoutPreview(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    const std::optional<qint64> sellerId = body ? integerOf(*body, "sellerId") : std::nullopt;
    // One reply covers both an unreadable body and a missing sellerId, since the body is asked for
    // the id only if it was read.
    if (!sellerId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A sellerId and the items of that seller are needed"));
    Json unmergeable = Json::array();
    const QList<Line> lines = cartLines(
        body->value("items", Json::array()), m_carts[owner->id], [this](qint64 id) { return findProduct(id); },
        unmergeable);
    const std::optional<qint64> addressId = integerOf(*body, "addressId");
    const std::optional<Json> address =
        checkoutAddress(owner->id, addressId.value_or(defaultAddressId(checkoutAddressesOf(owner->id)).value_or(0)));
    QStringList reasons;
    // Unlike the plan, which lists missing lines apart, this answer turns them into blocking
    // reasons.
    for (const Json &missing : unmergeable)
        reasons << textOf(missing, "reasonMessage");
    double subtotal = 0;
    double shipping = 0;
    Json states = Json::array();
    // One seller can have two groups here, goods and services, and the preview adds them up: goods
    // of 20.00 with a fee of 2.00 and a service of 5.00 show as 27.00.
    for (const PlannedGroup &group : planGroups(lines, address)) {
        if (group.sellerId != *sellerId)
            reasons << QStringLiteral("Items of %1 belong to another store").arg(group.sellerName);
        reasons += group.blockingReasons;
        subtotal += group.subtotal;
        shipping += group.shippingFee;
        for (const Line &line : group.lines) {
            Json state = itemOf(line);
            state["title"] = textOf(*line.product, "title").toStdString();
            state["sellerId"] = group.sellerId;
            state["unitPriceUsdt"] = unitPriceUsdt(*line.product);
            state["lineAmountUsdt"] = roundCents(unitPriceUsdt(*line.product) * double(line.quantity));
            states.push_back(std::move(state));
        }
    }
    // Only for a request with nothing usable in it; lines that went missing have already given a
    // reason of their own.
    if (lines.isEmpty() && unmergeable.empty())
        reasons << QStringLiteral("The order holds no items");
    const double amount = roundCents(subtotal + shipping);
    const double balance = walletBalance(owner->id);
    if (amount > balance + kCent)
        reasons << shortfall(balance, amount);
    // Two lines gone from the cart give the same text, which the buyer should read once.
    reasons.removeDuplicates();
    Json answer = Json::object();
    answer["canSubmit"] = reasons.isEmpty();
    answer["canCheckout"] = reasons.isEmpty();
    answer["sellerId"] = *sellerId;
    answer["addressId"] = address ? (*address)["addressId"] : Json();
    // Counts the lines, not the units, and has to be read before the states are moved into the
    // answer below.
    answer["itemCount"] = states.size();
    answer["productSubtotalUsdt"] = roundCents(subtotal);
    answer["shippingFeeUsdt"] = roundCents(shipping);
    answer["orderAmountUsdt"] = amount;
    answer["buyerUsdtBalance"] = roundCents(balance);
    // Held at zero when the balance covers the amount, so a rich wallet does not show a negative
    // top-up.
    answer["topUpNeededUsdt"] = roundCents(std::max(0.0, amount - balance));
    answer["blockingReasons"] = textList(reasons);
    answer["warnings"] = Json::array();
    answer["items"] = std::move(states);
    return jsonReply(answer);
}

namespace {

// One line of a single order, as the preview and the order of one product read it.
struct SingleOrder {
    Line line;
    std::optional<Json> address;
    // The amount of the whole line, unit price times quantity, not the price of one unit.
    double price = 0;
    double shippingFee = 0;
    QStringList reasons;
    double amount() const { return roundCents(price + shippingFee); }
};

} // namespace

// Also the gate of submitOrder, which reads the status, blockingReasons and pricing of this reply.
// A change to those keys, or to when a reason is given, changes which orders are placed and what
// they cost.
HttpReply SandboxMarketplace::checkoutPreview(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    const std::optional<qint64> productId = body ? integerOf(*body, "productId") : std::nullopt;
    if (!productId)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A productId is needed"));
    const Json *product = findProduct(*productId);
    if (!product)
        return errorReply(404, "PRODUCT_NOT_FOUND", QStringLiteral("商品不存在: %1").arg(*productId));
    SingleOrder order;
    order.line.productId = *productId;
    order.line.product = product;
    order.line.cartItemId = integerOf(*body, "cartItemId");
    order.line.quantity = integerOf(*body, "quantity").value_or(1);
    order.line.sku = textOf(*body, "selectedSku");
    order.line.acceptedDataResidency = flagOf(*body, "acceptedDataResidency");
    order.line.acceptedNoRefundAfterProof = flagOf(*body, "acceptedNoRefundAfterProof");
    // Tested here because checkLine only compares the quantity with the stock from above, so 0 or
    // a negative number would pass it.
    if (order.line.quantity < 1)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The quantity must be at least 1"));
    checkLine(order.line);
    order.reasons = order.line.blockingReasons;
    const std::optional<qint64> addressId = integerOf(*body, "addressId");
    // No fallback to the default address, unlike the cart checkouts: goods without an addressId in
    // the request are blocked.
    order.address = addressId ? checkoutAddress(owner->id, *addressId) : std::nullopt;
    const bool digital = isDigital(*product);
    if (!digital) {
        const QString problem = addressProblem(*product, order.address);
        if (!problem.isEmpty())
            order.reasons << problem;
    }
    const double unit = unitPriceUsdt(*product);
    order.price = roundCents(unit * double(order.line.quantity));
    // Needs the price from the line above, as the fee is worked out from the service type and that
    // price.
    if (!digital && order.address)
        order.shippingFee = shippingFeeUsdt(textOf(*order.address, "serviceType"), order.price);
    const double balance = walletBalance(owner->id);
    // Comes after the fee is set, since amount() includes it. The same slack applies as in the
    // cart checkouts.
    const bool balanceEnough = order.amount() <= balance + kCent;
    if (!balanceEnough)
        order.reasons << shortfall(balance, order.amount());

    Json answer = Json::object();
    answer["canSubmit"] = order.reasons.isEmpty();
    answer["canCheckout"] = order.reasons.isEmpty();
    answer["blockingReasons"] = textList(order.reasons);
    answer["warnings"] = Json::array();
    answer["nextActions"] = Json::array();
    Json state = Json::object();
    state["productId"] = *productId;
    state["title"] = textOf(*product, "title").toStdString();
    state["productType"] = digital ? "DIGITAL_SERVICE" : "PHYSICAL";
    state["selectedSku"] = order.line.sku.toStdString();
    state["quantity"] = order.line.quantity;
    state["stockAvailable"] = integerOf(*product, "stock").value_or(0);
    // Repeats the stock rule of checkLine, so this flag and the blocking reasons agree.
    state["stockEnough"] =
        flagOf(*product, "allowNegativeStock") || order.line.quantity <= integerOf(*product, "stock").value_or(0);
    answer["product"] = std::move(state);
    Json pricing = Json::object();
    pricing["settlementCurrency"] = "USDT";
    // The original amounts are in the listing's own currency and not rounded; the three below them
    // are in USDT.
    pricing["originalUnitPrice"] = numberOf(*product, "price");
    pricing["originalSubtotal"] = numberOf(*product, "price") * double(order.line.quantity);
    pricing["priceUsdt"] = order.price;
    pricing["shippingFeeUsdt"] = order.shippingFee;
    pricing["orderAmountUsdt"] = order.amount();
    answer["pricing"] = std::move(pricing);
    Json address = Json::object();
    // Echoes the id as it was asked for, even when no such address was found; addressPresent tells
    // the difference.
    address["addressId"] = addressId ? Json(*addressId) : Json();
    address["addressPresent"] = order.address.has_value();
    // Follows from being found at all, because the lookup covers only this buyer's addresses.
    address["addressOwnedByBuyer"] = order.address.has_value();
    address["requiredDeliveryCountry"] = kRequiredDeliveryCountry.toStdString();
    // The country alone: every saved address is in Taiwan, and a method the product is not sent by is a
    // blocking reason of its own, said once. Without an address there is no country to judge.
    address["deliveryEligible"] = digital || order.address ? Json(true) : Json();
    // The key is left out when there is no problem to tell.
    if (!digital && !addressProblem(*product, order.address).isEmpty())
        address["buyerMessage"] = addressProblem(*product, order.address).toStdString();
    answer["address"] = std::move(address);
    Json wallet = Json::object();
    wallet["buyerUsdtBalance"] = roundCents(balance);
    wallet["requiredUsdtAmount"] = order.amount();
    wallet["balanceEnough"] = balanceEnough;
    wallet["topUpNeededUsdt"] = roundCents(std::max(0.0, order.amount() - balance));
    answer["wallet"] = std::move(wallet);
    Json terms = Json::object();
    // True only for a digital product whose listing has text in that field.
    terms["buyerInfoRequired"] = digital && !textOf(*product, "buyerInfoRequiredJson").isEmpty();
    terms["acceptedDataResidency"] = order.line.acceptedDataResidency;
    terms["acceptedNoRefundAfterProof"] = order.line.acceptedNoRefundAfterProof;
    answer["terms"] = std::move(terms);
    return jsonReply(answer);
}

namespace {

// Builds the stored order from lines and amounts that are already checked. The list must hold at
// least one line, as its front is read without a test, and subtotal and fee are taken as given
// rather than summed from the lines.
Json orderRecord(const QString &id, qint64 buyerId, qint64 sellerId, const QList<Line> &lines, double subtotal,
                 double shippingFee, const std::optional<Json> &address, const QString &remark,
                 const std::string &stamp)
{
    qint64 units = 0;
    for (const Line &line : lines)
        units += line.quantity;
    QString title = textOf(*lines.front().product, "title");
    // Counts the further lines, not units: three lines that start with "Mug" give "Mug +2".
    if (lines.size() > 1)
        title += QStringLiteral(" +%1").arg(lines.size() - 1);
    Json order = Json::object();
    order["id"] = id.toStdString();
    order["version"] = 1;
    // Stands for the first line only; the products of all lines are in orderItems.
    order["productId"] = lines.front().productId;
    order["buyerId"] = buyerId;
    order["sellerId"] = sellerId;
    // Units across all lines, against the number of lines below: 2 of one product and 3 of another
    // give quantity 5 and itemCount 2.
    order["quantity"] = units;
    order["itemCount"] = lines.size();
    order["orderTitle"] = title.toStdString();
    order["shippingFee"] = roundCents(shippingFee);
    order["productPrice"] = roundCents(subtotal);
    order["orderAmount"] = roundCents(subtotal + shippingFee);
    order["currency"] = "USDT";
    order["status"] = "PENDING_SHIPMENT";
    order["createdAt"] = stamp;
    order["updatedAt"] = stamp;
    if (address) {
        order["pickupServiceType"] = textOf(*address, "serviceType").toStdString();
    }
    if (!remark.isEmpty())
        order["remark"] = remark.toStdString();
    // With several lines there is no one SKU for the order; each item then carries its own.
    if (lines.size() == 1 && !lines.front().sku.isEmpty())
        order["selectedSku"] = lines.front().sku.toStdString();
    // The lines as bought, so a later change of the listing leaves the order as it was.
    Json items = Json::array();
    // Counts from 1 within each order, so an item is identified only together with its orderId.
    qint64 itemId = 1;
    for (const Line &line : lines) {
        const Json &product = *line.product;
        // The rate is looked up and the currency stored in one spelling: " twd " becomes "TWD".
        const QString currency = textOf(product, "currency").trimmed().toUpper();
        const double unit = unitPriceUsdt(product);
        Json item = Json::object();
        item["id"] = itemId++;
        item["orderId"] = id.toStdString();
        item["productId"] = line.productId;
        item["productTitle"] = textOf(product, "title").toStdString();
        const auto images = product.find("imageUrls");
        if (images != product.end() && images->is_array() && !images->empty())
            item["productImage"] = images->front();
        if (!line.sku.isEmpty())
            item["selectedSku"] = line.sku.toStdString();
        item["quantity"] = line.quantity;
        item["originalUnitPrice"] = numberOf(product, "price");
        item["originalSubtotal"] = numberOf(product, "price") * double(line.quantity);
        item["originalCurrency"] = currency.toStdString();
        // Kept beside the original price so that the USDT amount can still be followed once the
        // listing has changed.
        item["exchangeRate"] = unitsPerUsdt(currency);
        item["unitPriceUsdt"] = unit;
        item["lineAmountUsdt"] = roundCents(unit * double(line.quantity));
        if (line.cartItemId)
            item["cartItemId"] = *line.cartItemId;
        item["createdAt"] = stamp;
        item["updatedAt"] = stamp;
        items.push_back(std::move(item));
    }
    // Taken from the first line alone, and before the items are moved into the order.
    if (!items.empty() && items.front().contains("productImage"))
        order["orderCoverImage"] = items.front()["productImage"];
    order["orderItems"] = std::move(items);
    return order;
}

} // namespace

// Plans anew from the request and the cart as they are now, without relying on an earlier plan.
// All checks come before the first order is stored, so a refusal leaves orders, wallet and cart
// untouched.
HttpReply SandboxMarketplace::cartCheckoutSubmit(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Json unmergeable = Json::array();
    // Held by reference, because the ordered lines are erased from it at the end.
    Json &cart = m_carts[owner->id];
    const QList<Line> lines = cartLines(
        body->value("items", Json::array()), cart, [this](qint64 id) { return findProduct(id); }, unmergeable);
    // Stricter than the plan: a single missing line refuses the whole checkout, so the buyer never
    // gets fewer orders than asked for.
    if (!unmergeable.empty())
        return errorReply(400, "CART_ITEM_NOT_FOUND", textOf(unmergeable.front(), "reasonMessage"));
    if (lines.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The checkout holds no items"));
    const std::optional<qint64> addressId = integerOf(*body, "addressId");
    const std::optional<Json> address =
        checkoutAddress(owner->id, addressId.value_or(defaultAddressId(checkoutAddressesOf(owner->id)).value_or(0)));
    const QList<PlannedGroup> groups = planGroups(lines, address);
    double total = 0;
    // Every group is tested before any is ordered; if the second of two is blocked, the first is
    // not placed either.
    for (const PlannedGroup &group : groups) {
        if (!group.ready())
            return errorReply(400, "CHECKOUT_BLOCKED", group.blockingReasons.join(u'\n'));
        total += group.amount();
    }
    const double balance = walletBalance(owner->id);
    // The sum is held against the balance, not each order: two orders of 6.00 with 10.00 in the
    // wallet are refused, though either alone would fit.
    if (total > balance + kCent)
        return errorReply(400, "INSUFFICIENT_BALANCE", shortfall(balance, total));

    // Taken once, so all orders of one checkout carry the same time.
    const std::string stamp = isoTime(now());
    const QString remark = textOf(*body, "remark");
    Json orders = Json::array();
    for (const PlannedGroup &group : groups) {
        // The counter moves on with each order: at 5, two groups become SO90005 and SO90006.
        const QString id = QStringLiteral("SO%1").arg(90000 + m_nextOrderNumber++);
        Json order = orderRecord(id, owner->id, group.sellerId, group.lines, group.subtotal, group.shippingFee,
                                 group.address, remark, stamp);
        // Has to come before the order is moved into the list, after which this object can no
        // longer be used.
        if (group.address)
            recordDelivery(order, *group.address);
        m_orders.push_back(std::move(order));
        Q_EMIT logLine(QStringLiteral("  order %1 placed for user %2").arg(id).arg(owner->id));
        Json created = Json::object();
        created["groupId"] = group.id.toStdString();
        created["orderId"] = id.toStdString();
        created["sellerId"] = group.sellerId;
        created["sellerName"] = group.sellerName.toStdString();
        created["productType"] = group.digital ? "DIGITAL_SERVICE" : "PHYSICAL";
        created["itemCount"] = group.lines.size();
        created["orderAmountUsdt"] = group.amount();
        orders.push_back(std::move(created));
    }
    QStringList placed;
    for (const Json &created : orders)
        placed << textOf(created, "orderId");
    // One debit for the whole checkout, with all its order ids in the text, such as "Order
    // SO90005, SO90006".
    debitWallet(owner->id, roundCents(total), QStringLiteral("Order %1").arg(placed.join(u", ")));
    // Only the lines that were ordered leave the cart; whatever the buyer did not submit stays
    // there.
    for (const Line &line : lines) {
        cart.erase(std::remove_if(cart.begin(), cart.end(),
                                  [&line](const Json &each) { return integerOf(each, "id") == line.cartItemId; }),
                   cart.end());
    }
    // Must follow the removal, so that the count is taken from what is left.
    recountCart(*owner);
    Q_EMIT logLine(QStringLiteral("  %1 orders placed for user %2").arg(orders.size()).arg(owner->id));
    Json answer = Json::object();
    answer["success"] = true;
    answer["totalOrderCount"] = orders.size();
    answer["totalAmountUsdt"] = roundCents(total);
    answer["orders"] = std::move(orders);
    return jsonReply(answer);
}

// Lets checkoutPreview judge the same request and places the order only if its reply is a 200
// without blocking reasons.
HttpReply SandboxMarketplace::submitOrder(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    // The same checks as the preview, so an order is placed only where the preview would let it.
    const HttpReply preview = checkoutPreview(request);
    // A refusal of the preview, such as an unknown product or a quantity of 0, is passed on as it
    // is.
    if (preview.status != 200)
        return preview;
    const Json checked = api::tryParseJson(preview.body).value_or(Json::object());
    const Json reasons = checked.value("blockingReasons", Json::array());
    // Only the first reason is reported here, while the cart submission joins all of a group's
    // reasons.
    if (!reasons.empty() && reasons.front().is_string())
        return errorReply(400, "ORDER_BLOCKED", QString::fromStdString(reasons.front().get<std::string>()));
    // Dereferenced without a test because a 200 from the preview means the body was read and its
    // product found; the same holds for line.product below.
    const Json body = *objectBody(request);
    Line line;
    line.productId = integerOf(body, "productId").value_or(0);
    line.product = findProduct(line.productId);
    // Must use the same default of 1 as the preview, whose price is charged below. The consents
    // are not copied: the preview has checked them and orderRecord does not read them.
    line.quantity = integerOf(body, "quantity").value_or(1);
    line.cartItemId = integerOf(body, "cartItemId");
    line.sku = textOf(body, "selectedSku");
    const std::optional<qint64> addressId = integerOf(body, "addressId");
    // An address sent along with a digital product is dropped, so no delivery is recorded for it.
    const std::optional<Json> address =
        addressId && !isDigital(*line.product) ? checkoutAddress(owner->id, *addressId) : std::nullopt;
    const Json &pricing = checked["pricing"];
    // Taken from the preview's reply instead of being worked out again, so the buyer is charged
    // what the preview shows.
    const double price = numberOf(pricing, "priceUsdt");
    const double fee = numberOf(pricing, "shippingFeeUsdt");
    // Drawn only after all checks, so a refused order uses up no number; the counter is shared
    // with the cart submission.
    const QString id = QStringLiteral("SO%1").arg(90000 + m_nextOrderNumber++);
    Json order = orderRecord(id, owner->id, integerOf(*line.product, "sellerId").value_or(0), {line}, price, fee,
                             address, textOf(body, "remark"), isoTime(now()));
    if (address)
        recordDelivery(order, *address);
    // Copied, not moved, since the reply below still reads the order.
    m_orders.push_back(order);
    debitWallet(owner->id, roundCents(price + fee), QStringLiteral("Order %1").arg(id));
    // A product bought straight from its page has no cart line to remove. If the id matches no
    // line, the cart stays as it is.
    if (line.cartItemId) {
        Json &cart = m_carts[owner->id];
        cart.erase(std::remove_if(cart.begin(), cart.end(),
                                  [&line](const Json &each) { return integerOf(each, "id") == line.cartItemId; }),
                   cart.end());
        recountCart(*owner);
    }
    Q_EMIT logLine(QStringLiteral("  order %1 placed for user %2").arg(id).arg(owner->id));
    return jsonReply(orderView(order));
}

} // namespace porlu::sandbox
