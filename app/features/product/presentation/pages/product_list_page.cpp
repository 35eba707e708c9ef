#include "features/product/presentation/pages/product_list_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/error/unified_403_handler.h"
#include "core/product/domain/product_price_helper.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/services/placeholder_platform_services.h"
#include "core/services/url_launcher.h"
#include "core/services/user_preferences.h"
#include "core/slot_game/domain/slot_game_catalog.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_bar_buttons.h"
#include "core/ui_kit/async_page_mixin.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_colors.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/product_recommendation_section.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"
#include "features/product/presentation/pages/product_list/active_filters_chips.h"
#include "features/product/presentation/pages/product_list/product_list_activity_banner_section.h"
#include "features/product/presentation/pages/product_list/product_list_deep_link_filters.h"
#include "features/product/presentation/pages/product_list/product_list_desktop_overview_section.h"
#include "features/product/presentation/pages/product_list/product_list_parser.h"
#include "features/product/presentation/pages/product_list/product_list_query_builder.h"
#include "features/product/presentation/pages/product_list/product_list_quick_add_controller.h"
#include "features/product/presentation/pages/product_list/product_list_shortcuts_section.h"
#include "features/product/presentation/pages/product_list/product_list_sliver_app_bar.h"
#include "features/product/presentation/utils/product_deduper.h"
#include "features/product/services/launch_address.h"

#include "porlu/api/api/products_api.h"

#include "localizations_scope.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace porlu::features::product {

using namespace core;

namespace {

const QString kLogPrefix = QStringLiteral("[ProductListPage] ");
constexpr int kBarSnapMs = 160;
// The rows a page brings below the sight are built a few milliseconds at a time, so that an append fits a frame.
constexpr int kOverscanBuildMs = 6;

Logger &feedLog()
{
    return LoggerConfig::getLogger(QStringLiteral("ProductListPage"));
}

QString optionalText(const std::optional<QString> &text)
{
    // A unit separator cannot be typed, so an absent text never equals a given one.
    return text ? *text : QStringLiteral("\x1f");
}

SearchFiltersPtr filtersWithCategory(const SearchFilters *base, std::optional<QString> category)
{
    return std::make_shared<const SearchFilters>(SearchFilters{
        .keyword = base ? base->keyword : std::nullopt,
        .category = std::move(category),
        .inStock = base ? base->inStock : std::nullopt,
        .productType = base ? base->productType : std::nullopt,
        .sourceRegion = base ? base->sourceRegion : std::nullopt,
        .sourcePlatform = base ? base->sourcePlatform : std::nullopt,
    });
}

} // namespace

int ProductListPage::pageSizeForWidth(int windowWidth)
{
    if (windowWidth >= 1100)
        return 24;
    if (windowWidth >= 650)
        return 16;
    return 10;
}

double ProductListPage::loadMoreThreshold(double viewportHeight)
{
    return std::clamp(viewportHeight * 2.2, 900.0, 2400.0);
}

ProductListPage::ProductListPage(AppRouter &router, ProductListPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(std::move(services))
    , m_cacheService(m_services.cache ? *m_services.cache : ProductListCacheService::instance())
    , m_log(feedLog())
{
    setObjectName(QStringLiteral("testProductListPage"));
    setProperty("class", QStringLiteral("page"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, ThemeHelper::getSurfaceColor(parent ? parent : this));
    setPalette(background);

    m_list = new LazyListView;
    m_list->setObjectName(QStringLiteral("productListBody"));
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setPadding(QMargins(0, ProductListSliverAppBar::kToolbarHeight, 0, 0));
    m_list->setOverscan(kNarrowOverscan);
    m_list->setOverscanBuildBudget(kOverscanBuildMs);
    // A first page of cards fills the sight a row per pass once the budget is spent, so the frame is not held up.
    m_list->setSightBuildBudget(kOverscanBuildMs);
    m_list->setRowBuilder([this](int row) { return buildRow(row); });
    m_list->setRowHeightHint([this](int row) { return rowHeightHint(row); });
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
    m_refresh = new RefreshIndicator(
        m_list, [this] { return refresh(); }, this, 2.5);
    m_refresh->setObjectName(QStringLiteral("productListRefreshIndicator"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_refresh);

    m_barSnap = new QVariantAnimation(this);
    m_barSnap->setDuration(kBarSnapMs);
    m_barSnap->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_barSnap, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_barShift = value.toInt();
        placeAppBar();
    });

    QPointer<ProductListPage> self(this);
    m_quickAddController = new ProductListQuickAddController([self] { return !self.isNull(); },
                                                             [self] {
                                                                 // The cards show their busy marks by being built again.
                                                                 if (self)
                                                                     self->rebuildRows();
                                                             },
                                                             m_services.kit, m_services.quickActions, this);
    connect(&m_services.preferences, &UserPreferences::changed, this, &ProductListPage::onUserPreferencesChanged);
    initializeDeepLinkFilters();
    buildAppBar();
    syncPwaInstalledState();
    connect(this, &ProductListPage::productsShown, this, [this] {
        m_firstPageShown = true;
        announceReady();
    });
    m_recommendations.launch(loadHomeRecommendations(), QStringLiteral("ProductListPage.loadHomeRecommendations"));
    loadProductListCarouselConfig(false);
    if (m_services.location)
        m_location.launch(initializeLocation(), QStringLiteral("ProductListPage.initializeLocation"));
    connect(m_list, &LazyListView::scrolled, this, [this](int offset, int) { onScroll(offset); });
    // Out of sight (another tab in view), the feed takes the new texts when it is shown again, before it paints.
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this, [this] {
        if (isVisible())
            retranslate();
        else
            m_retranslateOnShow = true;
    });
    rebuildRows();
}

