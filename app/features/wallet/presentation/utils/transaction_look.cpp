/*
 * Turns a transaction into the texts, icon name and tone that its row or detail shows. The kind
 * decides name and icon, while the amount alone decides sign and tone, so a refund and a deposit
 * of equal size share a colour. The tone stays abstract until transactionToneColour looks it up in
 * a widget's theme.
 */
#include "features/wallet/presentation/utils/transaction_look.h"

#include "features/wallet/presentation/utils/transaction_labels.h"

#include "core/ui_kit/kit_theme.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/purchase_money_formatter.h"

namespace porlu::features::wallet {

TransactionLook transactionLook(const api::Transaction &transaction)
{
    return TransactionLook{
        .name = transactionTypeLabel(transaction.type),
        .icon = transactionKindIcon(transaction.type),
        .amount = core::PurchaseMoneyFormatter::signedAmount(transaction.amount, transaction.currency),
        .tone = transactionTone(transaction),
        .time = transactionTimeText(transaction.createdAt),
    };
}

QString transactionKindIcon(api::TransactionTypeEnum type)
{
    using Look = api::TransactionTypeEnum;
    // Kinds that share an icon share a return; the fallback kind leaves the switch for the receipt
    // icon below.
    switch (type.value()) {
    case Look::DEPOSIT:
    case Look::RECEIVE: return u"arrow_downward"_qs;
    case Look::WITHDRAW: return u"arrow_upward"_qs;
    case Look::PAYMENT: return u"payment"_qs;
    case Look::REFUND:
    case Look::BET_REFUND: return u"replay"_qs;
    case Look::STAKING: return u"lock"_qs;
    case Look::UNSTAKING: return u"lock_open"_qs;
    case Look::INTEREST:
    case Look::PARTNER_COMMISSION: return u"percent"_qs;
    case Look::MARKET_CREATION: return u"add_business"_qs;
    case Look::BET:
    case Look::BET_WIN:
    case Look::SLOT_BET:
    case Look::SLOT_WIN: return u"casino"_qs;
    case Look::MANUAL_ADJUST: return u"tune"_qs;
    case Look::unknown_default_open_api: break;
    }
    return u"receipt_long"_qs;
}

QString transactionTimeText(const std::optional<api::WireDateTime> &createdAt)
{
    // A missing time is passed on as it is, so the formatter decides what it looks like.
    return core::DateTimeFormatter::format(createdAt, core::DateTimeFormatType::dateTimeFull);
}

QColor transactionToneColour(TransactionTone tone, const QWidget *context)
{
    // The scheme is looked up on each call, so a caller that stores the colour must ask again
    // after a theme change.
    const core::AppColorScheme &scheme = core::kitScheme(context);
    switch (tone) {
    // An invalid QColor marks a theme that sets no tertiary colour.
    case TransactionTone::credit: return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    case TransactionTone::debit: return scheme.error;
    case TransactionTone::neutral: break;
    }
    return core::withOpacity(scheme.onSurface, 0.5);
}

} // namespace porlu::features::wallet
