/*
 * Reads a property only after finding its name among the object's dynamic ones; a null object or
 * an absent name gives an invalid QVariant.
 */
#include "core/utils/own_property.h"

#include <QObject>

namespace porlu::core {

QVariant ownProperty(const QObject *object, const char *name)
{
    if (!object)
        return QVariant();
    const QList<QByteArray> names = object->dynamicPropertyNames();
    for (const QByteArray &own : names) {
        if (own == name)
            return object->property(name);
    }
    return QVariant();
}

} // namespace porlu::core
