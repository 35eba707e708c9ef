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
    try {
        const QString language = co_await m_preferences.getLanguage();
        co_return language;
    } catch (...) {
        m_log.warning(u"Failed to get current language: "_qs + describeFailure(std::current_exception()));
    }
    co_return u"zh-TW"_qs;
}

QCoro::Task<QString> ExternalRegisterService::currentTheme()
{
    try {
        const bool system = co_await m_preferences.getSystemTheme();
        const bool dark = co_await m_preferences.getDarkMode();
        co_return system ? u"system"_qs : (dark ? u"dark"_qs : u"light"_qs);
    } catch (...) {
        m_log.warning(u"Failed to get current theme: "_qs + describeFailure(std::current_exception()));
    }
    co_return u"system"_qs;
}

QCoro::Task<QUrl> ExternalRegisterService::registerUrl()
{
    const QString language = co_await currentLanguage();
    const QString theme = co_await currentTheme();
    const QString query = u"lang="_qs + QString::fromUtf8(QUrl::toPercentEncoding(language)) + u"&theme="_qs
                          + QString::fromUtf8(QUrl::toPercentEncoding(theme)) + u"&source=mobile_app"_qs;
    // The page is relative; it lives on the web site.
    const QUrl base(config::AppSettings::webSiteUrl() + u"/"_qs);
    const QUrl url = base.resolved(QUrl(u"register.html?"_qs + query));
    m_log.info(u"Opening external register page with params: lang="_qs + language + u", theme="_qs + theme);
    co_return url;
}

QCoro::Task<bool> ExternalRegisterService::openExternalRegister()
{
    QUrl url;
    try {
        url = co_await registerUrl();
        m_log.info(u"Register URL: "_qs + url.toString());
    } catch (...) {
        m_log.severe(u"Error opening external register page: "_qs + describeFailure(std::current_exception()));
        co_return false;
    }
    try {
        if (!isLaunchableUrl(url, {u"http"_qs, u"https"_qs}) || !m_launcher.canLaunch(url))
            co_return false;
        co_return m_launcher.launch(url);
    } catch (...) {
        m_log.severe(u"Error opening external register page in mobile: "_qs
                     + describeFailure(std::current_exception()));
    }
    co_return false;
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
