/*
 * Recovers the server's JSON error body from the text of a failure and answers questions about the
 * result. The parse overloads shown here reduce their input to a string and end in the string
 * overload, which runs parseText and turns an exception into a log entry and an empty result. The
 * isErrorType overloads parse first and then look at the code, while formatErrorMessage and
 * isServerFaultMessage expect a response that is already parsed.
 */
#include "core/utils/api_error_parser.h"

#include "core/utils/logger_config.h"

#include "porlu/api/api_exception.h"
#include "porlu/api/errors.h"
#include "porlu/api/json.h"

#include <QRegularExpression>
#include <QStringList>

namespace porlu::core {

namespace {

using porlu::api::Json;

// The logger is looked up on the first call only; later calls reuse the reference.
Logger &log()
{
    static Logger &logger = LoggerConfig::getLogger(QStringLiteral("ApiErrorParser"));
    return logger;
}

// A text stays as it is; numbers, flags, lists and objects take their usual text form.
std::optional<QString> errorBodyMember(const Json &object, const char *key)
{
    const auto it = object.find(key);
    // An absent key and a JSON null give the same empty result, but an empty string still counts
    // as a value.
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return porlu::api::jsonString(*it);
    // A numeric code such as 404 therefore arrives as the text "404" and can be compared like a
    // textual one.
    return porlu::api::jsonTextForm(*it);
}

std::optional<ApiErrorResponse> parseText(const QString &text)
{
    // Other kinds of failure pass through here too, so a text without the marker is logged at fine
    // level, not as a warning.
    if (!text.contains(QStringLiteral("ApiException"))) {
        log().fine(QStringLiteral("ApiErrorParser.parse: 不是 ApiException，跳過解析"));
        return std::nullopt;
    }

    // The first opening and the last closing brace enclose the whole body, nested objects
    // included. In `ApiException 400: {"code":"X"}` they are at 18 and 29, which makes an extract
    // of 12 characters.
    const qsizetype start = text.indexOf(QLatin1Char('{'));
    const qsizetype last = text.lastIndexOf(QLatin1Char('}'));
    // Besides missing braces, this catches a closing brace that comes before the opening one,
    // which would give a length of zero or less below.
    if (start < 0 || last < 0 || start >= last) {
        log().warning(QStringLiteral("ApiErrorParser.parse: 無法找到 JSON 部分\n錯誤字符串: ") + text
                      + QStringLiteral("\nstartIndex: ") + QString::number(start) + QStringLiteral(", lastIndex: ")
                      + QString::number(last));
        return std::nullopt;
    }

    const QString extract = text.mid(start, last - start + 1);
    Json value;
    try {
        value = porlu::api::parseJson(extract);
    } catch (const std::exception &e) {
        log().warning(QStringLiteral("ApiErrorParser.parse: JSON 解析失敗\n嘗試解析的 JSON 字符串: ") + extract,
                      QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    // The member lookups and the listing of keys below need an object.
    if (!value.is_object()) {
        log().warning(QStringLiteral("ApiErrorParser.parse: JSON 解析結果不是 Map 類型\n類型: ")
                      + QString::fromUtf8(value.type_name()) + QStringLiteral("\n內容: ")
                      + porlu::api::jsonTextForm(value));
        return std::nullopt;
    }

    ApiErrorResponse response{errorBodyMember(value, "code"), errorBodyMember(value, "message"),
                              errorBodyMember(value, "details")};
    // Missing details do not reject the body: the response is still returned with its code and
    // message. The level is checked first so that the key list is not built for a message nobody
    // logs.
    if (!response.details && log().isLoggable(LogLevel::Warning)) {
        QStringList keys;
        for (auto it = value.begin(); it != value.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        log().warning(QStringLiteral("ApiErrorParser.parse: 無法提取 details 字段\nJSON 內容: ")
                      + porlu::api::jsonTextForm(value) + QStringLiteral("\n可用字段: ")
                      + keys.join(QStringLiteral(", ")));
    }
    return response;
}

} // namespace

// The last catch takes exceptions not derived from std::exception, so those also end as an empty
// result.
std::optional<ApiErrorResponse> ApiErrorParser::parse(const QString &errorText)
{
    try {
        return parseText(errorText);
    } catch (const std::exception &e) {
        log().severe(QStringLiteral("ApiErrorParser.parse: 解析過程中發生未預期錯誤"), QString::fromUtf8(e.what()),
                     porlu::api::captureStackTrace());
    } catch (...) {
        log().severe(QStringLiteral("ApiErrorParser.parse: 解析過程中發生未預期錯誤"), QStringLiteral("unknown"),
                     porlu::api::captureStackTrace());
    }
    return std::nullopt;
}

std::optional<ApiErrorResponse> ApiErrorParser::parse(const std::exception &error)
{
    // ApiException's what() is its text form.
    return parse(QString::fromUtf8(error.what()));
}

std::optional<ApiErrorResponse> ApiErrorParser::parse(const std::exception_ptr &error)
{
    return parse(porlu::api::describeFailureForLog(error).rawLogText());
}

bool ApiErrorParser::isServerFaultMessage(const ApiErrorResponse &response, int status)
{
    if (status < 500 || !response.message)
        return false;
    // Anchored at both ends, so "Internal error." matches but "Internal error while saving" does
    // not. The pattern is compiled once and shared by later calls.
    static const QRegularExpression phrase(u"^(internal( server)? error|server error|service unavailable)[.!]?$"_qs,
                                           QRegularExpression::CaseInsensitiveOption);
    // Surrounding spaces would defeat the anchors, hence the trimming.
    return phrase.match(response.message->trimmed()).hasMatch();
}

// Only presence is tested, so details that are present but empty still win over a message.
QString ApiErrorParser::formatErrorMessage(const ApiErrorResponse &response, const QString &defaultText)
{
    if (response.details)
        return *response.details;
    if (response.message)
        return *response.message;
    return defaultText;
}

static bool isPasskeyNotFound(const std::optional<ApiErrorResponse> &response)
{
    // An absent code compares unequal to the text, so it needs no test of its own.
    return response && response->code == QStringLiteral("PASSKEY_CREDENTIAL_NOT_FOUND");
}

bool ApiErrorParser::isErrorType(const QString &errorText)
{
    return isPasskeyNotFound(parse(errorText));
}
bool ApiErrorParser::isErrorType(const std::exception &error)
{
    return isPasskeyNotFound(parse(error));
}
bool ApiErrorParser::isErrorType(const std::exception_ptr &error)
{
    return isPasskeyNotFound(parse(error));
}

} // namespace porlu::core
