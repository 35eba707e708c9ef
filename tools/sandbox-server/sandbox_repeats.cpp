#include "sandbox_repeats.h"

#include "sandbox_support.h"

#include "porlu/api/api_client.h"

namespace porlu::sandbox {

QByteArray RepeatedRequests::idOf(qint64 accountId, const http::HttpRequest &request)
{
    return QByteArray::number(accountId) + ' ' + request.method + ' ' + request.path + ' '
           + request.header(api::kIdempotencyKeyHeader);
}

std::optional<http::HttpReply> RepeatedRequests::answerFor(qint64 accountId, const http::HttpRequest &request,
                                                           qint64 now)
{
    if (!request.hasHeader(api::kIdempotencyKeyHeader))
        return std::nullopt;
    forgetOld(now);
    const auto found = m_answers.find(idOf(accountId, request));
    if (found == m_answers.end())
        return std::nullopt;
    if (found->second.body != request.body)
        return errorReply(422, "IDEMPOTENCY_KEY_REUSED",
                          QStringLiteral("This request key was already used for another request"));
    return found->second.reply;
}

void RepeatedRequests::remember(qint64 accountId, const http::HttpRequest &request, const http::HttpReply &reply,
                                qint64 now)
{
    if (!request.hasHeader(api::kIdempotencyKeyHeader) || reply.holdOpen)
        return;
    const QByteArray id = idOf(accountId, request);
    if (!m_answers.emplace(id, Answer{request.body, reply, now}).second)
        return;
    m_order.push_back(id);
    while (m_answers.size() > kMaxAnswers) {
        m_answers.erase(m_order.front());
        m_order.pop_front();
    }
}

void RepeatedRequests::forgetOld(qint64 now)
{
    while (!m_order.empty()) {
        const auto oldest = m_answers.find(m_order.front());
        if (oldest != m_answers.end() && oldest->second.at > now - kLifetimeSecs)
            return;
        if (oldest != m_answers.end())
            m_answers.erase(oldest);
        m_order.pop_front();
    }
}

} // namespace porlu::sandbox
