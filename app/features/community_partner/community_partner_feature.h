#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::community_partner {

// The group owners' partner centre on "/tg/group/admin".
void registerCommunityPartner(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::community_partner
