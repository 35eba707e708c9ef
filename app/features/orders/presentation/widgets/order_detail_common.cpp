/*
 * Thin forwarding layer that fills in the current catalogue and colour scheme for the shared
 * status and info row functions.
 */
#include "features/orders/presentation/widgets/order_detail_common.h"

#include "features/orders/presentation/widgets/order_status_helpers.h"

#include "core/ui_kit/kit_theme.h"

#include "localizations_scope.h"

namespace porlu::features::orders {

using namespace core;

// The widget is not used; the text depends on the status and the catalogue alone.
QString OrderDetailCommon::getStatusText(std::optional<api::OrderStatusEnum> status, const QWidget *)
{
    return orderStatusText(status, l10n::catalogue());
}

QColor OrderDetailCommon::getStatusColor(const QWidget *context, std::optional<api::OrderStatusEnum> status)
{
    return orderStatusColor(kitScheme(context), status);
}

QWidget *OrderDetailCommon::buildInfoRow(QWidget *context, const QString &label, const QString &value, bool isTotal,
                                         int labelWidth)
{
    // The core:: prefix is required: unqualified, the name would find this method and recurse.
    return core::buildInfoRow(context, label, value, isTotal, labelWidth);
}

} // namespace porlu::features::orders
