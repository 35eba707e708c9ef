// The signed-in account's cart in the sandbox: adding, the grouped and the flat views, quantity changes and
// removal. Carts live in memory and start empty at every start.
#include "sandbox_marketplace.h"
#include "sandbox_pricing.h"
#include "sandbox_support.h"

#include <algorithm>

namespace porlu::sandbox {

namespace {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

// Bounds the quantity that one request may name, both when adding and when changing a line.
constexpr qint64 kMaxQuantity = 9999;

// A missing flag, or one that is no boolean, counts as false, so the stock limit applies.
bool allowsNegativeStock(const Json &product)
{
    const auto flag = product.find("allowNegativeStock");
    return flag != product.end() && flag->is_boolean() && flag->get<bool>();
}

HttpReply insufficientStock()
{
    return errorReply(400, "INSUFFICIENT_STOCK", QStringLiteral("商品庫存不足"));
}

// Everything a line repeats from its product, with the amounts of `quantity` units.
void fillLine(Json &line, const Json &product, qint64 quantity, const std::string &stamp)
{
    // The product's details are copied into the line at each add or change. Prices and titles are
    // therefore as fresh as the last fill; a line nobody touches keeps its old amounts even if the
    // product changes.
    const double unitPrice = numberOf(product, "price");
    const qint64 stock = integerOf(product, "stock").value_or(0);
    const auto images = product.find("imageUrls");
    const auto store = product.find("store");
    line["productTitle"] = textOf(product, "title").toStdString();
    line["productDescription"] = textOf(product, "description").toStdString();
    // Without images the key is left alone, so a new line simply has no productImage.
    if (images != product.end() && images->is_array() && !images->empty())
        line["productImage"] = images->front();
    line["quantity"] = quantity;
    // The price goes in as the product writes it, while the amounts below are worked out from its
    // value as a double.
    line["unitPrice"] = product.contains("price") ? product["price"] : Json(0);
    line["currency"] = textOf(product, "currency").toStdString();
    line["shippingFee"] = 0;
    line["subtotal"] = unitPrice * double(quantity);
    line["totalPrice"] = unitPrice * double(quantity);
    // What the buyer pays: the same USDT prices the checkout charges; the fee follows the delivery chosen there.
    const double unitUsdt = unitPriceUsdt(product);
    line["settlementCurrency"] = "USDT";
    line["settlementUnitPrice"] = unitUsdt;
    line["settlementShippingFee"] = 0;
    // The multiplied amount goes through roundCents, unlike the subtotal in the product's own
    // currency above, which stays as multiplied.
    line["settlementSubtotal"] = roundCents(unitUsdt * double(quantity));
    line["settlementTotalPrice"] = roundCents(unitUsdt * double(quantity));
    line["sellerId"] = integerOf(product, "sellerId").value_or(0);
    // A store's id is its seller's id in the sandbox.
    line["storeId"] = integerOf(product, "sellerId").value_or(0);
    if (store != product.end() && store->is_object()) {
        line["storeName"] = textOf(*store, "name").toStdString();
        line["sellerName"] = textOf(*store, "name").toStdString();
        line["storeLogoUrl"] = textOf(*store, "logoUrl").toStdString();
    }
    // The variant the line was added with, as a server describes it: one of the product's SKUs is its chosen
    // specification; a line of a product without SKUs (its id as the SKU text) has none.
    const QString sku = textOf(line, "sku");
    const auto skus = product.find("skus");
    // The SKU is read from the line, not passed in, so the caller has to set it before the fill.
    // An empty text never counts as a chosen variant.
    const bool chosenVariant = !sku.isEmpty() && skus != product.end() && skus->is_array()
                               && std::any_of(skus->begin(), skus->end(), [&sku](const Json &item) {
                                      return item.is_string() && QString::fromStdString(item.get<std::string>()) == sku;
                                  });
    // Both are reset first, so refilling a line whose SKU the product no longer lists clears the
    // old specification.
    line["selectedSpecifications"] = Json::object();
    line["specificationDescription"] = nullptr;
    if (chosenVariant) {
        line["selectedSpecifications"]["SKU"] = sku.toStdString();
        line["specificationDescription"] = sku.toStdString();
    }
    line["brand"] = textOf(product, "brand").toStdString();
    line["availableStock"] = stock;
    line["isInStock"] = stock > 0;
    line["canPurchase"] = true;
    line["updatedAt"] = stamp;
}

} // namespace

// Gives a pointer into m_products, or null if no product has the id. A product without a
// whole-number id never matches. The discussion board uses this too, to check products and to find
// their seller.
const Json *SandboxMarketplace::findProduct(qint64 id) const
{
    for (const Json &candidate : m_products) {
        if (integerOf(candidate, "id") == id)
            return &candidate;
    }
    return nullptr;
}

// Has to run after each change of a cart, or the account's count goes stale. It adds quantities,
// not lines: lines of 2 and 3 units count as 5. An account without a cart yet gets an empty entry
// here and counts 0.
void SandboxMarketplace::recountCart(Account &owner)
{
    // The account record carries the count the cart badge shows: the units in the cart.
    qint64 units = 0;
    for (const Json &each : m_carts[owner.id])
        units += integerOf(each, "quantity").value_or(0);
    owner.user["cartItemCount"] = units;
    Q_EMIT logLine(QStringLiteral("  cart of user %1 holds %2 units").arg(owner.id).arg(units));
}

HttpReply SandboxMarketplace::addToCart(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<qint64> productId = integerOf(*body, "productId");
    const std::optional<qint64> quantity = integerOf(*body, "quantity");
    // The SKU may be missing, null or text; a number, for example, is refused.
    const auto skuValue = body->find("sku");
    if (!productId || !quantity || *quantity < 1 || *quantity > kMaxQuantity
        || (skuValue != body->end() && !skuValue->is_null() && !skuValue->is_string()))
        return errorReply(400, "BAD_REQUEST",
                          QStringLiteral("A productId, a quantity from 1 to %1 and an optional sku text are needed")
                              .arg(kMaxQuantity));
    const Json *product = findProduct(*productId);
    if (!product)
        return errorReply(400, "PRODUCT_NOT_FOUND", QStringLiteral("商品不存在: %1").arg(*productId));
    const QString sku = textOf(*body, "sku");
    // A product with SKUs needs one of them, matched exactly, so leaving the SKU out is refused.
    // For a product without SKUs whatever text came is accepted and kept on the line.
    const auto skus = product->find("skus");
    if (skus != product->end() && skus->is_array() && !skus->empty()
        && std::none_of(skus->begin(), skus->end(), [&sku](const Json &item) {
               return item.is_string() && QString::fromStdString(item.get<std::string>()) == sku;
           }))
        return errorReply(400, "INVALID_SKU", QStringLiteral("選擇的SKU不存在或無效"));

    // try_emplace leaves a cart that is already there untouched and otherwise starts one as an
    // empty array.
    Json &cart = m_carts.try_emplace(owner->id, Json::array()).first->second;
    Json *line = nullptr;
    // A line is told by product and SKU together, so two variants of one product stay two lines,
    // and adding the same variant again raises its line.
    for (Json &candidate : cart) {
        if (integerOf(candidate, "productId") == productId && textOf(candidate, "sku") == sku)
            line = &candidate;
    }
    // The units already in the cart count against the stock. With 5 in stock and 3 in the cart,
    // adding 2 gives 5 and passes, while adding 3 gives 6 and is refused.
    const qint64 inCart = line ? integerOf(*line, "quantity").value_or(0) : 0;
    if (!allowsNegativeStock(*product) && inCart + *quantity > integerOf(*product, "stock").value_or(0))
        return insufficientStock();

    const std::string stamp = isoTime(now());
    if (!line) {
        // These four fields are written only here. fillLine does not touch them, so a line keeps
        // its id and creation time when more units are added, and the SKU is in place when
        // fillLine reads it.
        Json created = Json::object();
        created["id"] = m_nextCartItemId++;
        created["productId"] = *productId;
        created["sku"] = sku.toStdString();
        created["createdAt"] = stamp;
        cart.push_back(std::move(created));
        // The address is taken after the push, since growing the array may move its elements.
        line = &cart.back();
    }
    fillLine(*line, *product, inCart + *quantity, stamp);
    const Json answer = withOrigin(*line);
    recountCart(*owner);
    return jsonReply(answer);
}

HttpReply SandboxMarketplace::cartGroupedBySeller(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    // One group per seller, in the order their first line was added.
    Json groups = Json::array();
    for (const Json &line : m_carts[owner->id]) {
        // Lines without a seller id share one group under 0.
        const qint64 sellerId = integerOf(line, "sellerId").value_or(0);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [sellerId](const Json &each) { return integerOf(each, "sellerId") == sellerId; });
        if (group == groups.end()) {
            Json created = Json::object();
            created["sellerId"] = sellerId;
            created["storeId"] = sellerId;
            created["storeName"] = textOf(line, "storeName").toStdString();
            created["storeLogoUrl"] = textOf(line, "storeLogoUrl").toStdString();
            created["storeCanCheckout"] = true;
            created["currency"] = textOf(line, "currency").toStdString();
            created["items"] = Json::array();
            created["sellerName"] = textOf(line, "storeName").toStdString();
            created["sellerSubtotal"] = 0.0;
            created["sellerShippingFee"] = 0.0;
            created["sellerTotal"] = 0.0;
            created["settlementCurrency"] = "USDT";
            created["settlementSellerSubtotal"] = 0.0;
            created["settlementSellerShippingFee"] = 0.0;
            created["settlementSellerTotal"] = 0.0;
            groups.push_back(std::move(created));
            // push_back may move the array's storage and make the old iterator invalid, so it is
            // set anew to the group just added.
            group = groups.end() - 1;
        }
        (*group)["items"].push_back(withDeliveryOffers(owner->id, line));
        // The shipping fees stay zero here, so the total is the subtotal, and both are written
        // from one running sum.
        const double subtotal = (*group)["sellerSubtotal"].get<double>() + numberOf(line, "subtotal");
        (*group)["sellerSubtotal"] = subtotal;
        (*group)["sellerTotal"] = subtotal;
        // Rounded after each line, so binary fractions do not pile up in the sum: 0.1 + 0.2 would
        // otherwise show as slightly more than 0.3.
        const double settled =
            roundCents((*group)["settlementSellerSubtotal"].get<double>() + numberOf(line, "settlementSubtotal"));
        (*group)["settlementSellerSubtotal"] = settled;
        (*group)["settlementSellerTotal"] = settled;
    }
    return jsonReply(withOrigin(groups));
}

