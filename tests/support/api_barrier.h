#pragma once

// The request barrier over the program's REST client, the one transport every endpoint class sends through:
// its marker waits for the same turn of the event loop and goes out on the same network manager.

#include "request_barrier.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"

#include "porlu/api/api_client.h"

#include <optional>

namespace porlu::test {

namespace detail {

// A marker the server cannot answer is still recorded: the barrier needs nothing of the reply.
inline QCoro::Task<> getMarker(QString path)
{
    co_await core::attempt(api::ApiClient::defaultApiClient().invokeAPI(std::move(path), QStringLiteral("GET"), {},
                                                                        std::nullopt, {}, {}, std::nullopt));
}

} // namespace detail

inline RequestBarrier apiBarrier(FakeMarketplaceServer &server)
{
    return RequestBarrier(server, [](const QString &path) {
        core::startDetached(detail::getMarker(path), QStringLiteral("test barrier"));
    });
}

} // namespace porlu::test
