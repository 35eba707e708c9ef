/*
 * Carries records from named loggers to the console and to an in-memory ring. Logger::log()
 * compares the level with one shared threshold; what passes goes to LoggerConfig::publish(), which
 * shortens the texts, writes to the console and then adds a line to the ring if one is attached.
 * Until configure() lowers the threshold, every record is dropped. The table of loggers and the
 * ring's lines are guarded by separate mutexes.
 */
#include "core/utils/logger_config.h"

#include <QMessageLogger>
#include <QMutexLocker>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>

namespace porlu::core {

namespace {

// Lowest level that reaches a listener. Nothing listens before configure(), so nothing passes.
std::atomic<int> g_threshold{INT_MAX};
std::atomic<PwaLogUploadService *> g_ring{nullptr};

QMutex &registryMutex()
{
    static QMutex mutex;
    return mutex;
}

void writeConsole(const char *category, LogLevel level, const QString &text)
{
    // The message context keeps the bare `category` pointer, so the string must live until the
    // line is written. noquote() below keeps Qt from putting the text in quotes and escaping its
    // line breaks.
    const QMessageLogger logger(nullptr, 0, nullptr, category);
    switch (level) {
    case LogLevel::Fine: logger.debug().noquote() << text; break;
    case LogLevel::Info: logger.info().noquote() << text; break;
    case LogLevel::Warning: logger.warning().noquote() << text; break;
    case LogLevel::Severe: logger.critical().noquote() << text; break;
    }
}

} // namespace

QString logPreview(QStringView text, qsizetype limit)
{
    if (text.size() <= limit)
        return text.toString();
    // The limit counts only the quoted part, so the result is longer than `limit`: 450 characters
    // with a limit of 300 give the first 300 and then "… (450 characters)".
    return text.left(limit).toString() + QStringLiteral("… (%1 characters)").arg(text.size());
}

LogText logPreview(const LogText &text, qsizetype limit)
{
    return LogText(logPreview(QStringView(text.rawLogText()), limit));
}

QString logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Fine: return QStringLiteral("FINE");
    case LogLevel::Info: return QStringLiteral("INFO");
    case LogLevel::Warning: return QStringLiteral("WARNING");
    case LogLevel::Severe: return QStringLiteral("SEVERE");
    }
    // Reached only by a value cast from outside the enumerators; it is shown as its number.
    return QString::number(int(level));
}

QString ringLevelText(LogLevel level)
{
    const int value = int(level);
    if (value >= 1000)
        return QStringLiteral("ERROR");
    if (value >= 900)
        return QStringLiteral("WARNING");
    return QStringLiteral("INFO");
}

// ---- Logger ----

Logger::Logger(const QString &name)
    : m_name(name)
    , m_category(name.toUtf8())
{}

bool Logger::isLoggable(LogLevel level) const
{
    // Relaxed order is enough because the number stands alone: no other data is published through
    // it.
    return int(level) >= g_threshold.load(std::memory_order_relaxed);
}

void Logger::log(LogLevel level, const LogText &message, const LogText &error, const LogText &stackTrace) const
{
    if (!isLoggable(level))
        return;
    LoggerConfig::publish(*this, level, message.rawLogText(), error.rawLogText(), stackTrace.rawLogText());
}

// ---- LoggerConfig ----

void LoggerConfig::configure()
{
    // With 900 as the threshold, Severe (1000) and Warning (900) pass, while Info (800) and Fine
    // (500) do not.
    g_threshold.store(int(LogLevel::Warning));
}

Logger &LoggerConfig::getLogger(const QString &name)
{
    // Loggers are never destroyed, so the references handed out stay valid.
    static std::map<QString, std::unique_ptr<Logger>> loggers;
    // One lock covers both lookup and creation, so two threads asking for a new name get the same
    // logger.
    QMutexLocker lock(&registryMutex());
    auto &slot = loggers[name];
    // A name not seen before has just been given an empty slot by operator[]. The constructor is
    // private, which rules out std::make_unique here.
    if (!slot)
        slot.reset(new Logger(name));
    return *slot;
}

void LoggerConfig::setLogRing(PwaLogUploadService *ring)
{
    // The pointer is borrowed, so the ring has to stay alive for as long as it is attached.
    g_ring.store(ring);
}

LogLevel LoggerConfig::rootLevel()
{
    return LogLevel::Warning;
}

