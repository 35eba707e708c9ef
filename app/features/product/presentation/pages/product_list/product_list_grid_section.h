#pragma once

#include "porlu/api/model/product.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>

namespace porlu::core {
class UIProductCard;
}

namespace porlu::features::product {

// Columns, insets and tile size of the feed's grid at a width offered to it.
struct ProductListGridGeometry {
    int columns = 2;
    QMarginsF insets; // top 8; the bottom one belongs to the paging footer
    qreal tileWidth = 0;
    qreal tileHeight = 0;
    static constexpr qreal kSpacing = 12;

    // 5 columns from 1440, 4 from 1024, 3 from 720, else 2.
    static int columnsFor(qreal offeredWidth);
    // 12 left and right with 2 or 3 columns, 16 with more; 8 on top; at the bottom 8 in a window wider than
    // 768, else the window's bottom system padding and 88 for the bottom navigation.
    static QMarginsF insetsFor(int columns, int windowWidth, int bottomSystemPadding = 0);
    static ProductListGridGeometry at(qreal offeredWidth, int windowWidth, int bottomSystemPadding = 0);
    // The left edge and width of a column's tiles, in whole pixels.
    std::pair<int, int> columnSpan(int column) const;
    int tileHeightPx() const;
};

// What the grid's cards need of the quick add: the answers and actions of the feed's quick-add controller.
struct ProductListGridQuickAdd {
    std::function<bool(const api::Product &)> canQuickPurchase;
    std::function<bool(const api::Product &)> requiresSkuSelection;
    std::function<bool(const api::Product &)> isAdding;
    // The name of the card's quick-add button.
    std::function<QString(const api::Product &)> quickAddButtonKeyFor;
    // The button once built (where the flying ball starts).
    std::function<void(const api::Product &, QWidget *button)> quickAddButtonBuilt;
    std::function<void(const api::Product &)> onQuickAdd;
    std::function<void()> onQuickAddUnavailable;
};

// One row of product tiles; the tiles follow the row's width. The first row starts with the grid's top inset,
// every other one with the grid's spacing: a row never depends on what comes after it, so an appended page
// leaves the rows already shown as they are.
class ProductListGridRow : public QWidget
{
    Q_OBJECT

public:
    ProductListGridRow(QList<core::UIProductCard *> cards, int windowWidth, bool firstRow, QWidget *parent = nullptr);
    const QList<core::UIProductCard *> &cards() const { return m_cards; }
    // One more tile at the row's end.
    void addCard(core::UIProductCard *card);
    int columns() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // The height of such a row at a width, before one is built.
    static int heightAt(qreal offeredWidth, int windowWidth, bool firstRow);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<core::UIProductCard *> m_cards;
    int m_windowWidth;
    bool m_firstRow;
};

// The feed's product grid as rows of its one list: the loading placeholders or the empty state while there
// are no products, else the product rows of N tiles and the paging footer below them.
class ProductListGridSection
{
public:
    enum class Content {
        skeleton,
        empty,
        products
    };

    ProductListGridSection(QList<api::Product> products, bool isLoading, bool isLoadingMore, bool hasMore,
                           ProductListGridQuickAdd quickAdd, std::function<void(const api::Product &)> onProductTap);

    Content content() const;
    static int skeletonTileCount(int columns); // 6 with 2 or 3 columns, 8 with more
    // Rows at a column count: one without products; else the product rows and the footer.
    int rowCount(int columns) const;
    int productRowCount(int columns) const;
    bool isFooterRow(int row, int columns) const;
    // The row's height before it is built, or -1 when only building it tells (the empty state, the footer).
    int rowHeightHint(int row, qreal offeredWidth, int windowWidth) const;
    // Built inside parent, the list's viewport where the row is shown.
    QWidget *buildRow(int row, qreal offeredWidth, int windowWidth, QWidget *parent = nullptr) const;
    // The card of one product, keyed "productItem_" and its id; built inside its row, it is not moved into
    // it afterwards (a move goes through every widget of the card again).
    core::UIProductCard *buildTile(const api::Product &product, QWidget *parent = nullptr) const;

    bool hasMore() const { return m_hasMore; }
    bool isLoadingMore() const { return m_isLoadingMore; }

private:
    QWidget *buildSkeleton(qreal offeredWidth, int windowWidth, QWidget *parent) const;
    QWidget *buildEmptyState(qreal offeredWidth, int windowWidth, QWidget *parent) const;
    QWidget *buildPagingFooter(qreal offeredWidth, int windowWidth, QWidget *parent) const;

    QList<api::Product> m_products;
    bool m_isLoading;
    bool m_isLoadingMore;
    bool m_hasMore;
    ProductListGridQuickAdd m_quickAdd;
    std::function<void(const api::Product &)> m_onProductTap;
};

} // namespace porlu::features::product
