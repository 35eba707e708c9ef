// Deeply nested JSON from outside never crashes the program: an event frame through the real stream
// service and a held-open stream of the fake server, a stored account record, and a payload built in
// code handed to the bus. The deep rows crash under AddressSanitizer when a recursive walk sees them.
#include "core/di/service_locator.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/sse_event_handler.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "porlu/api/json_parse.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "sse_test_support.h"

#include <QTest>

#include <memory>
#include <utility>
#include <vector>

using namespace porlu::core;
using porlu::api::Json;
using porlu::api::kMaxJsonDepth;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {

// `levels` arrays nested around the number 1.
QByteArray arrays(int levels)
{
    return QByteArray(levels, '[') + "1" + QByteArray(levels, ']');
}

// Deepest nesting of arrays and objects in a value, counted without recursion.
int depthOf(const Json &value)
{
    int deepest = 0;
    std::vector<std::pair<const Json *, int>> pending{{&value, value.is_structured() ? 1 : 0}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (current->is_structured())
            for (const Json &item : *current)
                pending.emplace_back(&item, item.is_structured() ? depth + 1 : depth);
    }
    return deepest;
}

void addDepthRows()
{
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("at the limit") << kMaxJsonDepth << true;
    QTest::newRow("one beyond") << kMaxJsonDepth + 1 << false;
    QTest::newRow("very deep") << 300'000 << false;
}

} // namespace

class TestDeepJson : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeMarketplaceServer> m_server;
    porlu::test::TestStream m_stream;

private Q_SLOTS:
    void initTestCase()
    {
        LoggerConfig::configure();
        LoggerConfig::setLogRing(&PwaLogUploadService::instance());
    }

    void cleanupTestCase() { LoggerConfig::setLogRing(nullptr); }

    void init()
    {
        SseEventHandlerFactory::reset();
        GlobalEventBus::instance().reset();
        PwaLogUploadService::instance().clearLogs();
        m_server = std::make_unique<FakeMarketplaceServer>();
    }

    void cleanup()
    {
        m_stream.release();
        m_server.reset();
        ServiceLocator::instance().reset();
    }

    void eventFrame_data() { addDepthRows(); }

    // A refused frame is logged by type and size, dropped, and the stream goes on with the next one.
    void eventFrame()
    {
        QFETCH(int, levels);
        QFETCH(bool, accepted);
        m_stream.build(*m_server, porlu::test::streamTiming(2000, 400, 30000));
        m_server->on("GET", porlu::test::kStreamPath, porlu::test::openStreamReply());
        QVERIFY(runTask(m_stream.sse->connect(QStringLiteral("7"))).ok());
        QVERIFY(m_server->waitForStream());
        const int stream = m_server->openStreams().last();

        std::vector<Json> deep;
        std::vector<Json> next;
        auto deepSub =
            GlobalEventBus::instance().getEventStream(QStringLiteral("DEEP_EVENT")).listen([&](const Json &e) {
                deep.push_back(e);
            });
        auto nextSub =
            GlobalEventBus::instance().getEventStream(QStringLiteral("NEXT_EVENT")).listen([&](const Json &e) {
                next.push_back(e);
            });

        // {"items":[[...]]}: the frame's object is one level of its own.
        const QByteArray data = "{\"items\":" + arrays(levels - 1) + "}";
        m_server->pushToStream(stream, "event: DEEP_EVENT\ndata: " + data + "\n\n");
        m_server->pushToStream(stream, "event: NEXT_EVENT\ndata: {\"n\":2}\n\n");

        QTRY_COMPARE_WITH_TIMEOUT(next.size(), size_t(1), 10000);
        QCOMPARE(next.front().value("n", 0), 2);
        // Frames are handled in order, so the deep one was done with before the next arrived.
        QCOMPARE(deep.size(), size_t(accepted ? 1 : 0));
        if (accepted)
            QVERIFY(deep.front().contains("items"));
        QVERIFY(m_stream.sse->isConnected());
        QCOMPARE(m_server->openStreams(), QList<int>{stream});
        QCOMPARE(m_server->requests().size(), 1);

        const QStringList lines = PwaLogUploadService::instance().lines();
        const QString size = QString::number(data.size());
        bool logged = false;
        for (const QString &line : lines) {
            QVERIFY2(!line.contains(QStringLiteral("[[[[")), "a log line holds the payload");
            logged = logged
                     || (line.contains(QStringLiteral("DEEP_EVENT")) && line.contains(size)
                         && line.contains(QStringLiteral("JSON nesting deeper than 256 levels")));
        }
        QCOMPARE(logged, !accepted);
    }

    void storedAccountRecord_data() { addDepthRows(); }

    // A stored entry nesting too deep reads as absent, as a damaged one does.
    void storedAccountRecord()
    {
        QFETCH(int, levels);
        QFETCH(bool, accepted);
        const QString record =
            QStringLiteral("{\"userId\":7,\"tags\":") + QString::fromLatin1(arrays(levels - 1)) + u'}';
        MemoryKeyValueStore store(QHash<QString, QString>{{UserPreferences::kUserInfoKey.toString(), record}});
        MemorySecureStore secure;
        UserPreferences prefs(store, secure, std::nullopt, std::nullopt);
        const auto info = prefs.getUserInfoSync();
        QCOMPARE(info.has_value(), accepted);
        if (info) {
            QCOMPARE(info->value("userId", 0), 7);
            QCOMPARE(depthOf(*info), levels);
        }
        // The role fallback rewrites a readable record and starts afresh from one it cannot read.
        QVERIFY(runTask(prefs.setUserRoleFallback(QStringLiteral("seller"))).ok());
        const auto rewritten = prefs.getUserInfoSync();
        QVERIFY(rewritten);
        QCOMPARE(rewritten->value("role", std::string()), std::string("SELLER"));
        QCOMPARE(rewritten->contains("userId"), accepted);
    }

    void payloadBuiltInCode_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("delivered");
        QTest::newRow("at the limit") << kMaxJsonDepth << true;
        QTest::newRow("beyond") << kMaxJsonDepth + 1 << false;
        QTest::newRow("very deep") << 300'000 << false;
    }

    // A payload that did not come through the parser is refused by the bus rather than walked on.
    void payloadBuiltInCode()
    {
        QFETCH(int, levels);
        QFETCH(bool, delivered);
        Json payload = Json::object({{"leaf", 1}});
        for (int i = 1; i < levels; ++i) {
            Json outer = Json::object();
            outer["a"] = std::move(payload);
            payload = std::move(outer);
        }
        std::vector<Json> seen;
        auto sub = GlobalEventBus::instance().getEventStream(QStringLiteral("BUILT_EVENT")).listen([&](const Json &e) {
            seen.push_back(e);
        });
        GlobalEventBus::instance().emitEvent(QStringLiteral("BUILT_EVENT"), payload, QStringLiteral("TEST"));
        GlobalEventBus::instance().emitEvent(QStringLiteral("BUILT_EVENT"), Json::object({{"n", 2}}),
                                             QStringLiteral("TEST"));
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), size_t(delivered ? 2 : 1), 10000);
        QCOMPARE(seen.back().value("n", 0), 2);
        if (delivered)
            QCOMPARE(depthOf(seen.front()), levels);
    }
};

QTEST_MAIN(TestDeepJson)
#include "tst_deep_json.moc"
