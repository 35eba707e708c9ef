// The admin data view beside a bare QTableView over the same row model, side by side in one run:
// - 10,000 rows × 10 columns (eight text cells, a chip, an action button) scrolled down by one screen, the
//   bare view showing the same texts with no action widgets;
// - the same rows sorted by a column: the view through SortHelper, its cells built again and the table painted,
//   the bare view through a QSortFilterProxyModel and painted;
// - 100 rows of the same columns built and painted offscreen, against a bare QTableView painting the same texts.
// The budget: scroll and sort each within one frame (16 ms) and at most twice the bare view; the 100 rows at
// most twice the bare view.
#include "bench_mode.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_data_table.h"
#include "features/admin/framework/admin_data_view.h"
#include "features/admin/framework/sort_helper.h"

#include "localizations_scope.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using namespace porlu;
using namespace porlu::features::admin;

namespace {

constexpr int kBenchColumns = 10;
constexpr int kChipColumn = 8;
constexpr int kActionColumn = 9;

struct BenchRow {
    QStringList fields; // the eight text fields and the status
};

QList<BenchRow> benchRows(int count)
{
    QList<BenchRow> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Numbers, dates and names in an order that is not the sorted one.
        const int key = (i * 7919) % count;
        rows.append(
            BenchRow{{QString::number(key), u"product %1"_qs.arg(i), u"store %1"_qs.arg(i % 97),
                      u"2024-%1-%2T10:00:00"_qs.arg(1 + i % 12, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0')),
                      QString::number(key % 500) + u".50"_qs, u"seller%1@example.com"_qs.arg(i % 300),
                      QString::number(i % 40), u"note %1"_qs.arg(i % 11), i % 3 ? u"ACTIVE"_qs : u"PAUSED"_qs}});
    }
    return rows;
}

QString benchField(const QString &field, const BenchRow &row)
{
    return row.fields.value(field.toInt());
}

QList<AdminDataTableColumn> benchColumns()
{
    QList<AdminDataTableColumn> columns;
    for (int at = 0; at < kBenchColumns; ++at)
        columns.append(AdminDataTableColumn{.label = u"Column %1"_qs.arg(at), .sortable = at < kActionColumn});
    return columns;
}

std::vector<AdminTableRow> benchCells(const QList<BenchRow> &rows, bool withActions)
{
    std::vector<AdminTableRow> cells;
    cells.reserve(size_t(rows.size()));
    for (const BenchRow &row : rows) {
        AdminTableRow line;
        line.cells.reserve(kBenchColumns);
        for (int at = 0; at < kChipColumn; ++at)
            line.cells.append(AdminCell::plain(row.fields[at]));
        line.cells.append(AdminCell::chip(row.fields[kChipColumn], QColor(0x38, 0x8E, 0x3C)));
        if (withActions)
            line.cells.append(AdminCell::widget([](QWidget *parent) { return new QPushButton(u"Edit"_qs, parent); }));
        else
            line.cells.append(AdminCell::plain(u"Edit"_qs));
        cells.push_back(std::move(line));
    }
    return cells;
}

QStringList benchLabels()
{
    QStringList labels;
    for (const AdminDataTableColumn &column : benchColumns())
        labels.append(column.label);
    return labels;
}

// What one turn of the running event loop does, deferred deletions included: outside exec() processEvents()
// leaves them, and the widgets the views release would pile up on their viewports turn after turn.
void benchTurn()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool benchShow(QWidget &window, benchmark::State &state)
{
    window.resize(1280, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        state.SkipWithError("no window");
        return false;
    }
    benchTurn();
    return true;
}

// The data view in table mode, scrolling by itself.
struct ViewUnderTest {
    QWidget window;
    AdminDataView *view = nullptr;

    explicit ViewUnderTest(const QList<BenchRow> &rows)
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        view = new AdminDataView(&window);
        column->addWidget(view);
        view->setShrinkWrap(false);
        view->setColumns(benchColumns());
        view->setRows(benchCells(rows, true), {});
    }
    QTableView *table() const { return view->table()->view(); }
};

// A bare QTableView over the same row model, painted by Qt's own delegate.
struct BareUnderTest {
    QWidget window;
    AdminTableModel model;
    QSortFilterProxyModel proxy;
    QTableView *table = nullptr;

