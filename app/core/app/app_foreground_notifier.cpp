/*
 * Turns the main window's hiding, showing and minimising into one returnedToForeground signal per
 * absence, with m_away holding the absence until windowCameBack clears it.
 */
#include "core/app/app_foreground_notifier.h"

namespace porlu::core {

AppForegroundNotifier::AppForegroundNotifier(QObject *parent)
    : QObject(parent)
{}

void AppForegroundNotifier::windowWentAway()
{
    m_away = true;
}

void AppForegroundNotifier::windowCameBack()
{
    // A restore also shows the window again; both say the same return.
    if (!m_away)
        return;
    // Cleared before the signal goes out, so a directly connected slot that asks isAway() already
    // sees false.
    m_away = false;
    notify();
}

void AppForegroundNotifier::windowStateChanged(Qt::WindowStates before, Qt::WindowStates now)
{
    const bool wasMinimized = before.testFlag(Qt::WindowMinimized);
    const bool isMinimized = now.testFlag(Qt::WindowMinimized);
    if (!wasMinimized && isMinimized)
        windowWentAway();
    else if (wasMinimized && !isMinimized)
        windowCameBack();
}

void AppForegroundNotifier::notify()
{
    ++m_returns;
    Q_EMIT returnedToForeground();
}

} // namespace porlu::core
