#pragma once

#include "features/admin/framework/admin_data_view.h"

#include "porlu/api/wire_values.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace porlu::core {
class RefreshIndicator;
}

namespace porlu::features::admin {

class AdminPageState;
class AdminPager;

// The frame of an admin list page, top to bottom in one scrolling column: statistic cards, action bar, filter
// bar, query form, the data view and the pager. Below 600 wide the cards form a two-column grid, the query form
// folds under its "搜尋篩選" line (folded at first) and the column pulls to refresh; from 600 the cards are
// one scrolling row, the form stays open and the data view itself pulls to refresh.
//
// When the page is first shown it resets the shared list state in a step posted after that frame (status to
// the first of statusList() when not in it, page 1, sort column 0 ascending; the page size stays), then runs
// firstLoad(). A page derives from BaseManagementPage<Row>, which turns its rows into cells and cards.
class BaseManagementPageFrame : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNarrowWidth = 600;
    static constexpr int kFoldMs = 200;

    // `state` none: the shared list state of adminPageStateProvider().
    explicit BaseManagementPageFrame(QWidget *parent = nullptr, std::shared_ptr<AdminPageState> state = nullptr);
    ~BaseManagementPageFrame() override;

    AdminPageState &pageState() const { return *m_pageState; }
    const std::shared_ptr<AdminPageState> &sharedPageState() const { return m_pageState; }
    AdminDataView *dataView() const { return m_dataView; }
    AdminPager *pager() const { return m_pager; }
    QScrollArea *scroller() const { return m_scroller; }
    bool isNarrow() const { return m_narrow; }
    bool queryFormExpanded() const { return m_queryFormExpanded; }
    // Folds or unfolds the query form on narrow windows, over 200 ms.
    void toggleQueryForm();
    bool isQueryFormFolding() const;
    bool hasResetRun() const { return m_resetDone; }
    // Whether the column itself pulls to refresh (narrow windows).
    bool hasPagePullToRefresh() const;

    // Shows the rows of dataList() again (after a load, a sort, a change of the page's own data).
    void refreshView();
    // Starts onRefresh() with nobody awaiting it (what the pager does).
    void launchRefresh();
    // The space between the top of the scrolled column and the data view that a turn of the pages scrolls back to.
    static constexpr int kPagingScrollMargin = 16;
    // Asks the four section hooks again (new statistic cards, buttons, filters or query views).
    void rebuildSections();

    // Hooks.
    virtual QString pageTitle() const = 0;
    virtual QList<QWidget *> actions(QWidget *parent);
    virtual QList<QWidget *> statisticsCards(QWidget *parent);
    virtual QList<QWidget *> actionButtonBar(QWidget *parent);
    virtual QList<QWidget *> filterBarItems(QWidget *parent);
    virtual QList<QWidget *> queryFormBar(QWidget *parent);
    virtual QList<AdminDataTableColumn> columns() = 0;
    // By default the shared loading flag.
    virtual bool isLoading() const;
    // Reload with the current page, size and filters; the pager and pull-to-refresh call it.
    virtual QCoro::Task<> onRefresh();
    virtual QStringList statusList() const;
    // Store the page, then refresh.
    virtual void onPageChanged(int page);
    // Store the size with page 1, then refresh; none is ignored.
    virtual void onPageSizeChanged(std::optional<int> size);
    // "N/A", else local "yyyy-MM-dd HH:mm".
    virtual QString formatDate(const std::optional<api::WireDateTime> &value) const;

protected:
    // The page's first load, run once after the reset; by default onRefresh().
    virtual void firstLoad();
    // A pager of the page's own under the data view in place of the frame's (before the page is first shown).
    void replacePager(QWidget *pager);
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class BaseManagementPageRows;
    virtual void populateView(AdminDataView &view) = 0;
    virtual void toggleRowSelection(int row, bool selected) = 0;

    void assemble();
    void arrange(bool narrow);
    void resetSharedState();
    void followState();
    void setSectionWidgets();
    void followFold(const QVariant &height);
    void finishFold();
    void holdForPaging();
    void settlePaging();
    QCoro::Task<> refreshForPaging(quint64 turn);

