#pragma once

// The product area's sample listing, its services as the area registers them, and the recording twin of the
// guest cart.

#include "wire_fixtures.h"

#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/services/product/product_quick_actions.h"
#include "core/ui_kit/kit_services.h"
#include "features/product/product_feature.h"
#include "features/product/services/product_recommendation_service.h"

#include "porlu/api/api/products_api.h"
#include "porlu/api/model/product.h"

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

namespace porlu::test {

// The cards' quick add as the product area registers it, registering the area first when it is not.
inline const core::IProductQuickActions *productQuickActions()
{
    core::ServiceLocator &locator = core::ServiceLocator::instance();
    if (!locator.isRegistered<core::IProductQuickActions>())
        features::product::registerProduct(locator, core::PageRegistry::instance());
    return &locator.get<core::IProductQuickActions>();
}

// The recommendations over the locator's catalogue endpoint, registered as the product area registers them.
inline core::IProductRecommendationService &productRecommendations()
{
    core::ServiceLocator &locator = core::ServiceLocator::instance();
    if (!locator.isRegistered<core::IProductRecommendationService>())
        locator.registerLazySingleton<core::IProductRecommendationService>([&locator] {
            return std::make_unique<features::product::ProductRecommendationService>(locator.get<api::ProductsApi>());
        });
    return locator.get<core::IProductRecommendationService>();
}

// The listing the product area's tests start from: Thai tea, 12.50 TWD, five in stock.
inline ProductWire thaiTea(qint64 id = 14030)
{
    return ProductWire(id).title("泰式奶茶 Thai tea").price(12.5).category("FOOD");
}

// A creator subscription of buyer 1001 as the server sends it; a null value removes the key.
inline api::Json subscriptionWire(qint64 id, WireKeys keys = {})
{
    api::Json json = {{"id", id},
                      {"buyerId", 1001},
                      {"creatorUserId", 1005},
                      {"productId", 5087},
                      {"latestOrderId", "ORD-1"},
                      {"status", "ACTIVE"},
                      {"validFrom", "2026-01-08T23:30:00Z"},
                      {"validUntil", "2026-03-08T23:30:00Z"},
                      {"renewalCount", 2},
                      {"active", true},
                      {"paidAmountUsdt", 12.5}};
    return withKeys(std::move(json), keys);
}

// A post of the product's question board by buyer 2000 + id; a null value removes the key.
inline api::Json boardPostWire(qint64 id, qint64 productId, WireKeys keys = {})
{
    api::Json json = {{"id", id},
                      {"productId", productId},
                      {"authorUserId", 2000 + id},
                      {"authorUsername", "buyer" + std::to_string(id)},
                      {"authorBadge", "USER"},
                      {"body", "Post " + std::to_string(id)},
                      {"status", "VISIBLE"},
                      {"pinned", false},
                      {"likeCount", 1},
                      {"replyCount", 0},
                      {"viewerLiked", false},
                      {"createdAt", "2026-01-10T02:00:00Z"}};
    return withKeys(std::move(json), keys);
}

// Records what a quick add puts into the guest cart.
class RecordingGuestCart final : public core::IGuestCartService
{
public:
    int count = 0;
    QList<std::pair<qint64, QMap<QString, QString>>> added;

    QCoro::Task<int> getItemCount() override { co_return count; }
    QCoro::Task<> addProduct(api::Product product, QMap<QString, QString> selection) override
    {
        added.append({product.id, selection});
        ++count;
        co_return;
    }
};

} // namespace porlu::test
