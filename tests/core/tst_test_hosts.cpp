// A test reaches loopback only: a request to a made-up host of a test's data goes to a proxy that is not there and
// fails, without the system's resolver looking the name up; a request to the fake server on loopback goes straight
// to it.
#include "fake_marketplace_server.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using porlu::test::FakeMarketplaceServer;

class TestHosts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outsideHostsGoNowhere_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("bare name") << u"http://cdn/new-logo.png"_qs;
        QTest::newRow("example domain") << u"https://cdn.example/a.png"_qs;
        QTest::newRow("outside address") << u"http://192.0.2.1/a.png"_qs;
    }
    void outsideHostsGoNowhere()
    {
        QFETCH(QString, url);
        const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(QUrl(url)));
        QCOMPARE(proxies.size(), 1);
        QCOMPARE(proxies.first().type(), QNetworkProxy::HttpProxy);
        QCOMPARE(proxies.first().port(), 1);

        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(url))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        // Refused by the proxy that is not there (an https request reports it as a failed tunnel).
        QVERIFY(reply->error() == QNetworkReply::ConnectionRefusedError
                || reply->error() == QNetworkReply::ProxyConnectionRefusedError
                || reply->error() == QNetworkReply::UnknownNetworkError);
    }

    void loopbackIsReached_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("address") << u"127.0.0.1"_qs;
        QTest::newRow("name") << u"localhost"_qs;
    }
    void loopbackIsReached()
    {
        QFETCH(QString, host);
        FakeMarketplaceServer server;
        server.onJson("GET", "/ping", R"({"ok":true})");
        QUrl url = server.url(u"/ping"_qs);
        url.setHost(host);
        QCOMPARE(QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url)).value(0).type(), QNetworkProxy::NoProxy);

        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(url)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray(R"({"ok":true})"));
    }
};

QTEST_GUILESS_MAIN(TestHosts)
#include "tst_test_hosts.moc"
