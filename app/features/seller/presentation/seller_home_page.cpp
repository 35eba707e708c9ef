/*
 * Hosts the seller's tabs in a BaseScaffold and turns routes into the tab to show. A route becomes
 * a target, the target an index, and buildFrame creates a scaffold whose tabs are light holders; a
 * holder asks buildHolderPage for its page when it is first shown. A new selection comes back
 * through selectionChanged, which lets the other holders drop their pages. The scaffold can be
 * deleted and built again, with m_selectedIndex and m_showMessages carrying the state across.
 * m_holders points into the current scaffold, so it must be cleared whenever that scaffold goes.
 */
#include "features/seller/presentation/seller_home_page.h"

#include "app_localizations.h"
#include "core/navigation/unified_navigation_config.h"
#include "core/router/routes.h"
#include "core/ui_kit/base_scaffold.h"
#include "localizations_scope.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::seller {

using namespace core;

// The light page a tab holds: it builds its content when it comes into view, and a holder that does not keep
// its content drops it when its tab is left, so the content starts again on the next visit.
class SellerTabHolder : public QWidget
{
public:
    using Builder = std::function<QWidget *()>;

    SellerTabHolder(Builder builder, bool keepAlive)
        : m_builder(std::move(builder))
        , m_keepAlive(keepAlive)
    {
        setObjectName(u"sellerTabHolder"_qs);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    QWidget *content() const { return m_content; }
    // Keeps a page with a large minimum size from forcing that size on the frame around it.
    QSize minimumSizeHint() const override { return {0, 0}; }

    // The tab was left.
    void leave()
    {
        // Keeping alive covers only leaving the tab: rebuild() and dropNow() remove the content of
        // such a holder too.
        if (!m_keepAlive)
            drop();
    }
    // Deletes the built content now; false when none was built.
    bool dropNow()
    {
        if (!m_content)
            return false;
        // Deletes at once, unlike drop(). The QPointer turns null by itself, so the next show
        // event builds a new page.
        delete m_content.data();
        return true;
    }
    // What it builds changed: the next show builds the new content, or now when it is in view.
    void rebuild()
    {
        drop();
        if (isVisible())
            build();
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        // A show event also comes when the window is restored, so content that is still there is
        // left as it is.
        if (!m_content)
            build();
    }

private:
    void build()
    {
        QWidget *page = m_builder ? m_builder() : nullptr;
        // An empty page stands in when there is no builder or it returns null. It counts as
        // content, so the builder is not asked again on each show.
        if (!page) {
            page = new QWidget;
            page->setObjectName(u"emptyTabPage"_qs);
        }
        m_content = page;
        layout()->addWidget(page);
        // Shown now, not a turn later as the layout would: the tab is in view.
        page->show();
    }
    void drop()
    {
        if (!m_content)
            return;
        QWidget *page = m_content;
        // The pointer is cleared first, so content() reports none from here on. The page is hidden
        // and detached now but deleted later, because the call may come from a handler of that
        // page that is still running.
        m_content = nullptr;
        page->hide();
        page->setParent(nullptr);
        page->deleteLater();
    }

    Builder m_builder;
    bool m_keepAlive;
    QPointer<QWidget> m_content;
};

SellerShellTarget SellerShellTarget::of(const RouteData &data)
{
    SellerShellTarget target;
    // A recognised child path wins over the query: the orders child with "tab=wallet" opens
    // orders. An unknown child falls through to the query, and without a usable value there the
    // target stays empty, which means the home tab.
    if (!data.children.isEmpty()) {
        const QString &child = data.children.first().routeName();
        if (child == SellerProductManagementRoute::name)
            target.tab = UnifiedTabType::products;
        else if (child == SellerOrderManagementRoute::name)
            target.tab = UnifiedTabType::sellerOrders;
        else if (child == SellerWalletRoute::name)
            target.tab = UnifiedTabType::wallet;
        else if (child == SellerMessageRoute::name)
            target.messages = true;
        if (target.tab || target.messages)
            return target;
    }
    const QVariant tab = data.route.queryParams().value(u"tab"_qs);
    if (tab.isValid())
        target.tab = SellerHomePage::tabForQuery(tab.toString());
    return target;
}

SellerHomePage::SellerHomePage(SellerShellTarget target, SellerHomePageServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_selectedIndex(indexForTab(target.tab))
    , m_showMessages(target.messages)
{
    setObjectName(u"sellerHomePage"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Comes last, as it needs the layout and the services to be in place.
    buildFrame();
}

SellerHomePage::~SellerHomePage() = default;

int SellerHomePage::indexForTab(std::optional<UnifiedTabType> tab)
{
    return UnifiedNavigationConfig::indexOfTab(UnifiedNavigationConfig::sellerTabs(),
                                               tab.value_or(UnifiedTabType::sellerHome));
}

std::optional<UnifiedTabType> SellerHomePage::tabForQuery(const QString &value)
{
    if (value == u"products")
        return UnifiedTabType::products;
    if (value == u"orders")
        return UnifiedTabType::sellerOrders;
    if (value == u"wallet")
        return UnifiedTabType::wallet;
    return std::nullopt;
}

int SellerHomePage::selectedIndex() const
{
    // The scaffold knows the real selection while it exists; the member stands in for it between
    // release and restore.
    return m_scaffold ? m_scaffold->selectedIndex() : m_selectedIndex;
}

BaseScaffold *SellerHomePage::scaffold() const
{
    return m_scaffold;
}

QWidget *SellerHomePage::tabPage(int index) const
{
    return index >= 0 && index < m_holders.size() ? m_holders[index]->content() : nullptr;
}

void SellerHomePage::setTarget(SellerShellTarget target)
{
    const int index = indexForTab(target.tab);
    // Compares with the tab in view, not with the last target, so asking for orders again after
    // the user went to the wallet does move the shell. A move builds the whole frame anew, and the
    // orders page is then lost as well.
    if (index == selectedIndex() && target.messages == m_showMessages)
        return;
    m_selectedIndex = index;
    m_showMessages = target.messages;
    buildFrame();
}

QList<BaseScaffoldSecondaryAction> SellerHomePage::toolShortcuts() const
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const QString group = l.moreToolsGroup();
    // Each shortcut holds its own copy of the open function and of its route, so it does not
    // depend on this page. With no open function a click does nothing.
    const auto opens = [open = m_services.open](PageRouteInfo route) -> std::function<void()> {
        return [open, route] {
            if (open)
                open(route);
        };
    };
    return {
        {u"analytics_outlined"_qs, l.salesAnalysis(), group, opens(SellerAnalyticsRoute())},
        {u"chat_outlined"_qs, l.sellerChat(), group, opens(ChatSessionListRoute()), m_services.unread},
        {u"rate_review_outlined"_qs, l.reviewManagement(), group, opens(SellerRatingRoute())},
        {u"tune_outlined"_qs, l.storeSettingsTitle(), group, opens(SellerStoreSettingsRoute())},
        {u"web_asset"_qs, l.storefrontHomeTitle(), group, opens(SellerStorefrontHomeRoute())},
    };
}

QWidget *SellerHomePage::buildHolderPage(UnifiedTabType tab)
{
    // The notifications the path asked for take the first tab's place until a tab is chosen.
    if (tab == UnifiedTabType::sellerHome && m_showMessages)
        return m_services.buildMessages ? m_services.buildMessages() : nullptr;
    return m_services.buildTab ? m_services.buildTab(tab) : nullptr;
}

void SellerHomePage::buildFrame()
{
    if (m_scaffold) {
        m_scaffold->hide();
        m_scaffold->setParent(nullptr);
        m_scaffold->deleteLater();
    }
    // Must happen before the navigation is created, because the callback below appends the new
    // holders. Their place in the list is used as the tab index.
    m_holders.clear();
    QPointer<SellerHomePage> self(this);
    const UnifiedNavigationConfig::Config config = UnifiedNavigationConfig::createSellerNavigation(
        m_showMessages ? 0 : m_selectedIndex, [this, self](UnifiedTabType tab) -> QWidget * {
            // The holder's builder runs later, at show time, so it goes through the guarded
            // pointer. Orders is the one tab that keeps its page when left.
            auto *holder =
                new SellerTabHolder([self, tab]() -> QWidget * { return self ? self->buildHolderPage(tab) : nullptr; },
                                    tab == UnifiedTabType::sellerOrders);
            m_holders.append(holder);
            return holder;
        });
    m_scaffold =
        new BaseScaffold(config.pages(), config.destinations(), config.initialIndex(),
                         FrontstageRoleVisualStyle::localized(this, FrontstageRole::seller), toolShortcuts(), this);
    m_scaffold->setObjectName(u"sellerHomeScaffold_"_qs + QString::number(m_selectedIndex));
    connect(m_scaffold, &BaseScaffold::selectionChanged, this, &SellerHomePage::selectionChanged);
    layout()->addWidget(m_scaffold);
}

void SellerHomePage::selectionChanged(int index)
{
    m_selectedIndex = index;
    if (m_showMessages) {
        // Cleared before the rebuild, because buildHolderPage reads the flag to choose between the
        // notifications and the home page.
        m_showMessages = false;
        if (!m_holders.isEmpty())
            m_holders.first()->rebuild();
    }
    for (int i = 0; i < m_holders.size(); ++i) {
        if (i != index)
            m_holders[i]->leave();
    }
}

void SellerHomePage::reopen(const RouteData &route, const std::shared_ptr<const RouteArgs> &)
{
    const SellerShellTarget target = SellerShellTarget::of(route);
    const int index = indexForTab(target.tab);
    // A change in place works only between ordinary tabs. With notifications wanted or showing, or
    // with no matching holder, the frame is built again.
    if (!m_scaffold || target.messages || m_showMessages || index >= m_holders.size()) {
        m_selectedIndex = index;
        m_showMessages = target.messages;
        buildFrame();
        return;
    }
    if (m_scaffold->selectedIndex() != index)
        m_scaffold->selectDestination(index);
    else
        m_holders[index]->rebuild();
}

bool SellerHomePage::dropPart()
{
    if (!m_scaffold)
        return false;
    // any_of stops at the first true, so one call deletes at most one page. With pages in tabs 0
    // and 2, the first call drops 0, the second 2, and the third returns false.
    return std::any_of(m_holders.begin(), m_holders.end(), [](SellerTabHolder *holder) { return holder->dropNow(); });
}

void SellerHomePage::releaseAppearance()
{
    if (!m_scaffold)
        return;
    // The index has to be saved before the delete, as only the scaffold knows it. Deleting also
    // nulls the QPointer, which is what restoreAppearance() tests.
    m_selectedIndex = m_scaffold->selectedIndex();
    m_holders.clear();
    delete m_scaffold.data();
}

void SellerHomePage::restoreAppearance()
{
    if (!m_scaffold)
        buildFrame();
}

} // namespace porlu::features::seller

#include "moc_seller_home_page.cpp"
