#pragma once

#include <functional>

namespace porlu::api {
class AdminTrafficApi;
}

namespace porlu::features::admin {

class AdminTabRegistry;

// The console's statistics dashboard and its registration traffic analysis; `traffic` gives the endpoint
// class when a page is built.
void registerDashboardTabs(AdminTabRegistry &tabs, std::function<api::AdminTrafficApi &()> traffic);

} // namespace porlu::features::admin
