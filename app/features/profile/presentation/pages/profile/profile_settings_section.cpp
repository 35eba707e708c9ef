/*
 * Builds the settings groups of the profile page once and lets their texts change in place. Rows
 * are made with empty texts; worded() and keepText() fill them in and keep the closure that did
 * it, so retranslate() only has to run the closures again. A tap either opens a route through
 * pushes() or calls a callback from m_inputs, which is looked up at the tap.
 * ProfileAccountSettingsList wraps the section and later finds rows by their object names to
 * update them.
 */
#include "features/profile/presentation/pages/profile/profile_settings_section.h"

#include "features/profile/presentation/pages/profile_widgets/profile_list_tiles.h"

#include "core/async/detached_task.h"
#include "core/providers/language_provider.h"
#include "core/router/app_router.h"
#include "core/router/open_route.h"
#include "core/router/routes.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

namespace {

// Returns the same pointer with its own type, so a widget can be named in the expression that
// makes it.
template<class T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A callback the page left unset makes the tap do nothing; calling an empty std::function would
// throw std::bad_function_call.
void call(const std::function<void()> &action)
{
    if (action)
        action();
}

} // namespace

// Makes the tap action of a row that opens a page. `Route` needs a default constructor and a
// static `name`, which ends up in the label passed to openRoute().
template<class Route>
std::function<void()> ProfileSettingsSection::pushes()
{
    // The action holds a QPointer and not the section, so a tap after the router is destroyed is
    // ignored.
    QPointer<AppRouter> router(&m_router);
    return [router] {
        if (router)
            openRoute(*router, Route(), u"profileSettings.push "_qs + Route::name.toString());
    };
}

// Keeps the key, a pointer to the catalogue's member function, and not the translated string. The
// catalogue is fetched at each call, so the same Text gives the new wording after a change of
// language: text(&L::about) calls about() on whichever catalogue is current.
ProfileSettingsSection::Text ProfileSettingsSection::text(QString (l10n::AppLocalizations::*key)() const)
{
    return [key] { return (l10n::catalogue().*key)(); };
}

// Names a widget, sets its texts now and again at each retranslate(), and returns it so that calls
// can be nested. The closure keeps a bare pointer, so the widget must live as long as the section.
// `title` must be set, as it is called without a test; `subtitle` may be left out.
template<class Widget>
Widget *ProfileSettingsSection::worded(Widget *widget, const char *name, Text title, Text subtitle)
{
    widget->setObjectName(QString::fromLatin1(name));
    auto apply = [widget, title = std::move(title), subtitle = std::move(subtitle)] {
        widget->setTitle(title());
        // Asked at compile time: for a type without setSubtitle() this part drops out, so one
        // template serves rows and whole groups.
        if constexpr (requires(Widget * w) { w->setSubtitle(QString()); }) {
            // A row worded without a subtitle keeps the one from its constructor. The theme row
            // and the version row rely on this: their subtitles come from the inputs, and
            // retranslate() must not replace them.
            if (subtitle)
                widget->setSubtitle(subtitle());
        }
    };
    keepText(std::move(apply));
    return widget;
}

// Running the closure before storing it gives the widget its first text, so building and
// retranslating share one path.
void ProfileSettingsSection::keepText(std::function<void()> apply)
{
    apply();
    m_texts.push_back(std::move(apply));
}

// The closures run in the order they were stored. Some read m_inputs besides the catalogue, such
// as the home page row and the log count, so their state is read afresh here as well.
void ProfileSettingsSection::retranslate()
{
    for (const std::function<void()> &apply : m_texts)
        apply();
}

