// The member password dialogs offscreen against the fake marketplace server: the generator over many draws, the
// new-password check, the reset dialog's modes and sources, the direct and code paths with the one busy flag,
// the one-time confirmation, and renders of both modes.
#include "admin_test_support.h"

#include "features/admin/members/member_password.h"
#include "features/admin/members/member_password_resets.h"
#include "features/admin/members/reset_password_dialog.h"
#include "features/admin/members/user_detail_dialog.h"

#include "core/ui_kit/app_toast.h"

#include "porlu/api/api/admin_members_api.h"
#include "porlu/api/api/auth_api.h"
#include "porlu/api/json.h"

#include "porlu/api/api_exception.h"

#include "app_localizations.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QToolButton>
#include <QUrlQuery>

#include <stdexcept>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;
using porlu::test::CannedReply;

namespace {

// The id 42 is what the tests expect in the reset route "/admin/members/42/reset-password", in the
// JSON body and in the details row, so the three change together. With withEmail false the e-mail
// stays unset, which the dialogs show as "seller4 ()".
api::AdminMemberResponse passwordMember(bool withEmail = true)
{
    api::AdminMemberResponse member;
    member.id = 42;
    member.username = u"seller4"_qs;
    if (withEmail)
        member.email = u"seller4@example.com"_qs;
    return member;
}

// Sends a real press and release at the button's centre through the event system, so the tests
// take the same route as an administrator's click.
void adminMemberPasswordPress(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Gives an empty string when no toast is up, so a test waiting for some text keeps polling instead
// of dereferencing null.
QString adminMemberPasswordToastText(QWidget *context)
{
    core::AppToastWidget *toast = core::AppToast::current(context);
    return toast ? toast->message() : QString();
}

// What the callbacks were handed, and how many times.
struct ResetCalls {
    // Passwords in the order they were handed over. One test also appends a "field:" entry here,
    // so this list can be longer than sources.
    QStringList direct;
    QList<NewPasswordSource> sources;
    // The code comes first in each pair and the password second.
    QList<QPair<QString, QString>> byCode;
};

// Runs the details dialog to its end and notes in events what happened, in order. The member is
// copied into the coroutine, but events is only pointed to, so the caller's list has to outlive
// the dialog.
QCoro::Task<> openDetails(QWidget *context, api::AdminMemberResponse member, QStringList *events)
{
    UserDetailsTexts texts;
    texts.roleText = [](const QString &role) { return u"role:"_qs + role; };
    texts.statusText = [](const QString &status) { return u"status:"_qs + status; };
    texts.onViewTransactions = [context, events](bool closeDialog) {
        // A closed dialog may still be found as a child until it is deleted, so finding it isn't
        // enough and its visibility is asked as well.
        const bool open = context->findChild<QDialog *>(u"userDetailsDialog"_qs) != nullptr
                          && context->findChild<QDialog *>(u"userDetailsDialog"_qs)->isVisible();
        // Both flags are written as 1 or 0, for example "transactions close=1 dialogShown=0".
        events->append(u"transactions close=%1 dialogShown=%2"_qs.arg(closeDialog).arg(open));
    };
    co_await showUserDetailsDialog(context, member, std::move(texts));
    // Reached only once the awaited dialog has finished, so this entry marks the end of the whole
    // call.
    events->append(u"closed"_qs);
}

QString detailText(QWidget *context, const QString &key)
{
    QDialog *dialog = context->findChild<QDialog *>(u"userDetailsDialog"_qs);
    QLabel *label = dialog ? dialog->findChild<QLabel *>(u"userDetail_"_qs + key) : nullptr;
    return label ? label->text() : u"<none>"_qs;
}

QCoro::Task<> refuseDirect(QString, NewPasswordSource)
{
    throw porlu::api::ApiException(403, QStringLiteral(R"({"message":"reset refused"})"));
    // Never reached, but the keyword makes this function a coroutine. Without it the exception
    // would leave the call itself instead of being kept in the task and thrown at the co_await.
    co_return;
}

// A free function taking its values by copy, so the coroutine frame owns the password and source.
// Only calls is borrowed, and it must outlive the task.
QCoro::Task<> recordDirect(ResetCalls *calls, QString password, NewPasswordSource source)
{
    calls->direct.append(password);
    calls->sources.append(source);
    co_return;
}

QCoro::Task<> recordByCode(ResetCalls *calls, QString code, QString password)
{
    calls->byCode.append({code, password});
    co_return;
}

} // namespace

// Drives the dialogs with one harness, view and fake server shared by all the tests. Each test
// therefore has to leave no dialog behind, and what the server and callbacks recorded is cleared
// before each one.
class AdminMemberPasswordTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    // Lives only between the harness's start and stop. The dialogs are given a reference to it.
    std::unique_ptr<api::AuthApi> m_auth;
    ResetCalls m_calls;

