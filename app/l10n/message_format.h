#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace porlu::l10n {

// Places the arguments into a message text in one pass: "{1}" takes the first argument, "{2}" the second,
// and text inside an argument is never scanned again (an argument holding "{2}" stays as it is).
// A marker without its argument is left untouched.
QString formatMessage(QStringView text, std::initializer_list<QStringView> arguments);

// A static message text, shared without a copy.
inline QString staticText(QStringView text)
{
    return QString::fromRawData(text.data(), text.size());
}

} // namespace porlu::l10n
