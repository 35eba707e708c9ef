// A silent server in the journey: the sandbox, as its own process, takes the program's requests and answers
// nothing (on one path, or on every path), and on each kind of page the program gives up at its answer limit,
// says so in words with its retry, stays alive, and the retry works once the server answers again:
// - a list: the buyer's orders tab;
// - a detail: one order;
// - a form: an order's review;
// - Buy Now's confirmation;
// - a chat: typing, then a send;
// - the rider's offered orders.
#include "journey_fixture.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/page_load.h"
#include "features/chat/presentation/pages/chat_page.h"
#include "features/chat/presentation/widgets/chat/chat_view.h"
#include "features/orders/presentation/order_rating_page.h"
#include "features/orders/presentation/orders_tab_page.h"
#include "features/orders/presentation/user_order_detail_page.h"
#include "features/product/presentation/pages/product_purchase_confirm_page.h"
#include "features/rider/presentation/delivery_page.h"
#include "features/rider/presentation/delivery_page_home_tab.h"
#include "features/rider/presentation/delivery_page_orders_tab.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api_client.h"

#include "localizations_scope.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>

using namespace porlu::core;
using porlu::features::chat::NewChatPage;
using porlu::features::orders::OrderRatingPage;
using porlu::features::orders::OrdersTabPage;
using porlu::features::orders::UserOrderDetailPage;
using porlu::features::product::ProductPurchaseConfirmPage;
using porlu::features::rider::DeliveryOrderListStatus;
using porlu::features::rider::DeliveryPage;
using porlu::features::rider::DeliveryPageHomeTab;
using porlu::features::rider::DeliveryPageOrdersTab;
using porlu::test::currentPath;
using porlu::test::runTask;

