/*
 * Keeps favourite products as a list of JSON texts under one preference key and rewrites the whole
 * list for each change. The private steps that write throw when the store does not keep the
 * change, and the public methods around them run them through attempt, log the failure and return
 * false. The reading methods catch failures themselves and answer with false, an empty list or 0.
 */
#include "core/services/favorite_service.h"

#include "core/async/attempt.h"
#include "core/services/key_value_store.h"
#include "core/utils/logger_config.h"

#include "porlu/api/json_parse.h"

#include <nlohmann/json.hpp>

namespace porlu::core {

namespace {
const Logger &log()
{
    return LoggerConfig::getLogger(u"FavoriteService"_qs);
}
} // namespace

FavoriteService::FavoriteService(IKeyValueStore &store)
    : m_store(store)
{}

QStringList FavoriteService::readList() const
{
    // A key that was never written reads as an empty list, so callers need no case for first use.
    return m_store.getStringList(kKey).value_or(QStringList());
}

bool FavoriteService::hasId(const QString &entry, qint64 id)
{
    const auto json = api::tryParseJson(entry);
    if (!json || !json->is_object())
        return false;
    const auto it = json->find("id");
    // The type test guards get(), which throws on a string. An entry such as {"id":"7"} therefore
    // does not match 7.
    return it != json->end() && it->is_number_integer() && it->get<qint64>() == id;
}

QCoro::Task<void> FavoriteService::appendToList(api::Product product)
{
    QStringList list = readList();
    // A product already listed ends the task without a write, which addFavorite reports as
    // success; the entry stored first keeps its place and its old data.
    for (const QString &entry : list) {
        if (hasId(entry, product.id))
            co_return;
    }
    list.append(QString::fromStdString(product.toJson().dump()));
    const bool kept = co_await m_store.setStringList(kKey, list);
    if (!kept)
        throw std::runtime_error("the preference store did not keep the list");
    log().info(u"Added product "_qs + QString::number(product.id) + u" to favorites"_qs);
}

QCoro::Task<bool> FavoriteService::addFavorite(api::Product product)
{
    const Outcome<void> added = co_await attempt(appendToList(std::move(product)));
    if (added)
        co_return true;
    log().severe(u"Failed to add favorite"_qs, added.describeForLog());
    co_return false;
}

QCoro::Task<void> FavoriteService::removeFromList(qint64 productId)
{
    QStringList kept;
    // Every entry with the id goes, while entries that cannot be read match no id and stay. An id
    // that is not in the list still causes a write and counts as success.
    for (const QString &entry : readList()) {
        if (!hasId(entry, productId))
            kept.append(entry);
    }
    const bool written = co_await m_store.setStringList(kKey, kept);
    if (!written)
        throw std::runtime_error("the preference store did not keep the list");
    log().info(u"Removed product "_qs + QString::number(productId) + u" from favorites"_qs);
}

QCoro::Task<bool> FavoriteService::removeFavorite(qint64 productId)
{
    const Outcome<void> removed = co_await attempt(removeFromList(productId));
    if (removed)
        co_return true;
    log().severe(u"Failed to remove favorite"_qs, removed.describeForLog());
    co_return false;
}

QCoro::Task<bool> FavoriteService::isFavorite(qint64 productId)
{
    // A failed read and a missing product both answer false; only the log tells them apart.
    try {
        const QStringList list = readList();
        for (const QString &entry : list) {
            if (hasId(entry, productId))
                co_return true;
        }
        co_return false;
    } catch (const std::exception &e) {
        log().severe(u"Failed to check favorite status"_qs, logTextOf(e));
    }
    co_return false;
}

QCoro::Task<QList<api::Product>> FavoriteService::getFavorites()
{
    QList<api::Product> products;
    try {
        const QStringList list = readList();
        for (const QString &entry : list) {
            // The inner try confines a broken entry: it is logged and skipped, and the rest still
            // load. An entry that parses but yields no product is left out without a warning here.
            try {
                const auto json = api::parseJson(entry);
                if (std::optional<api::Product> product = api::Product::fromJson(json))
                    products.append(*product);
            } catch (const std::exception &e) {
                log().warning(u"Failed to parse favorite product: "_qs + logTextOf(e));
            }
        }
    } catch (const std::exception &e) {
        log().severe(u"Failed to get favorites"_qs, logTextOf(e));
        products.clear();
    }
    co_return products;
}

QCoro::Task<int> FavoriteService::getFavoriteCount()
{
    try {
        // Counts the entries without parsing them: with three entries, one of them broken, this
        // gives 3 while getFavorites returns 2 products.
        const int count = static_cast<int>(readList().size());
        co_return count;
    } catch (const std::exception &e) {
        log().severe(u"Failed to get favorite count"_qs, logTextOf(e));
    }
    co_return 0;
}

QCoro::Task<void> FavoriteService::removeList()
{
    const bool removed = co_await m_store.remove(kKey);
    if (!removed)
        throw std::runtime_error("the preference store did not remove the key");
    log().info(u"Cleared all favorites"_qs);
}

QCoro::Task<bool> FavoriteService::clearAllFavorites()
{
    const Outcome<void> cleared = co_await attempt(removeList());
    if (cleared)
        co_return true;
    log().severe(u"Failed to clear favorites"_qs, cleared.describeForLog());
    co_return false;
}

} // namespace porlu::core
