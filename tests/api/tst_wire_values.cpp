// Wire values, parameter encoding, body decoding and failure text forms: the pieces every record and
// endpoint stands on. Runs with TZ=Asia/Taipei (UTC+8) so local-versus-UTC slips show.
#include "porlu/api/api_client.h"
#include "porlu/api/api_exception.h"
#include "porlu/api/api_helper.h"
#include "porlu/api/auth.h"
#include "porlu/api/errors.h"
#include "porlu/api/json.h"
#include "porlu/api/wire_values.h"

#include <QtTest>

using namespace porlu::api;

Q_DECLARE_METATYPE(std::optional<QString>)

class TestWireValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queryComponentEncoding_data();
    void queryComponentEncoding();
    void pathSegmentEncoding();
    void collectionFormats_data();
    void collectionFormats();
    void parameterToStringForms();
    void dateTimeParse_data();
    void dateTimeParse();
    void dateTimeKeepsMicrosecondsAndUtcFlag();
    void dateTimeFromEpochMillis();
    void numberParse_data();
    void numberParse();
    void numberEqualityAcrossKinds();
    void doubleTextForm_data();
    void doubleTextForm();
    void typedReaders();
    void decodesBodyBytes_data();
    void decodesBodyBytes();
    void decodeBodyBytesRejectsMalformedText_data();
    void decodeBodyBytesRejectsMalformedText();
    void apiExceptionTextForms();
    void bearerAuth_data();
    void bearerAuth();
    void malformedJsonIsAFormatFailure();
};

void TestWireValues::queryComponentEncoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blank becomes plus") << "q"
                                        << "red shoes"
                                        << "q=red+shoes";
    QTest::newRow("ampersand and equals") << "a&b"
                                          << "x=y&z"
                                          << "a%26b=x%3Dy%26z";
    QTest::newRow("unreserved kept") << "k"
                                     << "A-z_0.9~"
                                     << "k=A-z_0.9~";
    QTest::newRow("non-ASCII as UTF-8 bytes") << "city" << QString::fromUtf8("台北") << "city=%E5%8F%B0%E5%8C%97";
    QTest::newRow("plus and percent") << "p"
                                      << "1+1%"
                                      << "p=1%2B1%25";
    QTest::newRow("empty value") << "e"
                                 << ""
                                 << "e=";
}

void TestWireValues::queryComponentEncoding()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE((QueryParam{name, value}.toString()), expected);
}

void TestWireValues::pathSegmentEncoding()
{
    QCOMPARE(encodePathSegment(u"a/b?c d"), QStringLiteral("a%2Fb%3Fc%20d"));
    QCOMPARE(encodePathSegment(u"~keep-._"), QStringLiteral("~keep-._"));
    QCOMPARE(encodePathSegment(QString::fromUtf8("é")), QStringLiteral("%C3%A9"));
}

void TestWireValues::collectionFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("default is csv, commas encoded") << "" << QStringList{"a b", "c"} << QStringList{"ids=a+b%2Cc"};
    QTest::newRow("csv") << "csv" << QStringList{"7", "9"} << QStringList{"ids=7%2C9"};
    QTest::newRow("ssv") << "ssv" << QStringList{"7", "9"} << QStringList{"ids=7+9"};
    QTest::newRow("tsv") << "tsv" << QStringList{"7", "9"} << QStringList{"ids=7%099"};
    QTest::newRow("pipes") << "pipes" << QStringList{"7", "9"} << QStringList{"ids=7%7C9"};
    QTest::newRow("unknown falls back to comma") << "weird" << QStringList{"7", "9"} << QStringList{"ids=7%2C9"};
    QTest::newRow("multi repeats the name") << "multi" << QStringList{"7", "9"} << QStringList{"ids=7", "ids=9"};
    QTest::newRow("empty list, default") << "" << QStringList{} << QStringList{"ids="};
    QTest::newRow("empty list, multi sends nothing") << "multi" << QStringList{} << QStringList{};
}

void TestWireValues::collectionFormats()
{
    QFETCH(QString, format);
    QFETCH(QStringList, items);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const auto &p : collectionQueryParams(format, QStringLiteral("ids"), QList<QString>(items)))
        got.append(p.toString());
    QCOMPARE(got, expected);
}

