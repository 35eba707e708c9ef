/*
 * Finds the additions in one pass over each list through a shared id set and leaves the appending
 * to the caller.
 */
#include "features/product/presentation/utils/product_deduper.h"

#include <QSet>

namespace porlu::features::product {

QList<api::Product> filterNewProductsById(const QList<api::Product> &shown, const QList<api::Product> &incoming)
{
    QSet<qint64> seen;
    seen.reserve(shown.size() + incoming.size());
    for (const api::Product &product : shown)
        seen.insert(product.id);
    QList<api::Product> fresh;
    for (const api::Product &product : incoming) {
        if (seen.contains(product.id))
            continue;
        // Shown {1, 2} and incoming {2, 3, 3} give a single 3.
        seen.insert(product.id);
        fresh.append(product);
    }
    return fresh;
}

} // namespace porlu::features::product