    // Builds the reset dialog with both callbacks set to record into m_calls and shows it without
    // blocking, so the test can go on to press its buttons. Deletion on close is what lets a test
    // hold a QPointer and take its turning null as the sign that the dialog has ended.
    ResetPasswordDialog *makeDialog(bool withEmail = true)
    {
        auto *dialog = new ResetPasswordDialog(
            m_h.view.get(), passwordMember(withEmail), *m_auth,
            [this](QString password, NewPasswordSource source) {
                // The lambda only forwards and is no coroutine itself, so nothing that runs later
                // depends on its captures.
                return recordDirect(&m_calls, std::move(password), source);
            },
            [this](QString code, QString password) {
                return recordByCode(&m_calls, std::move(code), std::move(password));
            });
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        return dialog;
    }

    // Counts the code requests the server has seen since init() cleared its record, whatever their
    // outcome.
    int forgotRequests() const
    {
        int count = 0;
        for (const auto &request : m_h.server.requests())
            count += request.path == "/auth/forgot-password" ? 1 : 0;
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        QVERIFY(m_h.start());
        // Created after the harness has started, and released in cleanupTestCase() before it
        // stops.
        m_auth = std::make_unique<api::AuthApi>();
    }

    void cleanupTestCase()
    {
        m_auth.reset();
        m_h.stop();
    }

    void init()
    {
        // Without this a test would see the passwords and requests of the one before it, and
        // checks such as "direct is empty" would depend on the order of the tests.
        m_calls = {};
        m_h.server.clearRequests();
    }

    void generatorDrawsStrongDistinctPasswords()
    {
        const QString alphabet = memberPasswordAlphabet().toString();
        QCOMPARE(alphabet.size(), 70);
        // A set of the same size as the string means no character is listed twice, since a double
        // would be drawn more often than the others.
        QCOMPARE(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 70);
        QSet<QString> seen;
        QSet<QChar> used;
        for (int i = 0; i < 1000; ++i) {
            const QString password = generateMemberPassword();
            QCOMPARE(password.size(), 12);
            for (const QChar c : password) {
                QVERIFY2(alphabet.contains(c), qPrintable(password));
                used.insert(c);
            }
            // The four classes hold 26 + 26 + 10 + 8 = 70 characters, as many as the alphabet.
            // Twelve independent draws would lack a digit about 16 times in 100, so a thousand
            // passes in a row need a generator that guarantees every class.
            QVERIFY(password.contains(QRegularExpression(u"[a-z]"_qs)));
            QVERIFY(password.contains(QRegularExpression(u"[A-Z]"_qs)));
            QVERIFY(password.contains(QRegularExpression(u"[0-9]"_qs)));
            QVERIFY(password.contains(QRegularExpression(u"[!@#$%^&*]"_qs)));
            // A generated password goes through the same confirm button as a typed one, so it has
            // to satisfy the same check.
            QVERIFY2(memberPasswordProblem(password).isEmpty(), qPrintable(password));
            seen.insert(password);
        }
        // A thousand draws make 499,500 pairs, against about 1.4e22 strings of 12 characters from
        // 70. A repeat would therefore point to a poor random source and not to chance.
        QCOMPARE(seen.size(), 1000);
        // 12,000 uniform draws over 70 characters miss one with a chance far below one in a billion.
        QCOMPARE(used.size(), 70);
    }

