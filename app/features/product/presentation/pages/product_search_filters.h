#pragma once

#include "core/services/location_service.h"

#include <QMetaType>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace porlu::features::product {

// The feed's filters, as the search page hands them back and the feed keeps them. Built once, by name;
// never changed. Two records are the same only when they are the same object, so they travel as a shared
// pointer.
struct SearchFilters {
    // Trimmed and never empty when present.
    const std::optional<QString> keyword = std::nullopt;
    // A key of the fixed category list ("all", "electronics"), a display name or a wire value.
    const std::optional<QString> category = std::nullopt;
    // No screen sets the next three; the feed only prints them in its diagnostics.
    const std::optional<QString> brand = std::nullopt;
    // True when only products in stock are wanted; absent otherwise.
    const std::optional<bool> inStock = std::nullopt;
    const std::optional<core::UserLocation> location = std::nullopt;
    const std::optional<double> maxDistance = std::nullopt; // kilometres
    // A wire value of the search request's product-type vocabulary.
    const std::optional<QString> productType = std::nullopt;
    const std::optional<QString> sourceRegion = std::nullopt;
    const std::optional<QString> sourcePlatform = std::nullopt;

    friend bool operator==(const SearchFilters &, const SearchFilters &) = delete;

    // "SearchFilters(keyword: tea, category: null, ...)", every field in order.
    QString toString() const;
};

using SearchFiltersPtr = std::shared_ptr<const SearchFilters>;

// Calls an action once input has been quiet for the delay: each run cancels the pending one.
class Debouncer
{
public:
    static constexpr int kDelayMs = 500;

    explicit Debouncer(int delayMs = kDelayMs);
    Debouncer(const Debouncer &) = delete;
    Debouncer &operator=(const Debouncer &) = delete;

    void run(std::function<void()> action);
    // Cancels the pending action.
    void dispose();

    int delayMs() const { return m_delayMs; }
    bool isPending() const { return m_timer.isActive(); }

private:
    int m_delayMs;
    QTimer m_timer;
    std::function<void()> m_action;
};

} // namespace porlu::features::product

Q_DECLARE_METATYPE(porlu::features::product::SearchFiltersPtr)
