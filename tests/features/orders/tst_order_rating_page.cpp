// The order rating page offscreen, opened through the router against the fake marketplace server: the
// review request as the server saw it for an untouched form, stars, comments and the anonymous choice;
// the 500-character limit; the order and product loads with their failures; the refused review with its
// inline error; presses during a submission; the anonymous information dialog and renders in both themes.
#include "refund_pages_test_support.h"

#include "core/ui_kit/app_text_field.h"
#include "features/orders/presentation/order_rating_page.h"

#include "app_localizations.h"
#include "porlu/api/api_client.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::orders;
using porlu::api::Json;
using porlu::test::cannedReply;
using porlu::test::OrderWire;
using porlu::test::queryResultOf;
using porlu::test::requestsTo;

namespace {

// The paths fit the test data: the page is opened for order O1, and loading the order that
// OrderWire("O1") builds makes it ask for product 5001. Changing an id here means changing it in
// the wire data too.
const QByteArray kDetail = "/orders/buyer/O1";
const QByteArray kProduct = "/products/5001";
const QByteArray kCreate = "/reviews/create";
// The answer to an accepted review. Its rating is 5 whatever the form sent, because the tests
// judge the recorded request and not this body.
const QByteArray kReview = R"({"id":1,"reviewerId":7,"reviewedUserId":1002,"productId":5001,"orderId":"O1",)"
                           R"("rating":5,"isAnonymous":false,"isReplied":false,)"
                           R"("createdAt":"2026-01-20T10:00:00Z","updatedAt":"2026-01-20T10:00:00Z"})";

// Expected texts are taken from the catalogue, so rewording a translation does not break the
// tests.
const porlu::l10n::AppLocalizations &orderRatingPageL10n()
{
    return porlu::l10n::catalogue();
}

QByteArray orderRatingPageProduct()
{
    return porlu::test::ProductWire(5001).wire();
}

} // namespace

// Drives the rating page from the route to the request that the server records. init() prepares an
// accepting review endpoint for each row, and a test then sets the replies for order and product,
// opens the page, works its controls and compares the recorded requests, the page's state and the
// router's stack. A later reply for the same method and path takes the place of the earlier one,
// which is how tests switch from failure to success. Requests arrive through the event loop, so
// their effects are awaited with QTRY macros.
class OrderRatingPageTest : public QObject
{
    Q_OBJECT

    porlu::test::RefundPagesHarness m_h;

    // Reads the server's record anew on each call, which lets QTRY_COMPARE poll it until a request
    // arrives.
    QList<porlu::test::RecordedRequest> reviews() const { return requestsTo(m_h.server, kCreate); }

    // The callers check the result for null before using it, since the page may fail to open.
    OrderRatingPage *openPage() { return m_h.open<OrderRatingPage>(OrderRatingRoute(u"O1"_qs)); }

    // Opens the page for a delivered order and returns it once both loads have ended, or null if
    // it does not open or stays loading. The replies are set first because opening the page starts
    // the loads.
    OrderRatingPage *openLoaded()
    {
        m_h.server.on("GET", kDetail, cannedReply(queryResultOf(OrderWire("O1").status("DELIVERY_COMPLETED"))));
        m_h.server.on("GET", kProduct, cannedReply(orderRatingPageProduct()));
        OrderRatingPage *page = openPage();
        if (!page || !porlu::test::waitFor([page] { return !page->isLoading(); }))
            return nullptr;
        return page;
    }

