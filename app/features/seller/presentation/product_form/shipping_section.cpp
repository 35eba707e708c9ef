/*
 * Shows a table of shipping services, each with a switch and mostly a fee, above the threshold for
 * free shipping. The two maps given to setServices are the state; a switch or fee edit calls a
 * callback and changes neither map, so the owner has to pass the new maps back through
 * setServices. That method reuses the row of each service that stays and updates it with signals
 * blocked. The threshold is apart from this: it is bound to its text, and just its number of
 * decimals is set from outside.
 */
#include "features/seller/presentation/product_form/shipping_section.h"

#include "features/seller/domain/seller_product_form_params.h"
#include "features/seller/domain/seller_product_shipping.h"
#include "features/seller/presentation/product_form/product_form_parts.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/money_input_validator.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace porlu::features::seller {

using namespace core;

namespace {

// The fee as the hint shows it: decimal notation, a whole number with ".0".
QString feeHintText(double fee)
{
    return api::Number(fee).toString();
}

// Created without a parent; the table becomes its parent when the header layout is added to it.
// `context` supplies the style and colour.
QLabel *shippingHeaderLabel(const QString &text, QWidget *context)
{
    QLabel *label =
        makePlainLabel(text, themeTextStyle(context, TextStyle::labelMedium, 700, kitScheme(context).onSurfaceVariant));
    label->setWordWrap(true);
    return label;
}

} // namespace

ShippingSection::ShippingSection(const api::OrderedMap<bool> &enabledServices,
                                 const api::OrderedMap<double> &serviceFees, bool initiallyExpanded,
                                 TextController &freeShippingThreshold, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(u"sellerProductShippingSection"_qs);
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_card = new ProductFormExpansionCard(u"sellerProductShippingCard"_qs, l.sellerProductFormShippingSettingsTitle(),
                                          initiallyExpanded, this);
    // The callback is checked when the card moves, so an owner that gave none is simply not told.
    m_card->setOnExpansionChanged([this](bool expanded) {
        if (m_callbacks.onExpansionChanged)
            m_callbacks.onExpansionChanged(expanded);
    });

    auto *table = new RoundedPanel(scheme.surface, scheme.outlineVariant, 8);
    table->setObjectName(u"sellerProductShippingTable"_qs);
    auto *tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(12, 8, 12, 8);
    tableColumn->setSpacing(4);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(shippingHeaderLabel(l.sellerProductFormShippingEnabledColumn(), this), 1);
    header->addWidget(shippingHeaderLabel(l.sellerProductFormShippingServiceColumn(), this), 2);
    header->addWidget(shippingHeaderLabel(l.sellerProductFormShippingFeeColumn(), this), 1);
    tableColumn->addLayout(header);
    m_table = table;
    m_card->body()->addWidget(table);

    AppTextField::Options threshold;
    threshold.label = l.freeShippingThreshold();
    threshold.hint = l.sellerProductFormExampleNumber(u"1000"_qs);
    threshold.keyboardType = KeyboardType::number;
    m_threshold =
        makeBoundTextField(std::move(threshold), freeShippingThreshold, u"sellerProductFreeShippingThresholdField"_qs);
    // In the product's currency, which the form gives by setThresholdDecimals; two decimals until it does.
    m_thresholdInput = MoneyInputValidator::guard(m_threshold, PurchaseMoneyFormatter::decimalsOf(std::nullopt));
    m_card->body()->addWidget(m_threshold);
    m_card->body()->addWidget(makeProductFormInfoBox(u"sellerProductShippingGuide"_qs,
                                                     l.sellerProductFormShippingInfoTitle(),
                                                     l.sellerProductFormHomeDeliveryBullet(), this));
    column->addWidget(m_card);
    // Fills the table and therefore comes after m_table is set. It is also what gives the first
    // rows their colours and hints.
    setServices(enabledServices, serviceFees);
}

void ShippingSection::setThresholdDecimals(int decimals)
{
    // With the same number of decimals the field is left alone, including an error it may be
    // showing.
    if (m_thresholdInput->decimals() == decimals)
        return;
    m_thresholdInput->setDecimals(decimals);
    // An error on display was judged by the former number of decimals and may no longer apply.
    m_threshold->clearError();
}

