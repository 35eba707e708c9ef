// The chat, call-signalling, live event, customer-issue, assistant-connector, auto-reply, knowledge,
// Telegram group monitor and community-partner endpoints and records, over HTTP on loopback to the fake
// server, and the hand-written helpers beside them. Every fixture is wire JSON written by hand.
// Runs with TZ=Asia/Taipei (local times are eight hours ahead of UTC).
// JSON fixtures write "/" as "\/" after a colon: moc reads raw strings as plain ones and would take "//"
// for a comment, and they hold no apostrophes for the same reason.
#include "porlu/api/all_apis.h"
#include "porlu/api/all_models.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/messaging_support.h"
#include "porlu/api/record_registry.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QtTest>

#include <map>
#include <memory>

using namespace porlu::api;
using namespace porlu::test;

namespace {

// ---- hand-written wire fixtures ---------------------------------------------------------------------------

const char *kMessagingApiUser = R"({"id":7,"username":"ann","password":"PW-SECRET","role":"USER","status":"ACTIVE",)"
                                R"("twoFactorSecret":"TFA-SECRET","createdAt":"2024-01-01T00:00:00Z","updatedAt":0})";

const char *kMessage =
    R"({"id":55,"senderId":9,"receiverId":7,"sessionId":"7_9","content":"hello",)"
    R"("createdAt":"2024-05-01T08:30:00Z","updatedAt":"2024-05-01T08:31:00Z","deletedAt":null,"textMessage":true})";

QByteArray session(const char *pinned = "false")
{
    return QByteArray(R"({"id":"7_9","userId":7,"partnerId":9,"userUnreadCount":2,"partnerUnreadCount":0,)"
                      R"("latestMessageId":55,"latestMessageTime":"2024-05-01T08:30:00Z","pinned":)")
           + pinned
           + R"(,"partnerName":"Bob","partnerAvatar":null,"latestMessageContent":"hello",)"
             R"("createdAt":"2024-05-01T08:00:00Z","updatedAt":1714552200000,)"
             R"("messages":{"totalElements":1,"totalPages":1,"size":20,"content":[)"
           + kMessage + R"(],"number":0,"last":true},"currentUser":)" + kMessagingApiUser + "}";
}

const char *kIssue =
    R"({"id":"ISS-1","userId":7,"username":"ann","issueType":"SELLER_BUYER_COMMUNICATION",)"
    R"("content":"scam report","status":"REPLIED","reply":"we are on it","processedAt":"2024-05-02T00:00:00Z",)"
    R"("operatorId":1,"operatorName":"ops","createdAt":"2024-05-01T00:00:00Z","updatedAt":"2024-05-02T00:00:00Z"})";

const char *kRule = R"({"id":7,"name":"Shipping","description":null,"keyword":"ship","replyContent":"2 days",)"
                    R"("priority":5,"enabled":true,"hitCount":12,"lastHitTime":"2024-05-01T08:30:00Z",)"
                    R"("createdAt":"2024-01-01T00:00:00Z","updatedAt":"2024-05-01T00:00:00Z"})";

const char *kGroup =
    R"({"groupId":-1001234,"groupName":"Sellers","groupType":"supergroup",)"
    R"("groupPurpose":"SELLER_COMMUNITY","firstSeenAt":"2024-01-01T00:00:00Z","lastMessageAt":null,)"
    R"("aiChatEnabled":true,"moderationEnabled":false,"raidMode":"WATCH","raidActive":false,)"
    R"("aiManualPromptEnabled":false,"bufferedMessageCount":3,"replyMode":"ACTIVE","messageCountThreshold":10,)"
    R"("minIntervalMinutes":15,"personality":"Friendly"})";

const char *kActivity = R"({"groupId":-1001234,"messagesPerMinute":2,"messagesPerHour":90,)"
                        R"("lastMessageTime":"2024-05-01T08:30:00Z","recentActiveUsers":12})";

const char *kPartner =
    R"({"id":3,"partnerType":"TELEGRAM_GROUP_OWNER","telegramGroupId":-1001234,)"
    R"("telegramGroupTitle":"Sellers","ownerUserId":7,"displayName":"Ann","commissionRate":"5",)"
    R"("commissionBaseType":"ORDER_AMOUNT","settlementDelayDays":7,"settlementCurrency":"USDT","status":"ACTIVE",)"
    R"("updatedAt":"2024-05-01T00:00:00Z"})";

const char *kApplication =
    R"({"id":42,"telegramGroupId":-1001234,"telegramGroupTitle":"Sellers",)"
    R"("applicantUserId":7,"displayName":"Ann","status":"PENDING","applicantNotes":"hi","createdAt":0})";

const char *kInvitation =
    R"({"id":8,"telegramGroupId":-1001234,"expectedOwnerUsername":"ann_tg",)"
    R"("status":"OPENED","expiresAt":"2024-06-01T00:00:00Z","inviteLink":"https:\/\/t.me/porlu_bot?startapp=partner_invite_T0K",)"
    R"("createdAt":"2024-05-01T00:00:00Z"})";

const char *kEvaluation =
    R"({"id":11,"telegramGroupId":-1001234,"memberCount":5000,"topic":"crafts",)"
    R"("expectedBuyers30d":"12.5","expectedOrders30d":20,"expectedGmv30d":"1500.75","expectedCommission30d":75.04,)"
    R"("riskDiscount":0.2,"confidenceLevel":"MEDIUM","recommendation":"TEST_SMALL","evaluationSource":"MANUAL_INPUT",)"
    R"("evaluatedAt":1714552200000})";

// ---- running one endpoint and describing what it decoded --------------------------------------------------

QString sessionSummary(const ChatSession &s)
{
    return QStringLiteral("session=%1 user=%2 partner=%3 unread=%4 pinned=%5 messages=%6 me=%7")
        .arg(s.id)
        .arg(s.userId)
        .arg(s.partnerId)
        .arg(s.userUnreadCount)
        .arg(show(s.pinned), s.messages ? QString::number(s.messages->content.size()) : "null",
             s.currentUser ? QString::number(s.currentUser->id) : "null");
}

QString messageSummary(const ChatMessage &m)
{
    return QStringLiteral("message=%1 in %2 from %3: %4 at %5")
        .arg(m.id)
        .arg(m.sessionId)
        .arg(m.senderId)
        .arg(m.content, show(m.updatedAt));
}

QString issueSummary(const CustomerIssue &i)
{
    return QStringLiteral("issue=%1 type=%2 status=%3 reply=%4")
        .arg(show(i.id), show(i.issueType), show(i.status), show(i.reply));
}

QString ruleSummary(const AutoReplyConfig &r)
{
    return QStringLiteral("rule=%1 %2 keyword=%3 priority=%4 enabled=%5 hits=%6 created=%7")
        .arg(r.id)
        .arg(r.name, r.keyword)
        .arg(r.priority)
        .arg(show(r.enabled))
        .arg(r.hitCount)
        .arg(show(r.createdAt));
}

QString groupSummary(const MonitoredGroupDTO &g)
{
    return QStringLiteral("group=%1 %2 purpose=%3 raid=%4 reply=%5 personality=%6")
        .arg(g.groupId)
        .arg(g.groupType, g.groupPurpose.wireText(), g.raidMode.wireText(), show(g.replyMode), show(g.personality));
}

template<typename T, typename F>
QString listSummary(const QList<T> &items, F summarise)
{
    QStringList parts;
    for (const T &item : items)
        parts.append(summarise(item));
    return QStringLiteral("%1 [%2]").arg(items.size()).arg(parts.join(QStringLiteral("; ")));
}

QString partnerSummary(const CommunityPartnerResponse &p)
{
    return QStringLiteral("partner=%1 group=%2 rate=%3 status=%4")
        .arg(show(p.id), show(p.telegramGroupId), show(p.commissionRate), show(p.status));
}

QString applicationSummary(const CommunityPartnerApplicationResponse &a)
{
    return QStringLiteral("application=%1 group=%2 status=%3 created=%4")
        .arg(show(a.id), show(a.telegramGroupId), show(a.status), show(a.createdAt));
}

QString invitationSummary(const CommunityPartnerInvitationResponse &i)
{
    return QStringLiteral("invitation=%1 status=%2 link=%3").arg(show(i.id), show(i.status), show(i.inviteLink));
}

QString evaluationSummary(const CommunityPartnerGroupEvaluationResponse &e)
{
    return QStringLiteral("evaluation=%1 buyers=%2 gmv=%3 commission=%4 confidence=%5 recommendation=%6 at=%7")
        .arg(show(e.id), show(e.expectedBuyers30d), show(e.expectedGmv30d), show(e.expectedCommission30d),
             show(e.confidenceLevel), show(e.recommendation), show(e.evaluatedAt));
}

const WireDateTime kNoon = WireDateTime::fromFields(2024, 5, 1, 8, 30, 0, 0, 0, true);

AutoReplyConfig newRule()
{
    return AutoReplyConfig{.id = 0,
                           .name = "Shipping",
                           .keyword = "ship",
                           .replyContent = "2 days",
                           .priority = 5,
                           .enabled = true,
                           .hitCount = 0,
                           .createdAt = kNoon,
                           .updatedAt = kNoon};
}

using Invoker = EndpointInvoker;

const std::map<QByteArray, Invoker> &messagingApiInvokers()
{
    static const std::map<QByteArray, Invoker> table = {
        // ChatApi
        {"listSessions",
         [](ApiClient &c) {
             return describe(runTask(ChatApi(c).listSessions(ChatSessionQueryParam{})), [](const PageChatSession &p) {
                 return QStringLiteral("total=%1 ").arg(show(p.totalElements)) + listSummary(p.content, sessionSummary);
             });
         }},
        {"getOrCreateSession",
         [](ApiClient &c) { return describe(runTask(ChatApi(c).getOrCreateSession(0)), sessionSummary); }},
        {"getSessionMessages",
         [](ApiClient &c) {
             return describe(runTask(ChatApi(c).getSessionMessages(
                                 ChatMessageQueryParam{.page = 1, .size = 20, .sessionId = "7_9"})),
                             sessionSummary);
         }},
        {"sendMessage",
         [](ApiClient &c) {
             return describe(
                 runTask(ChatApi(c).sendMessage(ChatMessageDTO{.receiverId = 0, .content = "hi"})),
                 [](const MessageSendResponseDTO &r) {
                     return QStringLiteral("id=%1 sse=%2 source=%3 distance=%4 push=%5 human=%6")
                         .arg(show(r.messageId), show(r.sseStatus), show(r.autoReplySource), show(r.knowledgeDistance),
                              r.webPushDetails ? show(r.webPushDetails->status) : "null", show(r.humanSupportRequired));
                 });
         }},
        {"updateMessage",
         [](ApiClient &c) {
             return describe(runTask(ChatApi(c).updateMessage(55, ChatMessageUpdateDTO{.content = "edited"})),
                             messageSummary);
         }},
        {"deleteMessage", [](ApiClient &c) { return describe(runTask(ChatApi(c).deleteMessage(55))); }},
        {"deleteSession", [](ApiClient &c) { return describe(runTask(ChatApi(c).deleteSession("7_9"))); }},
        {"clearSession", [](ApiClient &c) { return describe(runTask(ChatApi(c).clearSession("7_9"))); }},
        {"toggleSessionPin",
         [](ApiClient &c) { return describe(runTask(ChatApi(c).toggleSessionPin("7_9")), sessionSummary); }},
        {"markSessionRead", [](ApiClient &c) { return describe(runTask(ChatApi(c).markSessionRead("7_9", 55))); }},
        {"startTyping", [](ApiClient &c) { return describe(runTask(ChatApi(c).startTyping(9))); }},
        {"stopTyping", [](ApiClient &c) { return describe(runTask(ChatApi(c).stopTyping(9))); }},
        // WebrtcApi
        {"sendOffer",
         [](ApiClient &c) {
             WebRTCOfferDto offer{.fromUserId = 7,
                                  .toUserId = 9,
                                  .sdp = "v=0",
                                  .timestamp = kNoon,
                                  .callType = WebRTCOfferDtoCallTypeEnum::audio,
                                  .audioEnabled = true,
                                  .videoEnabled = false};
             return describe(runTask(WebrtcApi(c).sendOffer(offer)), [](const WebRTCOfferResponseDto &r) {
                 return QStringLiteral("success=%1 call=%2 to=%3 at=%4")
                     .arg(show(r.success), show(r.callId), show(r.toUserId), show(r.timestamp));
             });
         }},
        {"sendAnswer",
         [](ApiClient &c) {
             WebRTCAnswerDto answer{
                 .callId = "call-1", .fromUserId = 9, .toUserId = 7, .sdp = "", .timestamp = kNoon, .accepted = false};
             return describe(runTask(WebrtcApi(c).sendAnswer(answer)), [](const WebRTCAnswerResponseDto &r) {
                 return QStringLiteral("success=%1 call=%2 accepted=%3")
                     .arg(show(r.success), show(r.callId), show(r.accepted));
             });
         }},
        {"sendIceCandidate",
         [](ApiClient &c) {
             WebRTCIceCandidateDto candidate{.callId = "call-1",
                                             .fromUserId = 7,
                                             .toUserId = 9,
                                             .candidate = "candidate:1 1 udp 2122260223 127.0.0.1 5000 typ host",
                                             .sdpMid = "0",
                                             .sdpMLineIndex = 0,
                                             .timestamp = kNoon};
             return describe(runTask(WebrtcApi(c).sendIceCandidate(candidate)),
                             [](const WebRTCIceCandidateResponseDto &r) {
                                 return QStringLiteral("success=%1 error=%2").arg(show(r.success), show(r.errorCode));
                             });
         }},
        {"hangupCall",
         [](ApiClient &c) {
             WebRTCHangupDto hangup{.toUserId = 9,
                                    .reason = WebRTCHangupDtoReasonEnum::user_hangup,
                                    .timestamp = 1714552200000,
                                    .duration = 65000};
             return describe(runTask(WebrtcApi(c).hangupCall(hangup)), [](const WebRTCHangupResponseDto &r) {
                 return QStringLiteral("success=%1 call=%2 reason=%3 duration=%4")
                     .arg(show(r.success), show(r.callId), show(r.reason), show(r.duration));
             });
         }},
        // DefaultApi: customer issues
        {"createIssue",
         [](ApiClient &c) {
             CreateIssueParam issue{.issueType = CreateIssueParamIssueTypeEnum::SELLER_BUYER_COMMUNICATION,
                                    .content = "scam report"};
             return describe(runTask(DefaultApi(c).createIssue(issue)), issueSummary);
         }},
        {"searchIssues",
         [](ApiClient &c) {
             return describe(runTask(DefaultApi(c).searchIssues(IssueSearchParam{.page = 1, .size = 50})),
                             [](const PageCustomerIssue &p) {
                                 return QStringLiteral("total=%1 ").arg(show(p.totalElements))
                                        + listSummary(p.content, issueSummary);
                             });
         }},
        {"getIssue", [](ApiClient &c) { return describe(runTask(DefaultApi(c).getIssue("ISS-1")), issueSummary); }},
        {"replyIssue",
         [](ApiClient &c) {
             return describe(runTask(DefaultApi(c).replyIssue("ISS-1", ReplyIssueParam{.reply = "we are on it"})),
                             issueSummary);
         }},
        {"closeIssue", [](ApiClient &c) { return describe(runTask(DefaultApi(c).closeIssue("ISS-1")), issueSummary); }},
        // McpUserConnectorApi
        {"config",
         [](ApiClient &c) {
             return describe(runTask(McpUserConnectorApi(c).config()), [](const McpConnectorConfigResponse &r) {
                 return QStringLiteral("name=%1 url=%2 scopes=%3 limits=%4 warnings=%5")
                     .arg(show(r.name), show(r.url), show(r.recommendedScopes), show(r.knownLimitations),
                          show(r.warnings));
             });
         }},
        {"readiness",
         [](ApiClient &c) {
             return describe(runTask(McpUserConnectorApi(c).readiness()), [](const McpConnectorReadinessResponse &r) {
                 QString out =
                     QStringLiteral("connector=%1 telegram=%2 advice=%3 scopes=%4 chatgpt=%5/%6")
                         .arg(r.connector ? show(r.connector->url) : "null",
                              r.account ? show(r.account->hasTelegramBinding) : "null",
                              r.account && r.account->recoveryAdvisory ? show(r.account->recoveryAdvisory->severity)
                                                                       : "null",
                              r.oauth ? show(r.oauth->supportedScopes) : "null",
                              r.chatgpt ? show(r.chatgpt->connectionStatus) : "null",
                              r.chatgpt ? show(r.chatgpt->lastSeenAt) : "null");
                 for (const auto &reason : r.blockingReasons)
                     out += QStringLiteral(" block:%1:%2")
                                .arg(show(reason.code), reason.action ? show(reason.action->route) : "null");
                 for (const auto &action : r.recommendedActions)
                     out += QStringLiteral(" next:%1:%2").arg(show(action.code), show(action.action));
                 return out;
             });
         }},
        {"grants",
         [](ApiClient &c) {
             return describe(runTask(McpUserConnectorApi(c).grants()), [](const McpConnectorGrantsResponse &r) {
                 return listSummary(r.items, [](const McpConnectorGrantResponse &g) {
                     return QStringLiteral("%1 %2 %3 active=%4 revocable=%5")
                         .arg(show(g.id), show(g.clientName), show(g.scopes), show(g.active), show(g.revocable));
                 });
             });
         }},
        {"revokeGrant", [](ApiClient &c) { return describe(runTask(McpUserConnectorApi(c).revokeGrant("g-1"))); }},
        // AutoReplyApi
        {"searchConfigs",
         [](ApiClient &c) {
             AutoReplyConfigSearchRequest filter{.keyword = "ship", .page = 0, .size = 20};
             return describe(runTask(AutoReplyApi(c).searchConfigs(filter)), [](const PageAutoReplyConfig &p) {
                 return QStringLiteral("total=%1 ").arg(show(p.totalElements)) + listSummary(p.content, ruleSummary);
             });
         }},
        {"createConfig",
         [](ApiClient &c) { return describe(runTask(AutoReplyApi(c).createConfig(newRule())), ruleSummary); }},
        {"updateReplyConfig",
         [](ApiClient &c) {
             AutoReplyConfig rule = newRule();
             rule.id = 7;
             rule.hitCount = 12;
             return describe(runTask(AutoReplyApi(c).updateReplyConfig(7, rule)), ruleSummary);
         }},
        {"toggleConfig",
         [](ApiClient &c) { return describe(runTask(AutoReplyApi(c).toggleConfig(7, false)), ruleSummary); }},
        {"deleteConfig",
         [](ApiClient &c) {
             return describe(runTask(AutoReplyApi(c).deleteConfig(7)), [](const AutoReplyDeleteResponse &r) {
                 return QStringLiteral("%1 id=%2 at=%3").arg(show(r.message), show(r.id), show(r.timestamp));
             });
         }},
        {"getStats1",
         [](ApiClient &c) {
             return describe(runTask(AutoReplyApi(c).getStats1()), [](const AutoReplyStats &s) {
                 return QStringLiteral("rules=%1 on=%2 off=%3 hits=%4 updated=%5")
                     .arg(show(s.totalConfigs), show(s.enabledConfigs), show(s.disabledConfigs), show(s.totalHitCount),
                          show(s.lastUpdated));
             });
         }},
        {"resetStats",
         [](ApiClient &c) {
             return describe(runTask(AutoReplyApi(c).resetStats()), [](const AutoReplyResetStatsResponse &r) {
                 return QStringLiteral("%1 reset=%2 at=%3").arg(show(r.message), show(r.resetCount), show(r.timestamp));
             });
         }},
        // KnowledgeApi
        {"listKnowledge",
         [](ApiClient &c) {
             return describe(runTask(KnowledgeApi(c).listKnowledge()), [](const ApiResponseListKnowledgeResponse &r) {
                 return listSummary(r.data, [](const KnowledgeResponse &k) {
                     return QStringLiteral("%1 %2 source=%3 created=%4 distance=%5")
                         .arg(show(k.id), show(k.title), show(k.source_), show(k.createdAt), show(k.distance));
                 });
             });
         }},
        {"searchKnowledge",
         [](ApiClient &c) {
             return describe(runTask(KnowledgeApi(c).searchKnowledge("return policy&fees")),
                             [](const ApiResponseListKnowledgeResponse &r) {
                                 return QStringLiteral("success=%1 found=%2").arg(show(r.success)).arg(r.data.size());
                             });
         }},
        {"addKnowledge",
         [](ApiClient &c) {
             KnowledgeEntry entry{.title = "Returns", .content = "Within 7 days"};
             return describe(runTask(KnowledgeApi(c).addKnowledge(entry)), [](const ApiResponseString &r) {
                 return QStringLiteral("success=%1 id=%2").arg(show(r.success), show(r.data));
             });
         }},
        {"deleteKnowledge",
         [](ApiClient &c) {
             return describe(runTask(KnowledgeApi(c).deleteKnowledge("k-1")), [](const ApiResponseVoid &r) {
                 return QStringLiteral("success=%1 data=%2").arg(show(r.success), show(r.data));
             });
         }},
        {"countKnowledge",
         [](ApiClient &c) {
             return describe(runTask(KnowledgeApi(c).countKnowledge()),
                             [](const ApiResponseLong &r) { return QStringLiteral("count=%1").arg(show(r.data)); });
         }},
        {"listPendingKnowledgeQuestions",
         [](ApiClient &c) {
             return describe(runTask(KnowledgeApi(c).listPendingKnowledgeQuestions("RESOLVED")),
                             [](const ApiResponseListPendingQuestionResponse &r) {
                                 return listSummary(r.data, [](const PendingQuestionResponse &q) {
                                     return QStringLiteral("%1 %2 by %3 status=%4 resolved=%5")
                                         .arg(show(q.id), show(q.question), show(q.askedBy), show(q.status),
                                              show(q.resolvedAt));
                                 });
                             });
         }},
        {"countPendingKnowledgeQuestions",
         [](ApiClient &c) {
             return describe(runTask(KnowledgeApi(c).countPendingKnowledgeQuestions()),
                             [](const ApiResponseLong &r) { return QStringLiteral("count=%1").arg(show(r.data)); });
         }},
        {"resolvePendingKnowledgeQuestion",
         [](ApiClient &c) {
             ResolveRequest resolve{.answer = "Yes, within 7 days", .addToKnowledge = true};
             return describe(runTask(KnowledgeApi(c).resolvePendingKnowledgeQuestion(5, resolve)),
                             [](const ApiResponsePendingQuestionResponse &r) {
                                 return QStringLiteral("status=%1 knowledge=%2")
                                     .arg(r.data ? show(r.data->status) : "null",
                                          r.data ? show(r.data->knowledgeId) : "null");
                             });
         }},
        {"ignorePendingKnowledgeQuestion",
         [](ApiClient &c) {
             return describe(runTask(KnowledgeApi(c).ignorePendingKnowledgeQuestion(5)), [](const ApiResponseVoid &r) {
                 return QStringLiteral("success=%1").arg(show(r.success));
             });
         }},
        // TelegramApi
        {"getGroups",
         [](ApiClient &c) {
             return describe(runTask(TelegramApi(c).getGroups()),
                             [](const QList<MonitoredGroupDTO> &groups) { return listSummary(groups, groupSummary); });
         }},
        {"getGroupDetail",
         [](ApiClient &c) {
             return describe(runTask(TelegramApi(c).getGroupDetail(-1001234, 20, 100)), [](const GroupDetailDTO &d) {
                 return QStringLiteral("perHour=%1 users=%2 messages=%3")
                     .arg(d.activity.messagesPerHour)
                     .arg(listSummary(d.activeUsers,
                                      [](const GroupActiveUserDTO &u) {
                                          return QStringLiteral("%1:%2").arg(u.userId).arg(u.messageCount);
                                      }))
                     .arg(listSummary(d.messages, [](const GroupMessageDTO &m) {
                         return QStringLiteral("%1:%2").arg(m.messageType, show(m.messageText));
                     }));
             });
         }},
        {"getRoutingStatus",
         [](ApiClient &c) {
             return describe(runTask(TelegramApi(c).getRoutingStatus()), [](const TelegramGroupRoutingStatusDTO &r) {
                 return QStringLiteral(
                            "channel=%1/%2 target=%3 ops=%4 public=%5 healthy=%6 passed=%7 problems=%8 warnings=%9")
                     .arg(show(r.telegramChannelId), show(r.telegramChannelGroupId),
                          r.notificationTarget ? QString::number(r.notificationTarget->groupId) : "null")
                     .arg(r.operationsNotificationGroups.size())
                     .arg(r.publicCommunityGroups.size())
                     .arg(show(r.healthy), show(r.checksPassed), show(r.problems), show(r.warnings));
             });
         }},
        {"editGroup",
         [](ApiClient &c) {
             GroupEditRequest edit{.aiChatEnabled = false};
             return describe(runTask(TelegramApi(c).editGroup(-1001234, edit)), groupSummary);
         }},
        {"simulateGroupMessage",
         [](ApiClient &c) {
             GroupAiSimulationRequest simulate{.triggerText = "any deals?", .contextLimit = 5, .previewOnly = true};
             return describe(runTask(TelegramApi(c).simulateGroupMessage(-1001234, simulate)),
                             [](const GroupAiSimulationResponseDTO &r) {
                                 return QStringLiteral("group=%1 manual=%2 goal=%3 context=%4 final=%5 generated=%6")
                                     .arg(r.groupId)
                                     .arg(show(r.promptPreview.manualPromptEnabled), r.promptPreview.goal,
                                          show(r.promptPreview.contextMessages), r.promptPreview.finalUserPrompt,
                                          show(r.generatedMessage));
                             });
         }},
        // CommunityPartnerApi
        {"listMyPartners",
         [](ApiClient &c) {
             return describe(runTask(CommunityPartnerApi(c).listMyPartners()),
                             [](const QList<CommunityPartnerResponse> &l) { return listSummary(l, partnerSummary); });
         }},
        {"mySummary",
         [](ApiClient &c) {
             return describe(
                 runTask(CommunityPartnerApi(c).mySummary()), [](const CommunityPartnerMeSummaryResponse &s) {
                     return QStringLiteral("partner=%1 ledgers=%2 pending=%3 payable=%4 paid=%5 %6 statuses=%7")
                         .arg(show(s.partner), show(s.ledgerCount), show(s.pendingCommissionAmount),
                              show(s.payableCommissionAmount), show(s.paidCommissionAmount), show(s.settlementCurrency),
                              show(s.statuses));
                 });
         }},
        {"myLedgers",
         [](ApiClient &c) {
             return describe(runTask(CommunityPartnerApi(c).myLedgers(2, QStringLiteral("PAID"))),
                             [](const PagePartnerCommissionLedgerResponse &p) {
                                 return QStringLiteral("number=%1 last=%2 ").arg(show(p.number), show(p.last))
                                        + listSummary(p.content, [](const PartnerCommissionLedgerResponse &e) {
                                              return QStringLiteral("%1 %2 of %3 %4 %5 source=%6")
                                                  .arg(show(e.orderId), show(e.commissionAmount), show(e.baseAmount),
                                                       show(e.currency), show(e.status), show(e.source_));
                                          });
                             });
         }},
        {"listMyApplications",
         [](ApiClient &c) {
             return describe(runTask(CommunityPartnerApi(c).listMyApplications()),
                             [](const QList<CommunityPartnerApplicationResponse> &l) {
                                 return listSummary(l, applicationSummary);
                             });
         }},
        {"submitMyApplication",
         [](ApiClient &c) {
             CommunityPartnerApplicationRequest apply{
                 .telegramGroupId = -1001234, .telegramGroupTitle = "Sellers", .displayName = "Ann"};
             return describe(runTask(CommunityPartnerApi(c).submitMyApplication(apply)), applicationSummary);
         }},
        {"cancelMyApplication",
         [](ApiClient &c) {
             return describe(runTask(CommunityPartnerApi(c).cancelMyApplication(42)), applicationSummary);
         }},
        {"openInvitation",
         [](ApiClient &c) {
             return describe(runTask(CommunityPartnerApi(c).openInvitation("T0K")), invitationSummary);
         }},
        {"applyInvitation",
         [](ApiClient &c) {
             CommunityPartnerInvitationApplyRequest apply{.displayName = "Ann", .applicantNotes = "hi"};
             return describe(runTask(CommunityPartnerApi(c).applyInvitation("T0K", apply)), applicationSummary);
         }},
        // CommunityPartnerAdminApi
        {"listPartners",
         [](ApiClient &c) {
             return describe(runTask(CommunityPartnerAdminApi(c).listPartners()),
                             [](const QList<CommunityPartnerResponse> &l) { return listSummary(l, partnerSummary); });
         }},
        {"upsertTelegramGroupPartner",
         [](ApiClient &c) {
             CommunityPartnerUpsertRequest upsert{.telegramGroupId = -1001234, .commissionRate = Number(7.5)};
             return describe(runTask(CommunityPartnerAdminApi(c).upsertTelegramGroupPartner(upsert)), partnerSummary);
         }},
        {"updateStatus1",
         [](ApiClient &c) {
             return describe(runTask(CommunityPartnerAdminApi(c).updateStatus1(42, "PAUSED")), partnerSummary);
         }},
        {"listApplications",
         [](ApiClient &c) {
             return describe(runTask(CommunityPartnerAdminApi(c).listApplications(QStringLiteral("PENDING"))),
                             [](const QList<CommunityPartnerApplicationResponse> &l) {
                                 return listSummary(l, applicationSummary);
                             });
         }},
        {"approveApplication",
         [](ApiClient &c) {
             CommunityPartnerApplicationApproveRequest approve{
                 .commissionRate = Number(qint64(5)), .settlementDelayDays = 7, .settlementCurrency = "USDT"};
             return describe(runTask(CommunityPartnerAdminApi(c).approveApplication(42, approve)), applicationSummary);
         }},
        {"rejectApplication",
         [](ApiClient &c) {
             return describe(
                 runTask(CommunityPartnerAdminApi(c).rejectApplication(42, CommunityPartnerApplicationRejectRequest{})),
                 applicationSummary);
         }},
        {"listInvitations",
         [](ApiClient &c) {
             return describe(
                 runTask(CommunityPartnerAdminApi(c).listInvitations()),
                 [](const QList<CommunityPartnerInvitationResponse> &l) { return listSummary(l, invitationSummary); });
         }},
        {"createInvitation",
         [](ApiClient &c) {
             CommunityPartnerInvitationCreateRequest create{
                 .telegramGroupId = -1001234, .expectedOwnerUsername = "ann_tg", .expiresInDays = 30};
             return describe(runTask(CommunityPartnerAdminApi(c).createInvitation(create)), invitationSummary);
         }},
        {"cancelInvitation",
         [](ApiClient &c) {
             return describe(runTask(CommunityPartnerAdminApi(c).cancelInvitation(8)), invitationSummary);
         }},
        {"listGroupPotentials",
         [](ApiClient &c) {
             return describe(runTask(CommunityPartnerAdminApi(c).listGroupPotentials()),
                             [](const QList<CommunityPartnerGroupEvaluationResponse> &l) {
                                 return listSummary(l, evaluationSummary);
                             });
         }},
        {"evaluateGroupPotential",
         [](ApiClient &c) {
             CommunityPartnerGroupEvaluationRequest evaluate{
                 .telegramGroupId = -1001234,
                 .memberCount = 5000,
                 .topicMatchScore = Number(qint64(80)),
                 .commissionRate = Number(5.5),
                 .evaluationSource = CommunityPartnerGroupEvaluationRequestEvaluationSourceEnum::MANUAL_INPUT};
             return describe(runTask(CommunityPartnerAdminApi(c).evaluateGroupPotential(evaluate)), evaluationSummary);
         }},
    };
    return table;
}

// Decodes a record of the named type and writes it back.
using Writer = Json (*)(const Json &);

template<typename T>
Json rewrite(const Json &value)
{
    return T::fromJson(value)->toJson();
}

template<typename T>
std::pair<const QString, Writer> writer(const char *name)
{
    return {QString::fromLatin1(name), &rewrite<T>};
}

const std::map<QString, Writer> &writers()
{
    static const std::map<QString, Writer> table = {
        writer<MessageSendResponseDTO>("MessageSendResponseDTO"),
        writer<ChatSessionQueryParam>("ChatSessionQueryParam"),
        writer<WebRTCOfferDto>("WebRTCOfferDto"),
        writer<WebRTCHangupResponseDto>("WebRTCHangupResponseDto"),
        writer<GroupEditRequest>("GroupEditRequest"),
        writer<GroupAiSimulationRequest>("GroupAiSimulationRequest"),
        writer<McpConnectorConfigResponse>("McpConnectorConfigResponse"),
        writer<GroupConversionStatsDTO>("GroupConversionStatsDTO"),
        writer<GroupRaidModeUpdateRequest>("GroupRaidModeUpdateRequest"),
        writer<GroupAnnouncementRequest>("GroupAnnouncementRequest"),
        writer<TelegramJoinRequestDecisionRequest>("TelegramJoinRequestDecisionRequest"),
        writer<TelegramJoinReviewListDTO>("TelegramJoinReviewListDTO"),
        writer<CommunityPartnerApplicationRequest>("CommunityPartnerApplicationRequest"),
        writer<CommunityPartnerInvitationApplyRequest>("CommunityPartnerInvitationApplyRequest"),
        writer<TrackReferrerRequest>("TrackReferrerRequest"),
        writer<TgPartnerAuthSummary>("TgPartnerAuthSummary"),
        writer<PageCustomerIssue>("PageCustomerIssue"),
        writer<ApiResponseListKnowledgeResponse>("ApiResponseListKnowledgeResponse"),
        writer<KnowledgeEntry>("KnowledgeEntry"),
    };
    return table;
}

// The event stream names these; the list of live event types does not hold them.
const char *const kUnlistedEventNames[] = {"DELIVERY_ORDER_ASSIGNED", "DELIVERY_ORDER_ACCEPTED",
                                           "DELIVERY_ORDER_CANCELLED", "DELIVERY_STATUS_CHANGED",
                                           "DELIVERY_EARNINGS_UPDATE"};

// The records this document declares; each is known to the decoder by its type name.
const char *const kMessagingApiRecordNames[] = {"ApiResponseCodeSupportKnowledgeCandidate",
                                                "ApiResponseCodeSupportKnowledgeImportResult",
                                                "ApiResponseKnowledgeResponse",
                                                "ApiResponseListCodeSupportKnowledgeCandidate",
                                                "ApiResponseListKnowledgeResponse",
                                                "ApiResponseListPendingQuestionResponse",
                                                "ApiResponsePendingQuestionResponse",
                                                "AutoReplyConfig",
                                                "AutoReplyConfigSearchRequest",
                                                "AutoReplyDeleteResponse",
                                                "AutoReplyResetStatsResponse",
                                                "AutoReplyStats",
                                                "BotModerationReadinessDTO",
                                                "ChatMessage",
                                                "ChatMessageDTO",
                                                "ChatMessageQueryParam",
                                                "ChatMessageUpdateDTO",
                                                "ChatSession",
                                                "ChatSessionQueryParam",
                                                "CodeSupportKnowledgeCandidate",
                                                "CodeSupportKnowledgeImportResult",
                                                "CommunityPartnerApplicationApproveRequest",
                                                "CommunityPartnerApplicationRejectRequest",
                                                "CommunityPartnerApplicationRequest",
                                                "CommunityPartnerApplicationResponse",
                                                "CommunityPartnerGroupEvaluationRequest",
                                                "CommunityPartnerGroupEvaluationResponse",
                                                "CommunityPartnerInvitationApplyRequest",
                                                "CommunityPartnerInvitationCreateRequest",
                                                "CommunityPartnerInvitationResponse",
                                                "CommunityPartnerMeSummaryResponse",
                                                "CommunityPartnerResponse",
                                                "CommunityPartnerUpsertRequest",
                                                "CreateIssueParam",
                                                "CustomerIssue",
                                                "DailyRow",
                                                "GroqUsageStatsDTO",
                                                "GroupActiveUserDTO",
                                                "GroupActivityStatsDTO",
                                                "GroupAiPromptPreviewDTO",
                                                "GroupAiSimulationRequest",
                                                "GroupAiSimulationResponseDTO",
                                                "GroupAnnouncementDTO",
                                                "GroupAnnouncementRequest",
                                                "GroupConversionStatsDTO",
                                                "GroupDetailDTO",
                                                "GroupEditRequest",
                                                "GroupMessageDTO",
                                                "GroupModerationStatusDTO",
                                                "GroupRaidModeUpdateRequest",
                                                "IssueSearchParam",
                                                "KnowledgeEntry",
                                                "KnowledgeResponse",
                                                "McpConnectorAccountStatus",
                                                "McpConnectorAction",
                                                "McpConnectorActivitySummaryResponse",
                                                "McpConnectorChatGptStatus",
                                                "McpConnectorConfigResponse",
                                                "McpConnectorGrantResponse",
                                                "McpConnectorGrantsResponse",
                                                "McpConnectorInfo",
                                                "McpConnectorOAuthStatus",
                                                "McpConnectorReadinessResponse",
                                                "McpConnectorReason",
                                                "MessageSendResponseDTO",
                                                "ModerationAuditEventDTO",
                                                "MonitoredGroupDTO",
                                                "PageAutoReplyConfig",
                                                "PageChatMessage",
                                                "PageChatSession",
                                                "PageCustomerIssue",
                                                "PagePartnerCommissionLedgerResponse",
                                                "PartnerCommissionLedgerResponse",
                                                "PendingQuestionResponse",
                                                "ReplyIssueParam",
                                                "ResolveRequest",
                                                "SSEEventRequest",
                                                "SSEEventResponse",
                                                "Summary",
                                                "TelegramGroupRoutingStatusDTO",
                                                "TelegramJoinRequestDTO",
                                                "TelegramJoinRequestDecisionRequest",
                                                "TelegramJoinReviewListDTO",
                                                "TelegramJoinReviewListRequest",
                                                "TgPartnerAuthSummary",
                                                "TrackReferrerRequest",
                                                "WebRTCAnswerDto",
                                                "WebRTCAnswerResponseDto",
                                                "WebRTCHangupDto",
                                                "WebRTCHangupResponseDto",
                                                "WebRTCIceCandidateDto",
                                                "WebRTCIceCandidateResponseDto",
                                                "WebRTCOfferDto",
                                                "WebRTCOfferResponseDto",
                                                "WebRTCResponseDto"};

} // namespace

class TestMessagingApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // One data-driven test per endpoint class.
    void chatApi_data();
    void chatApi();
    void webrtcApi_data();
    void webrtcApi();
    void defaultApi_data();
    void defaultApi();
    void mcpUserConnectorApi_data();
    void mcpUserConnectorApi();
    void autoReplyApi_data();
    void autoReplyApi();
    void knowledgeApi_data();
    void knowledgeApi();
    void telegramApi_data();
    void telegramApi();
    void communityPartnerApi_data();
    void communityPartnerApi();
    void communityPartnerAdminApi_data();
    void communityPartnerAdminApi();
    void classWithoutEndpointsHoldsTheClient();

    // Endpoint behaviour beyond the happy path.
    void pathAndQueryEncoding();
    void optionalQueriesStayOut();
    void statusHandling();
    void undecodableBodies();
    void refusedMessageKeepsItsReply();

    // Record quirks.
    void registryKnowsEveryRecord();
    void requiredFields_data();
    void requiredFields();
    void liveEventTypes();
    void vocabularies();
    void numbersGivenAsText();
    void numbersGivenAsTextFailTheRecord_data();
    void numbersGivenAsTextFailTheRecord();
    void dates();
    void secretsLeftOutOfTheTextForm();
    void listsWithBadItems();
    void encodingWritesEveryKeyInOrder_data();
    void encodingWritesEveryKeyInOrder();
    void textForms();
    void mapsAndEquality();

