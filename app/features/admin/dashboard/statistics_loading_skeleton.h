#pragma once

class QWidget;

namespace porlu::features::admin {

// The dashboard's placeholder while it loads: four card outlines and two chart blocks; nothing moves.
QWidget *buildStatisticsLoadingSkeleton(bool compact, bool wide, QWidget *parent);

} // namespace porlu::features::admin
