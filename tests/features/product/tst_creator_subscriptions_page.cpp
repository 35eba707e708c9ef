// The creator subscriptions page offscreen through the router against the fake marketplace server: the chip
// and icon by the active flag, the fields a record may lack, a failed reload between good ones, an older
// load released last being dropped, the validity in the four languages, and its renders.
#include "../store/store_test_support.h"
#include "product_test_support.h"

#include "core/router/route_guard.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/logger_config.h"
#include "features/product/presentation/pages/creator_subscriptions/creator_subscription_card.h"
#include "features/product/presentation/pages/creator_subscriptions_page.h"

#include "localizations_scope.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimeZone>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::product;
using porlu::api::Json;
using porlu::test::catalog;
using porlu::test::runTask;
using porlu::test::subscriptionWire;
using porlu::test::wire;
using Shown = porlu::core::LoadState;

namespace {

// Shared by the scripted replies and the delivery counter, so a changed path changes in all of
// them together.
const QByteArray kPath = "/creator-subscriptions/me";

// Starting from an explicit array means no items still gives a list, and one item gives a list of
// one, which is the shape the page loads.
QByteArray listOf(const QList<Json> &items)
{
    Json list = Json::array();
    for (const Json &item : items)
        list.push_back(item);
    return wire(list);
}

} // namespace

// Drives one routed page per test: init() scripts default replies, a test may replace them,
// openPage() navigates and waits for the first load, and cleanup() takes the pages down again.
// Replies for that first load have to be scripted before openPage(), because opening the page is
// what sends the request.
class CreatorSubscriptionsPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Declared after the server and so destroyed before it, which keeps the server alive for as
    // long as the pages.
    porlu::test::StorePagesHarness m_pages;
    // Borrowed, not owned. openPage() sets it while it polls and init() clears it, so a test can
    // use it only after openPage() has returned true.
    CreatorSubscriptionsPage *m_page = nullptr;

    // The routed widget is the page itself.
    CreatorSubscriptionsPage *shownPage() const
    {
        // Gives null while there is no view or no matching page yet, which the polling in
        // openPage() relies on. A page nested inside the current widget is found as well.
        QWidget *top = m_pages.view ? m_pages.view->currentPage() : nullptr;
        auto *page = qobject_cast<CreatorSubscriptionsPage *>(top);
        return page ? page : (top ? top->findChild<CreatorSubscriptionsPage *>() : nullptr);
    }

    // True means the first load has ended, not that it succeeded: an error or an empty answer also
    // counts, so tests check the load state themselves. User 1001 is the id that init() scripts
    // for /auth/me.
    bool openPage(QSize size = QSize(900, 800))
    {
        if (!m_pages.setUp(m_server, 1001, size))
            return false;
        // The sign-in guard lets one navigation through per interval.
        if (!m_pages.auth.guardClock.letTheGuardRest())
            return false;
        m_pages.open(u"/creator-subscriptions"_qs);
        // The page is looked up afresh on each pass, since it may not exist right after the
        // navigation starts. The null check has to come first for that reason.
        return porlu::test::waitFor([this] {
            m_page = shownPage();
            return m_page && !m_page->isLoading() && m_page->isVisible();
        });
    }

    // Searches the current content on each call, so call it again after a reload instead of
    // keeping earlier pointers. Callers that take value(0) get null from an empty list and can
    // fail cleanly on it.
    QList<CreatorSubscriptionCard *> cards() const
    {
        return m_page->content() ? m_page->content()->findChildren<CreatorSubscriptionCard *>()
                                 : QList<CreatorSubscriptionCard *>();
    }