HttpReply SandboxMarketplace::cartPage(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    bool ok = false;
    const qint64 page = std::max<qint64>(1, queryValue(request, "page").value_or(QStringLiteral("1")).toLongLong(&ok));
    // Without the parameter the size is 100, which is also the most a page may hold. The lower
    // bound of 1 keeps the division below from having a zero divisor.
    const qint64 size =
        std::clamp<qint64>(queryValue(request, "size").value_or(QStringLiteral("100")).toLongLong(&ok), 1, 100);
    const Json &lines = m_carts[owner->id];
    const qint64 total = qint64(lines.size());
    // Rounds up: 101 lines in pages of 100 make (101 + 99) / 100 = 2 pages, and an empty cart has
    // none.
    const qint64 totalPages = total == 0 ? 0 : (total + size - 1) / size;
    Json content = Json::array();
    // Page 2 of size 10 covers the indexes 10 to 19, cut off at the last line. A page past the end
    // stays empty.
    for (qint64 i = (page - 1) * size; i < std::min(total, page * size); ++i)
        content.push_back(withDeliveryOffers(owner->id, lines[std::size_t(i)]));
    Json result = Json::object();
    // The count is taken before the content is moved away in the next statement.
    result["numberOfElements"] = content.size();
    result["content"] = withOrigin(std::move(content));
    result["totalElements"] = total;
    result["totalPages"] = totalPages;
    result["size"] = size;
    result["number"] = page - 1;
    result["first"] = page == 1;
    result["last"] = page >= totalPages;
    result["empty"] = result["numberOfElements"] == 0;
    return jsonReply(result);
}

