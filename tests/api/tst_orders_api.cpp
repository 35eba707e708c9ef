// The cart, checkout, order, delivery-proof, return, refund and dispute endpoints and records, over HTTP on
// loopback to the fake server, and the hand-written helpers beside them. Every fixture is wire JSON written
// by hand. Runs with TZ=Asia/Taipei (local times are eight hours ahead of UTC).
// JSON fixtures write "/" as "\/" after a colon: moc reads raw strings as plain ones and would take "//"
// for a comment, and they hold no apostrophes for the same reason.
#include "porlu/api/all_apis.h"
#include "porlu/api/all_models.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/orders_support.h"
#include "porlu/api/record_registry.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QtTest>

#include <map>
#include <memory>

using namespace porlu::api;
using namespace porlu::test;

namespace {

// ---- hand-written wire fixtures ---------------------------------------------------------------------------

// The embedded product, store and delivery with only the keys each must have.
#define PRODUCT_TEA                                                                                                    \
    R"({"id": 5, "title": "Tea", "description": "Oolong", "price": "52.5", "stock": 8, "category": "FOOD",)"           \
    R"("sellerId": 9, "enablePlatformDelivery": true, "status": "ON_SALE", "reviewCount": 0, "viewCount": 3,)"         \
    R"("salesCount": 1, "minStock": 0, "productType": "PHYSICAL", "reportCount": 0})"
// The embedded fixtures are macros, not constants, because they are pasted between raw strings and
// adjacent literals are joined only at compile time; a const char pointer could not take their
// place. The store mixes both time forms on purpose: createdAt is milliseconds, updatedAt is ISO
// text. recordsOfOtherDomains reads averageRating and updatedAt back from it and also removes
// createdAt to see the order around it fail, so those keys have to stay.
#define STORE_ANN                                                                                                      \
    R"({"id": 4, "name": "Ann Shop", "address": "Taipei", "isActive": true, "creditLevel": 2, "productCount": 6,)"     \
    R"("orderCount": 30, "totalSales": 1200.5, "averageRating": 4.5, "responseRate": 98, "createdAt": 0,)"             \
    R"("updatedAt": "2024-05-01T00:00:00Z"})"
// Kept apart from kOrder, which has no deliveryDetail key: tests that need a delivery add it
// themselves. The verifyCode value 4321 is searched for in the order's text form, so it must not
// turn up by chance in another field of the order, such as an id or an amount.
#define DELIVERY_A1                                                                                                    \
    R"({"orderId": "A1", "verifyCode": "4321", "shippingAddress": "No. 7, Xinyi Rd", "createdAt": 0,)"                 \
    R"("updatedAt": 0, "status": "DELIVERING"})"

// Amounts as text and as numbers, a carrier outside its list, a time with an offset and one in milliseconds,
// and a line that is no object.
const char *kOrder =
    R"({"id": "A1", "version": 3, "productId": 5, "buyerId": 7, "sellerId": 9, "quantity": 2,)"
    R"("itemCount": 1, "shippingFee": "80", "productPrice": 12.5, "orderAmount": "105.00", "currency": "USDT",)"
    R"("pickupServiceType": "PLATFORM_DELIVERY", "shippingCompany": "black_cat", "status": "SHIPPED",)"
    R"("createdAt": "2024-05-01T08:30:00+08:00", "updatedAt": 0, "product": )" PRODUCT_TEA R"(,)"
    R"("orderItems": [{"id": 1, "productTitle": "Tea", "quantity": 2, "unitPriceUsdt": "52.5", "lineAmountUsdt": 105}, "x"],)"
    R"("store": )" STORE_ANN R"(, "latestProofId": 42})";

// The repeated "a" in imageUrls is deliberate. The field is read as a set, so three texts become
// {a, b}, and that is what the summaries and listsWithBadItems expect. There is no outcome key,
// which makes the outcome print as null in the dispute rows. The order id A1 and the status
// PENDING are what hasPendingDispute is later asked about.
const char *kDispute = R"({"id": "A1", "version": 1, "buyerId": 7, "sellerId": 9, "status": "PENDING",)"
                       R"("description": "broken", "createdAt": 0, "updatedAt": 0, "imageUrls": ["a", "b", "a"]})";

// The 5 between the two shipping options is no object and is dropped in decoding, while the
// options around it keep their order; requestReturn therefore prints options=3,4. The second
// option has no serviceType and still decodes. No buyer is given, so the buyer part of that
// summary is null.
const char *kReturn =
    R"({"id": "R1", "buyerId": 7, "sellerId": 9, "reason": "DAMAGED_OR_DEFECTIVE", "requestedAt": 0,)"
    R"("updatedAt": 0, "returnShippingOptions": [{"addressId": 3, "serviceType": "HOME_DELIVERY"}, 5, {"addressId": 4}]})";

// Holds the six keys a proof is given in the rows that decode one, and nothing optional. Its id 42
// is the latestProofId of kOrder and the proof id that aiValidateProof puts in its path.
const char *kProof = R"({"id": 42, "orderId": "A1", "sellerId": 9, "proofType": "SCREENSHOT", "status": "SUBMITTED",)"
                     R"("createdAt": 0})";

// ---- running one endpoint and describing what it decoded --------------------------------------------------

QString orderSummary(const Order &o)
{
    // The arguments go in by stages because the form of arg that takes several values accepts
    // strings only, so the line count needs a call of its own. Each call fills the lowest markers
    // still open: the first takes %1 to %4, the count takes %5 and the last takes %6 to %9. Adding
    // a field in the middle means renumbering the markers and regrouping the calls.
    return QStringLiteral("%1 %2 amount=%3 fee=%4 lines=%5 carrier=%6 via=%7 created=%8 product=%9")
        .arg(o.id, o.status.wireText(), show(o.orderAmount), show(o.shippingFee))
        .arg(o.orderItems.size())
        .arg(show(o.shippingCompany), show(o.pickupServiceType), show(o.createdAt),
             o.product ? QStringLiteral("%1:%2").arg(o.product->id).arg(o.product->title) : QStringLiteral("null"));
}

// Flattens an order detail reply into one line, so that an endpoint row can compare the whole
// decoded tree with a single text. Nested records that may be absent print as null instead of
// being dereferenced, which lets the same function describe an empty {} reply.
QString queryResultSummary(const OrderQueryResult &r)
{
    // lines counts the orderItems of the reply itself, not those inside its order. In
    // getOrderDetail the reply holds only an order, and the result is lines=0 although that order
    // has a line of its own.
    QString out = QStringLiteral("order=%1 lines=%2 return=%3 dispute=%4 images=%5")
                      .arg(r.order ? r.order->id : QStringLiteral("null"))
                      .arg(r.orderItems.size())
                      .arg(r.returnRecord ? r.returnRecord->id : QStringLiteral("null"),
                           r.dispute ? r.dispute->status.wireText() : QStringLiteral("null"),
                           r.dispute ? show(r.dispute->imageUrls) : QStringLiteral("null"));
    // Actions are appended in list order with no filtering, so an entry whose code was not
    // recognised still shows. The TELEPORT entry of the fixture comes out as "can:null:[]", which
    // proves that it was kept and lost just its code.
    for (const auto &a : r.availableActions)
        out += QStringLiteral(" can:%1:%2").arg(show(a.code), show(a.requiredFields));
    for (const auto &a : r.blockedActions)
        out += QStringLiteral(" blocked:%1:%2").arg(show(a.code), show(a.reasonMessage));
    // The step's code is left out of the text; only its actor and message are compared by the rows
    // that use this summary.
    if (r.nextStep)
        out += QStringLiteral(" next:%1:%2").arg(show(r.nextStep->actor), show(r.nextStep->message));
    return out;
}

// Shared by the buyer, seller and admin order searches. The page's counters may be absent and go
// through show, whereas id and status are required fields of an order and are read directly. A
// content list that is null or empty adds nothing after the counters, as in "total=0 last=null".
QString pageSummary(const PageOrder &p)
{
    QString out = QStringLiteral("total=%1 last=%2").arg(show(p.totalElements), show(p.last));
    for (const auto &o : p.content)
        out += QStringLiteral(" %1:%2").arg(o.id, o.status.wireText());
    return out;
}

// The proof id is a number and needs its own arg call before the three texts. None of the four
// goes through show: a proof lacking one of them does not decode, so there is no absent case to
// print.
QString proofSummary(const OrderDeliveryProof &p)
{
    return QStringLiteral("proof=%1 %2 %3 %4").arg(p.id).arg(p.orderId, p.proofType.wireText(), p.status.wireText());
}

// outcome is the optional field here and prints as null until the dispute has one. The images
// print in braces, the form show gives a set, against the square brackets of a list.
QString disputeSummary(const Dispute &d)
{
    return QStringLiteral("dispute=%1 %2 outcome=%3 images=%4")
        .arg(d.id, d.status.wireText(), show(d.outcome), show(d.imageUrls));
}

// Unlike the order page summary this leaves out the last flag, so a row using it says nothing
// about how that flag was read.
QString disputePageSummary(const PageDispute &p)
{
    QString out = QStringLiteral("total=%1").arg(show(p.totalElements));
    for (const auto &d : p.content)
        out += QStringLiteral(" %1:%2").arg(d.id, d.status.wireText());
    return out;
}

// The one cart line sent by the plan, preview and submit calls. It sets four fields and leaves the
// rest unset, which is how the rows see that unset fields go out as null instead of being dropped.
CartCheckoutItemParam checkoutLine()
{
    return CartCheckoutItemParam{.cartItemId = 1, .productId = 5, .quantity = 2, .selectedSku = "RED"};
}

// The wire form of checkoutLine, spliced into the expected request bodies of the three cart
// checkout rows. The two have to change together: a new field in the record adds a null key here,
// and a changed value in one makes all three rows fail.
const QByteArray kCheckoutLineJson = R"({"cartItemId":1,"productId":5,"quantity":2,"selectedSku":"RED",)"
                                     R"("buyerProvidedInfoJson":null,"acceptedDataResidency":null,)"
                                     R"("acceptedNoRefundAfterProof":null,"termsVersion":null})";

// The body for both submitOrder and checkoutPreview, compared with the same buyNowJson in their
// rows. Sharing it shows that the preview is asked about exactly the request that is later
// submitted.
OrderSumbitParam buyNow()
{
    return OrderSumbitParam{
        .productId = 5, .quantity = 2, .selectedSku = "RED", .addressId = 11, .remark = "Purchase confirmation"};
}

using Invoker = EndpointInvoker;

// Maps the name of an endpoint row to the call it makes and to the text describing the result. The
// five data-driven tests share this one table, so a key has to match its row name and be unique
// across the API classes; of two equal keys the map would keep one without a word.
const std::map<QByteArray, Invoker> &ordersApiInvokers()
{
    // A local static is built on the first call and reused by later rows. The lambdas capture
    // nothing and receive the client as an argument, which matters because init makes a new client
    // for each run while this table lives on.
    static const std::map<QByteArray, Invoker> table = {
        // MemberOrdersApi
        {"submitOrder", [](ApiClient &c) { return describe(runTask(MemberOrdersApi(c).submitOrder(buyNow()))); }},
        {"checkoutPreview",
         [](ApiClient &c) {
             // describe takes the call's result and, where the reply has a value worth checking, a
             // function that turns the value into text. Calls passed without such a function have
             // no decoded value to show, and their rows expect "done".
             return describe(runTask(MemberOrdersApi(c).checkoutPreview(buyNow())),
                             [](const CheckoutPreflightResponse &r) {
                                 // pricing and address are nested records that may be absent, so
                                 // each is tested before its field is read. The field inside can
                                 // be absent as well and goes through show, which means that
                                 // "null" in the result stands for either case.
                                 return QStringLiteral("checkout=%1 submit=%2 blocking=%3 total=%4 eligible=%5")
                                     .arg(show(r.canCheckout), show(r.canSubmit), show(r.blockingReasons),
                                          r.pricing ? show(r.pricing->orderAmountUsdt) : "null",
                                          r.address ? show(r.address->deliveryEligible) : "null");
                             });
         }},
        {"cartCheckoutPlan",
         [](ApiClient &c) {
             CartCheckoutPlanParam body{.addressId = 11, .items = {checkoutLine()}};
             return describe(runTask(MemberOrdersApi(c).cartCheckoutPlan(body)), [](const CartCheckoutPlanResponse &r) {
                 // The two totals are joined with a slash, as in "total=1/26.5" for an amount that
                 // arrived as the text "26.5". Groups and unmergeable lines follow in reply order.
                 QString out = QStringLiteral("total=%1/%2").arg(show(r.totalOrderCount), show(r.totalAmountUsdt));
                 // Prints the number of lines in a group and not their contents. The row sends one
                 // object and the text "x", so lines=1 shows that the text was dropped without
                 // harming the group.
                 for (const auto &g : r.groups)
                     out += QStringLiteral(" group:%1:%2:%3:%4:lines=%5")
                                .arg(show(g.groupId), show(g.sellerId), show(g.serviceType), show(g.productType))
                                .arg(g.items.size());
                 for (const auto &u : r.unmergeableItems)
                     out += QStringLiteral(" unmergeable:%1:%2").arg(show(u.cartItemId), show(u.reasonCode));
                 return out;
             });
         }},
        {"cartCheckoutPreview",
         [](ApiClient &c) {
             // The preview names the seller whose lines are checked out. The plan and submit
             // bodies have no sellerId key, as their expected JSON shows, so the three bodies are
             // not interchangeable even though their lines are the same.
             CartCheckoutParam body{.sellerId = 9, .addressId = 11, .remark = "Order note", .items = {checkoutLine()}};
             return describe(runTask(MemberOrdersApi(c).cartCheckoutPreview(body)),
                             [](const CartCheckoutPreflightResponse &r) {
                                 // Six values need two arg calls, five texts first and the line
                                 // count after them. canCheckout is missing from this row's reply
                                 // and prints as null, distinct from the false that canSubmit
                                 // gives.
                                 return QStringLiteral("checkout=%1 submit=%2 via=%3 amount=%4 topUp=%5 lines=%6")
                                     .arg(show(r.canCheckout), show(r.canSubmit), show(r.pickupServiceType),
                                          show(r.orderAmountUsdt), show(r.topUpNeededUsdt))
                                     .arg(r.items.size());
                             });
         }},
        {"cartCheckoutSubmit",
         [](ApiClient &c) {
             CartCheckoutSubmitParam body{.addressId = 11, .remark = "Order note", .items = {checkoutLine()}};
             return describe(
                 runTask(MemberOrdersApi(c).cartCheckoutSubmit(body)), [](const CartCheckoutSubmitResponse &r) {
                     // Lists the orders one checkout created. success is printed through show
                     // because it is optional, so a reply without the flag would read as null and
                     // not as false.
                     QString out = QStringLiteral("success=%1").arg(show(r.success));
                     for (const auto &o : r.orders)
                         out += QStringLiteral(" %1:%2:%3:%4")
                                    .arg(show(o.orderId), show(o.sellerName), show(o.productType), show(o.itemCount));
                     return out;
                 });
         }},
        {"searchOrdersByBuyer",
         [](ApiClient &c) {
             // The buyer search uses the wide search record, which has buyerId, sellerId,
             // searchDateType and endTime keys. The seller search below uses a narrower record
             // without those four, and each has its own status enum type; searchStatuses converts
             // between them.
             OrderSearchParam body{
                 .page = 0, .size = 48, .buyerId = 7, .status = {OrderSearchParamStatusEnum::SHIPPED}};
             return describe(runTask(MemberOrdersApi(c).searchOrdersByBuyer(body)), pageSummary);
         }},
        {"searchOrdersBySeller",
         [](ApiClient &c) {
             // Page 1 and two statuses, against page 0 and one status in the buyer row, so between
             // them the rows cover a zero that must go out as 0 and a list whose order must be
             // kept.
             UserOrderSearchParam body{.page = 1,
                                       .size = 20,
                                       .status = {UserOrderSearchParamStatusEnum::PENDING_SHIPMENT,
                                                  UserOrderSearchParamStatusEnum::PURCHASE_IN_PROGRESS}};
             return describe(runTask(MemberOrdersApi(c).searchOrdersBySeller(body)), pageSummary);
         }},
        {"getOrderByBuyer",
         [](ApiClient &c) { return describe(runTask(MemberOrdersApi(c).getOrderByBuyer("A1")), queryResultSummary); }},
        {"getOrderBySeller",
         [](ApiClient &c) { return describe(runTask(MemberOrdersApi(c).getOrderBySeller("A1")), queryResultSummary); }},
        // An id holding a slash stays one path segment.
        {"getOrderByDeliveryer",
         [](ApiClient &c) {
             return describe(runTask(MemberOrdersApi(c).getOrderByDeliveryer("A1/x")), queryResultSummary);
         }},
        {"getSellerOrderStats",
         [](ApiClient &c) {
             return describe(runTask(MemberOrdersApi(c).getSellerOrderStats()), [](const SellerOrderStatsDTO &s) {
                 return QStringLiteral("pending=%1 inProgress=%2 total=%3")
                     .arg(show(s.pendingOrders), show(s.inProgressOrders), show(s.totalOrders));
             });
         }},
        {"cancelOrder",
         [](ApiClient &c) {
             // The reason is the caller's here and travels in the JSON body. cancelDigitalOrder
             // differs on both counts: it takes the order id alone, and the reason it sends goes
             // in the query.
             OrderCancelParam body{.orderId = "A1", .reason = QString::fromUtf8("用戶取消訂單")};
             return describe(runTask(MemberOrdersApi(c).cancelOrder(body)), orderSummary);
         }},
        {"cancelDigitalOrder",
         [](ApiClient &c) { return describe(runTask(MemberOrdersApi(c).cancelDigitalOrder("A1")), orderSummary); }},
        {"confirmOrder",
         [](ApiClient &c) {
             OrderConfirmParam body{.orderId = "A1", .remark = QString::fromUtf8("買家確認收貨")};
             return describe(runTask(MemberOrdersApi(c).confirmOrder(body)));
         }},
        {"shipOrderLogistics",
         [](ApiClient &c) {
             // The carrier is an enum value in this body, so a carrier outside the list cannot be
             // given. updateReturnShipping takes its carrier as free text instead, which is why
             // that row can send a Chinese name.
             OrderShipLogisticsParam body{.orderId = "A1",
                                          .shippingCompany = OrderShipLogisticsParamShippingCompanyEnum::HCT,
                                          .trackingNumber = "T123",
                                          .remark = "fragile"};
             return describe(runTask(MemberOrdersApi(c).shipOrderLogistics(body)));
         }},
        {"shipOrderPlatform",
         [](ApiClient &c) {
             return describe(runTask(MemberOrdersApi(c).shipOrderPlatform(OrderShipPlatformParam{.orderId = "A1"})));
         }},
        {"submitDeliveryProof",
         [](ApiClient &c) {
             DeliveryProofSubmitParam body{.proofType = DeliveryProofSubmitParamProofTypeEnum::SCREENSHOT,
                                           .fileUrl = "https://cdn.test/p.png"};
             return describe(runTask(MemberOrdersApi(c).submitDeliveryProof("A1", body)), proofSummary);
         }},
        {"confirmDeliveryProof",
         [](ApiClient &c) { return describe(runTask(MemberOrdersApi(c).confirmDeliveryProof("A1")), proofSummary); }},
        {"rejectDeliveryProof",
         [](ApiClient &c) {
             // The second argument may be left out; queryVariants makes the same call without it.
             // The reason contains a blank so that the row also covers the encoding of the query.
             return describe(runTask(MemberOrdersApi(c).rejectDeliveryProof("A1", QStringLiteral("wrong item"))),
                             proofSummary);
         }},
        {"aiValidateProof",
         [](ApiClient &c) {
             return describe(
                 runTask(MemberOrdersApi(c).aiValidateProof("A1", 42)), [](const ProofAiValidationResponse &r) {
                     // The confidence is a floating-point field. The reply gives the integer 1 and
                     // the expected text is 1.0, which shows that it was converted and not kept as
                     // an integer the way an amount would be.
                     return QStringLiteral("confidence=%1 concerns=%2 advice=%3 fallback=%4")
                         .arg(show(r.confidence), show(r.concerns), show(r.recommendation), show(r.fallbackUsed));
                 });
         }},
        {"requestReturn",
         [](ApiClient &c) {
             ReturnRequestParam body{.reason = ReturnRequestParamReasonEnum::DAMAGED_OR_DEFECTIVE,
                                     .description = "cracked",
                                     .imageUrls = {"u1", "u2"}};
             return describe(runTask(MemberOrdersApi(c).requestReturn("A1", body)), [](const OrderReturnRecord &r) {
                 // The options are collected by address id to show which entries survived and in
                 // which order. A bare count would not notice if the wrong entry had been dropped.
                 QStringList options;
                 for (const auto &option : r.returnShippingOptions)
                     options << show(option.addressId);
                 return QStringLiteral("return=%1 %2 options=%3 buyer=%4")
                     .arg(r.id, r.reason.wireText(), options.join(u','),
                          r.buyer ? r.buyer->username : QStringLiteral("null"));
             });
         }},
        {"updateReturnShipping",
         [](ApiClient &c) {
             ReturnShippingParam body{.trackingNumber = "T9", .shippingCompany = QString::fromUtf8("黑貓宅急便")};
             return describe(runTask(MemberOrdersApi(c).updateReturnShipping("A1", body)));
         }},
        {"processReturn",
         [](ApiClient &c) {
             // A rejection still carries an address id of 0, because addressId is a required field
             // of this record: requiredFields shows that one without it does not decode. The
             // optional fields left unset here go out as null.
             ReturnProcessParam body{.approved = false, .rejectionReason = "used", .addressId = 0};
             return describe(runTask(MemberOrdersApi(c).processReturn("A1", body)));
         }},
        {"confirmReturnReceived",
         [](ApiClient &c) { return describe(runTask(MemberOrdersApi(c).confirmReturnReceived("A1"))); }},
        {"respondToRefundOffer",
         [](ApiClient &c) {
             return describe(
                 runTask(MemberOrdersApi(c).respondToRefundOffer("A1", RefundOfferResponseParam{.accepted = true})));
         }},
        // AdminOrdersApi
        {"searchOrders",
         [](ApiClient &c) {
             // The last argument of fromFields tells UTC from local time, and false means local.
             // With the zone this test runs in, midnight on 1 May leaves as 16:00 UTC on 30 April,
             // so the expected body holds the date of the day before.
             OrderSearchParam body{.page = 0,
                                   .size = 10,
                                   .startDate = WireDateTime::fromFields(2024, 5, 1, 0, 0, 0, 0, 0, false),
                                   .orderId = "A1",
                                   .sellerId = 9,
                                   .status = {OrderSearchParamStatusEnum::CANCELLED_BY_PLATFORM},
                                   .searchDateType = OrderSearchParamSearchDateTypeEnum::CREATED_TIME};
             return describe(runTask(AdminOrdersApi(c).searchOrders(body)), pageSummary);
         }},
        {"getOrderDetail",
         [](ApiClient &c) { return describe(runTask(AdminOrdersApi(c).getOrderDetail("A1")), queryResultSummary); }},
        // DefaultApi: the cart
        {"getUserCart",
         [](ApiClient &c) {
             // The call has no arguments. The page and size in the row's expected query,
             // page=1&size=100, come from the endpoint itself, and the static assertion on
             // TakesCartPage keeps it that way.
             return describe(runTask(DefaultApi(c).getUserCart()), [](const PageCartItemResponse &p) {
                 QString out = QStringLiteral("lines=%1").arg(p.content.size());
                 for (const auto &l : p.content)
                     out += QStringLiteral(" %1:%2:%3:%4")
                                .arg(show(l.id), show(l.quantity), show(l.unitPrice), show(l.selectedSpecifications));
                 return out;
             });
         }},
        {"getCartGroupedBySeller",
         [](ApiClient &c) {
             return describe(runTask(DefaultApi(c).getCartGroupedBySeller()),
                             [](const QList<CartGroupBySeller> &groups) {
                                 // This endpoint answers with a bare JSON array, so the decoded
                                 // value is a list and not a page record. A group given as {}
                                 // still counts and prints "null:null:lines=0:null:null".
                                 QString out = QStringLiteral("groups=%1").arg(groups.size());
                                 for (const auto &g : groups)
                                     out += QStringLiteral(" %1:%2:lines=%3:%4:%5")
                                                .arg(show(g.sellerId), show(g.storeName))
                                                .arg(g.items.size())
                                                .arg(show(g.settlementSellerTotal), show(g.storeCanCheckout));
                                 return out;
                             });
         }},
        {"addToCart",
         [](ApiClient &c) {
             CartItemCreateParam body{.productId = 5, .quantity = 1, .sku = "RED"};
             return describe(runTask(DefaultApi(c).addToCart(body)), [](const CartItemResponse &l) {
                 // The quantity printed is the one in the reply. The row asks for 1 and the canned
                 // line says 3, so "qty=3" shows that the result was decoded from the answer and
                 // not copied from the request.
                 return QStringLiteral("line=%1 qty=%2 settlement=%3")
                     .arg(show(l.id), show(l.quantity), show(l.settlementTotalPrice));
             });
         }},
        {"updateCartItem",
         [](ApiClient &c) {
             return describe(runTask(DefaultApi(c).updateCartItem(42, CartItemUpdateParam{.quantity = 3})),
                             [](const CartItemResponse &l) {
                                 return QStringLiteral("line=%1 qty=%2").arg(show(l.id), show(l.quantity));
                             });
         }},
        {"removeFromCart", [](ApiClient &c) { return describe(runTask(DefaultApi(c).removeFromCart(42))); }},
        // MemberDisputesApi
        {"createDispute",
         [](ApiClient &c) {
             DisputeCreateParam body{.orderId = "A1", .description = "broken", .imageUrls = {"a"}};
             return describe(runTask(MemberDisputesApi(c).createDispute(body)), disputeSummary);
         }},
        {"searchBuyerDisputes",
         [](ApiClient &c) {
             // status is a single value in the dispute search, not a list as in the order
             // searches. It goes out as the text "PENDING", or as null when unset, where an order
             // search would write an array.
             DisputeSearchParam body{.page = 0, .size = 1, .status = DisputeSearchParamStatusEnum::PENDING};
             return describe(runTask(MemberDisputesApi(c).searchBuyerDisputes(body)), disputePageSummary);
         }},
        {"replyDispute",
         [](ApiClient &c) {
             DisputeReplyParam body{.reply = "sent", .sellerImageUrls = {"s1"}};
             return describe(runTask(MemberDisputesApi(c).replyDispute("A1", body)), disputeSummary);
         }},
        // AdminDisputesApi
        {"getDisputeStatistics",
         [](ApiClient &c) {
             // The bounds are of different kinds on purpose, the start local and the end UTC. Both
             // must reach the server as UTC: the start moves back eight hours to 16:00 on 30
             // April, and the end stays at 12:00 on 31 May.
             const auto start = WireDateTime::fromFields(2024, 5, 1, 0, 0, 0, 0, 0, false);
             const auto end = WireDateTime::fromFields(2024, 5, 31, 12, 0, 0, 0, 0, true);
             return describe(runTask(AdminDisputesApi(c).getDisputeStatistics(start, end)),
                             [](const DisputeStatisticsDTO &s) {
                                 // The sellers are counted, not listed. The reply holds the number
                                 // 7 and one object, so sellers=1 confirms that the number was
                                 // dropped. The status counts print in reply order.
                                 return QStringLiteral("total=%1 byStatus=%2 refunded=%3 sellers=%4")
                                     .arg(show(s.totalDisputes), show(s.disputesByStatus), show(s.totalRefundAmount))
                                     .arg(s.topDisputedSellers.size());
                             });
         }},
        {"searchDisputes",
         [](ApiClient &c) {
             DisputeSearchParam body{.page = 0, .size = 20, .sellerId = 9};
             return describe(runTask(AdminDisputesApi(c).searchDisputes(body)), disputePageSummary);
         }},
        {"judgeDispute",
         [](ApiClient &c) {
             // Number carries an amount, and 30.5 goes out as a JSON number, not as text. The
             // empty comment is set, so it is written as "" and not as null; a writer that treated
             // empty and unset alike would fail this row.
             DisputeJudgmentParam body{.faultType = DisputeJudgmentParamFaultTypeEnum::PARTIAL_FAULT,
                                       .partialRefundAmount = Number(30.5),
                                       .comment = ""};
             return describe(runTask(AdminDisputesApi(c).judgeDispute("A1", body)), disputeSummary);
         }},
        {"getDisputeDetail1",
         [](ApiClient &c) {
             return describe(runTask(AdminDisputesApi(c).getDisputeDetail1("A1")), [](const DisputeQueryResult &r) {
                 // The record's field is orderReturnRecord here, while the order detail reply
                 // calls the same kind of record returnRecord. Printing the reason shows that it
                 // was decoded as a full return record.
                 return QStringLiteral("dispute=%1 order=%2 return=%3")
                     .arg(r.dispute ? r.dispute->id : "null", r.order ? r.order->id : "null",
                          r.orderReturnRecord ? r.orderReturnRecord->reason.wireText() : "null");
             });
         }},
    };
    return table;
}

// cancelDigitalOrder takes no reason of its caller; the name of the admin dispute read ends in 1.
template<typename A>
concept TakesCancelReason = requires(A api)
{
    // A call to a missing overload would normally break the build. Inside a requires expression
    // with a dependent type it just makes the concept false, so the absence of a parameter can
    // itself be asserted.
    api.cancelDigitalOrder(QString(), QString());
};
// Stops the build if cancelDigitalOrder ever gains a second text parameter, since the fixed reason
// in the query would then no longer be a certainty.
static_assert(!TakesCancelReason<MemberOrdersApi>);
template<typename A>
concept TakesCartPage = requires(A api)
{
    api.getUserCart(1, 100);
};
// Guards the cart's fixed paging: the build stops if a page and size can be passed, because the
// getUserCart row expects page=1&size=100 without naming either.
static_assert(!TakesCartPage<DefaultApi>);
template<typename A>
concept HasDetail1 = requires(A api)
{
    api.getDisputeDetail1WithHttpInfo(QString());
};
// The positive counterpart of the checks above: the method with this exact name has to exist and
// accept an order id. A renamed method turns into a failed assertion here.
static_assert(HasDetail1<AdminDisputesApi>);

// The records this document declares; each is known to the decoder by its type name.
const char *const kOrdersApiRecordNames[] = {"Action",
                                             "AddressState",
                                             "CartCheckoutItemParam",
                                             "CartCheckoutParam",
                                             "CartCheckoutPlanParam",
                                             "CartCheckoutPlanResponse",
                                             "CartCheckoutPreflightResponse",
                                             "CartCheckoutSubmitParam",
                                             "CartCheckoutSubmitResponse",
                                             "CartGroupBySeller",
                                             "CartItem",
                                             "CartItemCreateParam",
                                             "CartItemResponse",
                                             "CartItemUpdateParam",
                                             "CartSearchParam",
                                             "CartSummary",
                                             "CartSummaryDTO",
                                             "CheckoutPreflightResponse",
                                             "DeliveryProofSubmitParam",
                                             "Dispute",
                                             "DisputeAiAnalysisResponse",
                                             "DisputeAppealParam",
                                             "DisputeCreateParam",
                                             "DisputeDetailParam",
                                             "DisputeJudgmentParam",
                                             "DisputeQueryResult",
                                             "DisputeReplyParam",
                                             "DisputeSearchParam",
                                             "DisputeStatisticsDTO",
                                             "Group",
                                             "Item",
                                             "ItemState",
                                             "LowStockWarningDTO",
                                             "Order",
                                             "OrderActionState",
                                             "OrderCancelParam",
                                             "OrderConfirmParam",
                                             "OrderDeliveryProof",
                                             "OrderItem",
                                             "OrderNextStep",
                                             "OrderQueryResult",
                                             "OrderReturnRecord",
                                             "OrderSearchParam",
                                             "OrderShipLogisticsParam",
                                             "OrderShipPlatformParam",
                                             "OrderStatisticsDTO",
                                             "OrderSumbitParam",
                                             "PageCartItem",
                                             "PageCartItemResponse",
                                             "PageDispute",
                                             "PageOrder",
                                             "PricingState",
                                             "ProductState",
                                             "ProofAiValidationResponse",
                                             "ProxyOrderState",
                                             "ProxyPricingBreakdown",
                                             "Reason",
                                             "RefundOfferResponseParam",
                                             "ReturnProcessParam",
                                             "ReturnRequestParam",
                                             "ReturnShippingParam",
                                             "SellerOrderStatsDTO",
                                             "StoreReturnPolicyDto",
                                             "SubmittedOrder",
                                             "TermsState",
                                             "TopDisputedProductDTO",
                                             "TopDisputedSellerDTO",
                                             "TopProductDTO",
                                             "TopSellerDTO",
                                             "UnmergeableItem",
                                             "UserOrderSearchParam",
                                             "WalletState"};

// Decoding by type name, as the endpoints do, into the record's JSON form (or its text form).
QString decodedJson(const char *type, const QByteArray &json)
{
    // The decoder picks the record by its type name and returns it in a std::any. To get at the
    // record the C++ type must be known again, which is the work of the macro below.
    const std::any value = ApiClient::fromJson(parse(json), QString::fromLatin1(type));
    const QString name = QString::fromLatin1(type);
// The macro argument serves both as the text to compare and as the type to cast to, so the two
// cannot drift apart. any_cast would throw std::bad_any_cast if the decoder had returned another
// type under that name.
#define PORLU_AS(T)                                                                                                    \
    if (name == QLatin1String(#T))                                                                                     \
        return jsonText(std::any_cast<const T &>(value).toJson());
    // A type used in a row that expects a written value has to be listed here, or the caller gets
    // "unlisted type" in place of JSON. Rows in numbersGivenAsText that expect a failure do not
    // pass through this function, which is why OrderItem can appear there without being listed.
    PORLU_AS(Order)
    PORLU_AS(OrderQueryResult)
    PORLU_AS(CheckoutPreflightResponse)
    PORLU_AS(CartItemResponse)
    PORLU_AS(CartGroupBySeller)
    PORLU_AS(TermsState)
    PORLU_AS(CartSummaryDTO)
    PORLU_AS(DisputeStatisticsDTO)
    PORLU_AS(OrderReturnRecord)
#undef PORLU_AS
    return QStringLiteral("unlisted type");
}

} // namespace

// QtTest runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data. A _data slot runs once, before init, and fills a table; init, the test and cleanup then
// run for each row of it. A _data slot therefore has no server or client to work with and must
// stick to building values.
class TestOrdersApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // One data-driven test per endpoint class.
    void memberOrdersApi_data();
    void memberOrdersApi();
    void adminOrdersApi_data();
    void adminOrdersApi();
    void defaultApi_data();
    void defaultApi();
    void memberDisputesApi_data();
    void memberDisputesApi();
    void adminDisputesApi_data();
    void adminDisputesApi();

    // Endpoint behaviour beyond the happy path.
    void queryVariants();
    void statusHandling();
    void undecodableBodies();

    // Record quirks.
    void registryKnowsEveryRecord();
    void requiredFields_data();
    void requiredFields();
    void vocabularies();
    void numbersGivenAsText_data();
    void numbersGivenAsText();
    void integersAreStrict();
    void dates();
    void secretsLeftOutOfTheTextForm_data();
    void secretsLeftOutOfTheTextForm();
    void listsWithBadItems();
    void encodingWritesEveryKeyInOrder_data();
    void encodingWritesEveryKeyInOrder();
    void setsAndEquality();
    void recordsOfOtherDomains();

    // Hand-written helpers.
    void checkoutVerdicts_data();
    void checkoutVerdicts();
    void searchStatusConversion();
    void orderDetailHelpers();

private:
    // The common body of the five endpoint tests. It is declared under plain private and not among
    // the slots, because QtTest would otherwise run it as a test of its own, without a data row.
    void runEndpointRow();

    // Declared before the client, which is set up to talk to it. Members are destroyed in reverse
    // order, so the client would go first even if cleanup had not run.
    std::unique_ptr<FakeMarketplaceServer> m_server;
    std::unique_ptr<ApiClient> m_client;
};

// A new server and client for each run, so canned replies and recorded requests of one row cannot
// affect the next. Tests may set up the same path repeatedly without undoing it at the end.
void TestOrdersApi::init()
{
    m_server = std::make_unique<FakeMarketplaceServer>();
    // The client is derived from the server, so the server must be listening first. QVERIFY
    // returns from init on failure, and QtTest then does not run the test function for that row.
    QVERIFY(m_server->listen());
    m_client = apiClientOf(*m_server);
}

void TestOrdersApi::cleanup()
{
    // The client goes before the server it was made for; the reverse order would leave a client
    // whose server has already gone.
    m_client.reset();
    m_server.reset();
}

// ---- endpoint classes ---------------------------------------------------------------------------------------

void TestOrdersApi::runEndpointRow()
{
    // The qualified name is needed. Inside the class the unqualified name finds this member first,
    // which takes no arguments, and the call would not compile.
    porlu::test::runEndpointRow(ordersApiInvokers(), *m_server, *m_client);
}

void TestOrdersApi::memberOrdersApi_data()
{
    // The columns have to exist before the first newRow. Their order can be read from the rows:
    // method, path, query, request body, reply body and the text expected from the invoker.
    addEndpointColumns();
    const QByteArray post = "POST";
    // Stands in the query, request body or reply body column of rows that have none. Keeping it as
    // a typed QByteArray matters, since the column type is checked when a value is streamed in.
    const QByteArray none;
    // The fixture is copied into a QByteArray because QtTest turns a streamed const char pointer
    // into a QString. That would not fit the byte columns, and it is also why the expected texts
    // in the last column can be plain literals while bodies and paths are wrapped.
    const QByteArray order = kOrder;
    // Traced from kOrder: the text "105.00" becomes 105.0 and "80" becomes 80; of two order items
    // the text "x" is dropped, leaving one line; the carrier "black_cat" is not an exact match and
    // reads as null; 08:30 at +08:00 is 00:30 UTC.
    const QString orderResult = "A1 SHIPPED amount=105.0 fee=80 lines=1 carrier=null via=PLATFORM_DELIVERY "
                                "created=2024-05-01 00:30:00.000Z product=5:Tea";
    // Puts the order, return and dispute fixtures into one detail reply and adds what they lack: a
    // known action with a required field, an action with a code outside the list, a blocked action
    // and a next step. The buyer and seller reads both use it.
    const QByteArray queryResult =
        QByteArray(R"({"order":)") + kOrder + R"(,"orderItems":[{"id":1}],"returnRecord":)" + kReturn + R"(,"dispute":)"
        + kDispute
        + R"(,"availableActions":[{"code":"CONFIRM_RECEIVED","label":"Confirm","requiredFields":["verifyCode"]},)"
          R"({"code":"TELEPORT"}],"blockedActions":[{"code":"REQUEST_RETURN","reasonMessage":"too early"}],)"
          R"("nextStep":{"code":"WAIT_BUYER","actor":"BUYER","message":"Confirm receipt"}})";
    // images={a, b} comes from the three texts of the dispute with the repeat removed. The second
    // action keeps its place with a null code and an empty field list, and the blocked action
    // shows its reason, not its code alone.
    const QString queryText =
        "order=A1 lines=1 return=R1 dispute=PENDING images={a, b} can:CONFIRM_RECEIVED:[verifyCode] "
        "can:null:[] blocked:REQUEST_RETURN:too early next:BUYER:Confirm receipt";
    // The keys of unset fields are present as null. cartItemId sits between selectedSku and
    // addressId although buyNow does not set it, because the position of a key follows the record
    // and not the order of the initialisers.
    const QByteArray buyNowJson =
        R"({"productId":5,"quantity":2,"selectedSku":"RED","cartItemId":null,"addressId":11,)"
        R"("remark":"Purchase confirmation","buyerProvidedInfoJson":null,)"
        R"("acceptedDataResidency":null,"acceptedNoRefundAfterProof":null,"termsVersion":null})";
    const QByteArray proof = kProof;
    const QString proofText = "proof=42 A1 SCREENSHOT SUBMITTED";

    // The reply has a body, but the call decodes no value from it and ends as "done".
    // statusHandling goes further and answers the same endpoint with text that is not JSON.
    QTest::newRow("submitOrder") << post << QByteArray("/api/orders") << none << buyNowJson
                                 << QByteArray(R"({"ignored":true})") << "done";
    // The two flags differ so that a mix-up of canSubmit and canCheckout would show. The amount
    // arrives as the text "26.50" and prints as 26.5; the other prices of the breakdown are
    // decoded but not part of the text.
    QTest::newRow("checkoutPreview")
        << post << QByteArray("/api/orders/checkout-preview") << none << buyNowJson
        << QByteArray(R"({"canSubmit":true,"canCheckout":false,"blockingReasons":["Balance too low"],"warnings":[],)"
                      R"("pricing":{"priceUsdt":"25","shippingFeeUsdt":1.5,"orderAmountUsdt":"26.50"},)"
                      R"("address":{"deliveryEligible":true}})")
        << "checkout=false submit=true blocking=[Balance too low] total=26.5 eligible=true";
    QTest::newRow("cartCheckoutPlan")
        << post << QByteArray("/api/orders/cart-checkout/plan") << none
        << QByteArray(R"({"addressId":11,"items":[)") + kCheckoutLineJson + "]}"
        << QByteArray(
               R"({"groups":[{"groupId":"g1","sellerId":9,"serviceType":"SEVEN_ELEVEN","productType":"PHYSICAL",)"
               R"("canCheckout":true,"items":[{"cartItemId":1,"productId":5},"x"],"blockingReasons":[]}],)"
               R"("unmergeableItems":[{"cartItemId":2,"reasonCode":"DIGITAL_ONLY"}],"totalOrderCount":1,)"
               R"("totalAmountUsdt":"26.5"})")
        << "total=1/26.5 group:g1:9:SEVEN_ELEVEN:PHYSICAL:lines=1 unmergeable:2:DIGITAL_ONLY";
    // canCheckout is missing on purpose, so the text begins with checkout=null. The amount 12
    // stays an integer, the top-up "2.5" is read from text, and the 7 in items is dropped, leaving
    // lines=1.
    QTest::newRow("cartCheckoutPreview")
        << post << QByteArray("/api/orders/cart-checkout/preview") << none
        << QByteArray(R"({"sellerId":9,"addressId":11,"remark":"Order note","items":[)") + kCheckoutLineJson + "]}"
        << QByteArray(R"({"canSubmit":false,"sellerId":9,"pickupServiceType":"HOME_DELIVERY","orderAmountUsdt":12,)"
                      R"("topUpNeededUsdt":"2.5","blockingReasons":["Top up"],"items":[{"cartItemId":1},7]})")
        << "checkout=null submit=false via=HOME_DELIVERY amount=12 topUp=2.5 lines=1";
    QTest::newRow("cartCheckoutSubmit")
        << post << QByteArray("/api/orders/cart-checkout/submit") << none
        << QByteArray(R"({"addressId":11,"remark":"Order note","items":[)") + kCheckoutLineJson + "]}"
        << QByteArray(
               R"({"success":true,"totalOrderCount":1,"orders":[{"groupId":"g1","orderId":"A1","sellerName":"Ann",)"
               R"("productType":"DIGITAL_SERVICE","itemCount":2}]})")
        << "success=true A1:Ann:DIGITAL_SERVICE:2";
    // The 5 after the order in content is no object and is left out of the page, while
    // totalElements stays at the server's figure: the total is read and not recounted. Unset dates
    // and sort fields go out as null.
    QTest::newRow("searchOrdersByBuyer")
        << post << QByteArray("/api/orders/buyer/search") << none
        << QByteArray(R"({"page":0,"size":48,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"orderId":null,"buyerId":7,"sellerId":null,"productId":null,)"
                      R"("status":["SHIPPED"],"searchDateType":null,"startTime":null,"endTime":null})")
        << QByteArray(R"({"totalElements":1,"content":[)") + kOrder + R"(,5],"last":true})"
        << "total=1 last=true A1:SHIPPED";
    // The reply has nothing but an empty content list, so both counters print as null. An absent
    // total is not turned into 0.
    QTest::newRow("searchOrdersBySeller")
        << post << QByteArray("/api/orders/seller/search") << none
        << QByteArray(R"({"page":1,"size":20,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"orderId":null,"productId":null,)"
                      R"("status":["PENDING_SHIPMENT","PURCHASE_IN_PROGRESS"],"startTime":null})")
        << QByteArray(R"({"content":[]})") << "total=null last=null";
    QTest::newRow("getOrderByBuyer") << QByteArray("GET") << QByteArray("/api/orders/buyer/A1") << none << none
                                     << queryResult << queryText;
    // The seller read is a POST with an empty body, the buyer read above a GET. The reply and the
    // expected text are the same, so the method and the path are what sets these two rows apart.
    QTest::newRow("getOrderBySeller") << post << QByteArray("/api/orders/seller/A1") << none << none << queryResult
                                      << queryText;
    // The slash in the id must arrive as %2F. Sent as it is, it would split the path into one more
    // segment and address another resource. The {} reply shows that a detail with nothing in it
    // still decodes, with absent records as null and lists empty.
    QTest::newRow("getOrderByDeliveryer")
        << post << QByteArray("/api/orders/deliveryer/A1%2Fx") << none << none << QByteArray("{}")
        << "order=null lines=0 return=null dispute=null images=null";
    QTest::newRow("getSellerOrderStats") << QByteArray("GET") << QByteArray("/api/orders/seller/stats") << none << none
                                         << QByteArray(R"({"pendingOrders":3,"inProgressOrders":9,"totalOrders":10})")
                                         << "pending=3 inProgress=9 total=10";
    QTest::newRow("cancelOrder") << post << QByteArray("/api/orders/cancel") << none
                                 << QByteArray(R"({"orderId":"A1","reason":"用戶取消訂單"})") << order << orderResult;
    // The reason is UTF-8 text that the endpoint supplies, percent-encoded in the query, and the
    // request has no body. The row passes just the id, so a change to the fixed text shows up
    // here.
    QTest::newRow("cancelDigitalOrder") << post << QByteArray("/api/orders/A1/cancel-digital")
                                        << QByteArray("reason=%E7%94%A8%E6%88%B6%E5%8F%96%E6%B6%88") << none << order
                                        << orderResult;
    QTest::newRow("confirmOrder") << post << QByteArray("/api/orders/confirm") << none
                                  << QByteArray(R"({"orderId":"A1","verifyCode":null,"remark":"買家確認收貨"})")
                                  << QByteArray(R"({"ok":1})") << "done";
    // The rows from here on that have neither a request nor a reply body rely on the empty value
    // declared at the top; an empty reply is accepted because these calls decode no value.
    QTest::newRow("shipOrderLogistics")
        << post << QByteArray("/api/orders/ship/logistics") << none
        << QByteArray(R"({"orderId":"A1","shippingCompany":"HCT","trackingNumber":"T123","remark":"fragile"})") << none
        << "done";
    QTest::newRow("shipOrderPlatform") << post << QByteArray("/api/orders/ship/platform") << none
                                       << QByteArray(R"({"orderId":"A1","remark":null})") << none << "done";
    QTest::newRow("submitDeliveryProof")
        << post << QByteArray("/api/orders/A1/delivery-proof/submit") << none
        << QByteArray(
               R"({"proofType":"SCREENSHOT","fileUrl":"https:\/\/cdn.test/p.png","codePayload":null,"sellerNote":null})")
        << proof << proofText;
    // Uses its own reply with a proof type and status other than those of kProof, so the result
    // cannot come from the shared fixture by mistake. createdAt is left out too, which shows that
    // a proof decodes without it.
    QTest::newRow("confirmDeliveryProof")
        << post << QByteArray("/api/orders/A1/delivery-proof/confirm") << none << none
        << QByteArray(R"({"id":42,"orderId":"A1","sellerId":9,"proofType":"RECEIPT","status":"BUYER_CONFIRMED"})")
        << "proof=42 A1 RECEIPT BUYER_CONFIRMED";
    // The blank of the reason travels as "+".
    QTest::newRow("rejectDeliveryProof") << post << QByteArray("/api/orders/A1/delivery-proof/reject")
                                         << QByteArray("reason=wrong+item") << none << proof << proofText;
    // Both ids travel in the path and the request has no body. matchesRequest is in the reply but
    // not in the compared text.
    QTest::newRow("aiValidateProof")
        << post << QByteArray("/api/orders/A1/proofs/42/ai-validate") << none << none
        << QByteArray(
               R"({"matchesRequest":true,"confidence":1,"concerns":["blurry"],"recommendation":"ASK_CLARIFICATION",)"
               R"("fallbackUsed":false})")
        << "confidence=1.0 concerns=[blurry] advice=ASK_CLARIFICATION fallback=false";
    QTest::newRow("requestReturn")
        << post << QByteArray("/api/orders/A1/return") << none
        << QByteArray(R"({"reason":"DAMAGED_OR_DEFECTIVE","description":"cracked","imageUrls":["u1","u2"]})")
        << QByteArray(kReturn) << R"(return=R1 DAMAGED_OR_DEFECTIVE options=3,4 buyer=null)";
    QTest::newRow("updateReturnShipping")
        << post << QByteArray("/api/orders/A1/return/shipping") << none
        << QByteArray(R"({"trackingNumber":"T9","shippingCompany":"黑貓宅急便","remark":null})") << none << "done";
    // Written out in full because it shows the three kinds of value side by side: false for a set
    // flag, null for unset fields and 0 for the required address id.
    QTest::newRow("processReturn")
        << post << QByteArray("/api/orders/A1/return/process") << none
        << QByteArray(R"({"approved":false,"sellerReply":null,"rejectionReason":"used","refundOption":null,)"
                      R"("refundAmount":null,"addressId":0})")
        << none << "done";
    QTest::newRow("confirmReturnReceived")
        << post << QByteArray("/api/orders/A1/return/confirm-received") << none << none << none << "done";
    QTest::newRow("respondToRefundOffer") << post << QByteArray("/api/orders/A1/refund-offer/respond") << none
                                          << QByteArray(R"({"accepted":true})") << none << "done";
}

void TestOrdersApi::memberOrdersApi()
{
    runEndpointRow();
}

void TestOrdersApi::adminOrdersApi_data()
{
    addEndpointColumns();
    // A local midnight east of Greenwich goes out as the previous day's UTC time.
    QTest::newRow("searchOrders")
        << QByteArray("POST") << QByteArray("/api/admin/orders/search") << QByteArray()
        << QByteArray(
               R"({"page":0,"size":10,"startDate":"2024-04-30T16:00:00.000Z","endDate":null,"keyword":null,)"
               R"("sortBy":null,"sortDirection":null,"orderId":"A1","buyerId":null,"sellerId":9,"productId":null,)"
               R"("status":["CANCELLED_BY_PLATFORM"],"searchDateType":"CREATED_TIME","startTime":null,"endTime":null})")
        << QByteArray(R"({"totalElements":0,"content":null})") << "total=0 last=null";
    // The reply wraps an order and nothing else. lines=0 counts the missing outer orderItems; the
    // line inside the order does not add to it.
    QTest::newRow("getOrderDetail") << QByteArray("GET") << QByteArray("/api/admin/orders/A1") << QByteArray()
                                    << QByteArray() << QByteArray(R"({"order":)") + kOrder + "}"
                                    << "order=A1 lines=0 return=null dispute=null images=null";
}

void TestOrdersApi::adminOrdersApi()
{
    runEndpointRow();
}

void TestOrdersApi::defaultApi_data()
{
    addEndpointColumns();
    // One cart line reused as the reply of several rows. Its figures agree, 3 at 12.50 making
    // 37.5, and both amounts are text so that reading amounts from text is covered for the cart as
    // well. The specification map prints as {SKU: RED}.
    const QByteArray line = R"({"id":42,"productId":5,"quantity":3,"unitPrice":"12.50","settlementTotalPrice":"37.5",)"
                            R"("selectedSpecifications":{"SKU":"RED"}})";
    // The query is written out in full because the caller has no influence on it. Page numbering
    // starts at 1 in this query, while the buyer's order search row sends page 0.
    QTest::newRow("getUserCart") << QByteArray("GET") << QByteArray("/api/cart") << QByteArray("page=1&size=100")
                                 << QByteArray() << QByteArray(R"({"content":[)") + line + "]}"
                                 << "lines=1 42:3:12.5:{SKU: RED}";
    // The first group holds one object and the number 1, hence lines=1. The second group is {},
    // which decodes because a group has no required key. The total "15" is integral text and
    // prints as 15, not as 15.0.
    QTest::newRow("getCartGroupedBySeller")
        << QByteArray("GET") << QByteArray("/api/cart/grouped-by-seller") << QByteArray() << QByteArray()
        << QByteArray(R"([{"sellerId":9,"storeName":"Ann","storeCanCheckout":false,"items":[)") + line
               + R"(,1],"settlementSellerTotal":"15"},{}])"
        << "groups=2 9:Ann:lines=1:15:false null:null:lines=0:null:null";
    QTest::newRow("addToCart") << QByteArray("POST") << QByteArray("/api/cart/add") << QByteArray()
                               << QByteArray(R"({"productId":5,"quantity":1,"sku":"RED","note":null})") << line
                               << "line=42 qty=3 settlement=37.5";
    QTest::newRow("updateCartItem") << QByteArray("PUT") << QByteArray("/api/cart/42") << QByteArray()
                                    << QByteArray(R"({"quantity":3,"note":null})") << line << "line=42 qty=3";
    // The server answers with a full line, yet the call has no result and ends as "done".
    QTest::newRow("removeFromCart") << QByteArray("DELETE") << QByteArray("/api/cart/42") << QByteArray()
                                    << QByteArray() << line << "done";
}

void TestOrdersApi::defaultApi()
{
    runEndpointRow();
}

void TestOrdersApi::memberDisputesApi_data()
{
    addEndpointColumns();
    const QByteArray dispute = kDispute;
    // Two of the three image texts remain after the repeat is removed, and the outcome is null
    // because the fixture has none.
    const QString disputeText = "dispute=A1 PENDING outcome=null images={a, b}";
    QTest::newRow("createDispute") << QByteArray("POST") << QByteArray("/api/disputes") << QByteArray()
                                   << QByteArray(R"({"orderId":"A1","description":"broken","imageUrls":["a"]})")
                                   << dispute << disputeText;
    QTest::newRow("searchBuyerDisputes")
        << QByteArray("POST") << QByteArray("/api/disputes/buyer/search") << QByteArray()
        << QByteArray(R"({"page":0,"size":1,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"buyerId":null,"sellerId":null,"status":"PENDING"})")
        << QByteArray(R"({"totalElements":1,"content":[)") + dispute + "]}"
        << "total=1 A1:PENDING";
    QTest::newRow("replyDispute") << QByteArray("POST") << QByteArray("/api/disputes/A1/reply") << QByteArray()
                                  << QByteArray(R"({"reply":"sent","sellerImageUrls":["s1"]})") << dispute
                                  << disputeText;
}

void TestOrdersApi::memberDisputesApi()
{
    runEndpointRow();
}

void TestOrdersApi::adminDisputesApi_data()
{
    addEndpointColumns();
    // A settled dispute with an outcome and no imageUrls key, the opposite of kDispute on both
    // points. The missing key reads as an empty set and prints as {}, not as null.
    const QByteArray dispute = R"({"id":"A1","version":2,"buyerId":7,"sellerId":9,"status":"COMPLETED",)"
                               R"("outcome":"PARTIAL_REFUND","description":"broken","createdAt":0,"updatedAt":0})";
    const QString disputeText = "dispute=A1 COMPLETED outcome=PARTIAL_REFUND images={}";
    // Both bounds in UTC, startDate first.
    QTest::newRow("getDisputeStatistics")
        << QByteArray("GET") << QByteArray("/api/admin/disputes/statistics")
        << QByteArray("startDate=2024-04-30T16%3A00%3A00.000Z&endDate=2024-05-31T12%3A00%3A00.000Z") << QByteArray()
        << QByteArray(
               R"({"totalDisputes":4,"disputesByStatus":{"PENDING":1,"COMPLETED":3},"totalRefundAmount":"12.50",)"
               R"("topDisputedSellers":[7,{"sellerId":9,"refundAmount":0}]})")
        << "total=4 byStatus={PENDING: 1, COMPLETED: 3} refunded=12.5 sellers=1";
    // The null after the dispute is dropped from the page like other items that are no object.
    // Without totalElements the total is null even though one dispute is listed.
    QTest::newRow("searchDisputes")
        << QByteArray("POST") << QByteArray("/api/admin/disputes/search") << QByteArray()
        << QByteArray(R"({"page":0,"size":20,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"buyerId":null,"sellerId":9,"status":null})")
        << QByteArray(R"({"content":[)") + dispute + R"(,null]})"
        << "total=null A1:COMPLETED";
    QTest::newRow("judgeDispute") << QByteArray("POST") << QByteArray("/api/admin/disputes/A1/judge") << QByteArray()
                                  << QByteArray(
                                         R"({"faultType":"PARTIAL_FAULT","partialRefundAmount":30.5,"comment":""})")
                                  << dispute << disputeText;
    // Three full records nested in one reply, each with its own required keys. If one of them lost
    // such a key the whole call would fail, not just its part of the text.
    QTest::newRow("getDisputeDetail1") << QByteArray("GET") << QByteArray("/api/admin/disputes/A1") << QByteArray()
                                       << QByteArray()
                                       << QByteArray(R"({"dispute":)") + dispute + R"(,"order":)" + kOrder
                                              + R"(,"orderReturnRecord":)" + kReturn + "}"
                                       << "dispute=A1 order=A1 return=DAMAGED_OR_DEFECTIVE";
}

void TestOrdersApi::adminDisputesApi()
{
    runEndpointRow();
}

// ---- endpoint behaviour --------------------------------------------------------------------------------------

void TestOrdersApi::queryVariants()
{
    // Without a reason the rejection carries no query at all.
    m_server->onJson("POST", "/api/orders/A1/delivery-proof/reject", kProof);
    QVERIFY(runTask(MemberOrdersApi(*m_client).rejectDeliveryProof("A1")).ok());
    // Checks hasQuery and not merely an empty query text, so a request ending in a bare question
    // mark would not pass.
    QVERIFY(!m_server->lastRequest().hasQuery);

    AdminDisputesApi admin(*m_client);
    m_server->onJson("GET", "/api/admin/disputes/statistics", "{}");
    QVERIFY(runTask(admin.getDisputeStatistics()).ok());
    // target is compared with the bare path: with neither bound given, nothing at all may follow
    // it.
    QCOMPARE(m_server->lastRequest().target, QByteArray("/api/admin/disputes/statistics"));
    // Leaves out the first bound and sets the second. The expected query then starts directly with
    // endDate, with no empty startDate and no leading separator. Zero milliseconds is a real
    // instant and must not be taken for an unset bound.
    QVERIFY(runTask(admin.getDisputeStatistics(std::nullopt, WireDateTime::fromMillisecondsSinceEpoch(0, true))).ok());
    QCOMPARE(m_server->lastRequest().query, QByteArray("endDate=1970-01-01T00%3A00%3A00.000Z"));
}

void TestOrdersApi::statusHandling()
{
    MemberOrdersApi orders(*m_client);
    // 204, or 200 with an empty body, is no value.
    m_server->on("GET", "/api/orders/buyer/A1", CannedReply{.status = 204, .body = kOrder});
    // The canned 204 is paired with a complete order as its body, so it is the status that has to
    // lead to no value, not the lack of something to decode.
    auto result = runTask(orders.getOrderByBuyer("A1"));
    QVERIFY(result.ok());
    // There are two layers here. The outer value says that the call succeeded, and the optional
    // inside it says whether a record came back. ok() alone does not allow a caller to read the
    // order.
    QVERIFY(!result.value->has_value());
    m_server->on("GET", "/api/orders/buyer/A1", CannedReply{.status = 200, .body = ""});
    result = runTask(orders.getOrderByBuyer("A1"));
    QVERIFY(result.ok());
    QVERIFY(!result.value->has_value());
    m_server->on("POST", "/api/cart/add", CannedReply{.status = 204});
    // The same rule on another endpoint class and another method, so it does not hang on the
    // orders class or on GET.
    auto added = runTask(DefaultApi(*m_client).addToCart(CartItemCreateParam{.productId = 5, .quantity = 1}));
    QVERIFY(added.ok());
    QVERIFY(!added.value->has_value());

    // 399 is a success, 400 a failure; a failure carries the status and the body text unchanged.
    m_server->on("GET", "/api/orders/buyer/A1", CannedReply{.status = 399, .body = "{}"});
    // 399 is the upper edge of what counts as success, and its {} body is decoded like that of a
    // 200. The errorText in the message tells a wrong status limit apart from a decoding failure
    // when this line fails.
    result = runTask(orders.getOrderByBuyer("A1"));
    QVERIFY2(result.ok(), qPrintable(result.errorText()));
    QVERIFY(result.value->has_value());
    const QByteArray conflict = R"({"code":"ORDER_STATE","message":"already shipped","details":null})";
    m_server->on("POST", "/api/orders/cancel", CannedReply{.status = 409, .body = conflict});
    auto cancelled = runTask(orders.cancelOrder(OrderCancelParam{.orderId = "A1"}));
    QVERIFY(cancelled.failedWith<ApiException>());
    QCOMPARE(cancelled.errorAs<ApiException>()->code(), 409);
    // The message is the raw body, JSON included. Nothing is taken out of it, so code that wants
    // the server's ORDER_STATE has to parse the message itself.
    QCOMPARE(cancelled.errorAs<ApiException>()->message(), QString::fromUtf8(conflict));
    m_server->on("POST", "/api/orders/confirm", CannedReply{.status = 400, .body = "bad"});
    auto confirmed = runTask(orders.confirmOrder(OrderConfirmParam{.orderId = "A1"}));
    QVERIFY(confirmed.failedWith<ApiException>());
    QCOMPARE(confirmed.errorAs<ApiException>()->code(), 400);

    // Without a result the body is never read, whatever it holds.
    m_server->on("POST", "/api/orders", CannedReply{.status = 200, .body = "not json at all"});
    // The body would fail in a JSON reader. That the call is still ok proves that it was not
    // parsed. Failing statuses are a different matter, as the DELETE below shows: there the body
    // is kept as the message.
    QVERIFY(runTask(orders.submitOrder(OrderSumbitParam{.productId = 5})).ok());
    m_server->on("DELETE", "/api/cart/42", CannedReply{.status = 404, .body = "gone"});
    auto removed = runTask(DefaultApi(*m_client).removeFromCart(42));
    QVERIFY(removed.failedWith<ApiException>());
    QCOMPARE(removed.errorAs<ApiException>()->message(), QStringLiteral("gone"));
}

void TestOrdersApi::undecodableBodies()
{
    MemberOrdersApi orders(*m_client);
    // The literal null is no record: a decoding failure, not an ApiException.
    m_server->onJson("GET", "/api/orders/buyer/A1", "null");
    auto result = runTask(orders.getOrderByBuyer("A1"));
    // The body is valid JSON of the wrong kind. This differs from an empty body, which
    // statusHandling accepts as no value.
    QVERIFY(result.failedWith<TypeError>());
    // A malformed body is a format failure of the reader.
    m_server->onJson("GET", "/api/orders/buyer/A1", "{\"order\":");
    result = runTask(orders.getOrderByBuyer("A1"));
    QVERIFY(result.failed());
    // Only what the error is not gets checked: it must stay distinguishable from an answer with a
    // failing status, for which ApiException carries the server's code.
    QVERIFY(!result.failedWith<ApiException>());
    // An order without a required amount fails the whole call as ApiException 500.
    Json order = parse(kOrder);
    // Parsing the fixture and erasing one key keeps the rest valid, so the missing amount is the
    // sole cause of the failure that follows.
    order.erase("shippingFee");
    m_server->onJson("POST", "/api/orders/cancel", QByteArray::fromStdString(dumpJson(order)));
    auto cancelled = runTask(orders.cancelOrder(OrderCancelParam{.orderId = "A1"}));
    QVERIFY(cancelled.failedWith<ApiException>());
    // The 500 is made by the client; the server answered the request normally. The fixed message
    // is what tells this case from a real 500, whose message would be the body the server sent.
    QCOMPARE(cancelled.errorAs<ApiException>()->code(), 500);
    QCOMPARE(cancelled.errorAs<ApiException>()->message(), QStringLiteral("Exception during deserialization."));
    // One order without createdAt fails the whole page.
    order = parse(kOrder);
    order.erase("createdAt");
    // The first order is complete and the second lacks createdAt. No partial page comes back. A
    // missing time surfaces as NullCheckError, while the missing amount above surfaces as
    // ApiException, so a caller has to be ready for both.
    m_server->onJson("POST", "/api/orders/buyer/search",
                     QByteArray(R"({"content":[)") + kOrder + "," + QByteArray::fromStdString(dumpJson(order)) + "]}");
    QVERIFY(runTask(orders.searchOrdersByBuyer(OrderSearchParam{})).failedWith<NullCheckError>());
    // A proof with its status in lower case fails the call after the server acted.
    m_server->onJson("POST", "/api/orders/A1/delivery-proof/confirm",
                     R"({"id":42,"orderId":"A1","sellerId":9,"proofType":"OTHER","status":"expired"})");
    // The reply decides the outcome although the request has already reached the server. A failure
    // here does not mean that the confirmation did not happen, and repeating the call may confirm
    // twice.
    QVERIFY(runTask(orders.confirmDeliveryProof("A1")).failedWith<NullCheckError>());

    // The grouped cart: an object is no list, and a list item that is no object fails the typed list.
    DefaultApi cart(*m_client);
    m_server->onJson("GET", "/api/cart/grouped-by-seller", R"({"sellerId":9})");
    auto groups = runTask(cart.getCartGroupedBySeller());
    // An object in place of the array ends as ApiException 500 with a message of its own,
    // different from the one for a field that cannot be read.
    QVERIFY(groups.failedWith<ApiException>());
    QCOMPARE(groups.errorAs<ApiException>()->code(), 500);
    QCOMPARE(groups.errorAs<ApiException>()->message(),
             QStringLiteral("Could not find a suitable class for deserialization"));
    m_server->onJson("GET", "/api/cart/grouped-by-seller", R"([{"sellerId":9},3])");
    // The list at the top level is strict: the 3 fails the call with TypeError. Lists inside a
    // record behave the other way and drop such an item, as listsWithBadItems shows.
    QVERIFY(runTask(cart.getCartGroupedBySeller()).failedWith<TypeError>());
    m_server->onJson("GET", "/api/cart/grouped-by-seller", "[]");
    groups = runTask(cart.getCartGroupedBySeller());
    QVERIFY(groups.ok());
    // An empty array is a value, namely an empty list. It must not be confused with the missing
    // value that a 204 gives.
    QVERIFY((*groups.value)->isEmpty());
}

// ---- record quirks --------------------------------------------------------------------------------------------

void TestOrdersApi::registryKnowsEveryRecord()
{
    // The names are fetched once and each declared record is looked up in two ways, in the list
    // and through its decoder, because being listed would not by itself prove that the name can be
    // decoded.
    const QStringList names = registeredRecordNames();
    int n = 0;
    for (const char *name : kOrdersApiRecordNames) {
        QVERIFY2(names.contains(QLatin1String(name)), name);
        QVERIFY2(findRecordDecoder(QString::fromLatin1(name)) != nullptr, name);
        ++n;
    }
    // Pins the length of the table above. Adding or removing a record there means changing this
    // figure as well, so a name cannot drop out unnoticed.
    QCOMPARE(n, 72);
    // Enums and their value holders are not records and must not be registered under their own
    // names; asking the decoder for them is not part of its contract.
    QVERIFY(!names.contains(QStringLiteral("OrderStatusValues")));
    QVERIFY(!names.contains(QStringLiteral("OrderStatusEnum")));
    // Records that no endpoint exchanges decode by their names.
    const std::any decoded = ApiClient::fromJson(parse(R"({"returnDaysAllowed":7,"noReturnPolicy":false})"),
                                                 QStringLiteral("StoreReturnPolicyDto"));
    // The pointer form of any_cast gives null for another type instead of throwing, so the next
    // line can report the mismatch as an ordinary test failure.
    const auto *policy = std::any_cast<StoreReturnPolicyDto>(&decoded);
    QVERIFY(policy);
    QCOMPARE(policy->returnDaysAllowed, std::optional<qint64>(7));
    // An empty object shows the defaults of a record: single values are written as null and lists
    // as empty arrays, with no key left out.
    QCOMPARE(
        decodedJson("CartSummaryDTO", "{}"),
        QStringLiteral(
            R"({"totalItems":null,"totalValue":null,"averageCartValue":null,"topProducts":[],"lowStockWarnings":[]})"));
}

void TestOrdersApi::requiredFields_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");
    // Builds an order that differs from the complete one in a single key, so a row's outcome can
    // be put down to that key. It parses the fixture anew each time, and changes do not add up
    // between rows.
    auto orderWith = [](const char *key, const Json &value) {
        Json o = parse(kOrder);
        // A discarded value is the signal to erase the key. Null could not serve for that, since
        // the currency row needs to store a real null, which is a different input from a missing
        // key.
        if (value.is_discarded())
            o.erase(key);
        else
            o[key] = value;
        return QByteArray::fromStdString(dumpJson(o));
    };
    const Json drop(Json::value_t::discarded);
    QTest::newRow("Order complete") << "Order" << QByteArray(kOrder) << true;
    QTest::newRow("Order id missing") << "Order" << orderWith("id", drop) << false;
    QTest::newRow("Order status lower case") << "Order" << orderWith("status", "shipped") << false;
    QTest::newRow("Order status outside") << "Order" << orderWith("status", "LOST") << false;
    // The catch-all name is itself an accepted text. It is the only status here that decodes
    // without being a real state of an order, so code that switches on the status needs a branch
    // for it.
    QTest::newRow("Order status catch-all") << "Order" << orderWith("status", "unknown_default_open_api") << true;
    QTest::newRow("Order currency null") << "Order" << orderWith("currency", nullptr) << false;
    QTest::newRow("Order updatedAt unparsable") << "Order" << orderWith("updatedAt", "soon") << false;
    // An optional enum field with a text outside its list is read as absent and the order
    // survives. The status rows above have the same kind of input in a required field, and there
    // the order fails.
    QTest::newRow("Order carrier outside only absent") << "Order" << orderWith("pickupServiceType", "DRONE") << true;
    // The fault is two levels down, in an amount of one order line, and still fails the whole
    // order. An item that is no object would only have been dropped.
    QTest::newRow("Order line amount no number")
        << "Order" << orderWith("orderItems", parse(R"([{"lineAmountUsdt":"x"}])")) << false;
    QTest::newRow("OrderCancelParam orderId missing") << "OrderCancelParam" << QByteArray(R"({"reason":"r"})") << false;
    QTest::newRow("OrderCancelParam reason missing") << "OrderCancelParam" << QByteArray(R"({"orderId":"A1"})") << true;
    QTest::newRow("OrderConfirmParam orderId number") << "OrderConfirmParam" << QByteArray(R"({"orderId":1})") << false;
    // The same text "black_cat" that kOrder carries without harm. The carrier is required in this
    // record, so what reads as absent there is a failure here.
    QTest::newRow("OrderShipLogisticsParam carrier lower case")
        << "OrderShipLogisticsParam" << QByteArray(R"({"orderId":"A1","shippingCompany":"black_cat"})") << false;
    QTest::newRow("OrderShipLogisticsParam without orderId")
        << "OrderShipLogisticsParam" << QByteArray(R"({"shippingCompany":"BLACK_CAT"})") << true;
    QTest::newRow("OrderShipPlatformParam empty") << "OrderShipPlatformParam" << QByteArray("{}") << true;
    // A rejected proof without a reason decodes: required keys are checked one by one, and no rule
    // ties the status to the other fields. Code that shows the reason has to expect it to be
    // missing.
    QTest::newRow("OrderDeliveryProof rejected without reason")
        << "OrderDeliveryProof"
        << QByteArray(R"({"id":1,"orderId":"A1","sellerId":9,"proofType":"OTHER","status":"BUYER_REJECTED"})") << true;
    QTest::newRow("OrderDeliveryProof sellerId text")
        << "OrderDeliveryProof"
        << QByteArray(R"({"id":1,"orderId":"A1","sellerId":"9","proofType":"OTHER","status":"SUBMITTED"})") << false;
    QTest::newRow("DeliveryProofSubmitParam type missing")
        << "DeliveryProofSubmitParam" << QByteArray(R"({"fileUrl":"f"})") << false;
    QTest::newRow("OrderSumbitParam productId missing")
        << "OrderSumbitParam" << QByteArray(R"({"quantity":2})") << false;
    QTest::newRow("OrderSumbitParam productId text")
        << "OrderSumbitParam" << QByteArray(R"({"productId":"5"})") << false;
    QTest::newRow("CartCheckoutParam sellerId missing")
        << "CartCheckoutParam" << QByteArray(R"({"items":[]})") << false;
    // The bad line is an object, so it is not dropped. It is decoded, lacks its required
    // cartItemId, and takes the whole checkout body down with it.
    QTest::newRow("CartCheckoutParam line without cartItemId")
        << "CartCheckoutParam" << QByteArray(R"({"sellerId":9,"items":[{"productId":2}]})") << false;
    QTest::newRow("CartItem sku missing")
        << "CartItem"
        << QByteArray(
               R"({"id":1,"userId":2,"productId":3,"quantity":1,"productTitle":"t","unitPrice":1,"currency":"USDT",)"
               R"("shippingFee":0,"sellerId":9})")
        << false;
    QTest::newRow("CartItemCreateParam quantity missing")
        << "CartItemCreateParam" << QByteArray(R"({"productId":5})") << false;
    QTest::newRow("Dispute description missing")
        << "Dispute"
        << QByteArray(
               R"({"id":"A1","version":1,"buyerId":7,"sellerId":9,"status":"PENDING","createdAt":0,"updatedAt":0})")
        << false;
    QTest::newRow("Dispute status outside")
        << "Dispute"
        << QByteArray(
               R"({"id":"A1","version":1,"buyerId":7,"sellerId":9,"status":"OPEN","description":"d","createdAt":0,"updatedAt":0})")
        << false;
    QTest::newRow("Dispute outcome outside only absent")
        << "Dispute"
        << QByteArray(
               R"({"id":"A1","version":1,"buyerId":7,"sellerId":9,"status":"PENDING","outcome":"WIN","description":"d",)"
               R"("createdAt":0,"updatedAt":0})")
        << true;
    QTest::newRow("DisputeJudgmentParam fault outside")
        << "DisputeJudgmentParam" << QByteArray(R"({"faultType":"NO_FAULT"})") << false;
    QTest::newRow("DisputeDetailParam id missing") << "DisputeDetailParam" << QByteArray("{}") << false;
    QTest::newRow("DisputeReplyParam reply missing")
        << "DisputeReplyParam" << QByteArray(R"({"sellerImageUrls":[]})") << false;
    QTest::newRow("OrderReturnRecord reason outside")
        << "OrderReturnRecord"
        << QByteArray(R"({"id":"R1","buyerId":7,"sellerId":9,"reason":"CHANGED_MIND","requestedAt":0,"updatedAt":0})")
        << false;
    // The return record itself is complete; the fault lies in the optional buyer. An absent buyer
    // is fine, but one that is present has to satisfy the requirements of its own record.
    QTest::newRow("OrderReturnRecord buyer lacking its role")
        << "OrderReturnRecord"
        << QByteArray(R"({"id":"R1","buyerId":7,"sellerId":9,"reason":"OTHER","requestedAt":0,"updatedAt":0,)"
                      R"("buyer":{"id":7,"username":"ann","status":"ACTIVE","createdAt":0,"updatedAt":0}})")
        << false;
    QTest::newRow("OrderQueryResult with a bad return record")
        << "OrderQueryResult" << QByteArray(R"({"returnRecord":{"id":"R1"}})") << false;
    QTest::newRow("ReturnRequestParam description missing")
        << "ReturnRequestParam" << QByteArray(R"({"reason":"OTHER"})") << false;
    QTest::newRow("ReturnProcessParam addressId missing")
        << "ReturnProcessParam" << QByteArray(R"({"approved":true})") << false;
    QTest::newRow("ReturnShippingParam carrier missing")
        << "ReturnShippingParam" << QByteArray(R"({"trackingNumber":"T"})") << false;
    // The text "true" is not taken for a flag. In a required flag this fails the record, and in an
    // optional one it reads as absent, as integersAreStrict shows.
    QTest::newRow("RefundOfferResponseParam accepted text")
        << "RefundOfferResponseParam" << QByteArray(R"({"accepted":"true"})") << false;
}

