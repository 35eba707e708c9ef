// The sandbox's stand-in for Google over loopback HTTP, as the program and the system browser meet it: the sign-in
// methods offer Google, the authorisation address is the sandbox's own consent page, whose answers redirect to the
// program's link with a one-time token id or with an error, and the token id is exchanged once for a session of
// the seeded buyer; bad requests get error records the client reads.
#include "sandbox_marketplace.h"

#include "porlu/api/json_parse.h"

#include "test_paths.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

using porlu::api::Json;
using porlu::sandbox::SandboxMarketplace;
using porlu::sandbox::SandboxOptions;

namespace {

// A link without a query or a trailing slash, because the allowed sign-in rebuilds it from scheme,
// host and path alone and compares the result with this text.
const QString kRedirect = QStringLiteral("com.porlumarket.oauth://oauth2callback");

// What one call brought back. A status of 0 means that no HTTP answer came, so a comparison with
// 200, 302 or 400 fails on it.
struct SandboxGoogleRoadAnswer {
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QByteArray location;
    // A body that doesn't parse becomes a null Json, which message() turns into an empty text.
    Json json() const { return porlu::api::tryParseJson(body).value_or(Json()); }
    QString message() const
    {
        // Each step is tested before the text is read, so an HTML page, a record without a message
        // and a message that isn't text all give an empty string, and the caller's contains()
        // check then fails.
        const Json record = json();
        return record.is_object() && record.contains("message") && record["message"].is_string()
                   ? QString::fromStdString(record["message"].get<std::string>())
                   : QString();
    }
};

// Builds a complete request, so a row of the bad requests can spoil one value and leave the others
// good. Going through Json also escapes whatever the state holds.
QByteArray authorizeBody(const QString &redirect, const QString &state, const QString &platform)
{
    return QByteArray::fromStdString(porlu::api::dumpJson(Json{{"redirectUri", redirect.toStdString()},
                                                               {"state", state.toStdString()},
                                                               {"scope", "openid email profile"},
                                                               {"platform", platform.toStdString()}}));
}

// The id is always sent as JSON text. The row that needs a number there writes its body by hand.
QByteArray tokenBody(const QString &tokenId)
{
    return QByteArray::fromStdString(porlu::api::dumpJson(Json{{"tokenId", tokenId.toStdString()}}));
}

} // namespace

// Each test runs against its own sandbox and walks some or all of one road: authorise() asks for a
// consent page, answerPage() presses one of its links and returns the program's link, and api()
// exchanges the token id found in it. The helpers return an empty value when a step fails rather
// than stopping the test, so the checks that follow are what report the failure.
class SandboxGoogleRoadTest : public QObject
{
    Q_OBJECT

    qint64 m_now = QDateTime::currentSecsSinceEpoch();
    // Declared after m_now, and so destroyed before it: the sandbox's clock function reads that
    // member through `this`.
    std::unique_ptr<SandboxMarketplace> m_sandbox;
    QStringList m_log;
    QNetworkAccessManager m_nam;

    // The browser does not follow the redirect itself: the link it ends on is the program's.
    SandboxGoogleRoadAnswer call(const QByteArray &method, const QString &address, const QByteArray &body = {})
    {
        QNetworkRequest request{QUrl(address)};
        // With the manual policy a 302 arrives as the answer itself, leaving its status and
        // Location to be read. answerPage() depends on both.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // The test is for null, not for empty: the default argument is a null array, so a GET
        // without a body carries no content type.
        if (!body.isNull())
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        QNetworkReply *reply = m_nam.sendCustomRequest(request, method, body);
        QEventLoop loop;
        // Connecting after the request is sent loses nothing, since the reply works asynchronously
        // and needs the event loop below to finish.
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Ends the wait after ten seconds even if no answer comes. The loop is the timer's
        // context, so once this call has returned a leftover timer does nothing.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        SandboxGoogleRoadAnswer answer;
        // Without an HTTP answer the attribute is an invalid variant, and toInt() makes 0 of it.
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        answer.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        answer.location = reply->rawHeader("Location");
        reply->deleteLater();
        return answer;
    }

    // For the JSON side only, which lies under /api. The consent pages sit directly under the
    // origin and are fetched with call().
    SandboxGoogleRoadAnswer api(const QString &path, const QByteArray &body)
    {
        return call("POST", m_sandbox->origin() + u"/api"_qs + path, body);
    }

    // The consent page's address for a new sign-in with `state`.
    QString authorise(const QString &state)
    {
        const SandboxGoogleRoadAnswer answer =
            api(u"/auth/oauth2/authorize/google"_qs, authorizeBody(kRedirect, state, u"desktop"_qs));
        // Both the HTTP status and the record's own success flag must agree. The empty address
        // returned otherwise makes the next request end with status 0.
        if (answer.status != 200 || !answer.json().value("success", false))
            return {};
        return QString::fromStdString(answer.json()["data"].value("authorizationUrl", std::string()));
    }

