#pragma once

#include <QWidget>

namespace porlu::features::seller {

class ProductFormExpansionCard;
class TextController;

// The shipment settings, closed at first: preparation time, the daily shipping deadline, a shipping note and the
// estimated delivery days. No field is checked.
class ShipmentSection : public QWidget
{
    Q_OBJECT

public:
    ShipmentSection(TextController &shippingPreparationHours, TextController &dailyShippingDeadline,
                    TextController &shippingDescription, TextController &estimatedDeliveryDays,
                    QWidget *parent = nullptr);

    ProductFormExpansionCard *card() const { return m_card; }

private:
    ProductFormExpansionCard *m_card = nullptr;
};

} // namespace porlu::features::seller
