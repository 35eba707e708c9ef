#pragma once

#include "features/product/presentation/utils/product_detail_format.h"

#include "porlu/api/model/product.h"

#include <QWidget>

class QLabel;

namespace porlu::features::product {

// The compact information block of a product (the kit's preview dialog shows it beside the gallery):
// title and category, the stars, the price, the stock chip and the description.
class ProductInfoWidget : public QWidget
{
    Q_OBJECT

public:
    enum class StockStatus {
        inStock,
        lowStock,
        outOfStock
    };

    ProductInfoWidget(const api::Product &product, PriceFormatter formatPrice, QWidget *parent = nullptr);

    // Absent `inStock` counts as true, absent `stockLow` as false; out of stock unless in stock with stock.
    static StockStatus stockStatus(const api::Product &product);
    static QString stockStatusText(StockStatus status);
    // The stored product's USDT price; the raw price of one not stored yet (id 0).
    static api::Number shownPrice(const api::Product &product);

    QLabel *priceLabel() const { return m_price; }
    QLabel *statusChip() const { return m_chip; }
    QLabel *descriptionLabel() const { return m_description; }

private:
    QWidget *buildProductHeader(const api::Product &product);
    QWidget *buildProductRating(const api::Product &product);
    QWidget *buildPriceSection(const api::Product &product, const PriceFormatter &formatPrice);
    QWidget *buildStockStatus(const api::Product &product);
    QLabel *buildStatusChip(const QString &text, const QColor &colour);
    QWidget *buildProductDescription(const api::Product &product);

    QLabel *m_price = nullptr;
    QLabel *m_chip = nullptr;
    QLabel *m_description = nullptr;
};

} // namespace porlu::features::product
