// The buyer's return and refund detail offscreen, opened through the router against the fake marketplace
// server: the order detail's hand-over (no request) and a later opening (one), the steps, status text and
// action of every status, the money texts as the wire sent them, the return shipment card's presence,
// the fallbacks of an empty answer, a failed load and its retry, the photo preview, the way back to the
// orders tab and renders in both themes.
#include "api_barrier.h"
#include "refund_pages_test_support.h"

#include "core/order/presentation/widgets/dispute_info_card.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/return_reason_helper.h"
#include "features/orders/presentation/refund_detail_page.h"
#include "features/orders/presentation/user_order_detail_page.h"
#include "features/orders/presentation/widgets/after_sales/refund_evidence_images.h"
#include "features/orders/presentation/widgets/user_order_detail/order_actions_card.h"

#include "app_localizations.h"

#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::orders;
using porlu::api::Json;
using porlu::test::cannedReply;
using porlu::test::OrderWire;
using porlu::test::queryResultOf;
using porlu::test::requestsTo;
using porlu::test::returnRecordWire;
using porlu::test::rowValue;

namespace {

// The path the fake server answers on and the one loads() counts. It carries the id O1, so every
// route and every OrderWire in the tests has to use O1 too, or the page would ask for a path
// without a canned reply.
const QByteArray kRefundDetailPageDetail = "/orders/buyer/O1";

const porlu::l10n::AppLocalizations &refundDetailPageL10n()
{
    return porlu::l10n::catalogue();
}

// Reads the "look" property of each step widget, in the order findChildren returns them, so a
// comparison checks the number of steps as well as their looks. A step without the property gives
// an empty string, which matches none of the expected words.
QStringList stepLooks(const RefundDetailPage *page)
{
    QStringList looks;
    for (QWidget *step : page->findChildren<QWidget *>(u"refundStatusStep"_qs))
        looks.append(step->property("look").toString());
    return looks;
}

// An order whose amount keys carry the wire text as given ("12.50" stays as written).
QByteArray withAmountTexts(const Json &order, const QByteArray &orderAmount, const QByteArray &refundAmount = {})
{
    // A number stored in the Json would be written out again by the serializer, and 12.50 would
    // come out as 12.5. So a marker string goes in first and the raw digits replace it in the
    // finished text.
    Json copy = order;
    copy["orderAmount"] = "@ORDER@";
    if (!refundAmount.isEmpty())
        copy["refundAmount"] = "@REFUND@";
    QByteArray body = queryResultOf(copy);
    // The quotes belong to the searched text, so they go as well: "orderAmount":"@ORDER@" with
    // 12.50 becomes "orderAmount":12.50, a bare number and not a string.
    body.replace("\"@ORDER@\"", orderAmount);
    // Without a refund amount the marker was never put in, so this replaces nothing and the order
    // keeps whatever refundAmount it came with.
    body.replace("\"@REFUND@\"", refundAmount);
    return body;
}

} // namespace

// The tests share one harness. Qt Test calls init() and cleanup() around each data row, not once
// per function, so a data-driven test goes through both for every row.
class RefundDetailPageTest : public QObject
{
    Q_OBJECT

    porlu::test::RefundPagesHarness m_h;

    // Counts from the last clearRequests() on. Tests that expect no request clear the list first,
    // so that earlier loads of the same path are not counted.
    QList<porlu::test::RecordedRequest> loads() const { return requestsTo(m_h.server, kRefundDetailPageDetail); }

