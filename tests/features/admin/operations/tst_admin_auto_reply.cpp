// The auto-reply rules page with real widgets offscreen against the fake marketplace server: the first page and
// the statistics at opening, the pager's text and buttons, the three figures, switching, deleting and resetting
// with their confirmations and reloads, the rule dialog's rules and the records it sends when creating and when
// editing, failures as error toasts, an answer without a body, the console's tab, and renders in both themes.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/framework/admin_data_view.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/operations/auto_reply_config_dialog.h"
#include "features/admin/operations/auto_reply_config_page.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/services/auto_reply_service.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"

#include "porlu/api/json.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;

namespace {

// The two rows stay the same whatever totals are passed, so total and pages steer the pager alone.
// The second row holds the awkward values: markup in the name, a null description, a negative
// priority, switched off and never hit. The page number counts from 0.
QByteArray rulesPage(qint64 total, qint64 pages, qint64 number = 0)
{
    return R"({"content":[
        {"id":1,"name":"運費說明","description":"常見問題","keyword":"運費","replyContent":"滿額免運",
         "priority":5,"enabled":true,"hitCount":7,"lastHitTime":"2026-12-01T08:00:00Z",
         "createdAt":"2026-10-01T08:00:00Z","updatedAt":"2026-11-01T08:00:00Z"},
        {"id":2,"name":"<i>退貨</i>","description":null,"keyword":"退貨","replyContent":"七天內",
         "priority":-2,"enabled":false,"hitCount":0,"lastHitTime":null,
         "createdAt":"2026-10-02T08:00:00Z","updatedAt":"2026-11-02T08:00:00Z"}],
        "totalElements":)"
           + QByteArray::number(total) + R"(,"totalPages":)" + QByteArray::number(pages) + R"(,"number":)"
           + QByteArray::number(number) + "}";
}

// The answer to creating, editing and switching. Its id 9 matches neither listed row; the tests
// look at the request sent and at the reload that follows, not at this record.
const QByteArray kRule = R"({"id":9,"name":"n","description":null,"keyword":"k","replyContent":"r","priority":1,
    "enabled":true,"hitCount":0,"lastHitTime":null,"createdAt":"2026-12-18T09:30:15Z","updatedAt":"2026-12-18T09:30:15Z"})";
// 20 enabled rules here against one enabled row in rulesPage(), so a test can tell which of the
// two sources a card takes its figure from.
const QByteArray kAdminAutoReplyStats =
    R"({"totalConfigs":25,"enabledConfigs":20,"disabledConfigs":5,"totalHitCount":42})";

// Handed to the page as its clock, so the times it sends can be compared exactly. The 250
// milliseconds are there to show up any loss of precision on the way.
QDateTime fixedNow()
{
    return QDateTime(QDate(2026, 12, 18), QTime(9, 30, 15, 250), Qt::UTC);
}

// Meant for keys that are present and hold text; fields that may be null are checked with
// is_null() instead.
QString adminAutoReplyJsonText(const Json &body, const char *key)
{
    return QString::fromStdString(body.at(key).get<std::string>());
}

} // namespace

