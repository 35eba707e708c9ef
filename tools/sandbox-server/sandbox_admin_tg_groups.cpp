// The Telegram group monitor for the administrators: the groups the bot watches with their recent messages, the
// routing diagnosis of the operations notifications, a group's activity, active users and messages, its AI reply
// settings (kept, so the next read shows them) and an AI reply simulation assembled here from the group's own
// messages, without any outside call. Seeded from admin_telegram_groups.json, times relative to the sandbox's now.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Values are compared exactly, case included. The list is a function static, so the returned
// reference stays valid for the whole run.
const QStringList &tgReplyModes()
{
    static const QStringList modes{u"ACTIVE"_qs, u"PASSIVE"_qs, u"DISABLED"_qs};
    return modes;
}

const QStringList &tgPersonalities()
{
    static const QStringList personalities{u"FRIENDLY"_qs, u"PROFESSIONAL"_qs, u"HUMOROUS"_qs, u"CUSTOM"_qs};
    return personalities;
}

// Used twice: the seed loader refuses a group whose purpose is not listed, and adminTgEditGroup
// refuses such a change. A new purpose has to be added here before either accepts it.
const QStringList &tgPurposes()
{
    static const QStringList purposes{u"GENERAL"_qs, u"SELLER_COMMUNITY"_qs, u"OPERATIONS_NOTIFICATION"_qs,
                                      u"PUBLIC_COMMUNITY"_qs};
    return purposes;
}

// The group id in the path (".../groups/{groupId}/..."): Telegram's group ids are negative.
std::optional<qint64> tgGroupIdOf(const HttpRequest &request)
{
    // At most 18 digits, so the conversion below cannot overflow a qint64, which holds any
    // 18-digit number.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,18}$"));
    // The id is the fourth segment after the API prefix. The size test must come first, since
    // indexing a shorter list is out of range.
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    if (segments.size() < 4 || !whole.match(QString::fromLatin1(segments[3])).hasMatch())
        return std::nullopt;
    return segments[3].toLongLong();
}

