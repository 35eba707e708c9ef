// The seller's ship and cancel dialogs driven with QTest against the fake marketplace server: per pickup
// service the ship dialog's title, explanation, checklist, carrier control and its first choice, the confirm
// button gated by the acknowledgement, the refused empty tracking number, the request the server saw, the
// list's reload and the toast, and a refusal of the server; the shipment helper's own checks and a lost
// connection; the cancel dialog's gate, its reason in the language shown, its toasts on success, refusal and
// failure, dismissals that send nothing, a page closed while a request runs; and both dialogs rendered to
// PNG in both themes.
#include "features/seller/domain/seller_order_shipment_helper.h"
#include "features/seller/presentation/orders/cancel_order_dialog.h"
#include "features/seller/presentation/orders/ship_order_dialog.h"

#include "core/async/detached_task.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/wheel_focus_guard.h"

#include "api_barrier.h"
#include "api_test_support.h"
#include "app_localizations.h"
#include "auth_test_support.h"
#include "coro_test.h"
#include "fake_marketplace_server.h"
#include "localizations_scope.h"
#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api_client.h"
#include "test_paths.h"
#include "wheel_test_support.h"
#include "wire_fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::normalisedJson;
using porlu::test::OrderWire;
using porlu::test::requestsTo;

#include "test_metatypes.h"

namespace {

// Each test registers the server's canned reply under one of these three POST paths and later
// looks up the recorded requests under the same constant. Sharing them keeps a check such as "no
// request to this path" looking at the path the dialog would really use.
const QByteArray kLogistics = "/orders/ship/logistics";
const QByteArray kPlatform = "/orders/ship/platform";
const QByteArray kCancel = "/orders/cancel";

// What the list's reload callback saw: how often it ran and the toast shown each time it started.
struct ListReloads {
    // Grows by one when the callback starts, so 0 after a refusal or a dismissal means the list
    // was left alone.
    int count = 0;
    // Gets one entry per run, in step with count. The entry is an empty string when no toast was
    // up or the page was already gone.
    QStringList toastsSeen;
};

// Both parameters are taken by value, so the coroutine frame holds its own share of the record and
// its own weak pointer to the page. Neither depends on the test function or the caller still being
// on the stack.
QCoro::Task<> reloadTheList(std::shared_ptr<ListReloads> reloads, QPointer<QWidget> page)
{
    ++reloads->count;
    // The page may have been destroyed before the callback runs; the QPointer is then null and the
    // lookup is skipped.
    AppToastWidget *toast = page ? AppToast::current(page) : nullptr;
    reloads->toastsSeen << (toast ? toast->message() : QString());
    co_return;
}

// Wraps the ship dialog's coroutine so that a test can see it finish: closed turns true after the
// awaited flow has returned, whatever its outcome. The parameters live in this frame across the
// suspension. The orders API is passed as a plain pointer, so the fixture has to keep it alive
// until then.
QCoro::Task<> openShipDialog(QPointer<QWidget> page, std::function<QCoro::Task<>()> onRefresh, porlu::api::Order order,
                             porlu::api::MemberOrdersApi *orders, std::shared_ptr<bool> closed)
{
    // The order is passed as a copy and not moved, because order.id is read in the same call and
    // the arguments have no fixed evaluation order.
    co_await showShipOrderDialog(page, std::move(onRefresh), order, order.id, *orders);
    *closed = true;
}

// Builds the one order the dialog tests share; only the pickup service varies. A
// default-constructed Json is null and stands for an order without a pickup service.
porlu::api::Order orderPickedUpAs(const Json &pickupServiceType)
{
    // The numbers are picked so that the summary can be checked: quantities 2 + 1 give the 3 shown
    // as the quantity, and line amounts 7 + 2.5 give the order amount 9.5, shown as "9.50 USDT".
    // The tags in the buyer's name would disappear from view if a label read them as rich text.
    return OrderWire("SO-1")
        .with({{"pickupServiceType", pickupServiceType},
               {"buyerName", "<b>Lin</b>"},
               {"orderItems", Json::array({{{"productTitle", "Oolong tea"}, {"quantity", 2}, {"lineAmountUsdt", 7}},
                                           {{"productTitle", "Tea cup"}, {"quantity", 1}, {"lineAmountUsdt", 2.5}}})},
               {"orderAmount", 9.5}})
        .record();
}

// A missing parent, a missing label and an empty label give the same empty string. Comparing the
// result with a non-empty text therefore also proves that the label exists.
QString sellerOrderDialogsTextOf(const QWidget *parent, const QString &name)
{
    const auto *label = parent ? parent->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QString();
}

// Returns an empty string while the page has no toast, which lets QTRY_COMPARE poll it until the
// expected message turns up. The page must still exist; once it may be gone, use anyToast()
// instead.
QString sellerOrderDialogsToastText(QWidget *page)
{
    AppToastWidget *toast = AppToast::current(page);
    return toast ? toast->message() : QString();
}

// Searches the whole application rather than one page, so it also works after m_page was
// destroyed. allWidgets() lists hidden widgets too, hence the visibility check.
bool anyToast()
{
    const QList<QWidget *> widgets = QApplication::allWidgets();
    return std::any_of(widgets.begin(), widgets.end(),
                       [](QWidget *w) { return qobject_cast<AppToastWidget *>(w) && w->isVisible(); });
}

// The order is part of the expectation, since the list is compared entry by entry with the carrier
// box. Index 0, Black Cat Express, is the first choice; index 2, Kerry Logistics, is the one the
// home delivery row selects.
const QStringList kHomeLabels{u"Black Cat Express"_qs,
                              u"HCT Logistics"_qs,
                              u"Kerry Logistics"_qs,
                              u"SF Express"_qs,
                              u"Home Delivery Express"_qs,
                              u"Taiwan Home Delivery"_qs,
                              u"Other"_qs};
// Extends kHomeLabels, so it has to be defined after it: constants in one source file are
// initialised from top to bottom. The home carriers come first, which keeps Black Cat Express at
// index 0 here as well.
const QStringList kAllLabels =
    kHomeLabels + QStringList{u"7-ELEVEN"_qs, u"FamilyMart"_qs, u"Hi-Life"_qs, u"OK Mart"_qs, u"Chunghwa Post"_qs};

} // namespace

