#pragma once

#include "features/admin/framework/admin_form_refusal.h"

#include "core/widgets/text_fields_dialog.h"

#include <QList>
#include <QString>

class QLabel;

namespace porlu::features::admin {

// One field of a community partner dialog.
using PartnerField = core::DialogTextField;

// The shared form of text fields that can also send while it shows, keeping what was typed on a refusal.
class PartnerFormDialog : public core::TextFieldsDialog
{
    Q_OBJECT

public:
    PartnerFormDialog(const QString &name, const QString &title, QList<PartnerField> fields, const QString &confirm,
                      QWidget *parent = nullptr);

    // Sends while the dialog shows once every field passes: success accepts it; a refusal keeps it open with
    // what was typed and says why under the field the rules name, else under the fields.
    void setSubmit(AdminFormSubmitter::Submit submit, FormRefusalRules rules = {});
    QLabel *formError() const { return m_formError; }
    bool isSubmitting() const { return m_submitter && m_submitter->isRunning(); }

protected:
    void submitValid() override;

private:
    QLabel *m_formError = nullptr;
    AdminFormSubmitter *m_submitter = nullptr;
};

} // namespace porlu::features::admin
