#include "features/orders/presentation/widgets/user_order_detail/order_detail_state_views.h"

#include "core/order/presentation/widgets/order_detail_error_content.h"
#include "core/order/presentation/widgets/order_state_body.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/skeleton_loading.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;

namespace {

// A page background in the surface colour, taking the place of the whole page.
QVBoxLayout *surfaceScaffold(QWidget *view)
{
    // A plain child widget lets its parent show through; with this set, Qt fills it with the
    // palette's Window colour, which is replaced just below.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, kitScheme(view).surface);
    view->setPalette(palette);
    // Constructing the layout on the view installs it there, so the callers only add widgets and
    // must not set a second layout.
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

// Lays the bars out in a content widget and wraps that in a card. The two arguments are also
// stored, so lines() and showsMedia() report what was asked for.
OrderDetailSkeletonCard::OrderDetailSkeletonCard(int lines, bool showMedia, QWidget *parent)
    : QWidget(parent)
    , m_lines(lines)
    , m_showMedia(showMedia)
{
    setObjectName(u"orderDetailSkeletonCard"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new SkeletonLoading(140, 18, 6, {}, content));
    // With media the line count is not used for drawing: a card made with (2, true) shows the
    // image and its two fixed bars whatever number it was given.
    if (showMedia) {
        auto *media = new QWidget(content);
        media->setObjectName(u"orderDetailSkeletonMedia"_qs);
        auto *row = new QHBoxLayout(media);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(new SkeletonLoading(72, 72, 8, {}, media));
        auto *bars = new QVBoxLayout;
        bars->setSpacing(8);
        bars->addWidget(new SkeletonLoading(kInfinite, 14, 6, {}, media));
        bars->addWidget(new SkeletonLoading(120, 14, 6, {}, media));
        // The bars need 14 + 8 + 14 = 36 px beside a 72 px image; the stretch takes the rest and
        // keeps them at the top.
        bars->addStretch(1);
        row->addLayout(bars, 1);
        column->addWidget(media);
    } else {
        for (int i = 0; i < lines; ++i) {
            // Even indices ask for the full width and odd ones for 180 px, so three lines come out
            // as full, 180, full. A count of zero leaves just the title bar.
            auto *bar = new SkeletonLoading(i % 2 == 0 ? kInfinite : 180, 14, 6, {}, content);
            bar->setObjectName(u"orderDetailSkeletonLine"_qs);
            column->addWidget(bar, 0, Qt::AlignLeft);
            if (i % 2 == 0)
                bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
    }
    auto *card = new FrontstageCard(content, this);
    card->setPadding(QMargins(16, 16, 16, 16));
    outer->addWidget(card);
}

OrderDetailLoadingView::OrderDetailLoadingView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"orderDetailLoadingView"_qs);
    QVBoxLayout *layout = surfaceScaffold(this);
    auto *scroll = new QScrollArea(this);
    // Lets the list follow the viewport's width instead of staying at its size hint, which suits
    // the horizontal scroll bar being off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(frontstageListPadding(parent));
    column->setSpacing(16);
    column->addWidget(new OrderDetailSkeletonCard(3, false, list));
    column->addWidget(new OrderDetailSkeletonCard(2, true, list));
    column->addWidget(new OrderDetailSkeletonCard(4, false, list));
    column->addWidget(new OrderDetailSkeletonCard(3, false, list));
    // Takes the spare height on a tall screen, so the cards are not spread apart.
    column->addStretch(1);
    // The scroll area takes ownership of the list here. The list already has its layout, as Qt
    // asks for before setWidget.
    scroll->setWidget(list);
    layout->addWidget(scroll);
}

// The message and the retry callback are moved on to the content widget; the view keeps just a
// pointer to it, which content() hands out.
OrderDetailErrorView::OrderDetailErrorView(QString message, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"orderDetailErrorView"_qs);
    QVBoxLayout *layout = surfaceScaffold(this);
    m_content = new OrderDetailErrorContent(std::move(message), std::move(onRetry), this);
    layout->addWidget(m_content);
}

OrderDetailNotFoundView::OrderDetailNotFoundView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"orderDetailNotFoundView"_qs);
    QVBoxLayout *layout = surfaceScaffold(this);
    const auto &l10n = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    // The accent is the muted text colour, or the plain text colour when the scheme defines no
    // muted one.
    auto *panel =
        new FrontstageStatePanel(u"receipt"_qs, l10n.orderNotExist(), l10n.orderDetailNotFoundDescription(),
                                 scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface);
    panel->setObjectName(u"orderDetailNotFoundPanel"_qs);
    // The state body limits the panel to the shared maximum width for order state panels, so it
    // does not stretch across a wide window.
    layout->addWidget(new OrderStateBody(panel, kOrderStatePanelMaxWidth, this));
}

} // namespace porlu::features::orders

#include "moc_order_detail_state_views.cpp"
