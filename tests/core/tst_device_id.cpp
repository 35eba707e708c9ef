/*
 * Tests how DeviceIdService settles on an installation's id: a stored id wins, otherwise one is
 * built from platform, name and processor count and stored, and a "fallback-" id steps in when
 * reading the device or writing the store fails. A fake reader and an in-memory store make each of
 * these outcomes repeatable, while runTask drives the asynchronous call to its end. Two services
 * built one after the other on the same store play two runs of the program, so what the second
 * knows can come only from the store or the reader.
 */
#include "core/services/device_id_service.h"

#include "coro_test.h"

#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

using namespace porlu::core;
using porlu::test::runTask;

namespace {

// Returns fixed device data, or throws when told to, so that expected ids can be written out in
// full and the failure path is reached at will.
class FakeDeviceInfoReader final : public IDeviceInfoReader
{
public:
    explicit FakeDeviceInfoReader(DeviceInfo info, bool fails = false)
        : m_info(std::move(info))
        , m_fails(fails)
    {}
    DeviceInfo read() const override
    {
        if (m_fails)
            throw std::runtime_error("no device information");
        return m_info;
    }

private:
    DeviceInfo m_info;
    bool m_fails;
};

// The defaults give "windows-OFFICE-PC-2-8", the id many tests below expect. Each service takes
// over its reader, so every call makes a new one.
std::unique_ptr<IDeviceInfoReader> reader(const QString &name = QStringLiteral("OFFICE PC#2"), int cpus = 8)
{
    return std::make_unique<FakeDeviceInfoReader>(DeviceInfo{QStringLiteral("windows"), name, cpus});
}

std::unique_ptr<IDeviceInfoReader> failingReader()
{
    // The empty data is never returned, because read throws first.
    return std::make_unique<FakeDeviceInfoReader>(DeviceInfo{}, true);
}

QString idOf(DeviceIdService &service)
{
    // A failed task becomes a placeholder text that equals no expected id and does not match
    // kFallback, so it shows up as a failed comparison instead of a read of a missing value.
    auto outcome = runTask(service.getDeviceId());
    return outcome.ok() ? *outcome.value : QStringLiteral("<failed>");
}

// Anchored at both ends, so an ordinary id or one with text around the fallback does not match.
const QRegularExpression kFallback(QStringLiteral("^fallback-\\d{13,}$"));

} // namespace

