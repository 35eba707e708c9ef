// The call signalling as the server receives it, and what a failed call operation tells the user.

#include "features/call/services/call_error_handler.h"
#include "features/call/services/webrtc_signaling_sender.h"

#include "core/utils/logger_config.h"

#include "porlu/api/api/webrtc_api.h"
#include "porlu/api/api_exception.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QTest>

using namespace porlu;
using namespace porlu::features::call;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {

// 2026-05-01T08:30:00.123Z, as the local clock gives it.
const QDateTime kSendingTime = QDateTime::fromMSecsSinceEpoch(1777624200123).toLocalTime();

using Send = QCoro::Task<> (*)(WebRTCSignalingSender &);

// The row functions share one signature and capture nothing, so a plain function pointer to each
// fits in a test table. In this one, user 7 calls user 42.
QCoro::Task<> sendOfferRow(WebRTCSignalingSender &sender)
{
    co_await sender.sendOffer(QStringLiteral("7"),
                              RtcSessionDescription{QStringLiteral("offer"), QStringLiteral("v=0")},
                              QStringLiteral("42"));
}

QCoro::Task<> sendAcceptanceRow(WebRTCSignalingSender &sender)
{
    // An answer travels back from the called user, so 42 is the sender and 7 the target, the
    // reverse of the offer.
    co_await sender.sendAnswer(true, RtcSessionDescription{QStringLiteral("answer"), QStringLiteral("v=0 a")},
                               QStringLiteral("call-1"), QStringLiteral("42"), QString(), QStringLiteral("7"));
}

QCoro::Task<> sendRejectionRow(WebRTCSignalingSender &sender)
{
    // A rejection has no session description to give; the expected body then carries an empty
    // "sdp" string rather than null.
    co_await sender.sendAnswer(false, std::nullopt, QStringLiteral("call-1"), QStringLiteral("42"), QString(),
                               QStringLiteral("7"));
}

QCoro::Task<> sendCandidateRow(WebRTCSignalingSender &sender)
{
    // The queueing callback is left empty because a call id is given, so the candidate is posted
    // at once.
    co_await sender.sendIceCandidate(
        RtcIceCandidate{QStringLiteral("candidate:1 1 udp 1 127.0.0.1 5000 typ host"), QStringLiteral("0"), 0},
        QStringLiteral("call-1"), QStringLiteral("7"), {}, QStringLiteral("42"));
}

QCoro::Task<> sendBareCandidateRow(WebRTCSignalingSender &sender)
{
    co_await sender.sendIceCandidate(RtcIceCandidate{QStringLiteral("candidate:2"), std::nullopt, std::nullopt},
                                     QStringLiteral("call-1"), QStringLiteral("7"), {}, QStringLiteral("42"));
}

QCoro::Task<> sendHangupRow(WebRTCSignalingSender &sender)
{
    // Of these arguments only the duration and the target 42 show up in the expected body; the
    // call id and the sender 7 do not.
    co_await sender.sendEndCallNotification(65432, QStringLiteral("call-1"), QStringLiteral("7"), QStringLiteral("42"));
}

QCoro::Task<> sendNeverConnectedHangupRow(WebRTCSignalingSender &sender)
{
    co_await sender.sendEndCallNotification(std::nullopt, QStringLiteral("call-1"), QStringLiteral("7"),
                                            QStringLiteral("42"));
}

QCoro::Task<> sendOfferToTextRow(WebRTCSignalingSender &sender)
{
    // The id starts with a digit on purpose: a parser that stops at the first bad character would
    // read 4 and post the offer to the wrong user.
    co_await sender.sendOffer(QStringLiteral("7"),
                              RtcSessionDescription{QStringLiteral("offer"), QStringLiteral("v=0")},
                              QStringLiteral("4x2"));
}

QCoro::Task<> sendAnswerToTextRow(WebRTCSignalingSender &sender)
{
    // Here the sender id 42 is valid and only the target has a leading space, so the check must
    // cover the target and must not trim it.
    co_await sender.sendAnswer(false, std::nullopt, QStringLiteral("call-1"), QStringLiteral("42"), QString(),
                               QStringLiteral(" 7"));
}

QCoro::Task<> sendCandidateToTextRow(WebRTCSignalingSender &sender)
{
    // A fraction must be refused, not cut down to 4.
    co_await sender.sendIceCandidate(RtcIceCandidate{QStringLiteral("candidate:3"), std::nullopt, std::nullopt},
                                     QStringLiteral("call-1"), QStringLiteral("7"), {}, QStringLiteral("4.2"));
}

// The co_return after the throw is never reached, but it makes this a coroutine. The exception is
// therefore stored in the task and rethrown when it is awaited; without it the throw would leave
// the call itself, before any handler had the task.
QCoro::Task<> throwApiFailure(QString body)
{
    throw api::ApiException(400, body);
    co_return;
}

// Same shape as throwApiFailure, but with an exception that carries no server reply, so a handler
// has only its own fallback text to show.
QCoro::Task<> throwPlainFailure(QString text)
{
    throw std::runtime_error(text.toStdString());
    co_return;
}

// Nests two handlers as a call start inside another operation does. The inner one turns the
// failure into a CallException, and the outer one then has to deal with that exception instead of
// the original. The task is move-only, so it is taken by value and passed on.
QCoro::Task<> wrapTwice(QCoro::Task<> inner)
{
    co_await CallErrorHandler::handleCallOperation(
        CallErrorHandler::handleCallOperation(std::move(inner), QStringLiteral("startCall"),
                                              QStringLiteral("發起通話失敗")),
        QStringLiteral("startAudioCall"), QStringLiteral("Failed to start audio call"));
}

} // namespace

