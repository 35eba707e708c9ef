#pragma once

#include "core/services/sse/global_event_bus.h"

#include "porlu/api/model/chat_session.h"

#include <QCoroTask>

#include <QColor>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

class QDate;

namespace porlu::api {
class ChatApi;
}

namespace porlu::core {
class AppRouter;
class ChatUnreadStateManager;
class CoroutineScope;
class ElidedLabel;
class Logger;
} // namespace porlu::core

namespace porlu::features::chat {

class ChatUnreadBadge;

// What a row's pin, clear and delete need, taken from the row when the user asks: they go on without the row.
struct ChatSessionAction {
    api::ChatApi *api = nullptr;
    core::CoroutineScope *scope = nullptr;
    QPointer<QWidget> host;
    QString sessionId;
    bool pinned = false;
    std::function<void()> onUpdated;
    QColor tertiary;
    QColor error;
    QColor onSurface;
    QColor surface;
};

struct ChatSessionItemServices {
    api::ChatApi &api;
    core::AppRouter &router;
    core::ChatUnreadStateManager *unread; // null: the badge shows the session's own count only
    // Where the pin, clear and delete requests run and their toasts show: the list's page, which outlives rows
    // that scroll away or are rebuilt while a request is under way.
    core::CoroutineScope &actions;
    QPointer<QWidget> host;
};

// One row of the session list: the partner's avatar and name, the last message's preview and time, and an unread
// badge that follows the shared unread counters for this session only. A click opens the conversation; a long
// press or a right click offers pin, clear and delete.
class ChatSessionItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kAvatarSize = 40;
    static constexpr int kPreviewLimit = 50;

    ChatSessionItem(api::ChatSession session, QString displayName, ChatSessionItemServices services,
                    std::function<void()> onSessionUpdated, QWidget *parent = nullptr);
    ~ChatSessionItem() override;

    const api::ChatSession &session() const { return m_session; }
    bool isAiAssistant() const { return m_session.partnerId == 0; }
    int unreadCount() const { return m_unreadCount; }
    QString titleText() const;
    QString previewText() const;
    QString timeText() const;
    QWidget *avatar() const { return m_avatar; }
    ChatUnreadBadge *badge() const { return m_badge; }
    // Times the row repainted its badge.
    int badgeUpdates() const { return m_badgeUpdates; }

    // The menu of pin, clear and delete, as a long press or a right click opens it.
    void showSessionContextMenu();
    void showClearSessionConfirmation();
    void showDeleteSessionConfirmation();
    void toggleSessionPin();

    // The row's rules, pure for the given session and the formatter's clock.
    static bool isValidImageUrl(const QString &url);
    static QString getDisplayMessage(const api::ChatSession &session);
    static bool isLastMessageFromCurrentUser(const api::ChatSession &session);
    static QString formatTime(const api::WireDateTime &time);
    // A last message more than a week old: its month and day as the locale writes them.
    static QString sessionDateText(const QDate &date, const QString &localeName);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeAvatar();
    void setUnreadCount(int count);
    void onStateEvent(const api::Json &event);
    ChatSessionAction actionContext();
    void open();

    api::ChatSession m_session;
    QString m_displayName;
    ChatSessionItemServices m_services;
    std::function<void()> m_onSessionUpdated;

    int m_unreadCount = 0;
    int m_badgeUpdates = 0;
    QWidget *m_avatar = nullptr;
    core::ElidedLabel *m_preview = nullptr;
    QLabel *m_time = nullptr;
    ChatUnreadBadge *m_badge = nullptr;
    core::EventSubscription m_unreadEvents;
    QTimer m_longPress;
    bool m_longPressed = false;
    bool m_pressed = false;
};

// The unread count on a rounded label in the error colour; no upper limit.
class ChatUnreadBadge : public QWidget
{
    Q_OBJECT

public:
    explicit ChatUnreadBadge(QWidget *parent = nullptr);
    void setCount(int count);
    int count() const { return m_count; }
    QString text() const { return QString::number(m_count); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count = 0;
};

// A placeholder row in the layout of a session row.
class ChatSessionSkeletonRow : public QWidget
{
    Q_OBJECT

public:
    explicit ChatSessionSkeletonRow(QWidget *parent = nullptr);
};

} // namespace porlu::features::chat
