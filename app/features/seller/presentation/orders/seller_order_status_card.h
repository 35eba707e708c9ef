#pragma once

#include "features/seller/domain/seller_order_labels.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/frontstage_card.h"

#include "porlu/api/model/order.h"
#include "porlu/api/model/order_next_step.h"

#include <QColor>
#include <QString>

#include <optional>

class QLabel;

namespace porlu::features::seller {

// The head of a seller's order: its status as a coloured chip, what the seller should do next, and when the
// order was created and, when that differs, last changed.
class SellerOrderStatusCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    // Coloured from the theme `parent` shows (the application's without a parent).
    SellerOrderStatusCard(const api::Order &order, std::optional<api::OrderNextStep> nextStep,
                          QWidget *parent = nullptr);
    // Coloured from the given scheme.
    SellerOrderStatusCard(const api::Order &order, std::optional<api::OrderNextStep> nextStep,
                          const core::AppColorScheme &scheme, QWidget *parent = nullptr);

    QColor statusColor() const { return m_statusColor; }
    const SellerNextStep &nextStep() const { return m_nextStep; }
    // The update line; null when the order was not changed after it was created.
    QLabel *updatedLabel() const { return m_updated; }

private:
    void build(const api::Order &order, const core::AppColorScheme &scheme);

    SellerNextStep m_nextStep;
    QColor m_statusColor;
    QLabel *m_updated = nullptr;
};

} // namespace porlu::features::seller
