#pragma once

#include "core/navigation/unified_tab_type.h"
#include "core/router/appearance_follower.h"
#include "core/router/kept_page.h"
#include "core/router/page_route_info.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::core {
class BaseScaffold;
class UserPreferences;
struct BaseScaffoldSecondaryAction;
} // namespace porlu::core

namespace porlu::features::seller {

class SellerTabHolder;

// What the route asks the shell to show first: a tab ("tab" query, or a child path such as
// "/seller/orders"), or the seller's notifications ("/seller/messages") until a tab is chosen.
struct SellerShellTarget {
    std::optional<core::UnifiedTabType> tab;
    bool messages = false;

    static SellerShellTarget of(const core::RouteData &data);
    friend bool operator==(const SellerShellTarget &, const SellerShellTarget &) = default;
};

struct SellerHomePageServices {
    // A new page of the tab; null where the tab's page has not landed (the tab shows an empty page).
    std::function<QWidget *(core::UnifiedTabType)> buildTab;
    // The seller's notifications page; null when there is none.
    std::function<QWidget *()> buildMessages;
    // Pushes a page over the shell (the tool shortcuts).
    std::function<void(core::PageRouteInfo)> open;
    // The chat total the chat shortcut's badge shows; none: no badge.
    core::UserPreferences *unread = nullptr;
};

// The seller workspace on "/seller": dashboard, products, orders, wallet and profile in the seller's
// navigation, with the four tool shortcuts (sales analysis, chat, reviews, store settings) in the sidebar of
// a wide window. A tab's page is created when the tab comes into view and dropped when another is chosen,
// so it loads again on every visit; the orders tab keeps its page.
class SellerHomePage
    : public QWidget
    , public core::AppearanceFollower
    , public core::KeptPage
{
    Q_OBJECT

public:
    SellerHomePage(SellerShellTarget target, SellerHomePageServices services, QWidget *parent = nullptr);
    ~SellerHomePage() override;

    // The shell's index of a tab: its place among the seller's tabs; none, or a tab of another role, is 0.
    static int indexForTab(std::optional<core::UnifiedTabType> tab);
    // The tab a "tab" query value opens: "products", "orders" or "wallet"; any other value opens none.
    static std::optional<core::UnifiedTabType> tabForQuery(const QString &value);

    // The route shows the page again with this target: only another one moves the shell.
    void setTarget(SellerShellTarget target);

    int selectedIndex() const;
    core::BaseScaffold *scaffold() const;
    // The page the tab at `index` shows now, or null while it shows none.
    QWidget *tabPage(int index) const;
    bool showsMessages() const { return m_showMessages; }

    void releaseAppearance() override;
    void restoreAppearance() override;
    // Back from another role: the route's target, its tab's page built again as on every visit.
    void reopen(const core::RouteData &route, const std::shared_ptr<const core::RouteArgs> &args) override;
    bool dropPart() override;

private:
    QList<core::BaseScaffoldSecondaryAction> toolShortcuts() const;
    void buildFrame();
    void selectionChanged(int index);
    QWidget *buildHolderPage(core::UnifiedTabType tab);

    SellerHomePageServices m_services;
    int m_selectedIndex = 0;
    bool m_showMessages = false;
    QPointer<core::BaseScaffold> m_scaffold;
    QList<SellerTabHolder *> m_holders;
};

} // namespace porlu::features::seller
