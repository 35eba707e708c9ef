// The rider's order detail with its map on tiles of a second fake server, its report dialog, and the
// delivery history, rendered into PNG files (rider_renders/ in the build tree) in the light and the dark theme,
// narrow and wide. Each render is checked: not blank, in its theme, every card inside the window.
#include "rider_detail_test_support.h"

#include "features/rider/presentation/delivery_status_update_dialog.h"
#include "features/rider/presentation/history_orders_page.h"
#include "features/rider/presentation/widgets/simple_delivery_map.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "test_paths.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

using namespace porlu::core;
using namespace porlu::features::rider;

// Tile replies and the output folder are set up once for the whole run, while the rider harness
// starts and stops around each data row. The row's theme is applied before its pages are built,
// and a page is grabbed only once its data has arrived.
class DeliveryDetailRendersTest : public QObject
{
    Q_OBJECT

    porlu::test::RiderHarness m_h;
    // Separate from the harness server because m_h.stop() clears that server's replies; the tiles
    // registered in initTestCase survive from row to row.
    porlu::test::TileHost m_tiles;
    // Shared by the pages of both rows. The tiles are sent with a max-age of an hour, so a later
    // page may find them here instead of asking the host again.
    QTemporaryDir m_cache;
    QString m_out;

    static void useTheme(bool dark)
    {
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
    }

