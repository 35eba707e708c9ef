#pragma once

#include <QString>

#include <optional>

namespace porlu::core {

// Every top-level tab of every role shell, in this order.
enum class UnifiedTabType {
    product,
    orders,
    wallet,
    profile,
    sellerHome,
    products,
    sellerOrders,
    deliveryHome,
    deliveryOrders,
    earnings,
};

// The member's name ("sellerOrders").
QString unifiedTabTypeName(UnifiedTabType tab);

// "UnifiedTabType." followed by the member's name.
QString toString(UnifiedTabType tab);

std::optional<UnifiedTabType> unifiedTabTypeFromName(const QString &name);

} // namespace porlu::core
