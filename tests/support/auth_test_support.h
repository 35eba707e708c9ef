#pragma once

// Shared set-up of the sign-in tests: the locator over in-memory stores at the fake server, a recording
// URL launcher, an event stream that really connects to the fake server, and short timings.

#include "core/auth/oauth2_service.h"
#include "core/auth/session_services.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "program/locator_setup.h"
#include "program/register_auth.h"

#include "porlu/api/api_client.h"
#include "porlu/api/json_parse.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "route_guard_clock.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace porlu::test {

inline QString makeJwt(qint64 userId, qint64 secondsValid = 3600, const QString &role = QStringLiteral("USER"))
{
    const QByteArray payload =
        "{\"sub\":\"" + QByteArray::number(userId) + "\",\"userId\":" + QByteArray::number(userId) + ",\"role\":\""
        + role.toUtf8() + "\",\"exp\":" + QByteArray::number(QDateTime::currentSecsSinceEpoch() + secondsValid) + "}";
    return QString::fromLatin1("eyJhbGciOiJIUzI1NiJ9."
                               + payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
                               + ".c2lnbmF0dXJl");
}

class RecordingUrlLauncher final : public core::IUrlLauncher
{
public:
    bool canLaunch(const QUrl &url) const override { return refuse ? false : url.isValid(); }
    bool launch(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
    bool refuse = false;
};

// Opens "/sse/connect?userId=" on the fake server with the bearer header, as the event stream would.
class StreamTwin final : public core::ISessionStreams
{
public:
    explicit StreamTwin(QString baseUrl)
        : m_baseUrl(std::move(baseUrl))
    {}
    ~StreamTwin() override { drop(); }

    void updateToken(QString token) override
    {
        m_token = token;
        if (!m_userId.isEmpty())
            open();
    }
    void updateUserId(QString userId) override
    {
        m_userId = userId;
        if (!m_token.isEmpty())
            open();
    }
    QCoro::Task<> reconnect() override
    {
        drop();
        open();
        co_return;
    }
    void disconnect() override
    {
        drop();
        ++disconnects;
    }
    bool isConnected() const override { return m_connected; }
    bool isAuthRejected() const override { return m_rejected; }
    QCoro::Task<> initializeForUser(QString userId) override
    {
        updateUserId(userId);
        co_return;
    }

    QStringList connectedUsers;
    int disconnects = 0;

private:
    void open()
    {
        if (m_reply)
            return;
        QNetworkRequest request(QUrl(m_baseUrl + QStringLiteral("/sse/connect?userId=") + m_userId));
        request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
        m_reply = m_nam.get(request);
        QPointer<QNetworkReply> reply = m_reply;
        const QString user = m_userId;
        QObject::connect(m_reply, &QNetworkReply::metaDataChanged, m_reply, [this, reply, user] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            m_connected = status == 200;
            m_rejected = status == 401 || status == 403;
            if (m_connected)
                connectedUsers.append(user);
        });
    }
    void drop()
    {
        if (m_reply) {
            // Deleting ends the request; an abort could meet an error status already on its way, and Qt
            // reports a second error on one reply as an internal problem.
            m_reply->deleteLater();
        }
        m_reply = nullptr;
        m_connected = false;
    }

    QString m_baseUrl;
    QNetworkAccessManager m_nam;
    QPointer<QNetworkReply> m_reply;
    QString m_token;
    QString m_userId;
    bool m_connected = false;
    bool m_rejected = false;
};

