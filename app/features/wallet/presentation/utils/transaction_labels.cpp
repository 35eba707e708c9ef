/*
 * Holds the rules by which transactions are named, filtered, paged and merged. A filter starts as
 * route text or as one of the offered kinds, and its day limits become UTC instants for the
 * request. Pages that arrive are joined to the loaded list by id, and the label and description
 * functions turn each entry into text. The functions keep no state apart from one constant list.
 */
#include "features/wallet/presentation/utils/transaction_labels.h"

#include "core/utils/merge_unique_by.h"

#include "app_localizations.h"
#include "localizations_scope.h"

namespace porlu::features::wallet {

using Kind = api::TransactionTypeEnum;

const QList<api::TransactionTypeEnum> &transactionFilterTypes()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<Kind> kinds = {
        Kind::DEPOSIT, Kind::WITHDRAW,   Kind::PAYMENT,  Kind::RECEIVE,         Kind::REFUND,
        Kind::STAKING, Kind::UNSTAKING,  Kind::INTEREST, Kind::MARKET_CREATION, Kind::BET,
        Kind::BET_WIN, Kind::BET_REFUND, Kind::SLOT_BET, Kind::SLOT_WIN,        Kind::MANUAL_ADJUST,
    };
    return kinds;
}

std::optional<api::TransactionTypeEnum> transactionTypeFromRouteValue(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    const QString text = value->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Searches the whole vocabulary and not the filter's list, so a route may name
    // PARTNER_COMMISSION although no filter offers it. The comparison is case-sensitive.
    for (const Kind kind : Kind::values()) {
        if (kind.value() != Kind::unknown_default_open_api && kind.wireText() == text)
            return kind;
    }
    return std::nullopt;
}

QString transactionTypeLabel(api::TransactionTypeEnum type)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // There is no default branch, so a compiler that checks enum switches can point out a kind
    // added without a label.
    switch (type.value()) {
    case Kind::DEPOSIT: return l.transactionDeposit();
    case Kind::WITHDRAW: return l.withdraw();
    case Kind::PAYMENT: return l.payment();
    // A receipt, not "Receive": that is the wallet's action that opens the deposit page.
    case Kind::RECEIVE: return l.receipt();
    case Kind::REFUND: return l.refund();
    case Kind::STAKING: return l.transactionStaking();
    case Kind::UNSTAKING: return l.transactionUnstaking();
    case Kind::INTEREST: return l.interest();
    case Kind::MARKET_CREATION: return l.transactionMarketCreation();
    case Kind::BET: return l.transactionBet();
    case Kind::BET_WIN: return l.transactionBetWin();
    case Kind::BET_REFUND: return l.transactionBetRefund();
    case Kind::SLOT_BET: return l.transactionSlotBet();
    case Kind::SLOT_WIN: return l.transactionSlotWin();
    case Kind::MANUAL_ADJUST: return l.transactionManualAdjust();
    // A commission is a known kind of its own: "type pending" told the partner it was not understood.
    case Kind::PARTNER_COMMISSION: return l.transactionPartnerCommission();
    case Kind::unknown_default_open_api: break;
    }
    return l.transactionUnknown();
}

int transactionPageSizeForWidth(int width)
{
    // Tested from the widest down: 1100 gives 24, 1099 and 650 give 16, and 649 gives 10.
    if (width >= 1100)
        return 24;
    if (width >= 650)
        return 16;
    return 10;
}

api::WireDateTime transactionDayStart(QDate day, const QTimeZone &zone)
{
    // In a zone eight hours ahead of UTC, the day starts at 16:00:00.000 UTC of the day before.
    const QDateTime local(day, QTime(0, 0, 0, 0), zone);
    return api::WireDateTime::fromMillisecondsSinceEpoch(local.toMSecsSinceEpoch(), true);
}

api::WireDateTime transactionDayEnd(QDate day, const QTimeZone &zone)
{
    // The end is worked out in the zone by itself and not as start plus 24 hours, so a day on
    // which the clocks change still ends at its own last millisecond.
    const QDateTime local(day, QTime(23, 59, 59, 999), zone);
    return api::WireDateTime::fromMillisecondsSinceEpoch(local.toMSecsSinceEpoch(), true);
}

QList<api::Transaction> transactionsOfType(const QList<api::Transaction> &transactions,
                                           std::optional<api::TransactionTypeEnum> type)
{
    if (!type)
        return transactions;
    // The order of the input is kept, and no match gives an empty list.
    QList<api::Transaction> kept;
    for (const api::Transaction &transaction : transactions) {
        if (transaction.type == *type)
            kept.append(transaction);
    }
    return kept;
}

QList<api::Transaction> mergeTransactionPage(const QList<api::Transaction> &loaded,
                                             const QList<api::Transaction> &incoming)
{
    // Pages can overlap when new entries push older ones down: ids 1, 2, 3 followed by 3, 4 give
    // 1, 2, 3, 4.
    return core::mergeUniqueBy(loaded, incoming, [](const api::Transaction &item) { return item.id; });
}

std::optional<QString> transactionDescriptionText(const api::Transaction &transaction)
{
    // Only presence counts: an empty description is returned as it is and hides the remark.
    if (transaction.description)
        return transaction.description;
    return transaction.remark;
}

} // namespace porlu::features::wallet
