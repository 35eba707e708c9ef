// Call signalling between two signed-in accounts: POST /webrtc/offer (a new call; the offer to the callee,
// then WEBRTC_CALL_INITIATED to both), /webrtc/answer (WEBRTC_ANSWER and WEBRTC_CALL_ACCEPTED or
// WEBRTC_CALL_REJECTED to the caller), /webrtc/ice-candidate (relayed to the other party) and /webrtc/hangup
// (WEBRTC_CALL_ENDED to the other party). Only the two parties of a call may signal on it; what of a call
// waits for a party offline goes once the call is over.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QDateTime>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

HttpReply callRefused(const QString &message)
{
    return errorReply(400, "BAD_REQUEST", message);
}

// Each message asks for the time anew, so the events and the reply of one request may differ by
// some milliseconds.
std::string callEventTime()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// A user id of the body: a JSON integer, or none.
std::optional<qint64> callUserId(const Json &body, const char *key)
{
    // Text such as "12" and a fraction such as 12.0 both give none, as does a missing key.
    const auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

// The part that the four handlers' replies share; each handler then adds its own fields, such as
// toUserId.
Json callSuccess(const QString &message, const QString &callId)
{
    Json reply = Json::object();
    reply["success"] = true;
    reply["message"] = message.toStdString();
    reply["timestamp"] = callEventTime();
    reply["callId"] = callId.toStdString();
    return reply;
}

} // namespace

// The call is recorded only after all checks have passed, so a refused offer uses up no call
// number and sends no event.
HttpReply SandboxMarketplace::postCallOffer(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    const auto body = objectBody(request);
    if (!body)
        return badBody();
    const auto from = callUserId(*body, "fromUserId");
    const auto to = callUserId(*body, "toUserId");
    // The sender named in the body has to be the account of the token, so nobody can place a call
    // in another's name.
    if (!from || *from != claims->userId)
        return callRefused(QStringLiteral("fromUserId is not the signed-in account"));
    // Calling oneself is refused too: the later handlers tell the two parties apart by their ids
    // alone.
    if (!to || *to == claims->userId || !account(*to))
        return callRefused(QStringLiteral("No such user to call"));
    const auto sdp = body->find("sdp");
    if (sdp == body->end() || !sdp->is_string())
        return callRefused(QStringLiteral("The offer has no session description"));

    // postCallHangup reads the number back from behind the five characters of "call-", so the
    // prefix and that offset have to change together. The last field is `accepted`; a new call
    // only rings.
    SandboxCall call{QStringLiteral("call-%1").arg(m_nextCallId++), *from, *to, false};
    m_calls[call.id] = call;
    Json offer = Json::object();
    offer["callId"] = call.id.toStdString();
    offer["fromUserId"] = *from;
    offer["toUserId"] = *to;
    offer["sdp"] = *sdp;
    const auto callType = body->find("callType");
    // Without a call type given as text the offer counts as audio; a text is passed on as it came.
    offer["callType"] = callType != body->end() && callType->is_string() ? *callType : Json("audio");
    offer["timestamp"] = callEventTime();
    pushEvent(*to, QStringLiteral("WEBRTC_OFFER"), offer);
    Json initiated = Json::object();
    initiated["callId"] = call.id.toStdString();
    initiated["fromUserId"] = *from;
    initiated["toUserId"] = *to;
    initiated["timestamp"] = callEventTime();
    pushEvent(*to, QStringLiteral("WEBRTC_CALL_INITIATED"), initiated);
    pushEvent(*from, QStringLiteral("WEBRTC_CALL_INITIATED"), initiated);

    Json reply = callSuccess(QStringLiteral("Offer sent"), call.id);
    reply["toUserId"] = *to;
    return jsonReply(reply);
}