// The usual order is canned() for the answers, then open(), which starts the server, builds the
// page and waits for it. The answers are therefore registered before the start and have to outlive
// both it and clearRequests(). A later answer for the same method and path replaces the earlier
// one.
class AdminAutoReplyTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Built by open() from the harness's services and destroyed in cleanup() before the harness
    // stops.
    std::unique_ptr<AutoReplyConfigPage> m_page;

    // The path is matched without the query, which is why the switch request is found by its bare
    // path and its enabled value is read from the query separately.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        return porlu::test::recordedRequests(m_h.server, method, path);
    }
    // The defaults fit together: 25 rules at 20 a page make 2 pages, and 25 is also the total in
    // the statistics.
    void canned(qint64 total = 25, qint64 pages = 2)
    {
        m_h.server.onJson("POST", "/admin/auto-reply/configs/search", rulesPage(total, pages));
        m_h.server.onJson("GET", "/admin/auto-reply/stats", kAdminAutoReplyStats);
    }
    bool open(int width = 1280)
    {
        if (!m_h.start())
            return false;
        // Clears after the start and before the page is built, so the page's own opening requests
        // stay on record and are the first ones counted.
        m_h.server.clearRequests();
        m_page = std::make_unique<AutoReplyConfigPage>(
            AutoReplyConfigServices{.service = m_h.locator().get<core::AutoReplyService>(), .now = &fixedNow});
        m_page->resize(width, 900);
        m_page->show();
        // Waits for the window before the load, because the row buttons are clicked with real
        // mouse events. A true result means that the first load is over and its rows can be read
        // without further waiting.
        return QTest::qWaitForWindowExposed(m_page.get()) && settled();
    }
    // First the page has to stop loading, then a barrier goes through the server, so that a
    // request still on its way is recorded before a test claims that there was none.
    bool settled()
    {
        return porlu::test::waitFor([this] { return !m_page->isLoading(); })
               && porlu::test::crossApiBarrier(m_h.server);
    }
    template<class T = QWidget>
    T *shown(const QString &name) const
    {
        // Polls because row buttons exist only once the table is filled. The result of the wait is
        // ignored: after a timeout the last match is returned, which is null or a widget still
        // hidden.
        T *found = nullptr;
        (void)porlu::test::waitFor([&] { return (found = m_page->findChild<T *>(name)) && found->isVisible(); });
        return found;
    }
    static void click(QWidget *widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    AdminConfirmDialog *confirmDialog() const
    {
        // Takes the first dialog of this type under the page, so one question has to be gone
        // before the next is asked for. The result may be null, and callers check it.
        AdminConfirmDialog *found = nullptr;
        (void)porlu::test::waitFor(
            [&] { return (found = m_page->findChild<AdminConfirmDialog *>()) && found->isVisible(); });
        return found;
    }
    AutoReplyConfigDialog *ruleDialog() const
    {
        AutoReplyConfigDialog *found = nullptr;
        (void)porlu::test::waitFor([&] {
            // Asks the page for its open dialog and casts it, so a dialog of another type counts
            // as none. It also finds a dialog that stayed open after a failed save.
            return (found = qobject_cast<AutoReplyConfigDialog *>(m_page->openDialog())) && found->isVisible();
        });
        return found;
    }
    // Covers toasts over the page only; a failed save is reported over the rule dialog and read
    // from there.
    QString toastText() const
    {
        core::AppToastWidget *toast = core::AppToast::current(m_page.get());
        return toast ? toast->message() : QString();
    }
    QString cardValue(const QString &name) const
    {
        // A missing card gives an empty string just as an empty value would. The statistics test
        // uses this: without an answer it expects no text.
        auto *card = m_page->findChild<AdminStatCard *>(name);
        return card ? card->value() : QString();
    }
    static void fill(core::AppTextField *field, const QString &text)
    {
        // The field is either a single line or a text area, and lineEdit() is null for the latter,
        // as with a reply that may hold line breaks.
        if (field->lineEdit())
            field->lineEdit()->setText(text);
        else
            field->textEdit()->setPlainText(text);
    }
    // Opens the new-rule dialog, fills the three fields it asks for and sends it.
    bool sendNewRule(const QString &name, const QString &keyword, const QString &reply)
    {
        click(m_page->findChild<QPushButton *>(u"autoReplyAddButton"_qs));
        AutoReplyConfigDialog *dialog = ruleDialog();
        if (!dialog)
            return false;
        fill(dialog->nameField(), name);
        fill(dialog->keywordField(), keyword);
        fill(dialog->replyField(), reply);
        // Description, priority and the enabled box keep their defaults. True means that the
        // button was clicked, not that the server accepted the rule.
        click(dialog->confirmButton());
        return true;
    }
    Json lastBody(const QByteArray &method, const QByteArray &path) const
    {
        const auto found = requestsTo(method, path);
        // Gives a null value when nothing was sent, and reading a key from that fails, so callers
        // wait for the request count first.
        return found.isEmpty() ? Json() : api::parseJson(found.last().body);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void cleanup()
    {
        // The page goes before the server and services it works with. There is no init() here,
        // because tests register their answers first and open() does the starting.
        m_page.reset();
        m_h.stop();
    }

    void theFirstPageAndTheStatisticsLoadAtOpening()
    {
        canned();
        QVERIFY(open());
        QCOMPARE(requestsTo("POST", "/admin/auto-reply/configs/search").size(), 1);
        QCOMPARE(requestsTo("GET", "/admin/auto-reply/stats").size(), 1);
        const Json body = lastBody("POST", "/admin/auto-reply/configs/search");
        // Pages are counted from 0 on the wire, while the label shown to the administrator counts
        // from 1.
        QCOMPARE(body.at("page").get<qint64>(), 0);
        QCOMPARE(body.at("size").get<qint64>(), 20);
        // Filters that are not set may be left out or sent as null; both are accepted, but a value
        // would narrow the list.
        for (const char *key : {"name", "keyword", "enabled", "minPriority", "maxPriority", "minHitCount",
                                "maxHitCount", "sortBy", "sortDirection"})
            QVERIFY2(!body.contains(key) || body.at(key).is_null(), key);
        QCOMPARE(m_page->configurations().size(), 2);
        QTRY_VERIFY(m_page->statistics().has_value());
        QVERIFY(m_page->statisticsRow()->isVisibleTo(m_page.get()));
        QCOMPARE(cardValue(u"autoReplyStatTotal"_qs), u"25"_qs);
        // One, not the 20 from the statistics: the card counts the enabled rows on this page.
        QCOMPARE(cardValue(u"autoReplyStatEnabled"_qs), u"1"_qs);
        QCOMPARE(cardValue(u"autoReplyStatHits"_qs), u"42"_qs);
        // The enabled card counts the rows on screen beside the server's total: its title says so.
        const auto &l = l10n::catalogue();
        QCOMPARE(m_page->findChild<AdminStatCard *>(u"autoReplyStatTotal"_qs)->title(), l.totalConfigs());
        const QString enabledTitle = m_page->findChild<AdminStatCard *>(u"autoReplyStatEnabled"_qs)->title();
        QCOMPARE(enabledTitle, l.adminStatOnThisPage(l.enableConfig()));
        // Guards the comparison above, which would also pass if the wording for "on this page"
        // added nothing to the plain title.
        QVERIFY(enabledTitle.startsWith(l.enableConfig()) && enabledTitle != l.enableConfig());
        AdminDataTable *table = m_page->dataView()->table();
        // The tags have to reach the table as ordinary characters of the name.
        QCOMPARE(table->model()->index(1, 1).data().toString(), u"<i>退貨</i>"_qs);
        QCOMPARE(table->model()->index(0, 5).data().toString(), u"啟用"_qs);
        QCOMPARE(table->model()->index(1, 5).data().toString(), u"停用"_qs);
        QCOMPARE(table->model()->index(1, 4).data().toString(), u"-2"_qs);
    }

    void thePagerShowsFromTwoPages_data()
    {
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<bool>("visible");
        QTest::newRow("none") << qint64(0) << false;
        QTest::newRow("one") << qint64(1) << false;
        // Two pages is the first number at which there is somewhere to go, so the pager appears
        // from there on.
        QTest::newRow("two") << qint64(2) << true;
    }
    void thePagerShowsFromTwoPages()
    {
        QFETCH(qint64, pages);
        QFETCH(bool, visible);
        // Gives totals of 0, 20 and 40. The rows sent stay the same two in each case, so the
        // pager's visibility depends on the page count and not on whether the table has rows.
        canned(pages * 20, pages);
        QVERIFY(open());
        QCOMPARE(m_page->pager()->isVisibleTo(m_page.get()), visible);
        if (!visible)
            return;
        QCOMPARE(m_page->pageLabel()->text(), u"第 1 頁，共 2 頁"_qs);
        QVERIFY(!m_page->previousButton()->isEnabled());
        QVERIFY(m_page->nextButton()->isEnabled());
        QCOMPARE(m_page->previousButton()->accessibleName(), u"上一步"_qs);
        // Has to be in place before the click; otherwise the answer would still call itself page 0
        // while page 1 was asked for.
        m_h.server.onJson("POST", "/admin/auto-reply/configs/search", rulesPage(40, 2, 1));
        click(m_page->nextButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/auto-reply/configs/search").size(), 2);
        QCOMPARE(lastBody("POST", "/admin/auto-reply/configs/search").at("page").get<qint64>(), 1);
        QVERIFY(settled());
        // Index 1 and the label's page 2 are the same page. As it is the last one, the two buttons
        // swap their enabled states.
        QCOMPARE(m_page->pageIndex(), 1);
        QCOMPARE(m_page->pageLabel()->text(), u"第 2 頁，共 2 頁"_qs);
        QVERIFY(m_page->previousButton()->isEnabled());
        QVERIFY(!m_page->nextButton()->isEnabled());
        click(m_page->previousButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/auto-reply/configs/search").size(), 3);
        // Only the request is read here. The server still gives the answer that carries number 1,
        // so the page shown afterwards would prove nothing.
        QCOMPARE(lastBody("POST", "/admin/auto-reply/configs/search").at("page").get<qint64>(), 0);
    }

    void anOlderPagesLateAnswerDoesNotReplaceTheNewerOne()
    {
        canned(60, 3);
        QVERIFY(open());
        porlu::test::CannedReply late;
        late.body = rulesPage(60, 3, 1);
        // Keeps the answer for the first click back until releaseHeldReplies(), which makes the
        // older request finish after the newer one.
        late.held = true;
        m_h.server.on("POST", "/admin/auto-reply/configs/search", late);
        click(m_page->nextButton());
        // The first request must have met the held reply before the answer is replaced below, or
        // both clicks would get the new one and nothing would be late.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // The newer page is empty on purpose: if the late answer were taken after all, its two
        // rows would appear.
        m_h.server.onJson("POST", "/admin/auto-reply/configs/search",
                          R"({"content":[],"totalElements":60,"totalPages":3,"number":2})");
        click(m_page->nextButton());
        QTRY_VERIFY(m_page->configurations().isEmpty());
        // Created before the release so that it can notice the late reply arriving; the checks
        // below count only once that has happened.
        porlu::test::ApiReplies replies;
        m_h.server.releaseHeldReplies();
        QVERIFY(replies.waitFor("/admin/auto-reply/configs/search"));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // Applying the late answer would give two rows and index 1 instead of no rows and index 2.
        QVERIFY(m_page->configurations().isEmpty());
        QCOMPARE(m_page->pageIndex(), 2);
    }

    void theStatisticsRowNeedsAnAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("hits");
        QTest::newRow("no body") << QByteArray() << false << QString();
        // An answer that lacks the hit count still shows the row and reads as 0, whereas a reply
        // without any body hides the row altogether.
        QTest::newRow("no hits") << QByteArray(R"({"totalConfigs":3})") << true << u"0"_qs;
    }
    void theStatisticsRowNeedsAnAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, shown);
        QFETCH(QString, hits);
        canned();
        porlu::test::CannedReply reply;
        // The empty data row stands for a reply with no content, so it gets status 204 rather than
        // a 200 with an empty body.
        reply.status = answer.isEmpty() ? 204 : 200;
        reply.body = answer;
        m_h.server.on("GET", "/admin/auto-reply/stats", reply);
        QVERIFY(open());
        QCOMPARE(m_page->statisticsRow()->isVisibleTo(m_page.get()), shown);
        QCOMPARE(cardValue(u"autoReplyStatHits"_qs), hits);
    }

    void anAnswerWithoutABodyKeepsTheRows()
    {
        canned();
        QVERIFY(open());
        porlu::test::CannedReply empty;
        empty.status = 204;
        // The reply carries neither a body nor a content type, so there is nothing that could be
        // read as an empty list.
        empty.contentType.clear();
        m_h.server.on("POST", "/admin/auto-reply/configs/search", empty);
        click(m_page->findChild<QPushButton *>(u"autoReplyRefreshButton"_qs));
        QTRY_COMPARE(requestsTo("POST", "/admin/auto-reply/configs/search").size(), 2);
        QVERIFY(settled());
        // Success without data is not taken as "no rules": both rows and the total of 25 stay as
        // they were.
        QCOMPARE(m_page->configurations().size(), 2);
        QCOMPARE(m_page->totalElements(), 25);
    }

    void aRuleIsSwitchedWithoutAQuestion_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("toast");
        // Rule 1 is enabled in rulesPage(), so its button sends false; rule 2 is disabled and
        // sends true.
        QTest::newRow("off") << 1 << u"false"_qs << u"配置已停用"_qs;
        QTest::newRow("on") << 2 << u"true"_qs << u"配置已啟用"_qs;
    }
    void aRuleIsSwitchedWithoutAQuestion()
    {
        QFETCH(int, id);
        QFETCH(QString, enabled);
        QFETCH(QString, toast);
        canned();
        const QByteArray path = "/admin/auto-reply/configs/" + QByteArray::number(id) + "/toggle";
        m_h.server.onJson("PUT", path, kRule);
        QVERIFY(open());
        // From here on the counts cover only what the switch causes, so the single search below is
        // the reload and not the opening load.
        m_h.server.clearRequests();
        QToolButton *toggle = shown<QToolButton>(u"autoReplyToggle_"_qs + QString::number(id));
        QVERIFY(toggle);
        // The tooltip names what a click will do, not the present state: the enabled rule 1 offers
        // to disable.
        QCOMPARE(toggle->toolTip(), enabled == u"true" ? u"啟用"_qs : u"停用"_qs);
        click(toggle);
        QTRY_COMPARE(requestsTo("PUT", path).size(), 1);
        // The new state travels in the query, and the body has to be empty.
        QCOMPARE(QUrlQuery(QString::fromUtf8(requestsTo("PUT", path).first().query)).queryItemValue(u"enabled"_qs),
                 enabled);
        QVERIFY(requestsTo("PUT", path).first().body.isEmpty());
        QTRY_COMPARE(toastText(), toast);
        QTRY_COMPARE(requestsTo("POST", "/admin/auto-reply/configs/search").size(), 1);
        QVERIFY(settled());
        // Switching reloads the rows but leaves the statistics alone. The check stands after
        // settled(), so a stray request would already be on record.
        QVERIFY(requestsTo("GET", "/admin/auto-reply/stats").isEmpty());
    }

    void aFailedSwitchShowsTheFailure()
    {
        canned();
        m_h.server.onJson("PUT", "/admin/auto-reply/configs/1/toggle", R"({"message":"busy"})", 409);
        QVERIFY(open());
        click(shown<QToolButton>(u"autoReplyToggle_1"_qs));
        QTRY_VERIFY(toastText().startsWith(u"操作失敗: "_qs));
        // The server's own reason has to come through, without the name of an exception type
        // around it.
        QVERIFY2(toastText().contains(u"busy"_qs) && !toastText().contains(u"Exception"_qs), qPrintable(toastText()));
        QCOMPARE(core::AppToast::current(m_page.get())->kind(), core::ToastKind::error);
    }

    void aRuleIsDeletedAfterTheConfirmation()
    {
        canned();
        m_h.server.onJson("DELETE", "/admin/auto-reply/configs/2", R"({"message":"deleted","id":2})");
        QVERIFY(open());
        m_h.server.clearRequests();
        click(shown<QToolButton>(u"autoReplyDelete_2"_qs));
        AdminConfirmDialog *ask = confirmDialog();
        QVERIFY(ask);
        // The name appears with its tags as typed, so markup in a rule's name does not change how
        // the question reads.
        QCOMPARE(ask->messageLabel()->text(), u"確定要刪除配置 \"<i>退貨</i>\" 嗎？"_qs);
        click(ask->cancelButton());
        // Gives a DELETE wrongly sent after the cancel the time to be recorded before its absence
        // is checked.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(requestsTo("DELETE", "/admin/auto-reply/configs/2").isEmpty());
        // Cancelling used up the first dialog, so the second attempt starts again from the row's
        // button and brings up a new question.
        click(shown<QToolButton>(u"autoReplyDelete_2"_qs));
        ask = confirmDialog();
        QVERIFY(ask);
        click(ask->confirmButton());
        QTRY_COMPARE(requestsTo("DELETE", "/admin/auto-reply/configs/2").size(), 1);
        QTRY_COMPARE(toastText(), u"Config deleted successfully"_qs);
        // The requests were cleared before the first click, so this one search is the reload after
        // the deletion; the cancelled attempt has added none.
        QTRY_COMPARE(requestsTo("POST", "/admin/auto-reply/configs/search").size(), 1);
        // The page index stays where it was.
        QCOMPARE(lastBody("POST", "/admin/auto-reply/configs/search").at("page").get<qint64>(), 0);
    }

    void theStatisticsAreResetAfterTheConfirmation()
    {
        canned();
        m_h.server.onJson("POST", "/admin/auto-reply/stats/reset", R"({"message":"ok","resetCount":25})");
        QVERIFY(open());
        m_h.server.clearRequests();
        click(m_page->findChild<QPushButton *>(u"autoReplyResetStatsButton"_qs));
        AdminConfirmDialog *ask = confirmDialog();
        QVERIFY(ask);
        QCOMPARE(ask->messageLabel()->text(), u"Reset all stats? This action cannot be undone."_qs);
        QCOMPARE(ask->confirmButton()->text(), u"確認重置"_qs);
        click(ask->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/auto-reply/stats/reset").size(), 1);
        QTRY_COMPARE(toastText(), u"Stats reset"_qs);
        QTRY_COMPARE(requestsTo("POST", "/admin/auto-reply/configs/search").size(), 1);
        // Unlike a switch, a reset fetches both: the hits in the rows and the figures in the cards
        // come from two separate answers.
        QCOMPARE(requestsTo("GET", "/admin/auto-reply/stats").size(), 1);
    }

    void theDialogsRulesHoldUntilTheyAreMet_data()
    {
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QString() << u"請輸入優先級"_qs;
        QTest::newRow("not a number") << u"abc"_qs << u"請輸入有效的數字"_qs;
        // Only whole numbers pass, so 1.5 gets the same message as plain letters.
        QTest::newRow("a fraction") << u"1.5"_qs << u"請輸入有效的數字"_qs;
        // Negative numbers and zero are valid priorities, and the record sent has to carry them
        // unchanged.
        QTest::newRow("negative") << u"-5"_qs << QString();
        QTest::newRow("zero") << u"0"_qs << QString();
    }
    void theDialogsRulesHoldUntilTheyAreMet()
    {
        QFETCH(QString, priority);
        QFETCH(QString, error);
        canned();
        m_h.server.onJson("POST", "/admin/auto-reply/configs", kRule);
        QVERIFY(open());
        m_h.server.clearRequests();
        click(m_page->findChild<QPushButton *>(u"autoReplyAddButton"_qs));
        AutoReplyConfigDialog *dialog = ruleDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), u"新增配置"_qs);
        QCOMPARE(dialog->confirmButton()->text(), u"創建"_qs);
        QCOMPARE(dialog->priorityField()->text(), u"1"_qs);
        QVERIFY(dialog->enabledBox()->isChecked());
        // Sent once with the fields still empty. The three messages have to appear together, so
        // the first is awaited and the other two are read straight after it.
        click(dialog->confirmButton());
        QTRY_COMPARE(dialog->nameField()->errorText(), std::optional<QString>(u"請輸入配置名稱"_qs));
        QCOMPARE(dialog->keywordField()->errorText(), std::optional<QString>(u"請輸入關鍵詞"_qs));
        QCOMPARE(dialog->replyField()->errorText(), std::optional<QString>(u"請輸入回覆內容"_qs));
        // A single space is enough for a name here: the rows with a valid priority go on to be
        // sent with it.
        fill(dialog->nameField(), u" "_qs);
        fill(dialog->keywordField(), u"k"_qs);
        fill(dialog->replyField(), u"r"_qs);
        fill(dialog->priorityField(), priority);
        click(dialog->confirmButton());
        if (!error.isEmpty()) {
            QTRY_COMPARE(dialog->priorityField()->errorText(), std::optional<QString>(error));
            QVERIFY(dialog->isVisible());
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            // With a faulty priority nothing may leave the dialog, although the other three fields
            // are filled by now.
            QVERIFY(requestsTo("POST", "/admin/auto-reply/configs").isEmpty());
            // The dialog is still open on this path, so it is closed before cleanup() destroys the
            // page.
            dialog->reject();
            return;
        }
        QTRY_COMPARE(requestsTo("POST", "/admin/auto-reply/configs").size(), 1);
        QCOMPARE(lastBody("POST", "/admin/auto-reply/configs").at("priority").get<qint64>(), priority.toLongLong());
    }

    void aNewRuleIsSentWhole()
    {
        canned();
        m_h.server.onJson("POST", "/admin/auto-reply/configs", kRule);
        QVERIFY(open());
        m_h.server.clearRequests();
        QVERIFY(sendNewRule(u"營業時間"_qs, u"幾點"_qs, u"全天\n開放"_qs));
        QTRY_COMPARE(requestsTo("POST", "/admin/auto-reply/configs").size(), 1);
        const Json body = lastBody("POST", "/admin/auto-reply/configs");
        // Eleven fields, counting those that are null: an unset value is sent as null and its key
        // is not dropped.
        QCOMPARE(body.size(), size_t(11));
        // A new rule has no id yet and sends 0.
        QCOMPARE(body.at("id").get<qint64>(), 0);
        QCOMPARE(adminAutoReplyJsonText(body, "name"), u"營業時間"_qs);
        // The description was left empty, and it goes out as null, not as an empty string.
        QVERIFY(body.at("description").is_null());
        QCOMPARE(adminAutoReplyJsonText(body, "keyword"), u"幾點"_qs);
        QCOMPARE(adminAutoReplyJsonText(body, "replyContent"), u"全天\n開放"_qs);
        QCOMPARE(body.at("priority").get<qint64>(), 1);
        QCOMPARE(body.at("enabled").get<bool>(), true);
        QCOMPARE(body.at("hitCount").get<qint64>(), 0);
        QVERIFY(body.at("lastHitTime").is_null());
        // Parsed with milliseconds, since fixedNow() has 250 of them and a reading without them
        // would not be equal.
        QCOMPARE(QDateTime::fromString(adminAutoReplyJsonText(body, "createdAt"), Qt::ISODateWithMs), fixedNow());
        QCOMPARE(QDateTime::fromString(adminAutoReplyJsonText(body, "updatedAt"), Qt::ISODateWithMs), fixedNow());
        // Comparing two QDateTime values compares moments, so a time written with another offset
        // would pass above. The ending shows that UTC is what was really sent.
        QVERIFY(adminAutoReplyJsonText(body, "updatedAt").endsWith(u"Z"_qs));
        QTRY_COMPARE(toastText(), u"Config created successfully"_qs);
        QTRY_COMPARE(requestsTo("POST", "/admin/auto-reply/configs/search").size(), 1);
        QVERIFY(settled());
        // A new rule reloads the list only, as a switch does.
        QVERIFY(requestsTo("GET", "/admin/auto-reply/stats").isEmpty());
    }

    void anEditKeepsTheRulesOwnRecord()
    {
        canned();
        m_h.server.onJson("PUT", "/admin/auto-reply/configs/1", kRule);
        QVERIFY(open());
        m_h.server.clearRequests();
        click(shown<QToolButton>(u"autoReplyEdit_1"_qs));
        AutoReplyConfigDialog *dialog = ruleDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), u"編輯配置"_qs);
        QCOMPARE(dialog->confirmButton()->text(), u"更新"_qs);
        QCOMPARE(dialog->nameField()->text(), u"運費說明"_qs);
        QCOMPARE(dialog->descriptionField()->text(), u"常見問題"_qs);
        QCOMPARE(dialog->priorityField()->text(), u"5"_qs);
        // Emptying a description that was there has to send null, and so clear it, instead of
        // keeping the old text.
        fill(dialog->descriptionField(), QString());
        fill(dialog->replyField(), u"滿 500 免運"_qs);
        dialog->enabledBox()->setChecked(false);
        click(dialog->confirmButton());
        QTRY_COMPARE(requestsTo("PUT", "/admin/auto-reply/configs/1").size(), 1);
        const Json body = lastBody("PUT", "/admin/auto-reply/configs/1");
        QCOMPARE(body.size(), size_t(11));
        QCOMPARE(body.at("id").get<qint64>(), 1);
        QVERIFY(body.at("description").is_null());
        QCOMPARE(adminAutoReplyJsonText(body, "replyContent"), u"滿 500 免運"_qs);
        QCOMPARE(body.at("enabled").get<bool>(), false);
        // The count of 7 comes from the listed row and is not shown as an editable field; sending
        // 0 in its place would lose the rule's hits.
        QCOMPARE(body.at("hitCount").get<qint64>(), 7);
        // The last hit stays the rule's own: an edit of its text erases no statistics.
        QCOMPARE(QDateTime::fromString(adminAutoReplyJsonText(body, "lastHitTime"), Qt::ISODateWithMs),
                 QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC));
        QCOMPARE(QDateTime::fromString(adminAutoReplyJsonText(body, "createdAt"), Qt::ISODateWithMs),
                 QDateTime(QDate(2026, 10, 1), QTime(8, 0), Qt::UTC));
        // The change time is the only one of the three times that moves to the present; the
        // creation time above stays that of the row.
        QCOMPARE(QDateTime::fromString(adminAutoReplyJsonText(body, "updatedAt"), Qt::ISODateWithMs), fixedNow());
        QTRY_COMPARE(toastText(), u"Config updated successfully"_qs);
    }

    void aFailedCreateShowsTheFailureAndReloadsNothing()
    {
        canned();
        m_h.server.onJson("POST", "/admin/auto-reply/configs", R"({"message":"duplicate"})", 409);
        QVERIFY(open());
        m_h.server.clearRequests();
        QVERIFY(sendNewRule(u"n"_qs, u"k"_qs, u"r"_qs));
        // The dialog stays open with what was typed; its message bar says why.
        AutoReplyConfigDialog *dialog = ruleDialog();
        QVERIFY(dialog);
        // Reads the toast from the dialog, since toastText() asks the page. Inside this test the
        // name hides the member template shown().
        const auto shown = [dialog] {
            core::AppToastWidget *toast = core::AppToast::current(dialog);
            return toast ? toast->message() : QString();
        };
        QTRY_VERIFY(shown().startsWith(u"創建失敗: "_qs));
        QVERIFY2(shown().contains(u"duplicate"_qs) && !shown().contains(u"Exception"_qs), qPrintable(shown()));
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->nameField()->text(), u"n"_qs);
        QCOMPARE(dialog->keywordField()->text(), u"k"_qs);
        // The button must work again after the refusal, so that the rule can be corrected and sent
        // from the same dialog.
        QTRY_VERIFY(dialog->confirmButton()->isEnabled());
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // A refused rule has changed nothing on the server, so a reload would be pointless; the
        // barrier above makes its absence certain enough to check.
        QVERIFY(requestsTo("POST", "/admin/auto-reply/configs/search").isEmpty());
        dialog->reject();
    }

    void theConsoleTabBuildsThePage()
    {
        canned();
        QVERIFY(m_h.start());
        const AdminTabContext context{.router = m_h.router()};
        // This page comes from the tab registry instead of open(), so the server is started by
        // hand above. The local pointer owns the page and destroys it when the test returns,
        // before cleanup() stops the harness.
        std::unique_ptr<QWidget> page(
            m_h.locator().get<AdminTabRegistry>().create(AdminNavType::autoReplyConfig, context, nullptr));
        QVERIFY(qobject_cast<AutoReplyConfigPage *>(page.get()));
        // The page is never shown here, so the statistics request proves that it loads without
        // being on screen.
        QTRY_VERIFY(!requestsTo("GET", "/admin/auto-reply/stats").isEmpty());
    }

    void rendersInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light wide") << false << 1280;
        QTest::newRow("dark wide") << true << 1280;
        QTest::newRow("light narrow") << false << 600;
        QTest::newRow("dark narrow") << true << 600;
    }
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Set before the page is built, so the widgets are created under the theme that the
        // picture is meant to show.
        AdminHarness::useTheme(dark);
        canned();
        QVERIFY(open(width));
        // The theme and width go into the name, as in admin_auto_reply_dark_600, so the four data
        // rows do not overwrite one another.
        QVERIFY(AdminHarness::render(m_page.get(),
                                     u"admin_auto_reply_%1_%2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width)));
        // cleanup() in this class does not touch the theme, so it is put back here for the tests
        // that follow.
        AdminHarness::useTheme(false);
    }
};

QTEST_MAIN(AdminAutoReplyTest)
#include "tst_admin_auto_reply.moc"