    // The link the consent page's answer redirects to.
    QUrl answerPage(const QString &pageAddress, const QString &decision)
    {
        // Reading the page doesn't use up the sign-in: one test fetches the same page before
        // coming here and still needs a 200. Only following one of its links answers it.
        const SandboxGoogleRoadAnswer page = call("GET", pageAddress);
        if (page.status != 200)
            return {};
        const QString html = QString::fromUtf8(page.body);
        // For "allow" this looks for id="allow" href=" exactly, so the page must write href right
        // after id, with one space and double quotes. Another order of attributes gives an empty
        // link.
        const QString marker = u"id=\""_qs + decision + u"\" href=\""_qs;
        const qsizetype at = html.indexOf(marker);
        if (at < 0)
            return {};
        const qsizetype start = at + marker.size();
        QString href = html.mid(start, html.indexOf(u'"', start) - start);
        // In HTML the separator is written as an entity. Sent unchanged, `a=1&amp;b=2` would name
        // its second parameter `amp;b`.
        href.replace(u"&amp;"_qs, u"&"_qs);
        // The page's href is a path, so the origin goes in front of it.
        const SandboxGoogleRoadAnswer redirect = call("GET", m_sandbox->origin() + href);
        if (redirect.status != 302)
            return {};
        return QUrl(QString::fromUtf8(redirect.location));
    }

private Q_SLOTS:
    void init()
    {
        SandboxOptions options;
        options.password = u"google-road-pass"_qs;
        options.seedDir = porlu::test::sandboxSeedDir();
        options.heartbeatIntervalMs = 0;
        // The sandbox asks for the time through this function, so a test lets things expire by
        // adding seconds to m_now instead of waiting. init() doesn't set the clock back; a new
        // sandbox simply starts at the time reached.
        options.now = [this] { return m_now; };
        m_sandbox = std::make_unique<SandboxMarketplace>(options);
        QString error;
        QVERIFY2(m_sandbox->loadSeed(&error), qPrintable(error));
        // Cleared after the seed is loaded and before the signal is connected, so the list holds
        // only lines logged from here on.
        m_log.clear();
        connect(m_sandbox.get(), &SandboxMarketplace::logLine, this, [this](const QString &line) { m_log << line; });
        // Port 0 lets the system choose a free one, so origin() is of use only after this call.
        QVERIFY(m_sandbox->listen(0));
    }

    // Qt Test also runs this after a failed test, so open sign-ins and token ids never reach the
    // next one.
    void cleanup() { m_sandbox.reset(); }

    void theSignInMethodsOfferGoogle()
    {
        const SandboxGoogleRoadAnswer answer = call("GET", m_sandbox->origin() + u"/api/auth/login-methods"_qs);
        QCOMPARE(answer.status, 200);
        const Json methods = answer.json()["data"];
        QVERIFY(methods.is_array());
        // Exactly one method is expected: offering a second one in the sandbox fails here.
        QCOMPARE(methods.size(), size_t(1));
        QCOMPARE(methods[0].value("type", std::string()), std::string("GOOGLE_OAUTH2"));
        QVERIFY(methods[0].value("available", false));
    }

    void anAllowedSignInExchangesItsTokenIdOnceForTheBuyer()
    {
        // The state holds characters that have a meaning in a query. Put into the link unescaped,
        // it would be read back as `st`, followed by a separate parameter `te with spaces`.
        const QString state = u"st&te with spaces=1"_qs;
        const QString page = authorise(state);
        QVERIFY2(page.startsWith(m_sandbox->origin() + u"/oauth2/google/authorize?"_qs), qPrintable(page));
        const SandboxGoogleRoadAnswer consent = call("GET", page);
        QCOMPARE(consent.status, 200);
        QVERIFY(consent.contentType.startsWith("text/html"));
        QVERIFY(consent.body.contains("buyer"));

        const QUrl link = answerPage(page, u"allow"_qs);
        QCOMPARE(link.scheme() + u"://"_qs + link.host() + link.path(), kRedirect);
        const QUrlQuery query(link);
        // Full decoding gives back the original characters, where the default form may leave some
        // percent-encoded. QUrlQuery doesn't read a plus sign as a space, so the link must carry
        // spaces as %20.
        QCOMPARE(query.queryItemValue(u"state"_qs, QUrl::FullyDecoded), state);
        QVERIFY(!query.hasQueryItem(u"error"_qs));
        const QString tokenId = query.queryItemValue(u"tokenId"_qs, QUrl::FullyDecoded);
        QVERIFY(tokenId.size() >= 32);
        // The page answers once.
        QCOMPARE(call("GET", page).status, 400);

        const SandboxGoogleRoadAnswer exchanged = api(u"/auth/oauth2/token/by-token-id"_qs, tokenBody(tokenId));
        QCOMPARE(exchanged.status, 200);
        const Json data = exchanged.json()["data"];
        QCOMPARE(data.value("username", std::string()), std::string("buyer"));
        QCOMPARE(data.value("tokenType", std::string()), std::string("Bearer"));
        QVERIFY(!data.value("accessToken", std::string()).empty());
        QVERIFY(!data.value("refreshToken", std::string()).empty());
        QVERIFY(data["userId"].is_number_integer());
        QVERIFY(data["userRole"].is_string());
        // The session is a real one: the account reads itself with the access token.
        QNetworkRequest me{QUrl(m_sandbox->origin() + u"/api/auth/me"_qs)};
        // This request is built by hand because call() has no way to send an Authorization header.
        me.setRawHeader("Authorization", "Bearer " + QByteArray::fromStdString(data["accessToken"].get<std::string>()));
        QNetworkReply *reply = m_nam.get(me);
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();

        // Once only.
        const SandboxGoogleRoadAnswer again = api(u"/auth/oauth2/token/by-token-id"_qs, tokenBody(tokenId));
        // The first exchange used the id up, and the second gets the same error as an id that was
        // never issued.
        QCOMPARE(again.status, 400);
        QVERIFY2(again.message().contains(u"invalid_token_id"_qs), again.body.constData());
    }

