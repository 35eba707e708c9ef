#pragma once

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/refreshable_list.h"

#include "porlu/api/model/chat_session.h"

#include <QCoroTask>

#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace porlu::api {
class ChatApi;
}

namespace porlu::core {
class AppRouter;
class ChatUnreadStateManager;
class Logger;
class SseService;
} // namespace porlu::core

namespace porlu::features::chat {

class ChatAuthService;
class ChatSessionListState;
class ChatSessionService;

struct ChatSessionListPageServices {
    ChatSessionService &sessions;
    ChatAuthService &auth;
    api::ChatApi &api;
    core::SseService *events = nullptr;             // null: no live reloads
    core::ChatUnreadStateManager *unread = nullptr; // null: badges show the server's counts only
};

// "/chat": the signed-in user's conversations, the assistant's first, page by page. Pull down or the floating
// button refreshes; the next page is asked for within 200 px of the end, or at once while the rows do not fill
// the list.
class ChatSessionListPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPlaceholderRows = 8;
    static constexpr int kLoadMoreDistance = 200;

    ChatSessionListPage(core::AppRouter &router, ChatSessionListPageServices services, QWidget *parent = nullptr);
    ~ChatSessionListPage() override;

    ChatSessionListState &state() const { return *m_state; }
    core::RefreshableList<api::ChatSession> *list() const { return m_list; }
    QToolButton *refreshButton() const { return m_refreshButton; }
    // loading, error, empty or content, as the list shows it.
    core::LoadState shown() const { return m_list->shown(); }

    QCoro::Task<> refreshData();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void buildAppBar();
    void retranslate();
    void loadMoreSessions();
    void onScrolled(int offset, int maxOffset);
    void fillViewportSoon();
    void fillViewport();
    QCoro::Task<> loadFromList(bool refresh);
    QWidget *buildItem(const api::ChatSession &session);
    void placeRefreshButton();

    core::AppRouter &m_router;
    ChatSessionListPageServices m_services;
    core::Logger &m_log;
    ChatSessionListState *m_state = nullptr;
    bool m_dataInitialized = false;

    QVBoxLayout *m_column = nullptr;
    QWidget *m_bar = nullptr;
    core::RefreshableList<api::ChatSession> *m_list = nullptr;
    QWidget *m_watchedList = nullptr;
    QToolButton *m_refreshButton = nullptr;
    bool m_fillPending = false;
    core::CoroutineScope m_load;    // the page's own refreshes; a newer one drops the older
    core::CoroutineScope m_actions; // the rows' pin, clear and delete, and their menus
};

} // namespace porlu::features::chat
