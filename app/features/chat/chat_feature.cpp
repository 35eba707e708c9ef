/*
 * Connects the chat to the rest of the app through the service locator and the page registry.
 * registerChat adds the chat's services where none is registered yet, starts watching the
 * signed-in user, and registers the page factories. The pages and the embedded conversation view
 * get their dependencies from chatViewServices, which looks them up when a view is built. The
 * factories and the services hold the locator by reference, so it must outlive them.
 */
#include "features/chat/chat_feature.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_state.h"
#include "core/auth/sign_out_clean_ups.h"
#include "core/di/service_locator.h"
#include "core/providers/avatar_provider.h"
#include "core/router/not_found_page.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/call/call_manager.h"
#include "core/services/chat/chat_conversation_views.h"
#include "core/services/chat/quick_message_store.h"
#include "core/services/file_upload_service.h"
#include "core/services/sse/chat_unread_state_manager.h"
#include "core/services/sse/sse_service.h"
#include "core/services/url_launcher.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_text_field.h"
#include "features/chat/domain/chat_caller_directory.h"
#include "features/chat/domain/chat_session_service.h"
#include "features/chat/presentation/pages/chat_page.h"
#include "features/chat/presentation/pages/chat_session_list_page.h"
#include "features/chat/presentation/widgets/chat/chat_message_list.h"
#include "features/chat/presentation/widgets/chat/chat_view.h"

#include "porlu/api/api/chat_api.h"

namespace porlu::features::chat {

using namespace core;

namespace {

// No call manager registered, or one whose construction fails (no media engine): no calls. Its media engine
// may still be starting; building the manager before then would hold the window until it has.
QCoro::Task<IWebRTCManager *> chatCallManager(ServiceLocator *locator)
{
    if (ICallMediaStartup *startup = locator->tryGet<ICallMediaStartup>())
        co_await startup->ready();
    // Asked for only after the wait above, since this lookup may be what builds the manager. A
    // null result means no calls.
    co_return locator->tryGet<IWebRTCManager>();
}

// Services fetched with get are required; those fetched with tryGet may be absent and are passed
// on as null. The call manager is handed over as a function, so building a view neither waits for
// it nor creates it. The initialisers must keep the order in which ChatViewServices declares its
// fields.
ChatViewServices chatViewServices(ServiceLocator &locator, AppRouter &router)
{
    return ChatViewServices{
        .api = locator.get<api::ChatApi>(),
        .sessions = locator.get<ChatSessionService>(),
        .auth = locator.get<ChatAuthService>(),
        .events = locator.tryGet<SseService>(),
        .unread = locator.tryGet<ChatUnreadStateManager>(),
        .preferences = locator.tryGet<UserPreferences>(),
        .avatars = locator.tryGet<AvatarProvider>(),
        .uploads = locator.tryGet<FileUploadService>(),
        .imagePicker = locator.tryGet<IImageFilePicker>(),
        .launcher = locator.tryGet<IUrlLauncher>(),
        .callManager = [&locator] { return chatCallManager(&locator); },
        .router = &router,
    };
}

// The conversation view as other areas embed it: an existing conversation, opened with its record.
class EmbeddedChatConversationViews final : public IChatConversationViews
{
public:
    explicit EmbeddedChatConversationViews(ServiceLocator &locator)
        : m_locator(locator)
    {}

    // Passes both the session's id and the record the caller already holds, so the view has the
    // conversation's data from the start. The services are looked up anew on each call, with the
    // caller's router.
    QWidget *conversationView(AppRouter &router, const api::ChatSession &session, qint64 receiverId,
                              std::function<void(const api::ChatSession &)> onSessionLoaded, QWidget *parent) override
    {
        ChatViewOptions options;
        options.sessionId = session.id;
        options.receiverId = receiverId;
        options.initialSession = session;
        options.onSessionLoaded = std::move(onSessionLoaded);
        return new ChatView(chatViewServices(m_locator, router), std::move(options), parent);
    }

private:
    ServiceLocator &m_locator;
};

// Both stores are process-wide singletons, so they outlive a sign-out and have to be emptied
// explicitly.
void clearChatUserState()
{
    QuickMessageStore::instance().clear();
    ChatCurrentUserInfo::instance().reset();
}

// What was prepared for one account never reaches the next: cleared at sign-out and whenever the signed-in
// user changes.
void watchChatUser(ServiceLocator &locator)
{
    // Set before the early return below, so the sign-out clean-up is in place even when no
    // AuthState is registered.
    setSignOutCleanUp(u"chatUserState"_qs, [] { clearChatUserState(); });
    AuthState *state = locator.tryGet<AuthState>();
    // Keeps a repeated registration from connecting twice to the same AuthState. As a QPointer it
    // turns null when that object is destroyed, so a later AuthState is watched even if it lands
    // at the same address.
    static QPointer<AuthState> watched;
    if (!state || watched == state)
        return;
    watched = state;
    // Shared and held by the lambda, so the last seen user survives between signals and is freed
    // with the connection.
    auto lastUser = std::make_shared<std::optional<QString>>(state->userId());
    // changed may come without a new user, so the ids are compared: going from user 7 to user 8
    // clears, a second signal for 8 does nothing. With state as the context object, the connection
    // ends with it and the captured pointer cannot dangle.
    QObject::connect(state, &AuthState::changed, state, [state, lastUser] {
        if (state->userId() == *lastUser)
            return;
        *lastUser = state->userId();
        clearChatUserState();
    });
}

} // namespace

// May run again on the same locator: a service that is already registered is kept, including one
// put there by other code beforehand. The page registrations have no such check here.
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
    if (!locator.isRegistered<ICallerDirectory>()) {
        // Built on the same ChatSessionService the pages use, which it keeps by reference.
        locator.registerLazySingleton<ICallerDirectory>(
            [&locator] { return std::make_unique<ChatCallerDirectory>(locator.get<ChatSessionService>()); });
    }
    if (!locator.isRegistered<IChatConversationViews>()) {
        locator.registerLazySingleton<IChatConversationViews>(
            [&locator] { return std::make_unique<EmbeddedChatConversationViews>(locator); });
    }
    watchChatUser(locator);
    pages.registerPage<ChatRoute>(
        [&locator](const ChatRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            return new ChatPage(router, chatViewServices(locator, router), args.sessionId, parent);
        });
    pages.registerPage<NewChatRoute>(
        [&locator](const NewChatRouteArgs &args, AppRouter &router, QWidget *parent) -> QWidget * {
            // The route argument is turned into a numeric id first; when that gives none, the
            // not-found page opens instead of a conversation without a receiver.
            const std::optional<qint64> receiver = NewChatPage::receiverOf(args.receiverId);
            if (!receiver)
                return new NotFoundPage(router, parent);
            return new NewChatPage(router, chatViewServices(locator, router), *receiver, parent);
        });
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
