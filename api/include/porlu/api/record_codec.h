#pragma once

// The one codec behind every generated record: generated code is a table of fields calling these
// readers and writers, so the rules of each field kind live here once.

#include "porlu/api/errors.h"
#include "porlu/api/json.h"
#include "porlu/api/wire_json.h"
#include "porlu/api/wire_values.h"

#include <QHash>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace porlu::api::codec {

// Maps a record's JSON keys to field slots in one pass over the object's members. Servers send members
// in declaration order, so the next expected key is tried before the hash lookup.
class KeyTable
{
public:
    KeyTable(std::initializer_list<std::string_view> keys);
    size_t size() const { return m_keys.size(); }
    // out must have size() slots; a missing member leaves its slot null.
    void collect(const Json &object, const Json **out) const;
    // The same over the fast reader's view; a repeated key keeps its last value, as the tree does.
    void collect(const WireValue &object, WireValue *out) const;

private:
    std::vector<std::string_view> m_keys;
    std::unordered_map<std::string_view, int> m_index;
};

// ---- readers: a null pointer stands for a missing member ------------------------------------------------

std::optional<QString> readText(const Json *v);
std::optional<qint64> readInt(const Json *v);
std::optional<double> readDouble(const Json *v);
std::optional<bool> readBool(const Json *v);
// General number: the member's text form parsed, so 12, 12.5 and "12.50" all read; missing or null gives
// no value; anything else, "NaN" and "Infinity" among it, raises FormatException.
std::optional<Number> readNumber(const Json *v);
// Required general number: a missing member fails the parse too.
Number requireNumber(const Json *v);
std::optional<WireDateTime> readDateTime(const Json *v);
std::optional<Json> readAny(const Json *v);

// Lists of primitives: empty unless the member is an array; an item of another type raises TypeError.
QList<QString> readTextList(const Json *v, const char *where);
QList<qint64> readIntList(const Json *v, const char *where);
QList<double> readDoubleList(const Json *v, const char *where);
QList<Number> readNumberList(const Json *v, const char *where);
QList<bool> readBoolList(const Json *v, const char *where);
TextSet readTextSet(const Json *v, const char *where);

// Maps: empty unless the member is an object; a typed entry of another type raises TypeError.
OrderedMap<Json> readAnyMap(const Json *v);
OrderedMap<QString> readTextMap(const Json *v, const char *where);
OrderedMap<qint64> readIntMap(const Json *v, const char *where);
OrderedMap<double> readDoubleMap(const Json *v, const char *where);
OrderedMap<Number> readNumberMap(const Json *v, const char *where);
OrderedMap<bool> readBoolMap(const Json *v, const char *where);

template<typename R>
std::optional<R> readRecord(const Json *v)
{
    return v ? R::fromJson(*v) : std::nullopt;
}
template<typename R>
QList<R> readRecordList(const Json *v)
{
    return v ? R::listFromJson(*v) : QList<R>();
}
template<typename E>
std::optional<E> readEnum(const Json *v)
{
    return v ? E::fromJson(*v) : std::nullopt;
}
template<typename E>
QList<E> readEnumList(const Json *v)
{
    return v ? E::listFromJson(*v) : QList<E>();
}

// Records decode lists of themselves the same way: items that give no value are left out.
template<typename R>
QList<R> listFromJson(const Json &value)
{
    QList<R> out;
    if (!value.is_array())
        return out;
    out.reserve(qsizetype(value.size()));
    for (const auto &item : value) {
        if (auto r = R::fromJson(item))
            out.append(std::move(*r));
    }
    return out;
}

// ---- readers over the fast reader's view: the same rules as the readers above --------------------------
//
// A record decoded from the view must equal the one decoded from the tree. Where a value is not the plain
// expected kind these readers give up (WireFallback) rather than repeat every rule; the caller then decodes
// the whole text the other way, which also gives the failure its usual text.

struct WireFallback {};
[[noreturn]] void wireFallback();

// The view as a tree value, for any-value members; the same value parseJson gives for that text.
Json wireJson(const WireValue &v);

std::optional<QString> readText(const WireValue &v);
std::optional<qint64> readInt(const WireValue &v);
std::optional<double> readDouble(const WireValue &v);
std::optional<bool> readBool(const WireValue &v);
std::optional<Number> readNumber(const WireValue &v);
Number requireNumber(const WireValue &v);
std::optional<WireDateTime> readDateTime(const WireValue &v);
std::optional<Json> readAny(const WireValue &v);

