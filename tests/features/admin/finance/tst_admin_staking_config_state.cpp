// The staking terms page's state without its widgets, against the fake marketplace server over loopback: the terms
// and the estimate loaded and the form they fill, the body a save sends and what its answer leads to, and failed
// loads and refused saves told in words.
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "features/admin/finance/admin_staking_config_state.h"

#include "porlu/api/api/admin_staking_api.h"
#include "porlu/api/api_client.h"
#include "porlu/api/json.h"

#include "localizations_scope.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace porlu;
using porlu::features::admin::AdminStakingConfigState;
using porlu::features::admin::StakingConfigResult;
using porlu::test::runTask;

namespace {

// The stubs and the request counts use the same path constants, so a stub and the count of its
// calls cannot drift apart.
const QByteArray kStakingConfigStatePath = "/admin/staking/config";
const QByteArray kStakingConfigStateEstimatePath = "/admin/staking/next-interest-estimate";

} // namespace

// One server serves the whole run, while the client, the API and the state are built anew for each
// test. Tests replace the replies set in init, drive the state through runTask or the event loop,
// then compare its fields, its signals and the requests the server recorded.
class AdminStakingConfigStateTest : public QObject
{
    Q_OBJECT

    test::FakeMarketplaceServer m_server;
    // Each of the three is built on the one before it. Members are destroyed in reverse order of
    // declaration, so keep this order: the state goes first and the client last.
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::AdminStakingApi> m_api;
    std::unique_ptr<AdminStakingConfigState> m_state;

    // Counts what was recorded since init cleared the list. Each comparison adds 0 or 1.
    int requestCount(const QByteArray &method, const QByteArray &path) const
    {
        int count = 0;
        for (const auto &request : m_server.requests())
            count += request.method == method && request.path == path;
        return count;
    }
    int estimates() const { return requestCount("GET", kStakingConfigStateEstimatePath); }
    // The second load starts only if the first task ended well. A task that meets an HTTP error
    // still counts as ok, since the state keeps the failure as words; aFailedLoadIsToldInWords
    // relies on that.
    bool loadBoth() { return runTask(m_state->loadConfig()).ok() && runTask(m_state->loadEstimate()).ok(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // Replies outlive a test on the shared server, so a failing GET or a PUT stub of the
        // previous test would otherwise answer here, and its requests would add to the counts.
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", kStakingConfigStatePath,
                        R"({"annualInterestRate":5.5,"minStakingAmount":10,"updatedAt":"2026-01-01T00:00:00Z"})");
        // The amounts are picked for their display: 1.929041 has to round to 1.93, and 12800.5
        // needs both a thousands separator and a padded decimal.
        m_server.onJson("GET", kStakingConfigStateEstimatePath,
                        R"({"totalEstimatedInterest":1.929041,"estimatedStakingCount":2,)"
                        R"("totalStakedAmount":12800.5,"nextSettlementTime":"2026-01-13T00:00:00Z"})");
        m_client = std::make_unique<api::ApiClient>(m_server.baseUrl());
        m_api = std::make_unique<api::AdminStakingApi>(*m_client);
        m_state = std::make_unique<AdminStakingConfigState>(*m_api);
    }

    void cleanup()
    {
        // An estimate a save started ends before its client goes.
        QTRY_VERIFY(!m_state->isEstimateLoading());
        // Waiting spins the event loop, so finished replies get deleted and none is left under the
        // manager when the client goes.
        QTRY_VERIFY(m_client->networkAccessManager()->findChildren<QNetworkReply *>().isEmpty());
        // Users go before what they use: the state, then the API, then the client.
        m_state.reset();
        m_api.reset();
        m_client.reset();
    }

