#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QCoroTask>
#include <QHeaderView>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class QVariantAnimation;
class QToolButton;

namespace porlu::core {
class Logger;
class RefreshIndicator;
} // namespace porlu::core

namespace porlu::features::admin {

// One cell of a table row: a plain text (the fast path, painted), a chip (a painted coloured pill) or a widget
// made only while its row is in view (the row's action buttons). Texts are shown as plain text.
struct AdminCell {
    enum class Kind {
        text,
        chip,
        widget,
    };
    using WidgetFactory = std::function<QWidget *(QWidget *parent)>;

    Kind kind = Kind::text;
    QString text;
    QColor color; // the chip's colour
    WidgetFactory makeWidget;
    // A widget cell's content width: its column keeps that much when the table is short of room.
    qreal width = 0;

    static AdminCell plain(QString text);
    static AdminCell chip(QString text, QColor color);
    static AdminCell widget(WidgetFactory factory);
};

// One column of a list page's table.
struct AdminDataTableColumn {
    QString label;
    // A view shown in the header in place of the label, made by the header when its columns are set.
    AdminCell::WidgetFactory labelView;
    // Called with the column's position and the direction asked for; offered only when `sortable`. Pages pass
    // SortHelper::updateSort here.
    std::function<void(int column, bool ascending)> onSort;
    bool sortable = false;
    // The column's fixed width; none lets it share the table's room.
    std::optional<qreal> width;
    // With a width: a longer text is cut there (whole in its tooltip) rather than widen the table, and where the
    // table is wider than its room the column narrows to what its texts need, then by up to two fifths of its
    // width (cutting them) before the table scrolls sideways.
    bool cutsLongText = false;
    // Kept for the page's own use; the table reads none of these.
    Qt::Alignment alignment = Qt::AlignLeft;
    std::optional<int> columnIndex;
    std::optional<bool> sortAscending;
    QString fieldKey;
};

// A row as the table shows it: its cells, one per column, and whether it is selected.
struct AdminTableRow {
    QList<AdminCell> cells;
    bool selected = false;
};

// The table's geometry rules: the width a table takes in its viewport.
struct AdminTableWidths {
    static constexpr qreal kDefaultColumnWidth = 120;
    static constexpr qreal kColumnSpacing = 12;
    static constexpr qreal kOuterMargin = 12;
    static constexpr qreal kHeaderHeight = 44;
    static constexpr int kRowHeight = 48; // within the 44 to 52 a row may take

    // Rows measured for the columns' content widths: a page's rows, not a whole data set's.
    static constexpr int kMeasuredRows = 200;
    // Of those, the rows whose widget cells are built aside to be measured: a few pages' worth.
    static constexpr int kMeasuredWidgetRows = 50;
    // The narrowest a text column gets, its text cut, so that a row's widgets (its buttons) stay in view.
    static constexpr qreal kTextColumnFloor = 48;

    // The sum of the columns' widths (120 without one), 12 between columns and 12 at both edges.
    static qreal naturalWidth(const QList<AdminDataTableColumn> &columns);
    // The same with each column at least as wide as its content (`contents`, one entry per column, 0: none).
    static qreal naturalWidth(const QList<AdminDataTableColumn> &columns, const QList<qreal> &contents);
    // Without a viewport: 800 to 1200; narrower than the viewport: the viewport; else up to 1.5 viewports.
    static qreal clampedWidth(qreal natural, qreal viewport);
};

// The horizontal scroll position's figures for the scrollbar strip, in the strip's track coordinates.
struct AdminScrollbarMetrics {
    qreal maxScrollExtent = 0;
    qreal thumbWidth = 0;
    qreal trackRange = 0;
};

// The rows of a table, with their cells. Roles beyond Qt's: the cell's kind, chip colour, row selection.
class AdminTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        kindRole = Qt::UserRole + 1,
        colorRole,
        selectedRole,
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setContent(QStringList labels, std::vector<AdminTableRow> rows);
    void setRowSelected(int row, bool selected);
    const AdminCell *cell(int row, int column) const;
    bool rowHasWidgets(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList m_labels;
    std::vector<AdminTableRow> m_rows;
    std::vector<bool> m_rowHasWidgets;
};

// Paints text and chip cells: one line cut with an ellipsis, left-aligned, vertically centred.
class AdminCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Row widgets sit at their sizes in their cells, as the painted cells' texts do.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A text or chip cut at its cell's width shows whole in its tooltip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    static bool isCellTextCut(const QStyleOptionViewItem &option, const QModelIndex &index);
};

