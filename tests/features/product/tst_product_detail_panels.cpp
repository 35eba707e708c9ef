// The product page's views alone, offscreen: the summary's stock, tags and rating, the specifications
// table, the description, the information grid, the info block, the gallery's sizes, rail, autoplay and
// preview, and the shipping summary and sheet with a fixed clock in three languages.
#include "product_test_support.h"

#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/carousel.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/utils/date_time_formatter.h"
#include "features/product/presentation/pages/product_detail/product_detail_sections.h"
#include "features/product/presentation/widgets/product_images_widget.h"
#include "features/product/presentation/widgets/product_info_widget.h"
#include "features/product/presentation/widgets/product_store_info_widget.h"
#include "features/product/presentation/widgets/progressive_shipping_info_widget.h"
#include "features/product/presentation/widgets/shipping_options_popup.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

using namespace porlu::features::product;
using porlu::api::Json;
using porlu::api::Product;
using porlu::test::thaiTea;

#include "test_metatypes.h"

namespace {

// Searches all descendants, not just direct children, and returns an empty list when no label has
// the name. Comparing the whole list therefore catches a missing label and a duplicated one alike.
QStringList labelTexts(QWidget *root, const QString &name)
{
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>(name))
        texts << label->text();
    return texts;
}

Json images(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back("http://127.0.0.1:9/img/" + std::to_string(i) + ".png");
    return list;
}

// A window holding one view at a width.
struct Host {
    // Held by value, so it dies with the Host at the end of a test and takes the view with it.
    // Views passed in must be heap-allocated and must not be deleted by the test.
    QWidget window;
    explicit Host(QWidget *view, int width, int height = 900)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        // The stretch soaks up spare height, so a short view keeps its own height instead of being
        // pulled to the full 900 pixels.
        layout->addStretch();
        window.resize(width, height);
        window.show();
        // Geometry and visibility-driven state such as autoplay are only meaningful once the
        // window is on screen, so the constructor waits for that before the test reads anything.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// The scope is one process-wide instance, so a locale set by one test would leak into the next.
// That is why init() and cleanup() both put it back to English.
void setLocale(const QString &locale)
{
    porlu::l10n::LocalizationsScope::instance().setLocale(locale);
}

} // namespace

// Each slot builds a record from thaiTea(), hands it to one view and reads the result through
// accessors or object names. A slot ending in _data supplies the rows for the slot of the same
// name, and init() and cleanup() run around every row.
class ProductDetailPanelsTest : public QObject
{
    Q_OBJECT

    // 2026-03-01 10:00 in Taipei.
    porlu::api::WireDateTime m_now = porlu::api::WireDateTime::fromFields(2026, 3, 1, 2, 0, 0, 0, 0, true);

private Q_SLOTS:
    void init()
    {
        setLocale(u"en"_qs);
        porlu::core::DateTimeFormatter::setTimeZone(QTimeZone(QByteArrayLiteral("Asia/Taipei")));
        // The lambda reads m_now on each call and keeps a pointer to this object, so the clock has
        // to be removed again in cleanup(). Fixing the zone as well pins the calendar day: 02:00
        // UTC is 10:00 on March 1 in Taipei.
        porlu::core::DateTimeFormatter::setClock([this] { return m_now; });
    }
    void cleanup()
    {
        porlu::core::DateTimeFormatter::setClock({});
        porlu::core::DateTimeFormatter::setTimeZone(QTimeZone());
        setLocale(u"en"_qs);
    }

    // ---- summary ----

    void stockLabels_data()
    {
        // The column is Json rather than bool so that a row can also pass a null value, which the
        // row names call absent.
        QTest::addColumn<Json>("inStock");
        QTest::addColumn<int>("stock");
        QTest::addColumn<Json>("stockLow");
        QTest::addColumn<QString>("label");
        // An explicit false wins over a positive count: 50 in stock still reads as out of stock.
        // With the flag absent the count decides, so 0 is out of stock and 7 is in stock.
        QTest::newRow("inStock false, 50") << Json(false) << 50 << Json() << u"Out of Stock"_qs;
        QTest::newRow("absent, 0") << Json() << 0 << Json() << u"Out of Stock"_qs;
        QTest::newRow("low, 3") << Json(true) << 3 << Json(true) << u"Low Stock"_qs;
        // The count is part of the label only in the plain in-stock case; the low and out-of-stock
        // labels carry no number.
        QTest::newRow("absent, 7") << Json() << 7 << Json(false) << u"In Stock · Stock: 7"_qs;
    }
    void stockLabels()
    {
        QFETCH(Json, inStock);
        QFETCH(int, stock);
        QFETCH(Json, stockLow);
        QFETCH(QString, label);
        const Product product = thaiTea().with("inStock", inStock).stock(stock).with("stockLow", stockLow).record();
        // The static function and the built panel are checked against the same text. The panel
        // must also keep the stock pill first, since it is looked up by position.
        QCOMPARE(ProductSummaryPanel::stockLabel(product), label);
        ProductSummaryPanel panel(product);
        QCOMPARE(panel.pills().first()->label(), label);
    }

