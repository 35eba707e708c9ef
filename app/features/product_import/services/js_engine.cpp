/*
 * Runs scripts one at a time, each in a runner process of its own, and hands the outcome to the
 * caller awaiting evaluate(). A request goes from m_queue to m_current in dispatchNext(), which
 * starts the child and writes the script to its input. The child's end leads through
 * onChildFinished() to finish(), which answers the caller and starts the next request. A set
 * m_current means the engine is busy, and the two kill flags tell onChildFinished() why a child
 * was ended from this side. The state has no locks, so everything must run on the engine's thread.
 */
#include "features/product_import/services/js_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace porlu::features::product_import {

namespace {

// Used both when the child is killed at the deadline and when the runner reports a timeout without
// text, so callers see the same text for either.
const QString kInterruptedText = QStringLiteral("InternalError: interrupted");

JsEvaluation closedEvaluation()
{
    return {JsEvaluation::Outcome::unavailable, QStringLiteral("the JavaScript engine was closed")};
}

#ifdef Q_OS_WIN
const QString kRunnerName = QStringLiteral("porlu-template-runner.exe");

// The job object that holds a child to the runner's limits, the way the runner limits itself elsewhere; the
// child goes with the job's last handle.
void *limitChild(qint64 processId, const JsEngineLimits &limits)
{
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
    // The kill-on-close flag ties the child to the job handle: closing the last handle ends the
    // child if it is still running.
    info.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    // Leaves the process room beyond the script's own limit. The default of 128 MiB becomes 2 *
    // 128 + 64 = 320 MiB.
    info.ProcessMemoryLimit = SIZE_T(limits.memoryBytes) * 2 + SIZE_T(64) * 1024 * 1024;
    // In units of 100 ns.
    info.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = (limits.deadline.count() + 2000) * 10000;
    // Assigning a process to a job requires exactly these two access rights.
    HANDLE process = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, DWORD(processId));
    // If any step fails, both handles are closed and null is returned; the child then runs without
    // a job, still under the deadline timer.
    if (!process || !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &info, sizeof info)
        || !AssignProcessToJobObject(job, process)) {
        if (process)
            CloseHandle(process);
        CloseHandle(job);
        return nullptr;
    }
    // The process stays in the job without this handle; only the job handle has to be kept.
    CloseHandle(process);
    return job;
}

// Accepts null, which is what limitChild() returns when no job could be set up.
void releaseChildLimits(void *job)
{
    if (job)
        CloseHandle(job);
}
#else
const QString kRunnerName = QStringLiteral("porlu-template-runner");
#endif

// An empty string means there is no usable program at this path; runnerPath() relies on that to
// try its next candidate.
QString executableAt(const QString &path)
{
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

} // namespace

JsEngine::JsEngine(JsEngineLimits limits, QObject *parent)
    : QObject(parent)
    , m_limits(limits)
{
    m_deadline.setSingleShot(true);
    // A coarse timer may be off by 5 percent, which is 250 ms at the default deadline of 5000 ms.
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, &JsEngine::onDeadline);
}

// The child is disconnected before it is killed, because its finished signal would otherwise reach
// onChildFinished(), answer the request and start the next one during destruction. The wait for
// its end is bounded to 2 seconds.
JsEngine::~JsEngine()
{
    m_deadline.stop();
    if (QProcess *child = m_child.data()) {
        child->disconnect(this);
        child->kill();
        child->waitForFinished(2000);
        delete child;
    }
    // A caller resumed here may ask again; it is told the same.
    m_closing = true;
    // The queue is moved out first, since completing a request can resume a caller that uses the
    // engine again while this loop runs.
    std::deque<Request> waiting = std::exchange(m_queue, {});
    // The running request was asked before the queued ones, so it is answered first.
    if (m_current)
        waiting.push_front(*std::exchange(m_current, std::nullopt));
    for (Request &request : waiting)
        request.done.complete(closedEvaluation());
}