// The header row: light grey (dark grey in the dark theme), semi-bold labels, the sort arrow on the sorted column.
class AdminTableHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit AdminTableHeader(QWidget *parent = nullptr);
    void setSortState(std::optional<int> column, bool ascending);
    std::optional<int> sortColumn() const { return m_sortColumn; }
    bool sortAscending() const { return m_sortAscending; }
    // One entry per column: the factory of the view shown there instead of its label, or none.
    void setLabelViews(const QList<AdminCell::WidgetFactory> &factories);
    QWidget *labelViewAt(int column) const;
    // Keeps each label view over its section as sections resize (a sideways scroll moves the viewport's children).
    void placeLabelViews();

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QRect labelArea(const QRect &section, int logicalIndex) const;

    std::vector<QPointer<QWidget>> m_labelViews;
    std::optional<int> m_sortColumn;
    bool m_sortAscending = true;
};

// The scrollbar strip under a table wider than its viewport: a track (a tap scrolls there), the thumb (dragged,
// it scrolls at once) and a button at each end scrolling 100 to a side, each move 300 ms, ease-in-out.
class AdminTableScrollbar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 16;
    static constexpr int kInset = 16;
    static constexpr int kButtonWidth = 24;
    static constexpr int kStep = 100;
    static constexpr int kAnimationMs = 300;

    AdminTableScrollbar(QTableView *view, QWidget *parent = nullptr);

    AdminScrollbarMetrics metrics() const;
    QWidget *track() const { return m_track; }
    QWidget *thumb() const { return m_thumb; }
    QToolButton *leftButton() const { return m_left; }
    QToolButton *rightButton() const { return m_right; }
    // The table's width, for the thumb's share of the track.
    void setTableWidth(qreal width);
    // Animates the horizontal position to `target`, clamped to the scroll range.
    void animateTo(qreal target);
    bool isAnimating() const;
    void placeThumb();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qreal positionFor(qreal trackX) const;

    QTableView *m_view;
    QWidget *m_track;
    QWidget *m_thumb;
    QToolButton *m_left;
    QToolButton *m_right;
    QVariantAnimation *m_animation;
    qreal m_tableWidth = 0;
    std::optional<qreal> m_grabOffset;
};

// The table of an admin list page: a header row and data rows of fixed height over a row model, each column at
// least as wide as its texts (a date is never cut while the table has room), as wide as the columns need (at least its viewport, at most one and a half viewports, then scrolled horizontally with a strip
// of its own; a table whose rows hold widgets, their buttons, narrows its text columns first, their texts cut,
// so those stay in view), vertically scrolling by itself or, when it stands in an outer scrolling column, as tall as its
// rows. Text and chip cells are painted; widget cells exist only for rows in view. A tap on a row toggles its
// selection; a tap on a sortable header asks for the opposite direction of the sorted column, else ascending.
// Rows that do not match the columns show the error view instead, logged under "AdminDataTable".
class AdminDataTable : public QWidget
{
    Q_OBJECT

public:
    // The share of its width a column that cuts its texts gives up where room is short.
    static constexpr qreal kCuttableShare = 0.4;
    explicit AdminDataTable(QWidget *parent = nullptr);
    ~AdminDataTable() override;

