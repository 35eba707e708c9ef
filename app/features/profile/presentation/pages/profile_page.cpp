/*
 * Builds the profile page as a scrolled column of fixed places and fills them with an account
 * header, role cards, a role context panel, a settings list and a logout button. Setters store a
 * value and go through rebuildSettings or rebuildRoleParts. Those two either build at once or,
 * while a batch is open or an already built page is out of sight, set a stale flag that the end of
 * the batch or showEvent picks up. The role parts need setRoleServices first; until then the role
 * rebuild does nothing. Display changes and a new language update the existing settings list in
 * place.
 */
#include "features/profile/presentation/pages/profile_page.h"

#include "features/profile/presentation/pages/profile/profile_actions.h"
#include "features/profile/presentation/pages/profile/profile_logout_section.h"
#include "features/profile/presentation/pages/profile/profile_role_context_panel.h"
#include "features/profile/presentation/pages/profile/profile_role_switch_section.h"
#include "features/profile/presentation/pages/profile/profile_settings_section.h"
#include "features/profile/presentation/pages/profile_widgets/profile_settings_dialogs.h"
#include "features/profile/presentation/state/display_settings.h"
#include "features/profile/presentation/state/profile_data.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/providers/avatar_provider.h"
#include "core/providers/language_provider.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/services/key_value_store.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_follow.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QGraphicsOpacityEffect>
#include <QLocale>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

#include <tuple>

