/*
 * Lets the buyer choose a product option and a quantity, shows what the order comes to, and passes
 * the choice to a callback. The constructor first settles the specifications and the preselected
 * option, then builds the blocks with their amounts left blank, and lastly calls refresh to fill
 * them. From then on each chip or quantity click changes m_selectedSku or m_quantity and calls
 * refresh again, which brings all the controls in line with those two members and reprices through
 * priceSummary. The confirm button checks that an option was chosen where one is needed and then
 * calls m_onConfirm.
 */
#include "features/product/presentation/widgets/purchase_confirm_popup.h"

#include "core/checkout/domain/order_money.h"
#include "core/product/domain/product_price_helper.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/listing_price.h"
#include "core/utils/purchase_money_formatter.h"
#include "core/widgets/shipping_selector.h"

#include "localizations_scope.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace porlu::features::product {

namespace {

constexpr int kBlockSpacing = 16;
constexpr int kPadding = 16;
// The soft shadow above the panel's top edge, drawn in a strip of the popup's own.
constexpr int kShadowHeight = 6;

// A weight of std::nullopt is passed on as unset, which the captions and plain amounts use; it is
// not the same as giving a normal weight.
core::TextStyleSpec textStyle(qreal size, std::optional<int> weight, QColor colour)
{
    core::TextStyleSpec look;
    look.size = size;
    look.weight = weight;
    look.colour = colour;
    return look;
}

QLabel *label(const QString &text, const core::TextStyleSpec &look, QWidget *parent, const QString &name = {})
{
    QLabel *shown = core::makePlainLabel(text, look, parent);
    if (!name.isEmpty())
        shown->setObjectName(name);
    return shown;
}

} // namespace

// The order matters: the two initialize calls decide whether the option block exists and which
// chip starts checked, and refresh has to come last because it writes to labels that the build
// methods create.
PurchaseConfirmPopup::PurchaseConfirmPopup(api::Product product, bool isAddToCart, ConfirmCallback onConfirm,
                                           std::optional<core::ProductSelection> initialSelectedSku,
                                           bool showQuantitySelector, bool autoSelectDefaultSku, QWidget *parent)
    : QFrame(parent)
    , m_product(std::move(product))
    , m_isAddToCart(isAddToCart)
    , m_onConfirm(std::move(onConfirm))
    , m_initialSelectedSku(std::move(initialSelectedSku))
    , m_showQuantitySelector(showQuantitySelector)
    , m_autoSelectDefaultSku(autoSelectDefaultSku)
{
    setObjectName(u"purchaseConfirmPopup"_qs);
    // paintEvent draws the panel and its shadow strip itself, so no styled background is wanted
    // behind them.
    setAttribute(Qt::WA_StyledBackground, false);
    initializeSkuSpecifications();
    initializeDefaultSku();

    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *column = new QVBoxLayout(this);
    // The top margin also covers the shadow strip: 6 + 16 = 22 pixels, which leaves 16 between the
    // panel's visible edge and the title.
    column->setContentsMargins(kPadding, kShadowHeight + kPadding, kPadding, kPadding);
    column->setSpacing(kBlockSpacing);
    column->addWidget(
        label(getLocalizedTitle(), textStyle(16, 600, scheme.onSurface), this, u"purchaseConfirmTitle"_qs));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"purchaseConfirmScroll"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's surface shows through the scrolling part.
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget, QWidget#purchaseConfirmContent"
                          " { background: transparent; }"_qs);
    auto *content = new QWidget(scroll);
    content->setObjectName(u"purchaseConfirmContent"_qs);
    content->setAutoFillBackground(false);
    auto *blocks = new QVBoxLayout(content);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(kBlockSpacing);
    blocks->addWidget(buildProductInfo());
    if (!m_skuSpecifications.isEmpty())
        blocks->addWidget(buildSkuSelection());
    if (m_showQuantitySelector)
        blocks->addWidget(buildQuantitySelection());
    blocks->addWidget(buildPriceSummary());
    blocks->addStretch(1);
    scroll->setWidget(content);
    // Only the scroll area stretches. The title and the confirm button stand outside it, so they
    // stay in view while a long list of options scrolls.
    column->addWidget(scroll, 1);
    column->addWidget(buildConfirmButton());
    refresh();
}