void TestOrdersApi::requiredFields()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);
    bool decoded = false;
    try {
        // The table records just whether a record decodes, so both kinds of failure end as false.
        // Which exception belongs to which fault is checked elsewhere, in undecodableBodies and
        // numbersGivenAsText. An exception of another kind is not caught and makes the row fail.
        decoded = ApiClient::fromJson(parse(json), type).has_value();
    } catch (const ProgrammingError &) {
        decoded = false;
    } catch (const ApiException &) {
        decoded = false;
    }
    QCOMPARE(decoded, decodes);
}

void TestOrdersApi::vocabularies()
{
    // The order statuses and actions that every order page reads, in the server's order.
    const QStringList statuses = {"PENDING_SHIPMENT",
                                  "SHIPPED",
                                  "DELIVERY_ASSIGNING",
                                  "DELIVERY_ASSIGNED",
                                  "DELIVERY_EN_ROUTE_TO_PICKUP",
                                  "DELIVERY_PICKUP_DELAYED",
                                  "DELIVERY_PICKED_UP",
                                  "DELIVERY_EN_ROUTE_TO_BUYER",
                                  "DELIVERY_DELIVERY_DELAYED",
                                  "DELIVERY_FAILED",
                                  "DELIVERY_RETURNING",
                                  "DELIVERY_COMPLETED",
                                  "PURCHASE_IN_PROGRESS",
                                  "PROOF_SUBMITTED",
                                  "BUYER_CONFIRMED",
                                  "RETURN_REQUESTED",
                                  "RETURN_REJECTED",
                                  "RETURN_APPROVED",
                                  "RETURN_SHIPPED_BY_BUYER",
                                  "RETURN_SHIPPING_DELAYED",
                                  "RETURN_RECEIVED",
                                  "REFUND_NO_RETURN_OFFERED",
                                  "REFUND_NO_RETURN_PARTIAL_OFFERED",
                                  "DISPUTE_OPENED",
                                  "DISPUTE_RESPONDED",
                                  "CANCELLED_BY_BUYER",
                                  "CANCELLED_BY_SELLER",
                                  "CANCELLED_BY_PLATFORM",
                                  "REFUNDED",
                                  "DISPUTE_RESOLVED",
                                  "COMPLETED_FINAL",
                                  "unknown_default_open_api"};
    // The lists are compared as ordered texts, so a value added, removed or moved shows. The three
    // enum types are separate in C++ but must share one vocabulary, or searchStatuses would
    // quietly leave out the statuses that one of them lacks.
    QCOMPARE(wireTexts<OrderStatusEnum>(), statuses);
    QCOMPARE(wireTexts<OrderSearchParamStatusEnum>(), statuses);
    QCOMPARE(wireTexts<UserOrderSearchParamStatusEnum>(), statuses);
    QCOMPARE(wireTexts<OrderActionStateCodeEnum>(), QStringList({"CANCEL_ORDER",
                                                                 "SHIP_LOGISTICS",
                                                                 "SHIP_PLATFORM",
                                                                 "CONFIRM_RECEIVED",
                                                                 "CONFIRM_DELIVERY_COMPLETED",
                                                                 "REQUEST_RETURN",
                                                                 "PROCESS_RETURN",
                                                                 "UPDATE_RETURN_SHIPPING",
                                                                 "CONFIRM_RETURN_RECEIVED",
                                                                 "RESPOND_REFUND_OFFER",
                                                                 "UPDATE_DELIVERY_ORDER",
                                                                 "SUBMIT_DELIVERY_PROOF",
                                                                 "CONFIRM_DELIVERY_PROOF",
                                                                 "REJECT_DELIVERY_PROOF",
                                                                 "CANCEL_DIGITAL_ORDER",
                                                                 "OPEN_DISPUTE",
                                                                 "RESPOND_DISPUTE",
                                                                 "ADMIN_CANCEL_ORDER",
                                                                 "ADMIN_JUDGE_DISPUTE",
                                                                 "ADMIN_REEXAMINE_DISPUTE",
                                                                 "unknown_default_open_api"}));
    const QStringList carriers = {"BLACK_CAT",
                                  "HCT",
                                  "KERRY",
                                  "SF_EXPRESS",
                                  "HOME_DELIVERY_EXPRESS",
                                  "TAIWAN_HOME_DELIVERY",
                                  "PLATFORM_DELIVERY",
                                  "SEVEN_ELEVEN",
                                  "FAMILY_MART",
                                  "HILIFE",
                                  "OK_MART",
                                  "CHUNGHWA_POST",
                                  "OTHER",
                                  "unknown_default_open_api"};
    // The carriers of an order and of the logistics body are separate types with one list, so a
    // carrier that can be sent can also be read back from the order.
    QCOMPARE(wireTexts<OrderShippingCompanyEnum>(), carriers);
    QCOMPARE(wireTexts<OrderShipLogisticsParamShippingCompanyEnum>(), carriers);
    const QStringList services = {
        "HOME_DELIVERY",           "SEVEN_ELEVEN", "FAMILY_MART", "HILIFE", "OK_MART", "PLATFORM_DELIVERY",
        "unknown_default_open_api"};
    // Four records name the same pickup services, each with an enum type of its own. Comparing
    // them with one list keeps a service from being known to the checkout preview and unknown to
    // the order.
    QCOMPARE(wireTexts<OrderPickupServiceTypeEnum>(), services);
    QCOMPARE(wireTexts<GroupServiceTypeEnum>(), services);
    QCOMPARE(wireTexts<AddressStatePickupServiceTypeEnum>(), services);
    QCOMPARE(wireTexts<CartCheckoutPreflightResponsePickupServiceTypeEnum>(), services);
    QCOMPARE(wireTexts<PricingStateListingCurrencyEnum>().size(), 13);
    QCOMPARE(wireTexts<ProxyPricingBreakdownCurrencyEnum>().first(), QStringLiteral("USDT"));
    QCOMPARE(wireTexts<ReturnRequestParamReasonEnum>(),
             QStringList({"NOT_AS_DESCRIBED", "DAMAGED_OR_DEFECTIVE", "WRONG_OR_MISSING_ITEM",
                          "NOT_DELIVERED_OR_UNCLAIMABLE", "OTHER", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<DisputeSearchParamStatusEnum>(),
             QStringList({"PENDING", "COMPLETED", "REJECTED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<OrderSearchParamSearchDateTypeEnum>(),
             QStringList({"CREATED_TIME", "UPDATED_TIME", "unknown_default_open_api"}));

    // Exact texts only; the transformer never fails.
    QCOMPARE(OrderStatusEnumTypeTransformer::decode(Json("COMPLETED_FINAL")),
             std::optional(OrderStatusEnum(OrderStatusEnum::COMPLETED_FINAL)));
    // The match is by exact case and the value must be text. decode answers with an empty optional
    // in both cases; it is the record that decides whether an absent value is a failure.
    QVERIFY(!OrderStatusEnumTypeTransformer::decode(Json("completed_final")));
    QVERIFY(!OrderStatusEnumTypeTransformer::decode(Json(31)));
    QVERIFY(!OrderSearchParamSearchDateTypeEnum::fromJson(Json("created_time")));
    const auto group = *Group::fromJson(parse(R"({"serviceType":"home_delivery","productType":"DIGITAL_SERVICE"})"));
    // The text "home_delivery" differs from the listed name just in case and reads as absent,
    // while productType beside it is kept. One unreadable enum does not disturb its neighbours.
    QVERIFY(!group.serviceType);
    QCOMPARE(group.productType, std::optional(GroupProductTypeEnum(GroupProductTypeEnum::DIGITAL_SERVICE)));
    const auto preflight =
        *CartCheckoutPreflightResponse::fromJson(parse(R"({"pickupServiceType":"unknown_default_open_api"})"));
    QCOMPARE(preflight.pickupServiceType->wireText(), QStringLiteral("unknown_default_open_api"));
    QVERIFY(!PricingState::fromJson(parse(R"({"listingCurrency":"usd"})"))->listingCurrency);
    // Compares the written form after a round trip: the exact currency code comes back as the same
    // text.
    QCOMPARE(PricingState::fromJson(parse(R"({"listingCurrency":"USD"})"))->toJson()["listingCurrency"], Json("USD"));
    // An unknown action code stays in the list without its code.
    const auto detail = *OrderQueryResult::fromJson(parse(R"({"availableActions":[{"code":"FLY","label":"x"}]})"));
    QCOMPARE(detail.availableActions.size(), 1);
    QVERIFY(!detail.availableActions[0].code);
}

void TestOrdersApi::numbersGivenAsText_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    // The expected text is the field alone, not the whole record, so a row stays short. For a
    // nested amount the field is the enclosing record, which is why the zero row spells out the
    // complete pricing object.
    QTest::addColumn<QString>("written"); // the field as written back; empty: the record fails
    QTest::addColumn<QByteArray>("key");
    QTest::newRow("text decimal") << "CartItemResponse" << QByteArray(R"({"unitPrice":"12.50"})") << "12.5"
                                  << QByteArray("unitPrice");
    QTest::newRow("number decimal") << "CartItemResponse" << QByteArray(R"({"unitPrice":12.5})") << "12.5"
                                    << QByteArray("unitPrice");
    // The integer 12 must come back as 12 and not as 12.0. Together with the rows above this shows
    // that an amount keeps the kind of number it was read as, and that "12.50" loses its trailing
    // zero.
    QTest::newRow("integer stays integer")
        << "CartItemResponse" << QByteArray(R"({"unitPrice":12})") << "12" << QByteArray("unitPrice");
    QTest::newRow("integral text") << "CartGroupBySeller" << QByteArray(R"({"sellerTotal":"15"})") << "15"
                                   << QByteArray("sellerTotal");
    // Zero is a value and must be written as 0. Treating it as unset would turn an order that
    // costs nothing into one without a price.
    QTest::newRow("zero text")
        << "CheckoutPreflightResponse" << QByteArray(R"({"pricing":{"orderAmountUsdt":"0"}})")
        << R"({"settlementCurrency":null,"listingCurrency":null,"originalUnitPrice":null,)"
           R"("originalSubtotal":null,"originalShippingFee":null,"exchangeRate":null,"exchangeRateTime":null,)"
           R"("usingDefaultRate":null,"priceUsdt":null,"shippingFeeUsdt":null,"orderAmountUsdt":0,)"
           R"("freeShippingThreshold":null,"freeShippingApplied":null})"
        << QByteArray("pricing");
    // Null is absence and decodes, which sets it apart from the rows below, where a value is
    // present but cannot be read as an amount.
    QTest::newRow("null is absent") << "DisputeStatisticsDTO" << QByteArray(R"({"totalRefundAmount":null})") << "null"
                                    << QByteArray("totalRefundAmount");
    QTest::newRow("word") << "CartItemResponse" << QByteArray(R"({"unitPrice":"n/a"})") << ""
                          << QByteArray("unitPrice");
    QTest::newRow("boolean") << "CheckoutPreflightResponse" << QByteArray(R"({"pricing":{"orderAmountUsdt":true}})")
                             << "" << QByteArray("pricing");
    QTest::newRow("percent sign") << "CheckoutPreflightResponse"
                                  << QByteArray(R"({"proxyOrder":{"maxAllowedCostDriftPct":"5%"}})") << ""
                                  << QByteArray("proxyOrder");
    // NaN and the infinities are texts that many number parsers accept. They are refused here,
    // because an amount of that kind would spread through sums and has no JSON number form.
    QTest::newRow("NaN") << "CartItemResponse" << QByteArray(R"({"unitPrice":"NaN"})") << "" << QByteArray("unitPrice");
    QTest::newRow("Infinity") << "CartGroupBySeller" << QByteArray(R"({"sellerTotal":"Infinity"})") << ""
                              << QByteArray("sellerTotal");
    QTest::newRow("negative Infinity") << "OrderItem" << QByteArray(R"({"unitPriceUsdt":"-Infinity"})") << ""
                                       << QByteArray("unitPriceUsdt");
    // Well-formed as a number but beyond the range of a double. It must fail and not turn into
    // infinity.
    QTest::newRow("overflowing text") << "DisputeStatisticsDTO" << QByteArray(R"({"totalRefundAmount":"1e999"})") << ""
                                      << QByteArray("totalRefundAmount");
    Json order = parse(kOrder);
    order.erase("shippingFee");
    QTest::newRow("required amount missing")
        << "Order" << QByteArray::fromStdString(dumpJson(order)) << "" << QByteArray("shippingFee");
    QTest::newRow("nested seller amount")
        << "DisputeStatisticsDTO" << QByteArray(R"({"topDisputedSellers":[{"refundAmount":"lots"}]})") << ""
        << QByteArray("topDisputedSellers");
}

void TestOrdersApi::numbersGivenAsText()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(QString, written);
    QFETCH(QByteArray, key);
    // Failing rows are recognised by the empty text, so a row cannot expect a field to be written
    // as nothing. An absent field is expected as "null" instead.
    if (written.isEmpty()) {
        // Through the decoder by type name, the format failure becomes ApiException 500.
        try {
            ApiClient::fromJson(parse(json), type);
            // Reached when the decoder did not throw. QFAIL records the failure and leaves the
            // function, so the code after the block does not run for such a row.
            QFAIL("expected ApiException");
        } catch (const ApiException &e) {
            QCOMPARE(e.code(), 500);
            QCOMPARE(e.message(), QStringLiteral("Exception during deserialization."));
            // The wrapper must keep the original failure inside it; its own message is the same
            // for every field and would not say which amount was at fault.
            QVERIFY(e.hasInner());
        }
        return;
    }
    const Json back = parse(decodedJson(type.toLatin1().constData(), json).toUtf8());
    // The record is written, parsed again and looked up by key, so the key column has to name a
    // key the record really writes.
    QCOMPARE(jsonText(back[key.toStdString()]), written);
}

void TestOrdersApi::integersAreStrict()
{
    // A quantity given as 2.0 fails where it is required and is absent where it is not.
    Json order = parse(kOrder);
    // JSON tells 2.0 from 2, and the integer fields insist on the latter. The value itself is
    // whole, which makes this a check on the kind of number and not on its size.
    order["quantity"] = 2.0;
    QVERIFY_THROWS_EXCEPTION(NullCheckError, Order::fromJson(order));
    QVERIFY_THROWS_EXCEPTION(NullCheckError, CartItemUpdateParam::fromJson(parse(R"({"quantity":2.0})")));
    QVERIFY(!CartItemResponse::fromJson(parse(R"({"quantity":2.0})"))->quantity);
    order = parse(kOrder);
    order["subscriptionId"] = 2.0;
    QVERIFY(!Order::fromJson(order)->subscriptionId);
    // Counts are not amounts: the text "10" is absent here, while an amount given as "15" is read.
    // A field's declared kind decides whether text is accepted, so changing that kind changes
    // which replies decode.
    QVERIFY(!SellerOrderStatsDTO::fromJson(parse(R"({"totalOrders":"10"})"))->totalOrders);
    QVERIFY(!CartSummaryDTO::fromJson(parse(R"({"totalItems":3.0})"))->totalItems);
    QVERIFY(!ProductState::fromJson(parse(R"({"stockAvailable":"3"})"))->stockAvailable);
    QVERIFY(!CartCheckoutPreflightResponse::fromJson(parse(R"({"sellerId":12.0})"))->sellerId);
    // No conversion happens the other way either: a number in a text field is absent and does not
    // become "123".
    QVERIFY(!SubmittedOrder::fromJson(parse(R"({"orderId":123})"))->orderId);
    // Floating-point fields take integers, never text.
    QCOMPARE(ProofAiValidationResponse::fromJson(parse(R"({"confidence":1})"))->confidence, std::optional<double>(1.0));
    QVERIFY(!ProofAiValidationResponse::fromJson(parse(R"({"confidence":"0.9"})"))->confidence);
    QCOMPARE(DisputeStatisticsDTO::fromJson(parse(R"({"averageResolutionTime":3})"))->averageResolutionTime,
             std::optional<double>(3.0));
    QVERIFY(!DisputeStatisticsDTO::fromJson(parse(R"({"averageResolutionTime":"3"})"))->averageResolutionTime);
    // Text flags are absent.
    QVERIFY(!CheckoutPreflightResponse::fromJson(parse(R"({"canCheckout":"false"})"))->canCheckout);
    QVERIFY(
        !OrderReturnRecord::fromJson(parse(R"({"id":"R1","buyerId":7,"sellerId":9,"reason":"OTHER","requestedAt":0,)"
                                           R"("updatedAt":0,"returnOverdue":"true"})"))
             ->returnOverdue);
}

void TestOrdersApi::dates()
{
    // Milliseconds are UTC; an offset gives that instant; both are written back in UTC with milliseconds.
    const auto order = *Order::fromJson(parse(kOrder));
    // updatedAt is given as 0, so this also shows that the epoch is read as a time and not as a
    // missing value. The time keeps its UTC mark.
    QVERIFY(order.updatedAt.isUtc());
    QCOMPARE(order.toJson()["updatedAt"], Json("1970-01-01T00:00:00.000Z"));
    QCOMPARE(order.toJson()["createdAt"], Json("2024-05-01T00:30:00.000Z"));
    // An optional time that does not parse is absent, the record intact.
    const auto proxy = *ProxyOrderState::fromJson(parse(R"({"priceCheckedAt":"yesterday","pricingBreakdown":[1],)"
                                                        R"("marginStatus":"BAD"})"));
    QVERIFY(!proxy.priceCheckedAt);
    // The breakdown is an array where an object belongs and reads as absent, like the time that
    // does not parse. marginStatus is plain text without a list behind it, so "BAD" is kept as it
    // came.
    QVERIFY(!proxy.pricingBreakdown);
    QCOMPARE(proxy.marginStatus, std::optional<QString>(QStringLiteral("BAD")));
    // 1714552200123 is 08:30:00 UTC on 1 May 2024 with 123 milliseconds over. The milliseconds
    // have to survive the reading and the writing.
    QCOMPARE(ProxyPricingBreakdown::fromJson(parse(R"({"priceCheckedAt":1714552200123})"))->toJson()["priceCheckedAt"],
             Json("2024-05-01T08:30:00.123Z"));
    // Microseconds are written only when there are any.
    const auto proof =
        *OrderDeliveryProof::fromJson(parse(R"({"id":1,"orderId":"A1","sellerId":9,"proofType":"OTHER",)"
                                            R"("status":"SUBMITTED","updatedAt":"2024-05-01T08:30:00.123456Z"})"));
    QCOMPARE(proof.toJson()["updatedAt"], Json("2024-05-01T08:30:00.123456Z"));
    // A time without zone is local: it goes out as the UTC instant.
    const auto item = *OrderItem::fromJson(parse(R"({"createdAt":"2024-01-01T08:00:00"})"));
    // The value remembers that it was local; the conversion happens on writing. 08:00 in the
    // test's zone is 00:00 UTC of the same day, so this line depends on the zone the test is run
    // with.
    QVERIFY(!item.createdAt->isUtc());
    QCOMPARE(item.toJson()["createdAt"], Json("2024-01-01T00:00:00.000Z"));
    // Search bounds are never sent as bare dates.
    DisputeSearchParam search{.endDate = WireDateTime::fromFields(2024, 5, 1, 0, 0, 0, 0, 0, false)};
    // Midnight is written with its time and its shift to UTC. A bare date would leave the server
    // to choose the zone and could move the search by a day.
    QCOMPARE(search.toJson()["endDate"], Json("2024-04-30T16:00:00.000Z"));
    QCOMPARE(OrderSearchParam::fromJson(parse(R"({"startDate":0})"))->startDate->toIso8601String(),
             QStringLiteral("1970-01-01T00:00:00.000Z"));
    QVERIFY(!OrderSearchParam::fromJson(parse(R"({"startDate":"not a date"})"))->startDate);
}

void TestOrdersApi::secretsLeftOutOfTheTextForm_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    // A fragment that has to be in the text form. Without it an empty text would pass, since it
    // does not contain the code either.
    QTest::addColumn<QString>("visible");
    QTest::newRow("OrderConfirmParam") << "OrderConfirmParam"
                                       << QByteArray(R"({"orderId":"A1","verifyCode":"CODE-SECRET","remark":"ok"})")
                                       << "orderId=A1";
    QTest::newRow("DeliveryProofSubmitParam")
        << "DeliveryProofSubmitParam" << QByteArray(R"({"proofType":"REDEMPTION_CODE","codePayload":"CODE-SECRET"})")
        << "proofType=REDEMPTION_CODE";
    QTest::newRow("OrderDeliveryProof")
        << "OrderDeliveryProof"
        << QByteArray(
               R"({"id":1,"orderId":"A1","sellerId":9,"proofType":"REDEMPTION_CODE","codePayload":"CODE-SECRET",)"
               R"("status":"SUBMITTED"})")
        << "orderId=A1";
}

void TestOrdersApi::secretsLeftOutOfTheTextForm()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(QString, visible);
    const std::any value = ApiClient::fromJson(parse(json), type);
    QString text, written;
    // The pointer form of any_cast tries each type in turn. If a row names a type that has no
    // branch, both texts stay empty and the check for the visible fragment fails, so a forgotten
    // branch does not pass unseen.
    if (const auto *r = std::any_cast<OrderConfirmParam>(&value)) {
        text = r->toString();
        written = jsonText(r->toJson());
    } else if (const auto *asDeliveryProofSubmitParam = std::any_cast<DeliveryProofSubmitParam>(&value)) {
        text = asDeliveryProofSubmitParam->toString();
        written = jsonText(asDeliveryProofSubmitParam->toJson());
    } else if (const auto *asOrderDeliveryProof = std::any_cast<OrderDeliveryProof>(&value)) {
        text = asOrderDeliveryProof->toString();
        written = jsonText(asOrderDeliveryProof->toJson());
    }
    QVERIFY2(text.contains(visible), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("CODE-SECRET")), qPrintable(text));
    // The wire form still carries it.
    QVERIFY(written.contains(QStringLiteral("CODE-SECRET")));
}

