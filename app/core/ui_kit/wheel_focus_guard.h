#pragma once

#include <QObject>

class QWidget;

namespace porlu::core {

// The program's rule for the mouse wheel over a choice: a combo box, spin box or slider takes the wheel only
// while it has the keyboard focus and the user gave it that focus (a click, Tab, a shortcut, the program on the
// user's behalf); otherwise the wheel goes on to what encloses it (the scroll area scrolls), so scrolling past
// a choice never changes it. The focus a window hands its first control when it opens is not the user's: a
// dialog whose first control is a choice keeps it through the wheel. Such widgets also stop taking the focus
// from the wheel. Installed on the application, it covers every window, dialogs included.
class WheelFocusGuard : public QObject
{
    Q_OBJECT

public:
    // Installs the one guard of the application (again: nothing) and applies the focus rule to the widgets
    // already made; widgets made later get it when they are first polished.
    static WheelFocusGuard *install();
    // Whether `widget` is a choice the rule covers.
    static bool guards(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WheelFocusGuard(QObject *parent);
};

} // namespace porlu::core
