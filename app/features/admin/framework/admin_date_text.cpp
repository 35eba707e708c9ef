/*
 * Converts the wire value to local time before formatting, because the pattern carries no zone
 * that could tell a reader which clock is meant.
 */
#include "features/admin/framework/admin_date_text.h"

#include "core/utils/date_time_formatter.h"

namespace porlu::features::admin {

QString adminFormatDate(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"N/A"_qs;
    return core::DateTimeFormatter::format(core::DateTimeFormatter::toLocalTime(*value),
                                           core::DateTimeFormatType::dateTime, u"yyyy-MM-dd HH:mm"_qs);
}

} // namespace porlu::features::admin
