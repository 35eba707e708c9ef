#pragma once

#include <QApplication>

#include <exception>

class QEvent;
class QObject;

namespace porlu::core {

struct ToolkitErrorReport;

// The program's application object. What an event handler throws (a paint, a layout, a click, a timer) is
// caught where the event is dispatched and reported as a toolkit error, and the program goes on: the
// handler's own objects are unwound, and the toolkit sees an event that was not handled. Only running out
// of memory still ends the program, since nothing after it can be relied on.
class GuardedApplication : public QApplication
{
    Q_OBJECT

public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The report of `error`, caught while `eventType` was dispatched to an object of class `className`.
    static ToolkitErrorReport reportFor(const std::exception_ptr &error, const char *className, int eventType,
                                        bool widget, bool window);
};

} // namespace porlu::core
