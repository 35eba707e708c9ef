/*
 * Drives SimpleMapAddressPicker through its buttons, its map layer and its public calls, and
 * checks what reaches the owner's three line edits, the change callback and the toast. The tests
 * that need the widget build a Form, which wires it to a fake position source, a forward geocoder
 * that finds nothing and a reverse geocoder chosen by the test. Edits made in the form flow into
 * the map when it opens, and come back only when the map is confirmed; the current location button
 * writes to the form directly. Functions ending in _data supply the rows for the test of the same
 * name, and each row gets a fresh Form.
 */
#include "core/services/geocoder.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/widgets/map_address_picker.h"
#include "core/widgets/simple_map_address_picker.h"
#include "core/widgets/tile_map_widget.h"

#include "fake_marketplace_server.h"
#include "fake_position_source.h"
#include "localizations_scope.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace std::chrono_literals;
using porlu::test::FakeMarketplaceServer;
using porlu::test::FakePositionSource;

namespace {

// The arguments of one onChanged call, in the callback's order: latitude before longitude.
struct Change {
    QString address;
    double latitude = 0;
    double longitude = 0;
};

// A form holding the three texts and the field over them.
struct Form {
    // The default limit of 10 seconds is longer than the 5 seconds a QTRY macro waits by default,
    // so a test that expects the limit to run out has to pass a shorter one.
    explicit Form(IReverseGeocoder &reverse, bool enabled = true, std::chrono::milliseconds limit = 10s,
                  std::optional<QString> mapTitle = std::nullopt)
    {
        window.resize(760, 700);
        auto *layout = new QVBoxLayout(&window);
        SimpleMapAddressPicker::Options options;
        options.enabled = enabled;
        options.label = u"Address"_qs;
        options.hint = u"Street and number"_qs;
        // The callback captures this, so the Form must stay where it was built; tests keep it as a
        // local variable.
        options.onChanged = [this](const QString &a, double lat, double lon) { changes.append({a, lat, lon}); };
        options.tileCacheDirectory = cache.path();
        options.positionTimeLimit = limit;
        options.mapTitle = std::move(mapTitle);
        // Longitude comes before latitude here, the reverse of the callback. Both are QLineEdit,
        // so a swap would compile and show up only as wrong values.
        field = new SimpleMapAddressPicker(address, longitude, latitude, source, forward, reverse, options, &window);
        layout->addWidget(field);
        layout->addStretch();
        window.show();
        // Only warns: a QVERIFY here would return from the constructor alone, and the test would
        // carry on regardless.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("The form was not exposed");
    }

    QTemporaryDir cache;
    QLineEdit address;
    QLineEdit longitude;
    QLineEdit latitude;
    FakePositionSource source;
    NoForwardGeocoder forward;
    QWidget window;
    // Owned by window through Qt's parent and child relation, hence never deleted here.
    SimpleMapAddressPicker *field = nullptr;
    // Grows by one entry for each report to the owner, so an empty list proves that nobody was
    // told.
    QList<Change> changes;
};

// Gives an empty string while no toast is up, which lets QTRY_COMPARE poll it until the expected
// message appears.
QString toastText(QWidget *context)
{
    AppToastWidget *toast = AppToast::current(context);
    return toast ? toast->message() : QString();
}

} // namespace

// The shared reverse geocoder that knows no address is a member, so it outlives the Form of every
// test that refers to it.
class SimpleMapAddressPickerTest : public QObject
{
    Q_OBJECT

    NoReverseGeocoder m_noReverse;

private Q_SLOTS:
    // Sends QStandardPaths to test locations, away from the user's real settings and caches.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after each test function and each data row, so a toast left by one row cannot satisfy
    // the toast check of the next.
    void cleanup() { AppToast::dismissCurrent(nullptr); }

