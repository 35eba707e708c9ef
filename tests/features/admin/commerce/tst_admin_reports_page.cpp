// The product reports page with real widgets offscreen against the fake marketplace server: the statistics query
// and its fallbacks, the four tabs reloading on every visit, resolve and dismiss with their bodies and queries,
// the failure toasts, a late answer for a left tab dropped, and renders in both themes.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/commerce/admin_reports_page.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/data/repositories/admin_reports_repository.h"
#include "core/ui_kit/app_toast.h"

#include "porlu/api/json.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QUrlQuery>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

// Builds one page of the list answer from the ids alone: {1, 2} gives products 501 and 502 and
// reporters 41 and 42. Odd ids carry a description with markup and even ids an empty one, so the
// choice of id decides what a card has to show.
QByteArray reportsJson(std::initializer_list<int> ids, const char *status)
{
    // Made an array explicitly, so the empty id list used for RESOLVED is written as [] and not as
    // null.
    api::Json content = api::Json::array();
    for (const int id : ids) {
        api::Json report{{"id", id},
                         {"productId", 500 + id},
                         {"reporterId", 40 + id},
                         {"reasonCategory", "SCAM"},
                         {"status", status}};
        if (id % 2)
            report["description"] = "Looks like a fake <b>listing</b>";
        else
            report["description"] = "";
        // Only report 3 has a note, and report 1, which has none, is the counterpart in the card
        // test.
        if (id == 3)
            report["adminNote"] = "Seller warned";
        content.push_back(report);
    }
    return QByteArray::fromStdString(api::Json{{"content", content}, {"totalElements", content.size()}}.dump());
}

// The 7 days and 24 hours differ on purpose from the 30 and 48 the page asks for: a title showing
// 7 can only come from the answer, a title showing 30 only from the fallback.
const QByteArray kStats =
    R"({"periodDays":7,"newReportsInPeriod":5,"pendingCount":2,"reviewingCount":1,"resolvedCount":4,
        "dismissedCount":3,"slaBreachCount":1,"slaThresholdHours":24})";

} // namespace