QList<QString> readTextList(const WireValue &v, const char *where);
QList<qint64> readIntList(const WireValue &v, const char *where);
QList<double> readDoubleList(const WireValue &v, const char *where);
QList<Number> readNumberList(const WireValue &v, const char *where);
QList<bool> readBoolList(const WireValue &v, const char *where);
TextSet readTextSet(const WireValue &v, const char *where);

OrderedMap<Json> readAnyMap(const WireValue &v);
OrderedMap<QString> readTextMap(const WireValue &v, const char *where);
OrderedMap<qint64> readIntMap(const WireValue &v, const char *where);
OrderedMap<double> readDoubleMap(const WireValue &v, const char *where);
OrderedMap<Number> readNumberMap(const WireValue &v, const char *where);
OrderedMap<bool> readBoolMap(const WireValue &v, const char *where);

template<typename R>
std::optional<R> readRecord(const WireValue &v)
{
    return R::fromWire(v);
}
template<typename R>
QList<R> readRecordList(const WireValue &v)
{
    return R::listFromWire(v);
}
template<typename E>
std::optional<E> readEnum(const WireValue &v)
{
    return E::fromWire(v);
}
template<typename E>
QList<E> readEnumList(const WireValue &v)
{
    return E::listFromWire(v);
}

template<typename R>
QList<R> listFromWire(const WireValue &value)
{
    QList<R> out;
    if (!value.isArray())
        return out;
    out.reserve(qsizetype(value.size()));
    for (const WireValue item : value.items()) {
        if (auto r = R::fromWire(item))
            out.append(std::move(*r));
    }
    return out;
}

int findWireText(const WireValue &value, const std::string_view *texts, int count);

// A member that must be a list when present (a page's items, a required list): missing or null pass on
// and read as empty; any other value raises TypeError, so a broken page fails instead of reading as empty.
const Json *listOrNull(const Json *v, const char *where);
// The same over the fast reader's view, which gives up there and leaves the failure to the tree decode.
const WireValue &listOrNull(const WireValue &v, const char *where);

[[noreturn]] void missingRequired(const char *record, const char *field);

template<typename T>
T require(std::optional<T> &&value, const char *record, const char *field)
{
    if (!value)
        missingRequired(record, field);
    return std::move(*value);
}

// ---- writers: every field is written, absent optionals as JSON null ------------------------------------

using Object = Json::object_t;
using ObjectStorage = std::vector<std::pair<const std::string, Json>>;

// Turns j into an empty object and returns its member storage, so members are appended without the
// ordered map's linear key search (generated records never write a key twice).
ObjectStorage &beginObject(Json &j, size_t reserve);

inline Json toJsonValue(const QString &v)
{
    return Json(v.toStdString());
}
inline Json toJsonValue(qint64 v)
{
    return Json(v);
}
inline Json toJsonValue(double v)
{
    return Json(v);
}
inline Json toJsonValue(bool v)
{
    return Json(v);
}
inline Json toJsonValue(const Number &v)
{
    return v.toJson();
}
inline Json toJsonValue(const WireDateTime &v)
{
    return Json(v.toUtc().toIso8601String().toStdString());
}
inline Json toJsonValue(const Json &v)
{
    return v;
}
Json toJsonValue(const TextSet &v);
template<typename T>
requires requires(const T &t)
{
    t.toJson();
}
Json toJsonValue(const T &v)
{
    return v.toJson();
}
template<typename T>
Json toJsonValue(const std::optional<T> &v)
{
    return v ? toJsonValue(*v) : Json();
}
template<typename T>
Json toJsonValue(const QList<T> &v)
{
    Json out = Json::array();
    auto &arr = out.get_ref<Json::array_t &>();
    arr.reserve(size_t(v.size()));
    for (const auto &item : v)
        arr.push_back(toJsonValue(item));
    return out;
}
template<typename T>
Json toJsonValue(const OrderedMap<T> &v)
{
    Json out = Json::object();
    auto &storage = beginObject(out, size_t(v.size()));
    for (const auto &[key, value] : v)
        storage.emplace_back(key.toStdString(), toJsonValue(value));
    return out;
}

template<typename T>
void put(ObjectStorage &o, const char *key, const T &value)
{
    o.emplace_back(key, toJsonValue(value));
}