    // Each row breaks one rule at a time, and an empty problem means the password is accepted.
    void passwordCheck_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty") << QString() << u"請輸入密碼"_qs;
        // Has an upper-case letter, lower-case letters and digits, so only its length of 7 can be
        // the reason for refusal.
        QTest::newRow("seven") << u"Abcde12"_qs << u"密碼長度至少8位"_qs;
        QTest::newRow("no upper") << u"abcdefg1"_qs << u"密碼必須包含大小寫字母和數字"_qs;
        QTest::newRow("no lower") << u"ABCDEFG1"_qs << u"密碼必須包含大小寫字母和數字"_qs;
        QTest::newRow("no digit") << u"Abcdefgh"_qs << u"密碼必須包含大小寫字母和數字"_qs;
        // The last character is a digit to Unicode but not to ASCII. The row holds the check to
        // 0-9, which a test by Unicode category would not do.
        QTest::newRow("full-width digit") << u"Abcdefg１"_qs << u"密碼必須包含大小寫字母和數字"_qs;
        QTest::newRow("eight") << u"Abcdefg1"_qs << QString();
        // Characters outside the generator's alphabet, a space among them, are allowed in a typed
        // password as long as the length and the three classes are met.
        QTest::newRow("other characters") << u"Ab1 ~é中文字"_qs << QString();
    }

    void passwordCheck()
    {
        QFETCH(QString, password);
        QFETCH(QString, problem);
        QCOMPARE(memberPasswordProblem(password), problem);
    }

    void opensInDirectModeWithAGeneratedPassword()
    {
        QPointer<ResetPasswordDialog> dialog = makeDialog();
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->directModeButton()->isChecked());
        QVERIFY(dialog->generatedButton()->isChecked());
        // The password is there at once, before any button is pressed, and stays masked and
        // read-only while it is the generated one.
        QCOMPARE(dialog->passwordField()->text().size(), 12);
        QVERIFY(dialog->passwordField()->isReadOnly());
        QCOMPARE(dialog->passwordField()->echoMode(), QLineEdit::Password);
        QVERIFY(dialog->regenerateButton()->isVisible());
        QVERIFY(dialog->copyButton()->isVisible());
        QVERIFY(dialog->strongNote()->isVisible());
        QVERIFY(!dialog->codeField()->isVisible());
        QCOMPARE(dialog->memberLine()->text(), u"用戶：seller4 (seller4@example.com)"_qs);

        const QString first = dialog->passwordField()->text();
        adminMemberPasswordPress(dialog->regenerateButton());
        QVERIFY(dialog->passwordField()->text() != first);
        adminMemberPasswordPress(dialog->copyButton());
        // The field is read again after the regeneration, so a copy button that still held the
        // first password would fail here.
        QCOMPARE(QGuiApplication::clipboard()->text(), dialog->passwordField()->text());
        QCOMPARE(adminMemberPasswordToastText(dialog), l10n::catalogue().passwordCopiedToClipboard());
        dialog->reject();
        // The deletion happens through the event loop, so it has to be waited for. Otherwise the
        // dialog would still be a child of the shared view when the next test starts.
        QTRY_VERIFY(!dialog);
    }

    void switchingModesAndSources()
    {
        QPointer<ResetPasswordDialog> dialog = makeDialog();
        adminMemberPasswordPress(dialog->typedButton());
        // Choosing "typed" drops the generated password, so the administrator starts from an
        // empty, editable field.
        QVERIFY(dialog->passwordField()->text().isEmpty());
        QVERIFY(!dialog->passwordField()->isReadOnly());
        QVERIFY(!dialog->regenerateButton()->isVisible());
        QVERIFY(!dialog->strongNote()->isVisible());
        QTest::keyClicks(dialog->passwordField(), u"Typed1234"_qs);

        adminMemberPasswordPress(dialog->codeModeButton());
        QVERIFY(dialog->isCodeMode());
        QVERIFY(dialog->codeField()->isVisible());
        QVERIFY(dialog->codeField()->text().isEmpty());
        // Going to code mode keeps what was typed. Only the code field starts empty, and the
        // choice between generated and typed is hidden.
        QCOMPARE(dialog->passwordField()->text(), u"Typed1234"_qs);
        QVERIFY(!dialog->passwordField()->isReadOnly());
        QVERIFY(!dialog->typedButton()->isVisible());

        // Back in direct mode with "typed" still ticked: a new generated password all the same.
        adminMemberPasswordPress(dialog->directModeButton());
        QVERIFY(dialog->typedButton()->isChecked());
        QCOMPARE(dialog->passwordField()->text().size(), 12);
        QVERIFY(memberPasswordProblem(dialog->passwordField()->text()).isEmpty());

        // Ticking "generated" locks the field again, along with putting a generated password in
        // it.
        adminMemberPasswordPress(dialog->generatedButton());
        QCOMPARE(dialog->passwordField()->text().size(), 12);
        QVERIFY(dialog->passwordField()->isReadOnly());
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    void directResetHandsOverThePasswordAndForgetsIt()
    {
        QPointer<ResetPasswordDialog> dialog = makeDialog();
        adminMemberPasswordPress(dialog->typedButton());
        // Seven characters with both cases and a digit, so the length message is the one expected
        // and the callback must not be reached.
        QTest::keyClicks(dialog->passwordField(), u"short1A"_qs);
        adminMemberPasswordPress(dialog->confirmButton());
        QTRY_VERIFY(dialog->passwordError()->isVisible());
        QCOMPARE(dialog->passwordError()->text(), u"密碼長度至少8位"_qs);
        QVERIFY(m_calls.direct.isEmpty());

        adminMemberPasswordPress(dialog->generatedButton());
        // Read before confirming, because the field has been emptied by the time the dialog
        // finishes.
        const QString generated = dialog->passwordField()->text();
        QLineEdit *field = dialog->passwordField();
        // finished is emitted while the dialog and its field still exist, which is the last moment
        // the field can be read. Using the field as context also ends the connection if the field
        // goes first.
        QObject::connect(dialog, &QDialog::finished, field, [field, this](int) {
            // By the time the dialog has finished, its field holds nothing.
            m_calls.direct.append(u"field:"_qs + field->text());
        });
        adminMemberPasswordPress(dialog->confirmButton());
        QTRY_VERIFY(!dialog);
        // The order matters: first the password from the callback, then the note taken at the
        // finish. A bare "field:" shows that the field was empty by then.
        QCOMPARE(m_calls.direct, (QStringList{generated, u"field:"_qs}));
        QCOMPARE(m_calls.sources, QList<NewPasswordSource>{NewPasswordSource::generated});
        QVERIFY(m_calls.byCode.isEmpty());
    }

    void aTypedPasswordIsHandedOverAsTyped()
    {
        QPointer<ResetPasswordDialog> dialog = makeDialog();
        adminMemberPasswordPress(dialog->typedButton());
        QTest::keyClicks(dialog->passwordField(), u"Typed1234"_qs);
        adminMemberPasswordPress(dialog->confirmButton());
        QTRY_VERIFY(!dialog);
        QCOMPARE(m_calls.direct, QStringList{u"Typed1234"_qs});
        // The source has to travel with the password, because the confirmation words its line by
        // it: generated or set by the administrator.
        QCOMPARE(m_calls.sources, QList<NewPasswordSource>{NewPasswordSource::typed});
    }

    void codePathSendsTheCodeWithOneBusyFlag()
    {
        QPointer<ResetPasswordDialog> dialog = makeDialog();
        adminMemberPasswordPress(dialog->codeModeButton());
        // Pressed with the code still empty, so the dialog must stop at its own check and call
        // nothing.
        adminMemberPasswordPress(dialog->confirmButton());
        QTRY_VERIFY(dialog->codeError()->isVisible());
        QCOMPARE(dialog->codeError()->text(), u"請輸入驗證碼"_qs);
        QVERIFY(m_calls.byCode.isEmpty());

        // The server takes the request but keeps its answer back until releaseHeldReplies(), which
        // leaves the dialog busy for as long as the checks below need. Both replies are queued
        // before the first press and are used in that order.
        CannedReply held;
        held.body = "{}";
        held.held = true;
        m_h.server.enqueue("POST", "/auth/forgot-password", held);
        // The second send fails.
        CannedReply failing;
        failing.status = 500;
        failing.body = "{\"message\":\"mail down\"}";
        m_h.server.enqueue("POST", "/auth/forgot-password", failing);
        adminMemberPasswordPress(dialog->sendCodeButton());
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(dialog->isBusy());
        // One flag locks sending, confirming and cancelling together, so no second action can
        // start while the code request is under way.
        QVERIFY(!dialog->sendCodeButton()->isEnabled());
        QVERIFY(!dialog->confirmButton()->isEnabled());
        QVERIFY(!dialog->cancelButton()->isEnabled());
        // Closing is refused too while busy, so the dialog can't be deleted under the running
        // request.
        dialog->reject();
        QVERIFY(dialog->isVisible());
        // Fully decoded, so the comparison holds whether or not the "@" was percent-encoded in the
        // query.
        QCOMPARE(QUrlQuery(QString::fromUtf8(m_h.server.lastRequest().query))
                     .queryItemValue(u"email"_qs, QUrl::FullyDecoded),
                 u"seller4@example.com"_qs);
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!dialog->isBusy());
        QVERIFY(dialog->sendCodeButton()->isEnabled());
        QVERIFY(dialog->confirmButton()->isEnabled());
        QCOMPARE(adminMemberPasswordToastText(dialog), u"驗證碼已發送到 seller4@example.com"_qs);

        // A failed send says so and can be tried again at once.
        adminMemberPasswordPress(dialog->sendCodeButton());
        // Waiting for the count as well as the flag makes sure the second request really went out
        // and was answered. The idle flag alone says nothing about that.
        QTRY_VERIFY(forgotRequests() == 2 && !dialog->isBusy());
        QVERIFY2(adminMemberPasswordToastText(dialog).startsWith(u"發送驗證碼失敗: "_qs),
                 qPrintable(adminMemberPasswordToastText(dialog)));
        QVERIFY(dialog->sendCodeButton()->isEnabled());
        QCOMPARE(forgotRequests(), 2);

        QTest::keyClicks(dialog->codeField(), u"123456"_qs);
        QTest::keyClicks(dialog->passwordField(), u"Mended99"_qs);
        // The whole text is read back instead of assuming "Mended99", since nothing in this test
        // empties the field before the typing.
        const QString password = dialog->passwordField()->text();
        adminMemberPasswordPress(dialog->confirmButton());
        QTRY_VERIFY(!dialog);
        QCOMPARE(m_calls.byCode.size(), 1);
        QCOMPARE(m_calls.byCode.first().first, u"123456"_qs);
        QCOMPARE(m_calls.byCode.first().second, password);
        // A reset by code must not also run the direct callback.
        QVERIFY(m_calls.direct.isEmpty());
    }

    // A callback that throws must leave the dialog as it was, so the administrator can try again
    // without entering anything anew.
    void failedCallbackKeepsTheDialogOpen()
    {
        // The callback by code is left empty, and the dialog then hides the button for that mode.
        // The generated password passes the check, so the press on confirm does reach
        // refuseDirect.
        QPointer<ResetPasswordDialog> dialog =
            new ResetPasswordDialog(m_h.view.get(), passwordMember(), *m_auth, &refuseDirect, CodePasswordReset());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        QVERIFY(!dialog->codeModeButton()->isVisible());
        adminMemberPasswordPress(dialog->confirmButton());
        QTRY_VERIFY(adminMemberPasswordToastText(dialog).contains(u"reset refused"_qs));
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isBusy());
        QVERIFY(dialog->confirmButton()->isEnabled());
        QVERIFY(dialog->cancelButton()->isEnabled());
        // The button is hidden in direct mode but shares the busy flag, so it too must come back
        // after the failure.
        QVERIFY(dialog->sendCodeButton()->isEnabled());
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    void memberWithoutEmailSendsNothing()
    {
        QPointer<ResetPasswordDialog> dialog = makeDialog(false);
        // A missing e-mail leaves the brackets empty and not the line unset.
        QCOMPARE(dialog->memberLine()->text(), u"用戶：seller4 ()"_qs);
        adminMemberPasswordPress(dialog->codeModeButton());
        adminMemberPasswordPress(dialog->sendCodeButton());
        QTRY_VERIFY(adminMemberPasswordToastText(dialog).startsWith(u"發送驗證碼失敗: "_qs));
        QVERIFY(!dialog->isBusy());
        // Checked after the failure toast has come up, so the attempt is over and the zero isn't
        // just a request still on its way.
        QCOMPARE(forgotRequests(), 0);
        dialog->reject();
        QTRY_VERIFY(!dialog);
    }

    void confirmationShowsThePasswordOnce()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        // Emptied first so that text left by an earlier test can't pass for a successful copy.
        clipboard->clear();
        bool closed = false;
        // The lambda captures nothing and gets pointers as arguments, which are copied into the
        // coroutine frame. Captures would live in the temporary closure, which is gone by the time
        // the coroutine resumes after the dialog.
        core::startDetached(
            [](bool *done, QWidget *context) -> QCoro::Task<> {
                co_await showPasswordConfirmationDialog(context, passwordMember(false), u"Shown1234!"_qs,
                                                        NewPasswordSource::generated);
                *done = true;
            }(&closed, m_h.view.get()),
            u"confirmation test"_qs);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_h.view->findChild<QDialog *>(u"passwordConfirmationDialog"_qs)));
        // Lets the end of the test see the deletion, which a plain pointer can't show.
        QPointer<QDialog> alive = dialog;
        auto *shown = dialog->findChild<QLabel *>(u"passwordConfirmationPassword"_qs);
        QCOMPARE(shown->text(), u"Shown1234!"_qs);
        QCOMPARE(dialog->findChild<QLabel *>(u"passwordConfirmationMember"_qs)->text(), u"用戶：seller4 ()"_qs);
        QCOMPARE(dialog->findChild<QLabel *>(u"passwordConfirmationLine"_qs)->text(), u"新密碼已生成，請妥善保存："_qs);
        adminMemberPasswordPress(dialog->findChild<QToolButton *>(u"passwordConfirmationCopy"_qs));
        QCOMPARE(clipboard->text(), u"Shown1234!"_qs);
        QCOMPARE(adminMemberPasswordToastText(dialog), u"密碼已複製到剪貼板"_qs);
        adminMemberPasswordPress(dialog->findChild<QPushButton *>(u"passwordConfirmationOk"_qs));
        // The flag is a local variable the coroutine writes to, so the test may not return before
        // this. The deletion of the dialog is awaited separately.
        QTRY_VERIFY(closed);
        QTRY_VERIFY(!alive);
    }

    void visitModeNames_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("shown");
        QTest::newRow("standalone") << u"PWA_STANDALONE"_qs << u"PWA standalone"_qs;
        QTest::newRow("fullscreen") << u"PWA_FULLSCREEN"_qs << u"PWA fullscreen"_qs;
        QTest::newRow("minimal") << u"PWA_MINIMAL_UI"_qs << u"PWA minimal-ui"_qs;
        QTest::newRow("telegram") << u"TELEGRAM_WEBVIEW"_qs << u"Telegram WebView"_qs;
        QTest::newRow("in-app") << u"IN_APP_BROWSER"_qs << u"內嵌瀏覽器"_qs;
        QTest::newRow("browser") << u"BROWSER"_qs << u"一般瀏覽器"_qs;
        // "UNKNOWN" has a label of its own, unlike a name that isn't in the table.
        QTest::newRow("unknown") << u"UNKNOWN"_qs << u"未知"_qs;
        // A mode the client doesn't know is shown exactly as sent, so a new server value still
        // appears as something.
        QTest::newRow("other") << u"KIOSK"_qs << u"KIOSK"_qs;
    }

    void visitModeNames()
    {
        QFETCH(QString, wire);
        QFETCH(QString, shown);
        QCOMPARE(formatMemberVisitMode(wire), shown);
    }

    // With no usage data the two observations and the counters still have rows with fallback
    // texts, while the rows that would have nothing to tell are left out.
    void detailsOfAMemberWithoutUsage()
    {
        QStringList events;
        api::AdminMemberResponse member = passwordMember();
        member.role = api::AdminMemberResponseRoleEnum::SELLER;
        core::startDetached(openDetails(m_h.view.get(), member, &events), u"details test"_qs);
        QTRY_VERIFY(m_h.view->findChild<QDialog *>(u"userDetailsDialog"_qs));
        QCOMPARE(detailText(m_h.view.get(), u"id"_qs), u"42"_qs);
        QCOMPARE(detailText(m_h.view.get(), u"phone"_qs), u"Not set"_qs);
        QCOMPARE(detailText(m_h.view.get(), u"role"_qs), u"role:SELLER"_qs);
        // No row at all for an unset remark, while an unset phone has a row saying "Not set".
        QCOMPARE(detailText(m_h.view.get(), u"remark"_qs), u"<none>"_qs);
        QCOMPARE(detailText(m_h.view.get(), u"pwaObserved"_qs), u"尚未觀測到 PWA 使用信號"_qs);
        QCOMPARE(detailText(m_h.view.get(), u"pwaLaunch"_qs), u"尚未觀測到 PWA 啟動"_qs);
        QCOMPARE(detailText(m_h.view.get(), u"launchCount"_qs), u"0"_qs);
        QCOMPARE(detailText(m_h.view.get(), u"installPrompts"_qs), u"beforeinstallprompt 0 次，appinstalled 0 次"_qs);
        for (const QString &key : {u"visitMode"_qs, u"platform"_qs, u"lastVisit"_qs, u"lastLaunch"_qs})
            QCOMPARE(detailText(m_h.view.get(), key), u"<none>"_qs);

        adminMemberPasswordPress(m_h.view->findChild<QPushButton *>(u"userDetailsTransactions"_qs));
        // The dialog is hidden before the callback runs, and the awaiting caller resumes only
        // after it. The brackets round the list keep its comma from splitting the macro's
        // arguments.
        QTRY_COMPARE(events, (QStringList{u"transactions close=1 dialogShown=0"_qs, u"closed"_qs}));
    }

    void detailsWithUsageSignals()
    {
        QStringList events;
        api::AdminMemberResponse member = passwordMember();
        member.phone = u"0912"_qs;
        // Set but empty, which gives a row with empty text and not a missing one.
        member.remark = QString();
        api::AdminMemberPwaUsageResponse usage;
        usage.pwaUsageObserved = true;
        usage.pwaLaunchObserved = true;
        usage.lastVisitMode = api::AdminMemberPwaUsageResponseLastVisitModeEnum::PWA_STANDALONE;
        // Markup in a reported value must appear letter by letter. The label's format is checked
        // below as well, because text() returns the same string even when a label renders it as
        // rich text.
        usage.lastPlatform = u"<b>iOS</b>"_qs;
        usage.pwaLaunchCount = 7;
        usage.beforeInstallPromptCount = 2;
        usage.appInstalledEventCount = 1;
        member.pwaUsage = usage;
        core::startDetached(openDetails(m_h.view.get(), member, &events), u"details test"_qs);
        QTRY_VERIFY(m_h.view->findChild<QDialog *>(u"userDetailsDialog"_qs));
        QCOMPARE(detailText(m_h.view.get(), u"phone"_qs), u"0912"_qs);
        QCOMPARE(detailText(m_h.view.get(), u"remark"_qs), QString());
        QCOMPARE(detailText(m_h.view.get(), u"pwaObserved"_qs), u"已觀測到使用信號"_qs);
        QCOMPARE(detailText(m_h.view.get(), u"visitMode"_qs), u"PWA standalone"_qs);
        QCOMPARE(detailText(m_h.view.get(), u"platform"_qs), u"<b>iOS</b>"_qs);
        QCOMPARE(m_h.view->findChild<QDialog *>(u"userDetailsDialog"_qs)
                     ->findChild<QLabel *>(u"userDetail_platform"_qs)
                     ->textFormat(),
                 Qt::PlainText);
        QCOMPARE(detailText(m_h.view.get(), u"launchCount"_qs), u"7"_qs);
        QCOMPARE(detailText(m_h.view.get(), u"installPrompts"_qs), u"beforeinstallprompt 2 次，appinstalled 1 次"_qs);
        adminMemberPasswordPress(m_h.view->findChild<QPushButton *>(u"userDetailsClose"_qs));
        // Closing by the button leaves no transactions entry, only the end of the call.
        QTRY_COMPARE(events, QStringList{u"closed"_qs});
    }

    // Follows the direct reset from the request to the confirmation. The call returns its result
    // only after the administrator has dismissed the password.
    void directResetShowsTheNewPasswordOnce()
    {
        api::AdminMembersApi members;
        m_h.server.onJson("POST", "/admin/members/42/reset-password", "{}");
        QPointer<QWidget> page = m_h.view.get();
        bool done = false;
        bool result = false;
        // As all the arguments are copied into the frame, the password is moved in, while the API
        // object and both flags are borrowed and must last until done is set.
        core::startDetached(
            [](bool *finished, bool *ok, QPointer<QWidget> context, const api::AdminMembersApi *api,
               QString password) -> QCoro::Task<> {
                *ok = co_await resetMemberPasswordDirectly(context, *api, passwordMember(), std::move(password),
                                                           NewPasswordSource::typed);
                *finished = true;
            }(&done, &result, page, &members, u"Direct1234"_qs),
            u"direct reset test"_qs);
        QDialog *confirmation = nullptr;
        // The confirmation opens only after the server has accepted the reset, so the request can
        // be read from the server once it's there.
        QTRY_VERIFY((confirmation = m_h.view->findChild<QDialog *>(u"passwordConfirmationDialog"_qs)));
        const api::Json body = api::Json::parse(m_h.server.lastRequest().body.toStdString());
        // Reading it as a string also checks the type: the id has to be sent as "42" and not as a
        // number.
        QCOMPARE(QString::fromStdString(body["memberId"].get<std::string>()), u"42"_qs);
        QCOMPARE(QString::fromStdString(body["newPassword"].get<std::string>()), u"Direct1234"_qs);
        QCOMPARE(confirmation->findChild<QLabel *>(u"passwordConfirmationPassword"_qs)->text(), u"Direct1234"_qs);
        // Typed by the administrator: said to be set, not generated.
        QCOMPARE(confirmation->findChild<QLabel *>(u"passwordConfirmationLine"_qs)->text(),
                 l10n::catalogue().adminMemberTypedPasswordSet());
        // The answer from the server alone doesn't finish the call; the press on OK below does.
        QVERIFY(!done);
        adminMemberPasswordPress(confirmation->findChild<QPushButton *>(u"passwordConfirmationOk"_qs));
        QTRY_VERIFY(done);
        QVERIFY(result);
    }

    // The toast column holds a beginning only, since an error text may follow it. requests is the
    // total the server may see.
    void failedOrCodeResetsShowNoPassword_data()
    {
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<bool>("withEmail");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("requests");
        QTest::newRow("direct refused") << false << true << 500 << u"重置密碼失敗: "_qs << 1;
        QTest::newRow("code accepted") << true << true << 200 << u"用戶 seller4 的密碼已成功重置"_qs << 1;
        QTest::newRow("code refused") << true << true << 400 << u"重置密碼失敗: "_qs << 1;
        // The server would have answered 200, so the failure can come only from the missing
        // e-mail, before any request is made.
        QTest::newRow("code without e-mail") << true << false << 200 << u"重置密碼失敗: "_qs << 0;
    }

    void failedOrCodeResetsShowNoPassword()
    {
        QFETCH(bool, byCode);
        QFETCH(bool, withEmail);
        QFETCH(int, status);
        QFETCH(QString, toast);
        QFETCH(int, requests);
        api::AdminMembersApi members;
        // Both routes answer with the row's status, so the outcome doesn't depend on which path
        // the row takes.
        m_h.server.onJson("POST", "/admin/members/42/reset-password", "{\"message\":\"refused\"}", status);
        m_h.server.onJson("POST", "/auth/reset-password-with-code", "{\"message\":\"refused\"}", status);
        QPointer<QWidget> page = m_h.view.get();
        bool done = false;
        bool result = false;
        core::startDetached(
            [](bool *finished, bool *ok, QPointer<QWidget> context, const api::AdminMembersApi *api,
               const api::AuthApi *auth, bool code, bool email) -> QCoro::Task<> {
                const QString password = u"Typed1234"_qs;
                if (code)
                    *ok = co_await resetMemberPasswordByCode(context, *auth, passwordMember(email), u"654321"_qs);
                else
                    *ok = co_await resetMemberPasswordDirectly(context, *api, passwordMember(email), password,
                                                               NewPasswordSource::typed);
                *finished = true;
            }(&done, &result, page, &members, m_auth.get(), byCode, withEmail),
            u"reset test"_qs);
        QTRY_VERIFY(done);
        // Success needs an accepting server and a request that was sent. The row without e-mail
        // has status 200 but 0 requests, so false is expected.
        QCOMPARE(result, status == 200 && requests == 1);
        QVERIFY(adminMemberPasswordToastText(m_h.view.get()).startsWith(toast));
        // Counts requests of every kind, so an extra call to another route would fail the row too.
        QCOMPARE(m_h.server.requests().size(), requests);
        // Holds for the accepted code as well: that path ends with a toast and shows no password.
        QVERIFY(!m_h.view->findChild<QDialog *>(u"passwordConfirmationDialog"_qs));
        if (byCode && requests == 1) {
            const QUrlQuery query(QString::fromUtf8(m_h.server.lastRequest().query));
            QCOMPARE(query.queryItemValue(u"email"_qs, QUrl::FullyDecoded), u"seller4@example.com"_qs);
            QCOMPARE(query.queryItemValue(u"code"_qs), u"654321"_qs);
        }
    }

    void renders()
    {
        for (const bool dark : {false, true}) {
            // Set before the dialogs are built, so they are created under the theme they are
            // rendered in.
            AdminHarness::useTheme(dark);
            const QString theme = dark ? u"dark"_qs : u"light"_qs;
            QPointer<ResetPasswordDialog> dialog = makeDialog();
            QTRY_VERIFY(dialog->isVisible());
            QVERIFY(AdminHarness::render(dialog, u"admin_reset_password_direct_"_qs + theme));
            adminMemberPasswordPress(dialog->codeModeButton());
            QVERIFY(AdminHarness::render(dialog, u"admin_reset_password_code_"_qs + theme));
            dialog->reject();
            QTRY_VERIFY(!dialog);
            // The details sit on the dialog's background in both themes, not on a black viewport.
            QStringList events;
            core::startDetached(openDetails(m_h.view.get(), passwordMember(), &events), u"details render"_qs);
            QPointer<QDialog> details;
            QTRY_VERIFY((details = m_h.view->findChild<QDialog *>(u"userDetailsDialog"_qs)) && details->isVisible());
            auto *scroll = details->findChild<QScrollArea *>();
            QVERIFY(scroll);
            // A viewport that fills its own background would cover that of the dialog.
            QVERIFY(!scroll->viewport()->autoFillBackground());
            QVERIFY(AdminHarness::render(details, u"admin_user_details_"_qs + theme));
            details->reject();
            // events belongs to this turn of the loop and the coroutine writes to it last, so the
            // turn may not end before "closed" has arrived.
            QTRY_VERIFY(events.contains(u"closed"_qs));
        }
        // The theme outlasts this test, so the light one is put back.
        AdminHarness::useTheme(false);
    }
};

QTEST_MAIN(AdminMemberPasswordTest)
#include "tst_admin_member_password.moc"
