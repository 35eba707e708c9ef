/*
 * Turns a product into the cards of its detail page: summary, description with specifications,
 * seller, and the grid that places the last two. Static helpers work out the texts and rows, and
 * the constructors lay them out once, so the classes here keep no product and showing changed data
 * means building new widgets. Content is built on a parentless inner widget and passed through
 * wrapInCard into the page's card. Only the grid changes after construction, swapping between two
 * arrangements as its width crosses kWideFrom.
 */
#include "features/product/presentation/pages/product_detail/product_detail_sections.h"

#include "core/product/domain/product_price_helper.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/listing_price.h"
#include "features/product/presentation/widgets/product_store_info_widget.h"
#include "features/product/presentation/widgets/progressive_shipping_info_widget.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::product {

using namespace core;

bool isCreatorProduct(const api::Product &product)
{
    // The match is exact and case-sensitive. Any other type counts as an ordinary product, which
    // gets the shipping summary and neither the duration pill nor the two subscription rows.
    return product.productType.wireText() == u"CREATOR_SUBSCRIPTION";
}

QWidget *wrapInCard(QWidget *child, int padding, QWidget *parent)
{
    auto *card = new FrontstageCard(child, parent);
    card->setPadding(QMargins(padding, padding, padding, padding));
    return card;
}

// ---- header, pill, rating ----

ProductSectionHeader::ProductSectionHeader(const QString &icon, const QString &title, const QString &subtitle,
                                           QWidget *parent)
    : QWidget(parent)
{
    const AppColorScheme &scheme = kitScheme(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *badge = core::makeTextLabel(this);
    badge->setFixedSize(40, 40);
    badge->setAlignment(Qt::AlignCenter);
    // The icon is rendered at the widget's current device pixel ratio, so its 22 logical pixels
    // stay sharp on a scaled screen.
    badge->setPixmap(kitIconPixmap(icon, scheme.primary, 22, devicePixelRatioF()));
    badge->setStyleSheet(
        u"QLabel { background: %1; border-radius: 12px; }"_qs.arg(cssColor(withOpacity(scheme.primary, 0.1))));
    // Top alignment keeps the badge beside the title when the subtitle wraps onto several lines.
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *heading = makePlainLabel(title, themeTextStyle(this, TextStyle::titleLarge, 800), this);
    heading->setObjectName(u"productSectionTitle"_qs);
    texts->addWidget(heading);
    QLabel *sub = makePlainLabel(
        subtitle, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant), this);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
}

// The compact flag picks every measure together with the object name, so a tag pill and an
// information pill can be told apart by name as well as by size. The caption is also kept in
// m_label, which label() returns without going through the child label.
ProductInfoPill::ProductInfoPill(const QString &icon, const QString &label, bool compact, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
{
    setObjectName(compact ? u"productTagPill"_qs : u"productInfoPill"_qs);
    const AppColorScheme &scheme = kitScheme(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(compact ? 8 : 10, compact ? 3 : 6, compact ? 8 : 10, compact ? 3 : 6);
    row->setSpacing(compact ? 4 : 6);
    row->addWidget(new IconLabel(icon, compact ? 12 : 16, scheme.primary, this));
    QLabel *text = makePlainLabel(
        label, themeTextStyle(this, compact ? TextStyle::labelSmall : TextStyle::labelMedium, 700), this);
    text->setObjectName(u"pillLabel"_qs);
    row->addWidget(text);
}

void ProductInfoPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = kitScheme(this);
    // The half-pixel inset puts the one-pixel border on pixel centres, so it is neither cut off at
    // the widget's edge nor smeared over two pixels. A radius of half the height makes the ends
    // full half circles: a pill 28 high gets a radius of 14.
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0,
                      withOpacity(scheme.primary, 0.06), withOpacity(scheme.primary, 0.22), 1);
}

QString ProductRatingLine::ratingText(const api::Product &product)
{
    // One decimal is always written, so a rating of 4 reads "4.0" and 4.66 reads "4.7".
    // QString::number ignores the locale, which keeps the decimal separator a point. A product
    // without reviews still gets the text, with a count of 0.
    return QString::number(productRating(product), 'f', 1) + u" · "_qs + QString::number(product.reviewCount)
           + u" 則評價"_qs;
}

