// The knowledge base page with real widgets offscreen against the fake marketplace server: the three loads at
// opening, the figures with a count failing, the badge and the pending card's colour, the cards on both sides
// of 600, the search per keystroke with a late answer for an older keyword, adding and deleting entries,
// replying to and ignoring questions, a status outside the vocabulary, a refusal inside the envelope, the
// console's tab and route, and renders in both themes.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/framework/admin_data_view.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/operations/knowledge_entry_dialog.h"
#include "features/admin/operations/knowledge_management_page.h"
#include "features/admin/operations/operations_widgets.h"
#include "features/admin/operations/resolve_question_dialog.h"

#include "core/data/repositories/knowledge_repository.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"

#include "porlu/api/json.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrlQuery>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;

namespace {

// The second entry leaves out its id and date, has an empty source and carries markup in its
// title, so one reply covers every fallback cell. Several tests compare the row count with 2, so
// another entry here means changing them too.
const QByteArray kEntries = R"({"success":true,"data":[
    {"id":"k-1","title":"退貨","content":"七天內可退","source":"FAQ","createdAt":"2026-01-02 03:04"},
    {"title":"<b>無編號</b>","content":"c","source":""}]})";
// One question for each known status and one with a status the page does not know. The ids end up
// in widget names such as pendingResolve_7. Only the first is PENDING, which makes 1 the number
// the page can work out without the count endpoint. Its time is late in the UTC day on purpose: at
// UTC+8, 23:06 on 4 March would already read as 5 March.
const QByteArray kQuestions = R"({"success":true,"data":[
    {"id":7,"question":"怎麼退貨？","askedBy":"amy","status":"PENDING","createdAt":"2026-03-04T23:06:07Z"},
    {"id":8,"question":"q2","status":"RESOLVED","adminAnswer":"ans"},
    {"id":9,"question":"q3","status":"IGNORED"},
    {"id":10,"question":"q4","status":"ESCALATED"}]})";

// The count endpoints carry a bare number as data, so 12 becomes {"success":true,"data":12}.
QByteArray countJson(qint64 count)
{
    return R"({"success":true,"data":)" + QByteArray::number(count) + "}";
}

} // namespace

