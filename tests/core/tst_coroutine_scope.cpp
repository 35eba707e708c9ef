// A page's coroutines end with the page: the code after an await through its scope never runs once the scope is
// gone or a newer load began, and nobody reports the cancellation as an error.

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/async/coroutine_scope.h"
#include "core/async/detached_task.h"
#include "core/ui_kit/page_load.h"

#include "coro_test.h"

#include <QTest>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace porlu::core;

namespace {

struct Record {
    std::optional<int> applied;
    bool failureSeen = false;
    bool ended = false;
};

// Fails with a server error once the reply arrives, when the reply is negative.
QCoro::Task<int> replyOf(Completer<int> reply)
{
    const int value = co_await reply.value();
    if (value < 0)
        throw std::runtime_error("server said no");
    co_return value;
}

// A load that catches failures itself: its catch must not run for a scope that has gone.
QCoro::Task<> loadCatching(CoroutineScope *scope, Completer<int> reply, std::shared_ptr<Record> record)
{
    try {
        record->applied = co_await scope->guard(replyOf(reply));
    } catch (const Cancelled &) {
        throw;
    } catch (...) {
        record->failureSeen = true;
    }
    record->ended = true;
}

// A load as a page writes it: no check of its owner after the await.
QCoro::Task<> load(CoroutineScope *scope, Completer<int> reply, std::shared_ptr<Record> record)
{
    auto answer = co_await scope->guard(attempt(replyOf(reply)));
    if (!answer) {
        record->failureSeen = true;
        co_return;
    }
    record->applied = *answer;
    record->ended = true;
}

QCoro::Task<> failAfter(Completer<int> reply)
{
    co_await reply.value();
    throw std::runtime_error("the write failed");
}

// Resumes through the same number of steps as a load, in a scope that lives: once it has ended, every load
// waiting on the same reply before it has been resumed too.
struct Sentinel {
    CoroutineScope scope;
    std::shared_ptr<Record> record = std::make_shared<Record>();
    void watch(Completer<int> reply) { scope.launch(load(&scope, reply, record), u"test.sentinel"_qs); }
    bool passed() const { return record->ended || record->failureSeen; }
};

} // namespace