ProductRatingLine::ProductRatingLine(const api::Product &product, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"productRatingLine"_qs);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Stars and text both start from productRating, so they cannot show different ratings. The
    // stars receive the value before it is rounded for the text.
    row->addWidget(makeRatingStars(productRating(product), 18, this, this));
    QLabel *text = makePlainLabel(ratingText(product), themeTextStyle(this, TextStyle::bodyMedium, 600), this);
    text->setObjectName(u"productRatingText"_qs);
    row->addWidget(text);
    row->addStretch();
}

// ---- summary ----

QString ProductSummaryPanel::stockLabel(const api::Product &product)
{
    const auto &l = l10n::catalogue();
    // Either sign of missing stock is enough, and it wins over the low-stock flag. With inStock
    // true but a stock of 0 the label is still out of stock.
    if (product.inStock == false || product.stock <= 0)
        return l.outOfStock();
    // The low-stock label carries no number; the remaining count appears only in the ordinary case
    // below, for example ": 12" at its end.
    if (product.stockLow == true)
        return l.lowStock();
    return l.inStock() + u" · "_qs + l.stock() + u": "_qs + QString::number(product.stock);
}

QStringList ProductSummaryPanel::visibleTags(const api::Product &product)
{
    // The presence test has to come first, because the tags are dereferenced right after it.
    if (!product.tags || product.tags->trimmed().isEmpty())
        return {};
    QStringList tags;
    for (const QString &piece : product.tags->split(u',')) {
        const QString tag = piece.trimmed();
        // Blank pieces are skipped before counting, so they do not use up one of the four places:
        // "a, ,b,c,d,e" gives a, b, c and d. Repeated tags are kept and each takes a place.
        if (tag.isEmpty())
            continue;
        tags.append(tag);
        if (tags.size() == 4)
            break;
    }
    return tags;
}

ProductSummaryPanel::ProductSummaryPanel(const api::Product &product, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"productSummaryPanel"_qs);
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QLabel *title = makePlainLabel(product.title, themeTextStyle(this, TextStyle::headlineSmall, 800), inner);
    title->setObjectName(u"productSummaryTitle"_qs);
    title->setWordWrap(true);
    column->addWidget(title);
    QLabel *category =
        makePlainLabel(l10n::catalogue().categoryFilter(productCategoryName(product)),
                       themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant), inner);
    category->setObjectName(u"productSummaryCategory"_qs);
    column->addWidget(category);
    column->addWidget(new ProductRatingLine(product, inner));
    m_price = makePlainLabel(listingPriceText(core::ProductPriceHelper::getUsdtPrice(product), product),
                             themeTextStyle(this, TextStyle::headlineMedium, 800, scheme.primary), inner);
    m_price->setObjectName(u"productSummaryPrice"_qs);
    column->addWidget(m_price);

    auto *pills = new QWidget(inner);
    pills->setObjectName(u"productSummaryPills"_qs);
    auto *pillFlow = new FlowLayout(pills, 8, 8, false);
    pillFlow->setContentsMargins(0, 0, 0, 0);
    // Each pill goes into the flow and into m_pills together, so pills() returns them in the order
    // shown. The lambda captures locals by reference and must not outlive this constructor.
    auto addPill = [&](const QString &icon, const QString &label) {
        auto *pill = new ProductInfoPill(icon, label, false, pills);
        pillFlow->addWidget(pill);
        m_pills.append(pill);
    };
    addPill(u"inventory_2_outlined"_qs, stockLabel(product));
    // No sales means no pill, while the view count below is shown even when it is 0.
    if (product.salesCount > 0)
        addPill(u"trending_up"_qs, u"已售 "_qs + QString::number(product.salesCount));
    addPill(u"visibility_outlined"_qs, u"瀏覽 "_qs + QString::number(product.viewCount));
    // An unset duration is shown as 30 days. specRows uses the same fallback, and the two must
    // stay equal or the pill and the table would disagree.
    if (isCreatorProduct(product))
        addPill(u"calendar_month"_qs,
                l10n::catalogue().creatorSubscriptionDurationDays(product.subscriptionDurationDays.value_or(30)));
    column->addWidget(pills);

    const QStringList tags = visibleTags(product);
    // The row is made only when there is a tag to show; an empty one would still cost the column
    // its spacing of 10.
    if (!tags.isEmpty()) {
        auto *tagRow = new QWidget(inner);
        tagRow->setObjectName(u"productSummaryTags"_qs);
        auto *tagFlow = new FlowLayout(tagRow, 6, 6, false);
        tagFlow->setContentsMargins(0, 0, 0, 0);
        for (const QString &tag : tags) {
            auto *pill = new ProductInfoPill(u"local_offer_outlined"_qs, tag, true, tagRow);
            tagFlow->addWidget(pill);
            m_tags.append(pill);
        }
        column->addWidget(tagRow);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wrapInCard(inner, 20, this));
}

