// The app download page against the fake marketplace server: the layout of each device kind and the
// overflow menu, the side padding and the illustrated steps by width, and the Windows ZIP section with the
// server's version list (newest by release time, the history, sizes, the ZIP test), its download through a
// launcher twin that would open anything, failed and overlapping loads.
#include "api_barrier.h"
#include "auth_test_support.h"

#include "core/async/detached_task.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/kit_clock.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "features/profile/presentation/pages/app_download/install_guides.h"
#include "features/profile/presentation/pages/app_download_page.h"

#include "porlu/api/api/tovin_deployment_api.h"
#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::profile;
using porlu::api::AppVersion;
using porlu::test::catalog;

namespace {

// One version row as a test wants the server to send it, kept in plain text so a test can change
// the platform or a time before versionJson() turns it into JSON. windowsZip() fills the fields by
// position, so their order here must match the order there.
struct VersionSpec {
    qint64 id;
    QString version;
    QString platform;
    QString fileName;
    QString downloadUrl;
    qint64 fileSize;
    QString createdAt;
    std::optional<QString> releaseTime;
    std::optional<QString> description;
};

// Builds the JSON object for one row. The object name is derived from the file name, for example
// "apps/porlu-market-1.0.0.zip".
porlu::api::Json versionJson(const VersionSpec &v)
{
    porlu::api::Json json = porlu::api::Json::object();
    json["id"] = v.id;
    json["version"] = v.version.toStdString();
    json["platform"] = v.platform.toStdString();
    json["fileName"] = v.fileName.toStdString();
    json["objectName"] = ("apps/" + v.fileName).toStdString();
    json["downloadUrl"] = v.downloadUrl.toStdString();
    json["fileSize"] = v.fileSize;
    json["createdAt"] = v.createdAt.toStdString();
    // An unset optional leaves its key out entirely instead of sending null. The unreleased
    // version in newestWindowsVersion() depends on this to reach the parser without a release
    // time.
    if (v.releaseTime)
        json["releaseTime"] = v.releaseTime->toStdString();
    if (v.description)
        json["description"] = v.description->toStdString();
    return json;
}

// Keeps the order of the given rows. The history check in newestWindowsVersion() compares against
// that order, so nothing may be sorted here.
QByteArray listJson(const QList<VersionSpec> &versions)
{
    porlu::api::Json list = porlu::api::Json::array();
    for (const VersionSpec &v : versions)
        list.push_back(versionJson(v));
    return QByteArray::fromStdString(list.dump());
}

// A ready-made Windows row that tests adjust afterwards. Version "1.0.0" gives the file name
// porlu-market-1.0.0.zip. Each row gets the same creation time and no release time, so a test
// about which version is newest has to set its own times. The size of 1048576 bytes is what the
// size chip later shows as "1.0 MB".
VersionSpec windowsZip(qint64 id, const QString &version, const QString &url = {})
{
    // The address is replaced by the generated one when it is null, not when it is merely empty.
    // That lets emptyAddressDisablesTheButton() pass an empty address through to the page.
    return {id,
            version,
            u"windows"_qs,
            u"porlu-market-"_qs + version + u".zip"_qs,
            url.isNull() ? u"https://downloads.example.test/porlu-market-"_qs + version + u".zip"_qs : url,
            1048576,
            u"2026-01-01T00:00:00Z"_qs,
            std::nullopt,
            std::nullopt};
}

// Sends the row through the same JSON parsing as a server answer, so the static helpers of the
// page are tested on parsed versions. The result is dereferenced directly, so the row must be one
// that AppVersion::fromJson() accepts.
AppVersion decoded(const VersionSpec &spec)
{
    return *AppVersion::fromJson(versionJson(spec));
}

// Gives an empty string when no toast is showing, so a test can check "this notice" and "no
// notice" with one comparison.
QString appDownloadPageToastText(QWidget *context)
{
    AppToastWidget *toast = AppToast::current(context);
    return toast ? toast->message() : QString();
}

// Collects the texts of all labels with this object name at any depth, in the order findChildren()
// returns them. The tests compare whole lists, so a missing, extra or moved label fails the check.
QStringList appDownloadPageTexts(QWidget *root, const QString &name)
{
    QStringList found;
    for (QLabel *label : root->findChildren<QLabel *>(name))
        found << label->text();
    return found;
}

} // namespace

