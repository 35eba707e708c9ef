// The community partner page with real widgets offscreen against the fake marketplace server: the four lists
// loaded together, one failing, an empty answer, the filter chips, the formatters, the partner editor, the status
// menu, approval and rejection, invitations with the link on the clipboard, the evaluation dialog, the console's
// tab, and renders in both themes at two widths.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/community/community_partner_management_page.h"
#include "features/admin/community/partner_form_dialog.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "porlu/api/api/community_partner_admin_api.h"
#include "porlu/api/json.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;

namespace {

// Partner 2 leaves out the title, display name, delay and currency, so the load test can expect
// the fallbacks "TG 群組 -1002" and "- 天". One ACTIVE and one PAUSED entry give the two summary
// counts of 1.
const QByteArray kPartners =
    R"([{"id":1,"telegramGroupId":-1001,"telegramGroupTitle":"台北群","displayName":"阿哲","commissionRate":5,
         "settlementDelayDays":7,"settlementCurrency":"USDT","status":"ACTIVE","notes":"<b>n</b>"},
        {"id":2,"telegramGroupId":-1002,"commissionRate":7.5,"status":"PAUSED"}])";
// Only the PENDING application should get an approve button. Application 11 has no
// telegramGroupTitle and no commissionRate, which the approval test relies on when it reads the
// body that was sent.
const QByteArray kApplications = R"([{"id":11,"telegramGroupId":-1011,"status":"PENDING","displayName":"申請群"},
                                      {"id":12,"telegramGroupId":-1012,"status":"REJECTED"}])";
// SENT counts as open and can be cancelled, EXPIRED does neither, so the open chip should read 1
// out of two invitations.
const QByteArray kInvitations = R"([{"id":21,"telegramGroupId":-1021,"status":"SENT"},
                                     {"id":22,"telegramGroupId":-1022,"status":"EXPIRED"}])";
const QByteArray kEvaluations = R"([{"id":31,"telegramGroupId":-1031,"expectedBuyers30d":12.5,
                                      "expectedGmv30d":100,"recommendation":"SCALE","confidenceLevel":"HIGH"}])";

} // namespace

