#pragma once

// Shared helpers of the dashboard's tests: overview answers in the wire format, a day picker that answers at
// once, the failures shown, and the checks on the charts' animations.

#include "features/admin/dashboard/stat_charts.h"
#include "features/admin/dashboard/stat_day_picker.h"

#include "core/utils/error_display_helper.h"

#include "porlu/api/json.h"

#include <QAbstractAnimation>
#include <QBarSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLineItem>
#include <QGraphicsObject>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTimer>
#include <QUrlQuery>
#include <QWidget>

#include <optional>

namespace porlu::test {

class DashboardErrors final : public core::IErrorPresenter
{
public:
    void showError(QString text, int) override { errors.append(std::move(text)); }
    void showSuccess(QString text, int) override { successes.append(std::move(text)); }
    QStringList errors;
    QStringList successes;
};

// Answers every pick with `answer` (none: cancelled) and records what it was asked.
class AnsweringDayPicker final : public features::admin::IStatDayPicker
{
public:
    QCoro::Task<std::optional<QDate>> pickDay(QWidget *, QDate initial, QDate earliest, QDate latest) override
    {
        asked.append({initial, earliest, latest});
        co_return answer;
    }
    struct Ask {
        QDate initial;
        QDate earliest;
        QDate latest;
    };
    std::optional<QDate> answer;
    QList<Ask> asked;
};

// `days` daily entries ending on `last`, counts 10, 11, 12 ... under the key ("count" or "rounds").
inline api::Json dashboardDaily(int days, QDate last, const char *key)
{
    api::Json list = api::Json::array();
    for (int i = 0; i < days; ++i) {
        api::Json day = api::Json::object();
        day["date"] = last.addDays(i - days + 1).toString(Qt::ISODate).toStdString();
        day[key] = 10 + i;
        list.push_back(day);
    }
    return list;
}

inline QByteArray dashboardJson(const api::Json &value)
{
    return QByteArray::fromStdString(api::dumpJson(value));
}

// The decoded value of a query key of a recorded request; none when absent.
inline std::optional<QString> dashboardQueryValue(const QByteArray &query, const QString &key)
{
    const QUrlQuery decoded(QString::fromUtf8(query));
    if (!decoded.hasQueryItem(key))
        return std::nullopt;
    return decoded.queryItemValue(key, QUrl::FullyDecoded);
}

// Every animation the charts below `root` run, found through their scenes' items.
inline QList<QAbstractAnimation *> dashboardChartAnimations(const QWidget *root)
{
    QList<QAbstractAnimation *> animations;
    for (const QChartView *view : root->findChildren<QChartView *>()) {
        if (!view->scene())
            continue;
        for (QGraphicsItem *item : view->scene()->items()) {
            if (QGraphicsObject *object = item->toGraphicsObject())
                animations.append(object->findChildren<QAbstractAnimation *>());
        }
    }
    return animations;
}

// Whether the charts' animations have run to their end (one not started yet has not) and no timer or other
// animation below `root` still runs.
inline bool dashboardAnimationsEnded(const QWidget *root)
{
    for (const QAbstractAnimation *animation : dashboardChartAnimations(root)) {
        if (animation->state() != QAbstractAnimation::Stopped || animation->currentTime() < animation->totalDuration())
            return false;
    }
    for (const QTimer *timer : root->findChildren<QTimer *>()) {
        if (timer->isActive())
            return false;
    }
    for (const QAbstractAnimation *animation : root->findChildren<QAbstractAnimation *>()) {
        if (animation->state() == QAbstractAnimation::Running)
            return false;
    }
    return true;
}

// Empty when every bar of the chart stands centred on the position its bottom axis gives it, 8 pixels wide;
// else what is off.
inline QString dashboardBarMisalignment(features::admin::StatBarChart *chart)
{
    QChartView *view = chart->chartView();
    const QRectF plot = view->chart()->plotArea();
    QList<QRectF> bars;
    for (QGraphicsItem *item : view->scene()->items()) {
        auto *rect = qgraphicsitem_cast<QGraphicsRectItem *>(item);
        const QRectF drawn = rect ? rect->mapRectToScene(rect->rect()) : QRectF();
        if (rect && rect->brush().color() == features::admin::StatBarChart::kSeriesColour
            && plot.adjusted(-1, -1, 1, 1).contains(drawn.center()))
            bars.append(drawn);
    }
    if (bars.size() != chart->values().size())
        return QStringLiteral("%1 bars drawn for %2 values").arg(bars.size()).arg(chart->values().size());
    std::sort(bars.begin(), bars.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
    const QCategoryAxis *axis = chart->bottomAxis();
    for (int i = 0; i < bars.size(); ++i) {
        const qreal at = plot.left() + (i - axis->min()) / (axis->max() - axis->min()) * plot.width();
        if (qAbs(bars[i].center().x() - at) >= 1
            || qAbs(bars[i].width() - features::admin::StatBarChart::kBarPixels) >= 1)
            return QStringLiteral("bar %1 at %2, %3 wide; its position %4")
                .arg(i)
                .arg(bars[i].center().x())
                .arg(bars[i].width())
                .arg(at);
    }
    return QString();
}

// Empty when the bottom axis draws a vertical grid line at each of its labels' positions, as the series are
// placed; else the first label without one.
inline QString dashboardGridMisalignment(QChartView *view, QCategoryAxis *axis)
{
    const QRectF plot = view->chart()->plotArea();
    QList<qreal> lines;
    for (QGraphicsItem *item : view->scene()->items()) {
        auto *line = qgraphicsitem_cast<QGraphicsLineItem *>(item);
        if (!line || !line->isVisible())
            continue;
        const QLineF drawn(line->mapToScene(line->line().p1()), line->mapToScene(line->line().p2()));
        if (qAbs(drawn.dx()) < 0.5 && qAbs(drawn.dy()) > plot.height() / 2)
            lines.append(drawn.x1());
    }
    for (const QString &label : axis->categoriesLabels()) {
        const qreal at =
            plot.left() + (axis->endValue(label) - axis->min()) / (axis->max() - axis->min()) * plot.width();
        if (std::none_of(lines.begin(), lines.end(), [at](qreal x) { return qAbs(x - at) < 1; })) {
            QStringList xs;
            for (qreal x : lines)
                xs << QString::number(x);
            return QStringLiteral("no grid line at %1 for %2; lines at %3").arg(at).arg(label, xs.join(u' '));
        }
    }
    return QString();
}

// The axis labels Qt Charts drew cut to "...", for lack of room.
inline QStringList dashboardCutLabels(QChartView *view)
{
    QStringList cut;
    for (QGraphicsItem *item : view->scene()->items()) {
        auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
        if (text && text->isVisible() && text->toPlainText().endsWith(u"..."_qs))
            cut.append(text->toPlainText());
    }
    return cut;
}

} // namespace porlu::test
