// The Telegram group game activity page against the fake marketplace server with a fixed clock: the size-1
// search and the statistics of the activity found, the group id rule, the form's defaults and validators, an
// edit without touching the drop-downs, ending after confirmation, the End button by status and the chip.
#include "../dashboard/dashboard_test_support.h"
#include "admin_test_support.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/games/activity_status_chip.h"
#include "features/admin/games/tg_activity_form_dialog.h"
#include "features/admin/games/tg_activity_management_page.h"

#include "porlu/api/api/tg_api.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;
using porlu::test::DashboardErrors;
using porlu::test::dashboardJson;

namespace {

const QByteArray kTgActivityPageSearch = "/tg-game/activity/search";
// Page and form both take this as now, which makes a new activity's default times known in
// advance: 15:30 to 17:30.
const QDateTime kTgNow(QDate(2026, 3, 10), QTime(15, 30));

// The row has neither gameType nor handicapType. The edit test depends on that: a value for either
// in the saved body could only have come from the form.
Json activityJson(qint64 id, const char *status)
{
    Json row = Json::object();
    row["id"] = id;
    row["name"] = "夜間拉霸活動";
    row["groupId"] = -1002233;
    row["betAmount"] = 300;
    row["startTime"] = "2026-03-10T06:00:00Z";
    row["endTime"] = "2026-03-10T12:00:00Z";
    // The status must be UTF-8, since one case passes Chinese text.
    row["status"] = status;
    return row;
}

// At most one row, as the page asks for size 1. totalElements follows the row, so list and pager
// total agree at 1 or at 0.
QByteArray tgActivityPagePageOf(std::optional<Json> row)
{
    Json page = Json::object();
    Json content = Json::array();
    if (row)
        content.push_back(*row);
    page["content"] = content;
    page["totalElements"] = row ? 1 : 0;
    return dashboardJson(page);
}

// The figures fit together: 5100.5 bet less 4620 won leaves a profit of 480.5.
QByteArray statJson()
{
    Json stat = Json::object();
    stat["totalPlayers"] = 17;
    stat["totalBet"] = 5100.5;
    stat["totalWin"] = 4620;
    stat["profit"] = 480.5;
    return dashboardJson(stat);
}

} // namespace

