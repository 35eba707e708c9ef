#pragma once

#include "porlu/api/model/product.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::product {

using PriceFormatter = std::function<QString(const api::Number &)>;

// The product page's price text: two decimals, a blank and "USDT".
QString formatProductPrice(const api::Number &amount);
// The category's name in the catalogue's language.
QString productCategoryName(const api::Product &product);
// The rating as a real number, 0 when absent; the stars filled below it rounded down.
double productRating(const api::Product &product);
int filledStars(double rating);
// Five stars for a rating, in the tertiary colour (secondary when the theme has none).
QWidget *makeRatingStars(double rating, int size, QWidget *context, QWidget *parent = nullptr);
// Opens the seller's store page from the product ("/store/<id>?from=product").
void openSellerStore(core::AppRouter *router, qint64 sellerId);

} // namespace porlu::features::product
