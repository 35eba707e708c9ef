#include "features/admin/dashboard/statistics_loading_skeleton.h"

#include "features/admin/dashboard/stat_charts.h"

#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/kit_widgets.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

namespace {

// A grey bar; a width of 0 leaves the width to the layout. The opacity becomes the alpha channel,
// cut to an integer: 0.22 gives 56 and 0.18 gives 45.
QWidget *statSkeletonBar(int width, int height, qreal opacity, int radius, QWidget *parent)
{
    auto *bar = new RoundedPanel(QColor(158, 158, 158, int(255 * opacity)), QColor(), radius, parent);
    if (width > 0)
        bar->setFixedWidth(width);
    bar->setFixedHeight(height);
    return bar;
}

// With `stretch` the card takes the width of its column; without it the card is 220 wide, so that
// the flow layout can set several side by side.
QWidget *statSkeletonCard(QWidget *parent, bool stretch)
{
    auto *card = new StatCardFrame(parent);
    if (!stretch)
        card->setFixedWidth(220);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(statSkeletonBar(120, 12, 0.22, 6, card));
    column->addWidget(statSkeletonBar(90, 20, 0.22, 6, card));
    return card;
}

QWidget *statSkeletonBlock(int height, QWidget *parent)
{
    auto *card = new StatCardFrame(parent);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(statSkeletonBar(180, 14, 0.22, 6, card));
    column->addWidget(statSkeletonBar(0, height, 0.18, 8, card));
    return card;
}

} // namespace

QWidget *buildStatisticsLoadingSkeleton(bool compact, bool wide, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(u"statisticsLoading"_qs);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    const int across = wide ? 24 : 16;
    column->setContentsMargins(across, 12, across, 24);
    column->setSpacing(0);
    if (compact) {
        for (int i = 0; i < 4; ++i) {
            column->addWidget(statSkeletonCard(content, true));
            column->addSpacing(8);
        }
    } else {
        auto *cards = new QWidget(content);
        auto *flow = new FlowLayout(cards, 12, 12, false);
        flow->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 4; ++i)
            flow->addWidget(statSkeletonCard(cards, false));
        column->addWidget(cards);
    }
    // In the compact form the last card already leaves 8 pixels below it, so the first block
    // starts 28 pixels under it instead of 20.
    const int blockHeight = compact ? 220 : 260;
    column->addSpacing(20);
    column->addWidget(statSkeletonBlock(blockHeight, content));
    column->addSpacing(16);
    column->addWidget(statSkeletonBlock(blockHeight, content));
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

} // namespace porlu::features::admin
