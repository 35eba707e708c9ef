/*
 * Interprets the texts and failures that messaging deals with. Event names are looked up in a hash
 * built on first use, and the call signalling checks rest on that lookup and on a common name
 * prefix. A failed send may still carry a full reply in its exception text; it is recovered from
 * there and can then be asked whether the event stream needs reconnecting.
 */
#include "porlu/api/messaging_support.h"

#include "porlu/api/errors.h"
#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"

#include <QHash>

namespace porlu::api::messaging {

namespace {

constexpr QStringView kCallSignallingPrefix = u"WEBRTC_";

// Built once from the vocabulary's member list, so the list stays the one source of the names.
const QHash<QString, SSEEventRequestEventTypeEnum> &eventTypesByText()
{
    static const QHash<QString, SSEEventRequestEventTypeEnum> table = [] {
        QHash<QString, SSEEventRequestEventTypeEnum> out;
        for (const SSEEventRequestEventTypeEnum &member : SSEEventRequestEventTypeEnum::values())
            out.insert(member.wireText(), member);
        return out;
    }();
    return table;
}

} // namespace

std::optional<SSEEventRequestEventTypeEnum> liveEventType(QStringView typeText)
{
    const auto &table = eventTypesByText();
    // The match is exact, including case. The view is copied because the table is keyed by
    // QString.
    const auto it = table.constFind(typeText.toString());
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

bool isCallSignalling(SSEEventRequestEventTypeEnum type)
{
    return type.wireText().startsWith(kCallSignallingPrefix);
}

bool isCallSignallingName(QStringView typeText)
{
    const auto type = liveEventType(typeText);
    // A name outside the vocabulary is no call signalling, even if it has the prefix.
    return type && isCallSignalling(*type);
}

std::optional<MessageSendResponseDTO> sendReplyInFailure(const ApiException &failure)
{
    const std::string text = failure.message().rawLogText().toStdString();
    const std::optional<Json> body = tryParseJson(text);
    // Plain error texts end here, as do JSON scalars and lists.
    if (!body || !body->is_object())
        return std::nullopt;
    try {
        return MessageSendResponseDTO::fromJson(*body);
    } catch (const ProgrammingError &) {
        // An object that does not decode as a reply counts as no reply. Exceptions other than
        // these two types pass on to the caller.
        return std::nullopt;
    } catch (const FormatException &) {
        return std::nullopt;
    }
}

bool asksToReconnectEventStream(const std::optional<MessageSendResponseDTO> &reply)
{
    return reply
           && reply->sseStatus
                  == MessageSendResponseDTOSseStatusEnum(MessageSendResponseDTOSseStatusEnum::AUTO_REPLY_OFFLINE);
}

} // namespace porlu::api::messaging
