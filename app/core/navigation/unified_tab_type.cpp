/*
 * Converts tabs to their names and back through one table indexed by the enumerator's value, so
 * the names have to stand in the enumeration's order.
 */
#include "core/navigation/unified_tab_type.h"

#include <array>

namespace porlu::core {

namespace {
constexpr std::array<const char *, 10> kNames = {"product",        "orders",   "wallet",       "profile",
                                                 "sellerHome",     "products", "sellerOrders", "deliveryHome",
                                                 "deliveryOrders", "earnings"};
}

QString unifiedTabTypeName(UnifiedTabType tab)
{
    // A value past the table makes at() throw std::out_of_range.
    return QString::fromLatin1(kNames.at(static_cast<size_t>(tab)));
}

QString toString(UnifiedTabType tab)
{
    return QStringLiteral("UnifiedTabType.") + unifiedTabTypeName(tab);
}

std::optional<UnifiedTabType> unifiedTabTypeFromName(const QString &name)
{
    // Exact match; the prefixed text from toString is not recognised.
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (name == QLatin1String(kNames[i]))
            return static_cast<UnifiedTabType>(i);
    }
    return std::nullopt;
}

} // namespace porlu::core
