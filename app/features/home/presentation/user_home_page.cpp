/*
 * Hosts the buyer's tabs in a scaffold whose pages are built lazily through the supplied buildTab
 * callback. m_selectedIndex is the tab a new scaffold starts on, so it is updated before the frame
 * is rebuilt. The scaffold can be dropped and restored, kept through theme and language changes,
 * or reused when the route is opened again. Showing the page also stores the account's role in the
 * background.
 */
#include "features/home/presentation/user_home_page.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/navigation/unified_navigation_config.h"
#include "core/router/routes.h"
#include "core/services/key_value_store.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/lazy_page.h"
#include "porlu/api/json.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace porlu::features::home {

using namespace core;

UserHomePage::UserHomePage(std::optional<UnifiedTabType> initialTab, UserHomePageServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_selectedIndex(indexForTab(initialTab))
{
    setObjectName(u"userHomePage"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    buildFrame();
}

// No requested tab means the product tab.
int UserHomePage::indexForTab(std::optional<UnifiedTabType> tab)
{
    return UnifiedNavigationConfig::indexOfTab(UnifiedNavigationConfig::userTabs(),
                                               tab.value_or(UnifiedTabType::product));
}

BaseScaffold *UserHomePage::scaffold() const
{
    return m_scaffold;
}

void UserHomePage::setInitialTab(std::optional<UnifiedTabType> initialTab)
{
    const int index = indexForTab(initialTab);
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    buildFrame();
}

void UserHomePage::buildFrame()
{
    // Deletion waits for the event loop, so the old scaffold is detached first; otherwise it would
    // still count as a child and keep its place in the layout beside the new one.
    if (m_scaffold) {
        m_scaffold->hide();
        m_scaffold->setParent(nullptr);
        m_scaffold->deleteLater();
    }
    // The callback is copied into the lambdas, so a lazy tab does not reach back into this page
    // when it is finally built.
    std::function<QWidget *(UnifiedTabType)> buildTab = m_services.buildTab;
    const UnifiedNavigationConfig::Config config =
        UnifiedNavigationConfig::createUserNavigation(m_selectedIndex, [buildTab](UnifiedTabType tab) -> QWidget * {
            return new LazyPage([buildTab, tab]() -> QWidget * {
                QWidget *page = buildTab ? buildTab(tab) : nullptr;
                if (!page) {
                    page = new QWidget;
                    page->setObjectName(u"emptyTabPage"_qs);
                }
                return page;
            });
        });
    m_scaffold = new BaseScaffold(config.pages(), config.destinations(), config.initialIndex(),
                                  FrontstageRoleVisualStyle::localized(this, FrontstageRole::buyer), {}, this);
    m_scaffold->setObjectName(u"userHomeScaffold_"_qs + QString::number(m_selectedIndex));
    layout()->addWidget(m_scaffold);
}

// The tab in view is saved before the scaffold is deleted, so restoreAppearance() rebuilds the
// frame on the same tab.
void UserHomePage::releaseAppearance()
{
    if (!m_scaffold)
        return;
    m_selectedIndex = m_scaffold->selectedIndex();
    delete m_scaffold.data();
}

void UserHomePage::restoreAppearance()
{
    if (!m_scaffold) {
        buildFrame();
        return;
    }
    for (LazyPage *tab : m_scaffold->findChildren<LazyPage *>())
        tab->restoreTheme();
}

bool UserHomePage::keepForTheme()
{
    // The shell shows a new theme in place; of its tabs, those that do not are built again.
    if (!m_scaffold)
        return false;
    for (LazyPage *tab : m_scaffold->findChildren<LazyPage *>())
        tab->releaseForTheme();
    return true;
}

// False means the frame cannot be kept: there is none, or it has secondary actions, which
// changeEvent() does not supply again.
bool UserHomePage::keepForLanguage()
{
    if (!m_scaffold || m_scaffold->hasSecondaryActions())
        return false;
    for (LazyPage *tab : m_scaffold->findChildren<LazyPage *>())
        tab->releaseForLanguage();
    return true;
}

void UserHomePage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !m_scaffold)
        return;
    // Only the destinations are taken from this configuration, so no tab builder is passed.
    m_scaffold->retranslate(UnifiedNavigationConfig::createUserNavigation(m_selectedIndex, {}).destinations(),
                            FrontstageRoleVisualStyle::localized(this, FrontstageRole::buyer));
}

// Missing arguments or those of another route select the product tab. Clearing m_shown makes the
// next showEvent() store the role again, and an existing scaffold is reused.
void UserHomePage::reopen(const RouteData &, const std::shared_ptr<const RouteArgs> &args)
{
    const auto *home = dynamic_cast<const UserHomeRouteArgs *>(args.get());
    m_selectedIndex = indexForTab(home ? home->initialTab : std::nullopt);
    m_shown = false;
    if (!m_scaffold)
        buildFrame();
    else if (m_scaffold->selectedIndex() != m_selectedIndex)
        m_scaffold->selectDestination(m_selectedIndex);
}

// Null when there is no scaffold, the view is not a stack, or the current tab is not built or is
// not a ReadyPage.
ReadyPage *UserHomePage::tabInView() const
{
    auto *view = m_scaffold ? qobject_cast<QStackedWidget *>(m_scaffold->currentPageView()) : nullptr;
    auto *tab = view ? qobject_cast<LazyPage *>(view->currentWidget()) : nullptr;
    return tab ? dynamic_cast<ReadyPage *>(tab->content()) : nullptr;
}

bool UserHomePage::isReady() const
{
    const ReadyPage *tab = tabInView();
    return !tab || tab->isReady();
}

// With no such tab the callback is not called at all; isReady() already returns true in that case.
void UserHomePage::whenReady(std::function<void()> ready)
{
    if (ReadyPage *tab = tabInView())
        tab->whenReady(std::move(ready));
}

bool UserHomePage::dropPart()
{
    if (!m_scaffold)
        return false;
    const QList<LazyPage *> tabs = m_scaffold->findChildren<LazyPage *>();
    // any_of stops at the first tab that drops something, so one call frees at most one tab and a
    // further call moves on to the next.
    return std::any_of(tabs.begin(), tabs.end(), [](LazyPage *tab) { return tab->dropBuilt(); });
}

void UserHomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    startDetached(updateRolePreference(), u"UserHomePage.rolePreference"_qs);
}

// Runs detached and may outlast the page, so both services are taken as local references before
// the first await and no member is used after it.
QCoro::Task<> UserHomePage::updateRolePreference()
{
    IAuthService &auth = m_services.auth;
    IKeyValueStore &store = m_services.store;
    const auto account = co_await attempt(auth.getProfile(false));
    // Two tests: the request may have failed, or it may have succeeded without an account. Either
    // way the stored role is left alone.
    if (!account || !*account)
        co_return;
    const api::Json record = (*account)->toJson();
    const auto role = record.find("role");
    // The comparison ignores case, so "admin" and "ADMIN" both match; a role that is missing or
    // not a string is stored as "user".
    const bool isAdmin = role != record.end() && role->is_string()
                         && QString::fromStdString(role->get<std::string>()).toUpper() == u"ADMIN"_qs;
    // Named before the co_await: this compiler destroys a conditional's temporary inside a co_await twice.
    QString roleName = isAdmin ? u"admin"_qs : u"user"_qs;
    co_await attempt(store.setString(u"role"_qs, std::move(roleName)));
}

} // namespace porlu::features::home

#include "moc_user_home_page.cpp"
