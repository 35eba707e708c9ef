/*
 * Builds the account security page: a card of rows for sign-in matters, below an area that stays
 * empty until a recovery advisory fills it. The constructor lays out the page and then starts the
 * profile read that may bring the advisory. A password change starts in the dialog, whose submit
 * button launches submitPasswordChange; that coroutine finds the fields again by object name,
 * validates them, calls the auth service and either closes the dialog or makes it usable again.
 * The row, banner and button callbacks hold the page through a QPointer and do nothing once it is
 * gone.
 */
#include "features/profile/presentation/pages/security_settings_page.h"

#include "features/profile/presentation/pages/profile_widgets/profile_dialog_parts.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_service.h"
#include "core/auth/presentation/account_recovery_banner.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/model/user_info.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

namespace {

// One row of the secure-login card; a row without an action is inert.
class SecurityRow : public QFrame
{
public:
    // An empty action leaves out the chevron, the pointing hand and the accessible name, so the
    // row neither looks nor announces itself as something to press.
    SecurityRow(const QString &name, const QString &icon, const QString &title, const QString &subtitle,
                std::function<void()> action, QWidget *parent = nullptr)
        : QFrame(parent)
        , m_action(std::move(action))
    {
        setObjectName(name);
        const AppThemeData theme = ThemeHelper::themeOf(parent);
        auto *row = new QHBoxLayout(this);
        row->addWidget(new IconLabel(icon, 22, theme.colorScheme.primary, this));
        auto *texts = new QVBoxLayout;
        auto *heading = core::makeTextLabel(title, this);
        // QLabel guesses the format by default; fixing it to plain text shows markup characters in
        // a text literally.
        heading->setTextFormat(Qt::PlainText);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        auto *detail = core::makeTextLabel(subtitle, this);
        detail->setTextFormat(Qt::PlainText);
        detail->setWordWrap(true);
        texts->addWidget(heading);
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        if (m_action) {
            row->addWidget(new IconLabel(u"chevron_right"_qs, 20, theme.colorScheme.onSurfaceVariant, this));
            setCursor(Qt::PointingHandCursor);
            setAccessibleName(title);
        }
    }

protected:
    // The action runs on release, not on press, and only if the pointer is still inside the row:
    // pressing, dragging off and letting go cancels it.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_action && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_action();
    }

private:
    std::function<void()> m_action;
};

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// Appends an obscured field to the bottom of the dialog, so the order of the calls is the order on
// screen. The dialog must already have a QVBoxLayout, since the cast is not checked. The object
// name matters beyond styling: submitPasswordChange looks the field up by it.
AppTextField *passwordField(QDialog *dialog, const QString &name, const QString &label, const QString &icon,
                            std::function<std::optional<QString>(const QString &)> validator)
{
    AppTextField::Options options;
    options.label = label;
    options.obscureText = true;
    options.prefixIcon = AppTextField::prefixIcon(icon, dialog);
    options.validator = std::move(validator);
    auto *field = new AppTextField(std::move(options), dialog);
    field->setObjectName(name);
    static_cast<QVBoxLayout *>(dialog->layout())->addWidget(field);
    return field;
}

} // namespace

