/*
 * Builds the product card of a shop grid: a square picture with a rating badge and a quick-add
 * button on it, and below that the name, the price and a row of short facts. The card's static
 * functions turn the product data into labels and states, and the build functions, which run from
 * the constructor, turn those into child widgets. Overlays are placed by the square's resize
 * callback instead of a layout. Badge and facts paint their own text and keep its measurements
 * until the font changes. The height functions repeat the layout's arithmetic by hand, so margins
 * and spacings must change in both places, and the loading skeleton follows the same measures.
 */
#include "core/ui_kit/product_card.h"

#include "core/theme/kept_text.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/line_breaks.h"
#include "core/ui_kit/masonry_grid.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/purchase_money_formatter.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

namespace porlu::core {

namespace {
// A strip left free under the painted frame. Margins, frame painting and both height functions
// count it, for the card and its skeleton alike.
constexpr int kBottomGap = 4;
constexpr int kShadowRoom = 0;

// Weight and line height may be left unset; they are passed on as empty optionals, not replaced by
// a default here.
TextStyleSpec sized(qreal size, std::optional<int> weight, QColor colour,
                    std::optional<qreal> lineHeight = std::nullopt)
{
    TextStyleSpec look;
    look.size = size;
    look.weight = weight;
    look.colour = colour;
    look.lineHeight = lineHeight;
    return look;
}

// A square box whose children fill it.
// A tool button on a rounded box of its own colours, painted: a style sheet per card would cost a style object
// and a polish for each of a page's cards.
class BoxedIconButton : public QToolButton
{
public:
    using QToolButton::QToolButton;
    void setBox(QColor fill, QColor border, int radius)
    {
        m_fill = fill;
        m_border = border;
        m_radius = radius;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_border, 1));
        painter.setBrush(m_fill);
        // Inset by half a pixel so that the one-pixel border, centred on its path, stays inside
        // the widget: at a width of 30 the path runs from 0.5 to 29.5 and the stroke from 0 to 30.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
        // With no icon set, as while the spinner shows, the box alone is painted and the spinner
        // draws itself as a child on top.
        if (icon().isNull())
            return;
        const QPixmap pixmap =
            icon().pixmap(iconSize(), devicePixelRatioF(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // Centred by the logical icon size, not the pixmap's pixel size, which grows with the
        // screen's ratio: a 17 icon in a 30 button starts at (30 - 17) / 2 = 6.5.
        painter.drawPixmap(QPointF((width() - iconSize().width()) / 2.0, (height() - iconSize().height()) / 2.0),
                           pixmap);
    }

private:
    QColor m_fill;
    QColor m_border;
    int m_radius = 0;
};

// Keeps its height equal to its width when laid out, and leaves placing its children to onResize,
// because they overlap and a box layout would set them side by side.
class SquareBox : public QWidget
{
public:
    using QWidget::QWidget;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return QSize(160, 160); }
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (onResize)
            onResize();
    }
};
} // namespace

// Zero and below read as out of stock, 1 to 3 as low stock, 4 and more as in stock.
QString UIProductCard::stockLabel(qint64 stock)
{
    const auto &l = l10n::catalogue();
    if (stock <= 0)
        return l.productCardOutOfStock();
    if (stock > 3)
        return l.productCardInStock();
    return l.productCardLowStock();
}