    void theTermsAndTheEstimateLoadAtOnceAndFillTheForm()
    {
        // The spies are attached before the reload, as the busy signal may come while reload() is
        // still running.
        QSignalSpy changed(m_state.get(), &AdminStakingConfigState::configChanged);
        QSignalSpy busy(m_state.get(), &AdminStakingConfigState::busyChanged);

        m_state->reload();

        // No event has been processed since reload(), so both flags must be set by the call itself
        // and not by the first answer.
        QVERIFY(m_state->isBusy());
        QVERIFY(m_state->isEstimateLoading());
        QTRY_VERIFY(!m_state->isBusy() && !m_state->isEstimateLoading());
        QCOMPARE(changed.size(), 1);
        // Once on and once off; the estimate has a flag of its own.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(requestCount("GET", kStakingConfigStatePath), 1);
        QCOMPARE(estimates(), 1);
        QVERIFY(m_state->config());
        // A broken rate is padded to two decimals, 5.5 to "5.50%", while a whole one has none, as
        // the "6%" after a save shows. The form takes the bare number, "5.5", which can be edited
        // and sent back.
        QCOMPARE(AdminStakingConfigState::rateText(m_state->config()->annualInterestRate), u"5.50%"_qs);
        QCOMPARE(AdminStakingConfigState::currencyText(m_state->config()->minStakingAmount), u"10.00"_qs);
        QCOMPARE(m_state->form().rate, u"5.5"_qs);
        QCOMPARE(m_state->form().minimum, u"10"_qs);
        QVERIFY(m_state->estimate());
        QCOMPARE(AdminStakingConfigState::currencyText(m_state->estimate()->totalEstimatedInterest), u"1.93"_qs);
        QCOMPARE(AdminStakingConfigState::currencyText(m_state->estimate()->totalStakedAmount), u"12,800.50"_qs);
        QVERIFY(!m_state->configError());
        QVERIFY(!m_state->estimateError());
    }

    void aSaveSendsTheFormAndReadsTheEstimateAgain()
    {
        QVERIFY(loadBoth());
        m_server.onJson("PUT", kStakingConfigStatePath, R"({"annualInterestRate":6,"minStakingAmount":25.5})");
        m_state->form() = {.rate = u"6"_qs, .minimum = u"25.5"_qs};

        const auto outcome = runTask(m_state->save());

        QVERIFY(outcome.ok());
        QVERIFY(outcome.value->done);
        QCOMPARE(outcome.value->message, u"質押配置更新成功"_qs);
        QCOMPARE(requestCount("PUT", kStakingConfigStatePath), 1);
        // The PUT must be read here, while it is the last request: the GET for the new estimate
        // follows it.
        const api::Json body = api::parseJson(m_server.requests().last().body);
        // Compared with numbers, so the typed "6" and "25.5" must leave as JSON numbers and not as
        // strings.
        QVERIFY(body["annualInterestRate"] == api::Json(6));
        QVERIFY(body["minStakingAmount"] == api::Json(25.5));
        QCOMPARE(AdminStakingConfigState::rateText(m_state->config()->annualInterestRate), u"6%"_qs);
        QCOMPARE(m_state->form().rate, u"6"_qs);
        QCOMPARE(m_state->form().minimum, u"25.5"_qs);
        QVERIFY(!m_state->isBusy());
        // One estimate from loadBoth and one started by the save, which does not wait for it;
        // hence the retrying comparison.
        QTRY_COMPARE(estimates(), 2);
    }

    // An answer without terms leaves none loaded and what was typed in the form.
    void anEmptySaveAnswerKeepsTheForm()
    {
        QVERIFY(loadBoth());
        m_server.onJson("PUT", kStakingConfigStatePath, QByteArray());
        m_state->form() = {.rate = u"7.25"_qs, .minimum = u"3"_qs};

        const auto outcome = runTask(m_state->save());

        QVERIFY(outcome.ok());
        // The save counts as done although its answer carried nothing to read.
        QVERIFY(outcome.value->done);
        QVERIFY(!m_state->config());
        QCOMPARE(m_state->form().rate, u"7.25"_qs);
        QCOMPARE(m_state->form().minimum, u"3"_qs);
    }

