/*
 * Shows one tab of orders as exactly one view at a time: error panel, skeleton, list or empty
 * state. States come in through display(), which compares the new state with the one kept from the
 * last call and either replaces the view through setView() or refreshes only the tail of the list.
 * The list asks buildRow() for its rows, which reads the kept orders, so these must be updated
 * before the list is told about them. User actions leave through the hooks, and their results
 * return only with a later display().
 */
#include "features/orders/presentation/widgets/orders_tab_content.h"

#include "core/order/presentation/widgets/order_state_body.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/ui_kit/skeleton_loading.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;

namespace {

constexpr int kSkeletonCards = 6;

// Adapts the load hook to the task a RefreshIndicator expects. Nothing is awaited, so the task
// finishes once the hook has returned, not when the orders arrive. The hook is taken by value,
// which gives the coroutine its own copy.
QCoro::Task<> runLoad(std::function<void(bool)> load)
{
    if (load)
        load(true);
    co_return;
}

// A row no wider than 920 and centred while the list has 1024 or more, decided again at every width it is given:
// rows built while the list stood at another width (behind a detail page, before its first layout) match the
// others once the list is back.
class LimitedRow : public QWidget
{
public:
    LimitedRow(QWidget *content, int listPadding)
        : m_content(content)
        , m_listPadding(listPadding)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch(1);
        layout->addWidget(content);
        layout->addStretch(1);
        setObjectName(content->objectName() + u"Row"_qs);
    }

    // Height depends on width because a card held at the row limit can wrap its text differently
    // from one that fills the row.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The limit has to be set before measuring, otherwise the height would belong to the
        // card's previous width.
        fitTo(width);
        return layout()->totalHeightForWidth(width);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        fitTo(event->size().width());
        QWidget::resizeEvent(event);
    }

private:
    void fitTo(int width) const
    {
        // The row is narrower than the list by the list's side padding, so that is added back
        // before comparing. With a padding of 32, a row of 992 gives 1024 and is limited to 920,
        // while one of 991 gives 1023 and fills the width.
        const bool limited = width + m_listPadding >= OrdersTabContent::kWideListWidth;
        const int minimum = limited ? OrdersTabContent::kMaxRowWidth : 0;
        const int maximum = limited ? OrdersTabContent::kMaxRowWidth : QWIDGETSIZE_MAX;
        // Constraints are touched only when they change, so repeated height queries at one width
        // do not disturb the layout again.
        if (m_content->minimumWidth() != minimum)
            m_content->setMinimumWidth(minimum);
        if (m_content->maximumWidth() != maximum)
            m_content->setMaximumWidth(maximum);
    }

    QWidget *m_content;
    int m_listPadding;
};

// Fixed counterpart of LimitedRow for the skeleton: the choice is made once, from the list width
// at building time. Below 1024 the content itself is returned without a wrapper, so callers must
// use the returned widget.
QWidget *limitedRow(QWidget *content, int listWidth)
{
    if (listWidth < OrdersTabContent::kWideListWidth)
        return content;
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    content->setMaximumWidth(OrdersTabContent::kMaxRowWidth);
    content->setMinimumWidth(OrdersTabContent::kMaxRowWidth);
    layout->addWidget(content);
    layout->addStretch(1);
    row->setObjectName(content->objectName() + u"Row"_qs);
    return row;
}

QWidget *skeletonCard(QWidget *context)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    titles->addWidget(new SkeletonLoading(160, 16, 4));
    titles->addWidget(new SkeletonLoading(110, 12, 4));
    header->addLayout(titles, 1);
    header->addWidget(new SkeletonLoading(64, 24, 8), 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(8);
    column->addWidget(new SkeletonLoading(kInfinite, 14, 4));
    column->addWidget(new SkeletonLoading(90, 18, 4));
    auto *infos = new QHBoxLayout;
    infos->addWidget(new SkeletonLoading(80, 12, 4));
    infos->addWidget(new SkeletonLoading(60, 12, 4));
    infos->addStretch(1);
    column->addLayout(infos);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(new SkeletonLoading(kInfinite, 36, 8), 1);
    buttons->addWidget(new SkeletonLoading(kInfinite, 36, 8), 1);
    column->addLayout(buttons);
    auto *card = new FrontstageCard(content);
    card->setMargin(QMargins(0, 0, 0, 8));
    card->setPadding(QMargins(12, 12, 12, 16));
    Q_UNUSED(context);
    return card;
}

} // namespace

OrdersTabContent::OrdersTabContent(int tabIndex, Hooks hooks, QWidget *parent)
    : QWidget(parent)
    , m_tab(tabIndex)
    , m_hooks(std::move(hooks))
{
    setObjectName(u"ordersTabContent_"_qs + QString::number(tabIndex));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Needs the layout created above, since setView() adds the view to it. Starting with the empty
    // view means display() finds a shown state from its first call on.
    setView(buildEmpty(), LoadState::empty);
}

void OrdersTabContent::setView(QWidget *view, LoadState shown)
{
    if (m_view) {
        // Out of the tree at once; deleted once the handlers that may still run on it returned.
        m_view->hide();
        m_view->setParent(nullptr);
        m_view->deleteLater();
    }
    // The list belongs to the view just dropped, so the pointer is cleared with it; buildList()
    // sets it again afterwards.
    m_list = nullptr;
    m_view = view;
    m_load.show(shown);
    view->setParent(this);
    layout()->addWidget(view);
    view->show();
}

