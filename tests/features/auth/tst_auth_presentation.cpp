// The sign-in pages' own logic without their widgets: the verification-code texts, the countdown, the form
// state, the offered sign-in methods against the fake server and the account-recovery texts.
#include "auth_test_support.h"

#include "core/auth/presentation/account_recovery_banner.h"
#include "features/auth/presentation/login_controllers.h"
#include "features/auth/presentation/login_page.h"

#include "porlu/api/api/login_methods_api.h"

#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <QTest>

using namespace porlu::core;
using namespace porlu::features::auth;
using porlu::test::runTask;

// Checks the sign-in logic by calling it directly and comparing what it returns, with no page on
// screen. Static text functions and the form notifier are fed plain values, while the offered
// methods are loaded through the real API class from a fake server that runs for the whole class.
// The server's replies are cleared and the harness is set up again before each test, so a reply
// has to be given inside the test that needs it.
class AuthPresentationTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        m_server.clearReplies();
        QVERIFY(m_harness.setUp(m_server));
    }

    void cleanup() { m_harness.tearDown(0); }

    void pageVerificationCodeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("message"); // 0 invalid, 1 expired, 2 rate limited
        QTest::addColumn<bool>("clears");
        // The order in which the words are looked for matters: this text holds both expired and
        // invalid and must come out as 0, the invalid code, not as 1.
        QTest::newRow("expired and invalid: first row") << u"expired, invalid verification code"_qs << 0 << true;
        // The two expired rows differ in whether the field is emptied: the Chinese text leaves the
        // code standing, while the English one, in whatever mix of capitals, clears it.
        QTest::newRow("Chinese expired keeps the code") << u"已過期"_qs << 1 << false;
        QTest::newRow("English expired clears") << u"Code EXPIRED"_qs << 1 << true;
        QTest::newRow("rate limit keeps") << u"Too many requests"_qs << 2 << false;
    }

    void pageVerificationCodeTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, message);
        QFETCH(bool, clears);
        const auto &l = porlu::l10n::catalogue();
        const QString expected =
            message == 0 ? l.emailCodeInvalid() : (message == 1 ? l.emailCodeExpired() : l.emailCodeRateLimited());
        QCOMPARE(LoginPage::localizedVerificationCodeError(text, nullptr), expected);
        QCOMPARE(LoginPage::shouldClearVerificationCode(text), clears);
    }

    void countdownFormat_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << u"00:00"_qs;
        QTest::newRow("59") << 59 << u"00:59"_qs;
        QTest::newRow("61") << 61 << u"01:01"_qs;
        // Minutes run on past 59 with no hours part, so 3600 seconds read 60:00 and not 1:00:00.
        QTest::newRow("3600") << 3600 << u"60:00"_qs;
    }

    void countdownFormat()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(EmailVerificationController::formatCountdown(seconds), text);
    }

    void formStateAndCountdown()
    {
        LoginFormNotifier form;
        QVERIFY(form.state().useEmailLogin && form.state().obscurePassword && !form.state().errorMessage);
        LoginFormState::Changes set;
        // When a change both sets an error and clears it, clearing wins, whatever order the two
        // fields were filled in.
        set.errorMessage = u"x"_qs;
        set.clearError = true;
        QVERIFY(!form.state().copyWith(set).errorMessage);
        form.setError(u"e"_qs);
        // An empty change keeps the error as it is. An optional left unset thus means no change,
        // which is why removing an error needs the separate clearError flag.
        QCOMPARE(form.state().copyWith({}).errorMessage, std::optional<QString>(u"e"_qs));
        // The first start gives 60, the tick takes it to 59 and the second start must go back to
        // 60 instead of counting on.
        form.startEmailCountdown();
        form.tick();
        form.startEmailCountdown();
        QCOMPARE(form.state().emailCountdown, 60);
        // Switching the form sets the number to 0 at once but does not stop the countdown; the
        // next tick finds nothing left and ends it.
        form.switchToEmailLogin();
        QCOMPARE(form.state().emailCountdown, 0);
        QVERIFY(form.isCountdownRunning()); // left alone, it stops on its next tick
        form.tick();
        QVERIFY(!form.isCountdownRunning());
    }

    void loginMethods_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("google");
        QTest::addColumn<bool>("telegram");
        QTest::addColumn<bool>("wallet");
        // Being listed is not enough: Google is in the list with available set to false and must
        // come out as not offered.
        QTest::newRow("mixed") << QByteArray(
            R"({"data":[{"type":"GOOGLE_OAUTH2","available":false},{"type":"TELEGRAM_BOT","available":true},{"type":"WALLET_CONNECT","available":true}]})")
                               << false << true << true;
        QTest::newRow("no list") << QByteArray(R"({"success":true})") << false << false << false;
        QTest::newRow("malformed") << QByteArray("{not json") << false << false << false;
    }

    void loginMethods()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, google);
        QFETCH(bool, telegram);
        QFETCH(bool, wallet);
        m_server.onJson("GET", "/auth/login-methods", body);
        LoginMethodsController controller(ServiceLocator::instance().get<porlu::api::LoginMethodsApi>());
        // The value is read without a check because loading must yield a state even for a body
        // that is no JSON; there, all three methods are simply off.
        const LoginMethodsState state = *runTask(controller.loadAvailableLoginMethods()).value;
        QCOMPARE(state.googleAvailable, google);
        QCOMPARE(state.telegramBotAvailable, telegram);
        QCOMPARE(state.walletConnectAvailable, wallet);
    }

    void recoveryMethodsLabel()
    {
        const auto &l = porlu::l10n::catalogue();
        porlu::api::AccountRecoveryAdvisory advisory;
        advisory.shouldPrompt = true;
        // Two blanks count as no message, so the default text is expected below.
        advisory.message = u"  "_qs;
        // Four entries make two names: google and GOOGLE are the same method and appear once,
        // SOMETHING is unknown and dropped, and EMAIL_CODE reads Email. The order of the list is
        // kept.
        advisory.recommendedMethods = {u"google"_qs, u"GOOGLE"_qs, u"SOMETHING"_qs, u"EMAIL_CODE"_qs};
        QCOMPARE(accountRecoveryRecommendedMethodsLabel(advisory, l),
                 l.accountRecoveryRecommendedMethods(u"Google"_qs + l.listSeparator() + u"Email"_qs));
        QCOMPARE(accountRecoveryAdvisoryMessage(advisory, l), l.accountRecoveryDefaultMessage());
    }
};

QTEST_MAIN(AuthPresentationTest)
#include "tst_auth_presentation.moc"
