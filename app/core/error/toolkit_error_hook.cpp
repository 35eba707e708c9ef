/*
 * Holds the process's single toolkit-error handler and brings reports to it. reportToolkitError
 * chooses the thread, deliverToolkitError chooses between the handler and the console line, and
 * exceptions on that path end as a line on stderr.
 */
#include "core/error/toolkit_error_hook.h"

#include <QCoreApplication>
#include <QMessageLogger>
#include <QMetaObject>
#include <QThread>

#include <cstdio>

namespace porlu::core {

namespace {

// Created on first use, so it doesn't depend on the initialisation order of other statics. Access
// to the handler has no lock: set and query it on the UI thread, where it is also read for
// delivery.
ToolkitErrorHandler &installedToolkitHandler()
{
    static ToolkitErrorHandler handler;
    return handler;
}

void deliverToolkitError(const ToolkitErrorReport &report)
{
    try {
        // A copy: the handler may replace itself while it runs.
        const ToolkitErrorHandler handler = installedToolkitHandler();
        if (handler)
            handler(report);
        else
            presentToolkitError(report);
    } catch (...) {
        // Reporting must not throw into the dispatch that caught the error.
        std::fputs("toolkit error could not be reported\n", stderr);
    }
}

} // namespace

void setToolkitErrorHandler(ToolkitErrorHandler handler)
{
    installedToolkitHandler() = std::move(handler);
}

bool hasToolkitErrorHandler()
{
    return static_cast<bool>(installedToolkitHandler());
}

void reportToolkitError(const ToolkitErrorReport &report)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is no thread to hand over to, so the report is delivered
    // right here.
    if (app && QThread::currentThread() != app->thread()) {
        try {
            // The lambda copies the report because it runs later from the event loop, when the
            // caller's object may be gone.
            QMetaObject::invokeMethod(
                app, [report] { deliverToolkitError(report); }, Qt::QueuedConnection);
        } catch (...) {
            std::fputs("toolkit error could not be reported\n", stderr);
        }
        return;
    }
    deliverToolkitError(report);
}

void presentToolkitError(const ToolkitErrorReport &report)
{
    QString text = report.exception;
    if (report.context)
        text += QStringLiteral(" (") + *report.context + u')';
    if (report.information)
        text += u'\n' + *report.information;
    if (report.stack)
        text += u'\n' + *report.stack;
    // noquote keeps the line breaks and quotation marks as they are; QDebug would otherwise quote
    // and escape the string.
    QMessageLogger(nullptr, 0, nullptr, "toolkit").critical().noquote() << text;
}

} // namespace porlu::core
