// The pages around sign-in: the forgot-password steps against the fake server, the reset-link page and
// the desktop OAuth2 callback page, driven offscreen on the kit's fields, panels and toasts.
#include "auth_test_support.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "features/auth/presentation/auth_flow_pages.h"

#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::auth;
using porlu::test::catalog;
using porlu::test::child;
using porlu::test::currentPath;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// Checks the pages around sign-in by building them directly, clicking their buttons and then
// reading three things: the labels on the page, the requests the fake server recorded and the path
// the router stands on. The server is started once, while init() gives each test cleared replies,
// a harness set up again and a started router. Since the pages are built by hand and not by the
// router, a test that expects to land on the sign-in path first moves the router somewhere else.
// Widgets are found by object name, so renaming one in a page breaks these tests.
std::unique_ptr<porlu::l10n::AppLocalizations> catalogueOf(const QString &locale)
{
    return porlu::l10n::lookupAppLocalizations(locale);
}

// Gives an empty string while the error label is hidden, so a text left over in a hidden label
// does not count as an error on show.
QString fieldError(QWidget *root, const char *field)
{
    auto *label = child<AppTextField>(root, field)->findChild<QLabel *>(u"appTextFieldError"_qs);
    return label->isVisible() ? label->text() : QString();
}

} // namespace

class AuthFlowPagesTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;

    // Looked up on each call and not kept in a field, so a test gets the router that is registered
    // after its own init().
    AppRouter &router() { return ServiceLocator::instance().get<AppRouter>(); }

    // The field is emptied first because keyClicks() appends: typing 123456 after a refused 12
    // would otherwise leave 12123456, and the code step would be tested with the wrong text.
    void type(QWidget *root, const char *field, const QString &text)
    {
        QLineEdit *edit = child<AppTextField>(root, field)->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Listening comes first, as the base URL set next is asked of the running server.
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // Replies outlast a test, so the 400 that one test sets for the forgot-password request
        // would answer the next test too if it were not dropped here. The empty method list has to
        // be in place before the harness and the router start.
        m_server.clearReplies();
        m_server.onJson("GET", "/auth/login-methods", R"({"success":true,"data":[]})");
        QVERIFY(m_harness.setUp(m_server));
        // Run to its end, so that a test begins with a router that already has a path to compare.
        runTask(router().start());
    }

    void cleanup() { m_harness.tearDown(50); }

    // Walks the page's three sections with one and the same button, which acts on the section in
    // front: index 0 sends the address, index 1 checks the code, index 2 asks for the reset. The
    // order of the clicks therefore decides what each one means.
    void forgotPasswordStepsToTheNewPassword()
    {
        m_server.onJson("POST", "/auth/forgot-password", "{}");
        m_server.onJson("POST", "/auth/reset-password-with-code", "{}");
        ForgotPasswordPage page(router(), ServiceLocator::instance().get<IAuthService>());
        page.resize(800, 900);
        page.show();
        auto *primary = child<QPushButton>(&page, "forgotPasswordPrimaryActionButton");
        auto *sections = page.findChild<QStackedWidget *>();

        // The e-mail is checked on the page before anything is sent.
        QTest::mouseClick(primary, Qt::LeftButton);
        QCOMPARE(fieldError(&page, "forgotPasswordEmailField"), catalog().enterEmail());
        type(&page, "forgotPasswordEmailField", u"bob"_qs);
        QTest::mouseClick(primary, Qt::LeftButton);
        QCOMPARE(fieldError(&page, "forgotPasswordEmailField"), catalog().forgotPasswordEmailInvalid());
        // Both refusals above, the empty address and bob, were made by the page alone; the server
        // has seen nothing yet.
        QVERIFY(requestsTo(m_server, "/auth/forgot-password").isEmpty());

        type(&page, "forgotPasswordEmailField", u"bob@example.com"_qs);
        QTest::mouseClick(primary, Qt::LeftButton);
        // The section changes after the server has answered, hence the polling. Once it has
        // changed, the request is on record and can be read without another wait.
        QTRY_COMPARE(sections->currentIndex(), 1);
        const auto sent = requestsTo(m_server, "/auth/forgot-password");
        QCOMPARE(sent.size(), 1);
        // The address travels in the query string, where the @ is escaped as %40.
        QCOMPARE(sent.first().query, QByteArray("email=bob%40example.com"));
        QCOMPARE(child<QLabel>(&page, "forgotPasswordSentTo")->text(), u"bob@example.com"_qs);
        QCOMPARE(child<QLabel>(&page, "forgotPasswordSuccessMessage")->text(),
                 catalog().forgotPasswordCodeSentMessage());
        auto *resend = child<QPushButton>(&page, "forgotPasswordResendCodeButton");
        QVERIFY(!resend->isEnabled());
        // Read straight after the section changed, while the countdown still shows its first
        // value; a slow step put in between could find 59s here.
        QCOMPARE(resend->text(), u"60s"_qs);
        QCOMPARE(resend->accessibleName(), catalog().forgotPasswordResendCountdownSemantics(60));

        // A short code goes nowhere; six digits are verified, then the reset is asked for.
        type(&page, "forgotPasswordCodeField", u"12"_qs);
        QTest::mouseClick(primary, Qt::LeftButton);
        QCOMPARE(fieldError(&page, "forgotPasswordCodeField"), catalog().forgotPasswordCodeInvalid());
        QVERIFY(requestsTo(m_server, "/auth/reset-password-with-code").isEmpty());
        type(&page, "forgotPasswordCodeField", u"123456"_qs);
        QTest::mouseClick(primary, Qt::LeftButton);
        QTRY_COMPARE(sections->currentIndex(), 2);
        QCOMPARE(child<QLabel>(&page, "forgotPasswordSuccessMessage")->text(),
                 catalog().forgotPasswordCodeVerifiedMessage());

        // The router still stands where init() left it, as this page was not opened through it.
        // Moving it off the sign-in path first makes the arrival at /login below proof that the
        // page went there.
        runTask(router().replacePath(u"/forgot-password"_qs));
        QTest::mouseClick(primary, Qt::LeftButton);
        QTRY_COMPARE(currentPath(), u"/login"_qs);
        const auto resets = requestsTo(m_server, "/auth/reset-password-with-code");
        // The code check and the reset itself go to the same path, one request for each of the
        // last two clicks, so the last one is the reset.
        QCOMPARE(resets.size(), 2);
        QCOMPARE(resets.last().query, QByteArray("email=bob%40example.com&code=123456"));
        AppToastWidget *toast = AppToast::current(&page);
        QVERIFY(toast);
        QCOMPARE(toast->kind(), ToastKind::success);
        QCOMPARE(toast->message(), catalog().forgotPasswordResetSuccessMessage());
    }

    void forgotPasswordRefusalStaysOnTheStep()
    {
        m_server.onJson("POST", "/auth/forgot-password", R"({"message":"No account uses this e-mail"})", 400);
        ForgotPasswordPage page(router(), ServiceLocator::instance().get<IAuthService>());
        page.show();
        type(&page, "forgotPasswordEmailField", u"nobody@example.com"_qs);
        auto *primary = child<QPushButton>(&page, "forgotPasswordPrimaryActionButton");
        QTest::mouseClick(primary, Qt::LeftButton);
        auto *error = child<QLabel>(&page, "forgotPasswordErrorMessage");
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->text(), u"No account uses this e-mail"_qs);
        // A refusal must leave the user on the address step with a working button, so that another
        // address can be tried at once.
        QCOMPARE(page.findChild<QStackedWidget *>()->currentIndex(), 0);
        QVERIFY(primary->isEnabled());
        QVERIFY(!child<QLabel>(&page, "forgotPasswordSuccessMessage")->isVisible());
    }

    void appBarBacksToTheSignInPage()
    {
        // The push is started without waiting for its end, and the path is polled instead. The
        // router is handed over as a parameter because a coroutine keeps its parameters in its own
        // frame; a capture would live in the lambda object, which is gone after this statement.
        startDetached([](AppRouter *r) -> QCoro::Task<> { co_await r->push(ForgotPasswordRoute()); }(&router()),
                      u"test push"_qs);
        QTRY_COMPARE(currentPath(), u"/forgot-password"_qs);
        ForgotPasswordPage page(router(), ServiceLocator::instance().get<IAuthService>());
        page.show();
        auto *bar = child<QWidget>(&page, "authFlowAppBar");
        QVERIFY(bar);
        auto *back = bar->findChild<QToolButton *>(u"appBarBackButton"_qs);
        QVERIFY(back);
        QVERIFY(back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_COMPARE(currentPath(), u"/login"_qs);

        // Opened as the only page, there is nothing to go back to.
        runTask(router().replacePath(u"/forgot-password"_qs));
        ForgotPasswordPage alone(router(), ServiceLocator::instance().get<IAuthService>());
        alone.show();
        // The button has to be absent altogether, not just hidden, when the router's stack holds
        // this one page.
        QVERIFY(!child<QWidget>(&alone, "authFlowAppBar")->findChild<QToolButton *>(u"appBarBackButton"_qs));
    }

    // No token, two blanks and the word NULL as text count as a broken link. A token such as
    // abc123 gets the other title, yet the same panel and the same buttons.
    void resetLinkPointsToTheCodeFlow_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<bool>("invalid");
        QTest::newRow("missing") << std::optional<QString>() << true;
        QTest::newRow("blank") << std::optional<QString>(u"  "_qs) << true;
        QTest::newRow("null text") << std::optional<QString>(u"NULL"_qs) << true;
        QTest::newRow("a token") << std::optional<QString>(u"abc123"_qs) << false;
    }

    void resetLinkPointsToTheCodeFlow()
    {
        QFETCH(std::optional<QString>, token);
        QFETCH(bool, invalid);
        ResetPasswordPage page(router(), token);
        page.show();
        const QString title = invalid ? catalog().resetPasswordInvalidLink() : catalog().resetPasswordLinkUnavailable();
        QCOMPARE(page.errorTitle(), title);
        auto *panel = child<QWidget>(&page, "resetPasswordInvalidState");
        QCOMPARE(panel->findChild<QLabel *>(u"frontstageStatePanelTitle"_qs)->text(), title);
        QTest::mouseClick(child<QPushButton>(&page, "resetPasswordUseCodeFlowButton"), Qt::LeftButton);
        QTRY_COMPARE(currentPath(), u"/forgot-password"_qs);
        // The test owns the page, so it stays up after the first button has moved the router, and
        // the second button can be tried on the same instance.
        QTest::mouseClick(child<QPushButton>(&page, "resetPasswordBackToLoginButton"), Qt::LeftButton);
        QTRY_COMPARE(currentPath(), u"/login"_qs);
    }

    // The pages as the program styles them, into the build tree for review.
    void rendersTheFlowPagesForReview()
    {
        // Palette and style are set on the whole application, so the style sheet is emptied again
        // once the pictures are taken.
        const AppThemeData theme = AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        const QString dir = QCoreApplication::applicationDirPath() + u"/auth_renders"_qs;
        QVERIFY(QDir().mkpath(dir));
        ForgotPasswordPage forgot(router(), ServiceLocator::instance().get<IAuthService>());
        forgot.resize(900, 760);
        forgot.show();
        // A click with the address left empty brings up the field's error, so the picture shows
        // that state as well.
        QTest::mouseClick(child<QPushButton>(&forgot, "forgotPasswordPrimaryActionButton"), Qt::LeftButton);
        QVERIFY(!fieldError(&forgot, "forgotPasswordEmailField").isEmpty());
        QVERIFY(child<QWidget>(&forgot, "authFlowAppBar")->isVisible());
        QCoreApplication::sendPostedEvents(); // the bar joins the layout once the page shows
        QVERIFY(forgot.grab().save(dir + u"/forgot_password.png"_qs));
        OAuth2CallbackPage callback(router());
        callback.resize(900, 600);
        callback.show();
        QVERIFY(callback.grab().save(dir + u"/oauth2_callback.png"_qs));
        qApp->setStyleSheet(QString());
        // At least 900 and not exactly 900, because grab() works in device pixels: on a screen
        // scaled by 2 the same page is 1800 wide.
        QVERIFY(QImage(dir + u"/forgot_password.png"_qs).width() >= 900);
    }

    // The failure reads in the language of the program.
    void callbackPageEndsInItsFailurePanel_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("description");
        QTest::newRow("en") << u"en"_qs << u"OAuth2 callback failed. Please sign in again."_qs;
        // Rows are built while the program is set to English, so the expected text is taken from
        // the row's own catalogue and not from the current one. The English row spells its text
        // out instead.
        QTest::newRow("th") << u"th"_qs << catalogueOf(u"th"_qs)->oauthCallbackFailureDescription();
        QTest::newRow("zh") << u"zh"_qs << catalogueOf(u"zh"_qs)->oauthCallbackFailureDescription();
        QTest::newRow("zh_TW") << u"zh_TW"_qs << catalogueOf(u"zh_TW"_qs)->oauthCallbackFailureDescription();
    }
    void callbackPageEndsInItsFailurePanel()
    {
        QFETCH(QString, locale);
        QFETCH(QString, description);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        // A failed check returns from the function early; the guard still puts English back, which
        // the other tests expect.
        const auto english = qScopeGuard([] { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); });
        QVERIFY(!description.isEmpty());
        // Catches a translation that is just the English sentence again, which the comparison
        // further down would let through, as both sides would hold it.
        if (locale != u"en"_qs)
            QVERIFY(!description.contains(u"callback failed"_qs));
        OAuth2CallbackPage page(router());
        page.show();
        // The page was given no callback to work on, so it must be in its failure state as soon as
        // it shows, without a wait.
        QVERIFY(!page.isProcessing());
        auto *failure = child<QWidget>(&page, "oauthCallbackFailureState");
        QVERIFY(failure->isVisible());
        QCOMPARE(page.failureText(), description);
        // Title and description are joined with the full-width comma in each of the languages,
        // English included.
        QCOMPARE(failure->accessibleName(), catalog().oauthCallbackFailureTitle() + u"，"_qs + description);
        runTask(router().replacePath(u"/oauth2-callback"_qs));
        QTest::mouseClick(child<QPushButton>(&page, "oauthCallbackBackToLoginButton"), Qt::LeftButton);
        QTRY_COMPARE(currentPath(), u"/login"_qs);
        // The callback page must be replaced, not covered: with two entries on the stack, going
        // back from sign-in would return to it.
        QCOMPARE(router().stack().size(), 1);
    }
};

QTEST_MAIN(AuthFlowPagesTest)
#include "tst_auth_flow_pages.moc"