private:
    void runEndpointRow();

    std::unique_ptr<FakeMarketplaceServer> m_server;
    std::unique_ptr<ApiClient> m_client;
};

void TestMessagingApi::init()
{
    m_server = std::make_unique<FakeMarketplaceServer>();
    QVERIFY(m_server->listen());
    m_client = apiClientOf(*m_server);
}

void TestMessagingApi::cleanup()
{
    m_client.reset();
    m_server.reset();
}

// ---- endpoint classes ---------------------------------------------------------------------------------------

void TestMessagingApi::runEndpointRow()
{
    porlu::test::runEndpointRow(messagingApiInvokers(), *m_server, *m_client);
}

void TestMessagingApi::chatApi_data()
{
    addEndpointColumns();
    const QString sessionResult = "session=7_9 user=7 partner=9 unread=2 pinned=false messages=1 me=7";
    const QString messageResult = "message=55 in 7_9 from 9: hello at 2024-05-01 08:31:00.000Z";
    QTest::newRow("listSessions")
        << QByteArray("GET") << QByteArray("/api/chat/sessions")
        << QByteArray("queryParam=ChatSessionQueryParam%5BuserId%3Dnull%2C+unreadOnly%3Dnull%2C+pinnedOnly%3Dnull%2C"
                      "+page%3D0%2C+size%3D20%5D")
        << QByteArray()
        << QByteArray(R"({"totalElements":1,"totalPages":1,"size":20,"content":[)") + session()
               + R"(,3],"number":0,"sort":{"empty":true,"sorted":false,"unsorted":true},"numberOfElements":1,)"
                 R"("pageable":{"offset":0,"pageNumber":0,"pageSize":20,"paged":true,"unpaged":false},)"
                 R"("first":true,"last":true,"empty":false})"
        << "total=1 1 [" + sessionResult + "]";
    // Receiver 0 is the AI assistant.
    QTest::newRow("getOrCreateSession") << QByteArray("GET") << QByteArray("/api/chat/sessions/receiver/0")
                                        << QByteArray() << QByteArray() << session() << sessionResult;
    QTest::newRow("getSessionMessages")
        << QByteArray("POST") << QByteArray("/api/chat/sessions/messages") << QByteArray()
        << QByteArray(R"({"page":1,"size":20,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
                      R"("sortDirection":null,"userId":null,"sessionId":"7_9"})")
        << session() << sessionResult;
    QTest::newRow("sendMessage")
        << QByteArray("POST") << QByteArray("/api/chat/messages") << QByteArray()
        << QByteArray(R"({"receiverId":0,"content":"hi","imageUrls":[]})")
        << QByteArray(
               R"({"messageId":56,"sessionId":"0_7","status":"ok","sseStatus":"AUTO_REPLY_SENT","receiverOnline":true,)"
               R"("sentAt":"2024-05-01T08:30:00Z","autoReplySource":"KNOWLEDGE","humanSupportRequired":false,)"
               R"("knowledgeId":"k-1","knowledgeDistance":1,"webPushDetails":{"triggered":false,"status":"USER_ONLINE"}})")
        << "id=56 sse=AUTO_REPLY_SENT source=KNOWLEDGE distance=1.0 push=USER_ONLINE human=false";
    QTest::newRow("updateMessage") << QByteArray("PUT") << QByteArray("/api/chat/messages/55") << QByteArray()
                                   << QByteArray(R"({"content":"edited"})") << QByteArray(kMessage) << messageResult;
    // The body of a call without a result is not read.
    QTest::newRow("deleteMessage") << QByteArray("DELETE") << QByteArray("/api/chat/messages/55") << QByteArray()
                                   << QByteArray() << QByteArray(R"({"deleted":true})") << "done";
    QTest::newRow("deleteSession") << QByteArray("DELETE") << QByteArray("/api/chat/sessions/7_9") << QByteArray()
                                   << QByteArray() << QByteArray() << "done";
    QTest::newRow("clearSession") << QByteArray("DELETE") << QByteArray("/api/chat/sessions/7_9/messages")
                                  << QByteArray() << QByteArray() << QByteArray("not json") << "done";
    QTest::newRow("toggleSessionPin") << QByteArray("PUT") << QByteArray("/api/chat/sessions/7_9/pin") << QByteArray()
                                      << QByteArray() << session("true")
                                      << "session=7_9 user=7 partner=9 unread=2 pinned=true messages=1 me=7";
    QTest::newRow("markSessionRead") << QByteArray("PUT") << QByteArray("/api/chat/sessions/7_9/read")
                                     << QByteArray("messageId=55") << QByteArray() << QByteArray() << "done";
    QTest::newRow("startTyping") << QByteArray("POST") << QByteArray("/api/chat/typing/start")
                                 << QByteArray("receiverId=9") << QByteArray() << QByteArray() << "done";
    QTest::newRow("stopTyping") << QByteArray("POST") << QByteArray("/api/chat/typing/stop")
                                << QByteArray("receiverId=9") << QByteArray() << QByteArray() << "done";
}

void TestMessagingApi::chatApi()
{
    runEndpointRow();
}

void TestMessagingApi::webrtcApi_data()
{
    addEndpointColumns();
    // The type fields are never set and go out as null.
    QTest::newRow("sendOffer")
        << QByteArray("POST") << QByteArray("/api/webrtc/offer") << QByteArray()
        << QByteArray(R"({"fromUserId":7,"toUserId":9,"sdp":"v=0","type":null,"timestamp":"2024-05-01T08:30:00.000Z",)"
                      R"("callType":"audio","audioEnabled":true,"videoEnabled":false})")
        << QByteArray(R"({"success":true,"message":"ok","errorCode":null,"timestamp":"2024-05-01 16:30:00",)"
                      R"("callId":"call-1","toUserId":9})")
        << "success=true call=call-1 to=9 at=2024-05-01 16:30:00";
    QTest::newRow("sendAnswer")
        << QByteArray("POST") << QByteArray("/api/webrtc/answer") << QByteArray()
        << QByteArray(R"({"callId":"call-1","fromUserId":9,"toUserId":7,"sdp":"","type":null,)"
                      R"("timestamp":"2024-05-01T08:30:00.000Z","accepted":false})")
        << QByteArray(R"({"success":true,"callId":"call-1","accepted":false,"timestamp":1714552200000})")
        << "success=true call=call-1 accepted=false";
    QTest::newRow("sendIceCandidate")
        << QByteArray("POST") << QByteArray("/api/webrtc/ice-candidate") << QByteArray()
        << QByteArray(
               R"({"callId":"call-1","fromUserId":7,"toUserId":9,)"
               R"("candidate":"candidate:1 1 udp 2122260223 127.0.0.1 5000 typ host","sdpMid":"0","sdpMLineIndex":0,)"
               R"("type":null,"timestamp":"2024-05-01T08:30:00.000Z"})")
        << QByteArray(R"({"success":false,"errorCode":"CALL_NOT_FOUND"})") << "success=false error=CALL_NOT_FOUND";
    // The hang-up carries its time as milliseconds and no call id; the reply reason is plain text.
    QTest::newRow("hangupCall")
        << QByteArray("POST") << QByteArray("/api/webrtc/hangup") << QByteArray()
        << QByteArray(R"({"toUserId":9,"reason":"user_hangup","timestamp":1714552200000,"duration":65000})")
        << QByteArray(R"({"success":true,"message":"ended","callId":"call-1","reason":"USER_HANGUP","duration":65000})")
        << "success=true call=call-1 reason=USER_HANGUP duration=65000";
}

void TestMessagingApi::webrtcApi()
{
    runEndpointRow();
}

void TestMessagingApi::defaultApi_data()
{
    addEndpointColumns();
    const QString issueResult = "issue=ISS-1 type=SELLER_BUYER_COMMUNICATION status=REPLIED reply=we are on it";
    QTest::newRow("createIssue")
        << QByteArray("POST") << QByteArray("/api/customer-issues") << QByteArray()
        << QByteArray(R"({"issueType":"SELLER_BUYER_COMMUNICATION","content":"scam report"})")
        << QByteArray(
               R"({"id":"ISS-1","issueType":"SELLER_BUYER_COMMUNICATION","content":"scam report","status":"PENDING"})")
        << "issue=ISS-1 type=SELLER_BUYER_COMMUNICATION status=PENDING reply=null";
    // Every key goes out, null where nothing was set; a category or stage outside the lists reads as none.
    QTest::newRow("searchIssues")
        << QByteArray("POST") << QByteArray("/api/customer-issues/search") << QByteArray()
        << QByteArray(
               R"({"page":1,"size":50,"startDate":null,"endDate":null,"keyword":null,"sortBy":null,)"
               R"("sortDirection":null,"issueId":null,"userId":null,"username":null,"issueType":null,"status":null,)"
               R"("operatorId":null,"operatorName":null})")
        << QByteArray(R"({"totalElements":2,"content":[)") + kIssue
               + R"(,7,{"id":"ISS-2","issueType":"ACCOUNT_SECURITY_SCAM","status":"ESCALATED"}],"number":0})"
        << "total=2 2 [" + issueResult + "; issue=ISS-2 type=null status=null reply=null]";
    QTest::newRow("getIssue") << QByteArray("GET") << QByteArray("/api/customer-issues/ISS-1") << QByteArray()
                              << QByteArray() << QByteArray(kIssue) << issueResult;
    QTest::newRow("replyIssue") << QByteArray("POST") << QByteArray("/api/customer-issues/ISS-1/reply") << QByteArray()
                                << QByteArray(R"({"reply":"we are on it"})") << QByteArray(kIssue) << issueResult;
    QTest::newRow("closeIssue") << QByteArray("POST") << QByteArray("/api/customer-issues/ISS-1/close") << QByteArray()
                                << QByteArray() << QByteArray(R"({"id":"ISS-1","status":"CLOSED"})")
                                << "issue=ISS-1 type=null status=CLOSED reply=null";
}

void TestMessagingApi::defaultApi()
{
    runEndpointRow();
}

void TestMessagingApi::mcpUserConnectorApi_data()
{
    addEndpointColumns();
    QTest::newRow("config")
        << QByteArray("GET") << QByteArray("/api/mcp/user/connector/config") << QByteArray() << QByteArray()
        << QByteArray(R"({"name":"Porlu Market","url":"https:\/\/api.porlu.test/mcp","description":"d",)"
                      R"("recommendedScopes":["market.read","orders.write"],"knownLimitations":"none","warnings":[]})")
        << "name=Porlu Market url=https://api.porlu.test/mcp scopes=[market.read, orders.write] limits=[] warnings=[]";
    // A recommended action in the form of a bare action reads as a reason with every field absent.
    QTest::newRow("readiness")
        << QByteArray("GET") << QByteArray("/api/mcp/user/connector/readiness") << QByteArray() << QByteArray()
        << QByteArray(R"({"connector":{"name":"Porlu","url":"https:\/\/api.porlu.test/mcp","oauthMetadataReady":true},)"
                      R"("account":{"loggedIn":true,"passkeyCredentialCount":2.5,"hasTelegramBinding":true,)"
                      R"("recoveryAdvisory":{"shouldPrompt":false,"severity":"LOW"}},)"
                      R"("oauth":{"authorizationReady":true,"supportedScopes":["market.read"]},)"
                      R"("chatgpt":{"connectionStatus":"authorized","lastSeenAt":"2024-05-01T08:30:00Z"},)"
                      R"("blockingReasons":[{"code":"NO_GRANT","severity":"HIGH","title":"t","message":"m",)"
                      R"("action":{"type":"ROUTE","label":"Connect","route":"\/help\/assistant"}},3],)"
                      R"("recommendedActions":[{"type":"ROUTE","label":"x","route":"\/y"}]})")
        << "connector=https://api.porlu.test/mcp telegram=true advice=LOW scopes=[market.read] "
           "chatgpt=authorized/2024-05-01 08:30:00.000Z block:NO_GRANT:/help/assistant next:null:null";
    QTest::newRow("grants")
        << QByteArray("GET") << QByteArray("/api/mcp/user/connector/grants") << QByteArray() << QByteArray()
        << QByteArray(
               R"({"items":[{"id":"g-1","clientName":"ChatGPT","clientId":"c1","scopes":["market.read"],)"
               R"("createdAt":0,"active":true,"revocable":true},"x",{"id":"g-2","scopes":"market.read","active":false}]})")
        << "2 [g-1 ChatGPT [market.read] active=true revocable=true; g-2 null [] active=false revocable=null]";
    QTest::newRow("revokeGrant") << QByteArray("DELETE") << QByteArray("/api/mcp/user/connector/grants/g-1")
                                 << QByteArray() << QByteArray() << QByteArray(R"({"revoked":true})") << "done";
}

void TestMessagingApi::mcpUserConnectorApi()
{
    runEndpointRow();
}