void OrdersTabContent::display(const OrdersTabState &state)
{
    // Both values describe what is on screen and must be read before the members below are
    // overwritten.
    const bool sameLoad = state.generation == m_refresh;
    const qsizetype shownCount = m_orders.size();
    m_orders = state.orders;
    m_hasMore = state.hasMore;
    m_isLoading = state.isLoading;
    m_refresh = state.generation;

    // An error takes over the tab only when there are no orders. If a later page fails, the orders
    // already loaded stay visible.
    if (state.error && state.orders.isEmpty()) {
        setView(buildErrorPanel(*state.error), LoadState::error);
        return;
    }
    if (state.orders.isEmpty() && state.isLoading) {
        // A skeleton already on screen is kept, so repeated loading states do not rebuild it.
        if (m_load.state() != LoadState::loading)
            setView(buildSkeleton(), LoadState::loading);
        return;
    }
    if (!state.orders.isEmpty() || state.isLoading) {
        // The list is kept only for the same generation and a count that has not shrunk. With 20
        // orders shown and 40 arriving, it gets 41 rows reset from row 20, the old end row. If the
        // count stays 20, only that end row is rebuilt, which updates its loading or has-more
        // look. A new generation may change earlier rows, so it builds a new list.
        if (m_load.state() == LoadState::content && m_list && sameLoad && state.orders.size() >= shownCount) {
            // The rows before the old end row stay as they are.
            m_list->resetRowsFrom(static_cast<int>(m_orders.size()) + 1, static_cast<int>(shownCount));
            return;
        }
        buildList();
        return;
    }
    if (m_load.state() != LoadState::empty)
        setView(buildEmpty(), LoadState::empty);
}

QWidget *OrdersTabContent::buildErrorPanel(const QString &error)
{
    const auto &l10n = l10n::catalogue();
    QPushButton *retry = makeFilledButton(l10n.walletRetry(), this, u"refresh"_qs);
    retry->setObjectName(u"ordersRetryButton_"_qs + QString::number(m_tab));
    // The hook may lead straight to display() and replace this panel during the click, which is
    // why setView() defers the deletion.
    connect(retry, &QPushButton::clicked, this, [this] {
        if (m_hooks.load)
            m_hooks.load(true);
    });
    auto *panel = new FrontstageStatePanel(u"receipt_long_outlined"_qs, l10n.orderRatingLoadFailed(), error,
                                           kitScheme(this).error, nullptr, {retry});
    panel->setObjectName(u"ordersErrorPanel_"_qs + QString::number(m_tab));
    auto *body = new OrderStateBody(panel, kOrderStatePanelMaxWidth, this);
    auto *refresh = new RefreshIndicator(body, [load = m_hooks.load] { return runLoad(load); });
    refresh->setObjectName(u"ordersRefreshIndicator_"_qs + QString::number(m_tab));
    return refresh;
}

QWidget *OrdersTabContent::buildSkeleton()
{
    auto *view = new QWidget;
    view->setObjectName(u"ordersSkeleton_"_qs + QString::number(m_tab));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(frontstageListPadding(this));
    column->setSpacing(0);
    const int width = this->width();
    for (int i = 0; i < kSkeletonCards; ++i)
        column->addWidget(limitedRow(skeletonCard(this), width));
    column->addStretch(1);
    clipToGivenHeight(view);
    return view;
}

QWidget *OrdersTabContent::buildEmpty()
{
    const auto &l10n = l10n::catalogue();
    auto *state = new FrontstageEmptyState(
        u"receipt_long_outlined"_qs, l10n.noOrders(), l10n.noOrdersDesc(),
        [this] {
            if (m_hooks.goShopping)
                m_hooks.goShopping();
        },
        l10n.goShopping());
    state->setObjectName(u"ordersEmptyState_"_qs + QString::number(m_tab));
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(state);
    auto *refresh = new RefreshIndicator(scroll, [load = m_hooks.load] { return runLoad(load); });
    refresh->setObjectName(u"ordersRefreshIndicator_"_qs + QString::number(m_tab));
    return refresh;
}

void OrdersTabContent::buildList()
{
    auto *list = new LazyListView;
    list->setObjectName(u"ordersListView_"_qs + QString::number(m_tab));
    list->setPadding(frontstageListPadding(this));
    list->setRowBuilder([this](int row) { return buildRow(row); });
    connect(list, &LazyListView::scrolled, this, &OrdersTabContent::onScrolled);
    auto *refresh = new RefreshIndicator(list, [load = m_hooks.load] { return runLoad(load); });
    refresh->setObjectName(u"ordersRefreshIndicator_"_qs + QString::number(m_tab));
    setView(refresh, LoadState::content);
    // Must follow setView(), which resets m_list to null. The row count comes last, when the list
    // already sits in the tab with its builder and padding set.
    m_list = list;
    list->setRowCount(static_cast<int>(m_orders.size()) + 1);
}

// Valid rows run from 0 to the number of orders: with 20 orders, rows 0 to 19 are cards and row 20
// is the end state. Without a buildCard hook an empty widget stands in, so a row still exists for
// each order.
QWidget *OrdersTabContent::buildRow(int row)
{
    if (row < m_orders.size()) {
        QWidget *card = m_hooks.buildCard ? m_hooks.buildCard(m_orders.at(row)) : new QWidget;
        const QMargins padding = frontstageListPadding(this);
        return new LimitedRow(card, padding.left() + padding.right());
    }
    auto *end = new FrontstageListEndState(m_hasMore, m_isLoading);
    end->setObjectName(u"ordersEndState_"_qs + QString::number(m_tab));
    return end;
}

// With maxOffset 1000, loading starts at offset 800, where 200 remain, but not at 799. m_isLoading
// changes only in display(), so further scrolling is held back once a loading state has been
// displayed.
void OrdersTabContent::onScrolled(int offset, int maxOffset)
{
    if (maxOffset - offset <= kLoadMoreDistance && m_hasMore && !m_isLoading && m_hooks.load)
        m_hooks.load(false);
}

} // namespace porlu::features::orders

#include "moc_orders_tab_content.cpp"
