/*
 * Shows product categories as a grid of equal tiles and emits the chosen category's name when one
 * is pressed. The tiles are created once, in list order, and the grid positions them itself on
 * each resize instead of using a layout. The column count and tile proportions come from
 * categoryGridShape(), which both the height calculation and the placement use, so the height
 * reported for a width matches what is drawn at that width.
 */
#include "features/product/presentation/widgets/product_category_grid.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "localizations_scope.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::product {

using namespace core;

namespace {

constexpr int kIconSquare = 48;
constexpr int kCategoryIconSize = 24;

// The name centred, cut with an ellipsis after two lines.
class CentredElidedLabel final : public ElidedLabel
{
public:
    using ElidedLabel::ElidedLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Replaces the base class's painting so that each line is centred on its own; the wrapping
        // and shortening still come from linesFor().
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics(font());
        int top = 0;
        for (const QString &line : linesFor(width())) {
            painter.drawText(QRect(0, top, width(), metrics.lineSpacing()), Qt::AlignHCenter | Qt::AlignTop, line);
            top += metrics.lineSpacing();
        }
    }
};

// The category's icon on a square of its colour at 10 % opacity.
class TintedIconSquare final : public QWidget
{
public:
    TintedIconSquare(const QString &icon, QColor colour, QWidget *parent)
        : QWidget(parent)
        , m_icon(icon)
        , m_colour(colour)
    {
        setFixedSize(kIconSquare, kIconSquare);
        // Lets presses on the icon reach the tile, which is the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(m_colour, 0.1));
        painter.drawRoundedRect(rect(), 12, 12);
        // Rendered for the screen's pixel ratio so that it stays sharp on dense displays, while
        // the position is in logical units: (48 - 24) / 2 = 12 from each edge.
        const QPixmap glyph = kitIconPixmap(m_icon, m_colour, kCategoryIconSize, devicePixelRatioF());
        painter.drawPixmap((width() - kCategoryIconSize) / 2, (height() - kCategoryIconSize) / 2, glyph);
    }

private:
    QString m_icon;
    QColor m_colour;
};

} // namespace

CategoryGridShape categoryGridShape(int offeredWidth)
{
    // The widest case is tested first, so a width of 839 falls through to five columns. The second
    // value is width over height: below 600 the tiles are taller than wide, above that wider than
    // tall.
    if (offeredWidth >= 840)
        return {6, 1.48};
    if (offeredWidth >= 600)
        return {5, 1.18};
    return {4, 0.86};
}

ProductCategoryTile::ProductCategoryTile(const ProductCategory &category, QWidget *parent)
    : QPushButton(parent)
    , m_key(category.name)
{
    const AppColorScheme &scheme = kitScheme(parent ? parent : this);
    setObjectName(QStringLiteral("productCategoryTile_") + category.name);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(l10n::catalogue().productListCategorySemantic(category.displayName));
    // The selectors name QPushButton, so border and hover fill do not spread to the icon and name
    // inside. Padding is zero because the column's margins do the spacing.
    setStyleSheet(QStringLiteral("QPushButton { background-color: transparent; border: 1px solid %1; "
                                 "border-radius: 12px; padding: 0px; } QPushButton:hover { background-color: %2; }")
                      .arg(cssColor(scheme.outlineVariant), cssColor(withOpacity(scheme.primary, 0.06))));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 8, 6, 8);
    column->setSpacing(6);
    // With the matching stretch at the end, keeps icon and name together in the middle when the
    // tile is taller than they need.
    column->addStretch(1);
    column->addWidget(new TintedIconSquare(category.icon, category.color, this), 0, Qt::AlignHCenter);
    auto *name = new CentredElidedLabel(category.displayName, 2, this);
    name->setObjectName(QStringLiteral("productCategoryTileName"));
    applyTextStyle(name, themeTextStyle(parent ? parent : this, TextStyle::labelMedium, 500, scheme.onSurface));
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(name);
    column->addStretch(1);
}

ProductCategoryGrid::ProductCategoryGrid(const QList<ProductCategory> &categories, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productCategoryGrid"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    for (const ProductCategory &category : categories) {
        auto *tile = new ProductCategoryTile(category, this);
        // The connection outlives this loop and possibly the caller's list, so it captures its own
        // copy of the name instead of the reference.
        const QString key = category.name;
        connect(tile, &QPushButton::clicked, this, [this, key] { Q_EMIT categoryChosen(key); });
        m_tiles.append(tile);
    }
}

QSize ProductCategoryGrid::tileSizeFor(int gridWidth) const
{
    const CategoryGridShape grid = categoryGridShape(gridWidth);
    // Six columns have five gaps between them, which come off before the division. The division
    // rounds down, so a few pixels may stay free at the right; the clamp covers a grid narrower
    // than its gaps.
    const int tileWidth = qMax(0, (gridWidth - kSpacing * (grid.columns - 1)) / grid.columns);
    // A tile 100 wide at ratio 1.18 gets 84.7, rounded to 85.
    return QSize(tileWidth, static_cast<int>(std::lround(tileWidth / grid.aspectRatio)));
}

int ProductCategoryGrid::heightForWidth(int gridWidth) const
{
    const int columns = categoryGridShape(gridWidth).columns;
    // Rounds up to whole rows: 13 tiles in 6 columns give (13 + 5) / 6 = 3.
    const int rows = static_cast<int>((m_tiles.size() + columns - 1) / columns);
    // Without this an empty grid would count minus one gap and report a negative height.
    if (rows == 0)
        return 0;
    return rows * tileSizeFor(gridWidth).height() + (rows - 1) * kSpacing;
}

QSize ProductCategoryGrid::sizeHint() const
{
    // The height depends on the width, so a grid that has none yet is measured as if it were 600
    // wide, the five-column shape.
    const int w = width() > 0 ? width() : 600;
    return QSize(w, heightForWidth(w));
}

QSize ProductCategoryGrid::minimumSizeHint() const
{
    // Lets the parent make the grid as narrow as it likes; the tiles shrink with it.
    return QSize(0, 0);
}

void ProductCategoryGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

void ProductCategoryGrid::placeTiles()
{
    const int columns = categoryGridShape(width()).columns;
    const QSize tile = tileSizeFor(width());
    for (int i = 0; i < m_tiles.size(); ++i) {
        // Fills row by row: with five columns, index 7 lands in row 1, column 2, both counted from
        // zero.
        const int row = i / columns;
        const int column = i % columns;
        m_tiles[i]->setGeometry(column * (tile.width() + kSpacing), row * (tile.height() + kSpacing), tile.width(),
                                tile.height());
    }
}

} // namespace porlu::features::product

#include "moc_product_category_grid.cpp"