void TestWireValues::parameterToStringForms()
{
    QCOMPARE(parameterToString(std::optional<QString>()), QString());
    QCOMPARE(parameterToString(qint64(42)), QStringLiteral("42"));
    QCOMPARE(parameterToString(true), QStringLiteral("true"));
    QCOMPARE(parameterToString(2.5), QStringLiteral("2.5"));
    // A local date-time goes out as the same instant in UTC.
    const auto local = WireDateTime::fromFields(2024, 5, 1, 8, 30, 0, 0, 0, false);
    QCOMPARE(parameterToString(local), QStringLiteral("2024-05-01T00:30:00.000Z"));
    const auto withMicros = WireDateTime::fromFields(2024, 5, 1, 0, 0, 0, 1, 2, true);
    QCOMPARE(parameterToString(withMicros), QStringLiteral("2024-05-01T00:00:00.001002Z"));
    QCOMPARE(parameterToString(QDate(2024, 5, 1)), QStringLiteral("2024-05-01"));
}

void TestWireValues::dateTimeParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("utc");
    QTest::addColumn<QString>("iso"); // toUtc().toIso8601String()
    QTest::newRow("Z") << "2024-05-01T08:30:00Z" << true << true << "2024-05-01T08:30:00.000Z";
    QTest::newRow("offset") << "2024-05-01T08:30:00+08:00" << true << true << "2024-05-01T00:30:00.000Z";
    QTest::newRow("offset without colon") << "2024-05-01T08:30:00-0130" << true << true << "2024-05-01T10:00:00.000Z";
    QTest::newRow("local time") << "2024-05-01T08:30:00" << true << false << "2024-05-01T00:30:00.000Z";
    QTest::newRow("blank separator") << "2024-05-01 08:30:00.5Z" << true << true << "2024-05-01T08:30:00.500Z";
    QTest::newRow("date only is local midnight") << "2024-05-01" << true << false << "2024-04-30T16:00:00.000Z";
    QTest::newRow("compact") << "20240501T083000Z" << true << true << "2024-05-01T08:30:00.000Z";
    QTest::newRow("microseconds") << "2024-05-01T00:00:00.123456Z" << true << true << "2024-05-01T00:00:00.123456Z";
    QTest::newRow("nanoseconds cut") << "2024-05-01T00:00:00.1234567Z" << true << true << "2024-05-01T00:00:00.123456Z";
    QTest::newRow("hour and minute") << "2024-05-01T08:30Z" << true << true << "2024-05-01T08:30:00.000Z";
    QTest::newRow("month overflow carries") << "2024-13-01T00:00:00Z" << true << true << "2025-01-01T00:00:00.000Z";
    QTest::newRow("not a date") << "yesterday" << false << false << "";
    QTest::newRow("trailing garbage") << "2024-05-01T08:30:00Zx" << false << false << "";
    QTest::newRow("dot without digits") << "2024-05-01T08:30:00.Z" << false << false << "";
    QTest::newRow("empty") << "" << false << false << "";
    QTest::newRow("last instant") << "+275760-09-13T00:00:00Z" << true << true << "+275760-09-13T00:00:00.000Z";
    QTest::newRow("past the last instant") << "+275760-09-13T00:00:00.001Z" << false << false << "";
    QTest::newRow("six-digit year far out") << "+294248-01-01T00:00:00Z" << false << false << "";
    QTest::newRow("negative year far out") << "-999999-01-01" << false << false << "";
}

void TestWireValues::dateTimeParse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(bool, utc);
    QFETCH(QString, iso);
    const auto parsed = WireDateTime::parse(text);
    QCOMPARE(parsed.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(parsed->isUtc(), utc);
    QCOMPARE(parsed->toUtc().toIso8601String(), iso);
}

void TestWireValues::dateTimeKeepsMicrosecondsAndUtcFlag()
{
    const auto a = *WireDateTime::parse(u"2024-05-01T00:00:00.000001Z");
    const auto b = *WireDateTime::parse(u"2024-05-01T00:00:00.000002Z");
    QVERIFY(!(a == b));
    QCOMPARE(a.toIso8601String(), QStringLiteral("2024-05-01T00:00:00.000001Z"));
    // The same instant in UTC and in local time are different values, as on the wire.
    QVERIFY(!(a == a.toLocal()));
    QCOMPARE(a.toLocal().toUtc(), a);
    QCOMPARE(a.toString(), QStringLiteral("2024-05-01 00:00:00.000001Z"));
    QCOMPARE(a.toLocal().toIso8601String(), QStringLiteral("2024-05-01T08:00:00.000001"));
}

