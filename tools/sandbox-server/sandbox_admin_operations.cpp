// The assistant's knowledge base with the questions waiting for an administrator, and the auto-reply rules
// with their hit counts, for the administrators; seeded from admin_operations.json. The knowledge answers
// come in the server's envelope ({"success", "message", "code", "data"}); the auto-reply answers are bare
// records and a page envelope of 0-based pages.
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include <QUrl>

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Success shape of the knowledge and question handlers. Their refusals bypass it and go out
// through errorReply or badBody, so "success" is always true here. The code is the text "200", not
// a number, and a null Json as data is how a handler says there is nothing to hand back.
HttpReply operationsEnvelope(Json data, const char *message = "OK")
{
    return jsonReply(Json{{"success", true}, {"message", message}, {"code", "200"}, {"data", std::move(data)}});
}

// Linear search for the first record whose key equals the id. The comparison is between Json
// values, so the type counts: Json(5) finds a record with id 5 but not one with id "5". The
// pointer leads into the list itself, which lets callers edit in place, and it holds only until
// that list grows or shrinks. Null means no match.
Json *operationsEntry(Json &list, const char *key, const Json &id)
{
    for (Json &entry : list) {
        if (entry.is_object() && entry.contains(key) && entry.at(key) == id)
            return &entry;
    }
    return nullptr;
}

// A text of the body as sent; none when it is absent, not a text or blank.
std::optional<QString> operationsText(const Json &body, const char *key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(found->get<std::string>());
    return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The rule's id from "/api/admin/auto-reply/configs/{id}[/toggle]".
std::optional<qint64> autoReplyId(const HttpRequest &request)
{
    return idSegment(request, 3);
}

} // namespace

// Sorts the records of one seed file into three lists by their kind, then sets the id counters
// from what was loaded. The counters must come last, since they depend on the complete lists. Any
// failure returns false, with a reason if the caller passed a place for it.
bool SandboxMarketplace::loadAdminOperationsSeed(QString *error)
{
    QString reason;
    const std::optional<Json> seed =
        readSeedFile(m_options.seedDir + QStringLiteral("/admin_operations.json"), &reason);
    if (!seed) {
        if (error)
            *error = reason;
        return false;
    }
    // One list of records, each naming its kind.
    for (Json record : *seed) {
        // A record that is not an object gets an empty kind and so ends in the refusal below
        // rather than being skipped.
        const QString kind = record.is_object() ? textOf(record, "kind") : QString();
        // The kind only steers the sorting. It is dropped because the handlers send stored records
        // out whole, and it would otherwise show up in their answers.
        if (record.is_object())
            record.erase("kind");
        if (kind == u"knowledge")
            m_knowledgeEntries.push_back(record);
        else if (kind == u"question")
            m_pendingQuestions.push_back(record);
        else if (kind == u"rule")
            m_autoReplyConfigs.push_back(record);
        else {
            if (error)
                *error = QStringLiteral("admin_operations.json holds a record of no known kind");
            return false;
        }
    }
    // Only rules are checked here. Knowledge entries and questions are taken as they stand in the
    // seed.
    for (const Json &rule : m_autoReplyConfigs) {
        if (!integerOf(rule, "id") || textOf(rule, "keyword").isEmpty()) {
            if (error)
                *error = QStringLiteral("an auto-reply rule without id or keyword");
            return false;
        }
        // Keeps the counter above the highest seeded id whatever the order of the rules: ids 3, 7
        // and 5 leave it at 8 or more, so a rule created later cannot take a seeded id.
        m_nextAutoReplyId = std::max(m_nextAutoReplyId, *integerOf(rule, "id") + 1);
    }
    // Continues the numbering from the number of seeded entries: with six of them, the next one
    // added becomes kb-7.
    m_nextKnowledgeId = qint64(m_knowledgeEntries.size()) + 1;
    return true;
}

HttpReply SandboxMarketplace::adminListKnowledge(const HttpRequest &)
{
    return operationsEnvelope(m_knowledgeEntries);
}