namespace porlu::features::profile {

using namespace core;

using Home = api::UserInfoDefaultHomePageEnum;

namespace {

Logger &profilePageLogger()
{
    // The reference is static, so the logger is looked up on the first call and reused afterwards.
    static Logger &instance = LoggerConfig::getLogger(u"ProfilePage"_qs);
    return instance;
}

// The settings section keeps this inset itself; the role cards, the role's shortcuts and the logout button take
// it here, so that every section lines up with the one inset instead of running against the edges.
constexpr int kProfileSectionInset = 20;

// Adds a named, initially empty holder to the column and returns its layout. The holders fix the
// order of the sections on screen, so a section can arrive late or be replaced without disturbing
// its neighbours.
QVBoxLayout *place(QWidget *parent, const QString &name, QVBoxLayout *column, int inset = kProfileSectionInset)
{
    auto *holder = new QWidget(parent);
    holder->setObjectName(name);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(inset, 0, inset, 0);
    column->addWidget(holder);
    return layout;
}

// Out of the page now, deleted after the event being handled.
void retire(QWidget *widget)
{
    // The first build of a part has no predecessor, so null is an ordinary input here.
    if (!widget)
        return;
    widget->hide();
    // Losing its parent also takes the widget out of its layout. From here on nothing owns it, and
    // only the deleteLater below frees it.
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

// Lays out the places and builds only the header and, depending on firstSettings, the settings
// list; the role cards, context panel and logout button come with setRoleServices. The page keeps
// references to the services, so they must outlive it: the destructor still reaches two of them.
ProfilePage::ProfilePage(Home shellRole, ProfilePageServices services, ProfilePageActions actions, QWidget *parent,
                         FirstSettings firstSettings)
    : QWidget(parent)
    , m_shellRole(shellRole)
    , m_services(services)
    , m_actions(std::move(actions))
    , m_avatarState(std::make_unique<AvatarProviderState>(services.avatars))
{
    setObjectName(u"testProfilePage"_qs);
    setAutoFillBackground(true);
    // Every colour of the page follows a new theme in place, so a shell keeps the page across a switch.
    setFollowsTheme(this);
    // Its texts too, on QEvent::LanguageChange.
    setFollowsLanguage(this);
    // Records the language the first texts are made in, so that a LanguageChange event for the
    // same locale rebuilds nothing.
    m_textsLocale = QLocale().name();
    followTheme(this, [this] {
        QPalette palette = this->palette();
        // Read above the page: its own window colour is the old theme's until this runs.
        palette.setColor(QPalette::Window, ThemeHelper::getSurfaceColor(kitTheme(parentWidget())));
        setPalette(palette);
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"profileScrollView"_qs);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(frontstageListPadding(this, 0, 0));
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop);

    // The callbacks below hold a QPointer, which turns null when the page is destroyed, so a late
    // call finds no page instead of a dangling one.
    QPointer<ProfilePage> self(this);
    ProfileHeaderLinks links;
    links.avatarState = m_avatarState.get();
    // ProfilePageServices holds references, so this is the address of the provider itself and not
    // of something inside the parameter, which ends with the constructor.
    links.avatarProvider = &services.avatars;
    links.router = &services.router;
    // Both branches return a task, so the caller can await the result either way; with the page
    // gone it is a coroutine that finishes at once.
    links.onAvatarUpdated = [self](QString url) -> QCoro::Task<> {
        return self ? self->updateAvatarUrl(std::move(url)) : []() -> QCoro::Task<> { co_return; }();
    };
    m_header = new ProfileAccountHeader(services.profile, getHomePageDisplayName(shellRole), getRoleIcon(shellRole),
                                        links, content);
    column->addWidget(m_header);
    column->addSpacing(24);
    m_roleSwitchPlace = place(content, u"roleSwitchPlace"_qs, column);
    column->addSpacing(24);
    m_roleContextPlace = place(content, u"roleContextPlace"_qs, column);
    column->addSpacing(24);
    m_settingsPlace = place(content, u"settingsPlace"_qs, column, 0);
    m_logoutPlace = place(content, u"logoutPlace"_qs, column);
    // Spare height goes below the last section when the content is shorter than the viewport.
    column->addStretch(1);
    m_scroll->setWidget(content);
    outer->addWidget(m_scroll);

    // The fade works on the whole scroll area and starts fully transparent, so nothing flashes
    // before the animation's first step.
    m_fade = new QGraphicsOpacityEffect(m_scroll);
    m_fade->setOpacity(0);
    m_scroll->setGraphicsEffect(m_fade);
    m_animationController = new QPropertyAnimation(m_fade, "opacity", this);
    m_animationController->setDuration(300);
    m_animationController->setEasingCurve(QEasingCurve::InOutCubic);
    m_animationController->setStartValue(0.0);
    m_animationController->setEndValue(1.0);
    // Removing the effect lets the page paint directly again instead of through an offscreen
    // image. Qt deletes the effect with this call, so m_fade must not be used once the fade has
    // ended.
    connect(m_animationController, &QPropertyAnimation::finished, this,
            [this] { m_scroll->setGraphicsEffect(nullptr); });
    m_animationController->start();

    // A profile change touches both halves: the settings list shows the default home page, and the
    // role cards show store, delivery and maintenance state.
    connect(&services.profile, &ProfileDataProvider::changed, this, &ProfilePage::rebuildSettings);
    connect(&services.profile, &ProfileDataProvider::changed, this, &ProfilePage::rebuildRoleParts);
    connect(&services.displaySettings, &DisplaySettingsNotifier::changed, this, &ProfilePage::showDisplaySettings);
    // With inMakersBatch only the flag is set. The end of the maker's batch then builds the list
    // even if the page is not visible yet, because no list exists; without a batch, the first
    // showEvent builds it.
    if (firstSettings == FirstSettings::now)
        rebuildSettings();
    else
        m_settingsStale = true;
}

ProfilePage::~ProfilePage()
{
    // QObject would drop these connections only in its own destructor, after this class's members
    // are gone. Cutting them here keeps a late signal from running a slot on a half-destroyed
    // page.
    disconnect(&m_services.profile, nullptr, this, nullptr);
    disconnect(&m_services.displaySettings, nullptr, this, nullptr);
    // The animation is a child of the page and would otherwise be stopped only when the children
    // are deleted, after the members its handler reads.
    m_animationController->stop();
}

// No page and a value outside the four cases both give the "unset" text.
QString ProfilePage::getHomePageDisplayName(std::optional<Home> page)
{
    const auto &l = l10n::catalogue();
    if (!page)
        return l.homePageUnset();
    switch (page->value()) {
    case Home::BUYER: return l.homePageBuyer();
    case Home::SELLER: return l.homePageSeller();
    case Home::DELIVERYER: return l.homePageDeliveryer();
    case Home::ADMIN: return l.homePageAdmin();
    default: return l.homePageUnset();
    }
}

// Unlike the name, the icon has no "unset" form: no page, BUYER and any other value share the
// shopping bag.
QString ProfilePage::getRoleIcon(std::optional<Home> page)
{
    if (page && page->value() == Home::SELLER)
        return u"storefront"_qs;
    if (page && page->value() == Home::DELIVERYER)
        return u"electric_scooter"_qs;
    if (page && page->value() == Home::ADMIN)
        return u"admin_panel_settings"_qs;
    return u"shopping_bag_outlined"_qs;
}

// An account without a chosen page and a profile that is not loaded both come out as nullopt, so
// callers cannot tell them apart.
std::optional<Home> ProfilePage::defaultHomePage() const
{
    const auto &value = m_services.profile.value();
    return value ? value->defaultHomePage : std::nullopt;
}

void ProfilePage::setUpdatingHomePage(bool value)
{
    m_isUpdatingHomePage = value;
    rebuildSettings();
}

void ProfilePage::setClearingCache(bool value)
{
    m_isClearingCache = value;
    rebuildSettings();
}

void ProfilePage::setAppVersion(const QString &version)
{
    // An unchanged version is skipped only once a list exists. On a page without one, even a call
    // with the default value goes on to rebuildSettings, so the list gets built or marked stale.
    if (version == m_appVersion && m_settings)
        return;
    m_appVersion = version;
    rebuildSettings();
}

void ProfilePage::setActions(ProfilePageActions actions)
{
    // The list holds copies of several of these callbacks, so storing new ones is not enough;
    // without the rebuild its rows would keep calling the old ones.
    m_actions = std::move(actions);
    rebuildSettings();
}

ProfilePage::SettingsBatch::SettingsBatch(ProfilePage &page)
    : m_page(&page)
{
    // Batches are counted, not flagged, so they can nest.
    ++page.m_settingsBatches;
}

ProfilePage::SettingsBatch::~SettingsBatch()
{
    // The order of the tests matters: the page may have been destroyed during the batch, and the
    // count must drop before anything else is decided. With two batches open, the first to end
    // takes 2 to 1 and returns; the second takes 1 to 0 and builds if something changed.
    if (!m_page || --m_page->m_settingsBatches > 0 || !m_page->m_settingsStale)
        return;
    // A page just made shows its list from the start, seen or not; one out of sight builds it when shown again.
    if (m_page->m_settings && !m_page->isVisible())
        return;
    m_page->rebuildSettings();
}

ProfilePage::RolePartsBatch::RolePartsBatch(ProfilePage &page)
    : m_page(&page)
{
    ++page.m_rolePartsBatches;
}

ProfilePage::RolePartsBatch::~RolePartsBatch()
{
    // Stricter than the settings batch: a hidden page builds nothing here, whether or not cards
    // exist. The stale flag stays set and showEvent picks it up.
    if (!m_page || --m_page->m_rolePartsBatches > 0 || !m_page->m_rolePartsStale || !m_page->isVisible())
        return;
    m_page->rebuildRoleParts();
}

bool ProfilePage::isLeftBehind() const
{
    // A page that was never hidden is not left behind, so one prepared before its first showing
    // still gets its parts. The visibility test is needed too, because minimising the window also
    // sends a hide event while Qt goes on counting the page as visible.
    return m_leftBehind && !isVisible();
}

void ProfilePage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_leftBehind = true;
}

void ProfilePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Must be cleared before the rebuilds below, which would otherwise depend on isVisible alone
    // to avoid being put off again.
    m_leftBehind = false;
    // Left behind, its parts waited for it to be seen: built now, so it never shows old values.
    if (m_rolePartsStale)
        rebuildRoleParts();
    // With a batch still open the flag stays set, and the end of that batch builds the list.
    if (m_settingsStale && m_settingsBatches == 0)
        rebuildSettings();
}

void ProfilePage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void ProfilePage::retranslate()
{
    // The toolkit's translator sends the event again after the root view's: the texts are taken once a locale.
    const QString locale = QLocale().name();
    if (locale == m_textsLocale)
        return;
    m_textsLocale = locale;
    m_header->retranslate(getHomePageDisplayName(m_shellRole));
    if (m_roleContext) {
        // The panel takes its texts when constructed, so it is replaced as a whole. The old one is
        // kept in a QPointer and retired only after the new one has its place.
        QPointer<QWidget> old = m_roleContext.data();
        m_roleContext = new ProfileRoleContextPanel(m_shellRole, m_services.router);
        m_roleContextPlace->addWidget(m_roleContext);
        retire(old);
    }
    // On a page left behind this only marks the role parts stale; they then take the new texts
    // when the page is shown.
    rebuildRoleParts();
    // The settings list, the page's largest part, keeps its rows (a list still to be built takes the new texts
    // when it is).
    if (auto *list = qobject_cast<ProfileAccountSettingsList *>(m_settings.data())) {
        list->retranslate();
        const auto [icon, subtitle] = themeRow(m_services.displaySettings.state());
        list->showDisplay(icon, subtitle, m_services.displaySettings.state().enableNotifications);
    }
}

// Collects the current values and callbacks into one input struct and swaps in a list made from
// it. While a batch is open, or when a page that already has a list is left behind, it only
// records that the list is out of date.
void ProfilePage::rebuildSettings()
{
    if (m_settingsBatches > 0) {
        m_settingsStale = true;
        return;
    }
    // The first list is exempt from waiting: without the m_settings test, a page hidden before it
    // had a list would stay empty until shown.
    if (m_settings && isLeftBehind()) {
        m_settingsStale = true;
        return;
    }
    m_settingsStale = false;
    const DisplaySettingsState &display = m_services.displaySettings.state();
    ProfileSettingsInputs in;
    in.isUpdatingHomePage = m_isUpdatingHomePage;
    in.defaultHomePage = defaultHomePage();
    in.homePageDisplayName = &ProfilePage::getHomePageDisplayName;
    // The dialog callbacks go through the page, so a dialog opens with the values current at the
    // tap, not those from when the list was built.
    in.onShowHomePageDialog = [this] { showHomePageDialog(); };
    in.notificationsEnabled = display.enableNotifications;
    in.onNotificationsChanged = m_actions.onNotificationsChanged;
    std::tie(in.themeIcon, in.themeSubtitle) = themeRow(display);
    in.onShowThemeDialog = [this] { showThemeDialog(); };
    in.onShowLanguageDialog = m_actions.onShowLanguageDialog;
    in.isClearingCache = m_isClearingCache;
    in.onShowClearCacheDialog = [this] { showClearCacheDialog(); };
    in.onShowClearAllSettingsDialog = [this] { showClearAllSettingsDialog(); };
    in.appVersion = m_appVersion;
    in.logCountText = m_actions.logCountText;
    in.onCopyLogs = m_actions.onCopyLogs;
    in.onClearLogs = m_actions.onClearLogs;
    in.onShowVersionDialog = m_actions.onShowVersionDialog;
    in.onCheckForUpdates = m_actions.onCheckForUpdates;
    // The new list shows before the old one goes: a layout in between would shrink the page for a moment and
    // snap a page scrolled to its end upwards. The old list may be the sender of the tap that led here.
    QPointer<QWidget> old = m_settings.data();
    m_settings = new ProfileAccountSettingsList(std::move(in), m_services.router, m_services.language);
    m_settingsPlace->addWidget(m_settings);
    // A layout shows a newly added child only on a later pass of the event loop. Showing it here
    // has the new list in place before the old one is hidden.
    m_settings->show();
    retire(old);
}

std::pair<QString, QString> ProfilePage::themeRow(const DisplaySettingsState &display)
{
    const auto &l = l10n::catalogue();
    // Following the system wins over the dark flag: isSystemTheme and isDarkMode both true give
    // the system row, not the dark one.
    if (display.isSystemTheme)
        return {kIconBrightnessAuto.toString(), l.systemThemeDisplay()};
    if (display.isDarkMode)
        return {kIconDarkMode.toString(), l.darkThemeDisplay()};
    return {kIconLightMode.toString(), l.lightThemeDisplay()};
}

void ProfilePage::showDisplaySettings()
{
    auto *list = qobject_cast<ProfileAccountSettingsList *>(m_settings.data());
    // Without a list there are no rows to update, and during a batch the change should wait with
    // the others; rebuildSettings covers both, building or marking stale.
    if (!list || m_settingsBatches > 0) {
        rebuildSettings();
        return;
    }
    const DisplaySettingsState &display = m_services.displaySettings.state();
    const auto [icon, subtitle] = themeRow(display);
    list->showDisplay(icon, subtitle, display.enableNotifications);
}

// Lets the role methods read plain fields without asking whether a profile is loaded. It returns a
// copy, so changing the result does not affect the provider.
ProfileData ProfilePage::loadedOrEmpty() const
{
    const auto &value = m_services.profile.value();
    return value ? *value : ProfileData::empty(m_services.profile.placeholderAvatarUrl());
}

// Maps the shell's role to the page's role words; every shell other than SELLER and DELIVERYER
// counts as "user".
QString ProfilePage::getCurrentRole() const
{
    if (m_shellRole.value() == Home::SELLER)
        return u"seller"_qs;
    if (m_shellRole.value() == Home::DELIVERYER)
        return u"delivery"_qs;
    return u"user"_qs;
}

RoleState ProfilePage::getRoleState(const QString &role) const
{
    const ProfileData profile = loadedOrEmpty();
    // Seller maintenance counts only for an account with a store. With hasStore false and
    // sellerMaintenance true the result is unavailable but not in maintenance, so the subtitle
    // asks for a store to be created.
    if (role == u"seller"_qs)
        return {profile.hasStore, profile.hasStore && profile.sellerMaintenance, m_shellRole.value() == Home::SELLER};
    if (role == u"delivery"_qs)
        return {profile.isDeliveryer, profile.deliveryMaintenance, m_shellRole.value() == Home::DELIVERYER};
    return {true, false, m_shellRole.value() == Home::BUYER};
}

QString ProfilePage::getRoleDisplayName(const QString &role)
{
    const auto &l = l10n::catalogue();
    if (role == u"user"_qs)
        return l.buyer();
    if (role == u"seller"_qs)
        return l.seller();
    if (role == u"delivery"_qs)
        return l.delivery();
    return l.member();
}

// Applies the same maintenance rules as getRoleState; a change to one must be made in the other,
// or a card and its tap would disagree.
bool ProfilePage::isRoleInMaintenance(const QString &role) const
{
    const ProfileData profile = loadedOrEmpty();
    if (role == u"seller"_qs)
        return profile.hasStore && profile.sellerMaintenance;
    if (role == u"delivery"_qs)
        return profile.deliveryMaintenance;
    return false;
}

QString ProfilePage::getMaintenanceMessage(const QString &role)
{
    const auto &l = l10n::catalogue();
    if (role == u"seller"_qs)
        return l.sellerEntryMaintenanceMessage();
    if (role == u"delivery"_qs)
        return l.deliveryEntryMaintenanceMessage();
    return l.roleEntryMaintenanceMessage();
}

QString ProfilePage::getRoleSubtitle(const QString &role) const
{
    const auto &l = l10n::catalogue();
    const RoleState state = getRoleState(role);
    // The first match wins: current, then maintenance, then availability. A seller shell whose
    // store is in maintenance therefore still reads as the current role.
    if (state.isCurrent)
        return l.currentRole();
    if (state.isInMaintenance)
        return l.maintenanceStatus();
    if (role == u"seller"_qs)
        return state.isAvailable ? l.startSelling() : l.needCreateStore();
    if (role == u"delivery"_qs)
        return state.isAvailable ? l.startDelivery() : l.needRegisterDelivery();
    return l.browseProducts();
}

void ProfilePage::showProfileActionToast(const QString &message, ToastKind kind, int durationMs)
{
    AppToast::show(this, message, kind, durationMs);
}

void ProfilePage::showMaintenanceToast(const QString &message)
{
    AppToast::error(this, message);
}

// The role is taken by value because the coroutine can outlive the caller's string. Before
// setRoleServices it finishes without doing anything.
QCoro::Task<> ProfilePage::switchRole(QString role)
{
    if (!m_roleServices)
        co_return;
    // A local of the coroutine, so it lives in the coroutine's frame until the awaited switch is
    // over.
    ProfileActions actions(
        ProfileActionsServices{
            .auth = m_roleServices->auth,
            .preferences = m_services.preferences,
            .store = m_services.store,
            .secureStore = m_roleServices->secureStore,
            .profile = m_services.profile,
            .router = m_services.router,
        },
        this);
    co_await actions.switchRole(std::move(role));
}

QCoro::Task<> ProfilePage::logout()
{
    if (!m_roleServices)
        co_return;
    ProfileActions actions(
        ProfileActionsServices{
            .auth = m_roleServices->auth,
            .preferences = m_services.preferences,
            .store = m_services.store,
            .secureStore = m_roleServices->secureStore,
            .profile = m_services.profile,
            .router = m_services.router,
        },
        this);
    co_await actions.logout();
}

void ProfilePage::setRoleServices(ProfileRoleServices services)
{
    // The struct holds references and cannot be assigned; emplace constructs it anew, which also
    // allows a second call with other services.
    m_roleServices.emplace(services);
    if (!m_roleContext) {
        m_roleContext = new ProfileRoleContextPanel(m_shellRole, m_services.router);
        m_roleContextPlace->addWidget(m_roleContext);
    }
    rebuildRoleParts();
}

void ProfilePage::setLoading(bool value)
{
    m_isLoading = value;
    rebuildRoleParts();
}

void ProfilePage::setSwitchingRole(bool value)
{
    m_isSwitchingRole = value;
    rebuildRoleParts();
}

// Updates the role cards in place and replaces the logout button. The very first build ignores
// batches and visibility, since there are no cards yet that could stay on screen.
void ProfilePage::rebuildRoleParts()
{
    // No stale flag is needed here, because setRoleServices calls this method itself once the
    // services are known.
    if (!m_roleServices)
        return;
    if (m_roleSwitch && (m_rolePartsBatches > 0 || isLeftBehind())) {
        m_rolePartsStale = true;
        return;
    }
    m_rolePartsStale = false;
    // The old logout part may be the sender of the tap that led here; it goes once the new one shows.
    QPointer<QWidget> oldLogout = m_logout.data();
    QPointer<ProfilePage> self(this);
    ProfileRoleSwitchInputs in;
    in.isLoading = m_isLoading;
    in.isSwitchingRole = m_isSwitchingRole;
    in.getRoleState = [this](const QString &role) { return getRoleState(role); };
    in.getRoleSubtitle = [this](const QString &role) { return getRoleSubtitle(role); };
    in.onSwitchRole = [self](const QString &role) {
        if (self)
            startDetached(self->switchRole(role), u"profilePage.switchRole"_qs);
    };
    in.onOpenApplication = [self](const PageRouteInfo &route) {
        if (self)
            openRoute(self->m_services.router, route, u"profilePage.openApplication"_qs);
    };
    // The role cards are updated in place, so the view neither jumps nor squashes their rows.
    if (auto *section = qobject_cast<ProfileRoleSwitchSection *>(m_roleSwitch.data())) {
        section->setInputs(std::move(in));
    } else {
        m_roleSwitch = new ProfileRoleSwitchSection(std::move(in));
        m_roleSwitchPlace->addWidget(m_roleSwitch);
    }
    // The button takes its loading state when constructed, so a change of m_isLoading needs a new
    // one.
    m_logout = new ProfileLogoutSection(m_isLoading, [self] {
        if (self)
            startDetached(self->logout(), u"profilePage.logout"_qs);
    });
    m_logoutPlace->addWidget(m_logout);
    m_logout->show();
    retire(oldLogout);
}

void ProfilePage::showThemeDialog()
{
    const DisplaySettingsState &display = m_services.displaySettings.state();
    QPointer<ProfilePage> self(this);
    // The profile:: prefix is required: the member of the same name would otherwise hide the free
    // function that opens the dialog.
    profile::showThemeDialog(this, display.isSystemTheme, display.isDarkMode, [self](bool system, bool dark) {
        if (self)
            self->m_tasks.launch(self->setTheme(system, dark), u"profilePage.setTheme"_qs);
    });
}

QCoro::Task<> ProfilePage::setTheme(bool isSystemTheme, bool isDarkMode)
{
    // The notifier takes the dark flag first and the system flag second, the reverse of this
    // method. Both are bool, so the compiler would not notice a swap.
    co_await m_tasks.guard(m_services.displaySettings.setTheme(isDarkMode, isSystemTheme));
    const auto &l = l10n::catalogue();
    // The toast comes after the awaited write and names the system theme first, whatever the dark
    // flag says.
    AppToast::info(this, isSystemTheme ? l.switchedToSystemTheme()
                         : isDarkMode  ? l.switchedToDarkTheme()
                                       : l.switchedToLightTheme());
}

void ProfilePage::showHomePageDialog()
{
    profile::showHomePageDialog(this, defaultHomePage(), m_actions.onHomePageSelected);
}

void ProfilePage::showClearCacheDialog()
{
    profile::showClearCacheDialog(this, m_actions.onClearCache);
}

void ProfilePage::showClearAllSettingsDialog()
{
    profile::showClearAllSettingsDialog(this, m_actions.onClearAllSettings);
}

// Passes the new address to the avatar provider, the key-value store, the saved account record and
// finally the profile provider, one after another.
QCoro::Task<> ProfilePage::updateAvatarUrl(QString url)
{
    // Read before the first suspension, since the provider's value may change while the writes
    // below are awaited.
    const bool hasRecord = m_services.profile.value() && m_services.profile.value()->userInfoJson;
    co_await m_tasks.guard(m_services.avatars.updateAvatar(url));
    co_await m_tasks.guard(m_services.store.setString(u"avatar_url"_qs, url));
    if (hasRecord) {
        // A failed fetch arrives as a value and is only logged, so the profile update at the end
        // still runs.
        const auto account = co_await m_tasks.guard(attempt(m_services.auth.getProfile(false)));
        if (!account) {
            profilePageLogger().warning(u"更新用戶資訊失敗: "_qs + account.describeForLog());
        } else if (*account) {
            // A fetch can succeed and still bring no account; the saved record is then left as it
            // was.
            const auto stored =
                co_await m_tasks.guard(attempt(m_services.preferences.setUserInfo((*account)->toJson())));
            if (!stored)
                profilePageLogger().warning(u"更新用戶資訊失敗: "_qs + stored.describeForLog());
        }
    }
    co_await m_tasks.guard(m_services.profile.updateAvatar(url));
}

} // namespace porlu::features::profile

#include "moc_profile_page.cpp"
