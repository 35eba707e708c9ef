/*
 * Supplies the text fields and the scrolling column that the knowledge dialogs are assembled from.
 * Callers get the column first, then add fields to it.
 */
#include "features/admin/operations/knowledge_form.h"

#include "core/ui_kit/app_text_field.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

std::function<std::optional<QString>(const QString &)> knowledgeRequired(const QString &message)
{
    // Blanks are text here: an administrator's entry goes as typed.
    return [message](const QString &text) { return text.isEmpty() ? std::optional<QString>(message) : std::nullopt; };
}

} // namespace

// Validation is attached here once, by passing a non-empty `required`; callers still have to call
// validate() on the field themselves.
AppTextField *knowledgeField(const QString &objectName, const QString &label, int lines, const QString &required,
                             QWidget *parent)
{
    AppTextField::Options options;
    options.label = label;
    options.maxLines = lines;
    options.keyboardType = lines > 1 ? KeyboardType::multiline : KeyboardType::text;
    if (!required.isEmpty())
        options.validator = knowledgeRequired(required);
    auto *field = new AppTextField(std::move(options), parent);
    field->setObjectName(objectName);
    return field;
}

// The form's column inside a scroll area, as wide as the dialog's form.
QVBoxLayout *knowledgeFormColumn(QVBoxLayout *body, int width, QWidget *owner)
{
    auto *scroller = new QScrollArea(owner);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *form = new QWidget(scroller);
    form->setMaximumWidth(width);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    scroller->setWidget(form);
    // The stretch of 1 gives the scroll area the spare height of the dialog's body, so a long form
    // scrolls inside it. The returned column belongs to the form widget, not to `body`.
    body->addWidget(scroller, 1);
    return column;
}

} // namespace porlu::features::admin