// Builds and wires the row of one service but sets no state: switch position, colours and fee hint
// are left to setServices, which calls this and then updates all rows.
ShippingSection::ServiceRow ShippingSection::makeRow(const QString &serviceKey)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    ServiceRow row;
    row.row = new QWidget(m_table);
    row.row->setObjectName(u"sellerProductShippingRow_"_qs + serviceKey);
    auto *line = new QHBoxLayout(row.row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(8);
    row.toggle = new QCheckBox(row.row);
    row.toggle->setObjectName(u"sellerProductShippingSwitch_"_qs + serviceKey);
    row.toggle->setAccessibleName(getShippingServiceName(l, serviceKey));
    // The key is captured by value because the handler is used long after the argument of makeRow
    // is gone.
    connect(row.toggle, &QCheckBox::toggled, this, [this, serviceKey](bool on) {
        if (m_callbacks.onServiceToggled)
            m_callbacks.onServiceToggled(serviceKey, on);
    });
    // The stretches 1, 2 and 1 of switch, name and fee repeat those of the header, so the columns
    // line up. Change them in both places.
    line->addWidget(row.toggle, 1);
    auto *service = new QHBoxLayout;
    service->setSpacing(6);
    // Coloured by the first setServices.
    row.icon = new IconLabel(getShippingServiceIcon(serviceKey), 18, QColor(), row.row);
    service->addWidget(row.icon);
    row.name =
        makePlainLabel(getShippingServiceName(l, serviceKey), themeTextStyle(this, TextStyle::bodyMedium), row.row);
    row.name->setObjectName(u"sellerProductShippingName_"_qs + serviceKey);
    row.name->setWordWrap(true);
    service->addWidget(row.name, 1);
    line->addLayout(service, 2);
    // This service has a note in the fee column instead of an edit, so code that works on all rows
    // must test `fee` first, as setServices does.
    if (serviceKey == u"PLATFORM_DELIVERY") {
        QLabel *dynamic =
            makePlainLabel(l.sellerProductFormDynamicCalculation(),
                           themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), row.row);
        dynamic->setObjectName(u"sellerProductShippingDynamic_"_qs + serviceKey);
        QFont font = dynamic->font();
        font.setItalic(true);
        dynamic->setFont(font);
        line->addWidget(dynamic, 1);
    } else {
        row.fee = new QLineEdit(row.row);
        row.fee->setObjectName(u"sellerProductShippingFee_"_qs + serviceKey);
        row.fee->setAccessibleName(l.sellerProductFormShippingFeeColumn());
        row.fee->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // Fees are in USDT.
        MoneyInputValidator::install(row.fee, PurchaseMoneyFormatter::decimalsOf(u"USDT"_qs));
        // textEdited is sent for the user's typing and not for text set by code. Input that gives
        // no number reports the fee already stored: with 2.5 stored, it reports 2.5 again, and
        // without a stored fee 0.0.
        connect(row.fee, &QLineEdit::textEdited, this, [this, serviceKey](const QString &text) {
            const double current = m_fees.value(serviceKey, 0.0);
            const double fee = parseFormDecimal(text).value_or(current);
            if (m_callbacks.onFeeChanged)
                m_callbacks.onFeeChanged(serviceKey, fee);
        });
        line->addWidget(row.fee, 1);
    }
    return row;
}

void ShippingSection::setServices(const api::OrderedMap<bool> &enabledServices,
                                  const api::OrderedMap<double> &serviceFees)
{
    m_enabled = enabledServices;
    // An empty map stands for a product with no choices yet: the standard services are listed, all
    // switched off, so the table is not left blank.
    if (m_enabled.isEmpty()) {
        for (const QString &key : sellerProductShippingServiceKeys())
            m_enabled.insert(key, false);
    }
    m_fees = serviceFees;
    const AppColorScheme &scheme = kitScheme(this);
    auto *tableColumn = static_cast<QVBoxLayout *>(m_table->layout());
    const QStringList keys = m_enabled.keys();
    // Rows are added, dropped or moved just when the keys or their order differ from last time. A
    // mere change of a switch or fee skips this part.
    if (keys != m_order) {
        for (const QString &key : std::as_const(m_order)) {
            if (!keys.contains(key)) {
                ServiceRow gone = m_rows.take(key);
                // The name is cleared because the row lives on until the event loop deletes it,
                // and a new row for the same key would otherwise share its name.
                gone.row->setObjectName(QString());
                gone.row->hide();
                gone.row->deleteLater();
            }
        }
        for (const QString &key : keys) {
            if (!m_rows.contains(key))
                m_rows.insert(key, makeRow(key));
            // Moving each row to the end in key order sorts the table, and the header stays on top
            // because it is never moved. Going from A, B to B, C drops A, moves B to the end and
            // adds C after it.
            tableColumn->removeWidget(m_rows[key].row);
            tableColumn->addWidget(m_rows[key].row);
        }
        m_order = keys;
    }
    for (const QString &key : keys) {
        ServiceRow &row = m_rows[key];
        const bool on = m_enabled.value(key, false);
        if (row.toggle->isChecked() != on) {
            // Keeps the form's own update from coming back as onServiceToggled.
            const QSignalBlocker quiet(row.toggle);
            row.toggle->setChecked(on);
        }
        const QColor tone = on ? scheme.primary : withOpacity(scheme.onSurfaceVariant, 0.6);
        // A new icon has an invalid colour, which differs from either tone, so a new row is always
        // coloured here. The name follows the icon's colour and needs no check of its own.
        if (row.icon->iconColor() != tone) {
            row.icon->setIcon(row.icon->iconName(), tone);
            setTextColour(row.name, tone);
        }
        if (row.fee) {
            // A fee can be typed just while the service is on. The stored fee is shown as the
            // placeholder and never as text, so an update arriving while the user types does not
            // overwrite the input.
            row.fee->setEnabled(on);
            const QString hint = feeHintText(m_fees.value(key, 0.0));
            if (row.fee->placeholderText() != hint)
                row.fee->setPlaceholderText(hint);
        }
    }
}

// Meant for the owner: the card is touched just when its state differs, and setExpanded of the
// card does not call onExpansionChanged.
void ShippingSection::setExpanded(bool expanded)
{
    if (m_card->isExpanded() != expanded)
        m_card->setExpanded(expanded);
}

// Null for a service without a row, as are the two lookups below.
QCheckBox *ShippingSection::serviceSwitch(const QString &serviceKey) const
{
    return m_rows.contains(serviceKey) ? m_rows[serviceKey].toggle : nullptr;
}

QLineEdit *ShippingSection::feeField(const QString &serviceKey) const
{
    return m_rows.contains(serviceKey) ? m_rows[serviceKey].fee : nullptr;
}

QLabel *ShippingSection::serviceName(const QString &serviceKey) const
{
    return m_rows.contains(serviceKey) ? m_rows[serviceKey].name : nullptr;
}

} // namespace porlu::features::seller

#include "moc_shipping_section.cpp"
