// The template runner's fences beyond its limits: a runner that writes far more than an answer is stopped past
// the output bound, with a bounded text in the log; the real runner, once it has read its script, may gain no
// privileges and runs under a system-call filter, and QuickJS still does all a template needs under it.
#include "features/product_import/domain/import_error.h"
#include "features/product_import/domain/javascript_template_executor.h"
#include "features/product_import/services/js_engine.h"

#include "localizations_scope.h"
#include "porlu/api/json.h"

#include "core/utils/logger_config.h"

#include "coro_test.h"
#include "log_capture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace porlu::features::product_import;
using porlu::api::Json;

namespace {

// Points the engine at another runner while it lives.
class RunnerOverride
{
public:
    explicit RunnerOverride(const QString &path)
        : m_previous(qgetenv("PORLU_TEMPLATE_RUNNER"))
    {
        qputenv("PORLU_TEMPLATE_RUNNER", path.toLocal8Bit());
    }
    ~RunnerOverride() { qputenv("PORLU_TEMPLATE_RUNNER", m_previous); }

private:
    QByteArray m_previous;
};

// A stand-in runner: reads its script, answers "value" and then writes ten megabytes.
QString writeFloodingRunner(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"flooding-runner"_qs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n"
               "/bin/cat > /dev/null\n"
               "echo value\n"
               "exec /usr/bin/head -c 10485760 /dev/zero\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// One field of a process's status in /proc ("NoNewPrivs", "Seccomp"); empty when it cannot be read.
QString statusField(qint64 pid, const QString &name)
{
    QFile status(u"/proc/%1/status"_qs.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name.toLatin1() + ':'))
            return QString::fromLatin1(line.mid(name.size() + 1)).trimmed();
    }
    return {};
}

} // namespace

class TemplateRunnerConfinementTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { porlu::core::LoggerConfig::configure(); }

    void aFloodingRunnerIsStoppedPastTheBound()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString runner = writeFloodingRunner(dir);
        QVERIFY(!runner.isEmpty());
        RunnerOverride override(runner);
        JsEngine engine;
        const auto outcome = porlu::test::runTask(engine.evaluate(u"1"_qs), 30000);
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->outcome, JsEvaluation::Outcome::outputTooLarge);
        QVERIFY(outcome.value->text.startsWith(u"value\n"_qs));
        QVERIFY(outcome.value->text.size() <= JsEngine::kMaxOutputBytes);
        QVERIFY(!engine.isRunning());
        // The next evaluation starts with nothing of the last one's output.
        const auto again = porlu::test::runTask(engine.evaluate(u"2"_qs), 30000);
        QVERIFY(again.ok());
        QCOMPARE(again.value->outcome, JsEvaluation::Outcome::outputTooLarge);
    }

    // The entry fails with its reason in words; the log holds a preview of the output, not ten megabytes.
    void theTemplateFailsWithABoundedLog()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        RunnerOverride override(writeFloodingRunner(dir));
        porlu::test::LogCapture log;
        const auto outcome = porlu::test::runTask(
            JavaScriptTemplateExecutor::execute(u"function convert(s) { return {}; }"_qs, Json::object(),
                                                Json::object(), porlu::l10n::catalogue()),
            30000);
        QVERIFY(!outcome.ok());
        QVERIFY2(outcome.errorText().contains(porlu::l10n::catalogue().jsTemplateStoppedOutputLimit(1)),
                 qPrintable(outcome.errorText()));
        const QStringList lines = log.take();
        bool logged = false;
        for (const QString &line : lines) {
            QVERIFY2(line.size() < 4000, qPrintable(QString::number(line.size())));
            logged = logged || line.contains(u"output limit"_qs);
        }
        QVERIFY(logged);
    }