    void setColumns(QList<AdminDataTableColumn> columns);
    void setRows(std::vector<AdminTableRow> rows);
    // The sorted column and its direction; the header shows the arrow only over a column that sorts.
    void setSort(std::optional<int> column, bool ascending);
    // Both the opposite of the data view's shrink-wrap: the table scrolls vertically itself, else it is as tall
    // as its rows and scrolls with the column around it.
    void setScrollVertically(bool scrolls);
    void setRowSelected(int row, bool selected);
    // Whether a tap on a row toggles its selection (the view has a selection callback).
    void setRowsSelectable(bool selectable) { m_rowsSelectable = selectable; }
    // Pull-to-refresh around the rows; none takes it away.
    void setRefreshAction(std::function<QCoro::Task<>()> action);
    bool hasPullToRefresh() const;
    core::RefreshIndicator *refreshIndicator() const { return m_refresh; }

    const QList<AdminDataTableColumn> &columns() const { return m_columns; }
    QTableView *view() const { return m_view; }
    AdminTableModel *model() const { return m_model; }
    AdminTableHeader *header() const { return m_header; }
    AdminTableScrollbar *scrollbar() const { return m_scrollbar; }
    QWidget *errorView() const { return m_errorView; }
    bool isShowingError() const;

    qreal tableWidth() const { return m_tableWidth; }
    qreal viewportWidth() const { return m_viewportWidth; }
    bool hasHorizontalScroll() const { return m_hasHorizontalScroll; }
    std::optional<qreal> lastTableWidth() const { return m_lastTableWidth; }
    int widthRequests() const { return m_widthRequests; }
    // The width each column's texts, chips and label need (0 for a column of widgets), over the first rows the
    // columns were given. Later rows (another page) keep them, so the columns stand still as the pages turn; a
    // longer text of theirs is cut, whole in its tooltip. New columns or another font measure again.
    const QList<qreal> &contentWidths() const { return m_contentWidths; }
    // Rows whose widget cells exist now.
    std::set<int> rowsWithWidgets() const { return m_widgetRows; }

    // One width computation, as after a frame; the table asks for it itself after showing and each resize.
    void requestWidth();

Q_SIGNALS:
    void rowSelectionToggled(int row, bool selected);
    void widthSettled();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColumnWidths();
    // What the columns that cut their texts may give up together.
    qreal cuttableRoom() const;
    // Whether a column's cells are widgets (buttons, chips): those keep their width, the texts give way.
    bool holdsWidgets(int column) const;
    bool hasWidgetColumns() const;
    // The narrowest a text column gets beside widget columns; the table's width with every text column there.
    qreal textColumnFloor(int column) const;
    qreal tightWidth() const;
    // Measures the columns' content widths; true when they changed.
    bool measureContents();
    void updateScrollState();
    void updateRowWidgets();
    void placeRowWidgets();
    void scheduleRowWidgets();
    void fitHeight();
    void showError(bool error);
    bool validate();
    void postWidthRequest();
    void onHeaderClicked(int section);
    void showSortArrow();

    core::Logger &m_log;
    QList<AdminDataTableColumn> m_columns;
    AdminTableModel *m_model;
    QTableView *m_view;
    AdminTableHeader *m_header;
    AdminTableScrollbar *m_scrollbar;
    QWidget *m_errorView;
    bool m_scrollVertically = true;
    bool m_rowsSelectable = false;
    core::RefreshIndicator *m_refresh = nullptr;
    std::function<QCoro::Task<>()> m_refreshAction;
    bool m_error = false;
    bool m_shownOnce = false;
    bool m_rowWidgetsPending = false;
    std::optional<int> m_sortColumn;
    bool m_sortAscending = true;

    bool m_hasHorizontalScroll = false;
    qreal m_tableWidth = 0;
    qreal m_viewportWidth = 0;
    QList<qreal> m_contentWidths;
    QList<bool> m_widgetColumns;
    // The content widths came from rows: later rows keep them.
    bool m_contentsFromRows = false;
    std::optional<qreal> m_lastTableWidth;
    std::optional<qreal> m_lastViewportWidth;
    int m_widthRequests = 0;
    std::set<int> m_widgetRows;
};

// A table of items (a page's own QTableWidget) set up as the console's tables read once its items are in: no
// selection highlight, each column as wide as its heading and its values plus `spacing`, none stretched over the
// free width (a last column across the whole table read as one value), scrolled sideways when wider.
void fitAdminItemTable(QTableView *table, int spacing = 24);

} // namespace porlu::features::admin
