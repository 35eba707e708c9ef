/*
 * Chooses the delivery option and fee a product starts with. initializeShippingOptions runs
 * initializeSteps under core::attempt, so a failure comes back as a ShippingResult with an error
 * text. The steps optionally refetch the product, then either pick an option from its shipping
 * options or report that it has none. The remaining methods are the rules for that choice and for
 * the fallback fee.
 */
#include "features/product/services/shipping_service.h"

#include "core/async/attempt.h"
#include "core/product/domain/shipping_options_converter.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include "porlu/api/api/products_api.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace porlu::features::product {

using api::ShippingAddressOption;

namespace {

// Keeps the fee the caller worked out, so a failed start still has an amount to show. The
// catalogue text is handed over as the fallback message.
ShippingResult failedResult(const std::exception_ptr &failure, const core::DecimalAmount &fee)
{
    return ShippingResult{
        .selectedOption = std::nullopt,
        .shippingFee = fee,
        .errorMessage =
            core::ErrorDisplayHelper::getErrorMessage(failure, l10n::catalogue().deliveryOptionsInitializeFailed()),
    };
}

} // namespace

ShippingService::ShippingService(api::ProductsApi &productsApi)
    : m_productsApi(&productsApi)
    , m_log(core::LoggerConfig::getLogger(u"ShippingService"_qs))
{}

core::ShippingOptionsMap ShippingService::convertShippingOptionsToMap(
    const std::optional<api::ShippingOptions> &options) const
{
    return core::ShippingOptionsConverter::convertShippingOptionsToMap(options);
}

QList<ShippingAddressOption> ShippingService::getAllAvailableShippingOptionsFromShippingOptions(
    const std::optional<api::ShippingOptions> &options, const l10n::AppLocalizations &l)
{
    return core::ShippingOptionsConverter::getAllAvailableShippingOptionsFromShippingOptions(options, l);
}

QCoro::Task<ShippingResult> ShippingService::initializeShippingOptions(api::Product product, bool forceRefresh) const
{
    // Only what lives as long as the process is carried into the wait, not the service itself.
    api::ProductsApi *productsApi = m_productsApi;
    const core::Logger *log = &m_log;
    // Worked out before the product is moved into the steps below; afterwards it could no longer
    // be read here.
    const core::DecimalAmount fallbackFee = calculateDefaultShippingFee(product);
    auto outcome = co_await core::attempt(initializeSteps(productsApi, std::move(product), forceRefresh, log));
    if (outcome)
        co_return std::move(*outcome);
    log->severe(u"初始化配送選項失敗"_qs, outcome.describeForLog());
    co_return failedResult(outcome.failure(), fallbackFee);
}

QCoro::Task<ShippingResult> ShippingService::initializeSteps(api::ProductsApi *productsApi, api::Product product,
                                                             bool forceRefresh, const core::Logger *log)
{
    log->info(u"Initialize shipping options, product ID: "_qs + QString::number(product.id));
    if (forceRefresh) {
        log->info(u"強制刷新產品資訊"_qs);
        // A failed refresh is not fatal: the product passed in is used instead, and only a warning
        // is logged.
        std::optional<api::Product> updated = co_await getUpdatedProduct(productsApi, product.id, log);
        if (updated)
            product = std::move(*updated);
        else
            log->warning(u"無法獲取更新的產品資訊，使用原始產品資訊"_qs);
    } else {
        log->info(u"使用傳入的產品資訊，跳過 API 調用"_qs);
    }
    if (hasShippingOptions(product)) {
        ShippingResult result = handleProductWithShippingOptions(product, *log);
        // The product is moved only now, after the options have been read from it. With an error
        // productInUse is left unset by this branch.
        if (!result.errorMessage)
            result.productInUse = std::move(product);
        co_return result;
    }
    log->warning(u"商品沒有配送選項，返回錯誤"_qs);
    // Unlike a processing failure, this result carries both an error text and the product, along
    // with its default fee.
    co_return ShippingResult{
        .selectedOption = std::nullopt,
        .shippingFee = calculateDefaultShippingFee(product),
        .errorMessage = l10n::catalogue().productNoDeliveryOptions(),
        .productInUse = product,
    };
}

