#include "features/chat/chat_feature.h"

#include "core/auth/auth_interfaces.h"
#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"
#include "features/chat/domain/chat_session_service.h"
#include "features/chat/presentation/pages/chat_session_list_page.h"

#include "porlu/api/api/chat_api.h"

namespace porlu::features::chat {

using namespace core;

void registerChat(ServiceLocator &locator, PageRegistry &pages)
{
    if (!locator.isRegistered<ChatSessionService>()) {
        locator.registerLazySingleton<ChatSessionService>(
            [&locator] { return std::make_unique<ChatSessionService>(locator.get<api::ChatApi>()); });
    }
    if (!locator.isRegistered<ChatAuthService>()) {
        locator.registerLazySingleton<ChatAuthService>([&locator] {
            return std::make_unique<ChatAuthService>(locator.get<IAuthService>(), locator.get<UserPreferences>());
        });
    }
    pages.registerPage<ChatSessionListRoute>([&locator](AppRouter &router, QWidget *parent) -> QWidget * {
        return new ChatSessionListPage(router,
                                       ChatSessionListPageServices{
                                           .sessions = locator.get<ChatSessionService>(),
                                           .auth = locator.get<ChatAuthService>(),
                                           .api = locator.get<api::ChatApi>(),
                                           .events = locator.tryGet<SseService>(),
                                           .unread = locator.tryGet<ChatUnreadStateManager>(),
                                       },
                                       parent);
    });
}

} // namespace porlu::features::chat