void LoggerConfig::publish(const Logger &logger, LogLevel level, const QString &message, const QString &error,
                           const QString &stackTrace)
{
    // A message may quote whatever a server sent; only its start is worth a line.
    const QString shortMessage = logPreview(message);
    QString text = logLevelName(level) + QStringLiteral(": ") + shortMessage;
    if (!error.isEmpty())
        text += QLatin1Char('\n') + logPreview(error);
    // The trace is quoted up to what the lines before it leave of the record: after 700 characters
    // of text its limit is 2000 - 700 - 1 = 1299, the 1 being the line break. The floor of 0 keeps
    // the limit from turning negative.
    const QString shortTrace = logPreview(stackTrace, std::max<qsizetype>(0, kLogRecordChars - text.size() - 1));
    if (!stackTrace.isEmpty())
        text += QLatin1Char('\n') + shortTrace;
    writeConsole(logger.m_category.constData(), level, text);

    // Loaded once, so the null check and the call below see the same pointer even if the ring is
    // detached in between.
    PwaLogUploadService *ring = g_ring.load();
    if (!ring)
        return;
    try {
        ring->addLog(shortMessage, ringLevelText(level), logger.name(), shortTrace);
    } catch (const std::exception &e) {
        // Console only: logging this through a logger would feed the failing sink again.
        writeConsole("LoggerConfig", LogLevel::Warning,
                     QStringLiteral("LoggerConfig PWA upload sink failed: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        writeConsole("LoggerConfig", LogLevel::Warning, QStringLiteral("LoggerConfig PWA upload sink failed: unknown"));
    }
}

// ---- PwaLogUploadService ----

PwaLogUploadService &PwaLogUploadService::instance()
{
    static PwaLogUploadService service;
    return service;
}

QDateTime PwaLogUploadService::now() const
{
    // Takes no lock, because getLogsAsString() calls it while holding m_mutex, which is not
    // recursive. For the same reason an injected clock must not call back into the ring.
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void PwaLogUploadService::addLog(const QString &message, const QString &level, const QString &source,
                                 const QString &stackTrace)
{
    try {
        QString line = QLatin1Char('[') + now().time().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("][")
                       + level + QStringLiteral("][") + source + QStringLiteral("] ") + message;
        if (!stackTrace.isEmpty())
            line += QLatin1Char('\n') + stackTrace;
        // The line is built before the lock is taken, which keeps the locked part down to the
        // queue itself.
        QMutexLocker lock(&m_mutex);
        // Makes room first, so the ring never exceeds kMaxLines: the 501st entry pushes out the
        // oldest. An entry with a stack trace spans several text lines but counts as one.
        while (m_lines.size() >= std::size_t(kMaxLines))
            m_lines.pop_front();
        m_lines.push_back(std::move(line));
    } catch (...) {
        // The ring is a convenience; a failure to record must never reach the caller.
    }
}

QString PwaLogUploadService::getLogsAsString() const
{
    try {
        // Held to the end so that the total in the heading matches the entries listed under it.
        QMutexLocker lock(&m_mutex);
        if (m_lines.empty()) {
            return QStringLiteral("(No logs)\n\nTip: targeted PWA startup diagnostics are enabled. If this is still "
                                  "empty, the PWA log service did not initialize before copying logs.");
        }
        QString out;
        out += QStringLiteral("=== 日誌統計 ===\n");
        out += QStringLiteral("總數：") + QString::number(m_lines.size()) + QStringLiteral(" 條\n");
        out += QStringLiteral("收集時間：") + now().toString() + QLatin1Char('\n');
        out += QStringLiteral("日誌級別：WARNING/ERROR + 手動 PWA startup 診斷\n");
        out += QStringLiteral("==================\n\n");
        bool first = true;
        for (const QString &line : m_lines) {
            // The break goes before each entry but the first, so the text does not end in an empty
            // line.
            if (!first)
                out += QLatin1Char('\n');
            out += line;
            first = false;
        }
        return out;
    } catch (const std::exception &e) {
        return QStringLiteral("(Failed to get logs: ") + QString::fromUtf8(e.what()) + QLatin1Char(')');
    }
}

void PwaLogUploadService::clearLogs()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
}

QStringList PwaLogUploadService::lines() const
{
    QMutexLocker lock(&m_mutex);
    // A copy made under the lock; the caller can walk it while other threads go on logging.
    return QStringList(m_lines.begin(), m_lines.end());
}

int PwaLogUploadService::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_lines.size());
}

void PwaLogUploadService::setClock(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&m_mutex);
    m_clock = std::move(clock);
}

} // namespace porlu::core
