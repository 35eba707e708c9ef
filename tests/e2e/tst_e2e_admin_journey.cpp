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
// - the administrator disables a seeded store from the stores tab, switches the seeded rider off from the
//   dispatch tab, and signs out;
// - the administrator edits a product's title from the products tab through the change summary, opens the
//   product reports, resolves a pending report and goes back to the console;
// - the administrator finds the buyer on the users tab and opens the buyer's transactions, gives seller4 a
//   generated password that the sandbox then takes at sign-in, and signs out;
// - the administrator releases the seeded cold wallet in use, closes the seeded open market, settles it with its
//   winning option and finds its bets won and lost on the bet records tab, and signs out;
// - the administrator applies a pending classification suggestion from its console tab, which changes the
//   product's category, approves a pending promo code from its tab, and signs out;
// - the administrator lists the seeded community partners and creates an invitation whose link lands on the
//   clipboard, signs out, and the buyer, handed the link by a later start, accepts it in the partner centre;
// - the administrator pages through the 7-ELEVEN pickup stores, opens one store's details, synchronises the
//   chain's directory and checks it against the source, and signs out.
// - the administrator runs a scheduled job from the scheduler tab after its confirmation, which the sandbox logs,
//   switches the seller entrance's maintenance on and back off from the maintenance tab, and signs out.
// - the administrator answers a seeded waiting question on the knowledge tab, keeping the answer in the
//   knowledge base, whose count grows by one, and signs out.
// - the administrator reads a seeded staking order's details, saves new staking terms and finds them again when
//   the tab is opened anew, and signs out.
// - the administrator opens the chat tab, reads seller2's seeded conversation and answers it, which the member
//   list then shows as the latest message, and signs out.
#include "journey_fixture.h"

#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/services/deep_link_channel.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/base_scaffold.h"
#include "features/admin/catalogue/activity_banner_management_page.h"
#include "features/admin/catalogue/admin_classification_suggestions_page.h"
#include "features/admin/catalogue/admin_promo_codes_page.h"
#include "features/admin/catalogue/admin_storefront_home_review_page.h"
#include "features/admin/commerce/admin_product_management_page.h"
#include "features/admin/commerce/delivery_management_page.h"
#include "features/admin/commerce/pickup_store_management_page.h"
#include "features/admin/commerce/store_management_page.h"
#include "features/admin/community/community_partner_management_page.h"
#include "features/admin/community/partner_form_dialog.h"
#include "features/admin/community/tg_group_monitor_page.h"
#include "features/admin/dashboard/registration_traffic_analysis_page.h"
#include "features/admin/dashboard/statistics_page.h"
#include "features/admin/finance/adjust_balance_dialog.h"
#include "features/admin/finance/admin_cold_wallet_page.h"
#include "features/admin/finance/admin_staking_config_page.h"
#include "features/admin/finance/money_flow_detail_dialog.h"
#include "features/admin/finance/money_flow_hash_dialog.h"
#include "features/admin/finance/transaction_management_page.h"
#include "features/admin/finance/withdraw_management_page.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_pager.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/games/activity_status_chip.h"
#include "features/admin/games/betting_records_management_page.h"
#include "features/admin/games/slot_paytable_management_page.h"
#include "features/admin/games/slot_revenue_page.h"
#include "features/admin/games/tg_activity_management_page.h"
#include "features/admin/members/admin_message_page.h"
#include "features/admin/members/chat_widgets.h"
#include "features/admin/members/reset_password_dialog.h"
#include "features/admin/members/review_management_page.h"
#include "features/admin/members/user_management_page.h"
#include "features/admin/operations/app_version_management_page.h"
#include "features/admin/operations/file_management_page.h"
#include "features/admin/operations/knowledge_management_page.h"
#include "features/admin/operations/maintenance_control_page.h"
#include "features/admin/operations/resolve_question_dialog.h"
#include "features/admin/operations/scheduler_management_page.h"
#include "features/admin/orders/customer_issue_management_page.h"
#include "features/admin/orders/dispute_management_page.h"
#include "features/admin/orders/judge_dispute_dialog.h"
#include "features/admin/orders/order_management_page.h"
#include "features/admin/orders/process_issue_dialog.h"
#include "features/admin/shell/admin_shell_page.h"
#include "features/auth/presentation/login_page.h"
#include "features/chat/presentation/widgets/chat/chat_view.h"
#include "features/community_partner/presentation/centre_form_dialog.h"
#include "features/community_partner/presentation/tg_group_admin_page.h"
#include "features/home/presentation/user_home_page.h"
#include "features/profile/presentation/pages/profile_page.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <future>

using namespace porlu::core;
using porlu::features::admin::AdminNavType;
using porlu::features::admin::AdminShellPage;
using porlu::features::auth::LoginPage;
using porlu::test::currentPath;

