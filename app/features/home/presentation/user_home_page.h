#pragma once

#include "core/navigation/unified_tab_type.h"
#include "core/router/appearance_follower.h"
#include "core/router/kept_page.h"
#include "core/router/ready_page.h"

#include <QCoroTask>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::core {
class BaseScaffold;
class IAuthService;
class IKeyValueStore;
} // namespace porlu::core

namespace porlu::features::home {

struct UserHomePageServices {
    core::IAuthService &auth;
    core::IKeyValueStore &store;
    // A new page of the tab for every frame the shell builds.
    std::function<QWidget *(core::UnifiedTabType)> buildTab;
};

// The buyer's home on "/home": the product feed, the orders, the wallet and the profile in the buyer's
// navigation. Each tab is built the first time it shows. When first shown it records under the preference "role" whether the account is an
// administrator. The router view keeps it across a switch to another role and back, with its tabs.
class UserHomePage
    : public QWidget
    , public core::AppearanceFollower
    , public core::KeptPage
    , public core::ReadyPage
{
    Q_OBJECT

public:
    UserHomePage(std::optional<core::UnifiedTabType> initialTab, UserHomePageServices services,
                 QWidget *parent = nullptr);

    // The shell's index of a tab: its place among the buyer's tabs, 0 for none or another role's tab.
    static int indexForTab(std::optional<core::UnifiedTabType> tab);

    // The route shows the page again with this tab: only another index builds a new frame on it.
    void setInitialTab(std::optional<core::UnifiedTabType> initialTab);

    int selectedIndex() const { return m_selectedIndex; }
    core::BaseScaffold *scaffold() const;

    // A new theme or language: the shell is dropped and built again on the tab in view.
    void releaseAppearance() override;
    void restoreAppearance() override;
    bool keepForTheme() override;
    // A new language: the shell takes its texts in place; of its tabs, those that do not are built again.
    bool keepForLanguage() override;
    // Back from another role: the route's tab, and the role recorded again on the next show.
    void reopen(const core::RouteData &route, const std::shared_ptr<const core::RouteArgs> &args) override;
    bool dropPart() override;
    // Ready when the tab in view is (the feed: its first products and its recommendations).
    bool isReady() const override;
    void whenReady(std::function<void()> ready) override;

    // Stores "admin" or "user" under "role" from the account's role; any failure is ignored.
    QCoro::Task<> updateRolePreference();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildFrame();
    core::ReadyPage *tabInView() const;

    UserHomePageServices m_services;
    int m_selectedIndex = 0;
    bool m_shown = false;
    QPointer<core::BaseScaffold> m_scaffold;
};

} // namespace porlu::features::home
