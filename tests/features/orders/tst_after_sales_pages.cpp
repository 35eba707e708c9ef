// The buyer's return request, return shipping and dispute request pages offscreen, opened through the router
// against the fake marketplace server: the checks and their order, the request bodies, where each page goes
// after a success, what a refusal leaves on screen, and renders of the three pages into the build tree
// (after_sales_renders/).
#include "after_sales_test_support.h"
#include "api_barrier.h"
#include "orders_test_support.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/product_cached_image.h"
#include "features/orders/presentation/dispute_request_page.h"
#include "features/orders/presentation/refund_request_page.h"
#include "features/orders/presentation/return_shipping_page.h"
#include "features/orders/presentation/user_order_detail_page.h"
#include "features/orders/presentation/widgets/evidence_images.h"
#include "features/orders/presentation/widgets/user_order_detail/order_actions_card.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace porlu::core;
using namespace porlu::features::orders;
using porlu::api::Json;
using porlu::test::requestsTo;

namespace {

// Expected texts come from the catalogue and not from literals, so rewording a message does not
// break the tests.
const porlu::l10n::AppLocalizations &afterSalesTexts()
{
    return porlu::l10n::catalogue();
}

// Wraps the order under "order", the shape in which the detail replies of these tests are served.
QByteArray detailOf(const Json &order)
{
    return QByteArray::fromStdString(porlu::api::dumpJson(Json{{"order", order}}));
}

// The same JSON whatever the key order.
bool afterSalesPagesSameJson(const Json &actual, const char *expected)
{
    // nlohmann::json stores object keys sorted, so parsing both sides drops the order in which
    // they were written. The order inside arrays still counts.
    return nlohmann::json::parse(actual.dump()) == nlohmann::json::parse(expected);
}

// A real, decodable PNG, because the render test waits until the pictures count as loaded. The
// white circle sits in the middle: 16 pixels in from the left, 32 wide, 16 left over of 64.
QByteArray pngBytes(QColor colour)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.drawEllipse(16, 16, 32, 32);
    // The painter has to let go of the image before it is encoded.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Drives the pages as a buyer would: each test opens a page through the harness, fills its fields,
// clicks submit, then checks the toasts, the recorded requests and the router's stack. Qt Test
// calls init() and cleanup() around each data row, so rows do not share a session, while the
// server, the temporary folder and the render folder live for the whole run. Replies are
// registered before the click that needs them.
class AfterSalesPagesTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Takes the server by reference, so it is declared after it: members are constructed in this
    // order and destroyed in reverse.
    porlu::test::AfterSalesPagesHarness m_harness{m_server};
    // Holds the files that the picker hands out; the folder is deleted with the test object.
    QTemporaryDir m_dir;
    // Lies outside the temporary folder, so the renders are still there after the run.
    QString m_out;

    // The messages since the last clear, oldest first. Comparing the whole list also proves that
    // no second message was shown.
    QStringList toasts() const { return m_harness.toasts.shown; }
    // Bottom of the stack first, so the page on screen is the last path.
    QStringList stackPaths()
    {
        QStringList paths;
        for (const auto &entry : m_harness.router().stack())
            paths.append(entry.data.path);
        return paths;
    }

