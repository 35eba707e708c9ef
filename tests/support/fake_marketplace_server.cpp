/*
 * Answers HTTP requests from a table of canned replies and keeps a log of what arrived. The HTTP
 * server asks replyFor for each answer and reports requests and streams through signals, which are
 * logged or passed on to the test. The waiting methods share waitUntil, which runs a nested event
 * loop so that the server keeps working while the test function is blocked. Routes, log and port
 * outlive stopListening(), so an outage can be played and ended without setting up again.
 */
#include "fake_marketplace_server.h"

#include "test_patience.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>
#include <QtDebug>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace porlu::test {

namespace {

// The text is pasted in without escaping, so it must contain no quotes, backslashes or control
// characters.
QByteArray jsonMessage(QByteArrayView message)
{
    return R"({"message":")" + message.toByteArray() + R"("})";
}

} // namespace

FakeMarketplaceServer::FakeMarketplaceServer(QObject *parent)
    : FakeMarketplaceServer(QStringLiteral("127.0.0.1"), parent)
{}

FakeMarketplaceServer::FakeMarketplaceServer(const QString &loopbackAddress, QObject *parent)
    : QObject(parent)
    , m_http([this](const RecordedRequest &request) { return replyFor(request); })
    , m_address(loopbackAddress)
{
    connect(&m_http, &http::HttpServer::requestReceived, this, &FakeMarketplaceServer::record);
    connect(&m_http, &http::HttpServer::streamOpened, this, &FakeMarketplaceServer::streamOpened);
    connect(&m_http, &http::HttpServer::streamClosed, this, &FakeMarketplaceServer::streamClosed);
    // A failed start only warns: the object still exists, isListening() is false and port() stays
    // 0.
    if (!listen())
        qWarning("FakeMarketplaceServer: cannot listen on %s: %s", qPrintable(m_address),
                 qPrintable(m_http.errorString()));
}

FakeMarketplaceServer::~FakeMarketplaceServer() = default;

bool FakeMarketplaceServer::listen()
{
    if (m_http.isListening())
        return true;
    // m_port is 0 on the first call, which lets the system choose; later calls ask for the port
    // remembered below and fail if something else has taken it.
    if (!m_http.listen(QHostAddress(m_address), m_port))
        return false;
    m_port = m_http.serverPort();
    return true;
}

void FakeMarketplaceServer::stopListening()
{
    m_http.close();
}

bool FakeMarketplaceServer::isListening() const
{
    return m_http.isListening();
}

quint16 FakeMarketplaceServer::port() const
{
    return m_port;
}

QString FakeMarketplaceServer::baseUrl() const
{
    return QStringLiteral("http://%1:%2").arg(m_address).arg(m_port);
}

QUrl FakeMarketplaceServer::url(const QString &pathAndQuery) const
{
    return QUrl(baseUrl() + pathAndQuery);
}

quint16 FakeMarketplaceServer::unusedPort()
{
    // Bound for the rest of the process and never listened on: a connection to it is refused, and no server of
    // this test or of another running beside it can take the port meanwhile, as one could a port probed and let go.
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // 0 is the failure value, so callers must not take it for a port.
    if (socket < 0)
        return 0;
    // Zero-initialising leaves sin_port at 0, which makes bind() pick a free port; getsockname()
    // then reads back which one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(socket);
        return 0;
    }
    // The port is in network byte order: 40000 (0x9C40) would read as 16540 (0x409C) on a
    // little-endian machine without this.
    return ntohs(address.sin_port);
}

// Replaces the route's whole queue, including replies added by enqueue(), with one reply that then
// repeats.
void FakeMarketplaceServer::on(QByteArray method, QByteArray path, CannedReply reply)
{
    m_routes[{std::move(method), std::move(path)}] = {std::move(reply)};
}

void FakeMarketplaceServer::onJson(QByteArray method, QByteArray path, QByteArray json, int status)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(json);
    on(std::move(method), std::move(path), std::move(reply));
}

// Adds behind what the route already has: after on() with A and enqueue() with B, the first
// request gets A and later ones B.
void FakeMarketplaceServer::enqueue(QByteArray method, QByteArray path, CannedReply reply)
{
    m_routes[{std::move(method), std::move(path)}].append(std::move(reply));
}

void FakeMarketplaceServer::clearReplies()
{
    m_routes.clear();
}

