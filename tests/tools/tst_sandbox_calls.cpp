// The sandbox's call signalling relay: offers, answers, candidates and hang-ups between two signed-in
// accounts, each pushed to the right event stream, and the heartbeat that tells each user their own call.
#include "sandbox_test_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

using porlu::api::Json;
using porlu::test::SandboxSession;

namespace {

// The ids of the accounts that sign in as "buyer" and "seller". They go into the stream's path and
// into the request bodies, where the sender has to match the token.
constexpr qint64 kSandboxCallsBuyerId = 1001;
constexpr qint64 kSandboxCallsSellerId = 1002;

// One account's open event stream and every frame it received.
struct CallStream {
    // A QPointer turns null when the reply is deleted elsewhere, for instance by its network
    // manager, so the destructor then deletes null, which does nothing.
    QPointer<QNetworkReply> reply;
    // All bytes since the stream opened. Nothing is taken out, so the number of events of a type
    // can only grow, which the waits below rely on.
    QByteArray received;

    // The stream ends with its record: a frame arriving later (a heartbeat) must not reach a freed record.
    ~CallStream() { delete reply.data(); }

    // The data of each frame of that type, in order.
    std::vector<Json> events(const QByteArray &type) const
    {
        std::vector<Json> found;
        qsizetype start = 0;
        // Frames end with an empty line. With "event: A\ndata: 1\n\nevent: B\nda" received, the
        // first pass takes the frame of A and the second finds no end and stops; B is found by a
        // later call, once the rest has arrived.
        while (start < received.size()) {
            qsizetype end = received.indexOf("\n\n", start);
            if (end < 0)
                break;
            const QByteArray frame = received.mid(start, end - start);
            // Steps over the two line breaks, so the next frame begins right at its "event: "
            // line.
            start = end + 2;
            // The line break after the type makes the match exact: a type that merely begins with
            // the wanted name is passed over. The event line has to be the frame's first.
            if (!frame.startsWith("event: " + type + "\n"))
                continue;
            // Everything after the first "data: " to the frame's end is read as one JSON text, so
            // the data is expected on a single line and last in the frame.
            const qsizetype data = frame.indexOf("data: ");
            // Data that cannot be parsed is kept as a null value, so it still counts as an event
            // and fails the test that looks into it. A frame without data is left out.
            if (data >= 0)
                found.push_back(porlu::api::tryParseJson(frame.mid(data + 6)).value_or(Json()));
        }
        return found;
    }
};

QByteArray wireOf(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

// Gives an empty string when the key is absent, null or not a string. The check for the key has to
// come first, because reading an absent key of a const object is not allowed.
QString textIn(const Json &value, const char *key)
{
    return value.contains(key) && value[key].is_string() ? QString::fromStdString(value[key].get<std::string>())
                                                         : QString();
}

} // namespace

// Keeps a buyer and a seller signed in, each with an open event stream, and checks what a
// signalling request of one makes the sandbox push to the other. Requests answer at once, but
// events arrive through the event loop, so tests wait for an event before reading its contents.
// The heartbeat serves as a view of the call state the sandbox holds for a user.
class SandboxCallsTest : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    // Declared before the streams, so it is destroyed after them, and the replies it made are gone
    // by then.
    QNetworkAccessManager m_nam;
    QString m_buyer;
    QString m_seller;
    std::unique_ptr<CallStream> m_buyerStream;
    std::unique_ptr<CallStream> m_sellerStream;

    // Opens the stream and waits until its login event is in, so that a test does not send a call
    // before the sandbox has the user connected. Returns null if the event does not come in time.
    std::unique_ptr<CallStream> openStream(qint64 userId, const QString &token)
    {
        auto stream = std::make_unique<CallStream>();
        // arg replaces both places of %1 at once: user 1001 connects as "user_1001_desk-1001".
        QNetworkRequest request(
            QUrl(m_session.origin() + u"/api/sse/connect/user_%1_desk-%1"_qs.arg(QString::number(userId))));
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        // Zero turns the transfer timeout off; a stream is silent between events and must not be
        // aborted for it.
        request.setTransferTimeout(0);
        stream->reply = m_nam.get(request);
        // The record lives on the heap, so this pointer stays valid when the unique_ptr is moved
        // out to the caller.
        CallStream *raw = stream.get();
        // The reply is also the connection's context, so the connection ends with it. As the
        // record deletes its reply, the lambda cannot run with a dead record.
        connect(stream->reply, &QNetworkReply::readyRead, stream->reply,
                [raw] { raw->received += raw->reply->readAll(); });
        if (!porlu::test::waitFor([raw] { return raw->received.contains("event: USER_LOGIN\n"); }))
            return nullptr;
        return stream;
    }

