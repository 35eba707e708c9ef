/*
 * Registers the community partner tab with a factory that holds its own copy of `api` and calls it
 * only when the page is built, so registration needs no endpoint object yet.
 */
#include "features/admin/community/partners_registration.h"

#include "features/admin/community/community_partner_management_page.h"
#include "features/admin/community/partner_form_dialog.h"
#include "features/admin/shell/admin_tab_registry.h"

namespace porlu::features::admin {

void registerCommunityPartnerTabs(std::function<api::CommunityPartnerAdminApi &()> api, AdminTabRegistry &tabs)
{
    tabs.registerTab(AdminNavType::communityPartners, [api](const AdminTabContext &, QWidget *parent) {
        return new CommunityPartnerManagementPage(api(), parent);
    });
}

} // namespace porlu::features::admin
