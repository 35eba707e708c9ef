#pragma once

#include "core/async/coroutine_scope.h"
#include "core/services/location_service.h"

#include <QCoroTask>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

namespace porlu::core {
class IKeyValueStore;
class Logger;
} // namespace porlu::core

namespace porlu::features::product {

// What the search page shows of the device: the kept keywords, newest first, and the saved location.
class ProductSearchState
{
public:
    ProductSearchState() = default;
    ProductSearchState(QStringList searchHistory, std::optional<core::UserLocation> currentLocation);

    const QStringList &searchHistory() const { return m_searchHistory; }
    const std::optional<core::UserLocation> &currentLocation() const { return m_currentLocation; }

    // A new state; an argument not given keeps the current value, so the location is never cleared.
    ProductSearchState copyWith(std::optional<QStringList> searchHistory = std::nullopt,
                                std::optional<core::UserLocation> currentLocation = std::nullopt) const;

private:
    QStringList m_searchHistory;
    std::optional<core::UserLocation> m_currentLocation;
};

// Holds the search page's state and keeps the history in the preference store under "search_history".
// `changed` fires after every new state.
class ProductSearchNotifier : public QObject
{
    Q_OBJECT

public:
    static constexpr QStringView kHistoryKey = u"search_history";
    static constexpr int kMaxHistory = 10;

    // The store outlives the notifier; without a location service no location is loaded.
    ProductSearchNotifier(core::IKeyValueStore &store, core::LocationService *location, QObject *parent = nullptr);

    const ProductSearchState &state() const { return m_state; }

    // Trimmed and put first; an equal entry moves, the list keeps 10. A blank keyword changes nothing.
    void addToHistory(const QString &keyword);
    // Every entry equal to the keyword (letter case counts) goes.
    void removeFromHistory(const QString &keyword);
    // Stores an empty list; the key stays.
    void clearHistory();

    // The start-up: the stored history, then the saved location. Never fails.
    QCoro::Task<> init();

Q_SIGNALS:
    void changed();

private:
    void publish(ProductSearchState state);
    void loadSearchHistory();
    static QCoro::Task<std::optional<core::UserLocation>> initializeLocation(core::LocationService *location);
    void saveSearchHistory();
    static QCoro::Task<> saveList(core::IKeyValueStore *store, QStringList history);

    core::IKeyValueStore &m_store;
    core::LocationService *m_location;
    core::Logger &m_log;
    ProductSearchState m_state;
    // The start-up ends with the notifier.
    core::CoroutineScope m_startup;
};

// The search page's notifier, made anew for each visit so the history and the location are read again;
// its start-up begins at once and is not awaited. The page that asked for it owns it.
std::unique_ptr<ProductSearchNotifier> productSearchProvider(core::IKeyValueStore &store,
                                                             core::LocationService *location);

} // namespace porlu::features::product
