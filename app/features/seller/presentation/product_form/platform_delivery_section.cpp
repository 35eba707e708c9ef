/*
 * Builds the card with the platform delivery switch and, below it, the pickup address and the two
 * pickup times, and ties them all to one flag. A flip of the switch goes straight to the owner's
 * callback; the flag here changes only when the owner answers with setPlatformDeliveryEnabled. The
 * texts themselves belong to the form, and the fields made here are bound to them. The validators
 * read the flag each time they run, so its present value counts and not the one at construction.
 */
#include "features/seller/presentation/product_form/platform_delivery_section.h"

#include "features/seller/domain/seller_product_field_checks.h"
#include "features/seller/presentation/product_form/product_form_parts.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/text_styles.h"
#include "core/widgets/simple_map_address_picker.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

PlatformDeliverySection::PlatformDeliverySection(bool platformDeliveryEnabled, PlatformDeliveryTexts texts,
                                                 PlatformDeliveryMapServices map,
                                                 std::function<void(bool)> onPlatformDeliveryChanged, QWidget *parent)
    : QWidget(parent)
    , m_enabled(platformDeliveryEnabled)
{
    setObjectName(u"sellerProductPlatformDeliverySection"_qs);
    const l10n::AppLocalizations &l = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_card = new ProductFormExpansionCard(u"sellerProductPlatformDeliveryCard"_qs,
                                          l.sellerProductFormPlatformDeliveryTitle(), platformDeliveryEnabled, this);
    m_card->body()->addWidget(makeProductFormInfoBox(u"sellerProductPlatformDeliveryInfo"_qs, QString(),
                                                     l.sellerProductFormPlatformDeliveryInfo(), this));
    m_switch =
        new ProductFormSwitchRow(u"sellerProductPlatformDeliverySwitch"_qs, l.sellerProductFormEnablePlatformDelivery(),
                                 QString(), platformDeliveryEnabled, std::move(onPlatformDeliveryChanged));
    m_card->body()->addWidget(m_switch);

    m_pickup = new QWidget;
    m_pickup->setObjectName(u"sellerProductPickupFields"_qs);
    auto *pickup = new QVBoxLayout(m_pickup);
    pickup->setContentsMargins(0, 0, 0, 0);
    pickup->setSpacing(12);
    QLabel *heading =
        makePlainLabel(l.sellerProductFormPickupInfo(), themeTextStyle(this, TextStyle::titleSmall, 700), m_pickup);
    heading->setObjectName(u"sellerProductPickupHeading"_qs);
    pickup->addWidget(heading);

    // The picker works on line edits, not on text controllers, so these three stand between them:
    // hidden, and each bound to a controller so that a place chosen on the map reaches the form.
    m_addressText = new QLineEdit(m_pickup);
    m_addressText->setObjectName(u"sellerProductPickupAddressText"_qs);
    m_longitudeText = new QLineEdit(m_pickup);
    m_longitudeText->setObjectName(u"sellerProductPickupLongitudeText"_qs);
    m_latitudeText = new QLineEdit(m_pickup);
    m_latitudeText->setObjectName(u"sellerProductPickupLatitudeText"_qs);
    bindLineEdit(m_addressText, texts.pickupAddress);
    bindLineEdit(m_longitudeText, texts.pickupLongitude);
    bindLineEdit(m_latitudeText, texts.pickupLatitude);
    for (QLineEdit *text : {m_addressText, m_longitudeText, m_latitudeText})
        text->hide();

    SimpleMapAddressPicker::Options options;
    options.enabled = true;
    options.label = l.sellerProductFormPickupAddressLabel();
    options.hint = l.sellerProductFormPickupAddressHint();
    options.tileUrlTemplate = map.tileUrlTemplate;
    options.tileCacheDirectory = map.tileCacheDirectory;
    // Turns null when the section is destroyed, so a validator that runs later passes false for
    // the flag instead of reading a dead object.
    QPointer<PlatformDeliverySection> self(this);
    options.validator = [self](const QString &text) -> std::optional<QString> {
        return validatePickupAddress(l10n::catalogue(), self && self->m_enabled, text);
    };
    m_picker = new SimpleMapAddressPicker(*m_addressText, *m_longitudeText, *m_latitudeText, map.positions,
                                          map.forwardGeocoder, map.reverseGeocoder, std::move(options), m_pickup);
    m_picker->setObjectName(u"sellerProductPickupAddressField"_qs);
    pickup->addWidget(m_picker);

    auto *times = new QHBoxLayout;
    times->setSpacing(12);
    AppTextField::Options start;
    start.label = l.sellerProductFormPickupStartTimeLabel();
    start.hint = u"09:00"_qs;
    start.validator = [self](const QString &text) {
        return validatePickupStartTime(l10n::catalogue(), self && self->m_enabled, text);
    };
    m_start = makeBoundTextField(std::move(start), texts.pickupTimeStart, u"sellerProductPickupStartTimeField"_qs);
    times->addWidget(m_start, 1);
    AppTextField::Options end;
    end.label = l.sellerProductFormPickupEndTimeLabel();
    end.hint = u"18:00"_qs;
    end.validator = [self](const QString &text) {
        return validatePickupEndTime(l10n::catalogue(), self && self->m_enabled, text);
    };
    m_end = makeBoundTextField(std::move(end), texts.pickupTimeEnd, u"sellerProductPickupEndTimeField"_qs);
    times->addWidget(m_end, 1);
    pickup->addLayout(times);
    m_card->body()->addWidget(m_pickup);
    column->addWidget(m_card);

    // Flipped so that the call below gets past its equality check. With true passed in, m_enabled
    // is false here, the call sees a change and sets the subtitles, the switch and the visibility.
    // Without the flip the subtitles would stay unset and the pickup fields would show even while
    // delivery is off.
    m_enabled = !platformDeliveryEnabled;
    setPlatformDeliveryEnabled(platformDeliveryEnabled);
}

// A call with the current value returns at once, so the form can call this on every refresh at no
// cost.
void PlatformDeliverySection::setPlatformDeliveryEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    const l10n::AppLocalizations &l = l10n::catalogue();
    // Stored before the widgets are touched, so a nested call with the same value ends at the
    // check above.
    m_enabled = enabled;
    const QString subtitle =
        enabled ? l.sellerProductFormPlatformDeliveryEnabled() : l.sellerProductFormSellerDelivery();
    m_card->setSubtitle(subtitle);
    m_switch->setSubtitle(subtitle);
    m_switch->setValue(enabled);
    m_pickup->setVisible(enabled);
    // Turning delivery on opens a closed card so that the pickup fields come into view. Turning it
    // off leaves the card open or closed as it was.
    if (enabled && !m_card->isExpanded())
        m_card->setExpanded(true);
}

} // namespace porlu::features::seller

#include "moc_platform_delivery_section.cpp"
