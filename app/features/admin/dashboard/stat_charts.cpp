#include "features/admin/dashboard/stat_charts.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCursor>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QScatterSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace porlu::features::admin {

using namespace core;

const QColor StatLineChart::kSeriesColour = QColor(0x1E, 0x88, 0xE5);
const QColor StatBarChart::kSeriesColour = QColor(0x00, 0x89, 0x7B);

namespace {

constexpr int kStatAnimationMs = 150;
constexpr int kStatPlotInset = 10; // above and right of the plot area, so its border and top label show
const QColor kStatInfoChipColour = QColor(0x60, 0x7D, 0x8B);

QLabel *statEmptyText(const QString &text, QWidget *parent)
{
    auto *label = core::makeTextLabel(text, parent);
    label->setObjectName(u"statChartEmpty"_qs);
    label->setAlignment(Qt::AlignCenter);
    applyTextStyle(label, UIText::bodyMedium(parent));
    return label;
}

// The colours our charts take from the theme: labels, grid and the plot's border.
void styleStatChart(QChart *chart, const QWidget *context)
{
    const AppColorScheme &scheme = kitScheme(context);
    chart->setBackgroundVisible(false);
    chart->setBackgroundRoundness(0);
    chart->legend()->hide();
    chart->setPlotAreaBackgroundVisible(true);
    chart->setPlotAreaBackgroundBrush(Qt::NoBrush);
    chart->setPlotAreaBackgroundPen(QPen(scheme.outline, 1));
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(kStatAnimationMs);
    chart->setAnimationEasingCurve(QEasingCurve(QEasingCurve::Linear));
}

void styleStatAxis(QAbstractAxis *axis, const QWidget *context, int pointSize)
{
    const AppColorScheme &scheme = kitScheme(context);
    QFont font = context->font();
    font.setPixelSize(pointSize);
    axis->setLabelsFont(font);
    axis->setLabelsColor(scheme.onSurfaceVariant);
    axis->setGridLineColor(withOpacity(scheme.outlineVariant, 0.7));
    axis->setLinePenColor(scheme.outline);
    axis->setGridLineVisible(true);
    axis->setMinorGridLineVisible(false);
}

QValueAxis *statValueAxis(const StatAxisScale &scale, const QWidget *context, int pointSize)
{
    auto *axis = new QValueAxis;
    axis->setRange(0, scale.top);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(scale.interval);
    // "%d" cuts the fraction off, as our labels do.
    axis->setLabelFormat(u"%d"_qs);
    styleStatAxis(axis, context, pointSize);
    return axis;
}

// The bottom labels at the chosen positions; a label already given is made unique with trailing blanks, as
// the category axis keeps one position per text.
void fillStatBottomAxis(QCategoryAxis *axis, const QList<QString> &labels, const QList<int> &positions)
{
    const QStringList old = axis->categoriesLabels();
    for (const QString &label : old)
        axis->remove(label);
    QList<QString> used;
    for (int position : positions) {
        std::optional<QString> label = statAxisLabel(labels, position);
        if (!label || label->isEmpty())
            continue;
        QString unique = *label;
        while (used.contains(unique))
            unique += u' ';
        used.append(unique);
        axis->append(unique, position);
    }
}

QCategoryAxis *statBottomAxis(const QList<QString> &labels, const QList<int> &positions, double first, double last,
                              const QWidget *context, int pointSize)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(first, last);
    fillStatBottomAxis(axis, labels, positions);
    styleStatAxis(axis, context, pointSize);
    return axis;
}

// The widest of the labels the axis may show, in its font.
double statWidestLabel(const QList<QString> &labels, const QFont &font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString &label : labels)
        widest = std::max(widest, metrics.boundingRect(statCutLabel(label)).width());
    return widest;
}

} // namespace

// ---- data ----