// A whole number of the query within the bounds; none when absent, not a number or outside them.
std::optional<qint64> tgQueryLimit(const HttpRequest &request, const QByteArray &name, qint64 low, qint64 high)
{
    bool ok = false;
    // An absent parameter becomes an empty string, which does not parse, so it ends as no value
    // just like "abc" does. Callers therefore treat a missing limit as an invalid one.
    const qint64 value = queryValue(request, name).value_or(QString()).toLongLong(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// Whether the body's key is absent or null (a save sends every key; null leaves the setting as it was).
bool tgUnset(const Json &body, const char *key)
{
    const auto found = body.find(key);
    return found == body.end() || found->is_null();
}

// Only two personalities have a text of their own; FRIENDLY and whatever else arrives get the last
// one. CUSTOM is not handled here: adminTgSimulate takes the group's stored prompt instead.
QString tgPersonalityPrompt(const QString &personality)
{
    if (personality == u"PROFESSIONAL")
        return QStringLiteral("You are the marketplace's assistant in a business group. Answer precisely and "
                              "politely, in the language of the group.");
    if (personality == u"HUMOROUS")
        return QStringLiteral("You are the marketplace's assistant in a lively group. Keep it light and "
                              "friendly, with a little humour, in the language of the group.");
    return QStringLiteral("You are the marketplace's friendly assistant in a community group. Be warm and "
                          "helpful, in the language of the group.");
}

// Turns the reply mode into the goal line of the simulated prompt. ACTIVE fills in the group's own
// numbers: a threshold of 20 and an interval of 10 give 20 messages and 10 minutes, and a missing
// number reads as 0. DISABLED, or no mode, gets the last text, which says the bot does not speak.
QString tgGoal(const Json &group)
{
    const QString mode = textOf(group, "replyMode");
    if (mode == u"ACTIVE")
        return QStringLiteral("累積 %1 則訊息後主動參與對話，兩次發言至少間隔 %2 分鐘")
            .arg(integerOf(group, "messageCountThreshold").value_or(0))
            .arg(integerOf(group, "minIntervalMinutes").value_or(0));
    if (mode == u"PASSIVE")
        return QStringLiteral("回覆提及機器人或符合條件的訊息");
    return QStringLiteral("目前不發言，僅供預覽");
}

} // namespace

// Splits each seeded group in two: the settings go to m_tgGroups, the messages to
// m_tgGroupMessages under the group id. Relative ages become absolute times on the way, and
// missing settings get defaults so that the handlers can answer the stored records as they are.
bool SandboxMarketplace::loadAdminTgGroupsSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed =
        readSeedFile(m_options.seedDir + QStringLiteral("/admin_telegram_groups.json"), &reason);
    if (!seed) {
        if (error)
            *error = reason;
        return false;
    }
    // Read once, so that all times of the seed are counted from the same moment.
    const qint64 at = now();
    // One list of records, each naming its kind: the server's channel setting and the groups.
    for (Json group : *seed) {
        const QString kind = group.is_object() ? textOf(group, "kind") : QString();
        if (kind == u"routing") {
            // Kept as text, because the value need not be a number; adminTgRoutingStatus finds out
            // whether it is.
            m_tgChannelId = textOf(group, "telegramChannelId");
            continue;
        }
        if (kind != u"group") {
            if (error)
                *error = QStringLiteral("admin_telegram_groups.json holds a record of no known kind");
            return false;
        }
        group.erase("kind");
        const std::optional<qint64> id = integerOf(group, "groupId");
        if (!id || textOf(group, "groupType").isEmpty() || !tgPurposes().contains(textOf(group, "groupPurpose"))) {
            if (error)
                *error = QStringLiteral("a monitored group without groupId, groupType or a known groupPurpose");
            return false;
        }
        Json messages = Json::array();
        // -1 marks a group without messages; it turns into a null lastMessageAt below.
        qint64 latest = -1;
        for (Json message : group.value("messages", Json::array())) {
            // With at = 1000000 and secondsAgo = 90 the message was sent at 999910. A message
            // without an age counts as sent right now.
            const qint64 sent = at - integerOf(message, "secondsAgo").value_or(0);
            latest = std::max(latest, sent);
            message.erase("secondsAgo");
            message["groupId"] = *id;
            message["sentAt"] = isoTime(sent);
            messages.push_back(message);
        }
        // Newest first, as the detail answers them.
        std::stable_sort(messages.begin(), messages.end(),
                         [](const Json &a, const Json &b) { return textOf(a, "sentAt") > textOf(b, "sentAt"); });
        // The order is relied on later: the detail cuts its list from the front and takes the
        // first message as the latest, and the simulation collects its context from there. The
        // sort compares the sentAt texts, so isoTime has to produce strings that sort by time.
        // Messages of the same second keep their seed order.
        m_tgGroupMessages.insert(*id, messages);
        // Removed so that the group list and the routing status do not carry every message along.
        group.erase("messages");
        // Days to seconds: 2 days are 172800 seconds before now. Without the field the group
        // counts as first seen 30 days ago.
        group["firstSeenAt"] = isoTime(at - integerOf(group, "firstSeenDaysAgo").value_or(30) * 86400);
        group.erase("firstSeenDaysAgo");
        group["lastMessageAt"] = latest < 0 ? Json() : Json(isoTime(latest));
        // Fills only absent flags; a seeded value stays.
        for (const char *flag : {"aiChatEnabled", "moderationEnabled", "raidActive"}) {
            if (!group.contains(flag))
                group[flag] = false;
        }
        if (!group.contains("raidMode"))
            group["raidMode"] = "OFF";
        // Derived from the personality, whatever the seed says; adminTgEditGroup recomputes it by
        // the same rule after a change.
        group["aiManualPromptEnabled"] = textOf(group, "personality") == u"CUSTOM";
        group["bufferedMessageCount"] = integerOf(group, "bufferedMessageCount").value_or(0);
        m_tgGroups.push_back(group);
    }
    return true;
}

// Returns a pointer into m_tgGroups, so a caller may edit the group in place, but must not keep
// the pointer across a change to the array's size. Null means no such group. A record without a
// groupId never matches, and of two with the same id the first is found.
Json *SandboxMarketplace::tgGroupById(qint64 groupId)
{
    for (Json &group : m_tgGroups) {
        if (integerOf(group, "groupId") == groupId)
            return &group;
    }
    return nullptr;
}

HttpReply SandboxMarketplace::adminTgGroups(const HttpRequest &)
{
    return jsonReply(m_tgGroups);
}

