#pragma once

#include <functional>

namespace porlu::api {
class AdminSystemConfigApi;
class DefaultApi;
} // namespace porlu::api

namespace porlu::features::admin {

class AdminTabRegistry;

struct SystemTabServices {
    const api::DefaultApi &scheduler;
    const api::AdminSystemConfigApi &systemConfig;
};

// The console's scheduler, maintenance switch and settings form tabs.
void registerSystemTabs(std::function<SystemTabServices()> services, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
