/*
 * Checks how one logger call feeds two sinks, Qt's message handler and the in-app ring, and how
 * the ring formats, caps and prints its lines. init() empties both sinks, attaches the ring and
 * installs a capturing handler; cleanup() undoes the last two, so a test may detach the ring
 * itself. The ring's clock is pinned once for the run, which lets whole lines be compared as text.
 */
#include "core/utils/logger_config.h"

#include <QtTest>

using namespace porlu::core;

namespace {

struct ConsoleRecord {
    QtMsgType type;
    QString category;
    QString text;
};

// Console output as Qt's message handler sees it.
QList<ConsoleRecord> g_console;
// The handler found by init(). cleanup() puts it back, so messages between tests go where they
// went before.
QtMessageHandler g_loggerConfigPreviousHandler = nullptr;

// Captured messages are not passed on to the previous handler, so they do not show in the test's
// output. The category may be null and is then stored as an empty text.
void loggerConfigCaptureHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_console.append({type, QString::fromUtf8(context.category ? context.category : ""), text});
}

// Minutes and seconds of one digit, so each expected "14:03:09" also depends on zero padding.
const QDateTime kFixedTime(QDate(2026, 3, 1), QTime(14, 3, 9));

} // namespace

class TestLoggerConfig : public QObject
{
    Q_OBJECT

private:
    // LoggerConfig is given this object's address, so the ring must be detached before it is
    // destroyed; cleanup() does so after each test.
    PwaLogUploadService m_ring;

private Q_SLOTS:
    void initTestCase()
    {
        LoggerConfig::configure();
        m_ring.setClock([] { return kFixedTime; });
    }

    // The handler goes in last: nothing printed by the steps before it can land in g_console.
    void init()
    {
        m_ring.clearLogs();
        LoggerConfig::setLogRing(&m_ring);
        g_console.clear();
        g_loggerConfigPreviousHandler = qInstallMessageHandler(loggerConfigCaptureHandler);
    }

    void cleanup()
    {
        qInstallMessageHandler(g_loggerConfigPreviousHandler);
        LoggerConfig::setLogRing(nullptr);
    }

    // Compares addresses, not contents: a getLogger() that built an equal logger on each call
    // would fail here.
    void sameNameGivesSameLogger()
    {
        Logger &a = LoggerConfig::getLogger(QStringLiteral("RouteGuard"));
        Logger &b = LoggerConfig::getLogger(QStringLiteral("RouteGuard"));
        QCOMPARE(&a, &b);
        QVERIFY(&a != &LoggerConfig::getLogger(QStringLiteral("TokenRefreshService")));
        QCOMPARE(a.name(), QStringLiteral("RouteGuard"));
    }

