/*
 * Builds the store settings cards from the kit's widgets: collapsible sections with a row for each
 * store field, a card that leads to the storefront home, and a skeleton for the loading time. The
 * section base makes the header and an empty row holder in its constructor; the derived
 * constructors then fill that holder from the store record, so a card shows the record it was
 * built with. Clicks leave through the hooks or the open callback, and no card changes the store
 * or its own expanded state. New values appear by building new cards; only the storefront home
 * card can have its status replaced in place.
 */
#include "features/store/presentation/store_settings/seller_store_settings_cards.h"

#include "features/store/presentation/store_settings/store_settings_update.h"

#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::store {

using namespace core;

namespace {

// Only a missing value reads as not set; a text that is present is shown exactly as the store
// holds it.
QString storeFieldDisplay(const std::optional<QString> &text)
{
    return text ? *text : l10n::catalogue().notSetLabel();
}

QFrame *storeSettingsDivider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    core::setOutlineRule(line);
    return line;
}

// A row's flat button: the whole row is the tap target.
QPushButton *storeRowButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // Expanding across makes the button as wide as its row, so a click beside the texts counts
    // too.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    const AppColorScheme &scheme = kitScheme(parent);
    // The disabled rule stands after the hover rule because both match a disabled row under the
    // pointer and, at equal weight, the later one wins. In the other order a locked row would
    // still light up.
    button->setStyleSheet(
        u"QPushButton { border: none; border-radius: 8px; background: transparent; text-align: left; }"
        " QPushButton:hover { background: %1; } QPushButton:disabled { background: transparent; }"_qs.arg(
            cssColor(withOpacity(scheme.primary, 0.06))));
    return button;
}

} // namespace

// The test is for presence, not for the number: an amount of 0.0 is formatted as money, and only
// an absent one gives the not set label.
QString storeAmountDisplay(const std::optional<double> &amount)
{
    return amount ? core::PurchaseMoneyFormatter::amount(api::Number(*amount)) : l10n::catalogue().notSetLabel();
}

StoreSwitch::StoreSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // The size is fixed at 46 by 26, so the insets in paintEvent work on one known box and no
    // layout can stretch the track.
    setFixedSize(sizeHint());
}

// Draws from isChecked() and isEnabled() alone. With the 46 by 26 size the box is 44 by 24, from x
// 1 to 45, with corners of radius 12. On: the thumb is 24 - 6 = 18 wide and starts at 45 - 3 - 18
// = 24. Off: it is 24 - 10 = 14 wide and starts at 1 + 5 = 6. Both are centred on y 13.
void StoreSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = kitScheme(this);
    QColor track = isChecked() ? scheme.primary : scheme.surfaceContainerHighest;
    QColor thumb = isChecked() ? scheme.onPrimary : scheme.outline;
    // Fading comes after the colours are chosen, so a disabled switch still shows whether it is on
    // or off.
    if (!isEnabled()) {
        track = withOpacity(track, 0.38);
        thumb = withOpacity(thumb, 0.6);
    }
    // The inset leaves room for the outline: a pen 1.5 wide lies half outside the box, 0.75 on
    // each side, and would be clipped at the widget's edge without it.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(isChecked() ? Qt::NoPen : QPen(scheme.outline, 1.5));
    painter.setBrush(track);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const qreal side = isChecked() ? box.height() - 6 : box.height() - 10;
    const qreal x = isChecked() ? box.right() - 3 - side : box.left() + 5;
    // The track may have left the outline pen set, and the thumb is drawn without a border.
    painter.setPen(Qt::NoPen);
    painter.setBrush(thumb);
    painter.drawEllipse(QRectF(x, box.center().y() - side / 2, side, side));
}

