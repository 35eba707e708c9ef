/*
 * Drives a real MapAddressPicker in a shown window with mouse and key events, and checks what it
 * selects, shows, logs and passes to its callbacks. The fixture joins the picker to a fake
 * position source, the given geocoders and a tile cache of its own, and gathers the callbacks in
 * picked. By default lookups fail without a network; withGeocoder() and rendered() use a local
 * HTTP server instead. Lookups end later than the event that starts them, so results are awaited
 * with the QTRY macros, while a fixed wait comes before a check that nothing more happened. The
 * geocoder and the log ring are shared by the tests and reset in init().
 */
#include "core/services/geocoder.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_toast.h"
#include "core/utils/logger_config.h"
#include "core/widgets/map_address_picker.h"
#include "core/widgets/tile_map_widget.h"

#include "fake_marketplace_server.h"
#include "fake_position_source.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <cmath>
#include <stdexcept>

using namespace porlu::core;
using namespace std::chrono_literals;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;
using porlu::test::FakePositionSource;

namespace {

// A forward geocoder the test scripts: the places it finds, or a failure, and the texts it was asked.
class ScriptedForwardGeocoder final : public IForwardGeocoder
{
public:
    QList<GeocodedPlace> places;
    // Failing is the default: a test that wants places found must clear this and fill places.
    bool fail = true;
    QStringList asked;

    // The text is recorded before the failure is thrown, so asked counts failed lookups as well.
    // The exception is kept in the task and comes out where the picker awaits it.
    QCoro::Task<QList<GeocodedPlace>> forwardGeocode(QString text) override
    {
        asked.append(text);
        if (fail)
            throw std::runtime_error("no geocoder");
        // A copy: g++ 12 moves from a member named in co_return.
        QList<GeocodedPlace> found = places;
        co_return found;
    }
};

GeocodedPlace place(const QString &address, double latitude, double longitude)
{
    GeocodedPlace found;
    found.address = address;
    found.latitude = latitude;
    found.longitude = longitude;
    return found;
}

// For coordinates reached by arithmetic: 25 + 2 * 0.01 need not be the same double as 25.02. The
// tolerance of 1e-9 degrees is far below the 0.001 degree steps the tests look for.
bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// Encodes one plain tile in memory, so the server has a real PNG to send and no image file is
// needed.
QByteArray mapAddressPickerTilePng()
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(0xE8, 0xE4, 0xDA));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Holds the last address and position with the number of calls, so a test can tell no callback
// from one that passed an empty address.
struct Picked {
    int calls = 0;
    QString address;
    GeoPosition position;
    int cancels = 0;
};

// A picker in a window, over a position source, forward and reverse geocoders and a tile template.
struct MapAddressPickerFixture {
    // Replaces any callbacks, tile template and cache directory set in the options. The callbacks
    // hold this, so the fixture must stay where it was built. Without a tiles argument the
    // template is empty.
    MapAddressPickerFixture(IForwardGeocoder &forward, IReverseGeocoder &reverse, MapAddressPicker::Options options, QString tiles = {})
    {
        options.onAddressSelected = [this](const QString &address, const GeoPosition &position) {
            ++picked.calls;
            picked.address = address;
            picked.position = position;
        };
        options.onCancel = [this] { ++picked.cancels; };
        options.tileUrlTemplate = std::move(tiles);
        // A fresh directory for each fixture: tiles stored by one test cannot make another one
        // pass.
        options.tileCacheDirectory = cache.path();
        // A limit of 30 s is cut to 2 s to keep a missing position from holding up the test.
        // Another value, such as the 300 ms of currentLocation(), is left alone.
        if (options.positionTimeLimit == 30s)
            options.positionTimeLimit = 2s;
        // The fixed waits in the tests, from 150 ms up, are all longer than this. Raising it means
        // raising them, or a check that nothing was asked would pass too early.
        options.restDelay = 100ms;
        window.resize(720, 640);
        // The window is the picker's parent and deletes it, hence the plain pointer.
        picker = new MapAddressPicker(source, forward, reverse, std::move(options), &window);
        // The window has no layout, so the picker does not take its size by itself.
        picker->resize(window.size());
        window.show();
        // A window that is not exposed in time only gives a warning, and the test goes on.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("The picker's window was not exposed");
    }