    // Grabs the whole view; `page` serves just to check that the wanted page is on screen. A
    // failing QVERIFY here records the failure but returns from this helper alone, not from the
    // calling test.
    void render(QWidget *page, const QString &name)
    {
        QCoreApplication::processEvents();
        const QImage image = m_harness.view->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(QDir(m_out).filePath(name + u".png"_qs)));
        QVERIFY(page->isVisible());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Keeps files written through QStandardPaths in Qt's test locations, away from the user's
        // own data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // Next to the test binary, so the place does not depend on the working directory.
        m_out = QDir(QCoreApplication::applicationDirPath()).filePath(u"after_sales_renders"_qs);
        QVERIFY(QDir().mkpath(m_out));
    }

    void init()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        QVERIFY(m_harness.setUp());
        // Without this reset, the files chosen in one test would be offered again by the picker in
        // the next.
        m_harness.picker = {};
        m_harness.toasts.shown.clear();
    }

    void cleanup()
    {
        m_harness.tearDown();
        // A row may have switched to Chinese. Qt Test runs the next data function before init(),
        // and those functions read expected texts from the catalogue, so English must be back by
        // now.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // ---- the return request ----

    // The description is checked before the reason; neither failing check sends anything.
    void returnRequestChecks_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("reason"); // -1: none chosen
        QTest::addColumn<QString>("warning");
        // Spaces and a line break count as blank. The reason is valid here, so the description
        // alone causes the warning.
        QTest::newRow("blank description with a reason") << u"  \n "_qs << 0 << afterSalesTexts().refundDetailsRequired();
        QTest::newRow("no reason") << u"Broken"_qs << -1 << afterSalesTexts().refundReasonRequired();
        // Both checks would fail; the expected text is the description's, which pins down the
        // order of the two.
        QTest::newRow("neither") << QString() << -1 << afterSalesTexts().refundDetailsRequired();
    }
    // The click runs the checks at once, so the toast can be compared without waiting.
    void returnRequestChecks()
    {
        QFETCH(QString, description);
        QFETCH(int, reason);
        QFETCH(QString, warning);
        auto *page = m_harness.open<RefundRequestPage>(RefundRequestRoute(u"O1"_qs));
        QVERIFY(page);
        QCOMPARE(page->reasonField()->count(), 5);
        // No reason is preselected; the buyer has to choose, and the placeholder repeats the text
        // of the warning.
        QCOMPARE(page->reasonField()->currentIndex(), -1);
        QCOMPARE(page->reasonField()->placeholderText(), afterSalesTexts().refundReasonRequired());
        // With -1 the field is left as the page created it.
        if (reason >= 0)
            page->reasonField()->setCurrentIndex(reason);
        page->descriptionField()->setText(description);
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        QCOMPARE(toasts(), QStringList{warning});
        QVERIFY(!page->isSubmitting());
        // An empty request list proves nothing while a request could still be on its way, so the
        // barrier comes before that check.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(requestsTo(m_server, "/orders/O1/return").isEmpty());
    }

    // The body: the reason's wire value, the trimmed description and an empty list without images.
    void returnRequestBody_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("wire");
        // In the order of the combo box: the position in this list is also the index the test
        // selects. A new or moved reason has to be changed here too.
        const QStringList wires{u"NOT_AS_DESCRIBED"_qs, u"DAMAGED_OR_DEFECTIVE"_qs, u"WRONG_OR_MISSING_ITEM"_qs,
                                u"NOT_DELIVERED_OR_UNCLAIMABLE"_qs, u"OTHER"_qs};
        for (int i = 0; i < wires.size(); ++i)
            QTest::newRow(qPrintable(wires[i])) << i << wires[i];
    }
    void returnRequestBody()
    {
        QFETCH(int, reason);
        QFETCH(QString, wire);
        auto *page = m_harness.open<RefundRequestPage>(RefundRequestRoute(u"O1"_qs));
        QVERIFY(page);
        // Ties the visible text to the same index as the wire value, so a label cannot drift to
        // another reason unnoticed.
        QCOMPARE(page->reasonField()->itemText(reason),
                 ReturnReasonHelper::getLocalizedReasonText(afterSalesTexts(), ReturnReasonHelper::getAvailableReasons()[reason]));
        // The empty body is enough, as this test ends at the request and does not look at what the
        // page does next.
        m_server.onJson("POST", "/orders/O1/return", "");
        page->reasonField()->setCurrentIndex(reason);
        page->descriptionField()->setText(u"  Wrong colour \n"_qs);
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        // The request leaves asynchronously; QTRY_COMPARE keeps the event loop running until it
        // arrives or the time is up.
        QTRY_COMPARE(requestsTo(m_server, "/orders/O1/return").size(), 1);
        const Json body = porlu::test::jsonBodyOf(requestsTo(m_server, "/orders/O1/return").first());
        // For the last row this reads {"reason":"OTHER","description":"Wrong
        // colour","imageUrls":[]}: the blanks and the line break around the description are gone.
        const QByteArray expected =
            "{\"reason\":\"" + wire.toLatin1() + "\",\"description\":\"Wrong colour\",\"imageUrls\":[]}";
        QVERIFY2(afterSalesPagesSameJson(body, expected.constData()), body.dump().c_str());
    }

    // After a success the form is replaced by a fresh detail; back leads to the detail that opened the form.
    void returnRequestSuccessLandsOnAFreshDetail()
    {
        m_server.onJson("GET", "/orders/buyer/O1", detailOf(porlu::test::OrderWire("O1").status("DELIVERY_COMPLETED")));
        auto *opener = m_harness.open<UserOrderDetailPage>(UserOrderDetailRoute(u"O1"_qs));
        QVERIFY(opener);
        // A QPointer turns null if the page is destroyed, so the later comparisons never touch a
        // dangling pointer.
        QPointer<UserOrderDetailPage> first = opener;
        // The first load must be over before requests are counted, or it could be taken for the
        // reload.
        QTRY_COMPARE(first->shown(), LoadState::content);
        auto *page = m_harness.open<RefundRequestPage>(RefundRequestRoute(u"O1"_qs));
        QVERIFY(page);
        QCOMPARE(stackPaths(), QStringList({u"/home"_qs, u"/orders/O1"_qs, u"/orders/O1/refund/request"_qs}));
        // Index 1 chosen below stands for DAMAGED_OR_DEFECTIVE, so the record matches what the
        // form sends.
        const Json record = porlu::test::returnRecordWire({{"reason", "DAMAGED_OR_DEFECTIVE"}});
        m_server.onJson("POST", "/orders/O1/return", QByteArray::fromStdString(record.dump()));
        // Counted before the submit; the test then expects exactly one load more, made by the new
        // detail and not by the covered one.
        const int loads = requestsTo(m_server, "/orders/buyer/O1").size();
        page->reasonField()->setCurrentIndex(1);
        page->descriptionField()->setText(u"Cracked"_qs);
        // Past the guard's interval and loop window, as a person filling the form would be.
        QVERIFY(m_harness.auth.guardClock.passTheLoopWindow());
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        // The form's entry is gone and O1 is there twice: the detail that opened the form and the
        // new one above it.
        QTRY_COMPARE(stackPaths(), QStringList({u"/home"_qs, u"/orders/O1"_qs, u"/orders/O1"_qs}));
        QVERIFY(toasts().contains(afterSalesTexts().returnRequestSubmitted()));
        // The paths alone cannot tell the two details apart, so the instances are compared.
        auto *fresh = qobject_cast<UserOrderDetailPage *>(m_harness.view->currentPage());
        QVERIFY(fresh && fresh != first);
        QTRY_COMPARE(requestsTo(m_server, "/orders/buyer/O1").size(), loads + 1);
        QVERIFY(m_harness.router().pop());
        // The first page has survived under the form and is shown again, not rebuilt.
        QTRY_COMPARE(m_harness.view->currentPage(), static_cast<QWidget *>(first.data()));
    }

    // A refusal keeps the form as it was and shows the server's details.
    void returnRequestRefused()
    {
        auto *page = m_harness.open<RefundRequestPage>(RefundRequestRoute(u"O1"_qs));
        QVERIFY(page);
        // The reply carries both texts; the toast expected below is "details", not the more
        // general "message".
        m_server.onJson("POST", "/orders/O1/return", R"({"message":"Bad request","details":"Return window closed"})",
                        400);
        page->reasonField()->setCurrentIndex(3);
        page->descriptionField()->setText(u"Never came"_qs);
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        // Checked right after the click, before the event loop can deliver the reply: the page has
        // to be marked as busy synchronously.
        QVERIFY(page->isSubmitting());
        QTRY_VERIFY(!page->isSubmitting());
        QCOMPARE(toasts(), QStringList{u"Return window closed"_qs});
        QCOMPARE(m_harness.view->currentPage(), static_cast<QWidget *>(page));
        QCOMPARE(page->descriptionField()->text(), u"Never came"_qs);
        QCOMPARE(page->reasonField()->currentIndex(), 3);
        // A refused buyer can try again at once: the button is enabled and its text is back to the
        // normal one.
        QVERIFY(page->submitButton()->button()->isEnabled());
        QCOMPARE(page->submitButton()->button()->text(), afterSalesTexts().submitRequest());
    }

    // ---- the return shipping ----

    // The carrier reaches the server as its label in the buyer's language, or as the typed name.
    void returnShippingCompany_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("sent");
        // The code picks the carrier, but the label is what gets sent. The same sf_express
        // therefore reaches the server as "SF Express" here and as its Chinese name in the next
        // row.
        QTest::newRow("SF Express in English") << u"en"_qs << u"sf_express"_qs << QString() << u"SF Express"_qs;
        QTest::newRow("SF Express in Traditional Chinese")
            << u"zh_TW"_qs << u"sf_express"_qs << QString() << u"順豐速運"_qs;
        // An empty code leaves the selection alone, which shows that the preselected carrier is
        // sent without being touched.
        QTest::newRow("preselected Black Cat") << u"en"_qs << QString() << QString() << u"Black Cat Express"_qs;
        QTest::newRow("7-ELEVEN in Traditional Chinese")
            << u"zh_TW"_qs << u"seven_eleven"_qs << QString() << u"7-ELEVEN"_qs;
        QTest::newRow("Home Delivery Express") << u"en"_qs << u"pelican"_qs << QString() << u"Home Delivery Express"_qs;
        QTest::newRow("other, trimmed") << u"en"_qs << u"other"_qs << u"  Speedy Co  "_qs << u"Speedy Co"_qs;
    }
    void returnShippingCompany()
    {
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QFETCH(QString, typedName);
        QFETCH(QString, sent);
        // Set after init() has chosen English and before the page is opened, so the page is built
        // in this language.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        auto *page = m_harness.open<ReturnShippingPage>(ReturnShippingRoute(u"O1"_qs));
        QVERIFY(page);
        QCOMPARE(page->carrierField()->count(), 13);
        QCOMPARE(page->selectedCompany().code(), u"black_cat"_qs);
        // isHidden() asks for the widget's own state, so it does not pass merely because a parent
        // is not shown.
        QVERIFY(page->carrierNameField()->isHidden());
        // Looked up by the stored code, since the visible text changes with the language.
        if (!code.isEmpty())
            page->carrierField()->setCurrentIndex(page->carrierField()->findData(code));
        QCOMPARE(page->carrierNameField()->isVisible(), code == u"other");
        if (!typedName.isEmpty())
            page->carrierNameField()->setText(typedName);
        page->trackingNumberField()->setText(u" TW123 "_qs);
        m_server.onJson("POST", "/orders/O1/return/shipping", "");
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_server, "/orders/O1/return/shipping").size(), 1);
        const Json body = porlu::test::jsonBodyOf(requestsTo(m_server, "/orders/O1/return/shipping").first());
        // A missing key falls back to an empty string, so it ends as a failed comparison with both
        // values printed.
        QCOMPARE(QString::fromStdString(body.value("shippingCompany", std::string())), sent);
        QCOMPARE(QString::fromStdString(body.value("trackingNumber", std::string())), u"TW123"_qs);
    }

    // The checks: tracking number first, then the typed name of "other".
    void returnShippingChecks_data()
    {
        QTest::addColumn<QString>("tracking");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("warning");
        // The tracking number is valid, so this row gets past the first check and reaches the one
        // for the name.
        QTest::newRow("blank name of other") << u"TW1"_qs << u"   "_qs << afterSalesTexts().returnCarrierNameHint();
        // Both fields are blank and the tracking number's warning is expected, which fixes the
        // order of the checks.
        QTest::newRow("no tracking number and no name")
            << u" "_qs << QString() << afterSalesTexts().returnTrackingNumberRequired();
    }
    void returnShippingChecks()
    {
        QFETCH(QString, tracking);
        QFETCH(QString, typedName);
        QFETCH(QString, warning);
        auto *page = m_harness.open<ReturnShippingPage>(ReturnShippingRoute(u"O1"_qs));
        QVERIFY(page);
        // Chosen before the name is typed: the name field belongs to "other" and is hidden for the
        // preselected carrier.
        page->carrierField()->setCurrentIndex(page->carrierField()->findData(u"other"_qs));
        page->carrierNameField()->setText(typedName);
        page->trackingNumberField()->setText(tracking);
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        // One warning per attempt: the first failing check ends it.
        QCOMPARE(toasts(), QStringList{warning});
        QVERIFY(!page->isSubmitting());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(requestsTo(m_server, "/orders/O1/return/shipping").isEmpty());
    }

    // A blank note is sent as null, a note otherwise trimmed; a success closes the page.
    void returnShippingNoteAndClose_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QByteArray>("remark");
        // The column holds a piece of JSON that is pasted into the expected body, hence the bare
        // null here and the quotes inside the next row's string.
        QTest::newRow("blank note") << u"  \n "_qs << QByteArray("null");
        QTest::newRow("note") << u"  Left at the counter \n"_qs << QByteArray("\"Left at the counter\"");
    }
    void returnShippingNoteAndClose()
    {
        QFETCH(QString, note);
        QFETCH(QByteArray, remark);
        auto *page = m_harness.open<ReturnShippingPage>(ReturnShippingRoute(u"O1"_qs));
        QVERIFY(page);
        // The page is destroyed when it closes; the QPointer turning null is the sign the test
        // waits for.
        QPointer<ReturnShippingPage> shown = page;
        page->carrierField()->setCurrentIndex(page->carrierField()->findData(u"hct"_qs));
        page->trackingNumberField()->setText(u"HCT-9"_qs);
        page->noteField()->setText(note);
        m_server.onJson("POST", "/orders/O1/return/shipping", "");
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        QTRY_VERIFY(!shown);
        // The page was opened straight from home, so closing it leaves just that entry.
        QCOMPARE(stackPaths(), QStringList{u"/home"_qs});
        QCOMPARE(toasts(), QStringList{afterSalesTexts().returnShippingInfoUpdated()});
        const Json body = porlu::test::jsonBodyOf(requestsTo(m_server, "/orders/O1/return/shipping").first());
        const QByteArray expected =
            "{\"trackingNumber\":\"HCT-9\",\"shippingCompany\":\"HCT Logistics\",\"remark\":" + remark + "}";
        // Compares the whole body, so an additional key, or a remark left out instead of sent as
        // null, also fails.
        QVERIFY2(afterSalesPagesSameJson(body, expected.constData()), body.dump().c_str());
    }

    // Another carrier empties the typed name; back on "other" the field is empty again.
    void returnShippingOtherNameIsEmptiedByAnotherCarrier()
    {
        auto *page = m_harness.open<ReturnShippingPage>(ReturnShippingRoute(u"O1"_qs));
        QVERIFY(page);
        QComboBox *carrier = page->carrierField();
        carrier->setCurrentIndex(carrier->findData(u"other"_qs));
        QVERIFY(page->carrierNameField()->isVisible());
        // Typed key by key into the inner line edit, the way a buyer's input arrives, and not set
        // through the field.
        QTest::keyClicks(page->carrierNameField()->lineEdit(), u"Speedy"_qs);
        QCOMPARE(page->carrierNameField()->text(), u"Speedy"_qs);
        // This change does the emptying. Returning to "other" afterwards shows that the old name
        // was dropped and not just hidden.
        carrier->setCurrentIndex(carrier->findData(u"hct"_qs));
        QCOMPARE(page->selectedCompany().code(), u"hct"_qs);
        QVERIFY(page->carrierNameField()->isHidden());
        carrier->setCurrentIndex(carrier->findData(u"other"_qs));
        QVERIFY(page->carrierNameField()->isVisible());
        QCOMPARE(page->carrierNameField()->text(), QString());
    }

    // A refusal keeps the page open with its content.
    void returnShippingRefused()
    {
        auto *page = m_harness.open<ReturnShippingPage>(ReturnShippingRoute(u"O1"_qs));
        QVERIFY(page);
        // This reply has no "details", so the toast falls back to "message"; compare
        // returnRequestRefused(), where both are present.
        m_server.onJson("POST", "/orders/O1/return/shipping", R"({"message":"The return has not been approved"})", 400);
        // Enough to pass the checks, as the preselected carrier needs no typed name.
        page->trackingNumberField()->setText(u"BC-1"_qs);
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        QTRY_VERIFY(!page->isSubmitting());
        QCOMPARE(toasts(), QStringList{u"The return has not been approved"_qs});
        QCOMPARE(m_harness.view->currentPage(), static_cast<QWidget *>(page));
        QCOMPARE(page->trackingNumberField()->text(), u"BC-1"_qs);
    }

    // ---- the dispute request ----

    // 1000 characters fit; the field takes no 1001st.
    void disputeDescriptionLimit()
    {
        auto *page = m_harness.open<DisputeRequestPage>(DisputeRequestRoute(u"O1"_qs));
        QVERIFY(page);
        AppTextField *field = page->descriptionField();
        // One short of the limit, so the next key is the last that fits and the one after it is
        // the first that does not.
        field->setText(QString(999, u'a'));
        QPlainTextEdit *editor = field->textEdit();
        // The keys must land at the end: the comparison below expects the 999 letters first and
        // then the "b".
        editor->moveCursor(QTextCursor::End);
        QTest::keyClick(editor, 'b');
        QCOMPARE(field->text().size(), 1000);
        QCOMPARE(field->counter()->text(), u"1000/1000"_qs);
        QTest::keyClick(editor, 'c');
        // Checks the content and not just the length. A field that dropped an old character to
        // make room for "c" would still have 1000.
        QCOMPARE(field->text(), QString(999, u'a') + u'b');
        QCOMPARE(field->counter()->text(), u"1000/1000"_qs);
        // Reaching the limit is no error; further input is simply not taken.
        QVERIFY(!field->errorText());
        m_server.onJson("POST", "/disputes", QByteArray::fromStdString(porlu::test::disputeWire().dump()));
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_server, "/disputes").size(), 1);
        const Json body = porlu::test::jsonBodyOf(requestsTo(m_server, "/disputes").first());
        // The full 1000 characters also arrive at the server, so nothing is cut on the way.
        QCOMPARE(QString::fromStdString(body.value("description", std::string())).size(), 1000);
    }

    // Blanks show the field's error on submit only, and send nothing.
    void disputeBlankDescription()
    {
        auto *page = m_harness.open<DisputeRequestPage>(DisputeRequestRoute(u"O1"_qs));
        QVERIFY(page);
        page->descriptionField()->setText(u"   \n  "_qs);
        // Filling the field with blanks does not validate it yet; the error comes with the click.
        QVERIFY(!page->descriptionField()->errorText());
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        // value_or() makes a missing error compare as an empty string, which prints a readable
        // failure.
        QCOMPARE(page->descriptionField()->errorText().value_or(QString()), afterSalesTexts().disputeDescriptionRequired());
        // The stored error text alone would not prove that the buyer sees it, so the label is
        // checked as well.
        auto *error = page->descriptionField()->findChild<QLabel *>(u"appTextFieldError"_qs);
        QVERIFY(error && error->isVisible());
        QVERIFY(!page->isSubmitting());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(requestsTo(m_server, "/disputes").isEmpty());
        // Evaluated again on the next attempt.
        page->descriptionField()->setText(u"Empty box"_qs);
        m_server.onJson("POST", "/disputes", QByteArray::fromStdString(porlu::test::disputeWire().dump()));
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        // The old error is gone as soon as the click has been handled, without waiting for the
        // reply.
        QVERIFY(!page->descriptionField()->errorText());
        QTRY_COMPARE(requestsTo(m_server, "/disputes").size(), 1);
    }

    // Opened from the detail of a rejected return: the created dispute closes the page with true, and the
    // detail reloads and confirms.
    void disputeCreatedFromTheOrderDetail()
    {
        // An hour before now, worked out at run time, so the rejection is recent whenever the test
        // runs.
        const QString recent = QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODate);
        m_server.onJson(
            "GET", "/orders/buyer/O1",
            detailOf(porlu::test::OrderWire("O1").status("RETURN_REJECTED").with("updatedAt", recent.toStdString())));
        // The buyer has no dispute yet; the detail is opened with this answer already in place.
        m_server.onJson("POST", "/disputes/buyer/search", R"({"content":[],"numberOfElements":0})");
        auto *detail = m_harness.open<UserOrderDetailPage>(UserOrderDetailRoute(u"O1"_qs));
        QVERIFY(detail);
        QTRY_COMPARE(detail->shown(), LoadState::content);
        QPushButton *open = nullptr;
        // Looked up again on each try, since the button may appear or become enabled later than
        // the page's content. The inner parentheses make the assignment itself the condition.
        QTRY_VERIFY((open = detail->actionsCard()->findChild<QPushButton *>(u"orderAction_createDispute"_qs))
                    && open->isEnabled());
        // Opening the detail was a navigation a moment ago, and the guard could refuse the one
        // this click starts.
        QVERIFY(m_harness.auth.guardClock.letTheGuardRest());
        QTest::mouseClick(open, Qt::LeftButton);
        DisputeRequestPage *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<DisputeRequestPage *>(m_harness.view->currentPage())));
        QCOMPARE(page->orderId(), u"O1"_qs);
        // Taken while the dispute page covers the detail, so the one extra load expected later is
        // the reload after closing.
        const int loads = requestsTo(m_server, "/orders/buyer/O1").size();
        m_server.onJson("POST", "/disputes", QByteArray::fromStdString(porlu::test::disputeWire().dump()));
        page->descriptionField()->setText(u"  The seller kept my money  "_qs);
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        // The same detail instance comes back, unlike after a return request, where a new detail
        // replaces the form.
        QTRY_COMPARE(m_harness.view->currentPage(), static_cast<QWidget *>(detail));
        QTRY_COMPARE(requestsTo(m_server, "/orders/buyer/O1").size(), loads + 1);
        // The last toast is the one that counts. While the list is empty the index is -1, for
        // which value() gives an empty string instead of failing.
        QTRY_COMPARE(toasts().value(toasts().size() - 1), afterSalesTexts().disputeCreatedSuccessfully());
        const Json body = porlu::test::jsonBodyOf(requestsTo(m_server, "/disputes").first());
        QVERIFY2(afterSalesPagesSameJson(body,
                                         R"({"orderId":"O1","description":"The seller kept my money","imageUrls":[]})"),
                 body.dump().c_str());
    }

    // A refusal keeps the description and the images.
    void disputeRefused()
    {
        // A marker for the route's result: still the same at the end, it shows that a refused
        // dispute does not hand a result back.
        QVariant result = u"untouched"_qs;
        auto *page = m_harness.open<DisputeRequestPage>(DisputeRequestRoute(u"O1"_qs), &result);
        QVERIFY(page);
        // The upload's answer names an address on the fake server, so the page has no reason to
        // reach outside it for the picture.
        const QString stored = m_server.url(u"/stored/kept.png"_qs).toString();
        m_server.on("POST", "/files/upload", porlu::test::uploadAnswer(stored));
        m_harness.picker.answer = QStringList{porlu::test::writeEvidenceFile(m_dir, u"kept.png"_qs, 512)};
        QTest::mouseClick(page->evidenceImages()->addButton(), Qt::LeftButton);
        // The upload must have ended before the submit, or the image would not yet be part of the
        // form.
        QTRY_COMPARE(page->evidenceImages()->uploadedImageUrls(), QStringList{stored});
        m_server.onJson("POST", "/disputes", R"({"details":"A dispute is already open"})", 409);
        page->descriptionField()->setText(u"Nobody answers"_qs);
        // Drops whatever the upload may have shown, so the exact comparison below sees the refusal
        // alone.
        m_harness.toasts.shown.clear();
        QTest::mouseClick(page->submitButton()->button(), Qt::LeftButton);
        QTRY_VERIFY(!page->isSubmitting());
        QCOMPARE(toasts(), QStringList{u"A dispute is already open"_qs});
        QCOMPARE(m_harness.view->currentPage(), static_cast<QWidget *>(page));
        QCOMPARE(page->descriptionField()->text(), u"Nobody answers"_qs);
        // The uploaded image is kept with its address, so a second attempt needs no new upload.
        QCOMPARE(page->evidenceImages()->uploadedImageUrls(), QStringList{stored});
        QCOMPARE(result.toString(), u"untouched"_qs);
    }

    // ---- renders ----

    void renders_data()
    {
        QTest::addColumn<QString>("kind");
        // The number of pictures for the return and dispute pages. For shipping it is a mere
        // switch: above 0 selects another carrier.
        QTest::addColumn<int>("images");
        QTest::newRow("return request") << u"return"_qs << 0;
        QTest::newRow("return request with images") << u"return"_qs << 3;
        QTest::newRow("dispute request") << u"dispute"_qs << 0;
        QTest::newRow("dispute request with images") << u"dispute"_qs << 2;
        QTest::newRow("return shipping") << u"shipping"_qs << 0;
        QTest::newRow("return shipping with another carrier") << u"shipping"_qs << 1;
    }
    // Opens the page of the row, fills it when `images` is above 0 and saves what the view shows.
    // It compares no pixels; the test fails if a step on the way does.
    void renders()
    {
        QFETCH(QString, kind);
        QFETCH(int, images);
        QWidget *page = nullptr;
        if (kind == u"return")
            page = m_harness.open<RefundRequestPage>(RefundRequestRoute(u"SO20279"_qs));
        else if (kind == u"dispute")
            page = m_harness.open<DisputeRequestPage>(DisputeRequestRoute(u"SO20279"_qs));
        else
            page = m_harness.open<ReturnShippingPage>(ReturnShippingRoute(u"SO20279"_qs));
        QVERIFY(page);
        // The carrier is set first, so the name field is on screen when the picture is taken.
        if (kind == u"shipping" && images > 0) {
            auto *shipping = qobject_cast<ReturnShippingPage *>(page);
            shipping->carrierField()->setCurrentIndex(shipping->carrierField()->findData(u"other"_qs));
            shipping->carrierNameField()->setText(u"Speedy Co"_qs);
            shipping->trackingNumberField()->setText(u"SP-20260201"_qs);
        }
        // Null on a page without an evidence section, in which case the whole upload part is
        // skipped.
        auto *section = page->findChild<EvidenceImageSection *>();
        if (section && images > 0) {
            // One colour for each picture, so a row can ask for at most three images; a larger
            // number would read past the list.
            const QList<QColor> colours{QColor(0x3949AB), QColor(0x00897B), QColor(0xF4511E)};
            QStringList paths;
            for (int i = 0; i < images; ++i) {
                const QByteArray picture = "/stored/render" + QByteArray::number(i) + ".png";
                porlu::test::CannedReply png;
                png.body = pngBytes(colours[i]);
                png.contentType = "image/png";
                m_server.on("GET", picture, png);
                // One upload answer is queued per file, each with its own address. For i = 1 the
                // answer points to /stored/render1.png, which the GET reply above serves.
                m_server.enqueue("POST", "/files/upload",
                                 porlu::test::uploadAnswer(m_server.url(QString::fromLatin1(picture)).toString()));
                paths.append(porlu::test::writeEvidenceFile(m_dir, u"render%1.png"_qs.arg(i), 1024));
            }
            // All files are handed over in one pick, so a single click on the add button starts
            // the uploads.
            m_harness.picker.answer = paths;
            QTest::mouseClick(section->addButton(), Qt::LeftButton);
            QTRY_COMPARE(section->uploadedImageUrls().size(), images);
            QTRY_VERIFY(!section->isUploading());
            const auto pictures = section->findChildren<CachedNetworkImage *>();
            QCOMPARE(pictures.size(), images);
            // An uploaded address does not mean the picture is drawn yet. Without this wait the
            // render could show placeholders.
            for (CachedNetworkImage *picture : pictures)
                QTRY_COMPARE(picture->state(), CachedNetworkImage::State::loaded);
        }
        // The rows without images keep the form empty, so both the untouched and the filled state
        // are rendered.
        if (auto *refund = qobject_cast<RefundRequestPage *>(page); refund && images > 0) {
            refund->reasonField()->setCurrentIndex(1);
            refund->descriptionField()->setText(u"The lid arrived cracked and the tea leaked."_qs);
        }
        // The row's name becomes the file name: "return request with images" is saved as
        // return_request_with_images.png. Two rows with the same name would overwrite each other.
        QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        render(page, name);
    }
};

// Supplies main() with the application object. The moc file is included after it because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(AfterSalesPagesTest)
#include "tst_after_sales_pages.moc"
