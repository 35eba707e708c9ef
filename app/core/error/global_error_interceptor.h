#pragma once

#include "core/error/toolkit_error_hook.h"

#include "porlu/api/log_text.h"

#include <QCoroTask>

#include <QDateTime>
#include <QHash>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace porlu::core {

class ErrorLogUploadService;
class Logger;
class PwaLogUploadService;

// The text and type name of a caught failure.
struct ErrorDescription {
    LogText text;
    QString typeName;
    static ErrorDescription of(std::exception_ptr error);
};

// Lets at most three occurrences of one error through per five minutes, logs each into the ring and
// queues it for upload.
class GlobalErrorInterceptor
{
public:
    GlobalErrorInterceptor(ErrorLogUploadService &upload, PwaLogUploadService &ring);
    ~GlobalErrorInterceptor();
    GlobalErrorInterceptor(const GlobalErrorInterceptor &) = delete;
    GlobalErrorInterceptor &operator=(const GlobalErrorInterceptor &) = delete;

    QCoro::Task<> initialize();
    QCoro::Task<> handleGeneralError(ErrorDescription error, QString stackTrace);
    // The hook initialize installs as the toolkit-error handler: log, upload without waiting, then the
    // default presentation.
    void onToolkitError(const ToolkitErrorReport &report);
    QCoro::Task<> uploadToolkitError(ToolkitErrorReport report);

    bool isInitialized() const { return m_initialized; }
    bool isHookInstalled() const { return m_hookInstalled; }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // The default presentation of a toolkit error (stderr unless replaced).
    void setDefaultPresenter(std::function<void(const ToolkitErrorReport &)> presenter)
    {
        m_presenter = std::move(presenter);
    }

    static QString errorKey(const QString &source, const QString &text);

private:
    bool shouldLogError(const QString &key);
    void updateErrorStats(const QString &key);
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    Logger &m_log;
    ErrorLogUploadService &m_upload;
    PwaLogUploadService &m_ring;
    bool m_initialized = false;
    bool m_hookInstalled = false;
    QHash<QString, int> m_errorCounts;
    QHash<QString, QDateTime> m_lastErrorTimes;
    std::function<QDateTime()> m_clock;
    std::function<void(const ToolkitErrorReport &)> m_presenter;
};

// The last step for an uncaught error: the console line.
class ErrorHandler
{
public:
    static QCoro::Task<> handleError(QString error, QString stackTrace);
};

} // namespace porlu::core