// Collects codes in three lists: passed checks, problems and warnings. Only problems make the
// routing unhealthy. Take a channel that points to a monitored GENERAL group while no operations
// group exists: two checks pass, two warnings appear, and healthy is still true.
HttpReply SandboxMarketplace::adminTgRoutingStatus(const HttpRequest &)
{
    // What the bot would do with TELEGRAM_CHANNEL_ID today, from the groups' own purposes.
    Json status = Json::object();
    status["telegramChannelId"] = m_tgChannelId.isEmpty() ? Json() : Json(m_tgChannelId.toStdString());
    bool numeric = false;
    // A channel given as a name instead of a number leaves numeric false. The group id is then
    // null and no target is looked up.
    const qint64 channel = m_tgChannelId.toLongLong(&numeric);
    status["telegramChannelGroupId"] = numeric ? Json(channel) : Json();
    Json operations = Json::array();
    Json communities = Json::array();
    QStringList passed;
    QStringList problems;
    QStringList warnings;
    for (const Json &group : m_tgGroups) {
        const QString purpose = textOf(group, "groupPurpose");
        // Groups of the other purposes appear in neither list.
        if (purpose == u"OPERATIONS_NOTIFICATION")
            operations.push_back(group);
        else if (purpose == u"PUBLIC_COMMUNITY")
            communities.push_back(group);
        // Added once per matching group, hence the removal of duplicates further down.
        if (purpose == u"PUBLIC_COMMUNITY" && group.value("aiChatEnabled", false))
            warnings << QStringLiteral("PUBLIC_COMMUNITY_AI_CHAT_ON");
    }
    if (m_tgChannelId.isEmpty())
        problems << QStringLiteral("TELEGRAM_CHANNEL_ID_MISSING");
    else
        passed << QStringLiteral("TELEGRAM_CHANNEL_ID_SET");
    const Json *target = numeric ? tgGroupById(channel) : nullptr;
    status["notificationTarget"] = target ? *target : Json();
    // An empty channel is reported only as missing, not as unmonitored too. A channel that is set
    // but not numeric does count as unmonitored, because it has no target.
    if (!m_tgChannelId.isEmpty() && !target) {
        problems << QStringLiteral("CHANNEL_GROUP_NOT_MONITORED");
    } else if (target) {
        passed << QStringLiteral("CHANNEL_GROUP_MONITORED");
        const QString purpose = textOf(*target, "groupPurpose");
        if (purpose == u"PUBLIC_COMMUNITY")
            problems << QStringLiteral("CHANNEL_POINTS_TO_PUBLIC_COMMUNITY");
        else if (purpose == u"OPERATIONS_NOTIFICATION")
            passed << QStringLiteral("CHANNEL_IS_OPERATIONS_GROUP");
        else
            warnings << QStringLiteral("CHANNEL_NOT_MARKED_OPERATIONS");
    }
    if (operations.empty())
        warnings << QStringLiteral("NO_OPERATIONS_NOTIFICATION_GROUP");
    warnings.removeDuplicates();
    // Starts from an array, so an empty list is answered as [] and not as null.
    const auto texts = [](const QStringList &list) {
        Json out = Json::array();
        for (const QString &text : list)
            out.push_back(text.toStdString());
        return out;
    };
    status["operationsNotificationGroups"] = operations;
    status["publicCommunityGroups"] = communities;
    status["healthy"] = problems.isEmpty();
    status["checksPassed"] = texts(passed);
    status["problems"] = texts(problems);
    status["warnings"] = texts(warnings);
    status["checkedAt"] = isoTime(now());
    return jsonReply(status);
}

