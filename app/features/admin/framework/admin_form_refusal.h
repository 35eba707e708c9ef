#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QAbstractButton;
class QDialog;
class QLabel;
class QWidget;

namespace porlu::features::admin {

// Which field of a form a server's refusal concerns: by the error code of its body, by its HTTP status, or both.
struct FormRefusalRule {
    QString field;
    QString code;   // empty: any code
    int status = 0; // 0: any status
};
using FormRefusalRules = QList<FormRefusalRule>;

// Ends a submit action the server refused, with the page's own words for the message bar: the form stays open
// with its values, and the reason shows at the field the rules give.
class FormRefusal final : public std::exception
{
public:
    FormRefusal(std::exception_ptr failure, QString message);

    const std::exception_ptr &failure() const { return m_failure; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return "form refused"; }

private:
    std::exception_ptr m_failure;
    QString m_message;
};

// The refusal inside a submit action's failure: the one a FormRefusal carries, else the failure itself.
std::exception_ptr refusedFailure(const std::exception_ptr &failure);
// The page's words for a FormRefusal; none for any other failure.
std::optional<QString> refusalMessage(const std::exception_ptr &failure);
// The field the first matching rule names; none when no rule matches or the failure is no server refusal.
std::optional<QString> refusedField(const std::exception_ptr &failure, const FormRefusalRules &rules);
// The refusal's reason in words, for the field it concerns.
QString refusalReason(const std::exception_ptr &failure);

// The line under a dialog's fields that says why the server refused it; hidden until then.
QLabel *makeFormErrorLine(QWidget *dialog, const QString &objectName);

// Keeps a plain dialog open while its submit action runs and after a refusal. A press on the confirm button
// runs the action with the dialog's buttons disabled; its success accepts the dialog; a refusal enables them
// again, keeps what was typed, and shows the reason at the field the rules give (through showAtField), else
// in the dialog's error line. The action's own words for a refusal (a FormRefusal) go to the error line.
class AdminFormSubmitter : public QObject
{
public:
    using Submit = std::function<QCoro::Task<>()>;
    using ShowAtField = std::function<bool(const QString &field, const QString &reason)>;

    AdminFormSubmitter(QDialog *dialog, QAbstractButton *confirm, QList<QAbstractButton *> locked, Submit submit);
    ~AdminFormSubmitter() override;

    void setRules(FormRefusalRules rules, ShowAtField showAtField);
    // The line under the fields that says a refusal no field is named for; made by the dialog.
    void setErrorLine(QLabel *line);
    bool isRunning() const { return m_running; }
    void submit();

private:
    QCoro::Task<> run();
    void setRunning(bool running);

    QPointer<QDialog> m_dialog;
    QAbstractButton *m_confirm;
    QList<QPointer<QAbstractButton>> m_locked;
    Submit m_submit;
    FormRefusalRules m_rules;
    ShowAtField m_showAtField;
    QPointer<QLabel> m_errorLine;
    bool m_running = false;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