// `router` and `language` must outlive the section: the pushed routes need the first, and the
// subtitle closure of the language row keeps a reference to the second.
ProfileSettingsSection::ProfileSettingsSection(ProfileSettingsInputs inputs, AppRouter &router,
                                               LanguageProvider &language, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_router(router)
{
    using L = l10n::AppLocalizations;
    setObjectName(u"accountSecuritySection"_qs);
    // Refers to the member, since the parameter `inputs` has already been moved from. What is read
    // through `in` below is fixed when the rows are built; the lambdas read m_inputs when they
    // run.
    const ProfileSettingsInputs &in = m_inputs;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(24);
    // The texts of the heading and of every row come from worded() (or the lambdas beside it), so that a new
    // language sets them again on the same widgets.
    auto *heading = named(core::makeTextLabel(this), "accountSecurityTitle");
    // Markup characters in a translation are shown as they are and not interpreted.
    heading->setTextFormat(Qt::PlainText);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(18);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    // Goes to keepText() directly, because worded() calls setTitle() and a label is filled by
    // setText().
    keepText([heading] { heading->setText(l10n::catalogue().accountSecurity()); });
    layout->addWidget(heading);

    // My account.
    SecurityListTile *homeTile = nullptr;
    // While the choice is being saved the row gets a spinner and an empty action, so the dialog
    // cannot be opened a second time from here. Which of the two forms is used is settled at
    // construction.
    if (in.isUpdatingHomePage) {
        auto *spinner = new ProgressSpinner(24, 2);
        spinner->setObjectName(u"homePageSavingSpinner"_qs);
        homeTile = new SecurityListTile(u"dashboard_customize"_qs, {}, {}, {}, true, spinner);
    } else {
        homeTile = new SecurityListTile(
            u"dashboard_customize"_qs, {}, {}, [this] { call(m_inputs.onShowHomePageDialog); }, true);
    }
    // Without a homePageDisplayName callback the subtitle stays empty instead of calling an unset
    // function.
    const Text homeSubtitle = [this] {
        if (m_inputs.isUpdatingHomePage)
            return l10n::catalogue().loadingProfile();
        return m_inputs.homePageDisplayName ? m_inputs.homePageDisplayName(m_inputs.defaultHomePage) : QString();
    };
    // The inner worded() calls are arguments of the outer one, so the rows get their texts before
    // the group that holds them. Where a row takes a bool after its action, it is false on the
    // last row of a group and true on those before it, so adding a row at the end means changing
    // the former last one too.
    layout->addWidget(
        worded(new MenuSection(
                   {}, u"person"_qs,
                   {
                       worded(new SecurityListTile(u"phone"_qs, {}, {}, pushes<EditProfileRoute>(), true),
                              "editProfileTile", text(&L::editProfile), text(&L::editProfileDesc)),
                       worded(homeTile, "defaultHomePageTile", text(&L::defaultHomeType), homeSubtitle),
                       worded(new SecurityListTile(u"verified_user"_qs, {}, {}, pushes<SecuritySettingsRoute>(), true),
                              "securitySettingsTile", text(&L::accountSecurity), text(&L::accountSecurityDescription)),
                       worded(new SecurityListTile(u"home"_qs, {}, {}, pushes<MyAddressesRoute>(), true),
                              "myAddressesTile", text(&L::manageAddress), text(&L::manageShippingAddress)),
                       worded(new SecurityListTile(u"card_giftcard"_qs, {}, {}, pushes<MyPromoCodeRoute>(), false),
                              "myPromoCodeTile", text(&L::myPromoCode), text(&L::myPromoCodeSettingsSubtitle)),
                   },
                   this),
               "myAccountSection", text(&L::myAccount)));

    // Activities and games.
    layout->addWidget(
        worded(new MenuSection(
                   {}, u"casino"_qs,
                   {
                       worded(new SecurityListTile(u"casino"_qs, {}, {}, pushes<BettingMarketsRoute>(), true),
                              "bettingMarketsTile", text(&L::predictionMarket), text(&L::predictionMarketSubtitle)),
                       worded(new SecurityListTile(u"receipt"_qs, {}, {}, pushes<MyBetsRoute>(), false), "myBetsTile",
                              text(&L::myBets), text(&L::myBetsSubtitle)),
                   },
                   this),
               "activityGamesSection", text(&L::activityAndGames)));

    // Messages.
    layout->addWidget(
        worded(new MenuSection(
                   {}, u"notifications"_qs,
                   {
                       worded(new SecurityListTile(u"notifications"_qs, {}, {}, pushes<MessageCenterRoute>(), false),
                              "messageCenterTile", text(&L::messageCenter), text(&L::messageCenterDesc)),
                   },
                   this),
               "messageNotificationSection", text(&L::messageNotifications)));

    // Display and notifications. The theme row's subtitle comes from the page (showDisplay). The language row names
    // the language chosen when it is chosen, in the texts of the one before: named again in the new texts.
    layout->addWidget(worded(
        new MenuSection(
            {}, u"palette"_qs,
            {
                worded(new SecurityListTile(
                           in.themeIcon, {}, in.themeSubtitle, [this] { call(m_inputs.onShowThemeDialog); }, true),
                       "themeSettingTile", text(&L::theme)),
                worded(
                    new LanguageListTile(language, u"language"_qs, {}, [this] { call(m_inputs.onShowLanguageDialog); }),
                    "languageSettingTile", text(&L::language),
                    [&language] { return LanguageProvider::getLocalizedLanguageName(language.currentCode()); }),
                worded(new ProfileSwitchListTile(u"notifications"_qs, {}, {}, in.notificationsEnabled,
                                                 [this](bool value) {
                                                     // Tested by hand, as call() only takes callbacks
                                                     // without an argument.
                                                     if (m_inputs.onNotificationsChanged)
                                                         m_inputs.onNotificationsChanged(value);
                                                 }),
                       "pushNotificationTile", text(&L::pushNotifications),
                       text(&L::receiveImportantMessagesAndUpdates)),
                worded(new SecurityListTile(u"notifications_active"_qs, {}, {}, pushes<WebPushSettingsRoute>(), false),
                       "notificationSettingsTile", text(&L::notificationSettings2),
                       text(&L::manageWebPushNotifications)),
            },
            this),
        "displayNotificationSection", text(&L::displayAndNotifications)));

    // Privacy and security. While a clearing runs the clearing rows keep an action that ignores the tap,
    // so they still read as enabled.
    QPushButton *clearLogs = makeTextButton({}, this, u"delete_sweep"_qs);
    // This button sits inside the copy row but has its own action: a click on it clears the log,
    // while a tap on the row copies it.
    clearLogs->setObjectName(u"clearLogsButton"_qs);
    clearLogs->setIconSize(QSize(18, 18));
    // A button has setText() and no setTitle(), so it registers its text here and not through
    // worded().
    keepText([clearLogs] { clearLogs->setText(l10n::catalogue().clear()); });
    // With the section as context the connection ends when the section is destroyed, so the lambda
    // cannot run on a deleted `this`.
    connect(clearLogs, &QPushButton::clicked, this, [this] { call(m_inputs.onClearLogs); });
    // The subtitle of the copy row asks logCountText when the texts are applied, so the count
    // shown dates from the building of the row or the last retranslate().
    layout->addWidget(worded(
        new MenuSection(
            {}, u"lock"_qs,
            {
                worded(new SecurityListTile(u"privacy_tip"_qs, {}, {}, pushes<PrivacyPolicyRoute>(), true),
                       "privacyPolicyTile", text(&L::privacyPolicy), text(&L::viewPrivacyPolicy)),
                worded(new SecurityListTile(u"description"_qs, {}, {}, pushes<UserAgreementRoute>(), true),
                       "userAgreementTile", text(&L::userAgreement), text(&L::viewUserAgreement2)),
                worded(new SecurityListTile(
                           u"delete"_qs, {}, {},
                           [this] {
                               // Read at the tap and not when the row is built, so the current
                               // value of the flag decides.
                               if (!m_inputs.isClearingCache)
                                   call(m_inputs.onShowClearCacheDialog);
                           },
                           true),
                       "clearCacheTile", text(&L::clearCache),
                       [this] {
                           const auto &l = l10n::catalogue();
                           // Worked out when the texts are applied. Only this row tells that a
                           // clearing is running; the next one keeps its description.
                           return m_inputs.isClearingCache ? l.clearing() : l.clearAppCache();
                       }),
                worded(new SecurityListTile(
                           u"settings_backup_restore"_qs, {}, {},
                           [this] {
                               // The same flag blocks both clearing rows, so neither dialog can be
                               // opened from here while it is set.
                               if (!m_inputs.isClearingCache)
                                   call(m_inputs.onShowClearAllSettingsDialog);
                           },
                           true),
                       "clearAllSettingsTile", text(&L::clearAllSettings), text(&L::clearAllSettingsDescription)),
                worded(new SecurityListTile(
                           u"content_copy"_qs, {}, {}, [this] { call(m_inputs.onCopyLogs); }, false, clearLogs),
                       "copyLogsTile", text(&L::copyLogs),
                       [this] { return m_inputs.logCountText ? m_inputs.logCountText() : QString(); }),
            },
            this),
        "privacySecuritySection", text(&L::privacyAndSecurity)));

    // Help.
    layout->addWidget(
        worded(new MenuSection({}, u"support_agent"_qs,
                               {
                                   worded(new SecurityListTile(u"help"_qs, {}, {}, pushes<HelpCenterRoute>(), false),
                                          "helpCenterTile", text(&L::serviceSupport), text(&L::serviceSupportDesc)),
                               },
                               this),
               "helpSupportSection", text(&L::helpAndSupport)));

    // About.
    layout->addWidget(
        worded(new MenuSection(
                   {}, u"info"_qs,
                   {
                       worded(new SecurityListTile(
                                  u"info"_qs, {}, in.appVersion, [this] { call(m_inputs.onShowVersionDialog); }, true),
                              "versionInfoTile", text(&L::versionInfo)),
                       worded(new SecurityListTile(u"business"_qs, {}, {}, pushes<AboutUsRoute>(), true), "aboutUsTile",
                              text(&L::aboutUs), text(&L::aboutUsDesc)),
                       worded(new SecurityListTile(u"download"_qs, {}, {}, pushes<AppDownloadRoute>(), true),
                              "appDownloadTile", text(&L::appDownload), text(&L::downloadMobileAndDesktopApps)),
                       worded(new SecurityListTile(
                                  u"system_update"_qs, {}, {}, [this] { call(m_inputs.onCheckForUpdates); }, false),
                              "checkUpdateTile", text(&L::checkForUpdates), text(&L::checkAppUpdates)),
                   },
                   this),
               "aboutSection", text(&L::about)));
}

// Holds one section in a layout without margins, as the section brings its own. The section is not
// kept in a member; retranslate() looks it up among the children.
ProfileAccountSettingsList::ProfileAccountSettingsList(ProfileSettingsInputs inputs, AppRouter &router,
                                                       LanguageProvider &language, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"profileAccountSettingsList"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ProfileSettingsSection(std::move(inputs), router, language, this));
}

void ProfileAccountSettingsList::retranslate()
{
    // The constructor makes the section a direct child, so the search need not go down into the
    // rows.
    if (auto *section = findChild<ProfileSettingsSection *>(QString(), Qt::FindDirectChildrenOnly))
        section->retranslate();
}

// Changes the theme row and the notification switch in place, so a new theme or flag needs no
// rebuilding of the list.
void ProfileAccountSettingsList::showDisplay(const QString &themeIcon, const QString &themeSubtitle,
                                             bool notificationsEnabled)
{
    // Found by the name given in worded() and by type, at any depth. If the name there changes and
    // this one does not, the lookup returns null and the row silently keeps its old icon and
    // subtitle.
    if (auto *theme = findChild<SecurityListTile *>(u"themeSettingTile"_qs)) {
        theme->setIcon(themeIcon);
        theme->setSubtitle(themeSubtitle);
    }
    // Depends on its object name in the same way as the theme row.
    if (auto *push = findChild<ProfileSwitchListTile *>(u"pushNotificationTile"_qs))
        push->setValue(notificationsEnabled);
}

} // namespace porlu::features::profile

#include "moc_profile_settings_section.cpp"
