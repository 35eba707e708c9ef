#pragma once

#include "porlu/api/wire_values.h"

#include <QString>
#include <QStringView>

namespace porlu::core {

// An instant written by a date skeleton ("MMMd", "yMMMd", "Hm": which fields, not their order) in the
// conventions of a locale, as ICU's pattern generator lays it out, in DateTimeFormatter's local zone. Every
// locale counts on the Gregorian calendar (Thai years are not Buddhist ones). An unknown locale gives the
// root locale's layout.
QString formatDateSkeleton(const api::WireDateTime &instant, QStringView skeleton, QStringView localeName);
// The same in the catalogue's current locale.
QString formatDateSkeleton(const api::WireDateTime &instant, QStringView skeleton);

} // namespace porlu::core
