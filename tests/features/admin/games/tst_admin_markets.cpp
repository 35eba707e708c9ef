// The prediction-market and bet-record pages with real widgets offscreen against the fake marketplace server: the
// search body over the pager and the filters, close, settle and cancel as the server receives them, the actions per
// status, the statistics of the shown page; market bets versus own bets, the status parameter per choice, amounts as
// written on the wire; and renders light and dark.
#include "admin_test_support.h"

#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/games/betting_markets_management_page.h"
#include "features/admin/games/betting_records_management_page.h"

#include "core/ui_kit/app_toast.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/betting_api.h"
#include "porlu/api/api/betting_markets_api.h"
#include "porlu/api/json.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrlQuery>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;

namespace {

// Keeps the texts that reach the global error display instead of showing them; the integer
// argument is dropped. Tests compare whole lists, so an unexpected second message fails them as
// surely as a missing one.
class MarketsPresenter : public core::IErrorPresenter
{
public:
    QStringList errors;
    QStringList successes;
    void showError(QString text, int) override { errors.append(text); }
    void showSuccess(QString text, int) override { successes.append(text); }
};

// Pool and options are spliced in as raw JSON text, so "12.5" becomes a number. An empty pool
// leaves the key out altogether, which is not the same as "0", and empty options give an empty
// array. The title carries markup so that a test can tell whether a dialog shows it literally.
QByteArray marketJson(int id, const QByteArray &status, const QByteArray &pool, const QByteArray &options)
{
    QByteArray json = "{\"id\":" + QByteArray::number(id) + ",\"title\":\"<i>Market " + QByteArray::number(id)
                      + "</i>\",\"type\":\"BINARY\",\"status\":\"" + status
                      + "\",\"creatorId\":1004,\"creatorUsername\":\"admin\",\"startTime\":\"2026-01-02T03:04:05Z\"";
    if (!pool.isEmpty())
        json += ",\"totalPool\":" + pool;
    return json + ",\"options\":[" + options + "]}";
}

// The second option has no description, which makes the settle dialog fall back to a text built
// from the id.
const QByteArray kAdminMarketsTwoOptions = R"({"id":71,"description":"Yes"},{"id":7})";

// The total is independent of the items, so a page of 4 rows can claim 35 and a test can tell the
// shown rows from the overall count.
QByteArray marketPage(const QList<QByteArray> &items, int total)
{
    return "{\"content\":[" + items.join(',') + "],\"totalElements\":" + QByteArray::number(total) + "}";
}

// The amount goes in unquoted, as a number exactly as spelled by the caller. Empty odds leave out
// the key, the case in which the page shows a dash.
QByteArray betJson(int id, const QByteArray &status, const QByteArray &amount, const QByteArray &odds)
{
    QByteArray json = "{\"id\":" + QByteArray::number(id)
                      + ",\"userId\":1001,\"username\":\"buyer\",\"marketId\":7,"
                        "\"marketTitle\":\"Night market\",\"optionId\":71,\"optionDescription\":\"Yes\",\"betAmount\":"
                      + amount + ",\"status\":\"" + status + "\",\"createdAt\":\"2026-01-04T09:00:00Z\"";
    if (!odds.isEmpty())
        json += ",\"oddsAtBet\":" + odds;
    return json + "}";
}

// Searches the whole tree below root by object name and type. It returns null for a null root, an
// absent name or a widget of another type, so tests use the result both to reach a widget and to
// prove that it is not there.
template<class Widget = QWidget>
Widget *adminMarketsChild(QWidget *root, const QString &name)
{
    return root ? root->findChild<Widget *>(name) : nullptr;
}

// Dereferences the widget at once, so callers first wait until it exists.
void adminMarketsClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// On the radio's indicator.
void tick(QRadioButton *button)
{
    // A radio button reacts only inside the click area its style reports, which can end before the
    // centre of a wide button. The point is therefore fixed 8 pixels from the left at half height.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

} // namespace

// Qt Test runs the private slots as tests, with a slot ending in _data supplying the rows for its
// namesake. The harness is initialised once, but its server is started and stopped around each
// row, and the page and its state are replaced, so no row sees the requests or filters of another.
class AdminMarketsTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // The display helper is given this object's address, so it is registered before the first test
    // and withdrawn after the last, while the object still exists.
    MarketsPresenter m_presenter;
    // Sole owner of the page under test. Opening another page destroys the previous one, and
    // pointers to it become invalid.
    std::unique_ptr<QWidget> m_page;
    // Shared with the page on purpose: tests read the total, page size and loading flag from it
    // and change the page number through it.
    std::shared_ptr<AdminPageState> m_state;

