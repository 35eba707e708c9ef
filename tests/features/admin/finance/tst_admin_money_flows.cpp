// The console's money-flow pages with real widgets offscreen against the fake marketplace server: the search bodies
// of the withdrawal, deposit and balance-change pages, the actions each status offers and the requests they send,
// the chain-hash rule, the statistics and their minute, the member hand-over, the manual adjustment, the
// withdrawals' own route, and renders of the pages and their dialogs.
#include "admin_test_support.h"
#include "fault_proxy.h"

#include "features/admin/finance/adjust_balance_dialog.h"
#include "features/admin/finance/money_flow_detail_dialog.h"
#include "features/admin/finance/money_flow_display.h"
#include "features/admin/finance/money_flow_hash_dialog.h"
#include "features/admin/finance/recharge_management_page.h"
#include "features/admin/finance/transaction_management_page.h"
#include "features/admin/finance/withdraw_management_page.h"
#include "features/admin/framework/admin_data_table.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_pager.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/ui_kit/app_toast.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;

namespace {

// Sixty-four hexadecimal digits: the twelve characters ab12cd34ef56 five times make 60, and a last
// ab12 makes 64. The hash rule's rows cut it to 63, extend it to 65 and swap its last digit, so
// its length must stay exactly 64.
const QByteArray kMoneyHash = "ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12";

// Stands in for the console's message presenter and keeps the texts in the order they came. Tests
// compare the whole list, so a second or an unexpected message fails them as surely as a missing
// one. The integer argument is ignored.
class AdminMoneyFlowsRecordingPresenter : public core::IErrorPresenter
{
public:
    QStringList errors;
    QStringList successes;
    void showError(QString text, int) override { errors.append(text); }
    void showSuccess(QString text, int) override { successes.append(text); }
};

// Builds a search answer from ready-made rows. A negative total means the number of rows given, so
// two rows alone report 2, while a total of 25 beside one row makes the pager believe in further
// pages without the test having to supply them.
QByteArray moneyPage(const QList<QByteArray> &items, int total = -1)
{
    return "{\"content\":[" + items.join(',')
           + "],\"totalElements\":" + QByteArray::number(total < 0 ? items.size() : total) + "}";
}

// The amount goes into the JSON without quotes, so it arrives as a number and keeps the digits the
// test wrote, such as 10.9. The remark carries bold tags on purpose: the detail dialog's test
// expects them back as literal characters. The id is repeated inside the address, which keeps rows
// apart.
QByteArray withdrawJson(const QByteArray &id, const QByteArray &status, const QByteArray &amount = "100")
{
    return "{\"id\":\"" + id + "\",\"userId\":42,\"amount\":" + amount
           + ",\"fee\":1,\"currency\":\"USDT\",\"protocolEnum\":\"BEP20\",\"toAddress\":\"TAddr" + id
           + "\",\"status\":\"" + status
           + "\",\"remark\":\"<b>plain</"
             "b>\",\"createdAt\":\"2026-01-21T09:30:00Z\",\"updatedAt\":\"2026-01-21T09:31:00Z\"}";
}

// Uses member 43 where the withdrawal rows use 42, and carries an expiry time instead of creation
// and update times. As above, the amount is written as a bare JSON number.
QByteArray rechargeJson(const QByteArray &id, const QByteArray &status, const QByteArray &amount = "100")
{
    return "{\"id\":\"" + id + "\",\"userId\":43,\"amount\":" + amount
           + ",\"currency\":\"USDT\",\"protocolEnum\":\"TRC20\",\"receiveAddress\":\"TRecv\",\"status\":\"" + status
           + "\",\"expireTime\":\"2026-01-21T10:00:00Z\"}";
}

// The id is a JSON number here, while withdrawals and deposits have text ids. The balances before
// and after are fixed at 100 whatever the amount is, so a test that looks at those columns has to
// write its own row, as everyAmountHasOneForm does.
QByteArray transactionJson(int id, const QByteArray &type, const QByteArray &amount)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"userId\":42,\"currency\":\"USDT\",\"type\":\"" + type
           + "\",\"beforeAmount\":100,\"amount\":" + amount
           + ",\"afterAmount\":100,\"createdAt\":\"2026-01-21T09:30:00Z\"}";
}

// Turns one value of a request body into text that a data row can hold. JSON null becomes the
// marker <null>, which keeps it distinct from an empty string: an id that was typed and erased is
// sent as "", an untouched one as null. Strings lose their quotes, and other values are dumped, so
// the number 42 reads "42". The key is expected to be in the body.
QString adminMoneyFlowsJsonText(const Json &body, const char *key)
{
    const Json &value = body[key];
    if (value.is_null())
        return u"<null>"_qs;
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// A fixed clock for the date range fields: 10:00 local time on 5 March 2026. With it the Today
// preset runs from 00:00:00 to 23:59:59 of that day on whatever date the tests run.
QDateTime moneyClockNow()
{
    return QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::LocalTime);
}

// The expected text of a date filter is made from local time at run time instead of being written
// out, because the same local midnight is a different UTC instant in each time zone.
QString adminMoneyFlowsUtcText(const QDateTime &local)
{
    return api::WireDateTime::fromQDateTime(local).toUtc().toIso8601String();
}

// Finds a descendant by object name, hidden ones included, and gives null for a null root. A null
// result therefore means the widget was not built, which is what the tests of absent action
// buttons rely on.
template<class Widget = QWidget>
Widget *adminMoneyFlowsChild(QWidget *root, const QString &name)
{
    return root ? root->findChild<Widget *>(name) : nullptr;
}

// Sends a real mouse click to the middle of the widget, so a disabled button is not triggered as a
// direct call to its slot would be. The widget must exist, because its rectangle is read for the
// position.
void adminMoneyFlowsClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// Each test starts with a fresh server, fresh page state and three canned searches from init().
// Opening a page sends its first search by itself, so request counts begin at 1 and each later
// step is checked as one more. Answers arrive through the event loop, which is why most
// expectations wait with the QTRY macros instead of comparing at once.
class AdminMoneyFlowsTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Registered globally by pointer for the whole run and emptied before each test, so the lists
    // hold the messages of the current test only.
    AdminMoneyFlowsRecordingPresenter m_presenter;
    // Owns the page under test. Replacing it destroys the previous page, and cleanup() empties it
    // before the server stops.
    std::unique_ptr<QWidget> m_page;
    // Handed to each page that the open helpers build, so a test can wait for isLoading() to fall
    // and read the total count from outside the page. init() makes a new one, so no page number or
    // count carries over between tests.
    std::shared_ptr<AdminPageState> m_state;
    // Counts how often the transaction page reported that it had taken over the member id it was
    // given; m_backs does the same for its way back to the users.
    int m_consumed = 0;
    int m_backs = 0;

    const api::DefaultApi &api() { return m_h.locator().get<api::DefaultApi>(); }

    // Copies the recorded requests whose path matches exactly, in the order the server recorded
    // them, so first() and last() mean the earliest and latest. The query is a separate field of
    // the request and plays no part in the match: a completion with a txHash is still found under
    // its bare path.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const auto &request : m_h.server.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }
    // Parses the body of the latest request to the path. When none was sent it returns a null
    // Json, so tests wait for the expected request count before they read a key from it.
    Json lastBody(const QByteArray &path) const
    {
        const auto found = requestsTo(path);
        return found.isEmpty() ? Json() : api::parseJson(found.last().body);
    }

    // Takes ownership of the page, sizes it and then shows it. The width is set before the first
    // show because it decides between the table and the cards: the tests use 1280 for the table
    // and 560 for the cards. Any page shown earlier is destroyed here, so pointers to it must no
    // longer be used.
    template<class Page>
    Page *show(Page *page, int width = 1280)
    {
        m_page.reset(page);
        page->resize(width, 800);
        page->show();
        return page;
    }
    // The optional client lets a test send the page's requests by another way, such as a proxy. It
    // is passed on by reference, so the caller has to keep it alive for as long as the page may
    // call through it.
    WithdrawManagementPage *openWithdraws(int width = 1280, const api::DefaultApi *through = nullptr)
    {
        return show(new WithdrawManagementPage(through ? *through : api(), nullptr, m_state), width);
    }
    RechargeManagementPage *openRecharges(int width = 1280, const api::DefaultApi *through = nullptr)
    {
        return show(new RechargeManagementPage(through ? *through : api(), nullptr, m_state), width);
    }
    // Gives the page a hand-over whose two callbacks only count, so the page can be tested without
    // the console around it. No user id means the page was opened directly instead of from a
    // member.
    TransactionManagementPage *openTransactions(std::optional<qint64> userId = std::nullopt, int width = 1280)
    {
        TransactionHandOver handOver{
            .userId = userId, .onUserIdConsumed = [this] { ++m_consumed; }, .onBackToUsers = [this] { ++m_backs; }};
        return show(new TransactionManagementPage(api(), std::move(handOver), nullptr, m_state), width);
    }

    // The field's line as a person types it.
    static void typeInto(QWidget *page, const QString &field, const QString &text)
    {
        // Keys are sent one by one and add to what the field already holds, so typing "12" and
        // later "a" leaves 12a for the field to judge. A failed QVERIFY leaves this helper only;
        // the calling test goes on and fails at its own later checks.
        auto *input = adminMoneyFlowsChild<TextInputField>(page, field);
        QVERIFY(input);
        input->lineEdit()->setFocus();
        QTest::keyClicks(input->lineEdit(), text);
    }
    static void choose(QWidget *page, const QString &field, const QString &value)
    {
        // Picks the entry by its data and not by its label, so the value has to be the wire text,
        // such as PROCESSING. Setting the index from code does not emit activated, the signal Qt
        // keeps for a person's choice, so it is emitted by hand afterwards.
        auto *combo = adminMoneyFlowsChild<QueryComboField>(page, field);
        QVERIFY(combo);
        const int at = combo->comboBox()->findData(QVariant::fromValue(value));
        QVERIFY(at >= 0);
        combo->comboBox()->setCurrentIndex(at);
        Q_EMIT combo->comboBox()->activated(at);
    }
    static void chooseToday(QWidget *page, const QString &field)
    {
        // The fixed clock is set before the preset is chosen, so Today means 5 March 2026. The
        // action is triggered directly, which does not close the popup as a click would, so the
        // menu is closed explicitly and cannot take the input of the next step.
        auto *range = adminMoneyFlowsChild<DateRangePickerField>(page, field);
        QVERIFY(range);
        range->setClock(&moneyClockNow);
        range->openPresetMenu();
        QAction *today = range->presetMenu()->findChild<QAction *>(u"queryPresetToday"_qs);
        QVERIFY(today);
        today->trigger();
        range->presetMenu()->close();
    }
    // Clicks one of the form bar's two buttons: true presses search, false presses clear. The bar
    // is named because each page has its own.
    static void pressButton(QWidget *page, const QString &bar, bool search)
    {
        auto *form = adminMoneyFlowsChild<QueryFormBar>(page, bar);
        QVERIFY(form);
        adminMoneyFlowsClick(search ? form->searchButton() : form->clearButton());
    }
    // Looks first for a visible window of that name and then for a dialog under the page, where
    // visibility is not asked. So a null answer means that no such window is showing and the page
    // holds none either. A visible window of the right name but another type also gives null.
    template<class Dialog = QDialog>
    Dialog *dialogNamed(const QString &name)
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == name && widget->isVisible())
                return qobject_cast<Dialog *>(widget);
        }
        return m_page ? m_page->findChild<Dialog *>(name) : nullptr;
    }

