#pragma once

#include "features/admin/dashboard/stat_chart_module.h"

#include "porlu/api/model/daily_stat_dto.h"
#include "porlu/api/model/hourly_stat_dto.h"
#include "porlu/api/model/slot_daily_stat_dto.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace porlu::core {
class ProgramModule;
}

namespace porlu::features::admin {

// ---- The data side: what the charts are handed, computed without widgets. ----

struct StatSpot {
    double x = 0;
    double y = 0;
    friend bool operator==(const StatSpot &, const StatSpot &) = default;
};

// The y axis of a chart: from 0 to `top`, a grid line and a label every `interval`.
struct StatAxisScale {
    double top = 1;
    double interval = 1;
    friend bool operator==(const StatAxisScale &, const StatAxisScale &) = default;
};

// The largest value; a value that is not finite counts as 0, so it never wins the scale. 0 for no values.
double statLargestValue(const QList<double> &values);
// Above 0: up to 1.2 times the largest value, a line every ceiling(largest / 4); else 0 to 1 by 1.
StatAxisScale statAxisScale(const QList<double> &values);
// A value as plotted: not finite counts as 0.
double statPlottedValue(double value);

// Every position gets a label up to `threshold` positions, every second one beyond.
int statLabelStep(int count, int threshold);
// The positions 0, step, 2 step ... below count.
QList<int> statLabelPositions(int count, int step);
// The step, doubled as often as needed, at which labels `widest` pixels wide stay whole on an axis `axisWidth`
// wide: Qt Charts gives each of n category labels a (n + 1)th of the axis less 8 pixels of padding and cuts a
// longer one to "...", which says nothing on a narrow window.
int statFittingLabelStep(int count, int step, double axisWidth, double widest);
// A bottom label shows at most its last five characters ("2025-03-04" shows "03-04").
QString statCutLabel(const QString &label);
// The label at the integer part of x, cut; none outside the labels.
std::optional<QString> statAxisLabel(const QList<QString> &labels, double x);
// "<label>\n<value rounded, halves away from zero> <unit>"; "-" for a position outside the labels.
QString statTooltipText(const QList<QString> &labels, double x, double value, const QString &unit);

// One point per entry in order: x its position, y its count (0 when missing).
QList<StatSpot> toLineSpotsFromDaily(const QList<api::DailyStatDto> &daily);
// One value per entry in order: its rounds (0 when missing).
QList<double> toSlotDailyRoundValues(const QList<api::SlotDailyStatDto> &daily);
// 24 values, hour 0 to 23; an entry without an hour or outside 0 to 23 is skipped, a later one for an hour wins.
QList<double> toHourlyValues(const QList<api::HourlyStatDto> &hourly);
// The entries' dates, an empty text for a missing one.
QList<QString> statDailyLabels(const QList<api::DailyStatDto> &daily);
QList<QString> statDailyLabels(const QList<api::SlotDailyStatDto> &daily);

// ---- The views. ----

// What a trend chip shows after its label: the text, the colour of icon and text, and the icon.
struct StatTrend {
    QString text;
    QColor color;
    QString icon;
};

// A pill in the trend colour at 12 % holding "label: ", the icon and the trend text.
class StatTrendChip : public QWidget
{
    Q_OBJECT

public:
    StatTrendChip(const QString &label, StatTrend trend, QWidget *parent = nullptr);
    const StatTrend &trend() const { return m_trend; }
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StatTrend m_trend;
    QString m_label;
};

// The same pill on blue-grey holding "label: value".
class StatInfoChip : public QWidget
{
    Q_OBJECT

public:
    StatInfoChip(const QString &label, const QString &value, QWidget *parent = nullptr);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// The rounded card the dashboard's sections stand on.
class StatCardFrame : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A card holding a title, a subtitle and a chart in a box exactly `height` high.
class StatChartCard : public QWidget
{
    Q_OBJECT

public:
    StatChartCard(const QString &title, const QString &subtitle, int height, QWidget *chart, QWidget *parent = nullptr);
    QWidget *chart() const { return m_chart; }
    QString title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QWidget *m_chart;
};

// The charts' module of the process, loaded by the first chart drawn.
core::ProgramModule &statChartModule();

// What both charts share: the view the module draws in, or in its place the text saying there is no data or that
// charts cannot be drawn here (the module could not be loaded), and the tooltip of a hovered point or bar.
class StatChart : public QWidget
{
    Q_OBJECT

public:
    // Null when there is nothing to draw or the module could not be loaded.
    QChartView *chartView() const { return m_view ? m_view->chartView() : nullptr; }
    QValueAxis *valueAxis() const { return m_view ? m_view->valueAxis() : nullptr; }
    QCategoryAxis *bottomAxis() const { return m_view ? m_view->bottomAxis() : nullptr; }
    // "No trend data" or "No distribution data"; null when there is data.
    QLabel *emptyLabel() const { return m_empty; }
    // What stands where the chart would when the module could not be loaded; null else.
    QLabel *unavailableLabel() const { return m_unavailable; }
    QString lastTooltip() const { return m_lastTooltip; }

protected:
    StatChart(const char *objectName, QList<QString> labels, QString unit, QWidget *parent);
    // The text saying there is nothing to draw, in the chart's place.
    void showEmpty(const QString &text);
    // The module's object; null (and the text in place) when it could not be loaded.
    IStatChartModule *module(core::ProgramModule &programModule);
    // The theme's colours; the bottom axis in m_bottomFont.
    StatChartLook look(const QColor &series, int leftBand, int bottomBand) const;
    // The marks at the positions, each label cut and made unique with trailing blanks.
    QList<StatAxisMark> marks(const QList<int> &positions) const;
    // The label step at which the labels stay whole on the plot's width.
    void fitLabels(const QRectF &plot, int count);
    void showTooltipAt(double x, double value);
    void hideTooltip();
    void placeView(IStatChartView *view);

