#pragma once

#include "porlu/api/model/product.h"

#include <QWidget>

#include <functional>

class QToolButton;

namespace porlu::core {
class FrontstageCard;
}

namespace porlu::features::product {

// A row of the favourites: the thumbnail, the title, the USDT price and the seller, the heart that removes
// it and a chevron. A tap anywhere else opens the product.
class FavoriteListItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kThumbnailSize = 80;

    // `storeName`: the seller's store as the favourites know it (see favoriteStoreName); empty shows the
    // seller's number.
    FavoriteListItem(const api::Product &product, const QString &storeName, std::function<void()> onOpen,
                     std::function<void()> onRemove, QWidget *parent = nullptr);

    core::FrontstageCard *card() const { return m_card; }
    QToolButton *removeButton() const { return m_remove; }
    // The thumbnail's slot: a ProductCachedImage, or the placeholder box for a product without pictures.
    QWidget *thumbnail() const { return m_thumbnail; }
    QString priceText() const { return m_price; }
    QString sellerText() const { return m_seller; }

private:
    core::FrontstageCard *m_card;
    QToolButton *m_remove = nullptr;
    QWidget *m_thumbnail = nullptr;
    QString m_price;
    QString m_seller;
};

// The name of the product's store: its own, else that of another favourite of the same seller that carries
// it (a product saved without its store); empty when none of them names it.
QString favoriteStoreName(const api::Product &product, const QList<api::Product> &favorites);

// The placeholder of one favourite while the list loads.
class FavoriteItemSkeleton : public QWidget
{
    Q_OBJECT

public:
    explicit FavoriteItemSkeleton(QWidget *parent = nullptr);
};

// Six item placeholders in a column that does not scroll.
class FavoriteListSkeleton : public QWidget
{
    Q_OBJECT

public:
    explicit FavoriteListSkeleton(int count, QWidget *parent = nullptr);
};

// A box in the theme's surface colours where a thumbnail cannot be shown.
QWidget *makeFavoriteImagePlaceholder(QWidget *context, QWidget *parent = nullptr);

} // namespace porlu::features::product