void TestMessagingApi::autoReplyApi_data()
{
    addEndpointColumns();
    const QString ruleResult =
        "rule=7 Shipping keyword=ship priority=5 enabled=true hits=12 created=2024-01-01 00:00:00.000Z";
    const QByteArray sentRule =
        R"("name":"Shipping","description":null,"keyword":"ship","replyContent":"2 days","priority":5,)"
        R"("enabled":true,)";
    const QByteArray sentTimes =
        R"("lastHitTime":null,"createdAt":"2024-05-01T08:30:00.000Z","updatedAt":"2024-05-01T08:30:00.000Z"})";
    QTest::newRow("searchConfigs")
        << QByteArray("POST") << QByteArray("/api/admin/auto-reply/configs/search") << QByteArray()
        << QByteArray(R"({"name":null,"keyword":"ship","enabled":null,"minPriority":null,"maxPriority":null,)"
                      R"("minHitCount":null,"maxHitCount":null,"page":0,"size":20,"sortBy":null,"sortDirection":null})")
        << QByteArray(R"({"totalElements":1,"content":[)") + kRule + R"(,"x"]})"
        << "total=1 1 [" + ruleResult + "]";
    QTest::newRow("createConfig") << QByteArray("POST") << QByteArray("/api/admin/auto-reply/configs") << QByteArray()
                                  << QByteArray(R"({"id":0,)") + sentRule + R"("hitCount":0,)" + sentTimes
                                  << QByteArray(kRule) << ruleResult;
    QTest::newRow("updateReplyConfig") << QByteArray("PUT") << QByteArray("/api/admin/auto-reply/configs/7")
                                       << QByteArray()
                                       << QByteArray(R"({"id":7,)") + sentRule + R"("hitCount":12,)" + sentTimes
                                       << QByteArray(kRule) << ruleResult;
    QTest::newRow("toggleConfig") << QByteArray("PUT") << QByteArray("/api/admin/auto-reply/configs/7/toggle")
                                  << QByteArray("enabled=false") << QByteArray() << QByteArray(kRule) << ruleResult;
    QTest::newRow("deleteConfig") << QByteArray("DELETE") << QByteArray("/api/admin/auto-reply/configs/7")
                                  << QByteArray() << QByteArray()
                                  << QByteArray(R"({"message":"deleted","id":7,"timestamp":"2024-05-01T08:30:00Z"})")
                                  << "deleted id=7 at=2024-05-01 08:30:00.000Z";
    // A count given as text reads as absent.
    QTest::newRow("getStats1")
        << QByteArray("GET") << QByteArray("/api/admin/auto-reply/stats") << QByteArray() << QByteArray()
        << QByteArray(R"({"totalConfigs":3,"enabledConfigs":2,"disabledConfigs":1,"totalHitCount":"40",)"
                      R"("lastUpdated":0})")
        << "rules=3 on=2 off=1 hits=null updated=1970-01-01 00:00:00.000Z";
    QTest::newRow("resetStats") << QByteArray("POST") << QByteArray("/api/admin/auto-reply/stats/reset") << QByteArray()
                                << QByteArray()
                                << QByteArray(
                                       R"({"message":"reset","timestamp":"2024-05-01T08:30:00Z","resetCount":3})")
                                << "reset reset=3 at=2024-05-01 08:30:00.000Z";
}

void TestMessagingApi::autoReplyApi()
{
    runEndpointRow();
}

void TestMessagingApi::knowledgeApi_data()
{
    addEndpointColumns();
    QTest::newRow("listKnowledge")
        << QByteArray("GET") << QByteArray("/api/admin/knowledge") << QByteArray() << QByteArray()
        << QByteArray(R"({"success":true,"data":[{"id":"k-1","title":"Returns","content":"c","source":"faq",)"
                      R"("createdAt":"2024-05-01 08:30","distance":1},2,{"id":"k-2","createdAt":17}]})")
        << "2 [k-1 Returns source=faq created=2024-05-01 08:30 distance=1.0; k-2 null source=null created=null "
           "distance=null]";
    QTest::newRow("searchKnowledge") << QByteArray("GET") << QByteArray("/api/admin/knowledge/search")
                                     << QByteArray("q=return+policy%26fees") << QByteArray()
                                     << QByteArray(R"({"success":true,"data":[]})") << "success=true found=0";
    QTest::newRow("addKnowledge") << QByteArray("POST") << QByteArray("/api/admin/knowledge") << QByteArray()
                                  << QByteArray(R"({"title":"Returns","content":"Within 7 days","source":null})")
                                  << QByteArray(R"({"success":true,"message":"ok","code":"200","data":"k-3"})")
                                  << "success=true id=k-3";
    QTest::newRow("deleteKnowledge") << QByteArray("DELETE") << QByteArray("/api/admin/knowledge/k-1") << QByteArray()
                                     << QByteArray() << QByteArray(R"({"success":true,"data":null})")
                                     << "success=true data=null";
    QTest::newRow("countKnowledge") << QByteArray("GET") << QByteArray("/api/admin/knowledge/count") << QByteArray()
                                    << QByteArray() << QByteArray(R"({"success":true,"data":12})") << "count=12";
    QTest::newRow("listPendingKnowledgeQuestions")
        << QByteArray("GET") << QByteArray("/api/admin/knowledge/pending") << QByteArray("status=RESOLVED")
        << QByteArray()
        << QByteArray(
               R"({"success":true,"data":[{"id":5,"question":"Refund time?","groupId":-1001234,"askedBy":"tg_user",)"
               R"("status":"RESOLVED","resolvedAt":0}]})")
        << "1 [5 Refund time? by tg_user status=RESOLVED resolved=1970-01-01 00:00:00.000Z]";
    // A count written as text is no count.
    QTest::newRow("countPendingKnowledgeQuestions")
        << QByteArray("GET") << QByteArray("/api/admin/knowledge/pending/count") << QByteArray() << QByteArray()
        << QByteArray(R"({"data":"3"})") << "count=null";
    QTest::newRow("resolvePendingKnowledgeQuestion")
        << QByteArray("POST") << QByteArray("/api/admin/knowledge/pending/5/resolve") << QByteArray()
        << QByteArray(R"({"answer":"Yes, within 7 days","addToKnowledge":true})")
        << QByteArray(R"({"success":true,"data":{"id":5,"status":"RESOLVED","knowledgeId":"k-9"}})")
        << "status=RESOLVED knowledge=k-9";
    QTest::newRow("ignorePendingKnowledgeQuestion")
        << QByteArray("POST") << QByteArray("/api/admin/knowledge/pending/5/ignore") << QByteArray() << QByteArray()
        << QByteArray(R"({"success":true})") << "success=true";
}

void TestMessagingApi::knowledgeApi()
{
    runEndpointRow();
}

void TestMessagingApi::telegramApi_data()
{
    addEndpointColumns();
    // A personality in mixed case is outside its list and reads as none.
    const QString groupResult =
        "group=-1001234 supergroup purpose=SELLER_COMMUNITY raid=WATCH reply=ACTIVE personality=null";
    QTest::newRow("getGroups") << QByteArray("GET") << QByteArray("/api/admin/telegram-monitor/groups") << QByteArray()
                               << QByteArray() << QByteArray("[") + kGroup + "]"
                               << "1 [" + groupResult + "]";
    QTest::newRow("getGroupDetail")
        << QByteArray("GET") << QByteArray("/api/admin/telegram-monitor/groups/-1001234/detail")
        << QByteArray("userLimit=20&messageLimit=100") << QByteArray()
        << QByteArray(R"({"activity":)") + kActivity
               + R"(,"activeUsers":[{"userId":1,"messageCount":9}],)"
                 R"("messages":[{"groupId":-1001234,"messageType":"TEXT","messageText":"hi","sentAt":0},1]})"
        << "perHour=90 users=1 [1:9] messages=1 [TEXT:hi]";
    QTest::newRow("getRoutingStatus")
        << QByteArray("GET") << QByteArray("/api/admin/telegram-monitor/routing-status") << QByteArray() << QByteArray()
        << QByteArray(R"({"telegramChannelId":"@porlu_ops","telegramChannelGroupId":-1009,"notificationTarget":)")
               + kGroup + R"(,"operationsNotificationGroups":[)" + kGroup
               + R"(,"x"],"publicCommunityGroups":null,"healthy":false,"checksPassed":["CHANNEL_SET"],"problems":"none",)"
                 R"("warnings":["TARGET_IS_SELLER_GROUP"],"checkedAt":0})"
        << "channel=@porlu_ops/-1009 target=-1001234 ops=1 public=0 healthy=false passed=[CHANNEL_SET] problems=[] "
           "warnings=[TARGET_IS_SELLER_GROUP]";
    QTest::newRow("editGroup")
        << QByteArray("POST") << QByteArray("/api/admin/telegram-monitor/groups/-1001234/edit") << QByteArray()
        << QByteArray(
               R"({"aiChatEnabled":false,"groupPurpose":null,"moderationEnabled":null,"replyMode":null,)"
               R"("messageCountThreshold":null,"minIntervalMinutes":null,"personality":null,"customPrompt":null})")
        << QByteArray(kGroup) << groupResult;
    QTest::newRow("simulateGroupMessage")
        << QByteArray("POST") << QByteArray("/api/admin/telegram-monitor/groups/-1001234/ai-simulate") << QByteArray()
        << QByteArray(R"({"triggerText":"any deals?","contextLimit":5,"previewOnly":true})")
        << QByteArray(
               R"({"groupId":-1001234,"promptPreview":{"groupId":-1001234,"manualPromptEnabled":false,)"
               R"("systemPrompt":"You are Porlu","goal":"reply","contextMessages":["a","b"],"triggerMessage":"any deals?",)"
               R"("finalUserPrompt":"a b any deals?"},"generatedMessage":null})")
        << "group=-1001234 manual=false goal=reply context=[a, b] final=a b any deals? generated=null";
}

void TestMessagingApi::telegramApi()
{
    runEndpointRow();
}

void TestMessagingApi::communityPartnerApi_data()
{
    addEndpointColumns();
    const QString applicationResult = "application=42 group=-1001234 status=PENDING created=1970-01-01 00:00:00.000Z";
    const QString invitationResult =
        "invitation=8 status=OPENED link=https://t.me/porlu_bot?startapp=partner_invite_T0K";
    QTest::newRow("listMyPartners") << QByteArray("GET") << QByteArray("/api/community-partners/me") << QByteArray()
                                    << QByteArray() << QByteArray("[") + kPartner + "]"
                                    << "1 [partner=3 group=-1001234 rate=5 status=ACTIVE]";
    QTest::newRow("mySummary")
        << QByteArray("GET") << QByteArray("/api/community-partners/me/summary") << QByteArray() << QByteArray()
        << QByteArray(R"({"telegramLinked":true,"partner":true,"ledgerCount":4,"pendingCommissionAmount":"12.5",)"
                      R"("payableCommissionAmount":3,"paidCommissionAmount":null,"settlementCurrency":"USDT",)"
                      R"("statuses":["ACTIVE","active",3,"PAUSED"]})")
        << "partner=true ledgers=4 pending=12.5 payable=3 paid=null USDT statuses=[ACTIVE, PAUSED]";
    QTest::newRow("myLedgers")
        << QByteArray("GET") << QByteArray("/api/community-partners/me/ledgers")
        << QByteArray("status=PAID&page=2&size=20") << QByteArray()
        << QByteArray(R"({"content":[{"id":1,"orderId":"ORD-1","baseAmount":"100","commissionRate":0.05,)"
                      R"("commissionAmount":" 5.00 ","currency":"USDT","status":"PAID","source":"ORDER_COMPLETED"}],)"
                      R"("number":2,"last":true})")
        << "number=2 last=true 1 [ORD-1 5.0 of 100 USDT PAID source=ORDER_COMPLETED]";
    QTest::newRow("listMyApplications") << QByteArray("GET") << QByteArray("/api/community-partners/me/applications")
                                        << QByteArray() << QByteArray() << QByteArray("[") + kApplication + "]"
                                        << "1 [" + applicationResult + "]";
    QTest::newRow("submitMyApplication")
        << QByteArray("POST") << QByteArray("/api/community-partners/me/applications") << QByteArray()
        << QByteArray(
               R"({"telegramGroupId":-1001234,"telegramGroupTitle":"Sellers","displayName":"Ann","applicantNotes":null})")
        << QByteArray(kApplication) << applicationResult;
    QTest::newRow("cancelMyApplication") << QByteArray("POST")
                                         << QByteArray("/api/community-partners/me/applications/42/cancel")
                                         << QByteArray() << QByteArray() << QByteArray(kApplication)
                                         << applicationResult;
    QTest::newRow("openInvitation") << QByteArray("POST") << QByteArray("/api/community-partners/invitations/T0K/open")
                                    << QByteArray() << QByteArray() << QByteArray(kInvitation) << invitationResult;
    QTest::newRow("applyInvitation") << QByteArray("POST")
                                     << QByteArray("/api/community-partners/invitations/T0K/apply") << QByteArray()
                                     << QByteArray(
                                            R"({"telegramGroupTitle":null,"displayName":"Ann","applicantNotes":"hi"})")
                                     << QByteArray(kApplication) << applicationResult;
}

void TestMessagingApi::communityPartnerApi()
{
    runEndpointRow();
}

void TestMessagingApi::communityPartnerAdminApi_data()
{
    addEndpointColumns();
    const QString partnerResult = "partner=3 group=-1001234 rate=5 status=ACTIVE";
    const QString applicationResult = "application=42 group=-1001234 status=PENDING created=1970-01-01 00:00:00.000Z";
    const QString invitationResult =
        "invitation=8 status=OPENED link=https://t.me/porlu_bot?startapp=partner_invite_T0K";
    QTest::newRow("listPartners") << QByteArray("GET") << QByteArray("/api/admin/community-partners") << QByteArray()
                                  << QByteArray()
                                  << QByteArray("[") + kPartner
                                         + R"(,{"id":4,"commissionRate":0.05,"status":"SUSPENDED"}])"
                                  << "2 [" + partnerResult + "; partner=4 group=null rate=0.05 status=null]";
    QTest::newRow("upsertTelegramGroupPartner")
        << QByteArray("POST") << QByteArray("/api/admin/community-partners/telegram-group") << QByteArray()
        << QByteArray(
               R"({"telegramGroupId":-1001234,"telegramGroupTitle":null,"telegramOwnerUserId":null,"displayName":null,)"
               R"("commissionRate":7.5,"settlementDelayDays":null,"settlementCurrency":null,"notes":null})")
        << QByteArray(kPartner) << partnerResult;
    QTest::newRow("updateStatus1") << QByteArray("POST") << QByteArray("/api/admin/community-partners/42/status")
                                   << QByteArray("status=PAUSED") << QByteArray() << QByteArray(kPartner)
                                   << partnerResult;
    QTest::newRow("listApplications") << QByteArray("GET") << QByteArray("/api/admin/community-partners/applications")
                                      << QByteArray("status=PENDING") << QByteArray()
                                      << QByteArray("[") + kApplication + "]"
                                      << "1 [" + applicationResult + "]";
    QTest::newRow("approveApplication")
        << QByteArray("POST") << QByteArray("/api/admin/community-partners/applications/42/approve") << QByteArray()
        << QByteArray(R"({"telegramGroupTitle":null,"displayName":null,"commissionRate":5,"settlementDelayDays":7,)"
                      R"("settlementCurrency":"USDT","reviewNotes":null})")
        << QByteArray(kApplication) << applicationResult;
    QTest::newRow("rejectApplication") << QByteArray("POST")
                                       << QByteArray("/api/admin/community-partners/applications/42/reject")
                                       << QByteArray() << QByteArray(R"({"reviewNotes":null})")
                                       << QByteArray(kApplication) << applicationResult;
    QTest::newRow("listInvitations") << QByteArray("GET") << QByteArray("/api/admin/community-partners/invitations")
                                     << QByteArray() << QByteArray() << QByteArray("[") + kInvitation + "]"
                                     << "1 [" + invitationResult + "]";
    QTest::newRow("createInvitation")
        << QByteArray("POST") << QByteArray("/api/admin/community-partners/invitations") << QByteArray()
        << QByteArray(R"({"telegramGroupId":-1001234,"telegramGroupTitle":null,"expectedOwnerTelegramUserId":null,)"
                      R"("expectedOwnerUsername":"ann_tg","displayName":null,"expiresInDays":30,"notes":null})")
        << QByteArray(kInvitation) << invitationResult;
    QTest::newRow("cancelInvitation") << QByteArray("POST")
                                      << QByteArray("/api/admin/community-partners/invitations/8/cancel")
                                      << QByteArray() << QByteArray() << QByteArray(kInvitation) << invitationResult;
    const QString evaluationResult = "evaluation=11 buyers=12.5 gmv=1500.75 commission=75.04 confidence=MEDIUM "
                                     "recommendation=TEST_SMALL at=2024-05-01 08:30:00.000Z";
    QTest::newRow("listGroupPotentials") << QByteArray("GET")
                                         << QByteArray("/api/admin/community-partners/group-evaluations")
                                         << QByteArray("limit=20") << QByteArray()
                                         << QByteArray("[") + kEvaluation + "]"
                                         << "1 [" + evaluationResult + "]";
    QTest::newRow("evaluateGroupPotential")
        << QByteArray("POST") << QByteArray("/api/admin/community-partners/group-evaluations") << QByteArray()
        << QByteArray(
               R"({"telegramGroupId":-1001234,"memberCount":5000,"dailyActiveEstimate":null,"topic":null,)"
               R"("topicMatchScore":80,"ownerTrustScore":null,"spamRiskScore":null,"fakeMemberRiskScore":null,)"
               R"("mismatchRiskScore":null,"commissionRate":5.5,"expectedAov":null,"clickRate":null,)"
               R"("registrationRate":null,"firstOrderRate":null,"completionRate":null,"evaluationSource":"MANUAL_INPUT",)"
               R"("notes":null})")
        << QByteArray(kEvaluation) << evaluationResult;
}

void TestMessagingApi::communityPartnerAdminApi()
{
    runEndpointRow();
}

void TestMessagingApi::classWithoutEndpointsHoldsTheClient()
{
    // Every endpoint of the nine classes has its row above.
    QCOMPARE(messagingApiInvokers().size(), size_t(65));
    SseTestApi sse(*m_client);
    QCOMPARE(&sse.apiClient, m_client.get());
    QCOMPARE(&SseTestApi().apiClient, &ApiClient::defaultApiClient());
    QCOMPARE(&ChatApi().apiClient, &ApiClient::defaultApiClient());
}