// The order is a ranking: the row that shows these drops facts from the end when space runs out,
// so the view count, which is added for every product, is the last to go.
QList<ProductMetadataItem> UIProductCard::trustMetadata(const UIProductCardData &d)
{
    const auto &l = l10n::catalogue();
    QList<ProductMetadataItem> items;
    items.append({u"visibility_outlined"_qs, QString::number(d.viewCount), false});
    // An unknown sales count and a count of zero are both left out, so the card never says that
    // nothing was sold.
    if (d.salesCount && *d.salesCount > 0)
        items.append({u"shopping_bag_outlined"_qs, l.productCardSoldCount(*d.salesCount), false});
    items.append({d.stock == 0 ? u"remove_shopping_cart_outlined"_qs : u"inventory_2_outlined"_qs, stockLabel(d.stock),
                  d.stock == 0});
    if (d.enablePlatformDelivery)
        items.append({u"local_shipping_outlined"_qs, l.productCardPlatformDelivery(), false});
    if (d.isDigitalService)
        items.append({u"cloud_done_outlined"_qs, l.productCardDigitalDelivery(), false});
    if (d.isCreatorSubscription)
        items.append({u"workspace_premium_outlined"_qs, l.productCardCreatorSubscription(), false});
    return items;
}

QuickAddState UIProductCard::quickAddState(const UIProductCardData &d)
{
    const auto &l = l10n::catalogue();
    QuickAddState state;
    // Either handler or a button key alone is enough to show the button; a creator subscription
    // never has one.
    state.shown =
        !d.isCreatorSubscription && (d.onQuickAdd || d.onQuickAddUnavailable || !d.quickAddButtonKey.isEmpty());
    if (!state.shown)
        return state;
    // This drives the look and the choice of press, not whether the widget takes clicks. An
    // unavailable button still has to be clickable so that its press can reach
    // onQuickAddUnavailable.
    state.enabled = d.canQuickAdd && !d.isQuickAdding;
    // An add in progress comes first: whatever handlers are set, a press then does nothing, so one
    // product is not added twice by a double press.
    if (d.isQuickAdding)
        state.press = QuickAddState::Press::nothing;
    else if (state.enabled)
        state.press = d.onQuickAdd ? QuickAddState::Press::quickAdd : QuickAddState::Press::nothing;
    else
        state.press = d.onQuickAddUnavailable ? QuickAddState::Press::unavailable : QuickAddState::Press::nothing;
    if (state.enabled) {
        state.semanticLabel = d.requiresSkuSelection ? l.quickAddSelectSkuFirst() : l.productCardQuickAddToCart();
        state.tooltip = d.requiresSkuSelection ? l.productCardSelectSpecsTooltip() : l.addToCart();
    } else {
        state.semanticLabel = l.quickAddOutOfStock();
        state.tooltip = l.quickAddOutOfStock();
    }
    state.spinner = d.isQuickAdding;
    state.icon = d.requiresSkuSelection ? u"tune_rounded"_qs : u"add_rounded"_qs;
    return state;
}

std::optional<std::pair<QString, QString>> UIProductCard::ratingBadge(const UIProductCardData &d)
{
    // No badge for a missing rating, NaN, infinity, zero or a negative number.
    if (!d.rating || !std::isfinite(*d.rating) || *d.rating <= 0)
        return std::nullopt;
    const QString count = d.reviewCount > 0 ? u"("_qs + QString::number(d.reviewCount) + u")"_qs : QString();
    // The value has one decimal and the count stands in brackets: a rating of 4.8 with 12 reviews
    // gives "4.8" and "(12)", and without reviews the second text is empty.
    return std::make_pair(QString::number(*d.rating, 'f', 1), count);
}

