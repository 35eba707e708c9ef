/*
 * Builds JSON replies, reads typed values out of request bodies, paths and queries, and loads seed
 * files for the sandbox's handlers. A missing or wrongly typed field comes back as an empty
 * string, zero or no value, so a handler tests one result and answers with an error record. The
 * path functions build on one splitter, and the seed readers share one loader that differs in the
 * root type it expects. No function here depends on an earlier call to another.
 */
#include "sandbox_support.h"

#include "porlu/api/json_parse.h"
#include "porlu/api/wire_values.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace porlu::sandbox {

using api::Json;
using http::HttpReply;
using http::HttpRequest;

const QByteArray kApiPrefix = "/api";

HttpReply jsonReply(const Json &body, int status)
{
    HttpReply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(api::dumpJson(body));
    return reply;
}

HttpReply errorReply(int status, const char *code, const QString &message)
{
    Json body = Json::object();
    body["code"] = code;
    body["message"] = message.toStdString();
    body["details"] = nullptr;
    return jsonReply(body, status);
}

HttpReply unauthorized()
{
    return errorReply(401, "UNAUTHORIZED",
                      QStringLiteral("Sign-in required: the token is missing, unknown or expired"));
}

QString textOf(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A value written as 5.0 or as the text "5" is no integer here and gives no value, so callers
// choose their own default with value_or().
std::optional<qint64> integerOf(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

double numberOf(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::optional<double> finiteNumberOf(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    double value = 0;
    if (it->is_number()) {
        value = it->get<double>();
    } else if (it->is_string()) {
        bool ok = false;
        value = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

bool dateRangeOf(const Json &body, std::optional<qint64> *from, std::optional<qint64> *until)
{
    // A JSON null counts as absent and leaves the caller's value untouched. The start is stored
    // before the end is parsed, so `*from` may already be set when a bad "endDate" makes the
    // result false.
    for (const auto &[key, end] : {std::pair{"startDate", from}, std::pair{"endDate", until}}) {
        if (!body.contains(key) || body[key].is_null())
            continue;
        const std::optional<api::WireDateTime> at = api::WireDateTime::parse(textOf(body, key));
        if (!at)
            return false;
        *end = at->millisecondsSinceEpoch();
    }
    return true;
}

std::string isoTime(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(Qt::ISODate).toStdString();
}

// The text is twice as long as `bytes`: 16 bytes give 32 hex digits.
QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return QString::fromLatin1(raw.toHex());
}

bool sameSecret(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // Starting from the difference in length keeps a text apart from the same text with zero bytes
    // appended, since the loop pads the shorter one with zeros.
    int difference = x.size() ^ y.size();
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i)
        difference |= (i < x.size() ? x[i] : 0) ^ (i < y.size() ? y[i] : 0);
    return difference == 0;
}

namespace {

// `object` selects the root type that is accepted. `error` is written without a null test, so it
// must point to a string.
std::optional<Json> readSeedJson(const QString &path, QString *error, bool object)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    std::optional<Json> value = api::tryParseJson(file.readAll());
    if (!value || (object ? !value->is_object() : !value->is_array())) {
        *error =
            (object ? QStringLiteral("%1 is not a JSON object") : QStringLiteral("%1 is not a JSON array")).arg(path);
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<Json> readSeedFile(const QString &path, QString *error)
{
    return readSeedJson(path, error, false);
}

std::optional<Json> readSeedObject(const QString &path, QString *error)
{
    return readSeedJson(path, error, true);
}

QList<QByteArray> segmentsOf(const QByteArray &path)
{
    QList<QByteArray> segments = path.split('/');
    // Empty pieces go, so "/posts//7/" and "posts/7" both give "posts" and "7".
    segments.removeAll(QByteArray());
    return segments;
}

bool matchesPattern(const char *pattern, const QByteArray &path)
{
    const QList<QByteArray> wanted = segmentsOf(pattern);
    const QList<QByteArray> given = segmentsOf(path);
    if (wanted.size() != given.size())
        return false;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        // Only the opening brace marks a placeholder; the name inside is not looked at. Other
        // segments must match byte for byte, case included.
        if (!wanted[i].startsWith('{') && wanted[i] != given[i])
            return false;
    }
    return true;
}

std::optional<qint64> idSegment(const HttpRequest &request, qsizetype index)
{
    // At most 18 digits, so the number fits a qint64 and toLongLong() cannot overflow.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,18}$"));
    // The prefix is cut off by its length, so segment 0 is the first one after "/api".
    const QList<QByteArray> segments = segmentsOf(request.path.mid(kApiPrefix.size()));
    if (index >= segments.size() || !digits.match(QString::fromLatin1(segments[index])).hasMatch())
        return std::nullopt;
    return segments[index].toLongLong();
}

std::optional<QString> queryValue(const HttpRequest &request, const QByteArray &name)
{
    // The first pair with the name wins. A name without "=" gives an empty value, not an absent
    // one.
    for (QByteArray pair : request.query.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = QByteArray::fromPercentEncoding(pair.left(equals < 0 ? pair.size() : equals));
        if (key != name)
            continue;
        QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        // Blanks are restored before percent-decoding, or an encoded plus would be lost: "a%2Bb+c"
        // must become "a+b c".
        value.replace('+', ' ');
        return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
    }
    return std::nullopt;
}

std::optional<QString> recordTextField(const QString &text, const QString &name)
{
    // The name must follow "[" or ", ", so "size" does not match inside "pageSize=10". The value
    // ends at the next comma or closing bracket.
    const QRegularExpression field(QStringLiteral("(?:\\[|, )%1=([^,\\]]*)").arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch match = field.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

std::optional<Json> objectBody(const HttpRequest &request)
{
    std::optional<Json> body = api::tryParseJson(request.body);
    if (!body || !body->is_object())
        return std::nullopt;
    return body;
}

HttpReply badBody()
{
    return errorReply(400, "BAD_REQUEST", QStringLiteral("The request body is not the expected JSON object"));
}

} // namespace porlu::sandbox
