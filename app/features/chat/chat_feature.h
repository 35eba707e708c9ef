#pragma once

namespace porlu::core {
class PageRegistry;
class ServiceLocator;
} // namespace porlu::core

namespace porlu::features::chat {

// Registers the chat's session and user-id services (once), the session list ("/chat") and the conversation
// pages ("/chat/:sessionId", "/chat/new/:receiverId").
void registerChat(core::ServiceLocator &locator, core::PageRegistry &pages);

} // namespace porlu::features::chat
