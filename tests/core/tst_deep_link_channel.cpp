/*
 * Exercises DeepLinkChannel from its text helpers up to the local socket over which a second start
 * of the program hands its link to the running one. The socket tests mostly take one path: one
 * channel listens under a fresh name, a QSignalSpy watches deepLinkReceived, another channel or
 * sendRaw writes, and the test waits for the signal. Sender and receiver usually share the test's
 * thread, so links arrive only while a wait spins the event loop. Tests that prepare files or
 * permissions use a path in a temporary folder as the server name.
 */
#include "core/services/deep_link_channel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <barrier>
#include <memory>

#if defined(Q_OS_LINUX)
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace porlu::core;

namespace {

QString uniqueServerName()
{
    // The random part keeps parallel runs and leftovers of earlier ones apart. Some tests also use
    // it as link text, so that a sign-in link has not been claimed before.
    return QStringLiteral("porlu-test-deep-link-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Writes raw bytes to the server as another start of the program would, then closes.
bool sendRaw(const QString &serverName, const QByteArray &bytes)
{
    // Goes around DeepLinkChannel's own sending code, so tests can deliver malformed bytes. The
    // result tells only whether the connection was made, not whether the peer read everything.
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(2000))
        return false;
    socket.write(bytes);
    // QLocalSocket buffers writes, and no event loop runs before the socket is destroyed, so this
    // blocking wait is what gets the bytes moving.
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    return true;
}

// One call as the channel's wire carries it.
QByteArray deepLinkChannelCall(const char *method, const QJsonValue &arguments)
{
    // Compact output keeps the call on one line. That matters because a line break ends a message
    // on the wire; callers add it themselves.
    const QJsonObject object{{QStringLiteral("method"), QString::fromUtf8(method)},
                             {QStringLiteral("arguments"), arguments}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class TestDeepLinkChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linkFromArguments_data()
    {
        QTest::addColumn<QJsonValue>("arguments");
        // Kept apart from the link column so that "no link found" differs from "an empty link";
        // the text is compared only when this is true.
        QTest::addColumn<bool>("hasLink");
        QTest::addColumn<QString>("link");
        QTest::newRow("text") << QJsonValue(QStringLiteral("com.porlumarket.oauth://cb")) << true
                              << "com.porlumarket.oauth://cb";
        QTest::newRow("map with url") << QJsonValue(QJsonObject{{"url", "https://x"}}) << true << "https://x";
        // The address sits under "link" instead of "url", so nothing is found: the key has to
        // match.
        QTest::newRow("map without url") << QJsonValue(QJsonObject{{"link", "https://x"}}) << false << "";
        // A number is not turned into text; 5 under the right key counts as no link.
        QTest::newRow("map with non-text url") << QJsonValue(QJsonObject{{"url", 5}}) << false << "";
        QTest::newRow("number") << QJsonValue(42) << false << "";
        QTest::newRow("none") << QJsonValue() << false << "";
    }
    void linkFromArguments()
    {
        QFETCH(QJsonValue, arguments);
        QFETCH(bool, hasLink);
        QFETCH(QString, link);
        const auto result = DeepLinkChannel::linkFromArguments(arguments);
        QCOMPARE(result.has_value(), hasLink);
        if (hasLink)
            QCOMPARE(*result, link);
    }

    void normalizeLink_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare") << "com.porlumarket.oauth://cb?a=1"
                              << "com.porlumarket.oauth://cb?a=1";
        // The outer blanks and the line break have to go first; only then do the quotes stand at
        // both ends and come off as a pair.
        QTest::newRow("quoted and blanks") << "  \"com.porlumarket.oauth://cb?a=1\"\n"
                                           << "com.porlumarket.oauth://cb?a=1";
        // Quotes are removed only as a pair, so a single opening one stays part of the text.
        QTest::newRow("only one quote") << "\"com.porlumarket.oauth://cb"
                                        << "\"com.porlumarket.oauth://cb";
        // Trimming leaves one character that is both first and last. Taking it for a pair would
        // cut two characters from a text of length one.
        QTest::newRow("lone quote") << " \" "
                                    << "\"";
        QTest::newRow("empty quotes") << "\"\""
                                      << "";
        QTest::newRow("blank") << "   "
                               << "";
    }
    void normalizeLink()
    {
        QFETCH(QString, raw);
        QFETCH(QString, expected);
        QCOMPARE(DeepLinkChannel::normalizeLink(raw), expected);
    }

    void oauth2CallbackIsClaimedOnce()
    {
        // Claims outlast the call that makes them, so the link needs a part no earlier claim has
        // used.
        const QString link = QStringLiteral("com.porlumarket.oauth://callback?claim=") + uniqueServerName();
        QVERIFY(claimOAuth2CallbackOnce(link));
        QVERIFY(!claimOAuth2CallbackOnce(link));
        // One more character makes it a different link: a claim covers the whole text, not a
        // prefix.
        QVERIFY(claimOAuth2CallbackOnce(link + u'x'));
    }

    void secondStartHandsLinkToRunningInstance()
    {
        const QString name = uniqueServerName();
        DeepLinkChannel running(name);
        QVERIFY(running.listen());
        // The spy has to exist before anything is sent, or an early signal would go uncounted.
        QSignalSpy received(&running, &DeepLinkChannel::deepLinkReceived);

        DeepLinkChannel secondStart(name);
        QVERIFY(!secondStart.listen()); // another instance already runs
        const QString link = QStringLiteral("com.porlumarket.oauth://callback?token=") + name;
        // Blanks and quotes surround the link here, yet the signal below must carry the bare link,
        // so it is normalized somewhere between sending and delivery.
        QVERIFY(secondStart.sendToRunningInstance(QStringLiteral("  \"") + link + QStringLiteral("\" ")));
        QVERIFY(received.wait(3000));
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString(), link);

        // The same sign-in return again (say, also from the command line) is not handled twice.
        QVERIFY(secondStart.sendToRunningInstance(link));
        // wait returns false when no signal comes within 300 ms. The send itself still succeeded:
        // true means the link was handed over, not that it was acted on.
        QVERIFY(!received.wait(300));
        QCOMPARE(received.size(), 1);
    }

    void otherLinksAreDeliveredEveryTime()
    {
        const QString name = uniqueServerName();
        DeepLinkChannel running(name);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &DeepLinkChannel::deepLinkReceived);
        DeepLinkChannel sender(name);
        // Unlike the sign-in link above, the same web address sent twice must give two signals;
        // only OAuth callbacks are claimed once.
        QVERIFY(sender.sendToRunningInstance(QStringLiteral("https://porlu.example/p/1")));
        QVERIFY(sender.sendToRunningInstance(QStringLiteral("https://porlu.example/p/1")));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 3000);
    }

    void messages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("warns");
        QTest::newRow("map with url") << deepLinkChannelCall("handleDeepLink", QJsonObject{{"url", "https://a"}}) + '\n'
                                      << QStringList{"https://a"} << false;
        // Without a line break the message ends when sendRaw closes the connection, and the
        // remaining bytes must still be handled.
        QTest::newRow("no final line break")
            << deepLinkChannelCall("handleDeepLink", QStringLiteral("https://b")) << QStringList{"https://b"} << false;
        QTest::newRow("two calls in one write")
            << deepLinkChannelCall("handleDeepLink", QStringLiteral("https://c")) + '\n'
                   + deepLinkChannelCall("handleDeepLink", QStringLiteral("https://d")) + '\n'
            << QStringList{"https://c", "https://d"} << false;
        // An unknown method is well formed, so it is dropped without a warning, unlike the
        // malformed rows below.
        QTest::newRow("other method ignored") << deepLinkChannelCall("openFile", QStringLiteral("https://e")) + '\n'
                                              << QStringList{} << false;
        // Two blanks normalize to an empty text, which gives a warning and no signal.
        QTest::newRow("empty link") << deepLinkChannelCall("handleDeepLink", QStringLiteral("  ")) + '\n'
                                    << QStringList{} << true;
        // Two bad lines in one write: plain text, then bytes that are not valid UTF-8.
        QTest::newRow("not JSON") << QByteArray("garbage\n\xff\xfe{\n") << QStringList{} << true;
        // Valid JSON, but a call has to be an object.
        QTest::newRow("JSON array") << QByteArray("[1,2]\n") << QStringList{} << true;
    }
    void messages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QFETCH(bool, warns);
        const QString name = uniqueServerName();
        DeepLinkChannel running(name);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &DeepLinkChannel::deepLinkReceived);
        // ignoreMessage also demands the message: the test fails if no matching warning appears.
        // It has to be set up before the bytes are sent.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("DEEP_LINK")));
        QVERIFY(sendRaw(name, bytes));
        if (expected.isEmpty()) {
            QVERIFY(!received.wait(300));
        } else {
            // Polls until all links are in, since two calls give two signals. The count is settled
            // before the loop reads received by index.
            QTRY_COMPARE_WITH_TIMEOUT(received.size(), expected.size(), 3000);
            for (int i = 0; i < expected.size(); ++i)
                QCOMPARE(received.at(i).at(0).toString(), expected.at(i));
        }
    }

    void oversizedMessageClosesConnection()
    {
        const QString name = uniqueServerName();
        DeepLinkChannel running(name);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &DeepLinkChannel::deepLinkReceived);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("too long")));
        // 204,800 bytes without a line break, a message that never ends, so the channel has to
        // give up on length alone.
        QVERIFY(sendRaw(name, QByteArray(200 * 1024, 'a')));
        // This wait also runs the server's side: the oversized input is read and refused while the
        // event loop spins here.
        QVERIFY(!received.wait(500));
        // The server still serves the next start.
        QVERIFY(DeepLinkChannel(name).sendToRunningInstance(QStringLiteral("https://after")));
        QVERIFY(received.wait(3000));
    }

    // A flood of junk lines is one refused connection: one line in the log, not one a line of junk.
    void junkFloodLogsOneLine()
    {
        const QString name = uniqueServerName();
        DeepLinkChannel running(name);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &DeepLinkChannel::deepLinkReceived);
        // The message handler is a plain function pointer and its lambda can capture nothing, so
        // the counter is static. It is atomic because Qt may call the handler from any thread, and
        // it is reset because a static keeps its value between runs.
        static std::atomic<int> deepLinkWarnings{0};
        deepLinkWarnings = 0;
        // Replaces the test framework's handler, because ignoreMessage can expect a message but
        // not count how many came.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
                if (type == QtWarningMsg && text.contains(QStringLiteral("DEEP_LINK")))
                    ++deepLinkWarnings;
            });
        QByteArray junk;
        // 1,023 characters and a line break make 1,024 bytes; 10,240 such lines come to 10 MiB.
        // Logging each line would give 10,240 warnings instead of one.
        const QByteArray line = QByteArray(1023, 'x') + '\n';
        for (int i = 0; i < 10 * 1024; ++i)
            junk += line;
        // Results are kept in variables and checked only after the old handler is back: a failing
        // QVERIFY returns at once and would leave the counting handler installed.
        const bool sent = sendRaw(name, junk);
        // The server serves the next start once it has dealt with the flood.
        const bool after = DeepLinkChannel(name).sendToRunningInstance(QStringLiteral("https://after"));
        const bool delivered = received.wait(5000);
        qInstallMessageHandler(previous);
        QVERIFY(sent);
        QVERIFY(after);
        QVERIFY(delivered);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("https://after"));
        QCOMPARE(deepLinkWarnings.load(), 1);
    }

    // Two starts of the program that reach the channel at the same moment: one becomes the running
    // instance, the other learns that one runs. Both "winning" would leave one of them listening on a
    // name that now points at the other's socket, unreachable for every later start.
    void simultaneousStartsHaveOneRunningInstance()
    {
        QTemporaryDir dir;
        // A race shows only now and then, so it is run twenty times, each round under a name not
        // used before.
        for (int round = 0; round < 20; ++round) {
            const QString name = dir.filePath(QStringLiteral("deep-link-%1").arg(round));
            // Three parties meet: the two starts and the test's own thread.
            std::barrier sync(3);
            std::atomic<int> listening{0};
            const auto start = [&sync, &listening, name] {
                // The channel lives on the thread's stack, so its socket stays up until the third
                // meeting at the barrier has passed.
                DeepLinkChannel channel(name);
                sync.arrive_and_wait(); // both starts go at once
                if (channel.listen())
                    ++listening;
                sync.arrive_and_wait(); // the test looks while both still run
                sync.arrive_and_wait();
            };
            std::unique_ptr<QThread> first(QThread::create(start));
            std::unique_ptr<QThread> second(QThread::create(start));
            first->start();
            second->start();
            sync.arrive_and_wait();
            // The first meeting releases both starts; this second one is reached only after both
            // listen calls have returned, so the count read next is final.
            sync.arrive_and_wait();
            const int running = listening.load();
            // Both starts are parked at the barrier without an event loop, so success means that
            // the socket took the link, not that a signal was emitted.
            const bool reachable = DeepLinkChannel(name).sendToRunningInstance(QStringLiteral("https://z"), 1000);
            sync.arrive_and_wait();
            // Both threads have to finish first, since destroying a running QThread aborts the
            // program. The checks come after the last meeting because returning earlier would
            // strand the threads at a destroyed barrier.
            QVERIFY(first->wait(5000));
            QVERIFY(second->wait(5000));
            QCOMPARE(running, 1);
            QVERIFY(reachable);
        }
    }

