#pragma once

#include "features/wallet/presentation/utils/wallet_figures.h"

#include "porlu/api/model/transaction.h"

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace porlu::features::wallet {

// How a transaction looks on every screen that lists or shows one (the wallet's recent rows, the history, the
// detail): one table per kind for its name and icon, the amount's own sign for its sign and colour, and one
// time layout, so the same payment reads the same wherever it is.
struct TransactionLook {
    QString name;         // the kind's one name
    QString icon;         // the kind's icon
    QString amount;       // "+12.50 USDT", "-5.00 USDT", "0.00 USDT": the currency's decimals, zero unsigned
    TransactionTone tone; // colour by the sign of the amount
    QString time;         // "yyyy-MM-dd HH:mm:ss" in local time, the empty text without one
};
TransactionLook transactionLook(const api::Transaction &transaction);

// The kind's icon: arrows for money in and out, the kind's own symbol where it has one.
QString transactionKindIcon(api::TransactionTypeEnum type);
// The one time layout of transactions, local "yyyy-MM-dd HH:mm:ss"; the empty text without a time.
QString transactionTimeText(const std::optional<api::WireDateTime> &createdAt);
// The tone's colour in the theme: the tertiary colour (secondary without one), the error colour, or the muted
// on-surface colour.
QColor transactionToneColour(TransactionTone tone, const QWidget *context);

} // namespace porlu::features::wallet