    void decimalTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // A whole number keeps one decimal: 121.0 becomes "121.0", not "121". The tests that
        // confirm the map or fetch the position expect the same form in the line edits.
        QTest::newRow("whole") << 121.0 << u"121.0"_qs;
        QTest::newRow("half") << 121.5 << u"121.5"_qs;
        QTest::newRow("six decimals") << 25.017029 << u"25.017029"_qs;
        QTest::newRow("negative") << -33.8688 << u"-33.8688"_qs;
        QTest::newRow("zero") << 0.0 << u"0.0"_qs;
    }
    void decimalTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(SimpleMapAddressPicker::decimalText(value), text);
        // The text must also read back as the same number; QCOMPARE allows doubles a tiny relative
        // difference.
        QCOMPARE(SimpleMapAddressPicker::decimalText(value).toDouble(), value);
    }

    void disabled()
    {
        Form f(m_noReverse, false);
        f.address.setText(u"Old"_qs);
        f.latitude.setText(u"25"_qs);
        for (QToolButton *button :
             {f.field->currentLocationButton(), f.field->chooseOnMapButton(), f.field->clearButton()}) {
            QVERIFY(!button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // These calls go round the buttons, so the methods themselves have to refuse while the
        // field is disabled; greyed out buttons alone would not pass.
        f.field->clear();
        f.field->chooseOnMap();
        f.field->requestCurrentLocation();
        QVERIFY(!f.field->mapLayer());
        QCOMPARE(f.source.positionRequests, 0);
        QCOMPARE(f.address.text(), u"Old"_qs);
        QCOMPARE(f.latitude.text(), u"25"_qs);
        QVERIFY(!f.field->field()->isEnabled());
    }

    void buttonsAndCoordinates()
    {
        Form f(m_noReverse);
        const auto &t = porlu::l10n::catalogue();
        QCOMPARE(f.field->currentLocationButton()->accessibleName(), t.refreshCurrentLocation());
        QCOMPARE(f.field->chooseOnMapButton()->toolTip(), t.chooseOnMap());
        QCOMPARE(f.field->clearButton()->accessibleName(), t.clearAddress());
        QVERIFY(!f.field->coordinatesLabel()->isVisible());
        // One coordinate text: the line shows it, with six decimals as the map picker does, and nothing after the
        // comma.
        f.latitude.setText(u"25.5"_qs);
        // One filled coordinate is enough to show the line, and it goes away again only when both
        // are empty.
        QVERIFY(f.field->coordinatesLabel()->isVisible());
        QCOMPARE(f.field->coordinatesLabel()->text(), u"Coordinates: 25.500000, "_qs);
        // A position as the map gives it: fifteen decimals kept in the texts, six on the line.
        f.latitude.setText(u"25.033964123456789"_qs);
        f.longitude.setText(u"121.564468987654321"_qs);
        // The line is rounded, not cut: 121.564468987654321 shows as 121.564469.
        QCOMPARE(f.field->coordinatesLabel()->text(), u"Coordinates: 25.033964, 121.564469"_qs);
        QCOMPARE(f.latitude.text(), u"25.033964123456789"_qs);
        // The field and the owner's address text are one.
        f.address.setText(u"台北"_qs);
        QCOMPARE(f.field->field()->text(), u"台北"_qs);
        f.field->field()->setText(u"高雄"_qs);
        QCOMPARE(f.address.text(), u"高雄"_qs);
        // Clear empties all three and tells nobody.
        f.longitude.setText(u"121"_qs);
        // The address and both coordinates are filled at this point, so the check below covers all
        // three.
        QTest::mouseClick(f.field->clearButton(), Qt::LeftButton);
        QVERIFY(f.address.text().isEmpty() && f.longitude.text().isEmpty() && f.latitude.text().isEmpty());
        QVERIFY(f.changes.isEmpty());
        QVERIFY(!f.field->coordinatesLabel()->isVisible());
    }

    void initialLocationOfTheMap_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<bool>("located");
        // Blanks around a number are ignored when it is read: " 25.5 " opens the map at 25.5. Both
        // texts have to be numbers; one alone gives no location.
        QTest::newRow("both numbers, blanks around") << u" 25.5 "_qs << u"121"_qs << true;
        QTest::newRow("longitude empty") << u"25.5"_qs << QString() << false;
        QTest::newRow("latitude no number") << u"north"_qs << u"121"_qs << false;
    }
    void initialLocationOfTheMap()
    {
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(bool, located);
        Form f(m_noReverse);
        f.latitude.setText(latitude);
        f.longitude.setText(longitude);
        f.address.setText(u"信義路五段7號"_qs);
        QTest::mouseClick(f.field->chooseOnMapButton(), Qt::LeftButton);
        QVERIFY(f.field->mapLayer());
        QVERIFY(f.field->mapLayer()->isVisible());
        // The layer is a window of its own, so its geometry is compared in the same screen
        // coordinates as the form's.
        QCOMPARE(f.field->mapLayer()->geometry(), f.window.geometry());
        MapAddressPicker *picker = f.field->mapPicker();
        QVERIFY(picker);
        QCOMPARE(picker->selectedLocation().has_value(), located);
        if (located) {
            QCOMPARE(picker->selectedLocation()->latitude, 25.5);
            QCOMPARE(picker->selectedAddress(), std::optional<QString>(u"信義路五段7號"_qs));
        } else {
            // Without a location the address is looked up.
            QCOMPARE(picker->searchField()->text(), u"信義路五段7號"_qs);
        }
        // Cancel closes the page and changes nothing.
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        QVERIFY(!f.field->mapLayer());
        // Compared with the raw row text, blanks included: cancelling must not even rewrite " 25.5
        // " as "25.5".
        QCOMPARE(f.latitude.text(), latitude);
        QCOMPARE(f.longitude.text(), longitude);
        QCOMPARE(f.address.text(), u"信義路五段7號"_qs);
        QVERIFY(f.changes.isEmpty());
    }

    // The map's title: the pickup address's unless the form names another; the layer says it too.
    void mapTitle_data()
    {
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<QString>("shown");
        // An empty optional stands for a form that names no title, and the default text is
        // expected.
        QTest::newRow("none") << std::optional<QString>() << u"Select pickup address"_qs;
        QTest::newRow("delivery") << std::optional<QString>(u"Select Delivery Address"_qs)
                                  << u"Select Delivery Address"_qs;
    }
    void mapTitle()
    {
        QFETCH(std::optional<QString>, title);
        QFETCH(QString, shown);
        // The expected default title is English, so the locale is set before the form and its map
        // are built.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        Form f(m_noReverse, true, 10s, title);
        f.field->chooseOnMap();
        QVERIFY(f.field->mapPicker());
        QCOMPARE(f.field->mapPicker()->titleLabel()->text(), shown);
        QCOMPARE(f.field->mapLayer()->windowTitle(), shown);
    }

    // Return in the map's search field looks the address up and leaves the map open: it presses neither
    // Cancel nor Confirm of the layer it stands in.
    void returnInTheSearchKeepsTheMapOpen()
    {
        Form f(m_noReverse);
        f.field->chooseOnMap();
        // A QPointer turns null if the dialog is deleted, so the checks below can tell a closed
        // layer from an open one without touching a dead object.
        QPointer<QDialog> layer = f.field->mapLayer();
        QVERIFY(layer);
        QVERIFY(QTest::qWaitForWindowExposed(layer));
        QLineEdit *search = f.field->mapPicker()->searchField();
        search->setFocus();
        QTest::keyClicks(search, u"No such street 1"_qs);
        // QDialog answers Return by clicking its default button, so a key press that the search
        // field lets through could cancel or confirm the map.
        QTest::keyClick(search, Qt::Key_Return);
        // Either the lookup answers that it found nothing, or the map went away: only the first is right.
        QTRY_VERIFY(!f.field->mapPicker() || f.field->mapPicker()->error().has_value());
        QVERIFY(f.field->mapPicker());
        QVERIFY(layer);
        QVERIFY(layer->isVisible());
        QCOMPARE(f.field->mapLayer(), layer.data());
        QVERIFY(f.changes.isEmpty());
    }

    // The layer over the window shows the window dimmed, not a black one: its own window has nothing behind it.
    void mapLayerShowsTheWindowDimmed()
    {
        Form f(m_noReverse);
        // A known flat colour is set before the layer opens, so that the expected dimmed value can
        // be worked out.
        QPalette palette = f.window.palette();
        palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        f.window.setPalette(palette);
        f.window.setAutoFillBackground(true);
        f.field->chooseOnMap();
        QDialog *layer = f.field->mapLayer();
        QVERIFY(layer);
        QVERIFY(!layer->testAttribute(Qt::WA_StyleSheet));
        const QImage shown = layer->grab().toImage();
        // A corner the picker's box leaves free: the window's colour under the dimming (0xF0 at 145 of 255).
        const QColor corner = shown.pixelColor(2, 2);
        // 240 * 145 / 255 gives 136 in whole numbers, so each channel may lie between 130 and 142.
        // A layer with only black behind it would come out far below that.
        const int expected = 0xF0 * (255 - 110) / 255;
        QVERIFY2(qAbs(corner.red() - expected) <= 6 && qAbs(corner.green() - expected) <= 6
                     && qAbs(corner.blue() - expected) <= 6,
                 qPrintable(corner.name()));
    }

    void confirmOnTheMap()
    {
        Form f(m_noReverse);
        f.latitude.setText(u"25.5"_qs);
        f.longitude.setText(u"121"_qs);
        f.address.setText(u"市府路1號"_qs);
        f.field->chooseOnMap();
        QPointer<QDialog> layer = f.field->mapLayer();
        QTest::mouseClick(f.field->mapPicker()->confirmButton(), Qt::LeftButton);
        // Confirming writes the numbers back in decimalText's form, so the typed "121" becomes
        // "121.0" while "25.5" stays as it was.
        QCOMPARE(f.longitude.text(), u"121.0"_qs);
        QCOMPARE(f.latitude.text(), u"25.5"_qs);
        QCOMPARE(f.address.text(), u"市府路1號"_qs);
        QCOMPARE(f.changes.size(), 1);
        QCOMPARE(f.changes.at(0).address, u"市府路1號"_qs);
        QCOMPARE(f.changes.at(0).latitude, 25.5);
        QCOMPARE(f.changes.at(0).longitude, 121.0);
        QVERIFY(!f.field->mapLayer());
        // The field lets go of the layer at once, but the dialog itself may be deleted later from
        // the event loop, which QTRY_VERIFY keeps running.
        QTRY_VERIFY(!layer);
    }

    void currentLocation_data()
    {
        QTest::addColumn<int>("permission");
        QTest::addColumn<int>("afterRequest");
        QTest::addColumn<bool>("serviceOn");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("toast");
        using P = LocationPermission;
        using A = FakePositionSource::Answer;
        // Permission is granted here, yet the service message is expected: the service being off
        // is enough to stop the request.
        QTest::newRow("service off") << int(P::Granted) << int(P::Granted) << false << int(A::Position)
                                     << u"Location service is disabled. Please enable location services."_qs;
        QTest::newRow("refused") << int(P::Denied) << int(P::Denied) << true << int(A::Position)
                                 << u"Location permission denied. Cannot fetch current location."_qs;
        // The state after asking is Granted, yet the permanent refusal is expected: the first
        // state alone decides this case.
        QTest::newRow("refused for good") << int(P::DeniedForever) << int(P::Granted) << true << int(A::Position)
                                          << u"Location permission is permanently denied. Enable it in Settings."_qs;
        // The source never answers, so only the time limit can end this request.
        QTest::newRow("past the time limit") << int(P::Granted) << int(P::Granted) << true << int(A::Never)
                                             << u"Failed to get location: Operation failed"_qs;
        // The position arrives but its address does not. The coordinates are still written, and
        // the toast speaks only of the address.
        QTest::newRow("found, no geocoder") << int(P::Granted) << int(P::Granted) << true << int(A::Position)
                                            << u"Failed to get address information"_qs;
    }
    void currentLocation()
    {
        QFETCH(int, permission);
        QFETCH(int, afterRequest);
        QFETCH(bool, serviceOn);
        QFETCH(int, answer);
        QFETCH(QString, toast);
        // A limit of 300 ms runs out well within the wait of QTRY_COMPARE below.
        Form f(m_noReverse, true, 300ms);
        f.source.permission = LocationPermission(permission);
        f.source.afterRequest = LocationPermission(afterRequest);
        f.source.enabled = serviceOn;
        f.source.answer = FakePositionSource::Answer(answer);
        f.source.position = {25.5, 121.0};
        f.address.setText(u"Old address"_qs);
        QTest::mouseClick(f.field->currentLocationButton(), Qt::LeftButton);
        QTRY_COMPARE(toastText(f.field), toast);
        // Coordinates are expected only if the service is on, permission was there from the start
        // and the source answers. The state after asking is not looked at, so a row going from
        // Denied to Granted would need this condition extended.
        const bool found = answer == int(FakePositionSource::Answer::Position) && serviceOn
                           && permission == int(LocationPermission::Granted);
        QCOMPARE(f.latitude.text(), found ? u"25.5"_qs : QString());
        QCOMPARE(f.longitude.text(), found ? u"121.0"_qs : QString());
        // A failure of any kind leaves the written address alone, and even a found position is not
        // reported through onChanged.
        QCOMPARE(f.address.text(), u"Old address"_qs);
        QVERIFY(f.changes.isEmpty());
        if (answer == int(FakePositionSource::Answer::Never)) {
            // The form's limit is handed on to the position source, and the request is cancelled
            // once it has run out.
            QCOMPARE(f.source.askedLimit, 300ms);
            QVERIFY(f.source.cancelled);
        }
    }

    void foundAddressFillsTheField()
    {
        FakeMarketplaceServer server;
        server.onJson("GET", "/reverse", R"({"display_name":"臺北市信義區市府路1號"})");
        HttpReverseGeocoder reverse(server.baseUrl(), 5s, std::make_shared<GeocoderRateLimiter>(1ms));
        // Declared after the server and the geocoder, so it is destroyed before them. The source
        // keeps its default answer, whose latitude is the 25.033 expected below.
        Form f(reverse);
        QTest::mouseClick(f.field->currentLocationButton(), Qt::LeftButton);
        QTRY_COMPARE(f.address.text(), u"臺北市信義區市府路1號"_qs);
        QCOMPARE(f.field->field()->text(), u"臺北市信義區市府路1號"_qs);
        QCOMPARE(f.latitude.text(), u"25.033"_qs);
        QVERIFY(f.changes.isEmpty());
    }

    // A position whose address cannot be found takes its coordinates and keeps the address that was written
    // (with or without coordinates before), never the failure's words.
    void aFailedReverseLookupKeepsTheWrittenAddress_data()
    {
        QTest::addColumn<int>("status"); // 0: no geocoder configured
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("located");
        const QString street = u"市府路1號"_qs;
        QTest::newRow("the geocoder fails") << 500 << QByteArray(R"({"error":"busy"})") << street << true;
        // A reply with status 200 counts as a failure too when its body holds an error instead of
        // a place.
        QTest::newRow("the geocoder finds no place")
            << 200 << QByteArray(R"({"error":"Unable to geocode"})") << street << true;
        QTest::newRow("no geocoder") << 0 << QByteArray() << street << true;
        QTest::newRow("no geocoder, an address without coordinates") << 0 << QByteArray() << street << false;
        QTest::newRow("no geocoder, nothing written") << 0 << QByteArray() << QString() << true;
    }
    void aFailedReverseLookupKeepsTheWrittenAddress()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, written);
        QFETCH(bool, located);
        FakeMarketplaceServer server;
        server.onJson("GET", "/reverse", body, status);
        HttpReverseGeocoder http(server.baseUrl(), 5s, std::make_shared<GeocoderRateLimiter>(1ms));
        // The two geocoders have different types, so one is cast to the interface to give the
        // conditional a common reference type. With status 0 the HTTP geocoder is built but not
        // used.
        Form f(status ? static_cast<IReverseGeocoder &>(http) : m_noReverse);
        f.address.setText(written);
        if (located) {
            f.latitude.setText(u"25.5"_qs);
            f.longitude.setText(u"121"_qs);
        }
        QTest::mouseClick(f.field->chooseOnMapButton(), Qt::LeftButton);
        MapAddressPicker *picker = f.field->mapPicker();
        QVERIFY(picker);
        const QPoint at(140, 90);
        // Read before the click, while the map still has the view the click will land in; the
        // expected coordinates come from this value.
        const GeoPosition tapped = picker->map()->coordinateAtPixel(at);
        QTest::mouseClick(picker->map(), Qt::LeftButton, {}, at);
        QTRY_COMPARE(picker->error(), std::optional<QString>(u"Failed to get address information"_qs));
        QTRY_VERIFY(!picker->isLoading());
        if (status)
            QCOMPARE(server.requests().size(), 1);
        QCOMPARE(picker->addressLabel()->text(), written);
        QTest::mouseClick(picker->confirmButton(), Qt::LeftButton);
        // Confirming stays possible after the failed lookup: the tapped coordinates replace the
        // old ones, the address stays as written, and one change is reported. For the row with
        // nothing written, a null and an empty QString compare equal.
        QCOMPARE(f.address.text(), written);
        QCOMPARE(f.latitude.text(), SimpleMapAddressPicker::decimalText(tapped.latitude));
        QCOMPARE(f.longitude.text(), SimpleMapAddressPicker::decimalText(tapped.longitude));
        QCOMPARE(f.changes.size(), 1);
        QCOMPARE(f.changes.at(0).address, written);
        QCOMPARE(f.changes.at(0).latitude, tapped.latitude);
    }

    void rendered_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rendered()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // The palette and theme are applied before the form is built, so its widgets are created
        // under the theme being drawn.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        Form f(m_noReverse);
        f.window.setPalette(theme.palette());
        f.window.setAutoFillBackground(true);
        f.address.setText(u"臺北市信義區市府路1號"_qs);
        f.latitude.setText(u"25.037531"_qs);
        f.longitude.setText(u"121.5637"_qs);
        const QString directory = QCoreApplication::applicationDirPath() + u"/rendered"_qs;
        QDir().mkpath(directory);
        // Saves the top 160 pixels of the form, one picture for each theme. The test checks only
        // that the file could be written, not how it looks.
        QVERIFY(f.window.grab(QRect(0, 0, 760, 160))
                    .save(directory + u"/simple_map_address_picker"_qs + (dark ? u"_dark.png"_qs : u"_light.png"_qs)));
        // Palette and theme belong to the whole application, so the light ones are put back for
        // whatever runs next.
        QApplication::setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
    }
};

// Provides main with the QApplication that widgets need. The moc output is included below because
// the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(SimpleMapAddressPickerTest)
#include "tst_simple_map_address_picker.moc"