// One harness serves the whole class, while each test makes its own page. Replies are registered
// before the page is built, because it starts loading by itself; a test that needs another answer
// replaces the reply after opening and then triggers a reload.
class AdminReportsPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Built on the repository and router taken from m_h, so it must not outlive a running harness;
    // cleanup() keeps that order.
    std::unique_ptr<AdminReportsPage> m_page;

    // Picks requests by method and exact path, the query being recorded apart from it. They stay
    // in recorded order, so first() is the oldest since the last clearRequests().
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const porlu::test::RecordedRequest &request : m_h.server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    // One entry for each list request, repeats included, which is what lets a second visit to the
    // same tab be told from a list that was merely kept.
    QStringList listedStatuses() const
    {
        QStringList statuses;
        for (const porlu::test::RecordedRequest &request : requestsTo("GET", "/admin/reports")) {
            const QUrlQuery query(QString::fromUtf8(request.query));
            statuses.append(query.queryItemValue(u"status"_qs));
        }
        return statuses;
    }
    // The keys include the whole query, so each status has its own answer for page 0 with size 50.
    // They follow the tab order: tab 0 gets two reports, tab 1 one, tab 2 none and tab 3 one.
    void cannedLists()
    {
        m_h.server.onJson("GET", "/admin/reports?status=PENDING&page=0&size=50", reportsJson({1, 2}, "PENDING"));
        m_h.server.onJson("GET", "/admin/reports?status=REVIEWING&page=0&size=50", reportsJson({3}, "REVIEWING"));
        m_h.server.onJson("GET", "/admin/reports?status=RESOLVED&page=0&size=50", reportsJson({}, "RESOLVED"));
        m_h.server.onJson("GET", "/admin/reports?status=DISMISSED&page=0&size=50", reportsJson({4}, "DISMISSED"));
    }
    // Brings the page to a known state: statistics answered and reports 1 and 2 in tab 0. It
    // returns false when the server does not start, the window is not exposed or the loads do not
    // finish, so callers wrap it in QVERIFY.
    bool openPage(const QByteArray &stats = kStats)
    {
        m_h.server.onJson("GET", "/admin/reports/stats", stats);
        cannedLists();
        if (!m_h.start())
            return false;
        // Drops whatever was recorded while starting, so later counts hold only the page's own
        // requests: after opening there is one for the statistics and one for the list.
        m_h.server.clearRequests();
        m_page = std::make_unique<AdminReportsPage>(m_h.locator().get<core::AdminReportsRepository>(), m_h.router());
        m_page->resize(1000, 760);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return false;
        // The size check proves that the list has arrived; the two loading flags alone could also
        // be false before a load has begun.
        return porlu::test::waitFor([this] {
            return !m_page->isStatsLoading() && !m_page->isTabLoading(0) && m_page->reportsOfTab(0).size() == 2;
        });
    }
    // Finds the card by its object name, for instance adminReportsStat_new. A missing card gives
    // an empty string, so the comparison fails with a readable message instead of following a null
    // pointer.
    QString cardTitle(const char *key) const
    {
        auto *card = m_page->findChild<AdminStatCard *>(u"adminReportsStat_"_qs + QLatin1String(key));
        return card ? card->title() : QString();
    }
    // Because a missing card reads as empty, this can also be polled while the cards are not there
    // yet, as after a click on retry.
    QString cardValue(const char *key) const
    {
        auto *card = m_page->findChild<AdminStatCard *>(u"adminReportsStat_"_qs + QLatin1String(key));
        return card ? card->value() : QString();
    }
    // Looks the widget up again on each poll, so one rebuilt by a reload is found in its new form.
    // The outcome of the wait is discarded: the result is null if no such child exists, but a
    // child that stayed hidden is still returned.
    template<class T>
    T *waitFor(const QString &name) const
    {
        T *found = nullptr;
        (void)porlu::test::waitFor([&] { return (found = m_page->findChild<T *>(name)) && found->isVisible(); });
        return found;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void cleanup()
    {
        // The page goes first, since it was given the repository and router of the harness that is
        // stopped next.
        m_page.reset();
        m_h.stop();
    }

    // Separates what is asked from what is shown: the query carries 30 and 48, the titles must
    // follow the 7 and 24 of the answer.
    void theStatisticsAskTheirFixedQueryAndShowSixCards()
    {
        QVERIFY(openPage());
        const QUrlQuery query(QString::fromUtf8(requestsTo("GET", "/admin/reports/stats").first().query));
        QCOMPARE(query.queryItemValue(u"periodDays"_qs), u"30"_qs);
        QCOMPARE(query.queryItemValue(u"slaThresholdHours"_qs), u"48"_qs);
        const auto &l = l10n::catalogue();
        QCOMPARE(cardTitle("new"), l.adminReportsNewReportsInDays(7));
        QCOMPARE(cardValue("new"), u"5"_qs);
        QCOMPARE(cardValue("pending"), u"2"_qs);
        QCOMPARE(cardValue("dismissed"), u"3"_qs);
        QCOMPARE(cardTitle("sla"), l.adminReportsSlaBreachedHours(24));
        // Opening loads the first tab only; the other three lists wait until their tab is chosen.
        QCOMPARE(listedStatuses(), QStringList{u"PENDING"_qs});
        const QUrlQuery list(QString::fromUtf8(requestsTo("GET", "/admin/reports").first().query));
        QCOMPARE(list.queryItemValue(u"page"_qs), u"0"_qs);
        QCOMPARE(list.queryItemValue(u"size"_qs), u"50"_qs);
    }

    // An empty object leaves out every figure. The titles then fall back to the 30 days and 48
    // hours of the query, and the six counts to 0.
    void missingFiguresFallBack()
    {
        QVERIFY(openPage("{}"));
        const auto &l = l10n::catalogue();
        QCOMPARE(cardTitle("new"), l.adminReportsNewReportsInDays(30));
        QCOMPARE(cardTitle("sla"), l.adminReportsSlaBreachedHours(48));
        for (const char *key : {"new", "pending", "reviewing", "resolved", "dismissed", "sla"})
            QCOMPARE(cardValue(key), u"0"_qs);
    }

    // Sets itself up by hand, since openPage() registers a successful statistics answer and waits
    // for the loaded state.
    void failedStatisticsShowTheRetryLine()
    {
        m_h.server.onJson("GET", "/admin/reports/stats", R"({"message":"down"})", 500);
        cannedLists();
        QVERIFY(m_h.start());
        m_page = std::make_unique<AdminReportsPage>(m_h.locator().get<core::AdminReportsRepository>(), m_h.router());
        m_page->show();
        auto *retry = waitFor<QPushButton>(u"adminReportsStatsRetryButton"_qs);
        QVERIFY(retry);
        // The good answer must be in place before the click, as the click sends the second
        // request; a pending count of 2 then shows that the cards replaced the retry line.
        m_h.server.onJson("GET", "/admin/reports/stats", kStats);
        retry->click();
        QTRY_COMPARE(cardValue("pending"), u"2"_qs);
    }

    void everyTabVisitReloadsItsList()
    {
        QVERIFY(openPage());
        // With the load made on opening, visiting 1, 0, 1, 3 must give five requests: PENDING,
        // REVIEWING, PENDING, REVIEWING, DISMISSED. The loop does not wait for answers, so leaving
        // a tab early must not suppress its request.
        for (const int tab : {1, 0, 1, 3})
            m_page->tabBar()->setCurrentIndex(tab);
        QTRY_COMPARE(listedStatuses(),
                     (QStringList{u"PENDING"_qs, u"REVIEWING"_qs, u"PENDING"_qs, u"REVIEWING"_qs, u"DISMISSED"_qs}));
        // Report 4 has to be listed before the next check, or the missing button would prove
        // nothing.
        QTRY_COMPARE(m_page->reportsOfTab(3).size(), 1);
        // The resolved and dismissed tabs have no buttons; an empty tab says so.
        QVERIFY(!m_page->findChild<QPushButton *>(u"adminReportProcessButton_4"_qs));
        m_page->tabBar()->setCurrentIndex(2);
        QVERIFY(waitFor<QLabel>(u"adminReportsEmpty"_qs));
    }

    // Report 1 has a description but no note, report 2 an empty description, and report 3, on the
    // second tab, a note. A part without content must have no label at all, not an empty one.
    void aReportCardShowsOnlyWhatItHasAsPlainText()
    {
        QVERIFY(openPage());
        QWidget *first = waitFor<QWidget>(u"adminReportCard_1"_qs);
        QVERIFY(first);
        auto *description = first->findChild<QLabel *>(u"adminReportDescription"_qs);
        QVERIFY(description);
        // The description contains a bold tag; as plain text the label shows its characters
        // instead of interpreting them.
        QCOMPARE(description->textFormat(), Qt::PlainText);
        QVERIFY(!waitFor<QWidget>(u"adminReportCard_2"_qs)->findChild<QLabel *>(u"adminReportDescription"_qs));
        QVERIFY(!first->findChild<QLabel *>(u"adminReportNote"_qs));
        m_page->tabBar()->setCurrentIndex(1);
        QWidget *third = waitFor<QWidget>(u"adminReportCard_3"_qs);
        QVERIFY(third);
        QCOMPARE(third->findChild<QLabel *>(u"adminReportNote"_qs)->text(),
                 l10n::catalogue().adminReportsAdminNotePrefix(u"Seller warned"_qs));
    }

    // The rows fix the trimming rule: a note of three blanks counts as none, and " Fake goods "
    // must arrive as "Fake goods".
    void resolveSendsThePreselectedActionThenReloadsListAndStatistics_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("noteSent");
        QTest::newRow("untouched") << QString() << false;
        QTest::newRow("blanks") << u"   "_qs << false;
        QTest::newRow("note") << u" Fake goods "_qs << true;
    }
    void resolveSendsThePreselectedActionThenReloadsListAndStatistics()
    {
        QFETCH(QString, note);
        QFETCH(bool, noteSent);
        QVERIFY(openPage());
        m_h.server.onJson("POST", "/admin/reports/1/resolve", R"({"id":1,"productId":501,"reporterId":41,
            "reasonCategory":"SCAM","status":"RESOLVED"})");
        auto *process = waitFor<QPushButton>(u"adminReportProcessButton_1"_qs);
        QVERIFY(process);
        process->click();
        QDialog *dialog = waitFor<QDialog>(u"adminReportResolveDialog"_qs);
        QVERIFY(dialog);
        // Compares the item's data and not its visible text, because the data is the value
        // expected later as actionTaken.
        QCOMPARE(dialog->findChild<QComboBox *>(u"adminReportActionBox"_qs)->currentData().toString(),
                 u"PRODUCT_REMOVED"_qs);
        dialog->findChild<QPlainTextEdit *>(u"adminReportNoteEdit"_qs)->setPlainText(note);
        // Clearing here lets the test demand exactly three requests after the confirmation,
        // without those made on opening.
        m_h.server.clearRequests();
        // The reloaded list holds only report 2, so tab 0 shrinking from two reports to one proves
        // that the new answer was taken over.
        m_h.server.onJson("GET", "/admin/reports?status=PENDING&page=0&size=50", reportsJson({2}, "PENDING"));
        dialog->findChild<QPushButton *>(u"adminReportResolveConfirmButton"_qs)->click();
        // The statistics request is the last of the three, so once it is recorded the other two
        // can be checked by position: resolve, list, statistics.
        QTRY_COMPARE(requestsTo("GET", "/admin/reports/stats").size(), 1);
        const QList<porlu::test::RecordedRequest> all = m_h.server.requests();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all[0].path, QByteArray("/admin/reports/1/resolve"));
        QCOMPARE(all[1].path, QByteArray("/admin/reports"));
        QCOMPARE(all[2].path, QByteArray("/admin/reports/stats"));
        const api::Json body = api::parseJson(all[0].body);
        QCOMPARE(QString::fromStdString(body["actionTaken"].get<std::string>()), u"PRODUCT_REMOVED"_qs);
        // Without a note the key may be left out or be null; both count as not sent, but an empty
        // string would fail.
        if (noteSent)
            QCOMPARE(QString::fromStdString(body["adminNote"].get<std::string>()), u"Fake goods"_qs);
        else
            QVERIFY(!body.contains("adminNote") || body["adminNote"].is_null());
        QTRY_COMPARE(m_page->reportsOfTab(0).size(), 1);
        QCOMPARE(core::AppToast::current(m_page.get())->message(), l10n::catalogue().adminReportsResolveSuccess());
    }

    void dismissSendsItsNoteOnlyWhenGiven_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("query"); // empty: no adminNote
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("note") << u"Not a scam"_qs << u"Not a scam"_qs;
    }
    // Unlike resolve, which puts its note in the body, dismiss carries it in the query, so the
    // test reads the recorded query of the POST.
    void dismissSendsItsNoteOnlyWhenGiven()
    {
        QFETCH(QString, note);
        QFETCH(QString, query);
        QVERIFY(openPage());
        m_h.server.onJson("POST", "/admin/reports/2/dismiss", R"({"id":2,"productId":502,"reporterId":42,
            "reasonCategory":"SCAM","status":"DISMISSED"})");
        waitFor<QPushButton>(u"adminReportDismissButton_2"_qs)->click();
        QDialog *dialog = waitFor<QDialog>(u"adminReportDismissDialog"_qs);
        QVERIFY(dialog);
        dialog->findChild<QPlainTextEdit *>(u"adminReportDismissReasonEdit"_qs)->setPlainText(note);
        dialog->findChild<QPushButton *>(u"adminReportDismissConfirmButton"_qs)->click();
        QTRY_COMPARE(requestsTo("POST", "/admin/reports/2/dismiss").size(), 1);
        const QUrlQuery sent(QString::fromUtf8(requestsTo("POST", "/admin/reports/2/dismiss").first().query));
        QCOMPARE(sent.hasQueryItem(u"adminNote"_qs), !query.isEmpty());
        if (!query.isEmpty())
            QCOMPARE(sent.queryItemValue(u"adminNote"_qs, QUrl::FullyDecoded).replace(u'+', u' '), query);
        // Requests were not cleared in this test: one statistics request belongs to opening and
        // the second to the reload after the dismissal.
        QTRY_COMPARE(requestsTo("GET", "/admin/reports/stats").size(), 2);
    }

    void cancelledDialogsSendNothingAndFailuresShowTheirToasts()
    {
        QVERIFY(openPage());
        waitFor<QPushButton>(u"adminReportDismissButton_1"_qs)->click();
        QDialog *dialog = waitFor<QDialog>(u"adminReportDismissDialog"_qs);
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(u"adminReportDismissCancelButton"_qs)->click();
        // Waits until the dialog is gone from the page's children, not just hidden, so the next
        // steps start without it.
        QTRY_VERIFY(!m_page->findChild<QDialog *>(u"adminReportDismissDialog"_qs));
        m_h.server.onJson("POST", "/admin/reports/1/resolve", R"({"message":"locked"})", 500);
        waitFor<QPushButton>(u"adminReportProcessButton_1"_qs)->click();
        dialog = waitFor<QDialog>(u"adminReportResolveDialog"_qs);
        QVERIFY(dialog);
        // The choice and the note are set to known values here so that they can be compared again
        // after the refusal.
        dialog->findChild<QComboBox *>(u"adminReportActionBox"_qs)->setCurrentIndex(1);
        dialog->findChild<QPlainTextEdit *>(u"adminReportNoteEdit"_qs)->setPlainText(u"Second look"_qs);
        dialog->findChild<QPushButton *>(u"adminReportResolveConfirmButton"_qs)->click();
        // Refused: the dialog stays with the chosen action and the note, and says why under them.
        auto *refusal = dialog->findChild<QLabel *>(u"adminReportResolveRefusal"_qs);
        QVERIFY(refusal);
        // The label is part of the dialog from the start and becomes visible only with the
        // failure, so its visibility is what has to be awaited.
        QTRY_VERIFY(refusal->isVisible());
        QCOMPARE(refusal->text(), l10n::catalogue().adminReportsResolveFailed(u"locked"_qs));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QComboBox *>(u"adminReportActionBox"_qs)->currentIndex(), 1);
        QCOMPARE(dialog->findChild<QPlainTextEdit *>(u"adminReportNoteEdit"_qs)->toPlainText(), u"Second look"_qs);
        // The confirm button must be usable again, so the administrator can retry without entering
        // everything anew.
        QVERIFY(dialog->findChild<QPushButton *>(u"adminReportResolveConfirmButton"_qs)->isEnabled());
        // Neither the cancelled dismissal nor the refused resolve changed anything: no dismiss
        // request, still only the statistics request from opening, and both reports listed.
        QVERIFY(requestsTo("POST", "/admin/reports/1/dismiss").isEmpty());
        QCOMPARE(requestsTo("GET", "/admin/reports/stats").size(), 1);
        QCOMPARE(m_page->reportsOfTab(0).size(), 2);
    }

    // Makes two requests for the same tab overtake each other. The older one, with report 9, is
    // held back while the newer one brings reports 7 and 8; releasing the older afterwards must
    // leave the newer list in place.
    void aLateAnswerForATabIsDropped()
    {
        QVERIFY(openPage());
        porlu::test::CannedReply held;
        held.body = reportsJson({9}, "PENDING");
        held.held = true;
        m_h.server.on("GET", "/admin/reports?status=PENDING&page=0&size=50", held);
        m_page->tabBar()->setCurrentIndex(1);
        m_page->tabBar()->setCurrentIndex(0); // held
        // The held request has to reach the server before its reply is replaced, otherwise it
        // could be given the new answer and nothing would be late.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        m_h.server.onJson("GET", "/admin/reports?status=PENDING&page=0&size=50", reportsJson({7, 8}, "PENDING"));
        m_page->tabBar()->setCurrentIndex(1);
        m_page->tabBar()->setCurrentIndex(0); // answered at once
        QTRY_COMPARE(m_page->reportsOfTab(0).first().id, 7);
        // Created before the release, so it is already watching when the held answer comes in.
        porlu::test::ApiReplies replies;
        m_h.server.releaseHeldReplies();
        // Without this wait the last comparison could pass before the late answer had even
        // arrived.
        QVERIFY(replies.waitFor("/admin/reports"));
        QCOMPARE(m_page->reportsOfTab(0).first().id, 7);
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // The theme is set before openPage(), so the page is built and drawn in it, and set back to
    // light at the end because it is not tied to this page.
    void renders()
    {
        QFETCH(bool, dark);
        AdminHarness::useTheme(dark);
        QVERIFY(openPage());
        QVERIFY(AdminHarness::render(m_page.get(), dark ? u"admin_reports_dark"_qs : u"admin_reports_light"_qs));
        AdminHarness::useTheme(false);
    }
};

// The class with Q_OBJECT is declared in a source file, so its generated moc code has to be
// included after it, as the next line does.
QTEST_MAIN(AdminReportsPageTest)
#include "tst_admin_reports_page.moc"
