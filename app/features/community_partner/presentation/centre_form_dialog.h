#pragma once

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

namespace porlu::features::community_partner {

// One field of a partner centre dialog; the validator gets the typed text and gives its error, or none.
struct CentreField {
    QString key;
    QString label;
    QString help;
    QString initial;
    bool multiline = false;
    std::function<std::optional<QString>(const QString &)> validator;
};

// A modal form of text fields with its messages under the fields; accepted only when every field passes.
class CentreFormDialog : public QDialog
{
    Q_OBJECT

public:
    CentreFormDialog(const QString &name, const QString &title, QList<CentreField> fields, const QString &confirm,
                     QWidget *parent = nullptr);

    QString text(const QString &key) const;
    // The trimmed text, or none when nothing is left.
    std::optional<QString> optionalText(const QString &key) const;
    QLineEdit *lineEdit(const QString &key) const { return m_lines.value(key); }
    QPlainTextEdit *textEdit(const QString &key) const { return m_texts.value(key); }
    QLabel *errorLabel(const QString &key) const { return m_errors.value(key); }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Validates every field; accepts when all pass.
    void submit();

private:
    QList<CentreField> m_fields;
    QMap<QString, QLineEdit *> m_lines;
    QMap<QString, QPlainTextEdit *> m_texts;
    QMap<QString, QLabel *> m_errors;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

// "請輸入 Telegram Group ID" when blank, "請輸入有效整數" when it is no 64-bit whole number (0x hex allowed).
std::optional<QString> centreRequiredGroupId(const QString &text);
std::optional<qint64> centreReadInteger(const QString &text);

} // namespace porlu::features::community_partner

#include <QCoroTask>

namespace porlu::features::community_partner {

// Opens the dialog and completes with whether it was accepted; a dialog destroyed meanwhile counts as no.
QCoro::Task<bool> centreDialogAccepted(CentreFormDialog *dialog);

} // namespace porlu::features::community_partner
