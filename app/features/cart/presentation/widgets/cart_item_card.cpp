/*
 * Draws one cart line and reports what the buyer does with it, without changing the line itself.
 * The constructor builds the widgets from the item and the warning, which stay fixed for the
 * card's life, and applyFlags() then sets what depends on the page's state. Clicks on the check
 * box, the quantity buttons and the delete button go out through the action callbacks. The owner
 * answers with setFlags() when only flags changed, and shows() tells it whether the card still
 * fits the line or a new one is needed.
 */
#include "features/cart/presentation/widgets/cart_item_card.h"

#include "core/cart/domain/cart_summary_helpers.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::cart {

namespace {

// A line the server did not convert (a guest line, say) keeps its price in its own currency: a TWD price
// is shown as TWD, never as a USDT amount.
QString unitPriceText(const api::CartItemResponse &item)
{
    using core::PurchaseMoneyFormatter;
    // Needs all three: no converted price, a price of its own, and a currency other than USDT. A
    // line with a price of 350 in TWD and no settlement price takes this branch; once a settlement
    // price is present, the shared helpers below choose both price and currency.
    if (!item.settlementUnitPrice && item.unitPrice && !PurchaseMoneyFormatter::isUsdt(item.currency))
        return PurchaseMoneyFormatter::value(*item.unitPrice) + u' '
               + PurchaseMoneyFormatter::ownCurrency(item.currency);
    return PurchaseMoneyFormatter::amount(core::cartItemUnitPrice(item), core::cartItemCurrency(item));
}

// Placeholder and loaded image share this fixed size, so the text beside them starts at the same
// place in either case.
constexpr int kImageSize = 80;

// Starts from the context widget's font and overrides the size; a weight of nullopt leaves the
// weight to the text style. Only a font comes back, so a colour has to be set separately.
QFont weighted(const QWidget *context, qreal size, std::optional<int> weight)
{
    core::TextStyleSpec spec = core::themeTextStyle(context, core::TextStyle::bodyMedium, weight);
    spec.size = size;
    return spec.font(context->font());
}

// A round icon button whose icon is the primary colour while enabled and the disabled colour otherwise.
QToolButton *quantityButton(const QString &icon, const QString &tooltip, const QString &label,
                            const QString &objectName, QWidget *parent)
{
    const core::AppColorScheme &scheme = core::kitScheme(parent);
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    // The disabled pixmap is given explicitly, because Qt would otherwise derive a greyed one from
    // the normal pixmap.
    QIcon drawn;
    drawn.addPixmap(core::kitIconPixmap(icon, scheme.primary, 24), QIcon::Normal);
    drawn.addPixmap(core::kitIconPixmap(icon, core::withOpacity(scheme.onSurface, 0.38), 24), QIcon::Disabled);
    button->setIcon(drawn);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The parent may be null: buildImage() makes unparented boxes this way to hand them to the image
// widget.
QWidget *imagePlaceholder(QWidget *parent)
{
    const core::AppColorScheme &scheme = core::kitScheme(parent);
    // Painted, not styled: a style sheet of its own made each card's two placeholders cost more than the card.
    auto *box = new core::RoundedPanel(scheme.surfaceContainerHighest, QColor(), 8, parent);
    box->setObjectName(u"cartItemImagePlaceholder"_qs);
    box->setFixedSize(kImageSize, kImageSize);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new core::IconLabel(u"image"_qs, 28, scheme.onSurfaceVariant, box), 0, Qt::AlignCenter);
    return box;
}

} // namespace

