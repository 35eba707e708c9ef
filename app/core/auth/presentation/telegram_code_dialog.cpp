/*
 * Asks for the code sent through Telegram and stays open until a check succeeds, a check fails for
 * good or the user cancels. `confirm` screens the text, sets the busy flag and starts `runVerify`,
 * a detached coroutine that awaits the caller's `onVerify` and then closes the dialog or shows an
 * error in it. What the widgets show follows from `m_isVerifying` and `m_errorText`, so code that
 * changes either while the dialog stays open must call `render` afterwards.
 */
#include "core/auth/presentation/telegram_code_dialog.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_errors.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/error_display_helper.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace porlu::core {

TelegramVerificationCodeDialog::TelegramVerificationCodeDialog(Actions actions, QWidget *parent)
    : QDialog(parent)
    , m_actions(std::move(actions))
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    setObjectName(u"telegramVerificationCodeDialog"_qs);
    setWindowTitle(l.verifyCodeDialogTitle());
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *title = core::makeTextLabel(l.verifyCodeDialogTitle(), this);
    title->setProperty("textStyle", u"titleMedium"_qs);
    layout->addWidget(title);
    auto *instruction = core::makeTextLabel(l.telegramVerificationCodeInstruction(), this);
    instruction->setWordWrap(true);
    layout->addWidget(instruction);
    auto *expiry = core::makeTextLabel(l.telegramVerificationCodeExpires(), this);
    expiry->setProperty("textStyle", u"bodySmall"_qs);
    layout->addWidget(expiry);
    layout->addWidget(core::makeTextLabel(l.verifyCode(), this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(u"telegramVerificationCodeField"_qs);
    m_field->setPlaceholderText(l.enterFourDigitCode());
    // Four characters, with room for the spaces around a pasted code, which the confirmation trims.
    m_field->setMaxLength(6);
    m_field->setAlignment(Qt::AlignCenter);
    QFont big = m_field->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    m_field->setFont(big);
    layout->addWidget(m_field);
    m_error = core::makeTextLabel(this);
    m_error->setObjectName(u"telegramVerificationCodeError"_qs);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    layout->addWidget(m_error);
    m_spinner = new QProgressBar(this);
    // An empty range makes the bar a moving busy indicator, as the check has no measurable
    // progress.
    m_spinner->setRange(0, 0);
    m_spinner->setMaximumHeight(4);
    layout->addWidget(m_spinner);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(l.adminCancel(), this);
    m_cancel->setObjectName(u"telegramVerificationCancelButton"_qs);
    m_cancel->setProperty("variant", u"text"_qs);
    m_confirm = new QPushButton(l.confirm(), this);
    m_confirm->setObjectName(u"telegramVerificationConfirmButton"_qs);
    m_confirm->setProperty("variant", u"filled"_qs);
    m_confirm->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    connect(m_confirm, &QPushButton::clicked, this, &TelegramVerificationCodeDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &TelegramVerificationCodeDialog::cancel);
    // Editing the field withdraws the last error. Without an error there is nothing to redraw, so
    // ordinary typing skips `render`.
    connect(m_field, &QLineEdit::textChanged, this, [this] {
        if (m_errorText) {
            m_errorText.reset();
            render();
        }
    });
    // Needs all the widgets above to exist; it hides the error label and the spinner for the first
    // showing.
    render();
}

void TelegramVerificationCodeDialog::render()
{
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(m_errorText.has_value());
    m_field->setProperty("error", m_errorText.has_value());
    // The style reads the property when the field paints.
    m_field->update();
    m_spinner->setVisible(m_isVerifying);
    m_cancel->setEnabled(!m_isVerifying);
    m_confirm->setEnabled(!m_isVerifying);
}

void TelegramVerificationCodeDialog::confirm()
{
    // The disabled button does not cover direct calls to this public method, so the flag also
    // keeps a second check from starting beside the first.
    if (m_isVerifying)
        return;
    // " 1234 " fills all six places and trims to four, so it passes; " 123 " trims to three and
    // gets the error without a call to `onVerify`.
    const QString code = m_field->text().trimmed();
    if (code.size() != 4) {
        m_errorText = l10n::catalogue().enterFourDigitVerificationCode();
        render();
        return;
    }
    m_isVerifying = true;
    m_errorText.reset();
    render();
    // The task is not tied to the dialog's lifetime, so it gets a QPointer, which turns null if
    // the dialog is destroyed during the wait.
    startDetached(runVerify(QPointer<TelegramVerificationCodeDialog>(this), code), u"Telegram code verify"_qs);
}

QCoro::Task<> TelegramVerificationCodeDialog::runVerify(QPointer<TelegramVerificationCodeDialog> self, QString code)
{
    // Copied into the coroutine frame so that the callable and its captures outlive the dialog if
    // that is destroyed while the check is suspended.
    std::function<QCoro::Task<>(QString)> verify = self->m_actions.onVerify;
    const auto verified = co_await attempt(verify(code));
    // From here on `self` may be null; no member may be touched before this test. A dialog that is
    // gone gets no callback either.
    if (!self)
        co_return;
    if (verified) {
        if (self->m_actions.onSuccess)
            self->m_actions.onSuccess();
        self->m_isVerifying = false;
        self->accept();
        co_return;
    }
    const std::exception_ptr failure = verified.failure();
    // The failure is rethrown just to learn its type. The words are copied out so that the
    // callback and the closing run after the handler has ended; any other exception leaves this
    // empty and goes on to the text markers.
    std::optional<QString> flowEnded;
    try {
        std::rethrow_exception(failure);
    } catch (const TelegramCodeFlowEnded &ended) {
        flowEnded = ended.words();
    } catch (...) {
    }
    if (flowEnded) {
        if (self->m_actions.onError)
            self->m_actions.onError(*flowEnded);
        self->m_isVerifying = false;
        // Names the base class on purpose: the override would also call `onCancel`, and this
        // ending has already been reported through `onError`.
        self->QDialog::reject();
        co_return;
    }
    // Two texts come from one failure: `text` is searched for the markers below, while `message`
    // is what the user reads.
    const LogText text = stripExceptionPrefix(verified.describeForLog());
    const QString message = ErrorDisplayHelper::getErrorMessage(failure, l10n::catalogue().operationFailed());
    // The service hands the server's Chinese texts on in English, so both forms end the dialog.
    const QStringList fatal = {u"已過期"_qs,
                               u"已使用"_qs,
                               u"請先"_qs,
                               u"IP"_qs,
                               u"設備"_qs,
                               u"expired"_qs,
                               u"already been used"_qs,
                               u"tap the login link"_qs,
                               u"Device does not match"_qs};
    for (const QString &marker : fatal) {
        if (text.contains(marker)) {
            if (self->m_actions.onError)
                self->m_actions.onError(message);
            self->m_isVerifying = false;
            self->QDialog::reject();
            co_return;
        }
    }
    // The refusal can be mended by another try: the dialog stays open with the message, and
    // clearing the flag enables the buttons again.
    self->m_isVerifying = false;
    self->m_errorText = message;
    self->render();
}

void TelegramVerificationCodeDialog::cancel()
{
    // Goes through the override, so the button gets the same busy guard and `onCancel` call as the
    // other ways of closing.
    reject();
}

void TelegramVerificationCodeDialog::reject()
{
    if (m_isVerifying)
        return;
    if (m_actions.onCancel)
        m_actions.onCancel();
    QDialog::reject();
}

} // namespace porlu::core
