/*
 * Builds the text column of a product: title and category, rating, price, stock and, if there is
 * one, the description. Everything is created once in the constructor from the given product, with
 * one build method per section. The static helpers decide the stock state, its wording and the
 * price to show, and need no widget.
 */
#include "features/product/presentation/widgets/product_info_widget.h"

#include "core/product/domain/product_price_helper.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace porlu::features::product {

using namespace core;

ProductInfoWidget::ProductInfoWidget(const api::Product &product, PriceFormatter formatPrice, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"productInfoWidget"_qs);
    // An empty formatter would throw when called, so the default one takes its place before the
    // price section uses it.
    if (!formatPrice)
        formatPrice = formatProductPrice;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(buildProductHeader(product));
    layout->addWidget(buildProductRating(product));
    layout->addWidget(buildPriceSection(product, formatPrice));
    layout->addWidget(buildStockStatus(product));
    // The builder returns null when there is no description, and then no empty section or extra
    // spacing of 16 is added.
    if (QWidget *description = buildProductDescription(product))
        layout->addWidget(description);
}

// Being out of stock outranks running low. A missing inStock counts as true and a missing stockLow
// as false, so stock 5 with neither flag is in stock; stock 0 is out of stock even if inStock is
// true, and so is stock 5 with inStock false.
ProductInfoWidget::StockStatus ProductInfoWidget::stockStatus(const api::Product &product)
{
    const bool inStock = product.inStock.value_or(true);
    if (!inStock || product.stock <= 0)
        return StockStatus::outOfStock;
    return product.stockLow.value_or(false) ? StockStatus::lowStock : StockStatus::inStock;
}

QString ProductInfoWidget::stockStatusText(StockStatus status)
{
    const auto &l = l10n::catalogue();
    switch (status) {
    case StockStatus::outOfStock: return l.outOfStock();
    case StockStatus::lowStock: return l.lowStock();
    // Falls through to the return below the switch, so every path returns a text.
    case StockStatus::inStock: break;
    }
    return l.inStock();
}

// Only a product with a non-zero id goes through the price helper; with id 0 its own price is
// shown unchanged.
api::Number ProductInfoWidget::shownPrice(const api::Product &product)
{
    return product.id != 0 ? core::ProductPriceHelper::getUsdtPrice(product) : product.price;
}

QWidget *ProductInfoWidget::buildProductHeader(const api::Product &product)
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QLabel *title = makePlainLabel(product.title, themeTextStyle(this, TextStyle::headlineSmall, 700), box);
    title->setObjectName(u"productInfoTitle"_qs);
    // Without wrapping, a long title would force the whole column to at least its own width.
    title->setWordWrap(true);
    layout->addWidget(title);
    QLabel *category = makePlainLabel(
        l10n::catalogue().categoryFilter(productCategoryName(product)),
        themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, kitScheme(this).onSurfaceVariant), box);
    category->setObjectName(u"productInfoCategory"_qs);
    layout->addWidget(category);
    return box;
}

QWidget *ProductInfoWidget::buildProductRating(const api::Product &product)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The stars get the unrounded value while the text shows one decimal: 4.46 reads "4.5".
    const double rating = productRating(product);
    layout->addWidget(makeRatingStars(rating, 18, this, row));
    QLabel *text =
        makePlainLabel(QString::number(rating, 'f', 1), themeTextStyle(this, TextStyle::bodyMedium, 700), row);
    text->setObjectName(u"productInfoRating"_qs);
    layout->addWidget(text);
    layout->addStretch();
    return row;
}

// Keeps the label in m_price as well as returning it; the layout owns its placement, the widget
// its lifetime.
QWidget *ProductInfoWidget::buildPriceSection(const api::Product &product, const PriceFormatter &formatPrice)
{
    m_price = makePlainLabel(formatPrice(shownPrice(product)),
                             themeTextStyle(this, TextStyle::headlineSmall, 700, kitScheme(this).primary), this);
    m_price->setObjectName(u"productInfoPrice"_qs);
    return m_price;
}

// One colour sets the whole chip: full strength for the text, 0.1 for the fill and 0.3 for the
// border.
QLabel *ProductInfoWidget::buildStatusChip(const QString &text, const QColor &colour)
{
    auto *chip = core::makeTextLabel(text, this);
    chip->setTextFormat(Qt::PlainText);
    chip->setObjectName(u"productInfoStatusChip"_qs);
    chip->setStyleSheet(
        u"QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 6px; padding: 2px 8px;"
        " font-weight: 700; font-size: 12px; }"_qs.arg(cssColor(colour), cssColor(withOpacity(colour, 0.1)),
                                                       cssColor(withOpacity(colour, 0.3))));
    return chip;
}

QWidget *ProductInfoWidget::buildStockStatus(const api::Product &product)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    const AppColorScheme &scheme = kitScheme(this);
    const StockStatus status = stockStatus(product);
    // A theme without a tertiary colour marks low stock with the secondary one.
    const QColor tertiary = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    const QColor colour = status == StockStatus::outOfStock ? scheme.error
                          : status == StockStatus::lowStock ? tertiary
                                                            : scheme.primary;
    m_chip = buildStatusChip(stockStatusText(status), colour);
    // The chip was created as a child of the whole widget; adding it to the row's layout moves it
    // under the row.
    layout->addWidget(m_chip);
    // The count appears in every state, so an out-of-stock product still shows its number beside
    // the chip.
    QLabel *count =
        makePlainLabel(l10n::catalogue().stock() + u": "_qs + QString::number(product.stock),
                       themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant), row);
    count->setObjectName(u"productInfoStockCount"_qs);
    layout->addWidget(count);
    layout->addStretch();
    return row;
}

// m_description is assigned only when there is text, so code using it must allow for a product
// without a description.
QWidget *ProductInfoWidget::buildProductDescription(const api::Product &product)
{
    // Only an empty text hides it; blanks count as a description.
    if (product.description.isEmpty())
        return nullptr;
    auto *box = new QWidget(this);
    box->setObjectName(u"productInfoDescription"_qs);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(
        makePlainLabel(l10n::catalogue().productDescription(), themeTextStyle(this, TextStyle::titleMedium, 700), box));
    TextStyleSpec style = themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, kitScheme(this).onSurfaceVariant);
    style.lineHeight = 1.5;
    m_description = makePlainLabel(product.description, style, box);
    m_description->setWordWrap(true);
    layout->addWidget(m_description);
    return box;
}

} // namespace porlu::features::product

#include "moc_product_info_widget.cpp"