#if defined(Q_OS_LINUX)
    // Read from outside while a script runs: no new privileges, and a filter installed.
    void theRealRunnerIsConfinedOnceItHasItsScript()
    {
        const QString runner = JsEngine::runnerPath();
        QVERIFY2(!runner.isEmpty(), "the template runner is not built");
        QProcess child;
        child.setProgram(runner);
        child.setArguments({u"--deadline-ms"_qs, u"30000"_qs, u"--memory-bytes"_qs, u"67108864"_qs, u"--stack-bytes"_qs,
                            u"1048576"_qs});
        child.start();
        QVERIFY(child.waitForStarted());
        child.write("for (;;) {}");
        child.closeWriteChannel();
        QTRY_COMPARE_WITH_TIMEOUT(statusField(child.processId(), u"Seccomp"_qs), u"2"_qs, 10000);
        QCOMPARE(statusField(child.processId(), u"NoNewPrivs"_qs), u"1"_qs);
        child.kill();
        QVERIFY(child.waitForFinished());
    }

    // A descriptor the program holds without close-on-exec reaches the runner; read from /proc while its script
    // runs, the runner holds its three standard streams and nothing else.
    void theRunnerHoldsOnlyItsStandardStreams()
    {
        const QString runner = JsEngine::runnerPath();
        QVERIFY2(!runner.isEmpty(), "the template runner is not built");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray secret = QFile::encodeName(dir.filePath(u"secret.txt"_qs));
        const int inherited = ::open(secret.constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(inherited >= 0);
        QProcess child;
        child.setProgram(runner);
        child.setArguments({u"--deadline-ms"_qs, u"30000"_qs, u"--memory-bytes"_qs, u"67108864"_qs, u"--stack-bytes"_qs,
                            u"1048576"_qs});
        child.start();
        const bool started = child.waitForStarted();
        ::close(inherited);
        QVERIFY(started);
        child.write("for (;;) {}");
        child.closeWriteChannel();
        QTRY_COMPARE_WITH_TIMEOUT(statusField(child.processId(), u"Seccomp"_qs), u"2"_qs, 10000);
        const QStringList held =
            QDir(u"/proc/%1/fd"_qs.arg(child.processId())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(QSet<QString>(held.begin(), held.end()), (QSet<QString>{u"0"_qs, u"1"_qs, u"2"_qs}));
    }

    // The runner ends with the process that started it: its parent (a shell that started it in the background
    // and then waits) is killed, and the runner, whose script never ends, goes too.
    void theRunnerEndsWithItsParent()
    {
        const QString runner = JsEngine::runnerPath();
        QVERIFY2(!runner.isEmpty(), "the template runner is not built");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString script = dir.filePath(u"forever.js"_qs);
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("for (;;) {}");
        }
        QProcess parent;
        parent.setProgram(u"/bin/sh"_qs);
        parent.setArguments({u"-c"_qs,
                             uR"("$0" --deadline-ms 30000 --memory-bytes 67108864 --stack-bytes 1048576 < "$1" &
echo $!
exec sleep 60)"_qs,
                             runner, script});
        parent.start();
        QVERIFY(parent.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(parent.canReadLine(), 10000);
        const qint64 pid = parent.readLine().trimmed().toLongLong();
        QVERIFY(pid > 0);
        QTRY_COMPARE_WITH_TIMEOUT(statusField(pid, u"Seccomp"_qs), u"2"_qs, 10000);
        parent.kill();
        QVERIFY(parent.waitForFinished());
        // Gone, or a zombie its new parent has not reaped yet.
        QTRY_VERIFY_WITH_TIMEOUT(
            statusField(pid, u"State"_qs).isEmpty() || statusField(pid, u"State"_qs).startsWith(u'Z'), 10000);
    }
#endif

    // What a template does under the filter: local dates, large strings and arrays (the allocator maps and
    // remaps memory), regular expressions, JSON, random numbers and promise jobs.
    void quickJsDoesItsWorkUnderTheFilter()
    {
        JsEngine engine;
        const QString script = uR"(
            var parts = [];
            parts.push(typeof new Date(2024, 0, 15).getTimezoneOffset());
            parts.push(new Date(0).toISOString());
            parts.push('x'.repeat(20 * 1024 * 1024).length);
            var list = []; for (var i = 0; i < 300000; ++i) list.push({ i: i }); parts.push(list.length);
            parts.push(/(\d+)-(\d+)/.exec('12-34')[2]);
            parts.push(JSON.stringify(JSON.parse('{"a":[1,2]}')));
            var r = Math.random(); parts.push(r >= 0 && r < 1);
            var late = 'no'; Promise.resolve().then(function () { late = 'yes'; });
            parts.join('|');
        )"_qs;
        const auto outcome = porlu::test::runTask(engine.evaluate(script), 30000);
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->outcome, JsEvaluation::Outcome::value);
        QCOMPARE(outcome.value->text, u"number|1970-01-01T00:00:00.000Z|20971520|300000|34|{\"a\":[1,2]}|true"_qs);
    }
};

QTEST_GUILESS_MAIN(TemplateRunnerConfinementTest)
#include "tst_template_runner_confinement.moc"
