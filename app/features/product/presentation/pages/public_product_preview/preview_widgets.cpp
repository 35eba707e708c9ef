/*
 * Supplies the parts of the product preview that need no product data: the row of picture dots,
 * the scroll view with its pinned toolbar, and the loading placeholder. The dots and the scroll
 * view each keep one small piece of state, the current index and the collapsed flag, and pass
 * every change through a single private method that restyles the widgets. The placeholder is laid
 * out once in its constructor and holds no state.
 */
#include "features/product/presentation/pages/public_product_preview/preview_widgets.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/skeleton_loading.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace porlu::features::product {

PreviewImageIndicator::PreviewImageIndicator(int count, int current, QWidget *parent)
    : QWidget(parent)
    , m_current(current)
{
    setObjectName(u"previewImageIndicator"_qs);
    // The row lies over the pictures, so mouse input has to pass through it to whatever is
    // underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < count; ++i) {
        auto *dot = new QWidget(this);
        dot->setObjectName(u"previewImageDot_"_qs + QString::number(i));
        dot->setFixedSize(kDot, kDot);
        dot->setAttribute(Qt::WA_StyledBackground);
        // The gap goes on both sides of each dot and the layout's own spacing is 0, so a dot takes
        // 4 + 8 + 4 = 16: three dots make a row 48 wide, with 8 between neighbours.
        row->addSpacing(kGap);
        row->addWidget(dot);
        row->addSpacing(kGap);
        m_dots.append(dot);
    }
    paintDots();
}

// The index is stored without a range check; one that matches no dot leaves the whole row dim.
void PreviewImageIndicator::setCurrent(int current)
{
    m_current = current;
    paintDots();
}

void PreviewImageIndicator::paintDots()
{
    const core::AppColorScheme &scheme = core::kitScheme(this);
    for (int i = 0; i < m_dots.size(); ++i) {
        const QColor colour = i == m_current ? scheme.primary : core::withOpacity(scheme.onSurface, 0.3);
        m_dots[i]->setProperty("current", i == m_current);
        // The radius of 4 is half of kDot, which turns the square into a circle; the two have to
        // change together.
        m_dots[i]->setStyleSheet(u"background: %1; border-radius: 4px;"_qs.arg(core::cssColor(colour)));
    }
}

PreviewHeaderScrollArea::PreviewHeaderScrollArea(QWidget *toolbar, int headerHeight, QWidget *parent)
    : QScrollArea(parent)
    , m_toolbar(toolbar)
    , m_headerHeight(headerHeight)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The toolbar becomes a child of the scroll area itself, not of its viewport or content, so it
    // stays put while the content moves. The scroll area also owns it from here on.
    toolbar->setParent(this);
    toolbar->setAutoFillBackground(false);
    toolbar->raise();
    place();
}

void PreviewHeaderScrollArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    place();
}

void PreviewHeaderScrollArea::scrollContentsBy(int dx, int dy)
{
    // By the time Qt calls this, the scroll bar already holds the new value, which place() reads
    // to decide whether the header has collapsed.
    QScrollArea::scrollContentsBy(dx, dy);
    place();
}

void PreviewHeaderScrollArea::place()
{
    const QRect area = viewport()->geometry();
    // The viewport and the toolbar have the same parent, so the geometry can be used without
    // mapping. A fixed height on the toolbar wins over the size hint, which is why the code below
    // reads height() back.
    m_toolbar->setGeometry(area.left(), area.top(), area.width(), m_toolbar->sizeHint().height());
    m_toolbar->raise();
    // The header counts as collapsed once only a strip as high as the toolbar is left of it: a
    // header of 300 under a toolbar of 48 collapses at a scroll value of 252.
    const bool collapsed = verticalScrollBar()->value() >= m_headerHeight - m_toolbar->height();
    // This runs on every scroll step and resize, so the palette is touched only when the state
    // flips.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_toolbar->setAutoFillBackground(collapsed);
    if (collapsed) {
        // The surface colour is looked up at each collapse. When expanded, auto-fill is off and
        // the colour left in the palette is not painted.
        QPalette palette = m_toolbar->palette();
        palette.setColor(QPalette::Window, core::ThemeHelper::getSurfaceColor(this));
        m_toolbar->setPalette(palette);
    }
}

PublicProductPreviewSkeleton::PublicProductPreviewSkeleton(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"publicProductPreviewSkeleton"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header: the back button's placeholder over a centred picture placeholder.
    auto *header = new QWidget(this);
    header->setFixedHeight(300);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(12, 12, 12, 12);
    headerColumn->addWidget(new core::SkeletonLoading(32, 32, 8, {}, header), 0, Qt::AlignLeft);
    headerColumn->addStretch(1);
    headerColumn->addWidget(new core::SkeletonLoading(200, 180, 12, {}, header), 0, Qt::AlignCenter);
    headerColumn->addStretch(1);
    column->addWidget(header);

    auto *content = new QWidget(this);
    // Beyond this width the block stops growing and Qt centres it in its row: 1200 available gives
    // 920 with 140 free on each side.
    content->setMaximumWidth(920);
    auto *lines = new QVBoxLayout(content);
    lines->setContentsMargins(16, 16, 16, 16);
    lines->setSpacing(8);
    lines->addWidget(new core::SkeletonLoading(core::kInfinite, 26, 6, QMargins(0, 0, 120, 0), content));
    lines->addWidget(new core::SkeletonLoading(140, 28, 6, {}, content));
    lines->addSpacing(8);
    lines->addWidget(new core::SkeletonLoading(core::kInfinite, 14, 6, {}, content));
    lines->addWidget(new core::SkeletonLoading(core::kInfinite, 14, 6, QMargins(0, 0, 80, 0), content));
    lines->addSpacing(16);
    // The sign-in prompt's box: a circle, two lines and two buttons side by side.
    auto *prompt = new QWidget(content);
    prompt->setObjectName(u"publicProductAuthPromptSkeleton"_qs);
    auto *promptColumn = new QVBoxLayout(prompt);
    promptColumn->setContentsMargins(20, 20, 20, 20);
    promptColumn->setSpacing(8);
    promptColumn->addWidget(new core::SkeletonLoading(32, 32, 16, {}, prompt), 0, Qt::AlignHCenter);
    promptColumn->addWidget(new core::SkeletonLoading(180, 18, 6, {}, prompt), 0, Qt::AlignHCenter);
    promptColumn->addWidget(new core::SkeletonLoading(260, 14, 6, {}, prompt), 0, Qt::AlignHCenter);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(new core::SkeletonLoading(core::kInfinite, 40, 8, {}, prompt), 1);
    buttons->addWidget(new core::SkeletonLoading(core::kInfinite, 40, 8, {}, prompt), 1);
    promptColumn->addLayout(buttons);
    lines->addWidget(prompt);
    auto *centre = new QHBoxLayout;
    centre->addWidget(content, 1);
    column->addLayout(centre);
    column->addStretch(1);
}

} // namespace porlu::features::product

#include "moc_preview_widgets.cpp"
