#include "features/product_import/services/js_engine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

extern "C" {
#include "quickjs.h"
}

namespace porlu::features::product_import {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Well above the engine's own stack limit, also where the platform's default thread stack is 1 MiB.
constexpr uint kJsWorkerStackBytes = 16u * 1024u * 1024u;

const QString kInterruptedText = QStringLiteral("InternalError: interrupted");

JsEvaluation closedEvaluation()
{
    return {JsEvaluation::Outcome::unavailable, QStringLiteral("the JavaScript engine was closed")};
}

// Abandoned workers stay here until they finish; the UI thread alone touches the set. Never destroyed: a
// worker may still run while the process ends.
QSet<JsWorker *> &unfinishedWorkers()
{
    static auto *workers = new QSet<JsWorker *>();
    return *workers;
}

} // namespace

// The thread that owns one runtime: it creates it (the runtime records this thread's stack), evaluates the
// scripts handed to it one after another and frees it when told to stop.
class JsWorker final : public QThread
{
public:
    JsWorker(JsEngine *engine, JsEngineLimits limits)
        : m_engine(engine)
        , m_limits(limits)
    {
        setStackSize(kJsWorkerStackBytes);
        setObjectName(QStringLiteral("JsWorker"));
    }

    ~JsWorker() override { unfinishedWorkers().remove(this); }

    // `deadline`: how long the script and its jobs may run, counted from when the worker starts it.
    void post(quint64 id, QString script, std::chrono::milliseconds deadline)
    {
        QMutexLocker lock(&m_mutex);
        m_jobId = id;
        m_jobDeadline = deadline;
        m_script = std::move(script);
        m_hasJob = true;
        m_wake.wakeOne();
    }

    // No further results reach the engine; the thread ends once its current script returns.
    void detach()
    {
        m_abandoned.store(true);
        QMutexLocker lock(&m_mutex);
        m_engine = nullptr;
        m_stopping = true;
        m_wake.wakeOne();
    }

    void stop()
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeOne();
    }

protected:
    void run() override
    {
        createRuntime();
        for (;;) {
            quint64 id = 0;
            QString script;
            std::chrono::milliseconds deadline{};
            {
                QMutexLocker lock(&m_mutex);
                while (!m_hasJob && !m_stopping)
                    m_wake.wait(&m_mutex);
                if (!m_hasJob)
                    break;
                m_hasJob = false;
                id = m_jobId;
                deadline = m_jobDeadline;
                script = std::move(m_script);
            }
            JsEvaluation evaluation;
            if (!m_context) {
                evaluation = {JsEvaluation::Outcome::unavailable,
                              QStringLiteral("the QuickJS runtime or context could not be created")};
            } else {
                evaluation = evaluateScript(script, deadline);
            }
            deliver(id, evaluation);
            // Jobs cut off by the deadline would run again with the next script: start that one afresh.
            if (m_runtime && JS_IsJobPending(m_runtime)) {
                freeRuntime();
                createRuntime();
            }
        }
        freeRuntime();
    }

private:
    static int interruptHandler(JSRuntime *, void *opaque)
    {
        auto *self = static_cast<JsWorker *>(opaque);
        return self->m_abandoned.load() || SteadyClock::now().time_since_epoch().count() > self->m_deadline.load();
    }

    static QString valueText(JSContext *context, JSValueConst value)
    {
        const char *text = JS_ToCString(context, value);
        if (!text) {
            JS_FreeValue(context, JS_GetException(context));
            return QString();
        }
        QString result = QString::fromUtf8(text);
        JS_FreeCString(context, text);
        return result;
    }

    QString takeException(JSContext *context) const
    {
        JSValue exception = JS_GetException(context);
        QString text = valueText(context, exception);
        JS_FreeValue(context, exception);
        if (text.isEmpty())
            text = deadlinePassed() ? kInterruptedText : QStringLiteral("InternalError: out of memory");
        return text;
    }

    bool deadlinePassed() const
    {
        return m_abandoned.load() || SteadyClock::now().time_since_epoch().count() > m_deadline.load();
    }

    void createRuntime()
    {
        m_runtime = JS_NewRuntime();
        if (!m_runtime)
            return;
        JS_SetMemoryLimit(m_runtime, m_limits.memoryBytes);
        JS_SetMaxStackSize(m_runtime, m_limits.stackBytes);
        JS_SetInterruptHandler(m_runtime, &JsWorker::interruptHandler, this);
        // The standard objects only: no module loader, no host functions.
        m_context = JS_NewContext(m_runtime);
    }

    void freeRuntime()
    {
        if (m_context)
            JS_FreeContext(std::exchange(m_context, nullptr));
        if (m_runtime)
            JS_FreeRuntime(std::exchange(m_runtime, nullptr));
    }

    JsEvaluation evaluateScript(const QString &script, std::chrono::milliseconds deadline)
    {
        JSRuntime *runtime = m_runtime;
        JSContext *context = m_context;
        m_deadline.store((SteadyClock::now() + deadline).time_since_epoch().count());
        const QByteArray source = script.toUtf8();
        JSValue value = JS_Eval(context, source.constData(), size_t(source.size()), "<template>", JS_EVAL_TYPE_GLOBAL);
        JsEvaluation evaluation;
        if (JS_IsException(value)) {
            evaluation = {JsEvaluation::Outcome::error, takeException(context)};
        } else {
            evaluation.text =
                JS_IsNull(value) || JS_IsUndefined(value) ? QStringLiteral("null") : valueText(context, value);
        }
        JS_FreeValue(context, value);
        // The jobs a script leaves (promise reactions) run under the same deadline.
        JSContext *jobContext = nullptr;
        for (int ran = JS_ExecutePendingJob(runtime, &jobContext); ran != 0;
             ran = JS_ExecutePendingJob(runtime, &jobContext)) {
            if (ran < 0) {
                const QString failure = takeException(jobContext);
                if (deadlinePassed()) {
                    evaluation = {JsEvaluation::Outcome::error, failure};
                    break;
                }
            } else if (deadlinePassed()) {
                evaluation = {JsEvaluation::Outcome::error, kInterruptedText};
                break;
            }
        }
        if (evaluation.isError())
            JS_RunGC(runtime);
        return evaluation;
    }

    void deliver(quint64 id, const JsEvaluation &evaluation)
    {
        QMutexLocker lock(&m_mutex);
        if (!m_engine)
            return;
        JsEngine *engine = m_engine;
        QMetaObject::invokeMethod(
            engine, [engine, worker = this, id, evaluation] { engine->onWorkerResult(worker, id, evaluation); },
            Qt::QueuedConnection);
    }

    QMutex m_mutex;
    QWaitCondition m_wake;
    JsEngine *m_engine;
    const JsEngineLimits m_limits;
    quint64 m_jobId = 0;
    std::chrono::milliseconds m_jobDeadline{};
    QString m_script;
    bool m_hasJob = false;
    bool m_stopping = false;
    std::atomic<bool> m_abandoned{false};
    std::atomic<SteadyClock::rep> m_deadline{0};
    JSRuntime *m_runtime = nullptr;
    JSContext *m_context = nullptr;
};