    void tags_data()
    {
        QTest::addColumn<Json>("tags");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("seven give four") << Json("a,b,c,d,e,f,g") << QStringList{"a", "b", "c", "d"};
        // Blank pieces are dropped before the limit of four is applied. Cutting to four first
        // would leave only a, b and c here, and d would be lost.
        QTest::newRow("blank piece dropped") << Json("a, ,b,c,d,e") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty piece between") << Json(" x ,, y") << QStringList{"x", "y"};
        QTest::newRow("blank") << Json("  ") << QStringList{};
        QTest::newRow("absent") << Json() << QStringList{};
    }
    void tags()
    {
        QFETCH(Json, tags);
        QFETCH(QStringList, shown);
        const Product product = thaiTea().with("tags", tags).record();
        QCOMPARE(ProductSummaryPanel::visibleTags(product), shown);
        ProductSummaryPanel panel(product);
        QStringList pills;
        for (auto *pill : panel.tagPills())
            pills << pill->label();
        QCOMPARE(pills, shown);
        // With nothing to show, the tag container must not exist at all, rather than exist empty.
        QCOMPARE(panel.findChild<QWidget *>(u"productSummaryTags"_qs) != nullptr, !shown.isEmpty());
    }

    void pillsAndRating_data()
    {
        QTest::addColumn<Json>("rating");
        QTest::addColumn<int>("sales");
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("ratingText");
        QTest::addColumn<QStringList>("pills");
        // Stars are cut down, not rounded: 4.7 fills 4 and leaves 5 - 4 = 1 outlined, while the
        // text keeps the exact 4.7.
        QTest::newRow("4.7, sold") << Json(4.7) << 3 << 4 << u"4.7 · 12 則評價"_qs
                                   << QStringList{"In Stock · Stock: 5", "已售 3", "瀏覽 0"};
        // A missing rating reads as 0.0 with five outlined stars. The sold pill disappears at zero
        // sales, but the view pill stays and shows its 0.
        QTest::newRow("absent, none sold")
            << Json() << 0 << 0 << u"0.0 · 12 則評價"_qs << QStringList{"In Stock · Stock: 5", "瀏覽 0"};
    }
    void pillsAndRating()
    {
        QFETCH(Json, rating);
        QFETCH(int, sales);
        QFETCH(int, filled);
        QFETCH(QString, ratingText);
        QFETCH(QStringList, pills);
        const Product product =
            thaiTea().with({{"rating", rating}, {"salesCount", sales}, {"reviewCount", 12}}).record();
        ProductSummaryPanel panel(product);
        QCOMPARE(panel.findChildren<QWidget *>(u"starFilled"_qs).size(), filled);
        QCOMPARE(panel.findChildren<QWidget *>(u"starOutlined"_qs).size(), 5 - filled);
        QCOMPARE(labelTexts(&panel, u"productRatingText"_qs), QStringList{ratingText});
        QStringList shown;
        for (auto *pill : panel.pills())
            shown << pill->label();
        QCOMPARE(shown, pills);
        // A TWD listing without a USDT price shows its own price in TWD, never labelled USDT.
        QCOMPARE(panel.priceLabel()->text(), u"12.50 TWD"_qs);
    }

    // ---- description and specifications ----

