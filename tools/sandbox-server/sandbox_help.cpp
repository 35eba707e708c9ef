// Support and the assistant connector, seeded from support.json: POST /customer-issues/search (the signed-in
// account's own issues, an administrator's every member's, newest first, paged from 1) and POST /customer-issues (a new PENDING issue); GET
// /mcp/user/connector/config, /readiness and /grants (the account's live grants) and DELETE
// /mcp/user/connector/grants/{grantId} (revokes one of the account's own revocable grants).
#include "sandbox_marketplace.h"
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"

#include <QFile>

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// loadHelpSeed and createCustomerIssue both check against this list, and the match is
// case-sensitive. A seeded issue with a type that is not here makes the whole seed load fail, so a
// new type belongs here before it is used in support.json.
const char *const kIssueTypes[] = {
    "ORDER_ISSUE",           "PRODUCT_ISSUE",         "DELIVERY_ISSUE", "SELLER_BUYER_COMMUNICATION",
    "RECHARGE_NOT_RECEIVED", "WITHDRAW_NOT_RECEIVED", "OTHER"};
// The seed check is what uses this list. searchCustomerIssues compares its status filter directly
// with the stored texts, so a status that is not here is not refused there.
const char *const kIssueStages[] = {"PENDING", "REPLIED", "CLOSED"};
// Compared with QString::size(), which counts UTF-16 units, so an emoji outside the basic plane
// takes two of the 600. The refusal text in createCustomerIssue spells the number out and has to
// change with it.
constexpr qsizetype kIssueContentLimit = 600;

// N is deduced from the array, so a list can grow without a count to keep in step. That works only
// while the array itself is passed, not a pointer to its first word. An empty word matches nothing
// in the two lists above.
template<size_t N>
bool knownWord(const char *const (&words)[N], const QString &word)
{
    return std::any_of(std::begin(words), std::end(words),
                       [&word](const char *known) { return word == QLatin1String(known); });
}

// Code and message are the same for each refused issue; the details alone tell the client which
// rule was broken.
HttpReply issueRefused(const QString &details)
{
    Json body = Json::object();
    body["code"] = "BAD_REQUEST";
    body["message"] = "Invalid issue";
    body["details"] = details.toStdString();
    return jsonReply(body, 400);
}

// A text member; none when absent or null, and `wrongType` set when present but not a text.
std::optional<QString> helpText(const Json &body, const char *key, bool *wrongType)
{
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return std::nullopt;
    // The flag is set here and never cleared, so a caller can read several members with one flag
    // and test it once afterwards. It has to start out false.
    if (!found->is_string()) {
        *wrongType = true;
        return std::nullopt;
    }
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

// Rebuilds the issues, grants, Telegram bindings and connector record from support.json. The
// accounts must be loaded already, because each userId is checked with account(); loadSeed fills
// them first. A bad entry stops the load with the lists partly filled. A list missing from the
// file counts as empty.
bool SandboxMarketplace::loadHelpSeed(QString *error)
{
    // One object of lists, not one list as the other seed files.
    QFile file(m_options.seedDir + QStringLiteral("/support.json"));
    // Serves for a file that cannot be opened and for one that does not parse, since both leave
    // the seed without a value.
    const QString reason = QStringLiteral("cannot read %1").arg(file.fileName());
    const std::optional<Json> seed =
        file.open(QIODevice::ReadOnly) ? api::tryParseJson(file.readAll()) : std::optional<Json>();
    // Gives back false so that a check can store its reason and leave in one statement. The caller
    // may pass no place for the reason.
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!seed || !seed->is_object())
        return fail(seed ? QStringLiteral("support.json is not an object") : reason);
    // Emptied first, so loading a second time does not add to what the first load left.
    m_customerIssues = Json::array();
    m_connectorGrants = Json::array();
    m_telegramBound.clear();
    qint64 highest = 0;
    for (const Json &issue : seed->value("customerIssues", Json::array())) {
        const QString id = issue.is_object() ? textOf(issue, "id") : QString();
        // userId is not read from an entry without an id, so the one test below covers both being
        // absent.
        const std::optional<qint64> userId = id.isEmpty() ? std::nullopt : integerOf(issue, "userId");
        if (!userId || !account(*userId) || !knownWord(kIssueStages, textOf(issue, "status"))
            || !knownWord(kIssueTypes, textOf(issue, "issueType")))
            return fail(QStringLiteral("a customer issue without id, an account's userId, a status or a type"));
        // The first two characters are skipped and the last four digits kept: "CI20260012" gives
        // 20260012 % 10000 = 12. An id whose rest is not a number counts as 0 and does not move
        // the maximum.
        highest = std::max(highest, id.mid(2).toLongLong() % 10000);
        m_customerIssues.push_back(issue);
    }
    // With 12 as the highest seeded number the next issue becomes CI20260013; with no seeded
    // issues the count starts at 1.
    m_nextIssueNumber = highest + 1;
    for (const Json &grant : seed->value("connectorGrants", Json::array())) {
        const std::optional<qint64> userId = grant.is_object() ? integerOf(grant, "userId") : std::nullopt;
        // The id is required because revokeConnectorGrant finds a grant by it.
        if (!userId || !account(*userId) || textOf(grant, "id").isEmpty())
            return fail(QStringLiteral("a connector grant without id or an account's userId"));
        m_connectorGrants.push_back(grant);
    }
    for (const Json &id : seed->value("telegramBound", Json::array())) {
        // The integer test has to come first: reading a text or an object as a number would throw
        // instead of failing with a reason.
        if (!id.is_number_integer() || !account(id.get<qint64>()))
            return fail(QStringLiteral("telegramBound names no account"));
        m_telegramBound.insert(id.get<qint64>());
    }
    // Kept as seeded; connectorInfo adds the server's address to a copy when it is asked for.
    m_connector = seed->value("connector", Json::object());
    return true;
}

