#pragma once

#include "core/utils/decimal_amount.h"

#include "porlu/api/model/dispute_judgment_param.h"

#include <QCoroTask>
#include <QDialog>

#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace porlu::features::admin {

struct JudgeDisputeResult {
    api::DisputeJudgmentParamFaultTypeEnum faultType;
    std::optional<core::DecimalAmount> partialRefundAmount;
    QString comment;
};

class JudgeDisputeDialog : public QDialog
{
    Q_OBJECT

public:
    JudgeDisputeDialog(QString disputeId, QWidget *parent = nullptr);

    QButtonGroup *faultGroup() const { return m_group; }
    QLineEdit *amountField() const { return m_amount; }
    QLabel *amountError() const { return m_amountError; }
    QPlainTextEdit *noteField() const { return m_note; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    void chooseFault(api::DisputeJudgmentParamFaultTypeEnum type);
    std::optional<JudgeDisputeResult> judgement() const { return m_result; }
    QLabel *refusalLabel() const { return m_refusal; }

    // Opens the dialog over `context`; the decision, or none when it is cancelled.
    static QCoro::Task<std::optional<JudgeDisputeResult>> present(QWidget *context, QString disputeId);

    // The page sends the judgement while the dialog stays open: a confirm then only announces it, and the
    // page closes the dialog once the server took it, or tells the refusal in it with everything typed kept.
    void setSendsFromPage(bool sendsFromPage) { m_sendsFromPage = sendsFromPage; }
    void showRefusal(const QString &text, bool amountMissing);
    void setSending(bool sending);

Q_SIGNALS:
    void judgementChosen();

private:
    void followInput();

    std::optional<api::DisputeJudgmentParamFaultTypeEnum> m_fault;
    QButtonGroup *m_group;
    QWidget *m_amountBox;
    QLineEdit *m_amount;
    QLabel *m_amountError;
    QPlainTextEdit *m_note;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
    QLabel *m_refusal;
    bool m_sendsFromPage = false;
    bool m_sending = false;
    std::optional<JudgeDisputeResult> m_result;
};

} // namespace porlu::features::admin
