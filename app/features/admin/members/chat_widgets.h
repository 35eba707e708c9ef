#pragma once

#include "core/services/sse/global_event_bus.h"

#include "porlu/api/model/admin_member_response.h"
#include "porlu/api/model/chat_session.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace porlu::core {
class ChatUnreadStateManager;
class ElidedLabel;
class Logger;
class ProgressSpinner;
} // namespace porlu::core

namespace porlu::features::admin {

// The rules of the administrators' member list, free of widgets.
struct AdminChatRules {
    static constexpr int kPreviewLimit = 50;
    static constexpr int kPrefetchRows = 10;

    // "Active", "Inactive", ... by the wire value, else "Unknown".
    static QString statusText(const QString &wire);
    // Members whose user name or e-mail holds the search text, ignoring case; all for an empty text.
    static QList<api::AdminMemberResponse> filterMembers(const QList<api::AdminMemberResponse> &members,
                                                         const QString &searchText);
    // Members with a known conversation first, the latest activity first; the others newest first.
    static QList<api::AdminMemberResponse> sortMembers(const QList<api::AdminMemberResponse> &members,
                                                       const QHash<qint64, api::ChatSession> &sessions);
    // The latest message, else the conversation's change, else the member's registration.
    static api::WireDateTime activityTime(const api::AdminMemberResponse &member,
                                          const std::optional<api::ChatSession> &session);
    // Whether the member has not read the latest message yet.
    static bool isLastMessageFromAdmin(const api::ChatSession &session);
    static QString displayMessage(const std::optional<api::ChatSession> &session);
    // An http(s) address of a picture.
    static bool isValidImageUrl(const QString &url);
};

// A member's round picture: the address's image, else the first letter of the user name on the primary colour,
// else (an avatar that is no picture address) an empty circle.
class AdminChatAvatar : public QWidget
{
    Q_OBJECT

public:
    AdminChatAvatar(const api::AdminMemberResponse &member, int size, QWidget *parent = nullptr);
    bool showsImage() const { return m_image != nullptr; }
    QString letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_image = nullptr;
    QString m_letter;
};

// What one row shows.
struct AdminUserChatItemData {
    api::AdminMemberResponse member;
    std::optional<api::ChatSession> session;
    bool selected = false;
    bool loadingSession = false;
    bool ticked = false;
};

// One member of the list: check box (wider windows), avatar or spinner, name with its status, e-mail, preview,
// the time of the latest activity and the unread badge, which follows the unread counts of the row's current
// conversation.
class AdminUserChatItem : public QWidget
{
    Q_OBJECT

public:
    AdminUserChatItem(AdminUserChatItemData shown, std::function<void()> onTap,
                      std::function<void(bool)> onTick, // empty: never a check box
                      core::ChatUnreadStateManager *unread, QWidget *parent = nullptr);
    ~AdminUserChatItem() override;

    void update(AdminUserChatItemData shown, bool withTick);
    const AdminUserChatItemData &data() const { return m_data; }
    int unreadCount() const { return m_unreadCount; }
    QString previewText() const;
    QString timeText() const;
    QCheckBox *checkBox() const { return m_check; }
    bool showsSpinner() const;
    void setDividerAbove(bool divider);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void readUnreadCount();
    void setUnreadCount(int count);
    void onStateEvent(const api::Json &event);
    void render();

    AdminUserChatItemData m_data;
    std::function<void()> m_onTap;
    std::function<void(bool)> m_onTick;
    core::ChatUnreadStateManager *m_unread;
    core::Logger &m_log;
    int m_unreadCount = 0;
    bool m_dividerAbove = false;
    bool m_wide = false;
    core::EventSubscription m_stateEvents;

    QCheckBox *m_check = nullptr;
    QWidget *m_leading = nullptr;
    QPointer<QWidget> m_avatar;
    core::ProgressSpinner *m_spinner = nullptr;
    core::ElidedLabel *m_name = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_email = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_badge = nullptr;
    QString m_avatarKey;
};

// The search box above the list: every edit reports the text, the clear button empties it.
class MemberSearchField : public QWidget
{
    Q_OBJECT

public:
    MemberSearchField(const QString &text, std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *clearButton() const { return m_clear; }
    void setText(const QString &text);

private:
    QLineEdit *m_edit;
    QToolButton *m_clear;
    std::function<void(const QString &)> m_onChanged;
};

// What the list shows and what it asks of its page.
struct UserListViewData {
    QList<api::AdminMemberResponse> members; // already filtered
    QHash<qint64, api::ChatSession> sessions;
    QSet<qint64> loadingSessions;
    std::optional<qint64> selectedId;
    QSet<qint64> tickedIds;
    bool isLoading = false;
    QString searchText;
    bool withTicks = false;
};

struct UserListViewActions {
    std::function<void(const api::AdminMemberResponse &)> onSelect;
    std::function<void(qint64, bool)> onTick;
    // Asked, after the frame, for each of the first rows without a conversation.
    std::function<void(qint64)> onFetchSession;
};

// The scrolling member list in its sorted order, with its empty and loading states.
class UserListView : public QWidget
{
    Q_OBJECT

public:
    UserListView(UserListViewActions actions, core::ChatUnreadStateManager *unread, QWidget *parent = nullptr);

    void setData(UserListViewData next);
    // The members in the order shown.
    const QList<api::AdminMemberResponse> &shownMembers() const { return m_sorted; }
    AdminUserChatItem *row(qint64 memberId) const { return m_rows.value(memberId); }
    QScrollArea *scroller() const { return m_scroller; }
    QString emptyText() const;

private:
    void requestPrefetch();

    UserListViewActions m_actions;
    core::ChatUnreadStateManager *m_unread;
    UserListViewData m_data;
    QList<api::AdminMemberResponse> m_sorted;
    QHash<qint64, AdminUserChatItem *> m_rows;
    QScrollArea *m_scroller;
    QWidget *m_content;
    QVBoxLayout *m_column;
    QWidget *m_empty;
    QLabel *m_emptyIcon;
    QLabel *m_emptyText;
    core::ProgressSpinner *m_spinner;
    bool m_prefetchPosted = false;
};

// The bar above the open chat on phone widths: back, the member's avatar, name and e-mail; the chat below it.
class MobileChatHeader : public QWidget
{
    Q_OBJECT

public:
    MobileChatHeader(const api::AdminMemberResponse &member, bool dark, std::function<void()> onBack, QWidget *chatArea,
                     QWidget *parent = nullptr);
    QToolButton *backButton() const { return m_back; }
    QWidget *chatArea() const { return m_chatArea; }

private:
    QToolButton *m_back;
    QWidget *m_chatArea;
};

// The grey of the page's dividers by theme.
QColor adminChatDividerColour(bool dark);

} // namespace porlu::features::admin
