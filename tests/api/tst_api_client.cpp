// The transport and the generated endpoint methods, over HTTP on loopback to the fake server.
#include "porlu/api/all_apis.h"
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/reply_wait.h"
#include "porlu/config/app_settings.h"

#include "api_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QtTest>

using namespace porlu::api;
using porlu::test::apiClientOf;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::runTask;

namespace {

// This one record serves both directions: sampleWithdraw() decodes it into the value that gets
// sent, and jsonBodies() splices the same text into the server's answers. It leaves out
// reviewedAt, and jsonBodies() counts on that when it looks for an explicit null in the request.
// The order and number format of the first four members are pinned there too.
const QByteArray kWithdraw = R"({"id": "w1", "userId": 7, "amount": 12.5, "fee": 1, "currency": "USDT",
  "protocolEnum": "ERC20", "toAddress": "0xabc", "status": "COMPLETED",
  "createdAt": "2024-05-01T08:30:00Z", "updatedAt": "2024-05-01T08:30:00Z"})";

// The decoded result is dereferenced without a check, so kWithdraw has to stay a document that
// fromJson() accepts.
Withdraw sampleWithdraw()
{
    return *Withdraw::fromJson(Json::parse(kWithdraw.toStdString()));
}

// Endpoints marked raw-only have no decoding twin.
template<typename A>
concept HasRawMethod = requires(A api)
{
    // A requires-expression is only checked for whether it compiles; nothing is called, and the
    // return type is left open.
    api.sendEmailCodeWithHttpInfo(SearchParam{});
};
template<typename A>
concept HasDecodingMethod = requires(A api)
{
    api.sendEmailCode(SearchParam{});
};
// Checked at compile time: the build stops if the endpoint loses its raw method or gains a
// decoding one. The class has to reach the concepts as a template parameter, because only then
// does a missing member make them false instead of being an error in itself.
static_assert(HasRawMethod<FixtureApi> && !HasDecodingMethod<FixtureApi>);

} // namespace

// QtTest runs each private slot as a test and takes a slot named with the suffix _data as the
// source of rows for the test of the same name. Most tests have the same shape: register a canned
// reply on the server, run one call to its end with runTask(), then check both the call's outcome
// and the requests the server logged.
class TestApiClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test and again before every data row, so no row sees the request log or
    // the default headers left by another.
    void init();
    void cleanup();

    void urlWithoutQueryHasNoQuestionMark();
    void queryParametersInOrderAndEncoded();
    void recordQueryValues();
    void pathParameterStaysOneSegment();
    void pathValueThatWouldLeaveItsSegmentIsRefused();
    void headerMerge();
    void contentTypeReplacesDefault();
    void bodylessRequestsAreLabelledPlainText_data();
    void bodylessRequestsAreLabelledPlainText();
    void getSendsNoBody();
    void jsonBodies();
    void defaultHeaderInstalledAfterTheCallStillApplies();
    void statusHandling_data();
    void statusHandling();
    void errorStatusCarriesTheBodyText();
    void htmlErrorPageCompletesTheTransport();
    void listAndScalarResults();
    void nonObjectForARecordResultIsATypeError();
    void malformedJsonBodyIsAFormatFailure();
    void refusedPortIsASocketFailure();
    void abruptCloseIsATransportFailure();
    void requestNeverSentOnlyWhenNoConnectionWasMade_data();
    void requestNeverSentOnlyWhenNoConnectionWasMade();
    void aWriteWhoseConnectionClosesBeforeTheAnswerGoesOutOnce_data();
    void aWriteWhoseConnectionClosesBeforeTheAnswerGoesOutOnce();
    void aWriteAfterTheServerClosedAnIdleConnectionGoesOutOnceAndIsDone_data();
    void aWriteAfterTheServerClosedAnIdleConnectionGoesOutOnceAndIsDone();
    void everyWriteCarriesAKeyOfItsOwn();
    void aWriteFollowsNoRedirect();
    void aSilentServerTimesOut_data();
    void aSilentServerTimesOut();
    void aWaitedReplyIsLetGoWhereItsCallerResumes_data();
    void aWaitedReplyIsLetGoWhereItsCallerResumes();
    void unknownMethodIsRejected();
    void aCallWhoseClientGoesAwayBeforeItStartsFailsUnsent();
    void redirectToAnotherOriginSendsNoCredentials_data();
    void redirectToAnotherOriginSendsNoCredentials();
    void redirectWithinTheOriginIsFollowed();
    void defaultApiMergesDocuments();
    void sharedClientReleasesItsManagerWithTheApplication();

private:
    // Declared before the client, so that plain member destruction also takes the client down
    // first, the order cleanup() uses.
    std::unique_ptr<FakeMarketplaceServer> m_server;
    std::unique_ptr<ApiClient> m_client;
};

void TestApiClient::init()
{
    m_server = std::make_unique<FakeMarketplaceServer>();
    QVERIFY(m_server->listen());
    // The client is made from a server that is already listening. If listen() fails, QVERIFY
    // returns before this line and QtTest does not run the test body, so no test meets a null
    // client.
    m_client = apiClientOf(*m_server);
}

void TestApiClient::cleanup()
{
    // The client goes first, so it is never alive while the server it points to is gone.
    m_client.reset();
    m_server.reset();
}

void TestApiClient::urlWithoutQueryHasNoQuestionMark()
{
    m_server->onJson("GET", "/api/count", "3");
    FixtureApi api(*m_client);
    const auto out = runTask(api.getCount());
    QVERIFY2(out.ok(), qPrintable(out.errorText()));
    // There are two layers here: out.value is the outcome of the task, and the optional inside it
    // is the endpoint's own result. A call can succeed and still hold no result, as the 204 row of
    // statusHandling_data() does.
    QCOMPARE(*out.value, std::optional<qint64>(3));
    QCOMPARE(m_server->lastRequest().target, QByteArray("/api/count"));
    QVERIFY(!m_server->lastRequest().hasQuery);
}