JsEngine &JsEngine::shared()
{
    // The QPointer clears itself when the engine is deleted, so a later call makes a new engine
    // instead of returning a dead one.
    static QPointer<JsEngine> engine;
    if (!engine) {
        engine = new JsEngine();
        // Stopped while the application object goes, when the event loop is still there.
        qAddPostRoutine([] { delete engine.data(); });
    }
    return *engine;
}

QString JsEngine::runnerPath()
{
    // Where the tests keep it: a test program does not sit beside the program.
    const QString named = qEnvironmentVariable("PORLU_TEMPLATE_RUNNER");
    // A set variable is final: if it names no executable file, the result is empty and the places
    // below are not tried.
    if (!named.isEmpty())
        return executableAt(named);
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString &candidate : {programDir.filePath(kRunnerName),
                                     programDir.filePath(QStringLiteral("../libexec/porlu-market/") + kRunnerName)}) {
        const QString found = executableAt(candidate);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

QCoro::Task<JsEvaluation> JsEngine::evaluate(QString script)
{
    if (m_closing)
        co_return closedEvaluation();
    Request request{std::move(script), {}};
    // Copied before the request is moved into the queue; finish() completes the request's own
    // copy, and this one is awaited below.
    core::Completer<JsEvaluation> done = request.done;
    m_queue.push_back(std::move(request));
    // While another request is running, finish() will reach this one. dispatchNext() may also
    // answer at once, for instance when there is no runner, so the value can be complete before it
    // is awaited.
    if (!m_current)
        dispatchNext();
    co_return co_await done.value();
}

void JsEngine::dispatchNext()
{
    if (m_current || m_queue.empty())
        return;
    // Set before anything can fail, because finish() answers only the request held here.
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    const QString runner = runnerPath();
    // The path is looked up for every request. finish() calls dispatchNext() again, so without a
    // runner each waiting request gets this same answer in turn.
    if (runner.isEmpty()) {
        finish({JsEvaluation::Outcome::unavailable,
                QStringLiteral("the template runner (%1) was not found beside the program").arg(kRunnerName)});
        return;
    }
    auto *child = new QProcess(this);
    // Set before start(), because the error handler below compares against it and a failed start
    // may be reported during the call.
    m_child = child;
    m_killedAtDeadline = false;
    m_killedForOutput = false;
    m_output.clear();
    child->setProgram(runner);
    child->setArguments({QStringLiteral("--deadline-ms"), QString::number(m_limits.deadline.count()),
                         QStringLiteral("--memory-bytes"), QString::number(m_limits.memoryBytes),
                         QStringLiteral("--stack-bytes"), QString::number(m_limits.stackBytes)});
    // The child inherits nothing of the program's surroundings that it could use.
    child->setProcessEnvironment(QProcessEnvironment());
    child->setWorkingDirectory(QDir::tempPath());
    // Whatever the runner prints as errors is discarded, so it cannot mix with the answer or fill
    // a pipe that nobody reads.
    child->setStandardErrorFile(QProcess::nullDevice());
    child->setReadChannel(QProcess::StandardOutput);
    connect(child, &QProcess::readyReadStandardOutput, this, &JsEngine::takeOutput);
    connect(child, &QProcess::finished, this, &JsEngine::onChildFinished);
    // QProcess emits no finished signal when the start fails, so this one error is led to the same
    // handler. Other errors are left to finished.
    connect(child, &QProcess::errorOccurred, this, [this, child](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && child == m_child)
            onChildFinished();
    });
    // Taken before start(): a start that fails at once runs through finish(), which resets
    // m_current.
    const QByteArray source = m_current->script.toUtf8();
    child->start(QIODevice::ReadWrite);
    if (m_child != child)
        return; // it could not start, and that has been answered
    m_lastChildId = child->processId();
#ifdef Q_OS_WIN
    // The job handle travels with the process object as a property until onChildFinished() closes
    // it.
    child->setProperty("porluJob",
                       QVariant::fromValue(reinterpret_cast<quintptr>(limitChild(m_lastChildId, m_limits))));
#endif
    // Reads the limits in force now; a later setLimits() does not change this child's deadline.
    m_deadline.start(m_limits.deadline);
    // write() only buffers and the channel closes after the buffered data has gone out, so neither
    // call blocks.
    child->write(source);
    child->closeWriteChannel();
}

