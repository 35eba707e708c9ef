#pragma once

#include "core/theme/app_theme.h"

#include "porlu/api/model/delivery_detail.h"
#include "porlu/api/model/order.h"
#include "porlu/api/model/order_next_step.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace porlu::l10n {
class AppLocalizations;
}

namespace porlu::features::seller {

// What the seller should do next with an order: a short title and a sentence.
struct SellerNextStep {
    QString title;
    QString description;

    friend bool operator==(const SellerNextStep &, const SellerNextStep &) = default;
};

// The server's own next-step message wins when it says anything; otherwise the order's status decides.
SellerNextStep sellerNextStep(const l10n::AppLocalizations &l10n, api::OrderStatusEnum status,
                              const std::optional<api::OrderNextStep> &nextStep);

// The colour roles of the seller's order statuses.
enum class SellerOrderStatusColorRole {
    primary,
    tertiary,
    error,
    muted,
};

// The seller's own status texts and colours; statuses the seller has nothing to read from (a seller's own
// cancellation among them) read as pending in the muted colour. The buyer's screens keep their own mapping.
QString getOrderStatusText(const l10n::AppLocalizations &l10n, api::OrderStatusEnum status);
SellerOrderStatusColorRole getOrderStatusColorRole(api::OrderStatusEnum status);
// Tertiary falls back to secondary, muted (on-surface-variant) to on-surface, when the scheme has none.
QColor getOrderStatusColor(const core::AppColorScheme &scheme, api::OrderStatusEnum status);
QColor sellerColorOfRole(const core::AppColorScheme &scheme, SellerOrderStatusColorRole role);
QColor sellerMutedColor(const core::AppColorScheme &scheme);

QString getDeliveryStatusText(const l10n::AppLocalizations &l10n,
                              const std::optional<api::DeliveryDetailStatusEnum> &status);
// Where the goods are, for the delivery card's chip: the delivery record's status once it has moved on, else
// what the order's own status says (a carrier shipment never moves the platform's record on: a delivered or
// refunded order is not "Pending").
api::DeliveryDetailStatusEnum sellerDeliveryProgress(const api::Order &order, const api::DeliveryDetail &detail);

// The ship dialog's title for a pickup service; platform delivery and none read as a carrier shipment.
QString getPickupServiceTypeDisplayTitleLocalized(const l10n::AppLocalizations &l10n,
                                                  const std::optional<api::OrderPickupServiceTypeEnum> &type);
// How the order travels, as the delivery card names it.
QString getPickupServiceTypeDisplayTextLocalized(const l10n::AppLocalizations &l10n,
                                                 const std::optional<api::OrderPickupServiceTypeEnum> &type);

QString getShippingCompanyLabelLocalized(const l10n::AppLocalizations &l10n, api::OrderShippingCompanyEnum company);

// The carriers a seller may hand an order of this pickup service to, in the order offered; never empty and
// never platform delivery, which is no carrier.
QList<api::OrderShippingCompanyEnum> filterCompaniesByPickupServiceType(
    const std::optional<api::OrderPickupServiceTypeEnum> &type);

// A pickup at a convenience store: its chain is the one carrier.
bool isStorePickup(const std::optional<api::OrderPickupServiceTypeEnum> &type);

} // namespace porlu::features::seller