    void specificationRows_data()
    {
        QTest::addColumn<Json>("skus");
        QTest::addColumn<Json>("hours");
        QTest::addColumn<Json>("days");
        QTest::addColumn<QStringList>("rows");
        // The SKU row appears only when there is more than one SKU, and it names the first. Hours
        // are printed as given, so 24 stays 24 hours and is not turned into a day.
        QTest::newRow("two SKUs, 24 h") << porlu::test::skus({"A", "B"}) << Json(24) << Json(3)
                                        << QStringList{"SKU=A",  "品牌=Tinwood",     "類別=Food & Beverage",
                                                       "庫存=5", "備貨時間=24 小時", "預估配送=3 天"};
        // Zero and absent are treated alike for both preparation hours and delivery days: the row
        // is left out. Stock has no such rule in these rows and is shown each time.
        QTest::newRow("one SKU, 0 h") << porlu::test::skus({"A"}) << Json(0) << Json()
                                      << QStringList{"品牌=Tinwood", "類別=Food & Beverage", "庫存=5"};
        QTest::newRow("no SKU, absent") << Json() << Json() << Json(0)
                                        << QStringList{"品牌=Tinwood", "類別=Food & Beverage", "庫存=5"};
    }
    void specificationRows()
    {
        QFETCH(Json, skus);
        QFETCH(Json, hours);
        QFETCH(Json, days);
        QFETCH(QStringList, rows);
        const Product product =
            thaiTea()
                .skus(skus)
                .with({{"shippingPreparationHours", hours}, {"estimatedDeliveryDays", days}, {"brand", " Tinwood "}})
                .record();
        QStringList shown;
        // Rows come back as ordered label and value pairs. Joining them with "=" lets one list
        // comparison check wording, values and order; it also shows that the padded brand "
        // Tinwood " is trimmed.
        for (const auto &[label, value] : ProductDescriptionAndSpecsSection::specRows(product))
            shown << label + u"="_qs + value;
        QCOMPARE(shown, rows);
        ProductDescriptionAndSpecsSection section(product);
        // Ties the drawn table to specRows(): one row widget for each pair, so a pair that is
        // computed but not drawn fails here.
        QCOMPARE(section.findChildren<QWidget *>(u"productSpecRow"_qs).size(), rows.size());
    }

