#pragma once

#include "core/ui_kit/page_load.h"

#include <QCoroTask>

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace porlu::core {
class AppForegroundNotifier;
class AppRouter;
class IconLabel;
class IWebPushService;
class KitClock;
class KitTimer;
class ProgressSpinner;
} // namespace porlu::core

namespace porlu::features::profile {

struct WebPushSettingsServices {
    core::AppRouter &router;
    core::IWebPushService *service = nullptr;          // none: the page's own WebPushService
    core::AppForegroundNotifier *foreground = nullptr; // none: no check on a return to the foreground
    core::KitClock *clock = nullptr;                   // none: the system clock
};

// Push notifications on or off: the subscription state, one button to subscribe or unsubscribe and one to
// read the state again. After every return of the program to the foreground it asks again whether a
// permission granted meanwhile completed the subscription.
class WebPushSettingsPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kForegroundCheckDelayMs = 500;

    explicit WebPushSettingsPage(WebPushSettingsServices services, QWidget *parent = nullptr);
    ~WebPushSettingsPage() override;

    bool isSubscribed() const { return m_subscribed; }
    bool isSubmitting() const { return m_isSubmitting; }
    std::optional<QString> statusMessage() const { return m_statusMessage; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }

    QCoro::Task<> loadStatus();
    QCoro::Task<> subscribe();
    QCoro::Task<> unsubscribe();
    QCoro::Task<> checkPermissionResult();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onReturnedToForeground();
    void render();

    WebPushSettingsServices m_services;
    std::unique_ptr<core::IWebPushService> m_ownService;
    core::IWebPushService *m_service = nullptr;
    core::KitTimer *m_foregroundTimer = nullptr;
    bool m_subscribed = false;
    bool m_isSubmitting = false;
    bool m_shown = false;
    std::optional<QString> m_statusMessage;
    std::optional<QString> m_errorMessage;
    core::IconLabel *m_bell = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_mainButton = nullptr;
    core::ProgressSpinner *m_mainSpinner = nullptr;
    QPushButton *m_refreshButton = nullptr;
    core::PageLoad m_load;          // the subscription status
    core::CoroutineScope m_actions; // subscribing, unsubscribing, the permission check
};

} // namespace porlu::features::profile
