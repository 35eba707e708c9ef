/*
 * Turns each setter call into a whole new record: copyWith merges the given fields into a copy,
 * and replace stores it and raises the signals. Setters differ only in which fields they pass, so
 * what they leave out carries over from the current record.
 */
#include "features/product/presentation/state/product_detail_state.h"

namespace porlu::features::product {

ProductDetailState ProductDetailState::copyWith(std::optional<bool> isLoading_, std::optional<api::Product> product_,
                                                std::optional<QString> error_, std::optional<bool> isFavorite_,
                                                std::optional<int> currentImageIndex_,
                                                std::optional<bool> isAddingToCart_) const
{
    ProductDetailState next = *this;
    if (isLoading_)
        next.isLoading = *isLoading_;
    if (product_)
        next.product = std::move(product_);
    if (error_)
        next.error = std::move(error_);
    if (isFavorite_)
        next.isFavorite = *isFavorite_;
    if (currentImageIndex_)
        next.currentImageIndex = *currentImageIndex_;
    if (isAddingToCart_)
        next.isAddingToCart = *isAddingToCart_;
    return next;
}

ProductDetailNotifier::ProductDetailNotifier(QObject *parent)
    : QObject(parent)
{}

void ProductDetailNotifier::replace(ProductDetailState next)
{
    // Compared before the move below overwrites the old record. A new favourite, image index or
    // cart flag leaves this false, so setFavorite(true) raises `changed` alone and the screen need
    // not be rebuilt.
    const bool screen =
        next.isLoading != m_state.isLoading || next.error != m_state.error || next.product != m_state.product;
    m_state = std::move(next);
    Q_EMIT changed();
    if (screen)
        Q_EMIT screenChanged();
}

void ProductDetailNotifier::setLoading()
{
    // An earlier error and product stay in the record while the load runs; setProduct is what
    // removes the error.
    replace(m_state.copyWith(true));
}

void ProductDetailNotifier::setProduct(api::Product product)
{
    ProductDetailState next = m_state.copyWith(false, std::move(product));
    // copyWith reads none as "keep", so the error has to be reset by hand on the copy, before
    // replace compares and publishes it.
    next.error.reset();
    replace(std::move(next));
}

void ProductDetailNotifier::setError(QString error)
{
    replace(m_state.copyWith(false, std::nullopt, std::move(error)));
}

void ProductDetailNotifier::setFavorite(bool isFavorite)
{
    replace(m_state.copyWith(std::nullopt, std::nullopt, std::nullopt, isFavorite));
}

void ProductDetailNotifier::setCurrentImageIndex(int index)
{
    replace(m_state.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, index));
}

void ProductDetailNotifier::setAddingToCart(bool isAdding)
{
    replace(m_state.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, isAdding));
}

std::shared_ptr<ProductDetailNotifier> makeProductDetailNotifier()
{
    return std::make_shared<ProductDetailNotifier>();
}

} // namespace porlu::features::product

#include "moc_product_detail_state.cpp"
