/*
 * Declares a one-entry cache for pages of the product feed and the key that tells one query from
 * another. Storing a second query replaces the first, and any difference in the key, page size
 * included, is a miss.
 */
#pragma once

#include "porlu/api/model/page_product.h"
#include "porlu/api/model/product.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace porlu::core {

// One query of the product feed.
struct ProductListCacheKey {
    // Unset and empty are different queries: no keyword does not equal an empty keyword.
    std::optional<QString> keyword;
    std::optional<api::ProductCategoryEnum> category;
    std::optional<bool> inStock;
    std::optional<double> lat;
    std::optional<double> lng;
    std::optional<QString> productType;
    std::optional<QString> sourceRegion;
    std::optional<QString> sourcePlatform;
    int pageSize = 0;

    // Compares all fields, a newly added one too; hashCode() and toString() list them by hand and
    // must be extended along with it.
    friend bool operator==(const ProductListCacheKey &, const ProductListCacheKey &) = default;
    size_t hashCode() const;
    QString toString() const;
};

// The first page of the product feed, kept in memory for under 5 minutes.
class ProductListCacheService
{
public:
    static constexpr qint64 kValidityMs = 300000;

    static ProductListCacheService &instance();
    ProductListCacheService();

    void setCachedProductList(const api::PageProduct &page, const ProductListCacheKey &key);
    std::optional<api::PageProduct> getCachedProductList(const ProductListCacheKey &key) const;
    void clearCache();
    bool hasEntry() const { return m_page.has_value(); }
    // The local clock (tests move it).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    // Set together and reset together with the time and key below.
    std::optional<api::PageProduct> m_page;
    std::optional<QDateTime> m_storedAt;
    std::optional<ProductListCacheKey> m_key;
    std::function<QDateTime()> m_clock;
};

} // namespace porlu::core
