// The rider's home (narrow and wide), orders and earnings tabs rendered into PNG files (rider_renders/ in the
// build tree) in the light and the dark theme, against wire-format answers of the fake server. Each render is
// checked as well: not blank, in its theme's background, and every card inside the window.
#include "rider_test_support.h"

#include "features/rider/presentation/delivery_page_earnings_tab.h"
#include "features/rider/presentation/delivery_page_home_tab.h"
#include "features/rider/presentation/delivery_page_orders_tab.h"
#include "features/rider/presentation/widgets/delivery_order_card.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/frontstage_card.h"
#include "test_paths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollArea>

using namespace porlu::core;
using namespace porlu::features::rider;
using porlu::test::offerJson;
using porlu::test::offersJson;

namespace {

// The fragments begin with a comma because they hold only extra fields, which can stand only after
// others inside an object. SO20296 is also the order named in the status answer that tabs()
// registers, so the two have to change together.
QByteArray renderOffers()
{
    return offersJson({
        offerJson(
            "SO20292", "PENDING",
            R"(,"pickupAddress":"台北市大安區復興南路一段 219 巷 18 號（木木選物 Mumu Select）","pickupLatitude":25.0408,)"
            R"("pickupLongitude":121.5437,"shippingLatitude":25.0375,"shippingLongitude":121.568,)"
            R"("receiverName":"林小安","receiverPhone":"0912345678","pickupDistance":1.4,"deliveryDistance":2.5)"),
        offerJson("SO20296", "PICKING_UP",
                  R"(,"verifyCode":"4821","receiverName":"林小安","pickingUpTime":"2026-03-01T09:30:00Z")"),
    });
}

} // namespace

// Each data row of tabs() is one theme and leaves four pictures: the home narrow and wide, the
// orders and the earnings.
class RiderRendersTest : public QObject
{
    Q_OBJECT

    porlu::test::RiderHarness m_h;
    QString m_out;

    // The palette goes to the application as well, since the plain page made in framed() fills its
    // background from it, and checkAndSave() reads the theme back from that background.
    static void useTheme(bool dark)
    {
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
    }

    // The tab on a page of the theme's background, as the shell shows it.
    template<class Tab>
    std::unique_ptr<QWidget> framed(Tab *&tab, int width, int height)
    {
        // The page is the one owner: addWidget() makes the tab its child, so the pointer handed
        // back through the reference is valid only as long as the returned page lives.
        auto page = std::make_unique<QWidget>();
        page->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(page.get());
        // Without margins the tab is as wide as the page, so tabs() can hold showsTwoColumns()
        // against the very width it passed in.
        column->setContentsMargins(0, 0, 0, 0);
        tab = new Tab(m_h.services());
        column->addWidget(tab);
        page->resize(width, height);
        page->show();
        return page;
    }

    // A failing QVERIFY leaves only this function. The failure is recorded, but tabs() goes on and
    // still writes the remaining pictures.
    void checkAndSave(QWidget *page, const QString &name, bool dark)
    {
        // Lets pending layout and paint events run before the picture is taken.
        QCoreApplication::processEvents();
        const QImage image = page->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QDir(m_out).filePath(name + (dark ? u"_dark.png"_qs : u"_light.png"_qs))));
        // In its theme: the corner shows the theme's background.
        const QColor corner = image.pixelColor(2, image.height() - 2);
        // Lightness runs from 0 to 255; the lower half counts as dark and has to agree with the
        // row's theme.
        QCOMPARE(corner.lightness() < 128, dark);
        // Not blank: more than a handful of colours.
        QSet<QRgb> colours;
        // Every seventh pixel both ways is enough: a 420 by 1900 image gives 60 by 272 samples,
        // 16320 instead of 798000.
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 20, qPrintable(name));
        for (const FrontstageCard *card : page->findChildren<FrontstageCard *>()) {
            if (!card->isVisible())
                continue;
            // QRect::right() is left + width - 1, so in a 420 wide page a full-width card at 0
            // ends at 419 and passes, while at 1 it ends at 420 and fails. Only the sides are
            // checked, as the tabs scroll downwards.
            const QRect at(card->mapTo(page, QPoint()), card->size());
            QVERIFY2(at.left() >= 0 && at.right() < page->width(), qPrintable(name + u' ' + card->objectName()));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        m_out = QDir(porlu::test::outputDir()).filePath(u"rider_renders"_qs);
        QVERIFY(QDir().mkpath(m_out));
    }
    void init() { QVERIFY(m_h.start()); }
    void cleanup()
    {
        // The theme belongs to the whole application, and cleanup() runs after a failed row too,
        // so the dark theme does not stay behind.
        useTheme(false);
        m_h.stop();
    }

    void tabs_data()
    {
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true})
            QTest::newRow(dark ? "dark" : "light") << dark;
    }
    void tabs()
    {
        QFETCH(bool, dark);
        // Theme and answers are set before the first tab is built, so the tab is created in the
        // right colours and its requests find their replies.
        useTheme(dark);
        m_h.server.onJson("GET", "/delivery/status", porlu::test::riderJson(true, "\"SO20296\""));
        m_h.server.onJson("GET", "/delivery/stats", porlu::test::riderStatsJson(42.5, 1, 2, 1));
        m_h.server.onJson("GET", "/delivery/available-orders", renderOffers());
        // 420 lies below the two-column limit of 900 and gets a tall page for its single column;
        // 1280 lies above it.
        for (const int width : {420, 1280}) {
            DeliveryPageHomeTab *home = nullptr;
            auto page = framed(home, width, width < 900 ? 1900 : 900);
            // The end of loading alone does not say that the figures arrived, so stats() has to be
            // there as well.
            QTRY_VERIFY(!home->isLoading() && home->stats());
            QCOMPARE(home->showsTwoColumns(), width >= 900);
            checkAndSave(page.get(), width < 900 ? u"home_narrow"_qs : u"home_wide"_qs, dark);
        }
        DeliveryPageOrdersTab *orders = nullptr;
        auto ordersPage = framed(orders, 1100, 1300);
        QTRY_COMPARE(orders->listState().status(), DeliveryOrderListStatus::ready);
        checkAndSave(ordersPage.get(), u"orders"_qs, dark);
        DeliveryPageEarningsTab *earnings = nullptr;
        auto earningsPage = framed(earnings, 700, 900);
        QTRY_VERIFY(!earnings->isLoading());
        checkAndSave(earningsPage.get(), u"earnings"_qs, dark);
    }
};

QTEST_MAIN(RiderRendersTest)
#include "tst_rider_renders.moc"