// A calendar date, written as the date it holds in its own zone (a local midnight east of UTC stays on
// its day instead of moving to the previous one).
Json dateToJson(const WireDateTime &v);
inline void putDate(ObjectStorage &o, const char *key, const std::optional<WireDateTime> &value)
{
    o.emplace_back(key, value ? dateToJson(*value) : Json());
}
inline void putDate(ObjectStorage &o, const char *key, const WireDateTime &value)
{
    o.emplace_back(key, dateToJson(value));
}

// ---- text forms: "Record[a=1, b=null, c=[x, y]]" --------------------------------------------------------

inline void appendText(QString &out, const QString &v)
{
    out += v;
}
inline void appendText(QString &out, qint64 v)
{
    out += QString::number(v);
}
inline void appendText(QString &out, double v)
{
    out += doubleTextForm(v);
}
inline void appendText(QString &out, bool v)
{
    out += v ? QLatin1String("true") : QLatin1String("false");
}
inline void appendText(QString &out, const Number &v)
{
    out += v.toString();
}
inline void appendText(QString &out, const WireDateTime &v)
{
    out += v.toString();
}
inline void appendText(QString &out, const Json &v)
{
    out += jsonTextForm(v);
}
void appendText(QString &out, const TextSet &v);
template<typename T>
requires requires(const T &t)
{
    t.toString();
}
void appendText(QString &out, const T &v)
{
    out += v.toString();
}
template<typename T>
void appendText(QString &out, const std::optional<T> &v)
{
    if (v)
        appendText(out, *v);
    else
        out += QLatin1String("null");
}
template<typename T>
void appendText(QString &out, const QList<T> &v)
{
    out += QLatin1Char('[');
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (i)
            out += QLatin1String(", ");
        appendText(out, v[i]);
    }
    out += QLatin1Char(']');
}
template<typename T>
void appendText(QString &out, const OrderedMap<T> &v)
{
    out += QLatin1Char('{');
    bool first = true;
    for (const auto &[key, value] : v) {
        if (!first)
            out += QLatin1String(", ");
        first = false;
        out += key;
        out += QLatin1String(": ");
        appendText(out, value);
    }
    out += QLatin1Char('}');
}

class TextForm
{
public:
    explicit TextForm(const char *className)
    {
        m_out.reserve(128);
        m_out += QLatin1String(className);
        m_out += QLatin1Char('[');
    }
    template<typename T>
    TextForm &field(const char *name, const T &value)
    {
        if (!m_first)
            m_out += QLatin1String(", ");
        m_first = false;
        m_out += QLatin1String(name);
        m_out += QLatin1Char('=');
        appendText(m_out, value);
        return *this;
    }
    QString finish()
    {
        m_out += QLatin1Char(']');
        return std::move(m_out);
    }

private:
    QString m_out;
    bool m_first = true;
};

// ---- hash codes: members' hashes added up, an absent member counting as 0 ------------------------------

inline size_t hashOf(const QString &v)
{
    return qHash(v);
}
inline size_t hashOf(qint64 v)
{
    return qHash(v);
}
inline size_t hashOf(double v)
{
    return qHash(v);
}
inline size_t hashOf(bool v)
{
    return v ? 1231 : 1237;
}
inline size_t hashOf(const Number &v)
{
    return porlu::api::qHash(v);
}
inline size_t hashOf(const WireDateTime &v)
{
    return porlu::api::qHash(v);
}
size_t hashOf(const Json &v);
size_t hashOf(const TextSet &v);
template<typename T>
requires requires(const T &t)
{
    t.hashCode();
}
size_t hashOf(const T &v)
{
    return v.hashCode();
}
template<typename T>
size_t hashOf(const std::optional<T> &v)
{
    return v ? hashOf(*v) : 0;
}
template<typename T>
size_t hashOf(const QList<T> &v)
{
    size_t h = 1;
    for (const auto &item : v)
        h = 31 * h + hashOf(item);
    return h;
}
template<typename T>
size_t hashOf(const OrderedMap<T> &v)
{
    // Entries in any order: sum.
    size_t h = 0;
    for (const auto &[key, value] : v)
        h += qHash(key) ^ hashOf(value);
    return h;
}

} // namespace porlu::api::codec

namespace porlu::api::codec {

// Index of a vocabulary's wire text (exact, case-sensitive), or -1; values that are not JSON text give -1.
int findWireText(const Json &value, const std::string_view *texts, int count);
int findWireText(QStringView text, const std::string_view *texts, int count);
inline QString wireTextAt(const std::string_view *texts, int index)
{
    return QString::fromUtf8(texts[index].data(), qsizetype(texts[index].size()));
}

} // namespace porlu::api::codec
