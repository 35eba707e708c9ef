#pragma once

#include "core/constants/product_categories.h"

#include <QList>
#include <QPushButton>
#include <QWidget>

namespace porlu::features::product {

// The columns of the category grid and the tiles' width to height, by the width offered to the grid.
struct CategoryGridShape {
    int columns = 4;
    double aspectRatio = 0.86;
};
CategoryGridShape categoryGridShape(int offeredWidth);

// One category: its icon on a tinted square above its name (two lines at most), as an outlined button.
class ProductCategoryTile : public QPushButton
{
    Q_OBJECT

public:
    ProductCategoryTile(const core::ProductCategory &category, QWidget *parent = nullptr);
    QString categoryKey() const { return m_key; }

private:
    QString m_key;
};

// Every category in the fixed order, in columns chosen by the width; it does not scroll by itself.
class ProductCategoryGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSpacing = 16;

    ProductCategoryGrid(const QList<core::ProductCategory> &categories, QWidget *parent = nullptr);

    const QList<ProductCategoryTile *> &tiles() const { return m_tiles; }
    CategoryGridShape shape() const { return categoryGridShape(width()); }
    // Width and height of every tile at a grid width.
    QSize tileSizeFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void categoryChosen(const QString &key);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTiles();

    QList<ProductCategoryTile *> m_tiles;
};

} // namespace porlu::features::product
