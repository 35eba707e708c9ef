#pragma once

#include <QCoroTask>

#include <QUrl>

namespace porlu::core {

class IUrlLauncher;
class Logger;
class UserPreferences;

// Opens the marketplace's registration page in the system browser with the program's language and theme.
class ExternalRegisterService
{
public:
    ExternalRegisterService(UserPreferences &preferences, IUrlLauncher &launcher);

    // True when the browser accepted the page; never fails.
    QCoro::Task<bool> openExternalRegister();
    // "register.html?lang=..&theme=..&source=mobile_app" resolved against the web site's address.
    QCoro::Task<QUrl> registerUrl();

private:
    QCoro::Task<QString> currentLanguage();
    QCoro::Task<QString> currentTheme();

    UserPreferences &m_preferences;
    IUrlLauncher &m_launcher;
    Logger &m_log;
};

class OAuthAuthService
{
public:
    explicit OAuthAuthService(ExternalRegisterService &externalRegister);
    QCoro::Task<bool> openExternalRegister();

private:
    ExternalRegisterService &m_externalRegister;
    Logger &m_log;
};

} // namespace porlu::core
