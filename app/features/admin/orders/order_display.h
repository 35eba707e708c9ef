#pragma once

#include "porlu/api/model/order.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class QFrame;

namespace porlu::features::admin {

struct AdminOrderStatusEntry {
    api::OrderStatusEnum status;
    QString label;
    std::optional<QColor> color; // none: grey
};

// The 31 order statuses in the order the filter and the labels use, with their texts in the current language.
QList<AdminOrderStatusEntry> adminOrderStatuses();
// The status's label, none for a status outside the table.
std::optional<QString> adminOrderStatusLabel(api::OrderStatusEnum status);
QColor adminOrderStatusColor(api::OrderStatusEnum status);
// The amount as the wire wrote it: 100 stays "100", 12.5 stays "12.5".
QString adminWireAmountText(const api::Number &value);
// A record's card on narrow windows: a rounded surface with a thin border, in either theme.
void styleAdminRecordCard(QFrame *card);

} // namespace porlu::features::admin
