// A dashboard chart card of 90 daily points rendered into an image beside a bare QChartView holding one
// QLineSeries of the same points at the same size, side by side in one run, animations off for both. The card
// may take at most 1.5 times the bare view's rendering; what drawing its scene anew costs is printed beside.
#include "bench_mode.h"
#include "features/admin/dashboard/stat_charts.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QLineSeries>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace porlu;

namespace {

constexpr int kPoints = 90;
const int kRenders = porlu::bench::sized(60, 1);
const QSize kChartSize(900, 240);

// Median milliseconds of rendering `widget` into an image of its size.
double medianRenderMs(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int i = 0; i < kRenders; ++i) {
        image.fill(Qt::white);
        QElapsedTimer clock;
        clock.start();
        QPainter painter(&image);
        widget->render(&painter);
        painter.end();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));

    QList<features::admin::StatSpot> spots;
    QList<QString> labels;
    for (int i = 0; i < kPoints; ++i) {
        spots.append({double(i), double(20 + (i * 37) % 50)});
        labels.append(QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate));
    }

    auto *chart = new features::admin::StatLineChart(spots, labels, QStringLiteral("人"));
    features::admin::StatChartCard card(QStringLiteral("Daily Registration Trend"), QStringLiteral("2026-01-01 ~"),
                                        kChartSize.height(), chart);
    card.resize(kChartSize.width() + 32, kChartSize.height() + 80);
    card.show();
    chart->chartView()->chart()->setAnimationOptions(QChart::NoAnimation);
    QCoreApplication::processEvents();

    auto *series = new QLineSeries;
    for (const features::admin::StatSpot &spot : std::as_const(spots))
        series->append(spot.x, spot.y);
    auto *bareChart = new QChart;
    bareChart->addSeries(series);
    bareChart->createDefaultAxes();
    bareChart->legend()->hide();
    QChartView bare(bareChart);
    bare.resize(chart->chartView()->size());
    bare.show();
    QCoreApplication::processEvents();

    // Alternating warm-up of both, then the measured runs.
    medianRenderMs(&bare);
    medianRenderMs(chart->chartView());
    const double bareMs = medianRenderMs(&bare);
    const double cardMs = medianRenderMs(&card);
    // What a change of the chart costs: its whole scene drawn anew, not the picture kept from the last paint.
    QImage scratch(chart->chartView()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> sceneTimes;
    for (int i = 0; i < kRenders; ++i) {
        scratch.fill(Qt::white);
        QElapsedTimer clock;
        clock.start();
        QPainter painter(&scratch);
        painter.setRenderHints(chart->chartView()->renderHints());
        chart->chartView()->render(&painter);
        painter.end();
        sceneTimes.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(sceneTimes.begin(), sceneTimes.end());
    std::printf("its chart scene drawn anew (a change of data or size): %.3f ms\n", sceneTimes[sceneTimes.size() / 2]);
    const double ratio = cardMs / bareMs;
    std::printf("bare QChartView, one QLineSeries of %d points, %dx%d: %.3f ms per render\n", kPoints, bare.width(),
                bare.height(), bareMs);
    std::printf("chart card of %d daily points: %.3f ms per render (%.2fx the bare view; budget 1.50x)\n", kPoints,
                cardMs, ratio);
    return porlu::bench::verdict(ratio <= 1.5);
}