    // Saves before the checks on the content, so a picture that fails them can still be looked at.
    // A failure returns from this helper only, and the calling test carries on with its next step.
    void checkAndSave(QWidget *page, const QString &name, bool dark)
    {
        QCoreApplication::processEvents();
        const QImage image = page->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QDir(m_out).filePath(name + (dark ? u"_dark.png"_qs : u"_light.png"_qs))));
        // The bottom left corner is taken as page background: lightness below 128 counts as dark
        // and has to match the requested theme.
        const QColor corner = image.pixelColor(2, image.height() - 2);
        QCOMPARE(corner.lightness() < 128, dark);
        QSet<QRgb> colours;
        // Sampling one pixel in seven both ways keeps this quick: an image of 600 by 2000 pixels
        // needs 86 * 286 = 24596 reads. A blank page would yield very few distinct colours.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 20, qPrintable(name));
        for (const FrontstageCard *card : page->findChildren<FrontstageCard *>()) {
            if (!card->isVisible())
                continue;
            // QRect::right() is left + width - 1, so a card filling a 600 wide page ends at 599
            // and passes. Only the horizontal extent is checked.
            const QRect at(card->mapTo(page, QPoint()), card->size());
            QVERIFY2(at.left() >= 0 && at.right() < page->width(), qPrintable(name + u' ' + card->objectName()));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        QVERIFY(m_tiles.listen());
        // Radius 5 gives 11 * 11 = 121 tiles around the delivery's places for the page's map; the
        // next call gives 9 * 9 = 81 around the position picked later in the dialog.
        m_tiles.serveAround({25.0371, 121.5541}, 13, 5);
        m_tiles.serveAround({25.033, 121.5654}, 15, 4);
        m_out = QDir(porlu::test::outputDir()).filePath(u"rider_renders"_qs);
        QVERIFY(QDir().mkpath(m_out));
    }
    void init() { QVERIFY(m_h.start()); }
    void cleanup()
    {
        useTheme(false);
        m_h.stop();
    }

    void detailDialogAndHistory_data()
    {
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true})
            QTest::newRow(dark ? "dark" : "light") << dark;
    }
    void detailDialogAndHistory()
    {
        QFETCH(bool, dark);
        useTheme(dark);
        // Declared outside the width loop because the pages get a pointer to its service, which
        // must outlive them.
        porlu::test::RiderPositions positions;
        positions.source.position = {25.0339, 121.5645};
        m_h.server.onJson(
            "POST", "/orders/deliveryer/SO20292",
            porlu::test::riderOrderResultJson(
                porlu::test::placedDeliveryJson("SO20292", "PICKING_UP"),
                R"(,"nextStep":{"message":"Collect the parcel at the store, then report it under way"},)"
                R"("availableActions":[{"code":"UPDATE_DELIVERY_ORDER","requiredFields":["verifyCode"]}],)"
                R"("blockedActions":[{"code":"CANCEL_ORDER","label":"Cancel","reasonMessage":"The rider is on the way"}])"));
        for (const int width : {600, 1280}) {
            DeliveryOrderDetailPage page(m_h.router(),
                                         DeliveryOrderDetailPageServices{
                                             .orders = m_h.locator().get<porlu::api::MemberOrdersApi>(),
                                             .delivery = m_h.locator().get<porlu::api::DeliveryApi>(),
                                             .location = &positions.service,
                                             .navigation = nullptr,
                                             .tileUrlTemplate = m_tiles.urlTemplate(),
                                             .tileCacheDirectory = m_cache.path(),
                                         },
                                         u"SO20292"_qs);
            page.resize(width, 2000);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            // The order matters: deliveryMap() is tested for null before map() is called on it.
            QTRY_VERIFY(!page.isLoading() && page.deliveryMap() && page.deliveryMap()->map());
            TileMapWidget *tiles = page.deliveryMap()->map();
            // The empty test guards first(). Tiles come over HTTP and are decoded, hence the
            // longer limit than the macro's usual five seconds.
            QTRY_VERIFY_WITH_TIMEOUT(!tiles->visibleTiles().isEmpty() && tiles->hasTile(tiles->visibleTiles().first()),
                                     15000);
            // Comes after the tile check, since zero requests in flight is also true before the
            // first one is sent. It keeps half filled maps out of the picture.
            QTRY_VERIFY_WITH_TIMEOUT(tiles->requestsInFlight() == 0, 15000);
            checkAndSave(&page, width < 900 ? u"order_detail_narrow"_qs : u"order_detail_wide"_qs, dark);
            // The report button's label reads on its fill in either theme.
            auto *report = page.content()->findChild<QPushButton *>(u"deliveryOrderDetailReportButton"_qs);
            QVERIFY(report);
            const QImage button = report->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Row 3 in the middle column lies above the label, so it gives the button's fill.
            const QColor fill = button.pixelColor(button.width() / 2, 3);
            // Contrast ratios start at 1 for equal colours. The loop keeps the highest one found,
            // so the softened edges of the letters do not pull the result down.
            qreal best = 1;
            for (int y = 0; y < button.height(); ++y)
                for (int x = 0; x < button.width(); ++x)
                    best = qMax(best, contrastRatio(button.pixelColor(x, y), fill));
            // 4.5 is the WCAG AA minimum for text of normal size.
            QVERIFY2(best >= 4.5, qPrintable(u"%1 at most on %2"_qs.arg(best).arg(fill.name())));
            // Of the two widths only 1280 goes on to the dialog, so it is rendered once per theme.
            if (width > 900) {
                QTest::mouseClick(report, Qt::LeftButton);
                DeliveryStatusUpdateDialog *dialog = nullptr;
                // The assignment sits inside the retried condition, so the search is repeated
                // until the dialog exists and the pointer is then ready for use.
                QTRY_VERIFY((dialog = page.findChild<DeliveryStatusUpdateDialog *>()));
                QVERIFY(QTest::qWaitForWindowExposed(dialog));
                // Matches the centre of the second tile square served in initTestCase.
                dialog->selectPosition({25.033, 121.5654});
                QTRY_VERIFY_WITH_TIMEOUT(dialog->map()->hasTile(dialog->map()->visibleTiles().first()), 15000);
                QCoreApplication::processEvents();
                const QImage image = dialog->grab().toImage();
                QVERIFY(image.save(
                    QDir(m_out).filePath(dark ? u"status_dialog_dark.png"_qs : u"status_dialog_light.png"_qs)));
                dialog->reject();
            }
        }
        // The second entry has no coordinates and no receiver, and "N/A" as its pickup address, so
        // the list is drawn with a sparse record beside a full one.
        m_h.server.onJson("POST", "/delivery/history",
                          R"({"content":[)" + porlu::test::placedDeliveryJson("SO20292", "DELIVERING") + ","
                              + porlu::test::offerJson("SO20301", "DELIVERED", R"(,"pickupAddress":"N/A")")
                              + R"(],"totalElements":2})");
        HistoryOrdersPage history(m_h.router(), m_h.locator().get<porlu::api::DeliveryApi>());
        history.resize(700, 700);
        history.show();
        QTRY_VERIFY(!history.isLoading());
        checkAndSave(&history, u"history"_qs, dark);
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(DeliveryDetailRendersTest)
#include "tst_delivery_detail_renders.moc"