void TestApiClient::queryParametersInOrderAndEncoded()
{
    m_server->onJson("GET", "/api/search", "{}");
    FixtureApi api(*m_client);
    // These fields are written to the query as 2024-05-01T08:00:00.000Z, with each colon then
    // encoded as %3A.
    const auto at = WireDateTime::fromFields(2024, 5, 1, 8, 0, 0, 0, 0, true);
    const auto out =
        runTask(api.search(QString::fromUtf8("red shoes & 台北=~"), 2, QList<qint64>{7, 9},
                           QList<QString>{QStringLiteral("a b"), QStringLiteral("c")}, at, QDate(2024, 5, 1)));
    QVERIFY2(out.ok(), qPrintable(out.errorText()));
    // Query values are form-encoded: a space becomes "+", "&" becomes %26, "=" becomes %3D, "~"
    // stays, and other text is encoded per UTF-8 byte, so 台 gives %E5%8F%B0. The two list styles
    // differ: reviewIds repeats its name for each element, while tags is joined with commas first
    // and encoded after, giving a+b%2Cc. The closing limit=10 is the default of an argument this
    // call does not pass.
    QCOMPARE(m_server->lastRequest().query,
             QByteArray("keyword=red+shoes+%26+%E5%8F%B0%E5%8C%97%3D~&page=2&reviewIds=7&reviewIds=9&tags=a+b%2Cc"
                        "&at=2024-05-01T08%3A00%3A00.000Z&day=2024-05-01&limit=10"));

    // Absent optionals add nothing; an empty multi list sends nothing; an empty csv list sends "name=".
    const auto bare = runTask(api.search(QStringLiteral("x"), std::nullopt, QList<qint64>{}, QList<QString>{}));
    QVERIFY(bare.ok());
    QCOMPARE(m_server->lastRequest().query, QByteArray("keyword=x&tags=&limit=10"));
}