    // The sender is a parameter and is not tied to the token sent along, which lets a refusal row
    // make an offer in another user's name.
    Json offerBody(qint64 from, qint64 to) const
    {
        return Json{{"fromUserId", from},
                    {"toUserId", to},
                    {"sdp", "v=0 offer"},
                    {"type", nullptr},
                    {"timestamp", "2026-05-01T08:30:00.123Z"},
                    {"callType", "audio"},
                    {"audioEnabled", true},
                    {"videoEnabled", false}};
    }

    // The seller calls the buyer; the new call's id.
    QString sellerCallsBuyer()
    {
        const auto answer = m_session.call("POST", u"/api/webrtc/offer"_qs,
                                           wireOf(offerBody(kSandboxCallsSellerId, kSandboxCallsBuyerId)), m_seller);
        // A refused offer gives an empty id, as does an answer without one.
        return answer.status == 200 ? textIn(answer.json(), "callId") : QString();
    }

    // The heartbeat of each stream's user, once more.
    Json lastHeartbeat(const CallStream &stream)
    {
        // The count is taken before the heartbeat is asked for, and the wait is for more than
        // that. Otherwise a heartbeat already received could be returned with the state from
        // before the last request.
        const std::size_t before = stream.events("HEARTBEAT").size();
        m_session.marketplace().sendHeartbeatNow();
        // On a timeout the null value makes textIn give an empty string, which matches none of the
        // call states the tests expect.
        if (!porlu::test::waitFor([&] { return stream.events("HEARTBEAT").size() > before; }))
            return Json();
        return stream.events("HEARTBEAT").back();
    }

private Q_SLOTS:
    void init()
    {
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
        // The order matters: signing in needs the running session, and a stream needs the token of
        // its user.
        m_buyer = m_session.signIn("buyer");
        m_seller = m_session.signIn("seller");
        QVERIFY(!m_buyer.isEmpty() && !m_seller.isEmpty());
        m_buyerStream = openStream(kSandboxCallsBuyerId, m_buyer);
        m_sellerStream = openStream(kSandboxCallsSellerId, m_seller);
        QVERIFY(m_buyerStream && m_sellerStream);
    }

    void cleanup()
    {
        // The streams are closed while the session still runs, so none is left open on a stopped
        // server.
        m_buyerStream.reset();
        m_sellerStream.reset();
        m_session.stop();
    }

    void anOfferReachesTheCalleeAndNamesTheCallToBoth()
    {
        // Sent here directly and not through sellerCallsBuyer, because the whole answer is looked
        // at and not just its call id.
        const auto answer = m_session.call("POST", u"/api/webrtc/offer"_qs,
                                           wireOf(offerBody(kSandboxCallsSellerId, kSandboxCallsBuyerId)), m_seller);
        QCOMPARE(answer.status, 200);
        const Json reply = answer.json();
        QVERIFY(reply["success"] == Json(true));
        const QString callId = textIn(reply, "callId");
        QVERIFY(!callId.isEmpty());
        // Waiting for this event is enough for the next line too: the offer is pushed ahead of it,
        // so the list of offers is not empty when at(0) reads it.
        QTRY_COMPARE(m_buyerStream->events("WEBRTC_CALL_INITIATED").size(), std::size_t(1));
        const Json offer = m_buyerStream->events("WEBRTC_OFFER").at(0);
        QCOMPARE(textIn(offer, "callId"), callId);
        QVERIFY(offer["fromUserId"] == Json(kSandboxCallsSellerId));
        QVERIFY(offer["toUserId"] == Json(kSandboxCallsBuyerId));
        QCOMPARE(textIn(offer, "sdp"), u"v=0 offer"_qs);
        QCOMPARE(textIn(offer, "callType"), u"audio"_qs);
        // The offer comes first, so the callee's engine announces the call.
        QVERIFY(m_buyerStream->received.indexOf("event: WEBRTC_OFFER")
                < m_buyerStream->received.indexOf("event: WEBRTC_CALL_INITIATED"));
        QTRY_COMPARE(m_sellerStream->events("WEBRTC_CALL_INITIATED").size(), std::size_t(1));
        QCOMPARE(textIn(m_sellerStream->events("WEBRTC_CALL_INITIATED").at(0), "callId"), callId);
        // The caller is told the call's id but does not get its own offer back.
        QVERIFY(m_sellerStream->events("WEBRTC_OFFER").empty());
    }

