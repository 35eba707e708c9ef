#pragma once

#include "porlu/http/http_server.h"

#include <QByteArray>

#include <deque>
#include <map>
#include <optional>

namespace porlu::sandbox {

// The first answer to each request a client marked with a key of its own (the "Idempotency-Key" header), so that
// a repeat of it (the same key from the same account, with the same method and path) gets that answer again
// instead of being carried out twice. A repeat with another body is a reused key, refused. Bounded: the oldest
// answers go first, and none is kept longer than a day.
class RepeatedRequests
{
public:
    static constexpr std::size_t kMaxAnswers = 2000;
    static constexpr qint64 kLifetimeSecs = 24 * 3600;

    // The answer for a repeat; none for a request not seen before (or no longer kept).
    std::optional<http::HttpReply> answerFor(qint64 accountId, const http::HttpRequest &request, qint64 now);
    void remember(qint64 accountId, const http::HttpRequest &request, const http::HttpReply &reply, qint64 now);
    std::size_t size() const { return m_answers.size(); }

private:
    struct Answer {
        QByteArray body; // of the request
        http::HttpReply reply;
        qint64 at = 0;
    };
    static QByteArray idOf(qint64 accountId, const http::HttpRequest &request);
    void forgetOld(qint64 now);

    std::map<QByteArray, Answer> m_answers;
    std::deque<QByteArray> m_order; // ids, oldest first
};

} // namespace porlu::sandbox
