// One fact, one figure, read from the two screens that show it, through the real program against the sandbox
// marketplace running as its own process: a store's rating on the product page's store card and on the store
// page; a quantity-2 order's line, items subtotal and total on the seller's order detail; a delivery's fee on the
// rider's card and on its detail; the banners buyers get, on the banner page's counter and on a buyer's rail.
// And a change made on a list reloads that list once, counted in the sandbox's log: a seller's product deleted, a
// buyer's order cancelled.
#include "journey_fixture.h"

#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/utils/decimal_amount.h"
#include "features/admin/catalogue/activity_banner_management_page.h"
#include "features/orders/presentation/orders_tab_page.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/product/presentation/pages/user_product_detail_page.h"
#include "features/rider/presentation/delivery_order_detail_page.h"
#include "features/rider/presentation/delivery_page.h"
#include "features/rider/presentation/delivery_page_orders_tab.h"
#include "features/rider/presentation/widgets/delivery_order_card.h"
#include "features/seller/presentation/order_detail/seller_order_detail_page.h"
#include "features/seller/presentation/products/seller_product_management_page.h"

#include "localizations_scope.h"
#include "porlu/api/api/admin_marketplace_ui_api.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;
using porlu::test::currentPath;

class EndToEndOneFigureJourneyTest
    : public QObject
    , porlu::test::JourneyFixture
{
    Q_OBJECT

    // The count of `line` in the sandbox's log once it has stood still for a while: the page has settled.
    qsizetype settledCount(const QString &line) const
    {
        qsizetype count = -1;
        for (int quiet = 0; quiet < 3;) {
            QTest::qWait(400);
            const qsizetype now = m_sandbox.output().count(line);
            quiet = now == count ? quiet + 1 : 0;
            count = now;
        }
        return count;
    }

    static QString textOf(const QWidget *root, const QString &name)
    {
        const auto *label = root ? root->findChild<QLabel *>(name) : nullptr;
        return label ? label->text() : QString();
    }

    // The amount of a money text such as "19.20 USDT" or "Delivery fee: 42.38 USDT".
    static std::optional<DecimalAmount> amountIn(const QString &text)
    {
        static const QRegularExpression number(u"(-?\\d+(?:\\.\\d+)?) USDT"_qs);
        const QRegularExpressionMatch match = number.match(text);
        return match.hasMatch() ? DecimalAmount::parse(match.captured(1)) : std::nullopt;
    }

    // The rows of a card of the seller's order detail: "label=value".
    static QStringList rowsOf(const QWidget *card)
    {
        QStringList rows;
        if (!card)
            return rows;
        for (const QWidget *row : card->findChildren<QWidget *>(u"orderInfoRow"_qs)) {
            QStringList texts;
            for (const QLabel *label : row->findChildren<QLabel *>())
                texts << label->text();
            rows << texts.join(u'=');
        }
        return rows;
    }

private Q_SLOTS:
    void init() { beginStep(); }
    void cleanup() { endStep(); }
    void initTestCase() { startJourney({.windowSize = QSize(1280, 800)}); }
    void cleanupTestCase() { stopJourney(); }

    void oneFigureOnTwoScreens_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("key");
        QTest::newRow("a store's rating") << u"store rating"_qs << u"5002"_qs;
        QTest::newRow("SO20295, two of one product") << u"seller order"_qs << u"SO20295"_qs;
        QTest::newRow("SO20265, two of one product") << u"seller order"_qs << u"SO20265"_qs;
        QTest::newRow("a delivery's fee") << u"delivery fee"_qs << QString();
        QTest::newRow("the banners a buyer gets") << u"buyer preview"_qs << QString();
    }
    void oneFigureOnTwoScreens()
    {
        QFETCH(QString, figure);
        QFETCH(QString, key);
        if (figure == u"store rating") {
            using porlu::features::product::UserProductDetailPage;
            signInAs(u"buyer"_qs);
            if (QTest::currentTestFailed())
                return;
            open(u"/products/"_qs + key, u"/products/:productId"_qs);
            UserProductDetailPage *detail = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((detail = shown<UserProductDetailPage>()) && detail->state().product
                                         && !detail->state().isLoading,
                                     10000);
            QString onProduct;
            QTRY_VERIFY_WITH_TIMEOUT(!(onProduct = textOf(detail, u"productStoreRating"_qs)).isEmpty(), 10000);
            const qint64 sellerId = detail->state().product->sellerId;
            open(u"/store/"_qs + QString::number(sellerId), u"/store/:sellerId"_qs);
            QString onStore;
            QTRY_VERIFY_WITH_TIMEOUT(!(onStore = textOf(page(), u"storeStatValue_rating"_qs)).isEmpty(), 10000);
            QCOMPARE(onProduct, onStore);
        } else if (figure == u"seller order") {
            using porlu::features::seller::SellerOrderDetailPage;
            signInAs(u"seller"_qs);
            if (QTest::currentTestFailed())
                return;
            open(u"/seller/orders/"_qs + key, u"/seller/orders/:orderId"_qs);
            QWidget *summary = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT(shown<SellerOrderDetailPage>()
                                         && (summary = page()->findChild<QWidget *>(u"sellerOrderSummaryCard"_qs)),
                                     10000);
            // The rows in their order: the items' subtotal, the shipping fee when there is one, the total.
            const QStringList rows = rowsOf(summary);
            QVERIFY2(rows.size() >= 2, qPrintable(rows.join(u"; "_qs)));
            const QString line = textOf(page(), u"sellerOrderProductAmount"_qs);
            QVERIFY2(line.endsWith(u" · x2"_qs), qPrintable(line));
            const std::optional<DecimalAmount> lineAmount = amountIn(line);
            const std::optional<DecimalAmount> subtotal = amountIn(rows.first());
            const std::optional<DecimalAmount> total = amountIn(rows.last());
            const std::optional<DecimalAmount> shipping =
                rows.size() > 2 ? amountIn(rows.at(1)) : std::optional<DecimalAmount>();
            QVERIFY2(lineAmount && subtotal && total, qPrintable(rows.join(u"; "_qs)));
            // One line: the line is the items' subtotal, and with the shipping it is the order's total.
            QCOMPARE(*lineAmount, *subtotal);
            QCOMPARE(*subtotal + shipping.value_or(DecimalAmount()), *total);
        } else if (figure == u"buyer preview") {
            using porlu::features::admin::ActivityBannerManagementPage;
            using porlu::features::product::ProductListPage;
            signInAs(u"admin"_qs);
            if (QTest::currentTestFailed())
                return;
            // The banner page's counter of what buyers get, read from the server as the page reads it.
            ActivityBannerManagementPage banners(ServiceLocator::instance().get<porlu::api::AdminMarketplaceUiApi>());
            banners.resize(1280, 800);
            banners.show();
            QTRY_VERIFY_WITH_TIMEOUT(banners.carousel() && !banners.isLoading(), 10000);
            QString counted;
            QTRY_VERIFY_WITH_TIMEOUT(
                !(counted = textOf(banners.findChild<QWidget *>(u"bannerSummary_3"_qs), u"bannerCount"_qs)).isEmpty(),
                10000);
            QVERIFY(counted.toInt() > 0);
            banners.hide();
            // A seller's account, whose seed carries no banners, browsing as a buyer: the rail counts the same.
            signInAs(u"seller"_qs);
            if (QTest::currentTestFailed())
                return;
            open(u"/home"_qs);
            ProductListPage *feed = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((feed = shown<ProductListPage>()) && feed->isVisible(), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(QString::number(feed->productListCarouselEntries().size()), counted, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(textOf(feed, u"productActivityBannerDesktopCount"_qs),
                                      porlu::l10n::catalogue().productListActivityEntryCount(counted.toInt()), 10000);
        } else {
            using namespace porlu::features::rider;
            signInAs(u"rider"_qs);
            if (QTest::currentTestFailed())
                return;
            DeliveryPage *shell = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((shell = shown<DeliveryPage>()) && shell->isVisible(), 10000);
            shell->scaffold()->selectDestination(1);
            DeliveryPageOrdersTab *orders = nullptr;
            DeliveryOrderCard *card = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((orders = shell->findChild<DeliveryPageOrdersTab *>()) && orders->isVisible()
                                         && (card = orders->findChild<DeliveryOrderCard *>()),
                                     10000);
            const QString orderId = card->objectName().mid(QStringLiteral("deliveryOrderCard_").size());
            QVERIFY(!orderId.isEmpty());
            const std::optional<DecimalAmount> onCard = amountIn(textOf(card, u"deliveryOrderCardFee"_qs));
            QVERIFY(onCard && onCard->isPositive());
            // Taken, the order's detail opens.
            click(card->findChild<QPushButton *>(u"deliveryOrderCardAccept"_qs));
            QVERIFY2(m_sandbox.printed(u"accepted by rider 1003"_qs), qPrintable(m_sandbox.tail()));
            open(u"/delivery/orders/"_qs + orderId, u"/delivery/orders/:orderId"_qs);
            DeliveryOrderDetailPage *detail = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT(
                (detail = shown<DeliveryOrderDetailPage>()) && !detail->isLoading() && detail->deliveryDetail(), 10000);
            QWidget *row = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((row = detail->findChild<QWidget *>(u"deliveryOrderFeeRow"_qs)), 10000);
            std::optional<DecimalAmount> onDetail;
            for (const QLabel *label : row->findChildren<QLabel *>()) {
                if (!onDetail)
                    onDetail = amountIn(label->text());
            }
            QVERIFY(onDetail);
            QCOMPARE(*onDetail, *onCard);
        }
    }

    void aChangeReloadsItsListOnce_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a product deleted") << u"delete product"_qs;
        QTest::newRow("an order cancelled") << u"cancel order"_qs;
    }
    void aChangeReloadsItsListOnce()
    {
        QFETCH(QString, change);
        if (change == u"delete product") {
            using porlu::features::seller::SellerProductManagementPage;
            signInAs(u"seller"_qs);
            if (QTest::currentTestFailed())
                return;
            open(u"/seller/products"_qs);
            SellerProductManagementPage *list = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((list = shown<SellerProductManagementPage>()) && list->isVisible()
                                         && !list->controller().isLoading() && !list->controller().products().isEmpty(),
                                     10000);
            const porlu::api::Product product = list->controller().products().first();
            const QString search = u"POST /api/stores/products/search"_qs;
            const qsizetype before = settledCount(search);
            const qsizetype from = m_sandbox.output().size();
            QDialog *dialog = list->controller().showDeleteConfirmation(product, list);
            QVERIFY(dialog);
            click(dialog->findChild<QPushButton *>(u"sellerProductDeleteConfirmButton"_qs));
            QVERIFY2(m_sandbox.printed(u"deleted product %1"_qs.arg(product.id)), qPrintable(m_sandbox.tail()));
            QVERIFY2(m_sandbox.printed(u"event PRODUCT_DELETED for user 1002 sent"_qs), qPrintable(m_sandbox.tail()));
            QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.output().count(search) > before, 10000);
            // Long past the event and the reload's answer: still the one reload.
            // One reload: each page the list shows (its first and those that fill the window) read once, not once
            // for the delete and again for its event.
            const qsizetype after = settledCount(search);
            QVERIFY(list->controller().currentPage() >= 1);
            QVERIFY2(after - before == list->controller().currentPage(),
                     qPrintable(m_sandbox.output().mid(from).left(900)));
        } else {
            using porlu::features::orders::OrdersTabPage;
            signInAs(u"buyer"_qs);
            if (QTest::currentTestFailed())
                return;
            open(u"/orders"_qs);
            OrdersTabPage *orders = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((orders = shown<OrdersTabPage>()) && orders->isVisible(), 10000);
            orders->selectTab(1);
            QPushButton *cancel = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT(
                (cancel = orders->findChild<QPushButton *>(u"orderCardCancelButton"_qs)) && cancel->isVisible(), 10000);
            const QString search = u"POST /api/orders/buyer/search"_qs;
            const qsizetype before = settledCount(search);
            const qsizetype from = m_sandbox.output().size();
            click(cancel);
            QDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = orders->findChild<QDialog *>(u"cancelOrderDialog"_qs)) && dialog->isVisible());
            click(dialog->findChild<QPushButton *>(u"cancelOrderDialogConfirmButton"_qs));
            QVERIFY2(m_sandbox.printed(u"POST /api/orders/cancel -> 200"_qs), qPrintable(m_sandbox.tail()));
            QVERIFY2(m_sandbox.printed(u"event ORDER_CANCELLED for user 1001 sent"_qs), qPrintable(m_sandbox.tail()));
            QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.output().count(search) > before, 10000);
            QVERIFY2(settledCount(search) - before == 1, qPrintable(m_sandbox.output().mid(from).left(900)));
        }
    }
};

QTEST_MAIN(EndToEndOneFigureJourneyTest)
#include "tst_e2e_one_figure_journey.moc"
