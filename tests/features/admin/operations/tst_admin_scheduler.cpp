// The scheduled task page with real widgets offscreen against the fake marketplace server: the job types at
// opening, the run after its confirmation and the body it sends, dismissing it, two runs at once, a job code
// the client cannot send, failures through the error toast, cards on narrow windows, renders light and dark.
#include "admin_test_support.h"
#include "api_barrier.h"
#include "tst_admin_system_config_renders.h"

#include "features/admin/framework/admin_data_view.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/operations/scheduler_management_page.h"

#include "core/ui_kit/app_toast.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/json.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;

namespace {

// Keeps the text of each error the helper passes on and drops the success texts. The tests compare
// the whole list, so a second, unexpected error fails them as much as a missing one.
class SchedulerPresenter : public core::IErrorPresenter
{
public:
    QStringList errors;
    void showError(QString text, int) override { errors.append(text); }
    void showSuccess(QString, int) override {}
};

// The rows differ on purpose: the third has no name and the fourth no description, and the client
// has no job type for REBUILD_INDEX. Tests rely on the count of four and on the order, for
// instance jobTypes()[3] being the row without a description.
const QByteArray kJobTypes = R"([
 {"code":"STAKING_SETTLEMENT","name":"Staking settlement","description":"Settles the staking interest"},
 {"code":"EXPIRED_RECHARGES","name":"Expired recharges","description":"Closes recharges past their time"},
 {"code":"CLOSE_EXPIRED_ORDERS","description":"Closes unpaid orders"},
 {"code":"REBUILD_INDEX","name":"Rebuild the index"}
])";

void schedulerClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

class AdminSchedulerTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // One presenter serves the whole run and is registered by address, so init() empties its list
    // for each test and cleanupTestCase() unregisters it while it still exists.
    SchedulerPresenter m_presenter;
    // Owned here without a parent widget. open() replaces it and cleanup() destroys it, so
    // pointers that a test took from an earlier page end with that page.
    std::unique_ptr<SchedulerManagementPage> m_page;

    // Counts exact matches of method and path since the server was started for this test. A load
    // at opening therefore counts as 1, and a reload after a run makes it 2.
    int requestCount(const QByteArray &method, const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_h.server.requests())
            count += request.method == method && request.path == path;
        return count;
    }
    // Gives the first matching request in the order recorded, or an empty record when there is
    // none. Callers check the count first, so that an empty body is not taken for one that was
    // sent.
    test::RecordedRequest requestTo(const QByteArray &method, const QByteArray &path) const
    {
        for (const auto &request : m_h.server.requests()) {
            if (request.method == method && request.path == path)
                return request;
        }
        return {};
    }
    SchedulerManagementPage *open(int width = 1280)
    {
        // The page state is new with each page, so a loading flag or paging from an earlier test
        // cannot carry over.
        m_page = std::make_unique<SchedulerManagementPage>(m_h.locator().get<api::DefaultApi>(), nullptr,
                                                           std::make_shared<AdminPageState>());
        // The size is set before the page is shown, so its first visible layout already has the
        // width under test: 1280 for the table, 480 for the cards.
        m_page->resize(width, 800);
        m_page->show();
        return m_page.get();
    }
    // Null until the job's row has been built, which is why callers poll for it. It is looked up
    // again on each call instead of being kept, so a row rebuilt in between does no harm.
    QPushButton *runButton(const QString &code) const
    {
        return m_page ? m_page->findChild<QPushButton *>(u"schedulerRun_"_qs + code) : nullptr;
    }
    AdminConfirmDialog *confirmation() const
    {
        // Goes through all dialogs under the page and takes the visible one, because a dialog
        // already answered may still exist as a hidden child. Null means that none is open.
        for (auto *dialog : m_page->findChildren<AdminConfirmDialog *>(u"adminConfirmDialog"_qs)) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // Presses the job's run button and answers its confirmation.
    void run(const QString &code, bool yes)
    {
        // A check that fails in here returns from run() only and not from the test, so callers
        // follow it with a wait for an effect of the run.
        QTRY_VERIFY(runButton(code) && runButton(code)->isEnabled());
        schedulerClick(runButton(code));
        QTRY_VERIFY(confirmation());
        schedulerClick(yes ? confirmation()->confirmButton() : confirmation()->cancelButton());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        // The presenter is shared by the whole program, so setting it once covers all tests here.
        // From then on error texts land in the list instead of on the screen.
        core::ErrorDisplayHelper::setPresenter(&m_presenter);
    }
    void cleanupTestCase() { core::ErrorDisplayHelper::setPresenter(nullptr); }
    void init()
    {
        QVERIFY(m_h.start());
        m_presenter.errors.clear();
        // Several rows expect the same words, such as "Failed to execute task". Clearing the
        // helper's recent messages keeps one row's message from bearing on the next.
        core::ErrorDisplayHelper::clearRecentMessages();
        // These are the replies of a server that works. A test that needs another answer sets it
        // before open() for the list, which loads at opening, and before the click for a run.
        m_h.server.onJson("GET", "/admin/scheduler/job-types", kJobTypes);
        m_h.server.onJson("POST", "/admin/scheduler/execute", R"({"success":true,"message":"started"})");
    }
    void cleanup()
    {
        // The page goes before the server stops, so no page is left to react to the connection
        // ending.
        m_page.reset();
        m_h.stop();
    }

    void theJobTypesShowAtOpening()
    {
        SchedulerManagementPage *page = open();
        QTRY_COMPARE(page->jobTypes().size(), 4);
        QCOMPARE(requestCount("GET", "/admin/scheduler/job-types"), 1);
        const QList<AdminDataTableColumn> columns = page->columns();
        QCOMPARE(columns.size(), 4);
        QCOMPARE(columns[0].label, u"Task Code"_qs);
        QCOMPARE(columns[1].label, u"Task Name"_qs);
        QCOMPARE(columns[2].label, u"Task Description"_qs);
        QCOMPARE(columns[3].label, u"操作"_qs);
        // The last row is the one without a description, so this also shows that cells can be
        // built from an incomplete entry.
        const QList<AdminCell> cells = page->buildDataRowCells(page->jobTypes()[3]);
        QCOMPARE(cells[0].text, u"REBUILD_INDEX"_qs);
        QCOMPARE(cells[1].text, u"Rebuild the index"_qs);
        QTRY_VERIFY(runButton(u"STAKING_SETTLEMENT"_qs));
        QCOMPARE(runButton(u"STAKING_SETTLEMENT"_qs)->text(), u"執行任務"_qs);
        QVERIFY(!page->pageState().isLoading());
    }

    void confirmingARunSendsTheJobAndReloads()
    {
        SchedulerManagementPage *page = open();
        QTRY_COMPARE(page->jobTypes().size(), 4);
        run(u"EXPIRED_RECHARGES"_qs, true);
        QTRY_COMPARE(requestCount("POST", "/admin/scheduler/execute"), 1);
        // Comparing parsed values leaves key order and spacing out of it. The two nulls count,
        // though: a body that left out forceRun or remark would not equal the expected object.
        const Json body = api::parseJson(requestTo("POST", "/admin/scheduler/execute").body);
        const Json expected = Json::parse(R"({"jobType":"EXPIRED_RECHARGES","forceRun":null,"remark":null})");
        QVERIFY2(body == expected, body.dump().c_str());
        QTRY_VERIFY(core::AppToast::current(page));
        QCOMPARE(core::AppToast::current(page)->message(), u"任務「Expired recharges」執行成功"_qs);
        // One request came from the opening and the second is the reload after the successful run.
        QTRY_COMPARE(requestCount("GET", "/admin/scheduler/job-types"), 2);
        QTRY_VERIFY(page->runningJobs().isEmpty());
        QVERIFY(m_presenter.errors.isEmpty());
    }

    void theConfirmationNamesTheJob_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::newRow("by its name") << u"STAKING_SETTLEMENT"_qs << u"Staking settlement"_qs;
        // This entry has no name, so the question falls back to its description. On a card the
        // same job falls back to its code instead, see narrowWindowsShowCards().
        QTest::newRow("without a name, by its description") << u"CLOSE_EXPIRED_ORDERS"_qs << u"Closes unpaid orders"_qs;
    }
    void theConfirmationNamesTheJob()
    {
        QFETCH(QString, code);
        QFETCH(QString, label);
        open();
        QTRY_VERIFY(runButton(code));
        schedulerClick(runButton(code));
        QTRY_VERIFY(confirmation());
        QCOMPARE(confirmation()->titleLabel()->text(), u"Confirm Execution"_qs);
        QCOMPARE(confirmation()->messageLabel()->text(), u"確定要執行任務「"_qs + label + u"」嗎？"_qs);
        QCOMPARE(confirmation()->confirmButton()->text(), u"確認"_qs);
        QCOMPARE(confirmation()->cancelButton()->text(), u"取消"_qs);
        schedulerClick(confirmation()->cancelButton());
    }

    void dismissingSendsNothing()
    {
        SchedulerManagementPage *page = open();
        QTRY_COMPARE(page->jobTypes().size(), 4);
        run(u"STAKING_SETTLEMENT"_qs, false);
        QTRY_VERIFY(!confirmation());
        // A count of zero proves something only once requests already under way have had time to
        // arrive. The barrier waits for that point.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(requestCount("POST", "/admin/scheduler/execute"), 0);
        QVERIFY(page->runningJobs().isEmpty());
        QVERIFY(runButton(u"STAKING_SETTLEMENT"_qs)->isEnabled());
    }

    void twoJobsRunAtOnce()
    {
        // Held replies keep both runs open until they are released, so the state in between can be
        // looked at without racing the answers.
        m_h.server.on("POST", "/admin/scheduler/execute", {.body = R"({"success":true})", .held = true});
        SchedulerManagementPage *page = open();
        QTRY_COMPARE(page->jobTypes().size(), 4);
        run(u"STAKING_SETTLEMENT"_qs, true);
        // Waiting for the first held reply before starting the second run makes sure that the two
        // really overlap.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        run(u"EXPIRED_RECHARGES"_qs, true);
        QVERIFY(m_h.server.waitForHeldReplies(2));
        QCOMPARE(page->runningJobs(), QSet<QString>({u"STAKING_SETTLEMENT"_qs, u"EXPIRED_RECHARGES"_qs}));
        for (const QString &code : {u"STAKING_SETTLEMENT"_qs, u"EXPIRED_RECHARGES"_qs}) {
            QTRY_VERIFY(runButton(code));
            QVERIFY(!runButton(code)->isEnabled());
            // While a job runs, its text sits in a label inside the button, so the label is read
            // here and not the button's own text().
            QVERIFY(runButton(code)->findChild<QLabel *>()->text() == u"執行中..."_qs);
        }
        // Running jobs block their own buttons only; a third job can still be started.
        QVERIFY(runButton(u"CLOSE_EXPIRED_ORDERS"_qs)->isEnabled());
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(page->runningJobs().isEmpty());
        QTRY_VERIFY(runButton(u"STAKING_SETTLEMENT"_qs) && runButton(u"STAKING_SETTLEMENT"_qs)->isEnabled());
    }

    void aCodeOutsideTheVocabularyIsRefusedWithoutARequest()
    {
        SchedulerManagementPage *page = open();
        QTRY_COMPARE(page->jobTypes().size(), 4);
        // The run is confirmed, yet the client cannot turn this code into a job type. The failure
        // is told like any other, but no request leaves and the list is not read again.
        run(u"REBUILD_INDEX"_qs, true);
        QTRY_COMPARE(m_presenter.errors, QStringList{u"Failed to execute task"_qs});
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(requestCount("POST", "/admin/scheduler/execute"), 0);
        QVERIFY(page->runningJobs().isEmpty());
        QCOMPARE(requestCount("GET", "/admin/scheduler/job-types"), 1);
    }

    void aFailedRunShowsThroughTheErrorToast_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        // When the body holds both fields, the details win over the message: "Job locked" is shown
        // and not "busy".
        QTest::newRow("the server's details")
            << 500 << QByteArray(R"({"message":"busy","details":"Job locked"})") << u"Job locked"_qs;
        QTest::newRow("the server's message")
            << 409 << QByteArray(R"({"message":"Already running"})") << u"Already running"_qs;
        QTest::newRow("no body") << 502 << QByteArray() << u"Failed to execute task"_qs;
        // A success status is not enough. With 200 and nothing in the body, the page has no word
        // that the job ran and treats the run as failed.
        QTest::newRow("an empty answer") << 200 << QByteArray() << u"Failed to execute task"_qs;
        QTest::newRow("an answer that says it failed")
            << 200 << QByteArray(R"({"success":false,"error":"Settlement window closed"})")
            << u"Settlement window closed"_qs;
        QTest::newRow("a failed answer without a reason")
            << 200 << QByteArray(R"({"success":false})") << u"Failed to execute task"_qs;
    }
    void aFailedRunShowsThroughTheErrorToast()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        m_h.server.on("POST", "/admin/scheduler/execute", {.status = status, .body = body});
        SchedulerManagementPage *page = open();
        QTRY_COMPARE(page->jobTypes().size(), 4);
        run(u"STAKING_SETTLEMENT"_qs, true);
        QTRY_COMPARE(m_presenter.errors, QStringList{shown});
        QTRY_VERIFY(page->runningJobs().isEmpty());
        // A failed run must leave no success toast, and the count below stays at the one request
        // from the opening because only a successful run reloads the list.
        QVERIFY(!core::AppToast::current(page));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(requestCount("GET", "/admin/scheduler/job-types"), 1);
    }

    void aFailedLoadShowsThroughTheErrorToast_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the server's message")
            << 500 << QByteArray(R"({"message":"Scheduler down"})") << u"Scheduler down"_qs;
        // 204 carries no body, so there is no list to show and the page's own words stand in for a
        // server message.
        QTest::newRow("no answer") << 204 << QByteArray() << u"Failed to load task list"_qs;
    }
    void aFailedLoadShowsThroughTheErrorToast()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        m_h.server.on("GET", "/admin/scheduler/job-types", {.status = status, .body = body});
        SchedulerManagementPage *page = open();
        QTRY_COMPARE(m_presenter.errors, QStringList{shown});
        QVERIFY(page->jobTypes().isEmpty());
        QTRY_VERIFY(!page->pageState().isLoading());
    }

    void narrowWindowsShowCards()
    {
        SchedulerManagementPage *page = open(480);
        QTRY_COMPARE(page->jobTypes().size(), 4);
        QTRY_VERIFY(page->findChild<QWidget *>(u"schedulerCard_CLOSE_EXPIRED_ORDERS"_qs));
        QWidget *card = page->findChild<QWidget *>(u"schedulerCard_CLOSE_EXPIRED_ORDERS"_qs);
        QStringList texts;
        // Collects the texts of all labels on the card, so the checks below do not depend on how
        // the labels are nested or ordered.
        for (auto *label : card->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY(texts.contains(u"CLOSE_EXPIRED_ORDERS"_qs)); // no name: the code is the title
        QVERIFY(texts.contains(u"Closes unpaid orders"_qs));
        QVERIFY(texts.contains(u"代碼: CLOSE_EXPIRED_ORDERS"_qs));
        QVERIFY(card->findChild<QPushButton *>(u"schedulerRun_CLOSE_EXPIRED_ORDERS"_qs));
    }

    void anEmptyListShowsTheEmptyState()
    {
        m_h.server.onJson("GET", "/admin/scheduler/job-types", "[]");
        SchedulerManagementPage *page = open();
        // Both conditions are needed: isLoading() may also be false before the load has begun, and
        // the request alone does not mean that its answer has been handled.
        QTRY_VERIFY(requestCount("GET", "/admin/scheduler/job-types") == 1 && !page->pageState().isLoading());
        QTRY_COMPARE(page->dataView()->mode(), AdminDataView::Mode::empty);
        QVERIFY(m_presenter.errors.isEmpty());
    }

    void rendersLightAndDark_data() { porlu::test::addSystemRenderRows(480); }
    void rendersLightAndDark()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // The theme is set before the page is built, so it is built in those colours.
        // renderSystemPage() goes back to light afterwards for the rows that follow.
        AdminHarness::useTheme(dark);
        SchedulerManagementPage *page = open(width);
        QTRY_COMPARE(page->jobTypes().size(), 4);
        QTRY_VERIFY(runButton(u"STAKING_SETTLEMENT"_qs));
        QVERIFY(porlu::test::renderSystemPage(page, u"admin_scheduler"_qs, dark, width));
    }
};

QTEST_MAIN(AdminSchedulerTest)
#include "tst_admin_scheduler.moc"