// One pass over the group's messages gathers the activity, the user ranking and the message list.
// The group is checked before the limits, so an unknown id gives 404 even when the limits are
// wrong too.
HttpReply SandboxMarketplace::adminTgGroupDetail(const HttpRequest &request)
{
    const std::optional<qint64> id = tgGroupIdOf(request);
    if (!id || !tgGroupById(*id))
        return errorReply(404, "NOT_FOUND", QStringLiteral("No monitored group of that id"));
    // Both limits are required; leaving one out gives the same 400 as a value outside the bounds.
    const std::optional<qint64> userLimit = tgQueryLimit(request, "userLimit", 1, 500);
    const std::optional<qint64> messageLimit = tgQueryLimit(request, "messageLimit", 1, 1000);
    if (!userLimit || !messageLimit)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("userLimit and messageLimit must be whole numbers"));
    const Json messages = m_tgGroupMessages.value(*id, Json::array());
    const qint64 at = now();
    qint64 perMinute = 0;
    qint64 perHour = 0;
    QSet<qint64> hourUsers;
    // Ordered by user id, which settles ties in the ranking below.
    std::map<qint64, qint64> counts;
    Json listed = Json::array();
    for (const Json &message : messages) {
        // Reads back the text the loader wrote with isoTime, so the two formats have to stay
        // compatible.
        const qint64 sent = QDateTime::fromString(textOf(message, "sentAt"), Qt::ISODate).toSecsSinceEpoch();
        const std::optional<qint64> user = integerOf(message, "userId");
        // The windows overlap: a message 30 seconds old counts for the minute and the hour, one
        // exactly 60 seconds old for the hour only. Send times were fixed at loading, so these
        // numbers fall as the sandbox keeps running.
        if (at - sent < 60)
            ++perMinute;
        if (at - sent < 3600) {
            ++perHour;
            // A set, so a user with several messages in the hour counts once.
            if (user)
                hourUsers.insert(*user);
        }
        // Counts over all stored messages, not just the last hour. Messages without a user id are
        // left out of the ranking but still count in the totals.
        if (user)
            ++counts[*user];
        // The limit shortens only the list. The loop goes on, so the counts cover every message.
        if (qint64(listed.size()) < *messageLimit)
            listed.push_back(message);
    }
    // Copied out of the map because a map cannot be sorted by value. The stable sort keeps the
    // lower id first on equal counts: users 7, 9 and 12 with 2, 5 and 2 messages come out as 9, 7,
    // 12.
    std::vector<std::pair<qint64, qint64>> ranked(counts.begin(), counts.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    Json users = Json::array();
    for (const auto &[user, count] : ranked) {
        if (qint64(users.size()) >= *userLimit)
            break;
        users.push_back(Json{{"userId", user}, {"messageCount", count}});
    }
    Json activity{{"groupId", *id},
                  {"messagesPerMinute", perMinute},
                  {"messagesPerHour", perHour},
                  {"recentActiveUsers", qint64(hourUsers.size())}};
    // The first message is the newest; a group without messages answers null.
    activity["lastMessageTime"] = messages.empty() ? Json() : messages.front()["sentAt"];
    return jsonReply(Json{{"activity", activity}, {"activeUsers", users}, {"messages", listed}});
}