// Plain substring search, ignoring case, over title and content. Hits keep the order of the list;
// there is no ranking.
HttpReply SandboxMarketplace::adminSearchKnowledge(const HttpRequest &request)
{
    const QString keyword = queryValue(request, "q").value_or(QString()).trimmed();
    if (keyword.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("q is required"));
    Json found = Json::array();
    for (const Json &entry : m_knowledgeEntries) {
        if (textOf(entry, "title").contains(keyword, Qt::CaseInsensitive)
            || textOf(entry, "content").contains(keyword, Qt::CaseInsensitive)) {
            // The hit is a copy, so the distance goes into the answer without being stored in the
            // knowledge base.
            Json hit = entry;
            // A fixed figure, the same for each hit, so clients cannot order results by it.
            hit["distance"] = 0.1;
            found.push_back(hit);
        }
    }
    return operationsEnvelope(found);
}

// Shared by the direct add and by the answering of a question. It returns nothing; a caller that
// needs the new id reads it from the last entry, which must happen before anything else is
// appended. The counter only goes up, so deleting an entry does not free its id for the next one.
void SandboxMarketplace::addKnowledgeEntry(const QString &title, const QString &content, const Json &source)
{
    const QString id = u"kb-%1"_qs.arg(m_nextKnowledgeId++);
    m_knowledgeEntries.push_back(Json{{"id", id.toStdString()},
                                      {"title", title.toStdString()},
                                      {"content", content.toStdString()},
                                      {"source", source},
                                      {"createdAt", isoTime(now())}});
}

HttpReply SandboxMarketplace::adminAddKnowledge(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<QString> title = operationsText(*body, "title");
    const std::optional<QString> content = operationsText(*body, "content");
    if (!title || !content)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("An entry needs its title and content"));
    // The source is optional: absent, blank or not a text, it is stored as null instead of causing
    // a refusal.
    const std::optional<QString> source = operationsText(*body, "source");
    addKnowledgeEntry(*title, *content, source ? Json(source->toStdString()) : Json());
    Q_EMIT logLine(QStringLiteral("  admin added knowledge entry %1").arg(textOf(m_knowledgeEntries.back(), "id")));
    return operationsEnvelope(m_knowledgeEntries.back().at("id"), "Knowledge added");
}

HttpReply SandboxMarketplace::adminDeleteKnowledge(const HttpRequest &request)
{
    // Knowledge ids are texts such as kb-3, not numbers, so the segment is taken by hand and
    // percent-decoded rather than read as a number. A path too short to hold an id gives an empty
    // one.
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    const QString id = segments.size() > 2 ? QUrl::fromPercentEncoding(segments.at(2)) : QString();
    const auto found = std::find_if(m_knowledgeEntries.begin(), m_knowledgeEntries.end(),
                                    [&id](const Json &entry) { return textOf(entry, "id") == id; });
    // The empty id is refused on its own, because an entry whose id reads as an empty text would
    // otherwise match it and be deleted.
    if (id.isEmpty() || found == m_knowledgeEntries.end())
        return errorReply(404, "NOT_FOUND", QStringLiteral("No knowledge entry of that id"));
    m_knowledgeEntries.erase(found);
    Q_EMIT logLine(QStringLiteral("  admin deleted knowledge entry %1").arg(id));
    return operationsEnvelope(Json(), "Knowledge deleted");
}

HttpReply SandboxMarketplace::adminCountKnowledge(const HttpRequest &)
{
    return operationsEnvelope(qint64(m_knowledgeEntries.size()));
}

HttpReply SandboxMarketplace::adminListPendingQuestions(const HttpRequest &request)
{
    // Without a status, or with an empty one, questions of every status are listed, answered and
    // ignored ones included. Otherwise the match is exact and case counts; a status no question
    // has gives an empty list, not an error.
    const std::optional<QString> status = queryValue(request, "status");
    Json out = Json::array();
    for (const Json &question : m_pendingQuestions) {
        if (!status || status->isEmpty() || textOf(question, "status") == *status)
            out.push_back(question);
    }
    return operationsEnvelope(out);
}