    void anAcceptedCallRelaysItsSignallingAndEnds()
    {
        const QString callId = sellerCallsBuyer();
        QVERIFY(!callId.isEmpty());
        // Before the answer the two sides differ: the callee's call is "incoming", while the
        // caller's already counts as "active".
        QCOMPARE(textIn(lastHeartbeat(*m_buyerStream), "callState"), u"incoming"_qs);
        QCOMPARE(textIn(lastHeartbeat(*m_sellerStream), "callState"), u"active"_qs);

        // Sender and receiver swap places against the offer: the buyer answers, so the buyer is
        // now the one the body comes from.
        const Json accept{{"callId", callId.toStdString()},
                          {"fromUserId", kSandboxCallsBuyerId},
                          {"toUserId", kSandboxCallsSellerId},
                          {"sdp", "v=0 answer"},
                          {"type", nullptr},
                          {"accepted", true}};
        QCOMPARE(m_session.call("POST", u"/api/webrtc/answer"_qs, wireOf(accept), m_buyer).status, 200);
        QTRY_COMPARE(m_sellerStream->events("WEBRTC_CALL_ACCEPTED").size(), std::size_t(1));
        // Read without a wait of its own, so it relies on the answer being pushed no later than
        // the acceptance waited for above.
        const Json answer = m_sellerStream->events("WEBRTC_ANSWER").at(0);
        QVERIFY(answer["accepted"] == Json(true));
        QCOMPARE(textIn(answer, "sdp"), u"v=0 answer"_qs);
        QCOMPARE(textIn(answer, "callId"), callId);
        // Accepting moves the callee from "incoming" to "active", still under the same call id.
        const Json buyerBeat = lastHeartbeat(*m_buyerStream);
        QCOMPARE(textIn(buyerBeat, "callState"), u"active"_qs);
        QCOMPARE(textIn(buyerBeat, "callId"), callId);

        const Json candidate{{"callId", callId.toStdString()},
                             {"fromUserId", kSandboxCallsBuyerId},
                             {"toUserId", kSandboxCallsSellerId},
                             {"candidate", "candidate:1 1 udp 1 127.0.0.1 5000 typ host"},
                             {"sdpMid", "0"},
                             {"sdpMLineIndex", 0}};
        QCOMPARE(m_session.call("POST", u"/api/webrtc/ice-candidate"_qs, wireOf(candidate), m_buyer).status, 200);
        QTRY_COMPARE(m_sellerStream->events("WEBRTC_ICE_CANDIDATE").size(), std::size_t(1));
        const Json relayed = m_sellerStream->events("WEBRTC_ICE_CANDIDATE").at(0);
        QCOMPARE(textIn(relayed, "candidate"), u"candidate:1 1 udp 1 127.0.0.1 5000 typ host"_qs);
        // An index of 0 is a real value and has to arrive as 0, not be dropped or turned into
        // null.
        QVERIFY(relayed["sdpMLineIndex"] == Json(0));
        QVERIFY(relayed["fromUserId"] == Json(kSandboxCallsBuyerId));

        // The body names the other party but no call and no sender, so the sandbox has to find the
        // call from the token's account and this user. The ended event below shows that it found
        // the right one.
        const Json hangup{
            {"toUserId", kSandboxCallsBuyerId}, {"reason", "user_hangup"}, {"timestamp", 1}, {"duration", 65432}};
        const auto ended = m_session.call("POST", u"/api/webrtc/hangup"_qs, wireOf(hangup), m_seller);
        QCOMPARE(ended.status, 200);
        QVERIFY(ended.json()["duration"] == Json(65432));
        QTRY_COMPARE(m_buyerStream->events("WEBRTC_CALL_ENDED").size(), std::size_t(1));
        QCOMPARE(textIn(m_buyerStream->events("WEBRTC_CALL_ENDED").at(0), "callId"), callId);
        // Just the other party is told; the one who hung up has the answer to its request.
        QVERIFY(m_sellerStream->events("WEBRTC_CALL_ENDED").empty());
        for (const CallStream *stream : {m_buyerStream.get(), m_sellerStream.get()}) {
            const Json beat = lastHeartbeat(*stream);
            QCOMPARE(textIn(beat, "callState"), u"idle"_qs);
            // The key must be there with a null value: idle is stated, not left out.
            QVERIFY(beat["callId"].is_null());
        }
    }

