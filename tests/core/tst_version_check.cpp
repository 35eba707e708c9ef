#include "core/services/key_value_store.h"
#include "core/services/version_check_service.h"
#include "porlu/config/app_settings.h"
#include "porlu/config/service_settings.h"

#include "coro_test.h"
#include "fake_marketplace_server.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace porlu::core;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;

namespace {

constexpr qint64 kVersionCheckStart = 1767225600000; // 2026-01-01T00:00:00Z
// Path the service must build from the repository set in the fixture, "porlu/market". A change to
// either has to be made in both places.
const QByteArray kTagsPath = "/repos/porlu/market/tags";

// Builds one entry of the tag list. The arguments are pasted in unescaped, so a quote or backslash
// in a name would produce broken JSON.
QByteArray tag(const QByteArray &name, const QByteArray &sha = "abc")
{
    return R"({"name":")" + name + R"(","commit":{"sha":")" + sha + R"(","url":"x"}})";
}

// A JSON list of the tags. (Bracket characters in string literals confuse moc, hence the escapes.)
QByteArray tagList(std::initializer_list<QByteArray> tags)
{
    // An empty list joins to nothing and yields a bare pair of brackets, which is the valid "no
    // tags" reply used by the failure rows.
    QByteArrayList items(tags);
    return "\x5b" + items.join(',') + "\x5d";
}

// Owns all that a check touches. Services receive a raw pointer to the store, so the fixture must
// outlive every service it hands out.
struct VersionCheckFixture {
    FakeMarketplaceServer codeHost;
    MemoryKeyValueStore store;
    // Held through a shared pointer so that the clock lambda in each service reads the same
    // number. A test moves time by assigning to *now, even after a service has been built.
    std::shared_ptr<qint64> now = std::make_shared<qint64>(kVersionCheckStart);
    QTemporaryDir dir;
    QString configPath;

    // Sets up in dependency order: addresses first, then the configuration file, then the running
    // version. The singleton is reset before the reader is installed because a successful
    // initialize() happens once only, and an earlier test's version would otherwise stay in force.
    explicit VersionCheckFixture(const QString &runningVersion = u"1.2.3"_qs)
    {
        porlu::config::ServiceSettings::setCodeHostApiUrl(codeHost.baseUrl());
        porlu::config::ServiceSettings::setReleaseRepository(u"porlu/market"_qs);
        porlu::config::AppSettings::setWebSiteUrl(u"https://site.test"_qs);
        configPath = dir.filePath(u"windows_download.json"_qs);
        writeConfig("{\"windows_download_url\":\"https://dl.test/PorluMarket-Setup.exe\"}");
        AppVersionService &app = AppVersionService::instance();
        app.reset();
        app.setPackageInfoReader([runningVersion] { return PackageInfo{runningVersion, u"7"_qs}; });
        VERIFY_TASK(app.initialize());
    }
    // Undoes the process-wide changes. As a destructor it also runs when a failed QCOMPARE or
    // QVERIFY returns early from a test, so one failure does not leak settings into the next slot.
    ~VersionCheckFixture()
    {
        porlu::config::ServiceSettings::resetOverrides();
        porlu::config::AppSettings::setWebSiteUrl(std::nullopt);
        AppVersionService::instance().reset();
        AppVersionService::instance().setPackageInfoReader({});
    }