void TestOrdersApi::listsWithBadItems()
{
    // Text lists: no array gives an empty list, an item of another type fails the record.
    QVERIFY(CheckoutPreflightResponse::fromJson(parse(R"({"blockingReasons":"text"})"))->blockingReasons.isEmpty());
    // Text lists are stricter than record lists: one number among the texts throws, where a number
    // among records is dropped. The third case below shows that null counts as an item of another
    // type too.
    QVERIFY_THROWS_EXCEPTION(TypeError, CheckoutPreflightResponse::fromJson(parse(R"({"blockingReasons":["a",1]})")));
    QVERIFY_THROWS_EXCEPTION(TypeError, Group::fromJson(parse(R"({"blockingReasons":["a",1]})")));
    QVERIFY_THROWS_EXCEPTION(TypeError, ProofAiValidationResponse::fromJson(parse(R"({"concerns":["a",null]})")));
    QVERIFY(TermsState::fromJson(parse(R"({"missingRequiredFields":"email"})"))->missingRequiredFields.isEmpty());
    QVERIFY(OrderQueryResult::fromJson(parse(R"({"availableActions":[{"requiredFields":"x"}]})"))
                ->availableActions[0]
                .requiredFields.isEmpty());
    QVERIFY_THROWS_EXCEPTION(TypeError,
                             OrderQueryResult::fromJson(parse(R"({"availableActions":[{"requiredFields":[1]}]})")));
    // An order without lines, or with null there, has none and writes an empty array.
    Json order = parse(kOrder);
    order["orderItems"] = nullptr;
    // The read and the write are checked together: null comes in and an empty array goes out, so a
    // record that is read and sent on does not repeat the null.
    QCOMPARE(Order::fromJson(order)->toJson()["orderItems"], Json::array());
    // Record lists drop what is no object, in order.
    const auto preflight = *CartCheckoutPreflightResponse::fromJson(parse(R"({"items":[{"cartItemId":1},7,null,{}]})"));
    // Of four items the number and the null are dropped. The {} is an object and stays as a line
    // with nothing set, so a remaining line may still lack its cartItemId.
    QCOMPARE(preflight.items.size(), 2);
    QCOMPARE(preflight.items[0].cartItemId, std::optional<qint64>(1));
    QVERIFY(!preflight.items[1].cartItemId);
    const auto stats = *OrderStatisticsDTO::fromJson(
        parse(R"({"topProducts":[{"productId":1},2,{"productId":3}],"ordersByStatus":[1]})"));
    QCOMPARE(stats.topProducts.size(), 2);
    QCOMPARE(stats.topProducts[1].productId, std::optional<qint64>(3));
    // ordersByStatus is a map, and the array given for it reads as an empty map and not as a
    // failure.
    QVERIFY(stats.ordersByStatus.isEmpty());
    QCOMPARE(Item::listFromJson(parse(R"([{"cartItemId":1},"x"])")).size(), 1);
    QVERIFY(Item::listFromJson(parse(R"({"cartItemId":1})")).isEmpty());
    QCOMPARE(CartCheckoutItemParam::listFromJson(parse(R"([{"cartItemId":1,"productId":2},"x"])")).size(), 1);
    // An item that is no object is dropped, but an object without a required key throws. Dropping
    // it would make a checkout line vanish from the request without notice.
    QVERIFY_THROWS_EXCEPTION(NullCheckError, CartCheckoutItemParam::listFromJson(parse(R"([{"productId":2}])")));
    QVERIFY(Reason::listFromJson(parse(R"("x")")).isEmpty());
    QCOMPARE(Action::listFromJson(parse(R"([{"label":"Go","routeHint":"withdraw"},5])"))[0].routeHint,
             std::optional<QString>(QStringLiteral("withdraw")));
    // Status lists drop the texts that are not exactly a status.
    const auto search = *OrderSearchParam::fromJson(parse(R"({"status":["SHIPPED","shipped","LOST"]})"));
    // "shipped" and "LOST" are both left out and the record decodes. A search read back this way
    // can therefore be wider than the one written, since an empty status list names no status at
    // all.
    QCOMPARE(search.status, QList<OrderSearchParamStatusEnum>{OrderSearchParamStatusEnum::SHIPPED});
    QVERIFY(UserOrderSearchParam::fromJson(parse(R"({"status":"SHIPPED"})"))->status.isEmpty());
    // Sets keep the first of each text, and an item of another type fails the record.
    const auto dispute = *Dispute::fromJson(parse(kDispute));
    // The fixture has a, b, a; the first "a" keeps its place and the second goes, giving a, b in
    // the written array.
    QCOMPARE(dispute.toJson()["imageUrls"], parse(R"(["a","b"])"));
    QVERIFY(DisputeCreateParam::fromJson(parse(R"({"orderId":"A1","description":"d","imageUrls":"a"})"))
                ->imageUrls.isEmpty());
    QVERIFY_THROWS_EXCEPTION(
        TypeError, DisputeCreateParam::fromJson(parse(R"({"orderId":"A1","description":"d","imageUrls":["a",1]})")));
    QVERIFY_THROWS_EXCEPTION(
        TypeError, ReturnRequestParam::fromJson(parse(R"({"reason":"OTHER","description":"d","imageUrls":[{}]})")));
}

