/*
 * Keeps one page factory per tab index and runs it anew for each create.
 */
#include "features/admin/shell/admin_tab_registry.h"

namespace porlu::features::admin {

void AdminTabRegistry::registerTab(AdminNavType tab, Factory factory)
{
    // A second registration for a tab replaces the first.
    m_factories.insert(adminTabIndex(tab), std::move(factory));
}

QWidget *AdminTabRegistry::create(AdminNavType tab, const AdminTabContext &context, QWidget *parent) const
{
    const auto found = m_factories.constFind(adminTabIndex(tab));
    // An empty std::function counts as unregistered, since calling it would throw.
    if (found == m_factories.constEnd() || !*found)
        return nullptr;
    return (*found)(context, parent);
}

} // namespace porlu::features::admin
