#pragma once

#include "porlu/api/model/product.h"

#include <QMap>
#include <QString>
#include <QStringView>

#include <optional>

namespace porlu::core {

// A buyer's choice of a product's specification: specification name to chosen value. The product screens
// and the carts hold at most the one entry "SKU".
using ProductSelection = QMap<QString, QString>;

// The rules of a product's SKU choice: a choice is needed above one SKU, and the first SKU is the default.
class ProductSkuHelper
{
public:
    static constexpr QStringView kSkuSpecification = u"SKU";

    // More than one SKU.
    static bool requiresSelection(const api::Product &product);
    // {"SKU": the first SKU}, or empty for a product without SKUs.
    static ProductSelection defaultSelection(const api::Product &product);
    // The selection's first value; else the first SKU; else the product id in decimal.
    static QString selectedOrDefaultSku(const api::Product &product, const ProductSelection &selection);
    // The selection's first value when the product needs a choice and one is made; else none.
    static std::optional<QString> visibleBuyerSku(const api::Product &product, const ProductSelection &selection);
};

} // namespace porlu::core
