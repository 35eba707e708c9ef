#pragma once

#include "core/async/coroutine_scope.h"
#include "core/constants/product_categories.h"
#include "core/router/ready_page.h"
#include "core/services/location_service.h"
#include "core/services/product_list_cache.h"
#include "core/services/product_recommendations.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/page_load.h"
#include "features/product/presentation/pages/product_list/product_list_carousel_entry.h"
#include "features/product/presentation/pages/product_list/product_list_grid_section.h"
#include "features/product/presentation/pages/product_list/product_list_pagination_state.h"
#include "features/product/presentation/pages/product_search_filters.h"

#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace porlu::api {
class ProductsApi;
}

namespace porlu::core {
class AppRouter;
class FavoriteService;
class IProductQuickActions;
class IUrlLauncher;
class LazyListView;
class Logger;
class RefreshIndicator;
struct SlotGameModel;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::product {

class ILaunchAddress;
class ProductListQuickAddController;
class ProductListSliverAppBar;

struct ProductListPageServices {
    api::ProductsApi &productsApi;
    core::UserPreferences &preferences;
    core::FavoriteService &favorites;
    core::IProductRecommendationService &recommendations; // the home and search-empty rows
    core::KitServices kit;
    core::LocationService *location = nullptr;      // none: the feed asks without a position
    const ILaunchAddress *launchAddress = nullptr;  // none: the feed starts unfiltered
    core::ProductListCacheService *cache = nullptr; // none: the process-wide one
    core::IUrlLauncher *urlLauncher = nullptr;      // none: web banners open nothing
    // The cards' quick add, asked for at the first add; empty: every quick add fails with its error.
    std::function<const core::IProductQuickActions *()> quickActions;
};

// The buyer's home feed: the catalogue page by page in one lazily built list (the header over it, the
// category shortcuts, the desktop overview, the filter chips, the product rows and the paging footer).
// The page size follows the window's width, the next page loads as the user nears the end, page 1 of an
// unchanged query comes from the 5-minute cache, and the answers of a query that is no longer current are
// dropped. The search pill, the shortcuts and the chips change the filters.
class ProductListPage
    : public QWidget
    , public core::ReadyPage
{
    Q_OBJECT

public:
    static constexpr int kWideWindow = 768;
    static constexpr int kWideOverscan = 1800;
    static constexpr int kNarrowOverscan = 720;
    static constexpr int kScrolledPastPx = 24;
    static constexpr int kLoadMoreStepPx = 160;
    static constexpr int kBottomNavStepPx = 12;
    static constexpr int kBottomNavDistancePx = 96;
    static constexpr int kShortcutCount = 9;

    // 24 from a window width of 1100, 16 from 650, else 10.
    static int pageSizeForWidth(int windowWidth);
    // Ready once its first page of products (or the failure) and the home recommendations (or theirs) are in: a
    // window showing it in place of another page waits for both, so the row of recommendations does not come in
    // after the first paint and move the grid down.
    bool isReady() const override;
    void whenReady(std::function<void()> ready) override;
    // How close to the end the next page is asked for: 2.2 viewports, kept between 900 and 2400.
    static double loadMoreThreshold(double viewportHeight);

    ProductListPage(core::AppRouter &router, ProductListPageServices services, QWidget *parent = nullptr);
    ~ProductListPage() override;

    const QList<api::Product> &products() const { return m_products; }
    int pageSize() const { return m_pageSize; }
    const ProductListPaginationState &pagination() const { return m_pagination; }
    SearchFiltersPtr currentFilters() const { return m_currentFilters; }
    const std::optional<core::UserLocation> &userLocation() const { return m_userLocation; }
    const std::optional<core::ProductListCacheKey> &currentCacheKey() const { return m_currentCacheKey; }
    // What the feed shows of its products (their load), for tests.
    const core::PageLoad &load() const { return m_load; }
    bool hasUserScrolled() const { return m_hasUserScrolled; }
    bool isLoadMoreCheckScheduled() const { return m_loadMoreCheckScheduled; }

    core::LazyListView *listView() const { return m_list; }
    core::RefreshIndicator *refreshIndicator() const { return m_refresh; }
    ProductListSliverAppBar *appBar() const { return m_appBar; }
    // The width the list offers its rows, which the sections lay out by.
    int offeredWidth() const;
    int gridColumns() const;
    // How far the header has slid up out of view, 0 to its height.
    int appBarShift() const { return m_barShift; }
    ProductListQuickAddController *quickAddController() const { return m_quickAddController; }

    const ProductListCarouselConfig &carouselConfig() const { return m_carouselConfig; }
    const std::optional<core::ProductRecommendationResult> &homeRecommendations() const
    {
        return m_homeRecommendations;
    }
    const std::optional<core::ProductRecommendationResult> &searchEmptyRecommendations() const
    {
        return m_searchEmptyRecommendations;
    }
    // The entries both banner sections show.
    QList<ProductListCarouselEntry> productListCarouselEntries() const;
    bool shouldShowHomeRecommendations() const;
    bool shouldShowSearchEmptyRecommendations() const;
    // "Recommended for you" when the server knows the buyer well enough (confidence 0.2 or more, no fallback),
    // else "Recommended products", in the catalogue's language.
    static QString recommendationTitle(const core::ProductRecommendationResult &result);
    static QString recommendationSubtitle(const core::ProductRecommendationResult &result);
    static bool isPwaInstallEntry(const ProductListCarouselEntry &entry);
    static std::optional<QString> normalizeCarouselActionValue(const std::optional<QString> &value);
    // The built-in install banner, shown unless the server's settings carry their own.
    static const ProductListCarouselEntry &installEntry();
    // What a tapped banner opens.
    void openCarouselEntry(const ProductListCarouselEntry &entry);

    // Pull to refresh: the same filters from page 1, past the cache.
    QCoro::Task<> refresh();

Q_SIGNALS:
    // After the answer of a page (or its failure) was applied to the list.
    void productsShown(int count);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class RowKind {
        bannersMobile,
        shortcuts,
        bannersDesktop,
        overview,
        filterChips,
        homeRecommendations,
        grid,
        searchEmptyRecommendations,
    };
    struct RowSignature {
        RowKind kind = RowKind::grid;
        QString text;
        int first = 0;
        int count = 0;
        quint64 generation = 0;
        friend bool operator==(const RowSignature &, const RowSignature &) = default;
    };

    void buildAppBar();
    QWidget *buildLoadErrorRow(QWidget *parent);
    void retranslate();
    void rebuildRows();
    QWidget *buildRow(int row);
    int rowHeightHint(int row) const;
    void placeAppBar();
    void holdOverscan();
    void releaseOverscan();
    void slideAppBar(int shift, bool animated);
    void watchWindow();

    void initializeDeepLinkFilters();
    void syncPwaInstalledState();
    void followWindowWidth();
    core::ProductListCacheKey createCacheKey() const;
    void startLoad(bool refresh);
    QCoro::Task<> loadProducts(bool refresh = false);
    void onScroll(int offset);
    void maybeLoadMoreProducts(bool afterFrame = false);
    void scheduleLoadMoreCheck();
    void updateBottomNavVisibility(bool scrollingDown, double offset);
    QCoro::Task<> initializeLocation();
    void syncLocationCacheKeyWithoutReload();
    void completePendingLocationCacheKeySync();
    QCoro::Task<> navigateToSearch();
    void clearSearchKeyword();
    void applyCategoryShortcut(const core::ProductCategory &category);
    void applyFilters(SearchFiltersPtr filters);
    void openProduct(qint64 productId);
    void openChats();

    // The grid cards' quick add, through the page's quick-add controller.
    ProductListGridQuickAdd quickAddHooks();
    void handleQuickAddToCart(const api::Product &product);
    void showQuickAddUnavailable();
    QString quickAddButtonKeyFor(const api::Product &product);

    // Banners and recommendations.
    QCoro::Task<> loadHomeRecommendations();
    void maybeLoadSearchEmptyRecommendations();
    QCoro::Task<> loadSearchEmptyRecommendations();
    void forgetSearchEmptyRecommendations();
    void loadProductListCarouselConfig(bool notify = true);
    void onUserPreferencesChanged();
    void openGameShortcut(const core::SlotGameModel &game);
    void openRecommendedProduct(const api::Product &product);
    QString bannerSignature() const;

    core::AppRouter &m_router;
    ProductListPageServices m_services;
    // The products, page by page: a new query drops the page still awaited for the old one.
    core::PageLoad m_load;
    core::CoroutineScope m_recommendations;
    core::CoroutineScope m_searchEmptyLoad; // restarted by each request: only the newest answer applies
    core::CoroutineScope m_location;
    core::CoroutineScope m_actions;
    core::ProductListCacheService &m_cacheService;
    core::Logger &m_log;
    ProductListQuickAddController *m_quickAddController = nullptr;

    ProductListCarouselConfig m_carouselConfig;
    std::optional<core::ProductRecommendationResult> m_homeRecommendations;
    bool m_isLoadingHomeRecommendations = false;
    bool m_firstPageShown = false;
    std::vector<std::function<void()>> m_whenReady;
    void announceReady();
    std::optional<core::ProductRecommendationResult> m_searchEmptyRecommendations;
    std::optional<core::ProductListCacheKey> m_searchEmptyRecommendationsKey;
    bool m_isLoadingSearchEmptyRecommendations = false;
    // The rows' horizontal scroll positions, kept while their rows are built again.
    std::shared_ptr<int> m_homeRecommendationScroll = std::make_shared<int>(0);
    std::shared_ptr<int> m_searchEmptyRecommendationScroll = std::make_shared<int>(0);

    QList<api::Product> m_products;
    int m_pageSize = 10;
    ProductListPaginationState m_pagination;
    std::optional<core::ProductListCacheKey> m_currentCacheKey;
    SearchFiltersPtr m_currentFilters;
    std::optional<core::UserLocation> m_userLocation;
    bool m_initialLoadStarted = false;
    bool m_hasUserScrolled = false;
    double m_lastScrollOffset = 0;
    double m_lastBottomNavToggleOffset = 0;
    double m_lastLoadMoreOffset = -std::numeric_limits<double>::infinity();
    bool m_loadMoreCheckScheduled = false;
    bool m_pendingLocationCacheKeySync = false;
    // Products the last page added: a page that added none does not pull the next by itself.
    int m_lastAppendedCount = 0;

    core::RefreshIndicator *m_refresh = nullptr;
    core::LazyListView *m_list = nullptr;
    ProductListSliverAppBar *m_appBar = nullptr;
    QVariantAnimation *m_barSnap = nullptr;
    int m_barShift = 0;
    QPointer<QWidget> m_window;
    int m_windowWidth = 0;

    std::optional<ProductListGridSection> m_grid;
    std::vector<RowSignature> m_rowSignatures;
    int m_gridFirstRow = 0;
    int m_gridColumns = 0;
    quint64 m_productsGeneration = 0;
    std::optional<QString> m_loadError; // the first page of the query failed: shown instead of an empty list
    bool m_rebuilding = false;
    bool m_retranslateOnShow = false; // a new language came while the feed was out of sight
    int m_overscan = kNarrowOverscan; // the window's, while no new list holds it at 0
    bool m_overscanHeld = false;
    quint64 m_overscanHold = 0;
};

} // namespace porlu::features::product
