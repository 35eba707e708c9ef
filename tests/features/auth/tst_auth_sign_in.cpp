// The sign-in roads end to end: the real sign-in page offscreen, driven with QTest, against the fake
// server; the tokens, the bearer header, the event stream and the role home that follow; sign-out.
#include "auth_test_support.h"
#include "log_capture.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_state.h"
#include "core/auth/oauth2_callback_handler.h"
#include "core/auth/presentation/telegram_code_dialog.h"
#include "core/error/unified_403_handler.h"
#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/services/deep_link_channel.h"
#include "core/services/user_preferences.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/utils/logger_config.h"
#include "features/auth/auth_feature.h"
#include "features/auth/presentation/login_page.h"

#include "porlu/config/app_settings.h"
#include "porlu/config/startup_links.h"

#include "localizations_scope.h"

#include "porlu/api/api/member_notifications_api.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <algorithm>
#include <utility>

using namespace porlu::core;
using namespace porlu::features::auth;
using porlu::test::catalog;
using porlu::test::child;
using porlu::test::currentPath;
using porlu::test::runTask;

using porlu::test::LogCapture;

namespace {

// Drives the real sign-in page from typed input to the path the router ends on, with a fake server
// giving the answers and recording what was asked. A test first sets its replies, then opens the
// page, acts on it and checks the requests, the stored tokens and the router. Replies, harness and
// page are shared fields: init() renews the first two and cleanup() drops the page before the
// harness. OAuth2 callbacks are also fed in without the page, through a deep-link channel, the
// start-up links or the handler itself.
QJsonObject authSignInBodyOf(const porlu::test::RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class AuthSignInTest : public QObject
{
    Q_OBJECT

    // The mean lightness of a symbol's opaque pixels; -1 when it draws none.
    static int symbolLightness(const QImage &image)
    {
        long sum = 0;
        long count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                // Only pixels more than half opaque count, so the faint edges of a drawn symbol do
                // not pull the mean about. An empty image has no pixels to visit, which leaves the
                // count at 0 and gives -1; callers test for a result of at least 0 to know that
                // something was drawn.
                if (colour.alpha() > 128) {
                    sum += colour.lightness();
                    ++count;
                }
            }
        }
        return count ? int(sum / count) : -1;
    }

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    // Held by the fixture and not by a test, so that cleanup() can destroy it while the harness
    // and its services are still set up, even after a check failed half-way.
    std::unique_ptr<LoginPage> m_page;

    // Drops all replies before setting the usual ones. A test that wants its own list of methods
    // therefore calls this first and adds its other replies afterwards, or they would be lost. The
    // argument is a bare JSON array, pasted into the answer as it is.
    void cannedDefaults(const QString &loginMethods = QStringLiteral("[]"))
    {
        m_server.clearReplies();
        m_server.onJson("GET", "/auth/login-methods",
                        QByteArray("{\"success\":true,\"data\":") + loginMethods.toUtf8() + "}");
        porlu::test::CannedReply stream;
        // An event stream is an answer without an end, so the connection stays open after its
        // headers; a reply that finished would look like a dropped stream.
        stream.holdOpen = true;
        stream.contentType = "text/event-stream";
        m_server.on("GET", "/sse/connect", stream);
        m_server.onJson("POST", "/auth/logout", "{}");
        m_server.onJson("GET", "/notifications/list", R"({"content":[],"totalElements":0})");
    }

