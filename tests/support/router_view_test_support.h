#pragma once

#include "coro_test.h"

#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/page_route_info.h"
#include "core/router/router_view.h"
#include "core/utils/error_display_helper.h"

#include <QList>
#include <QSize>
#include <QTest>

#include <memory>

namespace porlu::test {

// The locator's router over the routes, in a shown view of that size, failures shown by the presenter when
// one is given; null when a step fails. The areas the routes need are registered before.
inline std::unique_ptr<core::RouterView> showRouterView(const QList<core::PageRouteInfo> &routes, QSize size,
                                                        core::IErrorPresenter *presenter = nullptr)
{
    if (presenter)
        core::ErrorDisplayHelper::setPresenter(presenter);
    core::ErrorDisplayHelper::clearRecentMessages();
    core::AppRouter &router = core::ServiceLocator::instance().get<core::AppRouter>();
    if (!runTask(router.replaceAll(routes)).ok())
        return nullptr;
    auto view = std::make_unique<core::RouterView>(router);
    view->resize(size);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    return view;
}

} // namespace porlu::test