// ---- endpoint behaviour --------------------------------------------------------------------------------------

void TestMessagingApi::pathAndQueryEncoding()
{
    // An invitation token from a launch link stays one segment: no extra segment, no query.
    CommunityPartnerApi partners(*m_client);
    m_server->on("POST", "/api/community-partners/invitations/a%2Fb%3Fc%3Dd%20e%23f/open",
                 CannedReply{.status = 200, .body = "{}"});
    QVERIFY(runTask(partners.openInvitation("a/b?c=d e#f")).ok());
    QCOMPARE(m_server->lastRequest().path,
             QByteArray("/api/community-partners/invitations/a%2Fb%3Fc%3Dd%20e%23f/open"));
    QVERIFY(!m_server->lastRequest().hasQuery);
    m_server->on("POST", "/api/community-partners/invitations/..%2F..%2Fadmin/apply",
                 CannedReply{.status = 200, .body = "{}"});
    QVERIFY(runTask(partners.applyInvitation("../../admin", CommunityPartnerInvitationApplyRequest{})).ok());
    QCOMPARE(m_server->lastRequest().path, QByteArray("/api/community-partners/invitations/..%2F..%2Fadmin/apply"));
    QVERIFY(!m_server->lastRequest().hasQuery);

    // Text ids of entries, sessions, issues and grants likewise.
    m_server->on("DELETE", "/api/admin/knowledge/faq%2F12", CannedReply{.status = 200, .body = "{}"});
    QVERIFY(runTask(KnowledgeApi(*m_client).deleteKnowledge("faq/12")).ok());
    QCOMPARE(m_server->lastRequest().path, QByteArray("/api/admin/knowledge/faq%2F12"));
    m_server->on("PUT", "/api/chat/sessions/7_9%3Fx%3D1/read", CannedReply{.status = 200});
    QVERIFY(runTask(ChatApi(*m_client).markSessionRead("7_9?x=1", 3)).ok());
    QCOMPARE(m_server->lastRequest().query, QByteArray("messageId=3"));
    m_server->on("GET", "/api/customer-issues/%E5%95%8F%E9%A1%8C%201", CannedReply{.status = 200, .body = "{}"});
    QVERIFY(runTask(DefaultApi(*m_client).getIssue(QString::fromUtf8("問題 1"))).ok());
    m_server->on("DELETE", "/api/mcp/user/connector/grants/g%2F1", CannedReply{.status = 204});
    QVERIFY(runTask(McpUserConnectorApi(*m_client).revokeGrant("g/1")).ok());
    QCOMPARE(m_server->lastRequest().path, QByteArray("/api/mcp/user/connector/grants/g%2F1"));

    // A query value is one URL query component.
    m_server->onJson("GET", "/api/admin/knowledge/search", "{}");
    QVERIFY(runTask(KnowledgeApi(*m_client).searchKnowledge(QString::fromUtf8("退貨 & 運費=?"))).ok());
    QCOMPARE(m_server->lastRequest().query, QByteArray("q=%E9%80%80%E8%B2%A8+%26+%E9%81%8B%E8%B2%BB%3D%3F"));

    // The session filter travels as its text form, with every member set.
    m_server->onJson("GET", "/api/chat/sessions", "{}");
    QVERIFY(runTask(ChatApi(*m_client).listSessions(ChatSessionQueryParam{
                        .userId = 7, .unreadOnly = true, .pinnedOnly = false, .page = 2, .size = 50}))
                .ok());
    QCOMPARE(m_server->lastRequest().query,
             QByteArray("queryParam=ChatSessionQueryParam%5BuserId%3D7%2C+unreadOnly%3Dtrue%2C+pinnedOnly%3Dfalse%2C"
                        "+page%3D2%2C+size%3D50%5D"));

    // Query pairs keep the order of the table.
    m_server->onJson("GET", "/api/admin/telegram-monitor/groups/5/detail",
                     R"({"activity":)" + QByteArray(kActivity) + "}");
    QVERIFY(runTask(TelegramApi(*m_client).getGroupDetail(5, 3, 7)).ok());
    QCOMPARE(m_server->lastRequest().query, QByteArray("userLimit=3&messageLimit=7"));
    m_server->on("PUT", "/api/admin/auto-reply/configs/7/toggle", CannedReply{.status = 200, .body = kRule});
    QVERIFY(runTask(AutoReplyApi(*m_client).toggleConfig(7, true)).ok());
    QCOMPARE(m_server->lastRequest().query, QByteArray("enabled=true"));
}

void TestMessagingApi::optionalQueriesStayOut()
{
    m_server->onJson("GET", "/api/admin/knowledge/pending", R"({"data":[]})");
    QVERIFY(runTask(KnowledgeApi(*m_client).listPendingKnowledgeQuestions()).ok());
    QVERIFY(!m_server->lastRequest().hasQuery);

    m_server->onJson("GET", "/api/community-partners/me/ledgers", "{}");
    QVERIFY(runTask(CommunityPartnerApi(*m_client).myLedgers(0)).ok());
    QCOMPARE(m_server->lastRequest().query, QByteArray("page=0&size=20"));

    m_server->onJson("GET", "/api/admin/community-partners/applications", "[]");
    const auto applications = runTask(CommunityPartnerAdminApi(*m_client).listApplications());
    QVERIFY(applications.ok());
    QVERIFY((*applications.value)->isEmpty());
    QVERIFY(!m_server->lastRequest().hasQuery);

    m_server->onJson("GET", "/api/admin/community-partners/invitations", "[]");
    QVERIFY(runTask(CommunityPartnerAdminApi(*m_client).listInvitations(QStringLiteral("EXPIRED"))).ok());
    QCOMPARE(m_server->lastRequest().query, QByteArray("status=EXPIRED"));
}

void TestMessagingApi::statusHandling()
{
    ChatApi chat(*m_client);
    // A call without a result ignores any body below 400 and carries the body text above.
    m_server->on("DELETE", "/api/chat/messages/5", CannedReply{.status = 404, .body = R"({"code":"NOT_FOUND"})"});
    auto deleted = runTask(chat.deleteMessage(5));
    QVERIFY(deleted.failedWith<ApiException>());
    QCOMPARE(deleted.errorAs<ApiException>()->code(), 404);
    QCOMPARE(deleted.errorAs<ApiException>()->message(), QStringLiteral(R"({"code":"NOT_FOUND"})"));
    m_server->on("POST", "/api/chat/typing/start", CannedReply{.status = 204});
    QVERIFY(runTask(chat.startTyping(1)).ok());

    // An empty body, or status 204 with a body, gives no result.
    CommunityPartnerApi partners(*m_client);
    m_server->on("GET", "/api/community-partners/me/summary",
                 CannedReply{.status = 204, .body = R"({"partner":true})"});
    auto summary = runTask(partners.mySummary());
    QVERIFY(summary.ok());
    QVERIFY(!summary.value->has_value());
    m_server->on("GET", "/api/community-partners/me/summary", CannedReply{.status = 200, .body = ""});
    summary = runTask(partners.mySummary());
    QVERIFY(summary.ok());
    QVERIFY(!summary.value->has_value());
    m_server->on("GET", "/api/community-partners/me/summary", CannedReply{.status = 403, .body = "Forbidden"});
    summary = runTask(partners.mySummary());
    QVERIFY(summary.failedWith<ApiException>());
    QCOMPARE(summary.errorAs<ApiException>()->code(), 403);
    QCOMPARE(summary.errorAs<ApiException>()->message(), QStringLiteral("Forbidden"));

    m_server->on("POST", "/api/customer-issues/ISS-1/reply", CannedReply{.status = 204});
    const auto reply = runTask(DefaultApi(*m_client).replyIssue("ISS-1", ReplyIssueParam{.reply = "ok"}));
    QVERIFY(reply.ok());
    QVERIFY(!reply.value->has_value());
    m_server->on("GET", "/api/admin/knowledge/count", CannedReply{.status = 200, .body = ""});
    const auto count = runTask(KnowledgeApi(*m_client).countKnowledge());
    QVERIFY(count.ok());
    QVERIFY(!count.value->has_value());
    m_server->on("DELETE", "/api/admin/auto-reply/configs/7", CannedReply{.status = 204});
    const auto removed = runTask(AutoReplyApi(*m_client).deleteConfig(7));
    QVERIFY(removed.ok());
    QVERIFY(!removed.value->has_value());
    m_server->on("GET", "/api/admin/telegram-monitor/groups", CannedReply{.status = 200, .body = ""});
    const auto noGroups = runTask(TelegramApi(*m_client).getGroups());
    QVERIFY(noGroups.ok());
    QVERIFY(!noGroups.value->has_value());
    m_server->on("POST", "/api/webrtc/hangup", CannedReply{.status = 500, .body = "down"});
    const auto hangup = runTask(WebrtcApi(*m_client).hangupCall(WebRTCHangupDto{.toUserId = 9}));
    QVERIFY(hangup.failedWith<ApiException>());
    QCOMPARE(hangup.errorAs<ApiException>()->code(), 500);
}

void TestMessagingApi::undecodableBodies()
{
    // JSON that is no object is no record: a type failure, not an ApiException.
    for (const QByteArray &body : {QByteArray("[]"), QByteArray("null"), QByteArray("\"x\""), QByteArray("3")}) {
        m_server->onJson("GET", "/api/customer-issues/ISS-1", body);
        const auto out = runTask(DefaultApi(*m_client).getIssue("ISS-1"));
        QVERIFY2(out.failedWith<TypeError>(), body.constData());
    }
    m_server->onJson("GET", "/api/mcp/user/connector/grants", R"({"items":[{"id":"g","scopes":["a",1]}]})");
    QVERIFY(runTask(McpUserConnectorApi(*m_client).grants()).failedWith<TypeError>());

    // Lists: an empty array, a number inside, an object instead of an array.
    TelegramApi telegram(*m_client);
    m_server->onJson("GET", "/api/admin/telegram-monitor/groups", "[]");
    auto groups = runTask(telegram.getGroups());
    QVERIFY(groups.ok());
    QVERIFY((*groups.value)->isEmpty());
    m_server->onJson("GET", "/api/admin/telegram-monitor/groups", QByteArray("[") + kGroup + ",1]");
    QVERIFY(runTask(telegram.getGroups()).failedWith<TypeError>());
    m_server->onJson("GET", "/api/admin/telegram-monitor/groups", kGroup);
    groups = runTask(telegram.getGroups());
    QVERIFY(groups.failedWith<ApiException>());
    QCOMPARE(groups.errorAs<ApiException>()->code(), 500);
    QCOMPARE(groups.errorAs<ApiException>()->message(),
             QStringLiteral("Could not find a suitable class for deserialization"));
    // One group with a raid mode outside its list fails the whole answer.
    QByteArray lockedDown = kGroup;
    lockedDown.replace("\"WATCH\"", "\"lockdown\"");
    m_server->onJson("GET", "/api/admin/telegram-monitor/groups", "[" + lockedDown + "]");
    QVERIFY(runTask(telegram.getGroups()).failedWith<NullCheckError>());
    m_server->onJson("GET", "/api/community-partners/me", QByteArray("[") + kPartner + ",1]");
    QVERIFY(runTask(CommunityPartnerApi(*m_client).listMyPartners()).failedWith<TypeError>());
    m_server->onJson("GET", "/api/admin/community-partners/group-evaluations",
                     R"([{"id":1},{"expectedGmv30d":"lots"}])");
    const auto evaluations = runTask(CommunityPartnerAdminApi(*m_client).listGroupPotentials());
    QVERIFY(evaluations.failedWith<ApiException>());
    QCOMPARE(evaluations.errorAs<ApiException>()->code(), 500);

    // An amount that is no number fails the call as ApiException 500; inside a page it fails the page.
    m_server->onJson("GET", "/api/community-partners/me/summary", R"({"pendingCommissionAmount":"a lot"})");
    auto summary = runTask(CommunityPartnerApi(*m_client).mySummary());
    QVERIFY(summary.failedWith<ApiException>());
    QCOMPARE(summary.errorAs<ApiException>()->code(), 500);
    QCOMPARE(summary.errorAs<ApiException>()->message(), QStringLiteral("Exception during deserialization."));
    m_server->onJson("GET", "/api/community-partners/me/ledgers",
                     R"({"content":[{"id":1,"baseAmount":1},{"id":2,"baseAmount":true}]})");
    const auto ledgers = runTask(CommunityPartnerApi(*m_client).myLedgers(0));
    QVERIFY(ledgers.failedWith<ApiException>());
    QCOMPARE(ledgers.errorAs<ApiException>()->code(), 500);

    // A detail without activity, or a simulation without its preview, does not decode.
    m_server->onJson("GET", "/api/admin/telegram-monitor/groups/5/detail", R"({"activeUsers":[]})");
    QVERIFY(runTask(telegram.getGroupDetail(5, 20, 100)).failedWith<NullCheckError>());
    m_server->onJson("POST", "/api/admin/telegram-monitor/groups/5/ai-simulate", R"({"groupId":5,"promptPreview":[]})");
    QVERIFY(runTask(telegram.simulateGroupMessage(5, GroupAiSimulationRequest{})).failedWith<NullCheckError>());
    // A malformed body is a decoding failure of its own.
    m_server->onJson("GET", "/api/mcp/user/connector/config", "{\"name\":");
    const auto config = runTask(McpUserConnectorApi(*m_client).config());
    QVERIFY(config.failed());
    QVERIFY(!config.failedWith<TypeError>());
}

void TestMessagingApi::refusedMessageKeepsItsReply()
{
    const QByteArray refusal = R"({"messageId":null,"sessionId":"0_7","sseStatus":"AUTO_REPLY_OFFLINE",)"
                               R"("errorMessage":"assistant offline","humanSupportRequired":true})";
    m_server->on("POST", "/api/chat/messages", CannedReply{.status = 503, .body = refusal});
    const auto sent = runTask(ChatApi(*m_client).sendMessage(ChatMessageDTO{.receiverId = 0, .content = "help"}));
    QVERIFY(sent.failedWith<ApiException>());
    const ApiException &failure = *sent.errorAs<ApiException>();
    QCOMPARE(failure.code(), 503);
    const auto reply = messaging::sendReplyInFailure(failure);
    QVERIFY(reply);
    QCOMPARE(reply->sseStatus, std::optional<MessageSendResponseDTOSseStatusEnum>(
                                   MessageSendResponseDTOSseStatusEnum::AUTO_REPLY_OFFLINE));
    QCOMPARE(reply->humanSupportRequired, std::optional<bool>(true));
    QVERIFY(messaging::asksToReconnectEventStream(reply));

    // Anything else in the body gives no reply, and never a failure of its own.
    QVERIFY(!messaging::sendReplyInFailure(ApiException(500, "Internal Server Error")));
    QVERIFY(!messaging::sendReplyInFailure(ApiException(400, "[1,2]")));
    QVERIFY(!messaging::sendReplyInFailure(ApiException(400, "{\"sseStatus\":")));
    QVERIFY(!messaging::sendReplyInFailure(ApiException(400, R"({"sentAt":99999999999999999})")));
    QVERIFY(!messaging::sendReplyInFailure(ApiException(400, R"({"webPushDetails":{"data":{},"title":7}})"))
                 ->webPushDetails->title);
    const auto sentOnline = MessageSendResponseDTO::fromJson(parse(R"({"sseStatus":"SENT"})"));
    QVERIFY(!messaging::asksToReconnectEventStream(sentOnline));
    QVERIFY(!messaging::asksToReconnectEventStream(std::nullopt));
}

// ---- record quirks --------------------------------------------------------------------------------------------

void TestMessagingApi::registryKnowsEveryRecord()
{
    const QStringList names = registeredRecordNames();
    int n = 0;
    for (const char *name : kMessagingApiRecordNames) {
        QVERIFY2(names.contains(QLatin1String(name)), name);
        QVERIFY2(findRecordDecoder(QString::fromLatin1(name)) != nullptr, name);
        ++n;
    }
    QCOMPARE(n, 95);
    // Vocabularies and shared value lists are no records.
    QVERIFY(!names.contains(QStringLiteral("SSEEventRequestEventTypeEnum")));
    QVERIFY(!names.contains(QStringLiteral("TelegramRaidMode")));
    // Records that no endpoint sends or returns decode by name, and so do lists of them.
    const std::any decoded =
        ApiClient::fromJson(parse(R"({"referrerGroupId":12})"), QStringLiteral("TrackReferrerRequest"));
    const auto *referrer = std::any_cast<TrackReferrerRequest>(&decoded);
    QVERIFY(referrer);
    QCOMPARE(referrer->referrerGroupId, 12);
    const std::any list = m_client->deserialize(
        QStringLiteral(R"([{"id":1,"groupId":2,"messageText":"hi","parseMode":"HTML","status":"SENT","pinned":true,)"
                       R"("deleted":false,"createdAt":0},7])"),
        QStringLiteral("List<GroupAnnouncementDTO>"));
    const auto *items = std::any_cast<QList<std::any>>(&list);
    QVERIFY(items);
    QCOMPARE(items->size(), 2);
    QVERIFY(std::any_cast<GroupAnnouncementDTO>(&(*items)[0]));
    QVERIFY(!(*items)[1].has_value());
}

