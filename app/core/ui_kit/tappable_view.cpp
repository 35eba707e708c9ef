/*
 * Presents kit views that implement ITappableView to assistive technology as buttons. Registration
 * records a class name and, the first time, installs one factory with Qt; when Qt wants an
 * interface for an object, the factory checks name and type and wraps the widget. The wrapper
 * stores no copy of the view's state but asks the view at every query, so a view that changes has
 * to announce it for clients to query again.
 */
#include "core/ui_kit/tappable_view.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QSet>
#include <QWidget>

namespace porlu::core {

namespace {

// Kept inside a function so that the set exists on first use, however early a class registers
// itself.
QSet<QString> &tappableClassNames()
{
    static QSet<QString> names;
    return names;
}

class TappableViewAccessible : public QAccessibleWidget
{
public:
    explicit TappableViewAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Client)
    {}

    QAccessible::Role role() const override
    {
        const ITappableView *tappable = view();
        if (tappable && tappable->canTap())
            return QAccessible::Button;
        return QAccessibleWidget::role();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const ITappableView *tappable = view();
        // A view that reports nothing of its own keeps the plain widget state, without the
        // disabled flag set below.
        if (!tappable || !tappable->reportsNode())
            return s;
        // A view that cannot be tapped is no button and is not enabled, though the widget is.
        if (!tappable->canTap())
            s.disabled = true;
        if (tappable->hasSelectedState()) {
            s.selectable = true;
            s.selected = tappable->isSelectedNow();
        }
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget()); button && button->isCheckable()) {
            s.checkable = true;
            s.checked = button->isChecked();
        }
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        QString value = QAccessibleWidget::text(t);
        // A name set on the widget wins; only an empty one falls back to the button's caption,
        // with the mnemonic mark removed: "&Save" is read as "Save".
        if (t == QAccessible::Name && value.isEmpty()) {
            if (const auto *button = qobject_cast<const QAbstractButton *>(widget()))
                value = button->text().remove(u'&');
        }
        return value;
    }

    QStringList actionNames() const override
    {
        return view() && view()->canTap() ? QStringList{pressAction()} : QStringList();
    }

    void doAction(const QString &name) override
    {
        // The view may have stopped being tappable since the client read the action list, so the
        // condition is checked again here.
        ITappableView *tappable = view();
        if (name == pressAction() && tappable && tappable->canTap())
            tappable->tapNow();
    }

private:
    ITappableView *view() const { return dynamic_cast<ITappableView *>(widget()); }
};

QAccessibleInterface *tappableAccessible(const QString &className, QObject *object)
{
    // Returning null declines the object and lets Qt go on looking. Qt asks for the object's own
    // class first and then for its base classes, which is how an unregistered subclass is served
    // by a registered base.
    if (!object || !object->isWidgetType() || !tappableClassNames().contains(className))
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (!dynamic_cast<const ITappableView *>(widget))
        return nullptr;
    return new TappableViewAccessible(widget);
}

} // namespace

void registerTappableAccessible(const QMetaObject &type)
{
    static const bool installed = [] {
        QAccessible::installFactory(tappableAccessible);
        return true;
    }();
    Q_UNUSED(installed)
    tappableClassNames().insert(QString::fromLatin1(type.className()));
}

void announceTappableStateChange(QWidget *view, bool tappableChanged, bool selectedChanged)
{
    if (!view || !QAccessible::isActive())
        return;
    // These flags say which states changed, not their new values: disabled is set both when a view
    // becomes tappable and when it stops being so.
    QAccessible::State changed;
    changed.disabled = tappableChanged;
    changed.selected = selectedChanged;
    QAccessibleStateChangeEvent event(view, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace porlu::core
