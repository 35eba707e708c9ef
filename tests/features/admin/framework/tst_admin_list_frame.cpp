// The admin list frame with real widgets offscreen: the data table's widths and scrollbar, the data view's modes,
// the pager, the statistic cards, and a stub list page loading from the fake marketplace server.
#include "admin_test_support.h"
#include "log_capture.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/base_management_page.h"
#include "features/admin/framework/admin_data_table.h"
#include "features/admin/framework/admin_data_view.h"
#include "features/admin/framework/admin_pager.h"
#include "features/admin/framework/admin_skeleton_loader.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/sort_helper.h"

#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api_client.h"
#include "porlu/api/api_helper.h"
#include "porlu/api/json.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

// A row starts as JSON from stubPageJson, comes back through stubGet into StubListPage::load, is
// sorted by dataList and ends as table cells in buildDataRowCells or as a card in buildCard.
// Equality compares the id, the name and the status together, so a row whose status changed no
// longer equals its earlier self.
struct StubRow {
    qint64 id = 0;
    QString name;
    QString status;
    friend bool operator==(const StubRow &, const StubRow &) = default;
};

// The lookup SortHelper::sortData is handed for reading a row. A field name other than "id" and
// "name" falls through to the status, so a new column needs its own branch here as well as an
// entry in dataList's map.
QString stubField(const QString &field, const StubRow &row)
{
    if (field == u"id"_qs)
        return QString::number(row.id);
    if (field == u"name"_qs)
        return row.name;
    return row.status;
}

// Gives the columns one shared width; std::nullopt leaves them without a set width. The labels
// count from 0, so three columns read "Column 0" to "Column 2".
QList<AdminDataTableColumn> stubColumns(int count, std::optional<qreal> width)
{
    QList<AdminDataTableColumn> columns;
    for (int at = 0; at < count; ++at)
        columns.append(AdminDataTableColumn{.label = u"Column %1"_qs.arg(at), .width = width});
    return columns;
}

// The default actionColumn of -1 matches no column, which leaves plain text throughout. Texts name
// their place, "r2c1" being row 2 and column 1. The button is made when the cell's function is
// called, with the parent it is given as its owner.
std::vector<AdminTableRow> stubTextRows(int rows, int columns, int actionColumn = -1)
{
    std::vector<AdminTableRow> result;
    for (int row = 0; row < rows; ++row) {
        AdminTableRow line;
        for (int column = 0; column < columns; ++column) {
            if (column == actionColumn) {
                line.cells.append(
                    AdminCell::widget([](QWidget *parent) { return new QPushButton(u"Edit"_qs, parent); }));
            } else {
                line.cells.append(AdminCell::plain(u"r%1c%2"_qs.arg(row).arg(column)));
            }
        }
        result.push_back(std::move(line));
    }
    return result;
}

// The total is independent of the number of items, so one page of a longer list can be served: (1,
// 20, 95) gives ids 1 to 20 out of 95. Ids divisible by 3 are PAUSED, so (500, 7, 77) holds ids
// 500 to 506 with 501 and 504 paused.
QByteArray stubPageJson(int first, int count, int total)
{
    QByteArray items;
    for (int at = 0; at < count; ++at) {
        // The comma goes before an item and not after it, so the first has none and a count of 0
        // still gives a valid empty array.
        if (at)
            items += ',';
        const int id = first + at;
        items += "{\"id\":" + QByteArray::number(id) + ",\"name\":\"item " + QByteArray::number(id) + "\",\"status\":\""
                 + (id % 3 ? "ACTIVE" : "PAUSED") + "\"}";
    }
    return "{\"content\":[" + items + "],\"total\":" + QByteArray::number(total) + "}";
}

// Answers stubGet has had, late ones included: a check that a stale answer changed nothing waits for it.
int g_stubAnswers = 0;

// The parameters are taken by value because a coroutine's frame keeps copies of those across a
// suspension, while a reference could outlive what the caller passed. The client is a local for
// the same reason: it has to live until the answer is in.
QCoro::Task<QByteArray> stubGet(QString base, int page, int size, QString status)
{
    api::ApiClient client(base);
    QList<api::QueryParam> query;
    query.append(api::QueryParam{u"page"_qs, QString::number(page)});
    query.append(api::QueryParam{u"size"_qs, QString::number(size)});
    query.append(api::QueryParam{u"status"_qs, status});
    const api::HttpResponse response =
        co_await client.invokeAPI(u"/admin/stubs"_qs, u"GET"_qs, std::move(query), std::nullopt, api::HeaderMap(),
                                  api::HeaderMap(), std::nullopt);
    // Counted before the status is looked at, so an error answer counts too. The count also rises
    // for a request whose page has been closed meanwhile, which closedMidLoadClearsTheFlag waits
    // for.
    ++g_stubAnswers;
    // A status other than 200 leaves as an exception through the task, so the caller gets either a
    // 200 body or a failure, never an error body to parse.
    if (response.statusCode != 200)
        throw std::runtime_error(std::string("status ") + std::to_string(response.statusCode));
    co_return response.bodyBytes;
}

// A list page of the framework over StubRow, loading from "/admin/stubs".
class StubListPage : public BaseManagementPage<StubRow>
{
public:
    // The base is constructed before the members, so sharedPageState() can already be asked for
    // when m_load is initialised. A test that passes its own state can prepare it beforehand and
    // read it after the page is gone.
    StubListPage(QString base, QStringList statuses, std::shared_ptr<AdminPageState> state = nullptr)
        : BaseManagementPage<StubRow>(nullptr, std::move(state))
        , m_base(std::move(base))
        , m_statuses(std::move(statuses))
        , m_load(this, sharedPageState(), u"載入失敗: "_qs)
    {}