// Filters the issues the caller may see, sorts them and cuts out one page. The filters narrow each
// other: an issue has to pass all that were sent.
HttpReply SandboxMarketplace::searchCustomerIssues(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    // A page below 1 becomes 1 and a size outside 1 to 100 moves to the nearer bound, without a
    // refusal. A size of at least 1 also keeps the page count below from dividing by zero.
    const qint64 page = std::max<qint64>(1, integerOf(*body, "page").value_or(1));
    const qint64 size = std::clamp<qint64>(integerOf(*body, "size").value_or(10), 1, 100);
    bool wrongType = false;
    const std::optional<QString> status = helpText(*body, "status", &wrongType);
    const std::optional<QString> type = helpText(*body, "issueType", &wrongType);
    const std::optional<QString> username = helpText(*body, "username", &wrongType);
    if (wrongType)
        return issueRefused(QStringLiteral("status, issueType and username are texts"));
    // An administrator works every member's issues; anybody else sees only their own.
    const bool everyMember = owner->role == u"ADMIN";
    // Pointers into m_customerIssues, which hold because the array is not changed while the search
    // runs.
    QList<const Json *> own;
    for (const Json &issue : m_customerIssues) {
        // An issue without a userId compares unequal to any id, so a member does not see it.
        if (!everyMember && integerOf(issue, "userId") != owner->id)
            continue;
        // An empty username is as good as none and matches by part, whatever its case. Status and
        // type have to be equal as soon as they are present.
        if (username && !username->isEmpty() && !textOf(issue, "username").contains(*username, Qt::CaseInsensitive))
            continue;
        if ((status && textOf(issue, "status") != *status) || (type && textOf(issue, "issueType") != *type))
            continue;
        own.append(&issue);
    }
    // ISO instants of one form sort as their texts.
    std::stable_sort(own.begin(), own.end(),
                     [](const Json *a, const Json *b) { return textOf(*a, "createdAt") > textOf(*b, "createdAt"); });
    Json content = Json::array();
    // With 25 issues and a size of 10, page 3 covers indexes 20 to 24. A page past the end starts
    // beyond the bound and comes back empty, not as an error.
    for (qint64 i = (page - 1) * size; i < std::min<qint64>(own.size(), page * size); ++i)
        content.push_back(*own[i]);
    Json result = Json::object();
    result["content"] = content;
    result["totalElements"] = own.size();
    // Rounds up: 25 issues at 10 a page give 34 / 10 = 3 pages, and no issues give 0.
    result["totalPages"] = (own.size() + size - 1) / size;
    result["size"] = size;
    // Counted from 1, as the search's own page.
    result["number"] = page;
    return jsonReply(result);
}

// Checks the whole body before it takes a number, so a refused issue uses none up. The issue lives
// in memory beside the seeded ones and shows up in searchCustomerIssues at once.
HttpReply SandboxMarketplace::createCustomerIssue(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    bool wrongType = false;
    const std::optional<QString> type = helpText(*body, "issueType", &wrongType);
    const std::optional<QString> content = helpText(*body, "content", &wrongType);
    if (wrongType)
        return issueRefused(QStringLiteral("issueType and content are texts"));
    if (!type || !knownWord(kIssueTypes, *type))
        return issueRefused(QStringLiteral("issueType must be one of the issue categories"));
    // Trimmed for this test alone: the text is stored as sent, and spaces around it count towards
    // the limit below.
    if (!content || content->trimmed().isEmpty())
        return issueRefused(QStringLiteral("An issue needs a description"));
    if (content->size() > kIssueContentLimit)
        return issueRefused(QStringLiteral("The description is longer than 600 characters"));
    Json issue = Json::object();
    // Padded to four digits, so number 7 gives CI20260007, the form loadHelpSeed reads numbers
    // from.
    issue["id"] = QStringLiteral("CI2026%1").arg(m_nextIssueNumber++, 4, 10, QLatin1Char('0')).toStdString();
    issue["userId"] = owner->id;
    issue["username"] = owner->username.toStdString();
    issue["issueType"] = type->toStdString();
    issue["content"] = content->toStdString();
    issue["status"] = "PENDING";
    // Has to keep the form of the seeded times, as the search orders issues by comparing these
    // texts.
    issue["createdAt"] = isoTime(now());
    issue["updatedAt"] = isoTime(now());
    m_customerIssues.push_back(issue);
    Q_EMIT logLine(QStringLiteral("  issue %1 filed by %2").arg(textOf(issue, "id"), owner->username));
    return jsonReply(issue);
}

