// The staking pages with real widgets offscreen against the fake marketplace server: the orders' search tried
// three times on the page's own clock, its toast chosen by the kind of failure, the cards and the filters; the
// staking terms' checks, their update and the estimate; and renders light and dark.
#include "admin_test_support.h"
#include "api_barrier.h"

#include "features/admin/finance/admin_staking_config_page.h"
#include "features/admin/finance/money_flow_detail_dialog.h"
#include "features/admin/finance/stake_management_page.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_clock.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/api/admin_staking_api.h"
#include "porlu/api/api/staking_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/json.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include "test_metatypes.h"

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;

namespace {

// Stands in for the toast display and keeps each text in the order shown, so a test can tell no
// toast, one toast and two apart. The integer argument is ignored.
class StakingPresenter : public core::IErrorPresenter
{
public:
    QStringList errors;
    QStringList successes;
    void showError(QString text, int) override { errors.append(text); }
    void showSuccess(QString text, int) override { successes.append(text); }
};

// The amount is pasted in as a bare JSON number, so "10.9" reaches the page exactly as typed.
// Nothing is escaped, and extra must begin with its own comma because it follows the last member
// directly.
QByteArray stakeJson(const QByteArray &id, qint64 user, const QByteArray &amount, const QByteArray &status,
                     const QByteArray &extra = {})
{
    return "{\"id\":\"" + id + "\",\"userId\":" + QByteArray::number(user) + ",\"amount\":" + amount
           + ",\"currency\":\"USDT\",\"status\":\"" + status
           + "\",\"applyTime\":\"2026-01-09T14:30:00Z\",\"startTime\":\"2026-01-10T00:00:00Z\"" + extra + "}";
}

// Passing no total leaves totalElements out altogether, which is a different answer from a total
// of 0.
QByteArray stakePage(const QList<QByteArray> &items, std::optional<int> total)
{
    QByteArray page = "{\"content\":[" + items.join(',') + "]";
    if (total)
        page += ",\"totalElements\":" + QByteArray::number(*total);
    return page + "}";
}

porlu::test::CannedReply adminStakingReply(const QByteArray &body, int status = 200)
{
    porlu::test::CannedReply canned;
    canned.status = status;
    canned.body = body;
    return canned;
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so the rows share only the harness and
// the presenter; state, clock and page are made anew.
class AdminStakingTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    StakingPresenter m_presenter;
    // Owns whichever page is open. Opening another one destroys the page before it, and pointers
    // to that page then dangle.
    std::unique_ptr<QWidget> m_page;
    // Shared with the orders page, so its loading flag and total can still be read after the page
    // is destroyed.
    std::shared_ptr<AdminPageState> m_state;
    // The orders page runs its waits on this very object, so the page has to be destroyed before
    // the clock.
    std::unique_ptr<core::ManualKitClock> m_clock;

    // Matches method and path exactly and counts what the server has recorded so far. A count that
    // should stay unchanged means something only after crossApiBarrier().
    int requestCount(const QByteArray &method, const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_h.server.requests())
            count += request.method == method && request.path == path;
        return count;
    }
    // Later matches overwrite earlier ones. The result is a default Json both when nothing matched
    // and when the last match could not be parsed.
    Json lastBody(const QByteArray &method, const QByteArray &path) const
    {
        Json body;
        for (const auto &request : m_h.server.requests()) {
            if (request.method == method && request.path == path)
                body = api::tryParseJson(request.body).value_or(Json());
        }
        return body;
    }
    // Needs the state and clock that init() makes. The returned pointer is only borrowed from
    // m_page.
    StakeManagementPage *openOrders(int width = 1280)
    {
        auto *page = new StakeManagementPage(m_h.locator().get<api::StakingApi>(), *m_clock, nullptr, m_state);
        m_page.reset(page);
        page->resize(width, 800);
        page->show();
        return page;
    }
    AdminStakingConfigPage *openConfig(int width = 1280)
    {
        auto *page = new AdminStakingConfigPage(m_h.locator().get<api::AdminStakingApi>(), nullptr);
        m_page.reset(page);
        page->resize(width, 900);
        page->show();
        return page;
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip the test functions. The presenter is installed as a bare
    // pointer to a member, so cleanupTestCase() takes it out again before this object goes.
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        core::ErrorDisplayHelper::setPresenter(&m_presenter);
    }
    void cleanupTestCase() { core::ErrorDisplayHelper::setPresenter(nullptr); }
    void init()
    {
        QVERIFY(m_h.start());
        m_state = std::make_shared<AdminPageState>();
        m_clock = std::make_unique<core::ManualKitClock>();
        m_presenter.errors.clear();
        m_presenter.successes.clear();
        // The helper's memory of recent messages is not part of this object and would outlast a
        // test, so it is emptied along with the lists.
        core::ErrorDisplayHelper::clearRecentMessages();
        // The total of 41 differs from the three orders sent, so a test can tell the server's
        // total from a count of rows. Only STK1 carries earned rewards.
        m_h.server.onJson(
            "POST", "/staking/search",
            stakePage({stakeJson("STK1", 1005, "10.9", "STAKING", R"(,"earnedRewards":1.5)"),
                       stakeJson("STK2", 1001, "20.5", "COMPLETED"), stakeJson("stk3", 1006, "1234.567", "STAKING")},
                      41));
        m_h.server.onJson("GET", "/admin/staking/config",
                          R"({"annualInterestRate":5.5,"minStakingAmount":10,"updatedAt":"2026-01-01T00:00:00Z"})");
        // Carries a total and a count but no average, which theTermsAreSentAndShownAgain() relies
        // on.
        m_h.server.onJson("GET", "/admin/staking/next-interest-estimate",
                          R"({"totalEstimatedInterest":1.929041,"estimatedStakingCount":2,)"
                          R"("totalStakedAmount":12800.5,"nextSettlementTime":"2026-01-13T00:00:00Z"})");
    }
    void cleanup()
    {
        // The page goes first, while the server and clock it uses still exist. The theme is set
        // back last because a renders() row may have left it dark.
        m_page.reset();
        m_h.stop();
        m_clock.reset();
        AdminHarness::useTheme(false);
    }