HttpReply SandboxMarketplace::postCallAnswer(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    const auto body = objectBody(request);
    if (!body)
        return badBody();
    const QString callId = textOf(*body, "callId");
    const auto found = m_calls.find(callId);
    // These may be empty and are compared with plain ids below. An empty optional equals no id, so
    // a missing or wrongly typed field is refused without a check of its own.
    const auto from = callUserId(*body, "fromUserId");
    const auto to = callUserId(*body, "toUserId");
    // Only the callee answers, and only to its caller.
    if (found == m_calls.end() || found->second.callee != claims->userId || from != claims->userId
        || to != found->second.caller)
        return callRefused(QStringLiteral("No such call of these users"));
    // Only a JSON true accepts. A missing field, or "true" as text, counts as a rejection and ends
    // the call.
    const auto acceptedField = body->find("accepted");
    const bool accepted = acceptedField != body->end() && acceptedField->is_boolean() && acceptedField->get<bool>();
    // A copy, not a reference: a rejection erases the entry, and the events below still need its
    // id and both parties.
    const SandboxCall call = found->second;
    // An accepted call stays in m_calls, and callHeartbeat reads the flag to show the callee as
    // active. A rejected one is gone at once, so later candidates for it are refused.
    if (accepted)
        found->second.accepted = true;
    else
        m_calls.erase(found);

    Json answer = Json::object();
    answer["callId"] = call.id.toStdString();
    answer["fromUserId"] = call.callee;
    answer["toUserId"] = call.caller;
    const auto sdp = body->find("sdp");
    // A rejection need not bring a session description; the caller then gets an empty string, so
    // the field is present either way.
    answer["sdp"] = sdp != body->end() && sdp->is_string() ? *sdp : Json("");
    answer["accepted"] = accepted;
    answer["timestamp"] = callEventTime();
    pushEvent(call.caller, QStringLiteral("WEBRTC_ANSWER"), answer);
    Json outcome = Json::object();
    outcome["callId"] = call.id.toStdString();
    outcome["fromUserId"] = call.callee;
    outcome["toUserId"] = call.caller;
    outcome["timestamp"] = callEventTime();
    pushEvent(call.caller, accepted ? QStringLiteral("WEBRTC_CALL_ACCEPTED") : QStringLiteral("WEBRTC_CALL_REJECTED"),
              outcome);
    // Comes after the two pushes, so that the answer and the rejection, if they wait for an
    // offline caller, are dropped with the rest of the call.
    if (!accepted)
        dropQueuedCallEvents(call.id);

    Json reply = callSuccess(accepted ? QStringLiteral("Call accepted") : QStringLiteral("Call rejected"), call.id);
    reply["toUserId"] = call.caller;
    reply["accepted"] = accepted;
    return jsonReply(reply);
}

// Either party may send candidates, and already while the call rings: `accepted` is not asked for.
HttpReply SandboxMarketplace::postCallIceCandidate(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    const auto body = objectBody(request);
    if (!body)
        return badBody();
    const auto found = m_calls.find(textOf(*body, "callId"));
    const auto from = callUserId(*body, "fromUserId");
    const auto to = callUserId(*body, "toUserId");
    if (found == m_calls.end() || from != claims->userId)
        return callRefused(QStringLiteral("No such call of these users"));
    const SandboxCall &call = found->second;
    // For a stranger this gives the caller, so comparing toUserId is not enough. In a call from 3
    // to 8, user 5 would get 3 here and could pass by naming 3; the test that the sender is a
    // party stops that.
    const qint64 other = call.caller == claims->userId ? call.callee : call.caller;
    if ((call.caller != claims->userId && call.callee != claims->userId) || to != other)
        return callRefused(QStringLiteral("No such call of these users"));
    const auto candidate = body->find("candidate");
    if (candidate == body->end() || !candidate->is_string())
        return callRefused(QStringLiteral("The candidate has no candidate line"));

    Json relayed = Json::object();
    relayed["callId"] = call.id.toStdString();
    relayed["fromUserId"] = claims->userId;
    relayed["toUserId"] = other;
    relayed["candidate"] = *candidate;
    const auto mid = body->find("sdpMid");
    // A missing or wrongly typed sdpMid or sdpMLineIndex is relayed as null, so the receiver finds
    // both keys in each event.
    relayed["sdpMid"] = mid != body->end() && mid->is_string() ? *mid : Json(nullptr);
    const auto line = body->find("sdpMLineIndex");
    relayed["sdpMLineIndex"] = line != body->end() && line->is_number_integer() ? *line : Json(nullptr);
    relayed["timestamp"] = callEventTime();
    // Copied before the push, so the reply does not depend on `call`, which refers into m_calls.
    const QString callId = call.id;
    pushEvent(other, QStringLiteral("WEBRTC_ICE_CANDIDATE"), relayed);
    Json reply = callSuccess(QStringLiteral("Candidate relayed"), callId);
    reply["toUserId"] = other;
    return jsonReply(reply);
}