class TestCoroutineScope : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { setUncaughtErrorHandler({}); }

    // scope ends | restarted | lives
    void resumesOnlyWhileWanted_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("failureSeen");
        QTest::newRow("owner lives") << u"nothing"_qs << 7 << true << false;
        QTest::newRow("owner lives, server fails") << u"nothing"_qs << -1 << false << true;
        QTest::newRow("owner destroyed") << u"destroy"_qs << 7 << false << false;
        QTest::newRow("owner destroyed, server fails") << u"destroy"_qs << -1 << false << false;
        QTest::newRow("newer load began") << u"restart"_qs << 7 << false << false;
        QTest::newRow("newer load began, server fails") << u"restart"_qs << -1 << false << false;
    }
    void resumesOnlyWhileWanted()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, reply);
        QFETCH(bool, applied);
        QFETCH(bool, failureSeen);

        int reported = 0;
        setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &) { ++reported; });
        auto scope = std::make_unique<CoroutineScope>();
        Completer<int> server;
        auto record = std::make_shared<Record>();
        scope->launch(load(scope.get(), server, record), u"test.load"_qs);
        auto catching = std::make_shared<Record>();
        scope->launch(loadCatching(scope.get(), server, catching), u"test.catching"_qs);
        Sentinel sentinel;
        sentinel.watch(server);
        if (meanwhile == u"destroy"_qs)
            scope.reset();
        else if (meanwhile == u"restart"_qs)
            scope->restart();
        server.complete(reply);
        QTRY_VERIFY(sentinel.passed());

        QCOMPARE(record->applied.has_value(), applied);
        QCOMPARE(record->failureSeen, failureSeen);
        QCOMPARE(record->ended, applied);
        // The same through the caller's own catch.
        QCOMPARE(catching->applied.has_value(), applied);
        QCOMPARE(catching->failureSeen, failureSeen);
        QCOMPARE(catching->ended, applied || failureSeen);
        QCOMPARE(reported, 0);
    }

    // Of two loads, only the one begun last applies, whichever answer comes first.
    void newestLoadWins_data()
    {
        QTest::addColumn<bool>("olderAnswersFirst");
        QTest::newRow("older answers first") << true;
        QTest::newRow("older answers last") << false;
    }
    void newestLoadWins()
    {
        QFETCH(bool, olderAnswersFirst);
        PageLoad page;
        Completer<int> older;
        Completer<int> newer;
        auto first = std::make_shared<Record>();
        auto second = std::make_shared<Record>();
        page.begin(LoadState::loading);
        page.launch(load(&page.scope(), older, first), u"test.older"_qs);
        page.begin(LoadState::loading);
        page.launch(load(&page.scope(), newer, second), u"test.newer"_qs);
        Sentinel afterOlder;
        afterOlder.watch(older);
        if (olderAnswersFirst) {
            older.complete(1);
            newer.complete(2);
        } else {
            newer.complete(2);
            older.complete(1);
        }
        QTRY_VERIFY(afterOlder.passed());
        QTRY_COMPARE(second->applied, std::optional<int>(2));
        QVERIFY(!first->applied);
    }

    // A failure of a launched task reaches the handler while its owner lives, and is nobody's business after.
    void launchedFailureReported_data()
    {
        QTest::addColumn<bool>("ownerLives");
        QTest::addColumn<int>("reports");
        QTest::newRow("owner lives") << true << 1;
        QTest::newRow("owner gone") << false << 0;
    }
    void launchedFailureReported()
    {
        QFETCH(bool, ownerLives);
        QFETCH(int, reports);
        QString context;
        int reported = 0;
        setUncaughtErrorHandler([&](std::exception_ptr, const QString &where) {
            ++reported;
            context = where;
        });
        auto scope = std::make_unique<CoroutineScope>();
        Completer<int> server;
        scope->launch(failAfter(server), u"test.write"_qs);
        Sentinel sentinel;
        sentinel.watch(server);
        if (!ownerLives)
            scope.reset();
        server.complete(0);
        QTRY_VERIFY(sentinel.passed());
        QTRY_COMPARE(reported, reports);
        if (reports)
            QCOMPARE(context, u"test.write"_qs);
    }

    // A cancelled detached task is not an uncaught error, and attempt() does not turn it into a failure.
    void cancellationIsNoError()
    {
        int reported = 0;
        setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &) { ++reported; });
        CoroutineScope scope;
        Completer<int> server;
        auto record = std::make_shared<Record>();
        startDetached(load(&scope, server, record), u"test.detached"_qs);
        Sentinel sentinel;
        sentinel.watch(server);
        scope.restart();
        server.complete(3);
        QTRY_VERIFY(sentinel.passed());
        QCOMPARE(reported, 0);
        QVERIFY(!record->failureSeen);
        QVERIFY(!record->applied);
    }

    void stateHistory()
    {
        PageLoad page;
        QList<LoadState> signalled;
        connect(&page, &PageLoad::stateChanged, this, [&signalled](LoadState s) { signalled.append(s); });
        page.begin(LoadState::loading);
        QVERIFY(page.isRunning());
        page.show(LoadState::error);
        QVERIFY(!page.isRunning());
        page.begin(LoadState::loading);
        page.show(LoadState::content);
        page.show(LoadState::content);
        QCOMPARE(page.state(), LoadState::content);
        const QList<LoadState> expected{LoadState::loading, LoadState::error, LoadState::loading, LoadState::content};
        QCOMPARE(page.history(), expected);
        QCOMPARE(signalled, expected.mid(1));
    }
};

QTEST_GUILESS_MAIN(TestCoroutineScope)
#include "tst_coroutine_scope.moc"
