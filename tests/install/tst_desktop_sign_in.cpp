// The Google sign-in as a desktop walks it, against the sandbox run as its own process and the program installed
// into a prefix (the install_tree test). The installed program runs as its own process on the test's display; a
// click on its Google button (through the X server's test extension, as a person's) opens the "browser", the
// desktop's URL opener (BROWSER), here a stand-in command that answers the sandbox's consent page, follows its
// redirect and hands the link it ends on to xdg-open; the desktop finds the installed entry for the link's scheme
// and starts the installed program with it, and that start hands the link over the deep-link channel to the
// running program, which the sandbox then sees signed in as the seeded buyer. The same road with this process's
// program as the running one: a refusal on the consent page reads as the sign-in's failure in words, and a link
// the browser kept while the program was closed signs in when a fresh start gets it on its command line, with the
// platform's keychain kept between the starts. Without a secret service the installed program keeps a sign-in's
// state for its run only, so a link of a sign-in it did not begin, handed over the channel or given to a fresh
// start, is refused and its token id left unspent. Runs under Xvfb (xvfb-run), which both the program's platform
// and xdg-open need.
#include "failure_text_guard.h"
#include "program_test_support.h"
#include "sandbox_process.h"

#include "app_localizations.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/app_toast.h"
#include "features/auth/presentation/login_page.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "localizations_scope.h"
#include "porlu/config/app_settings.h"
#include "porlu/config/startup_links.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <memory>

using namespace porlu;
using porlu::test::currentPath;

namespace {

// The platform's keychain, which outlives a run of the program: every start's secure store reads and writes it.
class DesktopKeychain final : public core::ISecureStore
{
public:
    explicit DesktopKeychain(core::MemorySecureStore &kept)
        : m_kept(kept)
    {}
    QCoro::Task<std::optional<QString>> read(QString key) override { return m_kept.read(std::move(key)); }
    QCoro::Task<bool> write(QString key, QString value) override
    {
        return m_kept.write(std::move(key), std::move(value));
    }
    QCoro::Task<bool> remove(QString key) override { return m_kept.remove(std::move(key)); }

private:
    core::MemorySecureStore &m_kept;
};

// The installed program as its own process, with everything it printed.
class InstalledDesktopProgram
{
public:
    ~InstalledDesktopProgram() { stop(); }

    bool start(const QString &binary, const QStringList &arguments)
    {
        m_output.clear();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(m_process.get(), &QProcess::readyRead, m_process.get(),
                         [this] { m_output += m_process->readAll(); });
        m_process->start(binary, arguments);
        return m_process->waitForStarted(10000);
    }

    bool isRunning() const { return m_process && m_process->state() == QProcess::Running; }
    QString output() const { return QString::fromUtf8(m_output); }

    // What the sanitizers report on the way: none of it may appear.
    bool reportedAFault() const
    {
        const QString text = output();
        return text.contains(u"ERROR: AddressSanitizer"_qs) || text.contains(u"ERROR: LeakSanitizer"_qs)
               || text.contains(u"runtime error:"_qs);
    }

    void stop()
    {
        if (!m_process)
            return;
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(15000))
                m_process->kill();
            m_process->waitForFinished(5000);
        }
        m_output += m_process->readAll();
        m_process.reset();
    }

private:
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
};

// A person's click at a point of the display, through the X server's test extension, as xdotool makes it.
bool clickOnDesktopDisplay(QPoint at)
{
    using OpenDisplay = void *(*)(const char *);
    using CloseDisplay = int (*)(void *);
    using Sync = int (*)(void *, int);
    using FakeMotion = int (*)(void *, int, int, int, unsigned long);
    using FakeButton = int (*)(void *, unsigned int, int, unsigned long);
    QLibrary x11(u"X11"_qs, 6);
    QLibrary xtst(u"Xtst"_qs, 6);
    const auto open = reinterpret_cast<OpenDisplay>(x11.resolve("XOpenDisplay"));
    const auto close = reinterpret_cast<CloseDisplay>(x11.resolve("XCloseDisplay"));
    const auto sync = reinterpret_cast<Sync>(x11.resolve("XSync"));
    const auto motion = reinterpret_cast<FakeMotion>(xtst.resolve("XTestFakeMotionEvent"));
    const auto button = reinterpret_cast<FakeButton>(xtst.resolve("XTestFakeButtonEvent"));
    if (!open || !close || !sync || !motion || !button)
        return false;
    void *display = open(nullptr);
    if (!display)
        return false;
    motion(display, -1, at.x(), at.y(), 0);
    sync(display, 0);
    button(display, 1, 1, 0);
    button(display, 1, 0, 50);
    sync(display, 0);
    close(display);
    return true;
}

