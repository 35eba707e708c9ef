// The sandbox under slow or silent clients: a half-sent header, an unfinished body and an idle connection
// are each closed after their limit, while searches from others keep being answered.
#include "sandbox_test_support.h"

#include "porlu/http/http_server.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using porlu::http::HttpLimits;
using porlu::http::HttpServer;
using porlu::test::SandboxSession;

namespace {

constexpr int kHeaderMs = 600;
constexpr int kBodyMs = 500;
constexpr int kIdleMs = 800;

struct RawClient {
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QElapsedTimer sinceLastByte;
    QByteArray received;
};

} // namespace

class TestSandboxLimits : public QObject
{
    Q_OBJECT

    SandboxSession m_session;
    HttpLimits m_previous;

    bool connectRaw(RawClient &client)
    {
        const QUrl origin(m_session.origin());
        client.socket->connectToHost(origin.host(), static_cast<quint16>(origin.port()));
        if (!client.socket->waitForConnected(5000))
            return false;
        QObject::connect(client.socket.get(), &QTcpSocket::readyRead, client.socket.get(),
                         [socket = client.socket.get(), &client] { client.received += socket->readAll(); });
        return true;
    }

    void searchAnswers()
    {
        const auto answer = m_session.call("POST", u"/api/products/search"_qs, "{\"page\":1,\"size\":4}");
        QCOMPARE(answer.status, 200);
    }

private Q_SLOTS:
    void init()
    {
        m_previous = HttpServer::defaultLimits();
        HttpLimits limits;
        limits.headerTimeoutMs = kHeaderMs;
        limits.bodyTimeoutMs = kBodyMs;
        limits.idleTimeoutMs = kIdleMs;
        HttpServer::setDefaultLimits(limits);
        QString error;
        QVERIFY2(m_session.start(&error), qPrintable(error));
    }

    void cleanup()
    {
        m_session.stop();
        HttpServer::setDefaultLimits(m_previous);
    }

    void slowInputIsClosedAfterItsLimit_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<bool>("answered408");
        QTest::newRow("half a header") << QByteArray("POST /api/products/search HTTP/1.1\r\nHost: sandbox\r\nCont")
                                       << kHeaderMs << true;
        QTest::newRow("half a request line") << QByteArray("GET /api/prod") << kHeaderMs << true;
        // Within the body size the server takes: one above it is refused at once.
        QTest::newRow("a body announced and never sent")
            << QByteArray("POST /api/products/search HTTP/1.1\r\nHost: sandbox\r\nContent-Type: application/json\r\n"
                          "Content-Length: 10485760\r\n\r\n{\"page\":")
            << kBodyMs << true;
        QTest::newRow("nothing at all") << QByteArray() << kIdleMs << false;
        QTest::newRow("idle after an answer")
            << QByteArray("GET /api/products/search HTTP/1.1\r\nHost: sandbox\r\n\r\n") << kIdleMs << false;
    }

    void slowInputIsClosedAfterItsLimit()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, limitMs);
        QFETCH(bool, answered408);
        RawClient client;
        QVERIFY(connectRaw(client));
        QElapsedTimer clock;
        clock.start();
        if (!sent.isEmpty()) {
            client.socket->write(sent);
            QVERIFY(client.socket->waitForBytesWritten(5000));
        }
        // Others are served while this one waits.
        searchAnswers();
        searchAnswers();
        QTRY_VERIFY_WITH_TIMEOUT(client.socket->state() == QAbstractSocket::UnconnectedState, limitMs + 5000);
        const qint64 closedAfter = clock.elapsed();
        QVERIFY2(closedAfter >= limitMs * 9 / 10, qPrintable(QString::number(closedAfter)));
        client.received += client.socket->readAll();
        if (answered408)
            QVERIFY2(client.received.startsWith("HTTP/1.1 408 "), client.received.left(80).constData());
        else if (!sent.isEmpty())
            QVERIFY2(client.received.startsWith("HTTP/1.1 "), client.received.left(80).constData());
        else
            QVERIFY(client.received.isEmpty());
        searchAnswers();
    }

    // A header that keeps trickling in is still bounded by the header limit, not by the gaps between bytes.
    void tricklingHeaderIsBoundedAsAWhole()
    {
        RawClient client;
        QVERIFY(connectRaw(client));
        QElapsedTimer clock;
        clock.start();
        const QByteArray header = "GET /api/products/search HTTP/1.1\r\nX-Slow: " + QByteArray(200, 'a');
        // One byte at a sixth of the limit, far more often than any gap limit would allow to pass.
        QTimer trickle;
        int sent = 0;
        connect(&trickle, &QTimer::timeout, client.socket.get(), [&] {
            if (sent < header.size() && client.socket->state() == QAbstractSocket::ConnectedState) {
                client.socket->write(header.mid(sent++, 1));
                client.socket->flush();
            }
        });
        trickle.start(kHeaderMs / 6);
        QTRY_VERIFY_WITH_TIMEOUT(client.socket->state() == QAbstractSocket::UnconnectedState, 5000);
        QVERIFY2(clock.elapsed() < kHeaderMs * 3, qPrintable(QString::number(clock.elapsed())));
        searchAnswers();
    }

    // Many silent connections at once are all let go, and the server still answers.
    void manyIdleConnectionsAreLetGo()
    {
        std::vector<RawClient> clients(200);
        for (RawClient &client : clients)
            QVERIFY(connectRaw(client));
        searchAnswers();
        for (RawClient &client : clients)
            QTRY_VERIFY_WITH_TIMEOUT(client.socket->state() == QAbstractSocket::UnconnectedState, kIdleMs + 5000);
        searchAnswers();
    }
};

QTEST_GUILESS_MAIN(TestSandboxLimits)
#include "tst_sandbox_limits.moc"
