#pragma once

#include "porlu/api/model/product.h"

#include <QCoroTask>

#include <QList>
#include <QString>

namespace porlu::core {

class IKeyValueStore;

// The user's favourite products, kept on this device only (preference key "user_favorites": one JSON text
// of a Product per entry, in the order added). Operations never throw; failures show in their results.
class FavoriteService
{
public:
    static inline const QString kKey = QStringLiteral("user_favorites");

    // The store outlives the service.
    explicit FavoriteService(IKeyValueStore &store);

    QCoro::Task<bool> addFavorite(api::Product product);
    QCoro::Task<bool> removeFavorite(qint64 productId);
    QCoro::Task<bool> isFavorite(qint64 productId);
    QCoro::Task<QList<api::Product>> getFavorites();
    QCoro::Task<int> getFavoriteCount();
    QCoro::Task<bool> clearAllFavorites();

private:
    // The steps that write the list; they raise when the store fails or does not keep it.
    QCoro::Task<void> appendToList(api::Product product);
    QCoro::Task<void> removeFromList(qint64 productId);
    QCoro::Task<void> removeList();
    QStringList readList() const;
    static bool hasId(const QString &entry, qint64 id);

    IKeyValueStore &m_store;
};

} // namespace porlu::core