// Makes everything but the rows. Derived constructors run after this one and add theirs with
// addRow or addWidgetRow, also when the section is folded; they then sit in a hidden holder. The
// hooks are copied into m_hooks, so the caller's object need not outlive the call.
StoreSettingsSectionCard::StoreSettingsSectionCard(const QString &objectName, const QString &title,
                                                   const StoreSettingsCardHooks &hooks, QWidget *parent)
    : FrontstageCard(nullptr, parent)
    , m_hooks(hooks)
    , m_expanded(hooks.expanded)
{
    setObjectName(objectName);
    setMargin(QMargins(0, 0, 0, 8));
    setPadding(QMargins());
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = storeRowButton(content);
    m_header->setObjectName(objectName + u"Header"_qs);
    // The text names what a click will do, not the present state: an expanded section offers to
    // collapse. Tooltip and accessible name share it.
    const QString toggleText = m_expanded ? l.collapseSection(title) : l.expandSection(title);
    m_header->setToolTip(core::plainToolTip(toggleText));
    m_header->setAccessibleName(toggleText);
    m_header->setCheckable(true);
    m_header->setChecked(m_expanded); // its expanded state for assistive technologies
    m_header->setMinimumHeight(56);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(16, 8, 16, 8);
    TextStyleSpec titleStyle = UIText::bodyLarge(parent);
    titleStyle.size = 16;
    titleStyle.weight = 600;
    titleStyle.colour = scheme.onSurface;
    QLabel *titleLabel = makePlainLabel(title, titleStyle, m_header);
    // The title and the icon lie on top of the button; letting the mouse through makes a click on
    // them a click on the header.
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerRow->addWidget(titleLabel, 1);
    auto *icon =
        new IconLabel(m_expanded ? u"expand_less"_qs : u"expand_more"_qs, 24, scheme.onSurfaceVariant, m_header);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerRow->addWidget(icon);
    // A checkable button has already flipped itself when clicked arrives. On an expanded card the
    // click makes it unchecked, and the handler sets it back to checked, so it agrees with
    // m_expanded until the page answers with a new card. An empty onToggle is skipped, since
    // calling an empty std::function throws.
    connect(m_header, &QPushButton::clicked, this, [this] {
        // The page flips the flag and builds the card again; the button itself keeps no state.
        m_header->setChecked(m_expanded);
        if (m_hooks.onToggle)
            m_hooks.onToggle();
    });
    column->addWidget(m_header);

    m_rows = new QWidget(content);
    m_rows->setObjectName(objectName + u"Rows"_qs);
    auto *rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(4);
    column->addWidget(storeSettingsDivider(content));
    column->addWidget(m_rows);
    // The divider is found by its position: the column now holds header, divider and rows, so 3 -
    // 2 = 1 is the divider. An item added to the column before this line would shift the index and
    // hide the wrong widget.
    column->itemAt(column->count() - 2)->widget()->setVisible(m_expanded);
    m_rows->setVisible(m_expanded);
    // Rows added later need no further call here, because their holder is already part of the
    // content.
    setChild(content);
}

// The layout makes the holder the row's parent, and rows appear in the order of the calls.
void StoreSettingsSectionCard::addWidgetRow(QWidget *row)
{
    m_rows->layout()->addWidget(row);
}