private Q_SLOTS:
    // The presenter is set for the whole run and not per test. cleanupTestCase() takes it out
    // again, because the global pointer would otherwise outlive the member it points to.
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        core::ErrorDisplayHelper::setPresenter(&m_presenter);
    }
    void cleanupTestCase() { core::ErrorDisplayHelper::setPresenter(nullptr); }
    // The server starts first, since the replies are registered on it. The defaults give one
    // pending row per list that offers actions (WA1 and RA1), a finished WA2 beside it, and totals
    // of 25 so that a next page exists. Tests that need other rows clear or replace these replies
    // before they open a page.
    void init()
    {
        QVERIFY(m_h.start());
        m_state = std::make_shared<AdminPageState>();
        m_presenter.errors.clear();
        m_presenter.successes.clear();
        core::ErrorDisplayHelper::clearRecentMessages();
        m_consumed = 0;
        m_backs = 0;
        m_h.server.onJson("POST", "/withdraws/search",
                          moneyPage({withdrawJson("WA1", "PENDING"), withdrawJson("WA2", "COMPLETED")}, 25));
        m_h.server.onJson("POST", "/recharge/search", moneyPage({rechargeJson("RA1", "PENDING")}, 25));
        m_h.server.onJson("POST", "/transactions/admin/search",
                          moneyPage({transactionJson(7, "MANUAL_ADJUST", "25")}, 25));
    }
    // Dialogs close first, then the page goes, and the server stops last, so no page is left alive
    // to call a server that has gone. The light theme is restored because renders() may have left
    // the dark one on.
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                widget->close();
        }
        m_page.reset();
        m_h.stop();
        AdminHarness::useTheme(false);
    }

    // Each row holds a comma-separated list of edits, the body key to look at and the text
    // expected there. For example "id:W,erase" types W into the id field, deletes it again, and
    // expects withdrawId to be an empty string.
    void theWithdrawalSearchSendsTheFormsFilters_data()
    {
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sent");
        // The day's limits are local times turned into UTC. The end is 23:59:59 of the same day
        // and not the next midnight.
        const QString start = adminMoneyFlowsUtcText(QDateTime(QDate(2026, 3, 5), QTime(0, 0), Qt::LocalTime));
        const QString end = adminMoneyFlowsUtcText(QDateTime(QDate(2026, 3, 5), QTime(23, 59, 59), Qt::LocalTime));
        QTest::newRow("nothing typed") << QString() << u"withdrawId"_qs << u"<null>"_qs;
        QTest::newRow("withdrawal id") << u"id:WD 9"_qs << u"withdrawId"_qs << u"WD 9"_qs;
        // Erasing by hand and pressing clear are different: a field that was edited down to
        // nothing sends "", while the clear button returns the filter to null, as if it had never
        // been touched.
        QTest::newRow("id typed then erased") << u"id:W,erase"_qs << u"withdrawId"_qs << QString();
        QTest::newRow("id cleared") << u"id:W,clear"_qs << u"withdrawId"_qs << u"<null>"_qs;
        QTest::newRow("member id") << u"user:42"_qs << u"userId"_qs << u"42"_qs;
        // A member id that is not a whole number is left out of the search instead of being cut to
        // its leading digits: 12a does not become 12, and 4.5 does not become 4.
        QTest::newRow("member id 12a") << u"user:12a"_qs << u"userId"_qs << u"<null>"_qs;
        QTest::newRow("member id 4.5") << u"user:4.5"_qs << u"userId"_qs << u"<null>"_qs;
        QTest::newRow("status") << u"status:PROCESSING"_qs << u"status"_qs << u"PROCESSING"_qs;
        QTest::newRow("address") << u"address:TQn9"_qs << u"toAddress"_qs << u"TQn9"_qs;
        QTest::newRow("hash") << u"hash:abc"_qs << u"txHash"_qs << u"abc"_qs;
        QTest::newRow("start") << u"range"_qs << u"startDate"_qs << start;
        QTest::newRow("end") << u"range"_qs << u"endDate"_qs << end;
        QTest::newRow("protocol never") << u"address:x"_qs << u"protocol"_qs << u"<null>"_qs;
        QTest::newRow("page") << u"user:1"_qs << u"page"_qs << u"1"_qs;
        QTest::newRow("size") << u"user:1"_qs << u"size"_qs << u"10"_qs;
    }
    // Plays the row's edits on the real form, presses search and reads the last body. The first
    // load has to be over before the typing starts, so that the request counted after the button
    // is the one the button caused.
    void theWithdrawalSearchSendsTheFormsFilters()
    {
        QFETCH(QString, edits);
        QFETCH(QString, key);
        QFETCH(QString, sent);
        WithdrawManagementPage *page = openWithdraws();
        QTRY_COMPARE(requestsTo("/withdraws/search").size(), 1);
        QTRY_VERIFY(!m_state->isLoading());
        // Splitting an empty text would still give one empty step, so the row without edits gets
        // an empty list instead.
        const QStringList steps = edits.isEmpty() ? QStringList() : edits.split(u',');
        for (const QString &step : steps) {
            if (step.startsWith(u"id:"))
                typeInto(page, u"withdrawQueryId"_qs, step.mid(3));
            else if (step.startsWith(u"user:"))
                typeInto(page, u"withdrawQueryUserId"_qs, step.mid(5));
            else if (step.startsWith(u"address:"))
                typeInto(page, u"withdrawQueryAddress"_qs, step.mid(8));
            else if (step.startsWith(u"hash:"))
                typeInto(page, u"withdrawQueryHash"_qs, step.mid(5));
            else if (step.startsWith(u"status:"))
                choose(page, u"withdrawQueryStatus"_qs, step.mid(7));
            else if (step == u"range")
                chooseToday(page, u"withdrawQueryRange"_qs);
            else if (step == u"erase")
                QTest::keyClick(adminMoneyFlowsChild<TextInputField>(page, u"withdrawQueryId"_qs)->lineEdit(),
                                Qt::Key_Backspace);
            else if (step == u"clear") {
                // Clearing sends a search of its own. It is waited for here, so that the count
                // taken before the search button already includes it; in that row the button's
                // request is therefore the third and not the second.
                const int loads = requestsTo("/withdraws/search").size();
                pressButton(page, u"withdrawQueryBar"_qs, false);
                QTRY_COMPARE(requestsTo("/withdraws/search").size(), loads + 1);
            }
        }
        const int before = requestsTo("/withdraws/search").size();
        pressButton(page, u"withdrawQueryBar"_qs, true);
        QTRY_COMPARE(requestsTo("/withdraws/search").size(), before + 1);
        const Json body = lastBody("/withdraws/search");
        // The keys have to be present even when their value is null: the body names the whole set
        // of filters each time. The message of QVERIFY2 is the key itself, so a failure says which
        // one was left out.
        for (const char *every : {"page", "size", "startDate", "endDate", "keyword", "sortBy", "sortDirection",
                                  "userId", "withdrawId", "status", "protocol", "currency", "toAddress", "txHash"})
            QVERIFY2(body.contains(every), every);
        QCOMPARE(adminMoneyFlowsJsonText(body, key.toLatin1().constData()), sent);
        if (edits.contains(u"clear"))
            QCOMPARE(adminMoneyFlowsChild<TextInputField>(page, u"withdrawQueryId"_qs)->text(), QString());
    }

    // One row per filter: the field, what is typed, the body key and the value expected there. The
    // address field travels as receiveAddress, whereas the withdrawal page sends its own as
    // toAddress.
    void theDepositSearchSendsItsFilters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("sent");
        QTest::newRow("deposit id") << u"rechargeQueryId"_qs << u"RC7"_qs << u"rechargeId"_qs << u"RC7"_qs;
        // The member id is read as a number and not passed on as typed, so 0043 is sent as 43.
        QTest::newRow("member") << u"rechargeQueryUserId"_qs << u"0043"_qs << u"userId"_qs << u"43"_qs;
        QTest::newRow("member 12a") << u"rechargeQueryUserId"_qs << u"12a"_qs << u"userId"_qs << u"<null>"_qs;
        QTest::newRow("address as receiveAddress")
            << u"rechargeQueryAddress"_qs << u"TRecv"_qs << u"receiveAddress"_qs << u"TRecv"_qs;
        QTest::newRow("hash") << u"rechargeQueryHash"_qs << u"ff"_qs << u"txHash"_qs << u"ff"_qs;
        QTest::newRow("cold wallet never") << u"rechargeQueryHash"_qs << u"ff"_qs << u"coldWalletId"_qs << u"<null>"_qs;
    }
    // The first request comes from opening the page and the second from the search button, so the
    // body read at the end is the one that carries the filter.
    void theDepositSearchSendsItsFilters()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, sent);
        RechargeManagementPage *page = openRecharges();
        QTRY_COMPARE(requestsTo("/recharge/search").size(), 1);
        typeInto(page, field, typed);
        pressButton(page, u"rechargeQueryBar"_qs, true);
        QTRY_COMPARE(requestsTo("/recharge/search").size(), 2);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/recharge/search"), key.toLatin1().constData()), sent);
    }

    // The chosen currency travels under the key token. With none chosen it is USDT and not null;
    // choosing a type such as SLOT_WIN leaves that default as it is.
    void theTransactionSearchAsksForUsdtUnlessACurrencyIsChosen_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("token");
        QTest::newRow("no currency") << QString() << QString() << u"USDT"_qs;
        QTest::newRow("TRX") << u"TRX"_qs << QString() << u"TRX"_qs;
        QTest::newRow("slot wins") << QString() << u"SLOT_WIN"_qs << u"USDT"_qs;
    }
    // The default is checked twice, on the load that opening the page causes and on a search with
    // filters. The date range is set in each row, so start date, type and token are seen together
    // in one body, while status stays null.
    void theTransactionSearchAsksForUsdtUnlessACurrencyIsChosen()
    {
        QFETCH(QString, currency);
        QFETCH(QString, type);
        QFETCH(QString, token);
        TransactionManagementPage *page = openTransactions();
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 1);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/transactions/admin/search"), "token"), u"USDT"_qs);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/transactions/admin/search"), "userId"), u"<null>"_qs);
        if (!currency.isEmpty())
            choose(page, u"transactionQueryCurrency"_qs, currency);
        if (!type.isEmpty())
            choose(page, u"transactionQueryType"_qs, type);
        chooseToday(page, u"transactionQueryRange"_qs);
        pressButton(page, u"transactionQueryBar"_qs, true);
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 2);
        const Json body = lastBody("/transactions/admin/search");
        QCOMPARE(adminMoneyFlowsJsonText(body, "token"), token);
        QCOMPARE(adminMoneyFlowsJsonText(body, "transactionType"), type.isEmpty() ? u"<null>"_qs : type);
        QCOMPARE(adminMoneyFlowsJsonText(body, "startDate"),
                 adminMoneyFlowsUtcText(QDateTime(QDate(2026, 3, 5), QTime(0, 0), Qt::LocalTime)));
        QCOMPARE(adminMoneyFlowsJsonText(body, "status"), u"<null>"_qs);
    }

    // Follows the field key by key. After "12" the form holds 12; the added "a" makes the text
    // 12a, so the form drops the member at once and the line is emptied. The empty text is waited
    // for, since the line need not change in the same step as the form. The search that follows
    // must not fall back to the 12.
    void theMemberFieldKeepsWholeNumbersOnly()
    {
        TransactionManagementPage *page = openTransactions();
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 1);
        typeInto(page, u"transactionQueryUserId"_qs, u"12"_qs);
        QCOMPARE(page->queryForm().userId, std::optional<qint64>(12));
        typeInto(page, u"transactionQueryUserId"_qs, u"a"_qs);
        QCOMPARE(page->queryForm().userId, std::nullopt);
        QTRY_COMPARE(adminMoneyFlowsChild<TextInputField>(page, u"transactionQueryUserId"_qs)->text(), QString());
        pressButton(page, u"transactionQueryBar"_qs, true);
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 2);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/transactions/admin/search"), "userId"), u"<null>"_qs);
    }

    // The pages differ here: after a move to page 2 the transaction list still asks for member 42,
    // while the withdrawal and deposit lists ask without a member.
    void aPageChangeKeepsOrDropsTheFilters_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("kept");
        QTest::newRow("withdrawals drop them") << u"withdraw"_qs << false;
        QTest::newRow("deposits drop them") << u"recharge"_qs << false;
        QTest::newRow("transactions keep them") << u"transaction"_qs << true;
    }
    // Searches for member 42 first and checks that the filter went out, so that a null on the
    // second page shows a dropped filter and not one that was never set.
    void aPageChangeKeepsOrDropsTheFilters()
    {
        QFETCH(QString, kind);
        QFETCH(bool, kept);
        BaseManagementPageFrame *page = nullptr;
        QByteArray path;
        QString field;
        QString bar;
        if (kind == u"withdraw") {
            page = openWithdraws();
            path = "/withdraws/search";
            field = u"withdrawQueryUserId"_qs;
            bar = u"withdrawQueryBar"_qs;
        } else if (kind == u"recharge") {
            page = openRecharges();
            path = "/recharge/search";
            field = u"rechargeQueryUserId"_qs;
            bar = u"rechargeQueryBar"_qs;
        } else {
            page = openTransactions();
            path = "/transactions/admin/search";
            field = u"transactionQueryUserId"_qs;
            bar = u"transactionQueryBar"_qs;
        }
        QTRY_COMPARE(requestsTo(path).size(), 1);
        typeInto(page, field, u"42"_qs);
        pressButton(page, bar, true);
        QTRY_COMPARE(requestsTo(path).size(), 2);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody(path), "userId"), u"42"_qs);
        // The next button can only be pressed once the answer is in. The default total of 25
        // against pages of 10 rows gives three pages, although the canned reply holds just one or
        // two rows.
        QTRY_VERIFY(page->pager()->nextButton()->isEnabled());
        adminMoneyFlowsClick(page->pager()->nextButton());
        QTRY_COMPARE(requestsTo(path).size(), 3);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody(path), "page"), u"2"_qs);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody(path), "userId"), kept ? u"42"_qs : u"<null>"_qs);
    }

    // Crosses each status with both layouts. Only PENDING and PROCESSING withdrawals and PENDING
    // deposits offer actions. That is eleven status rows per layout, 22 in all. PENDING_REVIEW
    // counts among those without actions in spite of its name.
    void eachStatusOffersItsActions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<bool>("actions");
        for (const bool narrow : {false, true}) {
            const char *where = narrow ? " card" : " table";
            for (const char *status : {"PENDING", "PROCESSING"})
                QTest::newRow(qPrintable(u"withdraw %1%2"_qs.arg(QLatin1String(status), QLatin1String(where))))
                    << u"withdraw"_qs << QByteArray(status) << narrow << true;
            for (const char *status : {"COMPLETED", "CANCELLED", "FAILED", "PENDING_REVIEW", "REJECTED"})
                QTest::newRow(qPrintable(u"withdraw %1%2"_qs.arg(QLatin1String(status), QLatin1String(where))))
                    << u"withdraw"_qs << QByteArray(status) << narrow << false;
            QTest::newRow(qPrintable(u"deposit PENDING"_qs + QLatin1String(where)))
                << u"recharge"_qs << QByteArray("PENDING") << narrow << true;
            for (const char *status : {"COMPLETED", "EXPIRED", "FAILED"})
                QTest::newRow(qPrintable(u"deposit %1%2"_qs.arg(QLatin1String(status), QLatin1String(where))))
                    << u"recharge"_qs << QByteArray(status) << narrow << false;
        }
    }
    void eachStatusOffersItsActions()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, status);
        QFETCH(bool, narrow);
        QFETCH(bool, actions);
        // The default replies are removed so that the list holds the single row X1 in the status
        // under test.
        m_h.server.clearReplies();
        const bool withdraw = kind == u"withdraw";
        m_h.server.onJson("POST", withdraw ? "/withdraws/search" : "/recharge/search",
                          moneyPage({withdraw ? withdrawJson("X1", status) : rechargeJson("X1", status)}));
        QWidget *page = withdraw ? static_cast<QWidget *>(openWithdraws(narrow ? 560 : 1280))
                                 : static_cast<QWidget *>(openRecharges(narrow ? 560 : 1280));
        const QString prefix = withdraw ? u"withdraw"_qs : u"recharge"_qs;
        // Cards use object names of their own, with Card between the prefix and the action:
        // withdrawDetail_X1 in the table is withdrawCardDetail_X1 on a card.
        const QString detail = narrow ? prefix + u"CardDetail_X1"_qs : prefix + u"Detail_X1"_qs;
        // The detail button is there in each status, so its appearance shows that the row has been
        // built. Without this wait, the checks for missing buttons below would pass on a page that
        // had not loaded yet.
        QTRY_VERIFY(adminMoneyFlowsChild(page, detail));
        const QString complete = narrow ? prefix + u"CardComplete_X1"_qs : prefix + u"Complete_X1"_qs;
        // The second action has a different name on each page: a withdrawal is rejected, a deposit
        // is cancelled.
        const QString close = withdraw ? (narrow ? u"withdrawCardReject_X1"_qs : u"withdrawReject_X1"_qs)
                                       : (narrow ? u"rechargeCardCancel_X1"_qs : u"rechargeCancel_X1"_qs);
        QCOMPARE(adminMoneyFlowsChild(page, complete) != nullptr, actions);
        QCOMPARE(adminMoneyFlowsChild(page, close) != nullptr, actions);
        // This status is known on the wire, so fromWireText finds it, yet the page has no name for
        // it and reads Unknown.
        if (withdraw && status == "PENDING_REVIEW")
            QCOMPARE(
                WithdrawManagementPage::statusText(*api::WithdrawStatusEnum::fromWireText(QString::fromLatin1(status))),
                u"Unknown"_qs);
        // A rejected withdrawal reads as the card that counts it, whether the server wrote it REJECTED or the
        // reject action's FAILED.
        if (withdraw && (status == "REJECTED" || status == "FAILED"))
            QCOMPARE(
                WithdrawManagementPage::statusText(*api::WithdrawStatusEnum::fromWireText(QString::fromLatin1(status))),
                l10n::catalogue().rejected());
    }

    // Walks through the whole completion: button, dialog, request, message, reload. The reply is
    // registered before the click, since the page would otherwise meet a path with no answer.
    void completingAWithdrawalSendsTheHashAndReloads()
    {
        WithdrawManagementPage *page = openWithdraws();
        QTRY_VERIFY(adminMoneyFlowsChild(page, u"withdrawComplete_WA1"_qs));
        m_h.server.onJson("POST", "/withdraws/WA1/complete", withdrawJson("WA1", "COMPLETED"));
        adminMoneyFlowsClick(adminMoneyFlowsChild(page, u"withdrawComplete_WA1"_qs));
        QTRY_VERIFY(dialogNamed(u"moneyFlowHashDialog"_qs));
        auto *dialog = dialogNamed<MoneyFlowHashDialog>(u"moneyFlowHashDialog"_qs);
        // With nothing typed there is no hash to send, so the dialog opens with its confirm button
        // off.
        QVERIFY(!dialog->confirmButton()->isEnabled());
        // The blanks around the hash are dropped and the 0x prefix is kept: what goes out is
        // txHash=0x followed by the 64 digits.
        QTest::keyClicks(dialog->hashField(), u"  0x"_qs + QString::fromLatin1(kMoneyHash) + u" "_qs);
        adminMoneyFlowsClick(dialog->confirmButton());
        QTRY_COMPARE(requestsTo("/withdraws/WA1/complete").size(), 1);
        QCOMPARE(requestsTo("/withdraws/WA1/complete").first().query, "txHash=0x" + kMoneyHash);
        QTRY_COMPARE(m_presenter.successes, QStringList{u"提款已標記為完成"_qs});
        // The second search is the reload that follows a success. It is sent without filters, so
        // its member id is null.
        QTRY_COMPARE(requestsTo("/withdraws/search").size(), 2);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/withdraws/search"), "userId"), u"<null>"_qs);
        QTRY_VERIFY(!m_state->isLoading());
    }

    // A row with an empty expected text must be refused in the dialog; the others must be sent
    // exactly as given there. The rule is 64 hexadecimal digits with an optional 0x or 0X in
    // front. Letter case and prefix are kept, and only blanks around the hash are removed.
    void theHashMustNameAChainTransaction_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // empty: refused in the dialog
        const QString hash = QString::fromLatin1(kMoneyHash);
        QTest::newRow("blanks") << u"   "_qs << QString();
        QTest::newRow("surrounding blanks") << u"  "_qs + hash + u"  "_qs << hash;
        QTest::newRow("63 digits") << hash.left(63) << QString();
        QTest::newRow("65 digits") << hash + u"a"_qs << QString();
        QTest::newRow("0x and 64") << u"0x"_qs + hash << u"0x"_qs + hash;
        QTest::newRow("0X and 64") << u"0X"_qs + hash.toUpper() << u"0X"_qs + hash.toUpper();
        // Still 64 characters long, so only the letter g can be the reason for refusing it. The
        // row thus tests the digits apart from the length.
        QTest::newRow("not hexadecimal") << hash.left(63) + u"g"_qs << QString();
        QTest::newRow("0x alone") << u"0x"_qs << QString();
    }
    // Checks the rule itself through chainTransactionHashOf and then the same text through the
    // deposit page's dialog, so the two cannot drift apart. A refused text has no value, which
    // value_or turns into the empty text of the data row.
    void theHashMustNameAChainTransaction()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QCOMPARE(chainTransactionHashOf(typed).value_or(QString()), sent);
        RechargeManagementPage *page = openRecharges();
        QTRY_VERIFY(adminMoneyFlowsChild(page, u"rechargeComplete_RA1"_qs));
        m_h.server.onJson("POST", "/recharge/RA1/complete", rechargeJson("RA1", "COMPLETED"));
        adminMoneyFlowsClick(adminMoneyFlowsChild(page, u"rechargeComplete_RA1"_qs));
        QTRY_VERIFY(dialogNamed(u"moneyFlowHashDialog"_qs));
        auto *dialog = dialogNamed<MoneyFlowHashDialog>(u"moneyFlowHashDialog"_qs);
        QTest::keyClicks(dialog->hashField(), typed);
        // Return in the field submits the dialog without the confirm button, so refused texts get
        // as far as the dialog's own message.
        QTest::keyClick(dialog->hashField(), Qt::Key_Return);
        // A refused hash ends the test here: the message is visible, the dialog is still open and
        // no request has left. Only the accepted rows go on to the request and the success
        // message.
        if (sent.isEmpty()) {
            QTRY_VERIFY(dialog->problemLabel()->isVisible());
            QCOMPARE(dialog->problemLabel()->text(), MoneyFlowHashDialog::invalidHashMessage());
            QVERIFY(dialog->isVisible());
            QVERIFY(requestsTo("/recharge/RA1/complete").isEmpty());
            return;
        }
        QTRY_COMPARE(requestsTo("/recharge/RA1/complete").size(), 1);
        // The value is read through QUrlQuery and compared as text, so the check covers the
        // parameter's value and does not depend on how the query string is laid out.
        const QUrlQuery query(QString::fromLatin1(requestsTo("/recharge/RA1/complete").first().query));
        QCOMPARE(query.queryItemValue(u"txHash"_qs), sent);
        QTRY_COMPARE(m_presenter.successes, QStringList{u"儲值已標記為完成"_qs});
    }

    void aReasonTravelsTrimmedAndEncoded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("withdrawal rejected") << u"withdraw"_qs;
        QTest::newRow("deposit cancelled") << u"recharge"_qs;
    }
    // Covers the two actions that ask for a reason. They share the reason dialog and the remark
    // parameter but differ in path, fail for a withdrawal and cancel for a deposit, and in the
    // message shown afterwards.
    void aReasonTravelsTrimmedAndEncoded()
    {
        QFETCH(QString, kind);
        const bool withdraw = kind == u"withdraw";
        QWidget *page = withdraw ? static_cast<QWidget *>(openWithdraws()) : static_cast<QWidget *>(openRecharges());
        const QString button = withdraw ? u"withdrawReject_WA1"_qs : u"rechargeCancel_RA1"_qs;
        const QByteArray path = withdraw ? "/withdraws/WA1/fail" : "/recharge/RA1/cancel";
        const QByteArray search = withdraw ? "/withdraws/search" : "/recharge/search";
        m_h.server.onJson("POST", path, withdraw ? withdrawJson("WA1", "FAILED") : rechargeJson("RA1", "FAILED"));
        QTRY_VERIFY(adminMoneyFlowsChild(page, button));
        adminMoneyFlowsClick(adminMoneyFlowsChild(page, button));
        QTRY_VERIFY(dialogNamed(u"adminReasonDialog"_qs));
        auto *dialog = dialogNamed<AdminReasonDialog>(u"adminReasonDialog"_qs);
        // Blanks cannot be confirmed.
        QTest::keyClicks(dialog->editor(), u"   "_qs);
        // Three blanks count as no reason at all: the button stays off and the label that asks for
        // a reason is visible.
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QVERIFY(dialog->requiredLabel()->isVisible());
        // The text has blanks at both ends, which have to go, and an ampersand inside, which would
        // split the query in two if it were sent as it is.
        dialog->editor()->setPlainText(u"  地址錯誤 & 請重試  "_qs);
        adminMoneyFlowsClick(dialog->confirmButton());
        QTRY_COMPARE(requestsTo(path).size(), 1);
        const QByteArray query = requestsTo(path).first().query;
        // One query value: the "&" is escaped, the text UTF-8 percent-encoded.
        QVERIFY2(query.startsWith("remark=") && query.count('&') == 0 && query.contains("%26"), query.constData());
        // Skips the seven characters of "remark=" and decodes the rest. Plus signs become blanks
        // before the percent decoding and not after it, because a plus that belonged to the text
        // would arrive as %2B and has to survive.
        QByteArray value = query.mid(7);
        value.replace('+', ' ');
        QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(value)), u"地址錯誤 & 請重試"_qs);
        QTRY_COMPARE(m_presenter.successes.size(), 1);
        QCOMPARE(m_presenter.successes.first(), withdraw ? u"提款申請已拒絕"_qs : u"儲值已取消"_qs);
        QTRY_COMPARE(requestsTo(search).size(), 2);
    }

    // A JSON error shows its details in preference to its shorter message: "The hash is already
    // used" and not "Bad". An answer that is not JSON gives no reason, so the action's general
    // failure text is shown instead.
    void aFailedActionShowsTheServersDetailsAndDoesNotReload_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("details") << QByteArray(R"({"message":"Bad","details":"The hash is already used"})")
                                 << u"The hash is already used"_qs;
        QTest::newRow("no reason") << QByteArray("oops") << u"Failed to mark as completed"_qs;
    }
    // The reply is a 400 with the row's body. The failure has to leave the hash in the dialog,
    // produce no success message and cause no new search, so the search count stays at the 1 from
    // opening the page.
    void aFailedActionShowsTheServersDetailsAndDoesNotReload()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        WithdrawManagementPage *page = openWithdraws();
        QTRY_VERIFY(adminMoneyFlowsChild(page, u"withdrawComplete_WA1"_qs));
        m_h.server.onJson("POST", "/withdraws/WA1/complete", body, 400);
        adminMoneyFlowsClick(adminMoneyFlowsChild(page, u"withdrawComplete_WA1"_qs));
        QTRY_VERIFY(dialogNamed(u"moneyFlowHashDialog"_qs));
        auto *dialog = dialogNamed<MoneyFlowHashDialog>(u"moneyFlowHashDialog"_qs);
        QTest::keyClicks(dialog->hashField(), QString::fromLatin1(kMoneyHash));
        adminMoneyFlowsClick(dialog->confirmButton());
        // Said in the dialog, which stays open with the hash typed.
        QTRY_VERIFY(AppToast::current(dialog));
        QCOMPARE(AppToast::current(dialog)->message(), shown);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->hashField()->text(), QString::fromLatin1(kMoneyHash));
        QVERIFY(m_presenter.successes.isEmpty());
        QCOMPARE(requestsTo("/withdraws/search").size(), 1);
        QTRY_VERIFY(!m_state->isLoading());
    }

    // Each money-flow dialog stays open until the server took what was typed: a refusal keeps the 64-digit hash or
    // the reason, says why in the dialog, and lets the same dialog send again; its success closes it and reloads.
    void aRefusedMoneyFlowActionKeepsItsDialog_data()
    {
        // Each row names the button, the path of its action, the list that reloads afterwards, and
        // whether the dialog asks for a hash (true) or for a reason (false). The lost-answer test
        // runs on the same four rows.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("search");
        QTest::addColumn<bool>("hash");
        QTest::newRow("withdrawal completed") << u"withdrawComplete_WA1"_qs << QByteArray("/withdraws/WA1/complete")
                                              << QByteArray("/withdraws/search") << true;
        QTest::newRow("withdrawal rejected") << u"withdrawReject_WA1"_qs << QByteArray("/withdraws/WA1/fail")
                                             << QByteArray("/withdraws/search") << false;
        QTest::newRow("deposit completed") << u"rechargeComplete_RA1"_qs << QByteArray("/recharge/RA1/complete")
                                           << QByteArray("/recharge/search") << true;
        QTest::newRow("deposit cancelled") << u"rechargeCancel_RA1"_qs << QByteArray("/recharge/RA1/cancel")
                                           << QByteArray("/recharge/search") << false;
    }
    // Sends the same action twice from one dialog: first against a 409, then against a success.
    // The counts show it: one action request and one search after the refusal, two of each after
    // the success.
    void aRefusedMoneyFlowActionKeepsItsDialog()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, search);
        QFETCH(bool, hash);
        const bool withdraw = path.startsWith("/withdraws");
        QWidget *page = withdraw ? static_cast<QWidget *>(openWithdraws()) : static_cast<QWidget *>(openRecharges());
        QTRY_VERIFY(adminMoneyFlowsChild(page, button));
        m_h.server.onJson("POST", path, R"({"message":"Bad","details":"Not in this state"})", 409);
        adminMoneyFlowsClick(adminMoneyFlowsChild(page, button));
        const QString typed = hash ? QString::fromLatin1(kMoneyHash) : u"The address is wrong"_qs;
        const QString name = hash ? u"moneyFlowHashDialog"_qs : u"adminReasonDialog"_qs;
        QTRY_VERIFY(dialogNamed(name));
        auto *dialog = dialogNamed<AdminDialogFrame>(name);
        // The dialog may be deleted once it closes. The QPointer turns null then, so the later
        // wait can accept a hidden dialog as well as a deleted one without touching freed memory.
        QPointer<AdminDialogFrame> open(dialog);
        // Reads back what was typed from whichever dialog is open. The static casts hold because
        // the dialog's name was picked from the same flag as the cast.
        const auto entered = [&] {
            return hash ? static_cast<MoneyFlowHashDialog *>(dialog)->hashField()->text()
                        : static_cast<AdminReasonDialog *>(dialog)->editor()->toPlainText();
        };
        if (hash)
            QTest::keyClicks(static_cast<MoneyFlowHashDialog *>(dialog)->hashField(), typed);
        else
            static_cast<AdminReasonDialog *>(dialog)->editor()->setPlainText(typed);
        adminMoneyFlowsClick(dialog->confirmButton());
        QTRY_COMPARE(requestsTo(path).size(), 1);
        QTRY_VERIFY(AppToast::current(dialog));
        QCOMPARE(AppToast::current(dialog)->message(), u"Not in this state"_qs);
        QVERIFY(open && dialog->isVisible());
        QCOMPARE(entered(), typed);
        // The two dialogs keep the reason for a refusal in different labels. Either must contain
        // the server's details, so the explanation also stands in the dialog itself and not only
        // in the toast.
        QLabel *reason = hash ? static_cast<MoneyFlowHashDialog *>(dialog)->problemLabel()
                              : static_cast<AdminReasonDialog *>(dialog)->refusalLabel();
        QVERIFY(reason->isVisible());
        QVERIFY(reason->text().contains(u"Not in this state"_qs));
        // The button has to come back on before the second click, or that click would do nothing
        // and the second request would never come.
        QTRY_VERIFY(dialog->confirmButton()->isEnabled());
        QVERIFY(m_presenter.successes.isEmpty());
        QCOMPARE(requestsTo(search).size(), 1);
        // The same dialog sends again, and the server takes it this time.
        m_h.server.onJson("POST", path, withdraw ? withdrawJson("WA1", "COMPLETED") : rechargeJson("RA1", "COMPLETED"));
        adminMoneyFlowsClick(dialog->confirmButton());
        QTRY_COMPARE(requestsTo(path).size(), 2);
        // The raw pointer is no longer used from here on; only the guarded one is asked, because a
        // success may already have deleted the dialog.
        QTRY_VERIFY(!open || !open->isVisible());
        QTRY_COMPARE(m_presenter.successes.size(), 1);
        QTRY_COMPARE(requestsTo(search).size(), 2);
        QTRY_VERIFY(!m_state->isLoading());
    }

    // Behind a proxy that closes the connection once the server acted: the action may have been done, so the page
    // says so (never "could not reach the server"), closes the dialog and shows the row as the server now has it;
    // nothing went out twice and no second confirm meets a request already done.
    void aMoneyFlowActionWhoseAnswerIsLostReloads_data() { aRefusedMoneyFlowActionKeepsItsDialog_data(); }
    // The request reaches the server through the proxy, but its answer does not come back. Server
    // and page then know different things: the server recorded the action, the page cannot tell.
    // The test checks that the page settles this by loading the list again and not by sending the
    // action again.
    void aMoneyFlowActionWhoseAnswerIsLostReloads()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, search);
        QFETCH(bool, hash);
        porlu::test::FaultProxy proxy(u"127.0.0.1"_qs, m_h.server.port());
        QVERIFY(proxy.listen());
        // Connections are cut only after the request was forwarded, and only for the action's
        // path. The searches are POST requests too and pass unharmed, so both the first load and
        // the reload work.
        proxy.closeAfterForwarding({"POST"});
        proxy.closeOnlyFor(path);
        api::ApiClient proxied(proxy.baseUrl());
        // The proxied client starts with the same default headers as the usual one, so the server
        // sees the same headers whichever way a request comes.
        proxied.defaultHeaderMap() = api::ApiClient::defaultApiClient().defaultHeaderMap();
        const api::DefaultApi through(proxied);
        // The page calls through this client: it closes before the client goes, on every way out.
        const auto closeThePageFirst = qScopeGuard([this] { m_page.reset(); });
        const bool withdraw = path.startsWith("/withdraws");
        QWidget *page = withdraw ? static_cast<QWidget *>(openWithdraws(1280, &through))
                                 : static_cast<QWidget *>(openRecharges(1280, &through));
        QTRY_VERIFY(adminMoneyFlowsChild(page, button));
        QTRY_VERIFY(!m_state->isLoading());
        // The status the server would give the row: completing leads to COMPLETED, rejecting and
        // cancelling lead to FAILED. Both are final, so the reloaded row has no action button
        // left.
        const QByteArray done = button.contains(u"Complete"_qs) ? "COMPLETED" : "FAILED";
        m_h.server.onJson("POST", path, withdraw ? withdrawJson("WA1", done) : rechargeJson("RA1", done));
        adminMoneyFlowsClick(adminMoneyFlowsChild(page, button));
        const QString name = hash ? u"moneyFlowHashDialog"_qs : u"adminReasonDialog"_qs;
        QTRY_VERIFY(dialogNamed(name));
        auto *dialog = dialogNamed<AdminDialogFrame>(name);
        QPointer<AdminDialogFrame> open(dialog);
        if (hash)
            QTest::keyClicks(static_cast<MoneyFlowHashDialog *>(dialog)->hashField(), QString::fromLatin1(kMoneyHash));
        else
            static_cast<AdminReasonDialog *>(dialog)->editor()->setPlainText(u"The address is wrong"_qs);
        // The server acted: its list now has the row done.
        m_h.server.onJson("POST", search,
                          withdraw ? moneyPage({withdrawJson("WA1", done), withdrawJson("WA2", "COMPLETED")}, 25)
                                   : moneyPage({rechargeJson("RA1", done)}, 25));
        adminMoneyFlowsClick(dialog->confirmButton());
        // Shows that the fault really happened. Without it, the checks below could be looking at
        // an ordinary answer.
        QTRY_COMPARE(proxy.closedConnections(), 1);
        const auto &l = porlu::l10n::catalogue();
        // The whole list is compared, so exactly one error is shown, and it is the one saying that
        // the change may have been made.
        QTRY_COMPARE(m_presenter.errors, QStringList{l.failureWriteMayHaveBeenDone()});
        QTRY_VERIFY(!open || !open->isVisible());
        QTRY_COMPARE(requestsTo(search).size(), 2);
        QTRY_VERIFY(!m_state->isLoading());
        // The button disappears only when the reloaded row, now in its final status, has replaced
        // the old one.
        QTRY_VERIFY(!adminMoneyFlowsChild(page, button));
        // One request at the server means that neither the client nor the page repeated the action
        // after the connection was lost.
        QCOMPARE(requestsTo(path).size(), 1);
        QVERIFY(m_presenter.successes.isEmpty());
    }

    // Two searches are under way and the older one answers last. The older reply, with row OLD, is
    // held back; the newer one, with row NEW, is shown; releasing the held reply must not bring
    // OLD onto the page.
    void aLateAnswerAfterANewerOneIsDropped()
    {
        m_h.server.clearReplies();
        porlu::test::CannedReply late{.body = moneyPage({withdrawJson("OLD", "PENDING")})};
        late.held = true;
        // Replies in the queue are handed out in order, so the held one meets the load from
        // opening the page and the next one meets the search button.
        m_h.server.enqueue("POST", "/withdraws/search", late);
        m_h.server.enqueue("POST", "/withdraws/search",
                           porlu::test::CannedReply{.body = moneyPage({withdrawJson("NEW", "PENDING")})});
        WithdrawManagementPage *page = openWithdraws();
        QTRY_COMPARE(requestsTo("/withdraws/search").size(), 1);
        // The first request has to be waiting at the server before the second is sent. Otherwise
        // the two could swap replies and the test would check nothing.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        pressButton(page, u"withdrawQueryBar"_qs, true);
        QTRY_COMPARE(page->rows().size(), 1);
        QCOMPARE(page->rows().first().id, u"NEW"_qs);
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(m_h.server.heldReplies(), 0);
        // Lets events that are already pending run, so the late answer gets its chance to change
        // the rows before they are read again.
        QCoreApplication::processEvents();
        QCOMPARE(page->rows().first().id, u"NEW"_qs);
        QCOMPARE(requestsTo("/withdraws/search").size(), 2);
        QTRY_VERIFY(!m_state->isLoading());
    }

    // A 204 carries no body to parse. The page takes it as a list without rows: the total is 0,
    // the empty view is shown and no error is reported.
    void anEmptyAnswerIsAnEmptyPage()
    {
        m_h.server.clearReplies();
        m_h.server.on("POST", "/withdraws/search", porlu::test::CannedReply{.status = 204, .contentType = {}});
        WithdrawManagementPage *page = openWithdraws();
        QTRY_COMPARE(requestsTo("/withdraws/search").size(), 1);
        QTRY_VERIFY(!m_state->isLoading());
        QVERIFY(page->rows().isEmpty());
        QCOMPARE(m_state->totalCount(), 0);
        QVERIFY(m_presenter.errors.isEmpty());
        QCOMPARE(page->dataView()->mode(), AdminDataView::Mode::empty);
    }

    // The figures on the cards are worked out from the rows that were loaded. The five rows cover
    // positive, fractional and negative amounts and one status that belongs to none of the
    // counting cards, PENDING_REVIEW.
    void theWithdrawalStatisticsCountTheLoadedPage()
    {
        m_h.server.clearReplies();
        m_h.server.onJson("POST", "/withdraws/search",
                          moneyPage({withdrawJson("S1", "PENDING", "10.9"), withdrawJson("S2", "FAILED", "20.5"),
                                     withdrawJson("S3", "PENDING_REVIEW", "7"), withdrawJson("S4", "REJECTED", "3"),
                                     withdrawJson("S5", "COMPLETED", "-1.5")}));
        // The page is built by hand here instead of through openWithdraws(), because its clock has
        // to be in place before show() lets it load. The clock reads the local variable by
        // reference, so changing now moves the page's time.
        QDateTime now = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
        WithdrawManagementPage *page = new WithdrawManagementPage(api(), nullptr, m_state);
        page->setStatClock([&now] { return now; });
        show(page);
        QTRY_COMPARE(page->rows().size(), 5);
        // The expected sum takes the whole part of each amount, cut toward zero: 10.9 counts as
        // 10, 20.5 as 20 and -1.5 as -1, which together with 7 and 3 gives 39.
        QCOMPARE(page->statValue(u"totalAmount"_qs), 10 + 20 + 7 + 3 - 1);
        // Only S1 is counted: PENDING_REVIEW is not taken for pending.
        QCOMPARE(page->statValue(u"pendingCount"_qs), 1);
        QCOMPARE(page->statValue(u"completedCount"_qs), 1);
        // The rejected card counts what its rows call rejected: the reject action's FAILED and a REJECTED one.
        QCOMPARE(page->statValue(u"rejectedCount"_qs), 2);
        for (const auto &row : page->rows()) {
            const bool rejected = row.id == u"S2" || row.id == u"S4";
            QCOMPARE(WithdrawManagementPage::statusText(row.status) == l10n::catalogue().rejected(), rejected);
        }
        QCOMPARE(adminMoneyFlowsChild<AdminStatCard>(page, u"withdrawStat_totalAmount"_qs)->value(), u"39"_qs);
        // Asked again 59 seconds later, the page keeps its figures and computes nothing. Two
        // seconds more make 61, and the next request counts once again. The two steps lie just on
        // either side of a minute.
        const int computed = page->statComputations();
        now = now.addSecs(59);
        page->refreshStatistics();
        QCOMPARE(page->statComputations(), computed);
        now = now.addSecs(2);
        page->refreshStatistics();
        QCOMPARE(page->statComputations(), computed + 1);
        // A load always counts again.
        page->launchRefresh();
        QTRY_COMPARE(page->statComputations(), computed + 2);
    }

    // The deposits are checked completely before the transactions open, because the second page
    // replaces the first and destroys it. The two searches have different paths, so both replies
    // can be registered at the start.
    void theDepositAndTransactionStatistics()
    {
        m_h.server.clearReplies();
        m_h.server.onJson("POST", "/recharge/search",
                          moneyPage({rechargeJson("R1", "PENDING", "10.9"), rechargeJson("R2", "EXPIRED", "20.5"),
                                     rechargeJson("R3", "unknown_default_open_api", "1")}));
        m_h.server.onJson("POST", "/transactions/admin/search",
                          moneyPage({transactionJson(1, "PAYMENT", "-5"), transactionJson(2, "RECEIVE", "15")}));
        RechargeManagementPage *deposits = openRecharges();
        QTRY_COMPARE(deposits->rows().size(), 3);
        // The sum is 31 and not 32, which shows that each amount loses its fraction before the
        // adding: 10 + 20 + 1. Adding first would give 32.4.
        QCOMPARE(deposits->statValue(u"totalAmount"_qs), 31);
        QCOMPARE(deposits->statValue(u"expiredCount"_qs), 1);
        // A status the program does not know is not counted as failed; it only reads as unknown in
        // the row.
        QCOMPARE(deposits->statValue(u"failedCount"_qs), 0);
        QCOMPARE(RechargeManagementPage::statusText(api::RechargeStatusEnum::unknown_default_open_api),
                 l10n::catalogue().transactionUnknown());
        TransactionManagementPage *changes = openTransactions();
        QTRY_COMPARE(changes->rows().size(), 2);
        // Two rows, -5 + 15 = 10.00 in total, and 5.00 as 10 spread over the two rows. Unlike the
        // deposit sum, these figures show two decimals.
        QCOMPARE(changes->statTexts(), (QStringList{u"2"_qs, u"10.00 USDT"_qs, u"5.00 USDT"_qs}));
    }

    // An amount reads the same however the server wrote it, a row made in this session (3250.0) beside an older
    // one (3250), and with the currency's two decimals as everywhere else (3250.00, not 3250 beside 25.50).
    void everyAmountHasOneForm_data()
    {
        // The amount goes into the JSON exactly as written in this column, so "3250" and "3250.0"
        // really are different answers from the server.
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("exact"); // what the list sorts by
        QTest::addColumn<QString>("shown"); // the currency's decimals, as every screen shows an amount
        QTest::newRow("whole") << u"3250"_qs << u"3250"_qs << u"3250.00"_qs;
        QTest::newRow("whole with a point") << u"3250.0"_qs << u"3250"_qs << u"3250.00"_qs;
        QTest::newRow("two zeros") << u"100.00"_qs << u"100"_qs << u"100.00"_qs;
        QTest::newRow("trailing zero") << u"25.50"_qs << u"25.5"_qs << u"25.50"_qs;
        QTest::newRow("negative") << u"-275.35"_qs << u"-275.35"_qs << u"-275.35"_qs;
        // The exact form keeps digits that the shown form cannot: 0.00012 stays itself for sorting
        // but is displayed as 0.00.
        QTest::newRow("small") << u"0.00012"_qs << u"0.00012"_qs << u"0.00"_qs;
        // The amount has to be rounded as a decimal. As a binary floating point number 2.675 lies
        // slightly below that value and would round to 2.67.
        QTest::newRow("rounds half away") << u"2.675"_qs << u"2.675"_qs << u"2.68"_qs;
    }
    // Checks the two formatting functions directly and then the cells of a loaded row, so an
    // amount that takes another way into the list would be noticed.
    void everyAmountHasOneForm()
    {
        QFETCH(QString, wire);
        QFETCH(QString, exact);
        QFETCH(QString, shown);
        QCOMPARE(moneyFlowAmountText(api::Number::parse(wire)), exact);
        QCOMPARE(moneyFlowMoneyText(api::Number::parse(wire), u"USDT"_qs), shown);
        m_h.server.clearReplies();
        // The row is written out here because transactionJson() fixes the balances at 100, and
        // this test needs the same wire text in all three amounts.
        m_h.server.onJson("POST", "/transactions/admin/search",
                          moneyPage({"{\"id\":1,\"userId\":42,\"currency\":\"USDT\",\"type\":\"MANUAL_ADJUST\","
                                     "\"beforeAmount\":"
                                     + wire.toUtf8() + ",\"amount\":" + wire.toUtf8() + ",\"afterAmount\":"
                                     + wire.toUtf8() + ",\"createdAt\":\"2026-01-21T09:30:00Z\"}"}));
        TransactionManagementPage *page = openTransactions();
        QTRY_COMPARE(page->rows().size(), 1);
        const QList<AdminCell> cells = page->buildDataRowCells(page->rows().first());
        // Cells 3, 4 and 5 are the three money columns, and all three must show the currency's
        // form.
        QCOMPARE(cells.at(3).text, shown);
        QCOMPARE(cells.at(4).text, shown);
        QCOMPARE(cells.at(5).text, shown);
    }

    // At 1400 wide the change list has room for every value: the date column shows its whole text, and so does
    // every other column of texts.
    void aDateColumnShowsItsWholeText()
    {
        // The rows are chosen to be wide: a nine-digit id, a long type name and an amount in the
        // millions with six decimals.
        m_h.server.clearReplies();
        m_h.server.onJson("POST", "/transactions/admin/search",
                          moneyPage({transactionJson(123456789, "MANUAL_ADJUST", "-275.35"),
                                     transactionJson(2, "RECEIVE", "1234567.891234")}));
        TransactionManagementPage *page = openTransactions(std::nullopt, 1400);
        QTRY_COMPARE(page->rows().size(), 2);
        auto *table = page->findChild<AdminDataTable *>();
        QVERIFY(table);
        // The widths are not settled on the first layout, so the test waits until the table has
        // asked for them at least twice and then lets pending events run before it measures.
        QTRY_VERIFY(table->isVisible() && table->widthRequests() >= 2);
        QTest::qWait(0);
        const QString date = TransactionManagementPage::dateText(page->rows().first().createdAt);
        QCOMPARE(date.size(), 19); // "2026-01-21 17:30:00" in local time: date, hours, minutes and seconds
        QTableView *view = table->view();
        int dates = 0;
        QStringList cut;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            for (int column = 0; column < table->model()->columnCount(); ++column) {
                const QModelIndex index = table->model()->index(row, column);
                // Builds the same kind of option a view gives its delegate when it paints, with
                // the cell's real rectangle, so the delegate can be asked whether the text would
                // be cut at the current column width.
                QStyleOptionViewItem option;
                option.initFrom(view);
                option.widget = view;
                option.rect = view->visualRect(index);
                if (index.data().toString() == date)
                    ++dates;
                if (AdminCellDelegate::isCellTextCut(option, index))
                    cut << index.data().toString();
            }
        }
        // Both rows were created at the same moment, so the date text must turn up twice. This
        // shows that the loop really passed over the date cells and did not find them uncut by
        // missing them.
        QCOMPARE(dates, 2);
        // The failure message lists the texts that were cut, which points to the column that is
        // too narrow.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u", "_qs)));
        QVERIFY(!table->hasHorizontalScroll());
    }

    // The total's card reads in green only while the total is not below zero.
    void aNegativeTotalIsNotGreen()
    {
        // The first answer adds up to -300 + 24.65 = -275.35, the second to 15, so the same card
        // is seen on both sides of zero.
        m_h.server.clearReplies();
        m_h.server.onJson("POST", "/transactions/admin/search",
                          moneyPage({transactionJson(1, "PAYMENT", "-300"), transactionJson(2, "RECEIVE", "24.65")}));
        TransactionManagementPage *page = openTransactions();
        QTRY_COMPARE(page->rows().size(), 2);
        QCOMPARE(page->statTexts().value(1), u"-275.35 USDT"_qs);
        AdminStatCard *total = nullptr;
        // The assignment sits inside the wait on purpose: the lookup is repeated until the card
        // exists, and its pointer is kept for the colour checks.
        QTRY_VERIFY((total = adminMoneyFlowsChild<AdminStatCard>(page, u"transactionStat_1"_qs)));
        QTRY_COMPARE(total->color(), MoneyFlowColors::red());
        m_h.server.onJson("POST", "/transactions/admin/search", moneyPage({transactionJson(3, "RECEIVE", "15")}));
        // The reload must recolour the card that is already there, because the pointer found above
        // is used again afterwards.
        page->onSearch();
        QTRY_COMPARE(page->rows().size(), 1);
        QTRY_COMPARE(total->color(), MoneyFlowColors::green());
    }

    // A card has no status from the server for a balance change and derives one from the type: a
    // withdrawal reads as in progress, a manual adjustment as completed and a partner's commission
    // as unknown.
    void theTypeNamesAndCardStatuses_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("status");
        QTest::newRow("withdraw") << u"WITHDRAW"_qs << u"處理中"_qs;
        QTest::newRow("manual") << u"MANUAL_ADJUST"_qs << u"已完成"_qs;
        QTest::newRow("partner commission") << u"PARTNER_COMMISSION"_qs << u"未知"_qs;
    }
    // The name of a type and its status on the card are separate answers: a partner's commission
    // has an unknown status and still has a name of its own.
    void theTypeNamesAndCardStatuses()
    {
        QFETCH(QString, wire);
        QFETCH(QString, status);
        const api::TransactionTypeEnum type = *api::TransactionTypeEnum::fromWireText(wire);
        QCOMPARE(TransactionManagementPage::cardStatus(type), status);
        // Every kind has its name, a partner's commission too; only a kind the program does not know is pending.
        QVERIFY(TransactionManagementPage::typeText(type) != l10n::catalogue().transactionUnknown());
        if (wire == u"PARTNER_COMMISSION")
            QCOMPARE(TransactionManagementPage::typeText(type), l10n::catalogue().transactionPartnerCommission());
    }

    // The member goes straight into the first search, so there is one request for 42 and not an
    // unfiltered one followed by a filtered one. The id is reported as consumed once, and the
    // field shows it.
    void aMemberHandedOverIsLoadedOncePerNewId()
    {
        TransactionManagementPage *page = openTransactions(42);
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 1);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/transactions/admin/search"), "userId"), u"42"_qs);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/transactions/admin/search"), "token"), u"USDT"_qs);
        QCOMPARE(m_consumed, 1);
        QCOMPARE(adminMoneyFlowsChild<TextInputField>(page, u"transactionQueryUserId"_qs)->text(), u"42"_qs);
        // The same id again, or none at all, must change nothing: no new search and no second
        // report.
        page->setInitialUserId(42);
        page->setInitialUserId(std::nullopt);
        QTest::qWait(0);
        QCOMPARE(requestsTo("/transactions/admin/search").size(), 1);
        QCOMPARE(m_consumed, 1);
        // Moves the list to page 3 first, so that the new member is seen to start at page 1 again
        // and not on a page that the new list may not have.
        m_state->updatePagination(3);
        page->setInitialUserId(7);
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 2);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/transactions/admin/search"), "userId"), u"7"_qs);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/transactions/admin/search"), "page"), u"1"_qs);
        QCOMPARE(m_consumed, 2);
        QCOMPARE(adminMoneyFlowsChild<TextInputField>(page, u"transactionQueryUserId"_qs)->text(), u"7"_qs);
        adminMoneyFlowsClick(adminMoneyFlowsChild(page, u"transactionBackToUsers"_qs));
        QCOMPARE(m_backs, 1);
        QCOMPARE(adminMoneyFlowsChild(page, u"transactionBackToUsers"_qs)->accessibleName(), u"返回用戶管理"_qs);
    }

    // Runs the same hand-over through the real console shell. The shell keeps the member as
    // pending until the page has taken it, then forgets it, so the id is not handed out a second
    // time.
    void theConsoleHandsTheMemberOverAndTakesItBack()
    {
        AdminShellPage *shell = m_h.openShell();
        QVERIFY(shell);
        shell->openUserTransactions(42);
        QTRY_VERIFY(qobject_cast<TransactionManagementPage *>(shell->tabPage()));
        auto *page = qobject_cast<TransactionManagementPage *>(shell->tabPage());
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 1);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/transactions/admin/search"), "userId"), u"42"_qs);
        QTRY_COMPARE(shell->pendingTransactionUserId(), std::nullopt);
        // Asked again while the tab is current: the same page takes the new member.
        shell->openUserTransactions(7);
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 2);
        // The pointer is the same as before: asking for another member while the tab is open does
        // not build a new page.
        QCOMPARE(shell->tabPage(), page);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/transactions/admin/search"), "userId"), u"7"_qs);
        QTRY_COMPARE(shell->pendingTransactionUserId(), std::nullopt);
        adminMoneyFlowsClick(adminMoneyFlowsChild(page, u"transactionBackToUsers"_qs));
        QTRY_COMPARE(shell->currentTab(), AdminNavType::users);
    }

    // With no member given there is nothing to report as taken, although the page loads as usual.
    void aPageOpenedWithoutAMemberConsumesNothing()
    {
        openTransactions();
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 1);
        QCOMPARE(m_consumed, 0);
    }

    // An empty preview in a row means that the dialog is not ready and its confirm button is off.
    // An empty field is not ready either, but it gets no message, since nothing wrong has been
    // typed yet.
    void theAdjustmentDialogChecksItsFields_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("deduct");
        QTest::addColumn<QString>("memberError");
        QTest::addColumn<QString>("amountError");
        QTest::addColumn<QString>("preview"); // empty: not ready
        QTest::newRow("ready") << u"42"_qs << u"10"_qs << false << QString() << QString()
                               << u"即將增加 用戶 42 的餘額 10.00 USDT"_qs;
        QTest::newRow("deduct") << u"42"_qs << u"10.5"_qs << true << QString() << QString()
                                << u"即將減少 用戶 42 的餘額 10.50 USDT"_qs;
        QTest::newRow("fractional id") << u"4.5"_qs << u"10"_qs << false << u"請輸入有效的整數用戶ID"_qs << QString()
                                       << QString();
        QTest::newRow("letters id") << u"abc"_qs << u"10"_qs << false << u"請輸入有效的整數用戶ID"_qs << QString()
                                    << QString();
        QTest::newRow("id 0") << u"0"_qs << u"10"_qs << false << u"請輸入有效的整數用戶ID"_qs << QString() << QString();
        QTest::newRow("empty id") << QString() << u"10"_qs << false << QString() << QString() << QString();
        QTest::newRow("letters amount") << u"42"_qs << u"abc"_qs << false << QString() << u"請輸入有效的數字"_qs
                                        << QString();
        QTest::newRow("amount 0") << u"42"_qs << u"0"_qs << false << QString() << u"金額必須大於 0"_qs << QString();
        QTest::newRow("negative amount") << u"42"_qs << u"-3"_qs << false << QString() << u"金額必須大於 0"_qs
                                         << QString();
        // Both 0.004 and 0 would show as 0.00, yet they fail for different reasons: this one for
        // having more than two decimals, the other for not being above zero.
        QTest::newRow("three decimals") << u"42"_qs << u"0.004"_qs << false << QString() << u"金額最多只能有兩位小數"_qs
                                        << QString();
        // NaN and Infinity are names that some number parsers accept; here they must be refused as
        // not being numbers.
        QTest::newRow("NaN") << u"42"_qs << u"NaN"_qs << false << QString() << u"請輸入有效的數字"_qs << QString();
        QTest::newRow("Infinity") << u"42"_qs << u"Infinity"_qs << false << QString() << u"請輸入有效的數字"_qs
                                  << QString();
    }
    // The dialog is tested alone, without a page or a parent. Nothing is submitted; only the
    // messages, the preview and the button are read after each set of inputs.
    void theAdjustmentDialogChecksItsFields()
    {
        QFETCH(QString, member);
        QFETCH(QString, amount);
        QFETCH(bool, deduct);
        QFETCH(QString, memberError);
        QFETCH(QString, amountError);
        QFETCH(QString, preview);
        AdjustBalanceDialog dialog(nullptr);
        dialog.show();
        QTest::keyClicks(dialog.userIdField(), member);
        QTest::keyClicks(dialog.amountField(), amount);
        if (deduct)
            adminMoneyFlowsClick(dialog.decreaseButton());
        // A label is read only while it is visible, so a hidden label counts as an empty text
        // whatever it may still contain.
        QCOMPARE(dialog.userIdError()->isVisible() ? dialog.userIdError()->text() : QString(), memberError);
        QCOMPARE(dialog.amountError()->isVisible() ? dialog.amountError()->text() : QString(), amountError);
        // The button and the preview go together: one is on exactly when the other has something
        // to say.
        QCOMPARE(dialog.confirmButton()->isEnabled(), !preview.isEmpty());
        QCOMPARE(dialog.preview()->isVisible() ? dialog.preview()->text() : QString(), preview);
        // Erasing a field clears its message.
        dialog.userIdField()->clear();
        dialog.amountField()->clear();
        QVERIFY(!dialog.userIdError()->isVisible() && !dialog.amountError()->isVisible());
        QVERIFY(!dialog.confirmButton()->isEnabled());
    }

    // Sets a type filter first and then makes an adjustment, so the reload can be seen to keep the
    // filter. The withdrawal page, in contrast, reloads without a member after an action.
    void aDeductionIsSentWithItsRemarkAndReloadsWithTheFilters()
    {
        TransactionManagementPage *page = openTransactions();
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 1);
        choose(page, u"transactionQueryType"_qs, u"MANUAL_ADJUST"_qs);
        pressButton(page, u"transactionQueryBar"_qs, true);
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 2);
        m_h.server.onJson("POST", "/transactions/admin/manual-adjust", transactionJson(8, "MANUAL_ADJUST", "-10"));
        adminMoneyFlowsClick(adminMoneyFlowsChild(page, u"transactionAdjustButton"_qs));
        QTRY_VERIFY(dialogNamed(u"adjustBalanceDialog"_qs));
        auto *dialog = dialogNamed<AdjustBalanceDialog>(u"adjustBalanceDialog"_qs);
        QTest::keyClicks(dialog->userIdField(), u"42"_qs);
        QTest::keyClicks(dialog->amountField(), u"10"_qs);
        adminMoneyFlowsClick(dialog->decreaseButton());
        adminMoneyFlowsClick(dialog->confirmButton());
        QTRY_COMPARE(requestsTo("/transactions/admin/manual-adjust").size(), 1);
        const Json body = lastBody("/transactions/admin/manual-adjust");
        QCOMPARE(adminMoneyFlowsJsonText(body, "userId"), u"42"_qs);
        // Compared as a number, because dumping it as text would depend on whether the value is
        // held as 10 or 10.0. The amount stays positive; the direction is carried by the
        // operation, here SUBTRACT.
        QCOMPARE(body["amount"].get<double>(), 10.0);
        QCOMPARE(adminMoneyFlowsJsonText(body, "operation"), u"SUBTRACT"_qs);
        QCOMPARE(adminMoneyFlowsJsonText(body, "token"), u"USDT"_qs);
        QCOMPARE(adminMoneyFlowsJsonText(body, "remark"), u"管理員手動調帳 - 減少 10.0 USDT"_qs);
        // The key add is present and null: the direction travels in the operation alone.
        QVERIFY(body.contains("add") && body["add"].is_null());
        QTRY_VERIFY(core::AppToast::current(page));
        // The remark keeps the stored form; the toast shows the amount as the lists do.
        QCOMPARE(core::AppToast::current(page)->message(), u"調帳成功！用戶 42 已減少 10.00 USDT"_qs);
        // The third search is the reload: the first came from opening the page and the second from
        // the search button.
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 3);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/transactions/admin/search"), "transactionType"),
                 u"MANUAL_ADJUST"_qs);
        QTRY_VERIFY(!m_state->isLoading());
    }

    // A 200 without a body does not prove that the balance was changed, so the page treats it as a
    // failure: it says so in the dialog, keeps what was typed and does not reload the list.
    void anAdjustmentWithoutAnAnswerIsAFailure()
    {
        TransactionManagementPage *page = openTransactions();
        QTRY_COMPARE(requestsTo("/transactions/admin/search").size(), 1);
        m_h.server.on("POST", "/transactions/admin/manual-adjust",
                      porlu::test::CannedReply{.status = 200, .body = {}, .contentType = {}});
        adminMoneyFlowsClick(adminMoneyFlowsChild(page, u"transactionAdjustButton"_qs));
        QTRY_VERIFY(dialogNamed(u"adjustBalanceDialog"_qs));
        auto *dialog = dialogNamed<AdjustBalanceDialog>(u"adjustBalanceDialog"_qs);
        QTest::keyClicks(dialog->userIdField(), u"42"_qs);
        QTest::keyClicks(dialog->amountField(), u"25"_qs);
        adminMoneyFlowsClick(dialog->confirmButton());
        QTRY_COMPARE(requestsTo("/transactions/admin/manual-adjust").size(), 1);
        QCOMPARE(adminMoneyFlowsJsonText(lastBody("/transactions/admin/manual-adjust"), "remark"),
                 u"管理員手動調帳 - 增加 25.0 USDT"_qs);
        // The dialog stays open with what was typed; its message says why.
        QTRY_VERIFY(core::AppToast::current(dialog));
        QCOMPARE(core::AppToast::current(dialog)->message(), u"調帳失敗: API 返回空結果"_qs);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->userIdField()->text(), u"42"_qs);
        QCOMPARE(dialog->amountField()->text(), u"25"_qs);
        QTRY_VERIFY(dialog->confirmButton()->isEnabled());
        // Gives a wrongly started reload the chance to go out before the count is taken, which
        // must still be 1.
        QTest::qWait(0);
        QCOMPARE(requestsTo("/transactions/admin/search").size(), 1);
        QTRY_VERIFY(!m_state->isLoading());
        // The dialog would stay open by itself after a failure, so it is dismissed here. The wait
        // ends when neither a visible window nor the page holds it any more.
        dialog->reject();
        QTRY_VERIFY(!dialogNamed(u"adjustBalanceDialog"_qs));
    }

    // Opens the page by its route instead of building it, so neither the console nor m_state is
    // involved. The page has to bring its own state and still load, show its rows and open the
    // detail dialog.
    void theWithdrawalsRouteStandsAlone()
    {
        m_h.open(core::WithdrawManagementRoute());
        QTRY_COMPARE(porlu::test::currentPath(), u"/admin/withdraws"_qs);
        QTRY_VERIFY(qobject_cast<WithdrawManagementPage *>(m_h.currentPage()));
        auto *page = qobject_cast<WithdrawManagementPage *>(m_h.currentPage());
        QTRY_COMPARE(requestsTo("/withdraws/search").size(), 1);
        QTRY_VERIFY(adminMoneyFlowsChild(page, u"withdrawDetail_WA1"_qs));
        // Nobody watches the shared state outside the console: the page reads one of its own.
        QVERIFY(!adminPageStateProvider().isWatched());
        QCOMPARE(page->sharedPageState().use_count(), 2L);
        adminMoneyFlowsClick(adminMoneyFlowsChild(page, u"withdrawDetail_WA1"_qs));
        QTRY_VERIFY(dialogNamed(u"withdrawDetailDialog"_qs));
        auto *detail = dialogNamed<MoneyFlowDetailDialog>(u"withdrawDetailDialog"_qs);
        QVERIFY(detail->lineTexts().contains(u"協議: BEP20"_qs));
        // The tags are shown as they were sent, so a remark is treated as plain text and cannot
        // format the dialog.
        QVERIFY(detail->lineTexts().contains(u"備註: <b>plain</b>"_qs));
        QVERIFY(detail->lineTexts().contains(u"創建時間: 2026-01-21 09:30:00"_qs));
        adminMoneyFlowsClick(detail->closeButton());
    }

    // Five subjects, two themes and two widths make 20 pictures. The row's name holds all three,
    // so a failure names the picture at once.
    void renders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const char *kind : {"withdraws", "recharges", "transactions", "hashDialog", "adjustDialog"}) {
            for (const bool dark : {false, true}) {
                for (const int width : {1280, 560})
                    QTest::newRow(
                        qPrintable(u"%1 %2 %3"_qs.arg(QLatin1String(kind), dark ? u"dark"_qs : u"light"_qs).arg(width)))
                        << QString::fromLatin1(kind) << dark << width;
            }
        }
    }
    // The theme is chosen before the page is built, so the page is created in its final colours.
    // Each picture is taken only after the awaited row or dialog has appeared, otherwise an empty
    // page could be rendered.
    void renders()
    {
        QFETCH(QString, kind);
        QFETCH(bool, dark);
        QFETCH(int, width);
        AdminHarness::useTheme(dark);
        const QString name = u"admin_money_%1_%2_%3"_qs.arg(kind, dark ? u"dark"_qs : u"light"_qs).arg(width);
        if (kind == u"withdraws" || kind == u"hashDialog") {
            WithdrawManagementPage *page = openWithdraws(width);
            // The row button's name depends on the layout. Of the two widths, 560 gives cards and
            // 1280 gives the table, so a limit of 650 is enough to tell them apart here.
            QTRY_VERIFY(
                adminMoneyFlowsChild(page, width < 650 ? u"withdrawCardDetail_WA1"_qs : u"withdrawDetail_WA1"_qs));
            if (kind == u"withdraws") {
                QVERIFY(AdminHarness::render(page, name));
                return;
            }
            adminMoneyFlowsClick(
                adminMoneyFlowsChild(page, width < 650 ? u"withdrawCardComplete_WA1"_qs : u"withdrawComplete_WA1"_qs));
            QTRY_VERIFY(dialogNamed(u"moneyFlowHashDialog"_qs));
            QVERIFY(AdminHarness::render(dialogNamed(u"moneyFlowHashDialog"_qs), name));
        } else if (kind == u"recharges") {
            RechargeManagementPage *page = openRecharges(width);
            QTRY_VERIFY(
                adminMoneyFlowsChild(page, width < 650 ? u"rechargeCardDetail_RA1"_qs : u"rechargeDetail_RA1"_qs));
            QVERIFY(AdminHarness::render(page, name));
        } else {
            // Opened with member 42, so the picture also shows the filled member field.
            TransactionManagementPage *page = openTransactions(42, width);
            QTRY_VERIFY(!page->rows().isEmpty());
            if (kind == u"transactions") {
                QVERIFY(AdminHarness::render(page, name));
                return;
            }
            page->openAdjustment();
            QTRY_VERIFY(dialogNamed(u"adjustBalanceDialog"_qs));
            auto *dialog = dialogNamed<AdjustBalanceDialog>(u"adjustBalanceDialog"_qs);
            // Valid input makes the preview line appear, so the picture shows the dialog in its
            // ready state and not empty.
            QTest::keyClicks(dialog->userIdField(), u"42"_qs);
            QTest::keyClicks(dialog->amountField(), u"25"_qs);
            QVERIFY(AdminHarness::render(dialog, name));
        }
    }
};

// Supplies main() with an application object for the widgets. The test class is declared in this
// source file and uses Q_OBJECT, so its generated moc code has to be included below.
QTEST_MAIN(AdminMoneyFlowsTest)
#include "tst_admin_money_flows.moc"
