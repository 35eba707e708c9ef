#include "outside_hosts.h"

#include <QHostAddress>
#include <QNetworkProxyFactory>

namespace porlu::test {

namespace {

class LoopbackOnly : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        const QHostAddress address(host);
        if (host.isEmpty() || host.compare(u"localhost", Qt::CaseInsensitive) == 0
            || (!address.isNull() && address.isLoopback()))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        // Port 1 of loopback: nothing listens there, so the connection is refused at once.
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1)};
    }
};

} // namespace

void keepToLoopback()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The factory is owned by Qt from here on.
    QNetworkProxyFactory::setApplicationProxyFactory(new LoopbackOnly);
}

} // namespace porlu::test
