// The administrator's journey through the real program against the sandbox marketplace running as its own
// process, step by step:
// - the seeded administrator signs in, lands on the console, opens two tabs by the sidebar, reads the
//   breadcrumb and the account's name, and signs out through the confirmation onto the sign-in page;
// - the administrator finds an order by its number and opens its detail, judges the pending dispute and
//   answers a pending customer issue, and signs out;
// - the administrator signs in again, reads the statistics dashboard's seeded figures and daily line, and opens
//   the registration traffic tab from its header with its channel and promo tables;
// - the administrator completes the seeded pending withdrawal with its chain hash and adds 25 USDT to the buyer's
//   balance, which the buyer's balance changes then list, and signs out;
// - the administrator edits a product's title from the products tab through the change summary, opens the
//   product reports, resolves a pending report and goes back to the console;
// - the administrator finds the buyer on the users tab and opens the buyer's transactions, gives seller4 a
//   generated password that the sandbox then takes at sign-in, and signs out.
#include "program_test_support.h"
#include "sandbox_process.h"

#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_text_field.h"
#include "features/admin/commerce/admin_product_management_page.h"
#include "features/admin/dashboard/presentation/registration_traffic_analysis_page.h"
#include "features/admin/dashboard/presentation/statistics_page.h"
#include "features/admin/finance/adjust_balance_dialog.h"
#include "features/admin/finance/money_flow_parts.h"
#include "features/admin/finance/transaction_management_page.h"
#include "features/admin/finance/withdraw_management_page.h"
#include "features/admin/framework/presentation/widgets/admin_dialogs.h"
#include "features/admin/framework/presentation/widgets/admin_form_dialog.h"
#include "features/admin/framework/presentation/widgets/admin_query_fields.h"
#include "features/admin/framework/presentation/widgets/admin_query_form_bar.h"
#include "features/admin/framework/presentation/widgets/admin_stat_card.h"
#include "features/admin/members/members_tabs.h"
#include "features/admin/members/reset_password_dialog.h"
#include "features/admin/members/review_management_page.h"
#include "features/admin/orders/orders_tabs.h"
#include "features/admin/shell/admin_shell_page.h"
#include "features/auth/presentation/login_page.h"

#include "porlu/config/app_settings.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace porlu::core;
using porlu::features::admin::AdminNavType;
using porlu::features::admin::AdminShellPage;
using porlu::features::auth::LoginPage;
using porlu::test::currentPath;

class EndToEndAdminJourneyTest : public QObject
{
    Q_OBJECT

    porlu::test::SandboxProcess m_sandbox;
    QString m_password;
    porlu::test::RunningProgram m_program;

    QWidget *page() const { return m_program.currentPage(); }

