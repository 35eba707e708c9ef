// The charts module: Qt Charts behind the interface the dashboard loads it by.
#include "features/admin/dashboard/stat_chart_module.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QScatterSeries>
#include <QValueAxis>

namespace porlu::features::admin {

namespace {

void styleChart(QChart *chart, const StatChartLook &look)
{
    chart->setBackgroundVisible(false);
    chart->setBackgroundRoundness(0);
    chart->legend()->hide();
    chart->setPlotAreaBackgroundVisible(true);
    chart->setPlotAreaBackgroundBrush(Qt::NoBrush);
    chart->setPlotAreaBackgroundPen(QPen(look.plotBorder, 1));
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(look.animationMs);
    chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));
}

void styleAxis(QAbstractAxis *axis, const StatChartLook &look, const QFont &font)
{
    axis->setLabelsFont(font);
    axis->setLabelsColor(look.labels);
    axis->setGridLineColor(look.grid);
    axis->setLinePenColor(look.plotBorder);
    axis->setGridLineVisible(true);
    axis->setMinorGridLineVisible(false);
}

void fillMarks(QCategoryAxis *axis, const QList<StatAxisMark> &marks)
{
    const QStringList old = axis->categoriesLabels();
    for (const QString &label : old)
        axis->remove(label);
    for (const StatAxisMark &mark : marks)
        axis->append(mark.text, mark.position);
}

// Both axes made and attached to the chart; the series attach to them.
std::pair<QValueAxis *, QCategoryAxis *> addAxes(QChart *chart, const StatChartAxes &axes, const StatChartLook &look)
{
    auto *value = new QValueAxis;
    value->setRange(0, axes.top);
    value->setTickType(QValueAxis::TicksDynamic);
    value->setTickAnchor(0);
    value->setTickInterval(axes.interval);
    // "%d" cuts the fraction off, as the dashboard's labels do.
    value->setLabelFormat(QStringLiteral("%d"));
    styleAxis(value, look, look.valueFont);
    auto *bottom = new QCategoryAxis;
    bottom->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    bottom->setRange(axes.first, axes.last);
    fillMarks(bottom, axes.marks);
    styleAxis(bottom, look, look.bottomFont);
    chart->addAxis(value, Qt::AlignLeft);
    chart->addAxis(bottom, Qt::AlignBottom);
    return {value, bottom};
}

// The view both charts draw in. A repaint with nothing changed in the chart (a scroll of the page, an expose)
// draws the last picture again instead of the whole scene.
template<class Interface>
class ChartView
    : public QChartView
    , public Interface
{
public:
    ChartView(QChart *chart, const StatChartLook &look, QWidget *parent)
        : QChartView(chart, parent)
    {
        setObjectName(QStringLiteral("statChartView"));
        setRenderHint(QPainter::Antialiasing);
        setFrameShape(QFrame::NoFrame);
        // Selected by type: a bare rule would reach the tooltips shown for this view too and clear their frame.
        setStyleSheet(QStringLiteral("QChartView { background: transparent; }"));
        setRubberBand(QChartView::NoRubberBand);
        setMinimumSize(120, 80);
        // Qt Charts lays the axes out itself and places the series by that layout: a plot area we fixed would
        // move the series only, not the grid. The bands come from the margins.
        chart->setMargins(
            QMargins(qMax(0, look.leftBand - 40), look.plotInset, look.plotInset, qMax(0, look.bottomBand - 24)));
        QObject::connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF &plot) {
            if (this->onPlotArea)
                this->onPlotArea(plot);
        });
        // Any change of the scene (animation frames, axes, theme) draws it anew; the repaint asked for covers a
        // paint that ran before this signal came.
        QObject::connect(scene(), &QGraphicsScene::changed, this, [this] {
            m_picture = QPixmap();
            viewport()->update();
        });
    }

    QWidget *widget() override { return this; }
    QChartView *chartView() override { return this; }
    QValueAxis *valueAxis() override { return m_valueAxis; }
    QCategoryAxis *bottomAxis() override { return m_bottomAxis; }
    void setBottomMarks(const QList<StatAxisMark> &marks) override { fillMarks(m_bottomAxis, marks); }

    void setTooltipShown(bool shown) override { m_tooltipShown = shown; }

    void hovered(double at, bool entered)
    {
        if (this->onHovered)
            this->onHovered(at, entered);
    }

    QValueAxis *m_valueAxis = nullptr;
    QCategoryAxis *m_bottomAxis = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal ratio = viewport()->devicePixelRatioF();
        const QSize pixels = viewport()->size() * ratio;
        if (m_picture.isNull() || m_picture.size() != pixels) {
            m_picture = QPixmap(pixels);
            m_picture.setDevicePixelRatio(ratio);
            m_picture.fill(Qt::transparent);
            QPainter painter(&m_picture);
            painter.setRenderHints(renderHints());
            render(&painter, QRectF(QPointF(0, 0), viewport()->size()), viewport()->rect());
        }
        QPainter painter(viewport());
        painter.drawPixmap(0, 0, m_picture);
    }

    void resizeEvent(QResizeEvent *event) override
    {
        m_picture = QPixmap();
        QChartView::resizeEvent(event);
    }

    bool viewportEvent(QEvent *event) override
    {
        // The scene answers a resting pointer's tooltip request with its items' tooltips, which are none, and
        // would so hide the one a hovered bar or point shows until the pointer moves again.
        if (event->type() == QEvent::ToolTip && m_tooltipShown)
            return true;
        return QChartView::viewportEvent(event);
    }