#if defined(Q_OS_LINUX)
    // Someone else's socket under the channel's name (in a shared temporary folder another user can
    // claim the name first) must not be handed the sign-in callback, whose token it could redeem.
    void linkIsNotHandedToAnotherUsersSocket()
    {
        // The child has to switch to another user id, which needs root.
        if (::geteuid() != 0)
            QSKIP("needs root to listen as another user");
        QTemporaryDir dir;
        // QTemporaryDir makes a folder for its owner alone; the child, no longer root, must be
        // able to create its socket there.
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
        const QString path = dir.filePath(QStringLiteral("deep-link"));
        // Encoded before the fork, since allocating memory in the child would break the rule
        // stated there.
        const QByteArray encoded = QFile::encodeName(path);
        int ready[2];
        int report[2];
        // Both pipes run from child to parent: ready tells that the socket listens, report carries
        // the number of bytes it received.
        QVERIFY(::pipe(ready) == 0 && ::pipe(report) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // Only async-signal-safe calls from here on.
            ::alarm(10);
            // The group has to change first: once the user id is dropped, the process may no
            // longer change its group.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::exit(2);
            const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
            if (::bind(server, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
                || ::listen(server, 4) != 0)
                ::exit(3);
            ::fchmod(server, 0777);
            ::chmod(encoded.constData(), 0777);
            (void)!::write(ready[1], "r", 1);
            // Blocks until the test connects; the alarm set above ends the child if nobody does.
            const int connection = ::accept(server, nullptr, nullptr);
            long received = 0;
            char buffer[512];
            ssize_t n;
            // read returns 0 when the sender hangs up, which ends the count. Only the number of
            // bytes is kept, not their content.
            while (connection >= 0 && (n = ::read(connection, buffer, sizeof(buffer))) > 0)
                received += n;
            (void)!::write(report[1], &received, sizeof(received));
            ::exit(0);
        }
        QVERIFY(child > 0);
        char byte = 0;
        // Blocks until the child listens, so the send below cannot come before the socket exists.
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));

        const QString link = QStringLiteral("com.porlumarket.oauth://callback?token=secret");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("held by another user")));
        const bool handedOver = DeepLinkChannel(path).sendToRunningInstance(link, 1000);
        // Starts at -1 so that a read that delivers nothing cannot pass for the expected 0.
        long received = -1;
        QCOMPARE(::read(report[0], &received, sizeof(received)), ssize_t(sizeof(received)));
        int status = 0;
        ::waitpid(child, &status, 0);
        // The descriptors are closed and the child is reaped before the last checks, so a failure
        // there leaves neither behind.
        for (const int fd : {ready[0], ready[1], report[0], report[1]})
            ::close(fd);
        QVERIFY(!handedOver);
        // Returning false is not enough. The child reports after a connection has come and gone,
        // so the sender must hang up before writing a single byte.
        QCOMPARE(received, 0L);
    }
