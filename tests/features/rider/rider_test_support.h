#pragma once

// The rider's tabs on their own against the fake server: the program's locator signed in as a rider, an
// event stream that really connects, and the wire records the rider endpoints answer with.
#include "auth_test_support.h"
#include "sse_test_support.h"

#include "features/rider/presentation/rider_tab_services.h"

#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/date_time_formatter.h"
#include "features/features.h"
#include "porlu/api/api/delivery_api.h"

#include "porlu/config/app_settings.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTest>

namespace porlu::test {

inline constexpr qint64 kRiderId = 1003;

// "2026-03-01T10:00:00Z": the tests' clock reads this instant.
inline api::WireDateTime riderTestNow()
{
    return api::WireDateTime::fromFields(2026, 3, 1, 10, 0, 0, 0, 0, true);
}

inline QByteArray riderJson(bool enabled, const QByteArray &deliveringOrderId = "null")
{
    return R"({"userId":1003,"displayName":"Kai","enabled":)" + QByteArray(enabled ? "true" : "false")
           + R"(,"createdAt":"2025-11-02T09:00:00Z","updatedAt":"2026-01-20T09:00:00Z","deliveringOrderId":)"
           + deliveringOrderId + "}";
}

// One DeliveryDetail; `extra` adds keys (a leading comma each).
inline QByteArray offerJson(const QByteArray &orderId, const QByteArray &status = "PENDING",
                            const QByteArray &extra = {})
{
    return R"({"orderId":")" + orderId + R"(","status":")" + status
           + R"(","shippingAddress":"台北市信義區松仁路 100 號","createdAt":"2026-03-01T09:00:00Z",)"
             R"("updatedAt":"2026-03-01T09:00:00Z")"
           + extra + "}";
}

inline QByteArray offersJson(const QList<QByteArray> &offers)
{
    QByteArray body = "[";
    for (int i = 0; i < offers.size(); ++i)
        body += (i ? "," : "") + offers[i];
    return body + "]";
}

inline QByteArray riderStatsJson(double earnings, qint64 completed, qint64 pending, qint64 delivering)
{
    return "{\"todayEarnings\":" + QByteArray::number(earnings) + ",\"completedOrders\":"
           + QByteArray::number(completed) + ",\"pendingOrders\":" + QByteArray::number(pending)
           + ",\"deliveringOrders\":" + QByteArray::number(delivering) + "}";
}

inline CannedReply riderReply(QByteArray body, int status = 200, bool held = false)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.held = held;
    return reply;
}

class RiderHarness
{
public:
    FakeMarketplaceServer server;
    AuthHarness auth;
    TestStream stream;

    core::ServiceLocator &locator() { return core::ServiceLocator::instance(); }
    core::AppRouter &router() { return locator().get<core::AppRouter>(); }

    bool initialise()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!server.listen())
            return false;
        config::AppSettings::setApiBaseUrl(server.baseUrl());
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        core::DateTimeFormatter::setClock([] { return riderTestNow(); });
        core::DateTimeFormatter::setTimeZone(QTimeZone::utc());
        return true;
    }

    // The program's services, signed in as the rider, the pages registered; the rider endpoints answer
    // with a working rider, no offers and zero figures until a test says otherwise.
    bool start()
    {
        server.onJson("GET", "/auth/me", R"({"id":1003,"username":"rider","role":"DELIVERYER"})");
        server.onJson("GET", "/delivery/status", riderJson(true));
        server.onJson("GET", "/delivery/stats", riderStatsJson(0, 0, 0, 0));
        server.onJson("GET", "/delivery/available-orders", "[]");
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, makeJwt(kRiderId, 3600, u"DELIVERYER"_qs));
        if (!auth.setUp(server, secrets))
            return false;
        if (!runTask(locator().get<core::UserPreferences>().setUserId(kRiderId)).ok())
            return false;
        features::registerFeatures(locator(), core::PageRegistry::instance());
        QList<core::PageRouteInfo> base;
        base.append(core::ChatSessionListRoute());
        if (!runTask(router().replaceAll(base)).ok() || !auth.guardClock.passTheLoopWindow())
            return false;
        server.clearRequests();
        return true;
    }

    features::rider::RiderTabServices services(bool withEvents = false)
    {
        return {.delivery = locator().get<api::DeliveryApi>(),
                .events = withEvents ? stream.sse.get() : nullptr,
                .router = router()};
    }

    // The event stream of user 7 on the fake server, open.
    bool openStream()
    {
        server.on("GET", kStreamPath, openStreamReply());
        stream.build(server, streamTiming(2000, 1000, 60000));
        if (!runTask(stream.sse->connect(u"7"_qs)).ok())
            return false;
        return server.waitForStream();
    }

    void pushEvent(const QByteArray &type, const QByteArray &data = "{}")
    {
        server.pushToAllStreams(http::eventFrame(type, data));
    }

    // The requests to a path, given with or without the client's "/api" prefix (the fake server sees none).
    QList<RecordedRequest> requests(const QByteArray &path) const
    {
        return requestsTo(server, path.startsWith("/api/") ? path.mid(4) : path);
    }

    void stop()
    {
        server.releaseHeldReplies();
        server.clearReplies();
        stream.release();
        core::AppToast::dismissCurrent(nullptr);
        auth.tearDown(100);
    }
};

inline QString riderLabel(const QWidget *parent, const QString &name)
{
    const auto *label = parent ? parent->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QString();
}

inline QString riderToast(const QWidget *context)
{
    core::AppToastWidget *toast = context ? core::AppToast::current(context) : nullptr;
    return toast ? toast->message() : QString();
}

} // namespace porlu::test
