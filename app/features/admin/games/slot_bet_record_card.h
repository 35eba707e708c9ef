#pragma once

#include "porlu/api/model/transaction.h"

#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace porlu::features::admin {

// A ledger row's type as a coloured badge: orange for a stake, green for a win, grey for any other.
QLabel *makeSlotBetTypeBadge(const QString &type, QWidget *parent);

// One ledger row of the slot bet records as a card, for windows too narrow for the table.
QFrame *makeSlotBetRecordCard(const api::Transaction &row, QWidget *parent);

} // namespace porlu::features::admin