// The parameters are moved into the members first, so the body reads m_item and m_warning.
// Quantity and price labels are written once here or in the helpers, never refreshed later.
CartItemCard::CartItemCard(api::CartItemResponse item, CartItemCardFlags flags, std::optional<QString> checkoutWarning,
                           CartItemCardActions actions, QWidget *parent)
    : core::FrontstageCard(nullptr, parent)
    , m_item(std::move(item))
    , m_flags(flags)
    , m_warning(std::move(checkoutWarning))
    , m_actions(std::move(actions))
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(parent ? parent : this);
    // An empty warning counts as none for the border and the box, though m_warning still keeps it
    // for shows().
    const bool warns = m_warning && !m_warning->isEmpty();
    // A line with id 42 is named "cartItem_42"; a line without an id gets the bare prefix.
    setObjectName(m_item.id ? u"cartItem_"_qs + QString::number(*m_item.id) : u"cartItem_"_qs);
    setPadding(QMargins(12, 12, 12, 12));
    setMargin(QMargins(0, 0, 0, 0));
    if (warns)
        setBorderColor(scheme.error);

    // Has no parent until setChild() takes it at the end, after its content is complete.
    auto *body = new QWidget;
    body->setObjectName(u"cartItemBody"_qs);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    // Built in either mode and only hidden outside selection mode, so switching modes needs just
    // new flags, not a new card.
    m_check = new QCheckBox(body);
    m_check->setObjectName(u"cartItemSelectCheckBox"_qs);
    // Qt has already flipped the box when clicked arrives. For an unselected line the box goes to
    // checked, is set back to unchecked here, and becomes checked again only when setFlags()
    // brings isSelected as true. setChecked() does not emit clicked, so this cannot call itself.
    connect(m_check, &QCheckBox::clicked, this, [this] {
        // The page decides; the box shows what the page says after its redraw.
        m_check->setChecked(m_flags.isSelected);
        if (m_actions.onSelectionToggle)
            m_actions.onSelectionToggle();
    });
    row->addWidget(m_check, 0, Qt::AlignVCenter);

    m_image = buildImage(body);
    row->addWidget(m_image, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_title = new core::ElidedLabel(m_item.productTitle.value_or(l.cartProductTitle()), 2, body);
    m_title->setObjectName(u"cartItemTitle"_qs);
    m_title->setFont(weighted(this, 16, 600));
    column->addWidget(m_title);
    // An absent or empty description adds no label, which also avoids an empty gap in the column.
    if (m_item.productDescription && !m_item.productDescription->isEmpty()) {
        auto *description = new core::ElidedLabel(*m_item.productDescription, 1, body);
        description->setObjectName(u"cartItemDescription"_qs);
        description->setFont(weighted(this, 13, std::nullopt));
        // Changes the text colour on a copy of the label's palette, so its other colours stay as
        // they were.
        QPalette dimmed = description->palette();
        dimmed.setColor(QPalette::WindowText, scheme.onSurfaceVariant);
        description->setPalette(dimmed);
        column->addWidget(description);
    }
    const QString specification = core::cartItemVisibleSpecification(m_item);
    if (!specification.isEmpty()) {
        auto *line = new QWidget(body);
        line->setObjectName(u"cartItemSpecification"_qs);
        auto *specRow = new QHBoxLayout(line);
        specRow->setContentsMargins(0, 0, 0, 0);
        specRow->setSpacing(0);
        // One style serves both labels: the prefix is made with the dimmed colour, then the colour
        // is switched to primary for the value. Changing the colour earlier would tint the prefix
        // too.
        core::TextStyleSpec small =
            core::themeTextStyle(this, core::TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant);
        small.size = 12;
        specRow->addWidget(core::makePlainLabel(l.cartProductStyle() + u": "_qs, small, line));
        small.colour = scheme.primary;
        auto *value = core::makePlainLabel(specification, small, line);
        value->setObjectName(u"cartItemSpecificationText"_qs);
        specRow->addWidget(value, 1);
        column->addWidget(line);
    }
    core::TextStyleSpec priceStyle = core::themeTextStyle(this, core::TextStyle::bodyLarge, 600, scheme.primary);
    priceStyle.size = 16;
    m_price = core::makePlainLabel(unitPriceText(m_item), priceStyle, body);
    m_price->setObjectName(u"cartItemUnitPrice"_qs);
    column->addWidget(m_price);
    column->addWidget(buildQuantityControls(body));
    if (warns) {
        m_warningBox = new QWidget(body);
        m_warningBox->setObjectName(u"cartItemCheckoutWarning"_qs);
        m_warningBox->setAttribute(Qt::WA_StyledBackground, true);
        m_warningBox->setStyleSheet(u"QWidget#cartItemCheckoutWarning { background: %1; border-radius: 8px; }"_qs.arg(
            core::cssColor(scheme.errorContainer)));
        // Gives assistive tools the whole reminder on the box itself.
        m_warningBox->setAccessibleName(l.cartCheckoutWarningSemantics(*m_warning));
        auto *warnRow = new QHBoxLayout(m_warningBox);
        warnRow->setContentsMargins(8, 6, 8, 6);
        warnRow->setSpacing(6);
        warnRow->addWidget(new core::IconLabel(u"error_outline"_qs, 16, scheme.onErrorContainer, m_warningBox), 0,
                           Qt::AlignTop);
        auto *text = core::makePlainLabel(
            *m_warning, core::themeTextStyle(this, core::TextStyle::bodySmall, 700, scheme.onErrorContainer),
            m_warningBox);
        text->setObjectName(u"cartItemCheckoutWarningText"_qs);
        text->setWordWrap(true);
        warnRow->addWidget(text, 1);
        column->addWidget(m_warningBox);
    }
    row->addLayout(column, 1);

    // Includes the product title, so that the delete buttons of different lines can be told apart
    // by their accessible names.
    const QString removeLabel = l.cartRemoveItemSemantics(m_item.productTitle.value_or(l.cartProductTitle()));
    m_delete = new QToolButton(body);
    m_delete->setObjectName(u"cartItemDeleteButton"_qs);
    QIcon deleteIcon;
    deleteIcon.addPixmap(core::kitIconPixmap(u"delete"_qs, scheme.error, 22), QIcon::Normal);
    deleteIcon.addPixmap(core::kitIconPixmap(u"delete"_qs, core::withOpacity(scheme.onSurface, 0.38), 22),
                         QIcon::Disabled);
    m_delete->setIcon(deleteIcon);
    m_delete->setIconSize(QSize(22, 22));
    m_delete->setAutoRaise(true);
    // Qt tool tips may read text as markup, and this label contains a product title, so it goes
    // through plainToolTip() first.
    m_delete->setToolTip(core::plainToolTip(removeLabel));
    m_delete->setAccessibleName(removeLabel);
    m_delete->setCursor(Qt::PointingHandCursor);
    connect(m_delete, &QToolButton::clicked, this, [this] {
        if (m_actions.onRemove)
            m_actions.onRemove();
    });
    row->addWidget(m_delete, 0, Qt::AlignTop);

    setChild(body);
    // Must come last: it uses the check box, the delete button and both quantity buttons without a
    // null check.
    applyFlags();
}

