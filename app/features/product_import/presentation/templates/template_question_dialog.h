#pragma once

#include <QCoroTask>

#include <QString>

class QWidget;

namespace porlu::features::product_import {

// What a yes-or-no question of the template pages says; the objects are named `<objectName>`,
// `<objectName>CancelButton` and `<objectName>ConfirmButton`.
struct TemplateQuestion {
    QString objectName;
    QString title;
    QString message;
    QString confirmText;
    QString cancelAccessibleName;
    QString confirmAccessibleName;
    bool confirmInErrorColour = false;
};

// Asks modally over `context`; true only when the confirm button answered, false for Cancel, dismissing the
// dialog or the context going away.
QCoro::Task<bool> askTemplateQuestion(QWidget *context, const TemplateQuestion &question);

} // namespace porlu::features::product_import