class TestDeviceId : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatsId_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cpus");
        QTest::addColumn<QString>("expected");
        // The blank and the # each become a hyphen: "OFFICE PC#2" turns into "OFFICE-PC-2", then
        // the processor count follows.
        QTest::newRow("spaces and symbols") << "windows"
                                            << "OFFICE PC#2" << 8 << "windows-OFFICE-PC-2-8";
        // Letters outside ASCII are replaced, not transliterated; the hyphen already in the name
        // stays.
        QTest::newRow("umlauts") << "windows" << QStringLiteral("Müller-Büro") << 4 << "windows-M-ller-B-ro-4";
        // The emoji takes two UTF-16 units in a QString, and each gives its own hyphen.
        QTest::newRow("emoji is two characters") << "linux" << QStringLiteral("a😀b") << 2 << "linux-a--b-2";
        // An empty name keeps both separators, which leaves two hyphens in a row.
        QTest::newRow("empty name") << "linux"
                                    << "" << 1 << "linux--1";
        // "windows-" has 8 characters, so 42 of the 60 x remain within the 50. The cut comes last
        // and takes the processor count with it.
        QTest::newRow("long name cut to 50")
            << "windows" << QString(60, u'x') << 16 << QStringLiteral("windows-") + QString(42, u'x');
    }
    void formatsId()
    {
        QFETCH(QString, platform);
        QFETCH(QString, name);
        QFETCH(int, cpus);
        QFETCH(QString, expected);
        const QString id = DeviceIdService::formatDeviceId({platform, name, cpus});
        QCOMPARE(id, expected);
        QVERIFY(id.size() <= 50);
        // Holds for each row whatever its expected text: only ASCII letters, digits and hyphens
        // may be left.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9-]*$")).match(id).hasMatch());
    }

    void systemReaderReportsRealPlatform()
    {
        const DeviceInfo info = SystemDeviceInfoReader().read();
        // The real values depend on the machine, so only what holds on every one is checked.
        QVERIFY(info.logicalProcessors >= 1);
#if defined(Q_OS_WIN)
        QCOMPARE(info.platform, QStringLiteral("windows"));
#else
        QVERIFY(info.platform != QStringLiteral("windows"));
        QVERIFY(!info.platform.isEmpty());
#endif
#if defined(Q_OS_LINUX)
        QCOMPARE(info.platform, QStringLiteral("linux"));
#endif
    }

    void storedIdIsUsed()
    {
        MemoryKeyValueStore store({{QStringLiteral("device_id"), QStringLiteral("windows-HOME-4")}});
        DeviceIdService service(store, reader());
        QCOMPARE(idOf(service), QStringLiteral("windows-HOME-4"));
        // The reader would have given a different id, so the stored one wins, and it is not
        // written back.
        QVERIFY(store.writeLog().isEmpty());
    }

    void generatedIdIsStored_data()
    {
        QTest::addColumn<bool>("emptyEntry");
        QTest::newRow("no entry") << false;
        QTest::newRow("empty entry") << true;
    }
    void generatedIdIsStored()
    {
        QFETCH(bool, emptyEntry);
        MemoryKeyValueStore store;
        // An entry that exists but is empty must count as none; otherwise the empty text would
        // become the id.
        if (emptyEntry)
            runTask(store.setString(QStringLiteral("device_id"), QString()));
        DeviceIdService service(store, reader());
        QCOMPARE(idOf(service), QStringLiteral("windows-OFFICE-PC-2-8"));
        QCOMPARE(store.getString(QStringLiteral("device_id")), QStringLiteral("windows-OFFICE-PC-2-8"));
    }

    void secondCallUsesCachedId()
    {
        MemoryKeyValueStore store;
        DeviceIdService service(store, reader());
        const QString first = idOf(service);
        // Changes the entry behind the service's back: a second look at the store would return
        // this text instead of the first id.
        runTask(store.setString(QStringLiteral("device_id"), QStringLiteral("changed-elsewhere")));
        // Counted after the test's own write, so any further entry would come from the service.
        const auto writes = store.writeLog().size();
        QCOMPARE(idOf(service), first);
        QCOMPARE(store.writeLog().size(), writes);
    }

    void clearedStoreGivesSameIdAgain()
    {
        MemoryKeyValueStore store;
        // The service is destroyed at the end of this statement, so its cached id cannot help the
        // next run.
        const QString first = idOf(*std::make_unique<DeviceIdService>(store, reader()));
        runTask(store.clear());
        DeviceIdService nextRun(store, reader());
        // With the store empty, the same id can only come from the same device data: nothing
        // random or time-based goes into it.
        QCOMPARE(idOf(nextRun), first);
    }

    void unreadableDeviceGivesStoredFallbackThatStays()
    {
        MemoryKeyValueStore store;
        QString fallback;
        {
            // The inner block ends this service before the later run starts, leaving the store as
            // the only link between them.
            DeviceIdService firstRun(store, failingReader());
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Failed to generate device ID: ")));
            fallback = idOf(firstRun);
        }
        QVERIFY2(kFallback.match(fallback).hasMatch(), qPrintable(fallback));
        // Here only the reader failed, so the fallback can be stored, unlike when the store itself
        // refuses the write.
        QCOMPARE(store.getString(QStringLiteral("device_id")), fallback);

        // Later runs can read the machine, but the stored fallback is the installation's id.
        DeviceIdService laterRun(store, reader());
        QCOMPARE(idOf(laterRun), fallback);
    }

    void storeFailureGivesUnstoredFallback_data()
    {
        // The enum travels as an int, because a test data column needs a type known to Qt's
        // meta-type system; it is cast back before use.
        QTest::addColumn<int>("outcome");
        QTest::newRow("write refused") << int(MemoryKeyValueStore::WriteOutcome::Refused);
        QTest::newRow("write throws") << int(MemoryKeyValueStore::WriteOutcome::Throws);
    }
    void storeFailureGivesUnstoredFallback()
    {
        QFETCH(int, outcome);
        MemoryKeyValueStore store;
        store.setWriteOutcome(MemoryKeyValueStore::WriteOutcome(outcome));
        DeviceIdService service(store, reader());
        // A failing store is logged as critical, while an unreadable device above gives only a
        // warning.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Failed to get device ID: ")));
        const QString id = idOf(service);
        QVERIFY2(kFallback.match(id).hasMatch(), qPrintable(id));
        // Nothing may be left behind: a stored fallback would become the permanent id of the
        // installation.
        QVERIFY(!store.containsKey(QStringLiteral("device_id")));
        QCOMPARE(idOf(service), id); // kept for the life of the process

        // The next start of the program tries again.
        store.setWriteOutcome(MemoryKeyValueStore::WriteOutcome::Kept);
        DeviceIdService nextRun(store, reader());
        // The fallback lived only in the first service, so once writing works the next run gets
        // the regular id.
        QCOMPARE(idOf(nextRun), QStringLiteral("windows-OFFICE-PC-2-8"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceId)
#include "tst_device_id.moc"