// Either party may hang up, whether the call still rings or is already accepted.
HttpReply SandboxMarketplace::postCallHangup(const HttpRequest &request)
{
    const std::optional<TokenClaims> claims = bearer(request);
    if (!claims || !account(claims->userId))
        return unauthorized();
    const auto body = objectBody(request);
    if (!body)
        return badBody();
    const auto to = callUserId(*body, "toUserId");
    if (!to || !account(*to))
        return callRefused(QStringLiteral("No such user"));
    // The hang-up names no call: the newest call of the two users.
    auto found = m_calls.end();
    // The number decides which call is newest, not the place in the map: as text, "call-10" sorts
    // before "call-9". The start value lies below any call number.
    qint64 newest = -1;
    for (auto it = m_calls.begin(); it != m_calls.end(); ++it) {
        const SandboxCall &call = it->second;
        const bool pair = (call.caller == claims->userId && call.callee == *to)
                          || (call.callee == claims->userId && call.caller == *to);
        // Skips "call-", so "call-12" gives 12.
        const qint64 number = call.id.mid(5).toLongLong();
        if (pair && number > newest) {
            newest = number;
            found = it;
        }
    }
    if (found == m_calls.end())
        return callRefused(QStringLiteral("No call between these users"));
    // Copied first, because erasing the entry destroys the id it holds.
    const QString callId = found->second.id;
    m_calls.erase(found);
    Json ended = Json::object();
    ended["callId"] = callId.toStdString();
    ended["fromUserId"] = claims->userId;
    ended["toUserId"] = *to;
    const auto reason = body->find("reason");
    ended["reason"] = reason != body->end() && reason->is_string() ? *reason : Json("user_hangup");
    ended["timestamp"] = callEventTime();
    pushEvent(*to, QStringLiteral("WEBRTC_CALL_ENDED"), ended);
    // What of the call waits for a party offline (the end too) goes with it.
    dropQueuedCallEvents(callId);

    Json reply = callSuccess(QStringLiteral("Call ended"), callId);
    reply["reason"] = ended["reason"];
    const auto duration = body->find("duration");
    // The duration is the client's own figure, echoed to it alone; it is neither measured here nor
    // sent to the other party.
    reply["duration"] = duration != body->end() && duration->is_number_integer() ? *duration : Json(nullptr);
    return jsonReply(reply);
}

// The first call that is up ends the search, while a ringing one is only remembered. A user who is
// being rung and has placed a call of their own is therefore "active". A caller is active from the
// offer on, the callee only after accepting.
Json SandboxMarketplace::callHeartbeat(qint64 userId) const
{
    // A call that is up (placed by the user, or accepted) shows before one that only rings.
    const SandboxCall *ringing = nullptr;
    for (const auto &[id, call] : m_calls) {
        if (call.caller == userId || (call.callee == userId && call.accepted)) {
            Json beat = Json::object();
            beat["callId"] = id.toStdString();
            beat["callState"] = "active";
            return beat;
        }
        // With several calls ringing, the first in the map's order is kept.
        if (call.callee == userId && !ringing)
            ringing = &call;
    }
    Json beat = Json::object();
    // Without any call the id is null and the state "idle".
    beat["callId"] = ringing ? Json(ringing->id.toStdString()) : Json(nullptr);
    beat["callState"] = ringing ? "incoming" : "idle";
    return beat;
}

} // namespace porlu::sandbox