void TestMessagingApi::requiredFields_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");
    const QByteArray sessionKeys = R"("userId":7,"partnerId":0,"userUnreadCount":0,"partnerUnreadCount":0,)"
                                   R"("createdAt":0,"updatedAt":0)";
    QTest::newRow("ChatSession bare") << "ChatSession"
                                      << R"({"id":"0_7","pinned":false,)" + sessionKeys + "}" << true;
    QTest::newRow("ChatSession pinned null") << "ChatSession"
                                             << R"({"id":"0_7","pinned":null,)" + sessionKeys + "}" << false;
    QTest::newRow("ChatSession pinned missing") << "ChatSession"
                                                << R"({"id":"0_7",)" + sessionKeys + "}" << false;
    QTest::newRow("ChatSession id number") << "ChatSession"
                                           << R"({"id":7,"pinned":false,)" + sessionKeys + "}" << false;
    QTest::newRow("ChatSession messages array")
        << "ChatSession"
        << R"({"id":"0_7","pinned":false,"messages":[],)" + sessionKeys + "}" << true;
    QTest::newRow("ChatSession message incomplete")
        << "ChatSession"
        << R"({"id":"0_7","pinned":false,"messages":{"content":[{"id":1}]},)" + sessionKeys + "}" << false;
    QTest::newRow("ChatSession user without username")
        << "ChatSession"
        << R"({"id":"0_7","pinned":false,"currentUser":{"id":7,"role":"USER","status":"ACTIVE","createdAt":0,"updatedAt":0},)"
               + sessionKeys + "}"
        << false;
    QTest::newRow("ChatMessage sessionId number")
        << "ChatMessage"
        << QByteArray(
               R"({"id":1,"senderId":2,"receiverId":3,"sessionId":23,"content":"c","createdAt":0,"updatedAt":0})")
        << false;
    QTest::newRow("ChatMessage updatedAt missing")
        << "ChatMessage"
        << QByteArray(R"({"id":1,"senderId":2,"receiverId":3,"sessionId":"2_3","content":"c","createdAt":0})") << false;
    QTest::newRow("ChatMessageDTO content missing") << "ChatMessageDTO" << QByteArray(R"({"receiverId":0})") << false;
    QTest::newRow("ChatMessageQueryParam sessionId missing")
        << "ChatMessageQueryParam" << QByteArray(R"({"page":0})") << false;
    QTest::newRow("ChatMessageUpdateDTO empty") << "ChatMessageUpdateDTO" << QByteArray("{}") << false;
    QTest::newRow("SSEEventRequest lower case")
        << "SSEEventRequest" << QByteArray(R"({"eventType":"new_message"})") << false;
    QTest::newRow("SSEEventRequest catch-all")
        << "SSEEventRequest" << QByteArray(R"({"eventType":"unknown_default_open_api"})") << true;
    QTest::newRow("SSEEventRequest number") << "SSEEventRequest" << QByteArray(R"({"eventType":16})") << false;
    QTest::newRow("SSEEventRequest unlisted")
        << "SSEEventRequest" << QByteArray(R"({"eventType":"DELIVERY_ORDER_ASSIGNED"})") << false;
    QTest::newRow("SSEEventResponse empty") << "SSEEventResponse" << QByteArray("{}") << true;
    QTest::newRow("WebRTCOfferDto toUserId missing") << "WebRTCOfferDto" << QByteArray(R"({"fromUserId":7})") << false;
    QTest::newRow("WebRTCAnswerDto fromUserId text")
        << "WebRTCAnswerDto" << QByteArray(R"({"fromUserId":"7","toUserId":9})") << false;
    QTest::newRow("WebRTCIceCandidateDto toUserId decimal")
        << "WebRTCIceCandidateDto" << QByteArray(R"({"fromUserId":7,"toUserId":9.5})") << false;
    QTest::newRow("WebRTCHangupDto toUserId null") << "WebRTCHangupDto" << QByteArray(R"({"toUserId":null})") << false;
    QTest::newRow("WebRTCHangupResponseDto empty") << "WebRTCHangupResponseDto" << QByteArray("{}") << true;
    QTest::newRow("CreateIssueParam category outside")
        << "CreateIssueParam" << QByteArray(R"({"issueType":"ACCOUNT_SECURITY_SCAM","content":"c"})") << false;
    QTest::newRow("CreateIssueParam content missing")
        << "CreateIssueParam" << QByteArray(R"({"issueType":"OTHER"})") << false;
    QTest::newRow("ReplyIssueParam reply missing") << "ReplyIssueParam" << QByteArray("{}") << false;
    QTest::newRow("CustomerIssue outside lists")
        << "CustomerIssue" << QByteArray(R"({"issueType":"order_issue","status":"OPEN"})") << true;
    QTest::newRow("AutoReplyConfig priority fraction")
        << "AutoReplyConfig"
        << QByteArray(
               R"({"id":1,"name":"n","keyword":"k","replyContent":"r","priority":1.5,"enabled":true,"hitCount":0,)"
               R"("createdAt":0,"updatedAt":0})")
        << false;
    QTest::newRow("AutoReplyConfig createdAt unparsable")
        << "AutoReplyConfig"
        << QByteArray(R"({"id":1,"name":"n","keyword":"k","replyContent":"r","priority":1,"enabled":true,"hitCount":0,)"
                      R"("createdAt":"last week","updatedAt":0})")
        << false;
    QTest::newRow("AutoReplyConfig lastHitTime unparsable")
        << "AutoReplyConfig"
        << QByteArray(R"({"id":1,"name":"n","keyword":"k","replyContent":"r","priority":1,"enabled":true,"hitCount":0,)"
                      R"("lastHitTime":"last week","createdAt":0,"updatedAt":0})")
        << true;
    QTest::newRow("AutoReplyConfig hitCount missing")
        << "AutoReplyConfig"
        << QByteArray(R"({"id":1,"name":"n","keyword":"k","replyContent":"r","priority":1,"enabled":true,)"
                      R"("createdAt":0,"updatedAt":0})")
        << false;
    QTest::newRow("MonitoredGroupDTO purpose catch-all")
        << "MonitoredGroupDTO" << QByteArray(kGroup).replace("SELLER_COMMUNITY", "unknown_default_open_api") << true;
    QTest::newRow("MonitoredGroupDTO purpose outside")
        << "MonitoredGroupDTO" << QByteArray(kGroup).replace("SELLER_COMMUNITY", "SELLERS") << false;
    QTest::newRow("MonitoredGroupDTO reply mode outside")
        << "MonitoredGroupDTO" << QByteArray(kGroup).replace(R"("replyMode":"ACTIVE")", R"("replyMode":"LOUD")")
        << true;
    QTest::newRow("MonitoredGroupDTO groupType missing")
        << "MonitoredGroupDTO" << QByteArray(kGroup).replace(R"("groupType":"supergroup",)", "") << false;
    QTest::newRow("GroupDetailDTO activity missing user")
        << "GroupDetailDTO" << QByteArray(R"({"activity":{"groupId":1,"messagesPerMinute":1,"messagesPerHour":1}})")
        << false;
    QTest::newRow("GroupMessageDTO sentAt missing")
        << "GroupMessageDTO" << QByteArray(R"({"groupId":1,"messageType":"text"})") << false;
    QTest::newRow("GroupAiPromptPreviewDTO goal missing")
        << "GroupAiPromptPreviewDTO"
        << QByteArray(R"({"groupId":1,"manualPromptEnabled":true,"systemPrompt":"s","finalUserPrompt":"f"})") << false;
    QTest::newRow("TelegramGroupRoutingStatusDTO target incomplete")
        << "TelegramGroupRoutingStatusDTO" << QByteArray(R"({"notificationTarget":{"groupId":1}})") << false;
    const QByteArray readiness = R"("botReadiness":{"ready":true,"administrator":true})";
    const QByteArray status =
        QByteArray(R"({"groupId":1,"groupPurpose":"GENERAL","moderationEnabled":true,"raidMode":"OFF",)")
        + R"("raidActive":false,"activity":)" + kActivity + ",";
    QTest::newRow("GroupModerationStatusDTO complete")
        << "GroupModerationStatusDTO" << status + readiness + "}" << true;
    QTest::newRow("GroupModerationStatusDTO raid lower case")
        << "GroupModerationStatusDTO" << QByteArray(status).replace("\"OFF\"", "\"off\"") + readiness + "}" << false;
    QTest::newRow("GroupModerationStatusDTO readiness lacks administrator")
        << "GroupModerationStatusDTO" << status + R"("botReadiness":{"ready":true}})" << false;
    QTest::newRow("GroupModerationStatusDTO event incomplete")
        << "GroupModerationStatusDTO"
        << status + readiness
               + R"(,"recentEvents":[{"id":1,"groupId":1,"action":"BAN_USER","raidMode":"OFF","executed":true,"success":true}]})"
        << false;
    QTest::newRow("GroupRaidModeUpdateRequest outside")
        << "GroupRaidModeUpdateRequest" << QByteArray(R"({"raidMode":"PANIC"})") << false;
    QTest::newRow("GroupRaidModeUpdateRequest catch-all")
        << "GroupRaidModeUpdateRequest" << QByteArray(R"({"raidMode":"unknown_default_open_api","untilMinutes":2.5})")
        << true;
    QTest::newRow("ModerationAuditEventDTO action outside")
        << "ModerationAuditEventDTO"
        << QByteArray(
               R"({"id":1,"groupId":1,"action":"KICK","raidMode":"OFF","executed":true,"success":true,"createdAt":0})")
        << false;
    QTest::newRow("ModerationAuditEventDTO createdAt unparsable")
        << "ModerationAuditEventDTO"
        << QByteArray(R"({"id":1,"groupId":1,"action":"BAN_USER","raidMode":"OFF","executed":true,"success":true,)"
                      R"("createdAt":"soon"})")
        << false;
    QTest::newRow("TelegramJoinReviewListRequest listType missing")
        << "TelegramJoinReviewListRequest" << QByteArray(R"({"telegramUserId":5})") << false;
    QTest::newRow("TelegramJoinReviewListDTO listType missing")
        << "TelegramJoinReviewListDTO" << QByteArray(R"({"telegramUserId":5})") << true;
    QTest::newRow("TelegramJoinRequestDTO time out of range")
        << "TelegramJoinRequestDTO" << QByteArray(R"({"requestedAt":8640000000000001})") << false;
    QTest::newRow("GroupAnnouncementRequest text only")
        << "GroupAnnouncementRequest" << QByteArray(R"({"messageText":""})") << true;
    QTest::newRow("GroupAnnouncementRequest parse mode mixed case")
        << "GroupAnnouncementRequest" << QByteArray(R"({"messageText":"m","parseMode":"MarkdownV2"})") << true;
    const QByteArray announcement = R"({"id":1,"groupId":2,"messageText":"m","parseMode":"HTML","status":"SENT",)"
                                    R"("pinned":true,"deleted":false,"createdAt":0})";
    QTest::newRow("GroupAnnouncementDTO complete") << "GroupAnnouncementDTO" << announcement << true;
    QTest::newRow("GroupAnnouncementDTO parse mode mixed case")
        << "GroupAnnouncementDTO" << QByteArray(announcement).replace("\"HTML\"", "\"MarkdownV2\"") << false;
    QTest::newRow("GroupAnnouncementDTO id decimal")
        << "GroupAnnouncementDTO" << QByteArray(announcement).replace("\"id\":1", "\"id\":1.0") << false;
    QTest::newRow("TrackReferrerRequest decimal")
        << "TrackReferrerRequest" << QByteArray(R"({"referrerGroupId":12.0})") << false;
    QTest::newRow("TrackReferrerRequest empty") << "TrackReferrerRequest" << QByteArray("{}") << false;
    QTest::newRow("CommunityPartnerApplicationRequest group missing")
        << "CommunityPartnerApplicationRequest" << QByteArray(R"({"telegramGroupTitle":"x"})") << false;
    QTest::newRow("CommunityPartnerInvitationCreateRequest group text")
        << "CommunityPartnerInvitationCreateRequest" << QByteArray(R"({"telegramGroupId":"-100"})") << false;
    QTest::newRow("CommunityPartnerGroupEvaluationRequest group missing")
        << "CommunityPartnerGroupEvaluationRequest" << QByteArray(R"({"memberCount":5})") << false;
    QTest::newRow("TgPartnerAuthSummary wrong types")
        << "TgPartnerAuthSummary" << QByteArray(R"({"telegramLinked":"true","partnerStatus":5})") << true;
}

void TestMessagingApi::requiredFields()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);
    const Json value = parse(json);
    if (decodes) {
        const std::any decoded = ApiClient::fromJson(value, type);
        QVERIFY(decoded.has_value());
        return;
    }
    // The decoder by type name passes the reader's own failure on unwrapped.
    try {
        ApiClient::fromJson(value, type);
        QFAIL("expected a failure");
    } catch (const ProgrammingError &) {
    }
}

void TestMessagingApi::liveEventTypes()
{
    const QStringList texts = wireTexts<SSEEventRequestEventTypeEnum>();
    QCOMPARE(texts.size(), 83);
    QCOMPARE(texts.first(), QStringLiteral("NEW_DELIVERY_ORDER"));
    QCOMPARE(texts[15], QStringLiteral("NEW_MESSAGE"));
    QCOMPARE(texts[34], QStringLiteral("TOKEN_EXPIRING_SOON"));
    QCOMPARE(texts[70], QStringLiteral("HEARTBEAT"));
    QCOMPARE(texts[81], QStringLiteral("WEBRTC_CALL_CONNECTED"));
    QCOMPARE(texts.last(), QStringLiteral("unknown_default_open_api"));
    QCOMPARE(texts.filter(QStringLiteral("WEBRTC_")).size(), 11);
    QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 83);

    // The exact text finds its member; case and unlisted names find none.
    const auto read = messaging::liveEventType(u"MESSAGE_READ");
    QVERIFY(read);
    QCOMPARE(*read, SSEEventRequestEventTypeEnum(SSEEventRequestEventTypeEnum::MESSAGE_READ));
    QCOMPARE(read->wireText(), QStringLiteral("MESSAGE_READ"));
    QVERIFY(!messaging::liveEventType(u"message_read"));
    QVERIFY(!messaging::liveEventType(u" MESSAGE_READ"));
    QCOMPARE(messaging::liveEventType(u"unknown_default_open_api"),
             std::optional<SSEEventRequestEventTypeEnum>(SSEEventRequestEventTypeEnum::unknown_default_open_api));
    for (const char *name : kUnlistedEventNames)
        QVERIFY2(!messaging::liveEventType(QString::fromLatin1(name)), name);
    for (const QString &text : texts)
        QCOMPARE(messaging::liveEventType(text)->wireText(), text);

    QVERIFY(messaging::isCallSignalling(SSEEventRequestEventTypeEnum::WEBRTC_ICE_CANDIDATE));
    QVERIFY(!messaging::isCallSignalling(SSEEventRequestEventTypeEnum::NEW_MESSAGE));
    QVERIFY(messaging::isCallSignallingName(u"WEBRTC_CALL_RINGING"));
    QVERIFY(!messaging::isCallSignallingName(u"webrtc_call_ringing"));
    QVERIFY(!messaging::isCallSignallingName(u"WEBRTC_SCREEN_SHARE"));

    const auto request =
        *SSEEventRequest::fromJson(parse(R"({"eventType":"BALANCE_INCREASED","amount":12.5,"receiverId":"12"})"));
    QCOMPARE(request.eventType, SSEEventRequestEventTypeEnum(SSEEventRequestEventTypeEnum::BALANCE_INCREASED));
    QVERIFY(!request.amount);
    QVERIFY(!request.receiverId);
    QCOMPARE(request.toJson()["eventType"], Json("BALANCE_INCREASED"));
}