double statPlottedValue(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

double statLargestValue(const QList<double> &values)
{
    if (values.isEmpty())
        return 0;
    double largest = statPlottedValue(values.first());
    for (double value : values)
        largest = std::max(largest, statPlottedValue(value));
    return largest;
}

StatAxisScale statAxisScale(const QList<double> &values)
{
    const double largest = statLargestValue(values);
    if (largest > 0)
        return StatAxisScale{largest * 1.2, std::ceil(largest / 4)};
    return StatAxisScale{1, 1};
}

int statLabelStep(int count, int threshold)
{
    return count <= threshold ? 1 : 2;
}

QList<int> statLabelPositions(int count, int step)
{
    QList<int> positions;
    for (int position = 0; position < count; position += qMax(step, 1))
        positions.append(position);
    return positions;
}

int statFittingLabelStep(int count, int step, double axisWidth, double widest)
{
    step = qMax(step, 1);
    while (step < count) {
        const int shown = (count + step - 1) / step;
        if (axisWidth / (shown + 1) - 8 >= widest)
            break;
        step *= 2;
    }
    return step;
}

QString statCutLabel(const QString &label)
{
    return label.size() >= 5 ? label.right(5) : label;
}

std::optional<QString> statAxisLabel(const QList<QString> &labels, double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const double index = std::trunc(x);
    if (index < 0 || index >= double(labels.size()))
        return std::nullopt;
    return statCutLabel(labels.at(qsizetype(index)));
}

QString statTooltipText(const QList<QString> &labels, double x, double value, const QString &unit)
{
    const double index = std::isfinite(x) ? std::trunc(x) : -1;
    const QString label = index >= 0 && index < double(labels.size()) ? labels.at(qsizetype(index)) : u"-"_qs;
    double rounded = std::round(statPlottedValue(value));
    if (rounded == 0)
        rounded = 0; // no "-0"
    return label + u'\n' + QString::number(rounded, 'f', 0) + u' ' + unit;
}

QList<StatSpot> toLineSpotsFromDaily(const QList<api::DailyStatDto> &daily)
{
    QList<StatSpot> spots;
    spots.reserve(daily.size());
    for (qsizetype i = 0; i < daily.size(); ++i)
        spots.append(StatSpot{double(i), double(daily.at(i).count.value_or(0))});
    return spots;
}

QList<double> toSlotDailyRoundValues(const QList<api::SlotDailyStatDto> &daily)
{
    QList<double> values;
    values.reserve(daily.size());
    for (const api::SlotDailyStatDto &day : daily)
        values.append(double(day.rounds.value_or(0)));
    return values;
}

QList<double> toHourlyValues(const QList<api::HourlyStatDto> &hourly)
{
    QList<double> values(24, 0.0);
    for (const api::HourlyStatDto &entry : hourly) {
        if (!entry.hour || *entry.hour < 0 || *entry.hour > 23)
            continue;
        values[qsizetype(*entry.hour)] = double(entry.count.value_or(0));
    }
    return values;
}

QList<QString> statDailyLabels(const QList<api::DailyStatDto> &daily)
{
    QList<QString> labels;
    for (const api::DailyStatDto &day : daily)
        labels.append(day.date.value_or(QString()));
    return labels;
}

QList<QString> statDailyLabels(const QList<api::SlotDailyStatDto> &daily)
{
    QList<QString> labels;
    for (const api::SlotDailyStatDto &day : daily)
        labels.append(day.date.value_or(QString()));
    return labels;
}

// ---- chips and card ----

StatTrendChip::StatTrendChip(const QString &label, StatTrend trend, QWidget *parent)
    : QWidget(parent)
    , m_trend(std::move(trend))
    , m_label(label)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(0);
    auto *prefix = core::makeTextLabel(label + u": "_qs, this);
    prefix->setTextFormat(Qt::PlainText);
    applyTextStyle(prefix, UIText::bodySmall(this));
    row->addWidget(prefix);
    auto *icon = new IconLabel(m_trend.icon, 14, m_trend.color, this);
    icon->setObjectName(u"statTrendIcon"_qs);
    row->addWidget(icon);
    row->addSpacing(4);
    auto *value = core::makeTextLabel(m_trend.text, this);
    value->setObjectName(u"statTrendText"_qs);
    value->setTextFormat(Qt::PlainText);
    applyTextStyle(value, themeTextStyle(this, TextStyle::bodySmall, QFont::DemiBold, m_trend.color));
    row->addWidget(value);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString StatTrendChip::text() const
{
    return m_label + u": "_qs + m_trend.text;
}

void StatTrendChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(m_trend.color, 0.12));
    painter.drawRoundedRect(QRectF(rect()), 20, 20);
}