// An absent, empty or blank address gives the bare placeholder. The trimmed text serves only for
// this test; the image widget receives the address as it came.
QWidget *CartItemCard::buildImage(QWidget *parent)
{
    const QString url = m_item.productImage.value_or(QString());
    if (url.trimmed().isEmpty())
        return imagePlaceholder(parent);
    // Two separate placeholders are made because one widget cannot sit in two places.
    auto *image = new core::ProductCachedImage(m_item.productImage, kImageSize, kImageSize, core::ImageFit::cover,
                                               core::ProductCachedImageSize::thumbnail, imagePlaceholder(nullptr), 8,
                                               imagePlaceholder(nullptr), parent);
    image->setObjectName(u"cartItemImage"_qs);
    image->setFixedSize(kImageSize, kImageSize);
    return image;
}

// Must run before applyFlags(), since it creates the two buttons that method enables or disables.
QWidget *CartItemCard::buildQuantityControls(QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(parent);
    auto *controls = new QWidget(parent);
    controls->setObjectName(u"cartItemQuantityControls"_qs);
    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_decrease = quantityButton(u"remove_circle_outline"_qs, l.decreaseQuantity(), l.cartDecreaseItemQuantity(),
                                u"cartItemDecreaseButton"_qs, controls);
    // Sends the wanted total, not a step: at quantity 3 the callback receives 2. The label keeps
    // showing 3 until the owner replaces the card, as m_item does not change here.
    connect(m_decrease, &QToolButton::clicked, this, [this] {
        if (m_actions.onQuantityChanged)
            m_actions.onQuantityChanged(quantity() - 1);
    });
    row->addWidget(m_decrease);
    // A line without a quantity shows 0, through quantity().
    m_quantity = core::makeTextLabel(QString::number(quantity()), controls);
    m_quantity->setObjectName(u"cartItemQuantity"_qs);
    m_quantity->setTextFormat(Qt::PlainText);
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->setMinimumWidth(36);
    m_quantity->setFont(weighted(this, 14, 600));
    m_quantity->setStyleSheet(
        u"QLabel#cartItemQuantity { border: 1px solid %1; border-radius: 4px; padding: 2px 8px; }"_qs.arg(
            core::cssColor(scheme.outlineVariant)));
    row->addWidget(m_quantity);
    m_increase = quantityButton(u"add_circle_outline"_qs, l.increaseQuantity(), l.cartIncreaseItemQuantity(),
                                u"cartItemIncreaseButton"_qs, controls);
    // Sets no upper limit; whether the larger quantity is accepted is for the callback's owner to
    // settle.
    connect(m_increase, &QToolButton::clicked, this, [this] {
        if (m_actions.onQuantityChanged)
            m_actions.onQuantityChanged(quantity() + 1);
    });
    row->addWidget(m_increase);
    row->addStretch(1);
    return controls;
}

// Flags are left out on purpose of the comparison, as setFlags() can change those in place. The
// warnings are compared as optionals, so an absent one and an empty one differ even though both
// draw the same.
bool CartItemCard::shows(const api::CartItemResponse &item, const std::optional<QString> &checkoutWarning) const
{
    return m_warning == checkoutWarning && m_item == item;
}

// Equal flags return early, so the owner can pass them on every redraw without touching the
// widgets.
void CartItemCard::setFlags(CartItemCardFlags flags)
{
    if (flags == m_flags)
        return;
    m_flags = flags;
    applyFlags();
}

// Sets every flag-dependent property from m_flags and the quantity alone, so it can run any number
// of times with the same result.
void CartItemCard::applyFlags()
{
    m_check->setVisible(m_flags.isSelectionMode);
    m_check->setChecked(m_flags.isSelected);
    m_delete->setVisible(!m_flags.isSelectionMode);
    // Also set while the button is hidden, so its state is already right when selection mode ends.
    m_delete->setEnabled(!m_flags.isRemoving);
    // Stops at 1, so this button never asks for 0 and a line leaves the cart by the delete button
    // instead. At quantity 2 it is enabled and sends 1; at 1, or with no quantity, it is disabled.
    m_decrease->setEnabled(!m_flags.isUpdating && quantity() > 1);
    m_increase->setEnabled(!m_flags.isUpdating);
}

} // namespace porlu::features::cart

#include "moc_cart_item_card.cpp"
