#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QtPlugin>

#include <functional>

QT_BEGIN_NAMESPACE
class QAreaSeries;
class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QWidget;
QT_END_NAMESPACE

namespace porlu::features::admin {

// Qt Charts as a module of its own, loaded by the first chart drawn: Qt Charts and Qt's OpenGL libraries stay
// out of the program's start. The module only draws what it is handed; the scales, labels and tooltips are the
// dashboard's (stat_charts.h). Everything here is called on the event loop's thread.

// A label of the bottom axis at its position; the texts are unique (the axis keeps one position per text).
struct StatAxisMark {
    QString text;
    double position = 0;
};

// The axes of a chart: the value axis from 0 to `top` with a line every `interval`, the bottom one from `first`
// to `last` with its marks.
struct StatChartAxes {
    double top = 1;
    double interval = 1;
    double first = 0;
    double last = 1;
    QList<StatAxisMark> marks;
};

// How a chart is drawn: the theme's colours and the axes' fonts.
struct StatChartLook {
    QColor series;
    QColor fill;       // below a line
    QColor plotBorder; // and the axis lines
    QColor labels;
    QColor grid;
    QFont valueFont;
    QFont bottomFont;
    int leftBand = 0;
    int bottomBand = 0;
    int plotInset = 0; // above and right of the plot area
    int animationMs = 0;
    qreal lineWidth = 1;
    qreal pointSize = 1;
};

// A chart's view. Its widget belongs to the parent it was made for; this interface is that widget.
class IStatChartView
{
public:
    virtual ~IStatChartView() = default;
    virtual QWidget *widget() = 0;
    virtual QChartView *chartView() = 0;
    virtual QValueAxis *valueAxis() = 0;
    virtual QCategoryAxis *bottomAxis() = 0;
    // The bottom axis's labels replaced.
    virtual void setBottomMarks(const QList<StatAxisMark> &marks) = 0;
    // While a hovered point's or bar's tooltip shows, the scene's own tooltip (none) is not asked for.
    virtual void setTooltipShown(bool shown) = 0;

    // The plot area as Qt Charts laid it out, on every change (each resize).
    std::function<void(const QRectF &plotArea)> onPlotArea;
    // The pointer entered (true) or left (false) a point, at its x, or a bar, at its index.
    std::function<void(double at, bool entered)> onHovered;
};

class IStatLineChartView : public IStatChartView
{
public:
    virtual QLineSeries *line() = 0;
    virtual QAreaSeries *area() = 0;
    // The dot a line of one point is drawn as; null for more points.
    virtual QScatterSeries *marker() = 0;
};

class IStatBarChartView : public IStatChartView
{
public:
    virtual QBarSeries *bars() = 0;
    virtual QBarSet *barSet() = 0;
    // In axis units, as Qt Charts sizes bars.
    virtual void setBarWidth(qreal width) = 0;
};

class IStatChartModule
{
public:
    virtual ~IStatChartModule() = default;
    // A line through the points (at least one) with the area below it filled.
    virtual IStatLineChartView *lineChart(const QList<QPointF> &points, const StatChartAxes &axes,
                                          const StatChartLook &look, QWidget *parent) = 0;
    // A bar for each value (at least one), at positions 0, 1, 2 ...
    virtual IStatBarChartView *barChart(const QList<double> &values, const StatChartAxes &axes,
                                        const StatChartLook &look, QWidget *parent) = 0;
};

} // namespace porlu::features::admin

// The module's file and interface id: a module that does not name the id is not loaded.
#define PORLU_STAT_CHART_MODULE_FILE "porlu-charts.so"
#define PORLU_STAT_CHART_MODULE_IID "com.porlumarket.client.StatChartModule/1"
Q_DECLARE_INTERFACE(porlu::features::admin::IStatChartModule, PORLU_STAT_CHART_MODULE_IID)
