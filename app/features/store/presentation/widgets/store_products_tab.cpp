/*
 * Shows the filters and products of a store and passes what the user does to the page through
 * callbacks. The page answers with setState(), which replaces the whole state, syncs the sort
 * choice and rebuilds the summary and the product area. The search text is the exception: it lives
 * in the field alone, and the summary and the empty panel read it from there. The area holds one
 * widget at a time, and m_load notes which kind it is, so that typing and resizing rebuild it only
 * when needed.
 */
#include "features/store/presentation/widgets/store_products_tab.h"

#include "core/constants/product_categories.h"
#include "core/product/domain/product_sku_helper.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/masonry_grid.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/text_styles.h"
#include "features/store/presentation/user_store_view_model.h"
#include "features/store/presentation/widgets/store_product_grid.h"

#include "localizations_scope.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::store {

namespace {

// Applied on all four sides of the content.
constexpr int kProductsInset = 16;

} // namespace

StoreProductsTab::StoreProductsTab(StoreProductsTabCallbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_content(new QWidget(this))
{
    setObjectName(u"storeProductsTab"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);
    m_content->setObjectName(u"storeProductsContent"_qs);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(kProductsInset, kProductsInset, kProductsInset, kProductsInset);
    column->setSpacing(12);

    // The summary is built before the field exists, so it is filled only by refreshSummary()
    // further down, which reads the field.
    column->addWidget(buildSummary());

    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    m_field = new QLineEdit(m_content);
    m_field->setObjectName(u"storeProductsSearchField"_qs);
    m_field->setPlaceholderText(l.storeProductsSearchHint());
    m_field->setFixedHeight(44);
    m_field->setStyleSheet(
        u"QLineEdit { background-color: %1; color: %2; border: none; border-radius: 8px; padding: 0px 8px; }"_qs.arg(
            core::cssColor(scheme.surfaceContainerHighest), core::cssColor(scheme.onSurface)));
    m_field->addAction(core::kitIcon(u"search"_qs, scheme.onSurfaceVariant, 20), QLineEdit::LeadingPosition);
    m_clearSearch =
        m_field->addAction(core::kitIcon(u"close"_qs, scheme.onSurfaceVariant, 20), QLineEdit::TrailingPosition);
    m_clearSearch->setObjectName(u"storeProductsClearSearch"_qs);
    m_clearSearch->setText(l.clearSearch());
    m_clearSearch->setToolTip(core::plainToolTip(l.clearSearch()));
    // The field starts empty, so there is nothing to clear; textChanged switches the action from
    // then on.
    m_clearSearch->setVisible(false);
    connect(m_clearSearch, &QAction::triggered, this, [this] {
        // clear() emits textChanged but not textEdited, so the search callback has to be called by
        // hand.
        m_field->clear();
        if (m_callbacks.onSearch)
            m_callbacks.onSearch(QString());
    });
    // Only what the user types or submits is a search; the page's own changes of the text are not.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_callbacks.onSearch)
            m_callbacks.onSearch(text);
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_callbacks.onSearch)
            m_callbacks.onSearch(m_field->text());
    });
    // The summary and the empty panel follow the field's current text.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clearSearch->setVisible(!text.isEmpty());
        refreshSummary();
        // The empty panel quotes the search text and picks its icon by it, so it goes stale with
        // each change; the other kinds of content do not use the text.
        if (m_load.state() == core::LoadState::empty)
            rebuildArea();
    });
    column->addWidget(m_field);
    column->addWidget(buildSortRow());

    m_area = new QVBoxLayout;
    m_area->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_area);
    column->addStretch(1);

    // refreshSummary() compares the category with kAllCategories, so it has to be set before the
    // first refresh for the summary to start hidden.
    m_state.selectedCategory = kAllCategories.toString();
    m_state.sortKey = StoreSortKey::latest.toString();
    refreshSummary();
    // There is no page, no error and no loading yet, so the tab shows the empty panel until the
    // first setState().
    rebuildArea();
}

