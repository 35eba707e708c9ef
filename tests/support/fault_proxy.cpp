/*
 * Accepts clients on a local port and pairs each with its own server socket in a Pipe, driven by
 * socket signals on the event loop. Client bytes are scanned for request heads before they are
 * passed on, and the scan decides whether the next server bytes are relayed or make the proxy cut
 * the connection. Pipes stay allocated until the proxy is destroyed, because the signal handlers
 * hold raw pointers to them.
 */
#include "fault_proxy.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace porlu::test {

struct FaultProxy::Pipe {
    QTcpSocket *client = nullptr;
    QTcpSocket *server = nullptr;
    QByteArray unsent;    // the client's bytes before the server's connection is made
    QByteArray scanned;   // the client's bytes not yet read as a request
    qint64 bodyLeft = 0;  // of the request being read
    bool closing = false; // the request forwarded last gets no answer
};

FaultProxy::FaultProxy(QString serverAddress, quint16 serverPort, QObject *parent)
    : QObject(parent)
    , m_serverAddress(std::move(serverAddress))
    , m_serverPort(serverPort)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &FaultProxy::accept);
}

FaultProxy::~FaultProxy()
{
    for (Pipe *pipe : std::as_const(m_pipes)) {
        // Aborting can emit disconnected at once, and that handler reaches for the other socket
        // through the pipe. Both are therefore aborted before either is deleted.
        pipe->client->abort();
        pipe->server->abort();
        delete pipe->client;
        delete pipe->server;
        delete pipe;
    }
}

bool FaultProxy::listen()
{
    // Port 0 lets the system pick a free port, so port() and baseUrl() are useful only after this
    // succeeds. Calling it again while listening just returns true.
    return m_listener.isListening() || m_listener.listen(QHostAddress::LocalHost, 0);
}

quint16 FaultProxy::port() const
{
    return m_listener.serverPort();
}

QString FaultProxy::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void FaultProxy::accept()
{
    while (QTcpSocket *client = m_listener.nextPendingConnection()) {
        // The listener is the parent of the sockets it hands out; without one, the pipe's cleanup
        // is the sole owner.
        client->setParent(nullptr);
        auto *pipe = new Pipe;
        pipe->client = client;
        pipe->server = new QTcpSocket;
        m_pipes.append(pipe);
        connect(client, &QTcpSocket::readyRead, this, [this, pipe] { readClient(pipe); });
        connect(client, &QTcpSocket::disconnected, this, [pipe] { pipe->server->disconnectFromHost(); });
        connect(pipe->server, &QTcpSocket::connected, this, [pipe] {
            pipe->server->write(pipe->unsent);
            pipe->unsent.clear();
        });
        connect(pipe->server, &QTcpSocket::readyRead, this, [this, pipe] { readServer(pipe); });
        connect(pipe->server, &QTcpSocket::disconnected, this, [pipe] { pipe->client->disconnectFromHost(); });
        pipe->server->connectToHost(m_serverAddress, m_serverPort);
        // Bytes that arrived before readyRead was connected would raise no new signal by
        // themselves, so they are read now.
        readClient(pipe);
    }
}

void FaultProxy::readClient(Pipe *pipe)
{
    const QByteArray bytes = pipe->client->readAll();
    if (bytes.isEmpty())
        return;
    // Scanned before writing, so closing is set before the server can answer the request.
    scanRequests(pipe, bytes);
    if (pipe->server->state() == QAbstractSocket::ConnectedState)
        pipe->server->write(bytes);
    else
        pipe->unsent += bytes;
}

void FaultProxy::readServer(Pipe *pipe)
{
    if (pipe->closing) {
        drop(pipe);
        return;
    }
    pipe->client->write(pipe->server->readAll());
}

void FaultProxy::scanRequests(Pipe *pipe, const QByteArray &bytes)
{
    pipe->scanned += bytes;
    for (;;) {
        // A body may span several reads. With Content-Length 5 and 3 bytes at hand, 2 remain and
        // the scan returns until more arrive.
        if (pipe->bodyLeft > 0) {
            const qint64 taken = std::min<qint64>(pipe->bodyLeft, pipe->scanned.size());
            pipe->scanned.remove(0, taken);
            pipe->bodyLeft -= taken;
            if (pipe->bodyLeft > 0)
                return;
        }
        // An incomplete head stays in scanned and is searched again with the next bytes.
        const qsizetype end = pipe->scanned.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = pipe->scanned.left(end);
        pipe->scanned.remove(0, end + 4);
        const QByteArrayList lines = head.split('\n');
        const QByteArrayList requestLine = lines.first().trimmed().split(' ');
        const QByteArray method = requestLine.value(0);
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
                pipe->bodyLeft = line.mid(colon + 1).trimmed().toLongLong();
        }
        m_forwarded.append({method, requestLine.value(1)});
        const QByteArray path = requestLine.value(1).split('?').first();
        // Decided anew for each request, so one that does not match clears the flag. The query is
        // cut first: "/orders?page=2" is compared as "/orders".
        pipe->closing =
            m_closingMethods.contains(method) && (m_closingSuffix.isEmpty() || path.endsWith(m_closingSuffix));
    }
}

void FaultProxy::drop(Pipe *pipe)
{
    // The server took the request and began its answer: the client sees its connection close instead.
    ++m_closed;
    // Cleared first, so one dropped answer is counted once.
    pipe->closing = false;
    pipe->server->readAll();
    pipe->server->abort();
    pipe->client->disconnectFromHost();
}

} // namespace porlu::test
