/*
 * Builds the header of a list page: one sortable column per label, then a plain actions column. A
 * header click goes through the column's onSort to SortHelper::updateSort(), which stores the
 * choice in the shared state and then runs `refresh`.
 */
#include "features/admin/framework/sortable_columns.h"

#include "features/admin/framework/admin_page_state.h"

namespace porlu::features::admin {

QList<AdminDataTableColumn> sortableColumnsWithActions(const QStringList &labels,
                                                       const SortHelper::ColumnFields &fields, AdminPageState &state,
                                                       std::function<void()> refresh)
{
    QList<AdminDataTableColumn> columns;
    for (int at = 0; at < labels.size(); ++at) {
        // `state` is captured by reference and must outlive the columns. A position without an
        // entry in `fields` gets an empty fieldKey.
        columns.append(AdminDataTableColumn{
            .label = labels[at],
            .onSort = [&state, refresh](int column,
                                        bool ascending) { SortHelper::updateSort(ascending, column, refresh, state); },
            .sortable = true,
            .columnIndex = at,
            .sortAscending = state.sortAscending(),
            .fieldKey = fields.value(at)});
    }
    columns.append(AdminDataTableColumn{.label = u"操作"_qs});
    return columns;
}

} // namespace porlu::features::admin
