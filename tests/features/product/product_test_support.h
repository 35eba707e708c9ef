#pragma once

// Products in the wire format for the product area's tests, and the recording twin of the guest cart.

#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/services/product/product_quick_actions.h"
#include "core/ui_kit/kit_services.h"
#include "features/product/product_feature.h"
#include "features/product/services/product_recommendation_service.h"

#include "porlu/api/api/products_api.h"

#include "porlu/api/json.h"
#include "porlu/api/model/product.h"

#include <QList>
#include <QMap>
#include <QString>

#include <initializer_list>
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

// A product as the server sends it: the required keys, then the given keys over them.
inline api::Product productFromWire(std::initializer_list<std::pair<const char *, api::Json>> keys = {})
{
    api::Json json = {{"id", 14030},
                      {"title", "泰式奶茶 Thai tea"},
                      {"description", "d"},
                      {"price", 12.5},
                      {"currency", "TWD"},
                      {"stock", 5},
                      {"category", "FOOD"},
                      {"sellerId", 1002},
                      {"enablePlatformDelivery", false},
                      {"status", "ON_SALE"},
                      {"reviewCount", 0},
                      {"viewCount", 0},
                      {"salesCount", 0},
                      {"minStock", 0},
                      {"productType", "PHYSICAL"},
                      {"reportCount", 0}};
    for (const auto &[key, value] : keys) {
        if (value.is_null())
            json.erase(key);
        else
            json[key] = value;
    }
    return *api::Product::fromJson(json);
}

inline api::Json skus(std::initializer_list<const char *> values)
{
    api::Json list = api::Json::array();
    for (const char *value : values)
        list.push_back(value);
    return list;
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