// ---- description and specifications ----

std::optional<QString> ProductDescriptionAndSpecsSection::primarySku(const api::Product &product)
{
    // This check also guarantees that first() below has an element to return. With fewer than two
    // SKUs the empty result makes specRows drop the SKU row.
    if (product.skus.size() < 2)
        return std::nullopt;
    return product.skus.items().first();
}

QList<std::pair<QString, QString>> ProductDescriptionAndSpecsSection::specRows(const api::Product &product)
{
    const auto &l = l10n::catalogue();
    // The order here is the order in the table. A candidate may lack a value, since the filter at
    // the end removes it, so optional fields need no condition of their own. The stock row always
    // survives, because a number is never empty text: a stock of 0 shows "0".
    QList<ProductSpecData> candidates{
        {u"SKU"_qs, primarySku(product)},
        {u"品牌"_qs, product.brand ? std::optional<QString>(product.brand->trimmed()) : std::nullopt},
        {u"類別"_qs, productCategoryName(product)},
        {u"庫存"_qs, QString::number(product.stock)},
    };
    if (isCreatorProduct(product)) {
        // The duration row always has a value through its fallback, whereas the access note
        // disappears when it is unset or blank.
        candidates.append({l.creatorSubscriptionDurationLabel(),
                           l.creatorSubscriptionDurationValue(product.subscriptionDurationDays.value_or(30))});
        candidates.append({l.creatorSubscriptionAccessNoteLabel(),
                           product.subscriptionAccessNote
                               ? std::optional<QString>(product.subscriptionAccessNote->trimmed())
                               : std::nullopt});
    }
    // value_or(0) treats an unset, zero or negative number alike as nothing to show, and passing
    // the test proves the value is there to dereference. 24 hours gives "24 小時". The delivery days
    // follow the same pattern.
    if (product.shippingPreparationHours.value_or(0) > 0)
        candidates.append({u"備貨時間"_qs, QString::number(*product.shippingPreparationHours) + u" 小時"_qs});
    if (product.estimatedDeliveryDays.value_or(0) > 0)
        candidates.append({u"預估配送"_qs, QString::number(*product.estimatedDeliveryDays) + u" 天"_qs});
    QList<std::pair<QString, QString>> rows;
    for (const ProductSpecData &candidate : candidates) {
        // Drops both unset and empty values. A brand of only spaces was trimmed to empty text
        // above, so it ends here too.
        if (candidate.value && !candidate.value->isEmpty())
            rows.append({candidate.label, *candidate.value});
    }
    return rows;
}

QString ProductDescriptionAndSpecsSection::descriptionText(const api::Product &product)
{
    // A description of only whitespace counts as none and gets the placeholder.
    const QString text = product.description.trimmed();
    return text.isEmpty() ? u"目前沒有商品描述。"_qs : text;
}

ProductSpecRow::ProductSpecRow(const QString &label, const QString &value, bool showDivider, QWidget *parent)
    : QWidget(parent)
    , m_divider(showDivider)
{
    setObjectName(u"productSpecRow"_qs);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    QLabel *caption =
        makePlainLabel(label, themeTextStyle(this, TextStyle::bodyMedium, 600, kitScheme(this).onSurfaceVariant), this);
    caption->setObjectName(u"productSpecLabel"_qs);
    // Every row has its own layout, so only a fixed caption width makes the values line up down
    // the table. Longer captions wrap inside it.
    caption->setFixedWidth(92);
    caption->setWordWrap(true);
    row->addWidget(caption, 0, Qt::AlignTop);
    QLabel *text = makePlainLabel(value, themeTextStyle(this, TextStyle::bodyMedium, 700), this);
    text->setObjectName(u"productSpecValue"_qs);
    text->setWordWrap(true);
    row->addWidget(text, 1, Qt::AlignTop);
}