SecuritySettingsPage::SecuritySettingsPage(AuthService &auth, AppRouter &router, QWidget *parent)
    : QWidget(parent)
    , m_auth(auth)
    , m_router(router)
{
    setObjectName(u"securitySettingsPage"_qs);
    const auto &l = l10n::catalogue();
    auto *advisory = new QWidget;
    advisory->setObjectName(u"securityAdvisoryArea"_qs);
    m_advisoryArea = new QVBoxLayout(advisory);
    // Without margins or spacing the empty area adds no gap of its own above the card;
    // showAdvisory brings the gap together with the banner.
    m_advisoryArea->setContentsMargins(0, 0, 0, 0);
    m_advisoryArea->setSpacing(0);

    QPointer<SecuritySettingsPage> self(this);
    auto *rows = new QWidget;
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    // The empty braces are the missing action, which makes the passkey row purely informative.
    rowsLayout->addWidget(new SecurityRow(u"passkeyRow"_qs, u"fingerprint"_qs, l.passkeyQuickLogin(),
                                          l.passkeyUnsupportedBrowserDescription(), {}, rows));
    rowsLayout->addWidget(divider(rows));
    rowsLayout->addWidget(new SecurityRow(
        u"loginBindingsRow"_qs, u"link"_qs, l.loginMethodBindings(), l.manageLoginBindingsDescription(),
        [self] {
            if (self)
                openRoute(self->m_router, AccountBindingsRoute(), u"security.bindings"_qs);
        },
        rows));
    rowsLayout->addWidget(divider(rows));
    rowsLayout->addWidget(new SecurityRow(
        u"changePasswordRow"_qs, u"lock"_qs, l.changePassword(), l.changePasswordDescription(),
        [self] {
            if (self)
                self->showChangePasswordDialog();
        },
        rows));
    auto *card = new SecondarySectionCard(l.secureLogin(), u"verified_user"_qs, std::nullopt, rows);
    card->setObjectName(u"secureLoginCard"_qs);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SecondaryFlowScaffold::Options options;
    options.title = l.accountSecurity();
    options.subtitle = l.accountSecurityDescription();
    options.icon = u"verified_user"_qs;
    // The order here is the order on the page, with the advisory area above the card.
    options.children = {advisory, card};
    options.onBack = [self] {
        if (self)
            self->m_router.pop();
    };
    layout->addWidget(new SecondaryFlowScaffold(std::move(options), this));
    // This stays last: a QCoro task starts running as soon as it is called, up to its first
    // suspension, and its continuation needs m_advisoryArea to be set.
    m_advisoryLoad.launch(loadRecoveryAdvisory(), u"security.advisory"_qs);
}

// Gives the dialog opened last, or null before the first opening and after that dialog has been
// destroyed, because m_dialog is a QPointer.
QDialog *SecuritySettingsPage::passwordDialog() const
{
    return m_dialog;
}

// Three cases end without a banner: the request failed, it answered without a profile, or the
// profile carries no advisory. A failure is not reported to the user, as the rest of the page
// works without it.
QCoro::Task<> SecuritySettingsPage::loadRecoveryAdvisory()
{
    auto profile = co_await m_advisoryLoad.guard(attempt(m_auth.getProfile(true)));
    if (!profile || !*profile || !(*profile)->recoveryAdvisory)
        co_return;
    showAdvisory(*(*profile)->recoveryAdvisory);
}

void SecuritySettingsPage::showAdvisory(const api::AccountRecoveryAdvisory &advisory)
{
    // An advisory alone is not enough; the banner appears only when its prompt flag equals true.
    if (advisory.shouldPrompt != true)
        return;
    QPointer<SecuritySettingsPage> self(this);
    auto *banner = new AccountRecoveryAdvisoryBanner(advisory, [self] {
        if (self)
            openRoute(self->m_router, AccountBindingsRoute(), u"security.bindings"_qs);
    });
    banner->setObjectName(u"accountRecoveryAdvisoryBanner"_qs);
    m_advisoryArea->addWidget(banner);
    m_advisoryArea->addSpacing(16);
}

