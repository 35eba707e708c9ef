#pragma once

// Small pieces every handler of the sandbox uses: replies, reading request bodies and paths.

#include "porlu/api/json.h"
#include "porlu/http/http_server.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <string>

namespace porlu::sandbox {

extern const QByteArray kApiPrefix; // "/api"

http::HttpReply jsonReply(const api::Json &body, int status = 200);
// The server's error record: a code, a message for people and optional details.
http::HttpReply errorReply(int status, const char *code, const QString &message);
http::HttpReply unauthorized();
http::HttpReply badBody();

// The body as a JSON object; none when it is not one.
std::optional<api::Json> objectBody(const http::HttpRequest &request);
QString textOf(const api::Json &object, const char *key);
std::optional<qint64> integerOf(const api::Json &object, const char *key);
double numberOf(const api::Json &object, const char *key);
// A finite number from a JSON number or a numeric text; none otherwise ("NaN" and "Infinity" included).
std::optional<double> finiteNumberOf(const api::Json &object, const char *key);
// The instants, in milliseconds, of a body's optional "startDate" and "endDate"; false when one is there and
// is no ISO-8601 date-time.
bool dateRangeOf(const api::Json &body, std::optional<qint64> *from, std::optional<qint64> *until);
std::string isoTime(qint64 secs);
QString randomHex(int bytes);
// Comparison that takes as long for a near miss as for a far one.
bool sameSecret(const QString &a, const QString &b);
std::optional<api::Json> readSeedFile(const QString &path, QString *error);
// A seed file that holds one object rather than a list.
std::optional<api::Json> readSeedObject(const QString &path, QString *error);

QList<QByteArray> segmentsOf(const QByteArray &path);
// A "{name}" segment of the pattern stands for any one segment of the path.
bool matchesPattern(const char *pattern, const QByteArray &path);
// The id in the given segment of an API path ("/api/posts/7/like": segment 1 is 7); none unless it is a
// whole number.
std::optional<qint64> idSegment(const http::HttpRequest &request, qsizetype index);
// One query value, decoded as a form value ("+" is a blank); none when the key is absent.
std::optional<QString> queryValue(const http::HttpRequest &request, const QByteArray &name);
// A field of a record's text form ("PostSearchParam[page=1, size=10, ...]"); none when it is absent.
std::optional<QString> recordTextField(const QString &text, const QString &name);

} // namespace porlu::sandbox
