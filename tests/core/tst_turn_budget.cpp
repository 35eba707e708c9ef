// Work that becomes ready together is spread over turns of the event loop: a turn runs pieces in order until
// its budget is spent, the rest run on the next turn, and a piece whose owner is gone never runs.

#include "core/async/turn_budget.h"

#include <QTest>

#include <chrono>
#include <memory>

using namespace porlu::core;
using namespace std::chrono_literals;

class TurnBudgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each piece takes `cost` of a budget of 8 ms on the test's clock.
    void piecesPerTurn_data()
    {
        QTest::addColumn<int>("costMs");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<QList<int>>("perTurn");
        QTest::newRow("cheap pieces share one turn") << 1 << 5 << QList<int>{5};
        QTest::newRow("the piece that spends the budget ends its turn") << 3 << 7 << QList<int>{3, 3, 1};
        QTest::newRow("a piece over budget runs alone") << 20 << 3 << QList<int>{1, 1, 1};
    }
    void piecesPerTurn()
    {
        QFETCH(int, costMs);
        QFETCH(int, pieces);
        QFETCH(QList<int>, perTurn);
        auto clock = std::make_shared<std::chrono::nanoseconds>(0);
        TurnBudget budget(8ms, [clock] { return *clock; });
        QObject owner;
        QList<int> ran;
        QList<int> counts; // pieces run by each turn
        for (int i = 0; i < pieces; ++i)
            budget.post(&owner, [&, i] {
                *clock += std::chrono::milliseconds(costMs);
                ran.append(i);
                // During a drain, turns() counts the turns before it.
                while (counts.size() <= budget.turns())
                    counts.append(0);
                ++counts[budget.turns()];
            });
        QVERIFY(ran.isEmpty()); // nothing runs in the turn that posts
        QTRY_COMPARE(budget.pending(), 0);
        QCOMPARE(counts, perTurn);
        QCOMPARE(budget.turns(), perTurn.size());
        QList<int> order;
        for (int i = 0; i < pieces; ++i)
            order.append(i);
        QCOMPARE(ran, order);
    }

    void aPieceOfAGoneOwnerNeverRuns()
    {
        TurnBudget budget(8ms, [] { return std::chrono::nanoseconds(0); });
        auto gone = std::make_unique<QObject>();
        QObject kept;
        QStringList ran;
        budget.post(gone.get(), [&ran] { ran << u"gone"_qs; });
        budget.post(&kept, [&ran] { ran << u"kept"_qs; });
        gone.reset();
        QTRY_COMPARE(budget.pending(), 0);
        QCOMPARE(ran, QStringList{u"kept"_qs});
    }

    // A piece may post more work: it runs on a later turn, not in the one that is draining.
    void workPostedWhileDrainingWaitsForItsTurn()
    {
        TurnBudget budget(8ms, [] { return std::chrono::nanoseconds(0); });
        QObject owner;
        QList<int> turnOf; // the turn each piece ran on
        budget.post(&owner, [&] {
            turnOf << budget.turns();
            budget.post(&owner, [&] { turnOf << budget.turns(); });
        });
        budget.post(&owner, [&] { turnOf << budget.turns(); });
        QTRY_COMPARE(turnOf.size(), 3);
        QCOMPARE(budget.pending(), 0);
        QCOMPARE(turnOf, (QList<int>{0, 0, 1}));
    }
};

QTEST_MAIN(TurnBudgetTest)
#include "tst_turn_budget.moc"
