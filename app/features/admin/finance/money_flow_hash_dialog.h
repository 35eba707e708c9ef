#pragma once

#include "features/admin/finance/money_flow_display.h"
#include "features/admin/framework/admin_dialogs.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace porlu::features::admin {

struct MoneyFlowHashSettings {
    QWidget *context = nullptr;
    QString title;
    QList<MoneyFlowLine> lines; // the order's id and amount
    QString label;
    QString hint;
    QString cancelText;
    QString cancelAccessible;
    QString confirmText;
    QString confirmAccessible;
    // Sends the checked hash while the dialog stays open: its failure keeps the dialog and the typed hash, with
    // the reason under the field; none: confirming closes at once.
    std::function<QCoro::Task<>(QString hash)> onConfirm;
};

// The completion dialog: the order's lines and one hash field. Confirm (or Enter) with a text that is not a chain
// hash shows why under the field and keeps the dialog open; an empty field cannot be confirmed.
class MoneyFlowHashDialog : public AdminDialogFrame
{
    Q_OBJECT

public:
    explicit MoneyFlowHashDialog(MoneyFlowHashSettings settings);

    QLineEdit *hashField() const { return m_field; }
    QLabel *problemLabel() const { return m_problem; }
    // The hash handed over by the last confirmation.
    const QString &confirmedHash() const { return m_hash; }

    static QString invalidHashMessage() { return u"交易Hash須為64位十六進位字元（可帶0x前綴）"_qs; }

protected:
    bool readyToConfirm() const override;
    QCoro::Task<bool> runAction() override;
    void showRefusal(const QString &reason) override;

private:
    QLineEdit *m_field;
    QLabel *m_problem;
    QString m_hash;
};

// Opens the completion dialog modally and completes with the checked hash, or none when it was dismissed.
QCoro::Task<std::optional<QString>> showMoneyFlowHashDialog(MoneyFlowHashSettings settings);

} // namespace porlu::features::admin
