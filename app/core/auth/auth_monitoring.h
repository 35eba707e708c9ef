#pragma once

#include "core/async/attempt.h"

#include <QCoroTask>
#include <QCoroTimer>

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <map>
#include <memory>

namespace porlu::core {

class Logger;

// Where the monitors hand their records. The program registers the disabled sink: nothing leaves the
// process.
class AuthMonitoringSink
{
public:
    virtual ~AuthMonitoringSink() = default;
    // `record` is {"type": event type or "performance", "data": map}.
    virtual QCoro::Task<> send(nlohmann::ordered_json record) = 0;
};

class DisabledAuthMonitoringSink final : public AuthMonitoringSink
{
public:
    QCoro::Task<> send(nlohmann::ordered_json record) override;
};

// Repeats a sign-in step after a growing wait when it failed with a connection or server error.
class AuthRetryManager
{
public:
    AuthRetryManager(int maxAttempts, int initialDelayMs, int maxDelayMs, double backoffFactor);
    // 3 attempts, 1000 ms growing by 1.5 up to 5000 ms (the first wait from AuthTimings).
    static std::unique_ptr<AuthRetryManager> forLogin();

    static bool shouldRetryByDefault(const QString &errorText);
    static bool shouldRetryByDefault(const LogText &errorText);

    // Runs `operation` until it succeeds or the rule says stop; rethrows the last failure unchanged.
    template<class T>
    QCoro::Task<T> executeWithRetry(std::function<QCoro::Task<T>()> operation, QString label)
    {
        int attempts = 0;
        int delay = m_initialDelayMs;
        while (attempts < m_maxAttempts) {
            logAttempt(label, attempts + 1);
            auto outcome = co_await attempt(operation());
            if (outcome) {
                logSuccess(label);
                co_return std::move(*outcome);
            }
            ++attempts;
            if (!retryAfterFailure(label, attempts, outcome.failure(), delay))
                outcome.rethrowIfFailed();
            m_waits.push_back(delay);
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(delay);
            co_await timer;
            delay = std::min(static_cast<int>(delay * m_backoffFactor), m_maxDelayMs);
        }
        throw std::logic_error("retry loop ended without an attempt");
    }

    int maxAttempts() const { return m_maxAttempts; }
    // The waits made so far, in order (diagnostics and tests).
    const std::vector<int> &waits() const { return m_waits; }

private:
    void logAttempt(const QString &label, int attempt) const;
    void logSuccess(const QString &label) const;
    // Logs the failure; true when another attempt follows (after logging the wait).
    bool retryAfterFailure(const QString &label, int attempts, const std::exception_ptr &failure, int delay) const;

    Logger &m_log;
    int m_maxAttempts;
    int m_initialDelayMs;
    int m_maxDelayMs;
    double m_backoffFactor;
    std::vector<int> m_waits;
};

// Times sign-in steps and keeps bounded histories in memory.
class AuthPerformanceMonitor
{
public:
    explicit AuthPerformanceMonitor(AuthMonitoringSink &sink);

    template<class T>
    QCoro::Task<T> monitorOperation(std::function<QCoro::Task<T>()> operation, QString name,
                                    nlohmann::ordered_json metadata)
    {
        // A detached sign-in road may outlive its monitor (the program torn down while the operation waited).
        const std::weak_ptr<bool> alive = m_alive;
        const QString id = begin(name);
        const QDateTime start = QDateTime::currentDateTime();
        auto outcome = co_await attempt(operation());
        if (!alive.expired())
            co_await finish(id, name, start, metadata, outcome.failure());
        outcome.rethrowIfFailed();
        co_return std::move(*outcome);
    }

    const QHash<QString, QList<qint64>> &durations() const { return m_durations; }
    const QHash<QString, QList<nlohmann::ordered_json>> &detailedRecords() const { return m_records; }
    const QHash<QString, nlohmann::ordered_json> &trends() const { return m_trends; }
    int operationCount(const QString &name) const { return m_operationCounts.value(name); }
    int failureCount(const QString &name) const { return m_failureCounts.value(name); }
    int activeOperations() const { return m_active.size(); }

    // Bookkeeping steps, public for the bound tests.
    void recordDuration(const QString &name, qint64 durationMs);
    void addDetailedRecord(const QString &name, nlohmann::ordered_json record);
    void updateTrends(const QString &name);

private:
    QString begin(const QString &name);
    QCoro::Task<> finish(QString id, QString name, QDateTime start, nlohmann::ordered_json metadata,
                         std::exception_ptr failure);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    Logger &m_log;
    AuthMonitoringSink &m_sink;
    QHash<QString, QList<qint64>> m_durations;
    QHash<QString, int> m_operationCounts;
    QHash<QString, int> m_failureCounts;
    QHash<QString, qint64> m_active;
    QHash<QString, QList<nlohmann::ordered_json>> m_records;
    QHash<QString, nlohmann::ordered_json> m_trends;
};

// Counts sign-in attempts, successes and failures.
class AuthMonitor
{
public:
    explicit AuthMonitor(AuthMonitoringSink &sink);

    QCoro::Task<> trackLoginAttempt(QString username);
    QCoro::Task<> trackLoginSuccess(QString userId, QString role);
    QCoro::Task<> trackLoginFailure(QString username, LogText error);

    int attempts() const { return m_attempts; }
    int successes() const { return m_successes; }
    int failures() const { return m_failures; }

private:
    QCoro::Task<> sendToMonitoringService(QString type, nlohmann::ordered_json data);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    Logger &m_log;
    AuthMonitoringSink &m_sink;
    int m_attempts = 0;
    int m_successes = 0;
    int m_failures = 0;
};

// Registered for the sign-in flows; offers no operation.
class AuthErrorHandler
{
public:
    AuthErrorHandler();

private:
    Logger &m_log;
};

} // namespace porlu::core
