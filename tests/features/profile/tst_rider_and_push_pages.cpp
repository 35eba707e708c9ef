// The rider application and the push settings page: the application routed as the program routes it and sent
// to the fake marketplace server; the push page on the desktop's own service and with service twins that
// answer when the test says, a foreground notifier the test drives and a clock it moves.
#include "api_barrier.h"
#include "profile_routes_fixture.h"

#include "core/app/app_foreground_notifier.h"
#include "core/async/detached_task.h"
#include "core/router/page_registry.h"
#include "core/router/route_guard.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/web_push_placeholder.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_widgets.h"
#include "features/profile/presentation/pages/delivery_register_page.h"
#include "features/profile/presentation/pages/legal_pages.h"
#include "features/profile/presentation/pages/web_push_settings_page.h"

#include "features/profile/profile_feature.h"

#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace porlu::core;
using namespace porlu::features::profile;
using porlu::test::catalog;
using porlu::test::requestsTo;
using porlu::test::runTask;
using porlu::test::toastText;

namespace {

// Opens when told; until then every operation that waits on it waits.
class Gate : public QObject
{
    Q_OBJECT

public:
    // Starts open, so a twin answers without delay unless a test sets this to false first. Closing
    // the gate emits nothing; it only affects operations that check the flag afterwards.
    bool open = true;
    void release()
    {
        // The flag is raised before the signal goes out. Operations already waiting are resumed by
        // the signal, and one that checks the gate from then on sees it open and does not wait for
        // an emission that has passed.
        open = true;
        Q_EMIT opened();
    }

Q_SIGNALS:
    void opened();
};

// A push service whose answers the test sets, counting each call.
class PushServiceTwin final : public IWebPushService
{
public:
    // Holds back the status query, subscribe() and unsubscribe(), but not the permission check,
    // which answers even while the gate is closed.
    Gate gate;
    // The answers are independent of each other: a successful subscribe() or unsubscribe() leaves
    // this value alone, so a later status query still returns what the test set.
    bool subscribedAnswer = false;
    bool subscribeAnswer = true;
    bool unsubscribeAnswer = true;
    bool permissionAnswer = false;
    // Raised before the wait at the gate, so a query that is still held is already counted.
    int statusCalls = 0;
    int permissionCalls = 0;

    QCoro::Task<bool> isSubscribed() override
    {
        ++statusCalls;
        co_await waitForGate();
        co_return subscribedAnswer;
    }
    QCoro::Task<bool> subscribe() override
    {
        co_await waitForGate();
        co_return subscribeAnswer;
    }
    QCoro::Task<bool> unsubscribe() override
    {
        co_await waitForGate();
        co_return unsubscribeAnswer;
    }
    QCoro::Task<bool> checkPermissionResult() override
    {
        ++permissionCalls;
        co_return permissionAnswer;
    }

private:
    // With the gate open this finishes without suspending. With it closed the coroutine sleeps
    // until opened() is emitted, and the flag is not looked at again after waking.
    QCoro::Task<> waitForGate()
    {
        if (!gate.open)
            co_await qCoro(&gate, &Gate::opened);
    }
};

} // namespace

