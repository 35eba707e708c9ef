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

    explicit HttpServer(Handler handler, QObject *parent = nullptr);
    ~HttpServer() override;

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

private:
    class Connection;

    void accept();
    int openStream(Connection *connection, const HttpRequest &request);
    void dropStream(int id);
    void forget(Connection *connection);

    Handler m_handler;
    QTcpServer m_server;
    QList<Connection *> m_connections;
    std::map<int, std::pair<Connection *, HttpRequest>> m_streams;
    int m_nextConnectionId = 1;
    int m_nextStreamId = 1;
};

} // namespace porlu::http

Q_DECLARE_METATYPE(porlu::http::HttpRequest)