void TestOrdersApi::encodingWritesEveryKeyInOrder_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    // The complete JSON of the record. A key that is missing, renamed or has another default shows
    // up as a difference in the text.
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("OrderSumbitParam")
        << "OrderSumbitParam" << QByteArray(R"({"productId":5})")
        << QByteArray(
               R"({"productId":5,"quantity":null,"selectedSku":null,"cartItemId":null,"addressId":null,"remark":null,)"
               R"("buyerProvidedInfoJson":null,"acceptedDataResidency":null,"acceptedNoRefundAfterProof":null,"termsVersion":null})");
    QTest::newRow("UserOrderSearchParam")
        << "UserOrderSearchParam" << QByteArray("{}")
        << QByteArray(R"({"page":null,"size":null,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"orderId":null,"productId":null,"status":[],"startTime":null})");
    QTest::newRow("CheckoutPreflightResponse")
        << "CheckoutPreflightResponse" << QByteArray("{}")
        << QByteArray(R"({"canSubmit":null,"canCheckout":null,"blockingReasons":[],"warnings":[],"nextActions":[],)"
                      R"("product":null,"pricing":null,"address":null,"proxyOrder":null,"wallet":null,"terms":null})");
    // A flag that is false must stay false beside one that is null, since the first is an answer
    // of the server and the second is none.
    QTest::newRow("CartGroupBySeller")
        << "CartGroupBySeller" << QByteArray(R"({"storeCanCheckout":false,"storeCheckoutWarning":null})")
        << QByteArray(
               R"({"sellerId":null,"sellerName":null,"storeId":null,"storeName":null,"storeLogoUrl":null,)"
               R"("storeCanCheckout":false,"storeCheckoutWarning":null,"currency":null,"items":[],"sellerSubtotal":null,)"
               R"("sellerShippingFee":null,"sellerTotal":null,"settlementCurrency":null,"settlementSellerSubtotal":null,)"
               R"("settlementSellerShippingFee":null,"settlementSellerTotal":null})");
    QTest::newRow("ProofAiValidationResponse")
        << "ProofAiValidationResponse" << QByteArray(R"({"concerns":null})")
        << QByteArray(
               R"({"matchesRequest":null,"confidence":null,"reasoning":null,"concerns":[],"recommendation":null,)"
               R"("aiProvider":null,"fallbackUsed":null,"rawResponse":null})");
    QTest::newRow("DisputeStatisticsDTO")
        << "DisputeStatisticsDTO" << QByteArray("{}")
        << QByteArray(
               R"({"totalDisputes":null,"disputesByStatus":{},"averageResolutionTime":null,"totalRefundAmount":null,)"
               R"("topDisputedProducts":[],"topDisputedSellers":[]})");
    // The two required times are given as 0 and written as ISO text, while the optional ones stay
    // null. Input and output differ in form on purpose.
    QTest::newRow("OrderReturnRecord")
        << "OrderReturnRecord"
        << QByteArray(R"({"id":"R1","buyerId":7,"sellerId":9,"reason":"OTHER","requestedAt":0,"updatedAt":0})")
        << QByteArray(
               R"({"id":"R1","buyerId":7,"sellerId":9,"reason":"OTHER","description":null,"sellerReply":null,)"
               R"("trackingNumber":null,"shippingCompany":null,"requestedAt":"1970-01-01T00:00:00.000Z",)"
               R"("processedAt":null,"shippedAt":null,"receivedAt":null,"returnDeadline":null,)"
               R"("updatedAt":"1970-01-01T00:00:00.000Z","remark":null,"returnRecipientName":null,)"
               R"("returnRecipientPhone":null,"returnAddress":null,"order":null,"buyer":null,"seller":null,)"
               R"("returnShippingOptions":[],"imageUrls":[],"returnDeadlineFromApproval":null,"returnOverdue":null})");
    // Null and an object are given where lists belong. Both read as empty lists and are written as
    // [], so the wrong kind of value is not carried further.
    QTest::newRow("OrderQueryResult")
        << "OrderQueryResult" << QByteArray(R"({"orderItems":null,"availableActions":{}})")
        << QByteArray(R"({"order":null,"deliveryDetail":null,"orderItems":[],"returnRecord":null,"dispute":null,)"
                      R"("availableActions":[],"blockedActions":[],"nextStep":null})");
}

