// The seller's product form rendered into PNG files (renders/ in the build tree) in the light and the dark
// theme: a physical product with an image from the server, a picked file, platform delivery and the shipping
// table open; a digital service with its panel and a buyer-information row; a creator subscription without
// the shipping sections; each narrower and wider than the 420 at which price and currency share a row.
#include "product_form_test_support.h"

#include "features/seller/presentation/product_form/basic_info_section.h"
#include "features/seller/presentation/product_form/image_section.h"
#include "features/seller/presentation/product_form/inventory_section.h"
#include "features/seller/presentation/product_form/platform_delivery_section.h"
#include "features/seller/presentation/product_form/product_form_parts.h"
#include "features/seller/presentation/product_form/product_type_section.h"
#include "features/seller/presentation/product_form/shipment_section.h"
#include "features/seller/presentation/product_form/shipping_section.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/product_cached_image.h"

#include "fake_marketplace_server.h"
#include "localizations_scope.h"
#include "test_paths.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::ProductFormRig;

namespace {

// Encodes a single-colour picture as PNG in memory, so the tests need no image files on disk.
// RGB32 has no alpha channel, so the picture is opaque.
QByteArray sellerProductFormRendersPngBytes(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, which must therefore outlive it; declaring bytes
    // first ensures that, since locals are destroyed in reverse order.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Runs as a data-driven Qt test: initTestCase starts the image server once, renders_data lists the
// combinations, and renders opens the form for one row, brings it into its final state and hands
// it to save. The server is a member, so it is shared by all rows, while theme and palette are
// application-wide and are put back by cleanup.
class SellerProductFormRendersTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;

    // Being a QVERIFY inside a helper, a failed check returns from save alone and not from the
    // calling test, although the test is still recorded as failed. Keep this call last in a test,
    // or check for failure after it.
    static void save(QWidget *widget, const QString &name)
    {
        // QImage::save does not create directories, so the folder has to exist first. mkpath also
        // succeeds when it is already there, as it is from the second row on.
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        const QImage image = widget->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(porlu::test::outputPath(QStringLiteral("renders/%1.png")).arg(name)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sends QStandardPaths locations to test directories, so that running the test leaves the
        // user's own settings and caches alone. It comes before anything that could look up such a
        // path.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        porlu::test::CannedReply picture;
        picture.body = sellerProductFormRendersPngBytes(QSize(320, 320), QColor(64, 140, 110));
        picture.contentType = "image/png";
        // The path must match the one renders puts into the product's imageUrls, or the existing
        // tile never reaches the loaded state.
        m_server.on("GET", "/images/kettle.png", picture);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Qt calls this after each test function and each data row, also after a failed one, so a dark
    // row cannot leak its theme into the next.
    void cleanup()
    {
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
    }

    // Checks icon names by lookup, since a missing icon in a rendered PNG would fail no assertion.
    // The loop stops at the first missing name and prints it.
    void everyIconShownIsInTheProgram()
    {
        const QStringList icons = {u"image"_qs,
                                   u"badge"_qs,
                                   u"sell_outlined"_qs,
                                   u"publish"_qs,
                                   u"info_outline"_qs,
                                   u"expand_more"_qs,
                                   u"keyboard_arrow_up"_qs,
                                   u"add_photo_alternate"_qs,
                                   u"broken_image"_qs,
                                   u"close"_qs,
                                   u"add"_qs,
                                   u"delete_outline"_qs,
                                   u"home"_qs,
                                   u"storefront"_qs,
                                   u"local_shipping"_qs};
        for (const QString &icon : icons)
            QVERIFY2(kitIconExists(icon), qPrintable(icon));
    }

    // Builds 2 themes x 3 types x 2 widths = 12 rows, with names such as "dark 1 380". The type is
    // a plain index: 0 physical, 1 digital service, 2 creator subscription.
    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("width");
        for (const bool dark : {false, true}) {
            for (int type = 0; type < 3; ++type) {
                for (const int width : {380, 720}) {
                    QTest::newRow(qPrintable(u"%1 %2 %3"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(type).arg(width)))
                        << dark << type << width;
                }
            }
        }
    }
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, type);
        QFETCH(int, width);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme are set before the rig opens the form, so the widgets are built under
        // the theme being rendered.
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);