// Each test follows the same order: register the replies, start the harness, open the page, clear
// the recorded requests where they are to be counted, act, then compare requests, page state and
// toast. A check that something was not sent comes after crossApiBarrier, because an absence
// proves nothing while a request may still be on its way.
class AdminKnowledgeTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Owned by the test and built afresh by each one that needs it. It stays null in the route
    // test, where the harness holds the page instead.
    std::unique_ptr<KnowledgeManagementPage> m_page;

    // The path is compared whole and without its query: /admin/knowledge does not take in
    // /admin/knowledge/pending, and a search is found under its bare path whatever its keyword.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        return porlu::test::recordedRequests(m_h.server, method, path);
    }
    // The default of 12 entries differs from the two rows in kEntries, so a figure of 12 can only
    // come from the count endpoint. A test that needs another answer for one of these paths
    // registers it after this call, and the later registration wins.
    void canned(qint64 knowledgeCount = 12, qint64 pendingCount = 1)
    {
        m_h.server.onJson("GET", "/admin/knowledge", kEntries);
        m_h.server.onJson("GET", "/admin/knowledge/pending", kQuestions);
        m_h.server.onJson("GET", "/admin/knowledge/count", countJson(knowledgeCount));
        m_h.server.onJson("GET", "/admin/knowledge/pending/count", countJson(pendingCount));
    }
    bool start() { return m_h.start(); }
    // Comes after start(), since the repository is taken from the harness. The width decides which
    // layout is built: 500 gives cards and the page's own search field, 1280 gives tables.
    bool open(int width = 1280)
    {
        m_page = std::make_unique<KnowledgeManagementPage>(m_h.locator().get<core::KnowledgeRepository>());
        m_page->resize(width, 900);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get()) && settled();
    }
    // The two flags cover the lists only, so the barrier follows them to let the remaining traffic
    // through. If a list is still loading at the timeout, the barrier is not tried and the result
    // is false.
    bool settled()
    {
        return porlu::test::waitFor([this] { return !m_page->isKnowledgeLoading() && !m_page->isPendingLoading(); })
               && porlu::test::crossApiBarrier(m_h.server);
    }
    // Gives null when no descendant has both this name and this type. Some tests use that null as
    // their answer, for instance to show that a layout has no statistics strip.
    template<class T = QWidget>
    T *child(const QString &name) const
    {
        return m_page->findChild<T *>(name);
    }
    // A row's buttons exist once the row is in view.
    template<class T = QWidget>
    T *shown(const QString &name) const
    {
        // The outcome of the wait is dropped and the last lookup returned, so after a timeout this
        // is null or a widget that is still hidden. click() reports the null.
        T *found = nullptr;
        (void)porlu::test::waitFor([&] { return (found = child<T>(name)) && found->isVisible(); });
        return found;
    }
    // What a person's pick in the drop-down does.
    static void choose(QComboBox *combo, int index)
    {
        combo->setCurrentIndex(index);
        // Qt emits activated only when the user picks an item, so setCurrentIndex alone would not
        // reach a handler connected to that signal.
        Q_EMIT combo->activated(index);
    }
    // QVERIFY in a helper leaves the helper, not the test that called it. The failure is recorded,
    // but the caller runs on, so a test that goes on to use a pointer checks it itself.
    static void click(QWidget *widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Asking for visibility matters when a test opens the question twice: a dialog just rejected
    // may still exist as a hidden child, and the wait goes on until a shown one is found.
    AdminConfirmDialog *confirmDialog() const
    {
        AdminConfirmDialog *found = nullptr;
        (void)porlu::test::waitFor(
            [&] { return (found = m_page->findChild<AdminConfirmDialog *>()) && found->isVisible(); });
        return found;
    }
    // The cast gives null for a dialog of another type, so the wait only ends early for a visible
    // D.
    template<class D>
    D *openedDialog() const
    {
        D *found = nullptr;
        (void)porlu::test::waitFor(
            [&] { return (found = qobject_cast<D *>(m_page->openDialog())) && found->isVisible(); });
        return found;
    }
    // Empty when the page has no toast, which lets a test compare with an empty string to show
    // that nothing was reported. A toast raised on a dialog is looked up on that dialog instead.
    QString toastText() const
    {
        core::AppToastWidget *toast = core::AppToast::current(m_page.get());
        return toast ? toast->message() : QString();
    }
    // A missing card gives an empty string, so the comparison fails with a readable message
    // instead of a null access.
    QString cardValue(const QString &name) const
    {
        auto *card = child<AdminStatCard>(name);
        return card ? card->value() : QString();
    }
    // Types into a form field of a dialog, one line or several.
    static void fill(core::AppTextField *field, const QString &text)
    {
        // A field has either a line edit or a text edit, and a null line edit marks the field of
        // several lines. The text is set in one go, without key events; the search tests press
        // keys instead, because there each keystroke counts.
        if (field->lineEdit())
            field->lineEdit()->setText(text);
        else
            field->textEdit()->setPlainText(text);
    }

private Q_SLOTS:
    // Runs once for the whole class, while start() and stop() frame the single tests.
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // Runs after every test and every data row, failed ones included. The page goes first, because
    // it works with a repository and a server that belong to the harness.
    void cleanup()
    {
        m_page.reset();
        m_h.stop();
    }

    void theThreeLoadsRunAtOpening()
    {
        canned();
        QVERIFY(start());
        // Drops whatever start() may have sent, so that the counts of one below belong to the page
        // alone.
        m_h.server.clearRequests();
        QVERIFY(open());
        QCOMPARE(requestsTo("GET", "/admin/knowledge").size(), 1);
        QCOMPARE(requestsTo("GET", "/admin/knowledge/pending").size(), 1);
        // Without a filter the request has no query at all, not an empty status parameter.
        QVERIFY(!requestsTo("GET", "/admin/knowledge/pending").first().hasQuery);
        QCOMPARE(requestsTo("GET", "/admin/knowledge/count").size(), 1);
        QCOMPARE(requestsTo("GET", "/admin/knowledge/pending/count").size(), 1);
        // With no keyword the plain list is asked for, never the search endpoint.
        QVERIFY(requestsTo("GET", "/admin/knowledge/search").isEmpty());
        QTRY_COMPARE(m_page->knowledgeCount(), 12);
        QCOMPARE(m_page->knowledge().size(), 2);
        QCOMPARE(m_page->pending().size(), 4);
        // The server's total of 12, not the two rows that were received.
        QCOMPARE(cardValue(u"knowledgeStatEntries"_qs), u"12"_qs);
        QCOMPARE(cardValue(u"knowledgeStatPending"_qs), u"1"_qs);
        // There is no count endpoint for resolved or ignored questions, so these two figures are
        // tallied from the list: one RESOLVED and one IGNORED row among the four. The ESCALATED
        // row adds to neither.
        QCOMPARE(cardValue(u"knowledgeStatResolved"_qs), u"1"_qs);
        QCOMPARE(cardValue(u"knowledgeStatIgnored"_qs), u"1"_qs);
        // The table: an entry without id shows "N/A", an empty source an empty cell, an absent date "-".
        AdminDataTable *table = m_page->knowledgeView()->table();
        QCOMPARE(m_page->knowledgeView()->mode(), AdminDataView::Mode::table);
        QCOMPARE(table->model()->index(0, 0).data().toString(), u"k-1"_qs);
        QCOMPARE(table->model()->index(1, 0).data().toString(), u"N/A"_qs);
        // The markup arrives in the model as plain characters, neither stripped nor interpreted.
        QCOMPARE(table->model()->index(1, 1).data().toString(), u"<b>無編號</b>"_qs);
        QCOMPARE(table->model()->index(1, 3).data().toString(), QString());
        QCOMPARE(table->model()->index(1, 4).data().toString(), u"-"_qs);
        m_page->tabs()->setCurrentIndex(1);
        AdminDataTable *questions = m_page->pendingView()->table();
        // The day as the record holds it, never moved into local time.
        QCOMPARE(questions->model()->index(0, 5).data().toString(), u"2026-03-04"_qs);
        // Row 1 has an answer; row 2, the ignored question, has none and shows a dash.
        QCOMPARE(questions->model()->index(1, 4).data().toString(), u"ans"_qs);
        QCOMPARE(questions->model()->index(2, 4).data().toString(), u"-"_qs);
    }

    void aFailingCountChangesNeitherCount_data()
    {
        QTest::addColumn<QByteArray>("failing");
        QTest::newRow("entries") << QByteArray("/admin/knowledge/count");
        QTest::newRow("questions") << QByteArray("/admin/knowledge/pending/count");
    }
    // Either count failing discards both. With 12 and 5 on offer, the row where only the questions
    // fail still ends at 0 entries, and the row where only the entries fail still ends at 1
    // waiting question, not 5.
    void aFailingCountChangesNeitherCount()
    {
        QFETCH(QByteArray, failing);
        canned(12, 5);
        // Registered after canned(), so it replaces the good answer for this one path.
        m_h.server.onJson("GET", failing, R"({"message":"boom"})", 500);
        // The list's one open question is all the page knows of the waiting ones.
        QVERIFY(start());
        QVERIFY(open());
        QCOMPARE(m_page->knowledgeCount(), 0);
        QCOMPARE(m_page->pendingCount(), 1);
        QCOMPARE(cardValue(u"knowledgeStatEntries"_qs), u"0"_qs);
        // A failed count stays silent, unlike a failed list, which raises a toast.
        QCOMPARE(toastText(), QString());
    }

    void theBadgeAndThePendingCardFollowTheCount_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<QColor>("colour");
        // At zero the badge is hidden and the card turns green; from one on the badge shows the
        // number and the card is orange.
        QTest::newRow("none") << qint64(0) << false << QColor(kOperationsGreen);
        QTest::newRow("one") << qint64(1) << true << QColor(kOperationsOrange);
    }
    void theBadgeAndThePendingCardFollowTheCount()
    {
        QFETCH(qint64, count);
        QFETCH(bool, badge);
        QFETCH(QColor, colour);
        canned(3, count);
        // The list is made to agree with the count, since the usual one always holds a PENDING
        // row. For zero the envelope has no data member at all.
        m_h.server.onJson("GET", "/admin/knowledge/pending",
                          count ? R"({"success":true,"data":[{"id":1,"status":"PENDING"}]})" : R"({"success":true})");
        QVERIFY(start());
        QVERIFY(open());
        QTRY_COMPARE(m_page->pendingCount(), count);
        // isVisibleTo looks at the hidden flags between the badge and the page, so the answer does
        // not depend on the state of the window itself.
        QCOMPARE(m_page->pendingBadge()->isVisibleTo(m_page.get()), badge);
        if (badge)
            QCOMPARE(qobject_cast<QLabel *>(m_page->pendingBadge())->text(), u"1"_qs);
        QCOMPARE(child<AdminStatCard>(u"knowledgeStatPending"_qs)->color(), colour);
    }

    void theCardsWrapBelow600_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("row");
        // The limit belongs to the wide side: 600 still gives one row, 599 wraps.
        QTest::newRow("600") << 600 << true;
        QTest::newRow("599") << 599 << false;
    }
    void theCardsWrapBelow600()
    {
        QFETCH(int, width);
        QFETCH(bool, row);
        canned();
        QVERIFY(start());
        QVERIFY(open(width));
        // A minimum size could have widened the page unnoticed, and the 599 case would then test
        // the wrong layout.
        QCOMPARE(m_page->width(), width);
        // The strip exists only in the wide layout, so finding it tells which of the two was
        // built.
        QCOMPARE(child(u"knowledgeStatisticsStrip"_qs) != nullptr, row);
        QCOMPARE(m_page->statCards().size(), 4);
        const QList<AdminStatCard *> cards = m_page->statCards();
        if (row) {
            QCOMPARE(cards[0]->width(), AdminStatCard::kCompactWidth);
        } else {
            // Two a line: the third card sits under the first.
            QTRY_COMPARE(cards[2]->x(), cards[0]->x());
            QVERIFY(cards[2]->y() > cards[0]->y());
            QCOMPARE(cards[1]->y(), cards[0]->y());
        }
        // The page's search field shows only in the narrow layout, which is why the search tests
        // open the page at 500.
        QCOMPARE(m_page->searchField()->isVisibleTo(m_page.get()), !row);
    }

    // The list follows its toolbar at the layout's spacing: no empty band between the buttons and the table.
    void theListFollowsItsToolbar_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1280") << 1280;
        QTest::newRow("1000") << 1000;
    }
    void theListFollowsItsToolbar()
    {
        QFETCH(int, width);
        canned();
        QVERIFY(start());
        QVERIFY(open(width));
        auto *add = child(u"knowledgeAddButton"_qs);
        auto *list = child(u"knowledgeDataView"_qs);
        QVERIFY(add && list);
        // Layout changes are posted as events. Sending them now makes the positions read below
        // final.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The widgets have different parents, so each edge is mapped into the page's coordinates
        // before they are compared.
        const int toolbarBottom = add->parentWidget()->mapTo(m_page.get(), QPoint(0, add->parentWidget()->height())).y();
        const int buttonsBottom = add->mapTo(m_page.get(), QPoint(0, add->height())).y();
        auto *table = list->findChild<QTableView *>();
        QVERIFY(table);
        QHeaderView *header = table->horizontalHeader();
        QVERIFY(header && header->isVisible());
        // The list is taken to begin at its column header, so any gap inside the list widget above
        // the table counts as well.
        const int listTop = header->mapTo(m_page.get(), QPoint(0, 0)).y();
        QString layout;
        // Only for the failure message: each sibling's name, whether it shows, and its top and
        // height, so that a failed run tells which part takes up the space.
        for (QWidget *part : list->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            layout += u"%1 %2 %3; "_qs.arg(part->objectName(), part->isVisible() ? u"shown"_qs : u"hidden"_qs)
                          .arg(QString::number(part->y()) + u"+"_qs + QString::number(part->height()));
        layout += u"table at %1+%2"_qs.arg(table->mapTo(list, QPoint(0, 0)).y()).arg(table->height());
        // The toolbar may end at most 2 pixels below its buttons, which catches a toolbar
        // stretched by the layout. The next check limits the gap from there to the header to 12.
        QVERIFY2(toolbarBottom - buttonsBottom <= 2, qPrintable(layout));
        QVERIFY2(listTop - toolbarBottom <= 12, qPrintable(layout));
        // And the whole list shows: as tall as its header and rows, none of them cut.
        QCOMPARE(table->height(), header->height() + table->model()->rowCount() * table->verticalHeader()->defaultSectionSize());
    }

    void eachKeystrokeSearchesAndAnEmptyFieldListsAll()
    {
        canned();
        m_h.server.onJson("GET", "/admin/knowledge/search", R"({"success":true,"data":[{"id":"k-9","title":"a"}]})");
        QVERIFY(start());
        QVERIFY(open(500));
        // From here the requests count from zero, so the one list request expected after the
        // backspace is not mixed up with the one from opening.
        m_h.server.clearRequests();
        QLineEdit *field = m_page->searchField();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A);
        QTRY_COMPARE(requestsTo("GET", "/admin/knowledge/search").size(), 1);
        QCOMPARE(QUrlQuery(QString::fromUtf8(requestsTo("GET", "/admin/knowledge/search").first().query))
                     .queryItemValue(u"q"_qs),
                 u"a"_qs);
        // A search keystroke shows no loading state: the buttons stay usable.
        QVERIFY(child<QPushButton>(u"knowledgeAddButton"_qs)->isEnabled());
        QTRY_COMPARE(m_page->knowledge().size(), 1);
        QVERIFY(m_page->searchClearButton()->isVisibleTo(m_page.get()));
        // Deleting the single letter empties the field, and that must lead back to the plain list.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTRY_COMPARE(requestsTo("GET", "/admin/knowledge").size(), 1);
        QVERIFY(settled());
        // Still the one search for "a": the empty field did not send a search with an empty
        // keyword.
        QCOMPARE(requestsTo("GET", "/admin/knowledge/search").size(), 1);
        // The keyword is absent again, not present and empty.
        QVERIFY(!m_page->keyword());
        QCOMPARE(m_page->knowledge().size(), 2);
        QVERIFY(!m_page->searchClearButton()->isVisibleTo(m_page.get()));
    }

    void anOlderKeywordsLateAnswerDoesNotReplaceTheNewerOne()
    {
        canned();
        porlu::test::CannedReply late;
        late.body = R"({"success":true,"data":[{"id":"old","title":"a"}]})";
        // The server keeps this answer back until releaseHeldReplies(), which puts the answer for
        // "a" behind the one for "ab".
        late.held = true;
        m_h.server.on("GET", "/admin/knowledge/search?q=a", late);
        m_h.server.onJson("GET", "/admin/knowledge/search?q=ab",
                          R"({"success":true,"data":[{"id":"new","title":"ab"}]})");
        QVERIFY(start());
        QVERIFY(open(500));
        QLineEdit *field = m_page->searchField();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A);
        // The first search must have reached the server before the second key is pressed;
        // otherwise there would be no older answer to arrive late.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QTest::keyClick(field, Qt::Key_B);
        QTRY_COMPARE(m_page->knowledge().size(), 1);
        // Both answers hold one row, so the size alone would not tell them apart. The id does.
        QTRY_COMPARE(m_page->knowledge().first().id, std::optional<QString>(u"new"_qs));
        // Created before the release, so the late reply cannot slip by before anyone listens for
        // it.
        porlu::test::ApiReplies replies;
        m_h.server.releaseHeldReplies();
        QVERIFY(replies.waitFor("/admin/knowledge/search"));
        // Gives the page the chance to handle the late answer. Without it the comparison below
        // could pass merely by coming too early.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_page->knowledge().first().id, std::optional<QString>(u"new"_qs));
        QCOMPARE(*m_page->keyword(), u"ab"_qs);
    }

    void anEntryIsAddedAsTypedAndTheListAndCountsReload()
    {
        canned();
        m_h.server.onJson("POST", "/admin/knowledge", R"({"success":true,"data":"k-2"})");
        QVERIFY(start());
        QVERIFY(open());
        m_h.server.clearRequests();
        click(child<QPushButton>(u"knowledgeAddButton"_qs));
        auto *dialog = openedDialog<KnowledgeEntryDialog>();
        QVERIFY(dialog);
        // Nothing typed: the two rules speak, nothing is sent.
        click(dialog->confirmButton());
        QTRY_COMPARE(dialog->titleField()->errorText(), std::optional<QString>(u"請輸入標題"_qs));
        QCOMPARE(dialog->contentField()->errorText(), std::optional<QString>(u"請輸入內容"_qs));
        QVERIFY(dialog->isVisible());
        // Two blanks satisfy the title rule and are sent as they are: the dialog checks for an
        // empty text and does not trim.
        fill(dialog->titleField(), u"  "_qs);
        fill(dialog->contentField(), u"內容\n第二行"_qs);
        click(dialog->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/knowledge").size(), 1);
        const Json body = api::parseJson(requestsTo("POST", "/admin/knowledge").first().body);
        // Exactly title, content and source; an extra field would fail here.
        QCOMPARE(body.size(), size_t(3));
        QCOMPARE(QString::fromStdString(body.at("title").get<std::string>()), u"  "_qs);
        QCOMPARE(QString::fromStdString(body.at("content").get<std::string>()), u"內容\n第二行"_qs);
        // A source left untouched goes out as null, not as an empty string.
        QVERIFY(body.at("source").is_null());
        QTRY_COMPARE(toastText(), u"知識條目新增成功"_qs);
        // The list, then both counts, one after the other.
        QTRY_COMPARE(requestsTo("GET", "/admin/knowledge/pending/count").size(), 1);
        // The pending count is the last request of the reload, so once it has been seen the
        // earlier ones can be compared without waiting.
        QCOMPARE(requestsTo("GET", "/admin/knowledge").size(), 1);
        QCOMPARE(requestsTo("GET", "/admin/knowledge/count").size(), 1);
    }

    void aCancelledEntryDialogSendsNothing()
    {
        canned();
        QVERIFY(start());
        QVERIFY(open());
        m_h.server.clearRequests();
        click(child<QPushButton>(u"knowledgeAddButton"_qs));
        auto *dialog = openedDialog<KnowledgeEntryDialog>();
        QVERIFY(dialog);
        // Both fields are filled so that the form would pass its rules, and only the cancelling
        // keeps it from being sent.
        fill(dialog->titleField(), u"t"_qs);
        fill(dialog->contentField(), u"c"_qs);
        click(dialog->cancelButton());
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(requestsTo("POST", "/admin/knowledge").isEmpty());
    }

    void anEntryIsDeletedOnlyAfterTheConfirmation()
    {
        canned();
        m_h.server.onJson("DELETE", "/admin/knowledge/k-1", R"({"success":true})");
        QVERIFY(start());
        QVERIFY(open());
        m_h.server.clearRequests();
        click(child<QToolButton>(u"knowledgeDelete_k-1"_qs));
        AdminConfirmDialog *ask = confirmDialog();
        QVERIFY(ask);
        QCOMPARE(ask->messageLabel()->text(), u"確定要刪除知識條目 \"退貨\" 嗎？"_qs);
        QCOMPARE(ask->cancelButton()->accessibleName(), u"取消刪除知識條目"_qs);
        // The first round declines and must send nothing; the second, on the same row, confirms.
        ask->reject();
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(requestsTo("DELETE", "/admin/knowledge/k-1").isEmpty());
        click(child<QToolButton>(u"knowledgeDelete_k-1"_qs));
        ask = confirmDialog();
        QVERIFY(ask);
        QCOMPARE(ask->confirmButton()->accessibleName(), u"確認刪除知識條目"_qs);
        click(ask->confirmButton());
        QTRY_COMPARE(requestsTo("DELETE", "/admin/knowledge/k-1").size(), 1);
        QTRY_COMPARE(toastText(), u"刪除成功"_qs);
        QTRY_COMPARE(requestsTo("GET", "/admin/knowledge/pending/count").size(), 1);
        // One list request over both rounds, so declining did not reload anything either.
        QCOMPARE(requestsTo("GET", "/admin/knowledge").size(), 1);
    }

    void anEntryWithoutIdIsNotDeleted()
    {
        canned();
        QVERIFY(start());
        QVERIFY(open());
        m_h.server.clearRequests();
        // The name ends at the underscore because the second entry has no id to append. The button
        // is there and the question is still asked; only the request stays away.
        click(child<QToolButton>(u"knowledgeDelete_"_qs));
        AdminConfirmDialog *ask = confirmDialog();
        QVERIFY(ask);
        click(ask->confirmButton());
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // Looks at every recorded request instead of one path, as there is no telling which path a
        // deletion without an id would use.
        for (const porlu::test::RecordedRequest &request : m_h.server.requests())
            QVERIFY(request.method != "DELETE");
    }

    void aQuestionIsAnswered_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("toast");
        QTest::newRow("kept in the knowledge base") << true << u"問題已回覆，並已加入知識庫"_qs;
        QTest::newRow("answer only") << false << u"問題已回覆"_qs;
    }
    void aQuestionIsAnswered()
    {
        QFETCH(bool, keep);
        QFETCH(QString, toast);
        canned();
        m_h.server.onJson("POST", "/admin/knowledge/pending/7/resolve",
                          R"({"success":true,"data":{"id":7,"status":"RESOLVED"}})");
        QVERIFY(start());
        QVERIFY(open());
        m_page->tabs()->setCurrentIndex(1);
        m_h.server.clearRequests();
        // The row's buttons appear only after the switch to the questions tab, hence the waiting
        // lookup.
        click(shown<QToolButton>(u"pendingResolve_7"_qs));
        auto *dialog = openedDialog<ResolveQuestionDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(u"resolveQuestionAsked"_qs)->text(), u"怎麼退貨？"_qs);
        // An empty answer is stopped in the dialog with its own message, and the same dialog is
        // then filled in and sent.
        click(dialog->confirmButton());
        QTRY_COMPARE(dialog->answerField()->errorText(), std::optional<QString>(u"請輸入回覆內容"_qs));
        // The blanks on both sides must reach the server, as the comparison of the body shows.
        fill(dialog->answerField(), u" 七天內 "_qs);
        dialog->addToKnowledgeBox()->setChecked(keep);
        click(dialog->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/knowledge/pending/7/resolve").size(), 1);
        const Json body = api::parseJson(requestsTo("POST", "/admin/knowledge/pending/7/resolve").first().body);
        QCOMPARE(QString::fromStdString(body.at("answer").get<std::string>()), u" 七天內 "_qs);
        QCOMPARE(body.at("addToKnowledge").get<bool>(), keep);
        QTRY_COMPARE(toastText(), toast);
        // The pending list and both counts reload; the knowledge list does not.
        QTRY_COMPARE(requestsTo("GET", "/admin/knowledge/count").size(), 1);
        QCOMPARE(requestsTo("GET", "/admin/knowledge/pending").size(), 1);
        // This holds for both rows, so the list is not fetched again even when the answer was
        // added to the knowledge base.
        QCOMPARE(requestsTo("GET", "/admin/knowledge").size(), 0);
    }

    void aQuestionIsIgnoredAfterTheConfirmation()
    {
        canned();
        m_h.server.onJson("POST", "/admin/knowledge/pending/7/ignore", R"({"success":true})");
        QVERIFY(start());
        QVERIFY(open());
        m_page->tabs()->setCurrentIndex(1);
        m_h.server.clearRequests();
        click(shown<QToolButton>(u"pendingIgnore_7"_qs));
        AdminConfirmDialog *ask = confirmDialog();
        QVERIFY(ask);
        QCOMPARE(ask->messageLabel()->text(), u"確定要忽略此問題嗎？\n\"怎麼退貨？\""_qs);
        QCOMPARE(ask->confirmButton()->accessibleName(), u"確認忽略問題"_qs);
        click(ask->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/knowledge/pending/7/ignore").size(), 1);
        // The question's id is in the path, and the request has no body.
        QVERIFY(requestsTo("POST", "/admin/knowledge/pending/7/ignore").first().body.isEmpty());
        QTRY_COMPARE(toastText(), u"問題已忽略"_qs);
        QTRY_COMPARE(requestsTo("GET", "/admin/knowledge/pending/count").size(), 1);
    }

    void onlyOpenQuestionsCarryActions_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("actions");
        QTest::addColumn<QString>("label");
        QTest::newRow("pending") << 7 << true << u"待處理"_qs;
        QTest::newRow("resolved") << 8 << false << u"已回覆"_qs;
        QTest::newRow("ignored") << 9 << false << u"已忽略"_qs;
        // A status the page does not know counts as open: it keeps both actions and shows the
        // server's own word as its label.
        QTest::newRow("outside the vocabulary") << 10 << true << u"ESCALATED"_qs;
    }
    void onlyOpenQuestionsCarryActions()
    {
        QFETCH(int, id);
        QFETCH(bool, actions);
        QFETCH(QString, label);
        canned();
        QVERIFY(start());
        // At 500 the questions are cards, and each one's buttons and status label can be looked up
        // inside its own card.
        QVERIFY(open(500));
        m_page->tabs()->setCurrentIndex(1);
        const QString key = QString::number(id);
        QTRY_VERIFY(child(u"pendingCard_"_qs + key));
        QWidget *card = child(u"pendingCard_"_qs + key);
        QCOMPARE(card->findChild<QToolButton *>(u"pendingResolve_"_qs + key) != nullptr, actions);
        QCOMPARE(card->findChild<QToolButton *>(u"pendingIgnore_"_qs + key) != nullptr, actions);
        QCOMPARE(card->findChild<QLabel *>(u"pendingCardStatus"_qs)->text(), label);
        // Only the unknown status has its colour compared; the other rows do not use this value.
        const QuestionStatusLook look = questionStatusLook(id == 10 ? u"ESCALATED"_qs : std::optional<QString>());
        if (id == 10)
            QCOMPARE(look.colour, QColor(kOperationsGrey));
    }

    void theStatusFilterSendsItsStatus_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("status");
        QTest::newRow("pending") << 1 << u"PENDING"_qs;
        QTest::newRow("resolved") << 2 << u"RESOLVED"_qs;
        QTest::newRow("ignored") << 3 << u"IGNORED"_qs;
        QTest::newRow("all") << 0 << QString();
    }
    void theStatusFilterSendsItsStatus()
    {
        QFETCH(int, index);
        QFETCH(QString, status);
        canned();
        QVERIFY(start());
        QVERIFY(open());
        m_page->tabs()->setCurrentIndex(1);
        QComboBox *combo = m_page->statusField()->comboBox();
        if (index == 0) {
            // "All" is already selected at opening, so another status is picked first to make
            // going back a real change. The wait expects two list requests: the one from opening
            // and the filtered one.
            choose(combo, 1);
            (void)porlu::test::waitFor([&] { return requestsTo("GET", "/admin/knowledge/pending").size() == 2; });
            // Lets the detour finish before the requests are cleared, so nothing of it is counted
            // below.
            QVERIFY(settled());
        }
        m_h.server.clearRequests();
        choose(combo, index);
        QTRY_COMPARE(requestsTo("GET", "/admin/knowledge/pending").size(), 1);
        const porlu::test::RecordedRequest sent = requestsTo("GET", "/admin/knowledge/pending").first();
        QCOMPARE(QUrlQuery(QString::fromUtf8(sent.query)).queryItemValue(u"status"_qs), status);
        // queryItemValue gives an empty string for a missing parameter as well as an empty one.
        // This check tells them apart: "all" must send no query.
        QCOMPARE(sent.hasQuery, !status.isEmpty());
        QCOMPARE(m_page->statusFilter().value_or(QString()), status);
    }

    void aRefusalInTheEnvelopeIsAFailure_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("toast");
        QTest::newRow("resolve") << u"resolve"_qs << u"回覆失敗: 已被處理"_qs;
        QTest::newRow("ignore") << u"ignore"_qs << u"操作失敗: 已被處理"_qs;
        QTest::newRow("delete") << u"delete"_qs << u"刪除失敗: 已被處理"_qs;
    }
    void aRefusalInTheEnvelopeIsAFailure()
    {
        QFETCH(QString, action);
        QFETCH(QString, toast);
        canned();
        // No error status is set here, so the refusal can only be read from success being false.
        // Its message must turn up at the end of each toast.
        const QByteArray refusal = R"({"success":false,"message":"已被處理"})";
        m_h.server.onJson("POST", "/admin/knowledge/pending/7/resolve", refusal);
        m_h.server.onJson("POST", "/admin/knowledge/pending/7/ignore", refusal);
        m_h.server.onJson("DELETE", "/admin/knowledge/k-1", refusal);
        QVERIFY(start());
        QVERIFY(open());
        m_h.server.clearRequests();
        // Answering reports its failure on its own dialog, while ignoring and deleting report on
        // the page, so the two ways are checked apart.
        if (action == u"resolve") {
            m_page->tabs()->setCurrentIndex(1);
            click(shown<QToolButton>(u"pendingResolve_7"_qs));
            auto *dialog = openedDialog<ResolveQuestionDialog>();
            QVERIFY(dialog);
            fill(dialog->answerField(), u"a"_qs);
            click(dialog->confirmButton());
            // The answer is sent from its dialog, which stays open with it and says why.
            QTRY_VERIFY(core::AppToast::current(dialog));
            QCOMPARE(core::AppToast::current(dialog)->message(), toast);
            QVERIFY(dialog->isVisible());
            // The button comes back after the refusal, so the same answer can be sent again.
            QTRY_VERIFY(dialog->confirmButton()->isEnabled());
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            QVERIFY(requestsTo("GET", "/admin/knowledge/count").isEmpty());
            // The dialog stays open after a refusal, so the test closes it itself before the page
            // is taken down.
            dialog->reject();
            return;
        } else {
            m_page->tabs()->setCurrentIndex(action == u"ignore" ? 1 : 0);
            click(shown<QToolButton>(action == u"ignore" ? u"pendingIgnore_7"_qs : u"knowledgeDelete_k-1"_qs));
            AdminConfirmDialog *ask = confirmDialog();
            QVERIFY(ask);
            click(ask->confirmButton());
        }
        QTRY_COMPARE(toastText(), toast);
        QCOMPARE(core::AppToast::current(m_page.get())->kind(), core::ToastKind::error);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // Nothing reloads after a refused change.
        QVERIFY(requestsTo("GET", "/admin/knowledge/count").isEmpty());
    }

    void aFailedListKeepsItsRowsAndSaysWhy()
    {
        canned();
        QVERIFY(start());
        QVERIFY(open());
        // Changed only after opening, so the page already holds two rows when the refresh fails.
        m_h.server.onJson("GET", "/admin/knowledge", R"({"message":"down"})", 503);
        click(child<QPushButton>(u"knowledgeRefreshButton"_qs));
        // Only the beginning is compared; the reason after it is left open.
        QTRY_VERIFY(toastText().startsWith(u"載入知識庫失敗: "_qs));
        QVERIFY(settled());
        // The failed refresh leaves the earlier rows in place instead of emptying the list.
        QCOMPARE(m_page->knowledge().size(), 2);
        QVERIFY(child<QPushButton>(u"knowledgeAddButton"_qs)->isEnabled());
    }

    void aPageClosedWhileItLoadsTakesTheLateAnswerQuietly()
    {
        canned();
        porlu::test::CannedReply held;
        held.body = kEntries;
        held.held = true;
        m_h.server.on("GET", "/admin/knowledge", held);
        QVERIFY(start());
        // Built by hand because open() waits for the lists to finish, and the list is held back
        // here.
        m_page = std::make_unique<KnowledgeManagementPage>(m_h.locator().get<core::KnowledgeRepository>());
        m_page->show();
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // The page is destroyed while its request is still unanswered. From here the test has
        // nothing left to compare: it passes if the late reply arrives without bringing the
        // process down.
        m_page.reset();
        porlu::test::ApiReplies replies;
        m_h.server.releaseHeldReplies();
        QVERIFY(replies.waitFor("/admin/knowledge"));
    }

    void theConsoleTabAndTheRouteOpenThePage()
    {
        canned();
        QVERIFY(start());
        // The page comes from the harness's own navigation here, so the page pointer of this class
        // stays unused.
        m_h.open(core::KnowledgeManagementRoute());
        QTRY_VERIFY(qobject_cast<KnowledgeManagementPage *>(m_h.currentPage()));
        // Shows that the page opened by its route also starts its loads.
        QTRY_VERIFY(!requestsTo("GET", "/admin/knowledge/count").isEmpty());
    }

    void rendersInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tab");
        // Four rows instead of all eight combinations; each theme, each width and each tab still
        // comes up twice.
        QTest::newRow("light wide entries") << false << 1280 << 0;
        QTest::newRow("dark wide questions") << true << 1280 << 1;
        QTest::newRow("light narrow questions") << false << 500 << 1;
        QTest::newRow("dark narrow entries") << true << 500 << 0;
    }
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        QFETCH(int, tab);
        // Set before the page is built, so its widgets are created under the theme being rendered.
        AdminHarness::useTheme(dark);
        canned();
        QVERIFY(start());
        QVERIFY(open(width));
        m_page->tabs()->setCurrentIndex(tab);
        QVERIFY(AdminHarness::render(
            m_page.get(), u"admin_knowledge_%1_%2_%3"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width).arg(tab)));
        // The theme is set through a static call and outlives the page, so it goes back to light
        // for whatever runs next.
        AdminHarness::useTheme(false);
    }
};

// The widgets need a QApplication, which this macro sets up before running the slots. The moc
// include after it is required because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(AdminKnowledgeTest)
#include "tst_admin_knowledge.moc"
