/*
 * Shows recommended products as a titled, sideways scrolling row of cards, creating the cards in
 * steps as they come near the view. The constructor makes the header, the rail and the first
 * cards, while place() positions everything on each resize using the sizes from Geometry::at.
 * Scrolling and resizing both lead to buildCardsInSight, which appends missing cards through
 * buildCards. m_cards is a growing prefix of m_products, so a card's index is also its product's
 * index and its place in the row. With no products the section builds no children and has height
 * 0.
 */
#include "core/ui_kit/product_recommendation_section.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/listing_price.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace porlu::core {

// Picks all sizes from the offered width in steps. At 1100 the class is 4, so cards are 220 wide,
// the inset is 16 and the row is 220 + 132 + 10 = 362 high. At 800 the class is 3, which has the
// taller text part but still the narrow card: 156 + 132 + 10 = 298. At 400 it is 156 + 116 + 10 =
// 282.
ProductRecommendationSection::Geometry ProductRecommendationSection::Geometry::at(int offeredWidth)
{
    Geometry g;
    g.widthClass = offeredWidth >= 1440 ? 5 : offeredWidth >= 1024 ? 4 : offeredWidth >= 720 ? 3 : 2;
    g.wide = g.widthClass > 3;
    g.cardWidth = g.wide ? 220 : 156;
    g.sideInset = g.wide ? 16 : 12;
    // The last 10 is room below the cards for the 8-pixel scroll bar; place() and
    // buildCardsInSight take it off again to get the card height.
    g.rowHeight = g.cardWidth + (g.widthClass >= 3 ? 132 : 116) + 10;
    return g;
}

ProductRecommendationSection::ProductRecommendationSection(QString title, QString subtitle,
                                                           QList<api::Product> products,
                                                           std::function<void(const api::Product &)> onProductTap,
                                                           QString key, PriceOf priceOf,
                                                           std::shared_ptr<int> scrollMemory, QWidget *parent)
    : QWidget(parent)
    , m_products(std::move(products))
    , m_onProductTap(std::move(onProductTap))
    , m_scrollMemory(std::move(scrollMemory))
{
    setObjectName(key);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The header, rail and strip stay null from here on, so the methods that use them check for an
    // empty product list or a null header first.
    if (m_products.isEmpty())
        return;

    m_header = new QWidget(this);
    auto *column = new QVBoxLayout(m_header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new IconLabel(QStringLiteral("auto_awesome_rounded"), 18, kitScheme(this).primary));
    m_title = core::makeTextLabel(title);
    m_title->setObjectName(QStringLiteral("productRecommendationTitle"));
    m_title->setTextFormat(Qt::PlainText);
    applyTextStyle(m_title, themeTextStyle(this, TextStyle::titleMedium, 800));
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);
    if (!subtitle.trimmed().isEmpty()) {
        m_subtitle = core::makeTextLabel(subtitle);
        m_subtitle->setObjectName(QStringLiteral("productRecommendationSubtitle"));
        m_subtitle->setTextFormat(Qt::PlainText);
        applyTextStyle(m_subtitle,
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, kitScheme(this).onSurfaceVariant));
        column->addWidget(m_subtitle);
    }

    m_rail = new QScrollArea(this);
    m_rail->setObjectName(QStringLiteral("productRecommendationRail"));
    m_rail->setFrameShape(QFrame::NoFrame);
    m_rail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rail->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_rail->horizontalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:horizontal { height: 8px; }"));
    // The strip has no layout to give it a size; its length is set by place() and must not be
    // replaced by the viewport's.
    m_rail->setWidgetResizable(false);
    m_rail->viewport()->setAutoFillBackground(false);
    m_strip = new QWidget;
    m_strip->setAutoFillBackground(false);
    // Has to be set before the first buildCards call, which reads it for each price.
    m_priceOf = std::move(priceOf);
    buildCards(kCardsAtOnce);
    m_rail->setWidget(m_strip);
    connect(m_rail->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Until place() has restored the saved offset, changes of the bar are not stored, as an
        // early 0 would overwrite the offset to return to.
        if (m_scrollMemory && m_restored)
            *m_scrollMemory = value;
        buildCardsInSight();
    });
}