void TestWireValues::dateTimeFromEpochMillis()
{
    QCOMPARE(WireDateTime::fromMillisecondsSinceEpoch(0, true).toIso8601String(),
             QStringLiteral("1970-01-01T00:00:00.000Z"));
    QCOMPARE(WireDateTime::fromMillisecondsSinceEpoch(-1, true).toIso8601String(),
             QStringLiteral("1969-12-31T23:59:59.999Z"));
    QVERIFY_THROWS_EXCEPTION(RangeError, WireDateTime::fromMillisecondsSinceEpoch(8'640'000'000'000'001LL, true));
    QCOMPARE(WireDateTime::fromMillisecondsSinceEpoch(8'640'000'000'000'000LL, true).toIso8601String(),
             QStringLiteral("+275760-09-13T00:00:00.000Z"));
}

void TestWireValues::numberParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<QString>("form");
    QTest::newRow("decimal text") << "12.50" << true << false << "12.5";
    QTest::newRow("integer text") << "12" << true << true << "12";
    QTest::newRow("negative") << "-3" << true << true << "-3";
    QTest::newRow("blanks trimmed") << " 7 " << true << true << "7";
    QTest::newRow("hex integer") << "0x1F" << true << true << "31";
    QTest::newRow("exponent") << "1e3" << true << false << "1000.0";
    QTest::newRow("int64 max") << "9223372036854775807" << true << true << "9223372036854775807";
    QTest::newRow("beyond int64 is decimal") << "9223372036854775808" << true << false << "9223372036854776000.0";
    QTest::newRow("word") << "abc" << false << false << "";
    QTest::newRow("null text") << "null" << false << false << "";
    QTest::newRow("empty") << "" << false << false << "";
    QTest::newRow("two points") << "1.2.3" << false << false << "";
}

void TestWireValues::numberParse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(bool, integer);
    QFETCH(QString, form);
    if (!valid) {
        QVERIFY_THROWS_EXCEPTION(FormatException, Number::parse(QStringView(text)));
        return;
    }
    const Number n = Number::parse(QStringView(text));
    QCOMPARE(n.isInteger(), integer);
    QCOMPARE(n.toString(), form);
}

void TestWireValues::numberEqualityAcrossKinds()
{
    QVERIFY(Number(qint64(12)) == Number(12.0));
    QCOMPARE(qHash(Number(qint64(12))), qHash(Number(12.0)));
    QVERIFY(!(Number(qint64(12)) == Number(12.5)));
    QCOMPARE(Number(qint64(12)).toJson().dump(), std::string("12"));
    QCOMPARE(Number(12.0).toJson().dump(), std::string("12.0"));
}

void TestWireValues::doubleTextForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("form");
    QTest::newRow("integral") << 5.0 << "5.0";
    QTest::newRow("fraction") << 0.1 << "0.1";
    QTest::newRow("sum keeps binary") << (0.1 + 0.2) << "0.30000000000000004";
    QTest::newRow("large") << 1e21 << "1e+21";
    QTest::newRow("below exponent limit") << 123456789012345680000.0 << "123456789012345680000.0";
    QTest::newRow("small") << 1.5e-7 << "1.5e-7";
    QTest::newRow("small positional") << 0.000001 << "0.000001";
    QTest::newRow("negative") << -2.25 << "-2.25";
}

void TestWireValues::doubleTextForm()
{
    QFETCH(double, value);
    QFETCH(QString, form);
    QCOMPARE(porlu::api::doubleTextForm(value), form);
}

void TestWireValues::typedReaders()
{
    const Json j = Json::parse(R"({"i": 5, "t": "5", "d": 3.0, "b": true, "n": null, "m": {"a": 1}, "ms": 0,
                                   "big": 8640000000000001, "when": "not a date"})");
    QCOMPARE(mapValueOfType<qint64>(j, "i"), std::optional<qint64>(5));
    QCOMPARE(mapValueOfType<qint64>(j, "t"), std::nullopt);
    QCOMPARE(mapValueOfType<qint64>(j, "d"), std::nullopt); // 3.0 is no integer
    QCOMPARE(mapValueOfType<double>(j, "i"), std::optional<double>(5.0));
    QCOMPARE(mapValueOfType<QString>(j, "i"), std::nullopt);
    QCOMPARE(mapValueOfType<bool>(j, "n"), std::nullopt);
    QCOMPARE(mapValueOfType<qint64>(j, "missing"), std::nullopt);
    QCOMPARE(mapValueOfType<qint64>(Json::array(), "i"), std::nullopt);
    QVERIFY(mapCastOfType(j, "m").has_value());
    QVERIFY(!mapCastOfType(j, "i").has_value());
    QCOMPARE(mapDateTime(j, "ms")->toIso8601String(), QStringLiteral("1970-01-01T00:00:00.000Z"));
    QVERIFY(!mapDateTime(j, "when").has_value());
    QVERIFY_THROWS_EXCEPTION(RangeError, mapDateTime(j, "big"));
}

static HttpResponse responseOf(const QByteArray &contentType, const QByteArray &body)
{
    HttpResponse r;
    r.statusCode = 200;
    if (!contentType.isNull())
        r.headers.insert(QStringLiteral("content-type"), QString::fromLatin1(contentType));
    r.bodyBytes = body;
    return r;
}