// addColumn and QFETCH store values by metatype, so the function pointer type needs one. The macro
// specialises a global template and must stay outside the anonymous namespace.
Q_DECLARE_METATYPE(Send)

class TestCallSignaling : public QObject
{
    Q_OBJECT

private:
    // Each object below is built from the one above it. Members are destroyed in reverse order, so
    // at the end of the run the sender goes first and the server last.
    std::unique_ptr<FakeMarketplaceServer> m_server;
    std::unique_ptr<api::ApiClient> m_client;
    std::unique_ptr<api::WebrtcApi> m_api;
    std::unique_ptr<WebRTCSignalingSender> m_sender;

private Q_SLOTS:
    // QTest calls this before every test function and again for every data row, so each starts
    // with a new server and an empty request list. The exact request counts below depend on that.
    void init()
    {
        m_server = std::make_unique<FakeMarketplaceServer>();
        // Every signalling path answers with success by default; a test that needs another reply
        // registers its own for the path afterwards.
        for (const char *path :
             {"/api/webrtc/offer", "/api/webrtc/answer", "/api/webrtc/ice-candidate", "/api/webrtc/hangup"})
            m_server->onJson("POST", path, R"({"success":true,"callId":"call-9","message":"ok"})");
        m_client = porlu::test::apiClientOf(*m_server);
        m_api = std::make_unique<api::WebrtcApi>(*m_client);
        // The clock is injected so that timestamps can be compared exactly. It returns local time
        // while the expected bodies hold UTC, so a sender that skipped the conversion would fail
        // on any machine outside UTC.
        m_sender = std::make_unique<WebRTCSignalingSender>(
            *m_api, core::LoggerConfig::getLogger(QStringLiteral("WebRTCService")), [] { return kSendingTime; });
    }

    void bodiesAsTheServerReceivesThem_data()
    {
        QTest::addColumn<Send>("send");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        // The "type" is null although the description passed in says "offer"; the call type and
        // the audio and video flags are not arguments of the row and come from the sender.
        QTest::newRow("offer") << Send(&sendOfferRow) << QByteArray("/api/webrtc/offer")
                               << QByteArray(R"({"fromUserId":7,"toUserId":42,"sdp":"v=0","type":null,)"
                                             R"("timestamp":"2026-05-01T08:30:00.123Z","callType":"audio",)"
                                             R"("audioEnabled":true,"videoEnabled":false})");
        QTest::newRow("acceptance") << Send(&sendAcceptanceRow) << QByteArray("/api/webrtc/answer")
                                    << QByteArray(
                                           R"({"callId":"call-1","fromUserId":42,"toUserId":7,"sdp":"v=0 a",)"
                                           R"("type":null,"timestamp":"2026-05-01T08:30:00.123Z","accepted":true})");
        QTest::newRow("rejection") << Send(&sendRejectionRow) << QByteArray("/api/webrtc/answer")
                                   << QByteArray(
                                          R"({"callId":"call-1","fromUserId":42,"toUserId":7,"sdp":"",)"
                                          R"("type":null,"timestamp":"2026-05-01T08:30:00.123Z","accepted":false})");
        QTest::newRow("candidate") << Send(&sendCandidateRow) << QByteArray("/api/webrtc/ice-candidate")
                                   << QByteArray(R"({"callId":"call-1","fromUserId":7,"toUserId":42,)"
                                                 R"("candidate":"candidate:1 1 udp 1 127.0.0.1 5000 typ host",)"
                                                 R"("sdpMid":"0","sdpMLineIndex":0,"type":null,)"
                                                 R"("timestamp":"2026-05-01T08:30:00.123Z"})");
        // Missing mid and index must be written as null, not left out.
        QTest::newRow("candidate without mid and index")
            << Send(&sendBareCandidateRow) << QByteArray("/api/webrtc/ice-candidate")
            << QByteArray(R"({"callId":"call-1","fromUserId":7,"toUserId":42,"candidate":"candidate:2",)"
                          R"("sdpMid":null,"sdpMLineIndex":null,"type":null,"timestamp":"2026-05-01T08:30:00.123Z"})");
        // Hang-up uses another time format: the same instant that the other bodies write as
        // 08:30:00.123Z is sent here as the number 1777624200123, in milliseconds since the epoch.
        QTest::newRow("hang-up with duration")
            << Send(&sendHangupRow) << QByteArray("/api/webrtc/hangup")
            << QByteArray(R"({"toUserId":42,"reason":"user_hangup","timestamp":1777624200123,"duration":65432})");
        QTest::newRow("hang-up never connected")
            << Send(&sendNeverConnectedHangupRow) << QByteArray("/api/webrtc/hangup")
            << QByteArray(R"({"toUserId":42,"reason":"user_hangup","timestamp":1777624200123,"duration":null})");
    }

