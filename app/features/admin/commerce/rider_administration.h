#pragma once

#include "features/admin/framework/presentation/widgets/admin_form_dialog.h"

#include "porlu/api/model/deliveryer.h"
#include "porlu/api/model/deliveryer_update_param.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class QLabel;
class QWidget;

namespace porlu::api {
class AdminDeliveryApi;
} // namespace porlu::api

namespace porlu::features::admin {

// What the riders page and the errand service page share.

struct AdminDeliveryServices {
    api::AdminDeliveryApi &delivery;
};

// The rider's delivery areas, comma separated.
QString riderAreasText(const api::Deliveryer &rider);
// The order the rider is delivering, "None" for none.
QString riderOrderText(const api::Deliveryer &rider);
// A label that shows its text as typed.
QLabel *riderPlainLabel(const QString &text, QWidget *parent);

// The edit form of a rider: display name, delivery areas and status, the status items named by the page.
QList<FormFieldConfig> riderFormFields(const QString &enabledWord, const QString &disabledWord);
QVariantMap riderFormValues(const api::Deliveryer &rider);
// The update the filled form asks for.
api::DeliveryerUpdateParam riderUpdateFrom(const FormStateData &form);

} // namespace porlu::features::admin