// Options that are present but hold no service group count as none.
bool ShippingService::hasShippingOptions(const api::Product &product)
{
    return product.shippingOptions && core::ShippingOptionsConverter::hasAnyServiceGroup(*product.shippingOptions);
}

QCoro::Task<std::optional<api::Product>> ShippingService::getUpdatedProduct(api::ProductsApi *productsApi, qint64 id,
                                                                            const core::Logger *log)
{
    // The attempt turns an exception into a value, so a failed fetch ends as nullopt and does not
    // reach initializeSteps.
    auto fetched = co_await core::attempt(productsApi->getProductById(id));
    if (!fetched) {
        log->warning(u"獲取產品資訊失敗: "_qs + fetched.describeForLog());
        co_return std::nullopt;
    }
    co_return std::move(*fetched);
}

// Catches its own failures and answers with a result, so they do not reach the handling in
// initializeShippingOptions and get a text of their own.
ShippingResult ShippingService::handleProductWithShippingOptions(const api::Product &product, const core::Logger &log)
{
    try {
        const QList<ShippingAddressOption> options =
            getAllAvailableShippingOptionsFromShippingOptions(product.shippingOptions, l10n::catalogue());
        std::optional<ShippingAddressOption> chosen = selectDefaultShippingOption(options, log);
        // Without a choice the fee is a default-built amount and errorMessage stays empty: a
        // product whose options lack a usable address is not treated as a failure.
        const core::DecimalAmount fee = chosen ? core::DecimalAmount::from(chosen->shippingFee) : core::DecimalAmount();
        return ShippingResult{.selectedOption = std::move(chosen), .shippingFee = fee, .errorMessage = std::nullopt};
    } catch (...) {
        // Has to be taken inside the handler, while the exception is still current.
        const std::exception_ptr failure = std::current_exception();
        log.severe(u"處理有配送選項的產品失敗: "_qs + core::describeFailureForLog(failure));
        const l10n::AppLocalizations &l = l10n::catalogue();
        return ShippingResult{
            .selectedOption = std::nullopt,
            .shippingFee = core::DecimalAmount(),
            .errorMessage = l.processDeliveryOptionsFailed(
                core::ErrorDisplayHelper::getErrorMessage(failure, u"Failed to process delivery options"_qs)),
        };
    }
}

// Two passes in list order. If A is the default but has no address, and B and C are both
// selectable, the first pass finds nothing and the second returns B.
std::optional<ShippingAddressOption> ShippingService::selectDefaultShippingOption(
    const QList<ShippingAddressOption> &options, const core::Logger &log)
{
    if (options.isEmpty()) {
        log.warning(u"商品沒有配送選項"_qs);
        return std::nullopt;
    }
    for (const ShippingAddressOption &option : options) {
        // An unset isDefault counts as false. Being the default is not enough; the option must be
        // selectable as well.
        if (option.isDefault.value_or(false) && isShippingOptionSelectable(option)) {
            log.info(u"找到預設且可用的配送選項: "_qs + option.serviceType->wireText());
            return option;
        }
    }
    for (const ShippingAddressOption &option : options) {
        if (isShippingOptionSelectable(option)) {
            log.info(u"選擇第一個可用的配送選項: "_qs + option.serviceType->wireText());
            return option;
        }
    }
    log.warning(u"沒有可提交的配送地址，等待使用者新增符合要求的地址"_qs);
    return std::nullopt;
}

// Needs an address id, a fee and a non-empty full address. Only the fee's presence is tested, so a
// fee of 0 qualifies, and an unset isAvailable counts as available.
bool ShippingService::isShippingOptionSelectable(const ShippingAddressOption &option)
{
    return option.addressId.has_value() && option.shippingFee.has_value() && option.fullAddress.has_value()
           && !option.fullAddress->isEmpty() && option.isAvailable.value_or(true);
}

// The test is for presence, not size: a defaultShippingFee set to 0 wins over a shippingFee of 80.
// With neither set, a default-built amount is returned.
core::DecimalAmount ShippingService::calculateDefaultShippingFee(const api::Product &product)
{
    if (product.defaultShippingFee)
        return core::DecimalAmount::from(*product.defaultShippingFee);
    if (product.shippingFee)
        return core::DecimalAmount::from(*product.shippingFee);
    return {};
}

} // namespace porlu::features::product