    explicit BareUnderTest(const QList<BenchRow> &rows, bool sorted)
    {
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        table = new QTableView(&window);
        column->addWidget(table);
        model.setContent(benchLabels(), benchCells(rows, false));
        if (sorted) {
            proxy.setSourceModel(&model);
            table->setModel(&proxy);
        } else {
            table->setModel(&model);
        }
        table->verticalHeader()->hide();
        table->verticalHeader()->setDefaultSectionSize(AdminTableWidths::kRowHeight);
        table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
};

// One screen down (back to the top at the end), the events it posts handled, and the frame painted.
void benchScrollOnce(QTableView *table, QWidget &window)
{
    QScrollBar *bar = table->verticalScrollBar();
    const int step = table->viewport()->height();
    bar->setValue(bar->value() + step > bar->maximum() ? 0 : bar->value() + step);
    benchTurn();
    window.repaint();
}

void BM_ScrollDataView(benchmark::State &state)
{
    const QList<BenchRow> rows = benchRows(10000);
    ViewUnderTest subject(rows);
    if (!benchShow(subject.window, state))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        benchScrollOnce(subject.table(), subject.window);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["rowsWithWidgets"] = double(subject.view->table()->rowsWithWidgets().size());
}

void BM_ScrollBareTable(benchmark::State &state)
{
    const QList<BenchRow> rows = benchRows(10000);
    BareUnderTest subject(rows, false);
    if (!benchShow(subject.window, state))
        return;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        benchScrollOnce(subject.table, subject.window);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

// What a page does on a header tap: the sort stored, the loaded rows sorted, their cells built and shown.
void BM_SortDataView(benchmark::State &state)
{
    const QList<BenchRow> rows = benchRows(10000);
    ViewUnderTest subject(rows);
    if (!benchShow(subject.window, state))
        return;
    const SortHelper::ColumnFields fields{{0, u"0"_qs}, {1, u"1"_qs}, {2, u"2"_qs}, {3, u"3"_qs}, {4, u"4"_qs}};
    AdminPageState pageState;
    const int column = int(state.range(0));
    bool ascending = false;
    // Where the time goes: the sort, the cells built, the rows shown, the frame painted.
    qint64 sortNs = 0, cellsNs = 0, showNs = 0, paintNs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        pageState.updateSort(ascending, column);
        const QList<BenchRow> sorted = SortHelper::sortData(fields, rows, &benchField, pageState);
        const qint64 afterSort = clock.nsecsElapsed();
        std::vector<AdminTableRow> cells = benchCells(sorted, true);
        const qint64 afterCells = clock.nsecsElapsed();
        subject.view->setRows(std::move(cells), {});
        subject.view->setSort(column, ascending);
        const qint64 afterShow = clock.nsecsElapsed();
        benchTurn();
        subject.window.repaint();
        const qint64 total = clock.nsecsElapsed();
        state.SetIterationTime(double(total) / 1e9);
        sortNs += afterSort;
        cellsNs += afterCells - afterSort;
        showNs += afterShow - afterCells;
        paintNs += total - afterShow;
        ascending = !ascending;
    }
    const double runs = double(qMax<qint64>(state.iterations(), 1)) * 1e6;
    state.counters["sortMs"] = double(sortNs) / runs;
    state.counters["cellsMs"] = double(cellsNs) / runs;
    state.counters["showMs"] = double(showNs) / runs;
    state.counters["paintMs"] = double(paintNs) / runs;
    state.counters["viewportChildren"] = double(subject.table()->viewport()->children().size());
}

void BM_SortBareTable(benchmark::State &state)
{
    const QList<BenchRow> rows = benchRows(10000);
    BareUnderTest subject(rows, true);
    if (!benchShow(subject.window, state))
        return;
    const int column = int(state.range(0));
    bool ascending = false;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        subject.proxy.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        benchTurn();
        subject.window.repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        ascending = !ascending;
    }
}

// 100 rows built from nothing and painted once.
void BM_PaintDataView100(benchmark::State &state)
{
    const QList<BenchRow> rows = benchRows(100);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        {
            ViewUnderTest subject(rows);
            subject.window.resize(1280, 900);
            subject.window.show();
            benchTurn();
            subject.window.repaint();
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

void BM_PaintBareTable100(benchmark::State &state)
{
    const QList<BenchRow> rows = benchRows(100);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        {
            BareUnderTest subject(rows, false);
            subject.window.resize(1280, 900);
            subject.window.show();
            benchTurn();
            subject.window.repaint();
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(BM_ScrollDataView)->Iterations(porlu::bench::iterations(200))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollBareTable)
    ->Iterations(porlu::bench::iterations(200))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Column 0 holds numbers, column 1 names.
BENCHMARK(BM_SortDataView)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(porlu::bench::iterations(20))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortBareTable)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(porlu::bench::iterations(20))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintDataView100)
    ->Iterations(porlu::bench::iterations(30))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintBareTable100)
    ->Iterations(porlu::bench::iterations(30))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
