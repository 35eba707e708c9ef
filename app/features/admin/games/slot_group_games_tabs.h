#pragma once

#include <functional>

namespace porlu::api {
class SlotApi;
}

namespace porlu::features::admin {

class AdminTabRegistry;

// The console's slot game tabs; none has a route of its own. `slot` gives the endpoint object when a page is built.
void registerSlotGroupGamesTabs(std::function<const api::SlotApi &()> slot, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