// Leaves at most one entry, the fixed specification key with all of the product's options as its
// values. An empty map means that no choice is needed: the constructor then skips the chips and
// confirm skips its check.
void PurchaseConfirmPopup::initializeSkuSpecifications()
{
    m_skuSpecifications.clear();
    if (core::ProductSkuHelper::requiresSelection(m_product))
        m_skuSpecifications.insert(core::ProductSkuHelper::kSkuSpecification.toString(), m_product.skus.items());
}

// An initial selection takes precedence, even an empty one, and the automatic default is then not
// considered. With neither, nothing is selected and confirm asks for a choice if the product needs
// one.
void PurchaseConfirmPopup::initializeDefaultSku()
{
    if (m_initialSelectedSku) {
        for (auto it = m_initialSelectedSku->cbegin(); it != m_initialSelectedSku->cend(); ++it)
            m_selectedSku.insert(it.key(), it.value());
    } else if (m_autoSelectDefaultSku && !m_product.skus.isEmpty()) {
        m_selectedSku = core::ProductSkuHelper::defaultSelection(m_product);
    }
}

QString PurchaseConfirmPopup::getLocalizedTitle() const
{
    const auto &l = l10n::catalogue();
    return m_isAddToCart ? l.addToCart() : l.buyNow();
}

QString PurchaseConfirmPopup::getLocalizedConfirmButtonText() const
{
    const auto &l = l10n::catalogue();
    return m_isAddToCart ? l.addToCart() : l.confirmPurchase();
}

// Works from its arguments alone, without the popup's state. Both modes are priced by buyNowMoney;
// buying now differs only in that the fee of the delivery option, where there is one, replaces the
// product's own fee.
PurchasePriceSummary PurchaseConfirmPopup::priceSummary(const api::Product &product, int quantity, bool buyNow)
{
    PurchasePriceSummary summary;
    const core::DecimalAmount ownFee = core::DecimalAmount::from(product.shippingFee);
    core::DecimalAmount fee = ownFee;
    if (buyNow) {
        if (std::optional<api::ShippingAddressOption> option = core::buyNowDeliveryOption(product, l10n::catalogue())) {
            fee = core::DecimalAmount::from(option->shippingFee);
            // The method is kept only when it changes the fee. With a product fee of 5 and an
            // option fee of 8, the summary uses 8 and carries the option so that refresh can name
            // it; with 5 and 5 there is nothing to explain and pageMethod stays empty. The fee is
            // read before the option is moved away.
            if (fee != ownFee)
                summary.pageMethod = std::move(option);
        }
    }
    const core::OrderMoney money = core::buyNowMoney(product, quantity, fee);
    summary.unit = core::DecimalAmount::from(core::ProductPriceHelper::getUsdtPrice(product));
    summary.subtotal = money.lines();
    summary.shippingFee = money.shippingFee();
    // Decided from the fee that the order money reports, so a zero fee hides the row instead of
    // showing a 0 amount.
    summary.showsShippingFee = summary.shippingFee.isPositive();
    summary.total = money.total();
    return summary;
}

