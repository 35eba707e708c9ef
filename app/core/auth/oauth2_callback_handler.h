#pragma once

#include "core/auth/login_response.h"

#include <QCoroTask>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace porlu::core {

class AppRouter;
class DeepLinkChannel;
class Logger;
class OAuth2PendingSignIn;

// What a callback sign-in uses, each looked up only once a callback has arrived.
struct OAuth2CallbackServices {
    // The sign-in this program started; none refuses every callback.
    std::function<OAuth2PendingSignIn *()> pending;
    // Signs in with the callback's token.
    std::function<QCoro::Task<AuthResult>(QString tokenId)> signIn;
    // The router the sign-in navigates with; none stays where it is.
    std::function<AppRouter *()> router;
    // Tells the user, in words, that the sign-in the callback carried failed; none says nothing.
    std::function<void(QString text)> showFailure;
};

// Completes a Google sign-in from the callback address the browser ends on
// ("com.porlumarket.oauth://oauth2callback?tokenId=..&state=.."). A callback is accepted only while a
// sign-in started by this program is pending and its state matches.
class OAuth2CallbackHandler
{
public:
    static inline const QString kScheme = QStringLiteral("com.porlumarket.oauth");

    // Without links the ones the program was started with (porlu::config::StartupLinks) are scanned.
    explicit OAuth2CallbackHandler(OAuth2CallbackServices services, std::optional<QStringList> links = std::nullopt);

    QCoro::Task<std::optional<AuthResult>> checkCallbackOnStartup();
    QCoro::Task<std::optional<AuthResult>> handleDesktopCallbackWithResult(QString url);

private:
    QCoro::Task<std::optional<AuthResult>> handleStartupCallback();

    OAuth2CallbackServices m_services;
    std::optional<QStringList> m_links;
    Logger &m_log;
};

// What a failed callback sign-in tells the user: the provider refused (the address carries an error), or the
// sign-in could not be completed.
QString callbackFailureText(const QString &link);

// After a successful callback sign-in: the admin console for an admin, else the account's home.
QCoro::Task<> navigateAfterCallbackSignIn(AppRouter *router, LoginResponse response);

// For the start-up and the root window's resume: scan the start-up links once per address, sign in,
// navigate.
QCoro::Task<> checkOAuth2CallbackAndNavigate(OAuth2CallbackServices services);
// Every OAuth2 callback the channel receives signs in and navigates.
void connectOAuth2DeepLinks(DeepLinkChannel &channel, OAuth2CallbackServices services);

} // namespace porlu::core
