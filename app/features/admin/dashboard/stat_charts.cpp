/*
 * Turns dashboard statistics into plotted numbers, axis scales, labels and tooltips, and builds
 * the chips, cards and charts that show them. A chart constructor checks its data, gets the
 * separately loaded Qt Charts module, prepares the axes and look, and asks the module for a view.
 * After that, control returns through two callbacks: a change of the plot area refits the labels,
 * and hovering shows or hides a tooltip. Without data or without the module a chart holds a text
 * label instead, and it has no view. Chips and card frames paint themselves and need no module.
 */
#include "features/admin/dashboard/stat_charts.h"

#include "core/services/program_module.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCursor>
#include <QDebug>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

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
    label->setAlignment(Qt::AlignCenter);
    applyTextStyle(label, UIText::bodyMedium(parent));
    return label;
}

// The widest of the labels the axis may show, in its font.
double statWidestLabel(const QList<QString> &labels, const QFont &font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    // Measures the cut form, because that is what the axis draws; full dates would look too wide
    // and thin out the labels too early.
    for (const QString &label : labels)
        widest = std::max(widest, metrics.boundingRect(statCutLabel(label)).width());
    return widest;
}

} // namespace

// ---- data ----

double statPlottedValue(double value)
{
    // NaN and the infinities become 0, so one such value cannot spread into the maximum, the scale
    // or the drawn points.
    return std::isfinite(value) ? value : 0.0;
}

// Starts from the first value rather than from 0, so a list of negative values gives its negative
// maximum. An empty list gives 0; statAxisScale uses its fallback scale for both.
double statLargestValue(const QList<double> &values)
{
    if (values.isEmpty())
        return 0;
    double largest = statPlottedValue(values.first());
    for (double value : values)
        largest = std::max(largest, statPlottedValue(value));
    return largest;
}

// Leaves a fifth of headroom above the largest value and puts a line about every quarter of it,
// rounded up to a whole number. A largest value of 10 gives top 12 and interval 3, with lines at
// 0, 3, 6, 9 and 12. With nothing above 0 the scale is 0 to 1, so the axis still has a height.
StatAxisScale statAxisScale(const QList<double> &values)
{
    const double largest = statLargestValue(values);
    if (largest > 0)
        return StatAxisScale{largest * 1.2, std::ceil(largest / 4)};
    return StatAxisScale{1, 1};
}

// A count equal to the threshold still shows each label; one more and every second label is
// dropped.
int statLabelStep(int count, int threshold)
{
    return count <= threshold ? 1 : 2;
}

QList<int> statLabelPositions(int count, int step)
{
    QList<int> positions;
    // A step below 1 is raised to 1, since a step of 0 would never end the loop. Count 6 with step
    // 2 gives 0, 2 and 4: the last position is left out when the step jumps over it.
    for (int position = 0; position < count; position += qMax(step, 1))
        positions.append(position);
    return positions;
}

// Doubles the step until the widest label fits, or until only the first label would remain. With
// 30 labels, step 2, a width of 400 and a widest label of 30, 15 labels get 400 / 16 - 8 = 17
// each, too little; step 4 shows 8 labels with about 36 each, so 4 is returned.
int statFittingLabelStep(int count, int step, double axisWidth, double widest)
{
    step = qMax(step, 1);
    while (step < count) {
        // Division rounded up, which matches the number of positions statLabelPositions returns
        // for this step.
        const int shown = (count + step - 1) / step;
        if (axisWidth / (shown + 1) - 8 >= widest)
            break;
        step *= 2;
    }
    return step;
}

// Keeps the last five characters: 2024-03-15 becomes 03-15, and 08:00 stays whole. Different dates
// can therefore end up with the same text, which marks() has to handle.
QString statCutLabel(const QString &label)
{
    return label.size() >= 5 ? label.right(5) : label;
}

std::optional<QString> statAxisLabel(const QList<QString> &labels, double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const double index = std::trunc(x);
    // Compared as doubles, so a huge x is rejected before it is converted to an integer.
    // Truncation goes towards zero: 2.9 reads label 2, and -0.4 still reads label 0.
    if (index < 0 || index >= double(labels.size()))
        return std::nullopt;
    return statCutLabel(labels.at(qsizetype(index)));
}