void TestOrdersApi::encodingWritesEveryKeyInOrder()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, written);
    QString out;
    const std::any value = ApiClient::fromJson(parse(json), type);
    if (const auto *r = std::any_cast<OrderSumbitParam>(&value))
        out = jsonText(r->toJson());
    else if (const auto *asUserOrderSearchParam = std::any_cast<UserOrderSearchParam>(&value))
        out = jsonText(asUserOrderSearchParam->toJson());
    else if (const auto *asCheckoutPreflightResponse = std::any_cast<CheckoutPreflightResponse>(&value))
        out = jsonText(asCheckoutPreflightResponse->toJson());
    else if (const auto *asCartGroupBySeller = std::any_cast<CartGroupBySeller>(&value))
        out = jsonText(asCartGroupBySeller->toJson());
    else if (const auto *asProofAiValidationResponse = std::any_cast<ProofAiValidationResponse>(&value))
        out = jsonText(asProofAiValidationResponse->toJson());
    else if (const auto *asDisputeStatisticsDTO = std::any_cast<DisputeStatisticsDTO>(&value))
        out = jsonText(asDisputeStatisticsDTO->toJson());
    else if (const auto *asOrderReturnRecord = std::any_cast<OrderReturnRecord>(&value))
        out = jsonText(asOrderReturnRecord->toJson());
    else if (const auto *asOrderQueryResult = std::any_cast<OrderQueryResult>(&value))
        out = jsonText(asOrderQueryResult->toJson());
    // The fixture passes through normalisedJson first, so escapes and blanks of the hand-written
    // text do not count. A type without a branch above leaves out empty and fails here.
    QCOMPARE(out.toUtf8(), normalisedJson(written));
}

