#include "core/ui_kit/wheel_focus_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QSlider>
#include <QWidget>

namespace porlu::core {

namespace {

// Set on the widget holding the focus when the user gave it; a window's own focus (opening, activation, a popup
// closing) leaves it as it was.
constexpr char kUserFocus[] = "porluUserFocus";

bool windowsOwnFocus(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// A choice that takes the focus from the wheel would be focused by the first turn over it and then change.
void dropWheelFocus(QWidget *widget)
{
    if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

} // namespace

WheelFocusGuard::WheelFocusGuard(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"wheelFocusGuard"_qs);
}

WheelFocusGuard *WheelFocusGuard::install()
{
    static QPointer<WheelFocusGuard> installed;
    if (installed || !qApp)
        return installed;
    installed = new WheelFocusGuard(qApp);
    qApp->installEventFilter(installed);
    for (QWidget *widget : QApplication::allWidgets()) {
        if (guards(widget))
            dropWheelFocus(widget);
    }
    return installed;
}

bool WheelFocusGuard::guards(const QWidget *widget)
{
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QSlider *>(widget);
}

bool WheelFocusGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && watched->isWidgetType()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (!windowsOwnFocus(reason))
            watched->setProperty(kUserFocus, type == QEvent::FocusIn ? QVariant(true) : QVariant());
        return QObject::eventFilter(watched, event);
    }
    if ((type != QEvent::Wheel && type != QEvent::Polish) || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    if (!guards(widget))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::Polish) {
        dropWheelFocus(widget);
        return QObject::eventFilter(watched, event);
    }
    // The focus may sit on the choice's own editor, which stands in for it.
    const QWidget *focused = QApplication::focusWidget();
    if (widget->hasFocus() && focused && focused->property(kUserFocus).toBool())
        return QObject::eventFilter(watched, event);
    // Kept from the widget and left unaccepted, the wheel goes on to the widget's parents.
    event->ignore();
    return true;
}

} // namespace porlu::core