// Gives the label uncut, unlike the axis, and a dash when x has none, so the value shows anyway.
// Label 2024-03-15 with value 12.6 gives the date, then 13 and the unit on a second line.
QString statTooltipText(const QList<QString> &labels, double x, double value, const QString &unit)
{
    const double index = std::isfinite(x) ? std::trunc(x) : -1;
    const QString label = index >= 0 && index < double(labels.size()) ? labels.at(qsizetype(index)) : u"-"_qs;
    double rounded = std::round(statPlottedValue(value));
    // A value such as -0.4 rounds to negative zero, which compares equal to 0 and is replaced here
    // by the positive one.
    if (rounded == 0)
        rounded = 0; // no "-0"
    return label + u'\n' + QString::number(rounded, 'f', 0) + u' ' + unit;
}

// x is the index in the list, not the date, so it matches the labels of statDailyLabels. A day
// absent from the list leaves no gap, and a missing count is plotted as 0.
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

// The result has 24 values whatever the input, with 0 for hours that have no entry. Entries
// without an hour or outside 0 to 23 are skipped. A repeated hour is overwritten, not summed:
// counts 3 and then 7 for hour 5 leave 7.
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

// A missing date becomes an empty label instead of being skipped, so label i still belongs to
// value i. marks() then leaves the empty ones off the axis.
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
    // From here on the trend is read from m_trend, because the parameter has been moved from.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(0);
    auto *prefix = core::makeTextLabel(label + u": "_qs, this);
    // Plain text keeps QLabel from interpreting markup in the label.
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
    // Has to follow applyTextStyle: it takes the styled font and changes only its size.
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
    // The card becomes the chart's parent and deletes it with itself. The chart must not be null,
    // and the fixed height applies to it alone, not to the whole card.
    chart->setParent(this);
    chart->setFixedHeight(height);
    column->addWidget(chart);
}

void StatCardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const AppColorScheme &scheme = kitScheme(this);
    // The half-pixel inset keeps a line one pixel wide, centred on the rectangle's edge, inside
    // the widget.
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

// ---- the charts ----

core::ProgramModule &statChartModule()
{
    // Created on the first call and kept until the program ends, so callers share one module and
    // its record of whether loading was tried.
    static core::ProgramModule module(QStringLiteral(PORLU_STAT_CHART_MODULE_FILE),
                                      QStringLiteral(PORLU_STAT_CHART_MODULE_IID));
    return module;
}