// Appends up to count cards, going on from the last one built and stopping at the end of the
// products. It sets no geometry; that is left to the caller or to the next place().
void ProductRecommendationSection::buildCards(qsizetype count)
{
    const qsizetype end = qMin(m_products.size(), m_cards.size() + count);
    for (qsizetype i = m_cards.size(); i < end; ++i) {
        const api::Product &product = m_products.at(i);
        UIProductCardData card;
        card.name = product.title;
        if (!product.imageUrls.isEmpty())
            card.imageUrl = product.imageUrls.items().first();
        card.price = m_priceOf ? m_priceOf(product) : (product.priceUsdt ? *product.priceUsdt : product.price);
        card.currency = listingPriceCurrency(product);
        if (product.rating)
            card.rating = product.rating->toDouble();
        card.reviewCount = product.reviewCount;
        card.viewCount = product.viewCount;
        card.salesCount = product.salesCount;
        card.stock = product.stock;
        card.enablePlatformDelivery = product.enablePlatformDelivery;
        card.isDigitalService = product.productType == api::ProductProductTypeEnum::DIGITAL_SERVICE;
        card.isCreatorSubscription = product.productType == api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION;
        // The closure holds copies of the callback and the product. Without a callback onTap stays
        // empty, and the card's canTap() is then false.
        if (m_onProductTap)
            card.onTap = [tap = m_onProductTap, product] { tap(product); };
        card.key = QStringLiteral("recommendedProduct_") + QString::number(product.id);
        auto *built = new UIProductCard(std::move(card), m_strip);
        m_cards.append(built);
        // A child added to a parent that is already visible stays hidden until shown; the first
        // cards appear together with the strip instead.
        if (m_strip->isVisible())
            built->show();
    }
}

// Builds the cards up to the right edge of the view plus one spare. Cards already built are kept
// when the user scrolls back, so this does nothing unless the view reaches further than before.
void ProductRecommendationSection::buildCardsInSight()
{
    if (m_products.isEmpty() || m_cards.size() >= m_products.size())
        return;
    const Geometry g = Geometry::at(width());
    const int step = g.cardWidth + kCardGap;
    const int seenTo = m_rail->horizontalScrollBar()->value() + m_rail->width();
    // The card at the right edge of the view, and the next one.
    const qsizetype wanted = qMin(m_products.size(), qsizetype(qMax(0, seenTo - g.sideInset) / step + 2));
    const qsizetype from = m_cards.size();
    if (wanted <= from)
        return;
    buildCards(wanted - from);
    const int cardHeight = g.rowHeight - 10;
    // Uses the same position formula as place(), so the two must change together; only the new
    // cards need placing here.
    for (qsizetype i = from; i < m_cards.size(); ++i)
        m_cards.at(i)->setGeometry(g.sideInset + static_cast<int>(i) * step, 0, g.cardWidth, cardHeight);
}

int ProductRecommendationSection::headerHeight() const
{
    if (!m_header)
        return 0;
    return m_header->sizeHint().height();
}

// Adds up the same parts that place() stacks, including the 8 between header and rail, so a change
// to one must be made in the other.
int ProductRecommendationSection::heightForWidth(int width) const
{
    if (m_products.isEmpty())
        return 0;
    return kTopInset + headerHeight() + 8 + Geometry::at(width).rowHeight + kBottomInset;
}

QSize ProductRecommendationSection::sizeHint() const
{
    return QSize(width(), heightForWidth(width()));
}

void ProductRecommendationSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ProductRecommendationSection::place()
{
    if (m_products.isEmpty())
        return;
    const Geometry g = Geometry::at(width());
    const int header = headerHeight();
    m_header->setGeometry(g.sideInset, kTopInset, qMax(0, width() - 2 * g.sideInset), header);
    m_rail->setGeometry(0, kTopInset + header + 8, width(), g.rowHeight);
    const int cardHeight = g.rowHeight - 10;
    int x = g.sideInset;
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_cards.at(i)->setGeometry(x + static_cast<int>(i) * (g.cardWidth + kCardGap), 0, g.cardWidth, cardHeight);
    // The row is as long as all of its products from the start, built or not, so its scroll range holds.
    x += static_cast<int>(m_products.size()) * (g.cardWidth + kCardGap);
    // Drops the gap after the last card and adds the right inset: three cards of 156 with insets
    // of 12 give 492 plus two gaps. This comes before the offset is restored, because a scroll bar
    // clamps values to its range, which depends on this length.
    m_strip->resize(x - kCardGap + g.sideInset, cardHeight);
    // Restores the offset once, on the first placement, so later resizes keep the user's own
    // position. The flag is set before setValue, so the handler already stores the value the bar
    // settles on.
    if (!m_restored) {
        m_restored = true;
        if (m_scrollMemory)
            m_rail->horizontalScrollBar()->setValue(*m_scrollMemory);
    }
    // Comes last because it reads the rail's new width and the bar's value; a wider section may
    // bring more cards into view without any scrolling.
    buildCardsInSight();
}

} // namespace porlu::core
