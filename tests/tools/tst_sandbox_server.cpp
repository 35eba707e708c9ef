// The sandbox marketplace over loopback HTTP, as the program and the demo run meet it: sign-in roads
// and their tokens, the event stream, search and drawn images, bad input that must not hurt it, and the
// buyer's road told the same way on every page: USDT prices, one fee table, orders in full, newest first.
#include "sandbox_marketplace.h"

#include "porlu/api/api/auth_api.h"
#include "porlu/api/api/default_api.h"
#include "porlu/api/api/stores_api.h"
#include "porlu/api/file_upload_api.h"
#include "porlu/api/json_parse.h"
#include "porlu/api/model/cart_group_by_seller.h"
#include "porlu/api/model/cart_item_response.h"
#include "porlu/api/model/checkout_preflight_response.h"
#include "porlu/api/model/order_query_result.h"
#include "porlu/api/model/page_order.h"
#include "porlu/api/model/product.h"
#include "porlu/api/model/product_recommendation_response.h"

#include "coro_test.h"
#include "test_paths.h"
#include "test_patience.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

using porlu::api::Json;
using porlu::sandbox::SandboxMarketplace;
using porlu::sandbox::SandboxOptions;

namespace {

// makeSandbox gives this text to the sandbox and signIn sends it back, so both have to use this
// one constant. The sign-in test also searches the log for it, so it should be a text that no log
// line would contain by chance.
const QString kPassword = QStringLiteral("sandbox-test-pass");

// What is kept of a finished reply once the QNetworkReply itself is on its way to deletion. A
// status of 0 means that no HTTP status line arrived, for instance because the wait in call ran
// out, so a comparison with a real status then fails plainly.
struct Answer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    // Parses the body again at each call and returns a value. A body that is not JSON becomes a
    // null Json, for which is_object() is false. Keep the result in a named variable before taking
    // a reference to something inside it, as the tests do with page and content, because a
    // reference into the temporary ends with the statement.
    Json json() const { return porlu::api::tryParseJson(body).value_or(Json()); }
};

bool isErrorResponse(const Json &json)
{
    // The order of the terms matters: a const object may not be indexed with a key it lacks, so
    // each contains() stands before the access to that key. The message must also hold text;
    // {"code":"X","message":""} does not count as an error record.
    return json.is_object() && json.contains("code") && json["code"].is_string() && json.contains("message")
           && json["message"].is_string() && !json["message"].get<std::string>().empty();
}

// Reads the claims of a token as a client would, without checking its signature; that remains the
// server's task and is tested through the 401 answers. In a token of the form aaa.bbb.ccc the
// middle part is the payload.
Json claimsOf(const QString &token)
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    // An empty token, such as text() gives after a refused sign-in, splits into one part and ends
    // here with a null Json, so parts[1] below is never read out of range.
    if (parts.size() != 3)
        return {};
    // Token parts use the URL alphabet of base64, with - and _ in place of + and /, and usually no
    // padding. Without the option those two characters would be skipped as invalid and the JSON
    // would come out damaged.
    return porlu::api::tryParseJson(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding)).value_or(Json());
}

} // namespace

// QtTest runs init before and cleanup after each test function and each data row, so every row
// starts with a freshly seeded server and may change accounts, carts and orders freely. The clock
// m_now and the network manager are not renewed: a test that moves the clock forward leaves it
// there for the tests after it.
class SandboxServerTest : public QObject
{
    Q_OBJECT

    qint64 m_now = QDateTime::currentSecsSinceEpoch();
    // The server lives in the same thread as the tests. The waits in this class therefore spin an
    // event loop instead of blocking, since a blocked thread would keep the server from answering.
    std::unique_ptr<SandboxMarketplace> m_sandbox;
    // The log lines of the current row. Tests use them as evidence of what the server did, and as
    // the mailbox from which the one-time codes are read. Some tests count exact lines, which
    // works because init empties the list.
    QStringList m_log;
    // Shared by all rows and so longer lived than any one sandbox. Nothing here remembers a server
    // address: each request is built from the origin() of the sandbox that is current at that
    // moment.
    QNetworkAccessManager m_nam;

    // Builds a seeded, listening sandbox, or returns null if it can't listen, which init turns
    // into a failure. A seed that doesn't load gives a warning and the server still starts, so
    // look for a "seed:" warning first when many tests miss their data at once.
    std::unique_ptr<SandboxMarketplace> makeSandbox()
    {
        SandboxOptions options;
        options.password = kPassword;
        options.seedDir = porlu::test::sandboxSeedDir();
        // The tests count on these two lifetimes. A jump of 601 seconds ends an access token and
        // leaves the session of 3600 seconds alive, and the sign-in test expects an expiry of
        // exactly m_now + 600. Change them together with those tests.
        options.accessTokenLifetimeSecs = 600;
        options.sessionLifetimeSecs = 3600;
        options.heartbeatIntervalMs = 0;
        // The sandbox asks for the time through the test object, so adding to m_now moves the
        // clock of a server that is already running. Expiry can be tested this way without waiting
        // and without rounding differences.
        options.now = [this] { return m_now; };
        auto sandbox = std::make_unique<SandboxMarketplace>(options);
        QString error;
        if (!sandbox->loadSeed(&error))
            qWarning("seed: %s", qPrintable(error));
        // Connected before listen, so that no line written while serving is missed. Lines written
        // during loadSeed come earlier and are not recorded.
        connect(sandbox.get(), &SandboxMarketplace::logLine, this, [this](const QString &line) { m_log << line; });
        if (!sandbox->listen(0))
            return nullptr;
        return sandbox;
    }

    // Sends one request and waits for its answer, running the event loop that the server needs
    // too. The token goes out as "Bearer <token>"; authorization goes out exactly as given and,
    // being set later, replaces the token's header if both are passed.
    Answer call(const QByteArray &method, const QString &path, const QByteArray &body = {}, const QString &token = {},
                const QByteArray &authorization = {})
    {
        QNetworkRequest request(QUrl(m_sandbox->origin() + path));
        // Null and empty differ here. The default body is a null QByteArray and sends no content
        // type, while QByteArray("") is empty but not null and still announces JSON.
        // storeAndPostRefusals uses the second form for its POST rows.
        if (!body.isNull())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        // The refresh tests pass their refresh token through this argument, as the bare header
        // value without the word Bearer.
        if (!authorization.isEmpty())
            request.setRawHeader("Authorization", authorization);
        QNetworkReply *reply = m_nam.sendCustomRequest(request, method, body);
        // The signal can't be missed between sending and exec(), because the reply finishes
        // through the event loop. If ten seconds pass first, the loop ends anyway. The timer is
        // tied to the loop as its context, so it is dropped with the loop and does not fire later.
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        Answer answer;
        // Without a status line the attribute is an invalid variant and toInt() gives 0. The three
        // values are copied out before deleteLater, so the returned Answer doesn't depend on the
        // reply.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        reply->deleteLater();
        return answer;
    }

    // Gives the whole sign-in result, or a null Json for any status but 200. The name is pasted
    // into the JSON text as it is, so it must contain no quote or backslash. text() turns a null
    // result into an empty token, which is what callers check for.
    Json signIn(const QByteArray &username)
    {
        const Answer answer = call("POST", u"/api/auth/login"_qs,
                                   "{\"username\":\"" + username + "\",\"password\":\"" + kPassword.toLatin1() + "\"}");
        return answer.status == 200 ? answer.json() : Json();
    }

    // Reads a string field without throwing: a null Json, a missing key and a number all give an
    // empty string. A comparison then fails and shows the expected value, where get<std::string>()
    // would end the test with an exception.
    static QString text(const Json &json, const char *key)
    {
        return json.is_object() && json.contains(key) && json[key].is_string()
                   ? QString::fromStdString(json[key].get<std::string>())
                   : QString();
    }

    // One line in the buyer's cart, checked out alone to the given address; the new order's id.
    QString placeOrder(const QString &token, qint64 productId, qint64 quantity, const QString &sku, qint64 addressId)
    {
        // The line must be in the cart first, because the checkout below names it by the id that
        // this answer brings.
        const Json added = call("POST", u"/api/cart/add"_qs,
                                QByteArray::fromStdString(porlu::api::dumpJson(Json{
                                    {"productId", productId}, {"quantity", quantity}, {"sku", sku.toStdString()}})),
                                token)
                               .json();
        // A refusal is an object too, with code and message but no id, so the id is what tells
        // success from failure here. The caller gets an empty string and checks for it.
        if (!added.is_object() || !added.contains("id"))
            return {};
        // The same SKU travels under two names: "sku" when it is put in the cart and "selectedSku"
        // when it is checked out. Product and quantity are repeated beside the cart line's id.
        const Json items = Json::array({Json{{"cartItemId", added["id"]},
                                             {"productId", productId},
                                             {"quantity", quantity},
                                             {"selectedSku", sku.toStdString()}}});
        const Answer placed = call(
            "POST", u"/api/orders/cart-checkout/submit"_qs,
            QByteArray::fromStdString(porlu::api::dumpJson(Json{{"addressId", addressId}, {"items", items}})), token);
        const Json orders = placed.json().value("orders", Json::array());
        // One cart line has to become exactly one order. Any other number counts as a failure and
        // gives an empty id, so a test can't go on with the wrong order.
        return placed.status == 200 && orders.size() == 1 ? text(orders[0], "orderId") : QString();
    }

    // Empty both when the server refuses and when the program's own reader rejects the record, so
    // a test that gets a value has checked the format along the way.
    std::optional<porlu::api::OrderQueryResult> orderDetail(const QString &token, const QString &id)
    {
        const Answer answer = call("GET", u"/api/orders/buyer/"_qs + id, {}, token);
        return answer.status == 200 ? porlu::api::OrderQueryResult::fromJson(answer.json()) : std::nullopt;
    }

    // A refused or unreadable search comes back as an empty page. Callers therefore check the size
    // of the content, or that it is not empty, before they call first().
    porlu::api::PageOrder buyerOrders(const QString &token, const QByteArray &body)
    {
        const Answer answer = call("POST", u"/api/orders/buyer/search"_qs, body, token);
        return answer.status == 200 ? porlu::api::PageOrder::fromJson(answer.json()).value_or(porlu::api::PageOrder())
                                    : porlu::api::PageOrder();
    }

    // A small picture uploaded by the account through the program's upload client; its address.
    QString uploadPicture(const QString &token, const QString &businessType, std::optional<QString> businessId,
                          bool isPublic)
    {
        // The directory and the picture in it are deleted when the function returns. That is late
        // enough, because runTask does not return before the upload has ended.
        QTemporaryDir dir;
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = dir.filePath(u"private.png"_qs);
        if (!dir.isValid() || !picture.save(path, "PNG"))
            return QString();
        porlu::api::ApiClient client(m_sandbox->origin() + u"/api"_qs);
        porlu::api::FileUploadApi uploads(client);
        // The upload client takes the token itself. Other clients in this class get it as a
        // default header on their ApiClient, so setting one does not cover the other.
        uploads.setAccessToken(token);
        const auto result = porlu::test::runTask(uploads.uploadFile(
            {.file = path, .businessType = businessType, .businessId = std::move(businessId), .isPublic = isPublic}));
        // The address shows which road the file was given: a public one begins with
        // /images/uploads/ and any other with /api/files/ on the sandbox's origin. A failed upload
        // gives an empty string.
        return result.value && result.value->isSuccess ? result.value->presignedUrl.value_or(QString()) : QString();
    }

private Q_SLOTS:
    void init()
    {
        // Cleared before the new server exists, so whatever it logs while the row runs belongs to
        // this row. If the server does not start, the check below fails and QtTest leaves out the
        // test function of this row.
        m_log.clear();
        m_sandbox = makeSandbox();
        QVERIFY(m_sandbox);
    }

