/*
 * Sends one shipment request for an order and turns every ending into a ShipOrderResult with words
 * for the seller. shipOrder is the entry: it runs send through attempt, so a failed check or a
 * failed request arrives as an Outcome instead of an exception. send checks the input, picks the
 * platform or the carrier request, awaits it and words the success. The toast methods are
 * separate: shipOrder does not call them, so its caller decides whether to show the text it gets
 * back.
 */
#include "features/seller/domain/seller_order_shipment_helper.h"

#include "app_localizations.h"
#include "core/async/attempt.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/logger_config.h"
#include "localizations_scope.h"
#include "porlu/api/api/member_orders_api.h"

#include <stdexcept>

namespace porlu::features::seller {

using namespace core;

namespace {

// A shipment refused before anything is sent; its text form is that of a plain exception.
class ShipmentCheckFailed : public std::runtime_error
{
public:
    // The base class gets UTF-8 bytes with the prefix, for what(). The bare text is stored beside
    // it, so shipOrder can show it without "Exception: ".
    explicit ShipmentCheckFailed(const QString &message)
        : std::runtime_error((u"Exception: "_qs + message).toStdString())
        , m_message(message)
    {}
    // The check's own words, for the user.
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace

SellerOrderShipmentHelper::SellerOrderShipmentHelper(api::MemberOrdersApi &orders, QPointer<QWidget> context)
    : m_orders(orders)
    , m_context(std::move(context))
    , m_log(LoggerConfig::getLogger(u"SellerOrderShipmentHelper"_qs))
{}

QCoro::Task<ShipOrderResult> SellerOrderShipmentHelper::shipOrder(ShipOrderParams params,
                                                                  std::function<void()> onSuccess)
{
    // A check that throws inside send is held in its task and comes out when that task is awaited,
    // so it takes the same path as a failed request.
    Outcome<ShipOrderResult> sent = co_await attempt(send(std::move(params)));
    if (!sent) {
        m_log.severe(u"SellerOrderShipmentHelper: Error shipping order: "_qs + sent.describeForLog());
        const auto *check = sent.failureAs<ShipmentCheckFailed>();
        // Only a refused check carries words meant for the user. Any other failure is described by
        // the Outcome, which is handed the "try again later" text to work with.
        const QString words = check ? check->message() : sent.describe(l10n::catalogue().pleaseTryAgainLater());
        co_return ShipOrderResult{.success = false, .errorMessage = l10n::catalogue().sellerShipmentFailed(words)};
    }
    // Reached only after the server's answer. An empty function is allowed and skipped, as calling
    // one would throw std::bad_function_call.
    if (onSuccess)
        onSuccess();
    co_return *sent;
}

QCoro::Task<ShipOrderResult> SellerOrderShipmentHelper::send(ShipOrderParams params)
{
    // Only used before the request: the language may change while it runs.
    const l10n::AppLocalizations &texts = l10n::catalogue();
    if (params.orderId.isEmpty())
        throw ShipmentCheckFailed(texts.orderIdRequired());
    // Platform delivery has no tracking number to ask for, so an empty one is refused only for a
    // carrier.
    if (!params.isPlatformDelivery && params.trackingNumber.isEmpty())
        throw ShipmentCheckFailed(texts.trackingNumberRequired());
    if (params.isPlatformDelivery) {
        api::OrderShipPlatformParam request;
        request.orderId = params.orderId;
        request.remark = params.remark.isEmpty() ? texts.sellerPlatformDeliveryShipmentRemark() : params.remark;
        // The request owns its copies of the texts, so it can be moved into the call.
        co_await m_orders.shipOrderPlatform(std::move(request));
        co_return ShipOrderResult{.success = true,
                                  .successMessage = l10n::catalogue().platformDeliveryShipmentSuccess()};
    }
    using Carrier = api::OrderShipLogisticsParamShippingCompanyEnum;
    const api::OrderShippingCompanyEnum company =
        params.shippingCompany.value_or(api::OrderShippingCompanyEnum::BLACK_CAT);
    api::OrderShipLogisticsParam request;
    request.orderId = params.orderId;
    // The order model and the ship request each have their own carrier enum. The wire text is what
    // they share, so it carries the choice from one to the other; a text the request's enum does
    // not know gives BLACK_CAT.
    request.shippingCompany = Carrier::fromWireText(company.wireText()).value_or(Carrier::BLACK_CAT);
    // Copied, not moved: the success message below still needs the tracking number after the
    // request.
    request.trackingNumber = params.trackingNumber;
    request.remark = params.remark.isEmpty() ? texts.sellerLogisticsShipmentRemark() : params.remark;
    co_await m_orders.shipOrderLogistics(std::move(request));
    // The catalogue is fetched again here, so the message is in the language in force when the
    // request ends.
    co_return ShipOrderResult{
        .success = true, .successMessage = l10n::catalogue().sellerLogisticsShipmentSuccess(params.trackingNumber)};
}

void SellerOrderShipmentHelper::showSuccessMessage(const QString &text) const
{
    // The QPointer turns null when the widget is destroyed, which can happen while a shipment is
    // running. The toast is then dropped.
    if (m_context)
        AppToast::success(m_context, text);
}

void SellerOrderShipmentHelper::showErrorMessage(const QString &text) const
{
    if (m_context)
        AppToast::error(m_context, text);
}

} // namespace porlu::features::seller
