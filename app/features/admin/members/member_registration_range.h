#pragma once

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <optional>

class QObject;

namespace porlu::features::admin {

class DateRangePickerField;
struct QueryDateRangeSettings;

// The registration-time field of the member searches over the chosen dates; a choice reaches `onChosen`.
QueryDateRangeSettings memberRegistrationRange(std::optional<QDateTime> start, std::optional<QDateTime> end,
                                               std::function<void(const QDateTime &, const QDateTime &)> onChosen);
// Gives the field what `settings` makes once the field's own callback has returned (its settings are replaced).
void rebuildRangeFieldLater(QObject *context, QPointer<DateRangePickerField> field,
                            std::function<QueryDateRangeSettings()> settings);

} // namespace porlu::features::admin