    QString pageTitle() const override { return u"Stubs"_qs; }
    QStringList statusList() const override { return m_statuses; }
    // The first card is remembered because load writes the server's total into it; the second
    // keeps its dash. The page must therefore have built its cards before the first answer is
    // handled.
    QList<QWidget *> statisticsCards(QWidget *parent) override
    {
        m_total = new AdminStatCard(AdminStatCard::Style::compact, u"inbox_outlined"_qs, u"Total"_qs, u"0"_qs,
                                    QColor(0x19, 0x76, 0xD2), false, parent);
        return {m_total, new AdminStatCard(AdminStatCard::Style::compact, u"search"_qs, u"Shown"_qs, u"-"_qs,
                                           QColor(0x38, 0x8E, 0x3C), false, parent)};
    }
    QList<QWidget *> queryFormBar(QWidget *parent) override
    {
        auto *search = new QPushButton(u"Search"_qs, parent);
        search->setObjectName(u"stubSearch"_qs);
        return {search};
    }
    // The order here is a contract with two other methods: dataList maps the indexes 0 to 2 to
    // field names, and buildDataRowCells adds its cells in the same order. Actions has neither a
    // handler nor the sortable mark, so its header does not sort.
    QList<AdminDataTableColumn> columns() override
    {
        QList<AdminDataTableColumn> columns;
        // Sorting sends no request: the new order goes into the page state and refreshView shows
        // the loaded rows again through dataList. Note that the handler gets the column first,
        // while updateSort takes the direction first.
        const auto sorter = [this](int column, bool ascending) {
            SortHelper::updateSort(
                ascending, column, [this] { refreshView(); }, pageState());
        };
        columns.append({.label = u"ID"_qs, .onSort = sorter, .sortable = true, .width = 80});
        columns.append({.label = u"Name"_qs, .onSort = sorter, .sortable = true});
        columns.append({.label = u"Status"_qs, .onSort = sorter, .sortable = true, .width = 120});
        columns.append({.label = u"Actions"_qs, .width = 160});
        return columns;
    }
    // Sorts anew from the page state at each call. The method is const, so m_rows keeps the
    // server's order and a change of sort starts from that order again.
    QList<StubRow> dataList() const override
    {
        static const SortHelper::ColumnFields fields{{0, u"id"_qs}, {1, u"name"_qs}, {2, u"status"_qs}};
        return SortHelper::sortData(fields, m_rows, &stubField, pageState());
    }
    // The table wants one cell per column and shows its error view otherwise. The action cell's
    // function keeps its own copy of the row, because the table calls it when the row comes into
    // view and not while the cells are built.
    QList<AdminCell> buildDataRowCells(const StubRow &row) override
    {
        QList<AdminCell> cells{AdminCell::plain(QString::number(row.id)), AdminCell::plain(row.name),
                               AdminCell::chip(row.status, row.status == u"ACTIVE"_qs ? QColor(0x38, 0x8E, 0x3C)
                                                                                      : QColor(0xF5, 0x7C, 0x00))};
        if (!m_dropLastCell)
            cells.append(AdminCell::widget([this, row](QWidget *parent) { return buildActionButtons(row, parent); }));
        return cells;
    }
    // The name and the status go in through one two-argument call, so a name that itself contains
    // "%3" is not filled in a second time. The object name carries the id, so a test can look for
    // one card, such as stubCard_3.
    QWidget *buildCard(const StubRow &row, QWidget *parent) override
    {
        auto *card = new QLabel(u"#%1 %2 (%3)"_qs.arg(row.id).arg(row.name, row.status), parent);
        card->setObjectName(u"stubCard_%1"_qs.arg(row.id));
        // A label left on its default guesses the format, and a name that looks like markup would
        // be shown as formatted text.
        card->setTextFormat(Qt::PlainText);
        card->setMinimumHeight(60);
        return card;
    }
    QWidget *buildActionButtons(const StubRow &row, QWidget *parent) override
    {
        auto *button = new QPushButton(u"Edit"_qs, parent);
        button->setObjectName(u"stubEdit_%1"_qs.arg(row.id));
        return button;
    }
    // Hands on load's task as it is, so whoever awaits the refresh awaits the load itself.
    QCoro::Task<> onRefresh() override { return load(); }

    // Asks for the page the state names and replaces the rows with the answer. The ticket is taken
    // before the request goes out and stays in the coroutine's frame until the load ends, through
    // the early return as well.
    QCoro::Task<> load()
    {
        const AdminListLoad::Ticket ticket = m_load.begin();
        ++m_loadsStarted;
        // Page, size and status are read from the state as the request is made. A change made
        // while it is under way does not alter it and takes a new load to show.
        auto reply = co_await m_load.await(
            stubGet(m_base, pageState().currentPage(), pageState().pageSize(), pageState().selectedStatus()));
        // Without a reply the rows, the total and the card stay as they were. Leaving before any
        // member is touched matters: the page may have been closed during the wait, or a newer
        // load may have filled it.
        if (!reply)
            co_return;
        // The parsed answer is kept in a named variable because the loop below walks a part of it
        // by reference; it has to live until the loop is done.
        const api::Json json = api::parseJson(*reply);
        m_rows.clear();
        for (const api::Json &item : json.at("content")) {
            m_rows.append(StubRow{item.at("id").get<qint64>(),
                                  QString::fromStdString(item.at("name").get<std::string>()),
                                  QString::fromStdString(item.at("status").get<std::string>())});
        }
        // The two std::nullopt leave the page number and the page size alone; the server's answer
        // decides the total only. All of this comes before refreshView, so the view is rebuilt
        // from new rows and a new total together.
        pageState().updatePagination(std::nullopt, std::nullopt, json.at("total").get<int>());
        m_total->setValue(QString::number(pageState().totalCount()));
        refreshView();
    }

    QString m_base;
    QStringList m_statuses;
    AdminListLoad m_load;
    QList<StubRow> m_rows;
    // The card belongs to the widget it was created in, not to this pointer, and a QPointer turns
    // null when the card is deleted.
    QPointer<AdminStatCard> m_total;
    bool m_dropLastCell = false;
    int m_loadsStarted = 0;
};