// The default client outlives the services, so a reply still under way when a test drops them would resume a
// call of an object already gone: it is ended first, while its caller still lives.
inline void endRequestsInFlight()
{
    QNetworkAccessManager *network = api::ApiClient::defaultApiClient().networkAccessManager();
    const QList<QNetworkReply *> replies = network->findChildren<QNetworkReply *>();
    for (const QPointer<QNetworkReply> reply : replies) {
        if (reply && reply->isRunning())
            reply->abort();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The services dropped, as between tests, once no reply can resume a call into them.
inline void resetServices()
{
    endRequestsInFlight();
    core::ServiceLocator::instance().reset();
}

struct AuthHarness {
    core::MemorySecureStore *secure = nullptr;
    core::MemoryKeyValueStore *store = nullptr;
    RecordingUrlLauncher *launcher = nullptr;
    std::unique_ptr<StreamTwin> streams;
    QDateTime pendingNow = QDateTime::currentDateTimeUtc();
    // The router's session guard reads it.
    RouteGuardClock guardClock;
    // Registers the test's own twins before the program's services, which then take them.
    std::function<void(core::ServiceLocator &)> prepare;

    // A fresh locator with the authentication services; `prepare` registers extra twins first.
    bool setUp(FakeMarketplaceServer &server, QHash<QString, QString> secrets = {})
    {
        core::ServiceLocator &locator = core::ServiceLocator::instance();
        locator.reset();
        api::ApiClient::defaultApiClient().defaultHeaderMap().remove(QStringLiteral("Authorization"));
        streams = std::make_unique<StreamTwin>(server.baseUrl());
        core::AuthTimings &t = core::AuthTimings::current();
        t.backgroundStartDelayMs = 5;
        t.profileRefreshDelayMs = 20;
        t.sseRetryIntervalMs = 50;
        t.sseFirstCheckMs = 30;
        t.sseSecondCheckMs = 30;
        t.logoutSettleMs = 5;
        t.telegramDialogDelayMs = 5;
        t.countdownTickMs = 3600 * 1000; // the tests tick the countdown themselves
        t.retryInitialDelayMs = 10;
        core::LocatorStores stores;
        stores.openPreferenceStore = [this] {
            auto s = std::make_unique<core::MemoryKeyValueStore>();
            store = s.get();
            return s;
        };
        stores.openSecureStore = [this, secrets] {
            auto s = std::make_unique<core::MemorySecureStore>(secrets);
            secure = s.get();
            return s;
        };
        stores.registerFirst = [this](core::ServiceLocator &target) {
            if (prepare)
                prepare(target);
            guardClock.registerRouter(target);
            auto ownLauncher = std::make_unique<RecordingUrlLauncher>();
            launcher = ownLauncher.get();
            target.registerLazySingleton<core::IUrlLauncher>(
                [l = std::make_shared<std::unique_ptr<RecordingUrlLauncher>>(std::move(ownLauncher))]() mutable {
                    return std::unique_ptr<core::IUrlLauncher>(std::move(*l));
                });
            target.get<core::IUrlLauncher>();
            target.registerInstance<core::ISessionStreams>(*streams);
            target.registerLazySingleton<core::OAuth2PendingSignIn>([&target, this] {
                return std::make_unique<core::OAuth2PendingSignIn>(target.get<core::ISecureStore>(),
                                                                   target.get<core::IKeyValueStore>(),
                                                                   [this] { return pendingNow; });
            });
        };
        if (!runTask(core::setupLocator(locator, stores)).ok())
            return false;
        server.clearRequests();
        return true;
    }

    // `settleMs` lets the background starts of the last sign-in end before their services go.
    void tearDown(int settleMs = 150)
    {
        if (settleMs > 0)
            QTest::qWait(settleMs);
        resetServices();
        streams.reset();
    }
};

inline QList<RecordedRequest> requestsTo(const FakeMarketplaceServer &server, const QByteArray &path)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &r : server.requests()) {
        if (r.path == path)
            found.append(r);
    }
    return found;
}

// A recorded request's JSON body (null when it is none).
inline api::Json bodyOf(const RecordedRequest &request)
{
    return api::tryParseJson(request.body).value_or(api::Json());
}

// The requests of one method to one path.
inline QList<RecordedRequest> recordedRequests(const FakeMarketplaceServer &server, const QByteArray &method,
                                               const QByteArray &path)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &r : server.requests()) {
        if (r.method == method && r.path == path)
            found.append(r);
    }
    return found;
}

inline QByteArray loginResultJson(qint64 userId, const QString &token, const QString &role,
                                  const QString &homePage = {})
{
    const QByteArray home = homePage.isEmpty() ? QByteArray("null") : "\"" + homePage.toUtf8() + "\"";
    return "{\"token\":\"" + token.toUtf8() + "\",\"refreshToken\":\"refresh-" + QByteArray::number(userId)
           + "\",\"userId\":" + QByteArray::number(userId)
           + ",\"username\":\"alice\",\"userInfo\":{\"id\":" + QByteArray::number(userId)
           + ",\"username\":\"alice\",\"role\":\"" + role.toUtf8() + "\",\"defaultHomePage\":" + home + "}}";
}

inline QByteArray userInfoJson(qint64 userId, const QString &role, const QString &homePage = {})
{
    const QByteArray home = homePage.isEmpty() ? QByteArray("null") : "\"" + homePage.toUtf8() + "\"";
    return "{\"id\":" + QByteArray::number(userId) + ",\"username\":\"alice\",\"role\":\"" + role.toUtf8()
           + "\",\"defaultHomePage\":" + home + "}";
}

// The catalogue of the current locale.
inline const l10n::AppLocalizations &catalog()
{
    return l10n::catalogue();
}

template<class W>
W *child(QWidget *root, const char *name)
{
    return root->findChild<W *>(QString::fromLatin1(name));
}

// The path of the router's top page, empty with no page.
inline QString currentPath()
{
    const core::AppRouter &router = core::ServiceLocator::instance().get<core::AppRouter>();
    return router.stack().isEmpty() ? QString() : router.stack().last().data.path;
}

// Every log line of the run, for tests that check what the program reported; the earlier handler
// still prints them.
struct MessageCapture {
    static QStringList &messages()
    {
        static QStringList lines;
        return lines;
    }
    static void install() { previous() = qInstallMessageHandler(&MessageCapture::handle); }
    static void uninstall() { qInstallMessageHandler(previous()); }

private:
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        messages() << message;
        if (previous())
            previous()(type, context, message);
    }
};

// Short waits for tests that bring the whole program up, and the version the program sets at start.
inline void useProgramTestTimings()
{
    core::AuthTimings &t = core::AuthTimings::current();
    t.backgroundStartDelayMs = 5;
    t.profileRefreshDelayMs = 20;
    t.logoutSettleMs = 5;
    t.sseRetryIntervalMs = 50;
    t.sseFirstCheckMs = 30;
    t.sseSecondCheckMs = 30;
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
}

} // namespace porlu::test
