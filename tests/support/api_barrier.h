#pragma once

// The request barrier over the program's REST client, the one transport every endpoint class sends through:
// its marker waits for the same turn of the event loop and goes out on the same network manager. And the
// replies that client received, for checks of what a page did with an answer it got late.

#include "request_barrier.h"
#include "test_patience.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"

#include "porlu/api/api_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

#include <optional>

namespace porlu::test {

namespace detail {

// A marker the server has no answer for is still recorded: the barrier needs nothing of the reply.
inline QCoro::Task<> getMarker(api::ApiClient *client, QString path)
{
    co_await core::attempt(
        client->invokeAPI(std::move(path), QStringLiteral("GET"), {}, std::nullopt, {}, {}, std::nullopt));
}

} // namespace detail

inline RequestBarrier apiBarrier(FakeMarketplaceServer &server,
                                 api::ApiClient &client = api::ApiClient::defaultApiClient())
{
    return RequestBarrier(server, [&client](const QString &path) {
        core::startDetached(detail::getMarker(&client, path), QStringLiteral("test barrier"));
    });
}

// Once true, the server's record holds every request the client was asked for before this call; the
// test's checks of the record then cover all the action sent, however late it went out.
[[nodiscard]] inline bool crossApiBarrier(FakeMarketplaceServer &server,
                                          api::ApiClient &client = api::ApiClient::defaultApiClient())
{
    return apiBarrier(server, client).cross();
}

// Runs f once the code that awaited a reply which finished just now has resumed: that code resumes in an
// event-loop turn of its own (api::waitForReply), queued while the reply said it finished.
inline void afterItsAwaiterResumed(QObject *context, std::function<void()> f)
{
    QTimer::singleShot(0, context, [context, f = std::move(f)]() mutable {
        QTimer::singleShot(0, context, std::move(f));
    });
}

// The replies the client has received since this was made, by path. A reply's receivers have run by the
// time waitFor sees it.
class ApiReplies
{
public:
    explicit ApiReplies(api::ApiClient &client = api::ApiClient::defaultApiClient())
    {
        QObject::connect(client.networkAccessManager(), &QNetworkAccessManager::finished, &m_context,
                         [this](QNetworkReply *reply) {
                             afterItsAwaiterResumed(&m_context,
                                                    [this, path = reply->url().path()] { m_paths.append(path); });
                         });
    }
    ApiReplies(const ApiReplies &) = delete;
    ApiReplies &operator=(const ApiReplies &) = delete;

    [[nodiscard]] bool waitFor(const QByteArray &path, int count = 1, int timeoutMs = 5000)
    {
        return porlu::test::waitFor([&] { return this->count(path) >= count; }, timeoutMs);
    }
    qsizetype count(const QByteArray &path) const { return m_paths.count(QString::fromUtf8(path)); }

private:
    QStringList m_paths;
    QObject m_context;
};

} // namespace porlu::test
