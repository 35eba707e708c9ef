/*
 * Builds two modal-style forms from the same helpers: a titled column, named text fields, a grey
 * note and a row of buttons pushed to the right. Neither form sends anything; the result is only
 * QDialog's accepted or rejected signal, and the entered text stays in the fields for whoever
 * opened the dialog. Since the dialogs delete themselves on closing, that text has to be read
 * while accepted is being handled. The forms differ in their confirming button: one accepts at
 * once, the other goes through a check first.
 */
#include "features/promo/presentation/promo_code_dialogs.h"

#include "app_localizations.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::promo {

using namespace core;

namespace {

// Upper bound of the dialog width, and the width assumed when there is no parent window to
// measure.
constexpr int kPromoDialogMaxWidth = 560;
constexpr int kPromoDialogMinWidth = 360;

// Prepares the dialog's own settings and returns the layout that the constructors fill from top to
// bottom. The parent is used only for measuring and for theme styles; the widgets belong to the
// dialog.
QVBoxLayout *promoDialogColumn(QDialog *dialog, const QString &title, QWidget *parent)
{
    // Requires the dialog to be created with new: a dialog on the stack would be deleted a second
    // time.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    // As wide as the window allows, up to 560.
    const int window = parent && parent->window() ? parent->window()->width() - 48 : kPromoDialogMaxWidth;
    // The clamped value is a minimum, so a narrow window still lets the dialog grow to 560. A 500
    // wide window gives 500 - 48 = 452; a 380 wide one gives 332, raised to 360; from 608 up,
    // minimum and maximum are both 560 and the width is fixed.
    dialog->setMinimumWidth(std::clamp(window, kPromoDialogMinWidth, kPromoDialogMaxWidth));
    dialog->setMaximumWidth(kPromoDialogMaxWidth);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(16);
    QLabel *heading = makePlainLabel(title, UIText::headingSmall(parent), dialog);
    heading->setObjectName(u"promoDialogTitle"_qs);
    column->addWidget(heading);
    return column;
}

// Makes a field without a validator. One line keeps the default options; more than one switches to
// multiline input with that number as the limit.
AppTextField *promoDialogField(QDialog *dialog, const QString &objectName, const QString &label,
                               std::optional<QString> hint, int lines)
{
    AppTextField::Options options;
    options.label = label;
    options.hint = std::move(hint);
    if (lines > 1) {
        options.keyboardType = KeyboardType::multiline;
        options.maxLines = lines;
    }
    auto *field = new AppTextField(std::move(options), dialog);
    field->setObjectName(objectName);
    return field;
}

void addPromoNote(QVBoxLayout *column, QDialog *dialog, const QString &text, QWidget *parent)
{
    QLabel *note = makePlainLabel(
        text, themeTextStyle(parent, TextStyle::bodySmall, std::nullopt, kitScheme(parent).onSurfaceVariant), dialog);
    note->setObjectName(u"promoDialogNote"_qs);
    note->setWordWrap(true);
    column->addWidget(note);
}

// Hands back the button it was given, so that making, naming and storing it fit in one expression.
QPushButton *promoDialogButton(QPushButton *button, const QString &objectName, const QString &accessibleName)
{
    button->setObjectName(objectName);
    button->setAccessibleName(accessibleName);
    return button;
}

} // namespace

// Prefills the fields from the given code and keeps no reference to it, so later changes to that
// object don't reach the dialog.
PromoCodeEditDialog::PromoCodeEditDialog(const api::PromoCode &code, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"promoCodeEditDialog"_qs);
    const auto &l = l10n::catalogue();
    QVBoxLayout *column = promoDialogColumn(this, l.promoEditTitle(), parent);
    m_name = promoDialogField(this, u"promoEditNameField"_qs, l.name(), std::nullopt, 1);
    m_name->setText(code.name);
    column->addWidget(m_name);
    m_description =
        promoDialogField(this, u"promoEditDescriptionField"_qs, l.transactionDescription(), std::nullopt, 4);
    // A missing description appears as an empty field, so on reading it back, missing and emptied
    // look the same.
    m_description->setText(code.description.value_or(QString()));
    column->addWidget(m_description);
    addPromoNote(column, this, l.promoCodeImmutableNotice(), parent);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel =
        promoDialogButton(makeTextButton(l.cancel(), this), u"promoEditCancelButton"_qs, l.promoCancelEditSemantic());
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_save = promoDialogButton(makeFilledButton(l.save(), this), u"promoEditSaveButton"_qs, l.promoSaveEditSemantic());
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
}

// Starts with empty fields. Only the name has a validator, which the submit button consults before
// the dialog may close.
PromoCodeApplyDialog::PromoCodeApplyDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"promoCodeApplyDialog"_qs);
    const auto &l = l10n::catalogue();
    QVBoxLayout *column = promoDialogColumn(this, l.promoApplyTitle(), parent);
    AppTextField::Options name;
    name.label = l.promoCodeNameRequired();
    name.hint = l.promoCodeNameHint();
    // Looks the message up when it runs instead of capturing the constructor's local reference.
    // Spaces alone count as blank.
    name.validator = [](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return l10n::catalogue().promoCodeNameRequiredError();
        return std::nullopt;
    };
    // Built directly because promoDialogField takes no validator.
    m_name = new AppTextField(std::move(name), this);
    m_name->setObjectName(u"promoApplyNameField"_qs);
    column->addWidget(m_name);
    m_code = promoDialogField(this, u"promoApplyCodeField"_qs, l.promoPreferredCodeOptional(),
                              l.promoPreferredCodeHint(), 1);
    column->addWidget(m_code);
    m_description = promoDialogField(this, u"promoApplyDescriptionField"_qs, l.promoDescriptionOptional(),
                                     l.promoDescriptionHint(), 4);
    column->addWidget(m_description);
    addPromoNote(column, this, l.promoApplyReviewNotice(), parent);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel =
        promoDialogButton(makeTextButton(l.cancel(), this), u"promoApplyCancelButton"_qs, l.promoCancelApplySemantic());
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_submit = promoDialogButton(makeFilledButton(l.promoSubmitApply(), this), u"promoApplySubmitButton"_qs,
                                 l.promoSubmitApplySemantic());
    // Goes to submit rather than accept; a direct connection to accept would close the dialog with
    // a blank name.
    connect(m_submit, &QPushButton::clicked, this, &PromoCodeApplyDialog::submit);
    buttons->addWidget(m_submit);
    column->addLayout(buttons);
}

// When validation fails the dialog stays open with the typed text kept.
void PromoCodeApplyDialog::submit()
{
    if (m_name->validate())
        accept();
}

} // namespace porlu::features::promo

#include "moc_promo_code_dialogs.cpp"