    int m_labelStep = 1;
    int m_shownStep = 0;
    QList<QString> m_labels;
    QString m_unit;
    QFont m_bottomFont;

private:
    QLabel *placeText(const QString &text, const char *objectName);

    IStatChartView *m_view = nullptr;
    QLabel *m_empty = nullptr;
    QLabel *m_unavailable = nullptr;
    QString m_lastTooltip;
};

// A line of daily points with the area below it filled, or "No trend data" without points.
class StatLineChart : public StatChart
{
    Q_OBJECT

public:
    static constexpr int kLeftBand = 48;
    static constexpr int kBottomBand = 28;
    static constexpr int kPointThreshold = 8;
    static constexpr qreal kLineWidth = 2.6;
    static constexpr qreal kPointSize = 10;
    static const QColor kSeriesColour;

    StatLineChart(QList<StatSpot> spots, QList<QString> labels, QString unit, QWidget *parent = nullptr,
                  core::ProgramModule &programModule = statChartModule());

    QLineSeries *line() const { return m_lineView ? m_lineView->line() : nullptr; }
    QAreaSeries *area() const { return m_lineView ? m_lineView->area() : nullptr; }
    // The dot of a line of one point; null for more points.
    QScatterSeries *marker() const { return m_lineView ? m_lineView->marker() : nullptr; }
    const QList<StatSpot> &spots() const { return m_spots; }

private:
    void hovered(double x, bool state);

    QList<StatSpot> m_spots;
    IStatLineChartView *m_lineView = nullptr;
};

// One 8-pixel bar per value, or "No distribution data" without values.
class StatBarChart : public StatChart
{
    Q_OBJECT

public:
    static constexpr int kLeftBand = 42;
    static constexpr int kBottomBand = 24;
    static constexpr int kLabelThreshold = 10;
    static constexpr qreal kBarPixels = 8;
    static const QColor kSeriesColour;

    // `labelStep` none: every label up to ten labels, every second one beyond.
    StatBarChart(QList<double> values, QList<QString> labels, QString unit, std::optional<int> labelStep = std::nullopt,
                 QWidget *parent = nullptr, core::ProgramModule &programModule = statChartModule());

    QBarSeries *bars() const { return m_barView ? m_barView->bars() : nullptr; }
    QBarSet *barSet() const { return m_barView ? m_barView->barSet() : nullptr; }
    const QList<double> &values() const { return m_values; }

private:
    void hovered(int index, bool state);

    QList<double> m_values;
    IStatBarChartView *m_barView = nullptr;
};

} // namespace porlu::features::admin
