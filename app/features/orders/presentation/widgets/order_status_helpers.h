#pragma once

#include "core/theme/app_theme.h"

#include "porlu/api/model/order.h"

#include <QColor>
#include <QString>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::orders {

// The colour roles an order status is drawn in.
enum class OrderStatusColorRole {
    primary,
    secondary,
    tertiary,
    error,
    onSurfaceVariant,
};

// The one mapping of every order status to its text and colour; an absent or unknown status reads as
// pending in the neutral colour.
QString orderStatusText(std::optional<api::OrderStatusEnum> status, const l10n::AppLocalizations &l10n);
OrderStatusColorRole orderStatusColorRole(std::optional<api::OrderStatusEnum> status);
// A scheme without a tertiary colour draws tertiary as secondary; one without on-surface-variant draws
// that role as on-surface.
QColor orderStatusColor(const core::AppColorScheme &scheme, std::optional<api::OrderStatusEnum> status);

} // namespace porlu::features::orders