// Builds a new dialog each time, opens it and returns at once, so the result of the change is
// handled in submitPasswordChange and not by the caller. The validators fetch the catalogue when
// they run instead of keeping the reference held here.
QDialog *SecuritySettingsPage::showChangePasswordDialog()
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = makeDialog(this, u"changePasswordDialog"_qs, l.changePassword());
    passwordField(dialog, u"currentPasswordField"_qs, l.currentPassword(), u"lock"_qs,
                  [](const QString &text) -> std::optional<QString> {
                      if (text.isEmpty())
                          return l10n::catalogue().enterCurrentPassword();
                      return std::nullopt;
                  });
    AppTextField *fresh = passwordField(dialog, u"newPasswordField"_qs, l.newPassword(), u"lock_outline"_qs,
                                        [](const QString &text) -> std::optional<QString> {
                                            if (text.isEmpty())
                                                return l10n::catalogue().enterNewPassword();
                                            // The length counts UTF-16 units: seven letters are
                                            // refused and eight pass, while a character outside
                                            // the basic plane, such as most emoji, counts as two.
                                            if (text.size() < 8)
                                                return l10n::catalogue().passwordAtLeast8Chars();
                                            return std::nullopt;
                                        });
    QPointer<AppTextField> freshField(fresh);
    passwordField(dialog, u"confirmPasswordField"_qs, l.confirmNewPassword2(), u"lock_outline"_qs,
                  [freshField](const QString &text) -> std::optional<QString> {
                      if (text.isEmpty())
                          return l10n::catalogue().confirmNewPasswordRequired();
                      // Compares with what the new-password field holds at the moment of
                      // validation, so editing that field after the confirmation is still caught.
                      // A field that no longer exists counts as a mismatch.
                      if (!freshField || text != freshField->text())
                          return l10n::catalogue().passwordsDoNotMatch();
                      return std::nullopt;
                  });
    QHBoxLayout *row = buttonRow(dialog);
    QPushButton *cancel = addButton(dialog, row, u"cancelButton"_qs, l.cancel(), l.cancel());
    QPushButton *submit = addButton(dialog, row, u"submitButton"_qs, l.withdrawConfirm(), l.withdrawConfirm());
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPointer<SecuritySettingsPage> self(this);
    QPointer<QDialog> guard(dialog);
    // The dialog is the context object, so the connection ends with it. Both pointers are tested
    // right before the launch, which is what lets submitPasswordChange use the dialog without a
    // test of its own until its first await.
    connect(submit, &QPushButton::clicked, dialog, [self, guard] {
        if (self && guard)
            self->m_actions.launch(self->submitPasswordChange(guard), u"security.changePassword"_qs);
    });
    m_dialog = dialog;
    dialog->open();
    return dialog;
}

// Runs one attempt at the change. The names looked up here must match those given in
// showChangePasswordDialog, because the pointers found are used without a null check.
QCoro::Task<> SecuritySettingsPage::submitPasswordChange(QPointer<QDialog> dialog)
{
    auto *current = dialog->findChild<AppTextField *>(u"currentPasswordField"_qs);
    auto *fresh = dialog->findChild<AppTextField *>(u"newPasswordField"_qs);
    auto *confirmation = dialog->findChild<AppTextField *>(u"confirmPasswordField"_qs);
    auto *cancel = dialog->findChild<QPushButton *>(u"cancelButton"_qs);
    auto *submit = dialog->findChild<QPushButton *>(u"submitButton"_qs);
    // A disabled submit button marks an attempt that is still waiting for its answer, so a second
    // one ends here.
    if (!submit->isEnabled())
        co_return;
    // Each result gets its own variable so that all three validators run. Joined directly with &&,
    // the first failing field would keep the later ones from being checked.
    const bool currentOk = current->validate();
    const bool freshOk = fresh->validate();
    const bool confirmationOk = confirmation->validate();
    if (!currentOk || !freshOk || !confirmationOk)
        co_return;
    const auto &l = l10n::catalogue();
    cancel->setEnabled(false);
    submit->setEnabled(false);
    submit->setText(QString());
    auto *spinner = new ProgressSpinner(20, 2, submit);
    spinner->setObjectName(u"submitSpinner"_qs);
    // Centres the 20 pixel spinner by hand, since no layout places it: on a button of 120 by 40 it
    // lands at (50, 10).
    spinner->move((submit->width() - 20) / 2, (submit->height() - 20) / 2);
    spinner->show();
    auto changed = co_await m_actions.guard(attempt(m_auth.changePassword(current->text(), fresh->text())));
    // The dialog may have been closed or destroyed during the wait. The outcome is then dropped
    // without a toast, and the button and spinner pointers, which belong to the dialog, must not
    // be touched any more.
    if (!dialog || !dialog->isVisible())
        co_return;
    if (changed) {
        dialog->accept();
        AppToast::success(this, l.passwordChanged());
        co_return;
    }
    AppToast::error(
        this, l.passwordChangeFailed(ErrorDisplayHelper::getErrorMessage(changed.failure(), l.operationFailed())));
    // After a failure the dialog stays open with the entered texts, so the steps taken before the
    // request are undone for another try. The label has to be the one the button was created with.
    delete spinner;
    submit->setText(l.withdrawConfirm());
    cancel->setEnabled(true);
    submit->setEnabled(true);
}

} // namespace porlu::features::profile

#include "moc_security_settings_page.cpp"
