#pragma once

#include "features/admin/framework/admin_data_table.h"
#include "features/admin/framework/admin_skeleton_loader.h"

#include "core/ui_kit/lazy_list_view.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace porlu::features::admin {

// The body of an admin list: the rows as a table on windows from 650 wide, as cards below. While loading it
// shows only placeholders (a 5-row table skeleton, or 5 card skeletons); without rows only the empty state;
// otherwise the table or the cards, wrapped in pull-to-refresh when a refresh action is set.
//
// Pages built on BaseManagementPage get one from the frame; a page may also place one itself:
//
//     auto *view = new AdminDataView(this);
//     view->setColumns(columns);
//     view->setRows(rows, [this](int row, QWidget *parent) { return makeCard(m_items[row], parent); });
class AdminDataView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTableFromWidth = 650;
    static constexpr int kCardSpacing = 12;

    enum class Mode {
        tableSkeleton,
        cardSkeleton,
        empty,
        table,
        cards,
    };
    using CardFactory = std::function<QWidget *(int row, QWidget *parent)>;
    using RefreshAction = std::function<QCoro::Task<>()>;
    using SelectionCallback = std::function<void(int row, bool selected)>;

    explicit AdminDataView(QWidget *parent = nullptr);

    void setColumns(QList<AdminDataTableColumn> columns);
    // The rows in display order with their cells, and how to make the card of a row.
    void setRows(std::vector<AdminTableRow> rows, CardFactory cards);
    void setLoading(bool loading);
    // None: the catalogue's "No Data".
    void setEmptyMessage(std::optional<QString> message);
    void setRefreshAction(RefreshAction action);
    // True when an outer scrolling column holds the view: the table and the cards grow with their rows.
    void setShrinkWrap(bool shrinkWrap);
    // The sorted column the header marks; none marks no column.
    void setSort(std::optional<int> column, bool ascending);
    // Given, a tap on a row reports the row and its new selection flag.
    void setSelectionCallback(SelectionCallback callback);
    void setRowSelected(int row, bool selected);

    Mode mode() const { return m_mode; }
    bool isTableWidth() const;
    AdminDataTable *table() const { return m_table; }
    QWidget *cardsView() const { return m_cards; }
    // The scrolling list of cards when the view is not shrink-wrapped; it builds only the cards near sight.
    core::LazyListView *cardList() const { return m_cardList; }
    QWidget *placeholder() const { return m_placeholder; }
    EmptyStateWidget *emptyState() const { return m_empty; }
    int rowCount() const { return int(m_rowCount); }
    // Whether pull-to-refresh is around what shows now.
    bool hasPullToRefresh() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refreshMode();
    void buildCards();
    void buildCardList();
    QWidget *makeCardRow(int row);
    void dropPlaceholder();

    QList<AdminDataTableColumn> m_columns;
    size_t m_rowCount = 0;
    CardFactory m_cardFactory;
    bool m_loading = false;
    bool m_shrinkWrap = false;
    std::optional<QString> m_emptyMessage;
    RefreshAction m_refreshAction;
    SelectionCallback m_onSelection;
    std::optional<int> m_sortColumn;
    bool m_sortAscending = true;
    Mode m_mode = Mode::empty;
    bool m_cardsDirty = true;

    AdminDataTable *m_table = nullptr;
    QPointer<QWidget> m_cards;
    QPointer<core::LazyListView> m_cardList;
    QPointer<QWidget> m_placeholder;
    QPointer<EmptyStateWidget> m_empty;
    std::optional<Mode> m_placeholderMode;
};

} // namespace porlu::features::admin
