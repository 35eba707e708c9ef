#pragma once

#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace porlu::core {

// The products the server recommends for one scene, ready to show.
struct ProductRecommendationResult {
    QList<api::Product> products; // server order, without excluded or repeated ids
    std::optional<QString> scene;
    bool fallbackUsed = false; // the server says it used its fallback list
    std::optional<double> profileConfidence;

    // No products, no fallback, no scene, no confidence.
    static const ProductRecommendationResult &empty();
};

// Scene-based recommendations ("HOME", "SEARCH_EMPTY", "DETAIL"); the product area provides it, and any page
// that shows a recommendation row asks through it. A failed request reaches the caller unchanged.
class IProductRecommendationService
{
public:
    virtual ~IProductRecommendationService() = default;
    virtual QCoro::Task<ProductRecommendationResult> listRecommendations(QString scene, int limit,
                                                                         QSet<qint64> excludeProductIds = {}) = 0;
};

} // namespace porlu::core
