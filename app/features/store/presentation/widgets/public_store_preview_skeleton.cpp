/*
 * Lays out placeholder shapes where the public store preview will show its header, sign-in card
 * and products. Everything is built in the constructors and holds no state. One scrolling column
 * carries the header across the full width and the other blocks in a centred box of limited width.
 * The header takes its heights from CollapsingAppBar, so a change there reaches the placeholder
 * too.
 */
#include "features/store/presentation/widgets/public_store_preview_skeleton.h"

#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/masonry_grid.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/skeleton_loading.h"
#include "features/store/presentation/widgets/collapsing_app_bar.h"
#include "features/store/presentation/widgets/store_product_grid.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace porlu::features::store {

namespace {

// Stands in for the expanded bar but does not shrink; it scrolls away with the content.
class PreviewHeaderBackdrop final : public QWidget
{
public:
    explicit PreviewHeaderBackdrop(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(CollapsingAppBar::kExpandedHeight);
        auto *column = new QVBoxLayout(this);
        // The row below adds 8 to this left margin of 12, so the circle starts 20 from the left,
        // equal to the right margin.
        column->setContentsMargins(12, 8, 20, 20);
        column->addWidget(new core::SkeletonLoading(32, 32, 8), 0, Qt::AlignLeft);
        column->addStretch(1);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(8, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new core::SkeletonLoading(60, 60, 30));
        auto *lines = new QVBoxLayout;
        lines->setSpacing(8);
        lines->addWidget(new core::SkeletonLoading(160, 18, 4));
        lines->addWidget(new core::SkeletonLoading(110, 14, 4));
        row->addLayout(lines);
        row->addStretch(1);
        column->addLayout(row);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Read at each paint, so a repaint is enough to follow a changed scheme.
        const core::AppColorScheme &scheme = core::kitScheme(this);
        painter.fillRect(rect(), scheme.surface);
        // Painted after the surface fill, which would otherwise cover the strip.
        painter.fillRect(QRect(0, 0, width(), CollapsingAppBar::kCollapsedHeight), scheme.surfaceContainerLow);
    }
};

} // namespace

PublicStoreAuthPromptSkeleton::PublicStoreAuthPromptSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"publicStoreAuthPromptSkeleton"_qs);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new core::SkeletonLoading(32, 32, 16), 0, Qt::AlignHCenter);
    column->addWidget(new core::SkeletonLoading(200, 18, 4), 0, Qt::AlignHCenter);
    column->addWidget(new core::SkeletonLoading(280, 14, 4), 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Equal stretch factors share the row: a width of 300, less the gap of 12, gives each bar 144.
    buttons->addWidget(new core::SkeletonLoading(core::kInfinite, 40, 8), 1);
    buttons->addWidget(new core::SkeletonLoading(core::kInfinite, 40, 8), 1);
    column->addLayout(buttons);
    auto *card = new core::FrontstageCard(body, this);
    card->setPadding(QMargins(20, 20, 20, 20));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}

PublicStorePreviewSkeleton::PublicStorePreviewSkeleton(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(u"publicStorePreviewLoadingState"_qs);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(u"publicStorePreviewSkeleton"_qs);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(new PreviewHeaderBackdrop(content));

    auto *box = new QWidget(content);
    box->setMaximumWidth(kMaxContentWidth);
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(16, 16, 16, 0);
    inner->setSpacing(24);
    inner->addWidget(new PublicStoreAuthPromptSkeleton(box));
    inner->addWidget(new core::SkeletonLoading(140, 20, 4), 0, Qt::AlignLeft);
    inner->addWidget(makeStoreProductGridSkeleton(6, 2, box));
    // The box takes the whole width up to 920; beyond that the two stretches share the rest. In
    // content 1400 wide, 480 is left over and each side gets 240.
    auto *centre = new QHBoxLayout;
    centre->addStretch(0);
    centre->addWidget(box, 1);
    centre->addStretch(0);
    column->addLayout(centre);
    // Takes up the spare height of a tall viewport, so the blocks stay at the top instead of
    // spreading out.
    column->addStretch(1);
    setWidget(content);
}

} // namespace porlu::features::store

#include "moc_public_store_preview_skeleton.cpp"