// Counts only questions still PENDING, so the figure can be smaller than the length of the
// unfiltered list.
HttpReply SandboxMarketplace::adminCountPendingQuestions(const HttpRequest &)
{
    qint64 open = 0;
    for (const Json &question : m_pendingQuestions)
        open += textOf(question, "status") == u"PENDING" ? 1 : 0;
    return operationsEnvelope(open);
}

// Answers a question and, on request, turns it into a knowledge entry. All the checks come before
// the first write, so a refused request leaves the question as it was.
HttpReply SandboxMarketplace::adminResolvePendingQuestion(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 3);
    Json *question = id ? operationsEntry(m_pendingQuestions, "id", Json(*id)) : nullptr;
    if (!question)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No pending question of that id"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const std::optional<QString> answer = operationsText(*body, "answer");
    if (!answer)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A reply needs its answer"));
    // RESOLVED and IGNORED are final: neither this handler nor the ignoring one takes a question
    // that has left PENDING, so an answer cannot be overwritten by a second request.
    if (textOf(*question, "status") != u"PENDING")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Only a pending question can be answered"));
    (*question)["status"] = "RESOLVED";
    (*question)["adminAnswer"] = answer->toStdString();
    (*question)["resolvedAt"] = isoTime(now());
    // Only a boolean true adds the entry. A text "true" or the number 1 is passed over silently,
    // and the question is still resolved.
    const auto keep = body->find("addToKnowledge");
    if (keep != body->end() && keep->is_boolean() && keep->get<bool>()) {
        // The question's text becomes the title and the answer the content. The append goes to
        // another list, so the question pointer stays valid for the line that records the new
        // entry's id.
        addKnowledgeEntry(textOf(*question, "question"), *answer, Json("pending-question"));
        (*question)["knowledgeId"] = m_knowledgeEntries.back().at("id");
    }
    Q_EMIT logLine(QStringLiteral("  admin answered pending question %1").arg(*id));
    return operationsEnvelope(*question, "Question resolved");
}

// Closes a question without an answer. The body is not read, and resolvedAt is set here too, so
// that field alone does not tell an answered question from an ignored one.
HttpReply SandboxMarketplace::adminIgnorePendingQuestion(const HttpRequest &request)
{
    const std::optional<qint64> id = idSegment(request, 3);
    Json *question = id ? operationsEntry(m_pendingQuestions, "id", Json(*id)) : nullptr;
    if (!question)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No pending question of that id"));
    if (textOf(*question, "status") != u"PENDING")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Only a pending question can be ignored"));
    (*question)["status"] = "IGNORED";
    (*question)["resolvedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  admin ignored pending question %1").arg(*id));
    return operationsEnvelope(Json(), "Question ignored");
}

