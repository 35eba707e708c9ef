// The seller's product page rendered into PNG files (renders/ beside the test program) in the light and the dark
// theme: a new product with its quick-fill button and the publish bar, an edit with its product loaded and the
// save bar, an edit while its product loads (the skeleton), and the bar busy with its spinner.
#include "product_form_test_support.h"
#include "seller_tools_test_support.h"
#include "test_paths.h"

#include "features/seller/presentation/product/seller_product_page.h"
#include "features/seller/presentation/product_form/image_section.h"

#include "core/router/app_router.h"
#include "core/services/file_upload_service.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/product_cached_image.h"

#include "porlu/api/api/products_api.h"

#include <QBuffer>
#include <QDir>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::ProductWire;

namespace {

// Encodes a plain one-colour picture as PNG in memory: the buffer writes straight into `bytes`, so
// no temporary file is needed.
QByteArray sellerProductPageRendersPngBytes(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The harness and the clock live as long as the test object, while the form rig is rebuilt for
// each data row by init() and cleanup(). A page borrows from these members, so it must be
// destroyed before they are.
class SellerProductPageRendersTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;
    // Handed to each page by address. Nothing in this class advances it.
    ManualKitClock m_clock;
    AppRouter m_router{nullptr, nullptr};
    std::unique_ptr<porlu::test::ProductFormRig> m_rig;

    // Opens a page as an edit when productId holds a value and as a new product when it is
    // nullopt. The caller must check the result for null.
    std::unique_ptr<SellerProductPage> openPage(std::optional<QString> productId, int width)
    {
        auto page = std::make_unique<SellerProductPage>(
            SellerProductPageServices{
                .products = m_h.locator().get<porlu::api::ProductsApi>(),
                .uploads = m_h.locator().get<FileUploadService>(),
                .router = m_router,
                .form =
                    ProductFormServices{
                        .preferences = m_rig->store,
                        .positions = m_rig->positions,
                        .forwardGeocoder = m_rig->forward,
                        .reverseGeocoder = m_rig->reverse,
                        .imagePicker = &m_rig->picker,
                        .tileUrlTemplate = QString(),
                        .tileCacheDirectory = m_rig->dir.path(),
                    },
                .clock = &m_clock,
            },
            std::move(productId));
        page->resize(width, 1100);
        page->show();
        // QVERIFY expands to a plain `return;`, which a function returning a value cannot use, so
        // a window that never appears is reported as null and checked in renders().
        if (!QTest::qWaitForWindowExposed(page.get()))
            return nullptr;
        return page;
    }

    // A failed QVERIFY here marks the row as failed but returns from save() alone, so the caller
    // still runs its closing steps.
    static void save(QWidget *widget, const QString &name)
    {
        // QImage::save() does not create directories, so the folder has to exist first. mkpath()
        // also succeeds when it is already there.
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        const QImage image = widget->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(porlu::test::outputPath(QStringLiteral("renders/%1.png")).arg(name)));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }

    void init()
    {
        QVERIFY(m_h.start());
        m_rig = std::make_unique<porlu::test::ProductFormRig>();
        porlu::test::CannedReply picture;
        picture.body = sellerProductPageRendersPngBytes(QSize(320, 320), QColor(64, 140, 110));
        picture.contentType = "image/png";
        m_h.server.on("GET", "/images/kettle.png", picture);
    }

    // Runs after a failed row too, so the harness is stopped and the theme restored whichever
    // check ended the row.
    void cleanup()
    {
        m_rig.reset();
        // Palette and style sheet belong to the whole application; without this reset a dark row
        // would leave its colours behind.
        qApp->setPalette(AppTheme::lightTheme().palette());
        qApp->setStyleSheet(AppTheme::lightTheme().styleSheet());
        m_h.stop();
    }

    // Two themes, four modes and two widths give 16 rows, named like "dark busy 420".
    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("width");
        for (const bool dark : {false, true}) {
            for (const QString &mode : {u"create"_qs, u"edit"_qs, u"loading"_qs, u"busy"_qs}) {
                for (const int width : {420, 1000}) {
                    QTest::newRow(qPrintable(u"%1 %2 %3"_qs.arg(dark ? u"dark"_qs : u"light"_qs, mode).arg(width)))
                        << dark << mode << width;
                }
            }
        }
    }
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(QString, mode);
        QFETCH(int, width);
        // The theme is applied before the page is built, so the page is created under the colours
        // it is captured in.
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        qApp->setStyleSheet(theme.styleSheet());

        // Built from the running server's own address, so the product's image leads to the picture
        // route that init() registered.
        const std::string image = m_h.server.url(u"/images/kettle.png"_qs).toString().toStdString();
        const QByteArray product = ProductWire(5001)
                                       .with({{"title", "Hand-glazed pour-over kettle"},
                                              {"description", "Stoneware, 600 ml.\nPours slowly and evenly."},
                                              {"price", 890},
                                              {"imageUrls", Json::array({image})},
                                              {"pickupServiceTypes", Json::array({"HOME_DELIVERY"})},
                                              {"pickupServiceTypeFees", Json{{"HOME_DELIVERY", 120}}},
                                              {"tags", "kettle,coffee"}})
                                       .wire();
        // The last argument holds the reply back. It is true just for "loading", which keeps that
        // page waiting for its product.
        m_h.server.on("GET", "/products/5001", porlu::test::sellerReply(product, 200, mode == u"loading"_qs));
        m_h.server.on("POST", "/products/create",
                      porlu::test::sellerReply(ProductWire(9001).wire(), 200, mode == u"busy"_qs));

        // "loading" is an edit whose product has not arrived; "create" and "busy" open without a
        // product id.
        const bool edit = mode == u"edit"_qs || mode == u"loading"_qs;
        std::unique_ptr<SellerProductPage> page = openPage(edit ? std::optional(u"5001"_qs) : std::nullopt, width);
        QVERIFY(page);
        if (mode == u"edit"_qs) {
            QTRY_VERIFY(page->product() && !page->isLoading());
            // value(0) yields a null pointer for an empty list instead of reading out of range,
            // and the next check catches it.
            ProductImageTile *shown = page->form()->imageSection()->tiles().value(0);
            QVERIFY(shown);
            // Without this wait the capture could be taken before the product picture has been
            // fetched and decoded.
            QTRY_COMPARE(shown->networkImage()->state(), CachedNetworkImage::State::loaded);
        } else if (mode == u"loading"_qs) {
            // Once the server holds the request, the load is known to be under way and unable to
            // finish, so the skeleton check does not race the reply.
            QVERIFY(m_h.server.waitForHeldReplies(1));
            QVERIFY(page->skeleton()->isVisible());
        } else if (mode == u"busy"_qs) {
            // Filling the form first lets the click lead to a create request, which the server
            // then holds while the bar is captured.
            page->quickFill();
            QTest::mouseClick(page->submitBar()->button(), Qt::LeftButton);
            QVERIFY(m_h.server.waitForHeldReplies(1));
            QVERIFY(page->submitBar()->isBusy());
        }
        // Mode, theme and width are all in the name, as in seller_product_page_edit_dark_420.png,
        // so no row overwrites the picture of another.
        save(page.get(), u"seller_product_page_%1_%2_%3"_qs.arg(mode, dark ? u"dark"_qs : u"light"_qs).arg(width));
        // The page goes before the held replies are released, so a late answer cannot reach it.
        page.reset();
        m_h.server.releaseHeldReplies();
    }
};

QTEST_MAIN(SellerProductPageRendersTest)
#include "tst_seller_product_page_renders.moc"
