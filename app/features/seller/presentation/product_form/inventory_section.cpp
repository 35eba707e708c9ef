/*
 * Builds the stock settings of the product form: two number fields and a switch for negative
 * stock, stacked in one expansion card. The fields work on text controllers handed in by the
 * caller, while the switch reports through a callback and can be set from outside with
 * setNegativeStockAllowed.
 */
#include "features/seller/presentation/product_form/inventory_section.h"

#include "features/seller/presentation/product_form/product_form_parts.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// Both fields share these options, so a change here affects the two alike.
AppTextField::Options inventoryFieldOptions(const QString &label, const QString &hint)
{
    AppTextField::Options options;
    options.label = label;
    options.hint = hint;
    options.keyboardType = KeyboardType::number;
    return options;
}

} // namespace

// The controllers are taken by reference and bound to the fields, so the section keeps no copy of
// the numbers.
InventorySection::InventorySection(TextController &minStock, TextController &stockAlertThreshold,
                                   bool negativeStockAllowed, std::function<void(bool)> onAllowNegativeStockChanged,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"sellerProductInventorySection"_qs);
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_card = new ProductFormExpansionCard(u"sellerProductInventoryCard"_qs, l.sellerProductFormInventorySettingsTitle(),
                                          false, this);
    // The 5 here and the 10 below only go into the example shown as a hint; neither is a starting
    // value.
    m_card->body()->addWidget(
        makeBoundTextField(inventoryFieldOptions(l.minStockWarningLabel(), l.sellerProductFormExampleNumber(u"5"_qs)),
                           minStock, u"sellerProductMinStockField"_qs));
    m_card->body()->addWidget(makeBoundTextField(
        inventoryFieldOptions(l.stockAlertThresholdLabel(), l.sellerProductFormExampleNumber(u"10"_qs)),
        stockAlertThreshold, u"sellerProductStockAlertField"_qs));
    // Kept in a member, unlike the two fields, because setNegativeStockAllowed needs it later. The
    // callback is moved in, as the section has no further use for it.
    m_negativeStock = new ProductFormSwitchRow(u"sellerProductNegativeStockSwitch"_qs, l.allowNegativeStock(),
                                               QString(), negativeStockAllowed, std::move(onAllowNegativeStockChanged));
    m_card->body()->addWidget(m_negativeStock);
    column->addWidget(m_card);
}

void InventorySection::setNegativeStockAllowed(bool allowed)
{
    m_negativeStock->setValue(allowed);
}

} // namespace porlu::features::seller

#include "moc_inventory_section.cpp"
