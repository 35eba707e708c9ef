#pragma once

#include "core/ui_kit/plain_text.h"

#include <QColor>
#include <QString>

#include <optional>

namespace porlu::features::admin {

// "PENDING", "RUNNING" or "FINISHED" for the texts the activity vocabulary knows under any name; none otherwise.
std::optional<QString> tgNormalizeActivityStatus(const std::optional<QString> &status);
// Whether an activity with this status can no longer be ended.
bool tgIsFinishedStatus(const std::optional<QString> &status);

// An activity's status as a coloured pill.
class ActivityStatusChip : public core::PlainLabel
{
    Q_OBJECT

public:
    explicit ActivityStatusChip(const std::optional<QString> &status, QWidget *parent = nullptr);
    static QString textFor(const std::optional<QString> &status);
    static QColor colourFor(const std::optional<QString> &status);
};

} // namespace porlu::features::admin
