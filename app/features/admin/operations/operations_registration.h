#pragma once

#include <functional>

namespace porlu::core {
class AutoReplyService;
class KnowledgeRepository;
class PageRegistry;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminTabRegistry;

struct OperationsServices {
    std::function<core::KnowledgeRepository &()> knowledge;
    std::function<core::AutoReplyService &()> autoReply;
};

// The knowledge base tab with its route "/admin/knowledge", and the auto-reply rules tab (a tab only).
void registerOperationsTabs(OperationsServices services, core::PageRegistry &pages, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