void TestMessagingApi::vocabularies()
{
    // The lower-case call vocabularies keep their texts and compare them exactly.
    QCOMPARE(wireTexts<WebRTCOfferDtoCallTypeEnum>(), QStringList({"video", "audio", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<WebRTCHangupDtoReasonEnum>(),
             QStringList({"user_hangup", "timeout", "network_error", "busy", "rejected", "unknown_default_open_api"}));
    const auto offer = *WebRTCOfferDto::fromJson(parse(R"({"fromUserId":1,"toUserId":2,"callType":"audio"})"));
    QCOMPARE(offer.callType->wireText(), QStringLiteral("audio"));
    QCOMPARE(offer.toJson()["callType"], Json("audio"));
    QVERIFY(!WebRTCOfferDto::fromJson(parse(R"({"fromUserId":1,"toUserId":2,"callType":"AUDIO"})"))->callType);
    QVERIFY(!WebRTCHangupDto::fromJson(parse(R"({"toUserId":2,"reason":"TIMEOUT"})"))->reason);

    // Orders, and separate types with equal texts.
    QCOMPARE(wireTexts<MessageSendResponseDTOSseStatusEnum>(),
             QStringList({"SENT", "RECEIVER_OFFLINE", "SENDER_OFFLINE", "BOTH_OFFLINE", "AUTO_REPLY_SENT",
                          "AUTO_REPLY_OFFLINE", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<MessageSendResponseDTOAutoReplySourceEnum>(),
             QStringList({"RULE", "KNOWLEDGE", "FALLBACK", "ERROR", "unknown_default_open_api"}));
    const QStringList categories{
        "ORDER_ISSUE",           "PRODUCT_ISSUE",         "DELIVERY_ISSUE", "SELLER_BUYER_COMMUNICATION",
        "RECHARGE_NOT_RECEIVED", "WITHDRAW_NOT_RECEIVED", "OTHER",          "unknown_default_open_api"};
    QCOMPARE(wireTexts<CustomerIssueIssueTypeEnum>(), categories);
    QCOMPARE(wireTexts<IssueSearchParamIssueTypeEnum>(), categories);
    QCOMPARE(wireTexts<CreateIssueParamIssueTypeEnum>(), categories);
    QCOMPARE(wireTexts<IssueSearchParamStatusEnum>(),
             QStringList({"PENDING", "REPLIED", "CLOSED", "unknown_default_open_api"}));
    const QStringList raid{"OFF", "WATCH", "ACTIVE", "LOCKDOWN", "unknown_default_open_api"};
    QCOMPARE(wireTexts<MonitoredGroupDTORaidModeEnum>(), raid);
    QCOMPARE(wireTexts<GroupModerationStatusDTORaidModeEnum>(), raid);
    QCOMPARE(wireTexts<GroupRaidModeUpdateRequestRaidModeEnum>(), raid);
    QCOMPARE(wireTexts<ModerationAuditEventDTORaidModeEnum>(), raid);
    QCOMPARE(wireTexts<GroupEditRequestGroupPurposeEnum>(),
             QStringList({"GENERAL", "SELLER_COMMUNITY", "OPERATIONS_NOTIFICATION", "PUBLIC_COMMUNITY",
                          "unknown_default_open_api"}));
    QCOMPARE(wireTexts<GroupEditRequestPersonalityEnum>(),
             QStringList({"FRIENDLY", "PROFESSIONAL", "HUMOROUS", "CUSTOM", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<MonitoredGroupDTOReplyModeEnum>(),
             QStringList({"ACTIVE", "PASSIVE", "DISABLED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<ModerationAuditEventDTOActionEnum>().size(), 12);
    QCOMPARE(wireTexts<GroupAnnouncementDTOParseModeEnum>(),
             QStringList({"NONE", "HTML", "MARKDOWN", "MARKDOWN_V2", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<GroupAnnouncementDTOStatusEnum>(),
             QStringList({"PENDING", "SENT", "FAILED", "DELETED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<TelegramJoinRequestDTOReviewActionEnum>(),
             QStringList({"AUTO_APPROVE", "AUTO_DECLINE", "MANUAL_REVIEW", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<TelegramJoinReviewListRequestListTypeEnum>(),
             QStringList({"ALLOWLIST", "BLOCKLIST", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<CommunityPartnerInvitationResponseStatusEnum>(),
             QStringList({"SENT", "OPENED", "APPLIED", "APPROVED", "REJECTED", "EXPIRED", "CANCELLED",
                          "unknown_default_open_api"}));
    QCOMPARE(wireTexts<PartnerCommissionLedgerResponseStatusEnum>(),
             QStringList({"PENDING", "PAYABLE", "PAID", "CANCELLED", "REVERSED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<CommunityPartnerMeSummaryResponseStatusesEnum>(),
             QStringList({"ACTIVE", "PAUSED", "DISABLED", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<CommunityPartnerGroupEvaluationResponseRecommendationEnum>(),
             QStringList({"REJECT", "TEST_SMALL", "NEGOTIATE", "SCALE", "unknown_default_open_api"}));
    QCOMPARE(
        wireTexts<CommunityPartnerGroupEvaluationRequestEvaluationSourceEnum>(),
        QStringList({"MANUAL_INPUT", "BOT_OBSERVED", "ACTUAL_CONVERSION", "MCP_ESTIMATE", "unknown_default_open_api"}));
    QCOMPARE(wireTexts<TgPartnerAuthSummaryReasonCodeEnum>().size(), 7);
    QCOMPARE(wireTexts<TgPartnerAuthSummaryRequiredActionEnum>(),
             QStringList(
                 {"BIND_TELEGRAM", "CONTACT_ADMIN", "WAIT_REVIEW", "NONE", "RETRY_LATER", "unknown_default_open_api"}));

    // Optional fields outside their lists read as none and keep the rest.
    const auto reply =
        *MessageSendResponseDTO::fromJson(parse(R"({"messageId":3,"sseStatus":"QUEUED","autoReplySource":"rule"})"));
    QVERIFY(!reply.sseStatus);
    QVERIFY(!reply.autoReplySource);
    QCOMPARE(reply.messageId, std::optional<qint64>(3));
    const auto partner =
        *CommunityPartnerResponse::fromJson(parse(R"({"status":"SUSPENDED","partnerType":"TELEGRAM_GROUP_OWNER"})"));
    QVERIFY(!partner.status);
    QCOMPARE(partner.partnerType->wireText(), QStringLiteral("TELEGRAM_GROUP_OWNER"));
    QVERIFY(!CommunityPartnerResponse::fromJson(parse(R"({"status":"active"})"))->status);
    QCOMPARE(CommunityPartnerResponse::fromJson(parse(R"({"status":"unknown_default_open_api"})"))->status,
             std::optional<CommunityPartnerResponseStatusEnum>(
                 CommunityPartnerResponseStatusEnum::unknown_default_open_api));
    const auto evaluation = *CommunityPartnerGroupEvaluationResponse::fromJson(
        parse(R"({"recommendation":"scale","confidenceLevel":"HIGH"})"));
    QVERIFY(!evaluation.recommendation);
    QCOMPARE(evaluation.confidenceLevel->wireText(), QStringLiteral("HIGH"));
    const auto summary =
        *TgPartnerAuthSummary::fromJson(parse(R"({"partnerStatus":"PAUSED","requiredAction":"NONE"})"));
    QVERIFY(!summary.partnerStatus);
    QCOMPARE(summary.requiredAction->wireText(), QStringLiteral("NONE"));
    QVERIFY(!TgPartnerAuthSummary::fromJson(parse(R"({"partnerStatus":"active"})"))->partnerStatus);
    const auto join = *TelegramJoinRequestDTO::fromJson(
        parse(R"({"status":"pending","riskLevel":"EXTREME","riskScore":7.5,"id":3})"));
    QVERIFY(!join.status);
    QVERIFY(!join.riskLevel);
    QVERIFY(!join.riskScore);
    QCOMPARE(join.id, std::optional<qint64>(3));
    QVERIFY(!GroupAnnouncementRequest::fromJson(parse(R"({"messageText":"m","parseMode":"Markdown"})"))->parseMode);
    const auto catchAll = *ModerationAuditEventDTO::fromJson(parse(
        R"({"id":1,"groupId":1,"action":"unknown_default_open_api","raidMode":"LOCKDOWN","executed":false,"success":false,"createdAt":0})"));
    QCOMPARE(catchAll.toJson()["action"], Json("unknown_default_open_api"));

    // A group edit carries the group's purpose into the request by its text.
    const auto group = *MonitoredGroupDTO::fromJson(parse(kGroup));
    QCOMPARE(GroupEditRequestGroupPurposeEnum::fromWireText(group.groupPurpose.wireText()),
             std::optional<GroupEditRequestGroupPurposeEnum>(GroupEditRequestGroupPurposeEnum::SELLER_COMMUNITY));
}

void TestMessagingApi::numbersGivenAsText()
{
    // Rates and amounts read from their text form keep integer or decimal.
    const auto five = *CommunityPartnerResponse::fromJson(parse(R"({"commissionRate":5})"));
    const auto fiveText = *CommunityPartnerResponse::fromJson(parse(R"({"commissionRate":"5"})"));
    QVERIFY(five.commissionRate->isInteger());
    QVERIFY(fiveText.commissionRate->isInteger());
    QCOMPARE(five, fiveText);
    QCOMPARE(fiveText.toJson()["commissionRate"], Json(5));
    const auto small = *CommunityPartnerResponse::fromJson(parse(R"({"commissionRate":" 0.05 "})"));
    QCOMPARE(small.commissionRate->toDouble(), 0.05);
    QCOMPARE(small.toJson()["commissionRate"], Json(0.05));
    QVERIFY(!CommunityPartnerResponse::fromJson(parse(R"({"commissionRate":null})"))->commissionRate);
    const auto gmv = *CommunityPartnerGroupEvaluationResponse::fromJson(
        parse(R"({"expectedGmv30d":"12.5","expectedOrders30d":20})"));
    QCOMPARE(gmv.expectedGmv30d->toDouble(), 12.5);
    QCOMPARE(gmv.toJson()["expectedGmv30d"], Json(12.5));
    QVERIFY(gmv.expectedOrders30d->isInteger());
    const auto upsert =
        *CommunityPartnerUpsertRequest::fromJson(parse(R"({"telegramGroupId":-1001,"commissionRate":"7.5"})"));
    QCOMPARE(upsert.commissionRate.toDouble(), 7.5);
    QCOMPARE(upsert.toJson()["commissionRate"], Json(7.5));
    QCOMPARE(upsert.toJson()["telegramGroupId"], Json(-1001));

    // Plain decimals take integers but not text; integers take neither decimals nor text.
    QCOMPARE(MessageSendResponseDTO::fromJson(parse(R"({"knowledgeDistance":1})"))->knowledgeDistance,
             std::optional<double>(1.0));
    QCOMPARE(KnowledgeResponse::fromJson(parse(R"({"distance":1})"))->distance, std::optional<double>(1.0));
    QCOMPARE(Summary::fromJson(parse(R"({"skillHitRate":1})"))->skillHitRate, std::optional<double>(1.0));
    QVERIFY(!Summary::fromJson(parse(R"({"skillHitRate":"0.4"})"))->skillHitRate);
    QVERIFY(!McpConnectorAccountStatus::fromJson(parse(R"({"passkeyCredentialCount":2.5})"))->passkeyCredentialCount);
    QVERIFY(!CommunityPartnerResponse::fromJson(parse(R"({"id":"42"})"))->id);
    QVERIFY(!GroupConversionStatsDTO::fromJson(parse(R"({"groupId":"-1001"})"))->groupId);
    QVERIFY(!GroupAnnouncementDTO::fromJson(
                 parse(R"({"id":1,"groupId":2,"messageText":"m","parseMode":"NONE","status":"SENT",)"
                       R"("pinned":false,"deleted":false,"createdAt":0,"telegramMessageId":5.5})"))
                 ->telegramMessageId);
    QVERIFY(!GroqUsageStatsDTO::fromJson(parse(R"({"enabled":"true","totalRequests":"5"})"))->enabled);
    QVERIFY(!TgPartnerAuthSummary::fromJson(parse(R"({"telegramLinked":"true"})"))->telegramLinked);
}

void TestMessagingApi::numbersGivenAsTextFailTheRecord_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("rate word") << "CommunityPartnerResponse" << QByteArray(R"({"commissionRate":"five"})");
    QTest::newRow("base boolean") << "PartnerCommissionLedgerResponse" << QByteArray(R"({"baseAmount":true})");
    QTest::newRow("commission list") << "PartnerCommissionLedgerResponse" << QByteArray(R"({"commissionAmount":[1]})");
    QTest::newRow("summary word") << "CommunityPartnerMeSummaryResponse"
                                  << QByteArray(R"({"paidCommissionAmount":"n\/a"})");
    QTest::newRow("gmv boolean") << "CommunityPartnerGroupEvaluationResponse"
                                 << QByteArray(R"({"expectedGmv30d":true})");
    QTest::newRow("score object") << "CommunityPartnerGroupEvaluationRequest"
                                  << QByteArray(R"({"telegramGroupId":1,"spamRiskScore":{}})");
    QTest::newRow("upsert rate missing") << "CommunityPartnerUpsertRequest" << QByteArray(R"({"telegramGroupId":1})");
    QTest::newRow("upsert rate null") << "CommunityPartnerUpsertRequest"
                                      << QByteArray(R"({"telegramGroupId":1,"commissionRate":null})");
    QTest::newRow("approve rate boolean")
        << "CommunityPartnerApplicationApproveRequest" << QByteArray(R"({"commissionRate":true})");
    QTest::newRow("ledger page second entry")
        << "PagePartnerCommissionLedgerResponse"
        << QByteArray(R"({"content":[{"baseAmount":1},{"commissionRate":"high"}]})");
}

void TestMessagingApi::numbersGivenAsTextFailTheRecord()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(FormatException, findRecordDecoder(type)(parse(json)));
    // The decoder by type name reports it as a failure of deserialisation.
    try {
        ApiClient::fromJson(parse(json), type);
        QFAIL("expected ApiException");
    } catch (const ApiException &e) {
        QCOMPARE(e.code(), 500);
        QCOMPARE(e.message(), QStringLiteral("Exception during deserialization."));
    }
}

void TestMessagingApi::dates()
{
    // Call timestamps: a local time is written as its UTC instant; milliseconds are UTC.
    const auto answer =
        *WebRTCAnswerDto::fromJson(parse(R"({"fromUserId":1,"toUserId":2,"timestamp":"2024-05-01T16:30:00"})"));
    QVERIFY(!answer.timestamp->isUtc());
    QCOMPARE(answer.toJson()["timestamp"], Json("2024-05-01T08:30:00.000Z"));
    const auto millis = *WebRTCAnswerDto::fromJson(parse(R"({"fromUserId":1,"toUserId":2,"timestamp":1714552200000})"));
    QCOMPARE(millis.timestamp->toIso8601String(), QStringLiteral("2024-05-01T08:30:00.000Z"));
    // The hang-up counts milliseconds; replies keep the server's text.
    QVERIFY(!WebRTCHangupDto::fromJson(parse(R"({"toUserId":2,"timestamp":"2024-05-01T08:30:00Z"})"))->timestamp);
    QCOMPARE(WebRTCHangupDto::fromJson(parse(R"({"toUserId":2,"timestamp":1714552200000})"))->toJson()["timestamp"],
             Json(1714552200000));
    QVERIFY(!WebRTCOfferResponseDto::fromJson(parse(R"({"timestamp":1714552200000})"))->timestamp);
    QVERIFY(!WebRTCResponseDto::fromJson(parse(R"({"timestamp":1714552200000})"))->timestamp);
    QCOMPARE(WebRTCHangupResponseDto::fromJson(parse(R"({"timestamp":"soon"})"))->toJson()["timestamp"], Json("soon"));

    // Query times are times of day, not dates; an integer is milliseconds since 1970.
    ChatMessageQueryParam query{.startDate = WireDateTime::fromFields(2024, 5, 1), .sessionId = "7_9"};
    QCOMPARE(query.toJson()["startDate"], Json("2024-04-30T16:00:00.000Z"));
    const auto search = *IssueSearchParam::fromJson(parse(R"({"startDate":0,"endDate":"2024-05-01T00:00:00Z"})"));
    QCOMPARE(search.toJson()["startDate"], Json("1970-01-01T00:00:00.000Z"));
    QCOMPARE(search.toJson()["endDate"], Json("2024-05-01T00:00:00.000Z"));

    // Required times: 0 is the epoch; text that does not parse fails, an optional one reads as absent.
    const auto event = *ModerationAuditEventDTO::fromJson(parse(
        R"({"id":1,"groupId":1,"action":"MUTE_USER","raidMode":"WATCH","executed":true,"success":true,"createdAt":0})"));
    QCOMPARE(event.createdAt.toIso8601String(), QStringLiteral("1970-01-01T00:00:00.000Z"));
    QVERIFY(!PartnerCommissionLedgerResponse::fromJson(parse(R"({"createdAt":"yesterday"})"))->createdAt);
    QCOMPARE(PartnerCommissionLedgerResponse::fromJson(parse(R"({"createdAt":0})"))->toJson()["createdAt"],
             Json("1970-01-01T00:00:00.000Z"));
    QCOMPARE(CommunityPartnerGroupEvaluationResponse::fromJson(parse(R"({"evaluatedAt":1714552200000})"))
                 ->toJson()["evaluatedAt"],
             Json("2024-05-01T08:30:00.000Z"));
    // A time beyond the range fails even an optional field.
    QVERIFY_THROWS_EXCEPTION(
        RangeError,
        ChatSession::fromJson(
            parse(R"({"id":"a","userId":1,"partnerId":2,"userUnreadCount":0,"partnerUnreadCount":0,"pinned":false,)"
                  R"("createdAt":0,"updatedAt":0,"userReadAt":-8640000000000001})")));

    // Dates are days: date-only text keeps its day whatever the zone; milliseconds are UTC; other text is absent.
    const auto stats = *GroupConversionStatsDTO::fromJson(
        parse(R"({"from":"2024-05-01","to":1714521600000,"daily":[{"date":"2024-05-02"},3,{"date":"tomorrow"}]})"));
    QCOMPARE(stats.from->date(), QDate(2024, 5, 1));
    QCOMPARE(stats.toJson()["from"], Json("2024-05-01"));
    QCOMPARE(stats.toJson()["to"], Json("2024-05-01"));
    QCOMPARE(stats.daily.size(), 2);
    QCOMPARE(stats.daily[0].toJson()["date"], Json("2024-05-02"));
    QVERIFY(!stats.daily[1].date);
    // A message time text keeps the knowledge entry text untouched.
    QCOMPARE(KnowledgeResponse::fromJson(parse(R"({"createdAt":"2024-05-01 08:30:00"})"))->toJson()["createdAt"],
             Json("2024-05-01 08:30:00"));
    QCOMPARE(ChatMessage::fromJson(parse(kMessage))->toJson()["createdAt"], Json("2024-05-01T08:30:00.000Z"));
    QCOMPARE(ChatMessage::fromJson(parse(kMessage))->toJson()["deletedAt"], Json());
}

void TestMessagingApi::secretsLeftOutOfTheTextForm()
{
    // The account inside a session shows without its password and two-factor secret.
    const auto chat = *ChatSession::fromJson(parse(session()));
    const QString text = chat.toString();
    QVERIFY2(text.startsWith(QStringLiteral("ChatSession[id=7_9, userId=7")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("currentUser=User[id=7, username=ann")));
    QVERIFY(text.contains(QStringLiteral("messages=PageChatMessage[totalElements=1")));
    QVERIFY(!text.contains(QStringLiteral("PW-SECRET")));
    QVERIFY(!text.contains(QStringLiteral("TFA-SECRET")));
    const QString json = QString::fromStdString(dumpJson(chat.toJson()));
    QVERIFY(json.contains(QStringLiteral("PW-SECRET")));
    QCOMPARE(*ChatSession::fromJson(chat.toJson()), chat);
    QVERIFY(!PageChatSession::fromJson(parse(QByteArray("{\"content\":[") + session() + "]}"))
                 ->toString()
                 .contains(QStringLiteral("PW-SECRET")));

    // An invitation link lets its holder apply as the partner.
    const auto invitation = *CommunityPartnerInvitationResponse::fromJson(parse(kInvitation));
    QVERIFY(!invitation.toString().contains(QStringLiteral("partner_invite_T0K")));
    QVERIFY(invitation.toString().contains(QStringLiteral("expectedOwnerUsername=ann_tg")));
    QCOMPARE(invitation.toJson()["inviteLink"], Json("https://t.me/porlu_bot?startapp=partner_invite_T0K"));
}

void TestMessagingApi::listsWithBadItems()
{
    // Pages skip items that are no objects; an incomplete item fails the page.
    const auto page = *PageChatSession::fromJson(parse(QByteArray(R"({"content":[1,)") + session() + "]}"));
    QCOMPARE(page.content.size(), 1);
    QVERIFY_THROWS_EXCEPTION(NullCheckError, PageChatSession::fromJson(parse(R"({"content":[{"id":"a"}]})")));
    const auto noContent = *PageCustomerIssue::fromJson(parse(R"({"totalElements":0})"));
    QVERIFY(noContent.content.isEmpty());
    QCOMPARE(noContent.toJson()["content"], Json::array());
    const auto rules = *PageAutoReplyConfig::fromJson(parse(QByteArray(R"({"content":[)") + kRule + ",5]}"));
    QCOMPARE(rules.content.size(), 1);
    const auto ledger =
        *PagePartnerCommissionLedgerResponse::fromJson(parse(R"({"content":[3,"x",{"orderId":"O-1"}]})"));
    QCOMPARE(ledger.content.size(), 1);
    QCOMPARE(ledger.content[0].orderId, std::optional<QString>(QStringLiteral("O-1")));
    QCOMPARE(PagePartnerCommissionLedgerResponse::fromJson(parse("{}"))->toJson()["content"], Json::array());

    // Lists of texts: a non-list is empty, a wrong element fails.
    const auto grants = *McpConnectorGrantsResponse::fromJson(parse(R"({"items":null})"));
    QVERIFY(grants.items.isEmpty());
    QCOMPARE(grants.toJson()["items"], Json::array());
    QVERIFY(McpConnectorGrantResponse::fromJson(parse(R"({"scopes":"market.read"})"))->scopes.isEmpty());
    QVERIFY_THROWS_EXCEPTION(TypeError, McpConnectorGrantsResponse::fromJson(parse(R"({"items":[{"scopes":[1]}]})")));
    QVERIFY_THROWS_EXCEPTION(
        TypeError, ChatMessageDTO::fromJson(parse(R"({"receiverId":1,"content":"c","imageUrls":["a",null]})")));
    QVERIFY(ChatMessageDTO::fromJson(parse(R"({"receiverId":1,"content":"c","imageUrls":"a"})"))->imageUrls.isEmpty());
    QVERIFY_THROWS_EXCEPTION(TypeError, TelegramGroupRoutingStatusDTO::fromJson(parse(R"({"problems":[1]})")));
    const auto routing =
        *TelegramGroupRoutingStatusDTO::fromJson(parse(R"({"notificationTarget":5,"publicCommunityGroups":[1]})"));
    QVERIFY(!routing.notificationTarget);
    QVERIFY(routing.publicCommunityGroups.isEmpty());
    QVERIFY(routing.checksPassed.isEmpty() && routing.problems.isEmpty() && routing.warnings.isEmpty());
    QVERIFY_THROWS_EXCEPTION(
        TypeError,
        GroupAiPromptPreviewDTO::fromJson(parse(
            R"({"groupId":1,"manualPromptEnabled":true,"systemPrompt":"s","goal":"g","finalUserPrompt":"f","contextMessages":["a",2]})")));
    QVERIFY_THROWS_EXCEPTION(TypeError,
                             BotModerationReadinessDTO::fromJson(
                                 parse(R"({"ready":true,"administrator":true,"missingRequirements":["CAN_BAN",1]})")));
    QVERIFY(BotModerationReadinessDTO::fromJson(
                parse(R"({"ready":true,"administrator":true,"missingRequirements":"CAN_BAN"})"))
                ->missingRequirements.isEmpty());
    QVERIFY(CodeSupportKnowledgeImportResult::fromJson(parse(R"({"imported":1})"))->importedIds.isEmpty());
    QVERIFY_THROWS_EXCEPTION(TypeError, CodeSupportKnowledgeImportResult::fromJson(parse(R"({"importedIds":[1]})")));
    QVERIFY_THROWS_EXCEPTION(TypeError, CodeSupportKnowledgeCandidate::fromJson(parse(R"({"sourceRefs":[true]})")));

    // Vocabulary lists leave out what they do not hold, and are always written.
    const auto summary =
        *CommunityPartnerMeSummaryResponse::fromJson(parse(R"({"statuses":["ACTIVE","active",3,"PAUSED",null]})"));
    QCOMPARE(summary.statuses.size(), 2);
    QCOMPARE(summary.toJson()["statuses"], parse(R"(["ACTIVE","PAUSED"])"));
    QCOMPARE(CommunityPartnerMeSummaryResponse::fromJson(parse("{}"))->toJson()["statuses"], Json::array());

    // Envelopes of lists are never absent; single envelopes take only objects.
    const auto pending = *ApiResponseListPendingQuestionResponse::fromJson(parse(R"({"success":true,"data":null})"));
    QVERIFY(pending.data.isEmpty());
    QCOMPARE(pending.toJson()["data"], Json::array());
    QVERIFY(!ApiResponseKnowledgeResponse::fromJson(parse(R"({"data":["k"]})"))->data);
    QCOMPARE(ApiResponseListCodeSupportKnowledgeCandidate::fromJson(parse(R"({"data":[{"id":"c"},1]})"))->data.size(),
             1);

    // Moderation events and group details.
    const QByteArray status =
        QByteArray(R"({"groupId":1,"groupPurpose":"GENERAL","moderationEnabled":true,"raidMode":"OFF",)")
        + R"("raidActive":false,"activity":)" + kActivity
        + R"(,"botReadiness":{"ready":true,"administrator":true},"recentEvents":[1,"x",)"
          R"({"id":1,"groupId":1,"action":"BAN_USER","raidMode":"OFF","executed":true,"success":true,"createdAt":0}]})";
    const auto moderation = *GroupModerationStatusDTO::fromJson(parse(status));
    QCOMPARE(moderation.recentEvents.size(), 1);
    QCOMPARE(moderation.recentEvents[0].action.wireText(), QStringLiteral("BAN_USER"));
    const auto detail = *GroupDetailDTO::fromJson(parse(QByteArray(R"({"activity":)") + kActivity + "}"));
    QVERIFY(detail.activeUsers.isEmpty() && detail.messages.isEmpty());
    QCOMPARE(detail.toJson()["messages"], Json::array());
}

void TestMessagingApi::encodingWritesEveryKeyInOrder_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("MessageSendResponseDTO")
        << "MessageSendResponseDTO" << QByteArray(R"({"messageId":5})")
        << QByteArray(
               R"({"messageId":5,"sessionId":null,"status":null,"sseStatus":null,"receiverOnline":null,"sentAt":null,)"
               R"("errorMessage":null,"webPushDetails":null,"autoReplySource":null,"humanSupportRequired":null,)"
               R"("pendingQuestionRecorded":null,"knowledgeId":null,"knowledgeDistance":null})");
    QTest::newRow("ChatSessionQueryParam")
        << "ChatSessionQueryParam" << QByteArray(R"({"page":"1","size":2.5})")
        << QByteArray(R"({"userId":null,"unreadOnly":null,"pinnedOnly":null,"page":0,"size":20})");
    QTest::newRow("WebRTCOfferDto")
        << "WebRTCOfferDto" << QByteArray(R"({"fromUserId":1,"toUserId":2})")
        << QByteArray(R"({"fromUserId":1,"toUserId":2,"sdp":null,"type":null,"timestamp":null,"callType":null,)"
                      R"("audioEnabled":null,"videoEnabled":null})");
    QTest::newRow("WebRTCHangupResponseDto")
        << "WebRTCHangupResponseDto" << QByteArray("{}")
        << QByteArray(
               R"({"success":null,"message":null,"errorCode":null,"timestamp":null,"callId":null,"reason":null,"duration":null})");
    QTest::newRow("GroupEditRequest")
        << "GroupEditRequest" << QByteArray(R"({"aiChatEnabled":true})")
        << QByteArray(
               R"({"aiChatEnabled":true,"groupPurpose":null,"moderationEnabled":null,"replyMode":null,)"
               R"("messageCountThreshold":null,"minIntervalMinutes":null,"personality":null,"customPrompt":null})");
    QTest::newRow("GroupAiSimulationRequest")
        << "GroupAiSimulationRequest" << QByteArray("{}")
        << QByteArray(R"({"triggerText":null,"contextLimit":null,"previewOnly":null})");
    QTest::newRow("McpConnectorConfigResponse")
        << "McpConnectorConfigResponse" << QByteArray("{}")
        << QByteArray(R"({"name":null,"url":null,"description":null,"documentationUrl":null,"status":null,)"
                      R"("recommendedScopes":[],"knownLimitations":[],"warnings":[]})");
    QTest::newRow("GroupConversionStatsDTO")
        << "GroupConversionStatsDTO" << QByteArray(R"({"summary":7})")
        << QByteArray(R"({"groupId":null,"groupName":null,"from":null,"to":null,"summary":null,"daily":[]})");
    QTest::newRow("GroupRaidModeUpdateRequest")
        << "GroupRaidModeUpdateRequest" << QByteArray(R"({"raidMode":"ACTIVE","untilMinutes":1.5})")
        << QByteArray(R"({"raidMode":"ACTIVE","untilMinutes":null,"reason":null,"executeTelegramAction":null,)"
                      R"("lockGroupMessages":null,"restoreGroupMessages":null})");
    QTest::newRow("GroupAnnouncementRequest")
        << "GroupAnnouncementRequest" << QByteArray(R"({"messageText":"hi"})")
        << QByteArray(R"({"title":null,"messageText":"hi","parseMode":null,"pinToTop":null,"replaceLastPinned":null,)"
                      R"("disableNotification":null})");
    QTest::newRow("TelegramJoinRequestDecisionRequest")
        << "TelegramJoinRequestDecisionRequest" << QByteArray("{}") << QByteArray(R"({"reason":null})");
    QTest::newRow("TelegramJoinReviewListDTO")
        << "TelegramJoinReviewListDTO" << QByteArray(R"({"expiresAt":0})")
        << QByteArray(
               R"({"id":null,"telegramUserId":null,"username":null,"listType":null,"reason":null,"enabled":null,)"
               R"("expiresAt":"1970-01-01T00:00:00.000Z","createdAt":null,"updatedAt":null})");
    QTest::newRow("CommunityPartnerApplicationRequest")
        << "CommunityPartnerApplicationRequest" << QByteArray(R"({"telegramGroupId":7})")
        << QByteArray(R"({"telegramGroupId":7,"telegramGroupTitle":null,"displayName":null,"applicantNotes":null})");
    QTest::newRow("CommunityPartnerInvitationApplyRequest")
        << "CommunityPartnerInvitationApplyRequest" << QByteArray("{}")
        << QByteArray(R"({"telegramGroupTitle":null,"displayName":null,"applicantNotes":null})");
    QTest::newRow("TrackReferrerRequest")
        << "TrackReferrerRequest" << QByteArray(R"({"referrerGroupId":12})") << QByteArray(R"({"referrerGroupId":12})");
    QTest::newRow("TgPartnerAuthSummary")
        << "TgPartnerAuthSummary" << QByteArray("{}")
        << QByteArray(R"({"telegramLinked":null,"telegramUserId":null,"telegramUsername":null,"partner":null,)"
                      R"("partnerCount":null,"partnerStatus":null,"requiredAction":null,"reasonCode":null})");
    QTest::newRow("PageCustomerIssue")
        << "PageCustomerIssue" << QByteArray(R"({"empty":true,"content":null,"sort":[]})")
        << QByteArray(R"({"totalElements":null,"totalPages":null,"size":null,"content":[],"number":null,"sort":null,)"
                      R"("numberOfElements":null,"pageable":null,"first":null,"last":null,"empty":true})");
    QTest::newRow("ApiResponseListKnowledgeResponse")
        << "ApiResponseListKnowledgeResponse" << QByteArray(R"({"code":"200"})")
        << QByteArray(R"({"success":null,"message":null,"code":"200","data":[]})");
    QTest::newRow("KnowledgeEntry") << "KnowledgeEntry" << QByteArray(R"({"source":"faq"})")
                                    << QByteArray(R"({"title":null,"content":null,"source":"faq"})");
}

void TestMessagingApi::encodingWritesEveryKeyInOrder()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, written);
    // Each written form decodes again to what it was written from.
    const Json expected = parse(written);
    const std::any again = ApiClient::fromJson(expected, type);
    QVERIFY(again.has_value());
    const auto writer = writers().find(type);
    QVERIFY(writer != writers().end());
    const Json out = writer->second(parse(json));
    QCOMPARE(QString::fromStdString(dumpJson(out)), QString::fromStdString(dumpJson(expected)));
}

void TestMessagingApi::textForms()
{
    // The session filter's text form is what the session list sends.
    QCOMPARE(ChatSessionQueryParam{}.toString(),
             QStringLiteral("ChatSessionQueryParam[userId=null, unreadOnly=null, pinnedOnly=null, page=0, size=20]"));
    QCOMPARE(
        (ChatSessionQueryParam{.userId = 7, .unreadOnly = true, .pinnedOnly = false, .page = 1, .size = 5}).toString(),
        QStringLiteral("ChatSessionQueryParam[userId=7, unreadOnly=true, pinnedOnly=false, page=1, size=5]"));
    // The key "source" is the member source_, in the text form too.
    const auto entry =
        *PartnerCommissionLedgerResponse::fromJson(parse(R"({"status":"PAID","source":"ORDER_COMPLETED"})"));
    QCOMPARE(entry.source_, std::optional<QString>(QStringLiteral("ORDER_COMPLETED")));
    QVERIFY(entry.toString().contains(QStringLiteral(", source_=ORDER_COMPLETED, ")));
    QCOMPARE(entry.toJson()["source"], Json("ORDER_COMPLETED"));
    QVERIFY(KnowledgeEntry{.source_ = "faq"}.toString().endsWith(QStringLiteral(", source_=faq]")));
    QVERIFY(CodeSupportKnowledgeCandidate{}.toString().contains(QStringLiteral(", source_=null, ")));
    QCOMPARE(TgPartnerAuthSummary{}.toString(),
             QStringLiteral(
                 "TgPartnerAuthSummary[telegramLinked=null, telegramUserId=null, telegramUsername=null, partner=null, "
                 "partnerCount=null, partnerStatus=null, requiredAction=null, reasonCode=null]"));
    QCOMPARE(TelegramJoinRequestDTO::fromJson(parse("{}"))->toString().count(QStringLiteral("=null")), 27);
    QCOMPARE(CommunityPartnerGroupEvaluationResponse::fromJson(parse("{}"))->toJson().size(), size_t(30));
    QCOMPARE((CommunityPartnerGroupEvaluationRequest{.telegramGroupId = 1}).toJson().size(), size_t(17));
    QCOMPARE(IssueSearchParam{}.toJson().size(), size_t(14));
    QCOMPARE(AutoReplyConfigSearchRequest{}.toJson().size(), size_t(11));
    QCOMPARE(TelegramJoinRequestDTO{}.toJson().size(), size_t(27));
}

void TestMessagingApi::mapsAndEquality()
{
    // The free-form payload is a map, empty when absent or not an object, and always written.
    const auto onlyMessage = *SSEEventResponse::fromJson(parse(R"({"message":"hi"})"));
    QVERIFY(onlyMessage.data.isEmpty());
    QCOMPARE(onlyMessage.toJson()["data"], Json::object());
    QVERIFY(SSEEventResponse::fromJson(parse(R"({"data":[1,2]})"))->data.isEmpty());
    const char *payload = R"({"message":"m","data":{"orderId":"O-1","items":[1,{"sku":"a"}],"meta":{"x":null}}})";
    const auto a = *SSEEventResponse::fromJson(parse(payload));
    const auto b = *SSEEventResponse::fromJson(parse(payload));
    QCOMPARE(a, b);
    QCOMPARE(a.hashCode(), b.hashCode());
    QCOMPARE(a.data.size(), 3);
    QVERIFY(a != *SSEEventResponse::fromJson(parse(R"({"message":"m","data":{"orderId":"O-2"}})")));
    QCOMPARE(QString::fromStdString(dumpJson(a.toJson())), QString::fromStdString(dumpJson(parse(payload))));

    // Records differing in one vocabulary field are not equal.
    const auto s1 =
        *TgPartnerAuthSummary::fromJson(parse(R"({"partnerStatus":"ACTIVE","reasonCode":"PARTNER_ACTIVE"})"));
    const auto s2 =
        *TgPartnerAuthSummary::fromJson(parse(R"({"partnerStatus":"ACTIVE","reasonCode":"PARTNER_DISABLED"})"));
    QVERIFY(s1 != s2);
    QCOMPARE(*TgPartnerAuthSummary::fromJson(s1.toJson()), s1);
    const auto e1 =
        *CommunityPartnerGroupEvaluationResponse::fromJson(parse(R"({"id":1,"evaluationSource":"MANUAL_INPUT"})"));
    const auto e2 =
        *CommunityPartnerGroupEvaluationResponse::fromJson(parse(R"({"id":1,"evaluationSource":"BOT_OBSERVED"})"));
    QVERIFY(e1 != e2);
    // Separately decoded sessions are equal and hash alike.
    const auto first = *ChatSession::fromJson(parse(session()));
    const auto second = *ChatSession::fromJson(parse(session()));
    QCOMPARE(first, second);
    QCOMPARE(first.hashCode(), second.hashCode());
    QVERIFY(first != *ChatSession::fromJson(parse(session("true"))));
}

QTEST_GUILESS_MAIN(TestMessagingApi)
#include "tst_messaging_api.moc"