UIProductCard::UIProductCard(UIProductCardData data, QWidget *parent)
    : QWidget(parent)
    , m_data(std::move(data))
{
    // A function-local static, so the registration runs once, when the first card is built, and
    // not for each card.
    static const bool accessible = (registerTappableAccessible(staticMetaObject), true);
    Q_UNUSED(accessible)
    setObjectName(m_data.key.isEmpty() ? u"uiProductCard"_qs : m_data.key);
    const AppColorScheme &scheme = kitScheme(parent);
    auto *column = new QVBoxLayout(this);
    // One pixel on each side keeps the children off the painted border. heightForWidth() counts on
    // exactly these margins.
    column->setContentsMargins(1, 1, 1, 1 + kBottomGap);
    column->setSpacing(0);
    // The image area has to be the first item and the text block the second: heightForWidth()
    // finds the text by its index, 1.
    column->addWidget(buildImageArea());

    auto *text = new QWidget(this);
    auto *textColumn = new QVBoxLayout(text);
    textColumn->setContentsMargins(10, 10, 10, 12);
    textColumn->setSpacing(0);
    auto *name = new ElidedLabel(m_data.name, 2, text);
    name->setObjectName(u"productCardName"_qs);
    applyTextStyle(name, sized(13, 500, scheme.onSurface, 1.4));
    textColumn->addWidget(name);
    textColumn->addSpacing(8);
    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(3);
    TextStyleSpec priceStyle = sized(15, 700, scheme.primary);
    priceStyle.letterSpacing = 0;
    auto *price = makePlainLabel(PurchaseMoneyFormatter::value(m_data.price, m_data.currency), priceStyle, text);
    price->setObjectName(u"productCardPrice"_qs);
    // Both labels sit on the baseline, so the smaller currency lines up with the foot of the price
    // and not with its middle.
    priceRow->addWidget(price, 0, Qt::AlignBaseline);
    auto *currency = makePlainLabel(m_data.currency, sized(10, 600, withOpacity(scheme.primary, 0.706)), text);
    currency->setObjectName(u"productCardCurrency"_qs);
    currency->setVisible(!m_data.currency.isEmpty());
    priceRow->addWidget(currency, 0, Qt::AlignBaseline);
    priceRow->addStretch(1);
    textColumn->addLayout(priceRow);
    textColumn->addSpacing(4);
    textColumn->addWidget(buildTrustMetadata(text));
    column->addWidget(text);
    // A grid tile taller than the card leaves its room below the text, the picture stays square.
    column->addStretch(1);
    if (m_data.onTap)
        setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_data.name);
}

void UIProductCard::tapNow()
{
    // Called through a local copy, so the handler stays alive until it returns even if it destroys
    // the card.
    if (const auto onTap = m_data.onTap)
        onTap();
}

// Returns a widget without a parent; whoever asks for it takes it over. It is used at once when
// the product has no picture address, and otherwise later, when the image needs its error view.
QWidget *UIProductCard::buildImageFallback()
{
    const AppColorScheme &scheme = kitScheme(parentWidget());
    auto *box = new QWidget;
    box->setObjectName(u"productCardImageFallback"_qs);
    // Without this a plain child widget would not paint the palette's window colour.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, withOpacity(scheme.surfaceContainerHighest, 0.54));
    box->setPalette(palette);
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(new IconLabel(u"inventory_2_outlined"_qs, 28, withOpacity(scheme.onSurfaceVariant, 0.54), box), 0,
                      Qt::AlignHCenter);
    column->addSpacing(4);
    auto *label = makePlainLabel(
        l10n::catalogue().productCardImagePlaceholder(),
        themeTextStyle(parentWidget(), TextStyle::labelSmall, std::nullopt, withOpacity(scheme.onSurfaceVariant, 0.72)),
        box);
    label->setObjectName(u"productCardImagePlaceholderText"_qs);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
    column->addStretch(1);
    return box;
}

