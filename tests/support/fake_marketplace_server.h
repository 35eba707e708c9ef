#pragma once

#include "porlu/http/http_server.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <utility>

namespace porlu::test {

using HeaderList = http::HeaderList;
// One request exactly as it came over the wire.
using RecordedRequest = http::HttpRequest;
using CannedReply = http::HttpReply;

// A real HTTP/1.1 server on 127.0.0.1 for tests of the REST client: canned replies per route and a
// record of every request. The constructor starts listening on a port chosen by the OS; stopListening()
// and listen() close and re-open that same port, so a client keeps a valid base URL across a simulated
// outage.
class FakeMarketplaceServer : public QObject
{
    Q_OBJECT

public:
    explicit FakeMarketplaceServer(QObject *parent = nullptr);
    // On another loopback address ("127.0.0.2"): a second origin for tests of what crosses between servers.
    explicit FakeMarketplaceServer(const QString &loopbackAddress, QObject *parent = nullptr);
    ~FakeMarketplaceServer() override;

    bool listen();
    void stopListening(); // connections already accepted are still served
    bool isListening() const;
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>", or the address it was made with
    QUrl url(const QString &pathAndQuery) const;
    // A loopback port that refuses connections for the rest of the process.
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
    // Drops the recorded requests to that path: a test's own marker requests stay out of its checks.
    void forgetRequestsTo(const QByteArray &path);
    bool waitForRequests(int count, int timeoutMs = 5000);

    // Replies canned with `held` wait, each blocking its connection, until released.
    int heldReplies() const;
    bool waitForHeldReplies(int count, int timeoutMs = 5000);
    void releaseHeldReplies();

    QList<int> openStreams() const;
    bool waitForStream(int timeoutMs = 5000); // until at least one stream is open
    bool waitForStreamClosed(int id, int timeoutMs = 5000);
    void pushToStream(int id, QByteArray bytes);
    void pushToAllStreams(QByteArray bytes);
    void pushEvent(int id, QByteArray event, QByteArray data);
    void closeStream(int id, bool abrupt = false);

Q_SIGNALS:
    void requestReceived(const porlu::http::HttpRequest &request);
    void streamOpened(int id);
    void streamClosed(int id);

private:
    using RouteKey = std::pair<QByteArray, QByteArray>;

    CannedReply replyFor(const RecordedRequest &request);
    void record(const RecordedRequest &request);
    bool waitUntil(const std::function<bool()> &done, int timeoutMs);

    http::HttpServer m_http;
    QString m_address = QStringLiteral("127.0.0.1");
    quint16 m_port = 0;
    std::map<RouteKey, QList<CannedReply>> m_routes;
    QList<RecordedRequest> m_requests;
};

} // namespace porlu::test