HttpReply SandboxMarketplace::adminSearchAutoReplies(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // An absent field takes its default, page 0 or size 20. A field that is present but yields no
    // integer leaves the optional empty and is refused below instead of falling back to the
    // default.
    const std::optional<qint64> pageIndex = body->contains("page") ? integerOf(*body, "page") : qint64(0);
    const std::optional<qint64> size = body->contains("size") ? integerOf(*body, "size") : qint64(20);
    if (!pageIndex || !size || *pageIndex < 0 || *size < 1 || *size > 100)
        return errorReply(400, "BAD_REQUEST", QStringLiteral("page counts from 0; size is 1 to 100"));
    const QString keyword = textOf(*body, "keyword").trimmed();
    const QString name = textOf(*body, "name").trimmed();
    const auto enabled = body->find("enabled");
    // Holds pointers into the rule list to sort without copying the rules or changing their stored
    // order. The list must not be altered until the page has been built.
    QList<const Json *> matches;
    for (const Json &rule : m_autoReplyConfigs) {
        if (!keyword.isEmpty() && !textOf(rule, "keyword").contains(keyword, Qt::CaseInsensitive))
            continue;
        if (!name.isEmpty() && !textOf(rule, "name").contains(name, Qt::CaseInsensitive))
            continue;
        // The switch filters only when sent as a boolean; any other type is ignored. A rule with
        // no switch of its own counts as off.
        if (enabled != body->end() && enabled->is_boolean() && rule.value("enabled", false) != enabled->get<bool>())
            continue;
        matches.append(&rule);
    }
    // The highest priority answers first, as the assistant tries them.
    std::stable_sort(matches.begin(), matches.end(), [](const Json *a, const Json *b) {
        // A rule without a priority ranks as 0. Equal priorities keep their stored order, so pages
        // stay consistent from one request to the next.
        return integerOf(*a, "priority").value_or(0) > integerOf(*b, "priority").value_or(0);
    });
    Json content = Json::array();
    // With 45 matches and size 20, page 1 covers indexes 20 to 39 and page 2 stops at 44. A page
    // past the end gives empty content, not an error.
    for (qsizetype at = *pageIndex * *size; at < matches.size() && at < (*pageIndex + 1) * *size; ++at)
        content.push_back(*matches[at]);
    const qint64 total = matches.size();
    // Rounds up: 45 matches at size 20 give 64 / 20 = 3 pages, and 40 give exactly 2. No matches
    // give 0 pages, and page 0 is then still both first and last, since 0 >= -1.
    const qint64 pages = (total + *size - 1) / *size;
    return jsonReply(Json{{"content", content},
                          {"totalElements", total},
                          {"totalPages", pages},
                          {"size", *size},
                          {"number", *pageIndex},
                          {"numberOfElements", content.size()},
                          {"first", *pageIndex == 0},
                          {"last", *pageIndex >= pages - 1},
                          {"empty", content.empty()}});
}

// Checks and writes the editable fields for both create and update. It returns the refusal, or
// nothing when the rule was filled in. The fields are tested together before the first write, so a
// refusal leaves the rule untouched.
std::optional<HttpReply> SandboxMarketplace::applyAutoReplyRequest(const Json &body, Json &rule)
{
    const std::optional<QString> name = operationsText(body, "name");
    const std::optional<QString> keyword = operationsText(body, "keyword");
    const std::optional<QString> reply = operationsText(body, "replyContent");
    const std::optional<qint64> priority = integerOf(body, "priority");
    const auto enabled = body.find("enabled");
    if (!name || !keyword || !reply || !priority || enabled == body.end() || !enabled->is_boolean())
        return errorReply(400, "BAD_REQUEST",
                          QStringLiteral("A rule needs its name, keyword, reply content, priority and switch"));
    rule["name"] = name->toStdString();
    rule["keyword"] = keyword->toStdString();
    rule["replyContent"] = reply->toStdString();
    rule["priority"] = *priority;
    rule["enabled"] = enabled->get<bool>();
    // An edit replaces the whole rule, so leaving out the description clears the earlier one to
    // null.
    const std::optional<QString> description = operationsText(body, "description");
    rule["description"] = description ? Json(description->toStdString()) : Json();
    rule["updatedAt"] = isoTime(now());
    return std::nullopt;
}

HttpReply SandboxMarketplace::adminCreateAutoReply(const HttpRequest &request)
{
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // The fields a request cannot set: they are given here, and applyAutoReplyRequest does not
    // touch them even if the body names them.
    Json rule{{"id", m_nextAutoReplyId}, {"hitCount", 0}, {"lastHitTime", Json()}, {"createdAt", isoTime(now())}};
    if (const std::optional<HttpReply> refusal = applyAutoReplyRequest(*body, rule))
        return *refusal;
    // The id is used up only once the rule has been accepted, so refused requests leave no gaps.
    ++m_nextAutoReplyId;
    m_autoReplyConfigs.push_back(rule);
    Q_EMIT logLine(QStringLiteral("  admin created auto-reply rule %1").arg(*integerOf(rule, "id")));
    return jsonReply(rule);
}

