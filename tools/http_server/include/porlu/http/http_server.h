#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <map>
#include <utility>

namespace porlu::http {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One request exactly as it came over the wire.
struct HttpRequest {
    QByteArray method;
    QByteArray target; // raw request target
    QByteArray path;   // target before '?', still percent-encoded
    QByteArray query;  // raw text after '?', empty if none
    bool hasQuery = false;
    HeaderList headers;   // received order and case
    QByteArray body;      // de-chunked
    int connectionId = 0; // equal for requests that shared one TCP connection

    // First header of that name (case-insensitive), empty if absent.
    QByteArray header(QByteArrayView name) const;
    bool hasHeader(QByteArrayView name) const;
    // Split on '&' and the first '='; nothing is decoded, empty segments are skipped.
    QList<std::pair<QByteArray, QByteArray>> rawQueryPairs() const;
};

struct HttpReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json"; // empty: no Content-Type
    HeaderList headers;         // Content-Length/Transfer-Encoding here are ignored; "Connection: close" is honoured
    int headDelayMs = 0;        // delay before the status line
    bool closeAbruptly = false; // read the request, then drop the connection without answering
    // Event stream: chunked text/event-stream head, kept open; a non-empty body is sent as the first chunk.
    bool holdOpen = false;
    // Nothing is sent until releaseHeldReplies(); requests pipelined behind it wait too.
    bool held = false;
    // With `held`: the reply is made by this at the release, so the request is carried out only then, as by a
    // server that stalled; never when its connection closes first.
    std::function<HttpReply()> makeOnRelease;
};

// How long a connection may keep the server waiting for its input, how large a body it may send, and how many
// connections may queue before they are accepted. A connection that takes longer is answered 408 and closed (an idle one is just
// closed); while the server owes a reply, holds a stream or waits itself, no limit runs.
struct HttpLimits {
    int headerTimeoutMs = 30000; // from a request's first byte to the end of its header section
    int bodyTimeoutMs = 60000;   // with no byte of an unfinished body arriving
    int idleTimeoutMs = 60000;   // a kept-alive connection between requests, and a new one before its first byte
    int listenBacklog = 1024;
    // A request body above this (declared or, chunked, received) is answered 413 before it is held in memory;
    // room for the largest upload a client makes (10 MB) with its form around it.
    qint64 maxBodyBytes = 16 * 1024 * 1024;
    // A request that comes on a connection kept alive after an earlier answer finds it closed unread, as when the
    // server's idle limit ends just as the request arrives (tests of a client's stale connections).
    bool closeReusedConnections = false;
};

// One server-sent event: an "event:" line when the type is given and one "data:" line per line of data.
QByteArray eventFrame(QByteArrayView event, QByteArrayView data);

// A small HTTP/1.1 server: request parsing with chunked bodies, keep-alive and pipelining in order,
// delayed and held replies, and event streams held open for pushes. What to answer is the handler's.
class HttpServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<HttpReply(const HttpRequest &)>;

    // Takes the default limits as they are when it is made.
    explicit HttpServer(Handler handler, QObject *parent = nullptr);
    ~HttpServer() override;

    // For servers made from now on (tests shorten them for a server they do not build themselves).
    static void setDefaultLimits(const HttpLimits &limits);
    static HttpLimits defaultLimits();
    // Applies to connections accepted from now on; the backlog to the next listen().
    void setLimits(const HttpLimits &limits) { m_limits = limits; }
    const HttpLimits &limits() const { return m_limits; }

    // Port 0 lets the system choose.
    bool listen(const QHostAddress &address, quint16 port);
    void close(); // connections already accepted are still served
    bool isListening() const;
    quint16 serverPort() const;
    QString errorString() const;

    QList<int> openStreams() const;
    bool hasStream(int id) const;
    // The request that opened the stream; default-constructed for an unknown id.
    HttpRequest streamRequest(int id) const;
    void pushToStream(int id, const QByteArray &bytes);
    void closeStream(int id, bool abrupt = false);

    int heldReplies() const;
    // Sends every reply held so far, each connection's in the order its requests came.
    void releaseHeldReplies();

Q_SIGNALS:
    void requestReceived(const porlu::http::HttpRequest &request);
    void streamOpened(int id);
    void streamClosed(int id);
    void replyHeld();
    // A held reply made at its release (HttpReply::makeOnRelease) whose connection closed first: never made.
    void heldRequestAbandoned(const porlu::http::HttpRequest &request);

private:
    class Connection;

    void accept();
    int openStream(Connection *connection, const HttpRequest &request);
    void dropStream(int id);
    void forget(Connection *connection);

    Handler m_handler;
    HttpLimits m_limits;
    QTcpServer m_server;
    QList<Connection *> m_connections;
    std::map<int, std::pair<Connection *, HttpRequest>> m_streams;
    int m_nextConnectionId = 1;
    int m_nextStreamId = 1;
};

} // namespace porlu::http

Q_DECLARE_METATYPE(porlu::http::HttpRequest)
