#pragma once

#include "porlu/api/model/cart_item_response.h"

#include <QList>
#include <QString>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::cart {

// One reason why a cart line may not go to checkout.
class CartCheckoutPrecheckIssue
{
public:
    CartCheckoutPrecheckIssue(QString productTitle, QString message)
        : m_productTitle(std::move(productTitle))
        , m_message(std::move(message))
    {}

    // The line's title as the check shows it.
    const QString &productTitle() const { return m_productTitle; }
    // The localized reason.
    const QString &message() const { return m_message; }

    friend bool operator==(const CartCheckoutPrecheckIssue &, const CartCheckoutPrecheckIssue &) = default;

private:
    QString m_productTitle;
    QString m_message;
};

// The check of a list of lines: one issue per line that has one, in line order.
class CartCheckoutPrecheckResult
{
public:
    explicit CartCheckoutPrecheckResult(QList<CartCheckoutPrecheckIssue> issues = {})
        : m_issues(std::move(issues))
    {}

    const QList<CartCheckoutPrecheckIssue> &issues() const { return m_issues; }
    bool canCheckout() const { return m_issues.isEmpty(); }
    // "Title: reason" of the first issue, or that the cart is ready.
    QString firstMessageText(const l10n::AppLocalizations &l) const;

private:
    QList<CartCheckoutPrecheckIssue> m_issues;
};

// The first of these that applies: out of stock, not purchasable, no valid quantity, less stock than the
// quantity, no valid unit price. None: the line may go to checkout. A field the line lacks passes the
// rules that read it.
std::optional<CartCheckoutPrecheckIssue> cartItemCheckoutIssue(const api::CartItemResponse &item,
                                                               const l10n::AppLocalizations &l);
CartCheckoutPrecheckResult cartCheckoutPrecheck(const QList<api::CartItemResponse> &items,
                                                const l10n::AppLocalizations &l);

} // namespace porlu::features::cart
