#pragma once

#include "features/admin/shell/admin_navigation_config.h"

#include <QHash>

#include <functional>
#include <optional>

class QWidget;

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::admin {

// What the console hands a tab's page when it builds it: the router, and the hand-overs between the users
// and the transactions tabs. Only those two pages read the hand-overs.
struct AdminTabContext {
    core::AppRouter &router;
    // The users tab asks for a member's transactions.
    std::function<void(qint64 memberId)> openUserTransactions;
    // The transactions tab: the member to filter by (none: everybody), the call that says it took the id, and
    // the way back to the users tab.
    std::optional<qint64> initialUserId;
    std::function<void()> onUserIdConsumed;
    std::function<void()> onBackToUsers;
};

// A transactions page that can take a member id while it is shown: the console hands it a new id this way
// when the users tab asks again while the transactions tab is current.
class IAdminTransactionsTabPage
{
public:
    virtual ~IAdminTransactionsTabPage() = default;
    virtual void setInitialUserId(std::optional<qint64> userId) = 0;
};

// The page of each console tab, by tab. Each topic registers its tabs' factories; only the console calls
// them, once each time a tab becomes current.
class AdminTabRegistry
{
public:
    using Factory = std::function<QWidget *(const AdminTabContext &context, QWidget *parent)>;

    void registerTab(AdminNavType tab, Factory factory);
    bool hasTab(AdminNavType tab) const { return m_factories.contains(adminTabIndex(tab)); }
    // The tab's new page, or null when no topic has registered one.
    QWidget *create(AdminNavType tab, const AdminTabContext &context, QWidget *parent) const;

private:
    QHash<int, Factory> m_factories;
};

} // namespace porlu::features::admin
