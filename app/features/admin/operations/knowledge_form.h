#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::admin {

// What the knowledge dialogs' forms are built from.

// A text field of the knowledge forms; a non-empty `required` is the message shown while it is empty.
core::AppTextField *knowledgeField(const QString &objectName, const QString &label, int lines, const QString &required,
                                   QWidget *parent);
// The form's column inside a scroll area, as wide as the dialog's form.
QVBoxLayout *knowledgeFormColumn(QVBoxLayout *body, int width, QWidget *owner);

} // namespace porlu::features::admin