class AppDownloadPageTest : public QObject
{
    Q_OBJECT

    porlu::test::FakeMarketplaceServer m_server;
    // Set up and torn down around every test and every data row. Its launcher records each opened
    // address in a list, which the download tests read.
    porlu::test::AuthHarness m_harness;
    // Installed as the toast clock for the whole run. No test here advances it, so a toast's time
    // does not move on while its message is being read.
    ManualKitClock m_clock;
    // Owns the page under test. The pointers that page() and openPage() return stay valid until
    // cleanup() or the next openPage().
    std::unique_ptr<AppDownloadPage> m_page;

    // Registers the server's answer before the page is created, because the tests wait for the
    // version list without starting the first load themselves. The default "[]" means a server
    // with no versions.
    AppDownloadPage *page(const QByteArray &versions = "[]", int width = 900, const QString &userAgent = {})
    {
        m_server.onJson("POST", "/tovin/deployment/apps", versions);
        return openPage(width, userAgent);
    }

    // Creates the page without touching the server's answers, for tests that queue several replies
    // in order. The empty default user agent makes detection yield the unknown kind.
    AppDownloadPage *openPage(int width = 900, const QString &userAgent = {})
    {
        ServiceLocator &locator = ServiceLocator::instance();
        m_page = std::make_unique<AppDownloadPage>(AppDownloadServices{
            .router = locator.get<AppRouter>(),
            .deployment = locator.get<porlu::api::TovinDeploymentApi>(),
            .urlLauncher = *m_harness.launcher,
            .userAgent = userAgent,
        });
        // The width is set before the page is shown, since the padding tests measure what the page
        // does at exactly this width.
        m_page->resize(width, 1400);
        m_page->show();
        return m_page.get();
    }

    // Saves a picture of the page under the working directory for looking at; its content is not
    // compared with anything. A failed save marks the test as failed, but QVERIFY inside a helper
    // leaves just the helper and the calling test goes on.
    static void render(QWidget *page, const QString &name)
    {
        QDir().mkpath(QDir::currentPath() + u"/profile_renders"_qs);
        QVERIFY(page->grab().save(QDir::currentPath() + u"/profile_renders/"_qs + name + u".png"_qs));
    }

    static QString headline(AppDownloadPage *page)
    {
        return page->findChild<QLabel *>(u"appDownloadHeadline"_qs)->text();
    }

    // The open or closed state of each install tile, in the same findChildren() order as the tile
    // titles. With nothing chosen, {true, false, true} therefore reads as iPhone open, Android
    // closed, Windows open.
    static QList<bool> tileStates(AppDownloadPage *page)
    {
        QList<bool> states;
        for (auto *tile : page->findChildren<SemanticExpansionTile *>(u"installPlanTile"_qs))
            states << tile->isExpanded();
        return states;
    }

    // Finds an entry by object name, not by text, so the lookup does not depend on the language.
    // Returns null when no entry has that name.
    static QAction *menuEntry(QMenu *menu, const QString &name)
    {
        for (QAction *action : menu->actions()) {
            if (action->objectName() == name)
                return action;
        }
        return nullptr;
    }

