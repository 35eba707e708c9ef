#pragma once

#include <QCoroTask>

#include <QString>

#include <exception>
#include <functional>

namespace porlu::core {

// Receives every failure that escaped a task nobody awaits. The start-up installs the program's
// handler; until then failures are logged as uncaught.
using UncaughtErrorHandler = std::function<void(std::exception_ptr error, const QString &context)>;

void setUncaughtErrorHandler(UncaughtErrorHandler handler);

// Hands a failure to the installed handler (or the log when none is installed). Never throws.
void reportUncaughtError(std::exception_ptr error, const QString &context);

// Starts a task that nobody awaits. QCoro drops the exception of such a task, so every detached task of
// the program goes through here: its failure reaches the uncaught-error handler. `context` names the task
// in the report.
void startDetached(QCoro::Task<> task, QString context);

// Starts a request that fails on its own (a typing notice, a read mark, a background refresh): nobody awaits it and
// nobody is told of it. Its failure ends here, as one warning line in the log ("<what> failed: <failure>"); it
// never reaches the uncaught-error handler. A cancellation ends it without a line.
void sendInBackground(QCoro::Task<> task, QString what);

} // namespace porlu::core
