// The record readers over the fast reader's view. Each handles the plain kinds its tree twin reads and
// gives up on anything else, so the two can never disagree on a value.
#include "porlu/api/record_codec.h"

#include <cmath>
#include <limits>
#include <unordered_set>

namespace porlu::api::codec {

// Gives up by throwing, so no partly read record comes back. The exception carries no detail; the
// messages naming a field or kind are those of the tree readers.
void wireFallback()
{
    throw WireFallback{};
}

const WireValue &listOrNull(const WireValue &v, const char *)
{
    // The tree twin throws a TypeError for these kinds.
    if (!v.isMissing() && !v.isNull() && !v.isArray())
        wireFallback();
    return v;
}

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The tree keeps one member per key, the first one's place with the last one's value.
bool hasRepeatedKeys(const WireValue &object)
{
    const std::uint32_t n = object.size();
    if (n < 2)
        return false;
    // Small objects are compared pairwise on the stack, at most 120 comparisons for 16 members,
    // which spares the set's allocations.
    if (n <= 16) {
        std::string_view seen[16];
        std::uint32_t count = 0;
        for (const auto &m : object.members()) {
            for (std::uint32_t i = 0; i < count; ++i)
                if (seen[i] == m.key)
                    return true;
            seen[count++] = m.key;
        }
        return false;
    }
    // The set holds views of the keys, not copies, and is gone before the object can be.
    std::unordered_set<std::string_view> seen;
    seen.reserve(n);
    for (const auto &m : object.members())
        if (!seen.insert(m.key).second)
            return true;
    return false;
}

// Builds the tree that the parser would have built for the same value, down to the kind of each
// number, and gives up where it cannot tell.
Json jsonAt(const WireValue &v)
{
    switch (v.type()) {
    case WireValue::Type::Null: return Json();
    case WireValue::Type::True: return Json(true);
    case WireValue::Type::False: return Json(false);
    case WireValue::Type::Int: {
        // The tree holds a non-negative integer as unsigned, and tells "-0" from "0".
        const std::int64_t i = v.int64();
        // The sign of a zero is lost in this kind. Once the document may hold a -0 somewhere, no
        // integer zero in it can be trusted to be a plain one.
        if (i == 0 && v.document()->mayHoldNegativeZero())
            wireFallback();
        // So 5 is stored as unsigned and -5 as signed, matching the parser's choice.
        if (i >= 0)
            return Json(std::uint64_t(i));
        return Json(i);
    }
    case WireValue::Type::UInt: return Json(v.uint64());
    case WireValue::Type::Double: return Json(v.real());
    case WireValue::Type::String: return Json(std::string(v.string()));
    case WireValue::Type::Array: {
        Json out = Json::array();
        auto &arr = out.get_ref<Json::array_t &>();
        arr.reserve(v.size());
        for (const WireValue item : v.items())
            arr.push_back(jsonAt(item));
        return out;
    }
    case WireValue::Type::Object: {
        Json out = Json::object();
        // Assigning by key merges the repeats: a:1, b:2, a:3 becomes a:3, b:2.
        if (hasRepeatedKeys(v)) {
            for (const auto &m : v.members())
                out[std::string(m.key)] = jsonAt(m.value);
            return out;
        }
        auto &storage = beginObject(out, v.size());
        // Appends straight to the storage without looking for an equal key, which is why repeats
        // were ruled out first.
        for (const auto &m : v.members())
            storage.emplace_back(std::string(m.key), jsonAt(m.value));
        return out;
    }
    case WireValue::Type::Missing: break;
    }
    // A missing value has no JSON form, so asking for one gives up.
    wireFallback();
}

// Like the tree's readList, a value that is no array gives an empty list. An unreadable item gives
// up where the twin throws, so no place name is needed.
template<typename T, typename Read>
QList<T> readList(const WireValue &v, Read read)
{
    QList<T> out;
    if (!v.isArray())
        return out;
    out.reserve(qsizetype(v.size()));
    for (const WireValue item : v.items()) {
        std::optional<T> value = read(item);
        if (!value)
            wireFallback();
        out.append(std::move(*value));
    }
    return out;
}

template<typename T, typename Read>
OrderedMap<T> readMap(const WireValue &v, Read read)
{
    OrderedMap<T> out;
    if (!v.isObject())
        return out;
    // appendUnique is given distinct keys only. Repeats are left to the tree, which has its own
    // rule for which value stays.
    if (hasRepeatedKeys(v))
        wireFallback();
    for (const auto &m : v.members()) {
        std::optional<T> value = read(m.value);
        if (!value)
            wireFallback();
        out.appendUnique(text(m.key), std::move(*value));
    }
    return out;
}

std::optional<Number> strictWireNumber(const WireValue &v)
{
    switch (v.type()) {
    case WireValue::Type::Int: return Number(qint64(v.int64()));
    case WireValue::Type::Double: return Number(v.real());
    // Integers above the qint64 range end here and make the caller give up, while the tree twin
    // reads them through their text. Strings are refused by both.
    default: return std::nullopt;
    }
}

} // namespace