QWidget *StoreProductsTab::buildSummary()
{
    const auto &l = l10n::catalogue();
    const core::AppColorScheme &scheme = core::kitScheme(this);
    m_summary = new QFrame(m_content);
    m_summary->setObjectName(u"storeFilterSummary"_qs);
    m_summary->setStyleSheet(u"#storeFilterSummary { background: %1; border-radius: 12px; }"_qs.arg(
        core::cssColor(scheme.surfaceContainerHigh)));
    auto *row = new QHBoxLayout(m_summary);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(6);
    // The icon here is a stopgap: refreshSummary() sets the one of the chosen category before it
    // shows the label.
    m_categoryIcon = new core::IconLabel(u"category"_qs, 16, scheme.primary, m_summary);
    m_categoryIcon->setObjectName(u"storeFilterCategoryIcon"_qs);
    row->addWidget(m_categoryIcon);
    m_categoryText =
        core::makePlainLabel(QString(), core::themeTextStyle(this, core::TextStyle::bodyMedium), m_summary);
    m_categoryText->setObjectName(u"storeFilterCategory"_qs);
    row->addWidget(m_categoryText);
    row->addSpacing(8);
    m_searchIcon = new core::IconLabel(u"search"_qs, 16, scheme.primary, m_summary);
    m_searchIcon->setObjectName(u"storeFilterSearchIcon"_qs);
    row->addWidget(m_searchIcon);
    m_searchText = core::makePlainLabel(QString(), core::themeTextStyle(this, core::TextStyle::bodyMedium), m_summary);
    m_searchText->setObjectName(u"storeFilterSearch"_qs);
    // A long search text then cannot force the row wider; it fills what the other parts leave.
    m_searchText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_searchText, 1);
    // When the search text is hidden, this spacer takes the free width and keeps the clear button
    // at the right edge. When it is shown, its stretch of 1 wins over the 0 here.
    row->addStretch(0);
    m_clearFilters = new QToolButton(m_summary);
    m_clearFilters->setObjectName(u"storeClearFiltersButton"_qs);
    m_clearFilters->setFixedSize(28, 28);
    m_clearFilters->setIcon(core::kitIcon(u"close"_qs, scheme.onSurfaceVariant, 16));
    m_clearFilters->setIconSize(QSize(16, 16));
    m_clearFilters->setAutoRaise(true);
    m_clearFilters->setCursor(Qt::PointingHandCursor);
    m_clearFilters->setToolTip(core::plainToolTip(l.clearFilters()));
    m_clearFilters->setAccessibleName(l.clearFilters());
    connect(m_clearFilters, &QToolButton::clicked, this, [this] {
        // Emptying the field updates the summary and the clear action at once and does not call
        // onSearch. The category goes back only when the page answers onClearFilters with a new
        // state.
        m_field->clear();
        if (m_callbacks.onClearFilters)
            m_callbacks.onClearFilters();
    });
    row->addWidget(m_clearFilters);
    return m_summary;
}

QWidget *StoreProductsTab::buildSortRow()
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget(m_content);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *label = core::makePlainLabel(l.sortLabel(), core::themeTextStyle(this, core::TextStyle::bodyMedium), box);
    row->addWidget(label);
    m_sort = new QComboBox(box);
    m_sort->setObjectName(u"storeProductsSort"_qs);
    m_sort->setAccessibleName(l.sortLabel());
    label->setBuddy(m_sort);
    // Each entry carries its sort key as data: the key goes to the page and is what setState()
    // looks up, so the order and the translated names can change freely.
    m_sort->addItem(l.latestSort(), StoreSortKey::latest.toString());
    m_sort->addItem(l.priceSort(), StoreSortKey::price.toString());
    m_sort->addItem(l.bestSellingSort(), StoreSortKey::bestSelling.toString());
    m_sort->addItem(l.ratingSort(), StoreSortKey::rating.toString());
    // activated comes only from the user's choice, not from setCurrentIndex(), so setState() can
    // move the choice without reporting a sort change back to the page.
    connect(m_sort, &QComboBox::activated, this, [this](int index) {
        if (m_callbacks.onSortChanged)
            m_callbacks.onSortChanged(m_sort->itemData(index).toString());
    });
    row->addWidget(m_sort);
    row->addStretch(1);
    return box;
}