    void theSearchIsTriedThreeTimesOnThePagesClock()
    {
        // Removes the standing answer from init(), leaving the three queued ones to be used in
        // order: 503, 503, then one order without a total.
        m_h.server.clearReplies();
        m_h.server.enqueue("POST", "/staking/search", adminStakingReply(R"({"message":"busy"})", 503));
        m_h.server.enqueue("POST", "/staking/search", adminStakingReply(R"({"message":"busy"})", 503));
        m_h.server.enqueue("POST", "/staking/search",
                           adminStakingReply(stakePage({stakeJson("STK9", 1001, "5", "STAKING")}, {})));
        // Created before the page opens, so the reply to the page's first search cannot slip by
        // unseen.
        porlu::test::ApiReplies replies;
        StakeManagementPage *page = openOrders();
        // The wait begins only once the failure has reached the page. Moving the clock before that
        // would use up time that the page had not started to count.
        QVERIFY(replies.waitFor("/staking/search", 1));
        // The first wait is one second of the page's clock, the second two.
        m_clock->advance(999);
        // Gives a search sent too early the time to reach the server. Without it the count of 1
        // could merely mean that the request was still on its way.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(requestCount("POST", "/staking/search"), 1);
        // Completes the first wait: 999 + 1 = 1000 ms. The second is split the same way, 1999 + 1
        // = 2000 ms, so each limit is checked from both sides.
        m_clock->advance(1);
        QVERIFY(replies.waitFor("/staking/search", 2));
        m_clock->advance(1999);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(requestCount("POST", "/staking/search"), 2);
        // Loading spans all the attempts and the waits between them, not just a request in flight.
        QVERIFY(m_state->isLoading());
        m_clock->advance(1);
        QTRY_COMPARE(page->rows().size(), 1);
        QCOMPARE(requestCount("POST", "/staking/search"), 3);
        // Failed attempts followed by a success stay silent.
        QVERIFY(m_presenter.errors.isEmpty());
        QTRY_VERIFY(!m_state->isLoading());
        // No total from the server: the orders received are the total.
        QCOMPARE(m_state->totalCount(), 1);
        // Each attempt sent the same search.
        for (const auto &request : m_h.server.requests()) {
            if (request.path == "/staking/search")
                QVERIFY(api::tryParseJson(request.body).value_or(Json())["page"] == Json(1));
        }
    }