Json wireJson(const WireValue &v)
{
    return jsonAt(v);
}

// Same matching as the tree version, but values are copied into out instead of pointed to. Slots
// of absent members are left as the caller set them.
void KeyTable::collect(const WireValue &object, WireValue *out) const
{
    size_t expected = 0;
    const size_t n = m_keys.size();
    for (const auto &[key, value] : object.members()) {
        if (expected < n && m_keys[expected] == key) {
            // A repeated key is written again by its later occurrence, so the last value stays, as
            // in the tree. The second one no longer meets the expected key and is found through
            // the index.
            out[expected++] = value;
            continue;
        }
        const auto it = m_index.find(key);
        if (it != m_index.end()) {
            out[it->second] = value;
            expected = size_t(it->second) + 1;
        }
    }
}

std::optional<QString> readText(const WireValue &v)
{
    if (!v.isString())
        return std::nullopt;
    return text(v.string());
}

std::optional<qint64> readInt(const WireValue &v)
{
    // Integers beyond qint64 are the reader's unsigned kind; the tree twin gives no value for them too.
    if (v.type() == WireValue::Type::Int)
        return qint64(v.int64());
    return std::nullopt;
}

// Takes each number kind, as the tree twin does; large integers may be rounded.
std::optional<double> readDouble(const WireValue &v)
{
    switch (v.type()) {
    case WireValue::Type::Int: return double(v.int64());
    case WireValue::Type::UInt: return double(v.uint64());
    case WireValue::Type::Double: return v.real();
    default: return std::nullopt;
    }
}

std::optional<bool> readBool(const WireValue &v)
{
    if (!v.isBool())
        return std::nullopt;
    return v.boolean();
}

std::optional<Number> readNumber(const WireValue &v)
{
    switch (v.type()) {
    case WireValue::Type::Missing:
    case WireValue::Type::Null: return std::nullopt;
    case WireValue::Type::Int: return Number(qint64(v.int64()));
    case WireValue::Type::Double: return Number(v.real());
    case WireValue::Type::String: {
        const Number n = Number::parse(v.string());
        // A text such as NaN parses but is refused by the tree twin with an exception, so it is
        // not returned here either.
        if (!n.isInteger() && !std::isfinite(n.toDouble()))
            wireFallback();
        return n;
    }
    // Oversized integers, booleans, lists and objects are read through their text form in the
    // tree, which is not rebuilt here.
    default: wireFallback();
    }
}

Number requireNumber(const WireValue &v)
{
    // The tree twin passes these on to the number parser as text. After this check readNumber
    // gives a number or throws, so its result can be dereferenced.
    if (v.isMissing() || v.isNull())
        wireFallback();
    return *readNumber(v);
}

