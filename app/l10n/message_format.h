#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace porlu::l10n {

// Places the arguments into a message text in one pass: "{1}" takes the first argument, "{2}" the second,
// and text inside an argument is never scanned again (an argument holding "{2}" stays as it is).
// A marker without its argument is left untouched.
// "{1, plural, one {# entry} other {# entries}}" picks the branch of the first argument's number by the plural
// rules of the locale ("=0 {...}" first when it matches exactly, else its category, else "other"); "#" in the
// branch stands for the number. Without a locale, English rules apply.
QString formatMessage(QStringView text, std::initializer_list<QStringView> arguments, QStringView localeName = {});

// A static message text, shared without a copy.
inline QString staticText(QStringView text)
{
    return QString::fromRawData(text.data(), text.size());
}

} // namespace porlu::l10n
