#pragma once

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

namespace porlu::test {

// A wheel turn over a widget as a window delivers it: each widget that leaves it passes it to its parent.
inline bool turnWheel(QWidget *target, QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF global = target->mapToGlobal(QPointF(at));
    for (QWidget *each = target; each; each = each->parentWidget()) {
        QWheelEvent wheel(each->mapFromGlobal(global), global, QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        wheel.ignore();
        QApplication::sendEvent(each, &wheel);
        if (wheel.isAccepted())
            return true;
        if (each->isWindow())
            break;
    }
    return false;
}

} // namespace porlu::test