// Rider tests reach their page through the router with riderPage(), push tests build theirs
// directly with pushPage(). In both cases server replies and twin answers have to be set before
// the page is made, because it starts asking as soon as it opens. Pages and toasts share m_clock,
// so moving it moves both.
class RiderAndPushPagesTest
    : public QObject
    , protected porlu::test::ProfileRoutesFixture
{
    Q_OBJECT

    ManualKitClock m_clock;

    // Starts the application and then follows the route. It returns null when the start fails, so
    // callers check the pointer before touching the page.
    DeliveryRegisterPage *riderPage()
    {
        if (!start())
            return nullptr;
        return open<DeliveryRegisterPage>(DeliveryRegisterRoute());
    }

    // A push page on its own, as the route builds it but with the given service and the test's clock.
    WebPushSettingsPage *pushPage(IWebPushService *service, AppForegroundNotifier *foreground = nullptr)
    {
        // The view is the parent and owns the page, so resetting m_view in cleanup() deletes it as
        // well; the tests therefore call start() before this helper. A null service makes the page
        // use the desktop's own one.
        auto *page = new WebPushSettingsPage(
            WebPushSettingsServices{
                .router = router(), .service = service, .foreground = foreground, .clock = &m_clock},
            m_view.get());
        page->resize(600, 900);
        page->show();
        return page;
    }

    // Saves a picture for a person to look at; nothing is compared with a stored image. A failed
    // QVERIFY marks the test as failed but returns from this helper only, so the calling test runs
    // on.
    static void render(QWidget *page, const QString &name)
    {
        QDir().mkpath(QDir::currentPath() + u"/profile_renders"_qs);
        QVERIFY(page->grab().save(QDir::currentPath() + u"/profile_renders/"_qs + name + u".png"_qs));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The server listens before its base URL is read and handed to the settings, and that
        // happens before any page is opened.
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // The locale is pinned because the push test compares one message with literal English
        // text, and the data tables take their expected texts from the catalogue of the current
        // language.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        AppToast::setClock(&m_clock);
    }

    // Runs before each data row too. The reply has to be registered anew every time because
    // cleanup() clears the server's replies, and it must be there before a test calls start().
    void init() { m_server.onJson("GET", "/auth/me", "{\"id\":42,\"username\":\"alice\",\"role\":\"USER\"}"); }

    void cleanup()
    {
        // The view goes first, taking its pages with it, while the harness and the server's
        // replies still exist. Clearing the replies last keeps one row's answers from leaking into
        // the next.
        m_view.reset();
        m_harness.tearDown(200);
        m_server.clearReplies();
    }

    // The clock is a member of this test object, so the toast code must let go of the pointer
    // before the object is destroyed.
    void cleanupTestCase() { AppToast::setClock(nullptr); }

    // ---- Rider application ----

    void submitFollowsTheTermsBox()
    {
        DeliveryRegisterPage *page = riderPage();
        QVERIFY(page);
        auto *submit = page->findChild<QPushButton *>(u"submitDeliveryApplicationButton"_qs);
        auto *agree = page->findChild<QCheckBox *>(u"deliveryAgreeBox"_qs);
        QVERIFY(!submit->isEnabled());
        agree->click();
        // The name field is still empty here, so the button depends on the box alone; the name is
        // checked when the form is submitted.
        QVERIFY(submit->isEnabled());
        agree->click();
        QVERIFY(!submit->isEnabled());
        QCOMPARE(submit->accessibleName(), catalog().submitDeliveryApplication());
        render(page, u"delivery_register"_qs);
    }

    // An account that already is a rider sees its profile, not the application.
    void anActiveRiderSeesTheirProfile_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("taking orders") << true;
        QTest::newRow("off duty") << false;
    }

    void anActiveRiderSeesTheirProfile()
    {
        QFETCH(bool, enabled);
        // The areas travel as a JSON array packed into a string member, hence the double escaping:
        // once decoded, deliveryAreasJson holds the text ["台北市","高雄市"]. The enabled flag is
        // spliced in as a bare true or false, not as a quoted string.
        m_server.onJson("GET", "/delivery/status",
                        QByteArray(R"({"id":5,"userId":42,"displayName":"Alice Chen","enabled":)")
                            + (enabled ? "true" : "false")
                            + R"(,"createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z",)"
                              "\"deliveryAreasJson\":\"[\\\"台北市\\\",\\\"高雄市\\\"]\"}");
        DeliveryRegisterPage *page = riderPage();
        QVERIFY(page);
        // The status answer arrives through the event loop after the page has opened, so the rider
        // is polled for. Once it is set, the card is checked without further waiting.
        QTRY_VERIFY(page->rider());
        QWidget *card = page->findChild<QWidget *>(u"deliveryProfileCard"_qs);
        QVERIFY(card && card->isVisible());
        QCOMPARE(page->findChild<QLabel *>(u"deliveryProfileName"_qs)->text(), u"Alice Chen"_qs);
        // The server's area names are passed through areaLabel() and joined with a comma and a
        // blank, in the order the server listed them.
        QCOMPARE(page->findChild<QLabel *>(u"deliveryProfileArea"_qs)->text(),
                 DeliveryRegisterPage::areaLabel(u"台北市"_qs) + u", "_qs
                     + DeliveryRegisterPage::areaLabel(u"高雄市"_qs));
        QCOMPARE(page->findChild<QLabel *>(u"deliveryProfileStatus"_qs)->text(),
                 enabled ? catalog().acceptingOrders() : catalog().deliveryNotAcceptingOrders());
        QCOMPARE(page->findChild<QLabel *>(u"appBarTitle"_qs)->text(), catalog().deliveryProfile());
        // The form's button is hidden but still exists, which is why it can be looked up and asked
        // for its visibility. For a new applicant it is the other way round: there the card is not
        // created at all.
        QVERIFY(!page->findChild<QPushButton *>(u"submitDeliveryApplicationButton"_qs)->isVisible());
    }

    // Not a rider yet (the server has no record): the application stays.
    void aNewApplicantSeesTheForm()
    {
        m_server.onJson("GET", "/delivery/status", R"({"message":"Deliveryer not found"})", 404);
        DeliveryRegisterPage *page = riderPage();
        QVERIFY(page);
        // Nothing on the page changes in this case, so there is no state to poll for. The barrier
        // comes first so that the checks below do not pass merely because the status answer is
        // still on its way.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(!page->rider());
        QVERIFY(page->findChild<QPushButton *>(u"submitDeliveryApplicationButton"_qs)->isVisible());
        QVERIFY(!page->findChild<QWidget *>(u"deliveryProfileCard"_qs));
    }

    // An areaIndex of -1 leaves the box as the page set it, which is expected to send 台北市; index 4
    // is expected to send 高雄市. The name and area of the blank row are placeholders, since the test
    // returns before fetching them.
    void nameIsCheckedTrimmedAndSentWithTheArea_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("areaIndex");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("area");
        QTest::newRow("blanks only") << u"   "_qs << -1 << false << QString() << QString();
        QTest::newRow("blanks around, area unchanged")
            << u"  Alice Chen  "_qs << -1 << true << u"Alice Chen"_qs << u"台北市"_qs;
        QTest::newRow("another area") << u"Bob"_qs << 4 << true << u"Bob"_qs << u"高雄市"_qs;
    }

    void nameIsCheckedTrimmedAndSentWithTheArea()
    {
        QFETCH(QString, typed);
        QFETCH(int, areaIndex);
        QFETCH(bool, sent);
        // The reply's displayName is a plain "x", different from every name typed, so the names
        // compared below can only come from the request body.
        m_server.onJson("POST", "/delivery/register",
                        R"({"id":5,"userId":42,"displayName":"x","enabled":true,"createdAt":"2026-01-01T00:00:00Z",)"
                        R"("updatedAt":"2026-01-01T00:00:00Z","deliveryAreas":["台北市"]})");
        DeliveryRegisterPage *page = riderPage();
        QVERIFY(page);
        page->findChild<AppTextField *>(u"deliveryNameField"_qs)->setText(typed);
        if (areaIndex >= 0) {
            auto *areas = page->findChild<QComboBox *>(u"deliveryAreaField"_qs);
            areas->setCurrentIndex(areaIndex);
            // QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so
            // the signal is sent by hand to make this count as a pick.
            Q_EMIT areas->activated(areaIndex);
        }
        // Without the tick the submit button stays disabled and the click on the next line would
        // do nothing.
        page->findChild<QCheckBox *>(u"deliveryAgreeBox"_qs)->click();
        QTest::mouseClick(page->findChild<QPushButton *>(u"submitDeliveryApplicationButton"_qs), Qt::LeftButton);
        if (!sent) {
            // The name is checked during the click itself, so the error is read at once. The
            // barrier after it gives a wrongly sent request the chance to show up before the list
            // is found empty.
            QCOMPARE(page->findChild<AppTextField *>(u"deliveryNameField"_qs)->errorText(),
                     std::optional<QString>(catalog().pleaseEnterName()));
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QVERIFY(requestsTo(m_server, "/delivery/register").isEmpty());
            return;
        }
        QTRY_COMPARE(requestsTo(m_server, "/delivery/register").size(), 1);
        const porlu::api::Json body = porlu::api::parseJson(requestsTo(m_server, "/delivery/register").first().body);
        QFETCH(QString, name);
        QFETCH(QString, area);
        QCOMPARE(QString::fromStdString(body["displayName"].get<std::string>()), name);
        // Comparing the dumped text pins the shape as well as the value: for Bob it must be
        // exactly ["高雄市"], so a bare string or a second area would fail.
        QCOMPARE(QString::fromStdString(body["deliveryAreas"].dump()),
                 QString::fromStdString(porlu::api::Json::array({area.toStdString()}).dump()));
        QVERIFY(body["enabled"] == porlu::api::Json(true));
        QTRY_VERIFY(page->submittedDialog());
    }

    // An empty body counts as a failure even with status 200 and falls back to the general text.
    // When a refusal carries both message and details, the details are shown, so "Bad" must not
    // appear.
    void failuresToastAndKeepTheForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty answer") << 200 << QByteArray() << catalog().operationFailed();
        QTest::newRow("refusal with details")
            << 400 << QByteArray(R"({"code":"BAD_REQUEST","message":"Bad","details":"Area closed for riders"})")
            << u"Area closed for riders"_qs;
    }

    void failuresToastAndKeepTheForm()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        m_server.on("POST", "/delivery/register", porlu::test::CannedReply{.status = status, .body = reply});
        DeliveryRegisterPage *page = riderPage();
        QVERIFY(page);
        page->findChild<AppTextField *>(u"deliveryNameField"_qs)->setText(u"Alice"_qs);
        page->findChild<QCheckBox *>(u"deliveryAgreeBox"_qs)->click();
        QTest::mouseClick(page->findChild<QPushButton *>(u"submitDeliveryApplicationButton"_qs), Qt::LeftButton);
        // The toast wraps the reason in the catalogue's own sentence, so the expected text is
        // built the same way from the row's value.
        QTRY_COMPARE(toastText(page), catalog().submitApplicationFailed(shown));
        QVERIFY(!page->submittedDialog());
        // The busy flag is polled separately because it may clear after the toast is up. The
        // button and the typed name are checked after that: the user must be able to send again
        // without retyping.
        QTRY_VERIFY(!page->isSubmitting());
        QVERIFY(page->findChild<QPushButton *>(u"submitDeliveryApplicationButton"_qs)->isEnabled());
        QCOMPARE(page->findChild<AppTextField *>(u"deliveryNameField"_qs)->text(), u"Alice"_qs);
    }

    void successDialogClosesThePage()
    {
        m_server.onJson("POST", "/delivery/register",
                        R"({"id":5,"userId":42,"displayName":"Alice","enabled":true,)"
                        R"("createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z"})");
        DeliveryRegisterPage *page = riderPage();
        QVERIFY(page);
        page->findChild<AppTextField *>(u"deliveryNameField"_qs)->setText(u"Alice"_qs);
        page->findChild<QCheckBox *>(u"deliveryAgreeBox"_qs)->click();
        QTest::mouseClick(page->findChild<QPushButton *>(u"submitDeliveryApplicationButton"_qs), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The assignment sits inside the polled condition, so the pointer is refreshed on each try
        // and is set when the wait ends. The extra parentheses mark the assignment as intended.
        QTRY_VERIFY((dialog = page->submittedDialog()));
        QCOMPARE(dialog->findChild<QLabel *>(u"deliveryApplicationSubmittedText"_qs)->text(),
                 catalog().deliveryApplicationSubmitted());
        // The path is unchanged while the dialog is open; leaving the page has to come from the
        // confirm button, not from the successful answer.
        QCOMPARE(porlu::test::currentPath(), u"/delivery/register"_qs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"confirmButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(porlu::test::currentPath(), u"/home"_qs);
    }

    void termsButtonOpensTheUserAgreement()
    {
        DeliveryRegisterPage *page = riderPage();
        QVERIFY(page);
        QTest::mouseClick(page->findChild<QPushButton *>(u"viewUserAgreementButton"_qs), Qt::LeftButton);
        // The cast gives null for a page of another type, so this keeps polling until the router
        // has put the agreement on screen.
        QTRY_VERIFY(qobject_cast<UserAgreementPage *>(m_view->currentPage()));
    }

    // ---- Push settings ----

    void desktopServiceRefusesPush()
    {
        QVERIFY(start());
        // QTest matches one warning per call and fails the test if it never comes. It must be
        // registered before the page is built, because the check on opening logs it; the click
        // further down needs a second registration of its own.
        QTest::ignoreMessage(QtWarningMsg, "❌ [WEB_PUSH] 非 Web 環境，不支援推送通知");
        WebPushSettingsPage *page = pushPage(nullptr);
        QTRY_COMPARE(toastText(page), catalog().permissionGrantedCheckConsole());
        QCOMPARE(AppToast::current(page)->kind(), ToastKind::warning);
        QCOMPARE(page->findChild<IconLabel *>(u"pushStatusBell"_qs)->iconName(), u"notifications_off"_qs);
        QVERIFY(!page->isSubscribed());
        render(page, u"web_push_settings"_qs);

        auto *button = page->findChild<QPushButton *>(u"pushMainButton"_qs);
        QCOMPARE(button->text(), catalog().pushEnableOneTap());
        QTest::ignoreMessage(QtWarningMsg, "❌ [WEB_PUSH] 非 Web 環境，不支援推送通知");
        QTest::mouseClick(button, Qt::LeftButton);
        const QString failed = catalog().pushSubscribeFailed(catalog().operationFailed());
        // Fixes the assembled sentence literally, so a placeholder left unfilled in the catalogue
        // text would be noticed here rather than matching itself in the comparisons below.
        QCOMPARE(failed, u"Subscription failed: Operation failed"_qs);
        QTRY_COMPARE(page->errorMessage(), std::optional<QString>(failed));
        QCOMPARE(page->findChild<QLabel *>(u"pushErrorMessage"_qs)->text(), failed);
        QCOMPARE(toastText(page), failed);
        QVERIFY(button->isEnabled());
        QVERIFY(page->findChild<QPushButton *>(u"pushRefreshButton"_qs)->isEnabled());
    }

    void busyOperationDisablesBothButtons()
    {
        QVERIFY(start());
        PushServiceTwin twin;
        WebPushSettingsPage *page = pushPage(&twin);
        // The page's own check on opening passes through the open gate first. The gate is closed
        // only after that, so the operation held back is the one started by the click.
        QTRY_VERIFY(!page->isSubmitting());
        auto *button = page->findChild<QPushButton *>(u"pushMainButton"_qs);
        auto *refresh = page->findChild<QPushButton *>(u"pushRefreshButton"_qs);
        twin.gate.open = false;
        QTest::mouseClick(button, Qt::LeftButton);
        // Read straight after the click, without polling: the page has to become busy within the
        // click, or a second click could slip in.
        QVERIFY(page->isSubmitting());
        QVERIFY(!button->isEnabled());
        QVERIFY(!refresh->isEnabled());
        QVERIFY(button->text().trimmed() == catalog().pushProcessing());
        QVERIFY(page->findChild<ProgressSpinner *>(u"pushMainSpinner"_qs)->isVisible());
        twin.gate.release();
        QTRY_VERIFY(!page->isSubmitting());
        QVERIFY(button->isEnabled());
        QCOMPARE(toastText(page), catalog().pushNotificationPermissionEnabled());
    }

    // The main button's bell is drawn in the button's label colour on its fill, subscribed or not.
    void mainButtonBellTakesTheLabelColour_data()
    {
        QTest::addColumn<bool>("subscribed");
        QTest::newRow("not subscribed") << false;
        QTest::newRow("subscribed") << true;
    }
    void mainButtonBellTakesTheLabelColour()
    {
        QFETCH(bool, subscribed);
        QVERIFY(start());
        PushServiceTwin twin;
        twin.subscribedAnswer = subscribed;
        WebPushSettingsPage *page = pushPage(&twin);
        // While isSubscribed() is false it cannot tell "not subscribed" from "not answered yet",
        // so the busy flag is checked together with it.
        QTRY_VERIFY(page->isSubscribed() == subscribed && !page->isSubmitting());
        auto *button = page->findChild<QPushButton *>(u"pushMainButton"_qs);
        const AppColorScheme scheme = ThemeHelper::themeOf(page).colorScheme;
        // A subscribed page offers to cancel and uses the error colours; otherwise the button is a
        // primary one.
        const QColor ink = subscribed ? scheme.onError : scheme.onPrimary;
        const QImage bell = button->icon().pixmap(button->iconSize()).toImage();
        int inked = 0;
        for (int y = 0; y < bell.height(); ++y) {
            for (int x = 0; x < bell.width(); ++x) {
                const QColor pixel = bell.pixelColor(x, y);
                // Faint pixels at the glyph's edges lose colour precision through their
                // transparency, so only nearly opaque ones are compared. The tolerance below is 3
                // per channel: for an ink value of 255, anything from 252 up passes.
                if (pixel.alpha() < 200)
                    continue;
                ++inked;
                QVERIFY2(qAbs(pixel.red() - ink.red()) <= 3 && qAbs(pixel.green() - ink.green()) <= 3
                             && qAbs(pixel.blue() - ink.blue()) <= 3,
                         qPrintable(pixel.name() + u" for "_qs + ink.name()));
            }
        }
        // Without this an empty icon would pass, since the loop would have compared nothing.
        QVERIFY(inked > 0);
    }

    void unsubscribeSwitchesBackWithoutAskingAgain()
    {
        QVERIFY(start());
        PushServiceTwin twin;
        twin.subscribedAnswer = true;
        WebPushSettingsPage *page = pushPage(&twin);
        QTRY_VERIFY(page->isSubscribed() && !page->isSubmitting());
        auto *button = page->findChild<QPushButton *>(u"pushMainButton"_qs);
        QCOMPARE(button->text(), catalog().pushCancelButton());
        QCOMPARE(page->findChild<IconLabel *>(u"pushStatusBell"_qs)->iconName(), u"notifications_active"_qs);
        // Remembers how often the page asked while opening. The twin would still answer
        // "subscribed" after the cancellation, so one more query could switch the page back; the
        // unchanged count at the end shows that unsubscribe()'s own answer was enough.
        const int asked = twin.statusCalls;
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(!page->isSubscribed());
        QCOMPARE(button->text(), catalog().pushEnableOneTap());
        QCOMPARE(page->statusMessage(), std::optional<QString>(catalog().pushCancelledStatus()));
        QCOMPARE(toastText(page), catalog().pushNotificationsCancelled());
        QCOMPARE(twin.statusCalls, asked);
    }

    void foregroundReturnChecksThePermissionLater()
    {
        QVERIFY(start());
        PushServiceTwin twin;
        AppForegroundNotifier foreground;
        WebPushSettingsPage *page = pushPage(&twin, &foreground);
        // Opening the page makes the first permission check, so the counts below start from 1.
        QTRY_COMPARE(twin.permissionCalls, 1);
        // A change of focus between windows, or a state change that is no return, tells nobody.
        foreground.windowStateChanged(Qt::WindowNoState, Qt::WindowActive);
        QWidget other;
        other.show();
        other.activateWindow();
        page->activateWindow();
        m_clock.advance(1000);
        QCOMPARE(twin.permissionCalls, 1);

        twin.permissionAnswer = true;
        // The arguments are the old state and then the new one: the window is minimised and
        // restored, and the restore is the return that schedules a check.
        foreground.windowStateChanged(Qt::WindowNoState, Qt::WindowMinimized);
        foreground.windowStateChanged(Qt::WindowMinimized, Qt::WindowNoState);
        // Stops one millisecond short of the delay, where the count must still be 1; the next
        // single millisecond makes the check due. Using the page's constant keeps the test valid
        // when the delay is changed.
        m_clock.advance(WebPushSettingsPage::kForegroundCheckDelayMs - 1);
        QCOMPARE(twin.permissionCalls, 1);
        m_clock.advance(1);
        QTRY_COMPARE(twin.permissionCalls, 2);
        // The twin's subscribedAnswer is still false, so the page takes this state from the
        // granted permission and not from a status query.
        QTRY_VERIFY(page->isSubscribed());
        QCOMPARE(page->statusMessage(), std::optional<QString>(catalog().pushEnabledSuccessStatus()));
        QCOMPARE(toastText(page), catalog().pushEnabledSuccessStatus());
    }
};

// The moc output is included below because Gate and the test class declare Q_OBJECT in a source
// file rather than in a header.
QTEST_MAIN(RiderAndPushPagesTest)
#include "tst_rider_and_push_pages.moc"
