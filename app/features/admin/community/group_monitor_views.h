#pragma once

// The small views and shared functions of the Telegram group monitor: times, health, labels, chips and cards.
// Every view is built from its inputs alone; the functions that tell an age take the current time as an argument,
// so the page (and its tests) decide which clock they read.

#include "porlu/api/model/group_message_dto.h"
#include "porlu/api/model/monitored_group_dto.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLayout;

namespace porlu::features::admin {

// "yyyy-MM-dd HH:mm:ss" in local time; "-" for none.
QString fmtDateTime(const std::optional<api::WireDateTime> &value);
// The age of a local time the page took when it last received data: "尚未更新" for none, else whole seconds,
// minutes, hours or days followed by their "… 前更新" text (a time ahead of now gives negative seconds).
QString relativeTimeText(const std::optional<QDateTime> &at, const QDateTime &now);
// "活躍" up to 10 whole minutes since the last message, "沉寂" from 2 whole hours, else "一般"; "Unknown"
// without a last message.
QString groupHealthLabel(const api::MonitoredGroupDTO &group, const QDateTime &now);
// Green for "活躍", orange for "一般", grey for anything else.
QColor groupHealthColour(const QString &label);
QColor messageTypeColor(const QString &type);
QString personalityDescription(const std::optional<QString> &code);
QString modeDescription(const std::optional<QString> &code);
// The group's name, or "Group " and its id when it has none (or only blanks, where `blankCounts`).
QString monitoredGroupTitle(const api::MonitoredGroupDTO &group, bool blankCounts = false);
// A whole decimal integer, a leading sign allowed; none for anything else, the empty text included.
std::optional<qint64> readGroupDraftInteger(const QString &text);

// The list and message filters, on the client only.
void sortGroupsByActivity(QList<api::MonitoredGroupDTO> &groups);
QList<api::MonitoredGroupDTO> filterMonitoredGroups(const QList<api::MonitoredGroupDTO> &groups, const QString &search,
                                                    const std::optional<QString> &type);
// "All", then the distinct group types sorted by code unit.
QStringList monitoredGroupTypes(const QList<api::MonitoredGroupDTO> &groups);
// "All", then the distinct message types that are not empty, sorted.
QStringList groupMessageTypes(const QList<api::GroupMessageDTO> &messages);
// The positions of the messages that pass the type and the keyword, in their order.
QList<int> filterGroupMessages(const QList<api::GroupMessageDTO> &messages, const QString &type, const QString &search);

// The fixed colours of the monitor.
struct MonitorColours {
    static QColor green();
    static QColor orange();
    static QColor grey();
    static QColor blue();
    static QColor purple();
    static QColor brown();
    static QColor teal();
    static QColor red();
};

// A rounded card around the child, with the given inner margin.
QWidget *makeSectionCard(QWidget *child, QWidget *context, int margin = 12);
// Controls side by side, wrapping, 8 apart, centred, inset 12.
QWidget *makeTabToolbar(const QList<QWidget *> &controls);
// A pill: "label: " muted and the value; the value label is named `name` + "Value".
QWidget *makeInfoChip(const QString &label, const QString &value, QWidget *context, const QString &name = {});
// The label and "開", or "關" for false and none; drawn on or off.
QWidget *makeBooleanChip(const QString &label, std::optional<bool> value, QWidget *context, const QString &name = {});
QWidget *makeStatusDotLabel(const QString &healthLabel, QWidget *context);
QWidget *makeKeyValueTile(const QString &key, const QString &value, QWidget *context, const QString &name = {});
QWidget *makeActivityStatCard(const QString &title, const QString &value, QWidget *context, const QString &name = {});
QWidget *makeMetricCard(const QString &label, const QString &value, const QString &icon, QColor colour,
                        QWidget *context, const QString &name = {});
// A compact coloured chip: the text bold in the colour on the colour at 12 %, bordered at 55 %.
QWidget *makeTintedChip(const QString &text, QColor colour, QWidget *context, const QString &name = {});
// The title with a "複製" button and the selectable text; the button runs copy with the text and
// "Copied " and the title.
QWidget *makeTextBlock(const QString &title, const QString &text,
                       const std::function<void(const QString &, const QString &)> &copy, QWidget *context,
                       const QString &name = {});
// A plain label, wrapping, in the given size, weight and colour (invalid: the normal text colour).
QLabel *makeMonitorLabel(const QString &text, int pointSize, int weight, QColor colour = QColor(), bool wrap = true);
// A centred state line (loading, error, empty) filling its space.
QWidget *makeCentredMonitorState(QWidget *content);
// The three states a loaded part shows in place of its content: a spinner while `loading`, else the error in red,
// else the empty text; none when there is content (no error and `empty` false). Named `prefix` + "Loading",
// "Error" or "Empty".
QWidget *makeMonitorStateView(bool loading, const std::optional<QString> &error, bool empty, const QString &emptyText,
                              const QString &prefix);
// Removes and deletes every item of the layout (widgets later, so a signal that runs there may end).
void clearMonitorLayout(QLayout *layout);

} // namespace porlu::features::admin
