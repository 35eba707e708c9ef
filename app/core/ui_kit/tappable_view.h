#pragma once

#include <QString>

class QMetaObject;
class QWidget;

namespace porlu::core {

// A kit view that the user taps (a card, a chip), as assistive technology sees it: a button, enabled
// exactly while it can be tapped, selectable and selected where the view has a selected look, and a press
// action that taps it.
class ITappableView
{
public:
    virtual ~ITappableView() = default;

    virtual bool canTap() const = 0;
    // Whether the view has a selected state at all; only then is it reported as selectable.
    virtual bool hasSelectedState() const { return false; }
    virtual bool isSelectedNow() const { return false; }
    // Runs what a tap runs; nothing when the view cannot be tapped.
    virtual void tapNow() = 0;
    // A view without a label and without a tap reports nothing of its own: it reads as a plain widget.
    virtual bool reportsNode() const { return true; }
};

// Gives the objects of this class (and of classes derived from it that have none of their own) the
// accessible side above. The class must derive from QWidget and ITappableView.
void registerTappableAccessible(const QMetaObject &type);

// Tells assistive technology that a view's tappable or selected state changed.
void announceTappableStateChange(QWidget *view, bool tappableChanged, bool selectedChanged);

} // namespace porlu::core
