// Types that several tests' data tables carry, declared to Qt's meta-type system once: tests compiled together in
// one batch may not declare one twice.
#pragma once

#include <porlu/api/json_fwd.h>
#include <porlu/api/wire_values.h>

#include <QHash>
#include <QMetaType>
#include <QString>

#include <exception>
#include <optional>

Q_DECLARE_METATYPE(porlu::api::Json)
Q_DECLARE_METATYPE(porlu::api::Number)

namespace porlu::test {
// A macro's argument may hold no comma.
using StringHash = QHash<QString, QString>;
} // namespace porlu::test
Q_DECLARE_METATYPE(porlu::test::StringHash)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::exception_ptr)
