#pragma once

#include <QColor>

#include <utility>

namespace porlu::core {
struct AppColorScheme;
}

namespace porlu::features::admin {

// The ink and the fill of the pending questions' count badge in a theme.
std::pair<QColor, QColor> knowledgePendingBadgeColours(const core::AppColorScheme &scheme);

} // namespace porlu::features::admin
