#pragma once

#include "porlu/api/model/chat_session.h"

#include <functional>

class QWidget;

namespace porlu::core {

class AppRouter;

// The chat's conversation view for pages of other areas that show one conversation inside themselves (the
// administrators' chat). The chat area provides it.
class IChatConversationViews
{
public:
    virtual ~IChatConversationViews() = default;

    // The view of the existing conversation `session` with `receiverId`, used at once; `onSessionLoaded` hears of
    // each conversation record the view loads or repairs. Calls open on `router`.
    virtual QWidget *conversationView(AppRouter &router, const api::ChatSession &session, qint64 receiverId,
                                      std::function<void(const api::ChatSession &)> onSessionLoaded,
                                      QWidget *parent) = 0;
};

} // namespace porlu::core