void TestOrdersApi::setsAndEquality()
{
    // Both returns are the same except for the order of their images, and they must be equal:
    // imageUrls is a set. Their hashes have to agree as well, or hashed containers would treat
    // equal records as different.
    const char *a =
        R"({"id":"R1","buyerId":7,"sellerId":9,"reason":"OTHER","requestedAt":0,"updatedAt":0,"imageUrls":["x","y"]})";
    const char *b =
        R"({"id":"R1","buyerId":7,"sellerId":9,"reason":"OTHER","requestedAt":0,"updatedAt":0,"imageUrls":["y","x"]})";
    const auto first = *OrderReturnRecord::fromJson(parse(a));
    const auto second = *OrderReturnRecord::fromJson(parse(b));
    QCOMPARE(first, second);
    QCOMPARE(first.hashCode(), second.hashCode());
    // Equality ignores the order, but the set still remembers it: the images print as they first
    // came, x before y.
    QCOMPARE(show(first.imageUrls), QStringLiteral("{x, y}"));
    // Lists compare in order.
    QVERIFY(*CheckoutPreflightResponse::fromJson(parse(R"({"blockingReasons":["a","b"]})"))
            != *CheckoutPreflightResponse::fromJson(parse(R"({"blockingReasons":["b","a"]})")));
    const auto search = [](const char *statuses) { return *OrderSearchParam::fromJson(parse(statuses)); };
    // The status list of a search is a list and not a set, so the same two statuses in another
    // order make another search.
    QVERIFY(search(R"({"status":["SHIPPED","REFUNDED"]})") != search(R"({"status":["REFUNDED","SHIPPED"]})"));
    QCOMPARE(search(R"({"status":["SHIPPED"]})"), search(R"({"status":["SHIPPED"]})"));
    // Two orders from the same JSON are equal and hash alike; the text form starts with the id.
    const auto order = *Order::fromJson(parse(kOrder));
    QCOMPARE(order, *Order::fromJson(parse(kOrder)));
    // Both orders are parsed separately, so equal hashes cannot come from comparing one object
    // with itself.
    QCOMPARE(order.hashCode(), Order::fromJson(parse(kOrder))->hashCode());
    QVERIFY(order.toString().startsWith(QStringLiteral("Order[id=A1, version=3, productId=5,")));
    QCOMPARE(OrderNextStep::fromJson(parse(R"({"code":"C","actor":"SELLER"})"))->toString(),
             QStringLiteral("OrderNextStep[code=C, actor=SELLER, message=null]"));
    // Unset fields appear as null in the text form too, so a log line shows that a note was not
    // given.
    QCOMPARE(CartItemUpdateParam{.quantity = 3}.toString(),
             QStringLiteral("CartItemUpdateParam[quantity=3, note=null]"));
}

