#include "features/admin/members/reset_password_dialog.h"

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/members/member_password.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/api/api/auth_api.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

QLabel *resetErrorLabel(const QString &objectName, QWidget *parent)
{
    QLabel *label = makePlainLabel(
        QString(), themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, kitScheme(parent).error), parent);
    label->setObjectName(objectName);
    label->hide();
    return label;
}

void showResetError(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

QToolButton *resetIconButton(const QString &icon, const QString &label, const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(kitIcon(icon, kitScheme(parent).onSurfaceVariant, 20));
    button->setToolTip(core::plainToolTip(label));
    button->setAccessibleName(label);
    button->setAutoRaise(true);
    return button;
}

// Puts `text` on the system clipboard; false when there is none.
bool copyMemberPassword(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(text);
    return true;
}

void applyResetMargins(QWidget *dialog, QWidget *context)
{
    const QWidget *window = context ? context->window() : nullptr;
    const int side = window && window->width() < 650 ? 16 : 40;
    if (QLayout *layout = dialog->layout())
        layout->setContentsMargins(side, 24, side, 24);
}

} // namespace

QString resetMemberLine(const api::AdminMemberResponse &member)
{
    return u"用戶："_qs + member.username + u" ("_qs + member.email.value_or(QString()) + u")"_qs;
}

ResetPasswordDialog::ResetPasswordDialog(QWidget *context, api::AdminMemberResponse member, const api::AuthApi &auth,
                                         DirectPasswordReset direct, CodePasswordReset byCode)
    : AdminDialogFrame(context, u"resetPasswordDialog"_qs, u"重置用戶密碼"_qs, l10n::catalogue().confirmReset(),
                       u"取消"_qs, false)
    , m_member(std::move(member))
    , m_auth(auth)
    , m_direct(std::move(direct))
    , m_byCode(std::move(byCode))
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    applyResetMargins(this, context);
    QFont bold = titleLabel()->font();
    bold.setBold(true);
    titleLabel()->setFont(bold);
    confirmButton()->setAccessibleName(l.confirmReset());
    cancelButton()->setAccessibleName(u"取消重設密碼"_qs);

    m_memberLine = makePlainLabel(resetMemberLine(m_member), UIText::bodyMedium(this), this);
    m_memberLine->setObjectName(u"resetPasswordMember"_qs);
    m_memberLine->setWordWrap(true);
    body()->addWidget(m_memberLine);

    auto *modeRow = new QHBoxLayout;
    m_directMode = new QRadioButton(u"直接重置"_qs, this);
    m_directMode->setObjectName(u"resetPasswordDirectMode"_qs);
    m_codeMode = new QRadioButton(u"驗證碼重置"_qs, this);
    m_codeMode->setObjectName(u"resetPasswordCodeMode"_qs);
    auto *modes = new QButtonGroup(this);
    modes->addButton(m_directMode);
    modes->addButton(m_codeMode);
    m_directMode->setChecked(true);
    // Without a code callback there is nobody to hand a code to.
    m_codeMode->setVisible(bool(m_byCode));
    modeRow->addWidget(m_directMode);
    modeRow->addWidget(m_codeMode);
    modeRow->addStretch(1);
    body()->addLayout(modeRow);

    m_codeRow = new QWidget(this);
    auto *codeLayout = new QVBoxLayout(m_codeRow);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    auto *codeLine = new QHBoxLayout;
    m_code = new QLineEdit(m_codeRow);
    m_code->setObjectName(u"resetPasswordCode"_qs);
    m_code->setPlaceholderText(l.verifyCode());
    m_code->setAccessibleName(l.verifyCode());
    codeLine->addWidget(m_code, 1);
    m_sendCode = makeFilledButton(l.sendVerificationCode(), m_codeRow);
    m_sendCode->setObjectName(u"resetPasswordSendCode"_qs);
    m_sendCode->setAccessibleName(l.sendVerificationCode());
    codeLine->addWidget(m_sendCode);
    codeLayout->addLayout(codeLine);
    m_codeError = resetErrorLabel(u"resetPasswordCodeError"_qs, m_codeRow);
    codeLayout->addWidget(m_codeError);
    body()->addWidget(m_codeRow);

    m_sourceRow = new QWidget(this);
    auto *sourceLayout = new QHBoxLayout(m_sourceRow);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    m_generated = new QRadioButton(u"自動生成密碼"_qs, m_sourceRow);
    m_generated->setObjectName(u"resetPasswordGenerated"_qs);
    m_typed = new QRadioButton(u"手動輸入密碼"_qs, m_sourceRow);
    m_typed->setObjectName(u"resetPasswordTyped"_qs);
    auto *sources = new QButtonGroup(this);
    sources->addButton(m_generated);
    sources->addButton(m_typed);
    m_generated->setChecked(true);
    sourceLayout->addWidget(m_generated);
    sourceLayout->addWidget(m_typed);
    sourceLayout->addStretch(1);
    body()->addWidget(m_sourceRow);

    body()->addWidget(makePlainLabel(
        l.newPassword2(), themeTextStyle(this, TextStyle::labelLarge, std::nullopt, scheme.onSurfaceVariant), this));
    auto *passwordLine = new QHBoxLayout;
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"resetPasswordField"_qs);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setAccessibleName(l.newPassword2());
    passwordLine->addWidget(m_password, 1);
    m_regenerate = resetIconButton(u"refresh"_qs, l.regenerate(), u"resetPasswordRegenerate"_qs, this);
    m_copy = resetIconButton(u"content_copy"_qs, l.copyPassword(), u"resetPasswordCopy"_qs, this);
    passwordLine->addWidget(m_regenerate);
    passwordLine->addWidget(m_copy);
    body()->addLayout(passwordLine);
    m_passwordError = resetErrorLabel(u"resetPasswordFieldError"_qs, this);
    body()->addWidget(m_passwordError);

    m_strongNote = makePlainLabel(u"已生成強密碼（12位，包含大小寫字母、數字和特殊字符）"_qs,
                                  themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.primary), this);
    m_strongNote->setObjectName(u"resetPasswordStrongNote"_qs);
    m_strongNote->setWordWrap(true);
    m_strongNote->setStyleSheet(u"QLabel { background: %1; border-radius: 8px; padding: 8px 12px; }"_qs.arg(
        cssColor(withOpacity(scheme.primaryContainer, 0.35))));
    body()->addWidget(m_strongNote);

    connect(m_directMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            modeChosen();
    });
    connect(m_codeMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            modeChosen();
    });
    connect(m_generated, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            sourceChosen();
    });
    connect(m_typed, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            sourceChosen();
    });
    connect(m_regenerate, &QToolButton::clicked, this, &ResetPasswordDialog::generatePassword);
    connect(m_copy, &QToolButton::clicked, this, &ResetPasswordDialog::copyPassword);
    connect(m_sendCode, &QPushButton::clicked, this, &ResetPasswordDialog::sendVerificationCode);
    generatePassword();
    refreshFields();
}

