// The calls' media engine as a module loaded on first use: found beside the program only, refused when it is
// missing, is no Qt plugin or names another interface; without it the program goes on and calls fail.

#include "features/call/call_feature.h"
#include "features/call/services/call_media_startup.h"
#include "features/call/services/rtc_media_module.h"

#include "core/di/service_locator.h"
#include "core/router/page_registry.h"
#include "core/services/call/call_manager.h"
#include "core/utils/logger_config.h"

#include "coro_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace porlu::core;
using namespace porlu::features::call;
using porlu::test::runTask;

namespace {

enum class MediaModuleStandIn {
    none,
    textFile,
    otherPlugin
};

// A folder holding what stands where the module should be.
bool placeMediaModuleStandIn(const QTemporaryDir &dir, MediaModuleStandIn standIn)
{
    const QString target = QDir(dir.path()).filePath(RtcMediaModuleLoader::fileName());
    switch (standIn) {
    case MediaModuleStandIn::none: return true;
    case MediaModuleStandIn::textFile: {
        QFile file(target);
        return file.open(QIODevice::WriteOnly) && file.write("not a library\n") > 0;
    }
    case MediaModuleStandIn::otherPlugin:
        // A real Qt plugin of another interface: the platform plugin these tests draw with.
        return QFile::copy(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u"/platforms/libqoffscreen.so"_qs, target);
    }
    return false;
}

// Whether the module is mapped into this process.
bool mediaModuleMapped()
{
    QFile maps(u"/proc/self/maps"_qs);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(RtcMediaModuleLoader::fileName().toUtf8());
}

} // namespace

Q_DECLARE_METATYPE(MediaModuleStandIn)

class TestCallMediaModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LoggerConfig::configure(); }
    void cleanup() { ServiceLocator::instance().reset(); }

    void theModuleIsLookedForBesideTheProgramOnly()
    {
        const QString programDir = QDir(QCoreApplication::applicationDirPath()).absolutePath();
        const QStringList folders = RtcMediaModuleLoader::programFolders();
        QCOMPARE(folders.size(), 2);
        QCOMPARE(folders.at(0), programDir);
        QCOMPARE(folders.at(1), QDir::cleanPath(programDir + u"/../libexec/porlu-market"_qs));
    }

    void aPreloadMapsTheModuleOffTheEventLoopAndMakesNothingYet()
    {
        RtcMediaModuleLoader loader(RtcMediaModuleLoader::programFolders());
        QVERIFY(!mediaModuleMapped());
        QVERIFY(runTask(loader.preload()).ok());
        QVERIFY(mediaModuleMapped());
        QVERIFY(!loader.wasTried());
        QVERIFY(!loader.isLoaded());
        // A second preload finds it done; module() then only makes the plugin's object.
        QVERIFY(runTask(loader.preload()).ok());
        QVERIFY2(loader.module(), qPrintable(loader.failure()));
        QVERIFY(loader.wasTried());
    }

    void theBuiltModuleLoadsAndIsTheMediaEngine()
    {
        RtcMediaModuleLoader loader(RtcMediaModuleLoader::programFolders());
        QVERIFY(!loader.isLoaded());
        IRtcMediaModule *module = loader.module();
        QVERIFY2(module, qPrintable(loader.failure()));
        QVERIFY(loader.isLoaded());
        QCOMPARE(loader.loadedFrom(),
                 QDir(QCoreApplication::applicationDirPath()).filePath(RtcMediaModuleLoader::fileName()));
        QVERIFY(loader.failure().isEmpty());
        // Asked again, the same module.
        QCOMPARE(loader.module(), module);
    }

    void aMissingOrForeignModuleIsRefused_data()
    {
        QTest::addColumn<MediaModuleStandIn>("standIn");
        QTest::addColumn<QString>("why");
        QTest::newRow("none there") << MediaModuleStandIn::none << u"not found"_qs;
        QTest::newRow("not a library") << MediaModuleStandIn::textFile << u"not a Qt plugin"_qs;
        QTest::newRow("a plugin of another interface")
            << MediaModuleStandIn::otherPlugin << u"a plugin of another interface"_qs;
    }

    void aMissingOrForeignModuleIsRefused()
    {
        QFETCH(MediaModuleStandIn, standIn);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(placeMediaModuleStandIn(dir, standIn));
        RtcMediaModuleLoader loader({dir.path()});
        QVERIFY(!loader.module());
        QVERIFY(!loader.isLoaded());
        QVERIFY2(loader.failure().contains(why), qPrintable(loader.failure()));
        QVERIFY2(loader.failure().contains(dir.path()), qPrintable(loader.failure()));
        QVERIFY(loader.loadedFrom().isEmpty());
    }

    void withoutTheModuleTheStartEndsAndCallsFail_data() { aMissingOrForeignModuleIsRefused_data(); }

    void withoutTheModuleTheStartEndsAndCallsFail()
    {
        QFETCH(MediaModuleStandIn, standIn);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(placeMediaModuleStandIn(dir, standIn));
        ServiceLocator &locator = ServiceLocator::instance();
        locator.reset();
        locator.registerLazySingleton<RtcMediaModuleLoader>(
            [folder = dir.path()] { return std::make_unique<RtcMediaModuleLoader>(QStringList{folder}); });
        registerCall(locator, PageRegistry::instance());
        ICallMediaStartup *startup = locator.tryGet<ICallMediaStartup>();
        QVERIFY(startup);
        QVERIFY(!startup->isReady());
        // The start the program asks for after its first frame ends at once, and says so.
        QVERIFY(runTask(startup->ready()).ok());
        QVERIFY(startup->isReady());
        QVERIFY(!locator.get<RtcMediaModuleLoader>().isLoaded());
        // A conversation's call button then finds no manager: it shows its "could not start" notice.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, locator.get<IRtcEngine>());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, locator.tryGet<IWebRTCManager>());
        QVERIFY(!locator.isCreated<IWebRTCManager>());
    }
};

QTEST_MAIN(TestCallMediaModule)
#include "tst_call_media_module.moc"