    QTemporaryDir cache;
    // Declared before window, so it is destroyed after the window and the picker in it, which was
    // given this source.
    FakePositionSource source;
    QWidget window;
    MapAddressPicker *picker = nullptr;
    Picked picked;
};

} // namespace

class MapAddressPickerTest : public QObject
{
    Q_OBJECT

    ScriptedForwardGeocoder m_forward;
    // Its lookups fail, which leads to the "Failed to get address information" banner in the tests
    // that tap the map.
    NoReverseGeocoder m_noReverse;
    PwaLogUploadService m_ring;

    // Looks for a part of a line, since each line also carries the time, level and logger name.
    bool logged(const QString &text) const
    {
        const QStringList lines = m_ring.lines();
        return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.contains(text); });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sends Qt's standard paths to test locations, so the user's own settings and caches are
        // not touched.
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        LoggerConfig::setLogRing(&m_ring);
    }
    void cleanupTestCase() { LoggerConfig::setLogRing(nullptr); }
    void init()
    {
        // Assigning a new geocoder clears places and asked and sets fail back to true in one step,
        // while the object keeps its address.
        m_forward = ScriptedForwardGeocoder();
        m_ring.clearLogs();
    }

    void startState()
    {
        MapAddressPickerFixture f(m_forward, m_noReverse, {});
        const auto &t = porlu::l10n::catalogue();
        QCOMPARE(f.picker->map()->center().latitude, 25.017029);
        QCOMPARE(f.picker->map()->center().longitude, 121.502496);
        QCOMPARE(f.picker->map()->zoom(), 13.0);
        QCOMPARE(f.picker->map()->minZoom(), 3.0);
        QCOMPARE(f.picker->map()->maxZoom(), 18.0);
        QCOMPARE(f.picker->addressLabel()->text(), u"Tap the map to select an address"_qs);
        QVERIFY(f.picker->coordinatesLabel()->isHidden());
        QVERIFY(f.picker->searchField()->text().isEmpty());
        QVERIFY(!f.picker->isLoading());
        QVERIFY(f.picker->loadingLayer()->isHidden());
        QVERIFY(f.picker->errorBanner()->isHidden());
        QVERIFY(m_forward.asked.isEmpty());
        QCOMPARE(f.picker->closeButton()->accessibleName(), t.closeAddressPicker());
        QCOMPARE(f.picker->currentLocationButton()->accessibleName(), t.getCurrentLocation());
        QCOMPARE(f.picker->cancelButton()->accessibleName(), t.cancelAddressSelection());
        QCOMPARE(f.picker->confirmButton()->accessibleName(), t.confirmAddressSelection());
        QCOMPARE(f.picker->pin()->accessibleName(), t.dragMapPinToSelectAddress());
        // The button is enabled even with nothing selected; the press is then answered with a
        // toast, as confirmWithNothingSelected() checks.
        QVERIFY(f.picker->confirmButton()->isEnabled());
        // The pin stands at the centre of the map.
        const QPoint pinCentre = f.picker->pin()->geometry().center();
        // geometry() is relative to a widget's parent, so this needs pin and map placed in the
        // same coordinates. Centres are rounded to whole pixels, hence the allowance of 2.
        const QPoint mapCentre = f.picker->map()->geometry().center();
        QVERIFY((pinCentre - mapCentre).manhattanLength() <= 2);
        // Both the close button and Cancel call the cancel callback.
        QTest::mouseClick(f.picker->closeButton(), Qt::LeftButton);
        QTest::mouseClick(f.picker->cancelButton(), Qt::LeftButton);
        QCOMPARE(f.picked.cancels, 2);
        QCOMPARE(f.picked.calls, 0);
    }

    // With both a position and an address the picker takes them as the selection and looks nothing
    // up: asked stays empty, the search field too, and Confirm works at once. Coordinates are
    // shown with six decimals, so 25.5 reads 25.500000.
    void initialLocationAndAddress()
    {
        MapAddressPicker::Options options;
        options.initialLocation = GeoPosition{25.5, 121.25};
        options.initialAddress = u"台北市信義區"_qs;
        MapAddressPickerFixture f(m_forward, m_noReverse, std::move(options));
        QCOMPARE(f.picker->addressLabel()->text(), u"台北市信義區"_qs);
        QVERIFY(!f.picker->coordinatesLabel()->isHidden());
        QCOMPARE(f.picker->coordinatesLabel()->text(), u"Coordinates: 25.500000, 121.250000"_qs);
        QVERIFY(f.picker->searchField()->text().isEmpty());
        QCOMPARE(f.picker->map()->center().latitude, 25.5);
        QVERIFY(m_forward.asked.isEmpty());
        QTest::mouseClick(f.picker->confirmButton(), Qt::LeftButton);
        QCOMPARE(f.picked.calls, 1);
        QCOMPARE(f.picked.address, u"台北市信義區"_qs);
        QCOMPARE(f.picked.position.latitude, 25.5);
    }

    // A failure shows its banner over the map: the map keeps its place and size.
    void failureBannerLiesOverTheMap()
    {
        MapAddressPickerFixture f(m_forward, m_noReverse, {});
        // Map and banner are measured in the picker's coordinates, because their own positions are
        // relative to their parents and could not be compared safely.
        const QRect mapBefore(f.picker->map()->mapTo(f.picker, QPoint(0, 0)), f.picker->map()->size());
        QTest::keyClicks(f.picker->searchField(), u"No such street 1"_qs);
        QTest::keyClick(f.picker->searchField(), Qt::Key_Return);
        QTRY_COMPARE(f.picker->error(), std::optional<QString>(u"Address not found"_qs));
        QVERIFY(f.picker->errorBanner()->isVisible());
        // Layout changes are posted, not done at once. Sending them now makes sure that a banner
        // that pushed the map would have done so before the second measurement.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect mapAfter(f.picker->map()->mapTo(f.picker, QPoint(0, 0)), f.picker->map()->size());
        QCOMPARE(mapAfter, mapBefore);
        const QRect banner(f.picker->errorBanner()->mapTo(f.picker, QPoint(0, 0)), f.picker->errorBanner()->size());
        QVERIFY(mapAfter.contains(banner));
    }

    // An address without a position goes into the search field and is looked up without a key
    // press. The geocoder fails, so one lookup, the banner and a log line must follow.
    void onlyInitialAddress()
    {
        MapAddressPicker::Options options;
        options.initialAddress = u"信義路五段7號"_qs;
        MapAddressPickerFixture f(m_forward, m_noReverse, std::move(options));
        QCOMPARE(f.picker->searchField()->text(), u"信義路五段7號"_qs);
        QTRY_COMPARE(f.picker->error(), std::optional<QString>(u"Address not found"_qs));
        QVERIFY(!f.picker->isSearching());
        QVERIFY(!f.picker->errorBanner()->isHidden());
        QCOMPARE(f.picker->errorLabel()->text(), u"Address not found"_qs);
        QCOMPARE(m_forward.asked, QStringList{u"信義路五段7號"_qs});
        QVERIFY(logged(u"地理編碼失敗: "_qs));
        // The banner's close button clears the error.
        QTest::mouseClick(f.picker->errorCloseButton(), Qt::LeftButton);
        QVERIFY(!f.picker->error());
        QVERIFY(f.picker->errorBanner()->isHidden());
    }

    // Suggestions start at two characters: "T" asks nothing, and "Ta" asks once although two keys
    // were pressed.
    void typing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("lookups");
        QTest::newRow("one character") << u"T"_qs << 0;
        QTest::newRow("two characters") << u"Ta"_qs << 1;
    }
    void typing()
    {
        QFETCH(QString, typed);
        QFETCH(int, lookups);
        MapAddressPickerFixture f(m_forward, m_noReverse, {});
        f.picker->searchField()->setFocus();
        QTest::keyClicks(f.picker->searchField(), typed);
        // Three times the rest delay of 100 ms, so a count of 0 means that no lookup was started,
        // not that one is still waiting.
        QTest::qWait(300);
        QCOMPARE(m_forward.asked.size(), lookups);
        // A failing suggestion lookup only records its failure.
        QVERIFY(!f.picker->suggestionsVisible());
        QVERIFY(!f.picker->error());
        QCOMPARE(logged(u"搜尋建議失敗: "_qs), lookups > 0);
    }

    // Typing fast asks once, for the text where input came to rest; Enter asks at once and hides the list.
    void suggestionsWaitForRestAndEnterLooksUp()
    {
        m_forward.fail = false;
        // Latitudes rise by 0.01 from 25, so each place can be told by its position: "Place 2"
        // lies at 25.02.
        for (int i = 0; i < 7; ++i)
            m_forward.places.append(place(u"Place %1"_qs.arg(i), 25 + i * 0.01, 121.5));
        MapAddressPickerFixture f(m_forward, m_noReverse, {});
        f.picker->searchField()->setFocus();
        QTest::keyClicks(f.picker->searchField(), u"Taipei"_qs);
        QTRY_VERIFY(f.picker->suggestionsVisible());
        // Six keys gave one lookup, with the whole word. A lookup for each key would have listed
        // "T", "Ta" and so on.
        QCOMPARE(m_forward.asked, QStringList{u"Taipei"_qs});
        QVERIFY(!f.picker->suggestionList()->isHidden());
        QCOMPARE(f.picker->suggestionList()->count(), 7);

        // Choosing a suggestion acts as a lookup that found it.
        f.picker->suggestionList()->setCurrentRow(2);
        const QRect row = f.picker->suggestionList()->visualItemRect(f.picker->suggestionList()->item(2));
        // The click goes to the viewport, because visualItemRect() gives its rectangle in viewport
        // coordinates.
        QTest::mouseClick(f.picker->suggestionList()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(f.picker->selectedAddress(), std::optional<QString>(u"Place 2"_qs));
        QVERIFY(near(f.picker->selectedLocation()->latitude, 25.02));
        QCOMPARE(f.picker->map()->zoom(), 15.0);
        QVERIFY(!f.picker->suggestionsVisible());
        QVERIFY(f.picker->suggestionList()->isHidden());

        // Enter: the first place found is selected, the map goes there and searching ends.
        m_forward.asked.clear();
        f.picker->searchField()->clear();
        QTest::keyClicks(f.picker->searchField(), u"Xinyi"_qs);
        QTest::keyClick(f.picker->searchField(), Qt::Key_Return);
        // Checked without a wait: Enter has to start the lookup within the key event, while a
        // suggestion lookup would still be waiting for its 100 ms.
        QCOMPARE(m_forward.asked, QStringList{u"Xinyi"_qs});
        QTRY_COMPARE(f.picker->selectedAddress(), std::optional<QString>(u"Place 0"_qs));
        QVERIFY(!f.picker->isSearching());
        QVERIFY(!f.picker->suggestionsVisible());
        QVERIFY(near(f.picker->map()->center().latitude, 25.0));
        QCOMPARE(f.picker->map()->zoom(), 15.0);
        // Well past the rest delay, so a suggestion lookup left waiting for "Xinyi" would by now
        // have added a second entry.
        QTest::qWait(250);
        // The suggestions waiting for rest were dropped by Enter.
        QCOMPARE(m_forward.asked, QStringList{u"Xinyi"_qs});
        // An empty text does nothing on Enter.
        f.picker->searchField()->clear();
        QTest::keyClick(f.picker->searchField(), Qt::Key_Return);
        QCOMPARE(m_forward.asked.size(), 1);
    }

    void tapWithoutGeocoderThenConfirm()
    {
        MapAddressPickerFixture f(m_forward, m_noReverse, {});
        const QPoint at(140, 90);
        // Read before the click, from the view the user would see while tapping.
        const GeoPosition expected = f.picker->map()->coordinateAtPixel(at);
        const GeoPosition centre = f.picker->map()->center();
        QTest::mouseClick(f.picker->map(), Qt::LeftButton, {}, at);
        // The position is selected by the click itself, ahead of the address lookup, so no wait is
        // needed.
        QCOMPARE(f.picker->selectedLocation()->latitude, expected.latitude);
        QCOMPARE(f.picker->selectedLocation()->longitude, expected.longitude);
        QTRY_COMPARE(f.picker->error(), std::optional<QString>(u"Failed to get address information"_qs));
        // The position stays; the failure is told in the banner and never saved as the address.
        QCOMPARE(f.picker->selectedAddress(), std::optional<QString>(QString()));
        QCOMPARE(f.picker->addressLabel()->text(), QString());
        QVERIFY(!f.picker->isLoading());
        QVERIFY(f.picker->loadingLayer()->isHidden());
        QVERIFY(logged(u"反向地理編碼失敗: "_qs));
        // The view does not move.
        QCOMPARE(f.picker->map()->center().latitude, centre.latitude);
        QCOMPARE(f.picker->coordinatesLabel()->text(),
                 porlu::l10n::catalogue().latitudeLongitude(QString::number(expected.latitude, 'f', 6),
                                                            QString::number(expected.longitude, 'f', 6)));

        QTest::mouseClick(f.picker->confirmButton(), Qt::LeftButton);
        QCOMPARE(f.picked.calls, 1);
        QCOMPARE(f.picked.address, QString());
        QCOMPARE(f.picked.position.latitude, expected.latitude);
        QCOMPARE(f.picked.position.longitude, expected.longitude);
    }

    // A position whose address is not found keeps the address the picker was showing or opened with.
    void aFailedLookupKeepsTheAddressThatWasThere_data()
    {
        QTest::addColumn<bool>("withLocation");
        QTest::newRow("opened with an address and its position") << true;
        QTest::newRow("opened with an address only") << false;
    }
    void aFailedLookupKeepsTheAddressThatWasThere()
    {
        QFETCH(bool, withLocation);
        MapAddressPicker::Options options;
        options.initialAddress = QString::fromUtf8("台北市中正區重慶南路一段122號");
        if (withLocation)
            options.initialLocation = GeoPosition{25.04, 121.51};
        // The options are copied, not moved, because initialAddress is compared again further
        // down.
        MapAddressPickerFixture f(m_forward, m_noReverse, options);
        const QPoint at(160, 110);
        const GeoPosition tapped = f.picker->map()->coordinateAtPixel(at);
        QTest::mouseClick(f.picker->map(), Qt::LeftButton, {}, at);
        // In the row without a position the opening lookup fails too, with "Address not found".
        // Waiting for this exact text makes sure that the tap's own lookup has ended.
        QTRY_COMPARE(f.picker->error(), std::optional<QString>(u"Failed to get address information"_qs));
        QVERIFY(!f.picker->isLoading());
        QCOMPARE(f.picker->selectedAddress(), options.initialAddress);
        QCOMPARE(f.picker->addressLabel()->text(), *options.initialAddress);

        QTest::mouseClick(f.picker->confirmButton(), Qt::LeftButton);
        QCOMPARE(f.picked.calls, 1);
        QCOMPARE(f.picked.address, *options.initialAddress);
        // Old address and new position are passed together: the failed lookup keeps the text but
        // does not undo the tap.
        QCOMPARE(f.picked.position.latitude, tapped.latitude);
        QCOMPARE(f.picked.position.longitude, tapped.longitude);
    }

    void pinDrag_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("with a selected position") << true;
        QTest::newRow("before any position") << false;
    }
    void pinDrag()
    {
        QFETCH(bool, selected);
        MapAddressPicker::Options options;
        if (selected)
            options.initialLocation = GeoPosition{25.0, 121.5};
        MapAddressPickerFixture f(m_forward, m_noReverse, std::move(options));
        const QPoint pinAt = f.picker->pin()->geometry().topLeft();
        // A real drag on the pin: 10 to the right and 20 down.
        const QPoint start = f.picker->pin()->rect().center();
        QTest::mousePress(f.picker->pin(), Qt::LeftButton, {}, start);
        // The selection follows the pointer before the button is released. Each pixel counts
        // 0.0001 degree here: 20 down takes 0.002 from the latitude, and 10 to the right adds
        // 0.001 to the longitude.
        QTest::mouseMove(f.picker->pin(), start + QPoint(10, 20));
        if (selected) {
            QVERIFY(near(f.picker->selectedLocation()->latitude, 25.0 - 0.002));
            QVERIFY(near(f.picker->selectedLocation()->longitude, 121.5 + 0.001));
        } else {
            // The drag shifts a selected position, so without one there is nothing to shift and
            // nothing gets selected.
            QVERIFY(!f.picker->selectedLocation());
        }
        QTest::mouseRelease(f.picker->pin(), Qt::LeftButton, {}, start + QPoint(10, 20));
        // Neither the pin nor the map moves.
        QCOMPARE(f.picker->pin()->geometry().topLeft(), pinAt);
        QCOMPARE(f.picker->map()->center().latitude, selected ? 25.0 : 25.017029);
        if (selected) {
            // No address was given at the start, so the failed lookup after the drag leaves an
            // empty one.
            QTRY_COMPARE(f.picker->selectedAddress(), std::optional<QString>(QString()));
        } else {
            // Longer than the rest delay: a lookup started by this drag would have failed by now
            // and shown its error.
            QTest::qWait(150);
            QVERIFY(!f.picker->selectedAddress());
            QVERIFY(!f.picker->error());
        }
    }

    // The missing selection is told by a toast and a log line, and the callback must not run. The
    // toast is looked up by the picker and may be null, so it is checked before use.
    void confirmWithNothingSelected()
    {
        MapAddressPickerFixture f(m_forward, m_noReverse, {});
        QTest::mouseClick(f.picker->confirmButton(), Qt::LeftButton);
        QCOMPARE(f.picked.calls, 0);
        AppToastWidget *toast = AppToast::current(f.picker);
        QVERIFY(toast);
        QCOMPARE(toast->message(), u"Please choose a location on the map first"_qs);
        QCOMPARE(toast->kind(), ToastKind::warning);
        QVERIFY(logged(u"按鈕被禁用：缺少必要資訊"_qs));
    }

    // permission is the state before the click, afterRequest the state once the user has been
    // asked, and answer what the source then does. An empty error marks the rows where a position
    // is found.
    void currentLocation_data()
    {
        QTest::addColumn<int>("permission");
        QTest::addColumn<int>("afterRequest");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("error");
        using P = porlu::core::LocationPermission;
        using A = FakePositionSource::Answer;
        QTest::newRow("refused") << int(P::Denied) << int(P::Denied) << int(A::Position)
                                 << u"Location permission was denied"_qs;
        QTest::newRow("refused for good when asked") << int(P::Denied) << int(P::DeniedForever) << int(A::Position)
                                                     << u"Location permission was permanently denied. Enable it in "
                                                        "settings."_qs;
        // Asking would grant the permission here and a position would be found. The error
        // therefore shows that the picker does not ask again after a permanent refusal.
        QTest::newRow("refused for good already") << int(P::DeniedForever) << int(P::Granted) << int(A::Position)
                                                  << u"Location permission was permanently denied. Enable it in "
                                                     "settings."_qs;
        QTest::newRow("source fails") << int(P::Granted) << int(P::Granted) << int(A::Failure)
                                      << u"Failed to get current location"_qs;
        QTest::newRow("never comes") << int(P::Granted) << int(P::Granted) << int(A::Never)
                                     << u"Failed to get current location"_qs;
        QTest::newRow("found") << int(P::Granted) << int(P::Granted) << int(A::Position) << QString();
        QTest::newRow("granted when asked") << int(P::Denied) << int(P::Granted) << int(A::Position) << QString();
    }
    void currentLocation()
    {
        QFETCH(int, permission);
        QFETCH(int, afterRequest);
        QFETCH(int, answer);
        QFETCH(QString, error);
        MapAddressPicker::Options options;
        // The "never comes" row has to sit this limit out, and 300 ms ends well before
        // QTRY_COMPARE gives up.
        options.positionTimeLimit = 300ms;
        MapAddressPickerFixture f(m_forward, m_noReverse, std::move(options));
        // The source must be set up before the click, since the click is what starts the
        // permission check and the lookup.
        f.source.permission = LocationPermission(permission);
        f.source.afterRequest = LocationPermission(afterRequest);
        f.source.answer = FakePositionSource::Answer(answer);
        f.source.position = {24.9876, 121.3456};
        QTest::mouseClick(f.picker->currentLocationButton(), Qt::LeftButton);
        if (!error.isEmpty()) {
            QTRY_COMPARE(f.picker->error(), std::optional<QString>(error));
            QVERIFY(!f.picker->isLoading());
            QVERIFY(f.picker->loadingLayer()->isHidden());
            QVERIFY(!f.picker->selectedLocation());
            // The map does not move.
            QCOMPARE(f.picker->map()->center().latitude, 25.017029);
            QCOMPARE(f.picker->map()->zoom(), 13.0);
            // Giving up on time must also stop the request at the source, not just show the error.
            if (answer == int(FakePositionSource::Answer::Never))
                QVERIFY(f.source.cancelled);
            return;
        }
        // The position is applied first, and the map jumps to it at zoom 15. The address follows
        // from a second lookup, so it is awaited separately.
        QTRY_VERIFY(f.picker->selectedLocation().has_value());
        QCOMPARE(f.picker->selectedLocation()->latitude, 24.9876);
        QCOMPARE(f.picker->map()->center().latitude, 24.9876);
        QCOMPARE(f.picker->map()->center().longitude, 121.3456);
        QCOMPARE(f.picker->map()->zoom(), 15.0);
        // Then the reverse lookup runs, which fails without a geocoder.
        QTRY_COMPARE(f.picker->selectedAddress(), std::optional<QString>(QString()));
        QVERIFY(!f.picker->isLoading());
    }

    // A configured geocoder: the rest of a drag gives one request, the newest answer wins, found places apply.
    void withGeocoder()
    {
        FakeMarketplaceServer server;
        // One limiter is shared by both geocoders, as their requests go to the same server; 1 ms
        // keeps the test from being slowed by it.
        const auto limiter = std::make_shared<GeocoderRateLimiter>(1ms);
        HttpForwardGeocoder forward(server.baseUrl(), 5s, limiter);
        HttpReverseGeocoder reverse(server.baseUrl(), 5s, limiter);
        server.onJson("GET", "/reverse", R"({"display_name":"臺北市信義區市府路1號","address":{"city":"臺北市"}})");
        MapAddressPicker::Options options;
        options.initialLocation = GeoPosition{25.0375, 121.5637};
        MapAddressPickerFixture f(forward, reverse, std::move(options));
        // Each call passes a step, not a total: the three add up to 15 right and 5 down. The
        // latitude asked for is thus 25.0375 - 5 * 0.0001 = 25.0370, and one request covers all
        // three.
        f.picker->pinDragUpdate({5, 0});
        f.picker->pinDragUpdate({5, 0});
        f.picker->pinDragUpdate({5, 5});
        QTRY_COMPARE(f.picker->selectedAddress(), std::optional<QString>(u"臺北市信義區市府路1號"_qs));
        // Twice the rest delay, so a second request caused by the earlier steps would have arrived
        // by now.
        QTest::qWait(200);
        QCOMPARE(server.requests().size(), 1);
        const QUrlQuery query(QString::fromLatin1(server.lastRequest().query));
        QCOMPARE(query.queryItemValue(u"lat"_qs), QString::number(25.0375 - 0.0005, 'f', 7));
        QVERIFY(!f.picker->error());
        QVERIFY(!f.picker->isLoading());

        // A late answer is dropped: the slow first tap loses to the quick second one.
        server.clearRequests();
        CannedReply slow;
        slow.body = R"({"display_name":"Old place"})";
        slow.headDelayMs = 600;
        CannedReply quick;
        quick.body = R"({"display_name":"New place"})";
        // Removes the standing reply for /reverse, so the two queued ones are used in order, slow
        // first.
        server.clearReplies();
        server.enqueue("GET", "/reverse", slow);
        server.enqueue("GET", "/reverse", quick);
        QTest::mouseClick(f.picker->map(), Qt::LeftButton, {}, QPoint(100, 100));
        // The second tap must wait until the first request has reached the server. Otherwise the
        // slow reply might go to the second tap, and no late answer would be tested.
        QVERIFY(server.waitForRequests(1));
        QTest::mouseClick(f.picker->map(), Qt::LeftButton, {}, QPoint(200, 120));
        QTRY_COMPARE(f.picker->selectedAddress(), std::optional<QString>(u"New place"_qs));
        // The slow reply is held back for 600 ms; after 900 ms it has had time to arrive and must
        // have been ignored.
        QTest::qWait(900);
        QCOMPARE(f.picker->selectedAddress(), std::optional<QString>(u"New place"_qs));
        QVERIFY(!f.picker->isLoading());

        // An address lookup that finds places over HTTP selects the first.
        server.onJson("GET", "/search",
                      R"([{"lat":"25.0339639","lon":"121.5644722","display_name":"台北101 & 信義"}])");
        f.picker->searchField()->setText(u"台北101 & 信義"_qs);
        QTest::keyClick(f.picker->searchField(), Qt::Key_Return);
        QTRY_COMPARE(f.picker->selectedAddress(), std::optional<QString>(u"台北101 & 信義"_qs));
        QCOMPARE(f.picker->map()->zoom(), 15.0);
        QVERIFY(near(f.picker->map()->center().latitude, 25.0339639));
    }

    void rendered_data()
    {
        QTest::addColumn<bool>("tiles");
        QTest::addColumn<bool>("dark");
        QTest::newRow("tiles light") << true << false;
        QTest::newRow("tiles dark") << true << true;
        QTest::newRow("offline light") << false << false;
        QTest::newRow("offline dark") << false << true;
    }
    void rendered()
    {
        QFETCH(bool, tiles);
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme belong to the whole application, so both are set before the picker is
        // built and set back to light at the end.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        FakeMarketplaceServer server;
        if (tiles) {
            CannedReply tile;
            tile.body = mapAddressPickerTilePng();
            tile.contentType = "image/png";
            tile.headers = {{"Cache-Control", "max-age=3600"}};
            // The server answers only for zoom 14, columns 13700 to 13749 and rows 6990 to 7029.
            // In the usual web map numbering the position lies in tile 13724/7014, so the view has
            // room on all sides. Moving the position or enlarging the window much needs a wider
            // range.
            for (int x = 13700; x < 13750; ++x)
                for (int y = 6990; y < 7030; ++y)
                    server.on("GET", "/tiles/14/" + QByteArray::number(x) + '/' + QByteArray::number(y) + ".png", tile);
        } else {
            // Requests to the closed port fail, which is how the map comes to report its tiles as
            // unavailable.
            server.stopListening();
        }
        MapAddressPicker::Options options;
        options.initialLocation = GeoPosition{25.033, 121.5654};
        options.initialAddress = u"臺北市信義區市府路1號"_qs;
        MapAddressPickerFixture f(m_forward, m_noReverse, std::move(options), server.baseUrl() + u"/tiles/{z}/{x}/{y}.png"_qs);
        // Zoom 14 has to match the path the tiles are served under.
        f.picker->map()->moveTo({25.033, 121.5654}, 14);
        if (tiles) {
            // visibleTiles() computes a new list at each call: one list is walked from its begin to its end.
            const auto allShown = [&] {
                const QList<MapTileKey> visible = f.picker->map()->visibleTiles();
                // The empty case is excluded first, because all_of() is true for an empty list and
                // the wait would end before any tile was shown.
                return !visible.isEmpty() && std::all_of(visible.begin(), visible.end(), [&](const MapTileKey &key) {
                    return f.picker->map()->hasTile(key);
                });
            };
            // Some 40 tiles come over loopback and decode one by one: slow under a loaded sanitizer run.
            QTRY_VERIFY_WITH_TIMEOUT(allShown(), 20000);
        } else {
            QTRY_VERIFY(f.picker->map()->tilesUnavailable());
        }
        QVERIFY(!f.picker->map()->tilesUnavailable() == tiles);
        const QString directory = QCoreApplication::applicationDirPath() + u"/rendered"_qs;
        // save() does not create directories, so this one must exist first.
        QDir().mkpath(directory);
        // The name is different in each of the four rows, so no picture overwrites another.
        const QString name = u"map_address_picker_"_qs + (tiles ? u"tiles"_qs : u"offline"_qs)
                             + (dark ? u"_dark.png"_qs : u"_light.png"_qs);
        // The picture is not compared with anything: this checks only that it could be drawn and
        // written.
        QVERIFY(f.window.grab().save(directory + u"/"_qs + name));
        QApplication::setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
    }
};

// Widgets need a QApplication, which this macro sets up, unlike the QTEST_GUILESS_MAIN of the
// tests without a window.
QTEST_MAIN(MapAddressPickerTest)
#include "tst_map_address_picker.moc"