// The server records the query as raw bytes; parsed this way a test can ask for one parameter
// without depending on their order.
QUrlQuery stubQuery(const porlu::test::RecordedRequest &request)
{
    return QUrlQuery(QString::fromUtf8(request.query));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data first supplies the rows for
// its namesake. The harness is one member for the whole run, so its server is shared by the tests
// and what one leaves there has to be cleared in cleanup.
class AdminListFrameTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;

    // The caller owns the window, and the table or view parented to it is deleted with it. Raw
    // pointers to those children are good as long as the holder is in scope.
    std::unique_ptr<QWidget> window(int width, int height = 700)
    {
        auto holder = std::make_unique<QWidget>();
        holder->resize(width, height);
        return holder;
    }

private Q_SLOTS:
    // Runs once before the tests. If the harness cannot start, the failed check here keeps Qt Test
    // from running the tests at all.
    void initTestCase()
    {
        core::LoggerConfig::configure();
        QVERIFY(m_h.initialise());
    }
    // Runs after each test and each data row, also after a failed one, so a check that returned
    // early leaves neither the dark theme nor a held reply nor old requests to the next. Request
    // counts in the tests rely on starting from 0.
    void cleanup()
    {
        AdminHarness::useTheme(false);
        m_h.server.releaseHeldReplies();
        m_h.server.clearReplies();
        m_h.server.clearRequests();
    }

    void naturalAndClampedWidths_data()
    {
        QTest::addColumn<QList<int>>("widths"); // 0: none
        QTest::addColumn<qreal>("viewport");
        QTest::addColumn<qreal>("natural");
        QTest::addColumn<qreal>("table");
        // The set widths make 350, the unset column counts 120, and spacing adds 12 a column and
        // 12 more, 48 for three: 518. That is below the viewport, so the table is stretched to
        // 1000.
        QTest::newRow("narrower than the viewport") << QList<int>{200, 0, 150} << 1000.0 << 518.0 << 1000.0;
        // Ten columns of 150 make 1500, and with 132 of spacing 1632. The upper limit is one and a
        // half times the viewport, here 1500.
        QTest::newRow("wider than the viewport") << QList<int>(10, 150) << 1000.0 << 1632.0 << 1500.0;
        // Without a viewport the limits are fixed, 800 and 1200. The natural width is 552 + 48 =
        // 600 and is raised to 800.
        QTest::newRow("no viewport, small") << QList<int>{200, 200, 152} << 0.0 << 600.0 << 800.0;
        // The same 1632 as above, now cut at the fixed upper limit of 1200.
        QTest::newRow("no viewport, large") << QList<int>(10, 150) << 0.0 << 1632.0 << 1200.0;
        // The limits are 1500 and 2250 here, and 1632 lies between them, so the natural width
        // stands.
        QTest::newRow("a little wider") << QList<int>(10, 150) << 1500.0 << 1632.0 << 1632.0;
    }
    void naturalAndClampedWidths()
    {
        QFETCH(QList<int>, widths);
        QFETCH(qreal, viewport);
        QList<AdminDataTableColumn> columns;
        // A test row has no way to write a missing width in a list of ints, so 0 stands for one
        // and becomes std::nullopt here.
        for (const int width : widths)
            columns.append(
                AdminDataTableColumn{.label = u"c"_qs, .width = width ? std::optional<qreal>(width) : std::nullopt});
        const qreal natural = AdminTableWidths::naturalWidth(columns);
        QTEST(natural, "natural");
        QTEST(AdminTableWidths::clampedWidth(natural, viewport), "table");
    }

    void tableWidthAndScrollbar_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("viewport");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("strip");
        // Three columns come to 450 + 48 = 498, less than the viewport, so the table fills it and
        // has nothing to scroll.
        QTest::newRow("table narrower") << 3 << 1000 << 1000.0 << false;
        QTest::newRow("table wider") << 10 << 1000 << 1500.0 << true;
    }
    void tableWidthAndScrollbar()
    {
        QFETCH(int, columns);
        QFETCH(int, viewport);
        auto holder = window(viewport, 500);
        auto *table = new AdminDataTable(holder.get());
        auto *column = new QVBoxLayout(holder.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(table);
        table->setColumns(stubColumns(columns, 150));
        table->setRows(stubTextRows(30, columns));
        holder->show();
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        // Waits for a second width request, so the comparison below is not made against a first
        // measure taken while the layout was still settling.
        QTRY_VERIFY(table->widthRequests() >= 2);
        QFETCH(qreal, width);
        QTRY_COMPARE(table->tableWidth(), width);
        QFETCH(bool, strip);
        QTRY_COMPARE(table->scrollbar()->isVisible(), strip);
        QCOMPARE(table->hasHorizontalScroll(), strip);
        // The row without a strip ends here; what follows needs a table wider than its viewport.
        if (!strip)
            return;
        AdminTableScrollbar *bar = table->scrollbar();
        QScrollBar *position = table->view()->horizontalScrollBar();
        // A snapshot of the strip's geometry. The checks below compute from it, which holds as
        // long as the window is not resized.
        const AdminScrollbarMetrics metrics = bar->metrics();
        QCOMPARE(metrics.maxScrollExtent, qreal(position->maximum()));
        const qreal track = bar->track()->width();
        // The thumb stands to its track as the viewport stands to the table. A viewport of 1000
        // over a table of 1500 would give a thumb two thirds of the track long. The tolerance is
        // there because widgets sit on whole pixels.
        QVERIFY(qAbs(metrics.thumbWidth - table->view()->viewport()->width() / 1500.0 * track) < 1);
        QVERIFY(qAbs(bar->thumb()->width() - metrics.thumbWidth) <= 1);
        QCOMPARE(bar->thumb()->x(), 0);
        QCOMPARE(bar->leftButton()->accessibleName(), u"Scroll table left"_qs);
        QCOMPARE(bar->rightButton()->accessibleName(), u"Scroll table right"_qs);
        QCOMPARE(bar->track()->accessibleName(), u"Scroll table to position"_qs);
        QCOMPARE(bar->thumb()->accessibleName(), u"Drag horizontal scrollbar"_qs);

        // The left end stays at 0; the right button moves 100 over 300 ms.
        QTest::mouseClick(bar->leftButton(), Qt::LeftButton);
        QCOMPARE(position->value(), 0);
        QTest::mouseClick(bar->rightButton(), Qt::LeftButton);
        // Checked directly after the click, before the event loop has had a chance to move
        // anything: the button starts an animation and does not jump.
        QVERIFY(bar->isAnimating());
        QTRY_COMPARE(position->value(), 100);
        // A tap on the track goes to x ÷ range × extent.
        const int x = int(metrics.trackRange / 2);
        QTest::mouseClick(bar->track(), Qt::LeftButton, {}, QPoint(x, 8));
        // Computed from the whole-number x that is really clicked. With a range of 301 and an
        // extent of 500, x is 150 and the target 249.17, rounded to 249; half the extent would
        // give 250 and miss by one.
        const int expected =
            qRound(std::clamp(x / metrics.trackRange * metrics.maxScrollExtent, 0.0, metrics.maxScrollExtent));
        QTRY_COMPARE(position->value(), expected);
        QTRY_VERIFY(qAbs(bar->thumb()->x() - expected / metrics.maxScrollExtent * metrics.trackRange) <= 1);
        // A drag of the thumb moves at once, clamped at the end.
        QTest::mousePress(bar->thumb(), Qt::LeftButton, {}, QPoint(2, 8));
        // Built by hand so that the move carries the left button as held down. Its target, twice
        // the track's width, lies past the end, so the clamp is what decides the position.
        QMouseEvent move(QEvent::MouseMove, QPointF(bar->track()->width() * 2, 8),
                         bar->thumb()->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar->thumb(), &move);
        // Compared without waiting, because the event is delivered synchronously and a drag is not
        // animated.
        QCOMPARE(position->value(), position->maximum());
        QTest::mouseRelease(bar->thumb(), Qt::LeftButton, {}, QPoint(2, 8));
        // The right button at the end leaves the position at the maximum.
        QTest::mouseClick(bar->rightButton(), Qt::LeftButton);
        // A plain wait past the animation's length. A retrying comparison would succeed at once,
        // as the position is at the maximum already, and would not notice a later step away from
        // it.
        QTest::qWait(AdminTableScrollbar::kAnimationMs + 50);
        QCOMPARE(position->value(), position->maximum());
    }

    // The first measure may reach 1.5 times the viewport, but a width following a later change is
    // held to 1.2 times. The 1500 is waited for before the resize, so that 900 really arrives as a
    // later change.
    void laterViewportChangeCapsTheWidth()
    {
        auto holder = window(1000, 400);
        auto *table = new AdminDataTable(holder.get());
        (new QVBoxLayout(holder.get()))->addWidget(table);
        holder->layout()->setContentsMargins(0, 0, 0, 0);
        table->setColumns(stubColumns(10, 150));
        table->setRows(stubTextRows(3, 10));
        holder->show();
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        QTRY_COMPARE(table->tableWidth(), 1500.0);
        holder->resize(900, 400);
        // 1632 clamped to 900 … 1350, then held to 1.2 × 900.
        QTRY_COMPARE(table->tableWidth(), 1080.0);
        // The remembered width is the one before the tighter cap: 1.5 × 900 = 1350, while the
        // table is laid out at 1080.
        QCOMPARE(table->lastTableWidth(), std::optional<qreal>(1350));
    }

    void modeAndStatePerWidth_data()
    {
        QTest::addColumn<int>("width");
        // The two sides of the breakpoint: 649 still shows cards, and 650 itself already shows the
        // table.
        QTest::newRow("649") << 649;
        QTest::newRow("650") << 650;
    }
    void modeAndStatePerWidth()
    {
        QFETCH(int, width);
        const bool table = width >= 650;
        // The layout keeps its own margins here, so the view is a little narrower than the window.
        // The 650 is met by the window's width, not by the view's.
        auto holder = window(width, 700);
        auto *view = new AdminDataView(holder.get());
        (new QVBoxLayout(holder.get()))->addWidget(view);
        view->setColumns(stubColumns(4, std::nullopt));
        int refreshes = 0;
        // Set before the first mode is checked, so that the empty state's lack of pull-to-refresh
        // further down comes from the mode and not from a missing action.
        view->setRefreshAction([&refreshes]() -> QCoro::Task<> {
            ++refreshes;
            co_return;
        });
        view->setLoading(true);
        holder->show();
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        QCOMPARE(view->mode(), table ? AdminDataView::Mode::tableSkeleton : AdminDataView::Mode::cardSkeleton);
        if (table) {
            auto *skeleton = qobject_cast<TableSkeletonLoader *>(view->placeholder());
            QVERIFY(skeleton);
            QCOMPARE(skeleton->findChildren<QWidget *>(u"tableSkeletonRow"_qs).size(), TableSkeletonLoader::kRowCount);
            // Five bars for each of the four columns, so the skeleton follows the columns that
            // were set and not a fixed count.
            QCOMPARE(skeleton->findChildren<AdminSkeletonBar *>().size(), 5 * 4);
        } else {
            QCOMPARE(view->placeholder()->findChildren<QWidget *>(u"adminCardSkeleton"_qs).size(),
                     AdminCardSkeletonList::kCardCount);
        }
        // The timer is asked for on the class, not on one bar. It has to run while placeholders
        // show and stop once they are gone, which is checked after the empty state appears.
        QVERIFY(AdminSkeletonBar::isTimerRunning());
        QVERIFY(!view->table()->isVisible());

        // Loaded without rows: the empty state alone, no header, no pull-to-refresh.
        view->setRows({}, {});
        view->setLoading(false);
        QCOMPARE(view->mode(), AdminDataView::Mode::empty);
        QVERIFY(view->emptyState()->isVisible());
        QCOMPARE(view->emptyState()->title(), u"No Data"_qs);
        QCOMPARE(view->emptyState()->subtitle(), u"No data records"_qs);
        QVERIFY(!view->table()->header()->isVisible());
        QVERIFY(!view->hasPullToRefresh());
        QTRY_VERIFY(!AdminSkeletonBar::isTimerRunning());

        // Rows: the table or the cards, with pull-to-refresh.
        view->setRows(stubTextRows(3, 4), [](int row, QWidget *parent) {
            auto *card = new QLabel(u"card %1"_qs.arg(row), parent);
            card->setObjectName(u"stubViewCard"_qs);
            return card;
        });
        QCOMPARE(view->mode(), table ? AdminDataView::Mode::table : AdminDataView::Mode::cards);
        QCOMPARE(view->table()->isVisible(), table);
        if (!table)
            QCOMPARE(view->cardsView()->findChildren<QLabel *>(u"stubViewCard"_qs).size(), 3);
        QVERIFY(view->hasPullToRefresh());
    }

    void cardsOfALongListAreBuiltAsTheyScrollIn()
    {
        auto holder = window(560, 700);
        auto *view = new AdminDataView(holder.get());
        (new QVBoxLayout(holder.get()))->addWidget(view);
        view->setColumns(stubColumns(3, std::nullopt));
        int built = 0;
        view->setRows(stubTextRows(2000, 3), [&built](int row, QWidget *parent) {
            ++built;
            auto *card = new QLabel(u"card %1"_qs.arg(row), parent);
            card->setObjectName(u"stubViewCard_%1"_qs.arg(row));
            // The fixed minimum makes the count predictable: in a window 700 high fewer than ten
            // cards of 80 fit, so the limit of 40 leaves room for some kept ready beyond the
            // edges.
            card->setMinimumHeight(80);
            return card;
        });
        holder->show();
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        QCOMPARE(view->mode(), AdminDataView::Mode::cards);
        core::LazyListView *list = view->cardList();
        QVERIFY(list);
        QTRY_VERIFY(view->findChild<QLabel *>(u"stubViewCard_0"_qs));
        QVERIFY2(list->liveRowCount() < 40, qPrintable(QString::number(list->liveRowCount())));
        // This counts builder calls, while liveRowCount tells what exists now. Together they rule
        // out a list that builds many cards and throws most of them away.
        QVERIFY(built < 40);
        list->setScrollOffset(list->maxScrollOffset());
        QTRY_VERIFY(view->findChild<QLabel *>(u"stubViewCard_1999"_qs));
        // Scrolling to the end must also let go of the first card; otherwise a long scroll would
        // gather up all 2000.
        QTRY_VERIFY(!view->findChild<QLabel *>(u"stubViewCard_0"_qs));
        QVERIFY(list->liveRowCount() < 40);

        // Inside an outer scrolling column the cards are one plain column of every row.
        view->setShrinkWrap(true);
        // With shrink wrap there is no lazy list to ask, so callers must expect a null cardList in
        // that mode. The label count that follows works because each card is one label.
        QVERIFY(!view->cardList());
        QCOMPARE(view->cardsView()->findChildren<QLabel *>().size(), 2000);
    }

    void rowWithMissingCellShowsTheErrorView()
    {
        // The capture has to exist before the rows are set, since the message is logged as the
        // table finds the mismatch.
        porlu::test::LogCapture log;
        auto holder = window(1000, 500);
        auto *table = new AdminDataTable(holder.get());
        (new QVBoxLayout(holder.get()))->addWidget(table);
        table->setColumns(stubColumns(4, std::nullopt));
        std::vector<AdminTableRow> rows = stubTextRows(3, 4);
        // Leaves row 0 with three cells under four columns. One bad row is enough to replace the
        // whole table, and the log counts rows from 1, so it names row 1.
        rows[0].cells.removeLast();
        table->setRows(std::move(rows));
        holder->show();
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        QVERIFY(table->isShowingError());
        QVERIFY(table->errorView()->isVisible());
        QVERIFY(!table->view()->isVisible());
        QVERIFY(table->errorView()
                    ->findChild<QLabel *>(u"adminDataTableErrorText"_qs)
                    ->text()
                    .contains(u"Failed to load the table"_qs));
        QVERIFY2(log.contains(u"表格數據不一致 - 第 1 行有 3 個單元格，但有 4 列"_qs),
                 qPrintable(log.take().join(u'\n')));

        // Having no columns is an error of its own, with its own message, and stays one when there
        // are no rows either.
        table->setColumns({});
        table->setRows({});
        QVERIFY(table->isShowingError());
        QVERIFY(log.contains(u"表格列為空"_qs));
    }

    void actionWidgetsExistOnlyForRowsInView()
    {
        auto holder = window(1000, 600);
        auto *table = new AdminDataTable(holder.get());
        (new QVBoxLayout(holder.get()))->addWidget(table);
        table->setColumns(stubColumns(5, std::nullopt));
        table->setRows(stubTextRows(2000, 5, 4));
        holder->show();
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        QTRY_VERIFY(!table->rowsWithWidgets().empty());
        // The rows that fit whole, plus one for a row cut by the lower edge: a viewport 10.5 rows
        // high gives 10 + 1 = 11.
        const int inView = table->view()->viewport()->height() / AdminTableWidths::kRowHeight + 1;
        QVERIFY(int(table->rowsWithWidgets().size()) <= inView);
        QVERIFY(table->rowsWithWidgets().count(0));
        // Compares the table's own record with the buttons that really exist under the viewport,
        // so a button left behind by a forgotten row would show.
        QCOMPARE(table->view()->viewport()->findChildren<QPushButton *>().size(), int(table->rowsWithWidgets().size()));
        // The scroll bar counts in pixels, so 1000 row heights bring row 1000 to the top. Row 0
        // must then have given up its button.
        table->view()->verticalScrollBar()->setValue(1000 * AdminTableWidths::kRowHeight);
        QTRY_VERIFY(table->rowsWithWidgets().count(1000));
        QVERIFY(!table->rowsWithWidgets().count(0));
        QTRY_COMPARE(table->view()->viewport()->findChildren<QPushButton *>().size(),
                     int(table->rowsWithWidgets().size()));
    }

    // A row's widgets are measured row by row, styled: a status further down the page, longer and in bold with
    // a padded pill, keeps its whole width; short of room the text columns narrow, their texts cut, before the
    // table scrolls sideways, and the buttons at the row's end stay in view.
    void everyRowsWidgetsKeepTheirWidth_data()
    {
        QTest::addColumn<int>("viewport");
        QTest::newRow("room to spare") << 1400;
        QTest::newRow("short of room") << 800;
    }
    void everyRowsWidgetsKeepTheirWidth()
    {
        QFETCH(int, viewport);
        auto holder = window(viewport, 500);
        auto *table = new AdminDataTable(holder.get());
        (new QVBoxLayout(holder.get()))->addWidget(table);
        holder->layout()->setContentsMargins(0, 0, 0, 0);
        QList<AdminDataTableColumn> columns = stubColumns(4, 160);
        // Status and Actions have no set width, so their room comes from the widgets in them,
        // while the four text columns ask for 160 each.
        columns.append(AdminDataTableColumn{.label = u"Status"_qs});
        columns.append(AdminDataTableColumn{.label = u"Actions"_qs});
        table->setColumns(columns);
        std::vector<AdminTableRow> rows = stubTextRows(6, 6, 5);
        for (size_t row = 0; row < rows.size(); ++row) {
            // The long status stands in the fifth row on purpose: a table that measured its first
            // row alone would cut it.
            const QString status = row == 4 ? u"In progress since the first of January"_qs : u"Done"_qs;
            // The function runs later, when the table builds the row's widgets, so it keeps copies
            // of the text and the row number and not references to loop variables.
            rows[row].cells[4] = AdminCell::widget([status, row](QWidget *parent) {
                auto *label = new QLabel(status, parent);
                label->setObjectName(u"stubStatus_%1"_qs.arg(row));
                // Padding and bold type widen the label once the style is applied. Measured before
                // that, it would get too narrow a column.
                label->setStyleSheet(u"QLabel { padding: 3px 10px; font-weight: bold; }"_qs);
                return label;
            });
        }
        table->setRows(std::move(rows));
        holder->show();
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        QTRY_VERIFY(table->widthRequests() >= 2);
        QTRY_VERIFY(table->rowsWithWidgets().count(4));
        auto *status = table->view()->viewport()->findChild<QLabel *>(u"stubStatus_4"_qs);
        QVERIFY(status);
        QTRY_VERIFY2(status->width() >= status->sizeHint().width(),
                     qPrintable(u"%1 of %2"_qs.arg(status->width()).arg(status->sizeHint().width())));
        QVERIFY(table->contentWidths().value(4) >= status->sizeHint().width());
        QCOMPARE(table->hasHorizontalScroll(), false);
        QVERIFY(!table->scrollbar()->isVisible());
        const QRect seen = table->view()->viewport()->rect();
        // The buttons are children of the viewport, so their geometry can be compared with its
        // rectangle directly. The whole button has to lie inside, not just its left edge.
        for (QPushButton *button : table->view()->viewport()->findChildren<QPushButton *>())
            QVERIFY2(seen.contains(button->geometry()), qPrintable(u"%1 in %2"_qs.arg(button->x()).arg(seen.width())));
        // The text columns gave way only as far as the room asked.
        const int text = table->header()->sectionSize(1) - int(AdminTableWidths::kColumnSpacing);
        if (viewport >= 1400)
            QVERIFY2(text >= 160, qPrintable(QString::number(text)));
        else
            QVERIFY2(text < 160 && text >= int(AdminTableWidths::kTextColumnFloor) - 1,
                     qPrintable(QString::number(text)));
    }

    void actionWidgetsSitInTheirCellsAtTheirOwnSize()
    {
        auto holder = window(1000, 400);
        auto *table = new AdminDataTable(holder.get());
        (new QVBoxLayout(holder.get()))->addWidget(table);
        table->setColumns(stubColumns(5, std::nullopt));
        table->setRows(stubTextRows(3, 5, 4));
        holder->show();
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        QTRY_VERIFY(table->rowsWithWidgets().count(1));
        // The cast succeeds only if the button itself is the cell's widget, so a wrapper put
        // around it would fail the next check.
        auto *button = qobject_cast<QPushButton *>(table->view()->indexWidget(table->model()->index(1, 4)));
        QVERIFY(button);
        // Reads the cell and the button afresh at each call, so it can be retried after a change.
        // The button keeps its hinted width unless the cell is too small: a hint of 90 stays 90 in
        // a cell of 190 and becomes 68 in one of 80.
        const auto placedInItsCell = [table, button] {
            const QRect cell = table->view()->visualRect(table->model()->index(1, 4));
            const QRect placed = button->geometry();
            return cell.contains(placed) && placed.left() > cell.left() && placed.width() < cell.width()
                   && qAbs(placed.center().y() - cell.center().y()) <= 1
                   && placed.width() == qMin(button->sizeHint().width(), cell.width() - 12);
        };
        QTRY_VERIFY(placedInItsCell());
        // A longer text asks for more room: the button grows in place.
        const int before = button->width();
        button->setText(u"Edit this row's details"_qs);
        QTRY_VERIFY(button->width() > before);
        QVERIFY(placedInItsCell());
        // A wider column moves nothing out of its cell.
        table->header()->resizeSection(3, table->header()->sectionSize(3) + 40);
        QTRY_VERIFY(placedInItsCell());
    }

    void headerTapsToggleTheDirection()
    {
        auto holder = window(1000, 400);
        auto *table = new AdminDataTable(holder.get());
        (new QVBoxLayout(holder.get()))->addWidget(table);
        QList<std::pair<int, bool>> asked;
        QList<AdminDataTableColumn> columns = stubColumns(3, std::nullopt);
        for (AdminDataTableColumn &column : columns) {
            column.sortable = true;
            // The handler does what a page does: it notes the request and reports the new order
            // back through setSort. The next tap takes its direction from that reported order.
            column.onSort = [&](int at, bool ascending) {
                asked.append({at, ascending});
                table->setSort(at, ascending);
            };
        }
        // This column keeps its handler and loses just the mark, so a tap that still reached the
        // handler would show in the list.
        columns[2].sortable = false;
        table->setColumns(columns);
        table->setRows(stubTextRows(2, 3));
        table->setSort(0, true);
        holder->show();
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        QHeaderView *header = table->header();
        // Aims 20 pixels inside the section's left edge, away from the border where a press could
        // be taken for a resize.
        const auto tap = [header](int section) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(section) + 20, header->height() / 2));
        };
        tap(0);
        tap(0);
        tap(1);
        tap(2);
        // Starting from column 0 ascending, the first tap turns it to descending and the second
        // back. Column 1 is new and starts ascending, and the tap on column 2 asks for nothing.
        const QList<std::pair<int, bool>> expected{{0, false}, {0, true}, {1, true}};
        QCOMPARE(asked, expected);
        QCOMPARE(table->header()->sortColumn(), std::optional<int>(1));
    }

    // The arrow says the rows stand in that column's order: a column that does not sort never shows one, also
    // when the shared state names it (the first column, ascending, by default).
    void onlyASortingColumnShowsTheArrow_data()
    {
        QTest::addColumn<int>("sorted");
        QTest::addColumn<bool>("sortable");
        QTest::addColumn<bool>("handled");
        QTest::newRow("sortable and handled") << 0 << true << true;
        QTest::newRow("not sortable") << 0 << false << false;
        QTest::newRow("sortable without a handler") << 0 << true << false;
        QTest::newRow("another column") << 1 << false << false;
        // The table has three columns, so a sorted index of 7 gives no arrow, though the columns
        // themselves can sort and a tap on the first is still answered.
        QTest::newRow("beyond the columns") << 7 << true << true;
    }
    void onlyASortingColumnShowsTheArrow()
    {
        QFETCH(int, sorted);
        QFETCH(bool, sortable);
        QFETCH(bool, handled);
        auto holder = window(1000, 400);
        auto *table = new AdminDataTable(holder.get());
        (new QVBoxLayout(holder.get()))->addWidget(table);
        QList<AdminDataTableColumn> columns = stubColumns(3, std::nullopt);
        int asked = 0;
        for (AdminDataTableColumn &column : columns) {
            column.sortable = sortable;
            if (handled)
                column.onSort = [&asked](int, bool) { ++asked; };
        }
        table->setColumns(columns);
        table->setRows(stubTextRows(2, 3));
        table->setSort(sorted, true);
        holder->show();
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        // All three conditions have to hold: the mark, a handler to answer the tap, and an index
        // that exists.
        const bool arrow = sortable && handled && sorted < 3;
        QCOMPARE(table->header()->sortColumn(), arrow ? std::optional<int>(sorted) : std::nullopt);
        // A tap asks a sorting column for its order and nothing of any other.
        QHeaderView *header = table->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 20, header->height() / 2));
        // The tap goes to column 0 whichever column is sorted, so the expected count depends on
        // that column's mark and handler alone.
        QCOMPARE(asked, sortable && handled ? 1 : 0);
        // New columns that do not sort take the arrow away.
        for (AdminDataTableColumn &column : columns)
            column.sortable = false;
        table->setColumns(columns);
        // setSort is not called again, so setColumns itself has to judge the arrow anew against
        // the new columns.
        QCOMPARE(table->header()->sortColumn(), std::nullopt);
    }

    void headerLabelViewFollowsItsSection()
    {
        auto holder = window(1000, 400);
        auto *table = new AdminDataTable(holder.get());
        (new QVBoxLayout(holder.get()))->addWidget(table);
        QList<AdminDataTableColumn> columns = stubColumns(10, 150);
        // The function builds the header's own widget for this one section; its neighbours keep
        // their text labels, as the check on section 2 shows.
        columns[3].labelView = [](QWidget *parent) {
            auto *label = new QLabel(u"Custom"_qs, parent);
            label->setObjectName(u"customHeader"_qs);
            return label;
        };
        table->setColumns(columns);
        table->setRows(stubTextRows(5, 10));
        holder->show();
        QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
        // The scroll further down goes to 200, and with a smaller maximum it would be clamped and
        // the view would move by less.
        QTRY_VERIFY(table->view()->horizontalScrollBar()->maximum() > 200);
        AdminTableHeader *header = table->header();
        QVERIFY(!header->labelViewAt(2));
        auto *view = header->findChild<QLabel *>(u"customHeader"_qs);
        QVERIFY(view);
        QCOMPARE(header->labelViewAt(3), view);
        // The view has to lie strictly between the section's edges and within the header's height,
        // so it covers neither the neighbours nor the section's borders.
        const auto inSection = [header, view] {
            const int left = header->sectionViewportPosition(3);
            return view->isVisible() && view->x() > left && view->geometry().right() < left + header->sectionSize(3)
                   && view->y() >= 0 && view->geometry().bottom() < header->height();
        };
        QTRY_VERIFY(inSection());
        const int before = view->x();
        // Scrolled sideways, the view moves with its section.
        table->view()->horizontalScrollBar()->setValue(200);
        QTRY_COMPARE(view->x(), before - 200);
        QVERIFY(inSection());
        // New columns without one drop it.
        table->setColumns(stubColumns(10, 150));
        QTRY_VERIFY(!header->findChild<QLabel *>(u"customHeader"_qs));
    }
    void pagerState_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("forward");
        // With no rows the pager still stands on page 1, of 0 pages, and offers no way in either
        // direction.
        QTest::newRow("no rows") << 0 << 10 << 1 << u"1 / 0"_qs << false << false;
        // Pages are rounded up: 25 rows at 10 a page make 3, the last one holding 5.
        QTest::newRow("first of three") << 25 << 10 << 1 << u"1 / 3"_qs << false << true;
        QTest::newRow("last of three") << 25 << 10 << 3 << u"3 / 3"_qs << true << false;
        QTest::newRow("middle") << 120 << 50 << 2 << u"2 / 3"_qs << true << true;
        // An exact division adds no empty page: 100 rows at 20 make 5, and on page 5 the way
        // forward is closed.
        QTest::newRow("exact pages") << 100 << 20 << 5 << u"5 / 5"_qs << true << false;
    }
    void pagerState()
    {
        QFETCH(int, total);
        QFETCH(int, size);
        QFETCH(int, page);
        AdminPager pager;
        pager.setPaging(page, size, total);
        QTEST(pager.pageText(), "text");
        QCOMPARE(pager.totalText(), u"共 %1 筆"_qs.arg(total));
        QTEST(pager.firstButton()->isEnabled(), "back");
        QTEST(pager.previousButton()->isEnabled(), "back");
        QTEST(pager.nextButton()->isEnabled(), "forward");
        QTEST(pager.lastButton()->isEnabled(), "forward");
        QCOMPARE(pager.sizeBox()->currentText(), QString::number(size));
        QCOMPARE(pager.firstButton()->accessibleName(), u"前往第一頁"_qs);
        QCOMPARE(pager.previousButton()->toolTip(), u"上一步"_qs);
        QCOMPARE(pager.nextButton()->accessibleName(), u"前往下一頁"_qs);
        QCOMPARE(pager.lastButton()->toolTip(), u"最後一頁"_qs);
        // The two widths are the sides of the breakpoint, 500 being the first with room for one
        // line. A hidden widget gets its resize event when shown, a visible one at once, so
        // neither check needs to wait.
        pager.resize(499, 120);
        pager.show();
        QVERIFY(!pager.isOneLine());
        pager.resize(500, 120);
        QVERIFY(pager.isOneLine());
    }

    void statCards()
    {
        AdminStatCard compact(AdminStatCard::Style::compact, u"search"_qs, u"A very long title that does not fit"_qs,
                              u"1,234,567,890,123"_qs, Qt::blue, false);
        AdminStatCard tall(AdminStatCard::Style::tall, u"search"_qs, u"Title"_qs, u"12"_qs, Qt::red, true);
        compact.show();
        tall.show();
        QCOMPARE(compact.width(), AdminStatCard::kCompactWidth);
        QVERIFY(compact.height() <= AdminStatCard::kCompactMaxHeight);
        QCOMPARE(tall.width(), AdminStatCard::kTallWidth);
        QVERIFY(tall.height() >= AdminStatCard::kTallMinHeight);
        auto *title = compact.findChild<porlu::core::ElidedLabel *>(u"adminStatCardTitle"_qs);
        QVERIFY(title);
        QVERIFY(!title->isElided());
        // A title wraps on to the lines it needs, the card growing to hold them.
        AdminStatCard longer(AdminStatCard::Style::compact, u"search"_qs,
                             u"A very long title that does not fit on two lines of a compact card at all"_qs, u"1"_qs,
                             Qt::blue, false);
        longer.show();
        auto *wrapped = longer.findChild<porlu::core::ElidedLabel *>(u"adminStatCardTitle"_qs);
        QVERIFY(wrapped && !wrapped->isElided());
        // More than two lines shows that the card grows past that point; the next checks see that
        // the label really got the height those lines need.
        QVERIFY(wrapped->linesFor(wrapped->width()).size() > 2);
        QVERIFY(wrapped->height() >= wrapped->heightForWidth(wrapped->width()));
        QVERIFY(longer.height() > compact.height());
        // A title longer than the lines a card gives it is cut, and whole in its tooltip.
        AdminStatCard longest(AdminStatCard::Style::compact, u"search"_qs, QString(u"word "_qs).repeated(60).trimmed(),
                              u"1"_qs, Qt::blue, false);
        longest.show();
        auto *cut = longest.findChild<porlu::core::ElidedLabel *>(u"adminStatCardTitle"_qs);
        QVERIFY(cut && cut->isElided());
        QCOMPARE(cut->linesFor(cut->width()).size(), AdminStatCard::kTitleLines);
        // No pointer hovers in an offscreen run, so the tooltip request is sent to the label
        // directly.
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), cut->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(cut, &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        // The tooltip is built from the label's full text, not from the cut one on show.
        QCOMPARE(QToolTip::text(), porlu::core::plainToolTip(cut->text()));
        // Tooltips are shared by the whole application, so this one is taken down before another
        // test runs.
        QToolTip::hideText();
        QCOMPARE(compact.elevation(), 1);
        QCOMPARE(tall.elevation(), 2);
        tall.setValue(u"13"_qs);
        QCOMPARE(tall.findChild<QLabel *>(u"adminStatCardValue"_qs)->text(), u"13"_qs);
    }

    void resetBeforeTheFirstLoad_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QString>("expected");
        // The state's status is not one this page offers, so the reset falls back to "All", the
        // list's first entry.
        QTest::newRow("status not in the list") << u"全部"_qs << QStringList{u"All"_qs, u"ACTIVE"_qs} << u"All"_qs;
        QTest::newRow("status in the list") << u"ACTIVE"_qs << QStringList{u"All"_qs, u"ACTIVE"_qs} << u"ACTIVE"_qs;
        // A page without a status list has nothing to check against, so the status is left as it
        // was.
        QTest::newRow("empty list keeps it") << u"PAUSED"_qs << QStringList{} << u"PAUSED"_qs;
    }
    void resetBeforeTheFirstLoad()
    {
        QFETCH(QString, status);
        QFETCH(QStringList, statuses);
        auto state = std::make_shared<AdminPageState>();
        // Another page left the shared state on a later page, sorted otherwise, with 20 rows a page.
        state->updatePagination(4, 20, 95);
        state->updateSort(false, 2);
        state->updateSelectedStatus(status);
        m_h.server.onJson("GET", "/admin/stubs", stubPageJson(1, 20, 95));
        StubListPage page(m_h.server.baseUrl(), statuses, state);
        page.resize(1280, 800);
        page.show();
        // Directly after show() the reset has not run and the state still holds page 4. It comes
        // with the event loop, and the load has to come after it.
        QVERIFY(!page.hasResetRun());
        QCOMPARE(state->currentPage(), 4);
        QTRY_VERIFY(page.hasResetRun());
        QTRY_COMPARE(m_h.server.requests().size(), 1);
        // The first request is read, not the latest, so a load sent ahead of the reset would give
        // itself away by asking for page 4.
        const QUrlQuery query = stubQuery(m_h.server.requests().first());
        QCOMPARE(query.queryItemValue(u"page"_qs), u"1"_qs);
        // The page number, the sorting and an unknown status are reset; the rows per page are
        // kept, so 20 goes out with the request.
        QCOMPARE(query.queryItemValue(u"size"_qs), u"20"_qs);
        QFETCH(QString, expected);
        QCOMPARE(QUrlQuery(query).queryItemValue(u"status"_qs, QUrl::FullyDecoded), expected);
        QCOMPARE(state->selectedStatus(), expected);
        QCOMPARE(state->sortColumnIndex(), 0);
        QVERIFY(state->sortAscending());
        QTRY_COMPARE(page.dataView()->rowCount(), 20);
        QVERIFY(page.selectedRows().isEmpty());
    }

    void pageSizeChangeGoesToPageOneWithOneReload()
    {
        auto state = std::make_shared<AdminPageState>();
        m_h.server.onJson("GET", "/admin/stubs", stubPageJson(1, 10, 95));
        StubListPage page(m_h.server.baseUrl(), {}, state);
        page.resize(1280, 800);
        page.show();
        QTRY_COMPARE(page.dataView()->rowCount(), 10);
        QTRY_COMPARE(page.pager()->pageText(), u"1 / 10"_qs);
        QTest::mouseClick(page.pager()->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(m_h.server.requests().size(), 2);
        QTRY_COMPARE(page.pager()->pageText(), u"2 / 10"_qs);
        QTest::mouseClick(page.pager()->lastButton(), Qt::LeftButton);
        QTRY_COMPARE(m_h.server.requests().size(), 3);
        // 95 rows at 10 a page make ten pages, so the last button asks for page 10. The server
        // gives the same ten items for any page; the test looks at the requests and the pager.
        QCOMPARE(stubQuery(m_h.server.lastRequest()).queryItemValue(u"page"_qs), u"10"_qs);
        m_h.server.clearRequests();
        QComboBox *sizes = page.pager()->sizeBox();
        sizes->setCurrentIndex(sizes->findData(50));
        // Setting the index from code does not emit activated, which a combo box sends for a
        // user's choice, so the signal is emitted here.
        Q_EMIT sizes->activated(sizes->currentIndex());
        QTRY_COMPARE(m_h.server.requests().size(), 1);
        // The retrying check ends at the first request. This pause gives a second one, from the
        // change of page beside the change of size, time to turn up.
        QTest::qWait(50);
        QCOMPARE(m_h.server.requests().size(), 1);
        QCOMPARE(state->pageSize(), 50);
        QCOMPARE(state->currentPage(), 1);
        const QUrlQuery query = stubQuery(m_h.server.lastRequest());
        QCOMPARE(query.queryItemValue(u"page"_qs), u"1"_qs);
        QCOMPARE(query.queryItemValue(u"size"_qs), u"50"_qs);
    }

    void onlyTheLatestLoadShows()
    {
        auto state = std::make_shared<AdminPageState>();
        porlu::test::CannedReply held;
        held.body = stubPageJson(1, 3, 3);
        held.held = true;
        // Replies are used up in the order queued, so the first load gets the held one and the
        // refresh the second. Their totals, 3 and 77, tell which of them is on show.
        m_h.server.enqueue("GET", "/admin/stubs", held);
        m_h.server.enqueue("GET", "/admin/stubs", {.body = stubPageJson(500, 7, 77)});
        StubListPage page(m_h.server.baseUrl(), {}, state);
        page.resize(1280, 800);
        page.show();
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(state->isLoading());
        page.launchRefresh();
        QTRY_COMPARE(page.dataView()->rowCount(), 7);
        QCOMPARE(state->totalCount(), 77);
        QVERIFY(!state->isLoading());
        // Noted before the release, so the wait that follows is for the stale answer and not for
        // the one already shown. Without that wait the checks below could pass before the stale
        // answer had come in.
        const int answers = g_stubAnswers;
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(g_stubAnswers > answers);
        QCOMPARE(m_h.server.requests().size(), 2);
        QCOMPARE(page.dataView()->rowCount(), 7);
        QCOMPARE(page.shownRows().first().id, 500);
        QCOMPARE(state->totalCount(), 77);
        QVERIFY(!state->isLoading());
    }

    void closedMidLoadClearsTheFlag()
    {
        auto state = std::make_shared<AdminPageState>();
        porlu::test::CannedReply held;
        held.body = stubPageJson(1, 3, 3);
        held.held = true;
        m_h.server.on("GET", "/admin/stubs", held);
        // Held by a pointer so the page can be destroyed while its request is still open; the
        // state belongs to the test as well and lives on.
        auto page = std::make_unique<StubListPage>(m_h.server.baseUrl(), QStringList{}, state);
        page->show();
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(state->isLoading());
        page.reset();
        // Checked with no event loop in between: destroying the page has to clear the flag itself,
        // or the next page on this shared state would stand there loading.
        QVERIFY(!state->isLoading());
        const int answers = g_stubAnswers;
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(g_stubAnswers > answers);
        QVERIFY(!state->isLoading());
        // The held answer carries a total of 3, so a 0 shows that the late answer wrote nothing
        // into the state.
        QCOMPARE(state->totalCount(), 0);
    }

    void narrowLayoutAndSelection()
    {
        auto state = std::make_shared<AdminPageState>();
        m_h.server.onJson("GET", "/admin/stubs", stubPageJson(1, 5, 5));
        StubListPage page(m_h.server.baseUrl(), {}, state);
        page.resize(560, 800);
        page.show();
        QTRY_COMPARE(page.dataView()->rowCount(), 5);
        QVERIFY(page.isNarrow());
        QVERIFY(page.hasPagePullToRefresh());
        QVERIFY(!page.queryFormExpanded());
        QVERIFY(!page.findChild<QPushButton *>(u"stubSearch"_qs)->isVisible());
        // The form unfolds over 200 ms to its full height, and folds away again.
        page.toggleQueryForm();
        // The animation begins within the toggle, and the form's content is visible from its
        // start, before the full height is reached.
        QVERIFY(page.isQueryFormFolding());
        QVERIFY(page.findChild<QPushButton *>(u"stubSearch"_qs)->isVisible());
        QWidget *form = page.findChild<QWidget *>(u"adminQueryForm"_qs);
        QTRY_VERIFY(!page.isQueryFormFolding());
        QCOMPARE(form->height(), form->sizeHint().height());
        page.toggleQueryForm();
        // The expanded flag changes at once, while the form itself is hidden only when the folding
        // has finished. Code that needs the form out of sight must wait for the end.
        QVERIFY(!page.queryFormExpanded());
        QVERIFY(page.isQueryFormFolding());
        QTRY_VERIFY(!form->isVisible());
        page.toggleQueryForm();
        QTRY_VERIFY(!page.isQueryFormFolding());
        QCOMPARE(page.findChild<QWidget *>(u"adminQueryFormToggle"_qs)->accessibleName(), u"展開或收合搜尋篩選"_qs);
        QTRY_VERIFY(page.findChild<QLabel *>(u"stubCard_3"_qs));
        // At 600 the page has left its narrow layout, though the data view still needs 650 for its
        // table, so the two breakpoints are separate.
        page.resize(600, 800);
        QVERIFY(!page.isNarrow());
        QVERIFY(!page.hasPagePullToRefresh());
        // The statistic cards take their own width again in the row.
        for (AdminStatCard *card : page.findChildren<AdminStatCard *>())
            QTRY_COMPARE(card->width(), AdminStatCard::kCompactWidth);
        QVERIFY(page.findChild<QPushButton *>(u"stubSearch"_qs)->isVisible());

        // A tap on a row toggles its selection.
        page.resize(1280, 800);
        QTRY_VERIFY(page.dataView()->table()->isVisible());
        QTableView *view = page.dataView()->table()->view();
        // The second row's name, a plain text cell, is used so that the click reaches the table
        // and not a widget lying on it.
        const QRect cell = view->visualRect(view->model()->index(1, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(page.selectedRows().size(), 1);
        // The row is taken from shownRows, which has the order on screen, so index 1 is the row
        // that was clicked.
        QVERIFY(page.isItemSelected(page.shownRows()[1]));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(page.selectedRows().isEmpty());
    }

    void renders_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        // Six renders in all. 1280 has the table, 640 lies between the page's narrow layout and
        // the 650 the table needs, and 560 is the narrow layout.
        for (const int width : {1280, 640, 560}) {
            for (const bool dark : {false, true})
                QTest::addRow("%d %s", width, dark ? "dark" : "light") << width << dark;
        }
    }
    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        // The theme is set before the page is built, so its widgets are created under it; cleanup
        // puts the light one back.
        AdminHarness::useTheme(dark);
        auto state = std::make_shared<AdminPageState>();
        // Sets 100 rows a page before the page exists. The reset before the first load keeps that
        // size, and the 240 rows served make three pages.
        state->updatePagination(1, 100);
        m_h.server.onJson("GET", "/admin/stubs", stubPageJson(1, 100, 240));
        StubListPage page(m_h.server.baseUrl(), {}, state);
        page.resize(width, 900);
        page.show();
        QTRY_COMPARE(page.dataView()->rowCount(), 100);
        const QString theme = dark ? u"dark"_qs : u"light"_qs;
        QVERIFY(AdminHarness::render(&page, u"admin_list_frame_%1_%2"_qs.arg(width).arg(theme)));

        // The placeholders, at the same width.
        state->setLoading(true);
        QVERIFY(AdminHarness::render(&page, u"admin_list_frame_loading_%1_%2"_qs.arg(width).arg(theme)));
        state->setLoading(false);
    }
};

// Makes the main function with an application object and runs the class above. The moc output is
// included because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(AdminListFrameTest)
#include "tst_admin_list_frame.moc"
