// Renders every order detail card in the light and the dark theme at 400 and 1000 wide, and the three
// state views, into PNG files in the build tree (order_detail_renders/), each built from wire-format data.
#include "orders_test_support.h"

#include "features/orders/presentation/widgets/user_order_detail/order_detail_info_cards.h"
#include "features/orders/presentation/widgets/user_order_detail/order_detail_state_views.h"
#include "features/orders/presentation/widgets/user_order_detail/order_status_card.h"

#include "core/order/presentation/widgets/dispute_info_card.h"
#include "core/order/presentation/widgets/order_items_card.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "features/orders/presentation/widgets/order_detail_common.h"

#include "porlu/api/model/delivery_detail.h"
#include "porlu/api/model/order_return_record.h"
#include "porlu/api/model/product.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace porlu::core;
using namespace porlu::features::orders;
using porlu::api::Json;
using porlu::test::recordOf;

namespace {

// One picture to make: the base of its file name, the factory for its widget and how the window
// treats it. The factory gets the test window as host, and adding the widget to that window's
// layout makes the window its owner, so nothing here deletes it.
struct Sample {
    QString name;
    // Runs inside render(), once the theme is applied and the window exists; a widget built
    // earlier would have been built under another row's theme.
    std::function<QWidget *(QWidget *host)> make;
    // False for cards, which get a 16 pixel margin and a height that follows their content. True
    // for the state views, which fill a window 800 high without margins.
    bool fullScreen = false;
};

// The amounts add up: 12.5 for the tea, 1 x 3 for the cup and 1.5 shipping make 17. The first line
// carries its line amount and the second just a unit price, so the cards meet both forms. Keep the
// sum right when changing a line, or the pictures show a total that contradicts the items.
porlu::api::Order richOrder()
{
    return porlu::test::OrderWire("20260120001")
        .lines(Json::array({{{"productTitle", "Oolong tea, 150 g tin from Alishan with a long title that wraps"},
                             {"quantity", 2},
                             {"lineAmountUsdt", 12.5}},
                            {{"productTitle", "Tea cup"}, {"quantity", 1}, {"unitPriceUsdt", 3}}}))
        .with("shippingFee", 1.5)
        .amount(17)
        .status("DELIVERY_COMPLETED")
        .with({{"remark", "Leave at the door"}, {"shippingCompany", "BLACK_CAT"}, {"trackingNumber", "9001234"}})
        .record();
}

// Called once for the row table and again in each render() run. A row stores nothing but an index
// into this list, so the list must come out in the same order on each call.
QList<Sample> samples()
{
    const porlu::api::Order order = richOrder();
    const auto detail =
        recordOf<porlu::api::DeliveryDetail>(porlu::test::deliveryDetailWire({{"receiverName", "Lin Mei"},
                                                                              {"receiverPhone", "0912-345-678"},
                                                                              {"verifyCode", "4321"},
                                                                              {"pickupAddress", "Depot 3, Xinyi"},
                                                                              {"pickupPostalCode", "110"}}));
    const auto record = recordOf<porlu::api::OrderReturnRecord>(
        porlu::test::returnRecordWire({{"returnRecipientName", "Store Lin"},
                                       {"returnRecipientPhone", "02-2345-6789"},
                                       {"returnAddress", "No. 8, Songshan Rd"},
                                       {"sellerReply", "Please send it in its box."}}));
    // A closed dispute with a seller's reply, an admin's comment and an outcome, so that the card
    // has text for these parts instead of leaving them empty.
    const auto dispute =
        recordOf<porlu::api::Dispute>(porlu::test::disputeWire({{"sellerReply", "It was packed full."},
                                                                {"adminComment", "Photos reviewed."},
                                                                {"outcome", "PARTIAL_REFUND"},
                                                                {"status", "COMPLETED"},
                                                                {"resolvedAt", "2026-01-24T00:00:00Z"}}));
    // The lambdas take the records by value because they run after this function has returned; a
    // reference to one of the locals above would dangle by then.
    return {
        {u"order_items"_qs, [order](QWidget *host) { return buildOrderItems(order, host); }},
        {u"receiver_info"_qs,
         [detail](QWidget *host) {
             return new ReceiverInfoCard(detail, porlu::api::OrderPickupServiceTypeEnum::PLATFORM_DELIVERY, host);
         }},
        {u"delivery_info"_qs,
         [detail](QWidget *host) {
             return new DeliveryInfoCard(detail, porlu::api::OrderShippingCompanyEnum::PLATFORM_DELIVERY, host);
         }},
        {u"shipping_info"_qs,
         [order](QWidget *host) {
             return new ShippingInfoCard(order.shippingCompany, order.trackingNumber, {}, {}, host);
         }},
        {u"order_summary"_qs, [order](QWidget *host) { return new OrderSummaryCard(order, true, {}, host); }},
        {u"seller_return_address"_qs, [record](QWidget *host) { return new SellerReturnAddressCard(record, host); }},
        {u"dispute_info"_qs,
         [dispute](QWidget *host) {
             return new DisputeInfoCard(
                 dispute, false,
                 [host](const QString &label, const QString &value) {
                     // The card is given its row builder as a function. The inner lambda copies
                     // the host pointer, since the card may call it after the outer lambda has
                     // ended, and the host is the window that holds the card.
                     return OrderDetailCommon::buildInfoRow(host, label, value);
                 },
                 host);
         }},
        {u"order_status"_qs, [order](QWidget *host) { return new OrderStatusCard(order, {}, host); }},
        {u"loading_view"_qs, [](QWidget *host) { return new OrderDetailLoadingView(host); }, true},
        {u"error_view"_qs, [](QWidget *host) { return new OrderDetailErrorView(u"ApiException 500"_qs, {}, host); },
         true},
        {u"not_found_view"_qs, [](QWidget *host) { return new OrderDetailNotFoundView(host); }, true},
    };
}

} // namespace

