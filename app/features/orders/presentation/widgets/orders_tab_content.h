#pragma once

#include "features/orders/presentation/orders_tab_view_model.h"

#include "core/ui_kit/page_load.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace porlu::core {
class LazyListView;
class RefreshIndicator;
} // namespace porlu::core

namespace porlu::features::orders {

// What one status tab shows of its state: the error panel while it has no orders, the skeleton while its
// first page loads, the lazily built list of order cards with its end row, or the empty state.
class OrdersTabContent : public QWidget
{
    Q_OBJECT

public:
    struct Hooks {
        std::function<QWidget *(const api::Order &order)> buildCard; // one order's card
        std::function<void(bool refresh)> load;                      // a pull, a retry or the list's end
        std::function<void()> goShopping;
    };

    // Load-more starts this close to the list's end.
    static constexpr int kLoadMoreDistance = 200;
    static constexpr int kWideListWidth = 1024;
    static constexpr int kMaxRowWidth = 920;

    OrdersTabContent(int tabIndex, Hooks hooks, QWidget *parent = nullptr);

    // Shows the state; an append to the shown list builds only the rows from the old end on.
    void display(const OrdersTabState &state);
    // loading: the skeleton; content: the list.
    core::LoadState shown() const { return m_load.state(); }
    core::LazyListView *listView() const { return m_list; }
    int tabIndex() const { return m_tab; }

private:
    void setView(QWidget *view, core::LoadState shown);
    QWidget *buildErrorPanel(const QString &error);
    QWidget *buildSkeleton();
    QWidget *buildEmpty();
    void buildList();
    QWidget *buildRow(int row);
    void onScrolled(int offset, int maxOffset);

    int m_tab;
    Hooks m_hooks;
    core::PageLoad m_load;
    QPointer<QWidget> m_view;
    core::LazyListView *m_list = nullptr;
    // The state the list shows, and the refresh it belongs to.
    QList<api::Order> m_orders;
    bool m_hasMore = true;
    bool m_isLoading = false;
    quint64 m_refresh = 0;
};

} // namespace porlu::features::orders