ProductListPage::~ProductListPage()
{
    m_list->disconnect(this);
    if (m_window)
        m_window->removeEventFilter(this);
}

int ProductListPage::offeredWidth() const
{
    return m_list->viewport()->width() - m_list->padding().left() - m_list->padding().right();
}

int ProductListPage::gridColumns() const
{
    return ProductListGridGeometry::columnsFor(offeredWidth());
}

// ---- header ----

void ProductListPage::buildAppBar()
{
    delete m_appBar;
    m_appBar = new ProductListSliverAppBar(
        ProductListAppBarServices{m_services.preferences, m_services.favorites, m_services.kit}, m_currentFilters,
        m_quickAddController->cartIconKey().name(),
        [this] { m_actions.launch(navigateToSearch(), QStringLiteral("ProductListPage.navigateToSearch")); },
        [this] { clearSearchKeyword(); }, [this] { openChats(); }, m_list);
    // The flying ball of a quick add lands on the cart button.
    m_quickAddController->cartIconKey().attach(m_appBar->cartButton());
    m_appBar->show();
    placeAppBar();
}

void ProductListPage::placeAppBar()
{
    if (!m_appBar)
        return;
    const QRect viewport = m_list->viewport()->geometry();
    m_appBar->setGeometry(viewport.x(), viewport.y() - m_barShift, viewport.width(),
                          ProductListSliverAppBar::kToolbarHeight);
    m_appBar->raise();
}

void ProductListPage::slideAppBar(int shift, bool animated)
{
    shift = std::clamp(shift, 0, static_cast<int>(ProductListSliverAppBar::kToolbarHeight));
    if (!animated) {
        m_barSnap->stop();
        m_barShift = shift;
        placeAppBar();
        return;
    }
    if (m_barShift == shift || (m_barSnap->state() == QAbstractAnimation::Running && m_barSnap->endValue() == shift))
        return;
    m_barSnap->stop();
    m_barSnap->setStartValue(m_barShift);
    m_barSnap->setEndValue(shift);
    m_barSnap->start();
}

void ProductListPage::retranslate()
{
    m_retranslateOnShow = false;
    buildAppBar();
    // Every row reads the catalogue: all are built anew.
    m_rowSignatures.clear();
    ++m_productsGeneration;
    rebuildRows();
}

// ---- rows ----

