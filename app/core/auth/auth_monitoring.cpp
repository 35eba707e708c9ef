/*
 * Counts, times and reports sign-in work. AuthPerformanceMonitor pairs begin with finish, which
 * updates its per-name histories before sending a summary, and AuthMonitor keeps running totals of
 * attempts, successes and failures and sends an event for each. Both hand a typed JSON envelope to
 * the AuthMonitoringSink they were given by reference, and a failed send ends as a warning in the
 * log. AuthRetryManager sends nothing: it decides from a failure's kind and text whether another
 * attempt is worthwhile.
 */
#include "core/auth/auth_monitoring.h"

#include "core/async/attempt.h"
#include "core/auth/auth_errors.h"
#include "core/auth/session_services.h"
#include "core/utils/logger_config.h"

#include "porlu/api/errors.h"

namespace porlu::core {

namespace {

std::string utf8(const LogText &text)
{
    return text.rawLogText().toStdString();
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

QString nowIso()
{
    // Local time with milliseconds; Qt writes no UTC offset for a local time, so readers cannot
    // tell the zone from the text.
    return QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
}

QString percent(int part, int whole)
{
    // No attempt counted yet (only the password road counts attempts): report 0.
    if (whole <= 0)
        return u"0.0"_qs;
    // The 100.0 comes first so the division is done in floating point: 2 of 3 gives "66.7", where
    // integers would give 0 or 66.
    return QString::number(100.0 * part / whole, 'f', 1);
}

double fraction(int part, int whole)
{
    return whole <= 0 ? 0.0 : static_cast<double>(part) / whole;
}

} // namespace

QCoro::Task<> DisabledAuthMonitoringSink::send(nlohmann::ordered_json)
{
    // Drops the event and completes at once, so the monitors need no separate path for when
    // reporting is off.
    co_return;
}

AuthRetryManager::AuthRetryManager(int maxAttempts, int initialDelayMs, int maxDelayMs, double backoffFactor)
    : m_log(LoggerConfig::getLogger(u"AuthRetryManager"_qs))
    , m_maxAttempts(maxAttempts)
    , m_initialDelayMs(initialDelayMs)
    , m_maxDelayMs(maxDelayMs)
    , m_backoffFactor(backoffFactor)
{}

std::unique_ptr<AuthRetryManager> AuthRetryManager::forLogin()
{
    // At most 3 attempts, delays growing by a factor of 1.5 and capped at 5000 ms; the first delay
    // comes from the current AuthTimings.
    return std::make_unique<AuthRetryManager>(3, AuthTimings::current().retryInitialDelayMs, 5000, 1.5);
}

bool AuthRetryManager::shouldRetryByDefault(const LogText &errorText)
{
    return shouldRetryByDefault(errorText.rawLogText());
}

bool AuthRetryManager::shouldRetryByDefault(const QString &errorText)
{
    // Matched as case-sensitive substrings anywhere in the text, so "500" is also found inside a
    // longer number. That is why retryAfterFailure checks the kind of failure as well.
    static const QStringList markers = {u"SocketException"_qs,
                                        u"TimeoutException"_qs,
                                        u"Connection refused"_qs,
                                        u"500"_qs,
                                        u"502"_qs,
                                        u"503"_qs,
                                        u"504"_qs};
    for (const QString &marker : markers) {
        if (errorText.contains(marker))
            return true;
    }
    return false;
}

void AuthRetryManager::logAttempt(const QString &label, int attempt) const
{
    m_log.info(u"🔄 嘗試執行 "_qs + label + u" (嘗試 "_qs + QString::number(attempt) + u"/"_qs
               + QString::number(m_maxAttempts) + u")"_qs);
}

void AuthRetryManager::logSuccess(const QString &label) const
{
    m_log.info(u"✅ "_qs + label + u" 成功執行"_qs);
}

bool AuthRetryManager::retryAfterFailure(const QString &label, int attempts, const std::exception_ptr &failure,
                                         int delay) const
{
    const LogText text = describeFailureForLog(failure);
    m_log.warning(u"⚠️ "_qs + label + u" 失敗 (嘗試 "_qs + QString::number(attempts) + u"/"_qs
                  + QString::number(m_maxAttempts) + u"): "_qs + text);
    // A refusal is the server's answer, whatever digits its body holds: asking again gets the same (a lockout too).
    const SignInFailureKind kind = classifySignInFailure(failure);
    const bool refused = kind == SignInFailureKind::Rejected || kind == SignInFailureKind::Locked;
    // All three conditions must hold. With a maximum of 3, a connection failure after attempt 1 or
    // 2 returns true, and after attempt 3 it falls through to the final error. The delay is only
    // written to the log here; the waiting is left to the caller.
    if (!refused && shouldRetryByDefault(text) && attempts < m_maxAttempts) {
        m_log.info(u"⏳ 等待 "_qs + QString::number(delay) + u"ms 後重試..."_qs);
        return true;
    }
    m_log.severe(u"❌ "_qs + label + u" 最終失敗: "_qs + text, text);
    return false;
}

AuthPerformanceMonitor::AuthPerformanceMonitor(AuthMonitoringSink &sink)
    : m_log(LoggerConfig::getLogger(u"AuthPerformanceMonitor"_qs))
    , m_sink(sink)
{}

QString AuthPerformanceMonitor::begin(const QString &name)
{
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch();
    // The id is the name and the start in milliseconds, such as "login_1700000000000". finish
    // needs this same id to take the operation off the active list.
    const QString id = name + u"_"_qs + QString::number(startMs);
    m_active.insert(id, startMs);
    // Counted at the start, not the end, so the success rate in updateTrends also includes
    // operations still running.
    m_operationCounts[name] += 1;
    m_log.info(u"⏱️ 開始監控操作: "_qs + name + u" (ID: "_qs + id + u")"_qs);
    return id;
}

// The parameters are taken by value because the coroutine suspends on the send and may go on after
// the caller's own variables are gone. A null `failure` means success.
QCoro::Task<> AuthPerformanceMonitor::finish(QString id, QString name, QDateTime start, nlohmann::ordered_json metadata,
                                             std::exception_ptr failure)
{
    // Read before any bookkeeping, so the time spent on records and logging is not part of the
    // duration.
    const QDateTime end = QDateTime::currentDateTime();
    const qint64 duration = start.msecsTo(end);
    const bool success = failure == nullptr;
    // Anything but an object is replaced by an empty one, because the keys added below need an
    // object.
    nlohmann::ordered_json recordMetadata = metadata.is_object() ? metadata : nlohmann::ordered_json::object();
    // From here the copies differ: the kept record gets the error's type and message, the sent one
    // a single "error" entry.
    nlohmann::ordered_json sendMetadata = recordMetadata;
    try {
        if (!success) {
            m_failureCounts[name] += 1;
            recordMetadata["error_type"] = utf8(authErrorTypeName(failure));
            recordMetadata["error_message"] = utf8(describeFailureForLog(failure));
            sendMetadata["error"] = utf8(describeFailureForLog(failure));
        }
        // The failure count and the duration must be stored before updateTrends, which reads both
        // to work out its newest points.
        recordDuration(name, duration);
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        record["timestamp"] = utf8(start.toString(Qt::ISODateWithMs));
        record["duration_ms"] = duration;
        record["success"] = success;
        record["start_time"] = utf8(start.toString(Qt::ISODateWithMs));
        record["end_time"] = utf8(end.toString(Qt::ISODateWithMs));
        record["metadata"] = recordMetadata;
        record["tags"] = nlohmann::ordered_json::array();
        record["thread_id"] = "main";
        addDetailedRecord(name, std::move(record));
        updateTrends(name);
        if (success)
            m_log.info(u"✅ 操作完成: "_qs + name + u" ("_qs + QString::number(duration) + u"ms)"_qs);
        else
            m_log.warning(u"❌ 操作失敗: "_qs + name + u" ("_qs + QString::number(duration) + u"ms) - "_qs
                          + describeFailureForLog(failure));
    } catch (...) {
        // The entry is removed on this path too, or an operation whose bookkeeping threw would
        // stay active for good.
        m_active.remove(id);
        throw;
    }
    // Done before the send, so a slow sink does not keep a finished operation on the active list.
    m_active.remove(id);

    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    data["operation"] = utf8(name);
    data["duration_ms"] = duration;
    data["success"] = success;
    data["timestamp"] = utf8(nowIso());
    // Copied after the fixed fields, so a metadata key of the same name, such as "success",
    // replaces the value set above.
    for (auto it = sendMetadata.begin(); it != sendMetadata.end(); ++it)
        data[it.key()] = it.value();
    m_log.fine(u"📊 性能數據: "_qs + QString::fromStdString(data.dump()));
    // The JSON library reads a braced list of pairs that each begin with a string as an object, so
    // this is {"type": ..., "data": ...}, not an array.
    nlohmann::ordered_json envelope = {{"type", "performance"}, {"data", data}};
    // The outcome comes back as a value to test, so a failed send does not make the measured
    // operation look failed. The monitor must still exist when this resumes, since m_log is used
    // afterwards.
    const auto sent = co_await attempt(m_sink.send(std::move(envelope)));
    if (!sent)
        m_log.warning(u"⚠️ 發送性能數據失敗: "_qs + sent.describeForLog());
}

void AuthPerformanceMonitor::recordDuration(const QString &name, qint64 durationMs)
{
    QList<qint64> &list = m_durations[name];
    list.append(durationMs);
    // Keeps the newest 100 durations: the 101st pushes out the oldest.
    if (list.size() > 100)
        list.removeFirst();
}

void AuthPerformanceMonitor::addDetailedRecord(const QString &name, nlohmann::ordered_json record)
{
    QList<nlohmann::ordered_json> &list = m_records[name];
    list.append(std::move(record));
    // Trims in blocks: the 201st record drops the oldest 50 and leaves 151, so the list is shifted
    // once in 50 additions instead of at each one.
    if (list.size() > 200)
        list.remove(0, 50);
}

void AuthPerformanceMonitor::updateTrends(const QString &name)
{
    const std::string now = utf8(nowIso());
    // The first finish of a name creates its arrays; later ones append to them.
    if (!m_trends.contains(name)) {
        nlohmann::ordered_json trend = nlohmann::ordered_json::object();
        trend["last_update"] = now;
        trend["avg_duration_trend"] = nlohmann::ordered_json::array();
        trend["success_rate_trend"] = nlohmann::ordered_json::array();
        trend["throughput_trend"] = nlohmann::ordered_json::array();
        m_trends.insert(name, trend);
    }
    nlohmann::ordered_json &trend = m_trends[name];
    const QList<qint64> durations = m_durations.value(name);
    if (!durations.isEmpty()) {
        // Averages the last 10 at most: with 12 durations stored, mid(2) skips the two oldest.
        const QList<qint64> last = durations.size() > 10 ? durations.mid(durations.size() - 10) : durations;
        double sum = 0;
        for (qint64 d : last)
            sum += static_cast<double>(d);
        trend["avg_duration_trend"].push_back({{"timestamp", now}, {"value", sum / last.size()}});
        // Each trend holds its newest 20 points, with the oldest at the front.
        if (trend["avg_duration_trend"].size() > 20)
            trend["avg_duration_trend"].erase(trend["avg_duration_trend"].begin());
    }
    const int count = m_operationCounts.value(name);
    const int failures = m_failureCounts.value(name);
    // With 4 begun and 1 failed this gives 0.75. A name that was never begun counts as 1.0, which
    // also avoids dividing by zero.
    const double rate = count < 1 ? 1.0 : static_cast<double>(count - failures) / count;
    trend["success_rate_trend"].push_back({{"timestamp", now}, {"value", rate}});
    if (trend["success_rate_trend"].size() > 20)
        trend["success_rate_trend"].erase(trend["success_rate_trend"].begin());
    trend["last_update"] = now;
}

AuthMonitor::AuthMonitor(AuthMonitoringSink &sink)
    : m_log(LoggerConfig::getLogger(u"AuthMonitor"_qs))
    , m_sink(sink)
{}

QCoro::Task<> AuthMonitor::trackLoginAttempt(QString username)
{
    // Raised before logging and sending, so the total reported includes this attempt. It is also
    // the divisor of the success and failure rates.
    ++m_attempts;
    m_log.info(u"📊 登入嘗試: "_qs + username + u" (總計: "_qs + QString::number(m_attempts) + u")"_qs);
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    data["username"] = utf8(username);
    data["timestamp"] = utf8(nowIso());
    data["total_attempts"] = m_attempts;
    co_await sendToMonitoringService(u"login_attempt"_qs, std::move(data));
}

QCoro::Task<> AuthMonitor::trackLoginSuccess(QString userId, QString role)
{
    ++m_successes;
    // The log shows a percentage and the event carries a fraction: 2 successes in 4 attempts are
    // "50.0" here and 0.5 in success_rate.
    m_log.info(u"✅ 登入成功: "_qs + userId + u" ("_qs + role + u") (成功率: "_qs + percent(m_successes, m_attempts)
               + u"%)"_qs);
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    data["user_id"] = utf8(userId);
    data["role"] = utf8(role);
    data["timestamp"] = utf8(nowIso());
    data["success_count"] = m_successes;
    data["success_rate"] = fraction(m_successes, m_attempts);
    co_await sendToMonitoringService(u"login_success"_qs, std::move(data));
}

QCoro::Task<> AuthMonitor::trackLoginFailure(QString username, LogText error)
{
    ++m_failures;
    m_log.warning(u"❌ 登入失敗: "_qs + username + u" - "_qs + error + u" (失敗率: "_qs + percent(m_failures, m_attempts)
                  + u"%)"_qs);
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    data["username"] = utf8(username);
    // The log line above has the whole error text, while the event carries what logPreview makes
    // of it.
    data["error"] = utf8(logPreview(error));
    data["timestamp"] = utf8(nowIso());
    data["failure_count"] = m_failures;
    data["failure_rate"] = fraction(m_failures, m_attempts);
    co_await sendToMonitoringService(u"login_failure"_qs, std::move(data));
}

QCoro::Task<> AuthMonitor::sendToMonitoringService(QString type, nlohmann::ordered_json data)
{
    // Logged before the send, so the event's data can be found in the log even when the sink
    // fails.
    m_log.fine(u"📤 監控事件: "_qs + type + u", 數據: "_qs + QString::fromStdString(data.dump()));
    nlohmann::ordered_json envelope = {{"type", utf8(type)}, {"data", data}};
    const auto sent = co_await attempt(m_sink.send(std::move(envelope)));
    if (!sent)
        m_log.warning(u"⚠️ 發送監控數據失敗: "_qs + sent.describeForLog());
}

AuthErrorHandler::AuthErrorHandler()
    : m_log(LoggerConfig::getLogger(u"AuthErrorHandler"_qs))
{}

} // namespace porlu::core
