#pragma once

#include "features/admin/members/user_management_page.h"

#include <functional>

namespace porlu::core {
class PageRegistry;
}

namespace porlu::features::admin {

class AdminTabRegistry;

// The members tab and the page of "/admin/users"; `services` gives the endpoint objects when a page is built.
void registerMembersTabs(std::function<UserManagementServices()> services, core::PageRegistry &pages,
                         AdminTabRegistry &tabs);

} // namespace porlu::features::admin
