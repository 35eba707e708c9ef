// The maintenance switch page with real widgets offscreen against the fake marketplace server: the status at
// opening and a first load that fails, the confirmation before each switch and its cancellation, the bodies for
// on and off, the switch following the server's answer (an empty one included), failures, one busy entrance
// beside a free one, a page closed while its request is pending, renders light and dark.
#include "admin_test_support.h"
#include "api_barrier.h"
#include "tst_admin_system_config_renders.h"

#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/operations/maintenance_control_page.h"
#include "features/admin/operations/operations_switch.h"

#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_widgets.h"

#include "porlu/api/api/admin_system_config_api.h"
#include "porlu/api/json.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::api::Json;
using porlu::test::AdminHarness;
using Entrance = porlu::features::admin::MaintenanceControlPage::Entrance;

// Plays scripted server replies to a maintenance page built from real widgets and checks what its
// labels, switches, dialogs, toasts and recorded requests show. A case sets its replies first,
// then calls open(), because opening alone triggers the status request; after that it clicks and
// waits for the event loop to bring the result. Replies marked held stay at the server until
// released, which lets a case inspect the page in the middle of a request. The host widget owns
// the page and is also where toasts are looked up, so a toast can still be checked after its page
// is gone.
Q_DECLARE_METATYPE(porlu::features::admin::MaintenanceControlPage::Entrance)

namespace {

const QByteArray kStatusPath = "/admin/system-config/maintenance";

void maintenanceClick(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QByteArray switchPath(Entrance entrance)
{
    // The status path is the base and the entrance is its last segment, so seller gives
    // "/admin/system-config/maintenance/seller". A value other than seller takes the delivery
    // path.
    return kStatusPath + (entrance == Entrance::seller ? "/seller" : "/delivery");
}

// Gives the suffix that completes an object name such as "maintenanceBusy_seller"; it has to match
// the names the page sets on its widgets.
QString entranceName(Entrance entrance)
{
    return entrance == Entrance::seller ? u"seller"_qs : u"delivery"_qs;
}

} // namespace

// The harness is prepared once, while init() and cleanup() start and stop it around every case and
// every data row, so each begins with a new page and the default status reply.
class AdminMaintenanceTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    std::unique_ptr<QWidget> m_host;
    // A QPointer, because the page can die before the fixture does, either with its host or by a
    // direct delete; it then reads as null instead of dangling.
    QPointer<MaintenanceControlPage> m_page;

