#pragma once

#include "features/admin/framework/admin_data_table.h"
#include "features/admin/framework/sort_helper.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace porlu::features::admin {

class AdminPageState;

// The table columns of the list pages: every label sortable by a header click, which
// updates the shared sort and runs `refresh`, each column keyed by its entry in `fields` (none: the click only
// marks the column), then the actions column "操作".
QList<AdminDataTableColumn> sortableColumnsWithActions(const QStringList &labels,
                                                       const SortHelper::ColumnFields &fields, AdminPageState &state,
                                                       std::function<void()> refresh);

} // namespace porlu::features::admin