void TestApiClient::recordQueryValues()
{
    m_server->onJson("GET", "/api/search", "{}");
    FixtureApi api(*m_client);
    const SearchParam param{
        .keyword = QStringLiteral("k"), .page = 1, .tags = {QStringLiteral("t1"), QStringLiteral("t2")}};
    // The five empty optionals stand for page, reviewIds, tags, at and day. Absent tags add
    // nothing at all, unlike the empty list in queryParametersInOrderAndEncoded(), which still
    // sends "tags=". The last record has no page, so its exploded form has no page pair either.
    const auto out =
        runTask(api.search(QStringLiteral("x"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           param, SearchParam{.keyword = QStringLiteral("f"), .tags = {QStringLiteral("u")}}));
    QVERIFY2(out.ok(), qPrintable(out.errorText()));
    // Text form as one value; exploded as one pair per member that holds a value.
    QCOMPARE(m_server->lastRequest().query,
             QByteArray("keyword=x&param=SearchParam%5Bkeyword%3Dk%2C+page%3D1%2C+tags%3D%5Bt1%2C+t2%5D%5D"
                        "&keyword=f&tags=u&limit=10"));
}

void TestApiClient::pathParameterStaysOneSegment()
{
    // The route is registered under the encoded path, and the request must arrive in just that
    // form. If %2F were decoded on the way, the name would split into two segments and the address
    // would be a different one. In a path a space is %20, not the "+" used in a query.
    m_server->on("GET", "/api/files/a%2Fb%3Fc%20d",
                 CannedReply{.status = 200, .body = "\"raw\"", .contentType = "text/plain; charset=utf-8"});
    FixtureApi api(*m_client);
    const auto out = runTask(api.getFile(QStringLiteral("a/b?c d")));
    QVERIFY2(out.ok(), qPrintable(out.errorText()));
    QCOMPARE(m_server->lastRequest().path, QByteArray("/api/files/a%2Fb%3Fc%20d"));
    QVERIFY(!m_server->lastRequest().hasQuery);
    // A raw text result keeps its quotes.
    QCOMPARE(*out.value, std::optional<QString>(QStringLiteral("\"raw\"")));
}

// Dot segments are resolved away when a URL is normalised, and an empty name would leave the
// address of the parent, so such values could address something other than the named blob. The
// refusal has to come from both the decoding and the raw method.
void TestApiClient::pathValueThatWouldLeaveItsSegmentIsRefused()
{
    FixtureApi api(*m_client);
    for (const QString &name : {QString(), QStringLiteral(".."), QStringLiteral("a/./b")}) {
        QVERIFY2(runTask(api.deleteBlob(name)).failedWith<ArgumentError>(), qPrintable(name));
        QVERIFY2(runTask(api.deleteBlobWithHttpInfo(name)).failedWith<ArgumentError>(), qPrintable(name));
    }
    // Six calls were refused by now, and none of them may have reached the server.
    QVERIFY(m_server->requests().isEmpty());
    m_server->on("DELETE", "/api/blobs/a..b%2F.c", CannedReply{.status = 200});
    // Dots are judged by whole pieces between slashes: "a..b" and ".c" are neither "." nor "..",
    // so this name is accepted and only its slash is encoded.
    QVERIFY(runTask(api.deleteBlob(QStringLiteral("a..b/.c"))).ok());
    QCOMPARE(m_server->lastRequest().path, QByteArray("/api/blobs/a..b%2F.c"));
}

void TestApiClient::headerMerge()
{
    m_server->onJson("POST", "/api/auth/refresh", R"({"success": true, "data": "new"})");
    m_server->onJson("GET", "/api/count", "1");
    // Default headers are merged into each request as it is made, and a header given for a single
    // call wins over a default of the same name.
    m_client->addDefaultHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer access"));
    m_client->addDefaultHeader(QStringLiteral("X-Client"), QStringLiteral("desktop"));
    FixtureApi api(*m_client);
    // The refresh endpoint sends the refresh token it is given, over the default bearer.
    const auto refreshed = runTask(api.refreshToken(QStringLiteral("Bearer refresh")));
    QVERIFY2(refreshed.ok(), qPrintable(refreshed.errorText()));
    QCOMPARE((*refreshed.value)->data, std::optional<QString>(QStringLiteral("new")));
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer refresh"));
    // Overriding one header leaves the other defaults in the request.
    QCOMPARE(m_server->lastRequest().header("X-Client"), QByteArray("desktop"));
    // Every other request carries the default.
    QVERIFY(runTask(api.getCount()).ok());
    // The value given to the refresh call must not have been written back into the default map.
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer access"));
    // Sign-out removes the default from the live map.
    m_client->defaultHeaderMap().remove(QStringLiteral("Authorization"));
    // No new client is needed after the removal, since the map is read again for each request.
    QVERIFY(runTask(api.getCount()).ok());
    QVERIFY(!m_server->lastRequest().hasHeader("Authorization"));
}

void TestApiClient::contentTypeReplacesDefault()
{
    m_server->onJson("POST", "/api/withdraws", "{}");
    // The body is JSON whatever the defaults say, so the type that belongs to the body has to
    // displace this one.
    m_client->addDefaultHeader(QStringLiteral("Content-Type"), QStringLiteral("text/xml"));
    FixtureApi api(*m_client);
    QVERIFY(runTask(api.createWithdraw(sampleWithdraw())).ok());
    QCOMPARE(m_server->lastRequest().header("Content-Type"), QByteArray("application/json"));
}

void TestApiClient::bodylessRequestsAreLabelledPlainText_data()
{
    // The method column picks the endpoint in the test, and the path column only registers the
    // route. The ids in the paths must therefore match the arguments in the test, w1 and 5.
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("POST") << QByteArray("POST") << QByteArray("/api/auth/logout");
    QTest::newRow("DELETE") << QByteArray("DELETE") << QByteArray("/api/withdraws/w1");
    QTest::newRow("PUT") << QByteArray("PUT") << QByteArray("/api/markets/5/close");
    QTest::newRow("PATCH") << QByteArray("PATCH") << QByteArray("/api/activities/5/finish");
}

void TestApiClient::bodylessRequestsAreLabelledPlainText()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    m_server->onJson(method, path, "{}");
    FixtureApi fixture(*m_client);
    TGApi tg(*m_client);
    bool ok = false;
    // Each method needs its own endpoint that takes no body; the one for PATCH is on TGApi, the
    // others are on FixtureApi.
    if (method == "POST")
        ok = runTask(fixture.logout()).ok();
    else if (method == "DELETE")
        ok = runTask(fixture.deleteWithdraw(QStringLiteral("w1"))).ok();
    else if (method == "PUT")
        ok = runTask(fixture.closeMarket(5)).ok();
    else
        ok = runTask(tg.finishActivity(5)).ok();
    QVERIFY(ok);
    const auto request = m_server->lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.body, QByteArray());
    QCOMPARE(request.header("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    // The length is stated as zero rather than left out, so the server can tell that no body
    // follows.
    QCOMPARE(request.header("Content-Length"), QByteArray("0"));
}

void TestApiClient::getSendsNoBody()
{
    m_server->onJson("GET", "/api/count", "1");
    FixtureApi api(*m_client);
    QVERIFY(runTask(api.getCount()).ok());
    const auto request = m_server->lastRequest();
    QVERIFY(!request.hasHeader("Content-Type"));
    QVERIFY(request.body.isEmpty());
    // A GET may leave the length out or state it as zero; both mean that there is no body.
    QVERIFY(!request.hasHeader("Content-Length") || request.header("Content-Length") == "0");
}

void TestApiClient::jsonBodies()
{
    // The record is wrapped in an envelope here and in an array on the next line, so the same text
    // exercises both result shapes.
    m_server->onJson("POST", "/api/withdraws", R"({"success": true, "data": )" + kWithdraw + "}");
    m_server->onJson("POST", "/api/withdraws/batch", "[" + kWithdraw + "]");
    FixtureApi api(*m_client);
    const auto created = runTask(api.createWithdraw(sampleWithdraw()));
    QVERIFY2(created.ok(), qPrintable(created.errorText()));
    QCOMPARE((*created.value)->data->status, WithdrawStatusEnum::COMPLETED);
    const QByteArray body = m_server->lastRequest().body;
    // Members are written in a fixed order, and whole numbers without a fraction: fee stays 1,
    // while amount stays 12.5.
    QVERIFY(body.startsWith(R"({"id":"w1","userId":7,"amount":12.5,"fee":1,)"));
    // A member without a value is sent as null, not dropped.
    QVERIFY(body.contains(R"("reviewedAt":null)"));

    const auto batch = runTask(api.batchCreate({sampleWithdraw(), sampleWithdraw()}));
    QVERIFY2(batch.ok(), qPrintable(batch.errorText()));
    // The request holds two records and the reply one, so this size can only come from the decoded
    // answer, and the check on the sent array below only from the request.
    QCOMPARE((*batch.value)->size(), 1);
    const Json sent = Json::parse(m_server->lastRequest().body.toStdString());
    QVERIFY(sent.is_array());
    QCOMPARE(sent.size(), size_t(2));
}

void TestApiClient::defaultHeaderInstalledAfterTheCallStillApplies()
{
    m_server->onJson("GET", "/api/count", "1");
    FixtureApi api(*m_client);
    // The call only hands back a task here. The request is put together once runTask() turns the
    // event loop, and so it reads the header map as the next statement leaves it.
    auto pending = api.getCount();
    // Installed in the same turn of the event loop as the call: the request must see it.
    m_client->addDefaultHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer late"));
    QVERIFY(runTask(std::move(pending)).ok());
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer late"));
}

// Any 2xx with a body is decoded, a 2xx without one gives success with no value, and an error
// status gives an ApiException even when its body is empty.
void TestApiClient::statusHandling_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected"); // "none", "record", or "error <code>"
    QTest::newRow("201 decodes like 200") << 201 << QByteArray(R"({"href": "/x"})") << "record";
    QTest::newRow("204 is no value") << 204 << QByteArray() << "none";
    QTest::newRow("200 empty is no value") << 200 << QByteArray() << "none";
    QTest::newRow("404 empty") << 404 << QByteArray() << "error 404";
    QTest::newRow("500") << 500 << QByteArray(R"({"message": "boom"})") << "error 500";
}

