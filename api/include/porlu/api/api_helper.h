#pragma once

#include "porlu/api/json.h"
#include "porlu/api/wire_values.h"

#include <QList>
#include <QString>

#include <concepts>
#include <optional>

namespace porlu::api {

// One query parameter; its text form is "name=value", both encoded as URI query components.
struct QueryParam {
    QString name;
    QString value;

    QString toString() const;
    friend bool operator==(const QueryParam &, const QueryParam &) = default;
};

// Query-component encoding: UTF-8, letters, digits and "-._~" kept, a blank as "+", every other byte
// as "%XX" in upper-case hex.
QString encodeQueryComponent(QStringView text);
// One URI path segment: every byte outside letters, digits and "-._~" as "%XX", so a value can add no
// segment and start no query.
QString encodePathSegment(QStringView text);

// Delimiters of the collection formats; "multi" gives one parameter per item.
QString collectionDelimiter(QStringView format);

// ---- parameterToString: the text form of any parameter value --------------------------------------------

inline QString parameterToString(const QString &value)
{
    return value;
}
inline QString parameterToString(const char *value)
{
    return QString::fromUtf8(value);
}
inline QString parameterToString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
inline QString parameterToString(qint64 value)
{
    return QString::number(value);
}
inline QString parameterToString(int value)
{
    return QString::number(value);
}
QString parameterToString(double value);
inline QString parameterToString(const Number &value)
{
    return value.toString();
}
// Date-times travel in UTC: "2024-05-01T08:30:00.000Z".
inline QString parameterToString(const WireDateTime &value)
{
    return value.toUtc().toIso8601String();
}
inline QString parameterToString(const Json &value)
{
    return value.is_null() ? QString() : jsonTextForm(value);
}
inline QString parameterToString(const QDate &value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd"));
}

template<typename T>
concept HasWireText = requires(const T &v)
{
    {
        v.wireText()
        } -> std::convertible_to<QString>;
};
template<typename T>
concept HasTextForm = requires(const T &v)
{
    {
        v.toString()
        } -> std::convertible_to<QString>;
}
&&!HasWireText<T>;

template<HasWireText T>
QString parameterToString(const T &value)
{
    return value.wireText();
}
template<HasTextForm T>
QString parameterToString(const T &value)
{
    return value.toString();
}
template<typename T>
QString parameterToString(const std::optional<T> &value)
{
    return value ? parameterToString(*value) : QString();
}

// ---- collectionQueryParams: the pairs of one parameter under a collection format ---------------------------------

template<typename T>
QList<QueryParam> collectionQueryParams(QStringView /*collectionFormat*/, const QString &name, const T &value)
{
    return {QueryParam{name, parameterToString(value)}};
}

template<typename T>
QList<QueryParam> collectionQueryParams(QStringView collectionFormat, const QString &name, const QList<T> &value)
{
    QList<QueryParam> out;
    if (collectionFormat == u"multi") {
        out.reserve(value.size());
        for (const auto &item : value)
            out.append(QueryParam{name, parameterToString(item)});
        return out;
    }
    QStringList parts;
    parts.reserve(value.size());
    for (const auto &item : value)
        parts.append(parameterToString(item));
    out.append(QueryParam{name, parts.join(collectionDelimiter(collectionFormat))});
    return out;
}

inline QList<QueryParam> collectionQueryParams(QStringView collectionFormat, const QString &name, const TextSet &value)
{
    return collectionQueryParams(collectionFormat, name, value.items());
}

// A record sent exploded: one pair per member that holds a value, in member order; list members repeat
// the name.
QList<QueryParam> explodedQueryParams(const Json &object);

// ---- typed readers of JSON members ----------------------------------------------------------------------

// The member under key when it has the JSON type of T (a decimal also accepts an integer); otherwise no
// value. Never fails.
template<typename T>
std::optional<T> mapValueOfType(const Json &container, std::string_view key);

template<>
std::optional<QString> mapValueOfType<QString>(const Json &container, std::string_view key);
template<>
std::optional<qint64> mapValueOfType<qint64>(const Json &container, std::string_view key);
template<>
std::optional<double> mapValueOfType<double>(const Json &container, std::string_view key);
template<>
std::optional<bool> mapValueOfType<bool>(const Json &container, std::string_view key);
template<>
std::optional<Json> mapValueOfType<Json>(const Json &container, std::string_view key);

// The member under key when it is a JSON object; its entries are checked when read.
std::optional<Json> mapCastOfType(const Json &container, std::string_view key);

// ISO-8601 text or epoch milliseconds; RangeError for milliseconds beyond the representable range.
std::optional<WireDateTime> mapDateTime(const Json &container, std::string_view key);

} // namespace porlu::api