// Replaces the state as a whole, so the caller has to pass every field, not just the changed one.
// The search field's text is not part of it and is left alone.
void StoreProductsTab::setState(StoreProductsTabState state)
{
    m_state = std::move(state);
    // An unknown key gives -1, and the choice then stays where it was.
    const int index = m_sort->findData(m_state.sortKey);
    if (index >= 0 && index != m_sort->currentIndex())
        m_sort->setCurrentIndex(index);
    refreshSummary();
    rebuildArea();
}

// Runs on every state and text change and sets both halves of the row anew. With all categories
// and the text "tea", the row shows only the search half; with neither filter the whole row is
// hidden.
void StoreProductsTab::refreshSummary()
{
    const auto &l = l10n::catalogue();
    const bool byCategory = m_state.selectedCategory != kAllCategories;
    const QString text = m_field->text();
    m_summary->setVisible(byCategory || !text.isEmpty());
    m_categoryIcon->setVisible(byCategory);
    m_categoryText->setVisible(byCategory);
    if (byCategory) {
        // A category without a localized name is shown under its stored one.
        const QString name = core::ProductCategories::getLocalizedDisplayName(l, m_state.selectedCategory)
                                 .value_or(m_state.selectedCategory);
        m_categoryIcon->setIcon(core::ProductCategories::getIcon(m_state.selectedCategory),
                                core::kitScheme(this).primary);
        m_categoryText->setText(l.categoryFilter(name));
    }
    m_searchIcon->setVisible(!text.isEmpty());
    m_searchText->setVisible(!text.isEmpty());
    m_searchText->setText(l.searchFilter(text));
}

int StoreProductsTab::availableWidth() const
{
    // This is the width of the whole tab, with the inset still in it: at 720 the grid gets 3
    // columns although 688 are left for it.
    return width();
}

void StoreProductsTab::setAvailableHeight(int height)
{
    m_availableHeight = height;
    // Comparing the clamped heights avoids needless rebuilds: going from 300 to 400 leaves the
    // panel at 260 both times.
    if (m_load.state() == core::LoadState::empty && emptyPanelHeightFor(m_availableHeight) != m_emptyHeight)
        rebuildArea();
}

int StoreProductsTab::placeholderCountFor(int availableWidth)
{
    return availableWidth >= 1024 ? 8 : 6;
}

int StoreProductsTab::emptyPanelHeightFor(int availableHeight)
{
    // A height of 300 gives 156 and is raised to 260, 500 gives 356, and 700 gives 556 and is cut
    // to 420.
    return std::clamp(availableHeight - 144, 260, 420);
}

// Explains why nothing is listed, with the search text coming first: when both a text and a
// category are set, the message speaks of the search. The box is returned without a parent, and
// rebuildArea() attaches it.
QWidget *StoreProductsTab::buildEmptyPanel()
{
    const auto &l = l10n::catalogue();
    const QString text = m_field->text();
    QString icon;
    QString title;
    QString message;
    if (!text.isEmpty()) {
        icon = u"search_off"_qs;
        title = l.noRelatedProducts();
        message = l.noSearchResults(text);
    } else if (m_state.selectedCategory == kAllCategories) {
        icon = u"inventory_2_outlined"_qs;
        title = l.noProducts();
        message = l.storeHasNoProducts();
    } else {
        icon = u"category"_qs;
        title = l.noProductsInCategory();
        message = l.noProductsInSelectedCategory(m_state.selectedCategory);
    }
    auto *box = new QWidget;
    box->setObjectName(u"storeProductsEmpty"_qs);
    // Remembered so that setAvailableHeight() can tell whether a new height would alter the panel.
    m_emptyHeight = emptyPanelHeightFor(m_availableHeight);
    box->setFixedHeight(m_emptyHeight);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new core::FrontstageStatePanel(icon, title, message, std::nullopt, nullptr, {}, box), 0,
                      Qt::AlignCenter);
    return box;
}

QWidget *StoreProductsTab::buildErrorPanel()
{
    const auto &l = l10n::catalogue();
    auto *box = new QWidget;
    box->setObjectName(u"storeProductsError"_qs);
    box->setFixedHeight(emptyPanelHeightFor(m_availableHeight));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *retry = core::makeFilledButton(l.retry(), this, u"refresh"_qs);
    retry->setObjectName(u"storeProductsRetryButton"_qs);
    // The click may lead the page to call setState() and so replace this very panel while the
    // button's signal is still running; rebuildArea() allows for that by deleting later.
    connect(retry, &QPushButton::clicked, this, [this] {
        if (m_callbacks.onRetry)
            m_callbacks.onRetry();
    });
    layout->addWidget(new core::FrontstageStatePanel(u"error_outline"_qs, l.loadFailed(),
                                                     m_state.error.value_or(QString()), std::nullopt, nullptr, {retry},
                                                     box),
                      0, Qt::AlignCenter);
    return box;
}