void ProductListPage::rebuildRows()
{
    const int columns = gridColumns();
    if (columns != m_gridColumns) {
        m_gridColumns = columns;
        ++m_productsGeneration;
    }
    QPointer<ProductListPage> self(this);
    m_grid.emplace(m_products, m_pagination.isLoading, m_pagination.isFetching, m_pagination.hasMore, quickAddHooks(),
                   [self](const api::Product &product) {
                       if (self)
                           self->openProduct(product.id);
                   });

    std::vector<RowSignature> rows;
    const QString banners = bannerSignature();
    rows.push_back({RowKind::bannersMobile, banners});
    rows.push_back({RowKind::shortcuts, optionalText(m_currentFilters ? m_currentFilters->category : std::nullopt)});
    rows.push_back({RowKind::bannersDesktop, banners});
    const bool failed = m_loadError && m_products.isEmpty() && !m_pagination.isLoading;
    if (!failed)
        rows.push_back({RowKind::overview,
                        QStringList{QString::number(m_products.size()), m_pagination.isLoading ? u"1"_qs : u"0"_qs,
                                    optionalText(m_currentFilters ? m_currentFilters->keyword : std::nullopt),
                                    optionalText(m_currentFilters ? m_currentFilters->category : std::nullopt)}
                            .join(u'\x1e')});
    if (m_currentFilters && m_currentFilters->inStock == true)
        rows.push_back({RowKind::filterChips, optionalText(m_currentFilters->sourcePlatform)});
    if (shouldShowHomeRecommendations())
        rows.push_back({RowKind::homeRecommendations, recommendationTitle(*m_homeRecommendations)});
    m_gridFirstRow = static_cast<int>(rows.size());
    if (failed) {
        rows.push_back({RowKind::grid, u"error"_qs, 0, 0, m_productsGeneration});
    } else
        switch (m_grid->content()) {
        case ProductListGridSection::Content::skeleton:
            rows.push_back({RowKind::grid, u"skeleton"_qs, 0, 0, m_productsGeneration});
            break;
        case ProductListGridSection::Content::empty:
            rows.push_back({RowKind::grid, u"empty"_qs, 0, 0, m_productsGeneration});
            break;
        case ProductListGridSection::Content::products: {
            const int productRows = m_grid->productRowCount(columns);
            const int total = static_cast<int>(m_products.size());
            for (int r = 0; r < productRows; ++r) {
                // A row is the same while it holds the same products and none of them starts or ends a quick
                // add: an appended page builds only its own rows.
                const int first = r * columns;
                const int count = qMin(columns, total - first);
                QString text;
                for (int i = first; i < first + count; ++i) {
                    if (m_quickAddController->isAdding(m_products.at(i)))
                        text += u':' + QString::number(m_products.at(i).id);
                }
                rows.push_back({RowKind::grid, text, first, count, m_productsGeneration});
            }
            rows.push_back({RowKind::grid,
                            u"footer:"_qs + (m_pagination.hasMore ? u"1"_qs : u"0"_qs)
                                + (m_pagination.isFetching ? u"1"_qs : u"0"_qs),
                            0, 0, m_productsGeneration});
            break;
        }
        }
    if (shouldShowSearchEmptyRecommendations())
        rows.push_back({RowKind::searchEmptyRecommendations, QString(), 0, 0, m_productsGeneration});

    // Only the rows whose signature changed are built again: the overview's count changes with every page,
    // the product rows above the new ones stay. Rows that arrive between others (the recommendations above the
    // products) are inserted instead when that builds fewer rows, so the rows after them keep their widgets.
    const std::size_t oldCount = m_rowSignatures.size();
    std::vector<int> changed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i >= oldCount || !(rows[i] == m_rowSignatures[i]))
            changed.push_back(static_cast<int>(i));
    }
    int inserted = 0;
    int insertAt = 0;
    if (oldCount > 0 && rows.size() > oldCount) {
        std::size_t same = 0; // alike at the start
        while (same < oldCount && rows[same] == m_rowSignatures[same])
            ++same;
        std::size_t sameAtEnd = 0; // alike at the end, after those
        while (same + sameAtEnd < oldCount
               && rows[rows.size() - 1 - sameAtEnd] == m_rowSignatures[oldCount - 1 - sameAtEnd])
            ++sameAtEnd;
        // Inserted after the old rows between the two alike runs, which are built again in their places.
        const std::size_t between = oldCount - sameAtEnd - same;
        const std::size_t added = rows.size() - oldCount;
        if (between + added < changed.size()) {
            inserted = static_cast<int>(added);
            insertAt = static_cast<int>(same + between);
            changed.clear();
            for (std::size_t i = same; i < same + between; ++i)
                changed.push_back(static_cast<int>(i));
        }
    }
    m_rowSignatures = std::move(rows);
    const bool nested = m_rebuilding;
    m_rebuilding = true;
    if (inserted > 0)
        m_list->insertRows(insertAt, inserted);
    m_list->resetChangedRows(static_cast<int>(m_rowSignatures.size()), changed);
    m_rebuilding = nested;
    placeAppBar();
}