std::optional<WireDateTime> readDateTime(const WireValue &v)
{
    switch (v.type()) {
    case WireValue::Type::Int: return WireDateTime::fromMillisecondsSinceEpoch(qint64(v.int64()), true);
    // Beyond qint64 the tree twin throws a RangeError; giving up leaves that to it.
    case WireValue::Type::UInt: wireFallback();
    case WireValue::Type::String: {
        // Dates are short ASCII: widened on the stack, without a QString of their own.
        const std::string_view s = v.string();
        char16_t wide[64];
        // Up to 64 bytes fit the buffer; longer texts take the QString route below.
        if (s.size() <= std::size(wide)) {
            bool ascii = true;
            for (size_t i = 0; i < s.size(); ++i) {
                // The cast matters: where char is signed, a byte of 0x80 or more would be negative
                // and pass as ASCII.
                ascii &= static_cast<unsigned char>(s[i]) < 0x80;
                wide[i] = char16_t(static_cast<unsigned char>(s[i]));
            }
            // One non-ASCII byte spoils the widened copy, since widening byte by byte does not
            // decode UTF-8.
            if (ascii)
                return WireDateTime::parse(QStringView(wide, qsizetype(s.size())));
        }
        return WireDateTime::parse(text(s));
    }
    default: return std::nullopt;
    }
}

std::optional<Json> readAny(const WireValue &v)
{
    // Null counts as absent, as in the tree twin.
    if (v.isMissing() || v.isNull())
        return std::nullopt;
    return wireJson(v);
}

// The unnamed parameter keeps the signature in line with the tree twin, which uses it in its error
// text.
QList<QString> readTextList(const WireValue &v, const char *)
{
    return readList<QString>(v, [](const WireValue &item) { return readText(item); });
}
QList<qint64> readIntList(const WireValue &v, const char *)
{
    return readList<qint64>(v, [](const WireValue &item) { return readInt(item); });
}
QList<double> readDoubleList(const WireValue &v, const char *)
{
    return readList<double>(v, [](const WireValue &item) { return readDouble(item); });
}
QList<Number> readNumberList(const WireValue &v, const char *)
{
    // strictWireNumber instead of readNumber, so that a numeric string among the items is not
    // accepted.
    return readList<Number>(v, strictWireNumber);
}
QList<bool> readBoolList(const WireValue &v, const char *)
{
    return readList<bool>(v, [](const WireValue &item) { return readBool(item); });
}

TextSet readTextSet(const WireValue &v, const char *)
{
    TextSet out;
    if (!v.isArray())
        return out;
    for (const WireValue item : v.items()) {
        // One item that is no string abandons the whole set; a value that is no array has already
        // given an empty one.
        if (!item.isString())
            wireFallback();
        out.insert(text(item.string()));
    }
    return out;
}

OrderedMap<Json> readAnyMap(const WireValue &v)
{
    // The result is wrapped in an optional that always holds a value, so a null member is kept as
    // JSON null and does not make readMap give up.
    return readMap<Json>(v, [](const WireValue &item) { return std::optional<Json>(wireJson(item)); });
}
OrderedMap<QString> readTextMap(const WireValue &v, const char *)
{
    return readMap<QString>(v, [](const WireValue &item) { return readText(item); });
}
OrderedMap<qint64> readIntMap(const WireValue &v, const char *)
{
    return readMap<qint64>(v, [](const WireValue &item) { return readInt(item); });
}
OrderedMap<double> readDoubleMap(const WireValue &v, const char *)
{
    return readMap<double>(v, [](const WireValue &item) { return readDouble(item); });
}
OrderedMap<Number> readNumberMap(const WireValue &v, const char *)
{
    // Members follow the same strict rule as the items of readNumberList.
    return readMap<Number>(v, strictWireNumber);
}
OrderedMap<bool> readBoolMap(const WireValue &v, const char *)
{
    return readMap<bool>(v, [](const WireValue &item) { return readBool(item); });
}

int findWireText(const WireValue &value, const std::string_view *texts, int count)
{
    if (!value.isString())
        return -1;
    // The view is compared with the candidates directly, without a copy. The result is the first
    // matching position, or -1.
    const std::string_view s = value.string();
    for (int i = 0; i < count; ++i)
        if (texts[i] == s)
            return i;
    return -1;
}

} // namespace porlu::api::codec