void TestWireValues::decodesBodyBytes_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("json is UTF-8") << QByteArray("application/json") << QByteArray("\"\xE5\x8F\xB0\"")
                                   << QString::fromUtf8("\"台\"");
    QTest::newRow("json with charset, empty")
        << QByteArray("application/json; charset=utf-8") << QByteArray() << QString();
    QTest::newRow("json upper case") << QByteArray("Application/JSON") << QByteArray("\xC3\xA9")
                                     << QString::fromUtf8("é");
    QTest::newRow("html without charset is Latin-1")
        << QByteArray("text/html") << QByteArray("\xE9") << QString::fromLatin1("\xE9");
    QTest::newRow("charset named") << QByteArray("text/plain; charset=\"UTF-8\"") << QByteArray("\xC3\xA9")
                                   << QString::fromUtf8("é");
    QTest::newRow("no content type is Latin-1")
        << QByteArray() << QByteArray("\xC3\xA9") << QString::fromLatin1("\xC3\xA9");
    QTest::newRow("unknown charset falls back")
        << QByteArray("text/plain; charset=klingon") << QByteArray("\xE9") << QString::fromLatin1("\xE9");
}

void TestWireValues::decodesBodyBytes()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QCOMPARE(decodeBodyBytes(responseOf(contentType, body)), expected);
}

void TestWireValues::decodeBodyBytesRejectsMalformedText_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("bad UTF-8 in JSON") << QByteArray("application/json") << QByteArray("\xC3(");
    QTest::newRow("bad UTF-8 under charset") << QByteArray("text/plain; charset=utf-8") << QByteArray("\xFF");
    QTest::newRow("high byte under US-ASCII") << QByteArray("text/plain; charset=us-ascii") << QByteArray("\xE9");
}

void TestWireValues::decodeBodyBytesRejectsMalformedText()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QVERIFY_THROWS_EXCEPTION(FormatException, decodeBodyBytes(responseOf(contentType, body)));
}

void TestWireValues::apiExceptionTextForms()
{
    QCOMPARE(ApiException(404, QStringLiteral("Not found")).toString(), QStringLiteral("ApiException 404: Not found"));
    QCOMPARE(ApiException(500, QString()).toString(), QStringLiteral("ApiException 500: "));
    const auto inner = std::make_exception_ptr(FormatException(QStringLiteral("bad digit")));
    const auto wrapped = ApiException::withInner(500, QStringLiteral("Exception during deserialization."), inner,
                                                 QStringLiteral("#0 frame"));
    QCOMPARE(wrapped.toString(), QStringLiteral("ApiException 500: Exception during deserialization. (Inner exception: "
                                                "FormatException: bad digit)\n\n#0 frame"));
    QCOMPARE(wrapped.message(), QStringLiteral("Exception during deserialization."));
    QVERIFY(wrapped.hasInner());
}

void TestWireValues::bearerAuth_data()
{
    QTest::addColumn<std::optional<QString>>("token");
    QTest::addColumn<QString>("expected");
    QTest::newRow("token") << std::optional<QString>(QStringLiteral("abc")) << "Bearer abc";
    QTest::newRow("empty token adds nothing") << std::optional<QString>(QString()) << "kept";
    QTest::newRow("no token adds nothing") << std::optional<QString>() << "kept";
}

void TestWireValues::bearerAuth()
{
    QFETCH(std::optional<QString>, token);
    QFETCH(QString, expected);
    HttpBearerAuth auth;
    auth.accessToken = token;
    HeaderMap headers{{QStringLiteral("Authorization"), QStringLiteral("kept")}};
    QList<QueryParam> query;
    auth.applyToHeaders(headers);
    QCOMPARE(headers.value(QStringLiteral("Authorization")), expected);
    QVERIFY(query.isEmpty());
}

void TestWireValues::malformedJsonIsAFormatFailure()
{
    QVERIFY_THROWS_EXCEPTION(FormatException, parseJson(std::string_view("{\"a\": ")));
    QVERIFY_THROWS_EXCEPTION(FormatException, parseJson(std::string_view("1e400")));
    QVERIFY_THROWS_EXCEPTION(RangeError, WireDateTime::fromFields(300000, 1, 1));
    QCOMPARE(jsonTextForm(parseJson(std::string_view(R"({"a": [1, 2.0, "x", null, {"b": true}]})"))),
             QStringLiteral("{a: [1, 2.0, x, null, {b: true}]}"));
}

QTEST_GUILESS_MAIN(TestWireValues)
#include "tst_wire_values.moc"