// Where the installed program's window lies on the display, found by its class as the X server lists it.
std::optional<QRect> installedWindowOnDisplay()
{
    QProcess lister;
    lister.start(u"xwininfo"_qs, {u"-root"_qs, u"-tree"_qs});
    if (!lister.waitForFinished(10000) || lister.exitCode() != 0)
        return std::nullopt;
    static const QRegularExpression window(
        uR"(\("porlu-market" "Porlu Market"\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+))"_qs);
    auto matches = window.globalMatch(QString::fromUtf8(lister.readAllStandardOutput()));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QRect frame(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                          match.captured(2).toInt());
        if (frame.width() > 1 && frame.height() > 1)
            return frame;
    }
    return std::nullopt;
}

// The installed program's words when a sign-in's return arrives that it has no pending sign-in for.
constexpr auto kDesktopRefusedReturn = u"OAuth2 callback refused: no matching sign-in is pending";

} // namespace

class DesktopSignInTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_browserLog;
    QString m_password;
    porlu::test::SandboxProcess m_sandbox;
    porlu::test::RunningProgram m_program;
    porlu::test::FailureTextGuard m_shownTexts;
    std::unique_ptr<core::MemorySecureStore> m_keychain;
    InstalledDesktopProgram m_installed;

    QWidget *page() const { return m_program.currentPage(); }

    QString browserLog() const
    {
        QFile file(m_browserLog);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString diagnosis() const
    {
        return u"browser: "_qs + browserLog() + u"\nsandbox: "_qs + m_sandbox.tail() + u"\ninstalled program: "_qs
               + m_installed.output().right(3000);
    }

    QString apiBase() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(m_sandbox.port()); }

    static QString installedBinary()
    {
        return qEnvironmentVariable("PORLU_INSTALLED_PREFIX") + u"/bin/porlu-market"_qs;
    }

    // The link a sign-in with `state`, which the test and not the program asked the sandbox for, ends on: the
    // stand-in browser answers the consent page and keeps the link it is sent to.
    QString sandboxReturnLink(const QString &state)
    {
        api::Json body = api::Json::object();
        body["redirectUri"] = "com.porlumarket.oauth://oauth2callback";
        body["state"] = state.toStdString();
        body["scope"] = "openid email profile";
        body["platform"] = "desktop";
        const auto [status, json] = porlu::test::postToSandbox(apiBase() + u"/auth/oauth2/authorize/google"_qs,
                                                               QByteArray::fromStdString(body.dump()));
        const api::Json &data = json.is_object() && json.contains("data") ? json["data"] : json;
        if (status != 200 || !data.is_object() || !data.contains("authorizationUrl"))
            return {};
        const QString page = QString::fromStdString(data["authorizationUrl"].get<std::string>());
        const QString kept = m_home.filePath(u"foreign-link"_qs);
        QFile::remove(kept);
        QProcess browser;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"PORLU_STAND_IN_BROWSER_ANSWER"_qs, u"allow"_qs);
        environment.insert(u"PORLU_STAND_IN_BROWSER_KEEP"_qs, kept);
        browser.setProcessEnvironment(environment);
        browser.start(qEnvironmentVariable("PORLU_STAND_IN_BROWSER"), {page});
        if (!browser.waitForFinished(30000) || browser.exitStatus() != QProcess::NormalExit || browser.exitCode() != 0)
            return {};
        QFile file(kept);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    // The seeded buyer's account number, from a sign-in of its own over REST.
    std::optional<qint64> buyerId()
    {
        api::Json credentials = api::Json::object();
        credentials["username"] = "buyer";
        credentials["password"] = m_password.toStdString();
        const auto [status, json] =
            porlu::test::postToSandbox(apiBase() + u"/auth/login"_qs, QByteArray::fromStdString(credentials.dump()));
        const api::Json &data = json.is_object() && json.contains("data") ? json["data"] : json;
        if (status != 200 || !data.is_object() || !data.contains("userId") || !data["userId"].is_number_integer())
            return std::nullopt;
        return data["userId"].get<qint64>();
    }

    static QString tokenIdOf(const QString &link)
    {
        return QUrlQuery(QUrl(link)).queryItemValue(u"tokenId"_qs, QUrl::FullyDecoded);
    }

    // The sandbox still exchanges the link's token id, for the seeded buyer: nobody spent it.
    bool tokenIdStillUnspent(const QString &link)
    {
        api::Json body = api::Json::object();
        body["tokenId"] = tokenIdOf(link).toStdString();
        const auto [status, json] = porlu::test::postToSandbox(apiBase() + u"/auth/oauth2/token/by-token-id"_qs,
                                                               QByteArray::fromStdString(body.dump()));
        const api::Json &data = json.is_object() && json.contains("data") ? json["data"] : json;
        return status == 200 && data.is_object() && data.value("username", std::string()) == "buyer";
    }

    // The installed program answers on its deep-link channel, in this desktop's runtime folder.
    bool installedChannelAnswers() const
    {
        const QString name = m_home.filePath(u"runtime/porlu-deep-link"_qs);
        return porlu::test::waitFor(
            [&] {
                QLocalSocket probe;
                probe.connectToServer(name);
                if (!probe.waitForConnected(500))
                    return false;
                probe.disconnectFromServer();
                return true;
            },
            60000);
    }

    // The stores of the installed program: preferences in a file of this desktop's home, secrets in its keychain.
    core::LocatorStores desktopStores()
    {
        core::LocatorStores stores;
        const QString preferences = m_home.filePath(u"config/preferences.ini"_qs);
        stores.openPreferenceStore = [preferences] {
            return std::make_unique<core::SettingsKeyValueStore>(preferences);
        };
        stores.openSecureStore = [this] { return std::make_unique<DesktopKeychain>(*m_keychain); };
        return stores;
    }

    bool startProgram()
    {
        if (!m_program.start())
            return false;
        core::ServiceLocator::instance().get<core::SseInitializationCoordinator>().setWaits(30, 30);
        return true;
    }

    // A signed-in program is stopped once its event stream is set up and the buyer's home has loaded its feed
    // and recommendations, not in the middle of them.
    void letTheSessionSettle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(
            core::ServiceLocator::instance().get<core::SseInitializationCoordinator>().isInitialized(), 15000);
        QPointer<features::product::ProductListPage> feed;
        QTRY_VERIFY_WITH_TIMEOUT(feed = m_program.window->findChild<features::product::ProductListPage *>(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(feed && feed->products().size() == feed->pageSize(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(feed && feed->homeRecommendations().has_value(), 15000);
    }

    // Starts the program on the sign-in page and clicks its Google button with the browser set to `answer`.
    void clickGoogleWithAnswer(const QByteArray &answer)
    {
        QVERIFY(startProgram());
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<features::auth::LoginPage *>(page()), 10000);
        // The button shows once the sandbox's sign-in methods, which offer Google, have arrived.
        auto *google = page()->findChild<QPushButton *>(u"googleLoginButtonControl"_qs);
        QVERIFY(google);
        QTRY_VERIFY_WITH_TIMEOUT(google->isVisible() && google->isEnabled(), 10000);
        qputenv("PORLU_STAND_IN_BROWSER_ANSWER", answer);
        porlu::test::clickWhenReady(google);
    }

    // Where the Google button sits in the program's window at `size`: the same program, in this process, laid
    // out at that size on its sign-in page, measured and closed again.
    std::optional<QPoint> googleSpotInWindowOf(QSize size)
    {
        if (!startProgram())
            return std::nullopt;
        std::optional<QPoint> spot;
        QPointer<QPushButton> google;
        if (porlu::test::waitFor([&] { return qobject_cast<features::auth::LoginPage *>(page()) != nullptr; }, 10000)
            && (google = page()->findChild<QPushButton *>(u"googleLoginButtonControl"_qs))
            && porlu::test::waitFor([&] { return google && google->isVisible() && google->isEnabled(); }, 10000)) {
            m_program.window->resize(size);
            if (porlu::test::waitFor([&] { return m_program.window->size() == size; }, 10000) && google) {
                QCoreApplication::sendPostedEvents();
                spot = google->mapTo(m_program.window, google->rect().center());
            }
        }
        m_program.stop();
        return spot;
    }

    std::optional<QString> signedInName() const
    {
        const auto user = core::ServiceLocator::instance().get<core::UserPreferences>().getUserInfoSync(false);
        if (!user || !user->contains("username"))
            return std::nullopt;
        return QString::fromStdString((*user)["username"].get<std::string>());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        const QString prefix = qEnvironmentVariable("PORLU_INSTALLED_PREFIX");
        QVERIFY2(QFileInfo(prefix + u"/bin/porlu-market"_qs).isExecutable(),
                 "PORLU_INSTALLED_PREFIX names the prefix that install_tree installed into");
        QVERIFY2(QFileInfo(qEnvironmentVariable("PORLU_STAND_IN_BROWSER")).isExecutable(),
                 "PORLU_STAND_IN_BROWSER names the stand-in browser");
        QVERIFY2(!qEnvironmentVariable("DISPLAY").isEmpty(), "runs under Xvfb, which xdg-open needs");
        // This desktop's own folders: the channel's socket in its runtime folder, and no handler but the
        // prefix's entries.
        const QDir home(m_home.path());
        for (const char *folder : {"runtime", "config", "data", "etc", "cache"})
            QVERIFY(home.mkpath(QString::fromLatin1(folder)));
        QVERIFY(QFile::setPermissions(home.filePath(u"runtime"_qs),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(u"runtime"_qs)));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(u"config"_qs)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(u"data"_qs)));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(home.filePath(u"etc"_qs)));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(u"cache"_qs)));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(prefix + u"/share"_qs));
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("DESKTOP_SESSION");
        qputenv("PATH", QFile::encodeName(prefix + u"/bin:"_qs) + qgetenv("PATH"));
        qputenv("BROWSER", qgetenv("PORLU_STAND_IN_BROWSER"));
        m_browserLog = home.filePath(u"browser.log"_qs);
        qputenv("PORLU_STAND_IN_BROWSER_LOG", QFile::encodeName(m_browserLog));

        m_password = u"desktop-"_qs + QString::number(QRandomGenerator::system()->generate64(), 36);
        QVERIFY2(m_sandbox.start(m_password, 0), qPrintable(m_sandbox.tail()));
        config::AppSettings::setApiBaseUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(m_sandbox.port()));
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        porlu::test::useProgramTestTimings();
    }

    void cleanupTestCase()
    {
        m_installed.stop();
        m_sandbox.stop();
    }

    void init()
    {
        m_shownTexts.clear();
        // Each case begins on a desktop where the program never ran: neither this process's program nor the
        // installed one left settings, data or caches.
        for (const char *folder : {"config", "data", "cache"}) {
            QDir kept(m_home.filePath(QString::fromLatin1(folder)));
            QVERIFY(kept.removeRecursively() && kept.mkpath(u"."_qs));
        }
        m_keychain = std::make_unique<core::MemorySecureStore>();
        QFile::remove(m_browserLog);
        qunsetenv("PORLU_STAND_IN_BROWSER_KEEP");
        m_program.chooseStores = [this] { return desktopStores(); };
    }

    void cleanup()
    {
        m_installed.stop();
        QVERIFY2(!m_installed.reportedAFault(), qPrintable(m_installed.output().right(6000)));
        m_program.stop();
        config::StartupLinks::setLinks({});
        const QStringList raw = m_shownTexts.rawTexts();
        QVERIFY2(raw.isEmpty(), qPrintable(u"the program showed program text:\n"_qs + raw.join(u'\n')));
    }

    void signsInThroughTheBrowserAndTheInstalledEntry()
    {
        const qsizetype exchangesBefore = m_sandbox.output().count(u"by-token-id -> 200"_qs);
        clickGoogleWithAnswer("allow");
        QTRY_VERIFY2_WITH_TIMEOUT(browserLog().contains(u"browser done"_qs), qPrintable(diagnosis()), 30000);
        QVERIFY2(browserLog().contains(u"redirected to com.porlumarket.oauth://oauth2callback"_qs),
                 qPrintable(diagnosis()));
        // Only the channel brings the link into this process: the installed program's start handed it over.
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 30000);
        QCOMPARE(m_sandbox.output().count(u"by-token-id -> 200"_qs), exchangesBefore + 1);
        QTRY_COMPARE_WITH_TIMEOUT(signedInName(), std::optional<QString>(u"buyer"_qs), 10000);
        letTheSessionSettle();
    }

    void aRefusalReadsAsTheSignInsFailure()
    {
        clickGoogleWithAnswer("refuse");
        QTRY_VERIFY2_WITH_TIMEOUT(browserLog().contains(u"browser done"_qs), qPrintable(diagnosis()), 30000);
        const QString words = l10n::catalogue().oauthSignInRefused();
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&] {
                core::AppToastWidget *toast = core::AppToast::current(m_program.window);
                return toast && toast->message() == words;
            }(),
            qPrintable(diagnosis()), 30000);
        QCOMPARE(currentPath(), u"/login"_qs);
        QVERIFY(!signedInName());
        QVERIFY2(m_sandbox.output().contains(u"Google sign-in refused on the consent page"_qs),
                 qPrintable(diagnosis()));
    }

    void aFreshStartSignsInWithTheLinkOnItsCommandLine()
    {
        // The browser comes back after the program was closed: it keeps the link, which the desktop then gives a
        // new start of the program on its command line.
        const QString kept = m_home.filePath(u"kept-link"_qs);
        qputenv("PORLU_STAND_IN_BROWSER_KEEP", QFile::encodeName(kept));
        clickGoogleWithAnswer("allow");
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(kept).size() > 0, qPrintable(diagnosis()), 30000);
        QFile file(kept);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString link = QString::fromUtf8(file.readAll()).trimmed();
        QVERIFY(link.startsWith(u"com.porlumarket.oauth://oauth2callback?"_qs));
        m_program.stop();

        config::StartupLinks::setLinks({link});
        QVERIFY(startProgram());
        QTRY_COMPARE_WITH_TIMEOUT(currentPath(), u"/home"_qs, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(signedInName(), std::optional<QString>(u"buyer"_qs), 10000);
        letTheSessionSettle();
    }

    // The whole road out of this process: the installed program runs as its own process, a click on its window
    // starts the sign-in, the browser answers and hands the link to the desktop, whose start of the installed
    // program hands it over the channel; the running program exchanges it for the seeded buyer's session.
    void signsInThroughAClickOnTheInstalledProgram()
    {
        qputenv("PORLU_STAND_IN_BROWSER_ANSWER", "allow");
        const QString methods = u"GET /api/auth/login-methods -> 200"_qs;
        const QString started = u"Google sign-in started"_qs;
        const QString exchanged = u"by-token-id -> 200"_qs;
        const qsizetype methodsBefore = m_sandbox.output().count(methods);
        const qsizetype startsBefore = m_sandbox.output().count(started);
        const qsizetype exchangesBefore = m_sandbox.output().count(exchanged);
        const qsizetype signInsBefore = m_sandbox.output().count(u"  buyer signed in"_qs);
        QVERIFY(m_installed.start(installedBinary(), {u"--api-base-url"_qs, apiBase()}));
        QVERIFY2(installedChannelAnswers(), qPrintable(diagnosis()));
        std::optional<QRect> frame;
        QTRY_VERIFY2_WITH_TIMEOUT((frame = installedWindowOnDisplay()).has_value(),
                                  "the installed program's window never showed on the display (as xwininfo lists them)",
                                  30000);
        // Its sign-in page has asked for the sign-in methods, which offer Google.
        QTRY_VERIFY2_WITH_TIMEOUT(m_sandbox.output().count(methods) > methodsBefore, qPrintable(diagnosis()), 30000);
        const std::optional<QPoint> spot = googleSpotInWindowOf(frame->size());
        QVERIFY2(spot, "the sign-in page showed no Google button to measure");

        // A button shown a moment after the methods arrived takes a second click, as a person would give it.
        bool began = false;
        for (int attempt = 0; attempt < 3 && !began; ++attempt) {
            QVERIFY2(clickOnDesktopDisplay(frame->topLeft() + *spot), "no X test extension to click with");
            began = porlu::test::waitFor([&] { return m_sandbox.output().count(started) > startsBefore; }, 20000);
        }
        QVERIFY2(began, qPrintable(u"the click on Google started no sign-in\n"_qs + diagnosis()));
        QTRY_VERIFY2_WITH_TIMEOUT(browserLog().contains(u"browser done"_qs), qPrintable(diagnosis()), 60000);
        QVERIFY2(browserLog().contains(u"redirected to com.porlumarket.oauth://oauth2callback"_qs),
                 qPrintable(diagnosis()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_sandbox.output().count(exchanged) == exchangesBefore + 1, qPrintable(diagnosis()),
                                  30000);
        QVERIFY2(!m_installed.output().contains(kDesktopRefusedReturn), qPrintable(diagnosis()));
        // Signed in as the seeded buyer, as the sandbox saw it: the exchange gave the buyer's session, with which
        // the program then read its account and opened the buyer's live events.
        QCOMPARE(m_sandbox.output().count(u"  buyer signed in"_qs), signInsBefore + 1);
        const qsizetype exchangedAt = m_sandbox.output().lastIndexOf(exchanged);
        QTRY_VERIFY2_WITH_TIMEOUT(m_sandbox.output().indexOf(u"GET /api/auth/me -> 200"_qs, exchangedAt) > 0,
                                  qPrintable(diagnosis()), 30000);
        const std::optional<qint64> buyer = buyerId();
        QVERIFY(buyer);
        const QRegularExpression buyersStream(u"event stream \\d+ open for user %1\\b"_qs.arg(*buyer));
        QTRY_VERIFY2_WITH_TIMEOUT(m_sandbox.output().indexOf(buyersStream, exchangedAt) > 0, qPrintable(diagnosis()),
                                  30000);
        QVERIFY2(m_installed.isRunning(), qPrintable(diagnosis()));
    }

    // The running program is the installed one, in a process of its own; a second start of it, which the desktop
    // makes for the link, hands the link over the channel and ends. That program never began this sign-in, so
    // it refuses the link and leaves its token id unspent.
    void theInstalledProgramTakesALinkOverTheChannelOnlyForItsOwnSignIn()
    {
        const QString link = sandboxReturnLink(u"never-asked-by-the-program"_qs);
        QVERIFY2(link.startsWith(u"com.porlumarket.oauth://oauth2callback?"_qs), qPrintable(diagnosis()));
        const qsizetype exchangesBefore = m_sandbox.output().count(u"by-token-id -> 200"_qs);
        QVERIFY(m_installed.start(installedBinary(), {u"--api-base-url"_qs, apiBase()}));
        QVERIFY2(installedChannelAnswers(), qPrintable(diagnosis()));

        // A start that could not hand the link over would stay: the desktop gives up on it, and on what it
        // started, after a while.
        QProcess opener;
        opener.start(u"timeout"_qs, {u"45"_qs, u"xdg-open"_qs, link});
        QVERIFY2(opener.waitForFinished(60000) && opener.exitCode() == 0,
                 qPrintable(u"the desktop's start of the program did not hand the link over and end\n"_qs
                            + QString::fromUtf8(opener.readAll()) + diagnosis()));
        QTRY_VERIFY2_WITH_TIMEOUT(m_installed.output().contains(kDesktopRefusedReturn), qPrintable(diagnosis()), 30000);
        QVERIFY2(m_installed.isRunning(), qPrintable(diagnosis()));
        QCOMPARE(m_sandbox.output().count(u"by-token-id -> 200"_qs), exchangesBefore);
        QVERIFY2(tokenIdStillUnspent(link), qPrintable(diagnosis()));
    }

    // A fresh start of the installed program with the link on its command line and no instance running: it
    // keeps a sign-in's state for one run only here, so no sign-in of its own is pending and the link is refused.
    void aFreshInstalledStartRefusesALinkItDidNotAskFor()
    {
        const QString link = sandboxReturnLink(u"never-asked-by-the-program"_qs);
        QVERIFY2(link.startsWith(u"com.porlumarket.oauth://oauth2callback?"_qs), qPrintable(diagnosis()));
        const qsizetype exchangesBefore = m_sandbox.output().count(u"by-token-id -> 200"_qs);
        QVERIFY(m_installed.start(installedBinary(), {u"--api-base-url"_qs, apiBase(), link}));
        QTRY_VERIFY2_WITH_TIMEOUT(m_installed.output().contains(kDesktopRefusedReturn), qPrintable(diagnosis()), 60000);
        QVERIFY2(m_installed.isRunning(), qPrintable(diagnosis()));
        QVERIFY2(installedChannelAnswers(), qPrintable(diagnosis()));
        QCOMPARE(m_sandbox.output().count(u"by-token-id -> 200"_qs), exchangesBefore);
        QVERIFY2(tokenIdStillUnspent(link), qPrintable(diagnosis()));
    }
};

QTEST_MAIN(DesktopSignInTest)
#include "tst_desktop_sign_in.moc"
