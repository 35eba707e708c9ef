#pragma once

#include "porlu/api/model/product.h"
#include "porlu/api/model/product_create_param.h"
#include "porlu/api/model/product_update_param.h"
#include "porlu/api/model/store_product_search_param.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace porlu::features::seller {

// The status filter that lists every product.
inline const QString kSellerProductAllStatus = QStringLiteral("All");

// One status tab of the seller's product list: its key and the status it lists (none: every product).
struct SellerProductTab {
    QStringView key;
    std::optional<QStringView> status;
};

inline constexpr int kSellerProductTabCount = 5;
// All, on sale, off sale, sold out (the off-sale products), deleted.
const std::array<SellerProductTab, kSellerProductTabCount> &sellerProductTabs();

// On sale only as "ON_SALE"; pending review and deleted count as off sale.
bool isSellerProductOnSale(const api::Product &product);
// The status a toggle gives: off sale for a product on sale, on sale for every other.
api::ProductUpdateParamStatusEnum sellerProductToggledStatus(const api::Product &product);

// Width over height of a product picture's box, by the product's category.
qreal sellerProductImageAspect(QStringView categoryName);

// What the seller should do next with a product, the first that applies.
enum class SellerProductNextStep {
    addImages,
    restock,
    healthy,
    republish,
};
SellerProductNextStep sellerProductNextStep(const api::Product &product);

// Products per page for a window width: 24 from 1100, 16 from 650, else 10.
int sellerProductPageSizeFor(qreal windowWidth);

// The search of the seller's products: the keyword as typed (none when empty), the status of the filter (none for
// "All" and anything that is no searchable status), no category.
api::StoreProductSearchParam sellerProductSearchParam(const QString &selectedStatus, const QString &keyword);

// The product sent back whole with only its status changed: the server applies an update as a whole, so the
// SKUs, delivery services and their fees, pickup, shipping, brand, threshold and purchase address go as stored.
api::ProductUpdateParam sellerProductStatusUpdate(const api::Product &product,
                                                  api::ProductUpdateParamStatusEnum status);

// A new product from an existing one: its texts, price, stock, pictures and service details, without shipping
// options, SKUs, tags or stock thresholds, and with a pickup to be set.
api::ProductCreateParam sellerProductCopy(const api::Product &product);

} // namespace porlu::features::seller
