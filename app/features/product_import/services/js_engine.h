#pragma once

#include "core/async/completer.h"

#include <QCoroTask>

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <optional>

namespace porlu::features::product_import {

// What one evaluation gave: the text form of the script's value ("null" for null and undefined), or the
// engine's error text.
struct JsEvaluation {
    enum class Outcome {
        value,
        error,
        // No runtime could be created; `text` says why.
        unavailable
    };
    Outcome outcome = Outcome::value;
    QString text;

    bool isError() const { return outcome != Outcome::value; }
};

struct JsEngineLimits {
    // Per evaluation, pending jobs included.
    std::chrono::milliseconds deadline{5000};
    // How long past the deadline a script that ignores the interrupt (a regular expression) may keep
    // running before its runtime is abandoned.
    std::chrono::milliseconds grace{1000};
    size_t memoryBytes = size_t(128) * 1024 * 1024;
    size_t stackBytes = size_t(1) * 1024 * 1024;
};

class JsWorker;

// Runs untrusted JavaScript in a QuickJS runtime that holds only the language's own objects: no files,
// processes, timers, modules or network, nothing of the program. The runtime lives on a worker thread of
// its own and keeps its globals from one evaluation to the next; evaluations run one at a time, in the
// order asked. One that passes its deadline fails with "InternalError: interrupted"; one that does not
// stop (a regular expression never checks the deadline) is abandoned with its runtime and thread, and a
// fresh runtime serves the next evaluation. The UI thread never waits for the worker.
class JsEngine : public QObject
{
    Q_OBJECT

public:
    explicit JsEngine(JsEngineLimits limits = {}, QObject *parent = nullptr);
    ~JsEngine() override;

    // The program's engine, made on first use and kept until the application object goes.
    static JsEngine &shared();

    QCoro::Task<JsEvaluation> evaluate(QString script);

    const JsEngineLimits &limits() const { return m_limits; }
    // The deadline and grace apply to later evaluations, the memory and stack limits to the next runtime.
    void setLimits(const JsEngineLimits &limits) { m_limits = limits; }

    // Runtimes given up past their deadline since the engine was made.
    int abandonedRuntimes() const { return m_abandoned; }
    // Abandoned workers of the whole process that have not finished yet.
    static int unfinishedAbandonedWorkers();

private:
    struct Request {
        QString script;
        core::Completer<JsEvaluation> done;
    };

    void dispatchNext();
    void onWorkerResult(JsWorker *worker, quint64 id, const JsEvaluation &evaluation);
    void onWatchdog();

    JsEngineLimits m_limits;
    std::deque<Request> m_queue;
    std::optional<Request> m_current;
    quint64 m_currentId = 0;
    JsWorker *m_worker = nullptr;
    QTimer m_watchdog;
    int m_abandoned = 0;
    bool m_closing = false;

    friend class JsWorker;
};

} // namespace porlu::features::product_import
