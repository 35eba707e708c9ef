#pragma once

// What the API tests share: wire JSON in and out, the text form of decoded values, what a run of one endpoint
// gave, and the per-endpoint check, where one data row names the request the call must send, the reply the
// fake server gives, and the call's decoded result in its text form.

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include "porlu/api/api_client.h"
#include "porlu/api/json.h"
#include "porlu/api/record_codec.h"

#include <QStringList>
#include <QTest>

#include <any>
#include <map>
#include <memory>
#include <optional>

namespace porlu::test {

// ---- wire JSON ---------------------------------------------------------------------------------------------

inline porlu::api::Json parse(const char *text)
{
    return porlu::api::Json::parse(text);
}

inline porlu::api::Json parse(const QByteArray &text)
{
    return porlu::api::Json::parse(text.toStdString());
}

// JSON in the tree's own text form.
inline QString jsonText(const porlu::api::Json &value)
{
    return QString::fromStdString(porlu::api::dumpJson(value));
}

// JSON in the tree's own text form, so two bodies compare in key order with spacing ignored.
inline QByteArray normalisedJson(const QByteArray &text)
{
    return QByteArray::fromStdString(porlu::api::dumpJson(porlu::api::Json::parse(text.toStdString())));
}

// The member names of a JSON object, in their order.
inline QStringList keysOf(const porlu::api::Json &object)
{
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys;
}

// How many members of a JSON object are null.
inline int nullCount(const porlu::api::Json &object)
{
    int n = 0;
    for (const auto &[key, value] : object.items())
        n += value.is_null() ? 1 : 0;
    return n;
}

// ---- decoded values ------------------------------------------------------------------------------------------

// A value in the text form records use ("null" for an absent one).
template<typename T>
QString show(const T &value)
{
    QString out;
    porlu::api::codec::appendText(out, value);
    return out;
}

// The wire texts of a vocabulary, in its order.
template<typename E>
QStringList wireTexts()
{
    QStringList out;
    for (const E &e : E::values())
        out.append(e.wireText());
    return out;
}

// The text form of a record read from JSON, or "no value".
template<typename T>
QString textOf(const porlu::api::Json &j)
{
    auto r = T::fromJson(j);
    return r ? r->toString() : QStringLiteral("no value");
}

// A record decoded by its type name, as the endpoints decode it; nothing when the decoder gave another type.
template<typename T>
std::optional<T> decodedAs(const char *typeName, const char *json)
{
    std::any decoded = porlu::api::ApiClient::fromJson(parse(json), QString::fromLatin1(typeName));
    if (T *record = std::any_cast<T>(&decoded))
        return *record;
    return std::nullopt;
}

// ---- what a run of one endpoint gave ---------------------------------------------------------------------------

template<typename T, typename F>
QString describe(TaskOutcome<std::optional<T>> out, F summarise)
{
    if (!out.finished)
        return QStringLiteral("timeout");
    if (out.failed())
        return QStringLiteral("failed: ") + out.errorText();
    if (!out.value->has_value())
        return QStringLiteral("no value");
    return summarise(**out.value);
}

// The decoded value in its text form.
template<typename T>
QString describe(TaskOutcome<std::optional<T>> out)
{
    return describe(std::move(out), [](const T &r) { return show(r); });
}

inline QString describe(TaskOutcome<void> out)
{
    if (!out.finished)
        return QStringLiteral("timeout");
    if (out.failed())
        return QStringLiteral("failed: ") + out.errorText();
    return QStringLiteral("done");
}

inline QString describe(TaskOutcome<porlu::api::HttpResponse> out)
{
    if (!out.finished)
        return QStringLiteral("timeout");
    if (out.failed())
        return QStringLiteral("failed: ") + out.errorText();
    return QStringLiteral("status=%1").arg(out.value->statusCode);
}

// ---- one endpoint per data row -----------------------------------------------------------------------------------

// A client of the fake server's API root.
inline std::unique_ptr<porlu::api::ApiClient> apiClientOf(const FakeMarketplaceServer &server)
{
    return std::make_unique<porlu::api::ApiClient>(server.baseUrl() + QStringLiteral("/api"));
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
template<typename Call>
void checkEndpointRow(FakeMarketplaceServer &server, const Call &call)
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

// Makes the request of the endpoint named by the current data row and gives what it decoded.
using EndpointInvoker = QString (*)(porlu::api::ApiClient &);

// Runs the current data row's endpoint, found by the row's name in `invokers`, through checkEndpointRow.
inline void runEndpointRow(const std::map<QByteArray, EndpointInvoker> &invokers, FakeMarketplaceServer &server,
                           porlu::api::ApiClient &client)
{
    const auto invoker = invokers.find(QByteArray(QTest::currentDataTag()));
    QVERIFY2(invoker != invokers.end(), QTest::currentDataTag());
    checkEndpointRow(server, [&] { return invoker->second(client); });
}

} // namespace porlu::test