void TestOrdersApi::recordsOfOtherDomains()
{
    // Product, store and delivery are read by their own records.
    Json json = parse(R"({"deliveryDetail":)" DELIVERY_A1 "}");
    json["order"] = parse(kOrder);
    // The same delivery is placed at both levels of the reply, beside the order and inside it, so
    // the two can be compared below.
    json["order"]["deliveryDetail"] = parse(DELIVERY_A1);
    const auto result = *OrderQueryResult::fromJson(json);
    QCOMPARE(result.deliveryDetail->status, DeliveryDetailStatusEnum(DeliveryDetailStatusEnum::DELIVERING));
    QCOMPARE(result.order->deliveryDetail, result.deliveryDetail);
    QCOMPARE(result.order->store->averageRating, 4.5);
    QCOMPARE(result.order->product->category, ProductCategoryEnum(ProductCategoryEnum::FOOD));
    QCOMPARE(result.toJson()["order"]["store"]["updatedAt"], Json("2024-05-01T00:00:00.000Z"));
    // The fixture gives the price as the text "52.5" and the record writes it as a number. The
    // written form is thus not a copy of the input.
    QCOMPARE(result.toJson()["order"]["product"]["price"], Json(52.5));
    // The rider's verification code stays out of the order's text form, not out of its JSON.
    QVERIFY(!result.order->toString().contains(QStringLiteral("4321")));
    QCOMPARE(result.toJson()["deliveryDetail"]["verifyCode"], Json("4321"));
    // Writing and reading again gives an equal record. This holds although the first reading
    // changed the form of amounts and times, because what counts is the decoded value.
    QCOMPARE(*OrderQueryResult::fromJson(result.toJson()), result);
    // A nested record that is no object is absent; one without a key of its own fails the record around it.
    Json order = parse(kOrder);
    // A text and an array stand where records belong. Both read as absent and the order survives,
    // so the loss of a store is visible to callers as a missing optional alone.
    order["store"] = "Ann Shop";
    order["deliveryDetail"] = parse(R"([1])");
    QVERIFY(!Order::fromJson(order)->store);
    QVERIFY(!Order::fromJson(order)->deliveryDetail);
    // One required key for each nested record. The delivery is not part of kOrder and is added in
    // the loop before its key is erased.
    const std::pair<const char *, const char *> missing[] = {
        {"product", "title"}, {"store", "createdAt"}, {"deliveryDetail", "shippingAddress"}};
    for (const auto &[record, key] : missing) {
        order = parse(kOrder);
        order["deliveryDetail"] = parse(DELIVERY_A1);
        order[record].erase(key);
        // The record must still be an object after the key is gone. If it were not, it would be
        // read as absent, and the expected exception would not come for reasons that have nothing
        // to do with the key.
        QVERIFY2(order[record].is_object(), record);
        QVERIFY_THROWS_EXCEPTION(NullCheckError, Order::fromJson(order));
    }
    // The order goes first so that the delivery at the outer level is the only thing left that can
    // cause the failure.
    json.erase("order");
    json["deliveryDetail"].erase("status");
    QVERIFY_THROWS_EXCEPTION(NullCheckError, OrderQueryResult::fromJson(json));

    // Cart lines: address options drop items that are no objects; the shipping options read by carrier.
    const auto line = *CartItemResponse::fromJson(parse(
        R"({"shippingAddressOptions":[{"addressId":3,"shippingFee":"60"},"x"],)"
        R"("shippingOptions":{"familyMart":[{"shippingCompany":"FAMILY_MART","estimatedDays":3}],"okMart":{}}})"));
    QCOMPARE(line.shippingAddressOptions.size(), 1);
    // The text "60" is an amount and comes back as the number 60. The address option beside it,
    // the text "x", has been dropped.
    QCOMPARE(line.toJson()["shippingAddressOptions"][0]["shippingFee"], Json(60));
    QCOMPARE(line.shippingOptions->familyMart[0].estimatedDays, std::optional<qint64>(3));
    QVERIFY(line.shippingOptions->okMart.isEmpty());
    // The input named two carriers, but six keys are written, in this order. Carriers without
    // options get their key as well, so a reader can go through them without asking whether they
    // are there.
    QCOMPARE(keysOf(line.toJson()["shippingOptions"]),
             QStringList({"sevenEleven", "familyMart", "hilife", "okMart", "homeDelivery", "postal"}));
    const Json empty = CartItemResponse().toJson();
    // Pins the number of keys in a cart line. A field added to the record without being written,
    // or the reverse, is noticed through this figure.
    QCOMPARE(keysOf(empty).size(), 36);
    QCOMPARE(empty["shippingAddressOptions"], Json::array());
    // The shipping options are a record and default to null, in contrast to the address options
    // above, a list that defaults to an empty array.
    QCOMPARE(empty["shippingOptions"], Json());
    QVERIFY(!CartItemResponse::fromJson(parse(R"({"shippingOptions":[]})"))->shippingOptions);
    QCOMPARE(keysOf(Order::fromJson(parse(kOrder))->toJson()).size(), 43);
}

