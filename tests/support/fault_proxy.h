#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <utility>

class QTcpSocket;

namespace porlu::test {

// A TCP proxy on 127.0.0.1 in front of an HTTP server, for tests of what a client does when a connection fails
// after the server took a request. Each client connection gets a connection of its own to the server and bytes
// pass both ways, except for a request of a method given to closeAfterForwarding(): the proxy forwards it, and
// when the server begins its answer, drops that answer and closes the client's connection instead. It reads the
// requests one at a time per connection, as Qt sends them (no pipelining), by their Content-Length.
class FaultProxy : public QObject
{
    Q_OBJECT

public:
    FaultProxy(QString serverAddress, quint16 serverPort, QObject *parent = nullptr);
    ~FaultProxy() override;

    bool listen();
    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>"

    void closeAfterForwarding(QByteArrayList methods) { m_closingMethods = std::move(methods); }
    // Only for requests whose path (the target without its query) ends with `suffix`; all when empty.
    void closeOnlyFor(QByteArray suffix) { m_closingSuffix = std::move(suffix); }
    // Method and target of each request forwarded, in order.
    QList<std::pair<QByteArray, QByteArray>> forwarded() const { return m_forwarded; }
    int closedConnections() const { return m_closed; }

private:
    struct Pipe;

    void accept();
    void readClient(Pipe *pipe);
    void readServer(Pipe *pipe);
    void scanRequests(Pipe *pipe, const QByteArray &bytes);
    void drop(Pipe *pipe);

    QString m_serverAddress;
    quint16 m_serverPort;
    QTcpServer m_listener;
    QList<Pipe *> m_pipes;
    QByteArrayList m_closingMethods;
    QByteArray m_closingSuffix;
    QList<std::pair<QByteArray, QByteArray>> m_forwarded;
    int m_closed = 0;
};

} // namespace porlu::test
