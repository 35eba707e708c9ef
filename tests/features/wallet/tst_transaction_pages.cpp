// The transaction history and detail offscreen against the fake marketplace server: the page size by window
// width, the day range as UTC instants, the client-side kind filter, the paging rules, failures of a first
// and a later page, the route's kind, an older load overtaken by a filter change, the rows' and the detail's
// signs, colours, arrows and labels, copying the id, the detail's back navigation, and renders.
#include "auth_test_support.h"

#include "features/wallet/presentation/pages/transactions/transaction_detail_page.h"
#include "features/wallet/presentation/pages/transactions/transaction_history_page.h"
#include "features/wallet/presentation/utils/transaction_labels.h"
#include "features/wallet/presentation/utils/transaction_look.h"
#include "features/wallet/presentation/utils/wallet_figures.h"
#include "features/wallet/presentation/widgets/transaction_date_range_dialog.h"
#include "features/wallet/presentation/widgets/transaction_detail_summary_card.h"

#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/date_time_formatter.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/json.h"
#include "porlu/config/app_settings.h"

#include "test_paths.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::wallet;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// The list is asked for by POST, with page, size, token and days in the JSON body, so the cases
// check the parsed bodies rather than the address.
const QByteArray kTransactionPagesList = "/transactions/list";

QByteArray txWire(qint64 id, const QByteArray &type, const QByteArray &amount, const QByteArray &extra = {})
{
    return R"({"id":)" + QByteArray::number(id) + R"(,"userId":7,"currency":"USDT","type":")" + type
           + R"(","beforeAmount":100,"afterAmount":112.5,"amount":)" + amount + R"(,"createdAt":"2026-01-20T08:30:00Z")"
           + extra + "}";
}

// Without a value for last the key is left out altogether, which is not the same as false: the
// paging rules treat the two differently.
QByteArray pageWire(const QList<QByteArray> &rows, std::optional<bool> last = std::nullopt)
{
    QByteArray body = R"({"content":[)";
    for (int i = 0; i < rows.size(); ++i)
        body += (i ? "," : "") + rows[i];
    body += "]";
    if (last)
        body += *last ? R"(,"last":true)" : R"(,"last":false)";
    return body + "}";
}

// Consecutive ids, so a case can tell pages apart by number: rowsFrom(90, 2) gives 90 and 91.
// Overlapping ranges give repeated ids, which the paging case uses on purpose.
QList<QByteArray> rowsFrom(qint64 first, int count, const QByteArray &type = "DEPOSIT")
{
    QList<QByteArray> rows;
    for (int i = 0; i < count; ++i)
        rows << txWire(first + i, type, "1");
    return rows;
}

// A held reply stays at the server until releaseHeldReplies, which lets a case decide when it
// arrives.
CannedReply canned(QByteArray body, int status = 200, bool held = false)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    // Looks at reply.body, as the parameter has been moved from by now. An empty body goes out
    // without a content type.
    reply.contentType = reply.body.isEmpty() ? QByteArray() : QByteArray("application/json");
    reply.held = held;
    return reply;
}

} // namespace

