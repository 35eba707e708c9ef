/*
 * Builds the modal admin dialogs on one frame and turns each into an answer that can be awaited. A
 * show function creates its dialog, and awaitAdminDialog() opens it and waits until it finishes or
 * is destroyed. A press on the confirm button goes through confirm() to confirmed(), which awaits
 * runAction() and then the optional apply step before it accepts. m_running spans that whole path
 * and blocks both a second confirm and closing. A subclass supplies the body, the readiness test
 * and the action, and calls updateConfirm() once its fields exist, since the frame's constructor
 * cannot reach its overrides.
 */
#include "features/admin/framework/admin_dialogs.h"

#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_form_refusal.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text_editor.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

// Stands in for a missing caller action, so that runAction() has a task to return in that case
// too.
QCoro::Task<bool> adminDialogAgrees()
{
    co_return true;
}

QString adminDialogText(const QString &given, const QString &fallback)
{
    return given.isEmpty() ? fallback : given;
}

// Shows the dialog and completes when it closes: with `read()` when it was confirmed, none when it was
// dismissed or destroyed first.
template<class T>
QCoro::Task<std::optional<T>> awaitAdminDialog(AdminDialogFrame *dialog, std::function<std::optional<T>()> read)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Completer<std::optional<T>> closed;
    // read() runs inside the finished signal, while the dialog and the value it stored still
    // exist.
    QObject::connect(dialog, &QDialog::finished, dialog, [closed, read](int result) mutable {
        closed.complete(result == QDialog::Accepted ? read() : std::optional<T>());
    });
    // A normal close also ends in destruction, so complete() is called a second time with none;
    // this relies on the first answer standing. read() must not be used here, because the dialog's
    // own members are gone when QObject emits destroyed.
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(std::optional<T>()); });
    // open() returns at once, so waiting happens in the coroutine and not in a nested event loop.
    dialog->open();
    co_return co_await closed.value();
}

} // namespace

void holdRoomForToast(QWidget *dialog, QWidget *room, std::function<void(int height)> changed)
{
    AppToastWidget *toast = AppToast::current(dialog);
    const int height = toast ? toast->height() : 0;
    // Nothing is laid out again when the room already fits. For a toast 48 high over a closed
    // room, 0 differs from 48, so the room is fixed at 48, `changed` hears 48 and the room shows.
    // When that toast goes without a successor, the same steps run with 0 and hide it.
    if (room->minimumHeight() != height || room->isHidden() != (height == 0)) {
        room->setFixedHeight(height);
        // The other parts give their share first: showing the room lays the dialog out at once, and a dialog
        // that grew then does not shrink again. Hidden while closed, the layout keeps no spacing for it.
        if (changed)
            changed(height);
        room->setVisible(height > 0);
    }
    // Without a toast there is nothing to follow, so the chain ends and a later toast needs a new
    // call.
    if (!toast)
        return;
    // The room follows the toast that replaces this one, else closes.
    QObject::connect(toast, &QObject::destroyed, room,
                     [dialog = QPointer<QWidget>(dialog), room, changed = std::move(changed)] {
                         if (dialog)
                             holdRoomForToast(dialog, room, changed);
                     });
}

AdminDialogFrame::AdminDialogFrame(QWidget *context, const QString &objectName, const QString &title,
                                   const QString &confirmText, const QString &cancelText, bool destructive)
    : QDialog(context)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
    setMinimumWidth(360);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(16);
    m_title = makePlainLabel(title, UIText::headingSmall(this), this);
    m_title->setObjectName(objectName + u"Title"_qs);
    m_title->setWordWrap(true);
    outer->addWidget(m_title);
    m_toastRoom = new QWidget(this);
    m_toastRoom->setObjectName(objectName + u"ToastRoom"_qs);
    // Height 0 and hidden is the closed state that holdRoomForToast() compares with.
    m_toastRoom->setFixedHeight(0);
    m_toastRoom->hide();
    outer->addWidget(m_toastRoom);
    m_body = new QVBoxLayout;
    m_body->setSpacing(12);
    outer->addLayout(m_body, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    const auto &l = l10n::catalogue();
    m_cancel = makeTextButton(adminDialogText(cancelText, l.adminCancel()), this);
    m_cancel->setObjectName(objectName + u"Cancel"_qs);
    // QDialog lets an auto-default button answer the Enter key. It is turned off for both buttons,
    // so a stray Enter does not confirm.
    m_cancel->setAutoDefault(false);
    m_confirm = makeFilledButton(adminDialogText(confirmText, l.confirm()), this);
    m_confirm->setObjectName(objectName + u"Confirm"_qs);
    m_confirm->setAutoDefault(false);
    if (destructive)
        setButtonTone(m_confirm, ButtonTone::error);
    actions->addWidget(m_cancel);
    actions->addWidget(m_confirm);
    outer->addLayout(actions);
    connect(m_cancel, &QPushButton::clicked, this, &AdminDialogFrame::reject);
    connect(m_confirm, &QPushButton::clicked, this, &AdminDialogFrame::confirm);
}

