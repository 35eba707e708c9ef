// The seller's return review offscreen, opened through the router against the fake marketplace server:
// the cards of a loaded, an empty and a failed answer; every approval (option, amount text, address) as
// the return-processing body the server saw, the amount check, the missing-address notice and its
// add-address page, a failed approval reopening with the earlier choice, cancel and close; the rejection's
// blank warning and its result for the opener; renders in both themes.
#include "api_barrier.h"
#include "refund_pages_test_support.h"

#include "core/ui_kit/app_text_field.h"
#include "features/orders/presentation/seller_refund_review_page.h"
#include "features/orders/presentation/widgets/after_sales/refund_evidence_images.h"
#include "features/orders/presentation/widgets/order_detail_common.h"
#include "features/orders/presentation/widgets/seller_refund_review/seller_refund_review_dialogs.h"

#include "app_localizations.h"
#include "test_paths.h"

#include "core/ui_kit/kit_widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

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

// Detail path of order O1, requested by POST. The page loads from it, retries against it and asks
// it again after an approval, so a test may swap its reply between those moments.
const QByteArray kSellerRefundReviewPageDetail = "/orders/seller/O1";
// Approvals and rejections both go to this path; the body's "approved" flag tells them apart.
const QByteArray kProcess = "/orders/O1/return/process";

const porlu::l10n::AppLocalizations &sellerRefundReviewPageL10n()
{
    return porlu::l10n::catalogue();
}

// Two options whose index and id differ: index 0 carries 7001 and index 1 carries 7002. The tests
// choose by index and the sent body holds the id, so sending the index by mistake would show up.
Json addresses()
{
    return Json::array({{{"addressId", 7001}, {"recipientName", "Mumu Select"}, {"fullAddress", "No. 8, Songshan Rd"}},
                        {{"addressId", 7002}, {"recipientName", "Depot"}, {"fullAddress", "No. 2, Xinyi Rd"}}});
}

// Builds the detail answer for an order whose return awaits a decision. With the defaults the
// lines add up to the order amount, 10 + 2.5 = 12.5. An empty array for the addresses gives the
// case without a return address, and a null `refunded` puts no refundAmount into the order.
QByteArray reviewResult(const Json &addressOptions = addresses(), double amount = 12.5, const Json &refunded = Json())
{
    // Three units over two lines.
    const Json items = Json::array({{{"productTitle", "Oolong tea"}, {"quantity", 2}, {"lineAmountUsdt", 10}},
                                    {{"productTitle", "Tea cup"}, {"quantity", 1}, {"lineAmountUsdt", 2.5}}});
    // The amount is set apart from the lines, so a test can pass an order amount that differs from
    // the lines' sum and see which of the two a row shows.
    OrderWire order = OrderWire("O1").status("RETURN_REQUESTED").amount(amount).lines(items);
    if (!refunded.is_null())
        order.with("refundAmount", refunded);
    // The record lists a single image whose text is no usable URL. The page still has to give it a
    // tile, which theCards counts.
    return queryResultOf(order,
                         {{"returnRecord", returnRecordWire({{"description", "Cracked lid"},
                                                             {"returnShippingOptions", addressOptions},
                                                             {"imageUrls", Json::array({"not a web address"})}})}});
}

// What the awaiting opener got back from the route. It is held through a shared_ptr by both the
// test function and the detached coroutine, so whichever ends first leaves it alive for the other.
struct Opened {
    bool done = false;
    QVariant result;
};

// Stands for the page that opened the review: it pushes the route and stays suspended until the
// route completes. The parameters are taken by value, so the coroutine frame keeps its own copies
// after the caller's statement has ended.
QCoro::Task<> openAsOpener(AppRouter *router, std::shared_ptr<Opened> opened)
{
    // The result is stored before `done` is set, so a test that waits for `done` can read the
    // result right after it.
    opened->result = co_await router->push(SellerRefundReviewRoute(u"O1"_qs));
    opened->done = true;
}

} // namespace

// Most tests here share one path: openLoaded brings the page up with a canned answer, openApproval
// or the reject button raises a dialog, and processed() shows what reached the server. The two
// tests about the route's result push the route themselves, because they need the value handed
// back to the opener.
class SellerRefundReviewPageTest : public QObject
{
    Q_OBJECT

    porlu::test::RefundPagesHarness m_h;

    // Requests to the process path since the server's list was last cleared. openLoaded clears it,
    // so after that call the size counts decisions sent by the test itself.
    QList<porlu::test::RecordedRequest> processed() const { return requestsTo(m_h.server, kProcess); }

    // Opens the page and waits until it shows its content. It returns nullptr when the page does
    // not open or content does not appear in time, so callers follow it with QVERIFY(page). The
    // default answer is the two-line order with two addresses.
    SellerRefundReviewPage *openLoaded(const QByteArray &body = reviewResult())
    {
        // The reply has to be in place before the page opens, since opening it starts the fetch.
        m_h.server.on("POST", kSellerRefundReviewPageDetail, cannedReply(body));
        SellerRefundReviewPage *page = m_h.open<SellerRefundReviewPage>(SellerRefundReviewRoute(u"O1"_qs));
        if (!page || !porlu::test::waitFor([page] { return page->shown() == LoadState::content; }))
            return nullptr;
        // Drops the first fetch from the record. A later count of 1 on the detail path therefore
        // means one reload, not the load made here.
        m_h.server.clearRequests();
        return page;
    }

