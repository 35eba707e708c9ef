/*
 * Derives what the wallet pages show from the server's records: balance figures, the tone of an
 * amount, and the hint and reasons of the safety summary. Sums and signs are worked out on
 * DecimalAmount and not on doubles, and become text only at the end. Absent fields lead to a zero,
 * an empty optional or a fallback text.
 */
#include "features/wallet/presentation/utils/wallet_figures.h"

#include "core/utils/decimal_amount.h"
#include "core/utils/purchase_money_formatter.h"

namespace porlu::features::wallet {

using core::DecimalAmount;
using core::PurchaseMoneyFormatter;

namespace {

// The one form of a sum, grouped by threes: "18,640.50 USDT", never "$18640.50".
QString walletDollars(const DecimalAmount &amount)
{
    return PurchaseMoneyFormatter::amount(amount);
}

} // namespace

BuyerWalletFigures buyerWalletFigures(const api::UserInfo &user)
{
    // Presence decides, not size: a totalAssets of zero is shown as zero and does not fall back to
    // the balance.
    const DecimalAmount total = DecimalAmount::from(user.totalAssets ? user.totalAssets : user.balance);
    return BuyerWalletFigures{
        .total = PurchaseMoneyFormatter::value(total),
        .available = PurchaseMoneyFormatter::amount(DecimalAmount::from(user.balance)),
        .frozen = PurchaseMoneyFormatter::amount(DecimalAmount::from(user.freezeBalance)),
    };
}

SellerWalletFigures sellerWalletFigures(const api::UserInfo &user)
{
    const DecimalAmount available = DecimalAmount::from(user.balance);
    const DecimalAmount staked = DecimalAmount::from(user.stackingBalance);
    // The parts are added before formatting, so their rounding for display does not enter the
    // total.
    return SellerWalletFigures{
        .total = walletDollars(available + staked),
        .available = walletDollars(available),
        .staked = walletDollars(staked),
    };
}

TransactionTone transactionTone(const api::Transaction &transaction)
{
    const DecimalAmount amount = DecimalAmount::from(transaction.amount);
    if (amount.isPositive())
        return TransactionTone::credit;
    if (amount.isNegative())
        return TransactionTone::debit;
    return TransactionTone::neutral;
}

std::optional<QString> firstSafetyRouteHint(const std::optional<api::WalletSafetySummaryResponse> &summary)
{
    if (!summary || summary->recommendedActions.isEmpty())
        return std::nullopt;
    // Later actions are not searched when the first one has no hint.
    return summary->recommendedActions.first().routeHint;
}

bool safetyHintOpensWithdraw(const std::optional<QString> &routeHint)
{
    // A missing hint becomes the empty text, which contains no "withdraw" and so gives false.
    return routeHint.value_or(QString()).toLower().contains(u"withdraw"_qs);
}

QString textOrFallback(const std::optional<QString> &text, const QString &fallback)
{
    if (!text)
        return fallback;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

QStringList safetyReasonTexts(const QList<api::Reason> &reasons)
{
    QStringList texts;
    for (const api::Reason &reason : reasons) {
        const QString label = reason.label.value_or(QString()).trimmed();
        // The code steps in only for a blank label: label "  " with code "A1" gives "A1".
        const QString text = label.isEmpty() ? reason.code.value_or(QString()) : label;
        if (text.isEmpty())
            continue;
        texts.append(text);
        // Counted after the append, so skipped reasons take no place: blank, A, B, C gives A and
        // B.
        if (texts.size() == 2)
            break;
    }
    return texts;
}

} // namespace porlu::features::wallet