// Sets the quantity, where addToCart adds to it, so the new value alone is compared with the
// stock. Zero is refused; taking a line out is a request of its own.
HttpReply SandboxMarketplace::updateCartItem(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 1);
    const std::optional<Json> body = objectBody(request);
    if (!id || !body)
        return badBody();
    const std::optional<qint64> quantity = integerOf(*body, "quantity");
    if (!quantity || *quantity < 1 || *quantity > kMaxQuantity)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A quantity from 1 to %1 is needed").arg(kMaxQuantity));
    Json &cart = m_carts[owner->id];
    // Two optionals are compared, and two empty ones would be equal. The check of `id` above is
    // needed, or a line without an id could match.
    const auto line =
        std::find_if(cart.begin(), cart.end(), [id](const Json &each) { return integerOf(each, "id") == id; });
    if (line == cart.end())
        return errorReply(404, "CART_ITEM_NOT_FOUND", QStringLiteral("購物車項目不存在"));
    // Looked up anew, because price and stock may have changed since the line was added. If the
    // product is gone, the request is refused and the line stays as it was.
    const Json *product = findProduct(integerOf(*line, "productId").value_or(0));
    if (!product)
        return errorReply(400, "PRODUCT_NOT_FOUND", QStringLiteral("商品不存在"));
    if (!allowsNegativeStock(*product) && *quantity > integerOf(*product, "stock").value_or(0))
        return insufficientStock();
    // Refreshes price, title and the other product fields too, not just the quantity.
    fillLine(*line, *product, *quantity, isoTime(now()));
    const Json answer = withOrigin(*line);
    recountCart(*owner);
    return jsonReply(answer);
}

// Only the signed-in account's own cart is searched, so the id of a line in another cart gets the
// same 404 as an unknown one. So does removing a line twice.
HttpReply SandboxMarketplace::removeCartItem(const HttpRequest &request)
{
    Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<qint64> id = idSegment(request, 1);
    if (!id)
        return badBody();
    Json &cart = m_carts[owner->id];
    const auto line =
        std::find_if(cart.begin(), cart.end(), [id](const Json &each) { return integerOf(each, "id") == id; });
    if (line == cart.end())
        return errorReply(404, "CART_ITEM_NOT_FOUND", QStringLiteral("購物車項目不存在"));
    // `line` is invalid after the erase. The count follows it, so that the removed units no longer
    // show on the account.
    cart.erase(line);
    recountCart(*owner);
    return jsonReply(Json::object());
}

} // namespace porlu::sandbox
