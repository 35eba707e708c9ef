#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <map>
#include <utility>

namespace porlu::test {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One request exactly as it came over the wire.
struct RecordedRequest {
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

struct CannedReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json"; // empty: no Content-Type
    HeaderList headers;         // Content-Length/Transfer-Encoding here are ignored; "Connection: close" is honoured
    int headDelayMs = 0;        // delay before the status line
    bool closeAbruptly = false; // read the request, then drop the connection without answering
    // Event stream: chunked text/event-stream head, kept open; a non-empty body is sent as the first chunk.
    bool holdOpen = false;
};

// A real HTTP/1.1 server on 127.0.0.1 for tests of the REST client. The constructor starts
// listening on a port chosen by the OS; stopListening() and listen() close and re-open that same
// port, so a client keeps a valid base URL across a simulated outage.
class FakeMarketplaceServer : public QObject
{
    Q_OBJECT

public:
    explicit FakeMarketplaceServer(QObject *parent = nullptr);
    ~FakeMarketplaceServer() override;

    bool listen();
    void stopListening(); // connections already accepted are still served
    bool isListening() const;
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>"
    QUrl url(const QString &pathAndQuery) const;
    static quint16 unusedPort();

    // A route given with '?' matches that exact target first; otherwise the path alone is compared.
    void on(QByteArray method, QByteArray path, CannedReply reply);
    void onJson(QByteArray method, QByteArray path, QByteArray json, int status = 200);
    // Successive requests to the route get successive replies; the last one repeats.
    void enqueue(QByteArray method, QByteArray path, CannedReply reply);
    void clearReplies();

    QList<RecordedRequest> requests() const;
    RecordedRequest lastRequest() const; // default-constructed if nothing was received
    void clearRequests();
    bool waitForRequests(int count, int timeoutMs = 5000);

    QList<int> openStreams() const;
    bool waitForStream(int timeoutMs = 5000); // until at least one stream is open
    bool waitForStreamClosed(int id, int timeoutMs = 5000);
    void pushToStream(int id, QByteArray bytes);
    void pushToAllStreams(QByteArray bytes);
    void pushEvent(int id, QByteArray event, QByteArray data);
    void closeStream(int id, bool abrupt = false);

Q_SIGNALS:
    void requestReceived(const porlu::test::RecordedRequest &request);
    void streamOpened(int id);
    void streamClosed(int id);

private:
    class Connection;
    using RouteKey = std::pair<QByteArray, QByteArray>;

    void accept();
    CannedReply replyFor(const RecordedRequest &request);
    void record(const RecordedRequest &request);
    int openStream(Connection *connection);
    void dropStream(int id);
    void forget(Connection *connection);
    bool waitUntil(const std::function<bool()> &done, int timeoutMs);

    QTcpServer m_server;
    quint16 m_port = 0;
    std::map<RouteKey, QList<CannedReply>> m_routes;
    QList<RecordedRequest> m_requests;
    QList<Connection *> m_connections;
    std::map<int, Connection *> m_streams;
    int m_nextConnectionId = 1;
    int m_nextStreamId = 1;
};

} // namespace porlu::test

Q_DECLARE_METATYPE(porlu::test::RecordedRequest)