// The page is declared after the harness and the error recorder, so it is destroyed before them.
// Tests of the form alone and of the chip open no page.
class TgActivityPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    DashboardErrors m_errors;
    std::unique_ptr<TGActivityManagementPage> m_page;

    // Answers must be registered first, since opening the page already sends a search. Each page
    // gets a new AdminPageState, so no paging is carried over from an earlier test.
    TGActivityManagementPage *openPage(int width = 1200)
    {
        m_page = std::make_unique<TGActivityManagementPage>(m_h.locator().get<porlu::api::TGApi>(), nullptr,
                                                            std::make_shared<AdminPageState>(), [] { return kTgNow; });
        m_page->resize(width, 900);
        m_page->show();
        return m_page.get();
    }
    // The path must match exactly, so a count for /tg-game/activity/12 leaves out its /stat and
    // /finish requests. The method is not compared.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const auto &request : m_h.server.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
    // The End button of the row as shown now (rows are rebuilt by each load).
    QPushButton *visibleEnd() const
    {
        // Hidden buttons are passed over, as one from a replaced row may still be among the
        // children. The result is null while no row is shown, so callers wait for it first, and
        // they ask again after a reload instead of keeping the pointer.
        for (QPushButton *button : m_page->findChildren<QPushButton *>(u"tgActivityEnd"_qs)) {
            if (button->isVisible())
                return button;
        }
        return nullptr;
    }
    // Dialogs are windows of their own, so they are looked for among the top-level widgets and not
    // under the page. Null means that the dialog is not open or has no such child. Tests use this
    // both to wait for a dialog to appear and to wait for it to close.
    template<class T = QWidget>
    T *dialogChild(const QString &dialog, const QString &name) const
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == dialog && top->isVisible())
                return top->findChild<T *>(name);
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        porlu::core::ErrorDisplayHelper::setPresenter(&m_errors);
    }
    // Two tests expect the same text, "Activity updated", so the helper's recent messages are
    // cleared along with the recorded ones.
    void init()
    {
        QVERIFY(m_h.start());
        m_errors.errors.clear();
        m_errors.successes.clear();
        porlu::core::ErrorDisplayHelper::clearRecentMessages();
    }
    // The page goes before the server it calls, and the light theme comes back even when a dark
    // render failed.
    void cleanup()
    {
        m_page.reset();
        AdminHarness::useTheme(false);
        m_h.stop();
    }
    void cleanupTestCase() { porlu::core::ErrorDisplayHelper::setPresenter(nullptr); }

    void searchAndStatistics()
    {
        m_h.server.onJson("POST", kTgActivityPageSearch, tgActivityPagePageOf(activityJson(12, "RUNNING")));
        // The statistics are a second request, made with the id from the search. The wait below
        // therefore covers both steps.
        m_h.server.onJson("GET", "/tg-game/activity/12/stat", statJson());
        openPage();
        QTRY_VERIFY(m_page->statistics().has_value());
        const Json body = porlu::api::parseJson(requestsTo(kTgActivityPageSearch).value(0).body);
        QCOMPARE(body["page"].get<qint64>(), 1);
        QCOMPARE(body["size"].get<qint64>(), 1);
        // Without a group the key may be missing or null; either is accepted.
        QVERIFY(!body.contains("groupId") || body["groupId"].is_null());
        QCOMPARE(m_page->activity()->id, std::optional<qint64>(12));
        QTRY_VERIFY(m_page->findChild<QWidget *>(u"tgActivityStat_players"_qs));
        QCOMPARE(m_page->pageState().totalCount(), 1);

        // A group id that is not a whole number stops the load; a whole one is sent.
        auto *group = m_page->findChild<TextInputField *>(u"tgActivityQueryGroupId"_qs);
        QTest::keyClicks(group->lineEdit(), u"12a"_qs);
        // Counted before the click so that a refused search can be told from a sent one.
        const int before = int(requestsTo(kTgActivityPageSearch).size());
        QTest::mouseClick(m_page->findChild<QueryFormBar *>(u"tgActivityQueryBar"_qs)->searchButton(), Qt::LeftButton);
        // The message is waited for before the count is compared. The other way round, an
        // unchanged count could just mean that the request had not gone out yet.
        QTRY_COMPARE(m_errors.errors.value(0), u"Enter a valid group ID"_qs);
        QCOMPARE(int(requestsTo(kTgActivityPageSearch).size()), before);
        // keyClicks adds to what is there, so the rejected text has to go first.
        group->lineEdit()->clear();
        // Group ids may be negative, and the blanks around the number are ignored.
        QTest::keyClicks(group->lineEdit(), u" -1002233 "_qs);
        // Registering the path again changes the answer from here on, so the next search finds
        // nothing.
        m_h.server.onJson("POST", kTgActivityPageSearch, tgActivityPagePageOf(std::nullopt));
        QTest::mouseClick(m_page->findChild<QueryFormBar *>(u"tgActivityQueryBar"_qs)->searchButton(), Qt::LeftButton);
        QTRY_COMPARE(int(requestsTo(kTgActivityPageSearch).size()), before + 1);
        QCOMPARE(porlu::api::parseJson(requestsTo(kTgActivityPageSearch).last().body)["groupId"].get<qint64>(),
                 -1002233);
        // Nothing found: no activity, no cards, an empty pager.
        QTRY_VERIFY(!m_page->activity());
        // The statistics of activity 12 must go along with it, or they would stand there without
        // an activity.
        QVERIFY(!m_page->statistics());
        QCOMPARE(m_page->pageState().totalCount(), 0);
    }

    void aFailedLoadKeepsWhatWasShown()
    {
        m_h.server.onJson("POST", kTgActivityPageSearch, tgActivityPagePageOf(activityJson(12, "RUNNING")));
        m_h.server.onJson("GET", "/tg-game/activity/12/stat", statJson());
        openPage();
        QTRY_VERIFY(m_page->statistics().has_value());
        // The message in the server's answer is the one shown to the user.
        m_h.server.onJson("POST", kTgActivityPageSearch, "{\"message\":\"group offline\"}", 500);
        QTest::mouseClick(m_page->findChild<QueryFormBar *>(u"tgActivityQueryBar"_qs)->searchButton(), Qt::LeftButton);
        QTRY_COMPARE(m_errors.errors.value(0), u"group offline"_qs);
        // Unlike a search that finds nothing, a failed one leaves the last activity in place.
        QVERIFY(m_page->activity().has_value());
        // Loading has ended despite the error, so the page is not left waiting.
        QVERIFY(!m_page->isLoading());
    }

    void endEnablement_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("finished");
        // Upper and lower case make no difference. The row name doubles as the value and is read
        // as UTF-8 because of the Chinese status.
        for (const char *status : {"FINISHED", "finished", "Ended", "completed", "已結束"})
            QTest::newRow(status) << QString::fromUtf8(status) << true;
        QTest::newRow("RUNNING") << u"RUNNING"_qs << false;
        QTest::newRow("PENDING") << u"PENDING"_qs << false;
    }
    void endEnablement()
    {
        QFETCH(QString, status);
        QFETCH(bool, finished);
        // The rule is checked by itself first and then through the button, so a failure shows
        // which of the two is wrong.
        QCOMPARE(tgIsFinishedStatus(status), finished);
        m_h.server.onJson("POST", kTgActivityPageSearch,
                          tgActivityPagePageOf(activityJson(12, status.toUtf8().constData())));
        m_h.server.onJson("GET", "/tg-game/activity/12/stat", statJson());
        openPage();
        QTRY_VERIFY(visibleEnd());
        // The button of a finished activity is still shown, only disabled.
        QCOMPARE(visibleEnd()->isEnabled(), !finished);
    }

    // Known statuses get their own text and colour whatever their case. PAUSED is not among them,
    // so it keeps its raw text in orange, and a missing status reads Unknown in the same orange.
    void chip_data()
    {
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("active") << std::optional<QString>(u"active"_qs) << u"進行中"_qs << QColor(0x4caf50);
        QTest::newRow("Pending") << std::optional<QString>(u"Pending"_qs) << u"待開始"_qs << QColor(0xff9800);
        QTest::newRow("PAUSED") << std::optional<QString>(u"PAUSED"_qs) << u"PAUSED"_qs << QColor(0xff9800);
        QTest::newRow("FINISHED") << std::optional<QString>(u"FINISHED"_qs) << u"Ended"_qs << QColor(0x9e9e9e);
        QTest::newRow("none") << std::optional<QString>() << u"Unknown"_qs << QColor(0xff9800);
    }
    void chip()
    {
        QFETCH(std::optional<QString>, status);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        ActivityStatusChip chip(status);
        QCOMPARE(chip.text(), text);
        // The colour is taken from the static function, with the same status the chip was given.
        QCOMPARE(ActivityStatusChip::colourFor(status), colour);
    }

    void newActivityDefaults()
    {
        // No activity passed in means a new one is being made.
        TGActivityFormDialog dialog(std::nullopt, [] { return kTgNow; });
        QVERIFY(!dialog.isEdit());
        QCOMPARE(dialog.findChild<QLineEdit *>(u"tgActivityName"_qs)->text(), u"拉霸活動"_qs);
        QCOMPARE(dialog.findChild<QLineEdit *>(u"tgActivityBetAmount"_qs)->text(), u"100"_qs);
        QCOMPARE(dialog.startTime(), std::optional<QDateTime>(kTgNow));
        // 7200 seconds: the default length is two hours.
        QCOMPARE(dialog.endTime(), std::optional<QDateTime>(kTgNow.addSecs(7200)));
        // A new activity offers no status to choose, which is why the result below carries none.
        QVERIFY(!dialog.findChild<QWidget *>(u"tgActivityStatus"_qs));
        // The duration button moves the end relative to the start: 6 × 3600 = 21600 seconds.
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"tgActivityDuration_6"_qs), Qt::LeftButton);
        QCOMPARE(dialog.startTime()->secsTo(*dialog.endTime()), 21600);
        // The amount button replaces the 100 in the field instead of adding to it.
        QTest::mouseClick(dialog.findChild<QPushButton *>(u"tgActivityAmount_500"_qs), Qt::LeftButton);
        QCOMPARE(dialog.findChild<QLineEdit *>(u"tgActivityBetAmount"_qs)->text(), u"500"_qs);
        // Called directly, as the dialog is not shown in this test. The accepted values are then
        // read from result().
        dialog.submit();
        QVERIFY(dialog.result());
        QCOMPARE(dialog.result()->gameType, std::optional<QString>(u"SLOT_MACHINE"_qs));
        QVERIFY(!dialog.result()->status);
        QVERIFY(!dialog.result()->handicapType);
        // An empty group field gives no group id rather than 0.
        QVERIFY(!dialog.result()->groupId);
        QCOMPARE(dialog.result()->betAmount.toDouble(), 500.0);
    }

    // An empty errorField marks a case that must be accepted. Errors of name and bet have a label
    // at their field, while those of the times and the group id appear in the form's shared
    // message line.
    void formValidators_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bet");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("endMinutes"); // the end against a start of 10:00
        QTest::addColumn<QString>("errorField");
        QTest::addColumn<QString>("message");
        // The limit for the times: 0 minutes passes and -1 does not.
        QTest::newRow("equal times accepted") << u"A"_qs << u"100"_qs << u""_qs << 0 << QString() << QString();
        // A bet of 0 is allowed, and so is a negative group id.
        QTest::newRow("free activity") << u"A"_qs << u"0"_qs << u"-42"_qs << 60 << QString() << QString();
        QTest::newRow("end a minute earlier") << u"A"_qs << u"100"_qs << u""_qs << -1 << u"tgActivityFormMessage"_qs
                                              << u"End time must be after start time"_qs;
        QTest::newRow("blank name") << u"  "_qs << u"100"_qs << u""_qs << 60 << u"tgActivityNameError"_qs
                                    << u"請輸入活動名稱"_qs;
        QTest::newRow("no bet") << u"A"_qs << u" "_qs << u""_qs << 60 << u"tgActivityBetAmountError"_qs
                                << u"請輸入下注金額"_qs;
        QTest::newRow("bet abc") << u"A"_qs << u"abc"_qs << u""_qs << 60 << u"tgActivityBetAmountError"_qs
                                 << u"請輸入有效的金額"_qs;
        QTest::newRow("negative bet") << u"A"_qs << u"-5"_qs << u""_qs << 60 << u"tgActivityBetAmountError"_qs
                                      << u"請輸入有效的金額"_qs;
        // Qt's number parsing accepts "inf", so a successful conversion alone is not enough to let
        // a bet through.
        QTest::newRow("bet infinity") << u"A"_qs << u"inf"_qs << u""_qs << 60 << u"tgActivityBetAmountError"_qs
                                      << u"請輸入有效的金額"_qs;
        QTest::newRow("group 7x") << u"A"_qs << u"100"_qs << u"7x"_qs << 60 << u"tgActivityFormMessage"_qs
                                  << u"Invalid Group ID format"_qs;
    }
    void formValidators()
    {
        QFETCH(QString, name);
        QFETCH(QString, bet);
        QFETCH(QString, group);
        QFETCH(int, endMinutes);
        QFETCH(QString, errorField);
        QFETCH(QString, message);
        TGActivityFormDialog dialog(std::nullopt, [] { return kTgNow; });
        dialog.findChild<QLineEdit *>(u"tgActivityName"_qs)->setText(name);
        dialog.findChild<QLineEdit *>(u"tgActivityBetAmount"_qs)->setText(bet);
        dialog.findChild<QLineEdit *>(u"tgActivityGroupId"_qs)->setText(group);
        // Well before the fixed clock's 2026. The accepted cases use it too, so a start in the
        // past is not refused.
        const QDateTime start(QDate(2024, 5, 1), QTime(10, 0));
        dialog.setStartTime(start);
        dialog.setEndTime(start.addSecs(60 * endMinutes));
        dialog.submit();
        // There is a result exactly when no error is expected.
        QCOMPARE(dialog.result().has_value(), errorField.isEmpty());
        if (!errorField.isEmpty()) {
            auto *label = dialog.findChild<QLabel *>(errorField);
            QCOMPARE(label->text(), message);
            // The dialog is not shown, so isVisible would be false for its labels in any case.
            // isHidden tells whether the label itself was hidden.
            QVERIFY(!label->isHidden());
            // A refused form has no result, so the checks below must not read it.
            return;
        }
        QCOMPARE(dialog.result()->startTime, start);
        // The name is kept without the blanks around it.
        QCOMPARE(dialog.result()->name, name.trimmed());
        QCOMPARE(dialog.result()->groupId, group.isEmpty() ? std::nullopt : std::optional<qint64>(group.toLongLong()));
    }

    void editWithoutTouchingTheDropDowns()
    {
        // The activity arrives as "active", while the save below must send "RUNNING". An untouched
        // status drop-down thus sends the server's own word and not the one it was loaded with.
        m_h.server.onJson("POST", kTgActivityPageSearch, tgActivityPagePageOf(activityJson(12, "active")));
        m_h.server.onJson("GET", "/tg-game/activity/12/stat", statJson());
        m_h.server.onJson("PUT", "/tg-game/activity/12", dashboardJson(activityJson(12, "RUNNING")));
        openPage();
        QTRY_VERIFY(visibleEnd());
        // The Edit button is found through the visible End button beside it, so it belongs to the
        // row shown now.
        QPushButton *edit = visibleEnd()->parentWidget()->findChild<QPushButton *>(u"tgActivityEdit"_qs);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(dialogChild(u"tgActivityFormDialog"_qs, u"tgActivityFormSave"_qs));
        QCOMPARE(dialogChild<QLineEdit>(u"tgActivityFormDialog"_qs, u"tgActivityBetAmount"_qs)->text(), u"300"_qs);
        QCOMPARE(dialogChild<QLineEdit>(u"tgActivityFormDialog"_qs, u"tgActivityGroupId"_qs)->text(), u"-1002233"_qs);
        QTest::mouseClick(dialogChild<QPushButton>(u"tgActivityFormDialog"_qs, u"tgActivityFormSave"_qs),
                          Qt::LeftButton);
        QTRY_COMPARE(requestsTo("/tg-game/activity/12").size(), 1);
        const Json body = porlu::api::parseJson(requestsTo("/tg-game/activity/12")[0].body);
        QCOMPARE(body["status"].get<std::string>(), "RUNNING");
        // The loaded activity had no game type, and saving must not add one. A new activity, by
        // contrast, gets SLOT_MACHINE.
        QVERIFY(!body.contains("gameType") || body["gameType"].is_null());
        QVERIFY(!body.contains("handicapType") || body["handicapType"].is_null());
        // The start was not touched, so it must come back as the same moment, 06:00 UTC, whatever
        // local time the form showed.
        QCOMPARE(QDateTime::fromString(QString::fromStdString(body["startTime"].get<std::string>()), Qt::ISODateWithMs),
                 QDateTime(QDate(2026, 3, 10), QTime(6, 0), Qt::UTC));
        QTRY_COMPARE(m_errors.successes.value(0), u"Activity updated"_qs);
        // The first search came from opening the page and the second from the reload after the
        // save.
        QTRY_COMPARE(requestsTo(kTgActivityPageSearch).size(), 2);
    }

    // A refused save keeps the form open with what was typed and says why in its message line.
    void aRefusedSaveKeepsTheForm()
    {
        m_h.server.onJson("POST", kTgActivityPageSearch, tgActivityPagePageOf(activityJson(12, "active")));
        m_h.server.onJson("GET", "/tg-game/activity/12/stat", statJson());
        // The answer has a code and a message; the form is expected to show the message.
        m_h.server.onJson("PUT", "/tg-game/activity/12",
                          R"({"code":"CONFLICT","message":"Another activity runs in this group","details":null})", 409);
        openPage();
        QTRY_VERIFY(visibleEnd());
        QTest::mouseClick(visibleEnd()->parentWidget()->findChild<QPushButton *>(u"tgActivityEdit"_qs), Qt::LeftButton);
        QTRY_VERIFY(dialogChild(u"tgActivityFormDialog"_qs, u"tgActivityFormSave"_qs));
        auto *name = dialogChild<QLineEdit>(u"tgActivityFormDialog"_qs, u"tgActivityName"_qs);
        // A changed name makes it visible whether the form keeps the input or fills itself again
        // from the activity.
        name->setText(u"Renamed night slots"_qs);
        QTest::mouseClick(dialogChild<QPushButton>(u"tgActivityFormDialog"_qs, u"tgActivityFormSave"_qs),
                          Qt::LeftButton);
        QTRY_COMPARE(requestsTo("/tg-game/activity/12").size(), 1);
        auto *message = dialogChild<QLabel>(u"tgActivityFormDialog"_qs, u"tgActivityFormMessage"_qs);
        // The null check comes first because dialogChild returns nothing if the dialog has closed,
        // and the test should then fail rather than crash.
        QTRY_VERIFY(message && message->isVisible());
        QCOMPARE(message->text(), u"Another activity runs in this group"_qs);
        QCOMPARE(dialogChild<QLineEdit>(u"tgActivityFormDialog"_qs, u"tgActivityName"_qs)->text(),
                 u"Renamed night slots"_qs);
        // Save has to work again, otherwise the only way on would be to close the form and lose
        // the input.
        QVERIFY(dialogChild<QPushButton>(u"tgActivityFormDialog"_qs, u"tgActivityFormSave"_qs)->isEnabled());
        QVERIFY(m_errors.successes.isEmpty());
        // Saved again once the server takes it: the form closes.
        m_h.server.onJson("PUT", "/tg-game/activity/12", dashboardJson(activityJson(12, "RUNNING")));
        QTest::mouseClick(dialogChild<QPushButton>(u"tgActivityFormDialog"_qs, u"tgActivityFormSave"_qs),
                          Qt::LeftButton);
        // The refused save counts as well, so the second attempt makes two.
        QTRY_COMPARE(requestsTo("/tg-game/activity/12").size(), 2);
        // Null here means that no visible form is left.
        QTRY_VERIFY(!dialogChild(u"tgActivityFormDialog"_qs, u"tgActivityFormSave"_qs));
        // The list was empty after the refusal, so its first entry comes from the second save.
        QTRY_COMPARE(m_errors.successes.value(0), u"Activity updated"_qs);
    }

    void endAfterConfirmation()
    {
        m_h.server.onJson("POST", kTgActivityPageSearch, tgActivityPagePageOf(activityJson(12, "RUNNING")));
        m_h.server.onJson("GET", "/tg-game/activity/12/stat", statJson());
        m_h.server.onJson("PATCH", "/tg-game/activity/12/finish", dashboardJson(activityJson(12, "FINISHED")));
        openPage();
        QTRY_VERIFY(visibleEnd());
        // Cancelled: nothing sent.
        QTest::mouseClick(visibleEnd(), Qt::LeftButton);
        QTRY_VERIFY(dialogChild(u"adminConfirmDialog"_qs, u"adminConfirmDialogCancel"_qs));
        // The question names the activity, so the user sees what is about to end.
        QCOMPARE(dialogChild<QLabel>(u"adminConfirmDialog"_qs, u"adminConfirmDialogMessage"_qs)->text(),
                 u"End activity \"夜間拉霸活動\"?"_qs);
        QTest::mouseClick(dialogChild<QPushButton>(u"adminConfirmDialog"_qs, u"adminConfirmDialogCancel"_qs),
                          Qt::LeftButton);
        // The first dialog must be gone before End is clicked again, or the next lookup could find
        // its buttons.
        QTRY_VERIFY(!dialogChild(u"adminConfirmDialog"_qs, u"adminConfirmDialogCancel"_qs));
        QCOMPARE(requestsTo("/tg-game/activity/12/finish").size(), 0);

        // Changed before the confirmation, so that the reload after ending already finds the
        // finished activity.
        m_h.server.onJson("POST", kTgActivityPageSearch, tgActivityPagePageOf(activityJson(12, "FINISHED")));
        // The button is looked up anew instead of being kept from the first click.
        QTest::mouseClick(visibleEnd(), Qt::LeftButton);
        QTRY_VERIFY(dialogChild(u"adminConfirmDialog"_qs, u"adminConfirmDialogConfirm"_qs));
        QTest::mouseClick(dialogChild<QPushButton>(u"adminConfirmDialog"_qs, u"adminConfirmDialogConfirm"_qs),
                          Qt::LeftButton);
        QTRY_COMPARE(requestsTo("/tg-game/activity/12/finish").size(), 1);
        QTRY_COMPARE(m_errors.successes.value(0), u"Activity ended"_qs);
        // The activity may still be missing during the reload. value_or then compares an empty
        // one, which does not match and lets the wait go on.
        QTRY_COMPARE(m_page->activity().value_or(porlu::api::ActivityDTO()).status,
                     std::optional<QString>(u"FINISHED"_qs));
        // The row is rebuilt by the reload, so the wait allows for a moment without any button
        // before it finds the disabled one.
        QTRY_VERIFY(visibleEnd() && !visibleEnd()->isEnabled());
    }

    void renders_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("1200 light") << 1200 << false;
        QTest::newRow("1200 dark") << 1200 << true;
        QTest::newRow("560 light") << 560 << false;
        QTest::newRow("560 dark") << 560 << true;
    }
    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        // Set before openPage so that the page is built in the chosen theme.
        AdminHarness::useTheme(dark);
        m_h.server.onJson("POST", kTgActivityPageSearch, tgActivityPagePageOf(activityJson(12, "RUNNING")));
        m_h.server.onJson("GET", "/tg-game/activity/12/stat", statJson());
        openPage(width);
        // Statistics and row are both waited for, so the picture is not taken of a half-filled
        // page.
        QTRY_VERIFY(m_page->statistics().has_value());
        QTRY_VERIFY(visibleEnd());
        // Width and theme make up the name, for example tg_activity_560_dark, so the four cases do
        // not overwrite one another.
        QVERIFY(AdminHarness::render(m_page.get(),
                                     u"tg_activity_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs)));
    }
};

QTEST_MAIN(TgActivityPageTest)
#include "tst_tg_activity_page.moc"
