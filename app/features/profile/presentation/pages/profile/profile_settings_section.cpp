#include "features/profile/presentation/pages/profile/profile_settings_section.h"

#include "features/profile/presentation/pages/profile_widgets/profile_list_tiles.h"

#include "core/async/detached_task.h"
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

template<class T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void call(const std::function<void()> &action)
{
    if (action)
        action();
}

} // namespace

template<class Route>
std::function<void()> ProfileSettingsSection::pushes()
{
    QPointer<AppRouter> router(&m_router);
    return [router] {
        if (router)
            openRoute(*router, Route(), u"profileSettings.push "_qs + Route::name.toString());
    };
}

ProfileSettingsSection::ProfileSettingsSection(ProfileSettingsInputs inputs, AppRouter &router,
                                               LanguageProvider &language, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_router(router)
{
    setObjectName(u"accountSecuritySection"_qs);
    const auto &l = l10n::catalogue();
    const ProfileSettingsInputs &in = m_inputs;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(24);
    auto *heading = named(core::makeTextLabel(l.accountSecurity(), this), "accountSecurityTitle");
    heading->setTextFormat(Qt::PlainText);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(18);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);

    // My account.
    const auto homeName = [&in](std::optional<api::UserInfoDefaultHomePageEnum> page) {
        return in.homePageDisplayName ? in.homePageDisplayName(page) : QString();
    };
    SecurityListTile *homeTile = nullptr;
    if (in.isUpdatingHomePage) {
        auto *spinner = new ProgressSpinner(24, 2);
        spinner->setObjectName(u"homePageSavingSpinner"_qs);
        homeTile =
            new SecurityListTile(u"dashboard_customize"_qs, l.defaultHomeType(), l.loadingProfile(), {}, true, spinner);
    } else {
        homeTile = new SecurityListTile(
            u"dashboard_customize"_qs, l.defaultHomeType(), homeName(in.defaultHomePage),
            [this] { call(m_inputs.onShowHomePageDialog); }, true);
    }
    layout->addWidget(
        named(new MenuSection(
                  l.myAccount(), u"person"_qs,
                  {
                      named(new SecurityListTile(u"phone"_qs, l.editProfile(), l.editProfileDesc(),
                                                 pushes<EditProfileRoute>(), true),
                            "editProfileTile"),
                      named(homeTile, "defaultHomePageTile"),
                      named(new SecurityListTile(u"verified_user"_qs, l.accountSecurity(),
                                                 l.accountSecurityDescription(), pushes<SecuritySettingsRoute>(), true),
                            "securitySettingsTile"),
                      named(new SecurityListTile(u"home"_qs, l.manageAddress(), l.manageShippingAddress(),
                                                 pushes<MyAddressesRoute>(), true),
                            "myAddressesTile"),
                      named(new SecurityListTile(u"card_giftcard"_qs, l.myPromoCode(), l.myPromoCodeSettingsSubtitle(),
                                                 pushes<MyPromoCodeRoute>(), false),
                            "myPromoCodeTile"),
                  },
                  this),
              "myAccountSection"));

    // Activities and games.
    layout->addWidget(named(
        new MenuSection(
            l.activityAndGames(), u"casino"_qs,
            {
                named(new SecurityListTile(u"casino"_qs, l.predictionMarket(), l.predictionMarketSubtitle(),
                                           pushes<BettingMarketsRoute>(), true),
                      "bettingMarketsTile"),
                named(new SecurityListTile(u"receipt"_qs, l.myBets(), l.myBetsSubtitle(), pushes<MyBetsRoute>(), false),
                      "myBetsTile"),
            },
            this),
        "activityGamesSection"));

    // Messages.
    layout->addWidget(named(
        new MenuSection(l.messageNotifications(), u"notifications"_qs,
                        {
                            named(new SecurityListTile(u"notifications"_qs, l.messageCenter(), l.messageCenterDesc(),
                                                       pushes<MessageCenterRoute>(), false),
                                  "messageCenterTile"),
                        },
                        this),
        "messageNotificationSection"));

    // Display and notifications.
    layout->addWidget(
        named(new MenuSection(
                  l.displayAndNotifications(), u"palette"_qs,
                  {
                      named(new SecurityListTile(
                                in.themeIcon, l.theme(), in.themeSubtitle, [this] { call(m_inputs.onShowThemeDialog); },
                                true),
                            "themeSettingTile"),
                      named(new LanguageListTile(language, u"language"_qs, l.language(),
                                                 [this] { call(m_inputs.onShowLanguageDialog); }),
                            "languageSettingTile"),
                      named(new ProfileSwitchListTile(u"notifications"_qs, l.pushNotifications(),
                                                      l.receiveImportantMessagesAndUpdates(), in.notificationsEnabled,
                                                      [this](bool value) {
                                                          if (m_inputs.onNotificationsChanged)
                                                              m_inputs.onNotificationsChanged(value);
                                                      }),
                            "pushNotificationTile"),
                      named(new SecurityListTile(u"notifications_active"_qs, l.notificationSettings2(),
                                                 l.manageWebPushNotifications(), pushes<WebPushSettingsRoute>(), false),
                            "notificationSettingsTile"),
                  },
                  this),
              "displayNotificationSection"));

    // Privacy and security. While a clearing runs the clearing rows keep an action that ignores the tap,
    // so they still read as enabled.
    QPushButton *clearLogs = makeTextButton(l.clear(), this, u"delete_sweep"_qs);
    clearLogs->setObjectName(u"clearLogsButton"_qs);
    clearLogs->setIconSize(QSize(18, 18));
    connect(clearLogs, &QPushButton::clicked, this, [this] { call(m_inputs.onClearLogs); });
    layout->addWidget(
        named(new MenuSection(
                  l.privacyAndSecurity(), u"lock"_qs,
                  {
                      named(new SecurityListTile(u"privacy_tip"_qs, l.privacyPolicy(), l.viewPrivacyPolicy(),
                                                 pushes<PrivacyPolicyRoute>(), true),
                            "privacyPolicyTile"),
                      named(new SecurityListTile(u"description"_qs, l.userAgreement(), l.viewUserAgreement2(),
                                                 pushes<UserAgreementRoute>(), true),
                            "userAgreementTile"),
                      named(new SecurityListTile(
                                u"delete"_qs, l.clearCache(), in.isClearingCache ? l.clearing() : l.clearAppCache(),
                                [this] {
                                    if (!m_inputs.isClearingCache)
                                        call(m_inputs.onShowClearCacheDialog);
                                },
                                true),
                            "clearCacheTile"),
                      named(new SecurityListTile(
                                u"settings_backup_restore"_qs, l.clearAllSettings(), l.clearAllSettingsDescription(),
                                [this] {
                                    if (!m_inputs.isClearingCache)
                                        call(m_inputs.onShowClearAllSettingsDialog);
                                },
                                true),
                            "clearAllSettingsTile"),
                      named(new SecurityListTile(
                                u"content_copy"_qs, l.copyLogs(), in.logCountText ? in.logCountText() : QString(),
                                [this] { call(m_inputs.onCopyLogs); }, false, clearLogs),
                            "copyLogsTile"),
                  },
                  this),
              "privacySecuritySection"));

    // Help.
    layout->addWidget(
        named(new MenuSection(l.helpAndSupport(), u"support_agent"_qs,
                              {
                                  named(new SecurityListTile(u"help"_qs, l.serviceSupport(), l.serviceSupportDesc(),
                                                             pushes<HelpCenterRoute>(), false),
                                        "helpCenterTile"),
                              },
                              this),
              "helpSupportSection"));

    // About.
    layout->addWidget(named(
        new MenuSection(
            l.about(), u"info"_qs,
            {
                named(new SecurityListTile(
                          u"info"_qs, l.versionInfo(), in.appVersion, [this] { call(m_inputs.onShowVersionDialog); },
                          true),
                      "versionInfoTile"),
                named(new SecurityListTile(u"business"_qs, l.aboutUs(), l.aboutUsDesc(), pushes<AboutUsRoute>(), true),
                      "aboutUsTile"),
                named(new SecurityListTile(u"download"_qs, l.appDownload(), l.downloadMobileAndDesktopApps(),
                                           pushes<AppDownloadRoute>(), true),
                      "appDownloadTile"),
                named(new SecurityListTile(
                          u"system_update"_qs, l.checkForUpdates(), l.checkAppUpdates(),
                          [this] { call(m_inputs.onCheckForUpdates); }, false),
                      "checkUpdateTile"),
            },
            this),
        "aboutSection"));
}

ProfileAccountSettingsList::ProfileAccountSettingsList(ProfileSettingsInputs inputs, AppRouter &router,
                                                       LanguageProvider &language, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"profileAccountSettingsList"_qs);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ProfileSettingsSection(std::move(inputs), router, language, this));
}

void ProfileAccountSettingsList::showDisplay(const QString &themeIcon, const QString &themeSubtitle,
                                             bool notificationsEnabled)
{
    if (auto *theme = findChild<SecurityListTile *>(u"themeSettingTile"_qs)) {
        theme->setIcon(themeIcon);
        theme->setSubtitle(themeSubtitle);
    }
    if (auto *push = findChild<ProfileSwitchListTile *>(u"pushNotificationTile"_qs))
        push->setValue(notificationsEnabled);
}

} // namespace porlu::features::profile

#include "moc_profile_settings_section.cpp"