CannedReply FakeMarketplaceServer::replyFor(const RecordedRequest &request)
{
    // For GET /items?page=2 this tries "/items?page=2", then "/items". The method must match
    // exactly, and a route with an empty queue counts as absent.
    for (const QByteArray &key : {request.target, request.path}) {
        const auto it = m_routes.find({request.method, key});
        if (it == m_routes.end() || it->second.isEmpty())
            continue;
        // The last reply is copied rather than taken, so a route never runs dry.
        return it->second.size() > 1 ? it->second.takeFirst() : it->second.first();
    }
    CannedReply missing;
    missing.status = 404;
    missing.body = jsonMessage("no canned reply");
    return missing;
}

void FakeMarketplaceServer::record(const RecordedRequest &request)
{
    // Logged before the signal goes out, because waitForRequests() counts m_requests when that
    // signal arrives.
    m_requests.append(request);
    Q_EMIT requestReceived(request);
}

QList<RecordedRequest> FakeMarketplaceServer::requests() const
{
    return m_requests;
}

RecordedRequest FakeMarketplaceServer::lastRequest() const
{
    return m_requests.isEmpty() ? RecordedRequest() : m_requests.last();
}

void FakeMarketplaceServer::clearRequests()
{
    m_requests.clear();
}

void FakeMarketplaceServer::forgetRequestsTo(const QByteArray &path)
{
    // Compares the path without its query, so an argument containing '?' matches nothing.
    m_requests.removeIf([&path](const RecordedRequest &r) { return r.path == path; });
}

bool FakeMarketplaceServer::waitForRequests(int count, int timeoutMs)
{
    // The count is the log's total, not new arrivals: with 2 already logged, waiting for 3 needs
    // one more.
    return waitUntil([this, count] { return m_requests.size() >= count; }, timeoutMs);
}

int FakeMarketplaceServer::heldReplies() const
{
    return m_http.heldReplies();
}

bool FakeMarketplaceServer::waitForHeldReplies(int count, int timeoutMs)
{
    return waitUntil([this, count] { return m_http.heldReplies() >= count; }, timeoutMs);
}

void FakeMarketplaceServer::releaseHeldReplies()
{
    m_http.releaseHeldReplies();
}

QList<int> FakeMarketplaceServer::openStreams() const
{
    return m_http.openStreams();
}

bool FakeMarketplaceServer::waitForStream(int timeoutMs)
{
    return waitUntil([this] { return !m_http.openStreams().isEmpty(); }, timeoutMs);
}

bool FakeMarketplaceServer::waitForStreamClosed(int id, int timeoutMs)
{
    // An id that was never opened also counts as closed and returns at once.
    return waitUntil([this, id] { return !m_http.hasStream(id); }, timeoutMs);
}

void FakeMarketplaceServer::pushToStream(int id, QByteArray bytes)
{
    if (!m_http.hasStream(id)) {
        qWarning("FakeMarketplaceServer: no open stream %d", id);
        return;
    }
    m_http.pushToStream(id, bytes);
}

void FakeMarketplaceServer::pushToAllStreams(QByteArray bytes)
{
    // Loops over a list returned by value; a stream that has gone by its turn only causes a
    // warning in pushToStream().
    for (int id : openStreams())
        pushToStream(id, bytes);
}

void FakeMarketplaceServer::pushEvent(int id, QByteArray event, QByteArray data)
{
    pushToStream(id, http::eventFrame(event, data));
}

void FakeMarketplaceServer::closeStream(int id, bool abrupt)
{
    if (!m_http.hasStream(id)) {
        qWarning("FakeMarketplaceServer: no open stream %d", id);
        return;
    }
    m_http.closeStream(id, abrupt);
}

bool FakeMarketplaceServer::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    // The condition may already hold, and then no further signal might come to end the loop.
    if (done())
        return true;
    QEventLoop loop;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    // The condition is rechecked only on these four signals, so a new kind of wait needs its own
    // signal here or it sleeps until the watchdog. Using loop as context drops the connections
    // when it is destroyed, before check could run with dead locals.
    connect(this, &FakeMarketplaceServer::requestReceived, &loop, check);
    connect(this, &FakeMarketplaceServer::streamOpened, &loop, check);
    connect(this, &FakeMarketplaceServer::streamClosed, &loop, check);
    connect(&m_http, &http::HttpServer::replyHeld, &loop, check);
    watchdog.start(patience(timeoutMs));
    loop.exec();
    // Asked once more, so the result reflects the state at the end, whether a signal or the
    // watchdog stopped the loop.
    return done();
}

} // namespace porlu::test
