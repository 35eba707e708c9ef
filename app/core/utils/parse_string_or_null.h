#pragma once

#include <QString>

#include <optional>

namespace porlu::core {

// A typed text as an optional record value: the text without its surrounding blanks, or none when nothing is
// left.
std::optional<QString> parseStringOrNull(const QString &text);

} // namespace porlu::core
