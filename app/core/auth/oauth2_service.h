#pragma once

#include <QCoroTask>

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace porlu::api {
class Oauth2StandardApi;
}

namespace porlu::core {

class IKeyValueStore;
class ISecureStore;
class IUrlLauncher;
class Logger;

// The service's own token record of the exchange.
struct OAuth2TokenResponse {
    QString accessToken;
    QString refreshToken;
    qint64 expiresIn = 0;
    QString tokenType = QStringLiteral("Bearer");
    qint64 userId = 0;
    QString username;
    QString userRole;

    nlohmann::ordered_json toJson() const;
};

// The sign-in this program started in the browser: its state value and when it began, kept in the
// protected store (state) and the preference store (time) so a callback delivered to a new start of the
// program can still be checked. A callback is accepted only while one is pending, at most ten minutes,
// and only with the same state; the marker is consumed by the callback that matches it, and a link of
// another state leaves it waiting.
class OAuth2PendingSignIn
{
public:
    using Clock = std::function<QDateTime()>;
    static constexpr qint64 kMaxAgeMs = 10 * 60 * 1000;
    static inline const QString kStateKey = QStringLiteral("oauth2_pending_state");
    static inline const QString kStartedAtKey = QStringLiteral("oauth2_pending_started_at");

    OAuth2PendingSignIn(ISecureStore &secureStore, IKeyValueStore &store, Clock clock = {});

    QCoro::Task<> begin(QString state);
    enum class Check {
        accepted,    // the pending sign-in's state: the marker is consumed
        otherState,  // a sign-in is pending, for another state: it stays pending
        nonePending, // none pending, or pending too long (then the marker is removed)
    };
    QCoro::Task<Check> consume(QString state);
    QCoro::Task<bool> isPending();
    QCoro::Task<> clear();

private:
    ISecureStore &m_secureStore;
    IKeyValueStore &m_store;
    Clock m_clock;
};

// Google sign-in through the marketplace server and the system browser.
class OAuth2Service
{
public:
    static inline const QString kRedirectUri = QStringLiteral("com.porlumarket.oauth://oauth2callback");

    // `pending` may be null (then no marker is kept and every callback is refused).
    OAuth2Service(api::Oauth2StandardApi &api, IUrlLauncher &launcher, OAuth2PendingSignIn *pending);

    // Opens the authorisation page in the browser; the desktop sign-in completes through the callback, so
    // the result is always empty.
    QCoro::Task<std::optional<QString>> launchOAuth2Flow();
    QCoro::Task<QString> getAuthorizationUrl();
    QCoro::Task<OAuth2TokenResponse> getTokenByTokenId(QString tokenId);

    // 64 lower-case hex digits from a cryptographically secure generator.
    static QString generateState();

    OAuth2PendingSignIn *pending() const { return m_pending; }

private:
    // The requests themselves; the public calls log their failures and turn a refusal into an
    // OAuth2Exception.
    QCoro::Task<QString> requestAuthorizationUrl();
    QCoro::Task<OAuth2TokenResponse> requestToken(QString tokenId);
    QCoro::Task<> openAuthorizationPage();
    QCoro::Task<> launchDesktopAuth(QString url);

    api::Oauth2StandardApi &m_api;
    IUrlLauncher &m_launcher;
    OAuth2PendingSignIn *m_pending;
    Logger &m_log;
};

} // namespace porlu::core