QWidget *ProductListPage::buildRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rowSignatures.size()))
        return nullptr;
    QPointer<ProductListPage> self(this);
    // Built in the list's viewport, where the list places them: a row built apart and moved in afterwards is
    // styled twice, once on its own and again inside the window.
    QWidget *viewport = m_list->viewport();
    switch (m_rowSignatures[static_cast<std::size_t>(row)].kind) {
    case RowKind::bannersMobile:
    case RowKind::bannersDesktop:
        return new ProductListActivityBannerSection(
            productListCarouselEntries(),
            [self](const ProductListCarouselEntry &entry) {
                // A push replaces the rows, the tapped banner's among them: it opens once the tap has ended.
                QTimer::singleShot(0, self, [self, entry] {
                    if (self)
                        self->openCarouselEntry(entry);
                });
            },
            m_rowSignatures[static_cast<std::size_t>(row)].kind == RowKind::bannersMobile
                ? ProductListActivityBannerLayout::mobileOnly
                : ProductListActivityBannerLayout::desktopOnly,
            viewport);
    case RowKind::homeRecommendations:
        return new ProductRecommendationSection(
            recommendationTitle(*m_homeRecommendations), recommendationSubtitle(*m_homeRecommendations),
            m_homeRecommendations->products,
            [self](const api::Product &product) {
                if (self)
                    self->openRecommendedProduct(product);
            },
            QStringLiteral("homeRecommendationSection"), &core::ProductPriceHelper::getUsdtPrice,
            m_homeRecommendationScroll, viewport);
    case RowKind::searchEmptyRecommendations:
        return new ProductRecommendationSection(
            l10n::catalogue().productListSearchEmptyRecommendations(),
            l10n::catalogue().productListSearchEmptyRecommendationsSubtitle(), m_searchEmptyRecommendations->products,
            [self](const api::Product &product) {
                if (self)
                    self->openRecommendedProduct(product);
            },
            QStringLiteral("searchEmptyRecommendationSection"), &core::ProductPriceHelper::getUsdtPrice,
            m_searchEmptyRecommendationScroll, viewport);
    case RowKind::shortcuts: {
        const QList<ProductCategory> all = ProductCategories::getLocalizedCategories(l10n::catalogue());
        // A tap rebuilds the rows, the tapped chip's among them: it is applied once the tap has ended.
        return new ProductListShortcutsSection(
            all.mid(0, kShortcutCount), m_currentFilters ? m_currentFilters->category : std::nullopt,
            [self](const ProductCategory &category) {
                QTimer::singleShot(0, self, [self, category] {
                    if (self)
                        self->applyCategoryShortcut(category);
                });
            },
            viewport);
    }
    case RowKind::overview:
        return new ProductListDesktopOverviewSection(
            ProductListOverviewState{
                .loadedCount = static_cast<int>(m_products.size()),
                .isUpdating = m_pagination.isLoading,
                .keyword = m_currentFilters ? m_currentFilters->keyword : std::nullopt,
                .category = m_currentFilters ? m_currentFilters->category : std::nullopt,
            },
            [self] {
                if (self)
                    self->m_actions.launch(self->navigateToSearch(),
                                           QStringLiteral("ProductListPage.navigateToSearch"));
            },
            viewport);
    case RowKind::filterChips: {
        // The chips: inset 12 left and right and 4 above and below.
        auto *box = new QWidget(viewport);
        box->setObjectName(QStringLiteral("activeFiltersContainer"));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(12, 4, 12, 4);
        column->addWidget(new ActiveFiltersChips(
            m_currentFilters,
            [self](SearchFiltersPtr filters) {
                QTimer::singleShot(0, self, [self, filters] {
                    if (self)
                        self->applyFilters(filters);
                });
            },
            box));
        return box;
    }
    case RowKind::grid:
        if (m_loadError && m_rowSignatures[static_cast<std::size_t>(row)].text == u"error"_qs)
            return buildLoadErrorRow(viewport);
        return m_grid ? m_grid->buildRow(row - m_gridFirstRow, offeredWidth(), m_windowWidth, viewport) : nullptr;
    }
    return nullptr;
}

// A first page that failed: its reason and a retry, in the grid's place.
QWidget *ProductListPage::buildLoadErrorRow(QWidget *parent)
{
    const l10n::AppLocalizations &l10n = l10n::catalogue();
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("productListLoadError"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 24, 12, 24);
    auto *retry = makeFilledButton(l10n.retry(), this, u"refresh"_qs);
    retry->setObjectName(QStringLiteral("productListRetryButton"));
    QPointer<ProductListPage> self(this);
    connect(retry, &QPushButton::clicked, this, [self] {
        if (self)
            self->startLoad(true);
    });
    auto *panel =
        new FrontstageStatePanel(u"error_outline"_qs, l10n.loadFailed(), m_loadError.value_or(QString()),
                                 UIColors::getTextSecondaryColor(this), nullptr, QList<QWidget *>{retry}, box);
    panel->setObjectName(QStringLiteral("productListLoadErrorPanel"));
    column->addWidget(panel);
    return box;
}

