// The administrators' member accounts: the seeded accounts and those created since start, searched one page at
// a time (keyword over id, user name and e-mail; registration range; status; sorted by id), created, edited,
// switched in status (deletion is the status "DELETED") and given a new password, which sign-in then takes.
// The e-mailed code path lives beside "/auth/forgot-password": the code goes to the sandbox's log. Only an account
// of role ADMIN gets past the check (401 and 403 otherwise).
#include "sandbox_marketplace.h"

#include "sandbox_support.h"

#include "porlu/api/wire_values.h"

#include <algorithm>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

namespace {

// Compared with QString::size(), so it counts UTF-16 units. Account creation and the
// administrators' password reset share it, and both error texts spell out the 8, so a new limit
// means changing those texts too.
constexpr qsizetype kMemberPasswordMinLength = 8;
// 2,592,000 seconds. memberRecord() subtracts it from the start time to give a join time to an
// account that carries none.
constexpr qint64 kSeededMemberAgeSecs = 30 * 24 * 3600;

// The status vocabulary, matched in exactly this spelling. The search filter, the edit and the
// status switch refuse a value outside it, while memberRecord() shows such a stored value as
// ACTIVE. A status added here becomes valid in all of them.
const QStringList &memberStatuses()
{
    static const QStringList statuses{QStringLiteral("ACTIVE"), QStringLiteral("INACTIVE"), QStringLiteral("SUSPENDED"),
                                      QStringLiteral("BANNED"), QStringLiteral("DELETED")};
    return statuses;
}

// Builds the success envelope of a write. Null data, which is the default, leaves the "data"
// member out of the answer instead of sending it as null.
HttpReply memberWriteDone(const char *message, Json data = Json())
{
    Json answer = Json::object();
    answer["success"] = true;
    answer["message"] = message;
    if (!data.is_null())
        answer["data"] = std::move(data);
    return jsonReply(answer);
}

// A bare 200. The content type is cleared because there is no body it could describe.
HttpReply writeDoneWithoutBody()
{
    HttpReply reply;
    reply.status = 200;
    reply.contentType.clear();
    return reply;
}

// Reads an optional text filter. An absent key, a value that is no string (null included) and a
// text of blanks all come back as nullopt, which the searches take as no narrowing. A value of the
// wrong kind is therefore ignored, not refused.
std::optional<QString> memberFilter(const Json &body, const char *key)
{
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(found->get<std::string>()).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// Turns an account into the record the administrators see. User name, e-mail and role come from
// the account's own fields, the rest from its user object, so a write has to keep the two in step,
// as adminUpdateMember() does by setting both. The password is held in m_passwords and is not part
// of the record.
Json SandboxMarketplace::memberRecord(const Account &account) const
{
    Json member = Json::object();
    member["id"] = account.id;
    member["username"] = account.username.toStdString();
    member["role"] = account.role.isEmpty() ? "USER" : account.role.toStdString();
    const QString status = textOf(account.user, "status");
    // A missing or unknown status reads as ACTIVE. The search filters on this record, so an
    // account without a status is found under ACTIVE too.
    member["status"] = memberStatuses().contains(status) ? status.toStdString() : std::string("ACTIVE");
    if (!account.email.isEmpty())
        member["email"] = account.email.toStdString();
    for (const char *key : {"name", "phone", "avatar", "remark"}) {
        const QString text = textOf(account.user, key);
        if (!text.isEmpty())
            member[key] = text.toStdString();
    }
    const QString created = textOf(account.user, "createdAt");
    // A seeded account without its own time joined a month before the sandbox started.
    member["createdAt"] = created.isEmpty() ? isoTime(m_startedAt - kSeededMemberAgeSecs) : created.toStdString();
    const QString updated = textOf(account.user, "updatedAt");
    // createdAt has to be set first: an account without an update time reports its join time here.
    member["updatedAt"] = updated.isEmpty() ? member["createdAt"] : Json(updated.toStdString());
    if (account.user.contains("pwaUsage") && account.user["pwaUsage"].is_object())
        member["pwaUsage"] = account.user["pwaUsage"];
    return member;
}

// Builds the record of every account, drops those that miss a filter, then cuts the asked page
// from what is left. Going through memberRecord() lets the status and the registration range work
// on the filled-in defaults, so an account without a join time of its own can still fall into a
// range.
HttpReply SandboxMarketplace::adminSearchMembers(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    std::optional<qint64> from;
    std::optional<qint64> until;
    // Both ends run through the same parsing; the pointer in the pair says which optional takes
    // the result. Absent and null leave that end open, while a given value that does not parse is
    // refused.
    for (const auto &[key, end] : {std::pair{"startDate", &from}, std::pair{"endDate", &until}}) {
        if (!body->contains(key) || (*body)[key].is_null())
            continue;
        const std::optional<api::WireDateTime> at = api::WireDateTime::parse(textOf(*body, key));
        if (!at)
            return errorReply(400, "BAD_REQUEST", QStringLiteral("startDate and endDate must be ISO-8601 date-times"));
        *end = at->millisecondsSinceEpoch();
    }
    const std::optional<QString> keyword = memberFilter(*body, "keyword");
    const std::optional<QString> status = memberFilter(*body, "status");
    if (status && !memberStatuses().contains(*status))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown member status"));
    const bool descending = textOf(*body, "sortDirection").compare(u"DESC", Qt::CaseInsensitive) == 0;
    Json matches = Json::array();
    for (const auto &entry : m_accounts) {
        const Json member = memberRecord(entry.second);
        // The keyword has to appear in one of the three places. The id is searched as decimal
        // text, so 12 finds the members 12, 112 and 120; name and e-mail ignore case.
        if (keyword && !QString::number(entry.first).contains(*keyword)
            && !entry.second.username.contains(*keyword, Qt::CaseInsensitive)
            && !entry.second.email.contains(*keyword, Qt::CaseInsensitive))
            continue;
        if (status && textOf(member, "status") != *status)
            continue;
        if (from || until) {
            const std::optional<api::WireDateTime> created = api::WireDateTime::parse(textOf(member, "createdAt"));
            // Both ends are inclusive. A time that cannot be read counts as 0, the start of 1970,
            // so a startDate after that drops the account.
            const qint64 at = created ? created->millisecondsSinceEpoch() : 0;
            if ((from && at < *from) || (until && at > *until))
                continue;
        }
        matches.push_back(member);
    }
    // The accounts are kept by id, so they already come in ascending order.
    if (descending)
        std::reverse(matches.begin(), matches.end());
    // Paging values are pulled into range, not refused: page 0 becomes 1 and size 500 becomes 200.
    // Without them the first ten members are shown.
    const qint64 page = std::max<qint64>(1, integerOf(*body, "page").value_or(1));
    const qint64 size = std::clamp<qint64>(integerOf(*body, "size").value_or(10), 1, 200);
    const qint64 total = static_cast<qint64>(matches.size());
    Json content = Json::array();
    // With 23 matches and size 10, page 3 covers the indexes 20 to 22, because the end is the
    // smaller of 23 and 30. Page 4 would start at 30 and gives an empty content, not an error.
    for (qint64 i = (page - 1) * size; i < std::min(total, page * size); ++i)
        content.push_back(matches[static_cast<size_t>(i)]);
    // Rounds up: (23 + 9) / 10 is 3. No matches give 0 pages, and page 1 is then both first and
    // last.
    const qint64 pages = (total + size - 1) / size;
    Json answer = Json::object();
    answer["numberOfElements"] = content.size();
    answer["empty"] = content.empty();
    answer["content"] = std::move(content);
    answer["totalElements"] = total;
    answer["totalPages"] = pages;
    answer["size"] = size;
    // The request counts pages from 1, the answer from 0: page 3 comes back as 2.
    answer["number"] = page - 1;
    answer["first"] = page == 1;
    answer["last"] = page >= pages;
    return jsonReply(answer);
}

// Checks everything before it stores anything, so a refused request leaves neither an account nor
// a password behind. Name and e-mail are trimmed here, the password is not.
HttpReply SandboxMarketplace::adminCreateMember(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString username = textOf(*body, "username").trimmed();
    const QString email = textOf(*body, "email").trimmed();
    const QString password = textOf(*body, "password");
    const QString role = textOf(*body, "role");
    if (username.isEmpty() || !email.contains(u'@'))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("A user name and an e-mail address are needed"));
    if (password.size() < kMemberPasswordMinLength)
        return errorReply(400, "WEAK_PASSWORD", QStringLiteral("The password needs at least 8 characters"));
    if (role != u"ADMIN" && role != u"USER")
        return errorReply(400, "BAD_REQUEST", QStringLiteral("The role must be ADMIN or USER"));
    // Name and e-mail must be unique regardless of case. Accounts with the status DELETED stay in
    // m_accounts and still count, so deleting a member does not free them.
    for (const auto &entry : m_accounts) {
        if (entry.second.username.compare(username, Qt::CaseInsensitive) == 0)
            return errorReply(409, "USERNAME_TAKEN", QStringLiteral("The user name is taken"));
        if (entry.second.email.compare(email, Qt::CaseInsensitive) == 0)
            return errorReply(409, "EMAIL_TAKEN", QStringLiteral("The e-mail address belongs to another account"));
    }
    Account account;
    // One above the highest id, which is the last key of the ordered map: ids 1, 2 and 9 give 10.
    account.id = m_accounts.empty() ? 1 : m_accounts.rbegin()->first + 1;
    account.username = username;
    account.email = email;
    account.role = role;
    account.user = Json::object();
    account.user["id"] = account.id;
    account.user["username"] = username.toStdString();
    account.user["email"] = email.toStdString();
    account.user["role"] = role.toStdString();
    account.user["status"] = "ACTIVE";
    account.user["createdAt"] = isoTime(now());
    account.user["updatedAt"] = isoTime(now());
    for (const char *key : {"name", "phone", "remark"}) {
        const QString text = textOf(*body, key).trimmed();
        if (!text.isEmpty())
            account.user[key] = text.toStdString();
    }
    m_passwords.insert(account.id, password);
    const qint64 id = account.id;
    m_accounts[id] = std::move(account);
    Q_EMIT logLine(QStringLiteral("  member %1 created by an administrator").arg(username));
    return jsonReply(m_accounts[id].user);
}

// Edits by parts: an absent or empty username, email or status means leave it as it is. All checks
// come before the first assignment, so a 400 or 409 does not leave a half-edited account.
HttpReply SandboxMarketplace::adminUpdateMember(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<qint64> id = idSegment(request, 2);
    // A path without a usable id ends as not found too, since both cases meet at end().
    const auto found = id ? m_accounts.find(*id) : m_accounts.end();
    if (found == m_accounts.end())
        return errorReply(404, "MEMBER_NOT_FOUND", QStringLiteral("No such member"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    Account &account = found->second;
    const QString username = textOf(*body, "username").trimmed();
    const QString email = textOf(*body, "email").trimmed();
    const QString status = textOf(*body, "status");
    if (!username.isEmpty()) {
        for (const auto &entry : m_accounts) {
            // The member's own entry is skipped, so saving an unchanged name, or one that differs
            // in case alone, does not collide with itself.
            if (entry.first != account.id && entry.second.username.compare(username, Qt::CaseInsensitive) == 0)
                return errorReply(409, "USERNAME_TAKEN", QStringLiteral("The user name is taken"));
        }
    }
    if (!email.isEmpty() && !email.contains(u'@'))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("That is not an e-mail address"));
    if (!status.isEmpty() && !memberStatuses().contains(status))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown member status"));
    if (!username.isEmpty()) {
        account.username = username;
        account.user["username"] = username.toStdString();
    }
    if (!email.isEmpty()) {
        account.email = email;
        account.user["email"] = email.toStdString();
    }
    if (!status.isEmpty())
        account.user["status"] = status.toStdString();
    // Unlike above, an empty string counts as a value here: it clears the phone or the remark,
    // which memberRecord() then leaves out.
    for (const char *key : {"phone", "remark"}) {
        if (body->contains(key) && (*body)[key].is_string())
            account.user[key] = (*body)[key];
    }
    account.user["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  member %1 updated").arg(account.username));
    return jsonReply(memberRecord(account));
}

// Deletion arrives here as well, as newStatus=DELETED. The account keeps its id, name and password
// entry, so another call can switch it back.
HttpReply SandboxMarketplace::adminUpdateMemberStatus(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<qint64> id = idSegment(request, 2);
    const auto found = id ? m_accounts.find(*id) : m_accounts.end();
    if (found == m_accounts.end())
        return errorReply(404, "MEMBER_NOT_FOUND", QStringLiteral("No such member"));
    const QString status = queryValue(request, "newStatus").value_or(QString());
    if (!memberStatuses().contains(status))
        return errorReply(400, "BAD_REQUEST", QStringLiteral("Unknown member status"));
    found->second.user["status"] = status.toStdString();
    found->second.user["updatedAt"] = isoTime(now());
    Q_EMIT logLine(QStringLiteral("  member %1 now %2").arg(found->second.username, status));
    return jsonReply(memberRecord(found->second));
}

// The former password is not asked for. Length is the one demand on the new one, and the account's
// status and updatedAt stay as they are.
HttpReply SandboxMarketplace::adminResetMemberPassword(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<qint64> id = idSegment(request, 2);
    const auto found = id ? m_accounts.find(*id) : m_accounts.end();
    if (found == m_accounts.end())
        return errorReply(404, "MEMBER_NOT_FOUND", QStringLiteral("No such member"));
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    const QString password = textOf(*body, "newPassword");
    if (password.size() < kMemberPasswordMinLength)
        return errorReply(400, "WEAK_PASSWORD", QStringLiteral("The password needs at least 8 characters"));
    m_passwords.insert(found->first, password);
    // Never the password itself.
    Q_EMIT logLine(QStringLiteral("  password of %1 reset by an administrator").arg(found->second.username));
    // The operation answers with its status alone.
    return writeDoneWithoutBody();
}

// Needs no administrator: the e-mail address and the code stand for the member. It checks the code
// and answers; no password is written here.
HttpReply SandboxMarketplace::resetPasswordWithCode(const HttpRequest &request)
{
    const QString email = queryValue(request, "email").value_or(QString()).trimmed();
    const QString code = queryValue(request, "code").value_or(QString()).trimmed();
    if (email.isEmpty() || code.isEmpty())
        return errorReply(400, "BAD_REQUEST", QStringLiteral("An e-mail address and a code are needed"));
    const bool known = std::any_of(m_accounts.begin(), m_accounts.end(), [&email](const auto &entry) {
        return entry.second.email.compare(email, Qt::CaseInsensitive) == 0;
    });
    const QString attemptKey = codeAttemptKey(QStringLiteral("address"), email);
    // Attempts are counted per address, and the count is looked at before the code, so a right
    // code is refused as well once they are used up.
    if (std::optional<HttpReply> refused = attemptsExhausted(attemptKey))
        return *refused;
    // The order matters: takePendingCode() is not called for an unknown address. An unknown
    // address and a wrong code both count as a wrong attempt and get the same answer, which does
    // not tell the two apart.
    if (!known || !takePendingCode(m_addressCodes, email, code)) {
        noteWrongAttempt(attemptKey);
        return errorReply(400, "INVALID_CODE", QStringLiteral("Invalid or expired verification code"));
    }
    Q_EMIT logLine(QStringLiteral("  reset code accepted for %1").arg(email));
    return memberWriteDone("Verification code accepted");
}

namespace {

constexpr qint64 kAdminReviewMaxPageSize = 100;

// A search member that is given: false when it is of the wrong kind.
bool adminReviewInteger(const Json &body, const char *key, std::optional<qint64> &out)
{
    // Absent and null leave out untouched and count as fine, so the caller sees an empty optional
    // as no filter.
    const auto found = body.find(key);
    if (found == body.end() || found->is_null())
        return true;
    // Strings and fractions are refused, and so is 3.0, which the JSON parser keeps as a
    // floating-point number.
    if (!found->is_number_integer())
        return false;
    out = found->get<qint64>();
    return true;
}

// Creation time in milliseconds, for the range filter, the sorting and the count of recent
// reviews. An unreadable time gives 0, which puts the review at the end of a newest-first list.
qint64 adminReviewCreatedMs(const Json &review)
{
    const std::optional<api::WireDateTime> at = api::WireDateTime::parse(textOf(review, "createdAt"));
    return at ? at->millisecondsSinceEpoch() : 0;
}

} // namespace

// Appends the seeded reviews to m_reviews and stops at the first bad entry; those before it stay
// in the list when false comes back. error may be null, and the reason then goes to a local
// string.
bool SandboxMarketplace::loadAdminReviewSeed(QString *error)
{
    QString ignored;
    QString &reason = error ? *error : ignored;
    const std::optional<Json> seed = readSeedFile(m_options.seedDir + QStringLiteral("/admin_reviews.json"), &reason);
    if (!seed)
        return false;
    for (const Json &review : *seed) {
        const std::optional<qint64> id = review.is_object() ? integerOf(review, "id") : std::nullopt;
        // Looks through everything already in m_reviews, earlier entries of the same file
        // included, so a duplicate within the file is caught too.
        const bool taken = id && std::any_of(m_reviews.begin(), m_reviews.end(), [&id](const Json &known) {
                               return integerOf(known, "id") == id;
                           });
        if (!id || taken || !integerOf(review, "reviewedUserId") || !integerOf(review, "rating")) {
            reason = QStringLiteral("admin_reviews.json: a review without a unique id, reviewedUserId or rating");
            return false;
        }
        m_reviews.push_back(review);
        // Keeps the next id above the seeded ones whatever their order: seeds 7 and then 3 leave
        // it at 8 or more.
        m_nextReviewId = std::max(m_nextReviewId, *id + 1);
    }
    return true;
}

// Every review, newest first, narrowed by each filter given; pages count from 1.
HttpReply SandboxMarketplace::adminSearchReviews(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<Json> body = objectBody(request);
    if (!body)
        return badBody();
    std::optional<qint64> page;
    std::optional<qint64> size;
    std::optional<qint64> reviewerId;
    std::optional<qint64> reviewedUserId;
    std::optional<qint64> productId;
    std::optional<qint64> minRating;
    std::optional<qint64> maxRating;
    for (const auto &[key, out] :
         {std::pair{"page", &page}, std::pair{"size", &size}, std::pair{"reviewerId", &reviewerId},
          std::pair{"reviewedUserId", &reviewedUserId}, std::pair{"productId", &productId},
          std::pair{"minRating", &minRating}, std::pair{"maxRating", &maxRating}}) {
        if (!adminReviewInteger(*body, key, *out))
            return errorReply(400, "BAD_REQUEST", QStringLiteral("%1 must be a whole number").arg(QLatin1String(key)));
    }
    // Three states: unset takes all reviews, true the replied ones, false the others. A review
    // without isReplied counts as not replied.
    std::optional<bool> replied;
    if (body->contains("isReplied") && !(*body)["isReplied"].is_null()) {
        if (!(*body)["isReplied"].is_boolean())
            return errorReply(400, "BAD_REQUEST", QStringLiteral("isReplied must be true or false"));
        replied = (*body)["isReplied"].get<bool>();
    }
    std::optional<qint64> from;
    std::optional<qint64> until;
    for (const auto &[key, end] : {std::pair{"startDate", &from}, std::pair{"endDate", &until}}) {
        if (!body->contains(key) || (*body)[key].is_null())
            continue;
        const std::optional<api::WireDateTime> at = api::WireDateTime::parse(textOf(*body, key));
        if (!at)
            return errorReply(400, "BAD_REQUEST", QStringLiteral("startDate and endDate must be ISO-8601 date-times"));
        *end = at->millisecondsSinceEpoch();
    }
    const std::optional<QString> orderId = memberFilter(*body, "orderId");
    const qint64 number = std::max<qint64>(1, page.value_or(1));
    const qint64 perPage = std::clamp<qint64>(size.value_or(20), 1, kAdminReviewMaxPageSize);

    // Pointers spare a copy of each match while sorting. They hold because m_reviews is not
    // changed before the page is copied out.
    std::vector<const Json *> matches;
    for (const Json &review : m_reviews) {
        const qint64 rating = integerOf(review, "rating").value_or(0);
        const qint64 created = adminReviewCreatedMs(review);
        // A review lacking the id that is filtered on drops out, because an empty optional differs
        // from a set one. Rating limits and dates are inclusive.
        if ((reviewerId && integerOf(review, "reviewerId") != reviewerId)
            || (reviewedUserId && integerOf(review, "reviewedUserId") != reviewedUserId)
            || (productId && integerOf(review, "productId") != productId)
            || (orderId && textOf(review, "orderId") != *orderId) || (minRating && rating < *minRating)
            || (maxRating && rating > *maxRating) || (replied && review.value("isReplied", false) != *replied)
            || (from && created < *from) || (until && created > *until))
            continue;
        matches.push_back(&review);
    }
    // Stable, so reviews of the same millisecond keep their order in m_reviews and do not change
    // places between pages.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Json *a, const Json *b) { return adminReviewCreatedMs(*a) > adminReviewCreatedMs(*b); });
    const qint64 total = static_cast<qint64>(matches.size());
    const qint64 totalPages = (total + perPage - 1) / perPage;
    Json content = Json::array();
    for (qint64 i = (number - 1) * perPage; i < std::min(total, number * perPage); ++i)
        content.push_back(*matches[static_cast<std::size_t>(i)]);
    Json result = Json::object();
    result["numberOfElements"] = content.size();
    result["content"] = std::move(content);
    result["totalElements"] = total;
    result["totalPages"] = totalPages;
    result["size"] = perPage;
    // Here the number is the page as counted in the request, from 1, where the member search
    // answers from 0.
    result["number"] = number;
    result["first"] = number == 1;
    result["last"] = number >= totalPages;
    result["empty"] = result["numberOfElements"] == 0;
    return jsonReply(result);
}

HttpReply SandboxMarketplace::adminReviewStatistics(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    qint64 total = 0;
    qint64 replied = 0;
    qint64 anonymous = 0;
    qint64 recent = 0;
    qint64 ratingSum = 0;
    qint64 recentSum = 0;
    Json distribution = Json::object();
    // now() is in seconds and the creation times are in milliseconds, hence the factor of 1000
    // over the whole difference.
    const qint64 recentSince = (now() - 30 * 24 * 3600) * 1000;
    for (const Json &review : m_reviews) {
        const qint64 rating = integerOf(review, "rating").value_or(0);
        ++total;
        ratingSum += rating;
        replied += review.value("isReplied", false) ? 1 : 0;
        anonymous += review.value("isAnonymous", false) ? 1 : 0;
        const std::string bucket = std::to_string(rating);
        // A key exists just for a rating that occurs: ratings 5, 5 and 3 give 2 under "5" and 1
        // under "3", with an average of 13 / 3.
        distribution[bucket] = distribution.value(bucket, 0) + 1;
        if (adminReviewCreatedMs(review) >= recentSince) {
            ++recent;
            recentSum += rating;
        }
    }
    Json result = Json::object();
    result["totalReviews"] = total;
    result["averageRating"] = total > 0 ? double(ratingSum) / double(total) : 0.0;
    result["ratingDistribution"] = std::move(distribution);
    result["repliedReviews"] = replied;
    result["unrepliedReviews"] = total - replied;
    result["anonymousReviews"] = anonymous;
    result["recentReviews"] = recent;
    result["recentAverageRating"] = recent > 0 ? double(recentSum) / double(recent) : 0.0;
    return jsonReply(result);
}

HttpReply SandboxMarketplace::adminDeleteReview(const HttpRequest &request)
{
    Reply refusal;
    if (!adminAccount(request, &refusal))
        return refusal;
    const std::optional<qint64> id = idSegment(request, 1);
    const auto found = id ? std::find_if(m_reviews.begin(), m_reviews.end(),
                                         [&id](const Json &review) { return integerOf(review, "id") == id; })
                          : m_reviews.end();
    if (found == m_reviews.end())
        return errorReply(404, "REVIEW_NOT_FOUND", QStringLiteral("No such review"));
    // Read before the erase, which invalidates the iterator. The rating is refreshed after it, so
    // that the deleted review no longer counts.
    const qint64 seller = integerOf(*found, "reviewedUserId").value_or(0);
    m_reviews.erase(found);
    refreshSellerRating(seller);
    Q_EMIT logLine(QStringLiteral("  review %1 deleted").arg(*id));
    return writeDoneWithoutBody();
}

} // namespace porlu::sandbox
