// The process-wide event bus and the frame parser underneath the stream.
#include "core/services/sse/global_event_bus.h"
#include "core/services/sse/sse_frame_parser.h"

#include <QTest>

#include <stdexcept>

using namespace porlu::core;
using porlu::api::Json;

namespace {
// Comparing the dumped text rather than the Json values makes the order of the keys part of the
// check.
QString eventBusDumpText(const Json &v)
{
    return QString::fromStdString(porlu::api::dumpJson(v));
}

Json obj(const char *text)
{
    return Json::parse(text);
}

// Emits a marker on `bus` and waits until it arrives: whatever the bus queued before it has been
// delivered by then.
bool eventBusDrain(GlobalEventBus &bus)
{
    bool arrived = false;
    // Must be subscribed before the marker is emitted, because a stream does not replay earlier
    // events. The subscription is local, so it ends before the captured flag goes out of scope.
    auto marker = bus.getEventStream(u"DRAIN_MARKER"_qs).listen([&arrived](const Json &) { arrived = true; });
    bus.emitEvent(u"DRAIN_MARKER"_qs, Json::object(), u"test"_qs);
    // Gives false if the marker has not come within 5 seconds, so callers wrap the call in
    // QVERIFY.
    return porlu::test::waitFor([&arrived] { return arrived; }, 5000);
}
} // namespace

class TestEventBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An event emitted before listen() is not delivered to that listener. Draining first proves
    // that it never comes, not merely that it is late.
    void perTypeStreamSeesOnlyLaterEvents()
    {
        // Each test builds its own bus, so streams and failure counts do not carry over from one
        // test to the next.
        GlobalEventBus bus;
        bus.emitEvent(QStringLiteral("A_EVT"), obj(R"({"n":1})"), QStringLiteral("test"));
        std::vector<Json> seen;
        auto sub = bus.getEventStream(QStringLiteral("A_EVT")).listen([&](const Json &e) { seen.push_back(e); });
        QVERIFY(eventBusDrain(bus));
        QCOMPARE(seen.size(), std::size_t(0));
        bus.emitEvent(QStringLiteral("A_EVT"), obj(R"({"n":2})"), QStringLiteral("test"));
        QCOMPARE(seen.size(), std::size_t(0)); // delivered after emit returned
        QTRY_COMPARE(seen.size(), std::size_t(1));
        QCOMPARE(seen[0]["n"].get<int>(), 2);
    }

    void twoListenersShareOneStream()
    {
        GlobalEventBus bus;
        int a = 0, b = 0;
        auto s1 = bus.getEventStream(QStringLiteral("T")).listen([&](const Json &) { ++a; });
        auto s2 = bus.getEventStream(QStringLiteral("T")).listen([&](const Json &) { ++b; });
        // Asking twice for the same type reuses the stream, so two listeners still make one.
        QCOMPARE(bus.streamCount(), std::size_t(1));
        bus.emitEvent(QStringLiteral("T"), Json::object(), QStringLiteral("test"));
        QTRY_COMPARE(a, 1);
        QTRY_COMPARE(b, 1);
    }

    // getEventStream() goes by the type given to emitEvent(), while on() goes by the type in the
    // delivered event, which the payload may replace. Emitting "A" with {"type":"B"} thus reaches
    // stream A and on("B"), but not on("A").
    void typeFilterFollowsPayloadType_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<int>("onA");
        QTest::addColumn<int>("onB");
        QTest::addColumn<int>("streamA");
        QTest::newRow("no payload type") << u"{}"_qs << 1 << 0 << 1;
        QTest::newRow("payload type B") << uR"({"type":"B"})"_qs << 0 << 1 << 1;
    }

    void typeFilterFollowsPayloadType()
    {
        QFETCH(QString, payload);
        QFETCH(int, onA);
        QFETCH(int, onB);
        QFETCH(int, streamA);
        GlobalEventBus bus;
        int a = 0, b = 0, s = 0;
        auto x = bus.on(QStringLiteral("A")).listen([&](const Json &) { ++a; });
        auto y = bus.on(QStringLiteral("B")).listen([&](const Json &) { ++b; });
        auto z = bus.getEventStream(QStringLiteral("A")).listen([&](const Json &) { ++s; });
        bus.emitEvent(QStringLiteral("A"), Json::parse(payload.toStdString()), QStringLiteral("test"));
        // The zeros in the table mean something only once the queue has been emptied.
        QVERIFY(eventBusDrain(bus));
        QCOMPARE(a, onA);
        QCOMPARE(b, onB);
        QCOMPARE(s, streamA);
    }

    // Elements of a list become strings, so 1 turns into "1" and [3] into "[3]", while null stays
    // null and an object stays an object whose own lists are converted in turn. Values outside
    // lists keep their type, as flag does. The type, timestamp and source come first, and a
    // timestamp in the payload replaces the generated one.
    void serialisationAndKeyOrder()
    {
        GlobalEventBus bus;
        std::vector<Json> seen;
        auto sub = bus.allEvents().listen([&](const Json &e) { seen.push_back(e); });
        bus.emitEvent(
            QStringLiteral("X"),
            obj(R"({"list":[1,2,{"k":[true]},null,[3]],"flag":false,"nested":{"l":[1.5]},"timestamp":"given"})"),
            QStringLiteral("src"));
        QTRY_COMPARE(seen.size(), std::size_t(1));
        QCOMPARE(
            eventBusDumpText(seen[0]),
            uR"({"type":"X","timestamp":"given","source":"src","list":["1","2",{"k":["true"]},null,"[3]"],"flag":false,"nested":{"l":["1.5"]}})"_qs);
    }

    // Milliseconds are padded to three digits, 89 becoming 089, and no zone suffix is added.
    void timestampIsLocalWithMilliseconds()
    {
        const QDateTime t(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
        QCOMPARE(GlobalEventBus::timestampText(t), u"2026-03-04T05:06:07.089"_qs);
    }

    void failingListenerDoesNotDisturbOthers()
    {
        GlobalEventBus bus;
        int before = 0, after = 0;
        auto s1 = bus.on(QStringLiteral("T")).listen([&](const Json &) { ++before; });
        // Placed between two counting listeners, so the test covers those subscribed before and
        // after the one that throws.
        auto s2 = bus.on(QStringLiteral("T")).listen([](const Json &) { throw std::runtime_error("listener bug"); });
        auto s3 = bus.on(QStringLiteral("T")).listen([&](const Json &) { ++after; });
        bus.emitEvent(QStringLiteral("T"), Json::object(), QStringLiteral("test"));
        bus.emitEvent(QStringLiteral("T"), Json::object(), QStringLiteral("test"));
        QTRY_COMPARE(after, 2);
        QCOMPARE(before, 2);
        // The counter is about failed emits; a listener that throws does not raise it.
        QCOMPARE(bus.consecutiveFailures(), 0);
    }

    // Leaving the inner scope destroys the subscription and so ends it, which is why the second
    // emit does not raise the count.
    void subscriptionEndsWithItsOwner()
    {
        GlobalEventBus bus;
        int count = 0;
        {
            auto sub = bus.on(QStringLiteral("T")).listen([&](const Json &) { ++count; });
            bus.emitEvent(QStringLiteral("T"), Json::object(), QStringLiteral("test"));
            QTRY_COMPARE(count, 1);
        }
        bus.emitEvent(QStringLiteral("T"), Json::object(), QStringLiteral("test"));
        // A context object (a page) ends its subscriptions when it closes.
        auto page = std::make_unique<QObject>();
        auto kept = bus.on(QStringLiteral("T")).listen([&](const Json &) { ++count; }, {}, page.get());
        bus.emitEvent(QStringLiteral("T"), Json::object(), QStringLiteral("test"));
        // The page goes while the event is still queued. The count staying at 1 shows that a
        // pending event is not delivered to a context that no longer exists.
        page.reset();
        QVERIFY(eventBusDrain(bus));
        QCOMPARE(count, 1);
        EventSubscription moved = std::move(kept);
        // Moving hands over the state as it is, so an ended subscription stays ended.
        QVERIFY(!moved.isActive());
    }

    // Four failed emits count up to 4 and one success sets the counter to 0. Five failures in a
    // row also end at 0, because the fifth triggers a reset, yet the listener stays attached and
    // hears both successful emits.
    void fiveFailedEmitsKeepListeners()
    {
        GlobalEventBus bus;
        int count = 0;
        auto sub = bus.getEventStream(QStringLiteral("T")).listen([&](const Json &) { ++count; });
        bool fail = true;
        // The probe throws from within emitEvent(), which must not let the exception out to the
        // caller. It reads fail by reference, so the test can switch the fault on and off.
        bus.setEmitProbe([&](const QString &, const Json &) {
            if (fail)
                throw std::runtime_error("broken");
        });
        for (int i = 0; i < 4; ++i)
            bus.emitEvent(QStringLiteral("T"), Json::object(), QStringLiteral("test"));
        QCOMPARE(bus.consecutiveFailures(), 4);
        fail = false;
        bus.emitEvent(QStringLiteral("T"), Json::object(), QStringLiteral("test"));
        QCOMPARE(bus.consecutiveFailures(), 0);
        fail = true;
        for (int i = 0; i < 5; ++i)
            bus.emitEvent(QStringLiteral("T"), Json::object(), QStringLiteral("test"));
        QCOMPARE(bus.consecutiveFailures(), 0); // the fifth reset it
        fail = false;
        bus.emitEvent(QStringLiteral("T"), Json::object(), QStringLiteral("test"));
        QTRY_COMPARE(count, 2); // the long-lived listener still hears
        QVERIFY(sub.isActive());
    }

    // Disposing tells current listeners that the stream has ended, and a listener added afterwards
    // is told the same without receiving events. After reset() a new subscription is needed, since
    // the old one is over.
    void disposedBusRefusesAndReopensOnReset()
    {
        GlobalEventBus bus;
        bool ended = false;
        auto sub = bus.getEventStream(QStringLiteral("T")).listen([](const Json &) {}, [&] { ended = true; });
        bus.dispose();
        QTRY_VERIFY(ended);
        bool emptyEnded = false;
        auto none = bus.getEventStream(QStringLiteral("T")).listen([](const Json &) {}, [&] { emptyEnded = true; });
        QTRY_VERIFY(emptyEnded);
        bus.emitEvent(QStringLiteral("T"), Json::object(), QStringLiteral("test")); // only a warning
        bus.reset();
        int count = 0;
        auto again = bus.getEventStream(QStringLiteral("T")).listen([&](const Json &) { ++count; });
        bus.emitEvent(QStringLiteral("T"), Json::object(), QStringLiteral("test"));
        QTRY_COMPARE(count, 1);
    }

    // Every way of cutting a stream into two chunks gives the same frames.
    void parserIsIndependentOfChunking()
    {
        // The sample mixes multi-byte characters, a comment frame, a carriage return and an
        // unfinished last frame. A cut may fall inside a character, so bytes have to be kept until
        // a frame is complete before they are decoded.
        const QByteArray stream =
            QStringLiteral("event: A\ndata: {\"t\":\"中文\"}\n\n: ping\n\nevent: B\r\ndata: {}\n\nevent: C\n").toUtf8();
        SseFrameParser whole;
        const auto reference = whole.feed(stream);
        QCOMPARE(reference.size(), std::size_t(3));
        for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
            // Two cuts make three chunks. When both are equal the middle chunk is empty, which
            // gives the plain two-chunk case. The second cut moves in steps of 3 to keep the
            // number of runs down.
            for (qsizetype cut2 = cut; cut2 <= stream.size(); cut2 += 3) {
                SseFrameParser parser;
                auto frames = parser.feed(QByteArrayView(stream).first(cut));
                for (const auto &f : parser.feed(QByteArrayView(stream).sliced(cut, cut2 - cut)))
                    frames.push_back(f);
                for (const auto &f : parser.feed(QByteArrayView(stream).sliced(cut2)))
                    frames.push_back(f);
                QCOMPARE(frames, reference);
                QCOMPARE(parser.bufferedBytes(), qsizetype(9)); // "event: C\n", still incomplete
            }
        }
        const SseFrame a = SseFrameParser::parseFrame(reference[0]);
        QCOMPARE(a.event, std::optional<QString>(u"A"_qs));
        QCOMPARE(a.data, std::optional<QString>(QString::fromUtf8("{\"t\":\"中文\"}")));
        // The ": ping" comment comes out of feed() as a frame of its own, so callers have to test
        // isValid() before using one.
        QVERIFY(!SseFrameParser::parseFrame(reference[1]).isValid());
        const SseFrame b = SseFrameParser::parseFrame(reference[2]);
        QCOMPARE(b.event, std::optional<QString>(u"B"_qs)); // the carriage return is trimmed away
    }

    // The bytes 0xFF and 0xFE never occur in valid UTF-8. The frame is still delivered, with
    // U+FFFD in their place, rather than lost.
    void malformedBytesBecomeReplacementCharacters()
    {
        SseFrameParser parser;
        const auto frames = parser.feed(QByteArray("event: X\ndata: {\"a\":\"\xff\xfe\"}\n\n"));
        QCOMPARE(frames.size(), std::size_t(1));
        QVERIFY(frames[0].contains(QChar(0xFFFD)));
    }
};

QTEST_GUILESS_MAIN(TestEventBus)
#include "tst_event_bus.moc"