int ProductListPage::rowHeightHint(int row) const
{
    if (!m_grid || row < m_gridFirstRow || row >= static_cast<int>(m_rowSignatures.size())
        || m_rowSignatures[static_cast<std::size_t>(row)].kind != RowKind::grid
        || m_rowSignatures[static_cast<std::size_t>(row)].text == u"error"_qs)
        return -1;
    return m_grid->rowHeightHint(row - m_gridFirstRow, offeredWidth(), m_windowWidth);
}

// ---- start-up and window ----

void ProductListPage::initializeDeepLinkFilters()
{
    if (!m_services.launchAddress)
        return;
    m_currentFilters = productListFiltersFromUri(m_services.launchAddress->launchAddress(), [](const QString &warning) {
        feedLog().warning(kLogPrefix + warning);
    });
}

void ProductListPage::syncPwaInstalledState()
{
    // The home-screen install service has nothing to report on the desktop; it is only brought up.
    if (!PwaInstallService::instance().isInitialized())
        startDetached(PwaInstallService::instance().initialize(),
                      QStringLiteral("ProductListPage.syncPwaInstalledState"));
}

void ProductListPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_retranslateOnShow, false))
        retranslate();
    watchWindow();
    followWindowWidth();
}

void ProductListPage::watchWindow()
{
    QWidget *top = window();
    if (top == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = top;
    if (m_window && m_window != this)
        m_window->installEventFilter(this);
}

bool ProductListPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize && m_window != this) {
        followWindowWidth();
    } else if (watched == m_list->viewport() && event->type() == QEvent::Resize) {
        placeAppBar();
        // A new column count regroups the products into new rows.
        if (gridColumns() != m_gridColumns && !m_rebuilding)
            rebuildRows();
    } else if (watched == m_list && event->type() == QEvent::Resize) {
        placeAppBar();
    }
    return QWidget::eventFilter(watched, event);
}

// The window's width: the page size, the list's overscan and the grid's bottom inset.
void ProductListPage::followWindowWidth()
{
    if (!isVisible())
        return;
    const int windowWidth = window()->width();
    const bool wideBefore = m_windowWidth > kWideWindow;
    m_windowWidth = windowWidth;
    m_overscan = windowWidth > kWideWindow ? kWideOverscan : kNarrowOverscan;
    if (!m_overscanHeld)
        m_list->setOverscan(m_overscan);
    if (wideBefore != (windowWidth > kWideWindow)) {
        // The grid's bottom inset follows the window.
        ++m_productsGeneration;
        rebuildRows();
    }
    const int previous = m_pageSize;
    m_pageSize = pageSizeForWidth(windowWidth);
    if (!m_initialLoadStarted) {
        m_initialLoadStarted = true;
        startLoad(false);
        return;
    }
    if (m_pageSize == previous)
        return;
    m_log.info(kLogPrefix + QStringLiteral("Page size changed to ") + QString::number(m_pageSize));
    if (!m_products.isEmpty() && !m_pagination.isLoading && !m_pagination.isFetching)
        startLoad(true);
}

// ---- loading ----

ProductListCacheKey ProductListPage::createCacheKey() const
{
    return buildProductListCacheKey(m_currentFilters, m_userLocation, m_pageSize);
}

void ProductListPage::startLoad(bool refresh)
{
    m_load.launch(loadProducts(refresh), QStringLiteral("ProductListPage.loadProducts"));
}

QCoro::Task<> ProductListPage::refresh()
{
    return loadProducts(true);
}