// Only marks and kills. The caller is answered from onChildFinished(), so the next child does not
// start before this one has ended.
void JsEngine::onDeadline()
{
    if (!m_child)
        return;
    // The script ignored its deadline: the child goes, and with it whatever it was doing.
    m_killedAtDeadline = true;
    m_child->kill();
}

void JsEngine::takeOutput()
{
    QProcess *child = m_child.data();
    if (!child || m_killedForOutput)
        return;
    // Asks for at most one byte beyond the bound, which tells a full answer from one that is too
    // long. With 1,048,000 bytes held, up to 577 more are read; a total of 1,048,577 is over the
    // limit.
    m_output += child->read(kMaxOutputBytes + 1 - m_output.size());
    if (m_output.size() > kMaxOutputBytes) {
        // What is beyond the bound is never read: the child goes with it.
        m_killedForOutput = true;
        child->kill();
    }
}

void JsEngine::onChildFinished()
{
    QProcess *child = m_child.data();
    // The first call clears m_child, so a second signal for the same child ends here.
    if (!child || !m_current)
        return;
    m_deadline.stop();
    // Fetches what arrived since the last signal. It has to come before m_child is cleared,
    // because takeOutput() reads through it.
    takeOutput();
    m_child = nullptr;
    child->disconnect(this);
    // Deleted later because this may run inside one of the child's own signals, and its exit state
    // is still read below.
    child->deleteLater();
#ifdef Q_OS_WIN
    releaseChildLimits(reinterpret_cast<void *>(child->property("porluJob").value<quintptr>()));
#endif
    // The checks go from the most specific cause to the most general. A killed child also has an
    // abnormal exit, so the kill flags must be examined before the exit status, or a timeout would
    // be reported as stopped.
    if (child->error() == QProcess::FailedToStart) {
        finish({JsEvaluation::Outcome::unavailable,
                QStringLiteral("the template runner could not be started: ") + child->errorString()});
        return;
    }
    if (m_killedAtDeadline) {
        finish({JsEvaluation::Outcome::timedOut, kInterruptedText});
        return;
    }
    const QByteArray output = std::exchange(m_output, {});
    // The extra byte read to detect the overflow is cut off again here.
    if (m_killedForOutput || output.size() > kMaxOutputBytes) {
        finish({JsEvaluation::Outcome::outputTooLarge, QString::fromUtf8(output.left(kMaxOutputBytes))});
        return;
    }
    // The first line names the kind of answer and everything after it is text, further line breaks
    // included: "value", a line break and "42" gives the value 42. Without a line break there is
    // no answer.
    const qsizetype lineEnd = output.indexOf('\n');
    if (child->exitStatus() != QProcess::NormalExit || child->exitCode() != 0 || lineEnd < 0) {
        // The operating system's own limits end a child with a signal: CPU time past the deadline.
        finish({JsEvaluation::Outcome::stopped, QStringLiteral("the template runner ended without an answer")});
        return;
    }
    const QByteArray kind = output.left(lineEnd);
    const QString text = QString::fromUtf8(output.mid(lineEnd + 1));
    // A kind that is none of these three falls through to error, with its text kept.
    if (kind == "value")
        finish({JsEvaluation::Outcome::value, text});
    else if (kind == "timeout")
        finish({JsEvaluation::Outcome::timedOut, text.isEmpty() ? kInterruptedText : text});
    else if (kind == "memory")
        finish({JsEvaluation::Outcome::outOfMemory, text});
    else
        finish({JsEvaluation::Outcome::error, text});
}

// The order matters: the completer is copied before the request that holds it is destroyed, and
// m_current is cleared before the caller resumes. If that caller asks again at once, evaluate()
// can start the next request itself, and the dispatchNext() below then finds the engine busy and
// returns.
void JsEngine::finish(const JsEvaluation &evaluation)
{
    if (!m_current)
        return;
    core::Completer<JsEvaluation> done = m_current->done;
    m_current.reset();
    done.complete(evaluation);
    dispatchNext();
}

} // namespace porlu::features::product_import

#include "moc_js_engine.cpp"
