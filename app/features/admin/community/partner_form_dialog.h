#pragma once

#include "features/admin/framework/presentation/widgets/admin_form_refusal.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace porlu::features::admin {

// One field of a community partner dialog; the validator gets the typed text and gives its error, or none.
struct PartnerField {
    QString key;
    QString label;
    QString help;
    QString initial;
    bool multiline = false;
    // Typed in capitals (currencies).
    bool upperCase = false;
    bool readOnly = false;
    std::function<std::optional<QString>(const QString &)> validator;
};

// A modal form of text fields with its messages under the fields; accepted only when every field passes.
class PartnerFormDialog : public QDialog
{
    Q_OBJECT

public:
    PartnerFormDialog(const QString &name, const QString &title, QList<PartnerField> fields, const QString &confirm,
                      QWidget *parent = nullptr);

    QString text(const QString &key) const;
    // The trimmed text, or none when nothing is left.
    std::optional<QString> optionalText(const QString &key) const;
    QLineEdit *lineEdit(const QString &key) const { return m_lines.value(key); }
    QPlainTextEdit *textEdit(const QString &key) const { return m_texts.value(key); }
    QLabel *errorLabel(const QString &key) const { return m_errors.value(key); }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Validates every field; when all pass, runs the action set by setSubmit, else accepts.
    void submit();
    // Sends while the dialog shows once every field passes: success accepts it; a refusal keeps it open with
    // what was typed and says why under the field the rules name, else under the fields.
    void setSubmit(AdminFormSubmitter::Submit submit, FormRefusalRules rules = {});
    QLabel *formError() const { return m_formError; }
    bool isSubmitting() const { return m_submitter && m_submitter->isRunning(); }

private:
    QList<PartnerField> m_fields;
    QMap<QString, QLineEdit *> m_lines;
    QMap<QString, QPlainTextEdit *> m_texts;
    QMap<QString, QLabel *> m_errors;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_formError = nullptr;
    AdminFormSubmitter *m_submitter = nullptr;
};

} // namespace porlu::features::admin

#include <QCoroTask>

namespace porlu::features::admin {

// Opens the dialog and completes with whether it was accepted; a dialog destroyed meanwhile counts as no.
QCoro::Task<bool> partnerDialogAccepted(PartnerFormDialog *dialog);

} // namespace porlu::features::admin