StatInfoChip::StatInfoChip(const QString &label, const QString &value, QWidget *parent)
    : QWidget(parent)
    , m_text(label + u": "_qs + value)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    auto *text = core::makeTextLabel(m_text, this);
    text->setTextFormat(Qt::PlainText);
    applyTextStyle(text, UIText::bodySmall(this));
    row->addWidget(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatInfoChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(kStatInfoChipColour, 0.12));
    painter.drawRoundedRect(QRectF(rect()), 20, 20);
}

StatChartCard::StatChartCard(const QString &title, const QString &subtitle, int height, QWidget *chart, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_chart(chart)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    auto *heading = core::makeTextLabel(title, this);
    heading->setObjectName(u"statChartCardTitle"_qs);
    heading->setTextFormat(Qt::PlainText);
    applyTextStyle(heading, themeTextStyle(this, TextStyle::titleMedium, QFont::DemiBold));
    QFont font = heading->font();
    font.setPixelSize(16);
    heading->setFont(font);
    column->addWidget(heading);
    if (!subtitle.isEmpty()) {
        column->addSpacing(4);
        auto *sub = core::makeTextLabel(subtitle, this);
        sub->setObjectName(u"statChartCardSubtitle"_qs);
        sub->setTextFormat(Qt::PlainText);
        sub->setWordWrap(true);
        applyTextStyle(sub, UIText::bodySmall(this));
        column->addWidget(sub);
    }
    column->addSpacing(10);
    chart->setParent(this);
    chart->setFixedHeight(height);
    column->addWidget(chart);
}

void StatCardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const AppColorScheme &scheme = kitScheme(this);
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, scheme.surfaceContainerLow,
                      scheme.outlineVariant, 1);
}

void StatChartCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const AppColorScheme &scheme = kitScheme(this);
    paintRoundedFrame(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, scheme.surfaceContainerLow,
                      scheme.outlineVariant, 1);
}

// ---- the chart view ----

StatChartView::StatChartView(QChart *chart, int leftBand, int bottomBand, QWidget *parent)
    : QChartView(chart, parent)
{
    setObjectName(u"statChartView"_qs);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    // Selected by type: a bare rule would reach the tooltips shown for this view too and clear their frame.
    setStyleSheet(u"QChartView { background: transparent; }"_qs);
    setRubberBand(QChartView::NoRubberBand);
    setMinimumSize(120, 80);
    // Qt Charts lays the axes out itself and places the series by that layout: a plot area we fixed would move
    // the series only, not the grid. The bands come from the margins; the bars follow the area it chose.
    chart->setMargins(QMargins(qMax(0, leftBand - 40), kStatPlotInset, kStatPlotInset, qMax(0, bottomBand - 24)));
    connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF &plot) {
        if (onPlotArea)
            onPlotArea(plot);
    });
    // Any change of the scene (animation frames, axes, theme) draws it anew; the repaint asked for covers a
    // paint that ran before this signal came.
    connect(scene(), &QGraphicsScene::changed, this, [this] {
        m_picture = QPixmap();
        viewport()->update();
    });
}

void StatChartView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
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

bool StatChartView::viewportEvent(QEvent *event)
{
    // The scene answers a resting pointer's tooltip request with its items' tooltips, which are none, and
    // would so hide the one a hovered bar or point shows until the pointer moves again.
    if (event->type() == QEvent::ToolTip && m_tooltipShown)
        return true;
    return QChartView::viewportEvent(event);
}

void StatChartView::resizeEvent(QResizeEvent *event)
{
    m_picture = QPixmap();
    QChartView::resizeEvent(event);
}

void StatChartView::showTooltip(const QString &text)
{
    m_lastTooltip = text;
    m_tooltipShown = true;
    // Labels come from the server: shown as plain text.
    QToolTip::showText(QCursor::pos(), core::plainToolTip(text), this);
}

