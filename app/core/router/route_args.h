/*
 * Gives route argument records their text form, equality and hash without each record writing
 * them. A record derives from the base template with itself as the parameter and supplies a name
 * and a tuple of named references to its fields; the base walks that tuple and picks a text or
 * hash overload by each field's type. A new field type therefore needs both overloads, as well as
 * an equality operator that agrees with its hash.
 */
#pragma once

#include "core/navigation/unified_tab_type.h"

#include "porlu/api/json.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <typeinfo>

namespace porlu::core {

// The arguments record of a route: the page's constructor parameters as immutable fields, with a text
// form, equality and a hash over the fields.
class RouteArgs
{
public:
    virtual ~RouteArgs() = default;

    virtual QString toString() const = 0;
    virtual bool equals(const RouteArgs &other) const = 0;
    virtual size_t hash() const = 0;

    // The same object compares equal without looking at its fields; otherwise the left record's
    // dynamic type decides how to compare.
    friend bool operator==(const RouteArgs &a, const RouteArgs &b) { return &a == &b || a.equals(b); }
};

// A callback field compares by identity: two records hold the same action only when they share it.
template<class Signature>
using RouteAction = std::shared_ptr<std::function<Signature>>;

namespace route_args {

// Declared first so the container forms find each other whatever the nesting.
template<class T>
QString text(const std::optional<T> &v);
template<class T>
QString text(const QList<T> &v);
template<class K, class V>
QString text(const QMap<K, V> &v);
template<class T>
size_t hashOf(const std::optional<T> &v);
template<class T>
size_t hashOf(const QList<T> &v);
template<class K, class V>
size_t hashOf(const QMap<K, V> &v);

// Text forms of field values, as the records print them.
inline QString text(qint64 v)
{
    return QString::number(v);
}
inline QString text(int v)
{
    return QString::number(v);
}
inline QString text(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
// Strings are neither quoted nor escaped, so different values can print alike: the text \"null\"
// looks the same as an unset optional. Compare records with equals, not by their text.
inline QString text(const QString &v)
{
    return v;
}
inline QString text(UnifiedTabType v)
{
    return porlu::core::toString(v);
}
inline QString text(const api::Json &v)
{
    return QString::fromStdString(v.dump());
}
// Reads the class name through the pointer, so a non-null object must still be alive when the
// record is printed; hashing uses the address alone.
inline QString text(const QObject *v)
{
    return v ? QStringLiteral("Instance of '%1'").arg(QString::fromLatin1(v->metaObject()->className()))
             : QStringLiteral("null");
}
// Tests the shared pointer, not the function inside: a pointer to an empty std::function still
// prints as Closure.
template<class S>
QString text(const RouteAction<S> &v)
{
    return v ? QStringLiteral("Closure") : QStringLiteral("null");
}
template<class T>
QString text(const std::optional<T> &v)
{
    return v ? text(*v) : QStringLiteral("null");
}
template<class T>
QString text(const QList<T> &v)
{
    QStringList parts;
    for (const T &item : v)
        parts << text(item);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}
template<class K, class V>
QString text(const QMap<K, V> &v)
{
    QStringList parts;
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        parts << text(it.key()) + QStringLiteral(": ") + text(it.value());
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Hashes consistent with equality.
inline size_t hashOf(qint64 v)
{
    return std::hash<qint64>{}(v);
}
inline size_t hashOf(int v)
{
    return std::hash<int>{}(v);
}
inline size_t hashOf(bool v)
{
    return std::hash<bool>{}(v);
}
inline size_t hashOf(const QString &v)
{
    return qHash(v);
}
inline size_t hashOf(UnifiedTabType v)
{
    return std::hash<int>{}(static_cast<int>(v));
}
// Hashes the value itself rather than its dumped text, so no string is built here.
inline size_t hashOf(const api::Json &v)
{
    return std::hash<api::Json>{}(v);
}
inline size_t hashOf(const QObject *v)
{
    return std::hash<const void *>{}(v);
}
template<class S>
size_t hashOf(const RouteAction<S> &v)
{
    return std::hash<const void *>{}(v.get());
}
// A set optional hashes like its bare value; an unset one gets a fixed number, so all unset
// optionals hash alike, as equality requires.
template<class T>
size_t hashOf(const std::optional<T> &v)
{
    return v ? hashOf(*v) : 0x9e3779b9u;
}
// The order of the items counts. Item hashes 1 and 2 give (17 * 31 + 1) * 31 + 2 = 16370, while 2
// and 1 give 16400. An empty list gives 17.
template<class T>
size_t hashOf(const QList<T> &v)
{
    size_t h = 17;
    for (const T &item : v)
        h = h * 31 + hashOf(item);
    return h;
}
// QMap iterates in key order, so equal maps feed the same sequence whatever the order of
// insertion. The shift keeps a key and value with equal hashes from cancelling out: 5 ^ (5 << 1)
// is 15, where 5 ^ 5 would be 0.
template<class K, class V>
size_t hashOf(const QMap<K, V> &v)
{
    size_t h = 19;
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        h = h * 31 + (hashOf(it.key()) ^ (hashOf(it.value()) << 1));
    return h;
}

template<class T>
struct Field {
    QStringView name;
    // A reference into the record, not a copy: a Field must not outlive the record it was made
    // from, nor be made from a temporary.
    const T &value;
};

template<class T>
Field<T> field(QStringView name, const T &value)
{
    return Field<T>{name, value};
}

} // namespace route_args

// Text form, equality and hash written once from the record's `fields()` tuple, in declaration order.
template<class Derived>
class RouteArgsBase : public RouteArgs
{
public:
    QString toString() const override;
    bool equals(const RouteArgs &other) const override;
    size_t hash() const override;

    friend bool operator==(const Derived &a, const Derived &b) { return a.equals(b); }

private:
    // The cast holds only while each record passes its own class as Derived.
    const Derived &self() const { return static_cast<const Derived &>(*this); }

    // The tuple from fields() is a temporary, but the tied references reach through it to the
    // record's own members, so the result stays valid as long as the record does.
    static auto valuesOf(const Derived &d)
    {
        return std::apply([](const auto &...f) { return std::tie(f.value...); }, d.fields());
    }
};

// Out of the class body, so that the records routes.h declares are instantiated once, in routes.cpp.
template<class Derived>
QString RouteArgsBase<Derived>::toString() const
{
    QStringList parts;
    // Fields a = 1 and b unset print as the record's name followed by {a: 1, b: null}. The
    // qualified call rules out argument-dependent lookup, so an overload for a new field type must
    // be declared above this template.
    std::apply(
        [&parts](const auto &...f) {
            ((parts << (f.name.toString() + QStringLiteral(": ") + route_args::text(f.value))), ...);
        },
        self().fields());
    return Derived::kName.toString() + QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

template<class Derived>
bool RouteArgsBase<Derived>::equals(const RouteArgs &other) const
{
    if (&other == this)
        return true;
    const auto *that = dynamic_cast<const Derived *>(&other);
    // The cast also accepts a class derived further from Derived; the exact type check turns that
    // away, since its extra fields would go uncompared.
    if (!that || typeid(other) != typeid(Derived))
        return false;
    return valuesOf(self()) == valuesOf(*that);
}

template<class Derived>
size_t RouteArgsBase<Derived>::hash() const
{
    // XOR ignores position: field hashes 6 and 3 give 5 in either order. Equal records hash alike,
    // but equal hashes do not prove equal records.
    size_t h = 0;
    std::apply([&h](const auto &...f) { ((h ^= route_args::hashOf(f.value)), ...); }, self().fields());
    return h;
}

} // namespace porlu::core
