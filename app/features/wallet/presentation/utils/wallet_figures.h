#pragma once

#include "porlu/api/model/transaction.h"
#include "porlu/api/model/user_info.h"
#include "porlu/api/model/wallet_safety_summary_response.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace porlu::features::wallet {

// The three figures of the buyer's balance panel: the total (no currency), the available and the frozen
// amount, each with two decimals, the last two followed by " USDT".
struct BuyerWalletFigures {
    QString total;
    QString available;
    QString frozen;
};
// The total is totalAssets, else balance, else 0; available is balance; frozen is freezeBalance (0 when
// absent).
BuyerWalletFigures buyerWalletFigures(const api::UserInfo &user);

// The seller's figures, each "$" and two decimals: the total is balance plus the staked amount, summed
// exactly from the wire numbers.
struct SellerWalletFigures {
    QString total;
    QString available;
    QString staked;
};
SellerWalletFigures sellerWalletFigures(const api::UserInfo &user);

// How a transaction row is coloured: by the sign of its amount, not by its kind.
enum class TransactionTone {
    credit,  // above zero
    debit,   // below zero
    neutral, // exactly zero
};
TransactionTone transactionTone(const api::Transaction &transaction);

// The route hint of the summary's first recommended action (none without one).
std::optional<QString> firstSafetyRouteHint(const std::optional<api::WalletSafetySummaryResponse> &summary);
// Whether a route hint sends the user to the withdrawal page (it names "withdraw" in any case); every
// other hint, or none, leads to the security settings.
bool safetyHintOpensWithdraw(const std::optional<QString> &routeHint);

// The text without the blanks around it while something is left, else the fallback unchanged.
QString textOrFallback(const std::optional<QString> &text, const QString &fallback);
// The reasons shown as chips: each reason's trimmed label, or its code as it stands when the label is
// blank; empty texts dropped; at most the first two.
QStringList safetyReasonTexts(const QList<api::Reason> &reasons);

} // namespace porlu::features::wallet
