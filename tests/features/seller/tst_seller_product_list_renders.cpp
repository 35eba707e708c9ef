// The seller's product list rendered into PNG files (seller_product_renders/ in the build tree) in the light and
// the dark theme against the fake server: the card view and the list view on a wide window, the narrow bar,
// and bulk mode on a narrow window. Each render is checked as well: in its theme, not blank, and the bar the
// width calls for.
#include "seller_product_list_support.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/page_load.h"
#include "test_paths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;

// Opens the product page on a canned search reply, grabs it as an image and saves one PNG for each
// pairing of two themes and four views, eight in all. The harness keeps page, tools and server
// between the slots: init starts the tools, render builds the page, and cleanup drops it before
// the tools stop. The theme is shared by the whole application, so render sets it before the page
// is built and cleanup returns to light.
class SellerProductListRendersTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerProductListHarness m_h;
    // Set once in initTestCase. The file names are fixed, so a later run overwrites the renders of
    // an earlier one.
    QString m_out;

    static void useTheme(bool dark)
    {
        // The Qt palette and the app's theme come from the same data and are set together, so the
        // two cannot disagree about light or dark.
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
    }

    // Pixels that differ from the page's surface: something is drawn.
    static qsizetype drawnPixels(const QImage &image, QColor surface)
    {
        // Looks at every fourth pixel both ways, a sixteenth of the image. The three channel
        // differences are summed and must exceed 40: ten off in each gives 30 and is ignored,
        // fifteen gives 45 and counts.
        qsizetype count = 0;
        for (int y = 0; y < image.height(); y += 4) {
            for (int x = 0; x < image.width(); x += 4) {
                const QColor pixel = image.pixelColor(x, y);
                if (qAbs(pixel.red() - surface.red()) + qAbs(pixel.green() - surface.green())
                        + qAbs(pixel.blue() - surface.blue())
                    > 40)
                    ++count;
            }
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.tools.initialise());
        m_out = QDir(porlu::test::outputDir()).filePath(u"seller_product_renders"_qs);
        QVERIFY(QDir().mkpath(m_out));
    }

    void init() { QVERIFY(m_h.tools.start()); }

    void cleanup()
    {
        // The page goes first, so it is neither restyled by the theme change nor left alive when
        // its server stops.
        m_h.page.reset();
        useTheme(false);
        m_h.tools.stop();
    }

    void render_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("width");
        for (const bool dark : {false, true}) {
            const QString theme = dark ? u"dark"_qs : u"light"_qs;
            QTest::newRow(qPrintable(theme + u" cards"_qs)) << dark << u"cards"_qs << 1280;
            QTest::newRow(qPrintable(theme + u" list"_qs)) << dark << u"list"_qs << 1280;
            QTest::newRow(qPrintable(theme + u" narrow"_qs)) << dark << u"narrow"_qs << 560;
            QTest::newRow(qPrintable(theme + u" bulk"_qs)) << dark << u"bulk"_qs << 560;
        }
    }

    void render()
    {
        QFETCH(bool, dark);
        QFETCH(QString, view);
        QFETCH(int, width);
        useTheme(dark);
        // Four statuses, with and without stock and pictures, so one render shows several states.
        // The long title makes a card wrap.
        QList<Json> products = {
            porlu::test::sellerProductWire(1, "ON_SALE", 8, 1, "FOOD", "Hand-drip coffee kettle 600 ml"),
            porlu::test::sellerProductWire(2, "OFF_SALE", 0, 3, "ELECTRONICS",
                                           "Ceramic dripper with a long name "
                                           "that wraps onto a second line"),
            porlu::test::sellerProductWire(3, "PENDING_REVIEW", 4, 0, "BOOKS", "Brewing notes"),
            porlu::test::sellerProductWire(4, "DELETED", 2, 1, "HOME", "Old mug"),
        };
        m_h.tools.server.onJson("POST", porlu::test::kStoreSearch, porlu::test::sellerProductPage(products));
        QVERIFY(m_h.openSettled(width));
        SellerProductManagementPage *page = m_h.page.get();
        // The height is the same for all rows, so renders of one view differ only by theme.
        page->resize(width, 900);
        if (view == u"list")
            page->setViewMode(SellerProductViewMode::list);
        if (view == u"bulk") {
            auto *manage = page->findChild<QPushButton *>(u"sellerProductBulkManageButton"_qs);
            QVERIFY(manage && manage->isVisible());
            // Bulk mode is entered through the real button. The selected product 2 is the one
            // whose row is then awaited, since the list builds its rows only after the mode
            // changes.
            QTest::mouseClick(manage, Qt::LeftButton);
            page->setProductSelected(2, true);
            QTRY_VERIFY(page->findChild<QWidget *>(u"sellerProductBulkRow_2"_qs));
        }
        QTRY_COMPARE(page->shown().state(), LoadState::content);
        QTRY_VERIFY(page->listView() && page->listView()->liveRowCount() > 0);
        QCOMPARE(page->showsWideBar(), width >= SellerProductManagementPage::kWideBarWidth);
        QCOMPARE(kitIsDark(page), dark);
        // Delivers the layout and style events still pending, so the grab shows the settled page.
        QCoreApplication::processEvents();
        const QImage image = page->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(
            image.save(QDir(m_out).filePath(u"product_list_%1_%2.png"_qs.arg(view, dark ? u"dark"_qs : u"light"_qs))));
        // A thirtieth of the sampled points must be drawn: at 1280 by 900 that is 320 * 225 / 30 =
        // 2400 points.
        QVERIFY(drawnPixels(image, kitScheme(page).surface) > (image.width() / 4) * (image.height() / 4) / 30);
        // The half of the card/list switch not chosen shows the bar behind it, never a block of its own.
        if (page->showsWideBar()) {
            // The half not chosen is the card button in the list view and the list button
            // otherwise.
            auto *off = page->findChild<QWidget *>(view == u"list" ? u"sellerProductCardViewButton"_qs
                                                                   : u"sellerProductListViewButton"_qs);
            auto *viewSwitch = page->findChild<QWidget *>(u"sellerProductViewSwitch"_qs);
            QVERIFY(off && off->isVisible() && viewSwitch);
            // Sampled four pixels inside the button's left edge and three pixels left of the whole
            // switch, both at half height, in the page's coordinates.
            const QColor inside = image.pixelColor(off->mapTo(page, QPoint(4, off->height() / 2)));
            const QColor behind = image.pixelColor(viewSwitch->mapTo(page, QPoint(-3, viewSwitch->height() / 2)));
            const int apart = qAbs(inside.red() - behind.red()) + qAbs(inside.green() - behind.green())
                              + qAbs(inside.blue() - behind.blue());
            // The summed difference must stay under 24: seven in each channel gives 21 and passes,
            // eight gives 24 and fails.
            QVERIFY2(apart < 24, qPrintable(inside.name() + u" over "_qs + behind.name()));
        }
    }
};

// Widgets and grabs need a full QApplication.
QTEST_MAIN(SellerProductListRendersTest)
#include "tst_seller_product_list_renders.moc"
