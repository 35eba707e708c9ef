#include "features/product/presentation/pages/product_list/product_list_grid_section.h"

#include "core/product/domain/product_price_helper.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/product_card.h"
#include "core/utils/listing_price.h"

#include <QToolButton>

#include "localizations_scope.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::product {

using namespace core;

namespace {

constexpr int kWideWindow = 768;
constexpr int kBottomNavRoom = 88;

// Whole-pixel edges of a span that starts at a fractional position, so neighbouring tiles keep their gap.
std::pair<int, int> pixelSpan(qreal start, qreal length)
{
    const int left = qRound(start);
    return {left, qRound(start + length) - left};
}

// Fixed-size tiles in rows, the grid's spacing between them, inside the grid's insets.
class TileBox : public QWidget
{
public:
    TileBox(int windowWidth, bool withBottomInset, QWidget *parent)
        : QWidget(parent)
        , m_windowWidth(windowWidth)
        , m_withBottomInset(withBottomInset)
    {}
    // A tile built inside the box.
    void addTile(QWidget *tile) { m_tiles.append(tile); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const ProductListGridGeometry g = ProductListGridGeometry::at(width, m_windowWidth);
        const int rows = static_cast<int>((m_tiles.size() + g.columns - 1) / g.columns);
        int height = qRound(g.insets.top());
        for (int r = 0; r < rows; ++r)
            height += g.tileHeightPx() + (r + 1 < rows ? qRound(ProductListGridGeometry::kSpacing) : 0);
        return height + (m_withBottomInset ? qRound(g.insets.bottom()) : 0);
    }
    QSize sizeHint() const override { return QSize(400, heightForWidth(400)); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const ProductListGridGeometry g = ProductListGridGeometry::at(width(), m_windowWidth);
        int y = qRound(g.insets.top());
        for (int i = 0; i < m_tiles.size(); ++i) {
            const int column = i % g.columns;
            if (i > 0 && column == 0)
                y += g.tileHeightPx() + qRound(ProductListGridGeometry::kSpacing);
            const auto [x, w] = g.columnSpan(column);
            m_tiles[i]->setGeometry(x, y, w, g.tileHeightPx());
        }
    }

private:
    QList<QWidget *> m_tiles;
    int m_windowWidth;
    bool m_withBottomInset;
};

// Above a row: the grid's top inset for the first, the spacing between rows for the others.
int topGap(const ProductListGridGeometry &g, bool firstRow)
{
    return qRound(firstRow ? g.insets.top() : ProductListGridGeometry::kSpacing);
}

QMargins rounded(const QMarginsF &margins)
{
    return QMargins(qRound(margins.left()), qRound(margins.top()), qRound(margins.right()), qRound(margins.bottom()));
}

} // namespace

int ProductListGridGeometry::columnsFor(qreal offeredWidth)
{
    if (offeredWidth >= 1440)
        return 5;
    if (offeredWidth >= 1024)
        return 4;
    if (offeredWidth >= 720)
        return 3;
    return 2;
}

QMarginsF ProductListGridGeometry::insetsFor(int columns, int windowWidth, int bottomSystemPadding)
{
    const qreal side = columns >= 4 ? 16 : 12;
    const qreal bottom = windowWidth > kWideWindow ? 8 : bottomSystemPadding + kBottomNavRoom;
    return QMarginsF(side, 8, side, bottom);
}

ProductListGridGeometry ProductListGridGeometry::at(qreal offeredWidth, int windowWidth, int bottomSystemPadding)
{
    ProductListGridGeometry g;
    g.columns = columnsFor(offeredWidth);
    g.insets = insetsFor(g.columns, windowWidth, bottomSystemPadding);
    const qreal inner = qMax<qreal>(0, offeredWidth - g.insets.left() - g.insets.right());
    g.tileWidth = qMax<qreal>(0, (inner - (g.columns - 1) * kSpacing) / g.columns);
    const qreal extra = g.columns == 2 ? 116 : g.columns == 3 ? 132 : 148;
    g.tileHeight = g.tileWidth + extra;
    return g;
}

std::pair<int, int> ProductListGridGeometry::columnSpan(int column) const
{
    return pixelSpan(insets.left() + column * (tileWidth + kSpacing), tileWidth);
}

int ProductListGridGeometry::tileHeightPx() const
{
    return qRound(tileHeight);
}

