/*
 * Hooks the knowledge base and auto-reply pages into the admin tabs, and the former into the
 * router as well. Registration only stores factories: a page is built, and its service fetched,
 * when a factory is called.
 */
#include "features/admin/operations/operations_registration.h"

#include "features/admin/operations/auto_reply_config_page.h"
#include "features/admin/operations/knowledge_management_page.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/router/routes.h"

namespace porlu::features::admin {

using namespace core;

void registerOperationsTabs(OperationsServices services, PageRegistry &pages, AdminTabRegistry &tabs)
{
    // Copied out because the lambdas outlive this call and its parameter. The getter itself is
    // captured, so knowledge() runs for each page built.
    const auto knowledge = services.knowledge;
    tabs.registerTab(AdminNavType::knowledgeManagement, [knowledge](const AdminTabContext &, QWidget *parent) {
        return new KnowledgeManagementPage(knowledge(), parent);
    });
    AdminRoutes::registerPage<KnowledgeManagementRoute>(pages, [knowledge](AppRouter &, QWidget *parent) -> QWidget * {
        return new KnowledgeManagementPage(knowledge(), parent);
    });
    const auto autoReply = services.autoReply;
    tabs.registerTab(AdminNavType::autoReplyConfig, [autoReply](const AdminTabContext &, QWidget *parent) {
        return new AutoReplyConfigPage(AutoReplyConfigServices{.service = autoReply()}, parent);
    });
}

} // namespace porlu::features::admin
