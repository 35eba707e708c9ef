/*
 * Lets a coroutine wait until a network reply finishes, is destroyed, or stays silent for too
 * long. The awaiter connects to the reply's signals on suspension, and whichever ending comes
 * first records its kind, cuts the other connections and resumes the coroutine. Progress on the
 * reply restarts the silence timer, so the limit is on gaps and not on total time. Nothing here
 * deletes the reply.
 */
#include "porlu/api/reply_wait.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <utility>

namespace porlu::api {

void DeleteLater::operator()(QObject *object) const noexcept
{
    // Deletion waits for the event loop, so an object can be released from within its own signal.
    if (object)
        object->deleteLater();
}

namespace {

class ReplyAwaiter
{
public:
    ReplyAwaiter(QNetworkReply *reply, std::chrono::milliseconds silenceLimit)
        : m_reply(reply)
        , m_silenceLimit(silenceLimit)
    {}
    // Moved only before it waits (the coroutine's promise may take it by value); once waiting, it stays put.
    ReplyAwaiter(ReplyAwaiter &&) = default;
    ReplyAwaiter &operator=(ReplyAwaiter &&) = delete;
    ~ReplyAwaiter() { disconnectAll(); }

    bool await_ready()
    {
        // A missing reply and one that has already finished both skip the suspension. The second
        // keeps the initial m_end, which is finished.
        if (!m_reply)
            m_end = ReplyEnd::gone;
        return !m_reply || m_reply->isFinished();
    }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        m_waiting = waiting;
        QNetworkReply *reply = m_reply.data();
        // These handlers capture this, hence the need to stay in place while waiting and to
        // disconnect in the destructor.
        m_connections[0] = QObject::connect(reply, &QNetworkReply::finished, [this] { end(ReplyEnd::finished); });
        m_connections[1] = QObject::connect(reply, &QObject::destroyed, [this] { end(ReplyEnd::gone); });
        // A limit of zero or less means waiting without a timer.
        if (m_silenceLimit.count() <= 0)
            return;
        m_silence.reset(new QTimer);
        m_silence->setSingleShot(true);
        m_silence->setInterval(m_silenceLimit);
        QObject::connect(m_silence.get(), &QTimer::timeout, [this] { end(ReplyEnd::silent); });
        // Starting a running QTimer begins its interval anew.
        const auto restart = [this] { m_silence->start(); };
        m_connections[2] = QObject::connect(reply, &QNetworkReply::uploadProgress, restart);
        m_connections[3] = QObject::connect(reply, &QNetworkReply::downloadProgress, restart);
        m_connections[4] = QObject::connect(reply, &QNetworkReply::metaDataChanged, restart);
        // The first countdown starts with the wait, so a reply that never shows progress is caught
        // as well.
        m_silence->start();
    }

    ReplyEnd await_resume() const noexcept { return m_end; }

private:
    void end(ReplyEnd how)
    {
        // One wait resumes the coroutine once; a later ending is ignored.
        if (m_ended)
            return;
        m_ended = true;
        m_end = how;
        // Has to come before the abort below, whose finished signal would otherwise call back into
        // this object.
        disconnectAll();
        if (m_silence)
            m_silence->stop();
        if (how == ReplyEnd::silent && m_reply)
            m_reply->abort(); // it emits finished again, to nobody here
        // Nothing of this object is touched once the caller runs: it may end the wait's frame with it.
        const std::coroutine_handle<> waiting = m_waiting;
        waiting.resume();
    }

    void disconnectAll()
    {
        // Each handle is emptied as it is cut, so the destructor can run this again after end
        // without effect.
        for (QMetaObject::Connection &connection : m_connections)
            QObject::disconnect(std::exchange(connection, {}));
    }

    // Turns null when the reply is destroyed elsewhere.
    QPointer<QNetworkReply> m_reply;
    std::chrono::milliseconds m_silenceLimit;
    std::coroutine_handle<> m_waiting;
    LaterOwned<QTimer> m_silence; // the caller resumes inside its timeout
    QMetaObject::Connection m_connections[5];
    ReplyEnd m_end = ReplyEnd::finished;
    bool m_ended = false;
};

} // namespace

QCoro::Task<ReplyEnd> waitForReply(QNetworkReply *reply, std::chrono::milliseconds silenceLimit)
{
    const ReplyEnd end = co_await ReplyAwaiter(reply, silenceLimit);
    co_return end;
}

} // namespace porlu::api
