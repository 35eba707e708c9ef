#pragma once

#include "core/async/coroutine_scope.h"
#include "core/services/sse/global_event_bus.h"
#include "core/ui_kit/page_load.h"

#include "porlu/api/model/notification_response_dto.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace porlu::core {
class NotificationService;
class SseService;
} // namespace porlu::core

namespace porlu::features::seller {

struct SellerMessagePageServices {
    core::NotificationService &notifications;
    core::SseService *events = nullptr; // none: no live reloads
};

// "/seller/messages": the seller's notifications in three tabs (all, unread, system). Every load asks for the
// first ten and the tab's filters; a tap marks the notification read (then reloads) and opens it; each of the
// five message and notification events reloads, three with a toast. Only the newest of overlapping loads
// applies its answer.
class SellerMessagePage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTabCount = 3;

    // The live events the page follows, in the order it subscribes to them.
    static const QStringList &eventTypes();
    // The filters the service is given on tab `tab`: the type and the read state.
    static std::optional<QString> typeFilterOf(int tab);
    static std::optional<bool> readFilterOf(int tab);
    // What tab `tab` lists of the loaded notifications: all, those not read, or those of type SYSTEM.
    static QList<api::NotificationResponseDTO> messagesOfTab(const QList<api::NotificationResponseDTO> &messages,
                                                             int tab);

    explicit SellerMessagePage(SellerMessagePageServices services, QWidget *parent = nullptr);
    ~SellerMessagePage() override;

    QTabBar *tabBar() const { return m_tabBar; }
    int currentTab() const;
    void selectTab(int index);
    // The page of tab `index` while the tab view shows; null otherwise.
    QWidget *tabPage(int index) const;

    bool isLoading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    const QList<api::NotificationResponseDTO> &messages() const { return m_messages; }
    // loading (skeleton), error, empty (nothing loaded) or content (the tab view).
    const core::PageLoad &load() const { return m_load; }

    QCoro::Task<> loadMessages();

private:
    void startLoad();
    void tabChanged(int index);
    void retitleTabs();
    void render();
    QWidget *buildTabView();
    QWidget *buildTabPage(int tab);
    QWidget *buildStatePanel(const QString &icon, const QString &title, const QString &message,
                             std::optional<QColor> iconColour, QList<QWidget *> actions, const QString &objectName);
    void openMessage(api::NotificationResponseDTO message);
    QCoro::Task<> markAsRead(qint64 notificationId);
    void eventArrived(const QString &type);

    SellerMessagePageServices m_services;
    QList<api::NotificationResponseDTO> m_messages;
    bool m_loading = false;
    std::optional<QString> m_error;
    std::optional<QString> m_typeFilter;
    std::optional<bool> m_readFilter;
    std::vector<core::EventSubscription> m_subscriptions;

    QTabBar *m_tabBar = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QStackedWidget> m_tabView;
    core::PageLoad m_load;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::seller