    // Sets the reply before it opens the page, because the page may load at once. QVERIFY cannot
    // be used in a function that returns a value, so a page that is missing or never reaches
    // content comes back as nullptr, and each caller has to check that before using it.
    RefundDetailPage *openLoaded(const QByteArray &body, int width = 900)
    {
        m_h.server.on("GET", kRefundDetailPageDetail, cannedReply(body));
        RefundDetailPage *page = m_h.open<RefundDetailPage>(RefundDetailRoute(u"O1"_qs), width);
        if (!page || !porlu::test::waitFor([page] { return page->shown() == LoadState::content; }))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initTestCase());
        // The expected times are written in UTC, such as 2026-01-25T08:30:00Z shown as 2026/01/25
        // 08:30. Without a fixed zone they would depend on the machine that runs the tests.
        DateTimeFormatter::setTimeZone(QTimeZone::utc());
    }

    // The formatter's zone is set through a static call and outlives this object. A
    // default-constructed QTimeZone is an invalid zone, so the UTC of the tests does not stay set.
    void cleanupTestCase() { DateTimeFormatter::setTimeZone(QTimeZone()); }

    void init() { QVERIFY(m_h.init()); }
    void cleanup() { m_h.cleanup(); }

    void theOrderDetailHandsOverItsOrder()
    {
        // The same path serves the order detail and the refund detail, so this one reply covers
        // both openings. The description "Cracked" shows below that the record came along with the
        // order.
        m_h.server.on("GET", kRefundDetailPageDetail,
                      cannedReply(queryResultOf(OrderWire("O1").status("RETURN_REQUESTED"),
                                                {{"returnRecord", returnRecordWire({{"description", "Cracked"}})}})));
        auto *detail = m_h.open<UserOrderDetailPage>(UserOrderDetailRoute(u"O1"_qs));
        QVERIFY(detail);
        QTRY_COMPARE(detail->shown(), LoadState::content);
        // Drops the order detail's own load, so the counts below belong to the refund page alone.
        m_h.server.clearRequests();
        QVERIFY(m_h.letTheGuardRest());
        detail->actionsCard()->findChild<QPushButton *>(u"orderAction_viewRefundDetail"_qs)->click();
        RefundDetailPage *page = nullptr;
        // The assignment sits inside the polled condition, so each try looks the page up again
        // until the router shows it.
        QTRY_VERIFY((page = m_h.shown<RefundDetailPage>()));
        // A plain compare, not a polled one: the handed-over order has to be on screen as soon as
        // the page is found, with no loading state to wait through.
        QCOMPARE(page->shown(), LoadState::content);
        QCOMPARE(rowValue(page, refundDetailPageL10n().detailedDescription()), u"Cracked"_qs);
        // A missing request cannot be waited for. A count of zero taken too early would pass even
        // with a request still on its way, so the barrier is crossed before counting.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(loads().size(), 0);
        // The page has to take its entry out of the cache. An entry left behind would be served
        // again on a later opening in place of the server's current answer.
        QCOMPARE(RefundDetailCache::size(), 0);

        // The entry was taken: the next opening asks the server.
        QVERIFY(m_h.router().pop());
        QVERIFY(m_h.letTheGuardRest());
        startDetached(porlu::test::pushRoute(&m_h.router(), RefundDetailRoute(u"O1"_qs)), u"again"_qs);
        // The && keeps shown() from being called while the lookup still gives nullptr.
        QTRY_VERIFY((page = m_h.shown<RefundDetailPage>()) && page->shown() == LoadState::content);
        // The requests were not cleared again after the first opening, so a count of one covers
        // both: none for the handed-over order and one for this opening.
        QCOMPARE(loads().size(), 1);
    }

    void statuses_data()
    {
        QTest::addColumn<QByteArray>("status");
        // "-" leaves the sellerReply key as the base record has it, while an empty QString writes
        // the key with an empty text. The two cases have separate rows because both must hide the
        // rejection box.
        QTest::addColumn<QString>("sellerReply"); // "-": none
        QTest::addColumn<QStringList>("looks");
        QTest::addColumn<QString>("statusText");
        // These words are the test's own, not widget names: statuses() maps "logistics", "waiting"
        // and "records" to the widgets it looks for, and an empty text means that the action area
        // is absent.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("rejectionBox");
        const QString m = u"marked"_qs;
        const QString u = u"unmarked"_qs;
        const QString r = u"rejected"_qs;
        QTest::newRow("requested") << QByteArray("RETURN_REQUESTED") << u"-"_qs << QStringList{m, m, u, u, u, u}
                                   << refundDetailPageL10n().orderRefundRequested() << QString() << false;
        // A rejected return has a track of two steps, not six, so the list is shorter here and the
        // length is part of the check.
        QTest::newRow("rejected with a reply")
            << QByteArray("RETURN_REJECTED") << u"Item was used"_qs << QStringList{m, r}
            << refundDetailPageL10n().orderReturnRejected() << QString() << true;
        QTest::newRow("rejected, empty reply") << QByteArray("RETURN_REJECTED") << QString() << QStringList{m, r}
                                               << refundDetailPageL10n().orderReturnRejected() << QString() << false;
        QTest::newRow("rejected, no reply") << QByteArray("RETURN_REJECTED") << u"-"_qs << QStringList{m, r}
                                            << refundDetailPageL10n().orderReturnRejected() << QString() << false;
        // Only the current step is marked. The steps before it stay unmarked, so approved marks
        // the third of six and nothing else.
        QTest::newRow("approved") << QByteArray("RETURN_APPROVED") << u"-"_qs << QStringList{u, u, m, u, u, u}
                                  << refundDetailPageL10n().orderReturnApproved() << u"logistics"_qs << false;
        QTest::newRow("shipped back") << QByteArray("RETURN_SHIPPED_BY_BUYER") << u"-"_qs
                                      << QStringList{u, u, u, m, u, u} << refundDetailPageL10n().returnInProgress()
                                      << u"waiting"_qs << false;
        // Same looks and same status text as the row above, but no action: the note about waiting
        // for the seller belongs to RETURN_SHIPPED_BY_BUYER alone.
        QTest::newRow("shipping delayed")
            << QByteArray("RETURN_SHIPPING_DELAYED") << u"-"_qs << QStringList{u, u, u, m, u, u}
            << refundDetailPageL10n().returnInProgress() << QString() << false;
        QTest::newRow("received") << QByteArray("RETURN_RECEIVED") << u"-"_qs << QStringList{u, u, u, u, m, u}
                                  << refundDetailPageL10n().orderReturnReceived() << QString() << false;
        // The one row that marks two steps at the end of the track, the fifth and the sixth.
        QTest::newRow("refunded") << QByteArray("REFUNDED") << u"-"_qs << QStringList{u, u, u, u, m, m}
                                  << refundDetailPageL10n().orderRefunded() << u"records"_qs << false;
        // Dispute and offer statuses have their own status text but no place on the track, so all
        // six steps stay unmarked.
        QTest::newRow("dispute") << QByteArray("DISPUTE_RESPONDED") << u"-"_qs << QStringList{u, u, u, u, u, u}
                                 << refundDetailPageL10n().disputeInProgress() << QString() << false;
        QTest::newRow("partial offer") << QByteArray("REFUND_NO_RETURN_PARTIAL_OFFERED") << u"-"_qs
                                       << QStringList{u, u, u, u, u, u}
                                       << refundDetailPageL10n().refundOfferInProgress() << QString() << false;
        // A status that is not about returns must still give a usable page: six unmarked steps,
        // the pending confirmation text and no action.
        QTest::newRow("outside the table") << QByteArray("PENDING_SHIPMENT") << u"-"_qs << QStringList{u, u, u, u, u, u}
                                           << refundDetailPageL10n().statusPendingConfirmation() << QString() << false;
    }

    void statuses()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, sellerReply);
        QFETCH(QStringList, looks);
        QFETCH(QString, statusText);
        QFETCH(QString, action);
        QFETCH(bool, rejectionBox);
        Json record = returnRecordWire();
        if (sellerReply != u"-"_qs)
            record["sellerReply"] = sellerReply.toStdString();
        Json order = OrderWire("O1").status(status.toStdString()).amount(12);
        // The refund of 5 differs from the order amount of 12 on purpose of the check: a page that
        // showed the wrong one of the two would be caught by the texts below.
        if (status == "REFUNDED") {
            order["refundedAt"] = "2026-01-25T08:30:00Z";
            order["refundAmount"] = 5;
        }
        RefundDetailPage *page = openLoaded(queryResultOf(order, {{"returnRecord", record}}));
        QVERIFY(page);
        QCOMPARE(stepLooks(page), looks);
        QCOMPARE(rowValue(page, refundDetailPageL10n().orderStatus()), statusText);
        // findChild gives nullptr when nothing has the name, so presence is compared as a bool.
        // When the compare fails the function returns, so the box can be used below wherever one
        // is expected.
        auto *box = page->findChild<QWidget *>(u"refundRejectionBox"_qs);
        QCOMPARE(box != nullptr, rejectionBox);
        if (rejectionBox)
            QCOMPARE(box->findChild<QLabel *>(u"refundRejectionReason"_qs)->text(),
                     refundDetailPageL10n().rejectionReasonWithValue(sellerReply));
        auto *logistics = page->findChild<QPushButton *>(u"refundFillReturnLogisticsButton"_qs);
        auto *note = page->findChild<QWidget *>(u"refundReturnAddressNote"_qs);
        auto *waiting = page->findChild<QWidget *>(u"refundWaitingForSellerNote"_qs);
        auto *records = page->findChild<QPushButton *>(u"refundViewTransactionRecordsButton"_qs);
        // For an approved return the button and the note with the return address both have to be
        // there.
        QCOMPARE(logistics != nullptr && note != nullptr, action == u"logistics"_qs);
        QCOMPARE(waiting != nullptr, action == u"waiting"_qs);
        QCOMPARE(records != nullptr, action == u"records"_qs);
        // The area around the actions must not stay behind as an empty frame: it exists exactly
        // when the status has an action.
        QCOMPARE(page->findChild<QWidget *>(u"refundActionArea"_qs) != nullptr, !action.isEmpty());
        if (logistics)
            QCOMPARE(logistics->accessibleName(), refundDetailPageL10n().fillReturnLogistics());
        const bool refunded = status == "REFUNDED";
        QCOMPARE(rowValue(page, refundDetailPageL10n().originalOrderTotalAmount()), u"12.00 USDT"_qs);
        // rowValue gives an empty optional when there is no such row, so this checks that the
        // refund time row is present for a refunded order and absent for the others.
        QCOMPARE(rowValue(page, refundDetailPageL10n().refundTime()).has_value(), refunded);
        auto *highlight = page->findChild<QWidget *>(u"refundAmountHighlightRow"_qs);
        QCOMPARE(highlight != nullptr, refunded);
        if (refunded) {
            QCOMPARE(highlight->findChild<QWidget *>(u"orderInfoRow"_qs)->property("isTotal").toBool(), true);
            QCOMPARE(rowValue(highlight, refundDetailPageL10n().refundAmount()), u"5.00 USDT"_qs);
            QCOMPARE(rowValue(page, refundDetailPageL10n().refundTime()), u"2026/01/25 08:30"_qs);
            // The highlighted final amount and the estimate exclude each other: a refunded order
            // shows 5.00 USDT as final, and an estimate beside it would contradict that.
            QVERIFY(!page->findChild<QLabel *>(u"refundEstimatedAmount"_qs));
        } else {
            // These orders carry no refund amount of their own in this test, so the estimate is
            // the whole order amount, 12.00 USDT.
            QCOMPARE(page->findChild<QLabel *>(u"refundEstimatedAmount"_qs)->text(),
                     refundDetailPageL10n().estimatedRefundAmount(u"12.00 USDT"_qs));
        }
    }

    void actionsOpenTheirPages_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::newRow("return shipping") << QByteArray("RETURN_APPROVED") << u"refundFillReturnLogisticsButton"_qs
                                         << u"/orders/O1/refund/shipping"_qs;
        QTest::newRow("transactions") << QByteArray("REFUNDED") << u"refundViewTransactionRecordsButton"_qs
                                      << u"/transactions"_qs;
    }

    void actionsOpenTheirPages()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, button);
        QFETCH(QString, path);
        // The reply adds no return record, so the buttons have to appear from the order's status
        // alone.
        RefundDetailPage *page = openLoaded(queryResultOf(OrderWire("O1").status(status.toStdString())));
        QVERIFY(page);
        QVERIFY(m_h.letTheGuardRest());
        page->findChild<QPushButton *>(button)->click();
        QTRY_COMPARE(porlu::test::currentPath(), path);
        // Cleared after the other page is open and before the pop, so a load counted below could
        // only come from returning to the refund page.
        m_h.server.clearRequests();
        QVERIFY(m_h.router().pop());
        // Coming back does not reload.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(loads().size(), 0);
    }

    void moneyTexts_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("orderAmount");
        // An empty value leaves the key out of the markers, see withAmountTexts(). The refund then
        // equals the order amount in the expected texts.
        QTest::addColumn<QByteArray>("refundAmount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("refund");
        // The digits on the wire may differ, the shown text has two decimals: 12 and 12.0 both
        // give 12.00 USDT, 12.5 and 12.50 both give 12.50 USDT.
        QTest::newRow("integer") << QByteArray("RETURN_REQUESTED") << QByteArray("12") << QByteArray()
                                 << u"12.00 USDT"_qs << u"12.00 USDT"_qs;
        QTest::newRow("decimal") << QByteArray("RETURN_REQUESTED") << QByteArray("12.5") << QByteArray()
                                 << u"12.50 USDT"_qs << u"12.50 USDT"_qs;
        QTest::newRow("decimal zero") << QByteArray("RETURN_REQUESTED") << QByteArray("12.0") << QByteArray()
                                      << u"12.00 USDT"_qs << u"12.00 USDT"_qs;
        QTest::newRow("trailing zero") << QByteArray("RETURN_REQUESTED") << QByteArray("12.50") << QByteArray()
                                       << u"12.50 USDT"_qs << u"12.50 USDT"_qs;
        QTest::newRow("partial refund, refunded")
            << QByteArray("REFUNDED") << QByteArray("12") << QByteArray("5") << u"12.00 USDT"_qs << u"5.00 USDT"_qs;
        // The estimate takes the refund amount when the order has one: 5 of 12 shows 5.00 USDT,
        // while the total rows stay at 12.00 USDT.
        QTest::newRow("partial refund, estimated") << QByteArray("REFUND_NO_RETURN_PARTIAL_OFFERED") << QByteArray("12")
                                                   << QByteArray("5") << u"12.00 USDT"_qs << u"5.00 USDT"_qs;
    }

    void moneyTexts()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, orderAmount);
        QFETCH(QByteArray, refundAmount);
        QFETCH(QString, total);
        QFETCH(QString, refund);
        RefundDetailPage *page =
            openLoaded(withAmountTexts(OrderWire("O1").status(status.toStdString()), orderAmount, refundAmount));
        QVERIFY(page);
        // The order total stands in two rows with different labels, and both have to show the same
        // text.
        QCOMPARE(rowValue(page, refundDetailPageL10n().orderTotalAmount()), total);
        QCOMPARE(rowValue(page, refundDetailPageL10n().originalOrderTotalAmount()), total);
        // The refund is read from the highlighted row once refunded and from the estimate label
        // before that, since a page has only one of the two.
        if (status == "REFUNDED")
            QCOMPARE(rowValue(page->findChild<QWidget *>(u"refundAmountHighlightRow"_qs),
                              refundDetailPageL10n().refundAmount()),
                     refund);
        else
            QCOMPARE(page->findChild<QLabel *>(u"refundEstimatedAmount"_qs)->text(),
                     refundDetailPageL10n().estimatedRefundAmount(refund));
    }

    void returnShipmentCard_data()
    {
        QTest::addColumn<Json>("keys");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("rows");
        // A received time alone does not bring up the card. The next row adds a tracking number to
        // the same time, and then both rows show.
        QTest::newRow("only received") << Json{{"receivedAt", "2026-01-23T00:00:00Z"}} << false << QStringList();
        QTest::newRow("tracking and received")
            << Json{{"trackingNumber", "TW123"}, {"receivedAt", "2026-01-23T00:00:00Z"}} << true
            << QStringList{refundDetailPageL10n().trackingNumber(), refundDetailPageL10n().receivedTime()};
        QTest::newRow("carrier and shipped")
            << Json{{"shippingCompany", "<b>Black Cat</b>"}, {"shippedAt", "2026-01-22T03:00:00Z"}} << true
            << QStringList{refundDetailPageL10n().shippingCompany(), refundDetailPageL10n().shippedTime()};
    }

    void returnShipmentCard()
    {
        QFETCH(Json, keys);
        QFETCH(bool, shown);
        QFETCH(QStringList, rows);
        Json record = returnRecordWire();
        // Lays the row's keys over the base record, so whatever is not listed keeps the value the
        // record helper gave it.
        for (auto it = keys.begin(); it != keys.end(); ++it)
            record[it.key()] = it.value();
        // The status is the same for all rows, so whether the card shows depends only on the keys
        // of the record.
        RefundDetailPage *page =
            openLoaded(queryResultOf(OrderWire("O1").status("RETURN_RECEIVED"), {{"returnRecord", record}}));
        QVERIFY(page);
        auto *card = page->findChild<QWidget *>(u"refundReturnShippingCard"_qs);
        QCOMPARE(card != nullptr, shown);
        // The compare above has already confirmed that the card should be absent, so there is
        // nothing more to check.
        if (!card)
            return;
        QStringList labels;
        // The labels are collected in child order, so the compare covers which rows exist and
        // their order. A key that was not sent must not leave a row with an empty value.
        for (QWidget *row : card->findChildren<QWidget *>(u"orderInfoRow"_qs))
            labels.append(row->findChild<ElidedLabel *>(u"orderInfoRowLabel"_qs)->text());
        QCOMPARE(labels, rows);
        if (keys.contains("shippingCompany")) {
            // A carrier's text is shown as it is, never as markup.
            auto *value = card->findChild<QLabel *>(u"orderInfoRowValue"_qs);
            QCOMPARE(value->text(), u"<b>Black Cat</b>"_qs);
            // The text alone proves little, because QLabel::text() returns the tags in either
            // case. With the default AutoText format the label would draw the name in bold;
            // PlainText shows the tags as characters.
            QCOMPARE(value->textFormat(), Qt::PlainText);
        }
    }

    void anEmptyAnswerShowsEveryFallback()
    {
        // A reply without a single byte still has to lead to content and not to the error state,
        // with each part of the page falling back on its own.
        m_h.server.on("GET", kRefundDetailPageDetail, cannedReply(QByteArray()));
        RefundDetailPage *page = m_h.open<RefundDetailPage>(RefundDetailRoute(u"O1"_qs));
        QVERIFY(page);
        QTRY_COMPARE(page->shown(), LoadState::content);
        QCOMPARE(stepLooks(page), QStringList(6, u"unmarked"_qs));
        QCOMPARE(rowValue(page, refundDetailPageL10n().orderStatus()),
                 refundDetailPageL10n().statusPendingConfirmation());
        QVERIFY(!rowValue(page, u"Product ID"_qs));
        // A missing amount counts as zero and keeps its row, unlike the product id and the
        // application time, whose rows are left out.
        QCOMPARE(rowValue(page, refundDetailPageL10n().originalOrderTotalAmount()), u"0.00 USDT"_qs);
        QCOMPARE(page->findChild<QLabel *>(u"refundReasonFallback"_qs)->text(),
                 ReturnReasonHelper::getLocalizedReturnReasonText(
                     refundDetailPageL10n(), OrderReturnRecordReasonEnum(OrderReturnRecordReasonEnum::OTHER)));
        QCOMPARE(page->findChild<QLabel *>(u"refundDescriptionPlaceholder"_qs)->text(),
                 refundDetailPageL10n().returnDescriptionPlaceholder());
        QVERIFY(page->findChild<QWidget *>(u"refundEvidenceNoPhotos"_qs));
        QVERIFY(!page->findChild<QWidget *>(u"refundActionArea"_qs));
        QVERIFY(!page->findChild<QWidget *>(u"refundReturnShippingCard"_qs));
        QVERIFY(!rowValue(page, refundDetailPageL10n().applicationTime()));
    }

    // The product by the name the order gives it, above the id row that stays; no name, the id alone.
    void theProductIsNamedWhereTheOrderNamesIt_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("name"); // empty: no name row
        using porlu::test::ProductWire;
        // The line has the same product id, 77, as the orders below, so it can name the order's
        // product.
        const Json kettle = Json::array({{{"productId", 77}, {"productTitle", "Pour-over kettle"}, {"quantity", 1}}});
        // Sets no title, so the name expected here is the one OrderWire gives an order O1 by
        // itself.
        QTest::newRow("its title") << queryResultOf(OrderWire("O1").status("RETURN_REQUESTED").with("productId", 77))
                                   << u"Tea O1"_qs;
        // A null title does not end the search: the name comes from the order line.
        QTest::newRow("its line") << queryResultOf(
            OrderWire("O1").status("RETURN_REQUESTED").with("productId", 77).title(nullptr).lines(kettle))
                                  << u"Pour-over kettle"_qs;
        // A title of blanks counts as no title. Taken as it is, it would give a name row that
        // looks empty; here the name comes from the product sent with the order.
        QTest::newRow("the live product") << queryResultOf(OrderWire("O1")
                                                               .status("RETURN_REQUESTED")
                                                               .with("productId", 77)
                                                               .title("  ")
                                                               .product(ProductWire(77).title("Glass carafe")))
                                          << u"Glass carafe"_qs;
        QTest::newRow("no name") << queryResultOf(
            OrderWire("O1").status("RETURN_REQUESTED").with("productId", 77).title(nullptr))
                                 << QString();
    }

    void theProductIsNamedWhereTheOrderNamesIt()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, name);
        RefundDetailPage *page = openLoaded(body);
        QVERIFY(page);
        QCOMPARE(rowValue(page, u"Product ID"_qs), u"77"_qs);
        if (name.isEmpty())
            QVERIFY(!rowValue(page, refundDetailPageL10n().product()));
        else
            QCOMPARE(rowValue(page, refundDetailPageL10n().product()), name);
    }

    void aLoadedOrderShowsItsRecord()
    {
        // The second image entry is no web address. It still gets a tile, so the page has two
        // tiles and not one.
        Json record =
            returnRecordWire({{"description", "Torn seam"},
                              {"sellerReply", "Please send it back"},
                              {"processedAt", "2026-01-22T09:15:00Z"},
                              {"imageUrls", Json::array({"https://img.example/a.png", "not a web address"})}});
        RefundDetailPage *page = openLoaded(
            queryResultOf(OrderWire("O1").status("RETURN_APPROVED").with("productId", 77), {{"returnRecord", record}}));
        QVERIFY(page);
        QCOMPARE(rowValue(page, u"Product ID"_qs), u"77"_qs);
        QCOMPARE(
            rowValue(page, refundDetailPageL10n().refundReason()),
            ReturnReasonHelper::getLocalizedReturnReasonText(
                refundDetailPageL10n(), OrderReturnRecordReasonEnum(OrderReturnRecordReasonEnum::NOT_AS_DESCRIBED)));
        // Both times come from the values in the base record, as the keys set above contain
        // neither; the seller's reply time comes from processedAt.
        QCOMPARE(rowValue(page, refundDetailPageL10n().applicationTime()), u"2026/01/20 10:00"_qs);
        QCOMPARE(rowValue(page, refundDetailPageL10n().lastUpdated()), u"2026/01/20 10:00"_qs);
        QCOMPARE(rowValue(page, refundDetailPageL10n().sellerRatingReplyContentLabel()), u"Please send it back"_qs);
        QCOMPARE(rowValue(page, refundDetailPageL10n().replyTime()), u"2026/01/22 09:15"_qs);
        const QList<EvidenceImageTile *> tiles = page->findChildren<EvidenceImageTile *>();
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles.first()->size(), QSize(100, 100));
        QCOMPARE(tiles.first()->accessibleName(), refundDetailPageL10n().refundEvidenceViewPhoto());
        QVERIFY(!page->findChild<QWidget *>(u"refundEvidenceNoPhotos"_qs));

        // A photo opens zoomable over the window; its close button closes it.
        tiles.last()->click();
        DisputeImagePreview *preview = nullptr;
        // The preview is searched from the window and not from the page, because it lies over the
        // whole window and is no child of the page.
        QTRY_VERIFY((preview = m_h.view->window()->findChild<DisputeImagePreview *>(u"refundEvidencePreview"_qs)));
        auto *close = preview->findChild<QToolButton *>(u"refundEvidenceCloseButton"_qs);
        QVERIFY(close);
        QCOMPARE(close->accessibleName(), refundDetailPageL10n().refundEvidenceClosePhoto());
        QCOMPARE(close->toolTip(), refundDetailPageL10n().close());
        // A QPointer turns null when its object is destroyed. Waiting for that checks that closing
        // deletes the preview; one that was merely hidden would keep the test waiting until it
        // fails.
        const QPointer<DisputeImagePreview> watched(preview);
        close->click();
        QTRY_VERIFY(!watched);
    }

    void aFailedLoadOffersRetry()
    {
        // The text in "details" is what the page has to show as its error, word for word.
        m_h.server.on("GET", kRefundDetailPageDetail, cannedReply(R"({"details":"Refund store offline"})", 500));
        RefundDetailPage *page = m_h.open<RefundDetailPage>(RefundDetailRoute(u"O1"_qs));
        QVERIFY(page);
        QTRY_COMPARE(page->shown(), LoadState::error);
        QCOMPARE(page->errorText(), u"Refund store offline"_qs);
        QVERIFY(page->findChild<QWidget *>(u"refundDetailErrorPanel"_qs));
        // Replaces the failing reply on the same path before the click, so the retry meets a
        // working server.
        m_h.server.on("GET", kRefundDetailPageDetail, cannedReply(queryResultOf(OrderWire("O1").status("REFUNDED"))));
        page->findChild<QPushButton *>(u"refundDetailRetryButton"_qs)->click();
        QTRY_COMPARE(page->shown(), LoadState::content);
        // One load for the failure and one for the retry: the page must not repeat a failed load
        // by itself.
        QCOMPARE(loads().size(), 2);
        QCOMPARE(rowValue(page, refundDetailPageL10n().orderStatus()), refundDetailPageL10n().orderRefunded());
    }

    void theSkeletonShowsWhileTheServerAnswers()
    {
        // The last argument makes the server hold the reply back, which keeps the page in its
        // loading state until releaseHeldReplies().
        m_h.server.on("GET", kRefundDetailPageDetail, cannedReply(queryResultOf(OrderWire("O1")), 200, true));
        RefundDetailPage *page = m_h.open<RefundDetailPage>(RefundDetailRoute(u"O1"_qs));
        QVERIFY(page);
        // Once the server holds a reply, the request has certainly been made, so the loading state
        // below is that of a running load and not of a page that has yet to start one.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QCOMPARE(page->shown(), LoadState::loading);
        QCOMPARE(page->findChildren<QWidget *>(u"refundStatusSkeletonCard"_qs).size(), 1);
        QCOMPARE(page->findChildren<QWidget *>(u"refundDetailInfoSkeletonCard"_qs).size(), 4);
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(page->shown(), LoadState::content);
    }

    // Reached through the order's detail from the orders tab, Back returns to that very home, on the status tab
    // the buyer left; opened on its own, it opens the orders tab afresh.
    void backLandsOnTheOrdersTab()
    {
        m_h.server.on("GET", kRefundDetailPageDetail, cannedReply(queryResultOf(OrderWire("O1"))));
        QVERIFY(m_h.open<UserOrderDetailPage>(UserOrderDetailRoute(u"O1"_qs)));
        QVERIFY(m_h.letTheGuardRest());
        // Sets a new reply for the path, so the order detail was loaded without a return status
        // and the refund page with one.
        RefundDetailPage *page = openLoaded(queryResultOf(OrderWire("O1").status("RETURN_REQUESTED")));
        QVERIFY(page);
        // The extra parentheses keep the macro from splitting its argument at the commas inside
        // the braces.
        QCOMPARE(m_h.router().stackNames(),
                 (QStringList{u"UserHomeRoute"_qs, u"UserOrderDetailRoute"_qs, u"RefundDetailRoute"_qs}));
        // The name alone could not tell the old home from a new one. The id of the stack entry
        // can, and keeping that entry is what keeps the tab the buyer left.
        const quint64 home = m_h.router().stack().first().id;
        auto *back = page->findChild<QToolButton *>(u"refundDetailBackToOrdersButton"_qs);
        QCOMPARE(back->accessibleName(), refundDetailPageL10n().backToOrderList());
        QVERIFY(m_h.letTheGuardRest());
        back->click();
        QTRY_COMPARE(m_h.router().stackNames(), QStringList{u"UserHomeRoute"_qs});
        QCOMPARE(m_h.router().stack().first().id, home);
    }

    void backFromAFirstPageOpensTheOrdersTab()
    {
        m_h.server.on("GET", kRefundDetailPageDetail,
                      cannedReply(queryResultOf(OrderWire("O1").status("RETURN_REQUESTED"))));
        QVERIFY(m_h.showView(900));
        QList<PageRouteInfo> only;
        only.append(RefundDetailRoute(u"O1"_qs));
        // Replaces the whole stack, so the refund page is its only entry and has no home below it
        // to go back to.
        QVERIFY(porlu::test::runTask(m_h.router().replaceAll(only)).ok());
        RefundDetailPage *page = nullptr;
        QTRY_VERIFY((page = m_h.shown<RefundDetailPage>()) && page->shown() == LoadState::content);
        QVERIFY(m_h.letTheGuardRest());
        page->findChild<QToolButton *>(u"refundDetailBackToOrdersButton"_qs)->click();
        QTRY_COMPARE(m_h.router().stackNames(), QStringList{u"UserHomeRoute"_qs});
        // The route is read from the stack entry itself, as the tab is handed over in its
        // arguments. A route without such arguments gives a null pointer, hence the check before
        // the use.
        const auto *args = m_h.router().stack().last().data.route.argsAs<UserHomeRouteArgs>();
        QVERIFY(args);
        QCOMPARE(args->initialTab, std::optional<UnifiedTabType>(UnifiedTabType::orders));
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void renders()
    {
        QFETCH(bool, dark);
        // The theme is set before the page is opened, so the page is built with its colours from
        // the start.
        porlu::test::RefundPagesHarness::useTheme(dark);
        Json record = returnRecordWire({{"description", "The mug arrived chipped."},
                                        {"sellerReply", "Please send it back in its box."},
                                        {"processedAt", "2026-01-22T09:15:00Z"},
                                        {"imageUrls", Json::array({"not a web address"})}});
        // An approved return fills much of the page at once: the reason, the seller's reply, a
        // photo tile and the return address note with its button.
        RefundDetailPage *page = openLoaded(
            queryResultOf(OrderWire("O1").status("RETURN_APPROVED").amount(12.5), {{"returnRecord", record}}), 1000);
        QVERIFY(page);
        // Confirms that the theme reached the page. Without this check both rows could render the
        // same theme and still pass.
        QCOMPARE(kitIsDark(page), dark);
        // The theme is part of the name, so the light and the dark render stay apart.
        QVERIFY(m_h.render(u"refund_detail_%1"_qs.arg(dark ? u"dark"_qs : u"light"_qs)));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// below, after the class is complete.
QTEST_MAIN(RefundDetailPageTest)
#include "tst_refund_detail_page.moc"
