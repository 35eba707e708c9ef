#pragma once

#include "core/async/coroutine_scope.h"
#include "core/services/notification_service.h"
#include "core/ui_kit/page_load.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QTabBar;
class QVBoxLayout;

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::help {

struct MessageCenterServices {
    core::AppRouter *router = nullptr; // none: the back button does nothing
    core::NotificationService &notifications;
};

// "/messages": the inbox in two tabs (unread, read). Each finished tab switch, pull-to-refresh and retry loads
// the first ten again; only the newest load applies. Opening an unread notice marks it read on the screen
// (the server first, when its id is a number); deleting asks first; mark-all changes the screen only when the
// server took it.
class MessageCenterPage : public QWidget
{
    Q_OBJECT

public:
    // The read state each tab shows: unread, then read.
    static bool readFilterOf(int tab) { return tab == 1; }
    // The icon and colour role of a type, compared without case: "maintenance", "security", "order",
    // "promotion", anything else.
    enum class TypeTone {
        maintenance,
        security,
        order,
        promotion,
        other
    };
    static TypeTone toneOf(const QString &type);

    explicit MessageCenterPage(MessageCenterServices services, QWidget *parent = nullptr);

    QTabBar *tabBar() const { return m_tabBar; }
    void selectTab(int index);
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    const QList<core::Message> &messages() const { return m_messages; }
    qint64 unreadCount() const { return m_unread; }
    // The badge, shown only while the count is above 0.
    QLabel *badge() const { return m_badge; }
    const core::PageLoad &load() const { return m_load; }

    QCoro::Task<> loadMessages();
    QCoro::Task<> loadUnreadCount();
    QCoro::Task<> refresh();
    QCoro::Task<> openMessage(core::Message message);
    QCoro::Task<> deleteMessage(core::Message message);
    QCoro::Task<> markAllAsRead();

private:
    void startLoad();
    void render();
    void showBadge();
    QWidget *buildList();
    QWidget *buildCard(const core::Message &message);
    void showDetail(const core::Message &message);

    MessageCenterServices m_services;
    QList<core::Message> m_messages;
    bool m_loading = true;
    std::optional<QString> m_error;
    qint64 m_unread = 0;

    QTabBar *m_tabBar = nullptr;
    QLabel *m_badge = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_body;
    core::PageLoad m_load;
    core::PageLoad m_countLoad;
    core::CoroutineScope m_actions;
};

// The type's icon tile: the icon on a square tinted with its colour.
QWidget *messageTypeTile(const QString &type, QWidget *context);

} // namespace porlu::features::help