    void aRefusalRedirectsWithAnErrorAndNoToken()
    {
        const QString page = authorise(u"refusing"_qs);
        const QUrl link = answerPage(page, u"refuse"_qs);
        const QUrlQuery query(link);
        QCOMPARE(link.scheme(), u"com.porlumarket.oauth"_qs);
        QCOMPARE(query.queryItemValue(u"error"_qs), u"access_denied"_qs);
        QCOMPARE(query.queryItemValue(u"state"_qs), u"refusing"_qs);
        QVERIFY(!query.hasQueryItem(u"tokenId"_qs));
        // The list compares whole entries, so the two leading spaces belong to the expected line.
        QVERIFY(m_log.contains(u"  Google sign-in refused on the consent page"_qs));
    }

    void anExpiredTokenIdOrConsentPageIsRefused()
    {
        const QString page = authorise(u"late"_qs);
        // Eleven minutes, 660 seconds, must be past the life of an unanswered consent page.
        m_now += 11 * 60;
        QCOMPARE(call("GET", page).status, 400);

        // The first request has expired, so a new one is started at the moved time, and its token
        // id is then aged by six minutes, 360 seconds.
        const QString fresh = authorise(u"later"_qs);
        const QString tokenId = QUrlQuery(answerPage(fresh, u"allow"_qs)).queryItemValue(u"tokenId"_qs);
        // Without this check an empty token id would also be refused below, and the test would
        // pass without showing any expiry.
        QVERIFY(!tokenId.isEmpty());
        m_now += 6 * 60;
        const SandboxGoogleRoadAnswer late = api(u"/auth/oauth2/token/by-token-id"_qs, tokenBody(tokenId));
        QCOMPARE(late.status, 400);
        QVERIFY(late.message().contains(u"invalid_token_id"_qs));
    }

    void badRequestsGetErrorRecords_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // A fragment the error message must contain, not the whole message.
        QTest::addColumn<QString>("says");
        QTest::newRow("unregistered redirect")
            << u"/auth/oauth2/authorize/google"_qs
            << authorizeBody(u"https://elsewhere.example/cb"_qs, u"s"_qs, u"desktop"_qs) << u"invalid_redirect_uri"_qs;
        QTest::newRow("unknown platform") << u"/auth/oauth2/authorize/google"_qs
                                          << authorizeBody(kRedirect, u"s"_qs, u"phone"_qs) << u"invalid_platform"_qs;
        QTest::newRow("empty state") << u"/auth/oauth2/authorize/google"_qs
                                     << authorizeBody(kRedirect, QString(), u"desktop"_qs) << u"state"_qs;
        // The body is not empty but a JSON array, which parses and yet isn't the object the
        // request calls for.
        QTest::newRow("no body") << u"/auth/oauth2/authorize/google"_qs << QByteArray("[]") << u"needed"_qs;
        QTest::newRow("unknown token id")
            << u"/auth/oauth2/token/by-token-id"_qs << tokenBody(u"deadbeef"_qs) << u"invalid_token_id"_qs;
        QTest::newRow("token id not text")
            << u"/auth/oauth2/token/by-token-id"_qs << QByteArray("{\"tokenId\":5}") << u"needed"_qs;
    }

    void badRequestsGetErrorRecords()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, says);
        const SandboxGoogleRoadAnswer answer = api(path, body);
        QCOMPARE(answer.status, 400);
        QVERIFY2(answer.message().contains(says), answer.body.constData());
        // Only the presence of the code is checked; its value is left open.
        QVERIFY(answer.json().contains("code"));
    }

    void anUnknownConsentPageSaysSoAsAPage()
    {
        const SandboxGoogleRoadAnswer answer =
            call("GET", m_sandbox->origin() + u"/oauth2/google/authorize?request=nothing"_qs);
        QCOMPARE(answer.status, 400);
        QVERIFY(answer.contentType.startsWith("text/html"));
        // The decision address is tried directly, without a page before it. An unknown request
        // must not produce a Location, or the browser would be sent on to a link nobody asked for.
        const SandboxGoogleRoadAnswer decision =
            call("GET", m_sandbox->origin() + u"/oauth2/google/consent?request=nothing&decision=allow"_qs);
        QCOMPARE(decision.status, 400);
        QVERIFY(decision.location.isEmpty());
    }
};

QTEST_MAIN(SandboxGoogleRoadTest)
#include "tst_sandbox_google_road.moc"
