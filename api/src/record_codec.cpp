/*
 * Reads typed fields out of JSON trees for record decoding, and holds helpers for writing,
 * printing and hashing such fields. A record's KeyTable first sorts an object's members into
 * slots, then a reader is run on each slot, where a null pointer stands for an absent member.
 * Scalar readers mostly answer a wrong kind with nullopt and leave it to the record whether that
 * matters. List and map readers take a wrong container as empty but throw on a wrong item inside a
 * right one.
 */
#include "porlu/api/record_codec.h"

#include <cmath>
#include <functional>

namespace porlu::api::codec {

KeyTable::KeyTable(std::initializer_list<std::string_view> keys)
    : m_keys(keys)
{
    m_index.reserve(m_keys.size() * 2);
    // The index stored for a key is its place in the list, which is also its slot in collect's
    // output.
    for (size_t i = 0; i < m_keys.size(); ++i)
        m_index.emplace(m_keys[i], int(i));
}

void KeyTable::collect(const Json &object, const Json **out) const
{
    // The value must be an object; get_ref throws on another kind. The pointers written to out
    // lead into it, so it has to outlive them unchanged.
    const auto &members = object.get_ref<const Json::object_t &>();
    size_t expected = 0;
    const size_t n = m_keys.size();
    for (const auto &[key, value] : members) {
        // Members that come in table order are matched by one comparison, without hashing. With
        // keys a, b, c and members a, c, b, the first matches directly, c is looked up and moves
        // the expected place past the end, and b is looked up too.
        if (expected < n && m_keys[expected] == key) {
            out[expected++] = &value;
            continue;
        }
        const auto it = m_index.find(std::string_view(key));
        // Unknown members are skipped and leave the expected place alone, so the next known one
        // can still match directly. Slots of absent members are not written: out needs one slot
        // per key, set to null beforehand.
        if (it != m_index.end()) {
            out[it->second] = &value;
            expected = size_t(it->second) + 1;
        }
    }
}

std::optional<QString> readText(const Json *v)
{
    if (!v || !v->is_string())
        return std::nullopt;
    return jsonString(*v);
}

std::optional<qint64> readInt(const Json *v)
{
    if (!v)
        return std::nullopt;
    // A number written with a fraction or exponent is a float to the parser, so 3.0 gives no value
    // here.
    if (v->is_number_integer()) {
        // An unsigned value such as 9223372036854775808 would turn negative in the conversion
        // below.
        if (v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return v->get<qint64>();
    }
    return std::nullopt;
}

std::optional<double> readDouble(const Json *v)
{
    if (!v || !v->is_number())
        return std::nullopt;
    // Integers are taken as well; beyond 2^53 they may be rounded.
    return v->get<double>();
}

std::optional<bool> readBool(const Json *v)
{
    if (!v || !v->is_boolean())
        return std::nullopt;
    return v->get<bool>();
}

std::optional<Number> readNumber(const Json *v)
{
    if (!v || v->is_null())
        return std::nullopt;
    // The unsigned integers left out here go on to the text route below, since they do not fit
    // qint64.
    if (v->is_number_integer()
        && !(v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())))
        return Number(v->get<qint64>());
    if (v->is_number_float())
        return Number(v->get<double>());
    Number n;
    if (v->is_string()) {
        n = Number::parse(std::string_view(v->get_ref<const std::string &>()));
    } else {
        // Gets here with an oversized integer, a boolean, a list or an object: its text form is
        // handed to the same parser as a string.
        const QByteArray text = jsonTextForm(*v).toUtf8();
        n = Number::parse(std::string_view(text.constData(), size_t(text.size())));
    }
    // "NaN", "Infinity" and overflowing texts parse, but no amount can be written back as JSON from them.
    if (!n.isInteger() && !std::isfinite(n.toDouble()))
        throw FormatException(QStringLiteral("Invalid number: %1").arg(jsonTextForm(*v)));
    return n;
}

Number requireNumber(const Json *v)
{
    // An absent or null value is put to the parser as the text null, so the outcome is the
    // parser's and not an empty optional. For other values readNumber returns a number or throws,
    // so the dereference below has something to read.
    if (!v || v->is_null())
        return Number::parse(std::string_view("null"));
    return *readNumber(v);
}

std::optional<WireDateTime> readDateTime(const Json *v)
{
    if (!v)
        return std::nullopt;
    if (v->is_number_integer()) {
        // Checked before the conversion, which would otherwise wrap to a negative time. Unlike
        // readInt, this throws instead of giving no value.
        if (v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            throw RangeError(QStringLiteral("Date-time out of range: %1 milliseconds").arg(v->get<std::uint64_t>()));
        return WireDateTime::fromMillisecondsSinceEpoch(v->get<qint64>(), true);
    }
    if (v->is_string())
        return WireDateTime::parse(jsonString(*v));
    return std::nullopt;
}

std::optional<Json> readAny(const Json *v)
{
    // A JSON null counts as absent. Other values are copied, so the result does not depend on the
    // tree.
    if (!v || v->is_null())
        return std::nullopt;
    return *v;
}

[[noreturn]] static void wrongItem(const char *where, const char *expected, const Json &item)
{
    throw TypeError(QStringLiteral("%1: expected %2 items, got %3")
                        .arg(QLatin1String(where), QLatin1String(expected), QLatin1String(item.type_name())));
}

// The readers above, apart from their overloads over the fast reader's view.
template<typename T>
using JsonReader = std::optional<T> (*)(const Json *);

// Shared body of the list readers. A null item gives no value in the readers used here, so it
// throws like an item of a wrong kind instead of being dropped. where and expected only serve the
// error text.
template<typename T, typename Read>
static QList<T> readList(const Json *v, const char *where, const char *expected, Read read)
{
    QList<T> out;
    if (!v || !v->is_array())
        return out;
    out.reserve(qsizetype(v->size()));
    for (const auto &item : *v) {
        std::optional<T> value = read(&item);
        if (!value)
            wrongItem(where, expected, item);
        out.append(std::move(*value));
    }
    return out;
}

// Number reader for list and map items: unlike readNumber it does not accept numeric strings. It
// does not check for a null pointer, which suits readList and readMap, as they pass the address of
// an existing item.
static std::optional<Number> strictNumber(const Json *v)
{
    if (v->is_number_integer() && !v->is_number_unsigned())
        return Number(v->get<qint64>());
    // Unsigned integers go through readNumber, which deals with those too large for qint64.
    if (v->is_number())
        return v->is_number_float() ? Number(v->get<double>()) : readNumber(v);
    return std::nullopt;
}

QList<QString> readTextList(const Json *v, const char *where)
{
    return readList<QString>(v, where, "string", JsonReader<QString>(readText));
}
QList<qint64> readIntList(const Json *v, const char *where)
{
    return readList<qint64>(v, where, "integer", JsonReader<qint64>(readInt));
}
QList<double> readDoubleList(const Json *v, const char *where)
{
    return readList<double>(v, where, "number", JsonReader<double>(readDouble));
}
QList<Number> readNumberList(const Json *v, const char *where)
{
    return readList<Number>(v, where, "number", strictNumber);
}
QList<bool> readBoolList(const Json *v, const char *where)
{
    return readList<bool>(v, where, "boolean", JsonReader<bool>(readBool));
}

TextSet readTextSet(const Json *v, const char *where)
{
    TextSet out;
    if (!v || !v->is_array())
        return out;
    for (const auto &item : *v) {
        if (!item.is_string())
            wrongItem(where, "string", item);
        out.insert(jsonString(item));
    }
    return out;
}

// The counterpart of readList for objects, with the members kept in the order the tree walks them.
template<typename T, typename Read>
static OrderedMap<T> readMap(const Json *v, const char *where, const char *expected, Read read)
{
    OrderedMap<T> out;
    if (!v || !v->is_object())
        return out;
    for (const auto &[key, item] : v->get_ref<const Json::object_t &>()) {
        std::optional<T> value = read(&item);
        if (!value)
            wrongItem(where, expected, item);
        out.appendUnique(QString::fromStdString(key), std::move(*value));
    }
    return out;
}

OrderedMap<Json> readAnyMap(const Json *v)
{
    OrderedMap<Json> out;
    if (!v || !v->is_object())
        return out;
    // Null members are kept as JSON nulls here, whereas readAny turns a null into no value.
    for (const auto &[key, item] : v->get_ref<const Json::object_t &>())
        out.appendUnique(QString::fromStdString(key), item);
    return out;
}

OrderedMap<QString> readTextMap(const Json *v, const char *where)
{
    return readMap<QString>(v, where, "string", JsonReader<QString>(readText));
}
OrderedMap<qint64> readIntMap(const Json *v, const char *where)
{
    return readMap<qint64>(v, where, "integer", JsonReader<qint64>(readInt));
}
OrderedMap<double> readDoubleMap(const Json *v, const char *where)
{
    return readMap<double>(v, where, "number", JsonReader<double>(readDouble));
}
OrderedMap<Number> readNumberMap(const Json *v, const char *where)
{
    return readMap<Number>(v, where, "number", strictNumber);
}
OrderedMap<bool> readBoolMap(const Json *v, const char *where)
{
    return readMap<bool>(v, where, "boolean", JsonReader<bool>(readBool));
}

// Lets an absent value, a null and a list through unchanged. It is stricter than the list readers,
// which would take a string or an object for an empty list.
const Json *listOrNull(const Json *v, const char *where)
{
    if (v && !v->is_null() && !v->is_array())
        throw TypeError(
            QStringLiteral("%1: expected a list, got %2").arg(QLatin1String(where), QLatin1String(v->type_name())));
    return v;
}

// Does not return: a required member without a usable value ends the decoding of its record.
void missingRequired(const char *record, const char *field)
{
    throw NullCheckError(QStringLiteral("%1.%2: required member is missing, null or invalid")
                             .arg(QLatin1String(record), QLatin1String(field)));
}

// Whatever j held is replaced by an empty object. The returned reference is to storage inside j,
// so it must not be used after j is assigned or destroyed.
ObjectStorage &beginObject(Json &j, size_t reserve)
{
    j = Json::object();
    auto &storage = static_cast<ObjectStorage &>(j.get_ref<Json::object_t &>());
    storage.reserve(reserve);
    return storage;
}

Json toJsonValue(const TextSet &v)
{
    return toJsonValue(v.items());
}

Json dateToJson(const WireDateTime &v)
{
    // The time of day is dropped; only the calendar date is written.
    return Json(v.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString());
}

void appendText(QString &out, const TextSet &v)
{
    out += QLatin1Char('{');
    bool first = true;
    for (const auto &item : v) {
        if (!first)
            out += QLatin1String(", ");
        first = false;
        out += item;
    }
    out += QLatin1Char('}');
}

size_t hashOf(const Json &v)
{
    return std::hash<Json>()(v);
}

size_t hashOf(const TextSet &v)
{
    size_t h = 0;
    // A sum does not depend on order, so the same items inserted in another sequence give the same
    // hash. Overflow simply wraps, as size_t is unsigned.
    for (const auto &item : v)
        h += qHash(item);
    return h;
}

} // namespace porlu::api::codec

namespace porlu::api::codec {

// Returns the position of the first equal text, or -1 when there is none or the value is not a
// string. texts must hold at least count entries.
int findWireText(const Json &value, const std::string_view *texts, int count)
{
    if (!value.is_string())
        return -1;
    const std::string_view s(value.get_ref<const std::string &>());
    for (int i = 0; i < count; ++i)
        if (texts[i] == s)
            return i;
    return -1;
}

int findWireText(QStringView text, const std::string_view *texts, int count)
{
    // Converted once before the loop, because the candidates are compared as UTF-8 bytes. The view
    // below points into this array, so it has to stay a named local.
    const QByteArray utf8 = text.toUtf8();
    const std::string_view s(utf8.constData(), size_t(utf8.size()));
    for (int i = 0; i < count; ++i)
        if (texts[i] == s)
            return i;
    return -1;
}

} // namespace porlu::api::codec
