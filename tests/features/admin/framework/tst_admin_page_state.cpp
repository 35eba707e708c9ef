// The admin list pages' shared state: its first values, a notification on every operation (also one that
// stores what was there), and one instance while the console watches it, a fresh one otherwise.
#include "features/admin/framework/admin_page_state.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace porlu::features::admin;

// Checks the admin pages' state object and the provider that hands it out. The table-driven test
// carries each operation and its expected outcome as a pair of std::function values, so both
// function types are registered as metatypes for QTest's columns. Each row runs on a fresh state,
// which lets a check also assert that values the operation left out are still the first ones. The
// provider test works on the object behind adminPageStateProvider(), so it needs that provider
// unwatched at its start and leaves it unwatched at its end.
Q_DECLARE_METATYPE(std::function<void(AdminPageState &)>)
Q_DECLARE_METATYPE(std::function<bool(const AdminPageState &)>)

class AdminPageStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsOnTheFirstPageOfTen()
    {
        AdminPageState state;
        QCOMPARE(state.currentPage(), 1);
        QCOMPARE(state.pageSize(), 10);
        QCOMPARE(state.totalCount(), 0);
        QCOMPARE(state.sortColumnIndex(), 0);
        QVERIFY(state.sortAscending());
        QCOMPARE(state.selectedStatus(), u"全部"_qs);
        QVERIFY(!state.isLoading());
    }

    void everyOperationNotifies_data()
    {
        QTest::addColumn<std::function<void(AdminPageState &)>>("operation");
        QTest::addColumn<std::function<bool(const AdminPageState &)>>("check");
        using Op = std::function<void(AdminPageState &)>;
        using Check = std::function<bool(const AdminPageState &)>;
        QTest::newRow("page only") << Op([](AdminPageState &s) { s.updatePagination(3); })
                                   << Check([](const AdminPageState &s) {
                                          return s.currentPage() == 3 && s.pageSize() == 10 && s.totalCount() == 0;
                                      });
        // An empty optional for the page leaves it at 1, while 50 and 120 replace the first size
        // and total.
        QTest::newRow("size and total") << Op([](AdminPageState &s) {
            s.updatePagination(std::nullopt, 50, 120);
        }) << Check([](const AdminPageState &s) {
            return s.currentPage() == 1 && s.pageSize() == 50 && s.totalCount() == 120;
        });
        QTest::newRow("nothing given") << Op([](AdminPageState &s) { s.updatePagination(); })
                                       << Check([](const AdminPageState &s) { return s.currentPage() == 1; });
        // The flag is false already, so this row fails if the setter returns early on an equal
        // value.
        QTest::newRow("same loading flag") << Op([](AdminPageState &s) { s.setLoading(false); })
                                           << Check([](const AdminPageState &s) { return !s.isLoading(); });
        QTest::newRow("loading") << Op([](AdminPageState &s) { s.setLoading(true); })
                                 << Check([](const AdminPageState &s) { return s.isLoading(); });
        QTest::newRow("status") << Op([](AdminPageState &s) { s.updateSelectedStatus(u"PENDING"_qs); })
                                << Check([](const AdminPageState &s) { return s.selectedStatus() == u"PENDING"; });
        QTest::newRow("sort") << Op([](AdminPageState &s) {
            s.updateSort(false, 2);
        }) << Check([](const AdminPageState &s) { return s.sortColumnIndex() == 2 && !s.sortAscending(); });
        // The argument order differs from updateSort(): there the direction comes first, here the
        // column. Since int and bool convert to each other, a swapped call would still compile,
        // and only the checked values tell.
        QTest::newRow("sort column") << Op([](AdminPageState &s) {
            s.updateSortColumn(4, false);
        }) << Check([](const AdminPageState &s) { return s.sortColumnIndex() == 4 && !s.sortAscending(); });
        QTest::newRow("same sort") << Op([](AdminPageState &s) {
            s.updateSortColumn(0, true);
        }) << Check([](const AdminPageState &s) { return s.sortColumnIndex() == 0 && s.sortAscending(); });
    }
    void everyOperationNotifies()
    {
        QFETCH(std::function<void(AdminPageState &)>, operation);
        QFETCH(std::function<bool(const AdminPageState &)>, check);
        AdminPageState state;
        // The spy is connected before the operation runs, so its count covers that operation and
        // nothing else.
        QSignalSpy spy(&state, &AdminPageState::changed);
        operation(state);
        // Exactly one signal, also when a call stores several values: a size of 50 with a total of
        // 120 notifies once, not twice.
        QCOMPARE(spy.count(), 1);
        QVERIFY(check(state));
    }

    // A tab opening after another keeps the page size and nothing of the other tab's paging or total.
    void openingATabForgetsTheTotalOfTheTabBefore()
    {
        AdminPageState state;
        // Every value checked below, apart from the status, is first moved off its default, so
        // page 3, total 205 and sort column 2 must really be reset, while 20 must survive.
        state.updatePagination(3, 20, 205);
        state.updateSort(false, 2);
        state.resetForOpening({u"All"_qs, u"android"_qs});
        QCOMPARE(state.currentPage(), 1);
        QCOMPARE(state.pageSize(), 20);
        QCOMPARE(state.totalCount(), 0);
        QCOMPARE(state.sortColumnIndex(), 0);
        // The first entry of the list given to resetForOpening() is the one selected.
        QCOMPARE(state.selectedStatus(), u"All"_qs);
    }

    void theConsoleSharesOneInstanceAndAPageAloneGetsItsOwn()
    {
        AdminPageStateProvider &provider = adminPageStateProvider();
        QVERIFY(!provider.isWatched());
        const std::shared_ptr<AdminPageState> alone = provider.read();
        // This instance stays alive and on page 4 while the next one is read, so equal pointers or
        // a page of 4 would show that unwatched reads share state.
        alone->updatePagination(4, 20);
        const std::shared_ptr<AdminPageState> another = provider.read();
        QVERIFY(alone != another);
        QCOMPARE(another->currentPage(), 1);

        std::shared_ptr<AdminPageState> watched = provider.watch();
        watched->updatePagination(std::nullopt, 50);
        QCOMPARE(provider.read(), watched);
        QCOMPARE(provider.watch(), watched);
        QCOMPARE(provider.read()->pageSize(), 50);
        // This drops the last owning pointer, as the reads above were temporaries. A provider that
        // kept the state alive itself would still report 50 below instead of 10.
        watched.reset();
        QVERIFY(!provider.isWatched());
        QCOMPARE(provider.read()->pageSize(), 10);
    }
};

// The class is declared in this source file, so its moc output is included after it.
QTEST_MAIN(AdminPageStateTest)
#include "tst_admin_page_state.moc"
