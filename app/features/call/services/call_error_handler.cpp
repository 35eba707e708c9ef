/*
 * Logs a failed call operation, wraps it in a CallException and finds the text to show the user.
 * The wrapper keeps the original exception, and friendlyMessage() searches that exception's log
 * description for a JSON reply each time it is asked, unwrapping nested call failures on the way.
 * Where nothing is found, the caller's own message stands.
 */
#include "features/call/services/call_error_handler.h"

#include "porlu/api/errors.h"
#include "porlu/api/json.h"

#include <QRegularExpression>

namespace porlu::features::call {

namespace {

LogText callFailureText(const QString &operation, const std::exception_ptr &error)
{
    return QStringLiteral("Call operation \"") + operation + QStringLiteral("\" failed: ")
           + api::describeFailureForLog(error);
}

std::optional<QString> messageInFailureText(const LogText &text)
{
    // The REST client's failure carries the server's reply body in its text.
    if (!text.contains(QStringLiteral("ApiException")) && !text.contains(QStringLiteral("ClientException")))
        return std::nullopt;
    // No closing brace may lie inside the match, so it ends at the first one: a text holding
    // {"code":409,"message":"Busy"} yields that object, and from it Busy.
    static const QRegularExpression flatObject(QStringLiteral(R"(\{[^}]*"message"[^}]*\})"));
    const QRegularExpressionMatch match = text.match(flatObject);
    if (!match.hasMatch())
        return std::nullopt;
    // With exceptions switched off, unparsable text comes back as a discarded value, which the
    // check below turns into no message.
    const api::Json object = api::Json::parse(match.captured(0).toStdString(), nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return std::nullopt;
    const auto message = object.find("message");
    if (message == object.end() || !message->is_string())
        return std::nullopt;
    return api::jsonString(*message);
}

} // namespace

// The base is built before the members, so callFailureText() reads operation and error before they
// are moved away.
CallException::CallException(QString operation, std::exception_ptr error, QString message)
    : std::runtime_error(callFailureText(operation, error).rawLogText().toStdString())
    , m_operation(std::move(operation))
    , m_error(std::move(error))
    , m_message(std::move(message))
{}

QString CallException::friendlyMessage() const
{
    return CallErrorHandler::extractBackendMessage(m_error).value_or(m_message);
}

std::optional<QString> CallErrorHandler::extractBackendMessage(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        if (auto found = messageInFailureText(api::describeFailureForLog(error)))
            return found;
        try {
            std::rethrow_exception(error);
        } catch (const CallException &inner) {
            // The outer text gave nothing, so the search goes on in the failure this one wraps,
            // level by level.
            return extractBackendMessage(inner.error());
        } catch (...) {
        }
    } catch (...) {
    }
    return std::nullopt;
}

core::Logger &CallErrorHandler::logger()
{
    static core::Logger &log = core::LoggerConfig::getLogger(QStringLiteral("CallErrorHandler"));
    return log;
}

CallException CallErrorHandler::failed(const QString &prefix, const QString &name, std::exception_ptr error,
                                       const QString &userMessage)
{
    logger().severe(prefix + name + QStringLiteral(" - ") + api::describeFailureForLog(error));
    return CallException(name, std::move(error), userMessage);
}

} // namespace porlu::features::call