JsEngine::JsEngine(JsEngineLimits limits, QObject *parent)
    : QObject(parent)
    , m_limits(limits)
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &JsEngine::onWatchdog);
}

JsEngine::~JsEngine()
{
    m_watchdog.stop();
    if (m_worker) {
        JsWorker *worker = std::exchange(m_worker, nullptr);
        worker->stop();
        // An idle worker ends at once; one still inside a script gets its deadline, then is left to end alone.
        if (worker->wait(QDeadlineTimer(m_limits.deadline + m_limits.grace))) {
            delete worker;
        } else {
            worker->detach();
            unfinishedWorkers().insert(worker);
            connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        }
    }
    // A caller resumed here may ask again; it is told the same.
    m_closing = true;
    std::deque<Request> waiting = std::exchange(m_queue, {});
    if (m_current)
        waiting.push_front(*std::exchange(m_current, std::nullopt));
    for (Request &request : waiting)
        request.done.complete(closedEvaluation());
}

JsEngine &JsEngine::shared()
{
    static QPointer<JsEngine> engine;
    if (!engine) {
        engine = new JsEngine();
        // Stopped while the application object goes, when the event loop and the threads are still there.
        qAddPostRoutine([] { delete engine.data(); });
    }
    return *engine;
}

int JsEngine::unfinishedAbandonedWorkers()
{
    int running = 0;
    for (JsWorker *worker : std::as_const(unfinishedWorkers()))
        running += worker->isFinished() ? 0 : 1;
    return running;
}

QCoro::Task<JsEvaluation> JsEngine::evaluate(QString script)
{
    if (m_closing)
        co_return closedEvaluation();
    Request request{std::move(script), {}};
    core::Completer<JsEvaluation> done = request.done;
    m_queue.push_back(std::move(request));
    if (!m_current)
        dispatchNext();
    co_return co_await done.value();
}

void JsEngine::dispatchNext()
{
    if (m_current || m_queue.empty())
        return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    if (!m_worker) {
        m_worker = new JsWorker(this, m_limits);
        m_worker->start();
    }
    m_worker->post(++m_currentId, m_current->script, m_limits.deadline);
    m_watchdog.start(m_limits.deadline + m_limits.grace);
}

void JsEngine::onWorkerResult(JsWorker *worker, quint64 id, const JsEvaluation &evaluation)
{
    if (worker != m_worker || id != m_currentId || !m_current)
        return;
    m_watchdog.stop();
    core::Completer<JsEvaluation> done = m_current->done;
    m_current.reset();
    done.complete(evaluation);
    dispatchNext();
}

void JsEngine::onWatchdog()
{
    if (!m_current || !m_worker)
        return;
    // The script ignores its deadline: give its runtime up. The thread frees it and goes once the script
    // returns; it is never destroyed while it runs.
    JsWorker *worker = std::exchange(m_worker, nullptr);
    worker->detach();
    unfinishedWorkers().insert(worker);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    if (worker->isFinished())
        worker->deleteLater();
    ++m_abandoned;
    core::Completer<JsEvaluation> done = m_current->done;
    m_current.reset();
    done.complete(JsEvaluation{JsEvaluation::Outcome::error, kInterruptedText});
    dispatchNext();
}

} // namespace porlu::features::product_import