    // Truncation replaces the earlier content completely, even when the new text is shorter. The
    // file is flushed and closed when the local QFile is destroyed, so a service reading
    // afterwards sees the whole text.
    void writeConfig(const QByteArray &json)
    {
        QFile file(configPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write the download configuration");
        file.write(json);
    }

    // Makes a new instance on each call, so nothing cached in one service reaches the next; only
    // the store and the clock are shared. Without an argument the service reads the file written
    // by writeConfig().
    std::unique_ptr<VersionService> service(std::optional<QString> config = std::nullopt)
    {
        return std::make_unique<VersionService>(
            &store, [now = now] { return *now; }, config.value_or(configPath));
    }

    // Runs the task to its end and unwraps the value. A failure aborts the whole program through
    // qFatal, since QVERIFY contains a plain return and cannot be used in a function that returns
    // a value.
    VersionCheckResult check(VersionService &versionService)
    {
        auto outcome = porlu::test::runTask(versionService.checkForUpdates());
        if (!outcome.ok())
            qFatal("checkForUpdates raised or hung");
        return *outcome.value;
    }
    // The temporary service lives until the end of the full expression, so it is still there while
    // the task runs.
    VersionCheckResult check() { return check(*service()); }
};

} // namespace

// Qt Test calls each private slot in turn. A slot named with the suffix _data fills the table for
// its namesake, which then runs once per row.
class TestVersionCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offersTheNewestTag()
    {
        VersionCheckFixture f;
        // The newest tag stands last, and text order would rank "1.9.9" above "1.10.0". Only a
        // numeric comparison of the parts, 10 against 9, gives the expected answer.
        f.codeHost.onJson("GET", kTagsPath, tagList({tag("v1.9.9"), tag("v1.2.3"), tag("v1.10.0", "f00d")}));
        const VersionCheckResult result = f.check();
        QVERIFY(result.hasUpdate);
        QCOMPARE(result.errorMessage, std::nullopt);
        QVERIFY(result.versionInfo);
        const VersionInfo &info = *result.versionInfo;
        QCOMPARE(info.version, u"1.10.0"_qs);
        QCOMPARE(info.commitHash, u"f00d"_qs);
        QCOMPARE(info.downloadUrl, u"https://dl.test/PorluMarket-Setup.exe"_qs);
        // The notes are made from the version with its "v" removed, not taken from the host's
        // reply.
        QCOMPARE(info.releaseNotes, u"版本 1.10.0 更新"_qs);
        QVERIFY(info.isForceUpdate);
        QCOMPARE(info.buildNumber, u"1"_qs);
        QCOMPARE(info.appName, u"Porlu Market"_qs);

