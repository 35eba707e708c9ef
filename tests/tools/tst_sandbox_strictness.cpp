// The sandbox as strict as a real server: every token it issues is its own, wrong passwords and e-mail codes
// are limited per account, a body above the stated size is refused before it is held, and a storefront home
// is held to the dialect's rules when it is saved and when it is approved.
#include "sandbox_test_support.h"

#include "features/store/domain/storefront_home_template_policy.h"

#include "localizations_scope.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using porlu::api::Json;
using porlu::test::kSandboxTestPassword;
using porlu::test::SandboxAnswer;
using porlu::test::SandboxSession;

namespace {

// Reads a text from the answer's "data" object when there is one and from the top level otherwise,
// so {"data":{"token":"a"}} and {"token":"a"} both give a. A missing key, a value that is not a
// string and a null Json all give an empty string, which callers test with isEmpty.
QString sandboxStrictnessTextOf(const Json &json, const char *key)
{
    // contains has to come first: on a const Json, operator[] may only be used with a key that
    // exists. Both branches are const lvalues, so the reference binds without a copy.
    const Json &data = json.contains("data") && json["data"].is_object() ? json["data"] : json;
    return data.contains(key) && data[key].is_string() ? QString::fromStdString(data[key].get<std::string>())
                                                       : QString();
}

// Splits a token of the form header.payload.signature and parses the payload. The signature is not
// checked here. Anything without exactly three parts, or whose payload is not JSON, gives a null
// Json, on which contains is false.
Json sandboxStrictnessClaimsOf(const QString &token)
{
    const QList<QByteArray> parts = token.toLatin1().split('.');
    if (parts.size() != 3)
        return {};
    // The payload uses the URL alphabet, with - and _ in place of + and /. Qt's default decoding
    // would skip those two characters and garble the claims.
    return porlu::api::tryParseJson(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding)).value_or(Json());
}

// What the tests need from one HTTP answer. The status stays 0 when no answer came in time, and
// retryAfter is empty when the header is absent, so either fails a comparison with the expected
// value.
struct Exchange {
    int status = 0;
    QByteArray retryAfter;
    QByteArray body;
};

} // namespace

// The tests talk to the sandbox over HTTP while holding its clock: m_now is the time in seconds
// the server is given, and it moves only when a test adds to it. Limits of a minute can so be
// checked to the second without waiting. Codes sent by e-mail are read from the log lines gathered
// in m_log.
class SandboxStrictnessTest : public QObject
{
    Q_OBJECT

    qint64 m_now = 0;
    // Declared after m_now and therefore destroyed before it, so the clock function handed to
    // start never outlives the value it reads.
    SandboxSession m_session;
    QNetworkAccessManager m_nam;
    // The marketplace's log lines in the order they came. lastEmailCode takes the newest code from
    // them, so the order must be kept.
    QStringList m_log;