// Turns each sample into four pictures and checks that they are not blank. render_data() crosses
// the samples with theme and width, and render() applies the theme, builds the widget in a fresh
// window, fits the height, grabs the window and saves it. Palette and theme belong to the
// application and carry over from row to row, so each row sets them again and cleanupTestCase()
// resets them. The output folder has to exist before the first row, which initTestCase() sees to.
class OrderDetailRendersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sends QStandardPaths to separate test locations, so that a run does not touch the user's
        // own settings and data. It comes first because later calls may ask for a path.
        QStandardPaths::setTestModeEnabled(true);
        // A fixed language keeps texts, and with them line breaks and card heights, the same on
        // machines with other locales.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        m_out = QDir(QCoreApplication::applicationDirPath()).filePath(u"order_detail_renders"_qs);
        // mkpath also succeeds when the folder is already there, so a second run writes over the
        // earlier pictures.
        QVERIFY(QDir().mkpath(m_out));
    }

    void render_data()
    {
        // The names have to match the QFETCH calls in render(), and the values streamed into a row
        // have to follow this column order with these exact types.
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        const QList<Sample> all = samples();
        // 11 samples, 2 themes and 2 widths give 44 rows, with names such as "order_items light
        // 400".
        for (int i = 0; i < all.size(); ++i)
            for (const bool dark : {false, true})
                for (const int width : {400, 1000})
                    QTest::newRow(
                        qPrintable(u"%1 %2 %3"_qs.arg(all[i].name, dark ? u"dark"_qs : u"light"_qs).arg(width)))
                        << i << dark << width;
    }
    void render()
    {
        QFETCH(int, index);
        QFETCH(bool, dark);
        QFETCH(int, width);
        const Sample sample = samples().at(index);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme are set before the widget is made, so what it reads of them while
        // being built already belongs to this row.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        QWidget window;
        window.setPalette(theme.palette());
        // Paints the window in the palette's colour, which gives the cards' pictures the plain
        // background that the pixel count below compares with.
        window.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(sample.fullScreen ? QMargins() : QMargins(16, 16, 16, 16));
        QWidget *widget = sample.make(&window);
        layout->addWidget(widget);
        // Takes up the spare height below a card, which would otherwise be stretched to fill the
        // window.
        if (!sample.fullScreen)
            layout->addStretch(1);
        // 200 is a starting height for cards, corrected below once the layout is active; the
        // full-screen views keep their 800.
        window.resize(width, sample.fullScreen ? 800 : 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Stops a picture of the wrong theme from being saved under this row's name.
        QCOMPARE(kitIsDark(widget), dark);
        if (!sample.fullScreen) {
            // As tall as the card needs at this width.
            window.resize(width, qMax(200, layout->heightForWidth(width) > 0 ? layout->heightForWidth(width)
                                                                             : layout->sizeHint().height()));
            // Lets the event loop handle the resize before the window is grabbed.
            QTest::qWait(1);
        }
        const QImage image = window.grab().toImage();
        // Built from the same three values as the row name, so no two rows write to the same file.
        const QString file =
            QDir(m_out).filePath(u"%1_%2_%3.png"_qs.arg(sample.name, dark ? u"dark"_qs : u"light"_qs).arg(width));
        QVERIFY(image.save(file));
        // For a card, the bottom right corner lies in the 16 pixel margin and so shows the bare
        // window. A full-screen view has no margin, so there the colour is that of the view's own
        // corner.
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        int different = 0;
        // Looks at every second pixel in both directions, a quarter of them. A picture of 400 x
        // 200 gives 20000 samples, and more than 200 of them, 1 percent, must differ from the
        // corner. That rules out an empty picture but does not judge the drawing.
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                different += image.pixel(x, y) != background;
        QVERIFY2(different > 200, qPrintable(file));
    }

    void cleanupTestCase()
    {
        // Style sheet and palette are held by the application and not by the test windows, so they
        // outlast the last row unless cleared here.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }

private:
    QString m_out;
};

// Creates the QApplication that widgets need before the first test function runs. The moc include
// after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(OrderDetailRendersTest)
#include "tst_order_detail_renders.moc"
