/*
 * Pairs a client-log record with the service that keeps such records in an in-memory queue until
 * they are sent. Recording and uploading are coroutines, so a caller awaits them or lets the task
 * run on; GlobalErrorInterceptor, for one, awaits initialize before it installs its hook and then
 * feeds failures in through addError.
 */
#pragma once

#include "porlu/api/json.h"

#include <QCoroTask>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

namespace porlu::api {
class ApiClient;
}

namespace porlu::core {

class Logger;
class UserPreferences;

// One client-log record; fixed when created.
struct ErrorLogModel {
    QString errorId;
    QString level = QStringLiteral("ERROR");
    QString message;
    QString errorType;
    std::optional<QString> stackTrace;
    QDateTime timestamp;
    std::optional<qint64> userId;
    std::optional<api::Json> deviceInfo;
    std::optional<QString> appVersion;
    std::optional<QString> platform;
    std::optional<api::Json> context;
    std::optional<QString> source;

    static QString makeErrorId(qint64 msecsSinceEpoch);
    // Several neighbouring parameters share the type std::optional<QString>, so the compiler won't
    // notice two swapped arguments; check the order at each call. The default for now is evaluated
    // anew at every call.
    static ErrorLogModel createError(std::optional<QString> appVersion, std::optional<api::Json> context,
                                     std::optional<api::Json> deviceInfo, QString errorType, QString message,
                                     std::optional<QString> platform, std::optional<QString> source,
                                     std::optional<QString> stackTrace, std::optional<qint64> userId,
                                     QDateTime now = QDateTime::currentDateTime());
    api::Json toJson() const;
    // The wire object of the upload: every key written, absent values as null.
    api::Json toClientLogDto() const;
};

// Queues client-log records and sends them in batches, every 300 s or as soon as 20 wait, only with a
// network and a valid session.
class ErrorLogUploadService : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxQueue = 100;
    static constexpr int kBatchThreshold = 20;
    static constexpr int kUploadIntervalMs = 300 * 1000;

    // Both references are kept as members, so the client and the preferences must outlive the
    // service.
    ErrorLogUploadService(api::ApiClient &apiClient, UserPreferences &preferences, QObject *parent = nullptr);

    QCoro::Task<> initialize();
    QCoro::Task<> addError(std::optional<api::Json> context, QString errorType, QString message, QString source,
                           std::optional<QString> stackTrace);
    QCoro::Task<> addErrorLog(ErrorLogModel record);
    QCoro::Task<> uploadLogs();

    // A reference to the live queue, not a snapshot: don't hold it or its iterators across a
    // co_await, during which the queue may change.
    const std::deque<ErrorLogModel> &queue() const { return m_queue; }
    bool isUploading() const { return m_uploading; }
    std::optional<api::Json> deviceInfo() const { return m_deviceInfo; }

    // Seams: the platform's connectivity check, the timer interval.
    void setConnectivityCheck(std::function<bool()> check) { m_hasNetwork = std::move(check); }
    // Only stores the number; a timer that is already running keeps its interval.
    void setUploadInterval(int ms) { m_intervalMs = ms; }

private:
    void loadDeviceInfo();
    // Taken by value so that the coroutine frame owns the records while the upload is suspended.
    QCoro::Task<> uploadBatch(std::vector<ErrorLogModel> batch);

    Logger &m_log;
    api::ApiClient &m_apiClient;
    UserPreferences &m_preferences;
    std::deque<ErrorLogModel> m_queue;
    QTimer m_timer;
    int m_intervalMs = kUploadIntervalMs;
    bool m_uploading = false;
    std::optional<api::Json> m_deviceInfo;
    std::optional<QString> m_appVersion;
    std::function<bool()> m_hasNetwork;
};

} // namespace porlu::core
