// The dashboard's charts as Qt Charts draws them, offscreen: the axes, labels, series and bar width handed to
// it read back, the tooltip of a hovered point or bar, the series colour inside the grabbed plot area, the
// empty texts in place of a chart, the charts' module and a chart without it, and the chips.
#include "dashboard_test_support.h"

#include "features/admin/dashboard/stat_charts.h"

#include "core/services/program_module.h"
#include "core/ui_kit/kit_theme.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QHelpEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace porlu::features::admin;

namespace {

// Index i is the day i days after 2026-02-01, so index 1 reads 2026-02-02, the day many tooltip
// checks expect. February has 28 days here, so index 28 and later run on into March.
QList<QString> monthLabels(int days)
{
    QList<QString> labels;
    for (int i = 0; i < days; ++i)
        labels.append(QDate(2026, 2, 1).addDays(i).toString(Qt::ISODate));
    return labels;
}

// Whether the image holds a pixel near `colour` inside `area`.
bool holdsColour(const QImage &image, const QRect &area, const QColor &colour)
{
    // QRect's bottom and right are the last row and column inside it, hence `<=`. Each channel may
    // differ by up to 23, which lets blended edges count as the colour; alpha is not looked at.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) < 24 && qAbs(pixel.green() - colour.green()) < 24
                && qAbs(pixel.blue() - colour.blue()) < 24)
                return true;
        }
    }
    return false;
}

// The chart inside a card of its own, shown at a size, with its animation run to its end.
template<class Chart>
std::unique_ptr<StatChartCard> shownCard(Chart *chart, int width = 640)
{
    // The tests make the chart with `new`, hand it over here and never delete it themselves. The
    // call returns right after show(), so a test that reads geometry or pixels first waits for the
    // window to be exposed and the animations to end. The returned pointer must be kept while the
    // chart is in use.
    auto card = std::make_unique<StatChartCard>(u"Title"_qs, u"Subtitle"_qs, 240, chart);
    card->resize(width, 320);
    card->show();
    return card;
}

// Each value leads to a different refusal: no file at all, a file that is no library, and a
// genuine plugin with the wrong interface.
enum class ChartModuleStandIn {
    none,
    textFile,
    otherPlugin
};

// A folder holding what stands where the charts' module should be.
bool placeChartModuleStandIn(const QTemporaryDir &dir, ChartModuleStandIn standIn)
{
    const QString target = QDir(dir.path()).filePath(QStringLiteral(PORLU_STAT_CHART_MODULE_FILE));
    switch (standIn) {
    case ChartModuleStandIn::none: return true;
    case ChartModuleStandIn::textFile: {
        QFile file(target);
        // The file is closed when `file` goes out of scope, so the text is on disk before the
        // module looks at it.
        return file.open(QIODevice::WriteOnly) && file.write("not a library\n") > 0;
    }
    // QFile::copy gives false if the source is absent or the target exists, so a setup that failed
    // stops the test at its QVERIFY and does not pass as a refusal.
    case ChartModuleStandIn::otherPlugin:
        // A real Qt plugin of another interface: the platform plugin these tests draw with.
        return QFile::copy(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms/libqoffscreen.so"_qs, target);
    }
    // Each enumerator returns above; this covers a value outside them and gives the function a
    // result on every path.
    return false;
}

} // namespace

// Needed to carry the enum through addColumn and QFETCH. The macro specialises a template of the
// global namespace, so it stands outside the unnamed one.
Q_DECLARE_METATYPE(ChartModuleStandIn)

class StatChartsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. The chart texts depend on the locale, so each test starts
    // from English; the one that changes it puts it back.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    void theLineChartAsDrawn_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("labelled");
        // Eight points are the most a line labels one by one. Nine drop to every second position,
        // 0 2 4 6 8, so five labels; thirty give fifteen, for which the wide card leaves room.
        QTest::newRow("8 points, all labelled") << 8 << 640 << 8;
        QTest::newRow("9 points, every second") << 9 << 640 << 5;
        QTest::newRow("30 points, wide") << 30 << 1280 << 15;
    }
    void theLineChartAsDrawn()
    {
        QFETCH(int, points);
        QFETCH(int, width);
        QFETCH(int, labelled);
        QList<StatSpot> spots;
        for (int i = 0; i < points; ++i)
            spots.append(StatSpot{double(i), i == 2 ? 10.0 : double(i % 5)});
        auto *chart = new StatLineChart(spots, monthLabels(points), u"人"_qs);
        auto card = shownCard(chart, width);
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        // The series move while they animate, so the geometry and pixels read below hold only once
        // this is true.
        QTRY_VERIFY(porlu::test::dashboardAnimationsEnded(card.get()));
        QCOMPARE(card->chart(), chart);
        QCOMPARE(porlu::test::dashboardCutLabels(chart->chartView()), QStringList());
        QCOMPARE(chart->height(), 240);

        QValueAxis *axis = chart->valueAxis();
        QCOMPARE(axis->min(), 0.0);
        // Point 2 is the peak at 10 and the others stay within 0 to 4, so the top is 10 * 1.2 = 12
        // and the interval 3.
        QCOMPARE(axis->max(), 12.0);
        // QValueAxis heeds tickInterval only with dynamic ticks; with fixed ones it would divide
        // the range by a tick count.
        QCOMPARE(axis->tickType(), QValueAxis::TicksDynamic);
        QCOMPARE(axis->tickInterval(), 3.0);
        QCOMPARE(axis->labelFormat(), u"%d"_qs);
        QCOMPARE(chart->line()->count(), points);
        QCOMPARE(chart->line()->pen().widthF(), StatLineChart::kLineWidth);
        QVERIFY(!chart->line()->pointsVisible());
        QCOMPARE(chart->area()->upperSeries()->count(), points);
        QVERIFY(!chart->area()->lowerSeries()); // filled down to the x axis

        QCategoryAxis *bottom = chart->bottomAxis();
        const QStringList labels = bottom->categoriesLabels();
        QCOMPARE(labels.size(), labelled);
        QCOMPARE(labels.first(), u"02-01"_qs);
        // A category axis places a label at its category's end value, so the end value is the
        // position itself. The second label then shows the step: 1 up to eight points, 2 beyond.
        QCOMPARE(bottom->endValue(labels.first()), 0.0);
        if (labelled > 1)
            QCOMPARE(bottom->endValue(labels.at(1)), points > 8 ? 2.0 : 1.0);

        // The plot area leaves room for the labels on the left and below.
        const QRectF plot = chart->chartView()->chart()->plotArea();
        QVERIFY(plot.left() >= 20 && chart->chartView()->height() - plot.bottom() >= 16);

        // The grid stands where the series are placed.
        const QString gridOff = porlu::test::dashboardGridMisalignment(chart->chartView(), bottom);
        QVERIFY2(gridOff.isEmpty(), qPrintable(gridOff));

        // The series colour is drawn inside the plot area.
        const QImage image = chart->chartView()->grab().toImage();
        // The area is drawn in by a pixel on each side, so that what lies on the plot's border
        // cannot satisfy the check.
        QVERIFY(holdsColour(image, plot.toRect().adjusted(1, 1, -1, -1), StatLineChart::kSeriesColour));

        // A hovered point names its day and rounds its count.
        Q_EMIT chart->area()->hovered(QPointF(2.2, 9.0), true);
        // The pointer stands at (2.2, 9.0), yet the text says 10: x only picks the point, here
        // index 2, and the count comes from that point's own value, not from the pointer's height.
        QCOMPARE(chart->lastTooltip(), u"2026-02-03\n10 人"_qs);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().contains(u"2026-02-03"_qs));
        // Its frame is drawn: the view's own transparent background does not reach it.
        QWidget *tip = nullptr;
        // The tooltip's widget class is private to Qt, so it can be found only by its class name
        // among the top-level widgets. A hidden one may linger, hence the check that it is
        // visible.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible())
                tip = top;
        }
        QVERIFY(tip);
        const QImage tipImage = tip->grab().toImage();
        // Two pixels below the top edge, halfway across, is above the text. An alpha of 255 there
        // means that the tip paints a solid background.
        QCOMPARE(tipImage.pixelColor(tipImage.width() / 2, 2).alpha(), 255);
        Q_EMIT chart->area()->hovered(QPointF(2.2, 9.0), false);
    }

    void theBarChartAsDrawn_data()
    {
        QTest::addColumn<int>("bars");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("labelled");
        // A bar chart labels each bar up to ten, where a line stops at eight. Eleven bars show
        // positions 0 2 4 6 8 10, six labels.
        QTest::newRow("10 bars") << 10 << 640 << 10;
        QTest::newRow("11 bars") << 11 << 640 << 6;
        QTest::newRow("30 bars, wide") << 30 << 1100 << 15;
    }
    void theBarChartAsDrawn()
    {
        QFETCH(int, bars);
        QFETCH(int, width);
        QFETCH(int, labelled);
        QList<double> values;
        for (int i = 0; i < bars; ++i)
            values.append(i == 1 ? 12.5 : 5 + i % 3);
        auto *chart = new StatBarChart(values, monthLabels(bars), u"局"_qs);
        auto card = shownCard(chart, width);
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        QTRY_VERIFY(porlu::test::dashboardAnimationsEnded(card.get()));

        // The tallest bar is 12.5, so the top is 15. A quarter of 12.5 is 3.125, which rounds up
        // to 4; the ticks then fall on 0, 4, 8 and 12, and the top itself has none.
        QCOMPARE(chart->valueAxis()->max(), 15.0);
        QCOMPARE(chart->valueAxis()->tickInterval(), 4.0);
        QCOMPARE(chart->barSet()->count(), bars);
        QCOMPARE(chart->bottomAxis()->categoriesLabels().size(), labelled);
        QCOMPARE(porlu::test::dashboardCutLabels(chart->chartView()), QStringList());
        // The axis reaches half a position past the first and last bar. Ten bars span -0.5 to 9.5,
        // so each gets one whole unit with its bar in the middle, and none is cut at the edge.
        QCOMPARE(chart->bottomAxis()->min(), -0.5);
        QCOMPARE(chart->bottomAxis()->max(), bars - 0.5);

        const QRectF plot = chart->chartView()->chart()->plotArea();
        // Qt's barWidth is a share of one position, not pixels. With a plot 600 wide and 30 bars a
        // position is 20 pixels, and a share of 0.4 draws 8.
        const qreal barPixels = chart->bars()->barWidth() * plot.width() / bars;
        QVERIFY2(qAbs(barPixels - StatBarChart::kBarPixels) < 0.01, qPrintable(QString::number(barPixels)));

        const QString misaligned = porlu::test::dashboardBarMisalignment(chart);
        QVERIFY2(misaligned.isEmpty(), qPrintable(misaligned));
        const QString gridOff = porlu::test::dashboardGridMisalignment(chart->chartView(), chart->bottomAxis());
        QVERIFY2(gridOff.isEmpty(), qPrintable(gridOff));

        const QImage image = chart->chartView()->grab().toImage();
        QVERIFY(holdsColour(image, plot.toRect().adjusted(1, 1, -1, -1), StatBarChart::kSeriesColour));

        Q_EMIT chart->bars()->hovered(true, 1, chart->barSet());
        // Index 1 is the second day, and its 12.5 is rounded up to 13.
        QCOMPARE(chart->lastTooltip(), u"2026-02-02\n13 局"_qs);
    }

    void aResizeKeepsBarsEightPixelsWide()
    {
        auto *chart = new StatBarChart(QList<double>(24, 3.0), monthLabels(24), u"人"_qs, 3);
        auto card = shownCard(chart, 500);
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        card->resize(1000, 320);
        // The view is 32 pixels narrower than its card. The layout follows the resize through
        // events, so the new width is waited for before the plot is measured.
        QTRY_COMPARE(chart->chartView()->width(), 1000 - 32);
        const QRectF plot = chart->chartView()->chart()->plotArea();
        // Since the bar width is a share of the position, it has to be worked out anew after a
        // resize. A share kept from the 500 pixel card would draw wider bars in the 1000 pixel
        // one.
        QVERIFY(qAbs(chart->bars()->barWidth() * plot.width() / 24 - StatBarChart::kBarPixels) < 0.01);
        // Every third of 24 hours is 0, 3 ... 21: eight labels.
        QCOMPARE(chart->bottomAxis()->categoriesLabels().size(), 8);
    }

    // Where the day labels would not fit whole, fewer of them show: every fourth, eighth ... position.
    void aNarrowChartThinsItsLabelsToKeepThemWhole_data()
    {
        QTest::addColumn<bool>("bars");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("step");
        QTest::newRow("line of 31 days") << false << 31 << 2;
        QTest::newRow("bars of 31 days") << true << 31 << 2;
        QTest::newRow("24 hours by three") << true << 24 << 3;
    }
    void aNarrowChartThinsItsLabelsToKeepThemWhole()
    {
        QFETCH(bool, bars);
        QFETCH(int, count);
        QFETCH(int, step);
        QList<QString> labels = monthLabels(count);
        // The hour row needs labels of its own, because the chart shows a full date only in its
        // cut form.
        if (step == 3) {
            labels.clear();
            for (int hour = 0; hour < count; ++hour)
                labels.append(QString::number(hour + 1000)); // four characters: shown whole
        }
        QWidget *chart = nullptr;
        QChartView *view = nullptr;
        QCategoryAxis *axis = nullptr;
        if (bars) {
            auto *barChart = new StatBarChart(QList<double>(count, 4.0), labels, u"人"_qs, step);
            chart = barChart;
            view = barChart->chartView();
            axis = barChart->bottomAxis();
        } else {
            QList<StatSpot> spots;
            for (int i = 0; i < count; ++i)
                spots.append(StatSpot{double(i), double(i)});
            auto *lineChart = new StatLineChart(spots, labels, u"人"_qs);
            chart = lineChart;
            view = lineChart->chartView();
            axis = lineChart->bottomAxis();
        }
        auto card = shownCard(chart, 300);
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        QTRY_VERIFY(porlu::test::dashboardAnimationsEnded(card.get()));
        const QStringList narrow = axis->categoriesLabels();
        // Rounding up, the full count is (31 + 1) / 2 = 16 for the days and (24 + 2) / 3 = 8 for
        // the hours. The narrow card must show fewer.
        QVERIFY2(narrow.size() < (count + step - 1) / step, qPrintable(narrow.join(u' ')));
        QCOMPARE(porlu::test::dashboardCutLabels(view), QStringList());
        // The distance between the first two labels is the step in use; this needs at least two
        // labels left at this width.
        const int shownStep = int(axis->endValue(narrow.at(1)) - axis->endValue(narrow.at(0)));
        // A step grows by doubling, so it must be a multiple of twice the given one: 4 or 8 from
        // 2, 6 or 12 from 3. A step of 3 from 2 would put labels where the full set has none.
        QCOMPARE(shownStep % (2 * step), 0);
        QCOMPARE(axis->endValue(narrow.first()), 0.0);
        QVERIFY(porlu::test::dashboardGridMisalignment(view, axis).isEmpty());

        // Room again: the labels the rule gives.
        card->resize(1600, 320);
        // The thinning must not stick. The step is worked out again from the given one and not
        // from the doubled one, which brings back all 16 or 8 labels.
        QTRY_COMPARE(axis->categoriesLabels().size(), (count + step - 1) / step);
        QTRY_COMPARE(porlu::test::dashboardCutLabels(view), QStringList());
    }

    // The picture a repaint draws again is the chart as it now stands, also after its animation and a resize.
    void aRepaintShowsTheChartAsItNowStands()
    {
        QList<StatSpot> spots;
        // The values 0, 7, 3, 10, 6 ... zigzag with no repeat in the first eleven, so a picture
        // that is shifted or out of date differs visibly from the right one.
        for (int i = 0; i < 20; ++i)
            spots.append(StatSpot{double(i), double((i * 7) % 11)});
        auto *chart = new StatLineChart(spots, monthLabels(20), u"人"_qs);
        auto card = shownCard(chart, 700);
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        QChartView *view = chart->chartView();
        // Draws the scene straight into an image of its own, as the reference for what the
        // viewport shows. The image starts uninitialised, so it is filled first, and it takes the
        // view's render hints, as other smoothing would change the edges.
        const auto drawnAnew = [view] {
            QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHints(view->renderHints());
            view->render(&painter, QRectF(QPointF(0, 0), view->viewport()->size()), view->viewport()->rect());
            return image;
        };
        // Goes through the viewport's own painting. Both pictures have the same format and are
        // then compared pixel for pixel.
        const auto repainted = [view] {
            return view->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        QTRY_VERIFY(porlu::test::dashboardAnimationsEnded(card.get()));
        QTRY_COMPARE(repainted(), drawnAnew());
        // Two blank pictures would also be equal, so the series colour must be found in one of
        // them.
        QVERIFY(holdsColour(repainted(), view->chart()->plotArea().toRect().adjusted(1, 1, -1, -1),
                            StatLineChart::kSeriesColour));
        card->resize(1100, 320);
        QTRY_COMPARE(view->viewport()->width(), 1100 - 32);
        QTRY_COMPARE(repainted(), drawnAnew());
        // Makes sure that the match was reached at the new size, 1068 pixels, and not with a
        // picture from before the resize.
        QCOMPARE(repainted().width(), 1100 - 32);
    }

    // The pointer itself over a bar and over a point, not a signal sent by hand.
    void aPointerOverTheChartShowsItsTooltip_data()
    {
        QTest::addColumn<bool>("bars");
        QTest::newRow("bar") << true;
        QTest::newRow("point") << false;
    }
    void aPointerOverTheChartShowsItsTooltip()
    {
        QFETCH(bool, bars);
        const QList<double> values{4, 12, 6, 9, 3, 7};
        StatChart *chart = nullptr;
        QChartView *view = nullptr;
        if (bars) {
            auto *barChart = new StatBarChart(values, monthLabels(6), u"局"_qs);
            chart = barChart;
            view = barChart->chartView();
        } else {
            QList<StatSpot> spots;
            for (int i = 0; i < values.size(); ++i)
                spots.append(StatSpot{double(i), values.at(i)});
            auto *lineChart = new StatLineChart(spots, monthLabels(6), u"局"_qs);
            chart = lineChart;
            view = lineChart->chartView();
        }
        auto card = shownCard(chart, 700);
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        QTRY_VERIFY(porlu::test::dashboardAnimationsEnded(card.get()));
        QChart *qchart = view->chart();
        // A bar is aimed at half its height, (1, 6) inside the bar of 12, and a line exactly at
        // its point (1, 12). Both must give the same tooltip.
        const QPointF inScene = bars ? qchart->mapToPosition(QPointF(1, 6)) : qchart->mapToPosition(QPointF(1, 12));
        // Three systems are crossed: chart values to the chart item, the item to the scene, the
        // scene to the viewport, where mouse events are sent.
        const QPoint at = view->mapFromScene(qchart->mapToScene(inScene));
        // The pointer first stops 30 pixels to the left, so that the second move brings it onto
        // the target as a real approach would.
        QTest::mouseMove(view->viewport(), at - QPoint(30, 0));
        QTest::mouseMove(view->viewport(), at);
        QTRY_COMPARE(chart->lastTooltip(), u"2026-02-02\n12 局"_qs);
        QTRY_VERIFY(QToolTip::isVisible());
        // The pointer rests: the view's own tooltip request leaves the shown tooltip alone.
        QHelpEvent rest(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        // Qt sends this event when the pointer rests. It is sent by hand, and handled before the
        // call returns, so the test need not wait for the real one.
        QCoreApplication::sendEvent(view->viewport(), &rest);
        // A hide would take effect after Qt's 300 ms hide delay: the tooltip is still up well after it.
        QVERIFY(!porlu::test::waitFor([] { return !QToolTip::isVisible(); }, 800));
        QVERIFY(QToolTip::text().contains(u"2026-02-02"_qs));
    }

    void eachBarStandsOnItsPosition_data()
    {
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("shown once") << QList<int>{900};
        // Both rows end at 900, so the same positions must come out whether or not other sizes
        // came before.
        QTest::newRow("resized") << QList<int>{500, 1200, 900};
    }
    void eachBarStandsOnItsPosition()
    {
        QFETCH(QList<int>, widths);
        QList<QString> hours;
        for (int hour = 0; hour < 24; ++hour)
            hours.append(QString::number(hour));
        auto *chart = new StatBarChart(QList<double>(24, 3.0), hours, u"人"_qs, 3);
        auto card = shownCard(chart, widths.first());
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        for (int width : widths) {
            card->resize(width, 320);
            // Lets the pending events of this size run before the next one. Without it the widths
            // could merge into a single resize and the steps between would go untested.
            QTest::qWait(0);
        }
        QTRY_COMPARE(chart->chartView()->width(), widths.last() - 32);
        QTRY_VERIFY(porlu::test::dashboardAnimationsEnded(card.get()));
        QList<QRectF> bars;
        // Qt Charts offers no list of drawn bars, so they are picked from the scene: rectangle
        // items with the series colour that lie within the plot area, with a pixel of slack.
        for (QGraphicsItem *item : chart->chartView()->scene()->items()) {
            auto *rect = qgraphicsitem_cast<QGraphicsRectItem *>(item);
            // The bars, not the hidden legend's marker: inside the plot area.
            const QRectF plot = chart->chartView()->chart()->plotArea();
            if (rect && rect->brush().color() == StatBarChart::kSeriesColour
                && plot.adjusted(-1, -1, 1, 1).contains(rect->mapRectToScene(rect->rect())))
                bars.append(rect->mapRectToScene(rect->rect()));
        }
        QCOMPARE(bars.size(), 24);
        // The scene returns its items in stacking order, so they are sorted by their left edge to
        // make the index the hour.
        std::sort(bars.begin(), bars.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
        for (int hour = 0; hour < 24; ++hour) {
            // Where the bottom axis puts the hour, and so its label and grid line.
            const QRectF plot = chart->chartView()->chart()->plotArea();
            const QCategoryAxis *axis = chart->bottomAxis();
            // Linear mapping from axis to pixels. The axis runs from -0.5 to 23.5, so hour 0 lies
            // 0.5 / 24 of the width from the left: 17.5 pixels in a plot of 840.
            const QPointF at(plot.left() + (hour - axis->min()) / (axis->max() - axis->min()) * plot.width(), 0);
            QVERIFY2(
                qAbs(bars[hour].center().x() - at.x()) < 1,
                qPrintable(u"hour %1: bar at %2, position %3"_qs.arg(hour).arg(bars[hour].center().x()).arg(at.x())));
            QVERIFY(qAbs(bars[hour].width() - StatBarChart::kBarPixels) < 1);
        }
    }

    // A day with one point ("today") draws that point in the middle of the plot, and the pointer over it
    // names it.
    void aSinglePointIsDrawnAsAPoint()
    {
        auto *chart = new StatLineChart({{0, 7}}, {u"09:00"_qs}, u"人"_qs);
        auto card = shownCard(chart, 700);
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        QTRY_VERIFY(porlu::test::dashboardAnimationsEnded(card.get()));
        // A single point spans no line or area, so a scatter series draws it as a dot.
        QVERIFY(chart->marker());
        QCOMPARE(chart->marker()->count(), 1);
        QCOMPARE(chart->marker()->at(0), QPointF(0, 7));
        QCOMPARE(chart->marker()->color(), StatLineChart::kSeriesColour);
        // One position alone would give a range without width. Going from -1 to 1 gives the axis a
        // length and puts x = 0 in the middle.
        QCOMPARE(chart->bottomAxis()->min(), -1.0);
        QCOMPARE(chart->bottomAxis()->max(), 1.0);
        QCOMPARE(chart->bottomAxis()->categoriesLabels().size(), 1);

        // The dot is drawn where the point is.
        QChart *qchart = chart->chartView()->chart();
        const QPointF inScene = qchart->mapToPosition(QPointF(0, 7), chart->marker());
        QVERIFY(qAbs(inScene.x() - qchart->plotArea().center().x()) < 2);
        const QPoint at = chart->chartView()->mapFromScene(qchart->mapToScene(inScene));
        const QImage image = chart->chartView()->grab().toImage();
        // A square of five pixels around the expected spot: the colour found elsewhere in the plot
        // does not count.
        QVERIFY(holdsColour(image, QRect(at - QPoint(2, 2), QSize(5, 5)), StatLineChart::kSeriesColour));

        // The pointer over it shows its tooltip.
        QTest::mouseMove(chart->chartView()->viewport(), at - QPoint(40, 0));
        // The last of two moves, the first being 40 pixels off, brings the pointer onto the dot.
        // The dot has to answer the hover, as there is no area to do it.
        QTest::mouseMove(chart->chartView()->viewport(), at);
        QTRY_COMPARE(chart->lastTooltip(), u"09:00\n7 人"_qs);
        // A line of more points has no dot.
        auto *two = new StatLineChart({{0, 1}, {1, 2}}, {u"a"_qs, u"b"_qs}, u"人"_qs);
        auto other = shownCard(two);
        QVERIFY(!two->marker());
    }

    void allZeroRunsFromZeroToOne()
    {
        auto *chart = new StatLineChart({{0, 0}, {1, 0}}, {u"a"_qs, u"b"_qs}, u"人"_qs);
        auto card = shownCard(chart);
        // With a peak of 0, the factor of 1.2 would leave an axis from 0 to 0, so the top is set
        // to 1.
        QCOMPARE(chart->valueAxis()->max(), 1.0);
        QCOMPARE(chart->valueAxis()->tickInterval(), 1.0);
        Q_EMIT chart->area()->hovered(QPointF(1, 0), true);
        QCOMPARE(chart->lastTooltip(), u"b\n0 人"_qs);
    }

    void aValueThatIsNotFiniteNeverReachesTheAxis()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        auto *line = new StatLineChart({{0, nan}, {1, 4}}, {u"a"_qs, u"b"_qs}, u"人"_qs);
        auto card = shownCard(line);
        // The NaN counts as 0, which leaves 4 as the peak: 4 * 1.2 = 4.8.
        QCOMPARE(line->valueAxis()->max(), 4.8);
        // The series must get the replaced value too, not only the scale, since the points are
        // placed from it.
        QVERIFY(std::isfinite(line->line()->at(0).y()));
        auto *bars = new StatBarChart({std::numeric_limits<double>::infinity(), 2}, {u"a"_qs, u"b"_qs}, u"局"_qs);
        auto barCard = shownCard(bars);
        // Infinity is treated in the same way: the peak is 2, the top 2.4, and the bar itself
        // stands at 0.
        QCOMPARE(bars->valueAxis()->max(), 2.4);
        QCOMPARE(bars->barSet()->at(0), 0.0);
    }

    void theEmptyTextsReplaceTheChart()
    {
        auto *line = new StatLineChart({}, {}, u"人"_qs);
        auto lineCard = shownCard(line);
        // Without values no view is made at all, so code that uses chartView() has to allow for
        // null. Line and bars each have a text of their own.
        QVERIFY(!line->chartView());
        QCOMPARE(line->emptyLabel()->text(), porlu::l10n::catalogue().noTrendData());
        QVERIFY(lineCard->findChildren<QChartView *>().isEmpty());
        auto *bars = new StatBarChart({}, {}, u"局"_qs);
        auto barCard = shownCard(bars);
        QVERIFY(!bars->chartView());
        QCOMPARE(bars->emptyLabel()->text(), porlu::l10n::catalogue().noDistributionData());
    }

    void theChartsComeFromTheModuleBesideTheProgram()
    {
        auto *chart = new StatLineChart({{0, 1}, {1, 2}}, {u"a"_qs, u"b"_qs}, u"人"_qs);
        auto card = shownCard(chart);
        QVERIFY(chart->chartView());
        QVERIFY(!chart->unavailableLabel());
        const porlu::core::ProgramModule &module = statChartModule();
        QVERIFY2(module.isLoaded(), qPrintable(module.failure()));
        // The path is compared in full, so a module of the same name loaded from another folder
        // fails the test.
        QCOMPARE(module.loadedFrom(),
                 QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(PORLU_STAT_CHART_MODULE_FILE)));
        // The program's own folder must stand first in the list of folders.
        QCOMPARE(porlu::core::ProgramModule::programFolders().first(),
                 QDir(QCoreApplication::applicationDirPath()).absolutePath());
    }

    void aChartWithoutItsModuleSaysSoInItsPlace_data()
    {
        QTest::addColumn<ChartModuleStandIn>("standIn");
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("bars");
        QTest::addColumn<QString>("locale");
        // `why` is only a part of the failure text. The rows also vary the chart type and locale,
        // so the notice is checked for lines and bars and in three languages.
        QTest::newRow("none there, a line") << ChartModuleStandIn::none << u"not found"_qs << false << u"en"_qs;
        QTest::newRow("not a library, bars")
            << ChartModuleStandIn::textFile << u"not a Qt plugin"_qs << true << u"th"_qs;
        QTest::newRow("a plugin of another interface, a line")
            << ChartModuleStandIn::otherPlugin << u"a plugin of another interface"_qs << false << u"zh_TW"_qs;
    }
    void aChartWithoutItsModuleSaysSoInItsPlace()
    {
        QFETCH(ChartModuleStandIn, standIn);
        QFETCH(QString, why);
        QFETCH(bool, bars);
        QFETCH(QString, locale);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(placeChartModuleStandIn(dir, standIn));
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        // A failed QVERIFY returns from the slot at once. The guard restores English on that path
        // as well, so a failure here does not spill into later tests.
        const auto english = qScopeGuard([] { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); });
        // A module object of this test's own, with the temporary folder as its only place to look,
        // so the real module beside the program cannot be found. It is declared before the cards
        // and so outlives the charts that were given it.
        porlu::core::ProgramModule module(QStringLiteral(PORLU_STAT_CHART_MODULE_FILE),
                                          QStringLiteral(PORLU_STAT_CHART_MODULE_IID), {dir.path()});
        StatChart *chart = nullptr;
        if (bars)
            chart = new StatBarChart({4, 6}, {u"a"_qs, u"b"_qs}, u"局"_qs, std::nullopt, nullptr, module);
        else
            chart = new StatLineChart({{0, 4}, {1, 6}}, {u"a"_qs, u"b"_qs}, u"人"_qs, nullptr, module);
        auto card = shownCard(chart);
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        // The card stands with its title; where the chart would be, the reason in the user's language.
        QCOMPARE(card->title(), u"Title"_qs);
        QVERIFY(!chart->chartView());
        QVERIFY(!chart->valueAxis());
        QVERIFY(card->findChildren<QChartView *>().isEmpty());
        // The chart has data, so the empty text would be wrong: having no data and having no
        // module are kept apart.
        QVERIFY(!chart->emptyLabel());
        QVERIFY(chart->unavailableLabel());
        QVERIFY(chart->unavailableLabel()->isVisible());
        QCOMPARE(chart->unavailableLabel()->text(), porlu::l10n::catalogue().statChartUnavailable());
        // Plain text keeps Qt from reading markup into the message.
        QCOMPARE(chart->unavailableLabel()->textFormat(), Qt::PlainText);
        QVERIFY(!module.isLoaded());
        QVERIFY2(module.failure().contains(why), qPrintable(module.failure()));
        // The failure text must also name the folder that was searched, so that a log shows where
        // the module was expected.
        QVERIFY2(module.failure().contains(dir.path()), qPrintable(module.failure()));
        // A second chart asks the refused module no more and says the same.
        auto *second = new StatLineChart({{0, 1}}, {u"a"_qs}, u"人"_qs, nullptr, module);
        auto secondCard = shownCard(second);
        QVERIFY(!second->chartView());
        QCOMPARE(second->unavailableLabel()->text(), porlu::l10n::catalogue().statChartUnavailable());
    }

    void theChips()
    {
        // The chip joins label and value with a colon and a space. The icon is given by name, so
        // the test also asks whether the kit has one by that name.
        StatTrendChip trend(u"Daily Reg Ratio"_qs, StatTrend{u"+20"_qs, QColor(0x4C, 0xAF, 0x50), u"arrow_upward"_qs});
        QCOMPARE(trend.text(), u"Daily Reg Ratio: +20"_qs);
        QVERIFY(porlu::core::kitIconExists(trend.trend().icon));
        StatInfoChip info(u"RTP Normal Range"_qs, u"85% - 98%"_qs);
        QCOMPARE(info.text(), u"RTP Normal Range: 85% - 98%"_qs);
        trend.show();
        const QImage image = trend.grab().toImage();
        QVERIFY(!image.isNull());
    }
};

// Widgets, tooltips and grabs need a full QApplication, which this macro sets up.
QTEST_MAIN(StatChartsTest)
#include "tst_stat_charts.moc"