bool ResetPasswordDialog::isCodeMode() const
{
    return m_codeMode->isChecked();
}

bool ResetPasswordDialog::isGenerated() const
{
    return !isCodeMode() && m_generated->isChecked();
}

void ResetPasswordDialog::modeChosen()
{
    if (isCodeMode())
        m_code->clear();
    else
        // Back in direct mode the password is a fresh generated one, whatever the source choice shows.
        generatePassword();
    showResetError(m_codeError, QString());
    showResetError(m_passwordError, QString());
    refreshFields();
}

void ResetPasswordDialog::sourceChosen()
{
    if (m_generated->isChecked())
        generatePassword();
    else
        m_password->clear();
    showResetError(m_passwordError, QString());
    refreshFields();
}

void ResetPasswordDialog::generatePassword()
{
    m_password->setText(generateMemberPassword());
}

void ResetPasswordDialog::copyPassword()
{
    if (!copyMemberPassword(m_password->text())) {
        AppToast::error(this, l10n::catalogue().copyFailed(u"no clipboard"_qs));
        return;
    }
    AppToast::info(this, l10n::catalogue().passwordCopiedToClipboard());
}

void ResetPasswordDialog::refreshFields()
{
    const bool code = isCodeMode();
    const bool generated = isGenerated();
    m_codeRow->setVisible(code);
    m_sourceRow->setVisible(!code);
    m_password->setReadOnly(generated);
    m_regenerate->setVisible(generated);
    m_copy->setVisible(generated);
    m_strongNote->setVisible(generated);
    adjustSize();
}

bool ResetPasswordDialog::checkInput()
{
    const QString passwordProblem = memberPasswordProblem(m_password->text());
    showResetError(m_passwordError, passwordProblem);
    QString codeProblem;
    if (isCodeMode() && m_code->text().isEmpty())
        codeProblem = u"請輸入驗證碼"_qs;
    showResetError(m_codeError, codeProblem);
    return passwordProblem.isEmpty() && codeProblem.isEmpty();
}

void ResetPasswordDialog::setSending(bool sending)
{
    m_sending = sending;
    updateConfirm();
    cancelButton()->setEnabled(!isBusy());
    m_sendCode->setEnabled(!isBusy());
}

void ResetPasswordDialog::sendVerificationCode()
{
    if (isBusy())
        return;
    m_sends.launch(sendCodeTo(m_member.email.value_or(QString())), u"ResetPasswordDialog.sendCode"_qs);
}

QCoro::Task<> ResetPasswordDialog::sendCodeTo(QString email)
{
    setSending(true);
    if (email.isEmpty()) {
        // Nothing to send to: no request goes out.
        setSending(false);
        AppToast::error(this, u"發送驗證碼失敗: 這位用戶沒有電子郵件"_qs);
        co_return;
    }
    const Outcome<void> sent = co_await m_sends.guard(attempt(m_auth.forgotPassword(email)));
    setSending(false);
    if (sent)
        AppToast::info(this, u"驗證碼已發送到 "_qs + email);
    else
        AppToast::error(this, adminFailureText(u"發送驗證碼失敗: "_qs, sent.failure()));
}

bool ResetPasswordDialog::readyToConfirm() const
{
    return !m_sending;
}