    // The server's answers to a Google sign-in's token exchange for `userId`, whose home is the delivery page.
    void cannedTokenExchange(const QString &token, int userId)
    {
        // The user id appears in the answer both as a number and in the refresh token, so user 11
        // gets r-11. The exchange names just the role USER; the delivery home page comes from the
        // profile request, so arriving there shows that the profile was read.
        const QByteArray id = QByteArray::number(userId);
        m_server.onJson("POST", "/auth/oauth2/token/by-token-id",
                        "{\"success\":true,\"data\":{\"accessToken\":\"" + token.toUtf8() + "\",\"refreshToken\":\"r-"
                            + id + "\",\"userId\":" + id + ",\"userRole\":\"USER\"}}");
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(userId, u"USER"_qs, u"DELIVERYER"_qs));
    }

    // The token id the first token exchange asked for.
    QString exchangedTokenId() const
    {
        // value(0) gives an empty request when none was recorded, so the result is an empty string
        // and the caller's comparison fails with a readable message instead of the test crashing.
        return authSignInBodyOf(porlu::test::requestsTo(m_server, "/auth/oauth2/token/by-token-id").value(0))
            .value(u"tokenId"_qs)
            .toString();
    }

    // The page as the router opens it, shown and done with its start-up loads.
    bool openPage()
    {
        AppRouter &router = ServiceLocator::instance().get<AppRouter>();
        runTask(router.start());
        m_page = std::make_unique<LoginPage>(router, loginPageServices(ServiceLocator::instance()));
        // The spy has to exist before the page is shown. Its wait() counts only signals that come
        // after the call, so this relies on the page reporting through the event loop and not from
        // inside show(). If nothing arrives within three seconds the function returns false, which
        // the callers verify.
        QSignalSpy ready(m_page.get(), &LoginPage::initialized);
        m_page->resize(1200, 900);
        m_page->show();
        return ready.wait(3000);
    }

    // The page opens on the e-mail form. The password form must be on screen before a test types
    // into it, hence the wait.
    void usePasswordForm()
    {
        QTest::mouseClick(child<QPushButton>(m_page.get(), "switchToUsernamePasswordLoginButton"), Qt::LeftButton);
        QTRY_VERIFY(child<QWidget>(m_page.get(), "usernamePasswordLoginForm")->isVisible());
    }

    // The user name is cleared because the page may have filled in the last one. The password is
    // typed after whatever its field holds, so this helper suits pages that open without a
    // remembered password.
    void typePassword(const QString &user, const QString &password)
    {
        auto *userField = child<AppTextField>(m_page.get(), "usernameField")->lineEdit();
        userField->clear();
        QTest::keyClicks(userField, user);
        QTest::keyClicks(child<AppTextField>(m_page.get(), "passwordField")->lineEdit(), password);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void init()
    {
        // The replies come before the harness, so that a request made while it is being set up or
        // while the page starts already has its answer.
        cannedDefaults();
        QVERIFY(m_harness.setUp(m_server));
    }

    void cleanup()
    {
        // The page uses services the harness provides, so it goes first.
        m_page.reset();
        m_harness.tearDown();
    }

    // The home page decides the path and the role does not: a SELLER role without a home page
    // still lands on /home. Admin is the exception, as it wins over a seller home page, and it is
    // given in small letters to show that the case of the role does not matter.
    void passwordRoadOpensTheRoleHome_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("homePage");
        QTest::addColumn<QString>("expectedPath");
        QTest::newRow("buyer") << u"USER"_qs << QString() << u"/home"_qs;
        QTest::newRow("seller role, no home page") << u"SELLER"_qs << QString() << u"/home"_qs;
        QTest::newRow("seller home page") << u"USER"_qs << u"SELLER"_qs << u"/seller"_qs;
        QTest::newRow("delivery home page") << u"USER"_qs << u"DELIVERYER"_qs << u"/delivery"_qs;
        QTest::newRow("admin over seller home") << u"admin"_qs << u"SELLER"_qs << u"/admin"_qs;
    }

    void passwordRoadOpensTheRoleHome()
    {
        QFETCH(QString, role);
        QFETCH(QString, homePage);
        QFETCH(QString, expectedPath);
        const QString token = porlu::test::makeJwt(42);
        m_server.onJson("POST", "/auth/login", porlu::test::loginResultJson(42, token, role, homePage));
        // The profile gives the same role and home page as the sign-in answer, so a profile read
        // in the background cannot pull the user away from the expected path.
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(42, role, homePage));
        QVERIFY(openPage());
        usePasswordForm();
        typePassword(u"alice"_qs, u"s3cret"_qs);
        // The page's start-up loads are on record by now; without this the first request checked
        // below would be one of them and not the sign-in.
        m_server.clearRequests();
        QTest::mouseClick(child<QPushButton>(m_page.get(), "loginButton"), Qt::LeftButton);

        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), expectedPath, 5000);
        // The sign-in request first, with the typed credentials and without a bearer header.
        const auto requests = m_server.requests();
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.first().path, QByteArray("/auth/login"));
        QCOMPARE(authSignInBodyOf(requests.first()).value(u"username"_qs).toString(), u"alice"_qs);
        QCOMPARE(authSignInBodyOf(requests.first()).value(u"password"_qs).toString(), u"s3cret"_qs);
        QVERIFY(!requests.first().hasHeader("Authorization"));
        // Tokens and user id stored.
        QCOMPARE(m_harness.secure->value(u"auth_token"_qs), std::optional<QString>(token));
        QCOMPARE(m_harness.secure->value(u"refresh_token"_qs), std::optional<QString>(u"refresh-42"_qs));
        // The user id goes to the ordinary store and the two tokens to the secure one, so each is
        // looked for in its own place.
        QCOMPARE(m_harness.store->getInt(u"user_id"_qs), std::optional<qint64>(42));
        QVERIFY(ServiceLocator::instance().get<AuthState>().isAuthenticated());
        // The event stream connects for that user with the new token.
        QTRY_VERIFY_WITH_TIMEOUT(m_harness.streams->connectedUsers.contains(u"42"_qs), 3000);
        const auto streams = porlu::test::requestsTo(m_server, "/sse/connect");
        QVERIFY(!streams.isEmpty());
        // The first connection must already name the user and carry the new token; a stream opened
        // before the token was in place would show here.
        QCOMPARE(streams.first().query, QByteArray("userId=42"));
        QCOMPARE(streams.first().header("Authorization"), ("Bearer " + token).toUtf8());
        // The next request of any endpoint class carries the bearer header.
        m_server.clearRequests();
        // The API object comes from the service locator and nothing in this test gives it a token,
        // so a bearer header on its request shows that signing in set it for the shared client.
        auto &notifications = ServiceLocator::instance().get<porlu::api::MemberNotificationsApi>();
        QVERIFY(runTask(notifications.getNotificationsWithHttpInfo(10)).ok());
        QCOMPARE(porlu::test::requestsTo(m_server, "/notifications/list").value(0).header("Authorization"),
                 ("Bearer " + token).toUtf8());
    }

    void rememberMeDecidesWhetherThePasswordStays()
    {
        const QString token = porlu::test::makeJwt(42);
        m_server.onJson("POST", "/auth/login", porlu::test::loginResultJson(42, token, u"USER"_qs));
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(42, u"USER"_qs));
        // A password remembered by an earlier sign-in.
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        // Saved before the page opens, as the page reads the stored credentials during its
        // start-up.
        QVERIFY(runTask(preferences.saveCredentials(u"alice"_qs, u"old-password"_qs)).ok());
        QVERIFY(openPage());
        usePasswordForm();
        // Loaded into the form with the box ticked; untick it and sign in.
        QTRY_COMPARE(child<AppTextField>(m_page.get(), "passwordField")->lineEdit()->text(), u"old-password"_qs);
        auto *remember = child<QCheckBox>(m_page.get(), "rememberMeCheckbox");
        QVERIFY(remember->isChecked());
        // click() on a ticked box unticks it and sends the box's signals, which is how the form
        // state learns of it; the next line checks the state and not the box.
        remember->click();
        QVERIFY(!m_page->form().state().rememberMe);
        QTest::mouseClick(child<QPushButton>(m_page.get(), "loginButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 5000);
        // Polled, because the password may be removed after the page has already moved on to the
        // home path.
        QTRY_VERIFY(!m_harness.secure->contains(u"password"_qs));
        QVERIFY(!preferences.getRememberMeStatus());
        // The result is an optional inside an optional: the outer one tells whether the call
        // worked, the inner one whether a name is stored. value_or(std::nullopt) folds both
        // failures into none. The name has to survive, since unticking the box gives up the
        // password alone.
        QCOMPARE(runTask(preferences.getLastUsername()).value.value_or(std::nullopt),
                 std::optional<QString>(u"alice"_qs));
    }

    // Without "Remember me" the next visit fills only the last user name; a click into the field selects it, so
    // what the user types replaces it instead of being appended. Once edited, the text is the user's own.
    void typingOverTheLastUserNameReplacesIt()
    {
        auto &preferences = ServiceLocator::instance().get<UserPreferences>();
        QVERIFY(runTask(preferences.saveLastUsername(u"alice"_qs)).ok());
        QVERIFY(openPage());
        usePasswordForm();
        QLineEdit *user = child<AppTextField>(m_page.get(), "usernameField")->lineEdit();
        QTRY_COMPARE(user->text(), u"alice"_qs);
        QVERIFY(!child<QCheckBox>(m_page.get(), "rememberMeCheckbox")->isChecked());
        QVERIFY(child<AppTextField>(m_page.get(), "passwordField")->lineEdit()->text().isEmpty());
        // A click gives a field the focus only while its window is active, so the checks on focus
        // below depend on this.
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        // Eight pixels from the right edge lies well past the short text. An ordinary click there
        // would put the cursor at the end, and typing bob would give alicebob; here the whole name
        // must be selected instead.
        QTest::mouseClick(user, Qt::LeftButton, {}, QPoint(user->width() - 8, user->height() / 2));
        QTRY_VERIFY(user->hasFocus());
        QTRY_COMPARE(user->selectedText(), u"alice"_qs);
        QTest::keyClicks(user, u"bob"_qs);
        QCOMPARE(user->text(), u"bob"_qs);
        // The user's own text: leaving and clicking back places the cursor.
        child<AppTextField>(m_page.get(), "passwordField")->lineEdit()->setFocus();
        // The same spot again, but the text is now the user's own. The cursor goes to the end, so
        // by makes bobby; had the text been selected again, by would be all that is left.
        QTest::mouseClick(user, Qt::LeftButton, {}, QPoint(user->width() - 8, user->height() / 2));
        QTRY_VERIFY(user->hasFocus());
        QTest::keyClicks(user, u"by"_qs);
        QCOMPARE(user->text(), u"bobby"_qs);
    }

    void emailCodeRoadWithItsResendCountdown()
    {
        const QString token = porlu::test::makeJwt(7);
        m_server.onJson("POST", "/auth/email-login/send-code", R"({"success":true})");
        m_server.onJson("POST", "/auth/email-login/verify", porlu::test::loginResultJson(7, token, u"USER"_qs));
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(7, u"USER"_qs));
        // The page opens on the e-mail form, so this test types into it without switching.
        QVERIFY(openPage());
        QTest::keyClicks(child<AppTextField>(m_page.get(), "emailField")->lineEdit(), u"bob@example.com"_qs);
        QTest::mouseClick(child<QPushButton>(m_page.get(), "sendVerificationCodeButton"), Qt::LeftButton);
        auto *code = child<AppTextField>(m_page.get(), "verificationCodeField")->lineEdit();
        QTRY_VERIFY(code->isVisible());
        QCOMPARE(authSignInBodyOf(porlu::test::requestsTo(m_server, "/auth/email-login/send-code").value(0))
                     .value(u"email"_qs)
                     .toString(),
                 u"bob@example.com"_qs);
        auto *resend = child<QPushButton>(m_page.get(), "resendVerificationCodeButton");
        // Sixty seconds left also read 01:00 in the label below. No events run between these
        // checks and the ticks that follow, so the page's own timer cannot take a second off in
        // between.
        QCOMPARE(m_page->form().state().emailCountdown, 60);
        QVERIFY(!resend->isEnabled());
        QCOMPARE(child<QLabel>(m_page.get(), "loginVerificationCodeValidity")->text(),
                 catalog().loginVerificationCodeValidity(u"01:00"_qs));
        // The fake clock: 59 seconds later the resend is still locked, at 60 it opens.
        for (int i = 0; i < 59; ++i)
            m_page->form().tick();
        QVERIFY(!resend->isEnabled());
        m_page->form().tick();
        QCOMPARE(m_page->form().state().emailCountdown, 0);
        QVERIFY(resend->isEnabled());
        // The label with the remaining time goes away with the countdown, so 00:00 is never left
        // standing on the page.
        QVERIFY(!child<QLabel>(m_page.get(), "loginVerificationCodeValidity")->isVisible());
        // Letters cannot be typed into the code field.
        QTest::keyClicks(code, u"12ab3456"_qs);
        // Each letter is refused by itself and typing goes on after it: the eight keys leave the
        // six digits 123456.
        QCOMPARE(code->text(), u"123456"_qs);
        QTest::mouseClick(child<QPushButton>(m_page.get(), "emailLoginButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 5000);
        const QJsonObject verify =
            authSignInBodyOf(porlu::test::requestsTo(m_server, "/auth/email-login/verify").value(0));
        QCOMPARE(verify.value(u"verificationCode"_qs).toString(), u"123456"_qs);
        // The address is remembered by a sign-in that worked, without the user ticking anything in
        // this test.
        QCOMPARE(
            runTask(ServiceLocator::instance().get<UserPreferences>().getSavedEmail()).value.value_or(std::nullopt),
            std::optional<QString>(u"bob@example.com"_qs));
    }

    void telegramRoadUpToTheVerifyRequest()
    {
        // init() has already set an empty method list; this call replaces it, and has to come
        // before the replies below because it clears them all.
        cannedDefaults(QString::fromUtf8(
            R"([{"type":"TELEGRAM_BOT","available":true,"telegramBot":{"botUsername":"porlu_bot"}}])"));
        const QString token = porlu::test::makeJwt(9);
        m_server.onJson("POST", "/auth/telegram-bot/generate-login-token",
                        "{\"success\":true,\"data\":{\"loginToken\":\"lt-1\",\"deepLink\":\"https://t.me/"
                        "your_bot_username?start=lt-1\"}}");
        m_server.onJson("POST", "/auth/telegram-bot/verify-code",
                        "{\"success\":true,\"data\":" + porlu::test::loginResultJson(9, token, u"USER"_qs) + "}");
        // The sign-in answer names only the role USER, while the profile gives the seller home
        // page. Ending on /seller therefore depends on the profile being read before the path is
        // chosen.
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(9, u"SELLER"_qs, u"SELLER"_qs));
        QVERIFY(openPage());
        auto *telegram = child<QPushButton>(m_page.get(), "telegramBotLoginButtonControl");
        QVERIFY(telegram->isVisible());
        QVERIFY(!child<QWidget>(m_page.get(), "walletConnectButton")->isVisible());
        QTest::mouseClick(telegram, Qt::LeftButton);
        // The dialog comes up after the server has handed out the login token, so it is polled
        // for. The token request and the opened address are then ready to be checked.
        QTRY_VERIFY_WITH_TIMEOUT(m_page->telegramDialog() != nullptr, 3000);
        // The placeholder bot name is replaced, and the bot opens outside the program.
        QCOMPARE(m_harness.launcher->opened.value(0), QUrl(u"https://t.me/porlu_bot?start=lt-1"_qs));
        const QJsonObject generate =
            authSignInBodyOf(porlu::test::requestsTo(m_server, "/auth/telegram-bot/generate-login-token").value(0));
        // Only the end is compared, since the first part of the address depends on the server's
        // base URL.
        QVERIFY(generate.value(u"redirectUri"_qs).toString().endsWith(u"/auth/telegram-bot/callback"_qs));
        TelegramVerificationCodeDialog *dialog = m_page->telegramDialog();
        // Three digits are refused without a request.
        QTest::keyClicks(dialog->codeField(), u"123"_qs);
        dialog->confirm();
        QCOMPARE(dialog->errorText(), std::optional<QString>(catalog().enterFourDigitVerificationCode()));
        QVERIFY(porlu::test::requestsTo(m_server, "/auth/telegram-bot/verify-code").isEmpty());
        // The field still holds 123 after the refusal, so one more digit makes 1234. Typing must
        // also take the error away, before the next confirm.
        QTest::keyClicks(dialog->codeField(), u"4"_qs);
        QVERIFY(!dialog->errorText());
        dialog->confirm();
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/seller"_qs, 5000);
        const QJsonObject verify =
            authSignInBodyOf(porlu::test::requestsTo(m_server, "/auth/telegram-bot/verify-code").value(0));
        QCOMPARE(verify.value(u"loginToken"_qs).toString(), u"lt-1"_qs);
        QCOMPARE(verify.value(u"verificationCode"_qs).toString(), u"1234"_qs);
        QTRY_VERIFY(m_page->telegramDialog() == nullptr);
        // The login token is good for one sign-in; once that is done the page must not keep it for
        // a later try.
        QVERIFY(!m_page->pendingTelegramToken());
    }

    // Escape or the window's button while a code is checked leave the dialog up for the check's outcome; an idle
    // Escape is a cancel and forgets the pending token.
    void theTelegramDialogStaysWhileItsCodeIsChecked_data()
    {
        QTest::addColumn<bool>("escape"); // else the window's close button
        QTest::newRow("escape") << true;
        QTest::newRow("window button") << false;
    }

    void theTelegramDialogStaysWhileItsCodeIsChecked()
    {
        QFETCH(bool, escape);
        cannedDefaults(QString::fromUtf8(
            R"([{"type":"TELEGRAM_BOT","available":true,"telegramBot":{"botUsername":"porlu_bot"}}])"));
        m_server.onJson("POST", "/auth/telegram-bot/generate-login-token",
                        "{\"success\":true,\"data\":{\"loginToken\":\"lt-2\",\"deepLink\":\"https://t.me/"
                        "your_bot_username?start=lt-2\"}}");
        porlu::test::CannedReply refused;
        refused.status = 400;
        refused.body = R"({"message":"Wrong code"})";
        // The refusal is held back, which keeps the check running for as long as the test needs to
        // try closing the dialog.
        refused.held = true;
        m_server.on("POST", "/auth/telegram-bot/verify-code", refused);
        QVERIFY(openPage());
        QTest::mouseClick(child<QPushButton>(m_page.get(), "telegramBotLoginButtonControl"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->telegramDialog() != nullptr, 3000);
        // A QPointer turns null when the dialog is destroyed. A plain pointer would dangle, and
        // the checks on whether the dialog is still there could not be made.
        QPointer<TelegramVerificationCodeDialog> dialog = m_page->telegramDialog();
        QTRY_VERIFY(dialog->isVisible());
        QTest::keyClicks(dialog->codeField(), u"1234"_qs);
        dialog->confirm();
        // Until the request has reached the server the check may not be under way, and Escape
        // could be taken for an ordinary cancel.
        QVERIFY(m_server.waitForHeldReplies(1));
        if (escape)
            QTest::keyClick(dialog.data(), Qt::Key_Escape);
        else
            dialog->close();
        // Deletes that closing the dialog may have put off are carried out now. Without this a
        // dialog marked for deletion would still exist on the next line, and the check would pass
        // for the wrong reason.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isVerifying());
        m_server.releaseHeldReplies();
        // The pointer is tested first on each round, so a dialog that closes while being polled
        // fails the check instead of crashing it.
        QTRY_VERIFY(dialog && !dialog->isVerifying());
        QVERIFY(dialog->isVisible());
        // The refusal shows in the dialog, for another code to be tried.
        QCOMPARE(dialog->errorText().value_or(u"(none)"_qs), catalog().operationFailed());
        // A wrong code does not use the login token up, so the token must still be pending for the
        // second attempt.
        QVERIFY(m_page->pendingTelegramToken());
        // Now idle, Escape cancels the flow.
        QTest::keyClick(dialog.data(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        QVERIFY(!m_page->pendingTelegramToken());
        // Neither the attempt to close nor the later cancel may send the code again.
        QCOMPARE(porlu::test::requestsTo(m_server, "/auth/telegram-bot/verify-code").size(), 1);
    }

    // The page is ready once its start-up loads are in, with the methods the server offers shown: after a
    // sign-out the router view keeps the window's look until then.
    void readyOnceTheOfferedMethodsAreIn()
    {
        porlu::test::CannedReply methods;
        methods.held = true;
        methods.body = R"({"success":true,"data":[{"type":"GOOGLE_OAUTH2","available":true}]})";
        m_server.on("GET", "/auth/login-methods", methods);
        // The steps of openPage() are repeated here because that helper waits for the page to be
        // ready, which cannot happen while the method list is held back.
        AppRouter &router = ServiceLocator::instance().get<AppRouter>();
        runTask(router.start());
        m_page = std::make_unique<LoginPage>(router, loginPageServices(ServiceLocator::instance()));
        int readies = 0;
        // Registered while the page is not ready yet, so the call has to be put off. The counter
        // shows that it comes neither early nor twice.
        m_page->whenReady([&readies] { ++readies; });
        m_page->resize(1200, 900);
        m_page->show();
        // Once the request waits at the server, the page is surely in the middle of its start-up,
        // and the two checks below mean something.
        QVERIFY(m_server.waitForHeldReplies(1));
        QVERIFY(!m_page->isReady());
        QCOMPARE(readies, 0);
        m_server.releaseHeldReplies();
        QTRY_VERIFY(m_page->isReady());
        QCOMPARE(readies, 1);
        QVERIFY(child<QWidget>(m_page.get(), "googleLoginButton")->isVisible());
        // The loading text has to make way for the buttons, so both are checked together.
        QVERIFY(!child<QWidget>(m_page.get(), "loginMethodsLoadingText")->isVisible());
    }

    void oauth2RoadFromAuthorizeToDeliveredCallback()
    {
        // The Google button shows only when the server offers the method, so the list has to be
        // set before the page opens.
        cannedDefaults(QString::fromUtf8(R"([{"type":"GOOGLE_OAUTH2","available":true}])"));
        const QString token = porlu::test::makeJwt(11);
        m_server.onJson("POST", "/auth/oauth2/authorize/google",
                        "{\"success\":true,\"data\":{\"authorizationUrl\":\"https://accounts.example.com/o/oauth2/"
                        "auth?client=1\"}}");
        cannedTokenExchange(token, 11);
        QVERIFY(openPage());
        QTest::mouseClick(child<QPushButton>(m_page.get(), "googleLoginButtonControl"), Qt::LeftButton);
        QTRY_COMPARE(m_harness.launcher->opened.size(), 1);
        QCOMPARE(m_harness.launcher->opened.first(), QUrl(u"https://accounts.example.com/o/oauth2/auth?client=1"_qs));
        const QJsonObject authorize =
            authSignInBodyOf(porlu::test::requestsTo(m_server, "/auth/oauth2/authorize/google").value(0));
        QCOMPARE(authorize.value(u"redirectUri"_qs).toString(), u"com.porlumarket.oauth://oauth2callback"_qs);
        QCOMPARE(authorize.value(u"platform"_qs).toString(), u"desktop"_qs);
        QCOMPARE(authorize.value(u"scope"_qs).toString(), u"openid email profile"_qs);
        const QString state = authorize.value(u"state"_qs).toString();
        // The state is made afresh by the client for every sign-in, so the test can check only its
        // form, 64 hexadecimal digits, and has to read the real value from the request to build
        // the callback.
        QVERIFY(QRegularExpression(u"^[0-9a-f]{64}$"_qs).match(state).hasMatch());

        // The browser hands the callback to the running program over the deep-link channel.
        const QString serverName = u"porlu-test-"_qs + QString::number(QCoreApplication::applicationPid());
        DeepLinkChannel channel(serverName);
        QVERIFY(channel.listen());
        // The link can be handed over only after the handler is connected to a listening channel,
        // hence this order.
        connectOAuth2DeepLinks(channel, oauth2CallbackServices(ServiceLocator::instance()));
        const QString callback = u"com.porlumarket.oauth://oauth2callback?tokenId=tid-1&state="_qs + state;
        // A second object of the same name plays the newly started program, which does not listen
        // but only passes its address on.
        DeepLinkChannel sender(serverName);
        QVERIFY(sender.sendToRunningInstance(callback));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/delivery"_qs, 5000);
        QCOMPARE(exchangedTokenId(), u"tid-1"_qs);
        QCOMPARE(m_harness.secure->value(u"auth_token"_qs), std::optional<QString>(token));
        // The same address a second time changes nothing: the channel reports it and hands it on to no one.
        porlu::test::MessageCapture::messages().clear();
        porlu::test::MessageCapture::install();
        // Repeating an address leaves the path and the tokens as they are, so the log line is the
        // one thing that tells when the second link has been dealt with. Only after it has
        // appeared does the count of exchanges below prove that no second one was made.
        QVERIFY(sender.sendToRunningInstance(callback));
        QTRY_VERIFY_WITH_TIMEOUT(porlu::test::MessageCapture::messages().join(u'\n').contains(
                                     u"OAuth2 callback already handled, ignored"_qs),
                                 5000);
        porlu::test::MessageCapture::uninstall();
        QCOMPARE(porlu::test::requestsTo(m_server, "/auth/oauth2/token/by-token-id").size(), 1);
    }

    void oauth2CallbackRefused_data()
    {
        QTest::addColumn<bool>("startSignIn");
        QTest::addColumn<QString>("stateSuffix");
        QTest::addColumn<int>("minutesLater");
        QTest::newRow("no sign-in pending") << false << QString() << 0;
        QTest::newRow("pending for more than 10 minutes") << true << QString() << 11;
    }

    void oauth2CallbackRefused()
    {
        QFETCH(bool, startSignIn);
        QFETCH(QString, stateSuffix);
        QFETCH(int, minutesLater);
        m_server.onJson("POST", "/auth/oauth2/authorize/google",
                        "{\"success\":true,\"data\":{\"authorizationUrl\":\"https://accounts.example.com/auth\"}}");
        // No exchange may be asked for in these rows. Should one be, this answer says so and the
        // request shows up in the check below.
        m_server.onJson("POST", "/auth/oauth2/token/by-token-id",
                        R"({"success":false,"message":"should not be asked"})");
        // A state that no sign-in has handed out, used when the row starts none.
        QString state = u"deadbeef"_qs;
        if (startSignIn) {
            // Starting the flow leaves the marker of a pending sign-in and sends the state to the
            // server, from where the test reads it back.
            QVERIFY(runTask(ServiceLocator::instance().get<OAuth2Service>().launchOAuth2Flow()).ok());
            state = authSignInBodyOf(porlu::test::requestsTo(m_server, "/auth/oauth2/authorize/google").value(0))
                        .value(u"state"_qs)
                        .toString();
        }
        // The clock the harness supplies is moved instead of waiting: 11 minutes add 660 seconds,
        // past the 10 minutes the row is named after.
        m_harness.pendingNow = m_harness.pendingNow.addSecs(minutesLater * 60);
        OAuth2CallbackHandler handler(oauth2CallbackServices(ServiceLocator::instance()));
        const auto outcome = runTask(handler.handleDesktopCallbackWithResult(
            u"com.porlumarket.oauth://oauth2callback?tokenId=tid-2&state="_qs + state + stateSuffix));
        QVERIFY(outcome.ok());
        // A refusal is not an error of the call: the task succeeds and the optional inside it is
        // empty. Both levels are checked, as a failed task would mean something else.
        QVERIFY(!outcome.value->has_value());
        QVERIFY(porlu::test::requestsTo(m_server, "/auth/oauth2/token/by-token-id").isEmpty());
        // The marker is gone: even the right state is refused afterwards.
        const auto again = runTask(handler.handleDesktopCallbackWithResult(
            u"com.porlumarket.oauth://oauth2callback?tokenId=tid-2&state="_qs + state));
        QVERIFY(!again.value->has_value());
    }

    // A link of another state is refused without touching the sign-in in progress, and the user is told; the
    // genuine link a moment later still signs in.
    void mismatchedCallbackLeavesThePendingSignIn()
    {
        const QString token = porlu::test::makeJwt(11);
        m_server.onJson("POST", "/auth/oauth2/authorize/google",
                        "{\"success\":true,\"data\":{\"authorizationUrl\":\"https://accounts.example.com/auth\"}}");
        cannedTokenExchange(token, 11);
        QVERIFY(runTask(ServiceLocator::instance().get<OAuth2Service>().launchOAuth2Flow()).ok());
        const QString state =
            authSignInBodyOf(porlu::test::requestsTo(m_server, "/auth/oauth2/authorize/google").value(0))
                .value(u"state"_qs)
                .toString();
        // The lambda below keeps a reference to this list, so the list is declared before the
        // services and the channel and outlives them.
        QStringList told;
        OAuth2CallbackServices services = oauth2CallbackServices(ServiceLocator::instance());
        services.showFailure = [&told](QString text) { told << text; };
        const QString serverName = u"porlu-mismatch-"_qs + QString::number(QCoreApplication::applicationPid());
        DeepLinkChannel channel(serverName);
        QVERIFY(channel.listen());
        connectOAuth2DeepLinks(channel, services);

        // Just the first digit is changed, to 1 if it was 0 and to 0 otherwise. The wrong state
        // keeps the length and form of a real one, so it can be refused only by comparing it with
        // the pending state.
        QString wrong = state;
        wrong[0] = wrong[0] == u'0' ? u'1' : u'0';
        QVERIFY(DeepLinkChannel(serverName)
                    .sendToRunningInstance(u"com.porlumarket.oauth://oauth2callback?tokenId=tid-x&state="_qs + wrong));
        // The message is the last visible effect of the refusal; once it has come, the checks that
        // nothing was exchanged and that the sign-in is still pending are not too early.
        QTRY_COMPARE_WITH_TIMEOUT(told, QStringList{catalog().oauthSignInLinkRefused()}, 5000);
        QVERIFY(porlu::test::requestsTo(m_server, "/auth/oauth2/token/by-token-id").isEmpty());
        // Empty results at either level count as not pending, so a failed lookup fails the test
        // too.
        QVERIFY(runTask(ServiceLocator::instance().get<OAuth2Service>().pending()->isPending()).value.value_or(false));

        QVERIFY(DeepLinkChannel(serverName)
                    .sendToRunningInstance(u"com.porlumarket.oauth://oauth2callback?tokenId=tid-1&state="_qs + state));
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/delivery"_qs, 5000);
        QCOMPARE(exchangedTokenId(), u"tid-1"_qs);
        // Still one message, the one for the wrong link: the genuine link signs in without a word.
        QCOMPARE(told.size(), 1);
    }

    // A callback the system handed over on the command line: main keeps it among the start-up links, and
    // the start-up check signs in with it and goes to the account's home.
    void oauth2CallbackGivenAtStartUp()
    {
        const QString token = porlu::test::makeJwt(12);
        m_server.onJson("POST", "/auth/oauth2/authorize/google",
                        "{\"success\":true,\"data\":{\"authorizationUrl\":\"https://accounts.example.com/auth\"}}");
        cannedTokenExchange(token, 12);
        // The flow has to be started first, because a callback counts only while a sign-in is
        // pending and must carry that sign-in's state.
        QVERIFY(runTask(ServiceLocator::instance().get<OAuth2Service>().launchOAuth2Flow()).ok());
        const QString state =
            authSignInBodyOf(porlu::test::requestsTo(m_server, "/auth/oauth2/authorize/google").value(0))
                .value(u"state"_qs)
                .toString();
        // The first link is no callback. It stands in front to show that the check looks through
        // all the links and passes over those it does not know.
        porlu::config::StartupLinks::setLinks(
            {u"https://porlu.example/elsewhere"_qs,
             u"com.porlumarket.oauth://oauth2callback?tokenId=tid-3&state="_qs + state});
        const auto checked =
            runTask(checkOAuth2CallbackAndNavigate(oauth2CallbackServices(ServiceLocator::instance())));
        // The links belong to the whole program, not to the harness. They are emptied before the
        // first check, so that a failure cannot hand this callback to a later test.
        porlu::config::StartupLinks::setLinks({});
        QVERIFY(checked.ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/delivery"_qs, 5000);
        QCOMPARE(exchangedTokenId(), u"tid-3"_qs);
        QCOMPARE(m_harness.secure->value(u"auth_token"_qs), std::optional<QString>(token));
    }

    // The authorisation page comes from the server: an https address, or an http one on this machine's loopback
    // (a server of the user's own, such as the sandbox); anything else opens nothing.
    void authorisationPageOpensOverHttpsOrLoopbackHttp_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << u"https://accounts.example.com/auth?x=1"_qs << true;
        QTest::newRow("http on 127.0.0.1") << u"http://127.0.0.1:8080/oauth2/google/authorize?request=a"_qs << true;
        QTest::newRow("http on localhost") << u"http://localhost:8080/consent"_qs << true;
        QTest::newRow("http on ::1") << u"http://[::1]:8080/consent"_qs << true;
        QTest::newRow("http elsewhere") << u"http://accounts.example.com/auth"_qs << false;
        // The whole host must match a loopback name. This one merely starts like one and belongs
        // to another machine, which a test on the beginning of the text would let through.
        QTest::newRow("http on a name that begins with 127.0.0.1") << u"http://127.0.0.1.example.com/auth"_qs << false;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
    }

    void authorisationPageOpensOverHttpsOrLoopbackHttp()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        m_server.onJson("POST", "/auth/oauth2/authorize/google",
                        "{\"success\":true,\"data\":{\"authorizationUrl\":\"" + address.toUtf8() + "\"}}");
        const auto launched = runTask(ServiceLocator::instance().get<OAuth2Service>().launchOAuth2Flow());
        // An address that may not be opened fails the flow as a whole, so the caller hears of it
        // instead of waiting for a browser that never comes.
        QCOMPARE(launched.ok(), opened);
        // The launcher records each address it is given. For a refused one the list must be empty,
        // which shows that the check is made before the launch.
        QCOMPARE(m_harness.launcher->opened, opened ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
    }

    // A callback that does not sign in says so in words, whether it came on the command line or over the channel:
    // the provider's refusal (an "error" in the address) or a token the server did not take.
    void failedCallbackIsToldInWords_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("overChannel");
        QTest::addColumn<QString>("words");
        QTest::newRow("refused, at start-up") << u"error=access_denied"_qs << false << catalog().oauthSignInRefused();
        QTest::newRow("refused, over the channel")
            << u"error=access_denied"_qs << true << catalog().oauthSignInRefused();
        QTest::newRow("token not taken, at start-up") << u"tokenId=tid-9"_qs << false << catalog().oauthSignInFailed();
        QTest::newRow("token not taken, over the channel")
            << u"tokenId=tid-9"_qs << true << catalog().oauthSignInFailed();
    }

    void failedCallbackIsToldInWords()
    {
        QFETCH(QString, query);
        QFETCH(bool, overChannel);
        QFETCH(QString, words);
        m_server.onJson("POST", "/auth/oauth2/authorize/google",
                        "{\"success\":true,\"data\":{\"authorizationUrl\":\"https://accounts.example.com/auth\"}}");
        // Only the rows with a token get as far as this answer; in the others the provider's error
        // leaves nothing to exchange.
        m_server.onJson("POST", "/auth/oauth2/token/by-token-id", R"({"success":false,"message":"invalid_token_id"})",
                        400);
        QVERIFY(runTask(ServiceLocator::instance().get<OAuth2Service>().launchOAuth2Flow()).ok());
        const QString state =
            authSignInBodyOf(porlu::test::requestsTo(m_server, "/auth/oauth2/authorize/google").value(0))
                .value(u"state"_qs)
                .toString();
        // The state is the right one in every row, so the failure comes from the query and not
        // from a mismatch, which has a text of its own.
        const QString link = u"com.porlumarket.oauth://oauth2callback?"_qs + query + u"&state="_qs + state;
        QStringList told;
        OAuth2CallbackServices services = oauth2CallbackServices(ServiceLocator::instance());
        services.showFailure = [&told](QString text) { told << text; };
        const QString pathBefore = currentPath();
        if (overChannel) {
            const QString serverName = u"porlu-failure-"_qs + QString::number(QCoreApplication::applicationPid());
            DeepLinkChannel channel(serverName);
            QVERIFY(channel.listen());
            connectOAuth2DeepLinks(channel, services);
            QVERIFY(DeepLinkChannel(serverName).sendToRunningInstance(link));
            // Over the channel the link is handled later by the event loop, so the message is
            // polled for. In the other branch the task has run to its end and the list can be
            // compared at once.
            QTRY_COMPARE_WITH_TIMEOUT(told, QStringList{words}, 5000);
        } else {
            porlu::config::StartupLinks::setLinks({link});
            const auto checked = runTask(checkOAuth2CallbackAndNavigate(services));
            porlu::config::StartupLinks::setLinks({});
            QVERIFY(checked.ok());
            QCOMPARE(told, QStringList{words});
        }
        // A failed callback must leave the user where they were and store no token.
        QCOMPARE(currentPath(), pathBefore);
        QVERIFY(!m_harness.secure->value(u"auth_token"_qs));
    }

    // Credentials are blamed only when the server refuses them; a failed server or connection is told as such.
    void failuresShowThePartsTexts_data()
    {
        QTest::addColumn<int>("status"); // 0: the server is not listening
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("requests"); // sign-in requests the retry rule allows; -1: not counted
        const auto &l = catalog();
        // The server's message is in Chinese while the page is in English, so the text shown must
        // come from the catalogue and not from the answer.
        QTest::newRow("401 with a message")
            << 401 << QByteArray(R"({"code":"BAD_CREDENTIALS","message":"用戶名或密碼錯誤"})")
            << QByteArray("application/json") << l.pleaseCheckUsernameAndPassword() << 1;
        // A gateway answers in HTML, not JSON. The status alone has to be enough to choose the
        // text and to ask again, three requests in all.
        QTest::newRow("HTML 502") << 502 << QByteArray("<html><body><h1>502 Bad Gateway</h1></body></html>")
                                  << QByteArray("text/html") << l.serverErrorTryAgainLater() << 3;
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"Internal Server Error"})")
                             << QByteArray("application/json") << l.serverErrorTryAgainLater() << 3;
        // An answer that cannot be read is no server status: the retry rule does not ask again.
        QTest::newRow("truncated JSON") << 200 << QByteArray("{\"token\":\"eyJhbGciOiJIUzI1NiJ9.ey")
                                        << QByteArray("application/json") << l.serverErrorTryAgainLater() << 1;
        // A 200 without a session is the server's fault: the credentials are not what failed.
        QTest::newRow("200 without a token")
            << 200 << QByteArray(R"({"refreshToken":"r","userId":7,"username":"alice"})")
            << QByteArray("application/json") << l.serverErrorTryAgainLater() << 1;
        QTest::newRow("200 with a null token") << 200 << QByteArray(R"({"token":null,"userId":7})")
                                               << QByteArray("application/json") << l.serverErrorTryAgainLater() << 1;
        QTest::newRow("200 with an empty token") << 200 << QByteArray(R"({"token":"","refreshToken":"r","userId":7})")
                                                 << QByteArray("application/json") << l.serverErrorTryAgainLater() << 1;
        QTest::newRow("200 with an empty body")
            << 200 << QByteArray() << QByteArray("application/json") << l.serverErrorTryAgainLater() << 1;
        QTest::newRow("200 with a JSON null")
            << 200 << QByteArray("null") << QByteArray("application/json") << l.serverErrorTryAgainLater() << 1;
        // With the server not listening there is nothing that could record a request, hence the
        // -1.
        QTest::newRow("connection refused") << 0 << QByteArray() << QByteArray() << l.refundOfferNetworkFailed() << -1;
    }

    void failuresShowThePartsTexts()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, shown);
        QFETCH(int, requests);
        porlu::test::CannedReply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = contentType;
        // Not listening refuses new connections; the one the page already holds is dropped unanswered.
        reply.closeAbruptly = status == 0;
        m_server.on("POST", "/auth/login", reply);
        // The server holds no session for this client: whatever asks for one after the answer is refused.
        m_server.onJson("POST", "/auth/refresh-token", R"({"code":"UNAUTHORIZED","message":"Unauthorized"})", 401);
        m_server.onJson("GET", "/auth/me", R"({"code":"UNAUTHORIZED","message":"Unauthorized"})", 401);
        // The page opens while the server still answers, even in the row without a connection,
        // because its start-up loads have to succeed for the form to be usable.
        QVERIFY(openPage());
        usePasswordForm();
        typePassword(u"alice"_qs, u"wrong"_qs);
        // Stopped as late as possible, after the typing, so that the sign-in request is the one
        // that meets the closed server.
        if (status == 0)
            m_server.stopListening();
        // The count of sign-in requests below starts here.
        m_server.clearRequests();
        QTest::mouseClick(child<QPushButton>(m_page.get(), "loginButton"), Qt::LeftButton);
        auto *error = child<QLabel>(m_page.get(), "errorMessageText");
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(m_page.get(), "errorMessageContainer")->isVisible(), 5000);
        // Listening starts again before the texts are compared, so that a wrong text in this row
        // does not leave the following tests without a server.
        if (status == 0)
            QVERIFY(m_server.listen());
        QCOMPARE(error->text(), shown);
        // By the time the error is on show the retries are over, so the number is final: 3 for the
        // server errors 500 and 502, 1 for a refusal or an answer that cannot be used.
        if (requests >= 0)
            QCOMPARE(porlu::test::requestsTo(m_server, "/auth/login").size(), requests);
        // No session was given: none is refreshed or read.
        QVERIFY(porlu::test::requestsTo(m_server, "/auth/refresh-token").isEmpty());
        QVERIFY(porlu::test::requestsTo(m_server, "/auth/me").isEmpty());
        QVERIFY(!m_page->form().state().isLoading);
        QCOMPARE(currentPath(), u"/login"_qs);
        // A half-finished sign-in must leave nothing behind: no token, no user id and no
        // authenticated state.
        QVERIFY(!m_harness.secure->contains(u"auth_token"_qs));
        QVERIFY(!m_harness.store->containsKey(u"user_id"_qs));
        QVERIFY(!ServiceLocator::instance().get<AuthState>().isAuthenticated());
    }

    // The error line has its place before it shows: a refused sign-in moves neither field, so a click aimed at
    // the password field still lands on it.
    void aRefusalMovesNoField()
    {
        porlu::test::CannedReply reply;
        reply.status = 401;
        reply.body = R"({"code":"BAD_CREDENTIALS","message":"wrong"})";
        reply.contentType = "application/json";
        m_server.on("POST", "/auth/login", reply);
        QVERIFY(openPage());
        usePasswordForm();
        typePassword(u"alice"_qs, u"wrong"_qs);
        QWidget *user = child<AppTextField>(m_page.get(), "usernameField");
        QWidget *password = child<AppTextField>(m_page.get(), "passwordField");
        // Positions are taken relative to the page and not to the parent, so a shift of a
        // surrounding container is noticed as well as a move within it.
        const auto place = [this](QWidget *field) {
            return QRect(field->mapTo(m_page.get(), QPoint()), field->size());
        };
        // Pending layout work is done first. A position read before that could change later
        // without the error line having anything to do with it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect userBefore = place(user);
        const QRect passwordBefore = place(password);
        QTest::mouseClick(child<QPushButton>(m_page.get(), "loginButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(m_page.get(), "errorMessageContainer")->isVisible(), 5000);
        // The same again after the error has appeared, or a move still waiting in the queue would
        // go unseen.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(place(user), userBefore);
        QCOMPARE(place(password), passwordBefore);
        // The error box stands where its place was kept, above the fields.
        QWidget *error = child<QWidget>(m_page.get(), "errorMessageContainer");
        QVERIFY(place(error).bottom() < userBefore.top());
    }

    // After too many wrong passwords the server refuses sign-ins for a while (429 with Retry-After): the page
    // says so and when to try again, asks once, and blames neither the server nor the password.
    void lockoutSaysWhenToTryAgain_data()
    {
        QTest::addColumn<QByteArray>("retryAfter"); // empty: no Retry-After
        QTest::addColumn<QString>("shown");
        const auto &l = catalog();
        // Seconds become whole minutes and are rounded up, so the user is not told to come back
        // too soon: 300 gives 5, 61 gives 2 and 12 gives 1.
        QTest::newRow("five minutes") << QByteArray("300") << l.loginTooManyAttemptsTryAgainIn(5);
        QTest::newRow("a minute and a second rounds up") << QByteArray("61") << l.loginTooManyAttemptsTryAgainIn(2);
        QTest::newRow("seconds are a minute") << QByteArray("12") << l.loginTooManyAttemptsTryAgainIn(1);
        QTest::newRow("no Retry-After") << QByteArray() << l.emailCodeRateLimited();
    }

    void lockoutSaysWhenToTryAgain()
    {
        QFETCH(QByteArray, retryAfter);
        QFETCH(QString, shown);
        porlu::test::CannedReply reply;
        reply.status = 429;
        // The message speaks of 300 seconds in every row. Since the rows expect 5, 2, 1 or no
        // minutes at all, the figure has to come from the header and not from this text.
        reply.body =
            QByteArray(R"({"code":"TOO_MANY_ATTEMPTS","message":"Too many wrong attempts. Try again in 300 seconds"})");
        reply.contentType = QByteArray("application/json");
        // An empty value in the row stands for a reply without the header, which is not the same
        // as a header with nothing in it.
        if (!retryAfter.isEmpty())
            reply.headers.append({QByteArray("Retry-After"), retryAfter});
        m_server.on("POST", "/auth/login", reply);
        QVERIFY(openPage());
        usePasswordForm();
        typePassword(u"alice"_qs, u"wrong"_qs);
        m_server.clearRequests();
        QTest::mouseClick(child<QPushButton>(m_page.get(), "loginButton"), Qt::LeftButton);
        auto *error = child<QLabel>(m_page.get(), "errorMessageText");
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(m_page.get(), "errorMessageContainer")->isVisible(), 5000);
        QCOMPARE(error->text(), shown);
        QVERIFY(error->text() != catalog().serverErrorTryAgainLater());
        // Asking again during a lockout would be refused just the same, so a 429 is not retried
        // the way a 500 is.
        QCOMPARE(porlu::test::requestsTo(m_server, "/auth/login").size(), 1);
        QVERIFY(!m_page->form().state().isLoading);
        QVERIFY(!ServiceLocator::instance().get<AuthState>().isAuthenticated());
    }

    // A sign-in answered with a redirect to another server sends the password nowhere else and says why it
    // failed.
    void signInRedirectedToAnotherServerKeepsThePassword()
    {
        // A second loopback address makes this another host and not just another port. The server
        // listens from its construction, which the next line checks.
        porlu::test::FakeMarketplaceServer other(u"127.0.0.2"_qs);
        QVERIFY(other.isListening());
        // It would grant the sign-in if it were asked, so a client that followed the redirect
        // would fail the checks at the end.
        other.onJson("POST", "/auth/login", R"({"token":"t"})");
        porlu::test::CannedReply reply;
        // A 307 keeps the method and the body, so following it would send the same POST, password
        // included, to the other server.
        reply.status = 307;
        reply.headers = {{"Location", other.url(u"/auth/login"_qs).toEncoded()}};
        m_server.on("POST", "/auth/login", reply);
        QVERIFY(openPage());
        usePasswordForm();
        typePassword(u"alice"_qs, u"secret-password"_qs);
        m_server.clearRequests();
        QTest::mouseClick(child<QPushButton>(m_page.get(), "loginButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(m_page.get(), "errorMessageContainer")->isVisible(), 5000);
        QCOMPARE(child<QLabel>(m_page.get(), "errorMessageText")->text(), catalog().serverAnsweredWithRedirect());
        QVERIFY(!porlu::test::requestsTo(m_server, "/auth/login").isEmpty());
        // This is the check that matters: no request of any kind reached the other server, not
        // even one without the password.
        QCOMPARE(other.requests().size(), 0);
        QVERIFY(!m_harness.secure->contains(u"auth_token"_qs));
    }

    // A huge error body: every log line holds at most a preview of it, and the sign-in asks as often as the
    // retry rule says (a refusal once, a server failure three times).
    void hugeErrorBodiesStayOutOfTheLog_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        QTest::newRow("500") << 500 << 3;
        QTest::newRow("401") << 401 << 1;
    }

    void hugeErrorBodiesStayOutOfTheLog()
    {
        QFETCH(int, status);
        QFETCH(int, requests);
        // Digits of a server status inside a refusal's body must not make it a retried failure.
        const QByteArray filler = QByteArray("502 q").repeated(2 * 1024 * 1024 / 5);
        m_server.onJson("POST", "/auth/login", "{\"message\":\"" + filler + "\"}", status);
        QVERIFY(openPage());
        usePasswordForm();
        typePassword(u"alice"_qs, u"pw"_qs);
        m_server.clearRequests();
        // The logger is configured before the capture begins, so that the limits under test are in
        // force for the lines collected.
        LoggerConfig::configure();
        LogCapture capture;
        QTest::mouseClick(child<QPushButton>(m_page.get(), "loginButton"), Qt::LeftButton);
        // Twice the usual time, since the large body is sent up to three times.
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(m_page.get(), "errorMessageContainer")->isVisible(), 10000);
        const QStringList lines = capture.take();
        QCOMPARE(porlu::test::requestsTo(m_server, "/auth/login").size(), requests);
        QVERIFY(!lines.isEmpty());
        const QString unit = u"502 q"_qs;
        qsizetype longest = 0;
        for (const QString &line : lines) {
            // The limit is for the logged record; the 64 characters on top leave room for what is
            // written around it. Only the start of a line that is too long is printed on failure.
            QVERIFY2(line.size() <= kLogRecordChars + 64, qPrintable(line.left(200)));
            // The longest run of the body in any line is a preview of it.
            for (qsizetype at = line.indexOf(unit); at >= 0;) {
                // Walks over one unbroken run of the unit, five characters at a time, then goes on
                // searching behind it. Three units in a row give a run of 15. Near the end of the
                // line mid() returns a shorter piece, which is unequal to the unit and ends the
                // walk.
                qsizetype end = at;
                while (QStringView(line).mid(end, unit.size()) == unit)
                    end += unit.size();
                longest = std::max(longest, end - at);
                at = line.indexOf(unit, end);
            }
        }
        // Without this the test would also pass when the body was not logged at all and there was
        // nothing to measure.
        QVERIFY2(longest > 0, "the failure is logged");
        QVERIFY2(longest <= kLogPreviewChars, qPrintable(QString::number(longest)));
    }

    void wrongEmailCodeShowsTheCodeText()
    {
        m_server.onJson("POST", "/auth/email-login/send-code", R"({"success":true})");
        // The server's English sentence is recognised as a wrong code, and the page shows its own
        // catalogue text for it.
        m_server.onJson("POST", "/auth/email-login/verify", R"({"message":"Invalid verification code"})", 400);
        QVERIFY(openPage());
        QTest::keyClicks(child<AppTextField>(m_page.get(), "emailField")->lineEdit(), u"bob@example.com"_qs);
        QTest::mouseClick(child<QPushButton>(m_page.get(), "sendVerificationCodeButton"), Qt::LeftButton);
        auto *code = child<AppTextField>(m_page.get(), "verificationCodeField")->lineEdit();
        QTRY_VERIFY(code->isVisible());
        QTest::keyClicks(code, u"000000"_qs);
        QTest::mouseClick(child<QPushButton>(m_page.get(), "emailLoginButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>(m_page.get(), "errorMessageText")->text(), catalog().emailCodeInvalid(),
                                  5000);
        QCOMPARE(code->text(), QString()); // a wrong code is cleared for the next try
    }

    // An answer that does not name the account is no sign-in: nothing is stored and the page says it failed.
    void emailCodeAnswerWithoutTheAccountFails_data()
    {
        QTest::addColumn<QByteArray>("answer");
        const QByteArray token = porlu::test::makeJwt(7).toUtf8();
        // The id inside userInfo must not stand in for the missing userId, although it names the
        // same account.
        QTest::newRow("no userId") << QByteArray(R"({"token":")" + token + R"(","refreshToken":"r-7",)"
                                                 + R"("userInfo":{"id":7,"role":"USER"}})");
        QTest::newRow("userId null") << QByteArray(R"({"token":")" + token + R"(","userId":null})");
        // Zero is a number but no account, so it is treated like a missing id.
        QTest::newRow("userId 0") << QByteArray(R"({"token":")" + token + R"(","userId":0})");
    }
    void emailCodeAnswerWithoutTheAccountFails()
    {
        QFETCH(QByteArray, answer);
        m_server.onJson("POST", "/auth/email-login/send-code", R"({"success":true})");
        m_server.onJson("POST", "/auth/email-login/verify", answer);
        // The profile could be read if the page tried, so the failure has to come from the sign-in
        // answer itself and not from a second request going wrong.
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(7, u"USER"_qs));
        QVERIFY(openPage());
        QTest::keyClicks(child<AppTextField>(m_page.get(), "emailField")->lineEdit(), u"bob@example.com"_qs);
        QTest::mouseClick(child<QPushButton>(m_page.get(), "sendVerificationCodeButton"), Qt::LeftButton);
        auto *code = child<AppTextField>(m_page.get(), "verificationCodeField")->lineEdit();
        QTRY_VERIFY(code->isVisible());
        QTest::keyClicks(code, u"123456"_qs);
        QTest::mouseClick(child<QPushButton>(m_page.get(), "emailLoginButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(child<QWidget>(m_page.get(), "errorMessageContainer")->isVisible(), 5000);
        QCOMPARE(child<QLabel>(m_page.get(), "errorMessageText")->text(), catalog().operationFailed());
        QVERIFY(!m_page->form().state().isLoading);
        QCOMPARE(currentPath(), u"/login"_qs);
        // The answers do carry a token. It must not be stored before the account is known, or the
        // next start would find a session that belongs to no user.
        QVERIFY(!m_harness.secure->contains(u"auth_token"_qs));
        QVERIFY(!m_harness.secure->contains(u"refresh_token"_qs));
        QVERIFY(!m_harness.store->containsKey(u"user_id"_qs));
        QVERIFY(!ServiceLocator::instance().get<AuthState>().isAuthenticated());
    }

    void passkeyAndWalletEntryPointsOnTheDesktop()
    {
        QVERIFY(openPage());
        // Neither is offered on screen, whatever the server lists.
        QVERIFY(!child<QWidget>(m_page.get(), "passkeyLoginButton")->isVisible());
        QVERIFY(!child<QWidget>(m_page.get(), "walletConnectButton")->isVisible());
        auto *error = child<QLabel>(m_page.get(), "errorMessageText");
        // Options from the server, then the desktop refuses the ceremony.
        m_server.onJson("POST", "/auth/passkey/login/options", R"({"requestId":"r1","publicKey":{"challenge":"c"}})");
        // The button is hidden, so the method is called directly. The server's options are
        // answered properly, which leaves the desktop itself as the cause of the failure.
        m_page->passkeyLogin();
        QTRY_VERIFY(!m_page->form().state().isLoading);
        // Just the beginning is compared, so details that follow the sentence do not matter.
        QVERIFY(error->text().startsWith(u"This browser, device, or URL does not support Passkey"_qs));
        // An unknown passkey offers a new account; choosing another method leaves the page idle.
        m_server.onJson("POST", "/auth/passkey/login/options",
                        R"({"code":"PASSKEY_CREDENTIAL_NOT_FOUND","message":"unknown passkey"})", 404);
        // The reply above was set again for the same path, so the same call now takes the other
        // branch: the code for an unknown passkey opens a dialog and shows no error line.
        m_page->passkeyLogin();
        QTRY_VERIFY(m_page->passkeyAccountDialog() != nullptr);
        // Waiting for the user's choice is not loading; the page must be usable again once the
        // dialog is closed.
        QVERIFY(!m_page->form().state().isLoading);
        QTest::mouseClick(
            m_page->passkeyAccountDialog()->findChild<QPushButton *>(u"passkeyCreateAccountCancelButton"_qs),
            Qt::LeftButton);
        QTRY_VERIFY(m_page->passkeyAccountDialog() == nullptr);
        QVERIFY(!m_page->form().state().isLoading);
        // The error of the first attempt must be gone as well, not just left without a new one.
        QVERIFY(!m_page->form().state().errorMessage);
        // The wallet handshake fails at once.
        m_page->walletLogin();
        QTRY_COMPARE(error->text(), catalog().walletConnectUnsupportedPlatform());
        QVERIFY(!m_page->form().state().isLoading);
    }

    void signOutClearsTheSessionAndReturnsToLogin()
    {
        const QString token = porlu::test::makeJwt(42);
        m_server.onJson("POST", "/auth/login", porlu::test::loginResultJson(42, token, u"USER"_qs));
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(42, u"USER"_qs));
        QVERIFY(openPage());
        usePasswordForm();
        typePassword(u"alice"_qs, u"s3cret"_qs);
        QTest::mouseClick(child<QPushButton>(m_page.get(), "loginButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 5000);
        // The stream must be up before signing out, or the check that it is down afterwards would
        // prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(m_harness.streams->isConnected(), 3000);
        // The background profile refresh has asked for the profile and stored it.
        QTRY_VERIFY_WITH_TIMEOUT(!porlu::test::requestsTo(m_server, "/auth/me").isEmpty(), 5000);
        // Waiting for the stored profile serves two ends: its removal can be shown below, and the
        // background refresh has no write left that could put it back after the sign-out.
        QTRY_VERIFY_WITH_TIMEOUT(m_harness.store->containsKey(u"userinfo"_qs), 5000);
        m_server.clearRequests();

        // Sign-out is reached through the handler and not through a button, since the signed-in
        // pages are not built here.
        QVERIFY(runTask(Unified403Handler::handle403Error(nullptr, false)).ok());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/login"_qs, 3000);
        const auto logout = porlu::test::requestsTo(m_server, "/auth/logout");
        QCOMPARE(logout.size(), 1);
        // The logout request still carries the old token, so it must be sent before the tokens and
        // the shared header are cleared.
        QCOMPARE(logout.first().header("Authorization"), ("Bearer " + token).toUtf8());
        QVERIFY(!m_harness.secure->contains(u"auth_token"_qs));
        QVERIFY(!m_harness.secure->contains(u"refresh_token"_qs));
        QVERIFY(!m_harness.store->containsKey(u"user_id"_qs));
        QVERIFY(!m_harness.store->containsKey(u"userinfo"_qs));
        // The header lives in the shared client and not in the stores, so clearing the stores
        // alone would leave later requests signed.
        QVERIFY(!porlu::api::ApiClient::defaultApiClient().defaultHeaderMap().contains(u"Authorization"_qs));
        QVERIFY(!m_harness.streams->isConnected());
        QVERIFY(m_harness.streams->disconnects >= 1);
        // The next request goes out without a bearer header.
        m_server.clearRequests();
        auto &notifications = ServiceLocator::instance().get<porlu::api::MemberNotificationsApi>();
        QVERIFY(runTask(notifications.getNotificationsWithHttpInfo(10)).ok());
        QVERIFY(!porlu::test::requestsTo(m_server, "/notifications/list").value(0).hasHeader("Authorization"));
    }

    void rendersTheSignInPageInEveryLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << u"en"_qs;
        QTest::newRow("zh_TW") << u"zh_TW"_qs;
        QTest::newRow("zh") << u"zh"_qs;
        QTest::newRow("th") << u"th"_qs;
    }

    void rendersTheSignInPageInEveryLanguage()
    {
        QFETCH(QString, locale);
        cannedDefaults(QString::fromUtf8(
            R"([{"type":"GOOGLE_OAUTH2","available":true},{"type":"TELEGRAM_BOT","available":true}])"));
        // The language is set before the page is built, so its texts are made in that language
        // from the start and no switch is involved.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        const AppThemeData theme = AppTheme::lightTheme();
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        QVERIFY(openPage());
        const QString expected = porlu::l10n::catalogue().sendVerificationCode();
        QCOMPARE(child<QPushButton>(m_page.get(), "sendVerificationCodeButton")->text(), expected);
        const QString dir = QCoreApplication::applicationDirPath() + u"/auth_renders"_qs;
        QVERIFY(QDir().mkpath(dir));
        const QString file = dir + u"/login_page_"_qs + locale + u".png"_qs;
        QVERIFY(m_page->grab().save(file));
        // The page is 1200 wide; the lower limit leaves room for scaling and for a size the window
        // system adjusts.
        QVERIFY(QImage(file).width() >= 1000);
        qApp->setStyleSheet(QString());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // The page's monochrome symbols follow a theme change: light on the dark theme, dark on the light one,
    // read from the pixels they draw against the page's window colour.
    void symbolsFollowTheTheme_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("dark");
        // The list mixes two kinds of widget, labels with a pixmap and a button with an icon,
        // which is why the test reads each in its own way.
        for (const char *symbol : {"loginLogo", "autoRegisterNoticeIcon", "passwordVisibilityToggle"}) {
            QTest::addRow("%s, dark", symbol) << QString::fromLatin1(symbol) << true;
            QTest::addRow("%s, light", symbol) << QString::fromLatin1(symbol) << false;
        }
    }

    void symbolsFollowTheTheme()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, dark);
        const auto apply = [](const AppThemeData &theme) {
            qApp->setPalette(theme.palette());
            porlu::core::applyAppTheme(theme);
        };
        // The theme belongs to the application. The guard takes it off again when a check returns
        // early too, so that the next row starts plain.
        const auto plain = qScopeGuard([] {
            qApp->setStyleSheet(QString());
            qApp->setPalette(QPalette());
        });
        // Built in the other theme, then switched while open.
        apply(dark ? AppTheme::lightTheme() : AppTheme::darkTheme());
        QVERIFY(openPage());
        QWidget *widget = m_page->findChild<QWidget *>(symbol);
        QVERIFY(widget);
        // The picture is fetched again on each call, since a theme change replaces the pixmap and
        // one kept from before would still show the old colour.
        const auto drawn = [widget] {
            if (auto *button = qobject_cast<QToolButton *>(widget))
                return button->icon().pixmap(button->iconSize()).toImage();
            return qobject_cast<QLabel *>(widget)->pixmap().toImage();
        };
        const int before = symbolLightness(drawn());
        QVERIFY(before >= 0);
        apply(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        const int window = m_page->palette().color(QPalette::Window).lightness();
        // Makes sure that the theme itself has changed: on a scale up to 255 the window must lie
        // above 128 in the light theme and not above it in the dark one.
        QCOMPARE(window > 128, !dark);
        if (dark)
            QTRY_VERIFY2(symbolLightness(drawn()) > window + 100,
                         qPrintable(QString::number(symbolLightness(drawn()))));
        else
            QTRY_VERIFY2(symbolLightness(drawn()) < window - 100,
                         qPrintable(QString::number(symbolLightness(drawn()))));
        // The comparison with the first value rules out a symbol that contrasts with both windows
        // without ever being redrawn.
        QVERIFY(symbolLightness(drawn()) != before);
    }

    // The typed text and the leading symbol of a field follow a theme change too.
    void fieldsFollowTheTheme()
    {
        const auto plain = qScopeGuard([] {
            qApp->setStyleSheet(QString());
            qApp->setPalette(QPalette());
        });
        // Only the palette is set here and no style sheet, so the colours have to follow the
        // palette change by itself.
        qApp->setPalette(AppTheme::lightTheme().palette());
        QVERIFY(openPage());
        auto *field = child<AppTextField>(m_page.get(), "emailField");
        // Copied before the switch; it is compared with its own limit further down, where the
        // light theme's text must be dark.
        const QColor lightText = field->lineEdit()->palette().color(QPalette::Text);
        qApp->setPalette(AppTheme::darkTheme().palette());
        // The new palette may reach the field through the event loop, so it is polled. Text above
        // 150 is light enough for a dark field.
        QTRY_VERIFY(field->lineEdit()->palette().color(QPalette::Text).lightness() > 150);
        QVERIFY(lightText.lightness() < 100);
        QTRY_VERIFY(symbolLightness(field->findChild<IconLabel *>()->pixmap().toImage()) > 100);
    }

    // The second form's field symbols are drawn once the form shows, not while it waits hidden, and are there
    // when the user switches to it.
    void passwordFormSymbolsDrawnWhenShown()
    {
        QVERIFY(openPage());
        QList<IconLabel *> symbols;
        for (const char *name : {"usernameField", "passwordField"}) {
            auto *symbol = child<AppTextField>(m_page.get(), name)->findChild<IconLabel *>();
            QVERIFY(symbol);
            // The page is ready at this point and the form has still not been shown, so a pixmap
            // here would mean that drawing was done for nothing.
            QVERIFY(symbol->pixmap().isNull());
            symbols << symbol;
        }
        // Returns once the form is visible, so the symbols are looked at without another wait:
        // they have to be there at the same moment as the form.
        usePasswordForm();
        for (IconLabel *symbol : std::as_const(symbols)) {
            QVERIFY(symbol->isVisible());
            // A pixmap alone is not enough; at least one pixel in it must be mostly opaque.
            QVERIFY(symbolLightness(symbol->pixmap().toImage()) >= 0);
        }
    }

    // A sign-in method's button takes its symbol when the server offers the method; one never offered draws none.
    void offeredMethodsTakeTheirSymbols_data()
    {
        QTest::addColumn<QString>("methods");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("notOffered");
        QTest::newRow("google") << u"[{\"type\":\"GOOGLE_OAUTH2\",\"available\":true}]"_qs
                                << u"googleLoginButtonControl"_qs << u"telegramBotLoginButtonControl"_qs;
        QTest::newRow("telegram") << u"[{\"type\":\"TELEGRAM_BOT\",\"available\":true}]"_qs
                                  << u"telegramBotLoginButtonControl"_qs << u"googleLoginButtonControl"_qs;
    }

    void offeredMethodsTakeTheirSymbols()
    {
        QFETCH(QString, methods);
        QFETCH(QString, offered);
        QFETCH(QString, notOffered);
        // Replaces the empty list from init() and must come before the page opens, as the page
        // asks for the methods during its start-up.
        cannedDefaults(methods);
        QVERIFY(openPage());
        auto *shown = m_page->findChild<QPushButton *>(offered);
        QVERIFY(shown);
        QTRY_VERIFY(shown->isVisible());
        // The icon is drawn at the size the button uses and must contain visible pixels, so an
        // icon object without a picture is caught.
        QVERIFY(symbolLightness(shown->icon().pixmap(shown->iconSize()).toImage()) >= 0);
        // The wallet button is checked in both rows, since neither list offers it. Such buttons
        // exist in the page but stay hidden and get no icon.
        for (const QString &name : {notOffered, u"walletConnectButtonControl"_qs}) {
            auto *hidden = m_page->findChild<QPushButton *>(name);
            QVERIFY(hidden);
            QVERIFY(!hidden->isVisible());
            QVERIFY(hidden->icon().isNull());
        }
    }
};

QTEST_MAIN(AuthSignInTest)
#include "tst_auth_sign_in.moc"
