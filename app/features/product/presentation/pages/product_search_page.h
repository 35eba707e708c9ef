#pragma once

#include "core/data/repositories/product_repository.h"
#include "core/router/page_route_info.h"
#include "features/product/presentation/pages/product_search_filters.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace porlu::core {
class AppRouter;
class IKeyValueStore;
class LocationService;
class Logger;
} // namespace porlu::core

namespace porlu::features::product {

class ILaunchAddress;
class ProductCategoryGrid;
class ProductSearchNotifier;

// False when the address's query has the key "smoke" or "manualSmoke" (any value): automated runs keep
// the focus where they put it. True otherwise, also for an address that cannot be read.
bool productSearchShouldAutofocus(const QString &address);

// The widest the search field and the page's content column grow: 960 from an available width of 1024,
// 680 from 720, else the available width.
int productSearchMaxContentWidth(int availableWidth);

struct ProductSearchPageServices {
    std::shared_ptr<core::ProductRepository> repository;
    core::IKeyValueStore &store;
    core::LocationService *location = nullptr;
    const ILaunchAddress *launchAddress = nullptr; // none: the field takes the focus
};

// "/search": the user picks a keyword (typed, from the history or from the hot keywords) and/or a
// category, and the page closes with a SearchFilters record for the feed that pushed it (a
// SearchFiltersPtr in the pop's QVariant). It never searches itself. Its back button returns to the
// buyer home, so the push completes without a value.
class ProductSearchPage : public QWidget
{
    Q_OBJECT

public:
    ProductSearchPage(core::AppRouter &router, ProductSearchPageServices services, QWidget *parent = nullptr);
    ~ProductSearchPage() override;

    ProductSearchNotifier &notifier() const { return *m_notifier; }
    const QList<core::ProductHotKeywordSuggestion> &hotKeywords() const { return m_hotKeywords; }
    const SearchFilters &ownFilters() const { return *m_filters; }
    QLineEdit *searchField() const { return m_field; }
    bool autofocus() const { return m_autofocus; }
    ProductCategoryGrid *categoryGrid() const { return m_grid; }
    const Debouncer &debouncer() const { return m_debouncer; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildAppBar();
    void buildBody();
    QWidget *buildHistorySection();
    QWidget *buildHotSection();
    void buildCategoriesSection(QVBoxLayout *column);
    void retranslate();
    void rebuildCategories();
    void showHistory();
    void showHotKeywords();
    void updateWidths();
    void onTextChanged(const QString &text);
    void submit();

    void performSearch(std::optional<QString> keyword = std::nullopt);
    void performSearchWithoutKeyword();
    void performCategorySearch(const QString &categoryKey);
    bool popWith(const SearchFiltersPtr &filters);

    static QCoro::Task<> loadHotKeywords(QPointer<ProductSearchPage> self,
                                         std::shared_ptr<core::ProductRepository> repository);
    static QCoro::Task<> backHome(QPointer<core::AppRouter> router, QList<core::PageRouteInfo> home);

    core::AppRouter &m_router;
    ProductSearchPageServices m_services;
    core::Logger &m_log;
    std::unique_ptr<ProductSearchNotifier> m_notifier;
    Debouncer m_debouncer;
    QList<core::ProductHotKeywordSuggestion> m_hotKeywords;
    SearchFiltersPtr m_filters;
    bool m_autofocus = true;
    bool m_shownOnce = false;

    QWidget *m_fieldBox = nullptr;
    QLineEdit *m_field = nullptr;
    QAction *m_clearAction = nullptr;
    QToolButton *m_back = nullptr;
    QPushButton *m_submit = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_canvas = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_historySection = nullptr;
    QLabel *m_historyTitle = nullptr;
    QPushButton *m_clearHistory = nullptr;
    QWidget *m_historyChips = nullptr;
    QWidget *m_hotSection = nullptr;
    QLabel *m_hotTitle = nullptr;
    QWidget *m_hotChips = nullptr;
    QLabel *m_categoriesTitle = nullptr;
    QVBoxLayout *m_categoriesColumn = nullptr;
    ProductCategoryGrid *m_grid = nullptr;
};

} // namespace porlu::features::product