    std::shared_ptr<AdminPageState> m_pageState;
    bool m_assembled = false;
    bool m_resetDone = false;
    bool m_narrow = false;
    bool m_queryFormExpanded = false;
    QList<QPointer<QWidget>> m_statistics;
    QList<QPointer<QWidget>> m_actionButtons;
    QList<QPointer<QWidget>> m_filterItems;
    QList<QPointer<QWidget>> m_queryViews;
    AdminDataView *m_dataView;
    AdminPager *m_pager;
    QPointer<QWidget> m_ownPager;
    QPointer<QWidget> m_frame;
    QPointer<core::RefreshIndicator> m_pull;
    QPointer<QScrollArea> m_scroller;
    QPointer<QWidget> m_queryHeader;
    QPointer<QWidget> m_queryBody;
    QVariantAnimation *m_foldAnimation = nullptr;
    // A turn of the pages asked for by the pager, until its rows are in: the data view keeps its height (the
    // placeholders take the rows' room, so the column neither shrinks nor scrolls), then the top of the new rows
    // is brought into view.
    struct PagingTurn {
        quint64 turn = 0;
        bool sawLoading = false;
        bool refreshed = false;
    };
    std::optional<PagingTurn> m_paging;
    quint64 m_pagingTurns = 0;
};

// A list page over rows of type Row (comparable with ==, for the selection):
//
//     class StubPage : public BaseManagementPage<StubRow>
//     {
//         QString pageTitle() const override { return u"Stubs"_qs; }
//         QList<AdminDataTableColumn> columns() override { ... }
//         QList<StubRow> dataList() const override { return SortHelper::sortData(kFields, m_rows, &field, pageState()); }
//         QList<AdminCell> buildDataRowCells(const StubRow &row) override { return {AdminCell::plain(row.name), ...}; }
//         QWidget *buildCard(const StubRow &row, QWidget *parent) override { ... }
//         QWidget *buildActionButtons(const StubRow &row, QWidget *parent) override { ... }
//         QCoro::Task<> onRefresh() override { ... AdminListLoad ... setRows(...); refreshView(); }
//     };
template<class Row>
class BaseManagementPage : public BaseManagementPageFrame
{
public:
    using BaseManagementPageFrame::BaseManagementPageFrame;

    // The rows to show, usually SortHelper::sortData over the loaded rows.
    virtual QList<Row> dataList() const = 0;
    // One cell per column.
    virtual QList<AdminCell> buildDataRowCells(const Row &row) = 0;
    // The card of a row on windows below 650.
    virtual QWidget *buildCard(const Row &row, QWidget *parent) = 0;
    // The row's action controls; the page places them in its last cell and its cards.
    virtual QWidget *buildActionButtons(const Row &row, QWidget *parent) = 0;

    bool isItemSelected(const Row &row) const { return m_selectedRows.contains(row); }
    void onItemSelectionChanged(const Row &row, bool selected)
    {
        m_selectedRows.removeAll(row);
        if (selected)
            m_selectedRows.append(row);
        for (qsizetype at = 0; at < m_shown.size(); ++at) {
            if (m_shown[at] == row)
                dataView()->setRowSelected(int(at), selected);
        }
    }
    const QList<Row> &selectedRows() const { return m_selectedRows; }
    // The rows as shown now, in display order.
    const QList<Row> &shownRows() const { return m_shown; }

private:
    void populateView(AdminDataView &view) final
    {
        m_shown = dataList();
        std::vector<AdminTableRow> rows;
        rows.reserve(size_t(m_shown.size()));
        for (const Row &row : std::as_const(m_shown))
            rows.push_back(AdminTableRow{buildDataRowCells(row), isItemSelected(row)});
        view.setRows(std::move(rows), [this](int at, QWidget *parent) -> QWidget * {
            return at >= 0 && at < m_shown.size() ? buildCard(m_shown[at], parent) : nullptr;
        });
    }
    void toggleRowSelection(int row, bool selected) final
    {
        if (row >= 0 && row < m_shown.size())
            onItemSelectionChanged(m_shown[row], selected);
    }

    QList<Row> m_shown;
    QList<Row> m_selectedRows;
};

} // namespace porlu::features::admin
