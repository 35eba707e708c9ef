#pragma once

#include "core/utils/decimal_amount.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace porlu::features::product {

// An outlined section card of the buy-now page, inset from the sides.
QWidget *purchaseSectionCard(QWidget *content, const QString &objectName, QWidget *parent);

// The loading body of the buy-now page: five placeholder cards of 2, 2, 3, 2 and 3 lines.
QWidget *buildPurchaseLoadingCards(QWidget *parent);

// The order summary of the buy-now page: price, shipping fee ("Free" at exactly 0), the preview's warnings
// in the error colour, a divider and the total.
class PurchaseOrderSummary : public QWidget
{
    Q_OBJECT

public:
    explicit PurchaseOrderSummary(QWidget *parent = nullptr);

    // The warnings are the ones the buyer may see, already filtered; they are shown as plain text. The
    // subtotal is named in its own currency (a listing's TWD price stays TWD); the fee and total in USDT.
    void setAmounts(const core::DecimalAmount &subtotal, const core::DecimalAmount &shippingFee,
                    const core::DecimalAmount &total, const QList<QString> &warnings,
                    const QString &subtotalCurrency = QStringLiteral("USDT"));

    QString subtotalText() const;
    QString shippingFeeText() const;
    QString totalText() const;
    QStringList warningTexts() const;

private:
    QLabel *m_subtotal = nullptr;
    QLabel *m_shippingFee = nullptr;
    QLabel *m_total = nullptr;
    QVBoxLayout *m_warnings = nullptr;
    QList<QLabel *> m_warningLabels;
};

} // namespace porlu::features::product
