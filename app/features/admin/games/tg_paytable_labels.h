#pragma once

#include "porlu/api/model/paytable_dto.h"

#include <QString>

#include <optional>

namespace porlu::features::admin {

// "-" for none; the text after its last "."; "DICE" is "點數"; otherwise lower case, "_" as blanks, the first
// letter upper-cased ("HIGH_ROLLER" is "High roller").
QString tgFormatEnumLabel(const std::optional<QString> &value);
// A rule's game type and handicap type as tgFormatEnumLabel shows them.
QString paytableGameLabel(const api::PaytableDTO &row);
QString paytableHandicapLabel(const api::PaytableDTO &row);

} // namespace porlu::features::admin
