#pragma once

#include "features/admin/community/tg_group_monitor_page.h"

#include <functional>

namespace porlu::core {
class PageRegistry;
}

namespace porlu::features::admin {

class AdminTabRegistry;

// The console's tab of the group monitor and the page of its route.
void registerGroupMonitorTabs(std::function<GroupMonitorServices()> services, core::PageRegistry &pages,
                              AdminTabRegistry &tabs);

} // namespace porlu::features::admin
