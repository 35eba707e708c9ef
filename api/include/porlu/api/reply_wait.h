#pragma once

#include <QCoroTask>

#include <chrono>
#include <memory>

class QNetworkReply;
class QObject;

namespace porlu::api {

// Lets a QObject go in a later turn of its thread's event loop. An object is often let go by code that runs inside
// one of its own signals (a reply's finished, a process's finished): a plain delete there frees it under the call
// that is emitting, which then reads freed memory.
struct DeleteLater {
    void operator()(QObject *object) const noexcept;
};
template<class T>
using LaterOwned = std::unique_ptr<T, DeleteLater>;

// What a coroutine of a plain (non-QObject) object holds across a wait, to learn whether the object is still
// there when it resumes: `watch()` expires with the object. A copy is an object of its own, with its own token.
class ObjectLifetime
{
public:
    ObjectLifetime() = default;
    ObjectLifetime(const ObjectLifetime &) {}
    ObjectLifetime &operator=(const ObjectLifetime &) { return *this; }
    std::weak_ptr<const bool> watch() const { return m_token; }

private:
    std::shared_ptr<const bool> m_token = std::make_shared<const bool>(true);
};

enum class ReplyEnd {
    finished, // the reply finished, with an answer or an error
    silent,   // no byte moved either way for the silence limit; the reply was aborted
    gone,     // the reply was destroyed meanwhile (its network manager went away)
};

// Waits for a reply to end. The caller resumes inside the reply's finished signal (or its destruction), so it lets
// the reply and its manager go with deleteLater (LaterOwned), never with a plain delete. With a silence limit above
// zero the limit counts from the last byte that moved either way; at its end the wait lets go of the reply's
// signals first and then aborts it, so giving up never re-enters the waiting call: the caller resumes from the
// limit's own timer.
QCoro::Task<ReplyEnd> waitForReply(QNetworkReply *reply,
                                   std::chrono::milliseconds silenceLimit = std::chrono::milliseconds(0));

} // namespace porlu::api
