// The seller's order detail against the fake server, driven as a seller would: the skeleton from the first
// frame, the title with the route's id before the load, the id sent as one path segment, the error view
// with the server's message or the default and its retry, an empty answer as "Order does not exist", the
// cards of the loaded order and the dispute card, one column below 820 of width and two from it, the five
// live events, a burst of them whose held answers come back out of order, and the page closed during a
// held load; then each operation of the action card and the cards as a person runs it, with its dialog, its
// request, the page's reload and its toast in their order; the route and the back arrow; and the page
// rendered in both themes at both widths.
#include "../orders/after_sales_test_support.h"
#include "../orders/orders_test_support.h"
#include "seller_tools_test_support.h"

#include "api_barrier.h"

#include "features/seller/presentation/order_detail/delivery_proof_dialog.h"
#include "features/seller/presentation/order_detail/dispute_reply_dialog.h"
#include "features/seller/presentation/order_detail/seller_order_action_card.h"
#include "features/seller/presentation/order_detail/seller_order_detail_dialogs.h"
#include "features/seller/presentation/order_detail/seller_order_detail_page.h"
#include "features/seller/presentation/order_detail/seller_order_info_cards.h"
#include "features/seller/presentation/orders/seller_order_status_card.h"

#include "core/async/detached_task.h"
#include "core/order/presentation/widgets/dispute_info_card.h"
#include "core/order/presentation/widgets/order_detail_error_content.h"
#include "core/services/chat/quick_message_store.h"
#include "core/services/file_upload_service.h"
#include "core/services/url_launcher.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"

#include "porlu/api/api/member_disputes_api.h"
#include "porlu/api/api/member_orders_api.h"
#include "test_paths.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::CannedReply;
using porlu::test::OrderWire;

#include "test_metatypes.h"

namespace {

// Path of the default order, SO-1, which openPage() and orderNamed() also use. loads() counts
// requests to exactly this path, so a test that opens another id has to ask m_h.requests() with
// its own path.
const QByteArray kSellerOrderDetailPageDetail = "/orders/seller/SO-1";

// Looked up afresh at each call, so the expected text follows the locale in force at that moment.
// The cancel test depends on this: it switches to Thai after the page has loaded and then compares
// against Thai text.
const porlu::l10n::AppLocalizations &sellerOrderDetailPageTexts()
{
    return porlu::l10n::catalogue();
}

// The seller's view of an order: the order and any of the detail's other keys.
QByteArray sellerOrderDetailPageDetailOf(const Json &order, const Json &extra = Json::object())
{
    Json result = {{"order", order}};
    // The extra keys land beside "order" at the top level of the answer: a SHIPPED order with
    // {"deliveryDetail": ...} becomes {"order": ..., "deliveryDetail": ...}. An extra that itself
    // had the key "order" would replace the order. The default empty object adds nothing.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        result[it.key()] = it.value();
    return porlu::test::wire(result);
}

// The id is SO-1 whatever the route asked for. Buyer 1001 matters too: init() clears the quick
// messages stored under that id and contactingTheBuyer() reads them back, so the number has to
// stay the same in those places.
Json orderNamed(const char *status, const Json &pickup = "HOME_DELIVERY")
{
    OrderWire wire("SO-1");
    wire.status(status).with({{"pickupServiceType", pickup}, {"buyerName", "Lin"}, {"buyerId", 1001}});
    return wire.json();
}

// Builds the shape the detail uses for its action lists: {"SHIP_LOGISTICS", "SHIP_PLATFORM"}
// becomes [{"code":"SHIP_LOGISTICS"},{"code":"SHIP_PLATFORM"}].
Json actionList(std::initializer_list<const char *> codes)
{
    Json list = Json::array();
    for (const char *code : codes)
        list.push_back(Json{{"code", code}});
    return list;
}

// A held reply stays at the fake server until releaseHeldReplies(). Tests use that to look at the
// page while a request is out, without depending on timing.
CannedReply answer(QByteArray body, int status = 200, bool held = false)
{
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.held = held;
    return reply;
}

// A body that does not parse becomes a null value, so comparing it with the expected object fails
// in the test and the raw body can be printed, with no exception thrown.
Json sellerOrderDetailPageBodyJson(const porlu::test::RecordedRequest &request)
{
    return porlu::api::tryParseJson(request.body).value_or(Json());
}

// Sorted, so a comparison checks which keys were sent and not their order. A value that is not an
// object gives an empty list, which then fails against the expected keys.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    if (object.is_object()) {
        for (auto it = object.begin(); it != object.end(); ++it)
            keys << QString::fromStdString(it.key());
    }
    keys.sort();
    return keys;
}

// An AppTextField has either a multi-line editor or a single-line one, and textEdit() is null for
// the second kind. The text replaces what the field held, and it is set directly, without key
// events.
void sellerOrderDetailPageTypeInto(AppTextField *field, const QString &text)
{
    if (field->textEdit())
        field->textEdit()->setPlainText(text);
    else
        field->lineEdit()->setText(text);
}

// A page standing in for another area's page pushed over the detail.
class SellerOrderDetailPageStandInPage final : public QLabel
{
public:
    using QLabel::QLabel;
};

// Opens the path over the current stack, as a card does, and ends when it is popped.
QCoro::Task<> openOver(porlu::core::AppRouter &router, QString path)
{
    // The push finishes when the pushed page is popped, so this coroutine stays suspended for as
    // long as the page is open. The path is taken by value because the frame outlives the call
    // that started it; the router is a reference and has to outlive the frame.
    co_await router.pushPath(std::move(path));
}

} // namespace