    template<class Widget = QWidget>
    Widget *visible(const QString &name) const
    {
        if (!m_program.window)
            return nullptr;
        for (Widget *widget : m_program.window->findChildren<Widget *>(name)) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    // In the program's language, whichever its preference holds.
    static QString breadcrumbOf(AdminNavType tab)
    {
        return porlu::features::admin::adminBreadcrumb(tab, porlu::l10n::catalogue());
    }

    // The pointer goes there first, as a hand on the mouse would: a click straight after the sign-in page gave
    // way to the console is otherwise taken for the end of the press that left the sign-in page.
    static void click(QWidget *widget)
    {
        QTest::mouseMove(widget, widget->rect().center());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // A console tab by the expanded sidebar.
    void openConsoleTab(AdminShellPage *shell, const QString &group, const QString &key)
    {
        // The sidebar as it now stands, collapsed or open, before deciding to toggle it: a console just opened
        // shows its menu a turn later.
        QTRY_VERIFY(visible(u"adminCollapsedMenu"_qs) || visible(u"adminNavGroupHeader_"_qs + group));
        if (visible(u"adminCollapsedMenu"_qs)) {
            click(visible(u"adminSidebarToggle"_qs));
        }
        QTRY_VERIFY(visible(u"adminNavGroupHeader_"_qs + group));
        if (!visible(u"adminSidebarItem_"_qs + key))
            click(visible(u"adminNavGroupHeader_"_qs + group));
        QTRY_VERIFY(visible(u"adminSidebarItem_"_qs + key));
        click(visible(u"adminSidebarItem_"_qs + key));
        QTRY_VERIFY(shell->tabPage());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("PORLU_SANDBOX_SERVER"),
                 "PORLU_SANDBOX_SERVER names the sandbox server program (CTest sets it)");
        m_password = u"e2e-"_qs + QString::number(QRandomGenerator::system()->generate64(), 36);
        QVERIFY2(m_sandbox.start(m_password, 0), qPrintable(m_sandbox.tail()));
        porlu::config::AppSettings::setApiBaseUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(m_sandbox.port()));
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        porlu::test::useProgramTestTimings();
        porlu::test::MessageCapture::install();
        QVERIFY(m_program.start());
        ServiceLocator::instance().get<SseInitializationCoordinator>().setWaits(30, 30);
        SseTiming timing;
        timing.reconnectBaseMs = 50;
        timing.retryDelayUnitMs = 50;
        ServiceLocator::instance().get<SseService>().setTiming(timing);
        m_program.window->resize(1280, 800);
    }

    void cleanupTestCase()
    {
        porlu::test::MessageCapture::uninstall();
        m_program.stop();
        m_sandbox.stop();
    }

