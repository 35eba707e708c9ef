/*
 * Adds one unit of a product to the server's cart or the guest cart, and maps failures to
 * localized texts. An add first checks stock and specification, then picks the cart by whether a
 * token is stored, and afterwards updates the cart count in the preferences. ProductQuickActions
 * is the interface's face of this: it fetches the services at each add and delegates to
 * ProductQuickActionService.
 */
#include "features/product/services/product_quick_action_service.h"

#include "core/async/detached_task.h"
#include "core/async/failure_words.h"
#include "core/auth/auth_interfaces.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_services.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/errors.h"

#include "app_localizations.h"

namespace porlu::features::product {

// The text is kept twice: as a std::string for what() and as a QString, so that message() can be
// compared with the constants without converting back.
ProductQuickActionException::ProductQuickActionException(QStringView message)
    : std::runtime_error(message.toString().toStdString())
    , m_message(message.toString())
{}

ProductQuickActionService::ProductQuickActionService(Services services)
    : m_services(std::move(services))
{}

bool ProductQuickActionService::canQuickPurchase(const api::Product &product)
{
    if (product.productType == api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION)
        return false;
    // An unset allowNegativeStock counts as false: stock 0 passes only when the flag is set to
    // true.
    return product.allowNegativeStock.value_or(false) || product.stock > 0;
}

// Static and given the preferences pointer, so the waiting coroutine does not depend on a service
// object. A token of blanks only counts as none.
QCoro::Task<bool> ProductQuickActionService::tokenStored(core::UserPreferences *preferences)
{
    const std::optional<QString> token = co_await preferences->getToken();
    co_return token && !token->trimmed().isEmpty();
}

QCoro::Task<bool> ProductQuickActionService::hasAuthToken() const
{
    return tokenStored(m_services.preferences);
}

QString ProductQuickActionService::skuStringFor(const api::Product &product,
                                                const std::optional<core::ProductSelection> &selection)
{
    // No choice is not an error here: the helper picks the SKU. addOneToCart has already refused
    // products that require a choice.
    if (!selection || selection->isEmpty())
        return core::ProductSkuHelper::selectedOrDefaultSku(product, core::ProductSelection());
    const QString chosen = selection->first();
    // Membership is checked only when the product lists SKUs; with an empty list the chosen value
    // goes out as it is.
    if (!product.skus.isEmpty() && !product.skus.contains(chosen))
        throw ProductQuickActionException(ProductQuickActionException::kInvalidSku);
    return chosen;
}

QCoro::Task<std::optional<api::CartItemResponse>> ProductQuickActionService::addOneToCart(
    api::Product product, std::optional<core::ProductSelection> selection) const
{
    // The services live in the locator; the caller's instance may be gone by the time the server answers.
    const Services services = m_services;
    // The same rule as canQuickPurchase, checked again at the add itself. As this is a coroutine,
    // the exception reaches the caller at its co_await, not at the call.
    if (product.productType == api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION
        || (!product.allowNegativeStock.value_or(false) && product.stock < 1))
        throw ProductQuickActionException(ProductQuickActionException::kOutOfStock);
    if (core::ProductSkuHelper::requiresSelection(product) && (!selection || selection->isEmpty()))
        throw ProductQuickActionException(ProductQuickActionException::kSelectSkuFirst);

    if (co_await tokenStored(services.preferences)) {
        api::CartItemCreateParam param;
        param.productId = product.id;
        param.quantity = 1;
        // May throw kInvalidSku, and does so before the request is sent. The guest branch does not
        // run this check.
        param.sku = skuStringFor(product, selection);
        // If the request throws, the lines below are skipped and the count stays as it was; on
        // success a count of 3 becomes 4.
        std::optional<api::CartItemResponse> line = co_await services.cartApi->addToCart(std::move(param));
        // Counted here at once; the refreshed account record brings the server's count later.
        services.preferences->updateCartItemCount(services.preferences->cartItemCount() + 1);
        // Detached, so the buyer's add neither waits for the refresh nor fails with it.
        if (services.auth)
            core::startDetached(services.auth->refreshUserInfo(), u"ProductQuickActionService.refreshUserInfo"_qs);
        co_return line;
    }

    core::IGuestCartService *guestCart = services.guestCart ? services.guestCart() : nullptr;
    if (!guestCart)
        throw std::runtime_error("The guest cart is not available");
    co_await guestCart->addProduct(product, selection.value_or(core::ProductSelection()));
    // The guest cart is asked for its count after the add, so the number is read back and not
    // guessed by adding one.
    const int count = co_await guestCart->getItemCount();
    services.preferences->updateCartItemCount(count);
    co_return std::nullopt;
}

QString ProductQuickActionService::localizedQuickActionException(const QString &message,
                                                                 const l10n::AppLocalizations &l)
{
    if (message == ProductQuickActionException::kOutOfStock)
        return l.quickAddOutOfStock();
    if (message == ProductQuickActionException::kSelectSkuFirst)
        return l.quickAddSelectSkuFirst();
    if (message == ProductQuickActionException::kInvalidSku)
        return l.quickAddInvalidSku();
    // A text that is none of the three constants comes back unchanged.
    return message;
}

QString ProductQuickActionService::messageForError(const std::exception_ptr &error, const l10n::AppLocalizations &l)
{
    // Rethrowing is the way to learn the type behind an exception_ptr. Other types land in the
    // empty handler and go on to the text rules below.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ProductQuickActionException &refusal) {
        return localizedQuickActionException(refusal.message(), l);
    } catch (const core::GuestCartUnknownCurrency &) {
        return l.guestCartUnknownCurrency();
    } catch (...) {
    }
    const LogText lower = api::describeFailureForLog(error).toLower(); // not shown: read for the kind
    const auto any = [&lower](std::initializer_list<QStringView> words) {
        for (QStringView word : words) {
            if (lower.contains(word))
                return true;
        }
        return false;
    };
    // The text was lowered, so the words here must be lower case too, even the "sku" inside the
    // Chinese phrase. "SKU 12 is invalid" holds no listed phrase but matches through the second
    // test. This rule stands before the stock rule, so it wins when both match.
    if (any({u"選擇的sku不存在或無效", u"invalid sku", u"invalid product specification"})
        || (lower.contains(u"sku") && lower.contains(u"invalid")))
        return l.quickAddInvalidSku();
    if (any({u"商品庫存不足", u"out of stock", u"insufficient stock"})
        || (lower.contains(u"stock") && lower.contains(u"insufficient")))
        return l.quickAddOutOfStock();
    if (lower.contains(u"internal server error"))
        return l.serverErrorTryAgainLater();
    return l.quickAddToCartFailed(core::describeFailure(error, l.pleaseTryAgainLater()));
}

ProductQuickActions::ProductQuickActions(std::function<ProductQuickActionService::Services()> services)
    : m_services(std::move(services))
{}

bool ProductQuickActions::canQuickPurchase(const api::Product &product) const
{
    return ProductQuickActionService::canQuickPurchase(product);
}

QCoro::Task<std::optional<api::CartItemResponse>> ProductQuickActions::addOneToCart(
    api::Product product, std::optional<core::ProductSelection> selection) const
{
    // Only the services are taken from this object, before the first wait.
    const ProductQuickActionService service(m_services());
    // The service is a local of this coroutine and so lives until the inner add is done.
    co_return co_await service.addOneToCart(std::move(product), std::move(selection));
}

QString ProductQuickActions::messageForError(const std::exception_ptr &error, const l10n::AppLocalizations &l) const
{
    return ProductQuickActionService::messageForError(error, l);
}

} // namespace porlu::features::product