    // Ends the server between rows, together with its sessions, carts, streams and any hold still
    // in force.
    void cleanup() { m_sandbox.reset(); }

    // QtTest finds the rows by the name of the test plus _data. No row signs in, so the expected
    // answers are those for a stranger: 404 where path and method lead nowhere, 400 where the
    // address is right but the content is not.
    void badInputGetsAnErrorRecord_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown path") << QByteArray("GET") << u"/api/no/such/thing"_qs << QByteArray() << 404;
        QTest::newRow("outside the API") << QByteArray("GET") << u"/index.html"_qs << QByteArray() << 404;
        QTest::newRow("wrong method") << QByteArray("GET") << u"/api/auth/login"_qs << QByteArray() << 404;
        QTest::newRow("wrong method on the stream")
            << QByteArray("POST") << u"/api/sse/connect/user_1_d"_qs << QByteArray("{}") << 404;
        QTest::newRow("truncated JSON") << QByteArray("POST") << u"/api/auth/login"_qs << QByteArray("{\"username\":")
                                        << 400;
        // This body is valid JSON, so the parser accepts it. The refusal has to come from the
        // check that the outermost value is an object.
        QTest::newRow("array for an object")
            << QByteArray("POST") << u"/api/products/search"_qs << QByteArray("[1]") << 400;
        QTest::newRow("not JSON at all") << QByteArray("POST") << u"/api/auth/email-login/send-code"_qs
                                         << QByteArray("email=a@b") << 400;
        // The brackets are balanced, 200000 of each kind, so nothing but the depth is wrong. A
        // parser that calls itself for each level could run out of stack on this and take the
        // server down, which the request after each row would show.
        QTest::newRow("nested far too deep") << QByteArray("POST") << u"/api/products/search"_qs
                                             << QByteArray(200000, '[') + QByteArray(200000, ']') << 400;
        QTest::newRow("login without password")
            << QByteArray("POST") << u"/api/auth/login"_qs << QByteArray("{\"username\":\"buyer\"}") << 400;
        QTest::newRow("hot keywords without limit")
            << QByteArray("GET") << u"/api/products/hot-keywords"_qs << QByteArray() << 400;
        QTest::newRow("hot keywords with a word for limit")
            << QByteArray("GET") << u"/api/products/hot-keywords?limit=ten"_qs << QByteArray() << 400;
        // Zero is a number and still refused, like a missing limit and a word. A limit that is too
        // large is treated differently: hotKeywordsAreTheSeedsMostUsedTags expects 500 to be cut
        // down and answered.
        QTest::newRow("hot keywords with limit 0")
            << QByteArray("GET") << u"/api/products/hot-keywords?limit=0"_qs << QByteArray() << 400;
        QTest::newRow("hot keywords posted")
            << QByteArray("POST") << u"/api/products/hot-keywords?limit=3"_qs << QByteArray("{}") << 404;
        QTest::newRow("unknown image") << QByteArray("GET") << u"/images/products/../../etc/passwd"_qs << QByteArray()
                                       << 404;
    }

    void badInputGetsAnErrorRecord()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const Answer answer = call(method, path, body);
        QCOMPARE(answer.status, status);
        QVERIFY2(isErrorResponse(answer.json()), answer.body.left(200).constData());
        // And it goes on serving.
        QCOMPARE(call("GET", u"/api/auth/login-methods"_qs).status, 200);
    }

    // A search is lenient inside the object and strict about the object itself. Here all three
    // fields have the wrong type and the answer is still 200 with the first page, while the array
    // body in the test above gets 400.
    void wrongTypesInASearchFallBackToDefaults()
    {
        const Answer answer = call("POST", u"/api/products/search"_qs, "{\"page\":\"two\",\"size\":{},\"keyword\":5}");
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.json()["content"].is_array());
        // The answer counts pages from 0, whereas the requests for the catalogue count from 1. A
        // request for page 1 is therefore answered with number 0, the same number that a request
        // for page 0 gets.
        QCOMPARE(answer.json()["number"].get<int>(), 0);
    }

    void passwordSignInGivesTokensTheClientReads()
    {
        // The wrong password is tried first. The sign-in after it must still succeed, so one
        // failed attempt may not lock the account.
        const Answer refused = call("POST", u"/api/auth/login"_qs, "{\"username\":\"buyer\",\"password\":\"guess\"}");
        QCOMPARE(refused.status, 401);
        QVERIFY(isErrorResponse(refused.json()));

        const Json result = signIn("buyer");
        QCOMPARE(result["success"].get<bool>(), true);
        const QString token = text(result, "token");
        const Json claims = claimsOf(token);
        QVERIFY(claims.is_object());
        const qint64 userId = result["userId"].get<qint64>();
        // The account's id appears twice in the claims, as text in "sub" and as a number in
        // "userId". Both must agree with the id in the sign-in answer.
        QCOMPARE(claims["sub"].get<std::string>(), std::to_string(userId));
        QCOMPARE(claims["userId"].get<qint64>(), userId);
        QCOMPARE(claims["role"].get<std::string>(), std::string("USER"));
        // An exact comparison is possible because the server reads m_now, which stands still
        // during the test. With a real clock the second could change between sign-in and check.
        QCOMPARE(claims["exp"].get<qint64>(), m_now + 600);
        QCOMPARE(text(result["userInfo"], "username"), u"buyer"_qs);

        const Answer me = call("GET", u"/api/auth/me"_qs, {}, token);
        QCOMPARE(me.status, 200);
        QCOMPARE(text(me.json(), "username"), u"buyer"_qs);
        // The welcome notice and the buyer's four seeded ones.
        QCOMPARE(
            call("GET", u"/api/notifications/list?page=1&size=10"_qs, {}, token).json()["totalElements"].get<int>(), 5);

        // The password and the tokens never reach the log.
        for (const QString &line : std::as_const(m_log)) {
            // The whole log is searched and not just the last line, so the refused attempt, the
            // sign-in and the requests that carried the token are all covered.
            QVERIFY2(!line.contains(kPassword), qPrintable(line));
            QVERIFY2(!line.contains(token), qPrintable(line));
        }
    }

    void missingForgedOrExpiredTokensGet401_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << u"missing"_qs;
        QTest::newRow("forged signature") << u"forged"_qs;
        QTest::newRow("expired") << u"expired"_qs;
        QTest::newRow("signed out") << u"signed out"_qs;
        QTest::newRow("refresh token used as access") << u"refresh"_qs;
    }

    // Each row spoils one thing about a token that has just been shown to work. The 200 before the
    // change matters: without it, a 401 could come from a sign-in that had failed for another
    // reason.
    void missingForgedOrExpiredTokensGet401()
    {
        QFETCH(QString, kind);
        const Json result = signIn("seller");
        QString token = text(result, "token");
        QVERIFY(!token.isEmpty());
        QCOMPARE(call("GET", u"/api/auth/me"_qs, {}, token).status, 200);
        if (kind == u"missing")
            token.clear();
        else if (kind == u"forged")
            token[token.size() - 2] = token[token.size() - 2] == u'A' ? u'B' : u'A';
        else if (kind == u"expired")
            m_now += 601;
        else if (kind == u"signed out")
            QCOMPARE(call("POST", u"/api/auth/logout"_qs, {}, token).status, 200);
        else
            token = text(result, "refreshToken");
        const Answer answer = call("GET", u"/api/auth/me"_qs, {}, token);
        QCOMPARE(answer.status, 401);
        QVERIFY(isErrorResponse(answer.json()));
    }

    void refreshRenewsWithinTheSession()
    {
        const Json result = signIn("rider");
        m_now += 601; // the access token is over, the session is not
        // The refresh token takes the place of the access token in the Authorization header, and
        // the request has no body. The access token is already too old by now, so nothing but the
        // refresh token can open this request.
        const Answer renewed =
            call("POST", u"/api/auth/refresh-token"_qs, {}, {}, text(result, "refreshToken").toLatin1());
        QCOMPARE(renewed.status, 200);
        const QString token = text(renewed.json(), "token");
        QCOMPARE(call("GET", u"/api/auth/me"_qs, {}, token).status, 200);
        QCOMPARE(claimsOf(token)["role"].get<std::string>(), std::string("DELIVERYER"));

        // The clock now stands 601 + 3600 = 4201 seconds after the sign-in, beyond the session's
        // 3600. The token tried here is the renewed one, so a renewal must not carry the session
        // on for as long as someone keeps asking.
        m_now += 3600; // past the session's end: nothing renews it
        QCOMPARE(
            call("POST", u"/api/auth/refresh-token"_qs, {}, {}, text(renewed.json(), "refreshToken").toLatin1()).status,
            401);
        QCOMPARE(call("POST", u"/api/auth/refresh-token"_qs, {}, {}, "not-a-token").status, 401);
    }

    void emailCodeSignsInOnce()
    {
        // The address is sent in mixed case and the log line is looked for in small letters. An
        // account is thus found whatever the case its owner types.
        QCOMPARE(call("POST", u"/api/auth/email-login/send-code"_qs, "{\"email\":\"Admin@Example.com\"}").status, 200);
        QString code;
        // Takes the text after the last ": " of a matching line, so a line ending in ": 123456"
        // gives 123456. The loop does not stop at the first match; if several codes were logged,
        // the latest one would be used.
        for (const QString &line : std::as_const(m_log)) {
            if (line.contains(u"code for admin@example.com: "_qs))
                code = line.section(u": "_qs, -1);
        }
        QCOMPARE(code.size(), 6);
        const auto verifyBody = [](const QByteArray &given) {
            return QByteArray("{\"email\":\"admin@example.com\",\"verificationCode\":\"") + given + "\"}";
        };
        // The wrong code must be sure to be wrong, so it changes if the real one happens to be
        // 000000. The right code still works afterwards, which shows that one wrong try does not
        // use it up.
        const Answer refused =
            call("POST", u"/api/auth/email-login/verify"_qs, verifyBody(code == u"000000" ? "111111" : "000000"));
        QCOMPARE(refused.status, 401);
        const QByteArray body = verifyBody(code.toLatin1());
        const Answer first = call("POST", u"/api/auth/email-login/verify"_qs, body);
        QCOMPARE(first.status, 200);
        QCOMPARE(claimsOf(text(first.json(), "token"))["role"].get<std::string>(), std::string("ADMIN"));
        // The same body that has just signed in is refused the second time, so a code is spent by
        // its first success.
        QCOMPARE(call("POST", u"/api/auth/email-login/verify"_qs, body).status, 401);
        // An unknown address gets the same answer and no code.
        const int lines = m_log.size();
        // The answer must not tell whether an account exists, hence the same 200 as before. The
        // count of lines was taken just before this request, so the loop below looks at new lines
        // only and doesn't meet the code logged earlier.
        QCOMPARE(call("POST", u"/api/auth/email-login/send-code"_qs, "{\"email\":\"nobody@example.com\"}").status, 200);
        for (int i = lines; i < m_log.size(); ++i)
            QVERIFY(!m_log[i].contains(u"code for"_qs));
    }

    void eventStreamDeliversTheUsersEvents()
    {
        const Json result = signIn("buyer");
        const QString token = text(result, "token");
        const QString userId = QString::number(result["userId"].get<qint64>());

        // The name in the path carries the user's id between "user_" and the device. A valid token
        // for another user's stream gives 403, and the user's own stream without a token gives
        // 401; the two refusals must not be mixed up.
        QCOMPARE(call("GET", u"/api/sse/connect/user_999_dev"_qs, {}, token).status, 403);
        QCOMPARE(call("GET", u"/api/sse/connect/user_"_qs + userId + u"_dev"_qs).status, 401);

        QNetworkRequest request(QUrl(m_sandbox->origin() + u"/api/sse/connect/user_"_qs + userId + u"_desk-1"_qs));
        request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        // Zero switches the transfer timeout off. The stream stays open and may be silent for a
        // long time, which a timeout would take for a dead connection.
        request.setTransferTimeout(0);
        QPointer<QNetworkReply> stream = m_nam.get(request);
        QByteArray received;
        // An event may arrive in several pieces, so the pieces are collected and the checks look
        // in the whole text received so far. Looking at a single piece could miss an event cut in
        // two.
        connect(stream, &QNetworkReply::readyRead, this, [&] { received += stream->readAll(); });
        // The sign-in's own notice waited for the stream.
        QTRY_VERIFY(received.contains("event: USER_LOGIN\n"));
        QCOMPARE(stream->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(m_sandbox->openStreamCount(), 1);

        // The data is written out compactly in the stream, without blanks after the colons, and
        // the text searched for below is spelled the same way.
        Json data = Json::object();
        data["orderId"] = "o-7";
        m_sandbox->pushEvent(result["userId"].get<qint64>(), u"ORDER_SHIPPED"_qs, data);
        QTRY_VERIFY(received.contains("event: ORDER_SHIPPED\n"));
        const QByteArray orderField = "\"orderId\":\"o-7\"";
        QVERIFY(received.contains(orderField));

        // Signing out ends the session's stream.
        QCOMPARE(call("POST", u"/api/auth/logout"_qs, {}, token).status, 200);
        // The server closes the stream, not the client. The client's reply and the server's own
        // count end at separate moments, so each is waited for on its own.
        QTRY_VERIFY(stream->isFinished());
        QTRY_COMPARE(m_sandbox->openStreamCount(), 0);
        stream->deleteLater();
    }

    void searchPagesProductsWithImagesOnTheSandbox()
    {
        const Answer answer = call("POST", u"/api/products/search"_qs, "{\"page\":1,\"size\":24}");
        QCOMPARE(answer.status, 200);
        const Json page = answer.json();
        // A reference into page, which is why the answer was stored in a variable first. The
        // keyword part below reads it again.
        const Json &content = page["content"];
        QVERIFY(content.is_array() && !content.empty());
        QVERIFY(content.size() <= 24);
        QCOMPARE(page["first"].get<bool>(), true);
        const std::string origin = m_sandbox->origin().toStdString();
        QString firstImage;
        for (const Json &product : content) {
            QCOMPARE(product["status"].get<std::string>(), std::string("ON_SALE"));
            for (const Json &url : product["imageUrls"]) {
                QVERIFY(url.get<std::string>().starts_with(origin + "/images/products/"));
                // Cuts the origin off the address to leave a path, since call puts the origin in
                // front by itself. Just the first picture found is fetched and decoded.
                if (firstImage.isEmpty())
                    firstImage = QString::fromStdString(url.get<std::string>()).mid(m_sandbox->origin().size());
            }
            // This field is a string that contains JSON, not a list, so it is searched as text. It
            // must carry the sandbox's own origin like the list beside it, or a client reading
            // this field would ask another server for the pictures.
            QVERIFY(product["imageUrlsJson"].get<std::string>().find(origin) != std::string::npos);
        }
        const Answer picture = call("GET", firstImage);
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.contentType, QByteArray("image/png"));
        QVERIFY(!QImage::fromData(picture.body, "PNG").isNull());

        // A keyword narrows the answer to products that mention it.
        const std::string title = content[0]["title"].get<std::string>();
        // The word comes from the title of a product that the search has just returned, so at
        // least that product must match. It goes into the JSON text without escaping.
        const QByteArray word = QString::fromStdString(title).section(u' ', 0, 0).toUtf8();
        const Json narrowed = call("POST", u"/api/products/search"_qs, "{\"keyword\":\"" + word + "\"}").json();
        QVERIFY(narrowed["totalElements"].get<int>() >= 1);
        QVERIFY(narrowed["totalElements"].get<int>() <= page["totalElements"].get<int>());
    }

    // The feed pages through the whole catalogue; the last page says so.
    void theCataloguePagesToItsLastPage()
    {
        const Json first = call("POST", u"/api/products/search"_qs, "{\"page\":1,\"size\":24}").json();
        const qint64 total = first["totalElements"].get<qint64>();
        QVERIFY(total >= 190);
        const qint64 pages = first["totalPages"].get<qint64>();
        // Whole-number division rounded up. With 190 products, (190 + 23) / 24 = 213 / 24 gives 8
        // pages, since 7 full pages hold 168.
        QCOMPARE(pages, (total + 23) / 24);
        QCOMPARE(first["last"].get<bool>(), false);
        QCOMPARE(first["content"].size(), std::size_t(24));
        const Json last =
            call("POST", u"/api/products/search"_qs, "{\"page\":" + QByteArray::number(pages) + ",\"size\":24}").json();
        QCOMPARE(last["last"].get<bool>(), true);
        // What the full pages leave over: with 190 products on 8 pages, 190 - 7 * 24 = 22. If the
        // total is a multiple of 24, the formula gives a full page of 24, not an empty one.
        QCOMPARE(qint64(last["content"].size()), total - (pages - 1) * 24);
        // The sizes alone would also fit a server that repeats the first page, so the first ids of
        // the two pages are compared as well.
        QVERIFY(last["content"][0]["id"] != first["content"][0]["id"]);
    }

    // A catalogue link's retailer, region and product type narrow the answer.
    void searchNarrowsToARetailerRegionOrType_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // A size of 100 is there so that each filtered result fits on one page. The test expects
        // fewer than 100 in total, which means it sees every match and, with a catalogue of at
        // least 190, that the filter really left something out.
        QTest::newRow("Makro in stock") << QByteArray(R"({"sourcePlatform":"MAKRO_TH","inStock":true,"size":100})")
                                        << u"sourcePlatform"_qs << u"MAKRO_TH"_qs;
        QTest::newRow("Taiwan") << QByteArray(R"({"sourceRegion":"TW","size":100})") << u"sourceRegion"_qs << u"TW"_qs;
        QTest::newRow("digital services") << QByteArray(R"({"productType":"DIGITAL_SERVICE","size":100})")
                                          << u"productType"_qs << u"DIGITAL_SERVICE"_qs;
    }
    void searchNarrowsToARetailerRegionOrType()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const Json page = call("POST", u"/api/products/search"_qs, body).json();
        const Json &content = page["content"];
        QVERIFY(content.is_array() && !content.empty());
        QVERIFY(page["totalElements"].get<qint64>() < 100);
        // Read from the request itself, so a row that asks for products in stock gets the stock
        // check without a column of its own.
        const bool inStock = body.contains("inStock");
        for (const Json &product : content) {
            QCOMPARE(text(product, key.toUtf8().constData()), value);
            if (inStock)
                QVERIFY(product["stock"].get<qint64>() > 0);
        }
    }

    void hotKeywordsAreTheSeedsMostUsedTags()
    {
        const Answer answer = call("GET", u"/api/products/hot-keywords?limit=3"_qs);
        QCOMPARE(answer.status, 200);
        const Json list = answer.json();
        QVERIFY(list.is_array());
        QCOMPARE(list.size(), std::size_t(3));
        // Starts at the largest value so that the first count passes, and then each count becomes
        // the limit for the next. Counts of 9, 7, 7 pass, while 7, 9 fails: equal neighbours are
        // allowed, a rise is not.
        qint64 previous = std::numeric_limits<qint64>::max();
        for (const Json &item : list) {
            const QString keyword = text(item, "keyword");
            QVERIFY(!keyword.isEmpty());
            QCOMPARE(text(item, "sampleQuery"), keyword);
            const qint64 count = item["searchCount"].get<qint64>();
            QVERIFY(count >= 1 && count <= previous);
            previous = count;
            // Every product carrying the tag is found by searching for it.
            const Json found =
                call("POST", u"/api/products/search"_qs, "{\"keyword\":\"" + keyword.toUtf8() + "\",\"size\":100}")
                    .json();
            // At least the count, not exactly it, because a search also looks at other text such
            // as the title and may find products that don't carry the tag.
            QVERIFY(found["totalElements"].get<qint64>() >= count);
        }
        // A large limit is capped, not refused.
        const Json many = call("GET", u"/api/products/hot-keywords?limit=500"_qs).json();
        QVERIFY(many.is_array() && many.size() > 3 && many.size() <= 50);
    }

    // A restart is the reset: the tokens of the earlier run open nothing.
    void nothingSurvivesARestart()
    {
        const QString token = text(signIn("buyer"), "token");
        QCOMPARE(call("GET", u"/api/auth/me"_qs, {}, token).status, 200);
        // The new server is built and listening before the assignment destroys the old one, so for
        // a moment both exist. The requests after this line go to the new one, since call reads
        // origin() each time.
        m_sandbox = makeSandbox();
        QVERIFY(m_sandbox);
        // The clock has not moved, so the token is still within its 600 seconds. It is refused
        // because the new server does not know it.
        QCOMPARE(call("GET", u"/api/auth/me"_qs, {}, token).status, 401);
        QVERIFY(!text(signIn("buyer"), "token").isEmpty());
    }

    // A request under way, answered or not.
    QNetworkReply *send(const QByteArray &method, const QString &path, const QByteArray &body = {},
                        const QString &token = {})
    {
        // Built like the request in call, but returned at once, so that a test can look at it
        // while it is unanswered. Nothing is sent before an event loop runs, and the caller has to
        // delete the reply. QtTest does not run this function as a test because it takes
        // arguments.
        QNetworkRequest request(QUrl(m_sandbox->origin() + path));
        if (!body.isNull())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        return m_nam.sendCustomRequest(request, method, body);
    }

    // Gives -1 when the account can't be read, for instance with a token that is refused, so a
    // failed request can't pass for an empty cart.
    qint64 cartCountOf(const QString &token)
    {
        const Json me = call("GET", u"/api/auth/me"_qs, {}, token).json();
        return me.is_object() && me.contains("cartItemCount") ? me["cartItemCount"].get<qint64>() : qint64(-1);
    }

    // A silent server: held requests are read and get nothing until the hold ends, by its time or by the control,
    // and are then answered in full; a hold on one path answers every other path meanwhile.
    void aHoldLeavesRequestsUnansweredUntilItEnds_data()
    {
        // %1 in the control is filled in by the test with the length of the hold in milliseconds.
        // The last column tells whether the request to the account, on another path than the
        // products, is held too.
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("endedByTheControl");
        QTest::addColumn<bool>("otherPathHeld");
        QTest::newRow("every path, until its time runs out") << u"hold * %1"_qs << false << true;
        QTest::newRow("one path, until the control ends it") << u"hold /api/products %1"_qs << true << false;
    }
    void aHoldLeavesRequestsUnansweredUntilItEnds()
    {
        QFETCH(QString, control);
        QFETCH(bool, endedByTheControl);
        QFETCH(bool, otherPathHeld);
        // A time the requests below reach the server in; ended earlier by the control where the row says so.
        const int holdMs = endedByTheControl ? 600000 : porlu::test::patience(2000);
        QString error;
        QVERIFY2(m_sandbox->applyControl(control.arg(holdMs), &error), qPrintable(error));
        QVERIFY(m_sandbox->isHoldingAnswers());
        QNetworkReply *held = send("GET", u"/api/products/hot-keywords?limit=3"_qs);
        // A failed check returns from the test at once. The guards see to it that both replies are
        // deleted on that way out too.
        const auto releaseHeld = qScopeGuard([held] { held->deleteLater(); });
        QNetworkReply *other = send("GET", u"/api/auth/me"_qs);
        const auto releaseOther = qScopeGuard([other] { other->deleteLater(); });
        // Waiting for the count shows that the server has read the requests. Without it, the
        // checks for silence below could pass simply because nothing had arrived yet.
        QVERIFY(porlu::test::waitFor([&] { return m_sandbox->heldRequestCount() == (otherPathHeld ? 2 : 1); }));
        if (!otherPathHeld) {
            QVERIFY(porlu::test::waitFor([other] { return other->isFinished(); }));
            QCOMPARE(other->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
        }
        QVERIFY(!held->isFinished());
        // The attribute becomes valid when the reply's headers arrive. An invalid one shows that
        // the server has sent nothing at all, not merely that the body is late.
        QVERIFY(!held->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()); // not even a status line
        QVERIFY(m_log.contains(u"GET /api/products/hot-keywords held"_qs));
        QVERIFY(!m_log.contains(u"GET /api/products/hot-keywords -> 200"_qs));

        // The blanks around the word belong to the test: a control line is accepted with white
        // space at either end.
        if (endedByTheControl)
            QVERIFY2(m_sandbox->applyControl(u"  answer "_qs, &error), qPrintable(error));
        // The row that waits for time to run out needs the whole hold plus the time for the
        // answers, so the hold is added to the usual ten seconds.
        QVERIFY(porlu::test::waitFor([&] { return held->isFinished() && other->isFinished(); }, 10000 + holdMs));
        QVERIFY(!m_sandbox->isHoldingAnswers());
        QCOMPARE(m_sandbox->heldRequestCount(), 0);
        QCOMPARE(held->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        const Json keywords = porlu::api::tryParseJson(held->readAll()).value_or(Json());
        QVERIFY2(keywords.is_array() && !keywords.empty(), keywords.dump().c_str());
        // The account request carries no token, so 401 is its proper answer. A held request must
        // get the same answer that it would have got at once, refusals included.
        QCOMPARE(other->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
        QVERIFY(m_log.contains(u"answering again (%1 held)"_qs.arg(otherPathHeld ? 2 : 1)));
        // Answered again: nothing new is held.
        QCOMPARE(call("GET", u"/api/products/hot-keywords?limit=3"_qs).status, 200);
    }

    // A write held by a silent server is carried out when the hold ends if its client still waits, and never if
    // the client gave up first, as a server that never read it.
    void aHeldWriteIsCarriedOutOnlyForAClientStillWaiting()
    {
        const QString token = text(signIn("buyer"), "token");
        QVERIFY(!token.isEmpty());
        // The hold covers /api/cart and what lies under it, so adding to the cart is held while
        // the account can still be read. The long time leaves the end of the hold to answerAgain
        // below.
        m_sandbox->holdAnswers("/api/cart", 600000);
        const QByteArray line = R"({"productId":5001,"quantity":1,"sku":"5001"})";
        QNetworkReply *abandoned = send("POST", u"/api/cart/add"_qs, line, token);
        const auto releaseAbandoned = qScopeGuard([abandoned] { abandoned->deleteLater(); });
        QVERIFY(porlu::test::waitFor([&] { return m_sandbox->heldRequestCount() == 1; }));
        // Closes the client's side of the connection. The count falling back to 0 shows that the
        // server noticed, and it has to happen before the hold ends, or the request would still be
        // in line to be carried out.
        abandoned->abort();
        QVERIFY(porlu::test::waitFor([&] { return m_sandbox->heldRequestCount() == 0; }));
        QVERIFY(porlu::test::waitFor([&] { return m_log.contains(u"POST /api/cart/add given up by its client"_qs); }));
        QNetworkReply *waiting = send("POST", u"/api/cart/add"_qs, line, token);
        const auto releaseWaiting = qScopeGuard([waiting] { waiting->deleteLater(); });
        QVERIFY(porlu::test::waitFor([&] { return m_sandbox->heldRequestCount() == 1; }));
        QCOMPARE(cartCountOf(token), qint64(0)); // the account is not held, and nothing was added yet
        m_sandbox->answerAgain();
        QVERIFY(porlu::test::waitFor([waiting] { return waiting->isFinished(); }));
        QCOMPARE(waiting->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // One unit, not two. Both requests named the same product and SKU, so the abandoned one
        // would have shown up here as a second unit if it had been carried out.
        QCOMPARE(cartCountOf(token), qint64(1));
        // Both requests were held but just one was answered, so the log holds two lines of the
        // first kind and one of the second.
        QCOMPARE(m_log.count(u"POST /api/cart/add held"_qs), 2);
        QCOMPARE(m_log.count(u"POST /api/cart/add -> 200"_qs), 1);
    }

    // The controls the server reads on its standard input: the two commands, and nothing else.
    void controlLines_data()
    {
        // The accepted forms are "hold <path or *> <milliseconds>" and "answer". The refused rows
        // each break one part of that: the number of words, a time that is not a positive number,
        // or a path that does not begin with / or that carries a query.
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("taken");
        QTest::newRow("every path") << u"hold * 1000"_qs << true;
        QTest::newRow("one path") << u"hold /api/orders/buyer 1000"_qs << true;
        QTest::newRow("answer") << u"answer"_qs << true;
        QTest::newRow("no time") << u"hold /api"_qs << false;
        QTest::newRow("no path") << u"hold 1000"_qs << false;
        QTest::newRow("a time that is no number") << u"hold /api soon"_qs << false;
        QTest::newRow("no time at all") << u"hold /api 0"_qs << false;
        QTest::newRow("a time gone by") << u"hold /api -5"_qs << false;
        QTest::newRow("a path not from the root") << u"hold api 1000"_qs << false;
        QTest::newRow("a path with a query") << u"hold /api?x=1 1000"_qs << false;
        QTest::newRow("another command") << u"stop"_qs << false;
        QTest::newRow("answer with more") << u"answer now"_qs << false;
        QTest::newRow("blank") << u"   "_qs << false;
    }
    void controlLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, taken);
        QString error;
        // The return value and the error text must agree: an accepted line leaves the text empty
        // and a refused one fills it. No refused line may start a hold, and "answer" is accepted
        // even though nothing is being held.
        QCOMPARE(m_sandbox->applyControl(line, &error), taken);
        QCOMPARE(error.isEmpty(), taken);
        QCOMPARE(m_sandbox->isHoldingAnswers(), taken && line.startsWith(u"hold"_qs));
    }

    // A signed-in buyer's cart add answers the cart line and counts the units into the account record.
    void cartAddKeepsTheCartCount()
    {
        const QString token = text(signIn("buyer"), "token");
        const auto cartCount = [this](const QString &owner) {
            const Json me = call("GET", u"/api/auth/me"_qs, {}, owner).json();
            return me.is_object() && me.contains("cartItemCount") ? me["cartItemCount"].get<qint64>() : qint64(-1);
        };
        QCOMPARE(cartCount(token), qint64(0));

        Answer answer = call("POST", u"/api/cart/add"_qs, R"({"productId":5001,"quantity":1,"sku":"5001"})", token);
        QCOMPARE(answer.status, 200);
        // The program's own reader takes the line.
        const std::optional<porlu::api::CartItemResponse> line = porlu::api::CartItemResponse::fromJson(answer.json());
        QVERIFY(line);
        // The fields are optional in the program's record, so they are compared with filled
        // optionals. A missing field then fails the comparison instead of being read as 0.
        QCOMPARE(line->productId, std::optional<qint64>(5001));
        QCOMPARE(line->quantity, std::optional<qint64>(1));
        QCOMPARE(line->sku, std::optional<QString>(u"5001"_qs));
        QVERIFY(line->productTitle && !line->productTitle->isEmpty());
        // The picture's address must be complete and lead to this server, as the cart shows it
        // without knowing where the product came from.
        QVERIFY(line->productImage && line->productImage->startsWith(m_sandbox->origin()));
        QCOMPARE(cartCount(token), qint64(1));

        // The same product and SKU again: the same line, one more unit.
        answer = call("POST", u"/api/cart/add"_qs, R"({"productId":5001,"quantity":1,"sku":"5001"})", token);
        QCOMPARE(answer.status, 200);
        // The id stays and the quantity grows to 2. A product and its SKU thus name one line of
        // the cart, and adding the pair again never makes a second line.
        QCOMPARE(porlu::api::CartItemResponse::fromJson(answer.json())->id, line->id);
        QCOMPARE(porlu::api::CartItemResponse::fromJson(answer.json())->quantity, std::optional<qint64>(2));
        answer = call("POST", u"/api/cart/add"_qs, R"({"productId":5007,"quantity":1,"sku":"Grey / 180cm"})", token);
        QCOMPARE(answer.status, 200);
        QVERIFY(porlu::api::CartItemResponse::fromJson(answer.json())->id != line->id);
        // Units are counted, not lines: two of the first product and one of the second make 3,
        // although the cart has two lines.
        QCOMPARE(cartCount(token), qint64(3));
        // Another account's cart is its own.
        QCOMPARE(cartCount(text(signIn("seller"), "token")), qint64(0));
    }

    void cartAddRefusals_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        // The body is valid, so nothing but the missing token can be the reason. The rows with
        // status 400 are signed in for the same purpose: each has a single thing wrong, and the
        // code tells which.
        QTest::newRow("no token") << false << QByteArray(R"({"productId":5001,"quantity":1})") << 401
                                  << u"UNAUTHORIZED"_qs;
        QTest::newRow("truncated JSON") << true << QByteArray(R"({"productId":)") << 400 << u"BAD_REQUEST"_qs;
        QTest::newRow("array for an object") << true << QByteArray("[1]") << 400 << u"BAD_REQUEST"_qs;
        QTest::newRow("product id as text")
            << true << QByteArray(R"({"productId":"5001","quantity":1})") << 400 << u"BAD_REQUEST"_qs;
        QTest::newRow("no quantity") << true << QByteArray(R"({"productId":5001})") << 400 << u"BAD_REQUEST"_qs;
        QTest::newRow("quantity 0") << true << QByteArray(R"({"productId":5001,"quantity":0})") << 400
                                    << u"BAD_REQUEST"_qs;
        QTest::newRow("sku of another type")
            << true << QByteArray(R"({"productId":5001,"quantity":1,"sku":7})") << 400 << u"BAD_REQUEST"_qs;
        QTest::newRow("unknown product") << true << QByteArray(R"({"productId":999999,"quantity":1})") << 400
                                         << u"PRODUCT_NOT_FOUND"_qs;
        // The SKU must be one the product offers. cartAddKeepsTheCartCount adds the same product
        // with a SKU that it does have.
        QTest::newRow("SKU outside the product's")
            << true << QByteArray(R"({"productId":5007,"quantity":1,"sku":"Pink"})") << 400 << u"INVALID_SKU"_qs;
        QTest::newRow("more than the stock")
            << true << QByteArray(R"({"productId":5003,"quantity":2,"sku":"5003"})") << 400 << u"INSUFFICIENT_STOCK"_qs;
    }
    void cartAddRefusals()
    {
        QFETCH(bool, signedIn);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        // Signs in for every row, including the one that sends no token, because the last check
        // needs a session to read the cart from. That check shows that a refused add leaves no
        // trace in the count.
        const QString token = text(signIn("buyer"), "token");
        const Answer answer = call("POST", u"/api/cart/add"_qs, body, signedIn ? token : QString());
        QCOMPARE(answer.status, status);
        QVERIFY(isErrorResponse(answer.json()));
        QCOMPARE(text(answer.json(), "code"), code);
        QCOMPARE(call("GET", u"/api/auth/me"_qs, {}, token).json()["cartItemCount"].get<qint64>(), qint64(0));
    }

    // The store of a seed seller through the program's own client, as the store pages read it, and the
    // store's products by the seller's id from page 0 on.
    void aSellersStoreAndItsProducts()
    {
        porlu::api::ApiClient client(m_sandbox->origin() + u"/api"_qs);
        const porlu::api::StoresApi stores(client);
        // runTask drives the client's coroutine to its end, so the call reads like a plain
        // function. The request passes through the same client and readers that the program uses.
        const auto store = porlu::test::runTask(stores.getStoreBySellerId(1002));
        QVERIFY2(store.ok(), qPrintable(store.errorText()));
        // Two layers are checked: that the call brought a value, and that this value is not empty.
        // Only then may it be dereferenced twice, as on the next line. The reference taken there
        // stays valid as long as store does.
        QVERIFY(store.value && *store.value);
        const porlu::api::StoreResponseDTO &shown = **store.value;
        QCOMPARE(shown.id, std::optional<qint64>(1002));
        QCOMPARE(shown.name, std::optional<QString>(u"木木選物 Mumu Select"_qs));
        QCOMPARE(shown.isActive, std::optional<bool>(true));
        // The reviews the seller received: five in the seed.
        QCOMPARE(shown.ratingCount, std::optional<qint64>(5));
        QVERIFY(shown.coverImageUrl && shown.coverImageUrl->startsWith(m_sandbox->origin() + u"/images/stores/"_qs));
        QCOMPARE(call("GET", shown.logoUrl->mid(m_sandbox->origin().size())).contentType, QByteArray("image/png"));

        const Json page = call("POST", u"/api/products/search"_qs, R"({"page":0,"size":10,"sellerId":1005})").json();
        // Page 0 is accepted for products and answered as the first page. The posts of a store
        // refuse page 0, as storeAndPostRefusals shows.
        QCOMPARE(page["number"].get<int>(), 0);
        QVERIFY(!page["content"].empty() && page["content"].size() <= 10);
        for (const Json &product : page["content"])
            QCOMPARE(product["sellerId"].get<qint64>(), qint64(1005));
    }

    void storeAndPostRefusals_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        // The percent codes stand for brackets, equals sign and comma, and the plus for a blank:
        // decoded, the parameter reads PostSearchParam[page=1, size=10]. This is the text form of
        // the client's record, which the server has to take apart.
        const QString firstPage = u"param=PostSearchParam%5Bpage%3D1%2C+size%3D10%5D"_qs;
        QTest::newRow("seller without a store") << QByteArray("GET") << u"/api/stores/1001"_qs << false << 404;
        QTest::newRow("seller id as a word") << QByteArray("GET") << u"/api/stores/mumu"_qs << false << 400;
        QTest::newRow("store posted to") << QByteArray("POST") << u"/api/stores/1002"_qs << false << 404;
        QTest::newRow("posts without the search record")
            << QByteArray("GET") << u"/api/posts/store/1002"_qs << false << 400;
        QTest::newRow("posts with a foreign record")
            << QByteArray("GET") << u"/api/posts/store/1002?param=Pageable%5Bpage%3D1%5D"_qs << false << 400;
        QTest::newRow("posts from page 0")
            << QByteArray("GET") << u"/api/posts/store/1002?param=PostSearchParam%5Bpage%3D0%5D"_qs << false << 400;
        // The search record is a valid one here, so the 404 is about the store and not about the
        // parameter.
        QTest::newRow("posts of an unknown store")
            << QByteArray("GET") << u"/api/posts/store/42?"_qs + firstPage << false << 404;
        QTest::newRow("like without a token") << QByteArray("POST") << u"/api/posts/9001/like"_qs << false << 401;
        QTest::newRow("unlike without a token") << QByteArray("POST") << u"/api/posts/9001/unlike"_qs << false << 401;
        QTest::newRow("like of an unknown post") << QByteArray("POST") << u"/api/posts/1/like"_qs << true << 404;
        QTest::newRow("unlike with a word for the id")
            << QByteArray("POST") << u"/api/posts/first/unlike"_qs << true << 400;
    }
    void storeAndPostRefusals()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        const QString token = signedIn ? text(signIn("buyer"), "token") : QString();
        // A POST gets an empty body that is not null, so call announces JSON and sends nothing
        // after it. The other rows pass a null body and send no content type.
        const Answer answer = call(method, path, method == "POST" ? QByteArray("") : QByteArray(), token);
        QCOMPARE(answer.status, status);
        QVERIFY2(isErrorResponse(answer.json()), answer.body.left(200).constData());
    }

    // Ten posts a page, newest first, asked for with the search record's text form as the client sends it.
    void storePostsPageByTheSearchRecord()
    {
        porlu::api::ApiClient client(m_sandbox->origin() + u"/api"_qs);
        const porlu::api::DefaultApi posts(client);
        porlu::api::PostSearchParam param;
        // Posts are counted from page 1. With 12 posts in the seed and 10 to a page, the first
        // page is full and not the last, and the second holds the remaining 2.
        param.page = 1;
        param.size = 10;
        const auto first = porlu::test::runTask(posts.getStorePosts(1002, param));
        QVERIFY2(first.ok(), qPrintable(first.errorText()));
        QVERIFY(first.value && *first.value);
        const porlu::api::PagePostResponse &one = **first.value;
        QCOMPARE(one.content.size(), 10);
        QCOMPARE(one.last, std::optional<bool>(false));
        QCOMPARE(one.totalElements, std::optional<qint64>(12));
        // Equal times are allowed, so posts of the same moment may stand in either order.
        for (qsizetype i = 1; i < one.content.size(); ++i)
            QVERIFY(one.content[i - 1].createdAt->microsecondsSinceEpoch()
                    >= one.content[i].createdAt->microsecondsSinceEpoch());
        QCOMPARE(one.content[0].storeId, std::optional<qint64>(1002));
        // This client has no token. Without a session there is no current user, and the post reads
        // as not liked.
        QCOMPARE(one.content[0].isLikedByCurrentUser, std::optional<bool>(false));
        QVERIFY(one.content[0].storeLogo->startsWith(m_sandbox->origin()));

        param.page = 2;
        const auto second = porlu::test::runTask(posts.getStorePosts(1002, param));
        QVERIFY2(second.ok(), qPrintable(second.errorText()));
        QCOMPARE((*second.value)->content.size(), 2);
        QCOMPARE((*second.value)->last, std::optional<bool>(true));
        QVERIFY((*second.value)->content[0].id != one.content[0].id);
    }

    // A like counts once per buyer, is the buyer's own, and an unlike takes it back.
    void likesCountOncePerBuyer()
    {
        porlu::api::ApiClient buyerClient(m_sandbox->origin() + u"/api"_qs);
        // Each client carries the token of its own account, so the two can look at the same post
        // side by side as different people.
        buyerClient.addDefaultHeader(u"Authorization"_qs, u"Bearer "_qs + text(signIn("buyer"), "token"));
        porlu::api::ApiClient sellerClient(m_sandbox->origin() + u"/api"_qs);
        sellerClient.addDefaultHeader(u"Authorization"_qs, u"Bearer "_qs + text(signIn("seller2"), "token"));
        const porlu::api::DefaultApi buyer(buyerClient);
        const porlu::api::DefaultApi other(sellerClient);
        porlu::api::PostSearchParam param;
        param.page = 1;
        param.size = 10;
        // Reads the newest post afresh each time. If the page can't be had, an empty record comes
        // back whose id and like count are unset, and the comparisons fail on it.
        const auto postOf = [&param](const porlu::api::DefaultApi &api) {
            const auto page = porlu::test::runTask(api.getStorePosts(1002, param));
            return page.value && *page.value ? (*page.value)->content.value(0) : porlu::api::PostResponse();
        };
        const porlu::api::PostResponse before = postOf(buyer);
        QCOMPARE(before.id, std::optional<qint64>(9001));
        const qint64 likes = before.likeCount.value_or(-1);

        // The second like is answered with success like the first, but the count must rise by one,
        // not two. With 5 likes before, both rounds together give 6.
        for (int i = 0; i < 2; ++i) {
            const auto liked = porlu::test::runTask(buyer.likePost1(9001));
            QVERIFY2(liked.ok(), qPrintable(liked.errorText()));
            QCOMPARE((*liked.value)->success, std::optional<bool>(true));
        }
        QCOMPARE(postOf(buyer).likeCount, std::optional<qint64>(likes + 1));
        QCOMPARE(postOf(buyer).isLikedByCurrentUser, std::optional<bool>(true));
        QCOMPARE(postOf(other).likeCount, std::optional<qint64>(likes + 1));
        QCOMPARE(postOf(other).isLikedByCurrentUser, std::optional<bool>(false));

        // The answer is a success even though there was nothing to take back. The count must stay
        // at likes + 1, since otherwise one account could remove another's like.
        QVERIFY(porlu::test::runTask(other.unlikePost(9001)).ok()); // not liked by them: nothing changes
        QCOMPARE(postOf(buyer).likeCount, std::optional<qint64>(likes + 1));
        QVERIFY(porlu::test::runTask(buyer.unlikePost(9001)).ok());
        QCOMPARE(postOf(buyer).likeCount, std::optional<qint64>(likes));
        QCOMPARE(postOf(buyer).isLikedByCurrentUser, std::optional<bool>(false));
    }

    // A picture goes up through the program's own upload client, is served back as sent, and becomes the
    // account's avatar.
    void anUploadedPictureBecomesTheAvatar()
    {
        const QString token = text(signIn("buyer"), "token");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // The percent code is part of the file's real name on disk. Decoded, the name would point
        // to the directory above, so it tests that the server neither decodes nor uses the
        // sender's name.
        const QString path = dir.filePath(u"..%2Fme.png"_qs);
        QVERIFY(picture.save(path, "PNG"));
        QFile stored(path);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // Read back from the disk, so that the comparison below is between the exact bytes sent
        // and the bytes served. Comparing decoded pictures would not notice a file that had been
        // written anew.
        const QByteArray bytes = stored.readAll();

        porlu::api::ApiClient client(m_sandbox->origin() + u"/api"_qs);
        porlu::api::FileUploadApi uploads(client);
        uploads.setAccessToken(token);
        const porlu::api::FileUploadResult result =
            porlu::test::runTask(
                uploads.uploadFile(
                    {.file = path, .businessType = u"user"_qs, .tags = u"user,avatar,profile"_qs, .isPublic = true}))
                .value.value();
        QVERIFY2(result.isSuccess, qPrintable(result.errorMessage));
        QCOMPARE(result.fileSize, bytes.size());
        QCOMPARE(result.businessType, std::optional<QString>(u"user"_qs));
        const QString address = result.presignedUrl.value_or(QString());
        // The stored name is the sandbox's own, whatever the file was called, and not to be guessed.
        QVERIFY2(QRegularExpression(u"^"_qs + QRegularExpression::escape(m_sandbox->origin())
                                    + u"/images/uploads/[0-9a-f]{32}\\.png$"_qs)
                     .match(address)
                     .hasMatch(),
                 qPrintable(address));
        const Answer served = call("GET", QUrl(address).path());
        QCOMPARE(served.status, 200);
        QCOMPARE(served.contentType, QByteArray("image/png"));
        QCOMPARE(served.body, bytes);

        // Needed in addition to the token given to the upload client, because AuthApi sends just
        // what its ApiClient carries.
        client.addDefaultHeader(u"Authorization"_qs, u"Bearer "_qs + token);
        porlu::api::UserProfileUpdateParam update;
        update.name = u"Bea"_qs;
        update.avatar = address;
        // The avatar is changed although this is false, as the checks below show.
        update.avatarUpdate = false;
        const auto updated = porlu::test::runTask(porlu::api::AuthApi(client).updateProfile(update));
        QVERIFY2(updated.ok(), qPrintable(updated.errorText()));
        QCOMPARE((*updated.value)->avatar, std::optional<QString>(address));
        QCOMPARE(text(call("GET", u"/api/auth/me"_qs, {}, token).json(), "avatar"), address);
        QCOMPARE(text(call("GET", u"/api/auth/me"_qs, {}, token).json(), "name"), u"Bea"_qs);
    }

    // A stored file that is not public goes to its owner, the parties of its order or chat and the
    // administrators, on both of its roads; a public one to anyone.
    void storedFilesGoToTheirOwnersOnly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QByteArray>("who"); // empty: no sign-in
        QTest::addColumn<int>("status");
        // Both roads get the same rows, so a rule kept on one and forgotten on the other shows up
        // at once. addRow fills the road into the row's name, which keeps the names distinct.
        for (const QString &road : {u"files"_qs, u"uploads"_qs}) {
            const QByteArray r = road.toLatin1();
            QTest::addRow("order's, owner, %s", r.constData()) << u"order"_qs << road << QByteArray("buyer") << 200;
            QTest::addRow("order's, its seller, %s", r.constData())
                << u"order"_qs << road << QByteArray("seller") << 200;
            // A signed-in account that has no part in the order gets 403, and no session at all
            // gets 401. The difference tells a client whether signing in could help.
            QTest::addRow("order's, a stranger, %s", r.constData())
                << u"order"_qs << road << QByteArray("seller2") << 403;
            QTest::addRow("order's, no session, %s", r.constData()) << u"order"_qs << road << QByteArray() << 401;
            QTest::addRow("order's, admin, %s", r.constData()) << u"order"_qs << road << QByteArray("admin") << 200;
            QTest::addRow("chat's, the receiver, %s", r.constData())
                << u"chat"_qs << road << QByteArray("seller3") << 200;
            QTest::addRow("chat's, a stranger, %s", r.constData())
                << u"chat"_qs << road << QByteArray("seller") << 403;
            QTest::addRow("chat's, no session, %s", r.constData()) << u"chat"_qs << road << QByteArray() << 401;
            QTest::addRow("public, a stranger, %s", r.constData())
                << u"public"_qs << road << QByteArray("seller2") << 200;
            QTest::addRow("public, no session, %s", r.constData()) << u"public"_qs << road << QByteArray() << 200;
        }
        // These files come with the seed and have fixed names, so nothing is uploaded for them.
        // They are asked for on the road of the stored files alone.
        QTest::newRow("seeded invoice, its buyer") << u"invoice"_qs << u"files"_qs << QByteArray("buyer") << 200;
        QTest::newRow("seeded invoice, a stranger")
            << u"invoice"_qs << u"files"_qs << QByteArray("seller2") << 403;
        QTest::newRow("seeded invoice, no session") << u"invoice"_qs << u"files"_qs << QByteArray() << 401;
        QTest::newRow("seeded dispute photos, a stranger")
            << u"dispute"_qs << u"files"_qs << QByteArray("seller") << 403;
        QTest::newRow("seeded dispute photos, owner") << u"dispute"_qs << u"files"_qs << QByteArray("buyer") << 200;
        QTest::newRow("seeded public logo, no session")
            << u"logo"_qs << u"files"_qs << QByteArray() << 200;
    }

    void storedFilesGoToTheirOwnersOnly()
    {
        QFETCH(QString, file);
        QFETCH(QString, road);
        QFETCH(QByteArray, who);
        QFETCH(int, status);
        const QString buyer = text(signIn("buyer"), "token");
        QString objectName;
        if (file == u"invoice") {
            objectName = u"order/SO20279/invoice.pdf"_qs;
        } else if (file == u"dispute") {
            objectName = u"dispute/D3001/photos.zip"_qs;
        } else if (file == u"logo") {
            objectName = u"store/1002-logo.png"_qs;
        } else {
            // A public file is uploaded like a chat file, with the same type and no id. The single
            // difference is isPublic, so the different outcome of these rows must come from it.
            const bool isPublic = file == u"public";
            const QString address =
                uploadPicture(buyer, file == u"order" ? u"order"_qs : u"chat"_qs,
                              file == u"order" ? std::optional<QString>(u"SO20279"_qs) : std::nullopt, isPublic);
            QVERIFY(!address.isEmpty());
            // A file that is not public is had from the stored files' road; its name is not to be guessed.
            const QString prefix =
                m_sandbox->origin() + (isPublic ? u"/images/uploads/"_qs : u"/api/files/"_qs);
            QVERIFY2(address.startsWith(prefix), qPrintable(address));
            objectName = address.mid(prefix.size());
            QVERIFY2(QRegularExpression(u"^[0-9a-f]{32}\\.png$"_qs).match(objectName).hasMatch(),
                     qPrintable(objectName));
            // The upload itself names nobody but its owner. The message brings in the account 1006
            // as the other party, and the row for the receiver expects 200 because of it. The
            // address is sent as the message's text, with no pictures listed.
            if (file == u"chat") {
                const QByteArray message = QByteArray::fromStdString(porlu::api::dumpJson(
                    Json{{"receiverId", 1006}, {"content", address.toStdString()}, {"imageUrls", Json::array()}}));
                QCOMPARE(call("POST", u"/api/chat/messages"_qs, message, buyer).status, 200);
            }
        }
        // The same name is asked for on the row's road, even if the upload answered with the other
        // one. A file that is not public must therefore be refused to strangers at both addresses.
        const QString path = (road == u"files" ? u"/api/files/"_qs : u"/images/uploads/"_qs) + objectName;
        // The buyer gets a second session here, apart from the one that uploaded the file, so
        // access depends on the account and not on the session.
        const QString token = who.isEmpty() ? QString() : text(signIn(who), "token");
        QVERIFY(who.isEmpty() || !token.isEmpty());
        const Answer answer = call("GET", path, QByteArray(), token);
        QCOMPARE(answer.status, status);
        if (status == 200) {
            QVERIFY(!answer.body.isEmpty());
        } else {
            QVERIFY(isErrorResponse(answer.json()));
        }
    }

    void accountBindingsAndPassword()
    {
        const QString token = text(signIn("buyer"), "token");
        Answer bindings = call("GET", u"/api/auth/bindings"_qs, {}, token);
        QCOMPARE(bindings.status, 200);
        QVERIFY(bindings.json()["oauthBindings"].is_array());
        QCOMPARE(call("GET", u"/api/auth/bindings"_qs).status, 401);

        // A code for a new address, read from the log that stands in for the mailbox.
        QCOMPARE(call("POST", u"/api/auth/forgot-password?email=new%40ex.com"_qs, {}, token).status, 200);
        // The first log line about a binding code for this address. If there is none, value(0)
        // gives an empty string and the check of the code's length fails, rather than an index out
        // of range.
        const QString line = m_log.filter(u"binding code for new@ex.com"_qs).value(0);
        const QString code = line.section(u": "_qs, -1).trimmed();
        QCOMPARE(code.size(), 6);
        const QByteArray wrong = code == u"000000"_qs ? "111111" : "000000";
        // A wrong code gives 400 here, where the email sign-in answers 401: this user is already
        // signed in, and it is the input that is wrong. The right code still works after the
        // failed try.
        QCOMPARE(call("POST", u"/api/auth/bind-email"_qs,
                      "{\"email\":\"new@ex.com\",\"verificationCode\":\"" + wrong + "\"}", token)
                     .status,
                 400);
        QCOMPARE(call("POST", u"/api/auth/bind-email"_qs,
                      "{\"email\":\"new@ex.com\",\"verificationCode\":\"" + code.toLatin1() + "\"}", token)
                     .status,
                 200);
        bindings = call("GET", u"/api/auth/bindings"_qs, {}, token);
        QVERIFY(bindings.json()["hasEmail"] == true);
        QVERIFY(bindings.json()["canUseEmailLogin"] == true);
        QCOMPARE(text(call("GET", u"/api/auth/me"_qs, {}, token).json(), "email"), u"new@ex.com"_qs);
        // The code is used up.
        QCOMPARE(call("POST", u"/api/auth/bind-email"_qs,
                      "{\"email\":\"new@ex.com\",\"verificationCode\":\"" + code.toLatin1() + "\"}", token)
                     .status,
                 400);
        // This account has no such sign-in bound, and removing what isn't there is answered as not
        // found.
        QCOMPARE(call("DELETE", u"/api/auth/unbind-oauth/TRON"_qs, {}, token).status, 404);

        const QByteArray wrongOld = "{\"oldPassword\":\"nope\",\"newPassword\":\"fresh-pass-1\","
                                    "\"confirmNewPassword\":\"fresh-pass-1\"}";
        QCOMPARE(call("POST", u"/api/auth/change-password"_qs, wrongOld, token).status, 400);
        // The old password is right this time, so the refusal can only come from the new one,
        // which has five characters.
        const QByteArray shortNew = "{\"oldPassword\":\"" + kPassword.toLatin1()
                                    + "\",\"newPassword\":\"short\",\"confirmNewPassword\":\"short\"}";
        QCOMPARE(call("POST", u"/api/auth/change-password"_qs, shortNew, token).status, 400);
        const QByteArray change = "{\"oldPassword\":\"" + kPassword.toLatin1()
                                  + "\",\"newPassword\":\"fresh-pass-1\",\"confirmNewPassword\":\"fresh-pass-1\"}";
        QCOMPARE(call("POST", u"/api/auth/change-password"_qs, change, token).status, 200);
        // signIn sends kPassword, which the change has just replaced, so a null result means that
        // the old password no longer works. Later rows are not affected, because each gets a newly
        // seeded server.
        QVERIFY(signIn("buyer").is_null());
        QCOMPARE(call("POST", u"/api/auth/login"_qs, "{\"username\":\"buyer\",\"password\":\"fresh-pass-1\"}").status,
                 200);
        QVERIFY(!m_log.join(u'\n').contains(u"fresh-pass-1"_qs));
    }

    void profileAndUploadRefusals_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        // In the body each part begins with two dashes and this boundary, and two more dashes
        // after the last one close the form. The text below has to use the same word.
        const QByteArray form = "multipart/form-data; boundary=XyZ";
        // The file is called a.png but its content is plain text. The upload has to be refused for
        // what the bytes are, whatever the name says.
        const QByteArray textFile = "--XyZ\r\nContent-Disposition: form-data; name=\"businessType\"\r\n\r\nuser\r\n"
                                    "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.png\"\r\n"
                                    "Content-Type: application/octet-stream\r\n\r\nnot a picture\r\n--XyZ--\r\n";
        QTest::newRow("upload without a token") << QByteArray("/api/files/upload") << form << textFile << false << 401;
        QTest::newRow("upload of a text") << QByteArray("/api/files/upload") << form << textFile << true << 400;
        QTest::newRow("upload that is no form")
            << QByteArray("/api/files/upload") << QByteArray("application/json") << QByteArray("{}") << true << 400;
        // The first 60 bytes end exactly after the header line of the first part: 7 for the
        // opening line, 51 for the header and 2 for the line break. There is no value, no file and
        // no closing boundary.
        QTest::newRow("upload cut short")
            << QByteArray("/api/files/upload") << form << textFile.left(60) << true << 400;
        QTest::newRow("profile without a token") << QByteArray("/api/auth/update-profile")
                                                 << QByteArray("application/json") << QByteArray("{}") << false << 401;
        QTest::newRow("avatar that is a number")
            << QByteArray("/api/auth/update-profile") << QByteArray("application/json") << QByteArray("{\"avatar\":5}")
            << true << 400;
        QTest::newRow("unknown home page") << QByteArray("/api/auth/update-profile") << QByteArray("application/json")
                                           << QByteArray("{\"defaultHomePage\":\"FOO\"}") << true << 400;
        QTest::newRow("profile that is no object")
            << QByteArray("/api/auth/update-profile") << QByteArray("application/json") << QByteArray("[1]") << true
            << 400;
    }

    void profileAndUploadRefusals()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        // Signs in even for the rows that send no token, because the account is read before and
        // after the request to show that a refusal changed nothing.
        const QString token = text(signIn("buyer"), "token");
        const Json before = call("GET", u"/api/auth/me"_qs, {}, token).json();
        QNetworkRequest request(QUrl(m_sandbox->origin() + QString::fromLatin1(path)));
        // The request is built here and not through call, since call would announce every body as
        // JSON and these rows need their own content type.
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        if (signedIn)
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        QNetworkReply *reply = m_nam.post(request, body);
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        const Json answer = porlu::api::tryParseJson(reply->readAll()).value_or(Json());
        reply->deleteLater();
        QVERIFY(answer.is_object() && answer.contains("message"));
        // The whole account record is compared as text, so a change in a field nobody thought of
        // is noticed too. queryTime is taken out of both because it may differ between two
        // readings.
        Json after = call("GET", u"/api/auth/me"_qs, {}, token).json();
        after.erase("queryTime");
        Json unchanged = before;
        unchanged.erase("queryTime");
        QCOMPARE(QByteArray::fromStdString(after.dump()), QByteArray::fromStdString(unchanged.dump()));
    }

    void recommendationsPerSceneAndTheBuyersBanners()
    {
        const Answer home = call("GET", u"/api/products/recommendations?scene=HOME&limit=12"_qs);
        QCOMPARE(home.status, 200);
        const auto decoded = porlu::api::ProductRecommendationResponse::fromJson(home.json());
        QVERIFY(decoded);
        QCOMPARE(decoded->scene, std::optional<QString>(u"HOME"_qs));
        QCOMPARE(decoded->fallbackUsed, std::optional<bool>(false));
        QCOMPARE(decoded->items.size(), 12);
        QVERIFY(decoded->items.first().product.has_value());
        // A scene without products of its own is still filled up to the limit, and fallbackUsed
        // says so. The home scene above has its own and reports false.
        const Answer empty = call("GET", u"/api/products/recommendations?scene=SEARCH_EMPTY&limit=3"_qs);
        QCOMPARE(int(empty.json()["items"].size()), 3);
        QVERIFY(empty.json()["fallbackUsed"] == Json(true));
        // An unknown scene is refused, not served from the fallback; the limit of 0 is refused as
        // for the hot keywords.
        QCOMPARE(call("GET", u"/api/products/recommendations?scene=ELSEWHERE&limit=3"_qs).status, 400);
        QCOMPARE(call("GET", u"/api/products/recommendations?scene=HOME&limit=0"_qs).status, 400);

        const QString token = text(signIn("buyer"), "token");
        const Json carousel = call("GET", u"/api/auth/me"_qs, {}, token).json()["marketplaceUi"]["productListCarousel"];
        QVERIFY(carousel["enabled"] == Json(true));
        // Only the wire vocabulary's kinds: an install entry and activity entries with each kind of action.
        QStringList kinds;
        for (const Json &item : carousel["items"])
            kinds << QString::fromStdString(item["type"].get<std::string>() + "/"
                                            + item["actionType"].get<std::string>());
        // Compared as a list, so number and order count as well as the kinds. An entry added to
        // the seed's carousel has to be added here at the same place.
        QCOMPARE(kinds, (QStringList{u"APP_INSTALL/INTERNAL_PATH"_qs, u"ACTIVITY_ENTRY/INTERNAL_PATH"_qs,
                                     u"ACTIVITY_ENTRY/EXTERNAL_URL"_qs, u"ACTIVITY_ENTRY/NONE"_qs}));
    }

    void mapTilesAreDrawnPngs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        // The path reads zoom level, column, row. Level z has 2^z columns and as many rows, so
        // level 0 is a single tile, and on level 3 the numbers run from 0 to 7, which makes column
        // 8 in a row below the first one outside.
        QTest::newRow("a tile of Taipei") << u"/tiles/15/27449/14018.png"_qs << 200;
        QTest::newRow("the world") << u"/tiles/0/0/0.png"_qs << 200;
        QTest::newRow("outside its zoom level") << u"/tiles/3/8/0.png"_qs << 404;
        QTest::newRow("too deep") << u"/tiles/25/0/0.png"_qs << 404;
        QTest::newRow("not numbers") << u"/tiles/a/b/c.png"_qs << 404;
        QTest::newRow("climbing out") << u"/tiles/../images/x.png"_qs << 404;
    }
    void mapTilesAreDrawnPngs()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        const Answer answer = call("GET", path);
        QCOMPARE(answer.status, status);
        // The refused rows end here, as they have no picture to decode.
        if (status != 200)
            return;
        QCOMPARE(answer.contentType, QByteArray("image/png"));
        const QImage tile = QImage::fromData(answer.body, "PNG");
        QCOMPARE(tile.size(), QSize(256, 256));
    }

    // Every listing answers with its USDT price: its own, or its price at the fixed rate of its currency.
    void everyProductIsPricedInUsdt()
    {
        qsizetype seen = 0;
        qsizetype listed = 0;
        // Products on sale and off sale are searched separately and in full. The counts of both
        // are added up and compared at the end.
        for (const char *status : {"ON_SALE", "OFF_SALE"}) {
            for (int page = 1;; ++page) {
                const Json answer = call("POST", u"/api/products/search"_qs,
                                         QByteArray::fromStdString(porlu::api::dumpJson(
                                             Json{{"page", page}, {"size", 100}, {"status", status}})))
                                        .json();
                for (const Json &product : answer["content"]) {
                    QVERIFY2(product.contains("priceUsdt") && product["priceUsdt"].is_number(),
                             qPrintable(QString::number(product["id"].get<qint64>())));
                    QVERIFY(product["priceUsdt"].get<double>() > 0);
                    ++seen;
                }
                // The page number grows without a limit, so this is what ends the loop. An answer
                // without the field counts as the last page; otherwise a broken answer would keep
                // the loop running for ever.
                if (answer.value("last", true)) {
                    // Every page repeats the total, so it is added once for each status, on the
                    // last page. The comparison below would show a product left out or given
                    // twice.
                    listed += answer.value("totalElements", qsizetype(0));
                    break;
                }
            }
        }
        // The seed's catalogue and the creators' products.
        QCOMPARE(seen, listed);
        QVERIFY(seen >= 200);
        // 890 TWD at 32 to the USDT; a USDT listing keeps its price.
        const auto product = porlu::api::Product::fromJson(call("GET", u"/api/products/5001"_qs).json());
        QVERIFY(product && product->priceUsdt);
        // 890 / 32 = 27.8125, rounded to two places. The cart and the order previews in the tests
        // below build on this rounded number.
        QCOMPARE(product->priceUsdt->toDouble(), 27.81);
        const auto usdt = porlu::api::Product::fromJson(call("GET", u"/api/products/5058"_qs).json());
        QVERIFY(usdt && usdt->priceUsdt);
        QCOMPARE(usdt->priceUsdt->toDouble(), 15.9);
    }

    // A cart line and its store's group carry what the buyer pays in USDT, the amounts the checkout charges.
    void cartLinesCarryTheirSettlement()
    {
        const QString token = text(signIn("buyer"), "token");
        const Json added =
            call("POST", u"/api/cart/add"_qs, R"({"productId":5001,"quantity":2,"sku":""})", token).json();
        const auto line = porlu::api::CartItemResponse::fromJson(added);
        QVERIFY(line);
        QCOMPARE(line->currency, std::optional<QString>(u"TWD"_qs));
        QCOMPARE(line->settlementCurrency, std::optional<QString>(u"USDT"_qs));
        QCOMPARE(line->settlementUnitPrice->toDouble(), 27.81);
        // The unit price is rounded first and then multiplied: 2 * 27.81 = 55.62. Starting from
        // the unrounded total, 1780 / 32 = 55.625, could end a cent higher, and the cart would
        // then disagree with the checkout.
        QCOMPARE(line->settlementSubtotal->toDouble(), 55.62);

        const Json groups = call("GET", u"/api/cart/grouped-by-seller"_qs, {}, token).json();
        QCOMPARE(groups.size(), std::size_t(1));
        const auto group = porlu::api::CartGroupBySeller::fromJson(groups[0]);
        QVERIFY(group);
        QCOMPARE(group->settlementCurrency, std::optional<QString>(u"USDT"_qs));
        QCOMPARE(group->settlementSellerSubtotal->toDouble(), 55.62);
        QCOMPARE(group->storeName, std::optional<QString>(u"木木選物 Mumu Select"_qs));
        QCOMPARE(group->items.size(), 1);
        QCOMPARE(group->items[0].settlementSubtotal->toDouble(), 55.62);

        const Json items = Json::array({Json{{"cartItemId", added["id"]}, {"productId", 5001}, {"quantity", 2}}});
        const Json plan =
            call("POST", u"/api/orders/cart-checkout/plan"_qs,
                 QByteArray::fromStdString(porlu::api::dumpJson(Json{{"addressId", 7101}, {"items", items}})), token)
                .json();
        // The checkout works the amount out on its own request, from the address and the items. It
        // has to arrive at the 55.62 that the cart showed.
        QCOMPARE(plan["groups"][0]["productSubtotalUsdt"].get<double>(), 55.62);
    }

    // The product page's fee of a delivery service, its offer to the buyer's address and the checkout's fee
    // for that address are one number.
    void oneFeeTableForTheProductPageAndTheCheckout_data()
    {
        QTest::addColumn<QString>("serviceType");
        QTest::addColumn<QString>("offerKey");
        QTest::addColumn<qint64>("addressId");
        QTest::addColumn<double>("fee");
        // The offer's key and the service type are two names for the same delivery: one indexes
        // the product's shipping options, the other its table of fees. The address must be of the
        // matching kind, a home for the first row and a pickup store for the second.
        QTest::newRow("home delivery") << u"HOME_DELIVERY"_qs << u"homeDelivery"_qs << qint64(7101) << 3.2;
        QTest::newRow("7-ELEVEN pickup") << u"SEVEN_ELEVEN"_qs << u"sevenEleven"_qs << qint64(7102) << 1.9;
    }
    void oneFeeTableForTheProductPageAndTheCheckout()
    {
        QFETCH(QString, serviceType);
        QFETCH(QString, offerKey);
        QFETCH(qint64, addressId);
        QFETCH(double, fee);
        const QString token = text(signIn("buyer"), "token");
        const Json product = call("GET", u"/api/products/5001"_qs, {}, token).json();
        QCOMPARE(product["pickupServiceTypeFees"][serviceType.toStdString()].get<double>(), fee);
        QCOMPARE(product["shippingOptions"][offerKey.toStdString()][0]["shippingFee"].get<double>(), fee);
        // The offer names its place, a pickup store by the store.
        const Json offered = product["shippingOptions"][offerKey.toStdString()][0]["addresses"][0];
        QCOMPARE(offered["addressId"].get<qint64>(), addressId);
        QVERIFY(offered.contains("fullAddress") && offered["fullAddress"].is_string());
        // Applies to the pickup row alone; for the home delivery the first half is already true.
        // starts_with shows that the store's name leads the address.
        QVERIFY(serviceType != u"SEVEN_ELEVEN"_qs
                || offered["fullAddress"].get<std::string>().starts_with("7-ELEVEN 松仁門市"));
        // The page's lowest fee is the lowest of the table.
        QCOMPARE(product["shippingFee"].get<double>(), 1.9);
        const Answer preview = call("POST", u"/api/orders/checkout-preview"_qs,
                                    QByteArray::fromStdString(porlu::api::dumpJson(
                                        Json{{"productId", 5001}, {"quantity", 1}, {"addressId", addressId}})),
                                    token);
        QCOMPARE(preview.status, 200);
        const auto checked = porlu::api::CheckoutPreflightResponse::fromJson(preview.json());
        QVERIFY(checked && checked->pricing && checked->pricing->shippingFeeUsdt);
        QCOMPARE(checked->pricing->shippingFeeUsdt->toDouble(), fee);
        // Product price plus the row's fee: 27.81 + 3.2 = 31.01 for the home delivery and 27.81 +
        // 1.9 = 29.71 for the pickup. No other charge may enter the amount.
        QCOMPARE(checked->pricing->orderAmountUsdt->toDouble(), 27.81 + fee);
    }

    // An order's detail, placed now or seeded, carries its lines, its store by name and the delivery the buyer
    // chose; the orders list carries the same store.
    void anOrderInFullForNewAndSeededOrders_data()
    {
        QTest::addColumn<QString>("seededId");
        QTest::addColumn<QString>("storeName");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("serviceType");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sku");
        QTest::addColumn<double>("unitPrice");
        // An empty first column means that the test places the order itself; the other rows name
        // an order of the seed. An empty SKU means that the SKU is not checked.
        QTest::newRow("placed at a pickup store")
            << QString() << u"小島日常 Islet Daily"_qs << u"7-ELEVEN 松仁門市"_qs << u"SEVEN_ELEVEN"_qs
            << u"Reflective dog leash 1.5m"_qs << u"Blue / 1.5m"_qs << 15.9;
        QTest::newRow("seeded, two lines, pickup store")
            << u"SO20262"_qs << u"Retro Lens 二手攝影"_qs << u"7-ELEVEN 松仁門市"_qs << u"SEVEN_ELEVEN"_qs
            << u"手沖咖啡豆 Pour-over beans"_qs << QString() << 12.5;
        QTest::newRow("seeded, home delivery")
            << u"SO20261"_qs << u"木木選物 Mumu Select"_qs << u"松仁路 100 號"_qs << u"HOME_DELIVERY"_qs
            << u"泰式奶茶 Thai milk tea"_qs << QString() << 3.2;
    }
    void anOrderInFullForNewAndSeededOrders()
    {
        QFETCH(QString, seededId);
        QFETCH(QString, storeName);
        QFETCH(QString, place);
        QFETCH(QString, serviceType);
        QFETCH(QString, title);
        QFETCH(QString, sku);
        QFETCH(double, unitPrice);
        const QString token = text(signIn("buyer"), "token");
        // The new order takes 2 pieces, so the unit price of 15.9 can't be confused with the
        // line's amount, and the sum of units further down has something to add up.
        const QString id = seededId.isEmpty() ? placeOrder(token, 5058, 2, sku, 7102) : seededId;
        QVERIFY(!id.isEmpty());
        const auto result = orderDetail(token, id);
        QVERIFY(result && result->order);
        const porlu::api::Order &order = *result->order;
        QVERIFY(order.store);
        QCOMPARE(order.store->name, storeName);
        // The delivery service is compared in the spelling it has in the JSON, which is how the
        // rows give it.
        QCOMPARE(order.pickupServiceType->wireText(), serviceType);
        QVERIFY(!result->orderItems.isEmpty());
        const porlu::api::OrderItem &line = result->orderItems.first();
        QCOMPARE(line.productTitle, std::optional<QString>(title));
        QCOMPARE(line.unitPriceUsdt->toDouble(), unitPrice);
        QVERIFY(line.quantity.value_or(0) >= 1);
        if (!sku.isEmpty())
            QCOMPARE(line.selectedSku, std::optional<QString>(sku));
        qint64 units = 0;
        for (const porlu::api::OrderItem &each : result->orderItems) {
            QVERIFY(each.productTitle && !each.productTitle->isEmpty());
            QVERIFY(each.lineAmountUsdt);
            units += each.quantity.value_or(0);
            // Every line's picture is one the sandbox serves.
            QVERIFY(each.productImage && each.productImage->startsWith(m_sandbox->origin()));
            const Answer picture = call("GET", each.productImage->mid(m_sandbox->origin().size()));
            QCOMPARE(picture.status, 200);
            QVERIFY(!QImage::fromData(picture.body, "PNG").isNull());
        }
        // The order's own quantity counts the pieces over all its lines, not the lines. The new
        // order has one line and a quantity of 2.
        QCOMPARE(units, order.quantity);
        QVERIFY(result->deliveryDetail);
        QCOMPARE(result->deliveryDetail->orderId, id);
        QCOMPARE(result->deliveryDetail->receiverName, std::optional<QString>(u"林小安"_qs));
        QVERIFY2(result->deliveryDetail->shippingAddress.contains(place),
                 qPrintable(result->deliveryDetail->shippingAddress));

        // The orders list names the same store.
        const porlu::api::PageOrder all = buyerOrders(token, R"({"page":0,"size":100})");
        // Looked up by id, because a seeded order may stand anywhere in the list. The request's
        // size of 100 is larger than the number of the buyer's orders, so one page holds them all.
        const auto listed = std::find_if(all.content.begin(), all.content.end(),
                                         [&id](const porlu::api::Order &each) { return each.id == id; });
        QVERIFY(listed != all.content.end());
        QVERIFY(listed->store);
        QCOMPARE(listed->store->name, storeName);
    }

    // The seller ships the new order, the buyer confirms receipt: the order is received on its card, in the
    // completed tab's search and on its detail, where receipt is no longer offered and a return is.
    void aConfirmedOrderReadsAsReceivedEverywhere()
    {
        const QString buyer = text(signIn("buyer"), "token");
        const QString seller4 = text(signIn("seller4"), "token");
        const QString id = placeOrder(buyer, 5058, 1, u"Orange / 1.5m"_qs, 7102);
        QVERIFY(!id.isEmpty());
        // Gives back the bare status, so that the steps below read as a sequence of attempts on
        // the same order. An empty token sends no Authorization header.
        const auto ship = [this, &id](const QByteArray &carrier, const QString &token) {
            return call("POST", u"/api/orders/ship/logistics"_qs,
                        "{\"orderId\":\"" + id.toUtf8() + "\",\"shippingCompany\":\"" + carrier
                            + "\",\"trackingNumber\":\"7-11 886001\"}",
                        token)
                .status;
        };
        const auto confirm = [this, &id](const QString &token) {
            return call("POST", u"/api/orders/confirm"_qs,
                        "{\"orderId\":\"" + id.toUtf8() + "\",\"remark\":\"買家確認收貨\"}", token)
                .status;
        };
        // Not yet shipped, nothing to receive; only the order's own seller ships it, once, by a known carrier.
        QCOMPARE(confirm(buyer), 400);
        // Buyer and foreign seller get 404, not 403: to an account that may not ship it, the order
        // does not exist. The unknown carrier is tried with the right seller, so that the 400 is
        // about the carrier.
        QCOMPARE(ship("SEVEN_ELEVEN", buyer), 404);
        QCOMPARE(ship("SEVEN_ELEVEN", text(signIn("seller"), "token")), 404);
        QCOMPARE(ship("PIGEON", seller4), 400);
        QCOMPARE(ship("SEVEN_ELEVEN", {}), 401);
        QCOMPARE(ship("SEVEN_ELEVEN", seller4), 200);
        // Shipping again is refused, as is confirming again below. Each step is open just once and
        // in this order: placed, shipped, received.
        QCOMPARE(ship("SEVEN_ELEVEN", seller4), 400);
        const auto shipped = orderDetail(buyer, id);
        QVERIFY(shipped && shipped->order);
        QCOMPARE(shipped->order->status, porlu::api::OrderStatusEnum::SHIPPED);
        QVERIFY(shipped->order->shippingCompany
                == porlu::api::OrderShippingCompanyEnum(porlu::api::OrderShippingCompanyEnum::SEVEN_ELEVEN));

        QCOMPARE(confirm(buyer), 200);
        QCOMPARE(confirm(buyer), 400);
        // The completed tab asks for these statuses, and finds the order first.
        const porlu::api::PageOrder completed =
            buyerOrders(buyer, R"({"page":0,"size":10,"status":["DELIVERY_COMPLETED"]})");
        QVERIFY(!completed.content.isEmpty());
        QCOMPARE(completed.content.first().id, id);
        QCOMPARE(completed.content.first().status, porlu::api::OrderStatusEnum::DELIVERY_COMPLETED);
        // The order must have left the list of shipped ones. The check reads the first entry, so
        // it needs the seed to hold another shipped order of this buyer.
        QVERIFY(buyerOrders(buyer, R"({"page":0,"size":10,"status":["SHIPPED"]})").content.first().id != id);
        const auto received = orderDetail(buyer, id);
        QVERIFY(received && received->order);
        QCOMPARE(received->order->status, porlu::api::OrderStatusEnum::DELIVERY_COMPLETED);
        QStringList codes;
        for (const porlu::api::OrderActionState &action : received->availableActions)
            codes << (action.code ? action.code->toString() : QString());
        // The list must hold this one action and no other, so an offer to confirm receipt again
        // would fail here as well.
        QCOMPARE(codes, QStringList{u"REQUEST_RETURN"_qs});
        QVERIFY(received->deliveryDetail && received->deliveryDetail->deliveredAt);
    }

    // The orders list is newest first, a just placed order at its head.
    void orderListsAreNewestFirst()
    {
        const QString token = text(signIn("buyer"), "token");
        // Moves the clock on so that the new order is clearly later than what was there before.
        // One minute is well within the token's 600 seconds, and the session stays usable.
        m_now += 60;
        const QString id = placeOrder(token, 5001, 1, QString(), 7101);
        QVERIFY(!id.isEmpty());
        const porlu::api::PageOrder all = buyerOrders(token, R"({"page":0,"size":100})");
        // The buyer's seeded orders and the new one. An order added to the seed for this buyer
        // changes this number.
        QCOMPARE(all.content.size(), 47);
        QCOMPARE(all.content.first().id, id);
        for (qsizetype i = 1; i < all.content.size(); ++i)
            QVERIFY2(all.content[i - 1].createdAt.toQDateTime() >= all.content[i].createdAt.toQDateTime(),
                     qPrintable(all.content[i].id));
        const porlu::api::PageOrder pending =
            buyerOrders(token, R"({"page":0,"size":3,"status":["PENDING_SHIPMENT"]})");
        // The order must hold under a filter too, and with a small page: sorting after cutting the
        // page to 3 could lose the newest one.
        QCOMPARE(pending.content.first().id, id);
    }

    // "Search products by ID": a keyword that is a product's id finds it.
    void keywordSearchMatchesAProductsId_data()
    {
        QTest::addColumn<QByteArray>("keyword");
        QTest::addColumn<qint64>("found");
        QTest::newRow("an id") << QByteArray("5058") << qint64(5058);
        // Blanks at either end are ignored, as a pasted id may bring them along.
        QTest::newRow("an id with blanks") << QByteArray(" 5001 ") << qint64(5001);
    }
    void keywordSearchMatchesAProductsId()
    {
        QFETCH(QByteArray, keyword);
        QFETCH(qint64, found);
        const Json page = call("POST", u"/api/products/search"_qs, "{\"keyword\":\"" + keyword + "\"}").json();
        // Exactly one match, although the digits could also occur in other fields. The request
        // after this one takes the first three digits of 5058 and must find nothing, so ids are
        // compared whole.
        QCOMPARE(page["totalElements"].get<int>(), 1);
        QCOMPARE(page["content"][0]["id"].get<qint64>(), found);
        // Part of an id is no id.
        QCOMPARE(call("POST", u"/api/products/search"_qs, R"({"keyword":"505"})").json()["totalElements"].get<int>(),
                 0);
    }
};

// Creates the main function with an application object and runs the private slots that return
// nothing and take no arguments, in the order of their declaration. The include below is needed
// because a class with Q_OBJECT defined in a .cpp file has its generated code compiled in with it.
QTEST_MAIN(SandboxServerTest)
#include "tst_sandbox_server.moc"