    QList<test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const auto &request : m_h.server.requests()) {
            // Both parts must match exactly, so a PUT to ".../maintenance/seller" is never counted
            // among requests for the status path itself.
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    MaintenanceControlPage *open(int width = 1280)
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(width, 800);
        auto *layout = new QVBoxLayout(m_host.get());
        // Without margins the page gets the full width asked for, which matters to the renders at
        // given widths.
        layout->setContentsMargins(0, 0, 0, 0);
        m_page = new MaintenanceControlPage(m_h.locator().get<api::AdminSystemConfigApi>(), m_host.get());
        layout->addWidget(m_page);
        m_host->show();
        return m_page;
    }
    QString text(const QString &name) const
    {
        auto *label = m_page->findChild<QLabel *>(name);
        // A missing label yields an empty string, so a comparison with the expected text fails
        // with a readable message instead of crashing.
        return label ? label->text() : QString();
    }
    AdminConfirmDialog *confirmation() const
    {
        for (auto *dialog : m_page->findChildren<AdminConfirmDialog *>(u"adminConfirmDialog"_qs)) {
            // Hidden dialogs are passed over, so one that was dismissed but is still a child of
            // the page does not count as an open confirmation.
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // Clicks through a whole switch change: the toggle, then the dialog's confirm button for yes
    // or its cancel button for no. The direction is not a parameter; it follows from where the
    // switch stands, so with the default status delivery is asked to go off.
    void moveSwitch(Entrance entrance, bool yes)
    {
        OperationsSwitch *toggle = m_page->switchOf(entrance);
        // An entrance with a pending request hides its switch, so a click has to wait until it is
        // shown again.
        QTRY_VERIFY(toggle->isVisible());
        maintenanceClick(toggle);
        QTRY_VERIFY(confirmation());
        maintenanceClick(yes ? confirmation()->confirmButton() : confirmation()->cancelButton());
    }
    QString toastText() const
    {
        core::AppToastWidget *toast = core::AppToast::current(m_host.get());
        return toast ? toast->message() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<Entrance>();
        QVERIFY(m_h.initialise());
    }
    void init()
    {
        QVERIFY(m_h.start());
        // The two flags differ on purpose of coverage: mixing up the entrances would show, and one
        // switch can be tested going on and the other going off without further setup.
        m_h.server.onJson("GET", kStatusPath, R"({"sellerMaintenance":false,"deliveryMaintenance":true})");
    }
    void cleanup()
    {
        // The host goes first and takes the page with it, so no page is left using the API when
        // the harness stops.
        m_host.reset();
        m_h.stop();
    }

    void theStatusShowsAtOpening()
    {
        // Replaces the default reply from init() with a held one of the same content, which keeps
        // the page in its loading state until the release below.
        m_h.server.on("GET", kStatusPath,
                      {.body = R"({"sellerMaintenance":false,"deliveryMaintenance":true})", .held = true});
        MaintenanceControlPage *page = open();
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(page->isLoading());
        QVERIFY(page->findChild<QWidget *>(u"maintenanceLoading"_qs)->isVisible());
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(page->status());
        QVERIFY(!page->isLoading());
        QVERIFY(!page->findChild<QWidget *>(u"maintenanceLoading"_qs)->isVisible());
        QCOMPARE(text(u"maintenanceState_seller"_qs), u"正常"_qs);
        QCOMPARE(text(u"maintenanceState_delivery"_qs), u"維護中"_qs);
        QVERIFY(!page->findChild<QLabel *>(u"maintenanceNoStatus"_qs)->isVisible());
        QVERIFY(!page->switchOf(Entrance::seller)->isOn());
        QVERIFY(page->switchOf(Entrance::delivery)->isOn());
        QCOMPARE(text(u"maintenanceNoticeText_seller"_qs), u"賣家入口目前正常執行，賣家可以正常訪問系統"_qs);
        QCOMPARE(text(u"maintenanceNoticeText_delivery"_qs), u"外送員入口目前處於維護模式，外送員無法訪問系統"_qs);
        QCOMPARE(page->switchOf(Entrance::seller)->accessibleName(), u"賣家入口維護模式"_qs);
        QCOMPARE(page->switchOf(Entrance::delivery)->accessibleName(), u"外送員入口維護模式"_qs);
        // Opening asks for the status exactly once.
        QCOMPARE(requestsTo("GET", kStatusPath).size(), 1);
    }

    void aFlagMissingCountsAsNormal()
    {
        // The seller flag is absent while the reply itself is valid, so a status exists and the
        // seller entrance reads as off.
        m_h.server.onJson("GET", kStatusPath, R"({"deliveryMaintenance":true})");
        MaintenanceControlPage *page = open();
        QTRY_VERIFY(page->status());
        QCOMPARE(text(u"maintenanceState_seller"_qs), u"正常"_qs);
        QVERIFY(!page->switchOf(Entrance::seller)->isOn());
    }

    void aFirstLoadThatFailsStillOffersTheSwitches()
    {
        m_h.server.on("GET", kStatusPath, {.status = 500, .body = R"({"message":"config store down"})"});
        m_h.server.onJson("PUT", switchPath(Entrance::seller), R"({"sellerMaintenance":true})");
        MaintenanceControlPage *page = open();
        QTRY_VERIFY(toastText().startsWith(u"獲取維護狀態失敗: "_qs));
        QVERIFY2(toastText().contains(u"config store down"_qs), qPrintable(toastText())); // the server's words
        QVERIFY(!page->isLoading());
        QVERIFY(!page->status());
        QVERIFY(page->findChild<QLabel *>(u"maintenanceNoStatus"_qs)->isVisible());
        QCOMPARE(text(u"maintenanceNoStatus"_qs), u"暫無狀態數據"_qs);
        QVERIFY(!page->switchOf(Entrance::seller)->isOn());
        QVERIFY(!page->switchOf(Entrance::delivery)->isOn());
        // With no status at all, the notices fall back to the normal wording, just as both
        // switches fall back to off.
        QCOMPARE(text(u"maintenanceNoticeText_delivery"_qs), u"外送員入口目前正常執行，外送員可以正常訪問系統"_qs);
        // The switch works without a loaded status: it starts from off, asks for on, and the PUT
        // answer then supplies the position.
        moveSwitch(Entrance::seller, true);
        QTRY_COMPARE(requestsTo("PUT", switchPath(Entrance::seller)).size(), 1);
        QTRY_VERIFY(page->switchOf(Entrance::seller)->isOn());
    }

    void cancellingSendsNothing()
    {
        MaintenanceControlPage *page = open();
        QTRY_VERIFY(page->status());
        OperationsSwitch *toggle = page->switchOf(Entrance::seller);
        maintenanceClick(toggle);
        QTRY_VERIFY(confirmation());
        QCOMPARE(confirmation()->titleLabel()->text(), u"開啟賣家入口維護模式"_qs);
        QCOMPARE(confirmation()->messageLabel()->text(),
                 u"確定要開啟賣家入口維護模式嗎？開啟後賣家將無法訪問系統。"_qs);
        QCOMPARE(confirmation()->confirmButton()->text(), u"確定"_qs);
        QCOMPARE(confirmation()->cancelButton()->text(), u"取消"_qs);
        QCOMPARE(confirmation()->confirmButton()->accessibleName(), u"確認維護模式變更"_qs);
        QCOMPARE(confirmation()->cancelButton()->accessibleName(), u"取消維護模式變更"_qs);
        maintenanceClick(confirmation()->cancelButton());
        QTRY_VERIFY(!confirmation());
        // An absence proves something only once a request sent by mistake would have had time to
        // arrive, so the barrier comes before the empty check.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(requestsTo("PUT", switchPath(Entrance::seller)).isEmpty());
        QVERIFY(!toggle->isOn());
        QVERIFY(!page->isBusy(Entrance::seller));
    }

    void aSwitchSendsItsNewPositionAndFollowsTheAnswer_data()
    {
        // A column of this type needs the metatype declaration at the top of the file.
        QTest::addColumn<Entrance>("entrance");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("toast");
        // Each row reverses the default position of its entrance: seller goes from false to true,
        // delivery from true to false. The answer carries the flag that the switch must end on.
        QTest::newRow("seller on") << Entrance::seller << true
                                   << QByteArray(R"({"sellerMaintenance":true,"deliveryMaintenance":true})")
                                   << u"開啟賣家入口維護模式"_qs << u"賣家入口維護開關已開啟"_qs;
        QTest::newRow("delivery off") << Entrance::delivery << false
                                      << QByteArray(R"({"sellerMaintenance":false,"deliveryMaintenance":false})")
                                      << u"關閉外送員入口維護模式"_qs << u"外送員入口維護開關已關閉"_qs;
    }
    void aSwitchSendsItsNewPositionAndFollowsTheAnswer()
    {
        QFETCH(Entrance, entrance);
        QFETCH(bool, on);
        QFETCH(QByteArray, answer);
        QFETCH(QString, title);
        QFETCH(QString, toast);
        m_h.server.on("PUT", switchPath(entrance), {.body = answer, .held = true});
        MaintenanceControlPage *page = open();
        QTRY_VERIFY(page->status());
        maintenanceClick(page->switchOf(entrance));
        QTRY_VERIFY(confirmation());
        QCOMPARE(confirmation()->titleLabel()->text(), title);
        maintenanceClick(confirmation()->confirmButton());
        // Once the reply is held, the request has reached the server but the page has no answer,
        // so the busy state can be checked without a race.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(page->isBusy(entrance));
        QVERIFY(!page->switchOf(entrance)->isVisible());
        QVERIFY(page->findChild<QWidget *>(u"maintenanceBusy_"_qs + entranceName(entrance))->isVisible());
        QCOMPARE(page->switchOf(entrance)->isOn(), !on); // it moves only with the answer
        const QList<test::RecordedRequest> sent = requestsTo("PUT", switchPath(entrance));
        QCOMPARE(sent.size(), 1);
        // Comparing parsed JSON ignores spacing but not content: the seller row must send
        // {"enabled":true} and no other field.
        QVERIFY2(api::parseJson(sent[0].body) == Json::object({{"enabled", on}}), sent[0].body.constData());
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!page->isBusy(entrance));
        QCOMPARE(page->switchOf(entrance)->isOn(), on);
        QVERIFY(page->switchOf(entrance)->isVisible());
        QTRY_COMPARE(toastText(), toast);
        QCOMPARE(core::AppToast::current(m_host.get())->kind(), core::ToastKind::success);
        QCOMPARE(requestsTo("GET", kStatusPath).size(), 1); // the answer is the status
    }

    void anEmptyAnswerLeavesNoStatus()
    {
        // Status 204 brings no body, so the change succeeds without any flags to read.
        m_h.server.on("PUT", switchPath(Entrance::delivery), {.status = 204});
        MaintenanceControlPage *page = open();
        QTRY_VERIFY(page->status());
        moveSwitch(Entrance::delivery, true);
        // The default has delivery on, so the click asks for off. The toast can only take its
        // wording from that request, since the answer says nothing.
        QTRY_COMPARE(toastText(), u"外送員入口維護開關已關閉"_qs);
        QVERIFY(!page->status());
        QVERIFY(!page->switchOf(Entrance::delivery)->isOn());
        QVERIFY(!page->switchOf(Entrance::seller)->isOn());
        QCOMPARE(text(u"maintenanceNoStatus"_qs), u"暫無狀態數據"_qs);
        QVERIFY(page->findChild<QLabel *>(u"maintenanceNoStatus"_qs)->isVisible());
    }

    void aFailedSwitchKeepsItsPosition()
    {
        m_h.server.on("PUT", switchPath(Entrance::seller), {.status = 409, .body = R"({"message":"locked"})"});
        MaintenanceControlPage *page = open();
        QTRY_VERIFY(page->status());
        moveSwitch(Entrance::seller, true);
        QTRY_VERIFY(toastText().startsWith(u"更新賣家入口維護開關失敗: "_qs));
        QVERIFY(toastText().contains(u"locked"_qs));
        QCOMPARE(core::AppToast::current(m_host.get())->kind(), core::ToastKind::error);
        QVERIFY(!page->switchOf(Entrance::seller)->isOn());
        QVERIFY(!page->isBusy(Entrance::seller));
        // The status loaded at opening survives the failure, including the flag of the entrance
        // that was not touched.
        QCOMPARE(page->status()->deliveryMaintenance, std::optional<bool>(true));
    }

    void oneBusyEntranceLeavesTheOtherFree()
    {
        m_h.server.on("PUT", switchPath(Entrance::seller), {.body = R"({"sellerMaintenance":true})", .held = true});
        m_h.server.onJson("PUT", switchPath(Entrance::delivery),
                          R"({"sellerMaintenance":false,"deliveryMaintenance":false})");
        MaintenanceControlPage *page = open();
        QTRY_VERIFY(page->status());
        moveSwitch(Entrance::seller, true);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        moveSwitch(Entrance::delivery, true);
        // Delivery starts on and moves only with its answer, so this wait ends when that answer
        // has been applied, while the seller reply is still held.
        QTRY_VERIFY(!page->switchOf(Entrance::delivery)->isOn());
        QVERIFY(!page->isBusy(Entrance::delivery));
        QVERIFY(page->isBusy(Entrance::seller));
        // The refresh stays offered while a switch is pending.
        QVERIFY(page->findChild<QWidget *>(u"maintenanceRefresh"_qs)->isEnabled());
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!page->isBusy(Entrance::seller));
        // The delivery answer had reported seller as false in the meantime; the seller's own later
        // answer decides its final position.
        QVERIFY(page->switchOf(Entrance::seller)->isOn());
    }

    void aPageClosedWhileItsRequestIsPendingStaysQuiet()
    {
        m_h.server.on("PUT", switchPath(Entrance::seller), {.body = R"({"sellerMaintenance":true})", .held = true});
        MaintenanceControlPage *page = open();
        QTRY_VERIFY(page->status());
        moveSwitch(Entrance::seller, true);
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // Set up before the release so that the reply cannot pass unobserved.
        porlu::test::ApiReplies replies;
        delete page;
        m_h.server.releaseHeldReplies();
        // Waits for the late reply to come in; otherwise the missing toast below might only mean
        // that nothing had arrived yet.
        QVERIFY(replies.waitFor(switchPath(Entrance::seller)));
        QVERIFY(!core::AppToast::current(m_host.get()));
    }

    void rendersLightAndDark_data() { porlu::test::addSystemRenderRows(600); }
    void rendersLightAndDark()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // The theme is set before the page is built, so its widgets are created under it.
        AdminHarness::useTheme(dark);
        MaintenanceControlPage *page = open(width);
        // Rendering waits for the status, so the picture shows loaded content and not the loading
        // state.
        QTRY_VERIFY(page->status());
        QVERIFY(porlu::test::renderSystemPage(m_host.get(), u"admin_maintenance"_qs, dark, width));
    }
};

QTEST_MAIN(AdminMaintenanceTest)
#include "tst_admin_maintenance.moc"
