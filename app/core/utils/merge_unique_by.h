#pragma once

#include <QList>
#include <QSet>

#include <functional>
#include <type_traits>

namespace porlu::core {

// Appends a newly loaded page to the shown items of an endless list: existing items first, then the
// incoming ones, keeping the first item of each key (equality and qHash); the inputs stay as they are.
template<typename T, typename KeyOf>
QList<T> mergeUniqueBy(const QList<T> &existing, const QList<T> &incoming, KeyOf keyOf)
{
    using Key = std::decay_t<std::invoke_result_t<KeyOf &, const T &>>;
    QSet<Key> seen;
    QList<T> merged;
    merged.reserve(existing.size() + incoming.size());
    for (const QList<T> *items : {&existing, &incoming}) {
        for (const T &item : *items) {
            const auto before = seen.size();
            seen.insert(std::invoke(keyOf, item));
            if (seen.size() != before)
                merged.append(item);
        }
    }
    return merged;
}

} // namespace porlu::core
