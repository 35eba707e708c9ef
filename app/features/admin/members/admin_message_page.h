#pragma once

#include "features/admin/framework/admin_list_load.h"

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"

#include "porlu/api/model/admin_member_response.h"
#include "porlu/api/model/chat_session.h"
#include "porlu/api/model/member_search_param.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace porlu::api {
class AdminMembersApi;
class ChatApi;
} // namespace porlu::api

namespace porlu::core {
class AppRouter;
class ChatUnreadStateManager;
class IChatConversationViews;
class Logger;
class PageRegistry;
class SseService;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminPageState;
class AdminTabRegistry;
class DateRangePickerField;
class MemberSearchField;
class MobileChatHeader;
class QueryFormBar;
class StatusDropdownField;
class UserListView;
struct QueryDateRangeSettings;

struct AdminMessageServices {
    const api::AdminMembersApi &members;
    const api::ChatApi &chat;
    core::SseService *events = nullptr;                    // null: no live messages
    core::ChatUnreadStateManager *unread = nullptr;        // null: no unread badges
    core::IChatConversationViews *conversations = nullptr; // null: the chat area keeps its placeholder
    core::AppRouter *router = nullptr;                     // where the conversation's calls open
    // The signed-in administrator's own member id, or none while it is not known.
    std::function<std::optional<qint64>()> signedInMemberId = {};
};

// The registration range and member status of a search.
struct AdminChatFilters {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QString> status; // a status wire value
};

// The administrators' chat: a member list filtered on the client, ordered by conversation activity, whose first
// rows fetch their conversations and whose badges follow the unread counts, beside the chat with the chosen
// member. Phone widths show the list or the chat; wider windows both. "NEW_MESSAGE" events fetch the matching
// conversation again.
class AdminMessagePage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTabletPanelWidth = 320;
    static constexpr int kDesktopPanelWidth = 380;

    enum class Arrangement {
        phoneList,
        phoneChat,
        tablet,
        desktop,
    };

    // `state` none: the console's shared list state.
    AdminMessagePage(AdminMessageServices services, QWidget *parent = nullptr,
                     std::shared_ptr<AdminPageState> state = nullptr);
    ~AdminMessagePage() override;

    QString pageTitle() const;
    QStringList statusList() const;
    AdminPageState &pageState() const { return *m_pageState; }

    const QList<api::AdminMemberResponse> &members() const { return m_members; }
    QList<api::AdminMemberResponse> filteredMembers() const;
    const QHash<qint64, api::ChatSession> &sessions() const { return m_sessions; }
    bool isFetchingSession(qint64 memberId) const { return m_fetching.contains(memberId); }
    const std::optional<api::AdminMemberResponse> &selectedMember() const { return m_selected; }
    const std::optional<api::ChatSession> &currentSession() const { return m_current; }
    const QSet<qint64> &tickedIds() const { return m_ticked; }
    const AdminChatFilters &filters() const { return m_filters; }
    bool isChatOpen() const { return m_chatOpen; }
    Arrangement arrangement() const { return m_arrangement; }
    // The body of a search: with the filters, or with none.
    api::MemberSearchParam searchParam(const std::optional<AdminChatFilters> &filters) const;

    UserListView *listView() const { return m_list; }
    MemberSearchField *searchField() const { return m_search; }
    QueryFormBar *queryBar() const { return m_queryBar; }
    QWidget *listPanel() const { return m_listPanel; }
    QLabel *listTitle() const { return m_listTitle; }
    QLabel *tickedBadge() const { return m_tickedBadge; }
    // The conversation shown, or null while the placeholder shows.
    QWidget *conversationView() const { return m_conversation; }
    QLabel *chatPlaceholder() const { return m_placeholder; }
    MobileChatHeader *mobileHeader() const;

    void onSearch();
    void onClear();
    QCoro::Task<> onRefresh();
    void setSearchText(const QString &text);
    void selectMember(const api::AdminMemberResponse &member);
    void toggleUserSelection(qint64 memberId, bool ticked);
    void closeMobileChat();
    void handleNewMessage(const api::Json &event);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QueryDateRangeSettings rangeSettings();
    void rangeChosen(const QDateTime &start, const QDateTime &end);
    void buildQueryBar();
    void buildListPanel();
    void opening();
    QCoro::Task<> loadData(std::optional<AdminChatFilters> filters);
    void fetchSession(qint64 memberId);
    QCoro::Task<> loadUserSession(qint64 memberId, bool forceReload);
    QCoro::Task<> runSelect(api::AdminMemberResponse member);
    void completeSelect(const api::AdminMemberResponse &member);
    void finishSelect(const api::AdminMemberResponse &member);
    QString sessionFailureText(qint64 memberId) const;
    // The signed-in administrator's own row: there is no conversation with oneself to fetch.
    bool isOwnAccount(qint64 memberId) const;
    void keepSession(qint64 memberId, const api::ChatSession &session);
    void subscribeToRealTimeUpdates();
    Arrangement arrangementFor() const;
    void arrange();
    void redraw();
    void showChatArea();

    AdminMessageServices m_services;
    std::shared_ptr<AdminPageState> m_pageState;
    core::Logger &m_log;
    AdminListLoad m_load;
    core::CoroutineScope m_fetches; // the conversation fetches, which end with the page
    core::CoroutineScope m_actions;

    QList<api::AdminMemberResponse> m_members;
    QHash<qint64, api::ChatSession> m_sessions;
    QSet<qint64> m_fetching;
    // Members whose fetch failed or found nothing: fetched again only when selected or after a load.
    // Members whose conversation could not be fetched, with the failure's text (empty: no answer).
    QHash<qint64, QString> m_unfetchable;
    // Members with a message that arrived while their fetch ran: fetched once more when it ends.
    QSet<qint64> m_refetchAfter;
    // A member chosen while its fetch ran: selected when it ends.
    std::optional<api::AdminMemberResponse> m_selectAfterFetch;
    AdminChatFilters m_filters;
    std::optional<api::AdminMemberResponse> m_selected;
    std::optional<api::ChatSession> m_current;
    QSet<qint64> m_ticked;
    QString m_searchText;
    bool m_chatOpen = false;
    bool m_opened = false;
    Arrangement m_arrangement = Arrangement::desktop;
    bool m_arranged = false;
    core::EventSubscription m_newMessages;
    core::EventSubscription m_unreadEvents;

    QWidget *m_body = nullptr;
    QPointer<QWidget> m_frame;
    QueryFormBar *m_queryBar = nullptr;
    QPointer<DateRangePickerField> m_rangeField;
    QPointer<StatusDropdownField> m_statusField;
    QWidget *m_listPanel = nullptr;
    QWidget *m_listHeader = nullptr;
    QLabel *m_listTitle = nullptr;
    QLabel *m_tickedBadge = nullptr;
    MemberSearchField *m_search = nullptr;
    UserListView *m_list = nullptr;
    QWidget *m_chatHost = nullptr;
    QLabel *m_placeholder = nullptr;
    QWidget *m_placeholderBox = nullptr;
    QPointer<QWidget> m_conversation;
    std::optional<std::pair<qint64, QString>> m_conversationKey; // member and conversation shown
    QPointer<MobileChatHeader> m_mobileHeader;
};

// The messages tab and the page of "/admin/messages"; `services` gives the endpoint objects when a page is built.
void registerAdminChatTab(std::function<AdminMessageServices(core::AppRouter &)> services, core::PageRegistry &pages,
                          AdminTabRegistry &tabs);

} // namespace porlu::features::admin