void TestApiClient::statusHandling()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    m_server->on("GET", "/api/bets", CannedReply{.status = status, .body = body});
    FixtureApi api(*m_client);
    // The raw method succeeds for every row, 404 and 500 included: for it the status is part of
    // the result, not a failure. Only the decoding method, called next against the same reply,
    // turns a status into an error.
    const auto out = runTask(api.getMyBetsWithHttpInfo(10));
    QVERIFY(out.ok());
    QCOMPARE(out.value->statusCode, status);
    m_server->on("GET", "/api/items/1", CannedReply{.status = status, .body = body});
    const auto item = runTask(api.getItem(1));
    QVERIFY(item.finished);
    if (expected == u"none") {
        QVERIFY2(item.ok(), qPrintable(item.errorText()));
        // The call succeeded, but its inner optional is empty.
        QVERIFY(!item.value->has_value());
    } else if (expected == u"record") {
        QVERIFY2(item.ok(), qPrintable(item.errorText()));
        QVERIFY(item.value->has_value());
    } else {
        const auto *e = item.errorAs<ApiException>();
        QVERIFY(e);
        QCOMPARE(QStringLiteral("error %1").arg(e->code()), expected);
        // The message is the body as received, so for the empty 404 it is an empty string.
        QCOMPARE(e->message(), QString::fromUtf8(body));
    }
}

void TestApiClient::errorStatusCarriesTheBodyText()
{
    m_server->onJson("GET", "/api/items/2", R"({"code":"E403","message":"forbidden"})", 403);
    FixtureApi api(*m_client);
    const auto out = runTask(api.getItem(2));
    // The text is built from the status code and the undecoded body, so the server's own error
    // code stays readable in it.
    QCOMPARE(out.errorText(), QStringLiteral(R"(ApiException 403: {"code":"E403","message":"forbidden"})"));
}

void TestApiClient::htmlErrorPageCompletesTheTransport()
{
    m_server->on("GET", "/api/items/3",
                 CannedReply{.status = 500, .body = "<html>down</html>", .contentType = "text/html"});
    FixtureApi api(*m_client);
    // The page is not JSON, but the raw method decodes nothing and so hands over status, headers
    // and bytes untouched.
    const auto raw = runTask(api.getItemWithHttpInfo(3));
    QVERIFY(raw.ok());
    QCOMPARE(raw.value->statusCode, 500);
    // The header is looked up by its name in lower case.
    QCOMPARE(raw.value->header(QStringLiteral("content-type")), QStringLiteral("text/html"));
    QCOMPARE(raw.value->bodyBytes, QByteArray("<html>down</html>"));
}

void TestApiClient::listAndScalarResults()
{
    m_server->onJson("GET", "/api/bets", R"([{"href": "a"}, {"href": "b"}])");
    FixtureApi api(*m_client);
    // The size comes first in the argument list but last in the query: the pairs follow the
    // endpoint's parameter order, not the order of the C++ arguments.
    const auto out = runTask(api.getMyBets(20, QStringLiteral("OPEN"), 1));
    QVERIFY2(out.ok(), qPrintable(out.errorText()));
    QCOMPARE((*out.value)->size(), 2);
    QCOMPARE(m_server->lastRequest().query, QByteArray("status=OPEN&page=1&size=20"));
    // A list item that is not an object fails the list result.
    m_server->onJson("GET", "/api/bets", R"([{"href": "a"}, 3])");
    // One bad item fails the call as a whole; the good item before it is not returned on its own.
    QVERIFY(runTask(api.getMyBets(20)).failedWith<TypeError>());
}

void TestApiClient::nonObjectForARecordResultIsATypeError()
{
    FixtureApi api(*m_client);
    // All three bodies are valid JSON, so parsing succeeds and it is the record decoder that
    // refuses them. A literal null is refused as well, in contrast to an empty body, which counts
    // as no value.
    for (const QByteArray &body : {QByteArray("null"), QByteArray("[1]"), QByteArray("5")}) {
        // Registering the same route again has to replace the earlier reply, or each round would
        // see the first body.
        m_server->onJson("GET", "/api/items/4", body);
        const auto out = runTask(api.getItem(4));
        QVERIFY2(out.failedWith<TypeError>(), body.constData());
    }
}

void TestApiClient::malformedJsonBodyIsAFormatFailure()
{
    m_server->onJson("GET", "/api/items/5", R"({"text": )");
    FixtureApi api(*m_client);
    // Text that does not parse is kept apart from text that parses into the wrong shape, which
    // gives a TypeError in nonObjectForARecordResultIsATypeError().
    QVERIFY(runTask(api.getItem(5)).failedWith<FormatException>());
}

void TestApiClient::refusedPortIsASocketFailure()
{
    // Nothing listens on this port, so the connection is refused at once and no request can go
    // out.
    ApiClient client(QStringLiteral("http://127.0.0.1:%1/api").arg(FakeMarketplaceServer::unusedPort()));
    FixtureApi api(client);
    const auto out = runTask(api.getItem(9));
    const auto *e = out.errorAs<ApiException>();
    QVERIFY2(e, qPrintable(out.errorText()));
    // Code 400 is also what the client reports when no answer came at all. The code alone does not
    // prove that the server replied; the inner exception is what marks a transport failure.
    QCOMPARE(e->code(), 400);
    // The message names the path relative to the base path, so "/api" does not appear in it.
    QCOMPARE(e->message(), QStringLiteral("Socket operation failed: GET /items/9"));
    QVERIFY(e->hasInner());
    QVERIFY(e->toString().contains(QStringLiteral(" (Inner exception: SocketException: ")));
}

