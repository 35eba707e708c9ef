#pragma once

#include <QRegularExpression>
#include <QString>

namespace porlu::core {

// The e-mail address forms the sign-in and the account pages accept: word characters, hyphens and dots
// before the "@", dotted labels after it, and a last label of 2 to 4 characters (ASCII word characters only).
inline const QString kEmailPattern = QStringLiteral("^[\\w\\-\\.]+@([\\w-]+\\.)+[\\w-]{2,4}$");

inline bool matchesEmailPattern(const QString &text)
{
    static const QRegularExpression pattern(kEmailPattern);
    return pattern.match(text).hasMatch();
}

} // namespace porlu::core
