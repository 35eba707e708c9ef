#pragma once

#include "porlu/http/http_server.h"

#include <QByteArray>

#include <list>
#include <map>
#include <optional>

namespace porlu::sandbox {

// The first answer to each write a client marked with a key of its own (the "Idempotency-Key" header), so that
// a repeat of it (the same key from the same account, with the same method and path) gets that answer again
// instead of being carried out twice. A repeat with another body is a reused key, refused. A read (a GET, a
// search, a preview) is answered anew: doing it twice changes nothing. Bounded by what it holds: each account
// keeps its own newest answers up to a count and a size, the whole store up to a size, the oldest going first,
// and none is kept longer than a day.
class RepeatedRequests
{
public:
    static constexpr std::size_t kMaxAnswers = 200;                // of one account
    static constexpr qsizetype kMaxAccountBytes = 4 * 1024 * 1024; // of one account
    static constexpr qsizetype kMaxBytes = 32 * 1024 * 1024;       // of every account together
    static constexpr qint64 kLifetimeSecs = 24 * 3600;

    // Whether a repeat of the request could do something twice: anything but a GET or HEAD, or a POST that
    // only searches, lists or previews.
    static bool isWrite(const http::HttpRequest &request);

    // The answer for a repeat; none for a request not seen before (or no longer kept).
    std::optional<http::HttpReply> answerFor(qint64 accountId, const http::HttpRequest &request, qint64 now);
    void remember(qint64 accountId, const http::HttpRequest &request, const http::HttpReply &reply, qint64 now);
    std::size_t size() const { return m_byId.size(); }
    // What the kept answers hold, in bytes: their requests' bodies and keys, and the answers' heads and bodies.
    qsizetype bytes() const { return m_bytes; }
    qsizetype bytesOf(qint64 accountId) const;

private:
    struct Answer {
        QByteArray id;
        qint64 accountId = 0;
        QByteArray body; // of the request
        http::HttpReply reply;
        qint64 at = 0;
        qsizetype bytes = 0;
    };
    using Entry = std::list<Answer>::iterator;
    struct Account {
        std::list<Entry> oldestFirst;
        qsizetype bytes = 0;
    };
    static QByteArray idOf(qint64 accountId, const http::HttpRequest &request);
    void forget(Entry entry);
    void forgetOld(qint64 now);

    std::list<Answer> m_oldestFirst;
    std::map<QByteArray, Entry> m_byId;
    std::map<qint64, Account> m_accounts;
    qsizetype m_bytes = 0;
};

} // namespace porlu::sandbox