StatChart::StatChart(const char *objectName, QList<QString> labels, QString unit, QWidget *parent)
    : QWidget(parent)
    , m_labels(std::move(labels))
    , m_unit(std::move(unit))
{
    setObjectName(QString::fromLatin1(objectName));
    // placeText and placeView add to this layout, so it must exist before a derived constructor
    // calls them.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

QLabel *StatChart::placeText(const QString &text, const char *objectName)
{
    QLabel *label = statEmptyText(text, this);
    label->setObjectName(QString::fromLatin1(objectName));
    layout()->addWidget(label);
    return label;
}

void StatChart::showEmpty(const QString &text)
{
    m_empty = placeText(text, "statChartEmpty");
}

IStatChartModule *StatChart::module(core::ProgramModule &programModule)
{
    // Read before instance() is asked, so only the chart that makes the first try logs the
    // failure; later ones just show the text.
    const bool first = !programModule.wasTried();
    // The cast goes by the declared interface id, so a plugin object without that id gives null
    // and is handled like a failed load.
    auto *charts = qobject_cast<IStatChartModule *>(programModule.instance());
    if (!charts) {
        if (first)
            qWarning().noquote() << "The charts module could not be loaded:" << programModule.failure();
        m_unavailable = placeText(l10n::catalogue().statChartUnavailable(), "statChartUnavailable");
        m_unavailable->setWordWrap(true);
    }
    return charts;
}

// Copies m_bottomFont as it stands, so the derived constructor must set that font before calling
// this. The line width and point size are filled in for bar charts as well.
StatChartLook StatChart::look(const QColor &series, int leftBand, int bottomBand) const
{
    const AppColorScheme &scheme = kitScheme(this);
    StatChartLook look;
    look.series = series;
    look.fill = withOpacity(series, 0.22);
    look.plotBorder = scheme.outline;
    look.labels = scheme.onSurfaceVariant;
    look.grid = withOpacity(scheme.outlineVariant, 0.7);
    look.valueFont = font();
    look.valueFont.setPixelSize(10);
    look.bottomFont = m_bottomFont;
    look.leftBand = leftBand;
    look.bottomBand = bottomBand;
    look.plotInset = kStatPlotInset;
    look.animationMs = kStatAnimationMs;
    look.lineWidth = StatLineChart::kLineWidth;
    look.pointSize = StatLineChart::kPointSize;
    return look;
}

QList<StatAxisMark> StatChart::marks(const QList<int> &positions) const
{
    QList<StatAxisMark> marks;
    QList<QString> used;
    for (int position : positions) {
        std::optional<QString> label = statAxisLabel(m_labels, position);
        if (!label || label->isEmpty())
            continue;
        QString unique = *label;
        // Dates a year apart both cut to 03-15. The second gets a trailing space, which looks the
        // same but keeps its own position on the axis.
        while (used.contains(unique))
            unique += u' ';
        used.append(unique);
        marks.append(StatAxisMark{unique, double(position)});
    }
    return marks;
}

// Must run before the callbacks are connected, because the label fitting and the tooltip methods
// work through m_view.
void StatChart::placeView(IStatChartView *view)
{
    m_view = view;
    layout()->addWidget(view->widget());
}

// Starts from m_labelStep, not from the step now shown, so labels dropped in a narrow plot come
// back when it widens. Marks are replaced only when the step changes, not on each resize.
void StatChart::fitLabels(const QRectF &plot, int count)
{
    const int step = statFittingLabelStep(count, m_labelStep, plot.width(), statWidestLabel(m_labels, m_bottomFont));
    if (step == m_shownStep)
        return;
    m_shownStep = step;
    m_view->setBottomMarks(marks(statLabelPositions(count, step)));
}

void StatChart::showTooltipAt(double x, double value)
{
    m_lastTooltip = statTooltipText(m_labels, x, value, m_unit);
    // Set before the tooltip appears, so that the scene's own empty tooltip does not compete with
    // it.
    m_view->setTooltipShown(true);
    // Labels come from the server: shown as plain text.
    QToolTip::showText(QCursor::pos(), core::plainToolTip(m_lastTooltip), m_view->widget());
}

void StatChart::hideTooltip()
{
    m_view->setTooltipShown(false);
    QToolTip::hideText();
}

StatLineChart::StatLineChart(QList<StatSpot> spots, QList<QString> labels, QString unit, QWidget *parent,
                             core::ProgramModule &programModule)
    : StatChart("statLineChart", std::move(labels), std::move(unit), parent)
    , m_spots(std::move(spots))
{
    // Checked before the module is requested, so a chart without data does not cause the charts
    // library to load.
    if (m_spots.isEmpty()) {
        showEmpty(l10n::catalogue().noTrendData());
        return;
    }
    IStatChartModule *charts = module(programModule);
    if (!charts)
        return;
    QList<double> ys;
    QList<QPointF> points;
    double lastX = 0;
    for (const StatSpot &spot : std::as_const(m_spots)) {
        ys.append(spot.y);
        points.append(QPointF(statPlottedValue(spot.x), statPlottedValue(spot.y)));
        lastX = std::max(lastX, statPlottedValue(spot.x));
    }
    const StatAxisScale scale = statAxisScale(ys);
    const int count = int(m_spots.size());
    m_labelStep = statLabelStep(count, kPointThreshold);
    // Records the step of the marks handed over below, so the first fitLabels call replaces them
    // only if they do not fit.
    m_shownStep = m_labelStep;
    StatChartAxes axes;
    axes.top = scale.top;
    axes.interval = scale.interval;
    // One point stands in the middle of the plot rather than on its left edge.
    axes.first = count == 1 ? lastX - 1 : 0;
    // A single point at x 0 gets an axis from -1 to 1. For more points the end is at least 1, so
    // the axis has a width even if no x is above 0.
    axes.last = count == 1 ? lastX + 1 : std::max(lastX, 1.0);
    axes.marks = marks(statLabelPositions(count, m_labelStep));
    m_bottomFont = font();
    m_bottomFont.setPixelSize(10);
    m_lineView = charts->lineChart(points, axes, look(kSeriesColour, kLeftBand, kBottomBand), this);
    placeView(m_lineView);
    m_lineView->onPlotArea = [this, count](const QRectF &plot) { fitLabels(plot, count); };
    m_lineView->onHovered = [this](double x, bool state) { hovered(x, state); };
}

// Compares distances along x only. With points at 0, 1 and 2, a pointer at 1.4 picks 1; at 1.5 the
// tie also goes to 1, because a later point must be strictly nearer. There is at least one point,
// since an empty chart never connects this.
void StatLineChart::hovered(double x, bool state)
{
    if (!state) {
        hideTooltip();
        return;
    }
    // The point of the line nearest to where the pointer is.
    qsizetype nearest = 0;
    for (qsizetype i = 1; i < m_spots.size(); ++i) {
        if (std::abs(m_spots.at(i).x - x) < std::abs(m_spots.at(nearest).x - x))
            nearest = i;
    }
    const StatSpot &spot = m_spots.at(nearest);
    showTooltipAt(spot.x, spot.y);
}

StatBarChart::StatBarChart(QList<double> values, QList<QString> labels, QString unit, std::optional<int> labelStep,
                           QWidget *parent, core::ProgramModule &programModule)
    : StatChart("statBarChart", std::move(labels), std::move(unit), parent)
    , m_values(std::move(values))
{
    if (m_values.isEmpty()) {
        showEmpty(l10n::catalogue().noDistributionData());
        return;
    }
    IStatChartModule *charts = module(programModule);
    if (!charts)
        return;
    const StatAxisScale scale = statAxisScale(m_values);
    QList<double> plotted;
    for (double value : std::as_const(m_values))
        plotted.append(statPlottedValue(value));
    const int count = int(m_values.size());
    // A step given by the caller wins over the one derived from the number of labels. Either is a
    // starting point that fitLabels may enlarge.
    m_labelStep = labelStep.value_or(statLabelStep(int(m_labels.size()), kLabelThreshold));
    m_shownStep = m_labelStep;
    StatChartAxes axes;
    axes.top = scale.top;
    axes.interval = scale.interval;
    // Bars are centred on whole positions, so half a unit on each side keeps the outer ones fully
    // visible: 24 bars span -0.5 to 23.5, which is count units in all.
    axes.first = -0.5;
    axes.last = count - 0.5;
    axes.marks = marks(statLabelPositions(count, m_labelStep));
    m_bottomFont = font();
    m_bottomFont.setPixelSize(9);
    m_barView = charts->barChart(plotted, axes, look(kSeriesColour, kLeftBand, kBottomBand), this);
    placeView(m_barView);
    // Qt Charts sizes bars in axis units: 8 pixels of the plot area's width.
    m_barView->onPlotArea = [this, count](const QRectF &plot) {
        // With 24 bars in a plot 480 wide, one unit is 20 pixels, and 8 * 24 / 480 = 0.4 units
        // gives the 8 pixels. The lower bound of 1 avoids dividing by zero while the plot has no
        // width.
        m_barView->setBarWidth(kBarPixels * count / qMax(1.0, plot.width()));
        fitLabels(plot, count);
    };
    m_barView->onHovered = [this](double index, bool state) { hovered(int(index), state); };
}

void StatBarChart::hovered(int index, bool state)
{
    // An index outside the values is treated like leaving a bar, so the lookup below stays in
    // range.
    if (!state || index < 0 || index >= m_values.size()) {
        hideTooltip();
        return;
    }
    showTooltipAt(index, m_values.at(index));
}

} // namespace porlu::features::admin

#include "moc_stat_charts.cpp"
