#pragma once

#include "features/admin/shell/admin_navigation_config.h"

#include "core/async/coroutine_scope.h"
#include "core/router/appearance_follower.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace porlu::core {
class AppRouter;
class CurrentUserProvider;
class IAuthService;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminBottomBar;
class AdminDrawer;
class AdminHeaderBar;
class AdminMobileAppBar;
class AdminPageState;
class AdminSidebar;
class AdminTabRegistry;

struct AdminShellServices {
    core::IAuthService &auth;
    // The signed-in account's name in the header; null shows "...".
    core::CurrentUserProvider *currentUser = nullptr;
    const AdminTabRegistry &tabs;
};

// The administrators' console on "/admin": one page per tab, exactly one shown, and three ways between tabs. A
// window from 1100 wide has the collapsible dark sidebar beside a header bar; a narrower one an app bar, a
// drawer and a bottom bar. The tab's page is built each time its tab becomes current and dropped when another
// does, so every visit starts it afresh; crossing 1100 moves the same page between the two frames.
class AdminShellPage
    : public QWidget
    , public core::AppearanceFollower
{
    Q_OBJECT

public:
    static constexpr int kCollapsedSidebarWidth = 70;
    static constexpr int kExpandedSidebarWidth = 180;
    static constexpr int kSidebarAnimationMs = 300;
    static constexpr AdminNavType kStartTab = AdminNavType::statistics;

    AdminShellPage(core::AppRouter &router, AdminShellServices services, QWidget *parent = nullptr);
    ~AdminShellPage() override;

    AdminNavType currentTab() const { return m_currentTab; }
    std::optional<QString> expandedGroupKey() const { return m_expandedGroupKey; }
    bool isSidebarCollapsed() const { return m_sidebarCollapsed; }
    std::optional<qint64> pendingTransactionUserId() const { return m_pendingTransactionUserId; }
    // The current tab's page (its placeholder when no topic built one).
    QWidget *tabPage() const { return m_page; }
    bool isWide() const { return m_wide.value_or(false); }
    bool isDrawerOpen() const;
    // "..." while the account's record loads, failed or has no name.
    QString accountName() const;
    QString breadcrumb() const;
    // The bottom bar's position of the current tab's group (0 to 3), -1 for none.
    int bottomNavIndex() const;

    void switchToTab(AdminNavType tab);
    void toggleExpansion(const QString &groupKey, bool expanded);
    void toggleSidebar();
    void openUserTransactions(qint64 memberId);
    void clearPendingTransactionUserId();
    void onBottomNavTap(int position);
    void openDrawer();
    void closeDrawer();
    // The sign-out question; confirmed, it signs out and shows the sign-in page.
    void handleLogout();

    void releaseAppearance() override;
    void restoreAppearance() override;

Q_SIGNALS:
    // The menus' look follows the state: any change of tab, group, sidebar or account name.
    void navigationChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void chooseLayout();
    void buildWide();
    void buildNarrow();
    void dropFrames();
    void showCurrentPage();
    void dropPage();
    void handleExternalTabRequest();
    QCoro::Task<> logout();

    core::AppRouter &m_router;
    AdminShellServices m_services;
    std::shared_ptr<AdminPageState> m_pageState;
    AdminNavType m_currentTab = kStartTab;
    std::optional<QString> m_expandedGroupKey;
    bool m_sidebarCollapsed = true;
    std::optional<qint64> m_pendingTransactionUserId;
    std::optional<bool> m_wide;

    QWidget *m_tabArea;
    QPointer<QWidget> m_page;
    AdminNavType m_pageTab = kStartTab;
    QPointer<QWidget> m_frame;
    QPointer<AdminSidebar> m_sidebar;
    QPointer<AdminHeaderBar> m_header;
    QPointer<AdminMobileAppBar> m_appBar;
    QPointer<AdminBottomBar> m_bottomBar;
    QPointer<AdminDrawer> m_drawer;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::admin