    void bodiesAsTheServerReceivesThem()
    {
        QFETCH(Send, send);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QVERIFY(runTask(send(*m_sender)).ok());
        // Checked before lastRequest is read, so the request examined is known to be the only one
        // sent.
        QCOMPARE(m_server->requests().size(), 1);
        const auto request = m_server->lastRequest();
        QCOMPARE(request.path, path);
        // The keys in their order, nulls written.
        QCOMPARE(porlu::test::normalisedJson(request.body), porlu::test::normalisedJson(body));
        // The call id is handed to the sender, yet it must not reach the server in a hang-up body.
        // This looks at the raw bytes, apart from the JSON comparison.
        if (path.endsWith("hangup"))
            QVERIFY(!request.body.contains("callId"));
    }

    void aUserIdThatIsNotAnIntegerFailsBeforeAnyRequest_data()
    {
        QTest::addColumn<Send>("send");
        QTest::newRow("offer") << Send(&sendOfferToTextRow);
        QTest::newRow("answer") << Send(&sendAnswerToTextRow);
        QTest::newRow("candidate") << Send(&sendCandidateToTextRow);
    }

    void aUserIdThatIsNotAnIntegerFailsBeforeAnyRequest()
    {
        QFETCH(Send, send);
        // The exception thrown inside the task ends up in the outcome, so it can be examined here
        // without a try block.
        const auto outcome = runTask(send(*m_sender));
        QVERIFY(!outcome.ok());
        QVERIFY2(outcome.errorText().contains(u"not an integer"), qPrintable(outcome.errorText()));
        QCOMPARE(m_server->requests().size(), 0);
    }

