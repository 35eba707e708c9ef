#pragma once

#include "porlu/api/model/product.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace porlu::features::product {

// The product page's record: what its screens show. Immutable; copyWith replaces the given fields.
struct ProductDetailState {
    bool isLoading = true; // a load runs, or none has finished yet
    std::optional<api::Product> product;
    std::optional<QString> error; // text of the last failed load
    bool isFavorite = false;
    int currentImageIndex = 0;
    bool isAddingToCart = false;

    // A field given as none keeps its value, so copyWith never clears the product or the error.
    ProductDetailState copyWith(std::optional<bool> isLoading = std::nullopt,
                                std::optional<api::Product> product = std::nullopt,
                                std::optional<QString> error = std::nullopt,
                                std::optional<bool> isFavorite = std::nullopt,
                                std::optional<int> currentImageIndex = std::nullopt,
                                std::optional<bool> isAddingToCart = std::nullopt) const;
};

// Holds one page's record and tells its observers each time a setter replaces it.
class ProductDetailNotifier : public QObject
{
    Q_OBJECT

public:
    explicit ProductDetailNotifier(QObject *parent = nullptr);

    const ProductDetailState &state() const { return m_state; }

    void setLoading();
    void setProduct(api::Product product); // error cleared, loading done
    void setError(QString error);          // loading done; the last product stays
    void setFavorite(bool isFavorite);
    void setCurrentImageIndex(int index);
    void setAddingToCart(bool isAdding);

Q_SIGNALS:
    // The record was replaced; `screenChanged` is also raised when loading, error or product changed.
    void changed();
    void screenChanged();

private:
    void replace(ProductDetailState next);

    ProductDetailState m_state;
};

// Hands each product page a notifier of its own: a page left under a newer product page keeps its own
// product, and a new page never shows the previous record first.
std::shared_ptr<ProductDetailNotifier> makeProductDetailNotifier();

} // namespace porlu::features::product
