#pragma once

#include "porlu/api/log_text.h"

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>

namespace porlu::core {

// Outside text (answers, error bodies, frames) goes into a log line only as a preview this long.
inline constexpr qsizetype kLogPreviewChars = 300;
// No record, with its error and stack trace, is written longer than this.
inline constexpr qsizetype kLogRecordChars = 2000;

// The text itself when short; else its first `limit` characters and its full length.
QString logPreview(QStringView text, qsizetype limit = kLogPreviewChars);
inline QString logPreview(const QString &text, qsizetype limit = kLogPreviewChars)
{
    return logPreview(QStringView(text), limit);
}
LogText logPreview(const LogText &text, qsizetype limit = kLogPreviewChars);

// The usual numeric values of the hierarchical logging levels.
enum class LogLevel : int {
    Fine = 500,
    Info = 800,
    Warning = 900,
    Severe = 1000
};

// "FINE", "INFO", "WARNING", "SEVERE"
QString logLevelName(LogLevel level);

// Level text of a line in the in-app ring: 1000 and above "ERROR", 900 up to 999 "WARNING", below "INFO".
QString ringLevelText(LogLevel level);

// A named logger. Every logger shares the root threshold, so a record below it costs one comparison.
// Build expensive messages only after isLoggable().
class Logger
{
public:
    const QString &name() const { return m_name; }
    bool isLoggable(LogLevel level) const;

    // The logger is where a failure's own text goes: it takes LogText, and plain text as such.
    void log(LogLevel level, const LogText &message, const LogText &error = {}, const LogText &stackTrace = {}) const;
    void fine(const LogText &message) const { log(LogLevel::Fine, message); }
    void info(const LogText &message) const { log(LogLevel::Info, message); }
    void warning(const LogText &message, const LogText &error = {}, const LogText &stackTrace = {}) const
    {
        log(LogLevel::Warning, message, error, stackTrace);
    }
    void severe(const LogText &message, const LogText &error = {}, const LogText &stackTrace = {}) const
    {
        log(LogLevel::Severe, message, error, stackTrace);
    }

private:
    friend class LoggerConfig;
    explicit Logger(const QString &name);

    QString m_name;
    QByteArray m_category; // kept alive for Qt's message context, which holds a bare pointer
};

// The in-app ring of the last 500 formatted log lines, which the profile page copies, counts and clears.
// Nothing of it is written to a file or sent anywhere.
class PwaLogUploadService
{
public:
    static constexpr int kMaxLines = 500;

    static PwaLogUploadService &instance();

    // Appends "[HH:mm:ss][level][source] message" (and the stack trace on the next lines); never fails.
    void addLog(const QString &message, const QString &level, const QString &source, const QString &stackTrace = {});
    QString getLogsAsString() const;
    void clearLogs();

    QStringList lines() const;
    int count() const;

    // Local wall-clock time of new lines; tests fix it. An empty function restores the real clock.
    void setClock(std::function<QDateTime()> clock);

    PwaLogUploadService() = default;
    PwaLogUploadService(const PwaLogUploadService &) = delete;
    PwaLogUploadService &operator=(const PwaLogUploadService &) = delete;

private:
    QDateTime now() const;

    mutable QMutex m_mutex; // the sandbox worker thread may log too
    std::deque<QString> m_lines;
    std::function<QDateTime()> m_clock;
};

// Sets the logging up once at start-up and hands out the named loggers. Until configure() runs nothing
// listens, so records go nowhere; afterwards warning and severe records reach the console and, once the
// ring is attached, the in-app ring.
class LoggerConfig
{
public:
    static void configure();

    // One logger per name for the life of the process; ask once and keep the reference.
    static Logger &getLogger(const QString &name);

    // The service locator attaches the ring when it registers it; nullptr detaches.
    static void setLogRing(PwaLogUploadService *ring);

    static LogLevel rootLevel();

private:
    friend class Logger;
    static void publish(const Logger &logger, LogLevel level, const QString &message, const QString &error,
                        const QString &stackTrace);
};

} // namespace porlu::core