    void descriptions_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("infoHeading");
        QTest::newRow("text") << u"  Hand-made.  "_qs << u"Hand-made."_qs << true;
        // The row where the two views differ. The description section trims first and falls back
        // to its placeholder text, while the info block sees three characters and keeps its
        // description.
        QTest::newRow("blanks") << u"   "_qs << u"目前沒有商品描述。"_qs << true;
        QTest::newRow("empty") << QString() << u"目前沒有商品描述。"_qs << false;
    }
    void descriptions()
    {
        QFETCH(QString, description);
        QFETCH(QString, shown);
        QFETCH(bool, infoHeading);
        const Product product = thaiTea().description(description.toStdString()).record();
        ProductDescriptionAndSpecsSection section(product);
        QCOMPARE(section.descriptionLabel()->text(), shown);
        // The compact info block hides its description only when it has no characters at all.
        ProductInfoWidget info(product, {});
        QCOMPARE(info.findChild<QWidget *>(u"productInfoDescription"_qs) != nullptr, infoHeading);
    }

    void informationGrid_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        // 959 and 960 sit on either side of the breakpoint, so an off-by-one in the comparison
        // fails one of the two rows.
        QTest::newRow("959") << 959 << false;
        QTest::newRow("960") << 960 << true;
    }
    void informationGrid()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        auto *grid = new DesktopProductInformationGrid(thaiTea().record(), {}, nullptr);
        Host host(grid, width);
        // The grid chooses its arrangement from its own width, so the width has to settle before
        // the mode is worth checking.
        QTRY_COMPARE(grid->width(), width);
        QTRY_COMPARE(grid->isSideBySide(), sideBySide);
        // Lets pending layout work finish after the mode is known; without it the rectangles below
        // could still belong to the earlier arrangement.
        QApplication::processEvents();
        const QRect side = grid->sideColumn()->geometry();
        const QRect description = grid->descriptionSection()->geometry();
        if (sideBySide) {
            // QRect::right() is left + width - 1, so columns that touch without a gap still pass,
            // and an overlap of a single pixel fails.
            QVERIFY(description.right() < side.left());
            QCOMPARE(side.top(), description.top());
        } else {
            // When stacked, the side column comes above the description, not below it.
            QVERIFY(side.bottom() < description.top());
        }
    }

    void sellerSlot()
    {
        // No host window takes this widget, so the unique_ptr is what deletes it. The record has a
        // store, but its name is only blanks and its rating is 0.
        std::unique_ptr<QWidget> withStore(
            makeProductSellerInfoSlot(thaiTea().store({{"name", "  "}, {"rating", 0}}).record(), nullptr));
        auto *store = qobject_cast<ProductStoreInfoWidget *>(withStore.get());
        QVERIFY(store);
        // A blank name counts as missing and gets the pending text, whereas a rating of 0 is a
        // real value and still gets its row, shown as 0.0.
        QCOMPARE(store->nameValue()->text(), u"Store details pending"_qs);
        QVERIFY(store->ratingRow());
        QCOMPARE(labelTexts(store, u"productStoreRating"_qs), QStringList{u"0.0"_qs});
        // Without a store in the record the slot returns a different widget type, a fallback card
        // that identifies the seller by number.
        std::unique_ptr<QWidget> without(makeProductSellerInfoSlot(thaiTea().record(), nullptr));
        QVERIFY(qobject_cast<ProductSellerFallbackCard *>(without.get()));
        QCOMPARE(labelTexts(without.get(), u"productSellerFallbackId"_qs), QStringList{u"賣家 #1002"_qs});
    }

    void infoBlock_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<Json>("priceUsdt");
        QTest::addColumn<QString>("price");
        QTest::newRow("stored, USDT") << 7 << Json(3.2) << u"3.20 USDT"_qs;
        // With no USDT price the block falls back to the listing price of 12.50 and still prints
        // the USDT unit, unlike ProductSummaryPanel, which prints 12.50 TWD for such a listing.
        QTest::newRow("stored, no USDT") << 7 << Json() << u"12.50 USDT"_qs;
        // For id 0 the stored USDT price of 3.2 is ignored and the raw price is used.
        QTest::newRow("id 0: raw price") << 0 << Json(3.2) << u"12.50 USDT"_qs;
    }
    void infoBlock()
    {
        QFETCH(int, id);
        QFETCH(Json, priceUsdt);
        QFETCH(QString, price);
        ProductInfoWidget info(thaiTea(id).priceUsdt(priceUsdt).with("stockLow", true).stock(2).record(), {});
        QCOMPARE(info.priceLabel()->text(), price);
        QCOMPARE(info.statusChip()->text(), u"Low Stock"_qs);
    }

    // ---- gallery ----

    void galleryHeight_data()
    {
        // The carousel height does not keep a fixed ratio to the width: going from 400 to 500 adds
        // 40, but doubling 500 to 1000 adds only 120.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("400") << 400 << 300;
        QTest::newRow("500") << 500 << 340;
        QTest::newRow("1000") << 1000 << 460;
    }
    void galleryHeight()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        auto *gallery = new ProductImagesWidget(thaiTea().images(images(3)).record(), 0, {});
        Host host(gallery, width);
        QTRY_COMPARE(gallery->carousel()->height(), height);
        QCOMPARE(gallery->carousel()->width(), width);
        // The height the gallery asks for must cover more than the carousel: at width 500 it is
        // 340 + 16 + 58 = 414. If this drifted from the real content, a parent layout would
        // reserve the wrong space.
        QCOMPARE(gallery->heightForWidth(width), height + 16 + 58);
    }

    void oneImageHasNoRailAndNoAutoplay()
    {
        auto *one = new ProductImagesWidget(thaiTea().images(images(1)).record(), 0, {});
        auto *two = new ProductImagesWidget(thaiTea().images(images(2)).record(), 0, {});
        // Both galleries share one window, so they are shown and hidden together and only the
        // image count differs between them.
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->addWidget(one);
        layout->addWidget(two);
        Host host(column, 500);
        QVERIFY(!one->thumbnailRail());
        QVERIFY(!one->isAutoPlaying());
        QVERIFY(two->thumbnailRail());
        QCOMPARE(two->thumbnails().size(), 2);
        QVERIFY(two->isAutoPlaying());
        QCOMPARE(two->carousel()->autoPlayInterval(), 3000);
        QCOMPARE(two->carousel()->pageDuration(), 800);
        // No timer runs for a gallery nobody sees.
        host.window.hide();
        // Checked without a retry: hiding the window must stop autoplay at once, and showing it
        // again must restart it just as directly.
        QVERIFY(!two->isAutoPlaying());
        host.window.show();
        QVERIFY(two->isAutoPlaying());
    }

    void noImagesShowThePlaceholderOnly()
    {
        auto *gallery = new ProductImagesWidget(thaiTea().record(), 0, {});
        Host host(gallery, 500);
        QVERIFY(gallery->placeholder());
        QVERIFY(!gallery->carousel());
        QVERIFY(!gallery->thumbnailRail());
        // The empty gallery asks for 300 at width 500, less than the 340 its carousel would take
        // there, and adds nothing for a rail.
        QCOMPARE(gallery->heightForWidth(500), 300);
    }

    void onlyWebAddressesAreFetched_data()
    {
        // Only the http and https schemes pass. A path without a scheme is refused too, so a
        // relative address is not resolved against any base.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("https") << u"https://cdn.example/a.png"_qs << true;
        QTest::newRow("http") << u"http://127.0.0.1:1/a.png"_qs << true;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("data") << u"data:image/png;base64,AAAA"_qs << false;
        QTest::newRow("relative") << u"/images/a.png"_qs << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
    }
    void onlyWebAddressesAreFetched()
    {
        QFETCH(QString, url);
        QFETCH(bool, fetched);
        QCOMPARE(isFetchableImageUrl(url), fetched);
        auto *gallery = new ProductImagesWidget(thaiTea().images({url.toStdString()}).record(), 0, {});
        Host host(gallery, 500);
        // Checks that the gallery applies the same rule as isFetchableImageUrl(). A refused
        // address gets no image widget at all, and exactly one placeholder takes its place.
        QCOMPARE(gallery->findChildren<porlu::core::ProductCachedImage *>().size(), fetched ? 1 : 0);
        if (!fetched)
            QCOMPARE(gallery->findChildren<QWidget *>(u"productNoImagePlaceholder"_qs).size(), 1);
    }

    void aThumbnailTapReportsItsIndexFirst()
    {
        QList<QString> events;
        // Declared before it is assigned because the callback captures it by reference and reads
        // the carousel's page through it. The events list comes before the Host, so it outlives
        // the gallery that writes to it.
        ProductImagesWidget *gallery = nullptr;
        gallery = new ProductImagesWidget(thaiTea().images(images(3)).record(), 0, [&](int index) {
            events << u"report %1 at page %2"_qs.arg(index).arg(gallery->carousel()->currentIndex());
        });
        Host host(gallery, 500);
        QTest::mouseClick(gallery->thumbnails().at(2), Qt::LeftButton);
        // The tap is reported before the carousel starts to turn, hence index 2 while the page is
        // still 0. The host can react without waiting for the animation.
        QCOMPARE(events.first(), u"report 2 at page 0"_qs);
        // The carousel's own report follows once it has turned.
        QTRY_COMPARE(gallery->carousel()->currentIndex(), 2);
        // The jump from page 0 to 2 brings one further report, for the page it lands on; a report
        // for page 1 on the way would make the next check fail.
        QTRY_COMPARE(events.size(), 2);
        QCOMPARE(events.last(), u"report 2 at page 2"_qs);
        // The highlight follows only what the host feeds back.
        QVERIFY(gallery->thumbnails().at(0)->isCurrent());
        gallery->setCurrentIndex(2);
        QVERIFY(gallery->thumbnails().at(2)->isCurrent());
        // An index outside 0 to 2 is not clamped here: no thumbnail is highlighted. Opening the
        // preview past the end behaves differently and goes to the last image.
        gallery->setCurrentIndex(5);
        for (auto *thumb : gallery->thumbnails())
            QVERIFY(!thumb->isCurrent());
    }

    void previewCounterAndIndex()
    {
        auto *gallery = new ProductImagesWidget(thaiTea().images(images(3)).record(), 0, {});
        Host host(gallery, 500);
        // Clicking a carousel page opens the preview inside the same top-level window and covers
        // it completely, which is why it is searched for under host.window.
        QTest::mouseClick(gallery->carousel()->pages().at(0), Qt::LeftButton);
        auto *preview = host.window.findChild<ProductImagePreviewPage *>();
        QVERIFY(preview);
        QCOMPARE(preview->geometry(), host.window.rect());
        QCOMPARE(preview->counter()->text(), u"1/3"_qs);
        // Turns the page without animation, so the counter and index can be checked immediately.
        // The counter is one-based: index 1 reads 2/3.
        preview->pager()->goTo(1, false);
        QCOMPARE(preview->counter()->text(), u"2/3"_qs);
        QCOMPARE(preview->currentIndex(), 1);
        // Zoom stays within 0.75 and 4.
        ZoomableImageView *view = preview->views().at(1);
        // Out-of-range values are clamped rather than rejected: 10 becomes 4.0 and 0.1 becomes
        // 0.75.
        view->setZoom(10);
        QCOMPARE(view->zoom(), 4.0);
        view->setZoom(0.1);
        QCOMPARE(view->zoom(), 0.75);
        QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
        // The page may go away only after control returns to the event loop, so its removal is
        // polled for.
        QTRY_VERIFY(!host.window.findChild<ProductImagePreviewPage *>());

        // With three images, a start index of 9 is clamped to the last one, index 2, shown as 3/3.
        ProductImagePreviewPage *past = gallery->openImagePreview(9);
        QCOMPARE(past->currentIndex(), 2);
        QCOMPARE(past->counter()->text(), u"3/3"_qs);
        delete past;
        // A single image has nothing to count, so no counter is created and counter() returns
        // null.
        auto *single = new ProductImagePreviewPage({u"http://127.0.0.1:9/a.png"_qs}, 0, &host.window);
        QVERIFY(!single->counter());
        delete single;
    }

    // ---- shipping ----

    void shippingOptions_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Json>("types");
        QTest::addColumn<Json>("fees");
        QTest::addColumn<Json>("fee");
        QTest::addColumn<Json>("threshold");
        QTest::addColumn<Json>("days");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<bool>("freeLine");
        const Json none;
        // Each listed type becomes one card, in list order, and a fee of 0 reads as Free. The
        // free-shipping line shows because there is a threshold and home delivery still costs 60.
        // Without delivery days the range starts 7 days after March 1 and ends 2 days later: Mar 8
        // to Mar 10.
        QTest::newRow("types, threshold")
            << u"en"_qs << Json::array({"SEVEN_ELEVEN", "HOME_DELIVERY"})
            << Json{{"SEVEN_ELEVEN", 0}, {"HOME_DELIVERY", 60}} << none << Json(500) << none
            << QStringList{"7-ELEVEN|Convenience store pickup|Free|Mar 8 - Mar 10",
                           "Home delivery|Home delivery service|60.00 USDT|Mar 8 - Mar 10"}
            << true;
        // The threshold is still 500, but no type costs anything, so the line about reaching it is
        // dropped.
        QTest::newRow("every fee 0") << u"en"_qs << Json::array({"SEVEN_ELEVEN", "HOME_DELIVERY"})
                                     << Json{{"SEVEN_ELEVEN", 0}, {"HOME_DELIVERY", 0}} << none << Json(500) << none
                                     << QStringList{"7-ELEVEN|Convenience store pickup|Free|Mar 8 - Mar 10",
                                                    "Home delivery|Home delivery service|Free|Mar 8 - Mar 10"}
                                     << false;
        // A type missing from the fee table counts as free, and PLATFORM_DELIVERY is shown under
        // its raw name. Two delivery days give March 1 + 2 = Mar 3, ending Mar 5.
        QTest::newRow("type without fee, platform")
            << u"en"_qs << Json::array({"FAMILY_MART", "PLATFORM_DELIVERY"}) << Json{{"PLATFORM_DELIVERY", 80}} << none
            << none << Json(2)
            << QStringList{"FamilyMart|Convenience store pickup|Free|Mar 3 - Mar 5",
                           "PLATFORM_DELIVERY|Logistics delivery service|80.00 USDT|Mar 3 - Mar 5"}
            << false;
        // With no types the single shipping fee becomes a standard card, and the threshold becomes
        // a second card instead of the separate line. That free card arrives 2 days later than the
        // standard one: Mar 10 to Mar 12 against Mar 8 to Mar 10.
        QTest::newRow("standard and free")
            << u"en"_qs << Json::array() << Json::object() << Json(60) << Json(500) << none
            << QStringList{"Standard shipping|Regular shipping service|60.00 USDT|Mar 8 - Mar 10",
                           "Free Shipping|Free shipping on orders over 500.00 USDT|Free|Mar 10 - Mar 12"}
            << false;
        // When standard shipping already costs nothing, the threshold adds no second card.
        QTest::newRow("standard free") << u"en"_qs << Json::array() << Json::object() << Json(0) << Json(500) << none
                                       << QStringList{"Standard shipping|Regular shipping service|Free|Mar 8 - Mar 10"}
                                       << false;
        QTest::newRow("zh_TW") << u"zh_TW"_qs << Json::array() << Json::object() << Json(60) << Json(500) << Json(1)
                               << QStringList{"標準配送|普通配送服務|60.00 USDT|3月2日 - 3月4日",
                                              "免運費|訂單滿 500.00 USDT 免運費|免費|3月4日 - 3月6日"}
                               << false;
        // Thirty days from March 1 is March 31, so the range crosses into April and both month
        // names must come out in Thai.
        QTest::newRow("th") << u"th"_qs << Json::array({"OK_MART"}) << Json{{"OK_MART", 45}} << none << Json(300)
                            << Json(30) << QStringList{"โอเค มาร์ท|รับสินค้าที่ร้านสะดวกซื้อ|45.00 USDT|31 มี.ค. - 2 เม.ย."}
                            << true;
    }
    void shippingOptions()
    {
        QFETCH(QString, locale);
        QFETCH(Json, types);
        QFETCH(Json, fees);
        QFETCH(Json, fee);
        QFETCH(Json, threshold);
        QFETCH(Json, days);
        QFETCH(QStringList, cards);
        QFETCH(bool, freeLine);
        // Set before the sheet is built so that its labels are created in the row's language;
        // cleanup() restores English afterwards.
        setLocale(locale);
        const Product product = thaiTea()
                                    .with({{"pickupServiceTypes", types},
                                           {"pickupServiceTypeFees", fees},
                                           {"shippingFee", fee},
                                           {"freeShippingThreshold", threshold},
                                           {"estimatedDeliveryDays", days}})
                                    .record();
        ShippingOptionsPopup sheet(product, formatProductPrice, {});
        QStringList shown;
        for (QWidget *card : sheet.optionCards()) {
            const QStringList description = labelTexts(card, u"shippingOptionDescription"_qs);
            // value(0) yields an empty string when a label is missing, so a broken card shows up
            // as a readable mismatch instead of an out-of-range access.
            const QString range = labelTexts(card, u"shippingOptionRange"_qs).value(0);
            // Packs a card into name|description|price|range. section() drops the lead-in up to
            // the first ": " and keeps only the dates; a range label without that separator would
            // give an empty last field.
            shown << QStringList{labelTexts(card, u"shippingOptionName"_qs).value(0), description.value(0),
                                 labelTexts(card, u"shippingOptionPrice"_qs).value(0), range.section(u": "_qs, 1)}
                         .join(u'|');
        }
        QCOMPARE(shown, cards);
        QCOMPARE(sheet.freeShippingLine() != nullptr, freeLine);
    }

    void summaryTexts_data()
    {
        QTest::addColumn<Json>("fee");
        QTest::addColumn<QString>("feeText");
        // Absent and 0 mean the same here, so a record that names no fee is presented as free
        // shipping.
        QTest::newRow("absent") << Json() << u"Free Shipping"_qs;
        QTest::newRow("0") << Json(0) << u"Free Shipping"_qs;
        QTest::newRow("60") << Json(60) << u"Shipping fee 60.00 USDT"_qs;
    }
    void summaryTexts()
    {
        QFETCH(Json, fee);
        QFETCH(QString, feeText);
        ProgressiveShippingInfoWidget summary(thaiTea().with("shippingFee", fee).record(), formatProductPrice);
        QCOMPARE(summary.feeLabel()->text(), feeText);
        // No days named: seven days from the clock, to nine.
        QCOMPARE(summary.deliveryLabel()->text(), u"Estimated arrival Mar 8 - Mar 10"_qs);
    }

    void theSheetOpensAndClosesByClicks()
    {
        auto *summary =
            new ProgressiveShippingInfoWidget(thaiTea().with("shippingFee", 60).record(), formatProductPrice);
        Host host(summary, 600, 800);
        QTest::mouseClick(summary->summaryButton(), Qt::LeftButton);
        QVERIFY(summary->isExpanded());
        porlu::core::BottomSheetOverlay *overlay = summary->overlay();
        QVERIFY(overlay);
        QCOMPARE(overlay->style().scrimOpacity, 0.1);
        // The arrow turns with an animation, so its end value of half a turn is polled for rather
        // than read at once.
        QTRY_COMPARE(summary->arrowTurn(), 0.5);
        // Slid in, as wide as the window.
        QTRY_COMPARE(overlay->panel()->geometry(), overlay->panelTarget());
        QCOMPARE(overlay->panel()->width(), 600);
        // A click on the sheet itself closes it.
        QTest::mouseClick(summary->sheet()->findChild<QWidget *>(u"shippingDestination"_qs), Qt::LeftButton);
        // The summary's expanded state and the overlay widget are separate things, so the test
        // waits for both: the state must flip back and the overlay must really be gone from the
        // window.
        QTRY_VERIFY(!summary->isExpanded());
        QTRY_VERIFY(!host.window.findChild<porlu::core::BottomSheetOverlay *>());
        QTRY_COMPARE(summary->arrowTurn(), 0.0);
        // Open again; the confirm button closes it, and so does a click on the scrim.
        QTest::mouseClick(summary->summaryButton(), Qt::LeftButton);
        QVERIFY(summary->isExpanded());
        QTest::mouseClick(summary->sheet()->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!host.window.findChild<porlu::core::BottomSheetOverlay *>());
        QVERIFY(!summary->isExpanded());
        QTest::mouseClick(summary->summaryButton(), Qt::LeftButton);
        // Each opening makes a new overlay. The earlier pointer refers to one that has already
        // been removed, so it must be fetched again.
        overlay = summary->overlay();
        // The panel must have finished sliding in before the next click, so that the point near
        // the top edge of the 800-pixel window lies on the scrim.
        QTRY_COMPARE(overlay->panel()->geometry(), overlay->panelTarget());
        QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(300, 10));
        QTRY_VERIFY(!summary->isExpanded());
        QTRY_VERIFY(!host.window.findChild<porlu::core::BottomSheetOverlay *>());
    }

    void aLongSheetScrollsKeepingTitleAndConfirm()
    {
        Json types = Json::array();
        // Six types give six cards even though no fees are set, since a type without a fee still
        // gets a card. That is more than the 400-pixel window can show.
        for (const char *type :
             {"HOME_DELIVERY", "SEVEN_ELEVEN", "FAMILY_MART", "HILIFE", "OK_MART", "PLATFORM_DELIVERY"})
            types.push_back(type);
        auto *summary =
            new ProgressiveShippingInfoWidget(thaiTea().with("pickupServiceTypes", types).record(), formatProductPrice);
        Host host(summary, 500, 400);
        QTest::mouseClick(summary->summaryButton(), Qt::LeftButton);
        porlu::core::BottomSheetOverlay *overlay = summary->overlay();
        QTRY_COMPARE(overlay->panel()->geometry(), overlay->panelTarget());
        // The sheet is held to 320 of the 400 pixels, or 80 percent, however long its content is.
        QCOMPARE(overlay->panel()->height(), 320);
        ShippingOptionsPopup *sheet = summary->sheet();
        // Runs pending layout so the scroll bar's range reflects the final panel size before it is
        // read.
        QApplication::processEvents();
        QVERIFY(sheet->scrollPart()->verticalScrollBar()->maximum() > 0);
        // The button's rectangle is mapped to window coordinates, and contains() requires all of
        // it to be inside, so a half-hidden button fails.
        const QRect confirm(sheet->confirmButton()->mapTo(&host.window, QPoint(0, 0)), sheet->confirmButton()->size());
        QVERIFY(host.window.rect().contains(confirm));
        // A 320-pixel panel at the bottom of a 400-pixel window starts at y = 80. A title above
        // that would have scrolled or slipped out of the sheet.
        QVERIFY(sheet->findChild<QLabel *>(u"shippingOptionsTitle"_qs)->mapTo(&host.window, QPoint(0, 0)).y() >= 80);
        // Closing from code clears the expanded state immediately, while the overlay itself leaves
        // later and is polled for.
        summary->closeOverlay();
        QVERIFY(!summary->isExpanded());
        QTRY_VERIFY(!host.window.findChild<porlu::core::BottomSheetOverlay *>());
    }
};

// Creates the application object these widgets need and runs the slots. The moc include that
// follows is required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(ProductDetailPanelsTest)
#include "tst_product_detail_panels.moc"