void TestApiClient::abruptCloseIsATransportFailure()
{
    m_server->on("GET", "/api/items/6", CannedReply{.closeAbruptly = true});
    FixtureApi api(*m_client);
    const auto out = runTask(api.getItem(6));
    const auto *e = out.errorAs<ApiException>();
    QVERIFY2(e, qPrintable(out.errorText()));
    QCOMPARE(e->code(), 400);
    // Only the end of the message is pinned, the method and path; the wording before it is left
    // open.
    QVERIFY(e->message().rawLogText().endsWith(QStringLiteral("GET /items/6")));
}

namespace {

// Goes to invokeAPI() directly, for requests that have no generated endpoint method. The method
// comes before the path here, while invokeAPI() takes the path first.
QCoro::Task<HttpResponse> call(ApiClient &client, QString method, QString path, std::optional<Json> body = {})
{
    return client.invokeAPI(std::move(path), std::move(method), {}, std::move(body), {}, {},
                            QStringLiteral("application/json"));
}

// The transport failure inside a call's failure.
std::optional<TransportException> transportOf(const ApiException *failure)
{
    if (!failure || !failure->hasInner())
        return std::nullopt;
    // An exception_ptr gives up its typed content only by being rethrown. The exception is
    // returned as a copy, which outlives the handler. No failure, no inner exception and an inner
    // exception of another type all give an empty result, so callers check it before use.
    try {
        std::rethrow_exception(failure->innerException());
    } catch (const TransportException &e) {
        return e;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

void TestApiClient::requestNeverSentOnlyWhenNoConnectionWasMade_data()
{
    QTest::addColumn<QString>("method");
    // This column is both the setup and the expected answer: a refused connection is the one case
    // here where the request surely never left.
    QTest::addColumn<bool>("refused");
    for (const char *method : {"GET", "POST"}) {
        QTest::addRow("%s to a refused port", method) << QString::fromLatin1(method) << true;
        QTest::addRow("%s to a server that closes after reading it", method) << QString::fromLatin1(method) << false;
    }
}

void TestApiClient::requestNeverSentOnlyWhenNoConnectionWasMade()
{
    QFETCH(QString, method);
    QFETCH(bool, refused);
    m_server->on(method.toLatin1(), "/api/items/6", CannedReply{.closeAbruptly = true});
    // Built for every row, but used only when the row asks for a refused port; the other rows go
    // to the fixture's server, which reads the request and then closes.
    ApiClient refusing(QStringLiteral("http://127.0.0.1:%1/api").arg(FakeMarketplaceServer::unusedPort()));
    ApiClient &client = refused ? refusing : *m_client;
    std::optional<Json> body;
    if (method == u"POST")
        body = Json::parse(R"({"amount": 5})");
    const auto out = runTask(call(client, method, QStringLiteral("/items/6"), body));
    QVERIFY(!out.ok());
    // The same fact is read in two ways: from the call's own exception here, and from the
    // transport exception inside it below.
    QCOMPARE(requestNeverSent(out.error), refused);
    const auto transport = transportOf(out.errorAs<ApiException>());
    QVERIFY2(transport, qPrintable(out.errorText()));
    QCOMPARE(transport->neverSent(), refused);
    QVERIFY(!transport->timedOut());
    // The server logs a request before it drops the connection, so an empty log proves that
    // nothing arrived. For the refused rows the log is empty, for the others it is not.
    QCOMPARE(m_server->requests().isEmpty(), refused);
}

void TestApiClient::aWriteWhoseConnectionClosesBeforeTheAnswerGoesOutOnce_data()
{
    QTest::addColumn<QString>("method");
    // A reused connection is a case of its own because a network stack may repeat a request by
    // itself when such a connection closes before the answer, and a repeated write could take
    // effect twice.
    QTest::addColumn<bool>("keptAlive");
    for (const char *method : {"POST", "PUT", "PATCH", "DELETE"}) {
        QTest::addRow("%s on a new connection", method) << QString::fromLatin1(method) << false;
        QTest::addRow("%s on a kept-alive connection", method) << QString::fromLatin1(method) << true;
    }
}

void TestApiClient::aWriteWhoseConnectionClosesBeforeTheAnswerGoesOutOnce()
{
    QFETCH(QString, method);
    QFETCH(bool, keptAlive);
    m_server->onJson("GET", "/api/count", "1");
    m_server->on(method.toLatin1(), "/api/orders", CannedReply{.closeAbruptly = true});
    // This GET leaves an open connection behind for the write to go out on.
    if (keptAlive)
        QVERIFY(runTask(call(*m_client, QStringLiteral("GET"), QStringLiteral("/count"))).ok());
    const auto out = runTask(call(*m_client, method, QStringLiteral("/orders"), Json::parse(R"({"productId": 5})")));
    const auto transport = transportOf(out.errorAs<ApiException>());
    QVERIFY2(transport, qPrintable(out.errorText()));
    // The server may have taken it: an open outcome, never sent again.
    QVERIFY(!transport->neverSent());
    QVERIFY(!requestNeverSent(out.error));
    // Without this the kept-alive rows would count two requests, the GET and the write, and the
    // size below would not tell whether the write was repeated.
    m_server->forgetRequestsTo("/api/count");
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->lastRequest().body, QByteArray(R"({"productId":5})"));
    if (keptAlive) {
        // The client goes on working afterwards.
        QVERIFY(runTask(call(*m_client, QStringLiteral("GET"), QStringLiteral("/count"))).ok());
    }
}

void TestApiClient::aWriteAfterTheServerClosedAnIdleConnectionGoesOutOnceAndIsDone_data()
{
    QTest::addColumn<QString>("method");
    for (const char *method : {"POST", "PUT", "PATCH", "DELETE"})
        QTest::newRow(method) << QString::fromLatin1(method);
}

// The counterpart of the test above: here the server closes the reused connection instead of
// taking the write, so the write must still succeed, and must still be logged just once.
void TestApiClient::aWriteAfterTheServerClosedAnIdleConnectionGoesOutOnceAndIsDone()
{
    QFETCH(QString, method);
    // A server whose idle limit ends as each further request arrives on a kept-alive connection.
    const porlu::http::HttpLimits usual = porlu::http::HttpServer::defaultLimits();
    // The defaults are shared by the whole process and apply to servers made while they are set,
    // so they are changed only around the construction of this one server.
    porlu::http::HttpLimits closing = usual;
    closing.closeReusedConnections = true;
    porlu::http::HttpServer::setDefaultLimits(closing);
    FakeMarketplaceServer server;
    // Restored before the first QVERIFY. A failing check returns from the function at once and
    // would leave the closing limits in force for the tests that follow.
    porlu::http::HttpServer::setDefaultLimits(usual);
    QVERIFY(server.listen());
    // Declared after the server, so it is destroyed before it.
    const auto client = apiClientOf(server);
    server.onJson("GET", "/api/count", "1");
    server.onJson(method.toLatin1(), "/api/orders", R"({"id": 4})");
    // Sets up the connection whose reuse triggers the close; without it the write would open a new
    // connection and the limit would not come into play.
    QVERIFY(runTask(call(*client, QStringLiteral("GET"), QStringLiteral("/count"))).ok());
    const auto out = runTask(call(*client, method, QStringLiteral("/orders"), Json::parse(R"({"productId": 5})")));
    QVERIFY2(out.ok(), qPrintable(out.errorText()));
    QCOMPARE(out.value->statusCode, 200);
    server.forgetRequestsTo("/api/count");
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.lastRequest().method, method.toLatin1());
}

void TestApiClient::everyWriteCarriesAKeyOfItsOwn()
{
    m_server->onJson("POST", "/api/orders", "{}");
    m_server->onJson("GET", "/api/count", "1");
    // Both writes have the same path and the same body, so a key derived from these alone would
    // come out equal and fail the comparison below.
    QVERIFY(runTask(call(*m_client, QStringLiteral("POST"), QStringLiteral("/orders"), Json::parse("{}"))).ok());
    QVERIFY(runTask(call(*m_client, QStringLiteral("POST"), QStringLiteral("/orders"), Json::parse("{}"))).ok());
    QVERIFY(runTask(call(*m_client, QStringLiteral("GET"), QStringLiteral("/count"))).ok());
    const auto requests = m_server->requests();
    QCOMPARE(requests.size(), 3);
    const QByteArray first = requests[0].header(kIdempotencyKeyHeader);
    const QByteArray second = requests[1].header(kIdempotencyKeyHeader);
    QCOMPARE(first.size(), 36);
    QCOMPARE(second.size(), 36);
    QVERIFY(first != second);
    // A read carries no key at all.
    QVERIFY(!requests[2].hasHeader(kIdempotencyKeyHeader));
}

void TestApiClient::aWriteFollowsNoRedirect()
{
    // Following it would send the body again, to the address the server names.
    m_server->on("POST", "/api/orders",
                 CannedReply{.status = 307,
                             .body = {},
                             .headers = {{"Location", m_server->url(QStringLiteral("/api/v2/orders")).toEncoded()}}});
    // The target would answer with success, so a client that followed the redirect would be caught
    // by the check on out.ok(). A 307 keeps both method and body, so following it would mean a
    // second write.
    m_server->onJson("POST", "/api/v2/orders", "{}");
    const auto out = runTask(call(*m_client, QStringLiteral("POST"), QStringLiteral("/orders"), Json::parse("{}")));
    QVERIFY(!out.ok());
    QVERIFY2(isRedirectRefusal(out.error), qPrintable(out.errorText()));
    // The one logged request went to the first address, so the new one was not contacted.
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->lastRequest().path, QByteArray("/api/orders"));
}

