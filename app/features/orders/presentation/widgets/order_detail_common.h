#pragma once

#include "core/order/presentation/widgets/order_info_rows.h"

#include "porlu/api/model/order.h"

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace porlu::features::orders {

// How the order detail views reach the status texts, colours and info rows, with the context's catalogue
// and theme.
class OrderDetailCommon
{
public:
    static QString getStatusText(std::optional<api::OrderStatusEnum> status, const QWidget *context);
    static QColor getStatusColor(const QWidget *context, std::optional<api::OrderStatusEnum> status);
    static QWidget *buildInfoRow(QWidget *context, const QString &label, const QString &value, bool isTotal = false,
                                 int labelWidth = core::kOrderInfoLabelWidth);
};

} // namespace porlu::features::orders