AdminDialogFrame::~AdminDialogFrame() = default;

// Tests readiness itself, because callers can reach it without the button, whose disabled state
// would otherwise be the only guard.
void AdminDialogFrame::confirm()
{
    if (m_running || !readyToConfirm())
        return;
    // Must be set before the launch: the action may run some way at once, and both buttons have to
    // be locked by then.
    m_running = true;
    updateConfirm();
    m_actions.launch(confirmed(), objectName() + u".confirm"_qs);
}

// QDialog sends Escape and the window's close button through here as well as Cancel, so this one
// test covers all three.
void AdminDialogFrame::reject()
{
    // Closing while the caller's action runs would answer no to an action that may still succeed.
    if (m_running)
        return;
    QDialog::reject();
}

bool AdminDialogFrame::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::LayoutRequest && layout()) {
        // The minimum the layout sets holds no wrapped text's height at this width: a refusal's lines took
        // their room from the field above them until it was a line.
        QLayout *column = layout();
        // Wrapped labels need more height the narrower the dialog is, so the need is computed for
        // the present width. The dialog only grows: at 200 high with 236 needed it becomes 236,
        // and it stays there when the line is hidden again.
        const int needed =
            column->hasHeightForWidth() ? column->totalHeightForWidth(width()) : column->totalMinimumSize().height();
        if (height() < needed)
            resize(width(), needed);
    }
    return handled;
}

// Derives both buttons from the present state, so it has to be called after each change of
// m_running or of the value that readyToConfirm() tests.
void AdminDialogFrame::updateConfirm()
{
    m_confirm->setEnabled(!m_running && readyToConfirm());
    m_cancel->setEnabled(!m_running);
}

// Runs one confirmation to its end. There are four ways out: a failure of type FormStayOpen
// changes nothing more, another failure is shown, an answer of false leaves the dialog open in
// silence, and true accepts it.
QCoro::Task<> AdminDialogFrame::confirmed()
{
    QCoro::Task<bool> work = runAction();
    Outcome<bool> outcome = co_await m_actions.guard(attempt(std::move(work)));
    // The caller's own step on the confirmed value runs while the dialog shows, so a refusal keeps it.
    if (outcome && *outcome && m_apply) {
        QCoro::Task<> apply = m_apply();
        const Outcome<void> applied = co_await m_actions.guard(attempt(std::move(apply)));
        // A failed apply step replaces the action's yes, so it takes the same refusal path below
        // as a failure of the action itself.
        if (!applied)
            outcome = Outcome<bool>::failed(applied.failure());
    }
    // Reset ahead of each exit below. A dialog that stays open with this still set could be
    // neither confirmed again nor closed.
    m_running = false;
    updateConfirm();
    // The action has said why itself: the dialog stays as it is.
    if (!outcome && outcome.failureAs<FormStayOpen>())
        co_return;
    if (!outcome) {
        // A refusal keeps the dialog and its value; the reason shows by the field, the page's words in the bar.
        showRefusal(refusalReason(outcome.failure()));
        const std::optional<QString> pageWords = refusalMessage(outcome.failure());
        // Words meant for the page are shown as they are; otherwise the general failure text wraps
        // the description of the outcome.
        AppToast::error(this, pageWords ? *pageWords
                                        : l10n::catalogue().adminOperationFailed(
                                            outcome.describe(l10n::catalogue().pleaseTryAgainLater())));
        // Comes after the toast is raised, because it measures the toast now showing over the
        // dialog.
        holdRoomForToast(this, m_toastRoom);
        co_return;
    }
    // Accepting emits finished and so answers the await; a dialog hidden in the meantime is left
    // alone.
    if (*outcome && isVisible())
        accept();
}