// The key does three jobs: it names the row, names its value label and is what onRow receives. The
// page's openRow compares it with its list of fields, and render finds the focused row again by
// the object name, so a key has to be known there and unique among the cards.
void StoreSettingsSectionCard::addRow(const QString &key, const QString &icon, const QString &label,
                                      const QString &value)
{
    const AppColorScheme &scheme = kitScheme(this);
    QPushButton *row = storeRowButton(m_rows);
    row->setObjectName(u"storeSettingsRow_"_qs + key);
    // The button has no text of its own, only labels laid over it, so label and value are joined
    // for assistive technologies.
    row->setAccessibleName(label + u", "_qs + value);
    row->setEnabled(m_hooks.enabled);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 8, 8, 8);
    line->setSpacing(12);
    auto *leading = new IconLabel(icon, 20, scheme.onSurfaceVariant, row);
    line->addWidget(leading, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    TextStyleSpec labelStyle = UIText::bodyMedium(this);
    labelStyle.size = 14;
    labelStyle.weight = 500;
    labelStyle.colour = scheme.onSurface;
    QLabel *labelText = makePlainLabel(label, labelStyle, row);
    labelText->setWordWrap(true);
    texts->addWidget(labelText);
    TextStyleSpec valueStyle = UIText::bodySmall(this);
    valueStyle.size = 12;
    valueStyle.colour = scheme.onSurfaceVariant;
    QLabel *valueText = makePlainLabel(value, valueStyle, row);
    valueText->setObjectName(u"storeSettingsValue_"_qs + key);
    valueText->setWordWrap(true);
    texts->addWidget(valueText);
    line->addLayout(texts, 1);
    line->addWidget(new IconLabel(u"edit"_qs, 18, scheme.primary, row), 0, Qt::AlignVCenter);
    // This runs once the labels and both icons exist. A child added to the row after the loop
    // would not let the mouse through to the button.
    for (QWidget *child : row->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The key is captured as a copy, because the parameter is a reference that may be gone by the
    // time of the click.
    connect(row, &QPushButton::clicked, this, [this, key] {
        if (m_hooks.onRow)
            m_hooks.onRow(key);
    });
    addWidgetRow(row);
}

// The status row is put together by hand, since it carries a switch where the others have an edit
// icon; it opens no dialog and reports through onStatus. The four rows below it use addRow.
SellerStoreBasicInfoCard::SellerStoreBasicInfoCard(const api::StoreResponseDTO &store,
                                                   const StoreSettingsCardHooks &hooks, QWidget *parent)
    : StoreSettingsSectionCard(u"sellerStoreBasicInfoCard"_qs, l10n::catalogue().basicInfo(), hooks, parent)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    auto *switchRow = new QWidget;
    switchRow->setObjectName(u"storeSettingsRow_status"_qs);
    auto *line = new QHBoxLayout(switchRow);
    line->setContentsMargins(8, 4, 8, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    TextStyleSpec labelStyle = UIText::bodyMedium(parent);
    labelStyle.size = 14;
    labelStyle.weight = 500;
    labelStyle.colour = scheme.onSurface;
    texts->addWidget(makePlainLabel(l.storeEnabled(), labelStyle, switchRow));
    TextStyleSpec subtitleStyle = UIText::bodySmall(parent);
    subtitleStyle.colour = scheme.onSurfaceVariant;
    QLabel *subtitle = makePlainLabel(l.enableStoreDescription(), subtitleStyle, switchRow);
    subtitle->setWordWrap(true);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    m_switch = new StoreSwitch(switchRow);
    m_switch->setObjectName(u"storeSettingsStatusSwitch"_qs);
    m_switch->setAccessibleName(l.storeEnabled());
    // A store that does not say whether it is active is shown as off.
    m_switch->setChecked(store.isActive.value_or(false));
    m_switch->setEnabled(hooks.enabled);
    // clicked comes from the user, not from setChecked, so putting the value back here does not
    // call the handler again. Trace for a switch that is off: the click turns it on and passes
    // true, the handler turns it off again, then asks the page for true. If that update fails, the
    // switch needs no repair.
    connect(m_switch, &StoreSwitch::clicked, this, [this](bool checked) {
        // The switch shows the server's value until the reload brings the new one.
        m_switch->setChecked(!checked);
        if (m_hooks.onStatus)
            m_hooks.onStatus(checked);
    });
    line->addWidget(m_switch, 0, Qt::AlignVCenter);
    addWidgetRow(switchRow);
    addRow(u"name"_qs, u"store"_qs, l.storeNameLabel(), storeFieldDisplay(store.name));
    addRow(u"description"_qs, u"description"_qs, l.storeDescriptionLabel(), storeFieldDisplay(store.description));
    // For the cover and the logo the row only tells whether an address is stored, not which one.
    addRow(u"cover"_qs, u"image"_qs, l.storeCover(), store.coverImageUrl ? l.isSet() : l.notSetLabel());
    addRow(u"logo"_qs, u"account_circle"_qs, l.storeAvatar(), store.logoUrl ? l.isSet() : l.notSetLabel());
}

SellerStoreContactInfoCard::SellerStoreContactInfoCard(const api::StoreResponseDTO &store,
                                                       const StoreSettingsCardHooks &hooks, QWidget *parent)
    : StoreSettingsSectionCard(u"sellerStoreContactInfoCard"_qs, l10n::catalogue().contactInfo(), hooks, parent)
{
    const auto &l = l10n::catalogue();
    addRow(u"businessHours"_qs, u"access_time"_qs, l.businessHoursLabel(), storeFieldDisplay(store.businessHours));
    addRow(u"address"_qs, u"location_on"_qs, l.storeAddress(), storeFieldDisplay(store.address));
    addRow(u"phone"_qs, u"phone"_qs, l.contactPhoneLabel(), storeFieldDisplay(store.phone));
    addRow(u"email"_qs, u"email"_qs, l.contactEmail(), storeFieldDisplay(store.email));
}

// Three kinds of value meet here: amounts, free text and counts with a unit. Each has its own way
// to text, but a missing one gives the same not set label in all five rows.
SellerStoreShippingSettingsCard::SellerStoreShippingSettingsCard(const api::StoreResponseDTO &store,
                                                                 const StoreSettingsCardHooks &hooks, QWidget *parent)
    : StoreSettingsSectionCard(u"sellerStoreShippingSettingsCard"_qs, l10n::catalogue().shippingSettings(), hooks,
                               parent)
{
    const auto &l = l10n::catalogue();
    addRow(u"shippingFee"_qs, u"local_shipping"_qs, l.defaultShippingFee(),
           storeAmountDisplay(store.defaultShippingFee));
    addRow(u"freeShippingThreshold"_qs, u"free_breakfast"_qs, l.freeShippingThreshold(),
           storeAmountDisplay(store.freeShippingThreshold));
    addRow(u"shippingDescription"_qs, u"info"_qs, l.shippingDescription(),
           storeFieldDisplay(store.shippingDescription));
    // The count is read only after the test for presence, so 0 hours would be shown as a number
    // and not as missing.
    addRow(u"preparationHours"_qs, u"schedule"_qs, l.shippingPreparationTime(),
           store.shippingPreparationHours ? l.hoursCompact(*store.shippingPreparationHours) : l.notSetLabel());
    // The days go through creatorSubscriptionDurationValue, so rewording that catalogue entry
    // changes this row too.
    addRow(u"deliveryDays"_qs, u"delivery_dining"_qs, l.estimatedDeliveryTime(),
           store.estimatedDeliveryDays ? l.creatorSubscriptionDurationValue(*store.estimatedDeliveryDays)
                                       : l.notSetLabel());
}

// Unlike the sections it has no header to fold and takes one callback in place of the hooks. m_row
// and m_value are kept so that setStatus can reach them later.
SellerStoreStorefrontHomeCard::SellerStoreStorefrontHomeCard(const QString &status, bool enabled,
                                                             std::function<void()> onOpen, QWidget *parent)
    : FrontstageCard(nullptr, parent)
{
    setObjectName(u"sellerStoreStorefrontHomeCard"_qs);
    setMargin(QMargins(0, 0, 0, 8));
    setPadding(QMargins(16, 8, 16, 8));
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(parent);
    m_row = storeRowButton(this);
    m_row->setObjectName(u"storeSettingsRow_storefrontHome"_qs);
    m_row->setEnabled(enabled);
    auto *line = new QHBoxLayout(m_row);
    line->setContentsMargins(8, 8, 8, 8);
    line->setSpacing(12);
    line->addWidget(new IconLabel(u"web_asset"_qs, 20, scheme.onSurfaceVariant, m_row), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    TextStyleSpec labelStyle = UIText::bodyMedium(this);
    labelStyle.size = 14;
    labelStyle.weight = 500;
    labelStyle.colour = scheme.onSurface;
    QLabel *label = makePlainLabel(l.storefrontHomeTitle(), labelStyle, m_row);
    label->setWordWrap(true);
    texts->addWidget(label);
    TextStyleSpec valueStyle = UIText::bodySmall(this);
    valueStyle.size = 12;
    valueStyle.colour = scheme.onSurfaceVariant;
    m_value = makePlainLabel(status, valueStyle, m_row);
    m_value->setObjectName(u"storeSettingsValue_storefrontHome"_qs);
    m_value->setWordWrap(true);
    texts->addWidget(m_value);
    line->addLayout(texts, 1);
    line->addWidget(new IconLabel(u"chevron_right"_qs, 18, scheme.primary, m_row), 0, Qt::AlignVCenter);
    for (QWidget *child : m_row->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->setAccessibleName(l.storefrontHomeTitle() + u", "_qs + status);
    // The callback is moved into the handler, which then owns it; the parameter must not be used
    // after this line.
    connect(m_row, &QPushButton::clicked, this, [onOpen = std::move(onOpen)] {
        if (onOpen)
            onOpen();
    });
    setChild(m_row);
}

// The accessible name contains the status as well, so both change together; otherwise a screen
// reader would go on reading the earlier status.
void SellerStoreStorefrontHomeCard::setStatus(const QString &status)
{
    m_value->setText(status);
    m_row->setAccessibleName(l10n::catalogue().storefrontHomeTitle() + u", "_qs + status);
}

StoreSettingsSkeleton::StoreSettingsSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"storeSettingsSkeleton"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The numbers are the row counts of the real sections: basic has the status switch and four
    // rows, contact has four, shipping has five. Keeping them in step stops the page from jumping
    // when the cards replace the skeleton.
    for (int rows : {5, 4, 5}) {
        auto *card = new FrontstageCard;
        card->setPadding(QMargins());
        auto *content = new QWidget;
        auto *inner = new QVBoxLayout(content);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(0);
        auto *header = new QHBoxLayout;
        header->setContentsMargins(16, 12, 16, 12);
        header->addWidget(new SkeletonLoading(140, 18, 4));
        header->addStretch(1);
        header->addWidget(new SkeletonLoading(40, 40, 20));
        inner->addLayout(header);
        inner->addWidget(storeSettingsDivider(content));
        auto *list = new QVBoxLayout;
        list->setContentsMargins(16, 16, 16, 16);
        list->setSpacing(16);
        for (int i = 0; i < rows; ++i) {
            auto *row = new QHBoxLayout;
            row->setSpacing(12);
            row->addWidget(new SkeletonLoading(20, 20, 10), 0, Qt::AlignTop);
            auto *bars = new QVBoxLayout;
            bars->setSpacing(6);
            bars->addWidget(new SkeletonLoading(132, 16, 4));
            bars->addWidget(new SkeletonLoading(kInfinite, 13, 4));
            row->addLayout(bars, 1);
            row->addWidget(new SkeletonLoading(18, 18, 4), 0, Qt::AlignVCenter);
            list->addLayout(row);
        }
        inner->addLayout(list);
        card->setChild(content);
        column->addWidget(card);
    }
    // Spare height goes below the last card and does not stretch the three shapes.
    column->addStretch(1);
}

} // namespace porlu::features::store

#include "moc_seller_store_settings_cards.cpp"
