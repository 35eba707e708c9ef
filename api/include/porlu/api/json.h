#pragma once

#include "porlu/api/json_fwd.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <string_view>

// Generated records are declared relocatable (moved in memory by their bytes), and some hold a JSON value:
// that holds only while a value keeps no pointer to its parent, as the library's diagnostics mode would.
static_assert(JSON_DIAGNOSTICS == 0, "records holding a Json value are relocatable only without JSON_DIAGNOSTICS");

namespace porlu::api {

// Parses wire text; malformed JSON raises FormatException.
Json parseJson(std::string_view text);
Json parseJson(const QString &text);

// JSON text as the client sends it: compact, UTF-8, non-ASCII kept as is.
std::string dumpJson(const Json &value);

// The text form of a decoded JSON value, as messages and text forms print it: strings bare, null as
// "null", doubles as "5.0", lists as "[a, b]", objects as "{k: v}".
QString jsonTextForm(const Json &value);

// Text form of a double: integral values keep ".0", exponents from 1e21 and below 1e-6.
QString doubleTextForm(double value);

inline QString jsonString(const Json &value)
{
    return QString::fromStdString(value.get_ref<const std::string &>());
}

} // namespace porlu::api