    void aFailedLoadIsToldInWords_data()
    {
        QTest::addColumn<bool>("estimate");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("words");
        // This is no JSON, so there are no server words to append and the sentence stands without
        // a colon.
        const QByteArray html = "<html>Bad gateway</html>";
        QTest::newRow("terms, the server's words")
            << false << 500 << QByteArray(R"({"message":"down"})") << u"獲取質押配置失敗: down"_qs;
        QTest::newRow("terms, no words") << false << 502 << html << u"獲取質押配置失敗"_qs;
        QTest::newRow("estimate, the server's words")
            << true << 500 << QByteArray(R"({"message":"down"})") << u"獲取預估收益失敗: down"_qs;
        QTest::newRow("estimate, no words") << true << 502 << html << u"獲取預估收益失敗"_qs;
    }

    // What was loaded before stays.
    void aFailedLoadIsToldInWords()
    {
        QFETCH(bool, estimate);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, words);
        QVERIFY(loadBoth());
        // Replaces the good reply of one path only, after the first load has filled the state. The
        // second load then has something to lose.
        m_server.onJson("GET", estimate ? kStakingConfigStateEstimatePath : kStakingConfigStatePath, body, status);
        QSignalSpy configFailed(m_state.get(), &AdminStakingConfigState::configLoadFailed);
        QSignalSpy estimateFailed(m_state.get(), &AdminStakingConfigState::estimateLoadFailed);

        QVERIFY(loadBoth());

        // Only the load that failed may signal, and below only its error may be set.
        QCOMPARE(configFailed.size(), estimate ? 0 : 1);
        QCOMPARE(estimateFailed.size(), estimate ? 1 : 0);
        const std::optional<QString> &error = estimate ? m_state->estimateError() : m_state->configError();
        QCOMPARE(error, std::optional<QString>(words));
        QVERIFY(!(estimate ? m_state->configError() : m_state->estimateError()));
        QVERIFY(m_state->config());
        QVERIFY(m_state->estimate());
        QCOMPARE(m_state->form().rate, u"5.5"_qs);
        QVERIFY(!m_state->isBusy());
        QVERIFY(!m_state->isEstimateLoading());
    }

    void aRefusedSaveKeepsTheTerms_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sent");
        QTest::newRow("refused in words") << u"6"_qs << 400 << QByteArray(R"({"message":"rate locked"})")
                                          << u"更新質押配置失敗: rate locked"_qs << true;
        QTest::newRow("refused without words")
            << u"6"_qs << 500 << QByteArray("<html>Internal</html>") << u"更新質押配置失敗"_qs << true;
        // The reply would set a rate of 1 if the request went out, so a save that slipped through
        // would show in the terms as well as in the count.
        QTest::newRow("no number typed") << u"NaN"_qs << 200 << QByteArray(R"({"annualInterestRate":1})")
                                         << u"請輸入有效的數值"_qs << false;
    }

    void aRefusedSaveKeepsTheTerms()
    {
        QFETCH(QString, rate);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(bool, sent);
        QVERIFY(loadBoth());
        m_server.onJson("PUT", kStakingConfigStatePath, reply, status);
        m_state->form() = {.rate = rate, .minimum = u"25"_qs};
        // updateParam() is empty just when the form holds no usable number, and that decides
        // whether the save sends anything.
        QCOMPARE(bool(m_state->updateParam()), sent);
        // Attached after loadBoth, whose own change must not be counted.
        QSignalSpy changed(m_state.get(), &AdminStakingConfigState::configChanged);

        const auto outcome = runTask(m_state->save());

        QVERIFY(outcome.ok());
        QVERIFY(!outcome.value->done);
        QCOMPARE(outcome.value->message, message);
        QCOMPARE(requestCount("PUT", kStakingConfigStatePath), sent ? 1 : 0);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(AdminStakingConfigState::rateText(m_state->config()->annualInterestRate), u"5.50%"_qs);
        // The refused text stays in the form, so it can be corrected and not typed again.
        QCOMPARE(m_state->form().rate, rate);
        QVERIFY(!m_state->isBusy());
        // Still the one from loadBoth: terms that did not change need no new estimate.
        QCOMPARE(estimates(), 1);
    }
};

// The state needs an event loop for its network calls but no widgets, so a core application is
// enough.
QTEST_GUILESS_MAIN(AdminStakingConfigStateTest)
#include "tst_admin_staking_config_state.moc"