    // The path must match exactly, with the query held in its own field. Matches keep the server's
    // order, which is what lets callers take the first or last.
    QList<porlu::test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<porlu::test::RecordedRequest> found;
        for (const auto &request : m_h.server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    // No request and an unreadable body both come back as a default Json, so wait for the expected
    // request count before reading this.
    Json lastSearch() const
    {
        const auto found = requestsTo("POST", "/markets/search");
        return found.isEmpty() ? Json() : api::tryParseJson(found.last().body).value_or(Json());
    }
    // Showing the page is enough to start its first load; no test asks for one. Search counts
    // therefore begin at 1, and a search or reload made by a test is number 2.
    BettingMarketsManagementPage *openMarkets(int width = 1280)
    {
        auto *page = new BettingMarketsManagementPage(m_h.locator().get<api::BettingMarketsApi>(), nullptr, m_state);
        m_page.reset(page);
        page->resize(width, 800);
        page->show();
        return page;
    }
    BettingRecordsManagementPage *openBets(int width = 1280)
    {
        auto *page = new BettingRecordsManagementPage(m_h.locator().get<api::BettingApi>(), nullptr, m_state);
        m_page.reset(page);
        page->resize(width, 800);
        page->show();
        return page;
    }
    // Dialogs are looked up among the top-level windows. Hidden ones are skipped, so a null result
    // also serves as proof that a dialog has closed. The first visible match wins, so a test
    // should have one dialog of a type open at a time.
    template<class Dialog>
    Dialog *openDialog()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<Dialog *>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        core::ErrorDisplayHelper::setPresenter(&m_presenter);
    }
    void cleanupTestCase() { core::ErrorDisplayHelper::setPresenter(nullptr); }
    // The server has to be started before replies are registered. The presenter's lists and the
    // helper's recent messages outlive a single test and are emptied here.
    void init()
    {
        QVERIFY(m_h.start());
        m_state = std::make_shared<AdminPageState>();
        m_presenter.errors.clear();
        m_presenter.successes.clear();
        core::ErrorDisplayHelper::clearRecentMessages();
        // One market per status: 7 open, 9 closed, 10 resolved, 11 cancelled. Many tests rely on
        // these ids, on the four rows and on the pools. A test that needs another answer registers
        // the same path again before it opens its page.
        m_h.server.onJson("POST", "/markets/search",
                          marketPage({marketJson(7, "OPEN", "12.5", kAdminMarketsTwoOptions),
                                      marketJson(9, "CLOSED", "", kAdminMarketsTwoOptions),
                                      marketJson(10, "RESOLVED", "100", kAdminMarketsTwoOptions),
                                      marketJson(11, "CANCELLED", "0", kAdminMarketsTwoOptions)},
                                     35));
        m_h.server.onJson("GET", "/bets/my",
                          "{\"content\":[" + betJson(1, "ACTIVE", "10", "1.5") + "],\"totalElements\":1}");
    }
    // Runs after a failed test too. Dialogs left open are closed first, since the next test's
    // lookup could otherwise find them; then the page goes while the server still runs, and the
    // theme returns to light in case a render left it dark.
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

