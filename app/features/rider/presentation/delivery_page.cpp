/*
 * Hosts the rider's tabs in a scaffold that can be torn down and built again while the page itself
 * lives on. The route's query is turned into a tab and then an index, which seeds the first frame.
 * While a scaffold exists it holds the current index; releasing the appearance saves that index
 * and deletes the scaffold, and restoring builds a new one from the saved value. Tab pages do not
 * survive this cycle, since their holders are made anew with each frame.
 */
#include "features/rider/presentation/delivery_page.h"

#include "app_localizations.h"
#include "core/navigation/unified_navigation_config.h"
#include "core/router/routes.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/lazy_page.h"
#include "localizations_scope.h"

#include <QVBoxLayout>

namespace porlu::features::rider {

using namespace core;

DeliveryPage::DeliveryPage(std::optional<UnifiedTabType> tab, DeliveryPageServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_selectedIndex(tabIndexOf(tab))
{
    setObjectName(u"deliveryPage"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Needs the layout set above, because the new scaffold is added through layout().
    buildFrame();
}

DeliveryPage::~DeliveryPage() = default;

std::optional<UnifiedTabType> DeliveryPage::tabFromQuery(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    if (*value == u"orders")
        return UnifiedTabType::deliveryOrders;
    if (*value == u"earnings")
        return UnifiedTabType::earnings;
    if (*value == u"profile")
        return UnifiedTabType::profile;
    return std::nullopt;
}

int DeliveryPage::tabIndexOf(std::optional<UnifiedTabType> tab)
{
    // No tab counts as deliveryHome, so a route with "tab=other" goes through nullopt to the home
    // tab's index.
    return UnifiedNavigationConfig::indexOfTab(UnifiedNavigationConfig::deliveryTabs(),
                                               tab.value_or(UnifiedTabType::deliveryHome));
}

std::optional<UnifiedTabType> DeliveryPage::tabFromRoute(const RouteData &data)
{
    const QVariant tab = data.route.queryParams().value(u"tab"_qs);
    return tabFromQuery(tab.isValid() ? std::optional<QString>(tab.toString()) : std::nullopt);
}

BaseScaffold *DeliveryPage::scaffold() const
{
    return m_scaffold;
}

int DeliveryPage::selectedIndex() const
{
    // m_selectedIndex is not updated on tab changes, so it answers only while there is no
    // scaffold.
    return m_scaffold ? m_scaffold->selectedIndex() : m_selectedIndex;
}

QWidget *DeliveryPage::tabPage(int index) const
{
    // A holder's QPointer turns null once the holder is destroyed, so an index within range can
    // still have no page.
    if (index < 0 || index >= m_holders.size() || !m_holders[index])
        return nullptr;
    auto *holder = qobject_cast<LazyPage *>(m_holders[index].data());
    return holder ? holder->content() : nullptr;
}

QList<BaseScaffoldSecondaryAction> DeliveryPage::secondaryActions() const
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    // Each action keeps its own copy of the open function and the route, so it does not reach back
    // into this page; with no function set it does nothing.
    const auto opens = [open = m_services.open](PageRouteInfo route) -> std::function<void()> {
        return [open, route] {
            if (open)
                open(route);
        };
    };
    // The delivery-service entry is left out: its route has no page in the program, so it could only fail.
    return {
        {u"history_outlined"_qs, l.orderHistory(), l.deliveryWorkGroup(), opens(HistoryOrdersRoute())},
        {u"message_outlined"_qs, l.messageCenter(), l.accountGroup(), opens(MessageCenterRoute())},
        {u"person_outline"_qs, l.personalSettings(), l.accountGroup(), opens(EditProfileRoute())},
    };
}

void DeliveryPage::buildFrame()
{
    if (m_scaffold) {
        m_scaffold->hide();
        m_scaffold->setParent(nullptr);
        m_scaffold->deleteLater();
    }
    // tabPage() looks holders up by position, so entries from an earlier frame must go before new
    // ones are appended.
    m_holders.clear();
    // The page builder may run long after this method returns; the guarded pointer lets it fall
    // back to an empty page if this page is gone.
    QPointer<DeliveryPage> self(this);
    const UnifiedNavigationConfig::Config config =
        UnifiedNavigationConfig::createDeliveryNavigation(m_selectedIndex, [this, self](UnifiedTabType tab) {
            auto *holder = new LazyPage([self, tab]() -> QWidget * {
                QWidget *page = self && self->m_services.buildTab ? self->m_services.buildTab(tab) : nullptr;
                if (!page) {
                    page = new QWidget;
                    page->setObjectName(u"emptyTabPage"_qs);
                }
                return page;
            });
            holder->setObjectName(u"deliveryTabHolder_"_qs + unifiedTabTypeName(tab));
            m_holders.append(holder);
            return static_cast<QWidget *>(holder);
        });
    m_scaffold = new BaseScaffold(config.pages(), config.destinations(), config.initialIndex(),
                                  FrontstageRoleVisualStyle::localized(this, FrontstageRole::deliveryer),
                                  secondaryActions(), this);
    m_scaffold->setObjectName(u"deliveryScaffold"_qs);
    layout()->addWidget(m_scaffold);
}

void DeliveryPage::releaseAppearance()
{
    if (!m_scaffold)
        return;
    // Must be read before the delete below, which also clears the QPointer; the null pointer is
    // what tells restoreAppearance() to build again.
    m_selectedIndex = m_scaffold->selectedIndex();
    m_holders.clear();
    delete m_scaffold.data();
}

void DeliveryPage::restoreAppearance()
{
    if (!m_scaffold)
        buildFrame();
}

} // namespace porlu::features::rider

#include "moc_delivery_page.cpp"