void StatChartView::hideTooltip()
{
    m_tooltipShown = false;
    QToolTip::hideText();
}

// ---- line chart ----

StatLineChart::StatLineChart(QList<StatSpot> spots, QList<QString> labels, QString unit, QWidget *parent)
    : QWidget(parent)
    , m_spots(std::move(spots))
    , m_labels(std::move(labels))
    , m_unit(std::move(unit))
{
    setObjectName(u"statLineChart"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_spots.isEmpty()) {
        m_empty = statEmptyText(l10n::catalogue().noTrendData(), this);
        column->addWidget(m_empty);
        return;
    }
    QList<double> ys;
    for (const StatSpot &spot : std::as_const(m_spots))
        ys.append(spot.y);
    const StatAxisScale scale = statAxisScale(ys);

    auto *chart = new QChart;
    styleStatChart(chart, this);
    // The fill below the line, without an outline of its own: its outline would run along the x axis too.
    auto *top = new QLineSeries;
    m_line = new QLineSeries;
    for (const StatSpot &spot : std::as_const(m_spots)) {
        top->append(statPlottedValue(spot.x), statPlottedValue(spot.y));
        m_line->append(statPlottedValue(spot.x), statPlottedValue(spot.y));
    }
    m_area = new QAreaSeries(top);
    top->setParent(m_area); // the area series does not own its line
    m_area->setName(u"statLineArea"_qs);
    m_area->setPen(Qt::NoPen);
    m_area->setBrush(withOpacity(kSeriesColour, 0.22));
    m_area->setPointsVisible(false);
    chart->addSeries(m_area);
    m_line->setName(u"statLine"_qs);
    QPen pen(kSeriesColour, kLineWidth);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_line->setPen(pen);
    m_line->setPointsVisible(false);
    chart->addSeries(m_line);
    // A line of one point draws nothing: that point is drawn as a dot, which also answers the pointer.
    if (m_spots.size() == 1) {
        m_marker = new QScatterSeries;
        m_marker->setName(u"statPoint"_qs);
        m_marker->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        m_marker->setMarkerSize(kPointSize);
        m_marker->setColor(kSeriesColour);
        m_marker->setBorderColor(kSeriesColour);
        m_marker->append(statPlottedValue(m_spots.first().x), statPlottedValue(m_spots.first().y));
        chart->addSeries(m_marker);
    }

    m_valueAxis = statValueAxis(scale, this, 10);
    double lastX = 0;
    for (const StatSpot &spot : std::as_const(m_spots))
        lastX = std::max(lastX, statPlottedValue(spot.x));
    const int count = int(m_spots.size());
    m_labelStep = statLabelStep(count, kPointThreshold);
    m_shownStep = m_labelStep;
    // One point stands in the middle of the plot rather than on its left edge.
    const double firstX = count == 1 ? lastX - 1 : 0;
    const double endX = count == 1 ? lastX + 1 : std::max(lastX, 1.0);
    m_bottomAxis = statBottomAxis(m_labels, statLabelPositions(count, m_labelStep), firstX, endX, this, 10);
    chart->addAxis(m_valueAxis, Qt::AlignLeft);
    chart->addAxis(m_bottomAxis, Qt::AlignBottom);
    m_area->attachAxis(m_valueAxis);
    m_area->attachAxis(m_bottomAxis);
    m_line->attachAxis(m_valueAxis);
    m_line->attachAxis(m_bottomAxis);
    if (m_marker) {
        m_marker->attachAxis(m_valueAxis);
        m_marker->attachAxis(m_bottomAxis);
    }

    m_view = new StatChartView(chart, kLeftBand, kBottomBand, this);
    m_view->onPlotArea = [this](const QRectF &plot) { fitLabels(plot); };
    column->addWidget(m_view);
    connect(m_area, &QAreaSeries::hovered, this, &StatLineChart::hovered);
    connect(m_line, &QLineSeries::hovered, this, &StatLineChart::hovered);
    if (m_marker)
        connect(m_marker, &QScatterSeries::hovered, this, &StatLineChart::hovered);
}

