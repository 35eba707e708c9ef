#pragma once

#include "porlu/api/model/transaction.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace porlu::features::wallet {

// The kinds the history's filter offers, in order: every kind but PARTNER_COMMISSION.
const QList<api::TransactionTypeEnum> &transactionFilterTypes();
// The route's "type": the exact wire text of one of the sixteen kinds once trimmed; anything else, the
// vocabulary's fallback member included, is no filter.
std::optional<api::TransactionTypeEnum> transactionTypeFromRouteValue(const std::optional<QString> &value);

// The kind's one name, wherever an entry or a filter shows it: the wallet's recent rows, the history's rows
// and chips, the detail page.
QString transactionTypeLabel(api::TransactionTypeEnum type);

// Rows asked per request for a window of that width.
int transactionPageSizeForWidth(int width);
// The first and the last millisecond of a local day, as UTC instants.
api::WireDateTime transactionDayStart(QDate day, const QTimeZone &zone);
api::WireDateTime transactionDayEnd(QDate day, const QTimeZone &zone);

// The loaded transactions of one kind, or all of them without a kind.
QList<api::Transaction> transactionsOfType(const QList<api::Transaction> &transactions,
                                           std::optional<api::TransactionTypeEnum> type);
// A page of transactions after the loaded ones, each id kept once (the first wins).
QList<api::Transaction> mergeTransactionPage(const QList<api::Transaction> &loaded,
                                             const QList<api::Transaction> &incoming);
// The description shown: description, else remark (only when description is null), else none.
std::optional<QString> transactionDescriptionText(const api::Transaction &transaction);

} // namespace porlu::features::wallet
