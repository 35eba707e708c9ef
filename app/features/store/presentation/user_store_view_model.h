#pragma once

#include "porlu/api/model/page_product.h"
#include "porlu/api/model/product.h"
#include "porlu/api/model/store_response_dto.h"

#include "core/async/coroutine_scope.h"

#include <QCoroTask>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QTimer>

#include <optional>

namespace porlu::api {
class ProductsApi;
class StoresApi;
} // namespace porlu::api
namespace porlu::core {
class Logger;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::store {

// The category value of the products tab that asks for every product of the store.
inline constexpr QStringView kAllCategories = u"allCategories";

// The sort keys of the products tab, in the order of its sort choice.
struct StoreSortKey {
    static constexpr QStringView latest = u"latest";
    static constexpr QStringView price = u"price";
    static constexpr QStringView bestSelling = u"bestSelling";
    static constexpr QStringView rating = u"rating";
};

// Buyer product lists take 24 products a page from a window width of 1100, 16 from 650, else 10.
int storeProductPageSize(qreal windowWidth);

// A copy of an answered page with the given products and the page's paging fields.
api::PageProduct storePageCopy(const api::PageProduct &page, QList<api::Product> content);

// The state and loads of the store page: the store, the identity check, and the one page of the store's
// products with its query (category, search text, sort, page size) and its one cached answer. Of several
// overlapping store loads, and of several overlapping product queries, only the newest applies its answer.
class UserStoreViewModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSearchDebounceMs = 500;

    struct Services {
        api::StoresApi &stores;
        api::ProductsApi &products;
        core::UserPreferences &preferences;
    };

    UserStoreViewModel(qint64 sellerId, Services services, QObject *parent = nullptr);
    ~UserStoreViewModel() override;

    qint64 sellerId() const { return m_sellerId; }
    bool isLoading() const { return m_loading; }
    bool hasError() const { return m_error; }
    const std::optional<api::StoreResponseDTO> &store() const { return m_store; }
    const std::optional<api::PageProduct> &shownPage() const { return m_shownPage; }
    bool isProductLoading() const { return m_productLoading; }
    // Why the last product load failed; cleared by the next one.
    const std::optional<QString> &productError() const { return m_productError; }
    const QString &selectedCategory() const { return m_selectedCategory; }
    const QString &sortKey() const { return m_sortKey; }
    const QString &searchQuery() const { return m_searchQuery; }
    int pageSize() const { return m_pageSize; }
    bool firstLoadStarted() const { return m_firstLoadStarted; }
    bool isOwnStore() const { return m_isOwnStore; }
    std::optional<qint64> currentUserId() const { return m_currentUserId; }
    const std::optional<QString> &lastQueryKey() const { return m_lastQueryKey; }
    const QTimer &searchDebounce() const { return m_searchDebounce; }
    // totalElements of the shown page; 0 while there is none.
    qint64 productCount() const;

    // The seller, "_", the category, "_", the search text, "_", the sort key, "_size=" and the page size.
    QString queryKey() const;

    // The page size follows the window width: the first call starts the store load; later, a new page size
    // drops the cached page and loads the products again once the store is there.
    void onWindowWidthChanged(qreal windowWidth);

    // The whole load: identity check, store, then products. Never fails.
    QCoro::Task<> loadStoreData();
    QCoro::Task<> checkUserIdentity();
    // The first page of the store's products for the current query, or the cached page of the same query.
    QCoro::Task<> loadProducts();
    // A sorted copy; equal keys keep the server's order. `nowMicros` stands for a missing creation time.
    static QList<api::Product> sortProducts(const QList<api::Product> &products, const QString &sortKey,
                                            qint64 nowMicros);

    // Keeps the text as the search query and restarts the search wait.
    void onSearch(const QString &text);
    void debounceSearch();
    void onSortChanged(const QString &key);
    // Selects the category and loads; categorySelected tells the page to show the products tab.
    void onCategoryChanged(const QString &name);
    // Empties the search query and selects every category.
    void clearFilters();

Q_SIGNALS:
    void storeStateChanged();
    void productsChanged();
    void identityChanged();
    void categorySelected();

private:
    void startProducts();

    qint64 m_sellerId;
    Services m_services;
    core::Logger &m_log;

    bool m_loading = true;
    bool m_error = false;
    std::optional<api::StoreResponseDTO> m_store;
    std::optional<api::PageProduct> m_shownPage;
    bool m_productLoading = false;
    std::optional<QString> m_productError;
    QString m_selectedCategory = kAllCategories.toString();
    QString m_sortKey = StoreSortKey::latest.toString();
    QString m_searchQuery;
    int m_pageSize = 10;
    bool m_firstLoadStarted = false;
    std::optional<QString> m_lastQueryKey;
    std::optional<api::PageProduct> m_cachedPage;
    bool m_isOwnStore = false;
    std::optional<qint64> m_currentUserId;
    QTimer m_searchDebounce;
    // Each load and each query restarts its scope; an answer of an older one is dropped.
    core::CoroutineScope m_storeLoad;
    core::CoroutineScope m_productLoad;
    core::CoroutineScope m_identityCheck;
};

} // namespace porlu::features::store
