// The account pages behind the profile's settings: security and password, profile editing and the sign-in
// method bindings with their dialogs, routed as the program routes them, against the fake marketplace server,
// with a recording URL launcher and a clock the test drives.
#include "api_barrier.h"
#include "profile_routes_fixture.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_errors.h"
#include "core/auth/auth_service.h"
#include "core/auth/oauth2_service.h"
#include "core/auth/presentation/telegram_code_dialog.h"
#include "core/auth/unified_auth_manager.h"
#include "core/router/page_registry.h"
#include "core/router/route_guard.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/utils/email_pattern.h"
#include "core/utils/logger_config.h"
#include "features/profile/presentation/pages/account_bindings/account_binding_dialogs.h"
#include "features/profile/presentation/pages/account_bindings_page.h"
#include "features/profile/presentation/pages/avatar_edit_page.h"
#include "features/profile/presentation/pages/edit_profile_page.h"
#include "features/profile/presentation/pages/security_settings_page.h"

#include "features/profile/profile_feature.h"

#include "porlu/api/json_parse.h"
#include "porlu/api/model/o_auth_binding_info.h"

#include "porlu/config/app_settings.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::profile;
using porlu::test::catalog;
using porlu::test::requestsTo;
using porlu::test::runTask;
using porlu::test::toastText;

