// The SKU and quantity popup offscreen: both modes, the SKU chips and their warning, the quantity row, the
// exact price summary, and renders of both modes in the light and the dark theme in the build tree
// (tests/product_renders/).
#include "product_test_support.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/bottom_sheet_overlay.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "features/product/presentation/widgets/purchase_confirm_popup.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::api::Json;
using porlu::test::skus;
using porlu::test::thaiTea;

namespace {

using Selection = QMap<QString, QString>;

// What the popup's callback reported. Quantity and selection are those of the latest call, while
// calls tells a callback that never ran from one that did, which the other two fields could not
// show.
struct Confirmed {
    int calls = 0;
    int quantity = 0;
    Selection selection;
};

// A missing label gives "(none)" instead of a null pointer, so the comparison fails with a
// readable text and the test program does not crash.
QString purchaseConfirmPopupTextOf(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : u"(none)"_qs;
}

// The chip's object name ends in the SKU text as it stands, so "Red / M" is found as
// "purchaseSkuChip_Red / M". The result is null when the popup shows no such chip.
QPushButton *chip(QWidget *root, const QString &value)
{
    return root->findChild<QPushButton *>(u"purchaseSkuChip_"_qs + value);
}

// Fetched at each call. The data functions run after initTestCase, so their expected texts come in
// the locale set there.
const porlu::l10n::AppLocalizations &popupCatalogue()
{
    return porlu::l10n::catalogue();
}

} // namespace

// Lets QVariant, and with it the test columns and QFETCH, carry an optional selection. The macro
// has to stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(std::optional<Selection>)

class PurchaseConfirmPopupTest : public QObject
{
    Q_OBJECT

    ManualKitClock m_clock;
    // Owns the popup through Qt's parent relation, so resetting it deletes both. Pointers that
    // open returned are invalid from then on.
    std::unique_ptr<QWidget> m_window;
    // Written by the callback that open hands to the popup; init resets it before each test and
    // each data row.
    Confirmed m_confirmed;

    // A shown window holding the popup.
    PurchaseConfirmPopup *open(const porlu::api::Product &product, bool isAddToCart,
                               std::optional<Selection> initial = std::nullopt, bool showQuantity = true,
                               bool autoSelect = true)
    {
        // Replaces the window of an earlier call, which deletes the popup inside it.
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 640);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The callback copies the result into the test object rather than into anything owned by
        // the window, so the values can still be read after more clicks in the popup.
        auto *popup = new PurchaseConfirmPopup(
            product, isAddToCart,
            [this](int quantity, Selection selection) {
                ++m_confirmed.calls;
                m_confirmed.quantity = quantity;
                m_confirmed.selection = selection;
            },
            std::move(initial), showQuantity, autoSelect, m_window.get());
        layout->addWidget(popup);
        m_window->show();
        // Clicks and isVisible checks need a window that is really on screen. A null result makes
        // the QVERIFY of the caller fail; the popup itself stays with m_window.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return popup;
    }

