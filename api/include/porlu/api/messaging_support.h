#pragma once

// What the chat, call and event-stream code reads out of the messaging records beyond their plain
// fields, written once beside the generated records so every caller applies the same rules.
// Nothing here keeps state or logs.

#include "porlu/api/api_exception.h"
#include "porlu/api/model/message_send_response_dto.h"
#include "porlu/api/model/sse_event_request.h"

#include <QStringView>

#include <optional>

namespace porlu::api::messaging {

// ---- live event types ---------------------------------------------------------------------------------------

// The member of the event type vocabulary whose text is exactly this (case-sensitive); no value for
// any other name. The stream still hands such names on: pages listen to a few the list lacks.
std::optional<SSEEventRequestEventTypeEnum> liveEventType(QStringView typeText);

// Events whose type begins "WEBRTC_" carry call signalling and go on to the call service.
bool isCallSignalling(SSEEventRequestEventTypeEnum type);
bool isCallSignallingName(QStringView typeText);

// ---- sent messages --------------------------------------------------------------------------------------------

// A refused message may still come with the server's send reply in the error body. The reply when the
// failure's text is a JSON object that reads as one; no value otherwise (never throws).
std::optional<MessageSendResponseDTO> sendReplyInFailure(const ApiException &failure);

// The assistant answered while the sender's event stream was down: the chat reconnects it.
bool asksToReconnectEventStream(const std::optional<MessageSendResponseDTO> &reply);

} // namespace porlu::api::messaging