// The base reads the settings first, and then just onConfirm is moved out, so the message is still
// there for the body.
AdminConfirmDialog::AdminConfirmDialog(AdminConfirmSettings settings)
    : AdminDialogFrame(settings.context, u"adminConfirmDialog"_qs, settings.title, settings.confirmText,
                       settings.cancelText, settings.destructive)
    , m_onConfirm(std::move(settings.onConfirm))
{
    m_message = makePlainLabel(settings.message, UIText::bodyMedium(this), this);
    m_message->setObjectName(u"adminConfirmDialogMessage"_qs);
    m_message->setWordWrap(true);
    body()->addWidget(m_message);
    updateConfirm();
}

QCoro::Task<bool> AdminConfirmDialog::runAction()
{
    return m_onConfirm ? m_onConfirm() : adminDialogAgrees();
}

// The settings are moved into m_settings after the base has read them, so the body must use the
// member and not the parameter.
AdminReasonDialog::AdminReasonDialog(AdminReasonSettings settings)
    : AdminDialogFrame(settings.context, u"adminReasonDialog"_qs, settings.title, settings.confirmText,
                       settings.cancelText, settings.destructive)
    , m_settings(std::move(settings))
{
    const AppColorScheme &scheme = kitScheme(this);
    if (!m_settings.message.isEmpty()) {
        auto *message = makePlainLabel(m_settings.message, UIText::bodyMedium(this), this);
        message->setObjectName(u"adminReasonDialogMessage"_qs);
        message->setWordWrap(true);
        body()->addWidget(message);
    }
    if (!m_settings.label.isEmpty()) {
        body()->addWidget(makePlainLabel(
            m_settings.label, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this));
    }
    m_editor = new core::PlainTextEditor(this);
    m_editor->setObjectName(u"adminReasonDialogEditor"_qs);
    m_editor->setPlaceholderText(m_settings.hint);
    // Tab moves on to the next control instead of typing a tab into the reason.
    m_editor->setTabChangesFocus(true);
    // Four text lines and 16 more pixels: with a line spacing of 17 that is 17 * 4 + 16 = 84.
    m_editor->setFixedHeight(QFontMetrics(m_editor->font()).lineSpacing() * 4 + 16);
    // Set before textChanged is connected, so the initial text does not count as typed by the
    // user.
    m_editor->setPlainText(m_settings.initialText);
    body()->addWidget(m_editor);
    m_refusal = makePlainLabel(QString(), themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.error), this);
    m_refusal->setObjectName(u"adminReasonDialogRefusal"_qs);
    m_refusal->setWordWrap(true);
    m_refusal->hide();
    body()->addWidget(m_refusal);
    auto *footer = new QHBoxLayout;
    if (m_settings.required && !m_settings.requiredMessage.isEmpty()) {
        m_required = makePlainLabel(m_settings.requiredMessage,
                                    themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.error), this);
        m_required->setObjectName(u"adminReasonDialogRequired"_qs);
        footer->addWidget(m_required);
    }
    footer->addStretch(1);
    if (m_settings.maxLength) {
        m_counter = makePlainLabel(QString(), UIText::bodySmall(this), this);
        m_counter->setObjectName(u"adminReasonDialogCounter"_qs);
        footer->addWidget(m_counter);
    }
    body()->addLayout(footer);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        m_edited = true;
        edited();
    });
    // Applies the length limit, counter and button state to the initial text without setting
    // m_edited.
    edited();
}

QString AdminReasonDialog::reason() const
{
    const QString text = m_editor->toPlainText();
    return m_settings.trimmed ? text.trimmed() : text;
}

bool AdminReasonDialog::readyToConfirm() const
{
    // Blanks are dropped for this test even when `trimmed` is off, so a required reason of three
    // spaces is refused although reason() would return them.
    return !m_settings.required || !m_editor->toPlainText().trimmed().isEmpty();
}

// Brings the text, counter, reminder and buttons into line after a change. With a limit of 10,
// pasting 12 characters into an empty field keeps the first 10 and the counter reads "10/10".
void AdminReasonDialog::edited()
{
    if (m_settings.maxLength && m_editor->toPlainText().size() > *m_settings.maxLength) {
        // Without the blocker, setPlainText() would emit textChanged and enter this method again.
        const QSignalBlocker quiet(m_editor);
        m_editor->setPlainText(m_editor->toPlainText().left(*m_settings.maxLength));
        // setPlainText() puts the cursor at the start, so typing would go on in front of the text.
        m_editor->moveCursor(QTextCursor::End);
    }
    // The counter exists only when maxLength is set, which is what allows the dereference.
    if (m_counter)
        m_counter->setText(u"%1/%2"_qs.arg(m_editor->toPlainText().size()).arg(*m_settings.maxLength));
    // The reminder waits until the reason was typed and cleared again: shown the moment the dialog opened, it read
    // as an error for something the user had not done yet (the disabled confirm button says the rest).
    if (m_required)
        m_required->setVisible(m_edited && !readyToConfirm());
    updateConfirm();
}

