#pragma once

#include "core/navigation/unified_tab_type.h"
#include "core/router/appearance_follower.h"
#include "core/router/page_route_info.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace porlu::core {
class BaseScaffold;
struct BaseScaffoldSecondaryAction;
} // namespace porlu::core

namespace porlu::features::rider {

struct DeliveryPageServices {
    // A new page of the tab; null where there is none (the tab shows an empty page).
    std::function<QWidget *(core::UnifiedTabType)> buildTab;
    // Pushes a page over the workspace (the secondary actions).
    std::function<void(core::PageRouteInfo)> open;
};

// The rider workspace on "/delivery": home, orders, earnings and profile in the rider's navigation, with the
// order history, the message centre and the personal settings in the sidebar of a wide window. The route's
// "tab" query chooses the first tab; each tab builds its page when it first comes into view.
class DeliveryPage
    : public QWidget
    , public core::AppearanceFollower
{
    Q_OBJECT

public:
    DeliveryPage(std::optional<core::UnifiedTabType> tab, DeliveryPageServices services, QWidget *parent = nullptr);
    ~DeliveryPage() override;

    // The tab of a "tab" query value: "orders", "earnings" or "profile"; any other value, or none, gives none.
    static std::optional<core::UnifiedTabType> tabFromQuery(const std::optional<QString> &value);
    // The tab's place among the rider's tabs; none, or a tab the rider has not, is the first.
    static int tabIndexOf(std::optional<core::UnifiedTabType> tab);
    static std::optional<core::UnifiedTabType> tabFromRoute(const core::RouteData &data);

    int selectedIndex() const;
    core::BaseScaffold *scaffold() const;
    // The page the tab at `index` shows, or null until it was first shown.
    QWidget *tabPage(int index) const;
    QList<core::BaseScaffoldSecondaryAction> secondaryActions() const;

    void releaseAppearance() override;
    void restoreAppearance() override;

private:
    void buildFrame();

    DeliveryPageServices m_services;
    int m_selectedIndex = 0;
    QPointer<core::BaseScaffold> m_scaffold;
    QList<QPointer<QWidget>> m_holders;
};

} // namespace porlu::features::rider
