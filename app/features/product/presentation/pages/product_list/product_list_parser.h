#pragma once

#include "porlu/api/json.h"
#include "porlu/api/model/product.h"

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <variant>

namespace porlu::features::product {

// One item of an answered page: already a product, or the JSON value as it came.
using ProductListItem = std::variant<api::Product, api::Json>;

using ProductParseError = std::function<void(const QString &message, std::exception_ptr error)>;
using ProductParseWarning = std::function<void(const QString &message)>;

// The items that read as products, in order. An item that is not an object, or whose reading fails, is
// skipped and reported with its position (counted from 0); the others are read all the same.
QList<api::Product> parseProductListItems(const QList<ProductListItem> &items, const ProductParseError &onError,
                                          const ProductParseWarning &onWarning);

} // namespace porlu::features::product
