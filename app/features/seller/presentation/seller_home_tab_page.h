#pragma once

#include "core/async/coroutine_scope.h"

#include "porlu/api/model/user_info.h"

#include <QCoroTask>

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace porlu::api {
class MemberOrdersApi;
}

namespace porlu::core {
class AppRouter;
class IAuthService;
class UserPreferences;
} // namespace porlu::core

namespace porlu::features::seller {

// The colours that carry a task's or a readiness item's meaning.
inline constexpr QRgb kSellerFineColour = 0xFF5DD094;
inline constexpr QRgb kSellerNeedsSellerColour = 0xFFFFB45D;
inline constexpr QRgb kSellerUnderwayColour = 0xFF72A7FF;
inline constexpr QRgb kSellerAfterSalesColour = 0xFFFF7A7A;

// One readiness item of the operations card.
struct SellerReadinessItem {
    QString label;
    QString value;
    QString detail;
    bool ok = false;
};

// One task of today's list.
struct SellerQueueItem {
    QString icon;
    std::optional<qint64> count; // none: the chip shows "!"
    QString title;
    QString status;
    QString detail;
    QColor colour;
    std::optional<QString> actionLabel;
    std::function<void()> onTap;
};

// What the dashboard shows, all derived from the two loads.
struct SellerDashboardValues {
    qint64 pendingOrders = 0;
    qint64 inProgressOrders = 0;
    qint64 completedOrders = 0;
    std::optional<api::UserInfo> profile;
    // The chat total the badges show (the sessions' counts); without it, the profile's figure.
    std::optional<qint64> chatUnread;

    QString storeName() const; // trimmed; empty without a profile or a store name
    bool maintenance() const;
    qint64 unread() const;
};

// The seller workspace's first tab: what needs the seller today (pending shipments, after-sales, unread
// messages, orders in progress) and how ready the store is, from the seller's order counters and the
// signed-in profile. It loads when it is created and on pull-to-refresh or its Refresh button; the newest
// of overlapping loads is the one that stores its values.
class SellerHomeTabPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxContentWidth = 1240;

    // With `unread`, the unread-messages task follows the chat total the badges show, live.
    SellerHomeTabPage(core::AppRouter &router, api::MemberOrdersApi &orders, core::IAuthService &auth,
                      core::UserPreferences *unread = nullptr, QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    const SellerDashboardValues &values() const { return m_values; }
    // The tasks and readiness items of the values shown now, in their order.
    QList<SellerQueueItem> queueItems() const;
    QList<SellerReadinessItem> readinessItems() const;

    QCoro::Task<> loadSellerHomeData();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Form {
        mobile,
        tablet,
        desktop
    };
    Form currentForm() const;
    void setLoading(bool loading);
    void render();
    QWidget *buildHeader();
    QWidget *buildQueueCard();
    QWidget *buildReadinessCard();
    QWidget *buildQueueTile(const SellerQueueItem &item, int index);
    QWidget *buildReadinessTile(const SellerReadinessItem &item, int index);
    void openOrdersTab();
    void openChat();

    core::AppRouter &m_router;
    api::MemberOrdersApi &m_orders;
    core::IAuthService &m_auth;
    core::UserPreferences *m_unread;
    SellerDashboardValues m_values;
    bool m_loading = true;
    std::optional<Form> m_renderedForm;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    core::CoroutineScope m_load;  // restarted by every load: only the newest stores its answer
    core::CoroutineScope m_scope; // loads started by the page itself
};

} // namespace porlu::features::seller
