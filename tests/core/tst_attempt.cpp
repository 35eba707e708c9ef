// A coroutine step that may fail hands back its value or its failure, and the caller acts on either
// after checking that its object is still there.

#include "core/async/attempt.h"

#include "coro_test.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace porlu::core;
using porlu::test::runTask;

namespace {

QCoro::Task<int> answerLater(int value, bool fail)
{
    QTimer timer;
    timer.start(1);
    co_await timer;
    if (fail)
        throw std::runtime_error("server went away");
    co_return value;
}

// Fails before its first suspension, as a step does that cannot even start.
QCoro::Task<int> refuseAtOnce()
{
    throw std::runtime_error("no store");
    co_return 0;
}

QCoro::Task<> refuseStepAtOnce()
{
    throw std::runtime_error("no store");
    co_return;
}

// Ends before its first suspension, as a write to an in-memory store does.
QCoro::Task<int> answerAtOnce()
{
    co_return 5;
}

QCoro::Task<> stepAtOnce()
{
    co_return;
}

QCoro::Task<int> attemptBoth()
{
    const Outcome<int> value = co_await attempt(answerAtOnce());
    const Outcome<void> step = co_await attempt(stepAtOnce());
    co_return step.ok() ? *value : -1;
}

QCoro::Task<Outcome<int>> attemptRefusal()
{
    co_return co_await attempt(refuseAtOnce());
}

QCoro::Task<Outcome<void>> attemptStepRefusal()
{
    co_return co_await attempt(refuseStepAtOnce());
}

QCoro::Task<> stepLater(bool fail)
{
    co_await answerLater(0, fail);
}

QCoro::Task<Outcome<int>> attemptAnswer(int value, bool fail)
{
    co_return co_await attempt(answerLater(value, fail));
}

QCoro::Task<Outcome<void>> attemptStep(bool fail)
{
    co_return co_await attempt(stepLater(fail));
}

// The shape every page uses: the object may be gone when the step ends.
QCoro::Task<QString> loadInto(QPointer<QObject> owner, bool fail)
{
    auto reply = co_await attempt(answerLater(7, fail));
    if (!owner)
        co_return u"gone"_qs;
    if (!reply)
        co_return reply.describeForLog().rawLogText();
    owner->setProperty("value", *reply);
    co_return u"shown"_qs;
}

} // namespace

class TestAttempt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueOrFailure_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("value") << false;
        QTest::newRow("failure") << true;
    }

    void valueOrFailure()
    {
        QFETCH(bool, fail);
        const auto outcome = runTask(attemptAnswer(42, fail));
        QVERIFY(outcome.ok()); // attempt itself never throws
        const Outcome<int> &result = *outcome.value;
        QCOMPARE(result.ok(), !fail);
        QCOMPARE(static_cast<bool>(result.failure()), fail);
        if (fail) {
            QCOMPARE(result.describeForLog(), u"server went away"_qs);
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, result.rethrowIfFailed());
        } else {
            QCOMPARE(*result, 42);
            QVERIFY(result.describeForLog().isEmpty());
        }

        const auto step = runTask(attemptStep(fail));
        QVERIFY(step.ok());
        QCOMPARE(step.value->ok(), !fail);
    }

    void failureBeforeTheFirstSuspension()
    {
        const auto outcome = runTask(attemptRefusal());
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->describeForLog(), u"no store"_qs);
        const auto step = runTask(attemptStepRefusal());
        QVERIFY(step.ok());
        QCOMPARE(step.value->describeForLog(), u"no store"_qs);
    }

    // Under AddressSanitizer this also shows that no frame of an already finished step leaks.
    void stepThatEndsBeforeItsFirstSuspension()
    {
        const auto outcome = runTask(attemptBoth());
        QVERIFY(outcome.ok());
        QCOMPARE(*outcome.value, 5);
    }

    void stepsThatDoNotWait()
    {
        const Outcome<int> parsed = attemptNow([] { return u"12"_qs.toInt(); });
        QCOMPARE(*parsed, 12);
        const Outcome<void> refused = attemptNow([] { throw std::invalid_argument("bad entry"); });
        QVERIFY(!refused);
        QCOMPARE(refused.describeForLog(), u"bad entry"_qs);
    }

    // A caller tells a refusal of its own from any other failure by its type.
    void failureOfAType()
    {
        const Outcome<void> refused = attemptNow([] { throw std::invalid_argument("bad entry"); });
        QVERIFY(refused.failureAs<std::invalid_argument>());
        QCOMPARE(QString::fromUtf8(refused.failureAs<std::logic_error>()->what()), u"bad entry"_qs);
        QVERIFY(!refused.failureAs<std::runtime_error>());
        const Outcome<int> parsed = attemptNow([] { return 12; });
        QVERIFY(!parsed.failureAs<std::exception>());
        QVERIFY(!failureAs<std::exception>(std::exception_ptr()));
    }

    void ownerGoneBeforeTheStepEnds()
    {
        auto *owner = new QObject;
        auto task = loadInto(QPointer<QObject>(owner), false);
        delete owner;
        const auto outcome = runTask(std::move(task));
        QCOMPARE(*outcome.value, u"gone"_qs);

        QObject kept;
        QCOMPARE(*runTask(loadInto(QPointer<QObject>(&kept), false)).value, u"shown"_qs);
        QCOMPARE(kept.property("value").toInt(), 7);
        QCOMPARE(*runTask(loadInto(QPointer<QObject>(&kept), true)).value, u"server went away"_qs);
    }
};

QTEST_GUILESS_MAIN(TestAttempt)
#include "tst_attempt.moc"
