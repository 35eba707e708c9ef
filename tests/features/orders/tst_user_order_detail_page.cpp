// The buyer's order detail page offscreen, opened through the router against the fake marketplace server:
// its load states, every action's request as the server saw it with the reload and toast that follow, the
// confirm-receipt code, the reject reason, the AI check, the partial-refund answer, the dispute window
// and search, the refund detail hand-over and its end at sign-out, the layout breakpoints and renders.
#include "api_barrier.h"
#include "auth_test_support.h"
#include "orders_test_support.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/order/presentation/widgets/order_detail_error_content.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/route_guard.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/date_time_formatter.h"
#include "core/utils/error_display_helper.h"
#include "features/orders/orders_feature.h"
#include "features/orders/presentation/order_rating_page.h"
#include "features/orders/presentation/refund_detail_page.h"
#include "features/orders/presentation/user_order_detail_page.h"
#include "features/orders/presentation/widgets/order_dialogs.h"
#include "features/orders/presentation/widgets/user_order_detail/order_actions_card.h"
#include "features/orders/presentation/widgets/user_order_detail/order_detail_dialogs.h"
#include "features/orders/presentation/widgets/user_order_detail/order_detail_info_cards.h"
#include "features/orders/presentation/widgets/user_order_detail/order_detail_state_views.h"
#include "features/orders/presentation/widgets/user_order_detail/order_status_card.h"
#include "features/orders/presentation/widgets/user_order_detail/user_order_detail_helpers.h"

#include "core/order/presentation/widgets/order_info_rows.h"
#include "core/order/presentation/widgets/order_items_card.h"

#include "porlu/config/app_settings.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "test_paths.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::orders;
using porlu::api::Json;
using porlu::test::OrderWire;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// The GET behind the page's first load and each reload. Tests count requests to this path through
// loads(), so a reload shows up as one more request here.
const QByteArray kUserOrderDetailPageDetail = "/orders/buyer/O1";

// Expected texts are read from the catalogue instead of being typed out, so a rewording there does
// not break a test. The data functions run after initTestCase() has set English.
const porlu::l10n::AppLocalizations &userOrderDetailPageL10n()
{
    return porlu::l10n::catalogue();
}

// Builds the detail answer: the order under "order", with each top-level key of extra set beside
// it. resultOf(o, {{"orderItems", items}}) gives {"order": o, "orderItems": items}; an "order" key
// in extra would replace the first argument.
QByteArray resultOf(const Json &order, const Json &extra = Json::object())
{
    Json result = {{"order", order}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        result[it.key()] = it.value();
    return QByteArray::fromStdString(porlu::api::dumpJson(result));
}

// Fills in status and body only. A test that needs the answer kept back sets held on the returned
// reply before registering it.
porlu::test::CannedReply userOrderDetailPageReply(QByteArray body, int status = 200)
{
    porlu::test::CannedReply canned;
    canned.status = status;
    canned.body = std::move(body);
    return canned;
}

// A body that does not parse becomes a null value, so a comparison with an expected object fails
// as an ordinary test failure.
Json userOrderDetailPageBodyOf(const porlu::test::RecordedRequest &request)
{
    return porlu::api::tryParseJson(request.body).value_or(Json());
}

// The same JSON whatever the key order, a null value counting as an absent key.
nlohmann::json userOrderDetailPagePlain(const Json &value)
{
    // Going through text into nlohmann::json, whose objects are sorted by key, is what makes the
    // comparison ignore the order the keys were written in.
    nlohmann::json out = nlohmann::json::parse(value.dump());
    if (out.is_object()) {
        // Only nulls at the top level are dropped; one inside a nested object or an array still
        // counts. erase() returns the next position, so the iterator is advanced only when nothing
        // was removed.
        for (auto it = out.begin(); it != out.end();) {
            if (it->is_null())
                it = out.erase(it);
            else
                ++it;
        }
    }
    return out;
}

// Treats {"a":1,"b":null} and {"a":1} as equal, since both sides lose their nulls first. The order
// of array elements still matters.
bool sameJson(const Json &a, const Json &b)
{
    return userOrderDetailPagePlain(a) == userOrderDetailPagePlain(b);
}

// Returns the first value under the key. An absent key gives a null string, which compares equal
// to an empty one, so tests that care about the query's presence check hasQuery as well.
QString queryValue(const porlu::test::RecordedRequest &request, const QString &key)
{
    // As a server reads a form-encoded query: "+" is a blank.
    for (const auto &[name, value] : request.rawQueryPairs()) {
        // The blank is put in before percent-decoding, so an encoded plus survives: "a%2Bb+c"
        // reads as "a+b c". In the other order both would turn into blanks.
        if (QString::fromUtf8(QByteArray::fromPercentEncoding(name)) == key)
            return QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray(value).replace('+', ' ')));
    }
    return QString();
}

// The order's store as the server sends it, whole.
Json storeWire(const std::string &name)
{
    // Only the name varies between callers. The rest is fixed, so a row that differs in the name
    // alone tests the name alone.
    return {{"id", 1002},
            {"name", name},
            {"address", "Taipei"},
            {"isActive", true},
            {"creditLevel", 1},
            {"productCount", 3},
            {"orderCount", 5},
            {"totalSales", 120.5},
            {"averageRating", 4.5},
            {"responseRate", 90},
            {"createdAt", "2025-01-01T00:00:00Z"},
            {"updatedAt", "2025-01-01T00:00:00Z"}};
}

// The id is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first suspension.
QCoro::Task<> pushDetail(AppRouter *router, QString orderId)
{
    co_await router->push(UserOrderDetailRoute(std::move(orderId)));
}

// A stand-in for the dispute request page: it completes its route with what the test asks.
class StandInPage final : public QLabel
{
public:
    using QLabel::QLabel;
};

} // namespace

class UserOrderDetailPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Set up in init() and torn down in cleanup(), so each row starts with its own sign-in. Its
    // guardClock is what letTheGuardRest() works on.
    porlu::test::AuthHarness m_auth;
    // Installed for the length of a row only. cleanup() takes it out again, so the error helper
    // holds no pointer to it between rows.
    AppToastErrorPresenter m_presenter;
    // Null until openPage() runs and again after cleanup(). page(), and the lookups built on it,
    // answer null or empty in that state.
    std::unique_ptr<RouterView> m_view;
    // The time the page sees. Dates in the test data are chosen against it: an offer that ends on
    // 2026-02-06T12:00Z has five days left, and a return processed on 2026-01-25T12:00Z is exactly
    // seven days old.
    QDateTime m_now = QDateTime::fromString(u"2026-02-01T12:00:00Z"_qs, Qt::ISODate);
    // Handed to OrderDetailClock by address together with the time source, so it has to outlive
    // that registration; cleanupTestCase() ends it.
    ManualKitClock m_ticks;

    // Looked up on each call, because the harness is set up again for every row and no reference
    // should be carried over from one to the next.
    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }
    // Searches the view each time, so the result turns null once the page has left the stack and
    // been deleted. Polling checks can call it at any moment.
    UserOrderDetailPage *page() const { return m_view ? m_view->findChild<UserOrderDetailPage *>() : nullptr; }
    // Counts from the last clearRequests(). After openLoaded() the first load is already cleared
    // away, so a size of 1 means one reload.
    QList<porlu::test::RecordedRequest> loads() const { return requestsTo(m_server, kUserOrderDetailPageDetail); }

    // Gives an empty string when there is no page or no toast, which lets QTRY_COMPARE poll it
    // before either exists.
    QString toastText() const
    {
        AppToastWidget *toast = page() ? AppToast::current(page()) : nullptr;
        return toast ? toast->message() : QString();
    }

    // Returns as soon as the page is visible, without waiting for its data, so a test can still
    // catch it in the loading state. Null means the window or the page never showed; callers wrap
    // the call in QVERIFY.
    UserOrderDetailPage *openPage(int width = 1200, const QString &id = u"O1"_qs)
    {
        m_view = std::make_unique<RouterView>(router());
        m_view->resize(width, 900);
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return nullptr;
        // The push runs detached so that this function can go on to the wait below, where the
        // event loop brings the page up.
        startDetached(pushDetail(&router(), id), u"test push"_qs);
        // The lambda asks page() afresh on each try, since the widget does not exist yet when the
        // wait begins.
        if (!porlu::test::waitFor([this] { return page() && page()->isVisible(); }))
            return nullptr;
        return page();
    }

    // The page shown with the order loaded.
    UserOrderDetailPage *openLoaded(const QByteArray &result, int width = 1200)
    {
        // The answer has to be registered before the page opens, because opening is what sends the
        // request.
        m_server.onJson("GET", kUserOrderDetailPageDetail, result);
        UserOrderDetailPage *opened = openPage(width);
        if (!opened || !porlu::test::waitFor([opened] { return opened->shown() == LoadState::content; }))
            return nullptr;
        // Drops the first load from the log, so that tests count only what their own action
        // causes: zero loads means no reload.
        m_server.clearRequests();
        return opened;
    }

    // The guard refuses a navigation that follows the last one too closely.
    [[nodiscard]] bool letTheGuardRest() { return m_auth.guardClock.letTheGuardRest(); }

    // Looks only inside the actions card, by object name, and gives null when the page or the card
    // is missing. Buttons built from server actions carry the server's code, as in
    // orderAction_REQUEST_RETURN; the others have names such as orderAction_requestReturn.
    QPushButton *button(const QString &name) const
    {
        return page() && page()->actionsCard() ? page()->actionsCard()->findChild<QPushButton *>(name) : nullptr;
    }

    // Presses one of the cancel question's two buttons once it shows.
    void answerCancelDialog(const QString &buttonName)
    {
        // The checks in this helper return from the helper alone. On a failure the calling test
        // runs on, with the failure already recorded.
        QDialog *asked = nullptr;
        // Polled because the question appears after the click has been handled, not within it. The
        // assignment keeps the found dialog for the lines below.
        QTRY_VERIFY((asked = dialog<QDialog>(u"cancelOrderDialog"_qs)));
        auto *pressed = asked->findChild<QPushButton *>(buttonName);
        QVERIFY2(pressed, qPrintable(buttonName));
        QTest::mouseClick(pressed, Qt::LeftButton);
    }

    // The default argument lets callers write dialog(name) for a plain QDialog and name a type
    // only when they need its own methods.
    template<class Dialog = QDialog>
    Dialog *dialog(const QString &name) const
    {
        // Visible top-level windows come first. The type, the name and the visibility must all
        // match, so a closed dialog still waiting for deletion is passed over here.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<Dialog *>(widget);
                found && found->objectName() == name && found->isVisible())
                return found;
        }
        // This fallback does not look at visibility. A wait for !dialog(name) therefore ends only
        // when a dialog parented to the page is gone from it, not when it is merely hidden.
        return page() ? page()->findChild<Dialog *>(name) : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sends the standard paths to Qt's test locations, so the run does not touch the settings
        // and data of the user who starts it. It comes first, before anything could look a path
        // up.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_server.listen());
        // Read after listen(), once the server has its address; every API call of the run goes
        // there.
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // The lambda reads m_now at each call, so the page's idea of the present is the test's and
        // never the machine's.
        OrderDetailClock::set([this] { return m_now; }, &m_ticks);
        // Lets the dispute tests end the route themselves with router().pop(value) and see what
        // the detail page does with the result, without a real request form in the way.
        PageRegistry::instance().registerPage<DisputeRequestRoute>(
            [](const DisputeRequestRouteArgs &, AppRouter &, QWidget *parent) -> QWidget * {
                auto *standIn = new StandInPage(u"dispute request"_qs, parent);
                standIn->setObjectName(u"disputeStandIn"_qs);
                return standIn;
            });
    }

    // The registered clock captures this fixture and points at m_ticks, so it is taken out before
    // the fixture is destroyed.
    void cleanupTestCase() { OrderDetailClock::set({}); }

    void init()
    {
        // Answers registered by the previous row would otherwise still be given in this one.
        m_server.clearReplies();
        // Registered before the harness is set up, so that a profile request made while the
        // session is restored finds its answer.
        m_server.onJson("GET", "/auth/me", R"({"id":7,"username":"buyer","role":"USER"})");
        // The token is made for user 7, the same id that /auth/me returns above; the two have to
        // agree for one consistent signed-in buyer.
        QHash<QString, QString> secrets{{u"auth_token"_qs, porlu::test::makeJwt(7)}};
        QVERIFY(m_auth.setUp(m_server, secrets));
        registerOrders(ServiceLocator::instance(), PageRegistry::instance());
        ErrorDisplayHelper::setPresenter(&m_presenter);
        // Clears what the helper remembers of earlier messages. Several rows raise the same text,
        // and none should depend on what was shown before it.
        ErrorDisplayHelper::clearRecentMessages();
        QList<PageRouteInfo> home;
        // The detail is pushed on top of this home route, which is what remains when the back
        // button or a replaceAll() takes the detail away.
        home.append(UserHomeRoute());
        QVERIFY(runTask(router().replaceAll(home)).ok());
        // Start-up and the move to home may have made requests of their own; the log starts empty
        // for the test.
        m_server.clearRequests();
        // The cache is static and would carry an order handed over in one row into the next.
        RefundDetailCache::clearAll();
    }

    void cleanup()
    {
        // Comes first, so that a test which failed while an answer was held does not leave a
        // request open through the rest of the clean-up.
        m_server.releaseHeldReplies();
        // Dialogs are windows of their own, and one left open by a failed test could be found by
        // name in the next. deleteLater() is used because one may still be in the middle of
        // handling an event.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget))
                widget->deleteLater();
        }
        QList<PageRouteInfo> home;
        home.append(UserHomeRoute());
        // The result is not checked: this has to go on to the steps below even after a test that
        // left the router in an odd state.
        runTask(router().replaceAll(home));
        // The view goes while the router and the services are still set up; the harness is torn
        // down last.
        m_view.reset();
        ErrorDisplayHelper::setPresenter(nullptr);
        m_auth.tearDown();
    }

    // An empty expected error on an error row means that any text will do, as long as there is
    // one. The load state travels as an int and is cast back for comparison.
    void states_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("error");
        // No body at all is an error with the "does not exist" text, and so is a 204. A
        // well-formed result that merely lacks the order is the separate notFound state two rows
        // down.
        QTest::newRow("empty body") << 200 << QByteArray() << int(LoadState::error)
                                    << userOrderDetailPageL10n().orderNotExist();
        QTest::newRow("204") << 204 << QByteArray() << int(LoadState::error)
                             << userOrderDetailPageL10n().orderNotExist();
        QTest::newRow("result without order")
            << 200 << QByteArray(R"({"availableActions":[]})") << int(LoadState::notFound) << QString();
        QTest::newRow("server failure") << 500 << QByteArray(R"({"details":"Order store offline"})")
                                        << int(LoadState::error) << u"Order store offline"_qs;
        // An order object that cannot be read ends in the error state, not in a half-filled page.
        // Its message is not fixed, so the row leaves it open.
        QTest::newRow("malformed") << 200 << QByteArray(R"({"order":{"id":5}})") << int(LoadState::error) << QString();
        QTest::newRow("order") << 200 << resultOf(OrderWire("O1")) << int(LoadState::content) << QString();
    }

    void states()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, shown);
        QFETCH(QString, error);
        // Uses openPage() and not openLoaded(), since most rows never reach the content state and
        // the first load has to stay in the log.
        m_server.on("GET", kUserOrderDetailPageDetail, userOrderDetailPageReply(body, status));
        QVERIFY(openPage());
        QTRY_COMPARE(int(page()->shown()), shown);
        QCOMPARE(loads().size(), 1);
        QCOMPARE(loads().first().method, QByteArray("GET"));
        // Error rows go on to prove that the page can recover: the server's answer is swapped for
        // a good order and the retry pressed.
        if (shown == int(LoadState::error)) {
            auto *view = page()->findChild<OrderDetailErrorView *>();
            QVERIFY(view);
            if (!error.isEmpty())
                QCOMPARE(page()->errorText().value_or(QString()), error);
            else
                QVERIFY(!page()->errorText().value_or(QString()).isEmpty());
            // The retry asks again.
            m_server.on("GET", kUserOrderDetailPageDetail, userOrderDetailPageReply(resultOf(OrderWire("O1"))));
            auto *retry = view->findChild<QPushButton *>(u"orderDetailRetryButton"_qs);
            QVERIFY(retry);
            retry->click();
            QTRY_COMPARE(page()->shown(), LoadState::content);
            // Two in total, because nothing cleared the log here: the failed load and the retry.
            QCOMPARE(loads().size(), 2);
        }
        if (shown == int(LoadState::notFound))
            QVERIFY(page()->findChild<OrderDetailNotFoundView *>());
    }

    // An id may contain characters that mean something in a path. Left as it is, the slash in "A/B
    // 1" would split it into two segments; encoded, the id arrives as A%2FB%201.
    void theOrderIdIsOneEncodedSegment()
    {
        m_server.on("GET", "/orders/buyer/A%2FB%201", userOrderDetailPageReply(resultOf(OrderWire("A/B 1"))));
        QVERIFY(openPage(1200, u"A/B 1"_qs));
        QTRY_COMPARE(page()->shown(), LoadState::content);
        QCOMPARE(requestsTo(m_server, "/orders/buyer/A%2FB%201").size(), 1);
    }

    void closingWhileTheServerHoldsTheAnswer()
    {
        porlu::test::CannedReply held = userOrderDetailPageReply(resultOf(OrderWire("O1")));
        // The server takes the request but keeps its answer until releaseHeldReplies(), which
        // leaves room to close the page in between.
        held.held = true;
        m_server.on("GET", kUserOrderDetailPageDetail, held);
        QVERIFY(openPage());
        // The page may be closed only after the request has reached the server; closing earlier
        // would leave no held answer to arrive late.
        QTRY_COMPARE(loads().size(), 1);
        // Turns null when the page is deleted, which is how the test knows that it is really gone
        // and not just hidden.
        QPointer<UserOrderDetailPage> gone = page();
        QCOMPARE(gone->shown(), LoadState::loading);
        QVERIFY(runTask(router().replaceAll({UserHomeRoute()})).ok());
        QTRY_VERIFY(!gone);
        // Created before the release, so that it is already watching when the answer comes in.
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        // Waits until the late answer has arrived. Checking for a toast before that would pass
        // without testing anything.
        QVERIFY(replies.waitFor(kUserOrderDetailPageDetail));
        QVERIFY(!AppToast::current(m_view.get()));
    }

    // Each row is one button with the exact request it must cause. The order's status decides
    // which buttons exist, so each row brings an order on which its button is offered.
    void actions_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body"); // expected JSON body; empty: none
        QTest::addColumn<QString>("reason");  // expected `reason` query value; empty: no query
        QTest::addColumn<QString>("toast");
        // A plain cancellation carries its reason in the JSON body, while the digital one below
        // has an empty body and sends a shorter reason in the query.
        QTest::newRow("cancel") << OrderWire("O1").wire() << u"orderAction_cancelOrder"_qs
                                << QByteArray("/orders/cancel")
                                << QByteArray(R"({"orderId":"O1","reason":"用戶取消訂單"})") << QString()
                                << userOrderDetailPageL10n().orderCancelled();
        QTest::newRow("cancel digital") << OrderWire("O1").status("PURCHASE_IN_PROGRESS").wire()
                                        << u"orderAction_cancelDigitalOrder"_qs
                                        << QByteArray("/orders/O1/cancel-digital") << QByteArray() << u"用戶取消"_qs
                                        << userOrderDetailPageL10n().orderCancelled();
        QTest::newRow("confirm proof") << OrderWire("O1").status("PROOF_SUBMITTED").wire()
                                       << u"orderAction_confirmDeliveryProof"_qs
                                       << QByteArray("/orders/O1/delivery-proof/confirm") << QByteArray() << QString()
                                       << userOrderDetailPageL10n().orderDetailDeliveryProofConfirmed();
        // With a carrier other than the platform's own no code is asked for, so the body has no
        // verifyCode and the click sends the request directly.
        QTest::newRow("confirm receipt, another carrier")
            << OrderWire("O1").status("SHIPPED").with("shippingCompany", "HCT").wire()
            << u"orderAction_confirmReceive"_qs << QByteArray("/orders/confirm")
            << QByteArray(R"({"orderId":"O1","remark":"買家確認收貨"})") << QString()
            << userOrderDetailPageL10n().orderReceivedCompleted();
    }

    void actions()
    {
        QFETCH(QByteArray, order);
        QFETCH(QString, button);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        QFETCH(QString, toast);
        m_server.onJson("POST", path, "{}");
        QVERIFY(openLoaded(resultOf(Json::parse(order.toStdString()))));
        // The column variable hides the method of the same name, hence this->. The check stands
        // before the click because the lookup gives null when the status does not offer the
        // button.
        QVERIFY(this->button(button));
        this->button(button)->click();
        // Only the two cancel actions ask a question first. The confirm actions send on the click
        // itself, and waiting for a dialog there would time out.
        if (button.startsWith(u"orderAction_cancel"_qs))
            answerCancelDialog(u"cancelOrderDialogConfirmButton"_qs);
        QTRY_COMPARE(requestsTo(m_server, path).size(), 1);
        const auto sent = requestsTo(m_server, path).first();
        QCOMPARE(sent.method, QByteArray("POST"));
        if (body.isEmpty())
            QVERIFY(sent.body.isEmpty());
        else
            QVERIFY2(sameJson(userOrderDetailPageBodyOf(sent), Json::parse(body.toStdString())), sent.body.constData());
        // Both directions are checked: a row with a reason must have a query, and a row without
        // one must not even have an empty query.
        QCOMPARE(sent.hasQuery, !reason.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(queryValue(sent, u"reason"_qs), reason);
        // The reload follows, then the toast.
        QTRY_COMPARE(loads().size(), 1);
        // Polled, as the toast comes only after the reload; checked straight after the request it
        // could still be missing.
        QTRY_COMPARE(toastText(), toast);
        QCOMPARE(page()->shown(), LoadState::content);
    }

    // On a 409 the buyer reads the server's own details text, while the page keeps the order it
    // had and does not load again.
    void aFailedActionKeepsTheOrder()
    {
        m_server.onJson("POST", "/orders/cancel", R"({"details":"Order locked by the seller"})", 409);
        QVERIFY(openLoaded(resultOf(OrderWire("O1"))));
        button(u"orderAction_cancelOrder"_qs)->click();
        answerCancelDialog(u"cancelOrderDialogConfirmButton"_qs);
        QTRY_COMPARE(toastText(), u"Order locked by the seller"_qs);
        // Checked once the toast is up, that is, after the failure has been handled and a reload
        // would have been started.
        QCOMPARE(loads().size(), 0);
        QCOMPARE(page()->shown(), LoadState::content);
        QCOMPARE(page()->order()->id, u"O1"_qs);
    }

    // A cancellation asks as the order list does; "no" sends nothing and leaves the order as it was.
    void cancellingAsksFirst_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("cancel") << OrderWire("O1").wire() << u"orderAction_cancelOrder"_qs
                                << QByteArray("/orders/cancel");
        QTest::newRow("cancel digital") << OrderWire("O1").status("PURCHASE_IN_PROGRESS").wire()
                                        << u"orderAction_cancelDigitalOrder"_qs
                                        << QByteArray("/orders/O1/cancel-digital");
    }

    void cancellingAsksFirst()
    {
        QFETCH(QByteArray, order);
        QFETCH(QString, button);
        QFETCH(QByteArray, path);
        m_server.onJson("POST", path, "{}");
        QVERIFY(openLoaded(resultOf(Json::parse(order.toStdString()))));
        this->button(button)->click();
        QTRY_VERIFY(dialog<QDialog>(u"cancelOrderDialog"_qs));
        QCOMPARE(dialog<QDialog>(u"cancelOrderDialog"_qs)->findChild<QLabel *>(u"cancelOrderDialogMessage"_qs)->text(),
                 userOrderDetailPageL10n().confirmCancelMessage());
        answerCancelDialog(u"cancelOrderDialogKeepButton"_qs);
        QTRY_VERIFY(!dialog<QDialog>(u"cancelOrderDialog"_qs));
        // A request already on its way might not be in the log yet. The barrier is crossed before
        // the zero counts so that they cover what the earlier clicks could have sent.
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(requestsTo(m_server, path).size(), 0);
        QCOMPARE(loads().size(), 0);
        QCOMPARE(page()->order()->id, u"O1"_qs);
        // Asked again and confirmed, it goes.
        this->button(button)->click();
        // The same button works a second time, so answering "no" leaves no busy or disabled state
        // behind.
        answerCancelDialog(u"cancelOrderDialogConfirmButton"_qs);
        QTRY_COMPARE(requestsTo(m_server, path).size(), 1);
        QTRY_COMPARE(toastText(), userOrderDetailPageL10n().orderCancelled());
    }

    // Takes one page through the three ways of answering the code question: cancelled, too short,
    // and accepted. The platform's own delivery is the carrier value that brings the question up.
    void confirmReceiptAsksTheCourierCode()
    {
        m_server.onJson("POST", "/orders/confirm", "{}");
        QVERIFY(openLoaded(resultOf(OrderWire("O1").status("SHIPPED").with("shippingCompany", "PLATFORM_DELIVERY"))));
        // Cancelled: nothing is sent.
        button(u"orderAction_confirmReceive"_qs)->click();
        QTRY_VERIFY(dialog<VerifyCodeDialog>(u"verifyCodeDialog"_qs));
        dialog<VerifyCodeDialog>(u"verifyCodeDialog"_qs)
            ->findChild<QPushButton *>(u"verifyCodeDialogCancelButton"_qs)
            ->click();
        QTRY_VERIFY(!dialog<VerifyCodeDialog>(u"verifyCodeDialog"_qs));
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QCOMPARE(requestsTo(m_server, "/orders/confirm").size(), 0);
        // Five characters: a warning, the dialog stays.
        button(u"orderAction_confirmReceive"_qs)->click();
        QTRY_VERIFY(dialog<VerifyCodeDialog>(u"verifyCodeDialog"_qs));
        // One pointer is kept through both submissions, since a refused code leaves the same
        // dialog open for correction.
        VerifyCodeDialog *code = dialog<VerifyCodeDialog>(u"verifyCodeDialog"_qs);
        code->field()->setText(u"12345"_qs);
        code->submit();
        QTRY_COMPARE(toastText(), userOrderDetailPageL10n().sixDigitVerificationRequired());
        QVERIFY(code->isVisible());
        // Six letters are sent: only the length counts.
        code->field()->setText(u"abcdef"_qs);
        code->submit();
        QTRY_COMPARE(requestsTo(m_server, "/orders/confirm").size(), 1);
        const Json sent = userOrderDetailPageBodyOf(requestsTo(m_server, "/orders/confirm").first());
        // Compared with the body sent for another carrier, this one has verifyCode added; the
        // remark is the same.
        QVERIFY(sameJson(sent, Json::parse(R"({"orderId":"O1","verifyCode":"abcdef","remark":"買家確認收貨"})")));
        QTRY_COMPARE(toastText(), userOrderDetailPageL10n().orderReceivedCompleted());
    }

    void rejectingAProof_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason"); // empty: no query
        // Three blanks trim to nothing, and the reason is then left out of the request altogether.
        // It is not sent as an empty value.
        QTest::newRow("blank reason") << u"   "_qs << QString();
        // Trimmed at both ends only; the blank between the words is kept and has to survive the
        // encoding.
        QTest::newRow("reason") << u" Wrong parcel "_qs << u"Wrong parcel"_qs;
    }

    void rejectingAProof()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        const QByteArray path = "/orders/O1/delivery-proof/reject";
        m_server.onJson("POST", path, "{}");
        QVERIFY(openLoaded(resultOf(OrderWire("O1").status("PROOF_SUBMITTED"))));
        button(u"orderAction_rejectDeliveryProof"_qs)->click();
        QTRY_VERIFY(dialog(u"rejectDeliveryProofDialog"_qs));
        QDialog *reject = dialog(u"rejectDeliveryProofDialog"_qs);
        reject->findChild<AppTextField *>(u"rejectionReasonField"_qs)->setText(typed);
        reject->findChild<QPushButton *>(u"rejectDeliveryProofConfirmButton"_qs)->click();
        QTRY_COMPARE(requestsTo(m_server, path).size(), 1);
        const auto sent = requestsTo(m_server, path).first();
        QCOMPARE(sent.hasQuery, !reason.isEmpty());
        // For the blank row queryValue() finds no key and returns a null string, which equals the
        // empty expectation.
        QCOMPARE(queryValue(sent, u"reason"_qs), reason);
        QVERIFY(sent.body.isEmpty());
        QTRY_COMPARE(toastText(), userOrderDetailPageL10n().orderDetailDeliveryProofRejected());
    }

    // The order here has no latestProofId, so there is nothing to validate and the page answers by
    // itself.
    void aiCheckWithoutProof()
    {
        QVERIFY(openLoaded(resultOf(OrderWire("O1").status("PROOF_SUBMITTED"))));
        button(u"orderAction_aiAssistValidation"_qs)->click();
        QTRY_COMPARE(toastText(), userOrderDetailPageL10n().orderDetailNoDeliveryProofToValidate());
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        // Looks at the whole log, not at one path: neither a check nor a reload may have gone out.
        QCOMPARE(m_server.requests().size(), 0);
    }

    void aiCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast"); // empty: the result dialog
        // A 204 brings no verdict and is treated as a failed check, with a fixed text in place of
        // a server message.
        QTest::newRow("no answer") << 204 << QByteArray() << u"AI verification failed. Please try again later."_qs;
        QTest::newRow("failure") << 500 << QByteArray(R"({"details":"AI offline"})") << u"AI offline"_qs;
        // The confidence is a fraction on the wire and a whole percentage in the dialog: 0.876 is
        // 87.6 percent, shown as 88.
        QTest::newRow("verdict") << 200 << QByteArray(R"({"recommendation":"ACCEPT","confidence":0.876})") << QString();
    }

    void aiCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        const QByteArray path = "/orders/O1/proofs/77/ai-validate";
        porlu::test::CannedReply answer = userOrderDetailPageReply(body, status);
        // Held so that the waiting dialog stays up long enough to be found; an immediate answer
        // could close it before the first look.
        answer.held = true;
        m_server.on("POST", path, answer);
        QVERIFY(openLoaded(resultOf(OrderWire("O1").status("PROOF_SUBMITTED").with("latestProofId", 77))));
        // Remembered before the click to compare at the end. If closing the waiting dialog popped
        // a route instead, the detail page itself would vanish from this list.
        const QStringList stack = router().stackNames();
        button(u"orderAction_aiAssistValidation"_qs)->click();
        QTRY_VERIFY(dialog(u"aiProofLoadingDialog"_qs));
        // The dialog may be hidden or deleted when it closes, so the wait below accepts either,
        // and the QPointer keeps the second case from leaving a dangling pointer.
        QPointer<QDialog> loading = dialog(u"aiProofLoadingDialog"_qs);
        // Released only when the server really holds the request; a release that came too early
        // would have nothing to let go.
        QVERIFY(m_server.waitForHeldReplies(1));
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!loading || !loading->isVisible());
        if (toast.isEmpty()) {
            QTRY_VERIFY(dialog(u"aiValidationResultDialog"_qs));
            QCOMPARE(dialog(u"aiValidationResultDialog"_qs)->findChild<QLabel *>(u"aiValidationConfidence"_qs)->text(),
                     userOrderDetailPageL10n().aiValidationConfidence(u"88"_qs));
        } else {
            QTRY_COMPARE(toastText(), toast);
        }
        // Closing the waiting dialog took nothing else with it, and nothing was reloaded.
        QCOMPARE(router().stackNames(), stack);
        QVERIFY(page());
        QCOMPARE(loads().size(), 0);
    }

    void partialRefundOffer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("toast");
        // Accepting and rejecting use the same path and differ only in the boolean of the body, so
        // both rows share the whole test and vary only the button and the toast.
        QTest::newRow("accept") << 200 << QByteArray("{}") << true << userOrderDetailPageL10n().refundOfferAccepted();
        QTest::newRow("reject") << 200 << QByteArray("{}") << false << userOrderDetailPageL10n().refundOfferRejected();
        QTest::newRow("403") << 403 << QByteArray(R"({"message":"not yours"})") << true
                             << userOrderDetailPageL10n().refundOfferPermissionDenied();
        // The digits 403 stand inside 14030. Code that searched the error text for a status would
        // take this failure for "permission denied", so the row requires the general message.
        QTest::newRow("500 naming order 14030")
            << 500 << QByteArray(R"({"message":"Order 14030 failed"})") << true << QString();
    }

    void partialRefundOffer()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, accept);
        QFETCH(QString, toast);
        const QByteArray path = "/orders/O1/refund-offer/respond";
        m_server.on("POST", path, userOrderDetailPageReply(body, status));
        // No expiry and no refund amount: the update plus 7 days and the order amount.
        QVERIFY(openLoaded(resultOf(OrderWire("O1")
                                        .status("REFUND_NO_RETURN_PARTIAL_OFFERED")
                                        .amount(12.5)
                                        .with("updatedAt", "2026-01-30T12:00:00Z"))));
        button(u"orderAction_viewPartialRefundOffer"_qs)->click();
        QTRY_VERIFY(dialog(u"partialRefundOfferDialog"_qs));
        QDialog *offer = dialog(u"partialRefundOfferDialog"_qs);
        // The dialog shows two decimals with the currency, so the amount 12.5 reads 12.50 USDT.
        QCOMPARE(offer->findChild<QLabel *>(u"partialRefundAmount"_qs)->text(),
                 userOrderDetailPageL10n().partialRefundAmountValue(u"12.50 USDT"_qs));
        // 2026-01-30T12:00Z plus seven days. The expected label goes through the same formatter as
        // the page's, so the test does not depend on the time zone of the machine.
        const auto expiry = porlu::api::WireDateTime::parse(u"2026-02-06T12:00:00Z"_qs);
        QCOMPARE(offer->findChild<QLabel *>(u"partialRefundExpiresAt"_qs)->text(),
                 userOrderDetailPageL10n().refundOfferExpiresAt(
                     DateTimeFormatter::format(expiry, DateTimeFormatType::dateTime)));
        // Five days left at the test's clock.
        QCOMPARE(offer->findChild<CountdownTimerWidget *>()->text(),
                 userOrderDetailPageL10n().partialRefundOfferExpiresIn(5, 0, 0));
        offer->findChild<QPushButton *>(accept ? u"partialRefundAcceptButton"_qs : u"partialRefundRejectButton"_qs)
            ->click();
        QTRY_COMPARE(requestsTo(m_server, path).size(), 1);
        // The value has to be a JSON boolean; the text "true" or the number 1 would not compare
        // equal.
        QVERIFY(sameJson(userOrderDetailPageBodyOf(requestsTo(m_server, path).first()), Json({{"accepted", accept}})));
        // An accepted answer reloads the order, because the offer has changed its status. A
        // refused one skips the reload and goes on to the error toast below.
        if (status == 200) {
            QTRY_COMPARE(loads().size(), 1);
            QTRY_COMPARE(page()->shown(), LoadState::content);
            QCOMPARE(toastText(), toast);
            return;
        }
        QTRY_COMPARE(page()->shown(), LoadState::content);
        AppToastWidget *shown = AppToast::current(page());
        QVERIFY(shown);
        QCOMPARE(shown->kind(), ToastKind::error);
        if (toast.isEmpty()) {
            // The order number in the server's text is no status: the generic text with the failure.
            QVERIFY(shown->message().contains(u"14030"_qs));
            for (const QString &specific : {userOrderDetailPageL10n().refundOfferBadRequest(),
                                            userOrderDetailPageL10n().refundOfferPermissionDenied(),
                                            userOrderDetailPageL10n().refundOfferOrderNotFound()})
                QVERIFY(shown->message() != specific);
        } else {
            QCOMPARE(shown->message(), toast);
        }
        QCOMPARE(loads().size(), 0);
        // Retry opens the offer again.
        auto *retry = shown->findChild<QPushButton *>(u"appToastAction"_qs);
        QVERIFY(retry);
        QCOMPARE(retry->text(), userOrderDetailPageL10n().walletRetry());
        // Retry does not repeat the request: it brings the dialog back, and the buyer chooses
        // again.
        retry->click();
        QTRY_VERIFY(dialog(u"partialRefundOfferDialog"_qs));
    }

    // Seven days are 7 x 86400 = 604800 seconds. The limit itself still counts as inside the
    // window, and one second more is outside.
    void disputeWindowOnTheButton_data()
    {
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("exactly 7 days") << 604800 << true;
        QTest::newRow("a second later") << 604801 << false;
    }

    void disputeWindowOnTheButton()
    {
        QFETCH(int, secondsAgo);
        QFETCH(bool, enabled);
        // Counted back from the test's clock, so the rows stay on the limit whatever day the test
        // runs: 604800 seconds before it is 2026-01-25T12:00:00Z.
        const std::string processed = m_now.addSecs(-secondsAgo).toString(Qt::ISODate).toStdString();
        QVERIFY(openLoaded(resultOf(OrderWire("O1").status("RETURN_REJECTED"),
                                    {{"returnRecord", porlu::test::returnRecordWire({{"processedAt", processed}})}})));
        QVERIFY(button(u"orderAction_createDispute"_qs));
        // The button is present on both sides of the limit and is only disabled after it, so the
        // lookup above must succeed in either row.
        QCOMPARE(button(u"orderAction_createDispute"_qs)->isEnabled(), enabled);
    }

    // The search is a precaution, not a condition: if it fails, the buyer still gets to the
    // request page. Only a pending dispute on this very order stops the way.
    void disputeSearch_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("opens");
        QTest::newRow("search fails") << 500 << QByteArray("{}") << true;
        // Wraps one dispute in the paged form of the search answer; the id is the only thing that
        // tells the two rows using it apart.
        const auto pageOf = [](const char *id) {
            Json page = {{"content", Json::array({porlu::test::disputeWire({{"id", id}})})}};
            return QByteArray::fromStdString(page.dump());
        };
        QTest::newRow("another order's pending dispute") << 200 << pageOf("O2") << true;
        QTest::newRow("this order's pending dispute") << 200 << pageOf("O1") << false;
    }

    void disputeSearch()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, opens);
        m_server.on("POST", "/disputes/buyer/search", userOrderDetailPageReply(body, status));
        QVERIFY(openLoaded(
            resultOf(OrderWire("O1").status("RETURN_REJECTED"),
                     {{"returnRecord", porlu::test::returnRecordWire({{"processedAt", "2026-01-31T12:00:00Z"}})}})));
        // Opening the detail was itself a navigation a moment ago. Without the pause the guard
        // could refuse the next push and the route would not change.
        QVERIFY(letTheGuardRest());
        button(u"orderAction_createDispute"_qs)->click();
        QTRY_COMPARE(requestsTo(m_server, "/disputes/buyer/search").size(), 1);
        // One pending dispute is all the page asks for, hence a page size of 1.
        QVERIFY(sameJson(userOrderDetailPageBodyOf(requestsTo(m_server, "/disputes/buyer/search").first()),
                         Json::parse(R"({"page":0,"size":1,"status":"PENDING"})")));
        if (opens) {
            QTRY_COMPARE(router().currentRouteName(), u"DisputeRequestRoute"_qs);
            QCOMPARE(porlu::test::currentPath(), u"/orders/O1/dispute/request"_qs);
        } else {
            QTRY_COMPARE(toastText(), userOrderDetailPageL10n().disputeCreateUnavailable());
            // A refusal leaves the buyer on the detail with the toast as the only answer. The
            // route is read after the toast, when the decision has been made.
            QCOMPARE(router().currentRouteName(), u"UserOrderDetailRoute"_qs);
        }
    }

    void aDisputeCreatedReloads_data()
    {
        QTest::addColumn<bool>("created");
        QTest::newRow("true") << true;
        QTest::newRow("no result") << false;
    }

    void aDisputeCreatedReloads()
    {
        QFETCH(bool, created);
        // An empty search result, so nothing pending stands between the click and the request
        // page.
        m_server.onJson("POST", "/disputes/buyer/search", R"({"content":[]})");
        QVERIFY(openLoaded(
            resultOf(OrderWire("O1").status("RETURN_REJECTED"),
                     {{"returnRecord", porlu::test::returnRecordWire({{"processedAt", "2026-01-31T12:00:00Z"}})}})));
        QVERIFY(letTheGuardRest());
        button(u"orderAction_createDispute"_qs)->click();
        QTRY_COMPARE(router().currentRouteName(), u"DisputeRequestRoute"_qs);
        // true is the request page's word that a dispute was created. Closing it without a value,
        // as the back button would, must leave the detail as it was.
        QVERIFY(router().pop(created ? QVariant(true) : QVariant()));
        if (created) {
            QTRY_COMPARE(loads().size(), 1);
            QTRY_COMPARE(toastText(), userOrderDetailPageL10n().disputeCreatedSuccessfully());
        } else {
            // The zero count needs the barrier in front of it, because no toast or other visible
            // sign marks the moment to look.
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QCOMPARE(loads().size(), 0);
        }
    }

    // The detail passes its loaded order to the refund page through a static cache. The entry is
    // meant to be used once, and whatever remains must not outlast the session of the buyer it
    // belongs to.
    void refundDetailHandOverEndsAtSignOut()
    {
        QVERIFY(openLoaded(resultOf(OrderWire("O1").status("RETURN_REQUESTED"))));
        QVERIFY(letTheGuardRest());
        button(u"orderAction_viewRefundDetail"_qs)->click();
        QTRY_COMPARE(porlu::test::currentPath(), u"/orders/O1/refund"_qs);
        // The refund detail opened on the handed-over order and took it out.
        RefundDetailPage *refund = nullptr;
        // The route changes before the page can be relied on to exist, so the widget is waited for
        // separately. The extra parentheses mark the assignment as intended.
        QTRY_VERIFY((refund = m_view->findChild<RefundDetailPage *>()));
        QCOMPARE(refund->queryResult().value().order->id, u"O1"_qs);
        // Empty already while the refund page is open: opening it removed the entry, and the page
        // lives on its own result from then on.
        QCOMPARE(RefundDetailCache::size(), 0);
        QCOMPARE(loads().size(), 0);
        // One handed over but never opened goes at sign-out.
        RefundDetailCache::set(u"O2"_qs, *refund->queryResult());
        QVERIFY(runTask(ServiceLocator::instance().get<IAuthService>().logout()).ok());
        QCOMPARE(RefundDetailCache::size(), 0);
    }

    // Each status offers the button the row presses. Two rows share DELIVERY_COMPLETED, where both
    // the return and the rating are open to the buyer.
    void navigation_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::newRow("request return") << QByteArray("DELIVERY_COMPLETED") << u"orderAction_requestReturn"_qs
                                        << u"/orders/O1/refund/request"_qs;
        QTest::newRow("return shipping") << QByteArray("RETURN_APPROVED") << u"orderAction_updateReturnShipping"_qs
                                         << u"/orders/O1/refund/shipping"_qs;
        QTest::newRow("rate") << QByteArray("DELIVERY_COMPLETED") << u"orderAction_productReview"_qs
                              << u"/orders/O1/rating"_qs;
        QTest::newRow("seller chat") << QByteArray("PENDING_SHIPMENT") << u"orderAction_contactSeller"_qs
                                     << u"/chat/new/1002"_qs;
    }

    void navigation()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, button);
        QFETCH(QString, path);
        QVERIFY(openLoaded(resultOf(OrderWire("O1").status(status.toStdString()))));
        QVERIFY(letTheGuardRest());
        this->button(button)->click();
        QTRY_COMPARE(porlu::test::currentPath(), path);
        // The rating page loads the order itself: what it asked is not the detail's reload.
        if (auto *rating = m_view->findChild<OrderRatingPage *>()) {
            // Its own load has to finish before the log is cleared; an answer still outstanding
            // could otherwise be mistaken for the detail's reload.
            QTRY_VERIFY(!rating->isLoading());
            m_server.clearRequests();
        }
        // Closed without a result. For the rating page that is already enough to reload the
        // detail, unlike the dispute page, which has to return true.
        QVERIFY(router().pop());
        // Only the rating page's close reloads.
        if (path.endsWith(u"/rating"_qs))
            QTRY_COMPARE(loads().size(), 1);
        else
            QCOMPARE(loads().size(), 0);
    }

    void theItemsCardNamesTheStore_data()
    {
        // A null name and a blank one are different cases: null leaves the store record out of the
        // order, while "  " sends a record whose name trims to nothing. Both end without a store
        // row.
        QTest::addColumn<QByteArray>("store"); // the store's name on the wire; null: no store record
        QTest::addColumn<QString>("shown");    // empty: no store row
        QTest::newRow("named") << QByteArray("Porlu Tea House") << u"Porlu Tea House"_qs;
        QTest::newRow("blanks around") << QByteArray("  Porlu Tea House ") << u"Porlu Tea House"_qs;
        QTest::newRow("blank name") << QByteArray("  ") << QString();
        QTest::newRow("no store") << QByteArray() << QString();
    }

    void theItemsCardNamesTheStore()
    {
        QFETCH(QByteArray, store);
        QFETCH(QString, shown);
        Json order = OrderWire("O1").status("SHIPPED").with("shippingCompany", "HCT");
        // isNull() and not isEmpty(), so that only the row without any store skips the record.
        if (!store.isNull())
            order["store"] = storeWire(store.toStdString());
        const Json items = Json::parse(
            R"([{"productTitle":"Oolong","quantity":2,"lineAmountUsdt":7},{"productTitle":"Jasmine","quantity":1}])");
        QVERIFY(openLoaded(resultOf(order, {{"orderItems", items}})));
        auto *card = page()->findChild<QWidget *>(u"orderItemsCard"_qs);
        QVERIFY(card);
        auto *row = card->findChild<QWidget *>(u"orderItemsStore"_qs);
        // Without a usable name the row is not created at all, so its absence is what is checked,
        // not its visibility.
        QCOMPARE(row != nullptr, !shown.isEmpty());
        // Two lines on the wire give two tiles, and the second has no amount: a line without a
        // price is still listed.
        QCOMPARE(card->findChildren<OrderLineTile *>().size(), 2);
        if (shown.isEmpty())
            return;
        QTRY_VERIFY(row->isVisible());
        QCOMPARE(row->findChild<ElidedLabel *>(u"orderItemsStoreName"_qs)->text(), shown);
        // It heads the lines: above the first tile, inside the same panel.
        auto *panel = card->findChild<QWidget *>(u"orderItemsPanel"_qs);
        const QList<OrderLineTile *> tiles = card->findChildren<OrderLineTile *>();
        // Row and tile may have different parents, so both positions are mapped to the panel
        // before their heights are compared.
        for (const OrderLineTile *tile : tiles)
            QVERIFY(row->mapTo(panel, QPoint()).y() < tile->mapTo(panel, QPoint()).y());
    }

    void receivedOrdersOfferNoConfirmReceipt_data()
    {
        QTest::addColumn<QByteArray>("status");
        // When the server lists actions, they replace the buttons worked out from the status. That
        // is why DELIVERY_COMPLETED appears twice, with one button in the first row and four in
        // the last.
        QTest::addColumn<QByteArray>("available"); // empty: the server lists no actions
        QTest::addColumn<QStringList>("buttons");
        // Confirmed as the server gives it: delivered, with only a return left to ask for.
        QTest::newRow("confirmed, server actions")
            << QByteArray("DELIVERY_COMPLETED") << QByteArray(R"([{"code":"REQUEST_RETURN"}])")
            << QStringList{u"orderAction_REQUEST_RETURN"_qs};
        QTest::newRow("buyer confirmed") << QByteArray("BUYER_CONFIRMED") << QByteArray()
                                         << QStringList{u"orderAction_contactSeller"_qs};
        // A finished order with no server actions offers nothing, so the expected list is empty.
        QTest::newRow("completed") << QByteArray("COMPLETED_FINAL") << QByteArray() << QStringList();
        // Delivered by the carrier and not yet confirmed, with no server word: confirm receipt is the next step.
        QTest::newRow("delivered, not confirmed")
            << QByteArray("DELIVERY_COMPLETED") << QByteArray()
            << QStringList{u"orderAction_contactSeller"_qs, u"orderAction_productReview"_qs,
                           u"orderAction_confirmReceive"_qs, u"orderAction_requestReturn"_qs};
    }

    void receivedOrdersOfferNoConfirmReceipt()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, available);
        QFETCH(QStringList, buttons);
        const Json order =
            OrderWire("O1").status(status.toStdString()).with({{"shippingCompany", "HCT"}, {"trackingNumber", "H1"}});
        Json extra = Json::object();
        // The key is added only when the row has actions. Its presence is what puts the card into
        // server mode, which is checked below.
        if (!available.isEmpty())
            extra["availableActions"] = Json::parse(available.toStdString());
        QVERIFY(openLoaded(resultOf(order, extra)));
        QStringList names;
        for (const QPushButton *shown : page()->actionsCard()->actionButtons())
            names << shown->objectName();
        // Names are collected in the order the card holds its buttons, so this fixes their
        // sequence as well as their number.
        QCOMPARE(names, buttons);
        QCOMPARE(page()->actionsCard()->serverMode(), !available.isEmpty());
        // The page's own rule for the confirm button is compared only where the status decides;
        // with server actions the buttons come from the list.
        if (available.isEmpty())
            QCOMPARE(page()->shouldShowConfirmReceiveButton(), buttons.contains(u"orderAction_confirmReceive"_qs));
    }

    void theTitleFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        QTest::newRow("en") << u"en"_qs << u"Details"_qs;
        // A locale with a region falls back to the texts of its language, so en_US has to give the
        // same title as en.
        QTest::newRow("en_US") << u"en_US"_qs << u"Details"_qs;
        QTest::newRow("th") << u"th"_qs << u"ข้อมูลโดยละเอียด"_qs;
        // The one text of these console keys kept in Simplified characters in both Chinese catalogues.
        QTest::newRow("zh_TW") << u"zh_TW"_qs << u"详情"_qs;
    }

    void theTitleFollowsTheLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        // Kept in a variable and not checked here, because a failing check would return at once
        // and leave the locale changed for the tests that follow.
        const bool opened = openLoaded(resultOf(OrderWire("O1"))) != nullptr;
        auto *label = opened ? page()->findChild<QLabel *>(u"appBarTitle"_qs) : nullptr;
        const QString shown = label ? label->text() : QString();
        const QString back = opened ? page()->findChild<QWidget *>(u"orderDetailBackButton"_qs)->toolTip() : QString();
        // English is restored before the first check for the same reason, and the texts to compare
        // have already been copied out.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        QVERIFY(opened);
        QCOMPARE(shown, title);
        QVERIFY(!back.isEmpty());
    }

    // The detail's back symbol is the one every page's back button draws, and a click leaves no focus on it.
    void backButtonIsTheKitsOne()
    {
        QVERIFY(openLoaded(resultOf(OrderWire("O1"))));
        auto *back = page()->findChild<QToolButton *>(u"orderDetailBackButton"_qs);
        QVERIFY(back);
        QCOMPARE(back->iconSize(), QSize(AppBarBase::kBackIconSize, AppBarBase::kBackIconSize));
        // An icon drawn at a smaller size would report less than what is asked, so equality shows
        // that the symbol fills its box.
        QCOMPARE(back->icon().actualSize(back->iconSize()), back->iconSize());
        // TabFocus takes the focus by keyboard only: a mouse click leaves it where it was, while
        // Tab still reaches the button.
        QCOMPARE(back->focusPolicy(), Qt::TabFocus);
    }

    void backGoesToTheBuyerOrders()
    {
        QVERIFY(openLoaded(resultOf(OrderWire("O1"))));
        page()->findChild<QWidget *>(u"orderDetailBackButton"_qs)->setFocus();
        static_cast<QAbstractButton *>(page()->findChild<QWidget *>(u"orderDetailBackButton"_qs))->click();
        // Home is the only route left, so going back removes the detail and pushes nothing new in
        // its place.
        QTRY_COMPARE(router().stackNames(), QStringList{u"UserHomeRoute"_qs});
    }

    void detailGroups_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        // The two groups stand side by side from a content width of 960 on, so these rows sit
        // directly on either side of the switch. The width meant is that of the content, not of
        // the window.
        QTest::newRow("959") << 959 << false;
        QTest::newRow("960") << 960 << true;
    }

    void detailGroups()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        QVERIFY(openLoaded(resultOf(OrderWire("O1").status("SHIPPED").with("shippingCompany", "HCT"),
                                    {{"deliveryDetail", porlu::test::deliveryDetailWire()}})));
        // Below the maximum content width the content follows the window: measure the frame, then size.
        m_view->resize(1000, 900);
        // Waits until the new size has reached the page. A width still taken from the first,
        // larger window would give a wrong frame.
        QTRY_VERIFY(page()->availableContentWidth() > 0 && page()->availableContentWidth() < 1000);
        QTest::qWait(50);
        // What margins and other surroundings take from the window. If 1000 pixels leave 952 for
        // the content, the frame is 48, and the 960 row needs a window of 1008.
        const int frame = m_view->width() - page()->availableContentWidth();
        m_view->resize(frame + width, 900);
        // Confirms the measurement first; if the frame were off by a pixel, the layout check below
        // would be testing the wrong side of the switch.
        QTRY_COMPARE(page()->availableContentWidth(), width);
        QTRY_COMPARE(page()->detailGroupsSideBySide(), sideBySide);
        QWidget *main = page()->findChild<QWidget *>(u"orderDetailMainGroup"_qs);
        QWidget *side = page()->findChild<QWidget *>(u"orderDetailSideGroup"_qs);
        if (sideBySide) {
            QTRY_COMPARE(main->y(), side->y());
            // Standing level is not enough: the main group also has to get the larger share of the
            // width.
            QVERIFY(main->width() > side->width());
        } else {
            QTRY_VERIFY(side->y() > main->y());
        }
        QVERIFY(page()->findChild<ShippingInfoCard *>());
        QVERIFY(page()->findChild<DeliveryInfoCard *>());
    }

    // One label column through the detail's cards: every label as wide as the widest, none broken over two
    // lines, in the languages whose labels run longest.
    void theLabelColumnHoldsEveryLabel_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << u"en"_qs;
        QTest::newRow("th") << u"th"_qs;
    }

    void theLabelColumnHoldsEveryLabel()
    {
        QFETCH(QString, locale);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        // A scope guard, because each check below can return early, and the locale has to go back
        // to English on every way out.
        const auto back = qScopeGuard([] { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); });
        QVERIFY(openLoaded(resultOf(OrderWire("O1").status("SHIPPED").with("shippingCompany", "HCT"),
                                    {{"deliveryDetail", porlu::test::deliveryDetailWire()}})));
        const QList<ElidedLabel *> labels = page()->findChildren<ElidedLabel *>(u"orderInfoRowLabel"_qs);
        // Without a few labels the checks that follow would hold trivially.
        QVERIFY(labels.size() > 3);
        QSet<int> widths;
        QStringList broken;
        for (ElidedLabel *label : labels) {
            // The maximum width is where the shared column shows. Gathered in a set, equal widths
            // fall together, so a single entry means that all the labels agree.
            widths.insert(label->maximumWidth());
            if (label->linesFor(label->maximumWidth()).size() > 1)
                broken << label->text();
        }
        QCOMPARE(widths.size(), 1);
        // The constant is the least the column may have; longer languages can widen it but shorter
        // ones do not narrow it.
        QVERIFY(*widths.begin() >= kOrderInfoLabelWidth);
        // The labels that broke are printed with the failure, so the text that is too long can be
        // read straight from the log.
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(u" | "_qs)));
    }

    // The delivery record beside the order tells how far a refunded order got before it ended.
    void aRefundedOrdersProgressEndsWhereItGot()
    {
        // The status REFUNDED alone does not say how far the parcel got. The deliveredTime in the
        // delivery record is what lets the delivered step count as done.
        QVERIFY(openLoaded(resultOf(
            OrderWire("O1").status("REFUNDED"),
            {{"deliveryDetail", porlu::test::deliveryDetailWire({{"deliveredTime", "2026-01-22T10:00:00Z"}})}})));
        auto *card = page()->findChild<OrderStatusCard *>();
        QVERIFY(card);
        QStringList labels;
        QStringList states;
        for (QWidget *step : card->findChildren<QWidget *>(u"progressStep"_qs)) {
            states << step->property("stepState").toString();
            // A step's label may be a QLabel or an ElidedLabel, so it is looked up as a plain
            // widget by name and then tried as each of the two.
            for (QWidget *label : step->findChildren<QWidget *>(u"progressStepLabel"_qs)) {
                if (auto *userOrderDetailPagePlain = qobject_cast<QLabel *>(label))
                    labels << userOrderDetailPagePlain->text();
                else if (auto *elided = qobject_cast<ElidedLabel *>(label))
                    labels << elided->text();
            }
        }
        const auto &l = porlu::l10n::catalogue();
        QCOMPARE(labels,
                 (QStringList{l.orderProgressStatusOrderCreated(), l.orderProgressStatusPendingShipment(),
                              l.orderProgressStatusDelivering(), l.orderDelivered(), l.orderProgressStatusRefunded()}));
        // Four steps done and the last one "stopped": the refund ends the line and is not shown as
        // one more completed stage.
        QCOMPARE(states, (QStringList{u"done"_qs, u"done"_qs, u"done"_qs, u"done"_qs, u"stopped"_qs}));
    }

    void returnApprovedShowsTheReturnAddressOnly()
    {
        // A delivery record is supplied on purpose. The delivery card has to stay away because of
        // the status, not for want of data.
        QVERIFY(openLoaded(
            resultOf(OrderWire("O1").status("RETURN_APPROVED"), {{"deliveryDetail", porlu::test::deliveryDetailWire()},
                                                                 {"returnRecord", porlu::test::returnRecordWire()}})));
        QVERIFY(page()->findChild<SellerReturnAddressCard *>());
        QVERIFY(!page()->findChild<ReceiverInfoCard *>());
        QVERIFY(!page()->findChild<DeliveryInfoCard *>());
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("server");
        // Two themes, two widths and two action sources give eight rows. At 700 the content is
        // below the 960 switch, so the groups are stacked.
        for (bool dark : {false, true}) {
            for (int width : {700, 1300}) {
                for (bool server : {false, true}) {
                    const QString name = u"%1 %2 %3"_qs.arg(dark ? u"dark"_qs : u"light"_qs)
                                             .arg(width)
                                             .arg(server ? u"server"_qs : u"status"_qs);
                    QTest::newRow(name.toUtf8().constData()) << dark << width << server;
                }
            }
        }
    }

    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        QFETCH(bool, server);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        // Palette and kit theme are both set, and before the page is opened, so its widgets are
        // built in the theme under test.
        porlu::core::applyAppTheme(theme);
        Json order = OrderWire("O1")
                         .status("DELIVERY_COMPLETED")
                         .with({{"shippingCompany", "HCT"}, {"trackingNumber", "HCT123456"}});
        order["store"] = storeWire("Porlu Tea House");
        Json extra = {{"deliveryDetail", porlu::test::deliveryDetailWire()}};
        // Server rows add allowed and blocked actions and a next-step message. Status rows leave
        // these keys out, and the buttons then come from the order's status.
        if (server) {
            extra["availableActions"] = Json::parse(R"([{"code":"CONFIRM_RECEIVED"},{"code":"REQUEST_RETURN"}])");
            extra["blockedActions"] = Json::parse(
                R"([{"code":"OPEN_DISPUTE","label":"Open a dispute","reasonMessage":"Only after a rejected return"}])");
            extra["nextStep"] = Json::parse(R"({"message":"Check the parcel, then confirm or return it."})");
        }
        QVERIFY(openLoaded(resultOf(order, extra), width));
        // Gives layouts and late repaints time to settle, so the picture shows the finished page.
        QTest::qWait(100);
        const QImage image = m_view->grab().toImage();
        QVERIFY(!image.isNull());
        // QImage::save() does not create missing folders, so the path is made first.
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        const QString path = porlu::test::outputPath(QStringLiteral("renders/user_order_detail_%1_%2_%3.png"))
                                 .arg(server ? u"server"_qs : u"status"_qs)
                                 .arg(width)
                                 .arg(dark ? u"dark"_qs : u"light"_qs);
        // The picture is written for people to look at and is not compared with a stored one. The
        // row fails only if it cannot be saved or if the theme or action mode is wrong.
        QVERIFY(image.save(path));
        QCOMPARE(kitIsDark(page()), dark);
        QCOMPARE(page()->actionsCard()->serverMode(), server);
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(UserOrderDetailPageTest)
#include "tst_user_order_detail_page.moc"
