// The Telegram group game paytable page against the fake marketplace server: no request until both choices
// are made, the enum labels, the single-rule dialog's refusals, saves going to the pair the rules were loaded
// for, the batch confirmation naming that pair, and the server's answer replacing the rules.
#include "../dashboard/dashboard_test_support.h"
#include "admin_test_support.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/games/tg_paytable_labels.h"
#include "features/admin/games/tg_paytable_management_page.h"
#include "features/admin/games/tg_paytable_rule_dialog.h"

#include "core/utils/decimal_amount.h"

#include "porlu/api/api/tg_api.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;
using porlu::test::DashboardErrors;
using porlu::test::dashboardJson;
using porlu::test::dashboardQueryValue;

namespace {

const QByteArray kTgPaytablePagePaytable = "/tg-game/paytable";
// The loading path is a prefix of this one, so requests have to be told apart by the whole path,
// as requestsTo() does.
const QByteArray kBatch = "/tg-game/paytable/batch";

// Builds the body the fake server gives for both loading and saving. Each pair is a dice value and
// its multiplier, and the order of the pairs becomes the order of the rules, which the tests rely
// on when they read index 0 or 1.
QByteArray paytableJson(const char *game, const char *handicap, std::initializer_list<std::pair<int, double>> rules,
                        bool withStatus = true)
{
    Json list = Json::array();
    for (const auto &[dice, multiplier] : rules) {
        Json rule = Json::object();
        rule["gameType"] = game;
        rule["handicapType"] = handicap;
        rule["diceValue"] = dice;
        rule["multiplier"] = multiplier;
        rule["description"] = "old";
        // With withStatus false the key is left out altogether, not sent as null, so the page has
        // to cope with a rule that has no status.
        if (withStatus)
            rule["status"] = 1;
        rule["probability"] = 0.1667;
        list.push_back(rule);
    }
    Json body = Json::object();
    body["paytables"] = list;
    return dashboardJson(body);
}

} // namespace

