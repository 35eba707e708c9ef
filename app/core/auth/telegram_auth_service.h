#pragma once

#include <QCoroTask>

#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

namespace porlu::api {
class LoginMethodsApi;
class VerificationCodeLoginApi;
} // namespace porlu::api

namespace porlu::core {

class Logger;

// Starts the sign-in through the marketplace's Telegram bot: a one-time login token and the bot's deep
// link, with the placeholder bot name replaced by the real one.
class TelegramAuthService
{
public:
    static inline const QString kPlaceholder = QStringLiteral("your_bot_username");

    TelegramAuthService(api::VerificationCodeLoginApi &verificationApi, api::LoginMethodsApi &loginMethodsApi);

    // {"loginToken", "deepLink"}; throws "Failed to generate Telegram login token: ..." on any failure.
    QCoro::Task<QMap<QString, QString>> generateTelegramBotLoginToken(QString redirectUri);

private:
    QCoro::Task<QString> resolveBotUsername();
    QCoro::Task<QMap<QString, QString>> requestLoginToken(QString redirectUri);

    api::VerificationCodeLoginApi &m_verificationApi;
    api::LoginMethodsApi &m_loginMethodsApi;
    Logger &m_log;
};

// The Telegram mini-app environment; the desktop program never runs inside one.
class TelegramMiniAppAuthService
{
public:
    std::optional<QString> getInitData() const;
    bool isInTelegram() const;
};

struct TelegramMiniAppDeepLink {
    std::optional<QString> route;
    std::optional<qint64> referrerId;
};

// Reads the mini-app start parameter: a route name, optionally "_ref_" and a referral token, optionally
// followed by "?" or "&" and more query parameters.
class TelegramMiniAppDeepLinkService
{
public:
    TelegramMiniAppDeepLinkService(QUrl pageUrl, std::optional<QString> initData);

    TelegramMiniAppDeepLink parse() const;

    static QMap<QString, QString> readQueryString(const std::optional<QString> &text);
    static QMap<QString, QString> referralSplit(const QString &text);
    static QMap<QString, QString> embeddedParameters(const std::optional<QString> &startParam);

private:
    QUrl m_pageUrl;
    std::optional<QString> m_initData;
};

} // namespace porlu::core
