/*
 * Applies the memory limits to the shared image cache and hands out two disk stores, each built on
 * its first call and kept for the rest of the program's run.
 */
#include "core/services/image_cache/product_image_cache_service.h"

#include "core/services/image_cache/network_image_cache.h"

namespace porlu::core {

void ProductImageCacheService::configureMemoryCache()
{
    NetworkImageCache::instance().setMemoryLimits(kMemoryMaxEntries, kMemoryMaxBytes);
}

DiskImageStore &ProductImageCacheService::cacheManager()
{
    static DiskImageStore store(u"porluProductImages"_qs, kStalePeriodSecs, kMaxObjects);
    return store;
}

DiskImageStore &ProductImageCacheService::defaultCacheManager()
{
    static DiskImageStore store(u"porluImageCache"_qs, kStalePeriodSecs, 200);
    return store;
}

} // namespace porlu::core
