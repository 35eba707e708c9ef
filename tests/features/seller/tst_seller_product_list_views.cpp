// The views of one listed product, built offscreen from a product record: the card's badges, hint, picture
// shape and count, the rows' chips and buttons, the taps in selection mode, and the states without products.
#include "features/seller/domain/seller_product_list_rules.h"
#include "features/seller/presentation/products/product_card.h"
#include "features/seller/presentation/products/product_options_sheet.h"
#include "features/seller/presentation/products/seller_product_rows.h"

#include "core/ui_kit/carousel.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/product_cached_image.h"

#include "porlu/api/json.h"

#include "localizations_scope.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace porlu::features::seller;
using porlu::api::Json;

namespace {

// Builds the views straight from a product record, with no page and no server, and checks what
// they show and which callbacks they fire. A record starts as JSON here and is decoded as a server
// reply would be; tests that need other fields turn it back into JSON, change it and decode it
// again. Texts are looked up by object name, so renaming a widget breaks these tests as much as
// changing its wording. Where geometry or mouse clicks matter, the view is shown and its exposure
// awaited first, because sizes are settled only then.
porlu::api::Product productOf(const QString &status, qint64 stock, int images, const QString &category = u"HOME"_qs,
                              std::optional<double> rating = 4.25)
{
    // Starts as an array, so a product without pictures carries an empty list and not a null.
    Json urls = Json::array();
    for (int i = 0; i < images; ++i)
        urls.push_back("https://img.example/p-" + std::to_string(i) + ".png");
    // Fields that are not parameters stay fixed, and several come back in the expected texts:
    // price 890.5 as "890.50 USDT", salesCount 12 as "Sales: 12". The minStock of 0 keeps the
    // low-stock warning out unless a test sets it.
    Json wire{{"id", 7},
              {"title", "Pour-over kettle"},
              {"description", "d"},
              {"price", 890.5},
              {"stock", stock},
              {"category", category.toStdString()},
              {"sellerId", 1},
              {"status", status.toStdString()},
              {"salesCount", 12},
              {"imageUrls", urls},
              {"productType", "PHYSICAL"},
              {"enablePlatformDelivery", false},
              {"reviewCount", 0},
              {"viewCount", 0},
              {"minStock", 0},
              {"reportCount", 0}};
    // A missing rating is left out of the record, not written as null or zero.
    if (rating)
        wire["rating"] = *rating;
    return porlu::api::Product::fromJson(wire).value();
}

QString listViewsLabelText(const QWidget *root, const QString &name)
{
    // Both label types are tried, since long texts use ElidedLabel. An unknown name gives an empty
    // text, so a missing label fails the comparison instead of crashing the test.
    if (const auto *label = root->findChild<QLabel *>(name))
        return label->text();
    if (const auto *elided = root->findChild<porlu::core::ElidedLabel *>(name))
        return elided->text();
    return QString();
}

} // namespace

class SellerProductListViewsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts below are the English ones.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    void theCardShowsTheProduct_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<int>("images");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("hintIcon");
        // Badge and button carry opposite words: the badge names the state, "On Sale", and the
        // button what a press would do, "Off Sale".
        QTest::newRow("on sale, healthy") << u"ON_SALE"_qs << qint64(5) << 1 << u"On Sale"_qs << u"Off Sale"_qs
                                          << u"Good status: keep tracking sales and stock"_qs << u"check_circle"_qs;
        QTest::newRow("on sale, sold out")
            << u"ON_SALE"_qs << qint64(0) << 3 << u"On Sale"_qs << u"Off Sale"_qs
            << u"Next: restock or take the product off sale to avoid failed buyer orders"_qs << u"inventory"_qs;
        // Missing pictures come before missing stock: this product lacks both, and the hint asks
        // for pictures.
        QTest::newRow("no images whatever the stock")
            << u"OFF_SALE"_qs << qint64(0) << 0 << u"Off Sale"_qs << u"On Sale"_qs
            << u"Next: add product images to improve browsing conversion"_qs << u"add_photo_alternate"_qs;
        // The badge knows two states only. Pending and deleted products read "Off Sale" just like
        // those taken off sale, and their button offers "On Sale".
        QTest::newRow("pending review") << u"PENDING_REVIEW"_qs << qint64(5) << 1 << u"Off Sale"_qs << u"On Sale"_qs
                                        << u"Next: confirm the information, then publish again"_qs << u"publish"_qs;
        QTest::newRow("deleted") << u"DELETED"_qs << qint64(5) << 2 << u"Off Sale"_qs << u"On Sale"_qs
                                 << u"Next: confirm the information, then publish again"_qs << u"publish"_qs;
    }

    void theCardShowsTheProduct()
    {
        QFETCH(QString, status);
        QFETCH(qint64, stock);
        QFETCH(int, images);
        QFETCH(QString, badge);
        QFETCH(QString, toggle);
        QFETCH(QString, hint);
        QFETCH(QString, hintIcon);
        // No callbacks, not in selection mode and not selected. The card is never shown in this
        // test, so it checks content and not geometry.
        porlu::features::seller::ProductCard card(productOf(status, stock, images), {}, false, false);
        card.resize(300, 460);
        QCOMPARE(listViewsLabelText(&card, u"sellerProductCardStatusBadge"_qs), badge);
        QCOMPARE(card.toggleButton()->text(), toggle);
        // The title is part of the accessible name, because the buttons of several cards would
        // otherwise all be read out alike.
        QCOMPARE(card.toggleButton()->accessibleName(), toggle + u" Pour-over kettle"_qs);
        QCOMPARE(listViewsLabelText(&card, u"sellerProductCardHintText"_qs), hint);
        QCOMPARE(card.findChild<porlu::core::IconLabel *>(u"sellerProductCardHintIcon"_qs)->iconName(), hintIcon);
        QCOMPARE(listViewsLabelText(&card, u"sellerProductCardPrice"_qs), u"890.50 USDT"_qs);
        QCOMPARE(listViewsLabelText(&card, u"sellerProductCardStockText"_qs), u"Stock: "_qs + QString::number(stock));
        // 4.25 is exact in binary and so a true tie. It has to round up to 4.3, where rounding
        // half to even would give 4.2.
        QCOMPARE(listViewsLabelText(&card, u"sellerProductCardRatingText"_qs), u"Rating: 4.3"_qs);
        // The count badge and the swiped pictures only with several pictures.
        QCOMPARE(card.findChild<QWidget *>(u"sellerProductCardImageCount"_qs) != nullptr, images > 1);
        QCOMPARE(card.carousel() != nullptr, images > 1);
        if (images > 1) {
            QCOMPARE(listViewsLabelText(&card, u"sellerProductCardImageCountText"_qs), QString::number(images));
            QCOMPARE(card.carousel()->count(), images);
        }
        // Without pictures the placeholder fills the area and there is no picture box.
        QCOMPARE(card.imageBox() == nullptr, images == 0);
        // One image widget exists for each picture from the start, also for those the carousel has
        // not yet turned to.
        QCOMPARE(card.findChildren<porlu::core::ProductCachedImage *>().size(), qsizetype(images));
        if (images == 0)
            QVERIFY(card.findChild<QWidget *>(u"sellerProductCardImagePlaceholder"_qs));
        QCOMPARE(card.moreButton()->toolTip(), u"More product actions for Pour-over kettle"_qs);
        // isVisible would be false for any child of a card that is not shown. isVisibleTo asks
        // whether the checkbox would appear along with the card.
        QVERIFY(!card.checkbox()->isVisibleTo(&card));
    }

    // Stock down to the seller's own warning line asks for a restock rather than reading as a good status:
    // the alert threshold where set, else the minimum stock.
    void lowStockAsksForARestock_data()
    {
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<qint64>("minStock");
        QTest::addColumn<Json>("alertThreshold");
        QTest::addColumn<bool>("restock");
        QTest::newRow("2 of a minimum of 5") << qint64(2) << qint64(5) << Json() << true;
        // The line itself counts as low: 5 of 5 asks for a restock, 6 of 5 does not.
        QTest::newRow("at the minimum") << qint64(5) << qint64(5) << Json() << true;
        QTest::newRow("above the minimum") << qint64(6) << qint64(5) << Json() << false;
        // A minimum of 0 means no warning line, so a stock of 2 reads as healthy.
        QTest::newRow("no minimum") << qint64(2) << qint64(0) << Json() << false;
        // The threshold takes the minimum's place: 8 is above the minimum of 5 but not above 10,
        // so it is low.
        QTest::newRow("the threshold over the minimum") << qint64(8) << qint64(5) << Json(10) << true;
        // It also replaces a higher minimum. 4 is below the minimum of 5 yet above the threshold
        // of 3, so no restock is asked for; the larger of the two does not win.
        QTest::newRow("a threshold under the stock") << qint64(4) << qint64(5) << Json(3) << false;
        // Zero counts as not set, so the minimum of 5 decides and 4 is low.
        QTest::newRow("a zero threshold falls back to the minimum") << qint64(4) << qint64(5) << Json(0) << true;
    }
    void lowStockAsksForARestock()
    {
        QFETCH(qint64, stock);
        QFETCH(qint64, minStock);
        QFETCH(Json, alertThreshold);
        QFETCH(bool, restock);
        // Pictures and an on-sale status rule out the other hints, so the stock alone decides
        // between restock and healthy.
        Json wire = productOf(u"ON_SALE"_qs, stock, 1).toJson();
        wire["minStock"] = minStock;
        wire["stockAlertThreshold"] = alertThreshold;
        const porlu::api::Product product = porlu::api::Product::fromJson(wire).value();
        // The rule is checked by itself and then through the card's hint, so a failure tells
        // whether the rule or its wording is at fault.
        QCOMPARE(sellerProductNextStep(product),
                 restock ? SellerProductNextStep::restock : SellerProductNextStep::healthy);
        porlu::features::seller::ProductCard card(product, {}, false, false);
        QCOMPARE(listViewsLabelText(&card, u"sellerProductCardHintText"_qs),
                 restock ? u"Next: restock or take the product off sale to avoid failed buyer orders"_qs
                         : u"Good status: keep tracking sales and stock"_qs);
    }

    void theCardKeepsTheCategorysShape_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<double>("aspect");
        // The aspect is width divided by height: 0.75 is an upright picture, 16 / 9 a wide one.
        QTest::newRow("food") << u"FOOD"_qs << 1.0;
        QTest::newRow("electronics") << u"ELECTRONICS"_qs << 4.0 / 3.0;
        QTest::newRow("clothing") << u"CLOTHING"_qs << 4.0 / 3.0;
        QTest::newRow("books") << u"BOOKS"_qs << 0.75;
        // HOME stands for the categories without a shape of their own.
        QTest::newRow("anything else") << u"HOME"_qs << 16.0 / 9.0;
    }

    void theCardKeepsTheCategorysShape()
    {
        QFETCH(QString, category);
        QFETCH(double, aspect);
        porlu::features::seller::ProductCard card(productOf(u"ON_SALE"_qs, 5, 1, category), {}, false, false);
        QCOMPARE(card.imageAspect(), aspect);
        card.resize(400, 460);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QWidget *box = card.imageBox();
        // The layout gives the box its size a little after the window is exposed, so the width is
        // waited for before it is used.
        QTRY_VERIFY(box->width() > 0);
        QVERIFY(box->height() <= porlu::features::seller::ProductCard::kImageHeight);
        // The box has whole pixels, so the ratio is rarely exact: 178 by 100 gives 1.78 for 16 /
        // 9, about 0.002 off and well within the tolerance.
        QVERIFY(qAbs(box->width() / double(box->height()) - aspect) < 0.02);
    }

    // Side by side in a row, a card whose title wraps keeps its buttons level with a one-line neighbour's.
    void theButtonsLineUpWhateverTheTitle()
    {
        porlu::api::Product shortTitle = productOf(u"ON_SALE"_qs, 5, 1);
        // A copy with only the title changed, so any difference in the buttons' height comes from
        // the title.
        porlu::api::Product longTitle = shortTitle;
        longTitle.title = u"Ceramic dripper with a long name that wraps onto a second line"_qs;
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        auto *one = new porlu::features::seller::ProductCard(shortTitle, {}, false, false);
        auto *two = new porlu::features::seller::ProductCard(longTitle, {}, false, false);
        // Aligned to the top, the cards keep their own heights instead of being stretched to the
        // row, so the buttons' places come from the cards' layout alone.
        layout->addWidget(one, 1, Qt::AlignTop);
        layout->addWidget(two, 1, Qt::AlignTop);
        row.resize(640, 900);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        auto *wrapped = two->findChild<porlu::core::ElidedLabel *>(u"sellerProductCardTitle"_qs);
        QVERIFY(wrapped);
        // Makes sure that the long title really wraps at this width. On one line the comparisons
        // below would pass without testing anything.
        QCOMPARE(wrapped->linesFor(wrapped->width()).size(), 2);
        // The buttons sit in different cards, so their positions are compared in the row's
        // coordinates.
        QCOMPARE(one->editButton()->mapTo(&row, QPoint()).y(), two->editButton()->mapTo(&row, QPoint()).y());
        QCOMPARE(one->toggleButton()->mapTo(&row, QPoint()).y(), two->toggleButton()->mapTo(&row, QPoint()).y());
    }

    void aProductWithoutRatingShowsZero()
    {
        // A product nobody has rated shows a number like the others, not a blank.
        porlu::features::seller::ProductCard card(productOf(u"ON_SALE"_qs, 5, 1, u"HOME"_qs, std::nullopt), {}, false, false);
        QCOMPARE(listViewsLabelText(&card, u"sellerProductCardRatingText"_qs), u"Rating: 0.0"_qs);
    }

    // The seller's price in the currency it was set in, on the card and both rows: 389 THB is never
    // "389.00 USDT"; a price without a currency is USDT's.
    void thePriceKeepsItsCurrency_data()
    {
        QTest::addColumn<Json>("currency");
        QTest::addColumn<Json>("priceUsdt");
        QTest::addColumn<QString>("shown");
        // The converted price is present and must not be used: 389 THB shows as "389.00 THB", not
        // as 11.11 of anything.
        QTest::newRow("THB, with its USDT price") << Json("THB") << Json(11.11) << u"389.00 THB"_qs;
        QTest::newRow("TWD") << Json("TWD") << Json() << u"389.00 TWD"_qs;
        QTest::newRow("USDT") << Json("USDT") << Json(389) << u"389.00 USDT"_qs;
        QTest::newRow("none") << Json() << Json() << u"389.00 USDT"_qs;
    }
    void thePriceKeepsItsCurrency()
    {
        QFETCH(Json, currency);
        QFETCH(Json, priceUsdt);
        QFETCH(QString, shown);
        Json wire = productOf(u"ON_SALE"_qs, 5, 1).toJson();
        wire["price"] = 389;
        wire["currency"] = currency;
        wire["priceUsdt"] = priceUsdt;
        const auto decoded = porlu::api::Product::fromJson(wire);
        // Null currency and null USDT price have to decode as well, and this is checked before the
        // value is taken.
        QVERIFY(decoded.has_value());
        const porlu::api::Product product = decoded.value();
        // The text is checked at its source and then in the three views, so a view that formats
        // the price by itself is caught.
        QCOMPARE(sellerProductPriceText(product), shown);
        porlu::features::seller::ProductCard card(product, {}, false, false);
        QCOMPARE(listViewsLabelText(&card, u"sellerProductCardPrice"_qs), shown);
        SellerProductListRow row(product, true, SellerProductItemActions{});
        QCOMPARE(listViewsLabelText(&row, u"sellerProductRowPrice"_qs), shown);
        SellerProductBulkRow bulk(product, false, {});
        QCOMPARE(listViewsLabelText(&bulk, u"sellerProductBulkPrice"_qs), shown);
    }

    void tapsInSelectionMode_data()
    {
        QTest::addColumn<bool>("selectionMode");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("opened");
        QTest::addColumn<QString>("selection"); // "" none, "1" selected, "0" deselected
        QTest::newRow("outside selection mode the card opens") << false << false << 1 << QString();
        QTest::newRow("in selection mode it selects") << true << false << 0 << u"1"_qs;
        QTest::newRow("a selected card deselects") << true << true << 0 << u"0"_qs;
    }

    void tapsInSelectionMode()
    {
        QFETCH(bool, selectionMode);
        QFETCH(bool, selected);
        QFETCH(int, opened);
        QFETCH(QString, selection);
        int taps = 0;
        int edits = 0;
        QString chosen;
        // Unset callbacks are given as empty functions. The selection callback receives the new
        // state, not the old one.
        porlu::features::seller::ProductCard card(productOf(u"ON_SALE"_qs, 5, 1),
                         SellerProductItemActions{
                             .onTap = [&taps] { ++taps; },
                             .onEdit = [&edits] { ++edits; },
                             .onToggleStatus = {},
                             .onMoreOptions = {},
                             .onSelectionChanged = [&chosen](bool on) { chosen = on ? u"1"_qs : u"0"_qs; },
                         },
                         selectionMode, selected);
        card.resize(300, 460);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // The checkbox follows the selection mode, the frame's highlight the selection itself.
        QCOMPARE(card.checkbox()->isVisible(), selectionMode);
        QCOMPARE(card.frame()->isSelected(), selected);
        QTest::mouseClick(card.frame(), Qt::LeftButton, {}, QPoint(card.frame()->width() / 2, 300));
        // A tap does one thing only: it opens the product or changes the selection, and the other
        // value stays as it was.
        QCOMPARE(taps, opened);
        QCOMPARE(chosen, selection);
        // The buttons still act.
        QTest::mouseClick(card.editButton(), Qt::LeftButton);
        // Exactly one, so the earlier tap on the frame did not start an edit and selection mode
        // does not disable the button.
        QCOMPARE(edits, 1);
    }

    void theListRowShowsItsChips_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("stock");
        QTest::addColumn<int>("images");
        QTest::addColumn<QString>("statusChip");
        QTest::addColumn<QString>("nextChip");
        QTest::addColumn<QString>("toggleTip");
        QTest::newRow("on sale") << u"ON_SALE"_qs << qint64(4) << 1 << u"On Sale"_qs << u"Track"_qs
                                 << u"Unpublish Pour-over kettle"_qs;
        QTest::newRow("no images, no stock")
            << u"ON_SALE"_qs << qint64(0) << 0 << u"On Sale"_qs << u"Add images"_qs << u"Unpublish Pour-over kettle"_qs;
        // Restocking comes before publishing: a product off sale with no stock is told to restock
        // first.
        QTest::newRow("sold out") << u"OFF_SALE"_qs << qint64(0) << 1 << u"Off Sale"_qs << u"Restock"_qs
                                  << u"Publish Pour-over kettle"_qs;
        // The two chips do not contradict each other: the first is the state, "Off Sale", the
        // second the next step, to put the product on sale.
        QTest::newRow("pending review") << u"PENDING_REVIEW"_qs << qint64(3) << 2 << u"Off Sale"_qs << u"On Sale"_qs
                                        << u"Publish Pour-over kettle"_qs;
    }

    void theListRowShowsItsChips()
    {
        QFETCH(QString, status);
        QFETCH(qint64, stock);
        QFETCH(int, images);
        QFETCH(QString, statusChip);
        QFETCH(QString, nextChip);
        QFETCH(QString, toggleTip);
        int taps = 0;
        QString chosen;
        // The row is built as selected, so its checkbox starts ticked and the click at the end
        // reports a deselection, "0".
        SellerProductListRow row(productOf(status, stock, images), true,
                                 SellerProductItemActions{
                                     .onTap = [&taps] { ++taps; },
                                     .onEdit = {},
                                     .onToggleStatus = {},
                                     .onMoreOptions = {},
                                     .onSelectionChanged = [&chosen](bool on) { chosen = on ? u"1"_qs : u"0"_qs; },
                                 });
        QCOMPARE(row.statusChip()->text(), statusChip);
        QCOMPARE(row.nextStepChip()->text(), nextChip);
        QCOMPARE(row.toggleButton()->toolTip(), toggleTip);
        QCOMPARE(row.editButton()->toolTip(), u"Edit product Pour-over kettle"_qs);
        QCOMPARE(row.moreButton()->toolTip(), u"More actions for Pour-over kettle"_qs);
        QCOMPARE(listViewsLabelText(&row, u"sellerProductRowPrice"_qs), u"890.50 USDT"_qs);
        row.resize(900, 80);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        // A tap on a selected row still opens the product; only the checkbox selects.
        QTest::mouseClick(row.frame(), Qt::LeftButton, {}, QPoint(300, row.frame()->height() / 2));
        QCOMPARE(taps, 1);
        // Unlike a card in selection mode, the row leaves the selection alone when it is tapped.
        QVERIFY(chosen.isEmpty());
        row.checkbox()->click();
        QCOMPARE(chosen, u"0"_qs);
    }

    void aNarrowRowDropsChipsRatherThanCutText_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("nextShown");
        QTest::addColumn<bool>("statusShown");
        QTest::newRow("wide") << 900 << true << true;
        // The row widths are 48 less than the window's: 600 - 48 = 552 and 560 - 48 = 512. As
        // space runs out the next-step chip goes first and the status chip after it.
        QTest::newRow("600 window") << 552 << false << true;
        QTest::newRow("560 window") << 512 << false << false;
    }

    void aNarrowRowDropsChipsRatherThanCutText()
    {
        QFETCH(int, width);
        QFETCH(bool, nextShown);
        QFETCH(bool, statusShown);
        // Placed by its list, which gives the row the list's width whatever its minimum.
        QWidget list;
        list.resize(width, 100);
        // The list is the row's parent and deletes it; the reference only saves writing a pointer.
        auto &row = *new SellerProductListRow(productOf(u"ON_SALE"_qs, 0, 1), false, SellerProductItemActions{}, &list);
        row.setGeometry(0, 0, width, 80);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The chips are hidden when the row is laid out, so the first check waits. The ones after
        // it read the settled layout.
        QTRY_COMPARE(row.nextStepChip()->isVisible(), nextShown);
        QCOMPARE(row.statusChip()->isVisible(), statusShown);
        // Every text that stays is whole and nothing lies over the price.
        auto *price = row.findChild<QLabel *>(u"sellerProductRowPrice"_qs);
        // A label narrower than its size hint would cut its text.
        QVERIFY(price->width() >= price->sizeHint().width());
        // A hidden chip's width says nothing, so it is measured only where the chip is expected to
        // stay.
        QVERIFY(!statusShown || row.statusChip()->width() >= row.statusChip()->sizeHint().width());
        auto *stock = row.findChild<QWidget *>(u"sellerProductRowStock"_qs);
        // The price's right edge must not pass the stock's left edge, both taken in the row's
        // coordinates.
        QVERIFY(price->mapTo(&row, QPoint(price->width(), 0)).x() <= stock->mapTo(&row, QPoint(0, 0)).x());
        QVERIFY(row.moreButton()->mapTo(&row, QPoint(row.moreButton()->width(), 0)).x() <= width);
    }

    void aBulkRowSelectsOnATap()
    {
        QList<bool> chosen;
        // The calls are collected in a list rather than a flag, so that a tap reported twice would
        // show.
        SellerProductBulkRow row(productOf(u"OFF_SALE"_qs, 2, 1), false, [&chosen](bool on) { chosen.append(on); });
        QCOMPARE(row.statusText()->text(), u"Off Sale"_qs);
        QCOMPARE(listViewsLabelText(&row, u"sellerProductBulkStock"_qs), u"Stock: 2"_qs);
        QCOMPARE(listViewsLabelText(&row, u"sellerProductBulkSales"_qs), u"Sales: 12"_qs);
        // Bulk rows have no tool buttons for a single product; the row itself is the target.
        QVERIFY(row.findChildren<QToolButton *>().isEmpty());
        row.resize(400, 90);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QTest::mouseClick(row.frame(), Qt::LeftButton, {}, QPoint(250, row.frame()->height() / 2));
        QCOMPARE(chosen, QList<bool>{true});
    }

    void theLoadingListHasItsPlaceholders_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("name");
        // The modes are numbers here because the column is an int: 0 is cards and 1 is the list.
        // The list changes to compact rows somewhere between 1200 and 700 pixels but keeps its
        // count of six.
        QTest::newRow("cards") << 0 << 1200 << 4 << u"sellerProductCardSkeleton"_qs;
        QTest::newRow("rows") << 1 << 1200 << 6 << u"sellerProductRowSkeleton"_qs;
        QTest::newRow("compact rows") << 1 << 700 << 6 << u"sellerProductCompactRowSkeleton"_qs;
    }

    void theLoadingListHasItsPlaceholders()
    {
        QFETCH(int, mode);
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(QString, name);
        SellerProductLoadingList list(mode == 0 ? SellerProductViewMode::cards : SellerProductViewMode::list);
        list.resize(width, 800);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The placeholders depend on the width, so their number is waited for after the list is
        // shown.
        QTRY_COMPARE(list.placeholders().size(), count);
        for (QWidget *placeholder : list.placeholders())
            QCOMPARE(placeholder->objectName(), name);
        // The placeholders are laid out without a scroll area of their own.
        QVERIFY(list.findChildren<QAbstractScrollArea *>().isEmpty());
    }

    void theEmptyStates_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("buttons");
        QTest::newRow("all") << u"All"_qs << u"No products"_qs << 2;
        QTest::newRow("off sale") << u"OFF_SALE"_qs << u"No products"_qs << 2;
        // The deleted filter has its own title and offers neither creating nor importing, even
        // though both callbacks are given.
        QTest::newRow("deleted, without buttons") << u"DELETED"_qs << u"No deleted products"_qs << 0;
    }

    void theEmptyStates()
    {
        QFETCH(QString, status);
        QFETCH(QString, title);
        QFETCH(int, buttons);
        int created = 0;
        int imported = 0;
        ProductEmptyState state([&created] { ++created; }, [&imported] { ++imported; }, status);
        QCOMPARE(listViewsLabelText(&state, u"emptyStateTitle"_qs), title);
        const QList<QPushButton *> pressable = state.findChildren<QPushButton *>();
        QCOMPARE(pressable.size(), buttons);
        // Presses whatever buttons there are. Both counts at 1 then mean that each button has its
        // own action, and two buttons bound to one callback would give 2 and 0. click() works
        // although the view is never shown.
        for (QPushButton *button : pressable)
            button->click();
        QCOMPARE(created, buttons > 0 ? 1 : 0);
        QCOMPARE(imported, buttons > 0 ? 1 : 0);
    }

    void theOptionsSheetReportsEachOption()
    {
        QStringList chosen;
        ProductOptionsSheet sheet(ProductOptionsSheet::Callbacks{
            .onEdit = [&chosen] { chosen << u"edit"_qs; },
            .onCopy = [&chosen] { chosen << u"copy"_qs; },
            .onDelete = [&chosen] { chosen << u"delete"_qs; },
            .onClose = [&chosen] { chosen << u"close"_qs; },
        });
        sheet.resize(500, 320);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        for (const QString &key : {u"Edit"_qs, u"Copy"_qs, u"Delete"_qs}) {
            // The options are cards and not buttons, found by names such as
            // "sellerProductOptionEdit", so they need a real mouse click on a shown sheet.
            auto *option = sheet.findChild<porlu::core::FrontstageCard *>(u"sellerProductOption"_qs + key);
            QVERIFY(option);
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(30, option->height() / 2));
        }
        QTest::mouseClick(sheet.findChild<QToolButton *>(u"sellerProductOptionsCloseButton"_qs), Qt::LeftButton);
        // One entry for each click, in click order: choosing an option does not report a close as
        // well. The extra parentheses keep the macro from splitting the list at its commas.
        QCOMPARE(chosen, (QStringList{u"edit"_qs, u"copy"_qs, u"delete"_qs, u"close"_qs}));
    }
};

// Widgets need a QApplication, which this main creates before the slots run.
QTEST_MAIN(SellerProductListViewsTest)
#include "tst_seller_product_list_views.moc"