    void belowWarningGoesNowhere_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("fine") << int(LogLevel::Fine);
        QTest::newRow("info") << int(LogLevel::Info);
    }

    // isLoggable() and log() are checked apart, because log() has to drop the record even when the
    // caller did not ask first.
    void belowWarningGoesNowhere()
    {
        QFETCH(int, level);
        const Logger &logger = LoggerConfig::getLogger(QStringLiteral("AnyService"));
        QVERIFY(!logger.isLoggable(LogLevel(level)));
        logger.log(LogLevel(level), QStringLiteral("quiet"));
        QCOMPARE(g_console.size(), 0);
        QCOMPARE(m_ring.count(), 0);
    }

    // The two sinks name the same level differently: Severe is "SEVERE" on the console and "ERROR"
    // in the ring. The logger's name is part of the ring line, but on the console it travels as
    // the category.
    void passingRecordReachesConsoleAndRing_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("consoleType");
        QTest::addColumn<QString>("consoleText");
        QTest::addColumn<QString>("line");
        QTest::newRow("warning") << int(LogLevel::Warning) << int(QtWarningMsg) << "WARNING: disk low"
                                 << "[14:03:09][WARNING][AuthService] disk low";
        QTest::newRow("severe") << int(LogLevel::Severe) << int(QtCriticalMsg) << "SEVERE: disk low"
                                << "[14:03:09][ERROR][AuthService] disk low";
    }

    void passingRecordReachesConsoleAndRing()
    {
        QFETCH(int, level);
        QFETCH(int, consoleType);
        QFETCH(QString, consoleText);
        QFETCH(QString, line);
        LoggerConfig::getLogger(QStringLiteral("AuthService")).log(LogLevel(level), QStringLiteral("disk low"));
        QCOMPARE(g_console.size(), 1);
        QCOMPARE(int(g_console[0].type), consoleType);
        QCOMPARE(g_console[0].category, QStringLiteral("AuthService"));
        QCOMPARE(g_console[0].text, consoleText);
        QCOMPARE(m_ring.lines(), QStringList{line});
    }

    void stackTraceFollowsOnNextLines()
    {
        const QString trace = QStringLiteral("#0 main\n#1 start");
        LoggerConfig::getLogger(QStringLiteral("AuthService"))
            .severe(QStringLiteral("sign-in failed"), QStringLiteral("timeout"), trace);
        QCOMPARE(m_ring.lines(),
                 QStringList{QStringLiteral("[14:03:09][ERROR][AuthService] sign-in failed\n") + trace});
        // The console carries the error as well; the ring line holds the message and trace only.
        QCOMPARE(g_console.size(), 1);
        // Message, error and trace are joined by line breaks in this order.
        QCOMPARE(g_console[0].text, QStringLiteral("SEVERE: sign-in failed\ntimeout\n") + trace);
    }

    // Uses a ring of its own, so the clock of m_ring stays pinned for the other tests. Hour,
    // minute and second are all below 10: 9:05:07 must print as 09:05:07.
    void timeIsZeroPadded()
    {
        PwaLogUploadService ring;
        ring.setClock([] { return QDateTime(QDate(2026, 1, 2), QTime(9, 5, 7)); });
        ring.addLog(QStringLiteral("uncaught"), QStringLiteral("ERROR"), QStringLiteral("Zone"));
        QCOMPARE(ring.lines(), QStringList{QStringLiteral("[09:05:07][ERROR][Zone] uncaught")});
    }

    // init() has attached m_ring already, so it is detached first; its count staying 0 shows that
    // the logger no longer writes to it.
    void beforeRingIsAttachedConsoleOnly()
    {
        LoggerConfig::setLogRing(nullptr);
        LoggerConfig::getLogger(QStringLiteral("Startup")).warning(QStringLiteral("early"));
        QCOMPARE(g_console.size(), 1);
        QCOMPARE(m_ring.count(), 0);
    }

    // The numbers 1 to 501 make one line too many: "1" is dropped, and "2" to "501" remain in
    // order, which is 500 lines.
    void ringKeepsTheLast500()
    {
        for (int i = 1; i <= 501; ++i)
            m_ring.addLog(QString::number(i), QStringLiteral("WARNING"), QStringLiteral("S"));
        const QStringList lines = m_ring.lines();
        QCOMPARE(lines.size(), 500);
        QCOMPARE(lines.first(), QStringLiteral("[14:03:09][WARNING][S] 2"));
        QCOMPARE(lines.last(), QStringLiteral("[14:03:09][WARNING][S] 501"));
    }

    void emptyRingText()
    {
        QCOMPARE(m_ring.getLogsAsString(),
                 QStringLiteral("(No logs)\n\nTip: targeted PWA startup diagnostics are enabled. If this is still "
                                "empty, the PWA log service did not initialize before copying logs."));
    }

    void wholeRingText()
    {
        m_ring.addLog(QStringLiteral("one"), QStringLiteral("WARNING"), QStringLiteral("A"));
        m_ring.addLog(QStringLiteral("two"), QStringLiteral("ERROR"), QStringLiteral("B"));
        // The header's count must match the two lines added, and the lines follow oldest first.
        // The time is built with the same default toString(), so the test does not spell out its
        // format.
        const QString expected =
            QStringLiteral("=== 日誌統計 ===\n總數：2 條\n收集時間：") + kFixedTime.toString()
            + QStringLiteral("\n日誌級別：WARNING/ERROR + 手動 PWA startup 診斷\n==================\n\n"
                             "[14:03:09][WARNING][A] one\n[14:03:09][ERROR][B] two");
        QCOMPARE(m_ring.getLogsAsString(), expected);
    }

    void clearEmptiesTheRing()
    {
        m_ring.addLog(QStringLiteral("one"), QStringLiteral("INFO"), QStringLiteral("A"));
        m_ring.clearLogs();
        QCOMPARE(m_ring.count(), 0);
        QVERIFY(m_ring.getLogsAsString().startsWith(QStringLiteral("(No logs)")));
    }

    // Levels are sorted by range, not by equality: 899 is still INFO, 999 still WARNING, and 1200
    // ERROR.
    void ringLevelTexts_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("text");
        QTest::newRow("fine") << int(LogLevel::Fine) << "INFO";
        QTest::newRow("info") << int(LogLevel::Info) << "INFO";
        QTest::newRow("899") << 899 << "INFO";
        QTest::newRow("warning") << int(LogLevel::Warning) << "WARNING";
        QTest::newRow("999") << 999 << "WARNING";
        QTest::newRow("severe") << int(LogLevel::Severe) << "ERROR";
        QTest::newRow("1200") << 1200 << "ERROR";
    }

    void ringLevelTexts()
    {
        QFETCH(int, level);
        QFETCH(QString, text);
        QCOMPARE(ringLevelText(LogLevel(level)), text);
    }

    void sharedInstance() { QCOMPARE(&PwaLogUploadService::instance(), &PwaLogUploadService::instance()); }
};

QTEST_GUILESS_MAIN(TestLoggerConfig)
#include "tst_logger_config.moc"
