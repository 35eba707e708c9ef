#pragma once

#include "features/admin/framework/admin_dialogs.h"

#include "core/utils/decimal_amount.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace porlu::core {
class IconLabel;
}

namespace porlu::features::admin {

// What the administrator confirmed: the member, the direction and the positive amount.
struct BalanceAdjustment {
    qint64 userId = 0;
    bool deduct = false;
    core::DecimalAmount amount;
};

// Sends a confirmed adjustment; its failure keeps the dialog open.
using BalanceAdjustmentApply = std::function<QCoro::Task<>(BalanceAdjustment adjustment)>;

// The manual balance adjustment: the member id, the amount and the direction, with a live preview. Confirm is
// enabled only while both fields hold valid values; it applies them (when an action is set) and closes the
// dialog with them.
class AdjustBalanceDialog : public AdminDialogFrame
{
    Q_OBJECT

public:
    explicit AdjustBalanceDialog(QWidget *context);

    QLineEdit *userIdField() const { return m_userId; }
    QLineEdit *amountField() const { return m_amount; }
    QLabel *userIdError() const { return m_userIdError; }
    QLabel *amountError() const { return m_amountError; }
    QPushButton *increaseButton() const { return m_increase; }
    QPushButton *decreaseButton() const { return m_decrease; }
    QLabel *preview() const { return m_preview; }
    bool isDeducting() const { return m_deduct; }
    // The adjustment while both fields are valid.
    std::optional<BalanceAdjustment> adjustment() const;
    const std::optional<BalanceAdjustment> &confirmedAdjustment() const { return m_confirmed; }
    void setApply(BalanceAdjustmentApply apply) { m_apply = std::move(apply); }

    // "即將增加 用戶 42 的餘額 10.00 USDT"
    static QString previewText(const BalanceAdjustment &adjustment);

protected:
    bool readyToConfirm() const override;
    QCoro::Task<bool> runAction() override;

private:
    void userIdEdited();
    void amountEdited();
    void chooseDirection(bool deduct);
    void refresh();

    QLineEdit *m_userId;
    QLineEdit *m_amount;
    QLabel *m_userIdError;
    QLabel *m_amountError;
    core::IconLabel *m_amountIcon;
    QPushButton *m_increase;
    QPushButton *m_decrease;
    QLabel *m_preview;
    std::optional<qint64> m_memberId;
    std::optional<core::DecimalAmount> m_value;
    bool m_deduct = false;
    std::optional<BalanceAdjustment> m_confirmed;
    BalanceAdjustmentApply m_apply;
};

// Opens it modally over `context`; completes with the applied adjustment, or none when it was dismissed.
QCoro::Task<std::optional<BalanceAdjustment>> showAdjustBalanceDialog(QWidget *context,
                                                                      BalanceAdjustmentApply apply = {});

} // namespace porlu::features::admin