ProductListGridRow::ProductListGridRow(QList<UIProductCard *> cards, int windowWidth, bool firstRow, QWidget *parent)
    : QWidget(parent)
    , m_cards(std::move(cards))
    , m_windowWidth(windowWidth)
    , m_firstRow(firstRow)
{
    for (UIProductCard *card : std::as_const(m_cards))
        card->setParent(this);
}

void ProductListGridRow::addCard(UIProductCard *card)
{
    card->setParent(this);
    m_cards.append(card);
}

int ProductListGridRow::columns() const
{
    return ProductListGridGeometry::columnsFor(width());
}

int ProductListGridRow::heightAt(qreal offeredWidth, int windowWidth, bool firstRow)
{
    const ProductListGridGeometry g = ProductListGridGeometry::at(offeredWidth, windowWidth);
    return topGap(g, firstRow) + g.tileHeightPx();
}

int ProductListGridRow::heightForWidth(int width) const
{
    return heightAt(width, m_windowWidth, m_firstRow);
}

QSize ProductListGridRow::sizeHint() const
{
    return QSize(400, heightForWidth(400));
}

void ProductListGridRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const ProductListGridGeometry g = ProductListGridGeometry::at(width(), m_windowWidth);
    const int top = topGap(g, m_firstRow);
    for (int c = 0; c < m_cards.size(); ++c) {
        const auto [x, w] = g.columnSpan(c);
        m_cards[c]->setGeometry(x, top, w, g.tileHeightPx());
    }
}

ProductListGridSection::ProductListGridSection(QList<api::Product> products, bool isLoading, bool isLoadingMore,
                                               bool hasMore, ProductListGridQuickAdd quickAdd,
                                               std::function<void(const api::Product &)> onProductTap)
    : m_products(std::move(products))
    , m_isLoading(isLoading)
    , m_isLoadingMore(isLoadingMore)
    , m_hasMore(hasMore)
    , m_quickAdd(std::move(quickAdd))
    , m_onProductTap(std::move(onProductTap))
{}

ProductListGridSection::Content ProductListGridSection::content() const
{
    if (!m_products.isEmpty())
        return Content::products;
    return m_isLoading ? Content::skeleton : Content::empty;
}

int ProductListGridSection::skeletonTileCount(int columns)
{
    return columns >= 4 ? 8 : 6;
}

int ProductListGridSection::productRowCount(int columns) const
{
    return static_cast<int>((m_products.size() + columns - 1) / columns);
}

int ProductListGridSection::rowCount(int columns) const
{
    return content() == Content::products ? productRowCount(columns) + 1 : 1;
}

bool ProductListGridSection::isFooterRow(int row, int columns) const
{
    return content() == Content::products && row == productRowCount(columns);
}

int ProductListGridSection::rowHeightHint(int row, qreal offeredWidth, int windowWidth) const
{
    const int columns = ProductListGridGeometry::columnsFor(offeredWidth);
    if (content() != Content::products || isFooterRow(row, columns))
        return -1;
    return ProductListGridRow::heightAt(offeredWidth, windowWidth, row == 0);
}

QWidget *ProductListGridSection::buildRow(int row, qreal offeredWidth, int windowWidth, QWidget *parent) const
{
    const int columns = ProductListGridGeometry::columnsFor(offeredWidth);
    switch (content()) {
    case Content::skeleton: return buildSkeleton(offeredWidth, windowWidth, parent);
    case Content::empty: return buildEmptyState(offeredWidth, windowWidth, parent);
    case Content::products: break;
    }
    if (isFooterRow(row, columns))
        return buildPagingFooter(offeredWidth, windowWidth, parent);
    auto *line = new ProductListGridRow({}, windowWidth, row == 0, parent);
    const qsizetype first = static_cast<qsizetype>(row) * columns;
    for (qsizetype i = first; i < qMin(first + columns, m_products.size()); ++i)
        line->addCard(buildTile(m_products.at(i), line));
    // Every row belongs to the grid of its column count, so a new count builds new rows.
    line->setObjectName(QStringLiteral("productList_%1Columns").arg(columns));
    return line;
}

