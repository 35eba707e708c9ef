/*
 * Builds the exceptions that API calls raise and turns a caught failure into text for the log.
 * Both constructors hand the full text to std::runtime_error, so what() carries the code and
 * message, while the bare parts stay in members. withInner() adds the inner failure's text, which
 * describeFailureForLog() gets by rethrowing the pointer and reading what() through logTextOf().
 */
#include "porlu/api/api_exception.h"

#include "porlu/api/errors.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define PORLU_HAVE_EXECINFO 1
#endif

#include <QDebug>

#include <cstdlib>

namespace porlu::api {

static QString textForm(int code, const QString &message)
{
    return QStringLiteral("ApiException ") + QString::number(code) + QStringLiteral(": ") + message;
}

// The base is initialised before the members, so textForm() still reads message before it is moved
// from.
ApiException::ApiException(int code, QString message)
    : std::runtime_error(textForm(code, message).toStdString())
    , m_code(code)
    , m_message(std::move(message))
{}

ApiException::ApiException(int code, QString message, std::exception_ptr inner, QString stackTrace, QString text)
    : std::runtime_error(text.toStdString())
    , m_code(code)
    , m_message(std::move(message))
    , m_inner(std::move(inner))
    , m_stackTrace(std::move(stackTrace))
{}

ApiException ApiException::withInner(int code, QString message, std::exception_ptr inner, QString stackTrace)
{
    // The text is composed first, because the return line moves message, inner and stackTrace
    // away.
    QString text = textForm(code, message);
    if (inner)
        text += QStringLiteral(" (Inner exception: ") + describeFailureForLog(inner).rawLogText()
                + QStringLiteral(")\n\n") + stackTrace;
    return ApiException(code, std::move(message), std::move(inner), std::move(stackTrace), std::move(text));
}

QString captureStackTrace()
{
#ifdef PORLU_HAVE_EXECINFO
    void *frames[32];
    const int count = backtrace(frames, 32);
    char **symbols = backtrace_symbols(frames, count);
    QString out;
    // Skip this function's own frame.
    for (int i = 1; i < count; ++i) {
        // Numbering starts at 0 for the caller and is padded to three columns, so "#0" and "#10"
        // line up.
        out += QStringLiteral("#%1      ").arg(i - 1, -3)
               + (symbols ? QString::fromLocal8Bit(symbols[i]) : QStringLiteral("?")) + QLatin1Char('\n');
    }
    // backtrace_symbols() allocates one block for the array and its strings, so a single free()
    // releases all of it; null is accepted.
    std::free(symbols);
    return out;
#else
    return QString();
#endif
}

LogText describeFailureForLog(const std::exception_ptr &failure)
{
    if (!failure)
        return LogText();
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return logTextOf(e);
    } catch (...) {
        return LogText(QStringLiteral("unknown failure"));
    }
}

LogText logTextOf(const std::exception &failure)
{
    return LogText(QString::fromUtf8(failure.what()));
}

} // namespace porlu::api

QDebug operator<<(QDebug debug, const porlu::api::LogText &text)
{
    return debug << text.rawLogText();
}
