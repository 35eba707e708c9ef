#pragma once

#include "porlu/api/model/user_info.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace porlu::core {
class AppRouter;
class LanguageProvider;
} // namespace porlu::core

namespace porlu::l10n {
class AppLocalizations;
} // namespace porlu::l10n

namespace porlu::features::profile {

// What the profile page hands the settings list: its changing values and its actions. The list lays them
// out and forwards taps; rows that only open a page push their route themselves.
struct ProfileSettingsInputs {
    bool isUpdatingHomePage = false;
    std::optional<api::UserInfoDefaultHomePageEnum> defaultHomePage;
    std::function<QString(std::optional<api::UserInfoDefaultHomePageEnum>)> homePageDisplayName;
    std::function<void()> onShowHomePageDialog;
    bool notificationsEnabled = true;
    std::function<void(bool)> onNotificationsChanged;
    QString themeIcon;
    QString themeSubtitle;
    std::function<void()> onShowThemeDialog;
    std::function<void()> onShowLanguageDialog;
    bool isClearingCache = false;
    std::function<void()> onShowClearCacheDialog;
    std::function<void()> onShowClearAllSettingsDialog;
    QString appVersion = QStringLiteral("v1.0.0");
    std::function<QString()> logCountText;
    std::function<void()> onCopyLogs;
    std::function<void()> onClearLogs;
    std::function<void()> onShowVersionDialog;
    std::function<void()> onCheckForUpdates;
};

// The seven settings sections under the account heading.
class ProfileSettingsSection : public QWidget
{
    Q_OBJECT

public:
    ProfileSettingsSection(ProfileSettingsInputs inputs, core::AppRouter &router, core::LanguageProvider &language,
                           QWidget *parent = nullptr);

    // Every heading and row reads its texts from the catalogue again: a new language keeps the rows.
    void retranslate();

private:
    using Text = std::function<QString()>;
    static Text text(QString (l10n::AppLocalizations::*key)() const);
    // Names a heading or row and gives it its texts, now and in each new language.
    template<class Widget>
    Widget *worded(Widget *widget, const char *name, Text title, Text subtitle = {});
    // Sets a text now and again in each new language.
    void keepText(std::function<void()> apply);
    template<class Route>
    std::function<void()> pushes();

    ProfileSettingsInputs m_inputs;
    core::AppRouter &m_router;
    std::vector<std::function<void()>> m_texts;
};

// The settings list the profile page places; it builds the section from the same values.
class ProfileAccountSettingsList : public QWidget
{
    Q_OBJECT

public:
    ProfileAccountSettingsList(ProfileSettingsInputs inputs, core::AppRouter &router, core::LanguageProvider &language,
                               QWidget *parent = nullptr);

    // The list's texts in a new language, in place (the theme row's subtitle comes with showDisplay).
    void retranslate();
    // New display settings, shown in their rows in place: a theme switch builds no list again.
    void showDisplay(const QString &themeIcon, const QString &themeSubtitle, bool notificationsEnabled);
};

} // namespace porlu::features::profile
