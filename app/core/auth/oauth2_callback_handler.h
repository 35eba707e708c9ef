#pragma once

#include "core/auth/login_response.h"

#include <QCoroTask>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace porlu::core {

class DeepLinkChannel;
class Logger;
class ServiceLocator;

// Completes a Google sign-in from the callback address the browser ends on
// ("com.porlumarket.oauth://oauth2callback?tokenId=..&state=.."). A callback is accepted only while a
// sign-in started by this program is pending and its state matches.
class OAuth2CallbackHandler
{
public:
    static inline const QString kScheme = QStringLiteral("com.porlumarket.oauth");

    // Without arguments the application's own arguments are scanned.
    explicit OAuth2CallbackHandler(std::optional<QStringList> arguments = std::nullopt);

    QCoro::Task<std::optional<AuthResult>> checkCallbackOnStartup();
    QCoro::Task<std::optional<AuthResult>> handleDesktopCallbackWithResult(QString url);

private:
    std::optional<QStringList> m_arguments;
    Logger &m_log;
};

// After a successful callback sign-in: the admin console for an admin, else the account's home.
QCoro::Task<> navigateAfterCallbackSignIn(LoginResponse response);

// What the lead hands to the start-up and the root window.
// StartupHooks::checkOAuth2CallbackOnStartup and AppLifecycleHooks::checkOAuth2Callback: scan the start-up
// arguments once per address, sign in, navigate.
QCoro::Task<> checkOAuth2CallbackAndNavigate();
// StartupHooks::onDeepLinkChannel: every OAuth2 callback the channel receives signs in and navigates.
void connectOAuth2DeepLinks(DeepLinkChannel &channel);

} // namespace porlu::core
