/*
 * Decides for each line whether it may go to checkout and words the reason against it.
 * `issueMessage` walks the rules in a fixed order, `cartItemCheckoutIssue` adds the title, and the
 * list check collects the results, so an empty issue list is what means ready.
 */
#include "features/cart/presentation/cart_checkout_precheck.h"

#include "core/cart/domain/cart_summary_helpers.h"

#include "app_localizations.h"

namespace porlu::features::cart {

using api::CartItemResponse;

namespace {

QString productTitle(const CartItemResponse &item, const l10n::AppLocalizations &l)
{
    const QString title = item.productTitle.value_or(QString()).trimmed();
    return title.isEmpty() ? l.unknownProduct() : title;
}

bool outOfStock(const CartItemResponse &item)
{
    // Both fields are optional, and an empty optional equals neither `false` nor 0, so a line
    // without them is not taken for sold out.
    if (item.isInStock == false || item.availableStock == 0)
        return true;
    const QString status = item.stockStatus.value_or(QString()).trimmed().toLower();
    return status == u"out_of_stock" || status == u"sold_out" || status == u"unavailable";
}

std::optional<QString> issueMessage(const CartItemResponse &item, const l10n::AppLocalizations &l)
{
    const qint64 quantity = item.quantity.value_or(0);
    // The order picks the message: with quantity 3, a stock of 0 is reported as out of stock here,
    // while a stock of 2 gets past this and ends at the insufficient-stock text, which names the
    // 2.
    if (outOfStock(item))
        return l.cartItemOutOfStockRemoveOrRetry();
    if (item.canPurchase == false) {
        const QString reason = item.purchaseRestrictionReason.value_or(QString()).trimmed();
        return reason.isEmpty() ? l.cartProductUnavailableRefreshOrRemove() : reason;
    }
    // A missing quantity was read as 0 above, so it is stopped here as well.
    if (quantity <= 0)
        return l.cartItemInvalidQuantityRefresh();
    if (item.availableStock && *item.availableStock < quantity)
        return l.cartInsufficientStock(*item.availableStock);
    // Exact: a price of 0.001 is a price, and NaN is none.
    if (!core::cartItemUnitPrice(item).isPositive())
        return l.cartItemInvalidPriceRefresh();
    return std::nullopt;
}

} // namespace

QString CartCheckoutPrecheckResult::firstMessageText(const l10n::AppLocalizations &l) const
{
    if (m_issues.isEmpty())
        return l.cartCheckoutReady();
    return m_issues.first().productTitle() + u": "_qs + m_issues.first().message();
}

std::optional<CartCheckoutPrecheckIssue> cartItemCheckoutIssue(const CartItemResponse &item,
                                                               const l10n::AppLocalizations &l)
{
    std::optional<QString> message = issueMessage(item, l);
    if (!message)
        return std::nullopt;
    return CartCheckoutPrecheckIssue(productTitle(item, l), std::move(*message));
}

CartCheckoutPrecheckResult cartCheckoutPrecheck(const QList<CartItemResponse> &items, const l10n::AppLocalizations &l)
{
    QList<CartCheckoutPrecheckIssue> issues;
    for (const CartItemResponse &item : items) {
        if (std::optional<CartCheckoutPrecheckIssue> issue = cartItemCheckoutIssue(item, l))
            issues.append(std::move(*issue));
    }
    return CartCheckoutPrecheckResult(std::move(issues));
}

} // namespace porlu::features::cart