namespace {

porlu::api::Json bodyJson(const porlu::test::RecordedRequest &request)
{
    return porlu::api::parseJson(request.body);
}

// An absent key, a null and a value of another type all give an empty string, so comparing the
// result with an empty one does not tell these cases from a field sent empty. Tests that care
// about the difference look at the body itself with contains() or is_null().
QString text(const porlu::api::Json &json, const char *key)
{
    const auto it = json.find(key);
    return it == json.end() || !it->is_string() ? QString() : QString::fromStdString(it->get<std::string>());
}

// The account record as JSON. The extra fields are pasted in before the closing brace, so they
// must begin with a comma: me(",\"phone\":\"1\"") ends in "role":"USER","phone":"1"}. The id 42 is
// that of the token the fixture signs in with.
QByteArray me(const QByteArray &extra = {})
{
    return "{\"id\":42,\"username\":\"alice\",\"role\":\"USER\"" + extra + "}";
}

// A missing label gives an empty text rather than a crash, so a comparison with a real text fails
// cleanly; the root itself must not be null.
QString labelText(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

void setField(AppTextField *field, const QString &value)
{
    field->setText(value);
}

} // namespace

// One server listens for the whole run, while the services and the router view are built anew by
// start() and taken down in cleanup(). A test registers its replies first, then calls start(),
// then opens a page, since pages load as they open. QObject has to stay the first base, as moc
// requires.
class AccountPagesTest
    : public QObject
    , protected porlu::test::ProfileRoutesFixture
{
    Q_OBJECT

    ManualKitClock m_clock;

    // A bindings page built by hand, for the clock the test drives.
    AccountBindingsPage *bindingsPage() { return ProfileRoutesFixture::bindingsPage(&m_clock); }

    // The change-password dialog of a freshly opened security page.
    QDialog *passwordDialog(SecuritySettingsPage *page)
    {
        // The dialog is read straight after the click without waiting, so the row must open it
        // within the click's own handling. Callers keep the result in a QPointer when they go on
        // using it after a submit, because a dialog that closes may be deleted.
        auto *row = page->findChild<QWidget *>(u"changePasswordRow"_qs);
        QTest::mouseClick(row, Qt::LeftButton);
        return page->passwordDialog();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The server listens before its base URL goes to the program's settings. This happens
        // once, so the tests share the address and the server's recorded requests, which start()
        // clears.
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        // Some tests compare with literal English, such as "60s" for the countdown or "Please
        // enter verification code", so the locale is fixed rather than taken from the machine.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // Saving a pixmap does not create missing folders. Without this directory the tests that
        // verify the result of save() would fail.
        QDir().mkpath(QDir::currentPath() + u"/account_renders"_qs);
    }

    void init()
    {
        // Answers that hold for every test and every data row unless the test registers the same
        // method and path again: a profile with an e-mail address, and no bindings.
        m_server.onJson("GET", "/auth/me", me(",\"email\":\"p@ex.com\""));
        m_server.onJson("GET", "/auth/bindings", "{}");
    }

    void cleanup()
    {
        // Qt Test runs cleanup() after a failed check too, so a test that switched the language
        // and stopped halfway does not leave it to the next one.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        // The view was built over the router held by the locator, so it and its pages go before
        // the harness takes the services down.
        m_view.reset();
        // Requests the pages started end before their services go.
        m_harness.tearDown(200);
        // The server outlives the test and would carry this test's replies into the next. They are
        // cleared after the teardown, so a request still under way until then can find its answer.
        m_server.clearReplies();
    }

    // ---- Security settings ----

    void passwordRules_data()
    {
        // The errors column lists the expected texts in field order: current, new, confirmation;
        // an empty string means no error on that field. The rows fence the length rule at its
        // border, with 7 characters refused and 8 accepted, and the two refusals after the empty
        // form break one rule each, so a single field complains.
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QStringList>("errors");
        const auto &l = catalog();
        QTest::newRow("all empty") << QString() << QString() << QString()
                                   << QStringList{l.enterCurrentPassword(), l.enterNewPassword(),
                                                  l.confirmNewPasswordRequired()};
        QTest::newRow("seven characters") << u"old-secret"_qs << u"1234567"_qs << u"1234567"_qs
                                          << QStringList{QString(), l.passwordAtLeast8Chars(), QString()};
        QTest::newRow("one character off") << u"old-secret"_qs << u"12345678"_qs << u"12345679"_qs
                                           << QStringList{QString(), QString(), l.passwordsDoNotMatch()};
        QTest::newRow("eight characters")
            << u"old-secret"_qs << u"12345678"_qs << u"12345678"_qs << QStringList{QString(), QString(), QString()};
    }

    void passwordRules()
    {
        QFETCH(QString, current);
        QFETCH(QString, fresh);
        QFETCH(QString, confirmation);
        QFETCH(QStringList, errors);
        // A success is registered for the refused rows as well. If the form let a bad value
        // through, the request would be answered normally and only the check on recorded requests
        // would show it.
        m_server.onJson("POST", "/auth/change-password", "{\"success\":true}");
        QVERIFY(start());
        auto *page = open<SecuritySettingsPage>(SecuritySettingsRoute());
        QVERIFY(page);
        // Success closes the dialog and may delete it; the QPointer then turns null instead of
        // dangling, which the last wait relies on.
        QPointer<QDialog> dialog = passwordDialog(page);
        QVERIFY(dialog && dialog->isVisible());
        const QStringList names{u"currentPasswordField"_qs, u"newPasswordField"_qs, u"confirmPasswordField"_qs};
        const QStringList values{current, fresh, confirmation};
        for (int i = 0; i < 3; ++i)
            setField(dialog->findChild<AppTextField *>(names[i]), values[i]);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"submitButton"_qs), Qt::LeftButton);
        // Three empty expected errors mark the row as one that must be sent; any other list is a
        // row the form must stop.
        const bool valid = errors == QStringList{QString(), QString(), QString()};
        if (!valid) {
            // A field without an error holds no value, which value_or turns into the empty string
            // used in the table.
            for (int i = 0; i < 3; ++i)
                QCOMPARE(dialog->findChild<AppTextField *>(names[i])->errorText().value_or(QString()), errors[i]);
            // That a request was not sent can be judged only once one sent by the click would have
            // arrived, so the barrier comes before the look at the recorded requests. The other
            // tests that expect no request after a click mostly follow the same order.
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QVERIFY(requestsTo(m_server, "/auth/change-password").isEmpty());
            QVERIFY(dialog->isVisible());
            return;
        }
        // Only the valid row gets here, and exactly one request is expected. The confirmation goes
        // out as a field of its own with the same value as the new password.
        QTRY_COMPARE(requestsTo(m_server, "/auth/change-password").size(), 1);
        const auto body = bodyJson(requestsTo(m_server, "/auth/change-password").first());
        QCOMPARE(text(body, "oldPassword"), current);
        QCOMPARE(text(body, "newPassword"), fresh);
        QCOMPARE(text(body, "confirmNewPassword"), fresh);
        // Hidden and deleted both count as closed; which of the two is seen depends on when the
        // event loop handles the deletion.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(toastText(page), catalog().passwordChanged());
        // The lines kept for log upload may hold neither the new nor the old password, even after
        // a request that carried both.
        QVERIFY(!PwaLogUploadService::instance().lines().join(u'\n').contains(fresh));
        QVERIFY(!PwaLogUploadService::instance().lines().join(u'\n').contains(current));
    }

    // A refused change leaves the dialog open with what was typed, so the user can correct one
    // field. The toast takes its reason from the answer's "details" and not from the shorter
    // "message": "Current password is wrong", not "Bad".
    void passwordFailureKeepsDialogAndValues()
    {
        m_server.onJson("POST", "/auth/change-password",
                        "{\"success\":false,\"message\":\"Bad\",\"details\":\"Current password is wrong\"}", 400);
        QVERIFY(start());
        auto *page = open<SecuritySettingsPage>(SecuritySettingsRoute());
        QVERIFY(page);
        QPointer<QDialog> dialog = passwordDialog(page);
        setField(dialog->findChild<AppTextField *>(u"currentPasswordField"_qs), u"wrong-secret-1"_qs);
        setField(dialog->findChild<AppTextField *>(u"newPasswordField"_qs), u"fresh-secret-2"_qs);
        setField(dialog->findChild<AppTextField *>(u"confirmPasswordField"_qs), u"fresh-secret-2"_qs);
        auto *submit = dialog->findChild<QPushButton *>(u"submitButton"_qs);
        QTest::mouseClick(submit, Qt::LeftButton);
        QTRY_VERIFY(toastText(page).contains(u"Current password is wrong"_qs));
        QCOMPARE(toastText(page), catalog().passwordChangeFailed(u"Current password is wrong"_qs));
        QVERIFY(dialog && dialog->isVisible());
        // Waited for rather than checked at once, since the button may become usable again only
        // after the toast is up.
        QTRY_VERIFY(submit->isEnabled());
        QCOMPARE(dialog->findChild<AppTextField *>(u"currentPasswordField"_qs)->text(), u"wrong-secret-1"_qs);
        QCOMPARE(dialog->findChild<AppTextField *>(u"newPasswordField"_qs)->text(), u"fresh-secret-2"_qs);
        // The failure path logs as well, and the typed passwords must stay out of those lines just
        // as on success.
        const QString ring = PwaLogUploadService::instance().lines().join(u'\n');
        QVERIFY(!ring.contains(u"wrong-secret-1"_qs));
        QVERIFY(!ring.contains(u"fresh-secret-2"_qs));
    }

    // Each fragment is pasted into the account record by me(), hence the leading comma. An
    // advisory with shouldPrompt false and a record without any advisory must look the same: no
    // banner.
    void advisory_data()
    {
        QTest::addColumn<QByteArray>("advisory");
        QTest::addColumn<bool>("shown");
        QTest::newRow("prompt") << QByteArray(",\"recoveryAdvisory\":{\"shouldPrompt\":true,\"severity\":\"HIGH\"}")
                                << true;
        QTest::newRow("no prompt") << QByteArray(",\"recoveryAdvisory\":{\"shouldPrompt\":false}") << false;
        QTest::newRow("none") << QByteArray() << false;
    }

    void advisory()
    {
        QFETCH(QByteArray, advisory);
        QFETCH(bool, shown);
        m_server.onJson("GET", "/auth/me", me(advisory));
        QVERIFY(start());
        // Created before the page opens, so the answer to the page's own profile request is among
        // those it sees.
        porlu::test::ApiReplies replies;
        auto *page = open<SecuritySettingsPage>(SecuritySettingsRoute());
        QVERIFY(page);
        // Before the answer there is no banner in any row. Without this wait the two rows that
        // expect none would pass without having tested anything.
        QVERIFY(replies.waitFor("/auth/me"));
        QWidget *banner = page->findChild<QWidget *>(u"accountRecoveryAdvisoryBanner"_qs);
        QCOMPARE(banner != nullptr, shown);
        if (!shown)
            return;
        QVERIFY(page->grab().save(QDir::currentPath() + u"/account_renders/security-page.png"_qs));
        auto *action = banner->findChild<QPushButton *>();
        QVERIFY(action);
        QTest::mouseClick(action, Qt::LeftButton);
        QTRY_COMPARE(porlu::test::currentPath(), u"/account-bindings"_qs);
    }

    void passkeyRowIsInert()
    {
        QVERIFY(start());
        auto *page = open<SecuritySettingsPage>(SecuritySettingsRoute());
        QVERIFY(page);
        QTest::mouseClick(page->findChild<QWidget *>(u"passkeyRow"_qs), Qt::LeftButton);
        // Nothing signals that a click did nothing, so the event loop gets 50 ms in which a
        // navigation or a dialog could appear before the path is compared.
        QTest::qWait(50);
        QCOMPARE(porlu::test::currentPath(), u"/security"_qs);
        QVERIFY(!page->passwordDialog());
        // The neighbouring row does navigate, which shows that clicks reach the rows of this page
        // and that the passkey row's silence is its own.
        QTest::mouseClick(page->findChild<QWidget *>(u"loginBindingsRow"_qs), Qt::LeftButton);
        QTRY_COMPARE(porlu::test::currentPath(), u"/account-bindings"_qs);
    }

    // ---- Edit profile ----

    void editProfileSaves_data()
    {
        // The name counts as missing only when it is empty. Three spaces are accepted and, as the
        // test compares the sent name with the typed one, reach the server untrimmed. The last row
        // leaves the e-mail out of the record, which must not hinder saving.
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        const QByteArray full = ",\"email\":\"p@ex.com\",\"avatar\":\"https://img.test/a.png\",\"phone\":\"0912\"";
        QTest::newRow("typed name") << full << u"bob"_qs << true;
        QTest::newRow("spaces only") << full << u"   "_qs << true;
        QTest::newRow("empty name") << full << QString() << false;
        QTest::newRow("no e-mail") << QByteArray(",\"avatar\":\"https://img.test/a.png\",\"phone\":\"0912\"")
                                   << u"bob"_qs << true;
    }

    void editProfileSaves()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        m_server.onJson("GET", "/auth/me", me(profile));
        m_server.onJson("POST", "/auth/update-profile", me());
        QVERIFY(start());
        // Saving closes the page and destroys it; the QPointer lets the test watch for that.
        QPointer<EditProfilePage> page = open<EditProfilePage>(EditProfileRoute());
        QVERIFY(page);
        // Both conditions are needed: the fields are compared with the record next, and the
        // avatar's URL has to be known because saving sends it along.
        QTRY_VERIFY(!page->isLoading() && page->avatarUrl().has_value());
        QCOMPARE(page->nameField()->text(), u"alice"_qs);
        // The account record carries no phone number: the field starts empty.
        QCOMPARE(page->phoneField()->text(), QString());
        QCOMPARE(page->emailText(), profile.contains("p@ex.com") ? u"p@ex.com"_qs : QString());
        setField(page->nameField(), name);
        setField(page->phoneField(), u"0912"_qs);
        QTest::mouseClick(page->findChild<QPushButton *>(u"saveButton"_qs), Qt::LeftButton);
        if (!accepted) {
            QCOMPARE(page->nameField()->errorText(), std::optional<QString>(catalog().enterDisplayName()));
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QVERIFY(requestsTo(m_server, "/auth/update-profile").isEmpty());
            return;
        }
        // The avatar's URL is sent although it did not change, and avatarUpdate is false to say
        // so. The start page may be left out or null, and the e-mail address must not be part of
        // the request at all.
        QTRY_COMPARE(requestsTo(m_server, "/auth/update-profile").size(), 1);
        const auto body = bodyJson(requestsTo(m_server, "/auth/update-profile").first());
        QCOMPARE(text(body, "name"), name);
        QCOMPARE(text(body, "phone"), u"0912"_qs);
        QCOMPARE(text(body, "avatar"), u"https://img.test/a.png"_qs);
        QVERIFY(!body.contains("defaultHomePage") || body["defaultHomePage"].is_null());
        QVERIFY(body.contains("avatarUpdate") && body["avatarUpdate"] == false);
        QVERIFY(!body.contains("email"));
        // The page is gone, not just hidden, and the router is back on the home route that start()
        // placed at the bottom of the stack.
        QTRY_VERIFY(!page);
        QCOMPARE(porlu::test::currentPath(), u"/home"_qs);
    }

    // The account pages' arrow is the kit's back button, as on every other page: the back symbol at the kit's size
    // with no box around it (Qt's push button drew an outlined one, which read as a focus frame), and one that a
    // click leaves without the focus.
    void theAccountPagesArrowIsTheKitsBackButton_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("edit profile") << u"editProfile"_qs;
        QTest::newRow("avatar") << u"avatar"_qs;
        QTest::newRow("login bindings") << u"bindings"_qs;
    }

    void theAccountPagesArrowIsTheKitsBackButton()
    {
        QFETCH(QString, which);
        m_server.onJson("GET", "/auth/me", me());
        m_server.onJson("GET", "/auth/bindings", "{}");
        QVERIFY(start());
        // The three pages have different types, so each branch is cast to QWidget* to give the
        // conditional one common type. A page that did not open arrives here as null and is caught
        // by the next check.
        QWidget *page = which == u"editProfile" ? static_cast<QWidget *>(open<EditProfilePage>(EditProfileRoute()))
                        : which == u"avatar"
                            ? static_cast<QWidget *>(open<AvatarEditPage>(AvatarEditRoute()))
                            : static_cast<QWidget *>(open<AccountBindingsPage>(AccountBindingsRoute()));
        QVERIFY(page);
        auto *back = page->findChild<QToolButton *>(u"backButton"_qs);
        QVERIFY(back && back->isVisible());
        // An auto-raising tool button draws its frame only while the mouse is over it, so at rest
        // just the symbol is seen.
        QVERIFY(back->autoRaise());
        QCOMPARE(back->iconSize(), QSize(AppBarBase::kBackIconSize, AppBarBase::kBackIconSize));
        // Tab focus keeps the arrow reachable by keyboard, while a click does not move the focus
        // to it.
        QCOMPARE(back->focusPolicy(), Qt::TabFocus);
        // Above and below the arrow, the button shows the bar it stands on.
        QWidget *bar = back->parentWidget();
        // The grabbed image is measured in device pixels and widget positions in logical ones, so
        // each point is multiplied by the ratio before it is looked up: at a ratio of 2, the point
        // (2, 2) is read at (4, 4). The bar's own colour is taken there, near its corner.
        const QImage shot = bar->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QColor ground = shot.pixelColor(QPoint(2, 2) * ratio);
        // The middle of the top, bottom and left edges, where the outline of a box would run.
        // mapTo turns each from the button's coordinates into the bar's, since the picture is of
        // the bar.
        for (const QPoint &at : {QPoint(back->width() / 2, 0), QPoint(back->width() / 2, back->height() - 1),
                                 QPoint(0, back->height() / 2)}) {
            const QColor seen = shot.pixelColor(back->mapTo(bar, at) * ratio);
            QVERIFY2(seen == ground, qPrintable(seen.name() + u" on the bar's "_qs + ground.name()));
        }
    }

    // The page opened over another is left by its arrow, Escape, Alt+Left and the mouse's back button; its
    // avatar without a picture stays inside the page rather than opening a window over the arrow.
    void editProfileIsLeftByEveryBackGesture_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("the arrow") << u"arrow"_qs;
        QTest::newRow("Escape") << u"escape"_qs;
        QTest::newRow("Alt+Left") << u"altLeft"_qs;
        QTest::newRow("the mouse's back button") << u"mouseBack"_qs;
    }

    // The stack's names are noted before the page opens and must be the same after it is left, so
    // a gesture that went back two pages, or replaced the page with another, fails as well.
    void editProfileIsLeftByEveryBackGesture()
    {
        QFETCH(QString, gesture);
        // A record without an avatar, so the page has no picture to load and shows what it draws
        // in its place.
        m_server.onJson("GET", "/auth/me", me());
        QVERIFY(start());
        const QStringList below = router().stackNames();
        QPointer<EditProfilePage> page = open<EditProfilePage>(EditProfileRoute());
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(!page->avatarUrl() || page->avatarUrl()->isEmpty());
        // Besides the router's view no top-level window may be visible. A widget shown without a
        // parent would turn up in this list and could cover the arrow.
        for (QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible() || window == m_view.get(), qPrintable(window->objectName()));
        auto *back = page->findChild<QToolButton *>(u"backButton"_qs);
        QVERIFY(back && back->isVisible());
        // childAt returns the innermost visible child at a point, so getting the button back at
        // its centre proves that no other widget of the view lies over it.
        QCOMPARE(m_view->childAt(back->mapTo(m_view.get(), back->rect().center())), back);
        // The keys go to the inner line edit, which is where the focus is while someone types.
        // Escape and Alt+Left must leave the page from there too and not be swallowed by the text
        // field.
        QWidget *field = page->nameField()->findChild<QLineEdit *>();
        QVERIFY(field);
        if (gesture == u"arrow"_qs) {
            QTest::mouseClick(back, Qt::LeftButton);
        } else if (gesture == u"escape"_qs) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Escape);
        } else if (gesture == u"altLeft"_qs) {
            field->setFocus();
            QTest::keyClick(field, Qt::Key_Left, Qt::AltModifier);
        } else {
            // Pressed over the name field and not over the arrow, so the mouse's back button has
            // to work wherever the pointer happens to be on the page.
            QTest::mouseClick(page->nameField(), Qt::BackButton);
        }
        QTRY_VERIFY(!page);
        QCOMPARE(router().stackNames(), below);
    }

    // With the profile load failing the page knows no avatar. A save must then leave the avatar
    // out or send null, since sending an empty URL could read as a wish to remove the picture.
    void editProfileAfterFailedLoadSendsNoAvatar()
    {
        m_server.onJson("GET", "/auth/me", "{\"message\":\"down\"}", 500);
        m_server.onJson("POST", "/auth/update-profile", me());
        QVERIFY(start());
        QPointer<EditProfilePage> page = open<EditProfilePage>(EditProfileRoute());
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading() && !toastText(page).isEmpty());
        // Formatting the message with an empty error leaves its fixed words, and trimming drops
        // the blank at the end. The toast must begin with them, whatever reason follows.
        QVERIFY(toastText(page).startsWith(catalog().operationFailedWithError(QString()).trimmed()));
        setField(page->nameField(), u"bob"_qs);
        QTest::mouseClick(page->findChild<QPushButton *>(u"saveButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_server, "/auth/update-profile").size(), 1);
        const auto body = bodyJson(requestsTo(m_server, "/auth/update-profile").first());
        QVERIFY(body.contains("avatar") ? body["avatar"].is_null() : true);
        QCOMPARE(text(body, "name"), u"bob"_qs);
    }

    // Choosing a picture saves at once, without the save button. The new URL goes out with
    // avatarUpdate true, along with the name and phone as they stand in the fields, and the page
    // stays open.
    void editProfileAvatarChange()
    {
        m_server.onJson("GET", "/auth/me", me(",\"avatar\":\"https://img.test/a.png\",\"phone\":\"0912\""));
        m_server.onJson("POST", "/auth/update-profile", me());
        QVERIFY(start());
        QPointer<EditProfilePage> page = open<EditProfilePage>(EditProfileRoute());
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading() && page->avatarUrl().has_value());
        QTRY_VERIFY(!page->isLoadingBindings());
        QVERIFY(page->grab().save(QDir::currentPath() + u"/account_renders/edit-profile-page.png"_qs));
        // Typed values go as they stand, without the form's rules.
        setField(page->nameField(), QString());
        setField(page->phoneField(), u"0999"_qs);
        // The profile has been requested before, so the count is taken here, and later one more
        // than this is expected: the single reload after the update.
        const int loadsBefore = int(requestsTo(m_server, "/auth/me").size());
        QTest::mouseClick(page->findChild<QPushButton *>(u"avatarButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AvatarEditPage *>(m_view->currentPage()));
        QCOMPARE(qobject_cast<AvatarEditPage *>(m_view->currentPage())->currentAvatarUrl(),
                 std::optional<QString>(u"https://img.test/a.png"_qs));
        // The avatar page hands back its result as the value it is popped with. The test pops it
        // with a URL itself, so no picture has to be picked or uploaded.
        router().pop(QVariant(u"https://cdn.test/new.png"_qs));
        QTRY_COMPARE(requestsTo(m_server, "/auth/update-profile").size(), 1);
        const auto body = bodyJson(requestsTo(m_server, "/auth/update-profile").first());
        QCOMPARE(text(body, "avatar"), u"https://cdn.test/new.png"_qs);
        QCOMPARE(text(body, "name"), QString());
        QCOMPARE(text(body, "phone"), u"0999"_qs);
        QVERIFY(body["avatarUpdate"] == true);
        QTRY_COMPARE(int(requestsTo(m_server, "/auth/me").size()), loadsBefore + 1);
        // Unlike the save button, a new picture does not close the page.
        QVERIFY(page);
    }

    void editProfileAvatarPageLeftWithoutChoice()
    {
        m_server.onJson("GET", "/auth/me", me(",\"avatar\":\"https://img.test/a.png\""));
        QVERIFY(start());
        QPointer<EditProfilePage> page = open<EditProfilePage>(EditProfileRoute());
        QTRY_VERIFY(page && !page->isLoading());
        QTest::mouseClick(page->findChild<QPushButton *>(u"avatarButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AvatarEditPage *>(m_view->currentPage()));
        // Popped without a value, which the edit page must take as no choice: no update is sent
        // and the old URL stays.
        router().pop();
        QTRY_VERIFY(qobject_cast<EditProfilePage *>(m_view->currentPage()));
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(requestsTo(m_server, "/auth/update-profile").isEmpty());
        QCOMPARE(page->avatarUrl(), std::optional<QString>(u"https://img.test/a.png"_qs));
    }

    // ---- Account bindings ----

    void bindingsTable_data()
    {
        // emailCase is the object name of the e-mail section expected, google and telegram are the
        // subtitles of those rows, and wallets holds the object names of the wallet rows in the
        // order they are shown.
        QTest::addColumn<QByteArray>("bindings");
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("emailCase");
        QTest::addColumn<QString>("google");
        QTest::addColumn<QString>("telegram");
        QTest::addColumn<QStringList>("wallets");
        QTest::addColumn<bool>("banner");
        const auto &l = catalog();
        const QByteArray email = ",\"email\":\"p@ex.com\"";
        // An answer with an empty body counts as an account without bindings, not as an error.
        QTest::newRow("empty answer") << QByteArray() << email << u"profileEmailCase"_qs << l.unbound() << l.unbound()
                                      << QStringList() << false;
        QTest::newRow("telegram with e-mail")
            << QByteArray("{\"oauthBindings\":[{\"provider\":\"TELEGRAM_BOT\",\"email\":\"t@ex.com\"}]}") << email
            << u"profileEmailCase"_qs << l.unbound() << u"t@ex.com"_qs << QStringList() << false;
        // A binding without an address shows the general word for bound, while the row above shows
        // its own address.
        QTest::newRow("telegram without e-mail")
            << QByteArray("{\"oauthBindings\":[{\"provider\":\"TELEGRAM_BOT\"}]}") << QByteArray()
            << u"emailUnboundCase"_qs << l.unbound() << l.bound() << QStringList() << false;
        QTest::newRow("two google") << QByteArray(
            "{\"oauthBindings\":[{\"provider\":\"GOOGLE\",\"email\":\"g1@ex.com\"},"
            "{\"provider\":\"GOOGLE\",\"email\":\"g2@ex.com\"}]}")
                                    << email << u"profileEmailCase"_qs << u"g2@ex.com"_qs << l.unbound()
                                    << QStringList() << false;
        // Of the four entries only TRON and WALLET_CONNECT become wallet rows. FACEBOOK gets none,
        // and GOOGLE fills its own row, with the general word because it has no address.
        QTest::newRow("wallets") << QByteArray("{\"oauthBindings\":[{\"provider\":\"FACEBOOK\"},{\"provider\":\"TRON\","
                                               "\"name\":\" TXabc \"},{\"provider\":\"GOOGLE\"},"
                                               "{\"provider\":\"WALLET_CONNECT\",\"email\":\"0xabc\"}]}")
                                 << email << u"profileEmailCase"_qs << l.bound() << l.unbound()
                                 << QStringList{u"walletBindingItemTRON"_qs, u"walletBindingItemWALLET_CONNECT"_qs}
                                 << false;
        // The flag for e-mail sign-in is not enough by itself: with hasEmail false the section
        // depends on the profile, so this row shows the profile's address and the next one, which
        // has none, shows the unbound state.
        QTest::newRow("hasEmail false, usable flag")
            << QByteArray("{\"hasEmail\":false,\"canUseEmailLogin\":true}") << email << u"profileEmailCase"_qs
            << l.unbound() << l.unbound() << QStringList() << false;
        QTest::newRow("hasEmail false, no profile e-mail")
            << QByteArray("{\"hasEmail\":false,\"canUseEmailLogin\":true}") << QByteArray() << u"emailUnboundCase"_qs
            << l.unbound() << l.unbound() << QStringList() << false;
        QTest::newRow("sign-in e-mail, advisory")
            << QByteArray("{\"hasEmail\":true,\"canUseEmailLogin\":true,\"emailVerified\":false,"
                          "\"recoveryAdvisory\":{\"shouldPrompt\":true}}")
            << email << u"emailLoginCase"_qs << l.unbound() << l.unbound() << QStringList() << true;
    }

    void bindingsTable()
    {
        QFETCH(QByteArray, bindings);
        QFETCH(QByteArray, profile);
        QFETCH(QString, emailCase);
        QFETCH(QString, google);
        QFETCH(QString, telegram);
        QFETCH(QStringList, wallets);
        QFETCH(bool, banner);
        m_server.onJson("GET", "/auth/me", me(profile));
        m_server.onJson("GET", "/auth/bindings", bindings);
        QVERIFY(start());
        porlu::test::ApiReplies replies;
        auto *page = open<AccountBindingsPage>(AccountBindingsRoute());
        QVERIFY(page);
        // The profile and the bindings come from two requests that may finish in either order, and
        // the e-mail section needs both. The end of loading is therefore not the only thing waited
        // for.
        QVERIFY(replies.waitFor("/auth/me"));
        QTRY_VERIFY(!page->isLoading());
        QVERIFY(!page->error());
        QVERIFY(page->findChild<QWidget *>(emailCase));
        QCOMPARE(
            page->findChild<QWidget *>(u"googleBindingItem"_qs)->findChild<QLabel *>(u"providerSubtitle"_qs)->text(),
            google);
        QCOMPARE(
            page->findChild<QWidget *>(u"telegramBindingItem"_qs)->findChild<QLabel *>(u"providerSubtitle"_qs)->text(),
            telegram);
        // Wallet rows are found by the start of their object name, and the comparison also covers
        // their order, which must follow that of the server's list.
        QStringList shownWallets;
        for (QWidget *item : page->findChildren<QWidget *>()) {
            if (item->objectName().startsWith(u"walletBindingItem"_qs))
                shownWallets.append(item->objectName());
        }
        QCOMPARE(shownWallets, wallets);
        // The notice about missing wallets and the wallet rows exclude each other: one of the two
        // is present in each row of the table.
        QCOMPARE(page->findChild<QWidget *>(u"walletBindingUnavailableState"_qs) != nullptr, wallets.isEmpty());
        QCOMPARE(page->findChild<QWidget *>(u"accountRecoveryAdvisoryBanner"_qs) != nullptr, banner);
        // Filled only by the "wallets" row, so the texts are those of its answer: " TXabc " is
        // shown trimmed, and WalletConnect, which has no name there, falls back to the value in
        // its e-mail field.
        if (!wallets.isEmpty()) {
            QWidget *tron = page->findChild<QWidget *>(u"walletBindingItemTRON"_qs);
            QCOMPARE(labelText(tron, "walletTitle"), u"TRON"_qs);
            QCOMPARE(labelText(tron, "walletSubtitle"), u"TXabc"_qs);
            QWidget *connect = page->findChild<QWidget *>(u"walletBindingItemWALLET_CONNECT"_qs);
            QCOMPARE(labelText(connect, "walletTitle"), u"WalletConnect"_qs);
            QCOMPARE(labelText(connect, "walletSubtitle"), u"0xabc"_qs);
            QVERIFY(page->grab().save(QDir::currentPath() + u"/account_renders/account-bindings-page.png"_qs));
        }
        if (emailCase == u"emailLoginCase"_qs) {
            auto *verify = page->findChild<QPushButton *>(u"verifyEmailButton"_qs);
            QVERIFY(verify && verify->isEnabled());
        }
    }

    // The rows walk down the order of preference: the trimmed name, then the trimmed e-mail, then
    // the word for bound when only a time is known, and last a text saying that the address is
    // missing. A name of blanks counts as none.
    void walletSubtitles_data()
    {
        QTest::addColumn<QByteArray>("binding");
        QTest::addColumn<QString>("subtitle");
        const auto &l = catalog();
        QTest::newRow("name") << QByteArray("{\"provider\":\"TRON\",\"name\":\" Main \",\"email\":\"e\"}")
                              << u"Main"_qs;
        QTest::newRow("blank name, e-mail")
            << QByteArray("{\"provider\":\"TRON\",\"name\":\"  \",\"email\":\" e@x \"}") << u"e@x"_qs;
        QTest::newRow("bound at") << QByteArray(
            "{\"provider\":\"TRON\",\"name\":\" \",\"boundAt\":\"2026-01-02T03:04:05\"}")
                                  << l.bound();
        QTest::newRow("nothing") << QByteArray("{\"provider\":\"TRON\",\"name\":\" \"}")
                                 << l.boundWithoutWalletAddress();
    }

    // The subtitle comes from a static method, so this runs without start() or a page. The English
    // wording of the last fallback is also compared literally, which catches a change in the
    // catalogue.
    void walletSubtitles()
    {
        QFETCH(QByteArray, binding);
        QFETCH(QString, subtitle);
        const auto info = porlu::api::OAuthBindingInfo::fromJson(porlu::api::parseJson(binding));
        QVERIFY(info);
        QCOMPARE(AccountBindingsPage::walletBindingSubtitle(*info), subtitle);
        QCOMPARE(catalog().boundWithoutWalletAddress(), u"Bound, wallet address not provided yet"_qs);
    }

    void bindingsFailureShowsRetry()
    {
        // The page shows "details" when the answer has it, so the expected error is "Bindings
        // unavailable" and not "Nope".
        m_server.onJson("GET", "/auth/bindings", "{\"message\":\"Nope\",\"details\":\"Bindings unavailable\"}", 500);
        QVERIFY(start());
        auto *page = open<AccountBindingsPage>(AccountBindingsRoute());
        QVERIFY(page);
        QTRY_VERIFY(page->findChild<QWidget *>(u"accountBindingsError"_qs));
        QCOMPARE(page->error(), std::optional<QString>(u"Bindings unavailable"_qs));
        m_server.onJson("GET", "/auth/bindings", "{}");
        QTest::mouseClick(page->findChild<QPushButton *>(u"retryButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(page->findChild<QWidget *>(u"walletBindingUnavailableState"_qs));
        QVERIFY(!page->error());
        // One request for opening the page and one for the retry; a third would mean that the page
        // loads twice somewhere.
        QCOMPARE(requestsTo(m_server, "/auth/bindings").size(), 2);
        // The list's pull-to-refresh loads again.
        auto *refresh = page->findChild<RefreshIndicator *>(u"accountBindingsRefresh"_qs);
        QVERIFY(refresh);
        // Calls the indicator directly, which spares the test a drag, and expects a third request
        // and the list shown again.
        refresh->refresh();
        QTRY_COMPARE(requestsTo(m_server, "/auth/bindings").size(), 3);
        QTRY_VERIFY(page->findChild<QWidget *>(u"walletBindingUnavailableState"_qs));
    }

    // ---- E-mail dialogs ----

    void emailPattern_data()
    {
        // The pattern is narrower than what mail servers accept: a plus sign and letters outside
        // ASCII are refused. The length of the last part is probed from both sides, with "uk" and
        // "com" accepted and one or five letters refused.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << u"a.b@ex.com"_qs << true;
        QTest::newRow("hyphens") << u"a-b@my-ex.co.uk"_qs << true;
        QTest::newRow("no dot after @") << u"a@excom"_qs << false;
        QTest::newRow("plus") << u"a+b@ex.com"_qs << false;
        QTest::newRow("accent") << u"é@ex.com"_qs << false;
        QTest::newRow("last part of 1") << u"a@ex.c"_qs << false;
        QTest::newRow("last part of 5") << u"a@ex.comma"_qs << false;
    }

    void emailPattern()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        m_server.onJson("POST", "/auth/forgot-password", "{\"success\":true}");
        QVERIFY(start());
        // The pattern is tested directly and then through the dialog, so a dialog that stopped
        // using it, or used another, would show up in the same row.
        QCOMPARE(matchesEmailPattern(address), valid);
        QPointer<EmailCodeDialog> dialog =
            showBindEmailDialog(m_view.get(), locator().get<AuthService>(), {}, {}, &m_clock);
        setField(dialog->emailField(), address);
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        if (valid) {
            QTRY_COMPARE(requestsTo(m_server, "/auth/forgot-password").size(), 1);
        } else {
            QCOMPARE(dialog->emailField()->errorText(), std::optional<QString>(catalog().enterValidEmail()));
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QVERIFY(requestsTo(m_server, "/auth/forgot-password").isEmpty());
        }
        dialog->close();
    }

    void sendCountsDown()
    {
        m_server.onJson("POST", "/auth/forgot-password", "{\"success\":true}");
        QVERIFY(start());
        const auto &l = catalog();
        QPointer<EmailCodeDialog> dialog =
            showBindEmailDialog(m_view.get(), locator().get<AuthService>(), {}, u"p@ex.com"_qs, &m_clock);
        // An address handed to the dialog is fixed and cannot be edited; without one, as in the
        // pattern test, the field is there to be filled in.
        QVERIFY(dialog->emailField()->lineEdit()->isReadOnly());
        QCOMPARE(dialog->sendButton()->accessibleName(), l.sendButton());
        QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(dialog->sendButton()->text(), l.countdownSeconds(60));
        const auto sent = requestsTo(m_server, "/auth/forgot-password");
        QCOMPARE(sent.size(), 1);
        // The address travels in the query and not in the body, percent-encoded: "@" becomes %40.
        QCOMPARE(sent.first().query, QByteArray("email=p%40ex.com"));
        QVERIFY(!dialog->sendButton()->isEnabled());
        QCOMPARE(l.countdownSeconds(60), u"60s"_qs);
        QVERIFY(dialog->grab().save(QDir::currentPath() + u"/account_renders/bind-email-dialog.png"_qs));
        // The first second takes the text from 60 to 59. The loop adds the other 59, and 1 + 59 =
        // 60 brings the button back with its usual text, ready to send again.
        m_clock.advance(1000);
        QCOMPARE(dialog->sendButton()->text(), l.countdownSeconds(59));
        for (int i = 0; i < 59; ++i)
            m_clock.advance(1000);
        QCOMPARE(dialog->sendButton()->text(), l.sendButton());
        QVERIFY(dialog->sendButton()->isEnabled());
        // An empty code is refused without a request.
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QCOMPARE(dialog->codeField()->errorText(), std::optional<QString>(l.enterVerificationCode()));
        QCOMPARE(l.enterVerificationCode(), u"Please enter verification code"_qs);
        QVERIFY(porlu::test::crossApiBarrier(m_server));
        QVERIFY(requestsTo(m_server, "/auth/bind-email").isEmpty());
        dialog->close();
    }

    // The bindings answer decides which button the page offers: an empty one leads to binding the
    // address, while an account with a usable sign-in e-mail gets the button that verifies it.
    void emailDialogsReachTheirEndpoints_data()
    {
        QTest::addColumn<QByteArray>("bindings");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("endpoint");
        QTest::newRow("bind") << QByteArray("{}") << u"bindEmailButton"_qs << QByteArray("/auth/bind-email");
        QTest::newRow("verify") << QByteArray("{\"hasEmail\":true,\"canUseEmailLogin\":true}")
                                << u"verifyEmailButton"_qs << QByteArray("/auth/email-verification/verify");
    }

    void emailDialogsReachTheirEndpoints()
    {
        QFETCH(QByteArray, bindings);
        QFETCH(QString, button);
        QFETCH(QByteArray, endpoint);
        m_server.onJson("GET", "/auth/bindings", bindings);
        m_server.onJson("POST", endpoint, "{\"success\":true}");
        QVERIFY(start());
        auto *page = open<AccountBindingsPage>(AccountBindingsRoute());
        QVERIFY(page);
        QTRY_VERIFY(!page->isLoading() && page->profileEmail());
        QTRY_VERIFY(page->findChild<QPushButton *>(button) && page->findChild<QPushButton *>(button)->isEnabled());
        QTest::mouseClick(page->findChild<QPushButton *>(button), Qt::LeftButton);
        QTRY_VERIFY(page->findChild<EmailCodeDialog *>());
        QPointer<EmailCodeDialog> dialog = page->findChild<EmailCodeDialog *>();
        // The code is confirmed without one having been sent from this dialog, so confirming does
        // not depend on the send button having been used first.
        setField(dialog->codeField(), u"123456"_qs);
        // Counted right before confirming, so the one extra load expected at the end is the one
        // that the success sets off.
        const int loads = int(requestsTo(m_server, "/auth/bindings").size());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_server, endpoint).size(), 1);
        const auto request = requestsTo(m_server, endpoint).first();
        // The two endpoints take their values differently: binding sends a JSON body, verifying
        // puts both the address and the code in the query.
        if (endpoint == "/auth/bind-email") {
            QCOMPARE(text(bodyJson(request), "email"), u"p@ex.com"_qs);
            QCOMPARE(text(bodyJson(request), "verificationCode"), u"123456"_qs);
        } else {
            QCOMPARE(request.query, QByteArray("email=p%40ex.com&code=123456"));
        }
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(int(requestsTo(m_server, "/auth/bindings").size()), loads + 1);
    }

    // The answer to a confirmed code arrives after the user has closed the dialog. It must then go
    // by quietly, with no success callback and no toast.
    void emailDialogClosedDuringRequest()
    {
        porlu::test::CannedReply held;
        held.body = "{\"success\":true}";
        held.held = true;
        m_server.on("POST", "/auth/bind-email", held);
        QVERIFY(start());
        int calls = 0;
        QPointer<EmailCodeDialog> dialog = showBindEmailDialog(
            m_view.get(), locator().get<AuthService>(), [&calls] { ++calls; }, u"p@ex.com"_qs, &m_clock);
        setField(dialog->codeField(), u"123456"_qs);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // Waits until the server has the request and is holding its answer, so the dialog is
        // surely closed in the middle of the call and not before it.
        QVERIFY(m_server.waitForHeldReplies(1));
        dialog->reject();
        // Set up before the release, so that the answer cannot slip past unseen.
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        QTRY_VERIFY(!dialog);
        // The checks below expect that nothing happened, which means something only after the
        // answer has come back to the program.
        QVERIFY(replies.waitFor("/auth/bind-email"));
        QCOMPARE(calls, 0);
        QVERIFY(toastText(m_view.get()).isEmpty());
    }

    // ---- Unbind ----

    void unbindPath_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("telegram") << u"TELEGRAM_BOT"_qs << QByteArray("/auth/unbind-oauth/TELEGRAM_BOT");
        // The provider has to remain a single segment of the path. Its slash is sent as %2F, as a
        // plain one would make "a" and "b" two segments and miss the endpoint.
        QTest::newRow("slash") << u"a/b"_qs << QByteArray("/auth/unbind-oauth/a%2Fb");
    }

    void unbindPath()
    {
        QFETCH(QString, provider);
        QFETCH(QByteArray, path);
        m_server.onJson("DELETE", path, "{\"success\":true}");
        QVERIFY(start());
        int calls = 0;
        QPointer<QDialog> dialog = showAccountUnbindDialog(
            locator().get<AuthService>(), m_view.get(), [&calls] { ++calls; }, provider);
        QCOMPARE(dialog->findChild<QLabel *>(u"unbindMessage"_qs)->text(), catalog().confirmUnbindProvider(provider));
        QVERIFY(dialog->findChild<QLabel *>(u"unbindMessage"_qs)->text().contains(provider));
        if (provider == u"TELEGRAM_BOT"_qs)
            QVERIFY(dialog->grab().save(QDir::currentPath() + u"/account_renders/unbind-dialog.png"_qs));
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"confirmButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_server, path).size(), 1);
        QCOMPARE(requestsTo(m_server, path).first().method, QByteArray("DELETE"));
        // The callback runs once the server has confirmed the removal, and only once; callers can
        // use it to reload their list.
        QTRY_COMPARE(calls, 1);
        QTRY_VERIFY(!dialog);
    }

    // The server refuses to remove the account's last method. The toast gives the reason from
    // "details", the dialog stays open for another try, and the callback is not run.
    void unbindFailureKeepsDialog()
    {
        m_server.onJson("DELETE", "/auth/unbind-oauth/TRON", "{\"message\":\"x\",\"details\":\"Last method\"}", 400);
        QVERIFY(start());
        int calls = 0;
        QPointer<QDialog> dialog = showAccountUnbindDialog(
            locator().get<AuthService>(), m_view.get(), [&calls] { ++calls; }, u"TRON"_qs);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"confirmButton"_qs), Qt::LeftButton);
        QTRY_COMPARE(toastText(m_view.get()), catalog().unbindFailed(u"Last method"_qs));
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(calls, 0);
        dialog->close();
    }

    // ---- Telegram bot binding ----

    void telegramLink_data()
    {
        // The link comes from the server and is handed to the system to open, so its scheme
        // matters: the https and tg links are opened, and one to a local file must be turned down.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://t.me/porlu_bot?start=lt-1"_qs << true;
        QTest::newRow("tg") << u"tg://resolve?domain=porlu_bot&start=lt-1"_qs << true;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
    }

    void telegramLink()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        m_server.onJson("POST", "/auth/telegram-bot/generate-login-token",
                        "{\"success\":true,\"data\":{\"loginToken\":\"lt-1\",\"deepLink\":\"" + link.toUtf8() + "\"}}");
        QVERIFY(start());
        // Built by hand rather than opened through its route, so that the page runs on the test's
        // clock and the dialog's delay can be stepped through exactly.
        AccountBindingsPage *page = bindingsPage();
        QTRY_VERIFY(!page->isLoading());
        QTest::mouseClick(
            page->findChild<QWidget *>(u"telegramBindingItem"_qs)->findChild<QPushButton *>(u"bindButton"_qs),
            Qt::LeftButton);
        QTRY_COMPARE(requestsTo(m_server, "/auth/telegram-bot/generate-login-token").size(), 1);
        const auto body = bodyJson(requestsTo(m_server, "/auth/telegram-bot/generate-login-token").first());
        QCOMPARE(text(body, "redirectUri"),
                 porlu::config::AppSettings::webSiteUrl() + u"/auth/telegram-bot/callback"_qs);
        if (!opens) {
            QTRY_COMPARE(toastText(page), catalog().telegramBindFailed(catalog().operationFailed()));
            QVERIFY(m_harness.launcher->opened.isEmpty());
            // Moves the clock on after the refusal, so a code dialog that had been scheduled
            // within that second would show itself.
            m_clock.advance(1000);
            QVERIFY(!page->telegramDialog());
            return;
        }
        QTRY_COMPARE(m_harness.launcher->opened.size(), 1);
        QVERIFY(page->hasTelegramLoginToken());
        // Stops one millisecond short of the delay, where no dialog may be open yet; the next
        // single millisecond must open it.
        m_clock.advance(AccountBindingsPage::kTelegramDialogDelayMs - 1);
        QVERIFY(!page->telegramDialog());
        m_clock.advance(1);
        QVERIFY(page->telegramDialog() && page->telegramDialog()->isVisible());
        page->telegramDialog()->close();
    }

    void telegramCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("outcome"); // "bound", "refused" (stays, error line), "closed"
        // The blanks around the code are dropped before it is checked and sent: " 1234 " goes out
        // as "1234". Three characters stay below the four required and are stopped in the dialog,
        // while an expired code is refused by the server and ends the flow.
        QTest::newRow("spaces around") << u" 1234 "_qs << QByteArray("{\"success\":true}") << 200 << u"bound"_qs;
        QTest::newRow("three characters") << u"123"_qs << QByteArray("{\"success\":true}") << 200 << u"short"_qs;
        QTest::newRow("expired") << u"1234"_qs << QByteArray("{\"message\":\"驗證碼已過期\"}") << 400 << u"closed"_qs;
    }

    void telegramCode()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, outcome);
        m_server.onJson(
            "POST", "/auth/telegram-bot/generate-login-token",
            "{\"success\":true,\"data\":{\"loginToken\":\"lt-7\",\"deepLink\":\"https://t.me/b?start=lt-7\"}}");
        m_server.onJson("POST", "/auth/bind-oauth", reply, status);
        QVERIFY(start());
        AccountBindingsPage *page = bindingsPage();
        QTRY_VERIFY(!page->isLoading());
        // Starts the binding directly, without the button, as a detached task. The test's own
        // event loop keeps it going while the launcher is waited for.
        startDetached(page->handleTelegramBotBind(), u"test telegram"_qs);
        QTRY_COMPARE(m_harness.launcher->opened.size(), 1);
        m_clock.advance(AccountBindingsPage::kTelegramDialogDelayMs);
        QPointer<TelegramVerificationCodeDialog> dialog = page->telegramDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->grab().save(QDir::currentPath() + u"/account_renders/telegram-code-dialog.png"_qs));
        QTest::keyClicks(dialog->codeField(), typed);
        const int loads = int(requestsTo(m_server, "/auth/bindings").size());
        dialog->confirm();
        if (outcome == u"short"_qs) {
            QCOMPARE(dialog->errorText(), std::optional<QString>(catalog().enterFourDigitVerificationCode()));
            QVERIFY(porlu::test::crossApiBarrier(m_server));
            QVERIFY(requestsTo(m_server, "/auth/bind-oauth").isEmpty());
            // Giving up drops the login token, so a later dialog cannot finish this flow with it.
            dialog->cancel();
            QVERIFY(!page->hasTelegramLoginToken());
            return;
        }
        QTRY_COMPARE(requestsTo(m_server, "/auth/bind-oauth").size(), 1);
        const auto body = bodyJson(requestsTo(m_server, "/auth/bind-oauth").first());
        QCOMPARE(text(body, "provider"), u"TELEGRAM_BOT"_qs);
        QCOMPARE(text(body, "loginToken"), u"lt-7"_qs);
        QCOMPARE(text(body, "verificationCode"), u"1234"_qs);
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // The token is gone whichever way the attempt ended. Both a bound account and an expired
        // code close the dialog, and binding again needs a fresh token.
        QVERIFY(!page->hasTelegramLoginToken());
        if (outcome == u"bound"_qs) {
            QCOMPARE(toastText(page), catalog().telegramBotBoundSuccessfully());
            QTRY_COMPARE(int(requestsTo(m_server, "/auth/bindings").size()), loads + 1);
        } else {
            QVERIFY(!toastText(page).isEmpty());
        }
        // The login token must not turn up in the lines kept for log upload.
        QVERIFY(!PwaLogUploadService::instance().lines().join(u'\n').contains(u"lt-7"_qs));
    }

    // The same flow in two languages, so that closing the dialog cannot hinge on the English
    // wording of the message.
    void telegramCodeWithoutFlowCloses_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << u"en"_qs;
        QTest::newRow("Traditional Chinese") << u"zh_TW"_qs;
    }

    void telegramCodeWithoutFlowCloses()
    {
        QFETCH(QString, locale);
        QVERIFY(start());
        // Changed after start() and before the page is built; catalog() then gives the expected
        // toast in the same language. cleanup() sets English again.
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        AccountBindingsPage *page = bindingsPage();
        QTRY_VERIFY(!page->isLoading());
        // The dialog is opened directly, without starting a binding first, so the page has no
        // login token to send with the code.
        QPointer<TelegramVerificationCodeDialog> dialog = page->showTelegramVerificationCodeDialog();
        QTest::keyClicks(dialog->codeField(), u"1234"_qs);
        dialog->confirm();
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(toastText(page), catalog().startBindingFlowFirst());
        QVERIFY(requestsTo(m_server, "/auth/bind-oauth").isEmpty());
    }

    void signInDialogStaysForAWrongCode()
    {
        QVERIFY(start());
        TelegramVerificationCodeDialog::Actions actions;
        int errors = 0;
        actions.onError = [&errors](QString) { ++errors; };
        // The co_return after the throw is never reached but is what makes this lambda a
        // coroutine. Without it the exception would leave the call itself, before there is a task
        // to await.
        actions.onVerify = [](QString) -> QCoro::Task<> {
            throw AuthException(u"Invalid verification code"_qs);
            co_return;
        };
        QPointer<TelegramVerificationCodeDialog> dialog = new TelegramVerificationCodeDialog(actions, m_view.get());
        dialog->open();
        QTest::keyClicks(dialog->codeField(), u"9999"_qs);
        dialog->confirm();
        // The task has ended, with its exception caught by the dialog. The reason must appear in
        // the dialog's own error line, and the error callback is not run for a wrong code.
        QTRY_VERIFY(!dialog->isVerifying());
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->errorText());
        QCOMPARE(errors, 0);
        // Deleted here, while the counter captured by reference in its callbacks still exists.
        delete dialog;
    }

    void googleDialogWithoutToken()
    {
        m_server.onJson(
            "POST", "/auth/oauth2/authorize/google",
            "{\"success\":true,\"data\":{\"authorizationUrl\":\"https://accounts.example.com/o/oauth2/auth\"}}");
        QVERIFY(start());
        AccountBindingsPage *page = bindingsPage();
        QTRY_VERIFY(!page->isLoading());
        QPointer<QDialog> dialog = page->showGoogleOAuth2BindDialog();
        QVERIFY(dialog->grab().save(QDir::currentPath() + u"/account_renders/google-bind-dialog.png"_qs));
        auto *confirm = dialog->findChild<QPushButton *>(u"confirmBindButton"_qs);
        // Confirming makes sense only with a token from the authorization, so the button exists
        // but stays hidden until there is one.
        QVERIFY(confirm && !confirm->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"startAuthorizationButton"_qs), Qt::LeftButton);
        // Starting the authorization closes the dialog, and the toast tells the user to come back
        // to it afterwards. Nothing has been bound at this point.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(toastText(page), catalog().returnAfterAuthorization());
    }
};

// These tests show real widgets, so the main function has to create an application object with
// widget support before the first of them runs.
QTEST_MAIN(AccountPagesTest)
#include "tst_account_pages.moc"
