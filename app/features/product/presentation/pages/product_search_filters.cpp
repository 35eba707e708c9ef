/*
 * Prints a filter record as one line of text, and holds back an action until input has been quiet.
 * The debouncer has one slot: run replaces its content and restarts the one-shot timer, and the
 * timeout empties the slot before calling. A queued action runs at most once, and not at all when
 * a later run or dispose comes first.
 */
#include "features/product/presentation/pages/product_search_filters.h"

#include <utility>

namespace porlu::features::product {

namespace {

QString textOf(const std::optional<QString> &value)
{
    // An absent field and one holding the text "null" print alike.
    return value ? *value : QStringLiteral("null");
}

} // namespace

QString SearchFilters::toString() const
{
    return QStringLiteral("SearchFilters(keyword: ") + textOf(keyword) + QStringLiteral(", category: ")
           + textOf(category) + QStringLiteral(", brand: ") + textOf(brand) + QStringLiteral(", inStock: ")
           + (inStock ? (*inStock ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"))
           + QStringLiteral(", location: ") + (location ? location->toString() : QStringLiteral("null"))
           + QStringLiteral(", maxDistance: ") + (maxDistance ? QString::number(*maxDistance) : QStringLiteral("null"))
           + QStringLiteral(", productType: ") + textOf(productType) + QStringLiteral(", sourceRegion: ")
           + textOf(sourceRegion) + QStringLiteral(", sourcePlatform: ") + textOf(sourcePlatform) + u')';
}

Debouncer::Debouncer(int delayMs)
    : m_delayMs(delayMs)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Taken out first: the action may run the debouncer again.
        const std::function<void()> action = std::exchange(m_action, nullptr);
        if (action)
            action();
    });
}

void Debouncer::run(std::function<void()> action)
{
    m_timer.stop();
    m_action = std::move(action);
    // With a delay of 500, runs at 0 ms and 300 ms lead to one call, of the second action, at
    // about 800 ms.
    m_timer.start(m_delayMs);
}

void Debouncer::dispose()
{
    m_timer.stop();
    m_action = nullptr;
}

} // namespace porlu::features::product