// Stacks the picture, the badge and the button in one square. The children exist before onResize
// is set, and the first resize gives them their places.
QWidget *UIProductCard::buildImageArea()
{
    const AppColorScheme &scheme = kitScheme(parentWidget());
    const bool dark = kitIsDark(parentWidget());
    auto *square = new SquareBox(this);
    square->setObjectName(u"productCardImageArea"_qs);
    square->setAutoFillBackground(true);
    QPalette palette = square->palette();
    palette.setColor(QPalette::Window, withOpacity(scheme.surfaceContainerHighest, dark ? 0.35 : 0.54));
    square->setPalette(palette);
    QWidget *content = nullptr;
    // Only an absent address takes the fallback straight away. One that is present, even if empty,
    // goes through the image widget and its own failure path.
    if (m_data.imageUrl) {
        m_image = new ProductCachedImage(m_data.imageUrl, kInfinite, kInfinite, ImageFit::cover,
                                         ProductCachedImageSize::grid, nullptr, 0, nullptr, square);
        // This may run long after construction, when a load fails. Capturing the card is possible
        // because the image is its descendant and does not outlive it.
        m_image->setErrorViewMaker([this] { return buildImageFallback(); });
        content = m_image;
    } else {
        content = buildImageFallback();
        content->setParent(square);
    }
    QWidget *badge = nullptr;
    if (auto rating = ratingBadge(m_data))
        badge = new ProductRatingBadge(rating->first, rating->second, square);
    const QuickAddState quick = quickAddState(m_data);
    if (quick.shown) {
        auto *quickAdd = new BoxedIconButton(square);
        m_quickAdd = quickAdd;
        m_quickAdd->setObjectName(m_data.quickAddButtonKey.isEmpty() ? u"productCardQuickAdd"_qs
                                                                     : m_data.quickAddButtonKey);
        m_quickAdd->setFixedSize(30, 30);
        m_quickAdd->setIconSize(QSize(17, 17));
        m_quickAdd->setToolTip(core::plainToolTip(quick.tooltip));
        m_quickAdd->setAccessibleName(quick.semanticLabel);
        m_quickAdd->setProperty("iconName", quick.spinner ? QString() : quick.icon);
        QColor bg, fg, border;
        // These colours follow the availability; the disabled widget state is kept for the spinner
        // case below.
        if (quick.enabled) {
            bg = withOpacity(scheme.surface, 0.92);
            fg = scheme.primary;
            border = withOpacity(scheme.primary, 0.44);
        } else {
            bg = withOpacity(scheme.surfaceContainerHighest, 0.82);
            fg = scheme.onSurfaceVariant;
            border = withOpacity(scheme.outline, 0.28);
        }
        quickAdd->setBox(bg, border, 9);
        // The 15-wide spinner goes at 7, the whole pixel below (30 - 15) / 2 = 7.5. Disabling the
        // button stops its clicks while the add runs; the other branch leaves it enabled so that
        // an unavailable product can still answer a press.
        if (quick.spinner) {
            auto *spinner = new ProgressSpinner(15, 2, m_quickAdd);
            spinner->setColor(scheme.onPrimaryContainer);
            spinner->move(7, 7);
            m_quickAdd->setEnabled(false);
        } else {
            m_quickAdd->setIcon(kitIcon(quick.icon, quick.enabled ? fg : withOpacity(fg, 0.72), 17));
        }
        // The handlers and the kind of press are copied into the connection, so a click acts on
        // the state the button was drawn with.
        const auto onQuickAdd = m_data.onQuickAdd;
        const auto onUnavailable = m_data.onQuickAddUnavailable;
        const QuickAddState::Press press = quick.press;
        connect(m_quickAdd, &QToolButton::clicked, this, [press, onQuickAdd, onUnavailable] {
            if (press == QuickAddState::Press::quickAdd && onQuickAdd)
                onQuickAdd();
            else if (press == QuickAddState::Press::unavailable && onUnavailable)
                onUnavailable();
        });
    }
    QToolButton *quickButton = m_quickAdd;
    // In a square 180 wide the button lands at x = 180 - 8 - 30 = 142 and y = 8, the top right
    // corner, and a badge 20 high at x = 8 and y = 180 - 8 - 20 = 152, the bottom left.
    square->onResize = [square, content, badge, quickButton] {
        content->setGeometry(square->rect());
        if (badge) {
            // Sized before it is moved, since its height decides its position. No layout manages
            // the badge, so nothing else gives it its size.
            badge->adjustSize();
            badge->move(8, square->height() - 8 - badge->height());
            badge->raise();
        }
        if (quickButton) {
            quickButton->move(square->width() - 8 - 30, 8);
            quickButton->raise();
        }
    };
    // Round the top corners only.
    return square;
}