    void adminSignsInMovesThroughTheConsoleAndSignsOut()
    {
        QTRY_VERIFY(qobject_cast<LoginPage *>(page()));
        QVERIFY(porlu::test::signInThroughLoginPage(page(), u"admin"_qs, m_password));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/admin"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AdminShellPage *>(page()), 10000);
        auto *shell = qobject_cast<AdminShellPage *>(page());
        QTRY_VERIFY(visible(u"adminSidebar"_qs));
        QCOMPARE(visible<QLabel>(u"adminBreadcrumb"_qs)->text(), breadcrumbOf(AdminNavType::statistics));
        QTRY_COMPARE_WITH_TIMEOUT(visible<QLabel>(u"adminAccountName"_qs)->text(), u"admin"_qs, 10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/auth/me -> 200"_qs), qPrintable(m_sandbox.tail()));

        // Two tabs by the sidebar: a group's icon, then an item of the expanded sidebar.
        click(visible(u"adminCollapsedGroup_commerce"_qs));
        QCOMPARE(shell->currentTab(), AdminNavType::products);
        QCOMPARE(visible<QLabel>(u"adminBreadcrumb"_qs)->text(), breadcrumbOf(AdminNavType::products));
        click(visible(u"adminSidebarToggle"_qs));
        QTRY_VERIFY(visible(u"adminSidebarItem_orders"_qs));
        click(visible(u"adminSidebarItem_orders"_qs));
        QCOMPARE(shell->currentTab(), AdminNavType::orders);
        QCOMPARE(visible<QLabel>(u"adminBreadcrumb"_qs)->text(), breadcrumbOf(AdminNavType::orders));

        click(visible(u"adminLogoutButton"_qs));
        QTRY_VERIFY(visible<QDialog>(u"adminLogoutDialog"_qs));
        click(visible<QPushButton>(u"adminLogoutConfirmButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        QTRY_VERIFY(qobject_cast<LoginPage *>(page()));
        QVERIFY2(m_sandbox.printed(u"POST /api/auth/logout -> 200"_qs), qPrintable(m_sandbox.tail()));
        for (const QString &message : std::as_const(porlu::test::MessageCapture::messages()))
            QVERIFY2(!message.contains(u"Uncaught error"_qs), qPrintable(message));
    }

    void adminSearchesOrdersJudgesADisputeAndAnswersAnIssue()
    {
        using namespace porlu::features::admin;
        QTRY_VERIFY(qobject_cast<LoginPage *>(page()));
        QVERIFY(porlu::test::signInThroughLoginPage(page(), u"admin"_qs, m_password));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AdminShellPage *>(page()), 10000);
        auto *shell = qobject_cast<AdminShellPage *>(page());
        QTRY_VERIFY(visible(u"adminSidebar"_qs));

        // An order by its number, and its detail.
        openConsoleTab(shell, u"commerce"_qs, u"orders"_qs);
        QTRY_VERIFY(qobject_cast<OrderManagementPage *>(shell->tabPage()));
        auto *orders = qobject_cast<OrderManagementPage *>(shell->tabPage());
        QTRY_VERIFY(!orders->orders().isEmpty());
        QTest::keyClicks(orders->findChild<TextInputField *>(u"orderQueryNumber"_qs)->lineEdit(), u"SO20290"_qs);
        click(orders->findChild<QPushButton *>(u"orderQuerySearch"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(orders->orders().size(), 1, 10000);
        QCOMPARE(orders->orders().first().id, u"SO20290"_qs);
        QTRY_VERIFY(visible<QToolButton>(u"orderDetails_SO20290"_qs));
        click(visible<QToolButton>(u"orderDetails_SO20290"_qs));
        QTRY_VERIFY(orders->openDialog());
        QTRY_VERIFY_WITH_TIMEOUT(orders->openDialog()->findChild<QWidget *>(u"adminOrderInfoCard"_qs), 10000);
        orders->openDialog()->reject();
        QVERIFY2(m_sandbox.printed(u"GET /api/admin/orders/SO20290 -> 200"_qs), qPrintable(m_sandbox.tail()));

        // The pending dispute, judged: its row turns completed and loses its judge button.
        openConsoleTab(shell, u"usersEngagement"_qs, u"disputes"_qs);
        QTRY_VERIFY(qobject_cast<DisputeManagementPage *>(shell->tabPage()));
        auto *disputes = qobject_cast<DisputeManagementPage *>(shell->tabPage());
        QTRY_VERIFY_WITH_TIMEOUT(visible<QToolButton>(u"disputeJudge_DSO20320"_qs), 10000);
        click(visible<QToolButton>(u"disputeJudge_DSO20320"_qs));
        QTRY_VERIFY(visible<QDialog>(u"judgeDisputeDialog"_qs));
        auto *judge = visible<JudgeDisputeDialog>(u"judgeDisputeDialog"_qs);
        click(judge->findChild<QRadioButton *>(u"judgeFault_SELLER_FAULT"_qs));
        QTest::keyClicks(judge->noteField(), u"Torn bag, full refund"_qs);
        QTRY_VERIFY(judge->confirmButton()->isEnabled());
        click(judge->confirmButton());
        const auto judged = [disputes] {
            for (const porlu::api::Dispute &row : disputes->disputes()) {
                if (row.id == u"DSO20320"_qs)
                    return row.status == porlu::api::DisputeStatusEnum::COMPLETED;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(judged(), 10000);
        QTRY_VERIFY(!visible<QToolButton>(u"disputeJudge_DSO20320"_qs));
        QVERIFY2(m_sandbox.printed(u"dispute DSO20320 judged SELLER_FAULT"_qs), qPrintable(m_sandbox.tail()));

        // A pending issue answered leaves the pending list.
        openConsoleTab(shell, u"usersEngagement"_qs, u"customerIssues"_qs);
        QTRY_VERIFY(qobject_cast<CustomerIssueManagementPage *>(shell->tabPage()));
        auto *issues = qobject_cast<CustomerIssueManagementPage *>(shell->tabPage());
        QTRY_VERIFY_WITH_TIMEOUT(visible<QToolButton>(u"issueProcess_CI20260002"_qs), 10000);
        click(visible<QToolButton>(u"issueProcess_CI20260002"_qs));
        QTRY_VERIFY(visible<QDialog>(u"processIssueDialog"_qs));
        auto *reply = visible<ProcessIssueDialog>(u"processIssueDialog"_qs);
        QTest::keyClicks(reply->replyField(), u"The top-up arrived; please check again."_qs);
        click(reply->confirmButton());
        const auto answered = [issues] {
            for (const porlu::api::CustomerIssue &row : issues->issues()) {
                if (row.id == u"CI20260002"_qs)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(answered(), 10000);
        QVERIFY(!issues->issues().isEmpty());
        QVERIFY2(m_sandbox.printed(u"issue CI20260002 answered by admin"_qs), qPrintable(m_sandbox.tail()));

        click(visible(u"adminLogoutButton"_qs));
        QTRY_VERIFY(visible<QDialog>(u"adminLogoutDialog"_qs));
        click(visible<QPushButton>(u"adminLogoutConfirmButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
    }

    // ---- the statistics dashboard and the registration traffic analysis ----
    void adminReadsTheDashboardAndRegistrationTraffic()
    {
        using porlu::features::admin::AdminStatCard;
        using porlu::features::admin::RegistrationTrafficAnalysisPage;
        using porlu::features::admin::StatChartCard;
        using porlu::features::admin::StatisticsPage;
        using porlu::features::admin::StatLineChart;
        QTRY_VERIFY(qobject_cast<LoginPage *>(page()));
        QVERIFY(porlu::test::signInThroughLoginPage(page(), u"admin"_qs, m_password));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AdminShellPage *>(page()), 10000);
        auto *shell = qobject_cast<AdminShellPage *>(page());
        QCOMPARE(shell->currentTab(), AdminNavType::statistics);
        QTRY_VERIFY(qobject_cast<StatisticsPage *>(shell->tabPage()));
        auto *statistics = qobject_cast<StatisticsPage *>(shell->tabPage());
        QTRY_COMPARE_WITH_TIMEOUT(statistics->bodyState(), StatisticsPage::BodyState::shown, 10000);
        // The seed's seven days: 77 registrations, 14 today and 11 yesterday, 2,691 slot rounds.
        const auto kpi = [statistics](const char *key) {
            auto *card = statistics->findChild<AdminStatCard *>(u"statisticsKpi_"_qs + QString::fromLatin1(key));
            return card ? card->value() : QString();
        };
        QCOMPARE(kpi("totalRegistrations"), u"77"_qs);
        QCOMPARE(kpi("todayRegistrations"), u"14"_qs);
        QCOMPARE(kpi("yesterdayRegistrations"), u"11"_qs);
        QCOMPARE(kpi("totalRounds"), u"2,691"_qs);
        auto *line =
            statistics->findChild<StatChartCard *>(u"statisticsRegistrationChart"_qs)->findChild<StatLineChart *>();
        QVERIFY(line && line->chartView());
        QCOMPARE(line->spots().size(), 7);

        // A body swapped in shows on the next turn of the event loop.
        QTRY_VERIFY(visible(u"statisticsRegistrationAnalysisButton"_qs));
        click(visible(u"statisticsRegistrationAnalysisButton"_qs));
        QTRY_COMPARE(shell->currentTab(), AdminNavType::registrationTrafficAnalysis);
        auto *traffic = qobject_cast<RegistrationTrafficAnalysisPage *>(shell->tabPage());
        QVERIFY(traffic);
        QTRY_COMPARE_WITH_TIMEOUT(traffic->contentState(), RegistrationTrafficAnalysisPage::ContentState::shown, 10000);
        QTRY_VERIFY(visible<QTableWidget>(u"trafficChannelTable"_qs));
        auto *channels = visible<QTableWidget>(u"trafficChannelTable"_qs);
        QCOMPARE(channels->item(0, 0)->text(), u"EMAIL"_qs);
        QTRY_VERIFY(visible<QTableWidget>(u"trafficPromoTable"_qs));
        auto *promos = visible<QTableWidget>(u"trafficPromoTable"_qs);
        QCOMPARE(promos->item(0, 0)->text(), u"WELCOME2025"_qs);
        for (const char *expected :
             {"GET /api/admin/traffic/registrations/overview -> 200", "GET /api/admin/traffic/slot/overview -> 200",
              "GET /api/admin/traffic/registrations/today -> 200"})
            QVERIFY2(m_sandbox.printed(QString::fromLatin1(expected)), qPrintable(m_sandbox.tail()));
    }
    // ---- end of the dashboard step ----

    // Money flows: a withdrawal completed and a balance adjusted, each written by the sandbox.
    void adminCompletesAWithdrawalAndAdjustsABalance()
    {
        using namespace porlu::features::admin;
        if (qobject_cast<LoginPage *>(page())) {
            // A second trip to the console in quick succession would look like a navigation loop.
            QVERIFY(m_program.guardClock.passTheLoopWindow());
            QVERIFY(porlu::test::signInThroughLoginPage(page(), u"admin"_qs, m_password));
        }
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AdminShellPage *>(page()), 10000);
        auto *shell = qobject_cast<AdminShellPage *>(page());
        QTRY_VERIFY(visible(u"adminSidebar"_qs));
        if (!visible(u"adminSidebarItem_withdraws"_qs)) {
            if (QWidget *finance = visible(u"adminCollapsedGroup_finance"_qs))
                click(finance);
            if (!visible(u"adminSidebarItem_withdraws"_qs))
                click(visible(u"adminSidebarToggle"_qs));
        }
        QTRY_VERIFY(visible(u"adminSidebarItem_withdraws"_qs));
        click(visible(u"adminSidebarItem_withdraws"_qs));
        QCOMPARE(shell->currentTab(), AdminNavType::withdraws);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"withdrawComplete_WDA101"_qs), 10000);

        click(visible(u"withdrawComplete_WDA101"_qs));
        QTRY_VERIFY(visible<MoneyFlowHashDialog>(u"moneyFlowHashDialog"_qs));
        auto *hashDialog = visible<MoneyFlowHashDialog>(u"moneyFlowHashDialog"_qs);
        QTest::keyClicks(hashDialog->hashField(),
                         u"7d3f9a2c4b6e8d0f1a3c5e7b9d2f4a6c8e0b2d4f6a8c0e2b4d6f8a0c2e4b6d8f"_qs);
        click(hashDialog->confirmButton());
        QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.printed(u"POST /api/withdraws/WDA101/complete -> 200"_qs), 10000);
        QVERIFY2(m_sandbox.printed(u"withdrawal WDA101 of user 1005 completed by admin 1004"_qs),
                 qPrintable(m_sandbox.tail()));
        // Reloaded: completed, nothing left to do on it.
        QTRY_VERIFY_WITH_TIMEOUT(!visible(u"withdrawComplete_WDA101"_qs) && visible(u"withdrawDetail_WDA101"_qs),
                                 10000);
        auto *withdraws = m_program.window->findChild<WithdrawManagementPage *>();
        const auto completed = std::find_if(withdraws->rows().begin(), withdraws->rows().end(),
                                            [](const porlu::api::Withdraw &row) { return row.id == u"WDA101"; });
        QVERIFY(completed != withdraws->rows().end());
        QCOMPARE(completed->status, porlu::api::WithdrawStatusEnum::COMPLETED);

        click(visible(u"adminSidebarItem_transactions"_qs));
        QCOMPARE(shell->currentTab(), AdminNavType::transactions);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"transactionAdjustButton"_qs), 10000);
        click(visible(u"transactionAdjustButton"_qs));
        QTRY_VERIFY(visible<AdjustBalanceDialog>(u"adjustBalanceDialog"_qs));
        auto *adjust = visible<AdjustBalanceDialog>(u"adjustBalanceDialog"_qs);
        QTest::keyClicks(adjust->userIdField(), u"1001"_qs);
        QTest::keyClicks(adjust->amountField(), u"25"_qs);
        click(adjust->increaseButton());
        QCOMPARE(adjust->preview()->text(), u"即將增加 用戶 1001 的餘額 25.00 USDT"_qs);
        click(adjust->confirmButton());
        QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.printed(u"POST /api/transactions/admin/manual-adjust -> 200"_qs), 10000);
        QVERIFY2(m_sandbox.printed(u"manual adjustment of user 1001 by admin 1004: +25.00 USDT"_qs),
                 qPrintable(m_sandbox.tail()));

        // The buyer's balance changes list it first.
        auto *member = visible<TextInputField>(u"transactionQueryUserId"_qs);
        QVERIFY(member);
        member->lineEdit()->setFocus();
        QTest::keyClicks(member->lineEdit(), u"1001"_qs);
        click(visible<QueryFormBar>(u"transactionQueryBar"_qs)->searchButton());
        auto *changes = m_program.window->findChild<TransactionManagementPage *>();
        QTRY_VERIFY_WITH_TIMEOUT(!changes->rows().isEmpty() && changes->rows().first().userId == 1001
                                     && changes->rows().first().type == porlu::api::TransactionTypeEnum::MANUAL_ADJUST,
                                 10000);
        QCOMPARE(changes->rows().first().remark.value_or(QString()), u"管理員手動調帳 - 增加 25.0 USDT"_qs);
        QCOMPARE(changes->rows().first().amount.toDouble(), 25.0);
        QCOMPARE(changes->rows().first().afterAmount.toDouble(), 3275.0);

        click(visible(u"adminLogoutButton"_qs));
        QTRY_VERIFY(visible<QDialog>(u"adminLogoutDialog"_qs));
        click(visible<QPushButton>(u"adminLogoutConfirmButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        for (const QString &message : std::as_const(porlu::test::MessageCapture::messages()))
            QVERIFY2(!message.contains(u"Uncaught error"_qs), qPrintable(message));
    }

    // Products and product reports.
    void adminEditsAProductAndResolvesAReport()
    {
        using porlu::features::admin::AdminProductManagementPage;
        using porlu::features::admin::FormDialog;
        QTRY_VERIFY(qobject_cast<LoginPage *>(page()));
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        QVERIFY(porlu::test::signInThroughLoginPage(page(), u"admin"_qs, m_password));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AdminShellPage *>(page()), 10000);
        QTRY_VERIFY(visible(u"adminCollapsedGroup_commerce"_qs));
        click(visible(u"adminCollapsedGroup_commerce"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(visible<AdminProductManagementPage>(u"adminProductManagementPage"_qs), 10000);
        auto *products = visible<AdminProductManagementPage>(u"adminProductManagementPage"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!products->products().isEmpty(), 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/admin/products/search -> 200"_qs), qPrintable(m_sandbox.tail()));

        // The newest seeded product, renamed through the form and its summary.
        QTRY_VERIFY(visible<QToolButton>(u"adminProductEditButton_5200"_qs));
        click(visible<QToolButton>(u"adminProductEditButton_5200"_qs));
        QTRY_VERIFY(visible<FormDialog>(QString()));
        FormDialog *form = visible<FormDialog>(QString());
        QLineEdit *title = form->textField(u"title"_qs)->lineEdit();
        title->selectAll();
        QTest::keyClicks(title, u"Makro dish sponges 12 pcs"_qs);
        click(form->saveButton());
        QTRY_VERIFY(visible<QDialog>(u"productUpdateConfirmDialog"_qs));
        QVERIFY(visible<QLabel>(u"productChangeLine_0"_qs)->text().endsWith(u"→ Makro dish sponges 12 pcs"_qs));
        click(visible<QPushButton>(u"productUpdateConfirmButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.printed(u"admin updated product 5200: Makro dish sponges 12 pcs"_qs), 10000);
        QTRY_VERIFY(!visible<FormDialog>(QString()));

        // The reports page, where a pending report is resolved and leaves its tab.
        click(visible<QPushButton>(u"adminProductReportsButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/admin/reports"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(visible<QPushButton>(u"adminReportProcessButton_1"_qs), 10000);
        click(visible<QPushButton>(u"adminReportProcessButton_1"_qs));
        QTRY_VERIFY(visible<QDialog>(u"adminReportResolveDialog"_qs));
        click(visible<QPushButton>(u"adminReportResolveConfirmButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.printed(u"resolved report 1"_qs), 10000);
        // Reloaded: the other pending reports stay, the resolved one has left.
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"adminReportCard_2"_qs) && !visible(u"adminReportCard_1"_qs), 10000);
        click(visible(u"appBarBackButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/admin"_qs, 10000);
        QTRY_VERIFY(qobject_cast<AdminShellPage *>(page()));
        for (const QString &message : std::as_const(porlu::test::MessageCapture::messages()))
            QVERIFY2(!message.contains(u"Uncaught error"_qs), qPrintable(message));
    }

    // Members: a search, the hand-over to the transactions tab and a direct password reset.
    int signInStatusBeside(const QString &username, const QString &password)
    {
        QNetworkAccessManager nam;
        QNetworkRequest request{QUrl(QStringLiteral("http://127.0.0.1:%1/api/auth/login").arg(m_sandbox.port()))};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        QJsonObject body{{u"username"_qs, username}, {u"password"_qs, password}};
        QNetworkReply *reply = nam.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reply;
        return status;
    }
    void searchMembers(const QString &keyword)
    {
        using namespace porlu::features::admin;
        auto *field = visible<TextInputField>(u"memberQueryKeyword"_qs);
        QVERIFY(field);
        field->lineEdit()->selectAll();
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), keyword);
        click(visible<QueryFormBar>(u"memberQueryBar"_qs)->searchButton());
    }
    void adminFindsAMemberResetsAPasswordAndDeletesAReview()
    {
        using namespace porlu::features::admin;
        if (qobject_cast<LoginPage *>(page())) {
            QVERIFY(m_program.guardClock.passTheLoopWindow());
            QVERIFY(porlu::test::signInThroughLoginPage(page(), u"admin"_qs, m_password));
        }
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AdminShellPage *>(page()), 10000);
        auto *shell = qobject_cast<AdminShellPage *>(page());
        openConsoleTab(shell, u"usersEngagement"_qs, u"users"_qs);
        QCOMPARE(shell->currentTab(), AdminNavType::users);
        QTRY_VERIFY_WITH_TIMEOUT(visible<UserManagementPage>(u"userManagementPage"_qs), 10000);
        auto *members = visible<UserManagementPage>(u"userManagementPage"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!members->rows().isEmpty(), 10000);

        searchMembers(u"buyer"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(members->rows().size() == 1 && members->rows().first().username == u"buyer", 10000);
        QTRY_VERIFY(visible(u"member_transactions_1001"_qs));
        click(visible(u"member_transactions_1001"_qs));
        QTRY_COMPARE(shell->currentTab(), AdminNavType::transactions);
        QTRY_VERIFY_WITH_TIMEOUT(visible<TransactionManagementPage>(u"transactionManagementPage"_qs), 10000);
        auto *changes = visible<TransactionManagementPage>(u"transactionManagementPage"_qs);
        QCOMPARE(changes->queryForm().userId, std::optional<qint64>(1001));
        QTRY_VERIFY_WITH_TIMEOUT(!changes->rows().isEmpty(), 10000);
        for (const porlu::api::Transaction &row : changes->rows())
            QCOMPARE(row.userId, 1001);

        // Back to the members: seller4 gets a generated password.
        click(visible(u"transactionBackToUsers"_qs));
        QTRY_COMPARE(shell->currentTab(), AdminNavType::users);
        QTRY_VERIFY_WITH_TIMEOUT(visible<UserManagementPage>(u"userManagementPage"_qs), 10000);
        members = visible<UserManagementPage>(u"userManagementPage"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!members->rows().isEmpty(), 10000);
        searchMembers(u"seller4"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(members->rows().size() == 1 && members->rows().first().id == 1007, 10000);
        QTRY_VERIFY(visible(u"member_reset_1007"_qs));
        click(visible(u"member_reset_1007"_qs));
        QTRY_VERIFY(visible<ResetPasswordDialog>(u"resetPasswordDialog"_qs));
        auto *reset = visible<ResetPasswordDialog>(u"resetPasswordDialog"_qs);
        QVERIFY(reset->isGenerated());
        const QString fresh = reset->passwordField()->text();
        QCOMPARE(fresh.size(), 12);
        click(reset->confirmButton());
        QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.printed(u"password of seller4 reset by an administrator"_qs), 10000);
        QVERIFY2(!m_sandbox.output().contains(fresh), "the sandbox never prints a password");
        QTRY_VERIFY_WITH_TIMEOUT(visible<QDialog>(u"passwordConfirmationDialog"_qs), 10000);
        QCOMPARE(visible<QLabel>(u"passwordConfirmationPassword"_qs)->text(), fresh);
        click(visible(u"passwordConfirmationOk"_qs));
        QTRY_VERIFY(!visible<QDialog>(u"passwordConfirmationDialog"_qs)
                    && !visible<QDialog>(u"resetPasswordDialog"_qs));
        // Another client signs in with it; the old one no longer works.
        QCOMPARE(signInStatusBeside(u"seller4"_qs, fresh), 200);
        QCOMPARE(signInStatusBeside(u"seller4"_qs, m_password), 401);

        // The reviews tab deletes the newest review after its confirmation.
        openConsoleTab(shell, u"usersEngagement"_qs, u"ratings"_qs);
        QCOMPARE(shell->currentTab(), AdminNavType::ratings);
        QTRY_VERIFY_WITH_TIMEOUT(visible<ReviewManagementPage>(u"reviewManagementPage"_qs), 10000);
        auto *reviews = visible<ReviewManagementPage>(u"reviewManagementPage"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!reviews->rows().isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(reviews->statTexts().first() != u"0"_qs, 10000);
        const qint64 doomed = reviews->shownRows().first().id;
        const qsizetype before = reviews->rows().size();
        QTRY_VERIFY(visible(u"reviewDelete_%1"_qs.arg(doomed)));
        click(visible(u"reviewDelete_%1"_qs.arg(doomed)));
        QTRY_VERIFY(visible<AdminConfirmDialog>(u"adminConfirmDialog"_qs));
        click(visible<AdminConfirmDialog>(u"adminConfirmDialog"_qs)->confirmButton());
        QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.printed(u"review %1 deleted"_qs.arg(doomed)), 10000);
        // The same page again, without the deleted review.
        QTRY_VERIFY_WITH_TIMEOUT(std::none_of(reviews->rows().begin(), reviews->rows().end(),
                                              [doomed](const porlu::api::Review &row) { return row.id == doomed; }),
                                 10000);
        QCOMPARE(reviews->rows().size(), before);

        click(visible(u"adminLogoutButton"_qs));
        QTRY_VERIFY(visible<QDialog>(u"adminLogoutDialog"_qs));
        click(visible<QPushButton>(u"adminLogoutConfirmButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        for (const QString &message : std::as_const(porlu::test::MessageCapture::messages()))
            QVERIFY2(!message.contains(u"Uncaught error"_qs), qPrintable(message));
    }
};

QTEST_MAIN(EndToEndAdminJourneyTest)
#include "tst_e2e_admin_journey.moc"
