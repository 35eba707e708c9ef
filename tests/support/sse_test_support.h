#pragma once

// Shared set-up of the event-stream tests: the real stream service of user 7 on device "dev-1" over
// in-memory stores, aimed at the fake server, whose stream for that user is kStreamPath.

#include "core/services/device_id_service.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/sse_service.h"
#include "core/services/user_preferences.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QHash>
#include <QString>
#include <QTest>

#include <memory>
#include <optional>

namespace porlu::test {

inline const QByteArray kStreamPath = "/api/sse/connect/user_7_dev-1";

class NoDeviceInfo final : public core::IDeviceInfoReader
{
public:
    core::DeviceInfo read() const override { return {QStringLiteral("linux"), QStringLiteral("box"), 2}; }
};

// A stream the server holds open.
inline CannedReply openStreamReply()
{
    return CannedReply{200, {}, "text/event-stream", {}, 0, false, true};
}

// The retry unit and first back-off of a test stream.
inline constexpr int kStreamUnitMs = 100;

inline core::SseTiming streamTiming(int headTimeoutMs, int reconnectMaxMs, int idleTimeoutMs)
{
    core::SseTiming timing;
    timing.headTimeoutMs = headTimeoutMs;
    timing.retryDelayUnitMs = kStreamUnitMs;
    timing.reconnectBaseMs = kStreamUnitMs;
    timing.reconnectMaxMs = reconnectMaxMs;
    timing.idleTimeoutMs = idleTimeoutMs;
    return timing;
}

// The stream service and what it reads; build() makes them anew, release() lets them go, the service first.
struct TestStream {
    std::unique_ptr<core::MemoryKeyValueStore> store;
    std::unique_ptr<core::MemorySecureStore> secure;
    std::unique_ptr<core::UserPreferences> prefs;
    std::unique_ptr<core::DeviceIdService> ids;
    std::unique_ptr<core::SseService> sse;

    // `token` is the access token the preferences hold.
    void build(const FakeMarketplaceServer &server, const core::SseTiming &timing,
               std::optional<QString> token = QStringLiteral("tok-1"))
    {
        release();
        store = std::make_unique<core::MemoryKeyValueStore>(
            QHash<QString, QString>{{QStringLiteral("device_id"), QStringLiteral("dev-1")}});
        secure = std::make_unique<core::MemorySecureStore>();
        prefs = std::make_unique<core::UserPreferences>(*store, *secure, token, std::nullopt);
        QVERIFY(runTask(prefs->setUserId(7)).ok());
        ids = std::make_unique<core::DeviceIdService>(*store, std::make_unique<NoDeviceInfo>());
        sse = std::make_unique<core::SseService>(*prefs, *ids, core::GlobalEventBus::instance(),
                                                 server.baseUrl() + QStringLiteral("/api/"));
        sse->setTiming(timing);
    }

    void release()
    {
        sse.reset();
        ids.reset();
        prefs.reset();
        secure.reset();
        store.reset();
    }
};

} // namespace porlu::test