QWidget *UIProductCard::buildTrustMetadata(QWidget *parent)
{
    const AppColorScheme &scheme = kitScheme(parentWidget());
    // The row takes the card's width and shows the facts that fit it whole; a plain box clips it (a scroll
    // area that never scrolls would cost a viewport and two scroll bars per card).
    auto *box = new QWidget(parent);
    box->setObjectName(u"productTrustMetadata"_qs);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    auto *row = new ProductTrustMetadataRow(box);
    for (const ProductMetadataItem &item : trustMetadata(m_data)) {
        const QColor colour = item.highlighted ? scheme.error : withOpacity(scheme.onSurface, 0.48);
        row->addFact(new ProductTrustFact(item.icon, item.label, colour, item.highlighted, row));
    }
    boxLayout->addWidget(row);
    // Taken after the facts are added: the row's hint is the height of its tallest fact, and an
    // empty row would fix the box at zero.
    box->setFixedHeight(row->sizeHint().height());
    return box;
}

// sizeHint() adds this padding and paintEvent() takes it off again, so what remains is the size
// the texts were measured for.
const QMargins ProductRatingBadge::kPadding(6, 3, 6, 3);

namespace {
const QColor kBadgeFill(0, 0, 0, 138);
const QColor kStarColour = QColor::fromRgb(0xFBBF24);
constexpr int kBadgeRadius = 10;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter;

// What a one-line plain label of this text asks for in this font.
QSize labelSize(const QFont &font, const QString &text)
{
    return QFontMetrics(font).boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, text).size();
}
} // namespace

ProductRatingBadge::ProductRatingBadge(const QString &value, const QString &count, QWidget *parent)
    : QWidget(parent)
    , m_value(value)
    , m_count(count)
{
    setObjectName(u"productCardRatingBadge"_qs);
    setAccessibleName(count.isEmpty() ? value : value + u' ' + count);
}

// Derived from the widget's own font, which is why a font change has to drop the measured sizes.
QFont ProductRatingBadge::valueFont() const
{
    return sized(11, 600, QColor()).font(font());
}

QFont ProductRatingBadge::countFont() const
{
    return sized(9, std::nullopt, QColor()).font(font());
}

QSize ProductRatingBadge::valueSize() const
{
    if (!m_valueSize.isValid())
        m_valueSize = labelSize(valueFont(), m_value);
    return m_valueSize;
}

QSize ProductRatingBadge::countSize() const
{
    // A default QSize is invalid and means not measured yet. An empty count stores 0 by 0, which
    // is valid, so it is not worked out again.
    if (!m_countSize.isValid())
        m_countSize = m_count.isEmpty() ? QSize(0, 0) : labelSize(countFont(), m_count);
    return m_countSize;
}

// Star, value and count in a line, with a gap before each text. paintEvent() advances by the same
// amounts, so a change here must be made there too.
QSize ProductRatingBadge::sizeHint() const
{
    int width = kStarSize + kSpacing + valueSize().width();
    int height = qMax(kStarSize, valueSize().height());
    if (!m_count.isEmpty()) {
        width += kSpacing + countSize().width();
        height = qMax(height, countSize().height());
    }
    return QSize(width, height).grownBy(kPadding);
}

bool ProductRatingBadge::event(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // Both sizes are cleared before updateGeometry(), so that the next hint is measured in the
        // new font.
        m_valueSize = QSize();
        m_countSize = QSize();
        updateGeometry();
    }
    return QWidget::event(event);
}

void ProductRatingBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBadgeFill);
    painter.drawRoundedRect(rect(), kBadgeRadius, kBadgeRadius);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Where a row layout put them: the star centred on the inner height, each text in a box of the inner height.
    const QRect inner = rect().marginsRemoved(kPadding);
    int x = inner.left();
    const qreal ratio = qMax<qreal>(1.0, devicePixelRatioF());
    painter.drawPixmap(QPoint(x, inner.top() + (inner.height() - kStarSize) / 2),
                       kitIconPixmap(u"star_rounded"_qs, kStarColour, kStarSize, ratio));
    x += kStarSize + kSpacing;
    // Draws one text and moves x past it, so the calls must come in reading order. The colour
    // travels in a copied palette because the style takes the pen from the given palette role.
    const auto drawText = [&](const QString &text, const QFont &font, int width, const QColor &colour) {
        QPalette ink = palette();
        ink.setColor(QPalette::WindowText, colour);
        painter.setFont(font);
        // The direction comes from the text itself, not from the widget, so digits and brackets
        // keep their order in a right-to-left interface.
        const int direction = text.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
        style()->drawItemText(&painter, QRect(x, inner.top(), width, inner.height()), kTextFlags | direction, ink,
                              isEnabled(), text, QPalette::WindowText);
        x += width + kSpacing;
    };
    drawText(m_value, valueFont(), valueSize().width(), Qt::white);
    if (!m_count.isEmpty())
        drawText(m_count, countFont(), countSize().width(), withOpacity(Qt::white, 0.7));
}

ProductTrustFact::ProductTrustFact(const QString &icon, const QString &label, QColor colour, bool highlighted,
                                   QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_text(label)
    , m_colour(colour)
{
    setObjectName(u"productMetadataItem"_qs);
    setAccessibleName(label);
    setMaximumWidth(ProductTrustMetadataRow::kMaxFactWidth);
    // The label is drawn in the fact's own colour: a palette of its own for each fact would cost a resolve and
    // a propagation each.
    setFont(sized(11, highlighted ? 600 : 400, colour).font(font()));
}

int ProductTrustFact::textWidth() const
{
    // Capped at the row's limit even if the fact is given more width, and never negative: a fact
    // no wider than its icon and gap has no room for text.
    return qMax(0, qMin(width(), ProductTrustMetadataRow::kMaxFactWidth) - kIconSize - kIconGap);
}

QString ProductTrustFact::shownText() const
{
    const int width = textWidth();
    if (width <= 0)
        return QString();
    // The cut text is kept for the width it was made for, so repaints at the same size do not
    // measure again. The font change handler sets the width to -1, which no positive width equals.
    if (m_elidedFor != width) {
        m_elidedFor = width;
        m_elided = QFontMetrics(font()).elidedText(m_text.simplified(), Qt::ElideRight, width);
    }
    return m_elided;
}

QSize ProductTrustFact::sizeHint() const
{
    // Rounded up: a width cut to the whole pixel below the label's own would cut a label that fits.
    if (m_advance < 0)
        m_advance = qCeil(sharedWrappedText(m_text, font())->advance()); // a feed's cards share a few labels
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    // The advance is capped at 400 here, and the row limits each fact further through factWidth().
    return QSize(kIconSize + kIconGap + qMin(m_advance, 400), qMax(kIconSize, lineHeight));
}

// A fact may shrink to its icon alone but keeps its full height.
QSize ProductTrustFact::minimumSizeHint() const
{
    return QSize(kIconSize, sizeHint().height());
}

bool ProductTrustFact::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        m_advance = -1;
        m_elidedFor = -1;
        updateGeometry();
        break;
    case QEvent::ToolTip:
        // A tooltip set on the fact goes the usual way through QWidget. Otherwise the full label
        // shows only when it is cut, and for a whole label any tooltip still open is hidden.
        if (!toolTip().isEmpty())
            break;
        if (isElided())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), plainToolTip(m_text), this);
        else
            QToolTip::hideText();
        return true;
    default: break;
    }
    return QWidget::event(event);
}

