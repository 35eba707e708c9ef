/*
 * Picks what an admin list shows and keeps one widget for each kind of content. The setters store
 * their input, mark what has become stale and mostly end in refreshMode(), which works out the
 * mode from the loading flag, the row count and the window width and then shows or hides the
 * widgets. Resizing and showing the view run the same step, so crossing the mobile limit swaps
 * table and cards without new data. The table exists from the constructor on and receives its rows
 * at once, while cards, skeletons and the empty state are built when their mode first needs them.
 * Replaced widgets go through deleteLater(), so the members are reset or overwritten by hand.
 */
#include "features/admin/framework/admin_data_view.h"

#include "features/admin/framework/admin_skeleton_loader.h"

#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/responsive_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QVBoxLayout>

namespace porlu::features::admin {

using namespace core;

AdminDataView::AdminDataView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"adminDataView"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_table = new AdminDataTable(this);
    m_table->hide();
    column->addWidget(m_table, 1);
    // The lambda reads m_onSelection when the signal arrives, so one connection serves whatever
    // callback is set later, and none is called while it is empty.
    connect(m_table, &AdminDataTable::rowSelectionToggled, this, [this](int row, bool selected) {
        if (m_onSelection)
            m_onSelection(row, selected);
    });
}

void AdminDataView::setColumns(QList<AdminDataTableColumn> columns)
{
    // Copy before the move on the next line: the skeleton loader needs the column count after the
    // table has taken the list.
    m_columns = columns;
    m_table->setColumns(std::move(columns));
    // Forgetting the placeholder's mode makes refreshMode() replace a skeleton that is showing,
    // which was built for the former number of columns.
    m_placeholderMode.reset();
    refreshMode();
}

void AdminDataView::setRows(std::vector<AdminTableRow> rows, CardFactory cards)
{
    // The size must be read before the rows are moved into the table. The view itself keeps just
    // this count, and the card factory gets row numbers below it.
    m_rowCount = rows.size();
    m_cardFactory = std::move(cards);
    m_table->setRows(std::move(rows));
    m_cardsDirty = true;
    refreshMode();
}

void AdminDataView::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    refreshMode();
}

void AdminDataView::setEmptyMessage(std::optional<QString> message)
{
    m_emptyMessage = std::move(message);
    if (m_empty)
        m_empty->deleteLater();
    // deleteLater() leaves the object alive until the event loop runs, so the QPointer would not
    // be null yet and refreshMode() would show the old text again.
    m_empty = nullptr;
    refreshMode();
}

void AdminDataView::setRefreshAction(RefreshAction action)
{
    m_refreshAction = std::move(action);
    m_table->setRefreshAction(m_refreshAction);
    // Whether the card list sits inside a RefreshIndicator is settled while it is built, so a new
    // action needs new cards.
    m_cardsDirty = true;
    refreshMode();
}

void AdminDataView::setShrinkWrap(bool shrinkWrap)
{
    m_shrinkWrap = shrinkWrap;
    m_table->setScrollVertically(!shrinkWrap);
    m_cardsDirty = true;
    // The card skeleton takes the shrink-wrap flag in its constructor, so one that is showing has
    // to be built again, as do the cards.
    m_placeholderMode.reset();
    refreshMode();
}

void AdminDataView::setSort(std::optional<int> column, bool ascending)
{
    m_sortColumn = column;
    m_sortAscending = ascending;
    m_table->setSort(column, ascending);
}

void AdminDataView::setSelectionCallback(SelectionCallback callback)
{
    m_onSelection = std::move(callback);
    // Rows can be selected just as long as someone listens; an empty callback turns selection off
    // in the table.
    m_table->setRowsSelectable(bool(m_onSelection));
}

void AdminDataView::setRowSelected(int row, bool selected)
{
    m_table->setRowSelected(row, selected);
    // This only marks the cards: they are built again at the next refreshMode(), not in this call.
    if (m_mode == Mode::cards)
        m_cardsDirty = true;
}

bool AdminDataView::isTableWidth() const
{
    const qreal window = ResponsiveHelper::windowWidth(this);
    return !ResponsiveHelper::isMobile(window);
}

bool AdminDataView::hasPullToRefresh() const
{
    if (m_mode == Mode::table)
        return m_table->hasPullToRefresh();
    // The indicator can be m_cards itself or lie below it, so both are looked for. Shrink-wrapped
    // cards are a plain column built without one.
    if (m_mode == Mode::cards && m_cards)
        return m_cards->findChild<RefreshIndicator *>() != nullptr || qobject_cast<RefreshIndicator *>(m_cards);
    return false;
}

void AdminDataView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshMode();
}

void AdminDataView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshMode();
}

// Hides before deleting, because the deletion waits for the event loop and the old skeleton would
// otherwise stay visible beside the new content. With the mode reset, the next loading phase
// builds a fresh one.
void AdminDataView::dropPlaceholder()
{
    if (m_placeholder) {
        m_placeholder->hide();
        m_placeholder->deleteLater();
    }
    m_placeholder = nullptr;
    m_placeholderMode.reset();
}

