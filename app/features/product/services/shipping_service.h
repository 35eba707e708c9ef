#pragma once

#include "core/utils/decimal_amount.h"
#include "core/widgets/shipping_selector.h"

#include "porlu/api/model/product.h"
#include "porlu/api/model/shipping_address_option.h"
#include "porlu/api/model/shipping_options.h"

#include <QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace porlu::api {
class ProductsApi;
}

namespace porlu::core {
class Logger;
}

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::product {

// What the buy-now page starts with: the option chosen by default, the fee to show, or why nothing can be
// delivered.
struct ShippingResult {
    std::optional<api::ShippingAddressOption> selectedOption;
    core::DecimalAmount shippingFee;
    std::optional<QString> errorMessage;
    // The product the result was worked out from: the server's record after a forced refresh that got one,
    // else the given one; none when the work failed.
    std::optional<api::Product> productInUse;

    friend bool operator==(const ShippingResult &, const ShippingResult &) = default;
};

// Turns the delivery offers the server attaches to a product or a cart line into the shipping options map
// of the selector and into the list of delivery options a page chooses from. It keeps nothing between
// calls and never raises: every failure ends as a ShippingResult with its message.
class ShippingService
{
public:
    // The products endpoint refreshes a product when a page asks for it; it must outlive the service's calls.
    explicit ShippingService(api::ProductsApi &productsApi);

    // The selector's map: the services with a group that has an address or needs one, in their fixed
    // order; none for none.
    core::ShippingOptionsMap convertShippingOptionsToMap(const std::optional<api::ShippingOptions> &options) const;
    // One option per listed address and per group that still needs an address, not de-duplicated.
    static QList<api::ShippingAddressOption> getAllAvailableShippingOptionsFromShippingOptions(
        const std::optional<api::ShippingOptions> &options, const l10n::AppLocalizations &l);
    // The default option and its fee, from the product as given or, with forceRefresh, as the server has it
    // now (falling back to the given one). Texts come from the catalogue current when they are made.
    QCoro::Task<ShippingResult> initializeShippingOptions(api::Product product, bool forceRefresh) const;

private:
    static bool hasShippingOptions(const api::Product &product);
    // Only process-wide objects are touched after the fetch, so a page that goes away meanwhile is no harm.
    static QCoro::Task<std::optional<api::Product>> getUpdatedProduct(api::ProductsApi *productsApi, qint64 id,
                                                                      const core::Logger *log);
    static ShippingResult handleProductWithShippingOptions(const api::Product &product, const core::Logger &log);
    static std::optional<api::ShippingAddressOption> selectDefaultShippingOption(
        const QList<api::ShippingAddressOption> &options, const core::Logger &log);
    static bool isShippingOptionSelectable(const api::ShippingAddressOption &option);
    static core::DecimalAmount calculateDefaultShippingFee(const api::Product &product);
    static QCoro::Task<ShippingResult> initializeSteps(api::ProductsApi *productsApi, api::Product product,
                                                       bool forceRefresh, const core::Logger *log);

    api::ProductsApi *m_productsApi;
    const core::Logger &m_log;
};

} // namespace porlu::features::product
