#pragma once

#include "porlu/api/errors.h"
#include "porlu/api/json.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

namespace porlu::api {

// How deep arrays and objects may nest in any JSON text the program reads: far beyond any record of the
// API, and shallow enough for every recursive walk of a parsed value (copies, comparisons, text forms).
inline constexpr int kMaxJsonDepth = 256;

// The refusal of a text nesting deeper than kMaxJsonDepth; an ordinary format failure.
class JsonNestingException : public FormatException
{
public:
    JsonNestingException();
};

// True when the arrays and objects of the UTF-8 text nest at most kMaxJsonDepth deep. One linear scan
// without recursion that skips strings; whether the text is well-formed is left to the parser.
bool jsonDepthWithinLimit(std::string_view utf8);
bool jsonDepthWithinLimit(const QByteArray &utf8);

// parseJson (json.h) refuses too deep text with JsonNestingException before parsing; this is its form
// for bytes.
Json parseJson(const QByteArray &utf8);

// The non-throwing form: no value for malformed or too deep text.
std::optional<Json> tryParseJson(std::string_view utf8);
std::optional<Json> tryParseJson(const QString &text);
std::optional<Json> tryParseJson(const QByteArray &utf8);

} // namespace porlu::api
