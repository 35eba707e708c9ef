/*
 * Shows category names as a grid of tappable cards and reports a tap through a callback. The cells
 * are placed by hand in relayout() on each resize, while heightForWidth() tells the surrounding
 * layout how tall the grid will be. Both use the same column and cell-height functions, so the
 * height asked for matches the rows laid out.
 */
#include "features/store/presentation/widgets/store_categories_tab.h"

#include "core/constants/product_categories.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"

#include "localizations_scope.h"

#include <QVBoxLayout>

#include <cmath>

namespace porlu::features::store {

namespace {

constexpr int kSpacing = 12;
constexpr int kInset = 16;

} // namespace

// Makes one cell per name in the same order, so m_cells[i] belongs to m_names[i] from here on. A
// tap only calls the callback; the highlight moves when setSelectedCategory is called.
StoreCategoriesTab::StoreCategoriesTab(QStringList categoryNames, QString selectedCategory,
                                       std::function<void(const QString &)> onCategorySelected, QWidget *parent)
    : QWidget(parent)
    , m_names(std::move(categoryNames))
    , m_selected(std::move(selectedCategory))
    , m_onSelected(std::move(onCategorySelected))
    , m_grid(new QWidget(this))
{
    setObjectName(u"storeCategoriesTab"_qs);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth() at all.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_grid->setObjectName(u"storeCategoriesGrid"_qs);
    const core::AppColorScheme &scheme = core::kitScheme(this);
    const auto &l = l10n::catalogue();
    for (const QString &name : std::as_const(m_names)) {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addStretch(1);
        column->addWidget(new core::IconLabel(core::ProductCategories::getIcon(name), 30, scheme.primary, content), 0,
                          Qt::AlignHCenter);
        // The stored names are shown as they are in every language.
        auto *label = new core::ElidedLabel(name, 2, content);
        label->setObjectName(u"storeCategoryName"_qs);
        column->addWidget(label, 0, Qt::AlignHCenter);
        column->addStretch(1);
        auto *cell = new core::FrontstageCard(content, m_grid);
        cell->setObjectName(u"storeCategory_"_qs + name);
        cell->setPadding(QMargins(8, 8, 8, 8));
        cell->setSemanticLabel(l.selectCategorySemantic(name));
        cell->setOnTap([this, name] {
            if (m_onSelected)
                m_onSelected(name);
        });
        m_cells.append(cell);
    }
    setSelectedCategory(m_selected);
}

int StoreCategoriesTab::columnsFor(int availableWidth)
{
    if (availableWidth >= 900)
        return 4;
    if (availableWidth >= 620)
        return 3;
    return 2;
}

// Cell width divided by cell height, so the larger value used from three columns on gives flatter
// cells.
qreal StoreCategoriesTab::aspectFor(int columns)
{
    return columns < 3 ? 1.55 : 1.85;
}

core::FrontstageCard *StoreCategoriesTab::cell(const QString &name) const
{
    const qsizetype index = m_names.indexOf(name);
    return index < 0 ? nullptr : m_cells.at(index);
}

// A name that is not in the list clears the highlight from every cell.
void StoreCategoriesTab::setSelectedCategory(const QString &name)
{
    m_selected = name;
    const core::AppColorScheme &scheme = core::kitScheme(this);
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        const bool selected = m_names.at(i) == name;
        m_cells[i]->setSelected(selected);
        m_cells[i]->setBackgroundColor(
            selected ? std::optional<QColor>(core::withOpacity(scheme.primaryContainer, 0.58)) : std::nullopt);
    }
}

namespace {

// At width 656 there are 3 columns, so a cell is (656 - 32 - 24) / 3 = 200 wide and 200 / 1.85,
// rounded to 108, high. A width too small for insets and gaps gives 0, not a negative size.
int cellHeightFor(int width, int columns)
{
    const qreal cellWidth = std::max(0.0, (width - 2.0 * kInset - kSpacing * (columns - 1)) / columns);
    return int(std::round(cellWidth / StoreCategoriesTab::aspectFor(columns)));
}

} // namespace

int StoreCategoriesTab::heightForWidth(int width) const
{
    const int columns = columnsFor(width);
    // Rounds up to whole rows: 5 names in 3 columns give 2 rows, and at width 656 a height of 32 +
    // 216 + 12 = 260. Without names there are no rows, and the clamp below keeps the gap term from
    // going negative.
    const int rows = int((m_cells.size() + columns - 1) / columns);
    return 2 * kInset + rows * cellHeightFor(width, columns) + std::max(0, rows - 1) * kSpacing;
}

QSize StoreCategoriesTab::sizeHint() const
{
    const int width = std::max(QWidget::width(), 1);
    return QSize(width, heightForWidth(width));
}

void StoreCategoriesTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void StoreCategoriesTab::relayout()
{
    const int width = this->width();
    m_columns = columnsFor(width);
    // This has to stay the same formula as in cellHeightFor, or the cells lose their proportions.
    const qreal cellWidth = std::max(0.0, (width - 2.0 * kInset - kSpacing * (m_columns - 1)) / m_columns);
    const int cellHeight = cellHeightFor(width, m_columns);
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        const int row = int(i / m_columns);
        const int col = int(i % m_columns);
        // Positions are rounded from the exact cell width, so errors do not add up. At width 652 a
        // cell is 198.67 wide; the third starts at 437 and ends at 636, just 16 short of the edge.
        m_cells[i]->setGeometry(int(std::round(kInset + col * (cellWidth + kSpacing))),
                                kInset + row * (cellHeight + kSpacing), int(std::round(cellWidth)), cellHeight);
    }
    m_grid->setGeometry(0, 0, width, heightForWidth(width));
}

} // namespace porlu::features::store

#include "moc_store_categories_tab.cpp"
