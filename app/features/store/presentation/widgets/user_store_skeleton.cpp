#include "features/store/presentation/widgets/user_store_skeleton.h"

#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/masonry_grid.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/skeleton_loading.h"
#include "features/store/presentation/widgets/collapsing_app_bar.h"
#include "features/store/presentation/widgets/store_product_grid.h"

#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace porlu::features::store {

namespace {

// The header's room on the surface colour with the collapsed bar's band at its top.
class HeaderBackdrop final : public QWidget
{
public:
    explicit HeaderBackdrop(QWidget *parent)
        : QWidget(parent)
    {
        // The height is that of the expanded app bar, so the blocks below the header start at the
        // same offset as under a bar of that height.
        setFixedHeight(CollapsingAppBar::kExpandedHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const core::AppColorScheme &scheme = core::kitScheme(this);
        // The surface goes down first over the whole widget; the band is painted over it, so
        // swapping the two fills would hide the band.
        painter.fillRect(rect(), scheme.surface);
        painter.fillRect(QRect(0, 0, width(), CollapsingAppBar::kCollapsedHeight), scheme.surfaceContainerLow);
    }
};

// Stacks blocks in a box without margins. The blocks may arrive without a parent: adding them to
// the layout makes them children of the box, which then deletes them.
QWidget *skeletonColumn(QWidget *parent, QList<QWidget *> blocks, int spacing, Qt::Alignment alignment)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget *block : blocks)
        column->addWidget(block, 0, alignment);
    return box;
}

} // namespace

UserStoreSkeleton::UserStoreSkeleton(QWidget *parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
{
    setObjectName(u"userStoreLoadingState"_qs);
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which is why the horizontal scroll bar can stay
    // off.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->setObjectName(u"userStoreSkeleton"_qs);
    // A plain widget paints no background of its own; with this flag it fills itself with the
    // palette's Window colour set below.
    m_content->setAutoFillBackground(true);
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, core::kitTheme(this).scaffoldBackground);
    m_content->setPalette(palette);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildStatsCard());
    column->addWidget(buildTabs());
    m_gridHolder = new QVBoxLayout;
    m_gridHolder->setContentsMargins(16, 16, 16, 0);
    column->addLayout(m_gridHolder);
    column->addStretch(1);
    setWidget(m_content);
    // Comes last because it needs the holder layout to exist. A later resize calls it again.
    rebuildGrid();
}

int UserStoreSkeleton::placeholderCountFor(int columns)
{
    return columns >= 4 ? 8 : 6;
}

QWidget *UserStoreSkeleton::buildHeader()
{
    auto *header = new HeaderBackdrop(m_content);
    auto *column = new QVBoxLayout(header);
    // The top margin equals the collapsed bar's height, which keeps the placeholders below the
    // painted band; the two stretches centre them in the room that is left.
    column->setContentsMargins(16, CollapsingAppBar::kCollapsedHeight, 16, 16);
    column->setSpacing(8);
    column->addStretch(1);
    column->addWidget(new core::SkeletonLoading(60, 60, 30), 0, Qt::AlignHCenter);
    column->addWidget(new core::SkeletonLoading(140, 16, 6), 0, Qt::AlignHCenter);
    column->addWidget(new core::SkeletonLoading(90, 11, 5), 0, Qt::AlignHCenter);
    column->addStretch(1);
    return header;
}

QWidget *UserStoreSkeleton::buildStatsCard()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *figures = new QWidget(body);
    auto *row = new QHBoxLayout(figures);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        // Equal stretch factors give the three figures the same share of the card's width.
        row->addWidget(skeletonColumn(figures,
                                      {new core::SkeletonLoading(20, 20, 10), new core::SkeletonLoading(40, 16, 4),
                                       new core::SkeletonLoading(56, 11, 4)},
                                      4, Qt::AlignHCenter),
                       1);
    }
    column->addWidget(figures);
    for (int width : {220, 180, 140})
        column->addWidget(new core::SkeletonLoading(width, 13, 4, QMargins(0, 0, 0, 4)), 0, Qt::AlignLeft);
    auto *card = new core::FrontstageCard(body, m_content);
    card->setObjectName(u"userStoreStatsSkeletonCard"_qs);
    card->setMargin(QMargins(16, 16, 16, 8));
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

QWidget *UserStoreSkeleton::buildTabs()
{
    const auto &l = l10n::catalogue();
    auto *tabs = new QWidget(m_content);
    tabs->setObjectName(u"userStoreSkeletonTabs"_qs);
    auto *row = new QHBoxLayout(tabs);
    row->setContentsMargins(16, 12, 16, 12);
    // The titles are real text because they do not depend on the store's data; the labels are
    // disabled so that they look inactive.
    for (const QString &title : {l.productsLabel(), l.categoryLabel(), l.postsLabel()}) {
        auto *label = core::makeTextLabel(title, tabs);
        label->setAlignment(Qt::AlignCenter);
        label->setEnabled(false);
        row->addWidget(label, 1);
    }
    return tabs;
}

void UserStoreSkeleton::rebuildGrid()
{
    // The viewport's width is used, not the widget's, since a visible vertical scroll bar may take
    // part of it.
    const int columns = storeProductGridColumns(viewport()->width());
    // Most resizes keep the column count and end here. Going from 3 to 4 columns passes, and swaps
    // 6 placeholders for 8.
    if (columns == m_columns && m_grid)
        return;
    m_columns = columns;
    if (m_grid) {
        // Deletion waits for the event loop, so the old grid is hidden at once; a hidden widget
        // takes no room in the layout next to its successor.
        m_grid->hide();
        m_grid->deleteLater();
    }
    m_grid = makeStoreProductGridSkeleton(placeholderCountFor(columns), columns, m_content);
    m_gridHolder->addWidget(m_grid);
}

void UserStoreSkeleton::resizeEvent(QResizeEvent *event)
{
    // The base class first fits the content and the scroll bars to the new size, then the columns
    // are counted.
    QScrollArea::resizeEvent(event);
    rebuildGrid();
}

} // namespace porlu::features::store

#include "moc_user_store_skeleton.cpp"