    void aRejectionTellsTheCaller()
    {
        const QString callId = sellerCallsBuyer();
        // A rejection uses the same route as an acceptance; accepted is false and there is no
        // session description to send.
        const Json reject{{"callId", callId.toStdString()},
                          {"fromUserId", kSandboxCallsBuyerId},
                          {"toUserId", kSandboxCallsSellerId},
                          {"sdp", ""},
                          {"type", nullptr},
                          {"accepted", false}};
        QCOMPARE(m_session.call("POST", u"/api/webrtc/answer"_qs, wireOf(reject), m_buyer).status, 200);
        QTRY_COMPARE(m_sellerStream->events("WEBRTC_CALL_REJECTED").size(), std::size_t(1));
        // The caller gets the raw answer as well as the rejection event, and the answer says the
        // same.
        QVERIFY(m_sellerStream->events("WEBRTC_ANSWER").at(0)["accepted"] == Json(false));
        // A rejected call is over for both sides, without a hang-up.
        QCOMPARE(textIn(lastHeartbeat(*m_sellerStream), "callState"), u"idle"_qs);
        QCOMPARE(textIn(lastHeartbeat(*m_buyerStream), "callState"), u"idle"_qs);
    }

    void anEndedCallLeavesNothingForAPartyOffline()
    {
        m_sellerStream.reset();
        // The sandbox notices the closed connection some time later. Until its count falls from 2
        // to 1, it could still push the offer to the stream that is going away, and the seller
        // would not count as offline.
        QTRY_COMPARE(m_session.marketplace().openStreamCount(), 1);
        // The buyer calls the seller here, the reverse of sellerCallsBuyer, since the callee has
        // to be the one who is offline.
        const auto callSeller = [this] {
            const auto answer = m_session.call("POST", u"/api/webrtc/offer"_qs,
                                               wireOf(offerBody(kSandboxCallsBuyerId, kSandboxCallsSellerId)), m_buyer);
            return answer.status == 200 ? textIn(answer.json(), "callId") : QString();
        };
        const QString ended = callSeller();
        QVERIFY(!ended.isEmpty());
        // The call was not answered, so it has no duration and null is sent.
        const Json hangup{
            {"toUserId", kSandboxCallsSellerId}, {"reason", "user_hangup"}, {"timestamp", 1}, {"duration", nullptr}};
        QCOMPARE(m_session.call("POST", u"/api/webrtc/hangup"_qs, wireOf(hangup), m_buyer).status, 200);
        const QString ringing = callSeller();
        QVERIFY(!ringing.isEmpty());

        // Signed in again, the seller hears of the call that still rings, and of nothing of the one that ended.
        m_seller = m_session.signIn("seller");
        m_sellerStream = openStream(kSandboxCallsSellerId, m_seller);
        QVERIFY(m_sellerStream);
        // Two offers were made while the seller was away. One arriving, with the id of the second,
        // shows that the first went with its call.
        QTRY_COMPARE(m_sellerStream->events("WEBRTC_OFFER").size(), std::size_t(1));
        QCOMPARE(textIn(m_sellerStream->events("WEBRTC_OFFER").at(0), "callId"), ringing);
        for (const QByteArray type : {"WEBRTC_CALL_INITIATED", "WEBRTC_CALL_ENDED"}) {
            for (const Json &event : m_sellerStream->events(type))
                QCOMPARE(textIn(event, "callId"), ringing);
        }
        // The loop above passes when there are no events at all, so the count makes sure that the
        // ringing call was announced, and once.
        QCOMPARE(m_sellerStream->events("WEBRTC_CALL_INITIATED").size(), std::size_t(1));
    }

