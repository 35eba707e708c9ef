/*
 * Puts four text fields into an expansion card, each bound to a text that the caller owns. The
 * section keeps a pointer to the card alone: edits go straight from a field to its TextController,
 * so there is no callback to connect and no setter to call when the form changes a text.
 */
#include "features/seller/presentation/product_form/shipment_section.h"

#include "features/seller/presentation/product_form/product_form_parts.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// One line is the default; the shipping description asks for more, together with the multiline
// keyboard.
AppTextField::Options shipmentFieldOptions(const QString &label, const QString &hint, KeyboardType keyboard,
                                           int maxLines = 1)
{
    AppTextField::Options options;
    options.label = label;
    options.hint = hint;
    options.keyboardType = keyboard;
    options.maxLines = maxLines;
    return options;
}

} // namespace

// The references are passed on to the bound fields and not stored here, so the caller stays the
// owner of the texts.
ShipmentSection::ShipmentSection(TextController &shippingPreparationHours, TextController &dailyShippingDeadline,
                                 TextController &shippingDescription, TextController &estimatedDeliveryDays,
                                 QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"sellerProductShipmentSection"_qs);
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The false is the initial state: the card starts closed, and its fields exist and stay bound
    // while they are out of sight.
    m_card = new ProductFormExpansionCard(u"sellerProductShipmentCard"_qs, l.sellerProductFormShipmentSettingsTitle(),
                                          false, this);
    m_card->body()->addWidget(
        makeBoundTextField(shipmentFieldOptions(l.shippingPreparationTimeLabel(),
                                                l.sellerProductFormExampleNumber(u"24"_qs), KeyboardType::number),
                           shippingPreparationHours, u"sellerProductPreparationHoursField"_qs));
    // Uses the text keyboard although the hint is an example like the others, because a time such
    // as 18:00 needs a colon that a number keyboard may not offer.
    m_card->body()->addWidget(
        makeBoundTextField(shipmentFieldOptions(l.shippingDeadlineLabel(),
                                                l.sellerProductFormExampleNumber(u"18:00"_qs), KeyboardType::text),
                           dailyShippingDeadline, u"sellerProductShippingDeadlineField"_qs));
    m_card->body()->addWidget(makeBoundTextField(shipmentFieldOptions(l.sellerProductFormShippingDescriptionLabel(),
                                                                      l.sellerProductFormShippingDescriptionHint(),
                                                                      KeyboardType::multiline, 2),
                                                 shippingDescription, u"sellerProductShippingDescriptionField"_qs));
    // The example text comes from the same translated phrase as for the hours, with just the
    // sample value replaced, here 3.
    m_card->body()->addWidget(
        makeBoundTextField(shipmentFieldOptions(l.estimatedDeliveryTimeLabel(),
                                                l.sellerProductFormExampleNumber(u"3"_qs), KeyboardType::number),
                           estimatedDeliveryDays, u"sellerProductDeliveryDaysField"_qs));
    column->addWidget(m_card);
}

} // namespace porlu::features::seller

#include "moc_shipment_section.cpp"