QWidget *PurchaseConfirmPopup::buildProductInfo()
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *row = new QWidget(this);
    row->setObjectName(u"purchaseConfirmProductInfo"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // first() must not be called on an empty list, so a product without images passes std::nullopt
    // to the thumbnail.
    const std::optional<QString> firstImage =
        m_product.imageUrls.isEmpty() ? std::nullopt : std::optional<QString>(m_product.imageUrls.items().first());
    auto *tile = new core::ProductThumbnailImage(firstImage, 60, u"image_outlined"_qs, row);
    tile->setObjectName(u"purchaseConfirmProductImage"_qs);
    layout->addWidget(tile, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *title = new core::ElidedLabel(m_product.title, 2, row);
    title->setObjectName(u"purchaseConfirmProductTitle"_qs);
    core::applyTextStyle(title, textStyle(14, 600, scheme.onSurface));
    texts->addWidget(title);
    // In the listing's own currency when it has no USDT price: a TWD price is never labelled USDT.
    texts->addWidget(label(core::listingPriceText(core::ProductPriceHelper::getUsdtPrice(m_product), m_product),
                           textStyle(16, 700, scheme.primary), row, u"purchaseConfirmUnitPrice"_qs));
    texts->addStretch(1);
    layout->addLayout(texts, 1);
    return row;
}

// Records each chip in m_chips with its specification and value, which is how refresh later finds
// the ones to check. The constructor calls this only when there is a specification to show.
QWidget *PurchaseConfirmPopup::buildSkuSelection()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *block = new QWidget(this);
    block->setObjectName(u"purchaseConfirmSkuSelection"_qs);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(label(l.productSpecifications(), textStyle(14, 600, scheme.onSurface), block));
    for (auto it = m_skuSpecifications.cbegin(); it != m_skuSpecifications.cend(); ++it) {
        const QString specification = it.key();
        layout->addWidget(
            label(specification, textStyle(12, std::nullopt, core::UIColors::getTextSecondaryColor(this)), block));
        auto *chips = new QWidget(block);
        auto *flow = new core::FlowLayout(chips, 8, 8, false);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString &value : it.value()) {
            auto *chip = new QPushButton(value, chips);
            chip->setObjectName(u"purchaseSkuChip_"_qs + value);
            // Qt flips a checkable button before it emits clicked, so a click on the chosen chip
            // unchecks it for a moment. selectChip then calls refresh, which sets every chip from
            // m_selectedSku again and also unchecks the one chosen before.
            chip->setCheckable(true);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setAccessibleName(l.selectProductSpec(specification, value));
            chip->setStyleSheet(
                u"QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 8px;"
                " padding: 6px 12px; }"
                " QPushButton:checked { background: %3; color: %4; border-color: %3; }"_qs.arg(
                    core::cssColor(scheme.onSurface), core::cssColor(scheme.outlineVariant),
                    core::cssColor(scheme.secondaryContainer), core::cssColor(scheme.onSecondaryContainer)));
            // Both strings are captured by value, since the loop variables are gone by the time of
            // a click.
            connect(chip, &QPushButton::clicked, this,
                    [this, specification, value] { selectChip(specification, value); });
            flow->addWidget(chip);
            m_chips.append({specification, value, chip});
        }
        layout->addWidget(chips);
    }
    return block;
}

// The radius of 16 is half of the fixed 32 pixel side, which makes the border a circle; change the
// two together. The button has only an icon, so the tooltip text also serves as its accessible
// name.
QToolButton *PurchaseConfirmPopup::makeRoundButton(const QString &icon, const QString &tooltip, const QString &name)
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setFixedSize(32, 32);
    button->setToolTip(core::plainToolTip(tooltip));
    button->setAccessibleName(tooltip);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(core::kitIcon(icon, scheme.onSurface, 18));
    button->setIconSize(QSize(18, 18));
    button->setStyleSheet(u"QToolButton { background: transparent; border: 1px solid %1; border-radius: 16px; }"_qs.arg(
        core::cssColor(scheme.outline)));
    return button;
}

// Called only when the quantity selector is wanted. Without it m_minus stays null, and refresh
// takes that as the sign to leave the quantity controls alone, m_quantityLabel included.
QWidget *PurchaseConfirmPopup::buildQuantitySelection()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *block = new QWidget(this);
    block->setObjectName(u"purchaseConfirmQuantity"_qs);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(label(l.quantity(), textStyle(14, 600, scheme.onSurface), block));
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_minus = makeRoundButton(u"remove_rounded"_qs, l.decreaseQuantity(), u"purchaseQuantityMinus"_qs);
    // The widget takes ownership of the effect, and refresh fetches it back to fade the button at
    // the lowest quantity.
    m_minus->setGraphicsEffect(new QGraphicsOpacityEffect(m_minus));
    // Left blank here; refresh writes the number.
    m_quantityLabel = label(QString(), textStyle(16, 600, scheme.onSurface), block, u"purchaseQuantityValue"_qs);
    m_quantityLabel->setAlignment(Qt::AlignCenter);
    m_quantityLabel->setMinimumWidth(32);
    QToolButton *plus = makeRoundButton(u"add_rounded"_qs, l.increaseQuantity(), u"purchaseQuantityPlus"_qs);
    connect(m_minus, &QToolButton::clicked, this, [this] { changeQuantity(-1); });
    connect(plus, &QToolButton::clicked, this, [this] { changeQuantity(1); });
    row->addWidget(m_minus);
    row->addWidget(m_quantityLabel);
    row->addWidget(plus);
    row->addStretch(1);
    layout->addLayout(row);
    return block;
}

