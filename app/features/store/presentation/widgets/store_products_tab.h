#pragma once

#include "porlu/api/model/page_product.h"
#include "porlu/api/model/product.h"

#include "core/ui_kit/page_load.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace porlu::core {
class IconLabel;
}

namespace porlu::features::store {

// What the products tab asks of its page.
struct StoreProductsTabCallbacks {
    std::function<void(const QString &)> onSearch;      // every edit and every submit of the field
    std::function<void()> onClearFilters;               // after the tab emptied its field
    std::function<void(const QString &)> onSortChanged; // a sort key
    std::function<void(qint64)> onOpenProduct;
    std::function<void(const api::Product &)> onQuickAdd;
    std::function<void()> onQuickAddUnavailable;
    std::function<bool(const api::Product &)> canQuickPurchase;
    std::function<void()> onRetry; // after a failed load
};

// What the products tab shows.
struct StoreProductsTabState {
    std::optional<api::PageProduct> page;
    bool loading = false;
    std::optional<QString> error; // the last load failed: shown with a retry instead of the products
    QString selectedCategory;
    QString sortKey;
    QSet<qint64> quickAdding;
};

// The first tab of the store page: the filter summary, the search field, the sort choice and the store's
// products as cards with quick add, their placeholders while loading, or the empty panel. It does not scroll
// by itself: it is as high as its products and lives in its page's one scroll view.
class StoreProductsTab : public QWidget
{
    Q_OBJECT

public:
    explicit StoreProductsTab(StoreProductsTabCallbacks callbacks, QWidget *parent = nullptr);

    void setState(StoreProductsTabState state);
    // The height the page's view leaves for the tab, which sizes the empty panel.
    void setAvailableHeight(int height);
    const StoreProductsTabState &state() const { return m_state; }

    QLineEdit *searchField() const { return m_field; }
    QAction *clearSearchAction() const { return m_clearSearch; }
    QComboBox *sortChoice() const { return m_sort; }
    QWidget *filterSummary() const { return m_summary; }
    QToolButton *clearFiltersButton() const { return m_clearFilters; }
    // Placeholders while loading, the products, the empty panel or the failure.
    const core::PageLoad &load() const { return m_load; }
    QWidget *productsArea() const { return m_areaContent; }
    int columns() const { return m_columns; }

    // 8 placeholders from an available width of 1024, else 6.
    static int placeholderCountFor(int availableWidth);
    // The available height less 144, kept between 260 and 420.
    static int emptyPanelHeightFor(int availableHeight);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildSummary();
    QWidget *buildSortRow();
    void refreshSummary();
    void rebuildArea();
    QWidget *buildEmptyPanel();
    QWidget *buildErrorPanel();
    int availableWidth() const;

    StoreProductsTabCallbacks m_callbacks;
    StoreProductsTabState m_state;
    core::PageLoad m_load{core::LoadState::empty};
    int m_columns = 0;
    int m_emptyHeight = 0;
    int m_availableHeight = 0;

    QWidget *m_content = nullptr;
    QWidget *m_summary = nullptr;
    core::IconLabel *m_categoryIcon = nullptr;
    QLabel *m_categoryText = nullptr;
    core::IconLabel *m_searchIcon = nullptr;
    QLabel *m_searchText = nullptr;
    QToolButton *m_clearFilters = nullptr;
    QLineEdit *m_field = nullptr;
    QAction *m_clearSearch = nullptr;
    QComboBox *m_sort = nullptr;
    QVBoxLayout *m_area = nullptr;
    QWidget *m_areaContent = nullptr;
};

} // namespace porlu::features::store