    static QPushButton *submit(OrderRatingPage *page)
    {
        return page->findChild<QPushButton *>(u"orderRatingSubmitButton"_qs);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initTestCase()); }
    void init()
    {
        QVERIFY(m_h.init());
        // Reviews are accepted unless a test says otherwise. Order and product have no reply here,
        // so a test that does not use openLoaded() must set its own.
        m_h.server.onJson("POST", kCreate, kReview);
    }
    void cleanup() { m_h.cleanup(); }

    void anUntouchedFormSendsTheDefaults()
    {
        OrderRatingPage *page = openLoaded();
        QVERIFY(page);
        // One request for the product shows that the order was read and its product looked up,
        // without a repeat.
        QCOMPARE(requestsTo(m_h.server, kProduct).size(), 1);
        QVERIFY(page->findChild<QWidget *>(u"orderItemsCard"_qs));
        submit(page)->click();
        QTRY_COMPARE(reviews().size(), 1);
        const Json body = porlu::test::bodyJson(reviews().first());
        // Comparing the dumped text also fixes the key order, and shows that an empty comment is
        // sent as null instead of being left out or sent as "".
        QCOMPARE(QByteArray::fromStdString(body.dump()),
                 QByteArray(R"({"orderId":"O1","rating":5,"comment":null,"isAnonymous":false})"));
        // A sent review closes the page.
        QTRY_COMPARE(m_h.router().stackNames(), QStringList{u"UserHomeRoute"_qs});
        QCOMPARE(m_h.toastText(), orderRatingPageL10n().reviewSubmitted());
    }

    void theFormsChoices_data()
    {
        QTest::addColumn<int>("star");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<bool>("anonymous");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("second star") << 2 << QString() << false
                                     << QByteArray(R"({"orderId":"O1","rating":2,"comment":null,"isAnonymous":false})");
        // Spaces, a line break and a tab trim down to nothing, so this comment must be sent as
        // null, like one that was not typed.
        QTest::newRow("first star, blanks")
            << 1 << u"  \n \t "_qs << false
            << QByteArray(R"({"orderId":"O1","rating":1,"comment":null,"isAnonymous":false})");
        QTest::newRow("trimmed comment, anonymous")
            << 4 << u"  Lovely tea, quick shipping \n"_qs << true
            << QByteArray(R"({"orderId":"O1","rating":4,"comment":"Lovely tea, quick shipping","isAnonymous":true})");
    }

    void theFormsChoices()
    {
        QFETCH(int, star);
        QFETCH(QString, comment);
        QFETCH(bool, anonymous);
        QFETCH(QByteArray, body);
        OrderRatingPage *page = openLoaded();
        QVERIFY(page);
        auto *button = page->findChild<QToolButton *>(u"orderRatingStar%1"_qs.arg(star));
        QCOMPARE(button->accessibleName(), orderRatingPageL10n().ratingStars(star));
        QCOMPARE(button->toolTip(), orderRatingPageL10n().ratingStars(star));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(page->rating(), star);
        // Stars fill up to the chosen one: for 2, the first and second are checked and the third
        // to fifth are not.
        for (int value = 1; value <= 5; ++value)
            QCOMPARE(page->findChild<QToolButton *>(u"orderRatingStar%1"_qs.arg(value))->isChecked(), value <= star);
        QCOMPARE(page->findChild<QLabel *>(u"orderRatingStarCount"_qs)->text(), orderRatingPageL10n().starCount(star));
        page->commentField()->textEdit()->setPlainText(comment);
        // The box starts unchecked, so a click is needed just for the anonymous row; a click in
        // the others would turn the choice on.
        if (anonymous)
            QTest::mouseClick(page->findChild<QCheckBox *>(u"orderRatingAnonymousCheckBox"_qs), Qt::LeftButton);
        QCOMPARE(page->isAnonymous(), anonymous);
        submit(page)->click();
        QTRY_COMPARE(reviews().size(), 1);
        QCOMPARE(QByteArray::fromStdString(porlu::test::bodyJson(reviews().first()).dump()), body);
    }

    void theCommentRefusesThe501stCharacter()
    {
        OrderRatingPage *page = openLoaded();
        QVERIFY(page);
        QPlainTextEdit *edit = page->commentField()->textEdit();
        // One short of the limit: the typed "b" brings the text to 500 and is kept, and "c" would
        // be the 501st and is dropped.
        edit->setPlainText(QString(499, u'a'));
        // setPlainText leaves the cursor at the start, so without this the letters would be typed
        // in front and the check of the ending would fail.
        edit->moveCursor(QTextCursor::End);
        edit->setFocus();
        QTest::keyClicks(edit, u"bc"_qs);
        QCOMPARE(page->commentField()->text().size(), OrderRatingPage::kMaxCommentLength);
        // The ending tells which character was lost. A field that made room by dropping its oldest
        // character would end in "bc".
        QVERIFY(page->commentField()->text().endsWith(u"ab"_qs));
        QCOMPARE(page->commentField()->counter()->text(), u"500/500"_qs);
    }

    // Two answers that carry no order and set no error status: an object without one, and an empty
    // body. Both must lead to the not-found state and not to the error state, which offers a
    // retry.
    void anAnswerWithoutOrderShowsThePanelWithoutRetry_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no order") << QByteArray(R"({"availableActions":[]})");
        QTest::newRow("empty") << QByteArray();
    }

    void anAnswerWithoutOrderShowsThePanelWithoutRetry()
    {
        QFETCH(QByteArray, body);
        m_h.server.on("GET", kDetail, cannedReply(body));
        OrderRatingPage *page = openPage();
        QVERIFY(page);
        QTRY_COMPARE(page->shown(), LoadState::notFound);
        // The panel comes into view a turn after the state changes.
        QWidget *panel = nullptr;
        // The macro evaluates its condition again and again, so the panel is looked up on each try
        // and the visibility test runs just when it was found.
        QTRY_VERIFY((panel = page->findChild<QWidget *>(u"orderRatingNotFoundPanel"_qs)) && panel->isVisible());
        QVERIFY(!page->findChild<QPushButton *>(u"orderRatingRetryButton"_qs));
        QVERIFY(!page->findChild<QWidget *>(u"orderRatingForm"_qs)->isVisible());
        // Without an order there is no product id to ask for.
        QCOMPARE(requestsTo(m_h.server, kProduct).size(), 0);
    }

    void aFailedOrderLoadOffersRetry()
    {
        m_h.server.on("GET", kDetail, cannedReply(R"({"message":"Orders are resting"})", 503));
        OrderRatingPage *page = openPage();
        QVERIFY(page);
        QTRY_COMPARE(page->shown(), LoadState::error);
        // The text comes from the "message" field of the 503 body, so the reader sees the server's
        // own words.
        QCOMPARE(page->loadError(), u"Orders are resting"_qs);
        // The good replies must be in place before the retry button is pressed, since the press
        // starts the load again.
        m_h.server.on("GET", kDetail, cannedReply(queryResultOf(OrderWire("O1"))));
        m_h.server.on("GET", kProduct, cannedReply(orderRatingPageProduct()));
        page->findChild<QPushButton *>(u"orderRatingRetryButton"_qs)->click();
        QTRY_COMPARE(page->shown(), LoadState::content);
        // The content state alone is not enough to wait for: the page can still be loading at that
        // point, and the checks below need it finished.
        QTRY_VERIFY(!page->isLoading());
        // The failed read and the one retry make 2; a larger number would mean that the page also
        // retried by itself.
        QCOMPARE(requestsTo(m_h.server, kDetail).size(), 2);
        QVERIFY(page->findChild<QWidget *>(u"orderItemsCard"_qs));
    }

    // The product is an extra to the order. When its load fails the page still reaches the content
    // state with a null product, the items card replaces the placeholder and the form shows no
    // error.
    void aFailedProductLoadStillShowsTheItems()
    {
        m_h.server.on("GET", kDetail, cannedReply(queryResultOf(OrderWire("O1"))));
        m_h.server.on("GET", kProduct, cannedReply(R"({"message":"gone"})", 500));
        OrderRatingPage *page = openPage();
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        QCOMPARE(page->shown(), LoadState::content);
        QVERIFY(!page->product());
        QVERIFY(page->findChild<QWidget *>(u"orderItemsCard"_qs));
        QVERIFY(!page->findChild<QWidget *>(u"orderRatingOrderPlaceholder"_qs));
        QVERIFY(!page->submitError());
    }

    void thePlaceholderShowsWhileLoadingAndSubmitWorks()
    {
        // The last argument makes the server hold this reply back, so the page stays in its
        // loading state for as long as the test needs.
        m_h.server.on("GET", kDetail, cannedReply(queryResultOf(OrderWire("O1")), 200, true));
        OrderRatingPage *page = openPage();
        QVERIFY(page);
        // Waits until the server has the request in hand; the checks for the loading state would
        // otherwise depend on timing.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(page->isLoading());
        QVERIFY(page->findChild<QWidget *>(u"orderRatingOrderPlaceholder"_qs));
        // The order is still unanswered here, so the review has to go out without waiting for it.
        submit(page)->click();
        QTRY_COMPARE(reviews().size(), 1);
    }

    void aRefusedReviewShowsTheServersText()
    {
        OrderRatingPage *page = openLoaded();
        QVERIFY(page);
        // Set after the page has loaded, in place of the accepting reply from init().
        m_h.server.onJson("POST", kCreate,
                          R"({"code":"REVIEW_EXISTS","message":"This order has been reviewed already"})", 409);
        page->commentField()->setText(u"Nice"_qs);
        submit(page)->click();
        // The box exists from the start and is merely hidden, so it can be fetched once and
        // watched for visibility.
        auto *box = page->findChild<QLabel *>(u"orderRatingSubmitError"_qs);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->text(), u"This order has been reviewed already"_qs);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY(!page->isSubmitting());
        QCOMPARE(page->commentField()->text(), u"Nice"_qs);
        QCOMPARE(m_h.router().currentRouteName(), u"OrderRatingRoute"_qs);
        // The button works again; a new submission clears the box.
        m_h.server.onJson("POST", kCreate, "{}", 500);
        // The body "{}" has no message to show, so the box must change from the server's text to
        // the catalogue's general one.
        submit(page)->click();
        QTRY_COMPARE(reviews().size(), 2);
        // The review count rises when the request arrives, which is before the page has handled
        // the answer. The text is compared once the submission has ended.
        QTRY_VERIFY(!page->isSubmitting());
        QCOMPARE(box->text(), orderRatingPageL10n().reviewSubmissionFailed());
    }

    // A server that takes the review and never answers: after the answer limit the form says so and keeps what was
    // typed; its button sends it again when pressed, and nothing went out again before that.
    void aSilentServerLeavesTheReviewToSendAgain()
    {
        OrderRatingPage *page = openLoaded();
        QVERIFY(page);
        porlu::api::ApiClient &client = porlu::api::ApiClient::defaultApiClient();
        // Kept for the guard below, because the default client is shared and the shortened limit
        // would reach the tests that follow.
        const porlu::api::AnswerLimits limits = client.answerLimits();
        // Shortens the limit for writes to 1.5 seconds and leaves reads as they are. That fits
        // within the 5 seconds for which QTRY_VERIFY waits by default.
        client.setAnswerLimits({.read = limits.read, .write = std::chrono::milliseconds(1500)});
        // A failing QCOMPARE returns from the function at once, so the limits are restored by a
        // guard and not by a last line.
        const auto restoreLimits = qScopeGuard([&client, limits] { client.setAnswerLimits(limits); });
        m_h.server.on("POST", kCreate, cannedReply(kReview, 200, true));
        page->commentField()->setText(u"Nice"_qs);
        submit(page)->click();
        QVERIFY(m_h.server.waitForHeldReplies(1));
        auto *box = page->findChild<QLabel *>(u"orderRatingSubmitError"_qs);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->text(), orderRatingPageL10n().failureServerTimedOut());
        QVERIFY(!page->isSubmitting());
        QCOMPARE(page->commentField()->text(), u"Nice"_qs);
        QCOMPARE(reviews().size(), 1);

        // Lets go of the first, held reply before the accepting one is set, so the second press
        // meets a server that answers.
        m_h.server.releaseHeldReplies();
        m_h.server.onJson("POST", kCreate, kReview);
        submit(page)->click();
        QTRY_COMPARE(m_h.router().stackNames(), QStringList{u"UserHomeRoute"_qs});
        QCOMPARE(reviews().size(), 2);
        // The same review: a server that keeps keys answers it with its first answer.
        QVERIFY(!reviews().first().header(porlu::api::kIdempotencyKeyHeader).isEmpty());
        // Equal keys mark both requests as one review. With a new key on the second press, a
        // server that had stored the first could store the review twice.
        QCOMPARE(reviews().last().header(porlu::api::kIdempotencyKeyHeader),
                 reviews().first().header(porlu::api::kIdempotencyKeyHeader));
    }

    // The server takes the review and its connection closes before the answer: the form says the review may have
    // been sent (never "could not reach the server") and reads the order again. Reviewed, the page is done; not,
    // the form stays with what was typed and a send again is the same review (its first attempt's key).
    void aReviewWhoseAnswerIsLostIsCheckedAgain_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("the server has the review") << true;
        QTest::newRow("the server has none") << false;
    }
    void aReviewWhoseAnswerIsLostIsCheckedAgain()
    {
        QFETCH(bool, taken);
        OrderRatingPage *page = openLoaded();
        QVERIFY(page);
        // The reads made while loading are counted first, so that the check below sees just the
        // one made after the lost answer.
        const qsizetype reads = requestsTo(m_h.server, kDetail).size();
        porlu::test::CannedReply dropped;
        dropped.closeAbruptly = true;
        m_h.server.on("POST", kCreate, dropped);
        auto order = OrderWire("O1").status("DELIVERY_COMPLETED");
        // The review date on the order is what tells the page that its review arrived, as the
        // review's own answer is lost.
        if (taken)
            order.with("reviewedAt", "2026-01-20T10:00:00Z");
        // Replaced after the page has loaded, so the first read saw an order without a review and
        // the next one sees this row's version.
        m_h.server.on("GET", kDetail, cannedReply(queryResultOf(order)));
        page->commentField()->setText(u"Nice"_qs);
        submit(page)->click();
        QTRY_COMPARE(requestsTo(m_h.server, kDetail).size(), reads + 1);
        QCOMPARE(reviews().size(), 1);
        // The check found the review, so the page closes without a second request. The rest of the
        // test covers the other row, where the form stays open.
        if (taken) {
            QTRY_COMPARE(m_h.router().stackNames(), QStringList{u"UserHomeRoute"_qs});
            return;
        }
        auto *box = page->findChild<QLabel *>(u"orderRatingSubmitError"_qs);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->text(), orderRatingPageL10n().failureWriteMayHaveBeenDone());
        QVERIFY(!page->isSubmitting());
        QCOMPARE(page->commentField()->text(), u"Nice"_qs);
        // Gives waiting events one turn, so that a page that was about to close would have done so
        // before the route is checked.
        QTest::qWait(0);
        QCOMPARE(m_h.router().currentRouteName(), u"OrderRatingRoute"_qs);

        m_h.server.onJson("POST", kCreate, kReview);
        submit(page)->click();
        QTRY_COMPARE(m_h.router().stackNames(), QStringList{u"UserHomeRoute"_qs});
        // The lost attempt and this one. They share a key, so a server that had the first after
        // all can recognise the second.
        QCOMPARE(reviews().size(), 2);
        QCOMPARE(reviews().last().header(porlu::api::kIdempotencyKeyHeader),
                 reviews().first().header(porlu::api::kIdempotencyKeyHeader));
    }

    void twoPressesDuringASubmissionSendOneRequest()
    {
        OrderRatingPage *page = openLoaded();
        QVERIFY(page);
        // Holding the answer keeps the submission open while the button is pressed again.
        m_h.server.on("POST", kCreate, cannedReply(kReview, 200, true));
        submit(page)->click();
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(page->isSubmitting());
        // The button stays enabled but loses its text during a submission. The extra presses
        // therefore reach the page, which answers them with a toast instead of a request.
        QVERIFY(submit(page)->isEnabled());
        QVERIFY(submit(page)->text().isEmpty());
        submit(page)->click();
        submit(page)->click();
        QCOMPARE(m_h.toastText(), orderRatingPageL10n().reviewSubmitting());
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(m_h.router().stackNames(), QStringList{u"UserHomeRoute"_qs});
        // Counted after the page has closed, so a press that had merely been queued until the
        // answer came would show up here as a second request.
        QCOMPARE(reviews().size(), 1);
    }

    void theAnonymousInformation()
    {
        OrderRatingPage *page = openLoaded();
        QVERIFY(page);
        auto *info = page->findChild<QToolButton *>(u"orderRatingAnonymousInfoButton"_qs);
        QCOMPARE(info->toolTip(), orderRatingPageL10n().info());
        QCOMPARE(info->accessibleName(), orderRatingPageL10n().anonymousReviewInfo());
        info->click();
        QDialog *dialog = nullptr;
        // The dialog is polled for, since it need not be open the moment click() returns. The
        // inner parentheses mark the assignment as intended.
        QTRY_VERIFY((dialog = porlu::test::openDialog(u"anonymousReviewDialog"_qs)));
        QCOMPARE(dialog->findChild<QLabel *>(u"anonymousReviewDialogText"_qs)->text(),
                 orderRatingPageL10n().anonymousReviewDialogDescription());
        auto *understood = dialog->findChild<QPushButton *>(u"anonymousReviewDialogCloseButton"_qs);
        QCOMPARE(understood->accessibleName(), orderRatingPageL10n().closeAnonymousReviewInfo());
        understood->click();
        QTRY_VERIFY(!porlu::test::openDialog(u"anonymousReviewDialog"_qs));
        // Reading about anonymous reviews must not tick the choice itself.
        QVERIFY(!page->isAnonymous());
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
        // The theme is set before the page is opened, so the page is built with it; the check
        // further down confirms that it arrived.
        porlu::test::RefundPagesHarness::useTheme(dark);
        OrderRatingPage *page = openLoaded();
        QVERIFY(page);
        // Four stars and a comment give a picture with both filled and empty stars and with text
        // in the field, which an untouched form would not show.
        QTest::mouseClick(page->findChild<QToolButton *>(u"orderRatingStar4"_qs), Qt::LeftButton);
        page->commentField()->setText(u"The tea was fresh and the tin well packed."_qs);
        QCOMPARE(kitIsDark(page), dark);
        QVERIFY(m_h.render(u"order_rating_%1"_qs.arg(dark ? u"dark"_qs : u"light"_qs)));
    }
};

QTEST_MAIN(OrderRatingPageTest)
#include "tst_order_rating_page.moc"