UIProductCard *ProductListGridSection::buildTile(const api::Product &product, QWidget *parent) const
{
    UIProductCardData data;
    data.name = product.title;
    if (!product.imageUrls.isEmpty())
        data.imageUrl = product.imageUrls.items().first();
    data.price = core::ProductPriceHelper::getUsdtPrice(product);
    data.currency = core::listingPriceCurrency(product);
    if (product.rating)
        data.rating = product.rating->toDouble();
    data.reviewCount = product.reviewCount;
    data.viewCount = product.viewCount;
    data.salesCount = product.salesCount;
    data.stock = product.stock;
    data.enablePlatformDelivery = product.enablePlatformDelivery;
    data.isDigitalService = product.productType == api::ProductProductTypeEnum::DIGITAL_SERVICE;
    data.isCreatorSubscription = product.productType == api::ProductProductTypeEnum::CREATOR_SUBSCRIPTION;
    if (m_onProductTap)
        data.onTap = [tap = m_onProductTap, product] { tap(product); };
    if (m_quickAdd.onQuickAdd)
        data.onQuickAdd = [add = m_quickAdd.onQuickAdd, product] { add(product); };
    data.onQuickAddUnavailable = m_quickAdd.onQuickAddUnavailable;
    if (m_quickAdd.quickAddButtonKeyFor)
        data.quickAddButtonKey = m_quickAdd.quickAddButtonKeyFor(product);
    data.isQuickAdding = m_quickAdd.isAdding && m_quickAdd.isAdding(product);
    data.canQuickAdd = !m_quickAdd.canQuickPurchase || m_quickAdd.canQuickPurchase(product);
    data.requiresSkuSelection = m_quickAdd.requiresSkuSelection && m_quickAdd.requiresSkuSelection(product);
    data.key = QStringLiteral("productItem_%1").arg(product.id);
    auto *card = new UIProductCard(std::move(data), parent);
    if (m_quickAdd.quickAddButtonBuilt && card->quickAddButton())
        m_quickAdd.quickAddButtonBuilt(product, card->quickAddButton());
    return card;
}

QWidget *ProductListGridSection::buildSkeleton(qreal offeredWidth, int windowWidth, QWidget *parent) const
{
    const int columns = ProductListGridGeometry::columnsFor(offeredWidth);
    auto *padding = new QWidget(parent);
    padding->setObjectName(QStringLiteral("productListSkeletonGridPadding"));
    auto *column = new QVBoxLayout(padding);
    column->setContentsMargins(0, 0, 0, 0);
    auto *grid = new TileBox(windowWidth, true, padding);
    for (int i = 0; i < skeletonTileCount(columns); ++i)
        grid->addTile(new ProductCardSkeleton(grid));
    grid->setObjectName(QStringLiteral("productListSkeletonGrid"));
    column->addWidget(grid);
    return padding;
}

QWidget *ProductListGridSection::buildEmptyState(qreal offeredWidth, int windowWidth, QWidget *parent) const
{
    const ProductListGridGeometry g = ProductListGridGeometry::at(offeredWidth, windowWidth);
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("productListEmptyState"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(rounded(g.insets));
    auto *panel = new FrontstageStatePanel(QStringLiteral("saved_search"), l10n.productListNoMatchingProducts(),
                                           l10n.productListNoMatchingProductsDescription());
    panel->setObjectName(QStringLiteral("productListEmptyStatePanel"));
    auto *card = new FrontstageCard(panel, box);
    card->setObjectName(QStringLiteral("productListEmptyStateCard"));
    card->setPadding(QMargins(16, 24, 16, 24));
    column->addWidget(card);
    return box;
}

QWidget *ProductListGridSection::buildPagingFooter(qreal offeredWidth, int windowWidth, QWidget *parent) const
{
    const ProductListGridGeometry g = ProductListGridGeometry::at(offeredWidth, windowWidth);
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("productListPagingFooter"));
    auto *column = new QVBoxLayout(box);
    QMargins margins = rounded(g.insets);
    margins.setTop(0);
    column->setContentsMargins(margins);
    if (m_hasMore && !m_isLoadingMore) {
        // More may follow and none is loading: no room taken, the feed asks as the user nears it.
        auto *idle = new QWidget(box);
        idle->setObjectName(QStringLiteral("productListMoreIdleSpace"));
        idle->setFixedHeight(0);
        column->addWidget(idle);
        return box;
    }
    auto *end = new FrontstageListEndState(m_hasMore, m_isLoadingMore, std::nullopt, box);
    end->setObjectName(m_isLoadingMore ? QStringLiteral("productListLoadingIndicator")
                                       : QStringLiteral("productListEndIndicator"));
    column->addWidget(end);
    return box;
}

} // namespace porlu::features::product

#include "moc_product_list_grid_section.cpp"
