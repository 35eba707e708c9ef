#include "features/admin/commerce/rider_administration.h"

#include "features/admin/commerce/delivery_management_page.h"

#include "core/ui_kit/plain_text.h"

#include <QLabel>

namespace porlu::features::admin {

QString riderAreasText(const api::Deliveryer &rider)
{
    return rider.deliveryAreas.items().join(u", "_qs);
}

QString riderOrderText(const api::Deliveryer &rider)
{
    // An empty order id is no order.
    if (!rider.deliveringOrderId || rider.deliveringOrderId->isEmpty())
        return u"None"_qs;
    return *rider.deliveringOrderId;
}

QLabel *riderPlainLabel(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}


QList<FormFieldConfig> riderFormFields(const QString &enabledWord, const QString &disabledWord)
{
    QList<FormFieldConfig> fields;
    fields.append(FormFieldConfig{.key = u"displayName"_qs,
                                  .label = u"顯示名稱"_qs,
                                  .validator = [](const QVariant &value) -> std::optional<QString> {
                                      if (value.toString().trimmed().isEmpty())
                                          return u"請輸入顯示名稱"_qs;
                                      return std::nullopt;
                                  },
                                  .isRequired = true});
    fields.append(FormFieldConfig{.key = u"deliveryAreas"_qs,
                                  .label = u"配送區域"_qs,
                                  .validator = [](const QVariant &value) -> std::optional<QString> {
                                      if (DeliveryManagementPage::parseDeliveryAreas(value.toString()).isEmpty())
                                          return u"請輸入至少一個配送區域"_qs;
                                      return std::nullopt;
                                  },
                                  .hint = u"可用逗號或換行分隔，例如：台北市, 新北市"_qs});
    fields.append(FormFieldConfig{.key = u"enabled"_qs,
                                  .label = u"狀態"_qs,
                                  .type = FieldType::dropdown,
                                  .items = {{true, enabledWord}, {false, disabledWord}}});
    return fields;
}

QVariantMap riderFormValues(const api::Deliveryer &rider)
{
    QVariantMap initial;
    initial.insert(u"displayName"_qs, rider.displayName);
    initial.insert(u"deliveryAreas"_qs, riderAreasText(rider));
    initial.insert(u"enabled"_qs, rider.enabled);
    return initial;
}

api::DeliveryerUpdateParam riderUpdateFrom(const FormStateData &form)
{
    api::DeliveryerUpdateParam param;
    param.displayName = form.get(u"displayName"_qs).trimmed();
    for (const QString &area : DeliveryManagementPage::parseDeliveryAreas(form.get(u"deliveryAreas"_qs)))
        param.deliveryAreas.insert(area);
    param.enabled = form.getDropdown<bool>(u"enabled"_qs).value_or(true);
    return param;
}

} // namespace porlu::features::admin
