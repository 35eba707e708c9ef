/*
 * Turns text into JSON trees and back, and gives values a readable text form that is not itself
 * JSON. Parsing starts with a flat bracket scan, so text that nests too deeply is refused before a
 * tree is built. The overloads for Qt types end up in the string_view ones, which come in two
 * kinds: parseJson throws on bad input, tryParseJson returns nullopt. The text form comes from a
 * recursive walk that keeps to the same depth limit.
 */
#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"

#include "porlu/api/errors.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace porlu::api {

JsonNestingException::JsonNestingException()
    : FormatException(QStringLiteral("JSON nesting deeper than %1 levels").arg(kMaxJsonDepth))
{}

bool jsonDepthWithinLimit(std::string_view utf8)
{
    const char *p = utf8.data();
    const char *const end = p + utf8.size();
    int depth = 0;
    while (p != end) {
        switch (*p++) {
        case '[':
        case '{':
            // Exactly kMaxJsonDepth open brackets still pass; one more ends the scan.
            if (++depth > kMaxJsonDepth)
                return false;
            break;
        case ']':
        case '}':
            // A stray closer must not take the count below zero, or the brackets after it would be
            // undercounted. Whether brackets pair up is left to the parser.
            if (depth > 0)
                --depth;
            break;
        case '"':
            // On to the closing quote: the first one not escaped by an odd run of backslashes.
            for (;;) {
                const auto *quote = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
                // An unterminated string can hold no further brackets, so the depth is settled and
                // the parser is left to report the error.
                if (!quote)
                    return true;
                const char *run = quote;
                while (run != p && run[-1] == '\\')
                    --run;
                p = quote + 1;
                // In a\\" the run is two backslashes, which escape each other, so the quote closes
                // the string. In a\" the run is one, so the quote is part of the text and the
                // search goes on behind it.
                if ((quote - run) % 2 == 0)
                    break;
            }
            break;
        default: break;
        }
    }
    return true;
}

bool jsonDepthWithinLimit(const QByteArray &utf8)
{
    return jsonDepthWithinLimit(std::string_view(utf8.constData(), size_t(utf8.size())));
}

Json parseJson(std::string_view text)
{
    // The reader itself does not recurse, but much of what walks its result does.
    if (!jsonDepthWithinLimit(text))
        throw JsonNestingException();
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception &e) {
        // Also numbers beyond a double's range, which the reader reports as out_of_range.
        throw FormatException(QString::fromUtf8(e.what()));
    }
}

Json parseJson(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return parseJson(std::string_view(utf8.constData(), size_t(utf8.size())));
}

Json parseJson(const QByteArray &utf8)
{
    return parseJson(std::string_view(utf8.constData(), size_t(utf8.size())));
}

std::optional<Json> tryParseJson(std::string_view utf8)
{
    if (!jsonDepthWithinLimit(utf8))
        return std::nullopt;
    // With exceptions off, malformed input yields a discarded value. The literal null is valid
    // input and gives a Json holding null, not nullopt.
    Json value = Json::parse(utf8.begin(), utf8.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> tryParseJson(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return tryParseJson(std::string_view(utf8.constData(), size_t(utf8.size())));
}

std::optional<Json> tryParseJson(const QByteArray &utf8)
{
    return tryParseJson(std::string_view(utf8.constData(), size_t(utf8.size())));
}

std::string dumpJson(const Json &value)
{
    // The indent of -1 keeps the output on one line. Invalid UTF-8 in a string is replaced by
    // U+FFFD, where the default handler would throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QString doubleTextForm(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // -0.0 compares equal to 0, so only the sign bit tells the two apart.
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");

    // Shortest round-trip digits, then laid out positionally unless the exponent is extreme.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    // The exponent arrives as +02 or -07; stoi takes both the sign and the leading zero.
    const int exponent = std::stoi(sci.substr(ePos + 1));
    const bool negative = mantissa.front() == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;

    std::string out;
    // 1e21 becomes 1e+21 and 1.5e-7 stays 1.5e-7, while 1e20 and 1e-6 are still written out in
    // full.
    if (exponent >= 21 || exponent < -6) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += '.' + digits.substr(1);
        out += 'e';
        out += exponent >= 0 ? '+' : '-';
        out += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        // 0.00012 has the digits 12 and exponent -4, so three zeros go in front of them.
        out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else {
        // 500 has the digit 5 and exponent 2, so two zeros are added and it reads 500.0. 123.45
        // has more digits than the three before the point and is split there.
        const size_t intLen = size_t(exponent) + 1;
        if (digits.size() <= intLen) {
            out = digits + std::string(intLen - digits.size(), '0') + ".0";
        } else {
            out = digits.substr(0, intLen) + '.' + digits.substr(intLen);
        }
    }
    if (negative)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// Parsed values nest at most kMaxJsonDepth deep; a deeper value built in code is cut off there.
static void appendTextForm(QString &out, const Json &value, int depth)
{
    // Only containers are cut off; a scalar at this depth is still written.
    if (value.is_structured() && depth >= kMaxJsonDepth) {
        out += QLatin1String("...");
        return;
    }
    switch (value.type()) {
    case Json::value_t::null: out += QLatin1String("null"); break;
    case Json::value_t::boolean: out += value.get<bool>() ? QLatin1String("true") : QLatin1String("false"); break;
    case Json::value_t::number_integer: out += QString::number(value.get<std::int64_t>()); break;
    case Json::value_t::number_unsigned: out += QString::number(value.get<std::uint64_t>()); break;
    case Json::value_t::number_float: out += doubleTextForm(value.get<double>()); break;
    case Json::value_t::string: out += jsonString(value); break;
    case Json::value_t::array: {
        out += QLatin1Char('[');
        bool first = true;
        for (const auto &item : value) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            appendTextForm(out, item, depth + 1);
        }
        out += QLatin1Char(']');
        break;
    }
    case Json::value_t::object: {
        out += QLatin1Char('{');
        bool first = true;
        for (const auto &[key, item] : value.items()) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            // Keys go out without quotes or escapes, so this form is for reading and not for
            // parsing back.
            out += QString::fromStdString(key);
            out += QLatin1String(": ");
            appendTextForm(out, item, depth + 1);
        }
        out += QLatin1Char('}');
        break;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded: out += QLatin1String("null"); break;
    }
}

QString jsonTextForm(const Json &value)
{
    QString out;
    appendTextForm(out, value, 0);
    return out;
}

} // namespace porlu::api
