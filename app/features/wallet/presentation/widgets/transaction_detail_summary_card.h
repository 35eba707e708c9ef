#pragma once

#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/transaction.h"

#include <QColor>

#include <functional>

namespace porlu::features::wallet {

// One transaction on its detail page: the kind, time and signed amount in the tone of the amount's sign,
// then the id with a copy button, the balances before and after and the description.
class TransactionDetailSummaryCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    TransactionDetailSummaryCard(const api::Transaction &transaction, const QString &typeLabel,
                                 std::function<void()> onCopyId, QWidget *parent = nullptr);

    // The colour of the amount's sign, as on every transaction screen.
    static QColor toneColor(const api::Transaction &transaction, const QWidget *context);
};

} // namespace porlu::features::wallet
