#pragma once

#include "core/services/product_recommendations.h"

#include "porlu/api/model/product_recommendation_response.h"

namespace porlu::api {
class ProductsApi;
}

namespace porlu::features::product {

// Recommendations over the catalogue endpoint; it holds nothing but the endpoint class.
class ProductRecommendationService final : public core::IProductRecommendationService
{
public:
    explicit ProductRecommendationService(api::ProductsApi &productsApi);

    QCoro::Task<core::ProductRecommendationResult> listRecommendations(QString scene, int limit,
                                                                       QSet<qint64> excludeProductIds = {}) override;

    // The items' products in order, skipping items without one, excluded ids and ids already taken.
    static QList<api::Product> parseRecommendedProducts(const api::ProductRecommendationResponse &response,
                                                        const QSet<qint64> &excludeProductIds);

private:
    api::ProductsApi &m_productsApi;
};

} // namespace porlu::features::product