QCoro::Task<bool> ResetPasswordDialog::runAction()
{
    if (!checkInput())
        co_return false;
    m_sendCode->setEnabled(false);
    const QString password = m_password->text();
    const QString code = m_code->text();
    const NewPasswordSource source = isGenerated() ? NewPasswordSource::generated : NewPasswordSource::typed;
    QCoro::Task<> reset = isCodeMode() ? m_byCode(code, password) : m_direct(password, source);
    const Outcome<void> done = co_await attempt(std::move(reset));
    m_sendCode->setEnabled(true);
    // A failed callback keeps the dialog open; the frame reports it.
    if (!done)
        std::rethrow_exception(done.failure());
    co_return true;
}

void ResetPasswordDialog::reject()
{
    if (m_sending)
        return;
    AdminDialogFrame::reject();
}

void ResetPasswordDialog::done(int result)
{
    // Nothing keeps the typed or generated password once the dialog goes.
    m_password->clear();
    m_code->clear();
    AdminDialogFrame::done(result);
}

QCoro::Task<> showResetPasswordDialog(QWidget *context, api::AdminMemberResponse member, const api::AuthApi &auth,
                                      DirectPasswordReset direct, CodePasswordReset byCode)
{
    auto *dialog = new ResetPasswordDialog(context, std::move(member), auth, std::move(direct), std::move(byCode));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Completer<bool> closed;
    QObject::connect(dialog, &QDialog::finished, dialog, [closed](int) mutable { closed.complete(true); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    dialog->open();
    co_await closed.value();
}

QString passwordConfirmationLine(NewPasswordSource source)
{
    if (source == NewPasswordSource::typed)
        return l10n::catalogue().adminMemberTypedPasswordSet();
    return u"新密碼已生成，請妥善保存："_qs;
}

QCoro::Task<> showPasswordConfirmationDialog(QWidget *context, const api::AdminMemberResponse &member, QString password,
                                             NewPasswordSource source)
{
    const auto &l = l10n::catalogue();
    auto *dialog = new QDialog(context);
    dialog->setObjectName(u"passwordConfirmationDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setMinimumWidth(360);
    const AppColorScheme &scheme = kitScheme(dialog);
    auto *layout = new QVBoxLayout(dialog);
    layout->setSpacing(12);
    applyResetMargins(dialog, context);
    QLabel *title = makePlainLabel(u"密碼重置成功"_qs, UIText::headingSmall(dialog), dialog);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    QLabel *memberText = makePlainLabel(resetMemberLine(member), UIText::bodyMedium(dialog), dialog);
    memberText->setObjectName(u"passwordConfirmationMember"_qs);
    layout->addWidget(memberText);
    QLabel *line = makePlainLabel(passwordConfirmationLine(source), UIText::bodyMedium(dialog), dialog);
    line->setObjectName(u"passwordConfirmationLine"_qs);
    line->setWordWrap(true);
    layout->addWidget(line);

    auto *box = new QFrame(dialog);
    box->setObjectName(u"passwordConfirmationBox"_qs);
    box->setStyleSheet(u"QFrame#passwordConfirmationBox { border: 1px solid %1; border-radius: 8px; }"_qs.arg(
        cssColor(scheme.outlineVariant)));
    auto *boxLine = new QHBoxLayout(box);
    QLabel *shown = makePlainLabel(password, UIText::bodyMedium(dialog), box);
    shown->setObjectName(u"passwordConfirmationPassword"_qs);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setBold(true);
    mono.setPixelSize(16);
    shown->setFont(mono);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    boxLine->addWidget(shown, 1);
    QToolButton *copy = resetIconButton(u"content_copy"_qs, l.copyPassword(), u"passwordConfirmationCopy"_qs, box);
    boxLine->addWidget(copy);
    layout->addWidget(box);
    QObject::connect(copy, &QToolButton::clicked, dialog, [dialog, shown] {
        if (copyMemberPassword(shown->text()))
            AppToast::info(dialog, u"密碼已複製到剪貼板"_qs);
        else
            AppToast::error(dialog, l10n::catalogue().copyFailed(u"no clipboard"_qs));
    });

    QLabel *warning = makePlainLabel(u"注意：此密碼僅顯示一次，請立即通知用戶並要求其登入後修改密碼。"_qs,
                                     themeTextStyle(dialog, TextStyle::bodySmall, std::nullopt, scheme.error), dialog);
    warning->setObjectName(u"passwordConfirmationWarning"_qs);
    warning->setWordWrap(true);
    layout->addWidget(warning);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *ok = makeFilledButton(u"確認"_qs, dialog);
    ok->setObjectName(u"passwordConfirmationOk"_qs);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // The password leaves with the dialog.
    QObject::connect(dialog, &QDialog::finished, shown, &QLabel::clear);
    password.clear();

    Completer<bool> closed;
    QObject::connect(dialog, &QDialog::finished, dialog, [closed](int) mutable { closed.complete(true); });
    QObject::connect(dialog, &QObject::destroyed, [closed]() mutable { closed.complete(false); });
    dialog->open();
    co_await closed.value();
}

} // namespace porlu::features::admin

#include "moc_reset_password_dialog.cpp"
