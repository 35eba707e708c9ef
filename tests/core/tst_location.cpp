/*
 * Checks how a position, a place name and a key-value store are combined into the user's location,
 * and how an address is opened in a map. Most cases build a fresh LocationFixture, set its fakes,
 * make one request, and then look at the result, the call counters and the stored keys. The rule
 * behind them is that a helper that fails, hangs or refuses costs only its own share: the request
 * still completes, with a location or with an empty value. The HTTP geocoder is tested on its own
 * against a local fake server, because it does raise errors, which the location service then
 * absorbs.
 */
#include "core/services/geocoder.h"
#include "core/services/key_value_store.h"
#include "core/services/location_service.h"
#include "core/services/url_launcher.h"
#include "porlu/config/service_settings.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "fake_position_source.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <cmath>
#include <limits>

using namespace porlu::core;
using namespace std::chrono_literals;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::FakePositionSource;

namespace {

// Answers with whatever the test put in place, whatever the coordinates.
class FakeGeocoder final : public IReverseGeocoder
{
public:
    // Empty unless set, which stands for a lookup that found nothing.
    std::optional<GeocodedPlace> place;
    bool fail = false;
    int lookups = 0;

    QCoro::Task<std::optional<GeocodedPlace>> reverseGeocode(double, double) override
    {
        // Counted before the failure, so a lookup that raises is counted as well.
        ++lookups;
        // The co_return below makes this a coroutine, so the exception reaches whoever awaits the
        // task.
        if (fail)
            throw std::runtime_error("geocoder down");
        co_return place;
    }
};

// Stands in for the browser. It keeps the real check for web addresses, so a URL that is not one
// is refused here as well.
class RecordingUrlLauncher final : public IUrlLauncher
{
public:
    bool accepts = true;
    bool fails = false;
    QList<QUrl> opened;
    bool canLaunch(const QUrl &url) const override { return accepts && DesktopUrlLauncher::isWebAddress(url); }
    bool launch(const QUrl &url) override
    {
        // Raises before recording, so opened holds only addresses that were really launched.
        if (fails)
            throw std::runtime_error("no browser");
        opened.append(url);
        return true;
    }
};

// A store whose reads fail, as a store that cannot be opened does.
class UnreadableStore final : public CachedKeyValueStore
{
public:
    // Only reading a number fails, which is enough to break reading the coordinates; the write
    // hooks below report success.
    std::optional<double> getDouble(const QString &) const override { throw std::runtime_error("unreadable"); }

protected:
    bool persist(const QString &, const std::optional<QString> &) override { return true; }
    bool persistClear() override { return true; }
};

// The members are built in the order written: the service and the navigation take the fakes above
// them, so those must stay first. They are destroyed in reverse order.
struct LocationFixture {
    MemoryKeyValueStore store;
    FakePositionSource source;
    FakeGeocoder geocoder;
    RecordingUrlLauncher launcher;
    LocationService service{source, geocoder, store};
    NavigationService navigation{launcher};

    // The map address is a process-wide override. Undoing it in the destructor works even when a
    // QVERIFY leaves the test early.
    ~LocationFixture() { porlu::config::ServiceSettings::resetOverrides(); }

    std::optional<UserLocation> current() { return current(service); }
    // Takes the service as an argument so that tests can run one they built over other parts.
    static std::optional<UserLocation> current(LocationService &locations)
    {
        auto outcome = porlu::test::runTask(locations.getCurrentLocation());
        // Without a completed task there is no value to return, so the run stops here. Every
        // failure test thereby also proves that the request neither raised nor hung.
        if (!outcome.ok())
            qFatal("getCurrentLocation did not complete");
        return *outcome.value;
    }
    std::optional<UserLocation> saved() { return saved(service); }
    static std::optional<UserLocation> saved(LocationService &locations)
    {
        auto outcome = porlu::test::runTask(locations.getSavedLocation());
        if (!outcome.ok())
            qFatal("getSavedLocation did not complete");
        return *outcome.value;
    }
};

} // namespace

class TestLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void positionWithPlaceIsRemembered()
    {
        LocationFixture f;
        f.geocoder.place = GeocodedPlace{u"台北市大安區"_qs, u"台北市"_qs, u"大安區"_qs};
        const auto location = f.current();
        QVERIFY(location);
        // The fixture's fake source reports 25.033, 121.5654 unless a test changes it; the same
        // numbers return in later tests.
        QCOMPARE(location->latitude, 25.033);
        QCOMPARE(location->city, std::optional<QString>(u"台北市"_qs));
        QCOMPARE(f.source.askedLimit, LocationService::kDefaultTimeLimit);
        QCOMPARE(f.store.getDouble(u"latitude"_qs), std::optional<double>(25.033));
        QCOMPARE(f.store.getDouble(u"longitude"_qs), std::optional<double>(121.5654));
        QCOMPARE(f.store.getString(u"district"_qs), std::optional<QString>(u"大安區"_qs));
        const auto remembered = f.saved();
        QVERIFY(remembered);
        QCOMPARE(remembered->city, std::optional<QString>(u"台北市"_qs));
        // The address is not written to the store, so a remembered location comes back without
        // one.
        QCOMPARE(remembered->address, std::nullopt);
    }

    void requestThatTimesOut_data()
    {
        QTest::addColumn<bool>("hasLastKnown");
        QTest::newRow("no last known position") << false;
        QTest::newRow("last known position") << true;
    }
    void requestThatTimesOut()
    {
        QFETCH(bool, hasLastKnown);
        LocationFixture f;
        // The source never replies, so only the service's own limit can end the request.
        f.source.answer = FakePositionSource::Answer::Never;
        if (hasLastKnown)
            f.source.lastKnown = GeoPosition{22.6273, 120.3014};
        // Must be set before the request; otherwise the default limit would apply.
        f.service.setPositionTimeLimit(50ms);
        QElapsedTimer clock;
        clock.start();
        const auto location = f.current();
        // The bound lies far above the 50 ms limit, to allow for a slow machine, and far below the
        // default, so a limit that was ignored still fails.
        QVERIFY2(clock.elapsed() < 5000, "the time limit was not kept"); // the default limit is 15 s
        // The pending request is called off, not just left behind.
        QVERIFY(f.source.cancelled);
        QCOMPARE(location.has_value(), hasLastKnown);
        // With a last known position the late request still gives a location; without one nothing
        // may be written to the store.
        if (hasLastKnown)
            QCOMPARE(location->latitude, 22.6273);
        else
            QVERIFY(f.store.keys().isEmpty());
    }

    void failedRequestFallsBackToLastKnown()
    {
        LocationFixture f;
        // The source fails at once here instead of staying silent, and the same fallback applies.
        f.source.answer = FakePositionSource::Answer::Failure;
        f.source.lastKnown = GeoPosition{24.1477, 120.6736};
        const auto location = f.current();
        QVERIFY(location);
        QCOMPARE(location->longitude, 120.6736);
    }

    void permissions_data()
    {
        // "initial" is what the source reports at first and "afterRequest" what it reports once
        // the user has been asked. They travel as int, which needs no metatype for the enum.
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("afterRequest");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("located");
        const int granted = int(LocationPermission::Granted);
        const int denied = int(LocationPermission::Denied);
        const int deniedForGood = int(LocationPermission::DeniedForever);
        QTest::newRow("granted") << granted << granted << 0 << true;
        QTest::newRow("denied, then granted") << denied << granted << 1 << true;
        QTest::newRow("denied twice") << denied << denied << 1 << false;
        QTest::newRow("denied, then for good") << denied << deniedForGood << 1 << false;
        // Set up to be granted if asked, so a service that wrongly asked would succeed and be
        // noticed: a permanent refusal is not to be asked about again.
        QTest::newRow("denied for good") << deniedForGood << granted << 0 << false;
    }
    void permissions()
    {
        QFETCH(int, initial);
        QFETCH(int, afterRequest);
        QFETCH(int, requests);
        QFETCH(bool, located);
        LocationFixture f;
        f.source.permission = LocationPermission(initial);
        f.source.afterRequest = LocationPermission(afterRequest);
        QCOMPARE(f.current().has_value(), located);
        QCOMPARE(f.source.permissionRequests, requests);
        // The position is requested only once permission is there, and then exactly once.
        QCOMPARE(f.source.positionRequests, located ? 1 : 0);
    }

    void serviceOffGivesNothing()
    {
        LocationFixture f;
        f.source.enabled = false;
        QVERIFY(!f.current());
        // With positioning switched off the source is not even asked.
        QCOMPARE(f.source.positionRequests, 0);
    }

    void unusablePositions_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        // 0, 0 is a real point, but it is treated as a missing position.
        QTest::newRow("origin") << 0.0 << 0.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 121.0;
        QTest::newRow("infinite") << 25.0 << std::numeric_limits<double>::infinity();
    }
    void unusablePositions()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        LocationFixture f;
        f.source.position = GeoPosition{latitude, longitude};
        QVERIFY(!f.current());
        // A rejected position must not be remembered either, or it would return through the saved
        // location.
        QVERIFY(f.store.keys().isEmpty());
    }

    void equatorAloneIsUsable()
    {
        LocationFixture f;
        // A single zero coordinate is valid; the pair is refused only when both are zero.
        f.source.position = GeoPosition{0.0, 121.0};
        QVERIFY(f.current());
    }

    void geocoderFailureKeepsCoordinates()
    {
        LocationFixture f;
        f.geocoder.fail = true;
        const auto location = f.current();
        QVERIFY(location);
        QCOMPARE(location->city, std::nullopt);
        // The failed lookup is not repeated.
        QCOMPARE(f.geocoder.lookups, 1);
        QCOMPARE(f.store.getDouble(u"latitude"_qs), std::optional<double>(25.033));
    }

    void withoutGeocoderTheEarlierCityStays()
    {
        LocationFixture f;
        NoReverseGeocoder none;
        LocationService withoutGeocoder(f.source, none, f.store);
        // Stands for a place remembered from an earlier run.
        VERIFY_TASK(f.store.setString(u"city"_qs, u"高雄市"_qs));
        VERIFY_TASK(f.store.setString(u"district"_qs, u"鳳山區"_qs));
        const auto location = LocationFixture::current(withoutGeocoder);
        QVERIFY(location);
        // The current answer does not borrow the old city. Saving it replaces the coordinates but
        // leaves the stored city and district, so the saved location below joins the new position
        // to the old place.
        QCOMPARE(location->city, std::nullopt);
        const auto remembered = LocationFixture::saved(withoutGeocoder);
        QVERIFY(remembered);
        QCOMPARE(remembered->latitude, 25.033);
        QCOMPARE(remembered->city, std::optional<QString>(u"高雄市"_qs));
        QCOMPARE(remembered->district, std::optional<QString>(u"鳳山區"_qs));
    }

    void savedLocationNeedsBothCoordinates()
    {
        LocationFixture f;
        QVERIFY(!f.saved());
        // A latitude alone counts as no saved location; the place fields are not needed.
        VERIFY_TASK(f.store.setDouble(u"latitude"_qs, 25.0));
        QVERIFY(!f.saved());
        VERIFY_TASK(f.store.setDouble(u"longitude"_qs, 121.0));
        QVERIFY(f.saved());
    }

    void failingStoreIsSwallowed()
    {
        LocationFixture f;
        // Writing raises an exception here, which is harsher than a write that merely reports
        // failure.
        f.store.setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Throws);
        QVERIFY(f.current()); // the position is still given
        UnreadableStore unreadable;
        LocationService overUnreadable(f.source, f.geocoder, unreadable);
        QVERIFY(!LocationFixture::saved(overUnreadable)); // a store that cannot be read: logged, no value
    }

    void textForm()
    {
        // Whole numbers keep one decimal, so 25.0 prints as "25.0", and -3 below as "-3.0". A
        // missing address prints as "null".
        QCOMPARE((UserLocation{25.0, 121.5, u"台北"_qs, {}, {}}).toString(),
                 u"UserLocation(latitude: 25.0, longitude: 121.5, address: 台北)"_qs);
        QCOMPARE((UserLocation{25.25, -3, {}, {}, {}}).toString(),
                 u"UserLocation(latitude: 25.25, longitude: -3.0, address: null)"_qs);
    }

    void httpGeocoder()
    {
        FakeMarketplaceServer server;
        server.onJson(
            "GET", "/reverse",
            R"({"display_name":"大安區, 臺北市, 臺灣","address":{"suburb":"大安區","city":"臺北市","country":"臺灣"}})");
        // The added slash must not be doubled: the stub answers "/reverse", not "//reverse".
        HttpReverseGeocoder geocoder(server.baseUrl() + u"/"_qs);
        auto outcome = porlu::test::runTask(geocoder.reverseGeocode(25.033, 121.5654));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QVERIFY(*outcome.value);
        QCOMPARE((*outcome.value)->city, std::optional<QString>(u"臺北市"_qs));
        // The district is taken from the "suburb" field of the reply.
        QCOMPARE((*outcome.value)->district, std::optional<QString>(u"大安區"_qs));
        const auto request = server.lastRequest();
        const QUrlQuery query(QString::fromLatin1(request.query));
        // Coordinates are sent with seven decimals, so 25.033 becomes "25.0330000".
        QCOMPARE(query.queryItemValue(u"lat"_qs), u"25.0330000"_qs);
        QCOMPARE(query.queryItemValue(u"format"_qs), u"jsonv2"_qs);
        QCOMPARE(request.header("User-Agent"), QByteArray("PorluMarket-App"));
    }

    // A bad status or unreadable JSON raises. Readable JSON without a usable place means that
    // nothing was found and gives an empty value.
    void httpGeocoderFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("raises");
        QTest::newRow("server error") << 500 << QByteArray("{}") << true;
        QTest::newRow("malformed") << 200 << QByteArray("{not json") << true;
        QTest::newRow("nothing there") << 200 << QByteArray(R"({"error":"Unable to geocode"})") << false;
        QTest::newRow("wrong types") << 200 << QByteArray(R"({"display_name":5,"address":[1]})") << false;
    }
    void httpGeocoderFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, raises);
        FakeMarketplaceServer server;
        server.onJson("GET", "/reverse", body, status);
        HttpReverseGeocoder geocoder(server.baseUrl());
        auto outcome = porlu::test::runTask(geocoder.reverseGeocode(25.0, 121.0));
        // Checked first, so that a task that never ended is not taken for one that raised.
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.failed(), raises);
        if (!raises)
            QCOMPARE(*outcome.value, std::nullopt);
    }

    void navigation_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("encodedQuery");
        // Each Chinese character becomes three UTF-8 bytes, and the blank becomes %20, not a plus
        // sign.
        QTest::newRow("blank and Chinese") << u"台北 101"_qs << QByteArray("%E5%8F%B0%E5%8C%97%20101");
        // Left unencoded, the & would end the query value after "a" and start another parameter.
        QTest::newRow("reserved marks") << u"a&b=c/d"_qs << QByteArray("a%26b%3Dc%2Fd");
    }
    void navigation()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, encodedQuery);
        LocationFixture f;
        porlu::config::ServiceSettings::setMapServiceUrl(u"https://maps.example/"_qs);
        auto outcome = porlu::test::runTask(f.navigation.navigateToLocation(address));
        QVERIFY(outcome.ok());
        QVERIFY(*outcome.value);
        QCOMPARE(f.launcher.opened.size(), 1);
        // Compared in encoded form, since a decoded URL would hide the very escapes under test.
        QCOMPARE(f.launcher.opened.constFirst().toEncoded(),
                 "https://maps.example/maps/search/?api=1&query=" + encodedQuery);
    }

    void navigationRefused()
    {
        LocationFixture f;
        f.launcher.accepts = false;
        auto outcome = porlu::test::runTask(f.navigation.navigateToLocation(u"台北"_qs));
        QVERIFY(outcome.ok());
        QVERIFY(!*outcome.value);
        QVERIFY(f.launcher.opened.isEmpty());
        // Acceptance is switched back on, or the request would stop at canLaunch() and never reach
        // the launch that raises.
        f.launcher.accepts = true;
        f.launcher.fails = true; // a launcher that raises: logged, not opened
        outcome = porlu::test::runTask(f.navigation.navigateToLocation(u"台北"_qs));
        QVERIFY(outcome.ok());
        QVERIFY(!*outcome.value);
    }

    // The platform's own source: on a machine without positioning this reports "unavailable"; in any case
    // the request ends within its limit and nothing is raised.
    void platformSourceEndsWithinTheLimit()
    {
        LocationFixture f;
        QtPositionSource platform;
        // The geocoder stays the fake one, so a machine that does have a position sends no lookup
        // over the network.
        LocationService overPlatform(platform, f.geocoder, f.store);
        overPlatform.setPositionTimeLimit(300ms);
        QElapsedTimer clock;
        clock.start();
        auto outcome = porlu::test::runTask(overPlatform.getCurrentLocation(), 4000);
        QVERIFY(outcome.ok());
        // Only the time and the completion are checked, not the value, which depends on the
        // machine. Three seconds leaves ample room over the 300 ms limit and stays under the 4000
        // ms given to the task runner.
        QVERIFY(clock.elapsed() < 3000);
    }
};

QTEST_GUILESS_MAIN(TestLocation)
#include "tst_location.moc"
