#pragma once

#include "porlu/api/wire_values.h"

#include <QString>

#include <optional>

namespace porlu::features::admin {

// The date text of list cells: "N/A" for none, else local time as "yyyy-MM-dd HH:mm".
QString adminFormatDate(const std::optional<api::WireDateTime> &value);

} // namespace porlu::features::admin
