/*
 * Keeps the search history and saved location as one state that is replaced whole on each change.
 * The history methods build a new list, publish it first and then start a write that nobody waits
 * for. Start-up reads the history synchronously, then waits for the location. Failures in reading,
 * writing or locating are logged and leave the state usable.
 */
#include "features/product/presentation/state/product_search_state.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/services/key_value_store.h"
#include "core/utils/logger_config.h"

#include <QPointer>

namespace porlu::features::product {

using namespace core;

namespace {

// A free function rather than the member logger, because the static coroutines below have no
// notifier to ask.
Logger &notifierLog()
{
    static Logger &logger = LoggerConfig::getLogger(QStringLiteral("ProductSearchNotifier"));
    return logger;
}

} // namespace

ProductSearchState::ProductSearchState(QStringList searchHistory, std::optional<UserLocation> currentLocation)
    : m_searchHistory(std::move(searchHistory))
    , m_currentLocation(std::move(currentLocation))
{}

ProductSearchState ProductSearchState::copyWith(std::optional<QStringList> searchHistory,
                                                std::optional<UserLocation> currentLocation) const
{
    return ProductSearchState(searchHistory ? std::move(*searchHistory) : m_searchHistory,
                              currentLocation ? std::move(currentLocation) : m_currentLocation);
}

ProductSearchNotifier::ProductSearchNotifier(IKeyValueStore &store, LocationService *location, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_location(location)
    , m_log(notifierLog())
{}

void ProductSearchNotifier::publish(ProductSearchState state)
{
    m_state = std::move(state);
    Q_EMIT changed();
}

void ProductSearchNotifier::addToHistory(const QString &keyword)
{
    const QString trimmed = keyword.trimmed();
    if (trimmed.isEmpty())
        return;
    QStringList history = m_state.searchHistory();
    // Has to come before the prepend: removeOne takes the first match, which afterwards would be
    // the new entry itself.
    history.removeOne(trimmed);
    history.prepend(trimmed);
    // With 10 entries, a new keyword makes 11 and the oldest is cut; a keyword already in the list
    // goes 10, 9, 10 and nothing is lost.
    if (history.size() > kMaxHistory)
        history.resize(kMaxHistory);
    publish(m_state.copyWith(std::move(history)));
    saveSearchHistory();
}

void ProductSearchNotifier::removeFromHistory(const QString &keyword)
{
    QStringList history = m_state.searchHistory();
    // Compared exactly as given, without trimming, so an entry that was stored with spaces around
    // it can still be removed by its own text.
    history.removeAll(keyword);
    publish(m_state.copyWith(std::move(history)));
    saveSearchHistory();
}

void ProductSearchNotifier::clearHistory()
{
    // An empty list counts as a given value and replaces the history; std::nullopt here would keep
    // it.
    publish(m_state.copyWith(QStringList()));
    saveSearchHistory();
}

QCoro::Task<> ProductSearchNotifier::init()
{
    // The store answers reads at once, so the history is there before the page first shows.
    loadSearchHistory();
    // The guard ties the wait to m_startup, a member, so the lines after it do not run on a
    // destroyed notifier. m_state is read only after the wait, which keeps keywords added in the
    // meantime.
    std::optional<UserLocation> location = co_await m_startup.guard(initializeLocation(m_location));
    if (location)
        publish(m_state.copyWith(std::nullopt, std::move(location)));
}

void ProductSearchNotifier::loadSearchHistory()
{
    const QString key = kHistoryKey.toString();
    // A failed read returns without publishing, so the state stays as it was. A missing key is no
    // failure: it yields none and ends as an empty history.
    const Outcome<std::optional<QStringList>> stored = attemptNow([this, &key] { return m_store.getStringList(key); });
    if (!stored) {
        m_log.warning(QStringLiteral("loadSearchHistory failed"), stored.describeForLog());
        return;
    }
    // containsKey tells a value of another type, worth a warning, from a key that was not written
    // yet, which passes silently.
    if (!*stored && m_store.containsKey(key)) {
        // Something else under the key: the history starts empty and the next addition replaces it.
        m_log.warning(QStringLiteral("loadSearchHistory failed"),
                      QStringLiteral("the stored value is not a list of texts"));
    }
    // Taken as stored: no trimming, cutting or removal of repeats until the next addition.
    publish(m_state.copyWith(stored->value_or(QStringList())));
}

// Static, with the service passed in, so it touches no notifier member while suspended. No
// service, a failed read and no saved location all come back as none.
QCoro::Task<std::optional<UserLocation>> ProductSearchNotifier::initializeLocation(LocationService *location)
{
    if (!location)
        co_return std::nullopt;
    Outcome<std::optional<UserLocation>> saved = co_await attempt(location->getSavedLocation());
    if (!saved) {
        notifierLog().warning(QStringLiteral("initializeLocation: getSavedLocation failed"), saved.describeForLog());
        co_return std::nullopt;
    }
    co_return std::move(*saved);
}

void ProductSearchNotifier::saveSearchHistory()
{
    // Not awaited: the state is already published; a failed write only leaves the list unsaved.
    startDetached(saveList(&m_store, m_state.searchHistory()), QStringLiteral("save search history"));
}

// Static and given its own copy of the list, so a write can finish after the notifier is gone; the
// store must still exist then. An exception and a false answer are logged apart.
QCoro::Task<> ProductSearchNotifier::saveList(IKeyValueStore *store, QStringList history)
{
    const Outcome<bool> saved = co_await attempt(store->setStringList(kHistoryKey.toString(), std::move(history)));
    if (!saved)
        notifierLog().warning(QStringLiteral("saveSearchHistory failed"), saved.describeForLog());
    else if (!*saved)
        notifierLog().warning(QStringLiteral("saveSearchHistory failed"),
                              QStringLiteral("the preference store did not keep the list"));
}

std::unique_ptr<ProductSearchNotifier> productSearchProvider(IKeyValueStore &store, LocationService *location)
{
    auto notifier = std::make_unique<ProductSearchNotifier>(store, location);
    // A QCoro task runs at once up to its first suspension, so the history is already in state()
    // on return. Its `changed` signal fired before the caller could connect, so the caller has to
    // read state() once itself.
    startDetached(notifier->init(), QStringLiteral("product search start-up"));
    return notifier;
}

} // namespace porlu::features::product

#include "moc_product_search_state.cpp"
