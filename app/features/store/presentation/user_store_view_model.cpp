/*
 * Loads one seller's store and the first page of its products, and keeps the search, category,
 * sort and page size that shape the product query. The first reported window width starts the
 * chain: identity check, store request, then products. Later changes of a filter or of the size go
 * through startProducts() to loadProducts(), which answers from a one-query cache or asks the
 * server and sorts the page locally. State is written before the matching signal is emitted, so
 * slots read current values.
 */
#include "features/store/presentation/user_store_view_model.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/constants/product_categories.h"
#include "core/error/unified_403_handler.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/async_page_mixin.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/products_api.h"
#include "porlu/api/api/stores_api.h"

#include <QDateTime>

#include <functional>

#include <algorithm>
#include <stdexcept>

namespace porlu::features::store {

namespace {

// Maps a category name to the search enum in two steps, through the core enum and its wire text.
// Where either step finds no match the result is nullopt, and the search then runs without a
// category filter.
std::optional<api::ProductSeachParamCategoryEnum> wireCategoryOf(const QString &name)
{
    const std::optional<core::ProductCategoryEnum> value = core::ProductCategories::getEnum(name);
    if (!value)
        return std::nullopt;
    const auto wire = api::ProductSeachParamCategoryEnum::fromWireText(value->wireText());
    // The fallback enumerator stands for a text the API enum does not know, so it must not be sent
    // as a filter.
    if (!wire || *wire == api::ProductSeachParamCategoryEnum::unknown_default_open_api)
        return std::nullopt;
    return wire;
}

} // namespace

// Pairs reordered content with the server's own page figures. Nothing is recounted, so `content`
// should hold the same products as `page`.
api::PageProduct storePageCopy(const api::PageProduct &page, QList<api::Product> content)
{
    api::PageProduct copy;
    copy.content = std::move(content);
    copy.totalElements = page.totalElements;
    copy.totalPages = page.totalPages;
    copy.size = page.size;
    copy.number = page.number;
    copy.numberOfElements = page.numberOfElements;
    copy.first = page.first;
    copy.last = page.last;
    copy.empty = page.empty;
    return copy;
}

// Bounds are inclusive and tested from the widest down: 1100 gives 24, 1099 and 650 give 16, 649
// gives 10.
int storeProductPageSize(qreal windowWidth)
{
    if (windowWidth >= 1100)
        return 24;
    if (windowWidth >= 650)
        return 16;
    return 10;
}

UserStoreViewModel::UserStoreViewModel(qint64 sellerId, Services services, QObject *parent)
    : QObject(parent)
    , m_sellerId(sellerId)
    , m_services(services)
    , m_log(core::LoggerConfig::getLogger(u"UserStorePage"_qs))
{
    m_searchDebounce.setObjectName(u"storeSearchDebounce"_qs);
    m_searchDebounce.setSingleShot(true);
    m_searchDebounce.setInterval(kSearchDebounceMs);
    connect(&m_searchDebounce, &QTimer::timeout, this, &UserStoreViewModel::startProducts);
}

UserStoreViewModel::~UserStoreViewModel()
{
    m_searchDebounce.stop();
}

qint64 UserStoreViewModel::productCount() const
{
    // Counts all matches the server reports, not the products on the page: 40 matches shown 16 at
    // a time give 40. Before the first answer it is 0.
    return m_shownPage ? m_shownPage->totalElements.value_or(0) : 0;
}

// Holds every value that affects the shown page, page size and sort included. A new filter has to
// be added here too, or loadProducts() would answer it with the page cached for the old one.
QString UserStoreViewModel::queryKey() const
{
    return QString::number(m_sellerId) + u'_' + m_selectedCategory + u'_' + m_searchQuery + u'_' + m_sortKey
           + u"_size="_qs + QString::number(m_pageSize);
}

// The first call starts the whole load; later ones matter only when the width crosses a size
// bound. Going from 700 to 1000 stays at 16 and does nothing, while 1000 to 1200 moves to 24 and
// reloads the products.
void UserStoreViewModel::onWindowWidthChanged(qreal windowWidth)
{
    const int size = storeProductPageSize(windowWidth);
    if (!m_firstLoadStarted) {
        m_pageSize = size;
        // Set before the launch, so that a slot of storeStateChanged reporting the width again
        // cannot start a second first load.
        m_firstLoadStarted = true;
        m_storeLoad.launch(loadStoreData(), u"UserStorePage.loadStoreData"_qs);
        return;
    }
    if (size == m_pageSize)
        return;
    m_pageSize = size;
    // Without a store there is nothing to reload yet: loadStoreData() reaches loadProducts()
    // later, which reads the new m_pageSize then.
    if (!m_store)
        return;
    m_lastQueryKey.reset();
    m_cachedPage.reset();
    startProducts();
}

void UserStoreViewModel::startProducts()
{
    m_productLoad.launch(loadProducts(), u"UserStorePage.loadProducts"_qs);
}

QCoro::Task<> UserStoreViewModel::loadStoreData()
{
    m_storeLoad.restart();
    m_loading = true;
    m_error = false;
    Q_EMIT storeStateChanged();

    // The identity is settled before the store is requested. A failed check is handled inside and
    // does not stop the load.
    co_await m_storeLoad.guard(checkUserIdentity());

    api::StoresApi *stores = &m_services.stores;
    const qint64 sellerId = m_sellerId;
    using Answer = std::optional<api::StoreResponseDTO>;
    // g++ 12 mishandles lambda temporaries inside a co_await expression, so the call is a local.
    std::function<QCoro::Task<Answer>()> call = [stores, sellerId] { return stores->getStoreBySellerId(sellerId); };
    // A retry started while this load ran has the last word.
    auto answer = co_await m_storeLoad.guard(core::attempt(core::ApiWrapper::wrap<Answer>(std::move(call))));
    // A call that succeeds without a store is turned into a failure. Past the next check both
    // optional layers therefore hold a value, which the double dereference below relies on.
    if (answer && !*answer)
        answer = core::Outcome<Answer>::failed(std::make_exception_ptr(std::runtime_error("No store data returned")));
    if (!answer) {
        m_log.severe(u"Failed to load store data"_qs, answer.describeForLog());
        m_error = true;
        m_loading = false;
        Q_EMIT storeStateChanged();
        co_return;
    }
    m_store = **answer;
    m_loading = false;
    Q_EMIT storeStateChanged();
    co_await loadProducts();
}

QCoro::Task<> UserStoreViewModel::checkUserIdentity()
{
    const auto stored = co_await m_identityCheck.guard(core::attempt(m_services.preferences.getUserId()));
    if (!stored) {
        m_log.warning(u"Failed to check user identity: "_qs + stored.describeForLog());
        // An unreadable id counts as a visitor's, so the store is not treated as the user's own.
        m_currentUserId.reset();
        m_isOwnStore = false;
        Q_EMIT identityChanged();
        co_return;
    }
    m_currentUserId = *stored;
    m_log.info(u"Current user ID: "_qs + (m_currentUserId ? QString::number(*m_currentUserId) : u"null"_qs)
               + u", store seller ID: "_qs + QString::number(m_sellerId));
    m_isOwnStore = m_currentUserId && *m_currentUserId == m_sellerId;
    m_log.info(m_isOwnStore ? u"User is visiting own store; hiding chat button"_qs
                            : u"User is visiting another store; showing chat button"_qs);
    Q_EMIT identityChanged();
}

QCoro::Task<> UserStoreViewModel::loadProducts()
{
    // Taken before any suspension, as is sortKey below: the filters may change while the request
    // runs, and the page must be stored under the query that was asked.
    const QString key = queryKey();
    m_productLoad.restart();
    // Only the latest query is cached. An answer without a page leaves m_cachedPage empty, so
    // repeating that query asks the server again.
    if (m_lastQueryKey == key && m_cachedPage) {
        m_shownPage = m_cachedPage;
        m_productLoading = false;
        Q_EMIT productsChanged();
        co_return;
    }
    const std::optional<api::ProductSeachParamCategoryEnum> category = wireCategoryOf(m_selectedCategory);
    m_productLoading = true;
    m_productError.reset();
    Q_EMIT productsChanged();
    m_log.info(u"Searching with category: "_qs + m_selectedCategory + u", enum: "_qs
               + (category ? category->wireText() : u"null"_qs));

    // The sort is not part of the request. Each sort orders only the first page as returned, so a
    // cheaper product on a later page does not appear.
    api::ProductSeachParam param;
    param.page = 0;
    param.size = m_pageSize;
    // Sent as typed: the text is not trimmed.
    if (!m_searchQuery.isEmpty())
        param.keyword = m_searchQuery;
    param.sellerId = m_sellerId;
    param.category = category;
    const QString sortKey = m_sortKey;

    api::ProductsApi *products = &m_services.products;
    using Answer = std::optional<api::PageProduct>;
    // g++ 12 mishandles lambda temporaries inside a co_await expression, so the call is a local.
    std::function<QCoro::Task<Answer>()> call = [products, param] { return products->searchProducts(param); };
    // The answer of a query that a newer one replaced is neither shown nor kept.
    const auto answer = co_await m_productLoad.guard(core::attempt(core::ApiWrapper::wrap<Answer>(std::move(call))));
    if (!answer) {
        m_log.warning(u"Failed to load products"_qs, answer.describeForLog());
        // Told as a failure, not as a store without products.
        m_productError = core::async_page::failureText(answer.failure());
        m_productLoading = false;
        Q_EMIT productsChanged();
        co_return;
    }
    const QList<api::Product> content = *answer ? (*answer)->content : QList<api::Product>();
    // Milliseconds times 1000 give the microseconds that created() compares.
    const QList<api::Product> sorted =
        sortProducts(content, sortKey, QDateTime::currentDateTimeUtc().toMSecsSinceEpoch() * 1000);
    std::optional<api::PageProduct> shown;
    if (*answer)
        shown = storePageCopy(**answer, sorted);
    m_shownPage = shown;
    m_cachedPage = shown;
    m_lastQueryKey = key;
    m_productLoading = false;
    Q_EMIT productsChanged();
}

// Returns a sorted copy. The sorts are stable, so equal products keep the server's order, and a
// key matching no branch leaves that order untouched.
QList<api::Product> UserStoreViewModel::sortProducts(const QList<api::Product> &products, const QString &sortKey,
                                                     qint64 nowMicros)
{
    QList<api::Product> sorted = products;
    // A product without a creation date counts as created now: with now at 100, dates 90, none and
    // 50 sort as none, 90, 50 under latest.
    const auto created = [nowMicros](const api::Product &product) {
        return product.createdAt ? product.createdAt->microsecondsSinceEpoch() : nowMicros;
    };
    if (sortKey == StoreSortKey::latest) {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&created](const api::Product &a, const api::Product &b) { return created(a) > created(b); });
    } else if (sortKey == StoreSortKey::price) {
        // The listing price in the product's own currency, not the USDT price the cards show.
        std::stable_sort(sorted.begin(), sorted.end(), [](const api::Product &a, const api::Product &b) {
            return a.price.toDouble() < b.price.toDouble();
        });
    } else if (sortKey == StoreSortKey::bestSelling) {
        // By views, not by sales.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const api::Product &a, const api::Product &b) { return a.viewCount > b.viewCount; });
    } else if (sortKey == StoreSortKey::rating) {
        const auto rating = [](const api::Product &product) {
            // Unrated products count as 0 and so come after those with a positive rating.
            return product.rating ? product.rating->toDouble() : 0.0;
        };
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&rating](const api::Product &a, const api::Product &b) { return rating(a) > rating(b); });
    }
    return sorted;
}

void UserStoreViewModel::onSearch(const QString &text)
{
    // The text takes effect at once and only the request waits. A sort or category change during
    // the wait already searches with it.
    m_searchQuery = text;
    debounceSearch();
}

void UserStoreViewModel::debounceSearch()
{
    // A pending wait starts again; submitting does not skip it.
    m_searchDebounce.start();
}

void UserStoreViewModel::onSortChanged(const QString &key)
{
    m_log.info(u"Sort changed to: "_qs + key);
    m_sortKey = key;
    startProducts();
}

void UserStoreViewModel::onCategoryChanged(const QString &name)
{
    m_log.info(u"Category changed to: "_qs + name);
    m_selectedCategory = name;
    startProducts();
    Q_EMIT categorySelected();
}

// Resets search and category but keeps the sort. Going through onCategoryChanged() starts the load
// and emits categorySelected, so the query has to be cleared first.
void UserStoreViewModel::clearFilters()
{
    m_searchQuery.clear();
    onCategoryChanged(kAllCategories.toString());
}

} // namespace porlu::features::store

#include "moc_user_store_view_model.cpp"
