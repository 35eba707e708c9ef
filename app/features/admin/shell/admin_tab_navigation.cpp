/*
 * Keeps at most one pending tab in a shared static object; a later request overwrites an earlier
 * one.
 */
#include "features/admin/shell/admin_tab_navigation.h"

namespace porlu::features::admin {

AdminTabNavigation &AdminTabNavigation::instance()
{
    static AdminTabNavigation channel;
    return channel;
}

void AdminTabNavigation::request(AdminNavType tab)
{
    instance().setRequested(tab);
}

void AdminTabNavigation::clear()
{
    instance().setRequested(std::nullopt);
}

void AdminTabNavigation::setRequested(std::optional<AdminNavType> tab)
{
    if (m_requested == tab)
        return;
    // Stored before the signal, because the listener reads requestedTab() while it is being
    // notified.
    m_requested = tab;
    Q_EMIT requestedTabChanged();
}

} // namespace porlu::features::admin

#include "moc_admin_tab_navigation.cpp"
