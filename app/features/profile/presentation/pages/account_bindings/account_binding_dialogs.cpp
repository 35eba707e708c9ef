#include "features/profile/presentation/pages/account_bindings/account_binding_dialogs.h"

#include "features/profile/presentation/pages/profile_widgets/profile_dialog_parts.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_service.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/email_pattern.h"
#include "core/utils/error_display_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

namespace {

QString userText(const std::exception_ptr &failure)
{
    return ErrorDisplayHelper::getErrorMessage(failure, l10n::catalogue().operationFailed());
}

} // namespace

EmailCodeDialog::EmailCodeDialog(Mode mode, AuthService &auth, std::optional<QString> email,
                                 std::function<void()> onSuccess, KitClock *clock, QWidget *parent)
    : QDialog(parent)
    , m_mode(mode)
    , m_auth(auth)
    , m_email(std::move(email))
    , m_onSuccess(std::move(onSuccess))
{
    const auto &l = l10n::catalogue();
    const bool bind = mode == Mode::bind;
    setObjectName(bind ? u"bindEmailDialog"_qs : u"verifyEmailDialog"_qs);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(bind ? l.bindEmail() : l.verifyEmail());
    auto *layout = new QVBoxLayout(this);
    auto *heading = core::makeTextLabel(windowTitle(), this);
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setPixelSize(18);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    if (bind) {
        AppTextField::Options options;
        options.label = l.emailAddress();
        options.keyboardType = KeyboardType::email;
        options.prefixIcon = AppTextField::prefixIcon(u"email"_qs, this);
        options.validator = [](const QString &text) -> std::optional<QString> {
            if (text.isEmpty())
                return l10n::catalogue().enterEmailAddress();
            if (!matchesEmailPattern(text))
                return l10n::catalogue().enterValidEmail();
            return std::nullopt;
        };
        m_emailField = new AppTextField(std::move(options), this);
        m_emailField->setObjectName(u"emailField"_qs);
        if (m_email) {
            m_emailField->setText(*m_email);
            m_emailField->lineEdit()->setReadOnly(true);
        }
        layout->addWidget(m_emailField);
    } else {
        auto *line = core::makeTextLabel(l.emailAddressValue(m_email.value_or(QString())), this);
        line->setObjectName(u"emailAddressLine"_qs);
        line->setTextFormat(Qt::PlainText);
        layout->addWidget(line);
    }
    auto *codeRow = new QHBoxLayout;
    AppTextField::Options codeOptions;
    codeOptions.label = l.verifyCode();
    codeOptions.keyboardType = KeyboardType::number;
    codeOptions.prefixIcon = AppTextField::prefixIcon(u"lock"_qs, this);
    codeOptions.maxLength = 6;
    codeOptions.validator = [](const QString &text) -> std::optional<QString> {
        if (text.isEmpty())
            return l10n::catalogue().enterVerificationCode();
        return std::nullopt;
    };
    m_codeField = new AppTextField(std::move(codeOptions), this);
    m_codeField->setObjectName(u"codeField"_qs);
    codeRow->addWidget(m_codeField, 1);
    m_send = makeOutlinedButton(l.sendButton(), this);
    m_send->setObjectName(u"sendButton"_qs);
    m_send->setAccessibleName(l.sendButton());
    codeRow->addWidget(m_send, 0, Qt::AlignTop);
    layout->addLayout(codeRow);

    QHBoxLayout *buttons = buttonRow(this);
    m_cancel =
        addButton(this, buttons, u"cancelButton"_qs, l.cancel(), bind ? l.cancelBindEmail() : l.cancelVerifyEmail());
    m_confirm = addButton(this, buttons, u"confirmButton"_qs, l.withdrawConfirm(),
                          bind ? l.confirmBindEmail() : l.confirmVerifyEmail());

    m_ticker = (clock ? clock : &KitClock::system())->createTimer(this);
    connect(m_ticker, &KitTimer::timeout, this, &EmailCodeDialog::tick);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_ticker->stop();
        reject();
    });
    QPointer<EmailCodeDialog> self(this);
    connect(m_send, &QPushButton::clicked, this, [self] {
        if (self)
            self->m_actions.launch(self->send(), u"emailDialog.send"_qs);
    });
    connect(m_confirm, &QPushButton::clicked, this, [self] {
        if (self)
            self->m_actions.launch(self->confirm(), u"emailDialog.confirm"_qs);
    });
    connect(this, &QDialog::finished, this, [this] { m_ticker->stop(); });
    render();
}

QString EmailCodeDialog::email() const
{
    return m_emailField ? m_emailField->text() : m_email.value_or(QString());
}

QWidget *EmailCodeDialog::toastContext()
{
    return parentWidget() ? parentWidget() : this;
}

void EmailCodeDialog::render()
{
    const auto &l = l10n::catalogue();
    const bool counting = m_codeSent && m_countdown > 0;
    m_send->setText(counting ? l.countdownSeconds(m_countdown) : l.sendButton());
    m_send->setEnabled(!counting && !m_isLoading);
    m_cancel->setEnabled(!m_isLoading);
    m_confirm->setEnabled(!m_isLoading);
}

