/*
 * Stores the replies to keyed writes and hands them out again for repeats. A caller asks answerFor
 * before carrying out a request and passes the finished reply to remember; both skip requests
 * without the key header and reads. The answers sit in one list ordered by age, while an index by
 * id and a list per account hold iterators into it. Adding and forgetting must therefore update
 * all three, along with the byte counts. Times are in seconds and come from the caller.
 */
#include "sandbox_repeats.h"

#include "sandbox_support.h"

#include "porlu/api/api_client.h"

#include <algorithm>

namespace porlu::sandbox {

bool RepeatedRequests::isWrite(const http::HttpRequest &request)
{
    if (request.method == "GET" || request.method == "HEAD")
        return false;
    if (request.method != "POST")
        return true;
    // These endings mark a POST that only reads. "-preview" also covers a last segment such as
    // "order-preview", which "/preview" would miss.
    for (const char *read : {"/search", "/list", "/preview", "-preview", "/dry-run"}) {
        if (request.path.endsWith(read))
            return false;
    }
    return true;
}

QByteArray RepeatedRequests::idOf(qint64 accountId, const http::HttpRequest &request)
{
    return QByteArray::number(accountId) + ' ' + request.method + ' ' + request.path + ' '
           + request.header(api::kIdempotencyKeyHeader);
}

qsizetype RepeatedRequests::bytesOf(qint64 accountId) const
{
    const auto found = m_accounts.find(accountId);
    return found == m_accounts.end() ? 0 : found->second.bytes;
}

std::optional<http::HttpReply> RepeatedRequests::answerFor(qint64 accountId, const http::HttpRequest &request,
                                                           qint64 now)
{
    if (!request.hasHeader(api::kIdempotencyKeyHeader) || !isWrite(request))
        return std::nullopt;
    forgetOld(now);
    const auto found = m_byId.find(idOf(accountId, request));
    if (found == m_byId.end())
        return std::nullopt;
    // The id leaves the body out, so a key reused with other content is found here and refused
    // instead of getting an answer that doesn't belong to it.
    if (found->second->body != request.body)
        return errorReply(422, "IDEMPOTENCY_KEY_REUSED",
                          QStringLiteral("This request key was already used for another request"));
    return found->second->reply;
}

void RepeatedRequests::remember(qint64 accountId, const http::HttpRequest &request, const http::HttpReply &reply,
                                qint64 now)
{
    if (!request.hasHeader(api::kIdempotencyKeyHeader) || reply.holdOpen || !isWrite(request))
        return;
    forgetOld(now);
    QByteArray id = idOf(accountId, request);
    // The first answer stays: a later one under the same id neither replaces it nor renews its
    // time.
    if (m_byId.contains(id))
        return;
    qsizetype bytes = id.size() + request.body.size() + reply.body.size() + reply.contentType.size();
    for (const auto &[name, value] : reply.headers)
        bytes += name.size() + value.size();
    // An answer larger than an account may keep is not kept: its repeat is carried out again.
    if (bytes > kMaxAccountBytes)
        return;
    Account &account = m_accounts[accountId];
    // Makes room in the account first, then in the whole store. Since a single answer fits an
    // empty account, the loop ends with enough space.
    while (!account.oldestFirst.empty()
           && (account.oldestFirst.size() >= kMaxAnswers || account.bytes + bytes > kMaxAccountBytes))
        forget(account.oldestFirst.front());
    while (!m_oldestFirst.empty() && m_bytes + bytes > kMaxBytes)
        forget(m_oldestFirst.begin());
    m_oldestFirst.push_back(Answer{id, accountId, request.body, reply, now, bytes});
    const Entry entry = std::prev(m_oldestFirst.end());
    m_byId.emplace(std::move(id), entry);
    account.oldestFirst.push_back(entry);
    account.bytes += bytes;
    m_bytes += bytes;
}

void RepeatedRequests::forget(Entry entry)
{
    // An account's entry stays when it has no answers left: there are only so many accounts.
    Account &account = m_accounts[entry->accountId];
    // The entry's own fields are needed for the counts and the index, so its node in the main list
    // goes last.
    account.oldestFirst.remove(entry);
    account.bytes -= entry->bytes;
    m_bytes -= entry->bytes;
    m_byId.erase(entry->id);
    m_oldestFirst.erase(entry);
}

void RepeatedRequests::forgetOld(qint64 now)
{
    // The list is in order of arrival, so the loop can stop at the first answer young enough. One
    // stored at 1000 is kept at 87399 and dropped at 87400.
    while (!m_oldestFirst.empty() && m_oldestFirst.front().at <= now - kLifetimeSecs)
        forget(m_oldestFirst.begin());
}

} // namespace porlu::sandbox
