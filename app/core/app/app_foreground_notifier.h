#pragma once

#include <QObject>

namespace porlu::core {

// Tells the pages that care when the program comes back to the foreground: the main window restored from
// minimised, or shown again after it was hidden. Activating another window of the program is no return,
// so a focus change between windows tells nobody. The root window feeds it; tests call notify directly.
class AppForegroundNotifier : public QObject
{
    Q_OBJECT

public:
    explicit AppForegroundNotifier(QObject *parent = nullptr);

    // The main window left the screen (minimised or hidden).
    void windowWentAway();
    // The main window is on the screen again; tells the listeners once per absence.
    void windowCameBack();
    // The main window's state changed from `before` to `now`.
    void windowStateChanged(Qt::WindowStates before, Qt::WindowStates now);

    bool isAway() const { return m_away; }
    int returnCount() const { return m_returns; }

    // The program is back in the foreground.
    void notify();

Q_SIGNALS:
    void returnedToForeground();

private:
    bool m_away = false;
    int m_returns = 0;
};

} // namespace porlu::core
