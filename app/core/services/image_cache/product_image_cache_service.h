#pragma once

namespace porlu::core {

class DiskImageStore;

// Sizes the decoded-image memory cache and owns the disk stores of pictures.
class ProductImageCacheService
{
public:
    static constexpr int kMemoryMaxEntries = 160;
    static constexpr long long kMemoryMaxBytes = 83886080; // 80 MiB
    static constexpr long long kStalePeriodSecs = 604800;  // 7 days
    static constexpr int kMaxObjects = 220;

    static void configureMemoryCache();
    // "porluProductImages": product pictures.
    static DiskImageStore &cacheManager();
    // The image cache's default store (avatars and other pictures without a manager of their own).
    static DiskImageStore &defaultCacheManager();
};

} // namespace porlu::core