        const auto request = f.codeHost.lastRequest();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, kTagsPath);
        QCOMPARE(request.header("Accept"), QByteArray("application/vnd.github.v3+json"));
        QCOMPARE(request.header("User-Agent"), QByteArray("PorluMarket-App"));
        QCOMPARE(request.header("Cache-Control"), QByteArray("no-cache"));
        // The stored time comes from the injected clock, so it can be compared exactly.
        QCOMPARE(f.store.getInt(u"last_check_time"_qs), std::optional<qint64>(kVersionCheckStart));
    }

    void comparisons_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QByteArray>("tags");
        QTest::addColumn<bool>("hasUpdate");
        QTest::addColumn<QString>("offered");
        QTest::newRow("same version") << u"1.2.3"_qs << tagList({tag("v1.2.3"), tag("v1.2.2")}) << false << QString();
        QTest::newRow("older tag only") << u"1.2.3"_qs << tagList({tag("v1.2.0")}) << false << QString();
        // "2.0" lacks a third part and cannot be parsed, so it offers no update although 2 is
        // greater than 1. It is not reported as an error either.
        QTest::newRow("two-part tag") << u"1.2.3"_qs << tagList({tag("v2.0")}) << false << QString();
        QTest::newRow("patch beats nothing") << u"1.2.3"_qs << tagList({tag("v1.2.4")}) << true << u"1.2.4"_qs;
        // Everything from the plus sign on is dropped on both sides: 1.2.3+9 and 1.2.3+10 both
        // become 1.2.3 and count as equal.
        QTest::newRow("build suffix ignored") << u"1.2.3+9"_qs << tagList({tag("v1.2.3+10")}) << false << QString();
        // The running version has to be below 1.0.0 here, or the substituted version would not
        // show up as an update.
        QTest::newRow("missing name counts as 1.0.0")
            << u"0.9.0"_qs << tagList({R"({"commit":{}})"}) << true << u"1.0.0"_qs;
        // With "2.0" unparseable, the two names are ordered as text. "3.0.0" sorts higher, comes
        // first and can then be compared with 1.2.3.
        QTest::newRow("unreadable name sorts as text")
            << u"1.2.3"_qs << tagList({tag("v2.0"), tag("v3.0.0")}) << true << u"3.0.0"_qs;
        // "release-a" is greater as text than "3.0.0", comes first and cannot be compared: no update.
        QTest::newRow("unreadable name sorts first")
            << u"1.2.3"_qs << tagList({tag("v3.0.0"), tag("release-a")}) << false << QString();
    }
    void comparisons()
    {
        // QFETCH looks up the column by the variable's name, and the type must match the one given
        // to addColumn.
        QFETCH(QString, running);
        QFETCH(QByteArray, tags);
        QFETCH(bool, hasUpdate);
        QFETCH(QString, offered);
        VersionCheckFixture f(running);
        f.codeHost.onJson("GET", kTagsPath, tags);
        const VersionCheckResult result = f.check();
        QCOMPARE(result.hasUpdate, hasUpdate);
        QCOMPARE(result.errorMessage, std::nullopt);
        // Without an update there is no version info, which is mapped to the null string that the
        // "no update" rows expect.
        QCOMPARE(result.versionInfo ? result.versionInfo->version : QString(), offered);
    }

    // Pins both sides of the five-minute limit: at 299999 ms after the last check no request goes
    // out, at exactly 300000 ms one does. A throttled check reports no update and no error, so
    // callers cannot tell it from an up-to-date answer.
    void throttle()
    {
        VersionCheckFixture f;
        f.codeHost.onJson("GET", kTagsPath, tagList({tag("v1.2.3")}));
        f.check();
        QCOMPARE(f.codeHost.requests().size(), 1);
        *f.now = kVersionCheckStart + 299999;
        VersionCheckResult result = f.check(); // a fresh instance: the throttle is in the store
        QVERIFY(!result.hasUpdate);
        QCOMPARE(result.errorMessage, std::nullopt);
        QCOMPARE(f.codeHost.requests().size(), 1);
        *f.now = kVersionCheckStart + 300000;
        f.check();
        QCOMPARE(f.codeHost.requests().size(), 2);
        QCOMPARE(f.store.getInt(u"last_check_time"_qs), std::optional<qint64>(kVersionCheckStart + 300000));
    }

    void clockSetBackDoesNotBlock()
    {
        VersionCheckFixture f;
        f.codeHost.onJson("GET", kTagsPath, tagList({tag("v1.2.3")}));
        // The last check lies one hour in the future, so the elapsed time is -3600000 ms. A bare
        // "elapsed < 300000" test would hold back checks until the clock caught up; the request
        // counted below shows that a negative value lets the check through.
        VERIFY_TASK(f.store.setInt(u"last_check_time"_qs, kVersionCheckStart + 3600000));
        f.check();
        QCOMPARE(f.codeHost.requests().size(), 1);
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("error");
        // An HTTP error status has its own message, while a dropped connection and unparseable
        // JSON share the network one.
        QTest::newRow("403") << 403 << QByteArray(R"({"message":"rate limited"})") << false
                             << u"無法連接到 GitHub API"_qs;
        QTest::newRow("empty list") << 200 << tagList({}) << false << u"未找到版本標籤"_qs;
        // Valid JSON of the wrong shape is treated like an empty list, so the name inside the
        // object is not taken as a tag.
        QTest::newRow("object instead of list")
            << 200 << QByteArray(R"({"name":"v9.9.9"})") << false << u"未找到版本標籤"_qs;
        QTest::newRow("malformed JSON") << 200 << QByteArray("\x5b{") << false << u"網絡連接錯誤"_qs;
        QTest::newRow("connection dropped") << 200 << QByteArray() << true << u"網絡連接錯誤"_qs;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, error);
        VersionCheckFixture f;
        CannedReply reply;
        reply.status = status;
        reply.body = body;
        // With this set the status of the row plays no part in the expected result; the check has
        // to end in the network error.
        reply.closeAbruptly = drop;
        f.codeHost.on("GET", kTagsPath, reply);
        const VersionCheckResult result = f.check();
        QVERIFY(!result.hasUpdate);
        QCOMPARE(result.errorMessage, std::optional<QString>(error));
        // The failed check still counts for the throttle.
        QCOMPARE(f.store.getInt(u"last_check_time"_qs), std::optional<qint64>(kVersionCheckStart));
    }

    void unreachableCodeHost()
    {
        VersionCheckFixture f;
        // Must come after the fixture, whose constructor sets the address of the running fake
        // server.
        porlu::config::ServiceSettings::setCodeHostApiUrl(u"http://127.0.0.1:"_qs
                                                          + QString::number(FakeMarketplaceServer::unusedPort()));
        QCOMPARE(f.check().errorMessage, std::optional<QString>(u"網絡連接錯誤"_qs));
    }

    void downloadAddressFallback_data()
    {
        QTest::addColumn<QByteArray>("config"); // empty: no file
        QTest::addColumn<QString>("expected");
        QTest::newRow("from the asset") << QByteArray("{\"windows_download_url\":\"https://dl.test/a.exe\"}")
                                        << u"https://dl.test/a.exe"_qs;
        QTest::newRow("no asset") << QByteArray() << u"https://site.test"_qs;
        // An empty address, a missing member, a wrong type and unreadable text all end in the web
        // site address, and the update itself is still offered.
        QTest::newRow("empty address") << QByteArray("{\"windows_download_url\":\"\"}") << u"https://site.test"_qs;
        QTest::newRow("missing member") << QByteArray(R"({"other":1})") << u"https://site.test"_qs;
        QTest::newRow("wrong type") << QByteArray(R"({"windows_download_url":5})") << u"https://site.test"_qs;
        QTest::newRow("not JSON") << QByteArray("windows_download_url") << u"https://site.test"_qs;
    }
    void downloadAddressFallback()
    {
        QFETCH(QByteArray, config);
        QFETCH(QString, expected);
        VersionCheckFixture f;
        f.codeHost.onJson("GET", kTagsPath, tagList({tag("v2.0.0")}));
        std::optional<QString> path;
        // The constructor has already written a usable file, so the "no file" row needs a
        // different path. The other rows overwrite that file before the service is created.
        if (config.isEmpty())
            path = f.dir.filePath(u"absent.json"_qs);
        else
            f.writeConfig(config);
        // The instance is kept in a variable because the caching step below needs the same service
        // for both reads.
        auto versionService = f.service(path);
        const VersionCheckResult result = f.check(*versionService);
        QVERIFY(result.versionInfo);
        QCOMPARE(result.versionInfo->downloadUrl, expected);
        // Cached per instance: a changed file is not read again.
        f.writeConfig("{\"windows_download_url\":\"https://dl.test/changed.exe\"}");
        auto again = porlu::test::runTask(versionService->getWindowsDownloadUrl());
        QCOMPARE(*again.value, expected);
    }

    // A throwing reader does not make initialize() fail: the service stays uninitialised, answers
    // with 1.0.0 and build 1, and can be initialised again later. After a success further calls
    // change nothing, so the 9.9.9 reader has no effect. The closing reset leaves the singleton
    // clean for the other slots, as no fixture does it here.
    void appVersionBeforeAndAfterInitialize()
    {
        AppVersionService &app = AppVersionService::instance();
        app.reset();
        app.setPackageInfoReader([]() -> PackageInfo { throw std::runtime_error("no package"); });
        VERIFY_TASK(app.initialize());
        QVERIFY(!app.isInitialized());
        QCOMPARE(app.getVersionWithPrefix(), u"v1.0.0"_qs);
        QCOMPARE(app.getBuildNumber(), u"1"_qs);
        app.setPackageInfoReader([] { return PackageInfo{u"2.3.4"_qs, u"56"_qs}; });
        VERIFY_TASK(app.initialize());
        QVERIFY(app.isInitialized());
        QCOMPARE(app.getVersionWithPrefix(), u"v2.3.4"_qs);
        QCOMPARE(app.getBuildNumber(), u"56"_qs);
        app.setPackageInfoReader([] { return PackageInfo{u"9.9.9"_qs, u"1"_qs}; });
        VERIFY_TASK(app.initialize()); // once only
        QCOMPARE(app.getVersion(), u"2.3.4"_qs);
        app.reset();
        app.setPackageInfoReader({});
    }

    void uninitialisedRunningVersionIsOnePointZero()
    {
        VersionCheckFixture f;
        // Discards the 1.2.3 set by the fixture. Tag 1.0.1 is newer than the default 1.0.0 but
        // older than 1.2.3, so an update appears only if the default is used.
        AppVersionService::instance().reset();
        f.codeHost.onJson("GET", kTagsPath, tagList({tag("v1.0.1")}));
        const VersionCheckResult result = f.check();
        QVERIFY(result.hasUpdate);
        QCOMPARE(result.versionInfo->version, u"1.0.1"_qs);
    }

    void parsesVersions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("major");
        QTest::addColumn<qint64>("minor");
        QTest::addColumn<qint64>("patch");
        QTest::newRow("plain") << u"1.2.3"_qs << true << qint64(1) << qint64(2) << qint64(3);
        QTest::newRow("prefix and blanks") << u" V10.20.30 "_qs << true << qint64(10) << qint64(20) << qint64(30);
        QTest::newRow("build suffix") << u"v1.2.3+45"_qs << true << qint64(1) << qint64(2) << qint64(3);
        // The third part is "3-beta", which is not a number and becomes 0, not 3. A pre-release
        // therefore ranks below 1.2.3 and equal to 1.2.0.
        QTest::newRow("pre-release patch") << u"1.2.3-beta"_qs << true << qint64(1) << qint64(2) << qint64(0);
        // Parts after the third are ignored.
        QTest::newRow("four parts") << u"1.2.3.4"_qs << true << qint64(1) << qint64(2) << qint64(3);
        // Fewer than three parts raise the exception, so the numbers in this row and the next are
        // never compared.
        QTest::newRow("two parts") << u"v2.0"_qs << false << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("empty") << QString() << false << qint64(0) << qint64(0) << qint64(0);
    }
    void parsesVersions()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, major);
        QFETCH(qint64, minor);
        QFETCH(qint64, patch);
        try {
            const ParsedVersion parsed = VersionService::parseVersion(text);
            // Reaching this line means that nothing was thrown, which is wrong for an invalid row.
            // The handler makes the opposite check.
            QVERIFY(valid);
            QCOMPARE(parsed.major, major);
            QCOMPARE(parsed.minor, minor);
            QCOMPARE(parsed.patch, patch);
        } catch (const VersionFormatException &e) {
            QVERIFY2(!valid, e.what());
            // The message quotes the input exactly as given, before any trimming or removal of the
            // prefix.
            QCOMPARE(QString::fromUtf8(e.what()), u"Invalid version format: "_qs + text + u" (expected X.Y.Z)"_qs);
        }
        VersionService service(nullptr);
        // The running version goes first and the candidate second; true means that the candidate
        // is newer.
        QCOMPARE(service.compareVersions(u"1.9.9"_qs, u"1.10.0"_qs), true);
        QCOMPARE(service.compareVersions(u"1.10.0"_qs, u"1.9.9"_qs), false);
    }

    void versionInfoJson()
    {
        VersionInfo info;
        info.version = u"1.10.0"_qs;
        info.isForceUpdate = true;
        const auto json = info.toJson();
        QStringList keys;
        for (const auto &item : json.items())
            keys << QString::fromStdString(item.key());
        // The order of the keys is checked as well as their names. A JSON object that sorts its
        // keys would put "appName" first and fail here.
        QCOMPARE(keys, (QStringList{u"version"_qs, u"buildNumber"_qs, u"downloadUrl"_qs, u"releaseNotes"_qs,
                                    u"isForceUpdate"_qs, u"minRequiredVersion"_qs, u"appName"_qs, u"packageName"_qs,
                                    u"buildTime"_qs, u"commitHash"_qs, u"lastCommitMessage"_qs}));
        // Stays an array even though this test never sets the member.
        QVERIFY(json["lastCommitMessage"].is_array());
        QCOMPARE(json["isForceUpdate"].get<bool>(), true);
    }

    void lastAutoUpdateInfo()
    {
        VersionCheckFixture f;
        VERIFY_TASK(f.store.setString(u"last_auto_update_version"_qs, u"1.9.0"_qs));
        // The temporary service survives until runTask() returns, because both are in one full
        // expression.
        auto outcome = porlu::test::runTask(f.service()->getLastAutoUpdateInfo());
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.value->value(u"version"_qs), std::optional<QString>(u"1.9.0"_qs));
        // Only the version was stored, so the missing time comes back as none and does not hide
        // the version.
        QCOMPARE(outcome.value->value(u"time"_qs), std::nullopt);
        // Reading the information does not use it up: the key is still in the store.
        QVERIFY(f.store.containsKey(u"last_auto_update_version"_qs));
        // No store at all: both none, no failure.
        VersionService orphan(nullptr);
        auto none = porlu::test::runTask(orphan.getLastAutoUpdateInfo());
        QVERIFY(none.ok());
        QCOMPARE(none.value->value(u"version"_qs), std::nullopt);
    }

    // An override set in code wins over the environment variable, which wins over the built-in
    // default. Each layer is added and then taken away, so the last comparisons must return to the
    // values read at the start.
    void settingsPrecedence()
    {
        // A leftover override would mask both lower layers and be recorded as the default.
        porlu::config::ServiceSettings::resetOverrides();
        // The build's defaults (cache variables), whatever they were configured to.
        const QString shippedCodeHost = porlu::config::ServiceSettings::codeHostApiUrl();
        const QString shippedHct = porlu::config::ServiceSettings::carrierHost(u"HCT");
        QVERIFY(!shippedCodeHost.endsWith(u'/'));
        // The trailing slash is removed on reading, so paths such as "/repos/..." can be appended
        // without doubling it.
        qputenv("PORLU_CODE_HOST_API_URL", "http://127.0.0.1:1/");
        qputenv("PORLU_CARRIER_HOST_HCT", "hct.env.test");
        QCOMPARE(porlu::config::ServiceSettings::codeHostApiUrl(), u"http://127.0.0.1:1"_qs);
        QCOMPARE(porlu::config::ServiceSettings::carrierHost(u"HCT"), u"hct.env.test"_qs);
        porlu::config::ServiceSettings::setCodeHostApiUrl(u"http://127.0.0.1:2"_qs);
        QCOMPARE(porlu::config::ServiceSettings::codeHostApiUrl(), u"http://127.0.0.1:2"_qs);
        porlu::config::ServiceSettings::setCodeHostApiUrl(u"  "_qs); // blank removes the override
        QCOMPARE(porlu::config::ServiceSettings::codeHostApiUrl(), u"http://127.0.0.1:1"_qs);
        // Environment variables belong to the whole process, and later slots would see them too.
        qunsetenv("PORLU_CODE_HOST_API_URL");
        qunsetenv("PORLU_CARRIER_HOST_HCT");
        QCOMPARE(porlu::config::ServiceSettings::codeHostApiUrl(), shippedCodeHost);
        QCOMPARE(porlu::config::ServiceSettings::carrierHost(u"HCT"), shippedHct);
        QCOMPARE(porlu::config::ServiceSettings::carrierHost(u"PLATFORM_DELIVERY"), QString());
    }

    void pendingUpdateNotifier()
    {
        PendingUpdateNotifier &notifier = VersionService::pendingUpdateNotifier();
        // The notifier is shared by the whole process, so this relies on the earlier slots having
        // left it empty.
        QCOMPARE(notifier.value(), std::nullopt);
        QSignalSpy spy(&notifier, &PendingUpdateNotifier::changed);
        VersionInfo info;
        info.version = u"2.0.0"_qs;
        notifier.setValue(info);
        // Setting an equal value emits no signal, hence one signal for two calls. Clearing it is a
        // change and brings the count to two, and it also restores the empty state.
        notifier.setValue(info);
        QCOMPARE(spy.count(), 1);
        notifier.setValue(std::nullopt);
        QCOMPARE(spy.count(), 2);
    }
};

// Creates a QCoreApplication, which provides the event loop without needing a display. The
// generated .moc must be included after it because the Q_OBJECT class is defined in a source file,
// not in a header.
QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_version_check.moc"