    // A JSON POST whose answer's Retry-After is kept.
    Exchange post(const QString &path, const QByteArray &body)
    {
        QNetworkRequest request(QUrl(m_session.origin() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        QNetworkReply *reply = m_nam.post(request, body);
        // The server runs in this process, so waiting must keep events flowing; a blocking wait
        // would stop the server that has to answer.
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Gives up after ten seconds. The status attribute is then missing and reads as 0, so the
        // test fails instead of hanging. With the loop as its receiver, a timer left over from a
        // fast answer does nothing once the loop is gone.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        Exchange exchange;
        exchange.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        exchange.retryAfter = reply->rawHeader("Retry-After");
        exchange.body = reply->readAll();
        // The status, header and body are copied out above, so the reply can go when the event
        // loop next gets to it.
        reply->deleteLater();
        return exchange;
    }

    // What the server (in this process, so the event loop runs meanwhile) answers to raw bytes, up to the
    // end of the connection.
    QByteArray rawExchange(const QByteArray &sent)
    {
        const QUrl origin(m_session.origin());
        QTcpSocket socket;
        QByteArray received;
        // Collects what arrives while the wait below runs the event loop. The handlers are
        // connected before connectToHost so that no signal is missed.
        connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
        connect(&socket, &QTcpSocket::connected, &socket, [&] { socket.write(sent); });
        socket.connectToHost(origin.host(), static_cast<quint16>(origin.port()));
        // connectToHost leaves the unconnected state at once, so this wait ends only when the
        // connection has closed or failed. On a timeout the text returned does not start with an
        // HTTP status line, so the caller's check fails and prints why.
        if (!porlu::test::waitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 10000))
            return "the connection stayed open: " + received;
        // Picks up bytes still in the socket's buffer when the connection closed.
        return received + socket.readAll();
    }

    // A JSON request with the bearer token when one is given, whose answer's Retry-After is kept.
    Exchange send(const QByteArray &method, const QString &path, const QByteArray &body, const QString &token)
    {
        QNetworkRequest request(QUrl(m_session.origin() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        // An empty token sends no Authorization header at all, so callers can pass QString() to
        // ask as a guest.
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        QNetworkReply *reply = m_nam.sendCustomRequest(request, method, body);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        Exchange exchange;
        exchange.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        exchange.retryAfter = reply->rawHeader("Retry-After");
        exchange.body = reply->readAll();
        reply->deleteLater();
        return exchange;
    }

    // One check of a code or a secret on the road named, for the seller's account and address (the binding
    // road: the buyer's account and an address nobody has).
    Exchange checkSecret(const QString &road, const QString &given, const QString &token)
    {
        // The roads differ in where the secret travels: in a JSON body for sign-in, binding and
        // password change, in the query for verification and reset. A road that matches no name
        // below falls through to the password change, which is the "old password" row.
        const QByteArray code = given.toLatin1();
        if (road == u"password")
            return post(u"/api/auth/login"_qs, passwordBody("username", "seller", given));
        if (road == u"sign-in code")
            return post(u"/api/auth/email-login/verify"_qs,
                        "{\"email\":\"seller@example.com\",\"verificationCode\":\"" + code + "\"}");
        if (road == u"binding code")
            return send("POST", u"/api/auth/bind-email"_qs,
                        "{\"email\":\"nobody@example.net\",\"verificationCode\":\"" + code + "\"}", token);
        if (road == u"verification code")
            return send("POST", u"/api/auth/email-verification/verify?email=seller%40example.com&code="_qs + given, {},
                        token);
        if (road == u"reset code")
            return post(u"/api/auth/reset-password-with-code?email=seller%40example.com&code="_qs + given, {});
        // The new password is valid and confirmed, so the old one is the only thing that can be
        // refused. Callers give only wrong old passwords here; a right one would change the
        // password that later sign-ins use.
        return send("POST", u"/api/auth/change-password"_qs,
                    "{\"oldPassword\":\"" + code
                        + "\",\"newPassword\":\"fresh-pass-1\",\"confirmNewPassword\":"
                          "\"fresh-pass-1\"}",
                    token);
    }

    // Asks the road's code for the address of checkSecret; empty when none is logged.
    QString sendCode(const QString &road, const QString &token)
    {
        Exchange sent;
        QString email = u"seller@example.com"_qs;
        if (road == u"sign-in code") {
            sent = post(u"/api/auth/email-login/send-code"_qs, "{\"email\":\"seller@example.com\"}");
        } else if (road == u"binding code") {
            email = u"nobody@example.net"_qs;
            // The same path serves two roads: with a signed-in account's token and an address
            // nobody has, it sends the binding code; without a token, in the last branch, it sends
            // the reset code for the seller's address.
            sent = send("POST", u"/api/auth/forgot-password?email=nobody%40example.net"_qs, {}, token);
        } else if (road == u"verification code") {
            sent = send("POST", u"/api/auth/email-verification/resend?email=seller%40example.com"_qs, {}, token);
        } else {
            sent = post(u"/api/auth/forgot-password?email=seller%40example.com"_qs, {});
        }
        // The log is read only after a 200. After a refusal it could still hold an older code for
        // the address, which would pass for a new one.
        return sent.status == 200 ? lastEmailCode(email) : QString();
    }

    // Joins the pieces without escaping, so names and passwords must not contain quotes or
    // backslashes. The field is the JSON key the account is named by, "username" or "email".
    QByteArray passwordBody(const QByteArray &field, const QByteArray &name, const QString &password)
    {
        return "{\"" + field + "\":\"" + name + "\",\"password\":\"" + password.toLatin1() + "\"}";
    }

    QString lastEmailCode(const QString &email)
    {
        QString code;
        for (const QString &line : std::as_const(m_log)) {
            if (line.contains(u"code for "_qs + email + u": "_qs))
                code = line.section(u": "_qs, -1);
        }
        return code;
    }

private Q_SLOTS:
    void init()
    {
        // Starts at the real time but then stands still: requests that follow without a change of
        // m_now all fall in the same second for the server.
        m_now = QDateTime::currentSecsSinceEpoch();
        // Without this, a code logged in an earlier row could be taken for one sent in this row.
        m_log.clear();
        QString error;
        // The function reads m_now anew at each call, so a later m_now += 60 is seen by the
        // running server without restarting it.
        QVERIFY2(m_session.start(&error, [this] { return m_now; }), qPrintable(error));
        // Has to be in place before a test asks for a code, as lastEmailCode finds only lines
        // logged from here on.
        connect(&m_session.marketplace(), &porlu::sandbox::SandboxMarketplace::logLine, this,
                [this](const QString &line) { m_log << line; });
    }
    void cleanup() { m_session.stop(); }

    // Two sign-ins and a refresh of each in one second: four access tokens, each its own and each accepted.
    void tokensOfOneSecondAreAllDifferent()
    {
        // m_now does not move in this test, so times of issue cannot tell the tokens apart; the
        // difference has to come from the jti claim, gathered in a second set.
        QSet<QString> tokens;
        QSet<std::string> ids;
        for (int signIn = 0; signIn < 2; ++signIn) {
            const Exchange signedIn =
                post(u"/api/auth/login"_qs, passwordBody("username", "buyer", kSandboxTestPassword));
            QCOMPARE(signedIn.status, 200);
            const Json result = porlu::api::tryParseJson(signedIn.body).value_or(Json());
            const QString access = sandboxStrictnessTextOf(result, "token");
            const QString refresh = sandboxStrictnessTextOf(result, "refreshToken");
            // The refresh token goes where the access token usually does, as the bearer token, and
            // the request has no body.
            const SandboxAnswer renewed = m_session.call("POST", u"/api/auth/refresh-token"_qs, {}, refresh);
            QCOMPARE(renewed.status, 200);
            const QString renewedAccess = sandboxStrictnessTextOf(renewed.json(), "token");
            for (const QString &token :
                 {access, refresh, renewedAccess, sandboxStrictnessTextOf(renewed.json(), "refreshToken")}) {
                QVERIFY(!token.isEmpty());
                tokens.insert(token);
                const Json claims = sandboxStrictnessClaimsOf(token);
                // get<std::string> throws on any other type, so presence and type are checked
                // first.
                QVERIFY(claims.contains("jti") && claims["jti"].is_string());
                ids.insert(claims["jti"].get<std::string>());
            }
            // Asked after the refresh: renewing must not end the access token issued before it.
            QCOMPARE(m_session.call("GET", u"/api/auth/me"_qs, {}, access).status, 200);
            QCOMPARE(m_session.call("GET", u"/api/auth/me"_qs, {}, renewedAccess).status, 200);
        }
        // Two rounds of four tokens, access and refresh from the sign-in and again from the
        // renewal, make 8. One repeated token or jti would leave its set smaller.
        QCOMPARE(tokens.size(), qsizetype(8));
        QCOMPARE(ids.size(), std::size_t(8));
    }

    // In the two password rows the road is also the JSON key of the login body, so its text cannot
    // be changed freely.
    void wrongAttemptsAreLimitedPerAccount_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("password by user name") << u"username"_qs;
        QTest::newRow("password by e-mail") << u"email"_qs;
        QTest::newRow("e-mail code") << u"code"_qs;
    }

    // Five wrong attempts in a minute are answered 401; then every attempt of that account, the right one too,
    // is answered 429 with the seconds left, while another account signs in; a minute after the first wrong
    // attempt the right one is accepted.
    void wrongAttemptsAreLimitedPerAccount()
    {
        QFETCH(QString, road);
        const QString email = u"seller@example.com"_qs;
        // One attempt on the row's road, with the right secret or a wrong one. Both kinds take the
        // same path and name, so they count against the same account.
        const auto attempt = [&](bool right) {
            if (road == u"code") {
                QString code = lastEmailCode(email);
                // Picks a code that is certain to be wrong: 000000, or 111111 should 000000 be the
                // one that was sent.
                if (!right)
                    code = code == u"000000" ? u"111111"_qs : u"000000"_qs;
                return post(u"/api/auth/email-login/verify"_qs, "{\"email\":\"" + email.toLatin1()
                                                                    + "\",\"verificationCode\":\"" + code.toLatin1()
                                                                    + "\"}");
            }
            // The user name is written with a capital here; the accepted sign-in at the end shows
            // that its case does not matter.
            const QByteArray name = road == u"email" ? email.toLatin1() : QByteArray("Seller");
            return post(u"/api/auth/login"_qs,
                        passwordBody(road.toLatin1(), name, right ? kSandboxTestPassword : u"wrong-pass"_qs));
        };
        // Sent before the first attempt, at the same clock time. The second code further down
        // depends on that: it is asked for exactly 60 seconds later.
        if (road == u"code")
            QCOMPARE(post(u"/api/auth/email-login/send-code"_qs, "{\"email\":\"seller@example.com\"}").status, 200);

        // The wrong attempts fall at seconds 0, 5, 10, 15 and 20, and the clock stands at 25 when
        // the loop ends.
        for (int wrong = 0; wrong < 5; ++wrong) {
            QCOMPARE(attempt(false).status, 401);
            m_now += 5;
        }
        const Exchange limited = attempt(false);
        QCOMPARE(limited.status, 429);
        // The window is 60 seconds from each wrong attempt. The first was at 0 and it is now 25,
        // so 60 - 25 = 35 seconds remain.
        QCOMPARE(limited.retryAfter, QByteArray("35"));
        const Exchange rightButLimited = attempt(true);
        QCOMPARE(rightButLimited.status, 429);
        // Still 35: an attempt refused with 429 is not counted as another wrong one and does not
        // push the end of the wait back.
        QCOMPARE(rightButLimited.retryAfter, QByteArray("35"));
        // Another account is not held back by this one's attempts.
        QVERIFY(!m_session.signIn("buyer").isEmpty());

        // The clock is now at 59, the last second in which the first wrong attempt still counts,
        // so even the right secret is refused with 1 second left.
        m_now += 34;
        QCOMPARE(attempt(true).status, 429);
        QCOMPARE(attempt(true).retryAfter, QByteArray("1"));
        m_now += 1; // the first wrong attempt leaves the window: four remain, one more may be tried
        // Wrong tries threw the code away: a new one is sent, a minute after the first.
        if (road == u"code")
            QCOMPARE(post(u"/api/auth/email-login/send-code"_qs, "{\"email\":\"seller@example.com\"}").status, 200);
        const Exchange accepted = attempt(true);
        QCOMPARE(accepted.status, 200);
        // A 200 alone would not show a sign-in; the answer must hold an access token too.
        QVERIFY(!sandboxStrictnessTextOf(porlu::api::tryParseJson(accepted.body).value_or(Json()), "token").isEmpty());
    }

    void everyCheckOfASecretIsLimited_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("wrongStatus");
        QTest::addColumn<QByteArray>("account");   // the account the road's secret or address belongs to
        QTest::addColumn<bool>("holdsPassword"); // whether the same limit holds back its password sign-in
        // Roads that sign someone in answer a wrong secret with 401, the others with 400. Only the
        // two roads that check the password itself share their limit with the password sign-in.
        QTest::newRow("password sign-in") << u"password"_qs << 401 << QByteArray("seller") << true;
        QTest::newRow("e-mail sign-in code") << u"sign-in code"_qs << 401 << QByteArray("seller") << false;
        QTest::newRow("binding code") << u"binding code"_qs << 400 << QByteArray("buyer") << false;
        QTest::newRow("verification code") << u"verification code"_qs << 400 << QByteArray("seller") << false;
        QTest::newRow("password reset code") << u"reset code"_qs << 400 << QByteArray("seller") << false;
        QTest::newRow("old password of a change") << u"old password"_qs << 400 << QByteArray("seller") << true;
    }

    // Five wrong codes or secrets in a minute, on any road, and every further check of that account or
    // address on that road is answered 429 with the seconds left; a wrong password holds back the account's
    // password sign-in too, a wrong code only its own road for that address; another account is never held.
    void everyCheckOfASecretIsLimited()
    {
        QFETCH(QString, road);
        QFETCH(int, wrongStatus);
        QFETCH(QByteArray, account);
        QFETCH(bool, holdsPassword);
        // Signed in before the wrong tries, because on the password roads a new sign-in is refused
        // once the limit is reached, and several roads need a token for each check.
        const QString token = m_session.signIn(account);
        QVERIFY(!token.isEmpty());
        for (int wrong = 0; wrong < 5; ++wrong) {
            // The guesses run from 000000 to 000004. No code is sent in this test, so none of them
            // can happen to be right.
            QCOMPARE(checkSecret(road, u"00000%1"_qs.arg(wrong), token).status, wrongStatus);
            m_now += 1;
        }
        const Exchange limited = checkSecret(road, u"000009"_qs, token);
        QCOMPARE(limited.status, 429);
        // Five tries one second apart leave the clock at 5, so the first leaves the 60-second
        // window in 55 seconds.
        QCOMPARE(limited.retryAfter, QByteArray("55"));
        // Uses the right password, so a 429 can only come from the shared limit and a 200 shows
        // that the code road has a limit of its own.
        const Exchange signIn = post(u"/api/auth/login"_qs, passwordBody("username", account, kSandboxTestPassword));
        QCOMPARE(signIn.status, holdsPassword ? 429 : 200);
        if (holdsPassword)
            QCOMPARE(signIn.retryAfter, QByteArray("55"));
        else
            QCOMPARE(checkSecret(road, u"000011"_qs, token).status, 429); // the road itself stays held
        // Picks whichever of the two accounts the row did not use, so the check is of an account
        // without a wrong try.
        QVERIFY(!m_session.signIn(account == "buyer" ? "seller" : "buyer").isEmpty());
        if (road == u"binding code") {
            // The address is held back too, for whichever account tries it.
            const QString other = m_session.signIn("seller2");
            // A different account with a valid token gets 429 on its first try, so wrong tries are
            // counted for the address as well as for the signed-in account.
            QCOMPARE(checkSecret(road, u"000010"_qs, other).status, 429);
        }
        // Together with the 5 seconds above this makes 60, when the first wrong try drops out. The
        // sign-in works with the unchanged password, on the password-change road too.
        m_now += 55;
        QCOMPARE(post(u"/api/auth/login"_qs, passwordBody("username", account, kSandboxTestPassword)).status, 200);
    }

    void noCodeOrNameReachesAnotherAccount_data()
    {
        QTest::addColumn<QString>("attack");
        QTest::newRow("five wrong e-mail codes for a differently written address") << u"e-mail codes"_qs;
        QTest::newRow("five wrong sign-ins as the unknown name #1007") << u"unknown name"_qs;
        QTest::newRow("an anonymous forgot-password request") << u"forgot password"_qs;
    }

    // What anyone can do without the account's secrets: slowed down for that address or name, never the
    // account's own password sign-in, its pending verification code or its resend.
    void noCodeOrNameReachesAnotherAccount()
    {
        QFETCH(QString, attack);
        if (attack == u"e-mail codes") {
            for (int wrong = 0; wrong < 5; ++wrong) {
                // The address is in capitals and ends with a blank. The sixth try below writes it
                // plainly and is refused with 429, so all spellings share one count.
                QCOMPARE(post(u"/api/auth/email-login/verify"_qs,
                              R"({"email":"BUYER@example.com ","verificationCode":"00000)" + QByteArray::number(wrong)
                                  + R"("})")
                             .status,
                         401);
            }
            // The road is slowed down for the address however it is written...
            QCOMPARE(post(u"/api/auth/email-login/verify"_qs,
                          R"({"email":"buyer@example.com","verificationCode":"000009"})")
                         .status,
                     429);
            // ...and the account signs in with its password, again and again.
            for (int again = 0; again < 2; ++again) {
                // The first pass runs while the code road is still held, as the clock has not
                // moved since the wrong tries; the second runs a minute later.
                QCOMPARE(post(u"/api/auth/login"_qs, passwordBody("username", "buyer", kSandboxTestPassword)).status,
                         200);
                m_now += 60;
            }
        } else if (attack == u"unknown name") {
            // The clock stands still, so all six tries fall in one minute: five are answered 401
            // and the sixth 429, even though no account has this name.
            for (int wrong = 0; wrong < 5; ++wrong)
                QCOMPARE(post(u"/api/auth/login"_qs, passwordBody("username", "#1007", u"wrong-pass"_qs)).status, 401);
            QCOMPARE(post(u"/api/auth/login"_qs, passwordBody("username", "#1007", u"wrong-pass"_qs)).status, 429);
            // Account 1007 is seller4, whose own key no name reaches.
            QCOMPARE(post(u"/api/auth/login"_qs, passwordBody("username", "seller4", kSandboxTestPassword)).status,
                     200);
        } else {
            const QString token = m_session.signIn("seller");
            QVERIFY(!token.isEmpty());
            // Must be read here: the forgot-password request below logs another code for the same
            // address, and lastEmailCode would then return that one.
            const QString pending = sendCode(u"verification code"_qs, token);
            QCOMPARE(pending.size(), 6);
            QCOMPARE(post(u"/api/auth/forgot-password?email=seller%40example.com"_qs, {}).status, 200);
            // The pending verification code still holds...
            QCOMPARE(checkSecret(u"verification code"_qs, pending, token).status, 200);
            // ...and a forgot-password request does not hold back the account's next resend.
            m_now += 60;
            // Asked in the same second as the resend below. If the two roads shared one throttle
            // for the address, this request would make the resend fail with 429.
            QCOMPARE(post(u"/api/auth/forgot-password?email=seller%40example.com"_qs, {}).status, 200);
            QCOMPARE(send("POST", u"/api/auth/email-verification/resend?email=seller%40example.com"_qs, {}, token).status,
                     200);
        }
    }

    void aCodeIsThrownAwayAfterThreeWrongTries_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("wrongTries");
        QTest::addColumn<bool>("accepted");
        // Two rows for each of the four roads, eight in all. addRow takes a printf-style format,
        // so the names are built from the road and tell the rows apart in the output.
        for (const QString &road :
             {u"sign-in code"_qs, u"binding code"_qs, u"verification code"_qs, u"reset code"_qs}) {
            QTest::addRow("%s after two wrong tries", qPrintable(road)) << road << 2 << true;
            QTest::addRow("%s after three wrong tries", qPrintable(road)) << road << 3 << false;
        }
    }

    void aCodeIsThrownAwayAfterThreeWrongTries()
    {
        QFETCH(QString, road);
        QFETCH(int, wrongTries);
        QFETCH(bool, accepted);
        // The same accounts checkSecret expects: the buyer binds the address nobody has, while the
        // other roads work on the seller's own address.
        const QString token = m_session.signIn(road == u"binding code" ? "buyer" : "seller");
        const QString code = sendCode(road, token);
        // sendCode gives an empty string when the request was refused or nothing was logged, so
        // this stops the test before it guesses from a code that does not exist.
        QCOMPARE(code.size(), 6);
        // At most three wrong tries are made, below the five that bring a 429, so a refusal of the
        // right code afterwards comes from the code having been thrown away and not from the
        // limit.
        for (int wrong = 0; wrong < wrongTries; ++wrong) {
            // Counts on from the real code and wraps at a million, padded to six digits: for
            // 999999 the guesses are 000000, 000001 and 000002. The offset is 1 to 3, so a guess
            // never equals the code.
            const QString guess = u"%1"_qs.arg((code.toInt() + 1 + wrong) % 1000000, 6, 10, QChar(u'0'));
            QVERIFY(checkSecret(road, guess, token).status >= 400);
        }
        // Compares two truth values, because the status of a refusal differs between the roads;
        // only whether the answer is 200 matters.
        QCOMPARE(checkSecret(road, code, token).status == 200, accepted);
    }

    void sendingCodesIsThrottled_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("e-mail sign-in code")
            << u"/api/auth/email-login/send-code"_qs << QByteArray("{\"email\":\"seller@example.com\"}") << false;
        // The same answers are expected for an address nobody has as for the seller's.
        QTest::newRow("e-mail sign-in code to an unknown address")
            << u"/api/auth/email-login/send-code"_qs << QByteArray("{\"email\":\"nobody@example.net\"}") << false;
        QTest::newRow("password reset code")
            << u"/api/auth/forgot-password?email=seller%40example.com"_qs << QByteArray() << false;
        // The path of the reset row but with a token, which makes it the binding road; the
        // signedIn column is what separates the two.
        QTest::newRow("binding code") << u"/api/auth/forgot-password?email=nobody%40example.net"_qs << QByteArray()
                                      << true;
        QTest::newRow("verification code")
            << u"/api/auth/email-verification/resend?email=seller%40example.com"_qs << QByteArray() << true;
    }

    // One code a minute to an address on each road; the refusal says when the next may be asked for.
    void sendingCodesIsThrottled()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, signedIn);
        // For the guest rows the token is empty, and send then leaves the Authorization header
        // out.
        const QString token = signedIn ? m_session.signIn("seller") : QString();
        QCOMPARE(send("POST", path, body, token).status, 200);
        m_now += 20;
        const Exchange throttled = send("POST", path, body, token);
        QCOMPARE(throttled.status, 429);
        // The code was sent at 0 and the clock is at 20, so 40 seconds remain. At 60 the next
        // request is served, so the refused one did not start the minute over.
        QCOMPARE(throttled.retryAfter, QByteArray("40"));
        m_now += 40;
        QCOMPARE(send("POST", path, body, token).status, 200);
    }

    // A declared body above the stated size, or a chunk that would take one above it, is answered 413 before
    // any of it is read; a body within it is served.
    void bodiesAboveTheStatedSizeAreRefused_data()
    {
        QTest::addColumn<QByteArray>("head");
        // One byte over the limit, the smallest size that must be refused: 16777217 against the
        // 16777216 named in the refusal.
        const QByteArray over = QByteArray::number(porlu::http::HttpLimits().maxBodyBytes + 1);
        QTest::newRow("declared length") << "POST /api/products/search HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                            "application/json\r\nContent-Length: "
                                                + over + "\r\n\r\n";
        // Chunk sizes are written in hexadecimal, so 16777217 is sent as 1000001. No total length
        // is declared here, so the size line is all the server has to go by.
        QTest::newRow("chunk size")
            << "POST /api/products/search HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                   + QByteArray::number(porlu::http::HttpLimits().maxBodyBytes + 1, 16) + "\r\n";
    }

    void bodiesAboveTheStatedSizeAreRefused()
    {
        QFETCH(QByteArray, head);
        // Only the head, or the head and a chunk's size line, is sent; not one byte of the body
        // follows. A server that waited for the body would leave the connection open and run into
        // rawExchange's timeout.
        const QByteArray answer = rawExchange(head);
        QVERIFY2(answer.startsWith("HTTP/1.1 413 "), answer.left(200).constData());
        QVERIFY2(answer.contains("request body over 16777216 bytes"), answer.constData());
        // One within the limit is served as ever.
        QByteArray padded = "{\"page\":1,\"size\":4,\"keyword\":\"\",\"padding\":\"" + QByteArray(1 << 20, 'a') + "\"}";
        // The body is a little over 1048576 bytes, a sixteenth of the limit, and its extra
        // "padding" key does not keep the search from being served.
        QCOMPARE(m_session.call("POST", u"/api/products/search"_qs, padded).status, 200);
    }

    // Each row names the server's verdict and the client's separately. No row has the client
    // refusing what the server accepts, so a text that passes on the server is never stopped by
    // the client's check.
    void storefrontHomeIsHeldToTheRulesWhenSaved_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("clientRefuses"); // what the client's own check says of the same text
        // A home without a product list is refused, so the rows carry this one unless the list is
        // their subject. That way a refused row fails for the markup it is named after.
        const QString list = u"<porlu-product-list limit=\"4\"></porlu-product-list>"_qs;
        QTest::newRow("clean") << u"<section><h1>Hi</h1></section>"_qs + list << false << false;
        QTest::newRow("script") << list + u"<script>alert(1)</script>"_qs << true << true;
        QTest::newRow("script after a no-break space") << list + u"<\u00A0SCRIPT src=x></script>"_qs << true << true;
        QTest::newRow("iframe") << list + u"<iframe src=\"https://example.com\"></iframe>"_qs << true << true;
        QTest::newRow("form") << list + u"<form action=\"/x\"></form>"_qs << true << true;
        QTest::newRow("fetch call") << list + u"<p onclick=\"fetch ('/api')\">x</p>"_qs << true << true;
        QTest::newRow("XMLHttpRequest") << list + u"<p>new XMLHttpRequest</p>"_qs << true << true;
        QTest::newRow("own checkout") << list + u"<p onclick=\"checkout()\">x</p>"_qs << true << true;
        QTest::newRow("outside payment") << list + u"<a href=\"https://www.paypal.com/pay\">Pay</a>"_qs << true << true;
        QTest::newRow("action without type") << list + u"<porlu-action>Go</porlu-action>"_qs << true << true;
        QTest::newRow("action of an unknown type")
            << list + u"<porlu-action type=\"buy-now\">Go</porlu-action>"_qs << true << true;
        QTest::newRow("no product list") << u"<section><h1>Hi</h1></section>"_qs << true << true;
        // The text is not empty by length: it holds blanks, an ideographic space and a line break,
        // which must all count as nothing.
        QTest::newRow("only blanks") << u" \u3000\n "_qs << true << true;
        // The client shows no local file, but its check does not look for one: the server refuses it.
        QTest::newRow("image from a local file") << list + u"<img src=\"file:///etc/hosts\">"_qs << true << false;
        QTest::newRow("link to a local file") << list + u"<a href = 'FILE:/home/x'>x</a>"_qs << true << false;
        // The counterpart of the two rows above: the word matters in an address, not in the text
        // between tags.
        QTest::newRow("the word file: in the text") << list + u"<p>file: one</p>"_qs << false << false;
        // The markup as a browser reads it: references decoded, an allow-list of elements, attributes and
        // schemes. The client shows a home as source, so its check leaves these to the server.
        QTest::newRow("file: by a decimal reference")
            << list + u"<img src=\"&#102;ile:///etc/hosts\">"_qs << true << false;
        QTest::newRow("file: by hexadecimal references")
            << list + u"<a href=\"&#x66;&#X69;le:/home/x\">x</a>"_qs << true << false;
        QTest::newRow("javascript: link") << list + u"<a href=\"javascript:alert(1)\">x</a>"_qs << true << false;
        // Decoded, this is a blank, "java", a tab, "script" and a colon. Browsers drop the leading
        // blank and the tab from an address, which leaves javascript:.
        QTest::newRow("javascript: with a tab and a named colon")
            << list + u"<a href=\" java&Tab;script&colon;alert(1)\">x</a>"_qs << true << false;
        QTest::newRow("data: image") << list + u"<img src=data:image/svg+xml,x>"_qs << true << false;
        QTest::newRow("onclick") << list + u"<p onclick=\"alert(1)\">x</p>"_qs << true << false;
        QTest::newRow("onerror, unquoted") << list + u"<img src=x.png onerror=alert(1)>"_qs << true << false;
        QTest::newRow("onload") << u"<body onload=\"alert(1)\">"_qs + list + u"</body>"_qs << true << false;
        QTest::newRow("style url()") << list + u"<div style=\"background:url(https://t.example/p.gif)\">x</div>"_qs
                                     << true << false;
        // In a style, \72 is the letter r, and the blank after it only ends the escape, so the
        // value reads url(x.gif).
        QTest::newRow("style url() written with an escape")
            << list + u"<div style=\"background:u\\72 l(x.gif)\">x</div>"_qs << true << false;
        QTest::newRow("@import in a style element")
            << list + u"<style>@import 'https://t.example/a.css';</style>"_qs << true << false;
        QTest::newRow("object") << list + u"<object data=\"https://t.example/x\"></object>"_qs << true << false;
        QTest::newRow("embed") << list + u"<EMBED src=\"https://t.example/x\">"_qs << true << false;
        QTest::newRow("meta refresh") << u"<meta http-equiv=\"refresh\" content=\"0;url=https://t.example/\">"_qs + list
                                      << true << false;
        QTest::newRow("base") << u"<base href=\"https://t.example/\">"_qs + list << true << false;
        QTest::newRow("remote stylesheet")
            << u"<link rel=\"stylesheet\" href=\"https://t.example/a.css\">"_qs + list << true << false;
        QTest::newRow("svg") << list + u"<svg><a href=\"https://t.example\">x</a></svg>"_qs << true << false;
        // Markup an ordinary page needs must pass whole: a doctype, charset and viewport meta
        // elements, a title and a style element with an @media rule. It sets the limits of the
        // refusals for meta refresh and @import above.
        QTest::newRow("the editor's sample frame")
            << u"<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
               "content=\"width=device-width, initial-scale=1\"><title>Shop &amp; more</title><style>body { margin: "
               "0; } @media (max-width: 640px) { h1 { font-size: 30px; } }</style></head><body><section "
               "class=\"hero\"><h1>Hi</h1></section>"_qs
                   + list + u"</body></html>"_qs
            << false << false;
        QTest::newRow("http and https addresses")
            << list
                   + u"<a href=\"https://example.com/x\" target=\"_blank\" rel=\"noopener\">x</a>"
                     "<img src=\"HTTP://example.com/a.png\" alt=\"a\" width=\"40\">"_qs
            << false << false;
        QTest::newRow("relative addresses and placeholders")
            << u"<porlu-product-list limit=\"3\" card=\"custom\"><template><article class=\"pick\"><img "
               "src=\"{{product.imageUrl}}\" alt=\"{{product.title}}\"><a href=\"#top\">Top</a><a "
               "href=\"/store/7\">Store</a><porlu-action type=\"open-product\">Go</porlu-action></article>"
               "</template></porlu-product-list>"_qs
            << false << false;
        QTest::newRow("a plain inline style")
            << list + u"<div style=\"color:#17202a;padding:8px\">x</div>"_qs << false << false;
        QTest::newRow("handler words and references in the text")
            << list + u"<p>onclick=x &amp; javascript:y &#x1F375; <!-- <object> --></p>"_qs << false << false;
        // Styles as the style engine decodes them: an escape stands for its letter, in either case.
        QTest::newRow("url() with an escaped capital U")
            << list + u"<div style=\"background:\\55rl(http://t.example/p.gif)\">x</div>"_qs << true << false;
        // R is not a hexadecimal digit, so the backslash simply stands for the R itself and the
        // name reads uRL.
        QTest::newRow("url() with an escaped R and a capital L")
            << list + u"<div style=\"background:u\\RL(http://t.example/p.gif)\">x</div>"_qs << true << false;
        QTest::newRow("url() with a hexadecimal escape and its blank")
            << list + u"<div style=\"background:u\\52 l(http://t.example/p.gif)\">x</div>"_qs << true << false;
        QTest::newRow("expression() with an escaped capital S")
            << list + u"<div style=\"width:expre\\53sion(alert(1))\">x</div>"_qs << true << false;
        QTest::newRow("@import with an escape in a style element")
            << list + u"<style>@\\49mport 'https://t.example/a.css';</style>"_qs << true << false;
        QTest::newRow("URL() in capitals in a style element")
            << list + u"<style>p { background: URL(https://t.example/p.gif) }</style>"_qs << true << false;
        QTest::newRow("url() split by a comment")
            << list + u"<div style=\"background:u/**/rl(x.gif)\">x</div>"_qs << true << false;
        // Two decodings in a row: the reference 92 gives a backslash, and the style then reads \75
        // as u, so the value is url(x.gif). Decoding styles before references would miss it.
        QTest::newRow("url() with the escape written as a reference")
            << list + u"<div style=\"background:&#92;75rl(x.gif)\">x</div>"_qs << true << false;
        // Comments end where a browser ends them: what follows is markup.
        QTest::newRow("<!--> and an image with a handler")
            << list + u"<!--><img src=x onerror=alert(1)>"_qs << true << false;
        QTest::newRow("<!---> and an image with a handler")
            << list + u"<!---><img src=x onerror=alert(1)>"_qs << true << false;
        QTest::newRow("--!> and a javascript: link")
            << list + u"<!-- note --!><a href=\"javascript:alert(1)\">x</a> -->"_qs << true << false;
        QTest::newRow("<!--> and a javascript: link")
            << list + u"<!--><a href=\"javascript:alert(1)\">x</a>-->"_qs << true << false;
        // The list is there as text but not as an element. The client's check is content with the
        // text; the server is not.
        QTest::newRow("a product list only inside a comment")
            << u"<!-- <porlu-product-list limit=\"4\"></porlu-product-list> --><p>x</p>"_qs << true << false;
        // The title holds both "type=open-product" and a >, so a search of the source would find a
        // known type. The element's real type is buy-now.
        QTest::newRow("an action's type hidden in another attribute")
            << list + u"<porlu-action title=\"type=open-product>\" type=\"buy-now\">Go</porlu-action>"_qs << true
            << false;
        // An address that names another site says its scheme.
        QTest::newRow("protocol-relative link") << list + u"<a href=\"//t.example/x\">x</a>"_qs << true << false;
        // Unescaped, the address is \\t.example\p.png. Browsers read backslashes as slashes here,
        // so it names another site.
        QTest::newRow("protocol-relative image with backslashes")
            << list + u"<img src=\"\\\\t.example\\p.png\">"_qs << true << false;
        QTest::newRow("protocol-relative after a blank, a slash and a backslash")
            << list + u"<a href=\" /\\t.example/x\">x</a>"_qs << true << false;
        QTest::newRow("protocol-relative with a tab between the slashes")
            << list + u"<a href=\"/&Tab;/t.example/x\">x</a>"_qs << true << false;
        QTest::newRow("protocol-relative by a reference")
            << list + u"<a href=\"/&#47;t.example/x\">x</a>"_qs << true << false;
        QTest::newRow("protocol-relative payment service")
            << list + u"<a href=\"//www.paypal.com/pay\">Pay</a>"_qs << true << false;
        QTest::newRow("https: by a named colon to a payment service")
            << list + u"<a href=\"https&colon;//www.paypal.com/pay\">Pay</a>"_qs << true << false;
        // About 50000 characters, far below the 500000 allowed for a home, so the number of tags
        // is what gets it refused and not its length.
        QTest::newRow("more tags than a page needs") << list + u"<div>"_qs.repeated(10001) << true << false;
        // Near misses: what a browser reads as harmless stays allowed.
        QTest::newRow("an escape that spells a colour")
            << list + u"<div style=\"color:\\72 ed;BACKGROUND-COLOR:#fff\">x</div>"_qs << false << false;
        // A double slash names another site only at the start of an address; inside a path it is
        // part of the path.
        QTest::newRow("slashes in the text and in a path")
            << list + u"<p>// a note</p><a href=\"/store/7//x\">x</a><a href=\"https://example.com//x\">y</a>"_qs
            << false << false;
        QTest::newRow("a comment closed where it should be")
            << list + u"<!-- <img src=x onerror=alert(1)> --><p>x</p>"_qs << false << false;
    }

    void storefrontHomeIsHeldToTheRulesWhenSaved()
    {
        QFETCH(QString, html);
        QFETCH(bool, refused);
        QFETCH(bool, clientRefuses);
        // Needs no server: the client's own policy judges the same text first, so a row fails here
        // when the two sets of rules drift from what the columns say.
        QCOMPARE(
            !porlu::features::store::StorefrontHomeTemplatePolicy::validate(html, porlu::l10n::catalogue()).isValid(),
            clientRefuses);
        const QString seller = m_session.signIn("seller");
        Json body = Json::object();
        body["html"] = html.toStdString();
        const SandboxAnswer saved = m_session.call("PUT", u"/api/stores/my-storefront-home/draft"_qs,
                                                   QByteArray::fromStdString(porlu::api::dumpJson(body)), seller);
        QCOMPARE(saved.status, refused ? 400 : 200);
        // A record without a draft gives an empty string, so the comparison below works whether or
        // not the seller had one before.
        const std::string stored =
            m_session.call("GET", u"/api/stores/my-storefront-home"_qs, {}, seller).json().value("draftHtml", "");
        // Both directions in one check: an accepted text is stored unchanged, and a refused one
        // must not have reached the record.
        QCOMPARE(stored == html.toStdString(), !refused);
        if (refused) {
            // The code is compared so that a 400 for another reason, such as a malformed body or
            // the length limit, does not pass for a broken rule.
            QCOMPARE(saved.code(), u"STOREFRONT_HOME_RULES"_qs);
            QVERIFY(!sandboxStrictnessTextOf(saved.json(), "message").isEmpty());
        }
    }

    // The seeded submission holds a script and a local file: approving it is refused and it stays in review.
    void aHomeBreakingTheRulesIsNotApproved()
    {
        const QString admin = m_session.signIn("admin");
        const SandboxAnswer refused =
            m_session.call("POST", u"/api/admin/storefront-homes/1007/approve"_qs, "{}", admin);
        QCOMPARE(refused.status, 400);
        QCOMPARE(refused.code(), u"STOREFRONT_HOME_RULES"_qs);
        const QString message = sandboxStrictnessTextOf(refused.json(), "message");
        // Both findings have to be named in one message, so the check may not stop at the first
        // broken rule.
        QVERIFY2(message.contains(u"<script>"_qs) && message.contains(u"file:"_qs), qPrintable(message));
        QCOMPARE(m_session.call("GET", u"/api/storefront/home/1007"_qs).status, 404);
        const Json reviewing = m_session.call("GET", u"/api/admin/storefront-homes/reviewing"_qs, {}, admin).json();
        // The refused approval must leave the submission in the queue, which holds this one home.
        QCOMPARE(reviewing.size(), std::size_t(1));
        // The refusal must not block the way out either: the same submission can still be rejected
        // afterwards.
        QCOMPARE(m_session.call("POST", u"/api/admin/storefront-homes/1007/reject"_qs, "{}", admin).status, 200);
    }
};

// Defines main for a separate test program, which is why these tests share no session or clock
// with those of other test files.
QTEST_MAIN(SandboxStrictnessTest)
#include "tst_sandbox_strictness.moc"