// Drives a real page through mouse clicks and typed text, then compares the requests the fake
// server recorded with what the page shows. The harness is set up once, while the server run and
// the page are made anew for each test and data row. Most tests go through open(), after which
// request counts start from the page's own first load.
class CommunityPartnerManagementPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Built by open() or by a test itself, and destroyed in cleanup(). It stays null in the test
    // that reaches the page through the console shell, so cleanup() checks it first.
    std::unique_ptr<CommunityPartnerManagementPage> m_page;

    // Matches the whole path, so a request to /applications is not counted as one to
    // /admin/community-partners. The query is held apart from the path, so requests with different
    // filters count together. The result is a copy, in the order the server recorded them.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const porlu::test::RecordedRequest &request : m_h.server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    // Gives each of the four GET paths a good answer. A test that wants another answer registers
    // it again for the same method and path, as the failing list test does after open().
    void cannedLists()
    {
        m_h.server.onJson("GET", "/admin/community-partners", kPartners);
        m_h.server.onJson("GET", "/admin/community-partners/applications", kApplications);
        m_h.server.onJson("GET", "/admin/community-partners/invitations", kInvitations);
        m_h.server.onJson("GET", "/admin/community-partners/group-evaluations", kEvaluations);
    }
    // The order matters: replies are registered before the server starts, and old requests are
    // dropped before the page is built. True means the window is exposed and the first load is
    // over, so a test can click at once.
    bool open(int width = 1280)
    {
        cannedLists();
        if (!m_h.start())
            return false;
        // From here a count of 1 for a list means the page's first load, and 2 means exactly one
        // reload after it.
        m_h.server.clearRequests();
        m_page = std::make_unique<CommunityPartnerManagementPage>(m_h.locator().get<api::CommunityPartnerAdminApi>());
        m_page->resize(width, 900);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get()) && settled();
    }
    // Waits until the page neither loads nor saves, and gives false if that doesn't happen in
    // time. It is also true before a click has led to any work, so tests usually wait for the
    // expected request count first and call this afterwards.
    bool settled() const
    {
        return porlu::test::waitFor([this] { return !m_page->isLoading() && !m_page->isSaving(); });
    }
    // Searches the whole widget tree under the page and gives null when no child has both that
    // name and that type. Tests use the null to prove a button is absent, and look widgets up
    // again after a reload instead of keeping the pointer.
    template<class T = QWidget>
    T *child(const QString &name) const
    {
        return m_page->findChild<T *>(name);
    }
    // QVERIFY returns from this helper only, so a missing widget is recorded as a failure but the
    // calling test carries on to its next line.
    static void click(QWidget *widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Polls until the page has a dialog and it is visible, since a click may not show it at once.
    // On a timeout the result can be null or a dialog that is still hidden. The page keeps the
    // dialog, so callers must not delete it.
    PartnerFormDialog *dialog() const
    {
        PartnerFormDialog *found = nullptr;
        (void)porlu::test::waitFor([&] { return (found = m_page->openDialog()) && found->isVisible(); });
        return found;
    }
    // Replaces the whole text of a field without key events. A key with no line edit is taken to
    // be a multi-line field, so the key must exist as one or the other.
    static void type(PartnerFormDialog *form, const QString &key, const QString &text)
    {
        if (QLineEdit *line = form->lineEdit(key))
            line->setText(text);
        else
            form->textEdit(key)->setPlainText(text);
    }
    // Parses the body of the latest POST to the path. With no such request it gives a null Json,
    // so callers first wait for the request count and then read fields.
    Json lastBody(const QByteArray &path) const
    {
        const auto found = requestsTo("POST", path);
        return found.isEmpty() ? Json() : api::parseJson(found.last().body);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // Runs after each test and each data row, failed ones included. The dialog is closed first,
    // then the page goes, and the server stops last, so the page never outlives the server it
    // talks to.
    void cleanup()
    {
        // Rows that end on a validation error leave their dialog open, and it is dismissed here.
        if (m_page && m_page->openDialog())
            m_page->openDialog()->reject();
        m_page.reset();
        m_h.stop();
    }

    void theFourListsLoadTogether()
    {
        QVERIFY(open());
        QCOMPARE(requestsTo("GET", "/admin/community-partners").size(), 1);
        QCOMPARE(requestsTo("GET", "/admin/community-partners/applications").size(), 1);
        QCOMPARE(requestsTo("GET", "/admin/community-partners/invitations").size(), 1);
        QCOMPARE(requestsTo("GET", "/admin/community-partners/group-evaluations").size(), 1);
        // The ALL filter is sent as no query at all, not as a status of its own.
        QVERIFY(requestsTo("GET", "/admin/community-partners/applications").first().query.isEmpty());
        QCOMPARE(m_page->partners().size(), 2);
        QCOMPARE(child<QLabel>(u"communityPartnerSummaryValue_active"_qs)->text(), u"1"_qs);
        QCOMPARE(child<QLabel>(u"communityPartnerSummaryValue_paused"_qs)->text(), u"1"_qs);
        QCOMPARE(child<QLabel>(u"communityPartnerName_2"_qs)->text(), u"TG 群組 -1002"_qs);
        QCOMPARE(child<QLabel>(u"communityPartnerDelay_2Value"_qs)->text(), u"- 天"_qs);
        // A rate with a fraction is padded to two places, so 7.5 reads 7.50%.
        QCOMPARE(child<QLabel>(u"communityPartnerRate_2Value"_qs)->text(), u"7.50%"_qs);
        QCOMPARE(child<QLabel>(u"communityInvitationOpenChipValue"_qs)->text(), u"1"_qs);
        QVERIFY(child(u"communityApplicationApproveButton_11"_qs));
        QVERIFY(!child(u"communityApplicationApproveButton_12"_qs));
        QVERIFY(child(u"communityInvitationCancelButton_21"_qs));
        QVERIFY(!child(u"communityInvitationCancelButton_22"_qs));
    }

    // The four lists are replaced together or not at all: one failed request leaves the earlier
    // contents in place and adds an error panel.
    void oneFailingListKeepsAllFourAsTheyWere()
    {
        QVERIFY(open());
        m_h.server.onJson("GET", "/admin/community-partners/invitations", R"({"message":"boom"})", 500);
        // This request succeeds with an empty list. Still finding two partners afterwards shows
        // that a good answer is not applied on its own when another list fails.
        m_h.server.onJson("GET", "/admin/community-partners", "[]");
        m_page->reload();
        QVERIFY(settled());
        QTRY_VERIFY(m_page->loadError().has_value());
        QCOMPARE(m_page->partners().size(), 2);
        QCOMPARE(m_page->invitations().size(), 2);
        QVERIFY(child(u"communityPartnerErrorPanel"_qs));
        QVERIFY(child(u"communityApplicationCard_11"_qs));
        click(child<QPushButton>(u"communityPartnerRetryButton"_qs));
        QTRY_COMPARE(requestsTo("GET", "/admin/community-partners/invitations").size(), 2);
    }

    // Sets its replies by hand instead of calling open(), because open() would register the
    // two-partner list over the empty answer.
    void anEmptyAnswerIsAnEmptyList()
    {
        porlu::test::CannedReply empty;
        // A 204 has neither a body nor a content type, so the page has no JSON to read. It must
        // show the empty panel and report no load error.
        empty.status = 204;
        empty.contentType.clear();
        m_h.server.on("GET", "/admin/community-partners", empty);
        m_h.server.onJson("GET", "/admin/community-partners/applications", kApplications);
        m_h.server.onJson("GET", "/admin/community-partners/invitations", kInvitations);
        m_h.server.onJson("GET", "/admin/community-partners/group-evaluations", kEvaluations);
        QVERIFY(m_h.start());
        m_page = std::make_unique<CommunityPartnerManagementPage>(m_h.locator().get<api::CommunityPartnerAdminApi>());
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()) && settled());
        QVERIFY(m_page->partners().isEmpty());
        QVERIFY(!m_page->loadError());
        QVERIFY(child(u"communityPartnerEmptyPanel"_qs));
    }

    void theFilterChipsSendTheirStatusAndTheSelectedOneNothing()
    {
        QVERIFY(open());
        // Both ALL chips are already selected after the first load, so these two clicks should
        // send nothing.
        click(child<QPushButton>(u"communityApplicationFilter_ALL"_qs));
        click(child<QPushButton>(u"communityInvitationFilter_ALL"_qs));
        // The absence of a request can't be waited for with QTRY. The barrier comes before the
        // count, so that a request wrongly sent by the clicks would have reached the server by
        // then.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(requestsTo("GET", "/admin/community-partners/applications").size(), 1);
        click(child<QPushButton>(u"communityInvitationFilter_EXPIRED"_qs));
        // Waiting for the second request first makes sure the reload has begun, as settled() alone
        // could return before it.
        QTRY_COMPARE(requestsTo("GET", "/admin/community-partners/invitations").size(), 2);
        QVERIFY(settled());
        const QUrlQuery query(
            QString::fromLatin1(requestsTo("GET", "/admin/community-partners/invitations").last().query));
        QCOMPARE(query.queryItemValue(u"status"_qs), u"EXPIRED"_qs);
        // Every list reloads with a filter, the other filter still absent.
        QCOMPARE(requestsTo("GET", "/admin/community-partners/applications").size(), 2);
        QVERIFY(requestsTo("GET", "/admin/community-partners/applications").last().query.isEmpty());
        // A second click on the selected chip does not switch it off or return to ALL, so the
        // count stays at 2.
        click(child<QPushButton>(u"communityInvitationFilter_EXPIRED"_qs));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(requestsTo("GET", "/admin/community-partners/invitations").size(), 2);
    }

    // A null QString in the value column stands for a missing number. Whole rates and numbers show
    // no decimals and others show two, while money shows two in either case: 5 gives 5%, 12.5
    // gives 12.50, 3 gives 3.00 USDT.
    void theFormattersFollowTheirRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("rate whole") << u"rate"_qs << u"5"_qs << u"5%"_qs;
        QTest::newRow("rate decimal") << u"rate"_qs << u"7.5"_qs << u"7.50%"_qs;
        QTest::newRow("rate fraction") << u"rate"_qs << u"0.05"_qs << u"0.05%"_qs;
        QTest::newRow("rate none") << u"rate"_qs << QString() << u"-"_qs;
        QTest::newRow("number whole") << u"number"_qs << u"12"_qs << u"12"_qs;
        QTest::newRow("number decimal") << u"number"_qs << u"12.5"_qs << u"12.50"_qs;
        QTest::newRow("money") << u"money"_qs << u"3"_qs << u"3.00 USDT"_qs;
        QTest::newRow("money none") << u"money"_qs << QString() << u"-"_qs;
    }
    void theFormattersFollowTheirRules()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        std::optional<api::Number> number;
        // isNull() and not isEmpty() picks out the rows without a number, which leave the optional
        // unset.
        if (!value.isNull())
            number = api::Number::parse(value);
        const QString text = kind == u"rate"     ? CommunityPartnerText::rate(number)
                             : kind == u"number" ? CommunityPartnerText::number(number)
                                                 : CommunityPartnerText::money(number);
        QCOMPARE(text, expected);
        // Empty text, blanks and an unset value are all passed over, which leaves the dash. This
        // check and the next don't depend on the row, so they repeat for each one.
        QCOMPARE(CommunityPartnerText::firstNonEmpty({u""_qs, u"   "_qs, std::nullopt}), u"-"_qs);
        QCOMPARE(CommunityPartnerText::date(std::nullopt), u"-"_qs);
    }

    // The limits belong to the allowed range: 0 and 100 pass for the rate, and 365 passes for the
    // delay while 366 fails. Negative group IDs are valid, and "NaN" is refused with the same
    // message as letters.
    void theEditorValidatesItsFields_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error"); // empty: passes
        QTest::newRow("group id blank") << u"groupId"_qs << u" "_qs << u"請輸入 Telegram Group ID"_qs;
        QTest::newRow("group id letters") << u"groupId"_qs << u"12a"_qs << u"請輸入有效整數"_qs;
        QTest::newRow("group id negative") << u"groupId"_qs << u"-1001234567890"_qs << QString();
        QTest::newRow("rate 0") << u"commissionRate"_qs << u"0"_qs << QString();
        QTest::newRow("rate 100") << u"commissionRate"_qs << u"100"_qs << QString();
        QTest::newRow("rate -1") << u"commissionRate"_qs << u"-1"_qs << u"分潤比例需介於 0 到 100"_qs;
        QTest::newRow("rate 100.5") << u"commissionRate"_qs << u"100.5"_qs << u"分潤比例需介於 0 到 100"_qs;
        QTest::newRow("rate abc") << u"commissionRate"_qs << u"abc"_qs << u"請輸入分潤比例"_qs;
        QTest::newRow("rate NaN") << u"commissionRate"_qs << u"NaN"_qs << u"請輸入分潤比例"_qs;
        QTest::newRow("delay 365") << u"settlementDelayDays"_qs << u"365"_qs << QString();
        QTest::newRow("delay 366") << u"settlementDelayDays"_qs << u"366"_qs << u"延遲天數需介於 0 到 365"_qs;
        QTest::newRow("delay -1") << u"settlementDelayDays"_qs << u"-1"_qs << u"延遲天數需介於 0 到 365"_qs;
        QTest::newRow("delay 7.5") << u"settlementDelayDays"_qs << u"7.5"_qs << u"請輸入有效整數"_qs;
        QTest::newRow("owner letters") << u"ownerUserId"_qs << u"x"_qs << u"請輸入有效整數"_qs;
    }
    void theEditorValidatesItsFields()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QVERIFY(open());
        click(child<QPushButton>(u"communityPartnerAddButton"_qs));
        PartnerFormDialog *form = dialog();
        QVERIFY(form);
        // A valid group ID goes in first so that only the field under test can fail. In the group
        // ID rows the next line overwrites it.
        type(form, u"groupId"_qs, u"-100"_qs);
        type(form, key, typed);
        click(form->confirmButton());
        // Validation runs within the click, so the label is read without waiting. An empty
        // expected text means the field passed.
        QCOMPARE(form->errorLabel(key)->text(), error);
        if (!error.isEmpty()) {
            QVERIFY(form->isVisible());
            QVERIFY(requestsTo("POST", "/admin/community-partners/telegram-group").isEmpty());
        } else {
            // No reply is registered for this POST, and the row checks only that the form let it
            // through.
            QTRY_COMPARE(requestsTo("POST", "/admin/community-partners/telegram-group").size(), 1);
        }
    }

    // Both an emptied field and one holding only blanks are sent as null, so the server sees the
    // key with no value instead of an empty string.
    void editingSendsTheSameGroupWithEmptiedFieldsAsNull()
    {
        QVERIFY(open());
        m_h.server.onJson("POST", "/admin/community-partners/telegram-group", R"({"id":1})");
        click(child<QPushButton>(u"communityPartnerEditButton_1"_qs));
        PartnerFormDialog *form = dialog();
        // The group ID tells the server which partner is meant, so it can't be edited for an
        // existing one.
        QVERIFY(form->lineEdit(u"groupId"_qs)->isReadOnly());
        QCOMPARE(form->lineEdit(u"commissionRate"_qs)->text(), u"5"_qs);
        type(form, u"settlementDelayDays"_qs, u""_qs);
        type(form, u"notes"_qs, u"  "_qs);
        form->lineEdit(u"settlementCurrency"_qs)->clear();
        // Typed key by key, unlike type(), so the field handles each letter as it would from a
        // keyboard. The field held USDT already, hence the clear() before it.
        QTest::keyClicks(form->lineEdit(u"settlementCurrency"_qs), u"usdt"_qs);
        QCOMPARE(form->lineEdit(u"settlementCurrency"_qs)->text(), u"USDT"_qs);
        type(form, u"commissionRate"_qs, u"5.5"_qs);
        click(form->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/community-partners/telegram-group").size(), 1);
        const Json body = lastBody("/admin/community-partners/telegram-group");
        QCOMPARE(body["telegramGroupId"].get<qint64>(), -1001);
        QVERIFY(body["settlementDelayDays"].is_null());
        QVERIFY(body["notes"].is_null());
        QCOMPARE(body["settlementCurrency"].get<std::string>(), std::string("USDT"));
        QCOMPARE(body["commissionRate"].get<double>(), 5.5);
        // The partner is identified by telegramGroupId alone, and its own id must not be in the
        // body.
        QVERIFY(body.find("id") == body.end());
        // One load from open() and one that the successful save sets off.
        QTRY_COMPARE(requestsTo("GET", "/admin/community-partners").size(), 2);
    }

    // A refused save keeps the editor open with what was typed and says why in it, in the page's words; a
    // second save the server takes closes it.
    void aRefusedSaveKeepsTheEditor()
    {
        QVERIFY(open());
        m_h.server.onJson("POST", "/admin/community-partners/telegram-group",
                          R"({"code":"CONFLICT","message":"The group has a partner"})", 409);
        click(child<QPushButton>(u"communityPartnerAddButton"_qs));
        PartnerFormDialog *form = dialog();
        QVERIFY(form);
        type(form, u"groupId"_qs, u"-1009"_qs);
        type(form, u"displayName"_qs, u"Night market"_qs);
        type(form, u"notes"_qs, u"met at the fair"_qs);
        click(form->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/community-partners/telegram-group").size(), 1);
        QTRY_VERIFY(form->formError()->isVisible());
        // Only the start is compared, as the rest of the text depends on how the error is worded.
        QVERIFY(form->formError()->text().startsWith(u"儲存社群合作方失敗: "_qs));
        QVERIFY(form->isVisible());
        // The same dialog object must still be open, not a new one filled with the old values.
        QCOMPARE(m_page->openDialog(), form);
        QCOMPARE(form->lineEdit(u"groupId"_qs)->text(), u"-1009"_qs);
        QCOMPARE(form->lineEdit(u"displayName"_qs)->text(), u"Night market"_qs);
        QCOMPARE(form->textEdit(u"notes"_qs)->toPlainText(), u"met at the fair"_qs);
        QVERIFY(form->confirmButton()->isEnabled() && form->cancelButton()->isEnabled());
        // Takes the place of the 409 for the same path, so the second click sends the unchanged
        // form to a server that now accepts it.
        m_h.server.onJson("POST", "/admin/community-partners/telegram-group", R"({"id":9})");
        click(form->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/community-partners/telegram-group").size(), 2);
        // A closed dialog may already be gone or may only be hidden for the moment, and both count
        // as closed.
        QTRY_VERIFY(!m_page->openDialog() || !m_page->openDialog()->isVisible());
    }

    // Choosing an entry posts without a dialog in between, even when the partner already has that
    // status. The new status travels in the query, and the partner list is loaded again
    // afterwards.
    void theStatusMenuSendsAtOnce()
    {
        QVERIFY(open());
        m_h.server.onJson("POST", "/admin/community-partners/1/status", R"({"id":1,"status":"ACTIVE"})");
        auto *menu = child<QMenu>(u"communityPartnerStatusEntries_1"_qs);
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 3);
        actions.first()->trigger(); // "啟用" for a partner already active
        QTRY_COMPARE(requestsTo("POST", "/admin/community-partners/1/status").size(), 1);
        const QUrlQuery query(
            QString::fromLatin1(requestsTo("POST", "/admin/community-partners/1/status").first().query));
        QCOMPARE(query.queryItemValue(u"status"_qs), u"ACTIVE"_qs);
        QTRY_COMPARE(requestsTo("GET", "/admin/community-partners").size(), 2);
    }

    void approvalAndRejectionSendTheirBodies()
    {
        QVERIFY(open());
        m_h.server.onJson("POST", "/admin/community-partners/applications/11/approve", R"({"id":11})");
        m_h.server.onJson("POST", "/admin/community-partners/applications/11/reject", R"({"id":11})");
        click(child<QPushButton>(u"communityApplicationRejectButton_11"_qs));
        PartnerFormDialog *reject = dialog();
        // Blanks alone don't count as a reason. The dialog stays open, so the next entry goes into
        // the same form, and its text is sent trimmed.
        type(reject, u"reason"_qs, u"   "_qs);
        click(reject->confirmButton());
        QCOMPARE(reject->errorLabel(u"reason"_qs)->text(), u"請輸入拒絕原因"_qs);
        type(reject, u"reason"_qs, u" 不符合 "_qs);
        click(reject->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/community-partners/applications/11/reject").size(), 1);
        QCOMPARE(lastBody("/admin/community-partners/applications/11/reject")["reviewNotes"].get<std::string>(),
                 std::string("不符合"));
        QVERIFY(settled());
        // dialog() returns whatever dialog the page has open, so the rejection form must be gone
        // before the approval form is asked for.
        QTRY_VERIFY(!m_page->openDialog());
        // The canned list still has application 11 as PENDING after the rejection, so its approve
        // button comes back after the reload. The button is looked up on each try because the card
        // may be rebuilt meanwhile.
        QTRY_VERIFY(child<QPushButton>(u"communityApplicationApproveButton_11"_qs)
                    && child<QPushButton>(u"communityApplicationApproveButton_11"_qs)->isEnabled());
        click(child<QPushButton>(u"communityApplicationApproveButton_11"_qs));
        PartnerFormDialog *approve = dialog();
        QCOMPARE(approve->lineEdit(u"displayName"_qs)->text(), u"申請群"_qs);
        type(approve, u"settlementDelayDays"_qs, QString());
        click(approve->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/community-partners/applications/11/approve").size(), 1);
        const Json body = lastBody("/admin/community-partners/applications/11/approve");
        // The application has no rate and none was typed, so the 5 is what the dialog filled in by
        // itself.
        QCOMPARE(body["commissionRate"].get<qint64>(), 5);
        QVERIFY(body["settlementDelayDays"].is_null());
        QVERIFY(body["telegramGroupTitle"].is_null());
        QCOMPARE(body["settlementCurrency"].get<std::string>(), std::string("USDT"));
        // The application ID is in the path, so the approval body carries no group ID.
        QVERIFY(body.find("telegramGroupId") == body.end());
    }

    // The link goes to two places, the clipboard and a label on the page, and both must have it
    // without the blanks around it.
    void anInvitationLinkGoesToTheClipboardAndALinklessAnswerClearsIt()
    {
        QVERIFY(open());
        // Starts from an empty clipboard, so text left by something else can't satisfy the
        // comparison further down.
        QGuiApplication::clipboard()->clear();
        m_h.server.onJson(
            "POST", "/admin/community-partners/invitations",
            "{\"id\":23,\"status\":\"SENT\",\"inviteLink\":\"  https://p.example/tg/group/admin?invite=x  \"}");
        click(child<QPushButton>(u"communityInvitationCreateButton"_qs));
        PartnerFormDialog *form = dialog();
        QCOMPARE(form->lineEdit(u"expiresInDays"_qs)->text(), u"30"_qs);
        // The two values just outside 1 to 365 are both refused, and the same form is used again
        // after each error.
        for (const QString &days : {u"0"_qs, u"366"_qs}) {
            type(form, u"groupId"_qs, u"-1001234"_qs);
            type(form, u"expiresInDays"_qs, days);
            click(form->confirmButton());
            QCOMPARE(form->errorLabel(u"expiresInDays"_qs)->text(), u"需介於 1 到 365 天"_qs);
        }
        type(form, u"groupId"_qs, QString());
        click(form->confirmButton());
        QCOMPARE(form->errorLabel(u"groupId"_qs)->text(), u"請輸入必填整數"_qs);
        type(form, u"groupId"_qs, u"-1001234"_qs);
        // An emptied duration is allowed and goes out as null, although 0 is refused.
        type(form, u"expiresInDays"_qs, QString());
        type(form, u"displayName"_qs, u"  新群  "_qs);
        click(form->confirmButton());
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), u"https://p.example/tg/group/admin?invite=x"_qs);
        const Json body = lastBody("/admin/community-partners/invitations");
        QCOMPARE(body["telegramGroupId"].get<qint64>(), -1001234);
        QVERIFY(body["expiresInDays"].is_null());
        QVERIFY(body["expectedOwnerUsername"].is_null());
        QCOMPARE(body["displayName"].get<std::string>(), std::string("新群"));
        QVERIFY(settled());
        QTRY_VERIFY(child<QLabel>(u"communityInvitationLink"_qs));
        QCOMPARE(child<QLabel>(u"communityInvitationLink"_qs)->text(), u"https://p.example/tg/group/admin?invite=x"_qs);
        // A later load keeps the link; a creation answered without one removes it.
        m_page->reload();
        QVERIFY(settled());
        QVERIFY(child<QLabel>(u"communityInvitationLink"_qs));
        m_h.server.onJson("POST", "/admin/community-partners/invitations", R"({"id":24,"status":"SENT"})");
        // Waits for the first form to close, so that the next dialog() call can't pick it up
        // again.
        QTRY_VERIFY(!m_page->openDialog());
        click(child<QPushButton>(u"communityInvitationCreateButton"_qs));
        form = dialog();
        type(form, u"groupId"_qs, u"5"_qs);
        click(form->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/community-partners/invitations").size(), 2);
        QVERIFY(settled());
        // Looks at the label on the page only, and the clipboard is not compared again here.
        QTRY_VERIFY(!child<QLabel>(u"communityInvitationLink"_qs));
    }

    // Scores and rates must lie from 0 to 100 with both ends allowed, as 100 passes and 100.1
    // fails. The order value has only a lower limit, so 1000 passes, and the member count must be
    // a whole number.
    void theEvaluationDialogValidatesAndSendsNullsForEmptiedFields_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("score 100") << u"topicMatchScore"_qs << u"100"_qs << QString();
        QTest::newRow("score 0") << u"spamRiskScore"_qs << u"0"_qs << QString();
        QTest::newRow("score 100.1") << u"ownerTrustScore"_qs << u"100.1"_qs << u"需介於 0 到 100"_qs;
        QTest::newRow("score -1") << u"clickRate"_qs << u"-1"_qs << u"需介於 0 到 100"_qs;
        QTest::newRow("aov -1") << u"expectedAov"_qs << u"-1"_qs << u"不能小於 0"_qs;
        QTest::newRow("aov 1000") << u"expectedAov"_qs << u"1000"_qs << QString();
        QTest::newRow("abc") << u"completionRate"_qs << u"abc"_qs << u"請輸入有效數字"_qs;
        QTest::newRow("NaN") << u"firstOrderRate"_qs << u"NaN"_qs << u"請輸入有效數字"_qs;
        QTest::newRow("members 1.5") << u"memberCount"_qs << u"1.5"_qs << u"請輸入有效整數"_qs;
    }
    void theEvaluationDialogValidatesAndSendsNullsForEmptiedFields()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QVERIFY(open());
        m_h.server.onJson("POST", "/admin/community-partners/group-evaluations", R"({"id":32})");
        click(child<QPushButton>(u"communityPartnerEvaluateButton_1"_qs));
        PartnerFormDialog *form = dialog();
        // Opened from the card of partner 1, so the group ID is already filled in and the rows
        // need not type it.
        QCOMPARE(form->lineEdit(u"groupId"_qs)->text(), u"-1001"_qs);
        type(form, key, typed);
        click(form->confirmButton());
        QCOMPARE(form->errorLabel(key)->text(), error);
        // A refused row ends here with the form still open, and cleanup() dismisses it.
        if (!error.isEmpty())
            return;
        QTRY_COMPARE(requestsTo("POST", "/admin/community-partners/group-evaluations").size(), 1);
        const Json body = lastBody("/admin/community-partners/group-evaluations");
        QCOMPARE(body["evaluationSource"].get<std::string>(), std::string("MANUAL_INPUT"));
        QVERIFY(body["memberCount"].is_null() && body["topic"].is_null());
        // No row that gets this far types a registration rate, so 20 is the value the form opened
        // with.
        QCOMPARE(body["registrationRate"].get<qint64>(), 20);
    }

    // Emptying a prefilled field must not bring its default back: each of the eleven keys has to
    // be in the body with a null value.
    void emptyingEveryGridFieldSendsElevenNulls()
    {
        QVERIFY(open());
        m_h.server.onJson("POST", "/admin/community-partners/group-evaluations", R"({"id":32})");
        click(child<QPushButton>(u"communityEvaluationAddButton"_qs));
        PartnerFormDialog *form = dialog();
        // Opened from the general button and not from a partner card, so there is no group ID
        // until the test types one.
        QCOMPARE(form->lineEdit(u"groupId"_qs)->text(), QString());
        type(form, u"groupId"_qs, u"-1009"_qs);
        const QStringList grid{u"topicMatchScore"_qs,     u"ownerTrustScore"_qs,   u"spamRiskScore"_qs,
                               u"fakeMemberRiskScore"_qs, u"mismatchRiskScore"_qs, u"commissionRate"_qs,
                               u"expectedAov"_qs,         u"clickRate"_qs,         u"registrationRate"_qs,
                               u"firstOrderRate"_qs,      u"completionRate"_qs};
        for (const QString &key : grid)
            type(form, key, QString());
        click(form->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/admin/community-partners/group-evaluations").size(), 1);
        const Json body = lastBody("/admin/community-partners/group-evaluations");
        for (const QString &key : grid) {
            // Checks that the key exists before reading it, which tells a null that was sent from
            // a key that was left out.
            QVERIFY2(body.contains(key.toStdString()), qPrintable(key));
            QVERIFY2(body[key.toStdString()].is_null(), qPrintable(key));
        }
        QCOMPARE(body["evaluationSource"].get<std::string>(), std::string("MANUAL_INPUT"));
    }

    // Doesn't use open(), because here the shell builds the page and m_page stays null. The path
    // must still be /admin after the switch, which shows that the tab has no route of its own.
    void thePageIsTheConsolesTabOnly()
    {
        cannedLists();
        QVERIFY(m_h.start());
        auto &tabs = m_h.locator().get<AdminTabRegistry>();
        QVERIFY(tabs.hasTab(AdminNavType::communityPartners));
        AdminShellPage *shell = m_h.openShell();
        QVERIFY(shell);
        shell->switchToTab(AdminNavType::communityPartners);
        // The cast gives null for any other page type, so the wait ends only when the shell shows
        // this page and not the tab before it.
        QTRY_VERIFY(qobject_cast<CommunityPartnerManagementPage *>(shell->tabPage()));
        QCOMPARE(porlu::test::currentPath(), u"/admin"_qs);
    }

    void thePageRendersInBothThemesAndWidths_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light wide") << false << 1280;
        QTest::newRow("dark wide") << true << 1280;
        QTest::newRow("light narrow") << false << 600;
        QTest::newRow("dark narrow") << true << 600;
    }
    void thePageRendersInBothThemesAndWidths()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Set before the page is built, so the page has the theme from its first paint.
        AdminHarness::useTheme(dark);
        QVERIFY(open(width));
        // The name tells the four renders apart, for example community_partners_dark_600.
        QVERIFY(AdminHarness::render(m_page.get(),
                                     u"community_partners_%1_%2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width)));
        // The theme is set through a static call and is not tied to the page, so light is put back
        // for whatever runs next.
        AdminHarness::useTheme(false);
    }
};

QTEST_MAIN(CommunityPartnerManagementPageTest)
#include "tst_community_partner_management_page.moc"