void ProductSpecRow::paintEvent(QPaintEvent *)
{
    if (!m_divider)
        return;
    QPainter painter(this);
    painter.setPen(QPen(withOpacity(kitScheme(this).outlineVariant, 0.6), 1));
    // The line runs through the centre of the bottom pixel row and stops 12 pixels short of each
    // side, matching the row's horizontal margins. Change the two together.
    painter.drawLine(QPointF(12, height() - 0.5), QPointF(width() - 12, height() - 0.5));
}

ProductDescriptionAndSpecsSection::ProductDescriptionAndSpecsSection(const api::Product &product, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"productDescriptionAndSpecsSection"_qs);
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(
        new ProductSectionHeader(u"description"_qs, u"商品描述"_qs, u"購買前確認商品內容、規格與履約資訊。"_qs, inner));
    TextStyleSpec style = themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.onSurfaceVariant);
    // The line height is set on the local style before the label is made from it, so the labels
    // styled separately below are not affected.
    style.lineHeight = 1.55;
    m_description = makePlainLabel(descriptionText(product), style, inner);
    m_description->setObjectName(u"productDescriptionText"_qs);
    m_description->setWordWrap(true);
    column->addWidget(m_description);
    const QList<std::pair<QString, QString>> rows = specRows(product);
    if (!rows.isEmpty()) {
        column->addWidget(makePlainLabel(u"商品規格"_qs, themeTextStyle(this, TextStyle::titleMedium, 800), inner));
        auto *rowsBox = new QWidget;
        auto *tableLayout = new QVBoxLayout(rowsBox);
        tableLayout->setContentsMargins(0, 0, 0, 0);
        tableLayout->setSpacing(0);
        // Every row but the last draws a divider: with five rows, i from 0 to 3 passes true and 4
        // passes false. The layout's zero spacing lets each divider sit directly on the next row.
        for (int i = 0; i < rows.size(); ++i)
            tableLayout->addWidget(new ProductSpecRow(rows[i].first, rows[i].second, i + 1 < rows.size(), rowsBox));
        auto *table = new AppCard(rowsBox, withOpacity(scheme.outlineVariant, 0.6), inner, QMargins(0, 0, 0, 0));
        table->setObjectName(u"productSpecTable"_qs);
        column->addWidget(table);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wrapInCard(inner, 20, this));
}

// ---- seller ----

ProductSellerFallbackCard::ProductSellerFallbackCard(const api::Product &product, AppRouter *router, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"productSellerFallbackCard"_qs);
    const AppColorScheme &scheme = kitScheme(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(
        new ProductSectionHeader(u"storefront"_qs, u"賣家資訊"_qs, u"店鋪快照載入後會顯示完整名稱與評分。"_qs, inner));
    auto *box = new QWidget(inner);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 8, 8);
    row->addWidget(new IconLabel(u"badge_outlined"_qs, 18, scheme.primary, box));
    // Only the seller's number is used here, since this card stands in when the product has no
    // store summary to take a name from.
    QLabel *seller = makePlainLabel(u"賣家 #"_qs + QString::number(product.sellerId),
                                    themeTextStyle(this, TextStyle::bodyMedium, 600), box);
    seller->setObjectName(u"productSellerFallbackId"_qs);
    row->addWidget(seller, 1);
    QPushButton *open = makeTextButton(u"查看賣家頁"_qs, box, u"arrow_forward"_qs);
    open->setObjectName(u"productSellerFallbackOpen"_qs);
    // The id is copied because the click comes long after the constructor, when the product
    // reference may no longer be valid.
    const qint64 sellerId = product.sellerId;
    // Using this as the context ends the connection when the card is destroyed. The router is
    // captured as a plain pointer, so it must live as long as the card can be clicked.
    connect(open, &QPushButton::clicked, this, [router, sellerId] { openSellerStore(router, sellerId); });
    row->addWidget(open);
    auto *frame = new AppCard(box, withOpacity(scheme.outlineVariant, 0.6), inner, QMargins(0, 0, 0, 0));
    column->addWidget(frame);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wrapInCard(inner, 20, this));
}