void AdminReasonDialog::showRefusal(const QString &reason)
{
    m_refusal->setText(reason);
    // An empty reason hides the label. Showing a filled one asks for a new layout, which lets the
    // frame's event() make the dialog taller.
    m_refusal->setVisible(!reason.isEmpty());
}

QCoro::Task<bool> AdminReasonDialog::runAction()
{
    m_refusal->hide();
    // Stored before the action starts: the editor stays open to typing while it runs, and the
    // awaiting caller must get the text the action got.
    m_confirmed = reason();
    return m_settings.onConfirm ? m_settings.onConfirm(m_confirmed) : adminDialogAgrees();
}

AdminChoiceDialog::AdminChoiceDialog(AdminChoiceSettings settings)
    : AdminDialogFrame(settings.context, u"adminChoiceDialog"_qs, settings.title, settings.confirmText,
                       settings.cancelText, false)
    , m_settings(std::move(settings))
{
    if (!m_settings.message.isEmpty()) {
        auto *message = makePlainLabel(m_settings.message, UIText::bodyMedium(this), this);
        message->setObjectName(u"adminChoiceDialogMessage"_qs);
        message->setWordWrap(true);
        body()->addWidget(message);
    }
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (int at = 0; at < m_settings.choices.size(); ++at) {
        auto *button = new QRadioButton(m_settings.choices[at].text, this);
        button->setObjectName(u"adminChoiceDialogOption_%1"_qs.arg(at));
        button->setMinimumHeight(36);
        button->setChecked(m_settings.initial.isValid() && m_settings.choices[at].value == m_settings.initial);
        // The button's id is its index in `choices`, which is how chosen() finds the value again.
        m_group->addButton(button, at);
        body()->addWidget(button);
    }
    // A change of choice can signal twice, once for the button switched off and once for the one
    // switched on; recomputing the state both times does no harm.
    connect(m_group, &QButtonGroup::idToggled, this, [this] { updateConfirm(); });
    // The initial tick was set before the connection, so the confirm button needs this first
    // update.
    updateConfirm();
}

QRadioButton *AdminChoiceDialog::choiceButton(int index) const
{
    // An index without a button gives null.
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

QVariant AdminChoiceDialog::chosen() const
{
    // The group reports -1 when nothing is ticked, which leads to the invalid QVariant.
    const int id = m_group->checkedId();
    return id >= 0 && id < m_settings.choices.size() ? m_settings.choices[id].value : QVariant();
}

bool AdminChoiceDialog::readyToConfirm() const
{
    // A choice whose own value is an invalid QVariant cannot be confirmed even when ticked.
    return chosen().isValid();
}

QCoro::Task<bool> AdminChoiceDialog::runAction()
{
    m_confirmed = chosen();
    return m_settings.onConfirm ? m_settings.onConfirm(m_confirmed) : adminDialogAgrees();
}

QCoro::Task<bool> showAdminConfirmDialog(AdminConfirmSettings settings)
{
    auto *dialog = new AdminConfirmDialog(std::move(settings));
    const std::optional<bool> answer =
        co_await awaitAdminDialog<bool>(dialog, []() -> std::optional<bool> { return true; });
    // Dismissed and destroyed both arrive as none and count as no.
    co_return answer.value_or(false);
}

QCoro::Task<std::optional<QString>> showAdminReasonDialog(AdminReasonSettings settings)
{
    auto *dialog = new AdminReasonDialog(std::move(settings));
    // The raw dialog pointer is used only by read(), which runs on acceptance while the dialog is
    // alive. The await may resume after it is gone, so nothing below may touch it.
    co_return co_await awaitAdminDialog<QString>(
        dialog, [dialog]() -> std::optional<QString> { return dialog->confirmedReason(); });
}

QCoro::Task<std::optional<QVariant>> showAdminChoiceDialog(AdminChoiceSettings settings)
{
    auto *dialog = new AdminChoiceDialog(std::move(settings));
    co_return co_await awaitAdminDialog<QVariant>(
        dialog, [dialog]() -> std::optional<QVariant> { return dialog->confirmedValue(); });
}

} // namespace porlu::features::admin

#include "moc_admin_dialogs.cpp"