// Builds the rows without amounts and stores their value labels in members. refresh uses those
// members unchecked, so this block has to exist before its first call.
QWidget *PurchaseConfirmPopup::buildPriceSummary()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    auto *block = new QWidget(this);
    block->setObjectName(u"purchaseConfirmPriceSummary"_qs);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Hands the value label back through the pointer and returns the whole row, so that the
    // shipping row can be hidden together with its caption.
    const auto addRow = [&](const QString &caption, const core::TextStyleSpec &captionLook,
                            const core::TextStyleSpec &valueLook, const QString &valueName, QLabel **value) {
        auto *row = new QWidget(block);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(label(caption, captionLook, row));
        line->addStretch(1);
        *value = label(QString(), valueLook, row, valueName);
        line->addWidget(*value);
        layout->addWidget(row);
        return row;
    };
    const core::TextStyleSpec plain = textStyle(14, std::nullopt, scheme.onSurface);
    addRow(l.subtotal(), plain, plain, u"purchaseSubtotalValue"_qs, &m_subtotal);
    m_shippingRow = addRow(l.shippingFee(), plain, plain, u"purchaseShippingFeeValue"_qs, &m_shippingFee);
    m_shippingRow->setObjectName(u"purchaseShippingFeeRow"_qs);
    m_shippingMethod = label(QString(), textStyle(12, std::nullopt, core::UIColors::getTextSecondaryColor(this)), block,
                             u"purchaseShippingMethodNote"_qs);
    m_shippingMethod->setWordWrap(true);
    // Hidden until refresh finds a delivery method worth naming, so that an empty line takes no
    // room between the fee and the divider.
    m_shippingMethod->hide();
    layout->addWidget(m_shippingMethod);
    auto *divider = new QFrame(block);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    core::setOutlineRule(divider);
    layout->addWidget(divider);
    addRow(l.purchaseTotalLabel(), textStyle(16, 600, scheme.onSurface), textStyle(16, 700, scheme.primary),
           u"purchaseTotalValue"_qs, &m_total);
    return block;
}

// The same button serves both modes; m_isAddToCart picks its text and its tone here, and which fee
// refresh uses.
QPushButton *PurchaseConfirmPopup::buildConfirmButton()
{
    auto *button = core::makeFilledButton(getLocalizedConfirmButtonText(), this);
    button->setParent(this);
    // Add to cart stands apart from buying in the theme's tertiary colours.
    core::setButtonTone(button, m_isAddToCart ? core::ButtonTone::tertiary : core::ButtonTone::primary);
    button->setObjectName(u"purchaseConfirmButton"_qs);
    button->setAccessibleName(button->text());
    button->setMinimumHeight(44);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(button, &QPushButton::clicked, this, &PurchaseConfirmPopup::confirm);
    return button;
}

// There is one entry per specification, so inserting replaces the earlier choice.
void PurchaseConfirmPopup::selectChip(const QString &specification, const QString &value)
{
    // Tapping the chosen chip keeps it chosen: there is no way back to no choice.
    m_selectedSku.insert(specification, value);
    refresh();
}

// Keeps the quantity from going below 1 and from overflowing int. At 1 a step of -1 returns
// unchanged, while at 2 it gives 1. The checks suit steps of one, as both buttons send: a step of
// -2 at 2 would pass and give 0.
void PurchaseConfirmPopup::changeQuantity(int delta)
{
    if (delta < 0 && m_quantity < 2)
        return;
    if (delta > 0 && m_quantity == std::numeric_limits<int>::max())
        return;
    m_quantity += delta;
    refresh();
}

