// The dashboard charts' data side on its own: scales, label positions and cuts, tooltip texts and the
// converters from the daily and hourly records.
#include "features/admin/dashboard/stat_charts.h"

#include <QTest>

#include <limits>

using namespace porlu::features::admin;
using porlu::api::DailyStatDto;
using porlu::api::HourlyStatDto;
using porlu::api::SlotDailyStatDto;

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus `_data`, if there is one. No slot keeps state for the next, so rows and tests can be added
// or moved freely.
class StatChartDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void axisScale_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("interval");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("all zero") << QList<double>{0, 0, 0} << 1.0 << 1.0;
        QTest::newRow("negative") << QList<double>{-5, -2} << 1.0 << 1.0;
        // The top is the largest value times 1.2. The interval in these rows fits a quarter of the
        // largest value rounded up to a whole number: 10 gives 12 and 2.5 -> 3, while 0.5 gives
        // 0.6 and 0.125 -> 1.
        QTest::newRow("ten") << QList<double>{3, 10, 7} << 12.0 << 3.0;
        QTest::newRow("fraction") << QList<double>{0.5, 0.25} << 0.6 << 1.0;
        QTest::newRow("large") << QList<double>{4e9, 1} << 4.8e9 << 1e9;
        QTest::newRow("nan counts as 0") << QList<double>{nan, 8} << 9.6 << 2.0;
        QTest::newRow("only nan") << QList<double>{nan} << 1.0 << 1.0;
        QTest::newRow("infinity counts as 0") << QList<double>{inf, -inf, 4} << 4.8 << 1.0;
    }
    void axisScale()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, top);
        QFETCH(double, interval);
        const StatAxisScale scale = statAxisScale(values);
        // Checked before the values, so that a NaN or infinity leaking through from the input
        // fails here with a plain cause.
        QVERIFY(std::isfinite(scale.top) && std::isfinite(scale.interval));
        QCOMPARE(scale.top, top);
        QCOMPARE(scale.interval, interval);
    }

    // The count at the threshold still labels every position; one more switches to every second.
    // The last position gets a label only when the step lands on it, as 8 does for 9 points.
    void labelPositions_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("8 points, every one") << 8 << 8 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("9 points, every second") << 9 << 8 << QList<int>{0, 2, 4, 6, 8};
        QTest::newRow("10 bars, every one") << 10 << 10 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("11 bars, every second") << 11 << 10 << QList<int>{0, 2, 4, 6, 8, 10};
    }
    void labelPositions()
    {
        QFETCH(int, count);
        QFETCH(int, threshold);
        QFETCH(QList<int>, positions);
        QCOMPARE(statLabelPositions(count, statLabelStep(count, threshold)), positions);
    }

    void fittingLabelSteps_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("axisWidth");
        QTest::addColumn<int>("fitting");
        // 16 labels of 30 pixels want 16 + 1 shares of at least 38 pixels: 646.
        QTest::newRow("31 points, room enough") << 31 << 2 << 646.0 << 2;
        // Each failed fit doubles the step. Step 4 leaves 8 labels, and 9 shares of 38 are 342,
        // which 645 holds. At 200 that fails too, and step 8 needs only 5 * 38 = 190.
        QTest::newRow("31 points, a pixel short") << 31 << 2 << 645.0 << 4;
        QTest::newRow("31 points, narrow") << 31 << 2 << 200.0 << 8;
        QTest::newRow("31 points, very narrow") << 31 << 2 << 120.0 << 16;
        // Even a single label would want 2 * 38 = 76 pixels, so the doubling must end at one label
        // and not run on.
        QTest::newRow("nowhere near: one label") << 31 << 2 << 10.0 << 32;
        QTest::newRow("hours by three") << 24 << 3 << 342.0 << 3;
        QTest::newRow("hours by three, short") << 24 << 3 << 341.0 << 6;
        // A step of 0 counts as 1; it could neither advance through the positions nor grow by
        // doubling.
        QTest::newRow("no step") << 5 << 0 << 1000.0 << 1;
    }
    void fittingLabelSteps()
    {
        QFETCH(int, count);
        QFETCH(int, step);
        QFETCH(double, axisWidth);
        QFETCH(int, fitting);
        QCOMPARE(statFittingLabelStep(count, step, axisWidth, 30), fitting);
    }

    // The inner parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    void everyThirdHour() { QCOMPARE(statLabelPositions(24, 3), (QList<int>{0, 3, 6, 9, 12, 15, 18, 21})); }

    void cutLabels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("4 characters") << u"3-04"_qs << u"3-04"_qs;
        QTest::newRow("5 characters") << u"03-04"_qs << u"03-04"_qs;
        // A full ISO date loses its year and keeps month and day; texts of up to five characters
        // pass unchanged.
        QTest::newRow("10 characters") << u"2025-03-04"_qs << u"03-04"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void cutLabels()
    {
        QFETCH(QString, label);
        QFETCH(QString, shown);
        QCOMPARE(statCutLabel(label), shown);
    }

    void axisLabelLookup()
    {
        const QList<QString> labels{u"2025-03-01"_qs, u"2025-03-02"_qs};
        QCOMPARE(statAxisLabel(labels, 0), std::optional<QString>(u"03-01"_qs));
        // A fraction falls back to the position before it, so 1.9 is still index 1. Index 2 is
        // already one past the end and gives no label.
        QCOMPARE(statAxisLabel(labels, 1.9), std::optional<QString>(u"03-02"_qs));
        QCOMPARE(statAxisLabel(labels, 2), std::nullopt);
        QCOMPARE(statAxisLabel(labels, -1), std::nullopt);
    }

    void tooltips_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half up") << 0.0 << 12.5 << u"2025-03-01\n13 人"_qs;
        QTest::newRow("below half") << 1.0 << 12.49 << u"2025-03-02\n12 人"_qs;
        // Halves round away from zero on both sides: 12.5 becomes 13 and -2.5 becomes -3. A
        // position without a label shows "-" but keeps its value.
        QTest::newRow("negative half") << 1.0 << -2.5 << u"2025-03-02\n-3 人"_qs;
        QTest::newRow("zero") << 0.0 << 0.0 << u"2025-03-01\n0 人"_qs;
        QTest::newRow("out of range") << 5.0 << 3.0 << u"-\n3 人"_qs;
        QTest::newRow("not a number") << 0.0 << std::numeric_limits<double>::quiet_NaN() << u"2025-03-01\n0 人"_qs;
    }
    void tooltips()
    {
        QFETCH(double, x);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(statTooltipText({u"2025-03-01"_qs, u"2025-03-02"_qs}, x, value, u"人"_qs), text);
    }

    void missingValuesCountAsZero()
    {
        DailyStatDto counted;
        counted.date = u"2025-03-01"_qs;
        counted.count = 7;
        // Neither date nor count is set. The record still takes its place at x = 1, with 0 and an
        // empty label, so spots and labels stay aligned by index.
        DailyStatDto missing;
        const QList<StatSpot> spots = toLineSpotsFromDaily({counted, missing});
        QCOMPARE(spots, (QList<StatSpot>{{0, 7}, {1, 0}}));
        QCOMPARE(statDailyLabels(QList<DailyStatDto>{counted, missing}), (QList<QString>{u"2025-03-01"_qs, QString()}));

        SlotDailyStatDto rounds;
        rounds.rounds = 40;
        QCOMPARE(toSlotDailyRoundValues({rounds, SlotDailyStatDto()}), (QList<double>{40, 0}));
    }

    void hourlyValues()
    {
        const auto entry = [](std::optional<qint64> hour, std::optional<qint64> count) {
            HourlyStatDto dto;
            dto.hour = hour;
            dto.count = count;
            return dto;
        };
        // The result has one slot per hour, whatever comes in. Hours 24, -1 and none are dropped,
        // hour 23 without a count stays 0, and the second entry for hour 3 replaces 5 with 6 and
        // does not add to it.
        const QList<double> values = toHourlyValues(
            {entry(3, 5), entry(24, 9), entry(-1, 9), entry(std::nullopt, 9), entry(23, std::nullopt), entry(3, 6)});
        QCOMPARE(values.size(), 24);
        // Round brackets make 24 zeros; braces would make a list of the two values 24 and 0.
        QList<double> expected(24, 0.0);
        expected[3] = 6; // the later entry for an hour wins
        QCOMPARE(values, expected);
        QCOMPARE(toHourlyValues({}), QList<double>(24, 0.0));
    }
};

// These functions need no widgets, so the test runs on a core application without a display. The
// moc file is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(StatChartDataTest)
#include "tst_stat_chart_data.moc"