void TestApiClient::aSilentServerTimesOut_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("read") << QStringLiteral("GET");
    QTest::newRow("write") << QStringLiteral("POST");
}

void TestApiClient::aSilentServerTimesOut()
{
    QFETCH(QString, method);
    // The server took the connection and the request and never answers.
    m_server->on(method.toLatin1(), "/api/orders", CannedReply{.held = true});
    // The other kind of request keeps a limit far beyond the test's length: each kind has its own.
    const bool read = method == u"GET";
    // In the GET row reads get 1500 ms and writes 600000 ms; in the POST row it is the other way
    // round. If the client picked the limit of the wrong kind, the call would wait ten minutes
    // instead of a second and a half.
    m_client->setAnswerLimits({.read = std::chrono::milliseconds(read ? 1500 : 600000),
                               .write = std::chrono::milliseconds(read ? 600000 : 1500)});
    std::optional<Json> body;
    if (!read)
        body = Json::parse("{}");
    const auto out = runTask(call(*m_client, method, QStringLiteral("/orders"), body));
    const auto transport = transportOf(out.errorAs<ApiException>());
    QVERIFY2(transport, qPrintable(out.errorText()));
    QVERIFY(transport->timedOut());
    // A timeout leaves the outcome open: the server has the request and may have acted on it, so
    // it must not be reported as never sent.
    QVERIFY(!transport->neverSent());
    QCOMPARE(m_server->requests().size(), 1);
    m_server->releaseHeldReplies();
}

namespace {

// Lets the reply go where the wait resumed, as the client does: a plain delete there would free it under its own
// emitting call (a crash once the freed memory is reused).
QCoro::Task<ReplyEnd> waitAndDelete(QNetworkReply *reply, std::chrono::milliseconds silenceLimit)
{
    // Takes the reply before the first suspension, so it is released when the coroutine ends,
    // whether the wait returns or throws.
    LaterOwned<QNetworkReply> owner(reply);
    const ReplyEnd end = co_await waitForReply(reply, silenceLimit);
    co_return end;
}

} // namespace

void TestApiClient::aWaitedReplyIsLetGoWhereItsCallerResumes_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("abortedByCaller");
    QTest::addColumn<int>("expected");
    QTest::newRow("answered") << false << false << int(ReplyEnd::finished);
    QTest::newRow("silent past its limit") << true << false << int(ReplyEnd::silent);
    // abort() makes the reply emit finished, so the wait ends as finished although the server
    // never answered.
    QTest::newRow("aborted by another caller") << true << true << int(ReplyEnd::finished);
}

