#include "core/services/geocoder.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "localizations_scope.h"

#include <QElapsedTimer>
#include <QTest>
#include <QUrlQuery>

using namespace porlu::core;
using namespace std::chrono_literals;
using porlu::test::FakeMarketplaceServer;

namespace {

const QByteArray kSearchAnswer = R"([
  {"lat":"25.0339639","lon":"121.5644722","display_name":"台北101, 信義路五段, 信義區, 臺北市",
   "address":{"city":"臺北市","suburb":"信義區"}},
  {"lat":25.04,"lon":121.5,"display_name":"Second"},
  {"lon":"121.5","display_name":"no latitude"},
  {"lat":"north","lon":"121.5","display_name":"latitude no number"},
  {"lat":"95","lon":"121.5","display_name":"latitude out of range"},
  {"lat":"25","lon":"121","display_name":7},
  "not an object",
  {"lat":"1","lon":"1","display_name":"Third"},
  {"lat":"2","lon":"2","display_name":"Fourth"},
  {"lat":"3","lon":"3","display_name":"Fifth"},
  {"lat":"4","lon":"4","display_name":"Sixth"}
])";

// The search's raw "q" value, as it went over the wire.
QByteArray rawQuery(const porlu::test::RecordedRequest &request, QByteArrayView key)
{
    for (const auto &[name, value] : request.rawQueryPairs())
        if (name == key)
            return value;
    return {};
}

} // namespace

class GeocodersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("Chinese and a blank") << u"台北 101"_qs << QByteArray("%E5%8F%B0%E5%8C%97%20101");
        QTest::newRow("ampersand, plus and equals") << u"A&B+C=D"_qs << QByteArray("A%26B%2BC%3DD");
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, encoded);
        FakeMarketplaceServer server;
        server.onJson("GET", "/search", kSearchAnswer);
        HttpForwardGeocoder geocoder(server.baseUrl() + u"/"_qs, 5s, std::make_shared<GeocoderRateLimiter>(1ms));
        auto outcome = porlu::test::runTask(geocoder.forwardGeocode(text));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        const QList<GeocodedPlace> places = *outcome.value;
        // Entries without a usable position or name are left out; five at most.
        QCOMPARE(places.size(), 5);
        QCOMPARE(places.at(0).address, std::optional<QString>(u"台北101, 信義路五段, 信義區, 臺北市"_qs));
        QCOMPARE(places.at(0).latitude, std::optional<double>(25.0339639));
        QCOMPARE(places.at(0).longitude, std::optional<double>(121.5644722));
        QCOMPARE(places.at(0).city, std::optional<QString>(u"臺北市"_qs));
        QCOMPARE(places.at(0).district, std::optional<QString>(u"信義區"_qs));
        QCOMPARE(places.at(1).latitude, std::optional<double>(25.04));
        QCOMPARE(places.at(4).address, std::optional<QString>(u"Fifth"_qs));

        const auto request = server.lastRequest();
        QCOMPARE(request.path, QByteArray("/search"));
        QCOMPARE(rawQuery(request, "q"), encoded);
        QCOMPARE(rawQuery(request, "format"), QByteArray("jsonv2"));
        QCOMPARE(rawQuery(request, "limit"), QByteArray("5"));
        QString language = porlu::l10n::catalogue().localeName();
        QCOMPARE(QString::fromLatin1(rawQuery(request, "accept-language")), language.replace(u'_', u'-'));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    }

    void searchFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("raises");
        QTest::newRow("server error") << 500 << QByteArray("[]") << true;
        QTest::newRow("malformed") << 200 << QByteArray("[{") << true;
        QTest::newRow("not a list") << 200 << QByteArray(R"({"error":"x"})") << true;
        QTest::newRow("nothing found") << 200 << QByteArray("[]") << false;
    }
    void searchFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, raises);
        FakeMarketplaceServer server;
        server.onJson("GET", "/search", body, status);
        HttpForwardGeocoder geocoder(server.baseUrl(), 5s, std::make_shared<GeocoderRateLimiter>(1ms));
        auto outcome = porlu::test::runTask(geocoder.forwardGeocode(u"x"_qs));
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.failed(), raises);
        if (!raises)
            QVERIFY(outcome.value->isEmpty());
    }

    void unreachableAndBadAddress()
    {
        HttpForwardGeocoder unreachable(u"http://127.0.0.1:"_qs + QString::number(FakeMarketplaceServer::unusedPort()),
                                        2s, std::make_shared<GeocoderRateLimiter>(1ms));
        auto refused = porlu::test::runTask(unreachable.forwardGeocode(u"x"_qs));
        QVERIFY(refused.finished);
        QVERIFY(refused.failed());
        HttpForwardGeocoder notHttp(u"file:///etc"_qs, 2s, std::make_shared<GeocoderRateLimiter>(1ms));
        auto bad = porlu::test::runTask(notHttp.forwardGeocode(u"x"_qs));
        QVERIFY(bad.finished);
        QVERIFY(bad.failed());
        auto nothing = porlu::test::runTask(NoForwardGeocoder().forwardGeocode(u"台北"_qs));
        QVERIFY(nothing.ok());
        QVERIFY(nothing.value->isEmpty());
    }

    // Forward and reverse lookups sharing a limiter are spaced by its interval, however fast they are asked.
    void oneRequestPerInterval_data()
    {
        QTest::addColumn<bool>("mixed");
        QTest::newRow("two searches") << false;
        QTest::newRow("a search and a reverse lookup") << true;
    }
    void oneRequestPerInterval()
    {
        QFETCH(bool, mixed);
        FakeMarketplaceServer server;
        server.onJson("GET", "/search", "[]");
        server.onJson("GET", "/reverse", R"({"display_name":"x"})");
        const auto limiter = std::make_shared<GeocoderRateLimiter>(600ms);
        HttpForwardGeocoder search(server.baseUrl(), 5s, limiter);
        HttpReverseGeocoder reverse(server.baseUrl(), 5s, limiter);
        QList<qint64> arrivals;
        QElapsedTimer clock;
        clock.start();
        connect(&server, &FakeMarketplaceServer::requestReceived, this,
                [&](const porlu::http::HttpRequest &) { arrivals.append(clock.elapsed()); });
        auto first = porlu::test::runTask(search.forwardGeocode(u"a"_qs));
        QVERIFY(first.ok());
        if (mixed) {
            auto second = porlu::test::runTask(reverse.reverseGeocode(25, 121));
            QVERIFY2(second.ok(), qPrintable(second.errorText()));
        } else {
            auto second = porlu::test::runTask(search.forwardGeocode(u"b"_qs));
            QVERIFY(second.ok());
        }
        QCOMPARE(arrivals.size(), 2);
        // The limiter spaces the moments requests are sent, the first no earlier than the clock's start; the
        // first's own way to the server may take longer than the second's, so arrivals alone can be closer.
        QVERIFY2(arrivals.at(1) >= 600, qPrintable(QString::number(arrivals.at(1))));
        QVERIFY(arrivals.at(0) < arrivals.at(1));
    }

    void defaultLimiterIsOneSecond() { QCOMPARE(GeocoderRateLimiter().interval(), std::chrono::milliseconds(1000)); }
};

QTEST_GUILESS_MAIN(GeocodersTest)
#include "tst_geocoders.moc"