    // Null until the version list has arrived and the section with the button is built, so the
    // tests use it in QTRY_VERIFY as the sign that a load has finished. It is looked up afresh on
    // each call because a new answer rebuilds the section, and a kept pointer could dangle.
    static QPushButton *downloadButton(AppDownloadPage *page)
    {
        return page->findChild<QPushButton *>(u"windowsZipDownloadButton"_qs);
    }

private Q_SLOTS:
    // Runs once for the whole class. The server has to listen before its base address is read. The
    // locale is English, yet many expected page texts are Chinese: the tests require those texts
    // to stay the same under this locale.
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        porlu::config::AppSettings::setApiBaseUrl(m_server.baseUrl());
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        AppToast::setClock(&m_clock);
    }

    // Runs before each data row as well as each plain test, so no row sees the launcher list or
    // services left by an earlier one.
    void init() { QVERIFY(m_harness.setUp(m_server)); }

    // The page goes first, because it works with services from the locator and the launcher that
    // the harness tears down next. Clearing the replies keeps queued answers that were not used
    // from reaching the next test.
    void cleanup()
    {
        m_page.reset();
        m_harness.tearDown(100);
        m_server.clearReplies();
    }

    // The toast keeps a pointer to a clock that is a member of this object, so it must be taken
    // back before the object is destroyed.
    void cleanupTestCase() { AppToast::setClock(nullptr); }

    // With no chosen kind and no user agent the page cannot tell the device, so it offers a tile
    // for each of the three platforms instead of one guide.
    void desktopWithNothingChosenShowsThreeGuides()
    {
        AppDownloadPage *p = page(listJson({windowsZip(1, u"1.0.0"_qs)}));
        QCOMPARE(p->environment().kind, InstallDeviceKind::unknown);
        QCOMPARE(p->findChild<QLabel *>(u"appDownloadTitle"_qs)->text(), u"新增 PorluMarket 捷徑"_qs);
        QCOMPARE(headline(p), u"新增捷徑"_qs);
        QCOMPARE(p->findChild<QWidget *>(u"appDownloadIntro"_qs)->findChild<QLabel *>(u"inlinePillText"_qs)->text(),
                 u"PWA"_qs);
        QCOMPARE(appDownloadPageTexts(p, u"installPlanTitle"_qs),
                 (QStringList{u"iPhone / iPad"_qs, u"Android"_qs, u"Windows"_qs}));
        QCOMPARE(tileStates(p), (QList<bool>{true, false, true}));
        // The iPhone tile carries the Safari hint; the Windows tile the ZIP section.
        QVERIFY(p->findChild<QWidget *>(u"appDownloadIosSafariHint"_qs));
        // The Windows section depends on the server's answer, unlike the tiles checked above, so
        // this one needs waiting.
        QTRY_VERIFY(downloadButton(p));
        // The card built after the answer is on the screen, not only among the children.
        QVERIFY(p->findChild<QWidget *>(u"appDownloadHeroCard"_qs)->isVisible());
        QVERIFY(downloadButton(p)->isVisible());
        render(p, u"app_download_unknown"_qs);
    }

    // Several rows carry more than one hint and so fix the order of the checks. "Mozilla (iPhone)
    // Telegram-Android" must be Telegram although it names iPhone and Android, "Line/" wins over
    // iPhone, and "wv" wins over Android. A Mac has no kind of its own here and stays unknown.
    void detectionFromTheUserAgent_data()
    {
        QTest::addColumn<QString>("userAgent");
        QTest::addColumn<int>("kind");
        QTest::newRow("desktop: none") << QString() << int(InstallDeviceKind::unknown);
        QTest::newRow("telegram first") << u"Mozilla (iPhone) Telegram-Android"_qs
                                        << int(InstallDeviceKind::telegramInAppBrowser);
        QTest::newRow("line") << u"Mozilla (iPhone) Line/13.1"_qs << int(InstallDeviceKind::inAppBrowser);
        QTest::newRow("web view") << u"Mozilla (Linux; Android 14; wv) Chrome"_qs
                                  << int(InstallDeviceKind::inAppBrowser);
        QTest::newRow("ipad") << u"Mozilla (iPad; CPU OS 17)"_qs << int(InstallDeviceKind::ios);
        QTest::newRow("android") << u"Mozilla (Linux; Android 14)"_qs << int(InstallDeviceKind::android);
        QTest::newRow("windows") << u"Mozilla (Windows NT 10.0)"_qs << int(InstallDeviceKind::windows);
        QTest::newRow("mac") << u"Mozilla (Macintosh)"_qs << int(InstallDeviceKind::unknown);
    }

    void detectionFromTheUserAgent()
    {
        QFETCH(QString, userAgent);
        QFETCH(int, kind);
        QCOMPARE(int(InstallEnvironment::detect(std::nullopt, userAgent).kind), kind);
        // A chosen kind wins over detection.
        QCOMPARE(InstallEnvironment::detect(InstallDeviceKind::desktop, userAgent).kind, InstallDeviceKind::desktop);
    }

    // Each row gives the object name of the entry to trigger, then the expected page title,
    // headline and the name of the widget that must appear. The title differs for Windows alone.
    // "Current device" leads back to the three tiles because the test page has no user agent to
    // detect from.
    void menuEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("intro");
        QTest::addColumn<QString>("shown");
        QTest::newRow("iPhone") << u"menuIos"_qs << u"新增 PorluMarket 捷徑"_qs << u"用 Safari 加入主畫面"_qs
                                << u"appDownloadIosVisualSteps"_qs;
        QTest::newRow("Android") << u"menuAndroid"_qs << u"新增 PorluMarket 捷徑"_qs << u"用瀏覽器安裝"_qs
                                 << u"androidInstructionSteps"_qs;
        QTest::newRow("desktop") << u"menuDesktop"_qs << u"新增 PorluMarket 捷徑"_qs << u"新增桌面捷徑"_qs
                                 << u"desktopInstructionSteps"_qs;
        QTest::newRow("Telegram") << u"menuTelegram"_qs << u"新增 PorluMarket 捷徑"_qs << u"先用瀏覽器開啟"_qs
                                  << u"inAppBrowserInstructionSteps"_qs;
        QTest::newRow("Windows") << u"menuWindows"_qs << u"下載 Windows ZIP"_qs << u"下載 Windows ZIP"_qs
                                 << u"windowsZipSection"_qs;
        QTest::newRow("current device") << u"menuCurrentDevice"_qs << u"新增 PorluMarket 捷徑"_qs << u"新增捷徑"_qs
                                        << u"installPlanTiles"_qs;
    }

    // Triggers one menu entry and checks the page, then builds the menu a second time to see that
    // the choice is marked.
    void menuEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QString, intro);
        QFETCH(QString, shown);
        AppDownloadPage *p = page(listJson({windowsZip(1, u"1.0.0"_qs)}));
        // Another choice first, so "current device" has something to undo.
        p->handleInstallMenuAction(AppDownloadMenuAction::android);
        // buildInstallMenu() makes a new menu on each call and the caller owns it, hence the
        // unique_ptr.
        std::unique_ptr<QMenu> menu(p->buildInstallMenu());
        QStringList labels;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                labels << action->text();
        }
        // Fixes both the wording and the order of the entries. Separators are skipped, so they can
        // be moved without failing this check.
        QCOMPARE(labels, (QStringList{catalog().refresh(), u"目前裝置"_qs, u"iPhone / iPad"_qs, u"Android"_qs,
                                      u"桌面瀏覽器"_qs, u"Telegram 內"_qs, u"Windows ZIP"_qs}));
        // The title and headline are read right after this without waiting, so the page must
        // switch its content while trigger() is still running.
        menuEntry(menu.get(), entry)->trigger();
        QCOMPARE(p->findChild<QLabel *>(u"appDownloadTitle"_qs)->text(), title);
        QCOMPARE(headline(p), intro);
        // Searching inside the hero card, not the whole page, makes sure the chosen content sits
        // in the main card.
        QWidget *content = p->findChild<QWidget *>(u"appDownloadHeroCard"_qs)->findChild<QWidget *>(shown);
        QVERIFY(content);
        // The menu has to be built again because this one must reflect the choice made through the
        // first. Among the checkable entries, the triggered one is checked and the others are not.
        std::unique_ptr<QMenu> again(p->buildInstallMenu());
        for (QAction *action : again->actions()) {
            if (action->isCheckable())
                QCOMPARE(action->isChecked(), action->objectName() == entry);
        }
        // Refresh is a command and not a device choice, so it must never carry a check mark.
        QVERIFY(!menuEntry(again.get(), u"menuRefresh"_qs)->isCheckable());
        if (entry == u"menuTelegram"_qs) {
            // The Telegram form, shown directly and not inside a tile.
            QCOMPARE(content->findChildren<QLabel *>(u"stepTitle"_qs).first()->text(), u"打開 Telegram 選單"_qs);
            QVERIFY(!p->findChild<SemanticExpansionTile *>(u"installPlanTile"_qs));
            render(p, u"app_download_telegram"_qs);
        }
        if (entry == u"menuIos"_qs) {
            QVERIFY(!p->findChild<QWidget *>(u"appDownloadIosSafariHint"_qs));
            render(p, u"app_download_ios"_qs);
        }
        if (entry == u"menuWindows"_qs) {
            QVERIFY(!p->findChild<QLabel *>(u"appDownloadHelperText"_qs));
            QTRY_VERIFY(downloadButton(p));
            render(p, u"app_download_windows"_qs);
        }
    }

    // The two widths on either side of the step: 839 still has the narrow padding of 16, and 840
    // is the first with 32.
    void sidePaddingFrom840_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("padding");
        QTest::newRow("839") << 839 << 16;
        QTest::newRow("840") << 840 << 32;
    }

    void sidePaddingFrom840()
    {
        QFETCH(int, width);
        QFETCH(int, padding);
        AppDownloadPage *p = page("[]", width);
        QTRY_COMPARE(p->sidePadding(), padding);
        // The padding is applied by the layout of the column's parent, not by the column itself.
        // Just left and right follow the width, while top 24 and bottom 32 stay: at 840 the
        // margins are 32, 24, 32, 32.
        const QMargins margins =
            p->findChild<QWidget *>(u"appDownloadColumn"_qs)->parentWidget()->layout()->contentsMargins();
        QCOMPARE(margins, QMargins(padding, 24, padding, 32));
    }

    // The limit counts the width of the step itself and not of the page or window around it.
    void illustratedStepSideBySideFrom340_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("339") << 339 << false;
        QTest::newRow("340") << 340 << true;
    }

    void illustratedStepSideBySideFrom340()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        QWidget window;
        // The window owns the step and deletes it at the end of the test. It has no layout, so the
        // step keeps exactly the width given to it here.
        auto *step = new IosVisualStep(2, u"點分享圖示"_qs, u"在 Safari 底部或頂部找到分享按鈕。"_qs,
                                       IosPwaInstructionVisual::share, &window);
        step->resize(width, 300);
        window.show();
        QTRY_COMPARE(step->isSideBySide(), sideBySide);
        QWidget *drawing = step->findChild<QWidget *>(u"iosStepDrawingFrame"_qs);
        QWidget *title = step->findChild<QWidget *>(u"stepTitle"_qs);
        // Checks the real positions as well as the flag. Both are mapped into the step's
        // coordinates so they can be compared. Stacked, the title starts more than 50 pixels below
        // the top of the drawing; side by side, the difference is 50 or less.
        QTRY_COMPARE(title->mapTo(step, QPoint()).y() > drawing->mapTo(step, QPoint()).y() + 50, !sideBySide);
    }

    // Units change at powers of 1024. One byte less than a kilobyte stays a whole number of bytes,
    // "1023 B", while 1024 becomes "1.0 KB" with one decimal place.
    void fileSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1023") << qint64(1023) << u"1023 B"_qs;
        QTest::newRow("1024") << qint64(1024) << u"1.0 KB"_qs;
        QTest::newRow("1,048,576") << qint64(1048576) << u"1.0 MB"_qs;
        QTest::newRow("1,073,741,824") << qint64(1073741824) << u"1.0 GB"_qs;
    }

    void fileSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(AppDownloadPage::formatFileSize(bytes), text);
    }

    // A version counts by its release time, or by its creation time when it has none. Here 1.5.0
    // counts as 1 June, 1.3.0 as 15 May through its creation time, and 1.4.0 as 1 May although it
    // was created in July. So 1.5.0 is newest, and without it 1.3.0 is.
    void newestWindowsVersion()
    {
        VersionSpec released = windowsZip(1, u"1.5.0"_qs);
        released.releaseTime = u"2026-06-01T00:00:00Z"_qs;
        released.createdAt = u"2026-01-01T00:00:00Z"_qs;
        VersionSpec createdLater = windowsZip(2, u"1.4.0"_qs);
        // The platform is written in three ways across this list, "windows", "WINDOWS" and
        // "Windows", and all must count as Windows.
        createdLater.platform = u"WINDOWS"_qs;
        createdLater.releaseTime = u"2026-05-01T00:00:00Z"_qs;
        createdLater.createdAt = u"2026-07-01T00:00:00Z"_qs;
        VersionSpec unreleased = windowsZip(3, u"1.3.0"_qs);
        unreleased.platform = u"Windows"_qs;
        unreleased.createdAt = u"2026-05-15T00:00:00Z"_qs;
        // It has the highest version number and the latest release time of all, so it would win if
        // the platform were not checked first.
        VersionSpec android = windowsZip(4, u"9.9.9"_qs);
        android.platform = u"android"_qs;
        android.releaseTime = u"2027-01-01T00:00:00Z"_qs;
        // The expected winner comes last, so picking the first entry of the list would fail.
        const QList<AppVersion> list{decoded(createdLater), decoded(unreleased), decoded(android), decoded(released)};
        QCOMPARE(AppDownloadPage::latestWindowsVersion(list)->version, u"1.5.0"_qs);
        QCOMPARE(AppDownloadPage::latestWindowsVersion({decoded(createdLater), decoded(unreleased)})->version,
                 u"1.3.0"_qs);
        // With no Windows version at all the result is empty, not some other platform's version.
        QVERIFY(!AppDownloadPage::latestWindowsVersion({decoded(android)}));

        // On the page: the newest with its chips, the other two Windows versions in the history, in the
        // server's order; the Android version nowhere.
        AppDownloadPage *p = page(listJson({createdLater, unreleased, android, released}));
        p->selectInstallKind(InstallDeviceKind::windows);
        QTRY_VERIFY(downloadButton(p));
        QCOMPARE(p->findChild<QWidget *>(u"windowsZipVersionChip"_qs)->findChild<QLabel *>(u"chipText"_qs)->text(),
                 u"版本 1.5.0"_qs);
        QCOMPARE(p->findChild<QWidget *>(u"windowsZipSizeChip"_qs)->findChild<QLabel *>(u"chipText"_qs)->text(),
                 u"1.0 MB"_qs);
        QVERIFY(p->findChild<QWidget *>(u"windowsZipDateChip"_qs));
        QVERIFY(p->findChild<SemanticExpansionTile *>(u"windowsZipHistory"_qs));
        // The history leaves out the version shown above it and is not sorted by date: 1.3.0
        // counts as later than 1.4.0, yet comes second as it did in the answer.
        QCOMPARE(appDownloadPageTexts(p, u"historyVersion"_qs),
                 (QStringList{u"Version 1.4.0"_qs, u"Version 1.3.0"_qs}));
        QVERIFY(!p->findChild<SemanticExpansionTile *>(u"windowsZipHistory"_qs)->isExpanded());
    }

    // The expected item count is one less than the number of Windows versions, since the newest is
    // shown separately. The value -1 stands for no history tile at all.
    void historyOnlyWithMoreThanOneWindowsVersion_data()
    {
        QTest::addColumn<int>("windowsCount");
        QTest::addColumn<int>("items");
        QTest::newRow("one") << 1 << -1;
        QTest::newRow("three") << 3 << 2;
    }

    void historyOnlyWithMoreThanOneWindowsVersion()
    {
        QFETCH(int, windowsCount);
        QFETCH(int, items);
        QList<VersionSpec> list;
        for (int i = 0; i < windowsCount; ++i)
            list << windowsZip(10 + i, u"1.%1.0"_qs.arg(i));
        // Two entries of another platform make the list longer than one even in the "one" row, so
        // a history decided by the length of the whole list would fail.
        VersionSpec mac = windowsZip(99, u"5.0.0"_qs);
        mac.platform = u"macos"_qs;
        list << mac << mac;
        // The second entry is a copy, so it gets its own id to keep the ids in the list distinct.
        list.last().id = 98;
        AppDownloadPage *p = page(listJson(list));
        p->selectInstallKind(InstallDeviceKind::windows);
        QTRY_VERIFY(downloadButton(p));
        auto *history = p->findChild<SemanticExpansionTile *>(u"windowsZipHistory"_qs);
        QCOMPARE(history != nullptr, items > 0);
        if (history)
            QCOMPARE(p->findChildren<QWidget *>(u"windowsZipHistoryItem"_qs).size(), items);
    }

    // Either the file name or the address is enough to make a ZIP. The first row has no extension
    // in its address and relies on the name in capitals; the second relies on the address path,
    // with the query ignored.
    void zipPackagesOpenWithTheUnzipNotice_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("zip");
        QTest::newRow("upper-case .ZIP") << u"PORLU.ZIP"_qs << u"https://dl.example.test/get/7"_qs << true;
        QTest::newRow(".zip before a query") << u"porlu"_qs << u"https://dl.example.test/porlu.zip?x=1"_qs << true;
        QTest::newRow("an installer") << u"porlu.exe"_qs << u"https://dl.example.test/porlu.exe"_qs << false;
    }

    // Every package opens, ZIP or not, exactly once and with its address unchanged. The unzip
    // notice is what depends on the ZIP test.
    void zipPackagesOpenWithTheUnzipNotice()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, url);
        QFETCH(bool, zip);
        VersionSpec spec = windowsZip(1, u"2.0.0"_qs, url);
        spec.fileName = fileName;
        QCOMPARE(AppDownloadPage::isWindowsZip(decoded(spec)), zip);
        AppDownloadPage *p = page(listJson({spec}));
        p->selectInstallKind(InstallDeviceKind::windows);
        QTRY_VERIFY(downloadButton(p));
        QTest::mouseClick(downloadButton(p), Qt::LeftButton);
        QCOMPARE(m_harness.launcher->opened, (QList<QUrl>{QUrl(url)}));
        QCOMPARE(appDownloadPageToastText(p), zip ? u"下載後請先解壓縮全部，再執行 porlu-market.exe。"_qs : QString());
    }

    // Besides other schemes, the last row has the right scheme but no host, so checking the scheme
    // alone is not enough.
    void addressesThatAreNoWebAddressAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("file") << u"file:///C:/Windows/system32/calc.exe"_qs;
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs;
        QTest::newRow("tg") << u"tg://resolve?domain=porlu"_qs;
        QTest::newRow("no host") << u"https:///porlu.zip"_qs;
    }

    void addressesThatAreNoWebAddressAreRefused()
    {
        QFETCH(QString, url);
        AppDownloadPage *p = page(listJson({windowsZip(1, u"2.0.0"_qs, url)}));
        p->selectInstallKind(InstallDeviceKind::windows);
        QTRY_VERIFY(downloadButton(p));
        QTest::mouseClick(downloadButton(p), Qt::LeftButton);
        QCOMPARE(appDownloadPageToastText(p), u"無法開啟下載連結"_qs);
        QCOMPARE(AppToast::current(p)->kind(), ToastKind::error);
        // The launcher records whatever it is given, so an empty list shows that the page stopped
        // the address before handing it over.
        QVERIFY(m_harness.launcher->opened.isEmpty());
    }

    // The version is still shown when it has no address. The button stays in place, but is
    // disabled and says why.
    void emptyAddressDisablesTheButton()
    {
        AppDownloadPage *p = page(listJson({windowsZip(1, u"2.0.0"_qs, u""_qs)}));
        p->selectInstallKind(InstallDeviceKind::windows);
        QTRY_VERIFY(downloadButton(p));
        QCOMPARE(downloadButton(p)->text(), u"暫無下載連結"_qs);
        QVERIFY(!downloadButton(p)->isEnabled());
    }

    // Queued replies are used in order: a good list for the first load, a server error for the
    // reload, and an empty list for the retry button.
    void failedLoadAfterAGoodOneShowsTheFailure()
    {
        m_server.enqueue("POST", "/tovin/deployment/apps",
                         porlu::test::CannedReply{.status = 200, .body = listJson({windowsZip(1, u"1.0.0"_qs)})});
        m_server.enqueue("POST", "/tovin/deployment/apps",
                         porlu::test::CannedReply{
                             .status = 500, .body = R"({"code":"ERR","message":"down","details":"Storage offline"})"});
        m_server.enqueue("POST", "/tovin/deployment/apps", porlu::test::CannedReply{.status = 200, .body = "[]"});
        AppDownloadPage *p = openPage();
        p->selectInstallKind(InstallDeviceKind::windows);
        QTRY_VERIFY(downloadButton(p));
        // loadAppVersions() returns a coroutine task and this test is a plain function, so the
        // task is started detached and its effect is awaited below.
        startDetached(p->loadAppVersions(), u"test reload"_qs);
        QTRY_VERIFY(p->findChild<QWidget *>(u"windowsZipFailed"_qs));
        // The failure takes the place of the download card, yet the page still holds the list from
        // the earlier load, as the size of 1 below shows.
        QVERIFY(!downloadButton(p));
        QVERIFY(p->versionsError()->contains(u"Storage offline"_qs));
        QCOMPARE(p->appVersions().size(), 1);
        QTest::mouseClick(p->findChild<QPushButton *>(u"windowsZipRetryButton"_qs), Qt::LeftButton);
        QTRY_VERIFY(p->findChild<QWidget *>(u"windowsZipEmpty"_qs));
    }

    // Two loads overlap and the first one is answered last. The result of the later load must
    // stay.
    void refreshDuringALoadWins()
    {
        m_server.enqueue("POST", "/tovin/deployment/apps",
                         porlu::test::CannedReply{.status = 200,
                                                  .body = listJson({windowsZip(1, u"1.0.0"_qs)}),
                                                  .contentType = "application/json",
                                                  .headers = {},
                                                  .headDelayMs = 0,
                                                  .closeAbruptly = false,
                                                  .holdOpen = false,
                                                  .held = true});
        m_server.enqueue("POST", "/tovin/deployment/apps",
                         porlu::test::CannedReply{.status = 200, .body = listJson({windowsZip(2, u"2.0.0"_qs)})});
        AppDownloadPage *p = openPage();
        p->selectInstallKind(InstallDeviceKind::windows);
        // The first request must have reached the server and taken the held reply before the
        // refresh is sent. Otherwise the refresh could take that reply instead.
        QVERIFY(m_server.waitForHeldReplies(1));
        p->handleInstallMenuAction(AppDownloadMenuAction::refresh);
        // The loading state ends with the second answer while the first is still held back, so the
        // older load no longer counts towards it.
        QTRY_VERIFY(!p->isLoadingVersions());
        QCOMPARE(p->appVersions().first().version, u"2.0.0"_qs);
        // Created before the held reply is released, so the arrival of the older answer cannot be
        // missed. Without waiting for it, the checks below could pass simply because nothing had
        // arrived yet.
        porlu::test::ApiReplies replies;
        m_server.releaseHeldReplies();
        QVERIFY(m_server.waitForRequests(2));
        // The older answer arrives and is dropped.
        QVERIFY(replies.waitFor("/tovin/deployment/apps"));
        QCOMPARE(p->appVersions().size(), 1);
        QCOMPARE(p->appVersions().first().version, u"2.0.0"_qs);
        QVERIFY(!p->isLoadingVersions());
    }
};

QTEST_MAIN(AppDownloadPageTest)
#include "tst_app_download_page.moc"
