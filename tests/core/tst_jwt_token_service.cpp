#include "core/services/jwt_token_service.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace porlu::core;
using Json = nlohmann::ordered_json;

namespace {

// 2026-01-01T00:00:00Z, the "now" of every test.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);

QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// A token around a literal payload; header and signature are never read.
QString tokenWith(const QByteArray &payloadJson)
{
    return QString::fromLatin1("eyJhbGciOiJIUzI1NiJ9." + base64Url(payloadJson) + ".c2lnbmF0dXJl");
}

QByteArray expIn(qint64 seconds)
{
    return QByteArray::number(kNow.toSecsSinceEpoch() + seconds);
}

// JSON in its text form, for comparisons with readable failure messages.
QString dumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

QString jwtTokenServiceOrNone(const std::optional<QString> &text)
{
    return text.value_or(u"<none>"_qs);
}

} // namespace

class TestJwtTokenService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void malformedTokens_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("formatWarning");
        const QByteArray payload = base64Url(R"({"exp":)" + expIn(3600) + "}");
        QTest::newRow("two parts") << QString::fromLatin1("eyJhbGciOiJIUzI1NiJ9." + payload) << true;
        QTest::newRow("four parts") << QString::fromLatin1("a." + payload + ".b.c") << true;
        QTest::newRow("no dot") << u"garbage"_qs << true;
        QTest::newRow("bad base64") << u"a.!!!*.c"_qs << false;
        QTest::newRow("impossible base64 length") << u"a.abcde.c"_qs << false;
        QTest::newRow("not JSON") << tokenWith("exp: 12") << false;
        QTest::newRow("JSON array") << tokenWith("[1,2]") << false;
        QTest::newRow("invalid UTF-8") << tokenWith("{\"sub\":\"\xff\xfe\"}") << false;
        QTest::newRow("not Latin-1") << u"a.\u4e2d\u6587.c"_qs << false;
    }

    void malformedTokens()
    {
        QFETCH(QString, token);
        QFETCH(bool, formatWarning);
        if (formatWarning)
            QTest::ignoreMessage(QtWarningMsg, "Invalid JWT token format");
        else
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"^Failed to parse JWT token payload: "_qs));
        QVERIFY(!JwtTokenService::parseTokenPayload(token));

        // The other readers log the same failure again; only their answers matter here.
        QLoggingCategory::setFilterRules(u"JwtTokenService.warning=false\nJwtTokenService.critical=false"_qs);

        QVERIFY(!JwtTokenService::isTokenValid(token, kNow));
        QVERIFY(JwtTokenService::isTokenExpired(token, kNow));
        QVERIFY(JwtTokenService::isTokenExpiringSoon(token, kNow));
        QVERIFY(!JwtTokenService::getTokenExpiration(token));
        QVERIFY(!JwtTokenService::getUserIdFromToken(token));
        const Json info = JwtTokenService::getTokenInfo(token, kNow);
        QCOMPARE(dumped(info.at("isValid")), dumped(Json(false)));
        QVERIFY(info.at("payloadKeys").is_null());
        QVERIFY(info.at("remainingTime").is_null());
    }

    void emptyTokenIsNotValid() { QVERIFY(!JwtTokenService::isTokenValid(QString(), kNow)); }

    void payloadDecoding_data()
    {
        QTest::addColumn<QByteArray>("payload");
        // Lengths 1, 2 and 3 modulo 4 of the Base64 text, i.e. every amount of missing padding.
        QTest::newRow("pad 0") << QByteArray(R"({"a":"1"})");
        QTest::newRow("pad 1") << QByteArray(R"({"a":"12"})");
        QTest::newRow("pad 2") << QByteArray(R"({"a":"123"})");
        // Encodes to text with "-" and "_", which the standard alphabet spells "+" and "/".
        QTest::newRow("URL-safe alphabet") << QByteArray(R"({"a":"???>>>"})");
    }

    void payloadDecoding()
    {
        QFETCH(QByteArray, payload);
        const QString token = tokenWith(payload);
        const auto claims = JwtTokenService::parseTokenPayload(token);
        QVERIFY(claims);
        QCOMPARE(dumped(*claims), dumped(Json::parse(payload.toStdString())));
    }

    void expiration_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("hasExpiry");
        QTest::addColumn<bool>("logsFailure");
        const QByteArray exp = expIn(3600);
        QTest::newRow("integer") << QByteArray(R"({"exp":)" + exp + "}") << true << false;
        QTest::newRow("string of digits") << QByteArray(R"({"exp":")" + exp + R"("})") << true << false;
        QTest::newRow("decimal") << QByteArray(R"({"exp":)" + exp + ".0}") << false << false;
        QTest::newRow("exponent") << QByteArray(R"({"exp":1.7672292e9})") << false << false;
        QTest::newRow("word") << QByteArray(R"({"exp":"soon"})") << false << false;
        QTest::newRow("null") << QByteArray(R"({"exp":null})") << false << false;
        QTest::newRow("missing") << QByteArray(R"({"sub":"1"})") << false << false;
        QTest::newRow("beyond any date") << QByteArray(R"({"exp":99999999999999999})") << false << true;
        QTest::newRow("beyond 64 bits") << QByteArray(R"({"exp":18446744073709551615})") << false << true;
    }

    void expiration()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, hasExpiry);
        QFETCH(bool, logsFailure);
        if (logsFailure)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"^Failed to get token expiration: "_qs));
        const QString token = tokenWith(payload);
        const auto expiry = JwtTokenService::getTokenExpiration(token);
        QCOMPARE(expiry.has_value(), hasExpiry);
        if (hasExpiry) {
            QCOMPARE(*expiry, kNow.addSecs(3600));
            QCOMPARE(expiry->timeSpec(), Qt::UTC);
        }
        // A token without a readable expiry is never valid.
        QCOMPARE(JwtTokenService::isTokenValid(token, kNow), hasExpiry);
    }

    void expiryBoundaries_data()
    {
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("expiringSoon");
        QTest::newRow("301 s") << 301 << false << false;
        QTest::newRow("300 s") << 300 << false << true;
        QTest::newRow("1 s") << 1 << false << true;
        QTest::newRow("expires now") << 0 << false << true;
        QTest::newRow("expired 1 s ago") << -1 << true << true;
    }

    void expiryBoundaries()
    {
        QFETCH(int, secondsLeft);
        QFETCH(bool, expired);
        QFETCH(bool, expiringSoon);
        const QString token = tokenWith(R"({"exp":)" + expIn(secondsLeft) + "}");
        QCOMPARE(JwtTokenService::isTokenExpired(token, kNow), expired);
        QCOMPARE(JwtTokenService::isTokenExpiringSoon(token, kNow), expiringSoon);
        QCOMPARE(JwtTokenService::isTokenValid(token, kNow), !expired);
        QCOMPARE(JwtTokenService::getTokenRemainingTime(token, kNow), std::chrono::milliseconds(secondsLeft * 1000));
    }

    // The overloads without a time use the real UTC clock, whatever the local zone.
    void systemClockIsUtc()
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QVERIFY(JwtTokenService::isTokenValid(tokenWith(R"({"exp":)" + QByteArray::number(now + 60) + "}")));
        QVERIFY(!JwtTokenService::isTokenValid(tokenWith(R"({"exp":)" + QByteArray::number(now - 60) + "}")));
        QVERIFY(!JwtTokenService::isTokenExpiringSoon(tokenWith(R"({"exp":)" + QByteArray::number(now + 3600) + "}")));
    }

    void claims_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("role");
        QTest::newRow("sub before id") << QByteArray(R"({"id":9,"sub":7})") << u"7"_qs << u"<none>"_qs;
        QTest::newRow("user_id first") << QByteArray(R"({"sub":"s","userId":"u","user_id":42})") << u"42"_qs
                                       << u"<none>"_qs;
        QTest::newRow("null skipped") << QByteArray(
            R"({"user_id":null,"userId":"abc","role":null,"user_role":"SELLER"})")
                                      << u"abc"_qs << u"SELLER"_qs;
        QTest::newRow("role order") << QByteArray(R"({"userRole":"c","user_role":"b","role":"a","id":1})") << u"1"_qs
                                    << u"a"_qs;
        QTest::newRow("userRole only") << QByteArray(R"({"userRole":"ADMIN"})") << u"<none>"_qs << u"ADMIN"_qs;
        QTest::newRow("none") << QByteArray(R"({"name":"x"})") << u"<none>"_qs << u"<none>"_qs;
    }

    void claims()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, userId);
        QFETCH(QString, role);
        const QString token = tokenWith(payload);
        QCOMPARE(jwtTokenServiceOrNone(JwtTokenService::getUserIdFromToken(token)), userId);
        QCOMPARE(jwtTokenServiceOrNone(JwtTokenService::getUserRoleFromToken(token)), role);
    }

    void tokenInfo_data()
    {
        QTest::addColumn<qint64>("secondsLeft");
        QTest::addColumn<QString>("formatted");
        QTest::newRow("1 h 2 min 5 s") << qint64(3725) << u"1h 2m 5s"_qs;
        QTest::newRow("26 h") << qint64(26 * 3600 + 59) << u"26h 0m 59s"_qs;
        // Whole hours truncate towards zero; minutes and seconds stay within 0 to 59.
        QTest::newRow("expired 1 h 2 min 5 s ago") << qint64(-3725) << u"-1h 58m 55s"_qs;
    }

    void tokenInfo()
    {
        QFETCH(qint64, secondsLeft);
        QFETCH(QString, formatted);
        const QString token = tokenWith(R"({"sub":7,"exp":)" + expIn(secondsLeft) + R"(,"role":"BUYER"})");
        const Json info = JwtTokenService::getTokenInfo(token, kNow);

        std::vector<std::string> keys;
        for (const auto &item : info.items())
            keys.push_back(item.key());
        const std::vector<std::string> expectedKeys{"isValid",        "isExpired",     "isExpiringSoon",
                                                    "expirationTime", "remainingTime", "remainingTimeFormatted",
                                                    "userId",         "role",          "payloadKeys"};
        QCOMPARE(keys, expectedKeys);

        QCOMPARE(dumped(info.at("isValid")), dumped(Json(secondsLeft > 0)));
        QCOMPARE(dumped(info.at("isExpired")), dumped(Json(secondsLeft < 0)));
        QCOMPARE(dumped(info.at("remainingTime")), dumped(Json(secondsLeft)));
        QCOMPARE(QString::fromStdString(info.at("remainingTimeFormatted").get<std::string>()), formatted);
        QCOMPARE(dumped(info.at("expirationTime")),
                 dumped(Json(kNow.addSecs(secondsLeft).toString(Qt::ISODateWithMs).toStdString())));
        QVERIFY(info.at("expirationTime").get<std::string>().ends_with('Z'));
        QCOMPARE(dumped(info.at("userId")), dumped(Json("7")));
        QCOMPARE(dumped(info.at("role")), dumped(Json("BUYER")));
        QCOMPARE(dumped(info.at("payloadKeys")), dumped(Json::parse(R"(["sub","exp","role"])")));
    }

    void remainingTimeTruncatesToWholeSeconds()
    {
        const QString token = tokenWith(R"({"exp":)" + expIn(10) + "}");
        const Json info = JwtTokenService::getTokenInfo(token, kNow.addMSecs(1500));
        QCOMPARE(dumped(info.at("remainingTime")), dumped(Json(8)));
        QCOMPARE(dumped(info.at("remainingTimeFormatted")), dumped(Json("0h 0m 8s")));
    }
};

QTEST_GUILESS_MAIN(TestJwtTokenService)
#include "tst_jwt_token_service.moc"
