// The rider's order detail against the fake server, with a second fake server as the tile host and a scripted
// position source: the order from the rider's endpoint or the history, the failures that end on the error
// panel and retry; the task card from the server's action states; the rows, navigation and copying; where the
// position came from; and the status report from the dialog to the reload, with its refusals.
#include "api_barrier.h"
#include "localizations_scope.h"
#include "log_capture.h"
#include "rider_detail_test_support.h"
#include "wheel_test_support.h"

#include "features/rider/presentation/delivery_status_update_dialog.h"
#include "features/rider/presentation/widgets/delivery_order_card.h"
#include "features/rider/presentation/widgets/simple_delivery_map.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/error_display_helper.h"
#include "porlu/api/json.h"
#include "porlu/config/app_settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::rider;
using porlu::test::historyPageJson;
using porlu::test::placedDeliveryJson;
using porlu::test::riderOrderResultJson;
using porlu::test::riderReply;

namespace {

// Opens the rider's detail page for order SO7 and follows it from loading to a sent status report.
// Its API calls go to one fake server and its map tiles come from another, while the position and
// the opening of links are scripted. A test scripts its answers, calls openPage and then settled,
// and reads widgets by name from the page's content. A report runs through openDialog, type and
// the confirm button to the update endpoint, and from there to a second load of the order or to a
// toast. Script an answer before the step that asks for it.
const QByteArray kOrderPath = "/orders/deliveryer/SO7";
const QByteArray kHistoryPath = "/delivery/history";
const QByteArray kDeliveryOrderDetailPageUpdatePath = "/delivery/update/order";

// Meant to be spliced into an availableActions array. Its required fields come back on the page as
// text in the proof panel.
const QByteArray kUpdateAction =
    R"({"code":"UPDATE_DELIVERY_ORDER","label":"Update delivery","requiredFields":["verifyCode","remark"]})";

// Accepts a null root, so that a row which was not found gives an empty text and a failed
// comparison instead of a crash.
QString deliveryOrderDetailPageLabelText(const QWidget *root, const QString &name)
{
    const auto *label = root ? root->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QString();
}

// Expected bodies are parsed and dumped as well, so the spacing of a literal does not matter in a
// comparison.
QString jsonText(const porlu::api::Json &json)
{
    return QString::fromStdString(json.dump());
}

} // namespace

// The page is given plain pointers to the position service and the navigation service. Both are
// declared before it, and cleanup destroys the page before the next init replaces them.
class DeliveryOrderDetailPageTest : public QObject
{
    Q_OBJECT

    porlu::test::RiderHarness m_h;
    porlu::test::TileHost m_tiles;
    // Lives as long as the class, like the tile host, so tiles stored by one test can still be
    // there for the next.
    QTemporaryDir m_cache;
    std::unique_ptr<porlu::test::RiderPositions> m_positions;
    porlu::test::RecordingUrlLauncher m_launcher;
    std::unique_ptr<NavigationService> m_navigation;
    std::unique_ptr<DeliveryOrderDetailPage> m_page;
    AppToastErrorPresenter m_errors;

    // Returns once the window is exposed; the order and the position may still be on their way, so
    // most tests call settled next.
    DeliveryOrderDetailPage *openPage(int width = 900)
    {
        m_page =
            std::make_unique<DeliveryOrderDetailPage>(m_h.router(),
                                                      DeliveryOrderDetailPageServices{
                                                          .orders = m_h.locator().get<porlu::api::MemberOrdersApi>(),
                                                          .delivery = m_h.locator().get<porlu::api::DeliveryApi>(),
                                                          .location = &m_positions->service,
                                                          .navigation = m_navigation.get(),
                                                          .tileUrlTemplate = m_tiles.urlTemplate(),
                                                          .tileCacheDirectory = m_cache.path(),
                                                      },
                                                      u"SO7"_qs);
        m_page->resize(width, 900);
        m_page->show();
        m_page->activateWindow();
        return QTest::qWaitForWindowExposed(m_page.get()) ? m_page.get() : nullptr;
    }

    // Waits for two independent things, the end of the order's load and a known position. A load
    // that ended on the error panel counts as ended, so this says nothing about success. Before a
    // reload has begun it is true at once, so wait for the reload's first effect before calling it
    // again.
    bool settled() const
    {
        return porlu::test::waitFor([this] { return m_page && !m_page->isLoading() && m_page->currentLocation(); });
    }

    // Looks in the page's content only; dialogs are looked up from the page itself. It also gives
    // null when there is no content yet, so a check that something is absent means little before
    // settled.
    template<class W = QWidget>
    W *named(const QString &name) const
    {
        return m_page && m_page->content() ? m_page->content()->findChild<W *>(name) : nullptr;
    }

    // extra is raw JSON that goes in behind the delivery, so it starts with a comma when it is not
    // empty. Calling this again changes what the next load gets.
    void answerOrder(const QByteArray &status, const QByteArray &extra = {})
    {
        m_h.server.onJson("POST", kOrderPath, riderOrderResultJson(placedDeliveryJson("SO7", status), extra));
    }

    // Presses the report button and waits for the dialog, giving null if either is missing. It
    // takes the first dialog it finds under the page, so a previous one has to be gone before the
    // next is opened.
    DeliveryStatusUpdateDialog *openDialog()
    {
        auto *report = named<QPushButton>(u"deliveryOrderDetailReportButton"_qs);
        if (!report)
            return nullptr;
        QTest::mouseClick(report, Qt::LeftButton);
        DeliveryStatusUpdateDialog *dialog = nullptr;
        return porlu::test::waitFor(
                   [&] { return (dialog = m_page->findChild<DeliveryStatusUpdateDialog *>()) != nullptr; })
                   ? dialog
                   : nullptr;
    }