// Drives a real page through its widgets and checks what reached the fake server. Each test runs
// between a fresh start and stop of that server and opens its own page if it needs one. An answer
// has to be registered with onJson() before the click that triggers its request.
class TgPaytablePageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Stands in for the message presenter for the whole run. It is shared by all tests, so init()
    // empties its lists.
    DashboardErrors m_errors;
    std::unique_ptr<TGPaytableManagementPage> m_page;

    // The QTRY macros leave the enclosing function with a plain return, so a helper that uses them
    // has to return void. A timeout here marks the test as failed, but the calling test still goes
    // on to its next line.
    void openPage()
    {
        // A new AdminPageState for each page keeps choices made in one test from reaching the
        // next.
        m_page = std::make_unique<TGPaytableManagementPage>(m_h.locator().get<porlu::api::TGApi>(), nullptr,
                                                            std::make_shared<AdminPageState>());
        m_page->resize(1200, 900);
        m_page->show();
        // The order matters: before the reset has run, isLoading() may be false simply because
        // nothing has begun, so waiting for it alone could end too early.
        QTRY_VERIFY(m_page->hasResetRun());
        QTRY_VERIFY(!m_page->isLoading());
    }
    int requestsTo(const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_h.server.requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
    void search()
    {
        QTest::mouseClick(m_page->findChild<QueryFormBar *>(u"tgPaytableQueryBar"_qs)->searchButton(), Qt::LeftButton);
    }
    // Looks the dialog up among the top-level windows on every call, so no pointer outlives a
    // dialog that has closed. Gives nullptr when no visible window has that name or when the
    // window has no such child. The tests therefore wait for a non-null result before they type or
    // click.
    template<class T = QWidget>
    T *dialogChild(const QString &dialog, const QString &name) const
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == dialog && top->isVisible())
                return top->findChild<T *>(name);
        }
        return nullptr;
    }
    // Several buttons share this object name, and hidden ones are passed over. The first visible
    // one belongs to the first rule, which is the one the save tests expect to change. Gives
    // nullptr while none is shown.
    QPushButton *visibleEdit() const
    {
        for (QPushButton *button : m_page->findChildren<QPushButton *>(u"tgPaytableEdit"_qs)) {
            if (button->isVisible())
                return button;
        }
        return nullptr;
    }
    // Starting point for the save tests: dice 1 pays 0 and dice 6 pays 1.8, both without a status.
    // It needs an open page, and it returns once the two rules have arrived.
    void loadDiceStandard()
    {
        m_h.server.onJson("GET", kTgPaytablePagePaytable, paytableJson("DICE", "STANDARD", {{1, 0}, {6, 1.8}}, false));
        m_page->chooseGameType(u"DICE"_qs);
        m_page->chooseHandicapType(u"STANDARD"_qs);
        search();
        QTRY_COMPARE(m_page->rules().size(), 2);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        porlu::core::ErrorDisplayHelper::setPresenter(&m_errors);
    }
    void init()
    {
        QVERIFY(m_h.start());
        // The tests read value(0), the first recorded message, so one left over from an earlier
        // test would be taken for this test's own.
        m_errors.errors.clear();
        m_errors.successes.clear();
        porlu::core::ErrorDisplayHelper::clearRecentMessages();
    }
    // Qt Test runs this after a failed test too. The page goes first, so that it is gone before
    // the server it talks to stops.
    void cleanup()
    {
        m_page.reset();
        m_h.stop();
    }
    // The presenter is a pointer to a member of this object, so it is taken back before the object
    // is destroyed.
    void cleanupTestCase() { porlu::core::ErrorDisplayHelper::setPresenter(nullptr); }

    // A missing value and an empty one differ: the first reads as a dash, the second stays empty.
    // For a name without its own label, underscores become spaces and only the first letter stays
    // large, so HIGH_ROLLER gives "High roller". A prefix up to the dot is dropped before the
    // lookup, so Enum.DICE reads the same as DICE.
    void labels_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << std::optional<QString>() << u"-"_qs;
        QTest::newRow("dice") << std::optional<QString>(u"DICE"_qs) << u"點數"_qs;
        QTest::newRow("slot") << std::optional<QString>(u"SLOT_MACHINE"_qs) << u"Slot machine"_qs;
        QTest::newRow("high roller") << std::optional<QString>(u"HIGH_ROLLER"_qs) << u"High roller"_qs;
        QTest::newRow("vip") << std::optional<QString>(u"VIP"_qs) << u"Vip"_qs;
        QTest::newRow("dotted") << std::optional<QString>(u"Enum.DICE"_qs) << u"點數"_qs;
        QTest::newRow("catch-all") << std::optional<QString>(u"unknown_default_open_api"_qs)
                                   << u"Unknown default open api"_qs;
        QTest::newRow("status") << std::optional<QString>(u"1"_qs) << u"1"_qs;
        QTest::newRow("empty") << std::optional<QString>(QString()) << QString();
    }
    void labels()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, label);
        QCOMPARE(tgFormatEnumLabel(value), label);
        // These two counts do not depend on the row, so they are simply checked again with each
        // one.
        QCOMPARE(TGPaytableManagementPage::gameTypes().size(), 7);
        QCOMPARE(TGPaytableManagementPage::handicapTypes().size(), 5);
    }

    // A game type alone must not send anything even when Search is clicked. The answer is
    // registered only after that has been checked, just before the second choice completes the
    // pair.
    void noRequestUntilBothAreChosen()
    {
        openPage();
        QCOMPARE(requestsTo(kTgPaytablePagePaytable), 0);
        m_page->chooseGameType(u"DICE"_qs);
        search();
        QTRY_VERIFY(!m_page->isLoading());
        QCOMPARE(requestsTo(kTgPaytablePagePaytable), 0);
        m_h.server.onJson("GET", kTgPaytablePagePaytable, paytableJson("DICE", "VIP", {{1, 2}}));
        m_page->chooseHandicapType(u"VIP"_qs);
        search();
        QTRY_COMPARE(requestsTo(kTgPaytablePagePaytable), 1);
        const auto request = m_h.server.lastRequest();
        QCOMPARE(dashboardQueryValue(request.query, u"gameType"_qs), std::optional<QString>(u"DICE"_qs));
        QCOMPARE(dashboardQueryValue(request.query, u"handicapType"_qs), std::optional<QString>(u"VIP"_qs));
        QTRY_COMPARE(m_page->rules().size(), 1);
        QCOMPARE(m_page->pageState().totalCount(), 1);
        // Clear empties everything without a request.
        QTest::mouseClick(m_page->findChild<QueryFormBar *>(u"tgPaytableQueryBar"_qs)->clearButton(), Qt::LeftButton);
        // Waiting for the rules to vanish shows that Clear has been handled. Only then does an
        // unchanged count of 1 mean that it sent nothing.
        QTRY_VERIFY(m_page->rules().isEmpty());
        QCOMPARE(requestsTo(kTgPaytablePagePaytable), 1);
    }

    void theRuleDialogRefuses_data()
    {
        QTest::addColumn<QString>("multiplier");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("errorField");
        QTest::newRow("abc") << u"abc"_qs << u"1"_qs << u"tgPaytableMultiplierError"_qs;
        QTest::newRow("negative") << u"-1"_qs << u"1"_qs << u"tgPaytableMultiplierError"_qs;
        QTest::newRow("infinite") << u"inf"_qs << u"1"_qs << u"tgPaytableMultiplierError"_qs;
        QTest::newRow("status 2") << u"2.5"_qs << u"2"_qs << u"tgPaytableStatusError"_qs;
        QTest::newRow("status x") << u"2.5"_qs << u"x"_qs << u"tgPaytableStatusError"_qs;
    }
    void theRuleDialogRefuses()
    {
        QFETCH(QString, multiplier);
        QFETCH(QString, status);
        QFETCH(QString, errorField);
        // The rule has no status on purpose, so that the dialog's starting value for a missing one
        // can be checked first.
        porlu::api::PaytableDTO rule;
        rule.diceValue = 3;
        rule.multiplier = porlu::api::Number(1.5);
        TGPaytableRuleDialog dialog(rule);
        QCOMPARE(dialog.findChild<QLineEdit *>(u"tgPaytableStatus"_qs)->text(), u"1"_qs); // none reads as 1
        dialog.findChild<QLineEdit *>(u"tgPaytableMultiplier"_qs)->setText(multiplier);
        dialog.findChild<QLineEdit *>(u"tgPaytableStatus"_qs)->setText(status);
        dialog.submit();
        QVERIFY(!dialog.edited());
        // The dialog is never shown, so isVisible() would be false for all its children.
        // isHidden() tells whether the label itself is hidden, whatever its window does.
        QVERIFY(!dialog.findChild<QLabel *>(errorField)->isHidden());
    }

    // A save sends the whole table, not just the edited rule. Changing dice 1 from 0 to 0.25 gives
    // two entries, with the untouched dice 6 as the second, under the pair that was loaded and not
    // the pair now selected.
    void aSaveGoesToTheLoadedPair()
    {
        openPage();
        loadDiceStandard();
        // The selection moves on without Search: the rules on screen still belong to DICE / STANDARD.
        m_page->chooseGameType(u"DARTS"_qs);
        m_page->chooseHandicapType(u"VIP"_qs);
        // This answer carries statuses while the loaded rules had none, so a status found in
        // rules() at the end must have come from it.
        m_h.server.onJson("PUT", kBatch, paytableJson("DICE", "STANDARD", {{1, 0.25}, {6, 1.8}}));
        QTRY_VERIFY(visibleEdit());
        QTest::mouseClick(visibleEdit(), Qt::LeftButton);
        QTRY_VERIFY(dialogChild(u"tgPaytableRuleDialog"_qs, u"tgPaytableRuleSave"_qs));
        dialogChild<QLineEdit>(u"tgPaytableRuleDialog"_qs, u"tgPaytableMultiplier"_qs)->setText(u"0.25"_qs);
        dialogChild<QLineEdit>(u"tgPaytableRuleDialog"_qs, u"tgPaytableDescription"_qs)->setText(u"  "_qs);
        QTest::mouseClick(dialogChild<QPushButton>(u"tgPaytableRuleDialog"_qs, u"tgPaytableRuleSave"_qs),
                          Qt::LeftButton);
        QTRY_COMPARE(requestsTo(kBatch), 1);
        const Json body = porlu::api::parseJson(m_h.server.lastRequest().body);
        QCOMPARE(body["gameType"].get<std::string>(), "DICE");
        QCOMPARE(body["handicapType"].get<std::string>(), "STANDARD");
        QCOMPARE(body["entries"].size(), size_t(2));
        QCOMPARE(body["entries"][0]["multiplier"].get<double>(), 0.25);
        QCOMPARE(body["entries"][0]["description"].get<std::string>(), "old"); // a blank keeps it
        QCOMPARE(body["entries"][1]["status"].get<qint64>(), 1);               // none is sent as 1
        // The message shows that the answer has been handled, so the rules can be read right after
        // it without another wait.
        QTRY_COMPARE(m_errors.successes.value(0), u"Updated"_qs);
        // The answer replaces the rules.
        QCOMPARE(m_page->rules()[0].status, std::optional<qint64>(1));
    }

    void aRefusedRuleKeepsTheDialogAndTheSavedTable()
    {
        openPage();
        loadDiceStandard();
        m_h.server.onJson("PUT", kBatch, R"({"code":"LOCKED","message":"The paytable is locked"})", 409);
        QTRY_VERIFY(visibleEdit());
        QTest::mouseClick(visibleEdit(), Qt::LeftButton);
        QTRY_VERIFY(dialogChild(u"tgPaytableRuleDialog"_qs, u"tgPaytableRuleSave"_qs));
        dialogChild<QLineEdit>(u"tgPaytableRuleDialog"_qs, u"tgPaytableMultiplier"_qs)->setText(u"0.25"_qs);
        QTest::mouseClick(dialogChild<QPushButton>(u"tgPaytableRuleDialog"_qs, u"tgPaytableRuleSave"_qs),
                          Qt::LeftButton);
        QTRY_COMPARE(requestsTo(kBatch), 1);
        // The dialog stays with the typed value and says why; the table shows what is saved.
        QLabel *refusal = nullptr;
        // The label is looked up again on each try. The null check comes first, so isVisible() is
        // not called while the label cannot be found.
        QTRY_VERIFY((refusal = dialogChild<QLabel>(u"tgPaytableRuleDialog"_qs, u"tgPaytableRuleRefusal"_qs))
                    && refusal->isVisible());
        QVERIFY2(refusal->text().contains(u"The paytable is locked"_qs), qPrintable(refusal->text()));
        QVERIFY(!refusal->text().contains(u"ApiException"_qs));
        QCOMPARE(dialogChild<QLineEdit>(u"tgPaytableRuleDialog"_qs, u"tgPaytableMultiplier"_qs)->text(), u"0.25"_qs);
        // Save has to be usable again after the refusal, so that the same dialog can send another
        // try.
        QTRY_VERIFY(dialogChild<QPushButton>(u"tgPaytableRuleDialog"_qs, u"tgPaytableRuleSave"_qs)->isEnabled());
        QVERIFY(m_page->rules()[0].multiplier);
        // Still the loaded 0 and not the typed 0.25: a refused save must leave the page's rules as
        // they were.
        QCOMPARE(porlu::core::DecimalAmount::from(*m_page->rules()[0].multiplier).toString(), u"0"_qs);
        QVERIFY(m_errors.successes.isEmpty());
    }

    void theBatchConfirmationNamesThePair()
    {
        openPage();
        loadDiceStandard();
        // Only the game type moves on here, which is enough for the selection to differ from the
        // loaded pair.
        m_page->chooseGameType(u"BOWLING"_qs);
        // Three rules against the two loaded, so a count of 3 later can only come from this
        // answer.
        m_h.server.onJson("PUT", kBatch, paytableJson("DICE", "STANDARD", {{1, 0}, {2, 0}, {6, 1.8}}));
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"tgPaytableBatch"_qs), Qt::LeftButton);
        QTRY_VERIFY(dialogChild(u"adminConfirmDialog"_qs, u"adminConfirmDialogConfirm"_qs));
        // Checks just the end of the message, which holds the pair as labels, and leaves the
        // wording before it free.
        QVERIFY(dialogChild<QLabel>(u"adminConfirmDialog"_qs, u"adminConfirmDialogMessage"_qs)
                    ->text()
                    .endsWith(u"點數 - Standard"_qs));
        QTest::mouseClick(dialogChild<QPushButton>(u"adminConfirmDialog"_qs, u"adminConfirmDialogConfirm"_qs),
                          Qt::LeftButton);
        QTRY_COMPARE(requestsTo(kBatch), 1);
        QCOMPARE(porlu::api::parseJson(m_h.server.lastRequest().body)["gameType"].get<std::string>(), "DICE");
        QTRY_COMPARE(m_page->rules().size(), 3);
        QTRY_COMPARE(m_errors.successes.value(0), u"Batch Update Successful"_qs);
    }

    void anIncompleteRuleBlocksTheSave()
    {
        openPage();
        Json body = porlu::api::parseJson(paytableJson("DICE", "STANDARD", {{1, 0}, {2, 1}}));
        // Dice 2 loses its multiplier, while dice 1 keeps a multiplier of 0. Zero is a valid
        // value, as the batch test saves it; only the missing one makes the table incomplete.
        body["paytables"][1].erase("multiplier");
        m_h.server.onJson("GET", kTgPaytablePagePaytable, dashboardJson(body));
        m_page->chooseGameType(u"DICE"_qs);
        m_page->chooseHandicapType(u"STANDARD"_qs);
        search();
        // An incomplete rule is still loaded and listed. It is refused only after the batch save
        // has been confirmed.
        QTRY_COMPARE(m_page->rules().size(), 2);
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"tgPaytableBatch"_qs), Qt::LeftButton);
        QTRY_VERIFY(dialogChild(u"adminConfirmDialog"_qs, u"adminConfirmDialogConfirm"_qs));
        QTest::mouseClick(dialogChild<QPushButton>(u"adminConfirmDialog"_qs, u"adminConfirmDialogConfirm"_qs),
                          Qt::LeftButton);
        // Waits for the error before counting, so that the save has been dealt with by the time
        // zero requests are expected.
        QTRY_COMPARE(m_errors.errors.value(0), u"Paytable rule data is incomplete and cannot be updated"_qs);
        QCOMPARE(requestsTo(kBatch), 0);
    }

    void renders()
    {
        openPage();
        loadDiceStandard();
        // Waits until the table shows its buttons, so the picture is not taken of a page still
        // being filled.
        QTRY_VERIFY(visibleEdit());
        QVERIFY(AdminHarness::render(m_page.get(), u"tg_paytable_1200_light"_qs));
    }
};

// The class is declared in a source file, so its moc output has to be included below for Q_OBJECT
// to link.
QTEST_MAIN(TgPaytablePageTest)
#include "tst_tg_paytable_page.moc"
