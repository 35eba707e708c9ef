// The store application against the fake server: each field's rule at its boundaries, checked only when
// submitted; the request as the server receives it; a second press while one is in flight; success forcing
// the profile and leaving only the workspace on the stack; the failure card, which keeps the newest failure;
// and a page closed while its request is out.
#include "seller_tools_test_support.h"

#include "features/seller/presentation/application/seller_application_page.h"

#include "api_barrier.h"

#include "core/auth/auth_service.h"
#include "core/router/open_route.h"
#include "core/seller/presentation/widgets/seller_layout.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_widgets.h"

#include "porlu/api/api/stores_api.h"
#include "porlu/api/json_parse.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::runTask;
using Field = SellerApplicationPage::Field;

// The macro has to stand at global scope, outside the unnamed namespace below. QTest needs the
// metatype to store the enum in the "field" column and to read it back with QFETCH.
Q_DECLARE_METATYPE(SellerApplicationPage::Field)

namespace {

const QByteArray kSellerApplicationPageCreate = "/stores/create";
const QByteArray kMe = "/auth/me";

// A signed-in account without a store.
const QByteArray kBuyerProfile = R"({"id":42,"username":"ming","role":"USER","unreadMessageCount":0})";
// Differs from kBuyerProfile only in storeName, so a profile that carries the name can only have
// come from a request answered after the application.
const QByteArray kOwnerProfile =
    R"({"id":42,"username":"ming","role":"USER","storeName":"Ming's Corner","unreadMessageCount":0})";
const QByteArray kCreatedStore = R"({"id":42,"name":"Ming's Corner","isActive":true})";

// QString counts UTF-16 units, so repeated(49) + kEmoji is 49 + 2 = 51 units long although it
// shows 50 characters. The length rows in fieldRules_data() rest on this.
QString repeated(int count, QChar c = u'a')
{
    return QString(count, c);
}

// One character outside the Basic Multilingual Plane: two UTF-16 units.
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

} // namespace

