#pragma once

// "The action sent nothing" holds only once everything the action queued has reached the server, and a
// fixed sleep cannot tell when that is: a request that goes out late arrives after the check. A marker
// request sent after the action through the same client travels behind whatever the action queued, so
// what the server recorded before the marker is what the action sent.

#include "fake_marketplace_server.h"
#include "test_patience.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>

namespace porlu::test {

class RequestBarrier
{
public:
    // Sends a GET of the path (as the client's own paths are written) through the client under test.
    using SendMarker = std::function<void(const QString &path)>;

    RequestBarrier(FakeMarketplaceServer &server, SendMarker send)
        : m_server(server)
        , m_send(std::move(send))
    {}

    // Sends the next marker and waits until the server records it; false when it never arrives. The
    // marker leaves the server's record again, so later checks of the record see only the test's own
    // traffic.
    [[nodiscard]] bool cross(int timeoutMs = 5000)
    {
        static int markers = 0;
        const QByteArray marker = "/test-barrier/" + QByteArray::number(++markers);
        m_send(QString::fromLatin1(marker));
        qsizetype at = -1;
        const bool recorded = porlu::test::waitFor(
            [&] {
                const QList<RecordedRequest> requests = m_server.requests();
                const auto found = std::find_if(requests.begin(), requests.end(),
                                                [&](const RecordedRequest &r) { return r.path.endsWith(marker); });
                at = found == requests.end() ? -1 : found - requests.begin();
                return at >= 0;
            },
            timeoutMs);
        if (!recorded)
            return false;
        const QList<RecordedRequest> requests = m_server.requests();
        m_before = requests.mid(0, at);
        m_server.forgetRequestsTo(requests.at(at).path);
        return true;
    }

    // What the server recorded before the last marker, since its record was last cleared.
    const QList<RecordedRequest> &before() const { return m_before; }

    // Those of them to that path.
    QList<RecordedRequest> before(const QByteArray &path) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &r : m_before) {
            if (r.path == path)
                found.append(r);
        }
        return found;
    }

private:
    FakeMarketplaceServer &m_server;
    SendMarker m_send;
    QList<RecordedRequest> m_before;
};

} // namespace porlu::test
