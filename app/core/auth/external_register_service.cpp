/*
 * Builds the address of the registration page from the stored language and theme and opens it in
 * the browser. A preference that can't be read is logged and replaced by a default, and a failure
 * to build or open the address becomes false, so callers need no error handling. OAuthAuthService
 * passes its call on to ExternalRegisterService and gives back the same answer.
 */
#include "core/auth/external_register_service.h"

#include "core/async/attempt.h"
#include "core/auth/auth_errors.h"
#include "core/auth/session_services.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"
#include "porlu/config/app_settings.h"

#include <QUrlQuery>

namespace porlu::core {

ExternalRegisterService::ExternalRegisterService(UserPreferences &preferences, IUrlLauncher &launcher)
    : m_preferences(preferences)
    , m_launcher(launcher)
    , m_log(LoggerConfig::getLogger(u"ExternalRegisterService"_qs))
{}

QCoro::Task<QString> ExternalRegisterService::currentLanguage()
{
    auto language = co_await attempt(m_preferences.getLanguage());
    if (language)
        co_return std::move(*language);
    m_log.warning(u"Failed to get current language: "_qs + language.describeForLog());
    co_return u"zh-TW"_qs;
}

QCoro::Task<QString> ExternalRegisterService::currentTheme()
{
    const auto system = co_await attempt(m_preferences.getSystemTheme());
    // A failure of either read gives "system", so registerUrl() still gets a usable theme.
    if (!system) {
        m_log.warning(u"Failed to get current theme: "_qs + system.describeForLog());
        co_return u"system"_qs;
    }
    const auto dark = co_await attempt(m_preferences.getDarkMode());
    if (!dark) {
        m_log.warning(u"Failed to get current theme: "_qs + dark.describeForLog());
        co_return u"system"_qs;
    }
    // The system setting wins over the dark one: system true and dark true give "system", system
    // false and dark true give "dark".
    co_return *system ? u"system"_qs : (*dark ? u"dark"_qs : u"light"_qs);
}

QCoro::Task<QUrl> ExternalRegisterService::registerUrl()
{
    const QString language = co_await currentLanguage();
    const QString theme = co_await currentTheme();
    // Encoding keeps a value inside its own parameter: "zh-TW" stays as it is, while "a&b" becomes
    // "a%26b".
    const QString query = u"lang="_qs + QString::fromUtf8(QUrl::toPercentEncoding(language)) + u"&theme="_qs
                          + QString::fromUtf8(QUrl::toPercentEncoding(theme)) + u"&source=mobile_app"_qs;
    // The page is relative; it lives on the web site.
    const QUrl base(config::AppSettings::webSiteUrl() + u"/"_qs);
    // The slash that ends the base matters: resolving against "/app/" keeps "app", against "/app"
    // it would replace it.
    const QUrl url = base.resolved(QUrl(u"register.html?"_qs + query));
    m_log.info(u"Opening external register page with params: lang="_qs + language + u", theme="_qs + theme);
    co_return url;
}

QCoro::Task<bool> ExternalRegisterService::openExternalRegister()
{
    const auto url = co_await attempt(registerUrl());
    if (!url) {
        m_log.severe(u"Error opening external register page: "_qs + url.describeForLog());
        co_return false;
    }
    m_log.info(u"Register URL: "_qs + url->toString());
    // The checks run left to right, so the launcher is asked only about http and https addresses.
    const auto launched = attemptNow([this, &url] {
        return isLaunchableUrl(*url, {u"http"_qs, u"https"_qs}) && m_launcher.canLaunch(*url)
               && m_launcher.launch(*url);
    });
    if (!launched)
        m_log.severe(u"Error opening external register page in mobile: "_qs + launched.describeForLog());
    co_return launched &&*launched;
}

OAuthAuthService::OAuthAuthService(ExternalRegisterService &externalRegister)
    : m_externalRegister(externalRegister)
    , m_log(LoggerConfig::getLogger(u"OAuthAuthService"_qs))
{}

QCoro::Task<bool> OAuthAuthService::openExternalRegister()
{
    m_log.fine(u"openExternalRegister(lang=null, theme=null)"_qs);
    const bool opened = co_await m_externalRegister.openExternalRegister();
    co_return opened;
}

} // namespace porlu::core
