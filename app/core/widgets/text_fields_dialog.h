#pragma once

#include <QCoroTask>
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
class QVBoxLayout;

namespace porlu::core {

// One field of a TextFieldsDialog; the validator gets the typed text and gives its error, or none.
struct DialogTextField {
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
// Its widgets are named after the dialog: <name>Title, <name>Field_<key>, <name>Error_<key>, <name>CancelButton
// and <name>ConfirmButton.
class TextFieldsDialog : public QDialog
{
    Q_OBJECT

public:
    TextFieldsDialog(const QString &name, const QString &title, QList<DialogTextField> fields, const QString &confirm,
                     QWidget *parent = nullptr);

    QString text(const QString &key) const;
    // The trimmed text, or none when nothing is left.
    std::optional<QString> optionalText(const QString &key) const;
    QLineEdit *lineEdit(const QString &key) const { return m_lines.value(key); }
    QPlainTextEdit *textEdit(const QString &key) const { return m_texts.value(key); }
    QLabel *errorLabel(const QString &key) const { return m_errors.value(key); }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Validates every field; when all pass, goes on with submitValid.
    void submit();

protected:
    // What passing fields lead to; accepting the dialog unless a subclass sends first.
    virtual void submitValid();
    // Puts a widget between the fields and the buttons.
    void addAboveButtons(QWidget *widget);

private:
    QList<DialogTextField> m_fields;
    QMap<QString, QLineEdit *> m_lines;
    QMap<QString, QPlainTextEdit *> m_texts;
    QMap<QString, QLabel *> m_errors;
    QVBoxLayout *m_outer = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Opens the dialog and completes with whether it was accepted; a dialog destroyed meanwhile counts as no.
QCoro::Task<bool> dialogAccepted(QDialog *dialog);

} // namespace porlu::core
