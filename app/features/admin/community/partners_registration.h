#pragma once

#include <functional>

namespace porlu::api {
class CommunityPartnerAdminApi;
}

namespace porlu::features::admin {

class AdminTabRegistry;

// The console's community partner tab; `api` gives the endpoint object when the page is built. The page has no
// route of its own.
void registerCommunityPartnerTabs(std::function<api::CommunityPartnerAdminApi &()> api, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