private:
    bool m_tooltipShown = false;
    QPixmap m_picture;
};

class LineChartView final : public ChartView<IStatLineChartView>
{
public:
    using ChartView::ChartView;
    QLineSeries *line() override { return m_line; }
    QAreaSeries *area() override { return m_area; }
    QScatterSeries *marker() override { return m_marker; }

    QLineSeries *m_line = nullptr;
    QAreaSeries *m_area = nullptr;
    QScatterSeries *m_marker = nullptr;
};

class BarChartView final : public ChartView<IStatBarChartView>
{
public:
    using ChartView::ChartView;
    QBarSeries *bars() override { return m_bars; }
    QBarSet *barSet() override { return m_set; }
    void setBarWidth(qreal width) override { m_bars->setBarWidth(width); }

    QBarSeries *m_bars = nullptr;
    QBarSet *m_set = nullptr;
};

} // namespace

class QtChartsModule final
    : public QObject
    , public IStatChartModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PORLU_STAT_CHART_MODULE_IID)
    Q_INTERFACES(porlu::features::admin::IStatChartModule)

public:
    IStatLineChartView *lineChart(const QList<QPointF> &points, const StatChartAxes &axes, const StatChartLook &look,
                                  QWidget *parent) override
    {
        auto *chart = new QChart;
        styleChart(chart, look);
        // The fill below the line, without an outline of its own: its outline would run along the x axis too.
        auto *top = new QLineSeries;
        auto *line = new QLineSeries;
        for (const QPointF &point : points) {
            top->append(point);
            line->append(point);
        }
        auto *area = new QAreaSeries(top);
        top->setParent(area); // the area series does not own its line
        area->setName(QStringLiteral("statLineArea"));
        area->setPen(Qt::NoPen);
        area->setBrush(look.fill);
        area->setPointsVisible(false);
        chart->addSeries(area);
        line->setName(QStringLiteral("statLine"));
        QPen pen(look.series, look.lineWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        line->setPen(pen);
        line->setPointsVisible(false);
        chart->addSeries(line);
        // A line of one point draws nothing: that point is drawn as a dot, which also answers the pointer.
        QScatterSeries *marker = nullptr;
        if (points.size() == 1) {
            marker = new QScatterSeries;
            marker->setName(QStringLiteral("statPoint"));
            marker->setMarkerShape(QScatterSeries::MarkerShapeCircle);
            marker->setMarkerSize(look.pointSize);
            marker->setColor(look.series);
            marker->setBorderColor(look.series);
            marker->append(points.first());
            chart->addSeries(marker);
        }
        const auto [valueAxis, bottomAxis] = addAxes(chart, axes, look);
        for (QAbstractSeries *series : chart->series()) {
            series->attachAxis(valueAxis);
            series->attachAxis(bottomAxis);
        }
        auto *view = new LineChartView(chart, look, parent);
        view->m_valueAxis = valueAxis;
        view->m_bottomAxis = bottomAxis;
        view->m_line = line;
        view->m_area = area;
        view->m_marker = marker;
        const auto hovered = [view](const QPointF &point, bool state) { view->hovered(point.x(), state); };
        connect(area, &QAreaSeries::hovered, view, hovered);
        connect(line, &QLineSeries::hovered, view, hovered);
        if (marker)
            connect(marker, &QScatterSeries::hovered, view, hovered);
        return view;
    }

    IStatBarChartView *barChart(const QList<double> &values, const StatChartAxes &axes, const StatChartLook &look,
                                QWidget *parent) override
    {
        auto *chart = new QChart;
        styleChart(chart, look);
        auto *set = new QBarSet(QStringLiteral("statBars"));
        set->setColor(look.series);
        set->setBorderColor(look.series);
        for (double value : values)
            set->append(value);
        auto *bars = new QBarSeries;
        bars->append(set);
        chart->addSeries(bars);
        const auto [valueAxis, bottomAxis] = addAxes(chart, axes, look);
        bars->attachAxis(valueAxis);
        bars->attachAxis(bottomAxis);
        auto *view = new BarChartView(chart, look, parent);
        view->m_valueAxis = valueAxis;
        view->m_bottomAxis = bottomAxis;
        view->m_bars = bars;
        view->m_set = set;
        connect(bars, &QBarSeries::hovered, view,
                [view](bool state, int index, QBarSet *) { view->hovered(double(index), state); });
        return view;
    }
};

} // namespace porlu::features::admin

#include "qt_charts_module.moc"