void ProductTrustFact::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal ratio = qMax<qreal>(1.0, devicePixelRatioF());
    // Where a row layout put them: the symbol centred on the fact's height, the label's line at its top.
    painter.drawPixmap(QPoint(0, (height() - kIconSize) / 2), kitIconPixmap(m_icon, m_colour, kIconSize, ratio));
    // Empty when there is no room beside the icon; the fact is then just its symbol.
    const QString line = shownText();
    if (line.isEmpty())
        return;
    painter.setPen(m_colour);
    const QPointF baseline(kIconSize + kIconGap, QFontMetrics(font()).ascent());
    // Ordinary text drawing is the fallback when drawKeptLine() returns false.
    if (!drawKeptLine(painter, baseline, line))
        painter.drawText(baseline, line);
}

ProductTrustMetadataRow::ProductTrustMetadataRow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"productTrustMetadataRow"_qs);
}

// The fact becomes a child of the row, which shows, hides and places it from then on.
void ProductTrustMetadataRow::addFact(QWidget *fact)
{
    fact->setParent(this);
    m_facts.append(fact);
    // Before the row shows, the resize it gets then places every fact once: placing on each addition asks
    // every fact for its size again.
    if (isVisible())
        place();
    updateGeometry();
}

// Used by both the size hint and place(), so the width the row asks for is the width its facts are
// given.
int ProductTrustMetadataRow::factWidth(const QWidget *fact)
{
    return qMin(kMaxFactWidth, fact->sizeHint().width());
}

// The width that would show every fact, with gaps only between them; a narrower row is normal and
// drops some.
QSize ProductTrustMetadataRow::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QWidget *fact : m_facts) {
        width += (width > 0 ? kGap : 0) + factWidth(fact);
        height = qMax(height, fact->sizeHint().height());
    }
    return QSize(width, height);
}

QSize ProductTrustMetadataRow::minimumSizeHint() const
{
    // No minimum width, so a long list of facts cannot push the card wider than its grid column.
    return QSize(0, sizeHint().height());
}

int ProductTrustMetadataRow::shownCount() const
{
    int shown = 0;
    for (const QWidget *fact : m_facts)
        shown += fact->isVisibleTo(this) ? 1 : 0;
    return shown;
}

void ProductTrustMetadataRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// In order, each fact at its own width (at most 92); the first one that would not fit whole and every
// one after it are left out, so the row never ends in a cut fact.
void ProductTrustMetadataRow::place()
{
    int x = 0;
    bool fits = true;
    for (QWidget *fact : std::as_const(m_facts)) {
        const int w = factWidth(fact);
        // Once false, this stays false. In a row 150 wide with facts of 60, 92 and 20, the second
        // would pass the edge (60 + 92 is already 152), and the third is left out too although it
        // would fit. A fact that ends exactly at the edge is kept.
        fits = fits && x + w <= width();
        fact->setVisible(fits);
        if (!fits)
            continue;
        fact->setGeometry(x, 0, w, height());
        x += w + kGap;
    }
}

// Must agree with the constructor's margins. At a width of 172 the square is 170, so the card is 2
// + 4 + 170 = 176 high plus the text block.
int UIProductCard::heightForWidth(int width) const
{
    const int inner = qMax(0, width - 2);
    const QLayout *l = layout();
    int height = 2 + kBottomGap + inner; // border, gap, the square
    if (l && l->count() > 1) {
        QWidget *text = l->itemAt(1)->widget();
        // The text block depends on the width when its labels wrap, so its plain hint is used only
        // if it has no height for width.
        height += text->hasHeightForWidth() ? text->heightForWidth(inner) : text->sizeHint().height();
    }
    return height;
}

void UIProductCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool dark = kitIsDark(this);
    // The frame stops above the bottom gap, and the press tint below uses the same rectangle.
    const QRectF frame = QRectF(rect()).adjusted(0, 0, 0, -kBottomGap);
    paintRoundedFrame(painter, frame, 8, QColor::fromRgba(dark ? 0xFF1E1E1E : 0xFFFFFFFF),
                      QColor::fromRgba(dark ? 0xFF2E2E2E : 0xFFF0F0F0), 1,
                      dark ? QColor() : QColor::fromRgbF(0, 0, 0, 0.031f), 2, 12);
    // Painted by the card itself, so it lies under the children and shows only where they leave
    // the background free.
    if (m_pressed && m_data.onTap) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(kitScheme(this).primary, 0.039));
        painter.drawRoundedRect(frame, 8, 8);
    }
    Q_UNUSED(kShadowRoom);
}

