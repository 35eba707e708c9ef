#pragma once

class QTabBar;

namespace porlu::core {

// The look of the program's tab bars: plain tabs in the muted text colour, the current one in the primary
// colour over a 2-wide line of it, no frame.
void styleKitTabBar(QTabBar *tabBar);

} // namespace porlu::core
