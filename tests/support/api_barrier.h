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

// The replies the client has received since this was made, by path. A reply's receivers have run by the
// time waitFor sees it: the awaiting coroutine resumes in the same signal.
class ApiReplies
{
public:
    explicit ApiReplies(api::ApiClient &client = api::ApiClient::defaultApiClient())
        : m_connection(QObject::connect(client.networkAccessManager(), &QNetworkAccessManager::finished,
                                        [this](QNetworkReply *reply) { m_paths.append(reply->url().path()); }))
    {}
    ~ApiReplies() { QObject::disconnect(m_connection); }
    ApiReplies(const ApiReplies &) = delete;
    ApiReplies &operator=(const ApiReplies &) = delete;

    [[nodiscard]] bool waitFor(const QByteArray &path, int count = 1, int timeoutMs = 5000)
    {
        return porlu::test::waitFor([&] { return this->count(path) >= count; }, timeoutMs);
    }
    qsizetype count(const QByteArray &path) const { return m_paths.count(QString::fromUtf8(path)); }

private:
    QStringList m_paths;
    QMetaObject::Connection m_connection;
};

} // namespace porlu::test