HttpReply SandboxMarketplace::adminUpdateAutoReply(const HttpRequest &request)
{
    const std::optional<qint64> id = autoReplyId(request);
    Json *rule = id ? operationsEntry(m_autoReplyConfigs, "id", Json(*id)) : nullptr;
    if (!rule)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No auto-reply rule of that id"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // The hits and the creation time are the server's: an edit changes what the rule says, not its record.
    Json changed = *rule;
    if (const std::optional<HttpReply> refusal = applyAutoReplyRequest(*body, changed))
        return *refusal;
    *rule = changed;
    Q_EMIT logLine(QStringLiteral("  admin updated auto-reply rule %1").arg(*id));
    return jsonReply(*rule);
}

// Sets the state named in the query instead of flipping the current one, so a repeated request
// leaves the switch where it was and only moves updatedAt.
HttpReply SandboxMarketplace::adminToggleAutoReply(const HttpRequest &request)
{
    const std::optional<qint64> id = autoReplyId(request);
    Json *rule = id ? operationsEntry(m_autoReplyConfigs, "id", Json(*id)) : nullptr;
    if (!rule)
        return errorReply(404, "NOT_FOUND", QStringLiteral("No auto-reply rule of that id"));
    const QString enabled = queryValue(request, "enabled").value_or(QString());
    if (enabled != u"true" && enabled != u"false")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("enabled is true or false"));
    (*rule)["enabled"] = enabled == u"true";
    (*rule)["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  admin switched auto-reply rule %1 %2").arg(*id).arg(enabled));
    return jsonReply(*rule);
}

HttpReply SandboxMarketplace::adminDeleteAutoReply(const HttpRequest &request)
{
    const std::optional<qint64> id = autoReplyId(request);
    // Two empty optionals compare equal, so without the test of id a path with no readable id
    // would match a rule whose own id cannot be read. The test also means id holds a value
    // whenever a rule was found, which the lines after the erase rely on.
    const auto found = std::find_if(m_autoReplyConfigs.begin(), m_autoReplyConfigs.end(),
                                    [&id](const Json &rule) { return id && integerOf(rule, "id") == id; });
    if (found == m_autoReplyConfigs.end())
        return errorReply(404, "NOT_FOUND", QStringLiteral("No auto-reply rule of that id"));
    m_autoReplyConfigs.erase(found);
    Q_EMIT logLine(QStringLiteral("  admin deleted auto-reply rule %1").arg(*id));
    return jsonReply(Json{{"message", "Config deleted"}, {"id", *id}, {"timestamp", isoTime(now())}});
}

// Worked out afresh from the rules on each request, so there is no stored total to keep in step
// with edits, deletions or resets. That is also why lastUpdated is simply the time of the answer.
HttpReply SandboxMarketplace::adminAutoReplyStats(const HttpRequest &)
{
    qint64 enabled = 0;
    qint64 hits = 0;
    for (const Json &rule : m_autoReplyConfigs) {
        enabled += rule.value("enabled", false) ? 1 : 0;
        hits += integerOf(rule, "hitCount").value_or(0);
    }
    const qint64 total = m_autoReplyConfigs.size();
    return jsonReply(Json{{"totalConfigs", total},
                          {"enabledConfigs", enabled},
                          {"disabledConfigs", total - enabled},
                          {"totalHitCount", hits},
                          {"lastUpdated", isoTime(now())}});
}

// Clears the hit records of all rules, switched off or not, and leaves updatedAt alone, as the
// rules themselves have not changed. The resetCount is the number of rules, including those
// already at 0.
HttpReply SandboxMarketplace::adminResetAutoReplyStats(const HttpRequest &)
{
    for (Json &rule : m_autoReplyConfigs) {
        rule["hitCount"] = 0;
        rule["lastHitTime"] = Json();
    }
    Q_EMIT logLine(QStringLiteral("  admin reset the auto-reply hit counts"));
    return jsonReply(Json{
        {"message", "Stats reset"}, {"timestamp", isoTime(now())}, {"resetCount", qint64(m_autoReplyConfigs.size())}});
}

} // namespace porlu::sandbox
