// The avatar edit page: a scripted pick, the upload and the profile update at the fake marketplace server,
// and the page closing one second later (a clock the test drives) with the new address.
#include "auth_test_support.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_service.h"
#include "core/providers/avatar_provider.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/file_upload_service.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_clock.h"
#include "features/profile/presentation/pages/avatar_edit_page.h"

#include "features/profile/profile_feature.h"

#include "porlu/api/json_parse.h"

#include "porlu/config/app_settings.h"

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::profile;
using porlu::test::runTask;

namespace {

// Stands in for the file dialog: it answers at once with whatever the test has put in next, so no
// window opens and no user is needed. The answer is copied, so it can be given more than once.
class ScriptedPicker final : public IImageFilePicker
{
public:
    QCoro::Task<std::optional<QStringList>> pickImageFiles(bool, QWidget *) override
    {
        ++calls;
        co_return next;
    }
    // Set by start() to the path of a real picture before the page is used.
    std::optional<QStringList> next;
    int calls = 0;
};

// A successful upload answer in which the file address is the one part that varies. The address is
// inserted without escaping, so it must not contain quotes or backslashes.
QByteArray uploadEnvelope(const QByteArray &fileUrl)
{
    return "{\"success\":true,\"message\":\"ok\",\"code\":\"200\",\"data\":{\"originalFileName\":\"a.png\","
           "\"objectName\":\"7\",\"fileSize\":99,\"fileUrl\":\""
           + fileUrl + "\",\"contentType\":\"image/png\",\"businessType\":\"user\",\"isPublic\":true}}";
}

// The text of each named field of a multipart body.
QMap<QByteArray, QByteArray> formFields(const porlu::test::RecordedRequest &request)
{
    QMap<QByteArray, QByteArray> fields;
    const QByteArray contentType = request.header("Content-Type");
    // In the body each boundary is preceded by two dashes. The 9 skips "boundary=" and surrounding
    // quotes are removed, so boundary="abc" becomes --abc. This takes everything to the end of the
    // header, so the boundary must be its last parameter.
    const QByteArray boundary = "--" + contentType.mid(contentType.indexOf("boundary=") + 9).replace("\"", "");
    qsizetype from = request.body.indexOf(boundary);
    // Each round takes the part between one boundary and the next. The closing line --abc-- also
    // matches --abc, so it ends the last part; after it no further boundary is found and the loop
    // stops.
    while (from >= 0) {
        const qsizetype next = request.body.indexOf(boundary, from + boundary.size());
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(from + boundary.size(), next - from - boundary.size());
        const qsizetype nameAt = part.indexOf("name=\"");
        const qsizetype split = part.indexOf("\r\n\r\n");
        // A part without a name or without the blank line after its headers is skipped.
        if (nameAt >= 0 && split >= 0) {
            const QByteArray name = part.mid(nameAt + 6, part.indexOf('"', nameAt + 6) - nameAt - 6);
            // The value starts after the four characters of the blank line and ends before the
            // line break that belongs to the next boundary, so two characters are cut off. A
            // repeated name keeps its last value.
            fields.insert(name, part.mid(split + 4).chopped(2));
        }
        from = next;
    }
    return fields;
}

// Opens the avatar page the way the profile header does and keeps what it hands back.
QCoro::Task<> pushAvatarPage(AppRouter *router, std::optional<QVariant> *result)
{
    *result = co_await router->push(AvatarEditRoute(u"https://img.test/old.png"_qs));
}

} // namespace

