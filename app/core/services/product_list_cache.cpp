/*
 * Keeps one feed page in memory together with the query it answers and the time it was stored.
 * Storing overwrites all three; a lookup hands back a copy of the page only while the entry is
 * young enough and its key equals the one asked for. A stale entry or one of another query is left
 * in place, so hasEntry() can be true while the lookup finds nothing.
 */
#include "core/services/product_list_cache.h"

#include "core/utils/logger_config.h"

#include <QHashFunctions>
#include <QLocale>

namespace porlu::core {

namespace {
template<class T>
QString text(const std::optional<T> &value)
{
    // An absent filter prints as null, an empty keyword as no characters at all.
    if (!value)
        return u"null"_qs;
    if constexpr (std::is_same_v<T, QString>)
        return *value;
    else if constexpr (std::is_same_v<T, bool>)
        return *value ? u"true"_qs : u"false"_qs;
    else if constexpr (std::is_same_v<T, double>)
        return QString::number(*value, 'g', QLocale::FloatingPointShortest);
    else
        return value->toString();
}

template<class T>
void combine(size_t &seed, const std::optional<T> &value)
{
    // An absent value still mixes in this constant, so it changes the seed instead of being
    // skipped.
    size_t h = 0x9e3779b9;
    if (value) {
        if constexpr (std::is_same_v<T, api::ProductCategoryEnum>)
            h = qHash(value->toString());
        else
            h = qHash(*value);
    }
    // Mixing in the shifted seed makes the order count; a plain XOR would give swapped lat and lng
    // the same hash.
    seed ^= h + 0x9e3779b9 + (seed << 6) + (seed >> 2);
}
} // namespace

size_t ProductListCacheKey::hashCode() const
{
    size_t seed = 0;
    combine(seed, keyword);
    combine(seed, category);
    combine(seed, inStock);
    combine(seed, lat);
    combine(seed, lng);
    combine(seed, productType);
    combine(seed, sourceRegion);
    combine(seed, sourcePlatform);
    combine(seed, std::optional<int>(pageSize));
    return seed;
}

QString ProductListCacheKey::toString() const
{
    return u"ProductListCacheKey(keyword: "_qs + text(keyword) + u", category: "_qs + text(category) + u", inStock: "_qs
           + text(inStock) + u", lat: "_qs + text(lat) + u", lng: "_qs + text(lng) + u", productType: "_qs
           + text(productType) + u", sourceRegion: "_qs + text(sourceRegion) + u", sourcePlatform: "_qs
           + text(sourcePlatform) + u", pageSize: "_qs + QString::number(pageSize) + u")"_qs;
}

ProductListCacheService &ProductListCacheService::instance()
{
    static ProductListCacheService service;
    return service;
}

ProductListCacheService::ProductListCacheService()
    : m_clock([] { return QDateTime::currentDateTime(); })
{
    LoggerConfig::getLogger(u"ProductListCacheService"_qs);
}

void ProductListCacheService::setCachedProductList(const api::PageProduct &page, const ProductListCacheKey &key)
{
    m_page = page;
    m_storedAt = m_clock();
    m_key = key;
}

std::optional<api::PageProduct> ProductListCacheService::getCachedProductList(const ProductListCacheKey &key) const
{
    if (!m_page || !m_storedAt || !m_key)
        return std::nullopt;
    // The limit itself is already too old: an age of 299999 ms hits, 300000 ms misses.
    if (m_storedAt->msecsTo(m_clock()) >= kValidityMs)
        return std::nullopt;
    if (!(*m_key == key))
        return std::nullopt;
    return m_page;
}

void ProductListCacheService::clearCache()
{
    m_page.reset();
    m_storedAt.reset();
    m_key.reset();
}

} // namespace porlu::core
