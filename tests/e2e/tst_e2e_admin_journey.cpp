// The administrator's journey through the real program against the sandbox marketplace running as its own
// process, step by step:
// - the seeded administrator signs in, lands on the console, opens two tabs by the sidebar, reads the
//   breadcrumb and the account's name, and signs out through the confirmation onto the sign-in page;
// - the administrator edits a product's title from the products tab through the change summary, opens the
//   product reports, resolves a pending report and goes back to the console.
#include "program_test_support.h"
#include "sandbox_process.h"

#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_text_field.h"
#include "features/admin/commerce/admin_product_management_page.h"
#include "features/admin/framework/presentation/widgets/admin_form_dialog.h"
#include "features/admin/shell/admin_shell_page.h"
#include "features/auth/presentation/login_page.h"

#include "porlu/config/app_settings.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTest>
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

    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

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

    // Products and product reports.
    void adminEditsAProductAndResolvesAReport()
    {
        using porlu::features::admin::AdminProductManagementPage;
        using porlu::features::admin::FormDialog;
        QTRY_VERIFY(qobject_cast<LoginPage *>(page()));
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
};

QTEST_MAIN(EndToEndAdminJourneyTest)
#include "tst_e2e_admin_journey.moc"