// Most tests place the page straight into a window with a scripted picker and clock. The route
// test lets the registered route build it inside a RouterView instead, to see what the opener
// receives.
class AvatarEditPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    porlu::test::AuthHarness m_harness;
    ScriptedPicker m_picker;
    // Handed to the page that start() builds. The page built through the route does not get it, so
    // that test waits in real time.
    ManualKitClock m_clock;
    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_window;
    // The page belongs to the window or to the router's view. QPointer turns null when that owner
    // deletes it, so it never dangles.
    QPointer<AvatarEditPage> m_page;

    ServiceLocator &locator() { return ServiceLocator::instance(); }

    // Signs in user 42, optionally stores a cached user record, and shows the page in its own
    // window. Returns false at the first step that fails, so callers wrap it in QVERIFY. The
    // server's answers and the harness's prepare hook must be set before the call.
    bool start(bool cachedUser)
    {
        QHash<QString, QString> secrets;
        secrets.insert(u"auth_token"_qs, porlu::test::makeJwt(42));
        if (!m_harness.setUp(m_server, secrets))
            return false;
        if (cachedUser
            && !runTask(locator().get<UserPreferences>().setUserInfo(
                            porlu::api::parseJson(QByteArray("{\"id\":42,\"username\":\"alice\"}"))))
                    .ok())
            return false;
        // A real picture is written to disk because the page receives a path and uploads the file
        // from it. The name pick.png is checked again in the upload body.
        const QString image = m_dir.filePath(u"pick.png"_qs);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        if (!picture.save(image))
            return false;
        m_picker.next = QStringList{image};
        m_window = std::make_unique<QWidget>();
        m_window->resize(500, 900);
        auto *layout = new QVBoxLayout(m_window.get());
        m_page = new AvatarEditPage(u"https://img.test/old.png"_qs,
                                    AvatarEditServices{
                                        .uploads = locator().get<FileUploadService>(),
                                        .auth = locator().get<AuthService>(),
                                        .preferences = locator().get<UserPreferences>(),
                                        .avatars = locator().get<AvatarProvider>(),
                                        .router = locator().get<AppRouter>(),
                                        .picker = &m_picker,
                                        .clock = &m_clock,
                                    },
                                    m_window.get());
        layout->addWidget(m_page);
        m_window->show();
        // Drops whatever the setup itself sent, so a test can expect exactly one update or no
        // request at all.
        m_server.clearRequests();
        return QTest::qWaitForWindowExposed(m_window.get());
    }

    // The upload button does not exist until a picture has been picked, so it is waited for.
    // QVERIFY here leaves just this helper, and a failure is still recorded for the test.
    void pickAndUpload()
    {
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"selectImageButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(m_page->findChild<QPushButton *>(u"uploadButton"_qs));
        QTest::mouseClick(m_page->findChild<QPushButton *>(u"uploadButton"_qs), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // The window and its page go before the harness whose services they use. The prepare hook is
    // cleared because the harness is shared, and the route test's hook would otherwise run in the
    // setup of a later test.
    void cleanup()
    {
        m_window.reset();
        m_server.clearReplies();
        m_harness.prepare = nullptr;
        m_harness.tearDown(0);
    }

    // The user id sent with the upload comes from the cached record. Without one the upload must
    // still succeed, with the businessId field left out.
    void uploadsSavesAndClosesWithTheAddress_data()
    {
        QTest::addColumn<bool>("cachedUser");
        QTest::newRow("cached user") << true;
        QTest::newRow("no cached user") << false;
    }

    void uploadsSavesAndClosesWithTheAddress()
    {
        QFETCH(bool, cachedUser);
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(42, u"USER"_qs));
        m_server.onJson("POST", "/files/upload", uploadEnvelope("https://cdn.test/new.png"));
        m_server.onJson("POST", "/auth/update-profile", porlu::test::userInfoJson(42, u"USER"_qs));
        QVERIFY(start(cachedUser));
        pickAndUpload();
        // The profile update comes after the upload, so once it is seen the upload has been
        // recorded as well.
        QTRY_COMPARE(porlu::test::requestsTo(m_server, "/auth/update-profile").size(), 1);
        const auto uploads = porlu::test::requestsTo(m_server, "/files/upload");
        QCOMPARE(uploads.size(), 1);
        const QMap<QByteArray, QByteArray> fields = formFields(uploads.first());
        QCOMPARE(fields.value("businessType"), QByteArray("user"));
        QCOMPARE(fields.contains("businessId"), cachedUser);
        if (cachedUser)
            QCOMPARE(fields.value("businessId"), QByteArray("42"));
        QCOMPARE(fields.value("tags"), QByteArray("user,avatar,profile"));
        QCOMPARE(fields.value("isPublic"), QByteArray("true"));
        QVERIFY(uploads.first().body.contains("filename=\"pick.png\""));
        const porlu::api::Json body =
            porlu::api::parseJson(porlu::test::requestsTo(m_server, "/auth/update-profile").first().body);
        QCOMPARE(QString::fromStdString(body.value("avatar", std::string())), u"https://cdn.test/new.png"_qs);
        // The name is expected in both rows, although start() caches it in just one of them.
        QCOMPARE(QString::fromStdString(body.value("name", std::string())), u"alice"_qs);
        // The key must be present and false; leaving it out would also fail. The phone, by
        // contrast, may be missing or null.
        QVERIFY(body.contains("avatarUpdate") && body["avatarUpdate"] == false);
        QVERIFY(!body.contains("phone") || body["phone"].is_null());
        // The provider changes some time after the update request has been recorded, when the
        // answer is handled, so this check has to wait.
        QTRY_COMPARE(locator().get<AvatarProvider>().avatarUrl(),
                     std::optional<QString>(u"https://cdn.test/new.png"_qs));
        QCOMPARE(m_page->currentAvatarUrl(), std::optional<QString>(u"https://cdn.test/new.png"_qs));
        // Lets the page's one-second delay run out without real waiting. What the opener gets back
        // is checked in openedThroughItsRouteAnswersItsOpener().
        m_clock.advance(1000);
        QCoreApplication::processEvents();
    }

    // Each row breaks one step and leaves the other working, so the prefix shows which step was
    // reported.
    void failuresShowInTheErrorCard_data()
    {
        QTest::addColumn<int>("uploadStatus");
        QTest::addColumn<int>("meStatus");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("upload failed") << 500 << 200 << u"Upload failed: "_qs;
        QTest::newRow("profile unreadable") << 200 << 500 << u"Save failed: Operation failed"_qs;
    }

    void failuresShowInTheErrorCard()
    {
        QFETCH(int, uploadStatus);
        QFETCH(int, meStatus);
        QFETCH(QString, prefix);
        // An answer that is no account record at all.
        m_server.onJson("GET", "/auth/me",
                        meStatus == 200 ? porlu::test::userInfoJson(42, u"USER"_qs) : QByteArray("not json"), 200);
        m_server.onJson("POST", "/files/upload",
                        uploadStatus == 200 ? uploadEnvelope("https://cdn.test/new.png")
                                            : QByteArray("{\"success\":false,\"message\":\"boom\"}"),
                        uploadStatus);
        QVERIFY(start(true));
        pickAndUpload();
        QTRY_VERIFY(m_page->error());
        QVERIFY2(m_page->error()->startsWith(prefix), qPrintable(*m_page->error()));
        QVERIFY(m_page->findChild<QWidget *>(u"errorCard"_qs));
        // Whichever step fails, no profile update may be sent and the shared avatar must not take
        // the new address.
        QVERIFY(porlu::test::requestsTo(m_server, "/auth/update-profile").isEmpty());
        QVERIFY(locator().get<AvatarProvider>().avatarUrl() != std::optional<QString>(u"https://cdn.test/new.png"_qs));
    }

    void backButtonSendsNothing()
    {
        QVERIFY(start(true));
        QTest::mouseClick(m_page->findChild<QToolButton *>(u"backButton"_qs), Qt::LeftButton);
        QCoreApplication::processEvents();
        // start() cleared the earlier requests, so an empty list means that going back sent
        // nothing at all.
        QVERIFY(m_server.requests().isEmpty());
        QDir().mkpath(QDir::currentPath() + u"/profile_renders"_qs);
        QVERIFY(m_page->grab().save(QDir::currentPath() + u"/profile_renders/avatar-edit.png"_qs));
    }

    // Through the registered route: a saved avatar reaches the opener one second later, back hands back nothing.
    void openedThroughItsRouteAnswersItsOpener_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("back") << false;
    }

    void openedThroughItsRouteAnswersItsOpener()
    {
        QFETCH(bool, save);
        m_server.onJson("GET", "/auth/me", porlu::test::userInfoJson(42, u"USER"_qs));
        m_server.onJson("POST", "/files/upload", uploadEnvelope("https://cdn.test/route.png"));
        m_server.onJson("POST", "/auth/update-profile", porlu::test::userInfoJson(42, u"USER"_qs));
        // The registered page takes the locator's picker.
        m_harness.prepare = [this](ServiceLocator &target) { target.registerInstance<IImageFilePicker>(m_picker); };
        QVERIFY(start(true));
        // Removes the page that start() built, so the one created through the route is the sole
        // avatar page.
        m_window.reset();
        porlu::features::profile::registerProfile(locator(), PageRegistry::instance());
        auto &router = locator().get<AppRouter>();
        QList<PageRouteInfo> root;
        // A root page lies under the avatar page, so closing it has somewhere to return to.
        root.append(UserHomeRoute());
        QVERIFY(runTask(router.replaceAll(root)).ok());
        RouterView view(router);
        view.resize(500, 900);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        std::optional<QVariant> result;
        // The push finishes when the page closes, so it runs detached. It writes to a local
        // variable of this test, which is why both branches wait for the result before the test
        // ends.
        startDetached(pushAvatarPage(&router, &result), u"avatar page"_qs);
        QTRY_VERIFY(qobject_cast<AvatarEditPage *>(view.currentPage()));
        m_page = qobject_cast<AvatarEditPage *>(view.currentPage());
        if (save) {
            pickAndUpload();
            QTRY_COMPARE(porlu::test::requestsTo(m_server, "/auth/update-profile").size(), 1);
            QVERIFY(!result.has_value()); // the page stays a moment to show its success
            // This page runs on real time, so the timeout of 5000 milliseconds leaves ample room
            // for the one-second delay.
            QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 5000);
            QCOMPARE(result->toString(), u"https://cdn.test/route.png"_qs);
        } else {
            QTest::mouseClick(m_page->findChild<QToolButton *>(u"backButton"_qs), Qt::LeftButton);
            // Going back also resumes the opener. The outer optional is then set, but the value in
            // it gives an empty text, which tells it apart from a saved address.
            QTRY_VERIFY(result.has_value());
            QVERIFY(result->toString().isEmpty());
            QVERIFY(porlu::test::requestsTo(m_server, "/files/upload").isEmpty());
            QVERIFY(porlu::test::requestsTo(m_server, "/auth/update-profile").isEmpty());
        }
        QTRY_VERIFY(!qobject_cast<AvatarEditPage *>(view.currentPage()));
    }
};

QTEST_MAIN(AvatarEditPageTest)
#include "tst_avatar_edit_page.moc"
