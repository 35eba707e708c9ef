/*
 * Hands out one shared, constant empty result, built on first use.
 */
#include "core/services/product_recommendations.h"

namespace porlu::core {

const ProductRecommendationResult &ProductRecommendationResult::empty()
{
    static const ProductRecommendationResult none;
    return none;
}

} // namespace porlu::core