    // The state counts pages from 1 and the request from 0, so page 3 is sent as 2. The choice
    // ACTIVE travels as OPEN while RESOLVED keeps its name, the featured texts become JSON
    // booleans, and an empty choice becomes null.
    void theSearchSendsThePagerLessOneAndTheFilters_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("featured");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("first page, nothing chosen")
            << 1 << QString() << QString() << QString()
            << QByteArray(R"({"page":0,"keyword":null,"status":null,"category":null,"featured":null})");
        QTest::newRow("third page, active and not featured")
            << 3 << u"night"_qs << u"ACTIVE"_qs << u"false"_qs
            << QByteArray(R"({"page":2,"keyword":"night","status":"OPEN","category":null,"featured":false})");
        QTest::newRow("settled and featured")
            << 1 << QString() << u"RESOLVED"_qs << u"true"_qs
            << QByteArray(R"({"page":0,"keyword":null,"status":"RESOLVED","category":null,"featured":true})");
    }
    void theSearchSendsThePagerLessOneAndTheFilters()
    {
        QFETCH(int, page);
        QFETCH(QString, keyword);
        QFETCH(QString, status);
        QFETCH(QString, featured);
        QFETCH(QByteArray, expected);
        BettingMarketsManagementPage *markets = openMarkets();
        QTRY_COMPARE(markets->rows().size(), 4);
        auto *text = adminMarketsChild<TextInputField>(markets, u"marketQueryKeyword"_qs);
        QVERIFY(text);
        QTest::keyClicks(text->lineEdit(), keyword);
        // Typed and emptied again stores none.
        if (keyword.isEmpty()) {
            // An empty keyword types nothing and would leave the field untouched. One letter typed
            // and removed makes it go through a change, and the request must still carry null
            // rather than an empty string.
            QTest::keyClicks(text->lineEdit(), u"x"_qs);
            QTest::keyClick(text->lineEdit(), Qt::Key_Backspace);
        }
        for (const auto &[name, value] :
             {std::pair{u"marketQueryStatus"_qs, status}, std::pair{u"marketQueryFeatured"_qs, featured}}) {
            auto *field = adminMarketsChild<QueryComboField>(markets, name);
            QVERIFY(field);
            // Looks up the stored value, not the visible label; -1 means the choice is not
            // offered.
            const int index = field->comboBox()->findData(value);
            QVERIFY2(index >= 0, qPrintable(name + u" "_qs + value));
            field->comboBox()->setCurrentIndex(index);
            // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the
            // signal is sent by hand to imitate the pick.
            Q_EMIT field->comboBox()->activated(index);
        }
        adminMarketsClick(adminMarketsChild<QueryFormBar>(markets, u"marketQueryBar"_qs)->searchButton());
        QTRY_COMPARE(requestsTo("POST", "/markets/search").size(), 2);
        if (page != 1) {
            // The page moves only after the filters were searched with. The third request must
            // then carry the new page together with the same filters.
            m_state->updatePagination(page);
            markets->onRefresh();
            QTRY_COMPARE(requestsTo("POST", "/markets/search").size(), 3);
        }
        const Json body = lastSearch();
        const Json want = api::tryParseJson(expected).value_or(Json());
        // Only the listed keys are compared, so other fields in the body do no harm. The size is
        // checked apart because it comes from the state and not from the row.
        for (const auto &[key, value] : want.items())
            QVERIFY2(body[key] == value, qPrintable(QString::fromStdString(key + ": " + body[key].dump())));
        QVERIFY(body["size"] == Json(m_state->pageSize()));
    }

    // An open market can be closed or cancelled, a closed one settled or cancelled, and a resolved
    // or cancelled one offers none of the three.
    void theActionsFollowTheStatus_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("settle");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("chip");
        QTest::newRow("open") << 7 << true << false << true << u"活躍"_qs;
        QTest::newRow("closed") << 9 << false << true << true << u"已關閉"_qs;
        QTest::newRow("settled") << 10 << false << false << false << u"已結算"_qs;
        QTest::newRow("cancelled") << 11 << false << false << false << u"已取消"_qs;
    }
    void theActionsFollowTheStatus()
    {
        QFETCH(int, id);
        QFETCH(bool, close);
        QFETCH(bool, settle);
        QFETCH(bool, cancel);
        QFETCH(QString, chip);
        BettingMarketsManagementPage *markets = openMarkets();
        QTRY_COMPARE(markets->rows().size(), 4);
        const QString n = QString::number(id);
        // Wait for the row's action area before testing for absent buttons; without this, a button
        // not built yet would pass as one rightly left out.
        QTRY_VERIFY(adminMarketsChild(markets, u"marketActions_"_qs + n));
        QCOMPARE(bool(adminMarketsChild<QToolButton>(markets, u"marketClose_"_qs + n)), close);
        QCOMPARE(bool(adminMarketsChild<QToolButton>(markets, u"marketSettle_"_qs + n)), settle);
        QCOMPARE(bool(adminMarketsChild<QToolButton>(markets, u"marketCancel_"_qs + n)), cancel);
        const auto row = std::find_if(markets->rows().begin(), markets->rows().end(),
                                      [id](const api::MarketResponse &m) { return m.id == id; });
        QCOMPARE(BettingMarketsManagementPage::statusLook(row->status).first, chip);
    }

    void theStatisticsDescribeTheShownPage()
    {
        BettingMarketsManagementPage *markets = openMarkets();
        QTRY_COMPARE(markets->rows().size(), 4);
        // The total is the server's figure, whereas the statistics below count only the four rows
        // received.
        QCOMPARE(m_state->totalCount(), 35);
        // Four of 35 shown; one open; 12.5 + none + 100 + 0.
        QCOMPARE(markets->statisticTexts(), (QStringList{u"4"_qs, u"1"_qs, u"112.50"_qs}));
        QTRY_COMPARE(adminMarketsChild<AdminStatCard>(markets, u"marketStat_pool"_qs)->value(), u"112.50"_qs);
    }

    // Declining must send nothing. Accepting sends one PUT, reports one success and loads the list
    // again, which is the second search.
    void closingAnOpenMarketAsksFirst()
    {
        m_h.server.onJson("PUT", "/markets/7/close", "");
        BettingMarketsManagementPage *markets = openMarkets();
        QTRY_VERIFY(adminMarketsChild<QToolButton>(markets, u"marketClose_7"_qs));
        adminMarketsClick(adminMarketsChild<QToolButton>(markets, u"marketClose_7"_qs));
        QTRY_VERIFY(openDialog<AdminConfirmDialog>());
        QVERIFY(openDialog<AdminConfirmDialog>()->messageLabel()->text().contains(u"\"<i>Market 7</i>\""_qs));
        // The title holds <i> tags. Plain text keeps them visible as characters; with automatic
        // detection a label could render them as italics.
        QCOMPARE(openDialog<AdminConfirmDialog>()->messageLabel()->textFormat(), Qt::PlainText);
        adminMarketsClick(openDialog<AdminConfirmDialog>()->cancelButton());
        // The first dialog must be gone before the button is clicked again, or the next lookup
        // might return the old one.
        QTRY_VERIFY(!openDialog<AdminConfirmDialog>());
        QVERIFY(requestsTo("PUT", "/markets/7/close").isEmpty());
        adminMarketsClick(adminMarketsChild<QToolButton>(markets, u"marketClose_7"_qs));
        QTRY_VERIFY(openDialog<AdminConfirmDialog>());
        adminMarketsClick(openDialog<AdminConfirmDialog>()->confirmButton());
        QTRY_COMPARE(requestsTo("PUT", "/markets/7/close").size(), 1);
        QTRY_COMPARE(m_presenter.successes, QStringList{l10n::catalogue().txt6af2747ac2()});
        QTRY_COMPARE(requestsTo("POST", "/markets/search").size(), 2);
    }

    void settlingSendsTheChosenOption()
    {
        m_h.server.onJson("POST", "/markets/9/resolve", "");
        BettingMarketsManagementPage *markets = openMarkets();
        QTRY_VERIFY(adminMarketsChild<QToolButton>(markets, u"marketSettle_9"_qs));
        adminMarketsClick(adminMarketsChild<QToolButton>(markets, u"marketSettle_9"_qs));
        QTRY_VERIFY(openDialog<AdminChoiceDialog>());
        auto *dialog = openDialog<AdminChoiceDialog>();
        // No option is chosen in advance, so settling takes a deliberate tick.
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QCOMPARE(dialog->choiceButton(0)->text(), u"Yes"_qs);
        QCOMPARE(dialog->choiceButton(1)->text(), u"Option 7"_qs);
        tick(dialog->choiceButton(1));
        QTRY_VERIFY(dialog->confirmButton()->isEnabled());
        adminMarketsClick(dialog->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/markets/9/resolve").size(), 1);
        const Json body = api::tryParseJson(requestsTo("POST", "/markets/9/resolve").first().body).value_or(Json());
        // The market is 9 and the ticked option 7, so a body carrying the market's id or the
        // option's position (1) would fail here.
        QVERIFY(body["winningOptionId"] == Json(7));
        // An absent source and an explicit null are both accepted.
        QVERIFY(!body.contains("resolutionSource") || body["resolutionSource"].is_null());
        QTRY_COMPARE(m_presenter.successes, QStringList{l10n::catalogue().txt78428c54d4()});
    }

    // With nothing to choose from, the click leads to an error through the presenter and the
    // choice dialog is not opened.
    void aMarketWithoutOptionsIsNotSettled()
    {
        m_h.server.onJson("POST", "/markets/search", marketPage({marketJson(9, "CLOSED", "1", "")}, 1));
        BettingMarketsManagementPage *markets = openMarkets();
        QTRY_VERIFY(adminMarketsChild<QToolButton>(markets, u"marketSettle_9"_qs));
        adminMarketsClick(adminMarketsChild<QToolButton>(markets, u"marketSettle_9"_qs));
        QTRY_COMPARE(m_presenter.errors, QStringList{u"This market has no available options."_qs});
        QVERIFY(!openDialog<AdminChoiceDialog>());
    }

    void cancellingSendsTheTrimmedReason()
    {
        m_h.server.onJson("POST", "/markets/7/cancel", "");
        BettingMarketsManagementPage *markets = openMarkets();
        QTRY_VERIFY(adminMarketsChild<QToolButton>(markets, u"marketCancel_7"_qs));
        adminMarketsClick(adminMarketsChild<QToolButton>(markets, u"marketCancel_7"_qs));
        QTRY_VERIFY(openDialog<AdminReasonDialog>());
        auto *dialog = openDialog<AdminReasonDialog>();
        // The blanks stay in the editor, so the full text becomes "   source gone  ". This checks
        // that blanks alone do not enable the button and that both ends are trimmed before
        // sending.
        QTest::keyClicks(dialog->editor(), u"   "_qs);
        // Blanks are no reason.
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QTest::keyClicks(dialog->editor(), u"source gone  "_qs);
        QTRY_VERIFY(dialog->confirmButton()->isEnabled());
        adminMarketsClick(dialog->confirmButton());
        QTRY_COMPARE(requestsTo("POST", "/markets/7/cancel").size(), 1);
        // A form-encoded query writes the blank as "+".
        QByteArray query = requestsTo("POST", "/markets/7/cancel").first().query;
        // The reason travels in the query. QUrlQuery does not read "+" as a blank, so it is
        // rewritten to %20 first; a real plus sign would arrive as %2B and is not touched by this.
        QCOMPARE(
            QUrlQuery(QString::fromLatin1(query.replace('+', "%20"))).queryItemValue(u"reason"_qs, QUrl::FullyDecoded),
            u"source gone"_qs);
        QTRY_COMPARE(m_presenter.successes, QStringList{l10n::catalogue().txt88735ed11d()});
    }

    // A message from the server is shown as it stands, details win over the message when both are
    // present, and an empty body gives the general failure text.
    void aFailureReadsAsWords_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::newRow("markets, the server's message")
            << u"markets"_qs << 500 << QByteArray(R"({"code":"ERR","message":"Search is down"})")
            << u"Search is down"_qs;
        QTest::newRow("markets, no body") << u"markets"_qs << 502 << QByteArray() << u"操作失敗"_qs;
        QTest::newRow("bets, the server's details")
            << u"bets"_qs << 500 << QByteArray(R"({"message":"x","details":"Bets are being counted"})")
            << u"Bets are being counted"_qs;
        QTest::newRow("cancel, no body") << u"cancel"_qs << 500 << QByteArray() << u"操作失敗"_qs;
        QTest::newRow("close, a JSON refusal")
            << u"close"_qs << 409 << QByteArray(R"({"code":"CONFLICT","message":"Already closed"})")
            << u"Already closed"_qs;
    }

    // A failed load is reported by a toast on the page, a failed action by a toast on its dialog.
    // The step decides which request fails and which widget is searched for the toast.
    void aFailureReadsAsWords()
    {
        QFETCH(QString, step);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QString seen;
        if (step == u"markets" || step == u"bets") {
            if (step == u"markets")
                m_h.server.onJson("POST", "/markets/search", body, status);
            else
                m_h.server.onJson("GET", "/bets/my", body, status);
            QWidget *page = step == u"markets" ? static_cast<QWidget *>(openMarkets()) : openBets();
            QTRY_VERIFY(core::AppToast::current(page));
            seen = core::AppToast::current(page)->message();
        } else {
            BettingMarketsManagementPage *markets = openMarkets();
            if (step == u"cancel") {
                m_h.server.onJson("POST", "/markets/7/cancel", body, status);
                QTRY_VERIFY(adminMarketsChild<QToolButton>(markets, u"marketCancel_7"_qs));
                adminMarketsClick(adminMarketsChild<QToolButton>(markets, u"marketCancel_7"_qs));
                QTRY_VERIFY(openDialog<AdminReasonDialog>());
                QTest::keyClicks(openDialog<AdminReasonDialog>()->editor(), u"gone"_qs);
                adminMarketsClick(openDialog<AdminReasonDialog>()->confirmButton());
            } else {
                m_h.server.onJson("PUT", "/markets/7/close", body, status);
                QTRY_VERIFY(adminMarketsChild<QToolButton>(markets, u"marketClose_7"_qs));
                adminMarketsClick(adminMarketsChild<QToolButton>(markets, u"marketClose_7"_qs));
                QTRY_VERIFY(openDialog<AdminConfirmDialog>());
                adminMarketsClick(openDialog<AdminConfirmDialog>()->confirmButton());
            }
            // The dialog stays open and says it there.
            QDialog *dialog = step == u"cancel" ? static_cast<QDialog *>(openDialog<AdminReasonDialog>())
                                                : static_cast<QDialog *>(openDialog<AdminConfirmDialog>());
            QVERIFY(dialog);
            QTRY_VERIFY(core::AppToast::current(dialog));
            seen = core::AppToast::current(dialog)->message();
            QVERIFY(dialog->isVisible());
            // The toast must be the only report: a text in the presenter as well would tell the
            // user twice.
            QVERIFY(m_presenter.errors.isEmpty());
            QVERIFY(m_presenter.successes.isEmpty());
            // The typed reason must survive the failure, so that the user can try again without
            // writing it anew.
            if (step == u"cancel")
                QCOMPARE(openDialog<AdminReasonDialog>()->editor()->toPlainText(), u"gone"_qs);
        }
        QCOMPARE(seen, shown);
        // None of these traces of an exception or of raw JSON may reach the user.
        for (const char *raw : {"ApiException", "Exception:", "{\"", "#0 "})
            QVERIFY2(!seen.contains(QString::fromLatin1(raw)), qPrintable(seen));
    }

    void aRefusedSettleIsAnErrorAndTheListStays()
    {
        m_h.server.onJson("POST", "/markets/9/resolve", R"({"message":"Only a closed market can be settled"})", 400);
        BettingMarketsManagementPage *markets = openMarkets();
        QTRY_VERIFY(adminMarketsChild<QToolButton>(markets, u"marketSettle_9"_qs));
        adminMarketsClick(adminMarketsChild<QToolButton>(markets, u"marketSettle_9"_qs));
        QTRY_VERIFY(openDialog<AdminChoiceDialog>());
        tick(openDialog<AdminChoiceDialog>()->choiceButton(0));
        adminMarketsClick(openDialog<AdminChoiceDialog>()->confirmButton());
        // The dialog stays with the option ticked and says why.
        AdminChoiceDialog *dialog = openDialog<AdminChoiceDialog>();
        QVERIFY(dialog);
        QTRY_VERIFY(core::AppToast::current(dialog));
        const QString said = core::AppToast::current(dialog)->message();
        // Contains rather than equals: the dialog may put words around the server's message.
        QVERIFY2(said.contains(u"Only a closed market can be settled"_qs), qPrintable(said));
        QVERIFY(dialog->choiceButton(0)->isChecked());
        QVERIFY(dialog->confirmButton()->isEnabled());
        QVERIFY(m_presenter.errors.isEmpty());
        QVERIFY(m_presenter.successes.isEmpty());
        // Still only the search made on opening. The reload belongs to success, so a refusal
        // leaves the four rows as they were.
        QCOMPARE(requestsTo("POST", "/markets/search").size(), 1);
        QCOMPARE(markets->rows().size(), 4);
    }

    // A numeric market id selects that market's bets and drops the status from the request.
    // Anything else, such as "7a", counts as no market: the user's own bets are asked for and the
    // status is kept.
    void betsOfAMarketOrOwnBetsByStatus_data()
    {
        QTest::addColumn<QString>("market");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("sentStatus");
        QTest::newRow("own, all") << QString() << QString() << QByteArray("/bets/my") << QString();
        QTest::newRow("own, pending") << QString() << u"ACTIVE"_qs << QByteArray("/bets/my") << u"ACTIVE"_qs;
        QTest::newRow("own, won") << QString() << u"WON"_qs << QByteArray("/bets/my") << u"WON"_qs;
        QTest::newRow("own, refunded") << QString() << u"REFUNDED"_qs << QByteArray("/bets/my") << u"REFUNDED"_qs;
        QTest::newRow("not a number is no market") << u"7a"_qs << u"LOST"_qs << QByteArray("/bets/my") << u"LOST"_qs;
        QTest::newRow("a market ignores the status")
            << u"7"_qs << u"WON"_qs << QByteArray("/bets/market/7") << QString();
    }
    void betsOfAMarketOrOwnBetsByStatus()
    {
        QFETCH(QString, market);
        QFETCH(QString, status);
        QFETCH(QByteArray, path);
        QFETCH(QString, sentStatus);
        m_h.server.onJson("GET", "/bets/market/7", "{\"content\":[],\"totalElements\":0}");
        BettingRecordsManagementPage *bets = openBets();
        QTRY_COMPARE(requestsTo("GET", "/bets/my").size(), 1);
        // Opening the page has already asked for the own bets once. With that forgotten, the
        // single request awaited below must come from the search button.
        m_h.server.clearRequests();
        auto *id = adminMarketsChild<TextInputField>(bets, u"betQueryMarketId"_qs);
        QTest::keyClicks(id->lineEdit(), market);
        auto *field = adminMarketsChild<QueryComboField>(bets, u"betQueryStatus"_qs);
        const int at = field->comboBox()->findData(status);
        field->comboBox()->setCurrentIndex(at);
        Q_EMIT field->comboBox()->activated(at);
        adminMarketsClick(adminMarketsChild<QueryFormBar>(bets, u"betQueryBar"_qs)->searchButton());
        QTRY_COMPARE(requestsTo("GET", path).size(), 1);
        const QUrlQuery query(QString::fromLatin1(requestsTo("GET", path).first().query));
        QCOMPARE(query.queryItemValue(u"page"_qs), u"0"_qs);
        QCOMPARE(query.queryItemValue(u"size"_qs), QString::number(m_state->pageSize()));
        // An absent item and an empty one both read as an empty value, so presence is tested
        // separately: with no status to send, the parameter must be missing altogether.
        QCOMPARE(query.hasQueryItem(u"status"_qs), !sentStatus.isEmpty());
        QCOMPARE(query.queryItemValue(u"status"_qs), sentStatus);
    }

    // Two decimals are filled in, so 10.5 reads 10.50, and thousands are grouped. Odds are
    // formatted the same way but without a currency, and missing odds give a dash.
    void betAmountsShowAsWritten_data()
    {
        QTest::addColumn<QByteArray>("amount");
        QTest::addColumn<QByteArray>("odds");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<QString>("oddsText");
        // A bet is a sum: with the currency's decimals and its code, as every sum shows.
        QTest::newRow("whole") << QByteArray("10") << QByteArray("1.5") << u"10.00 USDT"_qs << u"1.50"_qs;
        QTest::newRow("half") << QByteArray("10.5") << QByteArray("") << u"10.50 USDT"_qs << u"-"_qs;
        QTest::newRow("grouped") << QByteArray("2500") << QByteArray("2") << u"2,500.00 USDT"_qs << u"2.00"_qs;
    }
    void betAmountsShowAsWritten()
    {
        QFETCH(QByteArray, amount);
        QFETCH(QByteArray, odds);
        QFETCH(QString, amountText);
        QFETCH(QString, oddsText);
        m_h.server.onJson("GET", "/bets/my",
                          "{\"content\":[" + betJson(3, "WON", amount, odds) + "],\"totalElements\":1}");
        BettingRecordsManagementPage *bets = openBets();
        QTRY_COMPARE(bets->rows().size(), 1);
        // Cells are checked by position, 4 for the amount, 5 for the odds and 9 for the creation
        // time, so a new or moved column means changing these indexes. The time keeps the hour of
        // the UTC value sent.
        const QList<AdminCell> cells = bets->buildDataRowCells(bets->rows().first());
        QCOMPARE(cells.at(4).text, amountText);
        QCOMPARE(cells.at(5).text, oddsText);
        QCOMPARE(cells.at(7).text, u"-"_qs);
        QCOMPARE(cells.at(9).text, u"2026-01-04 09:00:00"_qs);
        QCOMPARE(BettingRecordsManagementPage::statusLook(bets->rows().first().status).first, u"已贏"_qs);
    }

    // Both themes at a wide and a narrow width make four rows, named for example "dark 560".
    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (const bool dark : {false, true}) {
            for (const int width : {1280, 560})
                QTest::newRow(qPrintable(u"%1 %2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width))) << dark << width;
        }
    }
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // The theme is set before the pages are built, so they are created with its colours.
        AdminHarness::useTheme(dark);
        const QString look = u"%1_%2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width);
        BettingMarketsManagementPage *markets = openMarkets(width);
        QTRY_COMPARE(markets->rows().size(), 4);
        // Rows alone are not enough: the picture is taken once loading has ended, so that no busy
        // state gets into it.
        QTRY_VERIFY(!m_state->isLoading());
        QVERIFY(AdminHarness::render(markets, u"admin_betting_markets_"_qs + look));
        // This destroys the markets page, so its pointer must not be used from here on. The new
        // page takes over the same state object.
        BettingRecordsManagementPage *bets = openBets(width);
        QTRY_COMPARE(bets->rows().size(), 1);
        QTRY_VERIFY(!m_state->isLoading());
        QVERIFY(AdminHarness::render(bets, u"admin_betting_records_"_qs + look));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc include has to follow the
// class because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(AdminMarketsTest)
#include "tst_admin_markets.moc"
