#pragma once

#include <QCoroTask>
#include <QDate>

#include <optional>

class QWidget;

namespace porlu::features::admin {

// Asks for one day within [earliest, latest], opening on `initial`; none when cancelled. Tests answer it.
class IStatDayPicker
{
public:
    virtual ~IStatDayPicker() = default;
    virtual QCoro::Task<std::optional<QDate>> pickDay(QWidget *anchor, QDate initial, QDate earliest, QDate latest) = 0;
};

// The picker on a calendar in a dialog.
class CalendarDayPicker final : public IStatDayPicker
{
public:
    QCoro::Task<std::optional<QDate>> pickDay(QWidget *anchor, QDate initial, QDate earliest, QDate latest) override;
};

} // namespace porlu::features::admin