// Loading outranks an empty list, and an empty list outranks the width. With 0 rows on a wide
// window, loading gives tableSkeleton and its end gives empty; setting 3 rows then gives table,
// and narrowing the window to mobile width gives cards. It can be called at any time, since
// widgets that still fit the mode are reused.
void AdminDataView::refreshMode()
{
    const bool tableWidth = isTableWidth();
    Mode mode = Mode::table;
    if (m_loading)
        mode = tableWidth ? Mode::tableSkeleton : Mode::cardSkeleton;
    else if (m_rowCount == 0)
        mode = Mode::empty;
    else if (!tableWidth)
        mode = Mode::cards;
    m_mode = mode;
    // The cast holds because the constructor installs a QVBoxLayout and nothing here replaces it.
    auto *column = static_cast<QVBoxLayout *>(layout());

    if (mode == Mode::tableSkeleton || mode == Mode::cardSkeleton) {
        // A skeleton of the same mode is kept, so resizing within one width class while loading
        // does not rebuild it.
        if (m_placeholderMode != mode) {
            dropPlaceholder();
            if (mode == Mode::tableSkeleton)
                m_placeholder = new TableSkeletonLoader(int(m_columns.size()), this);
            else
                m_placeholder = new AdminCardSkeletonList(m_shrinkWrap, this);
            m_placeholderMode = mode;
            column->addWidget(m_placeholder, 1);
        }
        m_placeholder->show();
    } else {
        dropPlaceholder();
    }

    if (mode == Mode::empty) {
        if (!m_empty) {
            const auto &l = l10n::catalogue();
            QString title = m_emptyMessage.value_or(l.noData());
            // Covers both an empty catalogue text and a message that was set but is empty.
            if (title.isEmpty())
                title = u"No Data"_qs;
            m_empty = new EmptyStateWidget(u"inbox_outlined"_qs, title, l.noDataRecords(), this);
            column->addWidget(m_empty, 1);
        }
        m_empty->show();
    } else if (m_empty) {
        m_empty->hide();
    }

    m_table->setVisible(mode == Mode::table);

    if (mode == Mode::cards) {
        // Stale cards are rebuilt here, when they are about to show. In table mode, several
        // setRows() calls therefore build no card at all.
        if (m_cardsDirty || !m_cards)
            buildCards();
        m_cards->show();
    } else if (m_cards) {
        m_cards->hide();
    }
}

// Wraps a card for the lazy list and puts the gap below it as a bottom margin inside the row.
// Without a factory, or when it returns null, the row is an empty holder, so row numbers still
// match. The holder has no parent yet and is handed to the caller that way.
QWidget *AdminDataView::makeCardRow(int row)
{
    auto *holder = new QWidget;
    auto *line = new QVBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, kCardSpacing);
    if (QWidget *card = m_cardFactory ? m_cardFactory(row, holder) : nullptr)
        line->addWidget(card);
    return holder;
}

// Replaces the cards by one of two forms and clears the dirty flag. m_cardList stays null in the
// shrink-wrapped form, so cardList() tells the two apart.
void AdminDataView::buildCards()
{
    if (m_cards)
        m_cards->deleteLater();
    m_cardList = nullptr;
    m_cardsDirty = false;
    if (!m_shrinkWrap) {
        buildCardList();
        return;
    }
    // Inside an outer scrolling column: a plain column of every card.
    auto *list = new QWidget(this);
    list->setObjectName(u"adminDataCards"_qs);
    auto *cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(kCardSpacing);
    for (size_t row = 0; row < m_rowCount; ++row) {
        if (QWidget *card = m_cardFactory ? m_cardFactory(int(row), list) : nullptr)
            cards->addWidget(card);
    }
    m_cards = list;
    static_cast<QVBoxLayout *>(layout())->addWidget(list);
}

void AdminDataView::buildCardList()
{
    // On its own the list scrolls, and only the cards in and near sight exist.
    auto *lazy = new LazyListView;
    lazy->setObjectName(u"adminDataCardsScroller"_qs);
    lazy->setFrameShape(QFrame::NoFrame);
    lazy->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lazy->setRowBuilder([this](int row) { return makeCardRow(row); });
    lazy->setRowCount(int(m_rowCount));
    m_cardList = lazy;
    // m_cards is the outermost widget, the one shown, hidden and deleted, while m_cardList keeps
    // pointing at the list inside. Without an action both are the same object.
    if (m_refreshAction) {
        m_cards = new RefreshIndicator(lazy, m_refreshAction, this);
    } else {
        lazy->setParent(this);
        m_cards = lazy;
    }
    static_cast<QVBoxLayout *>(layout())->addWidget(m_cards, 1);
}

} // namespace porlu::features::admin

#include "moc_admin_data_view.cpp"
