// The waits of the tests stretch with PORLU_TEST_PATIENCE, which this test's entry sets to 20: each wait below is
// given 100 ms for what comes after 300, so it passes only if its limit was stretched. The QTRY_ checks are those
// of a source compiled in a batch, as every test's are.

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "test_patience.h"

#include <QCoroTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>

#include <limits>
#include <memory>
#include <optional>

using porlu::test::FakeMarketplaceServer;
using porlu::test::patience;
using porlu::test::runTask;

namespace {

constexpr int kGivenMs = 100;
constexpr int kComesAfterMs = 300;

QCoro::Task<int> answerAfter(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
    co_return 7;
}

} // namespace

class TestPatience : public QObject
{
    Q_OBJECT

    bool m_ready = false;

    void becomeReadyLater()
    {
        m_ready = false;
        QTimer::singleShot(kComesAfterMs, this, [this] { m_ready = true; });
    }

private Q_SLOTS:
    void limitsAreStretched()
    {
        QCOMPARE(patience(kGivenMs), 20 * kGivenMs);
        QCOMPARE(patience(0), 0);
        QCOMPARE(patience(std::numeric_limits<int>::max() / 2), std::numeric_limits<int>::max());
    }

    void checksWaitTheStretchedLimit()
    {
        becomeReadyLater();
        QTRY_VERIFY_WITH_TIMEOUT(m_ready, kGivenMs);
        becomeReadyLater();
        QTRY_COMPARE_WITH_TIMEOUT(m_ready, true, kGivenMs);
        becomeReadyLater();
        QVERIFY(porlu::test::waitFor([this] { return m_ready; }, kGivenMs));
    }

    void tasksAndServersWaitTheStretchedLimit()
    {
        const auto answer = runTask(answerAfter(kComesAfterMs), kGivenMs);
        QVERIFY(answer.ok());
        QCOMPARE(answer.value, std::optional<int>(7));

        FakeMarketplaceServer server;
        QVERIFY(server.listen());
        server.onJson("GET", "/ping", "{}");
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply;
        QTimer::singleShot(kComesAfterMs, this,
                           [&] { reply.reset(network.get(QNetworkRequest(server.url(u"/ping"_qs)))); });
        QVERIFY(server.waitForRequests(1, kGivenMs));
    }
};

QTEST_GUILESS_MAIN(TestPatience)
#include "tst_test_patience.moc"