private Q_SLOTS:
    // AppToast keeps the address of m_clock, so the clock has to stay alive until cleanupTestCase
    // takes it away again.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        AppToast::setClock(&m_clock);
    }

    void cleanupTestCase() { AppToast::setClock(nullptr); }

    void init() { m_confirmed = Confirmed(); }

    void cleanup() { m_window.reset(); }

    // In add-to-cart mode the title and the button share one text; in buy-now mode they differ, so
    // swapping the two would show in that row.
    void titlesAndButtonsOfBothModes_data()
    {
        QTest::addColumn<bool>("isAddToCart");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::newRow("add to cart") << true << popupCatalogue().addToCart() << popupCatalogue().addToCart();
        QTest::newRow("buy now") << false << popupCatalogue().buyNow() << popupCatalogue().confirmPurchase();
    }
    void titlesAndButtonsOfBothModes()
    {
        QFETCH(bool, isAddToCart);
        QFETCH(QString, title);
        QFETCH(QString, button);
        PurchaseConfirmPopup *popup = open(thaiTea().record(), isAddToCart);
        QVERIFY(popup);
        QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseConfirmTitle"), title);
        auto *confirm = popup->findChild<QPushButton *>(u"purchaseConfirmButton"_qs);
        QVERIFY(confirm);
        QCOMPARE(confirm->text(), button);
        QCOMPARE(confirm->accessibleName(), button);
        QVERIFY(confirm->isEnabled());
        QVERIFY(confirm->height() >= 44);
        // The mode also decides the colour: tertiary for adding to the cart, primary for buying.
        // Both come from the popup's own scheme, so the check does not depend on fixed colour
        // values.
        const QColor expected = isAddToCart ? kitScheme(popup).tertiary : kitScheme(popup).primary;
        // The kit's filled button in that tone: the style fills it with the tone (tst_kit_style_render).
        QCOMPARE(confirm->property("kitRole").toString(), u"filledButton"_qs);
        QCOMPARE(kitButtonTone(confirm, kitScheme(popup)).first, expected);
    }

    // Walks through one popup from no choice to a changed choice: confirm is refused with a
    // warning, a chip is picked, confirm goes through, and another chip is picked afterwards. Each
    // step relies on the state the one before it left.
    void addToCartModeWantsAChipFirst()
    {
        // The last two arguments switch off the quantity row and the preselection. With
        // preselection on, the first chip would be chosen and the warning could not appear.
        PurchaseConfirmPopup *popup =
            open(thaiTea().skus({"Red / M", "Blue / L"}).record(), true, std::nullopt, false, false);
        QVERIFY(popup);
        QVERIFY(!popup->findChild<QWidget *>(u"purchaseConfirmQuantity"_qs));
        QPushButton *red = chip(popup, u"Red / M"_qs);
        QPushButton *blue = chip(popup, u"Blue / L"_qs);
        QVERIFY(red && blue);
        QVERIFY(!red->isChecked() && !blue->isChecked());
        QCOMPARE(blue->accessibleName(), popupCatalogue().selectProductSpec(u"SKU"_qs, u"Blue / L"_qs));

        auto *confirm = popup->findChild<QPushButton *>(u"purchaseConfirmButton"_qs);
        // The button stays clickable without a choice. The click reaches the popup, which shows a
        // warning and leaves the callback uncalled.
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(m_confirmed.calls, 0);
        AppToastWidget *toast = AppToast::current(popup);
        QVERIFY(toast);
        QCOMPARE(toast->kind(), ToastKind::warning);
        QCOMPARE(toast->message(), popupCatalogue().pleaseSelectProductSpecs());

        QTest::mouseClick(blue, Qt::LeftButton);
        // Both chips are checked here, because the choice is exclusive: picking one has to leave
        // the other off.
        QVERIFY(blue->isChecked() && !red->isChecked());
        // The chosen chip stays chosen when tapped again.
        QTest::mouseClick(blue, Qt::LeftButton);
        QVERIFY(blue->isChecked());
        QTest::mouseClick(confirm, Qt::LeftButton);
        QCOMPARE(m_confirmed.calls, 1);
        // Without a quantity row the callback still receives a quantity, and it is 1.
        QCOMPARE(m_confirmed.quantity, 1);
        QCOMPARE(m_confirmed.selection, (Selection{{u"SKU"_qs, u"Blue / L"_qs}}));

        // What the host got is its own: a later tap does not change it.
        QTest::mouseClick(red, Qt::LeftButton);
        QCOMPARE(m_confirmed.selection, (Selection{{u"SKU"_qs, u"Blue / L"_qs}}));
        // The popup itself does follow the tap, which proves that the callback got a copy and that
        // the unchanged value above is not due to a tap that went nowhere.
        QCOMPARE(popup->selectedSku(), (Selection{{u"SKU"_qs, u"Red / M"_qs}}));
    }

    // A single SKU leaves nothing to pick, so no chips are offered, yet the callback must still
    // receive {"SKU": "Red / M"}. A product without SKUs confirms with an empty map.
    void startingSelection_data()
    {
        QTest::addColumn<Json>("productSkus");
        QTest::addColumn<std::optional<Selection>>("initial");
        QTest::addColumn<bool>("autoSelect");
        QTest::addColumn<bool>("offersChips");
        QTest::addColumn<Selection>("confirmed");
        const Selection red{{u"SKU"_qs, u"Red / M"_qs}};
        QTest::newRow("one SKU, from the initial selection: no chips")
            << skus({"Red / M"}) << std::optional<Selection>(red) << true << false << red;
        QTest::newRow("one SKU, preselected: no chips")
            << skus({"Red / M"}) << std::optional<Selection>() << true << false << red;
        QTest::newRow("no SKUs: nothing to choose, confirming allowed")
            << Json() << std::optional<Selection>() << true << false << Selection();
        QTest::newRow("two SKUs, preselected first")
            << skus({"Red / M", "Blue / L"}) << std::optional<Selection>() << true << true << red;
    }
    void startingSelection()
    {
        QFETCH(Json, productSkus);
        QFETCH(std::optional<Selection>, initial);
        QFETCH(bool, autoSelect);
        QFETCH(bool, offersChips);
        QFETCH(Selection, confirmed);
        PurchaseConfirmPopup *popup = open(thaiTea().skus(productSkus).record(), false, initial, true, autoSelect);
        QVERIFY(popup);
        // The SKU block must be absent, not merely hidden, when there is nothing to pick. The chip
        // is looked up afterwards just in the row that offers chips, as it would be null in the
        // others.
        QCOMPARE(popup->findChild<QWidget *>(u"purchaseConfirmSkuSelection"_qs) != nullptr, offersChips);
        if (offersChips)
            QVERIFY(chip(popup, u"Red / M"_qs)->isChecked());
        QTest::mouseClick(popup->findChild<QPushButton *>(u"purchaseConfirmButton"_qs), Qt::LeftButton);
        QCOMPARE(m_confirmed.calls, 1);
        QCOMPARE(m_confirmed.selection, confirmed);
        // No warning may show, since in these rows confirming goes through at the first click.
        QVERIFY(!AppToast::current(popup));
    }

    // Follows the quantity from 1 up to 5 and back to 4, and checks the value, the amounts and the
    // confirmed number on the way.
    void quantityRow()
    {
        PurchaseConfirmPopup *popup = open(thaiTea().priceUsdt("2.5").stock(2).record(), false);
        QVERIFY(popup);
        auto *minus = popup->findChild<QToolButton *>(u"purchaseQuantityMinus"_qs);
        auto *plus = popup->findChild<QToolButton *>(u"purchaseQuantityPlus"_qs);
        QVERIFY(minus && plus);
        QCOMPARE(minus->toolTip(), popupCatalogue().decreaseQuantity());
        QCOMPARE(plus->toolTip(), popupCatalogue().increaseQuantity());
        QCOMPARE(minus->size(), QSize(32, 32));
        // 1 is the lowest quantity. The click that follows lands on a disabled button, so the
        // quantity has to stay as it is.
        QVERIFY(!minus->isEnabled());
        QTest::mouseClick(minus, Qt::LeftButton);
        QCOMPARE(popup->quantity(), 1);
        QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseQuantityValue"), u"1"_qs);
        // The stock sets no limit.
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(plus, Qt::LeftButton);
        // Four clicks from 1 give 5, although the stock is 2.
        QCOMPARE(popup->quantity(), 5);
        QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseQuantityValue"), u"5"_qs);
        // 5 times 2.50 is 12.50; after one step down the subtotal is 4 times 2.50, which is 10.00.
        QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseTotalValue"), u"12.50 USDT"_qs);
        QVERIFY(minus->isEnabled());
        QTest::mouseClick(minus, Qt::LeftButton);
        QCOMPARE(popup->quantity(), 4);
        QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseSubtotalValue"), u"10.00 USDT"_qs);
        QTest::mouseClick(popup->findChild<QPushButton *>(u"purchaseConfirmButton"_qs), Qt::LeftButton);
        QCOMPARE(m_confirmed.quantity, 4);
    }

    // Amounts are multiplied exactly and rounded half up at the end. 1.115 times 3 is 3.345, shown
    // as 3.35, while multiplying the rounded unit price 1.12 would give 3.36. The price of 99 in
    // the USDT rows would stand out if the popup took the wrong field.
    void priceSummary_data()
    {
        QTest::addColumn<Json>("price");
        QTest::addColumn<Json>("priceUsdt");
        QTest::addColumn<Json>("fee");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("shipping"); // empty: no shipping row
        QTest::addColumn<QString>("total");
        // Amounts whose binary value rounds the other way.
        QTest::newRow("1.115 x 3") << Json(99) << Json(1.115) << Json() << 3 << u"1.12 USDT"_qs << u"3.35 USDT"_qs
                                   << QString() << u"3.35 USDT"_qs;
        // 0.145 times 3 is 0.435, shown as 0.44; from the rounded 0.15 it would come to 0.45.
        QTest::newRow("0.145 x 3") << Json(99) << Json(0.145) << Json() << 3 << u"0.15 USDT"_qs << u"0.44 USDT"_qs
                                   << QString() << u"0.44 USDT"_qs;
        // In binary floating point 0.2 plus 0.1 is slightly more than 0.3; the total must still
        // read 0.30.
        QTest::newRow("0.2 and a fee of 0.1") << Json(99) << Json(0.2) << Json(0.1) << 1 << u"0.20 USDT"_qs
                                              << u"0.20 USDT"_qs << u"0.10 USDT"_qs << u"0.30 USDT"_qs;
        QTest::newRow("1.005") << Json(99) << Json(1.005) << Json() << 1 << u"1.01 USDT"_qs << u"1.01 USDT"_qs
                               << QString() << u"1.01 USDT"_qs;
        // Amounts may also arrive as text. The fee is added once and not per unit: 3 times 0.70 is
        // 2.10, and with 0.05 the total is 2.15.
        QTest::newRow("a text amount and a text fee") << Json(99) << Json("0.7") << Json("0.05") << 3 << u"0.70 USDT"_qs
                                                      << u"2.10 USDT"_qs << u"0.05 USDT"_qs << u"2.15 USDT"_qs;
        QTest::newRow("fee 0: no shipping row") << Json(99) << Json(4) << Json(0) << 2 << u"4.00 USDT"_qs
                                                << u"8.00 USDT"_qs << QString() << u"8.00 USDT"_qs;
        // The listing's price unchanged, in its own currency (the fixture's TWD), never labelled USDT.
        QTest::newRow("without priceUsdt: from price") << Json(12.5) << Json() << Json() << 2 << u"12.50 TWD"_qs
                                                       << u"25.00 TWD"_qs << QString() << u"25.00 TWD"_qs;
        // The fee is shown in the currency of the price it is added to: 12.50 plus 3.00 gives
        // 15.50 TWD.
        QTest::newRow("without priceUsdt, with its fee") << Json(12.5) << Json() << Json(3) << 1 << u"12.50 TWD"_qs
                                                         << u"12.50 TWD"_qs << u"3.00 TWD"_qs << u"15.50 TWD"_qs;
    }
    void priceSummary()
    {
        QFETCH(Json, price);
        QFETCH(Json, priceUsdt);
        QFETCH(Json, fee);
        QFETCH(int, quantity);
        QFETCH(QString, unit);
        QFETCH(QString, subtotal);
        QFETCH(QString, shipping);
        QFETCH(QString, total);
        PurchaseConfirmPopup *popup =
            open(thaiTea().price(price).priceUsdt(priceUsdt).with("shippingFee", fee).record(), false);
        QVERIFY(popup);
        auto *plus = popup->findChild<QToolButton *>(u"purchaseQuantityPlus"_qs);
        // The popup opens with a quantity of 1, so the loop starts at 1 and a quantity of 3 takes
        // two clicks.
        for (int i = 1; i < quantity; ++i)
            QTest::mouseClick(plus, Qt::LeftButton);
        QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseConfirmUnitPrice"), unit);
        QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseSubtotalValue"), subtotal);
        QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseTotalValue"), total);
        QWidget *shippingRow = popup->findChild<QWidget *>(u"purchaseShippingFeeRow"_qs);
        // The shipping row exists even without a fee and is then hidden, so the test asks for its
        // visibility, unlike the quantity row and SKU block, which are missing altogether when not
        // offered.
        QCOMPARE(shippingRow->isVisible(), !shipping.isEmpty());
        if (!shipping.isEmpty())
            QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseShippingFeeValue"), shipping);
    }

    // The unit price names the listing's own currency; only a USDT price is labelled USDT.
    void theUnitPriceNamesTheListingsCurrency_data()
    {
        QTest::addColumn<Json>("priceUsdt");
        QTest::addColumn<Json>("currency");
        QTest::addColumn<QString>("unit");
        QTest::newRow("a TWD price") << Json() << Json("TWD") << u"12.50 TWD"_qs;
        QTest::newRow("a THB price") << Json() << Json("THB") << u"12.50 THB"_qs;
        QTest::newRow("a USDT price beside a TWD one") << Json(0.4) << Json("TWD") << u"0.40 USDT"_qs;
        QTest::newRow("a USDT listing") << Json() << Json("USDT") << u"12.50 USDT"_qs;
        // A listing that names no currency is shown in USDT.
        QTest::newRow("no currency") << Json() << Json() << u"12.50 USDT"_qs;
    }
    void theUnitPriceNamesTheListingsCurrency()
    {
        QFETCH(Json, priceUsdt);
        QFETCH(Json, currency);
        QFETCH(QString, unit);
        PurchaseConfirmPopup *popup = open(thaiTea().priceUsdt(priceUsdt).currency(currency).record(), false);
        QVERIFY(popup);
        QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseConfirmUnitPrice"), unit);
        // The quantity is 1 here, so the subtotal has to read the same as the unit price.
        QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseSubtotalValue"), unit);
        // The label USDT is allowed in three cases: there is a USDT price, the listing has no
        // currency, or its currency is USDT. For the THB row all three are false, so the text must
        // not contain USDT.
        QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseConfirmUnitPrice").contains(u"USDT"_qs),
                 !priceUsdt.is_null() || currency.is_null() || currency == Json("USDT"));
    }

    // With the row switched off the summary counts one unit: 1.115 becomes 1.12, and the callback
    // receives 1.
    void withoutQuantityRowTheSummaryIsOfOne()
    {
        PurchaseConfirmPopup *popup = open(thaiTea().priceUsdt(1.115).record(), true, std::nullopt, false, false);
        QVERIFY(popup);
        QVERIFY(!popup->findChild<QWidget *>(u"purchaseConfirmQuantity"_qs));
        QCOMPARE(purchaseConfirmPopupTextOf(popup, "purchaseTotalValue"), u"1.12 USDT"_qs);
        QTest::mouseClick(popup->findChild<QPushButton *>(u"purchaseConfirmButton"_qs), Qt::LeftButton);
        QCOMPARE(m_confirmed.quantity, 1);
    }

    void titleFromTheServerIsPlainText()
    {
        PurchaseConfirmPopup *popup = open(thaiTea().title("<b>Bold</b> tea").record(), true);
        QVERIFY(popup);
        auto *title = popup->findChild<ElidedLabel *>(u"purchaseConfirmProductTitle"_qs);
        QVERIFY(title);
        // The tags have to come through as typed, neither removed nor escaped.
        QCOMPARE(title->text(), u"<b>Bold</b> tea"_qs);
    }

    void renderBothModes_data()
    {
        QTest::addColumn<bool>("isAddToCart");
        QTest::addColumn<bool>("dark");
        QTest::newRow("add to cart light") << true << false;
        QTest::newRow("add to cart dark") << true << true;
        QTest::newRow("buy now light") << false << false;
        QTest::newRow("buy now dark") << false << true;
    }
    void renderBothModes()
    {
        QFETCH(bool, isAddToCart);
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // This test has its own window, since the popup sits in a bottom sheet here and not in the
        // layout that open builds. As a local object it takes the sheet along at the end of the
        // test.
        QWidget window;
        window.setPalette(theme.palette());
        window.setAutoFillBackground(true);
        window.resize(480, 720);
        const porlu::api::Product product = thaiTea()
                                                .title("手沖咖啡壺 600ml Pour-over kettle with a long title that wraps")
                                                .priceUsdt(28.9)
                                                .with("shippingFee", 1.5)
                                                .skus({"Natural / 180cm", "Grey / 180cm", "Natural / 240cm"})
                                                .record();
        // Nothing is confirmed here, so the callback is empty. Quantity row and preselection are
        // both on for buying and both off for adding to the cart.
        auto *popup = new PurchaseConfirmPopup(product, isAddToCart, {}, std::nullopt, !isAddToCart, !isAddToCart);
        auto *sheet = new BottomSheetOverlay(&window, popup, 0.82);
        window.show();
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Gives pending layout and paint events a chance to run before the picture is taken.
        QTest::qWait(20);
        QCOMPARE(kitIsDark(popup), dark);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"product_renders"_qs);
        QDir().mkpath(out);
        const QString file = QDir(out).filePath(u"purchase_confirm_popup_%1_%2.png"_qs.arg(
            isAddToCart ? u"add_to_cart"_qs : u"buy_now"_qs, dark ? u"dark"_qs : u"light"_qs));
        const QImage image = window.grab().toImage();
        QVERIFY(image.save(file));
        // The panel stands on the bottom edge, on the surface colour, below the scrim.
        QVERIFY(popup->geometry().bottom() == window.height() - 1);
        // The sheet may take up to 0.82 of the window: 720 times 0.82 is 590.4, cut to 590 pixels.
        QVERIFY(popup->height() <= int(window.height() * 0.82));
        // Samples 12 pixels below the panel's upper edge, on its centre line, where the bare
        // surface is expected.
        const QColor panel = image.pixelColor(popup->geometry().center().x(), popup->geometry().top() + 12);
        QCOMPARE(panel.rgb(), kitScheme(popup).surface.rgb());
        // Both settings are global to the application and would colour the next row or test.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

QTEST_MAIN(PurchaseConfirmPopupTest)
#include "tst_purchase_confirm_popup.moc"