// Covers the three ways in which a wait can end, with the reply released from inside the code that
// the reply itself resumed.
void TestApiClient::aWaitedReplyIsLetGoWhereItsCallerResumes()
{
    QFETCH(bool, held);
    QFETCH(bool, abortedByCaller);
    QFETCH(int, expected);
    if (held)
        m_server->on("GET", "/api/items/3", CannedReply{.held = true});
    else
        m_server->onJson("GET", "/api/items/3", "{}");
    QNetworkAccessManager network;
    // Repeated on one manager, so that later rounds reuse memory released by earlier ones and a
    // reply let go too early has a chance to show.
    for (int round = 0; round < 3; ++round) {
        QNetworkReply *reply = network.get(QNetworkRequest(m_server->url(QStringLiteral("/api/items/3"))));
        // The reply is the timer's context object, so the shot is dropped if the reply is
        // destroyed first.
        if (abortedByCaller)
            QTimer::singleShot(100, reply, &QNetworkReply::abort);
        // Only the silent row has a limit: held and not aborted gives 200 ms. The other rows pass
        // 0, which sets no limit; the aborted row shows this, since it still ends as finished
        // after 100 ms and not as silent.
        const auto out = runTask(waitAndDelete(reply, std::chrono::milliseconds(held && !abortedByCaller ? 200 : 0)));
        QVERIFY2(out.ok(), qPrintable(out.errorText()));
        QCOMPARE(int(*out.value), expected);
    }
    // The program goes on: a further request on the same manager is answered.
    m_server->onJson("GET", "/api/count", "1");
    QNetworkReply *next = network.get(QNetworkRequest(m_server->url(QStringLiteral("/api/count"))));
    // An empty duration is zero, so this wait has no limit either.
    const auto out = runTask(waitAndDelete(next, {}));
    QVERIFY2(out.ok(), qPrintable(out.errorText()));
    m_server->releaseHeldReplies();
}

// The sign-in rows carry a password in the body, the token rows only the Authorization header. The
// statuses differ in what following them would do: 307 and 308 keep the method and body, while 303
// asks for a GET.
void TestApiClient::redirectToAnotherOriginSendsNoCredentials_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("status");
    QTest::newRow("sign-in 307") << QStringLiteral("POST") << 307;
    QTest::newRow("sign-in 308") << QStringLiteral("POST") << 308;
    QTest::newRow("sign-in 302") << QStringLiteral("POST") << 302;
    QTest::newRow("token 307") << QStringLiteral("GET") << 307;
    QTest::newRow("token 301") << QStringLiteral("GET") << 301;
    QTest::newRow("token 303") << QStringLiteral("GET") << 303;
}

void TestApiClient::redirectToAnotherOriginSendsNoCredentials()
{
    QFETCH(QString, method);
    QFETCH(int, status);
    // Another loopback address is another host and so another origin, though it is the same
    // machine. A server made with an address is expected to be listening already, so only its
    // state is checked.
    FakeMarketplaceServer other(QStringLiteral("127.0.0.2"));
    QVERIFY(other.isListening());
    // Both targets would answer with success, so a followed redirect could not pass for the
    // expected failure.
    other.onJson("POST", "/api/auth/login", R"({"token":"stolen"})");
    other.onJson("GET", "/api/auth/me", R"({"id":1})");
    const QByteArray path = method == u"POST" ? "/api/auth/login" : "/api/auth/me";
    m_server->on(method.toLatin1(), path,
                 CannedReply{.status = status,
                             .body = {},
                             .headers = {{"Location", other.url(QString::fromLatin1(path)).toEncoded()}}});
    m_client->addDefaultHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer secret-token"));
    std::optional<Json> body;
    if (method == u"POST")
        body = Json::parse(R"({"username":"ann","password":"secret-password"})");
    // The client's base path already ends in "/api", so the first four characters are cut off:
    // "/api/auth/login" becomes "/auth/login".
    const auto out = runTask(m_client->invokeAPI(QString::fromLatin1(path).mid(4), method, {}, body, {}, {},
                                                 QStringLiteral("application/json")));
    const auto *e = out.errorAs<ApiException>();
    QVERIFY2(e, qPrintable(out.errorText()));
    QCOMPARE(e->code(), 400);
    QVERIFY(isRedirectRefusal(e->innerException()));
    // The refusal names the address that the redirect pointed to.
    QVERIFY(e->toString().contains(other.baseUrl()));
    QCOMPARE(m_server->requests().size(), 1);
    // Shows that the token really was being sent, so the empty log of the other server is down to
    // the refusal and not to a missing header.
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer secret-token"));
    // The other origin is asked nothing: no token, no password.
    QCOMPARE(other.requests().size(), 0);
}

// The other side of the rule: a read that is redirected within its own origin is followed, and
// keeps its token.
void TestApiClient::redirectWithinTheOriginIsFollowed()
{
    m_server->on("GET", "/api/auth/me",
                 CannedReply{.status = 307,
                             .body = {},
                             .headers = {{"Location", m_server->url(QStringLiteral("/api/v2/me")).toEncoded()}}});
    m_server->onJson("GET", "/api/v2/me", R"({"id":1})");
    m_client->addDefaultHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer secret-token"));
    const auto out = runTask(
        m_client->invokeAPI(QStringLiteral("/auth/me"), QStringLiteral("GET"), {}, std::nullopt, {}, {}, std::nullopt));
    QVERIFY2(out.ok(), qPrintable(out.errorText()));
    QCOMPARE(out.value->statusCode, 200);
    // The first address once, and the one it points to once. Under load the network stack may send a GET again on
    // a fresh connection when the first one closed before the answer; that repeat is the transport's, not the client's.
    QByteArrayList paths;
    for (const auto &request : m_server->requests())
        paths.append(request.method + ' ' + request.path);
    // The last condition rules out any third address. Two GETs of /api/auth/me and one of
    // /api/v2/me give a size of 3 = 1 + 2 and pass; one request elsewhere would make the size
    // larger than the sum.
    QVERIFY2(paths.count("GET /api/v2/me") == 1 && paths.count("GET /api/auth/me") >= 1
                 && paths.size() == paths.count("GET /api/v2/me") + paths.count("GET /api/auth/me"),
             paths.join(" | ").constData());
    QCOMPARE(m_server->lastRequest().path, QByteArray("/api/v2/me"));
    QCOMPARE(m_server->lastRequest().header("Authorization"), QByteArray("Bearer secret-token"));
}