void StatLineChart::fitLabels(const QRectF &plot)
{
    const int count = int(m_spots.size());
    const int step =
        statFittingLabelStep(count, m_labelStep, plot.width(), statWidestLabel(m_labels, m_bottomAxis->labelsFont()));
    if (step == m_shownStep)
        return;
    m_shownStep = step;
    fillStatBottomAxis(m_bottomAxis, m_labels, statLabelPositions(count, step));
}

void StatLineChart::hovered(const QPointF &point, bool state)
{
    if (!state) {
        m_view->hideTooltip();
        return;
    }
    // The point of the line nearest to where the pointer is.
    qsizetype nearest = 0;
    for (qsizetype i = 1; i < m_spots.size(); ++i) {
        if (std::abs(m_spots.at(i).x - point.x()) < std::abs(m_spots.at(nearest).x - point.x()))
            nearest = i;
    }
    const StatSpot &spot = m_spots.at(nearest);
    m_view->showTooltip(statTooltipText(m_labels, spot.x, spot.y, m_unit));
}

// ---- bar chart ----

StatBarChart::StatBarChart(QList<double> values, QList<QString> labels, QString unit, std::optional<int> labelStep,
                           QWidget *parent)
    : QWidget(parent)
    , m_values(std::move(values))
    , m_labels(std::move(labels))
    , m_unit(std::move(unit))
{
    setObjectName(u"statBarChart"_qs);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_values.isEmpty()) {
        m_empty = statEmptyText(l10n::catalogue().noDistributionData(), this);
        column->addWidget(m_empty);
        return;
    }
    const StatAxisScale scale = statAxisScale(m_values);
    auto *chart = new QChart;
    styleStatChart(chart, this);
    m_set = new QBarSet(u"statBars"_qs);
    m_set->setColor(kSeriesColour);
    m_set->setBorderColor(kSeriesColour);
    for (double value : std::as_const(m_values))
        m_set->append(statPlottedValue(value));
    m_bars = new QBarSeries;
    m_bars->append(m_set);
    chart->addSeries(m_bars);

    const int count = int(m_values.size());
    m_valueAxis = statValueAxis(scale, this, 10);
    m_labelStep = labelStep.value_or(statLabelStep(int(m_labels.size()), kLabelThreshold));
    m_shownStep = m_labelStep;
    m_bottomAxis = statBottomAxis(m_labels, statLabelPositions(count, m_labelStep), -0.5, count - 0.5, this, 9);
    chart->addAxis(m_valueAxis, Qt::AlignLeft);
    chart->addAxis(m_bottomAxis, Qt::AlignBottom);
    m_bars->attachAxis(m_valueAxis);
    m_bars->attachAxis(m_bottomAxis);

    m_view = new StatChartView(chart, kLeftBand, kBottomBand, this);
    // Qt Charts sizes bars in axis units: 8 pixels of the plot area's width.
    m_view->onPlotArea = [this, count](const QRectF &plot) {
        m_bars->setBarWidth(kBarPixels * count / qMax(1.0, plot.width()));
        fitLabels(plot);
    };
    column->addWidget(m_view);
    connect(m_bars, &QBarSeries::hovered, this, [this](bool state, int index, QBarSet *) { hovered(state, index); });
}

void StatBarChart::fitLabels(const QRectF &plot)
{
    const int count = int(m_values.size());
    const int step =
        statFittingLabelStep(count, m_labelStep, plot.width(), statWidestLabel(m_labels, m_bottomAxis->labelsFont()));
    if (step == m_shownStep)
        return;
    m_shownStep = step;
    fillStatBottomAxis(m_bottomAxis, m_labels, statLabelPositions(count, step));
}

void StatBarChart::hovered(bool state, int index)
{
    if (!state || index < 0 || index >= m_values.size()) {
        m_view->hideTooltip();
        return;
    }
    m_view->showTooltip(statTooltipText(m_labels, index, m_values.at(index), m_unit));
}

} // namespace porlu::features::admin

#include "moc_stat_charts.cpp"
