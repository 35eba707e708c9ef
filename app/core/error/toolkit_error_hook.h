#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace porlu::core {

// An error the toolkit caught itself (while building, laying out or painting a view, or handling an
// event), as the application's event dispatch reports it.
struct ToolkitErrorReport {
    QString exception;
    std::optional<QString> library;
    std::optional<QString> context;
    std::optional<QString> information;
    std::optional<QString> stack;
};

// Where the event dispatch sends what it caught. One for the process, called on the UI thread; the error
// interceptor installs itself when it starts. An empty handler restores the default presentation.
using ToolkitErrorHandler = std::function<void(const ToolkitErrorReport &)>;
void setToolkitErrorHandler(ToolkitErrorHandler handler);
bool hasToolkitErrorHandler();

// Hands a report to the installed handler, or, while there is none, to the default presentation (a
// critical console line). Never throws; from another thread the report is handed over on the UI thread.
void reportToolkitError(const ToolkitErrorReport &report);

// The default presentation: the exception and where it was caught, as one critical console line.
void presentToolkitError(const ToolkitErrorReport &report);

} // namespace porlu::core
