#pragma once

// The per-endpoint check every API test shares: one data row names the request the call must send and the
// reply the fake server gives, and the call's decoded result in its text form.

#include "fake_marketplace_server.h"

#include "porlu/api/json.h"

#include <QTest>

#include <functional>

namespace porlu::test {

// JSON in the tree's own text form, so two bodies compare in key order with spacing ignored.
inline QByteArray normalisedJson(const QByteArray &text)
{
    return QByteArray::fromStdString(porlu::api::dumpJson(porlu::api::Json::parse(text.toStdString())));
}

inline void addEndpointColumns()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");  // as sent, still percent-encoded
    QTest::addColumn<QByteArray>("query"); // raw; empty: no query at all
    QTest::addColumn<QByteArray>("body");  // JSON in key order; empty: no body
    QTest::addColumn<QByteArray>("reply"); // served with status 200
    QTest::addColumn<QString>("result");   // what the call decoded
}

// Serves the row's reply, runs `call` (which makes the request and gives what it decoded), and checks the
// one request the server saw against the row.
inline void checkEndpointRow(FakeMarketplaceServer &server, const std::function<QString()> &call)
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, query);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, reply);
    QFETCH(QString, result);
    server.on(method, path, CannedReply{.status = 200, .body = reply});

    QCOMPARE(call(), result);
    QCOMPARE(server.requests().size(), 1);
    const auto request = server.lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path, path);
    QCOMPARE(request.hasQuery, !query.isEmpty());
    QCOMPARE(request.query, query);
    if (body.isEmpty()) {
        QCOMPARE(request.body, QByteArray());
        // The transport labels an empty body as plain text, never as JSON.
        QVERIFY(request.header("Content-Type") != "application/json");
    } else {
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // Key order counts: the texts are compared after normalising the spacing.
        QCOMPARE(normalisedJson(request.body), normalisedJson(body));
    }
}

} // namespace porlu::test
