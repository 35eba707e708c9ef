#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace porlu::core {

// What the console's partner page and the group owners' partner centre call a group, an id or a name.

// The first text that is not blank, trimmed; "-" when there is none.
QString partnerFirstNonEmpty(const QList<std::optional<QString>> &texts);
// "TG 群 <id>" for a group known only by its id; none without one.
std::optional<QString> partnerGroupFallback(const std::optional<qint64> &groupId);
// The id, or "-" for none.
QString partnerIdText(const std::optional<qint64> &id);

} // namespace porlu::core
