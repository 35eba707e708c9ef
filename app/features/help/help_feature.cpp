/*
 * Ties five help routes to functions that build their pages. Nothing is built during registration:
 * the registry keeps each function and supplies the router and the parent widget when a page is
 * wanted, and only then are services taken from the locator.
 */
#include "features/help/help_feature.h"

#include "features/help/presentation/chatgpt_mcp_guide_page.h"
#include "features/help/presentation/customer_issue_page.h"
#include "features/help/presentation/help_center_page.h"
#include "features/help/presentation/mcp_tools_catalog_page.h"
#include "features/help/presentation/message_center_page.h"

#include "core/data/repositories/customer_issue_repository.h"
#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/notification_service.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/api/mcp_user_connector_api.h"

namespace porlu::features::help {

using namespace core;

// The closures that need services capture locator by reference, so it has to outlive the
// registry's use of them. The other two pages need only the router and capture nothing.
void registerHelp(ServiceLocator &locator, PageRegistry &pages)
{
    pages.registerPage<MessageCenterRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new MessageCenterPage(
            MessageCenterServices{.router = &router, .notifications = locator.get<NotificationService>()}, parent);
    });
    pages.registerPage<HelpCenterRoute>([](AppRouter &router, QWidget *parent) -> QWidget * {
        return new HelpCenterPage(HelpCenterServices{.router = &router}, parent);
    });
    pages.registerPage<CustomerIssueRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        // The repository is created anew for each page that is built.
        return new CustomerIssuePage(
            CustomerIssueServices{.router = &router,
                                  .issues = CustomerIssueRepository::create(locator.get<api::DefaultApi>())},
            parent);
    });
    pages.registerPage<ChatGptMcpGuideRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        // The page receives the address of the locator's object and does not own it, so that
        // object must outlive the page.
        return new ChatGptMcpGuidePage(
            ChatGptMcpGuideServices{.router = &router, .connector = &locator.get<api::McpUserConnectorApi>()}, parent);
    });
    pages.registerPage<McpToolsCatalogRoute>([](AppRouter &router, QWidget *parent) -> QWidget * {
        return new McpToolsCatalogPage(McpToolsCatalogServices{.router = &router}, parent);
    });
}

} // namespace porlu::features::help
