/*
 * Wraps Qt's event dispatch so that an exception from an event handler becomes a
 * ToolkitErrorReport instead of leaving notify. notify notes what it needs about receiver and
 * event, dispatches, and on a throw passes those notes through reportFor to reportToolkitError.
 * Forced thread unwinding and memory exhaustion are passed on.
 */
#include "core/error/guarded_application.h"

#include "core/error/global_error_interceptor.h"
#include "core/error/toolkit_error_hook.h"

#include <QEvent>
#include <QMetaEnum>
#include <QObject>

#include <cstdio>
#include <cxxabi.h>
#include <new>

namespace porlu::core {

namespace {

QString eventTypeName(int type)
{
    // valueToKey returns null for a number without an enumerator, such as a custom event type;
    // 1001 is then shown as "1001".
    const char *name = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    return name ? QString::fromLatin1(name) : QString::number(type);
}

} // namespace

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

// A null className is reported as "QObject". The widget flag is tested before the window flag, and
// with neither set the library is "core". A paint event on a label gives the context "while
// dispatching Paint to QLabel"; stack stays unset.
ToolkitErrorReport GuardedApplication::reportFor(const std::exception_ptr &error, const char *className, int eventType,
                                                 bool widget, bool window)
{
    const ErrorDescription description = ErrorDescription::of(error);
    const QString receiver = QString::fromLatin1(className ? className : "QObject");
    const QString event = eventTypeName(eventType);
    ToolkitErrorReport report;
    report.exception = description.text.rawLogText();
    report.library = widget ? QStringLiteral("widgets") : window ? QStringLiteral("gui") : QStringLiteral("core");
    report.context = QStringLiteral("while dispatching %1 to %2").arg(event, receiver);
    report.information = QStringLiteral("Exception type: %1\nReceiver: %2\nEvent: %3 (%4)")
                             .arg(description.typeName, receiver, event, QString::number(eventType));
    return report;
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // Taken before the dispatch: the handler may delete the receiver before it throws. The class name is
    // static data of the meta-object.
    const char *className = receiver ? receiver->metaObject()->className() : nullptr;
    const int eventType = event ? int(event->type()) : 0;
    const bool widget = receiver && receiver->isWidgetType();
    const bool window = receiver && receiver->isWindowType();
    try {
        return QApplication::notify(receiver, event);
    } catch (abi::__forced_unwind &) {
        throw; // a cancelled thread must finish unwinding
    } catch (const std::bad_alloc &) {
        // Plain fputs, because building a QString or a report would need memory again.
        std::fputs("out of memory while dispatching an event\n", stderr);
        throw;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // Building the report allocates and can throw; without this inner try that second
        // exception would escape from notify.
        try {
            reportToolkitError(reportFor(error, className, eventType, widget, window));
        } catch (...) {
            std::fputs("toolkit error could not be reported\n", stderr);
        }
        return false;
    }
}

} // namespace porlu::core