// Common ground of the config and readiness answers, so both name the same address. The address is
// put together on each call because it contains the port, which is settled by listen().
Json SandboxMarketplace::connectorInfo() const
{
    Json info = m_connector;
    info["url"] = (origin() + QStringLiteral("/api/mcp/user/v2")).toStdString();
    return info;
}

HttpReply SandboxMarketplace::connectorConfig(const HttpRequest &request)
{
    if (!signedInAccount(request))
        return unauthorized();
    Json config = connectorInfo();
    config["status"] = "available";
    config["recommendedScopes"] = Json::array({"porlu:products:read", "porlu:products:write", "offline_access"});
    return jsonReply(config);
}

HttpReply SandboxMarketplace::connectorReadiness(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    // What the server knows of ChatGPT: a live grant that was used, one that was not, or none.
    QString status = QStringLiteral("no_grant");
    // Stays empty until a live grant with a use is found. ISO texts of one form compare in time
    // order, so the greatest is the latest.
    std::string lastSeen;
    for (const Json &grant : m_connectorGrants) {
        // A grant that does not say whether it is active counts as live.
        if (integerOf(grant, "userId") != owner->id || !grant.value("active", true))
            continue;
        const QString used = textOf(grant, "lastUsedAt");
        // A used grant outranks an unused one in whatever order they come: "authorized" replaces
        // nothing but "no_grant", so unused, used, unused still ends as "active".
        if (!used.isEmpty()) {
            status = QStringLiteral("active");
            lastSeen = std::max(lastSeen, used.toStdString());
        } else if (status == u"no_grant") {
            status = QStringLiteral("authorized");
        }
    }
    Json chatgpt = Json::object();
    chatgpt["connectionStatus"] = status.toStdString();
    if (!lastSeen.empty())
        chatgpt["lastSeenAt"] = lastSeen;
    // This local hides the account() method for the rest of the function.
    Json account = Json::object();
    account["loggedIn"] = true;
    account["hasTelegramBinding"] = m_telegramBound.contains(owner->id);
    Json readiness = Json::object();
    readiness["connector"] = connectorInfo();
    readiness["account"] = account;
    readiness["chatgpt"] = chatgpt;
    return jsonReply(readiness);
}

HttpReply SandboxMarketplace::connectorGrants(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    Json items = Json::array();
    for (const Json &grant : m_connectorGrants) {
        if (integerOf(grant, "userId") != owner->id)
            continue;
        // The owner is dropped from a copy; the stored grant keeps its userId, which the ownership
        // checks need.
        Json shown = grant;
        shown.erase("userId");
        items.push_back(shown);
    }
    // The inner braces form a name and value pair, so this is an object with one member, not a
    // list.
    return jsonReply(Json{{"items", items}});
}

// Removes a grant from the list for good, so connectorReadiness and connectorGrants no longer
// count it. An unknown id gives 404, a grant that may not be revoked 409, and success 204.
HttpReply SandboxMarketplace::revokeConnectorGrant(const HttpRequest &request)
{
    const Account *owner = signedInAccount(request);
    if (!owner)
        return unauthorized();
    // The id is the last segment of the path and is percent-decoded before it is compared with the
    // stored ids.
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    const QString grantId =
        segments.isEmpty() ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(segments.last()));
    const auto found = std::find_if(m_connectorGrants.begin(), m_connectorGrants.end(), [&](const Json &grant) {
        return integerOf(grant, "userId") == owner->id && textOf(grant, "id") == grantId;
    });
    // Another account's grant is as unknown as a missing one.
    if (found == m_connectorGrants.end())
        return errorReply(404, "NOT_FOUND", QStringLiteral("No such authorization"));
    // A grant that does not say it is revocable is taken as not revocable.
    if (!found->value("revocable", false))
        return errorReply(409, "NOT_REVOCABLE", QStringLiteral("This authorization cannot be revoked here"));
    m_connectorGrants.erase(found);
    Q_EMIT logLine(QStringLiteral("  connector grant %1 of %2 revoked").arg(grantId, owner->username));
    // A 204 answer has no body, so it names no content type either.
    HttpReply reply;
    reply.status = 204;
    reply.contentType.clear();
    return reply;
}

} // namespace porlu::sandbox
