/*
 * Turns values into URL text and reads typed members out of JSON objects. The two public encoders
 * share percentEncode() and differ only in how a blank is written, and QueryParam::toString()
 * encodes both name and value with the query form. The map functions look a key up through
 * member(), which gives null for a missing key or a container that is not an object, and pass the
 * result to a reader.
 */
#include "porlu/api/api_helper.h"

#include "porlu/api/record_codec.h"

namespace porlu::api {

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

// Works on UTF-8 bytes, not characters: "é" becomes "%C3%A9". With blankAsPlus "a b" gives "a+b",
// without it "a%20b".
QString percentEncode(QStringView text, bool blankAsPlus)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    // The longest case is three characters per byte, so the string never has to grow.
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        // Plain char may be signed; without the cast a byte above 0x7F could give a negative index
        // into hex.
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += QLatin1Char(char(c));
        } else if (blankAsPlus && c == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0xF]);
        }
    }
    return out;
}

// The pointer refers into container and is valid only while that stays alive and unchanged. A key
// holding JSON null gives a non-null pointer.
const Json *member(const Json &container, std::string_view key)
{
    if (!container.is_object())
        return nullptr;
    const auto it = container.find(key);
    return it == container.end() ? nullptr : &*it;
}

} // namespace

QString QueryParam::toString() const
{
    return encodeQueryComponent(name) + QLatin1Char('=') + encodeQueryComponent(value);
}

QString encodeQueryComponent(QStringView text)
{
    return percentEncode(text, true);
}

QString encodePathSegment(QStringView text)
{
    return percentEncode(text, false);
}

QString collectionDelimiter(QStringView format)
{
    if (format == u"ssv")
        return QStringLiteral(" ");
    if (format == u"tsv")
        return QStringLiteral("\t");
    if (format == u"pipes")
        return QStringLiteral("|");
    return QStringLiteral(",");
}

QString parameterToString(double value)
{
    return doubleTextForm(value);
}

// Each array item becomes a parameter of its own and nulls are dropped:
// {"tag":["a",null,"b"],"x":null} gives tag=a and tag=b. An empty array adds nothing.
QList<QueryParam> explodedQueryParams(const Json &object)
{
    QList<QueryParam> out;
    if (!object.is_object())
        return out;
    for (const auto &[key, value] : object.items()) {
        const QString name = QString::fromStdString(key);
        if (value.is_null())
            continue;
        if (value.is_array()) {
            for (const auto &item : value)
                if (!item.is_null())
                    out.append(QueryParam{name, jsonTextForm(item)});
            continue;
        }
        out.append(QueryParam{name, jsonTextForm(value)});
    }
    return out;
}

template<>
std::optional<QString> mapValueOfType<QString>(const Json &container, std::string_view key)
{
    return codec::readText(member(container, key));
}
template<>
std::optional<qint64> mapValueOfType<qint64>(const Json &container, std::string_view key)
{
    return codec::readInt(member(container, key));
}
template<>
std::optional<double> mapValueOfType<double>(const Json &container, std::string_view key)
{
    return codec::readDouble(member(container, key));
}
template<>
std::optional<bool> mapValueOfType<bool>(const Json &container, std::string_view key)
{
    return codec::readBool(member(container, key));
}
template<>
std::optional<Json> mapValueOfType<Json>(const Json &container, std::string_view key)
{
    return codec::readAny(member(container, key));
}

std::optional<Json> mapCastOfType(const Json &container, std::string_view key)
{
    const Json *v = member(container, key);
    if (!v || !v->is_object())
        return std::nullopt;
    return *v;
}

std::optional<WireDateTime> mapDateTime(const Json &container, std::string_view key)
{
    return codec::readDateTime(member(container, key));
}

} // namespace porlu::api