QCoro::Task<> ProductListPage::loadProducts(bool refresh)
{
    const ProductListCacheKey requestKey = createCacheKey();
    const bool filtersChanged = m_currentCacheKey && !(*m_currentCacheKey == requestKey);
    const bool isFirstLoad = !m_currentCacheKey && m_products.isEmpty();
    const bool isReset = refresh || filtersChanged;
    const bool newQuery = isReset || isFirstLoad;
    if (!newQuery && (!m_pagination.hasMore || m_pagination.isLoading || m_pagination.isFetching))
        co_return;

    // A new query drops the page still awaited for the old one at its await; a next page only begins
    // when nothing else loads.
    if (newQuery)
        m_load.begin(LoadState::loading);
    else
        m_load.begin();
    if (newQuery) {
        m_pagination.resetForNewQuery();
        m_hasUserScrolled = false;
        m_lastLoadMoreOffset = -std::numeric_limits<double>::infinity();
        m_currentCacheKey = requestKey;
        if (refresh)
            m_cacheService.clearCache();
    }
    const int page = m_pagination.beginLoad(newQuery);
    if (isReset) {
        // The grid shows its placeholders until the new query answers.
        m_grid.reset();
        forgetSearchEmptyRecommendations();
        m_products.clear();
        ++m_productsGeneration;
    }

    const api::ProductSeachParam request =
        buildProductListSearchParam(m_currentFilters, m_userLocation, page, m_pageSize);
    std::optional<api::PageProduct> answer;
    if (page == 1 && !refresh)
        answer = m_cacheService.getCachedProductList(requestKey);
    // Placeholders only while the answer is awaited: a cached page is shown at once, in this same turn.
    if (!answer) {
        rebuildRows();
        api::ProductsApi *productsApi = &m_services.productsApi;
        // Built apart from the co_await: g++ 12 frees a capturing lambda inside one twice.
        std::function<QCoro::Task<std::optional<api::PageProduct>>()> search = [productsApi, request] {
            return productsApi->searchProducts(request);
        };
        Outcome<std::optional<api::PageProduct>> reply =
            co_await m_load.guard(attempt(ApiWrapper::wrap<std::optional<api::PageProduct>>(std::move(search))));
        if (!reply) {
            m_log.severe(kLogPrefix + QStringLiteral("API call failed: ") + logPreview(reply.describeForLog()));
            // A failure is not an empty answer: the list stays as it was, paging stops until a new query,
            // and a first page that failed shows the error with its retry.
            m_pagination.finishFailure(page);
            if (newQuery)
                m_loadError = async_page::failureText(reply.failure());
            rebuildRows();
            m_load.show(m_products.isEmpty() ? LoadState::error : LoadState::content);
            Q_EMIT productsShown(static_cast<int>(m_products.size()));
            co_return;
        }
        if (page == 1 && *reply)
            m_cacheService.setCachedProductList(**reply, requestKey);
        answer = std::move(*reply);
    }

    m_loadError.reset();
    const Outcome<void> shown = attemptNow([&] {
        QList<ProductListItem> items;
        if (answer) {
            items.reserve(answer->content.size());
            for (const api::Product &product : std::as_const(answer->content))
                items.append(product);
        }
        const QList<api::Product> read = parseProductListItems(
            items,
            [this](const QString &message, std::exception_ptr error) {
                m_log.severe(kLogPrefix + message + QStringLiteral(": ") + describeFailureForLog(error));
            },
            [this](const QString &message) { m_log.warning(kLogPrefix + message); });
        // The grid shares the shown list; let go of it so that appending does not copy every product.
        m_grid.reset();
        if (newQuery) {
            m_products = read;
            m_lastAppendedCount = static_cast<int>(read.size());
            ++m_productsGeneration;
        } else {
            const QList<api::Product> fresh = filterNewProductsById(m_products, read);
            if (fresh.size() < read.size())
                m_log.warning(kLogPrefix
                              + QStringLiteral("忽略重複分頁商品：page=%1, received=%2, unique=%3")
                                    .arg(page)
                                    .arg(read.size())
                                    .arg(fresh.size()));
            m_products.append(fresh);
            m_lastAppendedCount = static_cast<int>(fresh.size());
        }
        m_pagination.finishSuccess(static_cast<int>(read.size()), answer ? answer->last : std::nullopt, m_pageSize);
        if (newQuery)
            holdOverscan();
        rebuildRows();
        completePendingLocationCacheKeySync();
        scheduleLoadMoreCheck();
        maybeLoadSearchEmptyRecommendations();
    });
    if (!shown) {
        m_pagination.finishFailure(page);
        rebuildRows();
        m_log.severe(kLogPrefix + QStringLiteral("Exception: ") + shown.describeForLog());
    }
    m_load.show(m_products.isEmpty() ? (shown ? LoadState::empty : LoadState::error) : LoadState::content);
    Q_EMIT productsShown(static_cast<int>(m_products.size()));
}

// A new list builds the rows in sight in this turn and the ones beyond it only after the window has shown
// them: a posted call lands in the pass that paints, so the rows wait for a second one.
void ProductListPage::holdOverscan()
{
    m_overscanHeld = true;
    m_list->setOverscan(0);
    const quint64 hold = ++m_overscanHold;
    QPointer<ProductListPage> self(this);
    QTimer::singleShot(0, this, [self, hold] {
        if (self)
            QTimer::singleShot(0, self, [self, hold] {
                if (self && hold == self->m_overscanHold)
                    self->releaseOverscan();
            });
    });
}