    // Qt Test runs this before init, when there is no session or call yet. The rows therefore
    // carry the placeholder "CALL", and the test puts in the real id.
    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("account");
        QTest::addColumn<QByteArray>("body"); // "CALL" stands for the seller's call to the buyer
        QTest::addColumn<int>("status");
        QTest::newRow("offer to no such user") << u"/api/webrtc/offer"_qs << QByteArray("seller")
                                               << wireOf(offerBody(kSandboxCallsSellerId, 99999)) << 400;
        QTest::newRow("offer to oneself") << u"/api/webrtc/offer"_qs << QByteArray("seller")
                                          << wireOf(offerBody(kSandboxCallsSellerId, kSandboxCallsSellerId)) << 400;
        // The token is the seller's, but the body claims to come from 1003.
        QTest::newRow("offer in another's name")
            << u"/api/webrtc/offer"_qs << QByteArray("seller") << wireOf(offerBody(1003, kSandboxCallsBuyerId)) << 400;
        // The rider signs in and names itself truthfully, and the call exists; the refusal rests
        // on the rider not being a party to it.
        QTest::newRow("answer by another pair")
            << u"/api/webrtc/answer"_qs << QByteArray("rider")
            << QByteArray(R"({"callId":"CALL","fromUserId":1003,"toUserId":1002,"sdp":"","accepted":true})") << 400;
        // "call-77" stays as it is, because the replacement of "CALL" minds upper and lower case.
        QTest::newRow("answer of no call")
            << u"/api/webrtc/answer"_qs << QByteArray("buyer")
            << QByteArray(R"({"callId":"call-77","fromUserId":1001,"toUserId":1002,"sdp":"","accepted":true})") << 400;
        QTest::newRow("candidate by another pair")
            << u"/api/webrtc/ice-candidate"_qs << QByteArray("rider")
            << QByteArray(R"({"callId":"CALL","fromUserId":1003,"toUserId":1001,"candidate":"c"})") << 400;
        // User 1001 is in a call, but with the seller; the rider has none to hang up.
        QTest::newRow("hang-up without a call")
            << u"/api/webrtc/hangup"_qs << QByteArray("rider") << QByteArray(R"({"toUserId":1001})") << 400;
        // The offer itself is a good one, so the 401 comes from the missing sign-in alone.
        QTest::newRow("not signed in") << u"/api/webrtc/offer"_qs << QByteArray()
                                       << wireOf(offerBody(kSandboxCallsSellerId, kSandboxCallsBuyerId)) << 401;
        // Valid JSON, but an array where the route needs an object.
        QTest::newRow("not an object") << u"/api/webrtc/offer"_qs << QByteArray("seller") << QByteArray("[1]") << 400;
    }

    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, account);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // The call is set up for every row, also for those that do not name it, since the end of
        // the test checks that it is still there.
        const QString callId = sellerCallsBuyer();
        body.replace("CALL", callId.toLatin1());
        const QString token = account.isEmpty() ? QString() : m_session.signIn(account);
        const auto answer = m_session.call("POST", path, body, token);
        QCOMPARE(answer.status, status);
        // A refusal has to carry a code and a message besides its status.
        QVERIFY(!answer.code().isEmpty());
        QVERIFY(!textIn(answer.json(), "message").isEmpty());
        // The call of the other pair is untouched.
        QCOMPARE(textIn(lastHeartbeat(*m_buyerStream), "callId"), callId);
    }
};

// The generated moc code below has to stay after the class, which is declared in this .cpp file.
QTEST_MAIN(SandboxCallsTest)
#include "tst_sandbox_calls.moc"
