#pragma once

// The orders tab as its tests and the area's page-load table build it.

#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "features/orders/presentation/orders_tab_page.h"

#include "porlu/api/api/member_orders_api.h"

namespace porlu::test {

// The orders tab's services from the locator; live refreshes only with `events`.
inline features::orders::OrdersTabPageServices ordersTabServices(core::SseService *events = nullptr)
{
    core::ServiceLocator &locator = core::ServiceLocator::instance();
    return {
        .orders = locator.get<api::MemberOrdersApi>(),
        .auth = locator.get<core::IAuthService>(),
        .events = events,
    };
}

} // namespace porlu::test
