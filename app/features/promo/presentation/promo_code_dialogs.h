#pragma once

#include "porlu/api/model/promo_code.h"

#include <QDialog>

class QPushButton;

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::promo {

// The name and description of the shown code. Save closes with acceptance, unchecked; the caller reads the
// fields in its handler of `accepted`. Deletes itself when closed.
class PromoCodeEditDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PromoCodeEditDialog(const api::PromoCode &code, QWidget *parent = nullptr);

    core::AppTextField *nameField() const { return m_name; }
    core::AppTextField *descriptionField() const { return m_description; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    core::AppTextField *m_name;
    core::AppTextField *m_description;
    QPushButton *m_save;
    QPushButton *m_cancel;
};

// The application for a code: a name (required), a preferred code and a description. Submit closes with
// acceptance only when the name is not blank. Deletes itself when closed.
class PromoCodeApplyDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PromoCodeApplyDialog(QWidget *parent = nullptr);

    core::AppTextField *nameField() const { return m_name; }
    core::AppTextField *codeField() const { return m_code; }
    core::AppTextField *descriptionField() const { return m_description; }
    QPushButton *submitButton() const { return m_submit; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void submit();

    core::AppTextField *m_name;
    core::AppTextField *m_code;
    core::AppTextField *m_description;
    QPushButton *m_submit;
    QPushButton *m_cancel;
};

} // namespace porlu::features::promo