void EmailCodeDialog::tick()
{
    if (!isVisible())
        return;
    if (m_countdown < 1)
        return;
    --m_countdown;
    render();
    if (m_countdown > 0)
        m_ticker->start(1000);
}

QCoro::Task<> EmailCodeDialog::send()
{
    if (m_isLoading || (m_codeSent && m_countdown > 0))
        co_return;
    if (m_emailField && !m_emailField->validate())
        co_return;
    m_isLoading = true;
    render();
    const QString address = email();
    // Named first: g++ 12 mishandles a conditional's temporary inside a co_await expression.
    QCoro::Task<> request =
        m_mode == Mode::bind ? m_auth.sendVerificationCode(address) : m_auth.resendVerificationEmail(address);
    auto sent = co_await m_actions.guard(attempt(std::move(request)));
    if (!isVisible())
        co_return;
    const auto &l = l10n::catalogue();
    if (sent) {
        m_codeSent = true;
        m_countdown = kCountdownSeconds;
        m_ticker->start(1000);
        AppToast::success(toastContext(), l.verificationCodeSent());
    } else {
        AppToast::error(toastContext(), l.sendFailed(userText(sent.failure())));
    }
    m_isLoading = false;
    render();
}

QCoro::Task<> EmailCodeDialog::confirm()
{
    if (m_isLoading)
        co_return;
    const bool emailOk = !m_emailField || m_emailField->validate();
    const bool codeOk = m_codeField->validate();
    if (!emailOk || !codeOk)
        co_return;
    m_isLoading = true;
    render();
    const QString address = email();
    const QString code = m_codeField->text();
    const bool bind = m_mode == Mode::bind;
    QCoro::Task<> request = bind ? m_auth.bindEmail(address, code) : m_auth.verifyEmail(address, code);
    auto done = co_await m_actions.guard(attempt(std::move(request)));
    if (!isVisible())
        co_return;
    const auto &l = l10n::catalogue();
    if (done) {
        m_ticker->stop();
        QWidget *context = toastContext();
        std::function<void()> onSuccess = m_onSuccess;
        AppToast::success(context, bind ? l.emailBoundSuccessfully() : l.emailVerifiedSuccess());
        accept();
        if (onSuccess)
            onSuccess();
        co_return;
    }
    const QString message = userText(done.failure());
    AppToast::error(toastContext(), bind ? l.bindFailed(message) : l.verifyFailed(message));
    m_isLoading = false;
    render();
}

EmailCodeDialog *showBindEmailDialog(QWidget *context, AuthService &auth, std::function<void()> onSuccess,
                                     std::optional<QString> prefillEmail, KitClock *clock)
{
    auto *dialog = new EmailCodeDialog(EmailCodeDialog::Mode::bind, auth, std::move(prefillEmail), std::move(onSuccess),
                                       clock, context);
    dialog->open();
    return dialog;
}

EmailCodeDialog *showVerifyEmailDialog(QWidget *context, AuthService &auth, QString email,
                                       std::function<void()> onSuccess, KitClock *clock)
{
    auto *dialog = new EmailCodeDialog(EmailCodeDialog::Mode::verify, auth, std::move(email), std::move(onSuccess),
                                       clock, context);
    dialog->open();
    return dialog;
}

namespace {

QCoro::Task<> runUnbind(AuthService &auth, QPointer<QDialog> dialog, QPointer<QWidget> context,
                        std::function<void()> onSuccess, QString provider)
{
    auto done = co_await attempt(auth.unbindOAuth(provider));
    if (!dialog || !dialog->isVisible())
        co_return;
    const auto &l = l10n::catalogue();
    QWidget *toastAt = context ? context.data() : dialog.data();
    if (done) {
        AppToast::success(toastAt, l.unbindSuccessful());
        dialog->accept();
        if (onSuccess)
            onSuccess();
        co_return;
    }
    AppToast::error(toastAt, l.unbindFailed(userText(done.failure())));
}

} // namespace

QDialog *showAccountUnbindDialog(AuthService &auth, QWidget *context, std::function<void()> onSuccess, QString provider)
{
    const auto &l = l10n::catalogue();
    QDialog *dialog = makeDialog(context, u"unbindDialog"_qs, l.unbindAccount());
    addBodyLine(dialog, u"unbindMessage"_qs, l.confirmUnbindProvider(provider));
    QHBoxLayout *row = buttonRow(dialog);
    QPushButton *cancel = addButton(dialog, row, u"cancelButton"_qs, l.cancel(), l.cancel());
    QPushButton *confirm = addButton(dialog, row, u"confirmButton"_qs, l.withdrawConfirm(), l.withdrawConfirm());
    core::setButtonInk(confirm, ThemeHelper::themeOf(context).colorScheme.error);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPointer<QDialog> guard(dialog);
    QPointer<QWidget> opener(context);
    QObject::connect(confirm, &QPushButton::clicked, dialog, [&auth, guard, opener, onSuccess, provider] {
        startDetached(runUnbind(auth, guard, opener, onSuccess, provider), u"unbindDialog.confirm"_qs);
    });
    dialog->open();
    return dialog;
}

} // namespace porlu::features::profile

#include "moc_account_binding_dialogs.cpp"