// Drives both dialogs from the click to the recorded request. The server, client and API object
// are shared by the whole run, while the page and the reload record are new for each test. A test
// sets a canned reply, opens a dialog on m_page, ticks the acknowledgement, confirms, and then
// looks at three places: the server's requests, the toast on the page and m_reloads. Tests that
// expect no request cross the API barrier before looking.
class SellerOrderDialogsTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Declared before m_orders, which is built from it. Members are destroyed in reverse order, so
    // the API object goes first and the client after it.
    std::unique_ptr<porlu::api::ApiClient> m_client;
    std::unique_ptr<porlu::api::MemberOrdersApi> m_orders;
    // Parent of the dialogs and home of the toasts. Resetting it destroys the open dialog too,
    // which several tests use to play a page that closes early.
    std::unique_ptr<QWidget> m_page;
    // Replaced in init() rather than zeroed. A callback left over from an earlier test still holds
    // the earlier record and counts there, not in the current test.
    std::shared_ptr<ListReloads> m_reloads;

    // Captures the record and a weak page pointer instead of this. The lambda is no coroutine
    // itself: it hands both captures by value to reloadTheList, so the returned task does not
    // depend on the lambda object staying alive. The page is read at the time of the call, so a
    // test that replaces m_page must do so before opening a dialog.
    std::function<QCoro::Task<>()> onRefresh()
    {
        return [reloads = m_reloads, page = QPointer<QWidget>(m_page.get())] { return reloadTheList(reloads, page); };
    }

    // An absent request cannot be awaited, so tests cross this barrier first and then check that
    // the server's list is empty. The result is nodiscard because a failed crossing would leave
    // that check without meaning.
    [[nodiscard]] bool crossBarrier() { return porlu::test::crossApiBarrier(m_server, *m_client); }

    // Starts the coroutine detached and looks for the dialog once, straight away. This works as
    // long as the dialog is created as a descendant of the page, under this object name, before
    // the coroutine first suspends. Otherwise the result is null, which is why callers verify it.
    ShipOrderDialog *openShip(const porlu::api::Order &order, std::shared_ptr<bool> closed)
    {
        porlu::core::startDetached(openShipDialog(m_page.get(), onRefresh(), order, m_orders.get(), closed),
                                   u"test ship dialog"_qs);
        return m_page->findChild<ShipOrderDialog *>(u"shipOrderDialog"_qs);
    }

    // The cancel dialog is returned directly and there is no closed flag, so tests watch its end
    // through a QPointer that turns null.
    SellerCancelOrderDialog *openCancel()
    {
        return showCancelOrderDialog(m_page.get(), onRefresh(), orderPickedUpAs(Json()), u"SO-1"_qs, *m_orders);
    }

    // Toggles rather than sets: a second call unticks the box again. The label's name is built
    // from the dialog's own object name, which lets one helper serve both dialogs; renaming a
    // dialog without its text label would break the lookup.
    static void tick(SellerOrderDialogFrame *dialog)
    {
        // Through the text beside the box, as a person would.
        auto *text = dialog->findChild<QLabel *>(dialog->objectName() + u"AcknowledgeText"_qs);
        QTest::mouseClick(text, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The client takes its base address from the server in the next step, so the server has to
        // be listening before the client is built.
        QVERIFY(m_server.isListening() || m_server.listen());
        m_client = std::make_unique<porlu::api::ApiClient>(m_server.baseUrl());
        m_orders = std::make_unique<porlu::api::MemberOrdersApi>(*m_client);
    }

    // Qt Test calls this before every data row, not once per function, so rows do not share a page
    // or a reload count.
    void init()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // The row "the server is gone" stops the server, and the tests that follow it need it
        // back.
        if (!m_server.isListening())
            QVERIFY(m_server.listen());
        m_reloads = std::make_shared<ListReloads>();
        m_page = std::make_unique<QWidget>();
        m_page->setObjectName(u"sellerOrdersStandIn"_qs);
        m_page->resize(900, 900);
        m_page->show();
        // A QVERIFY that fails in init() makes Qt Test skip the test body, so the tests can rely
        // on an exposed page.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }

    // The order matters. The page goes first, so a reply released afterwards finds no page to show
    // a toast on. Held replies are let go before the canned ones are cleared, and the request list
    // is emptied so that the next test counts from zero. Qt Test runs this after a failed test as
    // well.
    void cleanup()
    {
        m_page.reset();
        m_server.releaseHeldReplies();
        m_server.clearReplies();
        m_server.clearRequests();
        // Also set in init(), but a _data function runs before init(); resetting here means the
        // next one starts in English too.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void theShipDialogPerPickupService_data()
    {
        // Read while the rows are built, before init() runs for the first of them, so the platform
        // toast comes from the language in force at that moment.
        const auto &l = porlu::l10n::catalogue();
        QTest::addColumn<Json>("pickup");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("platform");
        QTest::addColumn<QString>("control"); // "field", "box" or none
        QTest::addColumn<QStringList>("carriers");
        QTest::addColumn<int>("choose"); // an entry of the box to choose; -1 keeps the first
        QTest::addColumn<QString>("tracking");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        // Store pickup fixes the carrier, so there is nothing to choose. The empty remark column
        // leaves the remark field untouched, and the body then carries the default "Seller
        // shipment".
        QTest::newRow("store pickup") << Json("SEVEN_ELEVEN") << u"7-ELEVEN store pickup"_qs << false << u"field"_qs
                                      << QStringList{u"7-ELEVEN"_qs} << -1 << u"7-11 886001"_qs << QString()
                                      << kLogistics
                                      << QByteArray(R"({"orderId":"SO-1","shippingCompany":"SEVEN_ELEVEN",)"
                                                    R"("trackingNumber":"7-11 886001","remark":"Seller shipment"})")
                                      << u"Shipment completed. Tracking number: 7-11 886001"_qs;
        // Covers a chosen carrier and a typed remark: entry 2 of kHomeLabels is Kerry Logistics,
        // which goes out as KERRY, and the remark replaces the default text.
        QTest::newRow("home delivery") << Json("HOME_DELIVERY") << u"Home delivery"_qs << false << u"box"_qs
                                       << kHomeLabels << 2 << u"KE-1"_qs << u"Leave it at the door"_qs << kLogistics
                                       << QByteArray(R"({"orderId":"SO-1","shippingCompany":"KERRY",)"
                                                     R"("trackingNumber":"KE-1","remark":"Leave it at the door"})")
                                       << u"Shipment completed. Tracking number: KE-1"_qs;
        // A single blank counts as a tracking number and is not trimmed: the body carries " " and
        // the toast ends in two blanks, one from the sentence and one from the number. With no
        // pickup service the box offers the full list and its first entry is sent as BLACK_CAT.
        QTest::newRow("none, a tracking number of one blank")
            << Json() << u"Confirm third-party logistics shipment"_qs << false << u"box"_qs << kAllLabels << -1
            << u" "_qs << QString() << kLogistics
            << QByteArray(R"({"orderId":"SO-1","shippingCompany":"BLACK_CAT","trackingNumber":" ",)"
                          R"("remark":"Seller shipment"})")
            << u"Shipment completed. Tracking number:  "_qs;
        // The request goes to the other path and carries neither carrier nor tracking number. The
        // empty control column makes the test expect neither a carrier field nor a carrier box.
        QTest::newRow("platform delivery")
            << Json("PLATFORM_DELIVERY") << u"Confirm Platform Delivery"_qs << true << QString() << QStringList() << -1
            << QString() << QString() << kPlatform
            << QByteArray(R"({"orderId":"SO-1","remark":"Seller platform delivery shipment"})")
            << l.platformDeliveryShipmentSuccess();
    }

    // Walks one row through the dialog's whole life: the texts, the controls, the gated button,
    // the refused empty number, then the accepted shipment. The steps build on one another, so the
    // state of the acknowledgement box carries over from one block to the next.
    void theShipDialogPerPickupService()
    {
        QFETCH(Json, pickup);
        QFETCH(QString, title);
        QFETCH(bool, platform);
        QFETCH(QString, control);
        QFETCH(QStringList, carriers);
        QFETCH(int, choose);
        QFETCH(QString, tracking);
        QFETCH(QString, remark);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        m_server.onJson("POST", path, "");
        auto closed = std::make_shared<bool>(false);
        // A QPointer, because the dialog is destroyed during the test and its turning null is
        // itself checked further down.
        QPointer<ShipOrderDialog> dialog = openShip(orderPickedUpAs(pickup), closed);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->titleLabel()->text(), title);
        QCOMPARE(dialog->isPlatformDelivery(), platform);
        QCOMPARE(sellerOrderDialogsTextOf(dialog, u"shipOrderDialogExplanation"_qs),
                 platform ? u"This order uses platform delivery service, waiting for delivery person matching"_qs
                          : u"Enter third-party logistics shipment details."_qs);
        QCOMPARE(sellerOrderDialogsTextOf(dialog, u"shipOrderChecklistTitle"_qs), u"Confirm before shipping"_qs);
        QCOMPARE(sellerOrderDialogsTextOf(dialog, u"shipOrderChecklistLine_0"_qs),
                 platform ? u"Confirm the item is ready, so the courier can pick it up through the platform flow."_qs
                          : u"Confirm the item has been or will soon be handed to the selected carrier."_qs);
        QCOMPARE(sellerOrderDialogsTextOf(dialog, u"shipOrderChecklistLine_1"_qs),
                 platform ? u"After shipment, the order enters delivery and the buyer will see the status update."_qs
                          : u"The tracking number will be visible to the buyer. Check it again before submitting."_qs);
        // The order as the seller knows it; the buyer's name stays plain text.
        auto *buyer = dialog->findChild<ElidedLabel *>(u"shipOrderSummaryValue_1"_qs);
        QVERIFY(buyer);
        QCOMPARE(buyer->text(), u"<b>Lin</b>"_qs);
        QCOMPARE(dialog->findChild<ElidedLabel *>(u"shipOrderSummaryValue_2"_qs)->text(), u"Oolong tea · 2 Items"_qs);
        QCOMPARE(dialog->findChild<ElidedLabel *>(u"shipOrderSummaryValue_3"_qs)->text(), u"3"_qs);
        QCOMPARE(dialog->findChild<ElidedLabel *>(u"shipOrderSummaryValue_4"_qs)->text(), u"9.50 USDT"_qs);

        // Compares presence on both sides, so a control that should be missing fails the row just
        // as a missing one does. For platform delivery the control is an empty string and both
        // comparisons expect null.
        QCOMPARE(dialog->carrierField() != nullptr, control == u"field");
        QCOMPARE(dialog->carrierBox() != nullptr, control == u"box");
        QCOMPARE(dialog->trackingField() != nullptr, !platform);
        if (QComboBox *box = dialog->carrierBox()) {
            QStringList entries;
            for (int i = 0; i < box->count(); ++i)
                entries << box->itemText(i);
            QCOMPARE(entries, carriers);
            QCOMPARE(box->currentIndex(), 0);
            QCOMPARE(sellerOrderDialogsTextOf(dialog, u"shipOrderCarrierLabel"_qs), u"Select Shipping Company"_qs);
        }
        if (AppTextField *field = dialog->carrierField()) {
            QCOMPARE(field->text(), carriers.first());
            QVERIFY(field->lineEdit()->isReadOnly());
        }
        if (AppTextField *field = dialog->trackingField())
            QCOMPARE(field->lineEdit()->placeholderText(), u"Tracking number cannot be empty"_qs);

        // Confirm waits for the box, and waits again once it is unticked.
        QPushButton *confirm = dialog->confirmButton();
        QCOMPARE(confirm->text(), platform ? u"Confirm Platform Shipment"_qs : u"Confirm Shipment"_qs);
        QVERIFY(!confirm->isEnabled());
        tick(dialog);
        QVERIFY(dialog->acknowledgement()->isChecked());
        QVERIFY(confirm->isEnabled());
        // Clicks the box itself, while tick() goes through the text beside it, so both ways of
        // toggling are covered.
        dialog->acknowledgement()->click();
        QVERIFY(!confirm->isEnabled());
        // A disabled button ignores the click, so the dialog has to stay open. The tick after this
        // arms the button again for the rest of the test.
        QTest::mouseClick(confirm, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        tick(dialog);

        if (!platform) {
            // An empty tracking number is refused on the page, and nothing is sent.
            QTest::mouseClick(confirm, Qt::LeftButton);
            QVERIFY(dialog->isVisible());
            // The toast belongs to the page, not to the dialog, which stays open above it with its
            // acknowledgement still ticked. That is why the next confirm works without another
            // tick.
            QCOMPARE(sellerOrderDialogsToastText(m_page.get()), u"Tracking number cannot be empty"_qs);
            QCOMPARE(AppToast::current(m_page.get())->kind(), ToastKind::error);
            QVERIFY(crossBarrier());
            QVERIFY(requestsTo(m_server, path).isEmpty());
            QTest::keyClicks(dialog->trackingField()->lineEdit(), tracking);
        }
        // Rows with -1 keep the first carrier. A row with an index must have a carrier box, since
        // the pointer is used unchecked.
        if (choose >= 0)
            dialog->carrierBox()->setCurrentIndex(choose);
        QTest::keyClicks(dialog->remarkField()->textEdit(), remark);
        QTest::mouseClick(confirm, Qt::LeftButton);
        // The end of the coroutine and the destruction of the widget are separate events, so each
        // is awaited by itself.
        QTRY_VERIFY(*closed);
        QTRY_VERIFY(!dialog);

        // A closed dialog does not prove that the request has reached the server, so its arrival
        // is polled for.
        QTRY_COMPARE(requestsTo(m_server, path).size(), qsizetype(1));
        const porlu::test::RecordedRequest sent = requestsTo(m_server, path).first();
        // Key order counts: the bodies compare as text after their spacing is normalised.
        QCOMPARE(normalisedJson(sent.body), normalisedJson(body));
        // The request must go to one path alone; sending to the other one as well would ship the
        // order twice.
        QCOMPARE(requestsTo(m_server, platform ? kLogistics : kPlatform).size(), qsizetype(0));
        QTRY_COMPARE(m_reloads->count, 1);
        QTRY_COMPARE(sellerOrderDialogsToastText(m_page.get()), toast);
        QCOMPARE(AppToast::current(m_page.get())->kind(), ToastKind::success);
    }

    // In a window too low for the whole form the box sits below the fold: beside the grey button a line says
    // what it waits for, and a click on it brings the box into sight; ticked, the line goes. The wheel passing
    // over the carrier box on the way scrolls the form and keeps the carrier.
    void theShipDialogSaysWhatTheButtonWaitsFor()
    {
        // The guard has to be installed before the wheel is turned over the carrier box further
        // down, where an unfocused box must not change its entry.
        QVERIFY(WheelFocusGuard::install());
        m_page->resize(900, 420);
        auto closed = std::make_shared<bool>(false);
        QPointer<ShipOrderDialog> dialog = openShip(orderPickedUpAs(Json("HOME_DELIVERY")), closed);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // As on a low screen: the body scrolls.
        dialog->resize(dialog->width(), 380);
        auto *scroll = dialog->findChild<QScrollArea *>(u"shipOrderDialogScroll"_qs);
        QVERIFY(scroll);
        QCheckBox *box = dialog->acknowledgement();
        // Maps the box into viewport coordinates and asks for full containment. In a viewport 300
        // high, a box 20 high at y 290 reaches down to 309 and counts as out of sight.
        const auto boxInSight = [scroll, box] {
            const QRect shown(box->mapTo(scroll->viewport(), QPoint()), box->size());
            return scroll->viewport()->rect().contains(shown);
        };
        // Polled, because the layout may need a few events to settle after the resize.
        QTRY_VERIFY(!boxInSight());

        QLabel *hint = dialog->missingHint();
        QVERIFY(hint);
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), u"Tick the confirmation box above to continue."_qs);
        // Beside the button, outside the scrolling body: in sight whatever the body shows.
        QVERIFY(!scroll->isAncestorOf(hint));
        QPushButton *confirm = dialog->confirmButton();
        QVERIFY(!confirm->isEnabled());
        // Both areas are in dialog coordinates, so they can be compared. The hint must end above
        // the button with a gap of at most 24: if its last row is 319, the button may start
        // anywhere from 319 to 343.
        const QRect hintArea(hint->mapTo(dialog, QPoint()), hint->size());
        const QRect buttonArea(confirm->mapTo(dialog, QPoint()), confirm->size());
        QVERIFY(hintArea.bottom() <= buttonArea.top());
        QVERIFY(buttonArea.top() - hintArea.bottom() <= 24);

        QComboBox *carrier = dialog->carrierBox();
        QVERIFY(carrier && !carrier->hasFocus());
        const int scrolled = scroll->verticalScrollBar()->value();
        // A vertical delta of -120 is one notch downwards. On a plain combo box it would move from
        // entry 0 to entry 1; here the entry and the selected carrier stay, and the form's scroll
        // bar moves instead.
        porlu::test::turnWheel(carrier, carrier->rect().center(), QPoint(0, -120));
        QCOMPARE(carrier->currentIndex(), 0);
        QCOMPARE(dialog->selectedCarrier().wireText(), u"BLACK_CAT"_qs);
        QVERIFY(scroll->verticalScrollBar()->value() > scrolled);

        // The wheel has moved the form, so it goes back to the top to make sure the box is out of
        // sight before the hint is clicked.
        scroll->verticalScrollBar()->setValue(0);
        QVERIFY(!boxInSight());
        QTest::mouseClick(hint, Qt::LeftButton);
        // Checked without polling: the scrolling has to be done by the time the click returns. The
        // focus may follow later and is polled.
        QVERIFY(boxInSight());
        QTRY_VERIFY(box->hasFocus());
        // Space toggles whichever check box has the keyboard focus, so this shows that the hint
        // leads a keyboard user to the right place too.
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(box->isChecked());
        QVERIFY(confirm->isEnabled());
        QVERIFY(!hint->isVisible());
        box->click();
        QVERIFY(hint->isVisible());
        // Ends the detached coroutine inside the test, so that it does not run on into cleanup().
        dialog->reject();
        QTRY_VERIFY(*closed);
    }

    void aRefusedShipmentShowsTheErrorAndKeepsTheList()
    {
        const QByteArray refusal =
            R"({"code":"ORDER_STATUS_INVALID","message":"Only an order pending shipment can be shipped"})";
        m_server.onJson("POST", kLogistics, refusal, 400);
        auto closed = std::make_shared<bool>(false);
        QPointer<ShipOrderDialog> dialog = openShip(orderPickedUpAs(Json("HOME_DELIVERY")), closed);
        QVERIFY(dialog);
        tick(dialog);
        QTest::keyClicks(dialog->trackingField()->lineEdit(), u"BC-9"_qs);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // The dialog's flow ends on a refusal too; the seller learns of it from the toast on the
        // page, not from a dialog that stays open.
        QTRY_VERIFY(*closed);
        // The server's words, never its answer's JSON.
        QTRY_COMPARE(sellerOrderDialogsToastText(m_page.get()),
                     u"Shipment failed: Only an order pending shipment can be shipped"_qs);
        QCOMPARE(AppToast::current(m_page.get())->kind(), ToastKind::error);
        // The order has not changed on the server, so there is nothing to reload.
        QCOMPARE(m_reloads->count, 0);
    }

    void dismissingTheShipDialogSendsNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << u"cancel"_qs;
        QTest::newRow("escape") << u"escape"_qs;
        QTest::newRow("the window's close") << u"close"_qs;
        QTest::newRow("the page goes") << u"page"_qs;
    }

    // The box is ticked first, so the confirm button is armed and a request would go out if a
    // dismissal were taken for a confirmation.
    void dismissingTheShipDialogSendsNothing()
    {
        QFETCH(QString, how);
        auto closed = std::make_shared<bool>(false);
        QPointer<ShipOrderDialog> dialog = openShip(orderPickedUpAs(Json("PLATFORM_DELIVERY")), closed);
        QVERIFY(dialog);
        tick(dialog);
        if (how == u"cancel")
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (how == u"escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (how == u"close")
            dialog->close();
        else
            m_page.reset();
        // Must come true even when the page itself was destroyed: the coroutine has to run to its
        // end instead of staying suspended for good.
        QTRY_VERIFY(*closed);
        QTRY_VERIFY(!dialog);
        QVERIFY(crossBarrier());
        QVERIFY(requestsTo(m_server, kPlatform).isEmpty());
        QCOMPARE(m_reloads->count, 0);
    }

    // The helper's own checks and failures come back as failed results; nothing throws and nothing is sent.
    void theHelperNeverThrows_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QString>("tracking");
        QTest::addColumn<bool>("platform");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<QString>("message");
        QTest::newRow("no order id") << QString() << u"T-1"_qs << false << false
                                     << u"Shipment failed: Order ID cannot be empty"_qs;
        QTest::newRow("no order id, platform")
            << QString() << QString() << true << false << u"Shipment failed: Order ID cannot be empty"_qs;
        QTest::newRow("no tracking number")
            << u"SO-1"_qs << QString() << false << false << u"Shipment failed: Tracking number cannot be empty"_qs;
        // The message is just the prefix, because what follows depends on the network error. The
        // test compares with startsWith for this reason.
        QTest::newRow("the server is gone") << u"SO-1"_qs << u"T-1"_qs << false << true << u"Shipment failed: "_qs;
    }

    // Calls the helper without a dialog, so its own checks are reached even for input the dialog
    // would already stop.
    void theHelperNeverThrows()
    {
        QFETCH(QString, orderId);
        QFETCH(QString, tracking);
        QFETCH(bool, platform);
        QFETCH(bool, offline);
        QFETCH(QString, message);
        if (offline)
            m_server.stopListening();
        SellerOrderShipmentHelper helper(*m_orders, m_page.get());
        // Shared with the callback, so the count stays valid however long the helper keeps the
        // lambda.
        auto started = std::make_shared<int>(0);
        const auto result = porlu::test::runTask(helper.shipOrder(
            ShipOrderParams{.orderId = orderId, .trackingNumber = tracking, .isPlatformDelivery = platform},
            [started] { ++*started; }));
        // Two levels of success: ok() is about the task having delivered a result, while success
        // inside the value is about the shipment. A failed shipment must still arrive as a
        // delivered result.
        QVERIFY(result.ok());
        QVERIFY(!result.value->success);
        QVERIFY(!result.value->successMessage);
        QVERIFY(result.value->errorMessage);
        QVERIFY2(result.value->errorMessage->startsWith(message), qPrintable(*result.value->errorMessage));
        QVERIFY(!result.value->errorMessage->contains(u"Exception"_qs));
        // The callback stays silent on each of these failures, the lost connection included, and
        // runs once in the successful case of the next test. It is therefore no sign that a
        // request is about to be sent.
        QCOMPARE(*started, 0);
        // The barrier needs a listening server, so the offline row goes without it.
        if (!offline) {
            QVERIFY(crossBarrier());
            QVERIFY(requestsTo(m_server, kLogistics).isEmpty() && requestsTo(m_server, kPlatform).isEmpty());
        }
    }

    void theHelperShipsByBlackCatWithoutACarrierAndToastsOnlyAnOpenPage()
    {
        m_server.onJson("POST", kLogistics, "");
        SellerOrderShipmentHelper helper(*m_orders, m_page.get());
        auto started = std::make_shared<int>(0);
        const auto result = porlu::test::runTask(helper.shipOrder(
            ShipOrderParams{.orderId = u"SO-1"_qs, .trackingNumber = u"T-1"_qs}, [started] { ++*started; }));
        QVERIFY(result.ok());
        // The whole result is compared, so an error message set beside the success would fail as
        // well. The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(*result.value,
                 (ShipOrderResult{.success = true, .successMessage = u"Shipment completed. Tracking number: T-1"_qs}));
        QCOMPARE(*started, 1);
        const Json sent = porlu::test::parse(requestsTo(m_server, kLogistics).first().body);
        QVERIFY(sent["shippingCompany"] == Json("BLACK_CAT"));

        // Shows that the helper does reach an open page; without this step the silence after the
        // page is gone would prove nothing.
        helper.showErrorMessage(u"Shown"_qs);
        QCOMPARE(sellerOrderDialogsToastText(m_page.get()), u"Shown"_qs);
        // The toast goes together with its page. The helper was given that page and outlives it,
        // so its two message methods must notice that it no longer exists.
        m_page.reset();
        QVERIFY(!anyToast());
        helper.showSuccessMessage(u"Nobody to show it to"_qs);
        helper.showErrorMessage(u"Nobody to show it to"_qs);
        QVERIFY(!anyToast());
    }

    void theCancelDialogWaitsForTheBox()
    {
        QPointer<SellerCancelOrderDialog> dialog = openCancel();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->titleLabel()->text(), u"Confirm Cancel"_qs);
        QCOMPARE(sellerOrderDialogsTextOf(dialog, u"sellerCancelOrderDialogMessage"_qs),
                 u"Are you sure you want to cancel this order? This action cannot be undone."_qs);
        QCOMPARE(sellerOrderDialogsTextOf(dialog, u"sellerCancelConsequencesTitle"_qs),
                 u"Confirm before cancelling"_qs);
        QCOMPARE(sellerOrderDialogsTextOf(dialog, u"sellerCancelConsequencesLine_2"_qs),
                 u"The cancellation reason will be recorded as seller cancelled the order."_qs);
        // Order, buyer, items and amount: no quantity row.
        QVERIFY(dialog->findChild<QWidget *>(u"sellerCancelOrderSummaryValue_3"_qs));
        QVERIFY(!dialog->findChild<QWidget *>(u"sellerCancelOrderSummaryValue_4"_qs));
        QCOMPARE(dialog->confirmButton()->text(), u"Confirm"_qs);
        QVERIFY(!dialog->confirmButton()->isEnabled());
        tick(dialog);
        QVERIFY(dialog->confirmButton()->isEnabled());
        // The second tick unticks the box, so the click that follows meets a disabled button and
        // must neither close the dialog nor send anything.
        tick(dialog);
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QVERIFY(crossBarrier());
        QVERIFY(requestsTo(m_server, kCancel).isEmpty());
    }

    void theCancelReasonIsInTheLanguageShown_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("reason");
        QTest::newRow("English") << u"en"_qs << u"Seller cancelled order"_qs;
        QTest::newRow("Simplified Chinese") << u"zh"_qs << u"卖家取消订单"_qs;
        QTest::newRow("Thai") << u"th"_qs << u"ผู้ขายยกเลิกคำสั่งซื้อ"_qs;
    }

    void theCancelReasonIsInTheLanguageShown()
    {
        QFETCH(QString, locale);
        QFETCH(QString, reason);
        // Set before the dialog opens, so that its texts and the reason it sends come from the
        // language of this row.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        m_server.onJson("POST", kCancel, porlu::test::wire(OrderWire("SO-1").status("CANCELLED_BY_SELLER")));
        QPointer<SellerCancelOrderDialog> dialog = openCancel();
        tick(dialog);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(m_reloads->count, 1);
        const QList<porlu::test::RecordedRequest> sent = requestsTo(m_server, kCancel);
        QCOMPARE(sent.size(), qsizetype(1));
        // The reason travels as UTF-8 text in the shown language, not as a fixed code, so the
        // Chinese and Thai rows compare their own words in the body.
        QCOMPARE(normalisedJson(sent.first().body),
                 porlu::test::wire(Json{{"orderId", "SO-1"}, {"reason", reason.toStdString()}}));
        // The success toast is up before the list reloads.
        QCOMPARE(m_reloads->toastsSeen, QStringList{porlu::l10n::catalogue().orderCancelSuccess()});
        QCOMPARE(AppToast::current(m_page.get())->kind(), ToastKind::success);
    }

    void aFailedCancelShowsWhyAndKeepsTheList_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("a refusal with a message")
            << 400
            << QByteArray(
                   R"({"code":"ORDER_STATUS_INVALID","message":"Only an order pending shipment can be cancelled"})")
            << u"Only an order pending shipment can be cancelled"_qs;
        // With both fields present the details win: the toast says "The rider has the parcel" and
        // not "Refused". The row before shows that the message is used when there are no details.
        QTest::newRow("a refusal with details")
            << 400 << QByteArray(R"({"code":"X","message":"Refused","details":"The rider has the parcel"})")
            << u"The rider has the parcel"_qs;
        // Without a readable error body the toast falls back to a general sentence; the next row
        // shows the same for HTML, whose text must not reach the seller.
        QTest::newRow("a failure without body") << 500 << QByteArray() << u"Cancel order failed: Try again later"_qs;
        QTest::newRow("a body that is no JSON")
            << 502 << QByteArray("<html>Bad gateway</html>") << u"Cancel order failed: Try again later"_qs;
    }

    void aFailedCancelShowsWhyAndKeepsTheList()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        m_server.on("POST", kCancel, porlu::test::CannedReply{.status = status, .body = body});
        QPointer<SellerCancelOrderDialog> dialog = openCancel();
        tick(dialog);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(sellerOrderDialogsToastText(m_page.get()), toast);
        QCOMPARE(AppToast::current(m_page.get())->kind(), ToastKind::error);
        QCOMPARE(m_reloads->count, 0);
    }

    void dismissingTheCancelDialogSendsNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << u"cancel"_qs;
        QTest::newRow("escape") << u"escape"_qs;
        QTest::newRow("the window's close") << u"close"_qs;
        QTest::newRow("the page goes") << u"page"_qs;
    }

    void dismissingTheCancelDialogSendsNothing()
    {
        QFETCH(QString, how);
        QPointer<SellerCancelOrderDialog> dialog = openCancel();
        tick(dialog);
        if (how == u"cancel")
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (how == u"escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (how == u"close")
            dialog->close();
        else
            m_page.reset();
        QTRY_VERIFY(!dialog);
        QVERIFY(crossBarrier());
        QVERIFY(requestsTo(m_server, kCancel).isEmpty());
        QCOMPARE(m_reloads->count, 0);
        // Looks through the whole application, because in the last row the page that would carry a
        // toast no longer exists.
        QVERIFY(!anyToast());
    }

    // The page that opened a dialog closes while the request runs: the late answer shows nothing and
    // reloads no list.
    void aPageClosedWhileTheRequestRunsHearsNothing_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("status");
        QTest::newRow("cancel, accepted") << u"cancel"_qs << 200;
        QTest::newRow("cancel, refused") << u"cancel"_qs << 400;
        QTest::newRow("ship, accepted") << u"ship"_qs << 200;
        QTest::newRow("ship, refused") << u"ship"_qs << 400;
    }

    void aPageClosedWhileTheRequestRunsHearsNothing()
    {
        QFETCH(QString, dialog);
        QFETCH(int, status);
        const bool cancel = dialog == u"cancel";
        const QByteArray path = cancel ? kCancel : kPlatform;
        // Held means that the server takes the request but keeps back its answer until
        // releaseHeldReplies(), which opens the gap in which the page can close.
        m_server.on("POST", path,
                    porlu::test::CannedReply{
                        .status = status, .body = status == 200 ? "" : R"({"message":"No"})", .held = true});
        // Created before the click, so that it is already watching when the answer comes in.
        porlu::test::ApiReplies replies(*m_client);
        SellerOrderDialogFrame *opened = nullptr;
        auto closed = std::make_shared<bool>(false);
        if (cancel)
            opened = openCancel();
        else
            opened = openShip(orderPickedUpAs(Json("PLATFORM_DELIVERY")), closed);
        QVERIFY(opened);
        tick(opened);
        QTest::mouseClick(opened->confirmButton(), Qt::LeftButton);
        // Makes sure the request is under way. If the page closed earlier, this would test a mere
        // dismissal instead of a late answer.
        QVERIFY(m_server.waitForHeldReplies(1));
        // Destroys the dialog as well, so opened must not be used from here on. Only then is the
        // answer released, which makes it late by construction.
        m_page.reset();
        m_server.releaseHeldReplies();
        // Waits for the client to have the answer; without that, the checks for no toast and no
        // reload would pass simply because nothing had arrived yet.
        QVERIFY(replies.waitFor(path));
        QVERIFY(crossBarrier());
        QVERIFY(!anyToast());
        QCOMPARE(m_reloads->count, 0);
    }

    // The tracking field in either theme: its editor paints nothing of its own over the field's box, so the box
    // shows one fill around the text, not a block of another colour inside it.
    void trackingFieldShowsOneFill_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void trackingFieldShowsOneFill()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // A failing QVERIFY returns from the function at once, so the light theme is restored by a
        // guard rather than at the end; otherwise the dark theme would leak into later tests.
        const auto restore = qScopeGuard([] {
            qApp->setPalette(AppTheme::lightTheme().palette());
            porlu::core::applyAppTheme(AppTheme::lightTheme());
        });
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // Replaces the page from init(), which was built before the theme changed. It has to
        // happen before openShip(), since the dialog is opened on m_page.
        m_page = std::make_unique<QWidget>();
        m_page->resize(900, 900);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        auto closed = std::make_shared<bool>(false);
        QPointer<ShipOrderDialog> dialog = openShip(orderPickedUpAs(Json("HOME_DELIVERY")), closed);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *field = dialog->findChild<AppTextField *>(u"shipOrderTrackingField"_qs);
        QVERIFY(field);
        QLineEdit *editor = field->lineEdit();
        // The placeholder is cleared and the focus dropped so that neither text nor a blinking
        // cursor leaves pixels of another colour in the editor.
        editor->setPlaceholderText(QString());
        editor->clearFocus();
        auto *box = field->findChild<QWidget *>(u"appTextFieldBox"_qs);
        QVERIFY(box);
        // The dialog's widget coordinates are used directly as pixel positions in this image,
        // which holds at a device pixel ratio of 1.
        const QImage shown = dialog->grab().toImage();
        const QRect area(editor->mapTo(dialog, QPoint(0, 0)), editor->size());
        const QPoint boxTop = box->mapTo(dialog, QPoint(0, 0));
        // Asks for room above the editor: with the box's top at 100, the editor must start at 108
        // or lower. The reference colour is then taken 8 pixels below the box's top, in the
        // editor's middle column.
        QVERIFY(area.top() - boxTop.y() >= 8);
        const QColor fill = shown.pixelColor(area.center().x(), boxTop.y() + 8);
        // QRect's bottom() and right() are the last row and column inside the area, so both loops
        // include them.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                QVERIFY2(shown.pixelColor(x, y) == fill,
                         qPrintable(u"%1 at %2,%3 in a field of %4"_qs.arg(shown.pixelColor(x, y).name())
                                        .arg(x)
                                        .arg(y)
                                        .arg(fill.name())));
        }
        dialog->reject();
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<Json>("pickup");
        // Five dialogs in two themes give ten rows. The row's name becomes part of the picture's
        // file name, for instance seller_order_dialog_ship_none_dark.png, so names have to stay
        // unique and fit for a file.
        for (const bool dark : {false, true}) {
            const QString theme = dark ? u"dark"_qs : u"light"_qs;
            QTest::newRow(qPrintable(u"ship_store_pickup_"_qs + theme)) << dark << u"ship"_qs << Json("SEVEN_ELEVEN");
            QTest::newRow(qPrintable(u"ship_home_delivery_"_qs + theme)) << dark << u"ship"_qs << Json("HOME_DELIVERY");
            QTest::newRow(qPrintable(u"ship_none_"_qs + theme)) << dark << u"ship"_qs << Json();
            QTest::newRow(qPrintable(u"ship_platform_"_qs + theme)) << dark << u"ship"_qs << Json("PLATFORM_DELIVERY");
            QTest::newRow(qPrintable(u"cancel_"_qs + theme)) << dark << u"cancel"_qs << Json();
        }
    }

    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(QString, dialog);
        QFETCH(Json, pickup);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // The palette and the app theme are applied before the page is built, so that page and
        // dialog are both created under the row's theme.
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        m_page = std::make_unique<QWidget>();
        m_page->resize(900, 900);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        auto closed = std::make_shared<bool>(false);
        // The two dialogs have different classes, and the conditional needs one common type;
        // casting one side to the shared base lets the other convert to it.
        SellerOrderDialogFrame *shown = dialog == u"cancel" ? static_cast<SellerOrderDialogFrame *>(openCancel())
                                                            : openShip(orderPickedUpAs(pickup), closed);
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        // The picture shows the dialog ready to be confirmed: box ticked, button enabled.
        tick(shown);
        // Saving does not create missing folders, so the output folder is made first; mkpath does
        // no harm when it already exists.
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        const QImage image = shown->grab().toImage();
        QVERIFY(!image.isNull());
        QVERIFY(image.save(porlu::test::outputPath(QStringLiteral("renders/seller_order_dialog_%1.png"))
                               .arg(QString::fromLatin1(QTest::currentDataTag()))));
        shown->reject();
        // Puts the light theme back for whatever runs next, since palette and theme belong to the
        // whole application and cleanup() does not touch them.
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
    }
};

// Creates the application object and runs the private slots as tests. The .moc include after it is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(SellerOrderDialogsTest)
#include "tst_seller_order_dialogs.moc"
