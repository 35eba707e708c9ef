// The kit's lazy list when rows are appended (rows above keep their widgets and heights, rows not built
// yet take the height the list is told, rows after the sight wait for a build budget) and the product
// card's trust row, which shows only whole facts.
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/product_card.h"
#include "core/ui_kit/turn_clock.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

using namespace porlu::core;

namespace {

// Rows of a fixed height each, counting what was built.
struct RowFactory {
    int height = 40;
    QList<int> built;

    QWidget *operator()(int row)
    {
        built.append(row);
        auto *label = new QLabel(QString::number(row));
        label->setFixedHeight(height);
        return label;
    }
};

// Keeps the thread at work for 2 ms, past the 1 ms budgets below, however fast the machine.
void workPastTheBudget()
{
    QElapsedTimer spent;
    spent.start();
    while (spent.nsecsElapsed() < 2'000'000) {
    }
}

} // namespace

class TstUiLazyRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void appendingKeepsTheRowsAboveAndTheOffset()
    {
        auto factory = std::make_shared<RowFactory>();
        LazyListView list;
        list.resize(300, 400);
        list.setOverscan(100);
        list.setRowBuilder([factory](int row) { return (*factory)(row); });
        list.setRowCount(30);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setScrollOffset(list.maxScrollOffset());
        const int offset = list.scrollOffset();
        QPointer<QWidget> above = list.liveRow(27);
        QVERIFY(above);
        factory->built.clear();

        // Row 29 changes (say, the footer) and ten rows come after it.
        list.resetRowsFrom(40, 29);
        QCOMPARE(list.rowCount(), 40);
        QCOMPARE(list.scrollOffset(), offset);
        QVERIFY(above);
        QCOMPARE(list.liveRow(27), above.data());
        QVERIFY(!factory->built.contains(27));
        QVERIFY(factory->built.contains(29));
        // Plain resetRows builds every live row again.
        factory->built.clear();
        list.resetRows(40);
        QVERIFY(!above);
        QVERIFY(factory->built.contains(27));
    }

    // Rows put in at the start of a reversed list (a chat's newest end): the rows shown move up by as many and
    // keep their widgets; only the new rows are built.
    void insertingAtTheStartBuildsOnlyTheNewRows()
    {
        auto factory = std::make_shared<RowFactory>();
        QList<int> labels; // what each row shows, row 0 the newest
        for (int i = 0; i < 30; ++i)
            labels.append(1000 - i);
        LazyListView list;
        list.resize(300, 400);
        list.setOverscan(100);
        list.setReversed(true);
        list.setRowBuilder([factory, &labels](int row) {
            QWidget *widget = (*factory)(row);
            static_cast<QLabel *>(widget)->setText(QString::number(labels.at(row)));
            return widget;
        });
        list.setRowCount(30);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QPointer<QWidget> newest = list.liveRow(0);
        QPointer<QWidget> second = list.liveRow(1);
        QVERIFY(newest && second);
        factory->built.clear();

        labels.prepend(1001);
        list.insertRows(0, 1);
        QCOMPARE(list.rowCount(), 31);
        QCOMPARE(factory->built, QList<int>{0});
        QCOMPARE(list.liveRow(1), newest.data());
        QCOMPARE(list.liveRow(2), second.data());
        QCOMPARE(static_cast<QLabel *>(list.liveRow(0))->text(), u"1001"_qs);

        for (int i = 0; i < 3; ++i)
            labels.prepend(1002 + i);
        list.insertRows(0, 3);
        QCOMPARE(list.rowCount(), 34);
        QList<int> built = factory->built.mid(1);
        std::sort(built.begin(), built.end());
        QCOMPARE(built, (QList<int>{0, 1, 2}));
        QCOMPARE(list.liveRow(4), newest.data());
    }

    void rowsNotBuiltTakeTheHintedHeight()
    {
        auto factory = std::make_shared<RowFactory>();
        factory->height = 50;
        LazyListView list;
        list.resize(300, 400);
        list.setOverscan(0);
        list.setRowBuilder([factory](int row) { return (*factory)(row); });
        // Before any hint the list guesses from the first row it measured; with it, it knows.
        list.setRowHeightHint([](int) { return 50; });
        list.setRowCount(1000);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QVERIFY(list.liveRowCount() < 20);
        QCOMPARE(list.contentHeight(), 1000 * 50);
        QCOMPARE(list.rowTop(900), 900 * 50);
        // A hint below 0 leaves the row to the list's own estimate.
        list.setRowHeightHint([](int row) { return row < 500 ? 50 : -1; });
        QCOMPARE(list.rowTop(600), 600 * 50);
    }

    // With a build budget the rows in sight are built at once and the overscan's rows after the sight on
    // later passes of the event loop, nearest first.
    void rowsAfterTheSightWaitForLaterPasses()
    {
        auto factory = std::make_shared<RowFactory>();
        LazyListView list;
        list.resize(300, 400);
        list.setOverscan(200);
        list.setOverscanBuildBudget(1);
        list.setRowHeightHint([](int) { return 40; });
        list.setRowBuilder([factory](int row) {
            // Every row costs more than the whole budget.
            workPastTheBudget();
            return (*factory)(row);
        });
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setRowCount(100);
        // Ten rows of 40 fill the 400 in sight; the five of the overscan's 200 after it wait.
        for (int row = 0; row < 10; ++row)
            QVERIFY(list.liveRow(row));
        QVERIFY(!list.liveRow(10));
        QVERIFY(list.hasDeferredRows());
        QTRY_VERIFY(list.liveRow(14));
        QVERIFY(!list.hasDeferredRows());
        QCOMPARE(factory->built.mid(10), (QList<int>{10, 11, 12, 13, 14}));
        QVERIFY(!list.liveRow(15));
    }

    // With a sight budget the first row in sight is built at once and the others as later passes reach them, top
    // first; scrolling down builds the rows that come into view, and every row shows in the end.
    void rowsInSightComeOverLaterPasses()
    {
        auto factory = std::make_shared<RowFactory>();
        LazyListView list;
        list.resize(300, 400);
        list.setOverscan(0);
        list.setSightBuildBudget(1);
        list.setRowHeightHint([](int) { return 40; });
        list.setRowBuilder([factory](int row) {
            // Every row costs more than the whole budget.
            workPastTheBudget();
            return (*factory)(row);
        });
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setRowCount(30);
        QVERIFY(list.liveRow(0));
        QVERIFY(!list.liveRow(9));
        QVERIFY(list.hasDeferredRows());
        QTRY_VERIFY(list.liveRow(9));
        QTRY_VERIFY(!list.hasDeferredRows());
        QCOMPARE(factory->built, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QVERIFY(!list.liveRow(10));
        QSet<int> seen(factory->built.cbegin(), factory->built.cend());
        while (list.scrollOffset() < list.maxScrollOffset()) {
            list.setScrollOffset(list.scrollOffset() + 200);
            QTRY_VERIFY(!list.hasDeferredRows());
            for (int row = 0; row < list.rowCount(); ++row) {
                if (list.liveRow(row))
                    seen.insert(row);
            }
        }
        QCOMPARE(seen.size(), 30);
    }

    // The sight budget is the pass's, not one layout's: what the pass spent before the list (another answer, another
    // list) counts, so that even cheap rows beyond the first wait for the passes after it.
    void rowsInSightWaitForWhatThePassSpentBefore()
    {
        auto factory = std::make_shared<RowFactory>();
        LazyListView list;
        list.resize(300, 400);
        list.setOverscan(0);
        list.setSightBuildBudget(1);
        list.setRowHeightHint([](int) { return 40; });
        list.setRowBuilder([factory](int row) { return (*factory)(row); });
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The pass is under way and spends more than the budget before the list builds.
        porlu::core::turn_clock::elapsedMs();
        workPastTheBudget();
        list.setRowCount(30);
        QVERIFY(list.liveRow(0));
        QVERIFY(!list.liveRow(1));
        QVERIFY(list.hasDeferredRows());
        QTRY_VERIFY(list.liveRow(9));
        QTRY_VERIFY(!list.hasDeferredRows());
        QCOMPARE(factory->built, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    // The row shows the facts in order, each whole, and leaves out the first that would not fit and all
    // after it.
    void trustRowShowsWholeFactsOnly_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {420, 340, 260, 200, 160, 120})
            QTest::newRow(qPrintable(QString::number(width))) << width;
    }
    void trustRowShowsWholeFactsOnly()
    {
        QFETCH(int, width);
        UIProductCardData data;
        data.name = u"Ceramic pour-over kettle"_qs;
        data.price = porlu::api::Number(12.5);
        data.viewCount = 123456;
        data.salesCount = 88;
        data.stock = 0;
        data.enablePlatformDelivery = true;
        data.isDigitalService = true;
        UIProductCard card(data);
        card.resize(width, card.heightForWidth(width));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto *row = card.findChild<ProductTrustMetadataRow *>();
        QVERIFY(row);
        QCOMPARE(row->facts().size(), 5);
        QVERIFY(row->width() > 0);
        int shown = 0;
        int right = -1;
        bool gap = false;
        for (QWidget *fact : row->facts()) {
            if (!fact->isVisibleTo(row)) {
                gap = true;
                continue;
            }
            QVERIFY2(!gap, "a shown fact after a left-out one");
            ++shown;
            QVERIFY(fact->width() <= ProductTrustMetadataRow::kMaxFactWidth);
            QCOMPARE(fact->width(), qMin(ProductTrustMetadataRow::kMaxFactWidth, fact->sizeHint().width()));
            QVERIFY(fact->x() > right);
            right = fact->geometry().right();
            QVERIFY2(right < row->width(), qPrintable(u"fact ends at %1 of %2"_qs.arg(right).arg(row->width())));
        }
        QCOMPARE(row->shownCount(), shown);
        QVERIFY(shown >= 1);
        // The first one left out would not have fitted whole.
        if (shown < row->facts().size()) {
            QWidget *next = row->facts().at(shown);
            const int nextWidth = qMin(ProductTrustMetadataRow::kMaxFactWidth, next->sizeHint().width());
            QVERIFY(right + 1 + ProductTrustMetadataRow::kGap + nextWidth > row->width());
        }
        // Wider cards never show fewer facts.
        card.resize(width + 200, card.heightForWidth(width + 200));
        QTRY_VERIFY(row->shownCount() >= shown);
    }
};

QTEST_MAIN(TstUiLazyRows)
#include "tst_ui_lazy_rows.moc"