// ---- hand-written helpers ------------------------------------------------------------------------------------

void TestOrdersApi::checkoutVerdicts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("blocks");
    // The two columns are not opposites. With neither flag set nothing blocks the checkout, yet a
    // planned group may not be submitted: silence is read leniently in the one case and strictly
    // in the other.
    QTest::addColumn<bool>("submits"); // the same flags read as a planned order
    QTest::newRow("neither flag") << QByteArray("{}") << false << false;
    QTest::newRow("checkout true") << QByteArray(R"({"canCheckout":true,"canSubmit":false})") << false << true;
    // canCheckout decides when it is present, whichever way canSubmit points. canSubmit is
    // consulted only in its absence, as the two rows after this one show.
    QTest::newRow("checkout false beats submit")
        << QByteArray(R"({"canCheckout":false,"canSubmit":true})") << true << false;
    QTest::newRow("submit false alone") << QByteArray(R"({"canSubmit":false})") << true << false;
    QTest::newRow("submit true alone") << QByteArray(R"({"canSubmit":true})") << false << true;
    // The text "false" is not a flag and reads as absent, so canSubmit takes over and the checkout
    // is open. The sender's intent is lost here, which is what the name of the row records.
    QTest::newRow("checkout as text falls back")
        << QByteArray(R"({"canCheckout":"false","canSubmit":true})") << false << true;
}

void TestOrdersApi::checkoutVerdicts()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, blocks);
    QFETCH(bool, submits);
    // The same JSON is decoded as three different records. The two preview records must give the
    // same verdict, while the group is asked the opposite question, whether it may be submitted.
    QCOMPARE(orders::blocksCheckout(*CheckoutPreflightResponse::fromJson(parse(json))), blocks);
    QCOMPARE(orders::blocksCheckout(*CartCheckoutPreflightResponse::fromJson(parse(json))), blocks);
    QCOMPARE(orders::maySubmit(*Group::fromJson(parse(json))), submits);
}

void TestOrdersApi::searchStatusConversion()
{
    // One tab of an order page may stand for several statuses. The list has to be converted
    // because the search records have status types of their own.
    const QList<OrderStatusEnum> tab = {OrderStatusEnum::RETURN_REQUESTED, OrderStatusEnum::DISPUTE_OPENED,
                                        OrderStatusEnum::COMPLETED_FINAL};
    QCOMPARE(orders::searchStatuses<OrderSearchParamStatusEnum>(tab),
             QList<OrderSearchParamStatusEnum>({OrderSearchParamStatusEnum::RETURN_REQUESTED,
                                                OrderSearchParamStatusEnum::DISPUTE_OPENED,
                                                OrderSearchParamStatusEnum::COMPLETED_FINAL}));
    QCOMPARE(orders::searchStatuses<UserOrderSearchParamStatusEnum>(tab).size(), 3);
    // A value the target lacks is left out: the dispute vocabulary has none of these.
    QVERIFY(orders::searchStatuses<DisputeSearchParamStatusEnum>(tab).isEmpty());
    // SHIPPED has no counterpart among the dispute statuses and is left out, while the catch-all
    // exists in both and is carried over. The conversion thus goes by the value's name, and the
    // result can be shorter than the input.
    QCOMPARE(orders::searchStatuses<DisputeSearchParamStatusEnum>(
                 {OrderStatusEnum::SHIPPED, OrderStatusEnum::unknown_default_open_api}),
             QList<DisputeSearchParamStatusEnum>{DisputeSearchParamStatusEnum::unknown_default_open_api});
}

void TestOrdersApi::orderDetailHelpers()
{
    const auto detail = *OrderQueryResult::fromJson(
        parse(R"({"availableActions":[{"code":"FLY"},{"code":"CONFIRM_RECEIVED","label":"Confirm"}],)"
              R"("blockedActions":[{"code":"REQUEST_RETURN"}]})"));
    // The first action has a code outside the list and reads as one without a code. The search has
    // to pass over it and find the second, without stopping or failing at the entry before it.
    const auto confirm = orders::availableAction(detail, OrderActionStateCodeEnum::CONFIRM_RECEIVED);
    QVERIFY(confirm);
    QCOMPARE(confirm->label, std::optional<QString>(QStringLiteral("Confirm")));
    // Blocked actions are not available.
    QVERIFY(!orders::availableAction(detail, OrderActionStateCodeEnum::REQUEST_RETURN));

    // 10 orders less 3 pending and 2 in progress leaves 5.
    QCOMPARE(orders::completedOrders(
                 SellerOrderStatsDTO::fromJson(parse(R"({"totalOrders":10,"pendingOrders":3,"inProgressOrders":2})"))),
             5);
    // 10 less 3 less 9 would be -2; the result stops at 0, since the three counts need not agree
    // with each other.
    QCOMPARE(orders::completedOrders(
                 SellerOrderStatsDTO::fromJson(parse(R"({"totalOrders":10,"pendingOrders":3,"inProgressOrders":9})"))),
             0);
    // Counts that are missing are taken as 0, so 4 orders with nothing else known count as 4
    // completed. Without any statistics at all the answer is 0.
    QCOMPARE(orders::completedOrders(SellerOrderStatsDTO::fromJson(parse(R"({"totalOrders":4})"))), 4);
    QCOMPARE(orders::completedOrders(std::nullopt), 0);

    // The page is built around kDispute, whose order is A1 and whose status is PENDING. Both must
    // match: the checks below change the order asked for, the presence of the page and then the
    // status.
    const auto page = PageDispute::fromJson(parse(QByteArray(R"({"content":[)") + kDispute + "]}"));
    QVERIFY(orders::hasPendingDispute(page, QStringLiteral("A1")));
    QVERIFY(!orders::hasPendingDispute(page, QStringLiteral("A2")));
    QVERIFY(!orders::hasPendingDispute(std::nullopt, QStringLiteral("A1")));
    Json settled = parse(kDispute);
    settled["status"] = "REJECTED";
    // Same order, but a status other than PENDING, so there is no pending dispute. The page is
    // built directly from a record here, since the point is the verdict and not the decoding.
    QVERIFY(!orders::hasPendingDispute(PageDispute{.content = {*Dispute::fromJson(settled)}}, QStringLiteral("A1")));
}

// The guiless variant starts a core application with an event loop but without windows, enough for
// the loopback traffic. The generated moc code is included after it because the Q_OBJECT class is
// declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestOrdersApi)
#include "tst_orders_api.moc"
