#pragma once

#include <QColor>

#include <utility>

namespace porlu::core {
struct AppColorScheme;
}

namespace porlu::features::admin {

// The ink and the fill of the dispute evidence's "no photo" line in a theme.
std::pair<QColor, QColor> disputeNoPhotoColours(const core::AppColorScheme &scheme);

} // namespace porlu::features::admin