    void offerRepliesWithoutSuccessGiveNoCallId_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("callId");
        QTest::newRow("success") << 200 << QByteArray(R"({"success":true,"callId":"call-9"})") << u"call-9"_qs;
        // The reply does hold "call-9", but with success false the id must be ignored.
        QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"callId":"call-9","message":"busy"})")
                                       << QString();
        QTest::newRow("no content") << 204 << QByteArray() << QString();
    }

    void offerRepliesWithoutSuccessGiveNoCallId()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, callId);
        m_server->on("POST", "/api/webrtc/offer", porlu::test::CannedReply{.status = status, .body = reply});
        const auto outcome =
            runTask(m_sender->sendOffer(u"7"_qs, RtcSessionDescription{u"offer"_qs, u"v=0"_qs}, u"42"_qs));
        QVERIFY(outcome.ok());
        // Two optionals are nested: the outer one says that the task returned a value, the inner
        // one whether that value is a call id. A missing id becomes an empty string below, to
        // match the empty expectation in the table.
        QVERIFY(outcome.value.has_value());
        QCOMPARE(outcome.value->value_or(QString()), callId);
    }

    void aCandidateWithoutCallIdIsQueuedNotPosted()
    {
        std::vector<RtcIceCandidate> queued;
        const RtcIceCandidate candidate{u"candidate:1"_qs, u"0"_qs, 0};
        // With no call id the candidate goes to the callback instead. Capturing by reference is
        // fine because runTask has the outcome before the vector is read.
        QVERIFY(runTask(m_sender->sendIceCandidate(
                            candidate, std::nullopt, u"7"_qs,
                            [&queued](const RtcIceCandidate &c) { queued.push_back(c); }, u"42"_qs))
                    .ok());
        QCOMPARE(queued.size(), std::size_t(1));
        QVERIFY(queued.front() == candidate);
        QCOMPARE(m_server->requests().size(), 0);
    }

    void aFailedHangupStillCompletes()
    {
        m_server->on("POST", "/api/webrtc/hangup", porlu::test::CannedReply{.status = 500, .body = "down"});
        QVERIFY(runTask(m_sender->sendEndCallNotification(1000, u"call-1"_qs, u"7"_qs, u"42"_qs)).ok());
        // The one request shows that the hang-up was really tried and that the 500 reply was
        // swallowed, not that the post was skipped.
        QCOMPARE(m_server->requests().size(), 1);
        // Without a call id nothing is posted, and it still completes.
        QVERIFY(runTask(m_sender->sendEndCallNotification(1000, std::nullopt, u"7"_qs, u"42"_qs)).ok());
        QCOMPARE(m_server->requests().size(), 1);
    }

    void friendlyMessage_data()
    {
        // For rows with "rest" false this column holds the plain exception text instead of a reply
        // body.
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("rest");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<QString>("expected");
        QTest::newRow("server message") << uR"({"code":409,"message":"對方忙線中"})"_qs << true << false
                                        << u"對方忙線中"_qs;
        // Only a top-level "message" string counts, so "deep" is passed over and the fallback text
        // is used.
        QTest::newRow("nested message") << uR"({"error":{"message":"deep"}})"_qs << true << false << u"發起通話失敗"_qs;
        QTest::newRow("null message") << uR"({"message":null})"_qs << true << false << u"發起通話失敗"_qs;
        // The server's text must survive the second wrapping, while in the next row, where there
        // is none, the outer handler's fallback replaces the inner one.
        QTest::newRow("wrapped twice") << uR"({"message":"callee offline"})"_qs << true << true << u"callee offline"_qs;
        QTest::newRow("engine failure without body")
            << u"Failed to get call ID from backend"_qs << false << true << u"Failed to start audio call"_qs;
    }

    void friendlyMessage()
    {
        QFETCH(QString, body);
        QFETCH(bool, rest);
        QFETCH(bool, twice);
        QFETCH(QString, expected);
        QCoro::Task<> failing = rest ? throwApiFailure(body) : throwPlainFailure(body);
        const auto outcome = twice ? runTask(wrapTwice(std::move(failing)))
                                   : runTask(CallErrorHandler::handleCallOperation(std::move(failing), u"startCall"_qs,
                                                                                   u"發起通話失敗"_qs));
        QVERIFY(!outcome.ok());
        const auto *failure = outcome.errorAs<CallException>();
        QVERIFY(failure);
        QCOMPARE(failure->friendlyMessage(), expected);
        // After two wrappings the operation is the outer one, even when the message comes from the
        // server.
        QCOMPARE(failure->operation(), twice ? u"startAudioCall"_qs : u"startCall"_qs);
        QVERIFY(failure->toString().startsWith(u"Call operation \""_qs + failure->operation() + u"\" failed: "_qs));
    }

    void aSyncOperationRaisesAtOnce()
    {
        bool raised = false;
        try {
            // The lambda needs its explicit return type: its body only throws, so it would
            // otherwise be deduced as void.
            CallErrorHandler::handleSyncOperation([]() -> bool { throw std::runtime_error("no track"); },
                                                  u"toggleAudio"_qs, u"切換音頻失敗"_qs);
        } catch (const CallException &e) {
            raised = true;
            QCOMPARE(e.operation(), u"toggleAudio"_qs);
            QCOMPARE(e.friendlyMessage(), u"切換音頻失敗"_qs);
        }
        // Without this flag the test would pass when nothing is thrown, as the checks in the catch
        // block would never run.
        QVERIFY(raised);
        // When the operation succeeds its result comes back unchanged and the fallback text plays
        // no part.
        QCOMPARE(CallErrorHandler::handleSyncOperation([] { return 3; }, u"toggleAudio"_qs, u"x"_qs), 3);
    }
};

// Runs the tests with a QCoreApplication, which gives the network code an event loop without
// needing a display. The moc include is required because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestCallSignaling)
#include "tst_call_signaling.moc"
