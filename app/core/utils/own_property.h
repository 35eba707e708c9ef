#pragma once

#include <QVariant>

class QObject;

namespace porlu::core {

// A mark the program set on an object with setProperty (a look's name, a flag), as property() reads it, for a
// name no class of the object declares. Most widgets carry no mark: this looks at the object's own names only,
// where property() first searches every declared property of the object's classes by name.
QVariant ownProperty(const QObject *object, const char *name);

} // namespace porlu::core
