#pragma once

// A read-only view of JSON text parsed by the fast reader, for decoding records straight from the
// parse without building a tree. Light on purpose: every record header sees it, the parser stays in
// wire_json.cpp.

#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace porlu::api {

// The parsed document as the reader lays it out: one 64-bit word per value (two for numbers), the type
// in the top byte; strings in a separate buffer, each a 32-bit length and the bytes.
struct WireDocument {
    const std::uint64_t *tape = nullptr;
    const std::uint8_t *strings = nullptr;
    // The text itself, valid while the view is in use.
    std::string_view text;

    // The text holds an integer "-0" somewhere: the reader keeps no sign on an integer zero, which
    // parseJson keeps apart in any-value members. Looked for only when an any-value member holds a zero.
    bool mayHoldNegativeZero() const;

private:
    mutable signed char m_negativeZero = -1;
};

class WireValue
{
public:
    enum class Type : char {
        Missing = 0,
        Object = '{',
        Array = '[',
        String = '"',
        Int = 'l',
        UInt = 'u',
        Double = 'd',
        True = 't',
        False = 'f',
        Null = 'n'
    };

    // A missing member: no value at all.
    WireValue() = default;
    WireValue(const WireDocument *doc, std::uint32_t index)
        : m_doc(doc)
        , m_index(index)
    {}

    Type type() const { return m_doc ? Type(char(word() >> 56)) : Type::Missing; }
    bool isMissing() const { return !m_doc; }
    const WireDocument *document() const { return m_doc; }
    bool isNull() const { return type() == Type::Null; }
    bool isObject() const { return type() == Type::Object; }
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    bool isBool() const { return type() == Type::True || type() == Type::False; }

    std::string_view string() const
    {
        const std::uint8_t *at = m_doc->strings + (word() & kPayload);
        std::uint32_t length;
        std::memcpy(&length, at, sizeof length);
        return std::string_view(reinterpret_cast<const char *>(at + sizeof length), length);
    }
    std::int64_t int64() const { return std::int64_t(next()); }
    std::uint64_t uint64() const { return next(); }
    double real() const
    {
        double d;
        const std::uint64_t bits = next();
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    bool boolean() const { return type() == Type::True; }

    // Arrays and objects: the number of items or members, and iteration over them.
    std::uint32_t size() const
    {
        const auto count = std::uint32_t((word() >> 32) & 0xFFFFFF);
        if (count < 0xFFFFFF)
            return count;
        std::uint32_t n = 0;
        for (std::uint32_t i = m_index + 1; i + 1 < end(); i = after(i + (isObject() ? 1 : 0)))
            ++n;
        return n;
    }

    class ItemIterator;
    class MemberIterator;
    struct Items;
    struct Members;
    // Items of an array; nothing for any other value.
    Items items() const;
    // Members of an object in text order, repeated keys included; nothing for any other value.
    Members members() const;

private:
    static constexpr std::uint64_t kPayload = 0x00FFFFFFFFFFFFFF;

    std::uint64_t word() const { return m_doc->tape[m_index]; }
    std::uint64_t next() const { return m_doc->tape[m_index + 1]; }
    // Arrays and objects: the index just past the closing bracket.
    std::uint32_t end() const { return std::uint32_t(word()); }
    // The index of the value after the one at index.
    std::uint32_t after(std::uint32_t index) const
    {
        const std::uint64_t w = m_doc->tape[index];
        switch (char(w >> 56)) {
        case '[':
        case '{': return std::uint32_t(w);
        case 'l':
        case 'u':
        case 'd': return index + 2;
        default: return index + 1;
        }
    }

    const WireDocument *m_doc = nullptr;
    std::uint32_t m_index = 0;
};

struct WireMember {
    std::string_view key;
    WireValue value;
};

class WireValue::ItemIterator
{
public:
    ItemIterator(const WireDocument *doc, std::uint32_t index)
        : m_doc(doc)
        , m_index(index)
    {}
    WireValue operator*() const { return WireValue(m_doc, m_index); }
    ItemIterator &operator++()
    {
        m_index = WireValue(m_doc, m_index).after(m_index);
        return *this;
    }
    bool operator!=(const ItemIterator &o) const { return m_index != o.m_index; }

private:
    const WireDocument *m_doc;
    std::uint32_t m_index;
};
struct WireValue::Items {
    ItemIterator first, last;
    ItemIterator begin() const { return first; }
    ItemIterator end() const { return last; }
};

class WireValue::MemberIterator
{
public:
    MemberIterator(const WireDocument *doc, std::uint32_t index)
        : m_doc(doc)
        , m_index(index)
    {}
    WireMember operator*() const { return {WireValue(m_doc, m_index).string(), WireValue(m_doc, m_index + 1)}; }
    MemberIterator &operator++()
    {
        m_index = WireValue(m_doc, m_index + 1).after(m_index + 1);
        return *this;
    }
    bool operator!=(const MemberIterator &o) const { return m_index != o.m_index; }

private:
    const WireDocument *m_doc;
    std::uint32_t m_index;
};
struct WireValue::Members {
    MemberIterator first, last;
    MemberIterator begin() const { return first; }
    MemberIterator end() const { return last; }
};

inline WireValue::Items WireValue::items() const
{
    if (!isArray())
        return {{m_doc, 0}, {m_doc, 0}};
    return {{m_doc, m_index + 1}, {m_doc, end() - 1}};
}

inline WireValue::Members WireValue::members() const
{
    if (!isObject())
        return {{m_doc, 0}, {m_doc, 0}};
    return {{m_doc, m_index + 1}, {m_doc, end() - 1}};
}

// Parses UTF-8 JSON text with the fast reader on this thread. The view stays valid until the next parse
// on the same thread. No value for text the reader refuses, nesting deeper than kMaxJsonDepth among it;
// such text goes to parseJson, whose failure is the one reported.
std::optional<WireValue> parseWireJson(std::string_view utf8);
std::optional<WireValue> parseWireJson(const QByteArray &utf8);

} // namespace porlu::api
