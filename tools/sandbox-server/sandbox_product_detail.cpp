// One product of the seed as the product page reads it: GET /products/{id}.
#include "sandbox_marketplace.h"
#include "sandbox_pricing.h"
#include "sandbox_support.h"

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// The sandbox's delivery terms for a product whose seed names none: the USDT fee of each service type it offers
// (the checkout's own table), the lowest one as its fee, three days to deliver after a day of preparation, free
// from the checkout's threshold.
void addShippingTerms(Json &product)
{
    if (!product.contains("pickupServiceTypeFees")) {
        Json table = Json::object();
        for (const Json &type : product.value("pickupServiceTypes", Json::array())) {
            if (type.is_string())
                table[type.get<std::string>()] = shippingFeeUsdt(QString::fromStdString(type.get<std::string>()));
        }
        product["pickupServiceTypeFees"] = table;
    }
    if (!product.contains("shippingFee")) {
        std::optional<double> lowest;
        for (const auto &[key, fee] : product["pickupServiceTypeFees"].items()) {
            if (fee.is_number() && (!lowest || fee.get<double>() < *lowest))
                lowest = fee.get<double>();
        }
        product["shippingFee"] = lowest.value_or(shippingFeeUsdt(QStringLiteral("HOME_DELIVERY")));
    }
    if (!product.contains("estimatedDeliveryDays"))
        product["estimatedDeliveryDays"] = 3;
    if (!product.contains("shippingPreparationHours"))
        product["shippingPreparationHours"] = 24;
    if (!product.contains("freeShippingThreshold")) {
        product["freeShippingThreshold"] = kFreeShippingFromUsdt;
        product["freeShippingThresholdUsdt"] = kFreeShippingFromUsdt;
    }
}

} // namespace

HttpReply SandboxMarketplace::productById(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 1);
    if (!id)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The product id must be a whole number"));
    if (const Json *product = findProduct(*id)) {
        Json answer = *product;
        addShippingTerms(answer);
        // The server's view of the request: a live session's token means a signed-in viewer.
        const std::optional<TokenClaims> claims = bearer(request);
        const bool signedIn = claims && claims->kind == u"access" && sessionLive(*claims) && account(claims->userId);
        answer["viewerLoggedIn"] = signedIn;
        // A signed-in viewer gets the delivery offers for their own addresses, as a cart line does.
        if (signedIn)
            answer["shippingOptions"] =
                withDeliveryOffers(claims->userId, Json{{"productId", *id}}).value("shippingOptions", Json());
        return jsonReply(withOrigin(std::move(answer)));
    }
    return errorReply(404, "NOT_FOUND", QStringLiteral("Product %1 does not exist").arg(*id));
}

} // namespace porlu::sandbox