// One harness serves the whole run and is started and stopped around each test and data row. A
// test scripts the server's answers, opens a page, clicks its real widgets, and then checks the
// requests, the reloads and the toasts. Answers have to be scripted before the action that asks
// for them, and m_page holds the page under test unless the router opened it.
class SellerOrderDetailPageTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;
    // Reaches the code in two ways: init() registers it in the service locator and openPage()
    // hands it to the page directly. It is a member so that it outlives the pages that were given
    // its address.
    porlu::test::ScriptedImagePicker m_picker;
    porlu::test::ToastLog m_toasts;
    std::unique_ptr<RouterView> m_view;
    // Declared after m_view, so it would be destroyed first; cleanup() resets the two in the same
    // order. Pages the router opens belong to the view instead, and tests reach those through
    // m_view->currentPage().
    std::unique_ptr<SellerOrderDetailPage> m_page;

    AppRouter &router() { return m_h.locator().get<AppRouter>(); }
    // Counts from the last clearRequests(). After openLoaded() the first load is already gone from
    // the record, so the size is the number of reloads; after a bare openPage() the first load is
    // included.
    QList<porlu::test::RecordedRequest> loads() const { return m_h.requests(kSellerOrderDetailPageDetail); }

    // m_page owns the page and the returned pointer only refers to it. Without withEvents the page
    // gets no event source, so live events cannot add loads to a test that counts them. The width
    // is that of the window, not of the content column; columnTo() sets the latter.
    SellerOrderDetailPage *openPage(const QString &orderId = u"SO-1"_qs, bool withEvents = false, int width = 1200)
    {
        m_page =
            std::make_unique<SellerOrderDetailPage>(router(),
                                                    SellerOrderDetailPageServices{
                                                        .orders = m_h.locator().get<porlu::api::MemberOrdersApi>(),
                                                        .disputes = m_h.locator().get<porlu::api::MemberDisputesApi>(),
                                                        .uploads = m_h.locator().get<FileUploadService>(),
                                                        .launcher = m_h.locator().get<IUrlLauncher>(),
                                                        .picker = &m_picker,
                                                        .events = withEvents ? m_h.stream.sse.get() : nullptr,
                                                    },
                                                    orderId);
        m_page->resize(width, 900);
        m_page->show();
        // QVERIFY returns without a value from the function it stands in, so it cannot be used in
        // a helper that returns a pointer. Null takes its place, and the caller's
        // QVERIFY(openPage()) reports the failure.
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }

    // The page with the detail loaded and nothing recorded since.
    SellerOrderDetailPage *openLoaded(const QByteArray &detail, bool withEvents = false, int width = 1200)
    {
        // Scripted before the page exists, because opening the page sends the load. The answer
        // also stays in place for later reloads, which is why the shipping test scripts no second
        // detail.
        m_h.server.on("POST", kSellerOrderDetailPageDetail, answer(detail));
        SellerOrderDetailPage *page = openPage(u"SO-1"_qs, withEvents, width);
        // A detail that ends as an error or a missing order does not reach content, so the wait
        // runs out and the caller gets null.
        if (!page || !porlu::test::waitFor([page] { return page->shown() == LoadState::content; }))
            return nullptr;
        // Forgets the first load, so that loads() starts at zero and a check such as
        // requests().isEmpty() speaks only of what the test does next.
        m_h.server.clearRequests();
        m_toasts.shown.clear();
        return page;
    }

    // Null both when the page has no action card and when the card has no button of that name. A
    // test that takes null to mean "not offered" therefore has to check first that the card is
    // there, as aDisputeWithoutItsRecordOffersNoReply() does.
    QPushButton *actionButton(const QString &name) const
    {
        return m_page && m_page->actionCard() ? m_page->actionCard()->findChild<QPushButton *>(name) : nullptr;
    }

    // Polls the page's children because a click need not have the dialog open by the time it
    // returns. Hidden dialogs of the same type are passed over, so an earlier one that still hangs
    // on the page is not mistaken for the one just opened.
    template<class Dialog>
    Dialog *openDialog() const
    {
        Dialog *found = nullptr;
        // None when it never opens; the caller's check fails then.
        static_cast<void>(porlu::test::waitFor([&] {
            for (Dialog *dialog : m_page->findChildren<Dialog *>()) {
                if (dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        }));
        return found;
    }

    // Waits until the page has loaded again that many times and shows what it loaded.
    [[nodiscard]] bool reloaded(int times = 1)
    {
        // Waits for at least that many loads and then demands exactly that many. With times = 1,
        // one load still running keeps it waiting, one finished load gives true, and two loads end
        // the wait but give false. isLoading() is part of the condition because a recorded request
        // shows only that the load was sent, not that its answer is on the page.
        return porlu::test::waitFor([this, times] { return loads().size() >= times && !m_page->isLoading(); })
               && loads().size() == times;
    }

    // Stands before checks that something did not happen. Straight after a click an empty request
    // list proves little, since the request may simply not have gone out yet.
    [[nodiscard]] bool crossBarrier() { return porlu::test::crossApiBarrier(m_h.server); }

    // Resizes the page until its content column is that wide; the column follows the window a layout pass
    // later, and a scroll bar may come or go on the way.
    [[nodiscard]] bool columnTo(int width)
    {
        // Each attempt moves the window by the amount the column is off. With a window of 1000, a
        // column of 968 and a target of 820, the window becomes 1000 + 820 - 968 = 852. If a
        // scroll bar then changes the column again, the next attempt corrects the rest, and the
        // limit of eight stops a layout that keeps swinging.
        for (int attempt = 0; attempt < 8; ++attempt) {
            const int before = m_page->contentColumn()->width();
            if (before == width)
                return true;
            m_page->resize(m_page->width() + width - before, m_page->height());
            // The result of the wait is dropped on purpose: if the column does not move, the next
            // attempt measures again, and the comparison after the loop decides.
            static_cast<void>(
                porlu::test::waitFor([this, before] { return m_page->contentColumn()->width() != before; }, 1000));
        }
        return m_page->contentColumn()->width() == width;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }

    void init()
    {
        // Set before m_h.start() so that the hook is in place when the harness starts. It
        // registers the member picker, so the locator and the page share one.
        m_h.auth.prepare = [this](ServiceLocator &target) { target.registerInstance<IImageFilePicker>(m_picker); };
        QVERIFY(m_h.start());
        m_toasts.install();
        m_toasts.shown.clear();
        // The return review and the chat are other areas' pages: stand-ins that pop with what the test asks.
        PageRegistry::instance().registerPage<SellerRefundReviewRoute>(
            [](const SellerRefundReviewRouteArgs &args, AppRouter &, QWidget *parent) -> QWidget * {
                auto *page = new SellerOrderDetailPageStandInPage(u"review "_qs + args.orderId, parent);
                page->setObjectName(u"reviewStandIn"_qs);
                return page;
            });
        PageRegistry::instance().registerPage<NewChatRoute>(
            [](const NewChatRouteArgs &args, AppRouter &, QWidget *parent) -> QWidget * {
                // Shows the receiver's id in the same way, so contacting buyer 1001 has to end on
                // "chat 1001".
                auto *page = new SellerOrderDetailPageStandInPage(u"chat "_qs + args.receiverId, parent);
                page->setObjectName(u"chatStandIn"_qs);
                return page;
            });
        // Puts one known page on the router's stack, so that a test does not begin on whatever
        // stack the one before it left behind.
        QList<PageRouteInfo> home;
        home.append(ChatSessionListRoute());
        QVERIFY(porlu::test::runTask(router().replaceAll(home)).ok());
        // The message store is one instance for the whole process. Messages left there by an
        // earlier test would let contactingTheBuyer() pass even if its click stored nothing.
        QuickMessageStore::instance().removeQuickMessages(1001);
        // Last, so that requests sent while the harness started and the home page was put in place
        // are not counted as the test's own.
        m_h.server.clearRequests();
    }

    void cleanup()
    {
        // The page goes first, so that the held replies released below find no page to update, and
        // while the toast log and the harness it was built on are still there. The replies are
        // released before the harness stops, so none is left waiting at the server.
        m_page.reset();
        m_view.reset();
        m_h.server.releaseHeldReplies();
        m_toasts.uninstall();
        // The locale belongs to the process, not to the harness. Without this the Thai row of the
        // cancel test would leave Thai texts for the tests after it, and many of those compare
        // against English literals.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        m_h.stop();
    }

    // ---- states ----

    void theFirstFrameShowsTheSkeletonAndTheRoutesId()
    {
        // The id holds a space and a slash. Encoded as %20 and %2F it remains one path segment; a
        // bare slash would split it in two and the request would not reach this answer.
        m_h.server.on("POST", "/orders/seller/SO%201%2F2",
                      answer(sellerOrderDetailPageDetailOf(orderNamed("SHIPPED")), 200, true));
        // Built by hand and not through openPage(), which shows the page and runs the event loop
        // until the window is exposed. Here nothing may run between the constructor and the first
        // checks.
        m_page =
            std::make_unique<SellerOrderDetailPage>(router(),
                                                    SellerOrderDetailPageServices{
                                                        .orders = m_h.locator().get<porlu::api::MemberOrdersApi>(),
                                                        .disputes = m_h.locator().get<porlu::api::MemberDisputesApi>(),
                                                        .uploads = m_h.locator().get<FileUploadService>(),
                                                        .launcher = m_h.locator().get<IUrlLauncher>(),
                                                    },
                                                    u"SO 1/2"_qs);
        // Before any event has run: the skeleton and the route's id.
        QCOMPARE(m_page->shown(), LoadState::loading);
        QVERIFY(m_page->findChild<SellerOrderDetailSkeleton *>());
        QCOMPARE(m_page->titleLabel()->text(), u"Order details #SO 1/2"_qs);
        QCOMPARE(m_page->findChildren<SellerSkeletonCard *>().size(), 4);
        // The first step that runs events. Up to here the page can show only what its constructor
        // put there, so the skeleton and the title cannot depend on an answer.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        const QList<porlu::test::RecordedRequest> sent = m_h.requests("/orders/seller/SO%201%2F2");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QVERIFY(sent.first().body.isEmpty());
        m_h.server.releaseHeldReplies();
        // The answer is order SO-1 although "SO 1/2" was asked for. The two ids differ so that the
        // title check below can tell the loaded order's own id from the one in the route.
        QTRY_COMPARE(m_page->shown(), LoadState::content);
        // The loaded order names itself.
        QCOMPARE(m_page->titleLabel()->text(), u"Order details #SO-1"_qs);
    }

    void aFailedLoadShowsTheErrorView_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("the server's message")
            << 404 << QByteArray(R"({"code":"ORDER_NOT_FOUND","message":"訂單不存在"})") << u"訂單不存在"_qs;
        // The body has both a message and details, and the details are expected to win.
        QTest::newRow("the server's details")
            << 500 << QByteArray(R"({"message":"m","details":"Order store offline"})") << u"Order store offline"_qs;
        // Not JSON at all, so there is no text to take from it and the page falls back on its
        // default.
        QTest::newRow("no message") << 502 << QByteArray("Bad gateway") << u"Failed to load order details"_qs;
        // A success status does not save a body whose order cannot be read: the id is a number
        // here, and the page has to report a failed load, not a missing order.
        QTest::newRow("malformed detail")
            << 200 << QByteArray(R"({"order":{"id":5}})") << u"Failed to load order details"_qs;
    }

    void aFailedLoadShowsTheErrorView()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        m_h.server.on("POST", kSellerOrderDetailPageDetail, answer(body, status));
        QVERIFY(openPage());
        QTRY_COMPARE(m_page->shown(), LoadState::error);
        QCOMPARE(m_page->errorText().value_or(QString()), error);
        auto *view = m_page->findChild<OrderDetailErrorContent *>();
        QVERIFY(view);
        QCOMPARE(view->message(), error);
        // The retry asks again, and an answer then shows the order.
        m_h.server.on("POST", kSellerOrderDetailPageDetail,
                      answer(sellerOrderDetailPageDetailOf(orderNamed("SHIPPED"))));
        QTest::mouseClick(view->findChild<QPushButton *>(u"orderDetailRetryButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(m_page->shown(), LoadState::content);
        // One load from opening the page and one from the retry; openPage() does not clear the
        // record as openLoaded() does.
        QCOMPARE(loads().size(), 2);
        // A failed load is told in the page itself and raises no toast as well.
        QVERIFY(m_toasts.shown.isEmpty());
    }

    void anUnreachableServerSaysSo()
    {
        // A client of a port where nothing listens.
        porlu::api::ApiClient client(u"http://127.0.0.1:%1"_qs.arg(porlu::test::FakeMarketplaceServer::unusedPort()));
        // The page gets this orders API in place of the locator's, so that only its detail load
        // goes to the dead port while the other services stay as in the other tests.
        porlu::api::MemberOrdersApi orders(client);
        m_page =
            std::make_unique<SellerOrderDetailPage>(router(),
                                                    SellerOrderDetailPageServices{
                                                        .orders = orders,
                                                        .disputes = m_h.locator().get<porlu::api::MemberDisputesApi>(),
                                                        .uploads = m_h.locator().get<FileUploadService>(),
                                                        .launcher = m_h.locator().get<IUrlLauncher>(),
                                                    },
                                                    u"SO-1"_qs);
        m_page->show();
        QTRY_COMPARE(m_page->shown(), LoadState::error);
        QCOMPARE(m_page->errorText(), std::optional<QString>(sellerOrderDetailPageTexts().failureServerUnreachable()));
        // m_page is a member and would otherwise live until cleanup(), after the local client and
        // orders API it was built with have gone.
        m_page.reset();
    }

    void anEmptyAnswerIsAMissingOrder_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty body") << 200 << QByteArray();
        QTest::newRow("no content") << 204 << QByteArray();
        // Readable JSON with no "order" key counts as a missing order. The malformed row of the
        // error test differs in that its order is present but cannot be read, and that one ends in
        // the error view.
        QTest::newRow("a detail without its order") << 200 << QByteArray(R"({"availableActions":[]})");
    }

    void anEmptyAnswerIsAMissingOrder()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_h.server.on("POST", kSellerOrderDetailPageDetail, answer(body, status));
        QVERIFY(openPage());
        QTRY_COMPARE(m_page->shown(), LoadState::notFound);
        auto *missing = m_page->findChild<QLabel *>(u"sellerOrderDetailNotFound"_qs);
        QVERIFY(missing);
        QCOMPARE(missing->text(), u"Order does not exist"_qs);
        // A missing order is a state of its own: the error view, and the retry button that comes
        // with it, must not be there.
        QVERIFY(!m_page->findChild<OrderDetailErrorContent *>());
    }

    void theContentHoldsTheCards_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<Json>("extra");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        // The three cards that stand in the right group in every row. The expected lists give the
        // order of the cards as well as their names, because comparing two QStringLists is
        // sensitive to order.
        const QStringList infoBuyerSummary{u"sellerOrderInfoCard"_qs, u"sellerOrderBuyerInfoCard"_qs,
                                           u"sellerOrderSummaryCard"_qs};
        QTest::newRow("pending shipment, no delivery record")
            << u"PENDING_SHIPMENT"_qs << Json::object() << QStringList{u"sellerOrderProductInfoCard"_qs}
            << infoBuyerSummary + QStringList{u"sellerOrderActionCard"_qs};
        QTest::newRow("shipped with its delivery")
            << u"SHIPPED"_qs << Json{{"deliveryDetail", porlu::test::deliveryDetailWire()}}
            << QStringList{u"sellerOrderProductInfoCard"_qs, u"sellerOrderDeliveryInfoCard"_qs} << infoBuyerSummary;
        QTest::newRow("disputed with its dispute")
            << u"DISPUTE_OPENED"_qs << Json{{"dispute", porlu::test::disputeWire({{"sellerReply", "Sent on time"}})}}
            << QStringList{u"sellerOrderProductInfoCard"_qs, u"disputeInfoCard"_qs}
            << infoBuyerSummary + QStringList{u"sellerOrderActionCard"_qs};
        // Where the dispute card would stand there is a placeholder instead, named in the left
        // group's list. The action card is there all the same.
        QTest::newRow("disputed without a record")
            << u"DISPUTE_OPENED"_qs << Json::object()
            << QStringList{u"sellerOrderProductInfoCard"_qs, u"sellerOrderNoDisputeRecord"_qs}
            << infoBuyerSummary + QStringList{u"sellerOrderActionCard"_qs};
        QTest::newRow("dispute answered: no action card without the server's lists")
            << u"DISPUTE_RESPONDED"_qs << Json{{"dispute", porlu::test::disputeWire()}}
            << QStringList{u"sellerOrderProductInfoCard"_qs, u"disputeInfoCard"_qs} << infoBuyerSummary;
        QTest::newRow("a dispute record of another status is not shown")
            << u"COMPLETED_FINAL"_qs << Json{{"dispute", porlu::test::disputeWire()}}
            << QStringList{u"sellerOrderProductInfoCard"_qs} << infoBuyerSummary;
    }

    void theContentHoldsTheCards()
    {
        QFETCH(QString, status);
        QFETCH(Json, extra);
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        // The latin-1 copy of the status is a temporary that lives until the end of this
        // statement, which is long enough because orderNamed() uses the pointer within it.
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed(status.toLatin1().constData()), extra)));
        // Lists the direct children of the group in the order they were added. The group's layout
        // is a child object too, so the cast to QWidget keeps it out of the names.
        const auto cardsOf = [this](const QString &group) {
            QStringList names;
            QWidget *holder = m_page->findChild<QWidget *>(group);
            for (QObject *child : holder->children()) {
                if (auto *widget = qobject_cast<QWidget *>(child))
                    names << widget->objectName();
            }
            return names;
        };
        QCOMPARE(cardsOf(u"sellerOrderDetailLeftGroup"_qs), left);
        QCOMPARE(cardsOf(u"sellerOrderDetailRightGroup"_qs), right);
        QVERIFY(m_page->findChild<SellerOrderStatusCard *>());
        if (auto *dispute = m_page->findChild<DisputeInfoCard *>())
            QVERIFY(dispute->isSellerView());
        // The placeholder may stand in the group but must take no room, so its size has to be
        // exactly zero both ways.
        if (QWidget *none = m_page->findChild<QWidget *>(u"sellerOrderNoDisputeRecord"_qs))
            QCOMPARE(none->size(), QSize(0, 0));
    }

    void theGroupsStandSideBySideFrom820_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("819") << 819 << false;
        QTest::newRow("820") << 820 << true;
    }

    void theGroupsStandSideBySideFrom820()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        // Starts at a window width of 1000 and lets columnTo() settle the column on 819 or 820.
        // The switch depends on the column's width, so setting the window to those widths would
        // test another point.
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("PENDING_SHIPMENT")), false, 1000));
        QVERIFY(columnTo(width));
        QTRY_COMPARE(m_page->groupsSideBySide(), sideBySide);
        QWidget *left = m_page->findChild<QWidget *>(u"sellerOrderDetailLeftGroup"_qs);
        QWidget *right = m_page->findChild<QWidget *>(u"sellerOrderDetailRightGroup"_qs);
        if (sideBySide) {
            // Retried, since the groups are moved by a layout pass that may come after
            // groupsSideBySide() has already changed.
            QTRY_COMPARE(left->y(), right->y());
            // QRect::right() is x + width - 1, hence the further - 1. At 820 the gap leaves 804,
            // which splits three to two as 482.4 and 321.6. Widths of 482 and 322 give 964 against
            // 966 in the check below. The tolerance of 5 covers each group being one pixel off: 2
            // from the left and 3 from the right.
            QCOMPARE(right->x() - left->geometry().right() - 1, 16);
            // Three parts to two of what is left after the gap.
            QVERIFY(qAbs(left->width() * 2 - right->width() * 3) <= 5);
        } else {
            QTRY_COMPARE(left->width(), width);
            QTRY_COMPARE(right->width(), width);
            // The product card comes first, and the right group 16 below the whole left one.
            QCOMPARE(right->y() - left->geometry().bottom() - 1, 16);
        }
        // Every group is as tall as its cards need at its width.
        for (QWidget *group : {left, right})
            QCOMPARE(group->height(), group->heightForWidth(group->width()));
    }

    void theFiveEventsReloadThePage_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("reloads");
        // The rows come from the page's own list, so a new event type gets a row by itself. The
        // test body compares that list with a written-out one, so a change to it still has to be
        // made in both places.
        for (const QString &type : SellerOrderDetailPage::eventTypes())
            QTest::newRow(type.toLatin1().constData()) << type.toLatin1() << 1;
        // The counter-example: an event of a type outside the list must not load the order again.
        // Without it a page that reloads on every event would pass.
        QTest::newRow("a product event") << QByteArray("PRODUCT_UPDATED") << 0;
    }

    void theFiveEventsReloadThePage()
    {
        QFETCH(QByteArray, type);
        QFETCH(int, reloads);
        QCOMPARE(SellerOrderDetailPage::eventTypes(),
                 (QStringList{u"ORDER_STATUS_CHANGED"_qs, u"PAYMENT_RECEIVED"_qs, u"SHIPPING_UPDATE"_qs,
                              u"ORDER_CANCELLED"_qs, u"ORDER_UPDATE"_qs}));
        QVERIFY(m_h.openStream());
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("SHIPPED")), true));
        // An event about another order reloads this one too.
        m_h.pushEvent(type, R"({"orderId":"SO-999"})");
        // A marker event behind it: once it has come through, the event before it has been handled.
        int seen = 0;
        // The counter is captured by reference. It is declared before the subscription, so it is
        // also destroyed after it.
        const EventSubscription probe =
            GlobalEventBus::instance().getEventStream(u"TEST_MARKER"_qs).listen([&seen](const Json &) { ++seen; });
        m_h.pushEvent("TEST_MARKER");
        QTRY_COMPARE(seen, 1);
        // The marker proves the event was handled, not that its reload is over. The wait for the
        // page and the barrier after it let the request be recorded, and in the product row they
        // give an unwanted one the time to appear.
        QTRY_VERIFY(!m_page->isLoading());
        QVERIFY(crossBarrier());
        QCOMPARE(loads().size(), reloads);
    }

    void aBurstEndsWithTheNewestAnswer_data()
    {
        QTest::addColumn<bool>("newerFirst");
        QTest::newRow("the newer answer comes first") << true;
        QTest::newRow("the older answer comes first") << false;
    }

    // Two loads overlap and the page must end on the answer to the later one, whichever arrives
    // first. The two details differ only in the text of nextStep, so that text tells which answer
    // is on the page.
    void aBurstEndsWithTheNewestAnswer()
    {
        QFETCH(bool, newerFirst);
        QVERIFY(m_h.openStream());
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("SHIPPED")), true));
        const QByteArray older =
            sellerOrderDetailPageDetailOf(orderNamed("SHIPPED"), Json{{"nextStep", Json{{"message", "older"}}}});
        const QByteArray newer =
            sellerOrderDetailPageDetailOf(orderNamed("SHIPPED"), Json{{"nextStep", Json{{"message", "newer"}}}});
        // Removes the standing answer from openLoaded(). The two queued replies are then handed
        // out in the order of the requests: the first load gets the older one and the second the
        // newer.
        m_h.server.clearReplies();
        // Both loads are out before either answer comes; the newer answer comes first or a while after the older.
        CannedReply olderReply = answer(older, 200, true);
        // Held only in the row where the older answer comes first. In the other row it is answered
        // at once, while the older reply waits at the server.
        CannedReply newerReply = answer(newer, 200, !newerFirst);
        if (!newerFirst) {
            newerReply.held = true;
            // Releasing frees both held replies together, so the order of arrival needs something
            // more: the newer one starts 2000 ms late, which leaves a stretch in which only the
            // older has come.
            newerReply.headDelayMs = 2000;
        }
        m_h.server.enqueue("POST", kSellerOrderDetailPageDetail, olderReply);
        m_h.server.enqueue("POST", kSellerOrderDetailPageDetail, newerReply);
        // Created before the events are pushed, so that both answers are counted and the first
        // load of the page is not.
        porlu::test::ApiReplies replies;
        m_h.pushEvent("ORDER_STATUS_CHANGED");
        // The first request has to be at the server before the second event is pushed. Otherwise
        // it would not be certain which load takes which queued reply.
        QTRY_COMPARE(loads().size(), 1);
        m_h.pushEvent("ORDER_UPDATE");
        QTRY_COMPARE(loads().size(), 2);
        if (newerFirst) {
            QVERIFY(replies.waitFor(kSellerOrderDetailPageDetail));
            // The newest is in: it shows, and the older answer still out changes nothing when it comes.
            QTRY_COMPARE(m_page->shown(), LoadState::content);
            QCOMPARE(m_page->orderResult()->nextStep->message, std::optional<QString>(u"newer"_qs));
            m_h.server.releaseHeldReplies();
        } else {
            QVERIFY(m_h.server.waitForHeldReplies(2));
            m_h.server.releaseHeldReplies();
            QVERIFY(replies.waitFor(kSellerOrderDetailPageDetail));
            // The older answer is in, the newest still out: the skeleton stays.
            QVERIFY(m_page->isLoading());
            QCOMPARE(m_page->shown(), LoadState::loading);
            QVERIFY(m_page->findChild<SellerOrderDetailSkeleton *>());
        }
        // Waits for both answers, counted from when the object was created. The limit of 8000
        // leaves ample room for the 2000 ms delay of the late one.
        QVERIFY(replies.waitFor(kSellerOrderDetailPageDetail, 2, 8000));
        QTRY_COMPARE(m_page->shown(), LoadState::content);
        QCOMPARE(m_page->orderResult()->nextStep->message, std::optional<QString>(u"newer"_qs));
        QCOMPARE(m_page->findChild<QLabel *>(u"sellerOrderDetailNextStepSummary"_qs)->text(), u"newer"_qs);
        // The states in the order the page went through them. The first pair is the opening load;
        // the second shows that the two overlapping loads make one stretch of loading. If the
        // older answer had been shown even briefly, there would be another "content" in the middle
        // or at the end.
        QStringList history;
        for (LoadState state : m_page->pageLoad().history())
            history << loadStateName(state);
        QCOMPARE(history.join(u' '), u"loading content loading content"_qs);
        QCOMPARE(loads().size(), 2);
    }

    void closingDuringAHeldLoadShowsNothing()
    {
        m_h.server.on("POST", kSellerOrderDetailPageDetail,
                      answer(sellerOrderDetailPageDetailOf(orderNamed("SHIPPED")), 200, true));
        QVERIFY(openPage());
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // The load is still out when the page is destroyed. Its answer is then let through and
        // waited for, so that anything still tied to the closed page would show as a crash or a
        // toast in this test and not in a later one.
        m_page.reset();
        porlu::test::ApiReplies replies;
        m_h.server.releaseHeldReplies();
        QVERIFY(replies.waitFor(kSellerOrderDetailPageDetail));
        QVERIFY(crossBarrier());
        QVERIFY(m_toasts.shown.isEmpty());
    }

    // ---- operations ----

    void shippingFromTheDetail_data()
    {
        QTest::addColumn<Json>("pickup");
        QTest::addColumn<int>("carrier"); // the entry of the drop-down to choose; -1 none
        QTest::addColumn<QString>("tracking");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<Json>("body");
        QTest::addColumn<QString>("toast");
        // Entry 1 of the drop-down is the one expected to arrive as "HCT" in the request.
        QTest::newRow("home delivery") << Json("HOME_DELIVERY") << 1 << u"HCT-1"_qs
                                       << QByteArray("/orders/ship/logistics")
                                       << Json{{"orderId", "SO-1"},
                                               {"shippingCompany", "HCT"},
                                               {"trackingNumber", "HCT-1"},
                                               {"remark", "Seller shipment"}}
                                       << u"Shipment completed. Tracking number: HCT-1"_qs;
        // No carrier is chosen: for a store pickup the shipping company sent is the order's own
        // pickup type.
        QTest::newRow("store pickup") << Json("FAMILY_MART") << -1 << u"FM-9"_qs << QByteArray("/orders/ship/logistics")
                                      << Json{{"orderId", "SO-1"},
                                              {"shippingCompany", "FAMILY_MART"},
                                              {"trackingNumber", "FM-9"},
                                              {"remark", "Seller shipment"}}
                                      << u"Shipment completed. Tracking number: FM-9"_qs;
        // Neither a carrier nor a tracking number, and another path. The expected toast is read
        // when the table is built, which Qt Test does before init() runs for the row; it comes out
        // in English because cleanup() puts the locale back after each test.
        QTest::newRow("platform delivery")
            << Json("PLATFORM_DELIVERY") << -1 << QString() << QByteArray("/orders/ship/platform")
            << Json{{"orderId", "SO-1"}, {"remark", "Seller platform delivery shipment"}}
            << sellerOrderDetailPageTexts().platformDeliveryShipmentSuccess();
    }

    void shippingFromTheDetail()
    {
        QFETCH(Json, pickup);
        QFETCH(int, carrier);
        QFETCH(QString, tracking);
        QFETCH(QByteArray, path);
        QFETCH(Json, body);
        QFETCH(QString, toast);
        // Every row offers both ways of shipping, so what decides between the two request paths is
        // the order's pickup type and not which action the server listed.
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(
            orderNamed("PENDING_SHIPMENT", pickup),
            Json{{"availableActions", actionList({"SHIP_LOGISTICS", "SHIP_PLATFORM"})}})));
        m_h.server.onJson("POST", path, "{}");
        QTest::mouseClick(actionButton(u"sellerOrderActionShip"_qs), Qt::LeftButton);
        auto *dialog = openDialog<SellerDetailShipDialog>();
        QVERIFY(dialog);
        if (carrier >= 0)
            dialog->carrierBox()->setCurrentIndex(carrier);
        // Asks for the field first, because a dialog that needs no tracking number may have none.
        if (dialog->trackingField())
            sellerOrderDetailPageTypeInto(dialog->trackingField(), tracking);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QVERIFY(reloaded(1));
        const QList<porlu::test::RecordedRequest> sent = m_h.requests(path);
        QCOMPARE(sent.size(), 1);
        // The whole body is compared, so a key too many fails just as a missing one does, and the
        // failure prints what was really sent.
        QVERIFY2(sellerOrderDetailPageBodyJson(sent.first()) == body, sent.first().body.constData());
        QTRY_VERIFY(m_toasts.shown.contains(toast));
        // The line above waits until the toast has come; this one then demands that it is the only
        // one.
        QCOMPARE(m_toasts.shown, QStringList{toast});
    }

    void aRefusedShipmentSaysWhy()
    {
        // No action lists are sent here, so the ship button rests on the order's status alone.
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("PENDING_SHIPMENT"))));
        m_h.server.on("POST", "/orders/ship/logistics", answer(R"({"message":"Already shipped"})", 400));
        QTest::mouseClick(actionButton(u"sellerOrderActionShip"_qs), Qt::LeftButton);
        auto *dialog = openDialog<SellerDetailShipDialog>();
        QVERIFY(dialog);
        sellerOrderDetailPageTypeInto(dialog->trackingField(), u"T-1"_qs);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_toasts.shown.size(), 1);
        // Only the opening words are checked, not how the server's reason follows them.
        QVERIFY(m_toasts.shown.first().startsWith(u"Shipment failed: "_qs));
        QTRY_VERIFY(!m_page->isLoading());
        QVERIFY(crossBarrier());
        // A refusal changed nothing on the server, so the detail must not be loaded again.
        QVERIFY(loads().isEmpty());
    }

    void cancellingSendsTheReasonInTheLanguageShown_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << u"en"_qs;
        QTest::newRow("Thai") << u"th"_qs;
    }

    void cancellingSendsTheReasonInTheLanguageShown()
    {
        QFETCH(QString, locale);
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("PENDING_SHIPMENT"))));
        // Switched while the page is already open, before the reason is read from the catalogue
        // and before the dialog opens. The dialog and the request then have to use the new
        // language.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        const QString reason = sellerOrderDetailPageTexts().sellerCancelOrder();
        // Guards the rows themselves: if the Thai catalogue gave the English words, the Thai row
        // would pass without proving that the language shown decides the reason.
        QVERIFY(locale == u"en" ? reason == u"Seller cancelled order" : reason != u"Seller cancelled order");
        m_h.server.onJson("POST", "/orders/cancel", porlu::test::wire(orderNamed("CANCELLED_BY_SELLER")));
        // The reload is held: the toast waits for it.
        m_h.server.on("POST", kSellerOrderDetailPageDetail,
                      answer(sellerOrderDetailPageDetailOf(orderNamed("CANCELLED_BY_SELLER")), 200, true));
        QTest::mouseClick(actionButton(u"sellerOrderActionCancel"_qs), Qt::LeftButton);
        auto *dialog = openDialog<SellerConfirmDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), sellerOrderDetailPageTexts().confirmCancel());
        QCOMPARE(dialog->findChild<QLabel *>(u"sellerDetailCancelDialogMessage"_qs)->text(),
                 sellerOrderDetailPageTexts().confirmCancelMessage());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // The one held reply is the reload, so the cancel request has already been answered. That
        // makes this the moment to check that the page is loading and the toast has not come yet.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        const QList<porlu::test::RecordedRequest> sent = m_h.requests("/orders/cancel");
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sellerOrderDetailPageBodyJson(sent.first())
                     == (Json{{"orderId", "SO-1"}, {"reason", reason.toStdString()}}),
                 sent.first().body.constData());
        QVERIFY(m_page->isLoading());
        QVERIFY(m_toasts.shown.isEmpty());
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(m_toasts.shown, QStringList{sellerOrderDetailPageTexts().orderCancelSuccess()});
        QTRY_COMPARE(m_page->shown(), LoadState::content);
        // The reload answers with another status than the first load did, which proves that the
        // page shows the new order and not the one it had.
        QCOMPARE(m_page->order()->status.wireText(), u"CANCELLED_BY_SELLER"_qs);
    }

    void aDismissedCancelSendsNothing()
    {
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("PENDING_SHIPMENT"))));
        QTest::mouseClick(actionButton(u"sellerOrderActionCancel"_qs), Qt::LeftButton);
        auto *dialog = openDialog<SellerConfirmDialog>();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        // Gives a request that should not exist the time to be recorded. The check then covers
        // every path, not just the cancel path.
        QVERIFY(crossBarrier());
        QVERIFY(m_h.server.requests().isEmpty());
        QVERIFY(m_toasts.shown.isEmpty());
        QVERIFY(!m_page->isLoading());
    }

    void aRefusedCancelShowsTheServersMessage()
    {
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("PENDING_SHIPMENT"))));
        m_h.server.on("POST", "/orders/cancel", answer(R"({"message":"Order already shipped"})", 400));
        QTest::mouseClick(actionButton(u"sellerOrderActionCancel"_qs), Qt::LeftButton);
        auto *dialog = openDialog<SellerConfirmDialog>();
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // The server's message stands alone here, whereas a refused shipment puts "Shipment
        // failed: " in front.
        QTRY_COMPARE(m_toasts.shown, QStringList{u"Order already shipped"_qs});
        QTRY_VERIFY(!m_page->isLoading());
        QVERIFY(crossBarrier());
        QVERIFY(loads().isEmpty());
    }

    void confirmingTheReturnedItem_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("answered with Cancel") << false;
    }

    void confirmingTheReturnedItem()
    {
        QFETCH(bool, confirm);
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("RETURN_SHIPPED_BY_BUYER"))));
        // An empty body with status 200 has to count as success: this operation has no answer to
        // read.
        m_h.server.on("POST", "/orders/SO-1/return/confirm-received", answer(QByteArray(), 200));
        QTest::mouseClick(actionButton(u"sellerOrderActionConfirmReturnReceived"_qs), Qt::LeftButton);
        auto *dialog = openDialog<SellerConfirmDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), u"sellerConfirmReturnReceivedDialog"_qs);
        QCOMPARE(dialog->titleLabel()->text(), sellerOrderDetailPageTexts().sellerOrderConfirmReturnReceived());
        QVERIFY(dialog->confirmButton()->minimumWidth() >= 96 && dialog->confirmButton()->minimumHeight() >= 40);
        QTest::mouseClick(confirm ? dialog->confirmButton() : dialog->cancelButton(), Qt::LeftButton);
        // The row that declines ends here, after proving that no request and no toast followed;
        // the rest of the test belongs to the confirmed row.
        if (!confirm) {
            QVERIFY(crossBarrier());
            QVERIFY(m_h.server.requests().isEmpty());
            QVERIFY(m_toasts.shown.isEmpty());
            return;
        }
        QVERIFY(reloaded(1));
        const QList<porlu::test::RecordedRequest> sent = m_h.requests("/orders/SO-1/return/confirm-received");
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.first().body.isEmpty());
        QTRY_COMPARE(m_toasts.shown, QStringList{sellerOrderDetailPageTexts().sellerOrderReturnReceivedSuccess()});
    }

    void aDeliveryProofToastsBeforeTheReload()
    {
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("PURCHASE_IN_PROGRESS"))));
        m_h.server.onJson("POST", "/orders/SO-1/delivery-proof/submit",
                          R"({"id":1,"orderId":"SO-1","sellerId":42,"proofType":"RECEIPT","status":"SUBMITTED"})");
        // Held, so that the toast can be seen while the reload is still out. This is the reverse
        // of cancelling, where the toast waits for the reload to end.
        m_h.server.on("POST", kSellerOrderDetailPageDetail,
                      answer(sellerOrderDetailPageDetailOf(orderNamed("PROOF_SUBMITTED")), 200, true));
        QTest::mouseClick(actionButton(u"sellerOrderActionSubmitDeliveryProof"_qs), Qt::LeftButton);
        auto *dialog = openDialog<DeliveryProofDialog>();
        QVERIFY(dialog);
        // The second entry of the box, expected in the body as "RECEIPT".
        dialog->typeBox()->setCurrentIndex(1);
        // Typed with spaces at both ends; the request must carry "bought at the shop" without
        // them.
        sellerOrderDetailPageTypeInto(dialog->sellerNoteField(), u"  bought at the shop  "_qs);
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        // The toast is up while the reload is still held; the proof sets no loading of its own.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QTRY_COMPARE(m_toasts.shown, QStringList{sellerOrderDetailPageTexts().deliveryProofSubmitted()});
        const QList<porlu::test::RecordedRequest> sent = m_h.requests("/orders/SO-1/delivery-proof/submit");
        QCOMPARE(sent.size(), 1);
        const Json body = sellerOrderDetailPageBodyJson(sent.first());
        // All four keys are sent even when the seller left them out: with no file chosen, fileUrl
        // is present and null.
        QCOMPARE(keysOf(body), (QStringList{u"codePayload"_qs, u"fileUrl"_qs, u"proofType"_qs, u"sellerNote"_qs}));
        QVERIFY(body["proofType"] == Json("RECEIPT"));
        QVERIFY(body["sellerNote"] == Json("bought at the shop"));
        QVERIFY(body["fileUrl"].is_null());
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(m_page->shown(), LoadState::content);
    }

    void aRejectedDeliveryProofIsNotReloaded()
    {
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("PURCHASE_IN_PROGRESS"))));
        m_h.server.on("POST", "/orders/SO-1/delivery-proof/submit",
                      answer(R"({"message":"A receipt needs its file"})", 400));
        QTest::mouseClick(actionButton(u"sellerOrderActionSubmitDeliveryProof"_qs), Qt::LeftButton);
        auto *dialog = openDialog<DeliveryProofDialog>();
        QVERIFY(dialog);
        dialog->typeBox()->setCurrentIndex(1);
        sellerOrderDetailPageTypeInto(dialog->sellerNoteField(), u"paid at the counter"_qs);
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        // The refusal is told in the server's own words, and the checks after it make sure that no
        // reload follows.
        QTRY_COMPARE(m_toasts.shown, QStringList{u"A receipt needs its file"_qs});
        QVERIFY(crossBarrier());
        QVERIFY(loads().isEmpty());
    }

    void replyingToADispute()
    {
        // The id of the record in the loaded detail is what the reply's path is built from, so D-1
        // here and in the path below have to agree.
        const Json dispute = porlu::test::disputeWire({{"id", "D-1"}});
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("DISPUTE_OPENED"), Json{{"dispute", dispute}})));
        m_h.server.onJson("POST", "/disputes/D-1/reply", porlu::test::wire(dispute));
        QTest::mouseClick(actionButton(u"sellerOrderActionReplyDispute"_qs), Qt::LeftButton);
        auto *dialog = openDialog<DisputeReplyDialog>();
        QVERIFY(dialog);
        sellerOrderDetailPageTypeInto(dialog->replyField(), u"It left the shop sealed"_qs);
        QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
        QVERIFY(reloaded(1));
        const QList<porlu::test::RecordedRequest> sent = m_h.requests("/disputes/D-1/reply");
        QCOMPARE(sent.size(), 1);
        // With no pictures attached the list is sent empty, not left out.
        QVERIFY2(sellerOrderDetailPageBodyJson(sent.first())
                     == (Json{{"reply", "It left the shop sealed"}, {"sellerImageUrls", Json::array()}}),
                 sent.first().body.constData());
        QTRY_COMPARE(m_toasts.shown, QStringList{sellerOrderDetailPageTexts().sellerOrderDisputeResponseSubmitted()});
    }

    // Without the dispute's record a reply could only fail: the detail does not offer it and says why.
    void aDisputeWithoutItsRecordOffersNoReply_data()
    {
        QTest::addColumn<Json>("extra");
        QTest::newRow("no server lists") << Json::object();
        QTest::newRow("the server offers a reply")
            << Json{{"availableActions", Json::array({Json{{"code", "RESPOND_DISPUTE"}}})}};
    }

    void aDisputeWithoutItsRecordOffersNoReply()
    {
        QFETCH(Json, extra);
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("DISPUTE_OPENED"), extra)));
        // Needed before the next check, because actionButton() also gives null when there is no
        // card at all.
        QVERIFY(m_page->actionCard());
        QVERIFY(!actionButton(u"sellerOrderActionReplyDispute"_qs));
        QVERIFY(m_page->actionCard()->disputeHint());
        QCOMPARE(m_page->actionCard()->disputeHint()->text(),
                 sellerOrderDetailPageTexts().sellerOrderDisputeRecordMissingHint());
        QVERIFY(crossBarrier());
        // Looks at the recorded requests by prefix, so it would catch an attempt to fetch the
        // missing record as well as a reply.
        for (const porlu::test::RecordedRequest &request : m_h.server.requests())
            QVERIFY2(!request.path.startsWith("/disputes"), request.path.constData());
        QVERIFY(m_toasts.shown.isEmpty());
    }

    void reviewingAReturn_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<int>("reloads");
        // Only a result of true means that the return was decided. Popping with false, or with no
        // value, must leave the page as it is.
        QTest::newRow("decided") << QVariant(true) << 1;
        QTest::newRow("closed with false") << QVariant(false) << 0;
        QTest::newRow("closed with nothing") << QVariant() << 0;
    }

    void reviewingAReturn()
    {
        QFETCH(QVariant, result);
        QFETCH(int, reloads);
        m_view = std::make_unique<RouterView>(router());
        m_view->resize(900, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("RETURN_REQUESTED"))));
        QVERIFY(m_h.auth.guardClock.letTheGuardRest());
        QTest::mouseClick(actionButton(u"sellerOrderActionReviewReturn"_qs), Qt::LeftButton);
        QTRY_VERIFY(m_view->currentPage() && m_view->currentPage()->objectName() == u"reviewStandIn");
        QCOMPARE(static_cast<QLabel *>(m_view->currentPage())->text(), u"review SO-1"_qs);
        // The popped value is what the detail page gets back from the route it pushed, and it
        // decides on a reload from that alone.
        router().pop(result);
        if (reloads)
            QVERIFY(reloaded(reloads));
        // Runs in the reloading row too, so that a second, late reload would still be counted in
        // the check that follows.
        QVERIFY(crossBarrier());
        QCOMPARE(loads().size(), reloads);
        QVERIFY(m_toasts.shown.isEmpty());
    }

    void aPurchaseLinkOpensOnlyAWebAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://shop.example/p/1?ref=a"_qs << true;
        QTest::newRow("http") << u"http://shop.example/p/1"_qs << true;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
        QTest::newRow("telegram") << u"tg://resolve?domain=shop"_qs << false;
        QTest::newRow("a custom scheme") << u"porlu-market://order/1"_qs << false;
        QTest::newRow("no address") << u"not a link"_qs << false;
        // The scheme alone is not enough: with three slashes the address has a path but no host,
        // and it is refused like the foreign schemes.
        QTest::newRow("no host") << u"https:///p/1"_qs << false;
    }

    void aPurchaseLinkOpensOnlyAWebAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        OrderWire wire("SO-1");
        wire.product(porlu::test::ProductWire(5001).with({{"purchaseUrl", address.toStdString()}}).json());
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(wire.json())));
        auto *card = m_page->findChild<SellerOrderProductInfoCard *>();
        QVERIFY(card && card->purchaseLinkButton());
        QTest::mouseClick(card->purchaseLinkButton(), Qt::LeftButton);
        porlu::test::RecordingUrlLauncher *launcher = m_h.auth.launcher;
        // An accepted address has to reach the launcher unchanged, query included, and quietly. A
        // refused one must not reach the launcher at all, and the toast names the address as the
        // order gave it.
        if (opens) {
            QCOMPARE(launcher->opened, QList<QUrl>{QUrl(address)});
            QVERIFY(m_toasts.shown.isEmpty());
        } else {
            QVERIFY(launcher->opened.isEmpty());
            QCOMPARE(m_toasts.shown, QStringList{u"Unable to open link: "_qs + address});
        }
    }

    void aLauncherThatCannotOpenTheLinkSaysSo()
    {
        OrderWire wire("SO-1");
        wire.product(porlu::test::ProductWire(5001).with({{"purchaseUrl", "https://shop.example/p"}}).json());
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(wire.json())));
        // The address is a good one and gets past the page's own check; the launcher is what says
        // no. The seller sees the same message as for an address that is not allowed.
        m_h.auth.launcher->refuse = true;
        QTest::mouseClick(m_page->findChild<SellerOrderProductInfoCard *>()->purchaseLinkButton(), Qt::LeftButton);
        QVERIFY(m_h.auth.launcher->opened.isEmpty());
        QCOMPARE(m_toasts.shown, QStringList{u"Unable to open link: https://shop.example/p"_qs});
    }

    void theOrderNumberIsCopied()
    {
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("SHIPPED"))));
        QTest::mouseClick(m_page->findChild<SellerOrderInfoCard *>()->findChild<QToolButton *>(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"SO-1"_qs);
        QCOMPARE(m_toasts.shown, QStringList{u"Order Number copied to clipboard"_qs});
    }

    void contactingTheBuyer()
    {
        m_view = std::make_unique<RouterView>(router());
        m_view->resize(900, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(openLoaded(sellerOrderDetailPageDetailOf(orderNamed("SHIPPED"))));
        QVERIFY(m_h.auth.guardClock.letTheGuardRest());
        QTest::mouseClick(m_page->findChild<SellerOrderBuyerInfoCard *>()->contactButton(), Qt::LeftButton);
        // Read straight after the click, with no wait: the messages have to be stored by the time
        // the click returns, so that they are there when the chat opens.
        const std::optional<QStringList> prepared = QuickMessageStore::instance().getQuickMessages(1001);
        QVERIFY(prepared);
        QCOMPARE(*prepared, QuickMessages::getSellerOrderQuickMessages(sellerOrderDetailPageTexts(), u"SO-1"_qs));
        // The line above compares two lists built from the same catalogue and would also hold if
        // both were empty. The fixed count rules that out.
        QCOMPARE(prepared->size(), 7);
        QTRY_VERIFY(m_view->currentPage() && m_view->currentPage()->objectName() == u"chatStandIn");
        QCOMPARE(static_cast<QLabel *>(m_view->currentPage())->text(), u"chat 1001"_qs);
    }

    // ---- the route ----

    void theRouteOpensThePageAndBackGoesToTheOrdersTab()
    {
        m_h.server.on("POST", "/orders/seller/SO-42", answer(sellerOrderDetailPageDetailOf(OrderWire("SO-42").json())));
        m_h.server.onJson("GET", "/orders/seller/stats", porlu::test::sellerStatsJson(1, 0, 1));
        m_view = std::make_unique<RouterView>(router());
        m_view->resize(1000, 800);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(m_h.auth.guardClock.letTheGuardRest());
        // Replaces the stack, so there is no workspace underneath to go back to. The back arrow
        // then has to open one, and the checks at the end expect it to be the only route on the
        // stack, with the orders tab chosen.
        QVERIFY(porlu::test::runTask(router().replacePath(u"/seller/orders/SO-42"_qs)).ok());
        SellerOrderDetailPage *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<SellerOrderDetailPage *>(m_view->currentPage())));
        QCOMPARE(page->orderId(), u"SO-42"_qs);
        QTRY_COMPARE(page->shown(), LoadState::content);
        QVERIFY(m_h.auth.guardClock.letTheGuardRest());
        auto *back = page->findChild<QToolButton *>(u"sellerOrderDetailBackButton"_qs);
        QCOMPARE(back->toolTip(), sellerOrderDetailPageTexts().backToOrderList());
        QCOMPARE(back->accessibleName(), sellerOrderDetailPageTexts().backToOrderList());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<SellerHomePage *>(m_view->currentPage()));
        QCOMPARE(router().stackNames(), QStringList{u"SellerHomeRoute"_qs});
        // Index 2 is the orders tab, the same index that the path /seller?tab=orders selects in
        // the next test.
        QCOMPARE(qobject_cast<SellerHomePage *>(m_view->currentPage())->selectedIndex(), 2);
    }

    // Opened over the seller workspace, back returns to that workspace as it was left (its orders tab on the
    // status tab the seller chose), not a new one on its first tab.
    void backFromTheWorkspaceKeepsItsTab()
    {
        m_h.server.on("POST", "/orders/seller/SO-42", answer(sellerOrderDetailPageDetailOf(OrderWire("SO-42").json())));
        m_h.server.onJson("GET", "/orders/seller/stats", porlu::test::sellerStatsJson(1, 0, 1));
        m_view = std::make_unique<RouterView>(router());
        m_view->resize(1000, 800);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(m_h.auth.guardClock.letTheGuardRest());
        QVERIFY(porlu::test::runTask(router().replacePath(u"/seller?tab=orders"_qs)).ok());
        // A QPointer turns null when its page is destroyed. That lets the end of the test tell the
        // original workspace from a new one that looks the same.
        QPointer<SellerHomePage> shell;
        QTRY_VERIFY((shell = qobject_cast<SellerHomePage *>(m_view->currentPage())));
        QCOMPARE(shell->selectedIndex(), 2);
        QVERIFY(m_h.auth.guardClock.letTheGuardRest());
        // Detached, because the push does not finish until the detail is popped. Waiting for it
        // here would stop the test before it could click the back arrow.
        porlu::core::startDetached(openOver(router(), u"/seller/orders/SO-42"_qs), u"test push"_qs);
        SellerOrderDetailPage *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<SellerOrderDetailPage *>(m_view->currentPage())));
        QTRY_COMPARE(page->shown(), LoadState::content);
        QVERIFY(m_h.auth.guardClock.letTheGuardRest());
        QTest::mouseClick(page->findChild<QToolButton *>(u"sellerOrderDetailBackButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(m_view->currentPage() == shell.data());
        // If the workspace had been destroyed and the view had no page, the comparison above would
        // be null against null and hold. This line rules that case out.
        QVERIFY(shell);
        QCOMPARE(router().stackNames(), QStringList{u"SellerHomeRoute"_qs});
        QCOMPARE(shell->selectedIndex(), 2);
    }

    // ---- renders ----

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light 819") << false << 819;
        QTest::newRow("light 820") << false << 820;
        QTest::newRow("dark 819") << true << 819;
        QTest::newRow("dark 820") << true << 820;
    }

    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // The palette and the app theme are both set before the page is built, so that its widgets
        // are created in the theme under test.
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // The amounts agree with each other, 19.4 for the line and 0.6 for shipping making 20.0,
        // so the picture shows a plausible order. The long and Chinese texts show how the cards
        // wrap.
        OrderWire wire("SO20320");
        wire.status("DISPUTE_OPENED")
            .with({{"pickupServiceType", "PLATFORM_DELIVERY"},
                   {"buyerName", "林小安"},
                   {"buyerUsername", "lin.an"},
                   {"remark", "請幫我放在管理室"},
                   {"shippingFee", 0.6},
                   {"orderAmount", 20.0},
                   {"updatedAt", "2026-01-22T08:15:00Z"}})
            .lines(Json::array({Json{{"productTitle", "中焙曼特寧咖啡豆 1 lb"},
                                     {"quantity", 1},
                                     {"lineAmountUsdt", 19.4},
                                     {"selectedSku", "Whole bean"}}}));
        // Fills the optional parts in one go, namely the delivery, the dispute, an offered and a
        // blocked action and the next step, so that one picture per theme and width covers those
        // cards.
        const Json detail = {
            {"deliveryDetail", porlu::test::deliveryDetailWire({{"pickupAddress", "木木選物 松仁路 12 號"},
                                                                {"receiverName", "林小安"},
                                                                {"receiverPhone", "0912345678"},
                                                                {"status", "DELIVERING"}})},
            {"dispute", porlu::test::disputeWire({{"imageUrls", Json::array()}})},
            {"availableActions", Json::array({Json{{"code", "RESPOND_DISPUTE"}}})},
            {"blockedActions",
             Json::array({Json{{"code", "CANCEL_ORDER"}, {"label", "Cancel Order"}, {"reasonMessage", "Disputed"}}})},
            {"nextStep", Json{{"message", "Reply to the buyer's dispute within 3 days."}}}};
        m_h.server.on("POST", "/orders/seller/SO20320", answer(sellerOrderDetailPageDetailOf(wire.json(), detail)));
        // Opened without openLoaded(), which is tied to the path of SO-1.
        QVERIFY(openPage(u"SO20320"_qs, false, 1000));
        QTRY_COMPARE(m_page->shown(), LoadState::content);
        // Made taller before the column is set, because the height decides whether a scroll bar
        // takes some of the width. columnTo() then keeps this height.
        m_page->resize(m_page->width(), 1500);
        QVERIFY(columnTo(width));
        QTRY_COMPARE(m_page->groupsSideBySide(), width >= 820);
        // The groups move on the layout pass after the switch.
        QWidget *left = m_page->findChild<QWidget *>(u"sellerOrderDetailLeftGroup"_qs);
        QWidget *right = m_page->findChild<QWidget *>(u"sellerOrderDetailRightGroup"_qs);
        QTRY_VERIFY(width >= 820 ? left->y() == right->y() : left->width() == width && right->width() == width);
        QCOMPARE(kitIsDark(m_page.get()), dark);
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        // The picture is not compared with a stored one. The test fails if the page cannot be
        // rendered or saved, and the look is left to whoever opens the file, for example
        // renders/seller_order_detail_dark_820.png.
        const QImage image = m_page->grab().toImage();
        QVERIFY(image.save(porlu::test::outputPath(QStringLiteral("renders/seller_order_detail_%1_%2.png"))
                               .arg(dark ? u"dark"_qs : u"light"_qs)
                               .arg(width)));
        // Palette and theme belong to the application and cleanup() does not touch them, so the
        // light theme is put back here for whatever runs next.
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
    }
};

// Supplies main() with the application object the widgets need. The .moc include has to follow in
// this file because the Q_OBJECT class is defined here and not in a header.
QTEST_MAIN(SellerOrderDetailPageTest)
#include "tst_seller_order_detail_page.moc"