// Checks every setting before writing the first, so a request with one bad value leaves the group
// as it was. The record is edited in place, and later reads and simulations see the new values.
HttpReply SandboxMarketplace::adminTgEditGroup(const HttpRequest &request)
{
    const std::optional<qint64> id = tgGroupIdOf(request);
    Json *group = id ? tgGroupById(*id) : nullptr;
    if (!group)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No monitored group of that id"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // The tgUnset test has to come first in these three helpers: body is const, and reading a
    // missing key of a const object with [] is undefined in the JSON library.
    const auto known = [&body](const char *key, const QStringList &values) {
        return tgUnset(*body, key) || ((*body)[key].is_string() && values.contains(textOf(*body, key)));
    };
    const auto flag = [&body](const char *key) { return tgUnset(*body, key) || (*body)[key].is_boolean(); };
    // Wants a JSON integer of at least 1, so 0, 2.5 and "3" are all refused.
    const auto positive = [&body](const char *key) {
        return tgUnset(*body, key) || ((*body)[key].is_number_integer() && (*body)[key].get<qint64>() >= 1);
    };
    if (!known("replyMode", tgReplyModes()) || !known("personality", tgPersonalities())
        || !known("groupPurpose", tgPurposes()) || !flag("aiChatEnabled") || !flag("moderationEnabled")
        || !positive("messageCountThreshold") || !positive("minIntervalMinutes")
        || !(tgUnset(*body, "customPrompt") || (*body)["customPrompt"].is_string()))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A setting of the group has no valid value"));
    const QString prompt = textOf(*body, "customPrompt").trimmed();
    const bool custom = textOf(*body, "personality") == u"CUSTOM";
    // A prompt saved earlier is enough: a request for CUSTOM without customPrompt passes when the
    // group already holds a text that is not blank.
    if (custom && prompt.isEmpty() && textOf(*group, "aiManualPromptText").trimmed().isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A custom personality needs its prompt"));
    // customPrompt is missing from these keys because the group stores it under another name,
    // aiManualPromptText.
    for (const char *key : {"aiChatEnabled", "groupPurpose", "moderationEnabled", "replyMode", "messageCountThreshold",
                            "minIntervalMinutes", "personality"}) {
        if (!tgUnset(*body, key))
            (*group)[key] = (*body)[key];
    }
    // A blank prompt keeps the stored text, so a group that moves to FRIENDLY and later back to
    // CUSTOM still has its prompt. The text is saved trimmed.
    if (!prompt.isEmpty())
        (*group)["aiManualPromptText"] = prompt.toStdString();
    (*group)["aiManualPromptEnabled"] = textOf(*group, "personality") == u"CUSTOM";
    Q_EMIT logLine(QStringLiteral("  admin changed the settings of monitored group %1").arg(*id));
    return jsonReply(*group);
}

// Builds the prompt from the group's stored settings and messages, then adds a canned reply unless
// only a preview is wanted. Nothing is stored, so repeated calls do not influence each other.
HttpReply SandboxMarketplace::adminTgSimulate(const HttpRequest &request)
{
    const std::optional<qint64> id = tgGroupIdOf(request);
    const Json *group = id ? tgGroupById(*id) : nullptr;
    if (!group)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No monitored group of that id"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // Used when the body gives no limit or null.
    qint64 contextLimit = 5;
    if (!tgUnset(*body, "contextLimit")) {
        if (!(*body)["contextLimit"].is_number_integer() || (*body)["contextLimit"].get<qint64>() < 1
            || (*body)["contextLimit"].get<qint64>() > 50)
            return errorReply(400, "BAD_REQUEST", QStringLiteral("contextLimit must lie between 1 and 50"));
        contextLimit = (*body)["contextLimit"].get<qint64>();
    }
    // Unlike contextLimit, a value of the wrong type is not refused; anything but true means a
    // full simulation.
    const bool previewOnly =
        !tgUnset(*body, "previewOnly") && (*body)["previewOnly"].is_boolean() && (*body)["previewOnly"].get<bool>();
    const Json messages = m_tgGroupMessages.value(*id, Json::array());
    // The context reads oldest first: the newest contextLimit messages with text.
    QStringList context;
    // Walks from the newest message back and prepends, which turns the order round. Messages
    // without text do not use up the limit: with a limit of 2 and the messages C, an empty one, B
    // and A, newest first, the context is B, C.
    for (const Json &message : messages) {
        const QString text = textOf(message, "messageText").trimmed();
        if (text.isEmpty())
            continue;
        const std::optional<qint64> user = integerOf(message, "userId");
        context.prepend((user ? QString::number(*user) : QStringLiteral("?")) + QStringLiteral(": ") + text);
        if (context.size() >= contextLimit)
            break;
    }
    // Without a trigger text the newest message stands in. If that one has no text either, the
    // trigger stays empty: the prompt shows (none) and triggerMessage is null.
    QString trigger = textOf(*body, "triggerText").trimmed();
    if (trigger.isEmpty() && !messages.empty())
        trigger = textOf(messages.front(), "messageText").trimmed();
    const bool custom = textOf(*group, "personality") == u"CUSTOM";
    const QString systemPrompt =
        custom ? textOf(*group, "aiManualPromptText") : tgPersonalityPrompt(textOf(*group, "personality"));
    const QString goal = tgGoal(*group);
    // All three texts go into one arg call, which replaces the markers in a single pass, so a %2
    // inside a group message stays as it was written.
    const QString finalPrompt = QStringLiteral("Recent messages:\n%1\n\nTrigger message: %2\n\nGoal: %3")
                                    .arg(context.isEmpty() ? QStringLiteral("(none)") : context.join(u'\n'),
                                         trigger.isEmpty() ? QStringLiteral("(none)") : trigger, goal);
    Json contextJson = Json::array();
    for (const QString &line : context)
        contextJson.push_back(line.toStdString());
    Json preview{{"groupId", *id},
                 {"manualPromptEnabled", custom},
                 {"systemPrompt", systemPrompt.toStdString()},
                 {"goal", goal.toStdString()},
                 {"contextMessages", contextJson},
                 {"finalUserPrompt", finalPrompt.toStdString()}};
    preview["triggerMessage"] = trigger.isEmpty() ? Json() : Json(trigger.toStdString());
    Json answer{{"groupId", *id}, {"promptPreview", preview}};
    if (previewOnly) {
        // The key stays in the answer as null, so both kinds of call return the same fields.
        answer["generatedMessage"] = Json();
    } else {
        // The sandbox's own reply: what the prompt asks, from the group's messages; no model is called.
        const QString topic = trigger.isEmpty() ? QStringLiteral("大家的討論") : QStringLiteral("「%1」").arg(trigger);
        // Names the number of messages really used: with a limit of 5 and only 3 messages with
        // text it says 3.
        answer["generatedMessage"] =
            QStringLiteral("謝謝分享！關於%1，我看了最近 %2 則訊息，有需要的話隨時 @ 我，我來幫大家整理重點。")
                .arg(topic)
                .arg(context.size())
                .toStdString();
    }
    return jsonReply(answer);
}

} // namespace porlu::sandbox
