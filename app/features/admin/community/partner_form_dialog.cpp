/*
 * Builds a text-field dialog with an error line above its buttons. Without setSubmit a valid form
 * just closes; with it, the submitter sends while the dialog stays open, and refusals land under a
 * named field or on that line.
 */
#include "features/admin/community/partner_form_dialog.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"

#include <QLabel>
#include <QPushButton>

namespace porlu::features::admin {

PartnerFormDialog::PartnerFormDialog(const QString &name, const QString &title, QList<PartnerField> fields,
                                     const QString &confirm, QWidget *parent)
    : core::TextFieldsDialog(name, title, std::move(fields), confirm, parent)
{
    m_formError = core::makeTextLabel(this);
    m_formError->setObjectName(name + u"Error"_qs);
    m_formError->setWordWrap(true);
    core::setTextColour(m_formError, core::kitScheme(this).error);
    m_formError->hide();
    addAboveButtons(m_formError);
}

void PartnerFormDialog::submitValid()
{
    if (m_submitter)
        m_submitter->submit();
    else
        accept();
}

void PartnerFormDialog::setSubmit(AdminFormSubmitter::Submit submit, FormRefusalRules rules)
{
    // Calling setSubmit again replaces the earlier submitter; on the first call the pointer is
    // null and delete does nothing.
    delete m_submitter;
    m_submitter = new AdminFormSubmitter(this, nullptr, {confirmButton(), cancelButton()}, std::move(submit));
    m_submitter->setErrorLine(m_formError);
    // Returning false says no field matches the key, so the reason belongs on the general error
    // line.
    m_submitter->setRules(std::move(rules), [this](const QString &key, const QString &reason) {
        QLabel *error = errorLabel(key);
        if (!error)
            return false;
        error->setText(reason);
        error->show();
        return true;
    });
}

} // namespace porlu::features::admin

#include "core/ui_kit/text_styles.h"
#include "moc_partner_form_dialog.cpp"