    static void type(AppTextField *field, const QString &text)
    {
        if (!field->lineEdit()) {
            // A field without a line edit gets its text set directly, since there is nothing to
            // send the keys to.
            field->setText(text); // the remark's several lines
            return;
        }
        // Selecting everything first makes the typed text replace a prefilled coordinate instead
        // of being added to it. An empty text types nothing and would leave the old content in
        // place.
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }

    // A null value when nothing was sent, so that the comparison fails with a readable difference.
    porlu::api::Json lastUpdateBody() const
    {
        const auto sent = m_h.requests(kDeliveryOrderDetailPageUpdatePath);
        return sent.isEmpty() ? porlu::api::Json() : porlu::api::parseJson(sent.last().body.toStdString());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        ErrorDisplayHelper::setPresenter(&m_errors);
        QVERIFY(m_tiles.listen());
        // The centre's latitude lies between the rider's 25.033 and the pickup's 25.0408, so there
        // are tiles for the part of the map the page shows.
        m_tiles.serveAround({25.0389, 121.55}, 13);
    }
    void init()
    {
        QVERIFY(m_h.start());
        m_positions = std::make_unique<porlu::test::RiderPositions>();
        // The launcher outlives the single test, so a refusal or an opened address left by the
        // last one has to be cleared here.
        m_launcher.refuse = false;
        m_launcher.opened.clear();
        m_navigation = std::make_unique<NavigationService>(m_launcher);
    }
    // The presenter was set as a pointer to a member of this object, so it is taken away before
    // the object goes.
    void cleanupTestCase() { ErrorDisplayHelper::setPresenter(nullptr); }
    void cleanup()
    {
        m_h.server.releaseHeldReplies();
        m_page.reset();
        m_h.stop();
    }

    // ---- loading ----

    // A wheel turned up past the top pulls once per gesture, also over the detail that the reload built in
    // place of the one under the wheel.
    void aWheelGesturePastTheTopReloadsOnce()
    {
        ManualKitClock clock;
        // The indicator reads this clock for the whole process. The guard puts the old one back
        // even if a check returns early, and being declared after the clock it runs before the
        // clock is destroyed.
        RefreshIndicator::setClock(&clock);
        const auto restore = qScopeGuard([] { RefreshIndicator::setClock(nullptr); });
        answerOrder("PICKING_UP");
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(m_h.requests(kOrderPath).size(), qsizetype(1));
        const auto turnUp = [this] {
            // Looked up at each turn, because a reload replaces the scroll area and a kept pointer
            // would be left hanging.
            auto *scroll = named<QScrollArea>(u"deliveryOrderDetailScroll"_qs);
            if (!scroll)
                return;
            // A turn pulls only from the top, so the new scroll area is put there first.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->minimum());
            porlu::test::turnWheel(scroll->viewport(), scroll->viewport()->rect().center(), QPoint(0, 120));
        };
        // One scroll up: eighteen turns, each answered before the next.
        for (int turn = 0; turn < 18; ++turn) {
            turnUp();
            // Lets a reload started by this turn finish before the next, so that later turns fall
            // on the rebuilt detail.
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            QVERIFY(settled());
        }
        // One request from opening and one from the whole gesture. The manual clock has not moved,
        // so the eighteen turns belong together although they were spread over real time.
        QCOMPARE(m_h.requests(kOrderPath).size(), qsizetype(2));
        // The wheel rests: the next gesture pulls again, once.
        clock.advance(RefreshIndicator::kWheelRestMs);
        for (int turn = 0; turn < 5; ++turn) {
            turnUp();
            QVERIFY(porlu::test::crossApiBarrier(m_h.server));
            QVERIFY(settled());
        }
        QCOMPARE(m_h.requests(kOrderPath).size(), qsizetype(3));
    }

    void theRidersEndpointGivesTheDelivery()
    {
        // The message carries blanks at both ends, and the panel has to show it trimmed.
        answerOrder("PICKING_UP",
                    R"(,"nextStep":{"message":" Collect the parcel "},"availableActions":[)" + kUpdateAction + "]");
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(m_page->pageLoad().state(), LoadState::content);
        QVERIFY(m_page->orderResult());
        // The history is a fallback: once the order's answer holds a delivery it may not be asked
        // at all.
        QCOMPARE(m_h.requests(kHistoryPath).size(), qsizetype(0));
        QCOMPARE(deliveryOrderDetailPageLabelText(m_page->content(), u"deliveryOrderDetailTaskTitle"_qs),
                 u"Go to pickup"_qs);
        QCOMPARE(deliveryOrderDetailPageLabelText(m_page->content(), u"deliveryOrderDetailStatusChip"_qs),
                 u"Picking up"_qs);
        // The info rows share the object name of their value label, so the search starts inside
        // the row meant.
        QCOMPARE(deliveryOrderDetailPageLabelText(named(u"deliveryOrderNumberRow"_qs), u"deliveryInfoRowValue"_qs),
                 u"SO7"_qs);
        QCOMPARE(deliveryOrderDetailPageLabelText(named(u"deliveryCustomerNameRow"_qs), u"deliveryInfoRowValue"_qs),
                 u"林小安"_qs);
        QCOMPARE(deliveryOrderDetailPageLabelText(m_page->content(), u"deliveryOrderDetailBackendNextStepPanelBody"_qs),
                 u"Collect the parcel"_qs);
        QVERIFY(named<QPushButton>(u"deliveryOrderDetailReportButton"_qs));
        // The map from the rider's position to the pickup, on the tile host's tiles.
        SimpleDeliveryMap *map = m_page->deliveryMap();
        QVERIFY(map && map->canDrawMap());
        // While picking up, the map leads to the pickup place and not to the buyer's address.
        QCOMPARE(map->target()->latitude, 25.0408);
        QTRY_VERIFY(m_tiles.tileRequests() > 0);
        // A request alone does not prove a drawn map, so this waits until the first visible tile
        // has been loaded.
        QTRY_VERIFY(!map->map()->visibleTiles().isEmpty() && map->map()->hasTile(map->map()->visibleTiles().first()));
        for (const auto &request : m_tiles.server.requests())
            QCOMPARE(request.header("user-agent"), QByteArray("com.porlumarket.app"));
    }