void TestApiClient::aCallWhoseClientGoesAwayBeforeItStartsFailsUnsent()
{
    // A call starts on the next turn of the event loop; a client destroyed before then (a session's services
    // torn down) leaves the call nothing to read: it fails as given up, and nothing is sent.
    m_server->onJson("GET", "/api/count", "1");
    // A client of its own on the same base path, so the fixture's client stays whole for
    // cleanup().
    auto client = std::make_unique<ApiClient>(m_client->basePath());
    auto pending = client->invokeAPI(QStringLiteral("/count"), QStringLiteral("GET"), {}, std::nullopt, {}, {},
                                     std::nullopt);
    client.reset();
    // The task outlives its client here, so what it still needs once it runs must not be read
    // through that client.
    const auto out = runTask(std::move(pending));
    const auto *e = out.errorAs<ApiException>();
    QVERIFY2(e, qPrintable(out.errorText()));
    QCOMPARE(e->code(), 400);
    QCOMPARE(e->message(), QStringLiteral("HTTP connection failed: GET /count"));
    // The server is up and has the route, so an empty log means that the call itself gave up.
    QCOMPARE(m_server->requests().size(), 0);
}

void TestApiClient::unknownMethodIsRejected()
{
    // Method names are matched by case: "get" is refused although "GET" is known.
    const auto out = runTask(
        m_client->invokeAPI(QStringLiteral("/count"), QStringLiteral("get"), {}, std::nullopt, {}, {}, std::nullopt));
    const auto *e = out.errorAs<ApiException>();
    QVERIFY(e);
    QCOMPARE(e->toString(), QStringLiteral("ApiException 400: Invalid HTTP operation: get /count"));
    // The call failed before the transport was involved, so there is no inner exception and
    // transportOf() would find nothing.
    QVERIFY(!e->hasInner());
    QCOMPARE(m_server->requests().size(), 0);
    // A path that makes no valid URL fails before anything is sent, as a format failure.
    const auto bad = runTask(
        m_client->invokeAPI(QStringLiteral("/a b"), QStringLiteral("GET"), {}, std::nullopt, {}, {}, std::nullopt));
    QVERIFY2(bad.failedWith<FormatException>(), qPrintable(bad.errorText()));
    QCOMPARE(m_server->requests().size(), 0);
}

void TestApiClient::defaultApiMergesDocuments()
{
    m_server->onJson("GET", "/api/ping", R"({"success": true, "data": "pong"})");
    m_server->onJson("GET", "/api/health", R"({"success": true, "data": {"db": "UP", "lag": 3}})");
    DefaultApi api(*m_client);
    const auto ping = runTask(api.ping());
    QVERIFY2(ping.ok(), qPrintable(ping.errorText()));
    QCOMPARE((*ping.value)->data, std::optional<QString>(QStringLiteral("pong")));
    // The data here is an object with members of different types, a string and a number, and is
    // checked by its keys.
    const auto health = runTask(api.health());
    QVERIFY2(health.ok(), qPrintable(health.errorText()));
    QCOMPARE((*health.value)->data.keys(), (QStringList{"db", "lag"}));
    // Endpoint classes without endpoints still exist for the service locator.
    EmptyApi empty(*m_client);
    // The addresses are equal, so the endpoint class refers to the client it was given and holds
    // no copy. The client therefore has to outlive it.
    QCOMPARE(&empty.apiClient, m_client.get());
}

namespace {

// The parent test passes this as the only argument, and main() looks for exactly that.
constexpr const char *kExitCheckArgument = "--shared-client-exit-check";

// Run as a child: a request through the shared client, then the application goes. Its network manager must go
// with it, or the manager's connection thread outlives the application (a crash at exit when a connection closes).
int sharedClientExitCheck(int argc, char **argv)
{
    // Declared outside the block so that it can be read after the application is gone. A QPointer
    // turns null by itself when its object is destroyed, which is how the result is known without
    // touching freed memory.
    QPointer<QNetworkAccessManager> manager;
    {
        QCoreApplication app(argc, argv);
        FakeMarketplaceServer server;
        // Each outcome has its own exit code: 2 for a server that could not listen, 3 for a failed
        // request, 1 for a manager that outlived the application and 0 for success.
        if (!server.listen())
            return 2;
        server.onJson("GET", "/api/ping", R"({"success": true, "data": "pong"})");
        // Set before the shared client is first asked for, so that its request goes to the local
        // server.
        porlu::config::AppSettings::setApiBaseUrl(server.baseUrl() + QStringLiteral("/api"));
        ApiClient &shared = ApiClient::defaultApiClient();
        manager = shared.networkAccessManager();
        // A real request has to go through, so that the manager has opened a connection by the
        // time the application ends.
        if (!runTask(DefaultApi(shared).ping()).ok())
            return 3;
    }
    return manager.isNull() ? 0 : 1;
}

} // namespace

// Needs a process of its own: the check is about what happens when the application object is
// destroyed, and the one running these tests has to stay. A crash at exit also shows up only in
// the way a process ends.
void TestApiClient::sharedClientReleasesItsManagerWithTheApplication()
{
    QProcess child;
    // Starts this same test program again, with the argument that sends main() into the check.
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kExitCheckArgument)});
    QVERIFY(child.waitForFinished(30000));
    // Checked before the code, since the exit code means nothing after a crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

int main(int argc, char **argv)
{
    // Decided before any application object exists, because the check creates its own and Qt
    // allows only one at a time.
    if (argc == 2 && qstrcmp(argv[1], kExitCheckArgument) == 0)
        return sharedClientExitCheck(argc, argv);
    QCoreApplication app(argc, argv);
    TestApiClient test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_api_client.moc"