void ProductListPage::releaseOverscan()
{
    m_overscanHeld = false;
    m_list->setOverscan(m_overscan);
    m_list->relayout();
}

bool ProductListPage::isReady() const
{
    return m_firstPageShown && m_homeRecommendations.has_value();
}

void ProductListPage::whenReady(std::function<void()> ready)
{
    if (ready && !isReady())
        m_whenReady.push_back(std::move(ready));
}

void ProductListPage::announceReady()
{
    if (!isReady())
        return;
    for (const std::function<void()> &ready : std::exchange(m_whenReady, {}))
        ready();
}

// ---- paging while scrolling ----

void ProductListPage::onScroll(int offsetPx)
{
    const double offset = offsetPx;
    if (m_rebuilding) {
        // The list moved because its rows changed, not because the user scrolled.
        if (offset < m_barShift)
            slideAppBar(offsetPx, false);
        m_lastScrollOffset = offset;
        return;
    }
    const bool scrollingDown = offset > m_lastScrollOffset;
    const double step = std::abs(offset - m_lastScrollOffset);
    if (scrollingDown)
        slideAppBar(m_barShift + static_cast<int>(step), false);
    else if (offset < m_lastScrollOffset)
        slideAppBar(0, true);
    if (offset > kScrolledPastPx)
        m_hasUserScrolled = true;
    maybeLoadMoreProducts();
    if (step >= kBottomNavStepPx)
        updateBottomNavVisibility(scrollingDown, offset);
    m_lastScrollOffset = offset;
}

void ProductListPage::maybeLoadMoreProducts(bool afterFrame)
{
    if (m_rebuilding || !m_pagination.hasMore || m_pagination.isLoading || m_pagination.isFetching)
        return;
    const double offset = m_list->scrollOffset();
    // Products that do not fill the list leave nothing to scroll: the next page is asked for without
    // waiting for the user, as long as pages keep adding products.
    if (afterFrame && m_list->maxScrollOffset() <= 0 && isVisible() && m_list->viewport()->height() > 0
        && !m_products.isEmpty() && m_lastAppendedCount > 0) {
        m_lastLoadMoreOffset = offset;
        startLoad(false);
        return;
    }
    if (!m_hasUserScrolled || offset < m_lastLoadMoreOffset + kLoadMoreStepPx)
        return;
    const double remaining = std::max(0.0, m_list->maxScrollOffset() - offset);
    if (remaining < loadMoreThreshold(m_list->viewport()->height())) {
        m_lastLoadMoreOffset = offset;
        startLoad(false);
    }
}

void ProductListPage::scheduleLoadMoreCheck()
{
    if (m_loadMoreCheckScheduled)
        return;
    m_loadMoreCheckScheduled = true;
    // After the frame that shows the new rows, when the list's extent is known.
    QTimer::singleShot(0, this, [this] {
        m_loadMoreCheckScheduled = false;
        maybeLoadMoreProducts(true);
    });
}

void ProductListPage::updateBottomNavVisibility(bool scrollingDown, double offset)
{
    BottomNavVisibility *navigation = BottomNavVisibility::of(this);
    if (!navigation)
        return;
    if (offset <= kScrolledPastPx) {
        if (!navigation->visible())
            navigation->setVisible(true);
        m_lastBottomNavToggleOffset = offset;
        return;
    }
    const bool wanted = !scrollingDown;
    if (navigation->visible() == wanted || std::abs(offset - m_lastBottomNavToggleOffset) < kBottomNavDistancePx)
        return;
    navigation->setVisible(wanted);
    m_lastBottomNavToggleOffset = offset;
}

// ---- location ----

QCoro::Task<> ProductListPage::initializeLocation()
{
    LocationService *location = m_services.location;
    Outcome<std::optional<UserLocation>> found = co_await m_location.guard(attempt(location->getSavedLocation()));
    if (found && !*found)
        found = co_await m_location.guard(attempt(location->getCurrentLocation()));
    if (!found) {
        m_userLocation.reset();
        const l10n::AppLocalizations &l10n = l10n::catalogue();
        m_log.warning(kLogPrefix
                      + l10n.productInitLocationFailed(ErrorDisplayHelper::getErrorMessage(
                          found.failure(), l10n.locationUnavailableCheckGpsNetwork())));
        co_return;
    }
    m_userLocation = *found;
    syncLocationCacheKeyWithoutReload();
    rebuildRows();
}