// Swaps the area's widget for one that fits the state. Loading comes first and hides products
// already there; an error takes the area only when there are no products to show; then come the
// products, and last the empty panel. Each branch sets m_load along with the widget, since
// setAvailableHeight(), resizeEvent() and the text handler go by it.
void StoreProductsTab::rebuildArea()
{
    if (m_areaContent) {
        // The call can come from a signal of a button or card inside the old widget, so that must
        // outlive the handler. Hiding it at once frees its place in the layout until the event
        // loop deletes it.
        m_areaContent->hide();
        m_areaContent->deleteLater();
        m_areaContent = nullptr;
    }
    // Kept so that resizeEvent() can tell when the width calls for another count.
    m_columns = storeProductGridColumns(availableWidth());
    const bool hasProducts = m_state.page && !m_state.page->content.isEmpty();
    if (m_state.loading) {
        m_load.show(core::LoadState::loading);
        m_areaContent = makeStoreProductGridSkeleton(placeholderCountFor(availableWidth()), m_columns, m_content);
    } else if (m_state.error && !hasProducts) {
        m_load.show(core::LoadState::error);
        m_areaContent = buildErrorPanel();
        m_areaContent->setParent(m_content);
    } else if (hasProducts) {
        m_load.show(core::LoadState::content);
        QList<core::UIProductCardData> cards;
        for (const api::Product &product : m_state.page->content) {
            // The tap needs only the id, so it is copied and does not depend on m_state, which a
            // later setState() replaces.
            const qint64 id = product.id;
            core::UIProductCardData card = storeProductCardData(product, [this, id] {
                if (m_callbacks.onOpenProduct)
                    m_callbacks.onOpenProduct(id);
            });
            // Without a canQuickPurchase callback no card offers quick add.
            card.canQuickAdd = m_callbacks.canQuickPurchase && m_callbacks.canQuickPurchase(product);
            card.requiresSkuSelection = core::ProductSkuHelper::requiresSelection(product);
            // The page marks running quick adds by product id, so a rebuilt card shows its
            // progress again.
            card.isQuickAdding = m_state.quickAdding.contains(id);
            card.quickAddButtonKey = u"productQuickAddButton_"_qs + QString::number(id);
            // The product is captured by value: a reference into m_state.page would dangle once
            // the state is replaced.
            card.onQuickAdd = [this, product] {
                if (m_callbacks.onQuickAdd)
                    m_callbacks.onQuickAdd(product);
            };
            card.onQuickAddUnavailable = [this] {
                if (m_callbacks.onQuickAddUnavailable)
                    m_callbacks.onQuickAddUnavailable();
            };
            cards.append(std::move(card));
        }
        m_areaContent = makeStoreProductGrid(cards, m_columns, m_content);
    } else {
        m_load.show(core::LoadState::empty);
        m_areaContent = buildEmptyPanel();
        m_areaContent->setParent(m_content);
    }
    m_area->addWidget(m_areaContent);
}

void StoreProductsTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Cards are kept while the count stays the same: from 1000 to 1100 the columns go from 3 to 4
    // and the area is rebuilt, from 1100 to 1200 it is not. The resize that follows from the new
    // content's height keeps the width, so it does not start another rebuild.
    const bool columnsChanged = storeProductGridColumns(availableWidth()) != m_columns;
    // While loading, the placeholders on screen are counted and compared with the number the new
    // width asks for.
    const bool placeholdersChanged =
        m_load.state() == core::LoadState::loading
        && placeholderCountFor(availableWidth())
               != static_cast<int>(m_areaContent->findChildren<core::ProductCardSkeleton *>().size());
    if (columnsChanged || placeholdersChanged)
        rebuildArea();
}

} // namespace porlu::features::store

#include "moc_store_products_tab.cpp"
