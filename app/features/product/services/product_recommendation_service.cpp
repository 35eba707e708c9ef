/*
 * Asks the catalogue endpoint for recommendations and reduces the answer to a list of distinct,
 * allowed products. After the wait listRecommendations uses only its own parameters and the static
 * parser, not the service object.
 */
#include "features/product/services/product_recommendation_service.h"

#include "porlu/api/api/products_api.h"

namespace porlu::features::product {

ProductRecommendationService::ProductRecommendationService(api::ProductsApi &productsApi)
    : m_productsApi(productsApi)
{}

QCoro::Task<core::ProductRecommendationResult> ProductRecommendationService::listRecommendations(
    QString scene, int limit, QSet<qint64> excludeProductIds)
{
    // The limit is the server's to honour; the list is not cut here.
    std::optional<api::ProductRecommendationResponse> response =
        co_await m_productsApi.listRecommendations(scene, limit);
    // An empty answer gives an empty result, not an error.
    if (!response)
        co_return core::ProductRecommendationResult::empty();
    core::ProductRecommendationResult result;
    result.products = parseRecommendedProducts(*response, excludeProductIds);
    result.scene = response->scene;
    // A flag the server leaves out is read as false.
    result.fallbackUsed = response->fallbackUsed.value_or(false);
    result.profileConfidence = response->profileConfidence;
    co_return result;
}

// With items 5, none, 7, 5 and 7 excluded, the result is 5 alone; the first occurrence keeps its
// place.
QList<api::Product> ProductRecommendationService::parseRecommendedProducts(
    const api::ProductRecommendationResponse &response, const QSet<qint64> &excludeProductIds)
{
    QList<api::Product> products;
    QSet<qint64> taken;
    for (const api::ProductRecommendationItem &item : response.items) {
        if (!item.product)
            continue;
        // Read only after the test above, since an item may have no product.
        const qint64 id = item.product->id;
        if (excludeProductIds.contains(id) || taken.contains(id))
            continue;
        taken.insert(id);
        products.append(*item.product);
    }
    return products;
}

} // namespace porlu::features::product
