// The seller's notifications, sales analysis and reviews rendered into PNG files in the light and the dark
// theme (renders/ in the build tree), each against wire-format answers of the fake server: read and unread
// notices, the three analytics tabs, and reviews with replies, an anonymous one and the distribution.
#include "seller_tools_test_support.h"

#include "features/seller/presentation/analytics/seller_analytics_page.h"
#include "features/seller/presentation/analytics/seller_analytics_provider.h"
#include "features/seller/presentation/messages/seller_message_page.h"
#include "features/seller/presentation/rating/seller_rating_page.h"

#include "core/services/notification_service.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/kit_theme.h"

#include "porlu/api/api/reviews_api.h"
#include "test_paths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTabBar>

using namespace porlu::core;
using namespace porlu::features::seller;

namespace {

// Five notices make the whole answer: totalElements is 5 and size is 10, so one page holds them.
// Notice 9006 leaves out isRead where the others state it, which puts the handling of a missing
// key into the picture too.
const QByteArray kRenderNotices =
    R"({"content":[)"
    R"({"id":9001,"title":"新訂單待出貨 New order to ship","content":"Order SO20261 is paid and waiting for your shipment.","type":"ORDER","isRead":false,"createdAt":"2026-01-28T08:16:00Z"},)"
    R"({"id":9002,"title":"買家提出爭議 A buyer opened a dispute","content":"The buyer of order SO20286 says the beans arrived stale. Reply with your side within three days, or the platform decides on what it has.","type":"DISPUTE","isRead":false,"createdAt":"2026-01-27T10:05:00Z"},)"
    R"({"id":9004,"title":"訂單已送達 Order delivered","content":"Order SO20279 reached its buyer.","type":"ORDER","isRead":true,"createdAt":"2026-01-24T16:20:00Z"},)"
    R"({"id":9005,"title":"系統維護公告 Scheduled maintenance","content":"The marketplace pauses on Sunday from 02:00 to 04:00.","type":"SYSTEM","isRead":true,"createdAt":"2026-01-20T12:00:00Z"},)"
    R"({"id":9006,"title":"收到新評價 New review","content":"A buyer rated your coffee beans with five stars.","type":"REVIEW","createdAt":"2026-01-18T07:45:00Z"})"
    R"(],"totalElements":5,"size":10,"number":0})";

// The figures agree with each other: 1234.5 over 12 orders is 102.875, sent as 102.88, and over 3
// + 4 = 7 customers it is 176.357, sent as 176.36. Change them together, or the rendered tabs
// contradict one another.
const QByteArray kRenderAnalytics =
    R"({"salesStats":{"totalSales":1234.5,"totalOrders":12,"averageOrderValue":102.88},)"
    R"("productStats":{"totalProducts":53,"averageRating":4.3},)"
    R"("customerStats":{"newCustomers":3,"returningCustomers":4,"averageCustomerValue":176.36}})";

// The ratings 3, 2, 4 and 5 average 3.5 and leave the one-star row of a distribution at zero. The
// reviews run from newest to oldest, so id 1 comes last; renders() waits for the card of that id.
const QByteArray kRenderReviews =
    R"({"content":[)"
    R"({"id":5,"reviewerId":2015,"reviewedUserId":42,"productId":5010,"orderId":"SO5","rating":3,"comment":"A bit too sweet for me, but nicely packed.","isAnonymous":false,"isReplied":false,"createdAt":"2026-01-18T04:05:00Z","updatedAt":"2026-01-18T04:05:00Z"},)"
    R"({"id":3,"reviewerId":2011,"reviewedUserId":42,"productId":5006,"orderId":"SO3","rating":2,"comment":"桌腳有點不穩。The table wobbles a little on a flat floor.","isAnonymous":true,"isReplied":false,"createdAt":"2026-01-15T13:40:00Z","updatedAt":"2026-01-15T13:40:00Z"},)"
    R"({"id":2,"reviewerId":2007,"reviewedUserId":42,"productId":5009,"orderId":"SO2","rating":4,"comment":"Fragrant tea, though the tin arrived with a small dent.","isAnonymous":false,"isReplied":true,"sellerReply":"Sorry about the tin, a new one is on its way.","createdAt":"2026-01-12T09:07:00Z","updatedAt":"2026-01-13T09:07:00Z"},)"
    R"({"id":1,"reviewerId":2003,"reviewedUserId":42,"productId":5001,"orderId":"SO1","rating":5,"comment":"倒水很順，手感很好。Pours smoothly.","isAnonymous":false,"isReplied":true,"sellerReply":"謝謝您的支持！Thank you, enjoy your coffee.","createdAt":"2026-01-05T02:30:00Z","updatedAt":"2026-01-06T01:00:00Z"})"
    R"(],"totalElements":4,"size":100,"number":0})";

} // namespace

class SellerToolRendersTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;

    // QVERIFY returns from the function it stands in, so a failed picture marks the test as failed
    // but leaves just save(); renders() then goes on to its next page.
    static void save(QWidget *page, const QString &name)
    {
        // QImage::save() does not create directories. mkpath() also succeeds when the directory is
        // already there, so repeating it for each picture does no harm.
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        const QImage image = page->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(porlu::test::outputPath(QStringLiteral("renders/%1.png")).arg(name)));
    }

    // The result is returned, not checked here, so that the caller's QVERIFY can end the test. The
    // size is set before show() because the grabbed picture takes the size of the page.
    template<class Page>
    static bool show(Page &page, int width, int height)
    {
        page.resize(width, height);
        page.show();
        return QTest::qWaitForWindowExposed(&page);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }

    // Qt Test runs this before each test function and each data row. The answers are registered
    // before a page is built, so the first request of a page already finds its reply.
    void init()
    {
        QVERIFY(m_h.start());
        m_h.server.onJson("GET", "/notifications/list", kRenderNotices);
        m_h.server.onJson("GET", "/stores/analytics", kRenderAnalytics);
        m_h.server.onJson("POST", "/reviews/search", kRenderReviews);
    }

    // Qt Test calls this after a failed row as well. Palette and theme belong to the application,
    // so without the reset the dark row would colour whatever runs next. The pages are locals of
    // renders() and are gone before the harness stops.
    void cleanup()
    {
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
        m_h.stop();
    }

    // The list is kept by hand: an icon newly used by one of the pages is checked once its name is
    // added here. QVERIFY2 prints the name, since the loop stops at the first icon that is
    // missing.
    void everyIconShownIsInTheProgram()
    {
        const QStringList icons = {// notifications
                                   u"notifications"_qs, u"shopping_cart"_qs, u"warning"_qs, u"chat_bubble_outline"_qs,
                                   u"mark_email_unread"_qs, u"mark_email_read"_qs, u"error_outline"_qs, u"refresh"_qs,
                                   // analytics
                                   u"attach_money"_qs, u"trending_up"_qs, u"inventory"_qs, u"star"_qs, u"person_add"_qs,
                                   u"people"_qs, u"monetization_on"_qs, u"show_chart"_qs, u"inventory_2"_qs,
                                   // reviews
                                   u"star_border"_qs, u"reply"_qs, u"person"_qs};
        for (const QString &icon : icons)
            QVERIFY2(kitIconExists(icon), qPrintable(icon));
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    // Each row builds the three pages one after another and hides a page before the next one
    // appears. The row's variant ends the file names, as in seller_messages_dark, so the two rows
    // do not overwrite each other.
    void renders()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme are both set before the first page is constructed, so the widgets are
        // built in the theme that their file name states.
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        const QString variant = dark ? u"dark"_qs : u"light"_qs;

        SellerMessagePage messages(
            SellerMessagePageServices{.notifications = m_h.locator().get<NotificationService>()});
        QVERIFY(show(messages, 820, 760));
        // The answer arrives through the event loop after the window is exposed. QTRY_COMPARE
        // keeps that loop running until the state changes or its timeout ends; a plain comparison
        // would look too early.
        QTRY_COMPARE(messages.load().state(), LoadState::content);
        QCOMPARE(kitIsDark(&messages), dark);
        // The content state can be reached before queued layout and paint events have run. The
        // short wait processes them, so that grab() sees the finished page.
        QTest::qWait(50);
        save(&messages, u"seller_messages_"_qs + variant);
        messages.hide();

        SellerAnalyticsPage analytics(m_h.locator().get<SellerAnalyticsProvider>(), [] {});
        QVERIFY(show(analytics, 820, 900));
        QTRY_COMPARE(analytics.shown(), SellerAnalyticsPage::Shown::content);
        QTest::qWait(50);
        save(&analytics, u"seller_analytics_sales_"_qs + variant);
        // The sales picture is taken before a tab is chosen. Tab indexes count from zero, so 2
        // selects the third tab, and the wait that follows lets it lay itself out.
        analytics.tabBar()->setCurrentIndex(2);
        QTest::qWait(50);
        save(&analytics, u"seller_analytics_customers_"_qs + variant);
        analytics.hide();

        SellerRatingPage reviews(SellerRatingPageServices{.reviews = m_h.locator().get<porlu::api::ReviewsApi>()},
                                 [] {});
        QVERIFY(show(reviews, 820, 1300));
        QTRY_COMPARE(reviews.load().state(), LoadState::content);
        // The content state describes the load, not the widgets. Waiting for the card of review 1,
        // the last in the answer, makes sure that the list has been built before the picture is
        // taken.
        QTRY_VERIFY(reviews.findChild<QWidget *>(u"sellerReviewCard_1"_qs));
        QTest::qWait(50);
        save(&reviews, u"seller_reviews_"_qs + variant);
    }
};

QTEST_MAIN(SellerToolRendersTest)
#include "tst_seller_tool_renders.moc"
