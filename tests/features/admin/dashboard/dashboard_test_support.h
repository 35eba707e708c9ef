#pragma once

// Shared pieces of the dashboard's tests: overview answers in the wire format, a day picker that answers at
// once, the failures shown, and the checks on the charts' animations.

#include "features/admin/dashboard/presentation/widgets/stat_day_picker.h"

#include "core/utils/error_display_helper.h"

#include "porlu/api/json.h"

#include <QAbstractAnimation>
#include <QChart>
#include <QChartView>
#include <QGraphicsObject>
#include <QGraphicsScene>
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

inline bool dashboardAnimationsEnded(const QWidget *root)
{
    for (const QAbstractAnimation *animation : dashboardChartAnimations(root)) {
        if (animation->state() != QAbstractAnimation::Stopped)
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

} // namespace porlu::test