    // Clicks the approve button and polls until the dialog is up, or gives nullptr on a timeout.
    // The page must have an approve button: for a return already decided approveButton() is null.
    static ApproveRefundDialog *openApproval(SellerRefundReviewPage *page)
    {
        page->approveButton()->click();
        ApproveRefundDialog *dialog = nullptr;
        const bool opened = porlu::test::waitFor([&dialog] {
            // The assignment inside the condition keeps the pointer found by the last poll, so the
            // dialog need not be looked up again after the wait.
            return (dialog = porlu::test::openDialog<ApproveRefundDialog>(u"approveRefundDialog"_qs)) != nullptr;
        });
        return opened ? dialog : nullptr;
    }

    // Selects by the enum value stored as the item's data, not by row, so the order of the entries
    // in the box does not matter. A value the box lacks gives index -1, which clears the
    // selection.
    static void choose(ApproveRefundDialog *dialog, int option)
    {
        QComboBox *box = dialog->optionBox();
        box->setCurrentIndex(box->findData(option));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initTestCase()); }
    // Qt Test calls this before each data row too, so every row starts with its own set-up of the
    // harness and the default process reply.
    void init()
    {
        QVERIFY(m_h.init());
        // The default answer to a decision has an empty body. Tests of a refused decision register
        // their own reply over it with status 400.
        m_h.server.onJson("POST", kProcess, "");
    }
    void cleanup() { m_h.cleanup(); }

    // Checks the rows against the default answer. The id 5001 is not set by reviewResult; it comes
    // from the wire helpers' defaults.
    void theCards()
    {
        SellerRefundReviewPage *page = openLoaded();
        QVERIFY(page);
        // The product by its name, then its id.
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().product()), u"Oolong tea · 2 Items"_qs);
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().productId()), u"5001"_qs);
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().orderTotalAmount()), u"12.50 USDT"_qs);
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().productAmount()), u"12.50 USDT"_qs);
        // The default answer is built without a refundAmount of its own, and the row then shows
        // the order's amount.
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().actualRefundAmount()), u"12.50 USDT"_qs);
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().shippingFee()), u"0.00 USDT"_qs);
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().platformFee()), u"0.00 USDT"_qs);
        // The order's units, not a fixed one.
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().quantity()), u"3"_qs);
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().detailedDescription()), u"Cracked lid"_qs);
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().orderStatus()),
                 OrderDetailCommon::getStatusText(porlu::api::OrderStatusEnum::RETURN_REQUESTED, page));
        // rowValue gives an empty optional when the row is absent. Turning that into an empty
        // string makes a missing row fail here just as a blank one does.
        QVERIFY(!rowValue(page, sellerRefundReviewPageL10n().applicationTime()).value_or(QString()).isEmpty());
        // One entry in imageUrls, one tile, even though the entry cannot be loaded.
        QCOMPARE(page->findChildren<EvidenceImageTile *>().size(), 1);
        QVERIFY(page->findChild<QLabel *>(u"refundReviewImageCaption"_qs));
        // The label column's width, wider for a label one line of it cannot hold ("Actual refund amount"), which
        // then shows whole.
        for (QWidget *label : page->findChildren<QWidget *>(u"orderInfoRowLabel"_qs)) {
            // kLabelWidth is a lower bound, not the exact width, because a long label may widen
            // its column.
            QVERIFY(label->width() >= SellerRefundReviewPage::kLabelWidth);
            if (auto *elided = qobject_cast<porlu::core::ElidedLabel *>(label))
                QVERIFY2(!elided->isElided(), qPrintable(elided->text()));
        }
    }

    // After a partial refund the review says what was refunded, not the order's amount ("$18.5" before).
    void aPartialRefundShowsWhatWasRefunded()
    {
        // The order amount is 18.5 while the lines still add up to 12.5 and the refund is 5. Three
        // different numbers show the source of each row: the product amount follows the order, the
        // refund row follows refundAmount.
        SellerRefundReviewPage *page = openLoaded(reviewResult(addresses(), 18.5, 5));
        QVERIFY(page);
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().productAmount()), u"18.50 USDT"_qs);
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().actualRefundAmount()), u"5.00 USDT"_qs);
    }

    // An order that names none of its products keeps its id row and shows no stand-in for the name.
    void anUnnamedProductKeepsItsIdAlone()
    {
        // A null title reaches the page as a product without a name. The row must be absent
        // altogether, which the negated rowValue checks; a row with an empty value would fail.
        SellerRefundReviewPage *page =
            openLoaded(queryResultOf(OrderWire("O1").status("RETURN_REQUESTED").title(nullptr)));
        QVERIFY(page);
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().productId()), u"5001"_qs);
        QVERIFY(!rowValue(page, sellerRefundReviewPageL10n().product()));
    }

    // An answer with an empty body counts as loaded, not as an error: openLoaded waits for the
    // content state and gets it.
    void anEmptyAnswerShowsTheFallbacks()
    {
        SellerRefundReviewPage *page = openLoaded(QByteArray());
        QVERIFY(page);
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().productId()), u"-"_qs);
        QVERIFY(!rowValue(page, sellerRefundReviewPageL10n().product()));
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().orderTotalAmount()), u"0.00 USDT"_qs);
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().actualRefundAmount()), u"0.00 USDT"_qs);
        // The two checks differ: the application time keeps its row with an empty value, while the
        // application reason has no row at all.
        QCOMPARE(rowValue(page, sellerRefundReviewPageL10n().applicationTime()), QString());
        QVERIFY(!rowValue(page, sellerRefundReviewPageL10n().applicationReason()));
    }

    // Opens the page directly, since openLoaded waits for content and would give up on a page that
    // ends in the error state.
    void aFailedFetchShowsTheErrorPanel()
    {
        m_h.server.on("POST", kSellerRefundReviewPageDetail,
                      cannedReply(R"({"message":"Seller orders are offline"})", 500));
        SellerRefundReviewPage *page = m_h.open<SellerRefundReviewPage>(SellerRefundReviewRoute(u"O1"_qs));
        QVERIFY(page);
        QTRY_COMPARE(page->shown(), LoadState::error);
        // The text comes from the "message" of the error body.
        QCOMPARE(page->errorMessage(), u"Seller orders are offline"_qs);
        auto *retry = page->findChild<QPushButton *>(u"refundReviewRetryButton"_qs);
        QCOMPARE(retry->accessibleName(), sellerRefundReviewPageL10n().reloadReturnReviewOrder());
        // The good reply must replace the 500 before the click, or the retry would fail in the
        // same way.
        m_h.server.on("POST", kSellerRefundReviewPageDetail, cannedReply(reviewResult()));
        retry->click();
        QTRY_COMPARE(page->shown(), LoadState::content);
        // Nothing cleared the request list in this test, so the count holds the failed fetch and
        // the one retry.
        QCOMPARE(requestsTo(m_h.server, kSellerRefundReviewPageDetail).size(), 2);
    }

    // Each row gives the steps in the dialog and the exact body they must lead to. `option` is
    // chosen first and `finalOption` just before confirming; the two differ in the last row, which
    // shows what an abandoned choice leaves behind.
    void approvals_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("address"); // index of the return address, -1: none
        QTest::addColumn<int>("finalOption");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QByteArray>("body");
        using O = porlu::api::ReturnProcessParamRefundOptionEnum;
        // The plain case: fields without a value go out as null and not left out, while a missing
        // address goes out as 0.
        QTest::newRow("full") << int(O::FULL_REFUND_NO_RETURN) << QString() << -1 << int(O::FULL_REFUND_NO_RETURN)
                              << QString()
                              << QByteArray(
                                     R"({"approved":true,"sellerReply":null,"rejectionReason":null,)"
                                     R"("refundOption":"FULL_REFUND_NO_RETURN","refundAmount":null,"addressId":0})");
        // The blanks around the reply are trimmed before it is sent: "  Sorry!  " becomes
        // "Sorry!".
        QTest::newRow("full with a reply")
            << int(O::FULL_REFUND_NO_RETURN) << u"7"_qs << -1 << int(O::FULL_REFUND_NO_RETURN) << u"  Sorry!  "_qs
            << QByteArray(R"({"approved":true,"sellerReply":"Sorry!","rejectionReason":null,)"
                          R"("refundOption":"FULL_REFUND_NO_RETURN","refundAmount":null,"addressId":0})");
        // The amount equals the order's 12.5, so it is still allowed, and it is sent as the number
        // 12.5 and not as the typed text "12.50".
        QTest::newRow("partial, the order amount with a trailing zero")
            << int(O::PARTIAL_REFUND_NO_RETURN) << u"12.50"_qs << -1 << int(O::PARTIAL_REFUND_NO_RETURN) << QString()
            << QByteArray(R"({"approved":true,"sellerReply":null,"rejectionReason":null,)"
                          R"("refundOption":"PARTIAL_REFUND_NO_RETURN","refundAmount":12.5,"addressId":0})");
        // The typed " 3 " is trimmed and sent as the number 3.
        QTest::newRow("partial, blanks around")
            << int(O::PARTIAL_REFUND_NO_RETURN) << u" 3 "_qs << -1 << int(O::PARTIAL_REFUND_NO_RETURN) << QString()
            << QByteArray(R"({"approved":true,"sellerReply":null,"rejectionReason":null,)"
                          R"("refundOption":"PARTIAL_REFUND_NO_RETURN","refundAmount":3,"addressId":0})");
        // Index 1 in the address box stands for the second option, so the id sent is 7002.
        QTest::newRow("return to the second address")
            << int(O::RETURN_REQUIRED) << QString() << 1 << int(O::RETURN_REQUIRED) << QString()
            << QByteArray(R"({"approved":true,"sellerReply":null,"rejectionReason":null,)"
                          R"("refundOption":"RETURN_REQUIRED","refundAmount":null,"addressId":7002})");
        // Going back to a full refund does not drop the address picked earlier: index 0 was
        // chosen, so 7001 is sent although this option asks for no return.
        QTest::newRow("address chosen, then full refund")
            << int(O::RETURN_REQUIRED) << QString() << 0 << int(O::FULL_REFUND_NO_RETURN) << QString()
            << QByteArray(R"({"approved":true,"sellerReply":null,"rejectionReason":null,)"
                          R"("refundOption":"FULL_REFUND_NO_RETURN","refundAmount":null,"addressId":7001})");
    }

    // Takes the dialog through one row, confirms, then compares the body and the route stack.
    void approvals()
    {
        QFETCH(int, option);
        QFETCH(QString, amount);
        QFETCH(int, address);
        QFETCH(int, finalOption);
        QFETCH(QString, reply);
        QFETCH(QByteArray, body);
        SellerRefundReviewPage *page = openLoaded();
        QVERIFY(page);
        ApproveRefundDialog *dialog = openApproval(page);
        QVERIFY(dialog);
        // A dialog opened for the first time starts on the full refund without a return.
        QCOMPARE(dialog->selectedOption(), porlu::api::ReturnProcessParamRefundOptionEnum::FULL_REFUND_NO_RETURN);
        choose(dialog, option);
        if (option == int(porlu::api::ReturnProcessParamRefundOptionEnum::PARTIAL_REFUND_NO_RETURN)) {
            QVERIFY(dialog->amountField()->isVisible());
            // The amount is typed key by key into the inner line edit, as a user would enter it.
            QTest::keyClicks(dialog->amountField()->lineEdit(), amount);
        }
        if (address >= 0) {
            QVERIFY(dialog->addressBox()->isVisible());
            // An entry reads as the recipient's name, a dash and the full address.
            QCOMPARE(dialog->addressBox()->itemText(1), u"Depot - No. 2, Xinyi Rd"_qs);
            dialog->addressBox()->setCurrentIndex(address);
        }
        // Choosing the final option comes after the amount and address are filled in, so the last
        // row can switch away from a completed choice. In the other rows it selects the same
        // option again.
        choose(dialog, finalOption);
        dialog->replyField()->setText(reply);
        m_h.server.on("POST", kSellerRefundReviewPageDetail, cannedReply(reviewResult()));
        QVERIFY(m_h.letTheGuardRest());
        dialog->findChild<QPushButton *>(u"approveRefundConfirmButton"_qs)->click();
        QTRY_COMPARE(processed().size(), 1);
        // The raw bytes are compared, so the order of the keys, the explicit nulls and the form of
        // the numbers all count.
        QCOMPARE(processed().first().body, body);
        // After the approval the seller's order detail takes the page's place.
        QTRY_COMPARE(m_h.router().stackNames(), (QStringList{u"UserHomeRoute"_qs, u"SellerOrderDetailRoute"_qs}));
        QCOMPARE(porlu::test::currentPath(), u"/seller/orders/O1"_qs);
        // The first fetch was cleared by openLoaded, so this one request was made after the
        // approval.
        QCOMPARE(requestsTo(m_h.server, kSellerRefundReviewPageDetail).size(), 1);
    }

    // When the answer after an approval holds no order, there is no detail to move on to: the page
    // leaves the stack and the home route remains alone.
    void anApprovalWhoseReloadHasNoOrderPops()
    {
        SellerRefundReviewPage *page = openLoaded();
        QVERIFY(page);
        ApproveRefundDialog *dialog = openApproval(page);
        QVERIFY(dialog);
        // Registered after the page has loaded and before the confirm, so the first load still
        // gets an order and the later fetch does not.
        m_h.server.on("POST", kSellerRefundReviewPageDetail, cannedReply(R"({"availableActions":[]})"));
        QVERIFY(m_h.letTheGuardRest());
        dialog->confirm();
        QTRY_COMPARE(m_h.router().stackNames(), QStringList{u"UserHomeRoute"_qs});
        QCOMPARE(processed().size(), 1);
    }

    void anApprovalTellsItsOpenerTheOrderChanged()
    {
        // This test pushes the route itself instead of using openLoaded, so the reply has to be
        // registered before the push.
        m_h.server.on("POST", kSellerRefundReviewPageDetail, cannedReply(reviewResult()));
        QVERIFY(m_h.showView());
        auto opened = std::make_shared<Opened>();
        startDetached(openAsOpener(&m_h.router(), opened), u"opener"_qs);
        SellerRefundReviewPage *page = nullptr;
        // The page is looked up again on each poll, and the null check comes first because the
        // page may not be there yet.
        QTRY_VERIFY((page = m_h.shown<SellerRefundReviewPage>()) && page->shown() == LoadState::content);
        ApproveRefundDialog *dialog = openApproval(page);
        QVERIFY(dialog);
        QVERIFY(m_h.letTheGuardRest());
        dialog->confirm();
        // The order detail takes the page's place, and the list that opened the review reloads.
        QTRY_VERIFY(opened->done);
        // The opener is told true once the approval has gone through, though the order detail and
        // not the opener is what shows next.
        QCOMPARE(opened->result, QVariant(true));
        QTRY_COMPARE(m_h.router().currentRouteName(), u"SellerOrderDetailRoute"_qs);
    }

    // Of these four statuses, RETURN_REQUESTED is the one that still offers a decision.
    void aDecidedReturnOffersNoDecision_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("decision");
        QTest::newRow("requested") << QByteArray("RETURN_REQUESTED") << true;
        QTest::newRow("refunded") << QByteArray("REFUNDED") << false;
        QTest::newRow("rejected") << QByteArray("RETURN_REJECTED") << false;
        QTest::newRow("return approved") << QByteArray("RETURN_APPROVED") << false;
    }
    void aDecidedReturnOffersNoDecision()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, decision);
        SellerRefundReviewPage *page = openLoaded(queryResultOf(
            OrderWire("O1").status(status.toStdString()).amount(12.5), {{"returnRecord", returnRecordWire({})}}));
        QVERIFY(page);
        // Null here means that the buttons do not exist, not that they are disabled; the card
        // around them is missing as well.
        QCOMPARE(page->approveButton() != nullptr, decision);
        QCOMPARE(page->rejectButton() != nullptr, decision);
        QCOMPARE(page->findChild<QWidget *>(u"refundReviewActionsCard"_qs) != nullptr, decision);
    }

    // The limit is the order's amount, 12.5. An amount equal to it passes however it is written,
    // and 12.51 is the first cent that fails. Blank text counts as missing, while zero and below
    // count as invalid.
    void theAmountCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error"); // empty: passes
        QTest::newRow("empty") << QString() << sellerRefundReviewPageL10n().refundAmountRequired();
        QTest::newRow("blank") << u"   "_qs << sellerRefundReviewPageL10n().refundAmountRequired();
        QTest::newRow("letters") << u"abc"_qs << sellerRefundReviewPageL10n().refundAmountInvalid();
        QTest::newRow("zero") << u"0"_qs << sellerRefundReviewPageL10n().refundAmountInvalid();
        QTest::newRow("negative") << u"-1"_qs << sellerRefundReviewPageL10n().refundAmountInvalid();
        QTest::newRow("equal") << u"12.5"_qs << QString();
        QTest::newRow("equal with a trailing zero") << u"12.50"_qs << QString();
        QTest::newRow("one cent above") << u"12.51"_qs << sellerRefundReviewPageL10n().refundAmountTooHigh();
    }

    // Rows with an error must keep the dialog open and send nothing; rows without one must close
    // it and send one request.
    void theAmountCheck()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        SellerRefundReviewPage *page = openLoaded();
        QVERIFY(page);
        ApproveRefundDialog *dialog = openApproval(page);
        QVERIFY(dialog);
        choose(dialog, int(porlu::api::ReturnProcessParamRefundOptionEnum::PARTIAL_REFUND_NO_RETURN));
        dialog->amountField()->setText(text);
        // A QPointer turns null when the dialog is deleted, so the check below can accept a dialog
        // that is hidden as well as one already destroyed.
        const QPointer<ApproveRefundDialog> watched(dialog);
        m_h.server.on("POST", kSellerRefundReviewPageDetail, cannedReply(reviewResult()));
        dialog->findChild<QPushButton *>(u"approveRefundConfirmButton"_qs)->click();
        if (error.isEmpty()) {
            QTRY_COMPARE(processed().size(), 1);
            QVERIFY(!watched || !watched->isVisible());
            return;
        }
        // Read straight after the click without waiting: the check runs in the page, before any
        // request.
        QCOMPARE(dialog->amountField()->errorText(), error);
        QVERIFY(dialog->isVisible());
        // A request could still be on its way right after the click, so a count of zero would
        // prove little at that point. The barrier is crossed first.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(processed().size(), 0);
    }

    // The dialog is as tall as the chosen option's fields: below the reply field only the body's padding, and
    // nothing to scroll while the window has room; choosing another option fits it again.
    void theApprovalDialogFitsItsFields_data()
    {
        QTest::addColumn<int>("option");
        QTest::newRow("full refund") << int(porlu::api::ReturnProcessParamRefundOptionEnum::FULL_REFUND_NO_RETURN);
        QTest::newRow("partial refund") << int(
            porlu::api::ReturnProcessParamRefundOptionEnum::PARTIAL_REFUND_NO_RETURN);
        QTest::newRow("return") << int(porlu::api::ReturnProcessParamRefundOptionEnum::RETURN_REQUIRED);
    }
    void theApprovalDialogFitsItsFields()
    {
        QFETCH(int, option);
        SellerRefundReviewPage *page = openLoaded();
        QVERIFY(page);
        // Gives the window enough room that the dialog's height is set by its fields and not by
        // the window.
        page->window()->resize(1000, 1000);
        ApproveRefundDialog *dialog = openApproval(page);
        QVERIFY(dialog);
        choose(dialog, option);
        auto *scroll = dialog->findChild<QScrollArea *>(u"approveRefundDialogBody"_qs);
        QVERIFY(scroll);
        // Distance from the reply field's bottom edge to the bottom of the visible body, in
        // viewport coordinates: with a viewport 400 high and the field ending at 380 it is 20. It
        // reads the geometry afresh on each call, so it can be polled while the layout settles.
        const auto gapBelowReply = [dialog, scroll] {
            QWidget *reply = dialog->replyField();
            return scroll->viewport()->height() - reply->mapTo(scroll->viewport(), QPoint(0, reply->height())).y();
        };
        QTRY_VERIFY2(gapBelowReply() <= 28, qPrintable(QString::number(gapBelowReply())));
        // A negative gap would mean that the reply field runs past the visible area.
        QVERIFY(gapBelowReply() >= 0);
        // A scroll bar maximum of 0 means that the content fits and there is nothing to scroll.
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        dialog->reject();
    }

    // With an empty address list the return option shows the notice in place of the address box,
    // which is then null.
    void withoutAddressesTheNoticeOpensTheAddressForm()
    {
        SellerRefundReviewPage *page = openLoaded(reviewResult(Json::array()));
        QVERIFY(page);
        ApproveRefundDialog *dialog = openApproval(page);
        QVERIFY(dialog);
        choose(dialog, int(porlu::api::ReturnProcessParamRefundOptionEnum::RETURN_REQUIRED));
        QVERIFY(dialog->emptyAddressNotice() && dialog->emptyAddressNotice()->isVisible());
        QVERIFY(!dialog->addressBox());
        QVERIFY(m_h.letTheGuardRest());
        const QPointer<ApproveRefundDialog> watched(dialog);
        dialog->findChild<QPushButton *>(u"returnAddressAddButton"_qs)->click();
        QTRY_COMPARE(porlu::test::currentPath(), u"/address/add"_qs);
        QTRY_VERIFY(!watched || !watched->isVisible());
        // Reads the arguments of the route on top of the stack. The pointer is checked before use,
        // since it is only there if the route carries arguments of this type.
        const auto *args = m_h.router().stack().last().data.route.argsAs<AddAddressRouteArgs>();
        QVERIFY(args);
        QCOMPARE(args->initialServiceType, std::optional<QString>(u"HOME_DELIVERY"_qs));
        // Leaving through the notice is not a decision, so nothing may have been sent.
        QCOMPARE(processed().size(), 0);
        // A closed dialog keeps no choice.
        QVERIFY(!page->refundOption());
    }

    // With no addresses to choose from, the address check does not hold the confirm back and 0 is
    // sent as the id. When addresses exist and none is chosen, the confirm is stopped instead, as
    // aFailedApprovalReopensWithTheEarlierChoice shows.
    void confirmingWithoutAddressesSendsAddressZero()
    {
        SellerRefundReviewPage *page = openLoaded(reviewResult(Json::array()));
        QVERIFY(page);
        ApproveRefundDialog *dialog = openApproval(page);
        QVERIFY(dialog);
        choose(dialog, int(porlu::api::ReturnProcessParamRefundOptionEnum::RETURN_REQUIRED));
        m_h.server.on("POST", kSellerRefundReviewPageDetail, cannedReply(reviewResult(Json::array())));
        dialog->confirm();
        QTRY_COMPARE(processed().size(), 1);
        QVERIFY(porlu::test::bodyJson(processed().first())["addressId"] == Json(0));
    }

    void aFailedApprovalReopensWithTheEarlierChoice()
    {
        SellerRefundReviewPage *page = openLoaded();
        QVERIFY(page);
        // Replaces the default reply from init, so the server refuses the approval.
        m_h.server.onJson("POST", kProcess, R"({"message":"The return window has closed"})", 400);
        ApproveRefundDialog *dialog = openApproval(page);
        QVERIFY(dialog);
        choose(dialog, int(porlu::api::ReturnProcessParamRefundOptionEnum::RETURN_REQUIRED));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"approveRefundConfirmButton"_qs), Qt::LeftButton);
        // Nothing chosen yet: the address check stops it.
        QVERIFY(dialog->addressError()->isVisible());
        dialog->addressBox()->setCurrentIndex(1);
        dialog->replyField()->setText(u"Send it back"_qs);
        dialog->confirm();
        // One request in all: the click made without an address sent nothing, and the later
        // confirm sent this one.
        QTRY_COMPARE(processed().size(), 1);
        // The state after the failure can be read only once the request is finished, so the wait
        // comes before the toast and button checks.
        QTRY_VERIFY(!page->isApproving());
        QCOMPARE(m_h.toastText(), u"The return window has closed"_qs);
        QVERIFY(page->approveButton()->isEnabled());
        QCOMPARE(m_h.router().currentRouteName(), u"SellerRefundReviewRoute"_qs);
        // A confirmed choice stays on the page when the server refuses it, unlike the choice in a
        // dialog that was merely closed.
        QCOMPARE(page->refundOption(), porlu::api::ReturnProcessParamRefundOptionEnum::RETURN_REQUIRED);
        // The new dialog is filled from what the page kept: option, address and reply all have to
        // return.
        dialog = openApproval(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->selectedOption(), porlu::api::ReturnProcessParamRefundOptionEnum::RETURN_REQUIRED);
        QCOMPARE(dialog->optionBox()->currentText(), sellerRefundReviewPageL10n().returnRequired());
        QCOMPARE(dialog->addressBox()->currentIndex(), 1);
        QCOMPARE(dialog->replyField()->text(), u"Send it back"_qs);
    }

    // Both ways out drop the chosen option and send nothing. They differ in the texts: the close
    // button leaves the amount and reply with the page for the next dialog, cancel empties them.
    void cancelEmptiesTheReplyAndAmountCloseKeepsThem()
    {
        SellerRefundReviewPage *page = openLoaded();
        QVERIFY(page);
        ApproveRefundDialog *dialog = openApproval(page);
        QVERIFY(dialog);
        choose(dialog, int(porlu::api::ReturnProcessParamRefundOptionEnum::PARTIAL_REFUND_NO_RETURN));
        dialog->amountField()->setText(u"4"_qs);
        dialog->replyField()->setText(u"Half"_qs);
        dialog->findChild<QWidget *>(u"approveRefundDialogCloseButton"_qs)->setFocus();
        static_cast<QAbstractButton *>(dialog->findChild<QWidget *>(u"approveRefundDialogCloseButton"_qs))->click();
        // The dialog has to be gone before the next one opens, or the lookup by name could find
        // the old one.
        QTRY_VERIFY(!porlu::test::openDialog(u"approveRefundDialog"_qs));
        QCOMPARE(page->texts().refundAmount, u"4"_qs);
        QCOMPARE(page->texts().sellerReply, u"Half"_qs);
        // Neither option survives an unconfirmed dialog.
        QVERIFY(!page->refundOption());
        dialog = openApproval(page);
        QVERIFY(dialog);
        // The option is back at its default although the amount "4" was typed for a partial
        // refund; the amount returns in its field all the same.
        QCOMPARE(dialog->selectedOption(), porlu::api::ReturnProcessParamRefundOptionEnum::FULL_REFUND_NO_RETURN);
        QCOMPARE(dialog->amountField()->text(), u"4"_qs);
        QCOMPARE(dialog->replyField()->text(), u"Half"_qs);
        auto *cancel = dialog->findChild<QPushButton *>(u"approveRefundCancelButton"_qs);
        QCOMPARE(cancel->accessibleName(), sellerRefundReviewPageL10n().cancelApproveRefund());
        cancel->click();
        QTRY_VERIFY(!porlu::test::openDialog(u"approveRefundDialog"_qs));
        QCOMPARE(page->texts().refundAmount, QString());
        QCOMPARE(page->texts().sellerReply, QString());
        QCOMPARE(processed().size(), 0);
    }

    // The red confirm button keeps the kit's filled size: as tall and as wide as a kit button of its label.
    void rejectConfirmHasTheFilledButtonsSize()
    {
        SellerRefundReviewPage *page = openLoaded();
        QVERIFY(page);
        page->rejectButton()->click();
        RejectRefundDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = porlu::test::openDialog<RejectRefundDialog>(u"rejectRefundDialog"_qs)));
        auto *confirm = dialog->findChild<QPushButton *>(u"rejectRefundConfirmButton"_qs);
        QVERIFY(confirm);
        // The reference button is a child of the dialog, so it takes on the same inherited
        // styling. The unique_ptr deletes it at the end of the test, while the dialog still
        // exists, and a deleted QObject removes itself from its parent, so it is not deleted
        // twice.
        std::unique_ptr<QPushButton> kit(porlu::core::makeFilledButton(confirm->text(), dialog));
        // Styles are applied when a widget is polished. The reference button is never shown, so
        // without this its size hint could be taken before its style applies.
        kit->ensurePolished();
        confirm->ensurePolished();
        QCOMPARE(confirm->sizeHint(), kit->sizeHint());
        // The size hint is only a wish; this checks that the layout really gave the button that
        // height.
        QVERIFY(confirm->height() >= kit->sizeHint().height());
        dialog->findChild<QPushButton *>(u"rejectRefundCancelButton"_qs)->click();
    }

    void aBlankReasonWarnsAndKeepsTheDialog()
    {
        SellerRefundReviewPage *page = openLoaded();
        QVERIFY(page);
        page->rejectButton()->click();
        RejectRefundDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = porlu::test::openDialog<RejectRefundDialog>(u"rejectRefundDialog"_qs)));
        // Blanks and a line break count as no reason, so text that merely looks non-empty does not
        // get through.
        dialog->reasonField()->setText(u"  \n "_qs);
        dialog->findChild<QPushButton *>(u"rejectRefundConfirmButton"_qs)->click();
        QCOMPARE(m_h.toastText(), sellerRefundReviewPageL10n().rejectReasonRequired());
        QVERIFY(dialog->isVisible());
        // Crossed before counting, so that a request wrongly sent would have had time to arrive.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(processed().size(), 0);
        // Cancel empties the reason.
        dialog->findChild<QPushButton *>(u"rejectRefundCancelButton"_qs)->click();
        QCOMPARE(page->texts().rejectReason, QString());
    }

    // A rejection ends the route with the same true as an approval, so the opener learns of the
    // change in both cases.
    void aRejectionCompletesTheRouteWithTrue()
    {
        m_h.server.on("POST", kSellerRefundReviewPageDetail, cannedReply(reviewResult()));
        QVERIFY(m_h.showView());
        auto opened = std::make_shared<Opened>();
        startDetached(openAsOpener(&m_h.router(), opened), u"opener"_qs);
        SellerRefundReviewPage *page = nullptr;
        QTRY_VERIFY((page = m_h.shown<SellerRefundReviewPage>()) && page->shown() == LoadState::content);
        page->rejectButton()->click();
        RejectRefundDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = porlu::test::openDialog<RejectRefundDialog>(u"rejectRefundDialog"_qs)));
        // Typed with blanks at both ends; the expected body holds the trimmed reason.
        QTest::keyClicks(dialog->reasonField()->textEdit(), u"  Worn before return "_qs);
        dialog->confirm();
        QTRY_VERIFY(opened->done);
        QCOMPARE(opened->result, QVariant(true));
        QCOMPARE(processed().size(), 1);
        // A rejection uses the same set of keys as an approval: the reason is filled, the refund
        // fields are null and the address is 0.
        QCOMPARE(processed().first().body,
                 QByteArray(R"({"approved":false,"sellerReply":null,"rejectionReason":"Worn before return",)"
                            R"("refundOption":null,"refundAmount":null,"addressId":0})"));
        QCOMPARE(m_h.toastText(), sellerRefundReviewPageL10n().refundRejected());
    }

    void aFailedRejectionStays()
    {
        SellerRefundReviewPage *page = openLoaded();
        QVERIFY(page);
        // The last argument holds the reply back, which keeps the request running long enough to
        // look at the buttons.
        m_h.server.on("POST", kProcess, cannedReply(R"({"details":"Already decided"})", 400, true));
        page->rejectButton()->click();
        RejectRefundDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = porlu::test::openDialog<RejectRefundDialog>(u"rejectRefundDialog"_qs)));
        dialog->reasonField()->setText(u"Used"_qs);
        dialog->confirm();
        // Waits until the request has reached the server and its reply is held. From here until
        // the release the rejection is sure to be in flight.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // Only the running request's own button waits.
        QVERIFY(page->isRejecting());
        QVERIFY(!page->rejectButton()->isEnabled());
        QVERIFY(page->approveButton()->isEnabled());
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!page->isRejecting());
        // This error body has "details" and no "message", and its text still reaches the toast.
        QCOMPARE(m_h.toastText(), u"Already decided"_qs);
        QVERIFY(page->rejectButton()->isEnabled());
        // The reason survives the refusal, so the seller need not write it again.
        QCOMPARE(page->texts().rejectReason, u"Used"_qs);
        QCOMPARE(m_h.router().currentRouteName(), u"SellerRefundReviewRoute"_qs);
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
        // The theme is set before the page opens, so the page is built with it from the start.
        porlu::test::RefundPagesHarness::useTheme(dark);
        SellerRefundReviewPage *page = openLoaded();
        QVERIFY(page);
        QCOMPARE(kitIsDark(page), dark);
        QVERIFY(m_h.render(u"seller_refund_review_%1"_qs.arg(dark ? u"dark"_qs : u"light"_qs)));
        ApproveRefundDialog *dialog = openApproval(page);
        QVERIFY(dialog);
        choose(dialog, int(porlu::api::ReturnProcessParamRefundOptionEnum::RETURN_REQUIRED));
        // Gives the dialog a moment to lay out and paint the fields of the new option before it is
        // grabbed.
        QTest::qWait(100);
        // save() returns false when the file cannot be written, so a missing output folder fails
        // the test instead of passing unseen.
        QVERIFY(dialog->grab().toImage().save(
            porlu::test::outputPath(QStringLiteral("renders/approve_refund_dialog_%1.png"))
                .arg(dark ? u"dark"_qs : u"light"_qs)));
    }
};

// Supplies main() and runs the private slots as tests. The class with Q_OBJECT is defined in this
// .cpp, so its generated meta-object code has to be included after it.
QTEST_MAIN(SellerRefundReviewPageTest)
#include "tst_seller_refund_review_page.moc"