class EndToEndSilentServerJourneyTest
    : public QObject
    , porlu::test::JourneyFixture
{
    Q_OBJECT

    // Every toast shown: an error's toast may be gone by the time a busy machine looks.
    porlu::test::ToastLog m_toasts;

    // The program's words for a server that took too long, on a label of its window or in a toast.
    bool saysTheServerTookTooLong() const
    {
        const QString words = porlu::l10n::catalogue().failureServerTimedOut();
        if (!m_program.window)
            return false;
        for (const QLabel *label : m_program.window->findChildren<QLabel *>()) {
            if (label->isVisible() && label->text().contains(words))
                return true;
        }
        for (const ElidedLabel *label : m_program.window->findChildren<ElidedLabel *>()) {
            if (label->isVisible() && label->text().contains(words))
                return true;
        }
        return std::any_of(m_toasts.messages().cbegin(), m_toasts.messages().cend(),
                           [&words](const QString &message) { return message.contains(words); });
    }

    // The page's own retry: a shown button that says so.
    QPushButton *retryButton() const
    {
        const auto &l = porlu::l10n::catalogue();
        const QStringList texts{l.walletRetry(), l.retry(), l.reload(), l.refresh()};
        QWidget *current = page();
        if (!current)
            return nullptr;
        for (QPushButton *button : current->findChildren<QPushButton *>()) {
            if (button->isVisible() && button->isEnabled() && texts.contains(button->text()))
                return button;
        }
        return nullptr;
    }

    // The window is there, shown, and its event loop takes the next event.
    bool programIsAlive() const
    {
        if (!m_program.window || !m_program.window->isVisible())
            return false;
        bool turned = false;
        QTimer::singleShot(0, m_program.window, [&turned] { turned = true; });
        return porlu::test::waitFor([&turned] { return turned; });
    }

    // Signed in, and the event stream up before the step begins.
    void signInWithTheStream(const QString &username)
    {
        signInAs(username);
        QTRY_VERIFY_WITH_TIMEOUT(ServiceLocator::instance().get<SseService>().isConnected(), 10000);
    }

    // Back to the account's first page, with nothing above it.
    void backToTheStart()
    {
        auto &router = ServiceLocator::instance().get<AppRouter>();
        while (router.stack().size() > 1)
            QVERIFY(router.pop());
        QTRY_VERIFY_WITH_TIMEOUT(currentPath() == u"/home"_qs || currentPath() == u"/delivery"_qs, 10000);
    }

    // The sandbox took the request and held it, and the program gave up on it at its answer limit.
    void heldAndGivenUp(const QString &request)
    {
        QVERIFY2(m_sandbox.printed(request + u" held"_qs), qPrintable(m_sandbox.tail()));
        QVERIFY2(m_sandbox.printed(request + u" given up by its client"_qs, porlu::test::patience(20000)),
                 qPrintable(m_sandbox.tail()));
    }

    DeliveryPage *riderWorkspace()
    {
        DeliveryPage *shell = nullptr;
        if (!porlu::test::waitFor([&] { return (shell = shown<DeliveryPage>()) && shell->isVisible(); }, 10000))
            return nullptr;
        return shell;
    }

private Q_SLOTS:
    void init()
    {
        beginStep();
        m_toasts.clear();
    }
    void cleanup() { endStep(); }

    void initTestCase()
    {
        startJourney();
        QTRY_VERIFY(qobject_cast<porlu::features::auth::LoginPage *>(page()));
    }

    void cleanupTestCase()
    {
        m_sandbox.answerAgain();
        stopJourney();
    }

    // Each page kind under a silent server: the held request, the words and the retry, the program alive, and the
    // retry done once the server answers again.
    void aSilentServerIsToldAndRetried_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("held"); // a path prefix; empty: every path
        QTest::addColumn<QString>("request");
        QTest::newRow("a list: the orders tab") << u"buyer"_qs << QString() << u"POST /api/orders/buyer/search"_qs;
        QTest::newRow("a detail: an order") << u"buyer"_qs << QString() << u"GET /api/orders/buyer/SO20274"_qs;
        QTest::newRow("a form: an order's review")
            << u"buyer"_qs << u"/api/reviews"_qs << u"POST /api/reviews/create"_qs;
        QTest::newRow("Buy Now") << u"buyer"_qs << QString() << u"POST /api/orders/checkout-preview"_qs;
        QTest::newRow("a chat: typing, then a send") << u"buyer"_qs << u"/api/chat"_qs << u"POST /api/chat/messages"_qs;
        QTest::newRow("a rider tab: the offered orders")
            << u"rider"_qs << QString() << u"GET /api/delivery/available-orders"_qs;
    }

    void aSilentServerIsToldAndRetried()
    {
        QFETCH(QString, account);
        QFETCH(QString, held);
        QFETCH(QString, request);
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        const auto &l = porlu::l10n::catalogue();
        signInWithTheStream(account);
        if (QTest::currentTestFailed())
            return;
        backToTheStart();
        if (QTest::currentTestFailed())
            return;

        // Before the silence: a page whose action is a write is open and loaded.
        ProductPurchaseConfirmPage *purchase = nullptr;
        OrderRatingPage *rating = nullptr;
        NewChatPage *chat = nullptr;
        DeliveryPage *rider = nullptr;
        if (row.startsWith(u"a form"_qs)) {
            startOpening(u"/orders/SO20283/rating"_qs);
            QTRY_VERIFY_WITH_TIMEOUT((rating = shown<OrderRatingPage>()) && !rating->isLoading() && rating->order(),
                                     10000);
            click(rating->findChild<QWidget *>(u"orderRatingStar4"_qs));
        } else if (row == u"Buy Now"_qs) {
            auto &products = ServiceLocator::instance().get<porlu::api::ProductsApi>();
            const auto fetched = runTask(products.getProductById(5001));
            QVERIFY(fetched.ok() && fetched.value && *fetched.value);
            QVERIFY(m_program.letTheGuardRest());
            startDetached(pushRoute(&ServiceLocator::instance().get<AppRouter>(),
                                    ProductPurchaseConfirmRoute((**fetched.value).toJson(), {}, 1)),
                          u"silent server journey: buy now"_qs);
            QTRY_VERIFY_WITH_TIMEOUT((purchase = shown<ProductPurchaseConfirmPage>())
                                         && purchase->body() == ProductPurchaseConfirmPage::Body::content
                                         && purchase->checkoutPreview() && !purchase->isPreviewLoading(),
                                     10000);
        } else if (row.startsWith(u"a chat"_qs)) {
            startOpening(u"/chat/new/1002"_qs);
            QTRY_VERIFY_WITH_TIMEOUT((chat = shown<NewChatPage>()) && !chat->view()->isLoading(), 10000);
        } else if (account == u"rider"_qs) {
            QVERIFY((rider = riderWorkspace()));
            // The home tab settled first, so that its refresh below is the only load.
            auto *home = rider->findChild<DeliveryPageHomeTab *>();
            QTRY_VERIFY_WITH_TIMEOUT(home && !home->isLoading() && home->availableOrderCount() == 2, 10000);
        }
        const qsizetype doneBefore = m_sandbox.output().count(request + u" -> 200"_qs);
        const qsizetype placedBefore = m_sandbox.output().count(u"POST /api/orders -> 200"_qs);

        // The server falls silent, and the program's answer limits are short, so the step does not wait long.
        porlu::api::ApiClient &client = porlu::api::ApiClient::defaultApiClient();
        const porlu::api::AnswerLimits limits = client.answerLimits();
        client.setAnswerLimits({.read = std::chrono::milliseconds(1500), .write = std::chrono::milliseconds(1500)});
        const auto restoreLimits = qScopeGuard([&client, limits] { client.setAnswerLimits(limits); });
        // The hold outlasts any step; each ends it itself.
        QVERIFY2(m_sandbox.holdAnswers(held, 600000), qPrintable(m_sandbox.tail()));
        const auto answerAgain = qScopeGuard([this] { m_sandbox.answerAgain(); });

        // What the user does: open the page, press its button, type and send.
        QPushButton *retry = nullptr;
        const QString typed = u"Is the parcel on its way?"_qs;
        if (row.startsWith(u"a list"_qs)) {
            startOpening(u"/orders"_qs);
        } else if (row.startsWith(u"a detail"_qs)) {
            startOpening(u"/orders/SO20274"_qs);
        } else if (rating) {
            click(rating->findChild<QPushButton *>(u"orderRatingSubmitButton"_qs));
        } else if (purchase) {
            click(purchase->confirmButton());
        } else if (chat) {
            QLineEdit *field = chat->view()->inputBar()->field();
            click(field);
            QTest::keyClicks(field, typed);
            // A typing notice gets no answer either: given up without a word to the user.
            heldAndGivenUp(u"POST /api/chat/typing/start"_qs);
            QVERIFY(!saysTheServerTookTooLong());
            QCOMPARE(chat->view()->inputBar()->text(), typed);
            click(chat->view()->inputBar()->sendButton());
        } else {
            QVERIFY(selectDestination(rider->scaffold(), 1));
        }
        if (QTest::currentTestFailed())
            return;
        heldAndGivenUp(request);

        // The words and the retry; the program alive.
        QTRY_VERIFY2_WITH_TIMEOUT(saysTheServerTookTooLong(), qPrintable(m_toasts.messages().join(u" | "_qs)), 10000);
        if (rating) {
            QCOMPARE(rating->findChild<QLabel *>(u"orderRatingSubmitError"_qs)->text(), l.failureServerTimedOut());
            retry = rating->findChild<QPushButton *>(u"orderRatingSubmitButton"_qs);
        } else if (purchase) {
            QTRY_VERIFY_WITH_TIMEOUT(purchase->confirmButton()->isEnabled(), 10000);
            QVERIFY(shown<ProductPurchaseConfirmPage>() == purchase);
            retry = purchase->confirmButton();
        } else if (chat) {
            AppToastWidget *notice = AppToast::current(chat->view());
            QVERIFY(notice && notice->isPersistent());
            QCOMPARE(notice->message(), l.sendMessageFailed() + u": "_qs + l.failureServerTimedOut());
            retry = notice->findChild<QPushButton *>(u"appToastAction"_qs);
            QCOMPARE(chat->view()->inputBar()->text(), typed);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT((retry = retryButton()), 10000);
        }
        QVERIFY(retry && retry->isVisible() && retry->isEnabled());
        QVERIFY(programIsAlive());
        QCOMPARE(m_sandbox.output().count(request + u" -> 200"_qs), doneBefore);

        // The server answers again: the retry works.
        QVERIFY2(m_sandbox.answerAgain(), qPrintable(m_sandbox.tail()));
        client.setAnswerLimits(limits);
        click(retry);
        QTRY_VERIFY2_WITH_TIMEOUT(m_sandbox.output().count(request + u" -> 200"_qs) > doneBefore,
                                  qPrintable(m_sandbox.tail()), 10000);
        if (row.startsWith(u"a list"_qs)) {
            OrdersTabPage *orders = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((orders = shown<OrdersTabPage>()) && !orders->viewModel().tab(1).isLoading
                                         && !orders->viewModel().tab(1).orders.isEmpty(),
                                     10000);
        } else if (row.startsWith(u"a detail"_qs)) {
            UserOrderDetailPage *detail = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((detail = shown<UserOrderDetailPage>()) && detail->shown() == LoadState::content
                                         && detail->order() && detail->order()->id == u"SO20274"_qs,
                                     10000);
        } else if (rating) {
            // The review sent once: the page closes.
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
            QCOMPARE(m_sandbox.output().count(request + u" -> 200"_qs), doneBefore + 1);
        } else if (purchase) {
            // Checked again, then placed once: the page closes.
            QTRY_COMPARE_WITH_TIMEOUT(m_sandbox.output().count(u"POST /api/orders -> 200"_qs), placedBefore + 1, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        } else if (chat) {
            const auto sent = [chat, &typed] {
                const auto &messages = chat->view()->messages();
                return std::count_if(messages.cbegin(), messages.cend(),
                                     [&typed](const porlu::api::ChatMessage &m) { return m.content == typed; });
            };
            QTRY_COMPARE_WITH_TIMEOUT(sent(), qsizetype(1), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(chat->view()->inputBar()->text(), QString(), 10000);
            QCOMPARE(m_sandbox.output().count(request + u" -> 200"_qs), doneBefore + 1);
        } else {
            auto *orders = rider->findChild<DeliveryPageOrdersTab *>();
            QTRY_VERIFY_WITH_TIMEOUT(orders && orders->listState().status() == DeliveryOrderListStatus::ready
                                         && orders->listState().orders().size() == 2,
                                     10000);
        }
        QVERIFY(programIsAlive());
    }
};

QTEST_MAIN(EndToEndSilentServerJourneyTest)
#include "tst_e2e_silent_server_journey.moc"
