#pragma once

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace porlu::features::admin {

// Room under a dialog's title for the toast shown over the dialog: opened to the toast's height while it shows, so
// the toast, which takes the dialog's highest free place, covers none of its lines (nor a field's own error);
// closed when the last toast has gone. `changed` hears the room's height (0: closed) before it shows.
void holdRoomForToast(QWidget *dialog, QWidget *room, std::function<void(int height)> changed = {});

// The frame of the admin pages' shared dialogs: a title, a body, Cancel and a confirm button. Confirming runs
// the caller's action with the confirm and Cancel buttons disabled: true closes the dialog with its answer,
// false keeps it open (the action said why); a failure of the action shows it and keeps the dialog open.
// Closing it any other way gives no answer.
class AdminDialogFrame : public QDialog
{
    Q_OBJECT

public:
    AdminDialogFrame(QWidget *context, const QString &objectName, const QString &title, const QString &confirmText,
                     const QString &cancelText, bool destructive);
    ~AdminDialogFrame() override;

    QLabel *titleLabel() const { return m_title; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }
    bool isRunning() const { return m_running; }
    // As a press on the confirm button.
    void confirm();
    // A step of the caller's that runs after the dialog's own action agreed, before it closes: its failure keeps
    // the dialog open with its value, as the action's own does.
    void setApply(std::function<QCoro::Task<>()> apply) { m_apply = std::move(apply); }

public Q_SLOTS:
    void reject() override;

protected:
    QVBoxLayout *body() const { return m_body; }
    // Whether the dialog's value may be confirmed now.
    virtual bool readyToConfirm() const { return true; }
    // The caller's action on the value as it is now; true when there is none.
    virtual QCoro::Task<bool> runAction() = 0;
    // Shows why the action was refused by the field it concerns; a dialog without a field shows nothing.
    virtual void showRefusal(const QString &reason) { (void)reason; }
    void updateConfirm();
    // A line shown later (a refusal under its field) makes the dialog taller instead of squeezing the field.
    bool event(QEvent *event) override;

private:
    QCoro::Task<> confirmed();

    QLabel *m_title;
    QWidget *m_toastRoom;
    QVBoxLayout *m_body;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
    bool m_running = false;
    std::function<QCoro::Task<>()> m_apply;
    core::CoroutineScope m_actions;
};

struct AdminConfirmSettings {
    QWidget *context = nullptr;
    QString title;
    QString message;
    QString confirmText; // empty: the catalogue's "Confirm"
    QString cancelText;  // empty: the catalogue's "Cancel"
    bool destructive = false;
    std::function<QCoro::Task<bool>()> onConfirm; // empty: confirming closes at once
};

class AdminConfirmDialog : public AdminDialogFrame
{
    Q_OBJECT

public:
    explicit AdminConfirmDialog(AdminConfirmSettings settings);

    QLabel *messageLabel() const { return m_message; }

protected:
    QCoro::Task<bool> runAction() override;

private:
    std::function<QCoro::Task<bool>()> m_onConfirm;
    QLabel *m_message;
};

struct AdminReasonSettings {
    QWidget *context = nullptr;
    QString title;
    QString message; // empty: none shown
    QString label;
    QString hint;
    bool required = true;
    // Blanks around the reason are dropped before it is checked and handed over; else it goes as typed.
    bool trimmed = true;
    // Shown under the field while a required reason is blank; empty: none.
    QString requiredMessage;
    std::optional<int> maxLength;
    QString initialText;
    QString confirmText;
    QString cancelText;
    bool destructive = false;
    std::function<QCoro::Task<bool>(QString reason)> onConfirm;
};

// A multi-line reason; a required reason of blanks cannot be confirmed.
class AdminReasonDialog : public AdminDialogFrame
{
    Q_OBJECT

public:
    explicit AdminReasonDialog(AdminReasonSettings settings);

    QPlainTextEdit *editor() const { return m_editor; }
    QLabel *requiredLabel() const { return m_required; }
    QLabel *refusalLabel() const { return m_refusal; }
    // The reason as it would be handed over now.
    QString reason() const;
    // The reason handed over by the last confirmation.
    QString confirmedReason() const { return m_confirmed; }

protected:
    bool readyToConfirm() const override;
    QCoro::Task<bool> runAction() override;
    void showRefusal(const QString &reason) override;

private:
    void edited();

    AdminReasonSettings m_settings;
    QPlainTextEdit *m_editor;
    QLabel *m_required = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_refusal = nullptr;
    QString m_confirmed;
    bool m_edited = false; // typed into since it opened
};

struct AdminChoice {
    QVariant value;
    QString text;
};

struct AdminChoiceSettings {
    QWidget *context = nullptr;
    QString title;
    QString message;
    QList<AdminChoice> choices;
    QVariant initial; // ticked at first when a choice carries it
    QString confirmText;
    QString cancelText;
    std::function<QCoro::Task<bool>(QVariant value)> onConfirm;
};

// One of several values by radio buttons; nothing ticked cannot be confirmed.
class AdminChoiceDialog : public AdminDialogFrame
{
    Q_OBJECT

public:
    explicit AdminChoiceDialog(AdminChoiceSettings settings);

    QRadioButton *choiceButton(int index) const;
    // The ticked value, or an invalid QVariant.
    QVariant chosen() const;
    // The value handed over by the last confirmation.
    QVariant confirmedValue() const { return m_confirmed; }

protected:
    bool readyToConfirm() const override;
    QCoro::Task<bool> runAction() override;

private:
    AdminChoiceSettings m_settings;
    QButtonGroup *m_group;
    QVariant m_confirmed;
};

// Each opens its dialog modally over `context` (and dies with it) and completes when it closes: yes or no (any
// other way of closing is no); the reason or none; the chosen value or none. A dialog destroyed with its page
// ends the await without an answer.
QCoro::Task<bool> showAdminConfirmDialog(AdminConfirmSettings settings);
QCoro::Task<std::optional<QString>> showAdminReasonDialog(AdminReasonSettings settings);
QCoro::Task<std::optional<QVariant>> showAdminChoiceDialog(AdminChoiceSettings settings);

} // namespace porlu::features::admin
