#pragma once

#include <QWidget>

#include <functional>

namespace porlu::features::seller {

class ProductFormExpansionCard;
class ProductFormSwitchRow;
class TextController;

// The inventory settings, closed at first: the minimum-stock warning, the stock-alert threshold and whether
// stock may go below zero. No field is checked.
class InventorySection : public QWidget
{
    Q_OBJECT

public:
    InventorySection(TextController &minStock, TextController &stockAlertThreshold, bool negativeStockAllowed,
                     std::function<void(bool)> onAllowNegativeStockChanged, QWidget *parent = nullptr);

    void setNegativeStockAllowed(bool allowed);
    ProductFormExpansionCard *card() const { return m_card; }
    ProductFormSwitchRow *negativeStockSwitch() const { return m_negativeStock; }

private:
    ProductFormExpansionCard *m_card = nullptr;
    ProductFormSwitchRow *m_negativeStock = nullptr;
};

} // namespace porlu::features::seller