    void threeFailuresShowOneToastByTheirKind_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("detail");
        const auto &l = l10n::catalogue();
        // Status 200 with a body cut short: decoding failures go through the same three attempts
        // as failed requests.
        QTest::newRow("undecodable answer") << 200 << QByteArray("{\"content\":[") << l.adminStakeLoadFormatError();
        QTest::newRow("a record without its id")
            << 200 << QByteArray(R"({"content":[{"userId":1}]})") << l.adminStakeLoadFormatError();
        QTest::newRow("server failure") << 500 << QByteArray(R"({"message":"boom"})") << l.adminStakeLoadServerError();
        // The message names 500 but the status is 404, so the text for server failures must not be
        // chosen.
        QTest::newRow("not found") << 404 << QByteArray(R"({"message":"code 500 missing"})")
                                   << l.adminStakeLoadApiError();
    }
    void threeFailuresShowOneToastByTheirKind()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, detail);
        // Replaces the answer from init() and stands for every attempt, unlike the queued replies
        // of the test above.
        m_h.server.onJson("POST", "/staking/search", body, status);
        porlu::test::ApiReplies replies;
        StakeManagementPage *page = openOrders();
        QVERIFY(replies.waitFor("/staking/search", 1));
        m_clock->advance(1000);
        QVERIFY(replies.waitFor("/staking/search", 2));
        // Two failures are not yet reported; the toast belongs to the third.
        QVERIFY(m_presenter.errors.isEmpty());
        m_clock->advance(2000);
        QVERIFY(replies.waitFor("/staking/search", 3));
        QTRY_COMPARE(m_presenter.errors.size(), 1);
        QCOMPARE(m_presenter.errors.first(), l10n::catalogue().adminStakeLoadFailed() + u": "_qs + detail);
        QTRY_VERIFY(!m_state->isLoading());
        // Ten more seconds would set off any further wait, so a count still at 3 shows that the
        // page has given up.
        m_clock->advance(10000);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(requestCount("POST", "/staking/search"), 3);
        QVERIFY(page->rows().isEmpty());
    }

    void theKindIsReadFromTheFailureNotItsText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::newRow("format") << int(StakeLoadFailure::format)
                                << std::make_exception_ptr(api::FormatException(u"bad"_qs));
        QTest::newRow("record without a required member")
            << int(StakeLoadFailure::format) << std::make_exception_ptr(api::NullCheckError(u"Staking.id"_qs));
        // A 500 counts as a server failure by its status; its body is an empty object and gives no
        // hint.
        QTest::newRow("500 answer") << int(StakeLoadFailure::server)
                                    << std::make_exception_ptr(api::ApiException(500, u"{}"_qs));
        QTest::newRow("400 answer naming 500")
            << int(StakeLoadFailure::api) << std::make_exception_ptr(api::ApiException(400, u"limit 500"_qs));
        // A transport failure arrives wrapped in an ApiException with status 400. The outer
        // exception decides, so this is an api failure and not other.
        QTest::newRow("connection refused")
            << int(StakeLoadFailure::api)
            << std::make_exception_ptr(api::ApiException::withInner(
                   400, u"Socket operation failed"_qs,
                   std::make_exception_ptr(api::TransportException(api::TransportException::Kind::Socket, u"x"_qs)),
                   QString()));
        // The text holds both "500" and "FormatException", yet the type is a plain runtime_error,
        // so neither word may sway the result.
        QTest::newRow("plain error naming 500")
            << int(StakeLoadFailure::other) << std::make_exception_ptr(std::runtime_error("HTTP 500 FormatException"));
    }
    void theKindIsReadFromTheFailureNotItsText()
    {
        QFETCH(int, kind);
        QFETCH(std::exception_ptr, failure);
        QCOMPARE(int(stakeLoadFailureOf(failure)), kind);
        // For an unclassified failure the user gets the general advice to try again, and the
        // exception's own text is not shown.
        if (kind == int(StakeLoadFailure::other)) {
            QCOMPARE(stakeLoadFailureText(failure),
                     l10n::catalogue().adminStakeLoadFailedWithError(l10n::catalogue().pleaseTryAgainLater()));
        }
    }

    void aPageClosedDuringAWaitTriesNoMore()
    {
        m_h.server.onJson("POST", "/staking/search", R"({"message":"down"})", 500);
        porlu::test::ApiReplies replies;
        openOrders();
        QVERIFY(replies.waitFor("/staking/search", 1));
        // The first attempt has failed and the page is waiting. The 5000 ms that follow exceed
        // both waits together, 1000 + 2000, so a wait that outlived the page would show up as a
        // second request.
        m_page.reset();
        m_clock->advance(5000);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(requestCount("POST", "/staking/search"), 1);
        QVERIFY(m_presenter.errors.isEmpty());
        // The state outlives the page, so closing has to end the loading; otherwise the next page
        // given this state would start out as loading.
        QVERIFY(!m_state->isLoading());
    }

    void theCardsCountTheShownPage()
    {
        StakeManagementPage *page = openOrders();
        QTRY_COMPARE(page->rows().size(), 3);
        QCOMPARE(m_state->totalCount(), 41);
        // Whole units added: 10 + 20 + 1234.
        QCOMPARE(page->statisticTexts(), (QStringList{u"1264"_qs, u"0"_qs, u"2"_qs, u"1"_qs, u"0"_qs}));
        auto *total = page->findChild<AdminStatCard *>(u"stakeStat_totalAmount"_qs);
        QVERIFY(total);
        QTRY_COMPARE(total->value(), u"1264"_qs);
        const QList<AdminCell> cells = page->buildDataRowCells(page->rows().at(2));
        // Amounts in the table are rounded to two decimals and grouped: 1234.567 becomes 1,234.57.
        QCOMPARE(cells.at(2).text, u"1,234.57 USDT"_qs);
        // A reward that is present gets six decimals, 1.5 becoming 1.500000, while a missing one
        // reads 0.00.
        QCOMPARE(StakeManagementPage::rewardText(page->rows().at(0).earnedRewards), u"1.500000"_qs);
        QCOMPARE(StakeManagementPage::rewardText(page->rows().at(1).earnedRewards), u"0.00"_qs);
        QCOMPARE(cells.at(5).text, u"2026-01-10"_qs);
        QCOMPARE(cells.at(6).text, l10n::catalogue().unknown());
        QCOMPARE(page->formatDate(page->rows().at(0).applyTime), u"2026-01-09 14:30:00"_qs);
        // The rows' buttons are laid out after the rows arrive.
        QTRY_VERIFY(page->findChild<QToolButton *>(u"stakeDetail_STK1"_qs));
        click(page->findChild<QToolButton *>(u"stakeDetail_STK1"_qs));
        MoneyFlowDetailDialog *dialog = nullptr;
        // The dialog may appear some time after the click, so the lookup is repeated until it
        // succeeds. The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((dialog = detailDialog()));
        QVERIFY2(dialog->lineTexts().contains(
                     l10n::catalogue().adminStakeEarnedRewardsCurrencyValue(u"1.500000"_qs, u"USDT"_qs)),
                 qPrintable(dialog->lineTexts().join(u" | "_qs)));
        dialog->close();
    }

    void theFiltersReachTheSearch_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QByteArray>("sentUser");
        // Spaces around the number are trimmed. Text that is no number is sent as null, just like
        // an empty field, and does not stop the search.
        QTest::newRow("a user id") << u" 1005 "_qs << QByteArray("1005");
        QTest::newRow("not a number") << u"abc"_qs << QByteArray("null");
        QTest::newRow("empty") << QString() << QByteArray("null");
    }
    void theFiltersReachTheSearch()
    {
        QFETCH(QString, userId);
        QFETCH(QByteArray, sentUser);
        StakeManagementPage *page = openOrders();
        QTRY_COMPARE(page->rows().size(), 3);
        // Lets the opening search be recorded before the list is cleared, so it cannot be counted
        // as the one from onSearch().
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        m_h.server.clearRequests();
        // Starts from page 3 so that the page 1 in the body proves that a new search goes back to
        // the start, while the size of 20 is kept.
        m_state->updatePagination(3, 20);
        page->queryForm().userId = userId;
        page->queryForm().stakingId = u"STK1"_qs;
        page->queryForm().status = u"COMPLETED"_qs;
        page->queryForm().currency = QString();
        page->onSearch();
        QTRY_COMPARE(requestCount("POST", "/staking/search"), 1);
        const Json body = lastBody("POST", "/staking/search");
        QVERIFY(body["page"] == Json(1));
        QVERIFY(body["size"] == Json(20));
        // Compares the dumped text, which also settles the type: a user id sent as a string would
        // appear in quotes and fail.
        QCOMPARE(QByteArray::fromStdString(body["userId"].dump()), sentUser);
        QVERIFY(body["stakingId"] == Json("STK1"));
        QVERIFY(body["status"] == Json("COMPLETED"));
        // An emptied field sends its empty text.
        QVERIFY(body["currency"] == Json(""));
        // Both halves are needed: the member has to be present and null, not left out.
        QVERIFY(body.contains("startDate") && body["startDate"].is_null());
        QVERIFY(body.contains("keyword") && body["keyword"].is_null());
        // Clearing searches again from page 1 with nothing set.
        QTRY_VERIFY(!m_state->isLoading());
        page->onClear();
        QTRY_COMPARE(requestCount("POST", "/staking/search"), 2);
        const Json cleared = lastBody("POST", "/staking/search");
        QVERIFY(cleared["size"] == Json(20));
        // After onClear() the currency is null too, unlike the empty text sent for it in the
        // search before.
        for (const char *key : {"userId", "stakingId", "status", "currency"})
            QVERIFY2(cleared[key].is_null(), key);
    }

    void theTermsAreCheckedBeforeTheyAreSent_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("rateProblem");
        QTest::addColumn<QString>("minimumProblem");
        // Both limits of the rate are allowed, 0 and 100, whereas the minimum must be strictly
        // above 0.
        QTest::newRow("edges pass") << u"100"_qs << u"0.01"_qs << QString() << QString();
        QTest::newRow("zero rate passes") << u"0"_qs << u"1"_qs << QString() << QString();
        QTest::newRow("above a hundred") << u"100.01"_qs << u"5"_qs << u"利率必須在 0-100 之間"_qs << QString();
        QTest::newRow("below zero") << u"-1"_qs << u"5"_qs << u"利率必須在 0-100 之間"_qs << QString();
        QTest::newRow("no minimum") << u"5"_qs << u"0"_qs << QString() << u"金額必須大於 0"_qs;
        QTest::newRow("words") << u"abc"_qs << u"ten"_qs << u"請輸入有效的數值"_qs << u"請輸入有效的數值"_qs;
        // NaN compares false with everything, so a check for below 0 or above 100 alone would let
        // it through. It has to be refused as no valid number.
        QTest::newRow("NaN") << u"NaN"_qs << u"NaN"_qs << u"請輸入有效的數值"_qs << u"請輸入有效的數值"_qs;
        QTest::newRow("Infinity") << u"Infinity"_qs << u"Infinity"_qs << u"請輸入有效的數值"_qs
                                  << u"請輸入有效的數值"_qs;
        // The minimum here is two spaces, and blank text gets the message for an empty field
        // rather than the one for a bad number.
        QTest::newRow("empty") << QString() << u"  "_qs << u"請輸入質押利率"_qs << u"請輸入最低質押金額"_qs;
    }
    void theTermsAreCheckedBeforeTheyAreSent()
    {
        QFETCH(QString, rate);
        QFETCH(QString, minimum);
        QFETCH(QString, rateProblem);
        QFETCH(QString, minimumProblem);
        m_h.server.onJson("PUT", "/admin/staking/config", R"({"annualInterestRate":1,"minStakingAmount":1})");
        AdminStakingConfigPage *page = openConfig();
        // Loading the terms fills in the fields, so the test types only when that is over;
        // otherwise the answer could replace what was typed.
        QTRY_VERIFY(page->config() && !page->isBusy());
        page->rateField()->setText(rate);
        page->minimumField()->setText(minimum);
        click(page->updateButton());
        // Read straight after the click with no waiting, so the checks must finish within the
        // click itself. A field without a problem may have no error text at all, which counts as
        // empty here.
        QCOMPARE(page->rateField()->errorText().value_or(QString()), rateProblem);
        QCOMPARE(page->minimumField()->errorText().value_or(QString()), minimumProblem);
        // One bad field is enough to hold back the whole update.
        const bool sent = rateProblem.isEmpty() && minimumProblem.isEmpty();
        if (sent)
            QTRY_COMPARE(requestCount("PUT", "/admin/staking/config"), 1);
        // Covers both outcomes: a refused update that was sent anyway, and a good one that was
        // sent twice.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(requestCount("PUT", "/admin/staking/config"), sent ? 1 : 0);
    }

    void theTermsAreSentAndShownAgain()
    {
        AdminStakingConfigPage *page = openConfig();
        // Waits for the estimate as well, so the first request for it is already in the count
        // taken further down.
        QTRY_VERIFY(page->config() && !page->isBusy() && page->estimate());
        QCOMPARE(page->rateField()->text(), u"5.5"_qs);
        QCOMPARE(page->minimumField()->text(), u"10"_qs);
        // The fields hold the plain numbers, 5.5 and 10, while the rows show two decimals, 5.50%
        // and 10.00.
        QVERIFY(page->configTexts().contains(u"質押利率 5.50%"_qs));
        QVERIFY(page->configTexts().contains(u"最低質押金額 10.00"_qs));
        QVERIFY(page->estimateTexts().contains(u"預計發放總收益 1.93"_qs));
        QVERIFY(page->estimateTexts().contains(u"預計參與總質押金額 12,800.50"_qs));
        // The average could be worked out as 1.929041 / 2, but the answer does not give one, so no
        // such row may appear.
        QVERIFY(!page->estimateTexts().join(u' ').contains(u"平均每筆預計收益"_qs));
        m_h.server.onJson("PUT", "/admin/staking/config", R"({"annualInterestRate":6,"minStakingAmount":25.5})");
        const int estimates = requestCount("GET", "/admin/staking/next-interest-estimate");
        page->rateField()->setText(u"6"_qs);
        page->minimumField()->setText(u"25.5"_qs);
        click(page->updateButton());
        QTRY_COMPARE(m_presenter.successes, QStringList{u"質押配置更新成功"_qs});
        const Json body = lastBody("PUT", "/admin/staking/config");
        QVERIFY(body["annualInterestRate"] == Json(6));
        QVERIFY(body["minStakingAmount"] == Json(25.5));
        QVERIFY(body.contains("remark") && body["remark"].is_null());
        // The rows now show the terms from the answer to the update. A whole rate drops its
        // decimals: 6%, against 5.50% before.
        QTRY_VERIFY(page->configTexts().contains(u"質押利率 6%"_qs));
        // New terms change the expected interest, so a successful update fetches the estimate once
        // more, and only once.
        QTRY_COMPARE(requestCount("GET", "/admin/staking/next-interest-estimate"), estimates + 1);
        QVERIFY(m_presenter.errors.isEmpty());
    }

    void anEmptyAnswerToTheUpdateKeepsTheTypedValues()
    {
        m_h.server.onJson("PUT", "/admin/staking/config", QByteArray());
        AdminStakingConfigPage *page = openConfig();
        QTRY_VERIFY(page->config() && !page->isBusy());
        page->rateField()->setText(u"7.25"_qs);
        page->minimumField()->setText(u"3"_qs);
        click(page->updateButton());
        // The terms were loaded before the click, so their disappearance marks the point at which
        // the empty answer has been handled.
        QTRY_VERIFY(!page->config());
        QTRY_VERIFY(!page->isBusy());
        QCOMPARE(page->configTexts(), QStringList{u"暫無配置數據"_qs});
        QCOMPARE(page->rateField()->text(), u"7.25"_qs);
        QCOMPARE(page->minimumField()->text(), u"3"_qs);
    }

    void aFailedEstimateKeepsTheRowsShown()
    {
        AdminStakingConfigPage *page = openConfig();
        QTRY_VERIFY(page->estimate() && !page->isEstimateLoading());
        const QStringList shown = page->estimateTexts();
        QVERIFY(!shown.isEmpty());
        // Swapped in only after the first estimate has arrived, so it is the refresh that fails
        // and there are rows to keep.
        m_h.server.onJson("GET", "/admin/staking/next-interest-estimate", R"({"message":"down"})", 500);
        click(page->findChild<QToolButton *>(u"stakingEstimateRefresh"_qs));
        QTRY_COMPARE(m_presenter.errors.size(), 1);
        QVERIFY(m_presenter.errors.first().startsWith(u"獲取預估收益失敗: "_qs));
        QTRY_VERIFY(!page->isEstimateLoading());
        QCOMPARE(page->estimateTexts(), shown);
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        // Two themes by two widths make four rows, and each row's name says which one failed.
        for (const bool dark : {false, true}) {
            for (const int width : {1280, 560})
                QTest::newRow(qPrintable(u"%1 %2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width))) << dark << width;
        }
    }
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Set before the pages are built, so they take on the theme from the start.
        AdminHarness::useTheme(dark);
        const QString look = u"%1_%2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width);
        StakeManagementPage *orders = openOrders(width);
        QTRY_COMPARE(orders->rows().size(), 3);
        // The rows alone are not enough: the picture must not be taken while the page still shows
        // itself as loading.
        QTRY_VERIFY(!m_state->isLoading());
        QVERIFY(AdminHarness::render(orders, u"admin_staking_orders_"_qs + look));
        // This destroys the orders page, so the orders pointer must not be used from here on.
        AdminStakingConfigPage *config = openConfig(width);
        QTRY_VERIFY(config->config() && config->estimate() && !config->isBusy());
        QVERIFY(AdminHarness::render(config, u"admin_staking_config_"_qs + look));
    }

private:
    // Looks first for a visible window of that name, then for a child of the open page. It returns
    // null when neither exists yet, so callers poll it.
    MoneyFlowDetailDialog *detailDialog() const
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"stakeDetailDialog" && widget->isVisible())
                return qobject_cast<MoneyFlowDetailDialog *>(widget);
        }
        return m_page ? m_page->findChild<MoneyFlowDetailDialog *>(u"stakeDetailDialog"_qs) : nullptr;
    }
    // QVERIFY leaves only this helper. A missing widget is recorded as a failure instead of being
    // dereferenced, but the calling test carries on with its next line.
    static void click(QWidget *widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
};

// Supplies main() with the application object that widgets need. The moc include below it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(AdminStakingTest)
#include "tst_admin_staking.moc"
