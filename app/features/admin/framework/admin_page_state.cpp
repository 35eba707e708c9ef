/*
 * Stores the list state and emits changed after each write; the sort and opening operations go
 * through the same few setters. The provider holds its instance weakly, so the sharing lasts as
 * long as somebody owns a pointer to it.
 */
#include "features/admin/framework/admin_page_state.h"

namespace porlu::features::admin {

void AdminPageState::updatePagination(std::optional<int> page, std::optional<int> size, std::optional<int> total)
{
    // An argument left empty keeps its field, so one call can change the page alone.
    if (page)
        m_currentPage = *page;
    if (size)
        m_pageSize = *size;
    if (total)
        m_totalCount = *total;
    Q_EMIT changed();
}

void AdminPageState::setLoading(bool loading)
{
    m_isLoading = loading;
    Q_EMIT changed();
}

void AdminPageState::updateSelectedStatus(const QString &status)
{
    m_selectedStatus = status;
    Q_EMIT changed();
}

void AdminPageState::updateSort(bool ascending, int columnIndex)
{
    m_sortAscending = ascending;
    m_sortColumnIndex = columnIndex;
    Q_EMIT changed();
}

void AdminPageState::updateSortColumn(int columnIndex, bool ascending)
{
    updateSort(ascending, columnIndex);
}

void AdminPageState::resetForOpening(const QStringList &statusList)
{
    // Each reset is guarded by a comparison, so reopening with a state already at its defaults
    // emits nothing.
    if (!statusList.isEmpty() && !statusList.contains(m_selectedStatus))
        updateSelectedStatus(statusList.first());
    if (m_currentPage != kFirstPage)
        updatePagination(kFirstPage);
    if (m_sortColumnIndex != 0 || !m_sortAscending)
        updateSort(true, 0);
    // The total is the tab's own: until its first load answers (or when that fails) it has none.
    if (m_totalCount != 0)
        updatePagination(std::nullopt, std::nullopt, 0);
}

std::shared_ptr<AdminPageState> AdminPageStateProvider::read()
{
    if (std::shared_ptr<AdminPageState> shared = m_watched.lock())
        return shared;
    // The fresh instance isn't remembered: two reads with no watcher give two unrelated states.
    return std::make_shared<AdminPageState>();
}

std::shared_ptr<AdminPageState> AdminPageStateProvider::watch()
{
    std::shared_ptr<AdminPageState> shared = m_watched.lock();
    if (!shared) {
        shared = std::make_shared<AdminPageState>();
        // Once the last owner lets go, the next watch starts again from the defaults.
        m_watched = shared;
    }
    return shared;
}

AdminPageStateProvider &adminPageStateProvider()
{
    static AdminPageStateProvider provider;
    return provider;
}

} // namespace porlu::features::admin

#include "moc_admin_page_state.cpp"