    void withoutADeliveryTheHistoryIsAsked_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("button");
        // Three ways in which the endpoint can answer without a delivery: an order that lacks it,
        // status 200 with no body, and 204. All three have to lead to the history.
        QTest::newRow("an order without delivery, picking up")
            << QByteArray(R"({"orderItems":[],"availableActions":[]})") << 200 << QByteArray("PICKING_UP") << true;
        QTest::newRow("no body, delivering") << QByteArray() << 200 << QByteArray("DELIVERING") << true;
        QTest::newRow("204, delivered") << QByteArray() << 204 << QByteArray("DELIVERED") << false;
    }
    void withoutADeliveryTheHistoryIsAsked()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(QByteArray, status);
        QFETCH(bool, button);
        m_h.server.on("POST", kOrderPath, riderReply(body, code));
        // SO6 stands before SO7, so the page has to pick by order id; taking the first entry would
        // fail.
        m_h.server.onJson("POST", kHistoryPath,
                          historyPageJson({placedDeliveryJson("SO6", "DELIVERED"), placedDeliveryJson("SO7", status)}));
        QVERIFY(openPage());
        QVERIFY(settled());
        QVERIFY2(m_page->deliveryDetail(), qPrintable(m_page->errorText().value_or(QString())));
        QCOMPARE(m_page->deliveryDetail()->orderId, u"SO7"_qs);
        // Without an order result there are no action states from the server. The panels fed by
        // them stay away, and the report button follows from the status: there while picking up or
        // delivering, gone once delivered.
        QVERIFY(!m_page->orderResult());
        const auto asked = m_h.requests(kHistoryPath);
        QCOMPARE(asked.size(), qsizetype(1));
        // One page of up to 100 deliveries is asked for, and no second page after it.
        QCOMPARE(jsonText(porlu::api::parseJson(asked.first().body.toStdString())), u"{\"page\":1,\"size\":100}"_qs);
        QVERIFY(!named(u"deliveryOrderDetailBackendNextStepPanel"_qs));
        QVERIFY(!named(u"deliveryOrderDetailBlockedPanel"_qs));
        QCOMPARE(named<QPushButton>(u"deliveryOrderDetailReportButton"_qs) != nullptr, button);
    }

    void failuresEndOnTheErrorPanel_data()
    {
        QTest::addColumn<int>("orderStatus");
        QTest::addColumn<QByteArray>("history");
        QTest::addColumn<int>("historyRequests");
        QTest::newRow("not in the first page") << 200 << historyPageJson({placedDeliveryJson("SO6", "DELIVERED")}) << 1;
        QTest::newRow("an empty history") << 200 << historyPageJson({}) << 1;
        // A refusal ends the load at once. Unlike an answer without a delivery, it does not lead
        // to the history, hence 0 requests.
        QTest::newRow("403 from the order endpoint") << 403 << QByteArray() << 0;
    }
    void failuresEndOnTheErrorPanel()
    {
        QFETCH(int, orderStatus);
        QFETCH(QByteArray, history);
        QFETCH(int, historyRequests);
        m_h.server.on("POST", kOrderPath,
                      riderReply(orderStatus == 200 ? QByteArray("{}")
                                                    : QByteArray(R"({"code":"FORBIDDEN","message":"Not yours"})"),
                                 orderStatus));
        m_h.server.onJson("POST", kHistoryPath, history);
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(m_page->pageLoad().state(), LoadState::error);
        QVERIFY(named(u"deliveryOrderDetailErrorPanel"_qs));
        QCOMPARE(m_h.requests(kHistoryPath).size(), qsizetype(historyRequests));
        // Retry loads again from the start, through the skeleton.
        answerOrder("DELIVERING");
        auto *retry = named<QPushButton>(u"deliveryOrderDetailRetryButton"_qs);
        QVERIFY(retry);
        QCOMPARE(retry->accessibleName(), u"Reload order detail"_qs);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(m_page->pageLoad().state(), LoadState::content);
        // The sequence of load states still holds the error, which shows that the content was
        // reached through it.
        QVERIFY(m_page->pageLoad().history().contains(LoadState::error));
        QCOMPARE(m_h.requests(kOrderPath).size(), qsizetype(2));
        QCOMPARE(deliveryOrderDetailPageLabelText(m_page->content(), u"deliveryOrderDetailStatusChip"_qs),
                 u"Delivering"_qs);
    }

    // ---- the task card from the server's action states ----

    void serverActionStates_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("button");
        QTest::addColumn<QString>("proofTail");
        QTest::addColumn<QString>("blocked");
        // The server's list outranks the status: a delivered order, which has no button by itself,
        // gets one when the update is listed.
        QTest::newRow("update listed for a delivered order")
            << QByteArray("DELIVERED") << QByteArray(R"(,"availableActions":[)" + kUpdateAction + "]") << true
            << "\nBackend required fields: Verification Code, Remark (Optional)"
            << "";
        // The same rule the other way round: picking up would allow a report, but a list without
        // the update takes the button away.
        QTest::newRow("other actions while picking up")
            << QByteArray("PICKING_UP") << QByteArray(R"(,"availableActions":[{"code":"CANCEL_ORDER"}])") << false << ""
            << "";
        // Five actions come in and three lines come out. The first has its label and reason joined
        // by a full-width colon, the second falls back on its code, and the empty one on a general
        // name; the last two are dropped. With no available actions listed, the button follows the
        // status.
        QTest::newRow("five blocked actions")
            << QByteArray("DELIVERING")
            << QByteArray(R"(,"blockedActions":[{"code":"CANCEL_ORDER","label":"Cancel","reasonMessage":"On the way"},)"
                          R"({"code":"OPEN_DISPUTE"},{},{"code":"REQUEST_RETURN","label":"Return"},)"
                          R"({"code":"SHIP_PLATFORM","label":"Ship"}])")
            << true << ""
            << "Cancel\uFF1AOn the way\nOPEN_DISPUTE\nDelivery action";
    }
    void serverActionStates()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, extra);
        QFETCH(bool, button);
        QFETCH(QString, proofTail);
        QFETCH(QString, blocked);
        answerOrder(status, extra);
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(named<QPushButton>(u"deliveryOrderDetailReportButton"_qs) != nullptr, button);
        const QString proof =
            deliveryOrderDetailPageLabelText(m_page->content(), u"deliveryOrderDetailProofPanelBody"_qs);
        // The expected text starts with the page's own copy for the status, so this test checks
        // just the tail that the server's required fields add.
        const QString copy =
            getDeliveryTaskUiCopy(porlu::l10n::catalogue(),
                                  porlu::api::DeliveryDetailStatusEnum::fromWireText(QString::fromLatin1(status)))
                .proofRequirement;
        QCOMPARE(proof, copy + proofTail);
        // Where nothing is blocked the expected text is empty, which a missing panel satisfies
        // too.
        QCOMPARE(deliveryOrderDetailPageLabelText(m_page->content(), u"deliveryOrderDetailBlockedPanelBody"_qs),
                 blocked);
    }

    // ---- rows, navigation and copying ----

    // In Thai the order number's caption keeps คำสั่งซื้อ whole on its narrow column: never "หมายเลขคำ / สั่งซื้อ".
    void theThaiOrderNumberCaptionKeepsItsCompound()
    {
        // The locale belongs to the whole process, and the tests after this one compare English
        // texts. The guard restores it even when a check below returns early.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"th"_qs);
        const auto english = qScopeGuard([] { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); });
        answerOrder("PICKING_UP");
        QVERIFY(openPage());
        QVERIFY(settled());
        auto *caption = named(u"deliveryOrderNumberRow"_qs)->findChild<QLabel *>(u"deliveryInfoRowCaption"_qs);
        QVERIFY(caption);
        const QString shown = caption->text();
        // Taking the line breaks out has to give back the caption unchanged, so breaking may add
        // nothing else.
        QCOMPARE(QString(shown).remove(u'\n'), u"หมายเลขคำสั่งซื้อ:"_qs);
        // The caption must really wrap here; on one line the check that follows would prove
        // nothing.
        QVERIFY2(shown.contains(u'\n'), qPrintable(shown));
        QVERIFY2(!shown.contains(u"คำ\nสั่ง"_qs) && !shown.contains(u"สั่ง\nซื้อ"_qs), qPrintable(shown));
    }

    // The fee row reads the order's own fee, the figure its card shows and the earnings count, with the card's
    // rule: five per kilometre, thirty, and two for each hour waited past the second.
    void theFeeRowShowsTheCardsFee_data()
    {
        QTest::addColumn<QByteArray>("detail");
        QTest::addColumn<int>("minutesOld");
        QTest::addColumn<QString>("fee");
        // 90 minutes is still within the first two hours and there are no coordinates, so the fee
        // is 3.5 × 5 + 30 = 47.50. The next row is 310 minutes old and has both places, so its own
        // distance and a waiting charge come in.
        QTest::newRow("no coordinates, an hour and a half old")
            << porlu::test::offerJson("SO7", "PICKING_UP") << 90 << u"47.50 USDT"_qs;
        QTest::newRow("both places, five hours old")
            << porlu::test::placedDeliveryJson("SO7", "DELIVERING") << 5 * 60 + 10 << u"48.38 USDT"_qs;
    }
    void theFeeRowShowsTheCardsFee()
    {
        QFETCH(QByteArray, detail);
        QFETCH(int, minutesOld);
        QFETCH(QString, fee);
        const auto created = porlu::api::WireDateTime::parse(u"2026-03-01T09:00:00Z"_qs);
        QVERIFY(created);
        // Builds the moment at which the order is minutesOld minutes old. The count is widened to
        // 64 bits before it is multiplied: 90 minutes are already 5,400,000,000 microseconds, more
        // than an int holds.
        const porlu::api::WireDateTime at =
            porlu::api::WireDateTime::fromMicrosecondsSinceEpoch(created->microsecondsSinceEpoch()
                                                                     + qint64(minutesOld) * 60 * 1000000,
                                                                 false);
        DateTimeFormatter::setClock([at] { return at; });
        // Later tests must not inherit the fixed time, so it is given back on every way out of
        // this one.
        const auto systemClock = qScopeGuard([] { DateTimeFormatter::setClock({}); });
        m_h.server.onJson("POST", kOrderPath, riderOrderResultJson(detail));
        QVERIFY(openPage());
        QVERIFY(settled());
        QVERIFY(m_page->deliveryDetail());
        const QString shown =
            deliveryOrderDetailPageLabelText(named(u"deliveryOrderFeeRow"_qs), u"deliveryInfoRowValue"_qs);
        QCOMPARE(shown, fee);
        // Built from the page's own record while the clock is still fixed, so that card and page
        // work out the fee from the same data at the same moment.
        const DeliveryOrderCard card(*m_page->deliveryDetail(), Qt::white, false, {}, {});
        QCOMPARE(deliveryOrderDetailPageLabelText(&card, u"deliveryOrderCardFee"_qs),
                 porlu::l10n::catalogue().deliveryFee(fee.chopped(QStringLiteral(" USDT").size())));
    }

    void rowsNavigationAndCopying()
    {
        // An hour and a half after the order was placed: no waiting surcharge yet.
        DateTimeFormatter::setClock([] {
            return *porlu::api::WireDateTime::parse(u"2026-03-01T10:30:00Z"_qs);
        });
        const auto systemClock = qScopeGuard([] { DateTimeFormatter::setClock({}); });
        // The added fields hold blanks and nothing else, which have to be treated like missing
        // values and shown as "Not Set".
        m_h.server.onJson("POST", kOrderPath,
                          riderOrderResultJson(porlu::test::offerJson("SO7", "PICKING_UP",
                                                                      R"(,"pickupAddress":"  ","receiverName":" ")")));
        QVERIFY(openPage());
        QVERIFY(settled());
        auto *pickup = named(u"deliveryPickupAddressRow"_qs);
        QCOMPARE(deliveryOrderDetailPageLabelText(pickup, u"deliveryAddressRowValue"_qs), u"Not Set"_qs);
        // With no pickup address there is nowhere to navigate to, so both the row's button and the
        // one below go, while the delivery button stays.
        QVERIFY(!pickup->findChild<QPushButton *>(u"deliveryAddressRowNavigate"_qs));
        QVERIFY(!named(u"deliveryNavigateToPickupButton"_qs));
        QVERIFY(named(u"deliveryNavigateToDeliveryButton"_qs));
        QCOMPARE(deliveryOrderDetailPageLabelText(named(u"deliveryCustomerNameRow"_qs), u"deliveryInfoRowValue"_qs),
                 u"Not Set"_qs);
        // The order's own fee, as its card shows it (3.5 km without coordinates), not a fixed zero.
        QCOMPARE(deliveryOrderDetailPageLabelText(named(u"deliveryOrderFeeRow"_qs), u"deliveryInfoRowValue"_qs),
                 u"47.50 USDT"_qs);
        QCOMPARE(deliveryOrderDetailPageLabelText(named(u"deliveryOrderCreatedRow"_qs), u"deliveryInfoRowValue"_qs),
                 u"2026-03-01 09:00"_qs);

        // Navigation: the map search opens, or the toast says it cannot.
        auto *navigate =
            named(u"deliveryShippingAddressRow"_qs)->findChild<QPushButton *>(u"deliveryAddressRowNavigate"_qs);
        QTest::mouseClick(navigate, Qt::LeftButton);
        QTRY_COMPARE(porlu::test::riderToast(m_page.get()), u"Opening navigation app..."_qs);
        QCOMPARE(m_launcher.opened.size(), qsizetype(1));
        QCOMPARE(m_launcher.opened.first(), NavigationService::searchUrl(u"台北市信義區松仁路 100 號"_qs));
        // Switched after the first, accepted launch, so one test sees both outcomes: first from
        // the row's button, then from the larger one.
        m_launcher.refuse = true;
        QTest::mouseClick(named<QPushButton>(u"deliveryNavigateToDeliveryButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(porlu::test::riderToast(m_page.get()),
                     u"Cannot open navigation app, please check if map app is installed"_qs);

        // Copying the order number.
        auto *copy = named(u"deliveryOrderNumberRow"_qs)->findChild<QToolButton *>(u"deliveryInfoRowCopyButton"_qs);
        QCOMPARE(copy->toolTip(), u"Copy Order Number"_qs);
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"SO7"_qs);
        // Compared without waiting, so the toast has to appear within the click itself.
        QCOMPARE(porlu::test::riderToast(m_page.get()), u"Order Number copied to clipboard"_qs);
    }

    // The two addresses are not treated alike. A blank delivery address keeps the button in its
    // row and loses just the larger one, whereas a blank pickup address loses both.
    void aBlankShippingAddressKeepsOnlyItsRowButton()
    {
        m_h.server.onJson("POST", kOrderPath,
                          riderOrderResultJson(R"({"orderId":"SO7","status":"DELIVERING","shippingAddress":"   ",)"
                                               R"("pickupAddress":" Store ","createdAt":"2026-03-01T09:00:00Z",)"
                                               R"("updatedAt":"2026-03-01T09:00:00Z"})"));
        QVERIFY(openPage());
        QVERIFY(settled());
        QVERIFY(named(u"deliveryShippingAddressRow"_qs)->findChild<QPushButton *>(u"deliveryAddressRowNavigate"_qs));
        QVERIFY(!named(u"deliveryNavigateToDeliveryButton"_qs));
        QVERIFY(named(u"deliveryNavigateToPickupButton"_qs));
        QCOMPARE(deliveryOrderDetailPageLabelText(named(u"deliveryPickupAddressRow"_qs), u"deliveryAddressRowValue"_qs),
                 u"Store"_qs);
    }

    void theButtonsWrapFrom420()
    {
        auto *first = new QPushButton(u"Navigate to Pickup Location"_qs);
        auto *second = new QPushButton(u"Navigate to Delivery Location"_qs);
        DeliveryNavigationActions actions({first, second});
        // The widget is tested without a page, so the test gives it the height it asks for at that
        // width, as a layout would.
        actions.resize(419, actions.heightForWidth(419));
        actions.show();
        // The object name tells which form is in use: column up to 419, wrap from 420.
        QCOMPARE(actions.objectName(), u"deliveryOrderActionsColumn"_qs);
        // In the column a button fills the whole width; in the wrapped form it keeps a narrower
        // width of its own.
        QCOMPARE(first->width(), 419);
        QCOMPARE(second->y(), first->height() + DeliveryNavigationActions::kGap);
        actions.resize(420, actions.heightForWidth(420));
        QCOMPARE(actions.objectName(), u"deliveryOrderActionsWrap"_qs);
        QVERIFY(first->width() < 420);
        // Aligned to the end: the last button ends at the right edge.
        QCOMPARE(second->geometry().right(), 419);
        actions.resize(900, actions.heightForWidth(900));
        QCOMPARE(first->y(), second->y());
        // The 1 is taken off for the same reason: with a right() of 99 and the next button at 110,
        // ten free pixels lie between them.
        QCOMPARE(second->x() - first->geometry().right() - 1, DeliveryNavigationActions::kGap);
    }

    // ---- where the position came from ----

    void thePositionAndItsSource_data()
    {
        QTest::addColumn<bool>("denied");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<QString>("source");
        QTest::newRow("denied, nothing saved") << true << false << 22.3193 << "Default location (Hong Kong Central)";
        // A position saved earlier goes before the default when permission is denied, and the
        // dialog then names its source as GPS all the same.
        QTest::newRow("denied, a saved position") << true << true << 25.04 << "GPS location";
        QTest::newRow("the device's position") << false << false << 25.033 << "GPS location";
    }
    void thePositionAndItsSource()
    {
        QFETCH(bool, denied);
        QFETCH(bool, saved);
        QFETCH(double, latitude);
        QFETCH(QString, source);
        // The page asks for its position as it opens, so the refusal and the saved position have
        // to be in place before openPage.
        if (denied)
            m_positions->deny();
        if (saved)
            QVERIFY(porlu::test::runTask(m_positions->service.saveLocation(UserLocation{25.04, 121.55})).ok());
        answerOrder("PICKING_UP");
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(m_page->currentLocation()->latitude, latitude);
        // The map has to use the very position the page settled on, or its route would start
        // somewhere else.
        QCOMPARE(m_page->deliveryMap()->currentLocation()->latitude, latitude);
        QTest::mouseClick(m_page->deliveryMap()->infoButton(), Qt::LeftButton);
        QDialog *dialog = m_page->locationDialog();
        QVERIFY(dialog);
        QCOMPARE(deliveryOrderDetailPageLabelText(dialog, u"deliveryLocationInfoSource"_qs), source);
        // The dialog writes six decimals, so 25.04 appears as 25.040000.
        QCOMPARE(deliveryOrderDetailPageLabelText(dialog, u"deliveryLocationInfoLatitude"_qs),
                 u"Latitude: "_qs + QString::number(latitude, 'f', 6));
        // Refresh closes the dialog and asks again.
        const int asked = m_positions->source.positionRequests + m_positions->source.permissionRequests;
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"deliveryLocationInfoRefresh"_qs), Qt::LeftButton);
        QTRY_VERIFY(!m_page->locationDialog());
        QTRY_VERIFY(m_positions->source.positionRequests + m_positions->source.permissionRequests > asked);
    }

    // ---- the status report ----

    void theReportSentAsTheServerReceivesIt_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QByteArray>("reportType");
        QTest::addColumn<QString>("after");
        // The report names the state that comes next: from picking up it sends DELIVERING, from
        // delivering DELIVERED. The dialog calls the latter "Completed".
        QTest::newRow("picked up") << QByteArray("PICKING_UP") << "Delivering" << QByteArray("DELIVERING")
                                   << "Delivering";
        QTest::newRow("handed over") << QByteArray("DELIVERING") << "Completed" << QByteArray("DELIVERED")
                                     << "Completed";
    }
    void theReportSentAsTheServerReceivesIt()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, offered);
        QFETCH(QByteArray, reportType);
        QFETCH(QString, after);
        // Captures from before the page opens, so that the check at the end covers the whole
        // course of the report.
        porlu::test::LogCapture log;
        answerOrder(status);
        QVERIFY(openPage());
        QVERIFY(settled());
        DeliveryStatusUpdateDialog *dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(deliveryOrderDetailPageLabelText(dialog, u"deliveryStatusUpdateReportType"_qs), offered);
        // The page's position, not a made-up one.
        QCOMPARE(dialog->latitudeField()->text(), u"25.033"_qs);
        QCOMPARE(dialog->longitudeField()->text(), u"121.5654"_qs);
        type(dialog->verifyCodeField(), u"482913"_qs);
        // Blanks alone count as no remark, which is why the body below has null there and not the
        // three spaces.
        type(dialog->remarkField(), u"   "_qs);
        m_h.server.onJson("POST", kDeliveryOrderDetailPageUpdatePath, porlu::test::riderJson(true));
        // Plays the server's side of the change: the load that follows the report finds the order
        // in the state just reported.
        answerOrder(reportType);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_h.requests(kDeliveryOrderDetailPageUpdatePath).isEmpty());
        QCOMPARE(jsonText(lastUpdateBody()),
                 jsonText(porlu::api::parseJson((R"({"orderId":"SO7","reportType":")" + reportType
                                                 + R"(","remark":null,"currentLocationLatitude":25.033,)"
                                                   R"("currentLocationLongitude":121.5654,"verifyCode":"482913"})")
                                                    .toStdString())));
        QTRY_COMPARE(porlu::test::riderToast(m_page.get()), u"Order status updated"_qs);
        // Compared straight after the toast, so the reload has to be finished by the time the
        // rider reads that the order was updated.
        QCOMPARE(deliveryOrderDetailPageLabelText(m_page->content(), u"deliveryOrderDetailStatusChip"_qs), after);
        QCOMPARE(m_h.requests(kOrderPath).size(), qsizetype(2));
        // One loading state from opening and at least one more from the reload.
        QVERIFY(m_page->pageLoad().history().count(LoadState::loading) >= 2);
        // The buyer's code is a secret of the handover and may not turn up in a log line.
        for (const QString &line : log.take())
            QVERIFY2(!line.contains(u"482913"_qs), qPrintable(line));
    }

    void refusedInTheDialog_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("latitudeError");
        QTest::addColumn<QString>("longitudeError");
        const auto &l = porlu::l10n::catalogue();
        // A missing code is told in a toast, while wrong coordinates are told at their fields; the
        // coordinates here are good, so both field errors stay empty.
        QTest::newRow("a code of blanks") << "   "
                                          << "25.03"
                                          << "121.5"
                                          << "Please enter verification code"
                                          << ""
                                          << "";
        QTest::newRow("a latitude that is no number") << "1234"
                                                      << "abc"
                                                      << "121.5"
                                                      << "" << l.adminProductFormLatitudeInvalid() << "";
        // Just outside the 90 and 180 degrees that latitude and longitude can reach. Both fields
        // are marked in the same try, so the rider need not find the second mistake later.
        QTest::newRow("both out of range")
            << "1234"
            << "90.5"
            << "-181"
            << "" << l.adminProductFormLatitudeRange() << l.adminProductFormLongitudeRange();
    }
    void refusedInTheDialog()
    {
        QFETCH(QString, code);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        QFETCH(QString, toast);
        QFETCH(QString, latitudeError);
        QFETCH(QString, longitudeError);
        answerOrder("PICKING_UP");
        QVERIFY(openPage());
        QVERIFY(settled());
        DeliveryStatusUpdateDialog *dialog = openDialog();
        QVERIFY(dialog);
        type(dialog->verifyCodeField(), code);
        type(dialog->latitudeField(), latitude);
        type(dialog->longitudeField(), longitude);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // A refused entry leaves the dialog open with what was typed, so that the rider can
        // correct it.
        QVERIFY(dialog->isVisible());
        if (!toast.isEmpty())
            QCOMPARE(porlu::test::riderToast(dialog), toast);
        QCOMPARE(dialog->latitudeField()->errorText().value_or(QString()), latitudeError);
        QCOMPARE(dialog->longitudeField()->errorText().value_or(QString()), longitudeError);
        // The code stays as it was typed, blanks included; trimming serves the check and does not
        // alter the field.
        QCOMPARE(dialog->verifyCodeField()->text(), code);
        QCOMPARE(m_h.requests(kDeliveryOrderDetailPageUpdatePath).size(), qsizetype(0));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // Closing takes effect a little later than the click, so the dialog's disappearance is
        // waited for before the requests are counted again.
        QTRY_VERIFY(!m_page->findChild<DeliveryStatusUpdateDialog *>());
        QCOMPARE(m_h.requests(kDeliveryOrderDetailPageUpdatePath).size(), qsizetype(0));
    }

    void aTapOnTheMapFillsBothFields()
    {
        answerOrder("DELIVERING");
        QVERIFY(openPage());
        QVERIFY(settled());
        DeliveryStatusUpdateDialog *dialog = openDialog();
        QVERIFY(dialog);
        // The map needs its final size before a pixel can be turned into a coordinate.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        TileMapWidget *map = dialog->map();
        // Away from the centre, so that a dialog which merely took the middle of the map would
        // fail.
        const QPoint at = map->rect().center() + QPoint(30, -20);
        // Worked out before the click, in case the tap moves the map and the same pixel then means
        // another place.
        const GeoPosition expected = map->coordinateAtPixel(at);
        QTest::mouseClick(map, Qt::LeftButton, {}, at);
        QCOMPARE(dialog->latitudeField()->text(), QString::number(expected.latitude, 'f', 6));
        QCOMPARE(dialog->longitudeField()->text(), QString::number(expected.longitude, 'f', 6));
        QCOMPARE(map->markers().size(), qsizetype(1));
        QCOMPARE(map->markers().first().position.latitude, expected.latitude);
        dialog->selectPosition({25.033, 121.5});
        // Positions set from code go through the same six-decimal form, and selectedPosition then
        // gives the value back as a number.
        QCOMPARE(dialog->latitudeField()->text(), u"25.033000"_qs);
        QCOMPARE(dialog->selectedPosition().longitude, 121.5);
    }

    void answersWithoutBodyOrWithARefusal_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("toast");
        // An answer without a rider record is neither a success nor a refusal: the dialog closes,
        // with no toast and no reload.
        QTest::newRow("204") << QByteArray() << 204 << "";
        QTest::newRow("400 with details")
            << QByteArray(R"({"code":"VERIFY_CODE_INVALID","message":"Invalid","details":"The code does not match"})")
            << 400 << "The code does not match";
    }
    void answersWithoutBodyOrWithARefusal()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(QString, toast);
        answerOrder("PICKING_UP");
        QVERIFY(openPage());
        QVERIFY(settled());
        DeliveryStatusUpdateDialog *dialog = openDialog();
        QVERIFY(dialog);
        type(dialog->verifyCodeField(), u"1234"_qs);
        m_h.server.on("POST", kDeliveryOrderDetailPageUpdatePath, riderReply(body, code));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_h.requests(kDeliveryOrderDetailPageUpdatePath).size(), qsizetype(1));
        QTRY_VERIFY(!m_page->findChild<DeliveryStatusUpdateDialog *>());
        if (toast.isEmpty()) {
            // Lets events that are already queued run first, since a toast about to appear would
            // otherwise be missed.
            QTest::qWait(0);
            QTRY_VERIFY(!AppToast::current(m_page.get()));
        } else {
            QTRY_COMPARE(porlu::test::riderToast(m_page.get()), toast);
        }
        // No reload: the order stays as it was.
        QCOMPARE(m_h.requests(kOrderPath).size(), qsizetype(1));
        QCOMPARE(deliveryOrderDetailPageLabelText(m_page->content(), u"deliveryOrderDetailStatusChip"_qs),
                 u"Picking up"_qs);
    }

    // A code the server locked after too many wrong tries is told in the program's words, as the toast and
    // above the code in the dialog the rider opens next; a report that goes through clears it.
    void aLockedCodeIsToldInWords()
    {
        const QString words = u"Too many wrong verification codes: this code is locked. Ask the buyer for the new one "
                              u"and try again in a minute."_qs;
        answerOrder("PICKING_UP");
        QVERIFY(openPage());
        QVERIFY(settled());
        DeliveryStatusUpdateDialog *dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->codeLockedNotice());
        type(dialog->verifyCodeField(), u"1234"_qs);
        // The refusal's own details are worded differently from the expected text, so the page has
        // to go by the code VERIFY_CODE_LOCKED. Other refusals show the details they bring.
        m_h.server.on("POST", kDeliveryOrderDetailPageUpdatePath,
                      riderReply(QByteArray(R"({"code":"VERIFY_CODE_LOCKED","message":"Verification code locked",)"
                                            R"("details":"Too many wrong verification codes: the buyer is given a new one"})"),
                                 429));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_h.requests(kDeliveryOrderDetailPageUpdatePath).size(), qsizetype(1));
        QTRY_COMPARE(porlu::test::riderToast(m_page.get()), words);
        // openDialog would find the old dialog if it were still there, so it has to be gone first.
        QTRY_VERIFY(!m_page->findChild<DeliveryStatusUpdateDialog *>());

        dialog = openDialog();
        QVERIFY(dialog);
        // The dialog is a new one, so the page must have kept the lock after the first was
        // destroyed.
        QVERIFY(dialog->codeLockedNotice());
        QCOMPARE(dialog->codeLockedNotice()->text(), words);
        type(dialog->verifyCodeField(), u"5678"_qs);
        m_h.server.on("POST", kDeliveryOrderDetailPageUpdatePath, riderReply(porlu::test::riderJson(true), 200));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_h.requests(kDeliveryOrderDetailPageUpdatePath).size(), qsizetype(2));
        QTRY_VERIFY(!m_page->findChild<DeliveryStatusUpdateDialog *>());
        // The report has started a reload; the button for the third dialog belongs to the rebuilt
        // content. The order still answers as picking up, so the button is there again.
        QVERIFY(settled());
        dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->codeLockedNotice());
    }

    void anUpdateOfferedWithoutAReportSendsNothing()
    {
        // The server lists the update, which brings the button, but no report follows after
        // delivered. The dialog therefore opens with no report type.
        answerOrder("DELIVERED", R"(,"availableActions":[)" + kUpdateAction + "]");
        QVERIFY(openPage());
        QVERIFY(settled());
        DeliveryStatusUpdateDialog *dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->reportType());
        QVERIFY(!dialog->findChild<QLabel *>(u"deliveryStatusUpdateReportType"_qs));
        QVERIFY(!dialog->confirmButton()->isEnabled());
        type(dialog->verifyCodeField(), u"1234"_qs);
        // Called directly, because a click on the disabled button would do nothing. submit has to
        // refuse by itself as well.
        dialog->submit();
        QVERIFY(dialog->isVisible());
        QCOMPARE(m_h.requests(kDeliveryOrderDetailPageUpdatePath).size(), qsizetype(0));
    }

    void closedWhileTheReportIsUnderWay()
    {
        answerOrder("PICKING_UP");
        QVERIFY(openPage());
        QVERIFY(settled());
        DeliveryStatusUpdateDialog *dialog = openDialog();
        QVERIFY(dialog);
        type(dialog->verifyCodeField(), u"1234"_qs);
        // Held, so that the page can be destroyed while its request is still waiting for the
        // answer.
        m_h.server.on("POST", kDeliveryOrderDetailPageUpdatePath, riderReply(porlu::test::riderJson(true), 200, true));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // Takes the dialog along with the page. Whatever was waiting for the answer may touch
        // neither of them afterwards.
        m_page.reset();
        m_h.server.releaseHeldReplies();
        // Gives the late answer time to be handled. The single order request then shows that no
        // reload was started for a page that is gone.
        QTest::qWait(50);
        QCOMPARE(m_h.requests(kOrderPath).size(), qsizetype(1));
    }
};

QTEST_MAIN(DeliveryOrderDetailPageTest)
#include "tst_delivery_order_detail_page.moc"
