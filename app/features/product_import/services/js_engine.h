#pragma once

#include "core/async/completer.h"

#include <QCoroTask>

#include <QObject>
#include <QPointer>
#include <QProcess>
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
        // Stopped at the deadline (`text` is the engine's text, when it had one).
        timedOut,
        // Stopped at the memory limit.
        outOfMemory,
        // The runner ended without an answer (killed from outside, crashed).
        stopped,
        // No runner could be started; `text` says why.
        unavailable,
        // The runner wrote more than kMaxOutputBytes and was stopped; `text` is the start of what it wrote.
        outputTooLarge
    };
    Outcome outcome = Outcome::value;
    QString text;

    bool isError() const { return outcome != Outcome::value; }
};

struct JsEngineLimits {
    // Per evaluation, pending jobs included, counted from when the runner has started.
    std::chrono::milliseconds deadline{5000};
    size_t memoryBytes = size_t(128) * 1024 * 1024;
    size_t stackBytes = size_t(1) * 1024 * 1024;
};

// Runs untrusted JavaScript, each evaluation in a fresh QuickJS runtime of its own child process (the
// template runner), which holds only the language's own objects: no files, processes, timers, modules or
// network, nothing of the program, and nothing of an earlier evaluation. The child limits its own CPU time
// and address space; at the deadline it is killed, whatever it is doing (a regular expression never checks
// an interrupt), so nothing of a run outlives it. Evaluations run one at a time, in the order asked; the
// UI thread never waits for a child.
class JsEngine : public QObject
{
    Q_OBJECT

public:
    // The most a runner may write; a child writing more is killed, so no answer is held whole in memory.
    static constexpr qsizetype kMaxOutputBytes = 1024 * 1024;

    explicit JsEngine(JsEngineLimits limits = {}, QObject *parent = nullptr);
    ~JsEngine() override;

    // The program's engine, made on first use and kept until the application object goes.
    static JsEngine &shared();

    QCoro::Task<JsEvaluation> evaluate(QString script);

    const JsEngineLimits &limits() const { return m_limits; }
    // Applies to later evaluations.
    void setLimits(const JsEngineLimits &limits) { m_limits = limits; }

    // The runner's path: PORLU_TEMPLATE_RUNNER when set (the tests), else beside the program, else in the
    // installed program's helper folder. Empty when there is none.
    static QString runnerPath();

    // The process id of the child running now, or of the last one; 0 before the first.
    qint64 lastChildProcessId() const { return m_lastChildId; }
    // Whether a child is running.
    bool isRunning() const { return m_child != nullptr; }

private:
    struct Request {
        QString script;
        core::Completer<JsEvaluation> done;
    };

    void dispatchNext();
    void onChildFinished();
    void onDeadline();
    void takeOutput();
    void finish(const JsEvaluation &evaluation);

    JsEngineLimits m_limits;
    std::deque<Request> m_queue;
    std::optional<Request> m_current;
    QPointer<QProcess> m_child;
    QTimer m_deadline;
    bool m_killedAtDeadline = false;
    bool m_killedForOutput = false;
    QByteArray m_output; // what the running child has written so far
    qint64 m_lastChildId = 0;
    bool m_closing = false;
};

} // namespace porlu::features::product_import
