/*
 * Builds two dialogs: one asks whether to cancel an order, the other takes a verification code.
 * Both report only a confirmed choice, through a callback that runs after the dialog has been
 * accepted; dismissing them calls nothing. Both delete themselves on close, so a caller that keeps
 * a pointer needs a guarded one such as QPointer. The code is checked twice, for its maximum
 * length while typing and for its exact length on confirm.
 */
#include "features/orders/presentation/widgets/order_dialogs.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace porlu::features::orders {

using namespace core;

namespace {

// At most six characters of code; blanks around them do not count, they are trimmed on confirm.
class CodeValidator final : public QValidator
{
public:
    using QValidator::QValidator;
    // Too short a code is Acceptable as well, so Enter and editing behave normally and submit()
    // has to check for the full length. With a length of six, " 123456 " passes because only the
    // trimmed part counts, while a seventh character makes the input Invalid and the line edit
    // refuses it.
    State validate(QString &input, int &) const override
    {
        return input.trimmed().size() <= VerifyCodeDialog::kCodeLength ? Acceptable : Invalid;
    }
};

// Creates the dialog with heading and message but does not open it. The caller appends its buttons
// to the QVBoxLayout set here. Object names of the labels are built from name, as in
// "cancelOrderDialogTitle".
QDialog *dialogFrame(QWidget *context, const QString &name, const QString &title, const QString &message)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    auto *heading = makePlainLabel(title, UIText::headingSmall(context), dialog);
    heading->setObjectName(name + u"Title"_qs);
    column->addWidget(heading);
    auto *text = makePlainLabel(message, UIText::bodyMedium(context), dialog);
    text->setObjectName(name + u"Message"_qs);
    text->setWordWrap(true);
    column->addWidget(text);
    return dialog;
}

} // namespace

QDialog *showCancelOrderDialog(QWidget *context, std::function<void()> onConfirm)
{
    const auto &l10n = l10n::catalogue();
    QDialog *dialog = dialogFrame(context, u"cancelOrderDialog"_qs, l10n.confirmCancel(), l10n.confirmCancelMessage());
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *keep = makeTextButton(l10n.cancel(), dialog);
    keep->setObjectName(u"cancelOrderDialogKeepButton"_qs);
    keep->setAccessibleName(l10n.keepOrderSemantics());
    QObject::connect(keep, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addWidget(keep);
    QPushButton *confirm = makeTextButton(l10n.withdrawConfirm(), dialog);
    confirm->setObjectName(u"cancelOrderDialogConfirmButton"_qs);
    confirm->setAccessibleName(l10n.confirmCancelOrderSemantics());
    core::setButtonInk(confirm, kitScheme(context).error);
    // accept() comes first, so the dialog is already hidden when the callback runs and may show
    // something of its own. Deletion on close is deferred to the event loop, which keeps the
    // captured callback alive during the call.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog, onConfirm = std::move(onConfirm)] {
        dialog->accept();
        if (onConfirm)
            onConfirm();
    });
    buttons->addWidget(confirm);
    // The cast relies on dialogFrame installing a QVBoxLayout; another layout type there would
    // make it invalid.
    static_cast<QVBoxLayout *>(dialog->layout())->addLayout(buttons);
    // open() shows the dialog window-modal and returns at once, so the answer arrives only through
    // onConfirm.
    dialog->open();
    return dialog;
}

// Only builds the dialog; whoever creates it has to show it. The context serves as both parent and
// source of the text styles.
VerifyCodeDialog::VerifyCodeDialog(QWidget *context, std::function<void(QString)> onCode)
    : QDialog(context)
    , m_onCode(std::move(onCode))
{
    const auto &l10n = l10n::catalogue();
    setObjectName(u"verifyCodeDialog"_qs);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(l10n.verifyCodeDialogTitle());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    auto *heading = makePlainLabel(l10n.verifyCodeDialogTitle(), UIText::headingSmall(context), this);
    column->addWidget(heading);
    auto *prompt = makePlainLabel(l10n.courierVerificationCodePrompt(), UIText::bodyMedium(context), this);
    prompt->setWordWrap(true);
    column->addWidget(prompt);
    m_field = new AppTextField(
        AppTextField::Options{
            .label = l10n.verifyCode(),
            .hint = l10n.sixDigitCodeHint(),
            .keyboardType = KeyboardType::number,
        },
        this);
    m_field->setObjectName(u"verifyCodeField"_qs);
    // setValidator does not take ownership, so the line edit is made the validator's parent to
    // have it deleted along with the field.
    m_field->lineEdit()->setValidator(new CodeValidator(m_field->lineEdit()));
    column->addWidget(m_field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeTextButton(l10n.cancel(), this);
    cancel->setObjectName(u"verifyCodeDialogCancelButton"_qs);
    cancel->setAccessibleName(cancel->text());
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    QPushButton *confirm = makeFilledButton(l10n.withdrawConfirm(), this);
    confirm->setObjectName(u"verifyCodeDialogConfirmButton"_qs);
    confirm->setAccessibleName(confirm->text());
    connect(confirm, &QPushButton::clicked, this, &VerifyCodeDialog::submit);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
}

// A code of the wrong length leaves the dialog open with its text kept, so the user can correct
// it. For example, " 12345 " trims to five characters and brings the warning, while " 123456 " is
// passed on without its blanks.
void VerifyCodeDialog::submit()
{
    const QString code = m_field->text().trimmed();
    if (code.size() != kCodeLength) {
        // The toast goes to the parent if there is one, and to the dialog itself otherwise.
        AppToast::warning(parentWidget() ? parentWidget() : this, l10n::catalogue().sixDigitVerificationRequired());
        return;
    }
    // The copy keeps the callback independent of the dialog, which accept() closes and thereby
    // schedules for deletion.
    std::function<void(QString)> onCode = m_onCode;
    accept();
    if (onCode)
        onCode(code);
}

} // namespace porlu::features::orders

#include "moc_order_dialogs.cpp"
