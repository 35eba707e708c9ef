/*
 * Collects error records in a bounded in-memory queue and sends them to the server in batches.
 * `addError` fills in user, version and device details and passes the record to `addErrorLog`,
 * which queues it and starts an upload once enough have gathered; a timer set going by
 * `initialize` starts the others. `uploadLogs` lets one upload run at a time and checks network
 * and token before it empties the queue, then `uploadBatch` converts and sends the records.
 * Failures in these steps are logged locally.
 */
#include "core/error/error_log_upload_service.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/services/jwt_token_service.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/client_logs_api.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QPointer>

#include <exception>

namespace porlu::core {

using api::Json;

namespace {

// Keeps the key with an explicit null for a missing text, where an empty string would look like a
// real value.
Json text(const std::optional<QString> &v)
{
    return v ? Json(v->toStdString()) : Json(nullptr);
}

// Local wall-clock time with milliseconds and no zone offset, so the text alone does not fix an
// instant.
QString localIso(const QDateTime &t)
{
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

bool platformHasNetwork()
{
    // Without a reachability backend the program cannot tell; it then tries and lets the request decide.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    const auto *info = QNetworkInformation::instance();
    // Only a definite Disconnected counts as offline; an unknown or limited reachability still
    // allows the attempt.
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}
} // namespace

// The suffix is the last four digits of the time, padded with zeros: 1741338300007 gives
// "ERR_1741338300007_0007".
QString ErrorLogModel::makeErrorId(qint64 ms)
{
    return QStringLiteral("ERR_") + QString::number(ms) + u'_'
           + QStringLiteral("%1").arg(ms % 10000, 4, 10, QLatin1Char('0'));
}

ErrorLogModel ErrorLogModel::createError(std::optional<QString> appVersion, std::optional<Json> context,
                                         std::optional<Json> deviceInfo, QString errorType, QString message,
                                         std::optional<QString> platform, std::optional<QString> source,
                                         std::optional<QString> stackTrace, std::optional<qint64> userId, QDateTime now)
{
    ErrorLogModel m;
    // The id and the timestamp come from the same `now`, so the time can be read back from the id.
    m.errorId = makeErrorId(now.toMSecsSinceEpoch());
    m.message = std::move(message);
    m.errorType = std::move(errorType);
    m.stackTrace = std::move(stackTrace);
    m.timestamp = now;
    m.userId = userId;
    m.deviceInfo = std::move(deviceInfo);
    m.appVersion = std::move(appVersion);
    m.platform = std::move(platform);
    m.context = std::move(context);
    m.source = std::move(source);
    return m;
}

// Every key is written even when its value is missing, so the object has the same shape for each
// record.
Json ErrorLogModel::toJson() const
{
    Json j = Json::object();
    j["errorId"] = errorId.toStdString();
    j["level"] = level.toStdString();
    j["message"] = message.toStdString();
    j["errorType"] = errorType.toStdString();
    j["stackTrace"] = text(stackTrace);
    j["timestamp"] = localIso(timestamp).toStdString();
    j["userId"] = userId ? Json(*userId) : Json(nullptr);
    j["sessionId"] = nullptr;
    j["deviceInfo"] = deviceInfo ? *deviceInfo : Json(nullptr);
    j["appVersion"] = text(appVersion);
    j["platform"] = text(platform);
    j["context"] = context ? *context : Json(nullptr);
    j["source"] = text(source);
    j["requestUrl"] = nullptr;
    j["statusCode"] = nullptr;
    return j;
}

// Reshapes the record for the endpoint: what it has no field for goes under `details`. The time
// appears twice, as local text in `details` and as epoch milliseconds outside, which name the
// exact instant.
Json ErrorLogModel::toClientLogDto() const
{
    // Reads one text from the device info; info that is no object, a missing key or a value that
    // is no string all give no value instead of a JSON exception.
    const auto infoText = [this](const char *key) -> std::optional<QString> {
        if (!deviceInfo || !deviceInfo->is_object())
            return std::nullopt;
        const auto it = deviceInfo->find(key);
        if (it == deviceInfo->end() || !it->is_string())
            return std::nullopt;
        return api::jsonString(*it);
    };
    Json details = Json::object();
    details["errorId"] = errorId.toStdString();
    details["errorType"] = errorType.toStdString();
    details["stackTrace"] = text(stackTrace);
    details["sessionId"] = nullptr;
    details["appVersion"] = text(appVersion);
    // A missing source is sent as the empty text here, while `toJson` writes null.
    details["source"] = source.value_or(QString()).toStdString();
    details["statusCode"] = nullptr;
    details["context"] = context ? *context : Json(nullptr);
    details["timestamp"] = localIso(timestamp).toStdString();

    Json j = Json::object();
    j["level"] = level.toStdString();
    j["message"] = message.toStdString();
    j["url"] = nullptr;
    j["userAgent"] = infoText("userAgent").value_or(QStringLiteral("Unknown")).toStdString();
    // The device info wins over the record's own platform, and "Unknown" stands in when neither is
    // there.
    j["device"] = infoText("platform").value_or(platform.value_or(QStringLiteral("Unknown"))).toStdString();
    j["userId"] = userId ? Json(*userId) : Json(nullptr);
    j["userIp"] = nullptr;
    j["details"] = std::move(details);
    j["timestamp"] = timestamp.toMSecsSinceEpoch();
    return j;
}

ErrorLogUploadService::ErrorLogUploadService(api::ApiClient &apiClient, UserPreferences &preferences, QObject *parent)
    : QObject(parent)
    , m_log(LoggerConfig::getLogger(QStringLiteral("ErrorLogUploadService")))
    , m_apiClient(apiClient)
    , m_preferences(preferences)
    , m_hasNetwork(platformHasNetwork)
{
    // Only connects the timer; no periodic upload happens until `initialize` starts it. The slot
    // cannot await, so the task runs detached under a name.
    QObject::connect(&m_timer, &QTimer::timeout, this,
                     [this]() { startDetached(uploadLogs(), QStringLiteral("client-log upload")); });
}

QCoro::Task<> ErrorLogUploadService::initialize()
{
    // A failure during setup is caught and logged, so awaiting this does not fail the caller's
    // startup.
    const auto started = attemptNow([this] {
        m_log.info(u"🚀 初始化錯誤日誌上傳服務"_qs);
        loadDeviceInfo();
        // A second call restarts the interval from zero rather than adding another timer.
        m_timer.stop();
        m_timer.start(m_intervalMs);
    });
    if (!started)
        m_log.severe(u"❌ 錯誤日誌上傳服務初始化失敗: "_qs + started.describeForLog());
    co_return;
}

void ErrorLogUploadService::loadDeviceInfo()
{
    const auto loaded = attemptNow([this] {
        const QString version = QCoreApplication::applicationVersion();
        // An empty application version is stored as none, so records carry null instead of a blank
        // version.
        m_appVersion = version.isEmpty() ? std::nullopt : std::optional<QString>(version);
        Json info = Json::object();
        info["platform"] = "windows";
        info["version"] = "unknown";
        m_deviceInfo = std::move(info);
    });
    if (!loaded) {
        m_log.warning(u"⚠️ 載入設備資訊失敗: "_qs + loaded.describeForLog());
        // Both are cleared so that no half-loaded details get attached to later records.
        m_deviceInfo.reset();
        m_appVersion.reset();
    }
}

QCoro::Task<> ErrorLogUploadService::addError(std::optional<Json> context, QString errorType, QString message,
                                              QString source, std::optional<QString> stackTrace)
{
    std::optional<qint64> userId;
    // The user is looked up when the error is recorded, not when it is uploaded, so a later change
    // of account does not alter the record.
    if (const auto info = m_preferences.getUserInfoSync(false); info && info->is_object()) {
        // A cached id that is not an integer is no user id: the error is still worth keeping.
        const auto it = info->find("id");
        if (it != info->end() && it->is_number_integer())
            userId = it->get<qint64>();
    }
    std::optional<QString> platform;
    if (m_deviceInfo && m_deviceInfo->contains("platform") && (*m_deviceInfo)["platform"].is_string())
        platform = api::jsonString((*m_deviceInfo)["platform"]);
    ErrorLogModel record = ErrorLogModel::createError(m_appVersion, std::move(context), m_deviceInfo, errorType,
                                                      message, platform, source, stackTrace, userId);
    co_await addErrorLog(std::move(record));
}

QCoro::Task<> ErrorLogUploadService::addErrorLog(ErrorLogModel record)
{
    const auto queued = attemptNow([this, &record] {
        // Room is made before the push, so the queue stays within `kMaxQueue` and the newest
        // errors are the ones kept.
        if (int(m_queue.size()) >= kMaxQueue) {
            m_log.warning(u"⚠️ 日誌隊列已滿，移除最舊的日誌"_qs);
            m_queue.pop_front();
        }
        m_log.fine(u"📝 添加錯誤日誌到隊列: "_qs + record.errorId);
        m_queue.push_back(std::move(record));
    });
    if (!queued) {
        m_log.severe(u"❌ 添加錯誤日誌失敗: "_qs + queued.describeForLog());
        co_return;
    }
    // Below the threshold the record waits for the timer or for a later error that reaches the
    // threshold.
    if (int(m_queue.size()) < kBatchThreshold)
        co_return;
    const auto uploaded = co_await attempt(uploadLogs());
    if (!uploaded)
        m_log.severe(u"❌ 添加錯誤日誌失敗: "_qs + uploaded.describeForLog());
}

QCoro::Task<> ErrorLogUploadService::uploadLogs()
{
    // The flag is set before the first co_await, so a timer tick or a new error during a running
    // upload returns here instead of starting a second one.
    if (m_uploading || m_queue.empty())
        co_return;
    // The service may be destroyed while a call is awaited; after each await this pointer is
    // tested before any member is touched.
    QPointer<ErrorLogUploadService> self(this);
    m_uploading = true;
    m_log.info(u"📤 開始上傳錯誤日誌，隊列大小: "_qs + QString::number(m_queue.size()));
    if (m_hasNetwork && !m_hasNetwork()) {
        m_log.warning(u"⚠️ 無網絡連接，跳過日誌上傳"_qs);
        m_uploading = false;
        co_return;
    }
    const auto token = co_await attempt(m_preferences.getToken());
    if (!self)
        co_return;
    if (!token) {
        m_log.severe(u"❌ 錯誤日誌上傳失敗: "_qs + token.describeForLog());
        m_uploading = false;
        co_return;
    }
    // Skipping for a missing or invalid token happens before the queue is emptied, so the records
    // stay for a later try.
    if (!*token || !JwtTokenService::isTokenValid(**token)) {
        m_log.warning(u"⚠️ 認證無效，跳過日誌上傳"_qs);
        m_uploading = false;
        co_return;
    }
    // The queue is emptied before sending, so errors added during the request gather for the next
    // batch. The clear is needed because moving the elements leaves their emptied shells in the
    // queue.
    std::vector<ErrorLogModel> batch(std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.end()));
    m_queue.clear();
    const auto uploaded = co_await attempt(uploadBatch(std::move(batch)));
    if (!self)
        co_return;
    if (uploaded)
        m_log.info(u"✅ 錯誤日誌上傳完成"_qs);
    else
        m_log.severe(u"❌ 錯誤日誌上傳失敗: "_qs + uploaded.describeForLog());
    // Reached after success and failure alike, since `attempt` catches what `uploadBatch` throws;
    // a flag left set would block every later upload.
    m_uploading = false;
}

// Owns the batch for the whole request, so the records are still at hand for the local log if
// sending fails.
QCoro::Task<> ErrorLogUploadService::uploadBatch(std::vector<ErrorLogModel> batch)
{
    QList<api::ClientLogDto> dtos;
    for (const auto &record : batch) {
        // A record the DTO type does not accept is left out, and the rest of the batch still goes.
        if (auto dto = api::ClientLogDto::fromJson(record.toClientLogDto()))
            dtos.append(*dto);
    }
    const api::ClientLogsApi endpoint(m_apiClient);
    const auto answer = co_await attempt(endpoint.receiveClientLogs(dtos));
    if (!answer) {
        m_log.severe(u"❌ 批量上傳日誌失敗: "_qs + answer.describeForLog());
        // Leaves each record's id and message in the local log before the failure goes on to
        // `uploadLogs`.
        for (const auto &record : batch)
            m_log.info(u"📝 本地備份錯誤日誌: "_qs + record.errorId + u" - "_qs + record.message);
        answer.rethrowIfFailed();
    }
    // An answer without a value is only warned about; the upload still counts as finished.
    if (!*answer)
        m_log.warning(u"⚠️ 日誌上傳響應為空"_qs);
    else
        m_log.info(u"✅ 成功上傳 "_qs + QString::number(batch.size()) + u" 條錯誤日誌到後端"_qs);
}

} // namespace porlu::core
