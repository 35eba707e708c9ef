#pragma once

#include "porlu/api/model/product.h"

#include <QList>

namespace porlu::features::product {

// The new page's products that may be appended, in order: an id already shown, or met earlier in the new
// page, is dropped.
QList<api::Product> filterNewProductsById(const QList<api::Product> &shown, const QList<api::Product> &incoming);

} // namespace porlu::features::product