// Each case registers its answers, opens a history or a detail page through the helpers and looks
// its widgets up by object name. The page stands alone in m_page and gets the same client and
// router that the locator holds, so navigation is judged by the router's stack.
class TransactionPagesTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Signs in and fills the locator for each case anew; the page is declared after it and is
    // therefore destroyed before it.
    porlu::test::AuthHarness m_auth;
    std::unique_ptr<QWidget> m_page;

    // Asked for again at each use and not kept, since the harness is set up and taken down around
    // each case.
    ServiceLocator &locator() { return ServiceLocator::instance(); }
    AppRouter &router() { return locator().get<AppRouter>(); }
    porlu::api::DefaultApi &api() { return locator().get<porlu::api::DefaultApi>(); }
    // Counts since the last clearRequests, so a case that is interested only in later requests
    // clears the log first.
    int count(const QByteArray &path) const { return static_cast<int>(requestsTo(m_server, path).size()); }
    // The bodies are in the order of their requests: index 1 is the second one since the log was
    // cleared.
    QList<Json> bodies(const QByteArray &path) const
    {
        QList<Json> out;
        for (const auto &request : requestsTo(m_server, path))
            out << porlu::api::parseJson(request.body);
        return out;
    }

    // Null when there is no page and also when a detail page is open, so shownIds and cleanup can
    // call it at any time.
    TransactionHistoryPage *history() const { return qobject_cast<TransactionHistoryPage *>(m_page.get()); }

    // Width chooses the page size, type is the kind as the route hands it over, still as text. The
    // result is null if the window does not show or the load does not end, so callers verify it.
    TransactionHistoryPage *openHistory(int width = 1280, std::optional<QString> type = std::nullopt,
                                        bool settle = true)
    {
        auto *page = new TransactionHistoryPage(api(), router(), std::move(type), {});
        // This destroys the page opened before. Pointers to its widgets are dead from here on, so
        // a case that compares two pages must copy the texts out first.
        m_page.reset(page);
        page->resize(width, 900);
        page->show();
        if (!QTest::qWaitForWindowExposed(page))
            return nullptr;
        // A failed load ends the loading state as well, so the failure cases get their page back
        // too.
        if (settle && !porlu::test::waitFor([page] { return !page->isLoading(); }))
            return nullptr;
        return page;
    }

    // Waits for the end of the load like openHistory. An id that is never asked for also counts as
    // loaded, with the not-found state.
    TransactionDetailPage *openDetail(const QString &id)
    {
        auto *page = new TransactionDetailPage(api(), router(), id);
        m_page.reset(page);
        page->resize(900, 900);
        page->show();
        if (!QTest::qWaitForWindowExposed(page) || !porlu::test::waitFor([page] { return !page->isLoading(); }))
            return nullptr;
        return page;
    }

    // Searches the page now open and gives null when there is none or the name or type does not
    // fit. A check that something is absent should therefore follow a verified page.
    template<class W = QWidget>
    W *find(const QString &name) const
    {
        return m_page ? m_page->findChild<W *>(name) : nullptr;
    }
    // A missing label gives an empty text, just like an empty label, so an expected empty text
    // does not prove that the label exists.
    QString text(QWidget *root, const QString &name) const
    {
        auto *label = root ? root->findChild<QLabel *>(name) : nullptr;
        return label ? label->text() : QString();
    }
    // An empty text stands for no toast, which the case of the empty answer compares against.
    QString toast() const
    {
        AppToastWidget *shown = m_page ? AppToast::current(m_page.get()) : nullptr;
        return shown ? shown->message() : QString();
    }
    // A failed check returns only from this helper. The case is marked as failed, but its next
    // lines still run.
    static void click(QWidget *widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Takes the rows on show, after the kind filter, while page->transactions() holds what was
    // loaded.
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        if (auto *page = history())
            for (const auto &transaction : page->list()->items())
                ids << transaction.id;
        return ids;
    }
    // Picks a range in the picker from the sheet and confirms it.
    void pickDays(QDate start, QDate end)
    {
        auto *page = history();
        // Needs an open history page. The sheet and the dialog appear in later turns, so each is
        // awaited before it is used.
        page->openFilterSheet();
        QTRY_VERIFY(page->filterSheet());
        click(page->filterSheet()->findChild<QPushButton *>(u"transactionSelectDateRangeButton"_qs));
        QTRY_VERIFY(page->dateRangeDialog() && page->dateRangeDialog()->isVisible());
        TransactionDateRangeDialog *dialog = page->dateRangeDialog();
        // The days are set on the dialog directly, but confirmed with its real button, so the way
        // from there to the request is the user's.
        dialog->setRange(start, end);
        click(dialog->findChild<QPushButton *>(u"transactionDateRangeConfirm"_qs));
    }
    // The picture shows the modal window if there is one, such as the filter sheet, and otherwise
    // the page's own window.
    void save(const QString &name)
    {
        // Handling a layout request can post further ones for the widgets inside, so a few rounds
        // are run before the picture is taken.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        QDir().mkpath(porlu::test::outputPath(u"renders"_qs));
        QWidget *target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_page->window();
        QVERIFY(target->grab().toImage().save(porlu::test::outputPath(u"renders/%1.png"_qs.arg(name))));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes first, so that nothing is stored in the user's own locations.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        qApp->setPalette(AppTheme::lightTheme().palette());
        // The formatter's clock stands still at noon on 1 February 2026, so no text changes with
        // the day of the run.
        DateTimeFormatter::setClock(
            [] { return porlu::api::WireDateTime::fromFields(2026, 2, 1, 12, 0, 0, 0, 0, true); });
    }

    // Clock and time zone are static settings of the formatter, so they are put back once the
    // cases are done.
    void cleanupTestCase()
    {
        DateTimeFormatter::setClock({});
        DateTimeFormatter::setTimeZone(QTimeZone());
    }

    // The defaults are user 7, signed in, and a single list page of three rows that says it is the
    // last.
    void init()
    {
        m_server.clearReplies();
        m_server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","role":"USER","balance":12.5})");
        m_server.onJson("POST", kTransactionPagesList, pageWire(rowsFrom(1, 3), true));
        // The token, the account answer, the stored user id and the userId in the rows all say 7,
        // so the pages see one consistent account.
        QHash<QString, QString> secrets{{u"auth_token"_qs, porlu::test::makeJwt(7)}};
        QVERIFY(m_auth.setUp(m_server, secrets));
        QVERIFY(runTask(locator().get<UserPreferences>().setUserId(7)).ok());
        // Set for each case because one of them moves to UTC+8; in UTC the wire's 08:30:00Z reads
        // 08:30:00 in the rows.
        DateTimeFormatter::setTimeZone(QTimeZone::utc());
        // Last in init: whatever signing in has asked for is not counted, so a case may expect no
        // request at all.
        m_server.clearRequests();
    }

    // The order matters: waiting answers first, then an open dialog, then the page, and the
    // harness whose client and router the page was given comes last.
    void cleanup()
    {
        m_server.releaseHeldReplies();
        // A case that stopped between opening the picker and confirming it leaves the dialog open;
        // it is closed while its page still exists.
        if (auto *page = history(); page && page->dateRangeDialog())
            page->dateRangeDialog()->reject();
        m_page.reset();
        QApplication::clipboard()->clear();
        qApp->setPalette(AppTheme::lightTheme().palette());
        m_auth.tearDown();
    }

    // ---- history: requests ----

    void pageSizeFollowsTheWindow_data()
    {
        // One width for each of the three page sizes.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("size");
        QTest::newRow("1280") << 1280 << 24;
        QTest::newRow("800") << 800 << 16;
        QTest::newRow("600") << 600 << 10;
    }

    // Checks the whole first request. Pages are counted from 1, and without a chosen range the two
    // days are sent as null.
    void pageSizeFollowsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, size);
        QVERIFY(openHistory(width));
        const QList<Json> sent = bodies(kTransactionPagesList);
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent[0]["page"] == Json(1));
        QVERIFY(sent[0]["size"] == Json(size));
        QCOMPARE(sent[0]["token"].get<std::string>(), std::string("USDT"));
        QVERIFY(sent[0]["startDate"].is_null());
        QVERIFY(sent[0]["endDate"].is_null());
    }

    // A day is meant in the user's zone but sent as an instant, so the zone is set to something
    // other than UTC to make the shift visible.
    void theDaysAreSentAsUtcInstantsOfTheLocalDays()
    {
        // Eight hours ahead of UTC, set before the page opens.
        DateTimeFormatter::setTimeZone(QTimeZone(8 * 3600));
        QVERIFY(openHistory());
        // Drops the request of the opening, so the one that follows is the range's.
        m_server.clearRequests();
        pickDays(QDate(2025, 3, 3), QDate(2025, 3, 5));
        QTRY_COMPARE(count(kTransactionPagesList), 1);
        QTRY_VERIFY(!history()->isLoading());
        const Json body = bodies(kTransactionPagesList).first();
        const auto start =
            porlu::api::WireDateTime::parse(QString::fromStdString(body["startDate"].get<std::string>()));
        const auto end = porlu::api::WireDateTime::parse(QString::fromStdString(body["endDate"].get<std::string>()));
        QVERIFY(start && end);
        // 3 March begins at 00:00 local time, which at UTC+8 is 16:00 on 2 March in UTC.
        QCOMPARE(start->toQDateTime().toUTC(), QDateTime(QDate(2025, 3, 2), QTime(16, 0, 0, 0), QTimeZone::utc()));
        // The end is the last millisecond of 5 March local time, 15:59:59.999 in UTC, so entries
        // of the whole last day fall into the range.
        QCOMPARE(end->toQDateTime().toUTC(), QDateTime(QDate(2025, 3, 5), QTime(15, 59, 59, 999), QTimeZone::utc()));
        // The chip keeps showing the chosen local days, not the shifted instants.
        QCOMPARE(find<QPushButton>(u"transactionFilterDateChip"_qs)->text(), u"2025/03/03 - 2025/03/05"_qs);
        QVERIFY(find(u"transactionClearFilterChip"_qs));
    }

    // The kind never goes to the server: the same request is sent and the rows are sifted on
    // arrival.
    void aKindIsFilteredOnThisSide()
    {
        // Two of the four rows are bets. last is false, so more pages exist and a filter that
        // finds nothing could be tempted to go on loading.
        m_server.onJson("POST", kTransactionPagesList,
                        pageWire({txWire(1, "BET", "-2"), txWire(2, "DEPOSIT", "5"), txWire(3, "BET", "-1"),
                                  txWire(4, "PAYMENT", "-3")},
                                 false));
        auto *page = openHistory();
        QVERIFY(page);
        const Json unfiltered = bodies(kTransactionPagesList).first();
        m_server.clearRequests();
        click(find<QPushButton>(u"transactionFilterType_BET"_qs));
        QTRY_COMPARE(count(kTransactionPagesList), 1);
        QTRY_VERIFY(!page->isLoading());
        // The body with BET chosen equals the one without a kind, which shows that the server is
        // not told of the choice.
        QVERIFY(bodies(kTransactionPagesList).first() == unfiltered);
        QCOMPARE(shownIds(), (QList<qint64>{1, 3}));
        QVERIFY(find<QPushButton>(u"transactionFilterType_BET"_qs)->isChecked());
        QVERIFY(!find<QPushButton>(u"transactionFilterAllChip"_qs)->isChecked());

        // No loaded row of the kind: the filtered empty view, and nothing more is asked for.
        m_server.clearRequests();
        click(find<QPushButton>(u"transactionFilterType_SLOT_WIN"_qs));
        QTRY_COMPARE(count(kTransactionPagesList), 1);
        QTRY_VERIFY(!page->isLoading());
        // Four rows were loaded and none is a SLOT_WIN, so the list counts as empty although the
        // answer was not.
        QCOMPARE(page->list()->shown(), LoadState::empty);
        QTRY_VERIFY(find(u"transactionHistoryFilteredEmpty"_qs));
        QVERIFY(!find(u"transactionHistoryEmpty"_qs));
        // One turn of the event loop, so that a follow-up request already scheduled would be sent
        // and counted.
        QTest::qWait(0);
        QCOMPARE(count(kTransactionPagesList), 1);

        // The selected chip again selects none.
        click(find<QPushButton>(u"transactionFilterType_SLOT_WIN"_qs));
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->selectedType(), std::nullopt);
        // All four rows are back once no kind is chosen.
        QCOMPARE(shownIds().size(), 4);
    }

    // A given last decides whatever the number of rows: 24 with true end, 3 with false go on.
    // Without it the number is compared with the page size, which is 24 at this width: 23 rows
    // end, 24 go on. No content counts as no rows.
    void pagingRules_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("more");
        QTest::newRow("last true, full") << pageWire(rowsFrom(1, 24), true) << false;
        QTest::newRow("no last, short") << pageWire(rowsFrom(1, 23)) << false;
        QTest::newRow("no last, full") << pageWire(rowsFrom(1, 24)) << true;
        QTest::newRow("last false, short") << pageWire(rowsFrom(1, 3), false) << true;
        QTest::newRow("no content") << QByteArray("{}") << false;
    }

    // The width of 1280 matters, as the rows are counted against its page size of 24.
    void pagingRules()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, more);
        m_server.onJson("POST", kTransactionPagesList, answer);
        auto *page = openHistory(1280);
        QVERIFY(page);
        QCOMPARE(page->hasMore(), more);
        // Knowing that there is more does not load it: the page number stays at 1.
        QCOMPARE(page->currentPage(), 1);
    }

    // A server that answers page 2 with the rows of page 1 must not lead to an endless list of
    // repeats.
    void aRepeatedPageEndsPaging()
    {
        m_server.on("POST", kTransactionPagesList, canned(pageWire(rowsFrom(1, 24))));
        m_server.enqueue("POST", kTransactionPagesList, canned(pageWire(rowsFrom(1, 24))));
        auto *page = openHistory(1280);
        QVERIFY(page);
        QVERIFY(page->hasMore());
        // With false the next page is added to the rows instead of starting over.
        QVERIFY(runTask(page->loadTransactions(false)).ok());
        QCOMPARE(count(kTransactionPagesList), 2);
        QVERIFY(bodies(kTransactionPagesList)[1]["page"] == Json(2));
        // The ids are known already, so the count stays at 24 and does not become 48.
        QCOMPARE(page->transactions().size(), 24);
        // The answer was a full page without last, which alone would mean more; that it brought
        // nothing new ends the paging.
        QVERIFY(!page->hasMore());
        // Once there is no more, a further call ends well without sending anything.
        QVERIFY(runTask(page->loadTransactions(false)).ok());
        QCOMPARE(count(kTransactionPagesList), 2);
    }

    // A failure of a later page is told in a toast, not in the list, as the rows already shown are
    // still good.
    void aLaterPageFailureKeepsTheRows()
    {
        m_server.on("POST", kTransactionPagesList, canned(pageWire(rowsFrom(1, 24))));
        m_server.enqueue("POST", kTransactionPagesList, canned(R"({"message":"busy"})", 503));
        auto *page = openHistory(1280);
        QVERIFY(page);
        QVERIFY(runTask(page->loadTransactions(false)).ok());
        QCOMPARE(page->transactions().size(), 24);
        QCOMPARE(page->list()->shown(), LoadState::content);
        QVERIFY(!page->errorText());
        // Still more, because the failed page has not been shown; only so can it be asked for
        // again.
        QVERIFY(page->hasMore());
        AppToastWidget *snack = AppToast::current(page);
        QVERIFY(snack);
        QVERIFY(snack->isPersistent());
        // The server's words, not the failure's program text.
        QCOMPARE(snack->message(), porlu::l10n::catalogue().transactionLoadFailed() + u": busy"_qs);

        // Its Retry asks for the same page again.
        m_server.onJson("POST", kTransactionPagesList, pageWire(rowsFrom(100, 5), true));
        auto *action = snack->findChild<QPushButton *>();
        QVERIFY(action);
        QCOMPARE(action->text(), porlu::l10n::catalogue().walletRetry());
        click(action);
        QTRY_COMPARE(count(kTransactionPagesList), 3);
        // The 24 rows from before and the 5 of the repeated page.
        QTRY_COMPARE(page->transactions().size(), 29);
        // Page 2 a second time: a failed load must not move the page number on, or its rows would
        // be skipped.
        QVERIFY(bodies(kTransactionPagesList)[2]["page"] == Json(2));
    }

    // With no rows to keep, a failure takes the list's place, and its button loads the first page
    // again.
    void aFirstPageFailureShowsTheErrorView()
    {
        m_server.onJson("POST", kTransactionPagesList, R"({"message":"down"})", 500);
        auto *page = openHistory();
        QVERIFY(page);
        QCOMPARE(page->list()->shown(), LoadState::error);
        QVERIFY(page->errorText()->startsWith(porlu::l10n::catalogue().transactionLoadFailed() + u": "_qs));
        QTRY_VERIFY(find(u"transactionHistoryError"_qs));
        // The same path now answers well, so the retry alone makes the difference.
        m_server.onJson("POST", kTransactionPagesList, pageWire(rowsFrom(1, 2), true));
        click(find<QPushButton>(u"transactionRetryButton"_qs));
        QTRY_COMPARE(page->list()->shown(), LoadState::content);
        QCOMPARE(shownIds(), (QList<qint64>{1, 2}));
    }

    // A failure of the first page reads as words with its retry: never the failure's program text, never an
    // empty history (a page whose content is no list).
    void aFirstPageFailureReadsAsWords_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("words"); // after the load-failed text; empty: that text alone
        // The status is 200 and the body is valid JSON, but content is an object. Taking that for
        // no rows would show an empty history.
        QTest::newRow("content that is no list")
            << 200 << QByteArray(R"({"totalElements":3,"content":{"id":1}})") << QString();
        // The body holds no message to quote, so its HTML must not appear and the general text
        // stands alone.
        QTest::newRow("a server failure without words") << 502 << QByteArray("<html>Bad gateway</html>") << QString();
        QTest::newRow("a server failure with words")
            << 500 << QByteArray(R"({"message":"Ledger offline","details":null})") << u"Ledger offline"_qs;
    }

    // The expected text is the general one, followed by a colon and the server's message only
    // where the body has one.
    void aFirstPageFailureReadsAsWords()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, words);
        // canned labels the HTML row as JSON too, so the page has to cope with a body that is not
        // what its type says.
        m_server.on("POST", kTransactionPagesList, canned(body, status));
        auto *page = openHistory();
        QVERIFY(page);
        QCOMPARE(page->list()->shown(), LoadState::error);
        const QString loadFailed = porlu::l10n::catalogue().transactionLoadFailed();
        QCOMPARE(page->errorText().value_or(QString()), words.isEmpty() ? loadFailed : loadFailed + u": "_qs + words);
        QTRY_VERIFY(find(u"transactionHistoryError"_qs));
        QVERIFY(find<QPushButton>(u"transactionRetryButton"_qs));
    }

    // Blanks around the value are ignored, but its case is not: " PARTNER_COMMISSION " is taken
    // and "withdraw" is not. What is not a kind to choose by leaves all kinds selected.
    void theRouteKindSelectsAChip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("selected");
        QTest::newRow("WITHDRAW") << u"WITHDRAW"_qs << u"transactionFilterType_WITHDRAW"_qs;
        QTest::newRow("withdraw") << u"withdraw"_qs << u"transactionFilterAllChip"_qs;
        QTest::newRow("blank") << u"  "_qs << u"transactionFilterAllChip"_qs;
        QTest::newRow("fallback member") << u"unknown_default_open_api"_qs << u"transactionFilterAllChip"_qs;
        QTest::newRow("PARTNER_COMMISSION") << u" PARTNER_COMMISSION "_qs << u"transactionClearFilterChip"_qs;
    }

    // The kind comes as the route's text, and the page turns it into a choice before the first
    // load.
    void theRouteKindSelectsAChip()
    {
        QFETCH(QString, value);
        QFETCH(QString, selected);
        auto *page = openHistory(1280, value);
        QVERIFY(page);
        auto *chip = find<QPushButton>(selected);
        QVERIFY(chip);
        // PARTNER_COMMISSION has no chip of its own to be checked. The clear chip shows that a
        // filter is set, and the page is asked which kind it is.
        if (selected != u"transactionClearFilterChip")
            QVERIFY(chip->isChecked());
        else
            QCOMPARE(page->selectedType(), std::optional(porlu::api::TransactionTypeEnum::PARTNER_COMMISSION));
    }

    // Clearing the range in the sheet changes the days at once but loads only on confirming, so
    // the sheet can be worked through without a request per step.
    void clearedDaysLoadNothingUntilConfirm()
    {
        auto *page = openHistory();
        QVERIFY(page);
        pickDays(QDate(2026, 1, 3), QDate(2026, 1, 9));
        // The opening and the picked range, one request each.
        QTRY_COMPARE(count(kTransactionPagesList), 2);
        QTRY_VERIFY(!page->isLoading());
        page->openFilterSheet();
        QTRY_VERIFY(page->filterSheet());
        click(page->filterSheet()->findChild<QToolButton *>(u"transactionClearDateButton"_qs));
        QTRY_VERIFY(!page->startDay() && !page->endDay());
        // Gives a load already scheduled by the clearing the chance to show up in the count.
        QTest::qWait(0);
        QCOMPARE(count(kTransactionPagesList), 2);
        QTRY_VERIFY(page->filterSheet()->findChild<QPushButton *>(u"transactionFilterConfirmButton"_qs));
        click(page->filterSheet()->findChild<QPushButton *>(u"transactionFilterConfirmButton"_qs));
        QTRY_COMPARE(count(kTransactionPagesList), 3);
        // The third request has no days, so it is the cleared range that was confirmed and not the
        // old one.
        QVERIFY(bodies(kTransactionPagesList)[2]["startDate"].is_null());
        QTRY_VERIFY(!page->filterSheet());
    }

    void aNewDayRangeOvertakesAHeldLoad()
    {
        // The second answer (of the old selection) is held; the new range's answer comes first.
        m_server.on("POST", kTransactionPagesList, canned(pageWire(rowsFrom(1, 3), true)));
        // One answer per step, in this order: the opening, the kind's reload, which is held, and
        // the range's reload.
        m_server.enqueue("POST", kTransactionPagesList, canned(pageWire(rowsFrom(50, 4), true), 200, true));
        m_server.enqueue("POST", kTransactionPagesList, canned(pageWire(rowsFrom(90, 2), true)));
        auto *page = openHistory();
        QVERIFY(page);
        page->toggleType(porlu::api::TransactionTypeEnum::DEPOSIT);
        // The held answer must be taken by the kind's request before the range is picked;
        // otherwise the answers would go to the wrong loads.
        QVERIFY(m_server.waitForHeldReplies(1));
        pickDays(QDate(2026, 1, 3), QDate(2026, 1, 9));
        QTRY_COMPARE(count(kTransactionPagesList), 3);
        // The rows are deposits like the chosen kind, so the filter hides none of them.
        QTRY_COMPARE(shownIds(), (QList<qint64>{90, 91}));
        m_server.releaseHeldReplies();
        // Time for the released answer to come in. It carries the ids 50 to 53, which must not
        // take the place of 90 and 91.
        QTest::qWait(50);
        QCOMPARE(shownIds(), (QList<qint64>{90, 91}));
        QCOMPARE(page->currentPage(), 1);
    }

    // ---- history: rows ----

    void rowsShowSignsColoursAndArrows_data()
    {
        // The amounts cover zero, below and above. Two payments share an icon but differ in
        // colour, and two receipts of 12.5 share a colour but differ in icon, so neither can be
        // derived from the other.
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("arrow");
        // The icon is the kind's, the colour and the sign the amount's.
        QTest::newRow("zero") << QByteArray("PAYMENT") << QByteArray("0") << u"0.00 USDT"_qs << u"muted"_qs
                              << u"payment"_qs;
        QTest::newRow("-5") << QByteArray("PAYMENT") << QByteArray("-5") << u"-5.00 USDT"_qs << u"error"_qs
                            << u"payment"_qs;
        QTest::newRow("RECEIVE 12.5") << QByteArray("RECEIVE") << QByteArray("12.5") << u"+12.50 USDT"_qs
                                      << u"tertiary"_qs << u"arrow_downward"_qs;
        QTest::newRow("BET_WIN 12.5") << QByteArray("BET_WIN") << QByteArray("12.5") << u"+12.50 USDT"_qs
                                      << u"tertiary"_qs << u"casino"_qs;
        QTest::newRow("WITHDRAW -20") << QByteArray("WITHDRAW") << QByteArray("-20") << u"-20.00 USDT"_qs << u"error"_qs
                                      << u"arrow_upward"_qs;
        QTest::newRow("REFUND 5") << QByteArray("REFUND") << QByteArray("5") << u"+5.00 USDT"_qs << u"tertiary"_qs
                                  << u"replay"_qs;
    }

    // The colour column holds the name of a theme role, which is turned into the colour of the
    // page's own scheme.
    void rowsShowSignsColoursAndArrows()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, amount);
        QFETCH(QString, shown);
        QFETCH(QString, colour);
        QFETCH(QString, arrow);
        // One row with the id 9, which gives it the name transactionRow_9.
        m_server.onJson("POST", kTransactionPagesList, pageWire({txWire(9, type, amount)}, true));
        auto *page = openHistory();
        QVERIFY(page);
        QWidget *row = nullptr;
        QTRY_VERIFY((row = find(u"transactionRow_9"_qs)));
        auto *label = row->findChild<QLabel *>(u"transactionRowAmount"_qs);
        QCOMPARE(label->text(), shown);
        const AppColorScheme &scheme = kitScheme(page);
        // Anything but error and tertiary is the muted tone: the ordinary text colour at half
        // opacity, used for an amount of zero.
        const QColor expected = colour == u"error"      ? scheme.error
                                : colour == u"tertiary" ? scheme.tertiary
                                                        : withOpacity(scheme.onSurface, 0.5);
        QCOMPARE(label->palette().color(QPalette::WindowText), expected);
        auto *icon = row->findChild<IconDisc *>(u"transactionRowIcon"_qs);
        QVERIFY(icon);
        QCOMPARE(icon->iconName(), arrow);
    }

    void rowsShowTheRemarkOnlyWithoutADescription_data()
    {
        // Only a null or missing description lets the remark through. An empty one counts as
        // given, so the remark stays hidden and the line shows a single space, as it does when
        // there is neither.
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("shown");
        QTest::newRow("null description") << QByteArray(R"(,"description":null,"remark":"note")") << u"note"_qs;
        QTest::newRow("empty description") << QByteArray(R"(,"description":"","remark":"note")") << u" "_qs;
        QTest::newRow("description") << QByteArray(R"(,"description":"Order 7","remark":"note")") << u"Order 7"_qs;
        QTest::newRow("neither") << QByteArray() << u" "_qs;
    }

    // Goes by the row's texts, which text() finds below the row and not in the whole page.
    void rowsShowTheRemarkOnlyWithoutADescription()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, shown);
        m_server.onJson("POST", kTransactionPagesList, pageWire({txWire(9, "DEPOSIT", "1", extra)}, true));
        QVERIFY(openHistory());
        QWidget *row = nullptr;
        QTRY_VERIFY((row = find(u"transactionRow_9"_qs)));
        QCOMPARE(text(row, u"transactionRowDescription"_qs), shown);
        QCOMPARE(text(row, u"transactionRowTime"_qs), u"2026-01-20 08:30:00"_qs);
    }

    // One name per kind wherever an entry shows: the history's row and chip, the detail page and the wallet's
    // recent rows. "Receive" is the wallet's deposit action, so a RECEIVE entry is a receipt.
    void oneNamePerKind_data()
    {
        // The last row holds a kind that the client does not know and checks only the label
        // functions.
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QString>("name");
        QTest::newRow("RECEIVE") << QByteArray("RECEIVE") << u"Receipt"_qs;
        QTest::newRow("STAKING") << QByteArray("STAKING") << u"Staking"_qs;
        QTest::newRow("UNSTAKING") << QByteArray("UNSTAKING") << u"Unstaking"_qs;
        QTest::newRow("MANUAL_ADJUST") << QByteArray("MANUAL_ADJUST") << u"Manual Adjust"_qs;
        QTest::newRow("BET_WIN") << QByteArray("BET_WIN") << u"Bet Win"_qs;
        QTest::newRow("PARTNER_COMMISSION") << QByteArray("PARTNER_COMMISSION") << u"Partner commission"_qs;
        QTest::newRow("unknown") << QByteArray("SOMETHING_NEW") << u"Transaction type pending"_qs;
    }

    // Compares the label function, the look, the history's row and the detail for one kind, so a
    // name changed in one place alone is noticed.
    void oneNamePerKind()
    {
        using Kind = porlu::api::TransactionTypeEnum;
        QFETCH(QByteArray, wire);
        QFETCH(QString, name);
        // A text that is no known kind gives no value and is replaced by the fallback member,
        // whose label says that the type is pending.
        const Kind kind = Kind::fromWireText(QString::fromLatin1(wire)).value_or(Kind(Kind::unknown_default_open_api));
        QCOMPARE(transactionTypeLabel(kind), name);
        // Two kinds have a name but no chip: the partner commission and the fallback.
        QCOMPARE(transactionFilterTypes().contains(kind),
                 kind != Kind::PARTNER_COMMISSION && kind != Kind::unknown_default_open_api);
        porlu::api::Transaction record;
        record.type = kind;
        QCOMPARE(transactionLook(record).name, name);
        // A kind outside the vocabulary never reaches a page: its record does not read.
        if (kind == Kind::unknown_default_open_api)
            return;

        // The same name, icon, amount and time on the history's row and the detail (the wallet's recent rows
        // build from the same look).
        m_server.onJson("POST", kTransactionPagesList, pageWire({txWire(9, wire, "1")}, true));
        QVERIFY(openHistory());
        QWidget *row = nullptr;
        QTRY_VERIFY((row = find(u"transactionRow_9"_qs)));
        QCOMPARE(text(row, u"transactionRowLabel"_qs), name);
        // The texts are copied now, because opening the detail below destroys the history page
        // with this row.
        const QString icon = row->findChild<IconDisc *>(u"transactionRowIcon"_qs)->iconName();
        QCOMPARE(icon, transactionKindIcon(kind));
        const QString amount = text(row, u"transactionRowAmount"_qs);
        const QString time = text(row, u"transactionRowTime"_qs);
        QCOMPARE(amount, u"+1.00 USDT"_qs);
        // The detail has its own request, so it is given the same record as the list.
        m_server.onJson("GET", "/transactions/9", txWire(9, wire, "1"));
        QVERIFY(openDetail(u"9"_qs));
        auto *card = find(u"transactionDetailSummaryCard"_qs);
        QVERIFY(card);
        QCOMPARE(text(card, u"transactionDetailType"_qs), name);
        QCOMPARE(card->findChild<IconDisc *>(u"transactionDetailIcon"_qs)->iconName(), icon);
        QCOMPARE(text(card, u"transactionDetailAmount"_qs), amount);
        QCOMPARE(text(card, u"transactionDetailTime"_qs), time);
    }

    // The kind can be shown but not picked: its row has the proper name while no chip for it
    // exists.
    void aPartnerCommissionRowReadsItsName()
    {
        m_server.onJson("POST", kTransactionPagesList, pageWire({txWire(9, "PARTNER_COMMISSION", "3")}, true));
        QVERIFY(openHistory());
        QWidget *row = nullptr;
        QTRY_VERIFY((row = find(u"transactionRow_9"_qs)));
        QCOMPARE(text(row, u"transactionRowLabel"_qs), u"Partner commission"_qs);
        QVERIFY(!find(u"transactionFilterType_PARTNER_COMMISSION"_qs));
    }

    // The rows cover an entry with a description, one with only a remark and one with neither, as
    // well as positive, negative and zero amounts.
    void historyRenders()
    {
        m_server.onJson(
            "POST", kTransactionPagesList,
            pageWire({txWire(1, "DEPOSIT", "120", R"(,"description":"USDT deposit")"),
                      txWire(2, "PAYMENT", "-62.45", R"(,"description":"Order SO20118")"),
                      txWire(3, "BET", "-5", R"(,"remark":"Prediction market 7")"), txWire(4, "MANUAL_ADJUST", "0")},
                     true));
        // Opened with a kind from the route and then switched to all, so row 4, an adjustment,
        // appears only after the reload.
        QVERIFY(openHistory(1280, u"PAYMENT"_qs));
        QTRY_VERIFY(find(u"transactionRow_2"_qs));
        click(find<QPushButton>(u"transactionFilterAllChip"_qs));
        QTRY_VERIFY(find(u"transactionRow_4"_qs));
        save(u"transaction_history"_qs);
        history()->openFilterSheet();
        QTRY_VERIFY(history()->filterSheet());
        // With the sheet open, save() takes the active modal window, if there is one, in place of
        // the page.
        save(u"transaction_history_filter_sheet"_qs);
        // The palette is changed before a new page is opened, so that page is built dark; cleanup
        // restores the light one.
        qApp->setPalette(AppTheme::darkTheme().palette());
        QVERIFY(openHistory(600));
        QTRY_VERIFY(find(u"transactionRow_4"_qs));
        save(u"transaction_history_dark_narrow"_qs);
    }

    // ---- detail ----

    void aNonNumericIdIsNotAsked()
    {
        // An id that is no number cannot belong to a transaction, so the page goes straight to not
        // found.
        auto *page = openDetail(u"abc"_qs);
        QVERIFY(page);
        // Covers requests to all paths; init has removed those of the sign-in from the log.
        QCOMPARE(m_server.requests().size(), 0);
        QCOMPARE(page->pageLoad().state(), LoadState::notFound);
        QVERIFY(find(u"transactionDetailEmptyState"_qs));
        QVERIFY(find(u"transactionDetailBackActionButton"_qs));
        // Nothing was asked, yet the user is told in the same words as after a failed request.
        QCOMPARE(toast(), porlu::l10n::catalogue().transactionLoadFailed());
    }

    void anEmptyAnswerIsNotFoundWithoutASnackBar()
    {
        // A 200 without a body: the server did answer, there is just no such transaction. That is
        // why no toast is expected here.
        m_server.on("GET", "/transactions/42", canned({}, 200));
        auto *page = openDetail(u"42"_qs);
        QVERIFY(page);
        QCOMPARE(count("/transactions/42"), 1);
        QCOMPARE(page->pageLoad().state(), LoadState::notFound);
        QVERIFY(find(u"transactionDetailEmptyState"_qs));
        QCOMPARE(toast(), QString());
    }

    // Ends in the same state as the empty answer; the toast is what tells the two apart. It holds
    // the general text without the server's "gone".
    void aFailedRequestIsNotFoundWithASnackBar()
    {
        m_server.onJson("GET", "/transactions/42", R"({"message":"gone"})", 404);
        auto *page = openDetail(u"42"_qs);
        QVERIFY(page);
        QCOMPARE(page->pageLoad().state(), LoadState::notFound);
        QCOMPARE(toast(), porlu::l10n::catalogue().transactionLoadFailed());
    }

    // The kind is RECEIVE in all rows, so the icon must stay the same while colour and sign follow
    // the amount, even for -5.
    void detailTones_data()
    {
        QTest::addColumn<QByteArray>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("arrow");
        // The kind's icon whatever the amount; the amount's sign for its colour, as in the history.
        QTest::newRow("zero") << QByteArray("0") << u"0.00 USDT"_qs << u"muted"_qs << u"arrow_downward"_qs;
        QTest::newRow("12.5") << QByteArray("12.5") << u"+12.50 USDT"_qs << u"tertiary"_qs << u"arrow_downward"_qs;
        QTest::newRow("-5") << QByteArray("-5") << u"-5.00 USDT"_qs << u"error"_qs << u"arrow_downward"_qs;
    }

    // Besides the tone it checks the rows of the card: the id, both balances and the description.
    void detailTones()
    {
        QFETCH(QByteArray, amount);
        QFETCH(QString, shown);
        QFETCH(QString, tone);
        QFETCH(QString, arrow);
        m_server.onJson("GET", "/transactions/42", txWire(42, "RECEIVE", amount, R"(,"remark":"from a friend")"));
        auto *page = openDetail(u"42"_qs);
        QVERIFY(page);
        auto *card = find(u"transactionDetailSummaryCard"_qs);
        QVERIFY(card);
        QCOMPARE(text(card, u"transactionDetailAmount"_qs), shown);
        QCOMPARE(text(card, u"transactionDetailType"_qs), u"Receipt"_qs);
        QCOMPARE(text(card, u"transactionDetailTime"_qs), u"2026-01-20 08:30:00"_qs);
        const AppColorScheme &scheme = kitScheme(page);
        // The same three roles as in the history's rows, so an entry has one colour in both
        // places.
        const QColor expected = tone == u"muted"   ? withOpacity(scheme.onSurface, 0.5)
                                : tone == u"error" ? scheme.error
                                                   : scheme.tertiary;
        QCOMPARE(card->findChild<QLabel *>(u"transactionDetailAmount"_qs)->palette().color(QPalette::WindowText),
                 expected);
        QCOMPARE(card->findChild<IconDisc *>(u"transactionDetailIcon"_qs)->iconName(), arrow);
        QCOMPARE(text(card, u"transactionDetailIdRowValue"_qs), u"42"_qs);
        // The wire's 100 and 112.5 are shown with two decimals and the currency.
        QCOMPARE(text(card, u"transactionDetailBeforeRowValue"_qs), u"100.00 USDT"_qs);
        QCOMPARE(text(card, u"transactionDetailAfterRowValue"_qs), u"112.50 USDT"_qs);
        // The record has only a remark, which takes the place of the missing description.
        QCOMPARE(text(card, u"transactionDetailDescriptionRowValue"_qs), u"from a friend"_qs);
    }

    void theDescriptionRow_data()
    {
        // An empty or blank description hides the row and does not let the remark through; only
        // null does. The blanks around " Order 7 " are kept, so trimming serves the decision alone
        // and not the display.
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("shown"); // empty: no row
        QTest::newRow("empty description") << QByteArray(R"(,"description":"","remark":"note")") << QString();
        QTest::newRow("blank description") << QByteArray(R"(,"description":"   ","remark":"note")") << QString();
        QTest::newRow("null description") << QByteArray(R"(,"description":null,"remark":"note")") << u"note"_qs;
        QTest::newRow("padded") << QByteArray(R"(,"description":" Order 7 ")") << u" Order 7 "_qs;
    }

    // An empty expected text means that the row itself must be absent, not that it is there
    // without a text.
    void theDescriptionRow()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, shown);
        m_server.onJson("GET", "/transactions/42", txWire(42, "DEPOSIT", "1", extra));
        QVERIFY(openDetail(u"42"_qs));
        QCOMPARE(static_cast<bool>(find(u"transactionDetailDescriptionRow"_qs)), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(text(m_page.get(), u"transactionDetailDescriptionRowValue"_qs), shown);
    }

    // What is copied is the bare id, without a label or grouping, so it can be pasted into a
    // search.
    void copyingPutsTheDigitsOnTheClipboard()
    {
        m_server.onJson("GET", "/transactions/4015", txWire(4015, "DEPOSIT", "1"));
        QVERIFY(openDetail(u"4015"_qs));
        click(find<QToolButton>(u"transactionDetailCopyIdButton"_qs));
        QCOMPARE(QApplication::clipboard()->text(), u"4015"_qs);
        AppToastWidget *snack = AppToast::current(m_page.get());
        QVERIFY(snack);
        QCOMPARE(snack->message(), porlu::l10n::catalogue().transactionIdCopiedToClipboard());
        // A short notice of two seconds, unlike the toast of a failed page, which stays.
        QCOMPARE(snack->durationMs(), 2000);
        // Copying leaves the row's text as it was; the confirmation is in the toast.
        QCOMPARE(text(m_page.get(), u"transactionDetailIdRowValue"_qs), u"4015"_qs);
    }

    // One row for the button of a loaded page and one for the button of the not-found view,
    // reached with an id that is never asked for.
    void backLeavesTheWalletTabAndTheHistory_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("id");
        QTest::newRow("app bar") << u"transactionDetailBackToListButton"_qs << u"42"_qs;
        QTest::newRow("not found") << u"transactionDetailBackActionButton"_qs << u"abc"_qs;
    }

    // The detail is the router's only entry, as after a direct link, so there is nothing to pop
    // and the back has to build the stack itself.
    void backLeavesTheWalletTabAndTheHistory()
    {
        QFETCH(QString, button);
        QFETCH(QString, id);
        m_server.onJson("GET", "/transactions/42", txWire(42, "DEPOSIT", "1"));
        // Gives the router its starting stack. The page that is clicked is the separate one opened
        // below, which works on the same router.
        QVERIFY(runTask(router().replaceAll({TransactionDetailRoute(id)})).ok());
        QVERIFY(m_auth.guardClock.passTheLoopWindow());
        QVERIFY(openDetail(id));
        click(find(button));
        // The order counts: the home lies below and the history on top, so a second back leads on
        // to the wallet.
        QTRY_COMPARE(router().stackNames(),
                     (QStringList{UserHomeRoute::name.toString(), TransactionHistoryRoute::name.toString()}));
        // The home is the first entry here, not the last; its argument must name the wallet tab.
        const auto *home = router().stack().first().data.route.argsAs<UserHomeRouteArgs>();
        QVERIFY(home);
        QCOMPARE(home->initialTab, std::optional<UnifiedTabType>(UnifiedTabType::wallet));
    }

    // The record has a description and a negative amount, so the picture shows the error tone and
    // the optional row.
    void detailRenders()
    {
        m_server.onJson("GET", "/transactions/4014",
                        txWire(4014, "PAYMENT", "-62.45", R"(,"description":"Order SO20118")"));
        QVERIFY(openDetail(u"4014"_qs));
        save(u"transaction_detail"_qs);
    }
};

// Supplies main() for the class; its moc output is included afterwards, as the Q_OBJECT class is
// defined in this .cpp.
QTEST_MAIN(TransactionPagesTest)
#include "tst_transaction_pages.moc"