QWidget *makeProductSellerInfoSlot(const api::Product &product, AppRouter *router, QWidget *parent)
{
    if (product.store)
        return new ProductStoreInfoWidget(product, router, parent);
    return new ProductSellerFallbackCard(product, router, parent);
}

// ---- information grid ----

DesktopProductInformationGrid::DesktopProductInformationGrid(const api::Product &product, PriceFormatter formatPrice,
                                                             AppRouter *router, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"desktopProductInformationGrid"_qs);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Together with the overridden hasHeightForWidth, this makes a parent layout ask
    // heightForWidth for the height instead of relying on the size hint alone.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_side = new QWidget(this);
    m_side->setObjectName(u"productInformationSideColumn"_qs);
    auto *side = new QVBoxLayout(m_side);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    // A creator product has no shipping summary, so its seller card comes first and formatPrice
    // goes unused.
    if (!isCreatorProduct(product))
        side->addWidget(new ProgressiveShippingInfoWidget(product, std::move(formatPrice), m_side));
    side->addWidget(makeProductSellerInfoSlot(product, router, m_side));
    // The stretch takes up spare height, so the cards stay at the top of the column.
    side->addStretch();
    m_description = new ProductDescriptionAndSpecsSection(product, this);
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    // Both columns and the layout must exist before this call. It starts stacked; resizeEvent
    // moves to two columns once the real width is known.
    arrange(false);
}

void DesktopProductInformationGrid::arrange(bool sideBySide)
{
    // m_sideBySide starts as false, so without m_arranged the constructor's arrange(false) would
    // return here and leave the layout empty.
    if (m_arranged && sideBySide == m_sideBySide)
        return;
    m_arranged = true;
    m_sideBySide = sideBySide;
    // Both widgets are taken out and added again because the two arrangements differ in order,
    // stretch and alignment as well as direction. removeWidget leaves the widgets alive with their
    // parent, and on the first call it finds nothing to remove.
    m_layout->removeWidget(m_side);
    m_layout->removeWidget(m_description);
    if (sideBySide) {
        m_layout->setDirection(QBoxLayout::LeftToRight);
        // The stretch factors divide the width 7 to 5, and top alignment lets the shorter column
        // keep its own height. heightForWidth repeats this split and must change with it.
        m_layout->addWidget(m_description, 7, Qt::AlignTop);
        m_layout->addWidget(m_side, 5, Qt::AlignTop);
    } else {
        m_layout->setDirection(QBoxLayout::TopToBottom);
        m_layout->addWidget(m_side);
        m_layout->addWidget(m_description);
    }
}

// Works from the offered width and not from the current arrangement, because a parent layout asks
// before the resize that would switch it.
int DesktopProductInformationGrid::heightForWidth(int width) const
{
    auto hfw = [](QWidget *w, int x) { return w->hasHeightForWidth() ? w->heightForWidth(x) : w->sizeHint().height(); };
    if (width >= kWideFrom) {
        // 16 is the spacing set on m_layout. A width of 1216 leaves 1200, so the description is
        // measured at 700 and the side column at 500, and the taller one decides. In the stacked
        // case below, the same 16 is added between the two full-width heights.
        const int inner = width - 16;
        return std::max(hfw(m_description, inner * 7 / 12), hfw(m_side, inner * 5 / 12));
    }
    return hfw(m_side, width) + 16 + hfw(m_description, width);
}

void DesktopProductInformationGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= kWideFrom;
    // Rearranges only when the width crosses the limit, for example from 959 to 960, so ordinary
    // resizing costs nothing here. updateGeometry then tells the parent layout that the size needs
    // have changed.
    if (wide != m_sideBySide) {
        arrange(wide);
        updateGeometry();
    }
}

} // namespace porlu::features::product

#include "moc_product_detail_sections.cpp"