// Each test starts from a harness signed in as an account without a store. It opens the page
// either alone, when only the form matters, or through the router, when the stack matters; it then
// scripts the server's replies, clicks the real button and compares what the page shows with what
// the server recorded.
class SellerApplicationPageTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerWorkspaceHarness m_h;
    // Stays null in tests that go through the router, which hold only a raw pointer to the page.
    // Declared after m_h, so it is also destroyed before the harness whose services it uses.
    std::unique_ptr<SellerApplicationPage> m_page; // built alone, outside the router
    porlu::test::RecordingErrorPresenter m_presenter;

    // Looks everything up in the harness at each call, so a page gets the same StoresApi,
    // AuthService and router that the test inspects afterwards.
    SellerApplicationServices services()
    {
        return SellerApplicationServices{.stores = m_h.locator().get<porlu::api::StoresApi>(),
                                         .auth = m_h.locator().get<AuthService>(),
                                         .router = m_h.router()};
    }

    // Returns null when the window is never exposed. QVERIFY contains a bare return and cannot be
    // used in a function with a result, so each caller has to check the pointer itself.
    SellerApplicationPage *openAlone()
    {
        m_page = std::make_unique<SellerApplicationPage>(services());
        m_page->resize(820, 1400);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get()) ? m_page.get() : nullptr;
    }

    // On the router over another page, as the profile opens it.
    SellerApplicationPage *openThroughTheRouter()
    {
        // The chat list goes underneath so that the form can be popped, and so that a success
        // which clears the whole stack can be told from one that only replaces the top page.
        QList<PageRouteInfo> stack;
        stack.append(ChatSessionListRoute());
        if (!runTask(m_h.router().replaceAll(stack)).ok() || !m_h.rest())
            return nullptr;
        // Gives back no page to work with, so the page is found by polling shownApplication(). The
        // lambda stores it in the local pointer, which is read only after the wait has succeeded.
        openRoute(m_h.router(), SellerApplicationRoute(), u"test"_qs);
        SellerApplicationPage *page = nullptr;
        // The guard drops a navigation too close behind another; a person filling in the form takes longer.
        return porlu::test::waitFor([&] { return (page = shownApplication()) != nullptr; }) && m_h.rest() ? page
                                                                                                          : nullptr;
    }

    // Null when there is no view or when another kind of page is on top. Comparing the result with
    // an earlier pointer shows that the very same page is still displayed, not a rebuilt one.
    SellerApplicationPage *shownApplication() const
    {
        return m_h.view ? qobject_cast<SellerApplicationPage *>(m_h.view->currentPage()) : nullptr;
    }

    // The list index is cast to Field, so the texts must follow the enum's order: name,
    // description, address, phone, email, hours. A shorter list leaves the remaining fields
    // untouched. A change to the enum's order also has to reach validTexts() and the labels in
    // theFormIsShownAtOnceWithNothingLoaded().
    static void fill(SellerApplicationPage *page, const QList<QString> &texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            page->field(Field(i))->setText(texts.at(i));
    }

    // Passes every rule. The blanks around the name, address and hours are deliberate: the request
    // must arrive without them, while the fields must still hold them after a failure. The empty
    // email covers the optional field.
    static QList<QString> validTexts()
    {
        return {u"  Ming's Corner  "_qs,
                u"Tea and cups"_qs,
                u" 台北市大安區復興南路一段 100 號 "_qs,
                u"+886 (2) 2700-1234"_qs,
                u""_qs,
                u"  Mon-Fri 9:00-18:00 "_qs};
    }

    // The click is handled before this returns, so field errors can be compared on the next line.
    // Whatever depends on the server's answer still has to be waited for.
    static void submit(SellerApplicationPage *page) { QTest::mouseClick(page->submitButton(), Qt::LeftButton); }

    // Gives an empty string while there is no card, so QTRY_COMPARE can poll it from the moment of
    // the click without a null check.
    static QString cardText(SellerApplicationPage *page)
    {
        QWidget *card = page->errorCard();
        auto *label = card ? card->findChild<QLabel *>(u"frontstageStatePanelMessage"_qs) : nullptr;
        return label ? label->text() : QString();
    }

    // Returns a snapshot, not a live list, so it must be called again on each poll. Check the size
    // before taking first() or last(), which need a non-empty list.
    QList<porlu::test::RecordedRequest> creates() const
    {
        return porlu::test::requestsTo(m_h.server, kSellerApplicationPageCreate);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }

    // Runs before every test and every data row. The requests are cleared last, so those made
    // while the harness starts are not counted as the test's own.
    void init()
    {
        QVERIFY(m_h.start(1200, kBuyerProfile));
        ErrorDisplayHelper::setPresenter(&m_presenter);
        m_h.server.clearRequests();
    }

    // The order matters: the page goes first because it works with the harness's services, then
    // the presenter is unset so the helper keeps no pointer to this object's member, and the
    // harness stops last.
    void cleanup()
    {
        m_page.reset();
        ErrorDisplayHelper::setPresenter(nullptr);
        m_h.stop();
    }

    void theFormIsShownAtOnceWithNothingLoaded()
    {
        SellerApplicationPage *page = openAlone();
        QVERIFY(page);
        const auto &l = porlu::test::catalog();
        QCOMPARE(page->findChild<SellerLayout *>()->title(), l.becomeSeller());
        QCOMPARE(porlu::test::shownText(page, u"sellerApplicationHeading"_qs), l.createYourStore());
        QCOMPARE(porlu::test::shownText(page, u"sellerApplicationSectionTitle"_qs), l.storeInfo());
        QCOMPARE(porlu::test::shownText(page, u"sellerApplicationNotesText"_qs), l.applicationNotesText());
        QVERIFY(!page->errorCard());
        const QList<QString> labels{
            l.storeName(),     l.storeDescriptionLabel(), l.businessAddressRequiredMessage(), l.contactPhoneRequired2(),
            l.emailOptional(), l.businessHoursLabel()};
        // Walks the fields in enum order. A label moved in the list above, or a field moved in the
        // enum, fails here.
        for (int i = 0; i < labels.size(); ++i) {
            AppTextField *field = page->field(Field(i));
            QVERIFY(field);
            // A field has either a line edit or, when it takes several lines, a text edit. The
            // cast gives both branches of the conditional the common type QWidget*.
            QCOMPARE(
                (field->lineEdit() ? static_cast<QWidget *>(field->lineEdit()) : field->textEdit())->accessibleName(),
                labels.at(i));
        }
        QVERIFY(page->field(Field::description)->textEdit()); // three lines
        QCOMPARE(page->submitButton()->text(), l.submitApplication());
        QCOMPARE(page->submitButton()->height(), 50);
        // Typing checks nothing.
        page->field(Field::storeName)->setText(u"A"_qs);
        // One character is below the minimum of two, so an error would appear here if the rule ran
        // while typing.
        QVERIFY(!page->field(Field::storeName)->errorText());
        QVERIFY(porlu::test::requestsTo(m_h.server, kSellerApplicationPageCreate).isEmpty());
    }

    // Lengths are tested on both sides of each limit: the name takes 2 to 50 units, the
    // description up to 200, the hours up to 100. The email rows accept a last label of 2 or 4
    // letters and refuse one of 6; they do not settle what happens at 5.
    void fieldRules_data()
    {
        const auto &l = porlu::test::catalog();
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: passes
        // Three blanks would satisfy the minimum length, yet the expected message is the one for a
        // missing name: blanks alone count as empty.
        QTest::newRow("name blank") << Field::storeName << u"   "_qs << l.storeNameRequired2();
        QTest::newRow("name 1") << Field::storeName << u"A"_qs << l.storeNameMinLength();
        QTest::newRow("name 2 with blanks around") << Field::storeName << u"  AB  "_qs << QString();
        QTest::newRow("name 50") << Field::storeName << repeated(50) << QString();
        QTest::newRow("name 51") << Field::storeName << repeated(51) << l.storeNameMaxLength();
        // A single visible character passes the minimum of two because its two UTF-16 units are
        // counted. In the next row the same counting gives 49 + 2 = 51 and breaks the maximum.
        QTest::newRow("name one emoji is two") << Field::storeName << kEmoji << QString();
        QTest::newRow("name 49 and an emoji") << Field::storeName << repeated(49) + kEmoji << l.storeNameMaxLength();
        QTest::newRow("description empty") << Field::description << QString() << QString();
        QTest::newRow("description 200") << Field::description << repeated(200) << QString();
        QTest::newRow("description 201") << Field::description << repeated(201) << l.storeDescriptionMaxLength();
        QTest::newRow("description 199 and an emoji")
            << Field::description << repeated(199) + kEmoji << l.storeDescriptionMaxLength();
        QTest::newRow("address blank") << Field::address << u"  "_qs << l.storeAddressRequired();
        QTest::newRow("address") << Field::address << u"Taipei"_qs << QString();
        QTest::newRow("phone blank") << Field::phone << u" "_qs << l.contactPhoneRequired2();
        QTest::newRow("phone plus, parentheses, hyphens, blanks")
            << Field::phone << u"+886 (2) 2700-1234"_qs << QString();
        QTest::newRow("phone digits") << Field::phone << u"0912345678"_qs << QString();
        QTest::newRow("phone with letters") << Field::phone << u"0912-ABC-678"_qs << l.enterValidPhone();
        // Unicode classes these characters as digits, so a check built on QChar::isDigit() would
        // accept them. The rule takes ASCII digits only.
        QTest::newRow("phone full-width digits") << Field::phone << u"０９１２"_qs << l.enterValidPhone();
        // The email is optional, and blanks alone are treated as no email, not as a malformed one.
        QTest::newRow("email empty") << Field::email << u"  "_qs << QString();
        QTest::newRow("email last label 2") << Field::email << u"ming@shop.tw"_qs << QString();
        QTest::newRow("email last label 4") << Field::email << u"ming.li-x@mail.shop.info"_qs << QString();
        QTest::newRow("email last label 6") << Field::email << u"ming@shop.museum"_qs << l.enterValidEmail();
        QTest::newRow("email no dot after at") << Field::email << u"ming@localhost"_qs << l.enterValidEmail();
        QTest::newRow("email with plus") << Field::email << u"ming+shop@example.com"_qs << l.enterValidEmail();
        QTest::newRow("email non-ASCII letter") << Field::email << u"müller@example.com"_qs << l.enterValidEmail();
        QTest::newRow("hours 100") << Field::businessHours << repeated(100) << QString();
        QTest::newRow("hours 101") << Field::businessHours << repeated(101) << l.businessHoursMaxLength();
    }
    void fieldRules()
    {
        QFETCH(Field, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        SellerApplicationPage *page = openAlone();
        QVERIFY(page);
        page->field(field)->setText(text);
        submit(page);
        // No error is mapped to an empty string, which is how the data table marks a text that
        // passes.
        QCOMPARE(page->field(field)->errorText().value_or(QString()), message);
        // The rule gets the raw text, blanks included, and must agree with the page. Handling of
        // surrounding blanks therefore belongs inside the rule and not only in the code that
        // submits.
        QCOMPARE(SellerApplicationPage::ruleMessage(field, text).value_or(QString()), message);
        // The shown error line is the rule's message.
        auto *line = page->field(field)->findChild<QLabel *>(u"appTextFieldError"_qs);
        // Visibility is asked relative to the page, so the answer does not depend on the state of
        // the window itself.
        QCOMPARE(line->isVisibleTo(page), !message.isEmpty());
        // The other fields are empty, so at least the name stops the form: nothing is sent.
        QVERIFY(!page->isSubmitting());
        // In the rows that fill in a valid name, the empty address and phone still stop the form.
        // The barrier is crossed before looking, because a request sent by mistake might not have
        // reached the server yet and a bare check would then pass too early.
        auto barrier = porlu::test::apiBarrier(m_h.server);
        QVERIFY(barrier.cross());
        QVERIFY(barrier.before(kSellerApplicationPageCreate).isEmpty());
    }

    // Fixes the difference between empty and absent: an email left blank is sent as "", settings
    // the form does not offer are sent as null, and the shipping companies as an empty array.
    void theBodyAsTheServerReceivesIt()
    {
        m_h.server.onJson("POST", kSellerApplicationPageCreate, kCreatedStore);
        SellerApplicationPage *page = openAlone();
        QVERIFY(page);
        fill(page, validTexts());
        submit(page);
        QTRY_COMPARE(creates().size(), qsizetype(1));
        const Json body = porlu::api::parseJson(creates().first().body);
        const Json expected = {{"name", "Ming's Corner"},
                               {"description", "Tea and cups"},
                               {"address", "台北市大安區復興南路一段 100 號"},
                               {"phone", "+886 (2) 2700-1234"},
                               {"email", ""},
                               {"businessHours", "Mon-Fri 9:00-18:00"},
                               {"logoUrl", nullptr},
                               {"logoDescription", nullptr},
                               {"coverImageUrl", nullptr},
                               {"coverDescription", nullptr},
                               {"supportedShippingCompanies", Json::array()},
                               {"defaultShippingFee", nullptr},
                               {"freeShippingThreshold", nullptr},
                               {"shippingDescription", nullptr},
                               {"shippingPreparationHours", nullptr},
                               {"estimatedDeliveryDays", nullptr},
                               {"supportsScheduledShipping", nullptr},
                               {"shippingDateRange", nullptr}};
        // Comparing the dumped texts covers the whole object at once, so a missing, extra or
        // wrongly null member fails, and QCOMPARE prints both bodies.
        QCOMPARE(QString::fromStdString(body.dump()), QString::fromStdString(expected.dump()));
        QCOMPARE(creates().first().method, QByteArray("POST"));
        QVERIFY(creates().first().header("Authorization").startsWith("Bearer "));
    }

    void aSecondPressWhileSubmittingSendsNothingAndSaysSo()
    {
        // The last argument holds the reply back until releaseHeldReplies(), which keeps the page
        // in its submitting state for as long as the checks need.
        m_h.server.on("POST", kSellerApplicationPageCreate, porlu::test::sellerReply(kCreatedStore, 200, true));
        SellerApplicationPage *page = openAlone();
        QVERIFY(page);
        fill(page, validTexts());
        submit(page);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(page->isSubmitting());
        // The button has to stay enabled, since a disabled one would swallow the second click and
        // the "submitting" toast could never appear.
        QVERIFY(page->submitButton()->isEnabled());
        QCOMPARE(page->submitButton()->text(), QString());
        QVERIFY(page->findChild<ProgressSpinner *>(u"sellerApplicationSpinner"_qs)->isVisibleTo(page));
        QCOMPARE(porlu::test::shownText(page, u"sellerApplicationSubmittingLabel"_qs),
                 porlu::test::catalog().submittingLabel());

        submit(page);
        QCOMPARE(porlu::test::toastShown(page), porlu::test::catalog().submitting());
        auto barrier = porlu::test::apiBarrier(m_h.server);
        QVERIFY(barrier.cross());
        QCOMPARE(barrier.before(kSellerApplicationPageCreate).size(), qsizetype(1));
        m_h.server.releaseHeldReplies();
        // Lets the first submission run to its end before cleanup() destroys the page.
        QTRY_VERIFY(!page->isSubmitting());
    }

    void successForcesTheProfileAndLeavesOnlyTheWorkspace()
    {
        SellerApplicationPage *page = openThroughTheRouter();
        QVERIFY(page);
        QCOMPARE(m_h.router().stackNames(), (QStringList{u"ChatSessionListRoute"_qs, u"SellerApplicationRoute"_qs}));
        m_h.server.onJson("POST", kSellerApplicationPageCreate, kCreatedStore);
        // The profile answers only when the test says so: the workspace must wait for it.
        m_h.server.on("GET", kMe, porlu::test::sellerReply(kOwnerProfile, 200, true));
        // Counted as a difference, because opening the page through the router may already have
        // asked for the profile.
        const qsizetype profilesBefore = porlu::test::requestsTo(m_h.server, kMe).size();
        fill(page, validTexts());
        submit(page);
        // The create reply is not held, so the one held reply is the profile's. At this point the
        // store exists and the page is waiting for the refresh, which is why the form must still
        // be on top.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QCOMPARE(porlu::test::requestsTo(m_h.server, kMe).size(), profilesBefore + 1);
        QCOMPARE(creates().size(), qsizetype(1));
        QCOMPARE(shownApplication(), page);
        QCOMPARE(m_h.router().currentRouteName(), u"SellerApplicationRoute"_qs);

        // Replaced before the release, so that profile requests made by the workspace afterwards
        // are answered at once and not held as well.
        m_h.server.on("GET", kMe, porlu::test::sellerReply(kOwnerProfile));
        m_h.server.releaseHeldReplies();
        // The whole stack is compared: both the form and the chat list beneath it must be gone, so
        // the user cannot go back to a finished application.
        QTRY_COMPARE(m_h.router().stackNames(), QStringList{u"SellerHomeRoute"_qs});
        QVERIFY(!m_h.router().canPop());
        QTRY_VERIFY(m_h.shell());
        QCOMPARE(porlu::test::toastShown(m_h.view.get()), porlu::test::catalog().sellerApplicationSuccess());
        // The refreshed profile names the store.
        const auto profile = runTask(m_h.locator().get<AuthService>().getProfile(false));
        // Three things can be missing: the call may fail, it may carry no value, or the value may
        // hold no profile. All are checked before the dereference below.
        QVERIFY(profile.ok() && profile.value && *profile.value);
        QCOMPARE((*profile.value)->storeName, std::optional<QString>(u"Ming's Corner"_qs));
    }

    void aFailedProfileRefreshStillCounts()
    {
        SellerApplicationPage *page = openThroughTheRouter();
        QVERIFY(page);
        m_h.server.onJson("POST", kSellerApplicationPageCreate, kCreatedStore);
        // The application's own refresh fails; the workspace's loads that follow wait, so their own failure
        // toast cannot take the success toast's place before it is read.
        m_h.server.on("GET", kMe, porlu::test::sellerReply(R"({"message":"profile service down"})", 500));
        m_h.server.enqueue("GET", kMe, porlu::test::sellerReply(R"({"message":"profile service down"})", 500, true));
        fill(page, validTexts());
        submit(page);
        // Reaching the workspace shows that a status 500 from the profile request does not turn a
        // created store into a failed application.
        QTRY_COMPARE(m_h.router().stackNames(), QStringList{u"SellerHomeRoute"_qs});
        QCOMPARE(porlu::test::toastShown(m_h.view.get()), porlu::test::catalog().sellerApplicationSuccess());
        m_h.server.releaseHeldReplies();
    }

    void failuresShowTheirTextInTheCardAndTheToast_data()
    {
        const auto &l = porlu::test::catalog();
        // The page's own text, with the "try again later" phrase set into it. Expected whenever
        // the server did answer but gave no usable reason.
        const QString fallback = l.submitApplicationFailed(l.pleaseTryAgainLater());
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("shown");
        // When both are present, details wins over message; the next row shows message being used
        // when it stands alone.
        QTest::newRow("refusal with details")
            << 409 << QByteArray(R"({"code":"STORE_EXISTS","message":"Store exists","details":"Already has a store"})")
            << false << u"Already has a store"_qs;
        QTest::newRow("refusal with a message only")
            << 400 << QByteArray(R"({"message":"Store name taken"})") << false << u"Store name taken"_qs;
        // A success status is not enough: without a body there is no created store to read, so
        // this counts as a failure, as does the 204 below.
        QTest::newRow("empty answer") << 200 << QByteArray() << false << fallback;
        QTest::newRow("204") << 204 << QByteArray() << false << fallback;
        QTest::newRow("body that is not JSON") << 500 << QByteArray("<html>oops</html>") << false << fallback;
        // No answer at all: said so, not the page's default; the server read it, so no "could not reach the server".
        QTest::newRow("the connection closed after sending")
            << 0 << QByteArray() << true << porlu::l10n::catalogue().failureConnectionLost();
    }
    void failuresShowTheirTextInTheCardAndTheToast()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, dropped);
        QFETCH(QString, shown);
        // Status 0 is only the table's mark for "no answer". The reply is built with 200 and
        // closeAbruptly then cuts the connection.
        CannedReply reply = porlu::test::sellerReply(body, status == 0 ? 200 : status);
        reply.closeAbruptly = dropped;
        m_h.server.on("POST", kSellerApplicationPageCreate, reply);
        SellerApplicationPage *page = openAlone();
        QVERIFY(page);
        const qsizetype profiles = porlu::test::requestsTo(m_h.server, kMe).size();
        const QList<QString> texts = validTexts();
        fill(page, texts);
        submit(page);
        // The card and the end of the submission are waited for separately, so the test does not
        // depend on which of them comes first.
        QTRY_VERIFY(page->errorCard());
        QTRY_VERIFY(!page->isSubmitting());
        QCOMPARE(page->errorText(), std::optional<QString>(shown));
        QCOMPARE(cardText(page), shown);
        QCOMPARE(porlu::test::shownText(page->errorCard(), u"frontstageStatePanelTitle"_qs),
                 porlu::test::catalog().sellerApplicationFailedTitle());
        QCOMPARE(porlu::test::toastShown(page), shown);
        // The form keeps what was typed; the profile was not touched.
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(page->field(Field(i))->text(), texts.at(i));
        QCOMPARE(page->submitButton()->text(), porlu::test::catalog().submitApplication());
        // The profile is fetched again only after a store was created, so a failed application
        // must leave the count unchanged.
        QCOMPARE(porlu::test::requestsTo(m_h.server, kMe).size(), profiles);
    }

    void aNewerFailureReplacesTheCard()
    {
        // Queued replies are used up in order, one for each request: the first submit gets 400,
        // the second 409.
        m_h.server.enqueue("POST", kSellerApplicationPageCreate,
                           porlu::test::sellerReply(R"({"details":"First reason"})", 400));
        m_h.server.enqueue("POST", kSellerApplicationPageCreate,
                           porlu::test::sellerReply(R"({"details":"Second reason"})", 409));
        SellerApplicationPage *page = openAlone();
        QVERIFY(page);
        fill(page, validTexts());
        submit(page);
        QTRY_COMPARE(cardText(page), u"First reason"_qs);
        // The second submit needs this wait, because a press during a running submission sends
        // nothing and only shows a toast.
        QTRY_VERIFY(!page->isSubmitting());
        // Editing keeps the card.
        page->field(Field::storeName)->setText(u"Ming's Tea"_qs);
        QCOMPARE(cardText(page), u"First reason"_qs);
        submit(page);
        QTRY_COMPARE(cardText(page), u"Second reason"_qs);
        // Polled because a replaced card may linger until the event loop deletes it. In the end
        // exactly one message label may remain under the page.
        QTRY_COMPARE(page->findChildren<QLabel *>(u"frontstageStatePanelMessage"_qs).size(), qsizetype(1));
        QCOMPARE(creates().size(), qsizetype(2));
        // The second request carries the edited name, so the fields are read anew at each
        // submission and not kept from the first.
        QCOMPARE(QString::fromStdString(porlu::api::parseJson(creates().last().body)["name"].get<std::string>()),
                 u"Ming's Tea"_qs);
    }

    void aPageClosedDuringTheRequestStillRefreshesTheProfile()
    {
        SellerApplicationPage *page = openThroughTheRouter();
        QVERIFY(page);
        m_h.server.on("POST", kSellerApplicationPageCreate, porlu::test::sellerReply(kCreatedStore, 200, true));
        m_h.server.onJson("GET", kMe, kOwnerProfile);
        fill(page, validTexts());
        submit(page);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // Turns null when the page is destroyed. The raw pointer must not be used after the pop.
        QPointer<SellerApplicationPage> gone(page);
        QVERIFY(m_h.router().pop());
        QTRY_VERIFY(!gone);
        // Taken after the page is gone and before the create reply is released, so the one
        // additional request can only come from the part of the submission that outlives the page.
        const qsizetype profiles = porlu::test::requestsTo(m_h.server, kMe).size();
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(porlu::test::requestsTo(m_h.server, kMe).size(), profiles + 1);
        // Nothing more is shown and nobody navigates.
        auto barrier = porlu::test::apiBarrier(m_h.server);
        QVERIFY(barrier.cross());
        // With the page still open, success would have replaced this stack with the workspace.
        // Once the user has left, the chat list must stay where it is.
        QCOMPARE(m_h.router().stackNames(), QStringList{u"ChatSessionListRoute"_qs});
        QVERIFY(porlu::test::toastShown(m_h.view.get()).isEmpty());
        QVERIFY(m_presenter.errors.isEmpty());
    }
};

QTEST_MAIN(SellerApplicationPageTest)
#include "tst_seller_application_page.moc"