void ProductListPage::syncLocationCacheKeyWithoutReload()
{
    if (!m_currentCacheKey)
        return; // the first load carries the location
    if (m_pagination.isLoading || m_pagination.isFetching) {
        m_pendingLocationCacheKeySync = true;
        return;
    }
    // The shown list stays; the next pages are asked with the location.
    m_currentCacheKey = createCacheKey();
}

void ProductListPage::completePendingLocationCacheKeySync()
{
    if (!m_pendingLocationCacheKeySync)
        return;
    m_pendingLocationCacheKeySync = false;
    m_currentCacheKey = createCacheKey();
}

// ---- filters and navigation ----

void ProductListPage::applyFilters(SearchFiltersPtr filters)
{
    m_currentFilters = std::move(filters);
    m_appBar->setFilters(m_currentFilters);
    startLoad(true);
}

QCoro::Task<> ProductListPage::navigateToSearch()
{
    Outcome<QVariant> result = co_await m_actions.guard(attempt(m_router.push(ProductSearchRoute())));
    if (!result) {
        m_log.severe(kLogPrefix + QStringLiteral("導航到搜尋頁面時發生錯誤: ") + result.describeForLog());
        co_return;
    }
    if (!result->canConvert<SearchFiltersPtr>())
        co_return;
    SearchFiltersPtr filters = result->value<SearchFiltersPtr>();
    if (!filters)
        co_return;
    applyFilters(std::move(filters));
}

void ProductListPage::clearSearchKeyword()
{
    const SearchFilters *current = m_currentFilters.get();
    applyFilters(std::make_shared<const SearchFilters>(SearchFilters{
        .category = current ? current->category : std::nullopt,
        .inStock = current ? current->inStock : std::nullopt,
        .productType = current ? current->productType : std::nullopt,
        .sourceRegion = current ? current->sourceRegion : std::nullopt,
        .sourcePlatform = current ? current->sourcePlatform : std::nullopt,
    }));
}

void ProductListPage::applyCategoryShortcut(const ProductCategory &category)
{
    applyFilters(filtersWithCategory(m_currentFilters.get(),
                                     category.enumValue ? std::optional<QString>(category.name) : std::nullopt));
}

void ProductListPage::openRecommendedProduct(const api::Product &product)
{
    openProduct(product.id);
}

void ProductListPage::openProduct(qint64 productId)
{
    openRoute(m_router, UserProductDetailRoute(productId), QStringLiteral("ProductListPage open product"));
}

void ProductListPage::openChats()
{
    openRoute(m_router, ChatSessionListRoute(), QStringLiteral("ProductListPage open chats"));
}

// ---- quick add ----

ProductListGridQuickAdd ProductListPage::quickAddHooks()
{
    ProductListQuickAddController *controller = m_quickAddController;
    QPointer<ProductListPage> self(this);
    ProductListGridQuickAdd hooks;
    hooks.canQuickPurchase = [controller](const api::Product &product) {
        return controller->canQuickPurchase(product);
    };
    hooks.requiresSkuSelection = [controller](const api::Product &product) {
        return controller->requiresSkuSelection(product);
    };
    hooks.isAdding = [controller](const api::Product &product) { return controller->isAdding(product); };
    hooks.quickAddButtonKeyFor = [self](const api::Product &product) {
        return self ? self->quickAddButtonKeyFor(product) : QString();
    };
    hooks.quickAddButtonBuilt = [controller](const api::Product &product, QWidget *button) {
        controller->buttonKeyFor(product).attach(button);
    };
    // A press rebuilds the card that is handling it: the add starts once the press has ended.
    hooks.onQuickAdd = [self](const api::Product &product) {
        QTimer::singleShot(0, self, [self, product] {
            if (self)
                self->handleQuickAddToCart(product);
        });
    };
    hooks.onQuickAddUnavailable = [self] {
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->showQuickAddUnavailable();
        });
    };
    return hooks;
}

void ProductListPage::handleQuickAddToCart(const api::Product &product)
{
    startDetached(m_quickAddController->handleQuickAddToCart(this, product),
                  QStringLiteral("ProductListPage.handleQuickAddToCart"));
}

void ProductListPage::showQuickAddUnavailable()
{
    m_quickAddController->showQuickAddUnavailable(this);
}

QString ProductListPage::quickAddButtonKeyFor(const api::Product &product)
{
    return m_quickAddController->buttonKeyFor(product).name();
}

} // namespace porlu::features::product

#include "moc_product_list_page.cpp"
