#pragma once

#include "features/admin/framework/admin_form_refusal.h"

#include "porlu/api/model/paytable_dto.h"

#include <QCoroTask>
#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace porlu::features::admin {

// Edits one rule's multiplier, description and status; refuses values the rule cannot carry. With a save action
// it stays open while the action runs, closes when it succeeds, and keeps the values with the reason when not.
class TGPaytableRuleDialog : public QDialog
{
    Q_OBJECT

public:
    TGPaytableRuleDialog(const api::PaytableDTO &rule, QWidget *parent = nullptr);
    // The rule with the typed values, once saved.
    const std::optional<api::PaytableDTO> &edited() const { return m_edited; }
    using Save = std::function<QCoro::Task<>(api::PaytableDTO edited)>;
    void setSave(Save save);
    void submit();

private:
    api::PaytableDTO m_rule;
    std::optional<api::PaytableDTO> m_edited;
    QLineEdit *m_multiplier = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_status = nullptr;
    QLabel *m_multiplierError = nullptr;
    QLabel *m_statusError = nullptr;
    QLabel *m_refusal = nullptr;
    QList<QAbstractButton *> m_buttons;
    AdminFormSubmitter *m_submitter = nullptr;
};

} // namespace porlu::features::admin