private Q_SLOTS:
    // Runs once, before the first test. The server has to be listening before its base URL is
    // passed to the settings.
    void initTestCase()
    {
        // Redirects the standard locations to test folders, so it comes before the logger and the
        // pages can ask for one.
        QStandardPaths::setTestModeEnabled(true);
        LoggerConfig::configure();
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Runs before each test and again before each data row, so a reply scripted by one row never
    // reaches the next.
    void init()
    {
        // A fixed zone keeps the expected times independent of the machine that runs the test.
        DateTimeFormatter::setTimeZone(QTimeZone(QByteArrayLiteral("Asia/Taipei")));
        m_server.clearReplies();
        m_server.clearRequests();
        m_server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER"})");
        m_server.onJson("POST", "/products/search", porlu::test::productPage({}));
        m_server.onJson("GET", kPath, listOf({subscriptionWire(1)}));
        m_page = nullptr;
    }

    // Also runs after a failed test, so the view may be missing and a reply may still be held.
    // Held replies are released here, and the route stack is replaced with home while the router
    // still exists, before tearDown().
    void cleanup()
    {
        m_server.clearReplies();
        m_server.releaseHeldReplies();
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        DateTimeFormatter::setTimeZone(QTimeZone());
        if (m_pages.view) {
            QList<PageRouteInfo> home;
            home.append(UserHomeRoute());
            runTask(m_pages.router().replaceAll(home));
        }
        m_pages.tearDown();
    }

    // The first two rows share a status and differ in the flag, so the icon must change; the last
    // two share the flag and differ in status, so it must not.
    void theChipAndIconFollowTheActiveFlagAlone_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("icon");
        QTest::newRow("ACTIVE but not active") << u"ACTIVE"_qs << false << u"workspace_premium_outlined"_qs;
        QTest::newRow("ACTIVE and active") << u"ACTIVE"_qs << true << u"workspace_premium"_qs;
        QTest::newRow("EXPIRED but active") << u"EXPIRED"_qs << true << u"workspace_premium"_qs;
    }
    void theChipAndIconFollowTheActiveFlagAlone()
    {
        QFETCH(QString, status);
        QFETCH(bool, active);
        QFETCH(QString, icon);
        m_server.onJson("GET", kPath,
                        listOf({subscriptionWire(1, {{"status", status.toStdString()}, {"active", active}})}));
        QVERIFY(openPage());
        QCOMPARE(m_page->load().state(), Shown::content);
        CreatorSubscriptionCard *card = cards().value(0);
        QVERIFY(card);
        // In the first row the chip reads inactive while the status line further down still shows
        // ACTIVE: the two texts come from separate fields.
        QCOMPARE(card->chip()->text(),
                 active ? catalog().creatorSubscriptionsActive() : catalog().creatorSubscriptionsInactive());
        QCOMPARE(card->icon()->iconName(), icon);
        QCOMPARE(card->icon()->iconColor(), active ? kitScheme(card).primary : kitScheme(card).onSurfaceVariant);
        QCOMPARE(card->status()->text(), catalog().creatorSubscriptionsStatus(status));
        QCOMPARE(card->title()->text(), catalog().creatorSubscriptionsProduct(u"5087"_qs));
        QCOMPARE(card->renewals()->text(), catalog().creatorSubscriptionsRenewalCount(2));
        QCOMPARE(card->paidAmount()->text(), catalog().creatorSubscriptionsPaidAmount(u"12.5"_qs));
        // With plain text, markup in a title would be shown as typed instead of being rendered.
        QCOMPARE(card->title()->textFormat(), Qt::PlainText);

        QVERIFY(card->viewProductButton()->isEnabled());
        QTest::mouseClick(card->viewProductButton(), Qt::LeftButton);
        // Navigation finishes after the click returns, so the route name is polled.
        QTRY_COMPARE(m_pages.router().currentRouteName(), UserProductDetailRoute::name.toString());
    }

    // A null override removes the key, so the first record tests absent fields, not null ones. The
    // second record differs only in sending its amount as text.
    void aRecordMayLackItsFields()
    {
        m_server.onJson("GET", kPath,
                        listOf({subscriptionWire(1, {{"productId", nullptr},
                                                     {"validUntil", nullptr},
                                                     {"renewalCount", nullptr},
                                                     {"status", nullptr},
                                                     {"paidAmountUsdt", nullptr}}),
                                subscriptionWire(2, {{"paidAmountUsdt", "12.50"}})}));
        QVERIFY(openPage());
        const QList<CreatorSubscriptionCard *> shown = cards();
        QCOMPARE(shown.size(), 2);
        CreatorSubscriptionCard *bare =
            m_page->content()->findChild<CreatorSubscriptionCard *>(u"creatorSubscriptionCard_1"_qs);
        // Absent values show a dash, except the renewal count, which falls back to 0. Without a
        // product id the view button is disabled.
        QCOMPARE(bare->title()->text(), catalog().creatorSubscriptionsProduct(u"-"_qs));
        QVERIFY(!bare->viewProductButton()->isEnabled());
        QCOMPARE(bare->validUntil()->text(), catalog().creatorSubscriptionsValidUntil(u"-"_qs));
        QCOMPARE(bare->renewals()->text(), catalog().creatorSubscriptionsRenewalCount(0));
        QCOMPARE(bare->status()->text(), catalog().creatorSubscriptionsStatus(u"-"_qs));
        QCOMPARE(bare->paidAmount()->text(), catalog().creatorSubscriptionsPaidAmount(u"-"_qs));
        // A numeric text reads as that number.
        CreatorSubscriptionCard *text =
            m_page->content()->findChild<CreatorSubscriptionCard *>(u"creatorSubscriptionCard_2"_qs);
        // The lost trailing zero is the proof: "12.50" shown as 12.5 was parsed, not copied
        // through.
        QCOMPARE(text->paidAmount()->text(), catalog().creatorSubscriptionsPaidAmount(u"12.5"_qs));
    }

    // A body of zero bytes and an empty JSON array must both end in the empty state, not in an
    // error.
    void anEmptyAnswerShowsTheEmptyPanel_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no body") << QByteArray();
        QTest::newRow("an empty list") << QByteArray("[]");
    }
    void anEmptyAnswerShowsTheEmptyPanel()
    {
        QFETCH(QByteArray, body);
        m_server.onJson("GET", kPath, body);
        QVERIFY(openPage());
        QCOMPARE(m_page->load().state(), Shown::empty);
        QWidget *panel = m_page->content()->findChild<QWidget *>(u"creatorSubscriptionsEmptyStatePanel"_qs);
        QVERIFY(panel);
        QCOMPARE(panel->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs)->text(),
                 catalog().creatorSubscriptionsEmpty());
    }

    // Goes from one card to an error and then to two cards, using the refresh button for the first
    // reload and the panel's retry button for the second.
    void aFailedReloadAfterAGoodOneShowsTheErrorUntilTheNextGoodOne()
    {
        QVERIFY(openPage());
        QCOMPARE(cards().size(), 1);
        QVERIFY(m_page->refreshButton()->isEnabled());
        QVERIFY(m_page->refreshButton()->isVisible());
        QCOMPARE(m_page->refreshButton()->toolTip(), catalog().refresh());

        m_server.onJson("GET", kPath, R"({"code":"INTERNAL","message":"boom"})", 500);
        QTest::mouseClick(m_page->refreshButton(), Qt::LeftButton);
        QTRY_COMPARE(m_page->load().state(), Shown::error);
        // Cards from the earlier good load must not stay beside the error.
        QVERIFY(cards().isEmpty());
        QWidget *panel = m_page->content()->findChild<QWidget *>(u"creatorSubscriptionsErrorStatePanel"_qs);
        QVERIFY(panel);
        // The panel shows the catalogue's own text, not the "boom" the server sent.
        QCOMPARE(panel->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs)->text(),
                 catalog().creatorSubscriptionsLoadFailedDescription());
        QTRY_VERIFY(m_pages.toast());
        QCOMPARE(m_pages.toast()->message(), catalog().creatorSubscriptionsLoadFailed());
        QCOMPARE(m_pages.toast()->kind(), ToastKind::error);
        // The page signs nobody out.
        QVERIFY(m_pages.preferences().getTokenSync().has_value());

        m_server.onJson("GET", kPath, listOf({subscriptionWire(1), subscriptionWire(2)}));
        auto *retry = panel->findChild<QPushButton *>(u"creatorSubscriptionsRetryButton"_qs);
        QCOMPARE(retry->text(), catalog().retry());
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(m_page->load().state(), Shown::content);
        // Two cards instead of one show that this is the new answer and not the first one
        // restored.
        QCOMPARE(cards().size(), 2);
    }

    // The first reload gets the held answer with id 71 and the second gets 72 at once. When 71 is
    // finally delivered, the page must still show 72.
    void anOlderLoadReleasedLastIsDropped()
    {
        QVERIFY(openPage());
        m_server.on("GET", kPath, porlu::test::heldJson(listOf({subscriptionWire(71)})));
        m_server.enqueue("GET", kPath,
                         porlu::test::CannedReply{200, listOf({subscriptionWire(72)}), "application/json"});
        QTest::mouseClick(m_page->refreshButton(), Qt::LeftButton);
        // Makes sure the first request has taken the held reply before the second is sent;
        // otherwise the two could swap answers.
        QVERIFY(m_server.waitForHeldReplies(1));
        QCOMPARE(m_page->load().state(), Shown::loading);
        QVERIFY(m_page->content()->findChild<QProgressBar *>(u"creatorSubscriptionsProgress"_qs));
        // The button is disabled during a load, so the overlapping second load has to come from
        // the refresh indicator.
        QVERIFY(!m_page->refreshButton()->isEnabled());
        // A pull while the first load waits.
        m_page->refreshIndicator()->refresh();
        QTRY_COMPARE(m_page->load().state(), Shown::content);
        QCOMPARE(m_page->subscriptions().value(0).id, std::optional<qint64>(72));
        QVERIFY(m_page->refreshButton()->isEnabled());
        // The indicator must stop with the second load, although the first reply is still held.
        QTRY_VERIFY(!m_page->refreshIndicator()->isRefreshing());
        // Created before the release so that the late delivery is counted.
        porlu::test::DeliveredReplies delivered(kPath);
        m_server.releaseHeldReplies();
        // Without this wait the checks below could pass merely because the old answer had not
        // arrived yet.
        QTRY_COMPARE(delivered.count(), 1);
        QCOMPARE(m_page->load().state(), Shown::content);
        QCOMPARE(m_page->subscriptions().value(0).id, std::optional<qint64>(72));
        QVERIFY(m_page->content()->findChild<CreatorSubscriptionCard *>(u"creatorSubscriptionCard_72"_qs));
    }

    void validUntilInTheFourLanguages_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("time");
        // 2026-03-08 23:30 UTC is 07:30 on 9 March in Taipei; Thai years are Gregorian.
        QTest::newRow("en") << u"en"_qs << u"Mar 9, 2026 07:30"_qs;
        QTest::newRow("zh") << u"zh"_qs << u"2026年3月9日 07:30"_qs;
        QTest::newRow("zh_TW") << u"zh_TW"_qs << u"2026年3月9日 07:30"_qs;
        // A Buddhist-era year would read 2569 here.
        QTest::newRow("th") << u"th"_qs << u"9 มี.ค. 2026 07:30 น."_qs;
    }
    void validUntilInTheFourLanguages()
    {
        QFETCH(QString, locale);
        QFETCH(QString, time);
        // Set before the page opens, so its texts are built in this language. Only the time is
        // spelled out in the rows; the wording around it comes from the catalogue.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        QVERIFY(openPage());
        CreatorSubscriptionCard *card = cards().value(0);
        QVERIFY(card);
        QCOMPARE(card->validUntil()->text(), catalog().creatorSubscriptionsValidUntil(time));
    }

    void rendersInBothThemes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme are applied before the page is built, so the widgets are created under
        // them.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // One active and one expired record put both chip and icon variants into the same picture.
        m_server.onJson("GET", kPath,
                        listOf({subscriptionWire(1),
                                subscriptionWire(2, {{"status", "EXPIRED"}, {"active", false}, {"renewalCount", 0}})}));
        QVERIFY(openPage(QSize(800, 700)));
        QCOMPARE(kitIsDark(m_page), dark);
        // Gives pending layout and paint events time to run before the grab.
        QTest::qWait(50);
        const QString out = QDir(QCoreApplication::applicationDirPath()).filePath(u"product_renders"_qs);
        QDir().mkpath(out);
        const QImage image = m_pages.view->grab().toImage();
        QVERIFY(
            image.save(QDir(out).filePath(u"creator_subscriptions_%1.png"_qs.arg(dark ? u"dark"_qs : u"light"_qs))));
        // Samples near the bottom left corner, at row 696 of an image 700 high, where the
        // background should show. Lightness runs from 0 to 255, so below 128 counts as dark.
        QCOMPARE(image.pixelColor(4, image.height() - 4).lightness() < 128, dark);
        // Stylesheet and palette belong to the application and outlast the page, so they are reset
        // for the next row.
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
    }
};

// Supplies main() with the application object that widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(CreatorSubscriptionsPageTest)
#include "tst_creator_subscriptions_page.moc"