class EndToEndAdminJourneyTest
    : public QObject
    , porlu::test::JourneyFixture
{
    Q_OBJECT

    // The program's own deep-link channel, apart from any other program the tests run at the same time.
    QTemporaryDir m_runtimeDir;

    // In the program's language, whichever its preference holds.
    static QString breadcrumbOf(AdminNavType tab)
    {
        return porlu::features::admin::adminBreadcrumb(tab, porlu::l10n::catalogue());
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

    // Signs the administrator in from the sign-in page the step before left; a second trip to the console in
    // quick succession would look like a navigation loop to the guard, so its window is passed first.
    void signInToTheConsole()
    {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(page()), 10000);
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        signInOnThePage(u"admin"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AdminShellPage *>(page()), 10000);
    }

    // Every step ends signed out by the logout confirmation, with no script error on the way.
    void signOutByTheConfirmation()
    {
        click(visible(u"adminLogoutButton"_qs));
        QTRY_VERIFY(visible<QDialog>(u"adminLogoutDialog"_qs));
        click(visible<QPushButton>(u"adminLogoutConfirmButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        // The sign-in page shows a turn after the route has changed.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(page()), 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

private Q_SLOTS:
    void init() { beginStep(); }
    void cleanup() { endStep(); }

    void initTestCase()
    {
        QVERIFY(m_runtimeDir.isValid());
        // The pointer goes to a control before it is clicked: a click straight after the sign-in page gave way to
        // the console is otherwise taken for the end of the press that left the sign-in page.
        startJourney({.beforeTheProgram = [this] { qputenv("XDG_RUNTIME_DIR", m_runtimeDir.path().toUtf8()); },
                      .windowSize = QSize(1280, 800),
                      .pointerMovesBeforeAClick = true});
    }

    void cleanupTestCase() { stopJourney(); }

    void adminSignsInMovesThroughTheConsoleAndSignsOut()
    {
        signInOnThePage(u"admin"_qs);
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

        signOutByTheConfirmation();
        QTRY_VERIFY(qobject_cast<LoginPage *>(page()));
        QVERIFY2(m_sandbox.printed(u"POST /api/auth/logout -> 200"_qs), qPrintable(m_sandbox.tail()));
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    void adminSearchesOrdersJudgesADisputeAndAnswersAnIssue()
    {
        using namespace porlu::features::admin;
        signInOnThePage(u"admin"_qs);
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
        QTRY_VERIFY_WITH_TIMEOUT(visible<QToolButton>(u"disputeJudge_SO20320"_qs), 10000);
        click(visible<QToolButton>(u"disputeJudge_SO20320"_qs));
        QTRY_VERIFY(visible<QDialog>(u"judgeDisputeDialog"_qs));
        auto *judge = visible<JudgeDisputeDialog>(u"judgeDisputeDialog"_qs);
        click(judge->findChild<QRadioButton *>(u"judgeFault_SELLER_FAULT"_qs));
        QTest::keyClicks(judge->noteField(), u"Torn bag, full refund"_qs);
        QTRY_VERIFY(judge->confirmButton()->isEnabled());
        click(judge->confirmButton());
        const auto judged = [disputes] {
            for (const porlu::api::Dispute &row : disputes->disputes()) {
                if (row.id == u"SO20320"_qs)
                    return row.status == porlu::api::DisputeStatusEnum::COMPLETED;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(judged(), 10000);
        QTRY_VERIFY(!visible<QToolButton>(u"disputeJudge_SO20320"_qs));
        QVERIFY2(m_sandbox.printed(u"dispute SO20320 judged SELLER_FAULT"_qs), qPrintable(m_sandbox.tail()));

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

        signOutByTheConfirmation();
    }

    // ---- the statistics dashboard and the registration traffic analysis ----
    void adminReadsTheDashboardAndRegistrationTraffic()
    {
        using porlu::features::admin::AdminStatCard;
        using porlu::features::admin::RegistrationTrafficAnalysisPage;
        using porlu::features::admin::StatChartCard;
        using porlu::features::admin::StatisticsPage;
        using porlu::features::admin::StatLineChart;
        signInOnThePage(u"admin"_qs);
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
            signInOnThePage(u"admin"_qs);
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
        QVERIFY(m_sandbox.printed(u"POST /api/withdraws/WDA101/complete -> 200"_qs));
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
        QVERIFY(m_sandbox.printed(u"POST /api/transactions/admin/manual-adjust -> 200"_qs));
        QVERIFY2(m_sandbox.printed(u"manual adjustment of user 1001 by admin 1004: +25.00 USDT"_qs),
                 qPrintable(m_sandbox.tail()));

        // The buyer's balance changes list it first.
        auto *member = visible<TextInputField>(u"transactionQueryUserId"_qs);
        QVERIFY(member);
        member->lineEdit()->setFocus();
        QTest::keyClicks(member->lineEdit(), u"1001"_qs);
        click(visible<QueryFormBar>(u"transactionQueryBar"_qs)->searchButton());
        auto *changes = m_program.window->findChild<TransactionManagementPage *>();
        // The unfiltered list shown before the answer may already start with an older adjustment of this buyer:
        // only rows all of the buyer's are the answer.
        const auto onlyTheBuyers = [changes] {
            const auto &rows = changes->rows();
            return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [](const porlu::api::Transaction &row) {
                return row.userId == 1001;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            onlyTheBuyers() && changes->rows().first().type == porlu::api::TransactionTypeEnum::MANUAL_ADJUST, 10000);
        QCOMPARE(changes->rows().first().remark.value_or(QString()), u"管理員手動調帳 - 增加 25.0 USDT"_qs);
        QCOMPARE(changes->rows().first().amount.toDouble(), 25.0);
        // The dispute judged a full refund earlier gave the buyer its order's 20 USDT back.
        QCOMPARE(changes->rows().first().afterAmount.toDouble(), 3295.0);

        signOutByTheConfirmation();
    }

    // The slot game's paytable and revenue, then the Telegram group game's running activity.
    void adminSavesASlotPaytableAndEndsATgActivity()
    {
        using porlu::features::admin::SlotPaytableManagementPage;
        signInToTheConsole();
        if (QTest::currentTestFailed())
            return;
        openConsoleTab(qobject_cast<AdminShellPage *>(page()), u"games"_qs, u"slotPaytableConfig"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible<SlotPaytableManagementPage>(u"slotPaytablePage"_qs), 10000);
        auto *paytable = visible<SlotPaytableManagementPage>(u"slotPaytablePage"_qs);
        // The seeded multipliers and the return they give.
        QTRY_VERIFY_WITH_TIMEOUT(paytable->liveRtp().has_value(), 10000);
        auto *apple = visible<QLineEdit>(u"slotPaytableField_0"_qs);
        QCOMPARE(apple->text(), u"50"_qs);
        QCOMPARE(paytable->config()->version, 3);
        const double seeded = *paytable->liveRtp();
        const QString rtpText = visible<QLabel>(u"slotPaytableRtpValue"_qs)->text();

        // A keystroke moves the live return before anything is sent.
        apple->setFocus();
        QTest::keyClick(apple, Qt::Key_End);
        QTest::keyClick(apple, Qt::Key_0);
        QCOMPARE(apple->text(), u"500"_qs);
        QVERIFY(*paytable->liveRtp() > seeded);
        QVERIFY(visible<QLabel>(u"slotPaytableRtpValue"_qs)->text() != rtpText);
        QVERIFY(!m_sandbox.output().contains(u"POST /api/slot/paytable/lantern_reel"_qs));

        click(visible<QPushButton>(u"slotPaytableSave"_qs));
        QVERIFY(m_sandbox.printed(u"slot paytable of lantern_reel saved as version 4"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(paytable->config() && paytable->config()->version == 4 && !paytable->isSaving(),
                                 10000);
        QCOMPARE(apple->text(), u"500"_qs);

        // The revenue by version lists the saved version, newest first and chosen as the base.
        using porlu::features::admin::SlotRevenuePage;
        openConsoleTab(qobject_cast<AdminShellPage *>(page()), u"games"_qs, u"slotRevenue"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible<SlotRevenuePage>(u"slotRevenuePage"_qs), 10000);
        auto *revenue = visible<SlotRevenuePage>(u"slotRevenuePage"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(revenue->baseVersion().has_value() && !revenue->isLoading(), 10000);
        QCOMPARE(revenue->baseVersion(), std::optional<qint64>(4));
        QCOMPARE(revenue->targetVersion(), std::optional<qint64>(3));
        QVERIFY(!revenue->overviewRows().isEmpty());
        auto *base = visible<QComboBox>(u"slotRevenueBase"_qs);
        QCOMPARE(base->itemText(0), u"v4"_qs);

        // The seeded running activity is ended after its confirmation.
        using porlu::features::admin::ActivityStatusChip;
        using porlu::features::admin::TGActivityManagementPage;
        openConsoleTab(qobject_cast<AdminShellPage *>(page()), u"telegram"_qs, u"tgActivity"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible<TGActivityManagementPage>(u"tgActivityManagementPage"_qs), 10000);
        auto *activities = visible<TGActivityManagementPage>(u"tgActivityManagementPage"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(activities->activity().has_value() && activities->statistics().has_value(), 10000);
        QCOMPARE(activities->activity()->name.value_or(QString()), u"夜間拉霸活動"_qs);
        QCOMPARE(ActivityStatusChip::textFor(activities->activity()->status), u"進行中"_qs);
        QTRY_VERIFY(visible(u"tgActivityStat_players"_qs));
        QTRY_VERIFY(visible<QPushButton>(u"tgActivityEnd"_qs)
                    && visible<QPushButton>(u"tgActivityEnd"_qs)->isEnabled());
        click(visible<QPushButton>(u"tgActivityEnd"_qs));
        QTRY_VERIFY(visible<QDialog>(u"adminConfirmDialog"_qs));
        click(visible<QPushButton>(u"adminConfirmDialogConfirm"_qs));
        QVERIFY(m_sandbox.printed(u"tg activity 12 finished"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(ActivityStatusChip::textFor(activities->activity()->status), u"Ended"_qs, 10000);
        QTRY_VERIFY(visible<QPushButton>(u"tgActivityEnd"_qs)
                    && !visible<QPushButton>(u"tgActivityEnd"_qs)->isEnabled());

        signOutByTheConfirmation();
    }

    // Stores and riders: the seeded stores listed, one disabled through the status choice and shown so after the
    // reload; the seeded rider switched off from the dispatch tab.
    void adminDisablesAStoreAndSyncsPickupStores()
    {
        using porlu::features::admin::AdminChoiceDialog;
        using porlu::features::admin::StoreManagementPage;
        signInToTheConsole();
        if (QTest::currentTestFailed())
            return;
        auto *shell = qobject_cast<AdminShellPage *>(page());
        openConsoleTab(shell, u"commerce"_qs, u"stores"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible<StoreManagementPage>(u"storeManagementPage"_qs), 10000);
        auto *stores = visible<StoreManagementPage>(u"storeManagementPage"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(stores->stores().size() >= 2, 10000);
        const auto activeOf = [stores](qint64 id) -> std::optional<bool> {
            for (const porlu::api::StoreResponseDTO &store : stores->stores()) {
                if (store.id == id)
                    return store.isActive;
            }
            return std::nullopt;
        };
        QCOMPARE(activeOf(1002), std::optional<bool>(true));
        QTRY_VERIFY(visible<QToolButton>(u"storeToggle_1002"_qs));
        click(visible<QToolButton>(u"storeToggle_1002"_qs));
        QTRY_VERIFY(visible<AdminChoiceDialog>(QString()));
        auto *choice = visible<AdminChoiceDialog>(QString());
        QVERIFY(QTest::qWaitForWindowExposed(choice));
        // On its mark: a stretched radio button takes clicks only on its mark and label.
        QRadioButton *disabled = choice->choiceButton(1);
        QTest::mouseClick(disabled, Qt::LeftButton, {}, QPoint(8, disabled->height() / 2));
        QTRY_VERIFY(choice->choiceButton(1)->isChecked());
        QVERIFY(choice->confirmButton()->isEnabled());
        click(choice->confirmButton());
        QVERIFY2(m_sandbox.printed(u"POST /api/admin/stores/1002/disable -> 200"_qs), qPrintable(m_sandbox.tail()));
        QTRY_COMPARE_WITH_TIMEOUT(activeOf(1002), std::optional<bool>(false), 10000);

        // Dispatch: the seeded rider switched off by its row's button, and shown so after the quiet reload.
        using porlu::features::admin::DeliveryManagementPage;
        openConsoleTab(shell, u"commerce"_qs, u"delivery"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible<DeliveryManagementPage>(u"deliveryManagementPage"_qs), 10000);
        auto *riders = visible<DeliveryManagementPage>(u"deliveryManagementPage"_qs);
        const auto riderOn = [riders](qint64 id) -> std::optional<bool> {
            for (const porlu::api::Deliveryer &rider : riders->riders()) {
                if (rider.userId == id)
                    return rider.enabled;
            }
            return std::nullopt;
        };
        QTRY_COMPARE_WITH_TIMEOUT(riderOn(1003), std::optional<bool>(true), 10000);
        QTRY_VERIFY(visible<QToolButton>(u"riderToggle_1003"_qs));
        click(visible<QToolButton>(u"riderToggle_1003"_qs));
        QVERIFY2(m_sandbox.printed(u"admin set rider 1003 enabled false"_qs), qPrintable(m_sandbox.tail()));
        QTRY_COMPARE_WITH_TIMEOUT(riderOn(1003), std::optional<bool>(false), 10000);

        signOutByTheConfirmation();
    }

    // Products and product reports.
    void adminEditsAProductAndResolvesAReport()
    {
        using porlu::features::admin::AdminProductManagementPage;
        using porlu::features::admin::FormDialog;
        signInToTheConsole();
        if (QTest::currentTestFailed())
            return;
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
        QVERIFY(m_sandbox.printed(u"admin updated product 5200: Makro dish sponges 12 pcs"_qs));
        QTRY_VERIFY(!visible<FormDialog>(QString()));

        // The reports page, where a pending report is resolved and leaves its tab.
        click(visible<QPushButton>(u"adminProductReportsButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/admin/reports"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(visible<QPushButton>(u"adminReportProcessButton_1"_qs), 10000);
        click(visible<QPushButton>(u"adminReportProcessButton_1"_qs));
        QTRY_VERIFY(visible<QDialog>(u"adminReportResolveDialog"_qs));
        click(visible<QPushButton>(u"adminReportResolveConfirmButton"_qs));
        QVERIFY(m_sandbox.printed(u"resolved report 1"_qs));
        // Reloaded: the other pending reports stay, the resolved one has left.
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"adminReportCard_2"_qs) && !visible(u"adminReportCard_1"_qs), 10000);
        click(visible(u"appBarBackButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/admin"_qs, 10000);
        QTRY_VERIFY(qobject_cast<AdminShellPage *>(page()));
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Members: a search, the hand-over to the transactions tab and a direct password reset.
    // A sign-in straight to the sandbox, beside the program: its status.
    int signInStatusBeside(const QString &username, const QString &password)
    {
        QJsonObject body{{u"username"_qs, username}, {u"password"_qs, password}};
        return porlu::test::postToSandbox(apiBase() + u"/auth/login"_qs,
                                          QJsonDocument(body).toJson(QJsonDocument::Compact))
            .first;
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
            signInOnThePage(u"admin"_qs);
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
        QVERIFY(m_sandbox.printed(u"password of seller4 reset by an administrator"_qs));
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
        QVERIFY(m_sandbox.printed(u"review %1 deleted"_qs.arg(doomed)));
        // The same page again, without the deleted review.
        QTRY_VERIFY_WITH_TIMEOUT(std::none_of(reviews->rows().begin(), reviews->rows().end(),
                                              [doomed](const porlu::api::Review &row) { return row.id == doomed; }),
                                 10000);
        QCOMPARE(reviews->rows().size(), before);

        signOutByTheConfirmation();
    }

    // Cold wallets, prediction markets and their bets.
    void adminReleasesAColdWalletAndSettlesAMarket()
    {
        using namespace porlu::features::admin;
        if (qobject_cast<LoginPage *>(page())) {
            QVERIFY(m_program.guardClock.passTheLoopWindow());
            signInOnThePage(u"admin"_qs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AdminShellPage *>(page()), 10000);
        auto *shell = qobject_cast<AdminShellPage *>(page());
        openConsoleTab(shell, u"finance"_qs, u"coldWallet"_qs);
        QCOMPARE(shell->currentTab(), AdminNavType::coldWallet);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"coldWalletRelease_1"_qs), 10000);
        auto *wallets = m_program.window->findChild<AdminColdWalletPage *>();
        QCOMPARE(wallets->rows().size(), 4);
        click(visible(u"coldWalletRelease_1"_qs));
        QTRY_VERIFY(visible<AdminConfirmDialog>(QString()));
        click(visible<AdminConfirmDialog>(QString())->confirmButton());
        QVERIFY(m_sandbox.printed(u"POST /api/cold-wallet/1/release -> 200"_qs));
        // Reloaded: available, nothing left to release.
        QTRY_VERIFY_WITH_TIMEOUT(!visible(u"coldWalletRelease_1"_qs) && visible(u"coldWalletDelete_1"_qs), 10000);
        QTRY_VERIFY(!wallets->rows().isEmpty()
                    && wallets->rows().first().status == porlu::api::ColdWalletStatusEnum::AVAILABLE);

        openConsoleTab(shell, u"games"_qs, u"bettingMarkets"_qs);
        QCOMPARE(shell->currentTab(), AdminNavType::bettingMarkets);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"marketClose_7"_qs), 10000);
        click(visible(u"marketClose_7"_qs));
        QTRY_VERIFY(visible<AdminConfirmDialog>(QString()));
        click(visible<AdminConfirmDialog>(QString())->confirmButton());
        QVERIFY(m_sandbox.printed(u"PUT /api/markets/7/close -> 200"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"marketSettle_7"_qs), 10000);
        click(visible(u"marketSettle_7"_qs));
        QTRY_VERIFY(visible<AdminChoiceDialog>(QString()));
        auto *settle = visible<AdminChoiceDialog>(QString());
        QCOMPARE(settle->choiceButton(0)->text(), u"Yes, as every year"_qs);
        QTest::mouseClick(settle->choiceButton(0), Qt::LeftButton, {},
                          QPoint(8, settle->choiceButton(0)->height() / 2));
        click(settle->confirmButton());
        QVERIFY(m_sandbox.printed(u"POST /api/markets/7/resolve -> 200"_qs));
        // Settled: no more actions on it.
        QTRY_VERIFY_WITH_TIMEOUT(!visible(u"marketSettle_7"_qs) && !visible(u"marketCancel_7"_qs), 10000);

        openConsoleTab(shell, u"games"_qs, u"bettingRecords"_qs);
        QCOMPARE(shell->currentTab(), AdminNavType::bettingRecords);
        auto *market = visible<TextInputField>(u"betQueryMarketId"_qs);
        QTRY_VERIFY(market = visible<TextInputField>(u"betQueryMarketId"_qs));
        market->lineEdit()->setFocus();
        QTest::keyClicks(market->lineEdit(), u"7"_qs);
        click(visible<QueryFormBar>(u"betQueryBar"_qs)->searchButton());
        QVERIFY(m_sandbox.printed(u"GET /api/bets/market/7"_qs));
        auto *bets = m_program.window->findChild<BettingRecordsManagementPage *>();
        QTRY_VERIFY_WITH_TIMEOUT(bets->rows().size() == 2, 10000);
        QMap<qint64, porlu::api::BetResponseStatusEnum> states;
        for (const porlu::api::BetResponse &bet : bets->rows())
            states.insert(bet.id, bet.status);
        QVERIFY(states.value(511) == porlu::api::BetResponseStatusEnum::WON);
        QVERIFY(states.value(512) == porlu::api::BetResponseStatusEnum::LOST);

        signOutByTheConfirmation();
    }

    // Catalogue governance: a pending suggestion applied from its tab.
    void adminAppliesASuggestionAndApprovesAStorefrontHome()
    {
        using porlu::features::admin::AdminClassificationSuggestionsPage;
        // The step before may end on the console: leave it by the logout confirmation first.
        QTRY_VERIFY(qobject_cast<LoginPage *>(page()) || qobject_cast<AdminShellPage *>(page()));
        if (qobject_cast<AdminShellPage *>(page())) {
            signOutByTheConfirmation();
        }
        signInToTheConsole();
        if (QTest::currentTestFailed())
            return;
        auto *shell = qobject_cast<AdminShellPage *>(page());

        openConsoleTab(shell, u"commerce"_qs, u"classificationSuggestions"_qs);
        QCOMPARE(shell->currentTab(), AdminNavType::classificationSuggestions);
        QTRY_VERIFY_WITH_TIMEOUT(visible<AdminClassificationSuggestionsPage>(u"adminClassificationSuggestionsPage"_qs),
                                 10000);
        auto *suggestions = visible<AdminClassificationSuggestionsPage>(u"adminClassificationSuggestionsPage"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible<QPushButton>(u"suggestionApply_301"_qs), 10000);
        // The low-confidence one can only be overridden or ignored.
        QVERIFY(visible<QPushButton>(u"suggestionApply_301"_qs)->isEnabled());
        QVERIFY(!visible<QPushButton>(u"suggestionApply_302"_qs)->isEnabled());
        click(visible<QPushButton>(u"suggestionApply_301"_qs));
        QTRY_VERIFY(visible<QDialog>(u"suggestionActionDialog"_qs));
        QTest::keyClicks(visible<QPlainTextEdit>(u"suggestionReviewNotes"_qs), u"Lighting belongs at home"_qs);
        click(visible<QPushButton>(u"suggestionActionConfirm"_qs));
        QVERIFY(m_sandbox.printed(u"admin apply suggestion 301: product 5141 is HOME"_qs));
        // Reloaded with the pending filter: the applied suggestion has left, the other stays.
        QTRY_VERIFY_WITH_TIMEOUT(!suggestions->isLoading() && visible(u"suggestionCard_302"_qs)
                                     && !visible(u"suggestionCard_301"_qs),
                                 10000);

        // A pending promo code approved from its tab.
        openConsoleTab(shell, u"commerce"_qs, u"promoCodes"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible<QPushButton>(u"promoReview_RETROLENS"_qs), 10000);
        click(visible<QPushButton>(u"promoReview_RETROLENS"_qs));
        QTRY_VERIFY(visible<QDialog>(u"promoReviewDialog"_qs));
        click(visible<QPushButton>(u"promoDecision_APPROVED"_qs));
        click(visible<QPushButton>(u"promoReviewSubmit"_qs));
        QVERIFY(m_sandbox.printed(u"admin reviewed promo code RETROLENS: APPROVED"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!visible(u"promoTile_RETROLENS"_qs), 10000);

        signOutByTheConfirmation();
    }

    // Community partners: an invitation created on the console, accepted by the buyer in the partner centre.
    void adminInvitesAGroupOwnerWhoAcceptsInThePartnerCentre()
    {
        using porlu::features::admin::CommunityPartnerManagementPage;
        using porlu::features::admin::PartnerFormDialog;
        using porlu::features::community_partner::CentreFormDialog;
        using porlu::features::community_partner::TgGroupAdminPage;
        if (auto *console = qobject_cast<AdminShellPage *>(page())) {
            (void)console;
            click(visible(u"adminLogoutButton"_qs));
            QTRY_VERIFY(visible<QDialog>(u"adminLogoutDialog"_qs));
            click(visible<QPushButton>(u"adminLogoutConfirmButton"_qs));
        }
        signInToTheConsole();
        if (QTest::currentTestFailed())
            return;
        openConsoleTab(qobject_cast<AdminShellPage *>(page()), u"commerce"_qs, u"communityPartners"_qs);
        CommunityPartnerManagementPage *partners = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (partners = visible<CommunityPartnerManagementPage>(u"communityPartnerManagementPage"_qs))
                && !partners->partners().isEmpty(),
            10000);
        QVERIFY2(m_sandbox.printed(u"GET /api/admin/community-partners -> 200"_qs), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY(visible(u"communityPartnerCard_1"_qs));

        QGuiApplication::clipboard()->clear();
        click(visible<QPushButton>(u"communityInvitationCreateButton"_qs));
        PartnerFormDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = partners->openDialog()) && dialog->isVisible());
        QTest::keyClicks(dialog->lineEdit(u"groupId"_qs), u"-1003456789012"_qs);
        QTest::keyClicks(dialog->lineEdit(u"groupTitle"_qs), u"Family Picks"_qs);
        click(dialog->confirmButton());
        QVERIFY(m_sandbox.printed(u"admin created partner invitation 3"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::clipboard()->text().isEmpty(), 10000);
        const QString link = QGuiApplication::clipboard()->text();
        QVERIFY(link.contains(u"/tg/group/admin?invite=partner_invite_"_qs));
        QTRY_VERIFY(visible<QLabel>(u"communityInvitationLink"_qs));
        QCOMPARE(visible<QLabel>(u"communityInvitationLink"_qs)->text(), link);

        click(visible(u"adminLogoutButton"_qs));
        QTRY_VERIFY(visible<QDialog>(u"adminLogoutDialog"_qs));
        click(visible<QPushButton>(u"adminLogoutConfirmButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(page()), 10000);
        QVERIFY(m_program.guardClock.passTheLoopWindow());
        signInOnThePage(u"buyer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        QVERIFY(m_program.letTheGuardRest());

        // A second start hands the link over and leaves; the running program opens the partner centre.
        std::future<bool> handed =
            std::async(std::launch::async, [link] { return DeepLinkChannel().sendToRunningInstance(link); });
        QTRY_VERIFY_WITH_TIMEOUT(handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 10000);
        QVERIFY(handed.get());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/tg/group/admin"_qs, 10000);
        TgGroupAdminPage *centre = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((centre = qobject_cast<TgGroupAdminPage *>(page())) && !centre->isLoading(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(visible<QPushButton>(u"tgInvitationAcceptButton"_qs), 10000);
        QVERIFY2(m_sandbox.printed(u"partner invitation 3 opened"_qs), qPrintable(m_sandbox.tail()));
        QVERIFY(visible<QLabel>(u"tgPartnerAccessTitle"_qs));
        QCOMPARE(visible<QLabel>(u"tgPartnerAccessTitle"_qs)->text(), u"尚未開通群主功能"_qs);
        click(visible<QPushButton>(u"tgInvitationAcceptButton"_qs));
        CentreFormDialog *accept = nullptr;
        QTRY_VERIFY((accept = centre->openDialog()) && accept->isVisible());
        QCOMPARE(accept->lineEdit(u"groupTitle"_qs)->text(), u"Family Picks"_qs);
        QTest::keyClicks(accept->lineEdit(u"displayName"_qs), u"Buyer group"_qs);
        click(accept->confirmButton());
        QVERIFY(m_sandbox.printed(u"partner invitation 3 applied"_qs));
        QVERIFY(m_sandbox.printed(u"POST /api/community-partners/invitations/{token}/apply -> 200"_qs));
        QVERIFY(!m_sandbox.output().contains(link.section(u"partner_invite_"_qs, 1)));
        // Reloaded: the invitation is applied, and the buyer now waits for the review.
        const auto accessTitle = [this] {
            QLabel *title = visible<QLabel>(u"tgPartnerAccessTitle"_qs);
            return title ? title->text() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(accessTitle(), u"群主功能審核中"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!visible(u"tgInvitationAcceptButton"_qs) && !centre->isLoading(), 10000);

        // Signs out through home's profile tab.
        QVERIFY(m_program.letTheGuardRest());
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QVERIFY(porlu::test::runTask(router.replaceAll({UserHomeRoute()})).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 10000);
        auto *home = qobject_cast<porlu::features::home::UserHomePage *>(page());
        QVERIFY(home);
        home->scaffold()->selectDestination(3);
        porlu::features::profile::ProfilePage *profile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (profile = home->findChild<porlu::features::profile::ProfilePage *>()) && profile->isVisible(), 10000);
        QPushButton *logout = nullptr;
        QTRY_VERIFY((logout = profile->findChild<QPushButton *>(u"logoutButton"_qs)) && logout->isVisible());
        click(logout);
        QDialog *confirm = nullptr;
        QTRY_VERIFY((confirm = profile->findChild<QDialog *>(u"logoutDialog"_qs)));
        click(confirm->findChild<QPushButton *>(u"confirmButton"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(page()), 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // Scheduled jobs and the entrances' maintenance switches.
    void adminRunsAJobAndSwitchesMaintenance()
    {
        using porlu::features::admin::MaintenanceControlPage;
        using porlu::features::admin::SchedulerManagementPage;
        signInToTheConsole();
        if (QTest::currentTestFailed())
            return;
        auto *shell = qobject_cast<AdminShellPage *>(page());

        openConsoleTab(shell, u"system"_qs, u"scheduler"_qs);
        QCOMPARE(visible<QLabel>(u"adminBreadcrumb"_qs)->text(), breadcrumbOf(AdminNavType::scheduler));
        QPushButton *run = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((run = visible<QPushButton>(u"schedulerRun_STAKING_SETTLEMENT"_qs)), 10000);
        click(run);
        auto *scheduler = visible<SchedulerManagementPage>(u"schedulerManagementPage"_qs);
        QVERIFY(scheduler);
        porlu::features::admin::AdminConfirmDialog *confirm = nullptr;
        QTRY_VERIFY(
            (confirm = scheduler->findChild<porlu::features::admin::AdminConfirmDialog *>(u"adminConfirmDialog"_qs))
            && confirm->isVisible());
        QCOMPARE(confirm->messageLabel()->text(), u"確定要執行任務「質押結算」嗎？"_qs);
        click(confirm->confirmButton());
        QVERIFY(m_sandbox.printed(u"scheduler job STAKING_SETTLEMENT run"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(AppToast::current(scheduler)
                                     && AppToast::current(scheduler)->message() == u"任務「質押結算」執行成功"_qs,
                                 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/admin/scheduler/execute -> 200"_qs), qPrintable(m_sandbox.tail()));

        openConsoleTab(shell, u"system"_qs, u"maintenanceControl"_qs);
        MaintenanceControlPage *maintenance = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((maintenance = visible<MaintenanceControlPage>(u"maintenanceControlPage"_qs))
                                     && visible<QLabel>(u"maintenanceState_seller"_qs),
                                 10000);
        const auto sellerState = [this] {
            QLabel *state = visible<QLabel>(u"maintenanceState_seller"_qs);
            return state ? state->text() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(sellerState(), u"正常"_qs, 10000);
        for (const bool on : {true, false}) {
            QTRY_VERIFY(visible(u"maintenanceSwitch_seller"_qs));
            click(visible(u"maintenanceSwitch_seller"_qs));
            QTRY_VERIFY((confirm = maintenance->findChild<porlu::features::admin::AdminConfirmDialog *>(
                             u"adminConfirmDialog"_qs))
                        && confirm->isVisible());
            QCOMPARE(confirm->titleLabel()->text(), on ? u"開啟賣家入口維護模式"_qs : u"關閉賣家入口維護模式"_qs);
            click(confirm->confirmButton());
            QTRY_COMPARE_WITH_TIMEOUT(sellerState(), on ? u"維護中"_qs : u"正常"_qs, 10000);
            QTRY_VERIFY(AppToast::current(maintenance)
                        && AppToast::current(maintenance)->message()
                               == (on ? u"賣家入口維護開關已開啟"_qs : u"賣家入口維護開關已關閉"_qs));
            QVERIFY2(
                m_sandbox.printed(on ? u"seller entrance maintenance on"_qs : u"seller entrance maintenance off"_qs),
                qPrintable(m_sandbox.tail()));
        }

        click(visible(u"adminLogoutButton"_qs));
        QTRY_VERIFY(visible<QDialog>(u"adminLogoutDialog"_qs));
        click(visible<QPushButton>(u"adminLogoutConfirmButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(page()), 10000);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // ---- pickup stores: the 7-ELEVEN directory paged, one store's details, a synchronisation and a check ----
    void adminSyncsAndChecksPickupStores()
    {
        using porlu::features::admin::PickupStoreManagementPage;
        signInToTheConsole();
        if (QTest::currentTestFailed())
            return;
        auto *shell = qobject_cast<AdminShellPage *>(page());
        openConsoleTab(shell, u"commerce"_qs, u"pickupStores"_qs);
        PickupStoreManagementPage *stores = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((stores = visible<PickupStoreManagementPage>(u"pickupStoreManagementPage"_qs)), 10000);
        // The chain the page opens on: the seeded 7-ELEVEN stores, the first page of them.
        const int size = stores->pageState().pageSize();
        QTRY_COMPARE_WITH_TIMEOUT(stores->pageState().totalCount(), 11, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(int(stores->stores().size()), std::min(11, size), 10000);
        QTRY_VERIFY(visible(u"pickupStoreDetails_1"_qs));
        QCOMPARE(stores->pager()->totalText(), u"共 11 筆"_qs);
        if (size < 11) {
            click(stores->pager()->nextButton());
            QTRY_VERIFY_WITH_TIMEOUT(visible(u"pickupStoreDetails_15"_qs) && !visible(u"pickupStoreDetails_1"_qs),
                                     10000);
            QCOMPARE(stores->pageState().currentPage(), 2);
        }
        QTRY_VERIFY(visible<QToolButton>(u"pickupStoreDetails_15"_qs));
        click(visible<QToolButton>(u"pickupStoreDetails_15"_qs));
        QTRY_VERIFY(stores->openDialog() && stores->openDialog()->isVisible());
        QStringList details;
        for (QLabel *value : stores->openDialog()->findChildren<QLabel *>(u"pickupStoreDetailValue"_qs))
            details.append(value->text());
        QVERIFY2(details.contains(u"7-ELEVEN 新竹巨城門市"_qs), qPrintable(details.join(u" | "_qs)));
        click(stores->openDialog()->findChild<QPushButton *>(u"pickupStoreDetailDialogClose"_qs));
        QTRY_VERIFY(!stores->openDialog());

        // "Sync Store Data" for every store of the chain: the sandbox's success text, then the list again.
        const qsizetype searchesBefore = m_sandbox.output().count(u"POST /api/pickup-stores/search -> 200"_qs);
        click(visible<QPushButton>(u"pickupSyncButton"_qs));
        QVERIFY2(m_sandbox.printed(u"admin synced 11 SEVEN_ELEVEN pickup stores"_qs), qPrintable(m_sandbox.tail()));
        const auto toastText = [stores] {
            AppToastWidget *toast = AppToast::current(stores);
            return toast && toast->kind() == ToastKind::success ? toast->message() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(toastText(), u"同步完成，共 11 間門市"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_sandbox.output().count(u"POST /api/pickup-stores/search -> 200"_qs) > searchesBefore
                                     && !stores->isLoading(),
                                 10000);
        QTRY_VERIFY(visible(u"pickupStoreDetails_15"_qs) || visible(u"pickupStoreDetails_1"_qs));

        // "Check Sync Status": the directory and the source agree.
        click(visible<QPushButton>(u"pickupCheckSyncButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(stores->openDialog() && stores->openDialog()->isVisible(), 10000);
        QString databaseTotal;
        for (QLabel *value : stores->openDialog()->findChildren<QLabel *>(u"pickupSyncValue"_qs)) {
            if (value->accessibleDescription() == u"數據庫現有門市總數"_qs)
                databaseTotal = value->text();
        }
        QCOMPARE(databaseTotal, u"11"_qs);
        click(stores->openDialog()->findChild<QPushButton *>(u"pickupSyncStatusDialogClose"_qs));
        QTRY_VERIFY(!stores->openDialog());

        signOutByTheConfirmation();
    }
    // ---- end of the pickup-store step ----

    // The knowledge base: a seeded waiting question answered and kept as a new entry.
    void adminAnswersAPendingQuestion()
    {
        using porlu::features::admin::AdminStatCard;
        using porlu::features::admin::KnowledgeManagementPage;
        using porlu::features::admin::ResolveQuestionDialog;
        signInToTheConsole();
        if (QTest::currentTestFailed())
            return;
        openConsoleTab(qobject_cast<AdminShellPage *>(page()), u"usersEngagement"_qs, u"knowledgeManagement"_qs);
        KnowledgeManagementPage *knowledge = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((knowledge = visible<KnowledgeManagementPage>(u"knowledgeManagementPage"_qs)), 10000);
        const auto figure = [this](const QString &name) {
            auto *card = visible<AdminStatCard>(name);
            return card ? card->value() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(figure(u"knowledgeStatEntries"_qs), u"4"_qs, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(figure(u"knowledgeStatPending"_qs), u"3"_qs, 10000);
        QTabBar *tabs = knowledge->tabs()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QTRY_COMPARE(knowledge->tabs()->currentIndex(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(visible<QToolButton>(u"pendingResolve_1"_qs), 10000);
        click(visible<QToolButton>(u"pendingResolve_1"_qs));
        ResolveQuestionDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<ResolveQuestionDialog *>(knowledge->openDialog())) && dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTest::keyClicks(dialog->answerField()->textEdit(), u"Share the order number and we will ask the courier."_qs);
        QCheckBox *keep = dialog->addToKnowledgeBox();
        QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(8, keep->height() / 2));
        QTRY_VERIFY(keep->isChecked());
        click(dialog->confirmButton());
        QVERIFY(m_sandbox.printed(u"admin answered pending question 1"_qs));
        QVERIFY2(m_sandbox.printed(u"POST /api/admin/knowledge/pending/1/resolve -> 200"_qs),
                 qPrintable(m_sandbox.tail()));
        QTRY_COMPARE_WITH_TIMEOUT(figure(u"knowledgeStatEntries"_qs), u"5"_qs, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(figure(u"knowledgeStatPending"_qs), u"2"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!visible(u"pendingResolve_1"_qs), 10000);

        signOutByTheConfirmation();
    }

    // ---- staking orders and terms ----
    // The seeded staking orders listed, the staking terms saved and read again after the tab is opened anew.
    void adminReviewsStakingOrders()
    {
        using namespace porlu::features::admin;
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LoginPage *>(page()) || qobject_cast<AdminShellPage *>(page()), 10000);
        if (qobject_cast<LoginPage *>(page())) {
            QVERIFY(m_program.guardClock.passTheLoopWindow());
            signInOnThePage(u"admin"_qs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AdminShellPage *>(page()), 10000);
        auto *shell = qobject_cast<AdminShellPage *>(page());
        openConsoleTab(shell, u"finance"_qs, u"stakes"_qs);
        QCOMPARE(shell->currentTab(), AdminNavType::stakes);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"stakeDetail_STK1005A"_qs), 10000);
        QVERIFY2(m_sandbox.printed(u"POST /api/staking/search -> 200"_qs), qPrintable(m_sandbox.tail()));
        click(visible(u"stakeDetail_STK1005A"_qs));
        QTRY_VERIFY(visible<MoneyFlowDetailDialog>(u"stakeDetailDialog"_qs));
        auto *detail = visible<MoneyFlowDetailDialog>(u"stakeDetailDialog"_qs);
        QVERIFY2(
            detail->lineTexts().contains(porlu::l10n::catalogue().adminStakeAmountValue(u"12,000.00"_qs, u"USDT"_qs)),
            qPrintable(detail->lineTexts().join(u" | "_qs)));
        click(detail->closeButton());
        QTRY_VERIFY(!visible(u"stakeDetailDialog"_qs));

        const auto configPage = [this] {
            auto *config = visible<AdminStakingConfigPage>(u"adminStakingConfigPage"_qs);
            return config && config->config() && !config->isBusy() ? config : nullptr;
        };
        openConsoleTab(shell, u"finance"_qs, u"stakingConfig"_qs);
        QCOMPARE(shell->currentTab(), AdminNavType::stakingConfig);
        QTRY_VERIFY_WITH_TIMEOUT(configPage(), 10000);
        AdminStakingConfigPage *config = configPage();
        QCOMPARE(config->rateField()->text(), u"5.5"_qs);
        for (const auto &[field, typed] :
             {std::pair{config->rateField(), u"6.25"_qs}, std::pair{config->minimumField(), u"15"_qs}}) {
            field->lineEdit()->setFocus();
            field->lineEdit()->selectAll();
            QTest::keyClicks(field->lineEdit(), typed);
        }
        click(config->updateButton());
        QVERIFY(m_sandbox.printed(u"staking terms set by admin 1004: 6.25 percent a year, minimum 15 USDT"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(config->configTexts().contains(u"質押利率 6.25%"_qs), 10000);

        // Opened anew, the page reads the saved terms from the server.
        openConsoleTab(shell, u"finance"_qs, u"stakes"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"stakeDetail_STK1005A"_qs), 10000);
        openConsoleTab(shell, u"finance"_qs, u"stakingConfig"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(configPage() && configPage() != config, 10000);
        config = configPage();
        QCOMPARE(config->rateField()->text(), u"6.25"_qs);
        QCOMPARE(config->minimumField()->text(), u"15"_qs);
        QVERIFY(config->configTexts().contains(u"質押利率 6.25%"_qs));

        signOutByTheConfirmation();
    }
    // ---- end of the staking step ----

    // The administrators' chat: a seeded conversation read and answered.
    void adminReadsAndAnswersAConversation()
    {
        using porlu::features::admin::AdminMessagePage;
        using porlu::features::admin::AdminUserChatItem;
        using porlu::features::chat::ChatView;
        signInToTheConsole();
        if (QTest::currentTestFailed())
            return;
        auto *shell = qobject_cast<AdminShellPage *>(page());
        openConsoleTab(shell, u"usersEngagement"_qs, u"messages"_qs);
        QCOMPARE(shell->currentTab(), AdminNavType::messages);
        AdminMessagePage *chat = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((chat = visible<AdminMessagePage>(u"adminMessagePage"_qs)), 10000);
        // seller2's two unread questions.
        AdminUserChatItem *seller2 = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((seller2 = visible<AdminUserChatItem>(u"adminUserChatItem_1005"_qs))
                                     && seller2->previewText().startsWith(u"鏈上交易編號"_qs),
                                 10000);
        QTRY_COMPARE_WITH_TIMEOUT(seller2->unreadCount(), 2, 10000);
        QCOMPARE(chat->sessions().value(1005).id, u"1004_1005"_qs);
        click(seller2);
        ChatView *conversation = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((conversation = visible<ChatView>(u"chatView"_qs)) && !conversation->isLoading()
                                     && conversation->messages().size() == 3,
                                 10000);
        QTRY_COMPARE_WITH_TIMEOUT(seller2->unreadCount(), 0, 10000);

        // Typed key by key: plain ASCII, within the preview's 50 characters.
        const QString reply = u"Done: the chain hash is on its way to your mailbox"_qs;
        auto *input = visible<QLineEdit>(u"chatInputField"_qs);
        QVERIFY(input);
        input->setFocus();
        QTest::keyClicks(input, reply);
        click(visible(u"chatInputSendButton"_qs));
        QVERIFY(m_sandbox.printed(u"POST /api/chat/messages -> 200"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(conversation->messages().size() == 4, 10000);
        // The list shows the answer as the conversation's latest message, the administrator's own.
        // In the program's language, whichever its preference holds.
        QTRY_COMPARE_WITH_TIMEOUT(seller2->previewText(), porlu::l10n::catalogue().me() + u": "_qs + reply, 10000);

        signOutByTheConfirmation();
    }

    // Storefront governance: a storefront home in review that breaks the rules refused on approval and sent
    // back, and an activity banner switched off, each seen again after the page loads afresh.
    void adminReviewsTheStorefrontAndBanners()
    {
        using porlu::features::admin::ActivityBannerManagementPage;
        using porlu::features::admin::AdminStorefrontHomeReviewPage;
        signInToTheConsole();
        if (QTest::currentTestFailed())
            return;
        auto *shell = qobject_cast<AdminShellPage *>(page());

        openConsoleTab(shell, u"commerce"_qs, u"storefrontHomes"_qs);
        QCOMPARE(shell->currentTab(), AdminNavType::storefrontHomes);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"storefrontReviewTile_1007"_qs), 10000);
        // The seller's HTML stands as its source text, script and all.
        QLabel *source = visible<QLabel>(u"storefrontHtmlPreviewText"_qs);
        QVERIFY(source);
        QVERIFY(source->text().contains(u"<script>"_qs));
        QCOMPARE(source->textFormat(), Qt::PlainText);
        // A script and a local file break the storefront rules: the server does not publish it, and it stays.
        click(visible<QPushButton>(u"storefrontReview_approve"_qs));
        QVERIFY(m_sandbox.printed(u"POST /api/admin/storefront-homes/1007/approve -> 400"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"storefrontReviewTile_1007"_qs)
                                     && visible<QPushButton>(u"storefrontReview_reject"_qs)
                                     && visible<QPushButton>(u"storefrontReview_reject"_qs)->isEnabled(),
                                 10000);
        QTest::keyClicks(visible<QPlainTextEdit>(u"storefrontReviewNote"_qs), u"No scripts or local files"_qs);
        click(visible<QPushButton>(u"storefrontReview_reject"_qs));
        QVERIFY(m_sandbox.printed(u"POST /api/admin/storefront-homes/1007/reject -> 200"_qs));
        // Reloaded: nothing waits for review any more.
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"storefrontReviewEmpty"_qs), 10000);

        openConsoleTab(shell, u"commerce"_qs, u"activityBanners"_qs);
        QCOMPARE(shell->currentTab(), AdminNavType::activityBanners);
        QTRY_VERIFY_WITH_TIMEOUT(visible<QPushButton>(u"bannerToggle_community"_qs), 10000);
        QCOMPARE(visible<QPushButton>(u"bannerToggle_community"_qs)->text(), u"停用"_qs);
        click(visible<QPushButton>(u"bannerToggle_community"_qs));
        QVERIFY(m_sandbox.printed(u"PATCH /api/admin/marketplace-ui/product-list-carousel/items/status -> 200"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(visible<QPushButton>(u"bannerToggle_community"_qs)
                                     && visible<QPushButton>(u"bannerToggle_community"_qs)->text() == u"啟用"_qs,
                                 10000);
        // Away and back: the tab loads the carousel afresh and the banner stays off.
        openConsoleTab(shell, u"commerce"_qs, u"storefrontHomes"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"storefrontReviewEmpty"_qs), 10000);
        openConsoleTab(shell, u"commerce"_qs, u"activityBanners"_qs);
        ActivityBannerManagementPage *banners = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((banners = visible<ActivityBannerManagementPage>(u"activityBannerManagementPage"_qs))
                                     && banners->carousel() && !banners->isLoading(),
                                 10000);
        QTRY_VERIFY(visible<QPushButton>(u"bannerToggle_community"_qs));
        QCOMPARE(visible<QPushButton>(u"bannerToggle_community"_qs)->text(), u"啟用"_qs);
        QLabel *status = visible<QWidget>(u"bannerCard_community"_qs)->findChild<QLabel *>(u"bannerStatus"_qs);
        QVERIFY(status);
        QCOMPARE(status->text(), u"已停用"_qs);

        signOutByTheConfirmation();
    }

    // The Telegram group monitor: the seeded groups by last activity, one group's tabs, its AI chat switched on
    // and a reply mode saved that the group shows again after the list is reloaded, and the sandbox's reply.
    void adminMonitorsAGroupAndSavesItsAiSettings()
    {
        using porlu::features::admin::TGGroupMonitorPage;
        // A label rebuilt by the page shows a turn after it is made: read it once it does.
        const auto shownText = [this](const QString &name) {
            const QLabel *label = visible<QLabel>(name);
            return label ? label->text() : QString();
        };
        signInToTheConsole();
        if (QTest::currentTestFailed())
            return;
        auto *shell = qobject_cast<AdminShellPage *>(page());
        openConsoleTab(shell, u"telegram"_qs, u"tgGroupMonitor"_qs);
        QCOMPARE(shell->currentTab(), AdminNavType::tgGroupMonitor);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"groupMonitorRow_-1001100000005"_qs), 10000);
        // Latest activity first; the group without messages by the day it was first seen.
        const QStringList byActivity{u"-1001100000002"_qs, u"-1001100000001"_qs, u"-1001100000003"_qs,
                                     u"-1001100000004"_qs, u"-1001100000005"_qs};
        for (int i = 1; i < byActivity.size(); ++i)
            QVERIFY(visible(u"groupMonitorRow_"_qs + byActivity.at(i - 1))->y()
                    < visible(u"groupMonitorRow_"_qs + byActivity.at(i))->y());
        QTRY_COMPARE(shownText(u"groupMonitorSummaryChipValue"_qs), u"5/5"_qs);
        QTRY_COMPARE(shownText(u"routingHealthChip"_qs), u"HEALTHY"_qs);

        const auto openGroup = [this](const QString &id) {
            QWidget *row = visible(u"groupMonitorRow_"_qs + id);
            QVERIFY(row);
            QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(6, 6));
        };
        const auto showTab = [this](int index) {
            auto *tabs = visible<QTabBar>(u"groupDetailTabs"_qs);
            QVERIFY(tabs);
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        };
        openGroup(u"-1001100000004"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(u"groupDetailTitle"_qs), u"高雄生活好康"_qs, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"groupActivityCard_0"_qs), 10000);
        showTab(TGGroupMonitorPage::kActiveUsersTab);
        QTRY_VERIFY(visible(u"groupUserRow_0"_qs));
        showTab(TGGroupMonitorPage::kMessagesTab);
        QTRY_VERIFY(visible(u"groupMessageRow_1"_qs));

        showTab(TGGroupMonitorPage::kAiTab);
        QTRY_VERIFY(visible<QCheckBox>(u"aiChatSwitch"_qs));
        QVERIFY(!visible<QCheckBox>(u"aiChatSwitch"_qs)->isChecked());
        visible<QCheckBox>(u"aiChatSwitch"_qs)->click();
        QVERIFY(m_sandbox.printed(u"admin changed the settings of monitored group -1001100000004"_qs));
        QTRY_COMPARE(shownText(u"aiStatusChipValue"_qs), u"啟用"_qs);
        QTRY_VERIFY(visible<QCheckBox>(u"aiChatSwitch"_qs) && visible<QCheckBox>(u"aiChatSwitch"_qs)->isEnabled());
        click(visible(u"aiReplyMode_ACTIVE"_qs));
        QTRY_VERIFY(visible<QLineEdit>(u"aiThresholdField"_qs));
        QTest::keyClicks(visible<QLineEdit>(u"aiThresholdField"_qs), u"15"_qs);
        QTest::keyClicks(visible<QLineEdit>(u"aiIntervalField"_qs), u"10"_qs);
        click(visible(u"aiPersonality_HUMOROUS"_qs));
        click(visible(u"aiSaveConfigButton"_qs));
        // The switch and then the save reached the server.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_sandbox.tail().count(u"admin changed the settings of monitored group -1001100000004"_qs) >= 2, 10000);
        QTRY_VERIFY(visible<QPushButton>(u"aiSaveConfigButton"_qs)
                    && visible<QPushButton>(u"aiSaveConfigButton"_qs)->isEnabled());
        QTRY_COMPARE(shownText(u"groupDetailChipModeValue"_qs), u"主動"_qs);

        // Back on the list, reloaded from the server, the group opens with what was saved.
        click(visible(u"groupDetailBackButton"_qs));
        QTRY_VERIFY(visible(u"groupMonitorRefreshButton"_qs));
        click(visible(u"groupMonitorRefreshButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(visible<QPushButton>(u"groupMonitorRefreshButton"_qs)
                                     && visible<QPushButton>(u"groupMonitorRefreshButton"_qs)->isEnabled()
                                     && visible(u"groupMonitorRow_-1001100000004"_qs),
                                 10000);
        openGroup(u"-1001100000004"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(shownText(u"groupDetailChipModeValue"_qs), u"主動"_qs, 10000);
        QTRY_COMPARE(shownText(u"groupDetailChipPersonalityValue"_qs), u"幽默"_qs);
        QTRY_COMPARE(shownText(u"groupDetailChipAiValue"_qs), u"開"_qs);
        QTRY_VERIFY(visible<QLineEdit>(u"aiThresholdField"_qs));
        QTRY_COMPARE(visible<QLineEdit>(u"aiThresholdField"_qs)->text(), u"15"_qs);

        // A simulated reply, made by the sandbox from the group's messages and the trigger.
        QTest::keyClicks(visible<QLineEdit>(u"aiTriggerTextfield"_qs), u"weekend plans?"_qs);
        click(visible(u"aiSimulateButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(visible(u"aiSimulationResultCard"_qs), 10000);
        QTRY_VERIFY(shownText(u"aiGeneratedText"_qs).contains(u"weekend plans?"_qs));
        QVERIFY(visible(u"aiPromptPreviewCard"_qs));

        signOutByTheConfirmation();
    }
    // Stored files and app versions: the seeded records with their statistics, one deleted after its
    // confirmation, a clean-up previewed; a seeded app version deleted and gone from the versions listed.
    void adminDeletesAFileAndAnAppVersion()
    {
        using porlu::features::admin::AdminConfirmDialog;
        using porlu::features::admin::AppVersionManagementPage;
        using porlu::features::admin::FileManagementPage;
        signInToTheConsole();
        if (QTest::currentTestFailed())
            return;
        auto *shell = qobject_cast<AdminShellPage *>(page());
        // The products' pager counts the products; the app versions' pager further on counts the versions.
        QTRY_VERIFY(visible(u"adminCollapsedGroup_commerce"_qs) || visible(u"adminNavGroupHeader_commerce"_qs));
        openConsoleTab(shell, u"commerce"_qs, u"products"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(
            visible<porlu::features::admin::AdminProductManagementPage>(u"adminProductManagementPage"_qs), 10000);
        auto *products = visible<porlu::features::admin::AdminProductManagementPage>(u"adminProductManagementPage"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!products->products().isEmpty() && products->pageState().totalCount() > 0, 10000);
        const int productTotal = products->pageState().totalCount();
        QCOMPARE(products->pager()->totalText(), u"共 %1 筆"_qs.arg(productTotal));
        openConsoleTab(shell, u"system"_qs, u"files"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible<FileManagementPage>(u"fileManagementPage"_qs), 10000);
        auto *files = visible<FileManagementPage>(u"fileManagementPage"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(files->records().size(), 8, 10000);
        QTRY_VERIFY(visible<porlu::features::admin::AdminStatCard>(u"fileStat_0"_qs));
        QCOMPARE(visible<porlu::features::admin::AdminStatCard>(u"fileStat_0"_qs)->value(), u"8"_qs);
        const auto rowOf = [files](const QString &name) {
            for (qsizetype at = 0; at < files->records().size(); ++at) {
                if (files->records()[at].objectName == name)
                    return int(at);
            }
            return -1;
        };
        const int row = rowOf(u"order/SO20279/invoice.pdf"_qs);
        QVERIFY(row >= 0);
        QList<QToolButton *> deletes;
        QTRY_VERIFY((deletes = files->findChildren<QToolButton *>(u"fileDelete"_qs)).size() == 8);
        click(deletes[row]);
        AdminConfirmDialog *confirm = nullptr;
        QTRY_VERIFY((confirm = visible<AdminConfirmDialog>(QString())));
        click(confirm->confirmButton());
        QVERIFY2(m_sandbox.printed(u"admin deleted file record order/SO20279/invoice.pdf"_qs),
                 qPrintable(m_sandbox.tail()));
        QTRY_COMPARE_WITH_TIMEOUT(files->records().size(), 7, 10000);
        QCOMPARE(rowOf(u"order/SO20279/invoice.pdf"_qs), -1);
        // The clean-up previewed: the result lists the unused files and the list keeps them.
        QTRY_VERIFY(visible<QPushButton>(u"fileCleanupButton"_qs)->isEnabled());
        click(visible<QPushButton>(u"fileCleanupButton"_qs));
        QTRY_VERIFY(visible<QPushButton>(u"fileSyncPreview"_qs));
        click(visible<QPushButton>(u"fileSyncPreview"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(visible<QDialog>(u"fileSyncResultDialog"_qs), 10000);
        QDialog *result = visible<QDialog>(u"fileSyncResultDialog"_qs);
        QStringList listed;
        for (const QLabel *label : result->findChildren<QLabel *>(u"fileSyncFileName"_qs))
            listed.append(label->text());
        QCOMPARE(listed, (QStringList{u"temp/old-banner.png"_qs, u"temp/draft-notes.txt"_qs}));
        click(result->findChild<QPushButton *>(u"fileSyncResultClose"_qs));
        QTRY_VERIFY(!visible<QDialog>(u"fileSyncResultDialog"_qs));
        QCOMPARE(files->records().size(), 7);

        openConsoleTab(shell, u"system"_qs, u"appVersions"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(visible<AppVersionManagementPage>(u"appVersionManagementPage"_qs), 10000);
        auto *versions = visible<AppVersionManagementPage>(u"appVersionManagementPage"_qs);
        const auto listedVersion = [versions](qint64 id) {
            return std::any_of(versions->versions().begin(), versions->versions().end(),
                               [id](const porlu::api::AppVersion &version) { return version.id == id; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(listedVersion(302), 10000);
        // Its pager shows its own total and one page, not the products'.
        const auto versionPagerShowsItsOwn = [versions] {
            const int count = int(versions->versions().size());
            return versions->pager()->totalText() == u"共 %1 筆"_qs.arg(count)
                   && versions->pager()->pageText() == (count > 0 ? u"1 / 1"_qs : u"1 / 0"_qs)
                   && !versions->pager()->nextButton()->isEnabled();
        };
        QTRY_VERIFY_WITH_TIMEOUT(versionPagerShowsItsOwn(), 10000);
        QVERIFY(versions->pager()->totalText() != u"共 %1 筆"_qs.arg(productTotal));
        QTRY_VERIFY(visible<QToolButton>(u"appVersionDelete_302"_qs));
        click(visible<QToolButton>(u"appVersionDelete_302"_qs));
        QTRY_VERIFY((confirm = visible<AdminConfirmDialog>(QString())));
        click(confirm->confirmButton());
        QVERIFY2(m_sandbox.printed(u"admin deleted app version 1.0.4"_qs), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY_WITH_TIMEOUT(!listedVersion(302) && !versions->versions().isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(versionPagerShowsItsOwn(), 10000);

        signOutByTheConfirmation();
    }
};

QTEST_MAIN(EndToEndAdminJourneyTest)
#include "tst_e2e_admin_journey.moc"