void UIProductCard::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes the card receive the matching release. Without a tap handler, or
    // for another button, the event goes to QWidget, which lets it pass on to the parent.
    if (m_data.onTap && event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void UIProductCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed) {
        // Cleared and repainted before the handler runs, because the handler may destroy the card;
        // after the call no member is touched. A release outside the card ends the press without a
        // tap.
        m_pressed = false;
        update();
        if (rect().contains(event->position().toPoint()) && m_data.onTap) {
            const auto onTap = m_data.onTap;
            onTap();
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Copies the card's margins, square and text padding so that the page does not jump when real
// cards take over.
ProductCardSkeleton::ProductCardSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"productCardSkeleton"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1 + kBottomGap);
    column->setSpacing(0);
    auto *square = new SquareBox(this);
    auto *block = new SkeletonLoading(kInfinite, kInfinite, 0, {}, square);
    auto *corner = new SkeletonLoading(30, 30, 9, {}, square);
    square->onResize = [square, block, corner] {
        block->setGeometry(square->rect());
        // The same place and size as the quick-add button on a real card.
        corner->move(square->width() - 8 - 30, 8);
        corner->raise();
    };
    column->addWidget(square);
    auto *lines = new QWidget(this);
    auto *linesColumn = new QVBoxLayout(lines);
    linesColumn->setContentsMargins(10, 10, 10, 12);
    linesColumn->setSpacing(0);
    const QColor surface = kitScheme(parent).surface;
    const auto line = [linesColumn, surface](SkeletonLoading *lineBlock) {
        lineBlock->setBackdrop(surface);
        linesColumn->addWidget(lineBlock);
    };
    // The blocks are made without a parent; adding them to the layout hands them to the lines
    // widget. The right margins, 16 and 44, make the two name lines end unevenly.
    line(new SkeletonLoading(kInfinite, 13, 6, QMargins(0, 0, 16, 0)));
    linesColumn->addSpacing(7);
    line(new SkeletonLoading(kInfinite, 13, 6, QMargins(0, 0, 44, 0)));
    linesColumn->addSpacing(8);
    line(new SkeletonLoading(92, 18, 6));
    linesColumn->addSpacing(4);
    line(new SkeletonLoading(76, 12, 6));
    column->addWidget(lines);
}

int ProductCardSkeleton::heightForWidth(int width) const
{
    // The sum of the constructor's items in order: after the square come padding, two lines,
    // price, facts and the spacings between, 97 in all. At a width of 172 that gives 2 + 4 + 170 +
    // 97 = 273.
    return 2 + kBottomGap + qMax(0, width - 2) + 10 + 13 + 7 + 13 + 8 + 18 + 4 + 12 + 12;
}

void ProductCardSkeleton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const AppColorScheme &scheme = kitScheme(this);
    // Black stands in when the scheme has no valid shadow colour.
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0, 0, 0, -kBottomGap), 8, scheme.surface, scheme.outlineVariant,
                      1, withOpacity(scheme.shadow.isValid() ? scheme.shadow : QColor(Qt::black), 0.031), 2, 12);
}

MasonryGrid *makeProductGridSkeleton(int itemCount, int crossAxisCount, QMarginsF padding, QWidget *parent)
{
    QList<QWidget *> cards;
    // A count of zero or less makes no cards, and the grid is built from an empty list.
    for (int i = 0; i < itemCount; ++i)
        cards.append(new ProductCardSkeleton);
    auto *grid = new MasonryGrid(cards, crossAxisCount, 12, 12, padding, false, parent);
    grid->setObjectName(u"productGridSkeleton"_qs);
    return grid;
}

} // namespace porlu::core
