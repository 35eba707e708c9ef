/*
 * Trims first and tests afterwards, so " a " gives "a" while blanks alone give nullopt.
 */
#include "core/utils/parse_string_or_null.h"

namespace porlu::core {

std::optional<QString> parseStringOrNull(const QString &text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace porlu::core