// Stops with a warning only when the product needs a choice and nothing is selected. The
// specifications map has at most one key, so testing for an empty selection is enough; with
// several keys a partial choice would pass. The popup is not closed here.
void PurchaseConfirmPopup::confirm()
{
    if (!m_skuSpecifications.isEmpty() && m_selectedSku.isEmpty()) {
        core::AppToast::warning(this, l10n::catalogue().pleaseSelectProductSpecs());
        return;
    }
    if (m_onConfirm)
        m_onConfirm(m_quantity, m_selectedSku);
}

// Can be called any number of times, since it derives everything from the current members and adds
// nothing. Every change to the selection or the quantity has to end here, or the chips and amounts
// would go stale.
void PurchaseConfirmPopup::refresh()
{
    // value() gives an empty string for a specification without a choice, so contains() is needed
    // as well: otherwise a chip with an empty value would look chosen.
    for (const Chip &chip : std::as_const(m_chips))
        chip.button->setChecked(m_selectedSku.value(chip.specification) == chip.value
                                && m_selectedSku.contains(chip.specification));
    if (m_minus) {
        m_minus->setEnabled(m_quantity >= 2);
        if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(m_minus->graphicsEffect()))
            fade->setOpacity(m_quantity >= 2 ? 1.0 : 0.5);
        m_quantityLabel->setText(QString::number(m_quantity));
    }
    // Without the selector the amounts are for a single item. The last argument is true when
    // buying now, which lets the delivery option's fee apply. The selected option is not passed,
    // so it does not affect the price.
    const PurchasePriceSummary summary =
        priceSummary(m_product, m_showQuantitySelector ? m_quantity : 1, !m_isAddToCart);
    // The amounts are the listing's own, so they carry its currency: USDT only for a USDT price.
    const QString currency = core::listingPriceCurrency(m_product);
    // A value of 30 with the currency TWD reads "30 TWD"; with no currency the value stands alone,
    // without a trailing space.
    const auto shown = [&currency](const core::DecimalAmount &amount) {
        const QString value = core::PurchaseMoneyFormatter::value(amount);
        return currency.isEmpty() ? value : value + u' ' + currency;
    };
    m_subtotal->setText(shown(summary.subtotal));
    m_shippingFee->setText(shown(summary.shippingFee));
    m_shippingRow->setVisible(summary.showsShippingFee);
    // A delivery option may come without a service type. The changed fee still counts then, but
    // there is no method to name and the note stays hidden.
    const bool namesMethod = summary.pageMethod && summary.pageMethod->serviceType;
    m_shippingMethod->setText(namesMethod ? l10n::catalogue().purchaseShippingMethodUsed(
                                  core::shippingMethodName(*summary.pageMethod->serviceType))
                                          : QString());
    m_shippingMethod->setVisible(namesMethod);
    m_total->setText(shown(summary.total));
}

// Draws the shadow first and the panel over it, so that the panel's edge covers the strip's lower
// end.
void PurchaseConfirmPopup::paintEvent(QPaintEvent *)
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shadow(0, 0, 0, kShadowHeight);
    shadow.setColorAt(0, Qt::transparent);
    shadow.setColorAt(1, core::withOpacity(scheme.shadow, 0.16));
    // Filled one pixel past the gradient's end, under the panel's top edge, so that no gap shows
    // between the two.
    painter.fillRect(QRectF(0, 0, width(), kShadowHeight + 1), shadow);
    // Top corners rounded; the panel stands on the window's bottom edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, kShadowHeight + 0.5, -0.5, 0.5);
    constexpr qreal r = 8;
    QPainterPath path;
    path.moveTo(box.left(), box.bottom());
    path.lineTo(box.left(), box.top() + r);
    // Qt counts angles anticlockwise from three o'clock, so this arc runs clockwise from the left
    // side (180) to the top (90), and the next one from the top (90) to the right side (0).
    path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(box.right() - r, box.top());
    path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(box.right(), box.bottom());
    path.closeSubpath();
    painter.setPen(QPen(scheme.outlineVariant, 1));
    painter.setBrush(scheme.surface);
    painter.drawPath(path);
}

} // namespace porlu::features::product

#include "moc_purchase_confirm_popup.cpp"