#endif

    // A start that died in the middle of taking over leaves its lock behind; the process id in it may
    // even be this one's again (containers number their processes alike). The next start still listens.
    void lockLeftByACrashedStartIsTakenOver()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("deep-link"));
        {
            QFile lock(path + QStringLiteral(".lock"));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            // Process id, program name and host name, one per line, all of this live process.
            // Asking whether the owner still runs would therefore not show the lock as stale.
            lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                       + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8()
                       + '\n');
            // Flushed before the time is set, because a later write would make the file look new
            // again.
            QVERIFY(lock.flush());
            // Ten seconds back: with a living process id in the file, its age is what tells it
            // from a lock in use.
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime));
        }
        DeepLinkChannel running(path);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(running.listen());
        // Taking over must not stall the start, so listen has under three seconds, including any
        // wait for the lock.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        // The lock is held only while taking over; once listen has returned, the file must be
        // gone.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".lock")));
    }

    void sendWithoutRunningInstanceFails()
    {
        // Nobody listens under this fresh name, so the send must report failure instead of
        // claiming that the link was passed on.
        QVERIFY(!DeepLinkChannel(uniqueServerName()).sendToRunningInstance(QStringLiteral("https://x"), 300));
    }

#if defined(Q_OS_UNIX)
    void socketIsForTheUserOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("deep-link"));
        DeepLinkChannel running(path);
        QVERIFY(running.listen());
        const QFileDevice::Permissions others =
            QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        // Checked first because a missing file has no permissions at all and would pass the next
        // comparison.
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
    }

    void staleSocketIsTakenOver()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("deep-link"));
        {
            // A plain file stands in for the dead socket: the name is taken, but nothing answers
            // there.
            QFile leftOver(path); // what a crashed instance leaves behind
            QVERIFY(leftOver.open(QIODevice::WriteOnly));
        }
        DeepLinkChannel running(path);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &DeepLinkChannel::deepLinkReceived);
        // That listen returned true is not enough; a link sent through the path shows that the new
        // socket really sits there.
        QVERIFY(DeepLinkChannel(path).sendToRunningInstance(QStringLiteral("https://y")));
        QVERIFY(received.wait(3000));
    }

    void defaultNameIsPrivateToTheUser()
    {
        const QString name = DeepLinkChannel::defaultServerName();
        QVERIFY(!name.isEmpty());
        // Only an absolute path has a folder whose permissions can be checked; a bare name ends
        // the test here.
        if (QFileInfo(name).isAbsolute()) {
            const QFileInfo parent(QFileInfo(name).absolutePath());
            // Group members may read and enter but not write, and others get nothing: 0750 passes,
            // 0770 and 0701 fail.
            QCOMPARE(parent.permissions()
                         & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther
                            | QFileDevice::WriteGroup),
                     QFileDevice::Permissions());
        }
    }
#endif
};

// Sockets, signals and waits need an application object with an event loop, but no display.
QTEST_GUILESS_MAIN(TestDeepLinkChannel)
#include "tst_deep_link_channel.moc"
