#pragma once

#include "porlu/api/json_fwd.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace porlu::features::product_import {

// The lenient readers that turn a value of a product file or a template's result into a record field.
// No value means unreadable; the caller applies its default. Non-finite numbers ("NaN", "Infinity",
// 1e400) are unreadable, so no record carries a number JSON cannot write.

// A finite number; a text holding one (blanks around it ignored, exponent allowed).
std::optional<double> readImportReal(const api::Json &value);
std::optional<double> parseImportReal(QStringView text);

// A whole number unchanged; a real truncated toward zero; a text with an optional sign and digits, read
// as decimal (leading zeros too) or after "0x" as hexadecimal. Beyond the 64-bit range: unreadable.
std::optional<qint64> readImportInteger(const api::Json &value);
std::optional<qint64> parseImportInteger(QStringView text);

// Real numbers in the form the logs write them: at least one decimal ("31.0").
QString importRealText(double value);

// A JSON value as a log line shows it: texts bare, reals with a decimal.
QString importValueText(const api::Json &value);

} // namespace porlu::features::product_import