        ProductFormRig rig;
        // The address is asked of the running server, so initTestCase must have started listening
        // by now.
        const std::string image = m_server.url(u"/images/kettle.png"_qs).toString().toStdString();
        // Every type gets the same product data, including fields that matter to one type only;
        // just enablePlatformDelivery and productType depend on the row. Differences between the
        // pictures of one theme and width thus come from the type.
        ProductForm *form =
            rig.open(porlu::test::sellerProduct(
                         {{"title", "Hand-glazed pour-over kettle"},
                          {"description", "Stoneware, 600 ml.\nPours slowly and evenly."},
                          {"price", 890},
                          {"currency", "TWD"},
                          {"category", "HOME"},
                          {"brand", "Mumu"},
                          {"imageUrls", Json::array({image})},
                          {"pickupServiceTypes", Json::array({"HOME_DELIVERY", "SEVEN_ELEVEN"})},
                          {"pickupServiceTypeFees", Json{{"HOME_DELIVERY", 120}, {"SEVEN_ELEVEN", 60}}},
                          {"enablePlatformDelivery", type == 0},
                          {"pickupAddress", "No. 1, Sec. 4, Roosevelt Rd, Taipei"},
                          {"pickupLongitude", 121.5367},
                          {"pickupLatitude", 25.0174},
                          {"pickupTimeStart", "09:00"},
                          {"pickupTimeEnd", "18:00"},
                          {"sourceRegion", "JP"},
                          {"sourcePlatform", "Rakuten"},
                          {"serviceLeadTimeHours", 48},
                          {"buyerInfoRequiredJson", R"([{"key":"apple_id","label":"Apple ID Email","required":true}])"},
                          {"productType", type == 1   ? "DIGITAL_SERVICE"
                                          : type == 2 ? "CREATOR_SUBSCRIPTION"
                                                      : "PHYSICAL"}}),
                     width);
        QVERIFY(form);
        QCOMPARE(kitIsDark(form), dark);
        if (type == 0) {
            // The picker's answer must be in place before the click that asks for it.
            rig.picker.answer = QStringList{rig.picture(u"picked.png"_qs, QSize(300, 200), QColor(200, 120, 60))};
            QTest::mouseClick(form->imageSection()->addMoreButton(), Qt::LeftButton);
            // One image from the server plus the picked one makes 2. The check polls, so the tile
            // may arrive after the click has returned.
            QTRY_COMPARE(form->imageSection()->count(), 2);
            QTest::mouseClick(form->shippingSection()->card()->header(), Qt::LeftButton);
            QTest::mouseClick(form->shipmentSection()->card()->header(), Qt::LeftButton);
        }
        QTest::mouseClick(form->inventorySection()->card()->header(), Qt::LeftButton);
        ProductImageTile *existing = form->imageSection()->tiles().first();
        // Waits for the server's picture to finish loading; without this the grab could catch the
        // tile before its image is there.
        QTRY_COMPARE(existing->networkImage()->state(), CachedNetworkImage::State::loaded);
        // 380 expects price and currency stacked and 720 expects them in one row. Both widths lie
        // well away from the 420 limit, so the exact boundary is not exercised.
        QCOMPARE(form->basicInfoSection()->priceRowIsSideBySide(), width >= 420);
        // Gives the form its full height at this width, so the grab holds all of it and not just a
        // window-sized part. It follows the clicks and the image load, which can change the height
        // needed.
        form->resize(width, form->hasHeightForWidth() ? form->heightForWidth(width) : form->sizeHint().height());
        // Lets the event loop run so that pending layout and paint work from the resize is handled
        // before the grab.
        QTest::qWait(50);
        // The order must follow the type index from renders_data. Type 1 at 380 in the dark theme
        // gives seller_product_form_digital_380_dark.png, and each row has its own file name.
        const QString names[] = {u"physical"_qs, u"digital"_qs, u"subscription"_qs};
        save(form, u"seller_product_form_%1_%2_%3"_qs.arg(names[type]).arg(width).arg(dark ? u"dark"_qs : u"light"_qs));
    }
};

QTEST_MAIN(SellerProductFormRendersTest)
#include "tst_seller_product_form_renders.moc"
